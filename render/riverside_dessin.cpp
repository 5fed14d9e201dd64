/*
 * Plots water samples by conductivity against a sodium quantity (SAR, % Na or ESP) on one of three
 * class diagrams, two logarithmic in x and one linear. dessiner_riverside builds a DessinRiverside
 * for one drawing, and tout() runs its steps from the background to the legend. The steps share
 * the canvas state and hauteur_titre_, so their order matters: titres() reads the height that
 * later texts use, and echantillons() fills the point table that the legend avoids and that
 * point_riverside_proche searches after clicks. Samples that cannot be placed are collected by
 * cause and turned into notes at the end. Positions are in thousandths of the drawing until dim()
 * makes them pixels.
 */
#include "render/riverside_dessin.h"
#include "core/projet.h"

#include "render/axes_xy_dessin.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <QPointF>

#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr Couleur clAqua = rgb(0, 255, 255);
constexpr Couleur clSilver = rgb(192, 192, 192);

// 2.5 gives 2 and 3.5 gives 4. The value must fit an int, which is why dans_le_cadre clips a
// sample's position before calling this.
int arrondi(double v)
{
    // Half to even, as the drawings always rounded.
    return static_cast<int>(std::nearbyint(v));
}

// Data to thousandths, unrounded: the frame clips before anything is rounded.
double x_reel(const LimitesRiverside& l, double v)
{
    // On the log scale equal ratios take equal widths: with limits 20 and 10000, the middle of the
    // frame is √(20 × 10000), about 447, not 5010. v must be above 0 for the logarithm, so
    // echantillons() sets aside zero and negative conductivities first.
    if (l.logarithmique)
        return x0_riverside + std::log(v / l.xmin) / std::log(l.xmax / l.xmin) * cote_riverside;
    return x0_riverside + (v - l.xmin) / (l.xmax - l.xmin) * cote_riverside;
}
// Canvas y grows downwards, hence the subtraction: 0 falls on y0_riverside and ymax falls
// cote_riverside above it.
double y_reel(double v, double ymax)
{
    return y0_riverside - v / ymax * cote_riverside;
}

// Rows of a group table, by column.
namespace col {
constexpr int groupe = 0, legende = 2, affiche = 3;
}

// Wilcox class boundaries in data units (µS/cm, % Na): three verticals, the
// third one continued to the top-left corner, and two digitised curves.
using Trace = std::vector<QPointF>;
// Each Trace is drawn as one unbroken line through its points in the order given, and
// place_legende walks the same points to keep the legend off them. Built once, on the first call,
// then shared by reference.
const std::vector<Trace>& limites_wilcox()
{
    static const std::vector<Trace> t = {
        {{800, 0}, {800, 62.4}},
        {{2000, 0}, {2000, 75.87}},
        {{2978, 0}, {2978, 91.36}, {0, 100}},
        {{0, 100.12903226},
         {1344.37086093, 82.83870968},
         {1605.13245033, 79.74193548},
         {1761.58940397, 78.06451613},
         {1871.68874172, 77.03225806},
         {2000, 75.87096774}},
        {{0, 100},
         {197.01986755, 88.0},
         {411.42384106, 77.03225806},
         {550.49668874, 70.70967742},
         {683.77483444, 65.80645161},
         {799.66887417, 62.4516129},
         {950.33112583, 58.83870968},
         {1124.17218543, 55.74193548},
         {1274.83443709, 53.67741935},
         {1425.49668874, 52.12903226},
         {1593.54304636, 50.70967742},
         {1807.94701987, 49.16129032},
         {1999.17218543, 48.0}},
    };
    return t;
}

// A measurement that is there: the cell's first field starts with a number
// (a detection limit "<0.5" counts as its value, as the table reads it).
bool mesure_presente(QStringView cellule)
{
    // A cell may hold several fields separated by '|'; what follows the first bar is ignored, so
    // "|12" counts as no measurement.
    const qsizetype barre = cellule.indexOf(QLatin1Char('|'));
    QStringView t = vue_trim(barre >= 0 ? cellule.left(barre) : cellule);
    if (t.startsWith(QLatin1Char('<'))) t = vue_trim(t.mid(1));
    // One sign, then one decimal mark, may come before the first digit: "-.5" and "+,3" are
    // present, while "-", "<" and an empty cell are not. Nothing after that digit is checked.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) ++i;
    return i < t.size() && t[i].isDigit();
}

// One group's drawing style, from its row of the group table.
using StyleRiverside = StyleGroupe;

// Lives for one drawing and keeps references to what it is given, so the project, options, tables
// and canvas must outlast it. The base Echelle supplies dim(), from thousandths to pixels, and
// mid(), the way back.
class DessinRiverside : Echelle {
public:
    DessinRiverside(const Projet& p, const OptionsRiverside& o, QChar mode, Canvas& c, int larg, int haut,
                    const Grille& groupes, const Grille& maitre, TablePoints& points, ProblemesDessin& pb)
        : Echelle(larg, haut), p_(p), o_(o), mode_(mode), c_(c), larg_(larg), haut_(haut), groupes_(groupes),
          maitre_(maitre), points_(points), pb_(pb), type_(std::clamp(o.type, 0, 2)),
          grandeur_(grandeur_effective(type_, o.grandeur)), limites_(limites_riverside(type_)),
          axe_y_(axe_y_riverside(type_, grandeur_))
    {
    }
    ResultatRiverside tout();

private:
    // Text that is not a number gives defaut; champ is the field name passed along for the problem
    // note.
    int entier(const QString& t, int defaut, const QString& champ) { return pb_.entier(t, defaut, champ); }
    Couleur couleur(Couleur c) const { return couleur_selon_mode(c, o_.mode_couleurs); }
    void crayon(Couleur c) { c_.definir_couleur_crayon(couleur(c)); }
    void ligne(int x1, int y1, int x2, int y2) { ligne_milliemes(c_, *this, x1, y1, x2, y2); }
    // Outline only. It leaves the brush empty, so a caller that needs a filled shape afterwards
    // must set the brush again.
    void rectangle(int x1, int y1, int x2, int y2)
    {
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.rectangle(dim(x1), dim(y1), dim(x2), dim(y2));
    }
    // A text at an angle, (x, y) in thousandths, over what is drawn.
    void texte_tourne(int x, int y, const QString& t, int angle, Couleur coul)
    {
        texte_oriente(c_, dim(x), dim(y), t, angle, coul, clWhite, StyleBrosse::vide, ModeCrayon::copie);
    }
    // Rounded but not clipped: a value outside the limits gives a position outside the frame.
    // Samples go through dans_le_cadre instead.
    int x_donnee(double v) const { return x_riverside(limites_, v); }

