/*
 * Cuts the ternary triangle with straight lines and names each resulting surface by a string of
 * signs, one per line. The lines read from a grid give every point its code; a scan of the
 * triangle collects the codes met, which fill the surface grid with groups, texts and text
 * positions. Analyses are then placed in the same thousandths, coded against the same lines and
 * given the group of the grid row holding their code. Codes depend on the number and order of the
 * lines, so the grid must have been filled from the very lines used to look points up.
 */
#include "render/ternaire_zones.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/legende.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/ternaire_fichier.h"
#include "render/piper_types_dessin.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

DroiteZone equation_droite(double x1, double y1, double x2, double y2)
{
    // Keeps the divisor below from being zero. The vertical (500, 120)-(500, 900) becomes a line
    // of slope 780, steep enough to pass for one; two identical ends give a horizontal line
    // through y1.
    if (x1 == x2) x2 = x1 + 1;
    DroiteZone d;
    d.pente = (y2 - y1) / (x2 - x1);
    d.ordonnee = y1 - d.pente * x1;
    return d;
}

std::vector<DroiteZone> calcul_droites(const Grille& lignes, int nb)
{
    std::vector<DroiteZone> d;
    // Row 0 holds the headings, hence RowCount() - 1. A zero or negative nb gives no line at all.
    const int n = std::min({nb, nb_droites_max_ternaire, lignes.RowCount() - 1});
    for (int r = 1; r <= n; ++r) {
        double v[4];
        for (int c = 0; c < 4; ++c)
            v[c] = str_en_reel(lignes.cellule(c + 2, r));
        d.push_back(equation_droite(v[0], v[1], v[2], v[3]));
    }
    return d;
}

// Each line adds exactly two characters, so the sign of line i sits at index 2 * i, which
// polygone_surface relies on. With a single horizontal line at 500, y = 600 and y = 500 give "+A"
// and y = 400 gives "-A".
QString signature_point(const std::vector<DroiteZone>& droites, double x, double y)
{
    QString code;
    code.reserve(2 * static_cast<qsizetype>(droites.size()));
    char16_t lettre = u'A';
    for (const DroiteZone& d : droites) {
        code += y >= d.pente * x + d.ordonnee ? QLatin1Char('+') : QLatin1Char('-');
        code += QChar(lettre++);
    }
    return code;
}

namespace {

// The cell is trimmed but the code must match exactly, signs and letters in line order. When a
// code appears twice the upper row wins, so sorting the grid can change which one answers.
int ligne_du_code(const Grille& surfaces, QStringView code)
{
    for (int r = 1; r < surfaces.RowCount(); ++r)
        if (trim_gauche_droite(surfaces.cellule(1, r)) == code) return r;
    return -1;
}

} // namespace

ZonePoint zone_du_point(const std::vector<DroiteZone>& droites, const Grille& surfaces, double x, double y)
{
    ZonePoint z;
    z.ligne = ligne_du_code(surfaces, signature_point(droites, x, y));
    // Row 0 is never searched, so a positive row means found; otherwise the defaults of ZonePoint
    // stand.
    if (z.ligne > 0) {
        z.groupe = surfaces.Cells(2, z.ligne);
        z.texte = surfaces.Cells(3, z.ligne);
    }
    return z;
}

void balayer_triangle(const std::function<void(int x, int y)>& point)
{
    // The sides through the apex (500, 120), as the triangle is drawn.
    constexpr double pente_gauche = -777.0 / 449.0;
    constexpr double pente_droite = 195.0 / 112.0;
    // With y growing downwards, ">=" keeps what lies under each side: row 124 yields only x = 499
    // and 501. The step of 2 is also the finest detail seen, since a surface lying between scanned
    // points gets no code.
    for (int y = 124; y <= 900; y += 2)
        for (int x = 53; x <= 949; x += 2)
            if (y >= pente_gauche * (x - 500) + 120 && y >= pente_droite * (x - 500) + 120) point(x, y);
}

QStringList codes_surfaces(const std::vector<DroiteZone>& droites)
{
    std::set<QString> codes;
    QString dernier;
    // Without any line every code is empty and equals the initial dernier; this flag still lets
    // that one code in. Comparing with dernier merely spares a set insertion for neighbours in the
    // same surface.
    bool premier = true;
    balayer_triangle([&](int x, int y) {
        QString code = signature_point(droites, x, y);
        if (!premier && code == dernier) return;
        premier = false;
        codes.insert(code);
        dernier = std::move(code);
    });
    return QStringList(codes.begin(), codes.end());
}

