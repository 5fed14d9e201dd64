/*
 * Draws on in-memory images through CanvasQPainter and reads pixels back to check that it keeps
 * GDI's rules on edges, brushes, pen modes, pen styles and text. Shape tests mostly go through
 * dessiner, which ends the canvas before the image is examined; tests that measure text or read
 * pixels through the canvas keep it alive themselves. Text tests share a fixture that needs a
 * graphical application and judge the position of the ink by its bounding box, with a few pixels
 * of tolerance because glyph shapes depend on the font.
 */
#include "canvas_outils.h"

#include "platform/canvas_qpainter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr CouleurGdi noir = 0, blanc = 0xFFFFFF;
constexpr CouleurGdi rouge = couleur_gdi(255, 0, 0), bleu = couleur_gdi(0, 0, 255);

// RGB32 has no transparency, so pixels can be compared exactly. With the default size, valid
// coordinates run from 0 to 119.
QImage image_blanche(int l = 120, int h = 120)
{
    QImage i(l, h, QImage::Format_RGB32);
    i.fill(Qt::white);
    return i;
}

// The canvas lives only for this call, so painting is over when the caller reads or compares the
// image. Each call also starts from a fresh canvas: pens, brushes and modes set in one call do not
// carry over to the next.
void dessiner(QImage& image, const std::function<void(Canvas&)>& f)
{
    CanvasQPainter c(image);
    f(c);
}

// Rebuilds the colour with couleur_gdi because QRgb orders its channels differently; the result
// compares directly with the constants above. Alpha is dropped.
CouleurGdi pixel(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return couleur_gdi(qRed(p), qGreen(p), qBlue(p));
}

} // namespace

// The drawing code counts on the GDI edges: the end point of a line and the
// right and bottom edges of a rectangle are not drawn.
TEST(CanvasQPainter, FormesAuxBordsDuCanvasDOrigine)
{
    QImage im = image_blanche();
    dessiner(im, [](Canvas& c) {
        c.definir_couleur_crayon(noir);
        c.deplacer_vers(10, 5);
        // Covers x = 10 to 29; the test finds 30 still white.
        c.tracer_vers(30, 5);
        c.definir_couleur_brosse(rouge);
        // The outline runs along 10 and 19 and the red inside lies between them, so (19, 19) is
        // black and (20, 20) untouched.
        c.rectangle(10, 10, 20, 20);
        // No outline here, unlike rectangle: the corner (40, 40) is already brush red, and the
        // last pixel painted is (44, 44).
        c.remplir_rectangle(40, 40, 45, 45);
        c.definir_couleur_brosse(bleu);
        c.ellipse(60, 60, 100, 100);
        c.polygone({{10, 110}, {30, 80}, {50, 110}});
    });
    EXPECT_EQ(pixel(im, 10, 5), noir);
    EXPECT_EQ(pixel(im, 29, 5), noir);
    EXPECT_EQ(pixel(im, 30, 5), blanc);
    EXPECT_EQ(pixel(im, 10, 10), noir);
    EXPECT_EQ(pixel(im, 19, 19), noir);
    EXPECT_EQ(pixel(im, 20, 20), blanc);
    EXPECT_EQ(pixel(im, 15, 15), rouge);
    EXPECT_EQ(pixel(im, 44, 44), rouge);
    EXPECT_EQ(pixel(im, 45, 45), blanc);
    EXPECT_EQ(pixel(im, 40, 40), rouge);
    EXPECT_EQ(pixel(im, 80, 80), bleu);
    // Inside the ellipse's bounding box but outside its curve: about 27 pixels from the centre
    // (80, 80), for a radius of 20.
    EXPECT_EQ(pixel(im, 61, 61), blanc);
    EXPECT_EQ(pixel(im, 30, 100), bleu);
}

TEST(CanvasQPainter, PinceauVideNeRemplitPas)
{
    QImage im = image_blanche();
    dessiner(im, [](Canvas& c) {
        c.definir_style_brosse(StyleBrosse::vide);
        c.rectangle(10, 10, 50, 50);
        c.ellipse(60, 60, 100, 100);
        // Covers the whole image, so if an empty brush painted anything here the white checks
        // below would fail.
        c.remplir_rectangle(0, 0, 120, 120);
    });
    EXPECT_EQ(pixel(im, 30, 30), blanc);
    EXPECT_EQ(pixel(im, 80, 80), blanc);
    // The outline is still drawn, in the black that the pen has when no colour is chosen.
    EXPECT_EQ(pixel(im, 10, 30), noir);
}

