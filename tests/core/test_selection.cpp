/*
 * Exercises the selection columns of the analysis grid through double clicks, released keys,
 * right-click questions and bulk fills, then reads back the cells and the project's lists. A Stiff
 * or Schoeller cell holds a water's number, while eaux_stiff and eaux_schoeller lead from that
 * number to a grid row, so both sides have to agree after a change. Analyses are added before
 * cells are written or clicked, because the helpers address rows that must already exist. Dialog
 * answers are queued in script.reponses_dlg before the call that asks, and the questions and
 * messages shown are read from script.vus. One long test repeats the operations on a second
 * project, to prove that only the project passed in changes.
 */
#include "core/projet.h"
#include "core/selection.h"
#include "core/util_texte.h"
#include "fixture_tableau.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace {

// Columns are addressed by their header through indice(), so a test keeps working when the column
// order changes. The legend, the Piper hook and the project's flags are shared state, which is why
// SetUp puts them back to known values.
class ColonnesSelection : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // A later EXPECT_TRUE on this flag then proves that the operation under test raised it.
        // The second-project test also counts on ajouter_analyse leaving it false.
        projet().donnees_modifiees = false;
        // With -1 no row is marked, so the first maj_piper_ligne has nothing to erase and traces
        // only the new row.
        projet().ligne_piper_surlignee = -1;
        crochet_piper() = {};
        Grille& l = tableau().legende;
        // A project read by an earlier test may have left a shorter legend.
        l.setRowCount(31);
        // Row 0 is the header. Rows 1 to 30 get their own number in column 0 and an empty name in
        // column 1, so names left by another test cannot show up as filled legends.
        for (int r = 1; r < l.RowCount(); ++r) {
            l.setCells(0, r, QString::number(r));
            l.setCells(1, r, QString());
        }
        // The current legend row is the group number that a double click in Groupe writes, so
        // tests that need another group set Row themselves.
        l.Row = 1;
        l.Col = 0;
    }
    void TearDown() override
    {
        // The highlighting test installs lambdas that hold references to its local variables.
        // Those variables are gone by now, so the hook is emptied before the base tear-down runs.
        crochet_piper() = {};
        TableauNeuf::TearDown();
    }

    // n analyses named E1 .. En.
    void analyses(int n)
    {
        // Counting from 1 puts En in row n of a fresh grid, below the header. The pointer from
        // constData() is valid only until the end of this statement, while the temporary byte
        // array lives.
        for (int i = 1; i <= n; ++i)
            ajouter_analyse({{u"Nom", QStringLiteral("E%1").arg(i).toUtf8().constData()}});
    }
    QString cellule(const char16_t* nom, int r) { return grille().Cells(indice(QString::fromUtf16(nom)), r); }
    void ecrire(const char16_t* nom, int r, const QString& t)
    {
        // Goes straight to the grid and not through the selection code, so a test can plant
        // numbers that the project's lists do not know yet.
        grille().setCells(indice(QString::fromUtf16(nom)), r, t);
    }
    void double_clic(const char16_t* nom, int r)
    {
        inverse_groupe_ou_aff(projet(), indice(QString::fromUtf16(nom)), r);
    }
    QStringList colonne(const char16_t* nom)
    {
        // Reads rows 1 to nb_analyse, so the length of the result follows that counter. Tests that
        // insert or delete a grid row must adjust the counter before calling this.
        QStringList l;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            l << cellule(nom, r);
        return l;
    }
};

TEST_F(ColonnesSelection, HuitDoubleClicsParcourentLeCyclePiper)
{
    analyses(1);
    // The cell is not reset between clicks: each entry is the value expected from the one before
    // it, starting from an empty cell. The eighth click closes the cycle by emptying the cell
    // again.
    const char* attendus[] = {"CAL", "C", "A", "L", "CA", "CL", "AL", ""};
    for (const char* a : attendus) {
        double_clic(u"Piper", 1);
        EXPECT_EQ(cellule(u"Piper", 1), QString::fromUtf8(a));
    }
    // The fill value of the right-click question is outside the cycle and stays.
    ecrire(u"Piper", 1, QStringLiteral("CLA"));
    double_clic(u"Piper", 1);
    EXPECT_EQ(cellule(u"Piper", 1), QStringLiteral("CLA"));
}

