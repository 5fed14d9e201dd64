/*
 * Draws the analyses of a project as an XY plot on a Canvas and returns what the caller needs to
 * store or display: point positions, adjusted grids, counts and messages. LecteurAxeXY turns a
 * table cell into a number in the chosen unit, ParcoursXY pairs the X and Y readings of a row with
 * the state of its group, and EtenduesXY gathers the extents. DessinXY::tout() then paints in a
 * fixed order: background, bounds, lines, axes, samples, legend, titles, counts. The frame
 * computed from the bounds must exist before anything is placed in data units, and the legend and
 * the counts rely on what the sample pass recorded. Positions are in thousandths of the drawing's
 * width until they are turned into pixels.
 */
#include "render/xy_dessin.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "render/axes_xy_dessin.h"
#include "render/xy_outils.h"
#include "render/xy_trace.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Couleur clNavyXY = clNavy;

// A cell without a bar is one single field, so the whole cell comes back trimmed. The result is a
// view into the cell and lives no longer than the cell's text.
QStringView premier_champ(QStringView cellule)
{
    const qsizetype barre = cellule.indexOf(QLatin1Char('|'));
    return vue_trim(barre >= 0 ? cellule.left(barre) : cellule);
}

// The n-th '|' field, trimmed; nothing when the cell has fewer fields.
std::optional<QStringView> champ_barre(QStringView cellule, int n)
{
    // Fields count from 1, so field n needs n - 1 bars before it. For "12|3.4|5" and n = 2, debut
    // moves to 3, fin is 6 and the field is "3.4"; for n = 4 the third search fails and nothing is
    // returned. A field that exists but is blank comes back as an empty view, which callers tell
    // apart from a missing one.
    qsizetype debut = 0;
    for (int k = 1; k < n; ++k) {
        const qsizetype barre = cellule.indexOf(QLatin1Char('|'), debut);
        if (barre < 0) return std::nullopt;
        debut = barre + 1;
    }
    const qsizetype fin = cellule.indexOf(QLatin1Char('|'), debut);
    return vue_trim(cellule.mid(debut, fin < 0 ? -1 : fin - debut));
}

// Cells such as "cCALC" carry a note after their number: the number is the
// text up to the first blank.
bool texte_nombre(QStringView champ)
{
    // The callers pass a field already trimmed, so the first blank found can only follow some
    // text. An empty field is not a number, even though valeur() still returns a value for it.
    const qsizetype blanc = champ.indexOf(QLatin1Char(' '));
    const QStringView t = blanc >= 0 ? champ.left(blanc) : champ;
    return !t.isEmpty() && est_nombre(t);
}

int arrondi(double v)
{
    // Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. DessinXY::pixel() uses lround instead, which takes 2.5 to 3, so the two are not
    // interchangeable.
    return static_cast<int>(std::nearbyint(v));
}

// The on-screen angle of a line, degrees, positive rising to the right.
int angle_ecran(int x1, int y1, int x2, int y2)
{
    // Screen Y grows downwards, hence y1 - y2: from (0, 100) to (100, 0) the ratio is 1 and the
    // angle 45. Swapping the ends gives the same angle, as both differences change sign. The
    // callers check that x1 and x2 differ before calling, since the division has no guard here.
    return arrondi(std::atan(static_cast<double>(y1 - y2) / (x2 - x1)) * 180 / std::numbers::pi);
}

} // namespace

LecteurAxeXY::LecteurAxeXY(const Grille& analyses, const QString& nom, int unite, bool absolu, bool y)
    : g_(analyses), nom_(trim_gauche_droite(nom)), unite_(unite), absolu_(absolu), y_(y)
{
    const Grille& g = g_;
    if (!nom_.isEmpty()) colonne_ = indice(g, nom_);
    const int ca = g.colonneEntete(u"Ca"), sio2 = g.colonneEntete(u"SiO2");
    // An ion is recognised by its place in the table, between the "Ca" and "SiO2" headers
    // inclusive, and not by its name. Moving a column into or out of that span changes how its
    // cells are read and converted.
    ion_ = colonne_ >= 0 && ca >= 0 && sio2 >= 0 && colonne_ >= ca && colonne_ <= sio2;
    isotope_ = nom_ == QLatin1String("18O") || nom_ == QLatin1String("2H") || nom_ == QLatin1String("3H");
    // The ion's record is looked up for ion columns alone. valeur() dereferences fiche_ inside its
    // ion branch without a test, so ion_ must never be true with fiche_ unset.
    if (ion_) fiche_ = &constantes().table_ions[static_cast<size_t>(rang_ion(nom_))];
}

// The number goes through the return value and its validity through the optional nombre, which is
// cleared first so that each early return of 0 reports "not a number". The choice of field made
// here must stay in step with vide() and unite(), which describe the same reading.
double LecteurAxeXY::valeur(int i, bool* nombre) const
{
    if (nombre) *nombre = false;
    if (colonne_ < 0) return 0;
    // Column 0 stands for the analysis's rank: the value is the row index itself, and no cell is
    // read.
    if (colonne_ == 0) {
        if (nombre) *nombre = true;
        return i;
    }
    const QStringView cellule = g_.cellule(colonne_, i);
    if (ion_) {
        // In factor mode the two axes read different things. X takes the fifth field as it stands,
        // while Y goes on below with the first field divided by the molar mass.
        if (unite_ == unite_facteur && !y_) {
            const std::optional<QStringView> f = champ_barre(cellule, 5);
            if (!f) return 0;
            if (nombre) *nombre = texte_nombre(*f);
            return str_en_reel(*f);
        }
        const QStringView champ = premier_champ(cellule);
        if (nombre) *nombre = texte_nombre(champ);
        double v = str_en_reel(champ);
        const double M = fiche_->masse_molaire;
        // From mg/L to meq/L: divide by the molar mass, then multiply by the absolute charge. With
        // a mass of 40 and a charge of 2, 80 mg/L gives 80 / 40 * 2 = 4. A charge of 0 counts as
        // 1, and a mass of 0 leaves the value unconverted instead of dividing by it.
        if (unite_ == unite_meq) {
            if (M != 0) v = v / M * (fiche_->charge != 0 ? std::abs(fiche_->charge) : 1);
        } else if (unite_ == unite_facteur) {
            if (M != 0) v /= M;
        }
        // Ions return here, before the absolute value is applied, so absolu_ acts on the other
        // columns only.
        return v;
    }
    // Other columns in mg/L read their second field, where the chemistry run
    // writes one; a cell without it is its own value. The TDS is the table's
    // (its second field is the dry residue).
    QStringView champ = premier_champ(cellule);
    if (unite_ == unite_mg && nom_ != QLatin1String("TDS"))
        if (const std::optional<QStringView> f = champ_barre(cellule, 2); f && !f->isEmpty()) champ = *f;
    if (nombre) *nombre = texte_nombre(champ);
    const double v = str_en_reel(champ);
    return absolu_ ? std::fabs(v) : v;
}

bool LecteurAxeXY::vide(int i) const
{
    // Neither an unknown column nor the rank column counts as having empty cells. For an unknown
    // column, it is une_paire() that stops the plot.
    if (colonne_ <= 0) return false;
    const QStringView cellule = g_.cellule(colonne_, i);
    if (ion_ && unite_ == unite_facteur && !y_) {
        // The factor is the run's fifth field.
        const std::optional<QStringView> f = champ_barre(cellule, 5);
        return !f || f->isEmpty();
    }
    return premier_champ(cellule).isEmpty();
}

bool LecteurAxeXY::isotope_vide(int i) const
{
    // This looks at the whole cell, bars included, where vide() looks at one field of it.
    return isotope_ && colonne_ > 0 && vue_trim(g_.cellule(colonne_, i)).isEmpty();
}

