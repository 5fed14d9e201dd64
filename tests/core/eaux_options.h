/*
 * Builds the input of a calculation run and flattens its results into lines that can be compared
 * one by one. remplir writes the waters of eaux into the shared project and its analysis table;
 * the caller then runs the calculation with a set from jeux and passes the summary to textes,
 * which reads the same table back. The "facteurs" set also needs poser_facteurs, as the factors
 * live in a table and not in the options. The table must be filled before the run and read before
 * anything else changes it.
 */
#pragma once

// Waters of every kind and the run's option sets, to compare the texts the
// run writes (against a reference file, and between thread counts).

#include "core/calcul.h"
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/tableau.h"

#include <QString>
#include <QStringList>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace eaux_options {

// Both pointers are to string literals, which last as long as the program. The column name is
// UTF-16 and the text UTF-8, and remplir converts each accordingly.
struct Cellule {
    const char16_t* colonne;
    const char* texte;
};

// Karst, sea, thermal, acid mine, isotopes and redox, no bicarbonate, a pH out
// of range, a word in a cell, detection limits, a decimal comma, nothing
// measured, a hot brine.
inline const std::vector<std::vector<Cellule>>& eaux()
{
    // Built once, at the first call. The order matters: the first water becomes row 1, so one
    // inserted in the middle renumbers the rows after it in the lines of textes.
    static const std::vector<std::vector<Cellule>> e = {
        {{u"T°C", "12.5"},
         {u"pH", "7.25"},
         {u"c25°C", "510"},
         {u"Ca", "98"},
         {u"Mg", "4.5"},
         {u"Na", "5.2"},
         {u"K", "1.1"},
         {u"HCO3", "305"},
         {u"Cl", "9.5"},
         {u"SO4", "12"},
         {u"NO3", "8.5"},
         {u"SiO2", "7.5"}},
        {{u"T°C", "20"},
         {u"pH", "8.1"},
         {u"c25°C", "52000"},
         {u"Ca", "412"},
         {u"Mg", "1290"},
         {u"Na", "10770"},
         {u"K", "399"},
         {u"HCO3", "142"},
         {u"Cl", "19350"},
         {u"SO4", "2710"},
         {u"Br", "67"},
         {u"Sr", "8"},
         {u"F", "1.3"}},
        {{u"T°C", "61"},
         {u"pH", "6.9"},
         {u"c25°C", "2900"},
         {u"Na", "800"},
         {u"K", "45"},
         {u"HCO3", "1800"},
         {u"Cl", "100"},
         {u"SiO2", "80"},
         {u"Li+", "2"},
         {u"CO2", "300"},
         {u"Ca", "20"}},
        {{u"T°C", "15"},
         {u"pH", "3.5"},
         {u"c25°C", "2500"},
         {u"Ca", "200"},
         {u"Mg", "80"},
         {u"SO4", "1500"},
         {u"Fer", "50"},
         {u"Al", "20"},
         {u"Mn", "5"},
         {u"Na", "30"},
         {u"Cl", "25"}},
        {{u"T°C", "10"},
         {u"pH", "7.6"},
         {u"Ca", "60"},
         {u"Mg", "12"},
         {u"HCO3", "200"},
         {u"Cl", "15"},
         {u"eH", "250"},
         {u"3H", "5"},
         {u"13C", "-12"},
         {u"TAC", "3.5"},
         {u"SO4", "20"}},
        {{u"T°C", "18"}, {u"Na", "40"}, {u"Cl", "60"}},
        {{u"T°C", "11"}, {u"pH", "15"}, {u"Ca", "50"}, {u"HCO3", "150"}},
        {{u"T°C", "9"}, {u"pH", "7.1"}, {u"Ca", "70"}, {u"Mg", "abc"}, {u"HCO3", "220"}, {u"Cl", "12"}},
        {{u"pH", "7.9"},
         {u"c25°C", "300"},
         {u"Ca", "45"},
         {u"HCO3", "140"},
         {u"NO3", "<0.5"},
         {u"NO2", "0.2"},
         {u"PO4", "0.3"},
         {u"NH4", "1"},
         {u"K", "3"},
         {u"Na", "9"},
         {u"Cl", "11"},
         {u"SO4", "18"}},
        {{u"T°C", "14,5"}, {u"pH", "7,8"}, {u"Ca", "55,5"}, {u"HCO3", "180,2"}, {u"Mg", "6,1"}},
        {{u"T°C", "13"}},
        {{u"T°C", "85"},
         {u"pH", "6.2"},
         {u"c25°C", "90000"},
         {u"Ca", "9000"},
         {u"Mg", "1500"},
         {u"Na", "30000"},
         {u"Cl", "70000"},
         {u"HCO3", "30"},
         {u"SO4", "400"},
         {u"Sr", "300"},
         {u"Br", "500"}},
    };
    return e;
}

