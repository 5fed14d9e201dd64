#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "fenetres/souris_image.h"
#include "platform/canvas_enregistreur.h"
#include "platform/separateur.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/graphes/diag_xy.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace grille_axes_xy;

// The window on a small table, its drawing 1000 pixels wide on axes 0..100
// (thousandths and pixels coincide; a value v sits at 100 + 8 v across and
// 900 - 8 v down).
class FenetreXY : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        liaisons() = LiaisonsFenetres{};
        reglages_fenetres().reinitialiser();
        reglages_fenetres().garder_marques_xy = false;
        projet().donnees_modifiees = false;
        s1 = eau("1", {{u"Ca", "50"}, {u"Mg", "50"}});
        s2 = eau("2", {{u"Ca", "25"}, {u"Mg", "75"}});
        s3 = eau("3", {{u"Ca", "75"}, {u"Mg", "10"}});
        grille().setCells(indice(QStringLiteral("Nom")), s1, QStringLiteral("Source A"));
        fenetre = std::make_unique<TForm2>(projet());
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        fenetre->choisir_axes(QStringLiteral("Ca"), QStringLiteral("Mg"));
        axes(ligne_x, "0", "100", "10");
        axes(ligne_y, "0", "100", "10");
        liaisons().ouvrir_choix_xy = [this](int ligne) { choix.push_back(ligne); };
        liaisons().ouvrir_lot_xy = [this](const QList<int>& l) { lots.push_back(l); };
        fenetre->XY_graphe(QLatin1Char('E'));
    }
    void TearDown() override
    {
        liaisons() = LiaisonsFenetres{};
        fenetre.reset();
        reglages_fenetres().garder_marques_xy = false;
        projet().donnees_modifiees = false;
        reglages_fenetres().reinitialiser();
        TableauPiper::TearDown();
    }
    static void axes(int ligne, const char* mini_, const char* maxi_, const char* pas_)
    {
        Grille& a = reglages_fenetres().xy.axes;
        a.setCells(mini, ligne, QString::fromUtf8(mini_));
        a.setCells(maxi, ligne, QString::fromUtf8(maxi_));
        a.setCells(pas, ligne, QString::fromUtf8(pas_));
    }
    void souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        souris_sur(fenetre->Image1, type, p, bouton, boutons, touches);
    }
    // The press may redraw: the release goes to the image shown then.
    void clic(QPoint p, Qt::MouseButton bouton, Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        souris(QEvent::MouseButtonPress, p, bouton, bouton, touches);
        souris(QEvent::MouseButtonRelease, p, bouton, Qt::NoButton, touches);
    }
    static point_dessin point(int ligne) { return reglages_fenetres().points_xy[static_cast<size_t>(ligne)]; }
    // A click on a box's or a radio button's indicator, at its left.
    static void cocher(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static Grille& droites() { return reglages_fenetres().xy.droites; }

    std::unique_ptr<TForm2> fenetre;
    int s1 = 0, s2 = 0, s3 = 0;
    std::vector<int> choix;
    std::vector<QList<int>> lots;
};

TEST_F(FenetreXY, DessinParGroupeEtCompteurs)
{
    EXPECT_EQ(QPoint(point(s1).x, point(s1).y), QPoint(500, 500));
    EXPECT_EQ(QPoint(point(s3).x, point(s3).y), QPoint(700, 820));
    EXPECT_EQ(fenetre->dernier_resultat().nb_points_affiches, 3);
    EXPECT_EQ(fenetre->Label12->text(), QStringLiteral("3") + ww(729));
    EXPECT_EQ(fenetre->Edit1_edit->text(), QStringLiteral("Mg=f(Ca)"));
}

