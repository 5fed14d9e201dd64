/*
 * Checks how analyses are given a group or a diagram code, one at a time, in batches or all
 * together, and how the table of groups is searched and copied. The fixture fills a fresh table
 * with four analyses and prepares a separate grid of groups. A test calls one of the functions,
 * then reads whole columns back and looks at the project's modified flag. Batch functions return
 * how many analyses really changed, not how many were listed.
 */
#include "core/groupe_logique.h"
#include "core/legende.h"
#include "core/projet.h"
#include "fixture_tableau.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Four analyses of groups 1, 2, none and 5; labels as the Piper and XY cells say.
class Choix : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        ajouter_analyse({{u"n", "1"}, {u"Groupe", "1"}, {u"Piper", "A"}});
        // The spaces around the 2 are deliberate: the group must still be recognised in a batch,
        // and the cell must keep its spaces when another analysis changes.
        ajouter_analyse({{u"n", "2"}, {u"Groupe", " 2 "}, {u"Piper", "CAL"}, {u"XY", "oui"}});
        ajouter_analyse({{u"n", "3"}, {u"Groupe", ""}, {u"Piper", ""}});
        ajouter_analyse({{u"n", "4"}, {u"Groupe", "5"}, {u"Piper", " L "}});
        init_grille_legende(groupes);
        // Cleared last, after the table is filled, so that a true flag in a test can come only
        // from the call under test.
        projet().donnees_modifiees = false;
    }
    void TearDown() override
    {
        projet().donnees_modifiees = false;
        projet().nb_analyse = 0;
        TableauNeuf::TearDown();
    }
    QString cellule(const char16_t* nom, int ligne)
    {
        // The column is found by its header text, so renaming a header in row 0 makes the column
        // disappear for the code under test. Row numbers equal analysis numbers, starting at 1.
        return grille().Cells(indice(QString::fromUtf16(nom)), ligne);
    }
    QStringList colonne(const char16_t* nom)
    {
        QStringList l;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            l << cellule(nom, r);
        return l;
    }

    // Row r stands for group r, and row 0 is left for headers, so 31 rows hold groups 1 to 30.
    Grille groupes{10, 31};
};

// One call of code_sigle: the code before, the letter, whether to show or remove it, and the code
// expected after.
struct CasSigle {
    const char* code;
    const char* lettre;
    bool afficher;
    const char* attendu;
};

class CodeSigle : public ::testing::TestWithParam<CasSigle> {};

TEST_P(CodeSigle, AjouteOuRetireLaLettre)
{
    const CasSigle& c = GetParam();
    EXPECT_EQ(code_sigle(QString::fromUtf8(c.code), QString::fromUtf8(c.lettre), c.afficher),
              QString::fromUtf8(c.attendu));
}

// Both code and letter lose their outer spaces, and the result is trimmed again: "A L" without its
// L would leave "A " but must give "A".
INSTANTIATE_TEST_SUITE_P(Cas, CodeSigle,
                         ::testing::Values(CasSigle{"C", "A", true, "CA"},      // appended, not reordered
                                           CasSigle{"A", "C", true, "AC"},      //
                                           CasSigle{"CA", "A", true, "CA"},     // already there
                                           CasSigle{" CAL ", "A", false, "CL"}, //
                                           CasSigle{"C", "A", false, "C"},      // absent: unchanged
                                           CasSigle{" C ", "L", false, "C"},    // stored trimmed
                                           CasSigle{"A L", "L", false, "A"},    // trimmed after deletion
                                           CasSigle{"", " L ", true, "L"},      //
                                           CasSigle{"CA", "", true, "CA"}));    // no letter: nothing

TEST_F(Choix, UnEchantillonChangeDeGroupeEtLesDonneesSontModifiees)
{
    EXPECT_TRUE(affecter_groupe(3, QStringLiteral("4")));
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"1"_qs, u" 2 "_qs, u"4"_qs, u"5"_qs}));
    EXPECT_TRUE(projet().donnees_modifiees);
}