// The rows above added to the (empty) standard table.
inline void remplir()
{
    Grille& g = tableau().analyses;
    for (const std::vector<Cellule>& eau : eaux()) {
        // Row 0 holds the headings, so n analyses need n + 1 rows, and the table must grow before
        // the cells are written. A second call would add the twelve waters again as rows 13 to 24.
        ++projet().nb_analyse;
        g.setRowCount(projet().nb_analyse + 1);
        g.setCells(indice(QStringLiteral("n")), projet().nb_analyse, QString::number(projet().nb_analyse));
        // Columns are found by name, so the order of the cells in a water is free.
        for (const Cellule& c : eau)
            g.setCells(indice(QString::fromUtf16(c.colonne)), projet().nb_analyse,
                       QString::fromUtf8(c.texte));
    }
}

// Every option the run reads, a set at a time from the defaults.
inline std::vector<std::pair<QString, OptionsCalcul>> jeux()
{
    std::vector<std::pair<QString, OptionsCalcul>> j;
    // Each set starts from a fresh OptionsCalcul, so no option carries over from the one before.
    // The name is copied into a QString, which lets callers pass the c_str() of a temporary
    // string.
    auto jeu = [&](const char* nom, auto&& poser) {
        OptionsCalcul o;
        poser(o);
        j.emplace_back(QString::fromUtf8(nom), o);
    };
    jeu("defaut", [](OptionsCalcul&) {});
    jeu("sans H+", [](OptionsCalcul& o) { o.option_H = QStringLiteral("sans H+"); });
    // The value tried is part of the name, so a differing line tells which one it came from.
    for (int m = 1; m <= 4; ++m)
        jeu(("modele " + std::to_string(m)).c_str(),
            [m](OptionsCalcul& o) { o.modele_activite = static_cast<ModeleActivite>(m); });
    for (int h : {0, 1, 3, 4})
        jeu(("HCO3 " + std::to_string(h)).c_str(), [h](OptionsCalcul& o) { o.option_HCO3 = h; });
    for (int a : {0, 1, 3})
        jeu(("Al " + std::to_string(a)).c_str(), [a](OptionsCalcul& o) {
            // The choice is tried with alu switched on in all three sets.
            o.alu = true;
            o.option_Alu = a;
        });
    // Only the switch: the factors themselves come from poser_facteurs.
    jeu("facteurs", [](OptionsCalcul& o) { o.correction_ions = true; });
    jeu("BCa", [](OptionsCalcul& o) {
        o.correction_BCa = true;
        o.reaffecter_groupe = true;
    });
    // Not an extension of the "BCa" set: reaffecter_groupe keeps its default here.
    jeu("BCa precipitation", [](OptionsCalcul& o) {
        o.correction_BCa = true;
        o.correction_precipitation = 1;
        o.limite_correction_TDS = 5;
    });
    // Two options share this set, so a difference under its name may come from either.
    jeu("TDS sans SiO2, 15 degres", [](OptionsCalcul& o) {
        o.tds_sans_sio2 = true;
        o.temperature_defaut = 15;
    });
    jeu("facteur de concentration", [](OptionsCalcul& o) { o.facteur_concentration = true; });
    return j;
}

// The factors of the "facteurs" set, by analyte column from "Ca".
inline void poser_facteurs()
{
    // The eight factors go into row 1 from column 0 on; further columns are left as they are.
    Grille& f = tableau().facteurs;
    const char* facteurs[] = {"1.1", "0.9", "1.05", "1", "1.2", "0.8", "1", "0.95"};
    for (int k = 0; k < static_cast<int>(std::size(facteurs)); ++k)
        f.setCells(k, 1, QString::fromUtf8(facteurs[k]));
}

// A text on one line: tabs, line ends and backslashes spelt out.
inline QString echappe(QString t)
{
    // Backslashes go first: done later, the one just written for a tab would be doubled, and a
    // real tab would read like a backslash followed by t.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return t;
}

// What a run left: every non-empty cell of the analysis rows, then the summary.
inline QStringList textes(const QString& jeu, const ResumeCalcul& r)
{
    // Each line has four fields separated by tabs: set, row, heading and text. Escaping the last
    // two keeps a tab or line end inside a cell from adding fields or lines.
    const Grille& g = tableau().analyses;
    QStringList l;
    for (int ligne = 1; ligne <= projet().nb_analyse; ++ligne)
        for (int c = 0; c < g.ColCount(); ++c)
            if (!g.cellule(c, ligne).isEmpty())
                l.append(jeu + QLatin1Char('\t') + QString::number(ligne) + QLatin1Char('\t') +
                         echappe(g.Cells(c, 0)) + QLatin1Char('\t') + echappe(g.Cells(c, ligne)));
    // Six lines close each list, with "-" in place of the row number. Empty texts are kept here,
    // unlike empty cells, so their number does not vary. Flagged rows appear only as a count.
    for (const QString& s : {r.texte_balance_moyenne, r.texte_ecart_cond_moyen, r.texte_etendue_balance,
                             r.texte_etendue_ecart_cond, QString::number(r.lignes_calculees),
                             QString::number(r.lignes_signalees.size())})
        l.append(jeu + QStringLiteral("\t-\tresume\t") + echappe(s));
    return l;
}

} // namespace eaux_options
