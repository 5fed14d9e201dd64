/*
 * Exercises row operations on the analysis table: insertion, deletion, sorting, searching, copying
 * and clearing. Row 0 holds the headers and analyses start at row 1; an empty table still keeps
 * one blank row, so RowCount is 2 while nb_analyse is 0. The Schoeller and Stiff selections and
 * the highlighted Piper row refer to analyses by row number, so operations that move rows must
 * update them too. The tests fill the shared project, run one or more operations, then compare
 * whole columns with the expected order.
 */
#include "core/lignes.h"
#include "core/projet.h"

#include "core/selection.h"
#include "core/tableau.h"
#include "fixture_tableau.h"

namespace {

class LignesTableau : public TableauNeuf {
protected:
    // The project outlives a single test, so selections, highlight and modified flag are reset
    // after the base set-up. A highlight of -1 means no row.
    void SetUp() override
    {
        TableauNeuf::SetUp();
        for (EauSelection& e : projet().eaux_schoeller)
            e = {};
        for (EauSelection& e : projet().eaux_stiff)
            e = {};
        projet().nb_eaux_schoeller = projet().nb_eaux_stiff = 0;
        projet().ligne_piper_surlignee = -1;
        projet().donnees_modifiees = false;
    }
    void remplir_noms(std::initializer_list<const char*> noms)
    {
        for (const char* n : noms)
            ajouter_analyse({{u"Nom", n}});
    }
    // Reads a column from row 1 down, leaving out the header. It includes the blank row of an
    // empty table, which is why an emptied table is expected as one empty string.
    QStringList colonne(const char16_t* nom)
    {
        QStringList l;
        const int c = indice(QString::fromUtf16(nom));
        for (int r = 1; r < grille().RowCount(); ++r)
            l.append(grille().Cells(c, r));
        return l;
    }
    QStringList noms() { return colonne(u"Nom"); }
};

TEST_F(LignesTableau, InsertionDansUnTableauVideSansLigneFantome)
{
    // The blank row of an empty table must become the inserted analysis. Adding another would give
    // 3 rows for one analysis, whichever side is asked for.
    for (bool avant : {true, false}) {
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        EXPECT_EQ(inserer_analyse(projet(), 1, avant), 1);
        EXPECT_EQ(projet().nb_analyse, 1);
        EXPECT_EQ(grille().RowCount(), 2);
        EXPECT_TRUE(projet().donnees_modifiees);
    }
}

TEST_F(LignesTableau, InsertionAvantEtApres)
{
    remplir_noms({"A", "B", "C"});
    EXPECT_EQ(inserer_analyse(projet(), 2, true), 2);
    EXPECT_EQ(noms(), liste_utf8({"A", "", "B", "C"}));
    // Inserting after row 4 returns 5, the index of the new row, not the one passed in.
    EXPECT_EQ(inserer_analyse(projet(), 4, false), 5);
    EXPECT_EQ(noms(), liste_utf8({"A", "", "B", "C", ""}));
    EXPECT_EQ(projet().nb_analyse, 5);
    EXPECT_EQ(grille().RowCount(), 6);
}

TEST_F(LignesTableau, Suppressions)
{
    remplir_noms({"A", "B", "C", "D", "E"});
    // The given row goes too: deleting upwards from 3 removes A, B and C.
    supprimer_vers_le_haut(projet(), 3);
    EXPECT_EQ(noms(), liste_utf8({"D", "E"}));
    EXPECT_EQ(projet().nb_analyse, 2);
    supprimer_analyse(projet(), 1);
    EXPECT_EQ(noms(), liste_utf8({"E"}));
    // The last analysis leaves one empty row.
    supprimer_analyse(projet(), 1);
    EXPECT_EQ(grille().RowCount(), 2);
    EXPECT_EQ(noms(), liste_utf8({""}));
    EXPECT_EQ(projet().nb_analyse, 0);

    // The names must fill the blank row left above. If it stayed, A would sit in row 2 and the
    // next deletion would leave an empty name first.
    remplir_noms({"A", "B", "C", "D", "E"});
    supprimer_vers_le_bas(projet(), 2);
    EXPECT_EQ(noms(), liste_utf8({"A"}));
    EXPECT_EQ(projet().nb_analyse, 1);
    supprimer_vers_le_bas(projet(), 1);
    EXPECT_EQ(noms(), liste_utf8({""}));
    EXPECT_EQ(projet().nb_analyse, 0);

    // Everything up to the last analysis: no empty row left counted as an analysis.
    remplir_noms({"A", "B"});
    supprimer_vers_le_haut(projet(), 2);
    EXPECT_EQ(grille().RowCount(), 2);
    EXPECT_EQ(noms(), liste_utf8({""}));
    EXPECT_EQ(projet().nb_analyse, 0);
}

TEST_F(LignesTableau, ListesDeSelectionSuiventLesLignes)
{
    remplir_noms({"A", "B", "C", "D", "E"});
    const int schoeller = indice(QStringLiteral("Schoeller")), stiff = indice(QStringLiteral("Stiff"));
    // Schoeller 1 on C, 2 on E; Stiff 1 on B, 2 on C, 3 on E.
    grille().setCells(schoeller, 3, QStringLiteral("1"));
    grille().setCells(schoeller, 5, QStringLiteral("2"));
    grille().setCells(stiff, 2, QStringLiteral("1"));
    grille().setCells(stiff, 3, QStringLiteral("2"));
    grille().setCells(stiff, 5, QStringLiteral("3"));
    // The cells were written directly, so the lists have to be rebuilt from them before any
    // operation can keep them in step.
    reconstruire_listes_selection(projet());
    projet().ligne_piper_surlignee = 4;

    supprimer_analyse(projet(), 3); // C goes: Schoeller keeps its gap, Stiff closes up
    // The count is the number of waters, not the highest slot used: one water remains, in slot 2,
    // while slot 1 has row 0, meaning empty.
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
    EXPECT_EQ(projet().eaux_schoeller[1].ligne, 0);
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, 4);
    EXPECT_EQ(projet().nb_eaux_stiff, 2);
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 2);
    EXPECT_EQ(projet().eaux_stiff[2].ligne, 4);
    // Closing the gap also rewrites the cells: E's Stiff number goes from 3 to 2.
    EXPECT_EQ(colonne(u"Stiff"), liste_utf8({"", "1", "", "2"}));
    EXPECT_EQ(projet().eaux_stiff[3].ligne, 0);
    EXPECT_EQ(projet().ligne_piper_surlignee, 3); // still D

    // A row inserted at the top pushes every reference down by one, so E moves from 4 to 5.
    inserer_analyse(projet(), 1, true);
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, 5);
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 3);
    EXPECT_EQ(projet().ligne_piper_surlignee, 4);

    // The references follow their analyses through the sort: E is now row 1, D row 2 and B row 3.
    ASSERT_TRUE(trier(projet(), QLatin1Char('a'), indice(QStringLiteral("Nom")))); // E, D, B, A, ""
    EXPECT_EQ(noms(), liste_utf8({"E", "D", "B", "A", ""}));
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, 1);
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 3);
    EXPECT_EQ(projet().eaux_stiff[2].ligne, 1);
    EXPECT_EQ(projet().ligne_piper_surlignee, 2);

    supprimer_vers_le_haut(projet(), 2); // E and D (highlighted) go
    EXPECT_EQ(projet().ligne_piper_surlignee, -1);
    // E was the last Schoeller water, so that list is empty; B survives as Stiff 1 and moves up
    // from row 3 to row 1.
    EXPECT_EQ(projet().nb_eaux_schoeller, 0);
    EXPECT_EQ(projet().nb_eaux_stiff, 1);
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 1);
}

