#include "core/projet.h"
#include "fixture_piper.h"

#include "platform/canvas_enregistreur.h"

#include <gtest/gtest.h>

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Centre of a recorded polygon or ellipse (its bounding box).
QPoint centre(const AppelCanvas& a)
{
    QRect r;
    for (const QPoint& p : a.points)
        r |= QRect(p, QSize(1, 1));
    return {(r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2};
}

QList<QPoint> centres(const CanvasEnregistreur& c, const QString& nom)
{
    QList<QPoint> l;
    for (const AppelCanvas& a : c.appels_nommes(nom))
        l.append(centre(a));
    return l;
}

struct CasPourcentages {
    const char* nom;
    IonsPiper ions;
    int cations, anions;
    bool sans_no3;
    PourcentagesPiper attendu;
};

class Pourcentages : public ::testing::TestWithParam<CasPourcentages> {};

TEST_P(Pourcentages, DesEauxCalculeesALaMain)
{
    const CasPourcentages& c = GetParam();
    const PourcentagesPiper p = pourcentages_piper(c.ions, c.cations, c.anions, c.sans_no3);
    EXPECT_NEAR(p.a_cations, c.attendu.a_cations, 1e-9);
    EXPECT_NEAR(p.b_cations, c.attendu.b_cations, 1e-9);
    EXPECT_NEAR(p.a_anions, c.attendu.a_anions, 1e-9);
    EXPECT_NEAR(p.b_anions, c.attendu.b_anions, 1e-9);
    EXPECT_NEAR(p.a_losange, c.attendu.a_losange, 1e-9);
    EXPECT_NEAR(p.b_losange, c.attendu.b_losange, 1e-9);
}

const double tiers = 100.0 / 3;
INSTANTIATE_TEST_SUITE_P(
    Piper, Pourcentages,
    ::testing::Values(
        // Ca 2, Mg 1, Na 1: 50/25/25 %.
        CasPourcentages{"CaMgNa", {2, 1, 1, 0, 0, 0, 0, 4, 0}, 0, 0, false, {25, 25, 0, 0, 75, 0}},
        CasPourcentages{"CaMgNa_orient1", {2, 1, 1, 0, 0, 0, 0, 4, 0}, 1, 0, false, {50, 25, 0, 0, 50, 0}},
        CasPourcentages{"CaMgNa_orient2", {2, 1, 1, 0, 0, 0, 0, 4, 0}, 2, 0, false, {25, 50, 0, 0, 75, 0}},
        // Calcium bicarbonate: the corners, and the diamond's left vertex.
        CasPourcentages{"CaHCO3", {3, 0, 0, 0, 0, 0, 0, 3, 0}, 0, 0, false, {0, 0, 0, 0, 100, 0}},
        CasPourcentages{"anions", {1, 0, 0, 0, 1, 1, 1, 1, 0}, 0, 0, false, {0, 0, 50, 25, 100, 75}},
        CasPourcentages{"anions_orient1", {1, 0, 0, 0, 1, 1, 1, 1, 0}, 0, 1, false, {0, 0, 25, 50, 100, 75}},
        CasPourcentages{
            "anions_orient2", {1, 0, 0, 0, 1, 1, 1, 0.5, 0.5}, 0, 2, false, {0, 0, 25, 25, 100, 50}},
        CasPourcentages{
            "sans_no3", {1, 0, 0, 0, 1, 1, 1, 1, 0}, 0, 0, true, {0, 0, tiers, tiers, 100, 100 - tiers}},
        // Nothing measured: the left corner, and 0 in the diamond too.
        CasPourcentages{"vide", {}, 0, 0, false, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.nom); });

class Positions : public TableauPiper {};

TEST_F(Positions, PlacesDansLesTrianglesEtLeLosange)
{
    const Echelle e(1000, 1000);
    const QChar C = QLatin1Char('C'), A = QLatin1Char('A'), B = QLatin1Char('B');
    struct Cas {
        QChar code;
        double a, b;
        QPoint attendu;
    };
    const Cas cas[] = {
        {C, 25, 25, {209, 808}}, // 106 along the base, 106 up the left side
        {C, 0, 0, {50, 900}},    // left corner
        {C, 100, 0, {475, 900}}, // right corner
        {C, 0, 100, {262, 532}}, // apex
        {A, 0, 0, {525, 900}},     {A, 100, 0, {950, 900}}, {B, 0, 0, {500, 857}}, // lowest vertex
        {B, 75, 0, {340, 581}},    {B, 100, 0, {288, 489}},                        // left vertex
        {B, 0, 100, {712, 489}},                                                   // right vertex
        {B, 100, 100, {500, 121}},                                                 // top
    };
    for (const Cas& c : cas)
        EXPECT_EQ(position_piper(c.code, cadre_piper(c.code, 0, 0, e), c.a, c.b), c.attendu)
            << c.code.toLatin1() << ' ' << c.a << ' ' << c.b;
    // One triangle alone spans 900; printing moves everything 150 down.
    EXPECT_EQ(position_piper(A, cadre_piper(A, 2, 0, e), 100, 0), QPoint(950, 900));
    EXPECT_EQ(position_piper(C, cadre_piper(C, 0, 150, e), 0, 0), QPoint(50, 1050));
}

class DessinPiperTest : public TableauPiper {};

TEST_F(DessinPiperTest, SymbolesAuxPositionsCalculeesEtAucunPourUnGroupeCache)
{
    groupes_piper().setCells(5, 1, QStringLiteral("4")); // squares: centred on their point
    groupes_piper().setCells(3, 2, QString());           // group 2 hidden
    const int s1 = eau("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "4"}});
    const int s2 = eau("2", {{u"Na", "1"}, {u"Cl", "1"}});
    const int s3 = eau("1", {{u"Ca", "3"}, {u"HCO3", "3"}});
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);

    QList<QPoint> attendus = {{209, 808}, {525, 900}, {340, 581}, {50, 900}, {525, 900}, {288, 489}};
    QList<QPoint> vus = centres(c, QStringLiteral("polygone"));
    const auto tri = [](QPoint p, QPoint q) { return std::pair(p.x(), p.y()) < std::pair(q.x(), q.y()); };
    std::sort(attendus.begin(), attendus.end(), tri);
    std::sort(vus.begin(), vus.end(), tri);
    EXPECT_EQ(vus, attendus);

    // Every row has its records, the hidden one too.
    const ReglagesFenetres& rf = reglages_fenetres();
    EXPECT_EQ(rf.points_cations[static_cast<size_t>(s1)].x, 209);
    EXPECT_EQ(rf.points_cations[static_cast<size_t>(s1)].code, QLatin1Char('C'));
    EXPECT_EQ(rf.points_anions[static_cast<size_t>(s2)].x, 950);
    EXPECT_EQ(rf.points_losange[static_cast<size_t>(s2)].y, 489);
    EXPECT_EQ(rf.points_losange[static_cast<size_t>(s3)].ligne, s3);
    EXPECT_EQ(rf.points_losange[static_cast<size_t>(s3)].etiquette_x, 288);
    EXPECT_EQ(ecran.nb_points, 9);
    EXPECT_TRUE(problemes.vide());
}

// An analysis with nothing measured is no pure water of a corner: it is not
// placed, leaves no record for the mouse (row 0), and the drawing counts it out; a
// sample with cations only stays on the plot that needs nothing else.
TEST_F(DessinPiperTest, SansIonsPasDePointEtLaisseeCompte)
{
    const int pleine = eau("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "4"}});
    const int cations = eau("1", {{u"Ca", "2"}, {u"Na", "1"}});
    const int vide = eau("1", {{u"Ca", "2"}, {u"HCO3", "2"}});
    const struct {
        int disposition;
        int symboles;
        int laissees;
    } cas[] = {{0, 3 + 1, 2}, {1, 2, 1}, {2, 1, 2}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.disposition);
        options.disposition = c.disposition;
        // Drawn first with values: the records they left must go.
        grille().setCells(indice(QStringLiteral("Ca")), vide, QStringLiteral("2"));
        grille().setCells(indice(QStringLiteral("HCO3")), vide, QStringLiteral("2"));
        PointsPiper ecran = points_piper_ecran(projet());
        {
            CanvasEnregistreur avant;
            dessiner(avant, ecran);
        }
        grille().setCells(indice(QStringLiteral("Ca")), vide, QString());
        grille().setCells(indice(QStringLiteral("HCO3")), vide, QString());
        CanvasEnregistreur dessin;
        dessiner(dessin, ecran);
        EXPECT_EQ(dessin.nombre(QStringLiteral("polygone")), c.symboles);
        EXPECT_EQ(ecran.laissees, c.laissees);
        const ReglagesFenetres& rf = reglages_fenetres();
        for (const TablePoints* t : {&rf.points_cations, &rf.points_anions, &rf.points_losange})
            EXPECT_EQ((*t)[static_cast<size_t>(vide)].ligne, 0);
        EXPECT_EQ(rf.points_anions[static_cast<size_t>(cations)].ligne, 0);
        EXPECT_EQ(rf.points_losange[static_cast<size_t>(cations)].ligne, 0);
        if (c.disposition != 2) {
            EXPECT_EQ(rf.points_cations[static_cast<size_t>(cations)].ligne, cations);
        }
        EXPECT_NE(rf.points_cations[static_cast<size_t>(pleine)].ligne +
                      rf.points_anions[static_cast<size_t>(pleine)].ligne,
                  0);
    }
}

TEST_F(DessinPiperTest, UneImpressionOuUnExportNeTouchePasAuxPointsDeLEcran)
{
    const int s1 = eau("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "4"}});
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    {
        CopiePointsPiper copie(projet());
        dessiner_piper(projet(), options, groupes_piper(), QLatin1Char('P'), c, 400, 600, copie.points(),
                       problemes);
        // Page of 400: corner at 1050 * 0.4 = 420, side 170, 42 up the side.
        EXPECT_EQ(copie.points().cations[static_cast<size_t>(s1)].y, 384);
    }
    const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(s1)];
    EXPECT_EQ(p.x, 209);
    EXPECT_EQ(p.y, 808);
}

TEST_F(DessinPiperTest, PlusDAnalysesQueLesTablesDeDepart)
{
    const int n = nb_points_max + 100;
    Grille& g = grille();
    {
        Grille::Lot lot(g);
        g.setRowCount(n + 1);
        const int ca = indice(QStringLiteral("Ca")), hco3 = indice(QStringLiteral("HCO3")),
                  gr = indice(QStringLiteral("Groupe"));
        for (int i = 1; i <= n; ++i) {
            g.setCells(ca, i, QStringLiteral("2"));
            g.setCells(hco3, i, QStringLiteral("2"));
            g.setCells(gr, i, QStringLiteral("1"));
        }
    }
    projet().nb_analyse = n;
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    const ReglagesFenetres& rf = reglages_fenetres();
    for (const TablePoints* t : {&rf.points_cations, &rf.points_anions, &rf.points_losange}) {
        ASSERT_GE(t->size(), static_cast<size_t>(n) + 1);
        EXPECT_EQ((*t)[static_cast<size_t>(n)].ligne, n);
    }
    EXPECT_EQ(rf.points_anions[static_cast<size_t>(n)].x, 525);
    EXPECT_EQ(ecran.nb_points, 3 * n);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 3 * n);
}

