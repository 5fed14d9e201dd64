/*
 * Checks how numbers are read from cell text and written back, with the decimal separator as a
 * test parameter. Expected texts are spelled with a point and pass through loc() where the result
 * follows the separator in force; those compared without it must come out the same under either
 * separator. Reading is tried on damaged or annotated cells, writing on rounding, exponents and
 * padding, and a round trip ties the two together.
 */
#include "core/separateurs.h"
#include "core/util_nombres.h"
#include "platform/invite.h"

#include <cmath>
#include <limits>

namespace {

struct CasLecture {
    const char* texte;
    double attendu;
    bool message; // the conversion error is reported
};

// Adds nothing to its base: a distinct type lets the reading cases form a suite of their own,
// instantiated by name below.
class Lecture : public SousSeparateur {};

TEST_P(Lecture, StrEnReelLitLesCellulesCommeLeProgramme)
{
    // Blanks and a "<" before the number are skipped, and reading stops at the first character
    // that cannot belong to a number: "1.5E3x" stops at x and gives 1500. Text with no number at
    // its start gives 0 silently, while a run that starts like a number but is malformed, such as
    // "1-2" or "1E", gives 0 and a message.
    const CasLecture cas[] = {
        {"1.5", 1.5, false},
        {"1,5", 1.5, false},
        {"<0,2", 0.2, false},
        {"<0.5", 0.5, false},
        {"   3,5 mg/L", 3.5, false},
        {"12 mg", 12, false},
        {"1.5E3x", 1500, false},
        {"1.9E-06", 1.9e-6, false},
        {"1.9e-06", 1.9e-6, false}, // a typed small e is a number too
        {"+7", 7, false},
        {"-0.5", -0.5, false},
        {"12.5 | 0.62 | 0.9", 12.5, false}, // multi-field cell: the leading number
        {"", 0, false},
        {"-", 0, false},
        {"E", 0, false},
        {",", 0, false},
        {".", 0, false},
        {"abc", 0, false},
        {"oui|2", 0, false},
        {"1-2", 0, true},
        {"1E", 0, true},
        {"--3", 0, true},
        {"1,234.5", 0, true}, // two separators never make a number
    };
    for (const CasLecture& c : cas) {
        // A new script for each case, so that vus holds the messages of this conversion alone.
        InviteScriptee script;
        InviteTemporaire garde(script);
        const double v = str_en_reel(QString::fromUtf8(c.texte));
        EXPECT_DOUBLE_EQ(v, c.attendu) << c.texte;
        EXPECT_EQ(!script.vus.isEmpty(), c.message) << c.texte;
        if (c.message) {
            EXPECT_TRUE(script.vus.first().startsWith(QStringLiteral("EConvertError\n\r"))) << c.texte;
        }
    }
}

TEST_P(Lecture, EstNombreAccepteFormulesEtRefuseDates)
{
    // Stricter than str_en_reel: "<0,5" and "12 mg" are refused here although a value can be read
    // from them. One slash is a quotient, two make a date.
    const std::pair<const char*, bool> cas[] = {
        {"12/05/2003", false}, {"1/4", true},    {"2*3", true},    {"-", false},  {"<0,5", false},
        {"", false},           {"  ", false},    {"1,5", true},    {"1.5", true}, {"1.9e-06", true},
        {"abc", false},        {"  12  ", true}, {"12 mg", false}, {"3E2", true},
    };
    for (auto [texte, attendu] : cas)
        EXPECT_EQ(est_nombre(QString::fromUtf8(texte)), attendu) << texte;
}

TEST_P(Lecture, StrEnEntierNeGardeQueLesChiffres)
{
    // Signs and separators are dropped with the rest, so "-5" gives 5 and "1,5" gives 15.
    EXPECT_EQ(str_en_entier(u"A12b3"), 123);
    EXPECT_EQ(str_en_entier(u"-5"), 5);
    EXPECT_EQ(str_en_entier(u"1,5"), 15);
    EXPECT_EQ(str_en_entier(u"abc"), 0);
    EXPECT_EQ(str_en_entier(u""), 0);
    EXPECT_EQ(str_en_entier(u"0042"), 42);
    // The largest whole number still reads; one more reads as none.
    EXPECT_EQ(str_en_entier(u"9223372036854775807"), std::numeric_limits<long long>::max());
    EXPECT_EQ(str_en_entier(u"9223372036854775808"), 0);
    EXPECT_EQ(str_en_entier(u"n° 99999999999999999999 x"), 0);
    EXPECT_EQ(garder_chiffres(u"a1 b2-3"), QStringLiteral("123"));
}

SOUS_LES_DEUX_SEPARATEURS(Lecture);

class Ecriture : public SousSeparateur {};

TEST_P(Ecriture, ReelEnStrPointEcritAvecUnPointQuelQueSoitLeSysteme)
{
    // Fifteen significant digits are kept, which turns 0.1 + 0.2 into 0.3. The exponent form
    // starts below 0.0001 and from 1E15 up, with neither a plus sign nor padding zeros.
    const std::pair<double, const char*> cas[] = {
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {0, "0"},
        {100, "100"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.9e-6, "1.9E-6"},
        {-3.25e-8, "-3.25E-8"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {2.5e20, "2.5E20"},
    };
    for (auto [x, attendu] : cas)
        EXPECT_EQ(reel_en_str_point(x), QString::fromLatin1(attendu)) << x;
}

TEST_P(Ecriture, ToutNombreEcritSeRelitALIdentique)
{
    // The comparison is relative because fifteen digits do not restore every double: 1/3 comes
    // back about 1e-15 of its value away.
    const double valeurs[] = {1.5,           0.1,      1.0 / 3, 1.9e-6,  -3.25e-8,
                              6.02214076e23, 2.5e-300, 40.08,   96.0576, -1e-5};
    for (double x : valeurs) {
        const double relu = str_en_reel(reel_en_str_point(x));
        EXPECT_NEAR(relu, x, std::fabs(x) * 1e-14) << x;
        EXPECT_NEAR(str_en_reel(FloatToStr(x)), x, std::fabs(x) * 1e-14) << x;
    }
}

TEST_P(Ecriture, FloatToStrPrendLeSeparateurDuSysteme)
{
    EXPECT_EQ(FloatToStr(1.5), loc("1.5"));
    EXPECT_EQ(FloatToStr(1.9e-6), loc("1.9E-6"));
    // The second argument counts significant digits. 1234.5678 just fits in four, but 123456 has
    // six digits before the separator and takes an exponent.
    EXPECT_EQ(format_general(1234.5678, 4), loc("1235"));
    EXPECT_EQ(format_general(0.012346, 4), loc("0.01235"));
    EXPECT_EQ(format_general(123456, 4), loc("1.235E5"));
}

TEST_P(Ecriture, ChiffresSignificatifsSansExposant)
{
    // Whole digits are never sacrificed to the count: 12345.6 at 4 digits gives 12346, not 12350.
    // Trailing zeros go, so -0.0199984 at 3 digits ends as -0.02.
    const std::tuple<double, int, const char*> cas[] = {{553.408712, 4, "553.4"}, {0.0789778, 4, "0.07898"},
                                                        {12345.6, 4, "12346"},    {-0.0199984, 3, "-0.02"},
                                                        {172.9, 3, "173"},        {0, 4, "0"},
                                                        {1e-7, 2, "1E-7"}};
    for (const auto& [x, n, attendu] : cas)
        EXPECT_EQ(chiffres_significatifs(x, n), loc(attendu)) << x;
}

TEST_P(Ecriture, ReelEnChaineCompleteAGauche)
{
    // width 6, plus 1 for the sign; two blanks per missing character
    EXPECT_EQ(reel_en_chaine(-2.5, 6, 2), QStringLiteral("    ") + loc("-2.50"));
    // Without a sign the width stays 6: four characters leave two missing, hence four blanks. The
    // double nearest 2.675 lies slightly below it, yet the result must round up as the decimal
    // text would.
    EXPECT_EQ(reel_en_chaine(2.675, 6, 2), QStringLiteral("    ") + loc("2.68"));
    // A number wider than the requested width is written whole, never cut.
    EXPECT_EQ(reel_en_chaine(123.456, 3, 1), loc("123.5"));
    // negative decimals: |decimales + 1| digits, no padding
    EXPECT_EQ(reel_en_chaine(3.14159, 5, -3), loc("3.14"));
    EXPECT_EQ(reel_en_chaine(0.5, 5, 0), QStringLiteral("        1"));
}

TEST_P(Ecriture, FormatFloatDesMotifsDuProgramme)
{
    // A 0 in the pattern forces a digit and a # shows one only if needed, so 0.996 under "#0.##"
    // rounds to 1.00 and prints "1". Other text is copied as it stands, and % does not multiply by
    // 100.
    const std::tuple<const char*, double, const char*> cas[] = {
        {"0.##", 2.5, "2.5"},
        {"0.##", 2.0, "2"},
        {"0.##", 0.004, "0"},
        {"0.##", -1.456, "-1.46"},
        {"0.####", 3.14159265, "3.1416"},
        {"0.##########", 1e-7, "0.0000001"},
        {"#0.####", 0.5, "0.5"},
        {"#0.##", 0.996, "1"},
        {"0 %   ", 45.6, "46 %   "},
        {"+0%", 3.4, "+3%"},
        {"0%", -12.5, "-13%"}, // halves round away from zero
        {"0", -0.3, "0"},      // no negative zero
        {"0.0 s", 1.25, "1.3 s"},
        {"0.0 s", 0, "0.0 s"},
        {"000", 7, "007"},
    };
    for (auto [motif, x, attendu] : cas)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(motif), x), loc(attendu)) << motif << " " << x;
}

