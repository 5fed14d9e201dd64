/*
 * Checks the Korjinski stability diagram from its axis arithmetic up to complete drawings recorded
 * on a fake canvas. The first tests call the conversion and text functions directly. The fixture
 * tests change the options, the mineral table, the groups or the waters, draw, then read back the
 * recorded calls, the table of points, the reported problems and the options, which the drawing
 * also writes to. Options, table and problem list live as long as one test, so successive drawings
 * inside a test build on each other's settings. Colours are compared with what the mineral table
 * itself answers at each raster node.
 */
#include "fixture_piper.h"

#include "core/projet.h"
#include "core/util_nombres.h"
#include "platform/canvas_enregistreur.h"
#include "render/korjinski_dessin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds the axes from typed text, as they would be read from the grid. Columns 1 to 3 receive
// minimum, maximum and step for the X and Y rows. The default Y axis, -5 to 10 by 1, lets a test
// vary X alone.
AxesKorjinski axes_lus(const char* x_mini, const char* x_maxi, const char* x_pas, const char* y_mini = "-5",
                       const char* y_maxi = "10", const char* y_pas = "1")
{
    Grille g(6, 4);
    // The grid is initialised before the cells are written, so the test's values replace whatever
    // the initialisation put there.
    init_StringGrid2_korjinski(g);
    const char* x[] = {x_mini, x_maxi, x_pas};
    const char* y[] = {y_mini, y_maxi, y_pas};
    for (int c = 0; c < 3; ++c) {
        g.setCells(c + 1, ligne_axes_korj::X, QString::fromUtf8(x[c]));
        g.setCells(c + 1, ligne_axes_korj::Y, QString::fromUtf8(y[c]));
    }
    return axes_korjinski(g);
}

// The graduation count is the range divided by the size of the step: 6 / 2 = 3 for "0", "6", "-2".
// With a step of 1e-7 over a range of 1 that would be ten million, so the count stops at
// graduations_max_korj while the step itself is still returned as typed.
TEST(AxesKorjinski, PlagesPasEtGraduations)
{
    struct Cas {
        const char *mini, *maxi, *pas;
        double plage, pas_lu;
        int n;
    };
    const Cas cas[] = {
        {"-4", "8", "1", 12, 1, 12},    // the default axis: 13 values -4..8
        {"3", "3", "1", 1000, 1, 1000}, // no range: 1000, one graduation per unit
        {"0", "5", "0", 5, 5, 1},       // no step: the range
        {"2", "2", "0", 1000, 1000, 1}, // neither: one step over 1000, not a division by zero
        {"0", "6", "-2", 6, 2, 3},      // a negative step by its size
        {"0", "1", "0.0000001", 1, 1e-7, graduations_max_korj}, // kept from stalling
        {"", "", "", 1000, 1000, 1},                            // empty cells read 0
    };
    for (const Cas& c : cas) {
        const AxesKorjinski a = axes_lus(c.mini, c.maxi, c.pas);
        EXPECT_DOUBLE_EQ(a.x_plage, c.plage) << c.mini << ' ' << c.maxi << ' ' << c.pas;
        EXPECT_DOUBLE_EQ(a.x_pas, c.pas_lu) << c.mini << ' ' << c.maxi << ' ' << c.pas;
        EXPECT_EQ(a.nx, c.n) << c.mini << ' ' << c.maxi << ' ' << c.pas;
    }
    EXPECT_EQ(axes_lus("-4", "8", "1").ny, 15); // 16 values -5..10
}

// The frame runs from 100 to 900 thousandths both ways. X gives 100 + 800 * (x + 4) / 12 and Y,
// which grows upwards, gives 900 - 800 * (y + 5) / 15, so (2, 2.5) falls at the centre (500, 500).
// The expected integers are rounded, not truncated: 166.67 becomes 167.
TEST(AxesKorjinski, DonneesEnMilliemesEtRetour)
{
    const AxesKorjinski a = axes_lus("-4", "8", "1");
    struct Cas {
        double x, y;
        int mx, my;
    };
    const Cas cas[] = {
        {-4, -5, 100, 900},
        {8, 10, 900, 100},
        {2, 2.5, 500, 500},
        {-3, 3, 167, 473},               // 166.67 and 900 - 426.67
        {-3.85, -5, 110, 900},           // 10 exactly
        {-9999, -9999, -100000, 100000}, // far away: held outside the frame, no wrap-around
    };
    for (const Cas& c : cas) {
        int mx = 0, my = 0;
        donnees_vers_mille(a, c.x, c.y, mx, my);
        EXPECT_EQ(mx, c.mx) << c.x;
        EXPECT_EQ(my, c.my) << c.y;
    }
    const Echelle e(500, 500); // pixels are half thousandths
    double x = 0, y = 0;
    // The way back goes from pixels to thousandths, then to data. On a 500-pixel drawing, pixel
    // 250 is thousandth 500, hence x = 2 and y = 2.5; pixel (50, 450) is the lower left corner of
    // the frame, the two minima.
    pixel_vers_donnees(a, e, 250, 250, x, y);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 2.5);
    pixel_vers_donnees(a, e, 50, 450, x, y);
    EXPECT_DOUBLE_EQ(x, -4);
    EXPECT_DOUBLE_EQ(y, -5);
}

