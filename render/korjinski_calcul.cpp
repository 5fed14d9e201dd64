/*
 * Keeps a table of minerals as text in a grid and works out from it which mineral prevails at a
 * point given by three coordinates. The grid is the source: init_mineral parses its formulas and
 * log K cells into the mineral records, and mineral_stable reads only those records and temp. A
 * change to the grid therefore reaches the result only after init_mineral has run again, and
 * preparer_stabilite does that and sets temp before points are evaluated. Records and colours are
 * indexed by grid row, so sorting has to move the colours with the rows and rebuild the records.
 * Reading a file replaces the table only once every line has been accepted.
 */
#include "render/korjinski_calcul.h"

#include "core/langue.h"
#include "core/parametres.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

const QChar tab = QLatin1Char('\t');
const QChar blanc = QLatin1Char(' ');

constexpr int nb_colonnes_korj = 12;
// The log K columns run without a gap from col_lgk25 to the one before col_X, and the loops count
// on that. col_x (the choice mark) and col_X (the "X" column) differ only by the case of one
// letter.
constexpr int col_nom = 0, col_x = 1, col_formule = 2, col_lgk25 = 3, col_X = 9, col_Y = 10, col_n = 11;

// These texts are also keys: init_mineral finds its columns by them, and the first eleven make up
// the line a table file must contain. Changing one changes which files are accepted.
const char16_t* const entetes[nb_colonnes_korj] = {u"minéral",  u"(x)",      u"formule",  u"lgK(25)",
                                                   u"lgK(50)",  u"lgK(100)", u"lgK(150)", u"lgK(200)",
                                                   u"lgK(250)", u"X",        u"Y",        u"n"};

// One row of the built-in table, held as cell text rather than numbers, so that "?" can stand for
// an unknown log K. log_k follows the order of the lgK columns, 25 to 250.
struct MineralLivre {
    const char16_t* nom;
    bool choisi;
    const char16_t* formule;
    const char16_t* log_k[nb_temperatures_korj];
};

