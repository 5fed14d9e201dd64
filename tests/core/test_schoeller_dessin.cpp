/*
 * Draws a Schoeller diagram into a canvas that records calls instead of painting, then checks the
 * recorded lines, texts, circles and rectangles, the positions and the values returned. A test
 * fills rows of the grid, calls dessiner(), which selects the numbered waters before drawing them,
 * and looks for calls by pixel or by text. Project, constants, window settings and decimal
 * separator are shared by the whole process, so the fixture prepares them before a test and puts
 * them back after it. Smaller parameterised suites call the logarithmic position and the scale
 * parsing directly, with no drawing.
 */
#include "canvas_outils.h"
#include "core/projet.h"
#include "fixture_schoeller.h"
#include "fixture_tableau.h"

#include "core/reglages_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/separateur.h"
#include "render/schoeller_dessin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Drawings 1000 pixels wide: thousandths and pixels coincide. The default
// scale, 0.001 to 300 meq/L, spans log10(300000) = 5.4771 decades over 861
// thousandths, so 1 meq/L lies round(3 / 5.4771 x 861) = 472 above the foot
// (y 508), 10 meq/L 629 (y 351), 0.01 meq/L 157 (y 823), 300 meq/L at the top
// (y 119).
class DessinSchoellerTest : public TableauNeuf {
protected:
    // The base fixture goes first, since the rest builds on its table. The current separator has
    // to be read before it is replaced, or TearDown would restore the wrong one. The point is
    // forced because the tests write cells such as "200.5" and compare labels such as "0.03".
    void SetUp() override
    {
        TableauNeuf::SetUp();
        ions_schoeller();
        reglages_fenetres().reinitialiser();
        separateur_avant = separateur_decimal();
        definir_separateur_decimal(QLatin1Char('.'));
    }
    // Undoes SetUp in reverse, the base fixture last. The selected waters are emptied slot by slot
    // and their count returned to zero, because the project outlives the fixture object and the
    // next test would otherwise start with this one's selection.
    void TearDown() override
    {
        definir_separateur_decimal(separateur_avant);
        for (EauSelection& e : projet().eaux_schoeller)
            e = {};
        projet().nb_eaux_schoeller = 0;
        constantes().table_ions = {};
        TableauNeuf::TearDown();
    }
    // 1 meq/L of every ion column, but for the cells given.
    int eau_unite(const char* numero, const char* nom,
                  std::initializer_list<std::pair<const char16_t*, const char*>> autres = {})
    {
        // The cells in autres are written after the row has been filled with 1 meq/L; in the other
        // order the filling would overwrite them. The row returned is the first index of
        // positions.x and positions.y, not the slot number given in numero.
        const int r = ajouter_analyse({{u"Nom", nom}, {u"Schoeller", numero}});
        eau_un_meq(r);
        for (auto [col, texte] : autres)
            grille().setCells(indice(QString::fromUtf16(col)), r, QString::fromUtf8(texte));
        return r;
    }
    // The selection must come before the drawing: it turns the numbers typed in the Schoeller
    // column into the slots of projet().eaux_schoeller. The canvas keeps its calls from one
    // drawing to the next, so a test that draws twice and searches the calls empties it in
    // between.
    ResultatSchoeller dessiner(QChar mode = QLatin1Char('E'), int larg = 1000, int haut = 1000)
    {
        selection_schoeller(projet());
        return dessiner_schoeller(projet(), options, couleurs, mode, canvas, larg, haut, positions,
                                  problemes);
    }
    // Lines drawn from (x1, y1) to (x2, y2), whatever their direction.
    qsizetype traits(QPoint a, QPoint b) const
    {
        qsizetype n = 0;
        for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("tracer_vers")))
            if ((c.points[0] == a && c.points[1] == b) || (c.points[0] == b && c.points[1] == a)) ++n;
        return n;
    }
    // Looks at both ends of a line, so the direction in which it was drawn does not matter. The
    // lines come back in drawing order, and the colour tests read the first one.
    QList<AppelCanvas> traits_depuis(QPoint a) const
    {
        QList<AppelCanvas> l;
        for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("tracer_vers")))
            if (c.points[0] == a || c.points[1] == a) l.append(c);
        return l;
    }
    // Matches the x of the text's anchor exactly and keeps the drawing order, which is what lets
    // the tests compare a whole column of labels or take its first and last.
    QStringList textes_en_x(int x) const
    {
        QStringList l;
        for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("texte")))
            if (c.points[0].x() == x) l << c.texte;
        return l;
    }

    OptionsSchoeller options;
    CanvasEnregistreur canvas;
    PositionsSchoeller positions;
    CouleursSchoeller couleurs = couleurs_schoeller_initiales();
    ProblemesDessin problemes;
    // The scale of a drawing at the default size.
    const Echelle echelle{1000, 1000};
    QChar separateur_avant;
};