// Mask: pen AND background; yellow under a magenta pen leaves red.
TEST(CanvasQPainter, ModeMasqueFaitLeEtDesCouleurs)
{
    QImage im = image_blanche();
    im.fill(QColor(255, 255, 0));
    dessiner(im, [](Canvas& c) {
        c.definir_couleur_crayon(couleur_gdi(255, 0, 255));
        c.definir_mode_crayon(ModeCrayon::masque);
        c.deplacer_vers(0, 10);
        c.tracer_vers(100, 10);
        // The second line shows that copy mode is fully restored: it must give plain magenta on
        // the same yellow.
        c.definir_mode_crayon(ModeCrayon::copie);
        c.deplacer_vers(0, 20);
        c.tracer_vers(100, 20);
    });
    EXPECT_EQ(pixel(im, 50, 10), rouge);
    EXPECT_EQ(pixel(im, 50, 20), couleur_gdi(255, 0, 255));
}

// FillRect copies its brush even while the pen mode is mask; a rectangle's
// inside follows the pen mode.
TEST(CanvasQPainter, RemplissageIgnoreLeModeDuCrayon)
{
    QImage im = image_blanche();
    im.fill(QColor(255, 255, 0));
    dessiner(im, [](Canvas& c) {
        c.definir_mode_crayon(ModeCrayon::masque);
        c.definir_couleur_brosse(couleur_gdi(255, 0, 255));
        c.remplir_rectangle(0, 0, 50, 50);
        // Inside, magenta AND yellow is (255, 0, 255) & (255, 255, 0) = (255, 0, 0), the red
        // expected at (85, 85), whereas the fill keeps its magenta.
        c.rectangle(60, 60, 110, 110);
    });
    EXPECT_EQ(pixel(im, 25, 25), couleur_gdi(255, 0, 255));
    EXPECT_EQ(pixel(im, 85, 85), rouge);
}

// Highlights are drawn in xor and drawn again to vanish: the image must come
// back to the exact pixel.
TEST(CanvasQPainter, XorDeuxFoisRendLImage)
{
    // Thin and wide lines, a dot of zero length, and shapes with both outline and filling. Exact
    // equality leaves no room for blended edges: a mixed colour would not cancel on the second
    // pass.
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> formes = {
        {"ligne", [](Canvas& c) { c.deplacer_vers(5, 5), c.tracer_vers(100, 70); }},
        {"ligne large",
         [](Canvas& c) { c.definir_epaisseur_crayon(9), c.deplacer_vers(5, 90), c.tracer_vers(100, 20); }},
        {"point",
         [](Canvas& c) { c.definir_epaisseur_crayon(20), c.deplacer_vers(60, 60), c.tracer_vers(60, 60); }},
        {"rectangle", [](Canvas& c) { c.rectangle(10, 10, 90, 80); }},
        {"ellipse", [](Canvas& c) { c.ellipse(20, 15, 110, 100); }},
        {"polygone",
         [](Canvas& c) {
             c.polygone({{10, 100}, {60, 5}, {110, 100}});
         }},
        {"polyligne",
         [](Canvas& c) {
             c.polyligne({{0, 0}, {50, 100}, {100, 0}, {0, 0}});
         }},
    };
    QImage fond = image_blanche();
    // A background that varies from pixel to pixel, so that a wrong restoration cannot hide behind
    // a uniform colour.
    for (int y = 0; y < fond.height(); ++y)
        for (int x = 0; x < fond.width(); ++x)
            fond.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 0xFF));
    for (const auto& cas : formes) {
        SCOPED_TRACE(cas.first);
        QImage im = fond;
        // A plain reference: clang 14 lets no lambda capture a structured binding.
        const auto& forme = cas.second;
        // Mode and colours are set on each pass because each pass has a new canvas. For example,
        // yellow on (20, 40, 200) gives (235, 215, 200), and yellow again gives back (20, 40,
        // 200).
        auto en_xor = [&](Canvas& c) {
            c.definir_mode_crayon(ModeCrayon::ou_exclusif);
            c.definir_couleur_crayon(couleur_gdi(255, 255, 0));
            c.definir_couleur_brosse(couleur_gdi(0, 128, 255));
            forme(c);
        };
        dessiner(im, en_xor);
        // Without this check, a shape that draws nothing would pass the test.
        EXPECT_NE(im, fond);
        dessiner(im, en_xor);
        EXPECT_EQ(im, fond);
    }
}

