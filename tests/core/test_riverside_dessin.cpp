/*
 * Checks the Riverside and Wilcox water diagrams, from the sodium arithmetic to the finished
 * drawing. The first tests call the calculation functions directly, on hand-worked numbers. The
 * fixture tests put waters in the project's table, draw them on a CanvasEnregistreur that records
 * its calls, then search those calls for polygons, texts and lines. A drawing also leaves results
 * in three other places the tests read: the ResultatRiverside it returns, the table of points,
 * filled from index 1, and the list of problems. The fixture draws at 1000 by 1000, so that an
 * expected pixel can be worked out by hand.
 */
#include "core/projet.h"
#include "fixture_piper.h"

#include "core/langue.h"
#include "platform/canvas_enregistreur.h"
#include "render/riverside_dessin.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>

namespace {

// Sodium quantities worked by hand from ions in meq/L.
struct CasSodium {
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* nom;
    int grandeur;
    // In the order Ca, Mg, Na, K.
    IonsRiverside ions;
    // Empty when the quantity has no value for these ions, which is a different answer from 0.
    std::optional<double> attendu;
};

class Sodium : public ::testing::TestWithParam<CasSodium> {};

TEST_P(Sodium, CalculeALaMain)
{
    const CasSodium& c = GetParam();
    const std::optional<double> v = grandeur_sodium(c.grandeur, c.ions);
    // Stops here when one side has a value and the other has none, so that both can be
    // dereferenced below.
    ASSERT_EQ(v.has_value(), c.attendu.has_value());
    if (v) {
        EXPECT_NEAR(*v, *c.attendu, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Riverside, Sodium,
                         ::testing::Values(
                             // 8 / sqrt((4 + 4) / 2) = 4
                             CasSodium{"sar", grandeur_sar, {4, 4, 8, 2}, 4.0},
                             // 3 / sqrt(1) = 3; K plays no part
                             CasSodium{"sar_sans_k", grandeur_sar, {1, 1, 3, 50}, 3.0},
                             // 100 (8 + 2) / 18
                             CasSodium{"na_pourcent", grandeur_na_pourcent, {4, 4, 8, 2}, 1000.0 / 18},
                             // no Ca nor Mg: all sodium and potassium
                             CasSodium{"na_pourcent_sans_ca_mg", grandeur_na_pourcent, {0, 0, 3, 1}, 100.0},
                             // SAR 4: t = 0.059 - 0.0126 = 0.0464, ESP = 4.64 / 1.0464
                             CasSodium{"esp", grandeur_esp, {4, 4, 8, 0}, 4.64 / 1.0464},
                             // SAR 10: t = 0.1349, ESP = 13.49 / 1.1349
                             CasSodium{"esp_sar_10", grandeur_esp, {2, 0, 10, 0}, 13.49 / 1.1349},
                             // Denominators that are not positive: no place on the diagram.
                             CasSodium{"sar_sans_ca_mg", grandeur_sar, {0, 0, 5, 0}, std::nullopt},
                             CasSodium{"esp_sans_ca_mg", grandeur_esp, {0, 0, 5, 0}, std::nullopt},
                             CasSodium{"na_pourcent_rien", grandeur_na_pourcent, {0, 0, 0, 0}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nom); });

// On the two logarithmic axes x = 200 + 700 ln(c / min) / ln(max / min); on the plain Wilcox axis
// it is linear, so 1000 of 3500 µS/cm gives 200 + 200 = 400. The limits of each kind land exactly
// on 200 and 900.
TEST(PositionsRiverside, ConductiviteEtSodiumEnMilliemes)
{
    struct Cas {
        int type;
        double conductivite;
        int x;
    };
    const Cas cas[] = {
        {type_riverside, 20, 200},   {type_riverside, 10000, 900}, {type_riverside, 100, 381},
        {type_riverside, 750, 608}, // 200 + 700 ln(37.5) / ln(500)
        {type_wilcox_log, 100, 200}, {type_wilcox_log, 5000, 900}, {type_wilcox_log, 1000, 612},
        {type_wilcox, 0, 200},       {type_wilcox, 3500, 900},     {type_wilcox, 1000, 400},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(x_riverside(limites_riverside(c.type), c.conductivite), c.x)
            << c.type << ' ' << c.conductivite;
    // The vertical axis points down: y = 800 - 700 v / ymax, so 0 is at the bottom of the frame
    // and ymax at the top.
    EXPECT_EQ(y_riverside(0, 32), 800);
    EXPECT_EQ(y_riverside(32, 32), 100);
    EXPECT_EQ(y_riverside(4, 32), 712); // 87.5 rounds to the even 88
    // 13 / 32 x 700 = 284.375, rounded to 284 before it is taken from 800.
    EXPECT_EQ(y_riverside(13, 32), 516);
    // The same formula on a percentage axis: 55.56 x 7 = 388.9, so 800 - 389.
    EXPECT_EQ(y_riverside(1000.0 / 18, 100), 411);
}

// The class lines are laid out on a scale that ends at 32. The factor f stretches them to the axis
// in use: 100 / 32 = 3.125 for a percentage, 1 where the axis needs no stretching.
TEST(PositionsRiverside, AxesEtEchellesDesClasses)
{
    struct Cas {
        int type, grandeur;
        double ymax, f;
        // The quantity really drawn, which may differ from the one asked for.
        int grandeur_vue;
    };
    const Cas cas[] = {
        {type_riverside, grandeur_sar, 32, 1, grandeur_sar},
        {type_riverside, grandeur_na_pourcent, 100, 3.125, grandeur_na_pourcent},
        {type_wilcox_log, grandeur_esp, 100, 3.125, grandeur_esp},
        {type_wilcox, grandeur_na_pourcent, 100, 1, grandeur_na_pourcent},
        // Wilcox is percent sodium whatever is asked.
        {type_wilcox, grandeur_sar, 100, 1, grandeur_na_pourcent},
    };
    for (const Cas& c : cas) {
        const AxeYRiverside a = axe_y_riverside(c.type, c.grandeur);
        EXPECT_EQ(a.ymax, c.ymax) << c.type << ' ' << c.grandeur;
        EXPECT_EQ(a.f, c.f) << c.type << ' ' << c.grandeur;
        EXPECT_EQ(grandeur_effective(c.type, c.grandeur), c.grandeur_vue);
    }
    // The top SAR line, 32 at xmin, reaches 100 on the percentage axes.
    const AxeYRiverside pourcent = axe_y_riverside(type_riverside, grandeur_na_pourcent);
    // 32 x 3.125 = 100, the whole axis, hence the top of the frame at y = 100.
    EXPECT_EQ(y_riverside(limites_riverside(type_riverside).gauche[2] * pourcent.f, pourcent.ymax), 100);
}

// Drawings 1000 pixels wide: thousandths and pixels coincide.
class DessinRiversideTest : public TableauPiper {
protected:
    // The base fixture comes first, since the group table changed below belongs to it. Title, kind
    // name and legend are off so that the polygons recorded are the samples' symbols and nothing
    // else; the tests that need a legend switch it on themselves.
    void SetUp() override
    {
        TableauPiper::SetUp();
        options.titre_affiche = false;
        options.nom_du_type_affiche = false;
        options.legende_affichee = false;
        options.type = type_riverside;
        options.grandeur = grandeur_sar;
        // Squares: centred on their point.
        for (int g = 1; g <= 30; ++g)
            groupes_piper().setCells(5, g, QStringLiteral("4"));
    }
    // Adds a water and returns its row in the table, the number later found in a point's ligne. K
    // defaults to "0" rather than to an empty cell, because a missing K would exclude the water
    // from the sodium percentage.
    int eau_riverside(const char* groupe, const char* c25, const char* ca, const char* mg, const char* na,
                      const char* k = "0")
    {
        return eau(groupe, {{u"c25°C", c25}, {u"Ca", ca}, {u"Mg", mg}, {u"Na", na}, {u"K", k}});
    }
    // Draws with the same group table for what is shown and for how it looks. The points go into
    // the table given by the caller, and the waters that could not be placed are noted in
    // problemes.
    ResultatRiverside dessiner(Canvas& c, TablePoints& points)
    {
        return dessiner_riverside(projet(), options, QLatin1Char('E'), c, 1000, 1000, groupes_piper(), points,
                                  problemes);
    }
    // Fills the window's own table of points, the one most tests read back afterwards.
    ResultatRiverside dessiner(Canvas& c) { return dessiner(c, reglages_fenetres().points_anions); }

    // Finds where each symbol was put, in drawing order, from the box around its corners. This
    // only gives the sample's position for shapes centred on their point, which is why the fixture
    // sets squares.
    static QList<QPoint> centres_polygones(const CanvasEnregistreur& c)
    {
        QList<QPoint> l;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("polygone"))) {
            QRect r;
            // Each corner enters as a box of one pixel, since a union ignores an empty rectangle;
            // the first corner then replaces the null start value. The + 1 below rounds an odd sum
            // up: corners from 601 to 614 give 608.
            for (const QPoint& p : a.points)
                r |= QRect(p, QSize(1, 1));
            l.append({(r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2});
        }
        return l;
    }
    // The direction counts: a line drawn from a to de does not match. Callers must therefore give
    // the ends in the order in which the drawing traces them.
    static bool ligne_tracee(const CanvasEnregistreur& c, QPoint de, QPoint a, Couleur couleur)
    {
        const QList<AppelCanvas> lignes = c.appels_nommes(QStringLiteral("tracer_vers"));
        return std::any_of(lignes.begin(), lignes.end(), [&](const AppelCanvas& l) {
            return l.points.value(0) == de && l.points.value(1) == a && l.etat.couleur_crayon == couleur;
        });
    }

    OptionsRiverside options;
};

// Points are numbered by what is drawn, not by table row: with the second water hidden, the third
// one takes index 2.
TEST_F(DessinRiversideTest, PointsEnregistresDansLOrdreDuDessin)
{
    groupes_piper().setCells(3, 2, QString()); // group 2 hidden
    const int s1 = eau_riverside("1", "750", "4", "4", "8");
    eau_riverside("2", "750", "4", "4", "8");
    const int s3 = eau_riverside("1", "1000", "1", "1", "3");
    // Shared with the Piper diagram, so a drawing has to replace the positions while leaving the
    // label the user has moved.
    TablePoints& ecran = reglages_fenetres().points_anions;
    ecran[1].deplacee = 1; // a moved Piper label stays
    ecran[1].etiquette_x = 77;
    ecran[3].x = 555; // left by an earlier drawing: cleared
    CanvasEnregistreur c;
    const ResultatRiverside r = dessiner(c);

    // The water of the hidden group is neither counted nor listed among the rejected ones: hiding
    // is a choice, not a problem.
    EXPECT_EQ(r.nb_points, 2);
    EXPECT_TRUE(r.ecartes.isEmpty());
    // SAR 4 at 750 µS/cm, then SAR 3 at 1000 µS/cm (x 641, y 800 - 65.625).
    EXPECT_EQ(ecran[1].x, 608);
    EXPECT_EQ(ecran[1].y, 712);
    EXPECT_EQ(ecran[1].ligne, s1);
    EXPECT_EQ(ecran[1].code, QLatin1Char(' '));
    EXPECT_EQ(ecran[1].deplacee, 1);
    EXPECT_EQ(ecran[1].etiquette_x, 77);
    EXPECT_EQ(ecran[2].x, 641);
    EXPECT_EQ(ecran[2].y, 734);
    EXPECT_EQ(ecran[2].ligne, s3);
    EXPECT_EQ(ecran[3].x, 0);
    // The symbols on the canvas and the points in the table must agree in both position and order,
    // or a click would pick the wrong sample.
    EXPECT_EQ(centres_polygones(c), (QList<QPoint>{{608, 712}, {641, 734}}));
    EXPECT_TRUE(problemes.vide());
}

// In the fixture's other tests the digits typed count directly as meq/L. Here real masses make the
// conversion matter: 80.156 / 40.078 = 2 mmol/L of Ca, times its charge of 2, gives 4 meq/L.
TEST_F(DessinRiversideTest, ValeursEnMgParLitreConverties)
{
    // Real molar masses: 80.156 mg/L Ca, 48.61 Mg, 183.918 Na, 78.197 K are
    // 4, 4, 8 and 2 meq/L; Na % = 1000 / 18.
    const std::pair<const char*, double> masses[] = {
        {"Ca", 40.078}, {"Mg", 24.305}, {"Na", 22.98977}, {"K", 39.0983}};
    // The list holds name and mass only; the rest of each ion's record, such as its charge, stays
    // as the fixture left it.
    for (auto [nom, m] : masses)
        for (fiche_ion& f : constantes().table_ions)
            if (f.nom == QLatin1String(nom)) f.masse_molaire = m;
    options.type = type_wilcox;
    options.grandeur = grandeur_na_pourcent;
    eau_riverside("1", "1000", "80.156", "48.61", "183.91816", "78.1966");
    CanvasEnregistreur c;
    dessiner(c);
    const point_dessin& p = reglages_fenetres().points_anions[1];
    EXPECT_EQ(p.x, 400); // 200 + 1000 / 3500 x 700
    EXPECT_EQ(p.y, 411); // 800 - 55.56 x 7
}

// A water beyond an axis sits on the frame, an arrow pointing the way out;
// a water inside has no arrow.
TEST_F(DessinRiversideTest, HorsDesAxesSurLeCadreAvecUneFleche)
{
    struct Cas {
        int type, grandeur;
        const char *c25, *na;
        // Where the point is held once its position has been brought back to the frame.
        QPoint attendu;
        QPoint pointe; // the arrow's tip; the point itself: no arrow
    };
    // An arrow is 28 pixels long. At a corner it goes out diagonally, 28 / sqrt(2) = 19.8, hence
    // 20 pixels each way. For the negative ESP, Na 0.1 gives SAR 0.05 and t = 0.0007 - 0.0126,
    // which is below 0.
    const Cas cas[] = {
        {type_riverside, grandeur_sar, "750", "80", {608, 100}, {608, 72}},       // SAR 40 over 32
        {type_wilcox, grandeur_na_pourcent, "5000", "8", {900, 411}, {928, 411}}, // beyond 3500 µS/cm
        {type_riverside, grandeur_sar, "15000", "8", {900, 712}, {928, 712}},     // beyond 10000 µS/cm
        {type_riverside, grandeur_sar, "10", "8", {200, 712}, {172, 712}},        // below 20 µS/cm
        {type_riverside, grandeur_esp, "750", "0.1", {608, 800}, {608, 828}},     // ESP below 0
        {type_riverside, grandeur_sar, "15000", "80", {900, 100}, {920, 80}},     // a corner: both ways
        {type_riverside, grandeur_sar, "750", "8", {608, 712}, {608, 712}},       // inside
    };
    // The arrow takes the border colour of the sample's group, which tells it apart from the class
    // lines that may start at the same place on the frame.
    const Couleur bord = reglages_fenetres().couleurs_groupes[1].bord;
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.c25) + " " + c.na);
        // Empties the table between cases, so that the new water is again the first one and its
        // point is at index 1.
        projet().nb_analyse = 0;
        options.type = c.type;
        options.grandeur = c.grandeur;
        eau_riverside("1", c.c25, "4", "4", c.na, "2");
        CanvasEnregistreur canvas;
        dessiner(canvas);
        const point_dessin& p = reglages_fenetres().points_anions[1];
        // The table keeps the position on the frame, not the one the value would have had outside
        // it.
        EXPECT_EQ(QPoint(p.x, p.y), c.attendu);
        EXPECT_EQ(centres_polygones(canvas), QList<QPoint>{c.attendu});
        const QList<AppelCanvas> traits = canvas.appels_nommes(QStringLiteral("tracer_vers"));
        // Looks for a stroke of that colour starting at the point, whatever its direction, so that
        // the inside case also catches an arrow pointing the wrong way.
        const bool fleche = std::any_of(traits.begin(), traits.end(), [&](const AppelCanvas& t) {
            return t.points.value(0) == c.attendu && t.etat.couleur_crayon == bord;
        });
        if (c.pointe == c.attendu) {
            EXPECT_FALSE(fleche);
        } else {
            EXPECT_TRUE(ligne_tracee(canvas, c.attendu, c.pointe, bord));
            // Two barbs back from the tip.
            EXPECT_EQ(std::count_if(traits.begin(), traits.end(),
                                    [&](const AppelCanvas& t) { return t.points.value(0) == c.pointe; }),
                      2);
        }
    }
}