// A value v on a column whose foot is mini, both in the same unit, and the height expected above
// the foot, in pixels.
struct CasPosition {
    double v;
    double mini;
    int attendu;
};

class PositionLog : public ::testing::TestWithParam<CasPosition> {};

TEST_P(PositionLog, HauteurSurUneColonneDe861)
{
    // The number of decades is that of the meq/L scale and stays the same when the foot changes,
    // as it does for a column in mg/L. For Ca, log10(1 / 0.02005) = 1.698 decades, and 1.698 /
    // 5.4771 x 861 rounds to 267.
    const double decades = std::log10(300.0) - std::log10(0.001);
    EXPECT_EQ(position_log(861, decades, GetParam().mini, GetParam().v), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Schoeller, PositionLog,
                         ::testing::Values(CasPosition{0.001, 0.001, 0}, CasPosition{300, 0.001, 861},
                                           CasPosition{1, 0.001, 472}, CasPosition{0.01, 0.001, 157},
                                           CasPosition{10, 0.001, 629},
                                           // Ca scale: 1 mg/L over a foot of 0.02005 mg/L.
                                           CasPosition{1, 0.02005, 267}, CasPosition{6000, 0.02005, 861}));

// Equal meq/L must give a horizontal line although each column is graduated in mg/L: the foot of a
// column is 0.001 meq/L converted to its own ion, such as 0.02005 mg/L for Ca at 20.05 mg per meq.
// The axes stand 80 pixels apart from x = 140, and the height is 980 - 472 = 508.
TEST_F(DessinSchoellerTest, EgalesMeqAligneesSurToutesLesColonnes)
{
    const int r = eau_unite("1", "W1");
    dessiner();
    const int xs[] = {140, 220, 300, 380, 460, 540, 620};
    for (int j = 1; j <= 7; ++j) {
        EXPECT_EQ(positions.x[r][j], xs[j - 1]) << j;
        EXPECT_EQ(positions.y[r][j], 508) << j;
    }
    // Six segments join the seven points, a circle on each.
    for (int j = 1; j < 7; ++j)
        EXPECT_EQ(traits(QPoint(xs[j - 1], 508), QPoint(xs[j], 508)), 1) << j;
    EXPECT_EQ(canvas.nombre(QStringLiteral("ellipse")), 7);
}

TEST_F(DessinSchoellerTest, ValeursDifferentesParColonneEtLectureDesExtremes)
{
    // Ca 10 meq/L, Mg 0.01 meq/L, Na+K 1 meq/L (13.8 + 15.64 mg/L = 0.6 + 0.4 meq/L),
    // HCO3+CO3 61 + 30 mg/L = 2 meq/L.
    const int r = ajouter_analyse({{u"Schoeller", "2"},
                                   {u"Ca", "200.5"},
                                   {u"Mg", "0.1215"},
                                   {u"Na", "13.8"},
                                   {u"K", "15.64"},
                                   {u"Cl", "35.5"},
                                   {u"SO4", "48.05"},
                                   {u"HCO3", "61"},
                                   {u"CO3", "30"},
                                   {u"NO3", "62"}});
    // For the single ions the cells divide by the equivalent mass: 200.5 / 20.05 = 10 meq/L of Ca
    // and 0.1215 / 12.15 = 0.01 of Mg. These two are also the highest and lowest values of the
    // water, hence the extremes read below.
    const ResultatSchoeller res = dessiner();
    EXPECT_EQ(positions.y[r][1], 351);
    EXPECT_EQ(positions.y[r][2], 823);
    // The sums in mg/L read on the mg/L scales: 29.44 mg/L of Na+K over a foot
    // of 0.023 (log10 1280 = 3.1072 decades: 488), 91 mg/L of HCO3+CO3 over
    // 0.061 (log10 1491.8 = 3.1737: 499).
    EXPECT_EQ(positions.y[r][3], 980 - 488);
    // Reading the sum in mg/L is not the same as placing its meq/L: 2 meq/L would stand 519 above
    // the foot, at y 461, while 91 mg/L stands at 481. The expected value tells the two methods
    // apart.
    EXPECT_EQ(positions.y[r][6], 980 - 499);
    EXPECT_EQ(res.echelle_haut_lue, QStringLiteral("10"));
    EXPECT_EQ(res.echelle_bas_lue, QStringLiteral("0.01"));
    EXPECT_FALSE(res.echelle_refusee);
}

TEST_F(DessinSchoellerTest, GraduationsDeLaColonneCa)
{
    dessiner();
    // Labels 10 to the right of the axis: the first graduation above the
    // foot (0.02005 mg/L), the powers of ten, then the last short tick.
    EXPECT_EQ(textes_en_x(150), (QStringList{QStringLiteral("0.03"), QStringLiteral("0.1"),
                                             QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                             QStringLiteral("1000"), QStringLiteral("6000")}));
    // The pointer looks into textes, which is why the list is held in a named variable: a
    // temporary made in the loop header would be gone once the loop ends, and the pointer with it.
    const AppelCanvas* un = nullptr;
    const QList<AppelCanvas> textes = canvas.appels_nommes(QStringLiteral("texte"));
    for (const AppelCanvas& c : textes)
        if (c.points[0].x() == 150 && c.texte == QStringLiteral("1")) un = &c;
    ASSERT_NE(un, nullptr);
    // The label is anchored 10 pixels above its tick. The tick of 1 mg/L is at 980 - 267 = 713.
    EXPECT_EQ(un->points[0].y(), 713 - 10);
    EXPECT_EQ(un->etat.police.couleur, 0x808000u);
    // The long tick of 1 mg/L and the short one of 6000 at the top.
    EXPECT_EQ(traits(QPoint(130, 713), QPoint(145, 713)), 1);
    EXPECT_EQ(traits(QPoint(135, 119), QPoint(145, 119)), 1);
    // The meq/L scales end on the scale's top, in purple.
    const QStringList meq = textes_en_x(70);
    ASSERT_FALSE(meq.isEmpty());
    EXPECT_EQ(meq.first(), QStringLiteral("0.002"));
    EXPECT_EQ(meq.last(), QStringLiteral("300"));
    EXPECT_EQ(textes_en_x(710).last(), QStringLiteral("300"));
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral("meq/L"))->etat.police.couleur, 0x800000u);
    EXPECT_NE(canvas.appel_du_texte(QStringLiteral("HCO3+CO3")), nullptr);
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral("HCO3+CO3"))->points[0], QPoint(540, 50));
}

// The column headers, measured with the fonts installed, sit side by side at
// the window's sizes: none runs into its neighbour or out of the picture.
TEST_F(DessinSchoellerTest, TitresDesColonnesSansChevauchement)
{
    ASSERT_TRUE(application_graphique());
    struct CanvasPolices : CanvasEnregistreur {
        // Replaces the recorder's own text size with that of the real font, so whatever the
        // drawing derives from a measured width is checked against what a screen would show.
        QSize mesurer_texte(const QString& t) override { return mesure_texte_police(police(), t); }
    };
    eau_unite("1", "a");
    const QStringList titres = {QStringLiteral("Ca"), QStringLiteral("Mg"),  QStringLiteral("Na+K"),
                                QStringLiteral("Cl"), QStringLiteral("SO4"), QStringLiteral("HCO3+CO3"),
                                QStringLiteral("NO3")};
    for (int larg : {1000, 640, 420}) {
        SCOPED_TRACE(larg);
        CanvasPolices c;
        // Selection and drawing are called directly here, since dessiner() would draw on the
        // fixture's canvas and not on the one that measures with fonts.
        selection_schoeller(projet());
        dessiner_schoeller(projet(), options, couleurs, QLatin1Char('E'), c, larg, larg, positions,
                           problemes);
        // Starting from 0 makes the first title obey the same rule as the others: its left edge
        // must lie inside the picture.
        int fin_precedent = 0;
        for (const QString& t : titres) {
            const AppelCanvas* a = c.appel_du_texte(t);
            ASSERT_NE(a, nullptr) << t.toStdString();
            const int l = mesure_texte_police(a->etat.police, t).width();
            // The recorded point is the anchor of the text, which may be its left, centre or right
            // depending on the alignment in force; the shift brings it back to the left edge, from
            // which the width gives the right one.
            const int gauche = a->points.value(0).x() + decalage_horizontal(a->etat.alignement_texte, l);
            EXPECT_GT(gauche, fin_precedent) << t.toStdString();
            fin_precedent = gauche + l;
        }
        EXPECT_LE(fin_precedent, larg);
    }
}