TEST_F(DessinPiperTest, UnNombreIllisibleEstNoteSansArreterNiMessage)
{
    groupes_piper().setCells(4, 1, QStringLiteral("abc"));
    options.hauteur_titre = QStringLiteral("x");
    options.titre_montre = true;
    eau("1", {{u"Ca", "2"}, {u"HCO3", "2"}});
    eau("1", {{u"Na", "2"}, {u"Cl", "2"}});
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 6); // the whole drawing, default size
    EXPECT_EQ(problemes.liste().size(), 2);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(DessinPiperTest, EtiquetteDeplaceeGardeSaPlaceEtSonTrait)
{
    options.texte_points = 1; // "libellé"
    const int s1 = eau("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "4"}});
    grille().setCells(indice(QStringLiteral("Piper")), s1, QStringLiteral("CL"));
    grille().setCells(indice(QStringLiteral("Libellé")), s1, QStringLiteral("Source"));
    point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(s1)];
    p.deplacee = 1;
    p.etiquette_x = 600;
    p.etiquette_y = 100;
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    // One label on the cation triangle (moved) and one on the diamond, none on the anions.
    const QStringList textes = c.textes();
    EXPECT_EQ(textes.count(QStringLiteral("Source")), 2);
    const QList<AppelCanvas> ecrits = c.appels_nommes(QStringLiteral("texte_dans_rectangle"));
    const auto deplace = std::find_if(ecrits.begin(), ecrits.end(), [](const AppelCanvas& a) {
        return a.texte == QStringLiteral("Source") && a.points.first() == QPoint(600, 100);
    });
    EXPECT_NE(deplace, ecrits.end());
    const auto losange = std::find_if(ecrits.begin(), ecrits.end(), [](const AppelCanvas& a) {
        return a.texte == QStringLiteral("Source") && a.points.first() == QPoint(340 + 9, 581);
    });
    EXPECT_NE(losange, ecrits.end());
    // Leader: symbol to below the label's left end (height 25), then 30 along.
    bool trait = false;
    const QList<AppelCanvas> lignes = c.appels_nommes(QStringLiteral("tracer_vers"));
    for (qsizetype k = 0; k + 1 < lignes.size(); ++k)
        if (lignes[k].points == QList<QPoint>{{209, 808}, {600, 127}} &&
            lignes[k + 1].points == QList<QPoint>{{600, 127}, {630, 127}})
            trait = true;
    EXPECT_TRUE(trait);
    EXPECT_EQ(p.etiquette_x, 600);
    EXPECT_EQ(p.x, 209);
}

