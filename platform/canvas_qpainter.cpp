/*
 * Draws the canvas calls with a QPainter, either one lent by the caller or one created here for a
 * paint device. Before each shape, preparer carries the canvas state over to the painter's pen,
 * brush and composition mode; texts go through preparer_police instead and draw inside a save and
 * restore. Rectangles and ellipses are adjusted so that Qt covers the same pixels as GDI's
 * excluded right and bottom edges. Measuring and drawing a text share the same font and the same
 * character conversion, so the two agree.
 */
#include "platform/canvas_qpainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>

#include <cmath>

QColor en_qcolor_gdi(CouleurGdi c)
{
    // Red sits in the low byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont en_qfont(const Police& p)
{
    QFont f(p.nom);
    f.setPixelSize(taille_pixels_police(p));
    f.setBold(p.gras);
    f.setItalic(p.italique);
    return f;
}

CanvasQPainter::CanvasQPainter(QPainter& peintre) : peintre_(&peintre)
{
    // Not every paint engine can combine pixels bitwise; without this feature preparer draws all
    // pen modes as plain painting.
    raster_ = peintre.paintEngine() && peintre.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

CanvasQPainter::CanvasQPainter(QPaintDevice& support)
    : propre_(std::make_unique<QPainter>(&support)), peintre_(propre_.get())
{
    // The device type is what makes the cast valid. The image is not owned and must outlive the
    // canvas, since pixel() reads it later.
    if (support.devType() == QInternal::Image) image_ = static_cast<QImage*>(&support);
    raster_ = peintre_->paintEngine() && peintre_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

CanvasQPainter::~CanvasQPainter() = default;

std::optional<CouleurGdi> CanvasQPainter::pixel(int x, int y) const
{
    if (!image_ || !image_->valid(x, y)) return std::nullopt;
    const QRgb p = image_->pixel(x, y);
    return couleur_gdi(qRed(p), qGreen(p), qBlue(p));
}

namespace {

Qt::PenStyle style_qt(StyleCrayon s, int epaisseur)
{
    // A pen wider than one pixel always draws solid: dashes are for thin lines.
    if (s == StyleCrayon::aucun) return Qt::NoPen;
    if (epaisseur > 1) return Qt::SolidLine;
    switch (s) {
    case StyleCrayon::tirets:
        return Qt::DashLine;
    case StyleCrayon::points:
        return Qt::DotLine;
    case StyleCrayon::tiret_point:
        return Qt::DashDotLine;
    case StyleCrayon::tiret_point_point:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

void CanvasQPainter::preparer(bool crayon, bool brosse, ModeCrayon mode_trace)
{
    const EtatCanvas& e = etat();
    QPainter& p = *peintre_;
    if (crayon) {
        // A width of 0 or less becomes one pixel, which also lets it keep its dashes.
        const int w = std::max(1, e.epaisseur_crayon);
        QPen stylo(en_qcolor_gdi(e.couleur_crayon), w, style_qt(e.style_crayon, w));
        stylo.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
        stylo.setJoinStyle(w > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        p.setPen(stylo);
    } else {
        p.setPen(Qt::NoPen);
    }
    // QPainter takes any new brush object as a change; compare the values.
    const QBrush pinceau = brosse && e.style_brosse == StyleBrosse::plein
                               ? QBrush(en_qcolor_gdi(e.couleur_brosse))
                               : QBrush(Qt::NoBrush);
    if (p.brush() != pinceau) p.setBrush(pinceau);

    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (raster_ && mode_trace == ModeCrayon::masque) mode = QPainter::RasterOp_SourceAndDestination;
    if (raster_ && mode_trace == ModeCrayon::ou_exclusif) mode = QPainter::RasterOp_SourceXorDestination;
    // Only real changes: every state change is a new group in an SVG file.
    if (p.compositionMode() != mode) p.setCompositionMode(mode);
    // A caller's painter may arrive with smoothing on, which would blur edges meant to fall on
    // whole pixels.
    if (p.testRenderHint(QPainter::Antialiasing)) p.setRenderHint(QPainter::Antialiasing, false);
}

void CanvasQPainter::dessiner_ligne(QPoint de, QPoint a)
{
    preparer(true, false, etat().mode_crayon);
    const int w = std::max(1, etat().epaisseur_crayon);
    if (de == a) {
        // A wide pen leaves a round dot; a thin one nothing, the end point
        // being excluded.
        if (w > 1 && etat().style_crayon != StyleCrayon::aucun) {
            // This overrides the pen and brush set by preparer; the next shape calls preparer
            // again, so nothing needs restoring.
            peintre_->setPen(Qt::NoPen);
            peintre_->setBrush(en_qcolor_gdi(etat().couleur_crayon));
            // The half pixel puts the dot on the pixel's centre: a pen of 5 at (10, 10) gives
            // radius 2.5 around (10.5, 10.5).
            peintre_->drawEllipse(QPointF(de) + QPointF(0.5, 0.5), w / 2.0, w / 2.0);
        }
        return;
    }
    peintre_->drawLine(de, a);
}

void CanvasQPainter::dessiner_rectangle(const QRect& r, bool contour)
{
    // FillRect copies the brush whatever the pen mode.
    preparer(contour, true, contour ? etat().mode_crayon : ModeCrayon::copie);
    // An outline covers one pixel more than the width passed to drawRect: for a rectangle 10 wide
    // at 0, passing 9 covers columns 0 to 9. Without a pen the fill covers exactly r.
    if (contour)
        peintre_->drawRect(r.adjusted(0, 0, -1, -1));
    else if (etat().style_brosse == StyleBrosse::plein)
        peintre_->drawRect(r);
}

void CanvasQPainter::dessiner_ellipse(const QRect& r)
{
    preparer(true, true, etat().mode_crayon);
    peintre_->drawEllipse(r.adjusted(0, 0, -1, -1));
}

void CanvasQPainter::dessiner_polygone(const QList<QPoint>& sommets, bool ferme)
{
    preparer(true, ferme, etat().mode_crayon);
    if (ferme)
        peintre_->drawPolygon(sommets.constData(), int(sommets.size()));
    else
        peintre_->drawPolyline(sommets.constData(), int(sommets.size()));
}

void CanvasQPainter::preparer_police()
{
    const QFont f = en_qfont(police());
    if (peintre_->font() != f) peintre_->setFont(f);
}

namespace {
// Fonts exist only once a QGuiApplication runs; before that (tests of the
// drawings without a display) texts are measured by estimate and not drawn,
// instead of aborting on the font database.
bool polices_disponibles()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    // Static, so the warning appears once per process rather than for each text.
    static bool dit = false;
    if (!dit) qWarning("CanvasQPainter: no QGuiApplication, texts are not drawn");
    dit = true;
    return false;
}
} // namespace

QSize CanvasQPainter::mesurer_texte(const QString& t)
{
    if (!polices_disponibles()) return Canvas::mesurer_texte(t);
    // fontMetrics() describes the painter's current font, so the font must be set before it is
    // read.
    preparer_police();
    const QFontMetricsF m = peintre_->fontMetrics();
    // Rounded up so that the text fits the size given: an advance of 20.2 counts as 21.
    return QSize(int(std::ceil(m.horizontalAdvance(texte_affiche(t)))), int(std::ceil(m.height())));
}

QString CanvasQPainter::texte_affiche(const QString& t) const
{
    return est_police_symbole(police().nom) ? texte_symbole(t) : t;
}

void CanvasQPainter::dessiner_texte(QPoint p, const QString& texte_dessin)
{
    if (!polices_disponibles()) return;
    const QString t = texte_affiche(texte_dessin);
    preparer_police();
    const EtatCanvas& e = etat();
    const QFontMetricsF m = peintre_->fontMetrics();
    const double largeur = m.horizontalAdvance(t);
    const double dx = decalage_horizontal(e.alignement_texte, int(std::lround(largeur)));
    // Distance from the reference point down to the baseline. With ascent 12 and descent 3, top
    // alignment gives 12, baseline 0 and bottom -3.
    double base = m.ascent();
    if ((e.alignement_texte & alignement::masque_vertical) == alignement::ligne_de_base)
        base = 0;
    else if ((e.alignement_texte & alignement::masque_vertical) == alignement::bas)
        base = -m.descent();

    QPainter& pe = *peintre_;
    // Keeps the shift, rotation and text smoothing below from reaching later drawings.
    pe.save();
    pe.setCompositionMode(QPainter::CompositionMode_SourceOver);
    pe.setRenderHint(QPainter::TextAntialiasing, true);
    pe.translate(p);
    // Rotating after the translation turns the text around its reference point. QPainter turns
    // clockwise in degrees, the escapement counter-clockwise in tenths, so 450 becomes -45.
    if (e.police.echappement != 0) pe.rotate(-e.police.echappement / 10.0);
    // Filled in the rotated frame, so the background follows slanted text, and before drawText,
    // which it would otherwise cover.
    if (e.fond_opaque)
        pe.fillRect(QRectF(dx, base - m.ascent(), largeur, m.ascent() + m.descent()),
                    en_qcolor_gdi(e.couleur_brosse));
    pe.setPen(en_qcolor_gdi(e.police.couleur));
    pe.drawText(QPointF(dx, base), t);
    pe.restore();
}
