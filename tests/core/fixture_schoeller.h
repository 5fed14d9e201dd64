#pragma once

#include "core/colonnes.h"
#include "core/tableau.h"

// The nine ions of the Schoeller-Berkaloff columns with molar masses that
// make the diagram's scale factors exact: 20.05 mg/L of Ca is 1 meq/L.
inline void ions_schoeller()
{
    const struct {
        const char* nom;
        double m;
        int z;
    } ions[] = {{"Ca", 40.1, 2},   {"Mg", 24.3, 2},    {"Na", 23.0, 1},   {"K", 39.1, 1},   {"Cl", 35.5, -1},
                {"SO4", 96.1, -2}, {"HCO3", 61.0, -1}, {"CO3", 60.0, -2}, {"NO3", 62.0, -1}};
    int k = 0;
    for (const auto& i : ions) {
        fiche_ion& f = constantes().table_ions[static_cast<size_t>(++k)];
        f.numero = k;
        f.nom = QString::fromUtf8(i.nom);
        f.masse_molaire = i.m;
        f.charge = i.z;
    }
}

// Row r gets 1 meq/L of every ion column (Na alone for Na+K, HCO3 alone).
inline void eau_un_meq(int r)
{
    const std::pair<const char*, const char*> cellules[] = {{"Ca", "20.05"}, {"Mg", "12.15"},  {"Na", "23"},
                                                            {"Cl", "35.5"},  {"SO4", "48.05"}, {"HCO3", "61"},
                                                            {"NO3", "62"}};
    for (auto [nom, texte] : cellules)
        tableau().analyses.setCells(indice(QString::fromUtf8(nom)), r, QString::fromUtf8(texte));
}
