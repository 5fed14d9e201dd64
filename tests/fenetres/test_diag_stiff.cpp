/*
 * Tests a TForm5 window whose state is spread over three places: its own fields, the Stiff
 * settings that are kept with the project, and the factors read from a parameter file when the
 * window is built. The fixture therefore points the program at an empty temporary folder and
 * resets the settings before it creates the window, and puts the folder back after destroying it.
 * The tests act on the handlers or send events, then compare fields, settings, the project's
 * modified flag and the calls noted by a recording canvas. One test works on the program's own
 * Form5 through its export source.
 */
#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/dossiers.h"
#include "render/export_dessin.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_stiff.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Owns the window, the temporary folder and the values to give back at the end. QTemporaryDir
// deletes the folder when the fixture is destroyed.
class FenetreStiff : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        liaisons() = LiaisonsFenetres{};
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its own folder.
        ASSERT_TRUE(dossier.isValid());
        // Must come before the window is built: the constructor reads its factors from the
        // parameter file, and the path below is worked out from this folder.
        definir_rep_programme(dossier.path());
        fichier_parametre_avant = etat_programme().fichier_parametre;
        etat_programme().fichier_parametre = chemin_fichier_parametre();
        // Reset before the window is created, because creating it writes the starting colours into
        // these settings.
        reglages_fenetres().stiff = ReglagesStiff{};
        choix_avant = liaisons().choisir_couleur;
        fenetre = std::make_unique<TForm5>(projet());
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        // Cleared last, so that a flag found set in a test comes from the test and not from the
        // set-up.
        projet().donnees_modifiees = false;
    }
    void TearDown() override
    {
        liaisons().choisir_couleur = choix_avant;
        liaisons().exporter_dessin = nullptr;
        // The window is destroyed while the temporary folder is still the program's, and the
        // folder and the file path are put back afterwards.
        fenetre.reset();
        definir_rep_programme(QString());
        etat_programme().fichier_parametre = fichier_parametre_avant;
        projet().donnees_modifiees = false;
        TableauPiper::TearDown();
    }
    // Adds an analysis with sodium alone and numbers it in the Stiff column, which selects it for
    // the diagram.
    int eau_stiff(const char* numero, const char* na)
    {
        const int r = ajouter_analyse({{u"Na", na}});
        grille().setCells(indice(QStringLiteral("Stiff")), r, QString::fromUtf8(numero));
        return r;
    }
    QTemporaryDir dossier;
    std::unique_ptr<TForm5> fenetre;
    std::function<bool(Couleur&, QWidget*)> choix_avant;
    QString fichier_parametre_avant;
};

TEST_F(FenetreStiff, ControlesNommesAvecLeursValeursDeDepart)
{
    // Edit14 and Edit15 are the two factors. They are 1 here because the temporary folder holds no
    // parameter file with other values.
    const std::pair<const char*, const char*> edits[] = {
        {"Edit1", "25"},  {"Edit2", "3"},   {"Edit3", "0.5"}, {"Edit4", "100"}, {"Edit5", ""},
        {"Edit6", ""},    {"Edit7", "32"},  {"Edit8", "25"},  {"Edit10", "20"}, {"Edit11", "6"},
        {"Edit12", "36"}, {"Edit13", "12"}, {"Edit14", "1"},  {"Edit15", "1"}};
    for (auto [nom, texte] : edits) {
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(nom));
        ASSERT_TRUE(e) << nom;
        EXPECT_EQ(e->text(), QString::fromUtf8(texte)) << nom;
    }
    const std::pair<const char*, bool> cases[] = {
        {"Titre_CheckBox1", false},          {"CheckBox2", true},
        {"Titre2_CheckBox1", true},          {"une_seule_zone_CheckBox", false},
        {"CheckBox_af_que_polygone", false}, {"CheckBox10", true}};
    for (auto [nom, coche] : cases) {
        auto* c = fenetre->findChild<QCheckBox*>(QLatin1String(nom));
        ASSERT_TRUE(c) << nom;
        EXPECT_EQ(c->isChecked(), coche) << nom;
    }
    for (const char* nom : {"Button1", "Button4", "BitBtn1", "Button7", "Button5", "Button6", "Button10",
                            "Button_zoom_tout", "Panel2", "Quitter_Button7"})
        EXPECT_TRUE(fenetre->findChild<QPushButton*>(QLatin1String(nom))) << nom;
    EXPECT_EQ(fenetre->Button10->text(), QStringLiteral("ARIAL"));
    EXPECT_TRUE(fenetre->findChild<QToolButton*>(QStringLiteral("SpeedButton1")));
    // isHidden() looks at the panel's own state, so it has a meaning although the window is never
    // shown.
    EXPECT_TRUE(fenetre->Panel_grilles->isHidden());
    EXPECT_EQ(fenetre->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(fenetre->format_a4_RadioGroup1->ItemIndex(), 1);
    // The colours the window gives the project.
    const ReglagesStiff& r = reglages_fenetres().stiff;
    EXPECT_EQ(r.couleur_contour, rgb(10, 32, 135));
    EXPECT_EQ(r.couleur_remplissage, rgb(128, 255, 255));
    EXPECT_EQ(r.couleur_cadres, rgb(1, 125, 135));
    EXPECT_EQ(r.couleur_noms, rgb(5, 9, 135));
    EXPECT_EQ(fenetre->cle_export, QStringLiteral("Stiff"));
}

