/*
 * Records the canvas's drawing calls as a list instead of drawing them. The overrides hand a name
 * and points to noter, which copies the current canvas state into the entry and appends it to
 * appels_. The query methods then search that list in call order, so it grows until vider()
 * empties it.
 */
#include "platform/canvas_enregistreur.h"

#include <algorithm>

namespace {
QList<QPoint> coins(const QRect& r)
{
    // QRect::bottomRight() is the last pixel inside, so one is added to get back the excluded
    // corner: a 10 by 5 rectangle at (0, 0) gives (0, 0) and (10, 5).
    return {r.topLeft(), r.bottomRight() + QPoint(1, 1)};
}
} // namespace

QList<AppelCanvas> CanvasEnregistreur::appels_nommes(const QString& nom) const
{
    QList<AppelCanvas> r;
    for (const auto& a : appels_)
        if (a.nom == nom) r.append(a);
    return r;
}

qsizetype CanvasEnregistreur::nombre(const QString& nom) const
{
    return std::count_if(appels_.cbegin(), appels_.cend(),
                         [&](const AppelCanvas& a) { return a.nom == nom; });
}

QStringList CanvasEnregistreur::textes() const
{
    QStringList r;
    for (const auto& a : appels_)
        if (!a.texte.isEmpty()) r.append(a.texte);
    return r;
}

const AppelCanvas* CanvasEnregistreur::appel_du_texte(const QString& t) const
{
    auto it =
        std::find_if(appels_.cbegin(), appels_.cend(), [&](const AppelCanvas& a) { return a.texte == t; });
    // The pointer leads into appels_ itself: the next recorded call or vider() may invalidate it.
    return it == appels_.cend() ? nullptr : &*it;
}

QSize CanvasEnregistreur::taille_texte(const Police& p, const QString& t)
{
    // Height 0 counts as 12 and a negative one by its size: five characters at -10 measure 25 by
    // 10.
    const int h = p.hauteur == 0 ? 12 : std::abs(p.hauteur);
    return QSize(int(t.size()) * h / 2, h);
}

void CanvasEnregistreur::noter(const QString& nom, QList<QPoint> points, const QString& t)
{
    AppelCanvas a;
    a.nom = nom;
    a.points = std::move(points);
    a.texte = t;
    a.etat = etat();
    appels_.append(std::move(a));
}

void CanvasEnregistreur::dessiner_ligne(QPoint de, QPoint a)
{
    noter(QStringLiteral("tracer_vers"), {de, a});
}

void CanvasEnregistreur::dessiner_rectangle(const QRect& r, bool contour)
{
    noter(contour ? QStringLiteral("rectangle") : QStringLiteral("remplir_rectangle"), coins(r));
}

void CanvasEnregistreur::dessiner_ellipse(const QRect& r)
{
    noter(QStringLiteral("ellipse"), coins(r));
}

void CanvasEnregistreur::dessiner_polygone(const QList<QPoint>& sommets, bool ferme)
{
    noter(ferme ? QStringLiteral("polygone") : QStringLiteral("polyligne"), sommets);
}

void CanvasEnregistreur::dessiner_texte(QPoint p, const QString& t)
{
    noter(QStringLiteral("texte"), {p}, t);
}

void CanvasEnregistreur::dessiner_texte_rectangle(const QRect& r, const QString& t, AlignementRectangle a)
{
    noter(QStringLiteral("texte_dans_rectangle"), coins(r), t);
    // noter has no alignment parameter, so the entry it just appended is completed here.
    appels_.last().alignement_rectangle = a;
}

void CanvasEnregistreur::position_changee()
{
    noter(QStringLiteral("deplacer_vers"), {position()});
}
