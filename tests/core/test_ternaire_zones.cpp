#include "core/fixture_piper.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/canvas_qpainter.h"
#include "render/piper_types_dessin.h"
#include "render/ternaire_zones.h"

#include <QImage>

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

// A line grid as the window holds it: row 0 the headers, X1..Y2 in columns 2..5.
void poser_lignes(Grille& g, const std::vector<Segment>& segments)
{
    g.setRowCount(static_cast<int>(segments.size()) + 1);
    int r = 0;
    for (const Segment& s : segments) {
        ++r;
        g.setCells(0, r, QString::number(r));
        const int v[] = {s.x1, s.y1, s.x2, s.y2};
        for (int c = 0; c < 4; ++c)
            g.setCells(c + 2, r, QString::number(v[c]));
    }
}

std::vector<DroiteZone> droites(const std::vector<Segment>& segments)
{
    Grille g(6, 1);
    poser_lignes(g, segments);
    return calcul_droites(g, static_cast<int>(segments.size()));
}

// A surface grid: n, code, Groupe, Texte.
void poser_surfaces(Grille& g, const std::vector<std::array<const char*, 4>>& lignes)
{
    g.setRowCount(static_cast<int>(lignes.size()) + 1);
    int r = 0;
    for (const auto& l : lignes) {
        ++r;
        for (int c = 0; c < 4; ++c)
            g.setCells(c, r, QString::fromUtf8(l[static_cast<size_t>(c)]));
    }
}

QStringList colonne(const Grille& g, int c)
{
    QStringList l;
    for (int r = 1; r < g.RowCount(); ++r)
        l << g.Cells(c, r);
    return l;
}

// Two lines crossing at (500, 600), inside the triangle: A falls to the
// right (x + y = 1100), B rises to the right (y = x + 100).
const Segment croix_a{200, 900, 800, 300};
const Segment croix_b{200, 300, 800, 900};

// Horizontal lines at y = 600 and 800, nearly vertical ones at x = 400 and
// 600: every one crosses every other inside the triangle.
const Segment horizontales[] = {{100, 600, 900, 600}, {100, 800, 900, 800}};
const Segment verticales[] = {{400, 200, 400, 900}, {600, 200, 600, 900}};

TEST(ZonesTernaire, UnPointSurUneDroiteEstAuDessus)
{
    struct Cas {
        Segment s;
        double x, y;
        const char* code;
    };
    const Cas cas[] = {
        {{0, 500, 1000, 500}, 300, 500, "+A"},   // on a horizontal line
        {{0, 500, 1000, 500}, 300, 499.5, "-A"}, // just above it on the screen
        {{0, 500, 1000, 500}, 300, 900, "+A"},
        {croix_a, 600, 500, "+A"}, // on x + y = 1100
        {croix_a, 600, 499, "-A"},
        {{400, 100, 400, 700}, 401, 700, "+A"}, // a vertical line passes through (X1 + 1, Y2)
        {{400, 100, 400, 700}, 401, 699, "-A"},
        {{400, 100, 400, 700}, 400, 100, "+A"},
    };
    for (const Cas& c : cas) {
        const std::vector<DroiteZone> d = droites({c.s});
        EXPECT_EQ(signature_point(d, c.x, c.y), QString::fromUtf8(c.code)) << c.x << ", " << c.y;
    }
    const DroiteZone v = equation_droite(400, 100, 400, 700);
    EXPECT_DOUBLE_EQ(v.pente, 600);
    EXPECT_DOUBLE_EQ(v.ordonnee, 100 - 600.0 * 400);
}

TEST(ZonesTernaire, CodeDeDeuxDroitesDansLOrdreDesLettres)
{
    const std::vector<DroiteZone> d = droites({croix_a, croix_b});
    // Above A and below B on the screen... and the other three corners of the cross.
    EXPECT_EQ(signature_point(d, 500, 400), QStringLiteral("-A-B"));
    EXPECT_EQ(signature_point(d, 500, 800), QStringLiteral("+A+B"));
    EXPECT_EQ(signature_point(d, 300, 600), QStringLiteral("-A+B"));
    EXPECT_EQ(signature_point(d, 700, 600), QStringLiteral("+A-B"));
}

TEST(ZonesTernaire, SansDroiteLeCodeVideVautPourTousLesPoints)
{
    const std::vector<DroiteZone> aucune;
    EXPECT_EQ(signature_point(aucune, 500, 500), QString());
    Grille une(6, 1);
    poser_surfaces(une, {{"1", "", "7", "tout"}});
    for (auto [x, y] : {std::pair{60.0, 890.0}, {500.0, 130.0}, {940.0, 890.0}}) {
        const ZonePoint z = zone_du_point(aucune, une, x, y);
        EXPECT_EQ(z.ligne, 1);
        EXPECT_EQ(z.groupe, QStringLiteral("7"));
        EXPECT_EQ(z.texte, QStringLiteral("tout"));
    }
    EXPECT_EQ(codes_surfaces(aucune), QStringList{QString()});
}

