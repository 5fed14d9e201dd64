/*
 * Renders fixed drawings to EMF and WMF bytes and checks them from two sides. One suite hands the
 * file to an independent reader that turns it into SVG, then counts shapes and texts with regular
 * expressions. The other tests cut the bytes into records and read header fields and parameters at
 * fixed offsets. Whatever differs between the formats sits in two tables, formats and
 * enregistreurs, so one parameterized test body serves both. The Windows-1252 conversion of texts
 * is checked separately at the end.
 */
#include "canvas_outils.h"

#include "platform/canvas_emf.h"
#include "platform/canvas_rendu.h"
#include "platform/canvas_wmf.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One record of either format, without its header: offsets into parametres start after the 8
// header bytes of EMF or the 6 of WMF. WMF's 16-bit type is widened so that both formats share the
// helpers below.
struct Enregistrement {
    quint32 type;
    QByteArray parametres;
};

QList<Enregistrement> enregistrements_emf(const QByteArray& f)
{
    QList<Enregistrement> r;
    for (qsizetype pos = 0; pos + 8 <= f.size();) {
        const quint32 type = lire_u32(f, pos), taille = lire_u32(f, pos + 4);
        // The size counts bytes and includes the 8-byte header. A size of 0 would keep the loop in
        // place for ever, and one past the end would cut the last record short. The test is marked
        // failed, but the records read so far are still returned.
        if (taille < 8 || taille % 4 || pos + taille > f.size()) {
            ADD_FAILURE() << "bad EMF record at " << pos;
            break;
        }
        r.append({type, f.mid(pos + 8, taille - 8)});
        pos += taille;
    }
    return r;
}

constexpr int debut_wmf = 22 + 18; // placeable header, then the metafile header

QList<Enregistrement> enregistrements_wmf(const QByteArray& f)
{
    QList<Enregistrement> r;
    for (qsizetype pos = debut_wmf; pos + 6 <= f.size();) {
        // WMF sizes count 16-bit words, header included, so 3 is the smallest possible. A size of
        // 5 words means 10 bytes: 6 of header and 4 of parameters.
        const quint32 mots = lire_u32(f, pos);
        if (mots < 3 || pos + 2 * mots > f.size()) {
            ADD_FAILURE() << "bad WMF record at " << pos;
            break;
        }
        r.append({lire_u16(f, pos + 4), f.mid(pos + 6, 2 * mots - 6)});
        pos += 2 * mots;
    }
    return r;
}

// Keeps file order and repeats, so a test can compare a whole sequence of mode changes and not
// just the set of modes used.
QList<quint32> valeurs(const QList<Enregistrement>& r, quint32 type)
{
    QList<quint32> v;
    for (const auto& e : r)
        if (e.type == type) v.append(lire_u32(e.parametres, 0));
    return v;
}

qsizetype nombre(const QList<Enregistrement>& r, quint32 type)
{
    return valeurs(r, type).size();
}

// What the independent readers are shown: lines, a rectangle, an ellipse, two
// polygons, a polyline, texts (one accented) and a text written upward.
void dessin_essai(Canvas& c, int l, int h)
{
    c.definir_couleur_brosse(0xFFFFFF);
    // The background has no outline, yet the reader shows it as a rectangle of its own; the test
    // counts it.
    c.remplir_rectangle(0, 0, l, h);
    c.definir_couleur_crayon(couleur_gdi(0, 0, 128));
    c.deplacer_vers(10, 10);
    c.tracer_vers(200, 10);
    c.tracer_vers(200, 100);
    // Moving breaks the chain: the two strokes before share the corner (200, 10), this one stands
    // alone. That makes three separate lines.
    c.deplacer_vers(10, 50);
    c.tracer_vers(100, 150);
    c.definir_couleur_brosse(couleur_gdi(255, 0, 0));
    c.rectangle(20, 200, 120, 260);
    c.ellipse(150, 200, 250, 260);
    c.polygone({{300, 300}, {350, 250}, {400, 300}});
    c.polygone({{300, 350}, {340, 350}, {340, 390}, {300, 390}});
    c.polyligne({{10, 380}, {60, 330}, {110, 380}});
    // From here on the texts are written without a filled background.
    c.definir_style_brosse(StyleBrosse::vide);
    c.definir_hauteur_police(20);
    c.texte(50, 300, QStringLiteral("Ca"));
    c.texte(100, 300, QStringLiteral("SO4"));
    c.texte_dans_rectangle(0, 320, l, h, QStringLiteral("Légende"), AlignementRectangle::centre);
    // Escapement is in tenths of a degree, counter-clockwise, so 900 writes straight up. It comes
    // last because it would turn the texts that follow it.
    c.definir_echappement(900);
    c.texte(380, 150, QStringLiteral("Na+K"));
}