TEST_F(ColonnesSelection, BasculesOuiEtXY)
{
    analyses(1);
    // Each case writes its own starting text, so the cases do not depend on each other. Any text
    // other than "oui" turns into "oui", as "x" does in Stat. XY switches off with five blanks and
    // keeps what follows the first bar: "oui|12|3" gives "     |12|3", and "     |12" comes back
    // as "oui|12".
    const struct {
        const char16_t* colonne;
        const char* avant;
        const char* apres;
    } cas[] = {
        {u"Korjinski", "", "oui"},
        {u"Korjinski", "oui", ""},
        {u"Stat", "x", "oui"},
        {u"Phreeq", "oui", ""},
        {u"XY", "", "oui"},
        {u"XY", "oui", "     "},
        {u"XY", "oui|12|3", "     |12|3"},
        {u"XY", "     |12", "oui|12"},
    };
    for (const auto& c : cas) {
        ecrire(c.colonne, 1, QString::fromUtf8(c.avant));
        double_clic(c.colonne, 1);
        EXPECT_EQ(cellule(c.colonne, 1), QString::fromUtf8(c.apres)) << c.avant;
    }
}

TEST_F(ColonnesSelection, GroupeDuneLegendeEcritPuisEfface)
{
    analyses(1);
    // The double click takes the group from this row, hence the "3" expected below.
    tableau().legende.Row = 3;
    double_clic(u"Groupe", 1);
    EXPECT_EQ(cellule(u"Groupe", 1), QStringLiteral("3"));
    EXPECT_TRUE(projet().donnees_modifiees);
    double_clic(u"Groupe", 1);
    EXPECT_EQ(cellule(u"Groupe", 1), QString());
    // A group other than the current legend is replaced and not erased: 7 becomes 3. Only a cell
    // that already holds the current group is emptied.
    ecrire(u"Groupe", 1, QStringLiteral("7"));
    double_clic(u"Groupe", 1);
    EXPECT_EQ(cellule(u"Groupe", 1), QStringLiteral("3"));
}

TEST_F(ColonnesSelection, TouchesPiperEtGroupe)
{
    analyses(1);
    // A letter of the cell is removed and an absent one is added, and the result is written in
    // capitals in the order C, A, L: "cl" plus A gives "CAL". Other keys return true and do not
    // toggle anything, but the cell is still put in order: "lac" becomes "CAL" on the down arrow.
    const struct {
        const char* avant;
        int touche;
        const char* apres;
        bool bip;
    } cas[] = {
        {"CL", 'A', "CAL", false}, {"CAL", 'C', "AL", false}, {"", 'L', "L", false},
        {"cl", 'A', "CAL", false}, {"CA", '7', "CA", true},   {"lac", Qt::Key_Down, "CAL", true},
    };
    Grille& g = grille();
    // The key handler receives no coordinates; it works on the grid's current cell, so Row and Col
    // must be set before it is called.
    g.Row = 1;
    g.Col = indice(QStringLiteral("Piper"));
    for (const auto& c : cas) {
        ecrire(u"Piper", 1, QString::fromUtf8(c.avant));
        EXPECT_EQ(touche_relachee_selection(projet(), c.touche, false), c.bip) << c.avant;
        EXPECT_EQ(cellule(u"Piper", 1), QString::fromUtf8(c.apres)) << c.avant;
    }
    g.Col = indice(QStringLiteral("Groupe"));
    ecrire(u"Groupe", 1, QStringLiteral("1a2"));
    touche_relachee_selection(projet(), '7', true); // a keypad digit leaves the cell to the editor
    EXPECT_EQ(cellule(u"Groupe", 1), QStringLiteral("1a2"));
    // With a key that is not from the keypad the cell is reduced to its digits, so "1a2" becomes
    // "12". The key itself is not written, as the test only reports its release.
    touche_relachee_selection(projet(), 'A', false);
    EXPECT_EQ(cellule(u"Groupe", 1), QStringLiteral("12"));
}

