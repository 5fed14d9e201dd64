/*
 * Holds the drawing state and turns the public drawing calls into calls to the virtual dessiner_
 * functions that each device supplies. Shapes are put in order and empty ones dropped before a
 * device sees them. Colours, pen, font and alignment are not passed along: a device reads them
 * from etat(), so they must be set before the call that draws. Text is measured from the font
 * database, or estimated when there is none.
 */
#include "platform/canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

Canvas::~Canvas() = default;

void Canvas::definir_couleur_brosse(CouleurGdi c)
{
    etat_.couleur_brosse = c;
    // Overrides an earlier definir_fond_opaque, so a caller that wants another background must set
    // it after the brush.
    etat_.fond_opaque = etat_.style_brosse == StyleBrosse::plein;
}

void Canvas::definir_style_brosse(StyleBrosse s)
{
    etat_.style_brosse = s;
    etat_.fond_opaque = s == StyleBrosse::plein;
}

int Canvas::definir_alignement_texte(int a)
{
    const int avant = etat_.alignement_texte;
    etat_.alignement_texte = a;
    return avant;
}

void Canvas::deplacer_vers(int x, int y)
{
    etat_.position = QPoint(x, y);
    position_changee();
}

void Canvas::tracer_vers(int x, int y)
{
    // Drawn before the position moves, since the old position is the start of the line.
    dessiner_ligne(etat_.position, QPoint(x, y));
    etat_.position = QPoint(x, y);
}

namespace {
// The box of two corners given in either order, right and bottom excluded.
QRect boite(int x1, int y1, int x2, int y2)
{
    // Corners (10, 20) and (4, 5) give left 4, top 5, width 6, height 15: columns 4 to 9 and rows
    // 5 to 19.
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}
} // namespace

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    const QRect r = boite(x1, y1, x2, y2);
    if (!r.isEmpty()) dessiner_rectangle(r, true);
}

void Canvas::remplir_rectangle(int x1, int y1, int x2, int y2)
{
    const QRect r = boite(x1, y1, x2, y2);
    if (!r.isEmpty()) dessiner_rectangle(r, false);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    const QRect r = boite(x1, y1, x2, y2);
    if (!r.isEmpty()) dessiner_ellipse(r);
}

void Canvas::polygone(const QList<QPoint>& sommets)
{
    if (sommets.size() >= 2) dessiner_polygone(sommets, true);
}

void Canvas::polyligne(const QList<QPoint>& sommets)
{
    if (sommets.size() >= 2) dessiner_polygone(sommets, false);
}

void Canvas::texte(int x, int y, const QString& t)
{
    if (!t.isEmpty()) dessiner_texte(QPoint(x, y), t);
    // Empty text draws nothing but still sets the position; position_changee is not called here.
    etat_.position = QPoint(x + largeur_texte(t), y);
}

void Canvas::texte_dans_rectangle(int x1, int y1, int x2, int y2, const QString& t, AlignementRectangle a)
{
    if (!t.isEmpty()) dessiner_texte_rectangle(boite(x1, y1, x2, y2), t, a);
}

void Canvas::dessiner_texte_rectangle(const QRect& r, const QString& t, AlignementRectangle a)
{
    int horizontal = alignement::gauche;
    int x = r.left();
    if (a == AlignementRectangle::centre) {
        horizontal = alignement::centre;
        // QRect::right() is the last column inside, hence the + 1: left 10 and width 20 give
        // right() 29, a centre at 20 and a right edge at 30.
        x = (r.left() + r.right() + 1) / 2;
    } else if (a == AlignementRectangle::droite) {
        horizontal = alignement::droite;
        x = r.right() + 1;
    }
    // The device takes the alignment from the state, so it is changed for this one call and then
    // put back.
    const int avant = definir_alignement_texte(horizontal | alignement::haut);
    dessiner_texte(QPoint(x, r.top()), t);
    definir_alignement_texte(avant);
}

QSize Canvas::mesurer_texte(const QString& t)
{
    return mesure_texte_police(etat_.police, t);
}

namespace {

bool base_de_polices_disponible()
{
    // A plain QCoreApplication, or no application at all, gives false: Qt needs a QGuiApplication
    // for its fonts.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Cell height (ascent + descent) of a font per pixel of em size.
double cellule_par_em(const QString& nom)
{
    static QHash<QString, double> cache;
    // Returned before the cache is used, so the estimate is not remembered once real fonts become
    // available.
    if (!base_de_polices_disponible()) return 1.15;
    auto it = cache.constFind(nom);
    if (it != cache.constEnd()) return *it;
    QFont f(nom);
    f.setPixelSize(100);
    const double r = QFontMetricsF(f).height() / 100.0;
    cache.insert(nom, r > 0 ? r : 1.15);
    return cache.value(nom);
}

} // namespace

int taille_pixels_police(const Police& p)
{
    if (p.hauteur == 0) return 12;
    if (p.hauteur < 0) return -p.hauteur;
    // A cell height of 23 with a ratio of 1.15 gives 20 pixels; the minimum of 1 keeps
    // setPixelSize valid.
    return std::max(1, int(std::lround(p.hauteur / cellule_par_em(p.nom))));
}

QSize mesure_texte_police(const Police& p, const QString& t)
{
    const int taille = taille_pixels_police(p);
    // Ten bold characters at 20 pixels are estimated at 120 by 23, against 110 by 23 when not
    // bold.
    if (!base_de_polices_disponible())
        return QSize(int(std::lround(t.size() * taille * (p.gras ? 0.6 : 0.55))),
                     int(std::lround(taille * 1.15)));
    QFont f(p.nom);
    f.setPixelSize(taille);
    f.setBold(p.gras);
    f.setItalic(p.italique);
    const QFontMetricsF m(f);
    // Rounded up so that the size is not smaller than the measured text.
    return QSize(int(std::ceil(m.horizontalAdvance(t))), int(std::ceil(m.height())));
}

bool est_police_symbole(const QString& nom)
{
    return nom.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0;
}

QString texte_symbole(const QString& t)
{
    // Letters A..Z and a..z of the Symbol font's code page.
    static const QString majuscules = QStringLiteral("ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
    // Both strings are indexed by the letter's distance from A or a, so each must keep its 26
    // letters in this order: 'd' is index 3, δ.
    static const QString minuscules = QStringLiteral("αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
    QString r = t;
    for (QChar& c : r) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = majuscules.at(c.unicode() - 'A');
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = minuscules.at(c.unicode() - 'a');
    }
    return r;
}

int decalage_horizontal(int alignement_texte, int largeur)
{
    // The mask drops the vertical code: centre with ligne_de_base is 30, and 30 & 6 is 6. A width
    // of 41 then gives -20, as the division truncates toward zero.
    switch (alignement_texte & alignement::masque_horizontal) {
    case alignement::droite:
        return -largeur;
    case alignement::centre:
        return -largeur / 2;
    default:
        return 0;
    }
}