namespace {

// The columns besides the ions: the unit of their first field, and of the
// second one (read in mg/L) when the run writes one.
struct UniteColonneXY {
    const char16_t* nom;
    int premier;
    int second;
};
// Names are matched in full against the trimmed column name, accents and brackets included, so
// renaming a table header means changing its entry here too.
constexpr UniteColonneXY unites_colonnes_xy[] = {
    {u"TDS", axe_mg, axe_mg},
    {u"c25°C", axe_uS, axe_uS},
    {u"c25Lab", axe_uS, axe_uS},
    {u"cCALC", axe_uS, axe_uS},
    {u"BCa_ca", axe_mg, axe_mg},
    {u"BCa_bic", axe_mg, axe_mg},
    {u"BCa_tds", axe_mg, axe_mg},
    {u"Bal=0% si HCO3=", axe_mg, axe_mg},
    {u"Cations[meq]", axe_meq, axe_meq},
    {u"Anions[meq]", axe_meq, axe_meq},
    {u"H4SiO4", axe_mg, axe_mg},
    {u"TOC", axe_mg, axe_mg},
    {u"18O", axe_pour_mille, axe_pour_mille},
    {u"13C", axe_pour_mille, axe_pour_mille},
    {u"2H", axe_pour_mille, axe_pour_mille},
    {u"eH", axe_mV, axe_sans}, // mV, then pe
    {u"O2", axe_mg, axe_mg},
    {u"Ca+Mg", axe_meq, axe_meq},
    {u"Na+K", axe_meq, axe_meq},
    {u"Act.Rés.Ca", axe_meq, axe_meq},
    {u"Act.Rés.Ca+Mg", axe_meq, axe_meq},
    {u"Ca+Mg-Na-K", axe_sans, axe_meq}, // a percentage, then the difference
    {u"HCO3+CO3-Cl-SO4", axe_sans, axe_meq},
    {u"CMTD", axe_mmol, axe_mmol},
    {u"_TAC", axe_mmol, axe_mmol},
    {u"_H2CO3", axe_mmol, axe_sans}, // mmol/L, then the fraction
    {u"_HCO3", axe_mmol, axe_sans},
    {u"_CO3", axe_mmol, axe_sans},
};

} // namespace

int LecteurAxeXY::unite() const
{
    if (colonne_ <= 0) return axe_sans;
    if (ion_) {
        if (unite_ == unite_mg) return axe_mg;
        // Matches the two readings of factor mode in valeur(): X is a bare factor without unit, Y
        // is a concentration divided by the molar mass, hence mmol.
        if (unite_ == unite_facteur) return y_ ? axe_mmol : axe_sans;
        // A neutral species has no charge to count: its meq/L are mmol/L.
        return fiche_ && fiche_->charge == 0 ? axe_mmol : axe_meq;
    }
    // Only the mg/L choice selects the second unit. For "eH" that gives no unit (the pe), while
    // the meq and factor choices give mV from the first field.
    for (const UniteColonneXY& u : unites_colonnes_xy)
        if (nom_ == QStringView(u.nom)) return unite_ == unite_mg ? u.second : u.premier;
    // Ratios, indices, percentages, counts, and names that carry their unit.
    return axe_sans;
}

OptionsDessinXY::OptionsDessinXY()
{
    police_textes.nom = QStringLiteral("ARIAL");
}

namespace {

// How one symbol is drawn. n is the number of sides: 3 to 49 draw a regular polygon, other values
// a circle. rayon and taille hold the same size in two units, one for painting and one for placing
// arrows and labels. style() and frequences() fill this structure by position, so reordering the
// fields silently changes their meaning there.
struct SymboleXY {
    int n = 3;
    bool croix = false, penche = false, plein = false;
    int epaisseur = 1; // pixels
    int rayon = 9;     // pixels
    int taille = 9;    // thousandths
    Couleur fond = clWhite, bord = clBlack;
};

// Row r of the group table whose "Gr." is the group text; -1 when none.
int ligne_groupe(const Grille& groupes, QStringView groupe)
{
    // Row 0 holds the headers and is skipped, so a found row is at least 1. When two rows carry
    // the same group text the first one wins, for the samples and for the legend alike.
    if (groupe.isEmpty()) return -1;
    for (int r = 1; r < groupes.RowCount(); ++r)
        if (groupes.cellule(col_groupes_xy::groupe, r) == groupe) return r;
    return -1;
}

// What one analysis gives the plot: its values, its group's row (0 or less
// when it is not drawn), and whether its group is shown for each extent.
struct LigneXY {
    double x = 0, y = 0;
    int g = -1;
    // montre_x needs the group shown and the X value present; montre needs the Y value as well. An
    // analysis with X = 7 and no Y therefore still widens the X extents to 7 but is not drawn.
    bool montre_x = false, montre = false;
    bool manque_x = false, manque_y = false;
};

// The analyses read row by row as the drawing and the extents take them.
class ParcoursXY {
public:
    ParcoursXY(const Projet& p, const OptionsDessinXY& o)
        : lx(p.tableau.analyses, o.colonne_x, o.unite_ions, o.x_absolu, false),
          ly(p.tableau.analyses, o.colonne_y, o.unite_ions, o.y_absolu, true),
          groupes_(p.reglages.xy.groupes), table_(p.tableau.analyses),
          c_groupe_(table_.colonneEntete(u"Groupe"))
    {
    }
    // Some analysis has both cells: without one, nothing is placed.
    bool une_paire(int nb) const
    {
        // Both cells must be filled on the same row: an X on row 1 and a Y on row 2 do not make a
        // pair.
        if (lx.colonne() < 0 || ly.colonne() < 0) return false;
        for (int i = 1; i <= nb; ++i)
            if (!vue_trim(table_.cellule(lx.colonne(), i)).isEmpty() &&
                !vue_trim(table_.cellule(ly.colonne(), i)).isEmpty())
                return true;
        return false;
    }
    LigneXY ligne(int i)
    {
        const QStringView texte = c_groupe_ >= 0 ? vue_trim(table_.cellule(c_groupe_, i)) : QStringView();
        // The group table is searched again only when the group text differs from the previous
        // row's, so runs of analyses of the same group cost one search. groupe_ is refreshed at
        // the same time and stays in step with derniere_ligne_.
        if (!lu_ || texte != dernier_) {
            lu_ = true;
            dernier_ = texte;
            derniere_ligne_ = ligne_groupe(groupes_, texte);
            groupe_ = texte.toString();
        }
        LigneXY l;
        l.g = derniere_ligne_;
        // A missing value has no place on the plot: its analysis is left out
        // (and counted when its group is shown), never drawn at 0.
        const bool groupe_montre = affiche(l.g);
        // The state of the group was taken just above, before g can be set to 0. That is what lets
        // a missing cell be counted when its group is shown, and ignored when it is hidden.
        l.x = lx.valeur(i);
        if (lx.isotope_vide(i)) l.g = 0;
        if (lx.vide(i)) {
            l.g = 0;
            l.manque_x = groupe_montre;
        }
        // Must come after the X tests and before the Y ones, because g is about to be cleared by a
        // missing Y.
        l.montre_x = affiche(l.g);
        l.y = ly.valeur(i);
        if (ly.isotope_vide(i)) l.g = 0;
        // Uses the group state saved earlier and not g, so an analysis with both cells missing is
        // counted once for X and once for Y.
        if (ly.vide(i)) {
            l.g = 0;
            l.manque_y = groupe_montre;
        }
        l.montre = affiche(l.g);
        return l;
    }
    // The group text of the last row read.
    const QString& groupe() const { return groupe_; }

