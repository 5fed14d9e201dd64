/*
 * Runs the Piper drawing against a recording canvas and checks what was drawn for the water types,
 * and for the ternary diagram with its zone lines and labels. A test sets options, and for ternary
 * drawings a DefinitionTernaire, calls the drawing function, then looks up recorded calls by name,
 * pen colour or text. The quantities and percentages behind a ternary point are also checked
 * directly, with no canvas. The record accumulates from one drawing to the next, so tests that
 * draw again to compare call vider first. Expected coordinates were worked out for fixed sizes and
 * a default text height of 25, so changing either one moves them.
 */
#include "fixture_piper.h"

#include "core/langue.h"
#include "platform/canvas_enregistreur.h"
#include "render/piper_types_dessin.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

// Colours are laid out blue, green, red from the high byte down, as GDI expects: 0x800000 is a
// dark blue and 0x0000FF is pure red.
constexpr CouleurGdi marine = 0x800000;
constexpr CouleurGdi rouge = 0x0000FF;
constexpr CouleurGdi gris = 0x808080;

using Segment = std::pair<QPoint, QPoint>;

// The segments drawn with this pen colour, in drawing order.
QList<Segment> segments(const CanvasEnregistreur& c, CouleurGdi couleur)
{
    // Both ends are read from one recorded call: point 0 is the start and point 1 the end, so no
    // earlier move call has to be matched up.
    QList<Segment> l;
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (a.etat.couleur_crayon == couleur) l.append({a.points.at(0), a.points.at(1)});
    return l;
}

QList<Segment> tries(QList<Segment> l)
{
    // Orders by start point, then end point, so two lists can be compared whatever the drawing
    // order. The ends of a segment are not exchanged: the same line drawn the other way still
    // counts as different.
    const auto cle = [](const Segment& s) {
        return std::tuple(s.first.x(), s.first.y(), s.second.x(), s.second.y());
    };
    std::sort(l.begin(), l.end(), [&](const Segment& a, const Segment& b) { return cle(a) < cle(b); });
    return l;
}

QPoint position_texte(const CanvasEnregistreur& c, const QString& t)
{
    // A text that was not drawn gives (-1, -1), so a comparison with a real position fails instead
    // of dereferencing null.
    const AppelCanvas* a = c.appel_du_texte(t);
    return a ? a->points.first() : QPoint(-1, -1);
}

class TypesEaux : public TableauPiper {
protected:
    // Each text found by its own placeholder: no two messages alike.
    void SetUp() override
    {
        TableauPiper::SetUp();
        etat_programme().liste_messages.clear();
    }
    CanvasEnregistreur c;
    // Initialised while the fixture is being constructed, hence before SetUp runs; changes that
    // SetUp makes come too late for this value.
    PointsPiper ecran = points_piper_ecran(projet());
};

TEST_F(TypesEaux, TextesASesAncresEnBleuMarineSurFondBlanc)
{
    options.types_eaux_avant = true;
    struct Cas {
        // The message number given to ww to get the text to look for.
        int message;
        QPoint attendu; // with the default line step of 25
    };
    // Consecutive numbers in one block show the line step: 898 is at y 117 and 899 at 142, then
    // 930, 931 and 932 are at 742, 767 and 792.
    const Cas cas[] = {
        {898, {572, 117}}, {899, {572, 142}}, {903, {455, 369}}, {911, {544, 531}}, {914, {452, 660}},
        {919, {214, 638}}, {925, {225, 792}}, {927, {453, 957}}, {929, {580, 835}}, {930, {708, 742}},
        {931, {698, 767}}, {932, {693, 792}}, {933, {800, 816}},
    };
    // types_eaux_avant is set while disposition keeps the fixture's value; the positions above
    // hold for the complete diagram.
    dessiner(c, ecran);
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.message);
        const AppelCanvas* a = c.appel_du_texte(ww(k.message));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->points.first(), k.attendu);
        EXPECT_EQ(a->etat.police.couleur, marine);
        EXPECT_EQ(a->etat.police.hauteur, 25);
        EXPECT_TRUE(a->etat.fond_opaque);
    }
    // The table gives positions for a sample of the messages; this loop makes sure that each
    // number from 898 to 933 is drawn at least somewhere.
    for (int m = 898; m <= 933; ++m)
        EXPECT_NE(c.appel_du_texte(ww(m)), nullptr) << m;
    // The navy pen draws four lines and no others. Both sides are sorted, so their drawing order
    // is free but their direction is not.
    EXPECT_EQ(tries(segments(c, marine)), tries({{{501, 152}, {563, 138}},
                                                 {{243, 452}, {309, 485}},
                                                 {{691, 487}, {745, 459}},
                                                 {{500, 819}, {500, 927}}}));
    EXPECT_TRUE(problemes.vide());
}

