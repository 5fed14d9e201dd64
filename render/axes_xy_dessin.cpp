/*
 * Draws the two axes of an XY plot, their ticks, labels and grid lines, and the y = x line, on a
 * canvas. One local class serves both directions: a flag swaps the roles of x and y, so linear and
 * logarithmic drawing are each written once. Data values become thousandths through the frame, and
 * thousandths become canvas units just before a line or text is drawn. The frame must already hold
 * checked bounds and steps, since ticks are computed from it without further messages.
 */
#include "render/axes_xy_dessin.h"

#include "core/util_nombres.h"
#include "render/dessin.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr Couleur gris_decade = rgb(100, 100, 100);

// The flag names the side of the text that touches the point, hence the apparent reversal: text
// standing to the left of x ('g') is right-aligned, and text above y ('h') is bottom-aligned.
int alignement_de(QChar horizontal, QChar vertical)
{
    int a = alignement::gauche;
    if (horizontal == QLatin1Char('c'))
        a = alignement::centre;
    else if (horizontal == QLatin1Char('g'))
        a = alignement::droite;
    if (vertical == QLatin1Char('h'))
        a |= alignement::bas;
    else if (vertical == QLatin1Char('L'))
        a |= alignement::ligne_de_base;
    return a;
}

// One axis of the frame: X runs along the bottom, Y up the left side.
class Axe {
public:
    // The canvas, scale, options and frame are kept by reference, so an Axe must not outlive them;
    // the callers use it as a temporary within one statement.
    Axe(Canvas& canvas, const Echelle& e, const OptionsXY& o, const CadreXY& c, bool est_x, int x0, int y0,
        int tick)
        : cv_(canvas), e_(e), o_(o), c_(c), x_(est_x), x0_(x0), y0_(y0), tick_(tick)
    {
    }

    double mini() const { return x_ ? c_.x_mini : c_.y_mini; }
    double maxi() const { return x_ ? c_.x_maxi : c_.y_maxi; }
    double pas() const { return x_ ? c_.pas_x : c_.pas_y; }
    double debut() const { return x_ ? c_.debut_pas_x : c_.debut_pas_y; }
    int modulo() const { return x_ ? c_.modulo_x : c_.modulo_y; }

    // The other coordinate is given its own minimum, which maps to a share of 0, so the point
    // falls on this axis's line.
    QPoint position(double v) const
    {
        return x_ ? donnees_vers_milliemes(c_, v, c_.y_mini) : donnees_vers_milliemes(c_, c_.x_mini, v);
    }
    void crayon(Couleur c) { cv_.definir_couleur_crayon(couleur_mode(o_, c)); }
    void ligne_axe()
    {
        if (x_)
            ligne_milliemes(cv_, e_, x0_, y0_, x0_ + c_.longueur_x, y0_);
        else
            ligne_milliemes(cv_, e_, x0_, y0_, x0_, y0_ - c_.longueur_y);
    }
    // Ticks point out of the frame: downward for X, because y grows downward, and leftward for Y.
    void graduation(QPoint p, int longueur)
    {
        if (x_)
            ligne_milliemes(cv_, e_, p.x(), p.y(), p.x(), p.y() + longueur);
        else
            ligne_milliemes(cv_, e_, p.x(), p.y(), p.x() - longueur, p.y());
    }
    // Across the whole frame, from the axis to the opposite edge.
    void ligne_grille(QPoint p)
    {
        if (x_)
            ligne_milliemes(cv_, e_, p.x(), p.y(), p.x(), p.y() - c_.longueur_y);
        else
            ligne_milliemes(cv_, e_, p.x(), p.y(), p.x() + c_.longueur_x, p.y());
    }
    // With a tick of 10, Y labels end 15 thousandths left of the axis, and their baseline sits 10
    // below the tick so that the digits stand beside it.
    void etiquette(QPoint p, double v)
    {
        if (x_)
            texte_place(cv_, e_, p.x(), p.y() + tick_, FloatToStr(v), QLatin1Char('c'), QLatin1Char('b'));
        else
            texte_place(cv_, e_, p.x() - 5 - tick_, p.y() + 10, FloatToStr(v), QLatin1Char('g'),
                        QLatin1Char('L'));
    }
    // The sign of the font height is ignored: 6 and -6 both allow labels, 5 and -5 do not.
    bool chiffres() const { return std::abs(cv_.police().hauteur) > 5; }
    // Far enough from both ends of the axis for a label of its own.
    bool interieur(QPoint p) const
    {
        // Both tests are strict: on a frame from 100 to 900, positions 131 to 869 count as
        // interior.
        return x_ ? x0_ + 30 < p.x() && p.x() < x0_ + c_.longueur_x - 30
                  : y0_ - c_.longueur_y + 30 < p.y() && p.y() < y0_ - 30;
    }
    // Exact equality is sound here because positions are already rounded to whole thousandths.
    bool au_bout(QPoint p) const { return x_ ? p.x() == x0_ + c_.longueur_x : p.y() == y0_ - c_.longueur_y; }