// The sodium zone names of the Riverside kind each stay inside their part of
// the zone column, however long the language makes them.
TEST_F(DessinRiversideTest, NomsDesZonesDansLeursCases)
{
    // The limits are the heights of the zone separators: 22.5 / 32 x 700 = 492 gives y = 308, and
    // 13 / 32 x 700 = 284 gives 516. Each zone is named by its message number.
    const struct {
        int message, haut, bas;
    } zones[] = {{745, 100, 308}, {746, 308, 516}, {747, 516, 800}};
    // Gives the program its messages back when the test ends, even when an ASSERT leaves early;
    // the list is global and would otherwise carry these names into later tests.
    struct Remise {
        QStringList avant = etat_programme().liste_messages;
        ~Remise() { etat_programme().liste_messages = avant; }
    } remise;
    // Lengthens the list until index 747 exists, since the names are written by index below.
    while (etat_programme().liste_messages.size() <= 747)
        etat_programme().liste_messages.append(QString());
    // Measured with the fonts themselves: upright, a text is written at the
    // height of its first character, taller than its letters' size.
    class CanvasPolices : public CanvasEnregistreur {
    protected:
        // The recorder's own measure would not do here: whether a name fits depends on the true
        // size of its font.
        QSize mesurer_texte(const QString& t) override { return mesure_texte_police(police(), t); }
    };
    const std::array<std::array<const char*, 3>, 3> noms = {{
        {"court745", "court746", "court747"},
        {"Un nom de zone bien trop long pour sa case, vraiment", "Un nom de zone bien trop long pour sa case",
         "Un nom de zone bien trop long pour sa case, vraiment trop"},
        {"Hohe Natriumgefahr", "Mittlere Natriumgefahr", "Geringe Natriumgefahr"},
    }};
    // Short names, names far too long for their zone and a real translation go through the same
    // check; the long ones must still be found in full on the canvas.
    for (const auto& trois : noms) {
        SCOPED_TRACE(trois[0]);
        for (size_t k = 0; k < 3; ++k)
            etat_programme().liste_messages[zones[k].message] = QString::fromUtf8(trois[k]);
        CanvasPolices c;
        dessiner(c);
        for (const auto& z : zones) {
            const AppelCanvas* a = c.appel_du_texte(etat_programme().liste_messages[z.message]);
            ASSERT_NE(a, nullptr) << z.message;
            // Measured with the rotation removed, so that the width is the length of the text
            // along its own line, here the height it takes up in the column.
            Police droite = a->etat.police;
            droite.echappement = 0;
            const int longueur = mesure_texte_police(droite, a->texte).width();
            // The text runs upwards, so its starting point is its lower end and must not be below
            // the zone; the next line checks the upper end, start minus length.
            EXPECT_LE(a->points.value(0).y(), z.bas) << z.message;
            EXPECT_GE(a->points.value(0).y() - longueur, z.haut) << z.message;
        }
    }
}

