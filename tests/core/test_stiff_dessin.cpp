/*
 * Checks how Stiff diagrams are laid out, scaled and drawn, with a recording canvas in place of a
 * screen. The column layout and the round scale are plain functions tested from tables of cases.
 * The drawing tests fill rows of a table, set the shared options, draw, then read back the
 * recorded polygons, lines, fills and texts with their coordinates and pen or brush state.
 * Numbering, rejected settings, colours, legend and graph paper are all checked through that
 * record, so expected positions are exact pixels worked out from the layout rules.
 */
#include "core/projet.h"
#include "core/selection.h"
#include "fixture_piper.h"

#include "core/langue.h"
#include "platform/canvas_enregistreur.h"
#include "render/stiff_dessin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- Layout of the columns -------------------------------------------------

struct CasDisposition {
    // Becomes part of the googletest test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* nom;
    // Number of waters, pitch between them and extent of the page along the vertical, the last two
    // in the same unit.
    int n, h, etendue;
    bool compact;
    // The first is the limit per column used when compact; otherwise the limit comes from the
    // extent and the pitch. The second is the left edge of the first column when there are two; a
    // single column ignores it, as in "douze_en_une", where 160 is passed and the column starts at
    // 350.
    int par_colonne_compact, x0_deux;
    // expected
    int pas, dy, titre, haut, premiere;
    QList<ColonneStiff> colonnes;
};

class Disposition : public ::testing::TestWithParam<CasDisposition> {};

TEST_P(Disposition, ColonnesEtHauteurs)
{
    const CasDisposition& c = GetParam();
    const DispositionStiff d =
        disposition_stiff(c.n, c.h, c.etendue, c.compact, c.par_colonne_compact, c.x0_deux);
    EXPECT_EQ(d.pas, c.pas);
    EXPECT_EQ(d.dy, c.dy);
    EXPECT_EQ(d.decalage_titre, c.titre);
    EXPECT_EQ(d.haut, c.haut);
    EXPECT_EQ(d.par_colonne, c.premiere);
    // Stops the test here on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(d.colonnes.size(), c.colonnes.size());
    for (qsizetype i = 0; i < c.colonnes.size(); ++i) {
        EXPECT_EQ(d.colonnes[i].x0, c.colonnes[i].x0) << i;
        EXPECT_EQ(d.colonnes[i].largeur, c.colonnes[i].largeur) << i;
        EXPECT_EQ(d.colonnes[i].nb, c.colonnes[i].nb) << i;
        EXPECT_EQ(d.colonnes[i].hauteur, c.colonnes[i].hauteur) << i;
    }
}

