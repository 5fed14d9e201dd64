/*
 * Finds grid columns by their header and reads cell values from them, converted with the molar
 * masses and charges of the ion table. Functions without a grid argument work on the project's
 * analysis table and may add a missing column at once. Those taking a const grid leave it
 * unchanged: they note the missing name in a list guarded by a mutex, and ajouter_colonnes_notees
 * adds the noted columns once the reading is over. When automatic adding is off, both report a
 * missing name once and return -1, which the value readers turn into 0.
 */
#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/projet.h"

#include "core/etat_programme.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"

#include <QSet>

#include <algorithm>
#include <mutex>
#include <vector>

#include <cmath>

namespace {

QSet<QString>& colonnes_signalees()
{
    static QSet<QString> s;
    return s;
}

void signaler_colonne_manquante(const QString& nom)
{
    // One report per missing name: a loop over thousands of rows must not
    // raise the same message for each of them.
    if (colonnes_signalees().contains(nom)) return;
    colonnes_signalees().insert(nom);
    // The report names the analysis table's size, whichever grid was searched.
    const Tableau& t = projet().tableau;
    invite().afficher(QStringLiteral("0- indice_grid  ") + QString::number(t.analyses.ColCount()) +
                      QLatin1Char('/') + QString::number(t.nb_colonnes_fixes) + QLatin1Char('\n') +
                      ww(1340).arg(nom) + QStringLiteral(" \n") + ww(1341) + QStringLiteral("\n\n") +
                      ww(1342) + QStringLiteral("\n  ") + ww(1343));
}

} // namespace

void oublier_colonnes_signalees()
{
    // After this, a name already reported raises its message again if it is still missing.
    colonnes_signalees().clear();
}

int indice_grid(Grille& grille, const QString& nom)
{
    const QStringView cle = vue_trim(nom);
    if (cle.isEmpty()) return -1;
    int resultat = grille.colonneEntete(cle);
    if (resultat >= 0) return resultat;
    if (etat_programme().ajout_colonne_auto) {
        for (int c = 0; c < grille.ColCount(); ++c) {
            // A column with a blank header is taken over before the grid is widened.
            if (vue_trim(grille.cellule(c, 0)).isEmpty()) {
                grille.setCells(c, 0, nom);
                return c;
            }
        }
        // The old column count is the index of the column about to be added.
        resultat = grille.ColCount();
        grille.setColCount(resultat + 1);
        grille.setCells(resultat, 0, nom);
        return resultat;
    }
    signaler_colonne_manquante(cle.toString());
    return -1;
}

int indice(const QString& nom)
{
    return indice_grid(projet().tableau.analyses, nom);
}

int indice_piper(const QString& nom)
{
    return indice_grid(groupes_piper(), nom);
}

bool colonne_existe(const Grille& grille, const QString& nom)
{
    const QStringView cle = vue_trim(nom);
    return !cle.isEmpty() && grille.colonneEntete(cle) >= 0;
}

int indice_ion(const QString& nom)
{
    // Entries are numbered from 1, which leaves 0 to mean not found. The comparison is exact,
    // without trimming.
    for (int k = 1; k <= 31; ++k)
        if (constantes().table_ions[static_cast<size_t>(k)].nom == nom) return k;
    return 0;
}

int rang_ion(const QString& nom)
{
    return indice_ion(nom);
}

double constante_ion(QChar lettre, const QString& nom)
{
    // Only the first 80 characters of the name are compared, and it is the table's name that is
    // trimmed, not this one.
    const QStringView cle = QStringView(nom).left(80);
    for (int k = 1; k <= 31; ++k) {
        const fiche_ion& f = constantes().table_ions[static_cast<size_t>(k)];
        if (vue_trim(f.nom) != cle) continue;
        switch (lettre.unicode()) {
        case 'M':
            return f.masse_molaire;
        case 'Q':
            return f.charge;
        case 'X':
            return f.conductance;
        case 'A':
            return f.rayon;
        case 'B':
            return f.coef_b;
        default:
            break; // another letter goes on to the next entries
        }
    }
    // An unknown ion and an unknown letter both give 0, which the caller cannot tell from a
    // constant that is 0.
    return 0;
}

namespace {

double en_mmol(double v, const QString& nom)
{
    // An unknown name reads entry 0 of the table; its molar mass has to be 0 for the value to come
    // back unchanged, here and in the two functions below.
    const fiche_ion& f = constantes().table_ions[static_cast<size_t>(rang_ion(nom))];
    if (f.masse_molaire != 0) v /= f.masse_molaire;
    return v;
}

// A neutral species gives mmol/L, an unknown one its mg/L value.
double en_meq(double v, const QString& nom)
{
    const fiche_ion& f = constantes().table_ions[static_cast<size_t>(rang_ion(nom))];
    // The absolute charge keeps anions positive. With a molar mass of 40 and a charge of 2, 80
    // mg/L gives 80 / 40 * 2 = 4 meq/L.
    if (f.masse_molaire != 0) v = v / f.masse_molaire * (f.charge != 0 ? std::abs(f.charge) : 1);
    return v;
}

double fois_masse(double v, const QString& nom)
{
    const fiche_ion& f = constantes().table_ions[static_cast<size_t>(rang_ion(nom))];
    // The reverse of en_mmol: an amount in mmol/L becomes mg/L.
    if (f.masse_molaire != 0) v *= f.masse_molaire;
    return v;
}

} // namespace