// The line through two points is written Y = a.X + b. For (1, 1) and (2, 3), a = 2 and b = 1 - 2 =
// -1, shown as a minus sign followed by the padded size. Nearly vertical or nearly level pairs
// lose their slope and keep only the first point's x or y. A b of exactly 0 takes the minus sign.
TEST(LecturesKorjinski, DroiteParDeuxClics)
{
    struct Cas {
        double x1, y1, x2, y2;
        const char* texte;
    };
    const Cas cas[] = {
        // Numbers padded as the program pads them: two blanks per missing character.
        {0, 1, 2, 5, "Y=  2.00.X +  1.00"}, {1, 1, 2, 3, "Y=  2.00.X -  1.00"},
        {0, 0, 1, 2, "Y=  2.00.X -  0.00"}, // b of exactly 0
        {1.5, 1, 1.52, 4, "X=  1.50"},      // less than 0.03 across: the first point's x
        {1, 2.25, 3, 2.26, "Y=  2.25"},     {0, 0, 1, -12.5, "Y=-12.50.X -  0.00"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(texte_droite_korjinski(c.x1, c.y1, c.x2, c.y2), QString::fromUtf8(c.texte)) << c.texte;
    // The number after M follows the text of the line passed in: M1 with a "Y=" text, M2 with an
    // "X=" text. The coordinates are written without padding or fixed decimals.
    EXPECT_EQ(texte_position_korjinski(QStringLiteral("Y=a.X + b"), 1.5, -2),
              QStringLiteral("M1 = ( 1.5 , -2 )"));
    EXPECT_EQ(texte_position_korjinski(QStringLiteral("X= 1.50"), 0, 3), QStringLiteral("M2 = ( 0 , 3 )"));
}

// Drawings 1000 pixels wide: thousandths and pixels coincide.
class DessinKorjinskiTest : public TableauPiper {
protected:
    // The table is an optional so that it can be built after the base fixture is ready, and
    // TearDown destroys it before the base fixture is dismantled. Keep these two orders mirrored.
    void SetUp() override
    {
        TableauPiper::SetUp();
        table.emplace();
        opt.temperature = 0; // 25 °C
    }
    void TearDown() override
    {
        table.reset();
        TableauPiper::TearDown();
    }
    // Only these rows of the mineral table are selected.
    void selectionner(std::initializer_list<int> lignes)
    {
        // Rows are blanked first, from row 1 on, so a second call replaces the earlier selection
        // instead of adding to it, and an empty list deselects all the minerals.
        Grille& g = table->grille;
        for (int r = 1; r < g.RowCount(); ++r)
            g.setCells(1, r, QStringLiteral(" "));
        for (int r : lignes)
            g.setCells(1, r, QStringLiteral("x"));
    }
    // Adds a water and names it after the row it received, so the first water of a test is "eau1",
    // the label searched for later. The returned row is what the table of points must hold in its
    // ligne field. An empty marque leaves the water out of the diagram.
    int eau_korj(const char* groupe, const char* sio2, const char* na, const char* ph,
                 const char* marque = "oui")
    {
        const int i = eau(groupe, {{u"SiO2", sio2}, {u"Na", na}, {u"pH", ph}, {u"Korjinski", marque}});
        grille().setCells(indice(QStringLiteral("Nom")), i, QStringLiteral("eau%1").arg(i));
        return i;
    }
    ResultatKorjinski dessiner(Canvas& c, TablePoints& points)
    {
        // Problems accumulate in the fixture's list from one drawing to the next, so a test that
        // checks the messages of one particular drawing has to empty the list before it.
        return dessiner_korjinski(projet(), opt, QLatin1Char('E'), c, 1000, 1000, *table, groupes_piper(),
                                  points, problemes);
    }
    ResultatKorjinski dessiner(Canvas& c) { return dessiner(c, reglages_fenetres().points_anions); }
    // The raster cells: filled rectangles inside the frame.
    static QList<AppelCanvas> cellules(const CanvasEnregistreur& c)
    {
        QList<AppelCanvas> l;
        // The frame starts at 100, so the test on the left edge drops a rectangle that begins at
        // the edge of the page. A call without points yields the default point (0, 0) from
        // value(0) and is dropped as well.
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("rectangle")))
            if (a.etat.style_brosse == StyleBrosse::plein && a.points.value(0).x() >= 100) l.append(a);
        return l;
    }
    // The raster's columns: distinct left and right edges of its cells.
    static qsizetype colonnes(const CanvasEnregistreur& c)
    {
        QList<std::pair<int, int>> l;
        // A column split into several minerals gives several cells with the same left and right
        // edges, which count once here.
        for (const AppelCanvas& a : cellules(c))
            if (!l.contains(std::pair(a.points[0].x(), a.points[1].x())))
                l.append({a.points[0].x(), a.points[1].x()});
        return l.size();
    }
    // Every node of a res x res raster shows the colour of the mineral stable
    // there: the last painted cell holding the node wins.
    void verifier_couverture(const CanvasEnregistreur& c, int res)
    {
        const QList<AppelCanvas> l = cellules(c);
        // The axes are reread from the options the drawing used. The caller must pass the
        // resolution really applied: 25 when opt.maille was left at its default or was refused.
        const AxesKorjinski a = axes_korjinski(opt.grille_axes);
        for (int i = 0; i <= res; ++i)
            for (int j = 0; j <= res; ++j) {
                // Nodes at mini + i * dx with dx = range / res.
                const double x = a.x_mini + i * (a.x_plage / res), y = a.y_mini + j * (a.y_plage / res);
                int mx = 0, my = 0;
                donnees_vers_mille(a, x, y, mx, my);
                // Nodes on the right and bottom edges convert to 900, but the last cells stop just
                // before it. Pulling them back to 899 keeps them inside the cell that represents
                // them.
                const QPoint p(std::min(mx, 899), std::min(my, 899));
                const AppelCanvas* dernier = nullptr;
                // QRect built from two corners includes both, while a drawn rectangle excludes its
                // far edges, hence the (1, 1) removed. The loop doesn't stop at the first hit
                // because neighbouring cells overlap by a couple of pixels, and the later one
                // covers the earlier.
                for (const AppelCanvas& r : l)
                    if (QRect(r.points[0], r.points[1] - QPoint(1, 1)).contains(p)) dernier = &r;
                // Stops before the null pointer is used. A fatal assertion leaves only this
                // helper; the calling test continues.
                ASSERT_NE(dernier, nullptr) << i << ' ' << j;
                EXPECT_EQ(
                    dernier->etat.couleur_brosse,
                    table->couleurs_mineraux[table->mineral_stable(x, y, str_en_reel(opt.valeur_tiers), opt)])
                    << i << ' ' << j;
            }
    }
    static qsizetype lignes_rouges(const CanvasEnregistreur& c, bool horizontales)
    {
        const QList<AppelCanvas> l = c.appels_nommes(QStringLiteral("tracer_vers"));
        // Each recorded stroke holds its start and end points, and equal y values mean a
        // horizontal one. Ticks of the X axis are therefore counted with false and those of the Y
        // axis with true.
        return std::count_if(l.begin(), l.end(), [&](const AppelCanvas& a) {
            return a.etat.couleur_crayon == clRed && (a.points[0].y() == a.points[1].y()) == horizontales;
        });
    }
    // A pointer into the canvas's own list, which outlives the call.
    static const AppelCanvas* ligne_tiretee(const CanvasEnregistreur& c, int x)
    {
        for (const AppelCanvas& a : c.appels())
            if (a.nom == QStringLiteral("tracer_vers") && a.etat.style_crayon == StyleCrayon::tirets &&
                a.points[0].x() == x)
                return &a;
        return nullptr;
    }

    OptionsDessinKorjinski opt;
    std::optional<TableKorjinski> table;
};

