#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "fenetres/souris_image.h"
#include "platform/invite.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

// The XY window as a reader of its plot uses it: logarithmic axes from the
// data, typed bounds that stay, isotope presets, the pick list, the hover
// help and the paths of the panel that nothing else drives.

namespace {

using namespace grille_axes_xy;

class LecteurXY : public TableauPiper {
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
        larg_avant = etat_programme().ecran.larg;
        haut_avant = etat_programme().ecran.haut;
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
        etat_programme().ecran.larg = larg_avant;
        etat_programme().ecran.haut = haut_avant;
        reglages_fenetres().reinitialiser();
        TableauPiper::TearDown();
    }
    static Grille& grille_axes() { return reglages_fenetres().xy.axes; }
    static void axes(int ligne, const char* mini_, const char* maxi_, const char* pas_)
    {
        grille_axes().setCells(mini, ligne, QString::fromUtf8(mini_));
        grille_axes().setCells(maxi, ligne, QString::fromUtf8(maxi_));
        grille_axes().setCells(pas, ligne, QString::fromUtf8(pas_));
    }
    static QString bornes(int ligne)
    {
        return grille_axes().Cells(mini, ligne) + QLatin1Char(' ') + grille_axes().Cells(maxi, ligne);
    }
    static Grille& droites() { return reglages_fenetres().xy.droites; }
    template <class W> W* controle(const char* nom) const
    {
        W* w = fenetre->findChild<W*>(QLatin1String(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    void montrer()
    {
        fenetre->show();
        QApplication::setActiveWindow(fenetre.get());
        QCoreApplication::processEvents();
    }
    void clic(QPoint p, Qt::MouseButton bouton, Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        souris_sur(fenetre->Image1, QEvent::MouseButtonPress, p, bouton, bouton, touches);
        souris_sur(fenetre->Image1, QEvent::MouseButtonRelease, p, bouton, Qt::NoButton, touches);
    }
    static point_dessin point(int ligne) { return reglages_fenetres().points_xy[static_cast<size_t>(ligne)]; }

    InviteScriptee script;
    InviteTemporaire garde{script};
    std::unique_ptr<TForm2> fenetre;
    int s1 = 0, s2 = 0, s3 = 0;
    int larg_avant = 0, haut_avant = 0;
    std::vector<int> choix;
    std::vector<QList<int>> lots;
};

// ---------------------------------------------------------------- log axes

// Ticking "log" on X with samples at 0 takes the bounds from the positive
// values, asks nothing, and the count says which were left out and why.
TEST_F(LecteurXY, LogPrendSesBornesDesDonnees)
{
    grille().setCells(indice(QStringLiteral("Ca")), s1, QStringLiteral("0"));
    grille().setCells(indice(QStringLiteral("Ca")), s2, QStringLiteral("3"));
    grille().setCells(indice(QStringLiteral("Ca")), s3, QStringLiteral("450"));
    montrer();
    const QString y_avant = bornes(ligne_y);
    QCheckBox* log_x = controle<QCheckBox>("CheckBox12");
    QTest::mouseClick(log_x, Qt::LeftButton, {}, QPoint(5, log_x->height() / 2));
    ASSERT_TRUE(fenetre->log_en_x);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    EXPECT_EQ(bornes(ligne_x), QStringLiteral("1 1000"));
    EXPECT_EQ(bornes(ligne_y), y_avant);
    EXPECT_EQ(fenetre->dernier_resultat().non_positifs, 1);
    EXPECT_EQ(fenetre->Label12->text(),
              QStringLiteral("2") + ww(729) + ww(846) + QStringLiteral(" 3\n1") + ww(2030));
    // A minimum typed back to 0 is mended the same way at the next drawing.
    axes(ligne_x, "0", "1000", "1");
    fenetre->Button2_validerClick();
    EXPECT_TRUE(script.vus.isEmpty());
    EXPECT_EQ(bornes(ligne_x), QStringLiteral("1 1000"));
    // Back to linear: the X axis is framed on the data again.
    QTest::mouseClick(log_x, Qt::LeftButton, {}, QPoint(5, log_x->height() / 2));
    EXPECT_EQ(bornes(ligne_x), QStringLiteral("0 500"));
    EXPECT_EQ(fenetre->dernier_resultat().non_positifs, 0);
    fenetre->hide();
}

// ---------------------------------------------------------------- typed bounds

// Bounds typed in the axis grid stay when the window is activated again
// (after the group chooser) until "Zoom tout".
TEST_F(LecteurXY, BornesTapeesRestentALaReactivation)
{
    montrer();
    fenetre->StringGrid1_vue->setFocus();
    fenetre->StringGrid1_vue->placer_cellule(maxi, ligne_y);
    // Each key where the keyboard's focus is, as a user's goes.
    for (char c : {'2', '0'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(grille_axes().Cells(maxi, ligne_y), QStringLiteral("20"));
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(fenetre.get(), &activation);
    fenetre->groupes_modifies();
    EXPECT_EQ(grille_axes().Cells(maxi, ligne_y), QStringLiteral("20"));
    // Mg 50 and 75 are beyond it: shown at the top edge.
    EXPECT_EQ(fenetre->dernier_resultat().hors_bornes, 2);
    fenetre->Button_zoom_tout->click();
    EXPECT_EQ(grille_axes().Cells(maxi, ligne_y), QStringLiteral("80"));
    fenetre->hide();
}

// ---------------------------------------------------------------- isotopes

// The 18O / 2H preset draws its own line on linear axes, whatever the
// relation tool and the log boxes said, and forgets the former regression;
// a plot with no isotope value says so once.
TEST_F(LecteurXY, PresetIsotopesAxesLineairesEtSaDroite)
{
    liaisons().signaler_dessin_vide = [] { return true; };
    montrer();
    fenetre->SpeedButton10Click();
    ASSERT_FALSE(fenetre->Lmod->text().isEmpty());
    controle<QCheckBox>("CheckBox12")->setChecked(true);
    controle<QCheckBox>("CheckBox13")->setChecked(true);
    fenetre->CheckBox_une_une_droite_case->setChecked(true);
    script.vus.clear();
    controle<QRadioButton>("RadioGroup_isotopes_1")->click();
    ASSERT_EQ(fenetre->isotopes, 1);
    EXPECT_FALSE(fenetre->log_en_x);
    EXPECT_FALSE(fenetre->log_en_y);
    EXPECT_FALSE(controle<QCheckBox>("CheckBox12")->isChecked());
    EXPECT_EQ(bornes(ligne_x), QStringLiteral("-15 10"));
    EXPECT_EQ(bornes(ligne_y), QStringLiteral("-100 100"));
    EXPECT_EQ(fenetre->Edit_A->text(), QStringLiteral("8"));
    EXPECT_EQ(fenetre->Edit_B->text(), QStringLiteral("10"));
    // δ2H = 8 δ18O + 10 from the left edge: -15 gives -110, below: it starts at -100.
    EXPECT_DOUBLE_EQ(str_en_reel(droites().cellule(col_droites_xy::x1, 6)), -13.75);
    EXPECT_DOUBLE_EQ(str_en_reel(droites().cellule(col_droites_xy::y2, 6)), 90);
    EXPECT_TRUE(fenetre->Lmod->text().isEmpty());
    EXPECT_TRUE(fenetre->Edit12_edit->text().isEmpty());
    EXPECT_TRUE(droites().Cells(col_droites_xy::trace, 5).isEmpty());
    // No 18O nor 2H in the table: said once, not at every redraw.
    EXPECT_EQ(script.vus.count(QStringLiteral("18O / 2H   ") + ww(728)), 1);
    fenetre->Button2_validerClick();
    fenetre->Button2_validerClick();
    EXPECT_EQ(script.vus.count(QStringLiteral("18O / 2H   ") + ww(728)), 1);
    fenetre->hide();
}

// ---------------------------------------------------------------- pick list and help

TEST_F(LecteurXY, EntrerDansUneVariableOuvreLaListe)
{
    montrer();
    ASSERT_TRUE(fenetre->ListBox1->isHidden());
    fenetre->ComboBox2_choix->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(fenetre->ListBox1->isHidden());
    EXPECT_EQ(fenetre->ListBox1->currentItem()->text(), QStringLiteral("Mg"));
    // A pick goes to Y, closes the list and does not open it again.
    const QList<QListWidgetItem*> k = fenetre->ListBox1->findItems(QStringLiteral("K"), Qt::MatchExactly);
    ASSERT_FALSE(k.isEmpty());
    fenetre->ListBox1->scrollToItem(k.first());
    QTest::mouseClick(fenetre->ListBox1->viewport(), Qt::LeftButton, {},
                      fenetre->ListBox1->visualItemRect(k.first()).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(fenetre->ComboBox2_choix->currentText(), QStringLiteral("K"));
    EXPECT_TRUE(fenetre->ListBox1->isHidden());
    // Entering X opens it for X.
    fenetre->ComboBox1_choix->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(fenetre->ListBox1->isHidden());
    EXPECT_EQ(fenetre->ListBox1->currentItem()->text(), QStringLiteral("Ca"));
    fenetre->hide();
}

TEST_F(LecteurXY, AideAuSurvol)
{
    struct Cas {
        const char* nom;
        QStringList lignes;
    };
    const QList<Cas> cas = {
        {"Button_zoom_tout", {QString(), ww(485), QString()}}, {"Label16", {ww(489), ww(490), ww(491)}},
        {"Label17", {QString(), ww(713), QString()}},          {"Label18", {QString(), ww(713), QString()}},
        {"Label19", {QString(), ww(713), QString()}},          {"Label25", {QString(), ww(713), QString()}},
    };
    for (const Cas& c : cas) {
        QWidget* w = controle<QWidget>(c.nom);
        ASSERT_NE(w, nullptr);
        QEvent entree(QEvent::Enter);
        QCoreApplication::sendEvent(w, &entree);
        EXPECT_EQ(fenetre->Memo1->toPlainText(), c.lignes.join(u'\n')) << c.nom;
    }
}

// ---------------------------------------------------------------- panel paths

// "Y/n", "X/n" and "Y/X": the rank plots sort the table and come back.
TEST_F(LecteurXY, GraphesDeRang)
{
    fenetre->ComboBox1_choix->setCurrentIndex(fenetre->ComboBox1_choix->findText(QStringLiteral("Ca")));
    fenetre->ComboBox2_choix->setCurrentIndex(fenetre->ComboBox2_choix->findText(QStringLiteral("Mg")));
    const auto colonne = [this](const char16_t* nom) {
        QStringList v;
        for (int i = 1; i <= projet().nb_analyse; ++i)
            v << grille().Cells(indice(QString::fromUtf16(nom)), i);
        return v.join(u' ');
    };
    fenetre->Button7->click(); // Y/n: Mg against n, sorted by Mg
    EXPECT_EQ(fenetre->ComboBox1_choix->currentText(), QStringLiteral("n"));
    EXPECT_EQ(fenetre->ComboBox2_choix->currentText(), QStringLiteral("Mg"));
    EXPECT_EQ(colonne(u"Mg"), QStringLiteral("10 50 75"));
    EXPECT_EQ(fenetre->Edit1_edit->text(), QStringLiteral("Mg=f(n)"));
    fenetre->Button8->click(); // X/n: Ca against n, sorted by Ca
    EXPECT_EQ(fenetre->ComboBox2_choix->currentText(), QStringLiteral("Ca"));
    EXPECT_EQ(colonne(u"Ca"), QStringLiteral("25 50 75"));
    fenetre->Button9->click(); // Y/X: back to Mg against Ca, in numbering order
    EXPECT_EQ(fenetre->ComboBox1_choix->currentText(), QStringLiteral("Ca"));
    EXPECT_EQ(fenetre->ComboBox2_choix->currentText(), QStringLiteral("Mg"));
    EXPECT_EQ(colonne(u"n").split(u' ').size(), 3);
    EXPECT_EQ(fenetre->dernier_resultat().nb_points_affiches, 3);
}

// The units radio group, the y = a.x + b mode, "+" / "-", the wheel and the keys.
TEST_F(LecteurXY, UnitesRelationZoomEtTouches)
{
    montrer();
    controle<QRadioButton>("RadioGroup1_1")->click();
    EXPECT_EQ(fenetre->unite_ions, 1);
    EXPECT_EQ(fenetre->Label8->text(), QStringLiteral("mg/L"));
    EXPECT_EQ(fenetre->unitX_ComboBox_choix->currentIndex(), 1);
    EXPECT_EQ(fenetre->unitY_ComboBox_choix->currentIndex(), 1);

    liaisons().coef_tds_ec = [] { return 0.85; };
    fenetre->CheckBox_une_une_droite_case->setChecked(true);
    EXPECT_TRUE(fenetre->Panel7_panneau->isVisibleTo(fenetre.get()));
    EXPECT_EQ(fenetre->Edit_B->text(), QStringLiteral("0"));
    EXPECT_EQ(fenetre->Edit13->text(), fenetre->texte_droite);
    EXPECT_TRUE(fenetre->texte_droite.startsWith(QStringLiteral("Mg = ")));
    EXPECT_EQ(droites().Cells(col_droites_xy::trace, 6), QStringLiteral("x"));
    fenetre->CheckBox_une_une_droite_case->setChecked(false);
    EXPECT_TRUE(droites().Cells(col_droites_xy::trace, 6).isEmpty());

    const int depart = etat_programme().ecran.larg;
    fenetre->Button5->click();
    EXPECT_GT(etat_programme().ecran.larg, depart);
    fenetre->Button6->click();
    EXPECT_NEAR(etat_programme().ecran.larg, depart, 2);
    QTest::keyClick(fenetre.get(), Qt::Key_PageDown);
    EXPECT_GT(etat_programme().ecran.larg, depart);
    QTest::keyClick(fenetre.get(), Qt::Key_PageUp);
    EXPECT_NEAR(etat_programme().ecran.larg, depart, 2);

    liaisons().zoom_par_molette = [] { return true; };
    const auto molette = [&](int sens) {
        QWidget* image = fenetre->Image1;
        QWheelEvent e(QPointF(50, 50), image->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, sens),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(image, &e);
    };
    molette(-120);
    EXPECT_GT(etat_programme().ecran.larg, depart);
    molette(120);
    EXPECT_NEAR(etat_programme().ecran.larg, depart, 4);
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;

    // F4 redraws (a changed bound is drawn), Escape goes back to the table.
    controle<QRadioButton>("RadioGroup1_0")->click();
    axes(ligne_x, "0", "200", "20");
    QTest::keyClick(fenetre.get(), Qt::Key_F4);
    EXPECT_EQ(point(s1).x, 300);
    fenetre->hide();
}

// "+" then "Zoom tout": the whole plot comes back at a fresh window's size,
// and the scroll bars follow that size, not the enlarged one.
TEST_F(LecteurXY, ZoomPuisZoomToutRevientAuDessinEntier)
{
    fenetre->resize(1200, 700);
    montrer();
    const TaillesEcran& t = etat_programme().ecran;
    QScrollArea* boite = fenetre->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    ASSERT_NE(boite, nullptr);
    fenetre->Button5->click();
    fenetre->Button5->click();
    ASSERT_GT(t.haut, t.haut_init);
    QTRY_VERIFY(boite->verticalScrollBar()->maximum() > 0);
    const int agrandi = boite->verticalScrollBar()->maximum();
    fenetre->Button_zoom_tout->click();
    EXPECT_EQ(t.larg, t.larg_init);
    EXPECT_EQ(t.haut, t.haut_init);
    EXPECT_EQ(fenetre->image().height(), t.haut_init);
    QTRY_VERIFY(boite->verticalScrollBar()->maximum() < agrandi);
    fenetre->hide();
}

// After a regression the panel stays within the window, R² with four decimals.
TEST_F(LecteurXY, RegressionNElargitPasLePanneau)
{
    fenetre->resize(1000, 700);
    montrer();
    fenetre->SpeedButton10Click();
    QCoreApplication::processEvents();
    EXPECT_LE(fenetre->Panel1->geometry().right(), fenetre->width());
    EXPECT_LE(fenetre->Panel1->width(), 460);
    EXPECT_TRUE(fenetre->LErr->text().contains(QRegularExpression(QStringLiteral("R² = 0[.,]\\d{4}$"))))
        << fenetre->LErr->text().toStdString();
    fenetre->hide();
}

// Batch painting picks the painted samples; the right click hands them over.
TEST_F(LecteurXY, LotPeintPuisClicDroit)
{
    fenetre->SpeedButton5->setChecked(true);
    souris_sur(fenetre->Image1, QEvent::MouseButtonPress, {500, 500}, Qt::LeftButton, Qt::LeftButton);
    souris_sur(fenetre->Image1, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::LeftButton);
    souris_sur(fenetre->Image1, QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(fenetre->mode_lot);
    EXPECT_EQ(fenetre->lot_peint(), (QList<int>{s1, s2}));
    clic({700, 700}, Qt::RightButton);
    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots.front(), (QList<int>{s1, s2}));
    EXPECT_TRUE(choix.empty());
}

// Dropping the legend (Alt + release) places it there; it stays there.
TEST_F(LecteurXY, LegendeDeposee)
{
    reglages_fenetres().xy.groupes.setCells(col_groupes_xy::legende, 1, QStringLiteral("Karst"));
    controle<QCheckBox>("CheckBox4")->setChecked(true);
    fenetre->Button2_validerClick();
    ASSERT_TRUE(fenetre->dernier_resultat().legende.has_value());
    souris_sur(fenetre->Image1, QEvent::MouseButtonPress, {200, 600}, Qt::LeftButton, Qt::LeftButton,
               Qt::AltModifier);
    souris_sur(fenetre->Image1, QEvent::MouseButtonRelease, {220, 640}, Qt::LeftButton, Qt::NoButton,
               Qt::AltModifier);
    EXPECT_EQ(controle<QLineEdit>("Edit8")->text(), QStringLiteral("220"));
    EXPECT_EQ(controle<QLineEdit>("Edit9")->text(), QStringLiteral("640"));
    EXPECT_FALSE(fenetre->legende_auto);
    EXPECT_FALSE(fenetre->dernier_resultat().legende.has_value());
}

} // namespace