    int y_donnee(double v) const { return y_riverside(v, axe_y_.ymax); }
    void ligne_donnees(double x1, double y1, double x2, double y2)
    {
        ligne(x_donnee(x1), y_donnee(y1), x_donnee(x2), y_donnee(y2));
    }

    void preparation();
    void titres();
    void textes_du_type();
    void nom_zone_tres_forte();
    void axes();
    void lignes_de_classe();
    void echantillons(ResultatRiverside& r);
    void legende(const ResultatRiverside& r);
    QPoint place_legende(QRect boite, const ResultatRiverside& r);
    static int rang_groupe(const Grille& table, QStringView groupe);
    StyleRiverside style(const Grille& table, int rang, const QString& groupe);
    void symbole(const StyleRiverside& s, int x, int y);
    void fleche(const StyleRiverside& s, const PositionCadre& p);
    void noter_ecarts(const QList<EchantillonEcarte>& ecartes);

    const Projet& p_;
    const OptionsRiverside& o_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    const Grille& groupes_;
    const Grille& maitre_;
    TablePoints& points_;
    ProblemesDessin& pb_;
    // Declaration order counts here: members are initialised in this order, grandeur_ from type_,
    // then limites_ and axe_y_ from those two. Moving one above what it depends on would read an
    // uninitialised value.
    int type_, grandeur_;
    const LimitesRiverside& limites_;
    AxeYRiverside axe_y_;
    // Already converted for the colour mode by preparation(), so it goes to the canvas without
    // couleur().
    Couleur couleur_texte_ = clNavy;
    int hauteur_titre_ = 42;
};

// Each step paints over the previous ones, so symbols lie on the class lines and the legend on the
// symbols. legende() needs r.nb_points and points_ as echantillons() leaves them, and the notes
// need the complete list of samples set aside.
ResultatRiverside DessinRiverside::tout()
{
    ResultatRiverside r;
    preparation();
    titres();
    textes_du_type();
    axes();
    lignes_de_classe();
    echantillons(r);
    if (o_.legende_affichee) legende(r);
    noter_ecarts(r.ecartes);
    return r;
}

void DessinRiverside::preparation()
{
    // The whole surface is painted white before anything else, then the pen is put in a known
    // state (width 1, solid, copy mode) that the next steps rely on without setting it again.
    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.remplir_rectangle(0, 0, larg_, haut_);
    c_.definir_police(o_.police);
    couleur_texte_ = couleur(o_.couleur_textes);
    c_.definir_couleur_police(couleur_texte_);
    c_.definir_epaisseur_crayon(1);
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_mode_crayon(ModeCrayon::copie);
    crayon(clNavy);
    // The border goes down to mid(haut_), the drawing's height in thousandths of its width, since
    // x and y share one scale.
    if (mode_ == QLatin1Char('E')) rectangle(0, 0, 1000, mid(haut_));
}

void DessinRiverside::titres()
{
    // Read once and kept: the zone names, the class labels and the quality names are sized from it
    // later, so this step must come before them.
    hauteur_titre_ = entier(o_.hauteur_titre, 42, o_.noms_champs.hauteur_titre);
    c_.definir_hauteur_police(dim(hauteur_titre_));
    c_.definir_gras(o_.titre_gras);
    c_.definir_style_brosse(StyleBrosse::vide);
    if (o_.titre_affiche)
        c_.texte_dans_rectangle(0, dim(30), larg_, haut_, o_.titre, AlignementRectangle::centre);
    if (o_.nom_du_type_affiche) {
        static const char16_t* noms[] = {u"Riverside", u"Wilcox log", u"Wilcox"};
        c_.definir_couleur_police(couleur(clSilver));
        // type_ indexes the names directly; the constructor's clamp to 0..2 keeps it within the
        // array.
        c_.texte_dans_rectangle(dim(800), dim(15), larg_, haut_, QString::fromUtf16(noms[type_]),
                                AlignementRectangle::centre);
    }
}

