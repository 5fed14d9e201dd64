/*
 * Tests the export of diagrams: the image size, the file name, the JPEG quality, then whole
 * exports to a file, the clipboard, a preview and a PDF page. A fake window registered under a
 * diagram's key draws a known picture and records each size and target asked of it, so a test can
 * check both the requests and the result. The fixture registers it before a test and removes it
 * afterwards, while answers to the dialogs are queued in advance and the messages shown are read
 * back. Small readers for JPEG, PDF and SVG recover sizes, tables and texts from what was written.
 */
#include "canvas_outils.h"
#include "dossier_programme_test.h"

#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "render/export_dessin.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Lines, polygons and three texts, placed in thousandths of the width.
void dessin_essai(Canvas& c, int l, int h)
{
    // Heights are scaled by the width too, which keeps the shapes undistorted on a page that is
    // not square. At a width of 1240, d(100) is 124 and d(900) is 1116, the figures looked for in
    // the PDF.
    const auto d = [l](int v) { return v * l / 1000; };
    c.definir_couleur_brosse(0xFFFFFF);
    c.remplir_rectangle(0, 0, l, h);
    c.definir_couleur_crayon(couleur_gdi(0, 0, 128));
    c.deplacer_vers(d(100), d(900));
    c.tracer_vers(d(500), d(100));
    c.tracer_vers(d(900), d(900));
    c.definir_couleur_brosse(couleur_gdi(255, 0, 0));
    c.polygone({{d(200), d(800)}, {d(300), d(600)}, {d(400), d(800)}});
    c.polygone({{d(600), d(600)}, {d(700), d(600)}, {d(700), d(700)}, {d(600), d(700)}});
    c.definir_style_brosse(StyleBrosse::vide);
    // The floor matters for the 10 % exports: at 150 pixels wide d(40) is 6, and 8 is used.
    c.definir_hauteur_police(std::max(8, d(40)));
    c.texte(d(100), d(930), QStringLiteral("Ca"));
    c.texte(d(800), d(930), QStringLiteral("SO4"));
    c.texte_dans_rectangle(0, d(20), l, h, QStringLiteral("Légende"), AlignementRectangle::centre);
}

// In the order dessin_essai() draws them, since the lists read back from the files are compared as
// a whole. A text added to the drawing must be added here at the same place.
const QStringList textes_essai = {QStringLiteral("Ca"), QStringLiteral("SO4"), QStringLiteral("Légende")};

// A diagram window as the engine sees it: what it was asked to draw, and a
// drawing that writes the point records whatever its target.
struct FenetreEssai {
    // Sizes and targets grow together, one entry per run of the routine, so their length also
    // tells how many times an export drew.
    QList<QSize> tailles;
    QList<CibleDessin> cibles;
    // What the source reports as its last drawing. It stays an invalid size unless a test sets it.
    QSize dernier;
    // Runs in the middle of a drawing, once point record 3 has been overwritten, so a test can
    // show messages or throw at that moment.
    std::function<void()> pendant;

    // Both functions keep a pointer to this object, so it must stay in place and outlive the
    // registration. The fixture forgets the sources in TearDown(), before its members are
    // destroyed.
    SourceExport source()
    {
        SourceExport s;
        s.dessin = [this](Canvas& c, int l, int h, CibleDessin cible) {
            tailles.append(QSize(l, h));
            cibles.append(cible);
            // Changes the record as a screen drawing would: new coordinates and the moved flag
            // back to 0. The tests then look for the old values to see that the export restored
            // them.
            reglages_fenetres().points_anions[3] = {l, h, 3, 0, 0, QLatin1Char('A'), 0};
            if (pendant) pendant();
            dessin_essai(c, l, h);
        };
        // Reads the member when called, so a test may set dernier after the source was registered.
        s.dernier_dessin = [this] { return dernier; };
        return s;
    }
};