// A right click on a drawn sample opens the chooser on its row; a click
// beside every drawn sample, or on a hidden one, picks nothing.
TEST_F(FenetreXY, ClicDroitSurUnPointDessine)
{
    clic({505, 503}, Qt::RightButton);
    ASSERT_EQ(choix, std::vector<int>{s1});
    EXPECT_EQ(grille().Row, s1);

    grille().Row = s3;
    clic({540, 500}, Qt::RightButton);
    EXPECT_EQ(choix.size(), 1u);
    EXPECT_EQ(grille().Row, s3);

    reglages_fenetres().xy.groupes.setCells(col_groupes_xy::affiche, 2, QString());
    fenetre->Button2_validerClick();
    clic({300, 300}, Qt::RightButton);
    EXPECT_EQ(choix.size(), 1u);
}

TEST_F(FenetreXY, EtiquetteGlisseeGardeSaPlace)
{
    grille().setCells(indice(QStringLiteral("XY")), s1, QStringLiteral("x"));
    fenetre->RadioGroup2_groupe->setItemIndex(2);
    fenetre->contenu_etiquettes = 2;
    fenetre->SpeedButton3->setChecked(true);
    fenetre->Button2_validerClick();
    souris(QEvent::MouseButtonPress, {500, 500}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(fenetre->etiquette_saisie, s1);
    souris(QEvent::MouseMove, {600, 400}, Qt::NoButton, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, {700, 304}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(reglages_fenetres().garder_marques_xy);
    EXPECT_EQ(point(s1).deplacee, 1);
    EXPECT_EQ(QPoint(point(s1).etiquette_x, point(s1).etiquette_y), QPoint(700, 300));
    // Still there after another drawing.
    fenetre->Button2_validerClick();
    EXPECT_EQ(QPoint(point(s1).etiquette_x, point(s1).etiquette_y), QPoint(700, 300));
    // Put back on demand.
    script.reponses_confirmer = {true};
    fenetre->SpeedButton4Click();
    EXPECT_EQ(point(s1).deplacee, 0);
    EXPECT_EQ(QPoint(point(s1).etiquette_x, point(s1).etiquette_y), QPoint(500, 500));
}

struct CasMaj {
    const char* nom;
    bool log_x;
    double x1, y1, x2, y2; // the data values written for (300, 700) and (900, 100)
};

void PrintTo(const CasMaj& c, std::ostream* os)
{
    *os << c.nom;
}

class MajClicXY : public FenetreXY, public ::testing::WithParamInterface<CasMaj> {};

// Shift + clicks place the current line's ends in data units, logarithmic
// axes read back by their own scale; Ctrl + left places its text.
TEST_P(MajClicXY, ExtremitesDeLaLigneCourante)
{
    const CasMaj& c = GetParam();
    if (c.log_x) {
        // Ticking "log" frames the axis on the data: the bounds come after.
        fenetre->findChild<QCheckBox*>(QStringLiteral("CheckBox12"))->setChecked(true);
        axes(ligne_x, "1", "1000", "1");
        fenetre->Button2_validerClick();
    }
    fenetre->StringGrid3MouseDown(0, 2, Qt::LeftButton);
    fenetre->CheckBox19->setChecked(true);
    clic({300, 700}, Qt::LeftButton, Qt::ShiftModifier);
    clic({900, 100}, Qt::RightButton, Qt::ShiftModifier);
    const Grille& d = droites();
    const auto v = [&](int col) { return str_en_reel(d.cellule(col, 2)); };
    EXPECT_NEAR(v(col_droites_xy::x1), c.x1, 1e-9 * std::max(1.0, c.x1));
    EXPECT_NEAR(v(col_droites_xy::y1), c.y1, 1e-9);
    EXPECT_NEAR(v(col_droites_xy::x2), c.x2, 1e-9 * c.x2);
    EXPECT_NEAR(v(col_droites_xy::y2), c.y2, 1e-9);
    EXPECT_EQ(d.Cells(col_droites_xy::trace, 2), QStringLiteral("x"));
    EXPECT_EQ(fenetre->segment.x1, 300);
    EXPECT_EQ(fenetre->segment.y2, 100);

    fenetre->CheckBox14->setChecked(true);
    clic({420, 610}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(d.Cells(col_droites_xy::xt, 2), QStringLiteral("420"));
    EXPECT_EQ(d.Cells(col_droites_xy::yt, 2), QStringLiteral("610"));
}

INSTANTIATE_TEST_SUITE_P(XY, MajClicXY,
                         ::testing::Values(CasMaj{"lineaire", false, 25, 25, 100, 100},
                                           // A quarter of three decades: 10^0.75.
                                           CasMaj{"log_x", true, 5.62341325190349, 25, 1000, 100}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Leaving the master table: its ten columns in the Piper (and Riverside)
// table, its legends in the main legend.
TEST_F(FenetreXY, SortieDeLaTableMaitre)
{
    Grille& m = fenetre->StringGrid2;
    m.setCells(col_groupes_xy::legende, 4, QStringLiteral("Karst"));
    m.setCells(col_groupes_xy::affiche, 3, QString());
    m.setCells(col_groupes_xy::croix, 2, QStringLiteral("x"));
    fenetre->StringGrid2Exit();
    for (int r = 1; r < m.RowCount(); ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(groupes_piper().Cells(c, r), m.Cells(c, r)) << c << ',' << r;
    EXPECT_EQ(tableau().legende.Cells(1, 4), QStringLiteral("Karst"));
    EXPECT_TRUE(projet().donnees_modifiees);
    // Leaving it unchanged is no edit.
    projet().donnees_modifiees = false;
    fenetre->StringGrid2Exit();
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(FenetreXY, TableMaitreBasculesEtF9)
{
    Grille& m = fenetre->StringGrid2;
    fenetre->StringGrid2DblClick(col_groupes_xy::affiche, 2);
    EXPECT_TRUE(m.Cells(col_groupes_xy::affiche, 2).isEmpty());
    fenetre->StringGrid2DblClick(col_groupes_xy::affiche, 2);
    EXPECT_EQ(m.Cells(col_groupes_xy::affiche, 2), QStringLiteral("x"));
    fenetre->StringGrid2DblClick(col_groupes_xy::taille, 2); // not a switch
    EXPECT_EQ(m.Cells(col_groupes_xy::taille, 2), QStringLiteral("9"));

    m.setCells(col_groupes_xy::taille, 28, QStringLiteral("14"));
    fenetre->StringGrid2_vue->placer_cellule(col_groupes_xy::taille, 28);
    script.reponses_confirmer = {true};
    fenetre->StringGrid2F9();
    EXPECT_EQ(m.Cells(col_groupes_xy::taille, 30), QStringLiteral("14"));
    EXPECT_EQ(m.Cells(col_groupes_xy::taille, 27), QStringLiteral("9"));
}

TEST_F(FenetreXY, RegressionVersLaLigneCinq)
{
    // (25, 75), (50, 50), (75, 10).
    fenetre->SpeedButton10Click();
    EXPECT_EQ(fenetre->L_n->text(), QStringLiteral("n = 3"));
    EXPECT_EQ(fenetre->Label9->text(), QStringLiteral("Ca / Mg"));
    EXPECT_TRUE(fenetre->LErr->text().startsWith(QStringLiteral("R² = 0")));
    EXPECT_EQ(droites().Cells(col_droites_xy::trace, 5), QStringLiteral("x"));
    EXPECT_EQ(droites().Cells(col_droites_xy::x1, 5), QStringLiteral("0"));
    // a = -1.3, b = 110: falling, it is not cut and ends below the box at X maxi.
    EXPECT_NEAR(str_en_reel(droites().cellule(col_droites_xy::y1, 5)), 110, 1e-9);
    EXPECT_NEAR(str_en_reel(droites().cellule(col_droites_xy::y2, 5)), -20, 1e-9);
    EXPECT_TRUE(fenetre->Edit12_edit->text().contains(QStringLiteral("R²=")));
}

// The presets keep their bounds, even when the variable change zoomed first.
TEST_F(FenetreXY, PresetIsotopesGardeSesBornes)
{
    for (int i = 1; i <= 3; ++i) {
        grille().setCells(indice(QStringLiteral("18O")), i, QString::number(-10 + i));
        grille().setCells(indice(QStringLiteral("2H")), i, QString::number(-70 + 8 * i));
    }
    fenetre->show();
    QCoreApplication::processEvents();
    // Over the frequency classes of Ca: the preset draws its own pair.
    QTest::mouseClick(fenetre->Panel16, Qt::LeftButton);
    QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("SpeedButton12")), Qt::LeftButton);
    ASSERT_EQ(fenetre->dernier_resultat().nb_points_affiches, 0);
    fenetre->RadioGroup_isotopes_groupe->setItemIndex(1);
    fenetre->isotopes = 1;
    fenetre->RadioGroup_isotopesClick();
    const Grille& a = reglages_fenetres().xy.axes;
    QStringList vu;
    for (int l : {ligne_x, ligne_y})
        for (int c : {mini, maxi, pas})
            vu << a.Cells(c, l);
    EXPECT_EQ(vu.join(u' '), QStringLiteral("-15 10 5 -100 100 20"));
    EXPECT_EQ(fenetre->X_Edit4_edit->text(), QStringLiteral("d18O% V-SMOW"));
    // The world meteoric line across the box.
    EXPECT_EQ(droites().Cells(col_droites_xy::trace, 6), QStringLiteral("x"));
    EXPECT_EQ(str_en_reel(droites().cellule(col_droites_xy::x1, 6)), -13.75);
    EXPECT_TRUE(fenetre->Panel15_frequence_panneau->isHidden());
    EXPECT_EQ(fenetre->Y_Edit3_edit->text(), QStringLiteral("d2H% V-SMOW"));
    EXPECT_EQ(fenetre->dernier_resultat().nb_points_affiches, 3);
    fenetre->hide();
}

TEST_F(FenetreXY, ZoomToutEtClasses)
{
    grille().setCells(indice(QStringLiteral("Ca")), s1, QStringLiteral("3.2"));
    grille().setCells(indice(QStringLiteral("Ca")), s2, QStringLiteral("87"));
    grille().setCells(indice(QStringLiteral("Ca")), s3, QStringLiteral("40"));
    fenetre->Button_zoom_tout->click();
    const Grille& a = reglages_fenetres().xy.axes;
    EXPECT_EQ(a.Cells(mini, ligne_x), QStringLiteral("0"));
    EXPECT_EQ(a.Cells(maxi, ligne_x), QStringLiteral("90"));
    EXPECT_EQ(a.Cells(pas, ligne_x), QStringLiteral("9"));

    fenetre->Edit17_edit->setText(QStringLiteral("300"));
    emit fenetre->Edit17_edit->editingFinished();
    EXPECT_EQ(fenetre->Edit17_edit->text(), QStringLiteral("255"));
    EXPECT_EQ(fenetre->nombre_classes, QStringLiteral("255"));
}

// The extents read show four significant figures in the axis table; the
// cells keep every digit, which "Zoom tout" reads.
TEST_F(FenetreXY, EtenduesLuesAQuatreChiffres)
{
    grille().setCells(indice(QStringLiteral("Ca")), s2, QStringLiteral("87.123456"));
    grille().setCells(indice(QStringLiteral("Mg")), s3, QStringLiteral("0.0789778"));
    fenetre->XY_graphe(QLatin1Char('E'));
    const Grille& a = reglages_fenetres().xy.axes;
    const auto loc = [](const char* t) {
        return QString::fromUtf8(t).replace(QLatin1Char('.'), separateur_decimal());
    };
    struct Cas {
        int col, ligne;
        const char* cellule;
        const char* montre;
    };
    const Cas cas[] = {{max_lu, ligne_x, "87.123456", "87.12"},
                       {min_lu, ligne_x, "50", "50"},
                       {min_lu, ligne_y, "0.0789778", "0.07898"},
                       {max_lu, ligne_y, "75", "75"}};
    for (const Cas& c : cas) {
        EXPECT_EQ(a.Cells(c.col, c.ligne), loc(c.cellule)) << c.cellule;
        const auto style = fenetre->StringGrid1_vue->peintre()(c.col, c.ligne);
        ASSERT_TRUE(style && style->texte_affiche) << c.cellule;
        EXPECT_EQ(*style->texte_affiche, loc(c.montre));
    }
    // The bounds and the titles are shown as typed.
    EXPECT_FALSE(fenetre->StringGrid1_vue->peintre()(maxi, ligne_x));
    EXPECT_FALSE(fenetre->StringGrid1_vue->peintre()(max_lu, 0));
}

// An integer field left empty: the drawing takes the default and the note
// names the field as the window does.
TEST_F(FenetreXY, UnChampEntierVideEstNommeCommeLui)
{
    QLineEdit* e5 = fenetre->findChild<QLineEdit*>(QStringLiteral("Edit5"));
    ASSERT_NE(e5, nullptr);
    e5->selectAll();
    QTest::keyClick(e5, Qt::Key_Backspace);
    ASSERT_TRUE(e5->text().isEmpty());
    script.vus.clear();
    QTest::mouseClick(fenetre->Button2_valider, Qt::LeftButton);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(
        ww(1426).arg(QString(), QStringLiteral("taille des titres, Edit5"), QStringLiteral("42"))))
        << script.vus.first().toStdString();
}

// Numbers that are no integers are refused as they are typed.
TEST_F(FenetreXY, EditsEntiersRefusentLeTexte)
{
    QLineEdit* e2 = fenetre->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    ASSERT_NE(e2, nullptr);
    e2->clear();
    QTest::keyClicks(e2, QStringLiteral("2a5"));
    EXPECT_EQ(e2->text(), QStringLiteral("25"));
    EXPECT_EQ(fenetre->taille_etiquettes, QStringLiteral("25"));
}

// A value left empty (over range, not measured) is not drawn at 0: the
// analysis is left out and the counters say so.
TEST_F(FenetreXY, ValeurManquanteLaisseeDeCote)
{
    const int s4 = eau("1", {{u"Ca", "40"}});
    QTest::mouseClick(fenetre->Button2_valider, Qt::LeftButton);
    const ResultatXY& r = fenetre->dernier_resultat();
    EXPECT_EQ(r.nb_points_affiches, 3);
    EXPECT_FALSE(r.dessines[static_cast<size_t>(s4)]);
    EXPECT_EQ(fenetre->Label12->text(), QStringLiteral("3") + ww(729) + ww(846) + QStringLiteral(" 4"));
    EXPECT_EQ(fenetre->Label27->text(), QStringLiteral("1 ") + ww(847) + QStringLiteral(" Mg ") + ww(842));
}

// The regression shown is that of the variables plotted: recomputed when
// they change, removed when it cannot be, gone with a new table.
TEST_F(FenetreXY, RegressionSuitLesVariablesEtLaTable)
{
    // Mg = 2 Na + 5 exactly.
    for (auto [ligne, na] : {std::pair{s1, "22.5"}, std::pair{s2, "35"}, std::pair{s3, "2.5"}})
        grille().setCells(indice(QStringLiteral("Na")), ligne, QString::fromUtf8(na));
    QTest::mouseClick(fenetre->Panel11, Qt::LeftButton);
    QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("SpeedButton10")), Qt::LeftButton);
    EXPECT_EQ(fenetre->Label9->text(), QStringLiteral("Ca / Mg"));
    EXPECT_TRUE(fenetre->CheckBox15->isChecked());

    fenetre->ComboBox1_choix->setCurrentIndex(fenetre->ComboBox1_choix->findText(QStringLiteral("Na")));
    QTest::mouseClick(fenetre->Button2_valider, Qt::LeftButton);
    EXPECT_EQ(fenetre->Label9->text(), QStringLiteral("Na / Mg"));
    EXPECT_EQ(fenetre->L_n->text(), QStringLiteral("n = 3"));
    EXPECT_EQ(fenetre->Lmod->text(), QStringLiteral("Y = 2 . x  + 5"));
    EXPECT_EQ(fenetre->LErr->text(), QStringLiteral("R² = 1.0000"));
    // Its line is the new fit across the box: from (0, 5).
    EXPECT_EQ(droites().Cells(col_droites_xy::trace, 5), QStringLiteral("x"));
    EXPECT_EQ(str_en_reel(droites().cellule(col_droites_xy::x1, 5)), 0);
    EXPECT_EQ(str_en_reel(droites().cellule(col_droites_xy::y1, 5)), 5);

    // No value of K: no fit to show, and no line nor text of the former one.
    fenetre->ComboBox2_choix->setCurrentIndex(fenetre->ComboBox2_choix->findText(QStringLiteral("K")));
    QTest::mouseClick(fenetre->Button2_valider, Qt::LeftButton);
    EXPECT_TRUE(fenetre->Lmod->text().isEmpty());
    EXPECT_TRUE(fenetre->Label9->text().isEmpty());
    EXPECT_FALSE(fenetre->CheckBox15->isChecked());
    EXPECT_TRUE(droites().Cells(col_droites_xy::trace, 5).isEmpty());

    // A new table: "Afficher la droite" does not stay ticked over nothing.
    fenetre->ComboBox2_choix->setCurrentIndex(fenetre->ComboBox2_choix->findText(QStringLiteral("Mg")));
    QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("SpeedButton10")), Qt::LeftButton);
    ASSERT_TRUE(fenetre->CheckBox15->isChecked());
    fenetre->nouveau_tableau(false);
    EXPECT_FALSE(fenetre->CheckBox15->isChecked());
    EXPECT_TRUE(fenetre->Lmod->text().isEmpty());
    // Ticking it again fits the values shown.
    cocher(fenetre->CheckBox15);
    EXPECT_EQ(fenetre->Lmod->text(), QStringLiteral("Y = 2 . x  + 5"));
    EXPECT_EQ(droites().Cells(col_droites_xy::trace, 5), QStringLiteral("x"));
}

