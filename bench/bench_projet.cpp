// Saves and opens a full-size project (10,500 analyses) through memory buffers.
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"

#include <QBuffer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int lignes = 10500;

void remplir()
{
    // A first construction without extra columns, as at start-up.
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    g.setRowCount(lignes + 1);
    // Every column from "T°C" on holds a number, as after a chemistry run.
    const int premiere = indice(QStringLiteral("T°C"));
    for (int r = 1; r <= lignes; ++r) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QStringLiteral("Forage n° %1").arg(r));
        g.setCells(2, r, QStringLiteral("Campagne d'été"));
        g.setCells(projet().col_groupe, r, QString::number(r % 30 + 1));
        for (int c = premiere; c < g.ColCount(); ++c)
            g.setCells(c, r, QString::number(0.37 * (r % 997) + c, 'g', 6));
    }
    projet().nb_analyse = lignes;
}

QByteArray ecrire()
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    enregistrer_vrn(projet(), b);
    return b.data();
}

void BM_enregistrer_projet(benchmark::State& state)
{
    remplir();
    qint64 octets = 0;
    for (auto _ : state)
        octets = ecrire().size();
    state.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_enregistrer_projet)->UseRealTime()->Unit(benchmark::kMillisecond);

// A save to a file, and the floor it is measured against: the same bytes
// written to a file with the same durability, nothing more. A save syncs the
// file to the disk before it replaces the former one, so the floor syncs too
// (through the same open and commit); without the sync it would measure the
// page cache against the disk.
void BM_enregistrer_fichier(benchmark::State& state)
{
    remplir();
    QTemporaryDir d;
    const QString nom = d.filePath(QStringLiteral("p.vrn"));
    for (auto _ : state)
        benchmark::DoNotOptimize(enregistrer_vrn(projet(), nom));
}
BENCHMARK(BM_enregistrer_fichier)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ecrire_brut(benchmark::State& state)
{
    remplir();
    const QByteArray octets = ecrire();
    QTemporaryDir d;
    const QString nom = d.filePath(QStringLiteral("p.vrn"));
    for (auto _ : state) {
        QSaveFile f(nom);
        ouvrir_enregistrement(f);
        benchmark::DoNotOptimize(f.write(octets));
        benchmark::DoNotOptimize(valider_enregistrement(f));
    }
}
BENCHMARK(BM_ecrire_brut)->UseRealTime()->Unit(benchmark::kMillisecond);

// A read-only buffer over the file's bytes, as a reader sees it.
struct Tampon {
    explicit Tampon(const QByteArray& octets)
    {
        b.setData(octets);
        b.open(QIODevice::ReadOnly);
    }
    QBuffer b;
};

void BM_ouvrir_projet(benchmark::State& state)
{
    remplir();
    const QByteArray octets = ecrire();
    for (auto _ : state) {
        Tampon t(octets);
        benchmark::DoNotOptimize(ouvrir_vrn(projet(), t.b, true));
    }
    state.counters["analyses"] = projet().nb_analyse;
}
BENCHMARK(BM_ouvrir_projet)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor an open is measured against: the same bytes read, decoded and
// split into lines, nothing more.
void BM_lire_et_decouper(benchmark::State& state)
{
    remplir();
    const QByteArray octets = ecrire();
    for (auto _ : state) {
        Tampon t(octets);
        benchmark::DoNotOptimize(decouper_lignes(lire_texte(t.b).texte));
    }
}
BENCHMARK(BM_lire_et_decouper)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same floor as the reader now walks a file: its lines found in the
// bytes, then each decoded into one buffer, without the text made whole.
void BM_lire_lignes_octets(benchmark::State& state)
{
    remplir();
    const QByteArray octets = ecrire();
    for (auto _ : state) {
        Tampon t(octets);
        const LectureLignes lu = lire_lignes_octets(t.b);
        QString ligne;
        qsizetype n = 0;
        for (qsizetype i = 0; i < lu.lignes.size(); ++i) {
            lu.lignes.decoder(i, ligne);
            n += ligne.size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_lire_lignes_octets)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
