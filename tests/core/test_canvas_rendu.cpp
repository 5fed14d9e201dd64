/*
 * Runs the same drawing routine through each output target, namely image, EMF, WMF, SVG, PDF and
 * clipboard, and checks the size it is given and the recognizable start or content of the result.
 * The Routine helper records its sizes over successive calls, so a test can also verify how many
 * times and in what order the targets called it. A routine that throws serves to check the failure
 * paths.
 */
#include "canvas_outils.h"

#include "platform/canvas_rendu.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records the size each target asks for and draws a frame and a title.
struct Routine {
    QList<QSize> tailles;
    RoutineDessin fonction()
    {
        // Captures this, so the Routine must outlive the function it hands out; sizes from all its
        // functions pile up in one list.
        return [this](Canvas& c, int l, int h) {
            tailles.append(QSize(l, h));
            c.definir_couleur_crayon(couleur_gdi(0, 0, 128));
            c.definir_style_brosse(StyleBrosse::vide);
            c.rectangle(0, 0, l, h);
            // Font and margin scale with the height: at 200 the text is 20 high and starts at 10,
            // well clear of the centre pixel tested below.
            c.definir_hauteur_police(h / 10);
            c.texte_dans_rectangle(0, h / 20, l, h, QStringLiteral("Dosage acido-basique"),
                                   AlignementRectangle::centre);
        };
    }
};

void echouer(Canvas&, int, int)
{
    throw std::runtime_error("dessin");
}

} // namespace

TEST(CanvasRendu, ChaqueCibleAppelleLaRoutineASaTaille)
{
    Routine r;
    const QImage image = rendre_image(r.fonction(), 300, 200);
    EXPECT_EQ(image.size(), QSize(300, 200));
    // The routine fills nothing, so this white comes from rendre_image. The mask drops the alpha
    // byte.
    EXPECT_EQ(image.pixel(150, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 100) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(image.pixel(299, 199) & 0xFFFFFF, 0x000080u);

    // Record type 1 in little-endian order; the WMF line below expects the placeable key
    // 0x9AC6CDD7, its bytes reversed in the same way.
    EXPECT_TRUE(rendre_emf(r.fonction(), 1502, 1502).startsWith(QByteArray::fromHex("01000000")));
    EXPECT_TRUE(rendre_wmf(r.fonction(), 1502, 751).startsWith(QByteArray::fromHex("d7cdc69a")));
    EXPECT_EQ(r.tailles, (QList<QSize>{{300, 200}, {1502, 1502}, {1502, 751}}));
}

TEST(CanvasRendu, SvgEtPdf)
{
    if (!application_graphique()) GTEST_SKIP() << "another application object exists";
    Routine r;
    const QString svg = QString::fromUtf8(rendre_svg(r.fonction(), 400, 300, QStringLiteral("Diagramme")));
    EXPECT_TRUE(svg.contains(QStringLiteral("Dosage acido-basique")));
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 400 300\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("<title>Diagramme</title>")));

    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("page imprimée.pdf"));
    // An empty string means success; otherwise the result is an error message.
    EXPECT_EQ(ecrire_pdf(r.fonction(), chemin, QPageSize(QPageSize::A4), 300), QString());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    // A4 at 300 pixels per inch, drawn on the whole page.
    ASSERT_EQ(r.tailles.size(), 2);
    // 210 mm / 25.4 * 300 = 2480.3 and 297 mm / 25.4 * 300 = 3507.9. Index 0 holds the SVG call.
    EXPECT_NEAR(r.tailles[1].width(), 2480, 2);
    EXPECT_NEAR(r.tailles[1].height(), 3508, 2);
}

TEST(CanvasRendu, PressePapier)
{
    Routine r;
    QMimeData donnees;
    remplir_presse_papier(donnees, r.fonction(), 200, 100);
    EXPECT_TRUE(donnees.hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(donnees.imageData()).size(), QSize(200, 100));
    EXPECT_TRUE(donnees.data(QStringLiteral("image/svg+xml")).contains("<svg"));
    EXPECT_EQ(donnees.data(QStringLiteral("image/emf")).mid(40, 4), QByteArray(" EMF"));
    // One call for each of the three forms offered, all at the same size.
    EXPECT_EQ(r.tailles, (QList<QSize>{{200, 100}, {200, 100}, {200, 100}}));
}

// The delta of the isotope titles is a 'd' in the Symbol font.
TEST(CanvasRendu, PoliceSymbole)
{
    // Digits and the blank stay as they are, but the capital O becomes a Greek omicron.
    EXPECT_EQ(texte_symbole(QStringLiteral("d18O ab")), QStringLiteral("δ18Ο αβ"));
    EXPECT_TRUE(est_police_symbole(QStringLiteral("SYMBOL")));
    EXPECT_FALSE(est_police_symbole(QStringLiteral("Arial")));
    // Placed after the plain conversions so that they run even when rendering is skipped.
    if (!application_graphique()) GTEST_SKIP() << "another application object exists";
    const QString svg = QString::fromUtf8(rendre_svg(
        [](Canvas& c, int, int) {
            c.definir_nom_police(QStringLiteral("Symbol"));
            c.texte(10, 10, QStringLiteral("d"));
            // Back to an ordinary font, where 18O must keep its Latin letter.
            c.definir_nom_police(QStringLiteral("Arial"));
            c.texte(30, 10, QStringLiteral("18O"));
        },
        100, 50));
    EXPECT_TRUE(svg.contains(QStringLiteral(">δ</text>"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral(">18O</text>")));
}

// A failing drawing leaves no file behind and its error reaches the caller;
// an unwritable place is reported, not taken for success.
TEST(CanvasRendu, EchecsDuPdf)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("echec.pdf"));
    EXPECT_THROW(ecrire_pdf(echouer, chemin), std::runtime_error);
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_THROW(rendre_image(echouer, 10, 10), std::runtime_error);

    Routine r;
    // The directory does not exist, so the file cannot be created.
    EXPECT_NE(ecrire_pdf(r.fonction(), dossier.filePath(QStringLiteral("absent/page.pdf"))), QString());
    // Covers both attempts: not even a temporary file may remain.
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
}
