// The whole table of 10,500 analyses to presse_papier.txt and the clipboard,
// and a DIONEX report of 10,500 lines read into the table.
#include "core/projet.h"
#include "core/tableau.h"
#include "io/export_tableau.h"
#include "io/prn.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int lignes = 10500;

// The clipboard needs a QGuiApplication. It is built on the first call and then shared; argc and
// argv are static because Qt keeps referring to them for the life of the application.
QGuiApplication& application()
{
    static int argc = 1;
    static char nom[] = "bench_export_tableau";
    static char* argv[] = {nom, nullptr};
    // Has to come before the constructor, which picks the platform plugin. Offscreen lets the
    // benchmark run without a display, and a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// Every cell filled as after a chemistry run: the ion cells with their five values.
void remplir_tableau()
{
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    // These two columns bound the ion cells: each column from Ca to SiO2, both included, gets five
    // fields separated by "|". In row 90, for example, the second field is 0.02 x (90 % 89) =
    // 0.0200.
    const int ca = g.colonneEntete(u"Ca"), sio2 = g.colonneEntete(u"SiO2");
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    // One buffer serves all rows; every column is assigned again on each pass, so nothing is left
    // over from the previous row.
    std::vector<QString> textes(static_cast<size_t>(g.ColCount()));
    // One flag per column, all set, as each row is written whole.
    const std::vector<char> toutes(static_cast<size_t>(g.ColCount()), 1);
    for (int r = 1; r <= lignes; ++r) {
        for (int c = 0; c < g.ColCount(); ++c) {
            QString& t = textes[static_cast<size_t>(c)];
            if (c == 0)
                t = QString::number(r);
            else if (c == 1)
                t = QStringLiteral("Forage %1").arg(r);
            else if (c >= ca && c <= sio2)
                t = QStringLiteral("%1|%2|0.71|%3|1.0")
                        .arg(0.37 * (r % 997) + c, 0, 'f', 3)
                        .arg(0.02 * (r % 89), 0, 'f', 4)
                        .arg(0.01 * c, 0, 'f', 4);
            else
                t = QString::number(0.13 * (r % 991) + c, 'f', 3);
        }
        g.setCellsLigne(r, textes, toutes);
    }
    // Set by hand, since the rows did not come through an import.
    projet().nb_analyse = lignes;
}

// The argument goes into the `valeur` option, so the same table is exported in three ways.
// Building the lines, writing the file and setting the clipboard are timed together.
void BM_export_presse_papier(benchmark::State& state)
{
    application();
    remplir_tableau();
    QTemporaryDir dossier;
    OptionsExportTableau o;
    o.contenu = 3;
    o.valeur = static_cast<int>(state.range(0));
    qsizetype taille = 0;
    for (auto _ : state) {
        const ExportTableau e = construire_export(tableau().analyses, tableau().legende, o);
        const EcriturePressePapier w = ecrire_presse_papier(dossier.path(), e.lignes);
        QGuiApplication::clipboard()->setText(w.texte);
        // Kept from the last pass to report the text's length in characters.
        taille = w.texte.size();
    }
    state.counters["lignes"] = lignes;
    state.counters["caracteres"] = static_cast<double>(taille);
}
BENCHMARK(BM_export_presse_papier)->Arg(0)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_lire_prn(benchmark::State& state)
{
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("rapport.prn"));
    // Three blocks of 3,500 samples: 10,500 lines, one row per sample.
    QString t = QStringLiteral("\"Rapport\",\"\",\"Cations\"\r\n");
    // Each block opens with its own analyte line, then repeats the same 3,500 sample names, so a
    // sample's three values are spread over the report.
    for (const char* bloc : {"\"\",\"\",\"Na\"", "\"\",\"\",\" K\"", "\"\",\"\",\"Ca\""}) {
        t += QString::fromLatin1(bloc) + QStringLiteral("\r\n");
        // Row 8 gives sample "E8 x2", since 8 % 7 + 1 = 2, with the value 0.37 x 8 = 2.960.
        for (int r = 1; r <= lignes / 3; ++r)
            t += QStringLiteral("\"%1\",\"\",\"E%1 x%2\",\"%3\",\"mg/L\",\"0.011\",\"0.0500\",\"\",\"1\"\r\n")
                     .arg(r)
                     .arg(r % 7 + 1)
                     .arg(0.37 * (r % 997), 0, 'f', 3);
    }
    ecrire_fichier_texte(fichier, t);
    // The table is initialised once, before the loop, so later passes read the report into a table
    // that already went through a read.
    for (auto _ : state)
        benchmark::DoNotOptimize(lire_prn(projet(), fichier, OptionsPrn{}));
    state.counters["analyses"] = projet().nb_analyse;
}
BENCHMARK(BM_lire_prn)->Unit(benchmark::kMillisecond);

} // namespace
