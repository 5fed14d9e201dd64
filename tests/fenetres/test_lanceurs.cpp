#include "app/liaisons_diagrammes.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/couleurs.h"
#include "core/etat_programme.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/util_nombres.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "render/dessin.h"
#include "ui/commun/applique_langue.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/dialogue_export.h"
#include "ui/diagrammes/groupe.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <set>

namespace {

class Lanceurs : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        larg_avant_ = etat_programme().ecran.larg;
        haut_avant_ = etat_programme().ecran.haut;
        Form1->setGeometry(40, 50, 900, 640);
        Form1->show();
    }
    void TearDown() override
    {
        etat_programme().ecran.larg = larg_avant_;
        etat_programme().ecran.haut = haut_avant_;
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    void ouvrir_exemple()
    {
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        QFile::remove(fichier_sauvegarde_auto());
        script.vus.clear();
    }

    InviteScriptee script;
    int larg_avant_ = 0, haut_avant_ = 0;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

bool contient_couleur(const QImage& image, const QColor& couleur)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == couleur) return true;
    return false;
}

std::vector<QPoint> points_ecran()
{
    std::vector<QPoint> p;
    for (const point_dessin& d : reglages_fenetres().points_cations)
        p.emplace_back(d.x, d.y);
    return p;
}

// The Piper panel on the example: the table backed up and disabled, the
// diagram over the main window, drawn square with every group's colour; its
// return button gives the table back.
TEST_F(Lanceurs, PiperSurLExempleEtRetourAuTableau)
{
    ouvrir_exemple();
    etat_programme().ecran.larg = 700;
    etat_programme().ecran.haut = 500;
    QTest::mouseClick(Form1->Panel_piper, Qt::LeftButton);

    EXPECT_FALSE(Form1->isEnabled());
    EXPECT_TRUE(QFileInfo(fichier_sauvegarde_auto()).size() > 0);
    EXPECT_TRUE(Form3->isVisible());
    // Placed over the main window once the window system has settled it.
    EXPECT_TRUE(QTest::qWaitFor([] { return Form3->geometry() == Form1->geometry(); }, 5000));
    // Square at the larger size, then fitted by the window to the room its panels leave.
    EXPECT_EQ(etat_programme().ecran.larg, etat_programme().ecran.haut);
    EXPECT_LE(etat_programme().ecran.larg, 700);
    const QImage& image = Form3->image();
    ASSERT_EQ(image.size(), QSize(etat_programme().ecran.larg, etat_programme().ecran.haut));
    for (int g = 1; g <= 5; ++g) {
        Couleur bord = 0, fond = 0;
        couleur_groupe(projet(), 0, QString::number(g), bord, fond);
        EXPECT_TRUE(contient_couleur(image, en_qcolor(fond))) << "groupe " << g;
    }

    Form3->Panel2Click();
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
}

// The ternary diagrams choose "Ternaire"; Piper afterwards goes back to "Global".
TEST_F(Lanceurs, PiperApresLesTernaires)
{
    Form1->Ternaire1->trigger();
    EXPECT_EQ(Form3->disposition, 3);
    Form3->Panel2Click();
    Form1->Piper1->trigger();
    EXPECT_EQ(Form3->disposition, 0);
    Form3->disposition = 2;
    Form3->Panel2Click();
    Form1->Piper1->trigger();
    EXPECT_EQ(Form3->disposition, 2);
}

// Every other launcher: same protocol, square drawing only where it is asked;
// a window closed by its frame still gives the table back.
TEST_F(Lanceurs, AutresFenetres)
{
    struct Cas {
        QPushButton* TForm1::*panneau;
        QWidget* fenetre;
        bool carre;
    };
    const Cas cas[] = {
        {&TForm1::Panel15, Form4, true},          {&TForm1::Panel16, Form5, false},
        {&TForm1::StadlerPanel54, Form11, false}, {&TForm1::Panel17, Form2, true},
        {&TForm1::Panel66_durov, Form2, true},    {&TForm1::Panel66_chadah, Form2, true},
        {&TForm1::Panel18, Form8, false},         {&TForm1::Panel42, Form10, true},
        {&TForm1::Panel19, FormStat, false},      {&TForm1::Panel21, Form9_pH, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetre->metaObject()->className());
        etat_programme().ecran.larg = 1200;
        etat_programme().ecran.haut = 900;
        QTest::mouseClick(Form1->*c.panneau, Qt::LeftButton);
        EXPECT_FALSE(Form1->isEnabled());
        EXPECT_TRUE(c.fenetre->isVisible());
        EXPECT_EQ(c.fenetre->geometry(), Form1->geometry());
        EXPECT_EQ(etat_programme().ecran.larg, 1200);
        EXPECT_EQ(etat_programme().ecran.haut, c.carre ? 1200 : 900);
        c.fenetre->close();
        EXPECT_TRUE(Form1->isEnabled());
    }
    EXPECT_EQ(Form1->options.origine_xy, QStringLiteral("Diag_eaux"));
    // Without analyses there is nothing to back up.
    EXPECT_FALSE(QFileInfo::exists(fichier_sauvegarde_auto()));
}

