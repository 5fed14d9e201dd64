// The Riverside diagram of a full table (10,500 analyses in 30 groups, labels
// on one analysis in ten, some beyond the axes) drawn on the screen image, for
// each kind.
#include "core/colonnes.h"
#include "core/legende.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "platform/canvas_rendu.h"
#include "render/riverside_dessin.h"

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
    const std::vector<IonBench> ions = {
        {"Ca", 40.08, 2}, {"Mg", 24.305, 2}, {"Na", 22.98977, 1}, {"K", 39.098, 1}};
    demarrer_table_bench("bench_riverside", ions);
    init_grille_legende(groupes_piper());
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    const int c25 = indice(QStringLiteral("c25°C")), xy = indice(QStringLiteral("XY"));
    for (int r = 1; r <= lignes; ++r) {
        int j = 0;
        for (const IonBench& ion : ions)
            g.setCells(indice(QString::fromUtf8(ion.nom)), r,
                       QString::number(((r * 37 + j++ * 101) % 400) / 2.0 + 1));
        g.setCells(c25, r, QString::number((r * 53) % 12000 + 15));
        g.setCells(projet().col_groupe, r, QString::number(r % 30 + 1));
        if (r % 10 == 0) g.setCells(xy, r, QStringLiteral("oui"));
    }
    projet().nb_analyse = lignes;
}

void BM_riverside(benchmark::State& etat)
{
    preparer();
    OptionsRiverside o;
    o.type = static_cast<int>(etat.range(0));
    o.grandeur = o.type == type_wilcox ? grandeur_na_pourcent : grandeur_sar;
    const RoutineDessin routine = [&o](Canvas& c, int larg, int haut) {
        ProblemesDessin problemes;
        dessiner_riverside(projet(), o, QLatin1Char('E'), c, larg, haut, groupes_piper(),
                           reglages_fenetres().xy.groupes, reglages_fenetres().points_anions, problemes);
    };
    for (auto _ : etat)
        benchmark::DoNotOptimize(rendre_image(routine, taille_ecran, taille_ecran).pixel(0, 0));
}
// Argument: the kind (0 Riverside, 1 Wilcox log, 2 Wilcox).
BENCHMARK(BM_riverside)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