// Formulas are kept as they were typed, slips included: phlogopite's capital I
// leaves it without aluminium.
// clang-format off
const MineralLivre mineraux_livres[] = {
    {u"diaspore", false, u"AlOOH", {u"-15.30", u"-14.34", u"-13.00", u"-12.16", u"-11.65", u"-11.37"}},
    {u"kaolinite", true, u"Al2Si2O5(OH)4", {u"-39.16", u"-36.44", u"-32.43", u"-29.75", u"-27.94", u"-26.74"}},
    {u"pyrophyllite", false, u"Al2Si4O10(OH)2", {u"-45.81", u"-42.62", u"-37.89", u"-34.70", u"-32.52", u"-31.04"}},
    {u"analcime", false, u"NaAlSi2O6,H2O", {u"-15.98", u"-14.86", u"-13.22", u"-12.12", u"-11.40", u"-10.93"}},
    {u"albite", true, u"NaAlSi3O8", {u"-19.98", u"-18.52", u"-16.36", u"-14.90", u"-13.90", u"-13.23"}},
    {u"muscovite", true, u"KAl3Si3O10(OH)2", {u"-52.31", u"-48.53", u"-43.05", u"-39.47", u"-37.14", u"-35.66"}},
    {u"microcline", true, u"KAlSi3O8", {u"-22.62", u"-20.84", u"-18.17", u"-16.36", u"-15.09", u"-14.24"}},
    {u"montmorillonite-A", false, u"(HNaK)0.14Mg0.45Fe0.33Al1.47Si3.82O10(OH)2", {u"-29.68", u"?", u"?", u"?", u"?", u"?"}},
    {u"quartz", true, u"SiO2", {u"-4.00", u"-3.66", u"-3.12", u"-2.72", u"-2.41", u"-2.16"}},
    {u"calcédoine", false, u"SiO2", {u"-3.71", u"-3.39", u"-2.89", u"-2.51", u"-2.22", u"-1.99"}},
    {u"silice amorphe", true, u"SiO2", {u"-2.71", u"-2.52", u"-2.22", u"-1.99", u"-1.81", u"-1.66"}},
    {u"gibbsite", false, u"Al(OH)3", {u"-15.23", u"-14.13", u"-12.52", u"-11.45", u"-10.75", u"-10.30"}},
    {u"phlogopite", false, u"KMg3AISi3O10(OH)2", {u"14.63", u"12.60", u"9.24", u"6.54", u"4.28", u"2.34"}},
    {u"chlorite", false, u"Mg5Al2Si3OlO(OH)8", {u"16.16", u"12.95", u"7.60", u"3.24", u"-0.43", u"-3.61"}},
    {u"chrysotile", false, u"Mg3Si2O5(OH)4", {u"32.20", u"29.33", u"24.71", u"21.13", u"18.29", u"15.95"}},
    {u"talc", false, u"Mg3Si4O10(OH)2", {u"21.37", u"18.93", u"13.08", u"12.18", u"9.93", u"8.11"}},
    {u"laumontite", false, u"CaAl2Si4Ol2,H20", {u"-30.36", u"-28.77", u"-26.04", u"-24.30", u"-23.22", u"-22.58"}},
    {u"margarite", false, u"CaAl4Si2O10(OH)2", {u"-52.05", u"-49.29", u"-45.67", u"-43.74", u"-42.90", u"-42.76"}},
    {u"prehnite", false, u"Ca2Al2Si3O10(OH)2", {u"-11.24", u"-10.84", u"-10.56", u"-10.75", u"-11.22", u"-11.88"}},
    {u"wairakite", false, u"CaAl2Si4Ol2,2H2O", {u"-27.28", u"-26.07", u"-24.50", u"-23.69", u"-23.38", u"-23.39"}},
    {u"zoïsite", false, u"Ca2Al3Si3Ol2(OH)", {u"-25.48", u"-24.52", u"-23.55", u"-23.43", u"-23.84", u"-24.58"}},
    {u"anhydrite", false, u"CaSO4", {u"4.36", u"4.55", u"5.32", u"6.39", u"7.61", u"8.91"}},
    {u"gypse", false, u"CaSO4,2H2O", {u"-4.58", u"-4.62", u"-4.85", u"-5.20", u"-5.61", u"-6.05"}},
    {u"calcite", false, u"CaCO3", {u"-8.48", u"-8.66", u"-9.27", u"-10.16", u"-11.29", u"-12.64"}},
    {u"aragonite", false, u"CaCO3", {u"-8.34", u"-8.54", u"-9.17", u"-10.08", u"-11.23", u"-12.59"}},
    {u"dolomite", false, u"CaMg(CO3)2", {u"2.49", u"1.63", u"0.02", u"-1.48", u"-2.87", u"-4.18"}},
    {u"fluorine", false, u"CaF2", {u"-10.97", u"-10.68", u"-10.41", u"-10.43", u"-10.63", u"-10.93"}},
    {u"barytine", false, u"BaSO4", {u"-9.93", u"-9.67", u"-9.67", u"-10.11", u"-10.81", u"-11.65"}},
    {u"célestite", false, u"SrSO4", {u"-6.48", u"-6.59", u"-7.18", u"-8.05", u"-9.08", u"-10.17"}},
    {u"amorphe", false, u"Fe(OH)3", {u"3.28", u"?", u"?", u"?", u"?", u"?"}},
    {u"goethite", false, u"FeOOH", {u"0.59", u"-0.27", u"-1.65", u"-2.71", u"-3.54", u"-4.22"}},
    {u"pyrrhotite", false, u"FeS", {u"-3.56", u"-3.48", u"-3.72", u"-4.15", u"-4.80", u"?"}},
    {u"blende", false, u"ZnS", {u"-12.01", u"-11.44", u"-10.73", u"-10.33", u"-10.24", u"?"}},
    {u"illite", false, u"K0.6Mg0.25Al2.3Si3.5O10(OH)2", {u"-40.267", u"?", u"?", u"?", u"?", u"?"}},
    {u"Montmorillonite-Ca", false, u"Ca0.165Al2.33Si3.67O10(OH)2", {u"-45.027", u"?", u"?", u"?", u"?", u"?"}},
    {u"Halite", false, u"NaCl", {u"1.582", u"?", u"?", u"?", u"?", u"?"}},
    {u"Montmorillonite-BelleFourche", false, u"(HNaK)0.09Mg0.29Fe0.24Al1.57Si3.93O10(OH)2", {u"-34.913", u"?", u"?", u"?", u"?", u"?"}},
    {u"Montmorillonite-Aberdeen", false, u"(HNaK)0.14Mg0.45Fe0.33Al1.47Si3.82O10(OH)2", {u"-29.688", u"?", u"?", u"?", u"?", u"?"}},
    {u"Kmica", false, u"KAl3Si3O10(OH)2", {u"12.703", u"?", u"?", u"?", u"?", u"?"}},
    {u"Dolomite(d)", false, u"CaMg(CO3)2", {u"-16.54", u"?", u"?", u"?", u"?", u"?"}},
    {u"Dolomite", false, u"CaMg(CO3)2", {u"-17.09", u"?", u"?", u"?", u"?", u"?"}},
    {u"anorthite", false, u"CaAl2Si2O8", {u"24.94", u"?", u"?", u"?", u"?", u"?"}},
};

// Rows that share a colour are listed together.
struct CouleurLivree {
    // Grid rows counted from 1. Places left out of the list are zero-initialised, and the r > 0
    // test skips them so that the header row 0 is not coloured.
    int lignes[4];
    Couleur couleur;
};
// Colours belong to row numbers, not to names: inserting a mineral in the built-in table shifts
// the colours of those below it.
const CouleurLivree couleurs_livrees[] = {
    {{1, 23}, rgb(255, 217, 150)},
    {{2, 9, 24, 31}, rgb(150, 255, 217)},
    {{3, 14, 25}, rgb(255, 255, 150)},
    {{4, 26}, rgb(217, 217, 250)},
    {{5, 27}, rgb(255, 217, 250)},
    {{6, 28}, rgb(255, 180, 217)},
    {{7, 29}, rgb(217, 255, 255)},
    {{8, 30}, rgb(10, 217, 255)},
    {{10, 32}, rgb(255, 255, 217)},
    {{11, 33}, rgb(230, 217, 255)},
    {{12}, rgb(255, 200, 150)},
    {{13, 20}, rgb(150, 255, 200)},
    {{15}, rgb(200, 200, 250)},
    {{16}, rgb(255, 200, 250)},
    {{17}, rgb(255, 100, 150)},
    {{18}, rgb(150, 255, 255)},
    {{19}, rgb(10, 200, 255)},
    {{21}, rgb(255, 255, 200)},
    {{22}, rgb(230, 200, 255)},
    {{34}, rgb(200, 117, 255)},
};
// clang-format on

