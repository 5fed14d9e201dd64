#include "ui/diagrammes/piper_fenetre.h"
#include "core/projet.h"

#include "core/tableau.h"
#include "render/dessin.h"
#include "render/rayon_clic.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

const point_dessin* point(const TablePoints& t, int ligne)
{
    if (ligne < 1 || static_cast<size_t>(ligne) >= t.size()) return nullptr;
    return &t[static_cast<size_t>(ligne)];
}

QPoint position(const point_dessin& p, bool sur_etiquettes, int marge, const Echelle& e)
{
    if (!sur_etiquettes) return {p.x, p.y};
    if (p.deplacee) return {e.dim(p.etiquette_x), e.dim(p.etiquette_y + marge)};
    return {p.etiquette_x, p.etiquette_y};
}

size_t empreinte(const Grille& g, int r)
{
    size_t h = 0;
    for (int c = 0; c < g.ColCount(); ++c)
        h = qHashMulti(h, g.Cells(c, r));
    return h;
}

// Pixels of a segment, both ends included.
void segment(QPoint a, QPoint b, std::vector<QPoint>& pixels)
{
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
    qint64 meilleure = -1;
    int trouve = 0;
    for (int i = 1; i <= nb; ++i) {
        for (const TablePoints* table : {&t.anions, &t.losange, &t.cations}) {
            const point_dessin* p = point(*table, i);
            if (p == nullptr || p->ligne <= 0) continue;
            const QPoint q = position(*p, sur_etiquettes, marge, e);
            const qint64 dx = q.x() - x, dy = q.y() - y;
            const qint64 d = dx * dx + dy * dy;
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
    std::sort(pixels.begin(), pixels.end(), avant);
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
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

void SuiviLignes::photographier()
{
    const Grille& g = tableau().analyses;
    empreintes_.assign(1, 0);
    for (int r = 1; r <= projet().nb_analyse && r < g.RowCount(); ++r)
        empreintes_.push_back(empreinte(g, r));
}

int SuiviLignes::ligne_courante(int ligne_au_dessin) const
{
    if (ligne_au_dessin < 1 || static_cast<size_t>(ligne_au_dessin) >= empreintes_.size()) return 0;
    const Grille& g = tableau().analyses;
    const size_t voulue = empreintes_[static_cast<size_t>(ligne_au_dessin)];
    const int n = std::min(projet().nb_analyse, g.RowCount() - 1);
    if (ligne_au_dessin <= n && empreinte(g, ligne_au_dessin) == voulue) return ligne_au_dessin;
    for (int r = 1; r <= n; ++r)
        if (empreinte(g, r) == voulue) return r;
    return 0;
}

int SuiviLignes::ligne_au_dessin(int ligne) const
{
    const Grille& g = tableau().analyses;
    if (ligne < 1 || ligne >= g.RowCount() || ligne > projet().nb_analyse) return 0;
    const size_t e = empreinte(g, ligne);
    if (static_cast<size_t>(ligne) < empreintes_.size() && empreintes_[static_cast<size_t>(ligne)] == e)
        return ligne;
    for (size_t r = 1; r < empreintes_.size(); ++r)
        if (empreintes_[r] == e) return static_cast<int>(r);
    return 0;
}

EtiquettesSuivies::Etiquette EtiquettesSuivies::de(const TablePoints& t, int ligne)
{
    const point_dessin* p = point(t, ligne);
    return p ? Etiquette{p->deplacee, p->etiquette_x, p->etiquette_y} : Etiquette{};
}

void EtiquettesSuivies::retenir(const Tables& tables, int nb)
{
    for (size_t k = 0; k < tables.size(); ++k) {
        retenues_[k].assign(1, Etiquette{});
        for (int r = 1; r <= nb; ++r)
            retenues_[k].push_back(de(*tables[k], r));
    }
}

void EtiquettesSuivies::deplacer(const Tables& tables, int table, int ligne_au_dessin, int x, int y)
{
    TablePoints& t = *tables[static_cast<size_t>(table)];
    agrandir_points(t, ligne_au_dessin);
    point_dessin& p = t[static_cast<size_t>(ligne_au_dessin)];
    p.deplacee = 1;
    p.etiquette_x = x;
    p.etiquette_y = y;
    std::vector<Etiquette>& r = retenues_[static_cast<size_t>(table)];
    if (static_cast<size_t>(ligne_au_dessin) < r.size())
        r[static_cast<size_t>(ligne_au_dessin)] = de(t, ligne_au_dessin);
}

void EtiquettesSuivies::suivre(const Tables& tables, const SuiviLignes& suivi, int nb)
{
    for (size_t k = 0; k < tables.size(); ++k) {
        const std::vector<Etiquette>& r = retenues_[k];
        if (r.size() <= 1) return;
        for (size_t i = 1; i < r.size(); ++i)
            if (de(*tables[k], static_cast<int>(i)) != r[i]) return;
    }
    for (size_t k = 0; k < tables.size(); ++k) {
        const std::vector<Etiquette>& r = retenues_[k];
        TablePoints& t = *tables[k];
        agrandir_points(t, nb);
        for (int i = 1; i <= nb; ++i) {
            // A row edited since (no longer found) keeps its own label; a
            // sample new to the table has none moved.
            int avant = suivi.ligne_au_dessin(i);
            if (avant == 0 && static_cast<size_t>(i) < r.size() && suivi.ligne_courante(i) == 0) avant = i;
            const Etiquette e = avant > 0 && static_cast<size_t>(avant) < r.size()
                                    ? r[static_cast<size_t>(avant)]
                                    : Etiquette{};
            point_dessin& p = t[static_cast<size_t>(i)];
            p.deplacee = e.deplacee;
            if (e.deplacee) {
                p.etiquette_x = e.x;
                p.etiquette_y = e.y;
            }
        }
    }
}