TEST_F(ColonnesSelection, StiffResteContigu)
{
    analyses(6);
    for (int r = 1; r <= 5; ++r)
        double_clic(u"Stiff", r);
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(projet().nb_eaux_stiff, 5);
    // Taking number 2 out moves 3, 4 and 5 down to 2, 3 and 4, so the numbers stay without a gap.
    // Row 5 held number 5 and is now found under number 4 in the list.
    double_clic(u"Stiff", 2);
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"1", "", "2", "3", "4", ""}));
    EXPECT_EQ(projet().nb_eaux_stiff, 4);
    EXPECT_EQ(projet().eaux_stiff[4].ligne, 5);
    // With four waters left, the next one is appended as number 5.
    double_clic(u"Stiff", 6);
    EXPECT_EQ(cellule(u"Stiff", 6), QStringLiteral("5"));
}

TEST_F(ColonnesSelection, SchoellerLaisseUnTrouQueLaSelectionSuivanteComble)
{
    analyses(4);
    for (int r = 1; r <= 3; ++r)
        double_clic(u"Schoeller", r);
    // Unlike Stiff, the other numbers do not move: 1 and 3 stay, and the count is 2 although the
    // highest number is 3. The count can therefore not serve as the last index of the list.
    double_clic(u"Schoeller", 2);
    EXPECT_EQ(colonne(u"Schoeller"), liste_utf8({"1", "", "3", ""}));
    EXPECT_EQ(projet().nb_eaux_schoeller, 2);
    // The lowest free number is taken, here 2, and not the number after the highest.
    double_clic(u"Schoeller", 4);
    EXPECT_EQ(cellule(u"Schoeller", 4), QStringLiteral("2"));
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, 4);
}

TEST_F(ColonnesSelection, ListesPleinesNeChangentRien)
{
    // The Stiff list holds 40 waters and the Schoeller list 25, so row 41 finds both full. The
    // cells are written directly, which means the counts checked below can only come from a
    // rebuild out of the grid.
    analyses(41);
    for (int r = 1; r <= 40; ++r)
        ecrire(u"Stiff", r, QString::number(r));
    for (int r = 1; r <= 25; ++r)
        ecrire(u"Schoeller", r, QString::number(r));
    double_clic(u"Stiff", 41);
    double_clic(u"Schoeller", 41);
    EXPECT_EQ(cellule(u"Stiff", 41), QString());
    EXPECT_EQ(cellule(u"Schoeller", 41), QString());
    EXPECT_EQ(projet().nb_eaux_stiff, 40);
    EXPECT_EQ(projet().nb_eaux_schoeller, 25);
}

TEST_F(ColonnesSelection, RemplissagesStiffEtSchoellerDepuisLaLigneCourante)
{
    analyses(10);
    // Numbering starts at 1 in the given row, whatever its position: rows 5 to 10 get 1 to 6, and
    // the rows above stay empty.
    stiff_tous(projet(), u'O', 5);
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"", "", "", "", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(projet().nb_eaux_stiff, 6);
    EXPECT_EQ(projet().eaux_stiff[6].ligne, 10);
    // The answer E cancels: the six waters stay as they were. N, just after, empties the column
    // and the list.
    stiff_tous(projet(), u'E', 1);
    EXPECT_EQ(projet().nb_eaux_stiff, 6);
    stiff_tous(projet(), u'N', 1);
    EXPECT_EQ(colonne(u"Stiff"), QStringList(10, QString()));
    EXPECT_EQ(projet().nb_eaux_stiff, 0);
    schoeller_tous(projet(), u'O', 9);
    EXPECT_EQ(cellule(u"Schoeller", 9), QStringLiteral("1"));
    EXPECT_EQ(cellule(u"Schoeller", 10), QStringLiteral("2"));
    EXPECT_TRUE(projet().donnees_modifiees);
}

