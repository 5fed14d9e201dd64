#include "app/form1_prn.h"
#include "app/liaisons_diagrammes.h"
#include "core/colonnes.h"
#include "core/etat_programme.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/souris_image.h"
#include "io/import_feuille.h"
#include "io/projet_vrn.h"
#include "platform/invite.h"
#include "render/dessin.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/groupe.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/groupe_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <iterator>

namespace {

QString donnee(const char* nom)
{
    return QString::fromUtf8(chemins_test::donnees) + QLatin1Char('/') + QString::fromUtf8(nom);
}

QString exemple(const char* nom)
{
    return QDir::cleanPath(QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/") +
                           QString::fromUtf8(nom));
}

QString cellule(const char16_t* nom, int ligne)
{
    return tableau().analyses.Cells(indice(QString::fromUtf16(nom)), ligne);
}

// The program's windows and wiring, as it starts, the main window shown.
class LiaisonsProgramme : public FenetresNeuves {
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
        // A test that put the table beside the Piper leaves that mode: the
        // next test's main window is not the narrow one.
        quitter_tableau_a_cote();
        etat_programme().ecran.larg = larg_avant_;
        etat_programme().ecran.haut = haut_avant_;
        ::projet().donnees_modifiees = false;
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    void ouvrir(const QString& fichier, QChar reponse = QLatin1Char('O'))
    {
        ::projet().donnees_modifiees = false;
        if (::projet().nb_analyse > 0) script.reponses_dlg.push_back(reponse);
        script.reponses_fichiers.push_back(fichier);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        QFile::remove(fichier_sauvegarde_auto());
    }
    void lire_prn()
    {
        ::projet().donnees_modifiees = false;
        PanneauPrn* p = Form1->Panel41;
        script.reponses_fichiers.push_back(exemple("dionex_cations.prn"));
        p->Panel44_lire_prn->click();
        p->Panel_traite_prn->click();
        ASSERT_EQ(::projet().nb_analyse, 8);
    }