// On a logarithmic axis n counts the points the fit used, those drawn.
TEST_F(FenetreXY, RegressionSurAxeLogSansLesZeros)
{
    grille().setCells(indice(QStringLiteral("Ca")), s2, QStringLiteral("0"));
    QTest::mouseClick(fenetre->Panel11, Qt::LeftButton);
    QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("SpeedButton10")), Qt::LeftButton);
    EXPECT_EQ(fenetre->L_n->text(), QStringLiteral("n = 3"));
    cocher(fenetre->findChild<QCheckBox*>(QStringLiteral("CheckBox12")));
    ASSERT_TRUE(fenetre->log_en_x);
    QTest::mouseClick(fenetre->Button2_valider, Qt::LeftButton);
    EXPECT_EQ(fenetre->L_n->text(), QStringLiteral("n = 2"));
    EXPECT_EQ(fenetre->dernier_resultat().nb_points_affiches, 2);
}

// "Zoom tout" draws the whole plot: the y = a.x + b line across the new
// bounds, and at the size of a fresh window after "+".
TEST_F(FenetreXY, ZoomToutDroitesAuCadreEtSansGrossissement)
{
    cocher(fenetre->CheckBox_une_une_droite_case);
    ASSERT_TRUE(fenetre->relation_visible);
    axes(ligne_x, "0", "50", "10");
    QTest::mouseClick(fenetre->Button2_valider, Qt::LeftButton);
    EXPECT_EQ(str_en_reel(droites().cellule(col_droites_xy::x2, 6)), 50);

    QTest::mouseClick(fenetre->Button_zoom_tout, Qt::LeftButton);
    const Grille& a = reglages_fenetres().xy.axes;
    const double x_maxi = str_en_reel(a.cellule(maxi, ligne_x));
    ASSERT_GT(x_maxi, 75);
    // y = 0.85 x stays below Y maxi up to X maxi.
    EXPECT_EQ(str_en_reel(droites().cellule(col_droites_xy::x2, 6)), x_maxi);

    const TaillesEcran& t = etat_programme().ecran;
    QTest::mouseClick(fenetre->Button5, Qt::LeftButton);
    ASSERT_GT(t.larg, t.larg_init);
    QTest::mouseClick(fenetre->Button_zoom_tout, Qt::LeftButton);
    EXPECT_EQ(t.larg, t.larg_init);
    EXPECT_EQ(fenetre->image().width(), t.larg_init);
}