TEST_F(DessinPiperTest, CerclesSelonLeTDS)
{
    options.cercles = true;
    const int s1 = eau("1", {{u"Ca", "3"}, {u"HCO3", "3"}});
    grille().setCells(indice(QStringLiteral("TDS")), s1, QStringLiteral("500"));
    groupes_piper().setCells(5, 1, QStringLiteral("60")); // a circle symbol, radius 9
    for (auto [aire, rayon] : {std::pair(true, 22), std::pair(false, 50)}) {
        options.cercles_aire = aire;
        CanvasEnregistreur c;
        PointsPiper ecran = points_piper_ecran(projet());
        dessiner(c, ecran);
        bool trouve = false;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("ellipse")))
            if (a.points == QList<QPoint>{{50 - rayon, 900 - rayon}, {50 + rayon, 900 + rayon}})
                trouve = true;
        EXPECT_TRUE(trouve) << rayon;
    }
}

TEST_F(DessinPiperTest, SansNitratesLesTextesChangent)
{
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    EXPECT_TRUE(c.textes().contains(QStringLiteral("Cl+NO3")));
    options.sans_no3 = true;
    c.vider();
    dessiner(c, ecran);
    EXPECT_FALSE(c.textes().contains(QStringLiteral("Cl+NO3")));
    EXPECT_TRUE(c.textes().contains(QStringLiteral("  Cl")));
    EXPECT_TRUE(c.textes().contains(QStringLiteral("  SO4+Cl")));
}

