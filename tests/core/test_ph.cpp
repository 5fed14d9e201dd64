#include "render/ph_dessin.h"

#include "core/grille.h"
#include "platform/canvas_enregistreur.h"

#include "core/programme_neuf.h"
#include "separateurs.h"

#include <gtest/gtest.h>

#include <cmath>

// Expected values are worked by hand from the textbook formulas: water
// [H+] = 1e-7; strong acid [H+] = C; weak acid [H+] = (-Ka + sqrt(Ka² + 4·Ka·C)) / 2;
// buffer pH = pKa + log(base/acid); salt of a weak acid [OH-] = sqrt(Kb·C);
// amphoteric ion pH = (pK1 + pK2) / 2.

namespace {

ModelePh modele(double c0, double v0, double cr, std::initializer_list<double> pk, bool acide = false)
{
    ModelePh m;
    m.conc_echantillon = c0;
    m.vol_echantillon = v0;
    m.conc_reactif = cr;
    m.reactif_acide = acide;
    int i = 0;
    for (double p : pk)
        m.pk_ph[i++] = p;
    m.nb_acidites = i;
    return m;
}

const double acetique = 4.76;
const std::initializer_list<double> phosphorique = {2.15, 7.20, 12.35};

struct CasMelange {
    const char* nom;
    ModelePh m;
    double v; // mL of base reagent
    double ph, tolerance;
};

void PrintTo(const CasMelange& c, std::ostream* os)
{
    *os << c.nom;
}

class PhDesMelanges : public ::testing::TestWithParam<CasMelange> {};

TEST_P(PhDesMelanges, ValeursCalculeesALaMain)
{
    const CasMelange& c = GetParam();
    const double ph = ph_dichotomie(c.m, c.v, 0, 14);
    EXPECT_NEAR(ph, c.ph, c.tolerance);
    // The balance is zero at the root, positive below it, negative above.
    if (ph > 0.01 && ph < 13.99) {
        EXPECT_GT(ph_equilibre(c.m, ph - 0.01, c.v), 0);
        EXPECT_LT(ph_equilibre(c.m, ph + 0.01, c.v), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ph, PhDesMelanges,
    ::testing::Values(
        CasMelange{"eau_pure", modele(0, 50, 0.1, {}), 0, 7.0, 1e-6},
        // Acidities switched off: 1e-20, the acid takes no part.
        CasMelange{"acide_inerte", modele(1, 50, 0.1, {}), 0, 7.0, 1e-6},
        CasMelange{"acide_fort_0_01", modele(0.01, 50, 0.1, {-3}), 0, 2.0, 1e-3},
        // Ka 1.738e-5, C 0.1: [H+] 1.3097e-3.
        CasMelange{"acetique_0_1", modele(0.1, 50, 0.1, {acetique}), 0, 2.883, 2e-3},
        // Half neutralised: 2.5 mmol of each form.
        CasMelange{"acetique_demi_equivalence", modele(0.1, 50, 0.1, {acetique}), 25, acetique, 5e-3},
        // Acetate 0.05 M, Kb 5.754e-10: [OH-] 5.36e-6.
        CasMelange{"acetique_equivalence", modele(0.1, 50, 0.1, {acetique}), 50, 8.73, 0.01},
        // H2PO4- 0.05 M: sqrt(K1·K2·C / (K1 + C)) = 1.978e-5.
        CasMelange{"phosphorique_premiere_equivalence", modele(0.1, 50, 0.1, phosphorique), 50, 4.70, 0.02},
        CasMelange{"phosphorique_deuxieme_demi", modele(0.1, 50, 0.1, phosphorique), 75, 7.20, 0.02},
        // HPO4-- 0.1/3 M, amphoteric: (7.20 + 12.35) / 2, a little below at this dilution.
        CasMelange{"phosphorique_deuxieme_equivalence", modele(0.1, 50, 0.1, phosphorique), 100, 9.72, 0.08},
        // 1 mmol of strong base in 50 mL: [OH-] 0.02.
        CasMelange{"base_forte_en_exces", modele(0, 40, 0.1, {}), 10, 12.301, 1e-3},
        // Beyond the bracket: the nearest bound, never the far one.
        CasMelange{"acide_fort_5_M", modele(5, 50, 0.1, {-3}), 0, 0, 0},
        CasMelange{"base_forte_5_M", modele(0, 50, 10, {}), 50, 14, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(PhDichotomie, SansVolumeDeLiquidePasDeValeur)
{
    const ModelePh m = modele(0.1, 50, 0.1, {acetique});
    EXPECT_TRUE(std::isnan(ph_dichotomie(m, -50, 0, 14)));
    EXPECT_TRUE(std::isnan(ph_dichotomie(m, -80, 0, 14)));
    EXPECT_FALSE(std::isnan(ph_dichotomie(m, -49, 0, 14)));
}

TEST(PhReactifAcide, LeVolumeDAcideDilueAuLieuDeLeRetirer)
{
    // Water brought to pH 12 by 0.1 M base: 0.1·x / (50 + x) = 0.01, x = 5.5556 mL.
    ModelePh m = modele(0, 50, 0.1, {}, true);
    m.volume_initial_ph = volume_initial(m, 12);
    EXPECT_NEAR(m.volume_initial_ph, 5.5556, 1e-3);
    const double x0 = m.volume_initial_ph;
    struct Cas {
        double acide, ph;
    };
    const Cas cas[] = {
        {0, 12.0},
        {x0, 7.0},
        // 0.4444 mmol of acid left over in 65.56 mL.
        {10, 2.169},
        // Past x0 + V0, where the whole volume would have vanished: 5.1 mmol in 112.1 mL.
        {x0 + 51, 1.342},
    };
    for (const Cas& c : cas)
        EXPECT_NEAR(ph_au_volume(m, c.acide), c.ph, 2e-3) << c.acide;
    EXPECT_DOUBLE_EQ(volume_affiche(m, 10), 10);
    m.reactif_acide = false;
    EXPECT_NEAR(volume_affiche(m, 10), 10 - 5.5556, 1e-3);
}

TEST(VolumeInitial, BaseQuiAmeneLEchantillonAuPhVoulu)
{
    // Carbonate of the window's defaults at pH 7.85: (K1/h + 2·K1·K2/h²) / D = 0.97249,
    // so 3·x = 50 · 0.97249.
    ModelePh m = modele(1, 50, 3, {6.35, 10.35});
    m.pas_volume = 0.05;
    EXPECT_NEAR(volume_initial(m, 7.85), 16.208, 2e-3);
    m.volume_initial_ph = volume_initial(m, 7.85);
    m.reactif_acide = true;
    EXPECT_NEAR(ph_au_volume(m, 0), 7.85, 1e-6);
    // Already past the target: no base.
    EXPECT_DOUBLE_EQ(volume_initial(modele(0.1, 50, 0.1, {acetique}), 2), 0);
    EXPECT_DOUBLE_EQ(volume_initial(m, 0), 0);
    // Out of reach of a 1 mM base, or beyond 500 mL: the first step at or past 500.
    ModelePh faible = modele(0.1, 50, 0.001, {acetique});
    faible.pas_volume = 0.3;
    EXPECT_NEAR(volume_initial(faible, 13), 500.1, 1e-9);
    faible.pas_volume = 0.05;
    EXPECT_NEAR(volume_initial(faible, 10.5), 500, 1e-9);
}

struct CasEspeces {
    const char* nom;
    ModelePh m;
    double ph;
    EspecesPh attendu;
};

void PrintTo(const CasEspeces& c, std::ostream* os)
{
    *os << c.nom;
}

class Especes : public ::testing::TestWithParam<CasEspeces> {};

TEST_P(Especes, PartsDesQuatreFormes)
{
    const CasEspeces& c = GetParam();
    const EspecesPh e = especes_ph(c.m, c.ph);
    EXPECT_NEAR(e.a, c.attendu.a, 1e-3);
    EXPECT_NEAR(e.b, c.attendu.b, 1e-3);
    EXPECT_NEAR(e.c, c.attendu.c, 1e-3);
    EXPECT_NEAR(e.d, c.attendu.d, 1e-3);
    EXPECT_NEAR(e.a + e.b + e.c + e.d, 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Ph, Especes,
    ::testing::Values(CasEspeces{"a_pK1", modele(1, 50, 1, {6.35, 10.35}), 6.35, {0.5, 0.5, 0, 0}},
                      CasEspeces{"a_pK2", modele(1, 50, 1, {6.35, 10.35}), 10.35, {0, 0.5, 0.5, 0}},
                      // Midway between pK1 and pK2: 1 : 10^2.525 : 1.
                      CasEspeces{
                          "ampholyte", modele(1, 50, 1, phosphorique), 4.675, {0.00297, 0.99407, 0.00297, 0}},
                      CasEspeces{"a_pK3", modele(1, 50, 1, phosphorique), 12.35, {0, 0, 0.5, 0.5}},
                      // Acids far beyond any usual strength: no overflow.
                      CasEspeces{"extremes", modele(1, 50, 1, {-400, 400}), 7, {0, 1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.nom); });

class ModeleDesControles : public SousSeparateur {};

TEST_P(ModeleDesControles, AciditesCocheesDansLOrdreEtCorrectionDActivite)
{
    ProblemesDessin pb;
    OptionsPh o;
    o.pka_coches[0] = false;
    o.pka_coches[2] = true;
    o.pka[1] = reel_ph(loc("10.35"));
    ModelePh m;
    ASSERT_TRUE(lire_modele_ph(o, m, pb));
    EXPECT_EQ(m.nb_acidites, 2);
    EXPECT_DOUBLE_EQ(m.pk_ph[0], 10.35);
    EXPECT_DOUBLE_EQ(m.pk_ph[1], 13);
    EXPECT_DOUBLE_EQ(m.pk_ph[2], 20);
    EXPECT_TRUE(m.reactif_acide);

    o = OptionsPh{};
    o.correction_activite = true;
    o.activites[0] = reel_ph(loc("0.5"));
    ASSERT_TRUE(lire_modele_ph(o, m, pb));
    // K1·γ0/γ1, K2·γ1/γ2 with 0.5, 0.6, 0.7.
    EXPECT_NEAR(m.k1_ph() / std::pow(10.0, -6.35), 0.5 / 0.6, 1e-12);
    EXPECT_NEAR(m.k2_ph() / std::pow(10.0, -10.35), 0.6 / 0.7, 1e-12);
    EXPECT_TRUE(pb.vide());

    // A coefficient of zero would divide by zero: no correction, and a note.
    o.activites[2] = reel_ph(QStringLiteral("0"));
    ASSERT_TRUE(lire_modele_ph(o, m, pb));
    EXPECT_DOUBLE_EQ(m.pk_ph[0], 6.35);
    EXPECT_EQ(pb.liste().size(), 1);
}

SOUS_LES_DEUX_SEPARATEURS(ModeleDesControles);

TEST(ModeleDesControles, EchantillonOuReactifImpossiblesRefuses)
{
    struct Cas {
        const char *vol, *conc, *reactif;
        bool ok;
    };
    const Cas cas[] = {
        {"50", "1", "3", true},   {"50", "0", "3", true}, // pure water
        {"0", "1", "3", false},   {"-5", "1", "3", false}, {"abc", "1", "3", false},
        {"50", "-1", "3", false}, {"50", "1", "0", false}, {"50", "1", "-3", false},
    };
    for (const Cas& c : cas) {
        ProblemesDessin pb;
        OptionsPh o;
        o.volume_echantillon = reel_ph(QString::fromUtf8(c.vol));
        o.conc_echantillon = reel_ph(QString::fromUtf8(c.conc));
        o.conc_reactif = reel_ph(QString::fromUtf8(c.reactif));
        ModelePh m;
        EXPECT_EQ(lire_modele_ph(o, m, pb), c.ok) << c.vol << ' ' << c.conc << ' ' << c.reactif;
        EXPECT_EQ(pb.vide(), c.ok);
    }
}

AxePh axe(const char* mini, const char* maxi, const char* pas)
{
    return {QString::fromUtf8(mini), QString::fromUtf8(maxi), QString::fromUtf8(pas)};
}

TEST(FenetrePh, BornesEtPasUtilisables)
{
    struct Cas {
        AxePh v;
        double mini, maxi, pas;
        bool note;
    };
    const Cas cas[] = {
        {axe("0", "50", "5"), 0, 50, 5, false},
        {axe("10", "10", "5"), 10, 110, 5, false}, // zero range
        {axe("", "abc", ""), 0, 100, 10, false},   // nothing usable
        {axe("0", "50", "0"), 0, 50, 5, false},    // zero step
        {axe("0", "50", "-5"), 0, 50, 5, false},
        {axe("0", "50", "1e-9"), 0, 50, 5, false}, // millions of ticks
        {axe("50", "0", "5"), 0, 50, 5, true},     // reversed
        {axe("0", "1e400", "5"), 0, 100, 5, false},
    };
    for (const Cas& c : cas) {
        ProblemesDessin pb;
        GrilleAxesPh g;
        g.v = c.v;
        const FenetrePh f = fenetre_ph(g, pb);
        EXPECT_DOUBLE_EQ(f.v_mini, c.mini) << c.v.mini.toStdString() << ' ' << c.v.maxi.toStdString();
        EXPECT_DOUBLE_EQ(f.v_maxi, c.maxi) << c.v.mini.toStdString() << ' ' << c.v.maxi.toStdString();
        EXPECT_DOUBLE_EQ(f.v_pas, c.pas) << c.v.pas.toStdString();
        EXPECT_EQ(!pb.vide(), c.note);
        EXPECT_DOUBLE_EQ(f.ph_maxi, 14);
    }
}

TEST(FenetrePh, PointsDansLeCadre)
{
    const FenetrePh f;
    EXPECT_EQ(point_ph(f, 0, 0), QPoint(100, 900));
    EXPECT_EQ(point_ph(f, 50, 14), QPoint(900, 100));
    EXPECT_EQ(point_ph(f, 25, 7), QPoint(500, 500));
    EXPECT_EQ(point_ph(f, 5, 6.35), QPoint(180, 537)); // 362.86 thousandths up
}

TEST(FenetrePh, GrilleDesAxes)
{
    Grille g;
    init_grille_axes_ph(g);
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.ColWidths(0), 15);
    const char* attendu[3][4] = {{"", "mini", "maxi", "pas"}, {"v", "0", "50", "5"}, {"pH", "0", "14", "1"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g.Cells(c, r), QString::fromUtf8(attendu[r][c])) << c << ' ' << r;
    g.setCells(1, 1, QStringLiteral("10"));
    g.setCells(3, 2, QStringLiteral("0.5"));
    const GrilleAxesPh a = lire_grille_axes_ph(g);
    EXPECT_EQ(a.v.mini, QStringLiteral("10"));
    EXPECT_EQ(a.v.maxi, QStringLiteral("50"));
    EXPECT_EQ(a.ph.pas, QStringLiteral("0.5"));
}

TEST(Resolution, NombreDePasBorne)
{
    struct Cas {
        const char* texte;
        double attendu;
        bool note;
    };
    const Cas cas[] = {{"1000", 1000, false}, {"250", 250, false}, {"0", 1000, true},
                       {"-5", 1000, true},    {"abc", 1000, true}, {"1e9", resolution_max_ph, true}};
    for (const Cas& c : cas) {
        ProblemesDessin pb;
        EXPECT_DOUBLE_EQ(resolution_ph(QString::fromUtf8(c.texte), pb), c.attendu) << c.texte;
        EXPECT_EQ(!pb.vide(), c.note) << c.texte;
    }
}

// A titration on the window [0, v maxi] x [0, 14] in 1000 steps.
Titrage titrer(ModelePh m, double v_maxi, double cible = 0)
{
    FenetrePh f;
    f.v_maxi = v_maxi;
    f.v_pas = v_maxi / 10;
    m.pas_volume = v_maxi / 1000;
    if (cible > 0) m.volume_initial_ph = volume_initial(m, cible);
    return simuler_titrage(m, f, 1000);
}

struct CasEquivalence {
    const char* nom;
    ModelePh m;
    double v_maxi, cible;
    std::vector<double> volumes, phs; // as many as expected
    double tolerance_ph;
};

void PrintTo(const CasEquivalence& c, std::ostream* os)
{
    *os << c.nom;
}

class Equivalences : public ::testing::TestWithParam<CasEquivalence> {};

TEST_P(Equivalences, AuVolumeCVSurCreactif)
{
    const CasEquivalence& c = GetParam();
    const Titrage t = titrer(c.m, c.v_maxi, c.cible);
    const double pas = c.v_maxi / 1000;
    for (size_t i = 0; i < 3; ++i) {
        if (i < c.volumes.size()) {
            EXPECT_NEAR(t.volume_equivalence[i], c.volumes[i], 2 * pas) << i;
            EXPECT_NEAR(t.ph_equivalence[i], c.phs[i], c.tolerance_ph) << i;
        } else {
            EXPECT_EQ(t.ph_equivalence[i], -1) << i << " at " << t.volume_equivalence[i];
        }
    }
    EXPECT_EQ(t.texte_equivalences[0].isEmpty(), c.volumes.empty());
    EXPECT_EQ(t.texte_equivalences[1].isEmpty(), c.volumes.size() < 2);
    EXPECT_TRUE(t.texte_equivalences[2].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ph, Equivalences,
    ::testing::Values(
        // Equivalence at C0·V0/Cr: 0.1 · 50 / 0.1 and 0.2 · 25 / 0.5.
        CasEquivalence{"acetique_par_soude", modele(0.1, 50, 0.1, {acetique}), 100, 0, {50}, {8.73}, 0.05},
        // Acetate 0.1429 M at 10 mL: [OH-] 9.07e-6.
        CasEquivalence{
            "acetique_plus_concentre", modele(0.2, 25, 0.5, {acetique}), 20, 0, {10}, {8.96}, 0.05},
        // The jump of a strong acid is centred on 7.
        CasEquivalence{"acide_fort", modele(0.1, 50, 0.1, {-3}), 100, 0, {50}, {7}, 0.1},
        // Two jumps at 50 and 100 mL; the third acidity is too weak to show one.
        CasEquivalence{
            "phosphorique", modele(0.1, 50, 0.1, phosphorique), 150, 0, {50, 100}, {4.70, 9.72}, 0.1},
        // The window's defaults: bicarbonate brought to pH 7.85 by 16.208 mL of 3 M
        // base, titrated back by 3 M acid; CO2 0.607 M at equivalence: pH 3.28.
        CasEquivalence{
            "defauts_par_acide", modele(1, 50, 3, {6.35, 10.35}, true), 50, 7.85, {16.208}, {3.28}, 0.1},
        CasEquivalence{"eau_sans_acide", modele(0, 50, 0.1, {}), 50, 0, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Simulation, PhInitialEtDemiEquivalence)
{
    const Titrage t = titrer(modele(0.1, 50, 0.1, {acetique}), 100);
    EXPECT_EQ(t.texte_depart, QStringLiteral("pH(0)=2.883"));
    ASSERT_GT(t.points.size(), 250u);
    EXPECT_NEAR(t.points[250].volume, 25, 1e-9);
    EXPECT_NEAR(t.points[250].pH, acetique, 5e-3);
    // A basic reagent without initial pH: the curve starts at the acid's own pH.
    EXPECT_DOUBLE_EQ(t.points.front().volume, 0);
    EXPECT_NEAR(t.points.front().pH, 2.883, 2e-3);
}

// The curve runs as long as its pH stays on the scale, and no further.
TEST(Simulation, SArreteQuandLePhQuitteLEchelle)
{
    struct Cas {
        const char* nom;
        ModelePh m;
        double v_maxi;
        double ph_initial;   // 0: none imposed
        double volume_final; // of the last point drawn
    };
    const Cas cas[] = {
        // 3 M base into 50 mL of water: [OH-] = 1 at 3·v / (50 + v), v = 25 mL.
        {"base_forte", modele(0, 50, 3, {}), 50, 0, 25.0},
        // The defaults: 3 M acid into the diprotic sample brought to pH 7.85 by
        // 16.2 mL of base; at 50 mL, 0.101 mol of acid in excess in 116 mL: pH 0.06.
        {"defauts_par_acide", modele(1, 50, 3, {6.35, 10.35}, true), 50, 7.85, 50.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Titrage t = titrer(c.m, c.v_maxi, c.ph_initial);
        ASSERT_GE(t.points.size(), 2u);
        for (const PointTitrage& p : t.points) {
            EXPECT_GT(p.pH, 0);
            EXPECT_LT(p.pH, 14);
        }
        EXPECT_NEAR(t.points.back().volume, c.volume_final, 0.2);
    }
}

TEST(Simulation, ReactifAcideFaibleAuDelaDuVolumeDeLEchantillon)
{
    // A 1 mM acid keeps the pH well above 0.1 over 50 mL, far past x0 + V0.
    ModelePh m = modele(0.001, 10, 0.001, {acetique}, true);
    const Titrage t = titrer(m, 50, 10);
    ASSERT_EQ(t.points.size(), 1001u);
    double precedent = 14;
    for (const PointTitrage& p : t.points) {
        ASSERT_TRUE(std::isfinite(p.pH)) << p.x;
        EXPECT_LE(p.pH, precedent + 1e-8) << p.x;
        precedent = p.pH;
    }
    EXPECT_GT(t.points.back().pH, 3);
}

TEST(Simulation, VolumesSansLiquideSautes)
{
    FenetrePh f;
    f.v_mini = -100;
    const ModelePh m = [] {
        ModelePh r = modele(0.1, 50, 0.1, {acetique});
        r.pas_volume = 150.0 / 1000;
        return r;
    }();
    const Titrage t = simuler_titrage(m, f, 1000);
    ASSERT_FALSE(t.points.empty());
    EXPECT_GT(t.points.front().x, -50);
    for (const PointTitrage& p : t.points)
        ASSERT_TRUE(std::isfinite(p.pH) && std::isfinite(p.d1) && std::isfinite(p.d2)) << p.x;
}

TEST(Simulation, PasPlusPetitQueLaPrecisionDesVolumesSeTermine)
{
    // 1e17 + 50 mL: adding the step does not move x; the count of steps ends it.
    FenetrePh f;
    f.v_mini = 1e17;
    f.v_maxi = 1e17 + 50;
    ModelePh m = modele(0.1, 50, 0.1, {acetique});
    m.pas_volume = f.plage_v() / 1000;
    const Titrage t = simuler_titrage(m, f, 1000);
    EXPECT_LE(t.points.size(), 1001u);
}

TEST(Gran, QuantiteDeProtonsSansDivisionParZero)
{
    const ModelePh m = modele(0.1, 50, 0.1, {acetique});
    // 20 · 50 · 1e-3 / (100 · 0.1)
    EXPECT_NEAR(gran_ph(m, 50, 3), 0.1, 1e-12);
    EXPECT_TRUE(std::isnan(gran_ph(modele(0, 50, 0.1, {}), 10, 3)));
    EXPECT_TRUE(std::isnan(gran_ph(m, -50, 3)));
}

// Drawings on a 1000-pixel square, so that thousandths are pixels.
class DessinPhTest : public ProgrammeNeuf {
protected:
    ResultatPh dessiner(const OptionsPh& o, char mode = 'E')
    {
        c.vider();
        pb.vider();
        return dessiner_ph(o, QLatin1Char(mode), c, 1000, 1000, pb);
    }
    // Lines drawn in a colour, as (start, end).
    QList<AppelCanvas> lignes(Couleur couleur) const
    {
        QList<AppelCanvas> l;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
            if (a.etat.couleur_crayon == couleur) l.append(a);
        return l;
    }
    qsizetype points(Couleur couleur) const
    {
        qsizetype n = 0;
        for (const AppelCanvas& a : lignes(couleur))
            if (a.points[0] == a.points[1]) ++n;
        return n;
    }
    qsizetype segments(Couleur couleur) const { return lignes(couleur).size() - points(couleur); }
    qsizetype ellipses(Couleur couleur) const
    {
        qsizetype n = 0;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("ellipse")))
            if (a.etat.couleur_brosse == couleur) ++n;
        return n;
    }
    // A basic titration of acetic acid that stays inside the window.
    static OptionsPh acetique_par_soude()
    {
        OptionsPh o;
        o.reactif_acide = false;
        o.ph_initial_impose = false;
        o.pka_coches[1] = false;
        o.pka[0] = 4.76;
        o.conc_echantillon = 0.1;
        o.conc_reactif = 0.1;
        o.axes.v.maxi = QStringLiteral("100");
        o.axes.v.pas = QStringLiteral("10");
        o.resolution = QStringLiteral("200");
        return o;
    }

    CanvasEnregistreur c;
    ProblemesDessin pb;
};

// Without the species, whose colours are those of the axis and the pKa lines.
OptionsPh sans_especes()
{
    OptionsPh o;
    o.style_especes = 2;
    return o;
}

TEST_F(DessinPhTest, AxesGraduesEtEtiquettes)
{
    dessiner(sans_especes());
    struct Cas {
        const char* texte;
        QPoint point;
        int alignement;
    };
    const int dessous = alignement::centre | alignement::haut;
    const int gauche = alignement::droite | alignement::ligne_de_base;
    const Cas cas[] = {
        {"0", {100, 910}, dessous}, {"25", {500, 910}, dessous}, {"50", {900, 910}, dessous},
        {"7", {85, 510}, gauche},   {"14", {85, 110}, gauche},
    };
    for (const Cas& k : cas) {
        bool vu = false;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("texte")))
            if (a.texte == QString::fromUtf8(k.texte) && a.points[0] == k.point) {
                vu = true;
                EXPECT_EQ(a.etat.alignement_texte, k.alignement) << k.texte;
                EXPECT_EQ(a.etat.police.couleur, clNavy);
                EXPECT_EQ(a.etat.police.hauteur, 22);
            }
        EXPECT_TRUE(vu) << k.texte;
    }
    // 11 volume ticks and 15 pH ticks, each with its grid line.
    EXPECT_EQ(lignes(0xC0C0C0).size(), 11 + 15);
    EXPECT_EQ(lignes(clRed).size(), 15);
    EXPECT_EQ(lignes(0xFFFF00).size(), 2 + 11);
}

TEST_F(DessinPhTest, LignesDesPkaCocheesDansLaFenetre)
{
    struct Cas {
        const char* nom;
        bool pka3;
        const char* pk3;
        const char* ph_mini;
        const char* ph_maxi;
        QList<int> ordonnees;
    };
    const Cas cas[] = {
        {"defauts", false, "13", "0", "14", {537, 309}},
        {"trois", true, "13", "0", "14", {537, 309, 157}},
        {"pk_au_dela_de_15", true, "16", "0", "14", {537, 309}},
        // Zoomed on pH 4 to 9: 10.35 would fall over the title.
        {"fenetre_reduite", false, "13", "4", "9", {524}},
    };
    for (const Cas& k : cas) {
        OptionsPh o = sans_especes();
        o.pka_coches[2] = k.pka3;
        o.pka[2] = reel_ph(QString::fromUtf8(k.pk3));
        o.axes.ph.mini = QString::fromUtf8(k.ph_mini);
        o.axes.ph.maxi = QString::fromUtf8(k.ph_maxi);
        dessiner(o);
        QList<int> vues;
        for (const AppelCanvas& a : lignes(0x008000)) {
            EXPECT_EQ(a.etat.epaisseur_crayon, 2);
            EXPECT_EQ(a.points[0].x(), 100);
            EXPECT_EQ(a.points[1].x(), 900);
            vues.append(a.points[0].y());
        }
        EXPECT_EQ(vues, k.ordonnees) << k.nom;
    }
}

TEST_F(DessinPhTest, BandesDesIndicateurs)
{
    dessiner(OptionsPh{});
    struct Cas {
        QRect zone;
        Couleur couleur;
    };
    // 2 mL = 32 thousandths; pH 4.5 at 643, 8.4 at 420.
    const Cas cas[] = {
        {{QPoint(900, 100), QPoint(932, 643)}, rgb(200, 220, 220)},
        {{QPoint(900, 643), QPoint(932, 900)}, rgb(255, 185, 255)},
        {{QPoint(932, 100), QPoint(964, 420)}, rgb(255, 185, 255)},
        {{QPoint(932, 420), QPoint(964, 900)}, rgb(240, 240, 240)},
    };
    QList<AppelCanvas> rectangles = c.appels_nommes(QStringLiteral("remplir_rectangle"));
    ASSERT_EQ(rectangles.size(), 5); // the white background first
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rectangles[i + 1].points[0], cas[i].zone.topLeft()) << i;
        EXPECT_EQ(rectangles[i + 1].points[1], cas[i].zone.bottomRight()) << i;
        EXPECT_EQ(rectangles[i + 1].etat.couleur_brosse, cas[i].couleur) << i;
    }
}

TEST_F(DessinPhTest, TitreEtModes)
{
    struct Cas {
        char mode;
        bool titre, gras;
        bool fond, cadre;
    };
    const Cas cas[] = {
        {'E', true, false, true, true},
        {'E', true, true, true, true},
        {'E', false, false, true, true},
        // Over the former drawing: no white fill, so both curves stay.
        {'e', true, false, false, false},
        {'P', true, false, true, false},
    };
    for (const Cas& k : cas) {
        OptionsPh o;
        o.titre_visible = k.titre;
        o.titre_gras = k.gras;
        dessiner(o, k.mode);
        const AppelCanvas* t = c.appel_du_texte(QStringLiteral("Dosage acido-basique"));
        ASSERT_EQ(t != nullptr, k.titre) << k.mode;
        if (t) {
            EXPECT_EQ(t->nom, QStringLiteral("texte_dans_rectangle"));
            EXPECT_EQ(t->points[0], QPoint(0, 30));
            EXPECT_EQ(t->alignement_rectangle, AlignementRectangle::centre);
            EXPECT_EQ(t->etat.police.hauteur, 32);
            EXPECT_EQ(t->etat.police.gras, k.gras);
        }
        const QList<AppelCanvas> fonds = c.appels_nommes(QStringLiteral("remplir_rectangle"));
        EXPECT_EQ(!fonds.isEmpty() && fonds[0].points[1] == QPoint(1000, 1000), k.fond) << k.mode;
        EXPECT_EQ(c.nombre(QStringLiteral("rectangle")), k.cadre ? 1 : 0) << k.mode;
    }
}

TEST_F(DessinPhTest, CourbeSelonSonStyle)
{
    OptionsPh o = acetique_par_soude();
    struct Cas {
        int style;
        qsizetype segments, points, cercles;
    };
    // 201 steps from 0 to 100 mL, all inside the window.
    const Cas cas[] = {{1, 200, 0, 0}, {0, 0, 201, 0}, {2, 0, 0, 201}};
    o.style_especes = 2;
    for (const Cas& k : cas) {
        o.style_courbe = k.style;
        const ResultatPh r = dessiner(o);
        ASSERT_TRUE(r.courbe);
        EXPECT_EQ(segments(clNavy), k.segments) << k.style;
        EXPECT_EQ(points(clNavy), k.points) << k.style;
        EXPECT_EQ(ellipses(clNavy), k.cercles) << k.style;
    }
    o.style_courbe = 1;
    o.epaisseur_courbe = QStringLiteral("3");
    dessiner(o);
    const QList<AppelCanvas> l = lignes(clNavy);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.front().etat.epaisseur_crayon, 3);
    // Starts at the acid's own pH, on the volume axis's origin.
    EXPECT_EQ(l.front().points[0], point_ph(FenetrePh{0, 100, 10, 0, 14, 1}, 0, 2.883));
}

TEST_F(DessinPhTest, EspecesSelonLeNombreDAcidites)
{
    struct Cas {
        int style;
        bool pka2;
        bool a, b, c, d;
    };
    const Cas cas[] = {
        {0, false, true, true, false, false},
        {0, true, true, true, true, false},
        {1, true, true, true, true, false},
        {2, true, false, false, false, false},
    };
    for (const Cas& k : cas) {
        OptionsPh o = acetique_par_soude();
        o.pka_coches[1] = k.pka2;
        o.style_especes = k.style;
        dessiner(o);
        const std::array<Couleur, 4> couleurs = o.couleurs_especes;
        const bool attendu[4] = {k.a, k.b, k.c, k.d};
        for (int i = 0; i < 4; ++i) {
            // Species C is green like the pKa lines: count only dots and circles.
            const qsizetype n = k.style == 1 ? ellipses(couleurs[i]) : points(couleurs[i]);
            EXPECT_EQ(n > 0, attendu[i]) << k.style << ' ' << i;
        }
        // Their own scale at the right edge, 0 % at pH 0 and 100 % at pH 14.
        EXPECT_EQ(c.appel_du_texte(QStringLiteral("%")) != nullptr, k.style != 2) << k.style;
        for (const auto& [texte, y] : {std::pair{"0", 908}, std::pair{"100", 108}}) {
            bool vu = false;
            for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("texte")))
                vu = vu || (a.texte == QString::fromUtf8(texte) && a.points[0] == QPoint(995, y));
            EXPECT_EQ(vu, k.style != 2) << k.style << ' ' << texte;
        }
    }
    // At the start (pH 2.883) A is 1 / (1 + Ka/[H+]) = 98.69 %: 13.82 on the pH axis.
    OptionsPh o = acetique_par_soude();
    dessiner(o);
    const QList<AppelCanvas> a = lignes(o.couleurs_especes[0]);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.front().points[0].x(), 100);
    EXPECT_NEAR(a.front().points[0].y(), 110, 1);
}

TEST_F(DessinPhTest, DeriveeSecondeEtGranSurDemande)
{
    OptionsPh o = acetique_par_soude();
    o.style_especes = 2;
    dessiner(o);
    EXPECT_EQ(points(clRed), 0);
    EXPECT_EQ(points(clMaroon), 0);
    o.derivee_seconde = true;
    o.courbe_gran = true;
    dessiner(o);
    EXPECT_GT(points(clRed), 0);
    // 20·V0·[H+] / ((V0 + v)·C0) < 14 from pH 2.88 on: every step.
    EXPECT_EQ(points(clMaroon), 201);
    for (const AppelCanvas& a : lignes(clRed))
        EXPECT_TRUE(a.points[0].y() >= 100 && a.points[0].y() <= 900);
}

TEST_F(DessinPhTest, EquivalenceEtPhInitialLus)
{
    const ResultatPh r = dessiner(acetique_par_soude());
    EXPECT_EQ(r.texte_depart, QStringLiteral("pH(0)=2.883"));
    EXPECT_TRUE(r.texte_equivalences[0].startsWith(QStringLiteral("pH(")));
    EXPECT_NEAR(r.titrage.volume_equivalence[0], 50, 1);
    EXPECT_TRUE(r.texte_equivalences[1].isEmpty());
    // Concentrations of the last step: past equivalence nearly all acetate (the
    // unused second slot, pK 20, holds 10^(12.5 - 20) of it).
    EXPECT_NEAR(r.fraction_a + r.fraction_b, 0.1, 1e-7);
    EXPECT_GT(r.fraction_b, 0.0999);
}

TEST_F(DessinPhTest, DefautsTitresParAcideDepuisPh785)
{
    const ResultatPh r = dessiner(OptionsPh{});
    ASSERT_TRUE(r.courbe);
    EXPECT_NEAR(r.modele.volume_initial_ph, 16.208, 2e-3);
    EXPECT_DOUBLE_EQ(r.modele.pas_volume, 0.05);
    EXPECT_EQ(r.texte_depart, QStringLiteral("pH(0)=7.850"));
    EXPECT_TRUE(pb.vide()) << pb.message().toStdString();
}

TEST_F(DessinPhTest, EntreesFautivesNoteesSansArreterLeDessin)
{
    OptionsPh o = acetique_par_soude();
    o.epaisseur_courbe = QStringLiteral("deux");
    o.hauteur_titre = QStringLiteral("");
    o.resolution = QStringLiteral("-5");
    const ResultatPh r = dessiner(o);
    EXPECT_TRUE(r.courbe);
    EXPECT_EQ(pb.liste().size(), 3) << pb.message().toStdString();
    EXPECT_GT(segments(clNavy), 0);

    // No sample volume: the axes, a note, no curve.
    o = acetique_par_soude();
    o.volume_echantillon = reel_ph(QStringLiteral("0"));
    const ResultatPh vide = dessiner(o);
    EXPECT_FALSE(vide.courbe);
    EXPECT_EQ(pb.liste().size(), 1);
    EXPECT_EQ(segments(clNavy), 0);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("50")), nullptr);
    EXPECT_TRUE(vide.texte_depart.isEmpty());
}

} // namespace
