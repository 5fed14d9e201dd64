#include "render/ternaire_zones.h"

#include "core/colonnes.h"
#include "core/legende.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/ternaire_fichier.h"
#include "render/piper_types_dessin.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <array>
#include <set>

DroiteZone equation_droite(double x1, double y1, double x2, double y2)
{
    if (x1 == x2) x2 = x1 + 1;
    DroiteZone d;
    d.pente = (y2 - y1) / (x2 - x1);
    d.ordonnee = y1 - d.pente * x1;
    return d;
}

std::vector<DroiteZone> calcul_droites(const Grille& lignes, int nb)
{
    std::vector<DroiteZone> d;
    const int n = std::min({nb, nb_droites_max_ternaire, lignes.RowCount() - 1});
    for (int r = 1; r <= n; ++r) {
        double v[4];
        for (int c = 0; c < 4; ++c)
            v[c] = str_en_reel(lignes.cellule(c + 2, r));
        d.push_back(equation_droite(v[0], v[1], v[2], v[3]));
    }
    return d;
}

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
    for (int y = 124; y <= 900; y += 2)
        for (int x = 53; x <= 949; x += 2)
            if (y >= pente_gauche * (x - 500) + 120 && y >= pente_droite * (x - 500) + 120) point(x, y);
}

QStringList codes_surfaces(const std::vector<DroiteZone>& droites)
{
    std::set<QString> codes;
    QString dernier;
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

void remplir_grille_zones(Grille& surfaces, const QStringList& codes)
{
    const Grille::Lot lot(surfaces);
    const int n = static_cast<int>(codes.size());
    surfaces.setRowCount(n + 1);
    for (int i = 1; i <= n; ++i) {
        const QString groupe = QString::number(n - i + 1);
        surfaces.setCells(0, i, QString::number(i));
        surfaces.setCells(1, i, codes[i - 1]);
        surfaces.setCells(2, i, groupe);
        surfaces.setCells(3, i, QLatin1Char('g') + groupe);
    }
}

Couleur couleur_zone(const QString& groupe)
{
    bool ok = false;
    const int n = trim_gauche_droite(groupe).toInt(&ok);
    const size_t k = ok && n >= 1 && n <= nb_groupes_ternaire ? static_cast<size_t>(n) : 0;
    return couleurs_groupes[k].fond;
}

namespace {

// Each dot of the scan, 4 pixels wide, in the colour couleur gives its point.
void peindre_balayage(QImage& image, const Echelle& e, QPainter::CompositionMode mode,
                      const std::function<QColor(int x, int y)>& couleur)
{
    if (image.isNull()) return;
    QPainter p(&image);
    p.setCompositionMode(mode);
    balayer_triangle([&](int x, int y) { p.fillRect(e.dim(x) - 2, e.dim(y) - 2, 4, 4, couleur(x, y)); });
}

} // namespace

void marquer_triangle(QImage& image, const Echelle& e)
{
    const QColor cyan(184, 255, 255);
    peindre_balayage(image, e, QPainter::RasterOp_SourceAndDestination, [&](int, int) { return cyan; });
}

void colorer_surfaces(QImage& image, const Echelle& e, const std::vector<DroiteZone>& droites,
                      const Grille& surfaces, bool symetrie)
{
    QHash<QString, QColor> couleurs; // by code: most points share theirs with their neighbours
    peindre_balayage(image, e, QPainter::CompositionMode_SourceOver, [&](int x, int y) {
        const QString code = signature_point(droites, symetrie ? 1000 - x : x, y);
        auto it = couleurs.constFind(code);
        if (it == couleurs.cend()) {
            const int r = ligne_du_code(surfaces, code);
            it = couleurs.insert(
                code, en_qcolor(couleur_zone(r > 0 ? surfaces.Cells(2, r) : QStringLiteral("30"))));
        }
        return *it;
    });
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
        return croissant ? c > 0 : c < 0;
    };
    const Grille::Lot lot(surfaces);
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
    for (int r = 1; r <= n; ++r)
        surfaces.setCells(0, r, QString::number(r));
}

namespace {

// The columns of the three quantities, looked up once for a whole table.
class GrandeursTable {
public:
    explicit GrandeursTable(const OptionsPiper& o)
    {
        const Grille& g = tableau().StringGrid1;
        const QString* noms[] = {&o.grandeur_bas, &o.grandeur_droite, &o.grandeur_gauche};
        for (size_t k = 0; k < 3; ++k) {
            const QString nom = trim_gauche_droite(*noms[k]);
            colonnes_[k] = nom.isEmpty() ? -1 : g.colonneEntete(nom);
        }
    }
    // The three cells begin with a measurement (a cell may show other units after it).
    bool presentes(int ligne) const
    {
        static const QRegularExpression separateur(QStringLiteral("[\\s|]"));
        const Grille& g = tableau().StringGrid1;
        for (int c : colonnes_) {
            if (c < 0 || ligne >= g.RowCount()) return false;
            QString t = trim_gauche_droite(g.cellule(c, ligne));
            if (t.startsWith(QLatin1Char('<'))) t.remove(0, 1);
            const qsizetype fin = t.indexOf(separateur);
            double v = 0;
            if (!str_en_reel_strict(fin < 0 ? t : t.left(fin), v)) return false;
        }
        return true;
    }

private:
    std::array<int, 3> colonnes_{};
};

std::optional<QPoint> position(const OptionsPiper& o, const GrandeursTable& t, int ligne)
{
    if (!t.presentes(ligne)) return std::nullopt;
    ProblemesDessin problemes; // the drawing reports them
    const GrandeursTernaire q = grandeurs_ternaire(o, ligne, problemes);
    if (q.q1 + q.q2 + q.q3 == 0) return std::nullopt;
    // The drawing's own placement, on a drawing 1000 pixels wide.
    const Echelle millieme(1000, 1000);
    const QChar code = o.symetrie ? QLatin1Char('A') : QLatin1Char('C');
    const PourcentagesPiper p = pourcentages_ternaire(q, o.orientation_cations);
    QPoint pt = position_piper(code, cadre_piper(code, 3, 0, millieme), p.a_cations, p.b_cations);
    if (o.symetrie) pt.setX(1000 - pt.x());
    return pt;
}

} // namespace

std::optional<QPoint> position_ternaire(const OptionsPiper& o, int ligne)
{
    return position(o, GrandeursTable(o), ligne);
}

BilanAffectation affecter_groupes_zones(const OptionsPiper& o, const std::vector<DroiteZone>& droites,
                                        const Grille& surfaces)
{
    BilanAffectation b;
    Grille& g = tableau().StringGrid1;
    const int col_groupe = g.colonneEntete(u"Groupe");
    if (col_groupe < 0) return b;
    const GrandeursTable t(o);
    const int n = std::min(nb_analyse, g.RowCount() - 1);
    const Grille::Lot lot(g);
    for (int i = 1; i <= n; ++i) {
        const std::optional<QPoint> p = position(o, t, i);
        if (!p) {
            ++b.sans_position;
            continue;
        }
        const QString groupe = zone_du_point(droites, surfaces, p->x(), p->y()).groupe;
        if (g.cellule(col_groupe, i) == groupe) continue;
        g.setCells(col_groupe, i, groupe);
        ++b.changees;
    }
    if (b.changees > 0) donnees_modifiees = true;
    return b;
}

int surfaces_annoncees(int nb_droites)
{
    const int h = nb_droites / 2;
    return (h + 1) * (nb_droites - h + 1);
}