    const LecteurAxeXY lx, ly;

private:
    bool affiche(int g) const
    {
        // Any non-blank mark in the column shows the group. The test on g comes first and keeps
        // out both the header row and the -1 of an unknown group.
        return g > 0 && !vue_trim(groupes_.cellule(col_groupes_xy::affiche, g)).isEmpty();
    }
    const Grille& groupes_;
    const Grille& table_;
    // Initialised from table_, so it has to stay declared after it.
    int c_groupe_;
    bool lu_ = false;
    // A view into the analyses grid, not a copy: the grid must not change while the rows are being
    // walked.
    QStringView dernier_;
    int derniere_ligne_ = -1;
    QString groupe_;
};

// The smallest and largest values plotted, as the axis grid keeps them
// ("minLU", "maxLU"): from 100000 and 0. A logarithmic axis plots only the
// values above 0: its extents are theirs, empty when there is none.
struct EtenduesXY {
    EtenduesXY(bool log_x_ = false, bool log_y_ = false) : log_x(log_x_), log_y(log_y_)
    {
        // Infinity marks "no positive value yet". The linear start of 100000 would not do, since
        // it could not be told apart from a real extent when ecrire() decides whether to leave the
        // cells empty.
        if (log_x) xmin = HUGE_VAL;
        if (log_y) ymin = HUGE_VAL;
    }
    bool log_x, log_y;
    // On a linear axis these starting values take part in the result: samples at -5 and -2 give a
    // minimum of -5 and a maximum of 0.
    double xmin = 100000, xmax = 0, ymin = 100000, ymax = 0;
    void ajouter(const LigneXY& l)
    {
        if (l.montre_x && (!log_x || l.x > 0)) {
            xmax = std::max(xmax, l.x);
            xmin = std::min(xmin, l.x);
        }
        if (l.montre && (!log_y || l.y > 0)) {
            ymax = std::max(ymax, l.y);
            ymin = std::min(ymin, l.y);
        }
    }
    void ecrire(Grille& axes) const
    {
        using namespace grille_axes_xy;
        const auto paire = [&](int ligne, double lo, double hi, bool log) {
            // Testing the minimum is enough: ajouter() updates both ends together, so an untouched
            // minimum means an untouched maximum. Both cells are then emptied, not left with older
            // figures.
            const bool aucune = log && lo == HUGE_VAL;
            axes.setCells(min_lu, ligne, aucune ? QString() : FloatToStr(lo));
            axes.setCells(max_lu, ligne, aucune ? QString() : FloatToStr(hi));
        };
        paire(ligne_x, xmin, xmax, log_x);
        paire(ligne_y, ymin, ymax, log_y);
    }
};

// One drawing, used once: tout() runs the steps and moves the result out. points_ and cadre_ are
// references into that result, so the object must not be used again afterwards.
class DessinXY : Echelle {
public:
    DessinXY(const Projet& p, const OptionsDessinXY& o, QChar mode, Canvas& c, int larg, int haut,
             const TableFrequences* freq, ProblemesDessin& pb)
        : Echelle(larg, haut), p_(p), o_(o), mode_(mode), c_(c), larg_(larg), haut_(haut), freq_(freq),
          pb_(pb)
    {
        // The drawing works on copies of the project's grids and hands them back.
        axes_.copier(p.reglages.xy.axes);
        droites_.copier(p.reglages.xy.droites);
        // Starts from the stored points so that labels moved by hand are known to points(), which
        // decides whether to keep them.
        r_.points = p.reglages.points_xy;
    }
    ResultatXY tout();

private:
    int entier(const QString& t, int defaut, const QString& champ) { return pb_.entier(t, defaut, champ); }
    int entier(const QString& t, int defaut, const char16_t* champ)
    {
        return pb_.entier(t, defaut, QString::fromUtf16(champ));
    }
    Couleur mode_couleur(Couleur c) const { return couleur_mode(o_, c); }
    bool transparent() const { return o_.mode_couleurs == mode_transparent; }
    QPoint position(double x, double y) const { return donnees_vers_milliemes(cadre_, x, y); }
    void ligne(int x1, int y1, int x2, int y2) { ligne_milliemes(c_, *this, x1, y1, x2, y2); }
    // Real thousandths to pixels, rounded.
    QPoint pixel(QPointF m) const
    {
        // Both coordinates are scaled by the width, Y included, so one thousandth has the same
        // length in both directions and circles stay round. On a width of 800 pixels, 500
        // thousandths become 400 pixels.
        return {static_cast<int>(std::lround(m.x() * largeur() / 1000.0)),
                static_cast<int>(std::lround(m.y() * largeur() / 1000.0))};
    }
    // Pieces of a line inside the frame, with the current pen.
    void morceaux(const std::vector<QPolygonF>& m)
    {
        // Each piece is its own polyline; joining them would draw a stroke across the parts cut
        // away by the frame.
        for (const QPolygonF& p : m) {
            QList<QPoint> sommets;
            for (const QPointF& q : p)
                sommets.append(pixel(q));
            c_.polyligne(sommets);
        }
    }
    void texte_tourne(int x, int y, const QString& t, int angle, Couleur coul)
    {
        // The angle is in tenths of a degree: callers multiply their degrees by 10.
        texte_oriente(c_, dim(x), dim(y), t, angle, coul, clWhite, StyleBrosse::vide, ModeCrayon::copie);
    }

    void fond_et_titres();
    void bornes_log();
    void droites_supplementaires();
    void bissectrice_cadre();
    QPoint fleche_bord(const SymboleXY& s, const PositionEchantillonXY& p);
    QPoint place_legende(int largeur_legende, int hauteur_legende) const;
    void points();
    void frequences();
    void segment_libre();
    void legende();
    void titres_axes();
    void titres_delta();
    void compteurs();
    const SymboleXY& style(int r, const QString& groupe);
    void symbole(const SymboleXY& s, int x, int y, bool premier);
    void cercle_point(int x, int y, int r);

