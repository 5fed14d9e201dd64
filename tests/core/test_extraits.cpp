/*
 * Checks the statistics and column extracts drawn from a table of analyses, whose groups are named
 * by a legend. The Extraits fixture compares whole outputs with reference files, while the
 * parameterised tests build a tiny table for each case and look at one pair of figures or one
 * extracted field. In both, the decimal separator is set to a point before the numbers are used
 * and given back to the system afterwards. The last tests cover the reading of whole-number
 * settings and the removal of spaces.
 */
#include "chemins_test.h"
#include "core/extraits.h"

#include "platform/fichier_texte.h"
#include "platform/separateur.h"
#include "tests/core/fixture_extraits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Their order is the column order of the fixture's table, which SetUp sizes from this list.
const QStringList entetes = {QStringLiteral("n"),   QStringLiteral("Nom"), QStringLiteral("Groupe"),
                             QStringLiteral("TDS"), QStringLiteral("Ca"),  QStringLiteral("Mg")};

// The name carries its extension here.
QString fichier_attendu(const char* nom)
{
    return lire_fichier_texte((QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/extraits/")) +
                              QLatin1String(nom))
        .texte;
}

// A table of the six analyses and the legend of their groups, numbers written with a point.
class Extraits : public ::testing::Test {
protected:
    // The headers go in row 0 before the analyses are filled in. The legend gets its group numbers
    // 1 to 30 in column 0, then legendes_extrait completes it.
    void SetUp() override
    {
        definir_separateur_decimal(QLatin1Char('.'));
        table.setColCount(static_cast<int>(entetes.size()));
        for (int c = 0; c < entetes.size(); ++c)
            table.setCells(c, 0, entetes[c]);
        nb = remplir_analyses_extrait(table);
        legende.setCells(0, 0, QStringLiteral("Groupe"));
        for (int r = 1; r <= 30; ++r)
            legende.setCells(0, r, QString::number(r));
        legendes_extrait(legende);
    }
    void TearDown() override { separateur_decimal_du_systeme(); }
    int col(const char* nom) const { return table.colonneEntete(QString::fromLatin1(nom)); }

    // Sizes are columns then rows. The legend has 31 rows: a header and groups 1 to 30.
    Grille table{6, 2};
    Grille legende{4, 31};
    // Number of analyses, as returned by the function that fills them in; the extracts are told to
    // read that many rows.
    int nb = 0;
};

TEST_F(Extraits, StatistiquesParGroupeEtEnsemble)
{
    OptionsStatistiques o;
    o.fichier = QStringLiteral("exemple.vrn");
    EXPECT_EQ(texte_extrait(lignes_statistiques(table, nb, {col("Ca"), col("Mg")}, legende, o)),
              fichier_attendu("extrait_groupes.txt"));
    // The same options are reused, so the file name stays set for the second extract.
    o.par_groupe = false;
    o.mini_maxi = true;
    EXPECT_EQ(texte_extrait(lignes_statistiques(table, nb, {col("Ca"), col("Mg")}, legende, o)),
              fichier_attendu("extrait_tout.txt"));
}

TEST_F(Extraits, SansColonneCochee)
{
    OptionsStatistiques o;
    const QStringList groupes = lignes_statistiques(table, nb, {}, legende, o);
    // Without a column the extract keeps its five lines. A group line is then its number, padded
    // with blanks, a TAB and the name, with no TAB after it.
    ASSERT_EQ(groupes.size(), 5);
    EXPECT_EQ(groupes[2], QStringLiteral("1    \tSources"));
    EXPECT_EQ(groupes[3], QStringLiteral("2    \tGroupe-2"));
    o.par_groupe = false;
    const QStringList tout = lignes_statistiques(table, nb, {}, legende, o);
    ASSERT_EQ(tout.size(), 5);
    // Over all analyses there is no group to name, so the last two lines are there but empty.
    EXPECT_TRUE(tout[3].isEmpty());
    EXPECT_TRUE(tout[4].isEmpty());
}

TEST_F(Extraits, ColonneParGroupe)
{
    OptionsColonne o;
    o.colonne = col("Ca");
    const ExtraitColonne e = extrait_par_groupe(table, nb, legende, o);
    EXPECT_EQ(texte_extrait(e.brut), fichier_attendu("extrait_colonne.txt"));
    EXPECT_EQ(texte_extrait(e.final), fichier_attendu("extrait2_colonne.txt"));
}

TEST_F(Extraits, ColonneSansGroupeLegende)
{
    // Column 1 holds the group names. Names made only of blanks count as absent, and with no named
    // group both texts come out empty.
    for (int r = 1; r <= 30; ++r)
        legende.setCells(1, r, QStringLiteral("  "));
    OptionsColonne o;
    o.colonne = col("Ca");
    const ExtraitColonne e = extrait_par_groupe(table, nb, legende, o);
    EXPECT_TRUE(e.brut.isEmpty());
    EXPECT_TRUE(e.final.isEmpty());
}

// One column, all analyses, three decimals: the pair written for a set of cells.
struct CasStat {
    const char* nom;
    std::vector<const char*> cellules;
    bool mini_maxi;
    // The mean, or the minimum when mini_maxi is set.
    const char* a;
    // The standard deviation, or the maximum when mini_maxi is set. Both figures are "_" when no
    // cell gives a value.
    const char* b;
};

// Cases run with numbers written with a point.
template <class Cas> class AuPoint : public ::testing::TestWithParam<Cas> {
protected:
    void SetUp() override { definir_separateur_decimal(QLatin1Char('.')); }
    void TearDown() override { separateur_decimal_du_systeme(); }
};

using StatistiqueColonne = AuPoint<CasStat>;

TEST_P(StatistiqueColonne, Paire)
{
    const CasStat& c = GetParam();
    const int n = static_cast<int>(c.cellules.size());
    Grille table(2, n + 1);
    table.setCells(0, 0, QStringLiteral("Groupe"));
    table.setCells(1, 0, QStringLiteral("Ca"));
    // The Groupe cells stay empty, since the analyses are taken together; for the same reason a
    // blank legend is enough below.
    for (int r = 1; r <= n; ++r)
        table.setCells(1, r, QString::fromUtf8(c.cellules[static_cast<size_t>(r - 1)]));
    OptionsStatistiques o;
    o.par_groupe = false;
    o.mini_maxi = c.mini_maxi;
    o.decimales = 3;
    const QStringList l = lignes_statistiques(table, n, {1}, Grille(4, 31), o);
    // The figures are on the last line, in four fields: one not checked here, the first figure, a
    // dash, the second figure. The figures may be padded, hence the trimming.
    const QStringList champs = l.last().split(QLatin1Char('\t'));
    ASSERT_EQ(champs.size(), 4) << l.last().toStdString();
    EXPECT_EQ(champs[1].trimmed(), QLatin1String(c.a));
    EXPECT_EQ(champs[2], QStringLiteral("-"));
    EXPECT_EQ(champs[3].trimmed(), QLatin1String(c.b));
}

// The deviation divides by the number of values: 1, 2, 3 give the root of 2/3, 0.816, where
// dividing by one less would give 1.000. The all-negative case catches a maximum that starts from
// 0, and the zeros must count as values. Text and blanks do not enter the count: 4 and 6 give 5
// and 1. "<2" counts as 2, so with 4 the mean is 3, but the range "1-2" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cas, StatistiqueColonne,
    ::testing::Values(CasStat{"moyenne_population", {"1", "2", "3"}, false, "2.000", "0.816"},
                      CasStat{"mini_maxi", {"1", "2", "3"}, true, "1.000", "3.000"},
                      CasStat{"maximum_negatif", {"-5", "-2", "-9"}, true, "-9.000", "-2.000"},
                      CasStat{"zeros_moyenne", {"0", "0", "0"}, false, "0.000", "0.000"},
                      CasStat{"zeros_mini_maxi", {"0", "0", "0"}, true, "0.000", "0.000"},
                      CasStat{"centre_sur_zero", {"-2", "2"}, false, "0.000", "2.000"},
                      CasStat{"texte_ignore", {"4", "abc", "6", "", "  "}, false, "5.000", "1.000"},
                      CasStat{"premier_champ_barre", {"12.5 | 0.41 | 0.9 | 0.37"}, false, "12.500", "0.000"},
                      CasStat{"virgule_decimale", {"1,5", "2.5"}, false, "2.000", "0.500"},
                      CasStat{"limite_de_detection", {"<2", "4"}, false, "3.000", "1.000"},
                      CasStat{"intervalle_ignore", {"1-2", "3"}, true, "3.000", "3.000"},
                      CasStat{"aucune_valeur", {"abc", "", "n.d."}, false, "_", "_"}),
    [](const auto& i) { return std::string(i.param.nom); });