constexpr int nb_mineraux_livres = static_cast<int>(std::size(mineraux_livres));
// Highest row listed in couleurs_livrees; the rows after it get drawn colours. Keep the two in
// step, since a row up to this limit that is not listed stays white.
constexpr int derniere_couleur_nommee = 34;

// The table is built once, on the first call, and has one slot more than n_max_min so that a row
// number is its own index; slot 0 stays white.
const std::array<Couleur, n_max_min + 1>& table_couleurs_defaut()
{
    static const std::array<Couleur, n_max_min + 1> t = [] {
        std::array<Couleur, n_max_min + 1> c{};
        c.fill(clWhite);
        for (const CouleurLivree& l : couleurs_livrees)
            for (int r : l.lignes)
                if (r > 0) c[static_cast<size_t>(r)] = l.couleur;
        // A fixed seed: a row keeps its colour from one run to the next.
        std::mt19937 alea(1958);
        // Stopping at 254 keeps a drawn colour from ever being pure white, the colour used for no
        // mineral.
        std::uniform_int_distribution<int> canal(0, 254);
        for (int r = derniere_couleur_nommee + 1; r <= n_max_min; ++r) {
            // Three separate statements fix the order of the draws. Inside the call to rgb the
            // order of evaluation would be left to the compiler, and the channels could change
            // places.
            const int cr = canal(alea);
            const int cv = canal(alea);
            const int cb = canal(alea);
            c[static_cast<size_t>(r)] = rgb(cr, cv, cb);
        }
        return c;
    }();
    return t;
}

bool est_chiffre_ascii(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A log K cell: "?", blank or anything that is not a number is no value.
bool lire_log_k(QStringView cellule, double& v)
{
    v = 0;
    QString t = trim_gauche_droite(cellule);
    if (t.isEmpty() || t == QLatin1String("?")) return false;
    corriger_separateur_decimal(t);
    // isfinite turns away texts such as "inf" or "nan" should the conversion accept them; one such
    // log K would upset the comparisons in mineral_stable.
    return str_en_reel_strict(t, v) && std::isfinite(v);
}

// Number of a sort key, without the conversion report of str_en_reel: a cell
// that is no number ("?", blank) counts as 0.
double nombre_tri(QStringView cellule)
{
    // An unknown value sorts as 0, so "?" lands between the negative and the positive log K:
    // -4.00, ?, 4.36.
    double v = 0;
    return lire_log_k(cellule, v) ? v : 0;
}

// Each channel is padded with blanks to three characters: rgb(10, 200, 255) is written "#
// 10#200#255#". lire_couleur reads this form back.
QString format_couleur(Couleur c)
{
    return QStringLiteral("#%1#%2#%3#")
        .arg(rouge(c), 3, 10, blanc)
        .arg(vert(c), 3, 10, blanc)
        .arg(bleu(c), 3, 10, blanc);
}

// "#150#255#217#" -> the colour; runs of '#' count as one, each channel is
// made of its digits only and kept modulo 256.
std::optional<Couleur> lire_couleur(QStringView champ)
{
    // The '#' is what tells a colour from an ordinary last cell such as the row number "12", which
    // must stay a cell.
    if (!champ.contains(QLatin1Char('#'))) return std::nullopt;
    int canaux[3];
    for (int k = 0; k < 3; ++k) {
        const QString t = extrait(champ, k + 1, QLatin1Char('#'));
        if (garder_chiffres(t).isEmpty()) return std::nullopt;
        // The remainder keeps the channel in range: 300 gives 44.
        canaux[k] = static_cast<int>(str_en_entier(t) % 256);
    }
    return rgb(canaux[0], canaux[1], canaux[2]);
}

// Stops at "Y" and leaves out "n", so a file whose header ends after "Y" is accepted too.
QString entete_attendue()
{
    QStringList l;
    for (int c = 0; c <= col_Y; ++c)
        l << QString::fromUtf16(entetes[c]);
    return l.join(tab);
}

QString dossier_tables()
{
    return rep_programme_sans_barre();
}

QString filtre_tables()
{
    return ww(1417) + QStringLiteral(" (kor*.txt);;") + ww(682) + QStringLiteral(" (*)");
}

// ".txt" is added when the file name itself has no extension (a dot in a
// folder name does not count).
QString avec_extension(const QString& nom)
{
    // Any dot in the file name counts as an extension: "korj.v2" is kept as it is, while "korj"
    // becomes "korj.txt".
    if (QFileInfo(nom).fileName().contains(QLatin1Char('.'))) return nom;
    return nom + QStringLiteral(".txt");
}

QString debut_message_fichier(const QString& nom)
{
    return ww(1090) + nom + ww(1091);
}

// A formula holding none of the six species gives a mineral that does not
// depend on the plane: it would cover all of it or nothing.
bool sans_espece(const fiche_mineral& m)
{
    // Exact comparison with 0 is right here, because stoeckiometrie returns a plain 0 for a symbol
    // it does not find. Goethite, FeOOH, is such a mineral.
    return m.n_h4sio4 == 0 && m.n_aloh4 == 0 && m.n_na == 0 && m.n_k == 0 && m.n_ca == 0 && m.n_mg == 0;
}

} // namespace

