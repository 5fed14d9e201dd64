/*
 * Draws the Schoeller diagram: nine vertical logarithmic axes, with a line for each selected water
 * crossing the seven ion axes. selection_schoeller must run first, since it fills the 25 slots of
 * eaux_schoeller that the drawing, the legend and the mouse search go through. The drawing then
 * fixes the scale and traces each axis while storing its points, in thousandths, in
 * PositionsSchoeller; the legend and sample lines come last because they read those positions. The
 * same positions serve afterwards to cut a line into pieces and to find the water under the mouse.
 * Special y values stand in for points that cannot be placed, and they decide whether a line is
 * broken or bridged.
 */
#include "render/schoeller_dessin.h"
#include "core/projet.h"
#include "render/rayon_clic.h"

#include "core/calcul_texte.h"
#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"

#include <algorithm>
#include <cmath>

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int arrondi(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Thousandths to pixels without overflow for the far-off sentinel.
long long dim_long(long long v, const Echelle& e)
{
    // The product is formed in 64 bits before the division, so a very large marker value does not
    // overflow as it could in int.
    return v * e.largeur() / 1000;
}

// The cell holds a concentration as the table reads it (first "|" field, a
// leading "<" dropped): blank, "n.d." or a negative value hold none.
bool a_une_valeur(const Grille& table, const QString& ion, int r)
{
    // A table without a column for this ion counts as having no value, so the line breaks there
    // instead of the draw failing.
    const int c = indice(table, ion);
    if (c < 0) return false;
    QStringView t = premier_champ_barre(table.cellule(c, r));
    // The prefixes are peeled in a fixed order, one of each: "<", then "+", then a decimal mark.
    // So "<0,5" and ".5" pass on their first digit, while "-3" fails because the minus sign is not
    // dropped.
    if (t.startsWith(QLatin1Char('<'))) t = vue_trim(t.sliced(1));
    if (t.startsWith(QLatin1Char('+'))) t = t.sliced(1);
    if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char(','))) t = t.sliced(1);
    return !t.isEmpty() && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9');
}

// Top and foot of the axes in thousandths, before the shift of mode 'P'. The scale spans bas -
// haut_col + 1 = 861 steps.
constexpr int haut_col = 120;
constexpr int bas = 980;
constexpr Couleur clTeal = 0x808000;
constexpr Couleur clPurple = 0x800080;
constexpr Couleur clGray = 0x808080;

// One vertical axis. An empty ion1 marks a pure meq/L axis, which gets graduations but no sample
// points; a filled ion2 is added to ion1 before plotting.
struct ColonneSchoeller {
    int x;
    const char16_t* ion1;
    const char16_t* ion2;
    const char16_t* titre;
    const char16_t* unite;
    double facteur; // mg/L per meq/L
};

// Left to right order matters: the seven entries with an ion get the indices 1..7 used in
// PositionsSchoeller, and other loops here run to 7. Each scale is the meq/L one times facteur, so
// 20.05 mg/L on the Ca axis stands level with 1 meq/L on the outer axes.
const ColonneSchoeller colonnes[] = {
    {60, u"", u"", u"", u"meq/L", 1},
    {140, u"Ca", u"", u"Ca", u"mg/L", 40.1 / 2},
    {220, u"Mg", u"", u"Mg", u"mg/L", 24.3 / 2},
    {300, u"Na", u"K", u"Na+K", u"mg/L", 23.0},
    {380, u"Cl", u"", u"Cl", u"mg/L", 35.5},
    {460, u"SO4", u"", u"SO4", u"mg/L", 96.1 / 2},
    {540, u"HCO3", u"CO3", u"HCO3+CO3", u"mg/L", 61.0},
    {620, u"NO3", u"", u"NO3", u"mg/L", 62.0},
    {700, u"", u"", u"", u"meq/L", 1},
};