// The window's table says which groups are drawn; the master table how their
// samples look; the legend draws the window's symbols with the master's texts.
TEST_F(DessinRiversideTest, SymbolesDeLaTableMaitre)
{
    // Needed for the second polygon and for the texts checked at the end.
    options.legende_affichee = true;
    Grille maitre;
    init_grille_legende(maitre);
    Grille& fenetre = groupes_piper();
    for (int g = 1; g <= 3; ++g) {
        // Column 5 holds the symbol. The window's table keeps the fixture's squares, so the number
        // of corners tells which of the two tables was used.
        maitre.setCells(5, g, QStringLiteral("5")); // pentagons
        // Column 2 holds the legend text; this one must not appear, since the texts come from the
        // master table.
        fenetre.setCells(2, g, QStringLiteral("fenêtre"));
    }
    maitre.setCells(2, 1, QStringLiteral("Karst"));
    fenetre.setCells(3, 2, QString());           // group 2 hidden in the window, shown in the master table
    maitre.setCells(0, 3, QStringLiteral("33")); // group 3 unknown to the master table
    const int s1 = eau_riverside("1", "750", "4", "4", "8");
    eau_riverside("2", "750", "4", "4", "8");
    eau_riverside("3", "1000", "4", "4", "8");
    CanvasEnregistreur c;
    // Called directly because the fixture's helper has a single group table for both roles; here
    // the window's table comes first, then the master.
    const ResultatRiverside r =
        dessiner_riverside(projet(), options, QLatin1Char('E'), c, 1000, 1000, fenetre, maitre,
                           reglages_fenetres().points_anions, problemes);
    // One water out of three: group 2 is hidden by the window and group 3 has no entry in the
    // master table.
    EXPECT_EQ(r.nb_points, 1);
    EXPECT_EQ(reglages_fenetres().points_anions[1].ligne, s1);
    const QList<AppelCanvas> symboles = c.appels_nommes(QStringLiteral("polygone"));
    ASSERT_EQ(symboles.size(), 2); // the sample, then the legend's one line
    // Five corners for the sample, from the master table, but four for the legend, from the
    // window's table.
    EXPECT_EQ(symboles[0].points.size(), 5);
    EXPECT_EQ(symboles[1].points.size(), 4);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("Karst")), nullptr);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("fenêtre")), nullptr);
}

