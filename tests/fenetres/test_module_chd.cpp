#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_export_tableau.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/module_chd.h"
#include "ui/graphes/riverside_wilcox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString donnee(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QLatin1String(nom);
}

QStringList elements(const QListWidget* l)
{
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

// The example's 20 waters loaded, the clustering window not yet activated.
class FenetreCHD : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        script.vus.clear();
        ASSERT_NE(Form_CHD, nullptr);
    }
    void TearDown() override
    {
        garde_.reset();
        etat_programme().liste_messages.clear();
        definir_rep_donnees_livrees(QString());
        FenetresNeuves::TearDown();
    }
    // The shipped French messages, for the sentences the window shows.
    void francais()
    {
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        ASSERT_TRUE(charger_langue(langue_francaise()));
    }
    // The list file of the program folder from a fixture.
    void liste(const char* fixture, const QString& nom = fichier_liste_chd())
    {
        QFile::remove(nom);
        ASSERT_TRUE(QFile::copy(donnee(fixture), nom));
    }
    // Two plain clusters on Ca, Mg and Cl: analyses 1..10 low, 11..20 high.
    void deux_paquets()
    {
        Grille& t = tableau().analyses;
        for (int r = 1; r <= 20; ++r)
            for (const char* ion : {"Ca", "Mg", "Cl"})
                t.setCells(indice(QLatin1String(ion)), r, r <= 10 ? u"1"_qs : u"100"_qs);
    }
    QString groupe(int r) const { return tableau().analyses.Cells(indice(u"Groupe"_qs), r); }

    InviteScriptee script;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

TEST_F(FenetreCHD, ComposantsEtLegendes)
{
    const struct {
        const char* nom;
        const char* texte;
    } boutons[] = {
        {"Button_import_vrn", "CHD avec les données de VELLARIN "},
        {"Button_test_alea", "a- CHD avec un nouveau jeu de données aléatoires "},
        {"Button_exporter", "Affectation de ces Groupes"},
        {"Button_parametre", "choix des paramètres entrant "},
        {"Button_calcul", "Calcul"},
        {"Button1", "aide"},
        {"Button2", "Fermer"},
        {"Button3", "sauver image"},
        {"Button4", "presse-papier IMG"},
        {"Button5", "presse-papier TXT"},
    };
    for (const auto& b : boutons) {
        auto* w = Form_CHD->findChild<QPushButton*>(QLatin1String(b.nom));
        ASSERT_NE(w, nullptr) << b.nom;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.texte)) << b.nom;
    }
    EXPECT_EQ(Form_CHD->Edit1->text(), u"5"_qs);
    EXPECT_EQ(Form_CHD->Edit2->text(), u"3"_qs);
    EXPECT_EQ(Form_CHD->Edit3->text(), u"25"_qs);
    EXPECT_TRUE(Form_CHD->CheckBox_normalisation->isChecked());
    EXPECT_EQ(Form_CHD->Label25->text(), u"Fichier"_qs);
    EXPECT_EQ(Form_CHD->Image1->size(), QSize(545, 409));
    EXPECT_EQ(Form_CHD->Image2->size(), QSize(545, 25));
    EXPECT_EQ(Form_CHD->Image3->size(), QSize(281, 409));

    Form_CHD->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Form_CHD->Button_exporter, Form_CHD->Button_parametre,
                                                      Form_CHD->Memo1, Form_CHD->Memo2, Form_CHD->Edit1,
                                                      Form_CHD->Edit2, Form_CHD->ListBox1, Form_CHD->Label18})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    // "aide" shows the help; a click in it hides it.
    Form_CHD->Button1->click();
    ASSERT_TRUE(Form_CHD->Memo2->isVisible());
    EXPECT_TRUE(
        Form_CHD->Memo2->toPlainText().contains(u"2- Outil pour regrouper les échantillons de VELLARIN"_qs));
    QTest::mouseClick(Form_CHD->Memo2->viewport(), Qt::LeftButton);
    EXPECT_FALSE(Form_CHD->Memo2->isVisible());
}

