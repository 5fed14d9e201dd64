/*
 * Writes the water types and their boundaries over the Piper plots, and computes and draws the
 * user's ternary diagram. Positions are in thousandths of the drawing; the scale turns them into
 * pixels once the margin has been added to y. For the ternary, a row of the analysis table becomes
 * three scaled quantities, then percentages through the ordinary Piper computation, while the
 * definition supplies coloured surfaces, lines and texts. The canvas state is shared: texts take
 * the current pen colour, and each routine leaves some pen or brush settings changed. Symmetry
 * swaps quantities and side texts, and mirrors x as 1000 - x.
 */
#include "render/piper_types_dessin.h"

#include "core/colonnes.h"
#include "core/colonnes_grille.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/ternaire_fichier.h"
#include "render/ternaire_zones.h"

#include <algorithm>
#include <cmath>

namespace {

// Red sits in the low byte and blue in the high one, hence navy as 0x800000.
constexpr Couleur marine_types = 0x800000;
constexpr Couleur rouge_vif = 0x0000FF;

// The margin is in thousandths too, so it is added before scaling, and to y alone.
void ligne(const ContextePiper& ctx, int x1, int y1, int x2, int y2)
{
    ctx.canvas.deplacer_vers(ctx.echelle.dim(x1), ctx.echelle.dim(y1 + ctx.marge));
    ctx.canvas.tracer_vers(ctx.echelle.dim(x2), ctx.echelle.dim(y2 + ctx.marge));
}

// A polyline through n points given in thousandths.
void polyligne(const ContextePiper& ctx, std::initializer_list<QPoint> points)
{
    // The list must hold at least one point, since the first is read before any test.
    const QPoint* p = points.begin();
    ctx.canvas.deplacer_vers(ctx.echelle.dim(p->x()), ctx.echelle.dim(p->y() + ctx.marge));
    for (++p; p != points.end(); ++p)
        ctx.canvas.tracer_vers(ctx.echelle.dim(p->x()), ctx.echelle.dim(p->y() + ctx.marge));
}

// Text in thousandths, in the pen's colour, on white or on nothing.
void texte(const ContextePiper& ctx, int x, int y, const QString& t, int angle, bool opaque)
{
    texte_oriente(ctx.canvas, ctx.echelle.dim(x), ctx.echelle.dim(y + ctx.marge), t, angle,
                  ctx.canvas.etat().couleur_crayon, clWhite, opaque ? StyleBrosse::plein : StyleBrosse::vide,
                  ModeCrayon::copie);
}

// The water types of the full diagram: anchor, first message, line count.
struct BlocTypes {
    // Line n of a block shows message premier + n at y + n * p, p being the text height: {455,
    // 294, 900, 4} with p = 25 puts messages 900 to 903 at y = 294, 319, 344 and 369.
    int x, y;
    int premier, nombre;
};
// The ranges follow each other without gap or overlap from message 898 to 928; a changed count
// must keep step with the message numbering.
const BlocTypes blocs_types[] = {
    {572, 117, 898, 2}, {455, 294, 900, 4}, {360, 450, 904, 3}, {544, 431, 907, 5}, {452, 610, 912, 3},
    {135, 432, 915, 2}, {752, 432, 917, 2}, {214, 638, 919, 1}, {117, 816, 920, 1}, {330, 803, 921, 2},
    {225, 742, 923, 3}, {453, 932, 926, 2}, {703, 641, 928, 1},
};

void textes_types(const ContextePiper& ctx)
{
    Canvas& c = ctx.canvas;
    c.definir_couleur_crayon(couleur_selon_mode(marine_types, ctx.options.mode_couleur));
    // p stays in thousandths because it is also the line spacing; only the font call needs pixels.
    const int p =
        ctx.problemes.entier(ctx.options.hauteur_etiquettes, 25, ctx.options.noms_champs.hauteur_types_eaux);
    c.definir_hauteur_police(ctx.echelle.dim(p));
    const auto ecrire = [&](int x, int y, int message) { texte(ctx, x, y, ww(message), 0, true); };
    for (const BlocTypes& b : blocs_types)
        for (int n = 0; n < b.nombre; ++n)
            ecrire(b.x, b.y + n * p, b.premier + n);
    ecrire(580, 810 + p, 929);
    // The three lines of this block step to the left as they go down.
    ecrire(693 + 15, 742, 930);
    ecrire(693 + 5, 742 + p, 931);
    ecrire(693, 742 + 2 * p, 932);
    ecrire(800, 816, 933);

    // These leader lines have fixed ends, which do not follow the text height, and a width of one
    // pixel at any scale.
    c.definir_mode_crayon(ModeCrayon::copie);
    c.definir_epaisseur_crayon(1);
    ligne(ctx, 501, 152, 563, 138);
    ligne(ctx, 243, 452, 309, 485);
    ligne(ctx, 691, 487, 745, 459);
    ligne(ctx, 500, 819, 500, 927);
}

} // namespace

