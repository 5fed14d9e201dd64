/*
 * Paints the mineral stability diagram on a canvas: a raster of mineral fields, graduated axes,
 * mineral names, silica saturation lines and the project's water analyses. dessiner_korjinski
 * builds a one-shot DessinKorjinski, whose tout() runs the steps in a fixed order on shared axes_
 * and z_. Positions go from log values to thousandths of the drawing through donnees_vers_mille,
 * then to pixels through dim. Drawing also writes back: the third-variable caption and measured
 * ranges go into the options, the placed waters into the points table, and the complaints into
 * ProblemesDessin. The remaining functions supply default settings, read the axis grid, convert
 * pixels back to values and word the texts for points and lines.
 */
#include "render/korjinski_dessin.h"
#include "core/projet.h"

#include "render/axes_xy_dessin.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Couleur clSilver = rgb(192, 192, 192);
// Far-away positions stop here: outside the frame, and dim cannot overflow.
constexpr double limite_milliemes = 100000;
// Inclusive limit for the mesh: 1000 intervals mean 1001 nodes each way, so about a million calls
// to mineral_stable.
constexpr int resolution_max = 1000;
// The plot frame, thousandths, both ways.
constexpr int cadre_min = 100, cadre_max = 900;

// Rounds a position to int after clamping it, because converting an out-of-range double to int is
// undefined. Infinities go to the limit of their sign; NaN fails the v < 0 test and goes to the
// positive limit.
int arrondi_borne(double v)
{
    if (!std::isfinite(v)) v = v < 0 ? -limite_milliemes : limite_milliemes;
    return static_cast<int>(std::nearbyint(std::clamp(v, -limite_milliemes, limite_milliemes)));
}

// Rows of a group table, by column.
using StyleKorjinski = StyleGroupe;

// Holds references to everything it is given, so it must not outlive the call that builds it. The
// Echelle base does the pixel conversion and is passed as *this to the shared drawing helpers.
class DessinKorjinski : Echelle {
public:
    DessinKorjinski(const Projet& p, OptionsDessinKorjinski& o, QChar mode, Canvas& c, int larg, int haut,
                    TableKorjinski& t, const Grille& groupes, TablePoints& points, ProblemesDessin& pb)
        : Echelle(larg, haut), p_(p), o_(o), mode_(mode), c_(c), larg_(larg), haut_(haut), table_(t),
          groupes_(groupes), points_(points), pb_(pb)
    {
    }
    ResultatKorjinski tout();

private:
    int entier(const QString& t, int defaut, const QString& champ) { return pb_.entier(t, defaut, champ); }
    Couleur couleur(Couleur c) const { return couleur_selon_mode(c, o_.mode_couleur); }
    void ligne(int x1, int y1, int x2, int y2) { ligne_milliemes(c_, *this, x1, y1, x2, y2); }
    void mille(double x, double y, int& mx, int& my) const { donnees_vers_mille(axes_, x, y, mx, my); }

    void preparation();
    void titres();
    void champs_stabilite();
    void axe_x_korj(int n);
    void axe_y_korj(int n);
    void noms_et_silice();
    void echantillons(ResultatKorjinski& r);
    void plages(const ResultatKorjinski& r);
    StyleKorjinski style(int rang, const QString& groupe);
    void symbole_echantillon(const StyleKorjinski& s, int x, int y);
    // An arrow inside the frame, its tip on the edge (thousandths) where the
    // water went out; returns where the symbol goes, behind it.
    QPoint fleche_bord(const StyleKorjinski& s, QPoint pointe, int sens_x, int sens_y);

    const Projet& p_;
    OptionsDessinKorjinski& o_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    TableKorjinski& table_;
    const Grille& groupes_;
    TablePoints& points_;
    ProblemesDessin& pb_;
    // Filled by tout() before the first call to mille(), which divides by its ranges.
    AxesKorjinski axes_;
    // Parsed from valeur_tiers in champs_stabilite and read again in noms_et_silice, so that both
    // query the same cut of the activity space.
    double z_ = 0;
};

// The order matters: preparation erases the surface, the fields are painted over the whole frame,
// and grid lines, names and waters must come after them to stay visible. plages comes last because
// it needs the ranges that echantillons collects in r.
ResultatKorjinski DessinKorjinski::tout()
{
    ResultatKorjinski r;
    preparation();
    titres();
    axes_ = axes_korjinski(o_.grille_axes);
    c_.definir_couleur_police(couleur(clNavy));
    c_.definir_hauteur_police(dim(22));
    champs_stabilite();
    axe_x_korj(axes_.nx);
    axe_y_korj(axes_.ny);
    noms_et_silice();
    echantillons(r);
    plages(r);
    return r;
}

