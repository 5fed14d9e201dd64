#pragma once

#include "platform/canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

QColor en_qcolor_gdi(CouleurGdi c);
QFont en_qfont(const Police& p);

// The canvas over a QPainter: the screen image (QImage), printer and PDF pages,
// SVG. Pen modes mask and xor need raster operations, which only the raster
// engine (QImage, widgets) has; on the others (PDF, printer, SVG) they draw as
// copy: on the white page this gives the pen's colour, only the darkening where
// lines cross is lost. Texts ignore the pen mode: they are always drawn in
// their own colour. Shapes are drawn aliased so that pixels and xor are exact.
class CanvasQPainter : public Canvas {
public:
    // Draws on a painter the caller has begun and will end.
    explicit CanvasQPainter(QPainter& peintre);
    // Draws on a device (image, printer, PDF writer, SVG generator) with a
    // painter of its own, ended with the canvas. On a QImage pixel() reads
    // the image back. actif() is false when the device refused the painter
    // (a printer that cannot start): report it rather than print nothing.
    explicit CanvasQPainter(QPaintDevice& support);
    bool actif() const { return peintre_->isActive(); }
    ~CanvasQPainter() override;

    QPainter& peintre() { return *peintre_; }
    bool operations_raster() const { return raster_; }
    std::optional<CouleurGdi> pixel(int x, int y) const override;

protected:
    void dessiner_ligne(QPoint de, QPoint a) override;
    void dessiner_rectangle(const QRect& r, bool contour) override;
    void dessiner_ellipse(const QRect& r) override;
    void dessiner_polygone(const QList<QPoint>& sommets, bool ferme) override;
    void dessiner_texte(QPoint p, const QString& t) override;
    QSize mesurer_texte(const QString& t) override;

private:
    void preparer(bool crayon, bool brosse, ModeCrayon mode_trace);
    void preparer_police();
    QString texte_affiche(const QString& t) const;

    std::unique_ptr<QPainter> propre_;
    QPainter* peintre_ = nullptr;
    QImage* image_ = nullptr;
    bool raster_ = false;
};
