/*
 * Turns each numbered water into two touching bars of equal length, cut into the whole per cent
 * shares of its cations above and its anions below. dessiner_stabler builds a DessinStabler for
 * one drawing; its tout() sets the canvas up, reads the typed settings, asks the Stiff layout for
 * the columns, then draws the titles and each place. A place goes from the table through
 * ions_stabler and parts_stabler to barre. Positions are kept in thousandths and become pixels
 * through dim, while mid brings pixel sizes back. The sizes, the water list and the alkalinity
 * flag are members that tout() must fill before titres and place read them.
 */
#include "render/stadler_dessin.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "render/stiff_dessin.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::array<int, 5> parts_stabler(const std::array<double, 5>& valeurs)
{
    // A negative or endless concentration has no share of a sum: it would
    // draw a segment backwards or none at all.
    std::array<double, 5> v{};
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = std::isfinite(valeurs[i]) && valeurs[i] > 0 ? valeurs[i] : 0;
    const double somme = std::accumulate(v.begin(), v.end(), 0.0);
    std::array<int, 5> p{};
    // Finite values can still add up to infinity, so the sum is tested again; either way the bar
    // stays empty instead of dividing by an unusable sum.
    if (!(somme > 0.00001) || !std::isfinite(somme)) return p;
    for (size_t i = 0; i < v.size(); ++i)
        p[i] = static_cast<int>(std::nearbyint(100 * v[i] / somme));
    // max_element gives the first of equal shares. Values 1, 1, 1, 0, 0 round to 33, 33, 33 and
    // the first becomes 100 - 66 = 34; 306, 306, 388 round to 31, 31, 39, one too many, and the
    // last becomes 38.
    const auto plus_grande = std::max_element(p.begin(), p.end());
    *plus_grande = 100 - (std::accumulate(p.begin(), p.end(), 0) - *plus_grande);
    return p;
}

// The order of each array is a contract with segments_cations and segments_anions, which pick
// shares by index: moving an ion here alone would paint it in another's colour and name. It also
// decides which of two equal largest shares takes the rounding remainder.
IonsStabler ions_stabler(const Grille& analyses, int ligne, const QString& alcalinite)
{
    const auto meq = [&](const char16_t* nom) {
        return valeur_meq(analyses, QString::fromUtf16(nom), ligne);
    };
    IonsStabler i;
    i.cations = {meq(u"Ca"), meq(u"Mg"), meq(u"Na"), meq(u"K"), meq(u"H3O+")};
    i.anions = {meq(u"Cl"), valeur_meq(analyses, alcalinite, ligne), meq(u"SO4"), meq(u"NO3"), meq(u"OH-")};
    return i;
}

namespace {

// One segment of a bar: where its share sits in IonsStabler, its panel and name.
struct Segment {
    size_t indice;
    // A pointer to member lets the tables below be constants while the colours are read from the
    // options of the current drawing.
    PanneauIon OptionsStabler::*panneau;
    const char16_t* nom; // null: the alkalinity text of the window
};

// Left to right: Ca, Mg, K, Na, H3O+ above; alkalinity, SO4, NO3, Cl, OH- below.
constexpr Segment segments_cations[] = {{0, &OptionsStabler::ion_ca, u"Ca"},
                                        {1, &OptionsStabler::ion_mg, u"Mg"},
                                        {3, &OptionsStabler::ion_k, u"K"},
                                        {2, &OptionsStabler::ion_na, u"Na"},
                                        {4, &OptionsStabler::ion_h, u"H3O+"}};
// Drawing order and array order differ: alkalinity is share 1 but comes first, and Cl is share 0
// but comes fourth.
constexpr Segment segments_anions[] = {{1, &OptionsStabler::ion_alk, nullptr},
                                       {2, &OptionsStabler::ion_so4, u"SO4"},
                                       {3, &OptionsStabler::ion_no3, u"NO3"},
                                       {0, &OptionsStabler::ion_cl, u"Cl"},
                                       {4, &OptionsStabler::ion_oh, u"OH-"}};

// In thousandths. It is both the height of a bar and the offset of the lower one, so the two bars
// touch.
constexpr int epaisseur_barre = 20;

// Holds references to the caller's project, options, canvas and problem list, so it must not
// outlive the call that made it.
class DessinStabler : Echelle {
public:
    DessinStabler(const Projet& p, const OptionsStabler& o, QChar mode, Canvas& c, int larg, int haut,
                  ProblemesDessin& pb)
        : Echelle(larg, haut), p_(p), o_(o), mode_(mode), c_(c), larg_(larg), haut_(haut), pb_(pb)
    {
    }
    void tout();

private:
    int entier(const QString& t, int defaut, const char16_t* champ)
    {
        return pb_.entier(t, defaut, QString::fromUtf16(champ));
    }
    // Text at (x, y) thousandths: 'g' ends at the point, 'd' starts there;
    // 'h' above the point, 'b' below it.
    void texte(int x, int y, const QString& t, char h, char v)
    {
        if (t.isEmpty()) return;
        using namespace alignement;
        // The flags name the edge of the text that sits on the point, hence the crossing: a text
        // that ends at x is aligned on its right edge, one that stands above y on its bottom edge.
        const int a = (h == 'g' ? droite : gauche) | (v == 'h' ? bas : haut);
        c_.definir_style_brosse(StyleBrosse::vide);
        // The alignment is put back after the text, but the brush stays empty: whoever fills a
        // shape next must set it solid again.
        const int avant = c_.definir_alignement_texte(a);
        c_.texte(dim(x), dim(y), t);
        c_.definir_alignement_texte(avant);
    }
    QString nom_eau(int ligne) const;
    void titres(const DispositionStiff& d);
    void place(const DispositionStiff& d, int indice, int j);
    // One bar from (x0, y) of width w; written outside, the names go above
    // the upper bar (dessus) and below the lower one.
    void barre(int x0, int y, int w, const std::array<int, 5>& parts, const Segment (&segments)[5],
               bool dessus);