void DessinKorjinski::preparation()
{
    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.remplir_rectangle(0, 0, larg_, haut_);
    c_.definir_epaisseur_crayon(1);
    // The mask pen mode set here stays in force until a later step selects copy mode; the field,
    // axis and arrow code each do so before drawing.
    c_.definir_mode_crayon(ModeCrayon::masque);
    c_.definir_couleur_crayon(couleur(clNavy));
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_police(o_.police_options);
    c_.definir_couleur_police(couleur(clBlack));
    // Mode 'E' adds an unfilled outline 1000 thousandths wide and as high as the surface; mid
    // turns the pixel height into thousandths and dim turns it back.
    if (mode_ == QLatin1Char('E')) {
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.rectangle(0, 0, dim(1000), dim(mid(haut_)));
    }
}

void DessinKorjinski::titres()
{
    c_.definir_police(o_.police_options);
    c_.definir_couleur_police(couleur(o_.police_options.couleur));
    c_.definir_hauteur_police(dim(30));
    c_.definir_style_brosse(StyleBrosse::vide);
    const QStringList& temperatures = items_temperatures_korjinski();
    const QStringList& items = items_axes_korjinski();
    c_.texte_dans_rectangle(0, dim(940), larg_, haut_, o_.titre_x, AlignementRectangle::centre);
    c_.texte_dans_rectangle(dim(40), dim(50), dim(500), haut_, o_.titre_y, AlignementRectangle::gauche);
    // value() gives an empty string for an index outside the list, so a bad temperature index
    // leaves the title without a temperature instead of failing.
    c_.texte_dans_rectangle(dim(40), dim(50), dim(950), haut_, o_.titre + temperatures.value(o_.temperature),
                            AlignementRectangle::droite);
    // Stored in the options as well as drawn, so the caller can read the caption afterwards. It
    // uses the text as typed, not the parsed number: axis 2 with "-3" gives "Log K+/H+=-3".
    o_.texte_calcule = items.value(o_.axe_tiers) + QLatin1Char('=') + o_.valeur_tiers;
    c_.texte_dans_rectangle(dim(40), dim(960), dim(950), haut_, o_.texte_calcule,
                            AlignementRectangle::droite);
}

// Colours the frame by asking for the most stable mineral at each node of a regular mesh.
// preparer_stabilite must run first: it rebuilds the mineral records from the table and sets the
// temperature that mineral_stable uses.
void DessinKorjinski::champs_stabilite()
{
    // Through the drawing's own invite: the message goes into the notes.
    const QString inutilisables = table_.preparer_stabilite(o_);
    Q_UNUSED(inutilisables);
    // The flags are fresh from the rebuild just above. With nothing ticked the raster is still
    // painted, with colour entry -1, and the note explains the empty fields.
    bool un_coche = false;
    for (int i = 1; i <= n_max_min; ++i)
        un_coche = un_coche || table_.mineral[static_cast<size_t>(i)].flag;
    if (!un_coche) pb_.noter(ww(1430));

    // A mesh outside 1..1000 is reported and replaced by 25; this also keeps zero out of the
    // divisions below.
    int res = entier(o_.maille, 25, o_.noms_champs.maille);
    if (res < 1 || res > resolution_max) {
        pb_.noter(ww(1431).arg(resolution_max).arg(res));
        res = 25;
    }
    const double dx = axes_.x_plage / res, dy = axes_.y_plage / res;
    // Half a cell in pixels. With res = 25 a cell is 800 / 25 = 32 thousandths, so the half is
    // dim(16) plus one pixel; that extra pixel makes neighbours overlap, hiding gaps left by
    // rounding.
    const int hw = dim(static_cast<int>(std::nearbyint(800.0 / res)) / 2) + 1, hh = hw;
    z_ = str_en_reel(o_.valeur_tiers);
    const int L = dim(100), B = dim(900), R = dim(900), T = dim(100);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.definir_mode_crayon(ModeCrayon::copie);
    // Each node paints a cell centred on it, cut at the frame. The nodes of a
    // column that share a mineral are painted as one rectangle, in the same
    // order: the same pixels as cell by cell, a thousand times fewer calls at
    // fine resolutions.
    for (int i = 0; i <= res; ++i) {
        // Nodes run from 0 to res inclusive, so the first and last columns are centred on the
        // frame edges and lose their outer half to the clipping.
        const double x = axes_.x_mini + i * dx;
        int k_courant = 0, haut = 0, bas = 0, gauche = 0, droite = 0;
        bool en_cours = false;
        // Paints the run gathered so far. k_courant may be -1, which CouleursMineraux accepts
        // because it shifts its index by one. Pen and brush share the colour, so no cell outline
        // shows.
        const auto peindre = [&] {
            const Couleur cf = couleur(table_.couleurs_mineraux[k_courant]);
            c_.definir_couleur_brosse(cf);
            c_.definir_couleur_crayon(cf);
            c_.rectangle(gauche, haut, droite, bas);
        };
        for (int j = 0; j <= res; ++j) {
            const double y = axes_.y_mini + j * dy;
            int mx = 0, my = 0;
            mille(x, y, mx, my);
            const int k = table_.mineral_stable(x, y, z_, o_);
            const int h = std::max(dim(my) - hh, T), b = std::min(dim(my) + hh, B);
            // Same mineral as the node before: the rectangle grows to cover this cell too. Pixels
            // decrease as y increases, so it is normally the top edge that moves.
            if (en_cours && k == k_courant) {
                haut = std::min(haut, h);
                bas = std::max(bas, b);
                continue;
            }
            if (en_cours) peindre();
            en_cours = true;
            k_courant = k;
            haut = h;
            bas = b;
            // Set once per run, because mx depends on x alone and is the same for the whole
            // column.
            gauche = std::max(dim(mx) - hw, L);
            droite = std::min(dim(mx) + hw, R);
        }
        // The last run of a column has no change of mineral after it to trigger its painting.
        if (en_cours) peindre();
    }
}

