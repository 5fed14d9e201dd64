/*
 * Checks the chooser TForm7, which moves analyses to another group and adds or removes their marks
 * on a diagram. A test opens it for one row or a batch, may pick a table row with choisir_ligne,
 * then presses a button and reads back the Groupe, Piper or XY column. Label_Form names the
 * calling diagram and repere_Label the letter in use, so both are set before opening. The project,
 * the Piper group table and the liaisons() hooks are shared between tests, hence the resets in
 * SetUp and TearDown.
 */
#include "core/fixture_tableau.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/legende.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/groupe.h"
#include "ui/widgets/vue_grille.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The chooser opened from the Piper window over four analyses of groups 1, 2,
// none and 3.
class Chooser : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        liaisons() = LiaisonsFenetres{};
        // The numbers 11 to 14 differ from rows 1 to 4, so a test can tell an analysis number from
        // a row index. Marks cover the useful cases: one letter, several letters and none.
        ajouter_analyse({{u"n", "11"}, {u"Nom", "Source A"}, {u"Groupe", "1"}, {u"Piper", "A"}});
        ajouter_analyse({{u"n", "12"}, {u"Nom", "Puits B"}, {u"Groupe", "2"}, {u"Piper", "CAL"}});
        ajouter_analyse({{u"n", "13"}, {u"Nom", "Forage C"}, {u"Groupe", ""}});
        ajouter_analyse({{u"n", "14"}, {u"Nom", "Lac D"}, {u"Groupe", "3"}});
        init_grille_legende(groupes_piper());
        // Filling the table is not the change under test: the flag starts false so that only the
        // chooser can raise it.
        projet().donnees_modifiees = false;
        f.Label_Form->setText(QStringLiteral("Piper"));
        f.repere_Label->setText(QStringLiteral("C"));
    }
    void TearDown() override
    {
        // Group names typed by a test, such as "Puits profonds", are wiped from the shared table;
        // row 0 holds the headings and stays.
        for (int r = 1; r < groupes_piper().RowCount(); ++r)
            groupes_piper().setCells(2, r, QString());
        init_grille_legende(groupes_piper());
        // The hook returns the address of a table local to one test, which no longer exists once
        // that test's body has ended.
        liaisons().table_groupes_maitre = nullptr;
        projet().donnees_modifiees = false;
        projet().nb_analyse = 0;
        TableauNeuf::TearDown();
    }
    // Finds the column by its heading and returns its cells for rows 1 to nb_analyse. Comparing
    // the whole list also shows that the rows not aimed at kept their values.
    QStringList colonne(const char16_t* nom)
    {
        QStringList l;
        const int c = indice(QString::fromUtf16(nom));
        for (int r = 1; r <= projet().nb_analyse; ++r)
            l << grille().Cells(c, r);
        return l;
    }

    TForm7 f{projet()};
    // The spies come after f, so they are built on a live window and destroyed before it.
    QSignalSpy modifies{&f, &TForm7::groupesModifies};
    QSignalSpy fermetures{&f, &TForm7::fermeture};
};

TEST_F(Chooser, ControlesEtTextes)
{
    for (const char* nom :
         {"Label1",        "Label2",     "Label3",       "Label4",     "Label5",  "num_Label4", "nom_Label3",
          "groupe_Label3", "repere_crt", "repere_Label", "Label_Form", "Panel1",  "Panel2",     "StringGrid2",
          "Button1",       "Button2",    "Button3",      "Button4",    "Button5", "Button6",    "Button7"})
        EXPECT_NE(f.findChild<QWidget*>(QLatin1String(nom)), nullptr) << nom;
    EXPECT_EQ(f.objectName(), u"Form7"_qs);
    EXPECT_EQ(f.windowTitle(), u"Choix du groupe et affichage"_qs);
    EXPECT_EQ(f.Button6->text(), u"TOUS les effacer"_qs);
    EXPECT_EQ(f.Button7->text(), u"TOUS les afficher"_qs);
    EXPECT_EQ(f.Label4->text(), u"Repère(s)  courant(s) : "_qs);
    EXPECT_FALSE(f.isModal());
}

TEST_F(Chooser, OuvertureSurUnEchantillon)
{
    groupes_piper().setCells(2, 2, QStringLiteral("Puits profonds"));
    f.ouvrir_pour_echantillon(2);
    EXPECT_TRUE(f.isVisible());
    // The label shows the analysis number, 12, whereas the call takes the row, 2.
    EXPECT_EQ(f.num_Label4->text(), u"12"_qs);
    EXPECT_EQ(f.nom_Label3->text(), u"Puits B"_qs);
    EXPECT_EQ(f.groupe_Label3->text(), u"2"_qs);
    EXPECT_EQ(f.repere_crt->text(), u"CAL"_qs);
    EXPECT_EQ(f.StringGrid2.Row, 2);
    EXPECT_EQ(f.StringGrid2.Cells(2, 2), u"Puits profonds"_qs);
    EXPECT_EQ(tableau().analyses.Row, 2);
}

TEST_F(Chooser, UnEchantillonChangeDeGroupe)
{
    f.ouvrir_pour_echantillon(2);
    f.choisir_ligne(4);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"1"_qs, u"4"_qs, u""_qs, u"3"_qs}));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_EQ(modifies.count(), 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(fermetures.count(), 1);
}

