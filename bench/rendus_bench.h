#pragma once

#include "platform/canvas_rendu.h"

#include <QByteArray>
#include <QImage>

// The targets a diagram benchmark draws to, all with one signature.
inline QByteArray rendu_svg(const RoutineDessin& r, int l, int h)
{
    return rendre_svg(r, l, h);
}
inline QByteArray rendu_emf(const RoutineDessin& r, int l, int h)
{
    return rendre_emf(r, l, h);
}
inline QByteArray rendu_image(const RoutineDessin& r, int l, int h)
{
    // One pixel kept, so that the drawing is not optimised away.
    return QByteArray(1, static_cast<char>(rendre_image(r, l, h).pixel(0, 0) & 0xFF));
}
