#pragma once

#include "core/grille.h"

#include <QString>

#include <iterator>
#include <utility>

// Six analyses in groups 1, 3, 1, none, 2, none, shared by the extract tests
// of the table and of the window. Golden files in tests/data/extraits/.
struct AnalyseExtrait {
    const char* n;
    const char* nom;
    const char* groupe;
    const char* tds;
    const char* ca;
    const char* mg;
};

inline constexpr AnalyseExtrait analyses_extrait[] = {
    {"1", "SOURCE 12", "1", "100", "10 | 0.5", "1"}, {"2", "Forage F1", "3", "200", "20", "abc"},
    {"3", "source-b", "1", "300", "30", "3"},        {"4", "Puits 4", "", "400", "40", "4"},
    {"5", "Le puits Nord", "2", "500", "50", "5"},   {"6", "Fontaine à Eau", "", "600", "60", "6"},
};

// Rows 1..6 of `table`, whose columns are found by their headers; returns 6.
inline int remplir_analyses_extrait(Grille& table)
{
    const int nb = static_cast<int>(std::size(analyses_extrait));
    if (table.RowCount() < nb + 1) table.setRowCount(nb + 1);
    for (int r = 1; r <= nb; ++r) {
        const AnalyseExtrait& a = analyses_extrait[r - 1];
        const std::pair<const char16_t*, const char*> cellules[] = {{u"n", a.n},           {u"Nom", a.nom},
                                                                    {u"Groupe", a.groupe}, {u"TDS", a.tds},
                                                                    {u"Ca", a.ca},         {u"Mg", a.mg}};
        for (auto [entete, texte] : cellules)
            table.setCells(table.colonneEntete(QStringView(entete)), r, QString::fromUtf8(texte));
    }
    return nb;
}

// Group 1 "Sources", 2 empty, 3 "Forages".
inline void legendes_extrait(Grille& legende)
{
    legende.setCells(1, 1, QStringLiteral("Sources"));
    legende.setCells(1, 3, QStringLiteral("Forages"));
}
