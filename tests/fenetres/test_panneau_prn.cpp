/*
 * Drives the PRN panel of the main window through its buttons, with scripted answers in place of
 * file dialogs and message boxes. Choosing a report and reading it are two steps: the first only
 * shows its path, the second fills the analyses table and updates the export panel's marks and the
 * XY settings. The tests check both steps, the refusals that must leave the table as it was, the
 * optional export after a read, and the cleaning of a workbook. Answers are queued before the
 * click that uses them, and the messages shown are then read from the same script.
 */
#include "app/form1_export_tableau.h"
#include "app/form1_prn.h"
#include "chemins_test.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/groupe_radio.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Builds the path of a file in the test data folder; whether it exists is not checked here.
QString donnee(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QString::fromUtf8(nom);
}

// The path is cleaned of its "/../.." because the tests compare it as text with the one the panel
// displays.
QString exemple_prn()
{
    return QDir::cleanPath(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/dionex_cations.prn")));
}

// Starts each test with fresh windows and default window settings, reglages_fenetres() being
// shared state that a read modifies.
class PanneauPrnTest : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        reglages_fenetres().reinitialiser();
        p = Form1->Panel41;
        ASSERT_NE(p, nullptr);
    }
    void TearDown() override
    {
        // The text-file windows opened by a test are deleted here, so that the next one does not
        // find them in its list.
        for (TBlocNotes* b : blocs_notes_ouverts())
            delete b;
        FenetresNeuves::TearDown();
    }
    QString nom_ligne(int r) { return tableau().analyses.Cells(indice(u"Nom"_qs), r); }

    InviteScriptee script;
    // Declared after script because it holds on to it: built second, destroyed first.
    InviteTemporaire garde{script};
    PanneauPrn* p = nullptr;
};

// The example report chosen and read as a user would: the table, the picker of
// the export panel and the XY settings follow.
TEST_F(PanneauPrnTest, ExempleLuEtPretPourXY)
{
    Form1->show();
    Form1->Panel44_lire_prn_0->click();
    EXPECT_TRUE(p->isVisible());
    // With no report chosen, the read button must only say so and go no further.
    p->Panel_traite_prn->click();
    EXPECT_EQ(script.vus.last(), u"choisir un fichier PRN...");

    script.reponses_fichiers.push_back(exemple_prn());
    p->Panel44_lire_prn->click();
    // Chosen, not read: neither the panel's title nor the main window names it yet.
    EXPECT_TRUE(p->Label24->text().isEmpty());
    EXPECT_FALSE(Form1->windowTitle().contains(u"dionex_cations.prn"));
    EXPECT_EQ(p->Label22->text(), exemple_prn());
    EXPECT_EQ(projet().nb_analyse, 0);

    // The second step does the reading: the table goes from 0 to 8 analyses and both titles now
    // name the file.
    p->Panel_traite_prn->click();
    ASSERT_EQ(projet().nb_analyse, 8);
    EXPECT_EQ(p->Label24->text(), u"dionex_cations.prn");
    EXPECT_TRUE(Form1->windowTitle().endsWith(u"dionex_cations.prn"));
    EXPECT_EQ(nom_ligne(1), u"F1");
    EXPECT_EQ(nom_ligne(7), u"P7");
    // P7 was diluted 20 times; its calcium was over the range.
    EXPECT_EQ(tableau().analyses.Cells(indice(u"Ca"_qs), 7), QString());
    // The factor 20 is kept in the same row, 12 columns to the right of Ca, even though the
    // calcium cell itself is empty.
    EXPECT_EQ(tableau().analyses.Cells(indice(u"Ca"_qs) + 12, 7), u"20");
    EXPECT_EQ(p->Label31->text(), u"Ca");
    // Analyses that come from a report count as unsaved, which is what makes a later read ask
    // first.
    EXPECT_TRUE(projet().donnees_modifiees);

    PanneauPressePapier* pp = Form1->Panel_presse_papier;
    // One mark per table column, indexed as the table is. The name and the four cations read are
    // marked; Cl, which the report does not bring, is not.
    const std::vector<char> m = pp->marques();
    for (const char16_t* c : {u"Nom", u"Na", u"K", u"Mg", u"Ca"})
        EXPECT_TRUE(m[static_cast<size_t>(indice(QString::fromUtf16(c)))])
            << QString::fromUtf16(c).toStdString();
    EXPECT_FALSE(m[static_cast<size_t>(indice(u"Cl"_qs))]);
    EXPECT_EQ(pp->RadioGroup5->ItemIndex(), 4);

    const ReglagesXY& xy = reglages_fenetres().xy;
    EXPECT_EQ(xy.index_x, 0);
    EXPECT_EQ(xy.texte_y(), u"Ca");
    EXPECT_EQ(xy.etiquettes_points, 2);
    // Row 8 is the last analysis, so the XY marking must reach the end of the table.
    EXPECT_EQ(tableau().analyses.Cells(indice(u"XY"_qs), 8), u"oui");
}

// The reopen list's entry names the file and opens the panel; nothing is read.
TEST_F(PanneauPrnTest, RouvrirOuvreLePanneau)
{
    Form1->show();
    // Takes the path of the reopen list: rouvrir gives a result that the main window then
    // completes. The count of 0 shows that it stops at the choice of the file.
    Form1->finalise_lecture(rouvrir(projet(), exemple_prn()));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->Label22->text(), exemple_prn());
    EXPECT_EQ(projet().nb_analyse, 0);
}

