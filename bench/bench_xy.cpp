// The XY diagram of a full table (10,500 analyses in 30 groups, labels on one
// analysis in ten), Ca against HCO3 in meq/L, on the screen image and into each
// export format at the export's full size (1502 pixels).
#include "core/colonnes.h"
#include "core/legende.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "platform/canvas_rendu.h"
#include "render/export_dessin.h"
#include "render/xy_dessin.h"
#include "rendus_bench.h"

#include "table_bench.h"

#include <benchmark/benchmark.h>

namespace {

// Draws one prepared table through several renderers. routine gives the drawing as a callable, and
// BM_xy passes it to the function received as argument, so the cases differ only in the renderer
// and the size. preparer runs first in each case but does its work once per process.
constexpr int lignes = 10500;
constexpr int taille_ecran = 921; // the drawing of a 1024-pixel-high screen
constexpr int taille_export = 1502;

void preparer()
{
    // Several cases call this, and demarrer_table_bench creates the application object, of which
    // Qt allows one per process.
    static bool fait = false;
    if (fait) return;
    fait = true;
    const std::vector<IonBench> ions = {{"Ca", 40.08, 2}, {"HCO3", 61.017, -1}};
    demarrer_table_bench("bench_xy", ions);
    ReglagesFenetres& rf = reglages_fenetres();
    for (int l : {1, 2}) {
        rf.xy.axes.setCells(1, l, QStringLiteral("0"));
        rf.xy.axes.setCells(2, l, QStringLiteral("10"));
        rf.xy.axes.setCells(3, l, QStringLiteral("1"));
    }
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    const int ca = indice(QStringLiteral("Ca")), hco3 = indice(QStringLiteral("HCO3"));
    const int xy = indice(QStringLiteral("XY")), libelle = indice(QStringLiteral("Libellé"));
    for (int r = 1; r <= lignes; ++r) {
        g.setCells(0, r, QString::number(r));
        // Groups run from 1 to 30, matching the numbered legend: row 29 gets 30, row 30 gets 1.
        g.setCells(projet().col_groupe, r, QString::number(r % 30 + 1));
        // Read as mg/L, the highest Ca makes 199.5 / 40.08 x 2 = 9.96 meq/L and the highest HCO3
        // 399.33 / 61.017 = 6.54, both under the 10 given to the axes above.
        g.setCells(ca, r, QString::number(((r * 37) % 400) / 2.0));
        g.setCells(hco3, r, QString::number(((r * 101) % 600) / 1.5));
        if (r % 10 == 0) {
            g.setCells(xy, r, QStringLiteral("x"));
            g.setCells(libelle, r, QStringLiteral("Forage %1").arg(r));
        }
    }
    projet().nb_analyse = lignes;
}

RoutineDessin routine()
{
    return [](Canvas& c, int larg, int haut) {
        // Built on the first drawing and kept, so that setting the options does not weigh on each
        // pass.
        static OptionsDessinXY o = [] {
            OptionsDessinXY r;
            r.contenu_etiquettes = 1; // "libellé"
            r.legende_visible = true;
            return r;
        }();
        ProblemesDessin problemes;
        dessiner_xy(projet(), o, QLatin1Char('E'), c, larg, haut, nullptr, problemes);
    };
}

// rendu is a plain function pointer, so each renderer needs this exact signature; wrappers such as
// jpeg below adapt those that differ.
void BM_xy(benchmark::State& etat, QByteArray (*rendu)(const RoutineDessin&, int, int), int taille)
{
    preparer();
    for (auto _ : etat)
        benchmark::DoNotOptimize(rendu(routine(), taille, taille));
}
QByteArray jpeg(const RoutineDessin& r, int l, int h)
{
    return encoder_jpeg(rendre_image(r, l, h), 100);
}
BENCHMARK_CAPTURE(BM_xy, ecran, &rendu_image, taille_ecran)->Unit(benchmark::kMillisecond);
// Draws at the export size and keeps one pixel, with no encoding. The jpeg case adds the encoding
// to the same drawing, so the gap between the two is roughly its cost.
BENCHMARK_CAPTURE(BM_xy, bmp, &rendu_image, taille_export)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_xy, jpeg, &jpeg, taille_export)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_xy, svg, &rendu_svg, taille_export)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_xy, emf, &rendu_emf, taille_export)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_xy, wmf, &rendre_wmf, taille_export)->Unit(benchmark::kMillisecond);

} // namespace
