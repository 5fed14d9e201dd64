#pragma once

#include "platform/canvas.h"

#include <QStringList>

// One drawing call as the recording canvas kept it.
struct AppelCanvas {
    // "deplacer_vers", "tracer_vers", "rectangle", "remplir_rectangle",
    // "ellipse", "polygone", "polyligne", "texte", "texte_dans_rectangle"
    QString nom;
    // tracer_vers: start and end; deplacer_vers: the point; rectangle, ellipse,
    // texte_dans_rectangle: (x1, y1) and (x2, y2) as given; polygons: vertices;
    // texte: the reference point.
    QList<QPoint> points;
    QString texte;
    AlignementRectangle alignement_rectangle = AlignementRectangle::gauche;
    // The whole canvas state when the call was made.
    EtatCanvas etat;
};

// A canvas that draws nothing and keeps every call, for tests of the drawings.
class CanvasEnregistreur : public Canvas {
public:
    const QList<AppelCanvas>& appels() const { return appels_; }
    QList<AppelCanvas> appels_nommes(const QString& nom) const;
    qsizetype nombre(const QString& nom) const;
    // Texts written by texte and texte_dans_rectangle, in drawing order.
    QStringList textes() const;
    // The first call that wrote exactly this text, or null.
    const AppelCanvas* appel_du_texte(const QString& t) const;
    void vider() { appels_.clear(); }

    // Text size used by the recorder: fixed, so that tests do not depend on
    // installed fonts: |height| pixels high, half of that wide per character.
    static QSize taille_texte(const Police& p, const QString& t);

protected:
    void dessiner_ligne(QPoint de, QPoint a) override;
    void dessiner_rectangle(const QRect& r, bool contour) override;
    void dessiner_ellipse(const QRect& r) override;
    void dessiner_polygone(const QList<QPoint>& sommets, bool ferme) override;
    void dessiner_texte(QPoint p, const QString& t) override;
    void dessiner_texte_rectangle(const QRect& r, const QString& t, AlignementRectangle a) override;
    void position_changee() override;
    QSize mesurer_texte(const QString& t) override { return taille_texte(police(), t); }

private:
    void noter(const QString& nom, QList<QPoint> points, const QString& t = {});
    QList<AppelCanvas> appels_;
};