    ResultatXY r_;
    const Projet& p_;
    const OptionsDessinXY& o_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    const TableFrequences* freq_;
    // The classes stand for the analyses: the lines, titles and counts that
    // describe the analyses are not theirs.
    bool classes_dessinees() const { return o_.frequences_visibles && freq_ != nullptr; }
    ProblemesDessin& pb_;
    // Shared with the result, so the adjusted grids outlive the drawing without being copied
    // again.
    std::shared_ptr<Grille> axes_copie_ = std::make_shared<Grille>();
    std::shared_ptr<Grille> droites_copie_ = std::make_shared<Grille>();
    // These references are bound by default initialisers, which run in declaration order. The
    // shared grids, p_ and r_ must therefore stay declared above the references that reach into
    // them.
    Grille& axes_ = *axes_copie_;
    const Grille& groupes_ = p_.reglages.xy.groupes;
    Grille& droites_ = *droites_copie_;
    TablePoints& points_ = r_.points;
    CadreXY& cadre_ = r_.cadre;
    int largeur_axes_ = 1;
    int mx_ = 0, my_ = 0; // missing X and Y cells
    // Indexed by row of the group table, and filled by style() the first time a group is needed.
    std::vector<std::optional<SymboleXY>> styles_;
};

ResultatXY DessinXY::tout()
{
    // Attached before anything can fail, so the caller receives both grids even when the bounds
    // are refused.
    r_.axes = axes_copie_;
    r_.droites = droites_copie_;
    fond_et_titres();
    bornes_log();
    // cadre_ is handed over here, and each later conversion from data to drawing goes through it.
    // When the bounds are not valid, the background and the titles are already painted and the
    // rest is skipped.
    r_.bornes = bornes_xy(o_, axes_, cadre_);
    if (r_.bornes != BornesXY::valides) return std::move(r_);
    droites_supplementaires();
    c_.definir_couleur_police(mode_couleur(clNavyXY));
    c_.definir_hauteur_police(dim(22));
    // The additional lines have changed the pen width, so it is set back to that of the axes
    // before they are drawn. Drawing the axes second also puts them over those lines.
    c_.definir_epaisseur_crayon(largeur_axes_);
    dessiner_axes_xy(c_, *this, o_, axes_, pb_, cadre_);
    if (o_.bissectrice_visible) bissectrice_cadre();
    // Has to run before the legend, which avoids the samples flagged here, and before the counts,
    // which report the totals gathered here.
    points();
    if (o_.frequences_visibles) frequences();
    if (o_.segment_visible && o_.segment_trace) segment_libre();
    c_.definir_hauteur_police(dim(25));
    if (o_.legende_visible) legende();
    titres_axes();
    compteurs();
    // r_ is a member, so without the explicit move the whole result would be copied on return.
    return std::move(r_);
}

void DessinXY::fond_et_titres()
{
    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    // In transparent mode nothing is filled, and the brush is left empty so that what is drawn
    // next does not paint a background either.
    if (!transparent())
        c_.remplir_rectangle(0, 0, larg_, haut_);
    else
        c_.definir_style_brosse(StyleBrosse::vide);
    c_.definir_police(o_.police_textes);
    c_.definir_couleur_police(mode_couleur(o_.couleur_titres));
    largeur_axes_ = entier(o_.epaisseur_axes, 1, o_.noms_champs.epaisseur_axes);
    c_.definir_epaisseur_crayon(largeur_axes_);
    c_.definir_mode_crayon(ModeCrayon::masque);
    c_.definir_couleur_crayon(mode_couleur(clNavyXY));
    c_.definir_style_crayon(StyleCrayon::plein);
    // Mode 'E' adds an outline around the whole drawing. The brush is emptied for it, so that the
    // rectangle does not fill the surface, and then put back.
    if (mode_ == QLatin1Char('E')) {
        const StyleBrosse avant = c_.etat().style_brosse;
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.rectangle(0, 0, dim(1000), dim(mid(haut_)));
        c_.definir_style_brosse(avant);
    }
    c_.definir_hauteur_police(dim(30));
    const int taille_titre = entier(o_.taille_titres, 42, o_.noms_champs.taille_titres);
    if (o_.titre_visible) {
        c_.definir_hauteur_police(dim(taille_titre));
        if (o_.titres_gras) c_.definir_gras(true);
        c_.texte_dans_rectangle(0, dim(30), larg_, haut_, o_.titre_diagramme, AlignementRectangle::centre);
    }
    // Set at two thirds of the title size, 28 for the default of 42, and aligned right. The
    // relation's text below is aligned left at the same height, so both can show together.
    if (o_.regression_visible && o_.titre_regression && !classes_dessinees()) {
        c_.definir_hauteur_police(dim(taille_titre * 2 / 3));
        c_.texte_dans_rectangle(0, dim(10), larg_ - 10, haut_, o_.texte_regression,
                                AlignementRectangle::droite);
    }
    if (o_.relation_visible && o_.titre_relation && !classes_dessinees()) {
        c_.definir_hauteur_police(dim(taille_titre * 2 / 3));
        c_.texte_dans_rectangle(10, dim(10), larg_ - 10, haut_, o_.texte_droite, AlignementRectangle::gauche);
    }
}

// A logarithmic axis whose bounds cannot make one takes them from the
// values above 0, as "Zoom tout" does, without a word: its samples at or
// below 0 are counted apart.
void DessinXY::bornes_log()
{
    using namespace grille_axes_xy;
    const bool x = o_.log_en_x && bornes_log_a_refaire(axes_, ligne_x);
    const bool y = o_.log_en_y && bornes_log_a_refaire(axes_, ligne_y);
    if (!x && !y) return;
    // Refreshes the extents read in the working copy of the axes. When no analysis has both values
    // the cells are emptied instead, so the new bounds are not built on extents left from earlier
    // data.
    if (!etendues_xy(p_, o_, axes_)) {
        for (int l : {ligne_x, ligne_y}) {
            axes_.setCells(min_lu, l, QString());
            axes_.setCells(max_lu, l, QString());
        }
    }
    // Only the axis whose bounds could not serve is changed; the other keeps the bounds it was
    // given, although its extents have been read again.
    if (x) bornes_log_axe(axes_, ligne_x);
    if (y) bornes_log_axe(axes_, ligne_y);
    r_.bornes_log_refaites = true;
}

void DessinXY::bissectrice_cadre()
{
    const CadreXY& c = cadre_;
    // The line y = x can be seen only where the two ranges overlap: with X from 0 to 10 and Y from
    // 5 to 20 it runs from 5 to 10. The inner min and max allow for an axis whose bounds are
    // reversed.
    const double debut = std::max(std::min(c.x_mini, c.x_maxi), std::min(c.y_mini, c.y_maxi));
    const double fin = std::min(std::max(c.x_mini, c.x_maxi), std::max(c.y_mini, c.y_maxi));
    if (debut > fin) return;
    c_.definir_couleur_crayon(mode_couleur(o_.couleur_grille));
    // When the ranges touch at a single value, both ends would be the same point. Adding 1 to the
    // second Y keeps them distinct, so a direction still exists.
    morceaux(trace_relation(c, debut, debut, fin, fin == debut ? fin + 1 : fin));
}

void DessinXY::droites_supplementaires()
{
    namespace d = col_droites_xy;
    // A blank width means no band and is settled here, without going through entier().
    const int bande =
        vue_trim(o_.largeur_bande).isEmpty() ? 0 : entier(o_.largeur_bande, 0, o_.noms_champs.largeur_bande);
    const int taille_texte = entier(o_.taille_titres, 42, o_.noms_champs.taille_titres);
    for (int r = 1; r < droites_.RowCount(); ++r) {
        if (vue_trim(droites_.cellule(d::trace, r)) != QLatin1String("x")) continue;
        // The regression (5) and the y = A.x + B line (6) relate the two variables.
        if (classes_dessinees() && (r == 5 || r == 6)) continue;
        // A width that reads as 0 falls back to 3, so a line marked as drawn always has a visible
        // stroke.
        int epaisseur = static_cast<int>(str_en_entier(droites_.cellule(d::ep, r)));
        if (epaisseur == 0) epaisseur = 3;
        c_.definir_epaisseur_crayon(epaisseur);
        const Couleur couleur = static_cast<Couleur>(str_en_entier(droites_.cellule(d::couleur, r)));
        c_.definir_couleur_crayon(mode_couleur(couleur));
        const double x1 = str_en_reel(droites_.cellule(d::x1, r)),
                     y1 = str_en_reel(droites_.cellule(d::y1, r));
        const double x2 = str_en_reel(droites_.cellule(d::x2, r)),
                     y2 = str_en_reel(droites_.cellule(d::y2, r));
        // The relation through both ends, a curve on a logarithmic axis, cut
        // at the frame; the band of ± "bande" Y units lies under it.
        const std::vector<QPolygonF> trace = trace_relation(cadre_, x1, y1, x2, y2);
        // The band goes down before the line so that the line stays on top. It borrows the brush
        // and the pen, and the four settings are put back after it because the line itself is
        // drawn next.
        if (bande != 0) {
            const Couleur fond = c_.etat().couleur_brosse;
            const StyleBrosse style = c_.etat().style_brosse;
            c_.definir_couleur_crayon(o_.couleur_bande);
            c_.definir_couleur_brosse(o_.couleur_bande);
            c_.definir_style_brosse(StyleBrosse::plein);
            c_.definir_epaisseur_crayon(1);
            for (const QPolygonF& p : bande_relation(cadre_, x1, y1, x2, y2, std::abs(bande))) {
                QList<QPoint> sommets;
                for (const QPointF& q : p)
                    sommets.append(pixel(q));
                c_.polygone(sommets);
            }
            c_.definir_couleur_brosse(fond);
            c_.definir_style_brosse(style);
            c_.definir_epaisseur_crayon(epaisseur);
            c_.definir_couleur_crayon(mode_couleur(couleur));
        }
        morceaux(trace);
        // The text follows the part of the line that is seen.
        QPoint a, b;
        // With nothing visible, a and b both stay at (0, 0); the tests on b.x() != a.x() below
        // then skip the angle. For a curve, the chord between the first and last visible points
        // gives the slope.
        if (!trace.empty()) {
            a = QPoint(arrondi(trace.front().first().x()), arrondi(trace.front().first().y()));
            b = QPoint(arrondi(trace.back().last().x()), arrondi(trace.back().last().y()));
        }
        // Writes the angle into the working grid before the text is drawn, and the text then reads
        // it back from there. An angle typed by the user therefore serves only when the visible
        // part is vertical or absent.
        if (b.x() != a.x())
            droites_.setCells(d::at, r, QString::number(angle_ecran(a.x(), a.y(), b.x(), b.y())));
        const QString t = droites_.Cells(d::texte, r);
        if (!vue_trim(t).isEmpty()) {
            c_.definir_couleur_crayon(mode_couleur(o_.couleur_textes_droites));
            c_.definir_epaisseur_crayon(
                entier(o_.epaisseur_textes_droites, 2, o_.noms_champs.epaisseur_textes_droites));
            const int x = static_cast<int>(str_en_entier(droites_.cellule(d::xt, r)));
            const int y = static_cast<int>(str_en_entier(droites_.cellule(d::yt, r)));
            // Coordinates of 0, 0 mean that the text was never placed, and nothing is written.
            if (x != 0 || y != 0) {
                c_.definir_hauteur_police(dim(taille_texte));
                c_.definir_gras(o_.titres_gras);
                const int angle = entier(droites_.Cells(d::at, r), 0, u"angle du texte, at") * 10;
                texte_tourne(x, y, t, angle, mode_couleur(couleur));
            }
        }
        // Row 6 is the y = A.x + B line: its on-screen angle is also returned to the caller.
        if (o_.angle_relation_visible && r == 6 && b.x() != a.x())
            r_.angle_relation = QString::number(angle_ecran(a.x(), a.y(), b.x(), b.y()));
    }
}

// Gives the symbol of group row r, built on first request and then reused, so style_groupe() runs
// once per group in a drawing. The reference points into styles_, and a later call with a higher
// row can resize the vector and invalidate it: use it before asking for another style. r must not
// be negative.
const SymboleXY& DessinXY::style(int r, const QString& groupe)
{
    if (styles_.size() <= static_cast<size_t>(r)) styles_.resize(static_cast<size_t>(r) + 1);
    std::optional<SymboleXY>& s = styles_[static_cast<size_t>(r)];
    if (!s) {
        const StyleGroupe g = style_groupe(p_, groupes_, r, groupe, o_.mode_couleurs, pb_);
        s = SymboleXY{g.polyg,
                      !vue_trim(groupes_.cellule(col_groupes_xy::croix, r)).isEmpty(),
                      !vue_trim(groupes_.cellule(col_groupes_xy::penche, r)).isEmpty(),
                      !vue_trim(groupes_.cellule(col_groupes_xy::plein, r)).isEmpty(),
                      dim(g.epais),
                      dim(g.taille),
                      g.taille,
                      g.fond,
                      g.bord};
    }
    return *s;
}

// Paints one symbol centred on x, y in thousandths. Bars take precedence over joined points, and
// both over the shape. premier matters only for joined points, where it starts a new line.
void DessinXY::symbole(const SymboleXY& s, int x, int y, bool premier)
{
    const int X = dim(x), Y = dim(y), r = s.rayon;
    c_.definir_couleur_brosse(s.fond);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.definir_mode_crayon(s.plein ? ModeCrayon::copie : ModeCrayon::masque);
    c_.definir_epaisseur_crayon(s.epaisseur);
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_couleur_crayon(s.bord);
    if (o_.barres) {
        // A bar hangs between the sample's height and the X axis, and is twice the symbol's radius
        // wide.
        c_.rectangle(X - r, Y, X + r, dim(cadre_.y_origine));
    } else if (o_.relier_points) {
        // Joined points draw no symbol: each call extends the line from the canvas's current
        // position. Code running between two samples must therefore put that position back, as
        // fleche_bord() does.
        c_.definir_epaisseur_crayon(entier(o_.epaisseur_polyligne, 2, o_.noms_champs.epaisseur_polyligne));
        if (premier)
            c_.deplacer_vers(X, Y);
        else
            c_.tracer_vers(X, Y);
        return;
    } else if (s.n >= 3 && s.n <= 49) {
        // The tilt is half the angle between two corners: 45 degrees for a square, 60 for a
        // triangle.
        polygone_regulier(c_, s.n, X, Y, r, s.penche ? std::numbers::pi / s.n : 0.0);
    } else {
        c_.ellipse(X - r, Y - r, X + r, Y + r);
    }
    if (s.croix) {
        c_.deplacer_vers(X - r, Y);
        c_.tracer_vers(X + r, Y);
        c_.deplacer_vers(X, Y - r);
        c_.tracer_vers(X, Y + r);
    }
}

void DessinXY::cercle_point(int x, int y, int r)
{
    // Leaves the pen black; its mode and width are the caller's to set. Only the brush is put
    // back.
    c_.definir_couleur_crayon(clBlack);
    const StyleBrosse avant = c_.etat().style_brosse;
    // A ring around the symbol, not a disc over it.
    c_.definir_style_brosse(StyleBrosse::vide);
    c_.ellipse(dim(x - r), dim(y - r), dim(x + r), dim(y + r));
    c_.definir_style_brosse(avant);
}

// A sample beyond the bounds: an arrow inside the frame, its point on the
// edge where the sample went out, and the symbol just behind it. Returns
// where the symbol goes (thousandths).
QPoint DessinXY::fleche_bord(const SymboleXY& s, const PositionEchantillonXY& p)
{
    constexpr double longueur = 22, barbe = 8;
    // The direction is brought to length 1, so the outgoing sense must not be null: there would be
    // no direction to divide by.
    const double n = std::hypot(p.sens_x, p.sens_y);
    const double ux = p.sens_x / n, uy = p.sens_y / n;
    const QPointF pointe = p.point;
    // Measured back from the tip, the symbol's centre lies at its own size plus 22, and the shaft
    // starts at its rim. For a size of 9, the centre is 31 inside the edge and the shaft is 22
    // long.
    const QPointF centre = pointe - QPointF(ux, uy) * (s.taille + longueur);
    const QPointF queue = centre + QPointF(ux, uy) * s.taille;
    const EtatCanvas avant = c_.etat();
    c_.definir_epaisseur_crayon(std::max(1, s.epaisseur));
    c_.definir_style_crayon(StyleCrayon::plein);
    c_.definir_mode_crayon(ModeCrayon::copie);
    c_.definir_couleur_crayon(s.bord);
    const auto vers = [&](QPointF a, QPointF b) {
        c_.deplacer_vers(pixel(a).x(), pixel(a).y());
        c_.tracer_vers(pixel(b).x(), pixel(b).y());
    };
    vers(queue, pointe);
    // The two barbs, 30 degrees either side of the shaft, back inside.
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    for (int k : {-1, 1}) {
        // The reversed direction turned by 30 degrees either way. For an arrow pointing right, (1,
        // 0), the barbs run to about (-6.9, -4) and (-6.9, 4) from the tip.
        const double bx = -(ux * c30 - k * uy * s30), by = -(uy * c30 + k * ux * s30);
        vers(pointe, pointe + QPointF(bx, by) * barbe);
    }
    c_.definir_epaisseur_crayon(avant.epaisseur_crayon);
    c_.definir_mode_crayon(avant.mode_crayon);
    c_.definir_couleur_crayon(avant.couleur_crayon);
    // "Lignes" goes on from the previous sample.
    c_.deplacer_vers(avant.position.x(), avant.position.y());
    return {arrondi(centre.x()), arrondi(centre.y())};
}

void DessinXY::points()
{
    agrandir_points(points_, p_.nb_analyse);
    const int nb = std::max(p_.nb_analyse, 0);
    // Flags are indexed like the points, by analysis from 1; entry 0 stays unused.
    r_.dessines.assign(static_cast<size_t>(nb) + 1, 0);
    const Grille& table = p_.tableau.analyses;
    ParcoursXY parcours(p_, o_);
    const auto cellule = [&](int c, int i) { return c >= 0 ? table.cellule(c, i) : QStringView(); };

    // Unless marks are kept, each point is reset, which also forgets the labels moved by hand.
    if (!o_.garder_marques) {
        for (int i = 1; i <= nb; ++i)
            points_[static_cast<size_t>(i)] = point_dessin{};
    }
    // With no analysis, or no row holding both values, the pass stops before the extents are
    // written, so those already in the grid stay. Keeping the marks skips the search for a pair
    // and goes on regardless.
    if (nb <= 0 || !(o_.garder_marques || parcours.une_paire(nb))) {
        r_.nb_points = 0;
        return;
    }

    const int c_xy = table.colonneEntete(u"XY");
    static const char16_t* colonnes_etiquette[] = {u"Libellé", u"Nom", u"n"};
    // Choices 1 to 3 pick a column, and another value means no label text. The range test protects
    // the array index.
    const int c_etiquette = o_.contenu_etiquettes >= 1 && o_.contenu_etiquettes <= 3
                                ? table.colonneEntete(colonnes_etiquette[o_.contenu_etiquettes - 1])
                                : -1;
    const int h_etiquette = entier(o_.taille_etiquettes, 25, o_.noms_champs.taille_etiquettes);
    const int angle = entier(o_.angle_etiquettes, 0, o_.noms_champs.angle_etiquettes) * 10;
    EtenduesXY etendues(cadre_.log_x, cadre_.log_y);
    // Holds the size of the last symbol drawn, which serves for circling a sample that has no
    // symbol of its own.
    int taille_cercle = 10;
    bool premier = true;

    for (int i = 1; i <= nb; ++i) {
        const LigneXY l = parcours.ligne(i);
        mx_ += l.manque_x;
        my_ += l.manque_y;
        // Taken before the frame is consulted: samples beyond the bounds still widen the extents,
        // which lets a later zoom reach them.
        etendues.ajouter(l);
        const bool montre = l.montre;
        const int g = l.g;
        // Inside the frame a sample sits where its values put it; beyond a
        // bound it is shown at the edge with an arrow; at or below 0 on a
        // logarithmic axis it has no place and is left out.
        const PositionEchantillonXY place = placer_echantillon(cadre_, l.x, l.y);
        // Fallback for a sample outside the frame, so that its point is stored with a position in
        // any case. An inside sample takes the place already computed, and a drawn outside one the
        // end of its arrow.
        QPoint p = position(l.x, l.y);
        if (place.place == PlaceXY::dedans) p = QPoint(arrondi(place.point.x()), arrondi(place.point.y()));
        const bool dessine = montre && !classes_dessinees() && place.place != PlaceXY::non_positif;
        if (montre && !classes_dessinees() && place.place == PlaceXY::non_positif) ++r_.non_positifs;
        const SymboleXY* s_dessin = dessine ? &style(g, parcours.groupe()) : nullptr;
        if (dessine && place.place == PlaceXY::hors_bornes) {
            ++r_.hors_bornes;
            // The symbol's place replaces the sample's own, so the stored point, the label and the
            // circle all follow what is seen on the drawing.
            p = fleche_bord(*s_dessin, place);
        }
        point_dessin& pt = points_[static_cast<size_t>(i)];
        pt.x = p.x();
        pt.y = p.y();
        // A label moved by hand keeps its own place; the others follow their sample each time.
        if (!pt.deplacee) {
            pt.etiquette_x = p.x();
            pt.etiquette_y = p.y();
        }
        pt.ligne = i;
        pt.code = QLatin1Char(' ');

        int rayon_cercle = taille_cercle;
        if (dessine) {
            const SymboleXY& s = *s_dessin;
            symbole(s, p.x(), p.y(), premier);
            premier = false;
            ++r_.nb_points_affiches;
            r_.dessines[static_cast<size_t>(i)] = 1;
            taille_cercle = rayon_cercle = s.taille;
            // Any mark in the "XY" column asks for this analysis's label.
            if (!vue_trim(cellule(c_xy, i)).isEmpty()) {
                const QString texte =
                    c_etiquette >= 0 ? trim_gauche_droite(cellule(c_etiquette, i)) : QString();
                c_.definir_hauteur_police(dim(h_etiquette));
                c_.definir_mode_crayon(ModeCrayon::copie);
                const Couleur couleur = couleur_selon_mode(
                    o_.etiquettes_couleur_fixe ? o_.couleur_etiquettes : s.bord, o_.mode_couleurs);
                if (!texte.isEmpty()) {
                    // By default the text starts 4 thousandths past the symbol's edge. A moved
                    // label gets a leader line from the symbol, a short underline of 20 and its
                    // text above that line.
                    int ex = p.x() + s.taille + 4, ey = p.y();
                    if (pt.deplacee) {
                        c_.definir_epaisseur_crayon(1);
                        const int lxe = pt.etiquette_x, lye = pt.etiquette_y;
                        ligne(p.x(), p.y(), lxe, lye + 5);
                        ligne(lxe, lye + 5, lxe + 20, lye + 5);
                        ex = lxe;
                        ey = lye - h_etiquette - 1;
                    }
                    texte_tourne(ex, ey, texte, angle, couleur);
                }
                // symbole() sets its own pen mode, but this returns to the one used for the rest
                // of the drawing.
                c_.definir_mode_crayon(ModeCrayon::masque);
            }
        }
        // Also circles samples of hidden groups when they fall inside the frame, at the size of
        // the last symbol drawn.
        if (o_.cercles && !classes_dessinees() && (dessine || place.place == PlaceXY::dedans)) {
            c_.definir_mode_crayon(ModeCrayon::copie);
            c_.definir_epaisseur_crayon(1);
            cercle_point(p.x(), p.y(), rayon_cercle);
        }
    }
    etendues.ecrire(axes_);
    r_.nb_points = nb;
}

void DessinXY::frequences()
{
    // Capped at 255, the same limit as in compteurs(), so the number announced is the number
    // drawn. Classes are read from index 1.
    const int k = std::min(entier(o_.nombre_classes, 8, o_.noms_champs.nombre_classes), 255);
    if (k <= 0 || !freq_) return;
    const int taille = entier(o_.taille_classes, 6, o_.noms_champs.taille_classes);
    const SymboleXY s{entier(o_.forme_classes, 4, o_.noms_champs.forme_classes),
                      false,
                      false,
                      true,
                      1,
                      dim(taille),
                      taille,
                      mode_couleur(o_.fond_classes),
                      o_.bord_classes};
    for (int j = 1; j <= k; ++j) {
        const FrequenceClasse& f = (*freq_)[static_cast<size_t>(j)];
        // Class centres go on the X axis and percentages on the Y axis, through the same frame as
        // the analyses.
        const QPoint p = position(f.centre, f.pourcentage);
        symbole(s, p.x(), p.y(), j == 1);
    }
}

void DessinXY::segment_libre()
{
    const SegmentXY& s = o_.segment;
    c_.definir_couleur_crayon(mode_couleur(o_.couleur_segment));
    c_.definir_epaisseur_crayon(entier(o_.epaisseur_segment, 2, o_.noms_champs.epaisseur_segment));
    QPointF a(s.x1, s.y1), b(s.x2, s.y2);
    // The clipping changes copies. The angle and the equation below use the original ends, so they
    // do not depend on how much of the segment is visible.
    if (couper_segment(rectangle_cadre(cadre_), a, b)) {
        c_.deplacer_vers(pixel(a).x(), pixel(a).y());
        c_.tracer_vers(pixel(b).x(), pixel(b).y());
    }
    int angle = entier(o_.angle_segment, 45, o_.noms_champs.angle_segment);
    // A vertical segment has neither slope nor equation: it keeps the angle from the options, and
    // the result texts are not set here.
    if (s.x2 != s.x1) {
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        milliemes_vers_donnees(cadre_, s.x1, s.y1, X1, Y1);
        milliemes_vers_donnees(cadre_, s.x2, s.y2, X2, Y2);
        // The ends are converted back to data first. Ends at (0, 1) and (2, 5) give a = 4 / 2 = 2
        // and b = 1 - 2 * 0 = 1. The angle further down is taken on screen instead, since the two
        // axes rarely share a scale.
        const double a = X2 != X1 ? (Y2 - Y1) / (X2 - X1) : 0;
        const double b = Y1 - a * X1;
        angle = angle_ecran(s.x1, s.y1, s.x2, s.y2);
        r_.angle_segment = QString::number(angle);
        r_.equation_segment = QStringLiteral("y = ") + format_general(a, 4) + QStringLiteral(" . x ") +
                              (b < 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) +
                              format_general(std::fabs(b), 4);
    }
    if (s.xt != 0 || s.yt != 0) {
        c_.definir_hauteur_police(dim(entier(o_.taille_titres, 42, o_.noms_champs.taille_titres)));
        c_.definir_gras(o_.titres_gras);
        texte_tourne(s.xt, s.yt, o_.texte_segment, angle * 10, mode_couleur(o_.couleur_segment));
    }
}

// The top-left corner of a legend of larg x haut thousandths: the first of
// the frame's corners, then of a grid over the frame, whose box holds no
// drawn sample; else the place that hides the fewest. Always inside the frame
// when it fits.
QPoint DessinXY::place_legende(int larg, int haut) const
{
    const QRectF cadre = rectangle_cadre(cadre_);
    constexpr int marge = 8;
    const int gauche = static_cast<int>(cadre.left()) + marge,
              haut_cadre = static_cast<int>(cadre.top()) + marge;
    // Never left of the starting margin: a legend wider than the frame overflows on the right
    // instead of moving out on the left. The next line does the same for the height.
    const int droite = std::max(gauche, static_cast<int>(cadre.right()) - marge - larg);
    const int bas = std::max(haut_cadre, static_cast<int>(cadre.bottom()) - marge - haut);
    // The order is a preference, as the first free place wins: top right, top left, bottom right,
    // bottom left, then the grid from right to left and top to bottom.
    std::vector<QPoint> essais = {{droite, haut_cadre}, {gauche, haut_cadre}, {droite, bas}, {gauche, bas}};
    constexpr int pas = 25;
    for (int y = haut_cadre; y <= bas; y += pas)
        for (int x = droite; x >= gauche; x -= pas)
            essais.emplace_back(x, y);
    // The two arrays are filled separately, so the shorter one sets the limit.
    const size_t n = std::min(points_.size(), r_.dessines.size());
    QPoint meilleur = essais.front();
    long long moins = -1;
    for (const QPoint& e : essais) {
        long long caches = 0;
        for (size_t k = 1; k < n; ++k) {
            if (!r_.dessines[k]) continue;
            const point_dessin& p = points_[k];
            // A symbol is hidden when its box meets the legend's.
            constexpr int rayon = 12;
            if (p.x + rayon >= e.x() && p.x - rayon <= e.x() + larg && p.y + rayon >= e.y() &&
                p.y - rayon <= e.y() + haut)
                ++caches;
        }
        // Without any drawn sample, the first trial, top right, is returned at once. Otherwise the
        // earliest place with the lowest count is kept.
        if (caches == 0) return e;
        if (moins < 0 || caches < moins) {
            moins = caches;
            meilleur = e;
        }
    }
    return meilleur;
}

void DessinXY::legende()
{
    namespace cg = col_groupes_xy;
    const int s = entier(o_.taille_legende, 25, o_.noms_champs.taille_legende);
    int x0 = entier(o_.legende_x, 730, o_.noms_champs.legende_x);
    int y0 = entier(o_.legende_y, 730, o_.noms_champs.legende_y);
    c_.definir_hauteur_police(dim(s));
    if (o_.legende_auto) {
        // Not placed by hand: a corner of the frame (or the nearest free
        // place) where it hides no sample.
        int n = 0, largeur_texte = 0;
        for (int g = 1; g < groupes_.RowCount(); ++g) {
            if (vue_trim(groupes_.cellule(cg::affiche, g)).isEmpty() ||
                vue_trim(groupes_.cellule(cg::legende, g)).isEmpty())
                continue;
            ++n;
            // Measured with the legend's font height, which has to be set before this loop.
            largeur_texte = std::max(largeur_texte, c_.largeur_texte(groupes_.Cells(cg::legende, g)));
        }
        if (n == 0) return;
        // The text starts 40 after the left edge, with the symbol centred at 20, and 5 are left at
        // its end; each entry takes s in height. Three entries at size 25 need 75. These offsets
        // must match those used when drawing the entries below.
        const QPoint coin = place_legende(40 + mid(largeur_texte) + 5, n * s);
        x0 = coin.x();
        y0 = coin.y();
        r_.legende = coin;
    }
    int j = -1;
    for (int g = 1; g < groupes_.RowCount(); ++g) {
        if (vue_trim(groupes_.cellule(cg::affiche, g)).isEmpty() ||
            vue_trim(groupes_.cellule(cg::legende, g)).isEmpty())
            continue;
        // Advances before the group is looked up, so the rows stay aligned with the height counted
        // for the automatic place.
        ++j;
        // Goes back through the group text, as the samples do, so that a repeated group shows the
        // symbol its samples really have.
        const int G = ligne_groupe(groupes_, groupes_.cellule(cg::groupe, g));
        if (G <= 0) continue;
        const SymboleXY& st = style(G, groupes_.Cells(cg::groupe, g));
        const int x = x0 + 20, y = y0 + j * s;
        if (o_.relier_points && !o_.barres) {
            // A piece of the group's line stands for it.
            symbole(st, x - 10, y + s / 2, true);
            symbole(st, x + 10, y + s / 2, false);
        } else {
            symbole(st, x, y + s / 2, true);
        }
        const Couleur texte = o_.legende_en_couleur ? st.bord : o_.couleur_titres;
        texte_oriente(c_, dim(x + 20), dim(y), groupes_.Cells(cg::legende, g), 0, texte, clWhite,
                      transparent() ? StyleBrosse::vide : StyleBrosse::plein, ModeCrayon::copie);
    }
}

void DessinXY::titres_axes()
{
    // A positive isotopes setting forces the delta titles, 0 lets a leading "d" in either title
    // decide, and a negative one keeps plain titles.
    const bool delta = o_.isotopes > 0 || (o_.isotopes == 0 && (o_.titre_axe_x.startsWith(QLatin1Char('d')) ||
                                                                o_.titre_axe_y.startsWith(QLatin1Char('d'))));
    if (delta) {
        titres_delta();
        return;
    }
    const int s = entier(o_.taille_titres, 42, o_.noms_champs.taille_titres);
    const Couleur couleur = mode_couleur(o_.couleur_titres);
    c_.definir_hauteur_police(dim(s));
    c_.definir_couleur_police(couleur);
    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::vide);
    c_.definir_gras(o_.titres_gras);
    c_.texte_dans_rectangle(0, dim(940), larg_, haut_, o_.titre_axe_x, AlignementRectangle::centre);
    if (o_.unites_visibles) {
        // After the centred title, a short title ("K") included.
        const int fin_titre = larg_ / 2 + c_.largeur_texte(o_.titre_axe_x) / 2 + dim(s) / 4;
        c_.definir_hauteur_police(dim(s) * 2 / 3);
        const QString& u = o_.unite_titre_x;
        const int L = static_cast<int>(o_.titre_axe_x.size());
        // Takes the further of an estimate from the number of characters and the measured end of
        // the title. For 10 characters at size 42 the estimate is 500 + 140 = 640; wide letters
        // may go past it.
        c_.texte_dans_rectangle(std::max(dim(500 + L * s * 20 / 60), fin_titre), dim(949), larg_, haut_, u,
                                AlignementRectangle::gauche);
    }
    c_.definir_hauteur_police(dim(s));
    texte_oriente(c_, dim(5), dim(550), o_.titre_axe_y, 900, couleur, clWhite, StyleBrosse::vide,
                  ModeCrayon::copie);
    if (o_.unites_visibles) {
        c_.definir_hauteur_police(dim(s) * 2 / 3);
        // Frequencies are percentages of the analyses counted.
        const QString u = classes_dessinees() ? QStringLiteral("(%)") : o_.unite_titre_y;
        const int L = static_cast<int>(o_.titre_axe_y.size());
        // The title reads upwards, so the unit after it needs a smaller Y: 490 - 210 = 280 for 10
        // characters at size 42.
        texte_oriente(c_, dim(15), dim(490 - L * s * 20 / 40), u, 900, couleur, clWhite, StyleBrosse::vide,
                      ModeCrayon::copie);
    }
}