    InviteScriptee script;
    int larg_avant_ = 0, haut_avant_ = 0;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

// Every link that has no default is filled by the program's own wiring; the
// struct holds no link beside those named here.
TEST_F(LiaisonsProgramme, ChaqueLiaisonSansDefautEstInstallee)
{
    const LiaisonsFenetres& l = liaisons();
    const struct {
        const char* nom;
        bool installee;
    } sans_defaut[] = {
        {"afficher_export", bool(l.afficher_export)},
        {"exporter_dessin", bool(l.exporter_dessin)},
        {"retour_tableau", bool(l.retour_tableau)},
        {"quitter_programme", bool(l.quitter_programme)},
        {"titre_principal", bool(l.titre_principal)},
        {"titre_principal_modifie", bool(l.titre_principal_modifie)},
        {"zoom_par_molette", bool(l.zoom_par_molette)},
        {"tableau_a_cote", bool(l.tableau_a_cote)},
        {"taille_tableau", bool(l.taille_tableau)},
        {"ouvrir_choix_echantillon", bool(l.ouvrir_choix_echantillon)},
        {"ouvrir_choix_lot", bool(l.ouvrir_choix_lot)},
        {"ouvrir_choix_echantillon_de", bool(l.ouvrir_choix_echantillon_de)},
        {"ouvrir_choix_lot_de", bool(l.ouvrir_choix_lot_de)},
        {"table_groupes_maitre", bool(l.table_groupes_maitre)},
        {"ouvrir_xy", bool(l.ouvrir_xy)},
        {"ouvrir_choix_xy", bool(l.ouvrir_choix_xy)},
        {"ouvrir_lot_xy", bool(l.ouvrir_lot_xy)},
        {"retour_statistiques", bool(l.retour_statistiques)},
        {"signaler_dessin_vide", bool(l.signaler_dessin_vide)},
        {"coef_tds_ec", bool(l.coef_tds_ec)},
        {"editer_liste_chd", bool(l.editer_liste_chd)},
        {"traiter_feuille", bool(l.traiter_feuille)},
        {"choix_feuille_ferme", bool(l.choix_feuille_ferme)},
        {"ouvrir_extraction", bool(l.ouvrir_extraction)},
        {"sauver_groupes", bool(l.sauver_groupes)},
    };
    // quitter_direct, autres_tables_groupes, editer_ternaire, ouvrir_texte_stat,
    // editeur_bureau, choisir_couleur.
    constexpr size_t avec_defaut = 6;
    EXPECT_EQ(sizeof(LiaisonsFenetres),
              (std::size(sans_defaut) + avec_defaut) * sizeof(std::function<void()>))
        << "a link was added: name it here";
    for (const auto& c : sans_defaut)
        EXPECT_TRUE(c.installee) << c.nom;
    // The text windows are the program's, not the desktop's default.
    EXPECT_TRUE(l.editer_ternaire && l.ouvrir_texte_stat);
    EXPECT_TRUE(liens_lecture().tableau_lu);
}

// Each window's "Quitter" goes through the one quit path, once per click:
// one question about the unsaved analyses, and nothing ends when it is
// cancelled; "abandonner" ends the run.
TEST_F(LiaisonsProgramme, ChaqueQuitterPoseUneSeuleQuestion)
{
    ::projet().nb_analyse = 1;
    ::projet().donnees_modifiees = true;
    Form1->Quittersansconfirmation1->setChecked(false);
    const std::pair<QWidget*, const char*> boutons[] = {
        {Form3, "Quitter_Button7"},    {Form4, "Quitter_Button7"}, {Form5, "Quitter_Button7"},
        {Form11, "Quitter_Button7"},   {Form2, "Quitter_Button7"}, {Form8, "Quitter_Button7"},
        {Form9_pH, "Quitter_Button7"}, {Form10, "Button2"},        {FormStat, "Button_Quitter"}};
    for (const auto& [fenetre, nom] : boutons) {
        ASSERT_NE(fenetre, nullptr);
        auto* b = fenetre->findChild<QPushButton*>(QLatin1String(nom));
        ASSERT_NE(b, nullptr) << fenetre->objectName().toStdString();
        const qsizetype avant = script.questions.size();
        script.reponses_dlg = {QLatin1Char('E')};
        b->click();
        EXPECT_EQ(script.questions.size(), avant + 1) << fenetre->objectName().toStdString();
    }
    EXPECT_EQ(fins_, 0);
    script.reponses_dlg = {QLatin1Char('N')};
    Form3->Quitter_Button7->click();
    EXPECT_EQ(fins_, 1);
    ::projet().nb_analyse = 0;
}

// The Piper window's second title mirrors the main window's place both ways,
// and "Tableau + diagramme" gives the main window back beside the drawing.
TEST_F(LiaisonsProgramme, TitreEtTableauACoteDuPiper)
{
    ouvrir(fichier_exemple());
    ASSERT_EQ(::projet().nb_analyse, 20);
    Form1->Titre_Edit3->setText(QStringLiteral("Causses du Quercy"));
    Form1->piper();
    ASSERT_TRUE(Form3->isVisible());
    EXPECT_FALSE(Form1->isEnabled());
    Form3->FormActivate();
    auto* titre2 = Form3->findChild<QLineEdit*>(QStringLiteral("Titre2_Edit3"));
    ASSERT_NE(titre2, nullptr);
    EXPECT_EQ(titre2->text(), QStringLiteral("Causses du Quercy"));
    titre2->setFocus();
    QTest::keyClick(titre2, Qt::Key_End);
    QTest::keyClick(titre2, Qt::Key_S);
    EXPECT_EQ(Form1->Titre_Edit3->text(), QStringLiteral("Causses du Quercys"));

    QTest::mouseClick(Form3->Button7, Qt::LeftButton);
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_TRUE(Form1->isVisible());
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GT(Form1->geometry().left(), ecran.center().x());
    EXPECT_TRUE(Form3->isVisible());
}

// The project's second Piper title becomes the main window's place: the
// activation of the Piper window does not put the former place back.
TEST_F(LiaisonsProgramme, TitreDuProjetLuGardeParLActivation)
{
    Form1->Titre_Edit3->setText(QStringLiteral("ancien lieu"));
    ouvrir(fichier_exemple());
    ASSERT_EQ(::projet().nb_analyse, 20);
    EXPECT_EQ(Form1->Titre_Edit3->text(), QStringLiteral("karst, gypse, socle, eaux thermales, mer"));
    Form1->piper();
    Form3->FormActivate();
    EXPECT_EQ(reglages_fenetres().piper.titre2, QStringLiteral("karst, gypse, socle, eaux thermales, mer"));
}

// The example in the Piper window with the real group chooser: a batch
// painted then cancelled (Escape) leaves no paint behind, so the second batch
// moves exactly its own samples.
TEST_F(LiaisonsProgramme, LotAnnulePuisSecondLotNeDeplaceQueLeSecond)
{
    ouvrir(fichier_exemple());
    ASSERT_EQ(::projet().nb_analyse, 20);
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    Form1->piper();
    ASSERT_TRUE(Form3->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    // Point k of the drawing is row k: the table is in its file order.
    const TablePoints& p = reglages_fenetres().points_cations;
    // Two rows whose cation points stand clear of the others by more than the
    // brush (20 thousandths, no more than 20 pixels).
    const auto isolee = [&](int sauf) {
        for (int k = 1; k <= ::projet().nb_analyse; ++k) {
            const point_dessin& a = p[static_cast<size_t>(k)];
            bool seul = k != sauf && (a.x != 0 || a.y != 0);
            for (int j = 1; j <= ::projet().nb_analyse && seul; ++j) {
                const point_dessin& b = p[static_cast<size_t>(j)];
                seul = j == k || std::hypot(a.x - b.x, a.y - b.y) > 25;
            }
            if (seul) return k;
        }
        return 0;
    };
    const int a = isolee(0);
    ASSERT_GT(a, 0);
    const int b = isolee(a);
    ASSERT_GT(b, 0);
    // The drawing keeps its points in image pixels.
    const auto point = [&](int k) {
        return QPoint(p[static_cast<size_t>(k)].x, p[static_cast<size_t>(k)].y);
    };
    const auto clic = [](QPoint q, Qt::MouseButton bouton) {
        souris_sur(Form3->Image1, QEvent::MouseButtonPress, q, bouton, bouton);
        souris_sur(Form3->Image1, QEvent::MouseButtonRelease, q, bouton, Qt::NoButton);
    };
    QStringList groupes;
    for (int i = 1; i <= ::projet().nb_analyse; ++i)
        groupes << cellule(u"Groupe", i);
    const QPoint ailleurs(Form3->dim(30), Form3->dim(980));

    // The batches handed to the program's chooser, on their way.
    QList<QList<int>> lots;
    const auto vers_le_choix = liaisons().ouvrir_choix_lot;
    liaisons().ouvrir_choix_lot = [&](const QList<int>& lignes, QChar repere) {
        lots << lignes;
        vers_le_choix(lignes, repere);
    };

    Form3->SpeedButton5->click();
    clic(point(a), Qt::LeftButton);
    EXPECT_TRUE(Form3->peinture_lot);
    clic(ailleurs, Qt::RightButton);
    ASSERT_TRUE(Form7->isVisible());
    ASSERT_TRUE(Form7->en_lot());
    QTest::keyClick(Form7, Qt::Key_Escape);
    EXPECT_FALSE(Form7->isVisible());
    // The paint goes once the chooser's event is over (the checks below tell
    // when it stays).
    (void)QTest::qWaitFor([] { return !Form3->peinture_lot; }, 2000);

    clic(point(b), Qt::LeftButton);
    EXPECT_TRUE(Form3->peinture_lot);
    clic(ailleurs, Qt::RightButton);
    ASSERT_TRUE(Form7->isVisible());
    const QString g = groupes[b - 1] == u"3" ? QStringLiteral("4") : QStringLiteral("3");
    for (int r = 1; r < Form7->StringGrid2.RowCount(); ++r)
        if (Form7->StringGrid2.Cells(0, r).trimmed() == g) Form7->choisir_ligne(r);
    ASSERT_EQ(Form7->groupe_choisi().trimmed(), g);
    Form7->Button1->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(lots, (QList<QList<int>>{{a}, {b}}));
    for (int i = 1; i <= ::projet().nb_analyse; ++i)
        EXPECT_EQ(cellule(u"Groupe", i), i == b ? g : groupes[i - 1])
            << i << " (a = " << a << ", b = " << b << ")";
}

// The same on the XY window, whose typed bounds stay: the cancelled batch's
// paint goes by a redraw on the same bounds.
TEST_F(LiaisonsProgramme, LotXYAnnuleEffaceSaPeinture)
{
    ouvrir(fichier_exemple());
    Form1->autres_Button8Click();
    ASSERT_TRUE(Form2->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    const QString y_max = reglages_fenetres().xy.axes.Cells(2, 2);
    Form2->SpeedButton5->click();
    const TablePoints& p = reglages_fenetres().points_xy;
    int k = 1;
    while (k < ::projet().nb_analyse && !Form2->dernier_resultat().dessines[static_cast<size_t>(k)])
        ++k;
    const QPoint q(Form2->dim(p[static_cast<size_t>(k)].x), Form2->dim(p[static_cast<size_t>(k)].y));
    souris_sur(Form2->Image1, QEvent::MouseButtonPress, q, Qt::LeftButton, Qt::LeftButton);
    souris_sur(Form2->Image1, QEvent::MouseButtonRelease, q, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Form2->peinture_lot);
    ASSERT_FALSE(Form2->lot_peint().isEmpty());
    const QPoint ailleurs(Form2->dim(10), Form2->dim(990));
    souris_sur(Form2->Image1, QEvent::MouseButtonPress, ailleurs, Qt::RightButton, Qt::RightButton);
    souris_sur(Form2->Image1, QEvent::MouseButtonRelease, ailleurs, Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(Form7->isVisible());
    Form7->Button2->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form2->peinture_lot; }, 3000));
    EXPECT_TRUE(Form2->lot_peint().isEmpty());
    EXPECT_EQ(reglages_fenetres().xy.axes.Cells(2, 2), y_max);
}

// Every reader empties the correlation matrix: no coefficient of the former
// table stays under the new headers.
TEST_F(LiaisonsProgramme, ChaqueLectureVideLaMatriceDeCorrelation)
{
    ouvrir(fichier_exemple());
    const struct {
        const char* nom;
        std::function<void()> lire;
    } cas[] = {
        {"projet", [&] { ouvrir(fichier_exemple()); }},
        {"ajout", [&] { ouvrir(fichier_exemple(), QLatin1Char('N')); }},
        {"texte", [&] { ouvrir(donnee("texte_unite_meq.csv")); }},
        {"prn", [&] { lire_prn(); }},
    };
    Grille& m = FormStat->grille_stat;
    m.setColCount(3);
    m.setRowCount(3);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        m.setCells(1, 1, QStringLiteral("0.998"));
        m.setCells(2, 2, QStringLiteral("1"));
        const int avant = ::projet().nb_analyse;
        c.lire();
        EXPECT_NE(::projet().nb_analyse, 0);
        if (QLatin1String(c.nom) == QLatin1String("ajout")) {
            EXPECT_EQ(::projet().nb_analyse, avant + 20);
        }
        EXPECT_EQ(m.Cells(1, 1), QString());
        EXPECT_EQ(m.Cells(2, 2), QString());
    }
}

// A new table from the PRN report or a workbook replacing the loaded one
// starts with the balance correction off (it would rewrite the groups read);
// the XY labels moved on the former table are not kept.
TEST_F(LiaisonsProgramme, NouvelleTableSansCorrectionBCa)
{
    ouvrir(fichier_exemple());
    Form1->CheckBox_correction_BCa->setChecked(true);
    Form1->CheckBox_correction_BCaClick();
    reglages_fenetres().points_xy[3].deplacee = 1;
    lire_prn();
    EXPECT_FALSE(Form1->CheckBox_correction_BCa->isChecked());
    EXPECT_FALSE(reglages_fenetres().garder_marques_xy);
    EXPECT_EQ(reglages_fenetres().points_xy[3].deplacee, 0);

    ouvrir(fichier_exemple());
    Form1->CheckBox_correction_BCa->setChecked(true);
    Form1->CheckBox_correction_BCaClick();
    choix_feuille().unite = Unite::meq_l;
    script.reponses_dlg = {QLatin1Char('O')};
    ASSERT_TRUE(traite_xls_no_afchoix_nbfic(projet(), exemple("analyses_labo.xlsx"), 1, 1));
    EXPECT_EQ(::projet().nb_analyse, 8);
    EXPECT_FALSE(Form1->CheckBox_correction_BCa->isChecked());
}

// The XY pair and axis titles a project saved, and the PRN report's "n"
// against its analyte with the names as labels, are what the window shows
// when opened.
TEST_F(LiaisonsProgramme, ReglagesXYLusMontresALOuverture)
{
    ouvrir(fichier_exemple());
    Form1->autres_Button8Click();
    Form2->ComboBox1_choix->setCurrentIndex(Form2->ComboBox1_choix->findText(QStringLiteral("Na")));
    Form2->ComboBox2_choix->setCurrentIndex(Form2->ComboBox2_choix->findText(QStringLiteral("Cl")));
    Form2->X_Edit4_edit->setText(QStringLiteral("Sodium"));
    Form2->Y_Edit3_edit->setText(QStringLiteral("Chlorure"));
    const QString projet = chemin(QStringLiteral("na_cl.vrn"));
    ASSERT_TRUE(enregistrer_vrn(::projet(), projet).isEmpty());
    Form2->Panel2Click();
    Form2->choisir_axes(QStringLiteral("Ca"), QStringLiteral("HCO3"));
    ASSERT_EQ(Form2->ComboBox1_choix->currentText(), QStringLiteral("Ca"));

    ouvrir(projet);
    ASSERT_EQ(::projet().nb_analyse, 20);
    Form1->autres_Button8Click();
    EXPECT_EQ(Form2->ComboBox1_choix->currentText(), QStringLiteral("Na"));
    EXPECT_EQ(Form2->ComboBox2_choix->currentText(), QStringLiteral("Cl"));
    EXPECT_EQ(Form2->X_Edit4_edit->text(), QStringLiteral("Sodium"));
    EXPECT_EQ(Form2->Y_Edit3_edit->text(), QStringLiteral("Chlorure"));
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 20);
    Form2->Panel2Click();
}

