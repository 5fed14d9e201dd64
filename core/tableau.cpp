/*
 * Defines the column names of the analysis grid and puts the project's grids in their starting
 * state. The work goes in two steps: initialisation_tableau builds the legend, resets the analysis
 * grid to its 13 fixed columns and reads the extra column names, then complement_initialisation
 * appends the other columns and derives the factors grid and the extraction list from the headers.
 * The second step adds to the columns already there, so it has to follow a reset. The remaining
 * functions are small queries and text helpers on the same tables.
 */
#include "core/tableau.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/util_texte.h"
#include "platform/fichier_texte.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

// The hook runs before the flag is read, so a stop request it picks up counts in this very call.
bool arret_entendu()
{
    if (etat_programme().fonction_ecouter_arret) etat_programme().fonction_ecouter_arret();
    return etat_programme().arret_demande;
}

namespace {

// Takes UTF-16 literals so that names with accents or signs such as ° and ± arrive intact.
QStringList liste(std::initializer_list<const char16_t*> l)
{
    QStringList r;
    r.reserve(static_cast<qsizetype>(l.size()));
    for (const char16_t* s : l)
        r.append(QString::fromUtf16(s));
    return r;
}

} // namespace

// Positions matter: the widths in init_stringGrid1_n_analyse are set by index, and its column
// count of 13 is written as a number, so a change to this list has to be carried there.
const QStringList& colonnes_fixes()
{
    static const QStringList l = liste({u"n", u"Nom", u"Libellé", u"Date", u"Groupe", u"Piper", u"Schoeller",
                                        u"Stiff", u"XY", u"Korjinski", u"Phreeq", u"Stat", u"TDS"});
    return l;
}

// "T°C" has to stay first: complement_initialisation starts the long part of the extraction list
// at that header.
const QStringList& colonnes_bilan()
{
    static const QStringList l = liste({u"T°C", u"pH", u"c25°C", u"c25Lab", u"cCALC", u"cC±%", u"BCa_ca",
                                        u"BCa_bic", u"BCa_tds", u"Bal=0% si HCO3=", u"Bal=0% si Ca=",
                                        u"Balance", u"refaire", u"Cations[meq]", u"Anions[meq]"});
    return l;
}

// Order matters: the factors grid covers the headers from "Ca" to "SiO2". That makes 29 columns,
// and H4SiO4, coming after, has no factor.
const QStringList& colonnes_ions()
{
    static const QStringList l = liste(
        {u"Ca",  u"Mg",  u"Na",   u"K",      u"Fer",    u"Fe(II)", u"Fe(III)", u"Mn",  u"Sr",   u"Li+",
         u"Al",  u"NH4", u"H3O+", u"HCO3",   u"CO3",    u"Cl",     u"SO4",     u"PO4", u"NO3",  u"NO2",
         u"HS-", u"S2-", u"OH-",  u"H2SiO4", u"H3SiO4", u"F",      u"Br",      u"CO2", u"SiO2", u"H4SiO4"});
    return l;
}

// Four names joined by tabs, stored as the text of a single header cell, so they count as one
// column.
QString entete_ryznar_langelier()
{
    return QStringLiteral("Ryznar\tR-tendance\tLangelier\tL-tendance");
}

const QStringList& colonnes_divers()
{
    static const QStringList l = [] {
        QStringList r = liste({u"TOC", u"18O", u"13C", u"a_C14", u"2H", u"3H", u"age3H", u"eH", u"densité",
                               u"O2", u"Débit", u"TAC", u"dureté[°THf]", u"IEB"});
        r.append(entete_ryznar_langelier());
        r += liste({u"Na+K/Na+K+Ca", u"Cl/Cl+HCO3", u"Mg/Ca", u"Sr/Ca", u"Ca/Mg", u"Na/K", u"Ca+Mg", u"Na+K",
                    u"Cl/Na", u"Br/Cl", u"Act.Rés.Ca", u"Act.Rés.Ca+Mg", u"Ca+Mg-Na-K", u"HCO3+CO3-Cl-SO4",
                    u"Durov_X_SO4_HCO3", u"Durov_Y_NaK_Ca"});
        return r;
    }();
    return l;
}

const QStringList& colonnes_calculees()
{
    static const QStringList l = liste({u"IsCalcite",     u"pHs calcite",
                                        u"IsAragonite",   u"pHs aragonite",
                                        u"IsDolomite",    u"pHs dolomite",
                                        u"IsGypse",       u"IsAnhydrite",
                                        u"pCO2 éq.[atm]", u"H2CO3 éq.[mmol/L]",
                                        u"CO3calc",       u"CMTD",
                                        u"_TAC",          u"_H2CO3",
                                        u"_HCO3",         u"_CO3",
                                        u"_pCO2",         u"C14calc",
                                        u"C13calc",       u"C13Ouvert",
                                        u"C13Fermé",      u"C13gazOuvert",
                                        u"C13gazFermé",   u"FI"});
    return l;
}

