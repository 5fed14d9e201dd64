/*
 * Draws a pH against volume diagram on a canvas and hands back the figures behind it. A drawing
 * object lives for a single call and runs its steps in a fixed order, because pen, brush and font
 * settings carry over from one step to the next. The axes, grid, pKa lines and strips come first
 * and are placed with axes_; the model is then read, the titration simulated, and its points
 * placed with sim_, the window the simulation returns. If the model cannot be read, the drawing
 * ends with the axes and strips in place.
 */
#include "render/ph_dessin.h"

#include "core/util_nombres.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Couleur clAqua = 0xFFFF00;
constexpr Couleur clGris = 0xC0C0C0;
constexpr Couleur clVert = 0x008000;
constexpr Couleur clGrisFonce = 0x808080;

// Positions are in thousandths of the width and dim() turns them into pixels; pen widths and
// diameters passed to the helpers are already in pixels. Options, canvas and problem list are held
// by reference and must outlive the object.
class DessinPh : Echelle {
public:
    DessinPh(const OptionsPh& o, QChar mode, Canvas& c, int larg, int haut, ProblemesDessin& pb)
        : Echelle(larg, haut), o_(o), mode_(mode), c_(c), larg_(larg), haut_(haut), pb_(pb)
    {
    }
    ResultatPh tout();

private:
    int entier(const QString& t, int defaut, const QString& champ) { return pb_.entier(t, defaut, champ); }
    // Sets the colour but not the width or style, which stay as the caller left them; lignes_pka()
    // uses this to draw thicker lines.
    void ligne(int x1, int y1, int x2, int y2, Couleur couleur)
    {
        c_.definir_couleur_crayon(couleur);
        c_.deplacer_vers(dim(x1), dim(y1));
        c_.tracer_vers(dim(x2), dim(y2));
    }
    // Text at (x, y) thousandths with an alignment code; the former one comes back.
    void texte(int x, int y, const QString& t, int alignement_texte)
    {
        const int ancien = c_.definir_alignement_texte(alignement_texte);
        c_.texte(dim(x), dim(y), t);
        c_.definir_alignement_texte(ancien);
    }
    // A zero-length line: a round dot of the pen's width.
    void point(QPoint p, int epaisseur, Couleur couleur)
    {
        c_.definir_epaisseur_crayon(std::max(1, epaisseur));
        c_.definir_couleur_crayon(couleur);
        c_.deplacer_vers(dim(p.x()), dim(p.y()));
        c_.tracer_vers(dim(p.x()), dim(p.y()));
    }
    void cercle(QPoint p, int diametre, Couleur couleur)
    {
        c_.definir_epaisseur_crayon(1);
        c_.definir_couleur_crayon(couleur);
        c_.definir_couleur_brosse(couleur);
        c_.definir_style_brosse(StyleBrosse::plein);
        // The far edges are counted from x - r and y - r, so an odd diameter keeps its full size:
        // 5 gives r = 2 and a box from x - 2 to x + 3.
        const int x = dim(p.x()), y = dim(p.y()), r = diametre / 2;
        c_.ellipse(x - r, y - r, x - r + diametre, y - r + diametre);
    }
    bool ph_visible(double pH) const { return pH >= axes_.ph_mini && pH <= axes_.ph_maxi; }
    // std::clamp needs ph_mini not above ph_maxi, otherwise its behaviour is undefined.
    double borne_ph(double pH) const { return std::clamp(pH, axes_.ph_mini, axes_.ph_maxi); }

    void preparation();
    void titre();
    void axe_x();
    void axe_y();
    void echelle_especes();
    void lignes_pka();
    void bande(int n, double transition, Couleur dessus, Couleur dessous);
    void courbes(const ResultatPh& r);
    void especes(const PointTitrage& pt, QPoint xy, int nb_acidites);

    const OptionsPh& o_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    ProblemesDessin& pb_;
    FenetrePh axes_; // as the grid gives them: added volume
    FenetrePh sim_;  // on the simulation's volume scale
    int taille_courbe_ = 2, taille_especes_ = 2;
};