// Holds one drawing. It inherits Echelle to use dim and mid directly and to pass itself as the
// scale. Nearly everything else is kept by reference, so the caller's objects must outlive it; the
// colours and positions it updates are the caller's own.
class DessinSchoeller : Echelle {
public:
    DessinSchoeller(const Projet& projet, const OptionsSchoeller& o, CouleursSchoeller& couleurs, QChar mode,
                    Canvas& c, int larg, int haut, PositionsSchoeller& p, ProblemesDessin& pb)
        : Echelle(larg, haut), p_(projet), o_(o), couleurs_(couleurs), mode_(mode), c_(c), larg_(larg),
          haut_(haut), pos_(p), pb_(pb)
    {
    }
    ResultatSchoeller tout();
    // Styles 1..14 one under the other, for the style chooser.
    void styles(int largeur, int pas)
    {
        // segment_style reads espacement_, which tout would otherwise set from the options; the
        // floor of 2 pixels keeps marks apart on small targets.
        espacement_ = std::max(2, dim(15));
        c_.definir_couleur_crayon(clBlack);
        for (int style = 1; style <= 14; ++style) {
            // Centres each sample in its row: with pas = 20, style 1 lies at y = 10 and style 2 at
            // y = 30.
            const int y = pas * style - pas / 2;
            QPoint p0(largeur - 4, y);
            segment_style(p0, QPoint(4, y), style, 2);
        }
    }

private:
    // ligne and texte add top0_ themselves, so their callers pass heights without it. Stored
    // positions already contain it and must not go through these helpers.
    void ligne(int x1, int y1, int x2, int y2)
    {
        c_.deplacer_vers(dim(x1), dim(y1 + top0_));
        c_.tracer_vers(dim(x2), dim(y2 + top0_));
    }
    void texte(int x, int y, const QString& t) { c_.texte(dim(x), dim(y + top0_), t); }
    Couleur couleur(Couleur c) const { return couleur_selon_mode(c, o_.mode_couleur); }
    void colonne(const ColonneSchoeller& col, int numero);
    void points(const ColonneSchoeller& col, int numero, double mini_col, double decades);
    void titres();
    void legende_et_lignes();
    void ligne_echantillon(int r, int w, int style);
    void segment_style(QPoint& p0, QPoint p1, int style, int w);
    void style_crayon(int n);

    const Projet& p_;
    const OptionsSchoeller& o_;
    CouleursSchoeller& couleurs_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    PositionsSchoeller& pos_;
    ProblemesDessin& pb_;
    // Downward shift of the whole diagram, in thousandths; nonzero in mode 'P'.
    int top0_ = 0;
    // Scale bounds in meq/L, multiplied by each column's facteur to get its own bounds.
    double mini_ = 0.001, maxi_ = 300;
    // Running extremes of the plotted samples in meq/L. They start reversed and mean nothing until
    // meq_lu_ is true.
    double meq_max_ = 0, meq_min_ = 40000;
    bool meq_lu_ = false;
    int espacement_ = 2;
};

// The order is binding: colours and scale first, then room for the positions, then the columns
// that fill them, and finally the lines that join them.
ResultatSchoeller DessinSchoeller::tout()
{
    ResultatSchoeller res;
    top0_ = mode_ == QLatin1Char('P') ? 150 : 0;
    // Writes into the caller's colour table, so the colours read from the grid remain there after
    // the drawing.
    couleurs_schoeller_depuis_grille(couleurs_, p_.reglages.schoeller.styles);

    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.remplir_rectangle(0, 0, larg_, haut_);
    c_.definir_epaisseur_crayon(1);
    c_.definir_mode_crayon(ModeCrayon::masque);
    c_.definir_couleur_crayon(clBlack);
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_police(o_.police_options);
    c_.definir_couleur_police(clBlack);
    if (mode_ == QLatin1Char('E')) c_.rectangle(0, 0, dim(1000), dim(mid(haut_)));

    // A refused scale does not stop the drawing: it goes on with 0.001 to 300 meq/L, and the
    // refusal is both noted and returned.
    if (!echelle_schoeller(o_.echelle_haut, o_.echelle_bas, maxi_, mini_)) {
        res.echelle_refusee = true;
        mini_ = 0.001;
        maxi_ = 300;
        pb_.noter(ww(1447));
    }
    // The lines and the columns' points describe the same samples: the
    // caller has made the selection (selection_schoeller) just before.
    pos_.agrandir(p_.tableau.analyses.RowCount());

    // Counts ion columns only. The first meq/L axis gets 0 and the last one repeats 7, which is
    // harmless because colonne stores points for ion columns alone.
    int numero = 0;
    for (const ColonneSchoeller& col : colonnes) {
        if (col.ion1[0] != 0) ++numero;
        colonne(col, numero);
    }
    if (meq_lu_) {
        // Read to choose the scale: three figures say enough.
        res.echelle_haut_lue = chiffres_significatifs(meq_max_, 3);
        res.echelle_bas_lue = chiffres_significatifs(meq_min_, 3);
    }
    titres();
    legende_et_lignes();
    if (mode_ == QLatin1Char('P')) {
        c_.definir_couleur_brosse(clWhite);
        c_.definir_style_brosse(StyleBrosse::plein);
    }
    return res;
}

