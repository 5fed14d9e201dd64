/*
 * Draws a Stiff diagram, one six-sided polygon per water, or a sheet of graph paper instead, on a
 * canvas. Table rows picked in the project are turned into meq values, laid out in one or two
 * columns of frames, then drawn back to front: background, frame, graduation, polygon, arrows.
 * Layout is reckoned in thousandths and turned into pixels at the moment of drawing. The pen,
 * brush and font are state shared by the drawing steps, so their order matters. The largest value
 * met is handed back, and a separate function turns such a value into a round scale.
 */
#include "render/stiff_dessin.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Exact halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
// The value must fit an int, as casting a larger one or a NaN is undefined.
int arrondi(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Graduation lines beyond this make the column a solid block: the step is
// widened instead of looping for ever on a tiny one.
constexpr int graduations_max = 500;
// Graph paper lines per family, whatever the spacing.
constexpr int lignes_grille_max = 20000;

} // namespace

// Lengths are thousandths. Compact puts the waters of a column on top of each other in one frame;
// otherwise each water has its own slot of height h.
DispositionStiff disposition_stiff(int n, int h, int etendue, bool compact, int par_colonne_compact,
                                   int x0_deux)
{
    DispositionStiff d;
    h = std::max(1, h);
    n = std::max(0, n);
    // Waters one column can take. The 80 is kept free of slots: an extent of 1000 with h = 100
    // gives 9.
    const int par = compact ? par_colonne_compact : (etendue - 80) / h;
    const bool une = n == 0 || par >= n;
    // The first column takes the extra water of an odd count: 7 waters split into 4 and 3. Both
    // frames get the height of the first, so they stay aligned.
    const int premiere = une ? n : n - n / 2;
    d.par_colonne = premiere;
    int hauteur = premiere * h;
    if (compact) {
        d.decalage_titre = 50;
        // With h = 100 the step becomes 150, dy 130 and the frame 300 high. The polygon's three
        // levels then fall 20, 150 and 280 below the frame's top, once place() has set its origin
        // 110 above it.
        h = h * 3 / 2;
        d.dy = h - 20;
        hauteur = 2 * h;
    }
    d.pas = h;
    if (une) {
        d.colonnes.append(compact ? ColonneStiff{250, 500, n, hauteur} : ColonneStiff{350, 300, n, hauteur});
    } else {
        d.colonnes.append(ColonneStiff{x0_deux, 240, premiere, hauteur});
        d.colonnes.append(ColonneStiff{x0_deux + 500, 240, n / 2, hauteur});
    }
    d.haut = (etendue - hauteur) / 2;
    return d;
}

// Table rows of the chosen waters in drawing order. Entry 0 is skipped, and an entry without a
// positive row is dropped, so later waters move up and leave no hole.
QList<int> lignes_stiff(const Projet& p)
{
    QList<int> lignes;
    for (size_t k = 1; k < p.eaux_stiff.size(); ++k)
        if (p.eaux_stiff[k].ligne > 0) lignes.append(p.eaux_stiff[k].ligne);
    return lignes;
}

// SO4 and NO3 count as one value because they share a vertex of the polygon; taken apart they
// would give a scale too small for it.
double IonsStiff::maximum() const
{
    return std::max({NaK, Ca, Mg, Cl, HCO3CO3, SO4 + NO3});
}

IonsStiff ions_stiff(const Grille& analyses, int ligne)
{
    const auto meq = [&](const char16_t* nom) {
        return valeur_meq(analyses, QString::fromUtf16(nom), ligne);
    };
    IonsStiff i;
    i.NaK = meq(u"Na") + meq(u"K");
    i.Ca = meq(u"Ca");
    i.Mg = meq(u"Mg");
    i.Cl = meq(u"Cl");
    i.HCO3CO3 = meq(u"HCO3") + meq(u"CO3");
    i.SO4 = meq(u"SO4");
    i.NO3 = meq(u"NO3");
    return i;
}