TEST_F(DessinKorjinskiTest, ParDefautTrameEtGraduations)
{
    CanvasEnregistreur c;
    dessiner(c);
    // A raster of 25 steps has 26 nodes across, and each node has its own column. The ticks follow
    // the same rule: 12 graduations give 13 on X, 15 give 16 on Y.
    EXPECT_EQ(colonnes(c), 26);
    verifier_couverture(c, 25);
    EXPECT_EQ(lignes_rouges(c, false), 13); // ticks under the X axis
    EXPECT_EQ(lignes_rouges(c, true), 16);  // ticks left of the Y axis
    EXPECT_EQ(opt.texte_calcule, QStringLiteral("Log K+/H+=-4"));
    const QStringList textes = c.textes();
    EXPECT_TRUE(textes.contains(QStringLiteral("Diagramme de Korjinski à 25 °C")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Log H4SiO4")));
}

TEST_F(DessinKorjinskiTest, ChampsDuQuartzSeul)
{
    selectionner({9});                // quartz, log K -4.00 at 25 °C
    opt.maille = QStringLiteral("2"); // nodes at x = -4, 2, 8
    CanvasEnregistreur c;
    dessiner(c);
    const QList<AppelCanvas> l = cellules(c);
    // One rectangle per column: the nodes of a column share their mineral.
    ASSERT_EQ(l.size(), 3);
    const Couleur quartz = table->couleurs_mineraux[9];
    // On log K itself the mineral is only just saturated: not yet stable.
    EXPECT_EQ(l[0].etat.couleur_brosse, clWhite);
    EXPECT_EQ(l[1].etat.couleur_brosse, quartz);
    EXPECT_EQ(l[2].etat.couleur_brosse, quartz);
    EXPECT_EQ(l[1].etat.couleur_crayon, quartz);
    // Half cells of 201 pixels around x = 100, 500, 900, cut at the frame.
    EXPECT_EQ(l[0].points[0], QPoint(100, 100));
    EXPECT_EQ(l[0].points[1], QPoint(301, 900));
    EXPECT_EQ(l[1].points[0], QPoint(299, 100));
    EXPECT_EQ(l[1].points[1], QPoint(701, 900));
    verifier_couverture(c, 2);
    EXPECT_TRUE(problemes.vide()) << problemes.message().toStdString();
}

// Quantities are permuted between the two axes and the third variable, at several temperatures.
// Steps such as 800 / 60 or 800 / 47 aren't whole pixels, so this also checks that rounding leaves
// no gap between cells and merges no columns.
TEST_F(DessinKorjinskiTest, ChampsFinsSurDAutresAxes)
{
    const struct {
        int x, y, z, temperature;
        const char* res;
    } cas[] = {{0, 1, 2, 0, "60"}, {2, 1, 0, 3, "47"}, {0, 2, 1, 5, "9"}};
    for (const auto& k : cas) {
        opt.axe_x = k.x;
        opt.axe_y = k.y;
        opt.axe_tiers = k.z;
        opt.temperature = k.temperature;
        opt.maille = QString::fromUtf8(k.res);
        CanvasEnregistreur c;
        dessiner(c);
        const int res = static_cast<int>(str_en_entier(opt.maille));
        EXPECT_EQ(colonnes(c), res + 1) << k.res;
        verifier_couverture(c, res);
    }
}

TEST_F(DessinKorjinskiTest, AucunMineralChoisiBlancEtSignale)
{
    selectionner({});
    opt.maille = QStringLiteral("4");
    CanvasEnregistreur c;
    dessiner(c);
    const QList<AppelCanvas> l = cellules(c);
    // Four steps make five columns, each one single white cell since all its nodes share the
    // absence of a mineral.
    EXPECT_EQ(l.size(), 5);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(),
                            [](const AppelCanvas& a) { return a.etat.couleur_brosse == clWhite; }));
    EXPECT_TRUE(problemes.message().contains(QStringLiteral("Aucun minéral")));
}