// In the order dessin_essai writes them, since the test compares the lists element by element.
const QStringList textes_essai = {QStringLiteral("Ca"), QStringLiteral("SO4"), QStringLiteral("Légende"),
                                  QStringLiteral("Na+K")};

// The char pointers after the function are regular expressions run on the SVG. In texte, group 1
// must capture the written string; the others are only counted.
struct Format {
    const char* nom;
    std::function<QByteArray(const RoutineDessin&, int, int)> rendre;
    const char* ligne;
    const char* polygone;
    const char* polyligne;
    const char* texte;
    const char* texte_tourne;
};

// The EMF patterns tell shapes apart by their path data: a line has a single L, a polygon closes
// with Z, a polyline has at least two L and no Z. The WMF patterns rely on distinct elements
// instead. Upward text is a rotation of -90 in one and the matrix 0 -1 1 0 in the other, which is
// the same turn with SVG's y axis pointing down.
const Format formats[] = {
    {"emf", [](const RoutineDessin& d, int l, int h) { return rendre_emf(d, l, h); },
     R"(<path d="M [-\d.]+,[-\d.]+ L [-\d.]+,[-\d.]+ ")", R"(<path d="M [^"]*Z")",
     R"(<path d="M [-\d.]+,[-\d.]+ L [-\d.]+,[-\d.]+ L [^Z"]*")", R"(<!\[CDATA\[(.*?)\]\]></text>)",
     R"(<text[^>]*rotate\(-90[^>]*><!\[CDATA\[Na\+K\]\]>)"},
    {"wmf", [](const RoutineDessin& d, int l, int h) { return rendre_wmf(d, l, h); }, R"(<line )",
     R"(<polygon )", R"(<polyline )", R"(>([^<>]*)</text>)",
     R"(<text[^>]*matrix\(0\.0+ -1\.0+ 1\.0+ 0\.0+[^>]*>\s*Na\+K</text>)"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Format;
// otherwise failures print the parameter as raw bytes.
void PrintTo(const Format& f, std::ostream* os)
{
    *os << f.nom;
}

class CanvasMetafichierLu : public ::testing::TestWithParam<Format> {
protected:
    // The file converted by the independent reader, as SVG text.
    QString convertir(const QByteArray& fichier)
    {
        const QString entree = dossier_.filePath(QStringLiteral("essai.") + QLatin1String(GetParam().nom));
        QFile e(entree);
        EXPECT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(fichier);
        // Closing flushes the buffered bytes to disk, which has to happen before the reader opens
        // the path.
        e.close();
        return svg_du_metafichier(entree);
    }

    // GoogleTest builds a new fixture object for each test, so each format gets its own directory,
    // removed with the object.
    QTemporaryDir dossier_;
};

int occurrences(const QString& svg, const char* motif)
{
    int n = 0;
    auto it = QRegularExpression(QString::fromUtf8(motif)).globalMatch(svg);
    while (it.hasNext())
        it.next(), ++n;
    return n;
}

} // namespace

TEST_P(CanvasMetafichierLu, LecteurIndependantRetrouveLeDessin)
{
    const Format& f = GetParam();
    const QString svg = convertir(f.rendre(dessin_essai, 420, 400));
    ASSERT_FALSE(svg.isEmpty());

    QStringList textes;
    auto it = QRegularExpression(QString::fromUtf8(f.texte)).globalMatch(svg);
    while (it.hasNext())
        textes.append(it.next().captured(1).trimmed());
    EXPECT_EQ(textes, textes_essai);

    EXPECT_EQ(occurrences(svg, f.ligne), 3);
    EXPECT_EQ(occurrences(svg, f.polygone), 2);
    EXPECT_EQ(occurrences(svg, f.polyligne), 1);
    // The white background and the red outlined rectangle.
    EXPECT_EQ(occurrences(svg, "<rect "), 2);
    EXPECT_EQ(occurrences(svg, "<ellipse "), 1);
    EXPECT_EQ(occurrences(svg, f.texte_tourne), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, CanvasMetafichierLu, ::testing::ValuesIn(formats),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(CanvasEmf, EnteteDuFichier)
{
    const QByteArray f =
        rendre_emf(dessin_essai, 1502, 751, QStringLiteral("Tavrin Odrel"), QStringLiteral("Diagramme"));
    const auto records = enregistrements_emf(f);
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.first().type, emr::header);
    EXPECT_EQ(records.last().type, emr::eof);
    // The signature follows the type, the size and two rectangles of 16 bytes: 8 + 16 + 16 = 40.
    EXPECT_EQ(f.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(lire_u32(f, 44), 0x10000u);
    EXPECT_EQ(lire_u32(f, 48), quint32(f.size()));
    // The count includes the header and end records, as the walker's list does.
    EXPECT_EQ(lire_u32(f, 52), quint32(records.size()));
    // Bounds in pixels and frame in hundredths of a millimetre, both inclusive.
    EXPECT_EQ(lire_u32(f, 16), 1501u);
    EXPECT_EQ(lire_u32(f, 20), 750u);
    EXPECT_EQ(lire_u32(f, 32), 39697u); // 1502 * 26.43 = 39697.9
    EXPECT_EQ(lire_u32(f, 36), 19848u); // 751 * 26.43 = 19848.9

    // Length in UTF-16 units and byte offset from the start of the file. Here n must be 24: 12
    // characters, a null, 9 characters and two closing nulls, all of which the comparison covers.
    const quint32 n = lire_u32(f, 60), pos = lire_u32(f, 64);
    const QString description = QString::fromUtf16(reinterpret_cast<const char16_t*>(f.constData() + pos), n);
    EXPECT_EQ(description,
              QStringLiteral("Tavrin Odrel") + QChar(0) + QStringLiteral("Diagramme") + QChar(0) + QChar(0));
    EXPECT_EQ(valeurs(records, emr::setmapmode), QList<quint32>{1});
}

TEST(CanvasWmf, EnteteDuFichier)
{
    const QByteArray f = rendre_wmf(dessin_essai, 420, 400);
    EXPECT_EQ(lire_u32(f, 0), 0x9AC6CDD7u);
    quint16 somme = 0;
    // The checksum is the XOR of the ten words before it, bytes 0 to 19, and is stored right after
    // them at 20.
    for (int i = 0; i < 10; ++i)
        somme ^= lire_u16(f, 2 * i);
    EXPECT_EQ(lire_u16(f, 20), somme);
    EXPECT_EQ(lire_u16(f, 10), 420);
    EXPECT_EQ(lire_u16(f, 12), 400);
    EXPECT_EQ(lire_u16(f, 14), 96);

    EXPECT_EQ(lire_u16(f, 22), 1);     // in memory
    EXPECT_EQ(lire_u16(f, 24), 9);     // header words
    EXPECT_EQ(lire_u16(f, 26), 0x300); // version
    // The size field counts words from the metafile header on, so the 22 bytes of the placeable
    // header are added back.
    EXPECT_EQ(22 + 2 * qsizetype(lire_u32(f, 28)), f.size());
    const auto records = enregistrements_wmf(f);
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.last().type, meta::eof);
    EXPECT_EQ(records.last().parametres.size(), 0);
    qsizetype plus_long = 0;
    // The header's record size includes the 6 bytes the walker removed. An end record, with no
    // parameters, counts (0 + 6) / 2 = 3 words.
    for (const auto& r : records)
        plus_long = std::max(plus_long, (r.parametres.size() + 6) / 2);
    EXPECT_EQ(lire_u32(f, 34), quint32(plus_long));
}

namespace {
// Pen modes, escapement and object reuse, as records.
void dessin_modes(Canvas& c, int, int)
{
    c.definir_mode_crayon(ModeCrayon::masque);
    c.deplacer_vers(0, 0);
    c.tracer_vers(10, 10);
    c.remplir_rectangle(0, 0, 5, 5); // FillRect copies, whatever the pen mode
    c.definir_mode_crayon(ModeCrayon::ou_exclusif);
    c.tracer_vers(20, 10);
    c.definir_mode_crayon(ModeCrayon::copie);
    // Each colour is used by a line at once, so the pens must really be created; if replaced ones
    // were kept, the object table would outgrow table_maxi.
    for (int i = 0; i < 50; ++i) {
        c.definir_couleur_crayon(couleur_gdi(i, 0, 0));
        c.tracer_vers(i, 20);
    }
    c.definir_echappement(900);
    c.texte(5, 5, QStringLiteral("pH"));
    c.definir_echappement(0);
    c.texte(5, 5, QStringLiteral("pH"));
    // Two x values lie outside the signed 16-bit range of -32768 to 32767.
    c.polygone({{0, 0}, {40000, 5}, {-40000, -5}});
}
} // namespace

// Where each format keeps what the test below reads.
struct Enregistreur {
    const char* nom;
    std::function<QByteArray(const RoutineDessin&, int, int)> rendre;
    std::function<QList<Enregistrement>(const QByteArray&)> lire;
    quint32 rop2, police, crayon, brosse, suppression, polygone;
    int position_echappement;    // in the font record
    int position_table;          // object table size in the file
    int table_maxi;              // a pen, a brush, a font, the one replacing it (+ EMF's reserved 0)
    int position_premier_sommet; // x of the second vertex (the first is at 0, 0)
};

// The offsets follow the record layouts. The EMF font record has a handle, height and width of 4
// bytes each before the escapement (12), while WMF has two 2-byte fields (4). An EMF polygon has
// 16 bytes of bounds, a 4-byte count and the first vertex before the second one (24); WMF has a
// 2-byte count and one vertex (6).
const Enregistreur enregistreurs[] = {
    {"emf", [](const RoutineDessin& d, int l, int h) { return rendre_emf(d, l, h); }, enregistrements_emf,
     emr::setrop2, emr::extcreatefontindirectw, emr::createpen, emr::createbrushindirect, emr::deleteobject,
     emr::polygon16, 12, 56, 5, 24},
    {"wmf", [](const RoutineDessin& d, int l, int h) { return rendre_wmf(d, l, h); }, enregistrements_wmf,
     meta::setrop2, meta::createfontindirect, meta::createpenindirect, meta::createbrushindirect,
     meta::deleteobject, meta::polygon, 4, 22 + 10, 4, 6},
};

void PrintTo(const Enregistreur& e, std::ostream* os)
{
    *os << e.nom;
}

class CanvasMetafichierEnregistrements : public ::testing::TestWithParam<Enregistreur> {};

TEST_P(CanvasMetafichierEnregistrements, ModesEchappementEtObjets)
{
    const Enregistreur& e = GetParam();
    const QByteArray f = e.rendre(dessin_modes, 100, 100);
    const auto r = e.lire(f);
    // Mask for the first line, copy for the fill, xor, then copy again. Mask does not return after
    // the fill because nothing is drawn before the mode changes to xor.
    EXPECT_EQ(valeurs(r, e.rop2), (QList<quint32>{9, 13, 7, 13}));
    QList<qint32> angles;
    for (const auto& x : r)
        if (x.type == e.police) angles.append(qint16(lire_u16(x.parametres, e.position_echappement)));
    EXPECT_EQ(angles, (QList<qint32>{900, 0}));
    // Every object is deleted once replaced, so the table stays small.
    EXPECT_EQ(nombre(r, e.crayon), 52); // 50 colours, the fill's null pen and the pen taken back
    // As many deletions as creations: no object is left over at the end of the file.
    EXPECT_EQ(nombre(r, e.crayon) + nombre(r, e.brosse) + nombre(r, e.police), nombre(r, e.suppression));
    EXPECT_LE(lire_u16(f, e.position_table), e.table_maxi);
    // Coordinates past 16 bits are clamped, not wrapped.
    ASSERT_EQ(nombre(r, e.polygone), 1);
    for (const auto& x : r)
        if (x.type == e.polygone) {
            EXPECT_EQ(qint16(lire_u16(x.parametres, e.position_premier_sommet)), 32767);
            // A vertex is two 16-bit coordinates, so the third x lies 4 bytes after the second.
            EXPECT_EQ(qint16(lire_u16(x.parametres, e.position_premier_sommet + 4)), -32768);
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, CanvasMetafichierEnregistrements, ::testing::ValuesIn(enregistreurs),
                         [](const auto& info) { return std::string(info.param.nom); });

// Texts of the 8-bit format: Windows-1252, '?' for what it cannot hold.
TEST(CanvasWmf, TexteEnWindows1252)
{
    EXPECT_EQ(texte_cp1252(QStringLiteral("Légende")), QByteArray("L\xE9gende"));
    // The per mille sign sits in the 0x80 to 0x9F range, where Windows-1252 differs from Latin-1;
    // the Greek delta has no code there.
    EXPECT_EQ(texte_cp1252(QStringLiteral("‰ δ")), QByteArray("\x89 ?"));
}