// Text height is also the line step. At 30, message 899 moves from 117 to 147, one step below 898,
// and 929 moves from 835 to 840, being one step below its own anchor. Mode 'P' then adds 150 to y
// and leaves x alone.
TEST_F(TypesEaux, LePasDesLignesSuitEdit1EtLaMargeDImpression)
{
    options.types_eaux_avant = true;
    options.hauteur_etiquettes = QStringLiteral("30");
    dessiner(c, ecran, QLatin1Char('P'));
    EXPECT_EQ(position_texte(c, ww(899)), QPoint(572, 150 + 147));
    EXPECT_EQ(position_texte(c, ww(929)), QPoint(580, 150 + 840));
    EXPECT_EQ(c.appel_du_texte(ww(899))->etat.police.hauteur, 30);
    // Lines get the print margin but do not follow the text height: 819 and 927 become 969 and
    // 1077, exactly 150 more.
    EXPECT_TRUE(segments(c, marine).contains(Segment{{500, 969}, {500, 1077}}));
}

// Black and white has to reach both the font and the pens: the text turns clBlack and no line
// keeps the red or navy pen.
TEST_F(TypesEaux, EnNoirEtBlancLesTextesEtLesLimitesPassentAuNoir)
{
    options.types_eaux_avant = true;
    options.mode_couleur = mode_noir_blanc;
    dessiner(c, ecran);
    EXPECT_EQ(c.appel_du_texte(ww(898))->etat.police.couleur, clBlack);
    EXPECT_TRUE(segments(c, rouge).isEmpty());
    EXPECT_TRUE(segments(c, marine).isEmpty());
}

// One layout with the red field limits expected from it. The name becomes part of the test's name,
// so it must be unique and limited to letters, digits and underscores.
struct CasLimites {
    const char* nom;
    // Goes into options.disposition: 0 is the complete diagram, 1 the cations, 2 the anions and 3
    // the ternary diagram.
    int choix;
    bool inverse;
    QList<Segment> attendu;
};

class LimitesDesChamps : public TableauPiper, public ::testing::WithParamInterface<CasLimites> {};

// Each case gets a new fixture, so the options set for one layout cannot leak into the next.
// Limits are compared sorted, then the pen of each red line is checked.
TEST_P(LimitesDesChamps, EnRougeEpaisseurDeuxSelonLaDisposition)
{
    options.types_eaux_avant = true;
    options.disposition = GetParam().choix;
    options.symetrie = GetParam().inverse;
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    EXPECT_EQ(tries(segments(c, rouge)), tries(GetParam().attendu));
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (a.etat.couleur_crayon == rouge) {
            EXPECT_EQ(a.etat.epaisseur_crayon, 2);
            // Limits are drawn in copy mode, unlike the grid lines, which styles_grille recognises
            // by their mask mode.
            EXPECT_EQ(a.etat.mode_crayon, ModeCrayon::copie);
        }
    // Only the full diagram carries the names of the water types.
    EXPECT_EQ(c.appel_du_texte(ww(898)) != nullptr, GetParam().choix == 0);
}

// Three limits meeting at (409, 587). The ternary diagram uses the same list when it is not
// mirrored.
const QList<Segment> limites_cations = {
    {{230, 587}, {409, 587}}, {{409, 587}, {587, 901}}, {{409, 587}, {587, 276}}};