ResultatPh DessinPh::tout()
{
    ResultatPh r;
    preparation();
    titre();
    axes_ = fenetre_ph(o_.axes, pb_);
    c_.definir_gras(false);
    c_.definir_couleur_police(clNavy);
    c_.definir_hauteur_police(dim(22));
    c_.definir_style_brosse(StyleBrosse::vide);
    axe_x();
    axe_y();
    echelle_especes();
    lignes_pka();
    bande(1, o_.ph_virage[0], rgb(200, 220, 220), rgb(255, 185, 255));
    bande(2, o_.ph_virage[1], rgb(255, 185, 255), rgb(240, 240, 240));
    c_.definir_mode_crayon(ModeCrayon::copie);
    c_.definir_style_brosse(StyleBrosse::plein);
    taille_courbe_ = entier(o_.epaisseur_courbe, 2, o_.noms_champs.epaisseur_courbe);
    taille_especes_ = entier(o_.epaisseur_especes, 2, o_.noms_champs.epaisseur_especes);

    // On failure courbe stays false and the axis window serves as the result's window.
    if (!lire_modele_ph(o_, r.modele, pb_)) {
        r.fenetre = axes_;
        return r;
    }
    ModelePh& m = r.modele;
    const double resolution = resolution_ph(o_.resolution, pb_);
    // The volume step comes from the axis span: 25 units at a resolution of 500 give 0.05. It is
    // in the model before volume_initial() and simuler_titrage() receive it.
    m.pas_volume = axes_.plage_v() / resolution;
    if (o_.ph_initial_impose) m.volume_initial_ph = volume_initial(m, o_.ph_initial);
    r.titrage = simuler_titrage(m, axes_, resolution);
    r.courbe = true;
    r.fenetre = r.titrage.fenetre;
    sim_ = r.fenetre;
    r.texte_depart = r.titrage.texte_depart;
    r.texte_equivalences = r.titrage.texte_equivalences;
    // back() on an empty list is undefined; with no points the four concentrations stay 0.
    // Otherwise a share of 0.25 in a 0.1 mol/L sample gives 0.025 mol/L.
    if (!r.titrage.points.empty()) {
        const EspecesPh& e = r.titrage.points.back().especes;
        const double c0 = m.conc_echantillon;
        r.fraction_a = c0 * e.a;
        r.fraction_b = c0 * e.b;
        r.fraction_c = c0 * e.c;
        r.fraction_d = c0 * e.d;
    }
    courbes(r);
    return r;
}

void DessinPh::preparation()
{
    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    if (mode_ != QLatin1Char('e')) c_.remplir_rectangle(0, 0, larg_, haut_);
    c_.definir_epaisseur_crayon(1);
    c_.definir_mode_crayon(ModeCrayon::masque);
    c_.definir_couleur_crayon(clNavy);
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_nom_police(QStringLiteral("ARIAL"));
    c_.definir_couleur_police(clBlack);
    if (mode_ == QLatin1Char('E')) {
        c_.definir_style_brosse(StyleBrosse::vide);
        // dim() expects thousandths of the width, so the pixel height passes through mid() first.
        // The brush is hollow here so that the frame does not paint over its inside.
        c_.rectangle(0, 0, dim(1000), dim(mid(haut_)));
        c_.definir_style_brosse(StyleBrosse::plein);
    }
}

void DessinPh::titre()
{
    c_.definir_hauteur_police(dim(30));
    c_.definir_gras(false);
    if (!o_.titre_visible) return;
    c_.definir_hauteur_police(dim(entier(o_.hauteur_titre, 32, o_.noms_champs.hauteur_titre)));
    c_.definir_gras(o_.titre_gras);
    c_.texte_dans_rectangle(0, dim(30), larg_, haut_, o_.titre, AlignementRectangle::centre);
}