TEST_F(Choix, LeMemeGroupeOuUneLigneHorsTableNeChangeRien)
{
    // Analysis 1 is already in group 1, and rows 0 and 5 lie just outside the four analyses. A
    // refused call must leave the modified flag down too.
    EXPECT_FALSE(affecter_groupe(1, QStringLiteral("1")));
    EXPECT_FALSE(affecter_groupe(0, QStringLiteral("3")));
    EXPECT_FALSE(affecter_groupe(5, QStringLiteral("3")));
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"1"_qs, u" 2 "_qs, u""_qs, u"5"_qs}));
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(Choix, UnLotDeplaceExactementSesEchantillonsDeGroupeAffiche)
{
    EXPECT_EQ(affecter_lot_groupe({1, 2}, QStringLiteral("7"), groupes), 2);
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"7"_qs, u"7"_qs, u""_qs, u"5"_qs}));
    EXPECT_TRUE(projet().donnees_modifiees);
}

TEST_F(Choix, UnLotLaisseLesSansGroupeLesGroupesCachesEtInconnus)
{
    groupes.setCells(3, 5, QStringLiteral("  "));                     // group 5 hidden
    grille().setCells(indice(u"Groupe"_qs), 2, QStringLiteral("31")); // not in the table
    // Of the five listed, analysis 1 alone moves: 2 has group 31, past the last row, 3 has no
    // group, 4 is in the hidden group 5, and 9 is beyond the table. Blank text in column 3 is what
    // hides a group.
    EXPECT_EQ(affecter_lot_groupe({1, 2, 3, 4, 9}, QStringLiteral("6"), groupes), 1);
    EXPECT_EQ(colonne(u"Groupe"), (QStringList{u"6"_qs, u"31"_qs, u""_qs, u"5"_qs}));
}

TEST_F(Choix, SansAnalyseUnLotNeChangeRien)
{
    // The rows stay filled in the grid; the count of analyses alone must stop the batch functions.
    projet().nb_analyse = 0;
    EXPECT_EQ(affecter_lot_groupe({1, 2}, QStringLiteral("6"), groupes), 0);
    EXPECT_EQ(affecter_lot_sigle(Appelant::Piper, {1, 2}, u"C", true), 0);
    EXPECT_EQ(affecter_tous_sigles(Appelant::Piper, true), 0);
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(Choix, SiglePiperSeulNonReordonneEnLotReordonne)
{
    // A single change appends, so "A" becomes "AC". A batch rewrites in the order C, A, L, so the
    // same cell becomes "CA" and counts as changed although no letter was added.
    EXPECT_TRUE(affecter_sigle(Appelant::Piper, 1, u"C", true));
    EXPECT_EQ(cellule(u"Piper", 1), u"AC"_qs);
    EXPECT_TRUE(projet().donnees_modifiees);

    // Showing a letter already there only puts the batch's codes in order.
    EXPECT_EQ(affecter_lot_sigle(Appelant::Piper, {1, 4}, u"C", true), 2);
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"CA"_qs, u"CAL"_qs, u""_qs, u"CL"_qs}));

    // Analysis 3 has an empty code and so nothing to remove, which is why two analyses listed give
    // a count of 1.
    EXPECT_EQ(affecter_lot_sigle(Appelant::Piper, {2, 3}, u"A", false), 1);
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"CA"_qs, u"CL"_qs, u""_qs, u"CL"_qs}));
}

