// The run's own number texts must give exactly what the general helpers give:
// stored tables are compared and read back by the rest of the program.
#include "core/calcul_texte.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"
#include "separateurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

class TexteCalcul : public SousSeparateur {};

// The program's rule for reel_en_chaine written out plainly: x to 15
// significant digits, then rounded half away from zero at `decimales`, the
// width padded by two blanks per missing character.
QString reference(double x, int precision, int decimales, QChar sep)
{
    // Works on the absolute value; the sign comes back at the end. 1234.789 gives the digits
    // 123478900000000 and entiers = 4.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string chiffres;
    for (const char* p = buf; *p != 'e'; ++p)
        if (*p != '.') chiffres += *p;
    int entiers = std::atoi(std::strchr(buf, 'e') + 1) + 1; // x = 0.chiffres x 10^entiers
    // Number of digits to keep, down to the last decimal. 1234.789 at 2 decimals keeps 6,
    // "123478"; the next digit, 9, rounds it to "123479", hence 1234.79. Zero or less means that
    // the number starts below the last decimal.
    const int garder = entiers + decimales;
    std::string r =
        garder <= 0 ? std::string() : chiffres.substr(0, static_cast<size_t>(std::min(garder, 15)));
    r.resize(static_cast<size_t>(std::max(garder, 0)), '0');
    // With garder at 0 the first digit alone decides: 0.6 at 0 decimals becomes 1. Below 0 the
    // first dropped digit is a zero, so nothing is rounded up.
    if (garder >= 0 && garder < 15 && chiffres[static_cast<size_t>(garder)] >= '5') {
        int i = static_cast<int>(r.size()) - 1;
        // The carry runs through the nines: 9.995 at 2 decimals keeps "999", turns it into "000",
        // then gets a leading 1 and reads 10.00.
        while (i >= 0 && r[static_cast<size_t>(i)] == '9')
            r[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            r.insert(r.begin(), '1');
            ++entiers;
        } else {
            ++r[static_cast<size_t>(i)];
        }
    }
    // r now holds the digits down to 10^-decimales.
    while (static_cast<int>(r.size()) < decimales + 1)
        r.insert(r.begin(), '0');
    // The zeros added in front guarantee a digit before the separator: 0.045 at 2 decimals is "5"
    // after rounding, then "005", so 0.05.
    const std::string entier = r.substr(0, r.size() - static_cast<size_t>(decimales));
    QString t = QString::fromStdString(entier);
    if (decimales > 0) t += sep + QString::fromStdString(r.substr(r.size() - static_cast<size_t>(decimales)));
    // A negative number that rounds to zero loses its sign: -0.0049 at 2 decimals is 0.00.
    if (x < 0 && r.find_first_not_of('0') != std::string::npos) t.prepend(QLatin1Char('-'));
    // The extra place depends on x, not on the sign written: -0.0049 in [5,2] has a width of 6 for
    // 4 characters, so four blanks go in front.
    const int largeur = precision + (x < 0 ? 1 : 0);
    if (t.size() < largeur) t.prepend(QString(2 * (largeur - t.size()), QLatin1Char(' ')));
    return t;
}

