#pragma once

#include "core/couleurs.h"
#include "render/piper_dessin.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Grille;

// The zones of a user ternary diagram, without widgets. Straight lines cut
// the triangle into elementary surfaces; a surface is known by its position
// code against the lines ("-A+B": above line A and below line B on the
// screen) and carries a group and a text in the surface grid. Positions are
// thousandths of the drawing width, y downwards, as the lines are given:
// unmirrored, whatever "symétrie gauche/droite" shows.

// y = pente * x + ordonnee.
struct DroiteZone {
    double pente = 0;
    double ordonnee = 0;
};

// The line through both ends; a vertical one is taken through (x1 + 1, y2).
DroiteZone equation_droite(double x1, double y1, double x2, double y2);
// Lines 1..nb of the line grid (X1, Y1, X2, Y2 in columns 2..5; a cell that
// is not a number counts as 0), at most the ten the letters name.
std::vector<DroiteZone> calcul_droites(const Grille& lignes, int nb);
// For each line in order, "+" when y >= pente * x + ordonnee (a point on the
// line included), else "-", then its letter "A".."J". No line: empty.
QString signature_point(const std::vector<DroiteZone>& droites, double x, double y);

// The surface of a point: the first row (1..) of the surface grid whose code
// (column 1) is the point's, its group (column 2) and text (column 3).
// None: group "30", no text, row -1.
struct ZonePoint {
    QString texte;
    QString groupe = QStringLiteral("30");
    int ligne = -1;
};
ZonePoint zone_du_point(const std::vector<DroiteZone>& droites, const Grille& surfaces, double x, double y);

// The scan of the triangle (apex (500, 120), base y = 900): the points
// x = 53, 55, ..., 949 of the rows y = 124, 126, ..., 900 that lie below
// both sides, row by row.
void balayer_triangle(const std::function<void(int x, int y)>& point);
// The codes the scan meets, sorted ('+' before '-'), each once.
QStringList codes_surfaces(const std::vector<DroiteZone>& droites);
// One row per code: "n" = i and the code. A code the grid already held keeps
// its group and text; a new one gets "Groupe" = count - i + 1 (or the first
// number no kept row uses) and "Texte" = "g" and that group. Every text is
// then put inside its own surface (placer_texte_surface), a kept one staying
// where it was when it already stood there.
void remplir_grille_zones(Grille& surfaces, const QStringList& codes, const std::vector<DroiteZone>& droites,
                          int taille_sigles);

// The surface of a code: the drawn triangle (corners (50, 900), (950, 900),
// (500, 900 - 900 sin 60°)) cut by each line on the side its sign says.
// Convex; empty when the code names no part of the triangle.
QList<QPointF> polygone_surface(const std::vector<DroiteZone>& droites, const QString& code);
// Where a text of this size (thousandths; about 12 per character at 25)
// is written, left and top, so that it stands inside its surface: as near
// the surface's centre as it fits whole, else at the point farthest from the
// surface's edges. Its middle is then (x + 6 per character, y + taille / 2),
// as the drawing takes it. None when the surface is empty.
std::optional<QPoint> placer_texte_surface(const std::vector<DroiteZone>& droites, const QString& code,
                                           const QString& texte, int taille_sigles);
// The middle of a text written at (x, y): what lies in its surface.
QPointF milieu_texte_surface(int x, int y, const QString& texte, int taille_sigles);

// The fill colour of a group text of the surface grid, among the project's group colours.
Couleur couleur_zone(const std::array<CouleursGroupe, 31>& couleurs, const QString& groupe);

// Rows 1.. of the surface grid sorted by a column, ascending or not: "n",
// "Groupe", "X", "Y" as numbers, the code and the text as text; then "n"
// renumbered.
void trier_zones(Grille& surfaces, int colonne, bool croissant);

// Where the drawing puts analysis `ligne` in the ternary triangle, in
// thousandths as the lines are given (mirror undone). None when one of its
// three quantities is missing (an empty cell, or not a number) or their sum
// is 0: it has no place in the triangle.
struct Projet;
std::optional<QPoint> position_ternaire(const Projet& p, const OptionsPiper& o, int ligne);

// "Groupe" of every analysis := the group of the surface it falls in ("30"
// outside every surface listed); analyses without a position keep theirs.
struct BilanAffectation {
    int changees = 0;      // cells written with another group
    int sans_position = 0; // analyses left as they were
};
// The project's data are marked modified only when a cell changed.
BilanAffectation affecter_groupes_zones(Projet& p, const OptionsPiper& o,
                                        const std::vector<DroiteZone>& droites, const Grille& surfaces);

// The number of surfaces a count of lines announces: (h + 1)(n - h + 1), h = n / 2.
int surfaces_annoncees(int nb_droites);
