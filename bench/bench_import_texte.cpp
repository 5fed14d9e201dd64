// Imports a laboratory text file of 10,500 analyses and 60 columns into the
// table, as the open command does, the chemistry run left out (it has its own).
#include "core/projet.h"
#include "core/tableau.h"
#include "io/import_texte.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Writes a tab-separated file to a temporary folder, then times only its import. The table is set
// up once before the loop, so from the second pass on the import meets what the previous one left.
// The two hooks must be set before the loop, since the import runs with no one there to answer a
// question.
constexpr int lignes = 10500;

// Names, a label and a date, 48 measured columns (values with decimals, some
// "n.d."), and 8 columns the table does not know: 60 in all.
QString texte_du_laboratoire()
{
    QStringList entetes = {QStringLiteral("Sample ID"), QStringLiteral("Libellé"), QStringLiteral("Date")};
    const QStringList mesures = {QStringLiteral("Température (°C)"),
                                 QStringLiteral("pH"),
                                 QStringLiteral("Conductivité (µS/cm)"),
                                 QStringLiteral("Calcium (mg/L)"),
                                 QStringLiteral("Magnésium"),
                                 QStringLiteral("Sodium"),
                                 QStringLiteral("Potassium"),
                                 QStringLiteral("Bicarbonates"),
                                 QStringLiteral("Chlorures"),
                                 QStringLiteral("Sulfates"),
                                 QStringLiteral("Nitrates"),
                                 QStringLiteral("Silice")};
    entetes += mesures;
    for (const char16_t* c : {u"Fer",     u"Fe(II)", u"Fe(III)", u"Mn",     u"Sr",     u"Li+",
                              u"Al",      u"NH4",    u"CO3",     u"PO4",    u"NO2",    u"HS-",
                              u"S2-",     u"F",      u"Br",      u"CO2",    u"H4SiO4", u"TOC",
                              u"18O",     u"13C",    u"a_C14",   u"2H",     u"3H",     u"eH",
                              u"densité", u"O2",     u"Débit",   u"TAC",    u"c25Lab", u"TDS",
                              u"Groupe",  u"n",      u"Cations", u"Anions", u"T°C",    u"Date prélèvement"})
        entetes.append(QString::fromUtf16(c));
    // 51 headings are in place here, so the fillers run from "Divers 51" to "Divers 59".
    while (entetes.size() < 60)
        entetes.append(QStringLiteral("Divers %1").arg(entetes.size()));
    // Two lines come before the analyses: a place line, then the headings.
    QString t =
        QStringLiteral("Lieu : Bassin versant\n") + entetes.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // Sets aside room for 4.2 million characters at once, which spares most of the reallocations
    // as the rows are appended.
    t.reserve(lignes * 400);
    for (int r = 1; r <= lignes; ++r) {
        // The day is not padded, so row 1 reads 2/05/2023.
        t += QStringLiteral("Forage n° %1\tNappe alluviale, amont\t%2/05/2023").arg(r).arg(r % 28 + 1);
        // Starts at 3 because the line above wrote the first three columns. Row 1 begins with 0.37
        // + 3 = 3.370, and row 94 has "n.d." there, as 94 + 3 = 97.
        for (int c = 3; c < 60; ++c) {
            t += QLatin1Char('\t');
            if ((r + c) % 97 == 0)
                t += QStringLiteral("n.d.");
            else
                t += QString::number(0.37 * (r % 997) + c, 'f', 3);
        }
        t += QLatin1Char('\n');
    }
    return t;
}

void BM_importer_fichier_texte(benchmark::State& state)
{
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("laboratoire.txt"));
    ecrire_fichier_texte(fichier, texte_du_laboratoire());
    // Answers mg/L whatever the text passed, so the import never waits for a choice.
    liens_import_texte().choisir_unite = [](const QString&) { return std::optional<Unite>(Unite::mg_l); };
    liens_lecture().calcul_apres_lecture = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(importer_fichier_texte(projet(), fichier));
    state.counters["analyses"] = projet().nb_analyse;
    state.counters["colonnes"] = tableau().analyses.ColCount();
}
BENCHMARK(BM_importer_fichier_texte)->Unit(benchmark::kMillisecond);

} // namespace