// The texts need the full diagram with both orientations at 0, as their places only fit that case.
// The boundaries are drawn for any orientation, and a note is added when either one differs from
// 0.
void dessiner_types_eaux(const ContextePiper& ctx)
{
    const OptionsPiper& o = ctx.options;
    Canvas& c = ctx.canvas;
    const bool orientations_usuelles = o.orientation_cations == 0 && o.orientation_anions == 0;
    if (orientations_usuelles && o.disposition == 0) textes_types(ctx);

    // The pen is set again in full, because textes_types may have left it navy and one pixel wide.
    c.definir_mode_crayon(ModeCrayon::copie);
    c.definir_couleur_crayon(couleur_selon_mode(rouge_vif, o.mode_couleur));
    c.definir_epaisseur_crayon(2);
    c.definir_style_crayon(StyleCrayon::plein);
    const bool ternaire = o.disposition == 3;
    // Each single-triangle set is three branches meeting at (409, 587). The ternary layout borrows
    // the set of layout 1, or that of layout 2 under symmetry.
    if (o.disposition == 1 || (ternaire && !o.symetrie)) {
        polyligne(ctx, {{230, 587}, {409, 587}, {587, 901}});
        polyligne(ctx, {{409, 587}, {587, 276}});
    } else if (o.disposition == 2 || ternaire) {
        polyligne(ctx, {{318, 433}, {409, 587}, {228, 900}});
        polyligne(ctx, {{409, 587}, {767, 587}});
    } else if (o.disposition == 0) {
        polyligne(ctx, {{79, 845}, {302, 845}, {371, 726}});
        polyligne(ctx, {{334, 897}, {302, 845}});
        polyligne(ctx, {{896, 812}, {704, 812}, {655, 899}});
        polyligne(ctx, {{640, 700}, {704, 812}});
        polyligne(ctx, {{399, 676}, {515, 477}, {614, 654}});
    }
    if (!orientations_usuelles) ctx.problemes.noter(QLatin1Char(' ') + ww(1450));
}

namespace {

// A factor typed with either decimal separator; a text that is not a number
// is noted and leaves the quantity unscaled.
double facteur(const QString& texte, const QString& champ, ProblemesDessin& problemes)
{
    QString t = trim_gauche_droite(texte);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) return v;
    problemes.noter(ww(1428).arg(texte, champ));
    return 1;
}

// Gives value * factor / divisor: a value of 20 with factor 5 and divisor 2 gives 50. An empty
// column name counts as 0, and a zero divisor is skipped.
double grandeur(const Grille& analyses, const QString& colonne, const QString& unite, const QString& fois,
                const QString& diviseur, const QString& nom_facteur, int ligne, ProblemesDessin& problemes)
{
    const QString nom = trim_gauche_droite(colonne);
    double q = 0;
    if (!nom.isEmpty()) {
        const QString u = trim_gauche_droite(unite);
        if (u == u"2")
            q = valeur_meq(analyses, nom, ligne);
        else if (u == u"3")
            q = valeur_mmol(analyses, nom, ligne);
        else
            q = valeur(analyses, nom, ligne);
    }
    // The factor is read even without a column, so an unreadable one is still noted.
    q *= facteur(fois, nom_facteur, problemes);
    const double d = str_en_reel(diviseur);
    if (d != 0) q /= d;
    return q;
}

} // namespace