// Draws n + 1 graduations, each with a red tick, its value and a silver line across the frame.
// With the default axis -4..8 and step 1, n is 12 and the value 2 falls at 6 / 12 * 800 + 100 =
// 500 thousandths.
void DessinKorjinski::axe_x_korj(int n)
{
    c_.definir_mode_crayon(ModeCrayon::copie);
    c_.definir_couleur_crayon(couleur(clSilver));
    ligne(100, 900, 900, 900);
    for (int k = 0; k <= n; ++k) {
        const double v = axes_.x_mini + k * axes_.x_pas;
        int mx = 0, my = 0;
        mille(v, axes_.y_mini, mx, my);
        c_.definir_couleur_crayon(couleur(clRed));
        ligne(mx, 900, mx, 910);
        texte_place(c_, *this, mx, 910, FloatToStr(v), QLatin1Char('c'), QLatin1Char('b'));
        c_.definir_couleur_crayon(couleur(clSilver));
        ligne(mx, 900, mx, 100);
    }
}

// Same scheme as axe_x_korj, but without setting the pen mode, so it relies on the copy mode
// chosen by the steps before it. On the default axis -5..10 the value -5 is at 900 and 10 at 100,
// since thousandths grow downwards.
void DessinKorjinski::axe_y_korj(int n)
{
    c_.definir_couleur_crayon(couleur(clSilver));
    ligne(100, 900, 100, 100);
    for (int k = 0; k <= n; ++k) {
        const double v = axes_.y_mini + k * axes_.y_pas;
        int mx = 0, my = 0;
        mille(axes_.x_mini, v, mx, my);
        c_.definir_couleur_crayon(couleur(clRed));
        ligne(100, my, 90, my);
        texte_place(c_, *this, 85, my + 10, FloatToStr(v), QLatin1Char('g'), QLatin1Char('L'));
        c_.definir_couleur_crayon(couleur(clSilver));
        ligne(100, my, 900, my);
    }
}

