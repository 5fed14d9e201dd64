// The Korjinski diagram at growing raster resolutions: the stability rule
// alone over the raster's nodes, and the whole drawing painted on an image
// of the screen's size.
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/canvas_qpainter.h"
#include "render/korjinski_dessin.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// Times the stability rule by itself, then the complete drawing on an 800 by 800 image, both with
// every mineral row selected. The rule's benchmark calls init_mineral itself before the first
// mineral_stable. Only the drawing needs the QGuiApplication, created once if none exists and kept
// until the process ends.
void application()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char nom[] = "bench_korjinski";
    static char* argv[] = {nom, nullptr};
    new QGuiApplication(argc, argv);
}

// Every built-in mineral selected: the slowest rule.
void tout_selectionner(TableKorjinski& t)
{
    for (int r = 1; r < t.grille.RowCount(); ++r)
        t.grille.setCells(1, r, QStringLiteral("x"));
}

void BM_Stabilite(benchmark::State& state)
{
    const int res = static_cast<int>(state.range(0));
    TableKorjinski t;
    tout_selectionner(t);
    OptionsDessinKorjinski o;
    t.init_mineral();
    for (auto _ : state) {
        // The sum keeps the compiler from dropping the calls.
        int somme = 0;
        // Both ends are included: i covers -4 to 8 and j -5 to 10, so res = 25 gives 26 * 26 = 676
        // nodes.
        for (int i = 0; i <= res; ++i)
            for (int j = 0; j <= res; ++j)
                somme += t.mineral_stable(-4 + i * 12.0 / res, -5 + j * 15.0 / res, -4, o);
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * (res + 1) * (res + 1));
}
BENCHMARK(BM_Stabilite)->Arg(25)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Dessin(benchmark::State& state)
{
    application();
    const int res = static_cast<int>(state.range(0));
    TableKorjinski t;
    tout_selectionner(t);
    OptionsDessinKorjinski o;
    o.maille = QString::number(res);
    Grille groupes(10, 31);
    TablePoints points;
    ProblemesDessin problemes;
    QImage image(800, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        CanvasQPainter c(image);
        dessiner_korjinski(projet(), o, QLatin1Char('E'), c, 800, 800, t, groupes, points, problemes);
        // Emptied so that problems do not pile up from pass to pass.
        problemes.vider();
    }
}
BENCHMARK(BM_Dessin)->Arg(25)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace
