/*
 * Checks how the program starts and how it ends, with a temporary directory standing in as the
 * program folder. A test writes its settings or recent-files text there first, then calls
 * creer_fenetres(), which reads them, and looks at the state of the widgets and options. The exit
 * tests go on to replace hooks in crochets(), queue the answers to the questions and call
 * sortie(), then look at the settings file, the backup and the number of times the end was
 * reached. Windows, hooks and project are global state shared between tests, so the fixture puts
 * them back after each one. The command line and window geometry tests at the end call plain
 * functions and need no window.
 */
#include "app/a_propos.h"
#include "app/demarrage.h"
#include "app/form1.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/test_demarrage_cles.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/fenetres/splash.h"
#include "ui/graphes/diag_xy.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Keys come back in file order with repeats kept, so comparing the result with a list also catches
// a key that moved or was written twice. Lines that hold no key, such as the heading comment, are
// skipped.
QStringList cles_du_fichier(const QString& fichier)
{
    QStringList cles;
    for (const QString& l : decouper_lignes(lire_fichier_texte(fichier).texte)) {
        const LigneParametre p = analyser_ligne_parametre(l);
        if (p.est_cle) cles.append(p.cle);
    }
    return cles;
}

namespace {

// A fresh program folder and the sixteen windows, freed at the end.
class Demarrage : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        ASSERT_TRUE(dossier_.isValid());
        definir_rep_programme(dossier_.path());
        crochets_ = crochets();
    }
    // The hooks set by the tests capture locals of the test body by reference, and those are gone
    // by now: the saved copy has to be back before anything calls a hook again. The project is
    // global too, so a count or a modified flag left here would change which questions the next
    // test gets.
    void TearDown() override
    {
        detruire_fenetres();
        crochets() = crochets_;
        ::projet().nb_analyse = 0;
        ::projet().donnees_modifiees = false;
        definir_rep_programme(QString());
    }
    // The name is appended without a separator, so rep_programme() has to end with one.
    QString parametres() const { return rep_programme() + QStringLiteral("~vellarin.~prm"); }
    // Call it before creer_fenetres(), since the settings are read while the windows are made. The
    // assertion succeeds when the writer returns an empty error text; on failure it leaves only
    // this helper, and the calling test carries on.
    void ecrire_parametres(const QString& texte)
    {
        ASSERT_TRUE(
            ecrire_fichier_texte(parametres(), commentaire_fichier_parametre() + QLatin1Char('\n') + texte)
                .isEmpty());
    }

    // Removed from disk by its destructor, which runs after TearDown(), when the windows are
    // already destroyed.
    QTemporaryDir dossier_;
    CrochetsProgramme crochets_;
};

TEST_F(Demarrage, SeizeFenetresDansLeurOrdre)
{
    creer_fenetres();
    // The order is not the numeric one: Form2 comes after Form5, and Form9_pH before Form9.
    // Comparing whole lists catches a missing, extra or moved window alike.
    const QStringList ordre = {u"Form1"_qs,  u"Form3"_qs,          u"Form4"_qs,          u"Form5"_qs,
                               u"Form2"_qs,  u"Form6"_qs,          u"Form_Constante"_qs, u"Form7"_qs,
                               u"Form8"_qs,  u"FormStat"_qs,       u"Form9_pH"_qs,       u"Form9"_qs,
                               u"Form10"_qs, u"Form_choix_xls"_qs, u"Form11"_qs,         u"Form_CHD"_qs};
    EXPECT_EQ(ordre_creation_fenetres(), ordre);
    ASSERT_NE(Form1, nullptr);
    // metaObject() is virtual, so this names the class of the object really created, not the
    // declared type of the global pointer.
    EXPECT_STREQ(Form1->metaObject()->className(), "TForm1");
    ASSERT_NE(Form9, nullptr);
    EXPECT_STREQ(Form9->metaObject()->className(), "TForm9");
    ASSERT_NE(Form3, nullptr);
    EXPECT_STREQ(Form3->metaObject()->className(), "TForm3");
    // The group tables get their layout when their windows are made.
    EXPECT_EQ(groupes_piper().ColCount(), 10);
    EXPECT_EQ(Form2->StringGrid2.Cells(5, 13), u"0"_qs);
    EXPECT_TRUE(Form1->windowTitle().startsWith(banniere_titre()));
    EXPECT_EQ(Form1->options.origine_xy, u"début"_qs);
    EXPECT_EQ(Form1->options.option_H, u"avec H+"_qs);
    EXPECT_EQ(etat_programme().fichier_parametre, parametres());
}