// Batch selection paints a dot and reads back the pixel under it.
TEST(CanvasQPainter, PointLargeEtLectureDePixel)
{
    QImage im = image_blanche();
    // Kept alive here because the pixels are read through the canvas itself, between drawing
    // calls.
    CanvasQPainter c(im);
    c.definir_couleur_crayon(couleur_gdi(2, 1, 255));
    c.definir_epaisseur_crayon(20);
    c.deplacer_vers(50, 50);
    // A line of zero length with a wide pen leaves a dot of about half the pen's width in radius:
    // 7 pixels from the centre is painted, 12 is not.
    c.tracer_vers(50, 50);
    EXPECT_EQ(c.pixel(50, 50), couleur_gdi(2, 1, 255));
    EXPECT_EQ(c.pixel(57, 50), couleur_gdi(2, 1, 255));
    EXPECT_EQ(c.pixel(50, 62), blanc);
    EXPECT_TRUE(c.actif());
    EXPECT_EQ(c.pixel(-1, 0), std::nullopt);
    // The image has rows 0 to 119, so 120 is the first one outside.
    EXPECT_EQ(c.pixel(0, 120), std::nullopt);

    c.definir_epaisseur_crayon(1);
    c.deplacer_vers(100, 100);
    // One pixel wide, the same call draws nothing: start and end coincide, and the end point is
    // not drawn.
    c.tracer_vers(100, 100);
    EXPECT_EQ(c.pixel(100, 100), blanc);
}

// A device that cannot be painted on is reported; pixels exist only on images.
TEST(CanvasQPainter, SupportRefuse)
{
    // A null image has no pixels to paint on, so the painter cannot start.
    QImage vide;
    CanvasQPainter c(vide);
    EXPECT_FALSE(c.actif());
    EXPECT_EQ(c.pixel(0, 0), std::nullopt);
}

// Dotted and dashed pens exist only one pixel wide; wider, they are solid.
TEST(CanvasQPainter, StylesDeCrayon)
{
    struct Cas {
        StyleCrayon style;
        int epaisseur;
        bool continu;
    };
    for (const Cas& cas : {Cas{StyleCrayon::points, 1, false}, Cas{StyleCrayon::tirets, 1, false},
                           Cas{StyleCrayon::tiret_point, 1, false}, Cas{StyleCrayon::points, 3, true},
                           Cas{StyleCrayon::plein, 1, true}}) {
        // Widths stay below 10, so this number identifies both the style and the width in a
        // failure message.
        SCOPED_TRACE(int(cas.style) * 10 + cas.epaisseur);
        QImage im = image_blanche();
        dessiner(im, [&](Canvas& c) {
            c.definir_style_crayon(cas.style);
            c.definir_epaisseur_crayon(cas.epaisseur);
            c.deplacer_vers(0, 50);
            c.tracer_vers(100, 50);
        });
        // The line stops before x = 100, so a solid one gives exactly 100 black pixels on the row.
        // For a broken one, the loose limits only require both marks and gaps, not an exact
        // pattern.
        int noirs = 0;
        for (int x = 0; x < 100; ++x)
            noirs += pixel(im, x, 50) == noir;
        if (cas.continu)
            EXPECT_EQ(noirs, 100);
        else
            EXPECT_TRUE(noirs > 20 && noirs < 90) << noirs;
    }
}

class CanvasQPainterTexte : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs a graphical application object before it can handle fonts. Skipping in SetUp
        // also skips the test body.
        if (!application_graphique()) GTEST_SKIP() << "another application object exists";
    }
};

