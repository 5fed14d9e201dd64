// The chemistry run over a full table of varied analyses, all stages, default
// options: on a freshly loaded table (every cell written) and again (a
// recalculation), on every core (second argument 0) or on one thread. The
// resident memory is reported as counters.
#include "core/calcul.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "memoire_bench.h"
#include "platform/separateur.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

void preparer_constantes()
{
    static bool fait = false;
    if (fait) return;
    fait = true;
    definir_separateur_decimal(QLatin1Char('.'));
    // The constants as the program finds them: the shipped database is found
    // beside the executable, which needs the application object.
    static int argc = 1;
    static char nom[] = "bench_calcul";
    static char* argv[] = {nom, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    initialiser_constantes_programme(25);
    if (constantes().origine.isEmpty())
        std::fprintf(stderr, "bench_calcul : constantes intégrées\n");
    else
        std::fprintf(stderr, "bench_calcul : constantes %s\n", qPrintable(constantes().origine));
}

// A new standard table of `lignes` analyses, drawn at random in realistic
// ranges, some analytes missing.
void remplir(int lignes)
{
    Tableau& t = tableau();
    t.liste_colonnes_supplementaires.clear();
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    Grille& g = t.analyses;
    std::mt19937 alea(12345);
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    auto tirer = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(alea); };
    struct Mesure {
        const char16_t* nom;
        double min, max;
        double part_vide; // share of rows where the analyte is missing
    };
    const Mesure mesures[] = {
        {u"T°C", 4, 35, 0.1},    {u"pH", 5.8, 8.6, 0.02}, {u"c25°C", 80, 4000, 0.2}, {u"Ca", 2, 400, 0.01},
        {u"Mg", 0.5, 120, 0.05}, {u"Na", 1, 800, 0.02},   {u"K", 0.2, 30, 0.05},     {u"HCO3", 20, 700, 0.03},
        {u"Cl", 2, 1200, 0.01},  {u"SO4", 1, 1500, 0.05}, {u"NO3", 0, 90, 0.3},      {u"SiO2", 2, 60, 0.2},
        {u"Fer", 0, 2, 0.7},     {u"Sr", 0, 5, 0.6},      {u"F", 0, 3, 0.5},         {u"NO2", 0, 1, 0.8},
        {u"Br", 0, 2, 0.8},      {u"PO4", 0, 1, 0.8},     {u"NH4", 0, 2, 0.7},       {u"eH", -200, 400, 0.7},
        {u"3H", 0.5, 10, 0.8},   {u"13C", -18, -5, 0.8},  {u"TAC", 0.5, 10, 0.7},
    };
    int colonnes[std::size(mesures)];
    for (size_t i = 0; i < std::size(mesures); ++i)
        colonnes[i] = indice(QString::fromUtf16(mesures[i].nom));
    for (int r = 1; r <= lignes; ++r) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QStringLiteral("Source ") + QString::number(r));
        g.setCells(4, r, QString::number(1 + r % 12));
        for (size_t i = 0; i < std::size(mesures); ++i)
            if (tirer(0, 1) >= mesures[i].part_vide) {
                // Measured to 0.1 °C and 0.01 pH unit, other values to five digits.
                const double v = tirer(mesures[i].min, mesures[i].max);
                const int chiffres = i == 0 ? 3 : (i == 1 ? 3 : 5);
                g.setCells(colonnes[i], r, format_general(v, chiffres, QLatin1Char('.')));
            }
    }
    projet().nb_analyse = lignes;
}

void BM_CalculTableauLu(benchmark::State& state)
{
    preparer_constantes();
    const int lignes = static_cast<int>(state.range(0));
    OptionsCalcul options;
    options.fils = static_cast<int>(state.range(1));
    double rss_rempli = 0;
    for (auto _ : state) {
        state.PauseTiming();
        remplir(lignes);
        rss_rempli = memoire_Mo("VmRSS:");
        state.ResumeTiming();
        benchmark::DoNotOptimize(calcul(projet(), options));
    }
    state.counters["rss_table_lue_Mo"] = rss_rempli;
    state.counters["rss_calcule_Mo"] = memoire_Mo("VmRSS:");
    state.counters["pic_Mo"] = memoire_Mo("VmHWM:");
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_CalculTableauLu)
    ->Args({100, 0})
    ->Args({10500, 0})
    ->Args({10500, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Recalcul(benchmark::State& state)
{
    preparer_constantes();
    const int lignes = static_cast<int>(state.range(0));
    OptionsCalcul options;
    options.fils = static_cast<int>(state.range(1));
    remplir(lignes);
    calcul(projet(), options);
    options.recalcul_seul = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(calcul(projet(), options));
    state.counters["rss_Mo"] = memoire_Mo("VmRSS:");
    state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_Recalcul)
    ->Args({100, 0})
    ->Args({10500, 0})
    ->Args({10500, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What every start does before the first analysis: the constants read from the
// shipped database and brought to 25 °C, and the program's messages loaded.
void BM_ConstantesAuDemarrage(benchmark::State& state)
{
    preparer_constantes();
    for (auto _ : state)
        initialiser_constantes_programme(25);
    state.counters["constantes"] = constantes().equilibres.RowCount() - 1;
}
BENCHMARK(BM_ConstantesAuDemarrage)->Unit(benchmark::kMicrosecond);

void BM_LangueAuDemarrage(benchmark::State& state)
{
    preparer_constantes();
    for (auto _ : state)
        charger_langue_choisie(langue_francaise());
}
BENCHMARK(BM_LangueAuDemarrage)->Unit(benchmark::kMicrosecond);

} // namespace