// Meets at the same point as the cation list but is not its image by 1000 - x: 230 would give 770,
// where this list has 767. A mirrored ternary diagram expects these values, so they cannot be
// computed from the other list.
const QList<Segment> limites_anions = {
    {{318, 433}, {409, 587}}, {{409, 587}, {228, 900}}, {{409, 587}, {767, 587}}};

// The complete diagram has eight limits in three groups: three meeting at (302, 845), three at
// (704, 812) and two at (515, 477). The single triangles have three each.
INSTANTIATE_TEST_SUITE_P(Piper, LimitesDesChamps,
                         ::testing::Values(CasLimites{"global",
                                                      0,
                                                      false,
                                                      {{{79, 845}, {302, 845}},
                                                       {{302, 845}, {371, 726}},
                                                       {{334, 897}, {302, 845}},
                                                       {{896, 812}, {704, 812}},
                                                       {{704, 812}, {655, 899}},
                                                       {{640, 700}, {704, 812}},
                                                       {{399, 676}, {515, 477}},
                                                       {{515, 477}, {614, 654}}}},
                                           CasLimites{"cations", 1, false, limites_cations},
                                           CasLimites{"anions", 2, false, limites_anions},
                                           CasLimites{"ternaire", 3, false, limites_cations},
                                           CasLimites{"ternaire_inverse", 3, true, limites_anions}),
                         [](const auto& info) { return std::string(info.param.nom); });