// Rows outside 1..n_max_min, the header included, give white instead of reading past the table.
Couleur couleur_defaut_mineral(int ligne)
{
    if (ligne < 1 || ligne > n_max_min) return clWhite;
    return table_couleurs_defaut()[static_cast<size_t>(ligne)];
}

// Coefficient of a symbol in a formula: 0 when it is absent, 1 when no number follows it. The
// search is case-sensitive and only the first occurrence counts; later ones are not added. In
// "KAl3Si3O10(OH)2", K gives 1, and Al and Si give 3 each.
double stoeckiometrie(QStringView formule, QStringView element)
{
    // An empty symbol would be found at position 0, and the start of the formula would be read as
    // its coefficient.
    if (element.isEmpty()) return 0;
    const qsizetype p = formule.indexOf(element);
    if (p < 0) return 0;
    qsizetype q = p + element.size();
    // Inside a bracket group the group's multiplier counts, not the subscript.
    for (qsizetype r = q; r < formule.size(); ++r) {
        // An opening bracket met first means that the symbol stands outside any group: in
        // "Al2Si2O5(OH)4" the final 4 must not be taken for Si.
        if (formule[r] == QLatin1Char('(')) {
            break;
        }
        // A closing bracket met first means that the symbol is inside the group, so reading
        // resumes after it: Na in "(HNaK)0.14Mg0.45" gives 0.14.
        if (formule[r] == QLatin1Char(')')) {
            q = r + 1;
            break;
        }
    }
    // A coefficient starts with a digit: a point right after the symbol is the
    // separator of water of hydration ("MgSO4.7H2O" once "," became "."), not
    // a decimal point.
    qsizetype fin = q;
    while (fin < formule.size() && (est_chiffre_ascii(formule[fin]) || formule[fin] == QLatin1Char('.')))
        ++fin;
    if (fin == q || !est_chiffre_ascii(formule[q])) return 1;
    // The leading decimal number of the run ("1.2.3" reads 1.2).
    qsizetype fin_nombre = q;
    bool point = false;
    while (fin_nombre < fin) {
        if (formule[fin_nombre] == QLatin1Char('.')) {
            // A point is taken only once and only with a digit behind it, so "2." reads 2. The
            // test against fin comes before the access, which keeps the index inside the formula.
            if (point || fin_nombre + 1 >= fin || !est_chiffre_ascii(formule[fin_nombre + 1])) break;
            point = true;
        }
        ++fin_nombre;
    }
    QString nombre = formule.sliced(q, fin_nombre - q).toString();
    corriger_separateur_decimal(nombre);
    double v = 0;
    // A number the strict conversion refuses counts as 0, as if the element were absent.
    return str_en_reel_strict(nombre, v) ? v : 0;
}

namespace {

// The built-in table, the same at every reset: built once, then copied.
struct GrilleInitiale {
    Grille g{nb_colonnes_korj, nb_mineraux_livres + 1};
    GrilleInitiale()
    {
        g.setFixedCols(0);
        g.setFixedRows(1);
        g.setDefaultRowHeight(17);
        g.setDefaultColWidth(35);
        for (int c = 0; c < nb_colonnes_korj; ++c)
            g.setColWidths(c, 35);
        g.setColWidths(0, 90);
        g.setColWidths(1, 20);
        g.setColWidths(2, 100);
        for (int c = 5; c <= 8; ++c)
            g.setColWidths(c, 43);
        g.setColWidths(col_n, 30);

        for (int c = 0; c < nb_colonnes_korj; ++c)
            g.setCells(c, 0, QString::fromUtf16(entetes[c]));
        for (int i = 1; i <= nb_mineraux_livres; ++i) {
            const MineralLivre& m = mineraux_livres[i - 1];
            // The cells must come in column order and fill the whole row: name, mark, formula, the
            // log K values, then blank X and Y, and the number.
            std::vector<QString> cellules{QString::fromUtf16(m.nom),
                                          m.choisi ? QStringLiteral("x") : QString(blanc),
                                          QString::fromUtf16(m.formule)};
            for (const char16_t* k : m.log_k)
                cellules.push_back(QString::fromUtf16(k));
            cellules.push_back(QString(blanc));
            cellules.push_back(QString(blanc));
            // The built-in rank stays with its row, so sorting on column "n" brings back the
            // built-in order after other sorts.
            cellules.push_back(QString::number(i));
            g.setCellsLigne(i, cellules, std::vector<char>(cellules.size(), 1));
        }
    }
};

const Grille& grille_initiale()
{
    static const GrilleInitiale initiale;
    return initiale.g;
}

} // namespace

