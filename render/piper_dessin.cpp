/*
 * Turns water analyses into a Piper diagram: two triangles for cations and anions with a diamond
 * combining them, or a single triangle, or a ternary diagram. Ion contents become percentages,
 * percentages become distances along the sides of a frame, and these become pixels. A drawing
 * object, created per call, first paints background, titles and axis texts, then reads the group
 * styles, then the samples that refer to them, and after that draws the plots, with the grid under
 * the points. Point positions are also written to tables supplied by the caller, which carry moved
 * labels into the drawing.
 */
#include "render/piper_dessin.h"
#include "core/projet.h"

#include "render/piper_types_dessin.h"
#include "render/ternaire_zones.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <QHash>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const double racine3_sur_2 = std::sqrt(3.0) / 2;

int arrondi(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

double pourcent(double q, double s)
{
    return 100 * q / s;
}

} // namespace

IonsPiper ions_piper(const Grille& analyses, int ligne)
{
    IonsPiper i;
    i.Ca = valeur_meq(analyses, QStringLiteral("Ca"), ligne);
    i.Mg = valeur_meq(analyses, QStringLiteral("Mg"), ligne);
    i.Na = valeur_meq(analyses, QStringLiteral("Na"), ligne);
    i.K = valeur_meq(analyses, QStringLiteral("K"), ligne);
    i.Cl = valeur_meq(analyses, QStringLiteral("Cl"), ligne);
    i.NO3 = valeur_meq(analyses, QStringLiteral("NO3"), ligne);
    i.SO4 = valeur_meq(analyses, QStringLiteral("SO4"), ligne);
    i.HCO3 = valeur_meq(analyses, QStringLiteral("HCO3"), ligne);
    i.CO3 = valeur_meq(analyses, QStringLiteral("CO3"), ligne);
    return i;
}

// Works on its own copy of the ions, so NO3 can be zeroed here without touching the caller's. Two
// shares per triangle are enough, the third being what remains to 100. With Ca 4, Mg 2 and Na+K 2
// in the default orientation, a_cations is 25 (Na+K), b_cations is 25 (Mg), and Ca is the other
// 50.
PourcentagesPiper pourcentages_piper(IonsPiper i, int orientation_cations, int orientation_anions,
                                     bool sans_no3)
{
    if (sans_no3) i.NO3 = 0;
    PourcentagesPiper p;
    const double sc = i.Ca + i.Na + i.K + i.Mg;
    // The flag is stricter than the test below: a negative sum still gives numbers but leaves the
    // flag false, as does NaN or infinity. Callers must go by the flag, not by the percentages.
    p.cations = sc > 0 && std::isfinite(sc);
    if (sc != 0) {
        const double nak = i.Na + i.K;
        switch (orientation_cations) {
        case 1:
            p.a_cations = pourcent(i.Ca, sc);
            p.b_cations = pourcent(nak, sc);
            break;
        case 2:
            p.a_cations = pourcent(i.Mg, sc);
            p.b_cations = pourcent(i.Ca, sc);
            break;
        default:
            p.a_cations = pourcent(nak, sc);
            p.b_cations = pourcent(i.Mg, sc);
            break;
        }
        // The diamond's axis is the sum of the other two cation shares: 75 in the example above,
        // for Ca+Mg.
        p.a_losange = 100 - p.a_cations;
    }
    const double sa = i.Cl + i.NO3 + i.SO4 + i.HCO3 + i.CO3;
    p.anions = sa > 0 && std::isfinite(sa);
    if (sa != 0) {
        const double clno3 = i.Cl + i.NO3, carb = i.HCO3 + i.CO3;
        double hors_losange = 0; // the quantity the diamond's upper-left side leaves out
        switch (orientation_anions) {
        case 1:
            p.a_anions = pourcent(carb, sa);
            p.b_anions = pourcent(clno3, sa);
            hors_losange = i.SO4;
            break;
        case 2:
            p.a_anions = pourcent(i.SO4, sa);
            p.b_anions = pourcent(carb, sa);
            hors_losange = clno3;
            break;
        default:
            p.a_anions = pourcent(clno3, sa);
            p.b_anions = pourcent(i.SO4, sa);
            hors_losange = carb;
            break;
        }
        // In the default orientation the carbonates are left out: with Cl+NO3 3, SO4 1 and
        // HCO3+CO3 4, b_losange is 100 - 50 = 50.
        p.b_losange = 100 - pourcent(hors_losange, sa);
    }
    return p;
}

// Gives the pixel origin and side of a plot: the lower left corner for a triangle, the bottom
// corner for the diamond. Single layouts ignore the code and use a side of 900. In the full
// diagram the triangles span 50 to 475 and 525 to 950, and the diamond starts at x = 500.
CadrePiper cadre_piper(QChar code, int choix, int marge, const Echelle& e)
{
    if (choix != 0) return {e.dim(50), e.dim(900 + marge), e.dim(900)};
    if (code == QLatin1Char('A')) return {e.dim(525), e.dim(900 + marge), e.dim(425)};
    // 25 times the square root of 3, about 43, is the height of the equilateral triangle standing
    // on the 50-wide gap between the two bases. The diamond's bottom corner is its top, at 857,
    // where lines rising at 60 degrees from the inner corners of both bases meet.
    if (code == QLatin1Char('B'))
        return {e.dim(500), e.dim(900 - arrondi(25 * std::sqrt(3.0)) + marge), e.dim(425)};
    return {e.dim(50), e.dim(900 + marge), e.dim(425)};
}

