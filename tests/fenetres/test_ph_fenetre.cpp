/*
 * Exercises the titration window, from the controls to the curve and back. The usual path is the
 * same in most tests: set the fields or the axis grid, call pH_graphe, then look at resultat(),
 * the labels or the pixels. Mouse handlers are called directly with positions computed by pixel(),
 * except in one test that sends real events. The screen size lives in the shared program state and
 * is fixed at 1000, which gives a frame from 100 to 900 both ways and makes the pixel arithmetic
 * exact. A last test checks the heights of the species bar without a window.
 */
#include "core/etat_programme.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "fenetres/champs_illisibles.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/invite.h"
#include "render/export_dessin.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/graphes/ph.h"
#include "ui/widgets/vue_grille.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The window drawn at 1000 pixels: a pixel is a thousandth of the drawing.
class FenetrePh : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        // The initial sizes belong to the whole program, so they are kept here and put back by
        // TearDown.
        larg_init_avant = etat_programme().ecran.larg_init;
        haut_init_avant = etat_programme().ecran.haut_init;
        fenetre = std::make_unique<TForm9_pH>(projet());
        // Set once the window is built, so that the drawings use 1000 whatever its construction
        // does with the sizes. Both pairs are set: the initial size, which a redraw returns to,
        // and the current one.
        etat_programme().ecran.larg_init = etat_programme().ecran.haut_init = 1000;
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    }
    void TearDown() override
    {
        // Tests put lambdas here that capture their local variables by reference; these are gone
        // by now, so the links are cut before the window is destroyed.
        liaisons().exporter_dessin = nullptr;
        liaisons().retour_tableau = nullptr;
        fenetre.reset();
        etat_programme().ecran.larg_init = larg_init_avant;
        etat_programme().ecran.haut_init = haut_init_avant;
    }
    QString cellule(int c, int r) { return fenetre->grille_axes().Cells(c, r); }
    // Writes the limits only: row 1 is the volume, row 2 the pH, columns 1 and 2 the minimum and
    // maximum. The step in column 3 stays, and nothing is redrawn until pH_graphe is called.
    void axes(const char* v_mini, const char* v_maxi, const char* ph_mini, const char* ph_maxi)
    {
        Grille& g = fenetre->grille_axes();
        g.setCells(1, 1, QString::fromUtf8(v_mini));
        g.setCells(2, 1, QString::fromUtf8(v_maxi));
        g.setCells(1, 2, QString::fromUtf8(ph_mini));
        g.setCells(2, 2, QString::fromUtf8(ph_maxi));
    }
    // Volume and pH of the frame's point, at 1000 pixels wide.
    static QPoint pixel(double v, double v_mini, double v_maxi, double pH, double ph_mini, double ph_maxi)
    {
        // The frame spans 800 pixels from 100, and y grows downwards, hence the subtraction from
        // 900. Volume 10 in 0..50 gives x = 100 + 160 = 260; pH 7 in 0..14 gives y = 900 - 400 =
        // 500.
        return {static_cast<int>(std::lround(100 + (v - v_mini) / (v_maxi - v_mini) * 800)),
                static_cast<int>(std::lround(900 - (pH - ph_mini) / (ph_maxi - ph_mini) * 800))};
    }

    InviteScriptee invite_;
    // Refers to invite_, so it is declared after it. The window comes last and is the first of the
    // three to go.
    InviteTemporaire garde_{invite_};
    std::unique_ptr<TForm9_pH> fenetre;
    int larg_init_avant = 0, haut_init_avant = 0;
};