// The half width stands for max_meq: with largeur 300 and max_meq 3, a value of 1.5 lies 75 from
// the centre. max_meq must not be zero. The vertices go down the cation side and back up the anion
// side, so the outline does not cross itself for positive values.
QList<QPoint> polygone_stiff(const IonsStiff& ions, int centre, int largeur, double max_meq, int y, int dy,
                             const Echelle& e)
{
    // A value far beyond the scale stays far off the page, not past an int.
    const auto L = [&](double v) {
        return e.dim(arrondi(std::clamp(largeur * v / (2 * max_meq), -1e6, 1e6)));
    };
    const int c = e.dim(centre);
    return {{c - L(ions.NaK), e.dim(y + dy)},         {c - L(ions.Ca), e.dim(y + 2 * dy)},
            {c - L(ions.Mg), e.dim(y + 3 * dy)},      {c + L(ions.SO4) + L(ions.NO3), e.dim(y + 3 * dy)},
            {c + L(ions.HCO3CO3), e.dim(y + 2 * dy)}, {c + L(ions.Cl), e.dim(y + dy)}};
}

// Cuts the polygon to a vertical band, both in pixels. Each pass keeps the points on the right
// side of one edge and adds a point where a side crosses it. A polygon wholly outside comes back
// empty.
QList<QPoint> decouper_polygone_stiff(const QList<QPoint>& sommets, int gauche, int droite)
{
    QList<QPoint> p = sommets;
    // One side of the band after the other.
    for (int cote = 0; cote < 2 && !p.isEmpty(); ++cote) {
        const auto garde = [&](const QPoint& q) { return cote == 0 ? q.x() >= gauche : q.x() <= droite; };
        const int limite = cote == 0 ? gauche : droite;
        QList<QPoint> r;
        for (qsizetype j = 0; j < p.size(); ++j) {
            // The modulo joins the last vertex to the first, so the closing side is cut too.
            const QPoint a = p[j], b = p[(j + 1) % p.size()];
            if (garde(a)) r.append(a);
            if (garde(a) != garde(b)) {
                // The ends lie on different sides of the edge, so their x differ and the divisor
                // is not zero. From x = 50 to 150 with the edge at 100, t is 0.5 and the new point
                // takes the mean y.
                const double t = static_cast<double>(limite - a.x()) / (b.x() - a.x());
                r.append({limite, arrondi(a.y() + t * (b.y() - a.y()))});
            }
        }
        p = r;
    }
    return p;
}

