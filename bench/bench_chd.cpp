// Hierarchical clustering of a full analysis table on eight columns, and the
// fusions alone on random sets of growing size.
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "render/chd_calcul.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int parametres = 8;

// Returns N rows of `parametres` values in one flat vector, 40,000 numbers for N = 5000. The
// generator is seeded anew on each call, so a given N gets the same data every time.
std::vector<double> aleatoire(int N)
{
    std::mt19937 alea(42);
    std::uniform_real_distribution<double> valeur(0, 100);
    std::vector<double> d(static_cast<size_t>(N) * parametres);
    for (double& v : d)
        v = valeur(alea);
    return d;
}

void BM_Fusions(benchmark::State& state)
{
    const int N = static_cast<int>(state.range(0));
    const std::vector<double> d = aleatoire(N);
    // The input is drawn before the loop, so only the clustering is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(agglomerer_CHD(d, N, parametres));
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_Fusions)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The table at its largest, read, clustered and cut; the log is not kept.
void BM_TableauComplet(benchmark::State& state)
{
    const int lignes = static_cast<int>(state.range(0));
    tableau().liste_colonnes_supplementaires.clear();
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    // Same columns as the table, plus a row 1 where an "x" marks each column to cluster.
    Grille marques(g.ColCount(), 2);
    {
        // The Lot is confined to this block and ends before the clustering reads the table.
        Grille::Lot lot(g);
        g.setRowCount(lignes + 1);
        const int premier = g.colonneEntete(u"T°C");
        std::mt19937 alea(7);
        std::uniform_real_distribution<double> valeur(0, 500);
        for (int r = 1; r <= lignes; ++r)
            for (int c = premier; c < premier + parametres; ++c)
                g.setCells(c, r, reel_en_str_point(valeur(alea)));
        // Must cover the same eight columns as the fill above, from T°C onwards, or empty columns
        // would be clustered.
        for (int c = premier; c < premier + parametres; ++c)
            marques.setCells(c, 1, QStringLiteral("x"));
    }
    // The rows were written straight into the grid, so the project's analysis count is set by
    // hand.
    projet().nb_analyse = lignes;
    OptionsCHD o;
    o.colonnes_marquees = &marques;
    EtatCHD etat;
    for (auto _ : state)
        benchmark::DoNotOptimize(traiter_CHD(projet(), o, etat).execute);
    state.SetItemsProcessed(state.iterations() * lignes);
}
// One pass per size is imposed, instead of letting the library repeat the run until its timing
// settles.
BENCHMARK(BM_TableauComplet)->Arg(2000)->Arg(10500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
