/*
 * Sorts the values of one analysis column into classes of equal width and gives each class a
 * count, a centre and a percentage. frequences_classes sets the centres before it looks the column
 * up, so an unknown column still gives a table with centres but no counts, then fills the counts
 * in one pass over the rows. resume_frequences turns that result into a line of text.
 */
#include "core/frequences.h"

#include "core/calcul_texte.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/util_texte.h"
#include "platform/separateur.h"

#include <algorithm>
#include <cmath>

ResultatFrequences frequences_classes(const Projet& p, const OptionsFrequences& o)
{
    ResultatFrequences r;
    const Grille& g = p.tableau.analyses;
    const int nb = std::min(p.nb_analyse, g.RowCount() - 1);
    if (nb <= 0) return r;
    r.calculees = true;
    TableFrequences& table = r.table;
    const double w = o.pas == 0 ? 1 : o.pas;
    const int n = std::min(255, o.nb_classes);
    r.nb_classes = n;
    for (int k = 1; k <= n; ++k)
        table[static_cast<size_t>(k)].centre = k * w - w / 2;
    const int X = o.colonne.trimmed().isEmpty() ? -1 : g.colonneEntete(trim_gauche_droite(o.colonne));
    if (X < 0) return r;

    // The ion columns hold mg/L, meq/L and mmol/L in fields 1, 2 and 5.
    int champ = 1;
    const int col_Ca = g.colonneEntete(u"Ca"), col_SiO2 = g.colonneEntete(u"SiO2");
    if (col_Ca >= 0 && col_SiO2 >= 0 && X >= col_Ca && X <= col_SiO2)
        champ = o.unite == 0 ? 2 : (o.unite == 2 ? 5 : 1);
    const int c_groupe = g.colonneEntete(u"Groupe");
    const QString groupe = trim_gauche_droite(o.groupe);
    const QChar sep = separateur_decimal();
    for (int ligne = 1; ligne <= nb; ++ligne) {
        // With neither option set, no analysis is counted.
        bool compter = o.tous_groupes;
        if (!compter && o.un_groupe)
            compter = c_groupe >= 0 && trim_gauche_droite(g.cellule(c_groupe, ligne)) == groupe;
        if (!compter) continue;
        double v = 0;
        lire_reel_calcul(extrait_barre(g.cellule(X, ligne), champ), sep, v);
        // Classes beyond 1..255 have no record, nor have negative values.
        const double q = std::floor(v / w) + 1;
        // With w = 10, v = 25 gives q = 3, the class centred on 25; v = 30 opens class 4.
        if (q >= 1 && q <= 255) ++table[static_cast<size_t>(q)].nombre;
        // Counted even when no class took the value, so the percentages may add up to less than
        // 100.
        ++r.compte;
    }
    if (r.compte > 0) {
        // Goes upwards so that each class adds a sum already made: 2, 3, 1 become 2, 5, 6.
        if (o.cumulee)
            for (int k = 2; k <= n; ++k)
                table[static_cast<size_t>(k)].nombre += table[static_cast<size_t>(k - 1)].nombre;
        for (int k = 1; k <= n; ++k)
            table[static_cast<size_t>(k)].pourcentage =
                100.0 * table[static_cast<size_t>(k)].nombre / r.compte;
    }
    return r;
}

QString resume_frequences(const ResultatFrequences& r, const QString& pas)
{
    if (r.compte == 0) return {};
    return ww(2310).arg(r.nb_classes).arg(pas).arg(r.compte);
}