// Each axis names the unit of the numbers it plots, none for a percentage or
// a Durov coordinate; a unit written in a stored title does not stand in for it.
TEST_F(FenetreXY, UniteDesNombresTraces)
{
    const auto choisir = [&](QComboBox* c, const char* nom) {
        c->setCurrentIndex(c->findText(QString::fromUtf8(nom)));
    };
    choisir(fenetre->ComboBox1_choix, "TDS");
    choisir(fenetre->ComboBox2_choix, "Ca+Mg-Na-K");
    EXPECT_EQ(fenetre->unitX_ComboBox_choix->currentText(), QStringLiteral("(mg/L)"));
    EXPECT_EQ(fenetre->unitY_ComboBox_choix->currentText(), QString());
    EXPECT_EQ(fenetre->unite_titre_y, QString());
    // In mg/L that column plots its difference in meq/L.
    for (QRadioButton* b : fenetre->RadioGroup1_groupe->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("mg/L")) cocher(b);
    ASSERT_EQ(fenetre->unite_ions, int(unite_mg));
    EXPECT_EQ(fenetre->unitY_ComboBox_choix->currentText(), QStringLiteral("(meq/L)"));
    choisir(fenetre->ComboBox1_choix, "Ca");
    choisir(fenetre->ComboBox2_choix, "Durov_X_SO4_HCO3");
    EXPECT_EQ(fenetre->unite_titre_x, QStringLiteral("(mg/L)"));
    EXPECT_EQ(fenetre->unite_titre_y, QString());

    ReglagesXY& r = reglages_fenetres().xy;
    r.index_x = static_cast<int>(r.colonnes.indexOf(QStringLiteral("Cl")));
    r.index_y = static_cast<int>(r.colonnes.indexOf(QStringLiteral("Na")));
    r.titre_x = QStringLiteral("Cl (mg/L)");
    r.titre_y = QStringLiteral("Na (mg/L)");
    fenetre->prendre_reglages();
    EXPECT_EQ(fenetre->X_Edit4_edit->text(), QStringLiteral("Cl"));
    EXPECT_EQ(fenetre->Edit1_edit->text(), QStringLiteral("Na=f(Cl)"));
    EXPECT_EQ(fenetre->unite_titre_x, QStringLiteral("(mg/L)"));
    // The project is saved again with the titles it was read with.
    EXPECT_EQ(r.titre_x, QStringLiteral("Cl (mg/L)"));
    EXPECT_EQ(r.titre_y, QStringLiteral("Na (mg/L)"));
}