void DessinRiverside::textes_du_type()
{
    // titres() may have left the font silver for the type's name, so the text colour is set again.
    c_.definir_couleur_police(couleur_texte_);
    const QString* titres_y[] = {&o_.titre_sar, &o_.titre_na_pourcent, &o_.titre_esp};
    const QString& titre_y = *titres_y[grandeur_];
    // The Wilcox layout has no zone column at the left, so its axis title can stand closer to the
    // frame.
    const int x_titre = type_ == type_wilcox ? 90 : 15;
    // Angles are in tenths of a degree: 900 writes upwards from the given point. The start is
    // moved down with the length of the title to keep it roughly centred: 20 characters add 20 ×
    // 22 / 4 = 110, so y is 610.
    texte_tourne(x_titre, 450 + static_cast<int>(titre_y.size()) * 22 / 4 + 50, titre_y, 900, couleur_texte_);
    c_.definir_couleur_crayon(couleur_texte_);
    c_.definir_style_brosse(StyleBrosse::vide);
    c_.texte_dans_rectangle(0, dim(type_ == type_wilcox ? 861 : 940), larg_, haut_, o_.titre_x,
                            AlignementRectangle::centre);
    if (type_ == type_riverside) {
        // Each name in its zone of the column: where it always was when it
        // fits above that place, else centred in the zone, smaller if need be.
        const double f = axe_y_.f;
        // Four bounds from top to bottom give three zones, zone k lying between bornes[k] and
        // bornes[k + 1]. The factor f brings the limits, stored as SAR, to the axis in use.
        const int bornes[] = {y_donnee(axe_y_.ymax), y_donnee(limites_.gauche[1] * f),
                              y_donnee(limites_.gauche[0] * f), y0_riverside};
        const std::pair<int, int> zones[] = {{745, 260}, {746, 480}, {747, 740}};
        for (size_t k = 0; k < 3; ++k) {
            const auto [message, y] = zones[k];
            const QString nom = ww(message);
            // Ten thousandths are held back so that a name does not touch the lines of its zone.
            const int haut = bornes[k], bas = bornes[k + 1], place = bas - haut - 10;
            // Measured as it is written, upright, a little clear of the zone's top.
            const auto longueur_ecrite = [&] {
                return mid(arrondi(taille_texte_oriente(c_, nom, 900).width()));
            };
            int longueur = longueur_ecrite();
            // Written upwards from y, the name occupies y - longueur to y, so it stays in its zone
            // if that length plus 5 fits between haut and y.
            if (longueur + 5 <= y - haut) {
                texte_tourne(100, y, nom, 900, couleur_texte_);
                continue;
            }
            if (longueur > place && longueur > 0) {
                // A smaller font is not always exactly as much shorter: down until it fits.
                int hauteur = std::max(1, dim(hauteur_titre_) * place / longueur);
                // The first try is in proportion: a 42-pixel font whose name measures 140 for a
                // place of 100 becomes 42 × 100 / 140 = 30 pixels.
                c_.definir_hauteur_police(hauteur);
                longueur = longueur_ecrite();
                // The test on hauteur ends the loop at one pixel even if the name still does not
                // fit.
                while (longueur > place && hauteur > 1) {
                    c_.definir_hauteur_police(--hauteur);
                    longueur = longueur_ecrite();
                }
            }
            // Half of the free space is left below the name: in a zone from 100 to 300, a name 120
            // long starts at 300 - 80 / 2 = 260 and ends at 140, with 40 free on both sides.
            texte_tourne(100, bas - (bas - haut - longueur) / 2, nom, 900, couleur_texte_);
            // The height goes back to the title's for the next name, which is measured at full
            // size first.
            c_.definir_hauteur_police(dim(hauteur_titre_));
        }
        nom_zone_tres_forte();
    } else if (type_ == type_wilcox_log) {
        const std::pair<const char16_t*, int> zones[] = {
            {u"S4", 185}, {u"S3", 338}, {u"S2", 505}, {u"S1", 717}};
        for (auto [nom, y] : zones)
            texte_tourne(100, y, QString::fromUtf16(nom), 900, couleur_texte_);
    }
}

// The fourth class lies above the last sodium line, which meets the zone
// column at its top: its name runs along that line, just above it, ending
// short of the frame's right side (the legend's corner stays free).
void DessinRiverside::nom_zone_tres_forte()
{
    const double f = axe_y_.f;
    // g and d are the left and right ends of the third sodium line, in thousandths.
    const QPointF g(x_donnee(limites_.xmin), y_donnee(limites_.gauche[2] * f));
    const QPointF d(x_donnee(limites_.xmax), y_donnee(limites_.droite[2] * f));
    const double longueur_ligne = std::hypot(d.x() - g.x(), d.y() - g.y());
    // Written as a negation so that a NaN length also returns; the division below needs a length
    // above zero.
    if (!(longueur_ligne > 0)) return;
    const QPointF sens = (d - g) / longueur_ligne;
    // The unit direction turned a quarter turn towards the top of the drawing: for a horizontal
    // line, sens (1, 0) gives dessus (0, -1), and y decreases upwards.
    const QPointF dessus(sens.y(), -sens.x());
    // The sign is reversed because canvas y grows downwards while text angles turn upwards: a line
    // going down to the right gets a negative angle. The factor 1800 / π gives tenths of a degree.
    const int angle = arrondi(-std::atan2(sens.y(), sens.x()) * 1800 / M_PI);
    const QString nom = ww(2125);
    const int hauteur = std::max(8, hauteur_titre_ / 2);
    c_.definir_hauteur_police(dim(hauteur));
    const double longueur = mid(c_.largeur_texte(nom));
    // The name starts far enough back to end 20 thousandths before the line's right end. A name
    // longer than the line starts at g itself rather than to the left of it.
    const QPointF p = g + sens * std::max(0.0, longueur_ligne - longueur - 20) + dessus * (hauteur + 4);
    texte_tourne(arrondi(p.x()), arrondi(p.y()), nom, angle, couleur_texte_);
    // Back to the title height, as the name was written at about half of it.
    c_.definir_hauteur_police(dim(hauteur_titre_));
}

void DessinRiverside::axes()
{
    // The small plain font is for the graduation numbers only; lignes_de_classe() sets its own
    // heights afterwards.
    c_.definir_hauteur_police(dim(22));
    c_.definir_gras(false);
    c_.definir_couleur_police(couleur(clNavy));
    const int x0 = x0_riverside, y0 = y0_riverside, cote = cote_riverside;

    crayon(clAqua);
    ligne(x0, y0, x0 + cote, y0);
    // The graduations come from the type's table, not from a fixed step, since on the log types
    // they are the class limits themselves.
    for (double v : limites_.graduations) {
        const int x = x_donnee(v);
        crayon(clRed);
        ligne(x, y0, x, y0 + 10);
        texte_place(c_, *this, x, y0 + 10, FloatToStr(v), QLatin1Char('c'), QLatin1Char('b'));
        // Not over the axes themselves.
        if (o_.quadrillage && x != x0) {
            crayon(clSilver);
            ligne(x, y0, x, y0 - cote);
        }
    }
    crayon(clSilver);
    ligne(x0 + cote, y0, x0 + cote, y0 - cote);

    crayon(clAqua);
    ligne(x0, y0, x0, y0 - cote);
    // Rounded so that a quotient a hair below a whole number does not lose the last graduation: 32
    // / 2 gives n = 16, hence 17 numbers from 0 to 32.
    const int n = arrondi(axe_y_.ymax / axe_y_.pas);
    for (int k = 0; k <= n; ++k) {
        // Multiplied from k each time rather than added up, so no rounding error builds up along
        // the axis.
        const double v = k * axe_y_.pas;
        const int y = y_donnee(v);
        crayon(clRed);
        ligne(x0 - 10, y, x0, y);
        texte_place(c_, *this, x0 - 15, y + 8, FloatToStr(v), QLatin1Char('g'), QLatin1Char('L'));
        // k = 0 is the x axis, already drawn in its own colour.
        if (o_.quadrillage && k > 0) {
            crayon(clSilver);
            ligne(x0, y, x0 + cote, y);
        }
    }
    crayon(clSilver);
    ligne(x0, y0 - cote, x0 + cote, y0 - cote);
}