// A legend near the right edge moves left as far as its longest text needs.
TEST_F(DessinRiversideTest, LegendeTientDansLeDessin)
{
    options.legende_affichee = true;
    // Long enough to pass the right edge from both of the places tried below.
    const QString longue = QStringLiteral("Gypse et évaporites du Trias supérieur");
    groupes_piper().setCells(2, 1, QStringLiteral("Karst"));
    groupes_piper().setCells(2, 2, longue);
    // The legend's place is an option held as text. A text starts 40 pixels to its right, so 830
    // would put it at 870 and 990 would put it at 1030, outside the drawing.
    for (const char* x : {"830", "990"}) {
        options.legende_x = QString::fromLatin1(x);
        CanvasEnregistreur c;
        dessiner(c);
        const AppelCanvas* a = c.appel_du_texte(longue);
        ASSERT_NE(a, nullptr);
        // The second recorded point gives the right end of the text, which must stay 10 pixels
        // inside the edge.
        EXPECT_LE(a->points.value(1).x(), 990) << x;
        EXPECT_LT(a->points.value(0).x(), 870) << x;
        // The lines move together: the short text starts at the same x as the long one instead of
        // keeping its own place.
        EXPECT_EQ(c.appel_du_texte(QStringLiteral("Karst"))->points.value(0).x(), a->points.value(0).x());
    }
    // Short texts keep the place asked for.
    groupes_piper().setCells(2, 2, QStringLiteral("Marnes"));
    // 830 + 40 = 870: without a long text there is nothing to make room for.
    options.legende_x = QStringLiteral("830");
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Marnes"))->points.value(0).x(), 870);
}

