#include "core/constantes.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/texte_virgules.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

Constantes& constantes()
{
    static Constantes c;
    return c;
}

namespace {

constexpr int nb_especes = 31;
constexpr double limite_log_K = 4000;
// A kJ of reaction enthalpy in kcal (thermochemical calorie).
constexpr double kcal_par_kJ = 1 / 4.184;

struct LigneIon {
    const char16_t* espece;
    const char* masse;
    const char* charge;
    const char* conductance;
    const char* rayon;
    const char* coef_b;
};

// A blank cell is " ", as the grid has always shown it.
constexpr LigneIon ions_livres[] = {
    {u"Cl", "35.453", "-1", "68", "5", "0.05"},
    {u"F", "18.998403", "-1", "55.4", "3.5", "0.0"},
    {u"Br", "79.904", "-1", "78.1", "4", "0.0"},
    {u"SO4", "96.0576", "-2", "76", "5.0", "-0.04"},
    {u"PO4", "94.97136", "-3", "57", "5", "0.0"},
    {u"NO3", "62.0049", "-1", "71.44", "2.5", "0.0"},
    {u"NO2", "46.0055", "-1", "72", "2.5", "0.0"},
    {u"NH4", "18.0383", "+1", "73.4", "2.5", "0"},
    {u"Ca", "40.08", "+2", "56", "5", "0.165"},
    {u"Mg", "24.305", "+2", "53.1", "5.5", "0.20"},
    {u"Na", "22.98977", "+1", "50.11", "4", "0.075"},
    {u"K", "39.0983", "+1", "73.5", "3.5", "0.015"},
    {u"Fer", "55.847", "+3", "70", "9", "0"},
    {u"Fe(II)", "55.847", "+2", "70", "9", "0"},
    {u"Fe(III)", "55.847", "+3", "70", "9", "0"},
    {u"Mn", "54.9", "+2", " ", "9", "0.0"},
    {u"Sr", "87.62", "+2", "59.45", " ", "0.0"},
    {u"Li+", "6.941", "+1", "38.7", " ", "0.0"},
    {u"SiO2", "60.0843", "0", " ", " ", "0"},
    {u"HCO3", "61.0171", "-1", "44.5", "5.4", "0.0"},
    {u"CO3", "60.0092", "-2", "72", "5.4", "0.0"},
    {u"H2CO3", "62.025", "0", " ", " ", "0"},
    {u"H3O+", "19.02322", "+1", "349.85", " ", "0"},
    {u"OH-", "17.00734", "-1", "199.18", " ", "0"},
    {u"CO2", "44.00", "0", " ", " ", "0"},
    {u"Al", "26.9815", "+3", "70", " ", "0"},
    {u"H2SiO4", "94.0843", "-2", "70", " ", "0"},
    {u"H3SiO4", "95.0843", "-1", "45", " ", "0"},
    {u"H4SiO4", "96.0843", "0", " ", " ", "0"},
    {u"HS-", "33.073", "-1", "70", " ", "0"},
    {u"S2-", "32.065", "-2", "70", " ", "0"},
};
static_assert(std::size(ions_livres) == nb_especes, "the ion table holds 31 species");

constexpr const char16_t* entetes_constantes[] = {
    u"n°",   u"minéral_ions", u"équilibre", u"cste", u"Log(K(T))", u"Log(K(25))",
    u"K(T)", u"dH[kcal/Mol]", u"A",         u"B",    u"C",         u"D",
    u"E"};
constexpr int nb_colonnes_constantes = static_cast<int>(std::size(entetes_constantes));

// Rows of the constants grid, cell by cell in the order of the headers.
using LigneConstante = std::array<const char16_t*, nb_colonnes_constantes>;

// The carbonate system: always the first three rows.
constexpr LigneConstante constantes_carbonates[] = {
    {u"1", u"Carbone", u"H2O + CO2  <=> H2CO3", u"K0", u"x", u"x", u"x", u"-4.776", u"108.3865",
     u"0.01985076", u"-6919.53", u"-40.45154", u"669365.0"},
    {u"2", u"Carbone", u"H2CO3 + H2O <=> H3O+  +  HCO3-", u"K1", u"x", u"x", u"x", u"2.247", u"-356.3094",
     u"-0.06091960", u"21834.37", u"126.8339", u"-1684915.0"},
    {u"3", u"Carbone", u"HCO3- + H2O <=> H3O+  +  CO3--", u"K2", u"x", u"x", u"x", u"3.561", u"-107.8871",
     u"-0.03252849", u"5151.79", u"38.92561", u"-563713.9"},
};

// The minerals the chemistry needs when no constants file is at hand. The two
// silica rows are the WATEQ4F expressions of the SOLUTION_SPECIES entries 13
// and 14, without which the silica species would be computed with K = 1.
constexpr LigneConstante constantes_livrees[] = {
    {u"4", u"calcite", u"CaCO3(c) <=> Ca++   +   CO3--", u"Kc", u"x", u"-8.48", u"x", u"-2.297", u"-171.9065",
     u"-0.077993", u"2839.319", u"71.595", u"0.0"},
    {u"5", u"aragonite", u"CaCO3(c) <=> Ca++   +   CO3--", u"Kr", u"x", u"-8.336", u"x", u"-2.589",
     u"-171.9773", u"-0.077993", u"2903.293", u"71.595", u"0.0"},
    {u"6", u"dolomite", u"CaMg(CO3)2 <=> Ca++ + Mg++  + 2 CO3--", u"Kd", u"x", u"-16.54", u"x", u"-11.09",
     u"", u"", u"", u"", u""},
    {u"7", u"gypse", u"CaSO4.H2O(g) <=> Ca++  +  SO4--", u"Kg", u"x", u"-4.58", u"x", u"-0.109", u"68.2401",
     u"0.0", u"-3221.51", u"-25.0627", u"0.0"},
    {u"8", u"anhydrite", u"CaSO4(an) <=> Ca++  +  SO4--", u"Ka", u"x", u"-4.36", u"x", u"-1.71", u"197.52",
     u"0.0", u"-8669.8", u"-69.835", u"0.0"},
    {u"9", u"H3SiO4-", u"H4SiO4 = H3SiO4- + H+", u"Ki13", u"x", u"-9.83", u"x", u"6.12", u"-302.3724",
     u"-0.050698", u"15669.69", u"108.18466", u"-1119669"},
    {u"10", u"H2SiO4-2", u"H4SiO4 = H2SiO4-2 + 2 H+", u"Ki14", u"x", u"-23", u"x", u"17.6", u"-294.0184",
     u"-0.07265", u"11204.49", u"108.18466", u"-1119669"},
};

// Columns of the constants grid and the first row of each key, rebuilt after
// any change of the grid: the chemistry asks for keys thousands of times a run.
struct IndexConstantes {
    bool valide = false;
    int log_KT = -1, log_K25 = -1, KT = -1, dH = -1, cste = -1, num = -1, mineral = -1, equilibre = -1;
    std::array<int, 5> coef{-1, -1, -1, -1, -1}; // A..E
    int eau = -1; // the row of the water's ionic product, when the source has one
    QHash<QString, int> lignes;
};

IndexConstantes& index_brut()
{
    static IndexConstantes i;
    return i;
}

void invalider_index()
{
    index_brut().valide = false;
}

// A key as the index holds it: trimmed and upper-cased. The keys are short
// ASCII names ("Kc", "Ki13"); others go through the full case mapping.
QString cle_majuscules(QStringView cle)
{
    cle = vue_trim(cle);
    for (QChar c : cle)
        if (c.unicode() >= 0x80) return cle.toString().toUpper();
    return majuscules(cle);
}

// Whether the text equals the reference once its runs of white space are one
// blank and its ends trimmed (as simplified() would make it), without a copy.
bool egal_sans_blancs_multiples(QStringView texte, std::u16string_view reference)
{
    size_t k = 0;
    bool blanc_en_attente = false;
    for (QChar c : texte) {
        if (c.isSpace()) {
            blanc_en_attente = k > 0;
            continue;
        }
        if (blanc_en_attente) {
            if (k >= reference.size() || reference[k] != u' ') return false;
            ++k;
            blanc_en_attente = false;
        }
        if (k >= reference.size() || reference[k] != c.unicode()) return false;
        ++k;
    }
    return k == reference.size();
}

const IndexConstantes& index_constantes()
{
    static bool branche = false;
    Grille& g = constantes().equilibres;
    if (!branche) {
        // Edits made through the window change the grid behind our back.
        branche = true;
        QObject::connect(&g, &QAbstractItemModel::dataChanged, invalider_index);
        QObject::connect(&g, &QAbstractItemModel::headerDataChanged, invalider_index);
        QObject::connect(&g, &QAbstractItemModel::modelReset, invalider_index);
        QObject::connect(&g, &QAbstractItemModel::rowsInserted, invalider_index);
        QObject::connect(&g, &QAbstractItemModel::rowsRemoved, invalider_index);
        QObject::connect(&g, &QAbstractItemModel::layoutChanged, invalider_index);
        QObject::connect(&g, &Grille::geometrieChangee, invalider_index);
    }
    IndexConstantes& i = index_brut();
    if (i.valide) return i;
    auto col = [&g](const char16_t* nom) { return g.colonneEntete(QString::fromUtf16(nom)); };
    i.num = col(u"n°");
    i.mineral = col(u"minéral_ions");
    i.equilibre = col(u"équilibre");
    i.cste = col(u"cste");
    i.log_KT = col(u"Log(K(T))");
    i.log_K25 = col(u"Log(K(25))");
    i.KT = col(u"K(T)");
    i.dH = col(u"dH[kcal/Mol]");
    const char16_t* lettres[] = {u"A", u"B", u"C", u"D", u"E"};
    for (size_t k = 0; k < 5; ++k)
        i.coef[k] = col(lettres[k]);
    i.lignes.clear();
    i.lignes.reserve(g.RowCount());
    if (i.cste >= 0)
        for (int r = g.RowCount() - 1; r >= 1; --r)
            i.lignes.insert(cle_majuscules(g.cellule(i.cste, r)), r);
    i.eau = -1;
    if (i.equilibre >= 0)
        for (int r = 1; r < g.RowCount() && i.eau < 0; ++r)
            if (egal_sans_blancs_multiples(g.cellule(i.equilibre, r), u"H2O = OH- + H+")) i.eau = r;
    i.valide = true;
    return i;
}

QString cellule(const Grille& g, int col, int ligne)
{
    return col < 0 ? QString() : trim_gauche_droite(g.cellule(col, ligne));
}

void ecrire(Grille& g, int col, int ligne, const QString& texte)
{
    if (col >= 0) g.setCells(col, ligne, texte);
}

// A constant's cell as a number, silently: these cells are read for every row
// of every run, and a bad one simply counts as 0.
double nombre(QStringView texte)
{
    double v = 0;
    // Most coefficient cells are empty.
    if (texte.isEmpty()) return 0;
    // Either "." or "," stands for the separator: a copy only when the text
    // holds the one that is not the system's.
    const QChar sep = separateur_decimal();
    const bool autre = std::any_of(texte.begin(), texte.end(), [sep](QChar c) {
        return (c == QLatin1Char('.') || c == QLatin1Char(',')) && c != sep;
    });
    if (autre) {
        QString t = texte.toString();
        corriger_separateur_decimal(t);
        return str_en_reel_strict(t, v) && std::isfinite(v) ? v : 0;
    }
    return str_en_reel_strict(texte, v) && std::isfinite(v) ? v : 0;
}

double log_K_sans_borne(const CoefficientsK& k, double Tk)
{
    if (!k.dans_la_grille) return 0;
    if (!(Tk > 0)) Tk = 298.15;
    // The analytic form as soon as one coefficient is set, whatever A holds.
    if (k.analytique) {
        double v = k.c[0] + k.c[1] * Tk + k.c[2] / Tk + k.c[3] * std::log10(Tk);
        if (k.c[4] != 0) v += k.c[4] / (Tk * Tk);
        return v;
    }
    if (!k.avec_dH) return k.log_K25;
    // van't Hoff: dH in kcal/mol, 4.18 J per cal, R = 8.3143 J/(mol K).
    return k.log_K25 - k.dH * 1000 * 4.18 * (1 / Tk - 1 / 298.15) / (8.3143 * std::log(10.0));
}

double log_K_sans_borne(int ligne, double Tk)
{
    return log_K_sans_borne(coefficients_K(ligne), Tk);
}

double borne(double log_K)
{
    return std::clamp(log_K, -limite_log_K, limite_log_K);
}

void poser_ligne(Grille& g, int ligne, const LigneConstante& l)
{
    for (int c = 0; c < nb_colonnes_constantes; ++c)
        g.setCells(c, ligne, QString::fromUtf16(l[static_cast<size_t>(c)]));
}

void ions_initiaux()
{
    Grille& g = constantes().ions;
    Grille::Lot lot(g);
    g.setColCount(6);
    g.setRowCount(nb_especes + 1);
    g.setFixedRows(1);
    g.vider();
    const char16_t* entetes[] = {u"espèce", u"g/Mol", u"charge", u"Cond Mol.", u"R[nm]", u"coef-b"};
    for (int c = 0; c < 6; ++c)
        g.setCells(c, 0, QString::fromUtf16(entetes[c]));
    const int largeurs[] = {60, 40, 60, 34, 35};
    for (int c = 1; c <= 5; ++c)
        g.setColWidths(c, largeurs[c - 1]);
    int r = 1;
    for (const LigneIon& l : ions_livres) {
        g.setCells(0, r, QString::fromUtf16(l.espece));
        const char* champs[] = {l.masse, l.charge, l.conductance, l.rayon, l.coef_b};
        for (int c = 1; c <= 5; ++c)
            g.setCells(c, r, QString::fromLatin1(champs[c - 1]));
        ++r;
    }
}

void constantes_initiales()
{
    Grille& g = constantes().equilibres;
    {
        Grille::Lot lot(g);
        g.setColCount(nb_colonnes_constantes);
        g.setRowCount(4);
        g.setFixedRows(1);
        g.vider();
        for (int c = 0; c < nb_colonnes_constantes; ++c)
            g.setCells(c, 0, QString::fromUtf16(entetes_constantes[c]));
        // K(T) wide enough for a scientific form whole ("1.259E-308").
        const int largeurs[] = {30, 90, 260, 60, 40, 60, 76};
        for (int c = 0; c < 7; ++c)
            g.setColWidths(c, largeurs[c]);
        for (int r = 1; r <= 3; ++r)
            poser_ligne(g, r, constantes_carbonates[r - 1]);
    }
    invalider_index();
    const int col = index_constantes().log_K25;
    for (int r = 1; r <= 3; ++r)
        ecrire(g, col, r, FormatFloat(QStringLiteral("0.##"), calcul_log_K(r, 298.15)));
}

// Every constant the chemistry needs is present, whatever the source held:
// a missing key gets its built-in row.
void completer_constantes()
{
    Grille& g = constantes().equilibres;
    for (std::span<const LigneConstante> bloc : {std::span<const LigneConstante>(constantes_carbonates),
                                                 std::span<const LigneConstante>(constantes_livrees)}) {
        for (const LigneConstante& l : bloc) {
            if (ligne_constante(QStringView(l[3])) >= 0) continue;
            const int r = g.RowCount();
            g.setRowCount(r + 1);
            for (int c = 0; c < nb_colonnes_constantes; ++c)
                ecrire(g, g.colonneEntete(QString::fromUtf16(entetes_constantes[c])), r,
                       QString::fromUtf16(l[static_cast<size_t>(c)]));
            invalider_index();
            ecrire(g, index_constantes().num, r, QString::number(r));
        }
    }
}

// Whether the text holds the piece: the database's lines are searched for
// a few short keywords each, where a plain search does best.
bool contient(QStringView texte, std::u16string_view piece)
{
    return std::u16string_view(texte.utf16(), static_cast<size_t>(texte.size())).find(piece) !=
           std::u16string_view::npos;
}

bool est_blanc(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The n-th field (from 1) of a line whose fields are separated by runs of
// blanks or TABs; empty when the line has fewer fields. Read in place: the
// database's lines are split field by field at every start.
QString champ(QStringView ligne, int n)
{
    if (n <= 0) return {};
    qsizetype i = 0;
    const qsizetype fin = ligne.size();
    for (int k = 1;; ++k) {
        while (i < fin && est_blanc(ligne[i]))
            ++i;
        if (i == fin) return {};
        const qsizetype debut = i;
        while (i < fin && !est_blanc(ligne[i]))
            ++i;
        if (k == n) {
            const QStringView r = ligne.sliced(debut, i - debut);
            // The field reader's own "no text" marker never stands for a value.
            return r == texte_extrait_vide() ? QString() : r.toString();
        }
    }
}

QString cle_entete(const QString& entete, QChar section)
{
    if (contient(entete, u"Calcite")) return QStringLiteral("Kc");
    if (contient(entete, u"Aragonite")) return QStringLiteral("Kr");
    if (contient(entete, u"Dolomite") && !contient(entete, u"(d)")) return QStringLiteral("Kd");
    if (contient(entete, u"Gypsum")) return QStringLiteral("Kg");
    if (contient(entete, u"Anhydrite")) return QStringLiteral("Ka");
    const QString second = champ(entete, 2);
    // The database numbers its entries: plain digits need no closer look.
    const bool chiffres = !second.isEmpty() && std::all_of(second.begin(), second.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (chiffres || (!second.isEmpty() && est_nombre(second))) return QStringLiteral("K") + section + second;
    return QStringLiteral("K") + champ(entete, 1).left(3);
}

// The reaction enthalpy of a "delta_h" line in kcal/mol. PHREEQC databases
// give kcal or kJ, and kJ when no unit is written.
QString delta_h_kcal(QString ligne)
{
    ligne.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const qsizetype kcal = ligne.indexOf(u"kcal", 0, Qt::CaseInsensitive);
    if (kcal >= 0) {
        ligne.remove(kcal, 4);
        corriger_separateur_decimal(ligne);
        return champ(ligne, 2);
    }
    corriger_separateur_decimal(ligne);
    QString texte = champ(ligne, 2);
    if (texte.isEmpty()) return texte;
    return format_general(nombre(texte) * kcal_par_kJ, 6);
}

// The one WATEQ4F reader. Both layouts of the database are read alike: an
// indented line (blank or TAB) continues the current entry, and "-analytic"
// and "-analytical" are the same keyword to PHREEQC.
bool traite_wateq4f(const QString& fichier)
{
    // Decoded a line at a time: the text of the whole database is never held.
    const LectureLignes lu = lire_fichier_lignes(fichier);
    if (!lu.ok) return false;
    const LignesOctets& lignes = lu.lignes;
    QString tampon;
    Constantes& cst = constantes();
    Grille& g = cst.equilibres;
    // A copy: the rows added below rebuild the shared index.
    const IndexConstantes i = index_constantes(); // NOLINT(performance-unnecessary-copy-initialization)
    const int premiere = g.RowCount();
    int entree = -1;
    QChar section = QLatin1Char('i');
    {
        Grille::Lot lot(g);
        // The cells of the entry being read go to the grid in one write.
        std::vector<QString> cellules(static_cast<size_t>(g.ColCount()));
        std::vector<char> posees(cellules.size(), 0);
        bool a_ranger = false;
        auto poser = [&](int col, QString texte) {
            if (col < 0) return;
            const auto c = static_cast<size_t>(col);
            if (c >= cellules.size()) {
                cellules.resize(c + 1);
                posees.resize(c + 1, 0);
            }
            cellules[c] = std::move(texte);
            posees[c] = 1;
            a_ranger = true;
        };
        auto ranger = [&] {
            if (!a_ranger) return;
            g.setCellsLigne(entree, cellules, posees);
            std::fill(posees.begin(), posees.end(), 0);
            a_ranger = false;
        };
        qsizetype n = 0;
        for (; n < lignes.size(); ++n) {
            lignes.decoder(n, tampon);
            if (vue_trim(tampon) == QLatin1String("SOLUTION_SPECIES")) break;
        }
        for (++n; n < lignes.size(); ++n) {
            // Lines are looked at in place; only those that hold data are copied.
            lignes.decoder(n, tampon);
            QStringView ligne = tampon;
            while (!ligne.isEmpty() && ligne.back() == QLatin1Char(' '))
                ligne.chop(1);
            const QStringView t = vue_trim(ligne);
            if (t == QLatin1String("EXCHANGE_MASTER_SPECIES")) break;
            if (t == QLatin1String("PHASES")) {
                section = QLatin1Char('p');
                cst.derniere_ligne_especes = g.RowCount() - 1;
                continue;
            }
            // Data kept in the database as comments ("#  log_k ...") are read too.
            if (ligne.size() >= 2 && ligne[0] == QLatin1Char('#') && est_blanc(ligne[1]))
                ligne = ligne.sliced(1);
            if (!ligne.isEmpty() && !est_blanc(ligne[0]) && !t.isEmpty() && t != QLatin1String("#") &&
                !contient(ligne, u"#  ")) {
                QString entete = ligne.toString();
                if (entete.startsWith(QLatin1Char('#'))) entete.remove(0, 1);
                entete.replace(QLatin1Char('\t'), QLatin1Char(' '));
                ranger();
                entree = g.RowCount();
                g.setRowCount(entree + 1);
                poser(i.num, QString::number(entree + 1));
                poser(i.mineral, champ(entete, 1));
                poser(i.cste, cle_entete(entete, section));
                continue;
            }
            if (entree < 0) continue; // nothing before the first entry belongs to the constants already there
            if (ligne.contains(QLatin1Char('='))) {
                QString e = ligne.sliced(1).toString();
                e.replace(QLatin1Char('\t'), QLatin1Char(' '));
                poser(i.equilibre, trim_gauche_droite(e));
            } else if (contient(ligne, u"log_k")) {
                QString valeur = ligne.toString();
                corriger_separateur_decimal(valeur);
                poser(i.log_K25, champ(valeur, 2));
            } else if (contient(ligne, u"delta_h")) {
                poser(i.dH, delta_h_kcal(ligne.toString()));
            } else if (contient(ligne, u"analytic")) {
                QString coefficients = ligne.toString();
                corriger_separateur_decimal(coefficients);
                for (size_t k = 0; k < 5; ++k)
                    poser(i.coef[k], champ(coefficients, static_cast<int>(k) + 2));
                // log K at 25 °C from the coefficients just read.
                ranger();
                ecrire(g, i.log_K25, entree,
                       FormatFloat(QStringLiteral("0.##"), log_K_sans_borne(entree, 298.15)));
            }
        }
        ranger();
        // An entry cut short (no log_k, delta_h nor coefficients) is no constant:
        // left in, it would read as log K 0.
        int premiere_otee = g.RowCount();
        for (int r = g.RowCount() - 1; r >= premiere; --r) {
            bool donnee = !cellule(g, i.log_K25, r).isEmpty() || !cellule(g, i.dH, r).isEmpty();
            for (int c : i.coef)
                donnee = donnee || !cellule(g, c, r).isEmpty();
            if (donnee) continue;
            g.supprimerLigne(r);
            premiere_otee = r;
            if (r <= cst.derniere_ligne_especes) --cst.derniere_ligne_especes;
        }
        // Each entry was numbered as it came: the rows after the first one
        // taken out have moved up.
        for (int r = premiere_otee; r < g.RowCount(); ++r)
            ecrire(g, i.num, r, QString::number(r + 1));
        if (g.RowCount() > 2) g.setFixedRows(1);
    }
    invalider_index();
    cst.rapport = QString::number(g.RowCount() - 1);
    return true;
}

} // namespace

double calcul_log_K(int ligne, double Tk)
{
    return borne(log_K_sans_borne(ligne, Tk));
}

CoefficientsK coefficients_K(int ligne)
{
    CoefficientsK k;
    const Grille& g = constantes().equilibres;
    if (ligne < 1 || ligne >= g.RowCount()) return k;
    k.dans_la_grille = true;
    const IndexConstantes& i = index_constantes();
    auto vue = [&g, ligne](int col) { return col < 0 ? QStringView() : g.cellule(col, ligne); };
    for (size_t n = 0; n < 5; ++n) {
        k.c[n] = nombre(vue(i.coef[n]));
        k.analytique = k.analytique || k.c[n] != 0;
    }
    k.log_K25 = nombre(vue(i.log_K25));
    const QStringView dH = vue_trim(vue(i.dH));
    k.avec_dH = !dH.isEmpty();
    if (k.avec_dH) k.dH = nombre(dH);
    return k;
}

double calcul_log_K(const CoefficientsK& k, double Tk)
{
    return borne(log_K_sans_borne(k, Tk));
}

int ligne_eau()
{
    return index_constantes().eau;
}

int ligne_constante(QStringView cle)
{
    return index_constantes().lignes.value(cle_majuscules(cle), -1);
}

double log_K_cle(QStringView cle, double Tk)
{
    const int r = ligne_constante(cle);
    return r < 0 ? 0 : calcul_log_K(r, Tk);
}

double log_Kw(double Tk)
{
    const int r = ligne_eau();
    return log_Kw(r, r > 0 ? coefficients_K(r) : CoefficientsK{}, Tk);
}

double log_Kw(int ligne, const CoefficientsK& eau, double Tk)
{
    if (!(Tk > 0)) Tk = 298.15;
    if (ligne > 0) return calcul_log_K(eau, Tk);
    // The WATEQ4F expression of "H2O = OH- + H+".
    return -283.971 - 0.05069842 * Tk + 13323.0 / Tk + 102.24447 * std::log10(Tk) - 1119669.0 / (Tk * Tk);
}

void calcul_tous_les_KT(double T)
{
    double Tk = T + 273.15;
    if (Tk <= 0) Tk = 298.15;
    Constantes& cst = constantes();
    Grille& g = cst.equilibres;
    // A copy: the rows added below rebuild the shared index.
    const IndexConstantes i = index_constantes(); // NOLINT(performance-unnecessary-copy-initialization)
    {
        Grille::Lot lot(g);
        for (int r = 1; r < g.RowCount(); ++r) {
            const double brut = log_K_sans_borne(r, Tk);
            if (std::abs(brut) > limite_log_K) cst.rapport = ww(514) + QString::number(r) + ww(515);
            const double log_K = borne(brut);
            const double K = std::pow(10.0, log_K);
            // Below 1e-4 (K1, K2, most minerals) ten decimals would show 0.0000004467
            // cut to "0.000000" by the column, or "0": a short scientific form keeps
            // the digits and its exponent in view, as it does for the largest.
            const QString texte = K != 0 && (std::abs(K) < 1e-4 || std::abs(K) >= 1e18)
                                      ? format_general(K, 4)
                                      : FormatFloat(QStringLiteral("0.##########"), K);
            ecrire(g, i.KT, r, texte);
            ecrire(g, i.log_KT, r, FormatFloat(QStringLiteral("0.####"), log_K));
        }
    }
    // Only the two columns at temperature were written: the keys, the water's
    // row and the columns are as indexed, and the run that follows needs not
    // index them again.
    index_brut().valide = i.valide;
}

void lire_cond_specifique()
{
    const Grille& g = constantes().ions;
    const int n = std::min(g.RowCount() - 1, nb_especes);
    for (int k = 1; k <= n; ++k) {
        fiche_ion& f = constantes().table_ions[static_cast<size_t>(k)];
        f.numero = k;
        f.nom = trim_gauche_droite(g.cellule(0, k)).left(80);
        f.masse_molaire_texte = g.Cells(1, k);
        f.masse_molaire = str_en_reel(f.masse_molaire_texte);
        f.charge = static_cast<int>(std::lround(str_en_reel(g.cellule(2, k))));
        f.conductance_texte = g.Cells(3, k);
        f.conductance = str_en_reel(f.conductance_texte);
        f.rayon = str_en_reel(g.cellule(4, k));
        f.coef_b = str_en_reel(g.cellule(5, k));
    }
}

bool contient_tabulation(const QString& fichier)
{
    const LectureTexte lu = lire_fichier_texte(fichier);
    return lu.ok && lu.texte.contains(QLatin1Char('\t'));
}

bool traite_wateq4f_tab(const QString& fichier)
{
    return traite_wateq4f(fichier);
}

bool traite_wateq4f_espace(const QString& fichier)
{
    return traite_wateq4f(fichier);
}

bool lire_wateq4f_comma(const QString& fichier)
{
    const LectureTexte lu = lire_fichier_texte(fichier);
    if (!lu.ok) return false;
    QList<QStringList> lignes;
    for (const QString& l : decouper_lignes(lu.texte))
        if (!trim_gauche_droite(l).isEmpty()) lignes.append(lire_texte_virgules(l));
    if (lignes.size() < 2) return false;
    // A file that is not a constants table would leave the chemistry without keys.
    for (const char16_t* nom : {u"cste", u"Log(K(25))", u"dH[kcal/Mol]", u"A", u"B", u"C", u"D", u"E"})
        if (!lignes[0].contains(QString::fromUtf16(nom))) return false;
    Grille& g = constantes().equilibres;
    {
        Grille::Lot lot(g);
        g.vider();
        g.setColCount(std::max(nb_colonnes_constantes, static_cast<int>(lignes[0].size())));
        g.setRowCount(static_cast<int>(lignes.size()));
        for (int r = 0; r < g.RowCount(); ++r) {
            const QStringList& l = lignes[r];
            for (int c = 0; c < g.ColCount() && c < l.size(); ++c)
                g.setCells(c, r, l[c]);
        }
        g.setFixedRows(1);
    }
    invalider_index();
    return true;
}

namespace {
// A grid written as comma lines, one row a line, header included.
QString ecrire_grille_comma(const Grille& g, const QString& fichier)
{
    QStringList lignes;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList champs;
        for (int c = 0; c < g.ColCount(); ++c)
            champs.append(g.Cells(c, r));
        lignes.append(en_texte_virgules(champs));
    }
    return ecrire_fichier_lignes(fichier, lignes);
}
} // namespace

QString ecrire_wateq4f_comma(const QString& fichier)
{
    return ecrire_grille_comma(constantes().equilibres, fichier);
}

bool lire_ions_comma(const QString& fichier)
{
    const LectureTexte lu = lire_fichier_texte(fichier);
    if (!lu.ok) return false;
    QList<QStringList> lignes;
    for (const QString& l : decouper_lignes(lu.texte))
        if (!trim_gauche_droite(l).isEmpty()) lignes.append(lire_texte_virgules(l));
    Grille& g = constantes().ions;
    if (lignes.size() < 2 || lignes[0].size() < g.ColCount()) return false;
    for (int c = 0; c < g.ColCount(); ++c)
        if (trim_gauche_droite(lignes[0][c]) != trim_gauche_droite(g.cellule(c, 0))) return false;
    Grille::Lot lot(g);
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QStringList& l = lignes[i];
        if (l.size() < g.ColCount()) continue;
        for (int r = 1; r < g.RowCount(); ++r) {
            if (trim_gauche_droite(g.cellule(0, r)) != trim_gauche_droite(l[0])) continue;
            for (int c = 1; c < g.ColCount(); ++c)
                g.setCells(c, r, l[c]);
            break;
        }
    }
    return true;
}