// Two separate drawings: the linear Wilcox type follows its digitised lines and returns early,
// while the log types are built from the limits in limites_, scaled by f.
void DessinRiverside::lignes_de_classe()
{
    c_.definir_epaisseur_crayon(entier(o_.epaisseur_lignes, 2, o_.noms_champs.epaisseur_lignes));
    crayon(o_.couleur_lignes);
    c_.definir_couleur_police(couleur_texte_);
    if (type_ == type_wilcox) {
        for (const Trace& t : limites_wilcox()) {
            c_.deplacer_vers(dim(x_donnee(t.front().x())), dim(y_donnee(t.front().y())));
            for (size_t k = 1; k < t.size(); ++k)
                c_.tracer_vers(dim(x_donnee(t[k].x())), dim(y_donnee(t[k].y())));
        }
        // Halved after the conversion to pixels, exactly as zones_qualificatifs does it; the two
        // must agree or the zones will not match the names drawn.
        c_.definir_hauteur_police(dim(hauteur_titre_) / 2);
        if (o_.qualificatifs_affiches) {
            const Grille& g = p_.reglages.riverside.qualificatifs;
            // Rows 1 to 5 hold the name in column 1 and its position in columns 2 and 3, in data
            // units, so the names follow the scale.
            for (int r = 1; r <= 5 && r < g.RowCount(); ++r)
                texte_tourne(x_donnee(str_en_reel(g.cellule(2, r))), y_donnee(str_en_reel(g.cellule(3, r))),
                             g.Cells(1, r), 0, couleur(o_.couleur_qualificatifs));
        }
        return;
    }
    const double f = axe_y_.f;
    rectangle(95, 100, 150, 800);
    // Riverside has only two separators because its third sodium line starts at 32, the top of the
    // axis, where the column's own edge already is.
    for (int k = 0; k < limites_.nb_separateurs; ++k) {
        const int y = y_donnee(limites_.gauche[static_cast<size_t>(k)] * f);
        ligne(95, y, 148, y);
    }
    c_.definir_hauteur_police(dim(hauteur_titre_));
    const std::vector<double>& g = limites_.graduations;
    rectangle(x_donnee(g.front()), 850, x_donnee(g.back()), 900);
    // One class for each pair of neighbouring graduations: 7 graduations give 6 classes. The name
    // of class i stands at index i - 1, and value() gives an empty text if the list is shorter.
    for (size_t i = 1; i < g.size(); ++i) {
        const int gauche = x_donnee(g[i - 1]), droite = x_donnee(g[i]);
        texte_place(c_, *this, (gauche + droite) / 2, 855,
                    limites_.intervalles.value(static_cast<qsizetype>(i - 1)), QLatin1Char('c'),
                    QLatin1Char('b'));
        // The last limit is the right edge of the band, which the rectangle has drawn.
        if (i + 1 < g.size()) ligne(droite, 850, droite, 900);
    }
    // Each vertical stops at the height given for it in hauts instead of crossing the whole frame.
    for (size_t i = 0; i < g.size(); ++i)
        ligne_donnees(g[i], 0, g[i], limites_.hauts[i] * f);
    for (size_t k = 0; k < 3; ++k)
        ligne_donnees(limites_.xmax, limites_.droite[k] * f, limites_.xmin, limites_.gauche[k] * f);
    ligne_donnees(limites_.xmax, 0, limites_.xmin, 0);
}

