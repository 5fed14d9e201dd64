// Opens a workbook of 10,500 rows and 60 columns and lists its sheets, as the
// sheet chooser does, then reads it column by column, as the importer does.
#include "chemins_test.h"
#include "io/classeur.h"
#include "io/tableur.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int lignes = 10500;
constexpr int colonnes = 60;

// Made once from a workbook saved by a spreadsheet program: a header row, then
// a name, a label, a date and numbers on every row.
const QString& classeur_xlsx()
{
    static QTemporaryDir dossier;
    static QString chemin;
    if (!chemin.isEmpty()) return chemin;
    chemin = dossier.filePath(QStringLiteral("grand.xlsx"));
    QFile::copy(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/analyses_tableur.xlsx")),
        chemin);
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    std::vector<CelluleEcrite> cellules;
    cellules.reserve(static_cast<size_t>(lignes) * colonnes);
    for (int c = 1; c <= colonnes; ++c)
        cellules.push_back({1, c, QStringLiteral("Colonne %1").arg(c)});
    for (int l = 2; l <= lignes; ++l) {
        cellules.push_back({l, 1, QStringLiteral("Forage n° %1").arg(l)});
        cellules.push_back({l, 2, QStringLiteral("campagne %1").arg(l % 12)});
        cellules.push_back({l, 3, QString::number(44270 + l % 365)});
        for (int c = 4; c <= colonnes; ++c)
            cellules.push_back({l, c, QString::number(0.37 * (l % 997) + c, 'g', 6)});
    }
    QElapsedTimer t;
    t.start();
    const ResultatClasseur r = ecrire_xlsx_modifie(chemin, chemin, 1, cellules);
    std::fprintf(stderr, "grand.xlsx: %s in %lld ms, %lld bytes\n", r.ok() ? "written" : "NOT written",
                 static_cast<long long>(t.elapsed()), static_cast<long long>(QFile(chemin).size()));
    return chemin;
}

void BM_ouvrir_xlsx_et_lister_les_feuilles(benchmark::State& state)
{
    const QString& chemin = classeur_xlsx();
    for (auto _ : state) {
        if (!connecter_tableur(chemin)) state.SkipWithError("workbook not opened");
        benchmark::DoNotOptimize(liste_feuilles());
        deconnecter_tableur();
    }
    state.counters["cellules"] = lignes * colonnes;
}
BENCHMARK(BM_ouvrir_xlsx_et_lister_les_feuilles)->Unit(benchmark::kMillisecond);

void BM_lire_colonne_par_colonne(benchmark::State& state)
{
    connecter_tableur(classeur_xlsx());
    for (auto _ : state)
        for (int c = 1; c <= colonnes; ++c)
            for (int l = 1; l <= lignes; ++l)
                benchmark::DoNotOptimize(lire_cellule(l, c));
    deconnecter_tableur();
}
BENCHMARK(BM_lire_colonne_par_colonne)->Unit(benchmark::kMillisecond);

} // namespace