TEST_F(LiaisonsProgramme, ReglagesXYDuPrnMontresALOuverture)
{
    lire_prn();
    Form1->autres_Button8Click();
    ASSERT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->ComboBox1_choix->currentText(), QStringLiteral("n"));
    EXPECT_EQ(Form2->ComboBox2_choix->currentText(), QStringLiteral("Ca"));
    EXPECT_EQ(Form2->X_Edit4_edit->text(), QStringLiteral("n"));
    EXPECT_EQ(Form2->RadioGroup2_groupe->ItemIndex(), 2);
    EXPECT_EQ(Form2->contenu_etiquettes, 2);
    // Asked once: the user's next choice of labels stays.
    Form2->Panel2Click();
    Form2->RadioGroup2_groupe->setItemIndex(0);
    Form2->contenu_etiquettes = 0;
    Form1->autres_Button8Click();
    EXPECT_EQ(Form2->contenu_etiquettes, 0);
    Form2->Panel2Click();
}

// Open diagrams after another table is read: the Piper window takes the new
// table's titles and legend, the XY window forgets the regression and the
// frequency classes of the former one.
TEST_F(LiaisonsProgramme, DiagrammesOuvertsPrennentLaNouvelleTable)
{
    ouvrir(fichier_exemple());
    ASSERT_EQ(::projet().nb_analyse, 20);
    Form1->piper();
    ASSERT_EQ(reglages_fenetres().piper.titre, QStringLiteral("Vingt eaux de France"));
    Form2->show();
    Form2->dessiner_a_l_ouverture();
    Form2->SpeedButton10Click();
    ASSERT_TRUE(Form2->L_n->text().startsWith(u"n = 20"));
    ASSERT_EQ(reglages_fenetres().xy.droites.Cells(3, 5), QStringLiteral("x"));

    ouvrir(donnee("texte_unite_meq.csv"));
    ASSERT_GT(::projet().nb_analyse, 0);
    ASSERT_NE(::projet().nb_analyse, 20);
    auto* titre = Form3->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->text(), QStringLiteral("Diagramme de Piper"));
    // The diagrams' group tables are the main window's legend.
    const Grille& legende = tableau().legende;
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(Form3->StringGrid2.Cells(2, r), legende.Cells(1, r)) << r;
        EXPECT_EQ(Form2->StringGrid2.Cells(2, r), legende.Cells(1, r)) << r;
    }
    EXPECT_TRUE(Form2->L_n->text().isEmpty());
    EXPECT_TRUE(Form2->Edit12_edit->text().isEmpty());
    EXPECT_TRUE(reglages_fenetres().xy.droites.Cells(3, 5).isEmpty());
    EXPECT_FALSE(Form2->frequences_calculees());
    Form2->hide();
}

