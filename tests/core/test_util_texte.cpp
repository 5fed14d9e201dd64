/*
 * Checks the text and colour helpers on literal inputs. The helpers are called directly, with no
 * fixture except Alignement, whose test is parameterised because its numbers depend on the decimal
 * separator. Expected padding is built with blancs, so a wrong count of blanks shows up as a plain
 * text difference. The tests share no state and can run in any order.
 */
#include "core/couleurs.h"
#include "core/separateurs.h"
#include "core/util_texte.h"

namespace {

QString blancs(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Positions count from 1. Two separators in a row enclose an empty field, and position 0 or one
// past the end also gives an empty text. A field comes back trimmed, so " y " reads "y".
TEST(Champs, ExtraitChampGardeLesChampsVides)
{
    const std::tuple<const char*, int, const char*> cas[] = {
        {"a;;b", 1, "a"}, {"a;;b", 2, ""},  {"a;;b", 3, "b"}, {"a;;b", 4, ""},     {"a;b", 0, ""},
        {";a;b", 1, "a"}, {"a;b;", 2, "b"}, {"a;b;", 3, ""},  {" x ; y ", 2, "y"}, {";", 1, ""},
    };
    for (auto [s, n, attendu] : cas)
        EXPECT_EQ(extrait_champ(QString::fromUtf8(s), n, QLatin1Char(';')), QString::fromUtf8(attendu))
            << s << " " << n;
    // An empty text is a case apart: even position 1 gives the marker text, not an empty field.
    EXPECT_EQ(extrait_champ(u"", 1, QLatin1Char(';')), QStringLiteral("_extraitUTIL<>"));
}

TEST(Champs, ExtraitFusionneLesSeparateurs)
{
    // Here a run of separators counts as one, so field 2 of "a;;b" is "b" where extrait_champ
    // returns "".
    EXPECT_EQ(extrait(u"a;;b", 2, QLatin1Char(';')), QStringLiteral("b"));
    EXPECT_EQ(extrait(u"  12   34  56", 3, QLatin1Char(' ')), QStringLiteral("56"));
    EXPECT_EQ(extrait(u"", 1, QLatin1Char(' ')), QStringLiteral("_extraitUTIL<>"));
}

TEST(Champs, ExtraitBarreLitLesCellulesAPlusieursChamps)
{
    EXPECT_EQ(extrait_barre(u"12.5 | 0.62 | 0.9", 1), QStringLiteral("12.5"));
    EXPECT_EQ(extrait_barre(u"12.5 | 0.62 | 0.9", 2), QStringLiteral("0.62"));
    EXPECT_EQ(extrait_barre(u"12.5 | 0.62 | 0.9", 4), QString());
    EXPECT_EQ(extrait_barre(u"", 1), QString()); // an empty cell is an empty field, not an error text
    EXPECT_EQ(extrait_barre(u"oui", 1), QStringLiteral("oui"));
}

// The new text takes the whole width of the field, blanks included. With n past the last field, as
// 5 in "a|b", the whole text becomes the new value.
TEST(Champs, RemplaceChampBarre)
{
    const std::tuple<const char*, int, const char*> cas[] = {
        {"oui|2", 1, "x|2"}, {"oui", 1, "x"}, {"a|b|c", 3, "a|b|x"}, {"a|b", 5, "x"}, {"     |2", 1, "x|2"},
    };
    for (auto [s, n, attendu] : cas) {
        QString t = QString::fromUtf8(s);
        remplace_champ_barre(t, n, QStringLiteral("x"));
        EXPECT_EQ(t, QString::fromUtf8(attendu)) << s;
    }
}

TEST(Blancs, TrimsEtSuppression)
{
    EXPECT_EQ(trim_gauche(blancs(3)), blancs(1)); // the last character stays
    EXPECT_EQ(trim_gauche_droite(blancs(3)), QString());
    EXPECT_EQ(trim_gauche(u"  ab "), QStringLiteral("ab "));
    EXPECT_EQ(trim_droite(u"  ab "), QStringLiteral("  ab"));
    EXPECT_EQ(trim_gauche_droite(u"  a b  "), QStringLiteral("a b"));
    EXPECT_EQ(trim_gauche_droite(u"\ta\t"), QStringLiteral("\ta\t")); // only blanks are trimmed
    EXPECT_EQ(supprimer_blancs(u" a\tb c "), QStringLiteral("abc"));
}

TEST(Blancs, AlignementDeuxBlancsParCaractereManquant)
{
    // Two characters are missing from "7" to reach 3, at two blanks apiece: 4 blanks.
    EXPECT_EQ(complete_gauche(u"7", 3), blancs(4) + QStringLiteral("7"));
    EXPECT_EQ(complete_droite(u"ab", 4), QStringLiteral("ab") + blancs(4));
    EXPECT_EQ(complete_gauche(u"abcd", 3), QStringLiteral("abcd"));
    // completer_espaces counts differently: 2 characters are missing, yet 3 blanks follow.
    EXPECT_EQ(completer_espaces(5, u"abc"), QStringLiteral("abc") + blancs(3));
    EXPECT_EQ(completer_espaces(2, u"abc"), QStringLiteral("abc"));
}

class Alignement : public SousSeparateur {};

TEST_P(Alignement, AligneDecimaleSurLeSeparateur)
{
    // One digit stands before the separator and 4 are wanted: 3 missing, hence 6 blanks. Without a
    // separator the whole text counts, so "12" lacks 2 and gets 4.
    EXPECT_EQ(aligne_decimale(loc("3.5"), 4), blancs(6) + loc("3.5"));
    EXPECT_EQ(aligne_decimale(loc("123.5"), 2), loc("123.5"));
    EXPECT_EQ(aligne_decimale(u"12", 4), blancs(4) + QStringLiteral("12"));
}

SOUS_LES_DEUX_SEPARATEURS(Alignement);

TEST(Caracteres, RemplacementsEtMajuscules)
{
    EXPECT_EQ(nb_car(QLatin1Char('|'), u"a|b|c"), 2);
    // The surrounding quotes disappear along with the replacement of the semicolon.
    QString s = QStringLiteral("\"a;b\"");
    remplacer_car_par_chaine(QLatin1Char(';'), QStringLiteral("\t"), s);
    EXPECT_EQ(s, QStringLiteral("a\tb"));
    s = QStringLiteral("a.b.c");
    remplacer_car(QLatin1Char('.'), QLatin1Char(','), s);
    EXPECT_EQ(s, QStringLiteral("a,b,c"));
    EXPECT_EQ(repete_caractere(QLatin1Char('-'), 3), QStringLiteral("---"));
    EXPECT_EQ(repete_caractere(QLatin1Char('-'), 0), QString());
    // Only the unaccented letters change: é stays in lower case.
    EXPECT_EQ(majuscules(u"éab1"), QStringLiteral("éAB1"));
}

TEST(Couleurs, LuminositeEtImpression)
{
    EXPECT_EQ(luminosite(0xFFFFFF), 255);
    // Colours hold red in the low byte and blue in the high one, so 0xFF0000 is blue and 0x0000FF
    // red.
    EXPECT_EQ(luminosite(0xFF0000), 66); // pure blue
    EXPECT_EQ(luminosite(0), 0);
    EXPECT_EQ(couleur_grise(rgb(30, 60, 90)), rgb(60, 60, 60));
    // Mode n leaves black or white, g turns to grey, and c keeps the colour as it is.
    EXPECT_EQ(couleur_impression(0x0000FF, QLatin1Char('n')), clBlack);
    EXPECT_EQ(couleur_impression(0xFFFFFF, QLatin1Char('n')), clWhite);
    EXPECT_EQ(couleur_impression(rgb(30, 60, 90), QLatin1Char('g')), rgb(60, 60, 60));
    EXPECT_EQ(couleur_impression(0x0000FF, QLatin1Char('c')), 0x0000FFu);
}

} // namespace