QString ecrire_ions_comma(const QString& fichier)
{
    return ecrire_grille_comma(constantes().ions, fichier);
}

void initialiser_constantes(const QStringList& dossiers, double T)
{
    Constantes& cst = constantes();
    cst.rapport.clear();
    cst.derniere_ligne_especes = 0;

    // The first folder that holds a file wins: saved constants before the database.
    auto premier = [&dossiers](const QString& nom) {
        for (const QString& d : dossiers)
            if (QString f = QDir(d).filePath(nom); QFileInfo::exists(f)) return f;
        return QString();
    };
    ions_initiaux();
    if (const QString ions = premier(QStringLiteral("ions_comma.dat")); !ions.isEmpty())
        lire_ions_comma(ions);
    lire_cond_specifique();
    constantes_initiales();
    const QString comma = premier(QStringLiteral("wateq4f_comma.dat"));
    const QString base = premier(QStringLiteral("wateq4f.dat"));
    // The label names the file used, so that a copy left in the user's folder shows.
    if (!comma.isEmpty() && lire_wateq4f_comma(comma)) {
        cst.origine = QStringLiteral("de ") + QDir::toNativeSeparators(comma);
    } else if (!base.isEmpty() && traite_wateq4f(base)) {
        // Both layouts (TAB or blank indented) go through the one reader: the
        // file is read once.
        cst.origine = QStringLiteral("de ") + QDir::toNativeSeparators(base);
    } else {
        cst.origine.clear();
        Grille& g = cst.equilibres;
        Grille::Lot lot(g);
        g.setRowCount(static_cast<int>(std::size(constantes_livrees)) + 4);
        for (size_t k = 0; k < std::size(constantes_livrees); ++k)
            poser_ligne(g, static_cast<int>(k) + 4, constantes_livrees[k]);
    }
    invalider_index();
    completer_constantes();
    cst.texte_nb_constantes = QString::number(cst.equilibres.RowCount() - 1);
    calcul_tous_les_KT(T);
}