void init_stringGrid1_n_analyse(Projet& p)
{
    Tableau& t = p.tableau;
    Grille& g = t.analyses;
    {
        Grille::Lot lot(g);
        g.Col = 2;
        g.Row = 1;
        g.vider();
        g.setColCount(13);
        const QStringList& fixes = colonnes_fixes();
        for (int c = 0; c < fixes.size(); ++c)
            g.setCells(c, 0, fixes[c]);
        // The header and one empty row, although there are no analyses yet.
        g.setRowCount(2);
        g.setFixedCols(2);
        g.setFixedRows(1);
        t.nb_colonnes_fixes = 13;
        g.setRowHeights(0, 18);
        g.setColWidths(0, 28);
        g.setColWidths(1, 120);
        g.setColWidths(2, 120);
        g.setColWidths(3, 70);
        g.setColWidths(4, 40);
        g.setColWidths(6, 50);
    }
    oublier_colonnes_signalees();
    p.nb_analyse = 0;
    // No highlight: maj_piper_ligne will not try to erase a mark from the table that was just
    // emptied.
    p.ligne_piper_surlignee = -1;
    p.nb_eaux_schoeller = 0;
    for (EauSelection& e : p.eaux_schoeller)
        e = EauSelection{};
    p.nb_eaux_stiff = 0;
}

namespace {

// The factors' grid, Ca to SiO2, from the table's headers; entete(c) gives
// the header of column c.
template <class Entete> void remplir_facteurs(Tableau& t, const Entete& entete)
{
    Grille& f = t.facteurs;
    const int premier = indice_grid(t.analyses, QStringLiteral("Ca"));
    const int dernier = indice_grid(t.analyses, QStringLiteral("SiO2"));
    // If either end is missing or they are in the wrong order, the factors grid keeps what it had.
    if (premier < 0 || dernier < premier) return;
    Grille::Lot lot(f);
    f.vider();
    f.setColCount(dernier - premier + 1);
    f.setRowCount(2);
    f.setFixedCols(0);
    f.setFixedRows(1);
    const auto n = static_cast<size_t>(dernier - premier) + 1;
    std::vector<QString> noms(n);
    for (int c = premier; c <= dernier; ++c) {
        f.setColWidths(c - premier, 32);
        noms[static_cast<size_t>(c - premier)] = entete(c);
    }
    const std::vector<char> toutes(n, 1);
    f.setCellsLigne(0, noms, toutes);
    // Factors the user had changed go back to 1.0 whenever the grid is rebuilt.
    f.setCellsLigne(1, std::vector<QString>(n, QStringLiteral("1.0")), toutes);
}

} // namespace

void complement_initialisation(Projet& p)
{
    Tableau& t = p.tableau;
    Grille& g = t.analyses;
    // The header row is built once, not moved for each of its 150 cells; the
    // lists below share its texts instead of copying each cell back out.
    const auto premiere = static_cast<size_t>(g.ColCount());
    // Indexed like the grid's columns: the first places stand for the existing headers and stay
    // empty, and the new names follow.
    std::vector<QString> entetes(premiere);
    for (const QStringList* bloc : {&colonnes_bilan(), &colonnes_ions(), &colonnes_divers(),
                                    &colonnes_calculees(), &std::as_const(t.liste_colonnes_supplementaires)})
        entetes.insert(entetes.end(), bloc->begin(), bloc->end());
    {
        Grille::Lot lot(g);
        std::vector<char> nouvelles(entetes.size(), 1);
        // The existing columns are flagged 0, so that their empty places in entetes do not replace
        // their headers.
        std::fill_n(nouvelles.begin(), premiere, 0);
        g.setCellsLigne(0, entetes, nouvelles);
        g.setColCount(static_cast<int>(entetes.size()));
    }
    // Existing headers come from the grid and new ones from the list, because the list has no text
    // for the former.
    const auto entete = [&](int c) {
        return static_cast<size_t>(c) >= premiere ? entetes[static_cast<size_t>(c)] : g.Cells(c, 0);
    };
    p.col_groupe = indice_grid(g, QStringLiteral("Groupe"));
    remplir_facteurs(t, entete);

    QStringList extraction;
    extraction.reserve(g.ColCount());
    // These three come first in the extraction list, in this order and not the table's; a name not
    // found is skipped.
    for (const char16_t* nom : {u"n", u"TDS", u"Libellé"}) {
        const int c = indice_grid(g, QString::fromUtf16(nom));
        if (c >= 0) extraction.append(entete(c));
    }
    const int premiere_extraite = indice_grid(g, QStringLiteral("T°C"));
    // Runs to the last column, so the user's extra columns can be extracted too.
    if (premiere_extraite >= 0)
        for (int c = premiere_extraite; c < g.ColCount(); ++c)
            extraction.append(entete(c));
    t.colonnes_extraction = std::move(extraction);
    t.colonne_extraction_choisie = 6;
}