// Finds a group's row by name, ignoring case and surrounding spaces; the first match wins. An
// empty or unknown name gives -1, and the header row 0 is never returned, so callers test for a
// rank above 0.
int DessinRiverside::rang_groupe(const Grille& table, QStringView groupe)
{
    const QStringView g = vue_trim(groupe);
    if (g.isEmpty()) return -1;
    for (int r = 1; r < table.RowCount(); ++r)
        if (vue_trim(table.cellule(col::groupe, r)).compare(g, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

StyleRiverside DessinRiverside::style(const Grille& table, int r, const QString& groupe)
{
    return style_groupe(p_, table, r, groupe, o_.mode_couleurs, pb_);
}

// Takes x and y in pixels, unlike fleche(), which works in thousandths. The pen returns to copy
// mode afterwards so that the symbol's drawing mode does not carry over to the next lines.
void DessinRiverside::symbole(const StyleRiverside& s, int x, int y)
{
    symbole_groupe(c_, *this, s, x, y);
    c_.definir_mode_crayon(ModeCrayon::copie);
}

// Out of the frame: a short arrow from the frame outwards, under the symbol.
void DessinRiverside::fleche(const StyleRiverside& s, const PositionCadre& p)
{
    // Both directions are 0 for a sample inside the frame, which has no arrow. This also keeps n
    // from being zero below.
    if (p.sens_x == 0 && p.sens_y == 0) return;
    constexpr double longueur = 28, barbe = 9;
    // Dividing by n keeps the arrow 28 long in a corner too, where both directions are set and n
    // is √2.
    const double n = std::hypot(p.sens_x, p.sens_y);
    const double ux = p.sens_x / n, uy = p.sens_y / n;
    const QPointF pointe(p.x + ux * longueur, p.y + uy * longueur);
    c_.definir_epaisseur_crayon(std::max(1, s.epais));
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_mode_crayon(ModeCrayon::copie);
    // The style was built with the colour mode, so its colour is used as it stands.
    c_.definir_couleur_crayon(s.bord);
    const auto vers = [&](QPointF a, QPointF b) {
        ligne(arrondi(a.x()), arrondi(a.y()), arrondi(b.x()), arrondi(b.y()));
    };
    vers(QPointF(p.x, p.y), pointe);
    // The two barbs, 30 degrees either side of the shaft.
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    // For an arrow pointing right, ux = 1 and uy = 0, the barbs go from the tip to 7.8 back and
    // 4.5 above or below it.
    for (int k : {-1, 1}) {
        const double bx = -(ux * c30 - k * uy * s30), by = -(uy * c30 + k * ux * s30);
        vers(pointe, pointe + QPointF(bx * barbe, by * barbe));
    }
}

void DessinRiverside::echantillons(ResultatRiverside& r)
{
    // The table is enlarged to have an entry for each analysis, and the old positions are cleared
    // before the early return, so an empty project keeps no points from an earlier drawing.
    agrandir_points(points_, p_.nb_analyse);
    for (int i = 1; i <= p_.nb_analyse; ++i) {
        points_[static_cast<size_t>(i)].x = 0;
        points_[static_cast<size_t>(i)].y = 0;
    }
    if (p_.nb_analyse <= 0) return;

    const Grille& table = p_.tableau.analyses;
    const QString nom_conductivite =
        o_.conductivite_calculee ? QStringLiteral("cCALC") : QStringLiteral("c25°C");
    const int c_cond = indice(table, nom_conductivite);
    const int c_groupe = indice(table, QStringLiteral("Groupe"));
    const int c_xy = indice(table, QStringLiteral("XY"));
    static const char16_t* colonnes_etiquette[] = {u"Libellé", u"Nom", u"n"};
    const int c_etiquette =
        o_.contenu_etiquettes >= 1 && o_.contenu_etiquettes <= 3
            ? indice(table, QString::fromUtf16(colonnes_etiquette[o_.contenu_etiquettes - 1]))
            : -1;
    const QStringList noms_ions = {QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("Na"),
                                   QStringLiteral("K")};
    // K is in Na % only: its column is not asked for otherwise.
    const int nb_ions_requis = grandeur_ == grandeur_na_pourcent ? 4 : 3;
    QList<int> c_ions;
    for (int k = 0; k < nb_ions_requis; ++k)
        c_ions.append(indice(table, noms_ions[k]));

    const int h_etiquette = entier(o_.taille_etiquettes, 25, o_.noms_champs.hauteur_etiquettes);
    const int angle = o_.angle_etiquettes * 10;
    const Couleur couleur_etiquette =
        couleur(o_.etiquettes_colorees ? o_.couleur_etiquettes : o_.couleur_textes);
    // Styles are kept by master rank, so a group's row is read once however many samples it has,
    // and a problem in that row is not looked up again for each of them.
    std::map<int, StyleRiverside> styles;

    // A column that was not found reads as an empty cell, so the tests below need no special case
    // for it.
    const auto cellule = [&](int c, int i) { return c >= 0 ? table.cellule(c, i) : QStringView(); };
    for (int i = 1; i <= p_.nb_analyse && i < table.RowCount(); ++i) {
        // Hidden groups first: their waters are neither drawn nor reported.
        const QString groupe = trim_gauche_droite(cellule(c_groupe, i));
        const int rang = rang_groupe(groupes_, groupe);
        // A sample whose group is empty or not in the table is skipped in the same silent way as
        // one whose group is hidden.
        if (rang <= 0 || groupes_.estVide(col::affiche, rang)) continue;

        const QString texte_cond = trim_gauche_droite(cellule(c_cond, i));
        // The checks run in a fixed order and stop at the first failure, so a sample is listed
        // under one cause only. If the conductivity column itself is absent, each displayed sample
        // is listed here.
        if (c_cond < 0 || !est_nombre(texte_cond)) {
            r.ecartes.append({i, EcartRiverside::conductivite_illisible});
            continue;
        }
        const double x_valeur = str_en_reel(texte_cond);
        // A logarithmic axis has no place for zero or less; the same rule holds on the linear
        // Wilcox type.
        if (x_valeur <= 0) {
            r.ecartes.append({i, EcartRiverside::conductivite_nulle});
            continue;
        }

        bool ions_presents = true;
        // Presence is tested on the cell text before the conversion, so that an empty cell is
        // reported as missing instead of being plotted as 0.
        for (int k = 0; k < nb_ions_requis; ++k)
            ions_presents = ions_presents && c_ions[k] >= 0 && mesure_presente(cellule(c_ions[k], i));
        IonsRiverside ions;
        if (ions_presents) {
            ions = {valeur_meq(table, noms_ions[0], i), valeur_meq(table, noms_ions[1], i),
                    valeur_meq(table, noms_ions[2], i),
                    nb_ions_requis == 4 ? valeur_meq(table, noms_ions[3], i) : 0.0};
            // A negative concentration is treated like a missing ion, which also keeps negative
            // values out of the square root in grandeur_sodium.
            ions_presents = ions.Ca >= 0 && ions.Mg >= 0 && ions.Na >= 0 && ions.K >= 0;
        }
        if (!ions_presents) {
            r.ecartes.append({i, EcartRiverside::ion_manquant});
            continue;
        }
        const std::optional<double> sodium = grandeur_sodium(grandeur_, ions);
        if (!sodium) {
            r.ecartes.append({i, EcartRiverside::denominateur_nul});
            continue;
        }
        // The unrounded position is clipped to the frame; cadre also keeps on which sides the
        // sample was outside, for the arrow.
        const PositionCadre cadre = dans_le_cadre(x_reel(limites_, x_valeur), y_reel(*sodium, axe_y_.ymax));
        const int x = cadre.x, y = cadre.y;

        // The symbol as the master table draws the group.
        const int rang_maitre = rang_groupe(maitre_, groupe);
        if (rang_maitre <= 0) continue;
        auto st = styles.find(rang_maitre);
        if (st == styles.end()) st = styles.emplace(rang_maitre, style(maitre_, rang_maitre, groupe)).first;
        // The arrow starts at the sample's own position, so the symbol is drawn after it to cover
        // its foot.
        fleche(st->second, cadre);
        symbole(st->second, dim(x), dim(y));

        // A label is written only for samples with something in the XY column, and only if the
        // options choose a label column that exists.
        if (!vue_trim(cellule(c_xy, i)).isEmpty() && c_etiquette >= 0) {
            const QString etiquette = trim_gauche_droite(cellule(c_etiquette, i));
            c_.definir_hauteur_police(dim(h_etiquette));
            texte_oriente(c_, dim(x + 9), dim(y), etiquette, angle, couleur_etiquette, clWhite,
                          StyleBrosse::vide, ModeCrayon::copie);
        }
        // Points are packed in drawing order from index 1, not by table row: if row 2 of 3 is set
        // aside, points_[2].ligne is 3. Readers must go through ligne to find the sample.
        ++r.nb_points;
        point_dessin& p = points_[static_cast<size_t>(r.nb_points)];
        p.x = x;
        p.y = y;
        p.ligne = i;
        p.code = QLatin1Char(' ');
    }
}

// The legend left where the window puts it by default covers what it can
// hide: the samples, the Wilcox quality names and class lines. Moved inside
// the frame to the nearest place that covers the least of them.
QPoint DessinRiverside::place_legende(QRect boite, const ResultatRiverside& r)
{
    // Only the first nb_points entries are samples of this drawing; the ones after them are
    // cleared positions.
    std::vector<QPoint> points;
    for (int i = 1; i <= r.nb_points && static_cast<size_t>(i) < points_.size(); ++i)
        points.emplace_back(points_[static_cast<size_t>(i)].x, points_[static_cast<size_t>(i)].y);
    QList<QRect> noms;
    // The zones come in pixels and go back to thousandths, the unit of boite and of the points.
    for (const QRect& z : zones_qualificatifs(p_, o_, *this))
        if (!z.isEmpty())
            noms.append(QRect(QPoint(mid(z.left()), mid(z.top())), QPoint(mid(z.right()), mid(z.bottom()))));
    std::vector<QPoint> traits; // the class lines, a point every few thousandths
    if (type_ == type_wilcox)
        for (const Trace& t : limites_wilcox())
            for (size_t k = 1; k < t.size(); ++k) {
                const QPointF a(x_donnee(t[k - 1].x()), y_donnee(t[k - 1].y()));
                const QPointF b(x_donnee(t[k].x()), y_donnee(t[k].y()));
                // About one point every 4 thousandths: a segment 100 long is cut into 25 steps,
                // giving 26 points with both ends. At least one step is kept, so the division by n
                // below is valid.
                const int n = std::max(1, static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) / 4));
                for (int j = 0; j <= n; ++j) {
                    const QPointF q = a + (b - a) * (static_cast<double>(j) / n);
                    traits.emplace_back(arrondi(q.x()), arrondi(q.y()));
                }
            }
    // The cost of a place: 100 for each sample or quality name it touches, 1 for each class line
    // point it contains. Covering one sample thus weighs as much as covering about 400 thousandths
    // of line.
    const auto gene = [&](const QRect& b) {
        int c = 0;
        // A sample is its symbol and the label written to its lower right: a
        // legend over one hides data, worse than one across a class line.
        for (const QPoint& p : points)
            if (b.intersects(QRect(p.x() - 8, p.y() - 8, 56, 44))) c += 100;
        for (const QRect& n : noms)
            if (b.intersects(n)) c += 100;
        for (const QPoint& p : traits)
            if (b.contains(p)) c += 1;
        return c;
    };
    const QPoint depart = boite.topLeft();
    int meilleur = gene(boite);
    QPoint choix = depart;
    // A default place that hides nothing is kept without searching.
    if (meilleur == 0) return choix;
    const auto distance = [&](const QPoint& p) { return (p - depart).manhattanLength(); };
    // Tries places every 10 thousandths, 5 inside the frame. A legend too large for the frame
    // makes the loops run zero times, and it stays where it was.
    for (int y = y0_riverside - cote_riverside + 5; y + boite.height() <= y0_riverside - 5; y += 10)
        for (int x = x0_riverside + 5; x + boite.width() <= x0_riverside + cote_riverside - 5; x += 10) {
            const int c = gene(QRect(QPoint(x, y), boite.size()));
            // At equal cost the place nearer the default wins. The default is at distance 0 from
            // itself, so the legend leaves it only for a strictly lower cost.
            if (c < meilleur || (c == meilleur && distance({x, y}) < distance(choix))) {
                meilleur = c;
                choix = {x, y};
            }
        }
    return choix;
}

void DessinRiverside::legende(const ResultatRiverside& r)
{
    // The label size doubles as the line spacing of the legend and the height of its text.
    const int h = entier(o_.taille_etiquettes, 25, o_.noms_champs.interligne_legende);
    const int x0 = entier(o_.legende_x, 830, o_.noms_champs.legende_x);
    const int y0 = entier(o_.legende_y, 90, o_.noms_champs.legende_y);
    c_.definir_hauteur_police(dim(h));
    struct Ligne {
        int k, rang;
        QString groupe, texte;
    };
    QList<Ligne> lignes;
    // k is the line number in the legend, starting at -1 so that the first displayed group gets 0.
    // It advances before the master table is consulted, which is what leaves a gap for a group not
    // found there.
    int k = -1, largeur = 0;
    for (int i = 1; i < groupes_.RowCount(); ++i) {
        if (groupes_.estVide(col::affiche, i) || groupes_.estVide(col::legende, i)) continue;
        ++k;
        const QString groupe = trim_gauche_droite(groupes_.cellule(col::groupe, i));
        const int rang = rang_groupe(maitre_, groupe);
        if (rang <= 0) continue; // its line stays empty
        // The text of the master table; the symbol of the window's own.
        const QString texte = maitre_.Cells(col::legende, i);
        // Measured in pixels at the height set above; mid() converts it wherever it is combined
        // with a position.
        largeur = std::max(largeur, c_.largeur_texte(texte));
        lignes.append(Ligne{k, rang, groupe, texte});
    }
    // The longest text ends inside the drawing, a little off its edge.
    int x = std::max(0, std::min(x0, 990 - 40 - mid(largeur))) + 20;
    int haut = y0;
    // Automatic placing applies only while both position fields still hold their default texts. A
    // position typed by the user is respected, even over samples.
    if (!lignes.isEmpty() && trim_gauche_droite(o_.legende_x) == u"830" &&
        trim_gauche_droite(o_.legende_y) == u"90") {
        // From the symbols' left to the texts' end, every line.
        const QRect boite(QPoint(x - 10, y0), QPoint(x + 20 + mid(largeur), y0 + (lignes.last().k + 1) * h));
        const QPoint p = place_legende(boite, r);
        // Symbols and texts are laid out from x, 10 to the right of the box, so x moves by the
        // same amount as the box instead of taking its left edge.
        x += p.x() - boite.left();
        haut = p.y();
    }
    for (const Ligne& l : std::as_const(lignes)) {
        const StyleRiverside s = style(groupes_, l.rang, l.groupe);
        const int y = haut + l.k * h;
        // The symbol is centred on the line's height, while the text starts at its top.
        symbole(s, dim(x), dim(y + h / 2));
        texte_oriente(c_, dim(x + 20), dim(y), l.texte, 0, s.bord, clWhite, StyleBrosse::plein,
                      ModeCrayon::copie);
    }
}

void DessinRiverside::noter_ecarts(const QList<EchantillonEcarte>& ecartes)
{
    // The map groups the table rows by cause, giving one note for each cause met instead of one
    // for each sample.
    std::map<EcartRiverside, QStringList> lignes;
    for (const EchantillonEcarte& e : ecartes)
        lignes[e.cause].append(QString::number(e.ligne));
    const QString colonne = o_.conductivite_calculee ? QStringLiteral("cCALC") : QStringLiteral("c25°C");
    for (const auto& [cause, l] : lignes) {
        // At most 20 row numbers are written: with 23 samples the list shows the first 20 followed
        // by ", ...".
        QString liste = l.mid(0, 20).join(QStringLiteral(", "));
        if (l.size() > 20) liste += QStringLiteral(", ...");
        QString texte;
        switch (cause) {
        case EcartRiverside::conductivite_illisible:
            texte = ww(1441).arg(liste, colonne);
            if (!o_.conductivite_calculee) texte += QLatin1Char(' ') + ww(1442);
            break;
        case EcartRiverside::conductivite_nulle:
            texte = ww(1443).arg(liste, colonne);
            break;
        case EcartRiverside::ion_manquant:
            texte = ww(1444).arg(liste, ww(grandeur_ == grandeur_na_pourcent ? 2413 : 2412));
            break;
        case EcartRiverside::denominateur_nul:
            texte = ww(1445).arg(liste, grandeur_ == grandeur_na_pourcent ? QStringLiteral("Ca + Mg + Na + K")
                                                                          : QStringLiteral("Ca + Mg"));
            break;
        }
        pb_.noter(texte + QStringLiteral(" : ") + ww(1446));
    }
}

} // namespace