// Makes two independent additions per table row: the mineral's name at the X and Y stored in the
// table, and, for quartz and amorphous silica, a dashed saturation line.
void DessinKorjinski::noms_et_silice()
{
    const Grille& g = table_.grille;
    // "(x)" is the selection column and "X" the stored name position; the two are easily confused.
    // A missing column gives a negative index, which the cellule lambda turns into an empty cell.
    const int c_x = g.colonneEntete(u"(x)"), c_X = g.colonneEntete(u"X"), c_Y = g.colonneEntete(u"Y");
    const int c_lgk = g.colonneEntete(u"lgK(25)");
    const int h_noms = entier(o_.hauteur_mineraux, 30, o_.noms_champs.hauteur_mineraux);
    const int h_silice = entier(o_.hauteur_textes, 20, o_.noms_champs.hauteur_textes);
    const auto cellule = [&](int c, int r) { return c >= 0 ? g.cellule(c, r) : QStringView(); };
    // The saturation line is vertical at x = log K, which has a meaning only when dissolved silica
    // is the horizontal axis.
    const bool silice = o_.axe_x == 0;
    // Rows beyond n_max_min have no record and no colour entry, so the loop stops there even if
    // the grid is longer.
    const int dernier = std::min(g.RowCount() - 1, n_max_min);
    for (int i = 1; i <= dernier; ++i) {
        const QString nom = g.Cells(0, i);
        const QStringView cx = vue_trim(cellule(c_X, i)), cy = vue_trim(cellule(c_Y, i));
        if (!cx.isEmpty() && !cy.isEmpty()) {
            const double a = str_en_reel(cx), b = str_en_reel(cy);
            if (axes_.x_mini <= a && a <= axes_.x_maxi && axes_.y_mini <= b && b <= axes_.y_maxi) {
                // The background is the colour of the mineral that is stable at the name's
                // position, which need not be the mineral named. A name lying where nothing is
                // stable is not drawn.
                const int k = table_.mineral_stable(a, b, z_, o_);
                if (k >= 1) {
                    int mx = 0, my = 0;
                    mille(a, b, mx, my);
                    c_.definir_style_brosse(StyleBrosse::plein);
                    c_.definir_couleur_brosse(couleur(table_.couleurs_mineraux[k]));
                    c_.definir_fond_opaque(true);
                    c_.definir_hauteur_police(dim(h_noms));
                    c_.definir_couleur_police(couleur(clBlack));
                    c_.texte(dim(mx), dim(my), nom);
                }
            }
        }
        // From here on only ticked silica minerals matter; a name without a position still reaches
        // this test because the block above does not skip the row.
        if (!silice || vue_trim(cellule(c_x, i)) != u"x" || c_lgk < 0) continue;
        const QString maj = nom.toUpper();
        // Horizontal shift of the label from its line, in thousandths: quartz starts 50 to the
        // left, amorphous silica 5 to the right. Other names leave the loop here, and a name
        // containing both words counts as quartz.
        int decalage = 0;
        if (maj.contains(QStringLiteral("QUARTZ")))
            decalage = -50;
        else if (maj.contains(QStringLiteral("SILICE AMORPHE")))
            decalage = 5;
        else
            continue;
        // Relies on the six log K columns being adjacent and in temperature order, starting at
        // "lgK(25)": index 2 reads the third of them, 100 °C.
        const QString texte_k = trim_gauche_droite(cellule(c_lgk + std::clamp(o_.temperature, 0, 5), i));
        if (!est_nombre(texte_k)) {
            pb_.noter(ww(1432).arg(nom, items_temperatures_korjinski().value(o_.temperature)));
            continue;
        }
        const double v = str_en_reel(texte_k);
        int mx = 0, ty = 0, bx = 0, by = 0;
        // Both ends share the same x; y_maxi and y_mini give the top and bottom of the frame, 100
        // and 900.
        mille(v, axes_.y_maxi, mx, ty);
        mille(v, axes_.y_mini, bx, by);
        c_.definir_fond_opaque(false);
        c_.definir_hauteur_police(dim(h_silice));
        c_.definir_couleur_police(couleur(o_.couleur_textes));
        c_.texte(dim(mx + decalage), dim(ty + 2), nom);
        c_.definir_couleur_crayon(couleur(o_.couleur_textes));
        c_.definir_style_crayon(StyleCrayon::tirets);
        c_.definir_mode_crayon(ModeCrayon::copie);
        ligne(mx, ty, mx, by);
        // The solid pen and opaque text background are put back so that the dashes and
        // transparency stay confined to this line and its label.
        c_.definir_style_crayon(StyleCrayon::plein);
        c_.definir_fond_opaque(true);
    }
}

// The row r found in the project's legend is used directly as a row of the groups table, so both
// must list the groups in the same order. If the groups table is shorter, a default style is used
// with the group's own colours.
StyleKorjinski DessinKorjinski::style(int r, const QString& groupe)
{
    if (r < groupes_.RowCount()) return style_groupe(p_, groupes_, r, groupe, o_.mode_couleur, pb_);
    StyleKorjinski s;
    couleur_groupe(p_, o_.mode_couleur, groupe, s.bord, s.fond);
    return s;
}

void DessinKorjinski::symbole_echantillon(const StyleKorjinski& s, int x, int y)
{
    symbole_groupe(c_, *this, s, dim(x), dim(y));
    c_.definir_epaisseur_crayon(1);
}