// The top centres the tallest column in the extent: (1280 - 700) / 2 = 290 for seven waters at
// pitch 100, and 500 when there is nothing to place. With an odd number of waters the first column
// takes the extra one. A single column is centred on 500 (350 + 300 / 2, or 250 + 500 / 2 when
// compact), while two columns start 500 apart.
INSTANTIATE_TEST_SUITE_P(
    Stiff, Disposition,
    ::testing::Values(
        // (1280 - 80) div 100 = 12 per column: 13 waters make 7 and 6.
        CasDisposition{"treize_en_deux",
                       13,
                       100,
                       1280,
                       false,
                       12,
                       160,
                       100,
                       30,
                       80,
                       290,
                       7,
                       {{160, 240, 7, 700}, {660, 240, 6, 700}}},
        CasDisposition{
            "douze_en_une", 12, 100, 1280, false, 12, 160, 100, 30, 80, 40, 12, {{350, 300, 12, 1200}}},
        // The Stabler diagram: the same split, its columns 10 further right.
        CasDisposition{"stabler",
                       13,
                       100,
                       1280,
                       false,
                       12,
                       170,
                       100,
                       30,
                       80,
                       290,
                       7,
                       {{170, 240, 7, 700}, {670, 240, 6, 700}}},
        // Compact: h = 150, dy = 130, two pitches high, wide single column.
        CasDisposition{"compact", 5, 100, 1000, true, 12, 160, 150, 130, 50, 350, 5, {{250, 500, 5, 300}}},
        CasDisposition{"compact_deux",
                       5,
                       100,
                       1000,
                       true,
                       2,
                       160,
                       150,
                       130,
                       50,
                       350,
                       3,
                       {{160, 240, 3, 300}, {660, 240, 2, 300}}},
        CasDisposition{"aucune", 0, 100, 1000, false, 12, 160, 100, 30, 80, 500, 0, {{350, 300, 0, 0}}},
        // A pitch of 0 would divide by zero: taken as 1.
        CasDisposition{"pas_nul", 3, 0, 1000, false, 12, 160, 1, 30, 80, 498, 3, {{350, 300, 3, 3}}}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- Rounding ("Zoom tout") -----------------------------------------------

struct CasZoom {
    const char* nom;
    // Largest value read from the waters, in the role of what a drawing returns.
    double lu;
    bool change;
    // Expected scale and graduation step, the step being a tenth of the scale; ignored when no
    // change is expected.
    double max, pas;
};

class ZoomTout : public ::testing::TestWithParam<CasZoom> {};

TEST_P(ZoomTout, BorneRondeAuDessusDeLaValeurLue)
{
    const CasZoom& c = GetParam();
    // No valid scale is negative, so -1 still standing after the call shows that a refused value
    // left max untouched.
    double max = -1, pas = -1;
    EXPECT_EQ(zoom_tout_stiff(c.lu, max, pas), c.change);
    if (!c.change) {
        EXPECT_EQ(max, -1);
        return;
    }
    EXPECT_DOUBLE_EQ(max, c.max);
    EXPECT_DOUBLE_EQ(pas, c.pas);
}

// The value goes up to the next multiple of its leading power of ten: 27.3 gives 30, 553.41 gives
// 600, and 9.99 carries over to 10. A value already round stays as it is, so 5 gives 5 and not 6.
// Zero, a value as small as 0.000001 and NaN are refused, as they give no usable scale.
INSTANTIATE_TEST_SUITE_P(
    Stiff, ZoomTout,
    // The round scale above the largest value read, never below it.
    ::testing::Values(CasZoom{"vingt_sept", 27.3, true, 30, 3},
                      CasZoom{"centiemes", 0.045, true, 0.05, 0.005}, CasZoom{"cinq", 5, true, 5, 0.5},
                      CasZoom{"presque_dix", 9.99, true, 10, 1}, CasZoom{"un", 1, true, 1, 0.1},
                      CasZoom{"eau_de_mer", 553.41, true, 600, 60}, CasZoom{"dixieme", 0.1, true, 0.1, 0.01},
                      CasZoom{"cent", 100, true, 100, 10}, CasZoom{"zero", 0, false, 0, 0},
                      CasZoom{"infime", 0.000001, false, 0, 0},
                      CasZoom{"pas_un_nombre", std::nan(""), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- The drawing -----------------------------------------------------------

// Waters in meq/L (see TableauPiper), drawn 1000 x 1000 "carré": thousandths
// and pixels coincide, and one column of 300 stands for 3 meq/L at each edge.
class DessinStiff : public TableauPiper {
protected:
    // Names, title word and A4 extent start switched off, so a test that counts texts or polygons
    // sees only what it turned on itself.
    void SetUp() override
    {
        TableauPiper::SetUp();
        options.format_a4 = 0;
        options.nom_diagramme = false;
        options.texte_points = 0;
    }
    // Adds one analysis and numbers it for the diagram, the number deciding its place from the
    // top. Number and concentration are passed as text, which lets tests try "", "abc" or "41".
    // The row is returned for tests that fill further cells, such as the group.
    int eau_stiff(const char* numero, const char* na, const char* nom = "")
    {
        const int r = ajouter_analyse({{u"Na", na}, {u"Nom", nom}});
        grille().setCells(indice(QStringLiteral("Stiff")), r, QString::fromUtf8(numero));
        return r;
    }
    // Draws on a square page of 1000 pixels and returns the largest value read, or no value on
    // graph paper. Notes about bad settings gather in problemes, which is not emptied here, so a
    // test that draws several times sees them add up.
    std::optional<double> dessiner(CanvasEnregistreur& c)
    {
        // The list of waters is rebuilt from the table before each drawing, so rows and numbers
        // written since the last one are taken into account.
        reconstruire_eaux_stiff(projet());
        return dessiner_stiff(projet(), options, QLatin1Char('E'), c, 1000, 1000, problemes);
    }
    // The Na+K vertex of each polygon drawn, in drawing order.
    static QList<QPoint> sommets_nak(const CanvasEnregistreur& c)
    {
        QList<QPoint> l;
        // The Na+K vertex comes first in each water's polygon. The arrows that mark a cut value
        // are polygons too and would be listed here, so this suits only waters within the scale.
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("polygone")))
            l.append(a.points.value(0));
        return l;
    }

    // Kept between two drawings of the same test, so a loop over cases must set again each field
    // it varies. Each test gets a fresh fixture and thus fresh options.
    OptionsStiff options;
};

// Vertices run down the cation side and back up the anion side. Half the width stands for the
// maximum, 150 / 3 = 50 per meq/L, so Na+K of 3 lies at 500 - 150 = 350 and Ca of 1.5 at 500 - 75
// = 425. The rows lie 30, 60 and 90 below the top of 350, and the absent Mg stays on the centre
// line.
TEST_F(DessinStiff, SommetsDuPolygone)
{
    // 50 thousandths per meq/L: SO4 and NO3 are rounded apart (37.5 -> 38
    // each, half to even), so their vertex lies at 76, not at 75.
    IonsStiff i;
    i.NaK = 3;
    i.Ca = 1.5;
    i.Cl = 3;
    i.HCO3CO3 = 1.5;
    i.SO4 = 0.75;
    i.NO3 = 0.75;
    const QList<QPoint> attendu{{350, 380}, {425, 410}, {500, 440}, {576, 440}, {575, 410}, {650, 380}};
    EXPECT_EQ(polygone_stiff(i, 500, 300, 3, 350, 30, Echelle(1000, 1000)), attendu);
    // SO4 alone: the bottom-right vertex at L(SO4); zero on the centre line.
    IonsStiff s;
    s.SO4 = 1;
    const QList<QPoint> seul{{500, 380}, {500, 410}, {500, 440}, {550, 440}, {500, 410}, {500, 380}};
    EXPECT_EQ(polygone_stiff(s, 500, 300, 3, 350, 30, Echelle(1000, 1000)), seul);
}

// A value beyond a typed Max is cut at the frame's edge and marked there by an
// arrow pointing out; a water within the scale has none.
TEST_F(DessinStiff, ValeurCoupeeMarqueeAuBord)
{
    // With the edge at 3 meq/L, the value 5 would reach 500 - 5 * 50 = 250 if drawn whole, well
    // outside the frame that begins at 350.
    options.meq_bord = QStringLiteral("3");
    eau_stiff("1", "2");
    eau_stiff("2", "5");
    CanvasEnregistreur c;
    dessiner(c);
    QList<QList<QPoint>> fleches, eaux;
    // An arrow is a triangle, so three points are enough to tell it from a water's polygon.
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("polygone")))
        (a.points.size() == 3 ? fleches : eaux).append(a.points);
    ASSERT_EQ(fleches.size(), 1);
    ASSERT_EQ(eaux.size(), 2);
    // The second water is cut at the left edge; the arrow's tip is there, on
    // a row of the cut, pointing left.
    const QList<QPoint>& f = fleches.first();
    // The leftmost vertex of the second water gives the cut edge without repeating its pixel value
    // here.
    const auto gauche =
        std::min_element(eaux[1].begin(), eaux[1].end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    EXPECT_EQ(f[0].x(), gauche->x());
    EXPECT_GT(f[1].x(), gauche->x());
    EXPECT_EQ(f[1].x(), f[2].x());
    // The cut must have a vertex at the edge on the very row of the arrow's tip, so an arrow at
    // the right x but on another row fails.
    EXPECT_TRUE(std::any_of(eaux[1].begin(), eaux[1].end(),
                            [&](QPoint p) { return p.x() == gauche->x() && p.y() == f[0].y(); }));
}

TEST_F(DessinStiff, OrdreDesNumerosEtEauxNonNumerotees)
{
    eau_stiff("2", "1");
    eau_stiff("", "2.5"); // never drawn
    eau_stiff("1", "2");
    eau_stiff("3", "3");
    CanvasEnregistreur c;
    const std::optional<double> lu = dessiner(c);
    // Three places from the top (350) down, pitch 100: Na+K vertex at y + 30.
    const QList<QPoint> attendu{{400, 380}, {450, 480}, {350, 580}};
    // Read in number order, the Na values are 2, 1 and 3, hence x = 500 - 100, 500 - 50 and 500 -
    // 150. The water without a number takes no place: a fourth one would move the top from 350 to
    // 300.
    EXPECT_EQ(sommets_nak(c), attendu);
    ASSERT_TRUE(lu);
    EXPECT_DOUBLE_EQ(*lu, 3);
    EXPECT_TRUE(problemes.vide()) << problemes.message().toStdString();
}

TEST_F(DessinStiff, FormatA4SurLaHauteurEtSansCadreImprime)
{
    eau_stiff("1", "3");
    options.format_a4 = 1;
    CanvasEnregistreur c;
    // The helper fixes the page and the letter 'E', so this test calls the drawing itself and has
    // to rebuild the list of waters first.
    reconstruire_eaux_stiff(projet());
    dessiner_stiff(projet(), options, QLatin1Char('P'), c, 707, 1000, problemes);
    EXPECT_EQ(c.nombre(QStringLiteral("rectangle")), 0);
    // The extent is the height: 1000 pixels are 1414 thousandths of 707, so
    // the one place starts at (1414 - 100) div 2 = 657; Na+K 150 left of 500.
    EXPECT_EQ(sommets_nak(c), QList<QPoint>{QPoint(350 * 707 / 1000, 687 * 707 / 1000)});
}

TEST_F(DessinStiff, NumerosAvecTrousNiRepetitionNiOubli)
{
    eau_stiff("5", "3");
    eau_stiff("1", "1");
    eau_stiff("3", "2");
    CanvasEnregistreur c;
    dessiner(c);
    // Numbers 1, 3 and 5 fill three places in a row at the usual pitch of 100; the missing 2 and 4
    // leave no blank.
    const QList<QPoint> attendu{{450, 380}, {400, 480}, {350, 580}};
    EXPECT_EQ(sommets_nak(c), attendu);
}

TEST_F(DessinStiff, NumerosHorsPlageOuRepetes)
{
    eau_stiff("41", "1");
    eau_stiff("0", "1");
    eau_stiff("abc", "1");
    eau_stiff("1", "2");
    eau_stiff("1", "3"); // the number is taken: left out, not counted twice
    CanvasEnregistreur c;
    dessiner(c);
    // Only the first water numbered 1 is left, with Na at 2 giving x = 400. Its y of 480 is the
    // top for a single place, 450, plus 30, which shows that the five rejected rows were not
    // counted in the layout either.
    EXPECT_EQ(sommets_nak(c), QList<QPoint>{QPoint(400, 480)});
}

TEST_F(DessinStiff, SelectionVideAvecAnalyses)
{
    ajouter_analyse({{u"Na", "1"}});
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 0);
    // An empty drawing is explained to the user and not left silent, although the table does hold
    // an analysis.
    EXPECT_TRUE(problemes.liste().contains(ww(819)));
}

TEST_F(DessinStiff, AnalyseSansIonsSurLaLigneCentrale)
{
    const int r = ajouter_analyse({{u"Nom", "vide"}});
    grille().setCells(indice(QStringLiteral("Stiff")), r, QStringLiteral("1"));
    CanvasEnregistreur c;
    // A drawn water with no ions yields the value 0, which differs from the empty result of graph
    // paper, where nothing was read.
    EXPECT_EQ(dessiner(c), std::optional<double>(0));
    const QList<AppelCanvas> p = c.appels_nommes(QStringLiteral("polygone"));
    // Guards the access to p[0] in the loop below.
    ASSERT_EQ(p.size(), 1);
    for (const QPoint& s : p[0].points)
        EXPECT_EQ(s.x(), 500);
}

struct CasReglage {
    const char* nom;
    // Pointer to the text option under test, so one test body covers settings held in different
    // fields.
    QString OptionsStiff::*champ;
    const char* texte;
};

class ReglageHorsLimites : public DessinStiff, public ::testing::WithParamInterface<CasReglage> {};

// Zero, negative or not numbers: the default is taken, the user is told, and
// the drawing ends with the polygon where the default puts it.
TEST_P(ReglageHorsLimites, DefautEtNote)
{
    eau_stiff("1", "3");
    options.*(GetParam().champ) = QString::fromUtf8(GetParam().texte);
    CanvasEnregistreur c;
    dessiner(c);
    // The default scale of 3 puts Na at 500 - 150 = 350, and the default pitch of 100 puts the
    // single place at 450, hence y = 480. A rejected text that leaked into the scale or the pitch
    // would move this vertex.
    EXPECT_EQ(sommets_nak(c), QList<QPoint>{QPoint(350, 480)});
    EXPECT_FALSE(problemes.vide());
}

// "2.5" is a valid number but is refused as a name height, so that setting takes whole numbers
// only.
INSTANTIATE_TEST_SUITE_P(Stiff, ReglageHorsLimites,
                         ::testing::Values(CasReglage{"max_nul", &OptionsStiff::meq_bord, "0"},
                                           CasReglage{"max_negatif", &OptionsStiff::meq_bord, "-2"},
                                           CasReglage{"max_texte", &OptionsStiff::meq_bord, "abc"},
                                           CasReglage{"pas_nul", &OptionsStiff::pas_graduation, "0"},
                                           CasReglage{"pitch_nul", &OptionsStiff::pas_vertical, "0"},
                                           CasReglage{"noms_decimal", &OptionsStiff::hauteur_noms, "2.5"},
                                           CasReglage{"titre_texte", &OptionsStiff::hauteur_titre, "grand"}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(DessinStiff, Graduations)
{
    eau_stiff("1", "1");
    struct Cas {
        const char* max;
        const char* pas;
        QStringList nombres; // each written four times: two lines, above and below
    } cas[] = {
        {"3", "1", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"3", "5", {QStringLiteral("0")}}, // step beyond Max: the centre line only
        {"4", "2", {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4")}},
    };
    for (const Cas& k : cas) {
        options.meq_bord = QString::fromUtf8(k.max);
        options.pas_graduation = QString::fromUtf8(k.pas);
        CanvasEnregistreur c;
        dessiner(c);
        QStringList nombres;
        // Collects each distinct number in order of first appearance, so the comparison also
        // checks that graduations are written from 0 outwards. Emptiness is tested first because
        // t[0] needs at least one character, and texts that do not start with a digit, such as ion
        // names, are passed over.
        for (const QString& t : c.textes())
            if (!t.isEmpty() && (t[0].isDigit()) && !nombres.contains(t)) nombres << t;
        EXPECT_EQ(nombres, k.nombres) << k.max << " " << k.pas;
        for (const QString& n : k.nombres)
            EXPECT_EQ(c.textes().count(n), 4) << n.toStdString();
    }
}

TEST_F(DessinStiff, PasInfimeNeBloquePas)
{
    eau_stiff("1", "1");
    options.pas_graduation = QStringLiteral("0.000000001");
    CanvasEnregistreur c;
    dessiner(c);
    // A few hundred lines at most, not three billion.
    EXPECT_LT(c.nombre(QStringLiteral("tracer_vers")), 2000);
    // The polygon is still there, so the tiny step did not cut the drawing short.
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 1);
}

TEST_F(DessinStiff, NomAGaucheDuPolygone)
{
    eau_stiff("1", "1", "Source A");
    options.texte_points = 2;
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* a = c.appel_du_texte(QStringLiteral("Source A"));
    // The lookup gives a pointer, null when the text was not drawn; stopping here keeps the lines
    // below from reading through it.
    ASSERT_TRUE(a);
    // One place, top 450: x0 - 30, y + half the name height (25 / 2) + 2 dy;
    // the text ends there, above it.
    EXPECT_EQ(a->points.value(0), QPoint(320, 450 + 12 + 60));
    EXPECT_EQ(a->etat.alignement_texte, alignement::droite | alignement::bas);
    EXPECT_TRUE(a->etat.police.gras);
    EXPECT_EQ(a->etat.police.couleur, options.couleur_noms);
}

TEST_F(DessinStiff, QueLesPolygones)
{
    eau_stiff("1", "1", "Source A");
    // Each other element is switched on as well, which shows that this option wins over all of
    // them.
    options.polygone_seul = true;
    options.titre_montre = true;
    options.nom_diagramme = true;
    options.texte_points = 2;
    options.transparent = false;
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 1);
    EXPECT_TRUE(c.textes().isEmpty()) << c.textes().join(u'|').toStdString();
    EXPECT_EQ(c.nombre(QStringLiteral("tracer_vers")), 0);
    // Nothing painted white under the polygons either.
    EXPECT_EQ(c.nombre(QStringLiteral("remplir_rectangle")), 0);
}

TEST_F(DessinStiff, FondBlancSaufTransparent)
{
    eau_stiff("1", "1");
    for (bool transparent : {false, true}) {
        options.transparent = transparent;
        CanvasEnregistreur c;
        dessiner(c);
        const QList<AppelCanvas> fonds = c.appels_nommes(QStringLiteral("remplir_rectangle"));
        // The page, then the column's white band (350..650, 450..550).
        const QList<QList<QPoint>> attendu =
            transparent ? QList<QList<QPoint>>{}
                        : QList<QList<QPoint>>{{{0, 0}, {1000, 1000}}, {{350, 450}, {650, 550}}};
        QList<QList<QPoint>> vus;
        for (const AppelCanvas& a : fonds)
            vus.append(a.points);
        EXPECT_EQ(vus, attendu) << transparent;
        // Taking value(0) gives a default call if no polygon was drawn, where an index would read
        // past the end of the list.
        const AppelCanvas p = c.appels_nommes(QStringLiteral("polygone")).value(0);
        EXPECT_EQ(p.etat.mode_crayon, transparent ? ModeCrayon::masque : ModeCrayon::copie);
    }
}

TEST_F(DessinStiff, CouleursDesPolygones)
{
    const int r = eau_stiff("1", "1");
    // The spaces around the group number must be ignored for the water to find colour 2.
    grille().setCells(indice(QStringLiteral("Groupe")), r, QStringLiteral(" 2 "));
    const Couleur groupe = reglages_fenetres().couleurs_groupes[2].fond;
    // The expected colours are copied from the options once, before the loop; this holds because
    // the loop changes only the colour mode and the compact flag.
    struct Cas {
        const char* nom;
        int mode;
        bool compact;
        CouleurGdi brosse, crayon;
        StyleBrosse style;
        int epaisseur;
    } cas[] = {
        {"couleur", 0, false, options.couleur_remplissage, options.couleur_contour, StyleBrosse::plein, 2},
        {"noir_et_blanc", 1, false, clBlack, clBlack, StyleBrosse::plein, 2},
        {"couleur_groupe", 3, false, groupe, options.couleur_contour, StyleBrosse::plein, 2},
        // Compact: outline only, in the group's colour, Edit11 wide.
        {"compact", 0, true, groupe, groupe, StyleBrosse::vide, 6},
    };
    for (const Cas& k : cas) {
        options.mode_couleur = k.mode;
        options.une_seule_zone = k.compact;
        CanvasEnregistreur c;
        dessiner(c);
        const QList<AppelCanvas> p = c.appels_nommes(QStringLiteral("polygone"));
        ASSERT_EQ(p.size(), 1) << k.nom;
        EXPECT_EQ(p[0].etat.couleur_brosse, k.brosse) << k.nom;
        EXPECT_EQ(p[0].etat.couleur_crayon, k.crayon) << k.nom;
        EXPECT_EQ(p[0].etat.style_brosse, k.style) << k.nom;
        EXPECT_EQ(p[0].etat.epaisseur_crayon, k.epaisseur) << k.nom;
    }
}

// Compact mode lays both waters over each other, so the legend is what tells them apart. Its lines
// stack upwards from above the frame: with two waters, A lies at 350 - 36 - 72 = 242 and B at 350
// - 36 - 36 = 278, which keeps the number order from top to bottom.
TEST_F(DessinStiff, CompactSuperposeEtLegende)
{
    eau_stiff("1", "1", "A");
    eau_stiff("2", "2", "B");
    options.une_seule_zone = true;
    options.texte_points = 2;
    CanvasEnregistreur c;
    dessiner(c);
    // h = 150, dy = 130, columns 300 high: top 350, every polygon at y = 350 - 150 + 40.
    const QList<AppelCanvas> p = c.appels_nommes(QStringLiteral("polygone"));
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].points.value(0).y(), 240 + 130);
    EXPECT_EQ(p[1].points.value(0).y(), 240 + 130);
    // Legend lines of 36: top - s - (N - j + 1) s, at 200 + 250 - 30.
    const AppelCanvas* a = c.appel_du_texte(QStringLiteral(" A"));
    const AppelCanvas* b = c.appel_du_texte(QStringLiteral(" B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->points.value(0), QPoint(480, 350 - 36 - 2 * 36));
    EXPECT_EQ(b->points.value(0), QPoint(480, 350 - 36 - 36));
}

TEST_F(DessinStiff, TitreEtMotStiff)
{
    eau_stiff("1", "1");
    options.titre_montre = true;
    options.nom_diagramme = true;
    options.titre = QStringLiteral("Vallée");
    options.position_titre = 1;
    options.mode_couleur = 2; // grey
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* t = c.appel_du_texte(QStringLiteral("Vallée"));
    ASSERT_TRUE(t);
    // One place: top 450; the title box from top - 80 to 32 below it.
    EXPECT_EQ(t->points, (QList<QPoint>{{10, 370}, {950, 402}}));
    EXPECT_EQ(t->alignement_rectangle, AlignementRectangle::centre);
    const AppelCanvas* s = c.appel_du_texte(QStringLiteral("Stiff"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->points.value(0), QPoint(30, 450));
    // In grey mode the diagram's name is converted to grey as well, not only the polygons.
    EXPECT_EQ(s->etat.police.couleur, couleur_grise(0x808080));
}

// ---- Graph paper -----------------------------------------------------------

class PapierStiff : public DessinStiff {
protected:
    // Paper mode replaces the waters with ruled lines. The transparent background leaves out the
    // white fills.
    void SetUp() override
    {
        DessinStiff::SetUp();
        options.papier = true;
        options.transparent = true;
    }
    // Each line is one recorded call holding its start and end points, so the size of the list is
    // the number of lines and its order is the drawing order.
    static QList<AppelCanvas> lignes(const CanvasEnregistreur& c)
    {
        return c.appels_nommes(QStringLiteral("tracer_vers"));
    }
};

TEST_F(PapierStiff, QuadrilleMillimetre)
{
    eau_stiff("1", "1"); // a numbered water is not drawn on graph paper
    options.type_papier = 4;
    options.pas_papier = QStringLiteral("30"); // 10 pixels between lines
    CanvasEnregistreur c;
    // This tests that the optional is empty, not that it is zero: an optional holding 0 would
    // count as true.
    EXPECT_FALSE(dessiner(c));
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 0);
    const QList<AppelCanvas> l = lignes(c);
    // 91 horizontal lines from y = 900 up to 0, then 81 vertical ones from x = 100 to 900.
    ASSERT_EQ(l.size(), 91 + 81);
    EXPECT_EQ(l[0].points, (QList<QPoint>{{100, 900}, {900, 900}}));
    EXPECT_EQ(l[1].points, (QList<QPoint>{{100, 890}, {900, 890}}));
    EXPECT_EQ(l[90].points, (QList<QPoint>{{100, 0}, {900, 0}}));
    EXPECT_EQ(l[91].points, (QList<QPoint>{{100, 0}, {100, 900}}));
    EXPECT_EQ(l[171].points, (QList<QPoint>{{900, 0}, {900, 900}}));
    // Bold every tenth line, starting with the first.
    for (int k : {0, 10, 90, 91, 101}) {
        EXPECT_EQ(l[k].etat.couleur_crayon, options.couleur_grasse) << k;
        EXPECT_EQ(l[k].etat.epaisseur_crayon, 2) << k;
    }
    for (int k : {1, 9, 92}) {
        EXPECT_EQ(l[k].etat.couleur_crayon, options.couleur_fine) << k;
        EXPECT_EQ(l[k].etat.epaisseur_crayon, 1) << k;
    }
}

TEST_F(PapierStiff, FacteursDeLImprimante)
{
    options.type_papier = 4;
    options.pas_papier = QStringLiteral("30");
    options.f_mul = QStringLiteral("3");
    options.f_div = QStringLiteral("2"); // 15 pixels apart: 10 * 3 / 2
    CanvasEnregistreur c;
    dessiner(c);
    const QList<AppelCanvas> l = lignes(c);
    ASSERT_GE(l.size(), 2);
    // The first line stays at 900, so the second shows the corrected spacing: 900 - 15 = 885.
    EXPECT_EQ(l[1].points.value(0).y(), 885);
}

TEST_F(PapierStiff, AxonometriqueHorizontale)
{
    options.type_papier = 0;
    CanvasEnregistreur c;
    dessiner(c);
    // 200 lines 25 apart from -2000, every other one with its two slants (t = 1732).
    const QList<AppelCanvas> l = lignes(c);
    // Slants are drawn straight after the horizontal line they belong to, so the second horizontal
    // line is at index 3 and not 1. A slant drops 1732 over a width of 1000, which is the tangent
    // of 60 degrees.
    ASSERT_EQ(l.size(), 200 + 2 * 100);
    EXPECT_EQ(l[0].points, (QList<QPoint>{{0, -2000}, {1000, -2000}}));
    EXPECT_EQ(l[1].points, (QList<QPoint>{{0, -2000}, {1000, -2000 + 1732}}));
    EXPECT_EQ(l[3].points, (QList<QPoint>{{0, -1975}, {1000, -1975}}));
}

TEST_F(PapierStiff, InterligneNulOuInfime)
{
    for (const char* s : {"0", "-5", "0.0000001"}) {
        for (int cas = 0; cas <= 4; ++cas) {
            options.type_papier = cas;
            options.pas_papier = QString::fromUtf8(s);
            CanvasEnregistreur c;
            // Notes from the previous drawing are dropped, since the fifteen combinations share
            // one fixture.
            problemes.vider();
            dessiner(c);
            // Reaching this line already shows that the drawing loop ended; the bound then checks
            // that a tiny or negative spacing did not produce a flood of lines, for each of the
            // five paper types.
            EXPECT_LT(c.nombre(QStringLiteral("tracer_vers")), 200000) << s << " " << cas;
        }
    }
}

} // namespace