TEST_F(Demarrage, PremierDemarrageEcritToutesLesCles)
{
    // The folder holds no settings file yet, so the one read below was written during this call.
    creer_fenetres();
    EXPECT_EQ(cles_du_fichier(parametres()), cles_premier_demarrage());
    EXPECT_EQ(lire_variable_existante(parametres(), u"T1/2"_qs), u"12.32"_qs);
    EXPECT_EQ(lire_variable_existante(parametres(), u"librairie"_qs), u"librairie OpenLibreOffice"_qs);
    EXPECT_EQ(Form1->Edit_coef_085_TDS_EC->text(), u"0.85"_qs);
    EXPECT_TRUE(Form1->OpenOffice1->isChecked());
    EXPECT_FALSE(Form1->Excel1->isChecked());
    EXPECT_TRUE(Form1->Franais1->isChecked());
    EXPECT_EQ(Form1->RadioGroup_af_simple_avancer->ItemIndex(), 1);
    // The same value as the text "12.32" checked in the file above: the file and the options in
    // memory have to agree.
    EXPECT_DOUBLE_EQ(Form1->options.T1_2, 12.32);
    EXPECT_EQ(Form1->options.n_col_lointaine, 50);
    EXPECT_EQ(Form1->options.d3H.date(), QDate(1960, 12, 1));
    // No project, no folder used yet: the user's home, not the settings folder.
    EXPECT_EQ(Form1->Label13->text(), QDir::homePath());
    EXPECT_EQ(Form5->Edit14->text(), u"1"_qs);
}

TEST_F(Demarrage, MenusDesFichiersRecents)
{
    const QString a = rep_programme() + u"Causse Méjean.vrn"_qs;
    const QString b = rep_programme() + u"sources.txt"_qs;
    for (const QString& f : {a, b})
        ASSERT_TRUE(ecrire_fichier_texte(f, u"x"_qs).isEmpty());
    // Three names are listed but only the first and last exist on disk, so the menu should show
    // two entries, still in list order.
    ASSERT_TRUE(ecrire_fichier_texte(rep_programme() + u"~vellarin.~rvr"_qs,
                                     a + u"\n/nulle/part.vrn\n"_qs + b + u"\n"_qs)
                    .isEmpty());
    creer_fenetres();
    QStringList visibles;
    for (QAction* act : Form1->Rouvrir1->actions())
        if (act->isVisible()) visibles.append(act->text());
    EXPECT_EQ(visibles, (QStringList{a, b}));
    // The menu has five actions even with two names to show; the unused ones are hidden, which is
    // why the loop above filters on visibility.
    EXPECT_EQ(Form1->Rouvrir1->actions().size(), 5);
}

// One settings text and the state it should give. The text goes below the heading comment of the
// file; a key it leaves out is expected at its default, for instance 0.85 for the coefficient.
struct CasCles {
    const char* nom;
    const char* fichier;
    bool excel, openoffice, texte, librairie_excel;
    int affichage;
    bool quitter_direct, aide;
    double coef;
};

class CleesLues : public Demarrage, public ::testing::WithParamInterface<CasCles> {};