TableKorjinski::TableKorjinski()
{
    table_initiale();
}

// Puts back grid, colours, sort direction and records together; the constructor relies on it for a
// complete first state. Whatever was typed or loaded is lost.
void TableKorjinski::table_initiale()
{
    grille.copier(grille_initiale());
    // Slot -1 matches the value mineral_stable returns when no mineral prevails, so its result can
    // serve as an index without a test.
    couleurs_mineraux[-1] = clWhite;
    couleurs_mineraux[0] = clWhite;
    for (int i = 1; i <= n_max_min; ++i)
        couleurs_mineraux[i] = couleur_defaut_mineral(i);
    // trier flips this flag before it uses it, so the first sort after a reset is ascending.
    ordre_tri_korj = false;
    init_mineral();
}

int TableKorjinski::colonne(const QString& entete)
{
    // The table's own headers: they are always there, so a miss needs no report.
    return grille.colonneEntete(entete);
}

// Rebuilds all the mineral records from the grid text. Columns are found by header; if one is
// missing, its values become absent (no mark, coefficients of 0, log K unknown) instead of being
// read from another column.
void TableKorjinski::init_mineral()
{
    Grille& g = grille;
    const int c_formule = colonne(QStringLiteral("formule"));
    const int c_lgk = colonne(QStringLiteral("lgK(25)"));
    const int c_x = colonne(QStringLiteral("(x)"));
    // The header is not a mineral, and the records stop at n_max_min even if the grid is longer.
    const int dernier = std::min(g.RowCount() - 1, n_max_min);
    for (int i = 1; i <= n_max_min; ++i) {
        fiche_mineral& m = mineral[static_cast<size_t>(i)];
        // Entries past the table are cleared: they would otherwise keep the
        // minerals of a longer table read before.
        if (i > dernier) {
            m = fiche_mineral{};
            continue;
        }
        const QStringView f = c_formule >= 0 ? g.cellule(c_formule, i) : QStringView();
        // Only a cell holding exactly "x" marks the mineral; a blank, as in the unmarked built-in
        // rows, does not.
        m.flag = c_x >= 0 && g.cellule(c_x, i) == QLatin1String("x");
        m.n_k = stoeckiometrie(f, u"K");
        m.n_h4sio4 = stoeckiometrie(f, u"Si");
        m.n_na = stoeckiometrie(f, u"Na");
        m.n_aloh4 = stoeckiometrie(f, u"Al");
        m.n_ca = stoeckiometrie(f, u"Ca");
        m.n_mg = stoeckiometrie(f, u"Mg");
        for (int t = 0; t < nb_temperatures_korj; ++t) {
            const size_t k = static_cast<size_t>(t);
            m.log_KT[k] = 0;
            // The value and whether it is known are kept apart, because 0 is a possible log K. The
            // cells are read in consecutive columns starting from lgK(25).
            m.log_KT_connu[k] = c_lgk >= 0 && lire_log_k(g.cellule(c_lgk + t, i), m.log_KT[k]);
        }
    }
}

// Returns the row of the marked mineral with the highest saturation score at the point, or -1 when
// none is above zero. x, y and z go to the species chosen for the axes. It reads the records and
// temp as they stand, so preparer_stabilite must have run after the last change to the grid or the
// options.
int TableKorjinski::mineral_stable(double x, double y, double z, const OptionsKorjinski& options) const
{
    // Si, Na, K, Ca, Mg in the order of the axis choices.
    std::array<double, 5> v;
    // Species on no axis keep a value so close to 0 that they add practically nothing to the sum.
    v.fill(1e-20);
    // A choice outside 0..4 falls back to Si for x, Na for y and K for the third axis. If two axes
    // name the same species, the later assignment wins, z over y over x.
    const auto place = [](int index, int defaut) { return index >= 0 && index <= 4 ? index : defaut; };
    v[static_cast<size_t>(place(options.axe_x, 0))] = x;
    v[static_cast<size_t>(place(options.axe_y, 1))] = y;
    v[static_cast<size_t>(place(options.axe_tiers, 2))] = z;
    const double si = v[0], na = v[1], k = v[2], ca = v[3], mg = v[4];

    const size_t t = static_cast<size_t>(temp >= 0 && temp < nb_temperatures_korj ? temp : 0);
    // The starting threshold is practically 0, so a mineral with a zero or negative score is never
    // returned.
    double q_max = 1e-20;
    int i_max = -1;
    for (int i = 1; i <= n_max_min; ++i) {
        const fiche_mineral& m = mineral[static_cast<size_t>(i)];
        if (!m.flag || !m.log_KT_connu[t] || sans_espece(m)) continue;
        // With Si, Na and K all at -3 and 25 degrees, kaolinite gives 2 x -3 + 39.16 = 33.16 and
        // muscovite 3 x -3 - 3 + 52.31 = 40.31. Divided by their 2 and 3 aluminiums they become
        // 16.58 and 13.44, so kaolinite prevails; without the division muscovite would.
        double log_q = m.n_h4sio4 * si + m.n_na * na + m.n_k * k + m.n_ca * ca + m.n_mg * mg;
        // Compared per aluminium where the mineral holds some.
        if (m.n_aloh4 != 0)
            log_q = (log_q - m.log_KT[t]) / m.n_aloh4;
        else
            log_q = log_q - m.log_KT[t];
        // The strict comparison leaves a tie to the lower row, so sorting the table can change
        // which of two equal minerals is returned.
        if (log_q > q_max) {
            q_max = log_q;
            i_max = i;
        }
    }
    return i_max;
}

