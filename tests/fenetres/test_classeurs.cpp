#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/outils_import.h"
#include "io/import_feuille.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/choix_feuille_xls.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
QString exemple(const char* extension)
{
    return QDir::cleanPath(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/analyses_labo.")) +
        u8(extension));
}
QString classeur(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + u8(nom);
}
class ClasseursFenetre : public ImportFenetre {
protected:
    // "Traiter des fichiers Excel" on the files, the unit panel answered with
    // item; one workbook: its unit is asked by the sheet chooser, not by the panel.
    void traiter_des_fichiers(const QStringList& fichiers, int item)
    {
        ReponsePanneau reponse(item);
        script.reponses_fichiers.push_back(fichiers.join(QLatin1Char('\n')));
        Form1->OuvrirunfichierExcel1->trigger();
        EXPECT_EQ(reponse.vus, fichiers.size() > 1 ? 1 : 0);
    }
    void attendre_tableau(int n, const QString& fichier)
    {
        tableau_lu(n, fichier);
        EXPECT_TRUE(Form1->isEnabled());
        EXPECT_FALSE(tableur_connecte());
    }
};

// The example workbook, as LibreOffice saved it, in both formats.
class ExempleParLeChoixDeFeuille : public ClasseursFenetre,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(ExempleParLeChoixDeFeuille, ChoisirPuisTraiter)
{
    const QString fichier = exemple(GetParam());
    traiter_des_fichiers({fichier}, 1);
    TForm_choix_xls* choix = Form_choix_xls;
    QTRY_VERIFY(choix->isVisible());
    EXPECT_FALSE(Form1->isEnabled());
    EXPECT_EQ(projet().nb_analyse, 0);
    EXPECT_EQ(choix->Label33->text(), QFileInfo(fichier).fileName());
    ASSERT_EQ(choix->ListBox3->count(), 1);
    EXPECT_EQ(choix->ListBox3->item(0)->text(), u8("analyses_labo"));
    EXPECT_EQ(choix->Label32->text(), u8("analyses_labo"));
    EXPECT_EQ(choix->Label34->text(), u8("1"));
    EXPECT_EQ(choix->Memo1->toPlainText(), ww(950));
    // The unit is the chooser's: asked once, ticked as the sheet's "#unit=meq/L" line names it.
    EXPECT_TRUE(choix->RadioButton2->isChecked());

    QTest::mouseClick(choix->ListBox3->viewport(), Qt::LeftButton, {},
                      choix->ListBox3->visualItemRect(choix->ListBox3->item(0)).center());
    QTest::mouseClick(choix->Panel52, Qt::LeftButton);
    attendre_tableau(8, fichier);
    // Its work done, the chooser steps aside.
    EXPECT_FALSE(choix->isVisible());
    EXPECT_TRUE(choix->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(cellule("Nom", 5), u8("Résurgence de Saint-Sauveur"));
    EXPECT_EQ(cellule("Libellé", 3), u8("puits agricole, 12 m"));
    EXPECT_EQ(cellule("Date", 1), u8("12/04/2023"));
    // The workbook's own "#unit=meq/L" line, as the text file's: 4.10 meq/L.
    EXPECT_DOUBLE_EQ(valeur(QStringLiteral("Ca"), 1), 82.164);
    EXPECT_DOUBLE_EQ(valeur(QStringLiteral("T°C"), 2), 12.8);
    EXPECT_EQ(Form1->Titre_Edit3->text(), u8("Causses du Quercy"));
    EXPECT_NE(entree_rouvrir(fichier), nullptr);
    EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("rep_xls")),
              QFileInfo(fichier).absolutePath());
    ASSERT_EQ(script.vus.size(), 2) << script.vus.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(script.vus.last().contains(u8("est [meq/L]")));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExempleParLeChoixDeFeuille, ::testing::Values("xlsx", "ods"));

TEST_F(ClasseursFenetre, LigneDeCommandeEtRouvrir)
{
    choix_feuille().unite = Unite::meq_l;
    Form1->options.fichier_depart = exemple("xlsx");
    crochets().traite_parametre();
    attendre_tableau(8, exemple("xlsx"));
    const QString lu = section_donnees(texte_vrn(projet()));
    EXPECT_DOUBLE_EQ(valeur(QStringLiteral("Ca"), 1), 82.164);

    // A cell typed meanwhile, then the workbook picked from the reopen list: read anew.
    tableau().analyses.setCells(indice(QStringLiteral("Ca")), 1, QStringLiteral("1"));
    ajouter_fichier_recent(nom_liste_recents(), exemple("xlsx"));
    Form1->init_menu_anc_fic_nom();
    QAction* entree = entree_rouvrir(exemple("xlsx"));
    ASSERT_NE(entree, nullptr);
    script.reponses_dlg.push_back(QLatin1Char('O'));
    entree->trigger();
    attendre_tableau(8, exemple("xlsx"));
    EXPECT_EQ(section_donnees(texte_vrn(projet())), lu);
    EXPECT_TRUE(script.reponses_dlg.empty());
}

