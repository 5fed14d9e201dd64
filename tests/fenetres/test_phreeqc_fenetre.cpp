// The main window's PHREEQC panel and launcher, with a stand-in for PHREEQC
// in the program folder.
#include "app/form1.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString partage = (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/phreeqc_outputs/"));

// Gives each test a fresh window over two analyses, with a temporary directory as the program
// folder and scripted answers to the prompts. The phreeqc script, the database and the files of a
// run sit in that directory, so a test can read back what was sent.
class FenetrePhreeqc : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        ASSERT_TRUE(dir.isValid());
        definir_rep_programme(dir.path());
        fenetre = std::make_unique<TForm1>(projet());
        remettre_le_francais();
        fenetre->resize(1200, 800);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        Grille& g = tableau().analyses;
        projet().nb_analyse = 2;
        g.setRowCount(3);
        const struct {
            const char* n;
            const char* nom;
            const char* phreeq;
        } lignes[] = {{"1", "Karst A", "oui"}, {"2", "Puits", ""}};
        // Row 0 is left for the headings, so row r takes lignes[r - 1]: row 1 is Karst A, marked
        // "oui", and row 2 is Puits, unmarked. The tests that count SOLUTION blocks rest on this
        // difference.
        for (int r = 1; r <= 2; ++r) {
            g.setCells(indice(QStringLiteral("n")), r, QString::fromUtf8(lignes[r - 1].n));
            g.setCells(indice(QStringLiteral("Nom")), r, QString::fromUtf8(lignes[r - 1].nom));
            g.setCells(indice(QStringLiteral("Phreeq")), r, QString::fromUtf8(lignes[r - 1].phreeq));
            g.setCells(indice(QStringLiteral("Ca")), r, QStringLiteral("98"));
        }
        ecrire(QStringLiteral("Wateq4f.dat"), QStringLiteral("# base\n"));
        liens_lecture().blocnote_multi = {};
    }
    void TearDown() override
    {
        // A test's handler may capture that test's local variables by reference, so it must not
        // outlive the test.
        liens_lecture().blocnote_multi = {};
        // The window goes while the scripted prompt is still installed. Left to the destructors,
        // it would go after garde and script, which are declared later.
        fenetre.reset();
        projet().nb_analyse = 0;
        init_stringGrid1_n_analyse(projet());
        // The indices read back stay in the main window's hidden grid: the next test starts without them.
        grille_indices_phreeqc().vider();
        definir_rep_programme(QString());
    }
    void ecrire(const QString& nom, const QString& texte)
    {
        // An empty string means the write succeeded. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_EQ(ecrire_fichier_texte(dir.filePath(nom), texte), QString());
    }
    // The stand-in copies a real output to its second argument.
    void phreeqc(const QString& corps)
    {
        const QString f = dir.filePath(QStringLiteral("phreeqc"));
        ecrire(QStringLiteral("phreeqc"), QStringLiteral("#!/bin/sh\n") + corps);
        // The script can only be started as a program with the execute bit; the permissions it
        // already has are kept.
        QFile::setPermissions(f, QFile::permissions(f) | QFile::ExeOwner);
    }
    void phreeqc_copiant()
    {
        // The single quotes keep a path with spaces in one piece for the shell.
        phreeqc(QStringLiteral("cat '") + partage + QStringLiteral("01_KarstspringA.pqo' > \"$2\"\n"));
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> fenetre;
    InviteScriptee script;
    // Declared after script because it is built from it, and so destroyed before it.
    InviteTemporaire garde{script};
};