void DessinXY::titres_delta()
{
    const int H = dim(entier(o_.taille_titres, 42, o_.noms_champs.taille_titres));
    const Couleur couleur = mode_couleur(o_.couleur_titres);
    c_.definir_police(o_.police_textes);
    c_.definir_couleur_police(couleur);
    c_.definir_couleur_brosse(clWhite);
    c_.definir_gras(o_.titres_gras);
    const auto piece = [&](int x, int y, int hauteur, const QString& t, int angle) {
        c_.definir_hauteur_police(hauteur);
        texte_oriente(c_, dim(x), dim(y), t, angle, couleur, clWhite, StyleBrosse::vide, ModeCrayon::copie);
    };
    // δ, the mass number as an exponent, the element, ‰ and the reference.
    const auto titre = [&](const QString& T, const int(&pos)[5][2], int angle) {
        // A title starting with another "d" leaves the mass number and the element blank. What
        // follows "%" is the reference; without "%" the whole title is written in that place.
        const bool o18 = T.startsWith(QLatin1String("d18O")), h2 = T.startsWith(QLatin1String("d2H"));
        const qsizetype pourcent = T.indexOf(QLatin1Char('%'));
        piece(pos[0][0], pos[0][1], H, QString(QChar(0x03B4)), angle);
        piece(pos[1][0], pos[1][1], H / 2,
              o18  ? QStringLiteral("18")
              : h2 ? QStringLiteral(" 2")
                   : QString(),
              angle);
        piece(pos[2][0], pos[2][1], H,
              o18  ? QStringLiteral("O")
              : h2 ? QStringLiteral("H")
                   : QString(),
              angle);
        piece(pos[3][0], pos[3][1], H * 2 / 3, QString(QChar(0x2030)), angle);
        piece(pos[4][0], pos[4][1], H * 2 / 3, pourcent >= 0 ? T.mid(pourcent + 1) : T, angle);
    };
    static const int pos_x[5][2] = {{430, 935}, {450, 935}, {465, 935}, {495, 947}, {525, 947}};
    // The same five pieces as for X, laid out upwards: Y decreases from one to the next because
    // the text is turned by 90 degrees.
    static const int pos_y[5][2] = {{5, 550}, {5, 530}, {5, 515}, {17, 485}, {17, 455}};
    if (o_.titre_axe_x.startsWith(QLatin1Char('d'))) {
        titre(o_.titre_axe_x, pos_x, 0);
    } else {
        c_.definir_hauteur_police(H);
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.texte_dans_rectangle(0, dim(940), larg_, haut_, o_.titre_axe_x, AlignementRectangle::centre);
    }
    // Each axis is decided alone, so a delta title can face a plain one.
    if (o_.titre_axe_y.startsWith(QLatin1Char('d')))
        titre(o_.titre_axe_y, pos_y, 900);
    else
        piece(5, 550, H, o_.titre_axe_y, 900);
}