// The four sodium classes each carry their name; the fourth's runs along the
// last line, just above it, inside the frame.
TEST_F(DessinRiversideTest, QuatreClassesDeSodiumNommees)
{
    for (const int grandeur : {grandeur_sar, grandeur_na_pourcent}) {
        options.grandeur = grandeur;
        CanvasEnregistreur c;
        dessiner(c);
        for (const int message : {745, 746, 747})
            EXPECT_NE(c.appel_du_texte(ww(message)), nullptr) << message;
        // The name of the fourth class, looked up by message number so that the test follows the
        // language in use.
        const AppelCanvas* a = c.appel_du_texte(ww(2125));
        ASSERT_NE(a, nullptr) << grandeur;
        // The last line runs from 32 at the left (200, 100) to 8 at the right (900, 625).
        EXPECT_NEAR(a->etat.police.echappement, -369, 1);
        // The line falls 525 for 700 across, an angle of 36.9 degrees, or -369 in tenths. Along
        // it, one unit of text advances 0.8 across and 0.6 down.
        const QSize taille = CanvasEnregistreur::taille_texte(a->etat.police, a->texte);
        const QPointF debut = a->points[0];
        // Signed distance from the line, positive above it. Both ends give 0: at (900, 625), 700 x
        // 0.6 - 525 x 0.8 = 420 - 420.
        const double au_dessus = ((debut.x() - 200) * 0.6 - (debut.y() - 100) * 0.8);
        // A text hangs down from its starting point, so the start must be at least one text height
        // above the line for the letters to clear it, and no more than 10 pixels beyond that to
        // stay close.
        EXPECT_GE(au_dessus, taille.height()) << grandeur;
        EXPECT_LE(au_dessus, taille.height() + 10) << grandeur;
        EXPECT_GE(debut.x(), 200);
        // Width of the slanted text projected on the horizontal, to check that its end is still
        // inside the frame.
        EXPECT_LE(debut.x() + taille.width() * 0.8, 900);
    }
    options.type = type_wilcox_log;
    CanvasEnregistreur c;
    dessiner(c);
    // The logarithmic Wilcox kind does not write this name.
    EXPECT_EQ(c.appel_du_texte(ww(2125)), nullptr);
}

// Searches the points by distance and returns an index in the table, with 0 for no point; index 0
// is therefore left unused. The limit is a distance of 30, itself included.
TEST(PointRiversideProche, SeulementLesPointsDessinesDansLeRayon)
{
    TablePoints points(6);
    points[1] = {400, 400, 7, 0, 0, QLatin1Char(' '), 0};
    points[2] = {420, 400, 3, 0, 0, QLatin1Char(' '), 0};
    points[3] = {410, 400, 9, 0, 0, QLatin1Char(' '), 0}; // beyond the points drawn
    points[4] = {700, 700, 2, 0, 0, QLatin1Char(' '), 0};
    struct Cas {
        // nb is the number of points of the last drawing: entries after it may be left over and
        // must not be found.
        int nb, x, y, attendu;
    };
    // The distance is a true one, not taken axis by axis: 20 both ways is sqrt(800) = 28.3 and
    // counts, 22 both ways is sqrt(968) = 31.1 and does not.
    const Cas cas[] = {
        {2, 401, 401, 1},  {2, 419, 400, 2}, {2, 410, 400, 1}, // equal distances: the first
        {4, 410, 400, 3},                                      // nearer, once drawn
        {2, 450, 400, 2},                                      // 30 away: within
        {2, 451, 400, 0},                                      // 31: a miss
        {4, 680, 680, 4},                                      // 28.3 away
        {4, 678, 678, 0},                                      // 31.1 away
        {0, 400, 400, 0},                                      // nothing drawn
        {99, 700, 700, 4},                                     // no further than the table
    };
    for (const Cas& c : cas)
        EXPECT_EQ(point_riverside_proche(points, c.nb, c.x, c.y), c.attendu) << c.nb << " " << c.x;
}