    void lineaire();
    void log();
    void dessiner(bool logarithmique) { logarithmique ? log() : lineaire(); }

private:
    void multiple_log(const GraduationLog& g);
    void decade_log(QPoint p, Couleur grille, double v);

    Canvas& cv_;
    const Echelle& e_;
    const OptionsXY& o_;
    const CadreXY& c_;
    bool x_;
    int x0_, y0_, tick_;
};

void Axe::lineaire()
{
    crayon(o_.couleur_axes);
    ligne_axe();
    cv_.definir_couleur_police(couleur_mode(o_, o_.couleur_chiffres));
    // The tick list leaves out the minimum, so its label has to be drawn separately.
    const QPoint origine = position(mini());
    if (chiffres()) etiquette(origine, mini());
    const QPoint fin = position(maxi());
    if (chiffres()) etiquette(fin, maxi());
    crayon(o_.couleur_grille);
    // The far edge of the frame: the right one for X, the top one for Y.
    ligne_grille(fin);
    const long long m = modulo();
    for (const GraduationLineaire& g : graduations_lineaires(mini(), maxi(), debut(), pas())) {
        const QPoint p = position(g.valeur);
        // Ranks can be negative on a reversed axis, where C++ gives a negative remainder. With a
        // modulo of 5, rank -7 gives -2, then 3, a short tick; rank -10 gives 0, a long one.
        const bool longue = ((g.rang % m) + m) % m == 0;
        crayon(o_.couleur_graduations);
        graduation(p, longue ? tick_ : tick_ / 2);
        if (chiffres() && longue) etiquette(p, g.valeur);
        crayon(o_.couleur_grille);
        ligne_grille(p);
    }
}

void Axe::multiple_log(const GraduationLog& g)
{
    const QPoint p = position(g.valeur);
    crayon(clRed);
    graduation(p, tick_ / 2);
    crayon(o_.couleur_grille);
    ligne_grille(p);
    // The step in g.pas grows tenfold per decade. On an axis from 1 to 100 with first tick 0 and
    // step 2, the labelled multiples are 2, 4, 6, 8, then 20, 40, 60, 80.
    if (chiffres() && ((interieur(p) && graduation_log_chiffree(g.valeur, debut(), g.pas)) || au_bout(p)))
        etiquette(p, g.valeur);
}

// Unlike the multiples, a power of ten is labelled without consulting the step; only its distance
// from the ends matters.
void Axe::decade_log(QPoint p, Couleur grille, double v)
{
    crayon(clRed);
    graduation(p, tick_);
    crayon(grille);
    ligne_grille(p);
    if (chiffres() && (interieur(p) || au_bout(p))) etiquette(p, v);
}