TEST_F(FenetrePhreeqc, ControlesNommesEtPanneauCache)
{
    ASSERT_NE(fenetre->Panel22, nullptr);
    EXPECT_EQ(fenetre->findChild<QPushButton*>(QStringLiteral("Panel22")), fenetre->Panel22);
    EXPECT_TRUE(fenetre->Panel22->isVisible());
    EXPECT_TRUE(fenetre->Fichier1->actions().contains(fenetre->Phreeq1));
    for (const char* nom : {"Panel51", "Panel52", "SpeedButton3", "RadioGroup8", "Label34", "Label35",
                            "Label36", "Label37", "Label38", "StringGrid5"})
        EXPECT_NE(fenetre->findChild<QWidget*>(QLatin1String(nom)), nullptr) << nom;
    // Being found says nothing about being shown: findChild returns hidden children too, hence
    // these separate checks.
    EXPECT_FALSE(fenetre->Panel51->isVisible());
    EXPECT_FALSE(fenetre->StringGrid5->isVisible());
    // The three-file test never sets this choice, so it relies on item 1 being the initial one.
    EXPECT_EQ(fenetre->RadioGroup8->ItemIndex(), 1);
}

TEST_F(FenetrePhreeqc, ChoixDuModeOuvreEtFermeLePanneau)
{
    // One answer only: the click uses it up, and the second question, finding none left, counts as
    // cancelled.
    script.reponses_dlg = {u'N'};
    fenetre->Panel22->click();
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus.at(0), ww(166) + u'\n' + ww(168) + QStringLiteral("\r\r") + ww(169));
    EXPECT_TRUE(fenetre->Panel51->isVisible());
    fenetre->SpeedButton3->click();
    EXPECT_FALSE(fenetre->Panel51->isVisible());
    // Annuler does nothing.
    fenetre->Phreeq1->trigger();
    EXPECT_FALSE(fenetre->Panel51->isVisible());
    // in.pqi is the input written for a run; neither opening the panel nor cancelling may leave
    // one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("in.pqi"))));
}

TEST_F(FenetrePhreeqc, IndicesCopiesDansLePressePapier)
{
    phreeqc_copiant();
    // A known text goes in first, so that the checks below can pass only if the run replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    fenetre->RadioGroup8->setItemIndex(0);
    script.reponses_dlg = {u'N'};
    fenetre->Button18Click();
    fenetre->Panel52->click();
    const QString presse = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(presse.startsWith(QStringLiteral("nom\tAnhydrite\t"))) << presse.toStdString();
    EXPECT_TRUE(presse.contains(QStringLiteral("1 KarstspringA\t-2.60\t-0.08\t0.08\t")));
    // Item 0 leaves the panel open for another run.
    EXPECT_TRUE(fenetre->Panel51->isVisible());
    // Cells takes the column, then the row: (0, 1) is the first label under the headings.
    EXPECT_EQ(grille_indices_phreeqc().Cells(0, 1), QStringLiteral("1 KarstspringA"));
    // Only the marked row went out.
    const QString entree = lire_fichier_texte(dir.filePath(QStringLiteral("in.pqi"))).texte;
    // The name loses its space on the way out: "Karst A" is written as "KarstA".
    EXPECT_TRUE(entree.startsWith(QStringLiteral("SOLUTION      1  KarstA\n")));
    EXPECT_EQ(entree.count(QStringLiteral("SOLUTION")), 1);
}

TEST_F(FenetrePhreeqc, TroisFichiersVersLAffichageDesFichiers)
{
    phreeqc_copiant();
    QStringList montres;
    QString disposition;
    liens_lecture().blocnote_multi = [&](const QStringList& f, const QString& d) {
        montres = f;
        disposition = d;
    };
    // Shown directly, which skips the question asked by Panel22 and needs no scripted answer for
    // it.
    fenetre->Panel51->show();
    // "Ouverture des trois fichiers" asks for the database first.
    script.reponses_fichiers = {dir.filePath(QStringLiteral("Wateq4f.dat"))};
    fenetre->Panel52->click();
    EXPECT_EQ(montres,
              (QStringList{dir.filePath(QStringLiteral("out.pqo")), dir.filePath(QStringLiteral("resume.pq")),
                           dir.filePath(QStringLiteral("indices.txt"))}));
    EXPECT_EQ(disposition, QStringLiteral("cascade"));
    EXPECT_FALSE(fenetre->Panel51->isVisible());

    // Without a display, the user is told where the files are.
    liens_lecture().blocnote_multi = {};
    // Earlier messages are dropped, so the last one read below must come from this second run.
    script.vus.clear();
    script.reponses_fichiers = {dir.filePath(QStringLiteral("Wateq4f.dat"))};
    // click() needs an enabled button, not a visible one, so the panel closed by the first run
    // need not be reopened.
    fenetre->Panel52->click();
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().contains(dir.filePath(QStringLiteral("resume.pq"))));
}