namespace {

// About 120.58: the apex of an equilateral triangle of side 900 standing on y = 900.
constexpr double sommet_triangle_y = 900 - 900 * 0.86602540378443865;

// Inside the drawn triangle (its sides included).
bool dans_triangle(double x, double y)
{
    const double pente = (900 - sommet_triangle_y) / 450;
    return y <= 900 && y >= sommet_triangle_y - pente * (x - 500) &&
           y >= sommet_triangle_y + pente * (x - 500);
}

// A text's width in thousandths at a size: 12 per character at 25, wider with the size.
double largeur_texte_surface(const QString& texte, int taille)
{
    return static_cast<double>(texte.size()) * std::max(12.0, 0.48 * taille);
}

} // namespace

QPointF milieu_texte_surface(int x, int y, const QString& texte, int taille_sigles)
{
    // The half width is 6 per character whatever the size, unlike largeur_texte_surface. "g12"
    // written at (400, 600) in size 25 has its middle at (418, 612.5). placer_parmi subtracts this
    // same offset to go back from middle to corner.
    return {x + 6.0 * static_cast<double>(texte.size()), y + taille_sigles / 2.0};
}

// Starts from the whole triangle and clips it by one half-plane per line. With one horizontal line
// at 600 and "+A", the apex goes and two crossings near x = 776.8 and 223.2 replace it, leaving a
// trapezium.
QList<QPointF> polygone_surface(const std::vector<DroiteZone>& droites, const QString& code)
{
    QList<QPointF> p{{50, 900}, {950, 900}, {500, sommet_triangle_y}};
    for (size_t i = 0; i < droites.size() && !p.isEmpty(); ++i) {
        const qsizetype k = 2 * static_cast<qsizetype>(i);
        // A code too short to hold this line's sign is read as "-".
        const bool dessus = k < code.size() && code[k] == QLatin1Char('+');
        const DroiteZone& d = droites[i];
        // Positive on the kept side.
        const auto cote = [&](const QPointF& q) {
            const double v = q.y() - (d.pente * q.x() + d.ordonnee);
            return dessus ? v : -v;
        };
        QList<QPointF> garde;
        for (qsizetype j = 0; j < p.size(); ++j) {
            const QPointF& a = p[j];
            const QPointF& b = p[(j + 1) % p.size()];
            const double va = cote(a), vb = cote(b);
            if (va >= 0) garde.append(a);
            // An edge changing sides gets its crossing point, added after its kept start so that
            // the corners stay in order around the outline. One of va and vb is negative and the
            // other is not, so the divisor cannot be zero.
            if ((va >= 0) != (vb >= 0)) garde.append(a + (b - a) * (va / (va - vb)));
        }
        p = garde;
    }
    return p.size() >= 3 ? p : QList<QPointF>{};
}