// In mode P the vertical positions move down by 150, both the stored ones and the pixels drawn:
// the point at 508 goes to 658 and the axis runs from 270 to 1130.
TEST_F(DessinSchoellerTest, ModeImprimanteDescendDe150)
{
    const int r = eau_unite("1", "W1");
    dessiner(QLatin1Char('P'));
    EXPECT_EQ(positions.y[r][1], 508 + 150);
    EXPECT_EQ(traits(QPoint(60, 120 + 150), QPoint(60, 980 + 150)), 1);
    // No frame on paper.
    EXPECT_EQ(canvas.nombre(QStringLiteral("rectangle")), 0);
}

// Zero has no logarithm, yet it is a value: it keeps a special mark in positions.y and its line
// leaves the bottom of the drawing. That differs from an empty cell, which cuts the line unless a
// replacement value is set.
TEST_F(DessinSchoellerTest, ZeroTombeAuPiedEtCaseCelluleVideDonneLaValeur)
{
    const int r = eau_unite("1", "W1", {{u"Cl", "0"}});
    dessiner();
    EXPECT_EQ(positions.y[r][4], y_schoeller_absent);
    // The line drops straight down at Cl, just off the drawing, in pixels
    // that stay in range.
    const QList<QPoint> pts = points_ligne_schoeller(positions, r, echelle);
    EXPECT_EQ(pts[3], QPoint(380, 2000));
    EXPECT_EQ(traits(QPoint(300, 508), QPoint(380, 2000)), 1);
    EXPECT_EQ(traits(QPoint(380, 2000), QPoint(460, 508)), 1);

    // Ticked: an empty cell is 0.001 meq/L of Cl, the foot of the column.
    grille().setCells(indice(u"Cl"_qs), r, QString());
    // The replacement is in meq/L, not in the column's mg/L. It counts as a measured value, so it
    // gets an ordinary position and also becomes the lowest value read.
    options.remplacer_vides = true;
    options.valeur_vide = QStringLiteral("0.001");
    canvas.vider();
    const ResultatSchoeller res = dessiner();
    EXPECT_EQ(positions.y[r][4], 980);
    EXPECT_EQ(res.echelle_bas_lue, QStringLiteral("0.001"));
}

// One way of losing a value, with its expected effect seen three times: in the segments, in the
// circles and in the highlight. Columns are numbered 1 to 7 from Ca to NO3.
struct CasSansValeur {
    const char* nom;
    std::vector<std::pair<const char16_t*, const char*>> cellules; // over 1 meq/L everywhere
    std::set<std::pair<int, int>> segments;                        // ion columns joined by a line
    int points;                                                    // circles drawn
    QList<qsizetype> morceaux;                                     // points of each piece of the highlight
};

// DessinSchoellerTest is a plain fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class SansValeur : public DessinSchoellerTest, public ::testing::WithParamInterface<CasSansValeur> {};

// An empty or non-numeric value has no point, and no segment reaches its
// column: a line drawn there would read as a measurement.
TEST_P(SansValeur, LaLigneEstCoupeeDeChaqueCote)
{
    const CasSansValeur& cas = GetParam();
    const int r = eau_unite("1", "W1", {});
    for (auto [col, texte] : cas.cellules)
        grille().setCells(indice(QString::fromUtf16(col)), r, QString::fromUtf8(texte));
    dessiner();
    const int xs[] = {140, 220, 300, 380, 460, 540, 620};
    // Gives the column number of an axis from its x, or 0 for an x that is on no axis.
    const auto colonne = [&](int x) {
        const int* i = std::find(std::begin(xs), std::end(xs), x);
        return i == std::end(xs) ? 0 : static_cast<int>(i - std::begin(xs)) + 1;
    };
    std::set<std::pair<int, int>> segments;
    for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("tracer_vers"))) {
        const int a = colonne(c.points[0].x()), b = colonne(c.points[1].x());
        // Keeps only lines that go from one axis to another. A tick from 130 to 145 touches no
        // axis abscissa and gives 0, and a vertical axis gives the same column twice. Ordering the
        // pair makes the comparison independent of the drawing direction.
        if (a > 0 && b > 0 && a != b) segments.insert({std::min(a, b), std::max(a, b)});
    }
    EXPECT_EQ(segments, cas.segments);
    EXPECT_EQ(canvas.nombre(QStringLiteral("ellipse")), cas.points);
    QList<qsizetype> morceaux;
    // The highlight is built apart from the drawing and must be cut at the same places: without
    // Cl, columns 1 to 3 and 5 to 7 make two pieces of three points. A value off the scale does
    // not cut it, so that case gives one piece of six.
    for (const QPolygon& m : morceaux_ligne_schoeller(positions, r, echelle))
        morceaux << m.size();
    EXPECT_EQ(morceaux, cas.morceaux);
}

