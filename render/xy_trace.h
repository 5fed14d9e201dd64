#pragma once

#include "render/axes_xy_calcul.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <vector>

// What the XY drawing puts inside its plot frame, in real thousandths: the
// frame itself, the clipping of segments and polygons to it, straight
// relations drawn as curves on any axis kind, and where a sample beyond the
// bounds is shown.

// The plot frame, thousandths (x_origine .. x_origine + longueur_x across,
// y_origine - longueur_y .. y_origine down).
QRectF rectangle_cadre(const CadreXY& cadre);

// Data to real thousandths, without rounding nor holding far positions; a
// value at or below 0 on a logarithmic axis (or no number) has no place: NaN.
QPointF position_reelle(const CadreXY& cadre, double x, double y);

// The part of the segment a-b inside the rectangle; false when none.
bool couper_segment(const QRectF& r, QPointF& a, QPointF& b);
// The part of a polygon inside the rectangle (empty when none).
QPolygonF couper_polygone(const QPolygonF& p, const QRectF& r);

// The relation through (x1, y1) and (x2, y2), data units, straight in data
// (y = a.x + b): the pieces of it inside the frame, each a line through
// enough points that the curve it makes on a logarithmic axis reads right
// (a straight segment on two linear axes). Nothing outside the frame, nothing
// where a logarithmic axis has no place for the value.
std::vector<QPolygonF> trace_relation(const CadreXY& cadre, double x1, double y1, double x2, double y2);

// The band of ± demi_largeur Y units around that relation, clipped to the
// frame: one closed polygon per piece (nothing for a vertical relation).
std::vector<QPolygonF> bande_relation(const CadreXY& cadre, double x1, double y1, double x2, double y2,
                                      double demi_largeur);

// Where a sample goes against the frame.
enum class PlaceXY {
    dedans,      // inside the frame (on its edge included)
    hors_bornes, // beyond an axis bound: shown at the edge with an arrow
    non_positif, // at or below 0 (or no number) on a logarithmic axis: left out
};
struct PositionEchantillonXY {
    PlaceXY place = PlaceXY::dedans;
    QPointF point;  // thousandths; on the edge for a sample beyond the bounds
    int sens_x = 0; // -1 beyond the left edge, 1 beyond the right one
    int sens_y = 0; // -1 above the top, 1 below the bottom
};
PositionEchantillonXY placer_echantillon(const CadreXY& cadre, double x, double y);