OptionsRiverside::OptionsRiverside()
{
    police.nom = QStringLiteral("ARIAL");
}

// Example in meq/L with Ca = 4, Mg = 4, Na = 10, K = 2: % Na is 100 × 12 / 20 = 60; SAR is 10 / √4
// = 5; ESP has t = 0.01475 × 5 - 0.0126 = 0.06115, hence about 5.76. An empty result means a
// denominator that is zero or negative.
std::optional<double> grandeur_sodium(int grandeur, const IonsRiverside& i)
{
    if (grandeur == grandeur_na_pourcent) {
        const double somme = i.Ca + i.Mg + i.Na + i.K;
        if (somme <= 0) return std::nullopt;
        return 100 * (i.Na + i.K) / somme;
    }
    const double demi = (i.Ca + i.Mg) / 2;
    if (demi <= 0) return std::nullopt;
    const double sar = i.Na / std::sqrt(demi);
    if (grandeur != grandeur_esp) return sar;
    // With no sodium t is -0.0126 and the ESP about -1.28: such a sample is drawn on the bottom
    // edge with an arrow pointing down.
    const double t = 0.01475 * sar - 0.0126;
    if (1 + t <= 0) return std::nullopt;
    return 100 * t / (1 + t);
}

// The tables are built once and live until the program ends, so DessinRiverside can keep a
// reference. A type other than the two log ones gets the linear Wilcox table.
const LimitesRiverside& limites_riverside(int type)
{
    // The first and last heights of the verticals, 32 and 8, are also the two ends of the third
    // sodium line; change them together or the verticals no longer meet it.
    static const LimitesRiverside riverside = {true,
                                               20,
                                               10000,
                                               {20, 100, 250, 750, 2250, 5000, 10000},
                                               {32.0, 25.8, 22.3, 18.0, 13.8, 10.7, 8.0},
                                               {13, 22.5, 32},
                                               {1, 4, 8},
                                               2,
                                               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("3"), QStringLiteral("4"),
                                                QStringLiteral("5")}};
    static const LimitesRiverside wilcox_log = {
        true,
        100,
        5000,
        {100, 250, 750, 2250, 5000},
        {26, 22.5, 18.2, 14, 11},
        {10, 18, 26},
        {2.5, 6.6, 11},
        3,
        {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4")}};
    // The class lists are empty because this type takes its lines from limites_wilcox(); code that
    // indexes them must first rule this type out.
    static const LimitesRiverside wilcox = {
        false, 0, 3500, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}, {}, {}, {}, 0, {}};
    if (type == type_riverside) return riverside;
    if (type == type_wilcox_log) return wilcox_log;
    return wilcox;
}