// The text's reference point by alignment code: the drawn text lies on the
// side the code says.
TEST_F(CanvasQPainterTexte, AlignementsDuPointDeReference)
{
    struct Cas {
        int alignement;
        std::function<void(const QRect&)> verifier;
    };
    // Far enough from the edges of the 300 by 200 image for the text to fit on whichever side it
    // is placed.
    const QPoint p(150, 100);
    const std::vector<Cas> cas = {
        {alignement::gauche | alignement::haut,
         [&](const QRect& z) {
             EXPECT_GE(z.left(), p.x() - 1);
             EXPECT_GE(z.top(), p.y());
         }},
        {alignement::droite | alignement::bas,
         [&](const QRect& z) {
             EXPECT_LE(z.right(), p.x());
             EXPECT_LT(z.bottom(), p.y());
         }},
        {alignement::centre | alignement::ligne_de_base,
         [&](const QRect& z) {
             EXPECT_NEAR(z.center().x(), p.x(), 3);
             EXPECT_LE(z.bottom(), p.y());
             // The capitals of HEM have no descenders, so their lowest ink must lie just above the
             // baseline, within 5 pixels.
             EXPECT_GT(z.bottom(), p.y() - 5);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.alignement);
        QImage im = image_blanche(300, 200);
        dessiner(im, [&](Canvas& cv) {
            cv.definir_hauteur_police(30);
            cv.definir_alignement_texte(c.alignement);
            cv.texte(p.x(), p.y(), QStringLiteral("HEM"));
        });
        const QRect z = zone_dessinee(im);
        // Stops here if nothing was drawn, as the position checks mean nothing for an empty
        // rectangle.
        ASSERT_FALSE(z.isEmpty());
        EXPECT_GT(z.width(), 20);
        c.verifier(z);
    }
}

// Opaque text paints the brush colour behind it; a clear brush leaves the
// background; escapement 900 writes upward.
TEST_F(CanvasQPainterTexte, FondEtRotation)
{
    QImage im = image_blanche(300, 300);
    dessiner(im, [](Canvas& c) {
        c.definir_hauteur_police(24);
        c.definir_couleur_brosse(couleur_gdi(255, 255, 0));
        c.texte(10, 10, QStringLiteral("SO4"));
        c.definir_style_brosse(StyleBrosse::vide);
        c.texte(10, 60, QStringLiteral("SO4"));
        c.definir_echappement(900);
        c.texte(200, 250, QStringLiteral("Légende"));
    });
    // Counts exact yellow only. QRect's bottom and right are inclusive, hence the <= in both
    // loops.
    auto jaunes = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pixel(im, x, y) == couleur_gdi(255, 255, 0);
        return n;
    };
    EXPECT_GT(jaunes(QRect(0, 0, 150, 50)), 50);
    // Rows 55 to 104 hold the second text, written with the empty brush.
    EXPECT_EQ(jaunes(QRect(0, 55, 150, 50)), 0);
    // The crop starts at row 100, below both horizontal texts, and its coordinates restart at 0;
    // adding 100 returns to image rows. The text must stand taller than wide and end at its
    // starting point, y = 250, or above.
    const QRect tourne = zone_dessinee(im.copy(150, 100, 150, 200));
    EXPECT_GT(tourne.height(), 2 * tourne.width());
    EXPECT_LE(tourne.bottom() + 100, 250);
}

// Font height as the drawings give it: positive = cell height, which is
// what TextHeight gives back; negative = character height (smaller cell).
TEST_F(CanvasQPainterTexte, HauteurDePoliceEtMesures)
{
    QImage im = image_blanche();
    CanvasQPainter c(im);
    c.definir_hauteur_police(40);
    EXPECT_NEAR(c.hauteur_texte(QStringLiteral("M")), 40, 1);
    const int court = c.largeur_texte(QStringLiteral("Ca"));
    EXPECT_GT(court, 10);
    EXPECT_GT(c.largeur_texte(QStringLiteral("Ca Mg Na")), 3 * court);
    c.definir_hauteur_police(-40);
    // At -40 the characters alone take 40, so the cell around them must measure more.
    EXPECT_GT(c.hauteur_texte(QStringLiteral("M")), 41);
    c.definir_gras(true);
    c.definir_hauteur_police(40);
    EXPECT_GT(c.largeur_texte(QStringLiteral("Ca Mg Na")), 0);
}

TEST_F(CanvasQPainterTexte, TexteDansRectangle)
{
    for (AlignementRectangle a :
         {AlignementRectangle::centre, AlignementRectangle::gauche, AlignementRectangle::droite}) {
        SCOPED_TRACE(int(a));
        QImage im = image_blanche(300, 100);
        int largeur = 0;
        dessiner(im, [&](Canvas& c) {
            c.definir_hauteur_police(20);
            // Measured after the height is set, since the width depends on the current font;
            // compared with the ink further down.
            largeur = c.largeur_texte(QStringLiteral("Dosage"));
            c.texte_dans_rectangle(50, 30, 250, 100, QStringLiteral("Dosage"), a);
            // The call must leave the canvas's own alignment as it was, or later texts would
            // shift.
            EXPECT_EQ(c.alignement_texte(), 0);
        });
        const QRect z = zone_dessinee(im);
        EXPECT_GE(z.top(), 30);
        EXPECT_LT(z.top(), 50);
        if (a == AlignementRectangle::centre) {
            // The middle of the rectangle: (50 + 250) / 2.
            EXPECT_NEAR(z.center().x(), 150, 3);
        }
        if (a == AlignementRectangle::gauche) {
            EXPECT_NEAR(z.left(), 50, 3);
        }
        if (a == AlignementRectangle::droite) {
            EXPECT_NEAR(z.right(), 250, 3);
        }
        EXPECT_NEAR(z.width(), largeur, 4);
    }
}
