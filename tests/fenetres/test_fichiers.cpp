/*
 * Drives a .vrn project through its whole life in the main window: opening, appending, saving,
 * reopening from the recent list, start-up with or without a named file, and quitting. Dialogs are
 * answered by an InviteScriptee held by an InviteTemporaire, so each answer has to be queued
 * before the command that asks for it, and an emptied or untouched queue tells whether the
 * question was put. The tests set or read the shared projet() and tableau() directly, then compare
 * them with what the window shows. Snapshots of the cells serve to prove that a reread really
 * restored the file's content.
 */
#include "core/colonnes.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Flattens the table row by row from row 0, headings included: cell (c, r) lands at r * ColCount()
// + c. Comparing two snapshots therefore catches a changed cell as well as an added or lost row.
QStringList cellules_tableau()
{
    const Grille& g = tableau().analyses;
    QStringList l;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            l.append(g.Cells(c, r));
    return l;
}

// Matches the file name kept in the action's data, not its displayed text. A hidden entry counts
// as absent, so nullptr means the user could not pick the file.
QAction* entree_rouvrir(const QString& nom)
{
    for (QAction* a : Form1->Rouvrir1->actions())
        if (a->data().toString() == nom && a->isVisible()) return a;
    return nullptr;
}

class Fichiers : public FenetresNeuves {
protected:
    // The example opened through the "complet" menu command, the dialog answered by script.
    void ouvrir_exemple(InviteScriptee& script)
    {
        // Queued first because trigger() runs the command at once and the file name is asked for
        // inside it.
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    }
    // Checks immediately, without running the event loop, so the read must be complete when the
    // command returns. The ASSERT inside leaves only this helper; the calling test goes on.
    void attendre_exemple_affiche()
    {
        EXPECT_EQ(projet().nb_analyse, 20);
        EXPECT_EQ(Form1->StringGrid1->model()->rowCount(), 20);
        EXPECT_TRUE(Form1->Label5->text().endsWith(QStringLiteral("exemple.vrn")))
            << Form1->Label5->text().toStdString();
        EXPECT_EQ(Form1->windowTitle(), banniere_titre() + Form1->Label5->text());
        // The trailing space belongs to the check: without it "200 " would also pass for 20.
        EXPECT_TRUE(Form1->Label1->text().startsWith(QStringLiteral("20 ")))
            << Form1->Label1->text().toStdString();
        EXPECT_FALSE(Form1->Memo3->isVisible());
        // A null override cursor means that the wait cursor set for the read was taken off again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The chemistry ran on the rows read: the balance is computed.
        const int balance = indice(QStringLiteral("Balance"));
        // The index is used as a column just below, so a missing column must stop here. Row 1 is
        // the first analysis, below the headings.
        ASSERT_GE(balance, 0);
        EXPECT_FALSE(tableau().analyses.Cells(balance, 1).trimmed().isEmpty());
    }
};

TEST_F(Fichiers, OuvrirEnregistrerRouvrirParLesMenus)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ouvrir_exemple(script);
    attendre_exemple_affiche();
    // Reading a file into an empty table does not count as a change.
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_NE(entree_rouvrir(fichier_exemple()), nullptr);
    const QStringList lues = cellules_tableau();

    // Saved without extension: ".vrn" is added.
    script.reponses_fichiers.push_back(chemin(QStringLiteral("copie")));
    // Raised by hand, so that finding it lowered afterwards proves that the save cleared it.
    projet().donnees_modifiees = true;
    Form1->Enregistrerlesdonnesettableaux1->trigger();
    const QString copie = chemin(QStringLiteral("copie.vrn"));
    ASSERT_TRUE(QFile::exists(copie));
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_TRUE(Form1->windowTitle().endsWith(QStringLiteral("copie.vrn")));

    // Changed, then the saved file reopened from its menu entry in place of the table.
    tableau().analyses.setCells(indice(QStringLiteral("Nom")), 1, QStringLiteral("changé"));
    QAction* entree = entree_rouvrir(copie);
    ASSERT_NE(entree, nullptr);
    // Answers the question put when the table already holds data. "O" replaces the table, hence 20
    // analyses below and not 40.
    script.reponses_dlg.push_back(QLatin1Char('O'));
    entree->trigger();
    EXPECT_EQ(projet().nb_analyse, 20);
    EXPECT_EQ(cellules_tableau(), lues);
    EXPECT_TRUE(script.reponses_dlg.empty());
}

