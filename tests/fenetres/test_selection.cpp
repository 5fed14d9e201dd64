/*
 * Drives the program's main window with synthetic mouse events and checks what each gesture leaves
 * in the shared analysis table, the legend, the widgets and the painted pixels. SetUp builds a
 * fresh window and names four rows E1 to E4. A test then turns a table cell into a viewport point,
 * sends the click there and reads the result back from the grid. Questions the window asks go to a
 * scripted prompt, so answers must be queued before the click that raises them. The table, the
 * project and Form9 outlive a single test, which is why they are put back afterwards.
 */
#include "app/form1.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window over a table of four analyses, driven by the mouse.
class FenetreSelection : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        definir_rep_programme(dir.path());
        fenetre = std::make_unique<TForm1>(projet());
        remettre_le_francais();
        fenetre->resize(1400, 800);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        vue = fenetre->StringGrid1;
        Grille& g = tableau().analyses;
        projet().nb_analyse = 4;
        // Five rows hold the header, row 0, and analyses 1 to 4.
        g.setRowCount(5);
        for (int r = 1; r <= 4; ++r) {
            g.setCells(0, r, QString::number(r));
            g.setCells(indice(QStringLiteral("Nom")), r, QStringLiteral("E%1").arg(r));
        }
        init_couleurs_groupes();
        // Cleared last, so that a flag found set later comes from the test's own gestures and not
        // from filling the table.
        projet().donnees_modifiees = false;
    }
    void TearDown() override
    {
        // The window goes first, so that it is no longer there when the table it displays is
        // reinitialised.
        fenetre.reset();
        init_stringGrid1_n_analyse(projet());
        // The temporary directory is deleted with the fixture, so the program must not keep its
        // path.
        definir_rep_programme(QString());
    }

    // Centre of cell (col, row) of the table in its viewport; row counts the header.
    QPoint centre(int col, int row)
    {
        // The model has no header row: grid row 1 is model row 0. Scrolling comes before
        // visualRect because the rectangle is relative to the viewport, and a cell scrolled out of
        // it would give a point no click can reach.
        const QModelIndex i = vue->model()->index(row - 1, col);
        static_cast<QTableView*>(vue)->scrollTo(i);
        return vue->visualRect(i).center();
    }
    QString cellule(const char16_t* nom, int r)
    {
        return tableau().analyses.Cells(indice(QString::fromUtf16(nom)), r);
    }
    int col(const char16_t* nom) { return indice(QString::fromUtf16(nom)); }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> fenetre;
    VueGrille* vue = nullptr;
    InviteScriptee script;
    // Declared after the script it refers to: members are built in order and destroyed in reverse,
    // so the guard never outlives the script. It is also in place before SetUp creates the window.
    InviteTemporaire garde{script};
};

TEST_F(FenetreSelection, DoubleClicsSurLesCellules)
{
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Piper"), 2));
    EXPECT_EQ(cellule(u"Piper", 2), QStringLiteral("CAL"));
    EXPECT_EQ(tableau().analyses.Row, 2);
    EXPECT_TRUE(projet().donnees_modifiees);
    // Row 3 is chosen before row 1, so the expected numbers 1 and 2 follow the order of the clicks
    // and not that of the rows. Double clicking row 3 again withdraws it, and row 1 moves up from
    // 2 to 1.
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Stiff"), 3));
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Stiff"), 1));
    EXPECT_EQ(cellule(u"Stiff", 3), QStringLiteral("1"));
    EXPECT_EQ(cellule(u"Stiff", 1), QStringLiteral("2"));
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Stiff"), 3));
    EXPECT_EQ(cellule(u"Stiff", 1), QStringLiteral("1"));
}

TEST_F(FenetreSelection, EditionSurPlaceSelonLeMode)
{
    auto* par_cellule = fenetre->findChild<QRadioButton*>(QStringLiteral("Modif_cellule_RadioButton1"));
    auto* globale = fenetre->findChild<QRadioButton*>(QStringLiteral("Modif_globale_RadioButton2"));
    ASSERT_NE(par_cellule, nullptr);
    ASSERT_NE(globale, nullptr);
    par_cellule->setChecked(true);
    // The triggers are read after a click because they depend on the column clicked as well as on
    // the mode: with the same button checked, "Ca" refuses typing in place and "Groupe" accepts
    // it.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Ca"), 1));
    EXPECT_EQ(vue->editTriggers(), QAbstractItemView::NoEditTriggers);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Groupe"), 1));
    EXPECT_TRUE(vue->editTriggers() & QAbstractItemView::AnyKeyPressed);
    globale->setChecked(true);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Ca"), 1));
    EXPECT_TRUE(vue->editTriggers() & QAbstractItemView::AnyKeyPressed);
}