void DessinSchoeller::colonne(const ColonneSchoeller& col, int numero)
{
    const int x = col.x;
    const bool ion = col.ion1[0] != 0;
    c_.definir_couleur_police(clNavy);
    c_.definir_hauteur_police(dim(25));
    c_.definir_gras(true);
    if (col.titre[0] != 0) {
        // Centred on its column, smaller when wider than the room between two columns.
        const QString titre = QString::fromUtf16(col.titre);
        constexpr int place = 80 - 6;
        const int largeur = mid(c_.largeur_texte(titre));
        // Scales the font by the ratio of room to width: a title 100 thousandths wide at height 25
        // drops to 25 * 74 / 100 = 18. The floor of 1 avoids a zero height on tiny targets.
        if (largeur > place) c_.definir_hauteur_police(std::max(1, dim(25) * place / largeur));
        // The previous alignment is restored after the title because the unit and graduation
        // labels that follow are placed with it.
        const int avant = c_.definir_alignement_texte(alignement::centre | alignement::haut);
        texte(x, 50, titre);
        c_.definir_alignement_texte(avant);
    }
    c_.definir_gras(false);
    c_.definir_hauteur_police(dim(22));
    texte(x, 80, QString::fromUtf16(col.unite));
    c_.definir_hauteur_police(dim(20));

    const Couleur trait = couleur(ion ? clTeal : clPurple);
    c_.definir_couleur_crayon(trait);
    c_.definir_couleur_police(trait);
    c_.definir_epaisseur_crayon(1);
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_mode_crayon(ModeCrayon::masque);
    ligne(x, haut_col, x, bas);

    const double mini_col = mini_ * col.facteur, maxi_col = maxi_ * col.facteur;
    // The number of decades is the same for every column, since facteur multiplies both bounds and
    // cancels in their ratio.
    const double decades = std::log10(maxi_) - std::log10(mini_);
    const int n = bas - haut_col + 1;
    // Heights grow downwards, hence the subtraction from bas. On the 0.001 to 300 scale, 1 meq/L
    // lies 3 / 5.477 * 861 = 472 steps up, at y = 508.
    const auto y = [&](double v) { return bas - position_log(n, decades, mini_col, v); };
    int k = 1;
    // k receives the leading digit of the first graduation, so that g / k is the unit of its
    // decade. Starting at 20 with k = 2, the ticks are 20, 30 up to 90, and the next turn starts
    // at 100 with k = 1.
    double g = graduation_dessus(mini_col, k);
    double derniere = 0;
    int y_derniere = 0;
    bool une_graduation = false;
    // Each decade's digits are counted from its first graduation, so that
    // they come out as round as the labels.
    while (g <= maxi_col) {
        ligne(x - 10, y(g), x + 5, y(g));
        texte(x + 10, y(g) - 10, FloatToStr(g));
        const double unite = g / k;
        for (int i = k; i <= 9; ++i) {
            const double v = unite * i;
            const int yv = y(v);
            // The top of the scale lands on 980 - 861 = 119, one step above haut_col, so the limit
            // is haut_col - 1. With a maximum of 300, the tick for 300 is kept and the one for
            // 400, at y = 99, is dropped.
            if (yv >= haut_col - 1) {
                ligne(x - 5, yv, x + 5, yv);
                derniere = v;
                y_derniere = yv;
                une_graduation = true;
            }
        }
        g = unite * 10;
        k = 1;
    }
    // Labels the highest tick drawn, which is seldom the start of a decade: with a maximum of 300
    // this writes 300 above the label 100.
    if (une_graduation) texte(x + 10, y_derniere - 10, FloatToStr(derniere));

    if (ion) points(col, numero, mini_col, decades);
}