// Zero, negative, unreadable and huge resolutions fall back to 25 steps and are reported. A
// resolution of 1 is accepted silently and gives two columns.
TEST_F(DessinKorjinskiTest, ResolutionIllisibleOuHorsLimites)
{
    const struct {
        const char* res;
        qsizetype cellules;
    } cas[] = {{"0", 26}, {"-3", 26}, {"abc", 26}, {"1", 2}, {"1000000", 26}};
    for (const auto& k : cas) {
        opt.maille = QString::fromUtf8(k.res);
        // Emptied at each turn, otherwise the message from a refused resolution would still be
        // there when "1" is checked.
        problemes.vider();
        CanvasEnregistreur c;
        dessiner(c);
        EXPECT_EQ(colonnes(c), k.cellules) << k.res;
        EXPECT_EQ(problemes.vide(), std::string(k.res) == "1") << k.res;
    }
}

TEST_F(DessinKorjinskiTest, LignesDeSilice)
{
    selectionner({9, 11}); // quartz -4.00, silice amorphe -2.71 at 25 °C
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* quartz = ligne_tiretee(c, 100);
    ASSERT_NE(quartz, nullptr);
    EXPECT_EQ(quartz->points[1], QPoint(100, 900));
    EXPECT_EQ(quartz->points[0], QPoint(100, 100));
    EXPECT_EQ(quartz->etat.couleur_crayon, clBlue);
    const AppelCanvas* silice = ligne_tiretee(c, 186); // 100 + 1.29 / 12 * 800
    ASSERT_NE(silice, nullptr);
    const AppelCanvas* nom_quartz = c.appel_du_texte(QStringLiteral("quartz"));
    ASSERT_NE(nom_quartz, nullptr);
    // The two names sit on opposite sides of their lines: quartz starts 50 to the left of x = 100,
    // amorphous silica 5 to the right of x = 186.
    EXPECT_EQ(nom_quartz->points[0], QPoint(50, 102));
    const AppelCanvas* nom_silice = c.appel_du_texte(QStringLiteral("silice amorphe"));
    ASSERT_NE(nom_silice, nullptr);
    EXPECT_EQ(nom_silice->points[0], QPoint(191, 102));

    // 100 °C: the quartz line moves to -3.12.
    opt.temperature = 2;
    CanvasEnregistreur c100;
    dessiner(c100);
    // 100 + 0.88 / 12 * 800 = 158.67, rounded to 159.
    EXPECT_NE(ligne_tiretee(c100, 159), nullptr);

    // With Na+/H+ across, no silica line.
    opt.axe_x = 1;
    CanvasEnregistreur autre;
    dessiner(autre);
    for (const AppelCanvas& a : autre.appels_nommes(QStringLiteral("tracer_vers")))
        EXPECT_NE(a.etat.style_crayon, StyleCrayon::tirets);

    // A deselected quartz has no line either; no log K at that temperature: noted.
    opt.axe_x = 0;
    opt.temperature = 0;
    selectionner({11});
    CanvasEnregistreur sans_quartz;
    dessiner(sans_quartz);
    EXPECT_EQ(ligne_tiretee(sans_quartz, 100), nullptr);
    // Column 3 holds the log K used with temperature 0. Once it is unreadable, the line disappears
    // although the mineral is still selected, and the report names the mineral.
    table->grille.setCells(3, 11, QStringLiteral("?"));
    problemes.vider();
    CanvasEnregistreur sans_k;
    dessiner(sans_k);
    EXPECT_EQ(ligne_tiretee(sans_k, 186), nullptr);
    EXPECT_TRUE(problemes.message().contains(QStringLiteral("silice amorphe")));
}