GrandeursTernaire grandeurs_ternaire(const OptionsPiper& o, const Grille& analyses, int ligne,
                                     ProblemesDessin& problemes)
{
    GrandeursTernaire g;
    g.q1 = grandeur(analyses, o.grandeur_bas, o.unite_bas, o.facteur_bas, o.diviseur_bas,
                    o.noms_champs.facteur_bas, ligne, problemes);
    g.q2 = grandeur(analyses, o.grandeur_droite, o.unite_droite, o.facteur_droite, o.diviseur_droite,
                    o.noms_champs.facteur_droite, ligne, problemes);
    g.q3 = grandeur(analyses, o.grandeur_gauche, o.unite_gauche, o.facteur_gauche, o.diviseur_gauche,
                    o.noms_champs.facteur_gauche, ligne, problemes);
    // Swapping after the scaling lets each quantity keep its own unit, factor and divisor.
    if (o.symetrie) std::swap(g.q1, g.q2);
    return g;
}

// Borrows the cation triangle by passing q1 as Ca, q2 as Na and q3 as Mg, the other ions staying
// at 0. The order of the three quantities therefore matters.
PourcentagesPiper pourcentages_ternaire(const GrandeursTernaire& q, int orientation_cations)
{
    IonsPiper ions;
    ions.Ca = q.q1;
    ions.Na = q.q2;
    ions.Mg = q.q3;
    const PourcentagesPiper p = pourcentages_piper(ions, orientation_cations, 0, false);
    // Only the cation side is copied, so the anion and diamond fields keep their zero or false
    // defaults.
    PourcentagesPiper r;
    r.a_cations = p.a_cations;
    r.b_cations = p.b_cations;
    r.cations = p.cations;
    return r;
}

namespace {

void textes_zones(const ContextePiper& ctx, const DefinitionTernaire& t)
{
    const OptionsPiper& o = ctx.options;
    Canvas& c = ctx.canvas;
    const int s = ctx.problemes.entier(o.hauteur_sigles, 25, o.noms_champs.hauteur_sigles);
    c.definir_hauteur_police(ctx.echelle.dim(s));
    // Entry 0 is not used, hence the size less one: 5 announced zones with 4 entries stored give n
    // = 3, and an empty list gives no turn at all.
    const int n = std::min<int>(t.nb_zones, static_cast<int>(t.zones.size()) - 1);
    for (int r = 1; r <= n; ++r) {
        const DefinitionTernaire::Zone& z = t.zones[r];
        const QString cx = trim_gauche_droite(z.x);
        // An empty x or exactly "0" means that the zone has no label to place.
        if (cx.isEmpty() || cx == u"0") continue;
        const int longueur = static_cast<int>(z.texte.size());
        int x = static_cast<int>(str_en_reel(cx));
        const int y = static_cast<int>(str_en_reel(z.y));
        // The anchor is the text's left end, so its width, taken as 12 thousandths per character,
        // is subtracted too: x = 300 with two characters becomes 676.
        if (o.symetrie) x = 1000 - x - 12 * longueur;
        c.definir_couleur_crayon(o.panneau_ternaire && r == t.zone_selectionnee ? rouge_vif : clBlack);
        texte(ctx, x, y, z.texte, 0, false);
        if (!o.encadrer_numero && !o.entourer_numero) continue;
        // A square around the text, centred on its middle (6 thousandths per character).
        const int gauche = x + 6 * longueur - s / 2;
        // With x = 300, two characters and s = 25, gauche is 300 + 12 - 12 = 300 and the right
        // edge 326. The rectangle and the ellipse share this box, and both may be drawn.
        const int x1 = ctx.echelle.dim(gauche), y1 = ctx.echelle.dim(y + ctx.marge);
        const int x2 = ctx.echelle.dim(gauche + s + 1), y2 = ctx.echelle.dim(y + s + 1 + ctx.marge);
        // The text is already drawn, so the shape must have no fill or it would cover it.
        c.definir_style_brosse(StyleBrosse::vide);
        c.definir_mode_crayon(ModeCrayon::copie);
        c.definir_style_crayon(StyleCrayon::plein);
        if (o.encadrer_numero) c.rectangle(x1, y1, x2, y2);
        if (o.entourer_numero) c.ellipse(x1, y1, x2, y2);
    }
}

} // namespace