TEST_F(ClasseursFenetre, FeuilleSansIntitulesRouvreLeChoix)
{
    const QString fichier = classeur("import_analyses.xlsx");
    traiter_des_fichiers({fichier}, 0);
    TForm_choix_xls* choix = Form_choix_xls;
    QTRY_VERIFY(choix->isVisible());
    ASSERT_EQ(choix->ListBox3->count(), 3);
    // The third sheet has no headers: its message, and the chooser again.
    choix->ListBox3->setCurrentRow(2);
    EXPECT_EQ(choix->Label34->text(), u8("3"));
    EXPECT_EQ(choix->Label32->text(), u8("Sans intitulés"));
    QTest::mouseClick(choix->Panel52, Qt::LeftButton);
    EXPECT_EQ(projet().nb_analyse, 0);
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_EQ(script.vus.last(), ww(673) + ww(976) + u8(" 3"));
    QTRY_VERIFY(choix->isVisible());
    EXPECT_EQ(choix->Memo1->toPlainText(), ww(673));
    EXPECT_EQ(choix->Label34->text(), u8("3"));
    EXPECT_FALSE(Form1->isEnabled());
    // Rows that make no sense: told, and the chooser stays for other ones.
    choix->Edit2->setText(u8("5"));
    choix->Edit3->setText(u8("2"));
    choix->ListBox3->setCurrentRow(0);
    QTest::mouseClick(choix->Panel52, Qt::LeftButton);
    EXPECT_EQ(script.vus.last().left(20), ww(1609).left(20));
    EXPECT_TRUE(choix->isVisible());
    EXPECT_EQ(projet().nb_analyse, 0);

    // Escape closes it and gives the main window back, the table as it was.
    QTest::keyClick(choix, Qt::Key_Escape);
    EXPECT_FALSE(choix->isVisible());
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_EQ(projet().nb_analyse, 0);

    // Again, the second sheet, typed limits and Enter in the last row's edit.
    traiter_des_fichiers({fichier}, 0);
    QTRY_VERIFY(choix->isVisible());
    choix->Edit2->clear();
    choix->Edit3->clear();
    choix->ListBox3->setCurrentRow(1);
    QTest::keyClicks(choix->Edit3, u8("1"));
    QTest::keyClick(choix->Edit3, Qt::Key_Return);
    attendre_tableau(1, fichier);
    EXPECT_EQ(cellule("Nom", 1), u8("A1 Captage"));
    EXPECT_EQ(choix_feuille().derniere, u8("1"));
}

TEST_F(ClasseursFenetre, PlusieursClasseursALaSuite)
{
    QStringList montres;
    const auto blocnote = liens_lecture().blocnote_multi;
    liens_lecture().blocnote_multi = [&](const QStringList& f, const QString&) { montres += f; };
    const QStringList fichiers = {classeur("analyses_tableur.xlsx"), classeur("analyses_tableur.ods")};
    traiter_des_fichiers(fichiers, 0);
    liens_lecture().blocnote_multi = blocnote;
    EXPECT_FALSE(Form_choix_xls->isVisible());
    // The second workbook's analyses follow the first's, with the groups of their
    // sheet; the table keeps the name of the first, which made it.
    attendre_tableau(10, fichiers.first());
    EXPECT_EQ(cellule("Nom", 6), u8("F1 Forage des Prés"));
    EXPECT_EQ(cellule("n", 6), u8("6"));
    EXPECT_EQ(cellule("Groupe", 8), u8("2"));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_EQ(montres, QStringList{fichier_journal_import()});
    // P4 misses its calcium in both: the log is shown once, at the end.
    const LectureTexte log = lire_fichier_texte(fichier_journal_import());
    ASSERT_TRUE(log.ok);
    EXPECT_EQ(log.texte.count(ww(841)), 2);
}

TEST_F(ClasseursFenetre, ModeFichiersTexte)
{
    liens_lecture().fichiers_texte_seulement = true;
    Form1->CrationdunfichierExcelnormalisvide1->trigger();
    EXPECT_EQ(script.vus.last(), ww(897));
    // The text import's own dialog instead, cancelled here.
    Form1->OuvrirunfichierExcel1->trigger();
    EXPECT_EQ(script.vus.at(script.vus.size() - 2), ww(897));
    EXPECT_EQ(script.vus.last(), ww(178));
    EXPECT_EQ(projet().nb_analyse, 0);
}

// recalc imports a workbook as the window does; a refused one writes nothing.
TEST_F(ClasseursFenetre, RecalcCommeLaFenetre)
{
    if (!QFile::exists(programme_recalc())) GTEST_SKIP() << "recalc is not built";
    choix_feuille().unite = Unite::meq_l;
    Form1->options.fichier_depart = exemple("ods");
    crochets().traite_parametre();
    ASSERT_EQ(projet().nb_analyse, 8);
    QTemporaryDir maison;
    const QString sortie = maison.filePath(QStringLiteral("sortie.vrn"));
    QProcess p;
    lancer_recalc(p, maison, {QStringLiteral("--unit"), QStringLiteral("meq/L"), exemple("ods"), sortie});
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const LectureTexte lu = lire_fichier_texte(sortie);
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(section_donnees(lu.texte), section_donnees(texte_vrn(projet())));

    // Another sheet by its name.
    lancer_recalc(
        p, maison,
        {QStringLiteral("--sheet"), QStringLiteral("Sans groupe"), classeur("import_analyses.xlsx"), sortie});
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(lire_fichier_texte(sortie).texte.contains(u8("A2 Drain")));

    // Refused: no such sheet, no headers, not a workbook.
    const struct {
        QStringList arguments;
        const char* message;
    } refus[] = {
        {{QStringLiteral("--sheet"), QStringLiteral("Absente"), classeur("import_analyses.xlsx")}, "Absente"},
        {{QStringLiteral("--sheet"), u8("Sans intitulés"), classeur("import_analyses.xlsx")}, ""},
        {{classeur("absent.xlsx")}, "absent.xlsx"},
    };
    for (const auto& r : refus) {
        const QString refusee = maison.filePath(QStringLiteral("refusee.vrn"));
        lancer_recalc(p, maison, r.arguments + QStringList{refusee});
        EXPECT_NE(p.exitCode(), 0) << r.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(refusee));
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(u8(r.message)));
    }
}

} // namespace