TEST_F(DessinPiperTest, CadreALEcranEtMargeALImpression)
{
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    ASSERT_GE(c.nombre(QStringLiteral("rectangle")), 1);
    EXPECT_EQ(c.appels_nommes(QStringLiteral("rectangle")).first().points,
              (QList<QPoint>{{0, 0}, {1000, 1000}}));
    const AppelCanvas* base = c.appel_du_texte(QStringLiteral("Ca"));
    ASSERT_NE(base, nullptr);
    c.vider();
    dessiner(c, ecran, QLatin1Char('P'));
    EXPECT_EQ(c.nombre(QStringLiteral("rectangle")), 0);
}

} // namespace

namespace {

TEST_F(DessinPiperTest, FormeDuSymboleSelonLeGroupe)
{
    eau("1", {{u"Ca", "3"}, {u"HCO3", "3"}});
    struct Cas {
        const char* polyg;
        bool penche;
        const char* primitive;
        QList<QPoint> sommets_cation; // the symbol at the cation triangle's left corner (50, 900)
    };
    const Cas cas[] = {
        {"2", false, "ellipse", {{41, 891}, {59, 909}}},
        {"60", false, "ellipse", {{41, 891}, {59, 909}}},
        {"4", false, "polygone", {{44, 906}, {44, 894}, {56, 894}, {56, 906}}},
        {"4", true, "polygone", {{41, 900}, {50, 891}, {59, 900}, {50, 909}}}, // on a vertex
    };
    for (const Cas& c : cas) {
        groupes_piper().setCells(5, 1, QString::fromUtf8(c.polyg));
        groupes_piper().setCells(6, 1, c.penche ? QStringLiteral("x") : QString());
        CanvasEnregistreur enr;
        PointsPiper ecran = points_piper_ecran(projet());
        dessiner(enr, ecran);
        const QList<AppelCanvas> formes = enr.appels_nommes(QString::fromUtf8(c.primitive));
        ASSERT_EQ(formes.size(), 3) << c.polyg;
        EXPECT_EQ(formes.first().points, c.sommets_cation) << c.polyg << c.penche;
    }
}

TEST_F(DessinPiperTest, LegendeDesGroupesAffiches)
{
    options.legende_montree = true;
    Grille& g = groupes_piper();
    g.setCells(2, 1, QStringLiteral("Karst"));
    g.setCells(5, 1, QStringLiteral("4"));
    g.setCells(2, 2, QStringLiteral("Caché"));
    g.setCells(3, 2, QString());
    g.setCells(2, 3, QStringLiteral("Alluvions"));
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    const AppelCanvas* karst = c.appel_du_texte(QStringLiteral("Karst"));
    const AppelCanvas* alluvions = c.appel_du_texte(QStringLiteral("Alluvions"));
    ASSERT_NE(karst, nullptr);
    ASSERT_NE(alluvions, nullptr);
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("Caché")), nullptr);
    EXPECT_EQ(karst->points.first(), QPoint(70, 85));
    EXPECT_EQ(alluvions->points.first(), QPoint(70, 110)); // next line: hidden groups take none
    EXPECT_EQ(karst->etat.police.couleur, reglages_fenetres().couleurs_groupes[1].bord);
    // Its square symbol, centred half a line down.
    EXPECT_EQ(centre(c.appels_nommes(QStringLiteral("polygone")).first()), QPoint(50, 97));
}

