/*
 * Converts data values to positions in the plot frame and cuts lines, bands and samples to it.
 * position_reelle does every conversion and answers NaN for a value that has no place, which the
 * callers test before using a point. trace_relation and bande_relation both take their points from
 * points_relation; the line is then cut segment by segment, the band as a whole polygon.
 * placer_echantillon cuts nothing: it moves a far sample to the edge and records the side. Nothing
 * is kept between calls.
 */
#include "render/xy_trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
// Positions within this of an edge are on it (values stored inexactly).
constexpr double tolerance = 1e-6;
// Points of a relation across the frame when an axis is logarithmic: a step
// of a little over 3 thousandths, finer than a pixel of any screen drawing.
constexpr int pas_courbe = 256;

// The share is not held to 0..1: on a linear axis 0..50, 20 gives 0.4 and 75 gives 1.5, and
// clipping comes later. Since the range keeps its sign, an axis with mini above maxi simply runs
// the other way.
double part_axe(double v, double mini, double maxi, bool log)
{
    if (!log) {
        const double etendue = maxi - mini;
        // Equal bounds would divide by zero; with 1000 instead, the bound itself lands at 0.
        return (v - mini) / (etendue == 0 ? 1000 : etendue);
    }
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(v > 0) || !(mini > 0) || !(maxi > 0)) return nan_;
    double etendue = std::log10(maxi) - std::log10(mini);
    // Equal bounds count as one decade. On 1..1000 the range is 3, so 10 lands at 1/3.
    if (etendue == 0) etendue = 1;
    return (std::log10(v) - std::log10(mini)) / etendue;
}

bool valide(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The value at a share of the range lo..hi, logarithmic or linear.
double entre(double lo, double hi, double t, bool log)
{
    // Needs lo and hi above 0; points_relation ensures it before calling. Halfway from 1 to 100 is
    // 10.
    if (log) return std::pow(10.0, std::log10(lo) + t * (std::log10(hi) - std::log10(lo)));
    return lo + t * (hi - lo);
}

} // namespace

QRectF rectangle_cadre(const CadreXY& c)
{
    return QRectF(QPointF(c.x_origine, c.y_origine - c.longueur_y),
                  QPointF(c.x_origine + c.longueur_x, c.y_origine));
}

QPointF position_reelle(const CadreXY& c, double x, double y)
{
    const double px = part_axe(x, c.x_mini, c.x_maxi, c.log_x);
    const double py = part_axe(y, c.y_mini, c.y_maxi, c.log_y);
    if (!std::isfinite(px) || !std::isfinite(py)) return {nan_, nan_};
    // Drawing positions grow downwards, so the Y share is subtracted: with y_origine 800 and
    // longueur_y 600, a share of 0.25 gives 650.
    return {c.x_origine + px * c.longueur_x, c.y_origine - py * c.longueur_y};
}

// The ends are replaced only when true is returned; on false both keep their values.
bool couper_segment(const QRectF& r, QPointF& a, QPointF& b)
{
    if (!valide(a) || !valide(b)) return false;
    // Liang-Barsky: the share of a-b kept on the inner side of each edge.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    // A negative p means the segment enters across that edge and raises t0; a positive one means
    // it leaves and lowers t1. From x = -50 to 150 against edges 0 and 100, t0 becomes 0.25 and t1
    // 0.75.
    const auto garder = [&](double p, double q) {
        // Parallel to this edge: there is no crossing to compute, so only the side counts. A
        // segment of no length takes this path for all four edges.
        if (p == 0) return q >= -tolerance;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!garder(-dx, a.x() - r.left()) || !garder(dx, r.right() - a.x()) || !garder(-dy, a.y() - r.top()) ||
        !garder(dy, r.bottom() - a.y()))
        return false;
    if (t0 > t1) return false;
    // Both ends are computed before either is assigned, since both start from the old a.
    const QPointF debut(a.x() + t0 * dx, a.y() + t0 * dy), fin(a.x() + t1 * dx, a.y() + t1 * dy);
    a = debut;
    b = fin;
    return true;
}

QPolygonF couper_polygone(const QPolygonF& p, const QRectF& r)
{
    // Sutherland-Hodgman, one edge of the rectangle after the other.
    QPolygonF sortie = p;
    for (int cote = 0; cote < 4 && !sortie.isEmpty(); ++cote) {
        const auto dedans = [&](const QPointF& q) {
            switch (cote) {
            case 0:
                return q.x() >= r.left() - tolerance;
            case 1:
                return q.x() <= r.right() + tolerance;
            case 2:
                return q.y() >= r.top() - tolerance;
            default:
                return q.y() <= r.bottom() + tolerance;
            }
        };
        // Called only for two points on opposite sides of the current edge, so the divisor is not
        // zero.
        const auto croisement = [&](const QPointF& a, const QPointF& b) {
            double t = 0;
            switch (cote) {
            case 0:
                t = (r.left() - a.x()) / (b.x() - a.x());
                break;
            case 1:
                t = (r.right() - a.x()) / (b.x() - a.x());
                break;
            case 2:
                t = (r.top() - a.y()) / (b.y() - a.y());
                break;
            default:
                t = (r.bottom() - a.y()) / (b.y() - a.y());
                break;
            }
            return a + t * (b - a);
        };
        const QPolygonF entree = sortie;
        sortie.clear();
        for (qsizetype k = 0; k < entree.size(); ++k) {
            const QPointF& cur = entree[k];
            // The first point is paired with the last, so the polygon is closed without repeating
            // its first point.
            const QPointF& prec = entree[(k + entree.size() - 1) % entree.size()];
            // A crossing on the way in goes before the point itself, which keeps the corners in
            // order around the outline.
            if (dedans(cur)) {
                if (!dedans(prec)) sortie.append(croisement(prec, cur));
                sortie.append(cur);
            } else if (dedans(prec)) {
                sortie.append(croisement(prec, cur));
            }
        }
    }
    return sortie;
}

