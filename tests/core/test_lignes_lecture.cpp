// The table as a user reads it: names sorted as people read them, a new
// analysis numbered and grouped like the analyses of a file, "Valeur courante"
// as the table shows a cell.
#include "core/lignes.h"
#include "core/projet.h"
#include "core/saisie.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "fixture_tableau.h"

namespace {

// Starts each test from a table with no water selected for the Schoeller and Stiff diagrams and no
// highlighted Piper row, so the rows added by a test are the only input to sorting and insertion.
class LignesLecture : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        for (EauSelection& e : projet().eaux_schoeller)
            e = {};
        for (EauSelection& e : projet().eaux_stiff)
            e = {};
        // The counts are cleared together with the slots so that the two agree; -1 can't match a
        // row, since rows are numbered from 0.
        projet().nb_eaux_schoeller = projet().nb_eaux_stiff = 0;
        projet().ligne_piper_surlignee = -1;
    }
    // Reads a whole column from top to bottom, skipping row 0, which holds the headings. Comparing
    // the full list also catches a lost or extra row.
    QStringList colonne(const char16_t* nom)
    {
        QStringList l;
        const int c = indice(QString::fromUtf16(nom));
        for (int r = 1; r < grille().RowCount(); ++r)
            l.append(grille().Cells(c, r));
        return l;
    }
};

TEST_F(LignesLecture, TriAlphabetiqueCommeOnLit)
{
    // Plain character codes would fail the first three cases: "T" comes before "d", "É" after "F",
    // and "Puits 10" before "Puits 9" because "1" is less than "9". Digits must compare as whole
    // numbers, 2 < 9 < 10, and an empty name comes first in ascending order.
    const struct {
        const char* nom; // what is shown
        std::initializer_list<const char*> cellules;
        std::initializer_list<const char*> croissant;
    } cas[] = {
        {"capitales", {"Source Test", "Source du Moulin"}, {"Source du Moulin", "Source Test"}},
        {"accents", {"Forage", "Étang", "Eau"}, {"Eau", "Étang", "Forage"}},
        {"nombres", {"Puits 10", "Puits 9", "puits 2"}, {"puits 2", "Puits 9", "Puits 10"}},
        {"vide", {"b", "", "A"}, {"", "A", "b"}},
    };
    const int nom = indice(QStringLiteral("Nom"));
    for (const auto& k : cas) {
        // Each case needs an emptied table, otherwise the names of the previous case would be
        // sorted along with its own.
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        for (const char* c : k.cellules)
            ajouter_analyse({{u"Nom", c}});
        ASSERT_TRUE(trier(projet(), QLatin1Char('A'), nom)) << k.nom;
        EXPECT_EQ(colonne(u"Nom"), liste_utf8(k.croissant)) << k.nom;
        // "A" sorts upwards and "a" downwards. This second sort starts from the rows already in
        // ascending order. Reversing the expected list is valid only because no case holds two
        // equal names.
        ASSERT_TRUE(trier(projet(), QLatin1Char('a'), nom)) << k.nom;
        QStringList decroissant = liste_utf8(k.croissant);
        std::reverse(decroissant.begin(), decroissant.end());
        EXPECT_EQ(colonne(u"Nom"), decroissant) << k.nom;
    }
}

// Ca serves as a tag for the original position. A sort by character codes would give 2, 3, 1, and
// an unstable one could give any order.
TEST_F(LignesLecture, TriAlphabetiqueGardeLOrdreDesEgaux)
{
    // Equal once capitals are set aside: the rows keep their order.
    for (auto [nom, ca] : {std::pair{"forage", "1"}, {"FORAGE", "2"}, {"Forage", "3"}})
        ajouter_analyse({{u"Nom", nom}, {u"Ca", ca}});
    ASSERT_TRUE(trier(projet(), QLatin1Char('A'), indice(QStringLiteral("Nom"))));
    EXPECT_EQ(colonne(u"Ca"), liste_utf8({"1", "2", "3"}));
}

TEST_F(LignesLecture, AnalyseInsereeNumeroteeEtDansLeGroupe1)
{
    // "n" as files write it, one renumbered ("n   | former n"), one after a sort.
    ajouter_analyse({{u"n", "1"}, {u"Nom", "A"}, {u"Groupe", "3"}, {u"Piper", "CAL"}, {u"XY", "oui"}});
    ajouter_analyse({{u"n", "12   | 2"}, {u"Nom", "B"}, {u"Groupe", "2"}});
    ajouter_analyse({{u"n", "7"}, {u"Nom", "C"}});
    // With true the new row takes position 2 and B moves down to row 3; with false, further down,
    // it goes after the given row.
    const int r = inserer_analyse(projet(), 2, true);
    ASSERT_EQ(r, 2);
    // The new number is one more than the highest current number, not the row count: among 1, 12
    // and 7 it is 13. In "12   | 2" only the part before the bar counts, and existing numbers stay
    // as they are.
    EXPECT_EQ(colonne(u"n"), liste_utf8({"1", "13", "12   | 2", "7"}));
    EXPECT_EQ(colonne(u"Groupe"), liste_utf8({"3", "1", "2", ""}));
    // Marked for no diagram: the user chooses.
    for (const char16_t* c : {u"Piper", u"Schoeller", u"Stiff", u"XY", u"Korjinski", u"Phreeq", u"Stat"})
        EXPECT_TRUE(grille().Cells(indice(QString::fromUtf16(c)), r).isEmpty())
            << QString::fromUtf16(c).toStdString();
    // Inserted after row 4, the analysis lands on row 5 and follows the 13 given above.
    EXPECT_EQ(inserer_analyse(projet(), 4, false), 5);
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("n")), 5), QStringLiteral("14"));

    // The first analysis of an empty table is number 1.
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    // With no analysis to follow, the new one takes row 1 itself instead of row 2.
    EXPECT_EQ(inserer_analyse(projet(), 1, false), 1);
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("n")), 1), QStringLiteral("1"));
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("Groupe")), 1), QStringLiteral("1"));
}

TEST_F(LignesLecture, ValeurCouranteCommeLeTableauLaMontre)
{
    // Only the part before the first bar is shown, without its outer spaces. A blank first part
    // gives an empty text, not the 0.00000 behind it. In the Ca cells the decimal comma becomes a
    // point and the "<" is dropped.
    const struct {
        const char16_t* colonne;
        const char* cellule;
        const char* montre;
    } cas[] = {
        {u"H4SiO4", "           | 0.00000 | 0.99911 | 0.00000", ""}, // not measured
        {u"IsCalcite", "  -2.79    |    0.00", "-2.79"},
        {u"cCALC", "   360", "360"},
        {u"Ca", "12,5 | 0.624 | 0.5", "12.5"},
        {u"Ca", "<0,5", "0.5"},
        {u"Nom", "  Source du Moulin ", "Source du Moulin"},
        {u"Libellé", "", ""},
    };
    // One row serves all the cases: each overwrites its own cell, so the second Ca value replaces
    // the first.
    const int r = ajouter_analyse({});
    for (const auto& k : cas) {
        const int c = indice(QString::fromUtf16(k.colonne));
        ASSERT_GE(c, 0);
        grille().setCells(c, r, QString::fromUtf8(k.cellule));
        EXPECT_EQ(texte_affiche_cellule(projet().tableau, c, r), QString::fromUtf8(k.montre)) << k.cellule;
    }
}

} // namespace