namespace {

// Lives for one drawing: it holds references to the project, options, canvas and problem list,
// which must outlast it. The scale base supplies dim(), thousandths to pixels, and mid(), the way
// back.
class DessinStiff : Echelle {
public:
    DessinStiff(const Projet& p, const OptionsStiff& o, QChar mode, Canvas& c, int larg, int haut,
                ProblemesDessin& pb)
        : Echelle(larg, haut), p_(p), o_(o), mode_(mode), c_(c), larg_(larg), haut_(haut), pb_(pb)
    {
    }
    std::optional<double> tout();

private:
    // When only the polygon is wanted, ligne() and texte() do nothing. Code that calls the canvas
    // directly, such as the cut arrows, still draws.
    bool cache() const { return o_.polygone_seul; }
    bool transparent() const { return o_.transparent || o_.polygone_seul; }
    Couleur couleur(Couleur c) const { return couleur_selon_mode(c, o_.mode_couleur); }
    int entier(const QString& t, int defaut, const char16_t* champ)
    {
        return pb_.entier(t, defaut, QString::fromUtf16(champ));
    }
    // A setting that must be a number above zero.
    double positif(const QString& t, double defaut, const char16_t* champ)
    {
        // Zero, negative, infinite and NaN entries are noted as a problem and replaced by the
        // default. The results serve as divisors, so this check must stay ahead of their use.
        const double v = str_en_reel(t);
        if (std::isfinite(v) && v > 0) return v;
        pb_.noter(ww(1427).arg(t, QString::fromUtf16(champ), FloatToStr(defaut)));
        return defaut;
    }
    void ligne(int x1, int y1, int x2, int y2)
    {
        if (cache()) return;
        c_.deplacer_vers(dim(x1), dim(y1));
        c_.tracer_vers(dim(x2), dim(y2));
    }
    // Text at (x, y) thousandths: horizontal 'g' ends at the point, 'd' starts
    // there, 'c' is centred; vertical 'h' above, 'b' below, 'L' on the baseline.
    void texte(int x, int y, const QString& t, char h, char v)
    {
        if (cache() || t.isEmpty()) return;
        using namespace alignement;
        // The alignment names the side of the text that sits on the point, hence the apparent
        // reversal: 'g' puts the text to the left by anchoring its right edge.
        const int a = (h == 'g'   ? droite
                       : h == 'd' ? gauche
                                  : centre) |
                      (v == 'h'   ? bas
                       : v == 'b' ? haut
                                  : ligne_de_base);
        // The brush stays empty after the call; only the alignment is put back. A filled shape
        // drawn after a text must set the solid style again.
        c_.definir_style_brosse(StyleBrosse::vide);
        const int avant = c_.definir_alignement_texte(a);
        c_.texte(dim(x), dim(y), t);
        c_.definir_alignement_texte(avant);
    }
    void police(int hauteur, Couleur couleur_texte, bool gras)
    {
        c_.definir_hauteur_police(dim(hauteur));
        c_.definir_couleur_police(couleur_texte);
        c_.definir_gras(gras);
    }
    // Half the current font's height, thousandths.
    int demi_hauteur() { return mid(c_.hauteur_texte(QStringLiteral("M"))) / 2; }
    // Gives an empty text for an unknown header or for row 0, which place() uses for a slot
    // without a water.
    QString cellule(const QString& entete, int ligne) const
    {
        const Grille& g = p_.tableau.analyses;
        const int col = g.colonneEntete(entete);
        return col < 0 || ligne <= 0 ? QString() : g.cellule(col, ligne).toString();
    }
    QString nom_eau(int ligne) const;
    Couleur couleur_du_groupe(int ligne) const;
    void lire_reglages();
    void titres(const DispositionStiff& d);
    void colonne(const DispositionStiff& d, int indice);
    void graduation(const ColonneStiff& col, int haut, int bas);
    void place(const DispositionStiff& d, int indice, int j);
    // An arrow pointing out of the frame, its tip at (x, y) thousandths on the
    // edge, sens -1 left, 1 right.
    void fleche_coupee(int x, int y, int sens);
    void grille();
    void grille_quadrillee(int s_pixels, double w1);

