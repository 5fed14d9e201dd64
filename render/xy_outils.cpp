/*
 * Works on the XY diagram's numbers and texts without drawing. The axis functions keep their state
 * in the axis grid, one row per axis: cells are read as text, turned into numbers, and the new
 * bounds and step are written back as text. Fitting the bounds to the data starts from the extents
 * in min_lu and max_lu, so these must be filled in first. The regression reads the analysis table
 * through the same LecteurAxeXY as the diagram, and its result feeds the equation texts. The
 * remaining functions clip lines to the frame, find the sample under the mouse and supply isotope
 * presets.
 */
#include "render/xy_outils.h"
#include "core/projet.h"
#include "render/rayon_clic.h"

#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace grille_axes_xy;

// Magnitudes up to this count as zero when bounds and steps are rounded, so that noise around 0
// does not yield a tiny power of ten.
constexpr double presque_zero = 0.00001;

double cellule_reel(const Grille& g, int col, int ligne)
{
    return str_en_reel(g.cellule(col, ligne));
}

// A round bound at or below lo, and one at or above hi.
double borne_basse(double lo)
{
    // 37 gives 3 * 10 = 30. For -15, premier_chiffre returns 1 + 1 = 2 and puissance_dix returns
    // -10, so the bound is -20, below the value.
    return std::fabs(lo) > presque_zero ? premier_chiffre(lo) * puissance_dix(lo) : 0;
}

// 37 gives (3 + 1) * 10 = 40, and -37 gives (4 - 1) * -10 = -30. An exact 40 still moves up, to
// 50.
double borne_haute(double hi)
{
    if (hi > presque_zero) return (premier_chiffre(hi) + 1) * puissance_dix(hi);
    // A negative maximum rounds up as well: its first digit, less the one
    // premier_chiffre adds for a negative number, of its power of ten.
    if (hi < -presque_zero) return (premier_chiffre(hi) - 1) * puissance_dix(hi);
    return 0;
}

// A tenth of the round range.
double pas_rond(double etendue)
{
    // A range of 60 gives 6 * 10 / 10 = 6. Only the first digit counts, so a range of 37 gives 3,
    // a little more than ten steps.
    const double p = etendue > presque_zero ? puissance_dix(etendue) : 1;
    return premier_chiffre(etendue) * p / 10;
}

} // namespace

// The power of ten of x's leading digit, carrying the sign of x: 37 gives 10 and -37 gives -10.
// Zero and non-finite values give 0, which makes the products built on it 0 too.
double puissance_dix(double x)
{
    if (x == 0 || !std::isfinite(x)) return 0;
    const double L = std::log10(std::fabs(x));
    double k = 0;
    // trunc rounds toward zero, so below 10 the logarithm is lowered by one first: 0.05 has
    // -1.301, then -2.301, hence 10^-2. Exact powers such as 0.01 must skip that shift or they
    // would land a decade too low; the 0.0001 tolerance absorbs rounding in log10.
    if (L >= 1)
        k = std::trunc(L);
    else
        k = std::fabs(L - std::trunc(L)) < 0.0001 ? std::trunc(L) : std::trunc(L - 1);
    const double r = std::pow(10.0, k);
    return x < 0 ? -r : r;
}

// Scans the written number for its first non-zero digit, so 0.05 gives 5. A negative number gets
// one more, up to 10 for -9, so that borne_basse rounds away from zero. Zero gives 0.
int premier_chiffre(double x)
{
    for (QChar c : FloatToStr(x))
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return c.unicode() - '0' + (x < 0 ? 1 : 0);
    return 0;
}

// Compares the cells as texts, without converting them: an axis is refused when both bounds are
// written alike or its step is exactly "0".
bool axes_valides(const Grille& a)
{
    for (int l : {ligne_x, ligne_y})
        if (a.cellule(mini, l) == a.cellule(maxi, l) || a.cellule(pas, l) == QLatin1String("0")) return false;
    return true;
}