// Expected when column 4 has no value: neither 3-4 nor 4-5, and no 3-5 either, since a bridge is
// reserved for a value that exists but is off the scale.
const std::set<std::pair<int, int>> sans_cl = {{1, 2}, {2, 3}, {5, 6}, {6, 7}};

INSTANTIATE_TEST_SUITE_P(
    Schoeller, SansValeur,
    ::testing::Values(
        CasSansValeur{"Vide", {{u"Cl", ""}}, sans_cl, 6, {3, 3}},
        CasSansValeur{"Blancs", {{u"Cl", "  "}}, sans_cl, 6, {3, 3}},
        CasSansValeur{"Texte", {{u"Cl", "n.d."}}, sans_cl, 6, {3, 3}},
        CasSansValeur{"Negatif", {{u"Cl", "-35.5"}}, sans_cl, 6, {3, 3}},
        // The last column (a spring without nitrate): the line ends at HCO3+CO3.
        CasSansValeur{"DernierNO3", {{u"NO3", ""}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 6, {6}},
        CasSansValeur{"PremierCa", {{u"Ca", ""}}, {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}, 6, {6}},
        CasSansValeur{"DeuxDeSuite", {{u"Cl", ""}, {u"SO4", "?"}}, {{1, 2}, {2, 3}, {6, 7}}, 5, {3, 2}},
        // Off the scale next to a missing value: no bridge over the cut.
        CasSansValeur{
            "HorsEchellePuisVide", {{u"Cl", "35500"}, {u"SO4", ""}}, {{1, 2}, {2, 3}, {6, 7}}, 5, {3, 2}},
        CasSansValeur{
            "VidePuisHorsEchelle", {{u"Cl", ""}, {u"SO4", "48050"}}, {{1, 2}, {2, 3}, {6, 7}}, 5, {3, 2}},
        // Still values: off the scale (bridged), a detection limit, the first
        // field of a computed cell, Na without K.
        CasSansValeur{
            "HorsEchellePonte", {{u"Cl", "35500"}}, {{1, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 7}}, 6, {6}},
        CasSansValeur{"LimiteDeDetection",
                      {{u"Cl", "<35.5"}},
                      {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}},
                      7,
                      {7}},
        CasSansValeur{"CelluleCalculee",
                      {{u"Cl", "35.5 | 1 | 0.5"}},
                      {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}},
                      7,
                      {7}},
        CasSansValeur{
            "KSansValeur", {{u"K", "n.d."}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}, 7, {7}}),
    [](const auto& info) { return std::string(info.param.nom); });

// On a target of 5000 by 7000 the y of each line end must stay at or under 8000, the height plus
// 1000 pixels. Only Ca is filled, so the row also has six columns without a value.
TEST_F(DessinSchoellerTest, GrandeCibleSansDebordementDesPixels)
{
    const int r = ajouter_analyse({{u"Schoeller", "1"}, {u"Ca", "20.05"}});
    dessiner(QLatin1Char('P'), 5000, 7000);
    for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("tracer_vers")))
        for (const QPoint& p : c.points)
            EXPECT_LE(p.y(), 7000 + 1000) << r;
}

TEST_F(DessinSchoellerTest, HorsEchelleLaisseUnTrouPontePointille)
{
    // Cl at 1000 meq/L, over the 300 of the top: no point, the segment from
    // Na+K to SO4 is bridged by a dotted one-pixel line.
    const int r = eau_unite("1", "W1", {{u"Cl", "35500"}});
    const ResultatSchoeller res = dessiner();
    EXPECT_EQ(positions.y[r][4], y_schoeller_hors_echelle);
    EXPECT_EQ(traits_depuis(QPoint(380, -1)).size(), 0);
    // Asserted before the loop, because a missing bridge would leave the loop with nothing to
    // compare and the pen would go unchecked.
    ASSERT_EQ(traits(QPoint(300, 508), QPoint(460, 508)), 1);
    for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("tracer_vers")))
        if (c.points[1] == QPoint(460, 508)) {
            EXPECT_EQ(c.etat.style_crayon, StyleCrayon::points);
            EXPECT_EQ(c.etat.epaisseur_crayon, 1);
        }
    // The read-out still tells how far off it was.
    EXPECT_EQ(res.echelle_haut_lue, QStringLiteral("1000"));
    EXPECT_EQ(canvas.nombre(QStringLiteral("ellipse")), 6);
}