TEST_P(CleesLues, ReglentLesCommandes)
{
    const CasCles& c = GetParam();
    ecrire_parametres(QString::fromUtf8(c.fichier));
    creer_fenetres();
    EXPECT_EQ(Form1->Excel1->isChecked(), c.excel);
    EXPECT_EQ(Form1->OpenOffice1->isChecked(), c.openoffice);
    EXPECT_EQ(Form1->Fichierstexte1->isChecked(), c.texte);
    EXPECT_EQ(Form1->utiliserlalibrairieExcel1->isChecked(), c.librairie_excel);
    // The two library items exclude each other, so one expected value serves for both.
    EXPECT_EQ(Form1->utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1->isChecked(),
              !c.librairie_excel);
    EXPECT_EQ(Form1->RadioGroup_af_simple_avancer->ItemIndex(), c.affichage);
    EXPECT_EQ(Form1->Quittersansconfirmation1->isChecked(), c.quitter_direct);
    EXPECT_EQ(Form1->CheckBox_aide_flottante->isChecked(), c.aide);
    EXPECT_EQ(Form1->Aideflottante1->isChecked(), c.aide);
    EXPECT_DOUBLE_EQ(Form1->options.coef_085_TDS_EC, c.coef);
}

// The name of each case becomes part of the test's name, so it has to be unique and made of plain
// letters and digits. In "OptionsCochees", the minimum display gives index 0 instead of 1, and the
// decimal comma of "0,7" is read as 0.7; with no spreadsheet key, OpenOffice stays ticked.
INSTANTIATE_TEST_SUITE_P(
    Demarrage, CleesLues,
    ::testing::Values(
        CasCles{"Excel", "tableur = Excel\nlibrairie = librairie Excel\n", true, false, false, true, 1, false,
                false, 0.85},
        // "librairie texte" reads as OpenOffice for the library items; text files
        // stay the only choice ticked.
        CasCles{"LibrairieTexte", "tableur = Texte\nlibrairie = librairie texte\n", false, false, true, false,
                1, false, false, 0.85},
        CasCles{"OptionsCochees",
                "options_minimum = true\nquit_direct = true\naide_flottante = true\ncoef_085_TDS_EC = 0,7\n",
                false, true, false, false, 0, true, true, 0.7},
        // Only exactly "true" reads as true.
        CasCles{"VraiEnMajuscules", "quit_direct = TRUE\naide_flottante = 1\n", false, true, false, false, 1,
                false, false, 0.85}),
    [](const ::testing::TestParamInfo<CasCles>& i) { return std::string(i.param.nom); });

TEST_F(Demarrage, LangueAbsenteRemplaceeParLeFrancais)
{
    // Both the option and the ticked menu item have to fall back to French, not just one of them.
    ecrire_parametres(u"langage = Vellarin_lng.xx.txt\n"_qs);
    creer_fenetres();
    EXPECT_EQ(Form1->options.fichier_langue, u"Vellarin_lng.fr.txt"_qs);
    EXPECT_TRUE(Form1->Franais1->isChecked());
}

// What each answer to the quit questions does.
struct CasSortie {
    const char* nom;
    bool modifiees;
    int analyses;
    bool quitter_direct;
    const char* reponses;   // answers to the questions, in order
    bool enregistrement_ok; // result of the project save
    bool sauvegarde_ok;     // result of the backup refresh
    int questions;
    // True when a save was attempted, even if it failed: "EnregistrementAnnule" expects true here
    // with enregistrement_ok false.
    bool enregistre;
    bool cles_ecrites;
    const char* sauvegarde; // backup afterwards: "ancienne", "fraiche" or "" (deleted)
    bool fin;
};

class Sortie : public Demarrage, public ::testing::WithParamInterface<CasSortie> {};