TEST_F(Fichiers, BoutonsDeLectureEtAnnulation)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    // Cancelled dialog: nothing read, nothing shown.
    script.reponses_fichiers.push_back(QString());
    // The empty name queued above stands for a cancelled dialog.
    Form1->Panel12->click();
    EXPECT_EQ(projet().nb_analyse, 0);
    EXPECT_TRUE(Form1->Label5->text().isEmpty());
    // "Lire uniquement les données" reads the table of the same file.
    script.reponses_fichiers.push_back(fichier_exemple());
    Form1->Panel13->click();
    attendre_exemple_affiche();
    // Appending the file again doubles the analyses; the result belongs to no file.
    script.reponses_fichiers.push_back(fichier_exemple());
    // "N" keeps the rows already there and adds those of the file: 20 + 20 = 40.
    script.reponses_dlg.push_back(QLatin1Char('N'));
    Form1->Panel12->click();
    EXPECT_EQ(projet().nb_analyse, 40);
    EXPECT_TRUE(projet().donnees_modifiees);
    // Saving an empty table is refused before the dialog.
    projet().nb_analyse = 0;
    // This name is meant to stay in the queue: the earlier ones were consumed, so a size of 1
    // below shows that no file dialog was opened.
    script.reponses_fichiers.push_back(chemin(QStringLiteral("vide.vrn")));
    Form1->Panel14->click();
    EXPECT_EQ(script.reponses_fichiers.size(), 1u);
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("vide.vrn"))));
}

TEST_F(Fichiers, ClicSurLeNomRelitLeFichier)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ouvrir_exemple(script);
    const QStringList lues = cellules_tableau();
    tableau().analyses.setCells(indice(QStringLiteral("Nom")), 2, QStringLiteral("changé"));
    // Marks the table as unsaved, which brings a second question on top of the one about replacing
    // it.
    projet().donnees_modifiees = true;
    // Replace, then do not save the change.
    script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('N')};
    QTest::mouseClick(Form1->Label5, Qt::LeftButton);
    EXPECT_EQ(cellules_tableau(), lues);
    // The table matches its file again, so the change flag must have gone down with the reread.
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_TRUE(script.reponses_dlg.empty());
}

TEST_F(Fichiers, FichierDeLaLigneDeCommandeOuvertAuDemarrage)
{
    Form1->options.fichier_depart = fichier_exemple();
    InviteScriptee script;
    InviteTemporaire garde(script);
    // Runs the start-up step directly; it takes the file name from the options and empties it once
    // used.
    crochets().traite_parametre();
    attendre_exemple_affiche();
    EXPECT_TRUE(Form1->options.fichier_depart.isEmpty());
    EXPECT_FALSE(projet().donnees_modifiees);
    // The script records the prompts in vus; a file named at launch must open without one.
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(QLatin1Char('|')).toStdString();
}

// The backup left by an earlier run, offered when no file is named.
struct CasSauvegarde {
    const char* nom;
    // Start-up file name placed in the options; empty when none was given.
    const char* depart;
    // Answer queued for the offer to restore; it stays unused when no question is put.
    bool accepte;
    int analyses;
    bool modifiees;
    bool sauvegarde_gardee;
    // Number of prompts expected in the script's record.
    int questions;
};

class OffreSauvegarde : public Fichiers, public ::testing::WithParamInterface<CasSauvegarde> {};

TEST_P(OffreSauvegarde, SelonLaReponse)
{
    const CasSauvegarde& c = GetParam();
    // QFile::copy refuses to overwrite, so this also proves that no earlier test left a backup
    // behind.
    ASSERT_TRUE(QFile::copy(fichier_exemple(), fichier_sauvegarde_auto()));
    Form1->options.fichier_depart = QString::fromLatin1(c.depart);
    InviteScriptee script;
    script.reponses_confirmer.push_back(c.accepte);
    InviteTemporaire garde(script);
    crochets().traite_parametre();
    EXPECT_EQ(projet().nb_analyse, c.analyses);
    EXPECT_EQ(projet().donnees_modifiees, c.modifiees);
    EXPECT_EQ(QFile::exists(fichier_sauvegarde_auto()), c.sauvegarde_gardee);
    EXPECT_EQ(static_cast<int>(script.vus.size()), c.questions)
        << script.vus.join(QStringLiteral(" / ")).toStdString();
    // Title and count are checked only when rows were restored; the other cases leave the table
    // empty.
    if (c.analyses > 0) {
        EXPECT_EQ(Form1->windowTitle(), banniere_titre() + Form1->Label5->text());
        EXPECT_TRUE(Form1->Label1->text().startsWith(QStringLiteral("20 ")));
    }
}

