#include "core/projet.h"
#include "fixture_piper.h"

#include "core/langue.h"
#include "core/util_nombres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/invite.h"
#include "render/axes_xy_calcul.h"
#include "render/dessin.h"
#include "render/rayon_clic.h"
#include "render/riverside_dessin.h"
#include "render/xy_dessin.h"
#include "render/xy_outils.h"
#include "render/xy_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// What the XY drawing puts inside its frame: logarithmic bounds taken from
// the data, relations drawn as curves, nothing beyond the frame, and the
// right-click radius shared by the diagram windows.

namespace {

using namespace grille_axes_xy;

// Drawings 1000 pixels wide: the frame spans 100..900 pixels both ways.
class CadreXYTest : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        reglages_fenetres().garder_marques_xy = false;
        reglages_fenetres().reinitialiser();
        init_grille_legende(xy().groupes);
        bornes(ligne_x, "0", "100", "10");
        bornes(ligne_y, "0", "100", "10");
        o.titre_visible = false;
        o.unites_visibles = false;
        o.colonne_x = o.titre_axe_x = QStringLiteral("Ca");
        o.colonne_y = o.titre_axe_y = QStringLiteral("Mg");
    }
    void TearDown() override
    {
        reglages_fenetres().garder_marques_xy = false;
        reglages_fenetres().reinitialiser();
        TableauPiper::TearDown();
    }
    static ReglagesXY& xy() { return reglages_fenetres().xy; }
    static void bornes(int l, const char* a, const char* b, const char* p)
    {
        xy().axes.setCells(mini, l, QString::fromUtf8(a));
        xy().axes.setCells(maxi, l, QString::fromUtf8(b));
        xy().axes.setCells(pas, l, QString::fromUtf8(p));
        xy().axes.setCells(debut_pas, l, QStringLiteral("0"));
    }
    int eau_xy(const char* ca, const char* mg, const char* groupe = "1")
    {
        const int i = eau(groupe, {{u"Ca", ca}, {u"Mg", mg}});
        grille().setCells(0, i, QString::number(i));
        return i;
    }
    ResultatXY dessiner(Canvas& c)
    {
        InviteTemporaire garde(script);
        // As the window does: the project keeps the grids and positions drawn.
        o.garder_marques = reglages_fenetres().garder_marques_xy;
        ResultatXY r = dessiner_xy(projet(), o, QLatin1Char('F'), c, 1000, 1000, nullptr, problemes);
        reporter_grille(xy().axes, *r.axes);
        reporter_grille(xy().droites, *r.droites);
        reglages_fenetres().points_xy = r.points;
        cadre = r.cadre;
        if (r.nb_points) nb_points = *r.nb_points;
        return r;
    }
    QString cellule(int c, int l) const { return xy().axes.Cells(c, l); }

    OptionsDessinXY o;
    CadreXY cadre;
    // The points recorded by the last drawing, kept as the window keeps them.
    int nb_points = 0;
    ProblemesDessin problemes;
    InviteScriptee script;
};

bool dans_le_cadre(QPoint p)
{
    return p.x() >= 100 && p.x() <= 900 && p.y() >= 100 && p.y() <= 900;
}

// Distance from p to the nearest segment of the polylines.
double ecart_aux_lignes(const QList<AppelCanvas>& lignes, QPointF p)
{
    double meilleur = HUGE_VAL;
    for (const AppelCanvas& l : lignes)
        for (qsizetype k = 1; k < l.points.size(); ++k) {
            const QPointF a = l.points[k - 1], b = l.points[k];
            const QPointF ab = b - a;
            const double n2 = QPointF::dotProduct(ab, ab);
            const double t = n2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / n2, 0.0, 1.0) : 0.0;
            const QPointF q = a + t * ab - p;
            meilleur = std::min(meilleur, std::hypot(q.x(), q.y()));
        }
    return meilleur;
}

// ---------------------------------------------------------------- log bounds

struct CasBornesLog {
    const char* nom;
    std::vector<const char*> x;
    const char* mini_attendu;
    const char* maxi_attendu;
    int non_positifs;
};