double valeur(const QString& nom, int ligne)
{
    if (nom.isEmpty()) return 0;
    const int c = indice(nom);
    // A missing column reads as 0, like a cell that holds 0; a caller that must tell them apart
    // has to test the column first.
    if (c < 0) return 0;
    return str_en_reel(projet().tableau.analyses.cellule(c, ligne));
}

double valeur_mmol(const QString& nom, int ligne)
{
    // The same name serves as column header and as ion name, so it must match the table entry
    // exactly for the conversion to apply.
    return en_mmol(valeur(nom, ligne), nom);
}

double valeur_meq(const QString& nom, int ligne)
{
    return en_meq(valeur(nom, ligne), nom);
}

double valeur_fois_masse(const QString& nom, int ligne)
{
    return fois_masse(valeur(nom, ligne), nom);
}

namespace {

// The columns a reader of a given grid looked for and did not find, while the
// program adds missing columns: their owner adds them once the reading is over.
struct ColonneNotee {
    // Serves only to tell grids apart: it is compared and not dereferenced.
    const Grille* grille;
    QString nom;
};

std::mutex& verrou_colonnes_notees()
{
    static std::mutex m;
    return m;
}

std::vector<ColonneNotee>& colonnes_notees()
{
    static std::vector<ColonneNotee> l;
    return l;
}

} // namespace

int indice(const Grille& analyses, const QString& nom)
{
    const QStringView cle = vue_trim(nom);
    if (cle.isEmpty()) return -1;
    const int resultat = analyses.colonneEntete(cle);
    if (resultat >= 0) return resultat;
    if (etat_programme().ajout_colonne_auto) {
        // The lock spans both the search and the insertion, so two threads that miss the same
        // column cannot note it twice.
        const std::lock_guard<std::mutex> garde(verrou_colonnes_notees());
        std::vector<ColonneNotee>& l = colonnes_notees();
        const QString n = cle.toString();
        if (std::none_of(l.begin(), l.end(),
                         [&](const ColonneNotee& c) { return c.grille == &analyses && c.nom == n; }))
            l.push_back({&analyses, n});
    } else {
        signaler_colonne_manquante(cle.toString());
    }
    // Still negative after the name has been noted: the column does not exist yet, and the value
    // reads as 0 in this pass.
    return resultat;
}

void ajouter_colonnes_notees(Grille& analyses)
{
    // The names are copied out under the lock and the columns added after its release, so the
    // mutex is not held while the grid changes.
    std::vector<QString> noms;
    {
        const std::lock_guard<std::mutex> garde(verrou_colonnes_notees());
        std::vector<ColonneNotee>& l = colonnes_notees();
        for (const ColonneNotee& c : l)
            if (c.grille == &analyses) noms.push_back(c.nom);
        // Names noted for other grids stay in the list until their own owner collects them.
        l.erase(
            std::remove_if(l.begin(), l.end(), [&](const ColonneNotee& c) { return c.grille == &analyses; }),
            l.end());
    }
    // indice_grid searches again before adding, so a column created in the meantime is not
    // doubled. It changes the grid, which nobody may be reading at that moment.
    for (const QString& nom : noms)
        indice_grid(analyses, nom);
}

double valeur(const Grille& analyses, const QString& nom, int ligne)
{
    if (nom.isEmpty()) return 0;
    const int c = indice(analyses, nom);
    if (c < 0) return 0;
    return str_en_reel(analyses.cellule(c, ligne));
}

double valeur_mmol(const Grille& analyses, const QString& nom, int ligne)
{
    return en_mmol(valeur(analyses, nom, ligne), nom);
}

double valeur_meq(const Grille& analyses, const QString& nom, int ligne)
{
    return en_meq(valeur(analyses, nom, ligne), nom);
}

double valeur_fois_masse(const Grille& analyses, const QString& nom, int ligne)
{
    return fois_masse(valeur(analyses, nom, ligne), nom);
}

void multiplier_c25(int ligne_debut)
{
    const int c = indice(QStringLiteral("c25°C"));
    if (c < 0) return;
    Projet& p = projet();
    Grille& g = p.tableau.analyses;
    // Row 0 holds the headers, hence a start of at least 1; the last analysis is included.
    for (int r = std::max(ligne_debut, 1); r <= p.nb_analyse; ++r) {
        const QString cell = g.Cells(c, r);
        // A cell that is not a number keeps its text instead of being overwritten with a converted
        // value.
        if (!est_nombre(cell)) continue;
        // The product replaces the measured value, so the effect accumulates over calls: with a
        // factor of 1.1, 500 becomes 550 and then 605.
        g.setCells(c, r, reel_en_str_point(str_en_reel(cell) * etat_programme().facteur_conductivite));
    }
}

double puissance(double x, double y)
{
    return std::pow(x, y);
}
