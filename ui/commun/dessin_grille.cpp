/*
 * Chooses the colours of cells in the data grid and the legend grid, and composes the three lines
 * that explain a data column. Nothing is painted here: the functions return a description, or
 * nullopt when the cell has no special drawing. Columns are located by their heading text rather
 * than by a fixed position, and group colours come from the settings passed in. An explanation is
 * sought first by column position, then in the table of plain messages, then among the composed
 * texts and last among the minerals.
 */
#include "ui/commun/dessin_grille.h"

#include "core/constantes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <array>

namespace {

// Group numbers run from 0 to this value and index `couleurs_groupes` directly, so that array
// needs at least 31 entries.
constexpr int nb_groupes = 30;
constexpr int seuil_luminosite = 130;

// Column c lies between the columns headed a and b, both included.
bool entre(const Grille& g, int c, QStringView a, QStringView b)
{
    // A missing heading, or the two in reverse order, makes the range empty instead of matching
    // everything.
    const int ia = g.colonneEntete(a);
    const int ib = g.colonneEntete(b);
    return ia >= 0 && ib >= 0 && c >= ia && c <= ib;
}

// `groupe` is used as an index without a check here, so it must already have gone through
// `groupe_de`.
DessinCellule fond_groupe(const ReglagesFenetres& reglages, int groupe)
{
    const Couleur fond = reglages.couleurs_groupes[static_cast<size_t>(groupe)].fond;
    return {fond, texte_lisible(fond), false, std::nullopt};
}

// The ranges are tested in order and the first match wins. The last return catches the remaining
// columns, so a heading cell always gets a drawing.
std::optional<DessinCellule> entete_tableau(const Grille& g, int col, Couleur boutons)
{
    if (entre(g, col, u"T°C", u"c25°C")) return DessinCellule{boutons, clMaroon, true, std::nullopt};
    if (entre(g, col, u"Ca", u"K")) return DessinCellule{boutons, clRed, false, std::nullopt};
    if (entre(g, col, u"HCO3", u"Br") || entre(g, col, u"IEB", u"Durov_Y_NaK_Ca"))
        return DessinCellule{clWhite, clNavy, false, std::nullopt};
    const int groupe = g.colonneEntete(u"Groupe");
    // The Groupe column itself is left out of this range, while Stat belongs to it.
    if (groupe >= 0 && col > groupe && col <= g.colonneEntete(u"Stat"))
        return DessinCellule{clWhite, clBlue, false, std::nullopt};
    return DessinCellule{boutons, clNavy, false, std::nullopt};
}

// Message n; 0 is an empty line and `d` the closing line of the selection columns.
constexpr int D = -1;
QString ligne_message(int n)
{
    if (n == 0) return {};
    return ww(n == D ? 184 : n);
}

// The three fields are message numbers resolved by `ligne_message`, so 0 and D are allowed besides
// real numbers. The heading is compared exactly, case and accents included, with the trimmed
// heading of the grid.
struct Explication {
    const char16_t* entete;
    int l1, l2, l3;
};

// The columns whose three lines are plain messages.
constexpr std::array explications{
    Explication{u"Phreeq", 191, 192, D},
    Explication{u"Piper", 193, 194, 195},
    Explication{u"XY", 196, 197, 198},
    Explication{u"Korjinski", 199, 200, D},
    Explication{u"Stat", 201, 200, D},
    Explication{u"Stiff", 205, 206, D},
    Explication{u"cC±%", 207, 0, 0},
    Explication{u"n", 6, 0, 208},
    Explication{u"dureté[°THf]", 211, 212, 0},
    Explication{u"IEB", 848, 849, 0},
    Explication{u"Fer", 0, 0, 877},
    Explication{u"Balance", 213, 0, 0},
    Explication{u"refaire", 216, 217, 0},
    Explication{u"Br/Cl", 221, 222, 0},
    Explication{u"Act.Rés.Ca", 759, 0, 0},
    Explication{u"Act.Rés.Ca+Mg", 760, 0, 0},
    Explication{u"Ca+Mg-Na-K", 879, 0, 882},
    Explication{u"HCO3+CO3-Cl-SO4", 880, 0, 882},
    Explication{u"Durov_X_SO4_HCO3", 883, 884, 885},
    Explication{u"Durov_Y_NaK_Ca", 886, 887, 888},
    Explication{u"C14calc", 737, 738, 739},
    Explication{u"Bal=0% si HCO3=", 223, 224, 0},
    Explication{u"Bal=0% si Ca=", 834, 0, 0},
    Explication{u"Cations[meq]", 225, 0, 0},
    Explication{u"Anions[meq]", 226, 0, 0},
    Explication{u"CO3calc", 230, 231, 761},
    Explication{u"FI", 0, 0, 232},
    Explication{u"TAC", 0, 0, 771},
    Explication{u"Ca/Mg", 233, 0, 0},
    Explication{u"Na/K", 233, 0, 0},
    Explication{u"Cl/Na", 233, 0, 0},
    Explication{u"Mg/Ca", 748, 0, 0},
    Explication{u"Sr/Ca", 748, 0, 0},
    Explication{u"c25°C", 784, 0, 785},
    Explication{u"c25Lab", 946, 0, 0},
    Explication{u"CMTD", 762, 763, 764},
    Explication{u"_TAC", 0, 0, 772},
    Explication{u"_pCO2", 768, 0, 797},
    Explication{u"pH", 0, 0, 794},
    Explication{u"SiO2", 809, 810, 806},
    Explication{u"C13calc", 0, 0, 804},
    Explication{u"C13Ouvert", 798, 799, 800},
    Explication{u"C13Fermé", 801, 802, 803},
    Explication{u"C13gazOuvert", 820, 824, 822},
    Explication{u"C13gazFermé", 821, 824, 823},
    Explication{u"densité", 1060, 0, 0},
};

// A mineral's saturation columns: the constant's key and the text of line 1
// between message 234 and message 237, and after it.
struct Mineral {
    // Both headings of a mineral lead to the same three lines.
    const char16_t* is;
    const char16_t* phs; // nullptr: no pHs column
    const char16_t* cle;
    const char16_t* avant;
    const char16_t* apres;
};

constexpr std::array mineraux{
    Mineral{u"IsCalcite", u"pHs calcite", u"Kc", u" Kc ", u"    pHs=pH-log(ISca)  "},
    Mineral{u"IsAragonite", u"pHs aragonite", u"Kr", u"  Kr ", u"    pHs=pH-log(ISar)  "},
    Mineral{u"IsDolomite", u"pHs dolomite", u"Kd", u"  Kd ", u"   CaMg(CO3)2   pHs=pH-0.5 log(ISdo) "},
    Mineral{u"IsGypse", nullptr, u"Kg", u"  Kg ", nullptr},
    Mineral{u"IsAnhydrite", nullptr, u"Ka", u"  Ka ", nullptr},
};

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

std::optional<QStringList> explication_mineral(const QString& nom)
{
    for (const Mineral& m : mineraux) {
        // The null test comes first because a mineral without a pHs column has no second heading
        // to compare.
        if (nom != s(m.is) && (m.phs == nullptr || nom != s(m.phs))) continue;
        const QString cle = s(m.cle);
        QString l1 = ww(234) + s(m.avant) + ww(237);
        if (m.apres) l1 += s(m.apres) + ww(851);
        // Calcite says its constant in message 235; the others in 238.
        const QString l2 = cle == u"Kc" ? ww(235) + cherche_logk(cle)
                                        : ww(238) + QStringLiteral(" log ") + cle + QStringLiteral("(25)=") +
                                              cherche_logk(cle);
        return QStringList{l1, l2, ww(236)};
    }
    return std::nullopt;
}

// Handles the columns whose lines mix messages with values known only at run time: the legend's
// current row, the reference temperature, equilibrium constants or an option. Returns nullopt when
// neither these names nor a mineral match.
std::optional<QStringList> explication_composee(const QString& nom, const Grille& legende,
                                                const ContexteExplication& ctx)
{
    const QString tc = ctx.temperature_reference;
    if (nom == u"Groupe") {
        // The group shown is the legend's current row, not the group of the data cell. On the
        // heading row or out of range, the number and name stay empty but the punctuation around
        // them remains.
        const int r = legende.Row;
        const bool ok = r >= 1 && r < legende.RowCount();
        return QStringList{ww(189) + QStringLiteral(" = ") + (ok ? legende.Cells(0, r) : QString()) +
                               QStringLiteral(" (") + (ok ? legende.Cells(1, r) : QString()) +
                               QLatin1Char(')'),
                           ww(190), ww(184)};
    }
    if (nom == u"Libellé") return QStringList{ww(202), QString(14, QLatin1Char(' ')), ww(184)};
    if (nom == u"Schoeller") return QStringList{ww(203) + QStringLiteral(" 25 ") + ww(204), ww(192), ww(184)};
    if (nom == u"TDS") {
        const QString l3 = ctx.tds_sans_sio2
                               ? QStringLiteral("     Menu/Options =>     ") + ww(1034)
                               : QString(9, QLatin1Char(' ')) + extrait(ww(209), 1, QLatin1Char(':'));
        return QStringList{ww(209), ww(210), l3};
    }
    // This heading is computed by a function, so it cannot be an entry of the constant table.
    if (nom == entete_ryznar_langelier()) return QStringList{ww(874), ww(875), ww(876)};
    if (nom == u"cCALC") return QStringList{ww(214), ww(215) + tc + QStringLiteral(") "), QString()};
    if (nom == u"T°C") return QStringList{ww(218) + tc + QLatin1Char(')'), ww(219) + tc + ww(220), QString()};
    if (nom == u"H2CO3 éq.[mmol/L]")
        return QStringList{ww(227) + QStringLiteral("  logK0(25)=") + cherche_logk(QStringLiteral("K0")) +
                               QStringLiteral("  logK1(25)=") + cherche_logk(QStringLiteral("K1")),
                           QStringLiteral("  logK2(25)=") + cherche_logk(QStringLiteral("K2")) +
                               QLatin1Char(' ') + ww(228),
                           ww(761)};
    if (nom == u"pCO2 éq.[atm]")
        return QStringList{ww(229) + QStringLiteral(" logK0(25)=") + cherche_logk(QStringLiteral("K0")) +
                               QStringLiteral("  logK1(25)=") + cherche_logk(QStringLiteral("K1")) +
                               QStringLiteral("  logK2(25)=") + cherche_logk(QStringLiteral("K2")),
                           ww(228), ww(795)};
    if (nom == u"_H2CO3" || nom == u"_HCO3" || nom == u"_CO3") {
        // The index selects both the message and the digit at the end: `_HCO3` gives i = 1, so
        // message 766, then message 770 followed by "1".
        const int i = nom == u"_H2CO3" ? 0 : nom == u"_HCO3" ? 1 : 2;
        return QStringList{ww(765 + i), QString(), ww(770) + QString::number(i)};
    }
    if (nom == u"eH")
        return QStringList{
            ww(1494), QStringLiteral("R=8.3145107 J/K/mol   F=96485.30929 C/mol  T°=-273.15 °C"), ww(1495)};
    if (nom == u"age3H")
        return QStringList{QStringLiteral("  ") + ww(1496) + QLatin1Char(' '),
                           QStringLiteral("                 PISTON : T=T1/2/ln(2)xln(C0/Ct)  |  EXP : "
                                          "T=T1/2/ln(2)*(Co-Ct)/Ct"),
                           QStringLiteral(" C0 = ") + FloatToStr(ctx.CO) + QLatin1Char(' ') + ww(1497)};
    return explication_mineral(nom);
}

} // namespace