class ExportDessin : public TestDansDossierProgramme {
protected:
    FenetreEssai fenetre;
    // Taken while the fixture is constructed, before SetUp() replaces the path, so that TearDown()
    // can put the old one back.
    QString fichier_parametre_avant = etat_programme().fichier_parametre;

    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        etat_programme().fichier_parametre = chemin_fichier_parametre();
        enregistrer_source_export(QStringLiteral("Piper"), fenetre.source());
        // Stands for the screen drawing: a moved label at (11, 22). The exports here draw at 150
        // pixels or more, so these coordinates cannot come from one of them.
        reglages_fenetres().points_anions[3] = {11, 22, 3, 0, 0, QLatin1Char('A'), 1};
    }
    void TearDown() override
    {
        // The registry outlives the test while fenetre does not, so a key left behind would point
        // to a destroyed window. Stiff is forgotten for the one test that adds it.
        oublier_source_export(QStringLiteral("Piper"));
        oublier_source_export(QStringLiteral("Stiff"));
        reglages_fenetres().reinitialiser();
        etat_programme().fichier_parametre = fichier_parametre_avant;
    }

    QString chemin(const QString& nom) { return programme.chemin(nom); }

    // A file export, the save dialog answering nom.
    ResultatExport exporter_fichier(FormatImage type, const QString& nom, int pourcentage = 100,
                                    const QString& cle = QStringLiteral("Piper"))
    {
        // The answer is queued before the call because the export asks for the name while it runs.
        // An empty name stands for a cancelled dialog.
        questions.reponses_fichiers.push_back(nom);
        return exporter_dessin(projet(), {cle, QLatin1Char('F'), pourcentage, type});
    }
};

// A file that cannot be opened gives empty bytes, so a missing file shows up as a failure in the
// comparison that follows.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The quantisation tables of a JPEG file (DQT segments, 8-bit entries).
QList<QList<int>> tables_quantification(const QByteArray& jpeg)
{
    QList<QList<int>> tables;
    // Position 2 skips the start marker. Each segment is then FF, a marker byte and a big-endian
    // length that counts its own two bytes but not the marker, so the next one starts at pos + 2 +
    // length.
    for (qsizetype pos = 2; pos + 4 <= jpeg.size();) {
        // Not at the start of a segment: stops with the tables found so far.
        if (quint8(jpeg[pos]) != 0xFF) break;
        const quint8 marqueur = quint8(jpeg[pos + 1]);
        const int longueur = (quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]);
        if (marqueur == 0xDA) break; // image data follows
        // One segment may hold several tables of 65 bytes, one descriptor byte and 64 entries. A
        // length of 67 holds one, a length of 132 holds two.
        if (marqueur == 0xDB)
            for (qsizetype t = pos + 4; t + 65 <= pos + 2 + longueur; t += 65) {
                // The high half of the descriptor gives the entry size, 0 for 8 bits. EXPECT is
                // used because ASSERT can only stand in a function that returns void.
                EXPECT_EQ(quint8(jpeg[t]) >> 4, 0) << "16-bit table";
                QList<int> valeurs;
                for (int i = 1; i <= 64; ++i)
                    valeurs.append(quint8(jpeg[t + i]));
                tables.append(valeurs);
            }
        // Even a length of 0 moves on by 2, so the loop ends on damaged data too.
        pos += 2 + longueur;
    }
    return tables;
}

QSize taille_jpeg(const QByteArray& jpeg)
{
    // FFC0 opens the frame header of a baseline JPEG. After it come the length (2 bytes), the
    // precision (1), the height (2) and the width (2), hence the height at +5 and the width at +7.
    // Without that marker the result is an invalid size.
    const qsizetype sof = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    if (sof < 0) return {};
    return QSize((quint8(jpeg[sof + 7]) << 8) | quint8(jpeg[sof + 8]),
                 (quint8(jpeg[sof + 5]) << 8) | quint8(jpeg[sof + 6]));
}

// The page content streams of a PDF written by Qt, inflated, with each text
// written as "(text) Tj" through the fonts' character maps.
QString textes_pdf(const QByteArray& pdf)
{
    // Works in three passes: inflate the streams, build the table from glyph codes to characters,
    // then rewrite the page streams with readable texts.
    QList<QByteArray> flux;
    for (qsizetype pos = 0; (pos = pdf.indexOf("stream\n", pos)) >= 0;) {
        pos += 7;
        const qsizetype fin = pdf.indexOf("endstream", pos);
        if (fin < 0) break;
        // The four bytes put in front are a big-endian size, here 1,048,576, which qUncompress
        // takes as its first guess of the inflated length.
        const QByteArray brut = pdf.mid(pos, fin - pos);
        // qUncompress wants a size first; some streams are not compressed.
        const QByteArray z = qUncompress(QByteArray::fromHex("00100000") + brut);
        // An empty result is taken as a sign that the stream was stored plain, and its bytes are
        // kept as they are.
        flux.append(z.isEmpty() ? brut : z);
        // Without this jump, the "stream" that ends "endstream" would be found as the start of
        // another stream.
        pos = fin + 9; // past "endstream"
    }
    QHash<QString, QChar> caracteres;
    // Matches character map ranges that list their characters: "<0001> <0002> [<0043> <0061>]"
    // maps 0001 to C and 0002 to a.
    const QRegularExpression plage(QStringLiteral(R"(<([0-9A-F]{4})> <[0-9A-F]{4}> \[([^\]]*)\])"));
    for (const QByteArray& f : flux)
        for (auto it = plage.globalMatch(QString::fromLatin1(f)); it.hasNext();) {
            const auto m = it.next();
            // The range gives its first code only, and the following ones are counted up. Each is
            // written back as four upper-case hex digits, 10 as "000A", because the table is
            // searched with codes in that form.
            int code = m.captured(1).toInt(nullptr, 16);
            for (const QString& u : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                caracteres.insert(QStringLiteral("%1").arg(code++, 4, 16, QLatin1Char('0')).toUpper(),
                                  QChar(u.mid(1, 4).toInt(nullptr, 16)));
        }
    QString page;
    for (const QByteArray& f : flux) {
        // Page content is recognised by its font selection. Fonts, character maps and other
        // streams have none and are left out.
        if (!f.contains(" Tf")) continue;
        const QString t = QString::fromLatin1(f);
        qsizetype pos = 0;
        // Copies what lies between text blocks unchanged, so line coordinates can still be
        // searched, and puts one "(text) Tj" line in place of each block.
        for (qsizetype bt; (bt = t.indexOf(QStringLiteral("BT\n"), pos)) >= 0;) {
            page += t.mid(pos, bt - pos);
            const qsizetype et = t.indexOf(QStringLiteral("ET\n"), bt);
            QString texte;
            auto it =
                QRegularExpression(QStringLiteral("<([0-9A-F]{4})> Tj")).globalMatch(t.mid(bt, et - bt));
            // Glyphs are shown one by one, so the text is put together from single codes. A code
            // missing from the table becomes "?", which makes the comparison fail instead of
            // silently shortening the text.
            while (it.hasNext())
                texte += caracteres.value(it.next().captured(1), QLatin1Char('?'));
            page += QLatin1Char('(') + texte + QStringLiteral(") Tj\n");
            pos = et + 3;
        }
        // Whatever follows the last text block, or the whole stream if it has none.
        page += t.mid(pos);
    }
    return page;
}

// Returns the first capture of each match, trimmed and in document order. The pattern is a
// parameter because the texts are wrapped differently in the two metafile conversions and in the
// PDF page.
QStringList textes_svg(const QString& svg, const char* motif)
{
    QStringList t;
    auto it = QRegularExpression(QString::fromUtf8(motif)).globalMatch(svg);
    while (it.hasNext())
        t.append(it.next().captured(1).trimmed());
    return t;
}

} // namespace

struct CasTaille {
    int pourcentage;
    QSize proportions;
    // apercu is the width expected for a preview 209 high, rounded down: 209 * 79200 / 39720 =
    // 416.7 gives 416.
    int largeur, hauteur, largeur_mm100, apercu;
};

// At 100 % a square drawing is 1502 pixels a side; Stiff after an 800 x 400
// drawing: 39720 div 400 * 800 = 79200 hundredths of a millimetre wide.
TEST(TailleExport, PourcentagesEtProportions)
{
    // Percentages of 0 and -30 must give the same size as 10, and proportions with a zero side, or
    // none, fall back to the square. Pixel sizes are cut, not rounded: 10 % of 2996 is 299.
    // Dividing 39720 by 400 first gives 99, so the width is 79200 and not 79440.
    const CasTaille cas[] = {
        {100, {}, 1502, 1502, 39720, 209},       {10, {}, 150, 150, 39720, 209},
        {200, {}, 3004, 3004, 39720, 209},       {0, {}, 150, 150, 39720, 209},
        {-30, {}, 150, 150, 39720, 209},         {100, {800, 400}, 2996, 1502, 79200, 416},
        {10, {800, 400}, 299, 150, 79200, 416},  {100, {800, 0}, 1502, 1502, 39720, 209},
        {100, {0, 400}, 1502, 1502, 39720, 209},
    };
    for (const CasTaille& c : cas) {
        const TailleExport t = taille_export(c.pourcentage, c.proportions);
        EXPECT_EQ(QSize(t.largeur, t.hauteur), QSize(c.largeur, c.hauteur)) << c.pourcentage;
        EXPECT_EQ(t.largeur_mm100, c.largeur_mm100);
        EXPECT_EQ(t.hauteur_mm100, 39720);
        EXPECT_EQ(largeur_apercu(t, 209), c.apercu);
    }
    EXPECT_TRUE(suit_proportions(QStringLiteral("Stiff")));
    EXPECT_TRUE(suit_proportions(QStringLiteral("Stadler")));
    EXPECT_FALSE(suit_proportions(QStringLiteral("Piper")));
    EXPECT_FALSE(suit_proportions(QStringLiteral("Stabler"))); // the set-up key, not the export key
}

struct CasNom {
    const char* tape;
    FormatImage type;
    const char* enregistre;
};

TEST(NomExport, LExtensionDuTypeChoisiRemplaceCelleDuNom)
{
    // What follows the last dot of the file name is replaced, and nothing else: "essai.v2.emf"
    // keeps ".v2", a dot in a folder name stays, and a trailing dot is not doubled. The type
    // chosen wins even over another known extension.
    const CasNom cas[] = {
        {"/d/essai.emf", FormatImage::jpg, "/d/essai.jpg"},
        {"/d/essai", FormatImage::jpg, "/d/essai.jpg"},
        {"/d/figures.old/essai", FormatImage::bmp, "/d/figures.old/essai.bmp"},
        {"/d/figures.old/essai.v2.emf", FormatImage::wmf, "/d/figures.old/essai.v2.wmf"},
        {"/d/Essai.JPG", FormatImage::emf, "/d/Essai.emf"},
        {"/d/essai.", FormatImage::emf, "/d/essai.emf"},
        {"essai", FormatImage::wmf, "essai.wmf"},
    };
    for (const CasNom& c : cas)
        EXPECT_EQ(nom_avec_extension(QString::fromUtf8(c.tape), c.type), QString::fromUtf8(c.enregistre))
            << c.tape;

    // Case does not count, and a folder called x.jpg gives no format. A type that cannot be
    // exported, such as png, gives none either.
    EXPECT_EQ(format_du_nom(QStringLiteral("/d/a.EMF")), FormatImage::emf);
    EXPECT_EQ(format_du_nom(QStringLiteral("a.Wmf")), FormatImage::wmf);
    EXPECT_EQ(format_du_nom(QStringLiteral("/d/x.jpg/essai")), std::nullopt);
    EXPECT_EQ(format_du_nom(QStringLiteral("essai.png")), std::nullopt);
}

// Quality 100 gives tables of ones; a lower quality does not, which shows the
// tables are read where they are.
TEST(ExportJpeg, QualiteCent)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QByteArray cent = encoder_jpeg(image, 100);
    ASSERT_TRUE(cent.startsWith(QByteArray::fromHex("ffd8")));
    EXPECT_EQ(taille_jpeg(cent), QSize(64, 48));
    const auto tables = tables_quantification(cent);
    // A colour JPEG has one table for brightness and one for colour. A table of ones divides the
    // coefficients by 1, the finest step available.
    ASSERT_EQ(tables.size(), 2);
    for (const auto& t : tables)
        EXPECT_EQ(t, QList<int>(64, 1));
    const auto moins = tables_quantification(encoder_jpeg(image, 50));
    ASSERT_EQ(moins.size(), 2);
    EXPECT_NE(moins[0], QList<int>(64, 1));

    QString erreur;
    // An image without pixels gives no bytes and a message. The message argument is optional, as
    // the calls above leave it out.
    EXPECT_TRUE(encoder_jpeg(QImage(), 100, &erreur).isEmpty());
    EXPECT_FALSE(erreur.isEmpty());
}

