/*
 * Changes the groups table and the Groupe, Piper and XY cells of the analysis table. An edit to an
 * analysis goes through ecrire, which checks the row, skips a text already there and marks the
 * project data as modified, so the results returned tell what changed and not what was asked.
 * Single and batch label edits meet in ecrire_sigles, where colonne_sigle picks the column and
 * nouveau_sigle the text. The groups table is copied whole or shared cell by cell with other
 * grids, and these copies leave the modified mark alone.
 */
#include "core/groupe_logique.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <cmath>

namespace {

// In the groups table, any text in this column lets affecter_lot_groupe move the group's analyses.
constexpr int colonne_affiche = 3;

bool ligne_valide(const Projet& p, int ligne)
{
    return ligne >= 1 && ligne <= p.nb_analyse && ligne < p.tableau.analyses.RowCount();
}

// Writes one cell of the analysis table; a change marks the data modified.
bool ecrire(Projet& p, int col, int ligne, const QString& texte)
{
    Grille& g = p.tableau.analyses;
    // Refuses a negative column, which is why affecter_groupe hands its lookup over untested.
    if (col < 0 || !ligne_valide(p, ligne) || g.cellule(col, ligne) == texte) return false;
    g.setCells(col, ligne, texte);
    p.donnees_modifiees = true;
    return true;
}

// The label column that the caller's drawing reads; -1 when it has none. The
// "XY" column counts only past the first two columns, and its absence is not
// an error: the table may simply have no labels yet.
int colonne_sigle(Projet& p, Appelant appelant)
{
    Grille& g = p.tableau.analyses;
    if (appelant == Appelant::Piper) return indice_grid(g, QStringLiteral("Piper"));
    if (appelant == Appelant::Autre || !colonne_existe(g, QStringLiteral("XY"))) return -1;
    const int c = indice_grid(g, QStringLiteral("XY"));
    return c >= 2 ? c : -1;
}

QString nouveau_sigle(Appelant appelant, QStringView ancien, QStringView lettre, bool afficher, bool lot)
{
    // Outside Piper the cell is a plain yes or no, and the letter and former text play no part.
    if (appelant != Appelant::Piper) return afficher ? QStringLiteral("oui") : QString();
    const QString code = code_sigle(ancien, lettre, afficher);
    return lot ? ordonne_CAL(code) : code;
}

int ecrire_sigles(Projet& p, Appelant appelant, const QList<int>& lignes, QStringView lettre, bool afficher,
                  bool lot)
{
    if (lignes.isEmpty()) return 0;
    const int c = colonne_sigle(p, appelant);
    if (c < 0) return 0;
    const Grille& g = p.tableau.analyses;
    int n = 0;
    for (int ligne : lignes)
        if (ligne_valide(p, ligne))
            n += ecrire(p, c, ligne, nouveau_sigle(appelant, g.cellule(c, ligne), lettre, afficher, lot)) ? 1
                                                                                                          : 0;
    return n;
}

} // namespace

Appelant appelant_de(QStringView cle)
{
    if (cle == u"Piper") return Appelant::Piper;
    if (cle == u"XY") return Appelant::XY;
    if (cle == u"Riverside") return Appelant::Riverside;
    return Appelant::Autre;
}

QString code_sigle(QStringView code, QStringView lettre, bool afficher)
{
    QString c = trim_gauche_droite(code);
    const QString l = trim_gauche_droite(lettre);
    if (l.isEmpty()) return c;
    // "CA" with L shown gives "CAL"; "CAL" with A hidden gives "CL". A letter already there is not
    // added twice, and hiding removes its first occurrence only.
    const qsizetype p = c.indexOf(l);
    if (afficher && p < 0)
        c += l;
    else if (!afficher && p >= 0)
        c = trim_gauche_droite(QString(c).remove(p, l.size()));
    return c;
}

std::optional<int> ligne_groupe_initiale(QStringView groupe, const Grille& table_groupes, Appelant appelant)
{
    double v = 0;
    if (!est_nombre(groupe) || !str_en_reel_strict(groupe, v)) return 1;
    // The sign is dropped here and the fraction cut on return: -3 gives row 3 and 2.7 row 2.
    const double n = std::fabs(v);
    // Compared as a double, before the conversion to int, which a huge number would overflow. With
    // 10 rows, 9 is the last group; 12 gives Piper no row and other callers row 1.
    if (n > table_groupes.RowCount() - 1) {
        if (appelant == Appelant::Piper) return std::nullopt;
        return 1;
    }
    // Group 0 is no group: the header row is never selected.
    return std::max(1, static_cast<int>(n));
}