TEST_P(Sortie, ReponsesAuxQuestions)
{
    const CasSortie& c = GetParam();
    creer_fenetres();
    // A known old content lets the end of the test tell a backup left alone from one rewritten or
    // deleted.
    ASSERT_TRUE(ecrire_fichier_texte(fichier_sauvegarde_auto(), u"ancienne"_qs).isEmpty());
    int enregistrements = 0, fins = 0;
    crochets().enregistrer_projet = [&] {
        ++enregistrements;
        return c.enregistrement_ok;
    };
    // With sauvegarde_ok false the && stops before writing, so a failed refresh leaves the old
    // backup intact.
    crochets().ecrire_sauvegarde_auto = [&] {
        return c.sauvegarde_ok && ecrire_fichier_texte(fichier_sauvegarde_auto(), u"fraiche"_qs).isEmpty();
    };
    crochets().fin_programme = [&] { ++fins; };
    ::projet().donnees_modifiees = c.modifiees;
    ::projet().nb_analyse = c.analyses;
    Form1->Quittersansconfirmation1->setChecked(c.quitter_direct);
    // A marker different from the default 0.85: it can be in the settings file afterwards only if
    // sortie() wrote the settings.
    Form1->Edit_coef_085_TDS_EC->setText(u"0.77"_qs);

    InviteScriptee script;
    // One queued answer per character; an empty string queues none, as for the direct exits that
    // should ask nothing.
    for (const char* r = c.reponses; *r; ++r)
        script.reponses_dlg.push_back(QLatin1Char(*r));
    // Declared after script, so it is destroyed first and the script outlives it.
    InviteTemporaire garde(script);
    Form1->sortie();

    int questions = 0;
    // Only messages starting with one of these two texts count as questions. The conditional
    // applies to the whole || expression, so a message adds 1 at most.
    for (const QString& v : script.vus)
        questions += v.startsWith(u"ww(98)"_qs) || v.startsWith(u"ww(102)"_qs) ? 1 : 0;
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(enregistrements, c.enregistre ? 1 : 0);
    EXPECT_EQ(lire_variable_existante(parametres(), u"coef_085_TDS_EC"_qs) == u"0.77"_qs, c.cles_ecrites);
    const LectureTexte lu = lire_fichier_texte(fichier_sauvegarde_auto());
    // A missing file reads as a null string, which Qt compares equal to the empty text expected
    // for a deleted backup.
    EXPECT_EQ(lu.ok ? lu.texte : QString(), QString::fromLatin1(c.sauvegarde));
    EXPECT_EQ(fins, c.fin ? 1 : 0);
}

// The same "O" has two meanings: with modified analyses it saves the project, otherwise it only
// confirms the exit and nothing is saved. In "DirectSauvegardeImpossible" the settings are written
// although the failed backup keeps the program running.
INSTANTIATE_TEST_SUITE_P(
    Demarrage, Sortie,
    ::testing::Values(
        // Declining to save the table: backup deleted, the program's settings
        // written, the end at once.
        CasSortie{"NonSansEnregistrer", true, 3, false, "N", true, true, 1, false, true, "", true},
        // The save question is the only one: cancelling it leaves everything in place.
        CasSortie{"AnnulerResteOuvert", true, 3, false, "E", true, true, 1, false, false, "ancienne", false},
        CasSortie{"EnregistrerEtFinir", true, 3, false, "O", true, true, 1, true, true, "", true},
        // A save that did not happen keeps the program running.
        CasSortie{"EnregistrementAnnule", true, 3, false, "O", false, true, 1, true, false, "ancienne",
                  false},
        CasSortie{"SansAnalyseSeuleLaDerniereQuestion", true, 0, false, "O", true, true, 1, false, true, "",
                  true},
        CasSortie{"NonModifieesSeuleLaDerniereQuestion", false, 3, false, "O", true, true, 1, false, true, "",
                  true},
        // Quitting straight away: the backup then holds the table as it is.
        CasSortie{"DirectAvecAnalyses", true, 3, true, "", true, true, 0, false, true, "fraiche", true},
        CasSortie{"DirectSansAnalyseEffaceLaSauvegarde", false, 0, true, "", true, true, 0, false, true, "",
                  true},
        CasSortie{"DirectSauvegardeImpossible", true, 3, true, "", true, false, 0, false, true, "ancienne",
                  false}),
    [](const ::testing::TestParamInfo<CasSortie>& i) { return std::string(i.param.nom); });