// Works in thousandths. At least one of sens_x and sens_y must be nonzero, otherwise n is 0 and
// the direction is undefined. For a water out on the right with taille 10 and the tip at x = 900,
// the symbol centre is at 900 - 32 = 868 and the shaft runs from 878 to 900, so it starts clear of
// the centre.
QPoint DessinKorjinski::fleche_bord(const StyleKorjinski& s, QPoint pointe, int sens_x, int sens_y)
{
    constexpr double longueur = 22, barbe = 8;
    const double n = std::hypot(sens_x, sens_y);
    const double ux = sens_x / n, uy = sens_y / n;
    const QPointF bout(pointe);
    const QPointF centre = bout - QPointF(ux, uy) * (s.taille + longueur);
    const QPointF queue = centre + QPointF(ux, uy) * s.taille;
    // Pen width, mode and colour are restored from this copy at the end; the style stays solid.
    const EtatCanvas avant = c_.etat();
    c_.definir_epaisseur_crayon(std::max(1, dim(s.epais)));
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_mode_crayon(ModeCrayon::copie);
    c_.definir_couleur_crayon(s.bord);
    const auto trait = [&](QPointF a, QPointF b) {
        ligne(arrondi_borne(a.x()), arrondi_borne(a.y()), arrondi_borne(b.x()), arrondi_borne(b.y()));
    };
    trait(queue, bout);
    // The two barbs, 30 degrees either side of the shaft, back inside.
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    // Each barb is the reversed direction turned one way or the other. For an arrow pointing right
    // they end about 6.9 behind the tip and 4 above or below it.
    for (int k : {-1, 1})
        trait(bout, bout + QPointF(-(ux * c30 - k * uy * s30), -(uy * c30 + k * ux * s30)) * barbe);
    c_.definir_epaisseur_crayon(avant.epaisseur_crayon);
    c_.definir_mode_crayon(avant.mode_crayon);
    c_.definir_couleur_crayon(avant.couleur_crayon);
    return {arrondi_borne(centre.x()), arrondi_borne(centre.y())};
}