// A side panel is centred on the main window and brought to the front.
TEST_F(Lanceurs, PanneauCentre)
{
    auto* panneau = new QWidget(Form1);
    panneau->resize(300, 200);
    Form1->centrer_sur_form1(panneau);
    EXPECT_EQ(panneau->pos(), QPoint((900 - 300) / 2, (640 - 200) / 2));
    EXPECT_EQ(Form1->children().last(), panneau);
    delete panneau;
}

// The quit buttons of the windows end the program through the main window,
// once: the run is over after the first.
class BoutonQuitter : public Lanceurs, public ::testing::WithParamInterface<int> {};

TEST_P(BoutonQuitter, FinitLeProgramme)
{
    QList<QPushButton*> boutons;
    for (QWidget* f :
         {static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form5), static_cast<QWidget*>(Form2)}) {
        auto* b = f->findChild<QPushButton*>(u"Quitter_Button7"_qs);
        ASSERT_NE(b, nullptr);
        boutons.append(b);
    }
    // Installed twice (windows rebuilt), the wiring still quits once.
    installer_liaisons_diagrammes();
    Form1->Quittersansconfirmation1->setChecked(true);
    boutons[GetParam()]->click();
    EXPECT_EQ(fins_, 1);
    for (QPushButton* b : boutons)
        b->click();
    EXPECT_EQ(fins_, 1);
}

INSTANTIATE_TEST_SUITE_P(Lanceurs, BoutonQuitter, ::testing::Values(0, 1, 2));

// The XY axes: defaults only while the X choice is empty; Durov and Chadah
// always set theirs, with bounds that hold every sample (Durov 0..100,
// Chadah's differences of percentages -100..100) and that the activation keeps.
TEST_F(Lanceurs, AxesDeLaFenetreXY)
{
    ouvrir_exemple();
    Form2->ComboBox1_choix->setCurrentIndex(-1);
    Form2->ComboBox1_choix->setEditText(QString());
    Form1->autres_Button8Click();
    EXPECT_EQ(Form2->ComboBox1_choix->currentText(), u"Ca"_qs);
    EXPECT_EQ(Form2->ComboBox2_choix->currentText(), u"HCO3"_qs);
    EXPECT_EQ(Form2->X_Edit4_edit->text(), u"Ca"_qs);
    // Every water of the example drawn, each group in its colour.
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 20);
    for (int g = 1; g <= 5; ++g) {
        Couleur bord = 0, fond = 0;
        couleur_groupe(projet(), 0, QString::number(g), bord, fond);
        EXPECT_TRUE(contient_couleur(Form2->image(), en_qcolor(fond))) << "groupe " << g;
    }
    Form2->close();

    Form2->choisir_axes(u"Mg"_qs, u"HCO3"_qs);
    Form1->autres_Button8Click();
    EXPECT_EQ(Form2->ComboBox1_choix->currentText(), u"Mg"_qs);
    Form2->close();

    const struct {
        void (TForm1::*lanceur)();
        QString x, y, bornes;
    } cas[] = {{&TForm1::Panel66_durovClick, u"Durov_X_SO4_HCO3"_qs, u"Durov_Y_NaK_Ca"_qs, u"0 100 10"_qs},
               {&TForm1::Panel66_chadahClick, u"Ca+Mg-Na-K"_qs, u"HCO3+CO3-Cl-SO4"_qs, u"-100 100 20"_qs}};
    for (const auto& c : cas) {
        (Form1->*c.lanceur)();
        QCoreApplication::processEvents();
        EXPECT_EQ(Form2->ComboBox1_choix->currentText(), c.x);
        EXPECT_EQ(Form2->ComboBox2_choix->currentText(), c.y);
        EXPECT_EQ(Form2->X_Edit4_edit->text(), c.x);
        EXPECT_EQ(Form2->Edit1_edit->text(), c.y + u"=f("_qs + c.x + u")"_qs);
        const Grille& a = reglages_fenetres().xy.axes;
        for (int l : {1, 2})
            EXPECT_EQ(a.Cells(1, l) + u' ' + a.Cells(2, l) + u' ' + a.Cells(3, l), c.bornes) << l;
        // Every water where its coordinates put it, none as an arrow on the frame.
        EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 20);
        EXPECT_EQ(Form2->dernier_resultat().hors_bornes, 0);
        Form2->close();
    }
}