TEST_F(Demarrage, SortieDirecteSansEcrivainNeLaissePasLAncienneSauvegarde)
{
    creer_fenetres();
    ASSERT_TRUE(ecrire_fichier_texte(fichier_sauvegarde_auto(), u"ancienne"_qs).isEmpty());
    int fins = 0;
    crochets().fin_programme = [&] { ++fins; };
    // No hook at all is not the same as a hook that returns false: here the old backup is deleted
    // and the program ends, whereas a failed write keeps both the backup and the program.
    crochets().ecrire_sauvegarde_auto = nullptr;
    ::projet().nb_analyse = 2;
    ::projet().donnees_modifiees = true;
    Form1->Quittersansconfirmation1->setChecked(true);
    Form1->sortie();
    EXPECT_FALSE(QFile::exists(fichier_sauvegarde_auto()));
    EXPECT_EQ(fins, 1);
}

TEST_F(Demarrage, SortieEcritLesClesDesCommandes)
{
    creer_fenetres();
    crochets().fin_programme = [] {};
    Form1->Excel1->setChecked(true);
    // setChecked() does not emit triggered(), so the test unticks the other spreadsheet itself
    // instead of counting on a menu handler.
    Form1->OpenOffice1->setChecked(false);
    Form1->RadioGroup_af_simple_avancer->setItemIndex(0);
    Form1->TDSsansSiO21->setChecked(true);
    Form5->Edit14->setText(u"2"_qs);
    InviteScriptee script;
    script.reponses_dlg = {QLatin1Char('O')};
    InviteTemporaire garde(script);
    Form1->sortie();
    // An unticked option is expected as an explicit "false", not as a missing key, and f_mul comes
    // from the edit of Form5, not from Form1.
    const struct {
        const char16_t* cle;
        const char16_t* valeur;
    } attendus[] = {
        {u"librairie", u"librairie Excel"}, {u"tableur", u"Excel"}, {u"options_minimum", u"true"},
        {u"TDS_sans_SiO2", u"true"},        {u"f_mul", u"2"},       {u"quit_direct", u"false"},
    };
    for (const auto& a : attendus)
        EXPECT_EQ(lire_variable_existante(parametres(), QString::fromUtf16(a.cle)),
                  QString::fromUtf16(a.valeur))
            << QString::fromUtf16(a.cle).toStdString();
    // The test ticked only the Excel spreadsheet; the matching library item has to follow by the
    // time sortie() is done.
    EXPECT_TRUE(Form1->utiliserlalibrairieExcel1->isChecked());
}

// Options changed through the menus come back at the next start, whatever the
// answer about the table.
TEST_F(Demarrage, OptionsGardeesQuandLeTableauNEstPasEnregistre)
{
    creer_fenetres();
    crochets().fin_programme = [] {};
    // trigger() flips a checkable item, so these have to start unticked for the calls below to
    // turn them on.
    ASSERT_FALSE(Form1->Fichierstexte1->isChecked());
    ASSERT_FALSE(Form1->Zoomparmolette1->isChecked());
    Form1->Fichierstexte1->trigger();
    Form1->Zoomparmolette1->trigger();
    Form1->TDSsansSiO21->trigger();
    ::projet().nb_analyse = 3;
    ::projet().donnees_modifiees = true;
    InviteScriptee script;
    script.reponses_dlg = {QLatin1Char('N')};
    InviteTemporaire garde(script);
    Form1->Quitter1->trigger();
    ASSERT_EQ(script.vus.size(), 1);
    // The second set of windows starts from new widgets, so the ticks checked below have to come
    // from the settings file.
    detruire_fenetres();

    creer_fenetres();
    EXPECT_TRUE(Form1->Fichierstexte1->isChecked());
    EXPECT_FALSE(Form1->Excel1->isChecked());
    EXPECT_FALSE(Form1->OpenOffice1->isChecked());
    EXPECT_TRUE(Form1->Zoomparmolette1->isChecked());
    EXPECT_TRUE(Form1->TDSsansSiO21->isChecked());
}

TEST_F(Demarrage, FermerLaFenetrePasseParSortie)
{
    creer_fenetres();
    int fins = 0;
    crochets().fin_programme = [&] { ++fins; };
    Form1->show();
    InviteScriptee script;
    // No analysis is loaded, so the question is the one about quitting, and "N" means stay. With a
    // modified table the first question is about saving, where "N" lets the program end.
    script.reponses_dlg = {QLatin1Char('N')};
    InviteTemporaire garde(script);
    Form1->close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(script.vus.size(), 1);
}