// Places the analyses marked in the "Korjinski" column, fills points_ from index 1 and collects
// ranges and counts in r. Missing values and unknown groups are gathered during the loop and noted
// once after it, instead of one message per water.
void DessinKorjinski::echantillons(ResultatKorjinski& r)
{
    agrandir_points(points_, p_.nb_analyse);
    // Clears the positions left in the table by an earlier drawing, since fewer waters may be
    // placed this time.
    for (int i = 1; i <= p_.nb_analyse; ++i) {
        points_[static_cast<size_t>(i)].x = 0;
        points_[static_cast<size_t>(i)].y = 0;
    }
    const Grille& table = p_.tableau.analyses;
    const Grille& legende = p_.tableau.legende;
    const int c_korj = table.colonneEntete(u"Korjinski");
    const int c_groupe = table.colonneEntete(u"Groupe");
    static const char16_t* colonnes_etiquette[] = {u"Libellé", u"Nom", u"n", u"Date"};
    // Choices 1 to 4 pick a label column; any other value gives -1, and so no labels.
    const int c_etiquette = o_.texte_points >= 1 && o_.texte_points <= 4
                                ? table.colonneEntete(colonnes_etiquette[o_.texte_points - 1])
                                : -1;
    const int h_etiquette = entier(o_.hauteur_textes, 20, o_.noms_champs.hauteur_textes);
    const auto cellule = [&](int c, int i) { return c >= 0 ? table.cellule(c, i) : QStringView(); };
    // Widens a range to include v; the first value becomes both ends, so an empty optional means
    // that no value was seen.
    const auto suivre = [](std::optional<double>& mini, std::optional<double>& maxi, double v) {
        mini = mini ? std::min(*mini, v) : v;
        maxi = maxi ? std::max(*maxi, v) : v;
    };
    QStringList sans_valeur, groupes_inconnus;
    int marquees = 0;

    for (int i = 1; i <= p_.nb_analyse && i < table.RowCount(); ++i) {
        if (vue_trim(cellule(c_korj, i)).isEmpty()) continue;
        ++marquees;
        const std::optional<double> x = valeur_korjinski(p_, o_.axe_x, i);
        const std::optional<double> y = valeur_korjinski(p_, o_.axe_y, i);
        const std::optional<double> z = valeur_korjinski(p_, o_.axe_tiers, i);
        // Ranges are updated before the test for missing coordinates, so a water with an x but no
        // y still counts in the x range. Values beyond the frame count as well.
        if (x) suivre(r.x_min, r.x_max, *x);
        if (y) suivre(r.y_min, r.y_max, *y);
        if (z) suivre(r.z_min, r.z_max, *z);
        // The third variable is only the plane's cut: a water lacking it is still placed.
        if (!x || !y) {
            ++r.echantillons_sans_valeur;
            sans_valeur.append(QString::number(i));
            continue;
        }
        int mx = 0, my = 0;
        mille(*x, *y, mx, my);
        // Beyond the frame a water sits on its edge, behind an arrow pointing
        // the way it went out; never over the tick labels.
        const int sens_x = mx < cadre_min ? -1 : mx > cadre_max ? 1 : 0;
        const int sens_y = my < cadre_min ? -1 : my > cadre_max ? 1 : 0;
        const QPoint bord(std::clamp(mx, cadre_min, cadre_max), std::clamp(my, cadre_min, cadre_max));
        ++r.nb_points;
        if (static_cast<size_t>(r.nb_points) >= points_.size()) agrandir_points(points_, r.nb_points);
        // The reference is taken after the possible enlargement, which could move the entries. The
        // index counts placed waters, not analyses; p.ligne keeps the link to the table row.
        point_dessin& p = points_[static_cast<size_t>(r.nb_points)];
        p.x = mx;
        p.y = my;
        p.ligne = i;
        p.code = QLatin1Char(' ');

        const QString g = trim_gauche_droite(cellule(c_groupe, i));
        // A water without a group, or with one absent from the legend, keeps its entry in points_
        // and its place in nb_points, but gets no symbol.
        if (g.isEmpty()) continue;
        int rang = -1;
        // Compares without regard to case, skips the header row and stops at the first match.
        for (int l = 1; l < legende.RowCount() && rang < 0; ++l)
            if (legende.cellule(0, l).compare(g, Qt::CaseInsensitive) == 0) rang = l;
        if (rang < 1) {
            if (!groupes_inconnus.contains(g)) groupes_inconnus.append(g);
            continue;
        }
        const StyleKorjinski s = style(rang, g);
        if (sens_x != 0 || sens_y != 0) {
            const QPoint centre = fleche_bord(s, bord, sens_x, sens_y);
            mx = centre.x();
            my = centre.y();
            // The entry now follows the symbol drawn behind the arrow, instead of the position
            // outside the frame recorded above.
            p.x = mx;
            p.y = my;
            ++r.hors_cadre;
        }
        symbole_echantillon(s, mx, my);
        if (c_etiquette >= 0) {
            c_.definir_hauteur_police(dim(h_etiquette));
            c_.definir_mode_crayon(ModeCrayon::copie);
            c_.definir_couleur_police(couleur(o_.couleur_textes));
            texte_place(c_, *this, mx + dim(s.taille) + 2, my, trim_gauche_droite(cellule(c_etiquette, i)),
                        QLatin1Char('d'), QLatin1Char('b'));
        }
    }

    // Joins at most 20 entries: 25 analyses give the first 20 followed by ", ...".
    const auto liste = [](const QStringList& l) {
        QString t = l.mid(0, 20).join(QStringLiteral(", "));
        if (l.size() > 20) t += QStringLiteral(", ...");
        return t;
    };
    // An empty plot says why.
    if (marquees == 0 && p_.nb_analyse > 0) pb_.noter(ww(2000));
    if (!sans_valeur.isEmpty()) pb_.noter(ww(1433).arg(liste(sans_valeur)));
    for (const QString& g : groupes_inconnus)
        pb_.noter(ww(1434).arg(g));
}

// Writes the measured minimum and maximum of each variable into the minLU and maxLU columns,
// leaving the mini, maxi and pas that the user sets. A variable without values gets empty cells,
// which clears those of an earlier drawing. A grid too small for these cells is left alone.
void DessinKorjinski::plages(const ResultatKorjinski& r)
{
    Grille& g = o_.grille_axes;
    if (g.RowCount() <= ligne_axes_korj::Z || g.ColCount() <= col_axes_korj::maxLU) return;
    const auto ecrire = [&](int ligne, const std::optional<double>& mini, const std::optional<double>& maxi) {
        g.setCells(col_axes_korj::minLU, ligne, mini ? reel_en_chaine(*mini, 7, 3) : QString());
        g.setCells(col_axes_korj::maxLU, ligne, maxi ? reel_en_chaine(*maxi, 7, 3) : QString());
    };
    ecrire(ligne_axes_korj::X, r.x_min, r.x_max);
    ecrire(ligne_axes_korj::Y, r.y_min, r.y_max);
    ecrire(ligne_axes_korj::Z, r.z_min, r.z_max);
}

} // namespace

