// The main window's legend tools: copies to the diagrams' group tables, F9,
// erase, sort, paste and copy, and the name matching with its undo.
#include "app/form1_legende.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/reglages_fenetres.h"
#include "fixture_fenetres.h"
#include "platform/invite.h"
#include "tests/core/fixture_extraits.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Answers like the scripted prompt, and notes what "Coller" shows meanwhile.
class InviteColler : public InviteScriptee {
public:
    // Left null, no preview is noted; SetUp points it at the legend tools' Memo1 before a test can
    // raise a question.
    QPlainTextEdit* memo = nullptr;
    // One entry for each question asked while the memo is visible, in the order asked.
    QStringList apercus;

    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override
    {
        // The text is read before the scripted answer is returned, while the tool is still
        // waiting; once the click has returned the memo is hidden again and the preview could not
        // be checked.
        if (memo && memo->isVisible()) apercus << memo->toPlainText();
        return InviteScriptee::message_dlg(titre, options, message, bouton_oui, bouton_non);
    }
};

// Runs each test on a shown main window with the extract's analyses loaded. The legend and the
// analyses belong to the shared tableau(), so what a test writes there has to be cleared before
// the next one.
class OutilsLegendeFenetre : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        Form1->resize(1400, 900);
        // A child widget counts as visible only when its window is shown, and the tests check
        // isVisible() on Panel60 and Memo1.
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        o = Form1->outils_legende;
        ASSERT_NE(o, nullptr);
        script.memo = o->Memo1;
        projet().nb_analyse = remplir_analyses_extrait(tableau().analyses);
    }
    void TearDown() override
    {
        for (TBlocNotes* b : blocs_notes_ouverts())
            b->close();
        // Qt runs deferred deletions from the event loop, which a test does not return to by
        // itself; sending them here lets closed note windows go before the base teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        projet().nb_analyse = 0;
        for (int r = 1; r <= 30; ++r)
            legende().setCells(1, r, QString());
        FenetresNeuves::TearDown();
    }
    static Grille& legende() { return tableau().legende; }
    static QStringList legendes()
    {
        QStringList l;
        for (int r = 1; r <= 30; ++r)
            l << legende().Cells(1, r);
        return l;
    }
    // Looks the sample up by name, not by row, so it still works after a sort or a deleted row.
    // "?" means no such sample, which keeps it apart from an empty group.
    static QString groupe_de(const char* nom)
    {
        const Grille& g = tableau().analyses;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            if (g.Cells(indice(QStringLiteral("Nom")), r) == QString::fromUtf8(nom))
                return g.Cells(indice(QStringLiteral("Groupe")), r);
        return QStringLiteral("?");
    }

    TForm1::OutilsLegende* o = nullptr;
    InviteColler script;
    // Declared after script on purpose: members are destroyed in reverse order, so the guard goes
    // while the prompt it refers to still exists.
    InviteTemporaire garde{script};
};