// donnees_wilcox is the inverse of the position functions: it turns thousandths back into
// conductivity and percentage. For (400, 450) that is 200 / 700 x 3500 = 1000 and 350 / 700 x 100
// = 50.
TEST(QualificatifsWilcox, DonneesEtZonesDesNoms)
{
    EXPECT_EQ(donnees_wilcox(200, 800), QPointF(0, 0));
    EXPECT_EQ(donnees_wilcox(900, 100), QPointF(3500, 100));
    EXPECT_EQ(donnees_wilcox(400, 450), QPointF(1000, 50));
    // Left at its defaults, which the results below show to be the plain Wilcox kind with its
    // quality names written.
    OptionsRiverside o;
    const Echelle e(1000, 1000);
    std::array<QRect, 5> z = zones_qualificatifs(projet(), o, e);
    // 200 + 209 / 3500 x 700 = 241.8, and 800 - 33 x 7 = 569.
    EXPECT_EQ(z[0].topLeft(), QPoint(242, 569)); // 209 µS/cm, 33 %
    for (const QRect& r : z) {
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(r.height(), 0);
    }
    // Twice the size on a drawing twice as wide.
    const std::array<QRect, 5> double_ = zones_qualificatifs(projet(), o, Echelle(2000, 2000));
    EXPECT_EQ(double_[0].topLeft(), QPoint(484, 1138));
    // Not written, no place to take them from.
    o.qualificatifs_affiches = false;
    // Empty rectangles, not an error, tell the caller that there is no name; the same holds below
    // for a kind of diagram that has none.
    z = zones_qualificatifs(projet(), o, e);
    EXPECT_TRUE(z[0].isEmpty());
    o.qualificatifs_affiches = true;
    o.type = type_riverside;
    EXPECT_TRUE(zones_qualificatifs(projet(), o, e)[4].isEmpty());
}

// Waters that cannot be placed are left out and reported once; the others
// and the rest of the drawing are there; nothing stops on a message box.
TEST_F(DessinRiversideTest, EauxNonPlaceesEcarteesEtSignalees)
{
    // The legend is switched on to prove that the drawing goes on to its end after the rejected
    // waters.
    options.legende_affichee = true;
    groupes_piper().setCells(2, 1, QStringLiteral("Sources"));
    struct Cas {
        const char *c25, *ca, *mg, *na;
        // Without a cause the water is expected on the diagram.
        std::optional<EcartRiverside> cause;
    };
    // The waters become rows 1 to 10 in this order, and the numbers in the checks below rely on
    // it. A negative ion counts as missing, whereas 0 is a value: with Ca and Mg both at 0 it is
    // the SAR's denominator that fails.
    const Cas cas[] = {
        {"750", "4", "4", "8", std::nullopt},
        {"", "4", "4", "8", EcartRiverside::conductivite_illisible},
        {"n.d.", "4", "4", "8", EcartRiverside::conductivite_illisible},
        {"0", "4", "4", "8", EcartRiverside::conductivite_nulle},
        {"-20", "4", "4", "8", EcartRiverside::conductivite_nulle},
        {"750", "4", "4", "", EcartRiverside::ion_manquant},
        {"750", "", "4", "8", EcartRiverside::ion_manquant},
        {"750", "4", "4", "-3", EcartRiverside::ion_manquant},
        {"750", "0", "0", "8", EcartRiverside::denominateur_nul},
        {"750", "<0.5", "4|1.2", "8", std::nullopt}, // a detection limit and a multi-field cell are values
    };
    QList<EchantillonEcarte> attendus;
    for (const Cas& c : cas) {
        const int i = eau_riverside("1", c.c25, c.ca, c.mg, c.na);
        // Takes the row from the insertion itself, so the expected list is in table order, as the
        // result must be.
        if (c.cause) attendus.append({i, *c.cause});
    }
    CanvasEnregistreur canvas;
    const ResultatRiverside r = dessiner(canvas);
    EXPECT_EQ(r.nb_points, 2);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(r.ecartes.size(), attendus.size());
    for (qsizetype k = 0; k < attendus.size(); ++k) {
        EXPECT_EQ(r.ecartes[k].ligne, attendus[k].ligne);
        EXPECT_EQ(r.ecartes[k].cause, attendus[k].cause) << attendus[k].ligne;
    }
    // The last water, row 10, is the second point drawn: the eight rejected ones leave no gap in
    // the table.
    EXPECT_EQ(reglages_fenetres().points_anions[2].ligne, 10);
    // One note per cause, naming the samples.
    ASSERT_EQ(problemes.liste().size(), 4);
    // Rows 2 and 3 share the first note, rows 4 and 5 the second. The quoted column name tells the
    // user where to look.
    EXPECT_TRUE(problemes.liste()[0].contains(QStringLiteral("2, 3")));
    EXPECT_TRUE(problemes.liste()[0].contains(QStringLiteral("c25°C")));
    EXPECT_TRUE(problemes.liste()[1].contains(QStringLiteral("4, 5")));
    EXPECT_TRUE(script.vus.isEmpty());
    EXPECT_NE(canvas.appel_du_texte(QStringLiteral("Sources")), nullptr); // the legend follows
}