TEST_F(FenetreSelection, ClicDroitRemplitLaColonne)
{
    // Answers are used in order: O accepts filling the column from row 1, E cancels the PHREEQC
    // question raised by the second click.
    script.reponses_dlg = {u'O', u'E'};
    QTest::mouseClick(vue->viewport(), Qt::RightButton, {}, centre(col(u"Korjinski"), 1));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(cellule(u"Korjinski", r), QStringLiteral("oui"));
    // Elsewhere, the PHREEQC question for the row.
    int lignes_phreeqc = 0;
    // Stands in for the PHREEQC run and counts its calls, so a cancelled question must leave the
    // counter at 0.
    fenetre->crochet_traite_phreeqc = [&](QChar, int, int) { ++lignes_phreeqc; };
    QTest::mouseClick(vue->viewport(), Qt::RightButton, {}, centre(col(u"pH"), 3));
    ASSERT_EQ(script.vus.size(), 2);
    EXPECT_TRUE(script.vus.back().contains(QStringLiteral("E3")));
    EXPECT_EQ(lignes_phreeqc, 0); // answered Annuler
}

TEST_F(FenetreSelection, DoubleClicSurLEnteteNFigeLesColonnes)
{
    auto* fixes = vue->findChild<QTableView*>(QStringLiteral("colonnes_fixes"));
    ASSERT_NE(fixes, nullptr);
    QHeaderView* h = fixes->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(0) + 5, h->height() / 2);
    // The same header point is used twice, since the gesture is a toggle: one fixed column after
    // the first double click, none after the second.
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(tableau().analyses.FixedCols(), 1);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(tableau().analyses.FixedCols(), 0);
}

TEST_F(FenetreSelection, ExplicationDeLaColonneSousLaSouris)
{
    // The move is sent straight to the table, as the window system would.
    const auto survoler = [this](QPoint p) {
        // No button is held, and Qt does not pass such a move to a widget without mouse tracking,
        // so the check also relies on the viewport having it on. sendEvent returns once the event
        // is handled, so the label can be read at once.
        QMouseEvent e(QEvent::MouseMove, p, vue->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vue->viewport(), &e);
        return fenetre->Label15->text();
    };
    EXPECT_TRUE(survoler(centre(col(u"Ca"), 1)).startsWith(ww(187)));
    EXPECT_TRUE(survoler(centre(col(u"Piper"), 2)).startsWith(ww(193)));
}

TEST_F(FenetreSelection, CellulesPeintesAuxCouleursDuGroupe)
{
    Grille& g = tableau().analyses;
    g.setCells(col(u"Groupe"), 1, QStringLiteral("9"));
    // The current row is kept away from row 1, whose group colour is being checked, because the
    // current row is painted green.
    g.Row = 3;
    g.Col = 1;
    const QModelIndex i = vue->model()->index(0, col(u"Groupe"));
    static_cast<QTableView*>(vue)->scrollTo(i);
    QCoreApplication::processEvents();
    // Grabbed after the scroll, so that the rectangles from visualRect match the picture. Widget
    // coordinates serve directly as pixel coordinates, which holds at a device pixel ratio of 1.
    const QImage image = vue->viewport()->grab().toImage();
    const QRect r = vue->visualRect(i);
    // A corner away from the text.
    EXPECT_EQ(image.pixelColor(r.right() - 2, r.bottom() - 2), QColor(101, 51, 231));
    const QRect courante = vue->visualRect(vue->model()->index(2, col(u"Date")));
    EXPECT_EQ(image.pixelColor(courante.right() - 2, courante.bottom() - 2), QColor(0, 255, 0));
    // "n" takes its row's group colour in the frozen columns too.
    auto* fixes = vue->findChild<QTableView*>(QStringLiteral("colonnes_fixes"));
    const QImage figee = fixes->viewport()->grab().toImage();
    const QRect n = fixes->visualRect(fixes->model()->index(0, 0));
    EXPECT_EQ(figee.pixelColor(n.right() - 2, n.bottom() - 2), QColor(101, 51, 231));
    // Headers by block: "Piper" white, "Ca" the buttons' colour.
    QHeaderView* h = vue->horizontalHeader();
    for (const auto& [nom, couleur] :
         {std::pair{u"Piper", QColor(Qt::white)}, std::pair{u"Groupe", QColor(243, 227, 195)}}) {
        const int c = col(nom);
        // Scrolling shifts the sections, so each column needs its own grab and a position read
        // after it. The sample is taken 4 pixels inside the bottom right corner, clear of the
        // border and the title.
        static_cast<QTableView*>(vue)->scrollTo(vue->model()->index(0, c));
        const QImage entetes = h->viewport()->grab().toImage();
        EXPECT_EQ(entetes.pixelColor(h->sectionViewportPosition(c) + h->sectionSize(c) - 4, h->height() - 4),
                  couleur);
    }
}