// Extents of 3 and 450 give bounds 1 and 1000 with a step of 10. Missing, non-positive or reversed
// extents fall back to 1 to 100, with a step of 5.
void bornes_log_axe(Grille& a, int l)
{
    const double lo = cellule_reel(a, min_lu, l), hi = cellule_reel(a, max_lu, l);
    double bas = 1, haut = 100;
    if (!a.estVide(min_lu, l) && !a.estVide(max_lu, l) && lo > 0 && hi >= lo && std::isfinite(hi)) {
        // Whole decades around the values: 10^-9 keeps a power of ten its own decade.
        bas = std::pow(10.0, std::floor(std::log10(lo) + 1e-9));
        haut = std::pow(10.0, std::ceil(std::log10(hi) - 1e-9));
        // Both extents on the same power of ten, say 10 and 10, give equal bounds; the axis then
        // takes the decade above, 10 to 100.
        if (!(haut > bas)) haut = bas * 10;
        // Near the limits of a double the powers can underflow to 0 or overflow to infinity, which
        // no logarithmic axis can use.
        if (!(bas > 0) || !std::isfinite(haut)) {
            bas = 1;
            haut = 100;
        }
    }
    // The step picks the labelled multiples of each decade: all of them over
    // one decade, the fives over two, only the powers of ten beyond.
    const long long decades = std::llround(std::log10(haut / bas));
    const double p = decades <= 1 ? bas : decades == 2 ? 5 * bas : 10 * bas;
    a.setCells(mini, l, FloatToStr(bas));
    a.setCells(maxi, l, FloatToStr(haut));
    a.setCells(pas, l, FloatToStr(p));
    a.setCells(debut_pas, l, QStringLiteral("0"));
}

bool zoom_tout_axes(Grille& a, bool log_x, bool log_y)
{
    const auto log = [&](int l) { return l == ligne_x ? log_x : log_y; };
    // Both axes are checked before anything is written, so a false return leaves the grid as it
    // was. Logarithmic axes are skipped because bornes_log_axe has its own fallback.
    for (int l : {ligne_x, ligne_y}) {
        if (log(l)) continue;
        if (a.estVide(min_lu, l) || a.estVide(max_lu, l)) return false;
        if (a.cellule(min_lu, l) == a.cellule(max_lu, l)) return false;
    }
    for (int l : {ligne_x, ligne_y}) {
        if (log(l)) {
            bornes_log_axe(a, l);
            continue;
        }
        const double lo = cellule_reel(a, min_lu, l), hi = cellule_reel(a, max_lu, l);
        double bas = borne_basse(lo), haut = borne_haute(hi);
        if (bas == 0 && haut == 0) bas = lo;
        // This also catches positive bounds: data without negative values start at 0. Extents 12
        // and 37 thus give 0 to 40 with a step of 4, and -15 and 37 give -20 to 40 with a step of
        // 6.
        if (bas > -presque_zero) bas = 0;
        // Extents within a hundred-thousandth of 0 leave nothing between the
        // bounds: the axis is given one unit.
        if (!(haut > bas)) haut = bas + 1;
        a.setCells(mini, l, FloatToStr(bas));
        a.setCells(maxi, l, FloatToStr(haut));
        // Read back from the cells, so the step fits the bounds as they were written.
        const double etendue = std::fabs(cellule_reel(a, maxi, l) - cellule_reel(a, mini, l));
        a.setCells(pas, l, FloatToStr(pas_rond(etendue)));
        a.setCells(debut_pas, l, QStringLiteral("0"));
    }
    return true;
}

bool bornes_log_a_refaire(const Grille& a, int l)
{
    const double bas = cellule_reel(a, mini, l), haut = cellule_reel(a, maxi, l);
    // Written as a negated list of conditions so that a NaN, which fails the comparisons, also
    // asks for new bounds. Bounds in descending order are accepted.
    return !(bas > 0 && haut > 0 && bas != haut && std::isfinite(bas) && std::isfinite(haut));
}