// The lists used to keep row numbers across a sort, an insertion or a
// deletion; a later change then renumbered other samples.
TEST_F(ColonnesSelection, ListesApresTriInsertionEtSuppression)
{
    analyses(4);
    for (int r = 1; r <= 3; ++r)
        double_clic(u"Stiff", r);  // E1=1, E2=2, E3=3
    grille().echangerLignes(1, 3); // a descending sort: E3, E2, E1
    // After the swap number 1 is in row 3 and number 3 in row 1. Rows remembered from before the
    // sort would send the renumbering to the wrong samples; read again from the cells, 3 becomes 2
    // in row 1 and 2 becomes 1 in row 2.
    double_clic(u"Stiff", 3);      // E1 (number 1) leaves
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"2", "1", "", ""}));
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("E3"));

    grille().insererLigne(1); // an insertion before E3
    // The test moves grid rows itself, so it also has to keep nb_analyse in step, here and after
    // the deletion below.
    ++projet().nb_analyse;
    double_clic(u"Stiff", 3); // E2 (number 1) leaves; E3 becomes 1
    EXPECT_EQ(cellule(u"Stiff", 2), QStringLiteral("1"));
    EXPECT_EQ(cellule(u"Stiff", 3), QString());
    EXPECT_EQ(projet().nb_eaux_stiff, 1);

    double_clic(u"Schoeller", 2);
    double_clic(u"Schoeller", 3);
    // E2 holds number 2 and moves up from row 3 to row 2. Number 1 disappears with its row, so the
    // next click gives it to row 4.
    grille().supprimerLigne(2); // the sample numbered 1 is deleted
    --projet().nb_analyse;
    double_clic(u"Schoeller", 4);
    EXPECT_EQ(cellule(u"Schoeller", 4), QStringLiteral("1")); // its number is free again
    EXPECT_EQ(projet().eaux_schoeller[1].ligne, 4);
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, 2);
}

TEST_F(ColonnesSelection, NumerosHorsDesListes)
{
    analyses(3);
    // Row 1 holds a valid number to show that clearing its neighbour does not disturb it. The
    // others lie outside their lists: 45 is above 40, 30 is above 25, -3 is negative and "abc" is
    // no number.
    ecrire(u"Stiff", 1, QStringLiteral("1"));
    ecrire(u"Stiff", 2, QStringLiteral("45"));
    ecrire(u"Schoeller", 1, QStringLiteral("30"));
    ecrire(u"Schoeller", 2, QStringLiteral("-3"));
    ecrire(u"Schoeller", 3, QStringLiteral("abc"));
    double_clic(u"Stiff", 2);
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"1", "", ""}));
    // A cell with an unusable number counts as filled: the click empties it and does not give it a
    // new number.
    for (int r = 1; r <= 3; ++r)
        double_clic(u"Schoeller", r);
    EXPECT_EQ(colonne(u"Schoeller"), QStringList(3, QString()));
    reconstruire_eaux_schoeller(projet());
    EXPECT_EQ(projet().nb_eaux_schoeller, 0);
}

