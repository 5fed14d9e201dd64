/*
 * Checks the reading of text tables of analyses through each entry: the open button, the command
 * line, the reopen list and the separate recalc program. In the window, a ReponsePanneau answers
 * the unit panel while it is in scope, and script queues the chosen files and the replies to
 * questions, so both must be ready before the click. Refused or cancelled reads must leave the
 * loaded table as it was. Routes are compared through the data section of the project's saved
 * text, which has to be identical for the same file and unit.
 */
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/outils_import.h"
#include "io/import_texte.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
QString donnee(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QString::fromUtf8(nom);
}
// The example lies outside the test data folder. cleanPath folds the "../.." away, so the result
// can be compared as text with the path the project keeps.
QString exemple_csv()
{
    return QDir::cleanPath(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/analyses_labo.csv")));
}

class ImportTexteFenetre : public ImportFenetre {
protected:
    // The file is queued before the click because the open dialog takes its answer during the
    // click.
    void ouvrir_par_le_bouton(const QString& fichier)
    {
        script.reponses_fichiers.push_back(fichier);
        Form1->Panel12->click();
    }
    // Besides the table, checks that the window is usable again: unit panel hidden, central widget
    // enabled and waiting message cleared. A read that stopped halfway could leave one of these
    // behind.
    void attendre_tableau(int n, const QString& fichier)
    {
        tableau_lu(n, fichier);
        EXPECT_TRUE(Form1->Panel_fic_txt->isHidden());
        EXPECT_TRUE(Form1->centralWidget()->isEnabled());
        EXPECT_TRUE(Form1->Label_patience->text().isEmpty());
    }
};

TEST_F(ImportTexteFenetre, PanneauDesUnitesPuisTraiter)
{
    // The argument is the item to pick in the unit panel; in the recalc cases below, 0 goes with
    // mg/L, 1 with meq/L and 2 with mmol/L.
    ReponsePanneau reponse(0);
    ouvrir_par_le_bouton(donnee("texte_tab_points.txt"));
    EXPECT_EQ(reponse.vus, 1);
    EXPECT_EQ(reponse.nom_affiche, u8("texte_tab_points.txt"));
    EXPECT_EQ(reponse.chemin_affiche, donnee("texte_tab_points.txt"));
    // The rest of the window is disabled while the panel waits; attendre_tableau then checks that
    // it came back.
    EXPECT_TRUE(reponse.reste_desactive);
    attendre_tableau(3, donnee("texte_tab_points.txt"));
    // The comma belongs to the name: it must not split the cell.
    EXPECT_EQ(cellule("Nom", 2), u8("Puits Martin, ouest"));
    EXPECT_EQ(Form1->Titre_Edit3->text(), u8("Causse de Sauveterre"));
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_NE(entree_rouvrir(donnee("texte_tab_points.txt")), nullptr);
    // The open dialog's title only: no message.
    EXPECT_EQ(script.vus.size(), 1) << script.vus.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImportTexteFenetre, PanneauFermeOuFichierRefuseLaissentLeTableau)
{
    ouvrir_par_le_bouton(exemple_csv());
    ASSERT_EQ(projet().nb_analyse, 8);
    const QString titre = Form1->windowTitle();
    const QString premier = cellule("Nom", 1);
    const QStringList recents = entrees_rouvrir();
    {
        // -1 closes the panel without choosing a unit. The block ends this responder before the
        // next file is opened.
        ReponsePanneau fermer(-1);
        // The eight analyses are still loaded, so each new opening first asks about replacing
        // them; the same reply is queued again for the refused file.
        script.reponses_dlg.push_back(QLatin1Char('O'));
        ouvrir_par_le_bouton(donnee("texte_sample_et_nom.txt"));
        EXPECT_EQ(fermer.vus, 1);
    }
    script.reponses_dlg.push_back(QLatin1Char('O'));
    ouvrir_par_le_bouton(donnee("texte_sans_separateur.txt"));
    EXPECT_TRUE(script.vus.last().contains(u8("texte_sans_separateur.txt")));
    EXPECT_EQ(projet().nb_analyse, 8);
    EXPECT_EQ(cellule("Nom", 1), premier);
    EXPECT_EQ(Form1->windowTitle(), titre);
    EXPECT_EQ(projet().fichier_en_cours, exemple_csv());
    EXPECT_EQ(entrees_rouvrir(), recents);
    EXPECT_TRUE(Form1->centralWidget()->isEnabled());
    // Both replies were used: the question comes before the panel is closed or the file refused,
    // and saying yes to it does not yet empty the table.
    EXPECT_TRUE(script.reponses_dlg.empty());
}

TEST_F(ImportTexteFenetre, ExempleEnMeqParLeBoutonLaLigneDeCommandeEtRouvrir)
{
    // Ready to answer, but expected to stay unused for the example, whose own unit line decides.
    // It serves later for the file opened in between.
    ReponsePanneau reponse(1);
    ouvrir_par_le_bouton(exemple_csv());
    // "#unit=meq/L": no panel, the unit told once.
    EXPECT_EQ(reponse.vus, 0);
    attendre_tableau(8, exemple_csv());
    ASSERT_EQ(script.vus.size(), 2); // the open dialog, then the unit
    EXPECT_TRUE(script.vus.last().contains(u8("est [meq/L]")));
    EXPECT_EQ(cellule("Nom", 5), u8("Résurgence de Saint-Sauveur"));
    EXPECT_EQ(cellule("Date", 1), u8("12/04/2023"));
    // One meq of calcium weighs 40.08 / 2 = 20.04 mg, so 4.10 x 20.04 = 82.164 mg/L.
    EXPECT_DOUBLE_EQ(valeur(QStringLiteral("Ca"), 1), 82.164); // 4.10 meq/L
    EXPECT_EQ(Form1->Titre_Edit3->text(), u8("Causses du Quercy"));
    // Reference for the two other routes below: comparing whole data sections catches a difference
    // in any cell, not only in those checked above.
    const QString lu_par_le_bouton = section_donnees(texte_vrn(projet()));

    // The same file named on the command line, in a fresh run.
    projet().nb_analyse = 0;
    // With the table emptied there is nothing to replace, so no reply is queued for this read.
    tableau().analyses.setRowCount(2);
    Form1->options.fichier_depart = exemple_csv();
    crochets().traite_parametre();
    attendre_tableau(8, exemple_csv());
    EXPECT_EQ(section_donnees(texte_vrn(projet())), lu_par_le_bouton);

    // Another file in between, then the example picked from the reopen list.
    script.reponses_dlg.push_back(QLatin1Char('O'));
    // Replaces the eight rows by two, so the next check cannot pass on a table left from the
    // previous read.
    ouvrir_par_le_bouton(donnee("texte_sample_et_nom.txt"));
    ASSERT_EQ(projet().nb_analyse, 2);
    QAction* entree = entree_rouvrir(exemple_csv());
    ASSERT_NE(entree, nullptr);
    script.reponses_dlg.push_back(QLatin1Char('O'));
    entree->trigger();
    attendre_tableau(8, exemple_csv());
    EXPECT_EQ(section_donnees(texte_vrn(projet())), lu_par_le_bouton);
    EXPECT_TRUE(script.reponses_dlg.empty());
}

// recalc opens what the window opens: the same table from each file.
struct CasRecalc {
    const char* fichier;
    int item;          // the panel's answer
    const char* unite; // recalc's
};

class RecalcCommeLaFenetre : public ImportTexteFenetre, public ::testing::WithParamInterface<CasRecalc> {};

TEST_P(RecalcCommeLaFenetre, MemeTableau)
{
    // recalc is a separate program that a build may not include; the case is then skipped, not
    // failed.
    if (!QFile::exists(programme_recalc())) GTEST_SKIP() << "recalc is not built";
    const CasRecalc& c = GetParam();
    // The "examples/" prefix is only a marker for the one file outside the test data folder; the
    // others are looked up by name.
    const QString fichier = QString::fromUtf8(c.fichier).startsWith(QLatin1String("examples/"))
                                ? exemple_csv()
                                : donnee(c.fichier);
    {
        ReponsePanneau reponse(c.item);
        ouvrir_par_le_bouton(fichier);
    }
    // Without this, two empty tables would compare equal and the case would prove nothing.
    ASSERT_GT(projet().nb_analyse, 0);
    QTemporaryDir maison;
    const QString sortie = maison.filePath(QStringLiteral("sortie.vrn"));
    QProcess p;
    lancer_recalc(p, maison, {QStringLiteral("--unit"), QString::fromUtf8(c.unite), fichier, sortie});
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const LectureTexte lu = lire_fichier_texte(sortie);
    ASSERT_TRUE(lu.ok);
    // Only the data sections are compared, so differences elsewhere in the two project texts do
    // not matter.
    EXPECT_EQ(section_donnees(lu.texte), section_donnees(texte_vrn(projet()))) << c.fichier;
}

INSTANTIATE_TEST_SUITE_P(Fichiers, RecalcCommeLaFenetre,
                         ::testing::Values(CasRecalc{"texte_tab_points.txt", 0, "mg/L"},
                                           CasRecalc{"texte_pointvirgule_virgules.csv", 1, "meq/L"},
                                           CasRecalc{"texte_virgules_guillemets.csv", 2, "mmol/L"},
                                           CasRecalc{"texte_sample_et_nom.txt", 0, "mg/L"},
                                           CasRecalc{"texte_unite_meq.csv", 2, "mmol/L"},
                                           CasRecalc{"texte_ligne_sans_nom.txt", 0, "mg/L"},
                                           CasRecalc{"texte_non_numeriques.txt", 0, "mg/L"},
                                           CasRecalc{"texte_cp1252.txt", 0, "mg/L"},
                                           CasRecalc{"texte_double_utf8.txt", 0, "mg/L"},
                                           CasRecalc{"examples/analyses_labo.csv", 0, "mg/L"}));

// No window is involved, hence no fixture: only the program's exit code, error text and output
// file count.
TEST(Recalc, FichierRefuseSansSortie)
{
    if (!QFile::exists(programme_recalc())) GTEST_SKIP() << "recalc is not built";
    QTemporaryDir maison;
    for (const char* f : {"texte_sans_separateur.txt", "texte_sans_nom.txt"}) {
        const QString sortie = maison.filePath(QStringLiteral("sortie.vrn"));
        QProcess p;
        lancer_recalc(p, maison, {donnee(f), sortie});
        EXPECT_NE(p.exitCode(), 0) << f;
        const QString erreurs = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(erreurs.contains(u8(f))) << erreurs.toStdString();
        EXPECT_TRUE(erreurs.contains(u8("Le tableau n'a pas été modifié."))) << erreurs.toStdString();
        // A refused file must not leave even an empty output. Both files share the same output
        // path, so one written for the first would also fail the second.
        EXPECT_FALSE(QFile::exists(sortie)) << f;
    }
}

} // namespace