namespace {

// The text's place among the scan's points of its surface.
std::optional<QPoint> placer_parmi(std::vector<QPoint> points, const std::vector<DroiteZone>& droites,
                                   const QString& code, const QString& texte, int taille_sigles)
{
    // Past this test there is at least one point: the means below are defined and milieu is sure
    // to be set before it is dereferenced.
    if (points.empty()) return std::nullopt;
    double sx = 0, sy = 0;
    for (const QPoint& m : points) {
        sx += m.x();
        sy += m.y();
    }
    const double cx = sx / static_cast<double>(points.size()), cy = sy / static_cast<double>(points.size());
    // Nearest the centre first.
    const auto d2 = [&](const QPoint& m) {
        return (m.x() - cx) * (m.x() - cx) + (m.y() - cy) * (m.y() - cy);
    };
    // Stable, so points equally far from the centre stay in scan order, upper rows first, and the
    // same surface gives the same place each time.
    std::stable_sort(points.begin(), points.end(),
                     [&](const QPoint& a, const QPoint& b) { return d2(a) < d2(b); });
    // The text's box around its middle: the drawing takes 12 thousandths a
    // character to mirror it, a large text is wider; the box holds both.
    const double l_miroir = 12.0 * static_cast<double>(texte.size());
    const double l = largeur_texte_surface(texte, taille_sigles);
    // For three characters in size 50, l_miroir is 36 and l is 72: the box runs from -54 to 54
    // around the middle. Up to size 25 both widths agree and it is simply -18 to 18.
    const double gauche = -l_miroir / 2 + std::min(0.0, l_miroir - l);
    const double droite = -l_miroir / 2 + std::max(l, l_miroir);
    const double demi_h = taille_sigles / 2.0;
    const auto dedans = [&](double x, double y) {
        // The code alone is not enough, as the signs also hold outside the triangle, where the
        // lines go on.
        return dans_triangle(x, y) && signature_point(droites, x, y) == code;
    };
    const auto tient = [&](const QPoint& m) {
        for (double ex : {gauche, droite})
            for (double ey : {-demi_h, demi_h})
                if (!dedans(m.x() + ex, m.y() + ey)) return false;
        return true;
    };
    // The surface is convex: a text whose four corners lie in it lies in it whole.
    std::optional<QPoint> milieu;
    for (const QPoint& m : points)
        if (tient(m)) {
            // The points are sorted by distance, so the first that fits is the nearest to the
            // centre.
            milieu = m;
            break;
        }
    if (!milieu) {
        // Too small for the text: its middle as deep inside as can be.
        const QList<QPointF> bord = polygone_surface(droites, code);
        double meilleur = -1;
        for (const QPoint& m : points) {
            double d = std::numeric_limits<double>::max();
            for (qsizetype j = 0; j < bord.size(); ++j) {
                const QPointF a = bord[j], b = bord[(j + 1) % bord.size()];
                const QPointF ab = b - a;
                const double l2 = QPointF::dotProduct(ab, ab);
                // Clamping keeps the projection on the edge rather than on its extension. An edge
                // can have zero length when a line passes through a corner of the triangle; its
                // distance is then taken to that corner.
                const double t =
                    l2 > 0 ? std::clamp(QPointF::dotProduct(QPointF(m) - a, ab) / l2, 0.0, 1.0) : 0;
                const QPointF q = a + ab * t;
                d = std::min(d, std::hypot(m.x() - q.x(), m.y() - q.y()));
            }
            // Strictly greater, so among equally deep points the one nearest the centre stays.
            if (d > meilleur) {
                meilleur = d;
                milieu = m;
            }
        }
    }
    // From the middle back to the left and top: a middle at (501, 700) for "g12" in size 25 gives
    // (483, 687.5), rounded to (483, 688).
    const QPointF coin = QPointF(*milieu) - (milieu_texte_surface(0, 0, texte, taille_sigles));
    return QPoint(static_cast<int>(std::lround(coin.x())), static_cast<int>(std::lround(coin.y())));
}

// The scan's points of every surface, by code.
QHash<QString, std::vector<QPoint>> points_des_surfaces(const std::vector<DroiteZone>& droites)
{
    // One scan serves all the surfaces, where placer_texte_surface makes a full scan for a single
    // code. Both gather points in the same order, so they lead to the same place.
    QHash<QString, std::vector<QPoint>> points;
    balayer_triangle([&](int x, int y) { points[signature_point(droites, x, y)].emplace_back(x, y); });
    return points;
}

} // namespace

std::optional<QPoint> placer_texte_surface(const std::vector<DroiteZone>& droites, const QString& code,
                                           const QString& texte, int taille_sigles)
{
    std::vector<QPoint> points;
    balayer_triangle([&](int x, int y) {
        if (signature_point(droites, x, y) == code) points.emplace_back(x, y);
    });
    return placer_parmi(std::move(points), droites, code, texte, taille_sigles);
}