TEST_F(FenetreStiff, FacteursLusDansLeFichierDeParametres)
{
    // ecrire_variable returns an error text, so an empty string means that the line was written.
    ASSERT_TRUE(
        ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("f_mul"), QStringLiteral("900"))
            .isEmpty());
    ASSERT_TRUE(
        ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("f_div"), QStringLiteral("1463"))
            .isEmpty());
    // A second window is needed: the fixture's one was built before the file was written and has
    // already read its factors.
    TForm5 f(projet());
    EXPECT_EQ(f.Edit14->text(), QStringLiteral("900"));
    EXPECT_EQ(f.Edit15->text(), QStringLiteral("1463"));
}

TEST_F(FenetreStiff, DessinEcritLaValeurLueEtZoomTout)
{
    eau_stiff("1", "27.3");
    fenetre->stiff_graphe(QLatin1Char('E'));
    // Compared with FloatToStr so that the decimal separator is the one the window writes.
    EXPECT_EQ(fenetre->Edit5->text(), FloatToStr(27.3));
    // The scale holds the largest value read.
    QTest::mouseClick(fenetre->Button_zoom_tout, Qt::LeftButton);
    // 27.3 goes up to 30, and Edit3 receives a tenth of it, 3.
    EXPECT_EQ(fenetre->Edit2->text(), QStringLiteral("30"));
    EXPECT_EQ(fenetre->Edit3->text(), QStringLiteral("3"));
    // Nothing to round: the scale stays.
    fenetre->Edit5->setText(QStringLiteral("0"));
    QTest::mouseClick(fenetre->Button_zoom_tout, Qt::LeftButton);
    EXPECT_EQ(fenetre->Edit2->text(), QStringLiteral("30"));
    // Sea water: its chloride is not cut at 500.
    grille().setCells(indice(QStringLiteral("Na")), 1, QStringLiteral("553.41"));
    fenetre->stiff_graphe(QLatin1Char('E'));
    QTest::mouseClick(fenetre->Button_zoom_tout, Qt::LeftButton);
    // 553.41 goes up to 600, with 60 in Edit3.
    EXPECT_EQ(fenetre->Edit2->text(), QStringLiteral("600"));
    EXPECT_EQ(fenetre->Edit3->text(), QStringLiteral("60"));
    // A long value shows four figures; the zoom takes it whole: 29.99987 is no 30.
    grille().setCells(indice(QStringLiteral("Na")), 1, QStringLiteral("29.99987"));
    fenetre->stiff_graphe(QLatin1Char('E'));
    // The field shows the rounded figure, while the cell still holds 29.99987.
    EXPECT_EQ(fenetre->Edit5->text(), QStringLiteral("30"));
    QTest::mouseClick(fenetre->Button_zoom_tout, Qt::LeftButton);
    EXPECT_EQ(fenetre->Edit2->text(), QStringLiteral("30"));
}

TEST_F(FenetreStiff, QueLesPolygonesDecocheTransparent)
{
    fenetre->CheckBox_af_que_polygone->setChecked(true);
    fenetre->CheckBox_af_que_polygoneClick();
    // Showing the polygons alone switches off CheckBox10.
    EXPECT_FALSE(fenetre->CheckBox10->isChecked());
    // Ticked by hand before the other box is cleared, to show that clearing it leaves this one as
    // it is.
    fenetre->CheckBox10->setChecked(true);
    fenetre->CheckBox_af_que_polygone->setChecked(false);
    fenetre->CheckBox_af_que_polygoneClick();
    EXPECT_TRUE(fenetre->CheckBox10->isChecked());
}