// Stores column c of each selected water in pos_ and draws nothing; ligne_echantillon draws from
// what is stored. Rows outside the selection are left untouched, so their positions may date from
// an earlier drawing and readers should go through the slots.
void DessinSchoeller::points(const ColonneSchoeller& col, int c, double mini_col, double decades)
{
    const QString ion1 = QString::fromUtf16(col.ion1), ion2 = QString::fromUtf16(col.ion2);
    const Grille& table = p_.tableau.analyses;
    const int n = bas - haut_col + 1;
    const double maxi_col = maxi_ * col.facteur;
    for (int slot = 1; slot <= 25; ++slot) {
        const int r = p_.eaux_schoeller[static_cast<size_t>(slot)].ligne;
        if (r <= 0) continue;
        double v = valeur(table, ion1, r) + (ion2.isEmpty() ? 0.0 : valeur(table, ion2, r));
        double meq = valeur_meq(table, ion1, r) + (ion2.isEmpty() ? 0.0 : valeur_meq(table, ion2, r));
        pos_.x[static_cast<size_t>(r)][static_cast<size_t>(c)] = col.x;
        int& y = pos_.y[static_cast<size_t>(r)][static_cast<size_t>(c)];
        // Tested before the cell's text, so a blank cell and a written zero are both replaced when
        // the option is on. The replacement is typed in meq/L and converted by m / |z|, because
        // the height is computed from v; a zero charge leaves it unconverted rather than dividing
        // by zero.
        if (v == 0 && o_.remplacer_vides) {
            meq = str_en_reel(o_.valeur_vide);
            const double m = constante_ion(QLatin1Char('M'), ion1);
            const double z = std::abs(constante_ion(QLatin1Char('Q'), ion1));
            v = z == 0 ? meq : meq * m / z;
        } else if (!a_une_valeur(p_.tableau.analyses, ion1, r)) {
            y = y_schoeller_sans_valeur;
            continue;
        }
        // Written as !(v > 0) so that NaN is caught along with zero and negative values, none of
        // which has a logarithm.
        if (!(v > 0) || !std::isfinite(v)) {
            y = y_schoeller_absent;
            continue;
        }
        // The extremes are updated before the range test below, so they include samples beyond the
        // present scale and can serve to choose a wider one.
        if (meq > meq_max_) meq_max_ = meq;
        if (meq < meq_min_) meq_min_ = meq;
        meq_lu_ = true;
        // Off the scale the log would put it over the titles or under the
        // legend; it is left out and the line bridges it.
        if (v < mini_col * (1 - 1e-9) || v > maxi_col * (1 + 1e-9))
            y = y_schoeller_hors_echelle;
        else
            y = bas - position_log(n, decades, mini_col, v) + top0_;
    }
}

void DessinSchoeller::titres()
{
    const ReglagesSchoeller& rs = p_.reglages.schoeller;
    if (o_.lieu_montre) {
        c_.definir_hauteur_police(dim(32));
        c_.definir_couleur_police(clBlack);
        c_.definir_gras(o_.titre_gras);
        c_.texte_dans_rectangle(10, dim(10 + top0_), dim(950), dim(42 + top0_), rs.lieu,
                                AlignementRectangle::droite);
    }
    if (o_.titre_montre) {
        c_.definir_hauteur_police(dim(32));
        c_.definir_couleur_police(couleur(clGray));
        c_.definir_gras(true);
        texte(830, 70, QStringLiteral("Schöeller"));
        texte(830, 100, QStringLiteral("Berkaloff"));
    }
}

// Walks the slots once, drawing each water's legend entry and then its line, so both share the
// same colour, width and style. Columns 0, 2 and 3 of the styles grid hold the colour, dash style
// and width; column 1 holds the table row written by selection_schoeller.
void DessinSchoeller::legende_et_lignes()
{
    const Grille& styles = p_.reglages.schoeller.styles;
    const Grille& t = p_.tableau.analyses;
    c_.definir_hauteur_police(dim(pb_.entier(o_.hauteur_legende, 22, o_.noms_champs.hauteur_legende)));
    c_.definir_gras(o_.titre_gras);
    espacement_ = std::max(2, dim(pb_.entier(o_.ecart_tirets, 15, o_.noms_champs.ecart_tirets)));
    static const char16_t* const etiquettes[] = {u"", u"Libellé", u"Nom", u"n", u"Date"};
    // A choice outside 1..4 gives -1, and the legend entry then shows its line with no text.
    const int col_etiquette =
        o_.texte_points >= 1 && o_.texte_points <= 4 ? t.colonneEntete(etiquettes[o_.texte_points]) : -1;

    for (int i = 1; i <= 25; ++i) {
        const int r = p_.eaux_schoeller[static_cast<size_t>(i)].ligne;
        if (r <= 0) continue;
        const Couleur cl = couleur(couleurs_[static_cast<size_t>(i)]);
        c_.definir_couleur_crayon(cl);
        c_.definir_couleur_police(cl);
        c_.definir_style_crayon(StyleCrayon::plein);
        const QString etiquette = col_etiquette >= 0 ? t.Cells(col_etiquette, r) : QString();
        // Entry i stands at 200 + 30 * i thousandths. eau_la_plus_proche inverts this formula to
        // tell which entry was clicked, so the two must change together.
        const int h = 200 + 30 * i;
        const int w = std::max(1, dim(arrondi(str_en_reel(styles.Cells(3, i)))));
        const int style =
            o_.tirets ? pb_.entier(styles.Cells(2, i), 0, QStringLiteral("style tirets %1").arg(i)) : 0;
        if (o_.tirets) {
            texte(785, h, QLatin1Char(' ') + etiquette);
            c_.definir_epaisseur_crayon(w);
            QPoint p0(dim(740), dim(h + 10 + top0_));
            segment_style(p0, QPoint(dim(780), dim(h + 10 + top0_)), style, w);
        } else {
            texte(760, h, QLatin1Char(' ') + etiquette);
            c_.definir_epaisseur_crayon(w);
            ligne(730, h + 10, 760, h + 10);
        }
        ligne_echantillon(r, w, style);
    }
}

// Joins the seven points of one water. A pixel y of 0 or less is a gap that the line crosses,
// while a missing value breaks it. If only column 3 is a gap, columns 2 and 4 are joined; if
// column 3 has no value, the line stops at 2 and starts again at 4.
void DessinSchoeller::ligne_echantillon(int r, int w, int style)
{
    const QList<QPoint> pts = points_ligne_schoeller(pos_, r, *this);
    // Read from the stored positions, because the marker does not survive the scaling and clamping
    // done for pts.
    const auto sans_valeur = [&](int j) {
        return pos_.y[static_cast<size_t>(r)][static_cast<size_t>(j)] == y_schoeller_sans_valeur;
    };
    // Skips leading gaps so that the line starts on a drawable point. The search stops at 7 even
    // when there is none, which keeps the index inside pts.
    int j0 = 1;
    while (j0 < 7 && pts[j0 - 1].y() <= 0)
        ++j0;
    QPoint courant;
    bool pont = false;  // a gap since the current point
    bool coupe = false; // a missing value since the current point: the line starts again
    for (int j = j0; j <= 7; ++j) {
        const QPoint p = pts[j - 1];
        // After a break, gaps are skipped too: a bridge needs a point on its left, and there is
        // none until the next drawable value.
        if (sans_valeur(j) || (coupe && p.y() <= 0)) {
            coupe = true;
            continue;
        }
        if (p.y() > 0) {
            // The marker needs a solid pen, but a thin dotted pen may already be set for a bridge
            // about to be drawn; it is saved and put back around the ellipse.
            const int e = c_.etat().epaisseur_crayon;
            const StyleCrayon s = c_.etat().style_crayon;
            c_.definir_style_crayon(StyleCrayon::plein);
            c_.definir_epaisseur_crayon(w);
            c_.ellipse(p.x() - w, p.y() - w, p.x() + w, p.y() + w);
            c_.definir_style_crayon(s);
            c_.definir_epaisseur_crayon(e);
        }
        if (j == j0 || coupe) {
            c_.definir_style_crayon(StyleCrayon::plein);
            c_.definir_epaisseur_crayon(w);
            courant = p;
            pont = false;
            coupe = false;
        } else if (p.y() > 0) {
            if (o_.tirets) {
                segment_style(courant, p, style, w);
            } else {
                // A bridge over a gap stays a thin dotted line: a wide pen
                // would draw the dots solid.
                if (!pont) c_.definir_epaisseur_crayon(w);
                c_.deplacer_vers(courant.x(), courant.y());
                c_.tracer_vers(p.x(), p.y());
                courant = p;
            }
            c_.definir_style_crayon(StyleCrayon::plein);
            c_.definir_epaisseur_crayon(w);
            pont = false;
        } else {
            // Only prepares the pen. The bridge is drawn when the next drawable point comes, from
            // courant, which has not moved.
            c_.definir_epaisseur_crayon(1);
            c_.definir_style_crayon(StyleCrayon::points);
            pont = true;
        }
    }
}