Couleur texte_lisible(Couleur fond)
{
    // The threshold itself counts as light: a luminosity of 129 gets white text, 130 gets black.
    return luminosite(fond) < seuil_luminosite ? clWhite : clBlack;
}

int groupe_de(QStringView cellule)
{
    const long long g = str_en_entier(cellule);
    // The range is tested on the wide integer before narrowing, so a huge number cannot wrap round
    // to a valid group. 30 is kept; 31 and -1 both become 0.
    return g > nb_groupes || g < 0 ? 0 : static_cast<int>(g);
}

// The order of the tests sets the priority: heading row, group column, first column, then the
// current row. Moving a test changes which colour wins where a row and a column cross.
std::optional<DessinCellule> dessin_cellule_tableau(const Grille& g, const ReglagesFenetres& reglages,
                                                    int col, int row, Couleur couleur_boutons)
{
    if (col < 0 || col >= g.ColCount() || row < 0 || row >= g.RowCount()) return std::nullopt;
    if (row == 0) return entete_tableau(g, col, couleur_boutons);
    const int groupe = g.colonneEntete(u"Groupe");
    // Tested before the current row, so a numeric group cell keeps its group colour even when its
    // row is selected.
    if (col == groupe) {
        if (!est_nombre(g.cellule(col, row))) return std::nullopt;
        return fond_groupe(reglages, groupe_de(g.cellule(col, row)));
    }
    // On the current row this test is skipped, so the first cell takes the selection colours with
    // the rest of the row. Without a Groupe column, group 0 supplies the colour.
    if (col == 0 && row != g.Row) {
        if (!est_nombre(g.cellule(0, row))) return std::nullopt;
        return fond_groupe(reglages, groupe >= 0 ? groupe_de(g.cellule(groupe, row)) : 0);
    }
    if (row == g.Row) {
        if (col == g.Col) return DessinCellule{clYellow, clNavy, false, std::nullopt};
        return DessinCellule{clLime, clMaroon, false, std::nullopt};
    }
    return std::nullopt;
}