void init_stringgrid3(Tableau& t)
{
    const Grille& g = t.analyses;
    remplir_facteurs(t, [&g](int c) { return g.Cells(c, 0); });
}

// Adds one to each column's width: columns of 28 and 120 give 150.
int largeur_grille(const Grille& g)
{
    int l = 0;
    for (int c = 0; c < g.ColCount(); ++c)
        l += g.ColWidths(c) + 1;
    return l;
}

void lire_colonnes_supplementaires(Tableau& t, const QString& chemin)
{
    QStringList& l = t.liste_colonnes_supplementaires;
    // Cleared before the file is looked at, so a missing or unreadable file leaves no extra
    // columns from an earlier load.
    l.clear();
    if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return;
    const LectureTexte lu = lire_fichier_texte(chemin);
    if (!lu.ok) return;
    for (const QString& ligne : decouper_lignes(lu.texte)) {
        const QString nom = trim_gauche_droite(ligne);
        // The test comes after trimming, so an indented line that starts with an apostrophe is
        // skipped as well.
        if (nom.isEmpty() || nom.startsWith(QLatin1Char('\''))) continue;
        l.append(nom);
    }
}

void initialisation_tableau(Projet& p, const QString& fichier_colonnes)
{
    Tableau& t = p.tableau;
    Grille& legende = t.legende;
    {
        Grille::Lot lot(legende);
        legende.setColCount(4);
        // One header row and 30 groups, the same number as nb_groupes in the selection code.
        legende.setRowCount(31);
        legende.setFixedRows(1);
        legende.setFixedCols(1);
        const int largeurs[] = {44, 250, 30, 30};
        const char16_t* entetes[] = {u"Groupe", u"Légende", u"Fond", u"Bord"};
        for (int c = 0; c < 4; ++c) {
            legende.setColWidths(c, largeurs[c]);
            legende.setCells(c, 0, QString::fromUtf16(entetes[c]));
        }
        // These texts are what the group functions copy into the "Groupe" column.
        for (int r = 1; r <= 30; ++r)
            legende.setCells(0, r, QString::number(r));
    }
    init_stringGrid1_n_analyse(p);
    p.couleur_selection = 0xFF0102;
    // Only the list is filled here; the columns appear in the grid when complement_initialisation
    // runs.
    lire_colonnes_supplementaires(t, fichier_colonnes);
}

QString texte_nb_analyse(const Projet& p)
{
    QString s = QString::number(p.nb_analyse);
    s += QLatin1Char(' ') + ww(97) + QStringLiteral("    (\"") + ww(345) + QStringLiteral("\" ") + ww(47) +
         QLatin1Char(' ') + ww(48) + QStringLiteral(" L");
    // A header row of 0 means that none is known, and a dash is shown instead.
    s += p.ligne_entetes_feuille != 0 ? QString::number(p.ligne_entetes_feuille) : QStringLiteral("-");
    s += QLatin1Char(')');
    return s;
}

// A table without analyses answers true, but one without an "XY" column answers false. A cell
// switched off by a toggle holds five blanks, not an empty text, and so still counts as present.
bool xy_present(const Projet& p)
{
    if (p.nb_analyse <= 0) return true;
    const Grille& g = p.tableau.analyses;
    const int c = g.colonneEntete(u"XY");
    if (c < 0) return false;
    for (int r = 1; r <= p.nb_analyse; ++r)
        if (!g.cellule(c, r).isEmpty()) return true;
    return false;
}

// Builds the result from the three letters, not from the input, so the order is fixed, repeats
// collapse and other characters vanish: "lcxc" gives "CL".
QString ordonne_CAL(QStringView s)
{
    const QString m = majuscules(s);
    QString r;
    for (QChar c : {QLatin1Char('C'), QLatin1Char('A'), QLatin1Char('L')})
        if (m.contains(c)) r += c;
    return r;
}

void efface_grille_stat(Grille& grille)
{
    // After a stop request the grid keeps its contents. Otherwise row 0 and column 0, which hold
    // the headings, are left alone.
    if (etat_programme().arret_demande) return;
    Grille::Lot lot(grille);
    for (int r = 1; r < grille.RowCount(); ++r)
        for (int c = 1; c < grille.ColCount(); ++c)
            grille.setCells(c, r, QString());
}
