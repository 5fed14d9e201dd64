// The constants window's work without the window: search, the colouring rule,
// the selection copied as text and the periodic table file.
#include "chemins_test.h"
#include "core/constantes.h"
#include "platform/fichier_texte.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small constants grid: headers, then rows of (minéral_ions, équilibre,
// Log(K(25)), dH, A).
void remplir_essai(Grille& g)
{
    g.setColCount(13);
    const char16_t* entetes[] = {u"n°",   u"minéral_ions", u"équilibre", u"cste", u"Log(K(T))", u"Log(K(25))",
                                 u"K(T)", u"dH[kcal/Mol]", u"A",         u"B",    u"C",         u"D",
                                 u"E"};
    for (int c = 0; c < 13; ++c)
        g.setCells(c, 0, QString::fromUtf16(entetes[c]));
    const struct {
        const char16_t *mineral, *equilibre, *log_K25, *dH, *A;
    } lignes[] = {
        {u"Carbone", u"H2O + CO2 <=> H2CO3", u"x", u"-4.776", u"108.3865"}, // analytic
        {u"calcite", u"CaCO3(c) <=> Ca++ + CO3--", u"-8.48", u"-2.297", u"-171.9"},
        {u"gypse", u"CaSO4.H2O <=> Ca++ + SO4--", u"-4.58", u"-0.109", u""}, // van 't Hoff
        {u"fluorite", u"CaF2 <=> Ca++ + 2 F-", u"-10.6", u"", u""},          // constant
        {u"Calcédoine", u"SiO2 + 2 H2O <=> H4SiO4", u"-3.55", u"4.72", u""},
    };
    g.setRowCount(1 + static_cast<int>(std::size(lignes)));
    int r = 1;
    for (const auto& l : lignes) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QString::fromUtf16(l.mineral));
        g.setCells(2, r, QString::fromUtf16(l.equilibre));
        g.setCells(5, r, QString::fromUtf16(l.log_K25));
        g.setCells(7, r, QString::fromUtf16(l.dH));
        g.setCells(8, r, QString::fromUtf16(l.A));
        ++r;
    }
}

struct CasRecherche {
    const char* texte;
    int depuis;
    bool en_avant;
    int attendue;
};

class RechercheConstante : public ::testing::TestWithParam<CasRecherche> {};

TEST_P(RechercheConstante, PremiereLigneDansLeSens)
{
    Grille g(13, 1);
    remplir_essai(g);
    const CasRecherche c = GetParam();
    EXPECT_EQ(chercher_constante(g, QString::fromUtf8(c.texte), c.depuis, c.en_avant), c.attendue);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RechercheConstante,
    ::testing::Values(CasRecherche{"ca++", 0, true, 2},       // équilibre, case ignored
                      CasRecherche{"  ca++ ", 2, true, 3},    // from the row after the current one
                      CasRecherche{"ca++", 5, false, 4},      // backward from the row before
                      CasRecherche{"ca++", 2, false, -1},     // row 1 holds no Ca++: nothing
                      CasRecherche{"calcédoine", 0, true, 5}, // accented, upper-cased both sides
                      CasRecherche{"CARBONE", 1, true, -1},   // the current row is not searched again
                      CasRecherche{"quartz", 0, true, -1},    // no match
                      CasRecherche{"carbone", 6, false, 1})); // backward stops at row 1

struct CasTeinte {
    int col, row;
    TeinteConstante attendue;
};

class TeinteDesConstantes : public ::testing::TestWithParam<CasTeinte> {};

TEST_P(TeinteDesConstantes, SelonLaLigneEtLaColonne)
{
    Grille g(13, 1);
    remplir_essai(g);
    const CasTeinte c = GetParam();
    // Rows 1 and 2 come from the species of the database.
    EXPECT_EQ(teinte_constante(g, c.col, c.row, 1), c.attendue) << c.col << "," << c.row;
}

INSTANTIATE_TEST_SUITE_P(
    Regle, TeinteDesConstantes,
    ::testing::Values(CasTeinte{4, 3, TeinteConstante::van_t_hoff},
                      CasTeinte{7, 3, TeinteConstante::van_t_hoff}, CasTeinte{5, 3, TeinteConstante::aucune},
                      CasTeinte{4, 4, TeinteConstante::constante}, CasTeinte{7, 4, TeinteConstante::aucune},
                      CasTeinte{4, 2, TeinteConstante::aucune}, CasTeinte{7, 2, TeinteConstante::aucune},
                      CasTeinte{0, 1, TeinteConstante::espece}, CasTeinte{2, 2, TeinteConstante::espece},
                      CasTeinte{3, 2, TeinteConstante::aucune}, CasTeinte{1, 3, TeinteConstante::aucune},
                      CasTeinte{4, 0, TeinteConstante::aucune},
                      CasTeinte{4, 5, TeinteConstante::van_t_hoff}));

TEST(SelectionConstantes, EntetePuisLignesChaqueCelluleSuivieDUneTabulation)
{
    Grille g(13, 1);
    remplir_essai(g);
    EXPECT_EQ(texte_selection_grille(g, 1, 3, 2, 4),
              QStringLiteral("minéral_ions\téquilibre\t\r\ngypse\tCaSO4.H2O <=> Ca++ + SO4--\t\r\n"
                             "fluorite\tCaF2 <=> Ca++ + 2 F-\t\r\n"));
    // A selection on the header row gives the header once.
    EXPECT_EQ(texte_selection_grille(g, 5, 0, 5, 1), QStringLiteral("Log(K(25))\t\r\nx\t\r\n"));
}

TEST(TableauPeriodique, UneLigneParElementEnteteFixe)
{
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("atomes.txt"));
    ASSERT_TRUE(ecrire_fichier_texte(
                    f, QStringLiteral("Z\tsymbole\tmasse\r\n1\tH\t1.008\r\n20\tCa\t40.078\t2\r\n\r\n"))
                    .isEmpty());
    Grille g(1, 1);
    ASSERT_TRUE(lire_atomes(f, g));
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("Ca"));
    EXPECT_EQ(g.Cells(3, 1), QString());
    EXPECT_FALSE(lire_atomes(d.filePath(QStringLiteral("absent.txt")), g));
    EXPECT_EQ(g.RowCount(), 3);
}

TEST(TableauPeriodique, LeFichierLivreDonneLesMassesDuTableauDesIons)
{
    Grille g(1, 1);
    ASSERT_TRUE(
        lire_atomes((QString::fromUtf8(chemins_test::donnees_livrees) + QStringLiteral("/atomes.txt")), g));
    // Every element up to plutonium, in order of atomic number.
    ASSERT_EQ(g.RowCount(), 95);
    for (int r = 1; r < g.RowCount(); ++r)
        EXPECT_EQ(g.Cells(0, r), QString::number(r));
    EXPECT_EQ(g.Cells(1, 20), QStringLiteral("Ca"));
    EXPECT_NEAR(g.Cells(3, 20).toDouble(), 40.08, 0.01);
    EXPECT_NEAR(g.Cells(3, 17).toDouble(), 35.453, 0.01);
}

} // namespace
