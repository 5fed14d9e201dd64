// The main window headless.
// BM_Demarrage: the program started as its main() does (a process of its own,
// splash included) on the example project and on 10,500 analyses made from it,
// up to the first paint of the table showing the file's rows, the reading and
// its run over, so that the table scrolls (manual time, from the process's
// launch); counters: the first paint of the table, whatever it showed, the
// splash pause, and the peak and resident memory 1.5 s later, once the work
// start-up left for the event loop is done.
// BM_RepeintApresCalculer: "Calculer" on 10,500 analyses: the time from the
// run's end to the end of the table's next paint (manual time), with the run's
// own time and the window's resident memory as counters.
#include "app/demarrage.h"
#include "app/form1.h"
#include "chemins_test.h"
#include "core/calcul.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "memoire_bench.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/fenetres/splash.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Set in the started process: the program's own start-up watched from inside.
const char* const variable_enfant = "VELLARIN_BENCH_DEMARRAGE";

// Nanoseconds of the system-wide monotonic clock, the same in every process.
long long maintenant_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// In the started process: notes the splash pause and the table's first
// paints, then, the start-up work left for the event loop done, prints one
// line of measures and ends the process without the quit question.
class Observateur : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (SplashForm && o == SplashForm) {
            if (e->type() == QEvent::Close) debut_pause_ = maintenant_ns();
            if (e->type() == QEvent::Hide && debut_pause_ && !pause_) pause_ = maintenant_ns() - debut_pause_;
        }
        if (e->type() == QEvent::Paint && Form1 && Form1->StringGrid1 &&
            o == Form1->StringGrid1->viewport()) {
            if (!premiere_) premiere_ = maintenant_ns();
            if (!donnees_ && projet().nb_analyse >= 1 && !Form1->operation_en_cours()) {
                donnees_ = maintenant_ns();
                // The rows shown: what start-up left for later runs now, then the memory is read.
                QTimer::singleShot(1500, this, &Observateur::terminer);
            }
        }
        return false;
    }

private:
    void terminer()
    {
        std::printf("mesures %lld %lld %lld %d %.1f %.1f\n", premiere_, donnees_, pause_, projet().nb_analyse,
                    memoire_Mo("VmHWM:"), memoire_Mo("VmRSS:"));
        std::fflush(stdout);
        std::_Exit(0);
    }

    long long debut_pause_ = 0, pause_ = 0, premiere_ = 0, donnees_ = 0;
};

void observer_demarrage()
{
    if (qEnvironmentVariableIsEmpty(variable_enfant)) return;
    qApp->installEventFilter(new Observateur);
}
Q_COREAPP_STARTUP_FUNCTION(observer_demarrage)

// The example project's path.
QString chemin_exemple()
{
    return QDir::cleanPath(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/exemple.vrn")));
}

// The program on `fichier` in a process of its own, in folders of `dossier`;
// false with `erreur` set when it did not show the rows.
struct Demarrage {
    double total_ms = 0, premiere_ms = 0, pause_ms = 0, pic_Mo = 0, rss_Mo = 0;
    int analyses = 0;
};
bool demarrer(const QString& fichier, const QString& dossier, Demarrage& d, QString& erreur)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable_enfant), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dossier);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dossier + QStringLiteral("/donnees"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier);
    env.insert(QStringLiteral("TMPDIR"), dossier);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long debut = maintenant_ns();
    p.start(QCoreApplication::applicationFilePath(), {fichier});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        erreur = QStringLiteral("le programme n'a pas montré le fichier");
        return false;
    }
    const QList<QByteArray> m = p.readAllStandardOutput().trimmed().split(' ');
    if (m.size() != 7 || m[0] != "mesures" || m[2].toLongLong() == 0) {
        erreur = QStringLiteral("mesures absentes");
        return false;
    }
    d.premiere_ms = static_cast<double>(m[1].toLongLong() - debut) / 1e6;
    d.total_ms = static_cast<double>(m[2].toLongLong() - debut) / 1e6;
    d.pause_ms = static_cast<double>(m[3].toLongLong()) / 1e6;
    d.analyses = m[4].toInt();
    d.pic_Mo = m[5].toDouble();
    d.rss_Mo = m[6].toDouble();
    return true;
}