TEST_F(FenetrePh, ControlesNommesAvecLeursValeursDeDepart)
{
    EXPECT_EQ(fenetre->objectName(), QStringLiteral("Form9_pH"));
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Simulation de dosage"));
    // Object name and starting text of the fields. The lookup is by name and widget class
    // together, so renaming a control or changing its class fails here.
    const std::pair<const char*, const char*> edits[] = {{"Edit3", "2"},
                                                         {"Edit2", "2"},
                                                         {"Edit_ajout_par", "1000"},
                                                         {"Edit5", "Dosage acido-basique"},
                                                         {"Edit1", "32"},
                                                         {"Edit_act_0", "0.5"},
                                                         {"Edit_act_1", "0.6"},
                                                         {"Edit_act_2", "0.7"},
                                                         {"Edit_act_3", "0.8"},
                                                         {"Edit_pKa1", "6.35"},
                                                         {"Edit_pKa2", "10.35"},
                                                         {"Edit_pKa3", "13"},
                                                         {"Edit_ph_initial", "7.85"},
                                                         {"Edit_Vol", "50"},
                                                         {"Edit_Conc", "1"},
                                                         {"Edit_Reactif", "3"},
                                                         {"Edit4", "4.5"},
                                                         {"Edit6", "8.4"}};
    for (auto [nom, texte] : edits) {
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(nom));
        // Stops the test on a missing control, as the next line dereferences it.
        ASSERT_TRUE(e) << nom;
        EXPECT_EQ(e->text(), QString::fromUtf8(texte)) << nom;
    }
    const std::pair<const char*, bool> cases[] = {
        {"CheckBox_derivee", false}, {"CheckBox1", false},         {"Titre_CheckBox1", true},
        {"CheckBox3", false},        {"CheckBox_activite", false}, {"CheckBox_pKa1", true},
        {"CheckBox_pKa2", true},     {"CheckBox_pKa3", false},     {"CheckBox_ph_initial", true}};
    for (auto [nom, coche] : cases) {
        auto* c = fenetre->findChild<QCheckBox*>(QLatin1String(nom));
        ASSERT_TRUE(c) << nom;
        EXPECT_EQ(c->isChecked(), coche) << nom;
    }
    for (const char* nom :
         {"Button1", "Button7", "Button2", "BitBtn1", "Button3", "Quitter_Button7", "Button4", "Panel2"})
        EXPECT_TRUE(fenetre->findChild<QPushButton*>(QLatin1String(nom))) << nom;
    for (const char* nom : {"SpeedButton5", "SpeedButton4"})
        EXPECT_TRUE(fenetre->findChild<QToolButton*>(QLatin1String(nom))) << nom;
    for (const char* nom : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8",
                            "Label9", "Label10", "Label11", "Label_volume", "Label_pH", "Label_pc0",
                            "Label_pc1", "Label_pc2", "Label_pc3", "Image2", "Panel_coul_A"})
        EXPECT_TRUE(fenetre->findChild<QLabel*>(QLatin1String(nom))) << nom;
    EXPECT_EQ(fenetre->Button1->toolTip(), QStringLiteral("après chaque modification : REDESSINER [F4]"));
    EXPECT_EQ(fenetre->RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(fenetre->RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(fenetre->RadioGroup_acide_ou_base->ItemIndex(), 0);

    // The axis grid and what the drawing receives.
    const QString grille[3][4] = {{QString(), u"mini"_qs, u"maxi"_qs, u"pas"_qs},
                                  {u"v"_qs, u"0"_qs, u"50"_qs, u"5"_qs},
                                  {u"pH"_qs, u"0"_qs, u"14"_qs, u"1"_qs}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cellule(c, r), grille[r][c]) << c << ',' << r;
    const OptionsPh o = fenetre->options();
    // Options built by default, for comparison: a window nobody has touched must hand the drawing
    // these same colours and pKa.
    const OptionsPh d;
    EXPECT_EQ(o.couleurs_especes[0], d.couleurs_especes[0]);
    EXPECT_EQ(o.couleurs_especes[3], d.couleurs_especes[3]);
    EXPECT_EQ(o.axes.ph.maxi, QStringLiteral("14"));
    EXPECT_EQ(o.pka[1], d.pka[1]);

    // Its export source is known by the window's key.
    EXPECT_EQ(fenetre->cle_export, QStringLiteral("pH"));
    // The registry must find this window under its key while it is open; the export test below
    // goes through that lookup.
    EXPECT_NE(source_export(QStringLiteral("pH")), nullptr);
}

TEST_F(FenetrePh, ControlesLusParLeDessin)
{
    fenetre->Edit_Conc->setText(QStringLiteral("0.1"));
    fenetre->CheckBox_pKa1->setChecked(false);
    fenetre->RadioGroup_acide_ou_base->setItemIndex(1);
    fenetre->grille_axes().setCells(2, 1, QStringLiteral("20"));
    const OptionsPh o = fenetre->options();
    // The expected value is read from the same text by reel_ph, so the two can be compared
    // exactly.
    EXPECT_EQ(o.conc_echantillon, reel_ph(QStringLiteral("0.1")));
    EXPECT_FALSE(o.pka_coches[0]);
    EXPECT_FALSE(o.reactif_acide);
    EXPECT_EQ(o.axes.v.maxi, QStringLiteral("20"));
    fenetre->pH_graphe(QLatin1Char('E'));
    // One acidity left (pKa2 moves up), a basic reagent.
    EXPECT_EQ(fenetre->resultat().modele.nb_acidites, 1);
    // With pKa1 unticked, and pKa3 unticked from the start, the 10.35 of pKa2 is the only one left
    // and moves to index 0.
    EXPECT_DOUBLE_EQ(fenetre->resultat().modele.pk_ph[0], 10.35);
    EXPECT_FALSE(fenetre->resultat().modele.reactif_acide);
}

// Two ways to redraw after typing: Return in the field itself, and F4 sent to the window. The
// model's concentration goes from 1 to 0.5, then to 0.2, which shows that each key really computed
// again.
TEST_F(FenetrePh, EntreeDansUnChampRedessine)
{
    fenetre->pH_graphe(QLatin1Char('E'));
    fenetre->Edit_Conc->setText(QStringLiteral("0.5"));
    QTest::keyClick(fenetre->Edit_Conc, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(fenetre->resultat().modele.conc_echantillon, 0.5);
    fenetre->Edit_Conc->setText(QStringLiteral("0.2"));
    QTest::keyClick(fenetre.get(), Qt::Key_F4);
    EXPECT_DOUBLE_EQ(fenetre->resultat().modele.conc_echantillon, 0.2);
}

// A size typed as no integer: the drawing takes the default and the note
// names the field as the window does.
TEST_F(FenetrePh, UnNombreIllisibleEstNommeCommeSonChamp)
{
    // For each field: its object name, the wording expected in the note, and the default the
    // drawing falls back on. The helper reads the notes in invite_.vus and redraws through the
    // lambda.
    verifier_champs_illisibles(*fenetre,
                               {
                                   {"Edit3", "épaisseur de la courbe, Edit3", 2},
                                   {"Edit2", "épaisseur des espèces, Edit2", 2},
                                   {"Edit1", "hauteur du titre, Edit1", 32},
                               },
                               invite_.vus, [this] { fenetre->pH_graphe(QLatin1Char('E')); });
}

TEST_F(FenetrePh, DessinRemetLaTailleInitialeEtRemplitLesEtiquettes)
{
    // Stands for a zoom left by another window; the redraw must go back to the initial 1000.
    etat_programme().ecran.larg = etat_programme().ecran.haut = 600;
    fenetre->pH_graphe(QLatin1Char('E'));
    EXPECT_EQ(fenetre->image().width(), 1000);
    EXPECT_EQ(fenetre->image_affichee().size(), fenetre->image().size());
    ASSERT_TRUE(fenetre->resultat().courbe);
    // The sample brought to pH 7.85 first: the acid titration starts there.
    EXPECT_TRUE(fenetre->Label2->text().startsWith(QStringLiteral("pH(0)=")))
        << fenetre->Label2->text().toStdString();
    // Skips the six characters of "pH(0)=" to read the number behind them.
    EXPECT_NEAR(str_en_reel(fenetre->Label2->text().mid(6)), 7.85, 0.01);
    EXPECT_FALSE(fenetre->Label8->text().isEmpty());
}

// Mouse read-out at a volume: the pH computed there and the species shares.
TEST_F(FenetrePh, LectureALaSouris)
{
    // A monoprotic acid half neutralised by a base: pH = pKa, A and B at 50 %.
    fenetre->CheckBox_pKa2->setChecked(false);
    // Without the adjustment to a starting pH, the base is added to the acid form alone. The
    // default sample is 50 volumes at concentration 1 and the reagent is also at 1, so 25 volumes
    // neutralise half: A and B are equal and the pH is pKa1, 6.35.
    fenetre->CheckBox_ph_initial->setChecked(false);
    fenetre->Edit_Reactif->setText(QStringLiteral("1"));
    fenetre->RadioGroup_acide_ou_base->setItemIndex(1);
    fenetre->pH_graphe(QLatin1Char('E'));
    // Another window has zoomed the shared size since: the image read stays this one.
    etat_programme().ecran.larg = etat_programme().ecran.haut = 500;
    // The pointer is placed at pH 6 on purpose: the label must show the 6.35 computed at that
    // volume, not the height of the pointer.
    fenetre->FormMouseMove(pixel(25, 0, 50, 6, 0, 14));
    EXPECT_EQ(fenetre->Label_pc0->text().trimmed(), QStringLiteral("50.0"));
    EXPECT_EQ(fenetre->Label_pc1->text().trimmed(), QStringLiteral("50.0"));
    EXPECT_EQ(fenetre->Label_pc2->text().trimmed(), QStringLiteral("0.0"));
    EXPECT_TRUE(fenetre->Label_pH->text().contains(QStringLiteral("6.35")))
        << fenetre->Label_pH->text().toStdString();
    EXPECT_TRUE(fenetre->Label_pH->text().contains(QStringLiteral("25.00")));
    EXPECT_TRUE(fenetre->Label_volume->text().startsWith(QLatin1Char('(')));
    EXPECT_TRUE(fenetre->Label_volume->text().contains(QStringLiteral("25.00 ;")));
    // The stacked bar: A at the bottom in its colour, B above.
    const QImage barre = fenetre->Image2->pixmap().toImage();
    ASSERT_FALSE(barre.isNull());
    // Image rows count from the top, so two pixels above the lower edge is A and row 2 is B.
    EXPECT_EQ(de_qcolor(barre.pixelColor(barre.width() / 2, barre.height() - 2)),
              fenetre->options().couleurs_especes[0]);
    EXPECT_EQ(de_qcolor(barre.pixelColor(barre.width() / 2, 2)), fenetre->options().couleurs_especes[1]);
}

TEST_F(FenetrePh, LectureAvecReactifAcideEtPhInitial)
{
    // Defaults: the sample at pH 7.85 before any acid.
    fenetre->pH_graphe(QLatin1Char('E'));
    // The left edge of the frame, volume 0, where the curve must start at the requested 7.85
    // although the pointer is at pH 7.
    fenetre->FormMouseMove(pixel(0, 0, 50, 7, 0, 14));
    EXPECT_TRUE(fenetre->Label_pH->text().contains(QStringLiteral("7.85")))
        << fenetre->Label_pH->text().toStdString();
    // With a base the volume shown is the one added past the initial one.
    fenetre->RadioGroup_acide_ou_base->setItemIndex(1);
    fenetre->pH_graphe(QLatin1Char('E'));
    // Read without the window: x = 100 is the left edge. The label must say 0.00 and the pH 7.85,
    // so the base used to reach the starting pH is not counted in the volume shown.
    const LectureSouris l = lecture_souris(fenetre->resultat(), 100, 500);
    EXPECT_TRUE(l.Label_volume.startsWith(QStringLiteral("(") + reel_en_chaine(0, 5, 2)))
        << l.Label_volume.toStdString();
    EXPECT_NEAR(l.pH, 7.85, 0.01);
}

TEST_F(FenetrePh, SansCourbePasDePhLu)
{
    // An unreadable volume gives a message and no curve. Moving over the middle of the frame must
    // then leave the labels empty and set no marker.
    fenetre->Edit_Vol->setText(QStringLiteral("abc"));
    fenetre->pH_graphe(QLatin1Char('E'));
    EXPECT_FALSE(invite_.vus.isEmpty());
    EXPECT_FALSE(fenetre->resultat().courbe);
    fenetre->FormMouseMove(QPoint(500, 500));
    EXPECT_TRUE(fenetre->Label_pc0->text().isEmpty());
    EXPECT_FALSE(fenetre->marqueur().has_value());
}

// The marker follows the curve in XOR: the former one is erased.
TEST_F(FenetrePh, MarqueurSurLaCourbe)
{
    fenetre->pH_graphe(QLatin1Char('E'));
    // A copy of the displayed image before any marker, the reference for the pixels compared
    // below.
    const QImage avant = fenetre->image_affichee();
    fenetre->FormMouseMove(pixel(10, 0, 50, 7, 0, 14));
    ASSERT_TRUE(fenetre->marqueur().has_value());
    const QPoint m1 = *fenetre->marqueur();
    // Volume 10 of 50: 100 + 10 / 50 * 800 = 260. The second move, to volume 40, gives 740 in the
    // same way.
    EXPECT_EQ(m1.x(), 260);
    EXPECT_NE(fenetre->image_affichee().pixel(m1), avant.pixel(m1));
    fenetre->FormMouseMove(pixel(40, 0, 50, 7, 0, 14));
    const QPoint m2 = *fenetre->marqueur();
    EXPECT_EQ(m2.x(), 740);
    // Drawing the same marker twice in XOR gives back the original pixel, so the first position
    // must be as it was before.
    EXPECT_EQ(fenetre->image_affichee().pixel(m1), avant.pixel(m1));
    EXPECT_NE(fenetre->image_affichee().pixel(m2), avant.pixel(m2));
    // Out of the axis window: the marker stays where it was.
    fenetre->FormMouseMove(QPoint(50, 500));
    EXPECT_EQ(*fenetre->marqueur(), m2);
    // A new drawing forgets it.
    fenetre->pH_graphe(QLatin1Char('E'));
    EXPECT_FALSE(fenetre->marqueur().has_value());
}

// A drag between two pixels and the axis limits it must leave in the grid, as text. With 0..50 and
// 0..16, x = 260 and 580 are volumes 10 and 30, y = 700 and 450 are pH 4 and 9. The one-pixel drag
// is 50 / 800 = 0.0625 volume, under the 0.1 limit.
struct CasGlisse {
    const char* nom;
    QPoint depart, arrivee;
    const char *v_mini, *v_maxi, *ph_mini, *ph_maxi;
};

// Window 0..50 / 0..16 so that the pixels give round values.
const CasGlisse cas_glisse[] = {
    {"gauche a droite", {260, 700}, {580, 450}, "10", "30", "4", "9"},
    {"droite a gauche", {580, 450}, {260, 700}, "10", "30", "4", "9"},
    // Shorter than 0.1 volume unit: the defaults.
    {"clic sans glisse", {400, 400}, {400, 400}, "0", "50", "0", "14"},
    {"glisse vertical", {400, 300}, {401, 700}, "0", "50", "0", "14"},
    // Flat in pH: the volumes alone are zoomed.
    {"glisse horizontal", {260, 500}, {580, 500}, "10", "30", "0", "16"},
};

TEST_F(FenetrePh, GlisserZoomeLesAxes)
{
    for (const CasGlisse& c : cas_glisse) {
        SCOPED_TRACE(c.nom);
        // Set again for each case, since the drag before has changed the limits, and drawn so that
        // pixels convert with them. The maximum of 16 also tells an axis left alone from one put
        // back to its default of 14.
        axes("0", "50", "0", "16");
        fenetre->pH_graphe(QLatin1Char('E'));
        fenetre->FormMouseDown(Qt::LeftButton, c.depart);
        // The flag holds from press to release; a move in between must not end the drag.
        EXPECT_TRUE(fenetre->glissement_en_cours);
        fenetre->FormMouseMove(c.arrivee);
        fenetre->FormMouseUp(Qt::LeftButton, c.arrivee);
        EXPECT_FALSE(fenetre->glissement_en_cours);
        EXPECT_EQ(cellule(1, 1), QString::fromUtf8(c.v_mini));
        EXPECT_EQ(cellule(2, 1), QString::fromUtf8(c.v_maxi));
        EXPECT_EQ(cellule(1, 2), QString::fromUtf8(c.ph_mini));
        EXPECT_EQ(cellule(2, 2), QString::fromUtf8(c.ph_maxi));
        // The new window is what the drawing used.
        EXPECT_DOUBLE_EQ(fenetre->resultat().fenetre.v_mini, str_en_reel(cellule(1, 1)));
        EXPECT_DOUBLE_EQ(fenetre->resultat().fenetre.ph_maxi, str_en_reel(cellule(2, 2)));
    }
}

TEST_F(FenetrePh, GlisserAvecUneBaseCompteLeVolumeAjoute)
{
    fenetre->RadioGroup_acide_ou_base->setItemIndex(1);
    axes("0", "50", "0", "16");
    fenetre->pH_graphe(QLatin1Char('E'));
    // The check on the limits only means something if base was added to reach the starting pH.
    // With that volume above zero, a zoom that forgot to leave it out would not give 10 and 30.
    ASSERT_GT(fenetre->resultat().modele.volume_initial_ph, 0);
    fenetre->FormMouseDown(Qt::LeftButton, {260, 700});
    fenetre->FormMouseUp(Qt::LeftButton, {580, 450});
    EXPECT_EQ(cellule(1, 1), QStringLiteral("10"));
    EXPECT_EQ(cellule(2, 1), QStringLiteral("30"));
}

TEST_F(FenetrePh, ClicDroitRemetLesAxes)
{
    axes("5", "20", "2", "9");
    fenetre->pH_graphe(QLatin1Char('E'));
    // The press is enough, with no release: limits and step return to the defaults and the curve
    // is drawn again at once.
    fenetre->FormMouseDown(Qt::RightButton, QPoint(300, 300));
    EXPECT_EQ(cellule(1, 1), QStringLiteral("0"));
    EXPECT_EQ(cellule(2, 1), QStringLiteral("50"));
    EXPECT_EQ(cellule(3, 1), QStringLiteral("5"));
    EXPECT_EQ(cellule(2, 2), QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(fenetre->resultat().fenetre.v_maxi, 50);
}

TEST_F(FenetrePh, ConcentrationsParRacineDeDixEtCourbesSuperposees)
{
    fenetre->pH_graphe(QLatin1Char('E'));
    const QImage premiere = fenetre->image_affichee();
    for (int i = 0; i < 3; ++i)
        fenetre->SpeedButton5Click();
    // Each click divides both concentrations by the square root of ten, so three clicks take 1 to
    // about 0.0316 and 3 to about 0.0949. Their ratio does not change.
    EXPECT_NEAR(str_en_reel(fenetre->Edit_Conc->text()), std::pow(10.0, -1.5), 1e-12);
    EXPECT_NEAR(str_en_reel(fenetre->Edit_Reactif->text()), 3 * std::pow(10.0, -1.5), 1e-12);
    // Drawn over: every navy pixel of the first curve is still coloured.
    const QImage apres = fenetre->image_affichee();
    // Counts the curve's pixels inside the frame, and those that turned white. Another colour is
    // accepted, as a later curve may cross the first.
    int courbe = 0, effaces = 0;
    for (int y = 100; y < 900; ++y)
        for (int x = 100; x < 900; ++x)
            if (premiere.pixelColor(x, y) == QColor(0, 0, 128)) {
                ++courbe;
                if (apres.pixelColor(x, y) == Qt::white) ++effaces;
            }
    // Without any navy pixel found, the zero expected next would prove nothing.
    EXPECT_GT(courbe, 0);
    EXPECT_EQ(effaces, 0);
    // Shows that the later curves were really drawn over the first one.
    EXPECT_NE(apres, premiere);
    // Back up by the other button.
    fenetre->SpeedButton4Click();
    EXPECT_NEAR(str_en_reel(fenetre->Edit_Conc->text()), std::pow(10.0, -1), 1e-12);
}

TEST_F(FenetrePh, ConcentrationQuiNEstPasUnNombreGardee)
{
    fenetre->Edit_Conc->setText(QStringLiteral("un"));
    // A field that holds no number is left as typed, while the other is still multiplied: 3
    // becomes about 9.49.
    fenetre->SpeedButton4Click();
    EXPECT_EQ(fenetre->Edit_Conc->text(), QStringLiteral("un"));
    EXPECT_NEAR(str_en_reel(fenetre->Edit_Reactif->text()), 3 * std::sqrt(10.0), 1e-12);
}

TEST_F(FenetrePh, ExportEtImpressionNeTouchentPasLaLecture)
{
    fenetre->pH_graphe(QLatin1Char('E'));
    // The concentration of the drawing on screen. The field is then changed without a redraw, so
    // an export that stored its own result would show up as 0.25.
    const double c0 = fenetre->resultat().modele.conc_echantillon;
    fenetre->Edit_Conc->setText(QStringLiteral("0.25"));
    CanvasEnregistreur c;
    // Draws on a canvas that records its calls; the count below makes sure that the export drew
    // something.
    source_export(QStringLiteral("pH"))->dessin(c, 800, 800, CibleDessin::fichier);
    EXPECT_GT(c.nombre(QStringLiteral("tracer_vers")), 0);
    EXPECT_DOUBLE_EQ(fenetre->resultat().modele.conc_echantillon, c0);

    // 'C' and 'F' draw over, then hand over to the export engine.
    QChar vu;
    liaisons().exporter_dessin = [&](TFormDiagramme&, QChar mode) { vu = mode; };
    // Unlike the export source, this call does redraw the window, so the 0.25 typed earlier now
    // reaches the result.
    fenetre->pH_graphe(QLatin1Char('C'));
    EXPECT_EQ(vu, QLatin1Char('C'));
    EXPECT_DOUBLE_EQ(fenetre->resultat().modele.conc_echantillon, 0.25);
}

TEST_F(FenetrePh, BoutonsDeSortie)
{
    int retours = 0, fins = 0;
    liaisons().retour_tableau = [&](TFormDiagramme&) { ++retours; };
    // TearDown does not put this link back, so the test keeps the former one and restores it at
    // the end: the lambda captures a local counter.
    const auto quitter_avant = liaisons().quitter_direct;
    liaisons().quitter_direct = [&] { ++fins; };
    fenetre->Panel2->click();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape must do what the Panel2 button did, hence two returns counted in all.
    QCoreApplication::sendEvent(fenetre.get(), &esc);
    EXPECT_EQ(retours, 2);
    fenetre->Button4->click();
    EXPECT_EQ(fins, 1);
    liaisons().quitter_direct = quitter_avant;
}

// Real mouse events on the image drawn by a launcher (graphe, not pH_graphe).
TEST_F(FenetrePh, EvenementsDeLaSourisSurLImage)
{
    axes("5", "20", "2", "9");
    // Creates the image widget that receives the events sent below.
    fenetre->graphe(QLatin1Char('E'));
    ASSERT_NE(fenetre->Image1, nullptr);
    // Volume 8 in 5..20 is x = 100 + 3 / 15 * 800 = 260, so the limits given here must match those
    // set by axes above.
    const QPoint p = pixel(8, 5, 20, 7, 2, 9);
    QMouseEvent mouvement(QEvent::MouseMove, p, fenetre->Image1->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(fenetre->Image1, &mouvement);
    EXPECT_TRUE(fenetre->Label_volume->text().contains(QStringLiteral("8.00 ;")))
        << fenetre->Label_volume->text().toStdString();
    EXPECT_TRUE(fenetre->marqueur().has_value());
    // A right press redraws once the event is over: the image it lands on is gone by then.
    QMouseEvent droit(QEvent::MouseButtonPress, p, fenetre->Image1->mapToGlobal(p), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fenetre->Image1, &droit);
    // Still the old limit just after the press: the reset is only queued, and processEvents then
    // runs it.
    EXPECT_EQ(cellule(1, 1), QStringLiteral("5"));
    QCoreApplication::processEvents();
    EXPECT_EQ(cellule(1, 1), QStringLiteral("0"));
    EXPECT_EQ(cellule(2, 2), QStringLiteral("14"));
}

// Shares of the four species, height of the bar in pixels, and the pixels expected for each share.
struct CasBarre {
    EspecesPh e;
    int hauteur;
    std::array<int, 4> attendu;
};

// Heights are cut down to whole pixels, not rounded: 0.875 of 100 gives 87. The parts may
// therefore not fill the bar, as with four quarters of 61, which give 15 each and leave one pixel
// over. A bar of height 0 gives four zeros.
TEST(BarreEspeces, HauteursDesParts)
{
    const CasBarre cas[] = {
        {{0.5, 0.5, 0, 0}, 100, {50, 50, 0, 0}},
        {{1.0 / 3, 1.0 / 3, 1.0 / 3, 0}, 100, {33, 33, 33, 0}},
        {{0.25, 0.25, 0.25, 0.25}, 61, {15, 15, 15, 15}},
        {{0.125, 0.875, 0, 0}, 100, {12, 87, 0, 0}},
        {{1, 0, 0, 0}, 0, {0, 0, 0, 0}},
    };
    for (const CasBarre& c : cas)
        EXPECT_EQ(hauteurs_barre_especes(c.e, c.hauteur), c.attendu);
}

} // namespace