TEST_P(TexteCalcul, ReelEnChaineArrondiALaMainPresDesDemis)
{
    // Each pair is the precision, then the number of decimals.
    const int formats[][2] = {{5, 5}, {5, 0}, {4, 0}, {5, 2}, {5, 3}, {5, 4}, {5, 10},
                              {6, 5}, {4, 2}, {4, 3}, {9, 8}, {3, 0}, {2, 1}, {4, 5}};
    // Ties, values just beside them and widths at their limit included.
    std::vector<double> valeurs = {0,
                                   0.5,
                                   1.5,
                                   2.5,
                                   -2.5,
                                   0.125,
                                   1.005,
                                   0.004,
                                   0.04,
                                   0.6,
                                   9.995,
                                   9999.5,
                                   -0.0049,
                                   1234.789,
                                   1e-9,
                                   3.2806035351535825,
                                   -1.346606,
                                   5e-324,
                                   0.045,
                                   2.675,
                                   1.0000000000000002,
                                   9999.999999999999,
                                   0.30000000000000004,
                                   4.35,
                                   0.000005,
                                   0.0000050000000000001,
                                   -0.0000049999};
    // The first series falls on halves at the third decimal, such as 1.0005, which a double seldom
    // holds exactly; the second has exact ones, such as -0.125.
    for (int i = 1; i < 2000; ++i) {
        valeurs.push_back(i / 1000.0 + 0.0005);
        valeurs.push_back(-i / 8.0);
    }
    // The fixed seed gives the same values at each run, so a failure can be reproduced. Sizes go
    // from 1e-8 to 1000.
    std::mt19937_64 alea(7);
    std::uniform_real_distribution<double> exposant(-8, 3), signe(-1, 1);
    for (int i = 0; i < 3000; ++i)
        valeurs.push_back((signe(alea) < 0 ? -1 : 1) * std::pow(10.0, exposant(alea)));
    // The factor 0.99 in the width test also leaves out numbers that rounding would carry to one
    // more digit, as 9999.5 in [4,0].
    for (double x : valeurs)
        for (const auto& f : formats) {
            // Numbers wider than the format are written in the general format: not this rule.
            if (std::fabs(x) >= std::pow(10.0, f[0] + (x < 0 ? 1 : 0)) * 0.99) continue;
            const QString attendu = reference(x, f[0], f[1], sep());
            ASSERT_EQ(reel_en_chaine(x, f[0], f[1]), attendu) << x << " [" << f[0] << "," << f[1] << "]";
            // The appending form must keep what the string already holds and put its padding after
            // it.
            QString s = QStringLiteral("a");
            ajouter_reel_en_chaine(s, x, f[0], f[1]);
            ASSERT_EQ(s, QLatin1Char('a') + attendu) << x;
        }
}

TEST_P(TexteCalcul, LectureCommeStrEnReel)
{
    // str_en_reel reports an unreadable text through the prompt; the scripted one collects these
    // messages in vus, where the test can look for them.
    InviteScriptee script;
    InviteTemporaire garde(script);
    const char* textes[] = {
        "12.5",   "12,5", " <0.2 ", "3,5 mg/L", "",       "-",
        "E",      ".",    ",",      "abc",      "1.5E3x", "  12.5      | 0.62375  | 0.89314",
        "1e-320", "-0",   "+4",     "1.234,5",  "7.",     ".5"};
    for (const char* t : textes) {
        // Starting from -1 shows up a result that was never written.
        double v = -1;
        const bool ok = lire_reel_calcul(QString::fromUtf8(t), sep(), v);
        const double attendu = str_en_reel(QString::fromUtf8(t));
        // The fast reader has no message of its own to check: its false must match a message from
        // str_en_reel. The list is emptied after each text so that one failure does not count for
        // the next.
        EXPECT_EQ(ok, script.vus.isEmpty()) << t;
        EXPECT_EQ(v, attendu) << t;
        script.vus.clear();
    }
}

TEST_P(TexteCalcul, NombreQuiNeSeConvertitPas)
{
    // Made of characters found in numbers, yet not convertible: a sign in the middle, an exponent
    // without digits, a doubled sign, a value beyond the range of a double. Failure must set the
    // result to 0.
    for (const char* t : {"1-2", "1E", "--3", "1e999"}) {
        double v = -1;
        EXPECT_FALSE(lire_reel_calcul(QString::fromUtf8(t), sep(), v)) << t;
        EXPECT_EQ(v, 0) << t;
    }
}

SOUS_LES_DEUX_SEPARATEURS(TexteCalcul);

TEST(TexteCalcul, ChampCommeLesHelpersGeneraux)
{
    // The expected field is whatever extrait_barre gives, including for an empty text, a text
    // without a bar and one that starts with a bar.
    for (const char* t :
         {"", " ", "12.5", "  12.5    | 0.6 | 1", "|3|4", "||3|4", " | 0.00", "a b | c", "   |"}) {
        const QString s = QString::fromUtf8(t);
        EXPECT_EQ(premier_champ_barre(s).toString(), extrait_barre(s, 1)) << t;
    }
}

} // namespace