// Lists the marked minerals that mineral_stable passes over at the current temperature, one
// message each. Its two tests must stay the same as those there, or minerals would drop out of the
// diagram unannounced.
QStringList TableKorjinski::mineraux_inutilisables() const
{
    // Same order as the lgK columns, since temp indexes both.
    static const char* const temperatures[nb_temperatures_korj] = {"25", "50", "100", "150", "200", "250"};
    const size_t t = static_cast<size_t>(temp >= 0 && temp < nb_temperatures_korj ? temp : 0);
    QStringList l;
    const int dernier = std::min(grille.RowCount() - 1, n_max_min);
    for (int i = 1; i <= dernier; ++i) {
        const fiche_mineral& m = mineral[static_cast<size_t>(i)];
        if (!m.flag) continue;
        const QString nom = grille.Cells(col_nom, i);
        if (!m.log_KT_connu[t])
            l << ww(1418).arg(nom, QLatin1String(temperatures[t]));
        else if (sans_espece(m))
            l << ww(1419).arg(nom, grille.Cells(col_formule, i));
    }
    return l;
}

// Makes the object ready for mineral_stable. The order matters: the check for unusable minerals
// reads the records that init_mineral has just rebuilt and the temperature set after it. The
// message is both shown and returned; an empty string means that every marked mineral can be used.
QString TableKorjinski::preparer_stabilite(const OptionsKorjinski& options)
{
    init_mineral();
    temp = options.temperature >= 0 && options.temperature < nb_temperatures_korj ? options.temperature : 0;
    const QStringList inutilisables = mineraux_inutilisables();
    if (inutilisables.isEmpty()) return {};
    QString message = ww(1420) + QLatin1Char('\n') + inutilisables.join(QLatin1Char('\n'));
    invite().afficher(message);
    return message;
}

// Swaps two mineral rows together with their colours. The records are not swapped, so they are out
// of step with the grid until the next init_mineral.
void TableKorjinski::echanger_lignes(int i, int j)
{
    Grille& g = grille;
    // Row 0 is refused as well, which keeps the header in place.
    if (i == j || i < 1 || j < 1 || i >= g.RowCount() || j >= g.RowCount()) return;
    g.echangerLignes(i, j);
    // The grid gives back an empty cell of a moved row as one blank.
    for (int r : {i, j})
        for (int c = 0; c < nb_colonnes_korj; ++c)
            if (g.estVide(c, r)) g.setCells(c, r, QString(blanc));
    if (CouleursMineraux::valide(i) && CouleursMineraux::valide(j))
        std::swap(couleurs_mineraux[i], couleurs_mineraux[j]);
}

// Sorts the mineral rows on one column and reverses the direction at each call, whichever column
// is asked for: a second click on another column sorts that one descending. The records are left
// as they were; clic_table rebuilds them.
void TableKorjinski::trier(int colonne)
{
    Grille& g = grille;
    if (colonne < 0 || colonne >= g.ColCount()) return;
    ordre_tri_korj = !ordre_tri_korj;
    const bool croissant = ordre_tri_korj;
    const int n = g.RowCount() - 1;
    if (n < 2) return;

    // Keys computed once and moved with their rows: text keys upper-cased and
    // compared byte by byte as stored on disk, numbers without any report.
    const bool texte = colonne < 3;
    // One slot more than there are rows, so that a row number is its own index; slot 0 is unused.
    // Only one of the two vectors is filled, but both are swapped, which leaves the other
    // unchanged in effect.
    std::vector<QByteArray> cles_texte(static_cast<size_t>(n + 1));
    std::vector<double> cles_nombre(static_cast<size_t>(n + 1));
    for (int r = 1; r <= n; ++r) {
        if (texte)
            cles_texte[static_cast<size_t>(r)] = encoder_texte(majuscules(g.cellule(colonne, r)));
        else
            cles_nombre[static_cast<size_t>(r)] = nombre_tri(g.cellule(colonne, r));
    }
    // Equal keys must answer false: the passes below repeat until nothing is swapped, and two
    // equal rows would otherwise change places for ever.
    const auto desordre = [&](int a, int b) {
        const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
        if (texte) {
            // Bytes compared unsigned, a prefix before the longer key.
            const int ordre = cles_texte[ia].compare(cles_texte[ib]);
            return croissant ? ordre > 0 : ordre < 0;
        }
        return croissant ? cles_nombre[ia] > cles_nombre[ib] : cles_nombre[ia] < cles_nombre[ib];
    };

    Grille::Lot lot(g);
    // Shell sort: the gap is halved each round, and passes repeat at that gap until one makes no
    // swap. The 42 built-in rows use gaps 21, 10, 5, 2 and 1; the last one, comparing neighbours,
    // ensures the final order. Rows with equal keys may change their relative order.
    int ecart = n;
    do {
        ecart /= 2;
        bool echange;
        do {
            echange = false;
            for (int j = 1; j <= n - ecart; ++j) {
                if (ecart > 0 && desordre(j, j + ecart)) {
                    echanger_lignes(j, j + ecart);
                    std::swap(cles_texte[static_cast<size_t>(j)],
                              cles_texte[static_cast<size_t>(j) + static_cast<size_t>(ecart)]);
                    std::swap(cles_nombre[static_cast<size_t>(j)],
                              cles_nombre[static_cast<size_t>(j) + static_cast<size_t>(ecart)]);
                    echange = true;
                }
            }
        } while (echange);
    } while (ecart > 1);
}