void copier_table_groupes(Grille& cible, const Grille& source)
{
    const Grille::Lot lot(cible);
    // The former count splits the work: with 5 rows here and 8 in the source, rows 0 to 4 are
    // written first and 5 to 7 once the grid has grown. Columns the source has beyond this grid's
    // own are left out.
    const int lignes = cible.RowCount();
    for (int r = 0; r < lignes; ++r)
        for (int c = 0; c < cible.ColCount(); ++c)
            cible.setCells(c, r,
                           r < source.RowCount() && c < source.ColCount() ? source.Cells(c, r) : QString());
    cible.setRowCount(source.RowCount());
    for (int r = lignes; r < source.RowCount(); ++r)
        for (int c = 0; c < cible.ColCount(); ++c)
            cible.setCells(c, r, c < source.ColCount() ? source.Cells(c, r) : QString());
}

bool recopier_table_groupes(const Grille& source, const QList<Grille*>& cibles, Grille& legende)
{
    bool change = false;
    const auto copier = [&](Grille& cible, int col_source, int col_cible, int r) {
        // The source may stand among the targets and is passed over; the bounds are tested because
        // setCells would otherwise enlarge a smaller grid.
        if (&cible == &source || col_cible >= cible.ColCount() || r >= cible.RowCount()) return;
        const QString t = source.Cells(col_source, r);
        if (cible.Cells(col_cible, r) != t) {
            cible.setCells(col_cible, r, t);
            change = true;
        }
    };
    for (int r = 1; r < source.RowCount(); ++r) {
        for (Grille* g : cibles)
            for (int c = 0; c < 10 && c < source.ColCount(); ++c)
                copier(*g, c, c, r);
        copier(legende, 2, 1, r);
    }
    return change;
}

bool basculer_case_groupe(Grille& table, int col, int row)
{
    if (row < 1 || row >= table.RowCount()) return false;
    if (col != 3 && col != 6 && col != 7 && col != 9) return false;
    // Any text but blanks counts as ticked and is cleared, not just x.
    table.setCells(col, row, table.Cells(col, row).trimmed().isEmpty() ? QStringLiteral("x") : QString());
    return true;
}

bool affecter_groupe(Projet& p, int ligne, const QString& groupe)
{
    if (!ligne_valide(p, ligne)) return false;
    return ecrire(p, indice_grid(p.tableau.analyses, QStringLiteral("Groupe")), ligne, groupe);
}

int affecter_lot_groupe(Projet& p, const QList<int>& lignes, const QString& groupe,
                        const Grille& table_groupes)
{
    if (lignes.isEmpty()) return 0;
    Grille& g = p.tableau.analyses;
    const int c = indice_grid(g, QStringLiteral("Groupe"));
    if (c < 0) return 0;
    int n = 0;
    for (int ligne : lignes) {
        if (!ligne_valide(p, ligne)) continue;
        const QString actuel = trim_gauche_droite(g.cellule(c, ligne));
        if (actuel.isEmpty()) continue;
        int r = -1;
        // Stops at the first row whose column 0 holds the group; a group not listed there leaves
        // the analysis unchanged.
        for (int i = 1; i < table_groupes.RowCount() && r < 0; ++i)
            if (trim_gauche_droite(table_groupes.cellule(0, i)) == actuel) r = i;
        if (r > 0 && !trim_gauche_droite(table_groupes.cellule(colonne_affiche, r)).isEmpty())
            n += ecrire(p, c, ligne, groupe) ? 1 : 0;
    }
    return n;
}

bool affecter_sigle(Projet& p, Appelant appelant, int ligne, QStringView lettre, bool afficher)
{
    // Passes false for lot, so the letters stay in the order they were added; the batch goes
    // through ordonne_CAL instead.
    return ecrire_sigles(p, appelant, {ligne}, lettre, afficher, false) > 0;
}

int affecter_lot_sigle(Projet& p, Appelant appelant, const QList<int>& lignes, QStringView lettre,
                       bool afficher)
{
    return ecrire_sigles(p, appelant, lignes, lettre, afficher, true);
}

int affecter_tous_sigles(Projet& p, Appelant appelant, bool afficher)
{
    if (p.nb_analyse <= 0) return 0;
    const bool piper = appelant == Appelant::Piper;
    Grille& g = p.tableau.analyses;
    const int c = indice_grid(g, piper ? QStringLiteral("Piper") : QStringLiteral("XY"));
    if (c < 0) return 0;
    // Piper gets the three letters at once, whatever single letters were there.
    const QString texte = !afficher ? QString() : piper ? QStringLiteral("CAL") : QStringLiteral("oui");
    const Grille::Lot lot(g);
    int n = 0;
    for (int ligne = 1; ligne <= p.nb_analyse; ++ligne)
        n += ecrire(p, c, ligne, texte) ? 1 : 0;
    return n;
}