// The side texts take the pen colour in force on entry, so the caller must set it first. Under
// symmetry the left and right texts trade places, while their positions and angles stay.
void dessiner_textes_ternaire(const ContextePiper& ctx, const DefinitionTernaire& t)
{
    const OptionsPiper& o = ctx.options;
    Canvas& c = ctx.canvas;
    if (!o.masquer_ions) {
        c.definir_hauteur_police(ctx.echelle.dim(45));
        texte(ctx, 393, 910, o.texte_bas, 0, false);
        texte(ctx, 187, 541, o.symetrie ? o.texte_droite : o.texte_gauche, 600, false);
        texte(ctx, 753, 426, o.symetrie ? o.texte_gauche : o.texte_droite, -600, false);
    }
    if (t.nb_zones > 1) textes_zones(ctx, t);
    // The last zone label may have left the pen red, and the scale numbers take its colour.
    c.definir_couleur_crayon(clBlack);

    struct Echelle {
        bool zero; // "0" here, "100" when mirrored
        int x, y, angle;
    };
    // Under symmetry each "0" becomes "100" and the reverse, at unchanged places, because zero is
    // compared with symetrie by !=.
    const Echelle echelle[] = {{true, 26, 850, 600},    {false, 430, 160, 600}, {true, 548, 121, -600},
                               {false, 950, 820, -600}, {true, 898, 905, 1},    {false, 70, 905, 1}};
    c.definir_hauteur_police(ctx.echelle.dim(38));
    for (const Echelle& e : echelle)
        texte(ctx, e.x, e.y, e.zero != o.symetrie ? QStringLiteral("0") : QStringLiteral("100"), e.angle,
              false);
}

// The line is cut into k equal parts and the even ones are drawn. A length of 100 pixels with
// dashes of 12 gives 8, raised to 9: five dashes and four gaps of about 11 pixels.
void ligne_tiretee(Canvas& canvas, const Echelle& e, QPoint de, QPoint a)
{
    const double dx = a.x() - de.x(), dy = a.y() - de.y();
    // Too small a drawing makes the dash length 0 pixels: one pixel then.
    const int tiret = std::max(e.dim(12), 1);
    int k = static_cast<int>(std::nearbyint(std::hypot(dx, dy) / tiret));
    // An odd k makes the line begin and end with a dash. It also turns 0, for a very short line,
    // into 1, which avoids dividing by zero below.
    if (k % 2 == 0) ++k;
    for (int j = 0; j < k; j += 2) {
        canvas.deplacer_vers(de.x() + static_cast<int>(std::nearbyint(dx * j / k)),
                             de.y() + static_cast<int>(std::nearbyint(dy * j / k)));
        canvas.tracer_vers(de.x() + static_cast<int>(std::nearbyint(dx * (j + 1) / k)),
                           de.y() + static_cast<int>(std::nearbyint(dy * (j + 1) / k)));
    }
}

namespace {

// Entry r of the definition lands at index r - 1. Coordinates stay unmirrored here, since symmetry
// is applied later to the polygon vertices.
std::vector<DroiteZone> droites_definition(const DefinitionTernaire& t)
{
    std::vector<DroiteZone> d;
    const int n = std::min({t.nb_droites, nb_droites_max_ternaire, static_cast<int>(t.lignes.size()) - 1});
    for (int r = 1; r <= n; ++r) {
        const DefinitionTernaire::Ligne& l = t.lignes[r];
        d.push_back(
            equation_droite(str_en_reel(l.x1), str_en_reel(l.y1), str_en_reel(l.x2), str_en_reel(l.y2)));
    }
    return d;
}

} // namespace