// The two ends of the scale as typed by the user, the top first, and whether the pair is accepted.
struct CasEchelle {
    const char* max;
    const char* min;
    bool valide;
};

class EchelleSchoeller : public ::testing::TestWithParam<CasEchelle> {};

TEST_P(EchelleSchoeller, ZeroMinMaxRefuses)
{
    double maxi = -1, mini = -1;
    const CasEchelle& c = GetParam();
    InviteScriptee script;
    // The guard needs a name: an unnamed object would be destroyed at the end of its own
    // statement, before the call being tested.
    InviteTemporaire garde(script);
    EXPECT_EQ(echelle_schoeller(QString::fromUtf8(c.max), QString::fromUtf8(c.min), maxi, mini), c.valide);
}

// The foot must be above zero for its logarithm to exist, and the top strictly above the foot: 1
// and 1 would span zero decades. Both "0,001" and "0.001" are accepted although this suite does
// not set the decimal separator.
INSTANTIATE_TEST_SUITE_P(Schoeller, EchelleSchoeller,
                         ::testing::Values(CasEchelle{"300", "0,001", true}, CasEchelle{"300", "0.001", true},
                                           CasEchelle{"300", "0", false}, CasEchelle{"300", "-1", false},
                                           CasEchelle{"1", "1", false}, CasEchelle{"1", "10", false},
                                           CasEchelle{"", "0.001", false}, CasEchelle{"abc", "", false}));

// A refused scale does not stop the drawing. The result and the list of problems report it, and 1
// meq/L falls at 508 as on the default scale.
TEST_F(DessinSchoellerTest, EchelleRefuseeDessineAvecLesDefauts)
{
    const int r = eau_unite("1", "W1");
    options.echelle_bas = QStringLiteral("0");
    const ResultatSchoeller res = dessiner();
    EXPECT_TRUE(res.echelle_refusee);
    EXPECT_FALSE(problemes.vide());
    EXPECT_EQ(positions.y[r][1], 508);
}

// The row has a Ca value but no Schoeller number, so it is not selected. The title is drawn all
// the same, with no circle and empty extremes.
TEST_F(DessinSchoellerTest, SelectionVideDessineLesEchellesSeules)
{
    ajouter_analyse({{u"Ca", "20"}});
    const ResultatSchoeller res = dessiner();
    EXPECT_TRUE(res.echelle_haut_lue.isEmpty());
    EXPECT_TRUE(res.echelle_bas_lue.isEmpty());
    EXPECT_EQ(canvas.nombre(QStringLiteral("ellipse")), 0);
    EXPECT_EQ(projet().nb_eaux_schoeller, 0);
    EXPECT_NE(canvas.appel_du_texte(QStringLiteral("Schöeller")), nullptr);
}

// The slot number is read without its surrounding blanks, so " 3 " meets "3" and the later row
// replaces the earlier one. 26 and 0 are no slots and take no part, which leaves a count of 1. In
// the styles grid the second index is the slot; column 1 receives the row of its water.
TEST_F(DessinSchoellerTest, DeuxLignesAuMemeNumeroLaDerniereGarde)
{
    eau_unite("3", "A");
    const int b = eau_unite(" 3 ", "B");
    eau_unite("26", "C");
    eau_unite("0", "D");
    dessiner();
    EXPECT_EQ(projet().eaux_schoeller[3].ligne, b);
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
    EXPECT_EQ(reglages_fenetres().schoeller.styles.Cells(1, 3), QString::number(b));
    EXPECT_TRUE(reglages_fenetres().schoeller.styles.Cells(1, 1).isEmpty());
    // Legend of slot 3: its name at (760, 290), its line under it.
    const AppelCanvas* t = canvas.appel_du_texte(QStringLiteral(" B"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->points[0], QPoint(760, 290));
    EXPECT_EQ(t->etat.police.couleur, rgb(120, 125, 13));
    EXPECT_EQ(traits(QPoint(730, 300), QPoint(760, 300)), 1);
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral(" A")), nullptr);
}