// Writes the header and every row as tab-separated cells, with the colour as one more field at the
// end, the form lire_table_korjinski reads back. Returns an empty string on success, else the
// reason.
QString TableKorjinski::ecrire_table_korjinski(const QString& nom) const
{
    const Grille& g = grille;
    QStringList lignes;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < nb_colonnes_korj; ++c)
            cellules << g.Cells(c, r);
        const Couleur couleur = CouleursMineraux::valide(r) ? couleurs_mineraux[r] : clWhite;
        lignes << cellules.join(tab) + tab + format_couleur(couleur);
    }
    return ecrire_fichier_lignes(nom, lignes);
}

// Replaces the table by that of a file. On any refusal it has already shown the reason, returns
// false and leaves grid, colours and records untouched.
bool TableKorjinski::lire_table_korjinski(const QString& nom)
{
    const LectureTexte lu = lire_fichier_texte(nom);
    if (!lu.ok) {
        invite().afficher(debut_message_fichier(nom) + QLatin1Char('\n') + ww(1421) + QLatin1Char(' ') +
                          lu.erreur);
        return false;
    }
    const QStringList lignes = decouper_lignes(lu.texte);
    const QString premiere = lignes.isEmpty() ? QString() : lignes.first();
    // The expected header only has to be contained in the line, so the "n" and the colour that
    // ecrire_table_korjinski adds after it do no harm.
    if (!premiere.contains(entete_attendue())) {
        invite().afficher(debut_message_fichier(nom) + QStringLiteral("\n\r") + ww(1092) +
                          QStringLiteral("\n\n") + premiere);
        return false;
    }

    // The whole file is read before the table changes, so that a damaged
    // line leaves everything as it was.
    std::vector<std::vector<QString>> rangees;
    std::vector<Couleur> couleurs;
    // Returns false so that each check can show its reason and leave in a single statement.
    const auto refuser = [&](const QString& raison) {
        invite().afficher(debut_message_fichier(nom) + QLatin1Char('\n') + raison + QLatin1Char('\n') +
                          ww(1422));
        return false;
    };
    for (qsizetype k = 1; k < lignes.size(); ++k) {
        const QString& ligne = lignes[k];
        // A line holding only "~" ends the table; anything after it is ignored.
        if (ligne == QLatin1String("~")) break;
        // Blank lines (a file touched in an editor) are no minerals.
        if (vue_trim(ligne).isEmpty()) continue;
        // Tested before the row is added, so a file of exactly n_max_min minerals is still
        // accepted.
        if (static_cast<int>(rangees.size()) >= n_max_min) return refuser(ww(1423).arg(n_max_min));
        // Fields split exactly: an empty first cell must not shift the others.
        const QStringList champs = ligne.split(tab);
        // A line must reach lgK(250), which takes nine fields; X, Y, n and the colour may be
        // missing.
        if (champs.size() <= col_lgk25 + nb_temperatures_korj - 1)
            return refuser(ww(1424).arg(k + 1).arg(champs.size()));
        // The colour closes the line, after "Y" at least; a line without one
        // keeps its row's default colour.
        const int ligne_table = static_cast<int>(rangees.size()) + 1;
        std::optional<Couleur> couleur;
        qsizetype nb_cellules = champs.size();
        // With 13 fields the last is the colour and 12 cells remain. With 12, the last is either
        // "n" or the colour, and only a successful lire_couleur takes it away from the cells.
        if (champs.size() > col_Y + 1 && (couleur = lire_couleur(champs.last()))) --nb_cellules;
        // The default goes by the row in the table, not by the line in the file, so skipped blank
        // lines do not shift it.
        couleurs.push_back(couleur.value_or(couleur_defaut_mineral(ligne_table)));
        std::vector<QString> cellules;
        for (int c = 0; c < nb_colonnes_korj; ++c) {
            QString s = c < nb_cellules ? champs[c] : QString();
            // This applies to every cell, formulas included: "CaSO4,2H2O" becomes "CaSO4.2H2O",
            // the reason why stoeckiometrie does not take a point right after a symbol for a
            // decimal one.
            remplacer_car(QLatin1Char(','), QLatin1Char('.'), s);
            cellules.push_back(s);
        }
        // "?" or a blank says the log K is not known; any other text is a
        // damaged cell, not a value to drop without a word.
        for (int c = col_lgk25; c < col_lgk25 + nb_temperatures_korj; ++c) {
            const QString t = trim_gauche_droite(cellules[static_cast<size_t>(c)]);
            double v = 0;
            if (t.isEmpty() || t == QLatin1String("?") || lire_log_k(t, v)) continue;
            const QString champ =
                QStringLiteral("%1 (%2)").arg(QString::number(c + 1), QString::fromUtf16(entetes[c]));
            return refuser(ww(1930).arg(QString::number(k + 1), champ, ww(1931).arg(t)));
        }
        rangees.push_back(std::move(cellules));
    }
    // A header without any mineral is refused, so an existing table is not replaced by an empty
    // one.
    if (rangees.empty()) return refuser(ww(1425));

    Grille& g = grille;
    {
        Grille::Lot lot(g);
        const int n = static_cast<int>(rangees.size());
        // One row more for the header, which is kept from the present grid and not taken from the
        // file.
        g.setRowCount(n + 1);
        for (int i = 1; i <= n; ++i) {
            const std::vector<QString>& cellules = rangees[static_cast<size_t>(i - 1)];
            g.setCellsLigne(i, cellules, std::vector<char>(cellules.size(), 1));
            couleurs_mineraux[i] = couleurs[static_cast<size_t>(i - 1)];
        }
        g.setFixedRows(1);
    }
    init_mineral();
    return true;
}