    const Projet& p_;
    const OptionsStabler& o_;
    QChar mode_;
    Canvas& c_;
    int larg_, haut_;
    ProblemesDessin& pb_;
    int taille_noms_ = 30, taille_titre_ = 32;
    // Analysis rows in the order of their places; place k is at index k - 1.
    QList<int> lignes_;
    bool alcalinite_presente_ = true;
};

void DessinStabler::tout()
{

    c_.definir_couleur_brosse(clWhite);
    c_.definir_style_brosse(StyleBrosse::plein);
    c_.definir_epaisseur_crayon(1);
    c_.definir_mode_crayon(ModeCrayon::masque);
    c_.definir_police(o_.police_options);
    c_.definir_couleur_police(clBlack);
    c_.definir_couleur_crayon(clBlack);
    c_.definir_style_crayon(StyleCrayon::plein);
    if (mode_ == QLatin1Char('E')) c_.rectangle(0, 0, dim(1000), dim(mid(haut_)));

    lignes_ = lignes_stiff(p_);
    // An empty selection is worth a note only when there are analyses to choose from.
    if (lignes_.isEmpty() && p_.nb_analyse > 0) pb_.noter(ww(816));
    taille_noms_ = entier(o_.hauteur_noms, 30, u"taille des noms");
    taille_titre_ = entier(o_.hauteur_titre, 32, u"Taille");
    const double pas = str_en_reel(o_.pas_vertical);
    int h = 100;
    // Text that gives no finite number of at least 1 keeps the pitch of 100 and is noted. The cap
    // at 100000 comes before the cast, since a double too large for an int has no defined
    // conversion.
    if (std::isfinite(pas) && pas >= 1)
        h = static_cast<int>(std::nearbyint(std::min(pas, 100000.0)));
    else
        pb_.noter(ww(1448).arg(o_.pas_vertical));
    // Looked up once for the whole drawing, so a missing column is noted once and not for each
    // water; place() then passes an empty column name.
    alcalinite_presente_ = p_.tableau.analyses.colonneEntete(o_.colonne_alcalinite.trimmed()) >= 0;
    if (!alcalinite_presente_ && !lignes_.isEmpty()) pb_.noter(ww(1449).arg(o_.colonne_alcalinite));

    const int etendue = mid(o_.format_a4 == 0 ? larg_ : haut_);
    const DispositionStiff d =
        disposition_stiff(static_cast<int>(lignes_.size()), h, etendue, false, 12, 170);
    titres(d);
    for (int i = 0; i < d.colonnes.size(); ++i)
        for (int j = 1; j <= d.colonnes[i].nb; ++j)
            place(d, i, j);
}

void DessinStabler::titres(const DispositionStiff& d)
{
    const int t = d.decalage_titre;
    // The word "Stabler" takes the title's size and weight, the title drawn or not.
    c_.definir_hauteur_police(dim(taille_titre_));
    c_.definir_couleur_police(o_.couleur_noms);
    c_.definir_gras(o_.titre_gras);
    if (o_.titre_montre) {
        static const AlignementRectangle alignements[] = {
            AlignementRectangle::droite, AlignementRectangle::centre, AlignementRectangle::gauche};
        // The clamp keeps a position outside 0 to 2 from reading past the table.
        const AlignementRectangle a = alignements[std::clamp(o_.position_titre, 0, 2)];
        c_.definir_style_brosse(StyleBrosse::vide);
        c_.texte_dans_rectangle(10, dim(d.haut - t), dim(950), dim(taille_titre_ + d.haut - t), o_.titre, a);
    }
    if (o_.nom_diagramme) {
        c_.definir_couleur_police(0x808080);
        texte(30, d.haut, QStringLiteral("Stabler"), 'd', 'h');
    }
}

QString DessinStabler::nom_eau(int ligne) const
{
    static const char16_t* const colonnes[] = {nullptr, u"Libellé", u"Nom", u"n", u"Date"};
    const int choix = o_.texte_points;
    // Choice 0 means no name, so the null first entry is never read. A place without a water, or a
    // column missing from the table, gives an empty name too.
    if (choix < 1 || choix > 4 || ligne <= 0) return {};
    const Grille& g = p_.tableau.analyses;
    const int col = g.colonneEntete(QString::fromUtf16(colonnes[choix]));
    return col < 0 ? QString() : g.cellule(col, ligne).toString();
}

void DessinStabler::place(const DispositionStiff& d, int indice, int j)
{
    const ColonneStiff& col = d.colonnes[indice];
    const int y = d.haut + (j - 1) * d.pas;
    // Places follow the numbers without gaps: no water twice, none left out.
    const int k = indice * d.par_colonne + j;
    const int ligne = k <= lignes_.size() ? lignes_[k - 1] : 0;

    c_.definir_hauteur_police(dim(taille_noms_));
    c_.definir_couleur_police(o_.couleur_noms);
    c_.definir_gras(false);
    const QString nom = nom_eau(ligne);
    // The name ends at the bar's left edge; the added blank keeps the two apart.
    if (!nom.isEmpty()) texte(col.x0, y, nom + QLatin1Char(' '), 'g', 'b');
    if (ligne <= 0) return;

    IonsStabler ions = ions_stabler(p_.tableau.analyses, ligne,
                                    alcalinite_presente_ ? o_.colonne_alcalinite.trimmed() : QString());
    barre(col.x0, y, col.largeur, parts_stabler(ions.cations), segments_cations, true);
    barre(col.x0, y + epaisseur_barre, col.largeur, parts_stabler(ions.anions), segments_anions, false);
}

void DessinStabler::barre(int x0, int y, int w, const std::array<int, 5>& parts, const Segment (&segments)[5],
                          bool dessus)
{
    int cumul = 0;
    // Where the next name may start at the earliest, carried from one segment to the next.
    int fin_nom = x0;
    for (const Segment& s : segments) {
        const int p = parts[s.indice];
        // Each end from the running total: the shares fill the whole bar, the
        // two bars end together.
        const int x = x0 + cumul * w / 100;
        // For a width of 170 and shares 34, 33, 33 the ends fall at 57, 113 and 170; cutting each
        // width by itself would give 57 + 56 + 56 = 169.
        cumul += p;
        const int x2 = x0 + cumul * w / 100;
        // An ion without a share gets neither segment nor name and leaves fin_nom as it was.
        if (p <= 0) continue;
        const PanneauIon& panneau = o_.*(s.panneau);
        c_.definir_couleur_brosse(panneau.fond);
        // Set for each segment, because texte() left the brush empty after the previous name.
        c_.definir_style_brosse(StyleBrosse::plein);
        c_.remplir_rectangle(dim(x), dim(y), dim(x2), dim(y + epaisseur_barre));

        const QString nom = s.nom ? QString::fromUtf16(s.nom) : o_.nom_alcalinite;
        // The font is set before the widths are measured, as place() left it at the size of the
        // water names.
        c_.definir_hauteur_police(dim(15));
        c_.definir_gras(false);
        const int largeur_nom = mid(c_.largeur_texte(nom));
        // A blank between two names, so that narrow segments do not read as one word.
        const int blanc = mid(c_.largeur_texte(QStringLiteral(" ")));
        // Centred on the segment, but never left of its start or of the previous name's end. For a
        // segment from 100 to 104 and a name 20 wide the centre gives 92, so the name starts at
        // 100, or at 110 if the previous one ends there; it may overrun its segment on the right.
        const int tx = std::max({(x + x2) / 2 - largeur_nom / 2, x, fin_nom});
        if (o_.noms_exterieurs) {
            c_.definir_couleur_police(o_.couleur_noms);
            if (dessus)
                texte(tx, y, nom, 'd', 'h');
            else
                texte(tx, y + epaisseur_barre, nom, 'd', 'b');
        } else {
            c_.definir_couleur_police(panneau.texte);
            texte(tx, y + 5, nom, 'd', 'b');
        }
        fin_nom = tx + largeur_nom + blanc;
    }
}

} // namespace

void dessiner_stabler(const Projet& p, const OptionsStabler& o, QChar mode, Canvas& canvas, int larg,
                      int haut, ProblemesDessin& problemes)
{
    DessinStabler(p, o, mode, canvas, larg, haut, problemes).tout();
}
