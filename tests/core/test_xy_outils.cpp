/*
 * Checks the axis, line, hit-test and regression helpers behind an XY plot by feeding them small
 * tables of inputs with hand-computed results. Axis bounds and steps travel as text in the cells
 * of a Grille, so many checks write cells, call one helper and read the cells back. The regression
 * tests instead fill a project through a fixture, set the drawing options and the group choice,
 * then fit. The decimal separator and the window settings are shared by the whole process: a test
 * that sets them has to put them back, or the tests after it would read and write numbers
 * differently.
 */
#include "chemins_test.h"
#include "core/projet.h"
#include "fixture_piper.h"

#include "core/util_nombres.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"
#include "render/xy_outils.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace grille_axes_xy;

TEST(OutilsXY, PuissanceDixEtPremierChiffre)
{
    const struct {
        double x, puissance;
        int chiffre;
    } cas[] = {{5, 1, 5},         {0.05, 0.01, 5}, {0.01, 0.01, 1}, {345, 100, 3}, {-3.4, -1, 4},
               {0.007, 0.001, 7}, {0, 0, 0},       {1070, 1000, 1}, {-8.2, -1, 9}, {90, 10, 9}};
    for (const auto& c : cas) {
        EXPECT_DOUBLE_EQ(puissance_dix(c.x), c.puissance) << c.x;
        EXPECT_EQ(premier_chiffre(c.x), c.chiffre) << c.x;
    }
}

