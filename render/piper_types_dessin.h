#pragma once

#include "render/piper_dessin.h"

#include <QList>

#include <utility>

class Grille;

// What the Piper drawing adds to the classic plot: the water types (facies)
// written in their fields with the field boundaries, and the "Ternaire" layout
// where one large triangle shows three quantities chosen by the user with the
// lines and texts of the zones that cut it. Widget-free.

// A user ternary diagram as its tools panel holds it: the line grid and the
// zone grid (rows 1.. as in the window, row 0 the headers).
struct DefinitionTernaire {
    struct Ligne {
        QString x1, y1, x2, y2; // thousandths; text that is not a number counts as 0
    };
    struct Zone {
        QString texte, x, y; // the zone's label and where it is written, thousandths
    };
    QList<Ligne> lignes; // the first nb_droites rows of ligne_StringGrid
    QList<Zone> zones;   // rows of zone_StringGrid1
    // The position code against the lines and the group of each of those rows.
    QStringList codes_zones, groupes_zones;
    int nb_droites = 0;
    int nb_zones = 0;
    Couleur couleur_droites_ternaire = 0x808080;
    // Rows (1..) selected in the two grids: shown red while the editing panel is visible.
    int ligne_selectionnee = 0;
    int zone_selectionnee = 0;
    // The diagram's own names of the groups its zones give (entry k - 1 for
    // group k), listed in the legend after the project's groups.
    QStringList legendes;
    // Every surface filled with its group's colour, under everything else.
    bool surfaces_colorees = false;
};

// Where and with what the Piper routine draws: its canvas and scale, its
// options and the top margin m (150 thousandths in mode 'P', else 0).
struct ContextePiper {
    Canvas& canvas;
    const Echelle& echelle;
    const OptionsPiper& options;
    int marge;
    ProblemesDessin& problemes;
    // The project's group colours, which fill the surfaces.
    const std::array<CouleursGroupe, 31>& couleurs_groupes;
};

// The water types and the field boundaries of the layout. The texts (messages
// 898 to 933) only on the full diagram with both default orientations;
// otherwise a note says there is no example in this configuration.
void dessiner_types_eaux(const ContextePiper& ctx);

// The three quantities of a sample: each column in its unit (2 meq/L, 3
// mmol/L, else as stored) times its factor, divided by its divisor when that
// is not 0; the left and right ones exchanged under "symétrie gauche/droite".
struct GrandeursTernaire {
    double q1 = 0, q2 = 0, q3 = 0;
};
GrandeursTernaire grandeurs_ternaire(const OptionsPiper& o, const Grille& analyses, int ligne,
                                     ProblemesDessin& problemes);
// Where they put the sample in the triangle: the cation rule with q1 for Ca,
// q2 for Na and q3 for Mg. Only a_cations and b_cations are set.
PourcentagesPiper pourcentages_ternaire(const GrandeursTernaire& q, int orientation_cations);

// The texts of the ternary layout: side texts (unless "Masquer"), zone labels
// when there is more than one zone, then the scale numbers.
void dessiner_textes_ternaire(const ContextePiper& ctx, const DefinitionTernaire& t);
// The surfaces the lines cut, each filled with its group's fill colour (group
// 30's outside every surface listed), when asked for; drawn first.
void dessiner_surfaces_ternaire(const ContextePiper& ctx, const DefinitionTernaire& t);
// The diagram's own group names the legend adds: (group, name) for each
// group a surface gives that the diagram names, unless the project already
// calls that group so.
QList<std::pair<int, QString>> legendes_zones_ternaire(const DefinitionTernaire& t, const Grille& groupes);
// The zone lines, drawn over the triangle's grid.
void dessiner_lignes_ternaire(const ContextePiper& ctx, const DefinitionTernaire& t);
// A dashed segment in pixels that starts and ends with a dash, dashes about
// 12 thousandths long.
void ligne_tiretee(Canvas& canvas, const Echelle& e, QPoint de, QPoint a);