// The order is a contract: the axis indexes in the options select from this list and, in
// valeur_korjinski, from the ions and pH factors.
const QStringList& items_axes_korjinski()
{
    static const QStringList items = {QStringLiteral("Log H4SiO4"), QStringLiteral("Log Na+/H+"),
                                      QStringLiteral("Log K+/H+"), QStringLiteral("Log Ca++/H+²"),
                                      QStringLiteral("Log Mg++/H+²")};
    return items;
}

// Same order as log_KT and the log K columns of the mineral table, so one index serves all three.
const QStringList& items_temperatures_korjinski()
{
    static const QStringList items = {QStringLiteral("25 °C"),  QStringLiteral("50 °C"),
                                      QStringLiteral("100 °C"), QStringLiteral("150 °C"),
                                      QStringLiteral("200 °C"), QStringLiteral("250 °C")};
    return items;
}

// Lays out the axis settings with default bounds for X and Y. Z gets only its name, because the
// third variable is held at one value and has no drawn axis.
void init_StringGrid2_korjinski(Grille& g)
{
    Grille::Lot lot(g);
    g.setColCount(6);
    g.setRowCount(4);
    const char16_t* entetes[] = {u"", u"mini", u"maxi", u"pas", u"minLU", u"maxLU"};
    for (int c = 0; c < 6; ++c)
        g.setCells(c, 0, QString::fromUtf16(entetes[c]));
    const char16_t* lignes[] = {u"X", u"Y", u"Z"};
    for (int r = 1; r <= 3; ++r)
        g.setCells(0, r, QString::fromUtf16(lignes[r - 1]));
    // Listed in the order of columns 1 to 3: mini, maxi, pas.
    const char16_t* x[] = {u"-4", u"8", u"1"};
    const char16_t* y[] = {u"-5", u"10", u"1"};
    for (int c = 0; c < 3; ++c) {
        g.setCells(c + 1, ligne_axes_korj::X, QString::fromUtf16(x[c]));
        g.setCells(c + 1, ligne_axes_korj::Y, QString::fromUtf16(y[c]));
    }
}

OptionsDessinKorjinski::OptionsDessinKorjinski()
{
    temperature = 2; // 100 °C
    police_options.nom = QStringLiteral("ARIAL");
    init_StringGrid2_korjinski(grille_axes);
}

// Reads the two drawn axes and replaces zeros, so that neither the range nor the step is 0 when
// later code divides by them.
AxesKorjinski axes_korjinski(const Grille& g)
{
    AxesKorjinski a;
    const auto lire = [&](int ligne, double& mini, double& maxi, double& pas, double& plage, int& n) {
        mini = str_en_reel(g.cellule(col_axes_korj::mini, ligne));
        maxi = str_en_reel(g.cellule(col_axes_korj::maxi, ligne));
        pas = std::abs(str_en_reel(g.cellule(col_axes_korj::pas, ligne)));
        plage = maxi - mini;
        // Equal bounds get an artificial range of 1000. If the step is 0 as well, both step
        // fallbacks apply in turn and it becomes 1000, giving n = 1. With bounds -4 and 8 and no
        // step, the first fallback gives 12, so just the two ends are graduated.
        if (plage == 0) plage = 1000;
        if (pas == 0) pas = std::abs(maxi - mini);
        if (pas == 0) pas = std::abs(plage);
        // The cap is applied while the count is still a double, so a tiny step can neither
        // overflow the conversion nor draw an endless axis.
        n = static_cast<int>(std::nearbyint(std::min(std::abs(plage) / pas, double(graduations_max_korj))));
    };
    lire(ligne_axes_korj::X, a.x_mini, a.x_maxi, a.x_pas, a.x_plage, a.nx);
    lire(ligne_axes_korj::Y, a.y_mini, a.y_maxi, a.y_pas, a.y_plage, a.ny);
    return a;
}

// Maps the axis ranges onto 100..900 thousandths, with y reversed because the drawing grows
// downwards. Both ranges must be nonzero, which axes_korjinski ensures.
void donnees_vers_mille(const AxesKorjinski& a, double x, double y, int& mx, int& my)
{
    mx = arrondi_borne((x - a.x_mini) / a.x_plage * 800 + 100);
    my = arrondi_borne(900 - (y - a.y_mini) / a.y_plage * 800);
}