void initialiser_constantes(const QString& dossier, double T)
{
    initialiser_constantes(QStringList{dossier}, T);
}

void initialiser_constantes_programme(double T)
{
    initialiser_constantes(QStringList{rep_programme(), rep_donnees_livrees()}, T);
}

QString fichier_constantes_enregistrees()
{
    return rep_programme() + QStringLiteral("wateq4f_comma.dat");
}

QString fichier_ions_enregistres()
{
    return rep_programme() + QStringLiteral("ions_comma.dat");
}

int chercher_constante(const Grille& g, const QString& texte, int depuis, bool en_avant)
{
    const QString cherche = majuscules(texte).trimmed();
    auto trouve = [&](int r) {
        return majuscules(g.Cells(1, r)).contains(cherche) || majuscules(g.Cells(2, r)).contains(cherche);
    };
    if (en_avant) {
        for (int r = std::max(1, depuis + 1); r < g.RowCount(); ++r)
            if (trouve(r)) return r;
    } else {
        for (int r = std::min(depuis - 1, g.RowCount() - 1); r >= 1; --r)
            if (trouve(r)) return r;
    }
    return -1;
}

TeinteConstante teinte_constante(const Grille& g, int col, int row, int derniere_ligne_especes)
{
    if (row < 1) return TeinteConstante::aucune;
    const auto vide = [&](int c) { return g.Cells(c, row).trimmed().isEmpty(); };
    constexpr int c_log_KT = 4, c_log_K25 = 5, c_dH = 7, c_A = 8;
    if ((col == c_log_KT || col == c_dH) && vide(c_A) && !vide(c_dH)) return TeinteConstante::van_t_hoff;
    if (col == c_log_KT && vide(c_dH) && !vide(c_log_K25)) return TeinteConstante::constante;
    if (col <= 2 && row <= derniere_ligne_especes + 1) return TeinteConstante::espece;
    return TeinteConstante::aucune;
}

