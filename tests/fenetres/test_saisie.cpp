/*
 * Drives the main window through simulated keys and clicks, then checks the shared grid, the
 * project's counters and the window's edit boxes. A common fixture builds the window on an empty
 * table with one known ion, answers dialogs from a script and records which rows are announced as
 * typed into. The tests read results back from the global table and project rather than from
 * return values, so the fixture has to set that state up before each test and restore it
 * afterwards. Between them they cover typed entry with undo, insertion and deletion, sorting,
 * searching and the grid's keyboard and wheel handling.
 */
#include "app/form1.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/saisie.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The main window on a fresh table, typed into with the keyboard.
class SaisieFenetre : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        // Fixes the separator so that expected texts such as "60.12" do not depend on the
        // machine's locale.
        definir_separateur_decimal(QLatin1Char('.'));
        definir_rep_programme(dossier.path());
        tableau().liste_colonnes_supplementaires.clear();
        f = std::make_unique<TForm1>(projet());
        remettre_le_francais();
        f->resize(1200, 800);
        f->show();
        // One ion gives the tests a known factor: an entry ending in "m" in the Ca column is
        // multiplied by 40.08. The table is filled after the window is built, and TearDown reloads
        // it because it is global.
        constantes().table_ions = {};
        constantes().table_ions[1] = fiche_ion{1, QStringLiteral("Ca"), 40.08, {}, 2, 0, {}, 0, 0};
        projet().nb_analyse = 0;
        // Cleared last among the project's fields, so a later true can be put down to the entry
        // made by the test.
        projet().donnees_modifiees = false;
        // The rows the project announces as typed into are recorded here
        // instead of computed by the window.
        QObject::disconnect(&projet().avis, nullptr, f.get(), nullptr);
        // A direct connection runs the lambda inside the emit, so recalculs is already up to date
        // when a simulated key or click returns. Other kinds of change are filtered out and leave
        // no entry.
        QObject::connect(
            &projet().avis, &AvisProjet::change, &ecoute,
            [this](ChangementProjet quoi, int ligne) {
                if (quoi == ChangementProjet::valeur_saisie) recalculs.push_back(ligne);
            },
            Qt::DirectConnection);
        // Looked up here because the column list has just been reset; it stays -1 until this
        // point.
        ca = indice(QStringLiteral("Ca"));
    }
    void TearDown() override
    {
        // The window goes first, while the ion table, program folder and separator it was built
        // with are still in place.
        f.reset();
        lire_cond_specifique(); // the ion table as the constants give it
        init_stringGrid1_n_analyse(projet());
        // The temporary folder is deleted with the fixture, so the global path must not go on
        // naming it.
        definir_rep_programme(QString());
        separateur_decimal_du_systeme();
    }
    Grille& g() { return tableau().analyses; }
    VueGrille* vue() { return f->StringGrid1; }
    // Appends one new analysis per value, written straight into the grid without passing through
    // the entry code. Row 0 holds the headings, hence the +1: three values on an empty table give
    // four rows. A second call adds further rows; it does not fill another column of the same
    // ones.
    void analyses(const char16_t* colonne, std::initializer_list<const char*> valeurs)
    {
        const int c = indice(QString::fromUtf16(colonne));
        for (const char* v : valeurs) {
            ++projet().nb_analyse;
            g().setRowCount(projet().nb_analyse + 1);
            g().setCells(c, projet().nb_analyse, QString::fromUtf8(v));
        }
    }
    QStringList colonne(int c)
    {
        QStringList l;
        // Starts at 1 to leave out the heading row.
        for (int r = 1; r < g().RowCount(); ++r)
            l.append(g().Cells(c, r));
        return l;
    }
    void taper_dans_edit1(const QString& texte)
    {
        // Key clicks insert into whatever the box already holds, so a previous entry has to go
        // first.
        f->Edit1->clear();
        QTest::keyClicks(f->Edit1, texte);
        QTest::keyClick(f->Edit1, Qt::Key_Return);
    }
    // The grid's own editor, opened by typing its first character.
    QLineEdit* ouvrir_editeur(char premier)
    {
        QTest::keyClick(vue(), premier);
        // Gives null when no editor opened or when it is not a line edit, which is why callers
        // assert on it before typing more.
        return qobject_cast<QLineEdit*>(vue()->indexWidget(vue()->currentIndex()));
    }

    // Enter in the editor: the text goes into the cell once events are processed.
    void valider(QLineEdit* editeur)
    {
        // Treat the editor pointer as spent after this call: the view may delete it once the entry
        // is committed. The tests open a new editor for each cell.
        QTest::keyClick(editeur, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dossier;
    std::unique_ptr<TForm1> f;
    InviteScriptee script;
    // Declared after script, so it is destroyed before the object it refers to.
    InviteTemporaire garde{script};
    std::vector<int> recalculs;
    // Declared after recalculs, so it is destroyed first and the lambda cannot write to a vector
    // that is already gone.
    QObject ecoute; // the connection goes with the test
    int ca = -1;
};

TEST_F(SaisieFenetre, BoiteDeSaisieEtAnnulation)
{
    analyses(u"Ca", {"10"});
    vue()->placer_cellule(ca, 1);
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("10"));
    taper_dans_edit1(QStringLiteral("12,5m")); // the comma is typed as the separator
    // 12.5 × 40.08 = 501, written without trailing zeros.
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("501"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("501"));
    // "Valeur courante" follows the entry.
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("501"));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_EQ(recalculs, std::vector<int>{1});

    // Escape in the grid puts back the value before the last entry.
    QTest::keyClick(vue(), Qt::Key_Escape);
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("10"));
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("10"));

    // A failed calculation leaves the cell at 10 and reports the expression as typed.
    taper_dans_edit1(QStringLiteral("5/0"));
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("10"));
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_EQ(script.vus.back(), QStringLiteral("Division par zéro dans <5/0>"));
}