TEST_P(Ecriture, NormaliserNombreGardeLeDernierSeparateur)
{
    // A mark that occurs twice can only group thousands, so both points go. With two different
    // marks, as in "1,234.56", the last one is the decimal separator.
    QString s = QStringLiteral("1.234.567");
    normaliser_nombre(s);
    EXPECT_EQ(s, QStringLiteral("1234567"));
    s = QStringLiteral("1,234.56");
    normaliser_nombre(s);
    EXPECT_EQ(s, loc("1234.56"));
    // Text without a number becomes one blank, not an empty string.
    s = QStringLiteral("abc");
    normaliser_nombre(s);
    EXPECT_EQ(s, QStringLiteral(" "));
    s = QStringLiteral("2,5");
    normaliser_nombre(s);
    EXPECT_EQ(s, loc("2.5"));
}

TEST_P(Ecriture, SeparateursCorrigesEtRemisEnPoint)
{
    // Both marks are replaced throughout the string, in place, and the ";" is left alone. The
    // second call works on the result of the first.
    QString s = QStringLiteral("1.5;2,5");
    corriger_separateur_decimal(s);
    EXPECT_EQ(s, QString(QStringLiteral("1") + sep() + QStringLiteral("5;2") + sep() + QStringLiteral("5")));
    separateur_en_point(s);
    EXPECT_EQ(s, QStringLiteral("1.5;2.5"));
    EXPECT_EQ(car_separateur_decimal(QLatin1Char('.')), sep());
    EXPECT_EQ(car_separateur_decimal(QLatin1Char(',')), sep());
    EXPECT_EQ(car_separateur_decimal(QLatin1Char('x')), QLatin1Char('x'));
}

SOUS_LES_DEUX_SEPARATEURS(Ecriture);

TEST(Booleens, TexteTrueFalse)
{
    EXPECT_EQ(booleen_en_chaine(true), QStringLiteral("true"));
    EXPECT_EQ(booleen_en_chaine(false), QStringLiteral("false"));
    // The match is exact: a capital letter or a "1" reads as false.
    EXPECT_TRUE(chaine_en_booleen(u"true"));
    EXPECT_FALSE(chaine_en_booleen(u"True"));
    EXPECT_FALSE(chaine_en_booleen(u"1"));
    double a = 1, b = 2;
    echange(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

} // namespace