QString texte_selection_grille(const Grille& g, int gauche, int haut, int droite, int bas)
{
    QString t;
    auto ligne = [&](int r) {
        for (int c = gauche; c <= droite; ++c)
            t += g.Cells(c, r) + QLatin1Char('\t');
        t += QStringLiteral("\r\n");
    };
    ligne(0);
    for (int r = std::max(1, haut); r <= bas; ++r)
        ligne(r);
    return t;
}

bool lire_atomes(const QString& fichier, Grille& g)
{
    const LectureTexte lu = lire_fichier_texte(fichier);
    if (!lu.ok) return false;
    QStringList lignes = decouper_lignes(lu.texte);
    while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    if (lignes.isEmpty()) return false;
    int colonnes = 1;
    for (const QString& l : lignes)
        colonnes = std::max(colonnes, static_cast<int>(l.count(QLatin1Char('\t'))) + 1);
    Grille::Lot lot(g);
    g.setColCount(colonnes);
    g.setRowCount(static_cast<int>(lignes.size()));
    g.setFixedRows(1);
    for (int r = 0; r < lignes.size(); ++r) {
        const QStringList champs = lignes.at(r).split(QLatin1Char('\t'));
        for (int c = 0; c < colonnes; ++c)
            g.setCells(c, r, champs.value(c));
    }
    return true;
}