// a runs along the base and b up the left side at 60 degrees, both in pixels. With a = 100 and b =
// 200 the point is 200 right of the corner and 173 above it; y falls because pixel rows count
// downwards.
QPoint point_triangle(const CadrePiper& c, int a, int b)
{
    return {c.x0 + arrondi(b * 0.5) + a, c.y0 - arrondi(b * racine3_sur_2)};
}

// a climbs to the left and b to the right, so equal values stay above the bottom corner: a = b =
// 100 gives x0 and 173 up.
QPoint point_losange(const CadrePiper& c, int a, int b)
{
    return {c.x0 + arrondi((b - a) * 0.5), c.y0 - arrondi((a + b) * racine3_sur_2)};
}

QPoint position_piper(QChar code, const CadrePiper& c, double a, double b)
{
    // Rounded along the sides first and again after projection: 25 % of a side of 425 is 106.25,
    // taken as 106.
    const int pa = arrondi(c.cote * a / 100), pb = arrondi(c.cote * b / 100);
    return code == QLatin1Char('B') ? point_losange(c, pa, pb) : point_triangle(c, pa, pb);
}

TablePoints& PointsPiper::table(QChar code)
{
    if (code == QLatin1Char('A')) return anions;
    if (code == QLatin1Char('B')) return losange;
    return cations;
}

PointsPiper points_piper_ecran(Projet& p)
{
    ReglagesFenetres& rf = p.reglages;
    return {rf.points_cations, rf.points_anions, rf.points_losange};
}

CopiePointsPiper::CopiePointsPiper(const Projet& p)
    : cations_(p.reglages.points_cations), anions_(p.reglages.points_anions),
      losange_(p.reglages.points_losange)
{
}

namespace {

// A group's row of the Piper group table, read once per drawing.
struct StylePiper : StyleGroupe {
    // When false, partie() still records the sample's position but draws no symbol, circle or
    // label.
    bool affiche = false;
    bool croix = false;
};

// One sample as the three plots need it.
struct Echantillon {
    PourcentagesPiper p;
    int style = -1; // index into the styles, -1 = no group row
    QString piper;  // the "Piper" cell: which plots carry the label
    double tds = 0;
};

// Angles are in tenths of a degree, so 600 follows a side rising at 60 degrees and -600 one
// falling.
struct TexteAxe {
    int x, y, angle;
    const char16_t* textes[3]; // by orientation item
};

// Order matters between the methods: m_ is set before anything is placed, styles_ and groupes_ are
// filled before echantillons_, and these before partie() and legende(). The y positions in
// thousandths leave out the margin m_, which is added on the way to pixels.
class DessinPiper : Echelle {
public:
    DessinPiper(const Projet& p, const OptionsPiper& o, const Grille& groupes, QChar mode, Canvas& c,
                int larg, int haut, PointsPiper& pts, ProblemesDessin& pb, const DefinitionTernaire& t)
        : Echelle(larg, haut), p_(p), o_(o), groupes_piper_(groupes), mode_(mode), c_(c), larg_(larg),
          haut_(haut), points_(pts), pb_(pb), ternaire_(t)
    {
    }
    void tout();

private:
    int entier(const QString& t, int defaut, const QString& champ) { return pb_.entier(t, defaut, champ); }
    void ligne(int x1, int y1, int x2, int y2)
    {
        c_.deplacer_vers(dim(x1), dim(y1 + m_));
        c_.tracer_vers(dim(x2), dim(y2 + m_));
    }
    // Text in thousandths, in the pen's colour on white.
    void texte(int x, int y, const QString& t, int angle, bool opaque = false)
    {
        texte_oriente(c_, dim(x), dim(y + m_), t, angle, c_.etat().couleur_crayon, clWhite,
                      opaque ? StyleBrosse::plein : StyleBrosse::vide, ModeCrayon::copie);
    }
    // de and a are not screen points: they hold distances along the two axes of the frame, in
    // pixels, and place projects them in the same way as a sample.
    void segment(const CadrePiper& cadre, QChar code, QPoint de, QPoint a)
    {
        const auto place = [&](QPoint p) {
            return code == QLatin1Char('B') ? point_losange(cadre, p.x(), p.y())
                                            : point_triangle(cadre, p.x(), p.y());
        };
        const QPoint p1 = place(de), p2 = place(a);
        c_.deplacer_vers(p1.x(), p1.y());
        c_.tracer_vers(p2.x(), p2.y());
    }
    void crayon_grille(int epaisseur, StyleCrayon style)
    {
        c_.definir_couleur_crayon(clBlack);
        c_.definir_mode_crayon(ModeCrayon::masque);
        c_.definir_epaisseur_crayon(epaisseur);
        c_.definir_style_crayon(style);
    }
    // The title of the layout drawn.
    const QString& titre_montre() const
    {
        const ReglagesPiper& rp = p_.reglages.piper;
        const QString* t[] = {&rp.titre, &rp.titre_cations, &rp.titre_anions, &o_.titre_ternaire};
        return *t[std::clamp(o_.disposition, 0, 3)];
    }
    void titres();
    void textes_axes();
    void placer_les_cents_du_bas(std::array<QPoint, 16>& places, int taille);
    void textes_un_triangle();
    void grille_triangle(QChar code, const CadrePiper& cadre);
    void grille_losange(const CadrePiper& cadre);
    void lire_styles();
    void lire_echantillons();
    void partie(QChar code);
    void symbole(const StylePiper& s, int x, int y);
    void etiquette(const Echantillon& e, const StylePiper& s, const point_dessin& pt, int x, int y, int r);
    void legende();