void PrintTo(const CasBornesLog& c, std::ostream* os)
{
    *os << c.nom;
}

class BornesLogXY : public CadreXYTest, public ::testing::WithParamInterface<CasBornesLog> {};

// A logarithmic X axis left at 0 takes whole decades around the positive
// values, without a word; the samples at 0 or below are counted apart.
TEST_P(BornesLogXY, DepuisLesValeursPositives)
{
    const CasBornesLog& c = GetParam();
    for (const char* x : c.x)
        eau_xy(x, "50");
    o.log_en_x = true;
    CanvasEnregistreur canvas;
    const ResultatXY r = dessiner(canvas);
    EXPECT_EQ(r.bornes, BornesXY::valides);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    EXPECT_EQ(cellule(mini, ligne_x), QString::fromUtf8(c.mini_attendu));
    EXPECT_EQ(cellule(maxi, ligne_x), QString::fromUtf8(c.maxi_attendu));
    EXPECT_EQ(r.non_positifs, c.non_positifs);
    EXPECT_EQ(r.nb_points_affiches, static_cast<int>(c.x.size()) - c.non_positifs);
    EXPECT_EQ(r.hors_bornes, 0);
    const QString ecartes = c.non_positifs > 0 ? QString::number(c.non_positifs) + ww(2030) : QString();
    EXPECT_EQ(r.ecartes, ecartes);
    // The Y axis stays linear and keeps its bounds.
    EXPECT_EQ(cellule(mini, ligne_y), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    XY, BornesLogXY,
    ::testing::Values(CasBornesLog{"zeros_et_negatifs", {"0", "0", "-3", "2", "30", "500"}, "1", "1000", 3},
                      CasBornesLog{"decimales", {"0.05", "0.4", "7"}, "0.01", "10", 0},
                      CasBornesLog{"puissance_exacte", {"10", "100"}, "10", "100", 0},
                      CasBornesLog{"une_valeur", {"40", "0"}, "10", "100", 1},
                      // Nothing above 0: a default span, every sample counted.
                      CasBornesLog{"aucune_positive", {"0", "-1"}, "1", "100", 2}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(CadreXYTest, ZoomToutSurAxeLogPrendLesValeursPositives)
{
    eau_xy("0", "20");
    eau_xy("3", "35");
    eau_xy("250", "50");
    o.log_en_x = true;
    ASSERT_TRUE(etendues_xy(projet(), o, xy().axes));
    EXPECT_EQ(cellule(min_lu, ligne_x), QStringLiteral("3"));
    ASSERT_TRUE(zoom_tout_axes(xy().axes, true, false));
    EXPECT_EQ(cellule(mini, ligne_x), QStringLiteral("1"));
    EXPECT_EQ(cellule(maxi, ligne_x), QStringLiteral("1000"));
    EXPECT_EQ(cellule(debut_pas, ligne_x), QStringLiteral("0"));
    // The linear Y axis as before: 20 .. 50 gives 0 .. 60.
    EXPECT_EQ(cellule(mini, ligne_y), QStringLiteral("0"));
    EXPECT_EQ(cellule(maxi, ligne_y), QStringLiteral("60"));
}

// ---------------------------------------------------------------- relations

// A least-squares line on log-log axes is a curve that passes through the
// values it computes, not a chord between its two ends.
TEST_F(CadreXYTest, RegressionSurLogLogPasseParSesValeurs)
{
    for (auto [x, y] : {std::pair{"2", "0.8"}, {"10", "10.2"}, {"40", "45"}, {"300", "355"}})
        eau_xy(x, y);
    bornes(ligne_x, "1", "1000", "1");
    bornes(ligne_y, "0.1", "1000", "1");
    o.log_en_x = o.log_en_y = true;
    const ResultatRegressionXY reg = regression_xy(projet(), o, ChoixRegressionXY{});
    ASSERT_EQ(reg.n, 4);
    droite_ax_b(xy().droites, 5, xy().axes, reg.a, reg.b);
    xy().droites.setCells(col_droites_xy::trace, 5, QStringLiteral("x"));
    CanvasEnregistreur canvas;
    dessiner(canvas);
    const QList<AppelCanvas> lignes = canvas.appels_nommes(QStringLiteral("polyligne"));
    ASSERT_FALSE(lignes.isEmpty());
    const CadreXY& c = cadre;
    for (double x : {1.5, 3.0, 10.0, 31.6, 100.0, 500.0, 900.0}) {
        const double y = reg.a * x + reg.b;
        if (!(y > 0.1) || y > 1000) continue;
        const QPointF p = position_reelle(c, x, y);
        EXPECT_LT(ecart_aux_lignes(lignes, p), 1.5) << "x = " << x << ", y = " << y;
    }
    // Every point of the line is inside the frame.
    for (const AppelCanvas& l : lignes)
        for (const QPoint& p : l.points)
            EXPECT_TRUE(dans_le_cadre(p)) << p.x() << ',' << p.y();
}

struct CasRelation {
    const char* nom;
    bool log_x, log_y;
    double x1, y1, x2, y2;
    int morceaux; // pieces inside the frame
};

void PrintTo(const CasRelation& c, std::ostream* os)
{
    *os << c.nom;
}

class RelationsXY : public ::testing::TestWithParam<CasRelation> {};

TEST_P(RelationsXY, CoupeeAuCadre)
{
    const CasRelation& c = GetParam();
    CadreXY cadre;
    cadre.x_mini = c.log_x ? 1 : 0;
    cadre.x_maxi = 100;
    cadre.y_mini = c.log_y ? 1 : 0;
    cadre.y_maxi = 100;
    cadre.etendue_x = cadre.x_maxi - cadre.x_mini;
    cadre.etendue_y = cadre.y_maxi - cadre.y_mini;
    cadre.log_x = c.log_x;
    cadre.log_y = c.log_y;
    const std::vector<QPolygonF> m = trace_relation(cadre, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(static_cast<int>(m.size()), c.morceaux);
    for (const QPolygonF& p : m)
        for (const QPointF& q : p) {
            EXPECT_GE(q.x(), 100 - 1e-6);
            EXPECT_LE(q.x(), 900 + 1e-6);
            EXPECT_GE(q.y(), 100 - 1e-6);
            EXPECT_LE(q.y(), 900 + 1e-6);
        }
    if (!c.log_x && !c.log_y && c.morceaux == 1) {
        EXPECT_EQ(m.front().size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    XY, RelationsXY,
    ::testing::Values(CasRelation{"lineaire_dedans", false, false, 10, 10, 90, 90, 1},
                      CasRelation{"lineaire_qui_deborde", false, false, -50, -50, 200, 200, 1},
                      CasRelation{"lineaire_a_cote", false, false, 0, 150, 100, 250, 0},
                      CasRelation{"descendante_coupee", false, false, 0, 110, 100, -20, 1},
                      CasRelation{"log_log", true, true, 1, 0.5, 100, 200, 1},
                      // Negative below x = 20 on a logarithmic Y: only the part above 0.
                      CasRelation{"log_y_negative_en_partie", false, true, 0, -20, 100, 80, 1},
                      CasRelation{"verticale", true, false, 10, -10, 10, 150, 1}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- clipping

// Samples beyond the bounds sit inside the frame with an arrow to the edge;
// lines, band and bisector stop at the frame.
TEST_F(CadreXYTest, RienHorsDuCadre)
{
    eau_xy("50", "50");   // inside
    eau_xy("150", "50");  // beyond the right edge
    eau_xy("50", "-20");  // below the bottom
    eau_xy("-10", "120"); // beyond the top-left corner
    Grille& d = xy().droites;
    for (int r : {1, 6}) {
        d.setCells(col_droites_xy::trace, r, QStringLiteral("x"));
        d.setCells(col_droites_xy::texte, r, QString());
    }
    // A falling line from far above to far below, and one across.
    d.setCells(col_droites_xy::x1, 1, QStringLiteral("-50"));
    d.setCells(col_droites_xy::y1, 1, QStringLiteral("300"));
    d.setCells(col_droites_xy::x2, 1, QStringLiteral("200"));
    d.setCells(col_droites_xy::y2, 1, QStringLiteral("-100"));
    d.setCells(col_droites_xy::x1, 6, QStringLiteral("-20"));
    d.setCells(col_droites_xy::y1, 6, QStringLiteral("10"));
    d.setCells(col_droites_xy::x2, 6, QStringLiteral("130"));
    d.setCells(col_droites_xy::y2, 6, QStringLiteral("90"));
    o.largeur_bande = QStringLiteral("15");
    o.bissectrice_visible = true;
    o.segment_visible = o.segment_trace = true;
    o.segment = SegmentXY{50, 50, 950, 950, 0, 0};
    o.couleur_segment = rgb(1, 2, 3);
    CanvasEnregistreur canvas;
    const ResultatXY r = dessiner(canvas);
    EXPECT_EQ(r.nb_points_affiches, 4);
    EXPECT_EQ(r.hors_bornes, 3);
    EXPECT_EQ(r.ecartes, QStringLiteral("3") + ww(2031));

    Couleur bord = 0, fond = 0;
    couleur_groupe(projet(), 0, QStringLiteral("1"), bord, fond);
    int symboles = 0;
    for (const AppelCanvas& a : canvas.appels()) {
        const bool ligne = a.nom == QLatin1String("polyligne") || a.nom == QLatin1String("polygone");
        const bool symbole = a.nom == QLatin1String("ellipse") || a.nom == QLatin1String("polygone");
        const bool fleche = a.nom == QLatin1String("tracer_vers") && a.etat.couleur_crayon == bord;
        if (!ligne && !symbole && !fleche) continue;
        symboles += symbole;
        if (a.nom == QLatin1String("ellipse")) {
            // The symbol's box: its centre inside, its edge at most on the frame.
            const QPoint centre = (a.points[0] + a.points[1]) / 2;
            EXPECT_TRUE(dans_le_cadre(centre)) << a.nom.toStdString();
            continue;
        }
        for (const QPoint& p : a.points)
            EXPECT_TRUE(dans_le_cadre(p)) << a.nom.toStdString() << ' ' << p.x() << ',' << p.y();
    }
    EXPECT_GE(symboles, 4);
    // The free segment, cut at the frame.
    bool segment = false;
    for (const AppelCanvas& t : canvas.appels_nommes(QStringLiteral("tracer_vers")))
        if (t.etat.couleur_crayon == rgb(1, 2, 3)) {
            segment = true;
            EXPECT_EQ(t.points.value(0), QPoint(100, 100));
            EXPECT_EQ(t.points.value(1), QPoint(900, 900));
        }
    EXPECT_TRUE(segment);
    // Every position kept for the mouse is inside the frame.
    const TablePoints& p = reglages_fenetres().points_xy;
    for (int i = 1; i <= projet().nb_analyse; ++i)
        EXPECT_TRUE(dans_le_cadre({p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y})) << i;
}

// ---------------------------------------------------------------- legend

// Not moved by hand, the legend goes where it hides no sample, inside the frame.
TEST_F(CadreXYTest, LegendeParDefautNeCacheAucunEchantillon)
{
    // Samples where a bottom-right (730, 730) legend and the top-right corner lie.
    for (auto [x, y] : {std::pair{"80", "20"}, {"85", "15"}, {"90", "25"}, {"95", "95"}, {"75", "85"}})
        eau_xy(x, y);
    xy().groupes.setCells(col_groupes_xy::legende, 1, QStringLiteral("Karst calcaire"));
    o.legende_visible = true;
    CanvasEnregistreur canvas;
    const ResultatXY r = dessiner(canvas);
    ASSERT_TRUE(r.legende.has_value());
    const AppelCanvas* texte = canvas.appel_du_texte(QStringLiteral("Karst calcaire"));
    ASSERT_NE(texte, nullptr);
    const QPoint coin = *r.legende;
    EXPECT_TRUE(dans_le_cadre(coin));
    const int larg = 40 + CanvasEnregistreur::taille_texte(texte->etat.police, texte->texte).width() + 5;
    EXPECT_LE(coin.x() + larg, 900);
    const TablePoints& p = reglages_fenetres().points_xy;
    for (int i = 1; i <= projet().nb_analyse; ++i) {
        const QPoint q(p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y);
        const bool cache = q.x() + 9 >= coin.x() && q.x() - 9 <= coin.x() + larg && q.y() + 9 >= coin.y() &&
                           q.y() - 9 <= coin.y() + 25;
        EXPECT_FALSE(cache) << i;
    }
    // Moved by hand, it stays where it was put.
    o.legende_auto = false;
    canvas.vider();
    EXPECT_FALSE(dessiner(canvas).legende.has_value());
    EXPECT_EQ(canvas.appel_du_texte(QStringLiteral("Karst calcaire"))->points.value(0).x(), 770);
}

// ---------------------------------------------------------------- texts

TEST_F(CadreXYTest, RDeuxAQuatreDecimales)
{
    ResultatRegressionXY r;
    r.n = 20;
    r.a = 1.186;
    r.b = -1.62;
    r.r2 = 0.99958;
    EXPECT_TRUE(texte_titre_regression(r).endsWith(QStringLiteral("R²=") +
                                                   FormatFloat(QStringLiteral("0.0000"), 0.9996)));
    EXPECT_EQ(texte_LErr(r), QStringLiteral("R² = ") + FormatFloat(QStringLiteral("0.0000"), 0.9996));
    r.r2 = 1;
    EXPECT_TRUE(texte_titre_regression(r).endsWith(FormatFloat(QStringLiteral("0.0000"), 1)));
}

// Bounds too large to subtract: the message comes from the language file.
TEST_F(CadreXYTest, BornesDemesureesSelonLaLangue)
{
    bornes(ligne_x, "-1e308", "1e308", "10");
    CanvasEnregistreur canvas;
    EXPECT_EQ(dessiner(canvas).bornes, BornesXY::invalides);
    ASSERT_EQ(problemes.liste().size(), 1);
    const QString debut = ww(2032).left(ww(2032).indexOf(QLatin1Char('%')));
    EXPECT_FALSE(debut.isEmpty());
    EXPECT_TRUE(problemes.liste().first().startsWith(debut + QStringLiteral("X ! -1e308 .. 1e308, ")))
        << problemes.liste().first().toStdString();
    EXPECT_FALSE(ww(2032).startsWith(QStringLiteral("ww(")));
}

// ---------------------------------------------------------------- right click

// One radius for every diagram window: 30 thousandths, in thousandths or in
// pixels of a drawing at its scale; a far click picks nothing.
TEST(RayonClic, UnSeulRayonPourToutesLesFenetres)
{
    EXPECT_TRUE(clic_sur_echantillon(30 * 30));
    EXPECT_FALSE(clic_sur_echantillon(30 * 30 + 1));
    const Echelle ecran(1000, 1000), grand(2000, 2000);
    EXPECT_TRUE(clic_sur_echantillon(30 * 30, ecran));
    EXPECT_FALSE(clic_sur_echantillon(31 * 31, ecran));
    EXPECT_TRUE(clic_sur_echantillon(60 * 60, grand));
    EXPECT_FALSE(clic_sur_echantillon(61 * 61, grand));
    EXPECT_EQ(rayon_point_riverside, rayon_clic_echantillon);

    TablePoints t(3);
    t[1].x = 500;
    t[1].y = 500;
    t[1].ligne = 1;
    t[2].x = 700;
    t[2].y = 500;
    t[2].ligne = 2;
    const std::vector<char> dessines = {0, 1, 1};
    QChar code;
    struct Cas {
        QPoint clic;
        int xy, riverside;
    };
    for (const Cas& c : {Cas{{529, 500}, 1, 1}, Cas{{530, 500}, 1, 1}, Cas{{531, 500}, 0, 0},
                         Cas{{600, 500}, 0, 0}, Cas{{690, 505}, 2, 2}}) {
        EXPECT_EQ(point_le_plus_proche_xy(t, dessines, c.clic.x(), c.clic.y(), false, code), c.xy)
            << c.clic.x();
        EXPECT_EQ(point_riverside_proche(t, 2, c.clic.x(), c.clic.y()), c.riverside) << c.clic.x();
    }
}

} // namespace
