// The BDH+ export panel of the main window: settings from the shipped
// "oreHplus.ini", the example formatting workbook read without the clipboard,
// and the three files written, put on show and the last one on the clipboard.
#include "app/form1_bdh.h"
#include "core/projet.h"

#include "fixture_fenetres.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Each test starts with two analyses in the table and a named current file, then works through the
// panel's buttons. Every prompt is answered from script: replies are queued before the click that
// needs them, and the texts shown collect in script.vus.
class PanneauBdhPlus : public FenetresNeuves {
protected:
    InviteScriptee script;
    // Must follow script, from which it is built; it is destroyed before it.
    InviteTemporaire garde{script};

    void SetUp() override
    {
        FenetresNeuves::SetUp();
        Form1->resize(1400, 900);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Grille& g = tableau().analyses;
        // Pairs of column title and cell text. The two analyses differ on purpose: the first has a
        // "Débit" but no "Cl", the second a "Cl" but no "Débit", so an exported line can be traced
        // to its analysis.
        const std::pair<const char16_t*, const char*> lignes[][5] = {{{u"Nom", "Forage F1"},
                                                                      {u"Libellé", "F1-a"},
                                                                      {u"Date", "2019-06-01T08:15:00"},
                                                                      {u"Ca", "60"},
                                                                      {u"Débit", "1,5"}},
                                                                     {{u"Nom", "Puits du Moulin"},
                                                                      {u"Libellé", "PM-b"},
                                                                      {u"Date", "02/06/2020"},
                                                                      {u"Ca", "72"},
                                                                      {u"Cl", "9"}}};
        // Row 0 holds the column titles, so two analyses need three rows, and analysis i goes to
        // row i + 1.
        g.setRowCount(3);
        projet().nb_analyse = 2;
        for (int i = 0; i < 2; ++i)
            for (const auto& [nom, texte] : lignes[i])
                g.setCells(g.colonneEntete(nom), i + 1, QString::fromUtf8(texte));
        // The name of this file, without its folder, is expected again in the chemistry lines
        // written below.
        projet().fichier_en_cours = chemin(QStringLiteral("releves_2019_2020.vrn"));
    }
    void TearDown() override
    {
        for (TBlocNotes* b : blocs_notes_ouverts())
            b->close();
        // Closed windows wait for a deferred deletion, which a test without a running event loop
        // does not reach by itself; it is carried out here, before the project and the fixture are
        // reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        projet().nb_analyse = 0;
        projet().fichier_en_cours.clear();
        FenetresNeuves::TearDown();
    }
};