// The list names Ca, Mg, Inconnu (not in the table), Cl and, unmarked, Na.
TEST_F(FenetreCHD, ListeChargeeEtCalculSurLeTableau)
{
    liste("chd_liste.dls");
    Form_CHD->show();
    Form_CHD->FormActivate();
    EXPECT_TRUE(Form_CHD->Button_exporter->isVisible());
    EXPECT_TRUE(Form_CHD->Button_parametre->isVisible());
    EXPECT_FALSE(Form_CHD->Edit1->isVisible());
    EXPECT_EQ(elements(Form_CHD->CheckListBox1), (QStringList{u"Ca"_qs, u"Mg"_qs, u"Cl"_qs}));
    EXPECT_EQ(Form_CHD->Edit2->text(), u"3"_qs);
    EXPECT_EQ(Form_CHD->Edit1->text(), u"20"_qs);
    EXPECT_EQ(Form_CHD->Label25->text(), projet().nom_fichier_donnees);
    EXPECT_EQ(Form_CHD->Label23->text(), u"nombre d'échantillons = 20  "_qs);
    EXPECT_EQ(Form_CHD->Label22->text(), u"3 Paramètres = Ca , Mg , Cl"_qs);
    EXPECT_FALSE(Form_CHD->Label14->text().isEmpty());
    const QStringList memo = Form_CHD->Memo3->toPlainText().split(u'\n');
    ASSERT_GE(memo.size(), 3);
    EXPECT_EQ(memo[0], projet().nom_fichier_donnees);
    EXPECT_EQ(memo[1], u"1- ===Normé==== seuil = 25"_qs);
    EXPECT_EQ(memo[2], u"3 Paramètres = Ca , Mg , Cl"_qs);
    EXPECT_TRUE(Form_CHD->Memo1->toPlainText().contains(u"--Couper l'arbre"_qs));
    EXPECT_EQ(Form_CHD->ListBox3->count(), 20);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    // The dendrogram is drawn: something on the picture is not white.
    const QImage d = Form_CHD->Image1->pixmap().toImage();
    bool dessine = false;
    for (int y = 0; y < d.height() && !dessine; y += 2)
        for (int x = 0; x < d.width() && !dessine; x += 2)
            dessine = d.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(dessine);

    // Unchecked parameter: row 1 of the marks follows, a new trial, a new run.
    Form_CHD->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Form_CHD->Edit2->text(), u"2"_qs);
    EXPECT_TRUE(Form_CHD->StringGrid4.Cells(indice(u"Mg"_qs), 1).isEmpty());
    EXPECT_EQ(Form_CHD->StringGrid4.Cells(indice(u"Cl"_qs), 1), u"x"_qs);
    EXPECT_TRUE(
        Form_CHD->Memo3->toPlainText().contains(u"2- ===Normé==== seuil = 25\n2 Paramètres = Ca , Cl"_qs));
    EXPECT_EQ(Form_CHD->etat_chd().P, 2);

    // One left: refused with the message, the former results stay.
    const QString groupes = Form_CHD->Label14->text();
    Form_CHD->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus[0], u" P = 1\n\n  pas assez de paramètres (au minimum 2)   \n"_qs);
    EXPECT_EQ(Form_CHD->etat_chd().P, 2);
    EXPECT_EQ(Form_CHD->Label14->text(), groupes);

    // Activated again with the same file: nothing reloaded.
    Form_CHD->FormActivate();
    EXPECT_EQ(Form_CHD->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    // The button reloads and checks every listed parameter again.
    Form_CHD->Button_import_vrn->click();
    EXPECT_EQ(Form_CHD->CheckListBox1->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(Form_CHD->etat_chd().P, 3);
}

// A missing list comes from its default, the program folder's or the shipped
// one; with neither the window tells how to choose the columns, a damaged list
// is reported, and nothing runs on fewer than 2 parameters.
TEST_F(FenetreCHD, ListeManquanteDefautOuConsigne)
{
    francais();
    const QString f = fichier_liste_chd();
    QTemporaryDir sans_defaut;
    const QStringList majeurs{u"Ca"_qs, u"Mg"_qs, u"Na"_qs, u"K"_qs, u"HCO3"_qs, u"Cl"_qs, u"SO4"_qs};
    const struct {
        const char* nom;
        const char* liste;  // fixture copied as the list, or nullptr
        const char* defaut; // fixture copied as the program folder's default, or nullptr
        bool livre;         // the shipped default within reach
        QStringList parametres;
        const char* message; // the one box expected, or nullptr
    } cas[] = {
        {"defaut_du_dossier", nullptr, "chd_liste.dls", true, {u"Ca"_qs, u"Mg"_qs, u"Cl"_qs}, nullptr},
        {"defaut_livre", nullptr, nullptr, true, majeurs, nullptr},
        {"aucun_defaut", nullptr, nullptr, false, {}, nullptr},
        {"abimee", "chd_liste_abimee.dls", nullptr, true, {}, "illisible"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Form_CHD->etat_chd() = EtatCHD{};
        script.vus.clear();
        QFile::remove(f);
        QFile::remove(f + u"0"_qs);
        if (c.liste) liste(c.liste);
        if (c.defaut) liste(c.defaut, f + u"0"_qs);
        definir_rep_donnees_livrees(c.livre ? QString::fromUtf8(chemins_test::donnees_livrees)
                                            : sans_defaut.path());
        Form_CHD->Button_import_vrn->click();

        EXPECT_EQ(elements(Form_CHD->CheckListBox1), c.parametres);
        if (c.message) {
            ASSERT_EQ(script.vus.size(), 1);
            EXPECT_TRUE(script.vus[0].contains(QString::fromUtf8(c.message))) << script.vus[0].toStdString();
        } else {
            EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
        }
        if (c.parametres.size() >= 2) {
            EXPECT_TRUE(QFile::exists(f));
            EXPECT_EQ(Form_CHD->etat_chd().P, c.parametres.size());
            EXPECT_EQ(Form_CHD->etat_chd().N, 20);
        } else {
            EXPECT_TRUE(Form_CHD->etat_chd().GroupMap.empty());
            EXPECT_TRUE(Form_CHD->Label22->text().contains(u"« choix des paramètres entrant »"_qs))
                << Form_CHD->Label22->text().toStdString();
        }
    }
}

// Without a list or any default, activating the window (each message box
// closing activates it again) asks nothing; another data file loaded, the
// list is looked for again.
TEST_F(FenetreCHD, ActivationsSansListeNiDefaut)
{
    QTemporaryDir sans_defaut;
    definir_rep_donnees_livrees(sans_defaut.path());
    QFile::remove(fichier_liste_chd());
    for (int i = 0; i < 3; ++i)
        Form_CHD->FormActivate();
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    EXPECT_EQ(Form_CHD->CheckListBox1->count(), 0);

    liste("chd_liste.dls", fichier_liste_chd() + u"0"_qs);
    Form_CHD->FormActivate();
    EXPECT_EQ(Form_CHD->CheckListBox1->count(), 0);
    projet().fichier_en_cours += u"~"_qs;
    Form_CHD->FormActivate();
    EXPECT_EQ(Form_CHD->CheckListBox1->count(), 3);
}

TEST_F(FenetreCHD, JeuAleatoire)
{
    francais();
    Form_CHD->show();
    Form_CHD->Button_test_alea->click();
    EXPECT_TRUE(Form_CHD->Edit1->isVisible());
    EXPECT_FALSE(Form_CHD->Button_exporter->isVisible());
    EXPECT_EQ(Form_CHD->Label6->text(), u"5"_qs);
    EXPECT_EQ(Form_CHD->Label7->text(), u"3"_qs);
    EXPECT_FALSE(Form_CHD->etat_chd().donnees_tableau_chd);
    // The demo says what it drew, without a box.
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    EXPECT_EQ(Form_CHD->Label22->text(), u"3 Paramètres aléatoires"_qs);
    EXPECT_EQ(Form_CHD->Label23->text(), u"nombre d'échantillons = 5  "_qs);
    // Fewer than 2 typed: 2 drawn, and told.
    Form_CHD->Edit2->setText(u"1"_qs);
    QTest::keyClick(Form_CHD->Edit2, Qt::Key_Return);
    EXPECT_EQ(Form_CHD->Label22->text(), u"2 Paramètres aléatoires"_qs);
    EXPECT_TRUE(Form_CHD->Memo3->toPlainText().contains(u"2 Paramètres aléatoires"_qs));

    Form_CHD->Edit1->setText(u"0"_qs);
    Form_CHD->Button_test_alea->click();
    EXPECT_EQ(Form_CHD->Edit1->text(), u"25"_qs);
    EXPECT_EQ(Form_CHD->Edit2->text(), u"15"_qs);
    EXPECT_EQ(Form_CHD->Edit3->text(), u"50"_qs);
    EXPECT_EQ(Form_CHD->etat_chd().N, 25);
    EXPECT_EQ(Form_CHD->etat_chd().P, 15);

    // Enter in N runs again.
    Form_CHD->Edit1->setText(u"7"_qs);
    QTest::keyClick(Form_CHD->Edit1, Qt::Key_Return);
    EXPECT_EQ(Form_CHD->etat_chd().N, 7);
    EXPECT_EQ(Form_CHD->ListBox3->count(), 7);
}

TEST_F(FenetreCHD, SaisieDuSeuil)
{
    Form_CHD->show();
    Form_CHD->Edit3->clear();
    QTest::keyClicks(Form_CHD->Edit3, u"1.5a-2"_qs);
    EXPECT_EQ(Form_CHD->Edit3->text(), u"1,52"_qs);
}

// The groups go to the table only after a Yes.
TEST_F(FenetreCHD, AffectationDesGroupes)
{
    liste("chd_liste.dls");
    deux_paquets();
    Form_CHD->Button_import_vrn->click();
    ASSERT_EQ(Form_CHD->Label14->text(), u"2 groupes"_qs);
    const QString avant = groupe(1);

    script.reponses_confirmer.push_back(false);
    Form_CHD->Button_exporter->click();
    EXPECT_EQ(groupe(1), avant);

    script.reponses_confirmer.push_back(true);
    Form_CHD->Button_exporter->click();
    EXPECT_TRUE(script.vus.last().startsWith(u" Affecter ces 2 groupes aux 20 échantillons ?"_qs));
    QSet<QString> bas, haut;
    for (int r = 1; r <= 20; ++r)
        (r <= 10 ? bas : haut).insert(groupe(r));
    ASSERT_EQ(bas.size(), 1);
    ASSERT_EQ(haut.size(), 1);
    EXPECT_EQ(bas + haut, (QSet<QString>{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(tableau().legende.Cells(1, 2), u"gr2"_qs);
    // The example's third legend is not needed by two groups: it stays.
    EXPECT_EQ(tableau().legende.Cells(1, 3), u"Socle granitique"_qs);
    // The XY, Piper and Riverside/Wilcox windows' group tables take the new legend.
    for (const Grille* g : {&Form2->StringGrid2, &Form3->StringGrid2, &Form10->StringGrid2})
        EXPECT_EQ(g->Cells(2, 2), u"gr2"_qs);
}

// A stop during the run, by its button or by Escape, keeps the former results;
// no second run starts inside it.
class ArretCHD : public FenetreCHD, public ::testing::WithParamInterface<bool> {};

TEST_P(ArretCHD, ArretPendantLeCalcul)
{
    const bool par_escape = GetParam();
    script.reponses_confirmer = {true};
    liste("chd_liste.dls");
    deux_paquets();
    Form_CHD->Button_import_vrn->click();
    ASSERT_EQ(Form_CHD->etat_chd().P, 3);
    const QImage image = Form_CHD->Image1->pixmap().toImage();

    int calculs_pendant = 0;
    QTimer::singleShot(0, Form_CHD, [&] {
        EXPECT_TRUE(Form_CHD->calcul_en_cours());
        EXPECT_TRUE(Form_CHD->Button_arret->isEnabled());
        EXPECT_FALSE(Form_CHD->Button_calcul->isEnabled());
        Form_CHD->Button_calculClick();
        calculs_pendant += Form_CHD->calcul_en_cours() ? 0 : 1;
        if (par_escape)
            QTest::keyClick(Form_CHD, Qt::Key_Escape);
        else
            Form_CHD->Button_arret->click();
    });
    Form_CHD->CheckBox_normalisation->setChecked(false);
    Form_CHD->Button_calcul->click();
    EXPECT_EQ(calculs_pendant, 0);
    EXPECT_FALSE(Form_CHD->calcul_en_cours());
    EXPECT_TRUE(Form_CHD->Button_calcul->isEnabled());
    EXPECT_FALSE(Form_CHD->Button_arret->isEnabled());
    EXPECT_TRUE(Form_CHD->Memo1->toPlainText().contains(u"arrêt demandé"_qs));
    EXPECT_EQ(Form_CHD->etat_chd().P, 3);
    EXPECT_EQ(Form_CHD->Image1->pixmap().toImage(), image);
    // Escape asked the stop question, not the one about leaving the window.
    EXPECT_EQ(script.vus.contains(ww(1026) + QLatin1Char('\n')), par_escape);
}

INSTANTIATE_TEST_SUITE_P(Moyens, ArretCHD, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Escape" : "Bouton"); });

TEST_F(FenetreCHD, CopiesEtImage)
{
    Form_CHD->Button_test_alea->click();
    Form_CHD->Button5->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Form_CHD->Memo3->toPlainText());
    EXPECT_EQ(script.vus.last(), u" texte copié dans le presse-papier..."_qs);

    Form_CHD->Button4->click();
    EXPECT_EQ(script.vus.last(), u" image copiée dans le presse-papier..."_qs);
    const QImage attendue = Form_CHD->image_bevel();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), attendue.size());
    // The three pictures side by side, under one frame.
    EXPECT_GE(attendue.width(), 545 + 281);
    EXPECT_GE(attendue.height(), 409 + 25);

    const QString nom = chemin(u"dendrogramme"_qs);
    script.reponses_fichiers.push_back(nom);
    Form_CHD->Button3->click();
    const QImage lue(nom + u".bmp"_qs);
    EXPECT_EQ(lue.size(), attendue.size());

    // A folder that does not exist: the failure is told.
    script.vus.clear();
    script.reponses_fichiers.push_back(chemin(u"absent/image.bmp"_qs));
    Form_CHD->Button3->click();
    ASSERT_EQ(script.vus.size(), 2);
    EXPECT_EQ(script.vus[0], u"enregistrement de l'image"_qs);
    EXPECT_TRUE(script.vus[1].startsWith(u"L'image n'a pas pu être enregistrée"_qs))
        << script.vus[1].toStdString();
}

// The list is edited in the main window's export panel; saving it goes back to
// the clustering window, which reads it again.
TEST_F(FenetreCHD, EditionDeLaListe)
{
    liste("chd_liste.dls");
    Form1->show();
    Form_CHD->show();
    Form_CHD->Button_import_vrn->click();
    PanneauPressePapier* pp = Form1->Panel_presse_papier;
    ASSERT_NE(pp, nullptr);

    script.reponses_confirmer.push_back(false);
    Form_CHD->Button_parametre->click();
    EXPECT_FALSE(pp->isVisible());
    EXPECT_TRUE(Form_CHD->isVisible());

    script.reponses_confirmer.push_back(true);
    Form_CHD->Button_parametre->click();
    ASSERT_TRUE(pp->isVisible());
    EXPECT_FALSE(Form_CHD->isVisible());
    EXPECT_TRUE(Form1->options.retour_chd);
    EXPECT_TRUE(pp->Label19->text().startsWith(u"Listes des paramètres"));
    // Only what the list needs: no export from here.
    EXPECT_FALSE(pp->Button_OK_pp->isVisible());
    EXPECT_FALSE(pp->RadioGroup5->isVisible());
    const auto marquee = [pp](const char16_t* nom) {
        return !pp->grille4.Cells(indice(QString::fromUtf16(nom)), 1).trimmed().isEmpty();
    };
    EXPECT_TRUE(marquee(u"Ca"));
    EXPECT_FALSE(marquee(u"Na"));
    pp->StringGrid4MouseDown(indice(u"Na"_qs), 1);
    pp->StringGrid4MouseDown(indice(u"Cl"_qs), 1);
    EXPECT_TRUE(marquee(u"Na"));
    EXPECT_FALSE(marquee(u"Cl"));

    pp->BitBtn6->click();
    EXPECT_FALSE(pp->isVisible());
    EXPECT_FALSE(Form1->options.retour_chd);
    EXPECT_TRUE(Form_CHD->isVisible());
    Form_CHD->FormActivate();
    EXPECT_EQ(elements(Form_CHD->CheckListBox1), (QStringList{u"Ca"_qs, u"Mg"_qs, u"Na"_qs}));
    EXPECT_EQ(Form_CHD->etat_chd().P, 3);

    // Closing the panel without saving goes back too, the list unchanged.
    script.reponses_confirmer.push_back(true);
    Form_CHD->Button_parametre->click();
    ASSERT_TRUE(pp->isVisible());
    pp->StringGrid4MouseDown(indice(u"Mg"_qs), 1);
    pp->SpeedButton8->click();
    EXPECT_FALSE(pp->isVisible());
    EXPECT_TRUE(Form_CHD->isVisible());
    Form_CHD->FormActivate();
    EXPECT_EQ(elements(Form_CHD->CheckListBox1), (QStringList{u"Ca"_qs, u"Mg"_qs, u"Na"_qs}));
}

TEST_F(FenetreCHD, EchapEtFermer)
{
    int retours = 0;
    Form_CHD->retour_tableau = [&] { ++retours; };
    Form_CHD->Button_test_alea->click();
    Form_CHD->show();
    script.reponses_confirmer.push_back(false);
    QTest::keyClick(Form_CHD, Qt::Key_Escape);
    EXPECT_TRUE(Form_CHD->isVisible());
    script.reponses_confirmer.push_back(true);
    QTest::keyClick(Form_CHD, Qt::Key_Escape);
    EXPECT_EQ(script.vus.last(), u"retour ?"_qs);
    EXPECT_FALSE(Form_CHD->isVisible());
    Form_CHD->show();
    Form_CHD->Button2->click();
    EXPECT_FALSE(Form_CHD->isVisible());
    EXPECT_EQ(retours, 2);
}

} // namespace