TEST_F(DessinRiversideTest, KManquantNeCompteQuePourLePourcentageDeSodium)
{
    // Goes through eau directly because eau_riverside would write a "0" for K, and this test needs
    // the cell left empty.
    eau("1", {{u"c25°C", "750"}, {u"Ca", "4"}, {u"Mg", "4"}, {u"Na", "8"}});
    CanvasEnregistreur c;
    EXPECT_EQ(dessiner(c).nb_points, 1); // SAR
    // Same water, but K enters the numerator and the denominator of the percentage, so a missing K
    // now rejects it.
    options.grandeur = grandeur_na_pourcent;
    const ResultatRiverside r = dessiner(c);
    EXPECT_EQ(r.nb_points, 0);
    ASSERT_EQ(r.ecartes.size(), 1);
    EXPECT_EQ(r.ecartes[0].cause, EcartRiverside::ion_manquant);

    // Without a K column at all, SAR draws and says nothing.
    grille().setCells(indice(QStringLiteral("K")), 0, QStringLiteral("K dissous"));
    // Clears the note left by the percentage drawing, otherwise the last check would see it. The
    // column was renamed just above, so a search for K by its name finds nothing.
    problemes.vider();
    options.grandeur = grandeur_sar;
    EXPECT_EQ(dessiner(c).nb_points, 1);
    EXPECT_TRUE(problemes.vide()) << problemes.message().toStdString();
}

TEST_F(DessinRiversideTest, ConductiviteCalculeeSurDemande)
{
    // The measured conductivity is empty; the value to use is in the calculated column, and
    // without the option this water would be rejected as unreadable.
    eau("1", {{u"c25°C", ""}, {u"cCALC", "750"}, {u"Ca", "4"}, {u"Mg", "4"}, {u"Na", "8"}});
    options.conductivite_calculee = true;
    CanvasEnregistreur c;
    dessiner(c);
    // The same 608 as a measured conductivity of 750 µS/cm gives.
    EXPECT_EQ(reglages_fenetres().points_anions[1].x, 608);
    EXPECT_TRUE(problemes.vide());
}

TEST_F(DessinRiversideTest, EtiquetteSeulementQuandLaColonneXYEstRemplie)
{
    options.contenu_etiquettes = 2; // "nom"
    const int s1 = eau_riverside("1", "750", "4", "4", "8");
    // Gets a name but nothing in its XY column, so its label must stay off while its symbol is
    // drawn.
    const int s2 = eau_riverside("1", "1000", "1", "1", "3");
    grille().setCells(indice(QStringLiteral("Nom")), s1, QStringLiteral("Puits A"));
    grille().setCells(indice(QStringLiteral("Nom")), s2, QStringLiteral("Puits B"));
    grille().setCells(indice(QStringLiteral("XY")), s1, QStringLiteral("oui"));
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* a = c.appel_du_texte(QStringLiteral("Puits A"));
    ASSERT_NE(a, nullptr);
    // A label starts 9 pixels to the right of its point, at the same height.
    EXPECT_EQ(a->points.value(0), QPoint(608 + 9, 712));
    EXPECT_EQ(a->etat.police.couleur, options.couleur_etiquettes);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Puits B")), nullptr);
    EXPECT_EQ(reglages_fenetres().points_anions[2].ligne, s2); // drawn and recorded all the same
}

// The class lines are defined once, on the SAR scale, and stretched for percentages. Both
// quantities must therefore give exactly the same pixels although their values differ.
TEST_F(DessinRiversideTest, LignesDeClasseEtireesSurLesPourcentages)
{
    const Couleur teal = rgb(0, 128, 128);
    struct Cas {
        int grandeur;
        QPoint bas, haut_premiere; // the class line at the first tick
        // Traced from right to left, so this end is the start of the line when it is searched for.
        QPoint droite_haute;       // the top sodium line at xmax
    };
    const Cas cas[] = {
        {grandeur_sar, {200, 800}, {200, 100}, {900, 625}}, // 32 at 20 µS/cm; 8 at 10000 -> 800 - 175
        {grandeur_na_pourcent, {200, 800}, {200, 100}, {900, 625}}, // 32 x 3.125 = 100; 8 x 3.125 = 25
    };
    for (const Cas& k : cas) {
        options.grandeur = k.grandeur;
        CanvasEnregistreur c;
        dessiner(c);
        EXPECT_TRUE(ligne_tracee(c, k.bas, k.haut_premiere, teal)) << k.grandeur;
        EXPECT_TRUE(ligne_tracee(c, k.droite_haute, {200, 100}, teal)) << k.grandeur;
    }
    // Zone separators of the SAR axis at 13 and 22.5.
    options.grandeur = grandeur_sar;
    // On a fresh canvas, so that lines from the loop's drawings cannot satisfy the checks. The
    // short lines from x = 95 to 148 cross the column of zone names: 800 - 284 = 516 and 800 - 492
    // = 308.
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_TRUE(ligne_tracee(c, {95, 516}, {148, 516}, teal));
    EXPECT_TRUE(ligne_tracee(c, {95, 308}, {148, 308}, teal));
    for (const char* t : {"0", "5", "10000"})
        EXPECT_NE(c.appel_du_texte(QString::fromLatin1(t)), nullptr) << t;
    // The class codes belong to the logarithmic Wilcox kind, checked next.
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("C1")), nullptr);

    // Wilcox log: three separators at 10, 18 and 26, classes C1..C4 and S1..S4.
    options.type = type_wilcox_log;
    CanvasEnregistreur w;
    dessiner(w);
    // From 10, 18 and 26 out of 32: 800 - 218.75, 800 - 393.75 and 800 - 568.75, rounded.
    for (int y : {581, 406, 231})
        EXPECT_TRUE(ligne_tracee(w, {95, y}, {148, y}, teal)) << y;
    for (const char* t : {"C1", "C4", "S1", "S4", "5000"})
        EXPECT_NE(w.appel_du_texte(QString::fromLatin1(t)), nullptr) << t;
    EXPECT_EQ(w.appel_du_texte(QStringLiteral("C5")), nullptr);
}