void DessinSchoeller::style_crayon(int n)
{
    c_.definir_epaisseur_crayon(1);
    // A negative style keeps the current pen style, and also keeps the modulo below from giving a
    // negative index.
    if (n < 0) return;
    static constexpr StyleCrayon styles[] = {StyleCrayon::plein, StyleCrayon::tirets, StyleCrayon::points,
                                             StyleCrayon::tiret_point, StyleCrayon::tiret_point_point};
    // The remainder folds the numbers onto the five pen styles: 0 and 10 are solid, 11 dashed, 12
    // dotted, 13 and 14 the two mixed ones.
    c_.definir_style_crayon(styles[n % 5]);
}

// From p1 to p0, marks every `espacement_` pixels or a w pixels thick line;
// p0 becomes p1.
void DessinSchoeller::segment_style(QPoint& p0, QPoint p1, int style, int w)
{
    const int r = dim(2), R = dim(5);
    const double dx = p0.x() - p1.x(), dy = p0.y() - p1.y();
    // Rounds to a whole number of intervals so that marks fall on both ends: 100 pixels at a
    // spacing of 15 give 7 intervals and 8 marks. The minimum of 1 avoids a division by zero when
    // the two points coincide.
    const int n = std::max(1, arrondi(std::hypot(dx, dy) / espacement_));
    const auto carre = [&](QPoint p, int a) { c_.rectangle(p.x() - a, p.y() - a, p.x() + a, p.y() + a); };
    const auto cercle = [&](QPoint p, int a) { c_.ellipse(p.x() - a, p.y() - a, p.x() + a, p.y() + a); };
    const auto croix = [&](QPoint p, int a) {
        c_.deplacer_vers(p.x() - a, p.y());
        c_.tracer_vers(p.x() + a, p.y());
        c_.deplacer_vers(p.x(), p.y() - a);
        c_.tracer_vers(p.x(), p.y() + a);
    };
    const auto triangle = [&](QPoint p, int a) {
        c_.polygone({{p.x() - a, p.y() - a}, {p.x() + a, p.y() - a}, {p.x(), p.y() + a}});
    };
    // Styles 1 to 9 are rows of marks; 5 to 9 alternate two of them by the parity of i. Any other
    // number goes to the pen styles.
    if (style >= 1 && style <= 9) {
        for (int i = 0; i <= n; ++i) {
            const QPoint p(p1.x() + arrondi(i * dx / n), p1.y() + arrondi(i * dy / n));
            const bool pair = i % 2 == 0;
            switch (style) {
            case 1:
                carre(p, r);
                break;
            case 2:
                cercle(p, R);
                break;
            case 3:
                croix(p, R);
                break;
            case 4:
                carre(p, R);
                break;
            case 5:
                pair ? carre(p, r) : cercle(p, R);
                break;
            case 6:
                pair ? carre(p, r) : croix(p, R);
                break;
            case 7:
                carre(p, pair ? r : R);
                break;
            case 8:
                pair ? triangle(p, R) : carre(p, R);
                break;
            default:
                pair ? croix(p, R) : cercle(p, R);
                break;
            }
        }
    } else {
        style_crayon(style);
        // Side by side one-pixel lines: a pen style survives only at width 1.
        for (int d = -(w / 2); d <= (w - 1) / 2; ++d) {
            c_.deplacer_vers(p0.x(), p0.y() + d);
            c_.tracer_vers(p1.x(), p1.y() + d);
        }
    }
    // Moving the start lets ligne_echantillon chain its segments by passing courant again.
    p0 = p1;
}

} // namespace

CouleursSchoeller couleurs_schoeller_initiales()
{
    static constexpr Couleur fixes[] = {
        rgb(152, 60, 3),   rgb(5, 88, 30),   rgb(120, 125, 13), rgb(5, 61, 190),  rgb(136, 6, 151),
        rgb(139, 12, 44),  rgb(0, 145, 137), rgb(252, 130, 53), rgb(105, 48, 30), rgb(180, 85, 43),
        rgb(105, 31, 190), rgb(236, 6, 151), rgb(239, 6, 44),   rgb(100, 75, 137)};
    CouleursSchoeller couleurs;
    couleurs.fill(clBlack);
    // Slot 0 is unused, so the 14 colours fill slots 1..14; slots 15..25 remain black.
    std::copy(std::begin(fixes), std::end(fixes), couleurs.begin() + 1);
    return couleurs;
}