// Columns 9 and 10 of the mineral table hold the x and y of the field name. Diaspore is placed at
// x = -4, where quartz, the only selected mineral, isn't yet stable, so the point is white and no
// name is written.
TEST_F(DessinKorjinskiTest, NomDuMineralSeulementSurUnChamp)
{
    selectionner({9});
    Grille& g = table->grille;
    g.setCells(9, 9, QStringLiteral("2")); // quartz field
    g.setCells(10, 9, QStringLiteral("2.5"));
    g.setCells(9, 5, QStringLiteral("-4.5")); // albite: outside the X range
    g.setCells(10, 5, QStringLiteral("0"));
    g.setCells(9, 1, QStringLiteral("-4")); // diaspore at a white point
    g.setCells(10, 1, QStringLiteral("0"));
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* nom = c.appel_du_texte(QStringLiteral("quartz"));
    // The quartz name at (500, 500); its line name is elsewhere.
    const QList<AppelCanvas> textes = c.appels_nommes(QStringLiteral("texte"));
    // The word "quartz" is also written beside the silica line, so finding the text isn't enough.
    // Position, field colour behind it and font height together single out the name in the field.
    const bool au_champ = std::any_of(textes.begin(), textes.end(), [&](const AppelCanvas& a) {
        return a.texte == QStringLiteral("quartz") && a.points[0] == QPoint(500, 500) &&
               a.etat.couleur_brosse == table->couleurs_mineraux[9] && a.etat.police.hauteur == 30;
    });
    EXPECT_NE(nom, nullptr);
    EXPECT_TRUE(au_champ);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("albite")), nullptr);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("diaspore")), nullptr);
}

