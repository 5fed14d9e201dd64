/*
 * Paints the three pictures of a clustering run: the tree with its distance scale and threshold,
 * the row of sample discs and names, and the bars of group counts. The tree and the leaves stop
 * after clearing, leaving a white picture, unless resultat_complet finds the run's tables of
 * matching sizes. Both take their x positions from positions_noeuds_chd, so they line up when
 * drawn at the same width. Colours go through couleur_du_groupe, which gives a group the same
 * colour in all three pictures.
 */
#include "render/chd_dessin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CouleurGdi vert_seuil = 0x008000;

// Leaves the brush solid and white, which the text written afterwards relies on until another
// brush is set.
void effacer(Canvas& canvas, int largeur, int hauteur)
{
    canvas.definir_style_brosse(StyleBrosse::plein);
    canvas.definir_couleur_brosse(clWhite);
    canvas.remplir_rectangle(0, 0, largeur, hauteur);
}

// Half-way values round to even, as the pictures always did.
int arrondi(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Group numbers start at zero and the colours repeat after ten: group 13 takes palette entry 3.
Couleur couleur_du_groupe(int g)
{
    return palette_chd[static_cast<size_t>(g % 10)];
}

// A fusion node takes the group of its first sample.
int groupe_noeud(const EtatCHD& e, int c)
{
    return e.GroupMap[static_cast<size_t>(e.Clusters[static_cast<size_t>(c)].premier)];
}

void ligne(Canvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.deplacer_vers(x1, y1);
    canvas.tracer_vers(x2, y2);
}

// N samples need N - 1 fusions and make 2N - 1 nodes, so 4 samples go with 3 fusions and 7 nodes.
// The drawing loops index these tables without further checks, so this test must come before them.
bool resultat_complet(const EtatCHD& e)
{
    return e.N >= 2 && e.Fusions.size() == static_cast<size_t>(e.N - 1) &&
           e.Clusters.size() == static_cast<size_t>(2 * e.N - 1) &&
           e.GroupMap.size() == static_cast<size_t>(e.N);
}

// A step of 1, 2 or 5 times a power of ten giving about five intervals.
double pas_echelle(double maximum)
{
    // A maximum of 37 gives 7.4 here and a power of 1; 1, 2 and 5 are too small, so the step is
    // 10. A maximum of 0.8 gives 0.16 and a step of 0.2. The maximum must be above zero for the
    // logarithm, which echelle_distances checks first.
    const double brut = maximum / 5;
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * puissance >= brut) return m * puissance;
    return 10 * puissance;
}

// The distances along the left margin: an axis, a tick and a value every step.
void echelle_distances(Canvas& canvas, double maximum, int hauteur)
{
    if (!(maximum > 0) || !std::isfinite(maximum) || hauteur <= 0) return;
    const int x_axe = marge_echelle_chd - 6;
    canvas.definir_couleur_crayon(clBlack);
    canvas.definir_style_crayon(StyleCrayon::plein);
    ligne(canvas, x_axe, 0, x_axe, hauteur);
    canvas.definir_hauteur_police(-10);
    canvas.definir_couleur_police(clBlack);
    // With an empty brush the values are written without a background block over what is already
    // drawn.
    canvas.definir_style_brosse(StyleBrosse::vide);
    const int ancien = canvas.definir_alignement_texte(alignement::droite | alignement::haut);
    const double pas = pas_echelle(maximum);
    const int h_texte = canvas.hauteur_texte(QStringLiteral("0"));
    // The small tolerance keeps the last tick when rounding lifts it just above the maximum: for
    // 0.6 the step is 0.2, and 3 * 0.2 comes out slightly over 0.6 in floating point.
    for (int k = 0; k * pas <= maximum * (1 + 1e-9); ++k) {
        const double d = k * pas;
        const int y = arrondi((1 - d / maximum) * hauteur);
        ligne(canvas, x_axe - 4, y, x_axe, y);
        // The value beside its tick, kept inside the picture.
        const int y_texte = std::clamp(y - h_texte / 2, 0, std::max(hauteur - h_texte, 0));
        canvas.texte(x_axe - 6, y_texte, QString::number(d, 'g', 4));
    }
    // The alignment and the solid brush are put back because later drawing on this canvas would
    // inherit them.
    canvas.definir_alignement_texte(ancien);
    canvas.definir_style_brosse(StyleBrosse::plein);
}

} // namespace

