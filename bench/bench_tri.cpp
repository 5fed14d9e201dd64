// Sorts a full-size analysis table by a numeric column, rows shuffled before each run.
#include "core/lignes.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Fills a table with random values, then sorts it again and again on Ca. Before each timed sort
// the rows are put in the order of another column with the clock stopped; otherwise each pass
// after the first would sort rows already in order.
constexpr int lignes = 10500;

int remplir()
{
    tableau().liste_colonnes_supplementaires.clear();
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    // Ca and Mg, the two sort columns, get values only if they stand between these two.
    const int premier = g.colonneEntete(u"T°C"), dernier = g.colonneEntete(u"FI");
    std::mt19937 alea(42);
    std::uniform_real_distribution<double> valeur(0, 500);
    for (int r = 1; r <= lignes; ++r) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QStringLiteral("Source ") + QString::number(r));
        for (int c = premier; c <= dernier; ++c)
            g.setCells(c, r, reel_en_str_point(valeur(alea)) + QStringLiteral(" | 1.2 | 0.9"));
    }
    projet().nb_analyse = lignes;
    return g.colonneEntete(u"Ca");
}

void BM_TriNumerique(benchmark::State& state)
{
    const int ca = remplir();
    // Mg is drawn independently of Ca, so its order tells nothing about the order of Ca.
    const int melange = tableau().analyses.colonneEntete(u"Mg");
    for (auto _ : state) {
        state.PauseTiming();
        trier(projet(), QLatin1Char('A'), melange); // another order before each sort
        state.ResumeTiming();
        trier(projet(), QLatin1Char('N'), ca);
    }
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_TriNumerique)->Unit(benchmark::kMillisecond);

} // namespace