// Reads decimal colour numbers from column 0. A blank, unreadable or out-of-range cell (above
// 16777215) leaves the slot's present colour in place.
void couleurs_schoeller_depuis_grille(CouleursSchoeller& couleurs, const Grille& g)
{
    for (int i = 1; i <= 25 && i < g.RowCount(); ++i) {
        bool ok = false;
        const qlonglong c = vue_trim(g.Cells(0, i)).toLongLong(&ok);
        if (ok && c >= 0 && c <= 0xFFFFFF) couleurs[static_cast<size_t>(i)] = static_cast<Couleur>(c);
    }
}

// Grows x and y together and never shrinks them, so positions already stored are kept. Each row
// has eight places: index 0 is spare and 1..7 are the ion columns.
void PositionsSchoeller::agrandir(int lignes)
{
    const size_t n = static_cast<size_t>(std::max(lignes, 1));
    if (x.size() < n) {
        x.resize(n, std::array<int, 8>{});
        y.resize(n, std::array<int, 8>{});
    }
}

// Steps above the foot of the axis for v: 0 at mini and n at the top. v and mini must be positive
// and decades nonzero.
int position_log(int n, double decades, double mini, double v)
{
    return arrondi(std::log10(v / mini) / decades * n);
}

// The minimum must be positive for the logarithm, and strictly below the maximum so that decades
// is not zero. On refusal maxi and mini are left as they were.
bool echelle_schoeller(const QString& max, const QString& min, double& maxi, double& mini)
{
    const double a = str_en_reel(max), b = str_en_reel(min);
    if (!(std::isfinite(a) && std::isfinite(b) && b > 0 && a > b)) return false;
    maxi = a;
    mini = b;
    return true;
}

// Rebuilds the slots from the "Schoeller" column, whose cells hold a slot number from 1 to 25. If
// two rows give the same number, the later one takes the slot. Everything is cleared first, so a
// table without that column ends with no selection.
void selection_schoeller(Projet& p)
{
    Grille& styles = p.reglages.schoeller.styles;
    for (int i = 1; i <= 25; ++i) {
        p.eaux_schoeller[static_cast<size_t>(i)] = {};
        if (i < styles.RowCount()) styles.setCells(1, i, QString());
    }
    const Grille& t = p.tableau.analyses;
    const int col = t.colonneEntete(u"Schoeller");
    if (col >= 0) {
        for (int r = 1; r < t.RowCount(); ++r) {
            const long long n = str_en_entier(trim_gauche_droite(t.Cells(col, r)));
            if (n < 1 || n > 25) continue;
            p.eaux_schoeller[static_cast<size_t>(n)] = {QString::number(n), r};
            if (n < styles.RowCount()) styles.setCells(1, static_cast<int>(n), QString::number(r));
        }
    }
    // Counts filled slots rather than rows, so duplicates count once; slot 0 is passed over.
    p.nb_eaux_schoeller = static_cast<int>(std::count_if(p.eaux_schoeller.begin() + 1, p.eaux_schoeller.end(),
                                                         [](const EauSelection& e) { return e.ligne > 0; }));
}

ResultatSchoeller dessiner_schoeller(const Projet& p, const OptionsSchoeller& o, CouleursSchoeller& couleurs,
                                     QChar mode, Canvas& canvas, int larg, int haut,
                                     PositionsSchoeller& positions, ProblemesDessin& problemes)
{
    InviteDessin notes(problemes);
    // Being a named local, it stays in force until the drawing has returned, and it is destroyed
    // before the notes object it was built on.
    InviteTemporaire garde(notes);
    return DessinSchoeller(p, o, couleurs, mode, canvas, larg, haut, positions, problemes).tout();
}