// Accepting loads 20 analyses, marks them modified and keeps the backup; refusing loads nothing
// and deletes it. With "z_exe.vrn" as start name the queued true is never read: no question, no
// analyses, and the backup stays on disk.
INSTANTIATE_TEST_SUITE_P(Fichiers, OffreSauvegarde,
                         ::testing::Values(
                             // Restored data are in no project file yet: quitting will ask to save them.
                             CasSauvegarde{"Acceptee", "", true, 20, true, true, 1},
                             CasSauvegarde{"RefuseeEtEffacee", "", false, 0, false, false, 1},
                             CasSauvegarde{"LancementParZExe", "z_exe.vrn", true, 0, false, true, 0}),
                         [](const ::testing::TestParamInfo<CasSauvegarde>& i) {
                             // Becomes part of the test's name, so it must be unique and made of
                             // letters, digits or underscores.
                             return std::string(i.param.nom);
                         });

TEST_F(Fichiers, QuitterEnEnregistrantEcritLeProjet)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ouvrir_exemple(script);
    projet().donnees_modifiees = true;
    const QString sortie = chemin(QStringLiteral("fin.vrn"));
    // "O" asks for the save, which then takes its file name from the other queue.
    script.reponses_dlg = {QLatin1Char('O')};
    script.reponses_fichiers.push_back(sortie);
    Form1->sortie();
    // fins_ counts the ends of the program asked for; here exactly one, after the save.
    EXPECT_EQ(fins_, 1);
    ASSERT_TRUE(QFile::exists(sortie));
    EXPECT_FALSE(QFile::exists(fichier_sauvegarde_auto()));
    // Zeroed so that the 20 found below can only come from the file just written.
    projet().nb_analyse = 0;
    EXPECT_TRUE(ouvrir_vrn(projet(), sortie, false));
    EXPECT_EQ(projet().nb_analyse, 20);
}

TEST_F(Fichiers, EnregistrementAnnuleAuDepartGardeLeProgramme)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ouvrir_exemple(script);
    projet().donnees_modifiees = true;
    script.reponses_dlg = {QLatin1Char('O')};
    // Cancelling the file dialog also cancels quitting: the program does not end and the data stay
    // marked as unsaved, so nothing is lost.
    script.reponses_fichiers.push_back(QString());
    Form1->sortie();
    EXPECT_EQ(fins_, 0);
    EXPECT_TRUE(projet().donnees_modifiees);
}

TEST_F(Fichiers, QuitterSansConfirmationEcritLaSauvegarde)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ouvrir_exemple(script);
    tableau().analyses.setCells(indice(QStringLiteral("Nom")), 3, QStringLiteral("Source modifiée"));
    projet().donnees_modifiees = true;
    // With this item checked no answer is queued: quitting writes the backup in place of asking.
    Form1->Quittersansconfirmation1->setChecked(true);
    Form1->sortie();
    EXPECT_EQ(fins_, 1);
    ASSERT_TRUE(QFile::exists(fichier_sauvegarde_auto()));
    projet().nb_analyse = 0;
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_sauvegarde_auto(), false));
    EXPECT_EQ(projet().nb_analyse, 20);
    // The edited cell, not just the count, shows that the backup holds the current table and not
    // the file first opened.
    EXPECT_EQ(tableau().analyses.Cells(indice(QStringLiteral("Nom")), 3), QStringLiteral("Source modifiée"));
}

TEST_F(Fichiers, MemoAuDessusDuTableauPendantLaLecture)
{
    bool vu_pendant = false;
    bool attente_pendant = false;
    const auto precedent = liens_lecture().lecture_en_cours;
    liens_lecture().lecture_en_cours = [&](const QString& nom, bool en_cours) {
        // The window's own handler runs first, since it is what shows the memo and sets the cursor
        // examined next.
        precedent(nom, en_cours);
        if (en_cours) {
            // isVisibleTo() asks whether the memo would show if Form1 did, so the answer does not
            // depend on the main window being on screen.
            vu_pendant = Form1->Memo3->isVisibleTo(Form1) &&
                         Form1->Memo3->toPlainText().contains(QStringLiteral("exemple.vrn"));
            // The cursor pointer is tested before use because it is null when no override is set.
            attente_pendant =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        }
    };
    InviteScriptee script;
    InviteTemporaire garde(script);
    ouvrir_exemple(script);
    // The replacement captures locals by reference, so it must be gone before this test returns.
    liens_lecture().lecture_en_cours = precedent;
    EXPECT_TRUE(vu_pendant);
    EXPECT_TRUE(attente_pendant);
    EXPECT_FALSE(Form1->Memo3->isVisibleTo(Form1));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