// The frequency classes drawn say so: their count, the Y unit, the title,
// no line fitted to the analyses, the summary in the language chosen. A
// launcher with its own pair leaves them and any fit of another pair.
TEST_F(Lanceurs, ModeFrequencesPuisDurovEtChadah)
{
    ouvrir_exemple();
    Form1->autres_Button8Click();
    for (auto [boite, nom] :
         {std::pair{Form2->ComboBox1_choix, u"Cl"_qs}, std::pair{Form2->ComboBox2_choix, u"Na"_qs}})
        boite->setCurrentIndex(boite->findText(nom));
    ASSERT_EQ(Form2->Edit1_edit->text(), u"Na=f(Cl)"_qs);
    QTest::mouseClick(Form2->Panel11, Qt::LeftButton);
    QTest::mouseClick(Form2->findChild<QPushButton*>(u"SpeedButton10"_qs), Qt::LeftButton);
    const Grille& droites = reglages_fenetres().xy.droites;
    ASSERT_EQ(droites.Cells(col_droites_xy::trace, 5), u"x"_qs);
    const auto couleur_regression =
        static_cast<CouleurGdi>(str_en_entier(droites.cellule(col_droites_xy::couleur, 5)));
    // The pen of the fitted line, seen in a drawing.
    const auto trace_regression = [&](const CanvasEnregistreur& c) {
        for (const AppelCanvas& a : c.appels())
            if ((a.nom == u"tracer_vers"_qs || a.nom == u"polyligne"_qs) &&
                a.etat.couleur_crayon == couleur_regression)
                return true;
        return false;
    };
    {
        CanvasEnregistreur c;
        Form2->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
        ASSERT_TRUE(trace_regression(c));
    }

    QTest::mouseClick(Form2->Panel16, Qt::LeftButton);
    QTest::mouseClick(Form2->findChild<QPushButton*>(u"SpeedButton12"_qs), Qt::LeftButton);
    EXPECT_EQ(Form2->Label12->text(), ww(2311).arg(8).arg(20));
    EXPECT_EQ(Form2->Edit1_edit->text(), ww(1664) + u"=f(Cl)"_qs);
    {
        CanvasEnregistreur c;
        Form2->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
        // Percentages up the Y axis; the X axis keeps the unit of Cl.
        const AppelCanvas* u = c.appel_du_texte(u"(%)"_qs);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->etat.police.echappement, 900);
        EXPECT_EQ(c.textes().count(u"(meq/L)"_qs), 1);
        EXPECT_FALSE(trace_regression(c));
    }
    // Another X: the classes of Cl are not drawn over it, nor does the title keep Cl.
    Form2->ComboBox1_choix->setCurrentIndex(Form2->ComboBox1_choix->findText(u"Mg"_qs));
    EXPECT_EQ(Form2->Edit1_edit->text(), u"Na=f(Mg)"_qs);
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 20);

    // The summary and the count in German.
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    applique_langue(langue_allemande());
    QTest::mouseClick(Form2->findChild<QPushButton*>(u"SpeedButton12"_qs), Qt::LeftButton);
    const QString resume = Form2->Edit22->text(), compte = Form2->Label12->text();
    remettre_le_francais();
    definir_rep_donnees_livrees(QString());
    EXPECT_TRUE(resume.startsWith(u"8 Klassen ["_qs)) << resume.toStdString();
    EXPECT_TRUE(compte.startsWith(u"8 Klassen gezeichnet"_qs)) << compte.toStdString();
    Form2->close();

    // Durov, then Chadah after a fit of the Durov pair: each shows its own pair.
    Form1->Panel66_durovClick();
    QCoreApplication::processEvents();
    QTest::mouseClick(Form2->Panel11, Qt::LeftButton);
    QTest::mouseClick(Form2->findChild<QPushButton*>(u"SpeedButton10"_qs), Qt::LeftButton);
    ASSERT_EQ(droites.Cells(col_droites_xy::trace, 5), u"x"_qs);
    Form2->close();
    Form1->Panel66_chadahClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form2->Panel15_frequence_panneau->isHidden());
    EXPECT_EQ(Form2->Y_Edit3_edit->text(), u"HCO3+CO3-Cl-SO4"_qs);
    EXPECT_EQ(Form2->Edit1_edit->text(), u"HCO3+CO3-Cl-SO4=f(Ca+Mg-Na-K)"_qs);
    EXPECT_EQ(Form2->Label12->text(), u"20"_qs + ww(729));
    EXPECT_TRUE(droites.Cells(col_droites_xy::trace, 5).isEmpty());
    EXPECT_TRUE(Form2->Lmod->text().isEmpty());
    CanvasEnregistreur c;
    Form2->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    EXPECT_FALSE(trace_regression(c));
    Form2->close();
}