// Gives seven points for any row, ion j at index j - 1. A row outside the stored range yields
// points at (0, 0), which ligne_echantillon takes for gaps.
QList<QPoint> points_ligne_schoeller(const PositionsSchoeller& positions, int ligne, const Echelle& e)
{
    QList<QPoint> pts;
    if (ligne < 0 || static_cast<size_t>(ligne) >= positions.y.size()) return QList<QPoint>(7);
    const auto& xs = positions.x[static_cast<size_t>(ligne)];
    const auto& ys = positions.y[static_cast<size_t>(ligne)];
    // A missing value falls just off the drawing: the far sentinel itself
    // would overflow the pixel range of the large targets.
    const long long sous_le_pied = e.hauteur() + 1000;
    for (int j = 1; j <= 7; ++j)
        pts.append(QPoint(e.dim(xs[static_cast<size_t>(j)]),
                          static_cast<int>(std::min(dim_long(ys[static_cast<size_t>(j)], e), sous_le_pied))));
    return pts;
}

// Cuts the line by the same rule as ligne_echantillon: a missing value ends the piece, a gap is
// passed over within it. With only column 3 missing, the result is one piece of 2 points and one
// of 4. A piece may hold a single point.
QList<QPolygon> morceaux_ligne_schoeller(const PositionsSchoeller& positions, int ligne, const Echelle& e)
{
    QList<QPolygon> morceaux;
    if (ligne < 0 || static_cast<size_t>(ligne) >= positions.y.size()) return morceaux;
    const QList<QPoint> pts = points_ligne_schoeller(positions, ligne, e);
    QPolygon morceau;
    for (int j = 1; j <= 7; ++j) {
        if (positions.y[static_cast<size_t>(ligne)][static_cast<size_t>(j)] == y_schoeller_sans_valeur) {
            if (!morceau.isEmpty()) morceaux.append(morceau);
            morceau.clear();
        } else if (pts[j - 1].y() > 0) {
            morceau.append(pts[j - 1]);
        }
    }
    if (!morceau.isEmpty()) morceaux.append(morceau);
    return morceaux;
}

// Returns the slot 1..25 of the water under the mouse, 0 when there is none, and -1 when the table
// has no analysis. Left of 730 thousandths it searches the drawn points, beyond that the legend.
int eau_la_plus_proche(const Projet& p, const PositionsSchoeller& positions, int x, int y,
                       const Echelle& echelle)
{
    if (p.nb_analyse == 0) return -1;
    if (x < echelle.dim(730)) {
        int meilleur = 0;
        long long d_min = -1;
        for (int s = 1; s <= 25; ++s) {
            const EauSelection& e = p.eaux_schoeller[static_cast<size_t>(s)];
            if (e.texte.isEmpty() || e.ligne <= 0) continue;
            if (static_cast<size_t>(e.ligne) >= positions.y.size()) continue;
            for (int j = 1; j <= 7; ++j) {
                const long long py = positions.y[static_cast<size_t>(e.ligne)][static_cast<size_t>(j)];
                if (py <= 0 || py == y_schoeller_absent) continue;
                const long long dx =
                    echelle.dim(positions.x[static_cast<size_t>(e.ligne)][static_cast<size_t>(j)]) - x;
                const long long dy = dim_long(py, echelle) - y;
                const long long d = dx * dx + dy * dy;
                // d is a squared distance in pixels. The strict comparison keeps the first slot
                // found when two points are equally near.
                if (clic_sur_echantillon(d, echelle) && (d_min < 0 || d < d_min)) {
                    d_min = d;
                    meilleur = s;
                }
            }
        }
        return meilleur;
    }
    // Inverts the legend height 200 + 30 * n: a click at 270 thousandths gives 2.33, hence entry
    // 2. An empty slot answers 0.
    const int n = arrondi((echelle.mid(y) - 200) / 30.0);
    if (n >= 1 && n <= 25 && p.eaux_schoeller[static_cast<size_t>(n)].ligne > 0) return n;
    return 0;
}

// The constructor needs a full set of references, so empty objects are supplied; styles uses just
// the canvas and the scale.
void dessiner_styles_schoeller(Canvas& canvas, const Echelle& e, int largeur, int pas)
{
    // The styles alone read nothing of a project.
    static const Projet aucun;
    OptionsSchoeller o;
    CouleursSchoeller couleurs = couleurs_schoeller_initiales();
    PositionsSchoeller p;
    ProblemesDessin pb;
    DessinSchoeller(aucun, o, couleurs, QLatin1Char('E'), canvas, e.largeur(), e.hauteur(), p, pb)
        .styles(largeur, pas);
}