    const Projet& p_;
    const OptionsStiff& o_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    ProblemesDessin& pb_;
    // max_ is the value at the frame's edge and pas_ the step between graduation lines, both in
    // meq.
    double max_ = 3, pas_ = 0.5;
    int taille_noms_ = 25, taille_ions_ = 20, epaisseur_ = 6, interligne_ = 36, par_colonne_ = 12;
    int taille_titre_ = 32;
    QList<int> lignes_;
    // Largest value met so far, raised by place() for each water and returned by tout().
    double maximum_ = 0;
};

void DessinStiff::lire_reglages()
{
    max_ = positif(o_.meq_bord, 3, u"Max (meq)");
    pas_ = positif(o_.pas_graduation, 0.5, u"Pas (meq)");
    taille_noms_ = entier(o_.hauteur_noms, 25, u"taille des noms");
    taille_ions_ = entier(o_.hauteur_ions, 20, u"Taille (Na+..");
    epaisseur_ = entier(o_.epaisseur_contour, 6, u"épaisseur du trait");
    interligne_ = entier(o_.interligne_noms, 36, u"interligne des noms");
    // At least 1 water per column. The count matters in the compact layout alone; otherwise the
    // layout works it out from the height.
    par_colonne_ = std::max(1, entier(o_.eaux_par_colonne, 12, u"eaux maximum pour la 1ère colonne"));
    taille_titre_ = entier(o_.hauteur_titre, 32, u"Taille");
}

// Returns the largest meq value drawn, 0 when there is none, or nothing for graph paper, which has
// no scale to adjust.
std::optional<double> DessinStiff::tout()
{

    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    if (!transparent()) c_.remplir_rectangle(0, 0, larg_, haut_);
    c_.definir_epaisseur_crayon(1);
    c_.definir_mode_crayon(ModeCrayon::masque);
    // Set before any text, since police() later changes just the height, colour and weight.
    c_.definir_police(o_.police_options);
    c_.definir_couleur_police(clBlack);
    c_.definir_couleur_crayon(clBlack);
    c_.definir_style_crayon(StyleCrayon::plein);
    if (mode_ == QLatin1Char('E')) c_.rectangle(0, 0, dim(1000), dim(mid(haut_)));

    // Paper leaves before the diagram's settings are read, so a bad entry there is not reported
    // for a sheet that does not use it.
    if (o_.papier) {
        grille();
        return std::nullopt;
    }

    lignes_ = lignes_stiff(p_);
    if (lignes_.isEmpty() && p_.nb_analyse > 0) pb_.noter(ww(819));
    lire_reglages();

    // Capped before rounding so that a huge entry still fits an int.
    const int h = arrondi(std::min(positif(o_.pas_vertical, 100, u"distance entre polygone"), 100000.0));
    // The length in which the columns are centred from top to bottom: the drawing's width when
    // format_a4 is 0, its height otherwise.
    const int etendue = mid(o_.format_a4 == 0 ? larg_ : haut_);
    const DispositionStiff d =
        disposition_stiff(static_cast<int>(lignes_.size()), h, etendue, o_.une_seule_zone, par_colonne_);
    titres(d);
    for (int i = 0; i < d.colonnes.size(); ++i)
        colonne(d, i);
    return maximum_;
}

void DessinStiff::titres(const DispositionStiff& d)
{
    if (cache()) return;
    const int t = d.decalage_titre;
    if (o_.titre_montre) {
        police(taille_titre_, clBlack, o_.titre_gras);
        static const AlignementRectangle alignements[] = {
            AlignementRectangle::droite, AlignementRectangle::centre, AlignementRectangle::gauche};
        // The clamp keeps an out-of-range position inside the three-entry table.
        const AlignementRectangle a = alignements[std::clamp(o_.position_titre, 0, 2)];
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.texte_dans_rectangle(10, dim(d.haut - t), dim(950), dim(taille_titre_ + d.haut - t), o_.titre, a);
    }
    if (o_.nom_diagramme) {
        police(32, couleur(0x808080), true);
        texte(30, d.haut, QStringLiteral("Stiff"), 'd', 'h');
    }
}

void DessinStiff::colonne(const DispositionStiff& d, int indice)
{
    const ColonneStiff& col = d.colonnes[indice];
    const int haut = d.haut, bas = d.haut + col.hauteur, x0 = col.x0, w = col.largeur;
    const Couleur c3 = couleur(o_.couleur_cadres);
    police(taille_ions_, c3, false);
    const QString meq = QStringLiteral("Meq/L");
    // Clear of the number centred on the frame's edge, however wide.
    const int e = std::max(15, (mid(c_.largeur_texte(FloatToStr(max_))) + 1) / 2 +
                                   mid(c_.largeur_texte(QStringLiteral(" "))));
    texte(x0 - e, haut - 1, meq, 'g', 'h');
    texte(x0 - e, bas + 1, meq, 'g', 'b');
    texte(x0 + w + e, haut - 1, meq, 'd', 'h');
    texte(x0 + w + e, bas + 1, meq, 'd', 'b');
    const int a = arrondi(w / 2.0);
    // Skipped when transparent, because the white would cover what lies behind the frame.
    if (!transparent()) {
        c_.definir_couleur_brosse(clWhite);
        c_.definir_style_brosse(StyleBrosse::plein);
        c_.remplir_rectangle(dim(col.centre() - a), dim(haut), dim(col.centre() + a), dim(bas));
    }
    c_.definir_couleur_crayon(c3);
    c_.definir_epaisseur_crayon(1);
    ligne(x0, haut, x0 + w, haut);
    ligne(x0, bas, x0 + w, bas);
    // Drawn before the waters so that the polygons come over the lines.
    graduation(col, haut, bas);
    for (int j = 1; j <= col.nb; ++j)
        place(d, indice, j);
}

// Draws lines symmetrically on both sides of the centre, with numbers above and below the frame.
void DessinStiff::graduation(const ColonneStiff& col, int haut, int bas)
{
    // A step so small that the lines would merge is widened to a fixed count.
    const double pas = std::max(pas_, max_ / graduations_max);
    // The small term makes up for division error: 0.3 / 0.1 comes out just under 3 and would lose
    // the line at the edge.
    const int n = static_cast<int>(std::floor(max_ / pas + 1e-9));
    // Every line is drawn; a number only every k-th, k the smallest that
    // keeps each number apart from the next.
    const double ecart = col.largeur * pas / (2 * max_);
    double plus_large = 0;
    for (int i = 0; i <= n; ++i)
        plus_large = std::max(plus_large, static_cast<double>(mid(c_.largeur_texte(FloatToStr(i * pas)))));
    const double espace = mid(c_.largeur_texte(QStringLiteral(" ")));
    int k_min = 1;
    while (k_min <= n && k_min * ecart < plus_large + espace)
        ++k_min;
    // A divisor of the count when one will do, so that the edge keeps its number.
    int k = k_min;
    // With n = 6, a k_min of 4 moves on to 6, which numbers the centre and the edge. Since n
    // divides itself, the search fails only when k_min is already past n; then the centre alone is
    // numbered.
    while (k <= n && n % k != 0)
        ++k;
    if (k > n) k = k_min;
    for (int i = 0; i <= n; ++i) {
        const double v = i * pas;
        const int x = arrondi(col.largeur * v / (2 * max_));
        c_.definir_couleur_crayon(couleur(o_.couleur_cadres));
        c_.definir_epaisseur_crayon(i == 0 ? dim(2) : 1);
        const QString nombre = FloatToStr(std::abs(v));
        // Numbers grow outward on both sides, without a sign. For i = 0 both passes fall on the
        // centre line.
        for (int cote : {x, -x}) {
            ligne(col.centre() + cote, haut, col.centre() + cote, bas);
            if (i % k != 0) continue;
            texte(col.centre() + cote, haut - 1, nombre, 'c', 'h');
            texte(col.centre() + cote, bas + 1, nombre, 'c', 'b');
        }
    }
}

QString DessinStiff::nom_eau(int ligne) const
{
    static const char16_t* const colonnes[] = {nullptr, u"Libellé", u"Nom", u"n", u"Date"};
    const int choix = o_.texte_points;
    // A choice outside 1 to 4 means no name; index 0 of the table holds a null pointer and must
    // not be reached.
    if (choix < 1 || choix > 4) return {};
    return cellule(QString::fromUtf16(colonnes[choix]), ligne);
}

// The call yields an outline and a fill colour; the fill alone is kept, and it also serves as the
// line colour in the compact layout.
Couleur DessinStiff::couleur_du_groupe(int ligne) const
{
    Couleur bord = clBlack, fond = clWhite;
    couleur_groupe(p_, mode_couleur, trim_gauche_droite(cellule(QStringLiteral("Groupe"), ligne)), bord,
                   fond);
    return fond;
}

// Draws water j (from 1) of a column: ion names, water name, polygon, then arrows for values that
// were cut.
void DessinStiff::place(const DispositionStiff& d, int indice, int j)
{
    const ColonneStiff& col = d.colonnes[indice];
    const bool compact = o_.une_seule_zone;
    const int h = d.pas, dy = d.dy, x0 = col.x0, w = col.largeur;
    // In the compact layout y does not depend on j, so the waters lie over each other; otherwise
    // each goes one step lower.
    const int y = compact ? d.haut - h + 40 : d.haut + (j - 1) * h;

    police(taille_ions_, couleur(o_.couleur_cadres), false);
    // Measured after police(), as it depends on the current font. Added to a text's bottom, it
    // centres the text on its vertex's level.
    const int hf = demi_hauteur();
    const char16_t* const cations[] = {u"Na+K", u"Ca", u"Mg"};
    const char16_t* const anions[] = {u"Cl", u"HCO3+CO3", u"SO4+NO3"};
    for (int k = 0; k < 3; ++k) {
        texte(x0 - 6, y + hf + (k + 1) * dy, QString::fromUtf16(cations[k]), 'g', 'h');
        texte(x0 + w + 6, y + hf + (k + 1) * dy, QString::fromUtf16(anions[k]), 'd', 'h');
    }

    // Places follow the numbers without gaps: no water twice, none left out.
    const int k = indice * d.par_colonne + j;
    const int ligne_eau = k <= lignes_.size() ? lignes_[k - 1] : 0;
    const IonsStiff ions = ligne_eau > 0 ? ions_stiff(p_.tableau.analyses, ligne_eau) : IonsStiff{};
    maximum_ = std::max(maximum_, ions.maximum());

    const QString nom = nom_eau(ligne_eau);
    police(taille_noms_, couleur(o_.couleur_noms), true);
    const int hn = demi_hauteur();
    if (!compact) texte(x0 - 30, y + hn + 2 * dy, nom, 'g', 'h');

    if (!compact) {
        // Brush and pen are set after the names, because texte() leaves the brush empty.
        c_.definir_couleur_brosse(o_.mode_couleur == 3 ? couleur_du_groupe(ligne_eau)
                                                       : couleur(o_.couleur_remplissage));
        c_.definir_style_brosse(StyleBrosse::plein);
        c_.definir_couleur_crayon(couleur(o_.couleur_contour));
        c_.definir_epaisseur_crayon(dim(2));
    } else {
        const Couleur g = couleur_du_groupe(ligne_eau);
        c_.definir_epaisseur_crayon(dim(epaisseur_));
        c_.definir_couleur_crayon(g);
        c_.definir_couleur_brosse(g);
        // Without a fill, the waters drawn earlier in the same frame stay visible.
        c_.definir_style_brosse(StyleBrosse::vide);
        const int n = static_cast<int>(lignes_.size()), s = interligne_;
        const bool une = d.colonnes.size() == 1;
        // Legend lines end above the frame. With 7 waters in two columns (4 and 3) and s = 36, the
        // first line of either column lies 144 above it, so the two legends start level.
        const int yn = une ? d.haut - s - (n - j + 1) * s : d.haut - s - (n - j + 1 - d.par_colonne) * s;
        const int xn = (une ? 200 : 100) + x0 - 30;
        ligne(xn, yn - 10, xn + 60, yn - 10);
        texte(xn + 60, yn, QStringLiteral(" ") + nom, 'd', 'h');
        c_.definir_style_brosse(StyleBrosse::vide);
    }
    c_.definir_mode_crayon(o_.transparent ? ModeCrayon::masque : ModeCrayon::copie);
    // A water beyond the scale stays within its frame, off the names and the page's edge.
    const int a = arrondi(w / 2.0);
    // The outline is cut in pixels, so the limits go through dim() as well.
    const QList<QPoint> p = decouper_polygone_stiff(polygone_stiff(ions, col.centre(), w, max_, y, dy, *this),
                                                    dim(col.centre() - a), dim(col.centre() + a));
    if (p.size() >= 3) c_.polygone(p);
    c_.definir_mode_crayon(ModeCrayon::masque);
    // A value beyond the Max is cut at the frame's edge: an arrow there says it goes on.
    const double valeurs[6] = {ions.NaK, ions.Ca, ions.Mg, ions.SO4 + ions.NO3, ions.HCO3CO3, ions.Cl};
    for (int k = 0; k < 6; ++k) {
        // Written as a negation so that a NaN is skipped too.
        if (!(std::abs(valeurs[k]) > max_)) continue;
        // Cations run left of the centre, anions right; a negative value the other way.
        const int sens = ((k < 3) == (valeurs[k] > 0)) ? -1 : 1;
        fleche_coupee(col.centre() + sens * a, y + (k < 3 ? k + 1 : 6 - k) * dy, sens);
    }
}

void DessinStiff::fleche_coupee(int x, int y, int sens)
{
    // Pen and brush are put back at the end, so the caller's settings survive several arrows in a
    // row.
    const EtatCanvas avant = c_.etat();
    const Couleur coul = couleur(o_.couleur_contour);
    c_.definir_mode_crayon(ModeCrayon::copie);
    c_.definir_couleur_crayon(coul);
    c_.definir_couleur_brosse(coul);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.definir_epaisseur_crayon(1);
    constexpr int longueur = 16, demi = 8;
    // Inside the frame, its tip on the edge: the ion names beside the frame stay readable.
    c_.polygone({{dim(x), dim(y)},
                 {dim(x - sens * longueur), dim(y - demi)},
                 {dim(x - sens * longueur), dim(y + demi)}});
    c_.definir_mode_crayon(avant.mode_crayon);
    c_.definir_couleur_crayon(avant.couleur_crayon);
    c_.definir_couleur_brosse(avant.couleur_brosse);
    c_.definir_style_brosse(avant.style_brosse);
    c_.definir_epaisseur_crayon(avant.epaisseur_crayon);
}

void DessinStiff::grille()
{
    const double w1 = std::max(1, entier(o_.epaisseur_fine, 1, u"épaisseur"));
    // Beyond ten drawing widths a spacing draws nothing more.
    const double s = std::min(positif(o_.pas_papier, 25, u"Interligne"), 10000.0);
    c_.definir_epaisseur_crayon(static_cast<int>(w1));
    c_.definir_couleur_crayon(o_.couleur_fine);
    // Takes thousandths and rounds them before the change to pixels.
    const auto trace = [this](double x1, double y1, double x2, double y2) {
        c_.deplacer_vers(dim(arrondi(x1)), dim(arrondi(y1)));
        c_.tracer_vers(dim(arrondi(x2)), dim(arrondi(y2)));
    };
    const double deg = std::numbers::pi / 180;
    // Every family stops at a fixed count: a spacing of a few millionths must
    // not keep the program drawing.
    const auto famille = [&](double debut, double fin, double pas, auto&& une) {
        int i = 0;
        // NOLINTNEXTLINE(cert-flp30-c): the count i bounds the loop, v is computed from it
        for (double v = debut; v < fin && i < lignes_grille_max; v = debut + (++i) * pas)
            une(v, i);
    };
    switch (o_.type_papier) {
    case 0: {
        // Rise of a 60 degree line over the full width, 1732. Starting one pair of slants on every
        // second horizontal makes them cross exactly on the horizontals, which gives triangles.
        const int t = arrondi(std::tan(60 * deg) * 1000);
        famille(-2000, 3000, s, [&](double y, int i) {
            trace(0, y, 1000, y);
            if (i % 2 == 0) {
                trace(0, y, 1000, y + t);
                trace(0, y, 1000, y - t);
            }
        });
        break;
    }
    case 1:
    case 2: {
        // Sideways shift over a height of 2000: 3464 for 60 degrees, 2000 for 45. The angle is
        // measured from the vertical.
        const int t = arrondi(std::tan((o_.type_papier == 1 ? 60 : 45) * deg) * 2000);
        famille(-2000, 4000, s, [&](double x, int i) {
            trace(x, 0, x, 2000);
            if (i % 2 == 0) {
                trace(x, 0, x + t, 2000);
                trace(x, 0, x - t, 2000);
            }
        });
        break;
    }
    case 3: {
        const int t30 = arrondi(std::tan(30 * deg) * 2000), t60 = arrondi(std::tan(60 * deg) * 2000);
        // Dividing the step by cos 30 makes the gap measured across the slanted lines equal to s.
        // The second family steps by 2 * s for the same reason, cos 60 being one half; the two
        // cross at right angles.
        const double c30 = std::cos(30 * deg);
        for (int i = 0; i < lignes_grille_max; ++i) {
            const int x = arrondi(i * s / c30);
            if (x >= 4000) break;
            trace(x, 0, x - t30, 2000);
        }
        int n = 0;
        // Starts near x = -3000 because these lines lean right and must enter from the left. The
        // index is a double, as a tiny spacing would take it past an int; n bounds the loop.
        for (double i = -std::nearbyint(3000 / (2 * s)); n < lignes_grille_max; ++i, ++n) {
            const int x = arrondi(i * 2 * s);
            if (x >= 4000) break;
            trace(x, 0, x + t60, 2000);
        }
        for (int i = 0; i < lignes_grille_max; ++i) {
            const int x = arrondi(i * s * c30 / 2);
            if (x > 1000) break;
            trace(x, 0, x, 2000);
        }
        break;
    }
    case 4:
        grille_quadrillee(dim(arrondi(s)), w1);
        break;
    default:
        break;
    }
}

// Works in pixels, with a margin of one block of ten steps on the left and at the bottom.
void DessinStiff::grille_quadrillee(int s_pixels, double w1)
{
    const long long f_mul = std::max(1, arrondi(str_en_reel(o_.f_mul)));
    const long long f_div = std::max(1, arrondi(str_en_reel(o_.f_div)));
    // Under one pixel per line the paper is a solid block: one pixel it is.
    const long long p = std::max(1, s_pixels / 3);
    const long long b = 10 * p;
    // With p = 10, b is 100. A drawing 1000 wide and 1450 high gives lines from x = 100 to 900 and
    // from y = 1350 up to 50, a whole number of blocks each way.
    const long long y0 = haut_ - b;
    const long long y_min = y0 % b;
    const long long droite = (larg_ - b) / b * b;
    // Multiplied before dividing, and from k each time, so truncation does not add up: p = 10 at
    // 1/3 gives 3, 6, 10. The wide type leaves room for the product.
    const auto decalage = [&](long long k) { return k * p * f_mul / f_div; };
    const auto crayon = [&](long long k) {
        // Every tenth line, the first included, is twice as thick and takes the other colour.
        const bool gras = k % 10 == 0;
        c_.definir_couleur_crayon(gras ? o_.couleur_grasse : o_.couleur_fine);
        c_.definir_epaisseur_crayon(static_cast<int>(gras ? 2 * w1 : w1));
    };
    for (long long k = 0; k < lignes_grille_max; ++k) {
        const long long y = y0 - decalage(k);
        if (y < y_min) break;
        crayon(k);
        c_.deplacer_vers(static_cast<int>(b), static_cast<int>(y));
        c_.tracer_vers(static_cast<int>(droite), static_cast<int>(y));
    }
    for (long long k = 0; k < lignes_grille_max; ++k) {
        const long long x = b + decalage(k);
        if (x > droite) break;
        crayon(k);
        c_.deplacer_vers(static_cast<int>(x), static_cast<int>(y_min));
        c_.tracer_vers(static_cast<int>(x), static_cast<int>(y0));
    }
}

} // namespace

