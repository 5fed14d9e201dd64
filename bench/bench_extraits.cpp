// "Calcul ->" per group on the table at its largest: 10,500 analyses in 30
// groups, 30 marked columns, the ion columns holding their "|" fields.
#include "core/extraits.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times lignes_statistiques alone: the shared table is filled and the legend named before the
// loop, and nothing in the loop changes them. Group numbers and legend rows both run from 1 to 30,
// so each group met has its name.
void BM_StatistiquesParGroupe(benchmark::State& state)
{
    const int lignes = static_cast<int>(state.range(0));
    tableau().liste_colonnes_supplementaires.clear();
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    const int tds = g.colonneEntete(u"TDS");
    const int groupe = g.colonneEntete(u"Groupe");
    QList<int> colonnes;
    // Takes consecutive columns from TDS on and stops at the table's last one, so there may be
    // fewer than 30; the counter "colonnes" gives the real number.
    for (int c = tds; c < tds + 30 && c < g.ColCount(); ++c)
        colonnes << c;
    {
        // The inner block ends the Lot before the timing starts.
        Grille::Lot lot(g);
        g.setRowCount(lignes + 1);
        std::mt19937 alea(5);
        std::uniform_real_distribution<double> valeur(-50, 500);
        for (int r = 1; r <= lignes; ++r) {
            // Row 29 goes to group 30 and row 30 to group 1; 10,500 rows give 350 per group.
            g.setCells(groupe, r, QString::number(r % 30 + 1));
            for (int c : colonnes)
                g.setCells(c, r,
                           reel_en_str_point(valeur(alea)) + QStringLiteral(" | ") +
                               reel_en_str_point(valeur(alea)) + QStringLiteral(" | 0.91"));
        }
    }
    Grille& legende = tableau().legende;
    for (int r = 1; r <= 30; ++r)
        legende.setCells(1, r, QStringLiteral("groupe ") + QString::number(r));
    OptionsStatistiques o;
    for (auto _ : state)
        benchmark::DoNotOptimize(lignes_statistiques(g, lignes, colonnes, legende, o).size());
    state.counters["colonnes"] = static_cast<double>(colonnes.size());
}
BENCHMARK(BM_StatistiquesParGroupe)->Arg(10500)->Unit(benchmark::kMillisecond);

} // namespace