// "Extraire ->": the field taken from each cell, with and without the precision.
struct CasChamp {
    const char* nom;
    const char* cellule;
    // Counted from 1 among the fields parted by bars.
    int champ;
    bool precision;
    // Compared untrimmed, so the leading blanks matter.
    const char* attendu;
};

using ChampExtrait = AuPoint<CasChamp>;

TEST_P(ChampExtrait, Valeur)
{
    const CasChamp& c = GetParam();
    Grille table(2, 2);
    table.setCells(0, 0, QStringLiteral("Groupe"));
    table.setCells(1, 0, QStringLiteral("Ca"));
    table.setCells(0, 1, QStringLiteral("1"));
    table.setCells(1, 1, QString::fromUtf8(c.cellule));
    Grille legende(4, 31);
    // The group must have a name, or nothing would be extracted.
    legende.setCells(1, 1, QStringLiteral("Sources"));
    OptionsColonne o;
    o.colonne = 1;
    o.champ = c.champ;
    o.precision = c.precision;
    const ExtraitColonne e = extrait_par_groupe(table, 1, legende, o);
    // The extracted value is on the third line, so at least three are needed before it is read.
    ASSERT_GE(e.brut.size(), 3);
    EXPECT_EQ(e.brut[2], QString::fromUtf8(c.attendu));
}

