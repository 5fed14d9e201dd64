#pragma once

#include "core/couleurs.h"
#include "core/reglages_fenetres.h"
#include "render/dessin.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QString>

// What the Piper window does with the records of its last screen drawing,
// without widgets: finding the sample under the mouse, the samples painted by
// a batch selection, the highlight of one sample and the title's orientation
// note.

// The three point tables of a drawing, in the order the nearest-point search
// visits them within a row: anion, diamond, cation.
struct TablesPiper {
    const TablePoints& anions;
    const TablePoints& losange;
    const TablePoints& cations;
};

// Search radius around the labels while one is being dragged, squared
// pixels; around the points it is the right-click radius of every diagram
// window (clic_sur_echantillon).
constexpr int rayon_etiquettes_piper = 1000;

// The row (1..nb) of the point nearest to (x, y) within the radius, 0 when
// none; code receives its plot code and is left alone when none. On equal
// distances the first met wins: lower row, then anion, diamond, cation.
// sur_etiquettes measures to the labels instead (moved ones are held in
// thousandths: the drawing's scale and the vertical print margin bring them to
// pixels).
int point_le_plus_proche(const TablesPiper& t, int nb, int x, int y, bool sur_etiquettes, int marge,
                         const Echelle& e, QChar& code);

// Rows 1..nb one of whose three points shows the colour on the image.
QList<int> lignes_peintes(const QImage& image, const TablesPiper& t, int nb, Couleur couleur);

// The closed line anion -> diamond -> cation -> anion of row ligne, pixels.
QPolygon triangle_echantillon(const TablesPiper& t, int ligne);
// XOR of every pixel of the closed polyline with the colour, each pixel once:
// drawn twice, the image is back as it was.
void xor_polyligne(QImage& image, const QPolygon& sommets, Couleur couleur);

// The letter the chooser shows for a plot code: the diamond 'B' is 'L'.
QChar lettre_repere(QChar code);

// The title with " (modifié)" added when an orientation is not the usual one,
// removed when both are.
QString titre_selon_orientation(const QString& titre, bool orientations_usuelles);

// A legend dropped at (x, y) thousandths moves only strictly inside the drawing.
bool position_legende_valide(int x, int y);