// With another anion orientation the texts are left out while all eight limits remain. The reason
// is reported through problemes, exactly once and with a leading space, and nothing is added to
// script.vus.
TEST_F(TypesEaux, OrientationNonUsuelleLimitesSansTextesEtMessage)
{
    options.types_eaux_avant = true;
    options.orientation_anions = 1;
    dessiner(c, ecran);
    EXPECT_EQ(c.appel_du_texte(ww(898)), nullptr);
    EXPECT_EQ(segments(c, rouge).size(), 8);
    EXPECT_EQ(problemes.liste(), QStringList{QLatin1Char(' ') + ww(1450)});
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(TypesEaux, DessinesApresLaLegendeSurLeDiagrammeCompletSeulement)
{
    options.types_eaux_apres = true;
    options.legende_montree = true;
    // Gives the legend a text that can be recognised, so that its place in the drawing order can
    // be compared with that of message 898.
    groupes_piper().setCells(2, 1, QStringLiteral("Karst"));
    dessiner(c, ecran);
    const QStringList t = c.textes();
    ASSERT_TRUE(t.contains(ww(898)));
    EXPECT_GT(t.indexOf(ww(898)), t.indexOf(QStringLiteral("Karst")));

    c.vider();
    // types_eaux_apres has no effect on a single triangle, whereas types_eaux_avant draws the
    // limits there too.
    options.disposition = 1;
    dessiner(c, ecran);
    EXPECT_TRUE(segments(c, rouge).isEmpty());
}

// With neither option set, no layout may draw anything of the water types. The canvas is emptied
// at each turn so that a failure points to the layout named in the message.
TEST_F(TypesEaux, RienSansLesCasesCochees)
{
    for (int choix = 0; choix <= 3; ++choix) {
        options.disposition = choix;
        c.vider();
        dessiner(c, ecran);
        EXPECT_EQ(c.appel_du_texte(ww(898)), nullptr) << choix;
        EXPECT_TRUE(segments(c, rouge).isEmpty()) << choix;
        EXPECT_TRUE(segments(c, marine).isEmpty()) << choix;
    }
}

// Ternary quantities, with the fixture's ions (mass = charge) and SiO2 as stored.
struct CasGrandeurs {
    const char* nom;
    // A plain function pointer, so a case's lambda cannot capture anything; it changes the options
    // after the sample has been created.
    void (*regler)(OptionsPiper&);
    // q1, q2 and q3 are the bottom, right and left quantities when the diagram is not mirrored.
    GrandeursTernaire attendu;
    // True when the calculation is expected to report a problem.
    bool note;
};

class Grandeurs : public TableauPiper, public ::testing::WithParamInterface<CasGrandeurs> {};

// Calls grandeurs_ternaire directly. The sample has Ca 20, Mg 4 and SiO2 3, and each quantity is
// compared after its unit, factor and divisor have been applied.
TEST_P(Grandeurs, DesEchantillonsCalculesALaMain)
{
    const int i = eau("1", {{u"Ca", "20"}, {u"Mg", "4"}, {u"SiO2", "3"}});
    GetParam().regler(options);
    const GrandeursTernaire q = grandeurs_ternaire(options, tableau().analyses, i, problemes);
    EXPECT_DOUBLE_EQ(q.q1, GetParam().attendu.q1);
    EXPECT_DOUBLE_EQ(q.q2, GetParam().attendu.q2);
    EXPECT_DOUBLE_EQ(q.q3, GetParam().attendu.q3);
    EXPECT_EQ(!problemes.vide(), GetParam().note) << problemes.message().toStdString();
}

// The meq case equals the default because the fixture's ions have equal mass and charge: 20 / 2 x
// 2 is 20 again. An unknown unit code such as "7" also leaves the stored value. Factors accept a
// comma or a point: "2,5" gives 20 x 2.5 = 50. An empty column name gives 0 without a note.
INSTANTIATE_TEST_SUITE_P(
    Piper, Grandeurs,
    ::testing::Values(
        // Ca 20 x 1, Mg 4 x 5, SiO2 3 x 10.
        CasGrandeurs{"par_defaut", [](OptionsPiper&) {}, {20, 20, 30}, false},
        // Ca: mass 2, charge 2: 10 mmol/L, 20 meq/L.
        CasGrandeurs{"mmol", [](OptionsPiper& o) { o.unite_bas = QStringLiteral("3"); }, {10, 20, 30}, false},
        CasGrandeurs{"meq", [](OptionsPiper& o) { o.unite_bas = QStringLiteral("2"); }, {20, 20, 30}, false},
        CasGrandeurs{
            "autre_unite", [](OptionsPiper& o) { o.unite_bas = QStringLiteral("7"); }, {20, 20, 30}, false},
        CasGrandeurs{"facteur_virgule",
                     [](OptionsPiper& o) { o.facteur_bas = QStringLiteral("2,5"); },
                     {50, 20, 30},
                     false},
        CasGrandeurs{"facteur_point",
                     [](OptionsPiper& o) { o.facteur_gauche = QStringLiteral("0.5"); },
                     {20, 20, 1.5},
                     false},
        CasGrandeurs{
            "diviseur", [](OptionsPiper& o) { o.diviseur_droite = QStringLiteral("4"); }, {20, 5, 30}, false},
        CasGrandeurs{"diviseur_nul",
                     [](OptionsPiper& o) {
                         // Zero, empty and unreadable divisors all leave the quantity undivided
                         // and report nothing, unlike an unreadable factor, which is noted.
                         o.diviseur_bas = QStringLiteral("0");
                         o.diviseur_droite = QString();
                         o.diviseur_gauche = QStringLiteral("abc");
                     },
                     {20, 20, 30},
                     false},
        CasGrandeurs{"inverse", [](OptionsPiper& o) { o.symetrie = true; }, {20, 20, 30}, false},
        CasGrandeurs{"inverse_mmol",
                     [](OptionsPiper& o) {
                         // Mirrored, the bottom unit acts on q2 instead of q1: q2 falls from 20 to
                         // 10. The plain "inverse" case cannot show this, since q1 and q2 are both
                         // 20 there.
                         o.symetrie = true;
                         o.unite_bas = QStringLiteral("3");
                     },
                     {20, 10, 30},
                     false},
        // A factor that is not a number is noted; the quantity stays unscaled.
        CasGrandeurs{"facteur_illisible",
                     [](OptionsPiper& o) { o.facteur_droite = QStringLiteral("cinq"); },
                     {20, 4, 30},
                     true},
        CasGrandeurs{
            "sans_colonne", [](OptionsPiper& o) { o.grandeur_gauche = QString(); }, {20, 20, 0}, false}),
    [](const auto& info) { return std::string(info.param.nom); });

// Orientation chooses which two quantities become a and b, each as a percentage of the sum of all
// three. For {1, 1, 2} the sum is 4, so orientation 0 gives 25 and 50. A sum of zero must give 0
// and 0, not a division by zero.
TEST(PourcentagesTernaire, RegleDuTriangleDesCations)
{
    struct Cas {
        GrandeursTernaire q;
        int orientation;
        double a, b;
    };
    const Cas cas[] = {
        {{1, 1, 2}, 0, 25, 50}, // a = q2, b = q3
        {{1, 1, 2}, 1, 25, 25}, // a = q1, b = q2
        {{1, 1, 2}, 2, 50, 25}, // a = q3, b = q1
        {{10, 20, 30}, 0, 100.0 / 3, 50}, {{0, 0, 0}, 0, 0, 0},
    };
    for (const Cas& k : cas) {
        const PourcentagesPiper p = pourcentages_ternaire(k.q, k.orientation);
        EXPECT_NEAR(p.a_cations, k.a, 1e-9);
        EXPECT_NEAR(p.b_cations, k.b, 1e-9);
    }
}

// Prepares a ternary diagram with two zone lines and three zone texts, some of their cells
// deliberately unusable. On the 1000 by 1000 canvas one thousandth is one pixel, so the stored
// coordinates can be read directly as expected positions.
class Ternaire : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        options.disposition = 3;
        options.texte_bas = QStringLiteral("Base");
        options.texte_droite = QStringLiteral("Droite");
        options.texte_gauche = QStringLiteral("Gauche");
        def.nb_droites = 2;
        // Row 0 is a placeholder, as rows count from 1. The cells are x and y of the start, then x
        // and y of the end. The "x" in row 2 is not a number and is drawn as 0.
        def.lignes = {
            {},
            {QStringLiteral("100"), QStringLiteral("900"), QStringLiteral("500"), QStringLiteral("207")},
            {QStringLiteral("300"), QStringLiteral("x"), QStringLiteral("700"), QStringLiteral("600")}};
        def.nb_zones = 3;
        // Also counted from 1: text, x, y. "B" has x "0", which means not placed, so it must never
        // appear.
        def.zones = {{},
                     {QStringLiteral("A"), QStringLiteral("100"), QStringLiteral("200")},
                     {QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("300")},
                     {QStringLiteral("CD"), QStringLiteral("400"), QStringLiteral("500")}};
    }
    void dessiner_ternaire(QChar mode = QLatin1Char('E'))
    {
        dessiner_piper(projet(), options, groupes_piper(), mode, c, 1000, 1000, ecran, problemes, def);
    }
    DefinitionTernaire def;
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
};