std::optional<double> dessiner_stiff(const Projet& p, const OptionsStiff& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, ProblemesDessin& problemes)
{
    return DessinStiff(p, o, mode, canvas, larg, haut, problemes).tout();
}

// Turns the largest value read into a round edge value and a tenth of it as the step. On false
// both outputs are left untouched.
bool zoom_tout_stiff(double lu, double& max_meq, double& pas_meq)
{
    if (!std::isfinite(lu) || std::abs(lu) <= 0.00001) return false;
    const double l = std::log10(std::abs(lu));
    const double partie = l - std::trunc(l);
    // The power of ten of the first digit: 42 gives 1, 4.2 gives 0, 0.042 gives -2. Truncation
    // goes toward zero, so below 10 one is taken off first, except for a near-exact power such as
    // 0.1.
    const int e = static_cast<int>(l >= 1 || std::abs(partie) < 0.0001 ? std::trunc(l) : std::trunc(l - 1));
    int chiffre = 0;
    // Finds the first non-zero digit, passing over a sign, leading zeros and the decimal point.
    for (QChar ch : reel_en_str_point(lu))
        if (ch >= u'1' && ch <= u'9') {
            chiffre = ch.digitValue();
            break;
        }
    const double unite = std::pow(10.0, e);
    double v = chiffre * unite;
    // The scale holds the largest value: up to the next round value above it.
    if (v < std::abs(lu) * (1 - 1e-9)) v = (chiffre + 1) * unite;
    if (!(v > 0)) return false;
    max_meq = v;
    pas_meq = v / 10;
    return true;
}