TEST_F(ColonnesSelection, NumerosEnDoubleSansPlace)
{
    analyses(4);
    // A list has one place per number, so the first row that carries a number keeps it. Blanks
    // around the digits do not count, which makes " 2 " a duplicate of "2".
    ecrire(u"Schoeller", 1, QStringLiteral("2"));
    ecrire(u"Schoeller", 2, QStringLiteral(" 2 "));
    ecrire(u"Stiff", 1, QStringLiteral("3"));
    ecrire(u"Stiff", 2, QStringLiteral("3"));
    ecrire(u"Stiff", 3, QStringLiteral("7"));
    ecrire(u"Stiff", 4, QStringLiteral("0"));
    // These two calls only rebuild the lists. Stiff numbers 3, 3, 7 and 0 give two entries, 3 for
    // row 1 and 7 for row 3; the second 3 finds its place taken and 0 is outside the list.
    reconstruire_eaux_schoeller(projet());
    reconstruire_eaux_stiff(projet());
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, 1);
    EXPECT_EQ(projet().nb_eaux_stiff, 2);
    EXPECT_EQ(projet().eaux_stiff[3].ligne, 1);
    EXPECT_EQ(projet().eaux_stiff[7].ligne, 3);

    // Closing up the Stiff numbers parts the pair in row order.
    reconstruire_listes_selection(projet());
    // The cells 3, 3 and 7 become 1, 2 and 3, so the row that had no place now gets one. The 0 is
    // no valid number and is left as it stands. Schoeller numbers are not closed up, so its
    // duplicate still counts once.
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"1", "2", "3", "0"}));
    EXPECT_EQ(projet().nb_eaux_stiff, 3);
    EXPECT_EQ(projet().eaux_stiff[2].ligne, 2);
    EXPECT_EQ(projet().eaux_stiff[3].ligne, 3);
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
}

TEST_F(ColonnesSelection, SurlignagePiperSuitLEchantillon)
{
    analyses(4);
    std::vector<int> traces;
    int redessins = 0;
    // The first function receives the row to trace and the second asks for a complete redraw. Both
    // capture locals by reference, so they must not outlive this test.
    crochet_piper() = {[&](int r) { traces.push_back(r); }, [&] { ++redessins; }};
    maj_piper_ligne(projet(), 2);  // E2
    grille().echangerLignes(2, 4); // sorted: E2 is now row 4
    maj_piper_ligne(projet(), 1);
    EXPECT_EQ(traces, (std::vector<int>{2, 4, 1})); // the erase hits E2 where it now is
    // Once the marked sample is gone there is no row left to trace over, so the next call redraws
    // everything once and then traces only the new row.
    grille().supprimerLigne(1);                     // E1, highlighted, is deleted
    --projet().nb_analyse;
    traces.clear();
    maj_piper_ligne(projet(), 2);
    EXPECT_EQ(redessins, 1);
    EXPECT_EQ(traces, (std::vector<int>{2}));
    EXPECT_EQ(projet().ligne_piper_surlignee, 2);
    maj_piper_ligne(projet(), 0); // a header keeps the mark
    EXPECT_EQ(projet().ligne_piper_surlignee, 2);
}

TEST_F(ColonnesSelection, ColonnesFigeesParDoubleClicSurLesEntetes)
{
    // For columns 0 to 4 a double click freezes the columns up to and including the clicked one,
    // and clicking the last frozen column releases it. Column 2 gives 3 when 2 are frozen, but 2
    // when 3 are frozen. From column 5 on the result is -1.
    const struct {
        int colonne, fixes, attendu;
    } cas[] = {{0, 2, 1}, {0, 1, 0}, {0, 0, 1}, {1, 2, 1}, {1, 0, 2}, {2, 2, 3},
               {2, 3, 2}, {3, 1, 4}, {3, 4, 3}, {4, 4, 5}, {4, 5, 4}, {5, 2, -1}};
    for (const auto& c : cas)
        EXPECT_EQ(colonnes_figees_apres_double_clic(c.colonne, c.fixes), c.attendu)
            << c.colonne << ' ' << c.fixes;
}