void verifier_pas(Grille& a, int l)
{
    const double etendue = std::fabs(cellule_reel(a, maxi, l) - cellule_reel(a, mini, l));
    if (etendue == 0) return;
    const double p = cellule_reel(a, pas, l);
    // A step that cuts the range into 2 to 10 parts is kept. A range of 1000 with a step of 1 gets
    // 100 instead. Testing p > 0 first keeps a zero step out of the divisions.
    if (p > 0 && etendue / p >= 2 && etendue / p <= 10) return;
    a.setCells(pas, l, FloatToStr(pas_rond(etendue)));
}

// Drops the sign of negative steps and returns true when at least one cell was rewritten.
bool pas_positifs(Grille& a)
{
    bool change = false;
    for (int l : {ligne_x, ligne_y}) {
        const double p = cellule_reel(a, pas, l);
        if (p < 0) {
            a.setCells(pas, l, reel_en_str_point(-p));
            change = true;
        }
    }
    return change;
}

SegmentDonnees segment_ax_b(double A, double B, double x_mini, double x_maxi, double y_mini, double y_maxi)
{
    // Starts from the line's points at both X bounds, then moves an end along the line to the Y
    // bound it passes. With A = 2, B = -10 and a box of 0 to 20 both ways, (0, -10) becomes (5, 0)
    // and (20, 30) becomes (15, 20).
    SegmentDonnees s{x_mini, A * x_mini + B, x_maxi, A * x_maxi + B};
    // A horizontal line meets no bound: it spans the X range where it lies.
    if (A != 0 && s.y1 < y_mini) {
        s.y1 = y_mini;
        s.x1 = (y_mini - B) / A;
    }
    if (A != 0 && s.y2 > y_maxi) {
        s.y2 = y_maxi;
        s.x2 = (y_maxi - B) / A;
    }
    // Slopes too steep for the numbers: the box's diagonal stands for them.
    if (!std::isfinite(s.x1) || !std::isfinite(s.y1)) {
        s.x1 = x_mini;
        s.y1 = y_mini;
    }
    if (!std::isfinite(s.x2) || !std::isfinite(s.y2)) {
        s.x2 = x_maxi;
        s.y2 = y_maxi;
    }
    return s;
}

// Fills only the four end coordinates of the row, in data units, and leaves its other columns
// alone. They follow the bounds in axes at the time of the call, so a later change of bounds needs
// a new call.
void droite_ax_b(Grille& droites, int ligne, const Grille& axes, double A, double B)
{
    const SegmentDonnees s =
        segment_ax_b(A, B, cellule_reel(axes, mini, ligne_x), cellule_reel(axes, maxi, ligne_x),
                     cellule_reel(axes, mini, ligne_y), cellule_reel(axes, maxi, ligne_y));
    namespace d = col_droites_xy;
    droites.setCells(d::x1, ligne, FloatToStr(s.x1));
    droites.setCells(d::y1, ligne, FloatToStr(s.y1));
    droites.setCells(d::x2, ligne, FloatToStr(s.x2));
    droites.setCells(d::y2, ligne, FloatToStr(s.y2));
}

QString texte_relation(const QString& y, const QString& x, const QString& A, const QString& B,
                       const QString& bande)
{
    QString t = y + QStringLiteral(" = ") + A + QStringLiteral(" x ") + x;
    // B and the band are compared as texts: "0" drops the term. A negative B keeps its own sign
    // after the plus, as in "HCO3 = 2 x Ca + -3".
    if (B != QLatin1String("0")) t += QStringLiteral(" + ") + B;
    if (!bande.isEmpty() && bande != QLatin1String("0")) t += QStringLiteral("  +-") + bande;
    return t;
}

