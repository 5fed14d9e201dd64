/*
 * Tests the Piper diagram window: the image it draws, the notes it shows about bad settings,
 * export, printing, keys and zoom. The fixture builds a fresh window over the project, fixes the
 * drawing at 1000 by 1000 and adds one sample, so tests can name exact pixels. piper_graphe draws
 * into the window's image and records the sample points in shared settings, and several tests
 * check that an export or a print leaves that state or the screen size as it was. Prompts are
 * answered by a script whose `vus` list keeps the texts shown. Two free tests check image
 * placement and initial sizes.
 */
#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/projet.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FenetrePiper : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        // Clears the links left by an earlier test before the window is built, so no old handler
        // can be called.
        liaisons() = LiaisonsFenetres{};
        fenetre = std::make_unique<TForm3>(projet());
        // Pixel positions such as (209, 808) in the tests hold for this size only.
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        s1 = eau("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "4"}});
    }
    void TearDown() override
    {
        // Handlers set by a test capture its local variables, so they must go before anything
        // could call them again. The window is then destroyed before the base fixture takes down
        // the data it was built on.
        liaisons().exporter_dessin = nullptr;
        liaisons().retour_tableau = nullptr;
        fenetre.reset();
        TableauPiper::TearDown();
    }
    // A printer that writes its page to a PDF file.
    QPrinter& imprimante()
    {
        imprimante_.setOutputFormat(QPrinter::PdfFormat);
        imprimante_.setOutputFileName(pdf);
        return imprimante_;
    }
    std::unique_ptr<TForm3> fenetre;
    int s1 = 0;
    QTemporaryDir dossier;
    // Initialised from dossier, which must therefore stay declared above it.
    const QString pdf = dossier.filePath(QStringLiteral("page.pdf"));

private:
    QPrinter imprimante_{QPrinter::HighResolution};
};

TEST_F(FenetrePiper, DessineSonImageHorsEcran)
{
    fenetre->piper_graphe(QLatin1Char('E'));
    const QImage& image = fenetre->image();
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    ASSERT_NE(fenetre->Image1, nullptr);
    EXPECT_EQ(fenetre->Image1->objectName(), QStringLiteral("Image1"));
    // The sample's filled symbol covers its point in the group's fill colour.
    const QColor attendu = en_qcolor(reglages_fenetres().couleurs_groupes[1].fond);
    EXPECT_EQ(QColor(image.pixel(209, 808)), attendu);
    EXPECT_EQ(QColor(image.pixel(340, 581)), attendu);
    EXPECT_EQ(QColor(image.pixel(990, 500)), QColor(Qt::white));
    // The sample's index also serves as its index in the recorded points, and the recorded x is
    // the same 209 as the pixel tested above.
    EXPECT_EQ(reglages_fenetres().points_cations[static_cast<size_t>(s1)].x, 209);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(FenetrePiper, UnProblemeDeDessinEstMontreUneFoisApres)
{
    // Puts a word in a cell of the group table where the drawing cannot use it. Two samples are
    // drawn, yet the problem must be reported in a single message.
    groupes_piper().setCells(4, 1, QStringLiteral("grand"));
    eau("1", {{u"Na", "1"}, {u"Cl", "1"}});
    fenetre->piper_graphe(QLatin1Char('E'));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(QStringLiteral("grand")));
    EXPECT_NE(QColor(fenetre->image().pixel(209, 808)), QColor(Qt::white)); // drawn all the same
}

// A size typed as no integer: the drawing takes the default and the note
// names the field as the window does.
TEST_F(FenetrePiper, UnNombreIllisibleEstNommeCommeSonChamp)
{
    const struct {
        const char* edit;
        const char* champ;
        int defaut;
    } cas[] = {
        {"Edit5", "hauteur du titre, Edit5", 40},
        {"Edit10", "hauteur des lignes de la légende, Edit10", 25},
        {"Edit11", "hauteur des textes des axes, Edit11", 35},
        {"Edit12", "hauteur des graduations, Edit12", 18},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.edit);
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(c.edit));
        ASSERT_NE(e, nullptr);
        // Kept so the field can be restored at the end of the turn; otherwise the next case would
        // have two bad fields and its note would not stand alone.
        const QString avant = e->text();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("x"));
        script.vus.clear();
        QTest::mouseClick(fenetre->Button1, Qt::LeftButton);
        ASSERT_EQ(script.vus.size(), 1);
        // Rebuilds the expected note from the text typed, the field's name and the default used:
        // for Edit5 these are "x", "hauteur du titre, Edit5" and 40.
        const QString note =
            ww(1426).arg(QStringLiteral("x"), QString::fromUtf8(c.champ), QString::number(c.defaut));
        EXPECT_TRUE(script.vus.first().contains(note)) << script.vus.first().toStdString();
        e->selectAll();
        QTest::keyClicks(e, avant);
    }
}