TEST_F(ColonnesSelection, QuestionsDuClicDroit)
{
    analyses(3);
    ecrire(u"n", 2, QStringLiteral("7"));
    // One answer per question, used in the order of the calls below: Piper, XY, Libellé twice, n
    // and Korjinski. A question added or removed in between shifts all the later answers.
    script.reponses_dlg = {u'O', u'N', u'O', u'N', u'O', u'E'};
    EXPECT_TRUE(question_colonne(projet(), indice(QStringLiteral("Piper")), 1));
    EXPECT_EQ(colonne(u"Piper"), liste_utf8({"CLA", "CLA", "CLA"}));
    EXPECT_TRUE(question_colonne(projet(), indice(QStringLiteral("XY")), 1));
    EXPECT_EQ(colonne(u"XY"), QStringList(3, QString()));
    EXPECT_TRUE(question_colonne(projet(), indice(QStringLiteral("Libellé")), 1));
    EXPECT_EQ(colonne(u"Libellé"), liste_utf8({"1", "2", "3"}));
    EXPECT_TRUE(question_colonne(projet(), indice(QStringLiteral("Libellé")), 1));
    EXPECT_EQ(colonne(u"Libellé"), liste_utf8({"E1", "E2", "E3"}));
    // The row number is put in front of the text already in the cell, so 7 in row 2 is kept behind
    // the bar. The comparison trims the outer blanks.
    EXPECT_TRUE(question_colonne(projet(), indice(QStringLiteral("n")), 1));
    EXPECT_EQ(trim_gauche_droite(cellule(u"n", 2)), QStringLiteral("2   | 7"));
    EXPECT_TRUE(question_colonne(projet(), indice(QStringLiteral("Korjinski")), 1)); // Annuler
    EXPECT_EQ(colonne(u"Korjinski"), QStringList(3, QString()));
    // Ca has no question: the call returns false and uses no answer, which the count of six
    // questions confirms.
    EXPECT_FALSE(question_colonne(projet(), indice(QStringLiteral("Ca")), 1));
    EXPECT_EQ(script.vus.size(), 6);
}

TEST_F(ColonnesSelection, GroupePourTousSArreteAuPremierNomVide)
{
    analyses(3);
    // Row 3 still has its name E3 but gets no group, because the fill ends at the empty name in
    // row 2 and does not skip it.
    ecrire(u"Nom", 2, QString());
    tableau().legende.Row = 4;
    tableau().legende.setCells(1, 4, QStringLiteral("Forages"));
    script.reponses_dlg = {u'O'};
    question_colonne(projet(), indice(QStringLiteral("Groupe")), 1);
    EXPECT_EQ(colonne(u"Groupe"), liste_utf8({"4", "", ""}));
    // Must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.front().contains(QStringLiteral("  4 Forages ")));
}

TEST_F(ColonnesSelection, NomsVersLaLegendeEtRetour)
{
    analyses(3);
    ecrire(u"Libellé", 2, QStringLiteral("Source"));
    copier_noms_vers_legende(projet(), false);
    // A reference and not a copy, so the check after the second call sees the new names.
    const Grille& l = tableau().legende;
    EXPECT_EQ(l.Cells(1, 2), QStringLiteral("E2"));
    EXPECT_EQ(l.Cells(1, 4), QString()); // no fourth analysis
    EXPECT_EQ(colonne(u"Groupe"), liste_utf8({"1", "2", "3"}));
    EXPECT_TRUE(projet().donnees_modifiees);
    // With true the names come from Libellé and not from Nom, so legend 2 changes from E2 to
    // Source.
    copier_noms_vers_legende(projet(), true);
    EXPECT_EQ(l.Cells(1, 2), QStringLiteral("Source"));
}

