// The imports as the main window runs them: recalc gives the same table from
// each file, a workbook appended to a project leaves its name, a file that is
// no workbook is refused before any question.
#include "chemins_test.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/outils_import.h"
#include "io/import_feuille.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/choix_feuille_xls.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
QString classeur(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + u8(nom);
}

// recalc reads each file as the window does: the same rows, the same values.
struct CasRecalc {
    const char* fichier;
    const char* feuille; // for recalc's --sheet; nullptr: the first
};

class RecalcDesImports : public ImportFenetre, public ::testing::WithParamInterface<CasRecalc> {};

TEST_P(RecalcDesImports, MemeTableauQueLaFenetre)
{
    if (!QFile::exists(programme_recalc())) GTEST_SKIP() << "recalc is not built";
    const CasRecalc& c = GetParam();
    const QString fichier = classeur(c.fichier);
    choix_feuille().numero_feuille = c.feuille ? 2 : 1;
    {
        // A text file without a unit line asks it: mg/L, recalc's default.
        ReponsePanneau reponse(0);
        Form1->options.fichier_depart = fichier;
        crochets().traite_parametre();
    }
    ASSERT_GT(::projet().nb_analyse, 0) << script.vus.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Form1->windowTitle(), banniere_titre() + Form1->Label5->text());
    QTemporaryDir maison;
    const QString sortie = maison.filePath(QStringLiteral("sortie.vrn"));
    QStringList arguments;
    if (c.feuille) arguments << QStringLiteral("--sheet") << u8(c.feuille);
    QProcess p;
    lancer_recalc(p, maison, arguments << fichier << sortie);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const LectureTexte lu = lire_fichier_texte(sortie);
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(section_donnees(lu.texte), section_donnees(texte_vrn(projet()))) << c.fichier;
    // The laboratory's TDS is in both.
    if (!c.feuille && !u8(c.fichier).contains(u8("meq"))) {
        EXPECT_TRUE(section_donnees(lu.texte).contains(u8(",TDS,TDSLab,")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, RecalcDesImports,
    ::testing::Values(CasRecalc{"noms_lignes.csv", nullptr}, CasRecalc{"noms_lignes.xlsx", nullptr},
                      CasRecalc{"noms_lignes.ods", nullptr}, CasRecalc{"noms_lignes.xls", nullptr},
                      CasRecalc{"noms_lignes_meq.csv", nullptr}, CasRecalc{"noms_lignes.xlsx", "meq"},
                      CasRecalc{"noms_lignes.ods", "meq"}, CasRecalc{"noms_lignes.xls", "meq"}));

class ClasseurDansProjet : public ImportFenetre {};

TEST_F(ClasseurDansProjet, AjoutGardeLeNomEtLeTitre)
{
    // A project open in the window.
    QTemporaryDir dossier;
    const QString projet = dossier.filePath(QStringLiteral("mon projet.vrn"));
    {
        ReponsePanneau reponse(0);
        Form1->options.fichier_depart = classeur("noms_lignes.csv");
        crochets().traite_parametre();
    }
    ASSERT_EQ(::projet().nb_analyse, 5);
    ASSERT_TRUE(enregistrer_vrn(::projet(), projet).isEmpty());
    Form1->options.fichier_depart = projet;
    crochets().traite_parametre();
    ASSERT_EQ(::projet().fichier_en_cours, projet);
    Form1->Titre_Edit3->setText(u8("Vallée de la Seille"));
    const QString titre = Form1->windowTitle();
    EXPECT_TRUE(titre.endsWith(u8("mon projet.vrn"))) << titre.toStdString();

    // "Traiter des fichiers Excel", one workbook: the chooser asks the unit, no panel.
    ReponsePanneau panneau(0);
    script.reponses_fichiers.push_back(classeur("noms_lignes.xlsx"));
    Form1->OuvrirunfichierExcel1->trigger();
    TForm_choix_xls* choix = Form_choix_xls;
    QTRY_VERIFY(choix->isVisible());
    EXPECT_EQ(panneau.vus, 0);
    choix->ListBox3->setCurrentRow(0);
    // Appended ('N'): the project keeps its name, its caption and its next save.
    script.reponses_dlg.push_back(QLatin1Char('N'));
    QTest::mouseClick(choix->Panel52, Qt::LeftButton);
    EXPECT_EQ(::projet().nb_analyse, 10);
    EXPECT_EQ(cellule("Nom", 10), u8("Source du Moulin"));
    EXPECT_EQ(::projet().fichier_en_cours, projet);
    EXPECT_EQ(Form1->windowTitle(), titre);
    EXPECT_TRUE(Form1->Label5->text().endsWith(u8("mon projet.vrn")));
    EXPECT_TRUE(::projet().donnees_modifiees);
    // Appending keeps the place of the project.
    EXPECT_EQ(Form1->Titre_Edit3->text(), u8("Vallée de la Seille"));
    // The skipped rows were told.
    EXPECT_TRUE(script.vus.join(QLatin1Char('\n')).contains(ww(1987).arg(3)));
    // Nothing says a read is going on.
    EXPECT_NE(Form1->Label65->text(), ww(966));
}

TEST_F(ClasseurDansProjet, NouveauTableauSansLieuOublieLAncien)
{
    Form1->Titre_Edit3->setText(u8("Lieu du fichier d'avant"));
    Form1->options.fichier_depart = classeur("noms_lignes.ods");
    crochets().traite_parametre();
    ASSERT_EQ(::projet().nb_analyse, 5);
    EXPECT_TRUE(Form1->Titre_Edit3->text().isEmpty());
    EXPECT_EQ(::projet().fichier_en_cours, classeur("noms_lignes.ods"));
}

TEST_F(ClasseurDansProjet, PasUnClasseurRefuseAvantTouteQuestion)
{
    ReponsePanneau panneau(0);
    script.reponses_fichiers.push_back(classeur("noms_lignes.csv"));
    Form1->OuvrirunfichierExcel1->trigger();
    EXPECT_EQ(panneau.vus, 0);
    EXPECT_TRUE(script.questions.isEmpty());
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().startsWith(ww(1991).section(QLatin1Char('%'), 0, 0)))
        << script.vus.last().toStdString();
    EXPECT_TRUE(script.vus.last().contains(u8("noms_lignes.csv")));
    EXPECT_FALSE(Form_choix_xls->isVisible());
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_EQ(::projet().nb_analyse, 0);
}

} // namespace
