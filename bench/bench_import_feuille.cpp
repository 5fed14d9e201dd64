// Imports a laboratory workbook of 10,500 rows and 60 columns into a new table,
// as the sheet chooser's "Traiter" does: open, name pass, every column, the
// table swapped in. The chemistry run is left out (it has its own benchmark).
#include "chemins_test.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/classeur.h"
#include "io/import_feuille.h"
#include "io/tableur.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Builds one workbook, then times its import into a table set up afresh on each pass. The cells
// follow from row and column numbers by fixed formulas, so the content is the same on every run.
// Each pass resets the table, connects the workbook, imports the connected sheet and disconnects;
// the import needs the connection made just before it. The reset and the disconnection are
// therefore part of the measured time, while building the workbook is not.
constexpr int lignes = 10500;
constexpr int colonnes = 60;

// Names, a label, a date, a group, the measured columns of the table and a
// few it does not know; values with decimals, some "n.d.".
const QString& classeur_du_laboratoire()
{
    // Static, so the folder and its workbook last until the process ends, and the reference
    // returned stays valid.
    static QTemporaryDir dossier;
    static QString chemin;
    // A later call, as when the benchmark is repeated, gets the same path without building the
    // workbook again.
    if (!chemin.isEmpty()) return chemin;
    chemin = dossier.filePath(QStringLiteral("laboratoire.xlsx"));
    // The copy gives ecrire_xlsx_modifie an existing workbook to start from and leaves the test
    // data untouched.
    QFile::copy(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/analyses_tableur.xlsx")),
        chemin);
    // QFile::copy carries the permissions over, so a read-only source would give a copy that
    // cannot be rewritten.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    QStringList entetes;
    for (const char16_t* c : {u"Nom",
                              u"Libellé",
                              u"Date",
                              u"Groupe",
                              u"Température (°C)",
                              u"pH",
                              u"Conductivité (µS/cm)",
                              u"Calcium",
                              u"Magnésium",
                              u"Sodium",
                              u"Potassium",
                              u"Bicarbonates",
                              u"Chlorures",
                              u"Sulfates",
                              u"Nitrates",
                              u"Silice",
                              u"Fer",
                              u"Fe(II)",
                              u"Fe(III)",
                              u"Mn",
                              u"Sr",
                              u"Li+",
                              u"Al",
                              u"NH4",
                              u"CO3",
                              u"PO4",
                              u"NO2",
                              u"HS-",
                              u"S2-",
                              u"F",
                              u"Br",
                              u"CO2",
                              u"H4SiO4",
                              u"TOC",
                              u"18O",
                              u"13C",
                              u"a_C14",
                              u"2H",
                              u"3H",
                              u"eH",
                              u"densité",
                              u"O2",
                              u"Débit",
                              u"TAC",
                              u"c25Lab"})
        entetes.append(QString::fromUtf16(c));
    // The size is read before the append, so the number is the heading's zero-based position: 45
    // headings are listed above, and the fillers run from "Divers 45" to "Divers 59".
    while (entetes.size() < colonnes)
        entetes.append(QStringLiteral("Divers %1").arg(entetes.size()));
    std::vector<CelluleEcrite> cellules;
    // The cast comes first so that the product is computed in size_t; the 630,000 cells reserved
    // are exactly those pushed below, headings included.
    cellules.reserve(static_cast<size_t>(lignes) * colonnes);
    for (int c = 1; c <= colonnes; ++c)
        cellules.push_back({1, c, entetes.at(c - 1)});
    // Row 1 holds the headings and counts in lignes, which leaves 10,499 analyses.
    for (int l = 2; l <= lignes; ++l) {
        cellules.push_back({l, 1, QStringLiteral("Forage n° %1").arg(l)});
        cellules.push_back({l, 2, QStringLiteral("Nappe alluviale, amont")});
        // The day stays between 01 and 28, padded to two digits, so every date exists: row 2 gives
        // 03/05/2023.
        cellules.push_back({l, 3, QStringLiteral("%1/05/2023").arg(l % 28 + 1, 2, 10, QLatin1Char('0'))});
        cellules.push_back({l, 4, QString::number(l % 30 + 1)});
        // Row 2, column 5 holds 0.37 * 2 + 5 = 5.740; row 92, column 5 holds "n.d." because 92 + 5
        // = 97.
        for (int c = 5; c <= colonnes; ++c)
            cellules.push_back(
                {l, c,
                 (l + c) % 97 == 0 ? QStringLiteral("n.d.") : QString::number(0.37 * (l % 997) + c, 'f', 3)});
    }
    const ResultatClasseur r = ecrire_xlsx_modifie(chemin, chemin, 1, cellules);
    // Goes to stderr to stay out of the benchmark's report on standard output.
    std::fprintf(stderr, "laboratoire.xlsx: %s, %lld bytes\n", r.ok() ? "written" : "NOT written",
                 static_cast<long long>(QFile(chemin).size()));
    return chemin;
}

void BM_import_complet(benchmark::State& state)
{
    const QString& chemin = classeur_du_laboratoire();
    for (auto _ : state) {
        // Without this reset, a pass would start from the rows and columns the previous import
        // left.
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        if (!connecter_tableur(chemin)) state.SkipWithError("workbook not opened");
        if (importer_xls_complet(projet(), *feuille_connectee(), chemin) != IssueFeuille::importee)
            state.SkipWithError("sheet not imported");
        deconnecter_tableur();
    }
    // Read after the loop, so both counters describe the table as the last pass left it.
    state.counters["analyses"] = projet().nb_analyse;
    state.counters["colonnes"] = tableau().analyses.ColCount();
}
BENCHMARK(BM_import_complet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