void remplir_grille_zones(Grille& surfaces, const QStringList& codes, const std::vector<DroiteZone>& droites,
                          int taille_sigles)
{
    // What a row held before the grid is resized and overwritten; it must be copied out first, as
    // the codes may land on other rows.
    struct Ancienne {
        QString groupe, texte, x, y;
    };
    QHash<QString, Ancienne> anciennes;
    for (int r = 1; r < surfaces.RowCount(); ++r) {
        const QString code = trim_gauche_droite(surfaces.cellule(1, r));
        // The first row of a repeated code is the one remembered. A row with a blank group is not,
        // so its code is treated as new and its text is replaced too.
        if (!anciennes.contains(code) && !trim_gauche_droite(surfaces.cellule(2, r)).isEmpty())
            anciennes.insert(code, {surfaces.Cells(2, r), surfaces.Cells(3, r), surfaces.Cells(4, r),
                                    surfaces.Cells(5, r)});
    }
    const QHash<QString, std::vector<QPoint>> points = points_des_surfaces(droites);
    const int n = static_cast<int>(codes.size());
    // Groups of the codes that survive are reserved before any row is written, otherwise a new row
    // could take a number that a kept row further down still holds.
    std::set<QString> pris;
    for (const QString& c : codes)
        if (auto it = anciennes.constFind(c); it != anciennes.cend())
            pris.insert(trim_gauche_droite(it->groupe));
    const Grille::Lot lot(surfaces);
    surfaces.setRowCount(n + 1);
    for (int i = 1; i <= n; ++i) {
        const QString& code = codes[i - 1];
        surfaces.setCells(0, i, QString::number(i));
        surfaces.setCells(1, i, code);
        const auto it = anciennes.constFind(code);
        QString groupe, texte;
        if (it != anciennes.cend()) {
            groupe = it->groupe;
            texte = it->texte;
        } else {
            // Four new codes get 4, 3, 2, 1. If the fourth is kept with group 3, the second finds
            // 3 taken and falls back to 1, giving 4, 1, 2, 3.
            int g = n - i + 1;
            if (pris.count(QString::number(g)) != 0) {
                g = 1;
                while (pris.count(QString::number(g)) != 0)
                    ++g;
            }
            groupe = QString::number(g);
            pris.insert(groupe);
            texte = QLatin1Char('g') + groupe;
        }
        surfaces.setCells(2, i, groupe);
        surfaces.setCells(3, i, texte);
        // A kept text stays where its user put it, when that is inside its surface.
        if (it != anciennes.cend()) {
            bool okx = false, oky = false;
            const double x = trim_gauche_droite(it->x).toDouble(&okx),
                         y = trim_gauche_droite(it->y).toDouble(&oky);
            if (okx && oky) {
                // Decimals are dropped for this test only; the cells get their former text back
                // unchanged. Blank or unreadable coordinates lead to a fresh placement below.
                const QPointF m =
                    milieu_texte_surface(static_cast<int>(x), static_cast<int>(y), texte, taille_sigles);
                if (dans_triangle(m.x(), m.y()) && signature_point(droites, m.x(), m.y()) == code) {
                    surfaces.setCells(4, i, it->x);
                    surfaces.setCells(5, i, it->y);
                    continue;
                }
            }
        }
        // A code the scan did not meet has no points here, and its X and Y cells are left blank.
        const std::optional<QPoint> p = placer_parmi(points.value(code), droites, code, texte, taille_sigles);
        surfaces.setCells(4, i, p ? QString::number(p->x()) : QString());
        surfaces.setCells(5, i, p ? QString::number(p->y()) : QString());
    }
}

Couleur couleur_zone(const std::array<CouleursGroupe, 31>& couleurs, const QString& groupe)
{
    bool ok = false;
    const int n = trim_gauche_droite(groupe).toInt(&ok);
    // Entry 0 serves for text that is not a whole number and for numbers out of range. The array
    // has 31 entries, so nb_groupes_ternaire must not exceed 30.
    const size_t k = ok && n >= 1 && n <= nb_groupes_ternaire ? static_cast<size_t>(n) : 0;
    return couleurs[k].fond;
}

void trier_zones(Grille& surfaces, int colonne, bool croissant)
{
    const int n = surfaces.RowCount() - 1;
    if (colonne < 0 || colonne >= surfaces.ColCount()) return;
    const bool nombres = colonne == 0 || colonne == 2 || colonne == 4 || colonne == 5;
    // Row a before row b, with a < b: out of order?
    const auto a_echanger = [&](int a, int b) {
        if (nombres) {
            const double va = str_en_reel(surfaces.cellule(colonne, a));
            const double vb = str_en_reel(surfaces.cellule(colonne, b));
            return croissant ? va > vb : va < vb;
        }
        const int c = surfaces.cellule(colonne, a).compare(surfaces.cellule(colonne, b));
        // Equal cells must not count as out of order, or the passes below would swap them back and
        // forth without end.
        return croissant ? c > 0 : c < 0;
    };
    const Grille::Lot lot(surfaces);
    // Exchange passes over a shrinking gap: 12 rows use gaps 6, 3 and 1, each repeated until
    // nothing moves. The last gap compares neighbours and so settles the order. Rows with equal
    // keys may still change places through the wider gaps.
    for (int ecart = n / 2; ecart >= 1; ecart /= 2) {
        bool echange = true;
        while (echange) {
            echange = false;
            for (int i = 1; i + ecart <= n; ++i)
                if (a_echanger(i, i + ecart)) {
                    surfaces.echangerLignes(i, i + ecart);
                    echange = true;
                }
        }
    }
    // The numbers in column 0 travelled with their rows, so they are written afresh.
    for (int r = 1; r <= n; ++r)
        surfaces.setCells(0, r, QString::number(r));
}