// Asks for a name and writes the table there. An empty result means cancelled or failed; only a
// failure has shown a message.
QString TableKorjinski::enregistrer_table()
{
    const QString dossier = dossier_tables();
    const QString choisi = invite().fichier_a_enregistrer(
        ww(1082) + blanc + dossier, QDir(dossier).filePath(QStringLiteral("korjinski_")), filtre_tables());
    if (choisi.isEmpty()) return {};
    QString nom = avec_extension(choisi);
    // The folder is remembered before writing, so it is kept even when the write fails.
    retenir_variable(QStringLiteral("rep_vrn"), QFileInfo(nom).absolutePath());
    const QString erreur = ecrire_table_korjinski(nom);
    if (!erreur.isEmpty()) {
        invite().afficher(ww(1345).arg(nom) + QLatin1Char('\n') + erreur);
        return {};
    }
    return nom;
}

// Returns the name of the file read, or an empty string when the choice was cancelled or the file
// refused; the reader has then shown the reason itself.
QString TableKorjinski::charger_table()
{
    const QString dossier = dossier_tables();
    const QString choisi = invite().fichier_a_ouvrir(ww(1081) + blanc + dossier, dossier, filtre_tables());
    if (choisi.isEmpty()) return {};
    const QString nom = avec_extension(choisi);
    return lire_table_korjinski(nom) ? nom : QString();
}

// Switches the mark of a mineral on or off; clicks outside the "(x)" column or on the header do
// nothing. Only the grid changes, so the new choice counts from the next init_mineral, which
// preparer_stabilite calls.
void TableKorjinski::double_clic_table(int colonne, int ligne)
{
    Grille& g = grille;
    if (colonne != col_x || ligne < 1 || ligne >= g.RowCount()) return;
    // Any text that is not blank counts as a mark and is removed, together with the X and Y cells
    // of that row.
    if (!vue_trim(g.cellule(col_x, ligne)).isEmpty()) {
        g.setCells(col_x, ligne, QString());
        g.setCells(col_X, ligne, QString());
        g.setCells(col_Y, ligne, QString());
    } else {
        g.setCells(col_x, ligne, QStringLiteral("x"));
    }
}

// A click on a header cell sorts on that column; the result tells the caller whether a sort was
// asked for.
bool TableKorjinski::clic_table(int colonne, int ligne)
{
    if (ligne != 0 || colonne < 0 || colonne >= grille.ColCount()) return false;
    trier(colonne);
    // The rows have moved while the records are indexed by row, so without this each record would
    // describe another row's mineral.
    init_mineral();
    return true;
}

// The order of the tests settles the overlaps: the header is yellow in every column, the name and
// mark columns included. No value means that the cell has no background of its own.
std::optional<Couleur> TableKorjinski::fond_cellule(int colonne, int ligne) const
{
    if (ligne == 0) return clYellow;
    if (colonne == col_nom) return rgb(0, 255, 255);
    if (colonne == col_x && CouleursMineraux::valide(ligne)) return couleurs_mineraux[ligne];
    return std::nullopt;
}

// The list has four entries in every case, padded with empty strings, so a caller can fill four
// help lines without checking its length.
QStringList TableKorjinski::aide_table(int colonne, int ligne) const
{
    if (ligne == 0) return {ww(1083), QString(), QString(), QString()};
    if (colonne == col_x) return {ww(1084), ww(1085), QString(), QString()};
    return {ww(1086), ww(1087), ww(1088), ww(1089)};
}