TEST_F(FenetreStiff, FormatCarreOuA4)
{
    // With 891 the A4 width is a whole number: 891 * 210 / 297 = 630. The height is the same in
    // both formats.
    etat_programme().ecran.larg_init = etat_programme().ecran.haut_init = 891;
    fenetre->format_a4_RadioGroup1->setItemIndex(0);
    fenetre->format_a4_RadioGroup1Click();
    EXPECT_EQ(etat_programme().ecran.larg, 891);
    EXPECT_EQ(etat_programme().ecran.haut, 891);
    fenetre->format_a4_RadioGroup1->setItemIndex(1);
    fenetre->format_a4_RadioGroup1Click();
    EXPECT_EQ(etat_programme().ecran.larg, 891 * 210 / 297);
    EXPECT_EQ(etat_programme().ecran.haut, 891);
}

TEST_F(FenetreStiff, LieuSaisiGardeDansLeProjet)
{
    fenetre->Edit6->clear();
    // Typing must reach the settings at once and mark the project as modified, with no drawing in
    // between.
    QTest::keyClicks(fenetre->Edit6, QStringLiteral("Aubrac"));
    EXPECT_EQ(reglages_fenetres().stiff.lieu, QStringLiteral("Aubrac"));
    EXPECT_TRUE(projet().donnees_modifiees);
    // A project read since: the window shows its place at the next drawing.
    reglages_fenetres().stiff.lieu = QStringLiteral("Causse");
    fenetre->stiff_graphe(QLatin1Char('E'));
    EXPECT_EQ(fenetre->Edit6->text(), QStringLiteral("Causse"));
    EXPECT_EQ(fenetre->options().titre, QStringLiteral("Causse"));
}

TEST_F(FenetreStiff, CouleurDesPanneaux)
{
    int questions = 0;
    liaisons().choisir_couleur = [&questions](Couleur& c, QWidget*) {
        ++questions;
        c = rgb(1, 2, 3);
        return true;
    };
    // Left button: a redraw only.
    fenetre->coul_PanelMouseDown(2, Qt::LeftButton);
    // With the left button no question is asked, the colour stays and the project is not marked as
    // modified.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(reglages_fenetres().stiff.couleur_remplissage, rgb(128, 255, 255));
    EXPECT_FALSE(projet().donnees_modifiees);
    // Panel 2 is the filling. The right button opens the choice, and the answer goes to the
    // settings and to the drawing options.
    fenetre->coul_PanelMouseDown(2, Qt::RightButton);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(reglages_fenetres().stiff.couleur_remplissage, rgb(1, 2, 3));
    EXPECT_EQ(fenetre->options().couleur_remplissage, rgb(1, 2, 3));
    EXPECT_TRUE(projet().donnees_modifiees);
    // The graph paper's colours stay in their panels.
    fenetre->Panel_colorMouseDown(true);
    EXPECT_EQ(fenetre->options().couleur_grasse, rgb(1, 2, 3));
    // Cancelled: nothing changes.
    liaisons().choisir_couleur = [](Couleur&, QWidget*) { return false; };
    // Panel 1 is the outline, untouched so far, so its starting colour must still be there.
    fenetre->coul_PanelMouseDown(1, Qt::RightButton);
    EXPECT_EQ(reglages_fenetres().stiff.couleur_contour, rgb(10, 32, 135));
}

TEST_F(FenetreStiff, GrillesAuLieuDuDiagramme)
{
    eau_stiff("1", "2");
    fenetre->SpeedButton1Click();
    EXPECT_FALSE(fenetre->Panel_grilles->isHidden());
    EXPECT_TRUE(fenetre->options().papier);
    CanvasEnregistreur c;
    fenetre->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    // An analysis is selected, yet the paper mode draws lines and no polygon.
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 0);
    EXPECT_GT(c.nombre(QStringLiteral("tracer_vers")), 0);
    fenetre->SpeedButton1Click();
    EXPECT_TRUE(fenetre->Panel_grilles->isHidden());
    // Emptied so that the count below covers the second drawing alone: one analysis, one polygon.
    c.vider();
    fenetre->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 1);
}

TEST_F(FenetreStiff, SelectionVideMontreLeMessageUneFois)
{
    // Without a number in the Stiff column this analysis is not selected, which makes the
    // selection empty.
    ajouter_analyse({{u"Na", "1"}});
    fenetre->stiff_graphe(QLatin1Char('E'));
    EXPECT_TRUE(script.vus.contains(ww(819))) << script.vus.join(u'|').toStdString();
    // The image is made all the same, at the size of the screen.
    ASSERT_EQ(fenetre->image().size(), QSize(1000, 1000));
}