void DessinXY::compteurs()
{
    // Plural and singular use different phrases, and 0 gives an empty text.
    const auto manquantes = [](int n, const QString& nom) {
        if (n > 1)
            return QString::number(n) + QLatin1Char(' ') + ww(843) + QLatin1Char(' ') + nom +
                   QLatin1Char(' ') + ww(844);
        if (n == 1)
            return QStringLiteral("1 ") + ww(847) + QLatin1Char(' ') + nom + QLatin1Char(' ') + ww(842);
        return QString();
    };
    r_.manquantes_x = manquantes(mx_, o_.colonne_x);
    r_.manquantes_y = manquantes(my_, o_.colonne_y);
    // When only Y values are missing, their message moves to the first slot, so that slot is never
    // empty while the second is filled.
    if (mx_ == 0 && my_ > 0) {
        r_.manquantes_x = r_.manquantes_y;
        r_.manquantes_y.clear();
    }
    if (p_.nb_analyse <= 0) return;
    // With classes drawn, the count speaks of classes and of the analyses counted in them, and the
    // missing-value messages are dropped.
    if (classes_dessinees()) {
        const int k = std::min(entier(o_.nombre_classes, 8, o_.noms_champs.nombre_classes), 255);
        r_.texte_compte = ww(2311).arg(std::max(k, 0)).arg(o_.frequences_comptees);
        r_.manquantes_x.clear();
        r_.manquantes_y.clear();
        return;
    }
    // The missing-value messages remain only when some analysis was not drawn; once all are, there
    // is nothing to explain.
    if (r_.nb_points_affiches != p_.nb_analyse) {
        r_.texte_compte = QString::number(r_.nb_points_affiches) + ww(729) + ww(846) + QLatin1Char(' ') +
                          QString::number(p_.nb_analyse);
    } else {
        r_.texte_compte = QString::number(r_.nb_points_affiches) + ww(729);
        r_.manquantes_x.clear();
        r_.manquantes_y.clear();
    }
    // Why some were left out or shown at the edge.
    QStringList ecartes;
    if (r_.non_positifs > 0) ecartes << QString::number(r_.non_positifs) + ww(2030);
    if (r_.hors_bornes > 0) ecartes << QString::number(r_.hors_bornes) + ww(2031);
    r_.ecartes = ecartes.join(QLatin1Char('\n'));
    if (r_.nb_points_affiches == 0 && !classes_dessinees() && o_.message_si_vide)
        r_.message_vide =
            o_.colonne_x + QStringLiteral(" / ") + o_.colonne_y + QStringLiteral("   ") + ww(728);
}

} // namespace

