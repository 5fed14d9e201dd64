/*
 * Checks the calculation run over the table of analyses, from single formulas up to whole rows,
 * the closing summary and the frequency classes. Tests on CalculTest share its options, table,
 * constants and script of dialogs: they set options, add rows with ajouter_analyse, call lancer,
 * then read the cells back. Many expected values are exact cell texts, so the numbers, their
 * decimals and the padding are all held at once. Options and constants must be set before lancer,
 * because the assertions look at what that run wrote. Derived fixtures run the base SetUp first,
 * then add fixed constants, frequency options or a language file.
 */
#include "chemins_test.h"
#include "core/projet.h"
#include "test_calcul_commun.h"

#include "core/colonnes.h"
#include "core/dossier_programme_test.h"
#include "core/frequences.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Activity models

struct CasModele {
    // Held as int so that -1, the case without a model, can stand in the same list as 0 to 4; the
    // test casts it to ModeleActivite just before the call.
    int modele;
    int z;
    double a, b, I;
    double log_gamma; // worked out by hand with A = 0.5085, B = 0.3281 (25 °C, textbook values)
};

// Rests on the plain gtest parameter class, not on CalculTest: the function under test takes all
// its inputs as arguments, so no table or option is involved.
class ModelesActivite : public ::testing::TestWithParam<CasModele> {};

