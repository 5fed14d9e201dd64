/*
 * Works on the point records left by the last Piper drawing, three tables indexed by the same row
 * number. A mouse position or a painted colour is turned into rows, and a row into a closed
 * triangle that is XORed onto the image to show or hide the highlight. Nothing is kept between
 * calls, so the tables must match the image being shown. The last functions prepare the chooser
 * letter, the title and the legend check.
 */
#include "ui/diagrammes/piper_fenetre.h"
#include "core/projet.h"

#include "core/tableau.h"
#include "render/dessin.h"
#include "render/rayon_clic.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

const point_dessin* point(const TablePoints& t, int ligne)
{
    // Rows count from 1, so entry 0 is never returned. Each table is checked against its own size,
    // as one may be shorter than nb.
    if (ligne < 1 || static_cast<size_t>(ligne) >= t.size()) return nullptr;
    return &t[static_cast<size_t>(ligne)];
}

QPoint position(const point_dessin& p, bool sur_etiquettes, int marge, const Echelle& e)
{
    if (!sur_etiquettes) return {p.x, p.y};
    // The margin is in thousandths too, so it is added before scaling; labels never moved are
    // already in pixels.
    if (p.deplacee) return {e.dim(p.etiquette_x), e.dim(p.etiquette_y + marge)};
    return {p.etiquette_x, p.etiquette_y};
}

// Pixels of a segment, both ends included.
void segment(QPoint a, QPoint b, std::vector<QPoint>& pixels)
{
    // Integer line stepping for any direction; dy is kept negative so one error term serves both
    // axes. From (0,0) to (2,1) it gives (0,0), (1,1), (2,1).
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        pixels.emplace_back(x, y);
        if (x == b.x() && y == b.y()) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

int point_le_plus_proche(const TablesPiper& t, int nb, int x, int y, bool sur_etiquettes, int marge,
                         const Echelle& e, QChar& code)
{
    // -1 means nothing found yet, since 0 is a real distance.
    qint64 meilleure = -1;
    int trouve = 0;
    for (int i = 1; i <= nb; ++i) {
        for (const TablePoints* table : {&t.anions, &t.losange, &t.cations}) {
            const point_dessin* p = point(*table, i);
            if (p == nullptr || p->ligne <= 0) continue;
            const QPoint q = position(*p, sur_etiquettes, marge, e);
            const qint64 dx = q.x() - x, dy = q.y() - y;
            const qint64 d = dx * dx + dy * dy;
            // For labels, 31 pixels away on one axis gives 961 and is accepted, 32 gives 1024 and
            // is refused.
            if (!(sur_etiquettes ? d < rayon_etiquettes_piper : clic_sur_echantillon(d, e))) continue;
            if (meilleure < 0 || d < meilleure) {
                meilleure = d;
                trouve = p->ligne;
                code = p->code;
            }
        }
    }
    return trouve;
}

QList<int> lignes_peintes(const QImage& image, const TablesPiper& t, int nb, Couleur couleur)
{
    const QRgb voulu = en_qcolor(couleur).rgb() & 0xFFFFFF;
    QList<int> lignes;
    for (int i = 1; i <= nb; ++i) {
        for (const TablePoints* table : {&t.anions, &t.losange, &t.cations}) {
            const point_dessin* p = point(*table, i);
            if (p == nullptr || p->ligne <= 0 || !image.valid(p->x, p->y)) continue;
            if ((image.pixel(p->x, p->y) & 0xFFFFFF) == voulu) {
                // One matching point is enough; stopping here keeps the row from being listed
                // twice.
                lignes.append(i);
                break;
            }
        }
    }
    return lignes;
}

QPolygon triangle_echantillon(const TablesPiper& t, int ligne)
{
    const point_dessin* a = point(t.anions, ligne);
    const point_dessin* b = point(t.losange, ligne);
    const point_dessin* c = point(t.cations, ligne);
    // An empty polygon makes xor_polyligne draw nothing.
    if (a == nullptr || b == nullptr || c == nullptr || a->ligne <= 0 || b->ligne <= 0 || c->ligne <= 0)
        return {};
    return QPolygon({QPoint(a->x, a->y), QPoint(b->x, b->y), QPoint(c->x, c->y), QPoint(a->x, a->y)});
}

void xor_polyligne(QImage& image, const QPolygon& sommets, Couleur couleur)
{
    std::vector<QPoint> pixels;
    for (int k = 0; k + 1 < sommets.size(); ++k)
        segment(sommets[k], sommets[k + 1], pixels);
    const auto avant = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
    // Consecutive segments share their corner, and a pixel XORed twice would vanish from the
    // highlight. Sorting brings duplicates together, as unique only drops adjacent ones.
    std::sort(pixels.begin(), pixels.end(), avant);
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    // Without alpha bits in the mask, the XOR leaves the image's opacity alone.
    const QRgb masque = en_qcolor(couleur).rgb() & 0xFFFFFF;
    for (const QPoint& p : pixels)
        if (image.valid(p)) image.setPixel(p, image.pixel(p) ^ masque);
}

QChar lettre_repere(QChar code)
{
    return code == QLatin1Char('B') ? QLatin1Char('L') : code;
}

QString titre_selon_orientation(const QString& titre, bool orientations_usuelles)
{
    static const QString note = QStringLiteral(" (modifié)");
    QString t = titre;
    if (orientations_usuelles) {
        t.remove(note);
    } else if (!t.contains(note)) {
        t += note;
    }
    return t;
}

bool position_legende_valide(int x, int y)
{
    return x > 0 && x < 1000 && y > 0 && y < 1000;
}