// Durov opened over the frequency classes of another variable draws its own pair.
TEST_F(Lanceurs, DurovApresLesFrequences)
{
    ouvrir_exemple();
    Form1->autres_Button8Click();
    QTest::mouseClick(Form2->Panel16, Qt::LeftButton);
    QTest::mouseClick(Form2->findChild<QPushButton*>(u"SpeedButton12"_qs), Qt::LeftButton);
    ASSERT_EQ(Form2->dernier_resultat().nb_points_affiches, 0);
    Form2->close();
    Form1->Panel66_durovClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form2->Panel15_frequence_panneau->isHidden());
    EXPECT_EQ(Form2->Y_Edit3_edit->text(), u"Durov_Y_NaK_Ca"_qs);
    EXPECT_EQ(Form2->Edit1_edit->text(), u"Durov_Y_NaK_Ca=f(Durov_X_SO4_HCO3)"_qs);
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 20);
    EXPECT_EQ(Form2->Label12->text(), u"20"_qs + ww(729));
    Form2->close();
}

// The correlation window's pair, and the frequency classes of a column
// computed by the chemistry run with the XY window's settings.
TEST_F(Lanceurs, PaireDeStatistiquesEtFrequences)
{
    ouvrir_exemple();
    liaisons().ouvrir_xy(u"Mg"_qs, u"Ca"_qs);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form1->options.origine_xy, u"Stat"_qs);
    EXPECT_EQ(Form2->ComboBox1_choix->currentText(), u"Mg"_qs);
    EXPECT_EQ(Form2->ComboBox2_choix->currentText(), u"Ca"_qs);
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 20);

    Form2->Panel16->click();
    Form2->Edit17_edit->setText(u"4"_qs);
    std::vector<int> simples;
    for (int item : {1, 0}) {
        Form2->RadioGroup4->setItemIndex(item);
        Form2->SpeedButton12Click();
        ASSERT_TRUE(Form2->frequences_calculees());
        const TableFrequences& t = Form2->table_frequences();
        EXPECT_TRUE(Form2->Edit22->text().startsWith(u"4 classes ["_qs))
            << Form2->Edit22->text().toStdString();
        EXPECT_TRUE(Form2->Edit22->text().endsWith(u"n=20"_qs));
        EXPECT_EQ(Form2->Y_Edit3_edit->text(), ww(item == 1 ? 1665 : 1664));
        if (item == 1) {
            for (int k = 1; k <= 4; ++k)
                simples.push_back(t[static_cast<size_t>(k)].nombre);
            continue;
        }
        // Cumulated: the running sums of the plain counts.
        int somme = 0;
        for (int k = 1; k <= 4; ++k) {
            somme += simples[static_cast<size_t>(k - 1)];
            EXPECT_EQ(t[static_cast<size_t>(k)].nombre, somme) << k;
        }
    }
    // The classes are what is drawn: no water symbol.
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 0);
    Form2->close();
}

// "Enregistrer l'image", "Presse papier" and the file entry go through the export dialog; the
// screen's point records and drawing size stay as they were.
TEST_F(Lanceurs, ExportsDeLaFenetrePiper)
{
    ouvrir_exemple();
    etat_programme().ecran.larg = etat_programme().ecran.haut = 600;
    Form1->piper();
    const std::vector<QPoint> points = points_ecran();

    Form3->Button2Click();
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_EQ(Form6->nom_fiche, u"Piper"_qs);
    EXPECT_EQ(Form6->Label3->text(), u"F"_qs);
    Form6->setItemIndex(3);
    Form6->SpinEdit1->setValue(10);
    const QString bmp = chemin(u"piper.bmp"_qs);
    script.reponses_fichiers.push_back(bmp);
    Form6->BitBtn1Click();
    EXPECT_FALSE(Form6->isVisible());
    const QImage ecrite(bmp);
    ASSERT_FALSE(ecrite.isNull());
    EXPECT_EQ(ecrite.size(), QSize(150, 150));
    EXPECT_TRUE(contient_couleur(ecrite, Qt::black));

    const QString jpg = chemin(u"piper.jpg"_qs);
    Form6->setItemIndex(2);
    script.reponses_fichiers.push_back(jpg);
    Form3->graphe(QLatin1Char('F'));
    EXPECT_GT(QFileInfo(jpg).size(), 0);

    Form3->BitBtn1Click();
    EXPECT_EQ(Form6->Label3->text(), u"C"_qs);
    QGuiApplication::clipboard()->clear();
    Form6->BitBtn1Click();
    const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    EXPECT_TRUE(donnees->data(u"image/svg+xml"_qs).contains("<svg"));

    EXPECT_EQ(etat_programme().ecran.larg, 600);
    EXPECT_EQ(etat_programme().ecran.haut, 600);
    EXPECT_EQ(points_ecran(), points);
    // The two save dialogs, nothing else.
    EXPECT_EQ(script.vus.size(), 2) << script.vus.join(u'|').toStdString();
}

