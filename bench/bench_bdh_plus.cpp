// The BDH+ export at the table's largest: 10,500 analyses, 30 parameters, the
// three files built and written.
#include "core/grille.h"
#include "io/bdh_plus.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_ExportBdh(benchmark::State& state)
{
    // Everything up to the loop is prepared once and stays out of the timing, which covers
    // building the contents and writing the files.
    const int lignes = static_cast<int>(state.range(0));
    const int parametres = 30;
    // Six fixed columns come first, so parameter p sits in column 6 + p; row 0 holds the headers
    // and analyses start at row 1.
    Grille g(6 + parametres, lignes + 1);
    const char16_t* fixes[] = {u"Nom", u"Libellé", u"Date", u"Heure", u"Minute", u"Débit"};
    for (int c = 0; c < 6; ++c)
        g.setCells(c, 0, QString::fromUtf16(fixes[c]));
    FormatageBdh f;
    // A heading entry comes first, so parameter p is entry p + 1, under the same name as its grid
    // header.
    f.tableau.push_back({QStringLiteral("colonne"), {}, {}, {}, {}, {}, {}});
    for (int p = 0; p < parametres; ++p) {
        const QString nom = QStringLiteral("P") + QString::number(p);
        g.setCells(6 + p, 0, nom);
        f.tableau.push_back({nom, QStringLiteral("param ") + nom, QStringLiteral("mg/L"),
                             QStringLiteral("méthode"), QStringLiteral("0.5"), QStringLiteral("laboratoire"),
                             QString()});
    }
    for (int k = 0; k < 13; ++k)
        f.colonnes_mesures << QStringLiteral("m") + QString::number(k);
    for (int k = 0; k < 15; ++k)
        f.colonnes_echantillons << QStringLiteral("e") + QString::number(k);
    for (int k = 0; k < 6; ++k)
        f.colonnes_debits << QStringLiteral("d") + QString::number(k);
    f.texte_debit = QStringLiteral("discharge");
    // The fixed seed gives the same table on every run, which keeps timings comparable.
    std::mt19937 alea(3);
    std::uniform_real_distribution<double> valeur(0, 500);
    {
        // The inner block ends the Lot before the export reads the grid.
        Grille::Lot lot(g);
        for (int r = 1; r <= lignes; ++r) {
            // With 10,500 rows, each of the 700 names comes back 15 times: rows 1, 701 and 1401
            // are all "Source 1".
            g.setCells(0, r, QStringLiteral("Source ") + QString::number(r % 700));
            g.setCells(1, r, QStringLiteral("ID-") + QString::number(r));
            g.setCells(2, r, QStringLiteral("2019-05-17T10:30:00"));
            g.setCells(5, r, QString::number(valeur(alea), 'f', 2));
            for (int p = 0; p < parametres; ++p)
                g.setCells(6 + p, r, QString::number(valeur(alea), 'f', 3) + QStringLiteral("|0.9"));
        }
    }
    // Covers "Source 0" to "Source 699", the full range of r % 700 above; noms and altitudes grow
    // together, so index k describes the same source in both.
    for (int k = 0; k < 700; ++k) {
        f.noms << QStringLiteral("Source ") + QString::number(k);
        f.altitudes << QString::number(400 + k);
    }
    QTemporaryDir dossier;
    ReglagesBdh r;
    r.prefixe = QStringLiteral("BDH_2019_2020");
    r.repertoire = dossier.path();
    r.site = QStringLiteral("site");
    for (auto _ : state) {
        const ContenuBdh c = construire_bdh(g, lignes, f, r, QStringLiteral("donnees_2019_2020.vrn"));
        const QString e = ecrire_fichiers_ensemble(chemins_bdh(r), {c.chimie, c.echantillons, c.debits});
        // One chemistry line is expected per analysis and parameter: 10,500 x 30 = 315,000. A
        // write error or another count marks the benchmark as failed.
        if (!e.isEmpty() || c.nb_lignes_chimie != lignes * parametres)
            state.SkipWithError("export incomplet");
        benchmark::DoNotOptimize(c.nb_debits);
    }
}
BENCHMARK(BM_ExportBdh)->Arg(10500)->Unit(benchmark::kMillisecond);

} // namespace