// SAR is not offered on the linear Wilcox type, whose axis is a percentage: it becomes % Na there.
// ESP is kept, and an out-of-range choice is brought back to 0..2.
int grandeur_effective(int type, int grandeur)
{
    const int g = std::clamp(grandeur, 0, 2);
    return type == type_wilcox && g == grandeur_sar ? grandeur_na_pourcent : g;
}

// Returns the top of the axis, its step and the factor f applied to class limits stored as SAR.
// For a percentage axis on a log type f is 100 / 32 = 3.125, so the limit 32 still reaches the
// top.
AxeYRiverside axe_y_riverside(int type, int grandeur)
{
    if (type != type_wilcox && grandeur_effective(type, grandeur) == grandeur_sar) return {32, 2, 1};
    return {100, 10, type == type_wilcox ? 1.0 : 3.125};
}

int x_riverside(const LimitesRiverside& l, double v)
{
    return arrondi(x_reel(l, v));
}

PositionCadre dans_le_cadre(double x, double y)
{
    PositionCadre p;
    // Clips before rounding, so infinite or huge values never reach the conversion to int. A value
    // barely past the edge, even by 0.3, counts as outside and gets its arrow.
    const auto borner = [](double v, int bas, int haut, int& sens) {
        // A NaN goes nowhere rather than anywhere.
        if (!(v >= bas)) {
            sens = -1;
            return bas;
        }
        if (v > haut) {
            sens = 1;
            return haut;
        }
        return arrondi(v);
    };
    p.x = borner(x, x0_riverside, x0_riverside + cote_riverside, p.sens_x);
    p.y = borner(y, y0_riverside - cote_riverside, y0_riverside, p.sens_y);
    return p;
}

