#pragma once

#include "platform/canvas.h"

#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>

class QMimeData;

// A drawing routine: draws the whole picture on the canvas for a target of
// largeur x hauteur pixels. Every target below calls the same routine.
using RoutineDessin = std::function<void(Canvas&, int largeur, int hauteur)>;

// The screen image and the BMP/JPEG exports: an RGB image, white before drawing.
QImage rendre_image(const RoutineDessin& dessin, int largeur, int hauteur);

// SVG document at largeur x hauteur pixels (the clipboard's vector picture).
QByteArray rendre_svg(const RoutineDessin& dessin, int largeur, int hauteur, const QString& titre = {});

// Enhanced metafile, with the header's created-by text and description.
QByteArray rendre_emf(const RoutineDessin& dessin, int largeur, int hauteur, const QString& createur = {},
                      const QString& description = {});

// Windows metafile with its placeable header.
QByteArray rendre_wmf(const RoutineDessin& dessin, int largeur, int hauteur);

// The clipboard picture: SVG, PNG image and EMF bytes of one drawing, each
// drawn at largeur x hauteur; the EMF header and the SVG title carry the
// created-by text and description when given.
void remplir_presse_papier(QMimeData& donnees, const RoutineDessin& dessin, int largeur, int hauteur,
                           const QString& createur = {}, const QString& description = {});

// One PDF page drawn at the page's size in device pixels at the given
// resolution, as the print protocol draws on a printer page. Saved atomically;
// returns an empty string on success, else the error.
QString ecrire_pdf(const RoutineDessin& dessin, const QString& chemin,
                   const QPageSize& page = QPageSize(QPageSize::A4), int resolution = 300);