TEST_F(Demarrage, BoiteAProposEtFenetreDAccueil)
{
    creer_fenetres();
    TA_propos_Form6 boite;
    EXPECT_EQ(boite.size(), QSize(449, 414));
    EXPECT_EQ(boite.Label3->text(), banniere_titre());
    EXPECT_EQ(boite.Label1->text(), ww(2029) + u" "_qs + Form1->options.rep_tmp);
    // exec() blocks in its own event loop, so the key press is queued beforehand and delivered
    // once that loop runs.
    QTimer::singleShot(0, &boite, [&] { QTest::keyClick(&boite, Qt::Key_Escape); });
    EXPECT_EQ(boite.exec(), int(QDialog::Rejected));

    TSplashForm accueil;
    accueil.show();
    EXPECT_EQ(accueil.size(), QSize(418, 345));
    EXPECT_TRUE(accueil.windowFlags() & Qt::WindowStaysOnTopHint);
    // A mere mouse move is enough to dismiss the splash window. sendEvent() delivers it at once,
    // so the visibility can be checked on the next line.
    QMouseEvent passage(QEvent::MouseMove, QPointF(120, 120), accueil.mapToGlobal(QPointF(120, 120)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&accueil, &passage);
    EXPECT_FALSE(accueil.isVisible());
}

struct CasArguments {
    const char* nom;
    QStringList arguments;
    QString attendu;
};

class LigneDeCommande : public ::testing::TestWithParam<CasArguments> {};

TEST_P(LigneDeCommande, NomDuFichierEntier)
{
    EXPECT_EQ(fichier_depart_des_arguments(GetParam().arguments), GetParam().attendu);
}

// 12 + 280 + 6 = 298 characters, well past 249, with a blank near the end: a cut name would not
// compare equal. Defined ahead of the cases below, which copy it.
const QString nom_long = u"/home/hydro/"_qs + QString(280, QLatin1Char('a')) + u" b.vrn"_qs;

INSTANTIATE_TEST_SUITE_P(
    Demarrage, LigneDeCommande,
    ::testing::Values(CasArguments{"Aucun", {}, QString()},
                      CasArguments{"AvecBlancs",
                                   {u"/home/hydro/Mes analyses/été 2024.vrn"_qs},
                                   u"/home/hydro/Mes analyses/été 2024.vrn"_qs},
                      // Unquoted, the shell splits the name at its blanks.
                      CasArguments{"NonCite",
                                   {u"/home/hydro/Mes"_qs, u"analyses/x.vrn"_qs},
                                   u"/home/hydro/Mes analyses/x.vrn"_qs},
                      CasArguments{"GuillemetsGardes", {u"\"/tmp/a b.vrn\""_qs}, u"/tmp/a b.vrn"_qs},
                      CasArguments{"PlusDe249Caracteres", {nom_long}, nom_long}),
    [](const ::testing::TestParamInfo<CasArguments>& i) { return std::string(i.param.nom); });

TEST(GeometrieFenetre, SelonLEcran)
{
    struct Cas {
        QSize ecran;
        QRect zone;
        QRect attendu;
    };
    // Only the first screen is larger than 1920 x 1080: the window takes that size, centred on the
    // full screen and not on the free zone, (2560 - 1920) / 2 = 320 and (1440 - 1080) / 2 = 180.
    // The others get the whole free zone, even the 1920 x 1080 one, whose zone is just 1050 high.
    const Cas cas[] = {
        {{2560, 1440}, {0, 0, 2560, 1400}, {320, 180, 1920, 1080}},
        {{1366, 768}, {0, 0, 1366, 738}, {0, 0, 1366, 738}},
        {{1920, 1080}, {0, 0, 1920, 1050}, {0, 0, 1920, 1050}},
        {{800, 600}, {0, 0, 800, 570}, {0, 0, 800, 570}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(geometrie_fenetre_principale(c.ecran, c.zone), c.attendu) << c.ecran.width();
}

} // namespace