TEST_F(SaisieFenetre, PremiereEntreeDansUnTableauVide)
{
    // With no analysis the grid still offers an empty row 1; typing there turns it into the first
    // analysis and raises the count from 0 to 1.
    vue()->placer_cellule(1, 1);
    taper_dans_edit1(QStringLiteral("Source"));
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_EQ(g().Cells(1, 1), QStringLiteral("Source"));
    EXPECT_TRUE(f->Label1->text().startsWith(QStringLiteral("1 ")));
}

TEST_F(SaisieFenetre, SaisieGlobaleDansLaGrille)
{
    f->Panel3->click();
    EXPECT_TRUE(f->Modif_globale_RadioButton2->isChecked());
    // No fixed column remains in this mode, so the first column can be edited too, and the empty
    // row counts as an analysis before anything is typed.
    EXPECT_EQ(g().FixedCols(), 0);
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_TRUE(vue()->editionEnPlace());

    vue()->placer_cellule(ca, 1);
    QLineEdit* editeur = ouvrir_editeur('2');
    ASSERT_NE(editeur, nullptr);
    QTest::keyClicks(editeur, QStringLiteral("*3"));
    valider(editeur);
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("6"));
    EXPECT_TRUE(projet().donnees_modifiees);

    // Choosing the cell again keeps the test independent of where Enter leaves the current cell.
    // The first character replaces the old content: the 6 is gone and the editor reads "1.5m",
    // giving 1.5 × 40.08 = 60.12.
    vue()->placer_cellule(ca, 1);
    editeur = ouvrir_editeur('1');
    ASSERT_NE(editeur, nullptr);
    QTest::keyClick(editeur, ',');
    QTest::keyClicks(editeur, QStringLiteral("5m"));
    EXPECT_EQ(editeur->text(), QStringLiteral("1.5m"));
    valider(editeur);
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("60.12"));

    // A place name in a descriptive column stays as typed.
    vue()->placer_cellule(2, 1);
    editeur = ouvrir_editeur('M');
    ASSERT_NE(editeur, nullptr);
    QTest::keyClicks(editeur, QStringLiteral("ontpellier"));
    valider(editeur);
    EXPECT_EQ(g().Cells(2, 1), QStringLiteral("Montpellier"));

    f->Panel2->click();
    EXPECT_EQ(g().FixedCols(), 1);
    EXPECT_FALSE(vue()->editionEnPlace());
}

TEST_F(SaisieFenetre, InsertionEtSuppression)
{
    script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('N'), QLatin1Char('O')};
    f->Panel30->click(); // empty table: the empty row becomes the analysis
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_EQ(g().RowCount(), 2);
    EXPECT_TRUE(f->Modif_globale_RadioButton2->isChecked());
    g().setCells(1, 1, QStringLiteral("A"));
    f->Panel30->click(); // after
    EXPECT_EQ(projet().nb_analyse, 2);
    EXPECT_EQ(g().Row, 2);
    EXPECT_EQ(colonne(1), (QStringList{QStringLiteral("A"), QString()}));
    f->Panel31->click(); // this analysis
    EXPECT_EQ(projet().nb_analyse, 1);
    // The deletion announces row 0, which is the heading row and so no particular analysis. The
    // two insertions before it added nothing to the list.
    EXPECT_EQ(recalculs, std::vector<int>{0});

    // Declined: nothing changes, the run still goes.
    f->Panel64->click();
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_EQ(recalculs, (std::vector<int>{0, 0}));

    script.reponses_dlg = {QLatin1Char('O')};
    f->Panel31->click();
    EXPECT_EQ(projet().nb_analyse, 0);
    // With no analysis left, the click ends in message 293 and there is nothing to delete.
    f->Panel31->click();
    EXPECT_EQ(script.vus.back(), ww(293));
}