// Reads the extents without drawing anything and writes them into axes. It returns false, leaving
// axes untouched, when no analysis has both values; bornes_log() depends on that answer.
bool etendues_xy(const Projet& p, const OptionsDessinXY& o, Grille& axes)
{
    // A local collector, dropped on return: what it gathers during this reading is not passed on
    // to the caller.
    ProblemesDessin notes;
    InviteDessin muette(notes);
    InviteTemporaire garde(muette);
    const int nb = std::max(p.nb_analyse, 0);
    ParcoursXY parcours(p, o);
    if (nb <= 0 || !parcours.une_paire(nb)) return false;
    EtenduesXY e(o.log_en_x, o.log_en_y);
    for (int i = 1; i <= nb; ++i)
        e.ajouter(parcours.ligne(i));
    e.ecrire(axes);
    return true;
}

// Copies text cell by cell over the source's size. The target is neither resized nor cleared here,
// so its cells beyond that size keep their content.
void reporter_grille(Grille& cible, const Grille& source)
{
    for (int r = 0; r < source.RowCount(); ++r)
        for (int c = 0; c < source.ColCount(); ++c)
            cible.setCells(c, r, source.Cells(c, r));
}

ResultatXY dessiner_xy(const Projet& p, const OptionsDessinXY& o, QChar mode, Canvas& canvas, int larg,
                       int haut, const TableFrequences* frequences, ProblemesDessin& problemes)
{
    // Declared before the drawing and destroyed after it, so the collector is in place for the
    // whole of tout(). frequences may be null, in which case no classes are drawn.
    InviteDessin notes(problemes);
    InviteTemporaire garde(notes);
    return DessinXY(p, o, mode, canvas, larg, haut, frequences, problemes).tout();
}
