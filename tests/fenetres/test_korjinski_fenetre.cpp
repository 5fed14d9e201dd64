/*
 * Drives the Korjinski diagram window through its own handlers and checks what it leaves in its
 * controls, its two grids, its image and the shared point records. Each test gets a window newly
 * built on the global project, after the shared settings have been reset. Most tests change a grid
 * or a field, call a handler or send a click, then read back controls found by object name. Axis
 * bounds and selected minerals are read from the grids when drawing, so a test sets them before it
 * asks for a drawing. Mouse positions are pixels of the image, which is why tests that click first
 * fix its size.
 */
#include "core/etat_programme.h"
#include "core/fixture_tableau.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "render/export_dessin.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/graphes/korjinski.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window is a member rather than a global form, so a test may leave it in any state. The
// drawing size is global and has to be put back by hand.
class FenetreKorjinski : public TableauNeuf {
protected:
    // The order counts: the base prepares the project, the shared links and settings are reset,
    // and only then is the window built, so that it starts from the defaults.
    void SetUp() override
    {
        TableauNeuf::SetUp();
        liaisons() = LiaisonsFenetres{};
        reglages_fenetres().reinitialiser();
        larg_avant = etat_programme().ecran.larg;
        haut_avant = etat_programme().ecran.haut;
        fenetre = std::make_unique<TForm8>(projet());
        fenetre->resize(1100, 700);
    }
    void TearDown() override
    {
        // The window goes first, since it was built on the project that the base class then tears
        // down.
        fenetre.reset();
        etat_programme().ecran.larg = larg_avant;
        etat_programme().ecran.haut = haut_avant;
        TableauNeuf::TearDown();
    }
    template <class W> W* controle(const char* nom)
    {
        // A missing control is recorded as a failure without stopping the test, and null is
        // returned. The loops over names test the pointer and go on to the next name.
        W* w = fenetre->findChild<W*>(QLatin1String(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    // Only these mineral rows take part.
    void selectionner(std::initializer_list<int> lignes)
    {
        Grille& g = fenetre->table_korjinski().grille;
        // Row 0 is the header, so the clearing starts at 1. Every mark is wiped before the wanted
        // ones are set, otherwise the minerals selected by default would stay in the diagram.
        for (int r = 1; r < g.RowCount(); ++r)
            g.setCells(1, r, QStringLiteral(" "));
        for (int r : lignes)
            g.setCells(1, r, QStringLiteral("x"));
    }
    // A window 1080 pixels high draws a 1000-pixel square: the mouse reads
    // pixels as thousandths.
    void dessiner_en_milliemes()
    {
        fenetre->resize(1100, 1080);
        fenetre->Button1Click();
        // This assertion leaves only the helper, not the calling test. The size it checks is the
        // window height less 80: 1080 - 80 = 1000.
        ASSERT_EQ(fenetre->image().width(), 1000);
    }

    std::unique_ptr<TForm8> fenetre;
    int larg_avant = 0, haut_avant = 0;
};

TEST_F(FenetreKorjinski, ControlesAvecLeursNomsEtTextes)
{
    const std::pair<const char*, const char*> boutons[] = {
        {"Button1", "Valider"},         {"Button4", "+"},           {"Button7", "-"},
        {"Button8", "Fonte"},           {"Button9", "Aide"},        {"Button2", "Enregistrer l'image"},
        {"BitBtn1", "Presse papier"},   {"Button3", "Imprimer"},    {"Panel2", "Tableau"},
        {"Quitter_Button7", "Quitter"}, {"Button5", "Enregistrer"}, {"Button6", "Charger"},
    };
    // The lookup uses the common base QAbstractButton, so a name is found whatever the kind of
    // button behind it.
    for (auto [nom, texte] : boutons)
        if (auto* b = controle<QAbstractButton>(nom)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(texte)) << nom;
        }
    const std::pair<const char*, const char*> edits[] = {
        {"Edit2", "25"},           {"Edit3", "-4"},           {"Edit1", "0.1"},
        {"Edit4", "30"},           {"Edit7", "20"},           {"Edit5", "Diagramme de Korjinski à "},
        {"X_Edit4", "Log H4SiO4"}, {"Y_Edit3", "Log Na+/H+"},
    };
    for (auto [nom, texte] : edits)
        if (auto* e = controle<QLineEdit>(nom)) {
            EXPECT_EQ(e->text(), QString::fromUtf8(texte)) << nom;
        }
    const std::pair<const char*, const char*> etiquettes[] = {
        {"Label4", "résolution = "},
        {"Label10", "Taille texte"},
        {"Label12", "taille"},
        {"Label2", "SiO2 amorphe, quartz"},
        {"Label1", "M1"},
        {"Label3", "Y=a.X + b"},
    };
    for (auto [nom, texte] : etiquettes)
        if (auto* l = controle<QLabel>(nom)) {
            EXPECT_EQ(l->text(), QString::fromUtf8(texte)) << nom;
        }
    // The three lists offer the same five variables and start on different ones: X on 0, Y on 1,
    // the third variable on 2.
    const std::pair<const char*, int> choix[] = {{"ComboBox1", 0}, {"ComboBox2", 1}, {"ComboBox3", 2}};
    for (auto [nom, index] : choix)
        if (auto* c = controle<QComboBox>(nom)) {
            EXPECT_EQ(c->count(), 5);
            EXPECT_EQ(c->currentIndex(), index) << nom;
            EXPECT_EQ(c->itemText(3), QStringLiteral("Log Ca++/H+²"));
        }
    EXPECT_TRUE(controle<QRadioButton>("RadioGroup1_2")->isChecked()); // 100 °C
    EXPECT_EQ(controle<QRadioButton>("RadioGroup1_2")->text(), QStringLiteral("100 °C"));
    EXPECT_TRUE(controle<QRadioButton>("RadioGroup2_3")->isChecked()); // "n°"
    // isHidden reads the control's own state. isVisible would also depend on the window being
    // shown, which the fixture does not ask for.
    EXPECT_TRUE(controle<QGroupBox>("RadioGroup3")->isHidden());
    EXPECT_TRUE(controle<QPlainTextEdit>("Memo2")->isHidden());
    EXPECT_EQ(fenetre->police_options.nom, QStringLiteral("ARIAL"));
    EXPECT_NE(controle<VueGrille>("StringGrid1"), nullptr);
    EXPECT_NE(controle<VueGrille>("StringGrid2"), nullptr);
    EXPECT_NE(source_export(QStringLiteral("Korj")), nullptr);
}

TEST_F(FenetreKorjinski, ImageCarreeALaHauteurDeLaFenetre)
{
    fenetre->Korjinski_graphe(QLatin1Char('E'));
    ASSERT_NE(fenetre->Image1, nullptr);
    // The side follows the height, not the width: 700 - 80 = 620, although the window is 1100
    // wide.
    EXPECT_EQ(fenetre->image().size(), QSize(620, 620));
    // Beside the panel, not under it.
    const QPoint coin = fenetre->Image1->mapTo(fenetre.get(), QPoint(fenetre->Image1->width(), 0));
    // The image's top right corner, put in window coordinates, may touch the panel's left edge but
    // not pass it.
    EXPECT_LE(coin.x(), fenetre->Panel1->x());
    EXPECT_GE(fenetre->Image1->mapTo(fenetre.get(), QPoint(0, 0)).x(), 0);
    // The drawing wrote the third variable's caption.
    EXPECT_EQ(controle<QLineEdit>("Edit6")->text(), QStringLiteral("Log K+/H+=-4"));
}

TEST_F(FenetreKorjinski, ChoixDesAxesEtTroisiemeVariable)
{
    // Changing the index emits the combo box's signal, so the caption and axe_x are updated with
    // no handler called here.
    controle<QComboBox>("ComboBox1")->setCurrentIndex(4);
    EXPECT_EQ(controle<QLineEdit>("X_Edit4")->text(), QStringLiteral("Log Mg++/H+²"));
    EXPECT_EQ(fenetre->axe_x, 4);
    controle<QComboBox>("ComboBox2")->setCurrentIndex(2);
    EXPECT_EQ(controle<QLineEdit>("Y_Edit3")->text(), QStringLiteral("Log K+/H+"));
    controle<QComboBox>("ComboBox3")->setCurrentIndex(0);
    EXPECT_EQ(controle<QLineEdit>("Edit6")->text(), QStringLiteral("Log H4SiO4=-4"));

    // One press moves the value by 0.1: -4 becomes -3.9, then two presses the other way give -4
    // and -4.1.
    fenetre->Button4Click();
    EXPECT_EQ(controle<QLineEdit>("Edit3")->text(), QStringLiteral("-3.9"));
    fenetre->Button7Click();
    fenetre->Button7Click();
    EXPECT_EQ(controle<QLineEdit>("Edit3")->text(), QStringLiteral("-4.1"));
}

// A plain arrow shifts both bounds by half a step and keeps the span: X -4..8 becomes -4.5..7.5.
// With Ctrl only the bound on the arrow's side moves, by a whole step, and the span grows: -5..8.
TEST_F(FenetreKorjinski, FlechesDeplacentOuElargissent)
{
    struct Cas {
        int sens;
        bool ctrl;
        const char *mini, *maxi;
        int ligne;
    };
    // From X -4..8 and Y -5..10, steps 1.
    const Cas cas[] = {
        {0, false, "-4.5", "7.5", ligne_axes_korj::X},  {1, false, "-3.5", "8.5", ligne_axes_korj::X},
        {2, false, "-4.5", "10.5", ligne_axes_korj::Y}, {3, false, "-5.5", "9.5", ligne_axes_korj::Y},
        {0, true, "-5", "8", ligne_axes_korj::X},       {1, true, "-4", "9", ligne_axes_korj::X},
        {2, true, "-5", "11", ligne_axes_korj::Y},      {3, true, "-6", "10", ligne_axes_korj::Y},
    };
    for (const Cas& c : cas) {
        // The axes go back to their defaults for each case, otherwise the shifts would add up from
        // one case to the next.
        init_StringGrid2_korjinski(fenetre->grille_axes);
        // The flag is set directly, in place of a real key press.
        fenetre->ctrl_enfonce = c.ctrl;
        fenetre->SpeedButtonClick(c.sens);
        EXPECT_EQ(fenetre->grille_axes.Cells(col_axes_korj::mini, c.ligne), QString::fromUtf8(c.mini))
            << c.sens;
        EXPECT_EQ(fenetre->grille_axes.Cells(col_axes_korj::maxi, c.ligne), QString::fromUtf8(c.maxi))
            << c.sens;
    }
}

TEST_F(FenetreKorjinski, DroiteParDeuxClicsEtPosition)
{
    Grille& axes = fenetre->grille_axes;
    axes.setCells(col_axes_korj::mini, ligne_axes_korj::X, QStringLiteral("0"));
    axes.setCells(col_axes_korj::maxi, ligne_axes_korj::X, QStringLiteral("8"));
    axes.setCells(col_axes_korj::mini, ligne_axes_korj::Y, QStringLiteral("0"));
    axes.setCells(col_axes_korj::maxi, ligne_axes_korj::Y, QStringLiteral("8"));
    dessiner_en_milliemes(); // one unit = 100 pixels from (100, 900)
    auto* label3 = controle<QLabel>("Label3");
    fenetre->FormMouseDown(Qt::LeftButton, QPoint(100, 800)); // (0, 1)
    // The flag says that a first point is held and that the next left click will close the line.
    EXPECT_TRUE(fenetre->second_clic);
    EXPECT_TRUE(label3->text().startsWith(QStringLiteral("(  0.00,  1.00")));
    // A redraw between the clicks keeps the first point.
    dessiner_en_milliemes();
    fenetre->FormMouseDown(Qt::LeftButton, QPoint(300, 400)); // (2, 5)
    EXPECT_FALSE(fenetre->second_clic);
    // Slope (5 - 1) / (2 - 0) = 2, and the intercept is 1 because the first point lies on X = 0.
    EXPECT_EQ(label3->text(), QStringLiteral("Y=  2.00.X +  1.00"));
    // X = (250 - 100) / 100 and Y = (900 - 650) / 100, as pixel rows grow downwards.
    fenetre->FormMouseMove(QPoint(250, 650)); // (1.5, 2.5)
    EXPECT_EQ(controle<QLabel>("Label1")->text(), QStringLiteral("M1 = ( 1.5 , 2.5 )"));
}

TEST_F(FenetreKorjinski, ClicDroitPlaceLeNomSurUnChamp)
{
    selectionner({9}); // quartz: log K -3.12 at 100 °C
    dessiner_en_milliemes();
    const Grille& g = fenetre->table_korjinski().grille;
    // x = -4 + 100 / 800 * 12 = -2.5: quartz.
    fenetre->FormMouseDown(Qt::RightButton, QPoint(200, 500));
    EXPECT_EQ(g.Cells(9, 9), QStringLiteral("-2.5"));
    // Y runs from -5 to 10 over the same 800 pixels: -5 + (900 - 500) / 800 * 15 = 2.5.
    EXPECT_EQ(g.Cells(10, 9), QStringLiteral("2.5"));
    // x = -4: a white field writes nothing.
    selectionner({11}); // silice amorphe, -2.22
    // No redraw follows this change of selection, so the minerals are initialised by a direct call
    // before the click.
    fenetre->table_korjinski().init_mineral();
    fenetre->FormMouseDown(Qt::RightButton, QPoint(100, 500));
    EXPECT_EQ(g.Cells(9, 11).trimmed(), QString());
    EXPECT_EQ(g.Cells(10, 11).trimmed(), QString());
}

TEST_F(FenetreKorjinski, TableDesMinerauxTrieeParSonEntete)
{
    // Cell (0, 0) is the header of the names. The first click sorts them upwards, the second
    // reverses the order.
    fenetre->StringGrid1MouseDown(0, 0, Qt::LeftButton);
    const Grille& g = fenetre->table_korjinski().grille;
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("albite"));
    fenetre->StringGrid1MouseDown(0, 0, Qt::LeftButton);
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("zoïsite"));
    // The double click in "(x)" deselects a mineral.
    const int r = 1;
    // The sort decides which mineral is on row 1, so its mark is read first and the test only
    // requires that it flips.
    const bool coche = g.Cells(1, r) == QStringLiteral("x");
    fenetre->StringGrid1DblClick(1, r);
    EXPECT_EQ(g.Cells(1, r) == QStringLiteral("x"), !coche);
    fenetre->StringGrid1MouseMove(1, 3);
    EXPECT_EQ(controle<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n')).size(), 4);
}

TEST_F(FenetreKorjinski, ChargerUneTableLaMontreEtRedessine)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString nom = dossier.filePath(QStringLiteral("kor_essai.txt"));
    fenetre->table_korjinski().grille.setCells(0, 1, QStringLiteral("diaspore2"));
    ASSERT_TRUE(fenetre->table_korjinski().ecrire_table_korjinski(nom).isEmpty());
    // The initial table is put back after writing, so the changed name can only come from the
    // file.
    fenetre->table_korjinski().table_initiale();
    // A single answer is queued for the file dialog. The second Button6Click finds none left,
    // which counts as a cancel.
    script.reponses_fichiers.push_back(nom);
    fenetre->Button6Click();
    EXPECT_EQ(controle<QLabel>("Label5")->text(), nom);
    EXPECT_EQ(fenetre->table_korjinski().grille.Cells(0, 1), QStringLiteral("diaspore2"));
    EXPECT_NE(fenetre->Image1, nullptr); // redrawn with the table read
    // Cancelled: nothing changes.
    fenetre->Button6Click();
    EXPECT_EQ(controle<QLabel>("Label5")->text(), nom);
}

