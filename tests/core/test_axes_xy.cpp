/*
 * Tests the axes of the X-Y diagram from the typed bounds to the drawn segments. remplir writes
 * rows of text into a grid, bornes_xy checks them and fills a CadreXY, and that frame then drives
 * the mapping and the drawing of axes and ticks. Drawing goes to a recording canvas, whose calls
 * are turned back into segments and texts and compared with positions worked out by hand. A
 * scripted prompt records the messages, so a refusal or a correction can be checked too. The frame
 * spans 100 to 900 both ways, so a full data range covers 800 thousandths.
 */
#include <QString>

#include "separateurs.h"

#include "core/langue.h"
#include "core/programme_neuf.h"
#include "core/reglages_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/invite.h"
#include "render/axes_xy_dessin.h"
#include "render/dessin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace grille_axes_xy;

// One row of an axis grid shaped as the window's: "mini maxi pas déb_pas modulo".
using LigneGrille = const char*;

// Takes exactly five fields separated by single spaces. The size is not among them and is set to
// 22 here, so a test that wants another one must write it after this call. The ASSERT leaves only
// this helper: the caller goes on, with the failure recorded.
void remplir(Grille& g, int ligne, LigneGrille l)
{
    const QStringList c = QString::fromUtf8(l).split(u' ');
    ASSERT_EQ(c.size(), 5) << l;
    g.setCells(mini, ligne, c[0]);
    g.setCells(maxi, ligne, c[1]);
    g.setCells(pas, ligne, c[2]);
    g.setCells(debut_pas, ligne, c[3]);
    g.setCells(modulo, ligne, c[4]);
    g.setCells(taille, ligne, QStringLiteral("22"));
}

// Drawings 1000 pixels wide: thousandths and pixels coincide.
class AxesXY : public ProgrammeNeuf {
protected:
    void SetUp() override
    {
        ProgrammeNeuf::SetUp();
        cadre_xy = CadreXY{};
    }
    void TearDown() override { cadre_xy = CadreXY{}; }
    // Reads the grid into the frame; the bounds must be accepted.
    void cadre(LigneGrille x, LigneGrille y, bool log_x = false, bool log_y = false)
    {
        remplir(grille, ligne_x, x);
        remplir(grille, ligne_y, y);
        options.log_en_x = log_x;
        options.log_en_y = log_y;
        ASSERT_EQ(bornes_xy(options, grille, cadre_xy), BornesXY::valides)
            << script.vus.join(u'|').toStdString();
    }

    Grille grille{9, 3};
    OptionsXY options;
    CadreXY cadre_xy;
    InviteScriptee script;
    // Declared after script, which it refers to: members are destroyed in reverse order, so the
    // prompt outlives its guard.
    InviteTemporaire garde{script};
    CanvasEnregistreur canvas;
    Echelle echelle{1000, 1000};
};

// ---------------------------------------------------------------- bounds

struct CasBornes {
    const char* nom;
    LigneGrille x, y;
    const char* log; // the logarithmic axes: "x", "y", "xy" or ""
    BornesXY resultat;
    // X mini, X maxi, Y mini, Y maxi in the grid afterwards.
    const char* grille_apres;
    // Pieces of the messages shown, in order, separated by '|'.
    const char* messages;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the bytes of
// the structure.
void PrintTo(const CasBornes& c, std::ostream* os)
{
    *os << c.nom;
}

// AxesXY already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Bornes : public AxesXY, public ::testing::WithParamInterface<CasBornes> {};

TEST_P(Bornes, LectureEtVerification)
{
    const CasBornes& c = GetParam();
    remplir(grille, ligne_x, c.x);
    remplir(grille, ligne_y, c.y);
    const QString log = QString::fromUtf8(c.log);
    options.log_en_x = log.contains(u'x');
    options.log_en_y = log.contains(u'y');
    EXPECT_EQ(bornes_xy(options, grille, cadre_xy), c.resultat);
    // The bounds are read back from the grid, not from the frame, because a correction is written
    // into the cells the user sees.
    const QStringList bornes{grille.Cells(mini, ligne_x), grille.Cells(maxi, ligne_x),
                             grille.Cells(mini, ligne_y), grille.Cells(maxi, ligne_y)};
    EXPECT_EQ(bornes.join(u' '), QString::fromUtf8(c.grille_apres));
    // Skipping empty parts turns a case without messages into an empty list, so the size check
    // below requires that nothing was shown. Otherwise split would return one empty piece.
    const QStringList messages = QString::fromUtf8(c.messages).split(u'|', Qt::SkipEmptyParts);
    ASSERT_EQ(script.vus.size(), messages.size()) << script.vus.join(u'|').toStdString();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        EXPECT_TRUE(script.vus[i].contains(messages[i])) << script.vus[i].toStdString();
        EXPECT_TRUE(script.vus[i].endsWith(QStringLiteral("\n\n") + ww(1068))) << script.vus[i].toStdString();
    }
}

const LigneGrille x_0_100 = "0 100 10 0 1";
const LigneGrille y_0_100 = "0 100 10 0 1";
const LigneGrille y_moins_7 = "-7 108 10 0 1";