void DessinPh::axe_x()
{
    ligne(100, 900, 900, 900, clAqua);
    for (int i = 0; i <= axes_.nx(); ++i) {
        // Computed from the index rather than by adding up steps, so rounding errors do not build
        // up: from 0 with a step of 5, i = 3 gives 15.
        const double v = axes_.v_mini + i * axes_.v_pas;
        const int x = point_ph(axes_, v, axes_.ph_mini).x();
        ligne(x, 900, x, 910, clAqua);
        texte(x, 910, FloatToStr(v), alignement::centre | alignement::haut);
        ligne(x, 900, x, 100, clGris);
    }
}

void DessinPh::axe_y()
{
    ligne(100, 900, 100, 100, clAqua);
    for (int i = 0; i <= axes_.ny(); ++i) {
        const double pH = axes_.ph_mini + i * axes_.ph_pas;
        const int y = point_ph(axes_, axes_.v_mini, pH).y();
        ligne(100, y, 90, y, clRed);
        texte(85, y + 10, FloatToStr(pH), alignement::droite | alignement::ligne_de_base);
        ligne(100, y, 900, y, clGris);
    }
}

// The species are drawn from 0 % at pH 0 to 100 % at pH 14: their scale, at
// the right edge past the indicator strips.
void DessinPh::echelle_especes()
{
    if (o_.style_especes != 0 && o_.style_especes != 1) return;
    const int hauteur = dim(22);
    c_.definir_hauteur_police(dim(18));
    c_.definir_couleur_police(clGrisFonce);
    // 1000 means no graduation seen yet. The loop keeps the smallest y, that of the highest label,
    // and the percent sign goes 20 above it.
    int haut = 1000;
    for (int pourcent = 0; pourcent <= 100; pourcent += 20) {
        const double pH = pourcent * 14.0 / 100;
        if (!ph_visible(pH)) continue;
        const int y = point_ph(axes_, axes_.v_mini, pH).y();
        texte(995, y + 8, QString::number(pourcent), alignement::droite | alignement::ligne_de_base);
        haut = std::min(haut, y);
    }
    if (haut < 1000)
        texte(995, haut - 20, QStringLiteral("%"), alignement::droite | alignement::ligne_de_base);
    c_.definir_hauteur_police(hauteur);
    c_.definir_couleur_police(clNavy);
}

void DessinPh::lignes_pka()
{
    double pk[3];
    int n = 0;
    pk_cases_cochees(o_, pk, n);
    c_.definir_epaisseur_crayon(2);
    // Only the lines that fall inside the axis window: a zoomed window would
    // otherwise carry them over the title and the labels.
    for (int i = 0; i < n; ++i)
        if (pk[i] <= 15 && ph_visible(pk[i])) {
            const int y = point_ph(axes_, axes_.v_mini, pk[i]).y();
            ligne(100, y, 900, y, clVert);
        }
    c_.definir_epaisseur_crayon(1);
}

// Strip n: 2 volume units wide beyond v maxi, one colour above the transition
// pH (up to 14), the other below it (down to 0), within the axis window.
void DessinPh::bande(int n, double t, Couleur dessus, Couleur dessous)
{
    // With v_maxi = 50, strip 1 covers 50 to 52 and strip 2 covers 52 to 54.
    const double v1 = axes_.v_maxi + 2 * (n - 1), v2 = axes_.v_maxi + 2 * n;
    const auto zone = [&](double ph1, double ph2, Couleur couleur) {
        // Both ends are cut to the window, and a zone wholly outside it collapses to a >= b and is
        // skipped. With a window of 2 to 12 and a transition at 9, the upper zone runs from 9 to
        // 12 and the lower from 2 to 9.
        const double a = borne_ph(ph1), b = borne_ph(ph2);
        if (a >= b) return;
        const QPoint p1 = point_ph(axes_, v1, b), p2 = point_ph(axes_, v2, a);
        c_.definir_couleur_brosse(couleur);
        c_.remplir_rectangle(dim(p1.x()), dim(p1.y()), dim(p2.x()), dim(p2.y()));
    };
    c_.definir_style_brosse(StyleBrosse::plein);
    zone(t, 14, dessus);
    zone(0, t, dessous);
}