    const Projet& p_;
    const OptionsPiper& o_;
    const Grille& groupes_piper_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    PointsPiper& points_;
    ProblemesDessin& pb_;
    const DefinitionTernaire& ternaire_;
    // Top margin in thousandths: 150 in mode 'P', otherwise 0.
    int m_ = 0;
    ContextePiper contexte() const { return {c_, *this, o_, m_, pb_, p_.reglages.couleurs_groupes}; }
    std::vector<StylePiper> styles_;
    QHash<QString, int> groupes_; // group text -> style index
    std::vector<QString> noms_groupes_;
    std::vector<Echantillon> echantillons_; // rows 1..nb_analyse at 0..
    int col_etiquette_ = -1;
    const Grille& table_ = p_.tableau.analyses;
};

void DessinPiper::tout()
{
    points_.nb_points = 0;
    points_.laissees = 0;
    m_ = mode_ == QLatin1Char('P') ? 150 : 0;

    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    if (o_.mode_couleur != mode_transparent) c_.remplir_rectangle(0, 0, larg_, haut_);
    c_.definir_epaisseur_crayon(1);
    c_.definir_mode_crayon(ModeCrayon::masque);
    c_.definir_nom_police(o_.police_options.nom);
    c_.definir_couleur_police(clBlack);
    c_.definir_couleur_crayon(clBlack);
    c_.definir_style_crayon(StyleCrayon::plein);
    // The pixel height becomes thousandths of the width, 750 for 800 x 600. The product is made in
    // long long so that a large height does not overflow int, and the width is tested because it
    // divides.
    if (mode_ == QLatin1Char('E') && larg_ > 0)
        c_.rectangle(0, 0, dim(1000), dim(static_cast<int>(static_cast<long long>(haut_) * 1000 / larg_)));

    c_.definir_police(o_.police_options);
    c_.definir_hauteur_police(dim(40));
    c_.definir_style_brosse(StyleBrosse::vide);
    if (o_.titre_montre || o_.titre2_montre) titres();
    c_.definir_hauteur_police(dim(25));
    c_.definir_italique(false);
    // The ternary surfaces go first, so the grid and points drawn later stay on top.
    if (o_.disposition == 3) {
        dessiner_surfaces_ternaire(contexte(), ternaire_);
        dessiner_textes_ternaire(contexte(), ternaire_);
    } else if (!o_.masquer_ions) {
        if (o_.disposition == 0)
            textes_axes();
        else if (o_.disposition == 1 || o_.disposition == 2)
            textes_un_triangle();
    }
    c_.definir_police(o_.police_options);
    c_.definir_couleur_police(clBlack);
    // Drawn here, the water types lie under the points; the call at the end puts them over, in the
    // full diagram.
    if (o_.types_eaux_avant) dessiner_types_eaux(contexte());

    lire_styles();
    lire_echantillons();
    if (o_.disposition == 0 || o_.disposition == 1) partie(QLatin1Char('C'));
    // The ternary triangle keeps the anion records when mirrored.
    if (o_.disposition == 3) partie(o_.symetrie ? QLatin1Char('A') : QLatin1Char('C'));
    if (o_.disposition == 0 || o_.disposition == 2) partie(QLatin1Char('A'));
    if (o_.disposition == 0) partie(QLatin1Char('B'));

    c_.definir_hauteur_police(dim(25));
    if (o_.legende_montree) legende();
    if (o_.types_eaux_apres && o_.disposition == 0) dessiner_types_eaux(contexte());
}

void DessinPiper::titres()
{
    const int h = dim(entier(o_.hauteur_titre, 40, o_.noms_champs.hauteur_titre));
    c_.definir_hauteur_police(h);
    c_.definir_couleur_police(clBlack);
    c_.definir_gras(o_.titre_gras);
    const ReglagesPiper& rp = p_.reglages.piper;
    if (o_.titre_montre)
        c_.texte_dans_rectangle(0, dim(m_ + 40), larg_, haut_, titre_montre(), AlignementRectangle::centre);
    if (o_.titre2_montre)
        c_.texte_dans_rectangle(0, dim(m_ + 950), larg_, haut_, rp.titre2, AlignementRectangle::centre);
}

// Texts of the full diagram by orientation item; sans NO3 changes some of them.
const TexteAxe axes_cations[] = {
    {113, 711, 600, {u"Mg", u"Na+K", u"Ca"}},
    {241, 908, 0, {u"Ca", u"Mg", u"Na+K"}},
    {376, 655, -600, {u"Na+K", u"Ca", u"Mg"}},
    {623, 245, -600, {u"Ca+Mg", u"Mg+Na+K", u"Na+K+Ca"}},
};
// Entry 0 labels the diamond and entries 1 to 3 the triangle, and textes_un_triangle() relies on
// it by reading k + 1. In axes_cations the diamond's entry is the last.
const TexteAxe axes_anions[] = {
    {321, 350, 600, {u"SO4+Cl+NO3", u"Cl+NO3+HCO3+CO3", u"HCO3+CO3+SO4"}},
    {570, 751, 600, {u"CO3+HCO3", u"SO4", u"Cl+NO3"}},
    {683, 908, 0, {u"Cl+NO3", u"HCO3+CO3", u"SO4"}},
    {861, 665, -600, {u"SO4", u"Cl+NO3", u"HCO3+CO3"}},
};

// Matches the texts of axes_anions letter by letter, so a change there has to be repeated here or
// NO3 stays in the label. The leading spaces shift the shortened words along their side.
QString texte_anion(const char16_t* t, bool sans_no3, bool gauche_triangle)
{
    QString s = QString::fromUtf16(t);
    if (!sans_no3) return s;
    if (s == u"SO4+Cl+NO3") return QStringLiteral("  SO4+Cl");
    if (s == u"Cl+NO3+HCO3+CO3") return QStringLiteral("Cl+HCO3+CO3");
    if (s == u"Cl+NO3") return gauche_triangle ? QStringLiteral(" Cl") : QStringLiteral("  Cl");
    return s;
}

struct Graduation {
    const char16_t* texte;
    int angle;
    int x1, y1, x2, y2; // below 25 thousandths, from 25 on
};
// placer_les_cents_du_bas() picks entries 3, 9 and 15 by number, so the order must hold;
// textes_axes() checks the count of 16 at compile time.
const Graduation graduations_global[] = {
    {u"0", 600, 39, 873, 24, 863},      {u"100", 600, 229, 549, 209, 553}, {u"0", -600, 284, 529, 295, 515},
    {u"100", -600, 479, 864, 467, 813}, {u"0", 0, 447, 903, 447, 903},     {u"100", 0, 59, 903, 59, 903},
    {u"0", 0, 532, 903, 532, 903},      {u"100", 0, 924, 903, 924, 903},   {u"0", 600, 712, 534, 689, 538},
    {u"100", 600, 510, 886, 516, 839},  {u"0", -600, 953, 865, 960, 839},  {u"100", -600, 758, 523, 771, 512},
    {u"0", 0, 273, 482, 263, 478},      {u"0", 0, 720, 482, 720, 482},     {u"100", 0, 489, 99, 478, 91},
    {u"100", 0, 487, 860, 481, 863},
};

void DessinPiper::textes_axes()
{
    c_.definir_hauteur_police(dim(entier(o_.hauteur_axes, 35, o_.noms_champs.hauteur_axes)));
    const int oc = std::clamp(o_.orientation_cations, 0, 2), oa = std::clamp(o_.orientation_anions, 0, 2);
    for (const TexteAxe& t : axes_cations) {
        const QString s = QString::fromUtf16(t.textes[oc]);
        const int x = t.angle == -600 && t.x == 376 && s == u"Mg" ? 382 : t.x;
        texte(x, t.y, s, t.angle);
    }
    for (int k = 0; k < 4; ++k) {
        const TexteAxe& t = axes_anions[k];
        int x = t.x, y = t.y;
        // With NO3 kept this text is the longest, Cl+NO3+HCO3+CO3, and it starts lower and further
        // left along the diamond's side.
        if (k == 0 && oa == 1 && !o_.sans_no3) {
            x = 306;
            y = 380;
        }
        texte(x, y, texte_anion(t.textes[oa], o_.sans_no3, k == 1), t.angle);
    }
    const int h = entier(o_.hauteur_graduations, 18, o_.noms_champs.hauteur_graduations);
    c_.definir_hauteur_police(dim(h));
    constexpr size_t nb = std::size(graduations_global);
    std::array<QPoint, 16> places;
    static_assert(nb == std::tuple_size_v<decltype(places)>);
    for (size_t k = 0; k < nb; ++k) {
        const Graduation& g = graduations_global[k];
        // Already in pixels with the margin included, so the drawing loop below calls
        // texte_oriente() directly; texte() would scale and shift them again.
        places[k] = QPoint(dim(h < 25 ? g.x1 : g.x2), dim((h < 25 ? g.y1 : g.y2) + m_));
    }
    // Measures the numbers in the current font, so the height has to be set before this call.
    placer_les_cents_du_bas(places, h);
    for (size_t k = 0; k < nb; ++k) {
        const Graduation& g = graduations_global[k];
        texte_oriente(c_, places[k].x(), places[k].y(), QString::fromUtf16(g.texte), g.angle,
                      c_.etat().couleur_crayon, clWhite, StyleBrosse::vide, ModeCrayon::copie);
    }
}

// Under the diamond's bottom corner three "100" meet: the diamond's own, the
// cation triangle's right side's and the anion triangle's left side's. Their
// places suit sizes 18 and 25. The sides' numbers grow towards their sides: a
// larger size keeps them off their lines; then, as a larger size or a wider
// font needs, they slide up their sides until they clear the diamond's.
void DessinPiper::placer_les_cents_du_bas(std::array<QPoint, 16>& places, int taille)
{
    constexpr size_t losange = 15, cations = 3, anions = 9;
    const auto encre = [&](size_t k) {
        const Graduation& g = graduations_global[k];
        return encre_texte_oriente(c_, places[k].x(), places[k].y(), QString::fromUtf16(g.texte), g.angle);
    };
    const QPolygonF cent = encre(losange);
    const double pente = std::sqrt(3.0) / 2;
    // Above the reference size the push grows with the excess: size 20 against 18 gives a tenth of
    // the height of a 1, size 36 against 25 gives 11/36 of it.
    const int reference = taille < 25 ? 18 : 25;
    const double hors_du_cote =
        taille > reference ? c_.hauteur_texte(QStringLiteral("1")) * (taille - reference) / double(taille)
                           : 0;
    struct Cote {
        size_t k;
        QPointF hors_du_cote, vers_le_haut;
    };
    const Cote cotes[] = {{cations, {pente, -0.5}, {-0.5, -pente}}, {anions, {-pente, -0.5}, {0.5, -pente}}};
    for (const Cote& c : cotes) {
        const QPointF depart = places[c.k] + c.hors_du_cote * hors_du_cote;
        places[c.k] = depart.toPoint();
        // Steps of one pixel, counted from depart rather than from the last rounded place, so the
        // path stays straight. After dim(100) steps the number stays where it is, even if it still
        // touches.
        for (int pas = 1; pas <= dim(100) && encre(c.k).intersects(cent); ++pas)
            places[c.k] = (depart + c.vers_le_haut * pas).toPoint();
    }
}

void DessinPiper::textes_un_triangle()
{
    struct Place {
        int x, y, angle;
    };
    const bool cations = o_.disposition == 1;
    const Place places_c[] = {{221, 480, 600}, {473, 910, 0}, {753, 426, -600}};
    const Place places_a[] = {{180, 556, 600}, {418, 910, 0}, {761, 453, -600}};
    const Place* places = cations ? places_c : places_a;
    c_.definir_hauteur_police(dim(45));
    for (int k = 0; k < 3; ++k) {
        QString s;
        if (cations)
            s = QString::fromUtf16(axes_cations[k].textes[std::clamp(o_.orientation_cations, 0, 2)]);
        else
            s = texte_anion(axes_anions[k + 1].textes[std::clamp(o_.orientation_anions, 0, 2)], o_.sans_no3,
                            k == 0);
        texte(places[k].x, places[k].y, s, places[k].angle);
    }
    struct Echelle {
        bool zero; // "0" in the cation layout, "100" in the anion one
        int x, y, angle;
    };
    const Echelle echelle[] = {{true, 26, 850, 600},    {false, 430, 160, 600}, {true, 548, 121, -600},
                               {false, 950, 820, -600}, {true, 898, 905, 1},    {false, 70, 905, 1}};
    c_.definir_hauteur_police(dim(38));
    // An entry marked zero reads 0 for cations and 100 for anions, and the others the reverse,
    // because the anion scales run the opposite way.
    for (const Echelle& e : echelle)
        texte(e.x, e.y, e.zero == cations ? QStringLiteral("0") : QStringLiteral("100"), e.angle);
}

void DessinPiper::grille_triangle(QChar code, const CadrePiper& cadre)
{
    const int cote = cadre.cote;
    // A step draws the lines a = t, b = t and a + b = t. At k = 0 the first two are sides and the
    // third shrinks to a point; at k = 10 it is the reverse, so the two steps together make the
    // outline.
    for (int k = 0; k <= 10; ++k) {
        // Multiplying first limits the rounding loss: a side of 425 gives 212 at k = 5, where 425
        // / 10 * 5 would give 210.
        const int t = cote * k / 10;
        const QPoint segs[3][2] = {{{t, 0}, {t, cote - t}}, {{0, t}, {cote - t, t}}, {{t, 0}, {0, t}}};
        if (k == 0 || k == 10) {
            crayon_grille(2, StyleCrayon::plein);
        } else if (k == 5) {
            crayon_grille(1, StyleCrayon::plein);
            // When set, one half of a midline is plain and the other dotted. In the ternary layout
            // sens_lecture asks for it, and without it the midlines are dotted; elsewhere
            // triangles_pleins asks for it, and without it they are plain.
            const bool moitie = o_.disposition == 3 ? o_.sens_lecture : o_.triangles_pleins;
            if (o_.disposition == 3 && !moitie) crayon_grille(1, StyleCrayon::points);
            if (moitie) {
                for (int s = 0; s < 3; ++s) {
                    const int signe = s == 0 ? 1 : -1;
                    const QPoint milieu((segs[s][0].x() + segs[s][1].x()) / 2,
                                        (segs[s][0].y() + segs[s][1].y()) / 2);
                    const bool anions = code == QLatin1Char('A') && o_.disposition != 3;
                    // For s = 0 the plain half is the second one, for s = 1 and 2 the first; the
                    // anion triangle of the Piper layouts swaps this.
                    const bool premiere_pleine = anions ? signe == 1 : signe == -1;
                    crayon_grille(1, premiere_pleine ? StyleCrayon::plein : StyleCrayon::points);
                    segment(cadre, code, segs[s][0], milieu);
                    crayon_grille(1, premiere_pleine ? StyleCrayon::points : StyleCrayon::plein);
                    segment(cadre, code, milieu, segs[s][1]);
                }
                // The halves are already drawn, and the common loop below would put whole lines
                // over them.
                continue;
            }
        } else {
            // Drops the 10 % lines but keeps the outline and the midlines.
            if (o_.sans_echelle) continue;
            crayon_grille(1, StyleCrayon::points);
        }
        for (const auto& s : segs)
            segment(cadre, code, s[0], s[1]);
    }
    c_.definir_style_crayon(StyleCrayon::plein);
}

void DessinPiper::grille_losange(const CadrePiper& cadre)
{
    const int cote = cadre.cote;
    for (int k = 0; k <= 10; ++k) {
        const int t = cote * k / 10;
        if (k == 0 || k == 10)
            crayon_grille(2, StyleCrayon::plein);
        else if (k == 1 || k == 5 || k == 9)
            crayon_grille(1, StyleCrayon::plein);
        else
            crayon_grille(1, StyleCrayon::points);
        segment(cadre, QLatin1Char('B'), {cote, t}, {0, t});
        segment(cadre, QLatin1Char('B'), {t, cote}, {t, 0});
    }
    c_.definir_style_crayon(StyleCrayon::plein);
}

// Row 0 holds the headings, so row r becomes styles_[r - 1]; legende() counts on this, which is
// why hidden and repeated groups get an entry too.
void DessinPiper::lire_styles()
{
    const Grille& g = groupes_piper_;
    styles_.clear();
    noms_groupes_.clear();
    groupes_.clear();
    for (int r = 1; r < g.RowCount(); ++r) {
        const QString nom = trim_gauche_droite(g.cellule(0, r));
        const auto ou = [&](int c) { return ww(1429).arg(nom, entete_affichee(g.Cells(c, 0))); };
        StylePiper s;
        // The sizes of a hidden group are not read, so a bad number in its row raises no note.
        s.affiche = !g.estVide(3, r);
        if (s.affiche) {
            s.taille = pb_.entier(g.Cells(4, r), 9, ou(4));
            s.polyg = pb_.entier(g.Cells(5, r), 3, ou(5));
            s.epais = pb_.entier(g.Cells(8, r), 2, ou(8));
        }
        s.penche = !g.estVide(6, r);
        s.plein = !g.estVide(7, r);
        s.croix = !g.estVide(9, r);
        couleur_groupe(p_, o_.mode_couleur, nom, s.bord, s.fond);
        // With a repeated name the first row wins; insert() alone would replace the earlier index.
        if (!groupes_.contains(nom)) groupes_.insert(nom, static_cast<int>(styles_.size()));
        styles_.push_back(s);
        noms_groupes_.push_back(nom);
    }
}

void DessinPiper::lire_echantillons()
{
    const Grille& table = p_.tableau.analyses;
    const int col_groupe_ = indice(table, QStringLiteral("Groupe"));
    const int col_piper = indice(table, QStringLiteral("Piper"));
    const int col_tds = o_.cercles ? indice(table, QStringLiteral("TDS")) : -1;
    // texte_points counts from 1, so 2 gives entry 1, Nom. A value out of range leaves -1, which
    // turns the labels off.
    static const char16_t* colonnes_etiquette[] = {u"Libellé", u"Nom", u"n", u"Date"};
    col_etiquette_ = o_.texte_points >= 1 && o_.texte_points <= 4
                         ? indice(table, QString::fromUtf16(colonnes_etiquette[o_.texte_points - 1]))
                         : -1;
    // A negative count cast to size_t would ask for a huge vector, hence the floor at 0.
    echantillons_.assign(static_cast<size_t>(std::max(p_.nb_analyse, 0)), Echantillon{});
    for (int i = 1; i <= p_.nb_analyse; ++i) {
        Echantillon& e = echantillons_[static_cast<size_t>(i - 1)];
        if (o_.disposition == 3)
            e.p = pourcentages_ternaire(grandeurs_ternaire(o_, table, i, pb_), o_.orientation_cations);
        else
            e.p = pourcentages_piper(ions_piper(table, i), o_.orientation_cations, o_.orientation_anions,
                                     o_.sans_no3);
        // A group name without a row gives -1: the sample can still be placed and counted, but it
        // is not drawn.
        if (col_groupe_ >= 0)
            e.style = groupes_.value(trim_gauche_droite(table_.cellule(col_groupe_, i)), -1);
        if (col_piper >= 0) e.piper = table_.Cells(col_piper, i);
        if (col_tds >= 0) e.tds = str_en_reel(table_.cellule(col_tds, i));
        const bool anions_voulus = o_.disposition == 0 || o_.disposition == 2;
        const bool cations_voulus = o_.disposition != 2;
        // A sample counts once even when both its sums fail. The ternary layout goes by the
        // cations flag, which holds its result.
        if ((cations_voulus && !e.p.cations) || (anions_voulus && !e.p.anions)) ++points_.laissees;
    }
}

void DessinPiper::symbole(const StylePiper& s, int x, int y)
{
    symbole_groupe(c_, *this, s, x, y);
}

void DessinPiper::partie(QChar code)
{
    const CadrePiper cadre = cadre_piper(code, o_.disposition, m_, *this);
    if (code == QLatin1Char('B'))
        grille_losange(cadre);
    else
        grille_triangle(code, cadre);
    if (o_.disposition == 3) dessiner_lignes_ternaire(contexte(), ternaire_);

    TablePoints& table = points_.table(code);
    agrandir_points(table, p_.nb_analyse);
    const double facteur = str_en_reel(o_.facteur_cercles);
    const int epaisseur_cercle = static_cast<int>(std::nearbyint(str_en_reel(o_.epaisseur_cercles)));
    for (int i = 1; i <= p_.nb_analyse; ++i) {
        const Echantillon& e = echantillons_[static_cast<size_t>(i - 1)];
        // The ternary shares are stored in the cation fields, so code A in that layout must not
        // switch to the anion ones.
        double a = e.p.a_cations, b = e.p.b_cations;
        if (code == QLatin1Char('A') && o_.disposition != 3) {
            a = e.p.a_anions;
            b = e.p.b_anions;
        } else if (code == QLatin1Char('B')) {
            a = e.p.a_losange;
            b = e.p.b_losange;
        }
        const bool ternaire_ou_cations = o_.disposition == 3 || code == QLatin1Char('C');
        const bool place = ternaire_ou_cations        ? e.p.cations
                           : code == QLatin1Char('A') ? e.p.anions
                                                      : e.p.cations && e.p.anions;
        if (!place) {
            // No point of it to find with the mouse.
            if (table[static_cast<size_t>(i)].ligne != 0) table[static_cast<size_t>(i)].ligne = 0;
            continue;
        }
        const QPoint p = position_piper(code, cadre, a, b);
        const int x = p.x(), y = p.y();
        ++points_.nb_points;
        point_dessin& pt = table[static_cast<size_t>(i)];
        pt.x = x;
        pt.y = y;
        pt.ligne = i;
        pt.code = code;
        // A moved label keeps its place. etiquette() reads a moved position as thousandths without
        // the margin, whereas the values stored here are pixels and are not used to draw the
        // label.
        if (!pt.deplacee) {
            pt.etiquette_x = x;
            pt.etiquette_y = y;
        }
        if (e.style < 0 || !styles_[static_cast<size_t>(e.style)].affiche) continue;
        const StylePiper& s = styles_[static_cast<size_t>(e.style)];
        symbole(s, x, y);
        int rayon = dim(s.taille);
        bool croix = s.croix;
        if (o_.cercles) {
            // By area, R grows with the square root of the value, so the surface is proportional
            // to it: with a factor of 10, 400 gives 20 thousandths and 1600 gives 40. Otherwise R
            // itself is proportional: 40 and 160. The divisions by 100 are whole-number ones and
            // drop the rest.
            const int R =
                o_.cercles_aire
                    ? dim(static_cast<int>(std::nearbyint(std::sqrt(100 * facteur * facteur * e.tds))) / 100)
                    : dim(static_cast<int>(std::nearbyint(100 * facteur * e.tds)) / 100 / 100);
            c_.definir_mode_crayon(ModeCrayon::masque);
            c_.definir_couleur_crayon(o_.cercles_couleur_groupe ? (R > rayon ? s.fond : s.bord)
                                                                : o_.couleur_cercles);
            c_.definir_epaisseur_crayon(epaisseur_cercle);
            c_.definir_style_brosse(StyleBrosse::vide);
            c_.ellipse(x - R, y - R, x + R, y + R);
            rayon = R;
            croix = true;
        }
        if (croix) {
            c_.deplacer_vers(x - rayon, y);
            c_.tracer_vers(x + rayon, y);
            c_.deplacer_vers(x, y - rayon);
            c_.tracer_vers(x, y + rayon);
        }
        etiquette(e, s, pt, x, y, dim(s.taille));
        // etiquette() can leave the pen in copy mode, so mask mode is set again for the next
        // sample.
        c_.definir_mode_crayon(ModeCrayon::masque);
    }
}

void DessinPiper::etiquette(const Echantillon& e, const StylePiper& s, const point_dessin& pt, int x, int y,
                            int r)
{
    // The Piper cell writes the diamond as L while its code is B: a cell with cl labels the point
    // in the cation triangle and the diamond, not among the anions.
    const QChar lettre = pt.code == QLatin1Char('B') ? QLatin1Char('L') : pt.code;
    if (col_etiquette_ < 0 || !e.piper.contains(lettre, Qt::CaseInsensitive)) return;
    const QString texte = table_.Cells(col_etiquette_, pt.ligne);
    const int h = dim(entier(o_.hauteur_etiquettes, 25, o_.noms_champs.hauteur_etiquettes));
    c_.definir_hauteur_police(h);
    c_.definir_mode_crayon(ModeCrayon::copie);
    const int angle = static_cast<int>(10 * str_en_entier(o_.angle_etiquettes));
    const Couleur couleur =
        couleur_selon_mode(o_.une_couleur ? o_.couleur_etiquettes : s.bord, o_.mode_couleur);
    int lx = x + r, ly = y;
    // A label that would run past the drawing's right edge goes to the point's left.
    if (!pt.deplacee && angle == 0) {
        // The text width is the horizontal extent only at angle 0, hence the test above. In a
        // drawing 1000 pixels wide with x = 980, r = 5 and a text of 60, the end at 1045 is too
        // far and the label starts at 915.
        const int largeur = c_.largeur_texte(texte);
        if (lx + largeur > larg_) lx = std::max(0, x - r - largeur);
    }
    if (pt.deplacee) {
        lx = dim(pt.etiquette_x);
        ly = dim(pt.etiquette_y + m_);
        c_.definir_epaisseur_crayon(1);
        // Leader line: from the point to the left end of a short rule, then 30 thousandths along
        // it to the right.
        const int yl = ly + h / 2 + dim(15);
        c_.deplacer_vers(x, y);
        c_.tracer_vers(lx, yl);
        c_.tracer_vers(lx + dim(30), yl);
    }
    const bool transparent = o_.mode_couleur == mode_transparent || o_.etiquettes_transparentes;
    texte_oriente(c_, lx, ly, texte, angle, couleur, clWhite,
                  transparent ? StyleBrosse::vide : StyleBrosse::plein, ModeCrayon::copie);
}

void DessinPiper::legende()
{
    const int h = entier(o_.hauteur_legende, 25, o_.noms_champs.hauteur_legende);
    const int x0 = entier(o_.legende_x, 50, o_.noms_champs.legende_x);
    int y0 = entier(o_.legende_y, 85, o_.noms_champs.legende_y);
    const Grille& g = groupes_piper_;
    // Compares the text as typed: another spelling of the same number, such as 085, leaves the
    // position alone.
    if (o_.titre_montre && trim_gauche_droite(o_.legende_y) == u"85") {
        // Long names run into the title: the legend left where the window puts
        // it by default starts below the title then.
        c_.definir_hauteur_police(dim(h));
        int largeur = 0;
        for (int r = 1; r < g.RowCount(); ++r)
            if (!g.estVide(3, r) && !g.estVide(2, r))
                largeur = std::max(largeur, c_.largeur_texte(g.Cells(2, r)));
        const int h_titre = entier(o_.hauteur_titre, 40, o_.noms_champs.hauteur_titre);
        c_.definir_hauteur_police(dim(h_titre));
        c_.definir_gras(o_.titre_gras);
        // The title is centred on 500, so one 600 thousandths wide starts at 200. Names 150 wide
        // from x0 = 50 end at 220, past 190, and with a title height of 40 y0 moves from 85 to 40
        // + 40 + 10 = 90.
        const int debut_titre = 500 - mid(c_.largeur_texte(titre_montre())) / 2;
        c_.definir_gras(false);
        if (x0 + 20 + mid(largeur) > debut_titre - 10) y0 = std::max(y0, 40 + h_titre + 10);
    }
    c_.definir_hauteur_police(dim(h));
    int k = 0;
    for (int r = 1; r < g.RowCount() && r - 1 < static_cast<int>(styles_.size()); ++r) {
        // Hidden or unnamed groups leave no gap, since k moves on only for entries that are drawn.
        if (g.estVide(3, r) || g.estVide(2, r)) continue;
        const StylePiper& s = styles_[static_cast<size_t>(r - 1)];
        const Couleur couleur = o_.une_couleur ? o_.couleur_etiquettes : s.bord;
        c_.definir_couleur_police(couleur);
        // texte() writes in the pen's colour, so the pen needs it as well as the font.
        c_.definir_couleur_crayon(couleur);
        texte(x0 + 20, y0 + k * h, g.Cells(2, r), 0);
        // texte() adds the margin itself; the symbol is placed in pixels, so m_ is added here.
        const int x = dim(x0), y = dim(y0 + h / 2 + k * h + m_);
        symbole(s, x, y);
        if (s.croix) {
            const int rayon = dim(s.taille);
            c_.deplacer_vers(x - rayon, y);
            c_.tracer_vers(x + rayon, y);
            c_.deplacer_vers(x, y - rayon);
            c_.tracer_vers(x, y + rayon);
        }
        c_.definir_mode_crayon(ModeCrayon::masque);
        ++k;
    }
    if (o_.disposition != 3) return;
    // The ternary diagram's own names of its zones' groups, each beside its colour.
    for (const auto& [groupe, nom] : legendes_zones_ternaire(ternaire_, g)) {
        const Couleur couleur = o_.une_couleur ? o_.couleur_etiquettes : clBlack;
        c_.definir_couleur_police(couleur);
        c_.definir_couleur_crayon(couleur);
        texte(x0 + 20, y0 + k * h, nom, 0);
        // r is half the side of the colour square: a third of the text height, but at least 2
        // pixels so that it does not vanish on a small target.
        const int x = dim(x0), y = dim(y0 + h / 2 + k * h + m_), r = std::max(dim(h) / 3, 2);
        c_.definir_mode_crayon(ModeCrayon::copie);
        c_.definir_style_crayon(StyleCrayon::plein);
        c_.definir_epaisseur_crayon(1);
        c_.definir_style_brosse(StyleBrosse::plein);
        c_.definir_couleur_brosse(couleur_zone(p_.reglages.couleurs_groupes, QString::number(groupe)));
        c_.rectangle(x - r, y - r, x + r, y + r);
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.definir_mode_crayon(ModeCrayon::masque);
        ++k;
    }
}

} // namespace

// garde is built on notes, so it is declared after it and destroyed before it; both outlast the
// drawing.
void dessiner_piper(const Projet& p, const OptionsPiper& o, const Grille& groupes, QChar mode, Canvas& canvas,
                    int larg, int haut, PointsPiper& points, ProblemesDessin& problemes,
                    const DefinitionTernaire& ternaire)
{
    InviteDessin notes(problemes);
    InviteTemporaire garde(notes);
    DessinPiper(p, o, groupes, mode, canvas, larg, haut, points, problemes, ternaire).tout();
}

// Draws with an empty ternary definition. The temporary lives until the call returns, long enough
// for the reference that the drawing object keeps.
void dessiner_piper(const Projet& p, const OptionsPiper& o, const Grille& groupes, QChar mode, Canvas& canvas,
                    int larg, int haut, PointsPiper& points, ProblemesDessin& problemes)
{
    dessiner_piper(p, o, groupes, mode, canvas, larg, haut, points, problemes, DefinitionTernaire{});
}