// mode is the colour option: with 0 a slot has its own colour up to 14 and the cases at 15 and 25
// are black; with 1 even slot 1 is black.
struct CasCouleur {
    const char* numero;
    int mode;
    Couleur attendu;
};

class CouleurSlot : public DessinSchoellerTest, public ::testing::WithParamInterface<CasCouleur> {};

TEST_P(CouleurSlot, CouleurDuSlotSelonLeMode)
{
    const int r = eau_unite(GetParam().numero, "X");
    options.mode_couleur = GetParam().mode;
    dessiner();
    // The first point of the line is the one on Ca, and a line touching it belongs to the water,
    // so its pen carries the slot's colour.
    const QPoint p = points_ligne_schoeller(positions, r, echelle)[0];
    const QList<AppelCanvas> l = traits_depuis(p);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first().etat.couleur_crayon, GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Schoeller, CouleurSlot,
                         ::testing::Values(CasCouleur{"1", 0, rgb(152, 60, 3)},
                                           CasCouleur{"14", 0, rgb(100, 75, 137)},
                                           CasCouleur{"15", 0, clBlack}, CasCouleur{"25", 0, clBlack},
                                           CasCouleur{"1", 1, clBlack}));

// A colour stored as a decimal number in column 0 of the styles grid takes precedence over the
// initial one. The drawing also writes it back into couleurs, which it receives by reference.
TEST_F(DessinSchoellerTest, CouleurReprisDeLaGrilleDuProjet)
{
    const int r = eau_unite("2", "X");
    reglages_fenetres().schoeller.styles.setCells(0, 2, QString::number(rgb(1, 2, 3)));
    dessiner();
    const QList<AppelCanvas> l = traits_depuis(points_ligne_schoeller(positions, r, echelle)[0]);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first().etat.couleur_crayon, rgb(1, 2, 3));
    EXPECT_EQ(couleurs[2], rgb(1, 2, 3));
}

struct CasStyle {
    const char* style;
    StyleCrayon crayon; // of the plain lines; aucun = marks only
    int marques;        // squares of the legend segment
};

class StyleTirets : public DessinSchoellerTest, public ::testing::WithParamInterface<CasStyle> {};

TEST_P(StyleTirets, SegmentDeLegende)
{
    eau_unite("1", "X");
    options.tirets = true;
    // Column 2 of the styles grid holds the style code, here for slot 1. It is set after the
    // settings were reset by SetUp and before the drawing that reads it.
    reglages_fenetres().schoeller.styles.setCells(2, 1, QString::fromUtf8(GetParam().style));
    dessiner();
    // Legend of slot 1 at h = 230: the segment from (780, 240) to (740, 240).
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral(" X"))->points[0], QPoint(785, 230));
    qsizetype lignes = 0, carres = 0;
    // Compared on x alone, because the three lines that make up the thickness lie at different
    // heights.
    for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("tracer_vers")))
        if (c.points[0].x() == 740 && c.points[1].x() == 780) {
            ++lignes;
            EXPECT_EQ(c.etat.style_crayon, GetParam().crayon);
            EXPECT_EQ(c.etat.epaisseur_crayon, 1);
        }
    // A mark is a small square centred on the segment at y 240, hence the edges at 238 and 242.
    for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("rectangle")))
        if (c.points[0].y() == 238 && c.points[1].y() == 242) ++carres;
    // A w = 3 line is three one-pixel lines side by side.
    EXPECT_EQ(lignes, GetParam().crayon == StyleCrayon::aucun ? 0 : 3);
    EXPECT_EQ(carres, GetParam().marques);
}

// 40 pixels at a spacing of 15: round(2.67) = 3 steps, four marks.
INSTANTIATE_TEST_SUITE_P(
    Schoeller, StyleTirets,
    ::testing::Values(CasStyle{"0", StyleCrayon::plein, 0}, CasStyle{"10", StyleCrayon::plein, 0},
                      CasStyle{"15", StyleCrayon::plein, 0}, CasStyle{"11", StyleCrayon::tirets, 0},
                      CasStyle{"12", StyleCrayon::points, 0}, CasStyle{"1", StyleCrayon::aucun, 4},
                      // Not a number: a plain line, and a note.
                      CasStyle{"x", StyleCrayon::plein, 0}));