// Texts stay inside the drawing and apart: a label at the right edge goes
// to its point's left, a legend of long names starts below the title.
TEST_F(DessinPiperTest, EtiquetteAuBordPasseAGauche)
{
    options.texte_points = 1; // "libellé"
    const QString nom = QStringLiteral("Lagune de Thau, bord nord");
    // Chloride only: the anion triangle's right corner, near the drawing's edge.
    const int s1 = eau("1", {{u"Na", "2"}, {u"Cl", "2"}});
    grille().setCells(indice(QStringLiteral("Piper")), s1, QStringLiteral("CAL"));
    grille().setCells(indice(QStringLiteral("Libellé")), s1, nom);
    CanvasEnregistreur c;
    PointsPiper ecran = points_piper_ecran(projet());
    dessiner(c, ecran);
    int vus = 0;
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("texte_dans_rectangle")))
        if (a.texte == nom) {
            ++vus;
            EXPECT_GE(a.points[0].x(), 0);
            EXPECT_LE(a.points[1].x(), 1000);
        }
    EXPECT_EQ(vus, 3);
}

TEST_F(DessinPiperTest, LegendeDeNomsLongsSousLeTitre)
{
    options.legende_montree = true;
    options.titre_montre = true;
    options.hauteur_titre = QStringLiteral("60");
    projet().reglages.piper.titre = QStringLiteral("Vingt eaux de France");
    const QString longue = QStringLiteral("Eaux thermales bicarbonatées sodiques du Massif central");
    struct Cas {
        QString nom;
        int y; // of the legend's first line
    };
    const Cas cas[] = {{QStringLiteral("Karst"), 85}, {longue, 110}};
    for (const Cas& k : cas) {
        groupes_piper().setCells(2, 1, k.nom);
        CanvasEnregistreur c;
        PointsPiper ecran = points_piper_ecran(projet());
        dessiner(c, ecran);
        const AppelCanvas* a = c.appel_du_texte(k.nom);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->points.first().y(), k.y) << k.nom.toStdString();
    }
}