TEST_F(FenetreKorjinski, AideMontreeEtCachee)
{
    auto* memo2 = controle<QPlainTextEdit>("Memo2");
    fenetre->Button9Click();
    EXPECT_FALSE(memo2->isHidden());
    EXPECT_FALSE(memo2->toPlainText().isEmpty());
    fenetre->Button9Click();
    EXPECT_TRUE(memo2->isHidden());
}

// A water beyond the axes (silica ten thousand times lower, log H4SiO4 four
// units left of the first, below the axis's -4) is drawn on the frame's
// edge and counted.
TEST_F(FenetreKorjinski, EauHorsDuCadreAuBordEtComptee)
{
    Grille& legende = tableau().legende;
    // Row 1 of the legend must exist for group 1, which both waters receive. The maximum keeps any
    // rows already there.
    legende.setRowCount(std::max(legende.RowCount(), 2));
    legende.setCells(0, 1, QStringLiteral("1"));
    for (const char* silice : {"60", "0.006"}) {
        // The two waters differ only in silica. Sodium and pH are the same, so their Y is equal
        // and only X can leave the frame.
        const int i =
            ajouter_analyse({{u"SiO2", silice}, {u"Na", "23"}, {u"pH", "7"}, {u"Korjinski", "oui"}});
        grille().setCells(indice(QStringLiteral("Groupe")), i, QStringLiteral("1"));
    }
    Grille& axes = fenetre->grille_axes;
    axes.setCells(col_axes_korj::mini, ligne_axes_korj::X, QStringLiteral("-4"));
    QTest::mouseClick(controle<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_EQ(fenetre->nb_points, 2);
    // The records are indexed by analysis number from 1, so 1 is the first water and 2 the one
    // beyond the axis.
    const point_dessin dedans = reglages_fenetres().points_anions[1];
    const point_dessin bord = reglages_fenetres().points_anions[2];
    EXPECT_GT(dedans.x, 100);
    // Inside the frame, behind its arrow, on the same row as its value puts it.
    EXPECT_GT(bord.x, 100);
    EXPECT_LT(bord.x, dedans.x);
    EXPECT_EQ(bord.y, dedans.y);
    auto* compte = controle<QLabel>("Label_hors_cadre");
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(compte->text(), QStringLiteral("1") + ww(2031));
    // Both in the frame once the axis holds them: nothing counted.
    axes.setCells(col_axes_korj::mini, ligne_axes_korj::X, QStringLiteral("-6"));
    QTest::mouseClick(controle<QPushButton>("Button1"), Qt::LeftButton);
    // The count is made anew by each drawing, and zero gives an empty text rather than a "0".
    EXPECT_TRUE(compte->text().isEmpty());
}

TEST_F(FenetreKorjinski, ExportDessineSansToucherAuxPointsDeLEcran)
{
    const int i = ajouter_analyse({{u"SiO2", "60"}, {u"Na", "23"}, {u"pH", "7"}, {u"Korjinski", "oui"}});
    grille().setCells(indice(QStringLiteral("Groupe")), i, QStringLiteral("1"));
    fenetre->Button1Click();
    const int points_ecran = fenetre->nb_points;
    // A copy, not a reference: a reference would follow any change made by the export and the
    // comparison would prove nothing.
    const point_dessin avant = reglages_fenetres().points_anions[1];
    CanvasEnregistreur c;
    fenetre->traite_canvas(QLatin1Char('F'), c, 300, 300);
    EXPECT_EQ(fenetre->nb_points, points_ecran);
    EXPECT_EQ(reglages_fenetres().points_anions[1].x, avant.x);
    // The export did draw something, so the unchanged records are not the result of a drawing that
    // never took place.
    EXPECT_FALSE(c.appels().isEmpty());
}

} // namespace
