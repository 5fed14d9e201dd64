// "Calculer" in the main window on 10,500 analyses, headless: the time from
// the run's end to the end of the table's next paint (manual time), with the
// run's own time and the window's resident memory as counters.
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
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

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
    const QString exemple = QDir::cleanPath(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/exemple.vrn")));
    if (!ouvrir_vrn(exemple, true)) return false;
    Grille& g = tableau().StringGrid1;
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
        arret_demande = false;
        recalcul_seul = true;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