namespace {

// The columns of the three quantities, looked up once for a whole table.
class GrandeursTable {
public:
    // Keeps a reference to the table and the column indices found now: the table must outlive this
    // object and its headings must not move meanwhile.
    GrandeursTable(const Grille& table, const OptionsPiper& o) : table_(table)
    {
        const Grille& g = table_;
        const QString* noms[] = {&o.grandeur_bas, &o.grandeur_droite, &o.grandeur_gauche};
        for (size_t k = 0; k < 3; ++k) {
            const QString nom = trim_gauche_droite(*noms[k]);
            // A blank name or an unknown heading leaves a negative index, and presentes then
            // refuses every row.
            colonnes_[k] = nom.isEmpty() ? -1 : g.colonneEntete(nom);
        }
    }
    const Grille& table() const { return table_; }
    // The three cells begin with a measurement (a cell may show other units after it).
    bool presentes(int ligne) const
    {
        static const QRegularExpression separateur(QStringLiteral("[\\s|]"));
        const Grille& g = table_;
        for (int c : colonnes_) {
            if (c < 0 || ligne >= g.RowCount()) return false;
            QString t = trim_gauche_droite(g.cellule(c, ligne));
            // A value below a detection limit counts as a measurement: from "<0.5 mg/L" only "0.5"
            // goes to the strict number test.
            if (t.startsWith(QLatin1Char('<'))) t.remove(0, 1);
            const qsizetype fin = t.indexOf(separateur);
            double v = 0;
            if (!str_en_reel_strict(fin < 0 ? t : t.left(fin), v)) return false;
        }
        return true;
    }

private:
    const Grille& table_;
    std::array<int, 3> colonnes_{};
};

std::optional<QPoint> position(const OptionsPiper& o, const GrandeursTable& t, int ligne)
{
    if (!t.presentes(ligne)) return std::nullopt;
    ProblemesDessin problemes; // the drawing reports them
    const GrandeursTernaire q = grandeurs_ternaire(o, t.table(), ligne, problemes);
    if (q.q1 + q.q2 + q.q3 == 0) return std::nullopt;
    // The drawing's own placement, on a drawing 1000 pixels wide.
    const Echelle millieme(1000, 1000);
    const QChar code = o.symetrie ? QLatin1Char('A') : QLatin1Char('C');
    const PourcentagesPiper p = pourcentages_ternaire(q, o.orientation_cations);
    QPoint pt = position_piper(code, cadre_piper(code, 3, 0, millieme), p.a_cations, p.b_cations);
    // The lines are given unmirrored, so a point drawn at 300 in the mirrored triangle is compared
    // with them at 700.
    if (o.symetrie) pt.setX(1000 - pt.x());
    return pt;
}

} // namespace

std::optional<QPoint> position_ternaire(const Projet& p, const OptionsPiper& o, int ligne)
{
    // Looks the three columns up again on each call; a loop over a table should share one
    // GrandeursTable, as affecter_groupes_zones does.
    return position(o, GrandeursTable(p.tableau.analyses, o), ligne);
}

BilanAffectation affecter_groupes_zones(Projet& p, const OptionsPiper& o,
                                        const std::vector<DroiteZone>& droites, const Grille& surfaces)
{
    BilanAffectation b;
    Grille& g = p.tableau.analyses;
    const int col_groupe = g.colonneEntete(u"Groupe");
    // Without a "Groupe" column nothing is written and both counts stay at 0.
    if (col_groupe < 0) return b;
    const GrandeursTable t(g, o);
    const int n = std::min(p.nb_analyse, g.RowCount() - 1);
    const Grille::Lot lot(g);
    for (int i = 1; i <= n; ++i) {
        // Inside the loop p is this position and hides the project, which the name means again
        // after the loop.
        const std::optional<QPoint> p = position(o, t, i);
        if (!p) {
            ++b.sans_position;
            continue;
        }
        const QString groupe = zone_du_point(droites, surfaces, p->x(), p->y()).groupe;
        // Skipping equal cells keeps changees to real changes, on which the modified mark depends.
        if (g.cellule(col_groupe, i) == groupe) continue;
        g.setCells(col_groupe, i, groupe);
        ++b.changees;
    }
    if (b.changees > 0) p.donnees_modifiees = true;
    return b;
}

// The count for two sets of parallel lines, h in one and the rest in the other, all crossing
// inside: 3 lines give 2 * 3 = 6 and 4 give 3 * 3 = 9. Other layouts can yield a different number
// of codes in codes_surfaces.
int surfaces_annoncees(int nb_droites)
{
    const int h = nb_droites / 2;
    return (h + 1) * (nb_droites - h + 1);
}
