#pragma once

#include "render/axes_xy_calcul.h"

#include "platform/canvas.h"
#include "render/dessin.h"

#include <QChar>
#include <QString>

// The XY plot's axes drawn on any canvas, in thousandths of the drawing width
// (dim converts): the axis lines, ticks, tick labels, grid lines and frame
// edges of linear and logarithmic axes, and the bisector. The drawing sets the
// font (its height decides whether ticks are labelled: above 5 pixels) and the
// pen width and mode before calling them; positions come from the frame.

// A colour in the window's colour mode.
Couleur couleur_mode(const OptionsXY& options, Couleur c);

// A line between two points in thousandths, with the current pen.
void ligne_milliemes(Canvas& canvas, const Echelle& e, int x1, int y1, int x2, int y2);
// A text at a point in thousandths, clear background. horizontal: 'c' centred
// on x, 'd' to the right of x, 'g' to the left of x, else to the right.
// vertical: 'b' below y, 'h' above y, 'L' baseline on y, else below. The
// canvas's text alignment comes back afterwards; its brush stays clear.
void texte_place(Canvas& canvas, const Echelle& e, int x, int y, const QString& texte, QChar horizontal,
                 QChar vertical);

// Called with (x_origine, y_origine, 10). Linear axes: a tick and a full grid
// line at every step inside the bounds, every modulo-th tick long and
// labelled, the bounds labelled, the far frame edge in the grid colour.
void axe_x_lineaire(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
                    const CadreXY& cadre);
void axe_y_lineaire(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
                    const CadreXY& cadre);
// Logarithmic axes: red ticks at the multiples 2..9 of each power of ten (those
// the step chooses labelled), long red ticks, dark grey grid lines and labels at
// the powers of ten, labels in navy; none within 30 thousandths of either end
// but the ends themselves.
void axe_x_log(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
               const CadreXY& cadre);
void axe_y_log(Canvas& canvas, const Echelle& e, const OptionsXY& options, int x0, int y0, int tick,
               const CadreXY& cadre);

// Both axes from the frame's origin with ticks of 10, each in the font height
// of its "taille" row of the axis grid (a text that is not an integer takes 22
// and is noted), linear or logarithmic as the bounds were read.
void dessiner_axes_xy(Canvas& canvas, const Echelle& e, const OptionsXY& options, const Grille& axes,
                      ProblemesDessin& problemes, const CadreXY& cadre);

// The line y = x over the range the two axes share; nothing when they share none.
void bissectrice(Canvas& canvas, const Echelle& e, const OptionsXY& options, const CadreXY& cadre);