// Each surface code found from the lines is looked up in the stored codes to get its group, hence
// its colour. The fills cover what lies beneath, so lines and texts meant to stay visible must
// come after.
void dessiner_surfaces_ternaire(const ContextePiper& ctx, const DefinitionTernaire& t)
{
    if (!t.surfaces_colorees) return;
    const OptionsPiper& o = ctx.options;
    Canvas& c = ctx.canvas;
    const std::vector<DroiteZone> droites = droites_definition(t);
    c.definir_style_crayon(StyleCrayon::aucun);
    c.definir_mode_crayon(ModeCrayon::copie);
    c.definir_style_brosse(StyleBrosse::plein);
    for (const QString& code : codes_surfaces(droites)) {
        // Group 30 serves when no stored code matches; otherwise the first match wins. value()
        // gives an empty text if the group list is shorter than the code list.
        QString groupe = QStringLiteral("30");
        for (qsizetype r = 1; r < t.codes_zones.size(); ++r)
            if (trim_gauche_droite(t.codes_zones[r]) == code) {
                groupe = t.groupes_zones.value(r);
                break;
            }
        QList<QPoint> sommets;
        for (const QPointF& p : polygone_surface(droites, code)) {
            const double x = o.symetrie ? 1000 - p.x() : p.x();
            sommets.append({ctx.echelle.dim(static_cast<int>(std::lround(x))),
                            ctx.echelle.dim(static_cast<int>(std::lround(p.y())) + ctx.marge)});
        }
        // Fewer than three vertices enclose no area.
        if (sommets.size() < 3) continue;
        c.definir_couleur_brosse(couleur_zone(ctx.couleurs_groupes, groupe));
        c.polygone(sommets);
    }
    // Later strokes need a visible pen and shapes without fill, so both styles are put back; the
    // brush colour and pen mode are not.
    c.definir_style_crayon(StyleCrayon::plein);
    c.definir_style_brosse(StyleBrosse::vide);
}

// Pairs a group number with its legend text, for groups that have a text and are given to at least
// one zone. The texts are stored from index 0, the zones' groups from index 1.
QList<std::pair<int, QString>> legendes_zones_ternaire(const DefinitionTernaire& t, const Grille& groupes)
{
    QList<std::pair<int, QString>> l;
    const int n = std::min<int>(static_cast<int>(t.legendes.size()), nb_groupes_ternaire);
    for (int g = 1; g <= n; ++g) {
        const QString nom = trim_gauche_droite(t.legendes[g - 1]);
        if (nom.isEmpty()) continue;
        bool donne = false;
        for (qsizetype r = 1; r < t.groupes_zones.size() && !donne; ++r)
            donne = trim_gauche_droite(t.groupes_zones[r]) == QString::number(g);
        if (!donne) continue;
        // A text identical to the one in the group's own row is left out, so that it is not listed
        // twice.
        if (g < groupes.RowCount() && trim_gauche_droite(groupes.cellule(2, g)) == nom) continue;
        l.append({g, nom});
    }
    return l;
}

void dessiner_lignes_ternaire(const ContextePiper& ctx, const DefinitionTernaire& t)
{
    const OptionsPiper& o = ctx.options;
    Canvas& c = ctx.canvas;
    bool ok = false;
    const int epaisseur = trim_gauche_droite(o.epaisseur_zones).toInt(&ok);
    // A readable width is in thousandths and scaled; any other text gives 3 pixels, without a
    // note.
    c.definir_epaisseur_crayon(ok ? ctx.echelle.dim(epaisseur) : 3);
    c.definir_style_crayon(StyleCrayon::plein);
    // This mode is still set on return, so later drawing must choose its own.
    c.definir_mode_crayon(ModeCrayon::masque);
    const auto millieme = [](const QString& s) {
        // Decimals are cut, not rounded: "437.8" gives 437.
        return static_cast<int>(str_en_reel(trim_gauche_droite(s)));
    };
    const auto x_vu = [&](const QString& s) { return o.symetrie ? 1000 - millieme(s) : millieme(s); };
    const int n = std::min<int>(t.nb_droites, static_cast<int>(t.lignes.size()) - 1);
    for (int r = 1; r <= n; ++r) {
        const DefinitionTernaire::Ligne& l = t.lignes[r];
        c.definir_couleur_crayon(
            o.panneau_ternaire && r == t.ligne_selectionnee ? rouge_vif : t.couleur_droites_ternaire);
        const QPoint de(ctx.echelle.dim(x_vu(l.x1)), ctx.echelle.dim(millieme(l.y1) + ctx.marge));
        const QPoint a(ctx.echelle.dim(x_vu(l.x2)), ctx.echelle.dim(millieme(l.y2) + ctx.marge));
        if (o.zones_pointillees == 1) {
            ligne_tiretee(c, ctx.echelle, de, a);
        } else {
            c.deplacer_vers(de.x(), de.y());
            c.tracer_vers(a.x(), a.y());
        }
    }
}