// The 40 pixels are divided into 3 equal steps of 13.33, so the centres fall at 780, 766.67,
// 753.33 and 740 before rounding. The squares start 2 pixels left of their centre, which the + 2
// makes up for.
TEST_F(DessinSchoellerTest, StyleUnPetitsCarresEspaces)
{
    eau_unite("1", "X");
    options.tirets = true;
    reglages_fenetres().schoeller.styles.setCells(2, 1, QStringLiteral("1"));
    dessiner();
    QList<int> xs;
    for (const AppelCanvas& c : canvas.appels_nommes(QStringLiteral("rectangle")))
        if (c.points[0].y() == 238) xs << c.points[0].x() + 2;
    EXPECT_EQ(xs, (QList<int>{780, 767, 753, 740}));
}

// A height that is not a number is noted among the problems and the legend is still written, at
// 22.
TEST_F(DessinSchoellerTest, TailleNonNumeriqueNoteeEtDefaut)
{
    eau_unite("1", "X");
    options.hauteur_legende = QStringLiteral("grand");
    dessiner();
    EXPECT_FALSE(problemes.vide());
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral(" X"))->etat.police.hauteur, 22);
}

TEST_F(DessinSchoellerTest, EtiquetteSelonAfficher)
{
    const int r = ajouter_analyse(
        {{u"Schoeller", "1"}, {u"Nom", "nom1"}, {u"Libellé", "lib1"}, {u"Date", "d1"}, {u"Ca", "1"}});
    grille().setCells(indice(QStringLiteral("n")), r, QStringLiteral("n1"));
    // Each value of texte_points with the column it takes the label from. The label has a space in
    // front, and choice 0 leaves that space alone.
    const std::pair<int, const char*> cas[] = {{0, " "}, {1, " lib1"}, {2, " nom1"}, {3, " n1"}, {4, " d1"}};
    for (auto [mode, texte] : cas) {
        options.texte_points = mode;
        // Without this the search could find a label left by the previous choice.
        canvas.vider();
        dessiner();
        const AppelCanvas* t = canvas.appel_du_texte(QString::fromUtf8(texte));
        ASSERT_NE(t, nullptr) << mode;
        EXPECT_EQ(t->points[0], QPoint(760, 230)) << mode;
    }
}

TEST_F(DessinSchoellerTest, TitresLieuEtNomDuDiagramme)
{
    reglages_fenetres().schoeller.lieu = QStringLiteral("Vallée");
    dessiner();
    const AppelCanvas* lieu = canvas.appel_du_texte(QStringLiteral("Vallée"));
    ASSERT_NE(lieu, nullptr);
    EXPECT_EQ(lieu->nom, QStringLiteral("texte_dans_rectangle"));
    EXPECT_EQ(lieu->alignement_rectangle, AlignementRectangle::droite);
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral("Berkaloff"))->points[0], QPoint(830, 100));
    // The second drawing needs an empty canvas: the titles of the first would still be found and
    // the two absences could not be checked.
    options.lieu_montre = false;
    options.titre_montre = false;
    canvas.vider();
    dessiner();
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral("Vallée")), nullptr);
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral("Berkaloff")), nullptr);
}

// The answer is a slot number, not a row: 0 when no water is near enough or the legend slot is
// free, -1 when the table has no analysis. In the legend, y 250 belongs to slot 2 and 310 to slot
// 4, a pitch of 30 like that of the names at 230 and 290.
TEST_F(DessinSchoellerTest, EauLaPlusProche)
{
    eau_unite("1", "A");
    ajouter_analyse({{u"Schoeller", "4"}, {u"Ca", "200.5"}});
    dessiner();
    EXPECT_EQ(eau_la_plus_proche(projet(), positions, 142, 510, echelle), 1);
    EXPECT_EQ(eau_la_plus_proche(projet(), positions, 141, 352, echelle), 4);
    // Too far from any point (distance 710 > sqrt(500000)).
    EXPECT_EQ(eau_la_plus_proche(projet(), positions, 140, 1218, echelle), 0);
    // Legend area: thousandths 310 is slot 4's line, 250 slot 2 (free).
    EXPECT_EQ(eau_la_plus_proche(projet(), positions, 800, 310, echelle), 4);
    EXPECT_EQ(eau_la_plus_proche(projet(), positions, 800, 250, echelle), 0);
    projet().nb_analyse = 0;
    EXPECT_EQ(eau_la_plus_proche(projet(), positions, 142, 510, echelle), -1);
}

} // namespace