// The triangle starts at x 50 with its base at y 900 and sides of 900. With a = 1/3 and b = 1/2, x
// is 50 + 300 + 225 = 575; half the height of about 779 is 390, so y is 510.
TEST_F(Ternaire, EchantillonPlaceParSesTroisGrandeurs)
{
    // Ca 10, Mg 4 x 5, SiO2 3 x 10: 10, 20, 30 of 60: a = 1/3, b = 1/2 of 900.
    const int i = eau("1", {{u"Ca", "10"}, {u"Mg", "4"}, {u"SiO2", "3"}});
    dessiner_ternaire();
    // Points are stored under the sample's own index, which is why the value returned by eau is
    // used here.
    const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(i)];
    EXPECT_EQ(p.code, QLatin1Char('C'));
    EXPECT_EQ(QPoint(p.x, p.y), QPoint(50 + 225 + 300, 900 - 390));
    EXPECT_EQ(ecran.nb_points, 1);

    // Mirrored: the point goes to the anion records, at the mirror image.
    options.symetrie = true;
    dessiner_ternaire();
    const point_dessin& m = reglages_fenetres().points_anions[static_cast<size_t>(i)];
    EXPECT_EQ(m.code, QLatin1Char('A'));
    EXPECT_EQ(QPoint(m.x, m.y), QPoint(1000 - 575, 510));
    EXPECT_TRUE(problemes.vide()) << problemes.message().toStdString();
}

