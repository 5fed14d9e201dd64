#include "canvas_outils.h"

#include "platform/canvas_emf.h"
#include "platform/canvas_qpainter.h"
#include "platform/canvas_wmf.h"

#include <QRegularExpression>

#include <functional>

namespace {

// One text as a diagram writes it: its reference point, alignment and size.
struct TexteEssai {
    const char* texte;
    QPoint point;
    int alignement;
    int hauteur;
};

const TexteEssai textes[] = {
    {"Gauche", {50, 40}, alignement::gauche | alignement::haut, 20},
    {"Centre de la page", {200, 100}, alignement::centre | alignement::haut, 20},
    {"Droite", {300, 160}, alignement::droite | alignement::bas, 20},
    {"Base", {50, 220}, alignement::gauche | alignement::ligne_de_base, 20},
    {"R2 = 0.9996", {300, 280}, alignement::droite | alignement::ligne_de_base, 28},
};

void dessiner(Canvas& c)
{
    // A frame over the whole page: the WMF reader scales the page to what is
    // drawn, texts included as its own fonts measure them; they stay well inside.
    c.definir_style_brosse(StyleBrosse::vide);
    c.rectangle(0, 0, 400, 300);
    for (const TexteEssai& t : textes) {
        c.definir_hauteur_police(t.hauteur);
        c.definir_alignement_texte(t.alignement);
        c.texte(t.point.x(), t.point.y(), QString::fromUtf8(t.texte));
    }
}

// Where the screen writes a text: the left end of its ink and its baseline
// (the bottom of the ink of a text without descenders).
QPoint debut_ecran(const TexteEssai& t)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CanvasQPainter c(image);
        c.definir_style_brosse(StyleBrosse::vide);
        c.definir_hauteur_police(t.hauteur);
        c.definir_alignement_texte(t.alignement);
        c.texte(t.point.x(), t.point.y(), QString::fromUtf8(t.texte));
    }
    const QRect encre = zone_dessinee(image);
    return {encre.left(), encre.bottom() + 1};
}

struct TexteLu {
    QString texte;
    QPointF debut; // start of the baseline
    QString ancrage;
};

struct Lecteur {
    const char* nom;
    std::function<QByteArray()> fichier;
    std::function<QList<TexteLu>(const QString& svg)> textes;
};

QList<TexteLu> textes_emf(const QString& svg)
{
    QList<TexteLu> l;
    static const QRegularExpression r(QString::fromUtf8(
        R"re(text-anchor="(\w+)" x="([-\d.]+)" y="([-\d.]+)"[^>]*><!\[CDATA\[(.*?)\]\]>)re"));
    auto it = r.globalMatch(svg);
    while (it.hasNext()) {
        const auto m = it.next();
        l.append({m.captured(4), {m.captured(2).toDouble(), m.captured(3).toDouble()}, m.captured(1)});
    }
    return l;
}

QList<TexteLu> textes_wmf(const QString& svg)
{
    QList<TexteLu> l;
    static const QRegularExpression r(QString::fromUtf8(
        R"re(<text x="0" y="0"[^>]*matrix\([-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+ ([-\d.]+) ([-\d.]+)\)"\s*>([^<]*)</text>)re"));
    auto it = r.globalMatch(svg);
    while (it.hasNext()) {
        const auto m = it.next();
        l.append({m.captured(3).trimmed(), {m.captured(1).toDouble(), m.captured(2).toDouble()}, {}});
    }
    return l;
}

const Lecteur lecteurs[] = {
    {"emf",
     [] {
         CanvasEmf c(400, 300);
         dessiner(c);
         return c.terminer();
     },
     textes_emf},
    {"wmf",
     [] {
         CanvasWmf c(400, 300);
         dessiner(c);
         return c.terminer();
     },
     textes_wmf},
};

class TextesMetafichier : public ::testing::TestWithParam<Lecteur> {};

// Another reader, measuring with its own fonts, puts every text where the
// screen does: each is written from where it starts.
TEST_P(TextesMetafichier, LesTextesCommencentOuLEcranLesEcrit)
{
    ASSERT_TRUE(application_graphique());
    const Lecteur& lecteur = GetParam();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("textes.") + QLatin1String(lecteur.nom));
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lecteur.fichier());
    }
    const QList<TexteLu> lus = lecteur.textes(svg_du_metafichier(chemin));
    ASSERT_EQ(lus.size(), std::size(textes));
    for (qsizetype i = 0; i < lus.size(); ++i) {
        const TexteEssai& t = textes[i];
        const TexteLu& lu = lus[i];
        EXPECT_EQ(lu.texte, QString::fromUtf8(t.texte));
        if (!lu.ancrage.isEmpty()) {
            EXPECT_EQ(lu.ancrage, QStringLiteral("start")) << t.texte;
        }
        const QPoint ecran = debut_ecran(t);
        // Within a few pixels: the ink starts a little right of the pen, and
        // each reader measures the font its own way.
        EXPECT_NEAR(lu.debut.x(), ecran.x(), 5) << t.texte;
        EXPECT_NEAR(lu.debut.y(), ecran.y(), 5) << t.texte;
    }
}

INSTANTIATE_TEST_SUITE_P(Lecteurs, TextesMetafichier, ::testing::ValuesIn(lecteurs),
                         [](const auto& info) { return std::string(info.param.nom); });

} // namespace