// The navigation panels scroll the table to fixed places and make that column current.
TEST_F(Lanceurs, NavigationDansLeTableau)
{
    ouvrir_exemple();
    Form1->StringGrid1->resize(500, 300);
    const Grille& g = tableau().analyses;
    const int ca = indice(u"Ca"_qs), hco3 = indice(u"HCO3"_qs);
    const struct {
        QPushButton* TForm1::*panneau;
        int attendu;
    } cas[] = {
        {&TForm1::Panel27, ca},
        {&TForm1::Panel28, hco3},
        {&TForm1::Panel26, hco3 - 10},
        {&TForm1::Panel43, hco3},
        {&TForm1::Panel25, g.FixedCols()},
        {&TForm1::Panel26, g.FixedCols()},
        {&TForm1::Panel29, g.ColCount() - 26},
    };
    for (const auto& c : cas) {
        QTest::mouseClick(Form1->*c.panneau, Qt::LeftButton);
        EXPECT_EQ(Form1->StringGrid1->LeftCol(), c.attendu) << (Form1->*c.panneau)->text().toStdString();
        EXPECT_EQ(Form1->StringGrid1->currentIndex().column(), c.attendu);
    }
}

// "Grand tableau": the table alone, then everything back as it was.
TEST_F(Lanceurs, GrandTableau)
{
    QWidget* cachee = Form1->Panel70;
    const bool visible_avant = cachee && cachee->isVisible();
    Form1->GrandTableau1->trigger();
    EXPECT_TRUE(Form1->GrandTableau1->isChecked());
    EXPECT_FALSE(Form1->StringGrid2->isVisible());
    EXPECT_FALSE(Form1->Panel4->isVisible());
    EXPECT_TRUE(Form1->StringGrid1->isVisible());
    QTest::mouseClick(Form1->SpeedButton1_test, Qt::LeftButton);
    EXPECT_FALSE(Form1->GrandTableau1->isChecked());
    EXPECT_TRUE(Form1->StringGrid2->isVisible());
    EXPECT_TRUE(Form1->Panel4->isVisible());
    if (cachee) {
        EXPECT_EQ(cachee->isVisible(), visible_avant);
    }
}

// The road of a typical use: the example opened, the Piper diagram drawn, a
// right click on a sample's point opens the group chooser on it, and choosing
// another group writes the table, marks the data modified and redraws.
TEST_F(Lanceurs, ClicDroitSurUnPointPuisChangementDeGroupe)
{
    ouvrir_exemple();
    QTest::mouseClick(Form1->Panel_piper, Qt::LeftButton);
    ASSERT_TRUE(Form3->isVisible());
    projet().donnees_modifiees = false;

    const int groupe = indice(QStringLiteral("Groupe"));
    int ligne = 0;
    for (int r = 1; r <= projet().nb_analyse && ligne == 0; ++r) {
        const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(r)];
        if (p.x > 0 && p.y > 0) ligne = r;
    }
    ASSERT_GT(ligne, 0);
    const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(ligne)];
    const QPoint ici(p.x, p.y);
    for (auto [type, boutons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::RightButton)},
                                 std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent e(type, QPointF(ici), Form3->Image1->mapToGlobal(QPointF(ici)), Qt::RightButton, boutons,
                      Qt::NoModifier);
        QApplication::sendEvent(Form3->Image1, &e);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(Form7->isVisible());

    const QString avant = tableau().analyses.Cells(groupe, ligne);
    const int nouveau = avant == QStringLiteral("5") ? 4 : 5;
    Form7->choisir_ligne(nouveau);
    QTest::mouseClick(Form7->Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tableau().analyses.Cells(groupe, ligne), QString::number(nouveau));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_FALSE(Form7->isVisible());
}

} // namespace