// Every colour follows the colour mode: black on white in "n && b", grey
// fills with black borders in "gris".
TEST_F(DessinRiversideTest, ModesDeCouleur)
{
    eau_riverside("1", "750", "4", "4", "8");
    // Read from the group's settings, so the test holds whatever colour the group has.
    const Couleur fond = reglages_fenetres().couleurs_groupes[1].fond;
    struct Cas {
        int mode;
        Couleur lignes, remplissage, bord;
    };
    // Mode 0 keeps the colours, 1 is black and white, 2 is grey. In grey the border turns plain
    // black and is not a grey version of the group's colour.
    const Cas cas[] = {
        {0, rgb(0, 128, 128), fond, reglages_fenetres().couleurs_groupes[1].bord},
        {1, clBlack, clWhite, clBlack},
        {2, couleur_grise(rgb(0, 128, 128)), couleur_grise(fond), clBlack},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.mode);
        options.mode_couleurs = k.mode;
        CanvasEnregistreur c;
        dessiner(c);
        EXPECT_TRUE(ligne_tracee(c, {200, 800}, {200, 100}, k.lignes));
        const QList<AppelCanvas> symboles = c.appels_nommes(QStringLiteral("polygone"));
        // One water and no legend, hence a single symbol to look at.
        ASSERT_EQ(symboles.size(), 1);
        EXPECT_EQ(symboles[0].etat.couleur_brosse, k.remplissage);
        EXPECT_EQ(symboles[0].etat.couleur_crayon, k.bord);
    }
}

TEST_F(DessinRiversideTest, NomsDeQualiteDuWilcox)
{
    options.type = type_wilcox;
    options.grandeur = grandeur_na_pourcent;
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* a = c.appel_du_texte(QStringLiteral("Excellente"));
    ASSERT_NE(a, nullptr);
    // The same corner as the first rectangle of zones_qualificatifs: the name is written where the
    // window expects to find it.
    EXPECT_EQ(a->points.value(0), QPoint(242, 569)); // 209 µS/cm, 33 %
    EXPECT_NE(c.appel_du_texte(QStringLiteral("Mauvaise")), nullptr);
    // The third vertical boundary, 2978 µS/cm up to 91.36 %.
    EXPECT_TRUE(ligne_tracee(c, {796, 800}, {796, 160}, rgb(0, 128, 128)));

    // Drawn on a second canvas, since the first one still holds the names.
    options.qualificatifs_affiches = false;
    CanvasEnregistreur sans;
    dessiner(sans);
    EXPECT_EQ(sans.appel_du_texte(QStringLiteral("Excellente")), nullptr);
}

// With no analysis the axes, their figures and the legend are still drawn, and no point is
// counted.
TEST_F(DessinRiversideTest, TableVideAxesEtLegendeSeulement)
{
    options.legende_affichee = true;
    groupes_piper().setCells(2, 1, QStringLiteral("Karst"));
    CanvasEnregistreur c;
    const ResultatRiverside r = dessiner(c);
    EXPECT_EQ(r.nb_points, 0);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("Karst")), nullptr);
    EXPECT_NE(c.appel_du_texte(QStringLiteral("10000")), nullptr);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 1); // the legend's symbol
}

// Two ways of leaving a group out of the legend differ in layout: a group hidden by column 3 takes
// no line and the next ones move up, while a group without a number in column 0 keeps an empty
// line.
TEST_F(DessinRiversideTest, LegendeSautantLesGroupesCachesOuSansLegende)
{
    options.legende_affichee = true;
    Grille& g = groupes_piper();
    g.setCells(2, 1, QStringLiteral("Karst"));
    g.setCells(2, 2, QStringLiteral("Gypse"));
    g.setCells(3, 2, QString()); // hidden: no line
    g.setCells(2, 3, QStringLiteral("Granite"));
    g.setCells(2, 4, QStringLiteral("Sans numéro"));
    g.setCells(0, 4, QString()); // no group number: its line stays empty
    g.setCells(2, 5, QStringLiteral("Marnes"));
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Gypse")), nullptr);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Sans numéro")), nullptr);
    // The lines are therefore Karst 0, Granite 1, an empty one 2 and Marnes 3: 90 + 3 x 25 = 165.
    struct Cas {
        const char* texte;
        int y;
    };
    // x = 830 + 20 + 20, y = 90 + k x 25
    for (const Cas& k : {Cas{"Karst", 90}, Cas{"Granite", 115}, Cas{"Marnes", 165}}) {
        const AppelCanvas* a = c.appel_du_texte(QString::fromLatin1(k.texte));
        ASSERT_NE(a, nullptr) << k.texte;
        EXPECT_EQ(a->points.value(0), QPoint(870, k.y)) << k.texte;
    }
}

TEST_F(DessinRiversideTest, UneImpressionRemplitSaPropreTable)
{
    eau_riverside("1", "750", "4", "4", "8");
    CanvasEnregistreur c;
    dessiner(c);
    // A copy by value: the second drawing fills it and leaves the window's table alone.
    TablePoints copie = reglages_fenetres().points_anions;
    dessiner_riverside(projet(), options, QLatin1Char('P'), c, 500, 700, groupes_piper(), copie, problemes);
    EXPECT_EQ(copie[1].x, 608); // thousandths, whatever the page
    // The last polygon, since the canvas also holds the first drawing. The page is 500 by 700 but
    // both directions shrink by 0.5, which keeps the diagram's shape: 608 gives 304 and 712 gives
    // 356, where 0.7 would have given 498.
    EXPECT_EQ(centres_polygones(c).last(), QPoint(304, 356));
}

} // namespace
