// The Piper diagram of a full table (10,500 analyses in 30 groups, labels on
// one analysis in ten) drawn on the screen image and into each vector format.
// Groups either follow one another row by row (every symbol changes the pen
// and brush: the worst case for the vector formats) or fill blocks of rows.
#include "core/colonnes.h"
#include "core/legende.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/canvas_rendu.h"
#include "render/piper_dessin.h"
#include "rendus_bench.h"

#include "table_bench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int lignes = 10500;
constexpr int taille_ecran = 921; // the drawing of a 1024-pixel-high screen

void preparer()
{
    static bool fait = false;
    if (fait) return;
    fait = true;
    const std::vector<IonBench> ions = {{"Ca", 40.08, 2},   {"Mg", 24.305, 2},    {"Na", 22.98977, 1},
                                        {"K", 39.098, 1},   {"Cl", 35.453, -1},   {"NO3", 62.005, -1},
                                        {"SO4", 96.06, -2}, {"HCO3", 61.017, -1}, {"CO3", 60.009, -2}};
    demarrer_table_bench("bench_piper", ions);
    init_grille_legende(groupes_piper());
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    const int piper = indice(QStringLiteral("Piper")), libelle = indice(QStringLiteral("Libellé"));
    for (int r = 1; r <= lignes; ++r) {
        int j = 0;
        for (const IonBench& ion : ions)
            g.setCells(indice(QString::fromUtf8(ion.nom)), r,
                       QString::number(((r * 37 + j++ * 101) % 400) / 4.0));
        if (r % 10 == 0) {
            g.setCells(piper, r, QStringLiteral("CAL"));
            g.setCells(libelle, r, QStringLiteral("Forage %1").arg(r));
        }
    }
    projet().nb_analyse = lignes;
}

RoutineDessin routine()
{
    return [](Canvas& c, int larg, int haut) {
        static OptionsPiper o = [] {
            OptionsPiper r;
            r.texte_points = 1; // "libellé"
            return r;
        }();
        CopiePointsPiper points(projet());
        ProblemesDessin problemes;
        dessiner_piper(projet(), o, groupes_piper(), QLatin1Char('E'), c, larg, haut, points.points(),
                       problemes);
    };
}

// Group of row r: cycling through the 30 groups, or in 30 blocks.
void poser_groupes(bool en_blocs)
{
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    for (int r = 1; r <= lignes; ++r)
        g.setCells(projet().col_groupe, r,
                   QString::number(en_blocs ? (r - 1) * 30 / lignes + 1 : r % 30 + 1));
}

void BM_piper(benchmark::State& etat, QByteArray (*rendu)(const RoutineDessin&, int, int))
{
    preparer();
    poser_groupes(etat.range(0) != 0);
    for (auto _ : etat)
        benchmark::DoNotOptimize(rendu(routine(), taille_ecran, taille_ecran));
}
// Argument 0: groups row by row; 1: groups in blocks.
BENCHMARK_CAPTURE(BM_piper, ecran, &rendu_image)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_piper, svg, &rendu_svg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_piper, emf, &rendu_emf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_piper, wmf, &rendre_wmf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