void DessinPh::courbes(const ResultatPh& r)
{
    const int mode_courbe = o_.style_courbe;
    const int taille_point = dim(4 * taille_courbe_);
    // The second derivative and the Gran function are dots the size of the curve's.
    const int taille_extra = mode_courbe == 1 ? taille_courbe_ : taille_point;
    bool premier = true;
    QPoint precedent;
    for (const PointTitrage& pt : r.titrage.points) {
        const QPoint xy = point_ph(sim_, pt.x, pt.pH);
        // Points out of the window do not update precedent, so the line joins the last point
        // inside it to the next one inside.
        if (pt.dans_fenetre) {
            if (mode_courbe == 1) {
                if (!premier) {
                    c_.definir_couleur_crayon(clNavy);
                    c_.definir_epaisseur_crayon(std::max(1, taille_courbe_));
                    c_.deplacer_vers(dim(precedent.x()), dim(precedent.y()));
                    c_.tracer_vers(dim(xy.x()), dim(xy.y()));
                }
            } else if (mode_courbe == 2) {
                cercle(xy, taille_point, clNavy);
            } else {
                point(xy, taille_point, clNavy);
            }
            precedent = xy;
            premier = false;
        }
        // This and the Gran value do not depend on dans_fenetre: their own height is tested, so
        // they can appear where the curve is cut off.
        if (o_.derivee_seconde) {
            // Logarithmic scale with the sign dropped: d2 = 0 gives ln 1 = 0 and sits on ph_mini.
            // For |d2| = 0.0001 the term is ln 6, about 1.79, which on a span of 14 pH units lies
            // 2.5 above ph_mini.
            const double y =
                axes_.ph_mini + std::log(500 * std::sqrt(std::abs(pt.d2)) + 1) * axes_.plage_ph() / 10;
            if (ph_visible(y)) point(point_ph(sim_, pt.x, y), taille_extra, clRed);
        }
        if (o_.courbe_gran) {
            const double g = gran_ph(r.modele, pt.x, pt.pH);
            if (g < 14 && ph_visible(axes_.ph_mini + g))
                point(point_ph(sim_, pt.x, axes_.ph_mini + g), taille_extra, clMaroon);
        }
        especes(pt, xy, r.modele.nb_acidites);
    }
}

void DessinPh::especes(const PointTitrage& pt, QPoint xy, int nb_acidites)
{
    if (o_.style_especes != 0 && o_.style_especes != 1) return;
    const double parts[4] = {pt.especes.a, pt.especes.b, pt.especes.c, pt.especes.d};
    const std::array<Couleur, 4>& couleurs = o_.couleurs_especes;
    // One more species than acidities, from 2 up to 4: 1 gives 2, 2 gives 3, 3 or more gives 4.
    const int nb = nb_acidites >= 3 ? 4 : nb_acidites == 2 ? 3 : 2;
    for (int i = 0; i < nb; ++i) {
        const double y = parts[i] * 14; // 0 to 100 % over pH 0 to 14
        if (!ph_visible(y)) continue;
        const QPoint p(xy.x(), point_ph(sim_, pt.x, y).y());
        if (o_.style_especes == 0)
            point(p, std::max(2, dim(2 * taille_especes_)), couleurs[i]);
        else
            cercle(p, dim(4 * taille_especes_), couleurs[i]);
    }
}

} // namespace

// garde is built on notes, and both stay alive until the drawing is finished. The drawing object
// is a temporary that ends with the return statement, so the result must not point into it.
ResultatPh dessiner_ph(const OptionsPh& o, QChar mode, Canvas& canvas, int larg, int haut,
                       ProblemesDessin& problemes)
{
    InviteDessin notes(problemes);
    InviteTemporaire garde(notes);
    return DessinPh(o, mode, canvas, larg, haut, problemes).tout();
}