TEST_F(LignesTableau, TriDesNombresEtDesTextes)
{
    for (const char* ca : {"10", "9", "<2"})
        ajouter_analyse({{u"Ca", ca}});
    const int c = indice(QStringLiteral("Ca"));
    // Lower-case modes sort in descending order and upper-case ones in ascending order. "<2" comes
    // before 9 in both the numeric and the text modes.
    const struct {
        char mode;
        std::initializer_list<const char*> ordre;
    } cas[] = {
        {'N', {"<2", "9", "10"}},
        {'n', {"10", "9", "<2"}},
        {'A', {"<2", "9", "10"}}, // as read: signs first, numbers as numbers
        {'a', {"10", "9", "<2"}},
    };
    for (const auto& k : cas) {
        EXPECT_TRUE(trier(projet(), QLatin1Char(k.mode), c));
        EXPECT_EQ(colonne(u"Ca"), liste_utf8(k.ordre)) << k.mode;
    }
    // An unknown mode is refused through the return value, with no message.
    EXPECT_FALSE(trier(projet(), QLatin1Char('X'), c));
    EXPECT_TRUE(script.vus.isEmpty());
}

// A, C and E all hold 5 and must keep their order even in a descending sort, so reversing an
// ascending result would not do.
TEST_F(LignesTableau, TriNumeriqueGardeLOrdreDesEgaux)
{
    for (auto [nom, ca] : {std::pair{"A", "5"}, {"B", "1"}, {"C", "5"}, {"D", "1-2"}, {"E", "5"}})
        ajouter_analyse({{u"Nom", nom}, {u"Ca", ca}});
    EXPECT_TRUE(trier(projet(), QLatin1Char('n'), indice(QStringLiteral("Ca"))));
    // "1-2" reads as 0, quietly.
    EXPECT_EQ(noms(), liste_utf8({"A", "C", "E", "B", "D"}));
    EXPECT_TRUE(script.vus.isEmpty());
}