void dessiner_dendrogramme_CHD(Canvas& canvas, const EtatCHD& e, int largeur, int hauteur)
{
    effacer(canvas, largeur, hauteur);
    if (!resultat_complet(e)) return;
    const std::vector<int> position = positions_noeuds_chd(e, largeur);
    const auto x_de = [&](int c) { return position[static_cast<size_t>(c)]; };
    // Distance zero falls at the bottom and maxDist at y = 0. Half of maxDist in a height of 409
    // gives 204.5, which rounds to 204.
    const auto y_de = [&](double d) { return arrondi((1 - d / e.maxDist) * hauteur); };
    // A sample stands at the bottom, a fusion at the height of its distance.
    std::vector<int> y_noeud(position.size(), hauteur);
    // All node heights are filled in before any line is drawn, since a branch ends at the height
    // of the node below it. Samples have no fusion of their own and keep the bottom.
    for (const FusionCHD& f : e.Fusions)
        y_noeud[static_cast<size_t>(f.nouveau)] = y_de(f.Dist);
    canvas.definir_epaisseur_crayon(1);
    canvas.definir_style_crayon(StyleCrayon::plein);
    // Each part hangs from its fusion down to its own: the leaves stand in the
    // tree's order, so no branch crosses or runs over another.
    for (const FusionCHD& f : e.Fusions) {
        const int gi = groupe_noeud(e, f.i), gj = groupe_noeud(e, f.j);
        canvas.definir_couleur_crayon(gi == gj ? couleur_du_groupe(gi) : gris_chd);
        const int y = y_de(f.Dist), xa = x_de(f.i), xb = x_de(f.j);
        ligne(canvas, xa, y, xb, y);
        ligne(canvas, xa, y, xa, y_noeud[static_cast<size_t>(f.i)]);
        ligne(canvas, xb, y, xb, y_noeud[static_cast<size_t>(f.j)]);
    }
    // The bars again in the colour of the group they open, over the verticals.
    for (const FusionCHD& f : e.Fusions) {
        canvas.definir_couleur_crayon(couleur_du_groupe(groupe_noeud(e, f.nouveau)));
        const int y = y_de(f.Dist);
        ligne(canvas, x_de(f.i), y, x_de(f.j), y);
    }
    echelle_distances(canvas, e.maxDist, hauteur);
    // The threshold uses the same scale as the fusions and is drawn last, over the tree. With a
    // height of 409 and a threshold at three quarters of maxDist, 306.75 rounds to 307 and the
    // line lies at y = 102.
    canvas.definir_couleur_crayon(vert_seuil);
    canvas.definir_style_crayon(StyleCrayon::points);
    const int y = hauteur - arrondi(hauteur * e.seuil_reel_chd / e.maxDist);
    ligne(canvas, 0, y, largeur, y);
    canvas.definir_style_crayon(StyleCrayon::plein);
}

void dessiner_feuilles_CHD(Canvas& canvas, const EtatCHD& e, int largeur, int hauteur)
{
    effacer(canvas, largeur, hauteur);
    if (!resultat_complet(e)) return;
    const std::vector<int> position = positions_noeuds_chd(e, largeur);
    // In a picture 25 pixels high the centre is at y = 5, so the discs fill 0 to 10 and the names
    // start at 10.
    const int rayon = 5, y = hauteur - 20;
    canvas.definir_epaisseur_crayon(1);
    canvas.definir_style_crayon(StyleCrayon::plein);
    for (int x = 0; x < e.N; ++x) {
        const Couleur c = couleur_du_groupe(e.GroupMap[static_cast<size_t>(x)]);
        canvas.definir_couleur_crayon(c);
        canvas.definir_couleur_brosse(c);
        const int px = position[static_cast<size_t>(x)];
        canvas.ellipse(px - rayon, y - rayon, px + rayon, y + rayon);
    }
    // The brush goes back to white first, otherwise the names would be written with the last
    // disc's colour still in it.
    canvas.definir_couleur_brosse(clWhite);
    canvas.definir_couleur_police(clBlack);
    for (int x = 0; x < e.N; ++x)
        canvas.texte(position[static_cast<size_t>(x)] - 10, hauteur - 15, e.noms_echantillons_chd[x]);
}

void dessiner_barres_CHD(Canvas& canvas, const EtatCHD& e, int largeur, int hauteur)
{
    effacer(canvas, largeur, hauteur);
    // Taking the smaller of the two counts keeps every index below inside effectifs_groupes_chd.
    // The early return also protects max_element, whose result could not be read for an empty
    // range.
    const int k = std::min(e.nb_groupes_chd, static_cast<int>(e.effectifs_groupes_chd.size()));
    if (k <= 0) return;
    const int plus_grand =
        *std::max_element(e.effectifs_groupes_chd.begin(), e.effectifs_groupes_chd.begin() + k);
    canvas.definir_couleur_police(clBlack);
    // The counts end at the right edge, the longest bar stops short of the widest.
    int largeur_effectifs = 0;
    for (int g = 0; g < k; ++g)
        largeur_effectifs =
            std::max(largeur_effectifs,
                     canvas.largeur_texte(QString::number(e.effectifs_groupes_chd[static_cast<size_t>(g)])));
    // Bars start at x = 60 and leave 10 pixels before the counts. A width of 281 with counts 30
    // pixels wide leaves 176; with counts 20 wide it would leave 186, cut to 180. The lower bound
    // of 1 keeps the length positive in a very narrow picture.
    const int bord = 5, longueur = std::clamp(largeur - bord - largeur_effectifs - 10 - 60, 1, 180);
    for (int g = 0; g < k; ++g) {
        const int effectif = e.effectifs_groupes_chd[static_cast<size_t>(g)];
        // With a longest bar of 180 and a largest group of 40, a group of 10 gets 45 pixels. An
        // empty group gets one pixel.
        double w = plus_grand > 0 ? double(longueur) / plus_grand * effectif : 0;
        if (w == 0) w = 1;
        canvas.definir_couleur_brosse(couleur_du_groupe(g));
        canvas.remplir_rectangle(60, 10 + 20 * g, 60 + arrondi(w), 25 + 20 * g);
        canvas.definir_couleur_brosse(clWhite);
        canvas.texte(5, 10 + 20 * g, QStringLiteral("Groupe %1").arg(g + 1));
        // Right alignment serves the count alone; it is undone in each pass because the next
        // group's name is placed by its left edge.
        const int ancien = canvas.definir_alignement_texte(alignement::droite | alignement::haut);
        canvas.texte(largeur - bord, 10 + 20 * g, QString::number(effectif));
        canvas.definir_alignement_texte(ancien);
    }
}