ResultatRegressionXY regression_xy(const Projet& p, const OptionsDessinXY& o, const ChoixRegressionXY& choix)
{
    const Grille& table = p.tableau.analyses;
    const Grille& groupes = p.reglages.xy.groupes;
    const LecteurAxeXY lx(table, o.colonne_x, o.unite_ions, o.x_absolu, false);
    const LecteurAxeXY ly(table, o.colonne_y, o.unite_ions, o.y_absolu, true);
    const int c_groupe = table.colonneEntete(u"Groupe");
    const QString groupe_choisi = trim_gauche_droite(choix.numero_groupe);
    std::vector<std::pair<double, double>> v;
    for (int i = 1; i <= p.nb_analyse && i < table.RowCount(); ++i) {
        const QStringView g = c_groupe >= 0 ? vue_trim(table.cellule(c_groupe, i)) : QStringView();
        if (!((choix.un_seul_groupe && groupe_choisi == g) || choix.tous_les_groupes)) continue;
        bool montre = false;
        // The first row of the group table bearing this number decides, and any text in its
        // affiche column means shown. An analysis without a group, or whose group is not listed,
        // is left out.
        for (int r = 1; r < groupes.RowCount() && !g.isEmpty(); ++r) {
            if (vue_trim(groupes.cellule(col_groupes_xy::groupe, r)) != g) continue;
            montre = !vue_trim(groupes.cellule(col_groupes_xy::affiche, r)).isEmpty();
            break;
        }
        if (!montre) continue;
        bool nx = false, ny = false;
        const double x = lx.valeur(i, &nx), y = ly.valeur(i, &ny);
        if (!nx || !ny || !std::isfinite(x) || !std::isfinite(y)) continue;
        // A value a logarithmic axis cannot place is not drawn: n counts only those drawn.
        if ((o.log_en_x && x <= 0) || (o.log_en_y && y <= 0)) continue;
        v.emplace_back(x, y);
    }
    ResultatRegressionXY r;
    r.n = static_cast<int>(v.size());
    // Leaves before the means are computed, which would divide by zero.
    if (r.n == 0) return r;
    double mx = 0, my = 0;
    for (auto [x, y] : v) {
        mx += x;
        my += y;
    }
    mx /= r.n;
    my /= r.n;
    double sxx = 0, syy = 0, sxy = 0;
    // Least squares on deviations from the means. For (1, 2), (2, 4), (3, 6): sxx = 2, sxy = 4 and
    // syy = 8, so the slope is 2, the intercept 4 - 2 * 2 = 0 and R² is 1.
    for (auto [x, y] : v) {
        sxx += (x - mx) * (x - mx);
        syy += (y - my) * (y - my);
        sxy += (x - mx) * (y - my);
    }
    // Without spread in X or in Y the divisor is 0, so r2 keeps its initial value; a and b do the
    // same when all X are equal.
    if (sxx * syy > 0) r.r2 = (sxy / std::sqrt(sxx * syy)) * (sxy / std::sqrt(sxx * syy));
    if (sxx > 0) {
        r.a = sxy / sxx;
        r.b = my - r.a * mx;
    }
    return r;
}

// The fit as it is read: five significant figures (the line itself keeps every digit).
QString texte_Lmod(const ResultatRegressionXY& r)
{
    // The sign of b is carried by the operator, hence its absolute value at the end.
    return QStringLiteral("Y = ") + chiffres_significatifs(r.a, 5) + QStringLiteral(" . x ") +
           (r.b >= 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) +
           chiffres_significatifs(std::fabs(r.b), 5);
}

QString texte_LErr(const ResultatRegressionXY& r)
{
    return QStringLiteral("R² = ") + FormatFloat(QStringLiteral("0.0000"), r.r2);
}

QString texte_titre_regression(const ResultatRegressionXY& r)
{
    return chiffres_significatifs(r.a, 5) + QStringLiteral(" . X ") +
           (r.b >= 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) +
           chiffres_significatifs(std::fabs(r.b), 5) + QStringLiteral("   R²=") +
           FormatFloat(QStringLiteral("0.0000"), r.r2);
}