// Every format written from the drawing routine, read back by other programs.
TEST_F(ExportDessin, FichiersDeChaqueFormat)
{
    // Qt allows one application object per process and needs a graphical one for fonts, so the
    // test is skipped where another kind already exists.
    if (!application_graphique()) GTEST_SKIP() << "another application object exists";
    // The folder must be there beforehand, since an export into a missing folder fails and does
    // not create it.
    QDir(programme.dossier.path()).mkpath(QStringLiteral("figures"));

    ResultatExport r = exporter_fichier(FormatImage::emf, chemin(QStringLiteral("figures/piper")));
    EXPECT_TRUE(r.reussi);
    EXPECT_EQ(r.fichier, chemin(QStringLiteral("figures/piper.emf")));
    EXPECT_EQ(r.etat, ww(641));
    const QByteArray emf = lire(r.fichier);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    // Offset 16 of the EMF header is the right edge of the drawing, the last pixel included: 1502
    // pixels end at 1501.
    EXPECT_EQ(lire_u32(emf, 16), 1501u); // bounds, inclusive
    // The header gives the description's length in characters at 60 and its byte offset at 64. It
    // is UTF-16, the program and the title being separated by a zero character, which is why that
    // character is added explicitly below.
    const QString description = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(emf.constData() + lire_u32(emf, 64)), lire_u32(emf, 60));
    EXPECT_TRUE(
        description.startsWith(QStringLiteral("Tavrin Odrel") + QChar(0) + QStringLiteral("Diagramme")));
    EXPECT_EQ(textes_svg(svg_du_metafichier(r.fichier), R"(<!\[CDATA\[(.*?)\]\]></text>)"), textes_essai);

    r = exporter_fichier(FormatImage::wmf, chemin(QStringLiteral("figures/piper.emf")), 10);
    EXPECT_EQ(r.fichier, chemin(QStringLiteral("figures/piper.wmf")));
    const QByteArray wmf = lire(r.fichier);
    // The key that opens a placeable WMF. The right edge of its frame is the 16-bit value at
    // offset 10.
    EXPECT_EQ(lire_u32(wmf, 0), 0x9AC6CDD7u);
    EXPECT_EQ(lire_u16(wmf, 10), 150);
    EXPECT_EQ(textes_svg(svg_du_metafichier(r.fichier), R"(>([^<>]*)</text>)"), textes_essai);

    r = exporter_fichier(FormatImage::jpg, chemin(QStringLiteral("figures/piper.emf")), 10);
    EXPECT_EQ(r.fichier, chemin(QStringLiteral("figures/piper.jpg")));
    EXPECT_EQ(r.etat, ww(717));
    const QByteArray jpeg = lire(r.fichier);
    EXPECT_EQ(taille_jpeg(jpeg), QSize(150, 150));
    // The same tables of ones as in the encoder's own test, which shows that the export asks for
    // quality 100.
    for (const auto& t : tables_quantification(jpeg))
        EXPECT_EQ(t, QList<int>(64, 1));

    r = exporter_fichier(FormatImage::bmp, chemin(QStringLiteral("figures/piper")), 100);
    const QByteArray bmp = lire(chemin(QStringLiteral("figures/piper.bmp")));
    ASSERT_TRUE(bmp.startsWith("BM"));
    // Width and height lie at 18 and 22 in the BMP header. A bitmap stored from the top down has a
    // negative height there and would fail this unsigned comparison.
    EXPECT_EQ(lire_u32(bmp, 18), 1502u);
    EXPECT_EQ(lire_u32(bmp, 22), 1502u);
    EXPECT_EQ(r.apercu.size(), QSize(1502, 1502));
    EXPECT_EQ(zone_dessinee(r.apercu).isEmpty(), false);

    // One drawing per file, in the order of the exports above: 100 %, 10 %, 10 %, 100 %.
    EXPECT_EQ(fenetre.tailles, (QList<QSize>{{1502, 1502}, {150, 150}, {150, 150}, {1502, 1502}}));
    EXPECT_EQ(fenetre.cibles, QList<CibleDessin>(4, CibleDessin::fichier));
    // A successful export records the folder of the file in the settings.
    EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("rep_image")),
              chemin(QStringLiteral("figures")));
    // Looks for the words used by the failure message, as the dialogs seen may also hold the
    // titles of the save dialogs.
    EXPECT_TRUE(questions.vus.filter(QStringLiteral("n'a pas")).isEmpty())
        << questions.vus.join(u'\n').toStdString();
}

// A dot in a folder name is not the file's extension.
TEST_F(ExportDessin, DossierAvecUnPoint)
{
    QDir(programme.dossier.path()).mkpath(QStringLiteral("figures.old"));
    const ResultatExport r =
        exporter_fichier(FormatImage::bmp, chemin(QStringLiteral("figures.old/essai")), 10);
    EXPECT_TRUE(r.reussi);
    EXPECT_EQ(r.fichier, chemin(QStringLiteral("figures.old/essai.bmp")));
    EXPECT_TRUE(lire(r.fichier).startsWith("BM"));
    // Compares the whole folder, so a second file left beside the right one fails too.
    EXPECT_EQ(QDir(chemin(QStringLiteral("figures.old"))).entryList(QDir::Files),
              QStringList{QStringLiteral("essai.bmp")});
}

TEST_F(ExportDessin, PressePapierEtApercu)
{
    if (!application_graphique()) GTEST_SKIP() << "another application object exists";
    ResultatExport r =
        exporter_dessin(projet(), {QStringLiteral("Piper"), QLatin1Char('E'), 10, FormatImage::emf});
    EXPECT_TRUE(r.reussi);
    EXPECT_EQ(r.apercu.size(), QSize(150, 150));
    // A preview hands back an image and nothing else: no clipboard data and no status text.
    EXPECT_EQ(r.presse_papier, nullptr);
    EXPECT_TRUE(r.etat.isEmpty());

    r = exporter_dessin(projet(), {QStringLiteral("Piper"), QLatin1Char('C'), 10, FormatImage::emf});
    ASSERT_NE(r.presse_papier, nullptr);
    EXPECT_EQ(r.etat, ww(638));
    const QString svg = QString::fromUtf8(r.presse_papier->data(QStringLiteral("image/svg+xml")));
    for (const QString& t : textes_essai)
        EXPECT_TRUE(svg.contains(t)) << t.toStdString();
    EXPECT_EQ(qvariant_cast<QImage>(r.presse_papier->imageData()).size(), QSize(150, 150));
    const QByteArray emf = r.presse_papier->data(QStringLiteral("image/emf"));
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    // The length is given because UTF-16 text holds zero bytes, at which a plain string would
    // stop: 12 characters make 24 bytes.
    EXPECT_TRUE(emf.contains(QByteArray(reinterpret_cast<const char*>(u"Tavrin Odrel"), 24)));

    // The preview takes one drawing. The clipboard takes three, as many as the forms read above:
    // SVG, image and EMF.
    EXPECT_EQ(fenetre.cibles, (QList<CibleDessin>{CibleDessin::apercu_export, CibleDessin::presse_papier,
                                                  CibleDessin::presse_papier, CibleDessin::presse_papier}));
    EXPECT_TRUE(questions.vus.isEmpty());
}

// The export draws at its own size: the screen's point records, which the
// mouse code and the project file read, stay those of the screen drawing.
TEST_F(ExportDessin, LesPointsDeLEcranRestent)
{
    for (QChar mode : {QLatin1Char('E'), QLatin1Char('C'), QLatin1Char('F')}) {
        // The dialog appears in file mode only, so the first two answers stay in the queue. They
        // are all the same, so it does not matter which one is used.
        questions.reponses_fichiers.push_back(chemin(QStringLiteral("essai")));
        exporter_dessin(projet(), {QStringLiteral("Piper"), mode, 10, FormatImage::wmf});
        const point_dessin& p = reglages_fenetres().points_anions[3];
        EXPECT_EQ(QPoint(p.x, p.y), QPoint(11, 22)) << mode.toLatin1();
        EXPECT_TRUE(p.deplacee);
    }
    // One drawing for the preview, three for the clipboard and one for the file.
    EXPECT_EQ(fenetre.tailles.size(), 5);
}

TEST_F(ExportDessin, StiffSuitSonDernierDessin)
{
    // The same window now serves two keys. Its last drawing of 800 x 400 widens the Stiff export,
    // while Piper, with the same source, stays square: the key decides, not the source.
    enregistrer_source_export(QStringLiteral("Stiff"), fenetre.source());
    fenetre.dernier = QSize(800, 400);
    const ResultatExport r =
        exporter_dessin(projet(), {QStringLiteral("Stiff"), QLatin1Char('E'), 100, FormatImage::emf});
    EXPECT_EQ(r.apercu.size(), QSize(2996, 1502));
    // Only the Stiff and Stabler drawings follow their aspect.
    EXPECT_EQ(exporter_dessin(projet(), {QStringLiteral("Piper"), QLatin1Char('E'), 10, FormatImage::emf})
                  .apercu.size(),
              QSize(150, 150));
}

// The drawing's messages do not stop it: each is shown once, after the
// export, however many times the drawing ran into it.
TEST_F(ExportDessin, ProblemesMontresUneFoisALaFin)
{
    int reponses_vues = 0;
    fenetre.pendant = [&reponses_vues] {
        invite().afficher(QStringLiteral("La colonne <Ca> n'existe pas"));
        if (invite().message_dlg(QStringLiteral("Question"), QStringLiteral("ON"),
                                 QStringLiteral("Continuer ?"), {}, {}) == QLatin1Char('E'))
            ++reponses_vues;
    };
    // These answers would be used up if the question reached the user. All three are still there
    // at the end, and the drawing got 'E' each time, once for each of its three runs.
    questions.reponses_dlg = {QLatin1Char('O'), QLatin1Char('O'), QLatin1Char('O')};
    const ResultatExport r =
        exporter_dessin(projet(), {QStringLiteral("Piper"), QLatin1Char('C'), 10, FormatImage::emf});
    EXPECT_TRUE(r.reussi);
    EXPECT_EQ(reponses_vues, 3);
    EXPECT_EQ(questions.reponses_dlg.size(), 3u);
    ASSERT_EQ(questions.vus.size(), 1);
    // Different messages are separated by an empty line, and a question keeps its title on the
    // line above it.
    EXPECT_EQ(questions.vus[0], QStringLiteral("La colonne <Ca> n'existe pas\n\nQuestion\nContinuer ?"));
}

TEST_F(ExportDessin, FicheInconnue)
{
    const ResultatExport r =
        exporter_dessin(projet(), {QStringLiteral("Bidule"), QLatin1Char('F'), 100, FormatImage::emf});
    EXPECT_FALSE(r.reussi);
    EXPECT_TRUE(r.apercu.isNull());
    // This is the one entry seen, so the key is checked before the save dialog opens, as that
    // dialog's title would be listed too.
    EXPECT_EQ(questions.vus, QStringList{QStringLiteral("La fiche <Bidule> n'existe pas !")});
    EXPECT_TRUE(fenetre.tailles.isEmpty());
}

TEST_F(ExportDessin, EnregistrementAnnule)
{
    const ResultatExport r = exporter_fichier(FormatImage::emf, QString());
    EXPECT_FALSE(r.reussi);
    EXPECT_TRUE(r.fichier.isEmpty());
    // Only read, not set to a folder; never to the settings folder.
    EXPECT_TRUE(
        lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("rep_image")).isEmpty());
    // The name is asked for before anything is drawn, so cancelling costs no drawing.
    EXPECT_TRUE(fenetre.tailles.isEmpty());
    EXPECT_EQ(QDir(programme.dossier.path()).entryList({QStringLiteral("*.emf")}, QDir::Files),
              QStringList());
}