TEST_F(Ternaire, TextesDesCotesEtGraduations)
{
    dessiner_ternaire();
    EXPECT_EQ(position_texte(c, QStringLiteral("Base")), QPoint(393, 910));
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Base"))->etat.police.hauteur, 45);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("Gauche")), nullptr);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("Droite")), nullptr);
    // Left and right exchange places when mirrored; so do "0" and "100".
    const AppelCanvas gauche = *c.appel_du_texte(QStringLiteral("Gauche"));
    // gauche is a copy of the recorded call, so it can still be compared once the record has been
    // emptied.
    c.vider();
    options.symetrie = true;
    dessiner_ternaire();
    const AppelCanvas* droite = c.appel_du_texte(QStringLiteral("Droite"));
    ASSERT_NE(droite, nullptr);
    EXPECT_EQ(droite->points, gauche.points);
    EXPECT_EQ(droite->etat.police.echappement, gauche.etat.police.echappement);

    c.vider();
    // Hides the names of the sides but not the zone texts, which are the user's own labels.
    options.masquer_ions = true;
    dessiner_ternaire();
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Base")), nullptr);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Gauche")), nullptr);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("A")), nullptr); // the zones keep their labels
}

// The anchored pattern keeps just the texts "0" and "100", two for each side. Since the drawing
// order stays the same, mirroring must change the text at each of the six places.
TEST_F(Ternaire, GraduationsEchangeesEnSymetrie)
{
    dessiner_ternaire();
    const QStringList normal = c.textes().filter(QRegularExpression(QStringLiteral("^(0|100)$")));
    c.vider();
    options.symetrie = true;
    dessiner_ternaire();
    const QStringList inverse = c.textes().filter(QRegularExpression(QStringLiteral("^(0|100)$")));
    ASSERT_EQ(normal.size(), 6);
    ASSERT_EQ(inverse.size(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_NE(normal.at(k), inverse.at(k)) << k;
    EXPECT_EQ(normal.first(), QStringLiteral("0"));
}

TEST_F(Ternaire, LignesDesZonesGrisesEtLigneSelectionneeEnRouge)
{
    dessiner_ternaire();
    // Not sorted: lines must come out in the order of their rows, each from its first point to its
    // second.
    EXPECT_EQ(segments(c, gris), (QList<Segment>{{{100, 900}, {500, 207}}, {{300, 0}, {700, 600}}}));
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (a.etat.couleur_crayon == gris) {
            EXPECT_EQ(a.etat.epaisseur_crayon, 3);
        }

    c.vider();
    // Selection is a row number counted from 1. It shows in red only while panneau_ternaire is
    // set, and the selected line is then no longer drawn in grey.
    def.ligne_selectionnee = 2;
    dessiner_ternaire(); // the editing panel is hidden: no red
    EXPECT_EQ(segments(c, gris).size(), 2);
    c.vider();
    options.panneau_ternaire = true;
    dessiner_ternaire();
    EXPECT_EQ(segments(c, gris), (QList<Segment>{{{100, 900}, {500, 207}}}));
    EXPECT_EQ(segments(c, rouge), (QList<Segment>{{{300, 0}, {700, 600}}}));
}

TEST_F(Ternaire, LignesMiroirEpaisseurEtMarge)
{
    options.symetrie = true;
    options.epaisseur_zones = QStringLiteral("5");
    // Black is also the colour of the grid, so the zone lines are picked out by their thickness of
    // 5 instead.
    def.couleur_droites_ternaire = clBlack;
    dessiner_ternaire(QLatin1Char('P'));
    // Mirroring turns x into 1000 - x and printing adds 150 to y: (100, 900) becomes (900, 1050),
    // and (300, 0) becomes (700, 150).
    const QList<Segment> attendu = {{{900, 1050}, {500, 357}}, {{700, 150}, {300, 750}}};
    QList<Segment> vus;
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (a.etat.epaisseur_crayon == 5) vus.append({a.points.at(0), a.points.at(1)});
    EXPECT_EQ(vus, attendu);

    c.vider();
    // A thickness that is not a number falls back to 3.
    options.epaisseur_zones = QStringLiteral("épais");
    options.symetrie = false;
    def.couleur_droites_ternaire = 0x00FF00;
    dessiner_ternaire();
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (a.etat.couleur_crayon == 0x00FF00) {
            EXPECT_EQ(a.etat.epaisseur_crayon, 3);
        }
    // Makes sure that both lines were found; the loop above would check nothing if no line had
    // this colour.
    EXPECT_EQ(segments(c, 0x00FF00).size(), 2);
}

TEST_F(Ternaire, LignesTireteesCommencentEtFinissentParUnTiret)
{
    // An odd number of steps puts a dash at both ends. Here 120 / 11 is about 10.9 pixels a step,
    // and the six dashes fall on alternate steps. Each end is rounded from the exact position, so
    // errors do not add up and the last dash stops at 220.
    options.zones_pointillees = 1;
    def.nb_droites = 1;
    def.lignes = {
        {}, {QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("220"), QStringLiteral("500")}};
    dessiner_ternaire();
    // 120 long, 12 a dash: 10 steps, made 11 so that it ends on a dash.
    const QList<Segment> attendu = {{{100, 500}, {111, 500}}, {{122, 500}, {133, 500}},
                                    {{144, 500}, {155, 500}}, {{165, 500}, {176, 500}},
                                    {{187, 500}, {198, 500}}, {{209, 500}, {220, 500}}};
    EXPECT_EQ(segments(c, gris), attendu);
}

TEST(LigneTiretee, UnDessinMinusculeNeDivisePasParZero)
{
    CanvasEnregistreur c;
    ligne_tiretee(c, Echelle(50, 50), {0, 0}, {4, 0}); // a dash of 12 thousandths is 0 pixel
    // One pixel a dash: 4 steps made 5.
    ASSERT_EQ(c.nombre(QStringLiteral("tracer_vers")), 3);
    // Five steps of 0.8 pixel give three dashes, and the last one must still reach the end of the
    // line.
    EXPECT_EQ(c.appels_nommes(QStringLiteral("tracer_vers")).last().points.at(1), QPoint(4, 0));
}

TEST_F(Ternaire, TextesDesZonesPlacesEtMiroir)
{
    dessiner_ternaire();
    EXPECT_EQ(position_texte(c, QStringLiteral("A")), QPoint(100, 200));
    EXPECT_EQ(position_texte(c, QStringLiteral("CD")), QPoint(400, 500));
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("B")), nullptr); // x "0": not placed
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("A"))->etat.police.hauteur, 25);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("A"))->etat.police.couleur, clBlack);
    EXPECT_FALSE(c.appel_du_texte(QStringLiteral("A"))->etat.fond_opaque);
    EXPECT_EQ(c.nombre(QStringLiteral("rectangle")), 1); // the frame only
    EXPECT_EQ(c.nombre(QStringLiteral("ellipse")), 0);

    c.vider();
    options.symetrie = true;
    options.hauteur_sigles = QStringLiteral("30");
    dessiner_ternaire();
    // The text's width is subtracted as well, so that its right edge lands on the mirror image of
    // its left edge. A character measures 12 here, even at height 30: "A" starts at 888 and "CD"
    // at 576.
    EXPECT_EQ(position_texte(c, QStringLiteral("A")), QPoint(1000 - 100 - 12, 200));
    EXPECT_EQ(position_texte(c, QStringLiteral("CD")), QPoint(1000 - 400 - 24, 500));
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("CD"))->etat.police.hauteur, 30);
}

