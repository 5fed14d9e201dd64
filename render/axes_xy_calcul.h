#pragma once

#include "core/couleurs.h"
#include "core/grille.h"

#include <QPoint>

#include <vector>

// The XY plot's frame and scales: the axis bounds and steps read and checked
// from the axis grid, and the mapping between data values and positions in
// thousandths of the drawing width, linear or logarithmic axis by axis.
// Widget-free: the window hands over its controls as plain values.

// What the XY window's controls say to the axes.
struct OptionsXY {
    bool log_en_x = false; // logarithmic X axis
    bool log_en_y = false; // logarithmic Y axis
    int mode_couleurs = 0; // colour mode: "couleur", "noir et blanc", "gris", "transparent"
    Couleur couleur_grille = rgb(192, 192, 192); // grid, frame edges, logarithmic axis lines, bisector
    Couleur couleur_axes = rgb(192, 192, 192);   // linear axis lines
    Couleur couleur_graduations = clRed;         // linear tick marks
    Couleur couleur_chiffres = clNavy;           // linear tick labels
};

// Columns and rows of the axis grid (the XY settings' axes).
namespace grille_axes_xy {
constexpr int ligne_x = 1;
constexpr int ligne_y = 2;
constexpr int mini = 1;
constexpr int maxi = 2;
constexpr int pas = 3;
constexpr int debut_pas = 4;
constexpr int min_lu = 5;
constexpr int max_lu = 6;
constexpr int taille = 7;
constexpr int modulo = 8;
} // namespace grille_axes_xy

// The plot frame and the scales of the last XY drawing. The frame spans 100..900
// thousandths on both axes whatever the drawing's size; y grows downward. The
// mouse converts positions back to data with it after the drawing.
struct CadreXY {
    int x_origine = 100; // left end of the frame
    int y_origine = 900; // bottom of the frame
    int longueur_x = 800;
    int longueur_y = 800;
    double x_mini = 0, y_mini = 0;
    double x_maxi = 1000, y_maxi = 1000;
    // Maximum - minimum; 1000 when both are equal.
    double etendue_x = 1000, etendue_y = 1000;
    // Logarithmic axes, as they were when the bounds were read.
    bool log_x = false, log_y = false;
    // Tick steps and first tick values, the first tick brought down to the minimum.
    double pas_x = 1, pas_y = 1;
    double debut_pas_x = 0, debut_pas_y = 0;
    // Every modulo-th tick, counted from the first tick, is long and labelled.
    int modulo_x = 1, modulo_y = 1;
};

// Outcome of reading the bounds. Anything but `valides` ends the drawing after
// its titles, a message having been shown.
enum class BornesXY {
    valides,
    // A logarithmic X bound at or below 0 was replaced in the grid (Y too when
    // needed): the window redraws at once.
    corrigees_redessiner,
    // Only a logarithmic Y bound was replaced: it takes effect at the next drawing.
    corrigees_attendre,
    // A step at or below 0, too small for its axis, or a bound that is no
    // finite number: nothing is corrected.
    invalides,
};

// Reads the bounds, steps and modulos of the axis grid into the frame (after
// resetting it), checks them and reports a fault
// through invite(). A logarithmic axis whose bounds are not both above 0 is
// given |maximum| / 100 .. |maximum| (1 .. 100 for a maximum of 0) in the grid.
BornesXY bornes_xy(const OptionsXY& options, Grille& axes, CadreXY& cadre);

// Data to thousandths. A value at or below 0 on a logarithmic axis sits on the
// other axis's line; positions far outside the frame are held within a
// thousand drawing widths of it, and a value that is no number sits on the line too.
QPoint donnees_vers_milliemes(const CadreXY& cadre, double x, double y);
// Thousandths to data: the inverse of the mapping above, axis by axis.
void milliemes_vers_donnees(const CadreXY& cadre, int px, int py, double& x, double& y);

// A tick of a linear axis: its value and its rank counted from the first tick
// value (which rank is long and labelled depends on the modulo).
struct GraduationLineaire {
    double valeur;
    long long rang;
};
// Ticks at debut + k * pas from the minimum (excluded) to the maximum
// (included); on a reversed axis (maximum below minimum) the same ends are
// excluded and included. A value within a billionth of a step of a bound or
// of 0 is taken as it; a first tick more than 10^9 steps away from the bounds
// is moved onto the lower one. Nothing when the step gives too many ticks.
std::vector<GraduationLineaire> graduations_lineaires(double mini, double maxi, double debut, double pas);
// How many ticks a step gives over the range (infinite for a step at or below
// 0 or below the precision of the bounds); the bounds refuse a step that gives
// more than nb_graduations_max.
double nombre_graduations(double mini, double maxi, double pas);
constexpr double nb_graduations_max = 5000;

// A tick of a logarithmic axis: the multiples 2..9 of a power of ten, and the
// powers of ten themselves (decade).
struct GraduationLog {
    double valeur;
    bool decade;
    // The step that chooses the labelled multiples of this tick's decade: the
    // axis's step for the decade of the lower bound, ten times more for each
    // following one.
    double pas;
};
// Largest k * 10^n (k = 1..9) at or below x > 0, with k; works for every
// positive number, and 0.7 gives 7 x 0.1 though that product is stored just above it.
double decade_dessous(double x, int& k);
// Ticks from the lower bound (excluded) to the upper one, which is included
// when it is the maximum.
std::vector<GraduationLog> graduations_log(double mini, double maxi, double pas);
// A multiple is labelled when (v - debut) / pas is a whole number (within a
// millionth: the values are stored inexactly).
bool graduation_log_chiffree(double v, double debut, double pas);