// Legend row r stands for group r, with no offset: column 2 shows its background colour and column
// 3 its border colour. Rows beyond 30 get no swatch, and columns past 3 get no drawing.
std::optional<DessinCellule> dessin_cellule_legende(const Grille& legende, const ReglagesFenetres& reglages,
                                                    int col, int row, Couleur couleur_boutons)
{
    if (col < 0 || row < 0 || row >= legende.RowCount()) return std::nullopt;
    const bool groupe = row >= 1 && row <= nb_groupes;
    if (col == 2 && groupe)
        return DessinCellule{reglages.couleurs_groupes[static_cast<size_t>(row)].fond, clBlack, false,
                             std::nullopt};
    if (col == 3 && groupe)
        return DessinCellule{reglages.couleurs_groupes[static_cast<size_t>(row)].bord, clBlack, false,
                             std::nullopt};
    // Comes before the heading-row test, so the top left cell is settled here and the heading
    // branch only sees columns 1 to 3.
    if (col == 0) return DessinCellule{couleur_boutons, clBlack, false, std::nullopt};
    if (col == 1 && row >= 1) {
        if (legende.Col == 1 && legende.Row == row)
            return DessinCellule{bleu_clair_legende, clBlack, false, std::nullopt};
        return std::nullopt;
    }
    if (row == 0 && col <= 3) {
        DessinCellule d{couleur_boutons, clBlack, false, std::nullopt};
        if (col == 1) d.texte_affiche = QString(14, QLatin1Char(' ')) + entete_affichee(legende.Cells(1, 0));
        return d;
    }
    return std::nullopt;
}