// The first batch painted after the chooser closed opens it, also when the
// window's activation arrives after the painting click (as a window manager
// gives it back): on the Piper and on the XY window.
TEST_F(LiaisonsProgramme, PremierLotApresLeChoixOuvreLeChoix)
{
    ouvrir(fichier_exemple());
    ASSERT_EQ(::projet().nb_analyse, 20);
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    const struct {
        const char* nom;
        std::function<TFormDiagramme*()> ouvrir;
        std::function<const TablePoints&()> points;
        std::function<QToolButton*()> lot;
        std::function<bool()> peinture;
    } cas[] = {
        {"piper",
         [] {
             Form1->piper();
             return static_cast<TFormDiagramme*>(Form3);
         },
         []() -> const TablePoints& { return reglages_fenetres().points_cations; },
         [] { return Form3->SpeedButton5; }, [] { return Form3->peinture_lot; }},
        {"xy",
         [] {
             Form1->autres_Button8Click();
             return static_cast<TFormDiagramme*>(Form2);
         },
         []() -> const TablePoints& { return reglages_fenetres().points_xy; },
         [] { return Form2->SpeedButton5; }, [] { return Form2->peinture_lot; }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TFormDiagramme* f = c.ouvrir();
        ASSERT_TRUE(f->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        c.lot()->click();
        const point_dessin& p1 = c.points()[1];
        const auto clic = [&](QPoint q, Qt::MouseButton b) {
            souris_sur(f->Image1, QEvent::MouseButtonPress, q, b, b);
            souris_sur(f->Image1, QEvent::MouseButtonRelease, q, b, Qt::NoButton);
        };
        const QPoint sur_p1(f->dim(p1.x), f->dim(p1.y));
        const QPoint ailleurs(f->dim(10), f->dim(990));
        clic(sur_p1, Qt::LeftButton);
        clic(ailleurs, Qt::RightButton);
        ASSERT_TRUE(Form7->isVisible());
        Form7->Button2->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.peinture(); }, 3000));
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));

        clic(sur_p1, Qt::LeftButton);
        ASSERT_TRUE(c.peinture());
        // The activation the window manager gives back, after the click.
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(f, &activation);
        clic(ailleurs, Qt::RightButton);
        EXPECT_TRUE(Form7->isVisible());
        EXPECT_TRUE(Form7->en_lot());
        Form7->Button2->click();
        (void)QTest::qWaitFor([&] { return !c.peinture(); }, 3000);
        f->Panel2Click();
    }
}