// One data extent for the X axis and the four cells expected afterwards. When change is false,
// apres_x holds the untouched markers.
struct CasZoom {
    const char* nom;
    const char* lu_x; // "minLU maxLU"
    bool change;
    const char* apres_x; // "mini maxi pas déb_pas"
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasZoom; without it a failure would show the raw bytes of the struct.
void PrintTo(const CasZoom& c, std::ostream* os)
{
    *os << c.nom;
}

class ZoomToutXY : public ::testing::TestWithParam<CasZoom> {
protected:
    // The cases are written with a point, both in the cells read and in the text compared, so the
    // separator is fixed before each one whatever the machine's locale.
    void SetUp() override { definir_separateur_decimal(QLatin1Char('.')); }
    void TearDown() override { separateur_decimal_du_systeme(); }
};

TEST_P(ZoomToutXY, BornesRondesAutourDesDonnees)
{
    const CasZoom& c = GetParam();
    Grille a{9, 3};
    // Splitting " 5" yields an empty first part and then "5", which is how a case expresses a
    // missing minimum.
    const QStringList lu = QString::fromUtf8(c.lu_x).split(u' ');
    a.setCells(min_lu, ligne_x, lu.value(0));
    a.setCells(max_lu, ligne_x, lu.value(1));
    // Y always has a usable extent, so a false result can come from X alone.
    a.setCells(min_lu, ligne_y, QStringLiteral("1"));
    a.setCells(max_lu, ligne_y, QStringLiteral("2"));
    // A marker that is no number shows whether a refused zoom left the cells as they were.
    for (int col : {mini, maxi, pas, debut_pas})
        a.setCells(col, ligne_x, QStringLiteral("?"));
    EXPECT_EQ(zoom_tout_axes(a), c.change);
    const QString apres = a.Cells(mini, ligne_x) + u' ' + a.Cells(maxi, ligne_x) + u' ' +
                          a.Cells(pas, ligne_x) + u' ' + a.Cells(debut_pas, ligne_x);
    EXPECT_EQ(apres, QString::fromUtf8(c.apres_x));
    // These two hold for whatever bounds are chosen: an axis must have a positive width and a
    // positive step.
    if (c.change) {
        EXPECT_GT(str_en_reel(a.Cells(maxi, ligne_x)), str_en_reel(a.Cells(mini, ligne_x)));
        EXPECT_GT(str_en_reel(a.Cells(pas, ligne_x)), 0);
    }
}

// In "minimum_negatif", -8.2 goes down to -9 and 50 goes up to the next leading digit, 60, even
// though it is already round. The span is 69, cut to 60, and a tenth of that gives the step 6. In
// "maximum_negatif" the span from -60 to -8 is 52, cut to 50, hence 5.
INSTANTIATE_TEST_SUITE_P(XY, ZoomToutXY,
                         ::testing::Values(CasZoom{"positifs", "3.2 87", true, "0 90 9 0"},
                                           CasZoom{"minimum_negatif", "-8.2 50", true, "-9 60 6 0"},
                                           CasZoom{"grand_maximum", "0 1070", true, "0 2000 200 0"},
                                           // A negative maximum rounds up, outward as the other bounds do.
                                           CasZoom{"maximum_negatif", "-50 -8.2", true, "-60 -8 5 0"},
                                           CasZoom{"petits", "0.02 0.37", true, "0 0.4 0.04 0"},
                                           // Extents within a hundred-thousandth of 0 still give an axis.
                                           CasZoom{"presque_nul", "0 0.000001", true, "0 1 0.1 0"},
                                           // A single value or a missing extent changes nothing.
                                           CasZoom{"valeur_unique", "5 5", false, "? ? ? ?"},
                                           CasZoom{"etendue_vide", " 5", false, "? ? ? ?"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// A step is kept when it divides the axis into a reasonable number of parts, otherwise it becomes
// a tenth of the span. Over 0 to 1000, a step of 10 would make 100 parts and 600 would not fit
// twice, so both become 100; 200 and 500 stay. With an empty span there is nothing to divide and
// the step is left alone.
TEST(OutilsXY, PasReverifieSurEntreeDansMaxi)
{
    const struct {
        const char* maxi;
        const char* pas;
        const char* attendu;
    } cas[] = {{"1000", "10", "100"},
               {"1000", "200", "200"},
               {"1000", "500", "500"},
               {"1000", "600", "100"},
               {"0", "10", "10"}};
    for (const auto& c : cas) {
        Grille a{9, 3};
        a.setCells(mini, ligne_x, QStringLiteral("0"));
        a.setCells(maxi, ligne_x, QString::fromUtf8(c.maxi));
        a.setCells(pas, ligne_x, QString::fromUtf8(c.pas));
        verifier_pas(a, ligne_x);
        EXPECT_EQ(a.Cells(pas, ligne_x), QString::fromUtf8(c.attendu)) << c.maxi << ' ' << c.pas;
    }
    Grille a{9, 3};
    // The sign is dropped in the cell itself, so the caller reads the corrected step back from the
    // grid.
    a.setCells(pas, ligne_y, QStringLiteral("-2.5"));
    EXPECT_TRUE(pas_positifs(a));
    EXPECT_EQ(a.Cells(pas, ligne_y), QStringLiteral("2.5"));
}

TEST(OutilsXY, DroiteAxBDansLeCadre)
{
    // Box X 0..10, Y 0..20.
    const struct {
        const char* nom;
        double A, B;
        SegmentDonnees attendu;
    } cas[] = {
        {"dedans", 1, 5, {0, 5, 10, 15}},
        // Leaves through the top: cut at Y maxi.
        {"coupee_en_haut", 4, 0, {0, 0, 5, 20}},
        // Enters below Y mini: starts at Y mini.
        {"entre_par_le_bas", 2, -10, {5, 0, 10, 10}},
        // Falling: not cut, it falls as it is.
        {"descendante", -4, 30, {0, 30, 10, -10}},
        // Horizontal, inside or outside the Y range: across the X range.
        {"horizontale", 0, 7, {0, 7, 10, 7}},
        {"horizontale_dessous", 0, -3, {0, -3, 10, -3}},
    };
    // For "coupee_en_haut", 4x reaches 20 at x = 5, so the segment ends there instead of at x =
    // 10. For "entre_par_le_bas", 2x - 10 reaches 0 at x = 5, which becomes the start.
    for (const auto& c : cas) {
        const SegmentDonnees s = segment_ax_b(c.A, c.B, 0, 10, 0, 20);
        EXPECT_DOUBLE_EQ(s.x1, c.attendu.x1) << c.nom;
        EXPECT_DOUBLE_EQ(s.y1, c.attendu.y1) << c.nom;
        EXPECT_DOUBLE_EQ(s.x2, c.attendu.x2) << c.nom;
        EXPECT_DOUBLE_EQ(s.y2, c.attendu.y2) << c.nom;
    }
    // 1e308 times 1e10 exceeds the range of a double, so evaluating the line at the X bounds would
    // give infinities; the ends must still be finite.
    const SegmentDonnees raide = segment_ax_b(1e308, -1e308, -1e10, 1e10, 0, 20);
    for (double v : {raide.x1, raide.y1, raide.x2, raide.y2})
        EXPECT_TRUE(std::isfinite(v));
    // Into the extra-lines grid, from the axis grid.
    definir_separateur_decimal(QLatin1Char('.'));
    Grille axes{9, 3}, droites{12, 7};
    axes.setCells(mini, ligne_x, QStringLiteral("-15"));
    axes.setCells(maxi, ligne_x, QStringLiteral("10"));
    axes.setCells(mini, ligne_y, QStringLiteral("-100"));
    axes.setCells(maxi, ligne_y, QStringLiteral("100"));
    // 8x + 10 meets Y = -100 at x = -110 / 8 = -13.75, inside the X range, so the start is moved
    // there. At x = 10 it gives 90, below the top, so the end is not cut.
    droite_ax_b(droites, 6, axes, 8, 10); // the world meteoric line
    EXPECT_EQ(droites.Cells(col_droites_xy::x1, 6), QStringLiteral("-13.75"));
    EXPECT_EQ(droites.Cells(col_droites_xy::y1, 6), QStringLiteral("-100"));
    EXPECT_EQ(droites.Cells(col_droites_xy::x2, 6), QStringLiteral("10"));
    EXPECT_EQ(droites.Cells(col_droites_xy::y2, 6), QStringLiteral("90"));
    // There is no fixture here to restore the separator. The EXPECT checks above carry on after a
    // failure and so reach this line; an ASSERT would return before it.
    separateur_decimal_du_systeme();
}

TEST(OutilsXY, TexteDeLaRelation)
{
    const QString tds = QStringLiteral("TDS"), c25 = QStringLiteral("c25°C");
    // A zero constant and a zero tolerance are left out of the text; the second call shows both
    // appended.
    EXPECT_EQ(texte_relation(tds, c25, QStringLiteral("0.85"), QStringLiteral("0"), QStringLiteral("0")),
              QStringLiteral("TDS = 0.85 x c25°C"));
    EXPECT_EQ(texte_relation(tds, c25, QStringLiteral("0.85"), QStringLiteral("12"), QStringLiteral("40")),
              QStringLiteral("TDS = 0.85 x c25°C + 12  +-40"));
}

TEST(OutilsXY, RechercheDuPointDessine)
{
    TablePoints p(5);
    // Runs parallel to p by row number. Row 0 is never a sample, which lets the search return 0
    // for "nothing found".
    const std::vector<char> dessines{0, 1, 1, 0, 1};
    p[1] = {500, 500, 1, 500, 500, QLatin1Char(' ')};
    p[2] = {500, 500, 2, 600, 600, QLatin1Char(' ')};    // same place: row 1 wins
    p[3] = {300, 300, 3, 300, 300, QLatin1Char(' ')};    // not drawn
    p[4] = {700, 700, 4, 200, 200, QLatin1Char(' '), 1}; // moved label
    // The reach is tested on the squared distance, below 1000: 30 pixels away gives 900 and is
    // found, 32 gives 1024 and is not. With etiquettes true the second pair of coordinates is
    // searched instead, so row 4 is found near 200,200 and no longer at 700,700.
    const struct {
        int x, y;
        bool etiquettes;
        int attendu;
    } cas[] = {
        {505, 505, false, 1}, {530, 500, false, 1}, // 900 < 1000
        {532, 500, false, 0},                       // 1024: too far
        {540, 500, false, 0},                       // 40 away: nothing
        {300, 300, false, 0},                       // an undrawn sample is never found
        {605, 600, true, 2},  {200, 210, true, 4},  {700, 700, true, 0},
    };
    for (const auto& c : cas) {
        QChar code = QLatin1Char('?');
        EXPECT_EQ(point_le_plus_proche_xy(p, dessines, c.x, c.y, c.etiquettes, code), c.attendu)
            << c.x << ',' << c.y << ' ' << c.etiquettes;
        // The output argument is written only on a hit; on a miss the caller's value survives.
        EXPECT_EQ(code, c.attendu ? QLatin1Char(' ') : QLatin1Char('?'));
    }
}

TEST(OutilsXY, PresetsEtClasses)
{
    Grille a{9, 3};
    const PresetIsotopes* p = preset_isotopes(1);
    // An ASSERT, since p is dereferenced just below and a null pointer would crash the whole run.
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->droite_meteorique);
    bornes_preset(a, *p);
    const QString attendu = QStringLiteral("-15 10 5 0 -100 100 20 0");
    QStringList vu;
    for (int l : {ligne_x, ligne_y})
        for (int col : {mini, maxi, pas, debut_pas})
            vu << a.Cells(col, l);
    EXPECT_EQ(vu.join(u' '), attendu);
    EXPECT_EQ(QString::fromUtf16(preset_isotopes(3)->x), QStringLiteral("Cl"));
    EXPECT_EQ(preset_isotopes(0), nullptr);
    EXPECT_EQ(preset_isotopes(5), nullptr);

    // Class counts above 255 are brought down to 255; smaller ones pass unchanged.
    EXPECT_EQ(classes_bornees(QStringLiteral("300")), QStringLiteral("255"));
    EXPECT_EQ(classes_bornees(QStringLiteral("12")), QStringLiteral("12"));
    a.setCells(maxi, ligne_x, QStringLiteral("80"));
    // The step is 80 / 8 = 10 although the preset had left -15 in mini: that old lower bound plays
    // no part in the division.
    axes_frequences(a, 8);
    EXPECT_EQ(a.Cells(pas, ligne_x), QStringLiteral("10"));
    EXPECT_EQ(a.Cells(maxi, ligne_y), QStringLiteral("100"));
}

// Only a unit in parentheses at the end is removed, together with the spaces around it, so a
// trailing space after the unit does not prevent it.
TEST(OutilsXY, TitreSansUnite)
{
    EXPECT_EQ(titre_sans_unite(QStringLiteral("Cl (mg/L)")), QStringLiteral("Cl"));
    EXPECT_EQ(titre_sans_unite(QStringLiteral("Na (meq/L) ")), QStringLiteral("Na"));
    EXPECT_EQ(titre_sans_unite(QStringLiteral("HCO3+CO3-Cl-SO4")), QStringLiteral("HCO3+CO3-Cl-SO4"));
    // A title that is only a unit stays.
    EXPECT_EQ(titre_sans_unite(QStringLiteral("(mg/L)")), QStringLiteral("(mg/L)"));
}

// ---------------------------------------------------------------- regression

class RegressionXY : public TableauPiper {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the settings are reset while its
        // project exists. The reset on both sides keeps a group hidden by one test from changing
        // the fit of another.
        TableauPiper::SetUp();
        reglages_fenetres().reinitialiser();
    }
    void TearDown() override
    {
        reglages_fenetres().reinitialiser();
        TableauPiper::TearDown();
    }
    // Takes the current o and choix at each call, so a test can alter an option or a cell and fit
    // again. Both members start fresh, as GoogleTest builds a new fixture object per test.
    ResultatRegressionXY regression() { return regression_xy(projet(), o, choix); }
    OptionsDessinXY o;
    ChoixRegressionXY choix;
};

TEST_F(RegressionXY, DeuxPoints)
{
    eau("1", {{u"Ca", "1"}, {u"Mg", "2"}});
    eau("1", {{u"Ca", "3"}, {u"Mg", "6"}});
    o.colonne_x = QStringLiteral("Ca");
    o.colonne_y = QStringLiteral("Mg");
    const ResultatRegressionXY r = regression();
    EXPECT_EQ(r.n, 2);
    EXPECT_DOUBLE_EQ(r.a, 2);
    EXPECT_DOUBLE_EQ(r.b, 0);
    EXPECT_DOUBLE_EQ(r.r2, 1);
    EXPECT_EQ(texte_Lmod(r), QStringLiteral("Y = 2 . x  + 0"));
    EXPECT_EQ(texte_LErr(r), QStringLiteral("R² = 1.0000"));
}

TEST_F(RegressionXY, OrdonneeNegativeEtYConstant)
{
    definir_separateur_decimal(QLatin1Char('.'));
    eau("1", {{u"Ca", "1"}, {u"Mg", "1"}});
    eau("1", {{u"Ca", "2"}, {u"Mg", "4"}});
    o.colonne_x = QStringLiteral("Ca");
    o.colonne_y = QStringLiteral("Mg");
    ResultatRegressionXY r = regression();
    EXPECT_DOUBLE_EQ(r.b, -2);
    // A negative intercept is printed as a minus sign and its magnitude, not as "+ -2". The line
    // through (1, 1) and (2, 4) has slope 3 and intercept 1 - 3 = -2.
    EXPECT_EQ(texte_Lmod(r), QStringLiteral("Y = 3 . x  - 2"));
    EXPECT_EQ(texte_titre_regression(r), QStringLiteral("3 . X  - 2   R²=1.0000"));
    // All y equal: no correlation to speak of.
    grille().setCells(indice(QStringLiteral("Mg")), 2, QStringLiteral("1"));
    r = regression();
    // With no spread in y, R² would be 0 / 0; the expected value is 0, and a NaN would fail this
    // comparison.
    EXPECT_EQ(r.r2, 0);
    EXPECT_DOUBLE_EQ(r.a, 0);
    separateur_decimal_du_systeme();
}

// Against R's lm on the same file (regression.R; its results are stored beside
// it): a hidden group, text cells and a column whose mean dwarfs its spread.
TEST_F(RegressionXY, CommeLmDeR)
{
    const LectureTexte lu =
        lire_fichier_texte((QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/xy/regression.csv")));
    QStringList lignes = decouper_lignes(lu.texte);
    // Guards takeFirst below, which needs a non-empty list, and demands at least one line after
    // the headings.
    ASSERT_GT(lignes.size(), 1);
    const QStringList entetes = lignes.takeFirst().split(u';');
    for (const QString& l : lignes) {
        if (l.isEmpty()) continue;
        const QStringList c = l.split(u';');
        // The count is raised first because analyses are numbered from 1; the grid therefore needs
        // one row more than the count.
        ++projet().nb_analyse;
        grille().setRowCount(projet().nb_analyse + 1);
        for (int k = 0; k < entetes.size(); ++k)
            grille().setCells(indice(entetes[k]), projet().nb_analyse, c.value(k));
    }
    // Emptying this cell hides the group of row 2, whose analyses must then stay out of the fit.
    reglages_fenetres().xy.groupes.setCells(col_groupes_xy::affiche, 2, QString());
    o.colonne_x = QStringLiteral("pH");
    o.colonne_y = QStringLiteral("c25°C");

    QFile f((QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/xy/regression_attendu.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, double> attendu;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> m = l.trimmed().split(' ');
        if (m.size() == 2) attendu[QString::fromLatin1(m[0])] = m[1].toDouble();
    }
    const ResultatRegressionXY r = regression();
    // The tolerance is relative for references above 1 in magnitude and absolute below: 500 allows
    // 5e-7, while an R² under 1 allows 1e-9.
    const auto proche = [](double v, double ref) {
        return std::fabs(v - ref) <= 1e-9 * std::max(1.0, std::fabs(ref));
    };
    EXPECT_EQ(r.n, static_cast<int>(attendu[QStringLiteral("n")]));
    EXPECT_TRUE(proche(r.a, attendu[QStringLiteral("a")])) << r.a;
    EXPECT_TRUE(proche(r.b, attendu[QStringLiteral("b")])) << r.b;
    EXPECT_TRUE(proche(r.r2, attendu[QStringLiteral("r2")])) << r.r2;

    // One group only.
    choix.tous_les_groupes = false;
    choix.un_seul_groupe = true;
    // The group is chosen by its number as text, over the data already loaded.
    choix.numero_groupe = QStringLiteral("3");
    EXPECT_EQ(regression().n, 2);
}

// On a logarithmic axis the fit takes only the values the axis places: n is
// the number of points drawn.
TEST_F(RegressionXY, AxeLogarithmiqueSansLesZeros)
{
    eau("1", {{u"Ca", "1"}, {u"Mg", "2"}});
    eau("1", {{u"Ca", "0"}, {u"Mg", "9"}});
    eau("1", {{u"Ca", "3"}, {u"Mg", "6"}});
    eau("1", {{u"Ca", "2"}, {u"Mg", ""}});
    o.colonne_x = QStringLiteral("Ca");
    o.colonne_y = QStringLiteral("Mg");
    // The sample with an empty Mg is dropped on any axis, which leaves three of the four.
    EXPECT_EQ(regression().n, 3);
    o.log_en_x = true;
    const ResultatRegressionXY r = regression();
    EXPECT_EQ(r.n, 2);
    // The zero Ca is now excluded too, leaving (1, 2) and (3, 6). A slope of 2 shows that the fit
    // still uses the plain values: on logarithms of both it would be 1.
    EXPECT_DOUBLE_EQ(r.a, 2);
    EXPECT_DOUBLE_EQ(r.b, 0);
}

} // namespace