// Picking the variable shown again keeps a typed axis title; a click into the
// box that has the focus opens its list.
TEST_F(FenetreXY, ListeDesVariables)
{
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    QLineEdit* titre = fenetre->X_Edit4_edit;
    titre->selectAll();
    QTest::keyClicks(titre, QStringLiteral("Calcium dissous"));
    QTest::mouseClick(fenetre->SpeedButton_liste_x, Qt::LeftButton);
    QListWidget* liste = fenetre->ListBox1;
    ASSERT_FALSE(liste->isHidden());
    const QList<QListWidgetItem*> ca = liste->findItems(QStringLiteral("Ca"), Qt::MatchExactly);
    ASSERT_FALSE(ca.isEmpty());
    liste->scrollToItem(ca.first());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(ca.first()).center());
    EXPECT_TRUE(liste->isHidden());
    EXPECT_EQ(titre->text(), QStringLiteral("Calcium dissous"));

    fenetre->ComboBox1_choix->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(liste->isHidden());
    QWidget* boite = fenetre->ComboBox1_choix->lineEdit();
    QTest::mouseClick(boite, Qt::LeftButton, {}, boite->rect().center());
    EXPECT_FALSE(liste->isHidden());
    fenetre->hide();
}

// The title follows the variables picked from the list, the frequency panel
// open or not, until the user types one; emptied, it follows them again.
TEST_F(FenetreXY, TitreSuitLesVariablesChoisies)
{
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    QListWidget* liste = fenetre->ListBox1;
    const auto choisir_x = [&](const QString& nom) {
        QTest::mouseClick(fenetre->SpeedButton_liste_x, Qt::LeftButton);
        ASSERT_FALSE(liste->isHidden());
        const QList<QListWidgetItem*> l = liste->findItems(nom, Qt::MatchExactly);
        ASSERT_FALSE(l.isEmpty());
        liste->scrollToItem(l.first());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(l.first()).center());
        ASSERT_TRUE(liste->isHidden());
    };
    QLineEdit* titre = fenetre->Edit1_edit;
    choisir_x(QStringLiteral("Na"));
    EXPECT_EQ(titre->text(), QStringLiteral("Mg=f(Na)"));
    QTest::mouseClick(fenetre->Panel16, Qt::LeftButton);
    ASSERT_FALSE(fenetre->Panel15_frequence_panneau->isHidden());
    choisir_x(QStringLiteral("K"));
    EXPECT_EQ(titre->text(), QStringLiteral("Mg=f(K)"));

    titre->selectAll();
    QTest::keyClicks(titre, QStringLiteral("Sources du Jura"));
    choisir_x(QStringLiteral("Ca"));
    EXPECT_EQ(titre->text(), QStringLiteral("Sources du Jura"));
    titre->selectAll();
    QTest::keyClick(titre, Qt::Key_Backspace);
    choisir_x(QStringLiteral("Na"));
    EXPECT_EQ(titre->text(), QStringLiteral("Mg=f(Na)"));
    fenetre->hide();
}