TEST_P(ModelesActivite, DonneLeLogGammaDuManuel)
{
    const CasModele c = GetParam();
    // A and B are passed in as the textbook constants, so these cases don't depend on the
    // temperature formulas, which have their own test below.
    EXPECT_NEAR(log_gamma_modele(static_cast<ModeleActivite>(c.modele), c.z, c.a, c.b, c.I, 0.5085, 0.3281),
                c.log_gamma, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Calcul, ModelesActivite,
    ::testing::Values(
        // Na (a 4, b 0.075) and Ca (a 5, b 0.165) at I = 0.01 and 0.1.
        CasModele{0, 1, 4, 0.075, 0.01, -0.04420}, CasModele{0, 2, 5, 0.165, 0.01, -0.17308},
        CasModele{0, 1, 4, 0.075, 0.1, -0.10614}, CasModele{0, 2, 5, 0.165, 0.1, -0.40700},
        // Simple law: -A z² √I; divalent at I = 0.01 gives -4 A x 0.1.
        CasModele{1, 1, 4, 0.075, 0.01, -0.05085}, CasModele{1, 2, 5, 0.165, 0.01, -0.20340},
        CasModele{1, 2, 5, 0.165, 0.1, -0.64321}, CasModele{2, 1, 4, 0.075, 0.01, -0.04495},
        CasModele{2, 2, 5, 0.165, 0.1, -0.42350}, CasModele{3, 1, 4, 0.075, 0.01, -0.04623},
        CasModele{3, 2, 5, 0.165, 0.1, -0.48867},
        // Davies: gamma 0.78 for a monovalent ion at I = 0.1.
        CasModele{4, 1, 4, 0.075, 0.01, -0.04470}, CasModele{4, 1, 4, 0.075, 0.1, -0.10691},
        CasModele{4, 2, 5, 0.165, 0.01, -0.17881}, CasModele{4, 2, 5, 0.165, 0.1, -0.42765},
        // No model chosen: ideal solution.
        CasModele{-1, 2, 5, 0.165, 0.1, 0}));

TEST(Calcul, ConstantesDeDebyeHuckelSuivantLaTemperature)
{
    // The standard tables' A and B, from the permittivity of water at each temperature.
    struct Cas {
        double T, A, B;
    };
    for (const Cas& c :
         {Cas{0, 0.490, 0.325}, Cas{25, 0.510, 0.329}, Cas{60, 0.548, 0.337}, Cas{90, 0.591, 0.346}}) {
        // The table is in °C while the functions take kelvin, hence the 273.15. The tolerance of
        // 0.001 is one unit of the table's last decimal, and the temperature is printed on failure
        // to tell the cases apart.
        EXPECT_NEAR(A_debye_huckel(c.T + 273.15), c.A, 0.001) << c.T;
        EXPECT_NEAR(B_debye_huckel(c.T + 273.15), c.B, 0.001) << c.T;
    }
    // Checked apart because A and B are both derived from it: if all three fail together, the
    // permittivity is the place to look.
    EXPECT_NEAR(permittivite_eau(298.15), 78.30, 0.01);
}

TEST(Calcul, ClassesDeRyznar)
{
    // 3.9 and 4 hold the lower end of the scale: 4 already has a class, 3.9 is outside. 7.2 and
    // 7.5 must fall on either side of a class limit. The texts are UTF-16 literals so that the
    // accents compare exactly.
    const std::pair<double, const char16_t*> cas[] = {{3.9, u"hors cadre"},
                                                      {4, u"Très incrustante"},
                                                      {5.5, u"Faiblement incrustante"},
                                                      {6, u"Equilibre"},
                                                      {7.2, u"Légèrement corrosive"},
                                                      {7.5, u"Fortement corrosive"},
                                                      {9, u"Très fortement corrosive"}};
    for (auto [R, texte] : cas)
        EXPECT_EQ(classe_ryznar(R), QString::fromUtf16(texte)) << R;
}

// The cells of the run

TEST_F(CalculTest, CelluleDAnalyteValeurMeqGammaActivite)
{
    // The simple law depends on charge and ionic strength alone, which keeps the expected gamma
    // easy to work out by hand.
    options.modele_activite = ModeleActivite::debye_huckel_simple;
    // 12.5 mg/L over 40.08 is 0.31188 mmol/L, and two charges make it 0.62375 meq. With Ca alone,
    // I = 0.5 x 4 x 0.31188e-3 = 6.2375e-4. The last field is 0.31188 x 0.88926 = 0.27734, an
    // activity in mmol/L.
    const int r = ajouter_analyse({{u"Ca", "12.5"}});
    lancer();
    // I = 6.2375e-4; log gamma = -4 A √I with A = 0.51021 at 25 °C.
    EXPECT_EQ(cell(u"Ca", r), QStringLiteral("    12.5     | 0.62375  | 0.88926  | 0.27734"));
    // A second run finds the same first field and writes the same cell.
    lancer();
    EXPECT_EQ(cell(u"Ca", r), QStringLiteral("    12.5     | 0.62375  | 0.88926  | 0.27734"));
}

TEST_F(CalculTest, CelluleVideDAnalyteRestesVidePuisChamps)
{
    // Fields of an analyte cell are numbered from 1: the value as typed, then meq, gamma and
    // activity; the concentration factor, when asked for, is the fifth. Mg is left out of this row
    // on purpose.
    const int r = ajouter_analyse({{u"Ca", "12.5"}});
    lancer();
    // Its first field stays blank (it still reads as 0); meq, gamma, activity follow.
    EXPECT_TRUE(champ(u"Mg", r, 1).isEmpty());
    EXPECT_EQ(champ(u"Mg", r, 2), QStringLiteral("0.00000"));
    // valeur gives a number, so a blank first field comes back as 0. To tell a blank from a typed
    // 0, the field's text has to be tested, as is done with champ above.
    EXPECT_EQ(valeur(QStringLiteral("Mg"), r), 0);
    // Species never loaded carry meq and activity 0.
    EXPECT_EQ(champ(u"H3SiO4", r, 2), QStringLiteral("0.00000"));
}

TEST_F(CalculTest, IonsDeLEauAuPHDeLaLigne)
{
    // The option is a text compared as such; with "avec H+" the run fills the H3O+ and OH- cells
    // from the pH of the row.
    options.option_H = QStringLiteral("avec H+");
    // 40.08 mg/L of Ca is 1 mmol/L, which gives I = 0.5 x 4 x 0.001 = 0.002.
    const int r = ajouter_analyse({{u"Ca", "40.08"}, {u"pH", "7"}});
    const ResumeCalcul res = lancer();
    // 10^-7 mol/L of H3O+ (gamma close to 1 at I = 0.002) is 1.9 µg/L.
    EXPECT_NEAR(valeur(QStringLiteral("H3O+"), r), 0.0019023 / 0.95, 0.0001);
    // pH sets an activity, so the content is that activity divided by gamma, about 0.95 at this
    // ionic strength: 10^-7 mol/L of OH- is 0.0017007 mg/L before the division.
    EXPECT_NEAR(valeur(QStringLiteral("OH-"), r), 0.0017007 / 0.95, 0.0001);
    EXPECT_TRUE(res.message.isEmpty());
    // script.vus collects the dialogs opened during the run. An empty list together with an empty
    // message shows that an ordinary row warns of nothing.
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(CalculTest, SansOptionHLesCellulesH3OEtOHValentZero)
{
    options.option_HCO3 = 3; // not applied without "avec H+"
    // HCO3 is typed as exactly 1 mmol/L. At pH 6, a substitution of bicarbonate would replace that
    // figure, so finding 61.0171 unchanged in field 1 shows that the option was ignored.
    const int r = ajouter_analyse({{u"Ca", "40.08"}, {u"HCO3", "61.0171"}, {u"pH", "6"}});
    lancer();
    // The first field is the plain text "0", neither blank nor a formatted 0.00000. Readers of
    // this field can therefore tell it from an analyte that was never entered.
    EXPECT_EQ(champ(u"H3O+", r, 1), QStringLiteral("0"));
    EXPECT_EQ(champ(u"OH-", r, 1), QStringLiteral("0"));
    EXPECT_EQ(champ(u"HCO3", r, 1), QStringLiteral("61.0171"));
}

TEST_F(CalculTest, TemperatureVidePrendCelleDesOptions)
{
    options.modele_activite = ModeleActivite::debye_huckel_simple;
    // 15 °C is chosen away from 25 °C so that the source of the temperature shows in the result:
    // at 25 °C the same 12.5 mg/L gives gamma 0.88926, as in the cell test above.
    options.temperature_defaut = 15;
    const int r = ajouter_analyse({{u"Ca", "12.5"}});
    // This row types the same 15 °C that the first one takes from the options. Equal gammas show
    // that both routes lead to the same calculation.
    const int r2 = ajouter_analyse({{u"Ca", "12.5"}, {u"T°C", "15"}});
    lancer();
    // A at 15 °C is 0.50160: gamma = 10^(-4 x 0.50160 x 0.024975).
    EXPECT_EQ(champ(u"Ca", r, 3), QStringLiteral("0.89103"));
    EXPECT_EQ(champ(u"Ca", r2, 3), QStringLiteral("0.89103"));
}

TEST_F(CalculTest, CoefficientDActiviteDuSulfate)
{
    // Na2SO4 alone: I = 3c. WATEQ Debye-Hückel with a = 5.0, b = -0.04 at 25 °C.
    struct Cas {
        const char *Na, *SO4;
        double gamma;
    };
    // The first pair is 66.667 mmol/L of Na with 33.333 of SO4, so I = 0.1; the second is 400 with
    // 200, so I = 0.6. At the higher strength the b term weighs more: -0.04 x 0.6 = -0.024 in log
    // gamma.
    for (const Cas& c : {Cas{"1532.65133", "3201.92", 0.37287}, Cas{"9195.908", "19211.52", 0.19104}}) {
        // Each pass adds a row and runs the whole table again; the row number returned here keeps
        // the assertion on the newest water.
        const int r = ajouter_analyse({{u"Na", c.Na}, {u"SO4", c.SO4}});
        lancer();
        EXPECT_NEAR(str_en_reel(champ(u"SO4", r, 3)), c.gamma, 0.0005) << c.SO4;
    }
}

TEST_F(CalculTest, IonsDeLEauALaTemperatureDeLaLigne)
{
    // At 61 °C log Kw is -13.01: pH 9.2 holds ten times more OH- than 10^-14 gives.
    options.option_H = QStringLiteral("avec H+");
    // No temperature option is involved: the 61 °C comes from the row's own cell, so the ion
    // product of water must be evaluated row by row.
    const int r = ajouter_analyse({{u"pH", "9.2"}, {u"T°C", "61"}});
    lancer();
    const double OH = valeur(QStringLiteral("OH-"), r) / 17.00734 / 1000; // mol/L
    // 10^(9.2 - 13.01) is 1.55e-4 mol/L of activity, and dividing by a gamma just under 1 gives
    // 1.57e-4. With 10^-14 the result would be about 1.6e-5, far outside the tolerance.
    EXPECT_NEAR(OH, 1.57e-4, 0.03e-4);
}

TEST_F(CalculTest, SilicePartageeEntreSesEspeces)
{
    // pH 9.83 = pKa1 at 25 °C: H4SiO4 and H3SiO4- in equal parts.
    const int r = ajouter_analyse({{u"SiO2", "60.0843"}, {u"pH", "9.83"}, {u"Ca", "4"}});
    lancer();
    // Dividing by each species' own molar mass turns mg/L into mmol/L. The masses differ by about
    // 1, the weight of the hydrogen lost, so the mg/L values can't be compared directly.
    const double h4 = valeur(QStringLiteral("H4SiO4"), r) / 96.0843;
    const double h3 = valeur(QStringLiteral("H3SiO4"), r) / 95.0843;
    EXPECT_NEAR(h4, h3, 0.01);
    // 60.0843 mg/L of SiO2 is 1 mmol/L, and the three species must add up to it: the split moves
    // silica between cells without creating or losing any.
    EXPECT_NEAR(h4 + h3 + valeur(QStringLiteral("H2SiO4"), r) / 94.0843, 1.0, 1e-4);
    EXPECT_EQ(champ(u"SiO2", r, 1), QStringLiteral("60.0843"));
    // Field 2 of the silica cell is an amount in mmol/L with four decimals, not a meq, since the
    // whole silica total is counted here and not one ion.
    EXPECT_EQ(champ(u"SiO2", r, 2), QStringLiteral("1.0000"));
    // Field 3 isn't a gamma as in the ion cells: here it reads -9.83, the first dissociation
    // constant as a log K. The pH of the row was chosen equal to its opposite.
    EXPECT_NEAR(str_en_reel(champ(u"SiO2", r, 3)), -9.83, 0.005);
}

TEST_F(CalculTest, OptionHCO3EgalH)
{
    options.option_H = QStringLiteral("avec H+");
    options.option_HCO3 = 0;
    // HCO3 has no cell value in this row: whatever the assertions find there was put in by the
    // run. The 0.1 mmol/L of Cl gives the H3O+ of pH 4 a counterpart.
    const int r = ajouter_analyse({{u"pH", "4"}, {u"Cl", "3.5453"}});
    lancer();
    // As many mmol of HCO3 as of H3O+: about 0.1 mmol/L at pH 4, i.e. 6.1 mg/L.
    EXPECT_NEAR(valeur(QStringLiteral("HCO3"), r), 6.1, 0.2);
    // The strict check is this one: once both are divided by their molar masses, the two amounts
    // must agree to 1e-9. The check before it only places the value in the right range.
    EXPECT_NEAR(valeur(QStringLiteral("HCO3"), r) / 61.0171, valeur(QStringLiteral("H3O+"), r) / 19.02322,
                1e-9);
}

TEST_F(CalculTest, AluminiumSubstitueEntreDansLaBalance)
{
    options.option_H = QStringLiteral("avec H+");
    options.alu = true;
    options.option_Alu = 0;
    // The 100 mg/L typed is 3.7 mmol/L, whereas pH 3 gives a little over 1 mmol/L of H3O+. The two
    // are far enough apart for a substitution that did not take place to show.
    const int r = ajouter_analyse({{u"pH", "3"}, {u"Cl", "35.453"}, {u"Al", "100"}});
    lancer();
    // Read after the run, so this is the value that replaced the typed one. It serves below both
    // for the comparison with H3O+ and, times 3 charges, for the expected meq.
    const double al = valeur(QStringLiteral("Al"), r);
    EXPECT_NEAR(al / 26.9815, valeur(QStringLiteral("H3O+"), r) / 19.02322, 1e-9);
    // The meq field beside it follows the substituted value, not the old 100 mg/L.
    EXPECT_NEAR(str_en_reel(champ(u"Al", r, 2)), 3 * al / 26.9815, 1e-5);
}

// Balance, TDS, conductivity and saturation indices of three waters

struct Eau {
    // Becomes the suffix of the generated test name, so it must be unique in the list and hold
    // only letters, digits or underscores, as gtest requires.
    const char* nom;
    // Pairs of column heading and typed text. They are posed one by one, since a vector can't
    // stand in for the braced list given to ajouter_analyse elsewhere.
    std::vector<std::pair<const char16_t*, const char*>> cellules;
    // Pairs of column heading and the full text expected in that cell, leading spaces included. An
    // empty text is a real expectation: the cell must have been left blank.
    std::vector<std::pair<const char16_t*, const char*>> attendu;
};

// Replaces the solubility and carbonate constants by fixed log K values, so that the indices
// expected for each water can be worked out from its activities alone.
class EauxCalculees : public CalculTest, public ::testing::WithParamInterface<Eau> {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the fixed values are the last word before the test
        // body. They hold at any temperature: the 15 °C water below uses them too, and only its
        // activities follow the temperature.
        CalculTest::SetUp();
        constantes_fixes({{u"K2", -10.33},
                          {u"Kc", -8.48},
                          {u"Kr", -8.34},
                          {u"Kd", -17.09},
                          {u"Kg", -4.58},
                          {u"Ka", -4.36}});
    }
};

// Worked out by hand from the ion table (M, z, conductance, a, b), the WATEQ
// Debye-Hückel law and the fixed log K above; the computed conductivity is at 25 °C.
TEST_P(EauxCalculees, CellulesDeBilanEtDIndices)
{
    const Eau& eau = GetParam();
    // The row starts empty and receives its cells next; the run is launched once they are all in
    // place.
    const int r = ajouter_analyse({});
    for (auto [nom, texte] : eau.cellules)
        poser(nom, r, texte);
    lancer();
    for (auto [nom, texte] : eau.attendu)
        EXPECT_EQ(cell(nom, r), QString::fromUtf8(texte)) << QString::fromUtf16(nom).toStdString();
}

const QString ryznar = entete_ryznar_langelier();

// First water, calcite: pHs = 10.33 - 8.48 + 2.794 + 2.349 = 6.993, the last two being the
// negative logs of the Ca and HCO3 activities in mol/L. The index is 7.5 - 6.993 = 0.51 and the
// ratio beside it 10^0.5075 = 3.22. Ryznar is 2 x 6.9925 - 7.5 = 6.485, shown as 6.49. The
// conductivity gap is a difference over a sum, like the balance: (730 - 600) / (730 + 600) gives
// +10%.
INSTANTIATE_TEST_SUITE_P(
    Calcul, EauxCalculees,
    ::testing::Values(
        // I = 0.01254; gamma Ca 0.64432, HCO3 0.89609, SO4 0.64052, Mg 0.64938.
        Eau{"bicarbonatee",
            {{u"Ca", "100"},
             {u"Mg", "24.305"},
             {u"Na", "22.98977"},
             {u"K", "3.91"},
             {u"HCO3", "305.0855"},
             {u"Cl", "35.453"},
             {u"SO4", "96.0576"},
             {u"pH", "7.5"},
             {u"T°C", "25"},
             {u"c25°C", "600"}},
            {{u"Balance", "+1%"},
             {u"TDS", "    588      |   433"},
             {u"Cations[meq]", "8.09002"},
             {u"Anions[meq]", "8.00000"},
             {u"cCALC", "    730"},
             {u"cC±%", "+10%"},
             {u"refaire", "+"},
             {u"Ca", "  100           | 4.99002  | 0.64432  | 1.60758"},
             {u"HCO3", "  305.0855 | 5.00000  | 0.89609  | 4.48044"},
             {u"IsCalcite", "  0.51    |    3.22"},
             {u"pHs calcite", "  6.99"},
             {u"IsAragonite", "  0.37    |    2.33"},
             {u"pHs aragonite", "  7.13"},
             {u"IsDolomite", "  0.75    |    5.64"},
             {u"pHs dolomite", "  7.12"},
             {u"IsGypse", "  -1.41    |    0.04"},
             {u"IsAnhydrite", "  -1.63    |    0.02"},
             {u"Ryznar\tR-tendance\tLangelier\tL-tendance",
              "  6.49  \tEquilibre  \t  0.51  \teau incrustante"}}},
        // Gypsum water at 15 °C: I = 0.06092, balance -3.3 %; activities at 15 °C
        // (A 0.5016), the conductivity at 25 °C (A 0.5102).
        Eau{"gypseuse",
            {{u"Ca", "600"},
             {u"SO4", "1440"},
             {u"HCO3", "122"},
             {u"pH", "7.2"},
             {u"T°C", "15"},
             {u"c25°C", "2000"}},
            {{u"Balance", " -3%"},
             {u"TDS", "  2162      | 2100"},
             {u"Cations[meq]", "29.94012"},
             {u"Anions[meq]", "31.98145"},
             {u"cCALC", "  2016"},
             {u"cC±%", "+0%"},
             {u"IsCalcite", "  0.40    |    2.50"},
             {u"pHs calcite", "  6.80"},
             {u"IsGypse", "  0.23    |    1.71"},
             {u"IsAnhydrite", "  0.01    |    1.03"},
             {u"IsDolomite", ""},
             {u"Ryznar\tR-tendance\tLangelier\tL-tendance",
              "  6.41  \tEquilibre  \t  0.40  \teau incrustante"}}},
        // No carbonate, no sulphate: no index; K above Na is hinted.
        Eau{"chloruree",
            {{u"Ca", "40.08"}, {u"Cl", "70.906"}, {u"K", "3.91"}, {u"pH", "7"}, {u"c25°C", "250"}},
            {{u"Balance", "+2%"},
             {u"TDS", "    115      |   115"},
             {u"cCALC", "    248"},
             {u"cC±%", "+0%"},
             {u"refaire", "? Na <=> K -"},
             {u"IsCalcite", ""},
             {u"IsAragonite", ""},
             {u"IsGypse", ""},
             {u"Ryznar\tR-tendance\tLangelier\tL-tendance", ""}}}),
    [](const ::testing::TestParamInfo<Eau>& i) { return std::string(i.param.nom); });

// One Ca and Cl pair in mg/L with the balance text it must give. An empty ca stands for a row with
// no cation at all.
struct CasBalance {
    const char* ca;
    const char* cl;
    const char* attendu;
};

class TexteBalance : public CalculTest, public ::testing::WithParamInterface<CasBalance> {};

// The balance is (cations - anions) / (cations + anions), rounded to a whole percent: 2 meq
// against 1 gives 1/3, so +33%. A small negative that rounds to zero reads +0%, while other
// negatives start with a space in place of the plus sign. Without cations the quotient is -1,
// hence -100%.
TEST_P(TexteBalance, PourcentageArrondi)
{
    const int r = ajouter_analyse({{u"Ca", GetParam().ca}, {u"Cl", GetParam().cl}});
    lancer();
    EXPECT_EQ(cell(u"Balance", r), QString::fromUtf8(GetParam().attendu));
}

// 1 meq of Ca is 20.04 mg, 1 meq of Cl 35.453 mg.
INSTANTIATE_TEST_SUITE_P(Calcul, TexteBalance,
                         ::testing::Values(CasBalance{"20.04", "35.453", "+0%"},
                                           // (0.996 - 1.004) / 2 = -0.4 %
                                           CasBalance{"19.95984", "35.59481", "+0%"},
                                           // (0.974 - 1.026) / 2 = -2.6 %
                                           CasBalance{"19.51896", "36.37478", " -3%"},
                                           CasBalance{"40.08", "35.453", "+33%"},
                                           CasBalance{"", "35.453", " -100%"}));

TEST_F(CalculTest, ConductiviteAuDelaDe40000Amortie)
{
    // 1 mol/L of NaCl gives far more than 40000 µS/cm before damping.
    const int r = ajouter_analyse({{u"Na", "22989.77"}, {u"Cl", "35453"}});
    lancer();
    // 94 054 µS/cm by hand (gamma 0.716 and 0.720 at I = 1), shown as 40000 + 54 054 / 1.5.
    EXPECT_EQ(cell(u"cCALC", r), QStringLiteral("76036"));
    // Without a measured conductivity, nothing else is written.
    EXPECT_TRUE(cell(u"cC±%", r).isEmpty());
}

// Faults mended: stale cells, rows left behind, appended fields

TEST_F(CalculTest, CellulesDontLesDonneesOntDisparuSontVidees)
{
    // The row holds what each later step takes away: HCO3 for the carbonate indices, SO4 for the
    // sulphate ones, and a measured conductivity for the gap and the advice to redo.
    const int r = ajouter_analyse(
        {{u"Ca", "100"}, {u"HCO3", "305"}, {u"SO4", "96"}, {u"pH", "7.5"}, {u"c25°C", "600"}});
    lancer();
    // Stops here if the first run left these cells blank: finding them empty afterwards would then
    // prove nothing.
    ASSERT_FALSE(cell(u"IsCalcite", r).isEmpty());
    ASSERT_FALSE(cell(u"IsGypse", r).isEmpty());
    ASSERT_FALSE(cell(u"refaire", r).isEmpty());

    poser(u"HCO3", r, "");
    poser(u"c25°C", r, "");
    lancer();
    for (const char16_t* nom :
         {u"IsCalcite", u"pHs calcite", u"IsAragonite", u"pHs aragonite", u"cC±%", u"refaire"})
        EXPECT_TRUE(cell(nom, r).isEmpty()) << QString::fromUtf16(nom).toStdString();
    // This heading is built by a function and comes as a QString, so the column is looked up
    // through indice and not through cell, which is called with literals elsewhere.
    EXPECT_TRUE(grille().Cells(indice(entete_ryznar_langelier()), r).isEmpty());
    // Gypsum needs no carbonate: it is computed, not left over.
    EXPECT_FALSE(cell(u"IsGypse", r).isEmpty());

    // With the last ions gone, only the pH is left. The totals and the sulphate indices have
    // nothing to rest on and must go blank rather than keep the previous run's figures.
    for (const char16_t* nom : {u"Ca", u"SO4", u"HCO3"})
        poser(nom, r, "");
    lancer();
    for (const char16_t* nom :
         {u"Balance", u"TDS", u"Cations[meq]", u"Anions[meq]", u"IsGypse", u"IsAnhydrite"})
        EXPECT_TRUE(cell(nom, r).isEmpty()) << QString::fromUtf16(nom).toStdString();
}

TEST_F(CalculTest, UnSecondCalculNeChangeRien)
{
    options.option_H = QStringLiteral("avec H+");
    // The concentration factor appends a field to cells already written, which makes it the option
    // most apt to change them from one run to the next.
    options.facteur_concentration = true;
    ajouter_analyse({{u"Ca", "100"},
                     {u"Mg", "12"},
                     {u"HCO3", "305"},
                     {u"SO4", "96"},
                     {u"SiO2", "12.5"},
                     {u"pH", "7.5"},
                     {u"c25°C", "600"},
                     {u"T°C", "12.3"}});
    // Forms that are awkward to read back: a value below a detection limit and a decimal comma.
    // The row after it has a name and no ion.
    ajouter_analyse({{u"Ca", "<0.5"}, {u"Na", "1,5"}, {u"Cl", "3"}});
    ajouter_analyse({{u"Nom", "vide"}});
    lancer();
    // The reference is taken after the first run, not before it: the run may well change a table
    // as typed, but running it again must leave every cell as it stands.
    const auto premier = contenu();
    lancer();
    const auto second = contenu();
    // Sizes must match before the loop, which uses the same index in both lists.
    ASSERT_EQ(second.size(), premier.size());
    for (size_t i = 0; i < premier.size(); ++i)
        EXPECT_EQ(second[i], premier[i]);
}

TEST_F(CalculTest, MasseMolaireNulleSignaleeSansArreterLeCalcul)
{
    // A zero mass would be a division by zero when mg/L are turned into mmol/L. The entry is
    // altered in the constants the run reads, so this has to come before lancer.
    constantes().table_ions[static_cast<size_t>(indice_ion(QStringLiteral("Na")))].masse_molaire = 0;
    ajouter_analyse({{u"Ca", "40.08"}, {u"Cl", "70.906"}});
    // The row with Na sits between two without it: the one before must not be reported, and the
    // one after must still be computed.
    const int r2 = ajouter_analyse({{u"Na", "23"}, {u"Ca", "40.08"}, {u"Cl", "70.906"}});
    const int r3 = ajouter_analyse({{u"Ca", "40.08"}, {u"Cl", "35.453"}});
    const ResumeCalcul res = lancer();
    // Na is left aside: Ca and Cl balance exactly.
    EXPECT_EQ(cell(u"Balance", r2), QStringLiteral("+0%"));
    // 2 meq of Ca against 1 meq of Cl is 1/3, so the row after the reported one got its normal
    // result.
    EXPECT_EQ(cell(u"Balance", r3), QStringLiteral("+33%"));
    ASSERT_EQ(res.lignes_signalees.size(), 1U);
    EXPECT_EQ(res.lignes_signalees[0].ligne, r2);
    EXPECT_EQ(script.vus.size(), 1);
}

TEST_F(CalculTest, FacteurCorrectifNegatifNArretePasLesLignesSuivantes)
{
    // A negative factor made the ionic strength negative and ended the loop.
    options.correction_ions = true;
    // Column 0, row 1 of the factor table. The factor applies to Ca alone, so the second row, made
    // of Na and Cl, is untouched by it.
    tableau().facteurs.setCells(0, 1, QStringLiteral("-1")); // "Ca"
    ajouter_analyse({{u"Ca", "40.08"}});
    const int r2 = ajouter_analyse({{u"Na", "22.98977"}, {u"Cl", "35.453"}});
    const ResumeCalcul res = lancer();
    // Both rows count as computed, though the first gives no balance: the count tells how far the
    // loop went, not how many rows have a result.
    EXPECT_EQ(res.lignes_calculees, 2);
    EXPECT_EQ(cell(u"Balance", r2), QStringLiteral("+0%"));
    EXPECT_EQ(cell(u"Balance", 1), QString());
}

TEST_F(CalculTest, ArretApresLaLigneEnCours)
{
    for (int i = 0; i < 6; ++i)
        ajouter_analyse({{u"Ca", "40.08"}, {u"Cl", "70.906"}});
    std::vector<int> vues;
    // The callback is told of each row by number and may ask for a stop. The request made during
    // row 3 lets that row finish, and row 4 is never begun.
    const ResumeCalcul res = lancer([&](const ProgresCalcul& p) {
        vues.push_back(p.ligne);
        if (p.ligne == 3) etat_programme().arret_demande = true;
    });
    EXPECT_TRUE(res.arrete);
    EXPECT_EQ(vues, (std::vector<int>{1, 2, 3}));
    // Six identical rows that balance exactly: an empty balance in row 4 can only mean that the
    // run did not reach it.
    EXPECT_EQ(cell(u"Balance", 3), QStringLiteral("+0%"));
    EXPECT_TRUE(cell(u"Balance", 4).isEmpty());
    // No closing stage: no summary.
    EXPECT_TRUE(res.texte_fin.isEmpty());
    EXPECT_TRUE(res.texte_balance_moyenne.isEmpty());
}

TEST_F(CalculTest, DemandeDArretDejaPoseeNeCalculeRien)
{
    ajouter_analyse({{u"Ca", "40.08"}});
    // Set before the run starts, unlike the test above: the run must honour the request, not clear
    // it on entry. execute stays false and the Ca cell keeps its typed text without any added
    // field.
    etat_programme().arret_demande = true;
    const ResumeCalcul res = lancer();
    EXPECT_FALSE(res.execute);
    EXPECT_EQ(cell(u"Ca", 1), QStringLiteral("40.08"));
}

TEST_F(CalculTest, ProgressionToutesLesVingtLignes)
{
    for (int i = 0; i < 45; ++i)
        ajouter_analyse({{u"Ca", "4"}});
    std::vector<int> avec_texte, avec_numero;
    // The two texts have separate rhythms, so they are collected apart: an empty text means that
    // this row leaves the display as it is.
    lancer([&](const ProgresCalcul& p) {
        if (!p.texte_progres.isEmpty()) avec_texte.push_back(p.ligne);
        if (!p.numero_ligne.isEmpty()) avec_numero.push_back(p.ligne);
    });
    // The progress text comes with the first row, then with each multiple of 20, and with the last
    // row even when it is not one, here 45. The row number comes with the multiples of 10 alone,
    // so not for 45.
    EXPECT_EQ(avec_texte, (std::vector<int>{1, 20, 40, 45}));
    EXPECT_EQ(avec_numero, (std::vector<int>{10, 20, 30, 40}));
}

// Closing stages

TEST_F(CalculTest, FacteurDeConcentrationRemplaceSonChamp)
{
    options.facteur_concentration = true;
    // The factor compares a row with the smallest content in the column, so this row is its own
    // reference and gets 1.00, while the next one gets 6 / 2 = 3.00.
    const int r1 = ajouter_analyse({{u"Ca", "80.16"}});  // 2 mmol/L, the smallest
    const int r2 = ajouter_analyse({{u"Ca", "240.48"}}); // 6 mmol/L
    lancer();
    EXPECT_EQ(champ(u"Ca", r2, 5), QStringLiteral("3.00"));
    EXPECT_TRUE(cell(u"Ca", r2).endsWith(QStringLiteral(" | 3.00")));
    EXPECT_EQ(champ(u"Ca", r1, 5), QStringLiteral("1.00"));
    lancer();
    lancer();
    // Five fields have four separators. Three runs have gone by, so a factor added after the old
    // one instead of taking its place would show here as more bars.
    EXPECT_EQ(nb_car(QLatin1Char('|'), cell(u"Ca", r2)), 4);
    EXPECT_EQ(champ(u"Ca", r2, 5), QStringLiteral("3.00"));
    // An empty silica cell gets no fields, run after run.
    EXPECT_TRUE(cell(u"SiO2", r1).isEmpty());
}

TEST_F(CalculTest, ResumeDesBalancesEtEcarts)
{
    ajouter_analyse({{u"Ca", "40.08"}, {u"Cl", "35.453"}}); // +33 %
    ajouter_analyse({{u"Ca", "20.04"}, {u"Cl", "35.453"}}); // 0 %
    // A row without ions has no balance. It is counted in the number of analyses but left out of
    // the mean: (33.3 + 0) / 2 = 16.7 shows as 17, whereas dividing by 3 would show 11.
    ajouter_analyse({{u"Nom", "sans ion"}});
    const ResumeCalcul res = lancer();
    // The mean and the range are those of the rows that gave a balance.
    EXPECT_EQ(res.texte_balance_moyenne, QStringLiteral(" Bal% = 17 % "));
    EXPECT_EQ(res.texte_etendue_balance, QStringLiteral(" étendue = 33 % "));
    // No row has a measured conductivity, so there is no gap to average and a dash takes the place
    // of the figure.
    EXPECT_EQ(res.texte_ecart_cond_moyen, QStringLiteral("  cC% = - % "));
    EXPECT_EQ(res.texte_etendue_ecart_cond, QStringLiteral(" étendue = - % "));
    EXPECT_EQ(res.texte_nb_analyses, QStringLiteral("3 ") + ww(97));
    EXPECT_TRUE(res.texte_fin.startsWith(QStringLiteral("OK =>  ")));
    // Only the start is compared, because the seconds that follow depend on how fast the run went.
    EXPECT_TRUE(res.texte_total.startsWith(QStringLiteral("TOTAL   00:00:")));
}

TEST_F(CalculTest, SansAucuneBalanceLeResumeMontreUnTiret)
{
    ajouter_analyse({{u"Nom", "a"}});
    ajouter_analyse({{u"Nom", "b"}});
    // A recalculation alone closes with another text than a run following an import: compare the
    // "OK =>" expected in the test above.
    options.recalcul_seul = true;
    const ResumeCalcul res = lancer();
    EXPECT_EQ(res.texte_balance_moyenne, QStringLiteral(" Bal% = - % "));
    EXPECT_EQ(res.texte_etendue_balance, QStringLiteral(" étendue = - % "));
    EXPECT_TRUE(res.texte_fin.startsWith(QStringLiteral("OK     ") + ww(971)));
}

TEST_F(CalculTest, DialogueDeFinApresUneLongueLecture)
{
    ajouter_analyse({{u"Ca", "4"}, {u"pH", "7"}});
    // Puts the start of the import 40 seconds in the past, long enough for the closing dialog to
    // appear without making the test wait.
    options.debut_lecture = QDateTime::currentDateTime().addSecs(-40);
    // The answer is queued before the run, since the dialog opens while lancer is still at work.
    script.reponses_dlg.push_back(QLatin1Char('N'));
    lancer();
    EXPECT_EQ(script.vus.size(), 1);
    // A recalculation is timed alone: an import long ago asks nothing.
    options.recalcul_seul = true;
    lancer();
    EXPECT_EQ(script.vus.size(), 1);
}

// The frequency classes of a column, read from the table the run filled.
class Frequences : public CalculTest {
protected:
    // Four classes of width 10, from 0 to 40, on a column that holds a plain value. Tests that
    // need another width, column or group change it before calling classes.
    void SetUp() override
    {
        CalculTest::SetUp();
        frequences.colonne = QStringLiteral("TOC");
        frequences.nb_classes = 4;
        frequences.pas = 10;
    }
    // Adds one row per value, all in group 2: the test that asks for group 3 relies on this to
    // find nothing.
    void valeurs(std::initializer_list<const char*> l)
    {
        for (const char* v : l)
            ajouter_analyse({{u"TOC", v}, {u"Groupe", "2"}});
    }
    // The run must come first, because the classes read the cells that it has written. Tests on an
    // empty or untouched table call frequences_classes directly instead.
    ResultatFrequences classes()
    {
        lancer();
        return frequences_classes(projet(), frequences);
    }
    // Classes are numbered from 1, so entry 0 of the table is skipped. The 4 matches nb_classes as
    // set in SetUp.
    static std::vector<int> nombres(const ResultatFrequences& res)
    {
        std::vector<int> n;
        for (int k = 1; k <= 4; ++k)
            n.push_back(res.table[static_cast<size_t>(k)].nombre);
        return n;
    }
    OptionsFrequences frequences;
};

TEST_F(Frequences, ClassesEtPourcentages)
{
    // 0 falls into class 1, exactly 10 into class 2; -1 and 5000 have no class.
    valeurs({"0", "9.9", "10", "25", "-1", "5000"});
    const ResultatFrequences res = classes();
    const TableFrequences& t = res.table;
    EXPECT_EQ(nombres(res), (std::vector<int>{2, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(t[1].centre, 5);
    EXPECT_DOUBLE_EQ(t[4].centre, 35);
    // The divisor is the 6 values read, including the two without a class, so the percentages of
    // the classes need not add up to 100: here 2 of 6, then 1 and 1.
    EXPECT_NEAR(t[1].pourcentage, 100.0 * 2 / 6, 1e-12);
    EXPECT_EQ(resume_frequences(res, QStringLiteral("10")), QStringLiteral("4 classes [10]  n=6"));
}

TEST_F(Frequences, CumuleeEtPasNul)
{
    // A width of 0 would put no value in any class; taken as 1, it gives the limits 0, 1, 2, 3 and
    // 4, and the centre 0.5 checked below.
    frequences.pas = 0; // behaves as 1
    // Each class then holds its own count plus those of the classes before it. The fourth is empty
    // by itself and so repeats the 10 of the third.
    frequences.cumulee = true;
    valeurs({"0.5", "0.2", "1.5", "1.1", "1.7", "2", "2.2", "2.4", "2.6", "2.9"});
    const ResultatFrequences res = classes();
    // Counts 2, 3, 5 become 2, 5, 10; percentages against the 10 counted.
    EXPECT_EQ(nombres(res), (std::vector<int>{2, 5, 10, 10}));
    EXPECT_DOUBLE_EQ(res.table[2].pourcentage, 50);
    EXPECT_DOUBLE_EQ(res.table[1].centre, 0.5);
}

TEST_F(Frequences, UnGroupeSeulementEtAucunCompte)
{
    // Both switches are set together: all groups off, one group on. Leaving the first on would
    // keep group 2 in the selection.
    frequences.tous_groupes = false;
    frequences.un_groupe = true;
    frequences.groupe = QStringLiteral("3");
    valeurs({"1", "2"});
    const ResultatFrequences res = classes();
    EXPECT_TRUE(resume_frequences(res, QStringLiteral("10")).isEmpty());
    EXPECT_EQ(res.table[1].nombre, 0);
    // The centres are laid out even when nothing is counted: the second class of width 10 runs
    // from 10 to 20, centre 15. The empty summary is what tells that no value was found.
    EXPECT_DOUBLE_EQ(res.table[2].centre, 15);
}

TEST_F(Frequences, ChampDeLUnitePourLesAnalytes)
{
    // Field 2 of an analyte cell is its meq: 2.5 meq of Ca falls in class 3 of width 1.
    frequences.colonne = QStringLiteral("Ca");
    frequences.pas = 1;
    // Unit 0 selects field 2 of the cell. 50.1 mg/L over 20.04 is 2.5 meq, whereas the typed 50.1
    // would lie beyond the four classes.
    frequences.unite = 0;
    ajouter_analyse({{u"Ca", "50.1"}});
    const ResultatFrequences res = classes();
    EXPECT_EQ(res.table[3].nombre, 1);
}

TEST_F(Frequences, TableVideRienDeCalcule)
{
    // No analysis: the window keeps its previous classes.
    EXPECT_FALSE(frequences_classes(projet(), frequences).calculees);
}

TEST_F(Frequences, LeTableauResteTelQuel)
{
    // The classes read the table: a row the run would refuse (pH out of
    // range) is neither recomputed nor reported, only counted.
    ajouter_analyse({{u"TOC", "12"}, {u"Ca", "40"}, {u"pH", "-1"}});
    const std::vector<std::string> avant = contenu();
    // Called without a run beforehand, so any change between the two snapshots could only come
    // from the classes themselves.
    const ResultatFrequences res = frequences_classes(projet(), frequences);
    EXPECT_EQ(contenu(), avant);
    EXPECT_EQ(res.compte, 1);
    EXPECT_EQ(res.table[2].nombre, 1);
}

} // namespace

namespace {

TEST_F(CalculTest, ConstantesALaTemperatureDeChaqueLigne)
{
    // The same water at 25, 10 and 25 °C: the remembered constants must follow the row.
    for (const char* T : {"25", "10", "25"})
        ajouter_analyse({{u"Ca", "100"}, {u"HCO3", "305"}, {u"SO4", "96"}, {u"pH", "7.5"}, {u"T°C", T}});
    lancer();
    // Row 3 follows a row at another temperature: equal texts in rows 1 and 3 show that nothing of
    // the 10 °C constants was carried over.
    EXPECT_EQ(cell(u"IsCalcite", 1), cell(u"IsCalcite", 3));
    EXPECT_NE(cell(u"IsCalcite", 1), cell(u"IsCalcite", 2));
    // Kept as text because the table is emptied next.
    const QString a_10 = cell(u"IsCalcite", 2);

    // Starts the table afresh so that the 10 °C water becomes row 1. Computed with no row before
    // it, it must give the same text as when it came second.
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    ajouter_analyse({{u"Ca", "100"}, {u"HCO3", "305"}, {u"SO4", "96"}, {u"pH", "7.5"}, {u"T°C", "10"}});
    lancer();
    EXPECT_EQ(cell(u"IsCalcite", 1), a_10);
}

TEST_F(CalculTest, EcrituresDUneLigneDiffereesPuisPoseesEnsemble)
{
    const int r = ajouter_analyse({{u"Ca", "1"}, {u"Mg", "2"}});
    // Builds the row state by hand, without a run, to watch the writes on their own. It needs the
    // grid, the row number and the deferred mode before the first write.
    EtatCalcul e;
    e.grille = &grille();
    e.ligne = r;
    e.ecriture_differee = true;
    const int ca = indice(QStringLiteral("Ca")), na = indice(QStringLiteral("Na"));
    e.ecrire_colonne(ca, u"10");
    e.ecrire_colonne(na, u"5");
    // Reads see the pending texts; the grid does not yet.
    EXPECT_EQ(e.cellule_colonne(ca).toString(), QStringLiteral("10"));
    EXPECT_EQ(cell(u"Ca", r), QStringLiteral("1"));
    // Puts all the pending texts of the row into the grid in one go. Mg had none, so its cell must
    // come through unchanged.
    e.finir_ligne();
    EXPECT_EQ(cell(u"Ca", r), QStringLiteral("10"));
    EXPECT_EQ(cell(u"Na", r), QStringLiteral("5"));
    EXPECT_EQ(cell(u"Mg", r), QStringLiteral("2"));
    // Emptying the last cells of a row leaves the others.
    e.ecrire_colonne(na, u"");
    e.ecrire_colonne(ca, u"");
    e.finir_ligne();
    EXPECT_TRUE(cell(u"Ca", r).isEmpty());
    EXPECT_TRUE(cell(u"Na", r).isEmpty());
    EXPECT_EQ(cell(u"Mg", r), QStringLiteral("2"));
}

// The run's warnings as the user reads them, in each shipped language.
struct CasLangue {
    const char* fichier;
    // UTF-8 fragments, each looked for separately in the message, so their order and the text
    // between them are not checked.
    std::vector<const char*> attendus; // what the one message names
};

// Loads one language file per parameter on top of the usual fixture, so that the warnings are
// checked as complete sentences and not as message numbers.
class SignalementsDuCalcul : public CalculTest, public ::testing::WithParamInterface<CasLangue> {
protected:
    void SetUp() override
    {
        CalculTest::SetUp();
        // The folder has to be set before the file is loaded by its bare name. If loading fails,
        // the ASSERT in SetUp keeps gtest from running the test body, which would otherwise report
        // a string of misleading differences.
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        ASSERT_TRUE(charger_langue(QString::fromLatin1(GetParam().fichier)));
    }
    void TearDown() override
    {
        // The messages live in the state of the program, which outlasts the fixture. Without this,
        // the language loaded here would remain for the tests that come after.
        etat_programme().liste_messages.clear();
        CalculTest::TearDown();
    }
    DossierProgrammeTemporaire programme; // the user's own files never answer
};

TEST_P(SignalementsDuCalcul, ValeursRefuseesNommeesEtLignesVidees)
{
    options.option_H = QStringLiteral("avec H+");
    // Named as the table shows them: their number "n" is not their row.
    std::vector<std::string> n, noms;
    // Adds a sound row and returns its number with the column and text that will spoil it later.
    // The label is 100 plus the row number, so row 1 is shown as n° 101, and a message naming the
    // row instead of the label would not match.
    auto ligne = [&](const char16_t* nom, const char* texte) {
        n.push_back(std::to_string(101 + n.size()));
        noms.push_back("source " + std::to_string(noms.size() + 1));
        const int r = ajouter_analyse({{u"n", n.back().c_str()},
                                       {u"Nom", noms.back().c_str()},
                                       {u"Ca", "100"},
                                       {u"Mg", "12"},
                                       {u"HCO3", "305"},
                                       {u"SO4", "96"},
                                       {u"pH", "7.5"},
                                       {u"c25°C", "600"},
                                       {u"T°C", "12"},
                                       {u"eH", "250"}});
        return std::pair{r, std::pair{nom, texte}};
    };
    // A braced list is evaluated from left to right, so the rows are created in the order written.
    // The row numbers 1 to 10 used further down depend on it: moving an entry means renumbering
    // those checks.
    const std::pair<int, std::pair<const char16_t*, const char*>> lignes[] = {
        ligne(u"pH", "20"),       ligne(u"pH", "-1"),    ligne(u"Mg", "-50"),
        ligne(u"Na", "abc"),      ligne(u"Cl", "1e308"), ligne(u"T°C", "500"),
        ligne(u"c25°C", "1e308"), ligne(u"eH", "1e308"), ligne(u"Ca", "1e-5"), // nothing wrong
        ligne(u"K", "1e309"),
    };
    // A first run on sound values, so that refused rows have results to lose.
    lancer();
    // Nothing may be reported yet: each warning checked below must come from the text put in
    // afterwards.
    ASSERT_TRUE(script.vus.isEmpty()) << script.vus.join(u'\n').toStdString();
    for (const auto& [r, valeur] : lignes)
        poser(valeur.first, r, valeur.second);
    const ResumeCalcul res = lancer();

    // Nine rows are at fault but a single dialog opens, and its text is the one returned in the
    // summary.
    ASSERT_EQ(script.vus.size(), 1);
    const QString& message = script.vus[0];
    EXPECT_EQ(message, res.message);
    for (const char* attendu : GetParam().attendus)
        EXPECT_TRUE(message.contains(QString::fromUtf8(attendu))) << attendu << "\n" << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("ww("))) << message.toStdString();

    // Covers every row and column, computed or refused: a value such as 1e308 may overflow on the
    // way, but the result must not reach a cell as NAN or INF.
    for (int r = 1; r <= projet().nb_analyse; ++r)
        for (int c = 0; c < grille().ColCount(); ++c) {
            const QString t = grille().Cells(c, r);
            EXPECT_FALSE(t.contains(QStringLiteral("NAN")) || t.contains(QStringLiteral("INF")))
                << grille().Cells(c, 0).toStdString() << "[" << r << "] = " << t.toStdString();
        }
    // Refused rows: no result left, every value as typed.
    for (int r : {1, 2, 5, 6, 7, 8, 10}) {
        // Cells of several kinds, since each is filled by a different part of the calculation:
        // balance, conductivity, water ions, saturation indices and others. The first run had
        // results to leave here, so the refusal has to clear them.
        for (const char16_t* nom : {u"Balance", u"TDS", u"cCALC", u"cC±%", u"H3O+", u"OH-", u"IsCalcite",
                                    u"IsGypse", u"pCO2 éq.[atm]", u"dureté[°THf]", u"FI", u"C14calc"})
            EXPECT_TRUE(cell(nom, r).isEmpty()) << r << ' ' << QString::fromUtf16(nom).toStdString();
        EXPECT_EQ(cell(u"Ca", r), QStringLiteral("100")) << r;
        // Row 8 is the one whose eH was replaced. 1e308 still fits a double, so the row is given
        // up for a result that overflows, as its message says, and not for the cell itself.
        EXPECT_EQ(cell(u"eH", r), r == 8 ? QStringLiteral("1e308") : QStringLiteral("250")) << r;
    }
    EXPECT_EQ(cell(u"pH", 1), QStringLiteral("20"));
    EXPECT_EQ(cell(u"Cl", 5), QStringLiteral("1e308"));
    // Rows 3, 4 and 9: the negative Mg and the unreadable Na are counted as 0 and the row goes on,
    // while the tiny Ca is an ordinary value.
    EXPECT_EQ(res.lignes_calculees, 3);
    // Counted as nothing, computed, and kept as typed.
    EXPECT_EQ(champ(u"Mg", 3, 1), QStringLiteral("-50"));
    EXPECT_EQ(champ(u"Mg", 3, 2), QStringLiteral("0.00000"));
    EXPECT_FALSE(cell(u"Balance", 3).isEmpty());
    EXPECT_EQ(champ(u"Na", 4, 1), QStringLiteral("abc"));
    EXPECT_FALSE(cell(u"Balance", 4).isEmpty());
    EXPECT_FALSE(cell(u"Balance", 9).isEmpty());
}

// Temperatures no water has and cells that give no number: each lands in the
// run's one message with what the run made of it, and nothing non-finite is written.
TEST_P(SignalementsDuCalcul, TemperaturesEtCellulesIllisiblesSignalees)
{
    struct Cas {
        const char16_t* colonne;
        const char* texte;
        // Given as a number and looked up with ww in the loaded language, so one list of cases
        // serves each language file.
        int motif;     // the message that names it
        bool calculee; // the row is computed all the same
    };
    // clang-format off
    const Cas cas[] = {
        {u"T°C", "-300", 1135, false},
        {u"T°C", "nan", 1133, true},
        {u"T°C", "inf", 1133, true},
        {u"T°C", "-inf", 1133, true},
        {u"Ca", "abc", 1133, true},
        {u"Ca", "nan", 1133, true},
        {u"Cl", "inf", 1133, true},
        {u"SO4", "-nan", 1133, true},
        {u"c25°C", "nan", 1133, true},
        {u"pH", "nan", 1129, false},
        {u"pH", "inf", 1129, false},
    };
    // clang-format on
    std::vector<int> lignes;
    // Every row starts sound and has a single cell spoilt, so a report can come from that cell
    // alone. lignes is filled in the same order as cas, which lets the checks below pair them by
    // index.
    for (const Cas& c : cas) {
        lignes.push_back(ajouter_analyse({{u"Ca", "100"},
                                          {u"Mg", "12"},
                                          {u"Cl", "20"},
                                          {u"HCO3", "305"},
                                          {u"SO4", "96"},
                                          {u"pH", "7.5"},
                                          {u"c25°C", "600"},
                                          {u"T°C", "12"}}));
        poser(c.colonne, lignes.back(), c.texte);
    }
    const ResumeCalcul res = lancer();
    ASSERT_EQ(script.vus.size(), 1);
    for (size_t i = 0; i < std::size(cas); ++i) {
        const Cas& c = cas[i];
        const int r = lignes[i];
        const std::string nom = QString::fromUtf16(c.colonne).toStdString() + " = " + c.texte;
        // Reports are found by row number, so their order in the summary does not matter here.
        const auto s = std::find_if(res.lignes_signalees.begin(), res.lignes_signalees.end(),
                                    [r](const LigneSignalee& l) { return l.ligne == r; });
        // Has to be an ASSERT: the iterator is dereferenced just after, which would be undefined
        // if the row had no report.
        ASSERT_NE(s, res.lignes_signalees.end()) << nom << " : rien de signalé";
        EXPECT_TRUE(s->motif.contains(QString::fromUtf8(c.texte))) << nom << " : " << s->motif.toStdString();
        EXPECT_TRUE(s->motif.contains(ww(c.motif))) << nom << " : " << s->motif.toStdString();
        EXPECT_TRUE(script.vus[0].contains(s->motif)) << nom;
        // The balance serves as the sign that the row was computed. An unreadable temperature or
        // ion still gives one; an unreadable pH or a temperature of -300 °C does not.
        EXPECT_EQ(!cell(u"Balance", r).isEmpty(), c.calculee) << nom;
        for (int col = 0; col < grille().ColCount(); ++col) {
            const QString t = grille().Cells(col, r).toUpper();
            // The spoilt column keeps the text as typed, "nan" or "inf" included, so it is left
            // out of the search. Upper case is used above to catch either spelling in the others.
            if (col == indice(QString::fromUtf16(c.colonne))) continue;
            EXPECT_FALSE(t.contains(QStringLiteral("NAN")) || t.contains(QStringLiteral("INF")))
                << nom << " : " << grille().Cells(col, 0).toStdString() << " = " << t.toStdString();
        }
    }
}

TEST_P(SignalementsDuCalcul, UnSeulMessageParCalcul)
{
    for (int i = 0; i < 30; ++i)
        ajouter_analyse({{u"Ca", "40"}, {u"pH", "15"}});
    // Run twice on the same table: the second run must report the 30 rows again, in one more
    // dialog, and neither fall silent nor add to the earlier list.
    for (int calcul = 0; calcul < 2; ++calcul) {
        const ResumeCalcul res = lancer();
        ASSERT_EQ(script.vus.size(), calcul + 1);
        EXPECT_EQ(res.lignes_signalees.size(), 30U);
        // The dialog names 20 rows and sums up the other 10, while lignes_signalees keeps all 30.
        // That makes 23 lines, hence 22 line breaks.
        EXPECT_EQ(res.message.count(QLatin1Char('\n')), 2 + 20); // title, blank line, 20 rows, the rest
    }
}

// The count in the title is 9 for 10 rows, as row 9 has nothing wrong. The test suffix is cut from
// the file name, two characters from position 13, giving "fr" or "en"; a file named on another
// pattern would need another cut.
INSTANTIATE_TEST_SUITE_P(
    Calcul, SignalementsDuCalcul,
    ::testing::Values(
        CasLangue{"Vellarin_lng.fr.txt",
                  {"Calcul : 9 signalement(s)", "l'analyse n° 101 (source 1) contient un pH erroné de 20",
                   "l'analyse n° 102 (source 2) contient un pH erroné de -1 : l'analyse n'est pas calculée",
                   "analyse n° 103 (source 3), colonne Mg : <-50> est négatif (compté comme 0)",
                   "analyse n° 104 (source 4), colonne Na : <abc> n'est pas un nombre (lu comme 0)",
                   "analyse n° 105 (source 5), colonne Cl : <1e308> est hors limites : l'analyse n'est pas "
                   "calculée",
                   "analyse n° 106 (source 6), colonne T°C : <500> est hors limites",
                   "analyse n° 107 (source 7), colonne c25°C : <1e308> est hors limites",
                   "analyse n° 108 (source 8) : un résultat sort des nombres représentables",
                   "analyse n° 110 (source 10), colonne K : <1e309> est hors limites"}},
        CasLangue{"Vellarin_lng.en.txt",
                  {"Computation: 9 warning(s)", "analysis no. 101 (source 1) has a wrong pH of 20",
                   "analysis no. 102 (source 2) has a wrong pH of -1: the analysis is not computed",
                   "analysis no. 103 (source 3), column Mg : <-50> is negative (counted as 0)",
                   "analysis no. 104 (source 4), column Na : <abc> is not a number (read as 0)",
                   "analysis no. 105 (source 5), column Cl : <1e308> is out of range: the analysis is not "
                   "computed",
                   "analysis no. 108 (source 8) : a result is beyond the range of numbers"}}),
    [](const auto& i) { return std::string(i.param.fichier).substr(13, 2); });

} // namespace