void Axe::log()
{
    crayon(o_.couleur_grille);
    ligne_axe();
    cv_.definir_couleur_police(couleur_mode(o_, clNavy));
    etiquette(position(mini()), mini());
    for (const GraduationLog& g : graduations_log(mini(), maxi(), pas())) {
        if (g.decade)
            decade_log(position(g.valeur), gris_decade, g.valeur);
        else
            multiple_log(g);
    }
    // The end of the axis, over whatever grid line lies there.
    decade_log(position(maxi()), couleur_mode(o_, o_.couleur_grille), maxi());
}

} // namespace

Couleur couleur_mode(const OptionsXY& options, Couleur c)
{
    return couleur_selon_mode(c, options.mode_couleurs);
}

void ligne_milliemes(Canvas& canvas, const Echelle& e, int x1, int y1, int x2, int y2)
{
    canvas.deplacer_vers(e.dim(x1), e.dim(y1));
    canvas.tracer_vers(e.dim(x2), e.dim(y2));
}

void texte_place(Canvas& canvas, const Echelle& e, int x, int y, const QString& texte, QChar horizontal,
                 QChar vertical)
{
    canvas.definir_style_brosse(StyleBrosse::vide);
    // The setter hands back the previous alignment, which is put back once the text is drawn.
    const int avant = canvas.definir_alignement_texte(alignement_de(horizontal, vertical));
    canvas.texte(e.dim(x), e.dim(y), texte);
    canvas.definir_alignement_texte(avant);
}

void axe_x_lineaire(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
                    const CadreXY& cadre)
{
    Axe(canvas, e, options, cadre, true, x0, y0, tick).lineaire();
}

void axe_y_lineaire(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
                    const CadreXY& cadre)
{
    Axe(canvas, e, options, cadre, false, x0, y0, tick).lineaire();
}

void axe_x_log(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
               const CadreXY& cadre)
{
    Axe(canvas, e, options, cadre, true, x0, y0, tick).log();
}

void axe_y_log(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
               const CadreXY& cadre)
{
    Axe(canvas, e, options, cadre, false, x0, y0, tick).log();
}

void dessiner_axes_xy(Canvas& canvas, const Echelle& e, const OptionsXY& options, const Grille& axes,
                      ProblemesDessin& problemes, const CadreXY& c)
{
    using namespace grille_axes_xy;
    // The font height must be set before each axis is drawn: labels use the canvas's current font,
    // and its height also decides whether they appear.
    const auto taille_de = [&](int ligne, const QString& champ) {
        canvas.definir_hauteur_police(e.dim(problemes.entier(axes.Cells(taille, ligne), 22, champ)));
    };
    taille_de(ligne_x, QStringLiteral("taille X"));
    Axe(canvas, e, options, c, true, c.x_origine, c.y_origine, 10).dessiner(c.log_x);
    taille_de(ligne_y, QStringLiteral("taille Y"));
    Axe(canvas, e, options, c, false, c.x_origine, c.y_origine, 10).dessiner(c.log_y);
}

void bissectrice(Canvas& canvas, const Echelle& e, const OptionsXY& options, const CadreXY& c)
{
    // Taking the minimum and maximum of each pair makes reversed axes work too. With X from 0 to
    // 10 and Y from 20 down to 5, the line runs from 5 to 10.
    const double debut = std::max(std::min(c.x_mini, c.x_maxi), std::min(c.y_mini, c.y_maxi));
    const double fin = std::min(std::max(c.x_mini, c.x_maxi), std::max(c.y_mini, c.y_maxi));
    if (debut > fin) return;
    canvas.definir_couleur_crayon(couleur_mode(options, options.couleur_grille));
    const QPoint a = donnees_vers_milliemes(c, debut, debut);
    const QPoint b = donnees_vers_milliemes(c, fin, fin);
    ligne_milliemes(canvas, e, a.x(), a.y(), b.x(), b.y());
}