TEST_F(FenetrePhreeqc, LigneUniqueEnvoyeeParLeTableau)
{
    phreeqc_copiant();
    ASSERT_TRUE(fenetre->crochet_traite_phreeqc);
    fenetre->RadioGroup8->setItemIndex(0);
    // Passing 2 and 2 sends row 2 alone, although its Phreeq cell is empty: the mark does not
    // count on this path.
    fenetre->crochet_traite_phreeqc(u'N', 2, 2);
    const QString entree = lire_fichier_texte(dir.filePath(QStringLiteral("in.pqi"))).texte;
    EXPECT_TRUE(entree.startsWith(QStringLiteral("SOLUTION      2  Puits\n")));
    EXPECT_EQ(entree.count(QStringLiteral("SOLUTION")), 1);
}

// Acts once, as soon as the stop box is on screen: the window then waits for
// PHREEQC, however long the machine's load made the start take.
void quand_attente_visible(QWidget* fenetre, const std::function<void(QProgressDialog*)>& action)
{
    auto* sonde = new QTimer(fenetre);
    sonde->setInterval(10);
    // The action is captured by value because this function returns before the timer first fires;
    // a captured reference would dangle.
    QObject::connect(sonde, &QTimer::timeout, fenetre, [fenetre, sonde, action] {
        auto* attente = fenetre->findChild<QProgressDialog*>(QStringLiteral("attente_phreeqc"));
        // Shown is not enough: a key sent before the window is exposed only hides it.
        if (!attente || !attente->windowHandle() || !attente->windowHandle()->isExposed()) return;
        // Stopped before acting, so that events handled during the action cannot fire it again.
        // The deletion is deferred because this code runs inside the timer's own signal.
        sonde->stop();
        sonde->deleteLater();
        action(attente);
    });
    sonde->start();
}

TEST_F(FenetrePhreeqc, ExecutionBloqueeArreteeParEchap)
{
    phreeqc(QStringLiteral("sleep 30\n"));
    fenetre->RadioGroup8->setItemIndex(0);
    // Escape on the stop box, or the program's stop flag, while the window waits for PHREEQC.
    const std::function<void(QProgressDialog*)> arrets[] = {
        [](QProgressDialog* attente) { QTest::keyClick(attente, Qt::Key_Escape); },
        [](QProgressDialog*) { etat_programme().arret_demande = true; },
    };
    for (const auto& arret : arrets) {
        script.vus.clear();
        // Set up before the click, which returns only once the run has ended; the timer fires in
        // the event loop of that wait.
        quand_attente_visible(fenetre.get(), arret);
        QElapsedTimer t;
        t.start();
        fenetre->Panel52Click();
        // Well before PHREEQC's own 30 s.
        EXPECT_LT(t.elapsed(), 20000);
        // The flag must be down again after either kind of stop, or it would carry over into the
        // next run.
        EXPECT_FALSE(etat_programme().arret_demande);
        ASSERT_FALSE(script.vus.isEmpty());
        EXPECT_TRUE(script.vus.last().contains(QStringLiteral("PHREEQC a été arrêté")));
        // The box must be gone as well, or the next round's timer could find the old one.
        EXPECT_EQ(fenetre->findChild<QWidget*>(QStringLiteral("attente_phreeqc")), nullptr);
    }
}

} // namespace
