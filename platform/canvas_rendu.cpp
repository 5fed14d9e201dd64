/*
 * Runs one drawing routine against different output targets. Each renderer builds a canvas, passes
 * it to the routine with the size, then completes the output. QPainter canvases finish on
 * destruction and metafile canvases in terminer(), so results are read only after that.
 */
#include "platform/canvas_rendu.h"

#include "platform/canvas_emf.h"
#include "platform/canvas_qpainter.h"
#include "platform/canvas_wmf.h"
#include "platform/fichier_texte.h"

#include <QBuffer>
#include <QMimeData>
#include <QPdfWriter>
#include <QSvgGenerator>

QImage rendre_image(const RoutineDessin& dessin, int largeur, int hauteur)
{
    // A zero or negative size still gives a one-pixel image, since a null QImage cannot be painted
    // on; the routine receives the size unclamped.
    QImage image(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CanvasQPainter canvas(image);
        dessin(canvas, largeur, hauteur);
    }
    return image;
}

QByteArray rendre_svg(const RoutineDessin& dessin, int largeur, int hauteur, const QString& titre)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&tampon);
    svg.setSize(QSize(largeur, hauteur));
    svg.setViewBox(QRect(0, 0, largeur, hauteur));
    svg.setResolution(96);
    if (!titre.isEmpty()) svg.setTitle(titre);
    {
        // The generator writes its document when the painter ends, so the canvas must be gone
        // before tampon is read.
        CanvasQPainter canvas(svg);
        dessin(canvas, largeur, hauteur);
    }
    return tampon.data();
}

QByteArray rendre_emf(const RoutineDessin& dessin, int largeur, int hauteur, const QString& createur,
                      const QString& description)
{
    CanvasEmf canvas(largeur, hauteur, createur, description);
    dessin(canvas, largeur, hauteur);
    return canvas.terminer();
}

QByteArray rendre_wmf(const RoutineDessin& dessin, int largeur, int hauteur)
{
    CanvasWmf canvas(largeur, hauteur);
    dessin(canvas, largeur, hauteur);
    return canvas.terminer();
}

void remplir_presse_papier(QMimeData& donnees, const RoutineDessin& dessin, int largeur, int hauteur,
                           const QString& createur, const QString& description)
{
    donnees.setData(QStringLiteral("image/svg+xml"), rendre_svg(dessin, largeur, hauteur, description));
    donnees.setImageData(rendre_image(dessin, largeur, hauteur));
    const QByteArray emf = rendre_emf(dessin, largeur, hauteur, createur, description);
    donnees.setData(QStringLiteral("image/emf"), emf);
    donnees.setData(QStringLiteral("image/x-emf"), emf);
}

QString ecrire_pdf(const RoutineDessin& dessin, const QString& chemin, const QPageSize& page, int resolution)
{
    return enregistrer_fichier(chemin, [&](QIODevice& fichier) {
        QPdfWriter pdf(&fichier);
        pdf.setPageSize(page);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(resolution);
        pdf.setCreator(QStringLiteral("Vellarin"));
        // The page settings come first because they fix the size passed on: A4 at 300 per inch is
        // about 2480 by 3508. On return canvas is destroyed before pdf, so the document is
        // completed while fichier is open and enregistrer_fichier still sees a short write.
        CanvasQPainter canvas(pdf);
        if (!canvas.actif()) return QStringLiteral("PDF: ") + chemin;
        dessin(canvas, pdf.width(), pdf.height());
        return QString();
    });
}