// As with the lines, the selection counts from 1 and turns red while the panel is visible; the
// other texts stay black.
TEST_F(Ternaire, ZoneSelectionneeEnRougeAvecLePanneauVisible)
{
    def.zone_selectionnee = 3;
    options.panneau_ternaire = true;
    dessiner_ternaire();
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("CD"))->etat.police.couleur, rouge);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("A"))->etat.police.couleur, clBlack);
}

TEST_F(Ternaire, CadreEtCercleAutourDuTexte)
{
    options.encadrer_numero = true;
    options.entourer_numero = true;
    def.nb_zones = 2;
    dessiner_ternaire();
    // "A": middle at 100 + 6, square of 25 + 1 from y 200.
    const QList<QPoint> carre = {{94, 200}, {120, 226}};
    // The diagram's own frame is the first rectangle and the one around "A" the last. "B" gets
    // neither frame nor circle, as it is not placed.
    const QList<AppelCanvas> rectangles = c.appels_nommes(QStringLiteral("rectangle"));
    ASSERT_EQ(rectangles.size(), 2);
    // The left edge is 12 before the middle at 106, half of 25 rounded down, and the right edge is
    // 26 further on, at 120. The circle uses the same box.
    EXPECT_EQ(rectangles.last().points, carre);
    ASSERT_EQ(c.nombre(QStringLiteral("ellipse")), 1);
    EXPECT_EQ(c.appels_nommes(QStringLiteral("ellipse")).first().points, carre);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("CD")), nullptr); // beyond the zone count
}