TEST_F(FenetreStiff, ExportGardeLaTailleDuDernierDessin)
{
    eau_stiff("1", "1");
    QChar mode_exporte;
    // Takes the place of the real export, so nothing is written; it notes the mode it receives.
    liaisons().exporter_dessin = [&mode_exporte](TFormDiagramme& f, QChar mode) {
        mode_exporte = mode;
        EXPECT_EQ(f.cle_export, QStringLiteral("Stiff"));
    };
    etat_programme().ecran.larg = 800;
    etat_programme().ecran.haut = 400;
    // Mode C hands the window to the export callback with the mode unchanged.
    fenetre->stiff_graphe(QLatin1Char('C'));
    EXPECT_EQ(mode_exporte, QLatin1Char('C'));
    // The shape is remembered from the screen size in force at that moment, 800 by 400, and an
    // export can reuse it.
    EXPECT_EQ(fenetre->dernier_dessin(), QSize(800, 400));
    // An export drawing is the last drawing too.
    CanvasEnregistreur c;
    source_export(QStringLiteral("Stiff"))->dessin(c, 707, 1000, CibleDessin::fichier);
    EXPECT_EQ(source_export(QStringLiteral("Stiff"))->dernier_dessin(), QSize(707, 1000));
}

} // namespace

namespace {

TEST_F(FenetreStiff, TableauRemetLaTailleInitiale)
{
    int retours = 0;
    liaisons().retour_tableau = [&retours](TFormDiagramme&) { ++retours; };
    // Initial sizes that differ from both current ones, so a size left alone cannot pass for one
    // put back.
    etat_programme().ecran.larg_init = etat_programme().ecran.haut_init = 700;
    etat_programme().ecran.larg = 1200;
    etat_programme().ecran.haut = 900;
    QTest::keyClick(fenetre.get(), Qt::Key_Escape);
    EXPECT_EQ(retours, 1);
    EXPECT_EQ(etat_programme().ecran.larg, 700);
    EXPECT_EQ(etat_programme().ecran.haut, 700);
    // Made wrong again, so that the button has to restore it by itself and not profit from the
    // Escape above.
    etat_programme().ecran.larg = 1200;
    fenetre->Panel2->click();
    EXPECT_EQ(retours, 2);
    EXPECT_EQ(etat_programme().ecran.larg, 700);
    // This fixture's TearDown does not remove this callback, which refers to the local counter, so
    // the test does it.
    liaisons().retour_tableau = nullptr;
}

} // namespace

// Works on the program's Form5, without the temporary folder or the settings reset of
// FenetreStiff.
class StiffDansLeProgramme : public FenetresNeuves {};

TEST_F(StiffDansLeProgramme, ExportParSaCle)
{
    ASSERT_TRUE(Form5);
    const SourceExport* s = source_export(QStringLiteral("Stiff"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->dessin && s->dernier_dessin);
    CanvasEnregistreur c;
    s->dessin(c, 800, 400, CibleDessin::presse_papier);
    // The export drew the window's diagram, and its shape is the one exported next.
    EXPECT_EQ(s->dernier_dessin(), QSize(800, 400));
    // Either kind of call proves that something was drawn; the test adds no analysis, so it does
    // not ask for polygons.
    EXPECT_GT(c.nombre(QStringLiteral("rectangle")) + c.nombre(QStringLiteral("tracer_vers")), 0);
}

namespace {

TEST_F(FenetreStiff, MoletteSelonLeMenu)
{
    // Kept so that the last line can put it back: the lambdas below refer to the loop variable and
    // must not outlive it.
    const auto avant = liaisons().zoom_par_molette;
    // One notch is 120. Turning by -120 multiplies the size by 1.2, from 1000 to 1200; turning by
    // +120 divides it, and 1000 / 1.2 = 833.3 gives 833. With the menu option off the size stays
    // at 1000.
    struct Cas {
        bool molette;
        int delta;
        int larg;
    } cas[] = {{true, -120, 1200}, {true, 120, 833}, {false, -120, 1000}};
    for (const Cas& k : cas) {
        liaisons().zoom_par_molette = [&k] { return k.molette; };
        // Each case starts again from 1000, otherwise the factors would add up from one case to
        // the next.
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        fenetre->stiff_graphe(QLatin1Char('E'));
        ASSERT_TRUE(fenetre->Image1);
        const QPointF p(10, 10);
        // The fourth argument is the angle, which carries the turn; the pixel distance before it
        // is left null.
        QWheelEvent roue(p, p, QPoint(), QPoint(0, k.delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(fenetre->Image1, &roue);
        // Lets anything the wheel handler has queued run before the size and the image are read.
        QApplication::processEvents();
        EXPECT_EQ(etat_programme().ecran.larg, k.larg) << k.molette << " " << k.delta;
        // The image has to be redrawn at the new width when the size has changed; the unchanged
        // case has nothing more to prove.
        if (k.larg != 1000) {
            EXPECT_EQ(fenetre->image().width(), k.larg);
        }
    }
    liaisons().zoom_par_molette = avant;
}

} // namespace
