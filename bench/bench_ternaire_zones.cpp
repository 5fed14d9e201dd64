// The zones of a user ternary diagram: the detection of the elementary
// surfaces cut by ten lines (the scan of the triangle), their colouring on a
// screen image, and the group assignment of a full table (10,500 analyses).
#include "core/colonnes.h"
#include "core/legende.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/canvas_qpainter.h"
#include "render/piper_types_dessin.h"
#include "render/ternaire_zones.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// Three measurements start from the same ten lines. calcul_droites turns their grid into lines,
// codes_surfaces finds the surfaces they cut, and remplir_grille_zones lists these in a second
// grid. The first benchmark times that whole chain; the other two run it once beforehand and time
// only the colouring or the group assignment. Only the assignment needs the analysis table, which
// preparer fills.
constexpr int lignes = 10500;

// Ten lines across the triangle in every direction.
void dix_droites(Grille& g)
{
    const int v[10][4] = {{0, 300, 1000, 350},  {0, 500, 1000, 450},  {0, 700, 1000, 720},
                          {0, 850, 1000, 800},  {200, 900, 700, 100}, {300, 900, 800, 200},
                          {800, 900, 300, 100}, {700, 900, 150, 300}, {500, 900, 520, 100},
                          {100, 600, 900, 900}};
    // Ten lines plus row 0; the four numbers of each go as text into columns 2 to 5.
    g.setRowCount(11);
    for (int r = 1; r <= 10; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCells(c + 2, r, QString::number(v[r - 1][c]));
}

void preparer()
{
    // The library may call a benchmark function several times while it settles the number of
    // iterations; the table is filled on the first call only.
    static bool fait = false;
    if (fait) return;
    fait = true;
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    init_couleurs_groupes();
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    const int ca = indice(QStringLiteral("Ca")), mg = indice(QStringLiteral("Mg")),
              si = indice(QStringLiteral("SiO2"));
    for (int r = 1; r <= lignes; ++r) {
        // Calcium runs from 1 to 100.75 and is never zero, while magnesium below can be: row 300
        // gives 0. Row 1 gets 37 / 4 + 1 = 10.25.
        g.setCells(ca, r, QString::number((r * 37) % 400 / 4.0 + 1));
        g.setCells(mg, r, QString::number((r * 101) % 300 / 4.0));
        // One analysis in fifty lacks its silica: it keeps its group.
        if (r % 50 != 0) g.setCells(si, r, QString::number((r * 53) % 200 / 8.0));
    }
    projet().nb_analyse = lignes;
}

void BM_detection_dix_droites(benchmark::State& etat)
{
    Grille l(6, 1);
    dix_droites(l);
    for (auto _ : etat) {
        // A new grid for each pass, so that none starts with the surfaces of the one before.
        Grille surfaces(6, 1);
        const std::vector<DroiteZone> d = calcul_droites(l, 10);
        remplir_grille_zones(surfaces, codes_surfaces(d), d, 25);
        benchmark::DoNotOptimize(surfaces.RowCount());
    }
}
BENCHMARK(BM_detection_dix_droites)->Unit(benchmark::kMillisecond);

void BM_colorer_dix_droites(benchmark::State& etat)
{
    Grille l(6, 1);
    dix_droites(l);
    const std::vector<DroiteZone> d = calcul_droites(l, 10);
    Grille surfaces(6, 1);
    remplir_grille_zones(surfaces, codes_surfaces(d), d, 25);
    DefinitionTernaire t;
    t.nb_droites = 10;
    // An empty entry takes index 0, so that the lists below are indexed like the grid rows, from
    // 1. The codes and groups of the zones follow the same rule.
    t.lignes.append(DefinitionTernaire::Ligne{});
    for (int r = 1; r < l.RowCount(); ++r)
        t.lignes.append({l.Cells(2, r), l.Cells(3, r), l.Cells(4, r), l.Cells(5, r)});
    t.codes_zones.append(QString());
    t.groupes_zones.append(QString());
    for (int r = 1; r < surfaces.RowCount(); ++r) {
        t.codes_zones.append(surfaces.Cells(1, r));
        t.groupes_zones.append(surfaces.Cells(2, r));
    }
    t.surfaces_colorees = true;
    QImage image(921, 921, QImage::Format_RGB32);
    const OptionsPiper o;
    const Echelle e(921, 921);
    for (auto _ : etat) {
        // The canvas is made anew in each pass and is part of the time; the image is shared and is
        // not cleared in between.
        CanvasQPainter c(image);
        ProblemesDessin pb;
        dessiner_surfaces_ternaire(ContextePiper{c, e, o, 0, pb, projet().reglages.couleurs_groupes}, t);
    }
}
BENCHMARK(BM_colorer_dix_droites)->Unit(benchmark::kMillisecond);

void BM_affectation_10500(benchmark::State& etat)
{
    // Has to come before indice is asked for a column, since it lays out the table.
    preparer();
    Grille l(6, 1);
    dix_droites(l);
    const std::vector<DroiteZone> d = calcul_droites(l, 10);
    Grille surfaces(6, 1);
    remplir_grille_zones(surfaces, codes_surfaces(d), d, 25);
    OptionsPiper o;
    o.disposition = 3;
    const int groupe = indice(QStringLiteral("Groupe"));
    for (auto _ : etat) {
        // Putting the groups back is kept off the clock, so only the assignment is measured.
        etat.PauseTiming();
        // Every analysis starts in another group, so that every cell is written.
        Grille& g = tableau().analyses;
        for (int r = 1; r <= lignes; ++r)
            g.setCells(groupe, r, QStringLiteral("31"));
        etat.ResumeTiming();
        const BilanAffectation b = affecter_groupes_zones(projet(), o, d, surfaces);
        benchmark::DoNotOptimize(b.changees);
    }
}
BENCHMARK(BM_affectation_10500)->Unit(benchmark::kMillisecond);

} // namespace