// Inverse of donnees_vers_mille, starting from pixels: 500 thousandths on the default x axis gives
// -4 + 400 * 12 / 800 = 2. A pixel outside the frame gives a value beyond the axis bounds.
void pixel_vers_donnees(const AxesKorjinski& a, const Echelle& e, int px, int py, double& x, double& y)
{
    x = a.x_mini + (e.mid(px) - 100) * a.x_plage / 800;
    y = a.y_mini + (900 - e.mid(py)) * a.y_plage / 800;
}

// Gives the log of the molar concentration, plus the pH times the power of H+ in the ratio, since
// -log H+ is the pH. Sodium at 10 mmol and pH 7 gives -2 + 7 = 5; calcium at 1 mmol and pH 8 gives
// -3 + 16 = 13.
std::optional<double> valeur_korjinski(const Projet& p, int variable, int ligne)
{
    const Grille& t = p.tableau.analyses;
    const int c_ph = indice(t, QStringLiteral("pH"));
    const QStringView texte_ph = c_ph >= 0 ? vue_trim(t.cellule(c_ph, ligne)) : QStringView();
    // A missing column or a non-numeric cell falls back to 7.01, so the water can still be placed.
    const double ph = est_nombre(texte_ph) ? str_en_reel(texte_ph) : 7.01;
    static const char16_t* ions[] = {u"SiO2", u"Na", u"K", u"Ca", u"Mg"};
    static const int facteurs_ph[] = {0, 1, 1, 2, 2};
    // Must come before the two arrays are indexed.
    if (variable < 0 || variable > 4) return std::nullopt;
    const double m = valeur_mmol(t, QString::fromUtf16(ions[variable]), ligne);
    // Written as a negation so that NaN is refused along with zero and negative amounts, none of
    // which has a usable logarithm.
    if (!(m > 0) || !std::isfinite(m)) return std::nullopt;
    // A pH of exactly 0 counts as no value for the ratios; silica does not use the pH and is
    // unaffected.
    if (variable > 0 && ph == 0) return std::nullopt;
    return std::log10(m * 0.001) + facteurs_ph[variable] * ph;
}

QString texte_premier_point_korjinski(double x, double y)
{
    return QLatin1Char('(') + reel_en_chaine(x, 5, 2) + QLatin1Char(',') + reel_en_chaine(y, 5, 2) + ww(576);
}

// Near-vertical lines are tested first, which keeps tiny dx out of the division; two almost
// identical points therefore read as "X=". For (0, 1) and (2, 5) the slope is 4 / 2 = 2 and the
// intercept (2 * 1 - 0 * 5) / 2 = 1.
QString texte_droite_korjinski(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) < 0.03) return QStringLiteral("X=") + reel_en_chaine(x1, 5, 2);
    if (std::abs(dy) < 0.03) return QStringLiteral("Y=") + reel_en_chaine(y1, 5, 2);
    const double a = dy / dx, b = (x2 * y1 - x1 * y2) / dx;
    if (b > 0)
        return QStringLiteral("Y=") + reel_en_chaine(a, 5, 2) + QStringLiteral(".X +") +
               reel_en_chaine(b, 5, 2);
    // The minus sign is part of the text, so the absolute value avoids a double sign; an intercept
    // of 0 also comes here.
    return QStringLiteral("Y=") + reel_en_chaine(a, 5, 2) + QStringLiteral(".X -") +
           reel_en_chaine(std::abs(b), 5, 2);
}

// Chooses the label from the equation text: texte_droite_korjinski puts a "Y" in horizontal and
// sloping lines, which give M1, while a vertical "X=" line gives M2.
QString texte_position_korjinski(const QString& equation, double x, double y)
{
    return (equation.contains(QLatin1Char('Y')) ? QStringLiteral("M1") : QStringLiteral("M2")) +
           QStringLiteral(" = ( ") + FloatToStr(x) + QStringLiteral(" , ") + FloatToStr(y) +
           QStringLiteral(" )");
}

// Besides painting, this changes o (caption and measured ranges), the records and temperature of
// table, and points, so callers must not treat it as read-only.
ResultatKorjinski dessiner_korjinski(const Projet& p, OptionsDessinKorjinski& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, TableKorjinski& table, const Grille& groupes,
                                     TablePoints& points, ProblemesDessin& problemes)
{
    InviteDessin notes(problemes);
    // Routes invite() messages raised while drawing into problemes. Declared after notes, so it is
    // destroyed before the object it refers to.
    InviteTemporaire garde(notes);
    return DessinKorjinski(p, o, mode, canvas, larg, haut, table, groupes, points, problemes).tout();
}
