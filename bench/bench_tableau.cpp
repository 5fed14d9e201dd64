// Fills a full-size analysis table and reads every analyte through valeur_meq.
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"

#include <benchmark/benchmark.h>

namespace {

// Two measurements share one generated table. The first times the filling itself; the second fills
// once outside the clock, then times the conversion of each ion column in each row. Only the
// second calls preparer_ions, which puts the masses and charges in the ion table before any value
// is read.
constexpr int lignes = 10500;

void preparer_ions()
{
    // Masses and charges of the analyte columns, enough for the conversions.
    const std::tuple<const char*, double, int> ions[] = {
        {"Ca", 40.08, 2},     {"Mg", 24.305, 2},     {"Na", 22.98977, 1},    {"K", 39.0983, 1},
        {"Fer", 55.847, 3},   {"Fe(II)", 55.847, 2}, {"Fe(III)", 55.847, 3}, {"Mn", 54.9, 4},
        {"Sr", 87.62, 2},     {"Li+", 6.941, 1},     {"Al", 26.98154, 3},    {"NH4", 18.0383, 1},
        {"H3O+", 19.0232, 1}, {"HCO3", 61.0171, -1}, {"CO3", 60.0092, -2},   {"Cl", 35.453, -1},
        {"SO4", 96.0576, -2}, {"PO4", 94.97136, -3}, {"NO3", 62.0049, -1},   {"NO2", 46.0055, -1},
        {"HS-", 33.072, -1},  {"S2-", 32.064, -2},   {"OH-", 17.0073, -1},   {"H2SiO4", 94.1, -2},
        {"H3SiO4", 95.1, -1}, {"F", 18.998403, -1},  {"Br", 79.904, -1},     {"CO2", 44.0095, 0},
        {"SiO2", 60.0843, 0}, {"H4SiO4", 96.1, 0},
    };
    // Records are numbered from 1, and entry 0 of the ion table is left as it was.
    int k = 1;
    for (auto [nom, masse, charge] : ions) {
        constantes().table_ions[static_cast<size_t>(k)] =
            fiche_ion{k, QString::fromLatin1(nom), masse, {}, charge, 0, {}, 0, 0};
        // k goes up after the record is written, so 31 is the last record that could be filled.
        // The 30 ions above leave k at 31 and end the loop before the break is reached.
        if (++k > 31) break;
    }
}

void remplir()
{
    tableau().liste_colonnes_supplementaires.clear();
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    // Each column between these two is filled, whatever its heading, so Ca has to stand before
    // H4SiO4 in the table.
    const int premier = indice(QStringLiteral("Ca")), dernier = indice(QStringLiteral("H4SiO4"));
    for (int r = 1; r <= lignes; ++r) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QStringLiteral("Source ") + QString::number(r));
        // Values differ by row and column: in row 100, 100 % 97 = 3 gives 0.5 + 3.75 + c. Three
        // more fields follow after bars, so the cell is not a bare number.
        for (int c = premier; c <= dernier; ++c)
            g.setCells(c, r,
                       reel_en_str_point(0.5 + (r % 97) * 1.25 + c) + QStringLiteral(" | 1.2 | 0.9 | 0.8"));
    }
    projet().nb_analyse = lignes;
}

void BM_RemplirTableau(benchmark::State& state)
{
    for (auto _ : state)
        remplir();
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_RemplirTableau)->Unit(benchmark::kMillisecond);

void BM_LireToutEnMeq(benchmark::State& state)
{
    preparer_ions();
    remplir();
    const QStringList analytes = colonnes_ions();
    for (auto _ : state) {
        double somme = 0;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            for (const QString& nom : analytes)
                somme += valeur_meq(nom, r);
        // The sum is handed over so that the compiler cannot drop the readings.
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * lignes * analytes.size());
}
BENCHMARK(BM_LireToutEnMeq)->Unit(benchmark::kMillisecond);

} // namespace