TEST_F(Choix, SigleXYEtRiversideDansLaColonneXY)
{
    // XY and Riverside share one column that holds "oui" or nothing, so the letter passed is not
    // stored. Analysis 3 is already blank, hence the count of 1 on the next call.
    EXPECT_TRUE(affecter_sigle(Appelant::XY, 1, u" ", true));
    EXPECT_EQ(affecter_lot_sigle(Appelant::Riverside, {2, 3}, u"R", false), 1);
    EXPECT_EQ(colonne(u"XY"), (QStringList{u"oui"_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_EQ(colonne(u"Piper"), (QStringList{u"A"_qs, u"CAL"_qs, u""_qs, u" L "_qs}));
}

TEST_F(Choix, SansColonneXYRienNEstEcritNiSignale)
{
    // Renaming the header hides the column from the lookup. The calls must then give up quietly:
    // no change counted, no message and no modified flag.
    grille().setCells(indice(u"XY"_qs), 0, QStringLiteral("autre"));
    EXPECT_FALSE(affecter_sigle(Appelant::XY, 1, u"", true));
    EXPECT_EQ(affecter_lot_sigle(Appelant::Riverside, {1, 2}, u"R", true), 0);
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Choix, TousLesSiglesParAppelant)
{
    // Analysis 2 already has "CAL", so three change. For Riverside, analysis 2 already has "oui",
    // so again three; clearing through XY then touches the four cells just filled.
    EXPECT_EQ(affecter_tous_sigles(Appelant::Piper, true), 3);
    EXPECT_EQ(colonne(u"Piper"), QStringList(4, u"CAL"_qs));
    EXPECT_EQ(affecter_tous_sigles(Appelant::Riverside, true), 3);
    EXPECT_EQ(colonne(u"XY"), QStringList(4, u"oui"_qs));
    EXPECT_EQ(affecter_tous_sigles(Appelant::XY, false), 4);
    EXPECT_EQ(colonne(u"XY"), QStringList(4, QString()));
    EXPECT_TRUE(projet().donnees_modifiees);
}

struct CasLigne {
    const char* groupe;
    Appelant appelant;
    std::optional<int> attendu;
};

class LigneInitiale : public ::testing::TestWithParam<CasLigne> {};

TEST_P(LigneInitiale, SelonLeGroupeCourant)
{
    Grille g(10, 31);
    init_grille_legende(g);
    const CasLigne& c = GetParam();
    EXPECT_EQ(ligne_groupe_initiale(QString::fromUtf8(c.groupe), g, c.appelant), c.attendu);
}

// A minus sign is dropped, so "-4" gives row 4. Text, an empty string and 0 fall back to row 1.
// Past the last row the caller matters in these cases: 31 from Piper gives no row, while 45 from
// XY or Riverside gives row 1.
INSTANTIATE_TEST_SUITE_P(Cas, LigneInitiale,
                         ::testing::Values(CasLigne{"3", Appelant::Piper, 3}, CasLigne{"-4", Appelant::XY, 4},
                                           CasLigne{"30", Appelant::Piper, 30},
                                           CasLigne{"31", Appelant::Piper, std::nullopt},
                                           CasLigne{"45", Appelant::XY, 1},
                                           CasLigne{"45", Appelant::Riverside, 1},
                                           CasLigne{"abc", Appelant::Piper, 1},
                                           CasLigne{"", Appelant::Piper, 1}, CasLigne{"0", Appelant::XY, 1}));

TEST(CopieTableGroupes, PrendLesCellulesEtLeNombreDeLignesDeLaSource)
{
    Grille source(10, 31);
    init_grille_legende(source);
    source.setCells(2, 4, QStringLiteral("Sources chaudes"));
    source.setCells(3, 4, QString());
    Grille cible(10, 31);
    init_grille_legende(cible);
    // This text has no counterpart in the source, so the copy must blank it: empty source cells
    // overwrite the target as well.
    cible.setCells(2, 7, QStringLiteral("ancienne"));
    copier_table_groupes(cible, source);
    EXPECT_EQ(cible.Cells(2, 4), u"Sources chaudes"_qs);
    EXPECT_TRUE(cible.estVide(3, 4));
    EXPECT_TRUE(cible.estVide(2, 7));

    // The target must follow the row count down to 12 and back up to 31. Cell (0, 20) is written
    // after the growth, so finding it in the target proves that the regained rows are copied too.
    source.setRowCount(12);
    copier_table_groupes(cible, source);
    EXPECT_EQ(cible.RowCount(), 12);
    source.setRowCount(31);
    source.setCells(0, 20, QStringLiteral("20"));
    copier_table_groupes(cible, source);
    EXPECT_EQ(cible.RowCount(), 31);
    EXPECT_EQ(cible.Cells(0, 20), u"20"_qs);
}

} // namespace