TEST_F(FenetreSelection, LegendeVersLeTableau)
{
    VueGrille* legende = fenetre->StringGrid2;
    const QModelIndex fond3 = legende->model()->index(2, 2); // group 3, "Fond"
    static_cast<QTableView*>(legende)->scrollTo(fond3);
    const QRect r = legende->visualRect(fond3);
    QTest::mouseClick(legende->viewport(), Qt::RightButton, {}, r.center());
    EXPECT_EQ(tableau().legende.Row, 3);
    EXPECT_EQ(fenetre->Label42->text(), QStringLiteral("3"));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus.front(), ww(935));
    // The selected group goes into "Groupe" with a double click.
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre(col(u"Groupe"), 4));
    EXPECT_EQ(cellule(u"Groupe", 4), QStringLiteral("3"));

    script.reponses_dlg = {u'O'};
    // Expects one legend per analysis, named after it: legend 2 becomes "E2", and analysis 4 goes
    // from group 3, set just above, to group 4.
    fenetre->Panel23->click();
    EXPECT_EQ(tableau().legende.Cells(1, 2), QStringLiteral("E2"));
    EXPECT_EQ(cellule(u"Groupe", 4), QStringLiteral("4"));

    tableau().analyses.Row = 1;
    script.reponses_dlg = {u'O'};
    fenetre->Panel24->click(); // four legends: groups 1..4 in turn
    EXPECT_EQ(cellule(u"Groupe", 2), QStringLiteral("2"));
}

// Answers yes after typing a prefix length in the question box.
class InviteLongueur : public InviteScriptee {
public:
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& oui, const QString& non) override
    {
        // Called for its record of the message in vus; its answer is ignored in favour of the O
        // returned below.
        InviteScriptee::message_dlg(titre, options, message, oui, non);
        // Noted during the question because the field is hidden again afterwards. isVisibleTo
        // tells whether it would show if the box were open, which works although the box itself is
        // never shown.
        visible = Form9->Edit2->isVisibleTo(Form9);
        Form9->Edit2->setText(QStringLiteral("1"));
        return u'O';
    }
    bool visible = false;
};

TEST_F(FenetreSelection, LegendesDesNomsParLaBoiteDeQuestion)
{
    TForm9 boite;
    TForm9* avant = Form9;
    // The prompt reaches the box through this global, so it must point to the local one during the
    // click. It is restored before the checks and before the local box is destroyed.
    Form9 = &boite;
    InviteLongueur reponse;
    InviteTemporaire g(reponse);
    fenetre->Panel65->click();
    Form9 = avant;
    EXPECT_TRUE(reponse.visible);
    EXPECT_FALSE(boite.Edit2->isVisibleTo(&boite));
    // With a prefix length of 1, E1 to E4 all shorten to "E": a single group of four, above the
    // minimum of 2 given in the report.
    EXPECT_EQ(tableau().legende.Cells(1, 1), QStringLiteral("E")); // four names, one prefix
    EXPECT_EQ(reponse.vus.back(), QStringLiteral("1 groupes générés, composés au minimum de 2 échantillons"));
}

} // namespace