// range(0): 0 the example, else that many analyses made from it.
void BM_Demarrage(benchmark::State& state)
{
    QTemporaryDir dossier;
    QString fichier = chemin_exemple();
    const int n = static_cast<int>(state.range(0));
    if (n > 0) {
        fichier = dossier.filePath(QStringLiteral("eaux.vrn"));
        QProcess p;
        p.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/eaux_bruitees"),
            {QString::number(n), chemin_exemple(), fichier, dossier.filePath(QStringLiteral("eaux.pqi"))});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("eaux_bruitees a échoué");
            return;
        }
    }
    const QString maison = dossier.filePath(QStringLiteral("maison"));
    QDir().mkpath(maison);
    QFile::setPermissions(maison, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Demarrage d;
    QString erreur;
    // A first start makes the program's folder, as the user's first run did.
    if (!demarrer(fichier, maison, d, erreur)) {
        state.SkipWithError(erreur.toStdString().c_str());
        return;
    }
    double premiere = 0, pause = 0;
    for (auto _ : state) {
        if (!demarrer(fichier, maison, d, erreur)) {
            state.SkipWithError(erreur.toStdString().c_str());
            return;
        }
        state.SetIterationTime(d.total_ms / 1000);
        premiere += d.premiere_ms;
        pause += d.pause_ms;
    }
    const double k = static_cast<double>(state.iterations());
    state.counters["premiere_peinture_ms"] = premiere / k;
    state.counters["pause_splash_ms"] = pause / k;
    state.counters["analyses"] = d.analyses;
    state.counters["pic_Mo"] = d.pic_Mo;
    state.counters["rss_Mo"] = d.rss_Mo;
}
BENCHMARK(BM_Demarrage)->Arg(0)->Arg(10500)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Notes when the table's viewport receives a paint.
class Peintures : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) peinte = true;
        return false;
    }
    bool peinte = false;
};

// The example project's analyses repeated up to n rows.
bool grand_tableau(int n)
{
    if (!ouvrir_vrn(projet(), chemin_exemple(), true)) return false;
    Grille& g = tableau().analyses;
    const int base = projet().nb_analyse;
    Grille::Lot lot(g);
    g.setRowCount(n + 1);
    for (int r = base + 1; r <= n; ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            g.setCells(c, r, g.Cells(c, (r - 1) % base + 1));
    projet().nb_analyse = n;
    return true;
}

void BM_RepeintApresCalculer(benchmark::State& state)
{
    QTemporaryDir dossier;
    definir_rep_programme(dossier.path());
    InviteScriptee invite;
    InviteTemporaire garde(invite);
    creer_fenetres();
    if (!grand_tableau(static_cast<int>(state.range(0)))) {
        state.SkipWithError("exemple.vrn illisible");
        detruire_fenetres();
        return;
    }
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) state.SkipWithError("fenêtre non exposée");
    Peintures peintures;
    Form1->StringGrid1->viewport()->installEventFilter(&peintures);
    QCoreApplication::processEvents();
    double calcul_ms = 0;
    for (auto _ : state) {
        peintures.peinte = false;
        // What the "Calculer" button does, keeping the run's summary.
        etat_programme().arret_demande = false;
        liens_lecture().recalcul_seul = true;
        const ResumeCalcul r = Form1->lancer_calcul();
        QElapsedTimer attente;
        attente.start();
        while (!peintures.peinte && attente.elapsed() < 5000)
            QCoreApplication::processEvents();
        const qint64 fin = QDateTime::currentMSecsSinceEpoch();
        if (!peintures.peinte) {
            state.SkipWithError("pas de peinture après le calcul");
            break;
        }
        state.SetIterationTime(static_cast<double>(fin - r.fin_calcul.toMSecsSinceEpoch()) / 1000);
        calcul_ms = r.t_calcul * 1000;
    }
    state.counters["calcul_ms"] = calcul_ms;
    state.counters["rss_Mo"] = memoire_Mo("VmRSS:");
    state.counters["pic_Mo"] = memoire_Mo("VmHWM:");
    Form1->StringGrid1->viewport()->removeEventFilter(&peintures);
    detruire_fenetres();
    definir_rep_programme(QString());
}
BENCHMARK(BM_RepeintApresCalculer)->Arg(10500)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The started process is the program itself.
    if (!qEnvironmentVariableIsEmpty(variable_enfant)) return programme_principal(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