// Cations are expressed as log concentration in mol/L plus charge times pH: 0.1 mmol/L of Na at pH
// 7 gives -4 + 7 = 3. An empty pH counts as 7.01. A pH of 0 gives no value for a ratio to H+, and
// neither does a missing element or an unknown variable number.
TEST_F(DessinKorjinskiTest, ValeursDesEchantillons)
{
    // 1 mmol/L of SiO2 is log H4SiO4 -3; Na 0.1 mmol/L at pH 7 is log Na+/H+ 3.
    const int a = eau_korj("1", "1", "0.1", "7");
    const int sans_ph = eau_korj("1", "1", "0.1", "");
    const int ph_nul = eau_korj("1", "1", "0.1", "0");
    grille().setCells(indice(QStringLiteral("Ca")), a, QStringLiteral("0.02")); // 0.01 mmol/L (mass 2 here)
    struct Cas {
        int variable, ligne;
        std::optional<double> attendu;
    };
    const Cas cas[] = {
        {0, a, -3.0},
        {1, a, 3.0},
        {3, a, -5 + 14.0},    // Ca: + 2 pH
        {4, a, std::nullopt}, // no Mg
        {1, sans_ph, -4 + 7.01},
        {1, ph_nul, std::nullopt},
        {0, ph_nul, -3.0}, // pH 0 only matters with H+
        {7, a, std::nullopt},
    };
    for (const Cas& c : cas) {
        const std::optional<double> v = valeur_korjinski(projet(), c.variable, c.ligne);
        // Checked first and fatally, so that both optionals are known to hold a value before they
        // are dereferenced.
        ASSERT_EQ(v.has_value(), c.attendu.has_value()) << c.variable << ' ' << c.ligne;
        if (v) {
            EXPECT_NEAR(*v, *c.attendu, 1e-12) << c.variable << ' ' << c.ligne;
        }
    }
}

// A water needs a value on both axes to be placed. The one without Na is counted and reported, and
// takes no slot: the points stay consecutive from 1, in row order. An unknown or empty group
// doesn't prevent placing, it only leaves the point without a symbol.
TEST_F(DessinKorjinskiTest, EchantillonsMarquesPlacesEtPlages)
{
    groupes_piper().setCells(5, 1, QStringLiteral("0")); // group 1: circles
    const int a = eau_korj("1", "1", "0.1", "7");
    eau_korj("1", "1", "0.1", "7", ""); // not marked
    const int sans_na = eau_korj("1", "1", "", "7");
    const int inconnu = eau_korj("Zz", "10", "1", "7");
    const int sans_groupe = eau_korj("", "0.1", "0.1", "8");
    CanvasEnregistreur c;
    const ResultatKorjinski r = dessiner(c);
    EXPECT_EQ(r.nb_points, 3);
    const TablePoints& p = reglages_fenetres().points_anions;
    EXPECT_EQ(p[1].x, 167);
    EXPECT_EQ(p[1].y, 473);
    EXPECT_EQ(p[1].ligne, a);
    EXPECT_EQ(p[2].ligne, inconnu);
    EXPECT_EQ(p[3].ligne, sans_groupe);
    // One symbol: the other placed waters have no known group.
    const QList<AppelCanvas> e = c.appels_nommes(QStringLiteral("ellipse"));
    ASSERT_EQ(e.size(), 1);
    // Only the centre is compared, (167, 473), so the symbol's size can change without touching
    // this test.
    EXPECT_EQ(QRect(e[0].points[0], e[0].points[1]).center(),
              QRect(QPoint(158, 464), QPoint(176, 482)).center());
    EXPECT_TRUE(problemes.message().contains(QStringLiteral("Groupe inconnu <Zz>")));
    EXPECT_TRUE(problemes.message().contains(QString::number(sans_na)));
    EXPECT_EQ(r.echantillons_sans_valeur, 1);
    // Ranges of the marked waters only, missing values left out.
    EXPECT_EQ(opt.grille_axes.Cells(col_axes_korj::minLU, ligne_axes_korj::X).trimmed(),
              QStringLiteral("-4.000"));
    EXPECT_EQ(opt.grille_axes.Cells(col_axes_korj::maxLU, ligne_axes_korj::X).trimmed(),
              QStringLiteral("-2.000"));
    EXPECT_EQ(opt.grille_axes.Cells(col_axes_korj::minLU, ligne_axes_korj::Y).trimmed(),
              QStringLiteral("3.000"));
    EXPECT_EQ(opt.grille_axes.Cells(col_axes_korj::maxLU, ligne_axes_korj::Y).trimmed(),
              QStringLiteral("4.000"));
    EXPECT_TRUE(opt.grille_axes.Cells(col_axes_korj::minLU, ligne_axes_korj::Z).isEmpty()); // no K anywhere
}

