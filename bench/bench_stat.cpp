// The correlation matrix of the table at its largest: every column from "TDS"
// on filled, every row marked.
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "render/stat_calcul.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Fills the table with random numbers, lets entetes_stat prepare the result grid and its state,
// then times calcul_stat alone. That grid and state are set up once and reused by every iteration.
void BM_MatriceComplete(benchmark::State& state)
{
    const int lignes = static_cast<int>(state.range(0));
    tableau().liste_colonnes_supplementaires.clear();
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    const int tds = g.colonneEntete(u"TDS");
    const int stat = g.colonneEntete(u"Stat");
    {
        // The batch lives only in this block, so it is closed before entetes_stat and calcul_stat
        // read the table.
        Grille::Lot lot(g);
        g.setRowCount(lignes + 1);
        // Fixed seed: each run correlates the same numbers, which keeps timings comparable.
        std::mt19937 alea(3);
        std::uniform_real_distribution<double> valeur(0, 500);
        for (int r = 1; r <= lignes; ++r) {
            g.setCells(stat, r, QStringLiteral("x"));
            for (int c = tds; c < g.ColCount(); ++c)
                g.setCells(c, r, reel_en_str_point(valeur(alea)));
        }
    }
    // Set by hand after the filling, as calcul_stat is given this count and not the grid's.
    projet().nb_analyse = lignes;
    Grille matrice;
    EtatStat etat;
    entetes_stat(g, matrice, etat);
    const OptionsStat options;
    for (auto _ : state)
        benchmark::DoNotOptimize(calcul_stat(g, projet().nb_analyse, matrice, options, etat).n);
    state.counters["colonnes"] = matrice.ColCount() - 1;
}
BENCHMARK(BM_MatriceComplete)->Arg(500)->Arg(10500)->Unit(benchmark::kMillisecond);

} // namespace