// The fit is read with five significant figures in the panel and on the
// drawing; its line keeps every digit.
TEST_F(FenetreXY, RegressionLueACinqChiffres)
{
    // (25, 75), (50, 50), (75, 11): a = -1.28, b = 109.333...
    grille().setCells(indice(QStringLiteral("Mg")), s3, QStringLiteral("11"));
    QTest::mouseClick(fenetre->Panel11, Qt::LeftButton);
    cocher(fenetre->findChild<QCheckBox*>(QStringLiteral("CheckBox7")));
    QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("SpeedButton10")), Qt::LeftButton);
    EXPECT_EQ(fenetre->Lmod->text(), QStringLiteral("Y = -1.28 . x  + 109.33"));
    EXPECT_TRUE(fenetre->Edit12_edit->text().startsWith(QStringLiteral("-1.28 . X  + 109.33   R²=")))
        << fenetre->Edit12_edit->text().toStdString();
    EXPECT_NEAR(str_en_reel(droites().cellule(col_droites_xy::y1, 5)), 109.0 + 1.0 / 3, 1e-9);
    CanvasEnregistreur c;
    fenetre->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    EXPECT_NE(c.appel_du_texte(fenetre->Edit12_edit->text()), nullptr);
}

// Closing the frequency panel draws the analyses again, under their own Y title.
TEST_F(FenetreXY, FermerLesFrequencesRedessineLesAnalyses)
{
    QTest::mouseClick(fenetre->Panel16, Qt::LeftButton);
    QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("SpeedButton12")), Qt::LeftButton);
    ASSERT_EQ(fenetre->Y_Edit3_edit->text(), ww(1664));
    ASSERT_EQ(fenetre->dernier_resultat().nb_points_affiches, 0);
    fenetre->findChild<QToolButton*>(QStringLiteral("SpeedButton11"))->click();
    EXPECT_EQ(fenetre->Y_Edit3_edit->text(), QStringLiteral("Mg"));
    EXPECT_EQ(fenetre->Edit1_edit->text(), QStringLiteral("Mg=f(Ca)"));
    EXPECT_EQ(fenetre->dernier_resultat().nb_points_affiches, 3);
    EXPECT_EQ(fenetre->dernier_resultat().hors_bornes, 0);
}

} // namespace