// A write that fails, or a drawing that fails, is reported and leaves no
// file; the window's sizes are put back all the same.
TEST_F(ExportDessin, EchecsSignales)
{
    for (FormatImage type : {FormatImage::emf, FormatImage::wmf, FormatImage::jpg, FormatImage::bmp}) {
        questions.vus.clear();
        const ResultatExport r = exporter_fichier(type, chemin(QStringLiteral("absent/essai")), 10);
        EXPECT_FALSE(r.reussi);
        // The path is compared without its extension, so that one check serves the four formats.
        EXPECT_TRUE(
            r.etat.startsWith(QStringLiteral("Le fichier ") + chemin(QStringLiteral("absent/essai"))));
        // The save dialog's title, then the one message.
        ASSERT_EQ(questions.vus.size(), 2);
        EXPECT_TRUE(questions.vus[1].contains(QStringLiteral("n'a pas été enregistré")));
    }
    EXPECT_FALSE(QDir(chemin(QStringLiteral("absent"))).exists());

    // Thrown after record 3 has been overwritten with the export size, so finding 11 there below
    // shows that the records are restored when an exception leaves the drawing.
    fenetre.pendant = [] { throw std::runtime_error("division"); };
    questions.vus.clear();
    const ResultatExport r = exporter_fichier(FormatImage::emf, chemin(QStringLiteral("essai")), 10);
    EXPECT_FALSE(r.reussi);
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("essai.emf"))));
    EXPECT_EQ(reglages_fenetres().points_anions[3].x, 11);
    ASSERT_EQ(questions.vus.size(), 2);
    EXPECT_TRUE(questions.vus[1].contains(QStringLiteral("division")));
}

// The typed name was confirmed by the save dialog; the name with the new
// extension is asked about before an existing file is replaced.
TEST_F(ExportDessin, RemplacementDemande)
{
    QFile ancien(chemin(QStringLiteral("essai.jpg")));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien");
    ancien.close();
    // Refusing must leave the old bytes untouched, and the export then counts as not done.
    questions.reponses_confirmer = {false};
    ResultatExport r = exporter_fichier(FormatImage::jpg, chemin(QStringLiteral("essai")), 10);
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(lire(chemin(QStringLiteral("essai.jpg"))), QByteArray("ancien"));
    questions.reponses_confirmer = {true};
    r = exporter_fichier(FormatImage::jpg, chemin(QStringLiteral("essai")), 10);
    EXPECT_TRUE(r.reussi);
    EXPECT_TRUE(lire(chemin(QStringLiteral("essai.jpg"))).startsWith(QByteArray::fromHex("ffd8")));
}

// The print page: the routine draws the whole page for the printer target.
TEST_F(ExportDessin, ImpressionEnPdf)
{
    if (!application_graphique()) GTEST_SKIP() << "another application object exists";
    QStringList problemes;
    const QString pdf = chemin(QStringLiteral("page.pdf"));
    // ecrire_pdf() returns an error text, empty on success.
    EXPECT_EQ(ecrire_pdf(routine_pour(projet(), fenetre.source(), CibleDessin::impression, problemes), pdf,
                         QPageSize(QPageSize::A4), 150),
              QString());
    const QByteArray octets = lire(pdf);
    EXPECT_TRUE(octets.startsWith("%PDF"));
    // The character after "Page" is part of the search, so that the "/Type /Pages" node of the
    // page tree is not counted.
    EXPECT_EQ(octets.count("/Type /Page\n") + octets.count("/Type /Page "), 1);
    const QString page = textes_pdf(octets);
    // The first line at the page's pixels (100 and 900 thousandths of 1240).
    EXPECT_TRUE(page.contains(QStringLiteral("124 1116 m\n620 124 l"))) << page.toStdString();
    EXPECT_EQ(textes_svg(page, R"(\(([^)]*)\) Tj)"), textes_essai);
    EXPECT_EQ(fenetre.cibles, QList<CibleDessin>{CibleDessin::impression});
    ASSERT_EQ(fenetre.tailles.size(), 1);
    // A4 is 210 x 297 mm, which at 150 dots per inch makes 1240 x 1754 pixels. The margin of 2
    // leaves room for rounding.
    EXPECT_NEAR(fenetre.tailles[0].width(), 1240, 2);
    EXPECT_NEAR(fenetre.tailles[0].height(), 1754, 2);
    EXPECT_EQ(reglages_fenetres().points_anions[3].x, 11);
    EXPECT_TRUE(problemes.isEmpty());
}