// A chromatograph report read after a Durov plot: the XY window shows the
// report's "n" against its analyte and draws its analyses.
TEST_F(LiaisonsProgramme, RapportApresDurovMontreSaPaire)
{
    ouvrir(fichier_exemple());
    Form1->Panel66_durovClick();
    ASSERT_EQ(Form2->ComboBox1_choix->currentText(), QStringLiteral("Durov_X_SO4_HCO3"));
    Form2->Panel2Click();
    lire_prn();
    Form1->autres_Button8Click();
    EXPECT_EQ(Form2->ComboBox1_choix->currentText(), QStringLiteral("n"));
    EXPECT_EQ(Form2->ComboBox2_choix->currentText(), QStringLiteral("Ca"));
    // P7, whose Ca the report left empty (over range), is not drawn.
    EXPECT_EQ(Form2->dernier_resultat().nb_points_affiches, 7);
    EXPECT_EQ(Form2->unite_titre_y, QStringLiteral("(meq/L)"));
    Form2->Panel2Click();
}

// "-> Statistiques" opens the statistics, whoever opened the XY window.
TEST_F(LiaisonsProgramme, VersLesStatistiquesDepuisXY)
{
    ouvrir(fichier_exemple());
    Form1->autres_Button8Click();
    ASSERT_TRUE(Form2->isVisible());
    QTest::mouseClick(Form2->Button2, Qt::LeftButton);
    EXPECT_TRUE(FormStat->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    FormStat->hide();
    Form1->retour_du_diagramme(FormStat);
}

} // namespace
