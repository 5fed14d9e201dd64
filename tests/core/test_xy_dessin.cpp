/*
 * Draws XY diagrams on a recording canvas and compares the recorded calls, positions, counters and
 * messages with values worked out by hand. DessinXYTest prepares linear axes in the shared window
 * settings; a test then adds samples, changes styles or options, and calls dessiner. That call
 * copies the resulting grids and points back into the settings, where the assertions read them, so
 * data and options must be in place before it. Because the settings outlive a test, they are reset
 * both before and after. The unit and TDS tests skip the drawing and question LecteurAxeXY
 * directly.
 */
#include "fixture_piper.h"

#include "core/langue.h"
#include "core/util_nombres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/separateur.h"
#include "render/axes_xy_calcul.h"
#include "render/xy_dessin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace grille_axes_xy;

// Drawings 1000 pixels wide on axes 0..100: a value v sits at 100 + 8 v
// across and 900 - 8 v down, thousandths and pixels coinciding.
class DessinXYTest : public TableauPiper {
protected:
    // The base class prepares the table first, then the XY settings are reset and filled. Tests
    // that need other bounds overwrite these cells afterwards.
    void SetUp() override
    {
        TableauPiper::SetUp();
        reglages_fenetres().garder_marques_xy = false;
        ReglagesFenetres& rf = reglages_fenetres();
        rf.reinitialiser();
        init_grille_legende(xy().groupes);
        for (int l : {ligne_x, ligne_y}) {
            xy().axes.setCells(mini, l, QStringLiteral("0"));
            xy().axes.setCells(maxi, l, QStringLiteral("100"));
            // The step must not be 0: BornesRefuseesArretentApresLesTitres shows that such a step
            // makes the bounds invalid and stops the drawing after the titles.
            xy().axes.setCells(pas, l, QStringLiteral("10"));
        }
        o.titre_visible = false;
        o.colonne_x = o.titre_axe_x = QStringLiteral("Ca");
        o.colonne_y = o.titre_axe_y = QStringLiteral("Mg");
    }
    // Clearing the flag here matters when an ASSERT leaves
    // EtiquetteDeplaceeGardeeSeulementSiDemande early, before it has switched the flag off itself.
    void TearDown() override
    {
        reglages_fenetres().garder_marques_xy = false;
        reglages_fenetres().reinitialiser();
        TableauPiper::TearDown();
    }
    static ReglagesXY& xy() { return reglages_fenetres().xy; }
    static TablePoints& points() { return reglages_fenetres().points_xy; }
    // Adds a sample and returns its row, which is also its index in points(). An empty text for Ca
    // or Mg stands for a missing value, as the CompteursXY cases need.
    int eau_xy(const char* groupe, const char* ca, const char* mg)
    {
        const int i = eau(groupe, {{u"Ca", ca}, {u"Mg", mg}});
        grille().setCells(0, i, QString::number(i));
        return i;
    }
    // Finds the column by its title, so a test does not depend on the order of the columns. The
    // title is UTF-16 and the text UTF-8, which keeps accents such as the one in Libellé intact.
    void cellule(const char16_t* nom, int ligne, const char* texte)
    {
        grille().setCells(indice(QString::fromUtf16(nom)), ligne, QString::fromUtf8(texte));
    }
    // Takes the group first, while the grid wants the column first: group g is row g of the legend
    // grid.
    void style(int g, int col, const char* texte) { xy().groupes.setCells(col, g, QString::fromUtf8(texte)); }
    // Draws at 1000 by 1000 and writes the outcome back, so a second call in the same test starts
    // from the grids and points left by the first. That is how a moved label can survive from one
    // drawing to the next.
    ResultatXY dessiner(Canvas& c, QChar mode = QLatin1Char('E'))
    {
        // As the window does: the project keeps the grids and positions drawn.
        o.garder_marques = reglages_fenetres().garder_marques_xy;
        ResultatXY r = dessiner_xy(projet(), o, mode, c, 1000, 1000, frequences, problemes);
        reporter_grille(xy().axes, *r.axes);
        reporter_grille(xy().droites, *r.droites);
        points() = r.points;
        cadre = r.cadre;
        if (r.nb_points) nb_points = *r.nb_points;
        return r;
    }