// Returns the row of the nearest drawn sample, or 0 when none is in reach, in which case code is
// left unchanged. With etiquettes the distance is taken to the label instead of the symbol.
int point_le_plus_proche_xy(const TablePoints& points, const std::vector<char>& dessines, int x, int y,
                            bool etiquettes, QChar& code)
{
    long long seuil = -1;
    int resultat = 0;
    const size_t n = std::min(points.size(), dessines.size());
    for (size_t k = 1; k < n; ++k) {
        if (!dessines[k]) continue;
        const point_dessin& p = points[k];
        const long long dx = x - (etiquettes ? p.etiquette_x : p.x);
        const long long dy = y - (etiquettes ? p.etiquette_y : p.y);
        // Distances stay squared, so the limits tested below are squared too; long long keeps the
        // squares from overflowing.
        const long long d = dx * dx + dy * dy;
        if (!(etiquettes ? d < rayon_recherche_xy : clic_sur_echantillon(d))) continue;
        // A negative seuil means nothing found yet. The strict comparison keeps the first of two
        // samples at equal distance.
        if (seuil < 0 || d < seuil) {
            seuil = d;
            resultat = p.ligne;
            code = p.code;
        }
    }
    return resultat;
}

const PresetIsotopes* preset_isotopes(int item)
{
    // Each triple holds minimum, maximum and step, the order in which bornes_preset reads it. The
    // table is static, so the returned pointer stays valid and must not be freed.
    static const PresetIsotopes presets[] = {
        {u"18O", u"2H", u"d18O% V-SMOW", u"d2H% V-SMOW", {-15, 10, 5}, {-100, 100, 20}, true},
        {u"18O", u"Cl", u"d18O% V-SMOW", u"Cl mg/L", {-15, 10, 5}, {0, 1000, 200}, false},
        {u"Cl", u"18O", u"Cl mg/L", u"d18O% V-SMOW", {0, 1000, 200}, {-15, 10, 5}, false},
        {u"SO4", u"18O", u"SO4 mg/L", u"d18O% V-SMOW", {0, 1000, 200}, {-15, 10, 5}, false},
    };
    if (item < 1 || item > 4) return nullptr;
    return &presets[item - 1];
}

void bornes_preset(Grille& a, const PresetIsotopes& p)
{
    const std::pair<int, const double*> lignes[] = {{ligne_x, p.bornes_x}, {ligne_y, p.bornes_y}};
    for (auto [l, b] : lignes) {
        a.setCells(mini, l, FloatToStr(b[0]));
        a.setCells(maxi, l, FloatToStr(b[1]));
        a.setCells(pas, l, FloatToStr(b[2]));
        a.setCells(debut_pas, l, QStringLiteral("0"));
    }
}

QString classes_bornees(const QString& texte)
{
    // "300" becomes "255"; a text that reads as 255 or less comes back exactly as typed.
    return str_en_entier(texte) > 255 ? QStringLiteral("255") : texte;
}

void axes_frequences(Grille& a, int k)
{
    a.setCells(mini, ligne_y, QStringLiteral("0"));
    a.setCells(maxi, ligne_y, QStringLiteral("100"));
    a.setCells(pas, ligne_y, QStringLiteral("10"));
    a.setCells(mini, ligne_x, QStringLiteral("0"));
    // One step per class: a maximum of 40 with 8 classes gives 5. The X maximum must already be in
    // the grid, since it is read here and not set.
    if (k > 0) a.setCells(pas, ligne_x, FloatToStr(cellule_reel(a, maxi, ligne_x) / k));
}

QString titre_sans_unite(const QString& titre)
{
    static const char16_t* unites[] = {u"(meq/L)", u"(mg/L)", u"(mmol/L)", u"(µg/L)", u"(µS/cm)", u"(mS/cm)"};
    const QString t = titre.trimmed();
    for (const char16_t* u : unites) {
        const QString unite = QString::fromUtf16(u);
        // The strict size test keeps a title that is nothing but a unit, which would otherwise end
        // up empty. "Ca (meq/L)" gives "Ca"; a title without a listed unit is returned untrimmed.
        if (t.size() > unite.size() && t.endsWith(unite, Qt::CaseInsensitive))
            return t.left(t.size() - unite.size()).trimmed();
    }
    return titre;
}