// Blank and unreadable dates stay at the end in both directions, in their original order, while
// day-first and year-first dates are compared by value.
TEST_F(LignesTableau, TriDesDatesJusquAuBout)
{
    for (const char* d : {"12/05/2003", "", "pas de date", "01/01/2001", "31/12/2002", "2002-06-15"})
        ajouter_analyse({{u"Date", d}});
    const int c = indice(QStringLiteral("Date"));
    EXPECT_TRUE(trier(projet(), QLatin1Char('N'), c));
    EXPECT_EQ(colonne(u"Date"),
              liste_utf8({"01/01/2001", "2002-06-15", "31/12/2002", "12/05/2003", "", "pas de date"}));
    EXPECT_TRUE(trier(projet(), QLatin1Char('n'), c));
    EXPECT_EQ(colonne(u"Date"),
              liste_utf8({"12/05/2003", "31/12/2002", "2002-06-15", "01/01/2001", "", "pas de date"}));
}

// With a single row there is nothing to sort, so the call returns false and does not mark the
// project as modified.
TEST_F(LignesTableau, TriDUneSeuleLigne)
{
    ajouter_analyse({{u"Nom", "A"}});
    EXPECT_FALSE(trier(projet(), QLatin1Char('A'), 1));
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST(DateEnJours, JoursDepuis1900)
{
    // Day 0 is 1 January 1900. March 1 is 31 + 28 = 59, as 1900 was not a leap year, and 2000 is
    // 100 × 365 + 24 leap days = 36524. Year "00" is read as 2000, noon adds 0.5, and impossible
    // dates or times give no value.
    const struct {
        const char* texte;
        std::optional<double> jours;
    } cas[] = {
        {"01/01/1900", 0.0},
        {"2/1/1900", 1.0},
        {"1900-01-31", 30.0},
        {"01.03.1900", 59.0},
        {"1/1/1901", 365.0},
        {"01-01-2000", 36524.0},
        {"1/1/00", 36524.0},
        {"02/01/1900 12:00", 1.5},
        {"31/02/2003", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12/05", std::nullopt},
        {"1/1/1900 25:00", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(date_en_jours(QString::fromUtf8(c.texte)), c.jours) << c.texte;
}

TEST_F(LignesTableau, RechercheSurNomsEtLibellesEnFaisantLeTour)
{
    ajouter_analyse({{u"Nom", "Puits A"}, {u"Libellé", "amont"}});
    ajouter_analyse({{u"Nom", "P2"}, {u"Libellé", "Source 3"}});
    ajouter_analyse({{u"Nom", "Forage"}, {u"Libellé", "aval"}});
    // The search ignores case and outer spaces and looks in both the name and the label; "sou" is
    // found in "Source 3".
    EXPECT_EQ(chercher_analyse(projet(), u"sou", 1, true), 2);
    EXPECT_EQ(chercher_analyse(projet(), u"  SOURCE ", 3, true), 2); // past the end, round to the top
    EXPECT_EQ(chercher_analyse(projet(), u"forage", 1, false), 3);   // before the first, round to the bottom
    // Row 1 also contains an "a", but the search starts after the current row and comes back to it
    // last.
    EXPECT_EQ(chercher_analyse(projet(), u"a", 1, true), 3);         // "aval"
    EXPECT_EQ(chercher_analyse(projet(), u"amont", 1, true), 1);     // only the current row holds it
    EXPECT_EQ(chercher_analyse(projet(), u"Lac", 1, true), -1);
    // A blank search text finds nothing, rather than matching every row.
    EXPECT_EQ(chercher_analyse(projet(), u"  ", 1, true), -1);
}

TEST_F(LignesTableau, CellulesEtColonnes)
{
    remplir_noms({"A", "B", "C"});
    const int ca = indice(QStringLiteral("Ca"));
    grille().setCells(ca, 1, QStringLiteral(" 4.2 "));
    copier_vers_le_bas(projet(), ca, 1);
    EXPECT_EQ(colonne(u"Ca"), liste_utf8({" 4.2 ", " 4.2 ", " 4.2 "}));
    // Copying down keeps the spaces around the value, while the column text trims them and begins
    // with the header.
    EXPECT_EQ(texte_colonne(projet(), ca), QStringLiteral("Ca\n4.2\n4.2\n4.2"));
    // The corners are given as column then row, so this clears rows 2 to 3 from column 1 to Ca.
    // Row 1 and the headers must survive.
    vider_cellules(projet(), 1, 2, ca, 3);
    EXPECT_EQ(noms(), liste_utf8({"A", "", ""}));
    EXPECT_EQ(colonne(u"Ca"), liste_utf8({" 4.2 ", "", ""}));
    EXPECT_EQ(grille().Cells(1, 0), QStringLiteral("Nom"));
}

} // namespace