    OptionsDessinXY o;
    CadreXY cadre;
    // The points recorded by the last drawing, kept as the window keeps them.
    int nb_points = 0;
    // Stays null except in ClassesDeFrequence, which points it at a table local to the test; the
    // table must therefore live until dessiner returns.
    const TableFrequences* frequences = nullptr;
};

// Returns the vertices of the first polygon lying entirely within rayon pixels of centre, both
// ways, or an empty list. Requiring all vertices to be close keeps out larger polygons, such as a
// band, that merely pass through the area.
QList<QPoint> sommets_autour(const CanvasEnregistreur& c, QPoint centre, int rayon)
{
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("polygone"))) {
        const bool proche = std::all_of(a.points.begin(), a.points.end(), [&](QPoint p) {
            return std::abs(p.x() - centre.x()) <= rayon && std::abs(p.y() - centre.y()) <= rayon;
        });
        if (proche) return a.points;
    }
    return {};
}

// Looks for a stroke with exactly these ends in this direction: the same segment drawn from a to
// de is not found.
bool trace(const CanvasEnregistreur& c, QPoint de, QPoint a)
{
    for (const AppelCanvas& t : c.appels_nommes(QStringLiteral("tracer_vers")))
        if (t.points.value(0) == de && t.points.value(1) == a) return true;
    return false;
}

// ---------------------------------------------------------------- symbols