TEST_F(FenetrePiper, ExportsLaissentLesPointsDeLEcran)
{
    fenetre->piper_graphe(QLatin1Char('E'));
    QChar mode_vu;
    // Stands in for the export engine and draws at 300 by 300. The recorded points must still be
    // those of the 1000 pixel screen drawing afterwards.
    liaisons().exporter_dessin = [&](TFormDiagramme& f, QChar mode) {
        EXPECT_EQ(&f, fenetre.get());
        mode_vu = mode;
        // What the export engine does: a drawing at its own size.
        rendre_image(f.routine_dessin(QLatin1Char('E')), 300, 300);
    };
    fenetre->piper_graphe(QLatin1Char('C'));
    EXPECT_EQ(mode_vu, QLatin1Char('C'));
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
    const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(s1)];
    EXPECT_EQ(p.x, 209);
    EXPECT_EQ(p.y, 808);
}

TEST_F(FenetrePiper, ImpressionConfirmeeSurUnePage)
{
    script.reponses_confirmer = {true};
    fenetre->imprimer_sur(imprimante());
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().startsWith(ww(350) + QStringLiteral("\r\r")));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Printing draws at another size, so the screen size must be put back once the page is done.
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
    EXPECT_EQ(etat_programme().ecran.haut, 1000);
    // The screen shows the page layout until the next redraw.
    EXPECT_EQ(fenetre->image().size(), QSize(420, 594));
}

TEST_F(FenetrePiper, ImpressionRefuseeNImprimeRien)
{
    script.reponses_confirmer = {false};
    fenetre->imprimer_sur(imprimante());
    // The folder is new for each test, so a file here could only come from this call.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
}

TEST_F(FenetrePiper, ToucheEchapEtZoom)
{
    int retours = 0;
    liaisons().retour_tableau = [&](TFormDiagramme&) { ++retours; };
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fenetre.get(), &echap);
    EXPECT_EQ(retours, 1);
    QKeyEvent page(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(fenetre.get(), &page);
    // One Page Down applies the zoom step of 12/10: 1000 * 12 / 10 = 1200.
    EXPECT_EQ(etat_programme().ecran.larg, 1200);
    EXPECT_EQ(fenetre->image().width(), 1200);
    QScrollBar* h = fenetre->ScrollBox->horizontalScrollBar();
    // Starts from a known position, so the value read afterwards is the step itself, 10 for
    // Alt+Right.
    h->setValue(0);
    QKeyEvent droite(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier);
    QApplication::sendEvent(fenetre.get(), &droite);
    EXPECT_EQ(h->value(), 10);
}

TEST(PositionImage, CentreeDansSaBoite)
{
    // Horizontally the image gets half the spare room: (1200 - 1000) / 2 = 100, then (800 - 600) /
    // 2 = 100. When it is larger than its box, as with 600 in 500, the offset is 0 and not
    // negative.
    EXPECT_EQ(position_image(1200, 900, 1000, 1000, 1000), QPoint(100, 0));
    EXPECT_EQ(position_image(800, 900, 1000, 600, 600), QPoint(100, 180));
    EXPECT_EQ(position_image(500, 500, 1000, 600, 600), QPoint(0, 0));
}

// A fresh window: the screen drawing at 27/30 of the screen, square, the
// zoom step 12/10; the sizes another window had do not stay.
TEST(TaillesEcran, FenetreNeuve)
{
    // This test has no fixture, so it saves the shared sizes itself and puts them back at the end.
    const int larg = etat_programme().ecran.larg, haut = etat_programme().ecran.haut,
              larg_init = etat_programme().ecran.larg_init, haut_init = etat_programme().ecran.haut_init;
    // Set to values other than the expected ones, like the width of 700 below, so the checks prove
    // that the call wrote them.
    etat_programme().zoom_num = etat_programme().zoom_den = 1;
    etat_programme().ecran.larg = 700;
    init_tailles_ecran(1024);
    // 1024 * 27 / 30 = 921.6, cut down to 921 and not rounded up.
    EXPECT_EQ(QSize(etat_programme().ecran.larg, etat_programme().ecran.haut), QSize(921, 921));
    EXPECT_EQ(QSize(etat_programme().ecran.larg_init, etat_programme().ecran.haut_init), QSize(921, 921));
    EXPECT_EQ(etat_programme().zoom_num, 12);
    EXPECT_EQ(etat_programme().zoom_den, 10);
    etat_programme().ecran.larg = larg;
    etat_programme().ecran.haut = haut;
    etat_programme().ecran.larg_init = larg_init;
    etat_programme().ecran.haut_init = haut_init;
}

} // namespace