TEST_F(ColonnesSelection, LegendesDesPrefixesDeNoms)
{
    for (const char* nom : {"SRC-01", "SRC-02", "PZ-1", "PZ-2", "F1"})
        ajouter_analyse({{u"Nom", nom}});
    tableau().legende.setCells(1, 5, QStringLiteral("ancienne"));
    // The first three characters are compared and a group needs two samples: SRC and PZ- have two
    // each, F1 stands alone and gets no legend. The old name in row 5 is erased, so the new
    // legends replace the whole list.
    EXPECT_EQ(groupe_echantillons_vers_legende(projet(), false, QStringLiteral("3"), 2), 2);
    const Grille& l = tableau().legende;
    EXPECT_EQ(l.Cells(1, 1), QStringLiteral("SRC"));
    EXPECT_EQ(l.Cells(1, 2), QStringLiteral("PZ-"));
    EXPECT_EQ(l.Cells(1, 5), QString());
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_EQ(script.vus.back(), QStringLiteral("2 groupes générés, composés au minimum de 2 échantillons"));
    // Whole names: no name is shared, and the legends made above stay.
    EXPECT_EQ(groupe_echantillons_vers_legende(projet(), false, QString(), 2), 0);
    EXPECT_EQ(nb_legendes_remplies(projet()), 2);
    EXPECT_EQ(l.Cells(1, 2), QStringLiteral("PZ-"));
}

TEST_F(ColonnesSelection, GroupesCycliquesDepuisLaLigneCourante)
{
    analyses(5);
    // Two groups starting at row 2: rows 2 to 5 get 1, 2, 1, 2 and row 1 is not touched.
    groupes_cycliques(projet(), 2, 2);
    EXPECT_EQ(colonne(u"Groupe"), liste_utf8({"", "1", "2", "1", "2"}));
    groupes_cycliques(projet(), 0, 1); // no legend counted: nothing to cycle through
    EXPECT_EQ(colonne(u"Groupe"), liste_utf8({"", "1", "2", "1", "2"}));
    groupes_cycliques(projet(), 99, 1); // at most the 30 groups
    EXPECT_EQ(colonne(u"Groupe"), liste_utf8({"1", "2", "3", "4", "5"}));
}

// Every cell of a grid, header row included.
QStringList contenu(const Grille& g)
{
    // The cells are laid end to end, row after row. Equal lists show that no text changed, but say
    // nothing about the current row or column.
    QStringList l;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            l << g.Cells(c, r);
    return l;
}