TEST_F(SaisieFenetre, TriParLaColonneCourante)
{
    analyses(u"Ca", {"10", "9", "<2"});
    vue()->placer_cellule(ca, 2);
    // Numeric order reads "<2" as 2, so it comes before 9; a plain character comparison would have
    // put "10" ahead of "9".
    f->Panel34->click();
    EXPECT_EQ(colonne(ca), (QStringList{QStringLiteral("<2"), QStringLiteral("9"), QStringLiteral("10")}));
    f->Panel33->click(); // text, descending: the numbers in the texts compare as numbers
    EXPECT_EQ(colonne(ca), (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("<2")}));
    f->Panel32->click();
    EXPECT_EQ(colonne(ca), (QStringList{QStringLiteral("<2"), QStringLiteral("9"), QStringLiteral("10")}));
    f->Panel35->click();
    EXPECT_EQ(colonne(ca), (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("<2")}));
    EXPECT_EQ(vue()->currentIndex().column(), ca);
    // Sorting moves the rows under a current cell that stays put. 9 is the middle value, so row 2
    // shows it in either direction.
    EXPECT_EQ(g().Row, 2);
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("9"));
    f->Panel34->click();
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("9"));
    // Row 3 holds 10 in ascending order and "<2" once reversed, so this shows that the box is
    // refreshed after a sort.
    vue()->placer_cellule(ca, 3);
    f->Panel35->click();
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("2")); // "<2" as a number
}

TEST_F(SaisieFenetre, RechercheDepuisLaBoite)
{
    analyses(u"Nom", {"Puits", "Forage", "Source"});
    g().setCells(2, 2, QStringLiteral("Source 3"));
    // The search starts on row 3, whose name already matches, yet the first hit is "Source 3" on
    // row 2: the current cell is passed over and the search wraps round. Case is ignored, and
    // columns other than the name are searched. The next search then comes back to row 3.
    vue()->placer_cellule(1, 3);
    QTest::keyClicks(f->Edit5, QStringLiteral("sou"));
    QTest::keyClick(f->Edit5, Qt::Key_Return);
    EXPECT_EQ(g().Row, 2); // round past the end
    EXPECT_EQ(g().Col, 2);
    f->Panel38->click();
    EXPECT_EQ(g().Row, 3);
}

TEST_F(SaisieFenetre, TouchesDuTableau)
{
    analyses(u"Ca", {"1", "2", "3"});
    vue()->placer_cellule(ca, 1);
    script.reponses_confirmer = {true, true};
    // F9 copies the current cell down the column, so 1, 2, 3 becomes 1, 1, 1. F8 then copies the
    // column with its heading, one cell per line.
    QTest::keyClick(vue(), Qt::Key_F9);
    EXPECT_EQ(colonne(ca), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    QTest::keyClick(vue(), Qt::Key_F8);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ca\n1\n1\n1"));
    EXPECT_TRUE(script.vus.back().endsWith(QStringLiteral("  3 valeurs et l'intitulé")));

    // Delete asks first in "Modification par cellule".
    script.reponses_dlg = {QLatin1Char('E')};
    // The reply 'E' leaves the cell alone, while 'O' empties it.
    QTest::keyClick(vue(), Qt::Key_Delete);
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("1"));
    script.reponses_dlg = {QLatin1Char('O')};
    QTest::keyClick(vue(), Qt::Key_Delete);
    EXPECT_TRUE(g().Cells(ca, 1).isEmpty());

    // Ctrl+Z is the same one-step undo as Escape.
    QTest::keyClick(vue(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(g().Cells(ca, 1), QStringLiteral("1"));

    // Insert asks where to insert; cancelled, nothing moves.
    QTest::keyClick(vue(), Qt::Key_Insert);
    EXPECT_TRUE(script.vus.back().startsWith(ww(294)));
    EXPECT_EQ(projet().nb_analyse, 3);

    // The wheel moves the current row.
    QWheelEvent bas(QPointF(50, 50), vue()->viewport()->mapToGlobal(QPoint(50, 50)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, where a scrolling view receives its wheel events. An angle of -120 is
    // one notch downwards, which takes the current row from 1 to 2.
    QApplication::sendEvent(vue()->viewport(), &bas);
    EXPECT_EQ(g().Row, 2);
}

} // namespace