// With the precision, 12.5 is written 12.50, and text or a missing second field leaves a single
// blank. Without it, the text "abc" comes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cas, ChampExtrait,
    ::testing::Values(CasChamp{"meq_deuxieme_champ", "12.5 | 0.41 | 0.9 | 0.37", 2, true, "  0.41"},
                      CasChamp{"premier_champ", "12.5 | 0.41 | 0.9 | 0.37", 1, true, "12.50"},
                      CasChamp{"virgule", "3,25", 1, true, "  3.25"},
                      CasChamp{"texte_blanc", "abc", 1, true, " "},
                      CasChamp{"champ_absent", "7", 2, true, " "},
                      CasChamp{"sans_precision", "abc", 1, false, "abc"}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(ReglagesExtrait, EntiersAcceptes)
{
    const struct {
        const char* texte;
        int minimum;
        // No value means the text is refused.
        std::optional<int> attendu;
    } cas[] = {
        {"5", 1, 5},
        {" 2 ", 0, 2},
        {"0", 0, 0},
        {"0", 1, std::nullopt},
        {"5.5", 1, std::nullopt},
        {"", 0, std::nullopt},
        {"deux", 0, std::nullopt},
        {"-1", 0, std::nullopt},
        {"31", 0, std::nullopt},
        {"+3", 0, 3},
    };
    // Blanks around the number and a plus sign are accepted; decimals, words and an empty text are
    // not. Zero passes only if the minimum allows it, and 31 is refused even with a minimum of 0.
    for (const auto& c : cas)
        EXPECT_EQ(entier_extrait(QString::fromUtf8(c.texte), c.minimum), c.attendu) << c.texte;
}

TEST(ReglagesExtrait, EnleverEspaces)
{
    EXPECT_EQ(enlever_espaces(u"  x "), QStringLiteral("x"));
    // Spaces inside the text go as well as those at its ends, but the TAB stays, as it parts
    // fields.
    EXPECT_EQ(enlever_espaces(u" a\tb c"), QStringLiteral("a\tbc"));
}

} // namespace