// The three "100" under the diamond's bottom corner stay apart whatever their
// size: the diamond's, the cation triangle's right side's and the anion
// triangle's left side's.
TEST_F(DessinPiperTest, CentsSousLeLosangeSeparesAChaqueTaille)
{
    // The ink of a recorded "100": the recorder's text is |height| high and
    // half of that wide per character; digits leave the box's top and bottom free.
    const auto encre = [](QPointF p, double hauteur, int angle) {
        const double a = angle / 10.0 * std::numbers::pi / 180;
        const QPointF le_long(std::cos(a), -std::sin(a)), vers_le_bas(std::sin(a), std::cos(a));
        const QPointF haut = p + 0.2 * hauteur * vers_le_bas, bas = p + 0.78 * hauteur * vers_le_bas;
        const QPointF w = 1.5 * hauteur * le_long;
        return QPolygonF({haut, haut + w, bas + w, bas});
    };
    for (const char* taille : {"18", "22", "24", "30"}) {
        SCOPED_TRACE(taille);
        options.hauteur_graduations = QString::fromLatin1(taille);
        CanvasEnregistreur c;
        PointsPiper ecran = points_piper_ecran(projet());
        dessiner(c, ecran);
        QPolygonF losange, cations, anions;
        for (const AppelCanvas& a : c.appels())
            if (a.texte == u"100") {
                const QPointF p = a.points.first();
                const double h = std::abs(a.etat.police.hauteur);
                const int angle = a.etat.police.echappement;
                if (a.nom == u"texte_dans_rectangle" && p.x() > 450 && p.x() < 550 && p.y() > 800)
                    losange = encre(p, h, 0);
                else if (a.nom == u"texte" && angle == -600 && p.x() > 400 && p.x() < 550)
                    cations = encre(p, h, angle);
                else if (a.nom == u"texte" && angle == 600 && p.x() > 450 && p.x() < 600)
                    anions = encre(p, h, angle);
            }
        ASSERT_FALSE(losange.isEmpty() || cations.isEmpty() || anions.isEmpty());
        EXPECT_FALSE(losange.intersects(cations));
        EXPECT_FALSE(losange.intersects(anions));
        // Beside the bottom corners of their triangles, off the sides they number.
        const auto d_un_cote = [](const QPolygonF& encre, QPointF a, QPointF b) {
            int dessus = 0;
            for (const QPointF& p : encre)
                dessus += (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x()) > 0;
            return dessus == 0 || dessus == int(encre.size());
        };
        EXPECT_TRUE(d_un_cote(cations, {262, 532}, {475, 900}));
        EXPECT_TRUE(d_un_cote(anions, {525, 900}, {737, 532}));
        for (const QPolygonF& cote : {cations, anions})
            EXPECT_GT(cote.boundingRect().top(), 700);
    }
}

} // namespace