// Finds the row whose trimmed key matches, ignoring case, and returns its log K cell as text; the
// first match wins. A missing column or key gives the "non trouvée" text, which callers insert
// into their line as it is.
QString cherche_logk(const QString& cste)
{
    const Grille& g = constantes().equilibres;
    const int c = g.colonneEntete(u"cste");
    const int k = g.colonneEntete(u"Log(K(25))");
    const QString cle = trim_gauche_droite(cste);
    if (c >= 0 && k >= 0) {
        for (int r = 0; r < g.RowCount(); ++r) {
            if (trim_gauche_droite(g.cellule(c, r)).compare(cle, Qt::CaseInsensitive) == 0) {
                // Row 0 holds the headings, so asking for "cste" would match its own heading; that
                // counts as not found.
                if (r == 0) break;
                return g.Cells(k, r);
            }
        }
    }
    return QStringLiteral("non trouvée ");
}

std::optional<QStringList> explication_cellule(const Grille& g, const Grille& legende, int col, int row,
                                               const ContexteExplication& ctx)
{
    // Column 1 is answered by position, whatever its heading or the row.
    if (col == 1) return QStringList{ww(185), QString(), ww(186)};
    const int ca = g.colonneEntete(u"Ca");
    const int h4 = g.colonneEntete(u"H4SiO4");
    // A column outside the grid gives an empty name here, which avoids reading a heading that does
    // not exist.
    const QString nom = col >= 0 && col < g.ColCount() ? trim_gauche_droite(g.cellule(col, 0)) : QString();
    // SiO2 and Fer are let through although they may lie in this range, because they have their
    // own entries in the table below.
    if (ca >= 0 && h4 >= 0 && col >= ca && col <= h4 && nom != u"SiO2" && nom != u"Fer") {
        // The three silica species change only the first line; the other columns of the range use
        // message 187.
        const int l1 = nom == u"H3SiO4" ? 807 : nom == u"H2SiO4" ? 805 : nom == u"H4SiO4" ? 808 : 187;
        return QStringList{ww(l1), ww(188), ww(740)};
    }
    if (col < 0 || row < 0) return std::nullopt;
    for (const Explication& e : explications)
        if (nom == e.entete)
            return QStringList{ligne_message(e.l1), ligne_message(e.l2), ligne_message(e.l3)};
    if (auto composee = explication_composee(nom, legende, ctx)) return composee;
    // A column with no explanation gives three empty lines, not nullopt; nullopt is kept for a
    // negative column or row.
    return QStringList{QString(), QString(), QString()};
}