namespace {

// The data points of the relation across the part of the X range both the
// relation and the frame cover, evenly spaced on the screen.
std::vector<std::pair<double, double>> points_relation(const CadreXY& c, double x1, double y1, double x2,
                                                       double y2)
{
    std::vector<std::pair<double, double>> v;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return v;
    if (x1 == x2) {
        // Vertical: straight on any axis, two points.
        v.emplace_back(x1, y1);
        v.emplace_back(x2, y2);
        return v;
    }
    double lo = std::max(std::min(x1, x2), std::min(c.x_mini, c.x_maxi));
    double hi = std::min(std::max(x1, x2), std::max(c.x_mini, c.x_maxi));
    // A logarithm needs a value above 0, so the range starts at the smallest normal positive
    // double at the lowest.
    if (c.log_x) lo = std::max(lo, std::numeric_limits<double>::min());
    // No X in common with the frame. A relation over 0..10 in a frame 1..100 keeps 1..10.
    if (!(lo <= hi)) return v;
    const double pente = (y2 - y1) / (x2 - x1);
    // Two linear axes keep the relation straight, so its two ends are enough; otherwise 257 points
    // follow the curve.
    const int n = c.log_x || c.log_y ? pas_courbe : 1;
    for (int k = 0; k <= n; ++k) {
        // The ends are taken as they are, because going through log10 and pow could shift them
        // slightly off the bounds.
        const double x = k == 0 ? lo : k == n ? hi : entre(lo, hi, static_cast<double>(k) / n, c.log_x);
        v.emplace_back(x, y1 + (x - x1) * pente);
    }
    return v;
}

} // namespace

std::vector<QPolygonF> trace_relation(const CadreXY& c, double x1, double y1, double x2, double y2)
{
    std::vector<QPolygonF> morceaux;
    const QRectF r = rectangle_cadre(c);
    const auto pts = points_relation(c, x1, y1, x2, y2);
    QPolygonF courant;
    // A lone point makes no line and is dropped.
    const auto finir = [&] {
        if (courant.size() >= 2) morceaux.push_back(courant);
        courant.clear();
    };
    for (size_t k = 1; k < pts.size(); ++k) {
        QPointF a = position_reelle(c, pts[k - 1].first, pts[k - 1].second);
        QPointF b = position_reelle(c, pts[k].first, pts[k].second);
        const QPointF b_entier = b;
        // Also false when an end has no place, so a piece stops there rather than bridging the
        // gap.
        if (!couper_segment(r, a, b)) {
            finir();
            continue;
        }
        // The start was moved by the cut, or nothing is open: a new piece begins. QPointF compares
        // approximately, so the rounding of a cut that removes nothing does not break the line.
        if (courant.isEmpty() || courant.last() != a) {
            finir();
            courant.append(a);
        }
        courant.append(b);
        // Cut short at the edge: the next piece starts afresh.
        if (b != b_entier) finir();
    }
    finir();
    return morceaux;
}

std::vector<QPolygonF> bande_relation(const CadreXY& c, double x1, double y1, double x2, double y2,
                                      double demi_largeur)
{
    std::vector<QPolygonF> bandes;
    // The negated test also turns away a NaN width.
    if (x1 == x2 || !(demi_largeur > 0)) return bandes;
    const auto pts = points_relation(c, x1, y1, x2, y2);
    const QRectF r = rectangle_cadre(c);
    // One polygon per run of points that both edges of the band can place.
    QPolygonF haut, bas;
    // The upper edge is followed forwards and the lower one backwards, which makes a simple
    // outline: a run of 5 points gives 10 corners before clipping.
    const auto finir = [&] {
        if (haut.size() >= 2) {
            QPolygonF p = haut;
            for (qsizetype k = bas.size() - 1; k >= 0; --k)
                p.append(bas[k]);
            const QPolygonF coupe = couper_polygone(p, r);
            if (coupe.size() >= 3) bandes.push_back(coupe);
        }
        haut.clear();
        bas.clear();
    };
    for (const auto& [x, y] : pts) {
        // The width is added in data units before conversion, so a logarithmic Y axis draws the
        // lower half wider. There, y = 5 with a half-width of 6 has no lower edge and ends the
        // run, though the line itself goes on.
        const QPointF h = position_reelle(c, x, y + demi_largeur),
                      b = position_reelle(c, x, y - demi_largeur);
        if (!valide(h) || !valide(b)) {
            finir();
            continue;
        }
        haut.append(h);
        bas.append(b);
    }
    finir();
    return bandes;
}

PositionEchantillonXY placer_echantillon(const CadreXY& c, double x, double y)
{
    PositionEchantillonXY p;
    const QPointF q = position_reelle(c, x, y);
    if (!valide(q)) {
        p.place = PlaceXY::non_positif;
        return p;
    }
    const QRectF r = rectangle_cadre(c);
    // For Y, bas is the top of the frame, the smaller position, hence -1 above it.
    const auto borner = [](double v, double bas, double haut, int& sens) {
        if (v < bas - tolerance) {
            sens = -1;
            return bas;
        }
        if (v > haut + tolerance) {
            sens = 1;
            return haut;
        }
        // Within the tolerance of an edge the sample is set exactly on it, with no direction
        // recorded.
        return std::clamp(v, bas, haut);
    };
    p.point =
        QPointF(borner(q.x(), r.left(), r.right(), p.sens_x), borner(q.y(), r.top(), r.bottom(), p.sens_y));
    if (p.sens_x != 0 || p.sens_y != 0) p.place = PlaceXY::hors_bornes;
    return p;
}