TEST_F(PanneauBdhPlus, ExempleDeFormatageEcritLesTroisFichiers)
{
    TForm1::PanneauBdh& b = *Form1->bdh;
    QTest::mouseClick(b.Panel68, Qt::LeftButton);
    // Retries for a while, since the panel need not be visible at the moment the click returns.
    QTRY_VERIFY(b.Panel_bdh->isVisible());
    // The shipped settings were copied beside the user's files.
    EXPECT_TRUE(QFileInfo::exists(chemin(QStringLiteral("oreHplus.ini"))));
    EXPECT_EQ(b.Edit15->text(), QStringLiteral("oreHplus_NEW_à_renommer.xlsx"));
    EXPECT_FALSE(b.SpeedButton_enreg_ini->isVisible());

    const QString sortie = chemin(QStringLiteral("sortie BDH"));
    // Typed key by key, because QLineEdit emits textEdited for user input and not for setText().
    // The save button, hidden just before, must appear after this change.
    QTest::keyClicks(b.Edit14, sortie);
    EXPECT_TRUE(b.SpeedButton_enreg_ini->isVisible());
    b.Edit13->setText(QStringLiteral("BDH_2019_2020"));
    b.Edit16->setText(QStringLiteral("Bassin nord"));
    // The name typed in Edit13 becomes the start of each file's name; index 2 is the flow file.
    EXPECT_EQ(b.noms_sortie[2]->text(), QStringLiteral("BDH_2019_2020_debits(6col).CSV"));

    // A marker: reading the example workbook must leave the clipboard as the user had it.
    QGuiApplication::clipboard()->setText(QStringLiteral("à garder"));
    script.reponses_confirmer = {false};      // no "Heure"/"Minute" columns made
    script.reponses_dlg = {QLatin1Char('N')}; // the example keeps its name
    QTest::mouseClick(b.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("à garder"));
    EXPECT_EQ(b.parametres->RowCount(), 12);
    EXPECT_EQ(b.parametres->Cells(0, 4), QStringLiteral("Ca"));
    EXPECT_EQ(b.Label57->text().count(QLatin1Char(';')), 12);
    EXPECT_EQ(b.Label86->text(), QStringLiteral("discharge (L/s) manual"));
    EXPECT_EQ(b.ListBox_nom->count(), 4);
    EXPECT_EQ(b.ListBox_z->item(2)->text(), QStringLiteral("455"));

    // Emptied so that the last text shown can be tied to the export, not to the reading of the
    // workbook.
    script.vus.clear();
    script.reponses_confirmer = {true, true}; // make the folder, write the files
    QTest::mouseClick(b.SpeedButton10, Qt::LeftButton);
    ASSERT_TRUE(script.vus.back().startsWith(QStringLiteral("3 fichiers générés")))
        << script.vus.join(u'|').toStdString();
    const LectureTexte chimie =
        lire_fichier_texte(sortie + QStringLiteral("/BDH_2019_2020_chemical_analysis(13col).CSV"));
    ASSERT_TRUE(chimie.ok);
    // The value 9 is the "Cl" cell of the second analysis. The line has thirteen fields, each
    // closed by a semicolon and some of them empty, in agreement with "13col" in the file's name.
    EXPECT_TRUE(chimie.texte.contains(
        QStringLiteral("Bassin nord;Puits du Moulin;PM-b;Chloride;9;mg/L;NF EN ISO 10304-1;;0.5;laboratoire;;"
                       "releves_2019_2020.vrn;;")));
    const LectureTexte ech =
        lire_fichier_texte(sortie + QStringLiteral("/BDH_2019_2020_sampling(15col).CSV"));
    // The 455 is the value found earlier in ListBox_z, now on the line of its sampling point.
    EXPECT_TRUE(ech.texte.contains(QStringLiteral("Bassin nord;Puits du Moulin;455;ground gallery;")));
    const LectureTexte debits =
        lire_fichier_texte(sortie + QStringLiteral("/BDH_2019_2020_debits(6col).CSV"));
    // The flow file is the last one written, so its text is what finally replaces the marker on
    // the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), debits.texte);
    QTRY_COMPARE(blocs_notes_ouverts().size(), 3);
}

TEST_F(PanneauBdhPlus, ValeurAvecPointVirguleRefuseeSansFichier)
{
    TForm1::PanneauBdh& b = *Form1->bdh;
    QTest::mouseClick(b.Panel68, Qt::LeftButton);
    QTRY_VERIFY(b.Panel_bdh->isVisible());
    const QString sortie = chemin(QStringLiteral("sortie"));
    // The folder exists beforehand, so the refusal cannot be put down to a missing destination,
    // and an empty listing really means that no file was written.
    ASSERT_TRUE(QDir().mkpath(sortie));
    b.Edit14->setText(sortie);
    b.Edit13->setText(QStringLiteral("BDH_2019_2020"));
    // Row 2 is the second analysis. A semicolon separates the fields of the files, so "72;5" would
    // split into two and shift all that follows on its line.
    tableau().analyses.setCells(tableau().analyses.colonneEntete(u"Ca"), 2, QStringLiteral("72;5"));
    script.reponses_confirmer = {false};
    script.reponses_dlg = {QLatin1Char('N')};
    QTest::mouseClick(b.SpeedButton1, Qt::LeftButton);
    // Both replies are yes: if no file appears, it is the value that stopped the export and not
    // the user.
    script.reponses_confirmer = {true, true};
    QTest::mouseClick(b.SpeedButton10, Qt::LeftButton);
    EXPECT_TRUE(QDir(sortie).entryList(QDir::Files).isEmpty());
    // The message quotes the refused value, so that the user can find the cell.
    EXPECT_TRUE(script.vus.back().contains(QStringLiteral("72;5"))) << script.vus.back().toStdString();
    EXPECT_TRUE(blocs_notes_ouverts().isEmpty());
}

} // namespace