struct CasSymbole {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* nom;
    const char* polyg;
    const char* penche;
    // True when an ellipse is expected instead of a polygon; the test then also demands that no
    // polygon lies around the point.
    bool cercle;
    // Vertices that must be there (polygons).
    QList<QPoint> sommets;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter in its
// messages; without it the structure would be printed as raw bytes.
void PrintTo(const CasSymbole& c, std::ostream* os)
{
    *os << c.nom;
}

class SymbolesXY : public DessinXYTest, public ::testing::WithParamInterface<CasSymbole> {};

TEST_P(SymbolesXY, FormeSelonLaTableDesGroupes)
{
    const CasSymbole& c = GetParam();
    eau_xy("1", "50", "50"); // at (500, 500), radius 9
    style(1, col_groupes_xy::polyg, c.polyg);
    style(1, col_groupes_xy::penche, c.penche);
    CanvasEnregistreur canvas;
    const ResultatXY r = dessiner(canvas);
    EXPECT_EQ(r.nb_points_affiches, 1);
    const QList<AppelCanvas> ellipses = canvas.appels_nommes(QStringLiteral("ellipse"));
    // The symbol's box is 500 - 9 = 491 to 500 + 9 = 509 both ways.
    const bool cercle = std::any_of(ellipses.begin(), ellipses.end(), [](const AppelCanvas& a) {
        return a.points.value(0) == QPoint(491, 491) && a.points.value(1) == QPoint(509, 509);
    });
    EXPECT_EQ(cercle, c.cercle);
    const QList<QPoint> s = sommets_autour(canvas, {500, 500}, 9);
    // Circle and polygon exclude each other: the list must be empty exactly when a circle is
    // expected.
    EXPECT_EQ(s.isEmpty(), c.cercle);
    for (const QPoint& p : c.sommets)
        EXPECT_TRUE(s.contains(p)) << p.x() << ',' << p.y();
}

// Both 2 and 50 sides end as a circle. The tilted square has its vertices straight above, below,
// left and right of the centre, at 9 pixels, where an upright one would have its corners on the
// diagonals.
INSTANTIATE_TEST_SUITE_P(
    XY, SymbolesXY,
    ::testing::Values(CasSymbole{"deux_cotes", "2", "", true, {}},
                      CasSymbole{"cinquante", "50", "", true, {}},
                      // Tilted square: a diamond standing on a vertex.
                      CasSymbole{
                          "losange", "4", "x", false, {{500, 509}, {500, 491}, {491, 500}, {509, 500}}},
                      // A triangle points up: its apex above the point.
                      CasSymbole{"triangle", "3", "", false, {{500, 491}}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The drawn samples sit at (500, 500) and (300, 300), with the hidden one between them in row
// order. A fresh canvas for each block keeps the calls of one drawing from satisfying the checks
// of the next.
TEST_F(DessinXYTest, CroixBarresEtLignes)
{
    eau_xy("1", "50", "50");
    eau_xy("2", "60", "40"); // hidden below: the polyline starts at the first drawn point
    eau_xy("1", "25", "75");
    style(1, col_groupes_xy::croix, "x");
    style(2, col_groupes_xy::affiche, "");
    {
        CanvasEnregistreur c;
        dessiner(c);
        EXPECT_TRUE(trace(c, {491, 500}, {509, 500}));
        EXPECT_TRUE(trace(c, {500, 491}, {500, 509}));
    }
    {
        // The bar is as wide as the symbol, 491 to 509, and runs from the point at 500 down to the
        // axis at 900.
        o.barres = true; // bars down to the X axis
        CanvasEnregistreur c;
        dessiner(c);
        bool barre = false;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("rectangle")))
            barre = barre || (a.points.value(0) == QPoint(491, 500) && a.points.value(1) == QPoint(509, 900));
        EXPECT_TRUE(barre);
        // The options belong to the fixture and last through the test, so the bars are switched
        // off before the joined points are drawn.
        o.barres = false;
    }
    {
        o.relier_points = true;
        CanvasEnregistreur c;
        dessiner(c);
        // The stroke goes straight from row 1 to row 3; the hidden row 2, at (580, 580), must not
        // bend it.
        EXPECT_TRUE(trace(c, {500, 500}, {300, 300}));
        EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 0);
    }
}

// ---------------------------------------------------------------- labels

struct CasEtiquette {
    const char* nom;
    int choix; // RadioGroup2
    // Content of the sample's XY cell. Left empty, it suppresses the label even when a content is
    // chosen, as sans_marque_xy checks.
    const char* xy;
    const char* attendu; // the label, "" for none
};

void PrintTo(const CasEtiquette& c, std::ostream* os)
{
    *os << c.nom;
}

class EtiquettesXY : public DessinXYTest, public ::testing::WithParamInterface<CasEtiquette> {};

TEST_P(EtiquettesXY, TexteSelonLeChoixEtLaColonneXY)
{
    const CasEtiquette& c = GetParam();
    const int i = eau_xy("1", "50", "50");
    cellule(u"Nom", i, "Puits");
    cellule(u"Libellé", i, "Source du bas");
    cellule(u"XY", i, c.xy);
    o.contenu_etiquettes = c.choix;
    CanvasEnregistreur canvas;
    dessiner(canvas);
    const QString attendu = QString::fromUtf8(c.attendu);
    const AppelCanvas* a = canvas.appel_du_texte(attendu);
    // Looking up an empty text proves nothing, so for "no label" the three texts that could have
    // been written are searched one by one.
    if (attendu.isEmpty()) {
        for (const char* t : {"Puits", "Source du bas", "1"})
            EXPECT_EQ(canvas.appel_du_texte(QString::fromUtf8(t)), nullptr) << t;
        return;
    }
    ASSERT_NE(a, nullptr);
    // Right of the symbol: its size (9) and 4 more.
    EXPECT_EQ(a->points.value(0), QPoint(513, 500));
}

INSTANTIATE_TEST_SUITE_P(XY, EtiquettesXY,
                         ::testing::Values(CasEtiquette{"nom", 2, "x", "Puits"},
                                           CasEtiquette{"libelle", 1, "x", "Source du bas"},
                                           CasEtiquette{"numero", 3, "x", "1"},
                                           CasEtiquette{"sans_marque_xy", 2, "", ""},
                                           CasEtiquette{"rien", 0, "x", ""}),
                         [](const auto& info) { return std::string(info.param.nom); });

// The same label is drawn twice: first with its moved position kept, then with the flag off, when
// it must return beside its symbol and lose its moved mark.
TEST_F(DessinXYTest, EtiquetteDeplaceeGardeeSeulementSiDemande)
{
    const int i = eau_xy("1", "50", "50");
    cellule(u"Nom", i, "Puits");
    cellule(u"XY", i, "x");
    o.contenu_etiquettes = 2;
    // Set before the first drawing only. dessiner replaces the table, so later checks go through
    // points() again instead of this reference.
    point_dessin& p = points()[static_cast<size_t>(i)];
    p.deplacee = 1;
    p.etiquette_x = 700;
    p.etiquette_y = 300;
    reglages_fenetres().garder_marques_xy = true;
    {
        CanvasEnregistreur c;
        dessiner(c);
        // A leader from the symbol, a short underline, the text above it.
        EXPECT_TRUE(trace(c, {500, 500}, {700, 305}));
        // The label was put at (700, 300): the underline lies 5 pixels lower, at 305, and is 20
        // pixels long.
        EXPECT_TRUE(trace(c, {700, 305}, {720, 305}));
        ASSERT_NE(c.appel_du_texte(QStringLiteral("Puits")), nullptr);
        EXPECT_EQ(c.appel_du_texte(QStringLiteral("Puits"))->points.value(0), QPoint(700, 274));
        EXPECT_EQ(points()[static_cast<size_t>(i)].etiquette_x, 700);
    }
    reglages_fenetres().garder_marques_xy = false;
    {
        CanvasEnregistreur c;
        dessiner(c);
        // Back to the default place: 500 plus the symbol's 9 and a gap of 4 gives 513.
        EXPECT_EQ(c.appel_du_texte(QStringLiteral("Puits"))->points.value(0), QPoint(513, 500));
        EXPECT_EQ(points()[static_cast<size_t>(i)].deplacee, 0);
    }
}

// ---------------------------------------------------------------- points and counters

TEST_F(DessinXYTest, PositionsEtenduesEtPointsCaches)
{
    eau_xy("1", "50", "25");
    eau_xy("2", "-30", "250"); // hidden group: recorded, not drawn, out of the extents
    eau_xy("", "10", "80");    // no group
    eau_xy("1", "75", "5");
    style(2, col_groupes_xy::affiche, "");
    CanvasEnregistreur c;
    const ResultatXY r = dessiner(c);
    EXPECT_EQ(r.nb_points_affiches, 2);
    // Entry 0 is unused, so the indices match the rows. Row 2 belongs to a hidden group and row 3
    // has no group: neither is drawn, though both are recorded.
    EXPECT_EQ(r.dessines, (std::vector<char>{0, 1, 0, 0, 1}));
    EXPECT_EQ(QPoint(points()[1].x, points()[1].y), QPoint(500, 700));
    // The hidden sample keeps its unclipped position: 100 + 8 x -30 = -140 across and 900 - 8 x
    // 250 = -1100 down.
    EXPECT_EQ(QPoint(points()[2].x, points()[2].y), QPoint(-140, -1100));
    EXPECT_EQ(points()[3].ligne, 3);
    EXPECT_EQ(nb_points, 4);
    // The extents come from rows 1 and 4 alone. If the hidden -30 were counted, the smallest X
    // would be -30 instead of 50.
    EXPECT_EQ(xy().axes.Cells(min_lu, ligne_x), QStringLiteral("50"));
    EXPECT_EQ(xy().axes.Cells(max_lu, ligne_x), QStringLiteral("75"));
    EXPECT_EQ(xy().axes.Cells(min_lu, ligne_y), QStringLiteral("5"));
    EXPECT_EQ(xy().axes.Cells(max_lu, ligne_y), QStringLiteral("25"));
    // The text sets the 2 samples drawn against the 4 recorded.
    EXPECT_EQ(r.texte_compte, QStringLiteral("2") + ww(729) + ww(846) + QStringLiteral(" 4"));
}

TEST_F(DessinXYTest, ColonneNEnYEtValeursNegatives)
{
    eau_xy("1", "-20", "1");
    eau_xy("1", "-5", "1");
    o.colonne_y = QStringLiteral("n");
    CanvasEnregistreur c;
    dessiner(c);
    // Rows 1 and 2 at y = their row number.
    EXPECT_EQ(points()[1].y, 892);
    EXPECT_EQ(points()[2].y, 884);
    // All X below 0: the largest stays at its start, 0.
    EXPECT_EQ(xy().axes.Cells(max_lu, ligne_x), QStringLiteral("0"));
    EXPECT_EQ(xy().axes.Cells(min_lu, ligne_x), QStringLiteral("-20"));
}

struct CasCompteurs {
    const char* nom;
    std::vector<std::pair<const char*, const char*>> eaux; // Ca, Mg
    // Expected counter texts, where a number in braces stands for the entry ww returns for it. The
    // singular uses 847 and 842, the plural 843 and 844.
    const char* label27;
    const char* label28;
};

void PrintTo(const CasCompteurs& c, std::ostream* os)
{
    *os << c.nom;
}

class CompteursXY : public DessinXYTest, public ::testing::WithParamInterface<CasCompteurs> {};

TEST_P(CompteursXY, DonneesManquantes)
{
    const CasCompteurs& c = GetParam();
    for (auto [ca, mg] : c.eaux)
        eau_xy("1", ca, mg);
    CanvasEnregistreur canvas;
    const ResultatXY r = dessiner(canvas);
    // Swaps the numbers in braces for the texts of the language in use, so the cases hold without
    // spelling out any wording.
    const auto texte = [](const char* t) {
        QString s = QString::fromUtf8(t);
        for (int n : {842, 843, 844, 847})
            s.replace(QStringLiteral("{%1}").arg(n), ww(n));
        return s;
    };
    EXPECT_EQ(r.manquantes_x, texte(c.label27));
    EXPECT_EQ(r.manquantes_y, texte(c.label28));
    // A missing value is left out, never drawn at 0, and stays out of the extents.
    EXPECT_EQ(r.nb_points_affiches, 1);
    EXPECT_NE(xy().axes.Cells(min_lu, ligne_x), QStringLiteral("0"));
    EXPECT_NE(xy().axes.Cells(min_lu, ligne_y), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    XY, CompteursXY,
    ::testing::Values(CasCompteurs{"un_x", {{"", "5"}, {"3", "4"}}, "1 {847} Ca {842}", ""},
                      // Y alone moves up into the first counter.
                      CasCompteurs{
                          "trois_y", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", "4"}}, "3 {843} Mg {844}", ""},
                      CasCompteurs{"les_deux",
                                   {{"", "5"}, {"", "5"}, {"3", ""}, {"4", "4"}},
                                   "2 {843} Ca {844}",
                                   "1 {847} Mg {842}"},
                      // Everything drawn: no counter.
                      CasCompteurs{"rien", {{"1", "5"}}, "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// The unit each axis names is that of the numbers it plots.
struct CasUnite {
    const char* colonne;
    int unite_ions;
    // Whether the column is read for the Y axis. It matters: Ca with unite_facteur has no unit on
    // X but is in mmol on Y.
    bool y;
    int attendue;
};

class UniteAxeXYTest : public DessinXYTest, public ::testing::WithParamInterface<CasUnite> {};

// The reader is built straight from the grid and a column name; no sample is needed, because the
// unit follows from the column, the ion unit and the axis.
TEST_P(UniteAxeXYTest, UniteDesNombresTraces)
{
    const CasUnite& c = GetParam();
    const LecteurAxeXY l(grille(), QString::fromUtf8(c.colonne), c.unite_ions, false, c.y);
    EXPECT_EQ(l.unite(), c.attendue);
}

INSTANTIATE_TEST_SUITE_P(
    XY, UniteAxeXYTest,
    ::testing::Values(
        CasUnite{"n", unite_meq, false, axe_sans}, CasUnite{"Ca", unite_meq, false, axe_meq},
        CasUnite{"Ca", unite_mg, false, axe_mg}, CasUnite{"Ca", unite_facteur, false, axe_sans},
        CasUnite{"Ca", unite_facteur, true, axe_mmol}, CasUnite{"TDS", unite_meq, false, axe_mg},
        CasUnite{"TDS", unite_mg, false, axe_mg}, CasUnite{"c25°C", unite_meq, false, axe_uS},
        CasUnite{"Balance", unite_meq, false, axe_sans}, CasUnite{"3H", unite_meq, false, axe_sans},
        CasUnite{"18O", unite_mg, false, axe_pour_mille}, CasUnite{"Mg/Ca", unite_meq, false, axe_sans},
        CasUnite{"Ca+Mg", unite_mg, false, axe_meq},
        // A percentage, or in mg/L its second field, the difference in meq/L.
        CasUnite{"Ca+Mg-Na-K", unite_meq, false, axe_sans}, CasUnite{"Ca+Mg-Na-K", unite_mg, false, axe_meq},
        CasUnite{"Durov_X_SO4_HCO3", unite_meq, false, axe_sans},
        CasUnite{"Durov_Y_NaK_Ca", unite_mg, true, axe_sans}));

// In mg/L the TDS plotted is the table's, not the dry residue of its second field.
TEST_F(DessinXYTest, TDSEnMgLEstCeluiDuTableau)
{
    // Two cells with two fields are read in mg/L with opposite results: the TDS gives its first
    // field, 372, while the difference gives its second, 2.5.
    const int i = eau_xy("1", "5", "5");
    cellule(u"TDS", i, "372      | 241");
    cellule(u"Ca+Mg-Na-K", i, "25 | 2.5");
    const LecteurAxeXY tds(grille(), QStringLiteral("TDS"), unite_mg, false, false);
    EXPECT_EQ(tds.valeur(i), 372);
    const LecteurAxeXY d(grille(), QStringLiteral("Ca+Mg-Na-K"), unite_mg, false, false);
    EXPECT_EQ(d.valeur(i), 2.5);
}

// Three settings cannot be read as integers, "abc", "1.5" and "grand", and each must leave one
// message without stopping the drawing.
TEST_F(DessinXYTest, EntierIllisibleNoteEtDessinComplet)
{
    eau_xy("1", "50", "50");
    o.taille_etiquettes = QStringLiteral("abc");
    o.epaisseur_axes = QStringLiteral("1.5");
    style(1, col_groupes_xy::taille, "grand");
    CanvasEnregistreur c;
    const ResultatXY r = dessiner(c);
    // The defaults stand in, and the drawing went on to its counters.
    EXPECT_EQ(r.nb_points_affiches, 1);
    EXPECT_FALSE(r.texte_compte.isEmpty());
    EXPECT_EQ(problemes.liste().size(), 3) << problemes.message().toStdString();
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")) + c.nombre(QStringLiteral("ellipse")), 1);
}

TEST_F(DessinXYTest, ColonneYAbsenteUnSeulMessage)
{
    // Five samples read the unknown column, yet one message is expected: the report is per column,
    // not per row.
    for (int k = 0; k < 5; ++k)
        eau_xy("1", "50", "50");
    o.colonne_y = QStringLiteral("Inconnue");
    oublier_colonnes_signalees();
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(problemes.liste().size(), 1) << problemes.message().toStdString();
    EXPECT_TRUE(script.vus.isEmpty());
}

// The title is already on the canvas when the bounds are refused, so it must be there while no
// symbol is. The cause is reported once.
TEST_F(DessinXYTest, BornesRefuseesArretentApresLesTitres)
{
    eau_xy("1", "50", "50");
    xy().axes.setCells(pas, ligne_y, QStringLiteral("0"));
    o.titre_visible = true;
    CanvasEnregistreur c;
    const ResultatXY r = dessiner(c);
    EXPECT_EQ(r.bornes, BornesXY::invalides);
    EXPECT_NE(c.appel_du_texte(o.titre_diagramme), nullptr);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 0);
    EXPECT_EQ(problemes.liste().size(), 1);
}

// ---------------------------------------------------------------- colour modes, lines, segment

TEST_F(DessinXYTest, TransparentSansFondSymbolesPleins)
{
    eau_xy("1", "50", "50");
    o.mode_couleurs = mode_transparent;
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(c.nombre(QStringLiteral("remplir_rectangle")), 0);
    const QList<AppelCanvas> p = c.appels_nommes(QStringLiteral("polygone"));
    ASSERT_EQ(p.size(), 1);
    // The background goes, but the symbol must still be filled with a solid brush.
    EXPECT_EQ(p[0].etat.style_brosse, StyleBrosse::plein);
}

TEST_F(DessinXYTest, DroitesSupplementairesAngleTexteEtBande)
{
    namespace c = col_droites_xy;
    Grille& d = xy().droites;
    d.setCells(c::trace, 2, QStringLiteral("x"));
    d.setCells(c::couleur, 2, QString::number(clRed));
    d.setCells(c::ep, 2, QStringLiteral("2"));
    d.setCells(c::x1, 2, QStringLiteral("0"));
    d.setCells(c::y1, 2, QStringLiteral("0"));
    d.setCells(c::x2, 2, QStringLiteral("100"));
    d.setCells(c::y2, 2, QStringLiteral("100"));
    d.setCells(c::texte, 2, QStringLiteral("1:1"));
    d.setCells(c::xt, 2, QStringLiteral("400"));
    d.setCells(c::yt, 2, QStringLiteral("600"));
    o.largeur_bande = QStringLiteral("5"); // ± 5 units: 80 thousandths wide
    CanvasEnregistreur canvas;
    dessiner(canvas);
    EXPECT_EQ(d.Cells(c::at, 2), QStringLiteral("45"));
    // The line across the frame, over its band of ± 5 units cut at the frame.
    int droites = 0;
    for (const AppelCanvas& a : canvas.appels_nommes(QStringLiteral("polyligne"))) {
        // Other polylines are passed over; the counter then makes sure the line was drawn once,
        // neither missing nor doubled.
        if (a.points != QList<QPoint>{{100, 900}, {900, 100}}) continue;
        ++droites;
        EXPECT_EQ(a.etat.couleur_crayon, clRed);
        EXPECT_EQ(a.etat.epaisseur_crayon, 2);
    }
    EXPECT_EQ(droites, 1);
    int bandes = 0;
    for (const AppelCanvas& a : canvas.appels_nommes(QStringLiteral("polygone"))) {
        // The brush colour tells the band from other polygons.
        if (a.etat.couleur_brosse != o.couleur_bande) continue;
        ++bandes;
        // The band's edges meet the frame 5 units, or 40 pixels, from its corners: at X = 0 the
        // upper edge is at Y = 5, hence 900 - 40 = 860, and at Y = 0 the lower edge is at X = 5,
        // hence 140.
        for (QPoint p : {QPoint(100, 860), QPoint(860, 100), QPoint(900, 140), QPoint(140, 900)})
            EXPECT_TRUE(a.points.contains(p)) << p.x() << ',' << p.y();
        for (QPoint p : a.points)
            EXPECT_TRUE(p.x() >= 100 && p.x() <= 900 && p.y() >= 100 && p.y() <= 900)
                << p.x() << ',' << p.y();
    }
    EXPECT_EQ(bandes, 1);
    const AppelCanvas* t = canvas.appel_du_texte(QStringLiteral("1:1"));
    ASSERT_NE(t, nullptr);
    // The font's angle is in tenths of a degree, so the 45 degrees of the line become 450.
    EXPECT_EQ(t->etat.police.echappement, 450);
}

struct CasSegment {
    const char* nom;
    bool log_x;
    // The expected equation, written with a decimal point that the test turns into the separator
    // in use.
    const char* label11;
};

void PrintTo(const CasSegment& c, std::ostream* os)
{
    *os << c.nom;
}

class SegmentLibre : public DessinXYTest, public ::testing::WithParamInterface<CasSegment> {};

// The equation is read back with the axes' own inverse, logarithmic included.
TEST_P(SegmentLibre, EquationEnUnitesDeDonnees)
{
    const CasSegment& c = GetParam();
    if (c.log_x) {
        xy().axes.setCells(mini, ligne_x, QStringLiteral("1"));
        xy().axes.setCells(maxi, ligne_x, QStringLiteral("1000"));
        xy().axes.setCells(pas, ligne_x, QStringLiteral("1"));
        o.log_en_x = true;
    }
    o.segment_visible = o.segment_trace = true;
    // The ends are in drawing units, not data: bottom left to top right of the frame.
    o.segment = {100, 900, 900, 100, 0, 0};
    CanvasEnregistreur canvas;
    const ResultatXY r = dessiner(canvas);
    ASSERT_TRUE(r.angle_segment.has_value());
    // The angle is that of the stroke on the drawing. It is 45 on the logarithmic axis too,
    // although the slope in data units is then 0.1001.
    EXPECT_EQ(*r.angle_segment, QStringLiteral("45"));
    QString attendu = QString::fromUtf8(c.label11);
    attendu.replace(QLatin1Char('.'), separateur_decimal());
    EXPECT_EQ(r.equation_segment, attendu);
}

// On linear axes the ends are (0, 0) and (100, 100), so slope 1 and constant 0. With the
// logarithmic X the slope is 100 / 999 = 0.1001, and passing through (1, 0) makes the constant
// -0.1001.
INSTANTIATE_TEST_SUITE_P(XY, SegmentLibre,
                         ::testing::Values(CasSegment{"lineaire", false, "y = 1 . x + 0"},
                                           // From (1, 0) to (1000, 100).
                                           CasSegment{"log_x", true, "y = 0.1001 . x - 0.1001"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// The unit follows the X axis title, a one-letter title included.
TEST_F(DessinXYTest, UniteApresLeTitreX)
{
    for (const char* titre : {"K", "Cl", "Conductivité électrique"}) {
        o.titre_axe_x = QString::fromUtf8(titre);
        CanvasEnregistreur c;
        dessiner(c);
        const AppelCanvas* t = c.appel_du_texte(o.titre_axe_x);
        const AppelCanvas* u = c.appel_du_texte(o.unite_titre_x);
        ASSERT_NE(t, nullptr) << titre;
        ASSERT_NE(u, nullptr) << titre;
        // A second canvas measures the title in the very font recorded with it, without adding
        // calls to the one under test.
        CanvasEnregistreur mesure;
        mesure.definir_police(t->etat.police);
        // A gap of at least an eighth of the title's height between them.
        const int fin_titre = 1000 / 2 + mesure.largeur_texte(o.titre_axe_x) / 2;
        EXPECT_GE(u->points.value(0).x() - fin_titre, t->etat.police.hauteur / 8) << titre;
    }
}

// With isotopes on, the leading d becomes a delta and % a per mille sign. Title parts are written
// by separate calls, so the test looks for pieces, not for the whole title.
TEST_F(DessinXYTest, TitresDelta)
{
    o.titre_axe_x = QStringLiteral("d18O% V-SMOW");
    o.titre_axe_y = QStringLiteral("d2H% V-SMOW");
    o.isotopes = 1;
    CanvasEnregistreur c;
    dessiner(c);
    const QStringList t = c.textes();
    for (const QString& piece :
         {QString(QChar(0x03B4)), QStringLiteral("18"), QStringLiteral("O"), QString(QChar(0x2030)),
          QStringLiteral(" V-SMOW"), QStringLiteral(" 2"), QStringLiteral("H")})
        EXPECT_TRUE(t.contains(piece)) << piece.toStdString();
    // No unit with the delta notation.
    EXPECT_FALSE(t.contains(o.unite_titre_x));
    const AppelCanvas* h = c.appel_du_texte(QStringLiteral("H"));
    ASSERT_NE(h, nullptr);
    // The Y title runs upwards: 900 tenths of a degree, and its pieces must carry that angle too.
    EXPECT_EQ(h->etat.police.echappement, 900);
}

TEST_F(DessinXYTest, ClassesDeFrequence)
{
    TableFrequences t{};
    // Classes count from 1. The second number gives the abscissa and the third the ordinate: 5 and
    // 25 land at 100 + 40 = 140 and 900 - 200 = 700, and 15 and 75 at (220, 300).
    t[1] = {2, 5, 25};
    t[2] = {6, 15, 75};
    frequences = &t;
    o.frequences_visibles = true;
    o.nombre_classes = QStringLiteral("2");
    // Four sides make the class symbols polygons, which sommets_autour can find; a circle would
    // escape it.
    o.forme_classes = QStringLiteral("4");
    eau_xy("1", "50", "50"); // not drawn in this mode, but recorded
    CanvasEnregistreur c;
    const ResultatXY r = dessiner(c);
    EXPECT_EQ(r.nb_points_affiches, 0);
    EXPECT_FALSE(sommets_autour(c, {140, 700}, 6).isEmpty());
    EXPECT_FALSE(sommets_autour(c, {220, 300}, 6).isEmpty());
    EXPECT_TRUE(sommets_autour(c, {500, 500}, 9).isEmpty());
    EXPECT_EQ(points()[1].x, 500);
}

} // namespace