TEST_F(OutilsLegendeFenetre, QuitterLaLegendeCopieVersLesTroisTables)
{
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    Form1->StringGrid2->setFocus();
    // The legend must really be in editing before the focus moves on, as leaving it is what
    // triggers the copy.
    QTRY_VERIFY(Form1->StringGrid2->editionEnPlace());
    legende().setCells(1, 4, QStringLiteral("Forages"));
    Form1->StringGrid1->setFocus();
    QTRY_VERIFY(!Form1->StringGrid2->editionEnPlace());
    // Group n sits on row n of each table: row 4 gets "4" in column 0 and the legend text in
    // column 2.
    for (Grille* g : {&groupes_piper(), &reglages_fenetres().xy.groupes, &Form2->StringGrid2,
                      &Form3->StringGrid2, &Form10->StringGrid2}) {
        EXPECT_EQ(g->Cells(2, 4), QStringLiteral("Forages"));
        EXPECT_EQ(g->Cells(0, 4), QStringLiteral("4"));
    }

    // A click on the window's background copies them too.
    legende().setCells(1, 5, QStringLiteral("Sources"));
    auto* fond = qobject_cast<QScrollArea*>(Form1->centralWidget())->widget();
    QTest::mouseClick(fond, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(Form2->StringGrid2.Cells(2, 5), QStringLiteral("Sources"));
}

TEST_F(OutilsLegendeFenetre, F9RecopieVersLeBas)
{
    Form1->activateWindow();
    Form1->StringGrid2->setFocus();
    // The cases build on each other. Row 30 is the last, so its text stays single; the refusal
    // leaves "non" on row 28 alone; the last case then overwrites rows 28, 29 and 30, "trente"
    // included, which makes three copies.
    const struct {
        int ligne;
        bool oui;
        const char* texte;
        int recopies;
    } cas[] = {{30, true, "trente", 1}, {28, false, "non", 1}, {28, true, "bas", 3}};
    for (const auto& c : cas) {
        legende().setCells(1, c.ligne, QString::fromUtf8(c.texte));
        Form1->StringGrid2->placer_cellule(1, c.ligne);
        script.reponses_confirmer = {c.oui};
        script.vus.clear();
        QTest::keyClick(Form1->StringGrid2, Qt::Key_F9);
        ASSERT_EQ(script.vus.size(), 1) << c.texte;
        EXPECT_EQ(script.vus[0], QString::fromUtf8(c.texte) + ww(303));
        EXPECT_EQ(legendes().count(QString::fromUtf8(c.texte)), c.recopies) << c.texte;
    }
    // Index 26 is row 27: the row above the current one stays empty.
    EXPECT_EQ(legendes().mid(26),
              QStringList({QString(), QStringLiteral("bas"), QStringLiteral("bas"), QStringLiteral("bas")}));
}

TEST_F(OutilsLegendeFenetre, EffacerTrierCollerCopier)
{
    const QStringList depart = {QStringLiteral("d"), QStringLiteral("c"),    QString(),
                                QStringLiteral("a"), QStringLiteral("zinc"), QStringLiteral("Alpha")};
    for (int r = 1; r <= depart.size(); ++r)
        legende().setCells(1, r, depart[r - 1]);

    // "Copier": two empty legends in a row end the list.
    o->Panel57->click();
    // The single hole on row 3 comes out as an empty line and does not stop the copy.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("d\nc\n\na\nzinc\nAlpha\n"));

    // The sort starts at the current row: d, c and the hole stay, while a, zinc, Alpha become a,
    // Alpha, zinc. Case is ignored, otherwise "Alpha" would come before "a".
    legende().Row = 4;
    script.reponses_confirmer = {true};
    o->Panel67->click();
    EXPECT_EQ(legendes().mid(0, 6),
              QStringList({QStringLiteral("d"), QStringLiteral("c"), QString(), QStringLiteral("a"),
                           QStringLiteral("Alpha"), QStringLiteral("zinc")}));

    // "Coller" shows the lines first; past group 30 they are dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\nz\n"));
    legende().Row = 29;
    // Two clicks, two answers: the refusal must leave row 29 empty, the acceptance then pastes.
    script.reponses_dlg = {u'N', u'O'};
    o->Panel56->click();
    EXPECT_EQ(legende().Cells(1, 29), QString());
    o->Panel56->click();
    EXPECT_EQ(script.apercus, QStringList({QStringLiteral("x\ny\nz\n"), QStringLiteral("x\ny\nz\n")}));
    EXPECT_FALSE(o->Memo1->isVisible());
    // From row 29 only two lines fit, so x and y land on rows 29 and 30 and z is lost, although
    // the preview showed all three.
    EXPECT_EQ(legendes().mid(28), QStringList({QStringLiteral("x"), QStringLiteral("y")}));

    legende().Row = 2;
    script.reponses_dlg = {u'O'};
    o->Panel53->click();
    EXPECT_EQ(legendes().mid(0, 2), QStringList({QStringLiteral("d"), QString()}));
    // Joining all 30 rows shows that erasing from row 2 cleared everything down to the end, the
    // pasted x and y included.
    EXPECT_EQ(legendes().join(QString()), QStringLiteral("d"));
    EXPECT_TRUE(projet().donnees_modifiees);
}

TEST_F(OutilsLegendeFenetre, GrouperPuisAnnulerApresUnTri)
{
    legende().setCells(1, 3, QStringLiteral("Source, Forage"));
    legende().setCells(1, 7, QStringLiteral("Fontaine"));
    o->Panel55->click();
    EXPECT_TRUE(o->Panel60->isVisible());
    o->RadioGroup10->setItemIndex(1);
    script.reponses_confirmer = {true};
    o->Panel61->click();
    EXPECT_EQ(script.vus.last(),
              QStringLiteral("4  correspondances  trouvées et 4 modifications effectuées"));
    // The group given is the row number of the matching legend, here 3.
    EXPECT_EQ(groupe_de("source-b"), QStringLiteral("3"));
    EXPECT_EQ(groupe_de("Le puits Nord"), QString());

    // Sorting between the matching and its undo moves the samples to other rows, so groups put
    // back by row number would reach the wrong ones.
    Form1->trier(QLatin1Char('A'), indice(QStringLiteral("Nom")));
    // A legend changed after the matching is put back as well: "autre" gives way to the text held
    // when the matching ran.
    legende().setCells(1, 3, QStringLiteral("autre"));
    script.reponses_dlg = {u'O'};
    o->Panel62->click();
    for (const AnalyseExtrait& a : analyses_extrait)
        EXPECT_EQ(groupe_de(a.nom), QString::fromUtf8(a.groupe)) << a.nom;
    EXPECT_EQ(legende().Cells(1, 3), QStringLiteral("Source, Forage"));

    // Undone once only.
    script.vus.clear();
    o->Panel62->click();
    EXPECT_EQ(script.vus, QStringList({ww(1851)}));
    o->SpeedButton4->click();
    EXPECT_FALSE(o->Panel60->isVisible());
}

TEST_F(OutilsLegendeFenetre, DesaffecterToutPuisAnnuler)
{
    // Used in order: the first clearing is refused, the second accepted, and the last answer
    // accepts the undo.
    script.reponses_dlg = {u'N', u'O', u'O'};
    o->Panel63->click();
    EXPECT_EQ(groupe_de("SOURCE 12"), QStringLiteral("1"));
    o->Panel63->click();
    for (const AnalyseExtrait& a : analyses_extrait)
        EXPECT_EQ(groupe_de(a.nom), QString()) << a.nom;
    // A row deleted since: the others get their group back, the lost one is told.
    tableau().analyses.supprimerLigne(2);
    // The count is kept apart from the grid, so it has to follow the deleted row.
    --projet().nb_analyse;
    o->Panel62->click();
    EXPECT_EQ(groupe_de("SOURCE 12"), QStringLiteral("1"));
    EXPECT_EQ(groupe_de("Le puits Nord"), QStringLiteral("2"));
    // The argument is the number of samples that could not be found again, here the deleted one.
    EXPECT_EQ(script.vus.last(), ww(1852).arg(1));
}

TEST_F(OutilsLegendeFenetre, FichierDeCorrespondanceEnCopie)
{
    script.reponses_dlg = {u'O'};
    Form1->findChild<QAction*>(QStringLiteral("ListedecorrespondancedescolonnesCaCalciumetc1"))->trigger();
    ASSERT_EQ(blocs_notes_ouverts().size(), 1);
    EXPECT_EQ(blocs_notes_ouverts()[0]->chemin(), chemin(QStringLiteral("Vellarin_correspondance.txt")));
    EXPECT_EQ(script.questions.size(), 1);
    EXPECT_EQ(script.questions[0].titre, ww(814));
}

} // namespace