TEST_F(DessinKorjinskiTest, SymbolesEtEtiquettes)
{
    struct Cas {
        const char *polyg, *penche;
        qsizetype ellipses, polygones;
    };
    // Column 5 of the groups gives the number of sides: 0 and 60 are drawn as circles, 3 and 4 as
    // polygons. Column 6 tilts the shape.
    const Cas cas[] = {{"0", "", 1, 0}, {"60", "", 1, 0}, {"3", "", 0, 1}, {"4", "x", 0, 1}};
    eau_korj("3", "1", "0.1", "7");
    opt.texte_points = 2; // "nom"
    for (const Cas& k : cas) {
        groupes_piper().setCells(5, 3, QString::fromUtf8(k.polyg));
        groupes_piper().setCells(6, 3, QString::fromUtf8(k.penche));
        CanvasEnregistreur c;
        dessiner(c);
        EXPECT_EQ(c.nombre(QStringLiteral("ellipse")), k.ellipses) << k.polyg;
        EXPECT_EQ(c.nombre(QStringLiteral("polygone")), k.polygones) << k.polyg;
    }
    // A diamond: a square standing on a corner.
    CanvasEnregistreur c;
    // Relies on the last case of the loop, four sides and tilted, still being set in the groups.
    dessiner(c);
    const QList<AppelCanvas> p = c.appels_nommes(QStringLiteral("polygone"));
    ASSERT_EQ(p.size(), 1);
    ASSERT_EQ(p[0].points.size(), 4);
    // A corner straight above or below the centre, at x = 167, shows the tilt; a square lying flat
    // has its corners to the left and right of the centre only.
    EXPECT_TRUE(std::any_of(p[0].points.begin(), p[0].points.end(), [](QPoint q) { return q.x() == 167; }));
    const int taille = static_cast<int>(str_en_entier(groupes_piper().Cells(4, 3)));
    const AppelCanvas* etiquette = c.appel_du_texte(QStringLiteral("eau1"));
    ASSERT_NE(etiquette, nullptr);
    // The label starts 2 past the symbol's size, read from column 4 of the group.
    EXPECT_EQ(etiquette->points[0].x(), 167 + taille + 2);
    EXPECT_EQ(etiquette->etat.police.couleur, clBlue);
    opt.texte_points = 0;
    CanvasEnregistreur sans;
    dessiner(sans);
    EXPECT_EQ(sans.appel_du_texte(QStringLiteral("eau1")), nullptr);
}

TEST_F(DessinKorjinskiTest, UneImpressionRemplitSaPropreTable)
{
    eau_korj("1", "1", "0.1", "7");
    CanvasEnregistreur ecran;
    ASSERT_EQ(dessiner(ecran).nb_points, 1);
    TablePoints copie;
    CanvasEnregistreur page;
    const ResultatKorjinski r = dessiner_korjinski(projet(), opt, QLatin1Char('P'), page, 500, 700, *table,
                                                   groupes_piper(), copie, problemes);
    EXPECT_EQ(r.nb_points, 1);
    // The page is 500 by 700, yet x is still 167: points are stored in thousandths of the drawing,
    // not in pixels. The screen's table keeps its own point because the page filled the copy
    // passed to it.
    EXPECT_EQ(copie[1].x, 167);
    EXPECT_EQ(reglages_fenetres().points_anions[1].x, 167);
    // No frame around the page.
    EXPECT_EQ(page.nombre(QStringLiteral("rectangle")) + 1, ecran.nombre(QStringLiteral("rectangle")));
}

} // namespace