int point_riverside_proche(const TablePoints& points, int nb, int x, int y)
{
    // Index 0 is not used, so the last valid index is size - 1; an empty table gives -1 and the
    // loop does not run.
    const int n = std::min(nb, static_cast<int>(points.size()) - 1);
    int meilleur = 0;
    long long d_min = -1;
    for (int k = 1; k <= n; ++k) {
        const point_dessin& p = points[static_cast<size_t>(k)];
        const long long dx = p.x - x, dy = p.y - y;
        const long long d = dx * dx + dy * dy;
        // The strict comparison keeps the earlier point when two are equally near. If no sample is
        // within the click radius the result is 0, which is never a point's index.
        if (clic_sur_echantillon(d) && (d_min < 0 || d < d_min)) {
            d_min = d;
            meilleur = k;
        }
    }
    return meilleur;
}

// The inverse of x_riverside and y_riverside for the linear type with a 0 to 100 axis, from
// thousandths to data units. Nothing is clipped: a point outside the frame gives values outside
// the limits.
QPointF donnees_wilcox(int x, int y)
{
    const LimitesRiverside& l = limites_riverside(type_wilcox);
    return {l.xmin + (x - x0_riverside) * (l.xmax - l.xmin) / cote_riverside,
            (y0_riverside - y) * 100.0 / cote_riverside};
}

// Pixel rectangles of the Wilcox quality names, entry r - 1 for row r of their table. An entry
// stays a null rectangle when the name is empty or the names are not shown, so callers test
// isEmpty().
std::array<QRect, 5> zones_qualificatifs(const Projet& p, const OptionsRiverside& o, const Echelle& e)
{
    std::array<QRect, 5> zones{};
    if (o.type != type_wilcox || !o.qualificatifs_affiches) return zones;
    Police police = o.police;
    // The names are drawn after axes() has turned bold off, so they are measured without it.
    police.gras = false;
    // As the drawing reads the title height: not a number, its default.
    ProblemesDessin sans_notes;
    // Notes go to a local object that is dropped: the drawing itself reads the same field and
    // reports it, and a second note would repeat it.
    police.hauteur = e.dim(sans_notes.entier(o.hauteur_titre, 42, QString())) / 2;
    const LimitesRiverside& l = limites_riverside(type_wilcox);
    const Grille& g = p.reglages.riverside.qualificatifs;
    for (int r = 1; r <= 5 && r < g.RowCount(); ++r) {
        const QString nom = g.Cells(1, r);
        if (nom.isEmpty()) continue;
        const int x = x_riverside(l, str_en_reel(g.cellule(2, r)));
        const int y = y_riverside(str_en_reel(g.cellule(3, r)), 100);
        const QSize t = mesure_texte_police(police, nom);
        zones[static_cast<size_t>(r - 1)] = QRect(e.dim(x), e.dim(y), t.width(), t.height());
    }
    return zones;
}

int y_riverside(double v, double ymax)
{
    return arrondi(y_reel(v, ymax));
}

ResultatRiverside dessiner_riverside(const Projet& p, const OptionsRiverside& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, const Grille& groupes, const Grille& maitre,
                                     TablePoints& points, ProblemesDessin& problemes)
{
    // Both objects are named locals so that they last until tout() has returned; garde is built on
    // notes and is destroyed before it.
    InviteDessin notes(problemes);
    InviteTemporaire garde(notes);
    return DessinRiverside(p, o, mode, canvas, larg, haut, groupes, maitre, points, problemes).tout();
}

// For a window without a master table of its own: the same table decides which groups are shown
// and how they look.
ResultatRiverside dessiner_riverside(const Projet& p, const OptionsRiverside& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, const Grille& groupes, TablePoints& points,
                                     ProblemesDessin& problemes)
{
    return dessiner_riverside(p, o, mode, canvas, larg, haut, groupes, groupes, points, problemes);
}