// Bad logarithmic bounds are replaced: the maximum becomes its absolute value and the minimum a
// hundredth of it, so -5 to -50 becomes 0.5 to 50. If that hundredth is not above 0, as for a
// maximum of 0 or of 1e-322, whose hundredth underflows, the axis becomes 1 to 100. A bad step on
// a linear axis is refused and the grid stays as typed. So is a span no double can hold: -1e308 to
// 1e308 is 2e308 wide.
INSTANTIATE_TEST_SUITE_P(
    XY, Bornes,
    ::testing::Values(
        CasBornes{"lineaires", x_0_100, y_0_100, "", BornesXY::valides, "0 100 0 100", ""},
        // A maximum below the minimum is not refused: the axis runs the other way.
        CasBornes{"inverse", "100 0 10 0 1", y_0_100, "", BornesXY::valides, "100 0 0 100", ""},
        CasBornes{"log_valide", "1 1000 1 0 1", "0.01 10 1 0 1", "xy", BornesXY::valides, "1 1000 0.01 10",
                  ""},
        // Two decades below |maximum|, and the window redraws at once.
        CasBornes{"log_x_min_0", "0 1070 100 0 1", y_0_100, "x", BornesXY::corrigees_redessiner,
                  "10.7 1070 0 100", "X ! 0"},
        CasBornes{"log_x_et_y", "-5 -50 1 0 1", y_moins_7, "xy", BornesXY::corrigees_redessiner,
                  "0.5 50 1.08 108", "X ! -5|Y ! -7"},
        // Y alone waits for the next drawing.
        CasBornes{"log_y_seul", x_0_100, y_moins_7, "y", BornesXY::corrigees_attendre, "0 100 1.08 108",
                  "Y ! -7"},
        CasBornes{"log_maxi_0", "-3 0 1 0 1", y_0_100, "x", BornesXY::corrigees_redessiner, "1 100 0 100",
                  "X ! -3"},
        // A negative maximum with a positive minimum cannot be drawn either.
        CasBornes{"log_maxi_negatif", "5 -20 1 0 1", y_0_100, "x", BornesXY::corrigees_redessiner,
                  "0.2 20 0 100", "X ! -20"},
        // A hundredth of the maximum that is no longer above 0.
        // Equal bounds leave a logarithmic axis no span: two decades below them.
        CasBornes{"log_degenere", "5 5 1 0 1", y_0_100, "x", BornesXY::corrigees_redessiner, "0.05 5 0 100",
                  "X ! 5"},
        CasBornes{"log_maxi_infime", "0 1e-322 1 0 1", y_0_100, "x", BornesXY::corrigees_redessiner,
                  "1 100 0 100", "X ! 0"},
        // One message at a time.
        CasBornes{"pas_x_nul", "0 100 0 0 1", "0 100 -1 0 1", "", BornesXY::invalides, "0 100 0 100", " X "},
        CasBornes{"pas_y_negatif", x_0_100, "0 100 -1 0 1", "", BornesXY::invalides, "0 100 0 100", " Y "},
        CasBornes{"pas_texte", "0 100 abc 0 1", y_0_100, "", BornesXY::invalides, "0 100 0 100", " X "},
        // A step lost in its range would never finish the ticks.
        CasBornes{"pas_minuscule", "0 1e6 1e-3 0 1", y_0_100, "", BornesXY::invalides, "0 1e6 0 100", "5000"},
        CasBornes{"pas_sous_la_precision", x_0_100, "1e10 1e10 1e-9 0 1", "", BornesXY::invalides,
                  "0 100 1e10 1e10", " Y "},
        // On a logarithmic axis the step only picks the labelled multiples.
        CasBornes{"pas_minuscule_log", "1 1000 1e-9 0 1", y_0_100, "x", BornesXY::valides, "1 1000 0 100",
                  ""},
        CasBornes{"etendue_hors_nombres", "-1e308 1e308 1e306 0 1", y_0_100, "", BornesXY::invalides,
                  "-1e308 1e308 0 100", "axe X"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A first step above the minimum is lowered by whole steps until it no longer exceeds it, which
// keeps the ticks in phase: 0 with a step of 10 and a minimum of -7 becomes -10. With 0.35 and a
// step of 0.1, three steps down still leave 0.05, so a fourth gives -0.05.
TEST_F(AxesXY, PremiereGraduationRameneeSousLeMinimum)
{
    struct Cas {
        LigneGrille x;
        double attendu;
    };
    const Cas cas[] = {
        {"0 100 10 25 1", -5},       // 25 - 3 x 10
        {"0 100 10 0 1", 0},         // already on the minimum
        {"0 100 10 -1000 1", -1000}, // far below: kept
        {"-7 100 10 0 1", -10},
        {"0 100 10 1e9 1", 0},       // a hundred million steps above: brought down at once
        {"0 100 0.1 0.35 1", -0.05}, // 0.35 is stored just under 3.5 steps
    };
    for (const Cas& c : cas) {
        remplir(grille, ligne_x, c.x);
        remplir(grille, ligne_y, y_0_100);
        ASSERT_EQ(bornes_xy(options, grille, cadre_xy), BornesXY::valides);
        EXPECT_NEAR(cadre_xy.debut_pas_x, c.attendu, 1e-12) << c.x;
    }
}

TEST_F(AxesXY, CadreEtendueEtModulo)
{
    // Equal bounds would leave a span of 0 for the mapping to divide by, so 1000 takes its place;
    // on Y, 108 - (-7) gives 115. The Y origin is 900 and not 100 because drawing positions grow
    // downwards and the minimum sits at the bottom.
    cadre("5 5 1 0 abc", "-7 108 10 0 -3");
    EXPECT_EQ(cadre_xy.x_origine, 100);
    EXPECT_EQ(cadre_xy.y_origine, 900);
    EXPECT_EQ(cadre_xy.longueur_x, 800);
    EXPECT_EQ(cadre_xy.longueur_y, 800);
    EXPECT_EQ(cadre_xy.etendue_x, 1000); // equal bounds
    EXPECT_EQ(cadre_xy.etendue_y, 115);
    EXPECT_EQ(cadre_xy.modulo_x, 1); // no digits
    EXPECT_EQ(cadre_xy.modulo_y, 3); // digits only
}

TEST_F(AxesXY, LaGrilleDeLaFenetreParDefautEstValable)
{
    ReglagesFenetres& rf = reglages_fenetres();
    // The grid lives in the global settings, so it is put back to its defaults before being
    // judged. Those defaults must pass without a message, and their first Y step must already be
    // brought below the minimum of -7.
    rf.reinitialiser();
    EXPECT_EQ(bornes_xy(options, rf.xy.axes, cadre_xy), BornesXY::valides);
    EXPECT_EQ(cadre_xy.x_mini, 1);
    EXPECT_EQ(cadre_xy.x_maxi, 1070);
    EXPECT_EQ(cadre_xy.y_mini, -7);
    EXPECT_EQ(cadre_xy.debut_pas_y, -10);
    EXPECT_TRUE(script.vus.isEmpty());
}

// ---------------------------------------------------------------- mapping

struct CasPosition {
    const char* nom;
    LigneGrille x, y;
    bool log_x, log_y;
    double vx, vy;
    QPoint attendu;
};

void PrintTo(const CasPosition& c, std::ostream* os)
{
    *os << c.nom;
}

class Positions : public AxesXY, public ::testing::WithParamInterface<CasPosition> {};

// On a linear axis x is 100 + 800 * (v - mini) / span and y is 900 minus the same fraction of 800:
// on 0 to 100, a point (50, 25) falls at (500, 700). Values outside the bounds are not clipped to
// the frame: -10 gives x = 20 and 150 gives y = -300.
TEST_P(Positions, DonneesVersMilliemes)
{
    const CasPosition& c = GetParam();
    cadre(c.x, c.y, c.log_x, c.log_y);
    EXPECT_EQ(donnees_vers_milliemes(cadre_xy, c.vx, c.vy), c.attendu);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const LigneGrille decades = "1 1000 1 0 1";

// In the rounding cases 1 falls at 100.5 and 3 at 101.5, expected as 100 and 102; rounding halves
// up would give 101 for the first. On a reversed axis the fraction still runs from the first
// bound: 25 on 100 to 0 is three quarters along, at 700. A value with no logarithm, or one that is
// not a number, goes to the axis origin, (100, 900).
INSTANTIATE_TEST_SUITE_P(
    XY, Positions,
    ::testing::Values(
        CasPosition{"milieu", x_0_100, y_0_100, false, false, 50, 25, {500, 700}},
        CasPosition{"bornes", x_0_100, y_0_100, false, false, 100, 0, {900, 900}},
        CasPosition{"hors_cadre", x_0_100, y_0_100, false, false, -10, 150, {20, -300}},
        // 1600 units over 800 thousandths: halves go to the even neighbour.
        CasPosition{"demi_vers_pair", "0 1600 100 0 1", y_0_100, false, false, 1, 0, {100, 900}},
        CasPosition{"demi_vers_pair_2", "0 1600 100 0 1", y_0_100, false, false, 3, 0, {102, 900}},
        CasPosition{"bornes_egales", "5 5 1 0 1", y_0_100, false, false, 505, 0, {500, 900}},
        CasPosition{"inverse", "100 0 10 0 1", y_0_100, false, false, 25, 0, {700, 900}},
        // log10(10) / 3 of 800 = 266.7; log10(2) / 3 of 800 = 80.3.
        CasPosition{"log_decade", decades, decades, true, true, 10, 100, {367, 367}},
        CasPosition{"log_deux", decades, decades, true, true, 2, 1000, {180, 100}},
        CasPosition{"log_nul_sur_l_axe", decades, decades, true, true, 0, -5, {100, 900}},
        CasPosition{"log_inverse", "1000 1 1 0 1", y_0_100, true, false, 10, 0, {633, 900}},
        // Far off the frame: held a thousand drawings away, not overflowing.
        CasPosition{"tres_loin", "0 1 1 0 1", y_0_100, false, false, 1e15, 0, {1000100, 900}},
        CasPosition{"pas_un_nombre", x_0_100, y_0_100, false, false, nan, nan, {100, 900}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The bounds refuse equal logarithmic bounds; a frame made otherwise still
// maps them over one decade rather than dividing by zero.
TEST_F(AxesXY, LogBornesEgalesSansDivisionParZero)
{
    // Filled by hand because bornes_xy would replace the bounds 10 and 10. 100 is one decade above
    // 10, and with a single decade across the 800 thousandths it lands on the right edge, 900.
    CadreXY c;
    c.log_x = true;
    c.x_mini = c.x_maxi = 10;
    EXPECT_EQ(donnees_vers_milliemes(c, 100, 0).x(), 900);
}

TEST_F(AxesXY, MilliemesVersDonneesToujoursLineaire)
{
    // Position 500 is halfway along X, hence 50. Y position 100 is the top of the frame and gives
    // the maximum, 108, while 900 gives the minimum, -7.
    cadre(x_0_100, "-7 108 10 0 1");
    double x = 0, y = 0;
    milliemes_vers_donnees(cadre_xy, 500, 100, x, y);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 108);
    milliemes_vers_donnees(cadre_xy, 100, 900, x, y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, -7);
    // A logarithmic axis reads back logarithmically: the middle of 1..1000 is
    // 10^1.5, and a value read from a position is drawn at that position again.
    cadre(decades, y_0_100, true, false);
    milliemes_vers_donnees(cadre_xy, 500, 500, x, y);
    EXPECT_NEAR(x, 31.6227766, 1e-6);
    EXPECT_DOUBLE_EQ(y, 50);
    // The value read back is not rounded, so mapping it again must return the same whole
    // thousandth, between ticks as well: 233 stands for about 3.15 on this axis.
    for (int px : {100, 233, 517, 900}) {
        milliemes_vers_donnees(cadre_xy, px, 500, x, y);
        EXPECT_EQ(donnees_vers_milliemes(cadre_xy, x, y).x(), px);
    }
}

// ---------------------------------------------------------------- tick values

std::vector<double> valeurs(const std::vector<GraduationLineaire>& g)
{
    std::vector<double> v;
    for (const auto& x : g)
        v.push_back(x.valeur);
    return v;
}

// A tick is the start plus its rank times the step, kept when it lies beyond the minimum and not
// beyond the maximum. With a start of -5 and a step of 10, rank 0 is below the range and rank 1
// gives 5. The values come out in increasing order even on a reversed axis, where 100, the first
// bound, is the one left out.
TEST(GraduationsLineaires, DuMinimumExcluAuMaximumInclus)
{
    struct Cas {
        const char* nom;
        double mini, maxi, debut, pas;
        std::vector<double> attendu;
        long long premier_rang;
    };
    // In "debut_tres_loin" the rank starts at 1 again: counted from -1e20 it would not fit in a
    // long long. A step of 1e-6 over a span of 1 would mean a million ticks, and the list comes
    // back empty instead.
    const Cas cas[] = {
        {"dizaines", 0, 100, 0, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 1},
        {"decalees", 0, 100, -5, 10, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}, 1},
        // 3 x 0.1 is stored above 0.3: the last tick is kept all the same.
        {"dixiemes", 0, 0.3, 0, 0.1, {0.1, 0.2, 0.30000000000000004}, 1},
        // -0.3 + 3 x 0.1 is a hair above 0: written as 0.
        {"zero_exact", -0.35, 0.15, -0.3, 0.1, {-0.3, -0.2, -0.1, 0, 0.1}, 0},
        {"inverse", 100, 0, 0, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 0},
        {"debut_tres_loin", 0, 3, -1e20, 1, {1, 2, 3}, 1},
        {"rien_dedans", 0, 5, 0, 10, {}, 0},
        {"trop_de_graduations", 0, 1, 0, 1e-6, {}, 0},
    };
    for (const Cas& c : cas) {
        const auto g = graduations_lineaires(c.mini, c.maxi, c.debut, c.pas);
        const auto v = valeurs(g);
        ASSERT_EQ(v.size(), c.attendu.size()) << c.nom;
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], c.attendu[i], 1e-12) << c.nom << " " << i;
        // Two cases expect no tick, and front() on an empty vector is undefined.
        if (!g.empty()) {
            EXPECT_EQ(g.front().rang, c.premier_rang) << c.nom;
        }
    }
    // Exactly 0, so that the label reads "0".
    EXPECT_EQ(valeurs(graduations_lineaires(-0.35, 0.15, -0.3, 0.1))[3], 0.0);
}

// Returns the largest k * 10^n, with k from 1 to 9, that does not exceed x, and sets k: 250 gives
// 200 and k = 2. Exact powers are the delicate ones, since a logarithm a hair too low would turn
// 1000 into 900 with k = 9. The tolerance is relative because the values run from 1e-300 to 3e15.
TEST(GraduationsLog, DecadeDessous)
{
    struct Cas {
        double x, attendu;
        int k;
    };
    const Cas cas[] = {{250, 200, 2},   {7.3, 7, 7},        {0.7, 0.7, 7}, {0.5, 0.5, 5},
                       {10, 10, 1},     {1000, 1000, 1},    {999, 900, 9}, {5e-12, 5e-12, 5},
                       {3e15, 3e15, 3}, {1e-300, 1e-300, 1}};
    for (const Cas& c : cas) {
        int k = 0;
        EXPECT_NEAR(decade_dessous(c.x, k), c.attendu, c.attendu * 1e-12) << c.x;
        EXPECT_EQ(k, c.k) << c.x;
    }
}

struct Attendues {
    std::vector<double> valeurs;
    std::vector<double> decades;
};

Attendues attendues(const std::vector<GraduationLog>& g)
{
    Attendues a;
    for (const auto& x : g) {
        a.valeurs.push_back(x.valeur);
        if (x.decade) a.decades.push_back(x.valeur);
    }
    return a;
}

// The sizes are compared first because both vectors are then read with the same index. The
// tolerance follows the expected value, as one list can cover several decades.
void comparer(const std::vector<double>& vu, const std::vector<double>& attendu, const char* nom)
{
    ASSERT_EQ(vu.size(), attendu.size()) << nom;
    for (size_t i = 0; i < vu.size(); ++i)
        EXPECT_NEAR(vu[i], attendu[i], attendu[i] * 1e-12) << nom << " " << i;
}

TEST(GraduationsLog, MultiplesEtDecades)
{
    // Each decade brings nine ticks, from twice its lower end to its upper end, so 1 to 1000 gives
    // 27. The minimum itself is not a tick, while the maximum is.
    const auto trois = attendues(graduations_log(1, 1000, 1));
    comparer(trois.valeurs, {2,  3,  4,  5,   6,   7,   8,   9,   10,  20,  30,  40,  50,  60,
                             70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
             "1..1000");
    comparer(trois.decades, {10, 100, 1000}, "1..1000");

    // From 0.5 (k = 5) to 50, which closes the list.
    const auto demi = attendues(graduations_log(0.5, 50, 1));
    comparer(demi.valeurs, {0.6, 0.7, 0.8, 0.9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50}, "0.5..50");
    comparer(demi.decades, {1, 10}, "0.5..50");

    // Reversed: the minimum, now the upper end, is left out.
    const auto inverse = attendues(graduations_log(100, 1, 1));
    // Neither 1 nor 100 is in the list, whereas a reversed linear axis keeps its lower end.
    comparer(inverse.valeurs, {2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90}, "100..1");

    // Below the range the shared rounding knows, and far above it.
    EXPECT_EQ(graduations_log(1e-12, 1e-11, 1).size(), 9u);
    // 2e12 is the minimum and left out, so 3e12 to 9e12 and 1e13 remain, eight in all. The line
    // above starts on a power of ten and has nine.
    EXPECT_EQ(graduations_log(2e12, 1e13, 1).size(), 8u);
    // 0 has no logarithm: the list is empty rather than endless.
    EXPECT_TRUE(graduations_log(0, 10, 1).empty());
}

// The tick that closes a decade still carries that decade's step: 10 has 2, and the step becomes
// 20 only from 20 on.
TEST(GraduationsLog, PasMultiplieParDixADecade)
{
    const auto g = graduations_log(1, 1000, 2);
    ASSERT_FALSE(g.empty());
    for (const auto& x : g) {
        const double attendu = x.valeur <= 10 ? 2 : x.valeur <= 100 ? 20 : 200;
        EXPECT_DOUBLE_EQ(x.pas, attendu) << x.valeur;
    }
}

// A tick is labelled when (v - start) / step is a whole number, within a small tolerance. 6 / 2
// passes and 3 / 2 does not, while 7 passes with a start of 1 because (7 - 1) / 2 is 3.
TEST(GraduationsLog, MultiplesChiffres)
{
    struct Cas {
        double v, debut, pas;
        bool chiffre;
    };
    const Cas cas[] = {{6, 0, 2, true},
                       {3, 0, 2, false},
                       {60, 0, 20, true},
                       {50, 0, 20, false},
                       {5, 0, 5, true},
                       {7, 0, 10, false},
                       {7, 1, 2, true},
                       // 3 x 0.1 over 0.1 is not quite 3.
                       {3 * 0.1, 0, 0.1, true},
                       {0.7000000000000001, 0, 0.1, true}};
    for (const Cas& c : cas)
        EXPECT_EQ(graduation_log_chiffree(c.v, c.debut, c.pas), c.chiffre) << c.v << " " << c.pas;
}

// ---------------------------------------------------------------- drawing

struct Segment {
    QPoint de, a;
    CouleurGdi couleur;
};

// The colour is that of the pen recorded with the call itself, so later changes of pen do not
// affect it.
std::vector<Segment> segments(const CanvasEnregistreur& c)
{
    std::vector<Segment> r;
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        r.push_back({a.points.value(0), a.points.value(1), a.etat.couleur_crayon});
    return r;
}

// Segments leaving from p, of any colour (nullopt) or of one.
std::vector<Segment> depuis(const std::vector<Segment>& s, QPoint p, std::optional<CouleurGdi> couleur = {})
{
    // The drawing order is kept: XLogTroisDecades relies on it to tell which of several lines lies
    // on top.
    std::vector<Segment> r;
    for (const Segment& x : s)
        if (x.de == p && (!couleur || x.couleur == *couleur)) r.push_back(x);
    return r;
}

bool contient(const std::vector<Segment>& s, QPoint de, QPoint a, CouleurGdi couleur)
{
    for (const Segment& x : s)
        if (x.de == de && x.a == a && x.couleur == couleur) return true;
    return false;
}

class DessinAxes : public AxesXY {
protected:
    void SetUp() override
    {
        AxesXY::SetUp();
        // Four different colours, so that the colour of a segment or text tells which part of the
        // axis it belongs to.
        options.couleur_grille = rgb(1, 2, 3);
        options.couleur_axes = rgb(4, 5, 6);
        options.couleur_graduations = clRed;
        options.couleur_chiffres = clNavy;
        canvas.definir_hauteur_police(22);
    }
};

TEST_F(DessinAxes, XLineaireModuloDeux)
{
    cadre("0 100 10 0 2", y_0_100);
    axe_x_lineaire(canvas, echelle, options, 100, 900, 10, cadre_xy);
    const auto s = segments(canvas);
    EXPECT_TRUE(contient(s, {100, 900}, {900, 900}, options.couleur_axes)); // the axis
    // Each unit is 8 thousandths wide, so 20 falls at 260. With a modulo of 2, every second tick
    // has the full length of 10 passed to the call and the others half of it; the grid line is
    // drawn at each tick regardless.
    for (int v = 10; v <= 100; v += 10) {
        const int px = 100 + v * 8;
        const int bout = (v / 10) % 2 == 0 ? 910 : 905; // 20, 40 ... long
        EXPECT_TRUE(contient(s, {px, 900}, {px, bout}, clRed)) << v;
        EXPECT_TRUE(contient(s, {px, 900}, {px, 100}, options.couleur_grille)) << v;
    }
    EXPECT_EQ(depuis(s, {900, 900}, options.couleur_grille).size(),
              2u); // right frame edge, and the grid at 100
    // The two ends are written first, then the labels of the long ticks in increasing order. 100
    // is both an end and a long tick, so it appears twice.
    EXPECT_EQ(canvas.textes(), QStringList({QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("20"),
                                            QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("80"),
                                            QStringLiteral("100")}));
    const AppelCanvas* zero = canvas.appel_du_texte(QStringLiteral("0"));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->points.value(0), QPoint(100, 910));
    EXPECT_EQ(zero->etat.alignement_texte, alignement::centre | alignement::haut);
    EXPECT_EQ(zero->etat.police.couleur, clNavy);
}

TEST_F(DessinAxes, XLineaireDebutDecale)
{
    cadre("0 100 10 25 1", y_0_100);
    axe_x_lineaire(canvas, echelle, options, 100, 900, 10, cadre_xy);
    const auto s = segments(canvas);
    // The start of 25 has been lowered to -5, so the ticks fall on 5, 15 and so on up to 95, and
    // position 180, which is 10, must stay bare.
    for (int v = 5; v < 100; v += 10)
        EXPECT_TRUE(contient(s, {100 + v * 8, 900}, {100 + v * 8, 910}, clRed)) << v;
    EXPECT_TRUE(depuis(s, {180, 900}).empty()); // nothing at 10
}

TEST_F(DessinAxes, PetitePoliceSansChiffres)
{
    cadre(x_0_100, y_0_100);
    // At 5 pixels the labels are dropped, but the axes and their ticks are still drawn.
    canvas.definir_hauteur_police(5);
    axe_x_lineaire(canvas, echelle, options, 100, 900, 10, cadre_xy);
    axe_y_lineaire(canvas, echelle, options, 100, 900, 10, cadre_xy);
    EXPECT_TRUE(canvas.textes().isEmpty());
    EXPECT_FALSE(segments(canvas).empty());
}

TEST_F(DessinAxes, YLineaire)
{
    cadre(x_0_100, "0 50 10 0 1");
    axe_y_lineaire(canvas, echelle, options, 100, 900, 10, cadre_xy);
    const auto s = segments(canvas);
    EXPECT_TRUE(contient(s, {100, 900}, {100, 100}, options.couleur_axes));
    EXPECT_TRUE(contient(s, {100, 100}, {900, 100}, options.couleur_grille)); // top edge
    // 20 lies 320 thousandths up.
    EXPECT_TRUE(contient(s, {100, 580}, {90, 580}, clRed));
    EXPECT_TRUE(contient(s, {100, 580}, {900, 580}, options.couleur_grille));
    const AppelCanvas* vingt = canvas.appel_du_texte(QStringLiteral("20"));
    ASSERT_NE(vingt, nullptr);
    // The tick ends at 90 and the label is aligned on its right edge 5 further left. Its baseline
    // is 10 below the tick's 580, which brings the 22-pixel text about level with the tick.
    EXPECT_EQ(vingt->points.value(0), QPoint(85, 590));
    EXPECT_EQ(vingt->etat.alignement_texte, alignement::droite | alignement::ligne_de_base);
    EXPECT_EQ(canvas.textes().size(), 7); // 0, 50, then 10 .. 50
}

TEST_F(DessinAxes, AxeInverseGradue)
{
    // 75 is a quarter of the way from 100 to 0, hence position 300. The ends are written in axis
    // order, 100 then 0, but the ticks follow in increasing order.
    cadre("100 0 25 0 1", y_0_100);
    axe_x_lineaire(canvas, echelle, options, 100, 900, 10, cadre_xy);
    // 100 on the left, 0 on the right, ticks at 75, 50, 25 and at the end 0.
    EXPECT_EQ(canvas.textes(),
              QStringList({QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75")}));
    EXPECT_TRUE(contient(segments(canvas), {300, 900}, {300, 910}, clRed)); // 75
}

TEST_F(DessinAxes, XLogTroisDecades)
{
    cadre(decades, y_0_100, true, false);
    axe_x_log(canvas, echelle, options, 100, 900, 10, cadre_xy);
    const auto s = segments(canvas);
    EXPECT_TRUE(contient(s, {100, 900}, {900, 900}, options.couleur_grille));
    // 2: log10(2) / 3 of 800 = 80.3; decades every 266.7.
    EXPECT_TRUE(contient(s, {180, 900}, {180, 905}, clRed));
    EXPECT_TRUE(contient(s, {180, 900}, {180, 100}, options.couleur_grille));
    for (int px : {367, 633}) {
        EXPECT_TRUE(contient(s, {px, 900}, {px, 910}, clRed)) << px;
        EXPECT_TRUE(contient(s, {px, 900}, {px, 100}, rgb(100, 100, 100))) << px;
    }
    // At 1000 the decade's grey line, then the end in the grid colour over it.
    const auto fin = depuis(s, {900, 900});
    ASSERT_EQ(fin.size(), 4u);
    EXPECT_EQ(fin[1].couleur, rgb(100, 100, 100));
    EXPECT_EQ(fin[3].couleur, options.couleur_grille);
    // 800 and 900 fall within 30 thousandths of the end: no label there.
    QStringList attendus{QStringLiteral("1")};
    // 700 lands at 859, 41 from the end, and keeps its label, while 800 at 874 and 900 at 888 lose
    // theirs. Unlike on the linear axis, the end label is written last, hence the second 1000.
    for (int v : {2,  3,  4,  5,  6,   7,   8,   9,   10,  20,  30,  40,   50,
                  60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 1000, 1000})
        attendus << QString::number(v);
    EXPECT_EQ(canvas.textes(), attendus);
    for (const AppelCanvas& t : canvas.appels_nommes(QStringLiteral("texte")))
        EXPECT_EQ(t.etat.police.couleur, clNavy) << t.texte.toStdString();
}

TEST_F(DessinAxes, XLogLePasChoisitLesMultiplesChiffres)
{
    cadre("1 1000 2 0 1", y_0_100, true, false);
    axe_x_log(canvas, echelle, options, 100, 900, 10, cadre_xy);
    // The step of 2 becomes 20 and then 200, so each decade labels the same multiples. 800 would
    // be one of them but lies too close to the end to be written.
    EXPECT_EQ(canvas.textes(),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"),
                           QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("20"),
                           QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("80"),
                           QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("400"),
                           QStringLiteral("600"), QStringLiteral("1000"), QStringLiteral("1000")}));
}

TEST_F(DessinAxes, XLogDepuisUnDemi)
{
    cadre("0.5 50 10 0 1", y_0_100, true, false);
    axe_x_log(canvas, echelle, options, 100, 900, 10, cadre_xy);
    // "pas" 10 labels no multiple in the first decade nor after: only 1, 10 and the ends.
    EXPECT_EQ(canvas.textes(), QStringList({QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("10"),
                                            QStringLiteral("50"), QStringLiteral("50")}));
    // 0.6 is the first tick: log10(1.2) / 2 of 800 = 31.7.
    const auto s = segments(canvas);
    EXPECT_TRUE(contient(s, {132, 900}, {132, 905}, clRed));
    EXPECT_TRUE(depuis(s, {100, 900}, clRed).empty()); // no tick on the minimum itself
}

TEST_F(DessinAxes, YLog)
{
    cadre(x_0_100, decades, false, true);
    axe_y_log(canvas, echelle, options, 100, 900, 10, cadre_xy);
    const auto s = segments(canvas);
    EXPECT_TRUE(contient(s, {100, 900}, {100, 100}, options.couleur_grille));
    // On three decades 10 is a third of the way up, 900 - 266.7 = 633, and its tick is 10 long. 2
    // is at 900 - 80.3 = 820, with a tick of half that length.
    EXPECT_TRUE(contient(s, {100, 633}, {90, 633}, clRed)); // 10
    EXPECT_TRUE(contient(s, {100, 820}, {95, 820}, clRed)); // 2
    EXPECT_TRUE(contient(s, {100, 633}, {900, 633}, rgb(100, 100, 100)));
    const AppelCanvas* haut = canvas.appel_du_texte(QStringLiteral("1000"));
    ASSERT_NE(haut, nullptr);
    EXPECT_EQ(haut->points.value(0), QPoint(85, 110));
    EXPECT_EQ(haut->etat.alignement_texte, alignement::droite | alignement::ligne_de_base);
    EXPECT_FALSE(canvas.textes().contains(QStringLiteral("900")));
}

TEST_F(DessinAxes, NoirEtBlanc)
{
    // The grey of the decade lines has to give way as well as the four colours chosen in SetUp.
    options.mode_couleurs = mode_noir_blanc;
    cadre(decades, y_0_100, true, false);
    axe_x_log(canvas, echelle, options, 100, 900, 10, cadre_xy);
    for (const Segment& x : segments(canvas))
        EXPECT_EQ(x.couleur, clBlack);
    for (const AppelCanvas& t : canvas.appels_nommes(QStringLiteral("texte")))
        EXPECT_EQ(t.etat.police.couleur, clBlack);
}

TEST_F(DessinAxes, LesDeuxAxesChacunASaTaille)
{
    cadre(decades, "0 50 10 0 1", true, false);
    grille.setCells(taille, ligne_x, QStringLiteral("30"));
    grille.setCells(taille, ligne_y, QStringLiteral("5"));
    // At this scale a thousandth is half a pixel: the size of 30 on X becomes 15 pixels, and the
    // frame corner (100, 900) becomes (50, 450).
    echelle = Echelle(500, 500); // the sizes are thousandths too
    ProblemesDessin problemes;
    dessiner_axes_xy(canvas, echelle, options, grille, problemes, cadre_xy);
    // X logarithmic at 15 pixels: its labels; Y linear at 2 pixels: none.
    const auto textes = canvas.appels_nommes(QStringLiteral("texte"));
    ASSERT_FALSE(textes.isEmpty());
    for (const AppelCanvas& t : textes)
        EXPECT_EQ(t.etat.police.hauteur, 15) << t.texte.toStdString();
    EXPECT_EQ(textes.front().texte, QStringLiteral("1"));
    EXPECT_TRUE(
        contient(segments(canvas), {50, 450}, {50, 50}, options.couleur_axes)); // the Y axis, linear colour
    EXPECT_TRUE(problemes.vide());

    canvas.vider();
    // A size that is not a number is reported once and does not stop the drawing.
    grille.setCells(taille, ligne_y, QStringLiteral("2x"));
    dessiner_axes_xy(canvas, echelle, options, grille, problemes, cadre_xy);
    EXPECT_EQ(problemes.liste().size(), 1);
    EXPECT_TRUE(canvas.appel_du_texte(QStringLiteral("50")) != nullptr); // at 22 thousandths: labelled
}

TEST_F(DessinAxes, Bissectrice)
{
    // The line y = x is drawn only over the range both axes share, here 5 to 10. X = 5 is halfway,
    // at 500, and Y = 10 is a third of the way up, at 900 - 266.7 = 633.
    cadre("0 10 1 0 1", "5 20 1 0 1");
    bissectrice(canvas, echelle, options, cadre_xy);
    // From (5, 5) to (10, 10): 15 units of Y over 800.
    const auto s = segments(canvas);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].de, QPoint(500, 900));
    EXPECT_EQ(s[0].a, QPoint(900, 633));
    EXPECT_EQ(s[0].couleur, options.couleur_grille);

    // Axes that share no range: no line outside the frame.
    canvas.vider();
    cadre("0 10 1 0 1", "20 30 1 0 1");
    bissectrice(canvas, echelle, options, cadre_xy);
    EXPECT_TRUE(segments(canvas).empty());
}

TEST_F(AxesXY, TextePlace)
{
    struct Cas {
        char h, v;
        int alignement;
    };
    // The letters place the text relative to the point, so the alignment is the opposite side: 'd'
    // aligns the text's left edge, letting it run to the right, and 'b' aligns its top, putting it
    // below. Letters that match nothing fall back to left and top.
    const Cas cas[] = {{'c', 'b', alignement::centre | alignement::haut},
                       {'d', 'h', alignement::gauche | alignement::bas},
                       {'g', 'L', alignement::droite | alignement::ligne_de_base},
                       {'x', 'y', alignement::gauche | alignement::haut}};
    echelle = Echelle(500, 500);
    for (const Cas& c : cas) {
        canvas.vider();
        // Set to a pair that none of the cases expects, so that the last check of the loop shows
        // the caller's alignment was put back.
        canvas.definir_alignement_texte(alignement::centre | alignement::bas);
        texte_place(canvas, echelle, 200, 400, QStringLiteral("t"), QLatin1Char(c.h), QLatin1Char(c.v));
        ASSERT_EQ(canvas.appels().size(), 1);
        const AppelCanvas& a = canvas.appels().front();
        EXPECT_EQ(a.points.value(0), QPoint(100, 200)) << c.h;
        EXPECT_EQ(a.etat.alignement_texte, c.alignement) << c.h << c.v;
        EXPECT_EQ(a.etat.style_brosse, StyleBrosse::vide);
        EXPECT_EQ(canvas.alignement_texte(), alignement::centre | alignement::bas);
    }
    canvas.vider();
    ligne_milliemes(canvas, echelle, 100, 900, 900, 100);
    EXPECT_EQ(segments(canvas).front().de, QPoint(50, 450));
    EXPECT_EQ(segments(canvas).front().a, QPoint(450, 50));
}

// Built on the separator fixture and not on AxesXY, so the test makes its own prompt, grid and
// frame.
class EtiquettesSeparateur : public SousSeparateur {};

TEST_P(EtiquettesSeparateur, ChiffresAvecLeSeparateurDuSysteme)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    Grille g{9, 3};
    // The minimum is typed with a comma under both separators, so the reading must accept it under
    // a point too. The label follows the separator in force: 0.5 or 0,5.
    remplir(g, ligne_x, "0,5 50 10 0 1");
    remplir(g, ligne_y, y_0_100);
    OptionsXY o;
    o.log_en_x = true;
    CadreXY cadre_xy;
    ASSERT_EQ(bornes_xy(o, g, cadre_xy), BornesXY::valides);
    CanvasEnregistreur c;
    // A font this tall keeps the labels, which are what the test reads.
    c.definir_hauteur_police(22);
    axe_x_log(c, Echelle(1000, 1000), o, 100, 900, 10, cadre_xy);
    EXPECT_EQ(c.textes().front(), loc("0.5"));
}

SOUS_LES_DEUX_SEPARATEURS(EtiquettesSeparateur);

} // namespace