TEST(ZonesTernaire, UnPointHorsDesSurfacesVaAuGroupe30)
{
    const std::vector<DroiteZone> d = droites({croix_a, croix_b});
    Grille trois(6, 1);
    poser_surfaces(trois, {{"1", "+A+B", "4", "g4"}, {"2", "+A-B", "3", "g3"}, {"3", "-A+B", "2", "g2"}});
    const ZonePoint dehors = zone_du_point(d, trois, 500, 400);
    EXPECT_EQ(dehors.groupe, QStringLiteral("30"));
    EXPECT_EQ(dehors.texte, QString());
    EXPECT_EQ(dehors.ligne, -1);
    EXPECT_EQ(zone_du_point(d, trois, 700, 600).ligne, 2);
}

TEST(ZonesTernaire, DetectionDesSurfaces)
{
    struct Cas {
        const char* nom;
        std::vector<Segment> lignes;
        QStringList codes;
    };
    const Cas cas[] = {
        // Lines that miss the triangle: one surface.
        {"dehors", {{0, 50, 1000, 60}, {0, 950, 1000, 960}}, {QStringLiteral("+A-B")}},
        {"croix",
         {croix_a, croix_b},
         {QStringLiteral("+A+B"), QStringLiteral("+A-B"), QStringLiteral("-A+B"), QStringLiteral("-A-B")}},
        // A line through the apex region only cuts off the top.
        {"sommet", {{0, 300, 1000, 300}}, {QStringLiteral("+A"), QStringLiteral("-A")}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(codes_surfaces(droites(c.lignes)), c.codes) << c.nom;
}

TEST(ZonesTernaire, LesDroitesCroiseesDonnentLeNombreAnnonce)
{
    // h lines one way and n - h the other way, all crossing in the
    // triangle: (h + 1)(n - h + 1) surfaces, as the count typed announces.
    struct Cas {
        int h, v, surfaces;
    };
    for (const Cas& c : {Cas{1, 1, 4}, Cas{1, 2, 6}, Cas{2, 2, 9}}) {
        std::vector<DroiteZone> d;
        for (int k = 0; k < c.h; ++k) {
            const Segment& s = horizontales[k];
            d.push_back(equation_droite(s.x1, s.y1, s.x2, s.y2));
        }
        for (int k = 0; k < c.v; ++k) {
            const Segment& s = verticales[k];
            d.push_back(equation_droite(s.x1, s.y1, s.x2, s.y2));
        }
        EXPECT_EQ(codes_surfaces(d).size(), c.surfaces) << c.h << " + " << c.v;
        EXPECT_EQ(surfaces_annoncees(c.h + c.v), c.surfaces);
    }
    EXPECT_EQ(surfaces_annoncees(0), 1);
    EXPECT_EQ(surfaces_annoncees(10), 36);
}

// A detection numbers the new surfaces, keeps the group and text of those
// the grid already knew, and writes every text inside its own surface.
TEST(ZonesTernaire, RemplirLaGrillePlaceChaqueTexteDansSaSurface)
{
    const std::vector<DroiteZone> d = droites({croix_a, croix_b});
    const QStringList codes = codes_surfaces(d); // "+A+B", "+A-B", "-A+B", "-A-B"
    ASSERT_EQ(codes.size(), 4);
    struct Cas {
        const char* nom;
        std::vector<std::array<const char*, 4>> avant; // n, code, Groupe, Texte
        QStringList groupes, textes;                   // after, in code order
    };
    const Cas cas[] = {
        {"grille vide", {}, {u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs}, {u"g4"_qs, u"g3"_qs, u"g2"_qs, u"g1"_qs}},
        // Rows of other lines: nothing kept, their places forgotten.
        {"autres codes",
         {{"1", "+A", "1", "t"}, {"2", "-A", "2", "u"}},
         {u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs},
         {u"g4"_qs, u"g3"_qs, u"g2"_qs, u"g1"_qs}},
        // Two known surfaces keep their names; the new ones take free numbers.
        {"codes connus",
         {{"1", "-A-B", "4", "haut"}, {"2", "+A+B", "1", "bas"}},
         {u"1"_qs, u"3"_qs, u"2"_qs, u"4"_qs},
         {u"bas"_qs, u"g3"_qs, u"g2"_qs, u"haut"_qs}},
    };
    for (const Cas& c : cas) {
        Grille g(6, 1);
        poser_surfaces(g, c.avant);
        // Every old text was written far from where it belongs.
        for (int r = 1; r < g.RowCount(); ++r) {
            g.setCells(4, r, QStringLiteral("60"));
            g.setCells(5, r, QStringLiteral("890"));
        }
        remplir_grille_zones(g, codes, d, 25);
        ASSERT_EQ(g.RowCount(), 5) << c.nom;
        EXPECT_EQ(colonne(g, 0), QStringList({u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs})) << c.nom;
        EXPECT_EQ(colonne(g, 1), codes) << c.nom;
        EXPECT_EQ(colonne(g, 2), c.groupes) << c.nom;
        EXPECT_EQ(colonne(g, 3), c.textes) << c.nom;
        for (int r = 1; r < g.RowCount(); ++r) {
            const QString texte = g.Cells(3, r);
            const QPointF m = milieu_texte_surface(g.Cells(4, r).toInt(), g.Cells(5, r).toInt(), texte, 25);
            EXPECT_EQ(signature_point(d, m.x(), m.y()), g.Cells(1, r)) << c.nom << " " << texte.toStdString();
            // The whole text fits: its four corners are in the surface too.
            const double l = 12.0 * static_cast<double>(texte.size());
            for (double dx : {-l / 2, l / 2})
                for (double dy : {-12.5, 12.5})
                    EXPECT_EQ(signature_point(d, m.x() + dx, m.y() + dy), g.Cells(1, r))
                        << c.nom << " " << texte.toStdString();
        }
    }
}

// A text kept where its user put it stays there while it is in its surface.
TEST(ZonesTernaire, UnTexteBienPlaceResteOuIlEst)
{
    const std::vector<DroiteZone> d = droites({croix_a, croix_b});
    Grille g(6, 1);
    poser_surfaces(g, {{"1", "+A+B", "1", "bas"}, {"2", "-A-B", "2", "haut"}});
    g.setCells(4, 1, QStringLiteral("480"));
    g.setCells(5, 1, QStringLiteral("820")); // in +A+B
    g.setCells(4, 2, QStringLiteral("480"));
    g.setCells(5, 2, QStringLiteral("820")); // not in -A-B
    remplir_grille_zones(g, codes_surfaces(d), d, 25);
    EXPECT_EQ(g.Cells(4, 1), QStringLiteral("480"));
    EXPECT_EQ(g.Cells(5, 1), QStringLiteral("820"));
    EXPECT_EQ(g.Cells(3, 4), QStringLiteral("haut"));
    const QPointF m = milieu_texte_surface(g.Cells(4, 4).toInt(), g.Cells(5, 4).toInt(), u"haut"_qs, 25);
    EXPECT_EQ(signature_point(d, m.x(), m.y()), QStringLiteral("-A-B"));
}

// A surface too small for its text: the text's middle still lies inside.
TEST(ZonesTernaire, UneSurfaceEtroiteGardeLeMilieuDeSonTexte)
{
    // Two close parallel lines cut a band 20 thousandths high.
    const std::vector<DroiteZone> d = droites({{0, 600, 1000, 600}, {0, 620, 1000, 620}});
    const std::optional<QPoint> p =
        placer_texte_surface(d, QStringLiteral("+A-B"), u"une longue étiquette"_qs, 40);
    ASSERT_TRUE(p.has_value());
    const QPointF m = milieu_texte_surface(p->x(), p->y(), u"une longue étiquette"_qs, 40);
    EXPECT_EQ(signature_point(d, m.x(), m.y()), QStringLiteral("+A-B"));
    EXPECT_NEAR(m.y(), 610, 3);
    // A code that names no part of the triangle has no place.
    EXPECT_FALSE(placer_texte_surface(d, QStringLiteral("-A+B"), u"x"_qs, 25).has_value());
    EXPECT_TRUE(polygone_surface(d, QStringLiteral("-A+B")).isEmpty());
}

TEST(ZonesTernaire, TriDesSurfaces)
{
    struct Cas {
        int colonne;
        bool croissant;
        QStringList groupes; // the "Groupe" column after the sort
    };
    const Cas cas[] = {
        {2, true, {QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10")}}, // numbers: 10 after 9
        {2, false, {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("2")}},
        {3, true, {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("9")}}, // text: g10 before g9
        {1,
         false,
         {QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10")}}, // codes as text: - after +
    };
    for (const Cas& c : cas) {
        Grille g(6, 1);
        poser_surfaces(g, {{"1", "-A+B", "9", "g9"}, {"2", "+A-B", "10", "g10"}, {"3", "-A-B", "2", "g2"}});
        trier_zones(g, c.colonne, c.croissant);
        EXPECT_EQ(colonne(g, 2), c.groupes) << c.colonne << (c.croissant ? " croissant" : " décroissant");
        EXPECT_EQ(colonne(g, 0),
                  QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // Whole rows move together.
        for (int r = 1; r < g.RowCount(); ++r)
            EXPECT_EQ(g.Cells(3, r), QLatin1Char('g') + g.Cells(2, r));
    }
}

TEST(ZonesTernaire, ColorerPeintChaqueSurfaceDeLaCouleurDeSonGroupe)
{
    init_couleurs_groupes();
    const std::vector<DroiteZone> d = droites({croix_a, croix_b});
    Grille g(6, 1);
    remplir_grille_zones(g, codes_surfaces(d), d, 25);
    DefinitionTernaire t;
    t.nb_droites = 2;
    t.lignes = {
        {}, {u"200"_qs, u"900"_qs, u"800"_qs, u"300"_qs}, {u"200"_qs, u"300"_qs, u"800"_qs, u"900"_qs}};
    t.zones.append(DefinitionTernaire::Zone{});
    t.codes_zones.append(QString());
    t.groupes_zones.append(QString());
    for (int r = 1; r < g.RowCount(); ++r) {
        t.zones.append({g.Cells(3, r), g.Cells(4, r), g.Cells(5, r)});
        t.codes_zones.append(g.Cells(1, r));
        t.groupes_zones.append(g.Cells(2, r));
    }
    t.nb_zones = static_cast<int>(t.zones.size()) - 1;
    const auto peindre = [&](bool colorees, bool symetrie) {
        t.surfaces_colorees = colorees;
        QImage image(1000, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CanvasQPainter c(image);
            OptionsPiper o;
            o.symetrie = symetrie;
            ProblemesDessin pb;
            const Echelle e(1000, 1000);
            dessiner_surfaces_ternaire(ContextePiper{c, e, o, 0, pb, projet().reglages.couleurs_groupes}, t);
        }
        return image;
    };
    for (bool symetrie : {false, true}) {
        const QImage image = peindre(true, symetrie);
        // (500, 400) is in -A-B, the last code: group 1. Mirrored, the point
        // shown at (300, 600) is (700, 600) of the lines: +A-B, group 3.
        EXPECT_EQ(QColor(image.pixel(500, 400)), en_qcolor(reglages_fenetres().couleurs_groupes[1].fond));
        EXPECT_EQ(QColor(image.pixel(300, 600)),
                  en_qcolor(reglages_fenetres().couleurs_groupes[symetrie ? 3 : 2].fond));
        EXPECT_EQ(QColor(image.pixel(20, 200)), QColor(Qt::white)); // outside the triangle
    }
    // Not asked for, nothing is painted.
    EXPECT_EQ(QColor(peindre(false, false).pixel(500, 400)), QColor(Qt::white));
    // A surface the grid does not list takes group 30's colour.
    t.codes_zones.removeLast();
    EXPECT_EQ(QColor(peindre(true, false).pixel(500, 400)),
              en_qcolor(reglages_fenetres().couleurs_groupes[30].fond));
    EXPECT_EQ(couleur_zone(projet().reglages.couleurs_groupes, QStringLiteral("45")),
              reglages_fenetres().couleurs_groupes[0].fond);
}

// Waters placed by their three quantities, Ca (bottom), Mg (right) and Na
// (left), whose cells read as meq/L in this table.
class AffectationZones : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        options.disposition = 3;
        options.grandeur_bas = QStringLiteral("Ca");
        options.grandeur_droite = QStringLiteral("Mg");
        options.grandeur_gauche = QStringLiteral("Na");
        options.facteur_droite = options.facteur_gauche = QStringLiteral("1");
        d = droites({croix_a, croix_b});
        remplir_grille_zones(surfaces, codes_surfaces(d), d, 25);
        projet().donnees_modifiees = false;
    }
    void TearDown() override
    {
        projet().donnees_modifiees = false;
        TableauPiper::TearDown();
    }
    QString groupe(int ligne) { return grille().Cells(indice(QStringLiteral("Groupe")), ligne); }

    std::vector<DroiteZone> d;
    Grille surfaces{6, 1};
};

// By hand, the triangle's left corner at (50, 900) and its side 900: a =
// 900 Mg/S along the base, b = 900 Na/S toward the apex, each rounded, then
// x = 50 + a + round(b / 2), y = 900 - round(b * sqrt(3) / 2).
struct Eau {
    const char *ca, *mg, *na;
    int x, y;
    const char* groupe; // of its surface in the cross
};
const Eau eaux[] = {
    {"8", "1", "1", 185, 822, "2"}, // -A+B
    {"1", "8", "1", 815, 822, "3"}, // +A-B
    {"1", "1", "8", 500, 276, "1"}, // -A-B
    {"2", "2", "1", 500, 744, "4"}, // +A+B
};

TEST_F(AffectationZones, PositionsCalculeesALaMain)
{
    for (bool symetrie : {false, true}) {
        options.symetrie = symetrie;
        for (const Eau& e : eaux) {
            const int i = eau("9", {{u"Ca", e.ca}, {u"Mg", e.mg}, {u"Na", e.na}});
            const std::optional<QPoint> p = position_ternaire(projet(), options, i);
            ASSERT_TRUE(p.has_value());
            // Mirrored, q1 and q2 change places and the lines' x is brought back: one thousandth of rounding.
            EXPECT_NEAR(p->x(), e.x, symetrie ? 1 : 0) << e.ca << e.mg << e.na;
            EXPECT_EQ(p->y(), e.y);
        }
    }
}

TEST_F(AffectationZones, ChaqueEauPrendLeGroupeDeSaSurface)
{
    for (bool symetrie : {false, true}) {
        options.symetrie = symetrie;
        grille().setRowCount(1);
        projet().nb_analyse = 0;
        for (const Eau& e : eaux)
            eau("9", {{u"Ca", e.ca}, {u"Mg", e.mg}, {u"Na", e.na}});
        const int sans_na = eau("7", {{u"Ca", "3"}, {u"Mg", "1"}});
        const int vide = eau("6", {});
        const int deja = eau("4", {{u"Ca", "2"}, {u"Mg", "2"}, {u"Na", "1"}});
        projet().donnees_modifiees = false;

        const BilanAffectation b = affecter_groupes_zones(projet(), options, d, surfaces);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(groupe(i), QString::fromUtf8(eaux[i - 1].groupe)) << i << (symetrie ? " symétrie" : "");
        EXPECT_EQ(groupe(sans_na), QStringLiteral("7"));
        EXPECT_EQ(groupe(vide), QStringLiteral("6"));
        EXPECT_EQ(groupe(deja), QStringLiteral("4"));
        EXPECT_EQ(b.changees, 4);
        EXPECT_EQ(b.sans_position, 2);
        EXPECT_TRUE(projet().donnees_modifiees);

        // Again: nothing changes, and the data are not marked.
        projet().donnees_modifiees = false;
        EXPECT_EQ(affecter_groupes_zones(projet(), options, d, surfaces).changees, 0);
        EXPECT_FALSE(projet().donnees_modifiees);
    }
}

TEST_F(AffectationZones, SeulesLesCellulesMesureesPlacentLEau)
{
    struct Cas {
        const char* na;
        bool placee;
    };
    const Cas cas[] = {{"8", true},     {"<8", true}, {"8  | 0.35 | 8", true}, {"", false}, {"  ", false},
                       {"n.d.", false}, {"0", true}};
    for (const Cas& c : cas) {
        const int i = eau("9", {{u"Ca", "1"}, {u"Mg", "1"}, {u"Na", c.na}});
        EXPECT_EQ(position_ternaire(projet(), options, i).has_value(), c.placee) << c.na;
    }
    // Three zeros have no place either.
    const int zeros = eau("9", {{u"Ca", "0"}, {u"Mg", "0"}, {u"Na", "0"}});
    EXPECT_FALSE(position_ternaire(projet(), options, zeros).has_value());
}

TEST_F(AffectationZones, UneEauHorsDesSurfacesListeesVaAuGroupe30)
{
    surfaces.setRowCount(4); // -A-B, the last code, is no longer listed
    const int haut = eau("1", {{u"Ca", "1"}, {u"Mg", "1"}, {u"Na", "8"}});
    affecter_groupes_zones(projet(), options, d, surfaces);
    EXPECT_EQ(groupe(haut), QStringLiteral("30"));
}

TEST_F(AffectationZones, LesFacteursEtLesUnitesComptent)
{
    // Mg counted five times: the water of (2, 2, 1) moves right, into +A-B.
    options.facteur_droite = QStringLiteral("5");
    const int i = eau("9", {{u"Ca", "2"}, {u"Mg", "2"}, {u"Na", "1"}});
    affecter_groupes_zones(projet(), options, d, surfaces);
    EXPECT_EQ(groupe(i), QStringLiteral("3"));
}

} // namespace