TEST_F(Chooser, AnnulerEtEchapNeChangentRien)
{
    for (int voie = 0; voie < 3; ++voie) {
        f.ouvrir_pour_echantillon(1);
        // Row 6 differs from the sample's group 1, so a cancel that still wrote the choice would
        // show in the column.
        f.choisir_ligne(6);
        if (voie == 0)
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        else if (voie == 1)
            QTest::mouseClick(f.Button4, Qt::LeftButton);
        else
            QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible()) << voie;
    }
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"1"_qs, u"2"_qs, u""_qs, u"3"_qs}));
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"A"_qs, u"CAL"_qs, u""_qs, u""_qs}));
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_EQ(modifies.count(), 0);
    // Closing still has the caller redraw.
    EXPECT_EQ(fermetures.count(), 3);
}

TEST_F(Chooser, UnLotDeplaceExactementSesEchantillons)
{
    groupes_piper().setCells(3, 3, QString()); // group 3 hidden in the Piper window
    QSignalSpy fin_lot(&f, &TForm7::lotTermine);
    f.ouvrir_pour_lot({1, 3, 4});
    // A batch has no single sample to describe: a general text replaces the number and the name
    // stays empty.
    EXPECT_EQ(f.num_Label4->text(), ww(549));
    EXPECT_TRUE(f.nom_Label3->text().isEmpty());
    EXPECT_EQ(f.StringGrid2.Row, 1);
    f.choisir_ligne(5);
    f.Button1Click();
    // Row 2 was not painted; row 3 has no group; row 4's group is hidden.
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"5"_qs, u"2"_qs, u""_qs, u"3"_qs}));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_EQ(fin_lot.count(), 1);
    EXPECT_FALSE(f.en_lot());
}

TEST_F(Chooser, SigleAfficheOuEfface)
{
    f.repere_Label->setText(QStringLiteral("L"));
    f.ouvrir_pour_echantillon(1);
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    // The letter L joins the existing mark: "A" becomes "AL", and the other rows do not move.
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"AL"_qs, u"CAL"_qs, u""_qs, u""_qs}));
    EXPECT_TRUE(projet().donnees_modifiees);

    f.repere_Label->setText(QStringLiteral("A"));
    f.ouvrir_pour_lot({1, 2});
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    // Only the letter A is taken out, wherever it stands: "AL" leaves "L" and "CAL" leaves "CL".
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"L"_qs, u"CL"_qs, u""_qs, u""_qs}));
    // One signal for each button press, not for each row: the batch of two rows adds just one.
    EXPECT_EQ(modifies.count(), 2);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Chooser, TousLesSiglesApresConfirmation)
{
    // Answers are used in order: the first press is refused, the second accepted.
    script.reponses_confirmer = {false, true};
    f.ouvrir_pour_echantillon(1);
    QTest::mouseClick(f.Button7, Qt::LeftButton);
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"A"_qs, u"CAL"_qs, u""_qs, u""_qs}));
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_FALSE(f.isVisible());

    f.ouvrir_pour_echantillon(1);
    QTest::mouseClick(f.Button7, Qt::LeftButton);
    // Every row gets the full "CAL", including those without a mark or a group, although the
    // current letter is only "C".
    EXPECT_EQ(colonne(u"Piper"), QStringList(4, u"CAL"_qs));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_EQ(script.vus, (QStringList{ww(1127), ww(1127)}));
}

TEST_F(Chooser, AppelantXYCopieLaTableMaitre)
{
    Grille maitre(10, 31);
    init_grille_legende(maitre);
    maitre.setCells(2, 4, QStringLiteral("Karst"));
    liaisons().table_groupes_maitre = [&maitre] { return &maitre; };
    grille().setCells(indice(u"Groupe"_qs), 1, QStringLiteral("45"));
    f.Label_Form->setText(QStringLiteral("XY"));
    f.ouvrir_pour_echantillon(1);
    EXPECT_EQ(f.repere_crt->text(), u"XY"_qs);
    EXPECT_EQ(f.StringGrid2.Cells(2, 4), u"Karst"_qs);
    EXPECT_EQ(f.StringGrid2.Row, 1); // a group beyond the table
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    // The XY column holds "oui" for a shown sample, not a set of letters as the Piper column does.
    EXPECT_EQ(colonne(u"XY"), (QStringList{u"oui"_qs, u""_qs, u""_qs, u""_qs}));
}

TEST_F(Chooser, PiperGardeLaSelectionPourUnGroupeHorsTable)
{
    f.ouvrir_pour_echantillon(4);
    EXPECT_EQ(f.StringGrid2.Row, 3);
    f.hide();
    grille().setCells(indice(u"Groupe"_qs), 1, QStringLiteral("45"));
    f.ouvrir_pour_echantillon(1);
    // No row matches group 45, so the selection left by the previous opening stays on 3; an XY
    // caller goes to row 1 instead.
    EXPECT_EQ(f.StringGrid2.Row, 3);
}

TEST_F(Chooser, DoubleClicSurLaTableValide)
{
    // Sample 3 has no group. Opened alone it can receive one, whereas a batch skips such a row.
    f.ouvrir_pour_echantillon(3);
    // The signal is emitted directly, with no choisir_ligne before it: its second argument, row 7,
    // is enough to choose the group.
    emit f.vue_groupes->celluleDoubleCliquee(0, 7);
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"1"_qs, u"2"_qs, u"7"_qs, u"3"_qs}));
    EXPECT_FALSE(f.isVisible());
}

} // namespace
