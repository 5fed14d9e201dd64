#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// Colour value $00BBGGRR, the same encoding as the core's Couleur (platform does
// not include core, so it carries its own name for the same integer).
using CouleurGdi = quint32;

constexpr CouleurGdi couleur_gdi(int r, int g, int b)
{
    return CouleurGdi(r & 0xFF) | (CouleurGdi(g & 0xFF) << 8) | (CouleurGdi(b & 0xFF) << 16);
}

// Pen modes the drawings use: copy, mask (pen AND background, so crossing lines
// darken) and xor (drawn twice, the image comes back).
enum class ModeCrayon { copie, masque, ou_exclusif };
enum class StyleCrayon { plein, tirets, points, tiret_point, tiret_point_point, aucun };
enum class StyleBrosse { plein, vide };
// What DrawText does with a single line in its rectangle.
enum class AlignementRectangle { gauche, centre, droite };

// Text alignment codes, the values of the drawing code's SetTextAlign: one
// horizontal code combined (or) with one vertical code.
namespace alignement {
constexpr int gauche = 0;
constexpr int droite = 2;
constexpr int centre = 6;
constexpr int haut = 0;
constexpr int bas = 8;
constexpr int ligne_de_base = 24;
constexpr int masque_horizontal = 6;
constexpr int masque_vertical = 24;
} // namespace alignement

// A font as the drawings set it. hauteur in pixels: positive = cell height
// (ascent + descent), negative = character height, 0 = a default size.
// echappement: angle of the baseline in tenths of a degree, counter-clockwise.
struct Police {
    QString nom = QStringLiteral("Arial");
    int hauteur = -12;
    bool gras = false;
    bool italique = false;
    CouleurGdi couleur = 0;
    int echappement = 0;
    bool operator==(const Police&) const = default;
};

struct EtatCanvas {
    CouleurGdi couleur_crayon = 0;
    int epaisseur_crayon = 1;
    StyleCrayon style_crayon = StyleCrayon::plein;
    ModeCrayon mode_crayon = ModeCrayon::copie;
    CouleurGdi couleur_brosse = 0xFFFFFF;
    StyleBrosse style_brosse = StyleBrosse::plein;
    Police police;
    int alignement_texte = alignement::gauche | alignement::haut;
    // Text background: opaque paints the brush colour behind the text. Follows
    // the brush (clear brush = transparent) until set explicitly.
    bool fond_opaque = true;
    QPoint position;
    bool operator==(const EtatCanvas&) const = default;
};

// The drawing surface every diagram draws through, with the state and the
// primitives of a GDI-like canvas. Coordinates are device pixels, y downward.
// Rectangles and ellipses take (x1, y1, x2, y2) with the right and bottom edges
// excluded, as the drawing code was written for.
class Canvas {
public:
    virtual ~Canvas();

    const EtatCanvas& etat() const { return etat_; }

    void definir_couleur_crayon(CouleurGdi c) { etat_.couleur_crayon = c; }
    void definir_epaisseur_crayon(int e) { etat_.epaisseur_crayon = e; }
    void definir_style_crayon(StyleCrayon s) { etat_.style_crayon = s; }
    void definir_mode_crayon(ModeCrayon m) { etat_.mode_crayon = m; }
    // A brush change also sets the text background, as a reselected brush does.
    void definir_couleur_brosse(CouleurGdi c);
    void definir_style_brosse(StyleBrosse s);
    void definir_fond_opaque(bool opaque) { etat_.fond_opaque = opaque; }

    const Police& police() const { return etat_.police; }
    void definir_police(const Police& p) { etat_.police = p; }
    void definir_nom_police(const QString& nom) { etat_.police.nom = nom; }
    void definir_hauteur_police(int h) { etat_.police.hauteur = h; }
    void definir_gras(bool g) { etat_.police.gras = g; }
    void definir_italique(bool i) { etat_.police.italique = i; }
    void definir_couleur_police(CouleurGdi c) { etat_.police.couleur = c; }
    void definir_echappement(int dixiemes_de_degre) { etat_.police.echappement = dixiemes_de_degre; }

    // Returns the former alignment, as SetTextAlign does.
    int definir_alignement_texte(int a);
    int alignement_texte() const { return etat_.alignement_texte; }

    // MoveTo / LineTo: the line leaves its end point undrawn; a zero-length
    // line with a wide pen is a round dot.
    void deplacer_vers(int x, int y);
    void tracer_vers(int x, int y);
    QPoint position() const { return etat_.position; }

    void rectangle(int x1, int y1, int x2, int y2);
    void remplir_rectangle(int x1, int y1, int x2, int y2);
    void ellipse(int x1, int y1, int x2, int y2);
    void polygone(const QList<QPoint>& sommets);
    void polyligne(const QList<QPoint>& sommets);

    // TextOut at (x, y) with the current alignment, font and background; the
    // current position moves to the end of the text.
    void texte(int x, int y, const QString& t);
    // DrawText of one line at the top of the rectangle (x2, y2 excluded),
    // aligned inside it; the current position does not move.
    void texte_dans_rectangle(int x1, int y1, int x2, int y2, const QString& t, AlignementRectangle a);

    int largeur_texte(const QString& t) { return mesurer_texte(t).width(); }
    int hauteur_texte(const QString& t) { return mesurer_texte(t).height(); }

    // The colour of a pixel where the target keeps pixels (the screen image),
    // nothing elsewhere.
    virtual std::optional<CouleurGdi> pixel(int x, int y) const { return std::nullopt; }

protected:
    virtual void dessiner_ligne(QPoint de, QPoint a) = 0;
    virtual void dessiner_rectangle(const QRect& r, bool contour) = 0;
    virtual void dessiner_ellipse(const QRect& r) = 0;
    virtual void dessiner_polygone(const QList<QPoint>& sommets, bool ferme) = 0;
    virtual void dessiner_texte(QPoint p, const QString& t) = 0;
    // By default a TextOut at the rectangle's top with the matching alignment.
    virtual void dessiner_texte_rectangle(const QRect& r, const QString& t, AlignementRectangle a);
    // The deplacer_vers of the drawing code; only the recorder needs it.
    virtual void position_changee() {}
    virtual QSize mesurer_texte(const QString& t);

private:
    EtatCanvas etat_;
};

// Size of a text in a font without a device: from the font database when the
// program runs (a QGuiApplication exists), else an estimate from the height
// (tests without a display, metafile writers before the application starts).
QSize mesure_texte_police(const Police& p, const QString& t);
// The pixel size that gives the font its GDI height (cell or character height).
int taille_pixels_police(const Police& p);

// The drawings write Greek letters as Latin ones in the "Symbol" font (a 'd'
// for a delta); fonts here are Unicode, so the letters are mapped instead.
bool est_police_symbole(const QString& nom);
QString texte_symbole(const QString& t);

// Offset from the reference point to the text's left end along the baseline,
// for an alignment code and a text width.
int decalage_horizontal(int alignement_texte, int largeur);