// A zone count of 1 draws no text at all, not even row 1, while the lines depend on their own
// count and remain.
TEST_F(Ternaire, UneSeuleZoneLignesSansTextes)
{
    def.nb_zones = 1;
    dessiner_ternaire();
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("A")), nullptr);
    EXPECT_EQ(segments(c, gris).size(), 2);
}

// The definition is passed for each layout, but its lines, zone texts and side names must appear
// in the ternary one alone.
TEST_F(Ternaire, AutresDispositionsSansRienDuTernaire)
{
    for (int choix = 0; choix <= 2; ++choix) {
        options.disposition = choix;
        c.vider();
        dessiner_ternaire();
        EXPECT_TRUE(segments(c, gris).isEmpty()) << choix;
        EXPECT_EQ(c.appel_du_texte(QStringLiteral("A")), nullptr) << choix;
        EXPECT_EQ(c.appel_du_texte(QStringLiteral("Base")), nullptr) << choix;
    }
}

} // namespace

namespace {

// Styles of the black grid lines, in drawing order.
QList<StyleCrayon> styles_grille(const CanvasEnregistreur& c)
{
    // Colour and pen mode are tested together, because other lines, such as zone lines set to
    // black, may share the colour.
    QList<StyleCrayon> l;
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (a.etat.couleur_crayon == clBlack && a.etat.mode_crayon == ModeCrayon::masque)
            l.append(a.etat.style_crayon);
    return l;
}

// Mirroring must not switch to another grid: the same styles have to come out in the same order.
// Zone lines are removed so that the grid alone is compared.
TEST_F(Ternaire, LaSymetrieGardeLaGrilleDuTriangleDesCations)
{
    def.nb_droites = 0;
    options.sens_lecture = true;
    dessiner_ternaire();
    const QList<StyleCrayon> normal = styles_grille(c);
    c.vider();
    options.symetrie = true;
    dessiner_ternaire();
    EXPECT_EQ(styles_grille(c), normal);
    // The median's first segment: first half dotted, second solid (k = 5 comes
    // after the outline's 3 segments and 4 dotted sets of 3).
    ASSERT_GE(normal.size(), 17);
    // The outline's 3 segments and the 12 dotted ones take places 0 to 14, so the median's two
    // halves are at 15 and 16.
    EXPECT_EQ(normal.at(15), StyleCrayon::points);
    EXPECT_EQ(normal.at(16), StyleCrayon::plein);
}

} // namespace