// A project beside the shown one, its columns in another order and its own
// legend: the selection code fills that project's columns, keeps its lists and
// leaves the shown project as it was.
TEST_F(ColonnesSelection, TravailleSurLeProjetDonne)
{
    analyses(4);
    const QStringList montre = contenu(grille());
    const QStringList legende_montree = contenu(tableau().legende);
    const auto preparer = [](::Projet& p) {
        Grille& g = p.tableau.analyses;
        // A column index looked up in the shown grid would hit another column here, so such a
        // mix-up shows as a wrong cell.
        const QStringList entetes = liste_utf8(
            {"Phreeq", "Stiff", "Korjinski", "Groupe", "Libellé", "XY", "Schoeller", "Piper", "Nom", "n"});
        g.setColCount(static_cast<int>(entetes.size()));
        g.setRowCount(5);
        for (int c = 0; c < entetes.size(); ++c)
            g.setCells(c, 0, entetes.at(c));
        for (int r = 1; r <= 4; ++r)
            g.setCells(g.colonneEntete(u"Nom"), r, QStringLiteral("P%1").arg(r));
        p.nb_analyse = 4;
        Grille& l = p.tableau.legende;
        l.setColCount(2);
        l.setRowCount(31);
        for (int r = 1; r <= 30; ++r)
            l.setCells(0, r, QString::number(r));
        // The shown project's legend stands on row 1. The double click in Groupe must therefore
        // write 2; a 1 would mean that the wrong legend was read.
        l.Row = 2;
    };
    const auto colonne_de = [](::Projet& p, const char16_t* nom) {
        return p.tableau.analyses.colonneEntete(QStringView(nom));
    };
    // Each case runs on a project of its own. Several of them write to Groupe, and in a shared
    // project one result could hide another.
    const struct {
        const char16_t* colonne;
        std::function<void(::Projet&)> faire;
        QStringList attendu;
    } cas[] = {
        {u"Groupe", [](::Projet& p) { groupe_tous(p, QStringLiteral("7")); },
         liste_utf8({"7", "7", "7", "7"})},
        {u"Stiff", [](::Projet& p) { stiff_tous(p, u'O', 2); }, liste_utf8({"", "1", "2", "3"})},
        {u"Schoeller", [](::Projet& p) { schoeller_tous(p, u'O', 1); }, liste_utf8({"1", "2", "3", "4"})},
        {u"XY", [](::Projet& p) { remplir_colonne(p, QStringLiteral("XY"), texte_oui()); },
         liste_utf8({"oui", "oui", "oui", "oui"})},
        {u"Groupe", [](::Projet& p) { copier_noms_vers_legende(p, false); },
         liste_utf8({"1", "2", "3", "4"})},
        {u"Groupe", [](::Projet& p) { groupes_cycliques(p, 2, 1); }, liste_utf8({"1", "2", "1", "2"})},
        {u"Libellé", [&](::Projet& p) { remplir_libelle(p, colonne_de(p, u"Nom")); },
         liste_utf8({"P1", "P2", "P3", "P4"})},
        {u"Piper", [&](::Projet& p) { inverse_groupe_ou_aff(p, colonne_de(p, u"Piper"), 2); },
         liste_utf8({"", "CAL", "", ""})},
        {u"Groupe", [&](::Projet& p) { inverse_groupe_ou_aff(p, colonne_de(p, u"Groupe"), 3); },
         liste_utf8({"", "", "2", ""})},
        {u"Korjinski", [&](::Projet& p) { question_colonne(p, colonne_de(p, u"Korjinski"), 1); },
         liste_utf8({"oui", "oui", "oui", "oui"})},
    };
    for (const auto& c : cas) {
        const QString nom = QString::fromUtf16(c.colonne);
        ::Projet autre;
        preparer(autre);
        // Assigned anew and not appended, so answers that a case does not use cannot pile up for
        // the next one.
        script.reponses_dlg = {u'O'};
        c.faire(autre);
        QStringList lu;
        for (int r = 1; r <= 4; ++r)
            lu << autre.tableau.analyses.Cells(colonne_de(autre, c.colonne), r);
        EXPECT_EQ(lu, c.attendu) << nom.toStdString();
        EXPECT_TRUE(autre.donnees_modifiees) << nom.toStdString();
        EXPECT_EQ(contenu(grille()), montre) << nom.toStdString();
        EXPECT_EQ(contenu(tableau().legende), legende_montree) << nom.toStdString();
        // The modified flag must rise on the given project only; SetUp cleared it on the shown
        // one.
        EXPECT_FALSE(projet().donnees_modifiees) << nom.toStdString();
    }

    // The lists and the highlighted row are the given project's.
    ::Projet autre;
    preparer(autre);
    // The two fills start at different rows so that the lists cannot be confused: Stiff gets three
    // waters with number 1 in row 2, Schoeller two with number 2 in row 4.
    stiff_tous(autre, u'O', 2);
    schoeller_tous(autre, u'O', 3);
    maj_piper_ligne(autre, 3);
    EXPECT_EQ(autre.nb_eaux_stiff, 3);
    EXPECT_EQ(autre.eaux_stiff[1].ligne, 2);
    EXPECT_EQ(autre.nb_eaux_schoeller, 2);
    EXPECT_EQ(autre.eaux_schoeller[2].ligne, 4);
    EXPECT_EQ(autre.ligne_piper_surlignee, 3);
    EXPECT_EQ(projet().nb_eaux_stiff, 0);
    EXPECT_EQ(projet().nb_eaux_schoeller, 0);
    EXPECT_EQ(projet().ligne_piper_surlignee, -1);
}

} // namespace
