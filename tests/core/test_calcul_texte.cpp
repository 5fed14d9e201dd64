// The run's own number texts must give exactly what the general helpers give:
// stored tables are compared and read back by the rest of the program.
#include "core/calcul_texte.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"
#include "separateurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

class TexteCalcul : public SousSeparateur {};

TEST_P(TexteCalcul, ReelEnChaineCommeLeHelperGeneral)
{
    const int formats[][2] = {{5, 5}, {5, 0}, {4, 0}, {5, 2}, {5, 3}, {5, 4}, {5, 10}, {6, 5}, {4, 2}, {4, 3},
                              {9, 8}, {3, 0}, {2, 1}, {4, 5}, {5, -1}, {5, -3}};
    // Ties, values just beside them and widths at their limit included.
    std::vector<double> valeurs = {0, 0.5, 1.5, 2.5, -2.5, 0.125, 1.005, 0.004, 0.04, 0.6, 9.995, 99999.5,
                                   -0.0049, 123456.789, 1e-9, 3.2806035351535825, -1.346606, 1e12, 5e-324,
                                   0.045, 2.675, 1.0000000000000002, 99999.99999999999, 9999.999999999999,
                                   0.30000000000000004, 4.35, 0.000005, 0.0000050000000000001, -0.0000049999};
    for (int i = 1; i < 2000; ++i)
    {
        valeurs.push_back(i / 1000.0 + 0.0005);
        valeurs.push_back(-i / 8.0);
    }
    std::mt19937_64 alea(7);
    std::uniform_real_distribution<double> exposant(-8, 7), signe(-1, 1);
    for (int i = 0; i < 3000; ++i)
        valeurs.push_back((signe(alea) < 0 ? -1 : 1) * std::pow(10.0, exposant(alea)));
    for (double x : valeurs)
        for (const auto& f : formats)
            ASSERT_EQ(reel_en_chaine_calcul(x, f[0], f[1], sep()), reel_en_chaine(x, f[0], f[1]))
                << x << " [" << f[0] << "," << f[1] << "]";
}

TEST_P(TexteCalcul, GeneralCommeFloatToStr)
{
    for (double x : {0.0, 1.0, -2.5, 0.0019023, 1.7007e-6, 1e-4, 0.001, 123456789012345.0, 1234567890123456.0,
                     1e300, -3.14159265358979, 19.02322 / 3}) {
        QString s;
        ajouter_general(s, x, sep());
        EXPECT_EQ(s, FloatToStr(x)) << x;
    }
}

TEST_P(TexteCalcul, EntierArrondiCommeFormatFloat)
{
    for (double x : {0.0, 0.4, 0.5, 2.5, -2.6, -0.4, 99.5, 1234.49999, -100.0}) {
        QString s;
        ajouter_entier_arrondi(s, x);
        EXPECT_EQ(s, FormatFloat(QStringLiteral("0"), x)) << x;
    }
}

TEST_P(TexteCalcul, LectureCommeStrEnReel)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    const char* textes[] = {"12.5", "12,5", " <0.2 ", "3,5 mg/L", "", "-", "E", ".", ",", "abc", "1.5E3x",
                            "  12.5      | 0.62375  | 0.89314", "1e-320", "-0", "+4", "1.234,5", "7.", ".5"};
    for (const char* t : textes) {
        double v = -1;
        const bool ok = lire_reel_calcul(QString::fromUtf8(t), sep(), v);
        const double attendu = str_en_reel(QString::fromUtf8(t));
        EXPECT_EQ(ok, script.vus.isEmpty()) << t;
        EXPECT_EQ(v, attendu) << t;
        script.vus.clear();
    }
}

TEST_P(TexteCalcul, NombreQuiNeSeConvertitPas)
{
    for (const char* t : {"1-2", "1E", "--3", "1e999"}) {
        double v = -1;
        EXPECT_FALSE(lire_reel_calcul(QString::fromUtf8(t), sep(), v)) << t;
        EXPECT_EQ(v, 0) << t;
    }
}

SOUS_LES_DEUX_SEPARATEURS(TexteCalcul);

TEST(TexteCalcul, PremierChampCommeExtraitBarre)
{
    for (const char* t : {"", " ", "12.5", "  12.5    | 0.6 | 1", "|3|4", "||3|4", " | 0.00", "a b | c", "   |"})
        EXPECT_EQ(premier_champ_barre(QString::fromUtf8(t)).toString(), extrait_barre(QString::fromUtf8(t), 1)) << t;
}

} // namespace