// A refused report leaves the table alone; unsaved analyses are asked about first.
TEST_F(PanneauPrnTest, RefusEtAnalysesNonEnregistrees)
{
    script.reponses_fichiers.push_back(fichier_exemple());
    Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    ASSERT_EQ(projet().nb_analyse, 20);
    p->montrer_fichier(exemple_prn());
    // Not a number because of its last letter. The read must stop before touching the 20 analyses,
    // and the message must quote the text as typed.
    p->Edit10->setText(u"1,5x"_qs);
    script.vus.clear();
    p->Panel_traite_prn->click();
    EXPECT_EQ(projet().nb_analyse, 20);
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().contains(u"1,5x")) << script.vus.last().toStdString();

    p->Edit10->setText(u"1"_qs);
    // Set by hand to bring up the question about unsaved analyses. Answer E gives up the read and
    // the 20 stay; answer N goes on and the 8 of the report replace them.
    projet().donnees_modifiees = true;
    script.reponses_dlg.push_back(u'E');
    p->Panel_traite_prn->click();
    EXPECT_EQ(projet().nb_analyse, 20);
    ASSERT_FALSE(script.questions.isEmpty());
    script.reponses_dlg.push_back(u'N');
    p->Panel_traite_prn->click();
    EXPECT_EQ(projet().nb_analyse, 8);
}

// With "générer presse-papier.txt" the export follows the read, and the report
// opens in the text-file window when asked.
TEST_F(PanneauPrnTest, PressePapierEtBlocNotes)
{
    // A folder of the user's: the program folder is never one.
    ASSERT_TRUE(QDir(dossier_.path()).mkpath(u"echanges"_qs));
    // Stored before the read, since the export that follows it looks up its folder in this
    // setting.
    ecrire_variable(etat_programme().fichier_parametre, u"repertoire_presse_papier"_qs,
                    chemin(u"echanges"_qs));
    p->montrer_fichier(exemple_prn());
    p->CheckBox2->setChecked(true);
    p->CheckBox4->setChecked(true);
    p->Panel_traite_prn->click();
    ASSERT_EQ(projet().nb_analyse, 8);
    const LectureTexte t = lire_fichier_texte(chemin(u"echanges/presse_papier.txt"_qs));
    ASSERT_TRUE(t.ok);
    const QStringList lignes = decouper_lignes(t.texte);
    // One header line and the 8 analyses.
    ASSERT_EQ(lignes.size(), 9);
    EXPECT_EQ(lignes[0], u"Nom\tCa[mg/L]\tMg[mg/L]\tNa[mg/L]\tK[mg/L]");
    EXPECT_TRUE(lignes[1].startsWith(u"F1\t"));
    QStringList ouverts;
    for (TBlocNotes* b : blocs_notes_ouverts())
        ouverts << QFileInfo(b->chemin()).fileName();
    EXPECT_TRUE(ouverts.contains(u"dionex_cations.prn"));
    EXPECT_TRUE(ouverts.contains(u"presse_papier.txt"));
}

// The DIONEX clean-up: a workbook and its sheet chosen, a cleaned copy written.
TEST_F(PanneauPrnTest, NettoyageDuClasseur)
{
    const QString source = chemin(u"dionex.xlsx"_qs);
    // Works on a copy in the test's own folder, because the cleaned workbook is written beside its
    // source.
    ASSERT_TRUE(QFile::copy(donnee("prn/dionex.xlsx"), source));
    // While this option is checked, the button only shows a message and the sheet picker stays
    // hidden; unchecked, the same button opens it.
    Form1->Fichierstexte1->setChecked(true);
    p->Panel45->click();
    EXPECT_FALSE(p->Panel44->isVisible());
    EXPECT_EQ(script.vus.last(), ww(897));
    Form1->Fichierstexte1->setChecked(false);

    Form1->show();
    script.reponses_fichiers.push_back(source);
    p->Panel45->click();
    ASSERT_TRUE(p->Panel44->isVisible());
    ASSERT_EQ(p->ListBox2->count(), 2);
    EXPECT_EQ(p->Label28->text(), u"Notes");
    // The list counts from 0 and the label from 1: row 1 is shown as sheet 2, and the question's
    // title repeats that number with the sheet's name.
    p->ListBox2->setCurrentRow(1);
    EXPECT_EQ(p->Label29->text(), u"2");
    // Both answers are needed ahead of the click: O accepts the cleaning, false declines the
    // confirmation that follows.
    script.reponses_dlg.push_back(u'O');
    script.reponses_confirmer.push_back(false);
    p->Panel50->click();
    EXPECT_FALSE(p->Panel44->isVisible());
    ASSERT_FALSE(script.questions.isEmpty());
    EXPECT_EQ(script.questions.last().titre, u"Fichier <dionex.xlsx>  2 / Cations");
    EXPECT_TRUE(script.vus.last().startsWith(u"2 remplacements et 3 numérisations"))
        << script.vus.last().toStdString();
    EXPECT_TRUE(QFile::exists(chemin(u"dionex_nettoye.xlsx"_qs)));
}

} // namespace
