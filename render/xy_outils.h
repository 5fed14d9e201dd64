#pragma once

#include "core/grille.h"
#include "core/reglages_fenetres.h"
#include "render/xy_dessin.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the XY window computes around its drawing, without widgets: round axis
// bounds for "Zoom tout", the y = A.x + B line across the axis box, the
// least-squares regression, the search for the sample under the mouse and
// the isotope presets.

// 10^k for the floor k of log10 |x| (a tolerance of 0.0001 near whole
// numbers), negative for a negative x; 0 for 0.
double puissance_dix(double x);
// The first significant digit of x as written, plus 1 for a negative x; 0
// when the text has no digit 1..9.
int premier_chiffre(double x);

// Both axes have a range and a step ("mini" differs from "maxi", "pas" is
// not "0", as texts): the drawing can give current extents.
bool axes_valides(const Grille& axes);
// "Zoom tout": every axis from the drawn extents (minLU, maxLU) to round
// bounds holding them, a step of a tenth of a round range and "déb pas" 0.
// False, the grid untouched, when an extent of a linear axis is missing or
// a linear axis has a single value. A logarithmic axis (log_x, log_y) takes
// bornes_log_axe.
bool zoom_tout_axes(Grille& axes, bool log_x = false, bool log_y = false);
// A logarithmic axis from its extents, which hold only the values above 0:
// the whole decades around them (1 .. 100 when there is none), a step that
// labels a few multiples per decade and "déb pas" 0.
void bornes_log_axe(Grille& axes, int ligne);
// The bounds of that row cannot make a logarithmic axis (not both above 0,
// or equal).
bool bornes_log_a_refaire(const Grille& axes, int ligne);
// Enter in "maxi": the step of that row is kept when the range holds 2 to 10
// of them, else replaced by a tenth of the round range.
void verifier_pas(Grille& axes, int ligne);
// Leaving the grid: negative steps made positive. True when one was.
bool pas_positifs(Grille& axes);

// The ends of the line y = A.x + B across the axis box, data units: from X
// mini (raised to Y mini when it starts below it) to X maxi (lowered to Y
// maxi when it ends above it). A = 0 gives the horizontal line over the X
// range. Every end is a finite number.
struct SegmentDonnees {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
SegmentDonnees segment_ax_b(double A, double B, double x_mini, double x_maxi, double y_mini, double y_maxi);
// The same into a row of the extra-lines grid, from the axis grid's bounds.
void droite_ax_b(Grille& droites, int ligne, const Grille& axes, double A, double B);

// The relation text: "Y = A x X", " + B" unless B is "0", "  +-band" for a band.
QString texte_relation(const QString& y, const QString& x, const QString& A, const QString& B,
                       const QString& bande);

// Least squares y = a.x + b over the analyses of the shown groups, on the
// very values the drawing plots (rows whose X or Y text is no number, or
// that a logarithmic axis cannot place, left out); moments about the means,
// so that large means do not cancel.
struct ChoixRegressionXY {
    bool un_seul_groupe = false;                 // one group
    QString numero_groupe = QStringLiteral("1"); // its number
    bool tous_les_groupes = true;                // all the groups
};
struct ResultatRegressionXY {
    int n = 0;
    double a = 0, b = 0, r2 = 0;
};
ResultatRegressionXY regression_xy(const Projet& p, const OptionsDessinXY& o, const ChoixRegressionXY& choix);
// "Y = a . x + b", "R² = r2", and the regression title (R² with four decimals).
QString texte_Lmod(const ResultatRegressionXY& r);
QString texte_LErr(const ResultatRegressionXY& r);
QString texte_titre_regression(const ResultatRegressionXY& r);

// The row of the drawn sample nearest to (x, y) thousandths, 0 when none:
// to its point within the right-click radius of every diagram window
// (clic_sur_echantillon), or to its label within about 31 thousandths
// (squared distance below 1000). Ties go to the lower row. code receives
// its plot code.
constexpr int rayon_recherche_xy = 1000;
int point_le_plus_proche_xy(const TablePoints& points, const std::vector<char>& dessines, int x, int y,
                            bool etiquettes, QChar& code);

// The isotope presets of the radio group, item 1..4 (nullptr for "autres").
struct PresetIsotopes {
    const char16_t* x;
    const char16_t* y;
    const char16_t* titre_x;
    const char16_t* titre_y;
    double bornes_x[3]; // mini, maxi, pas
    double bornes_y[3];
    bool droite_meteorique;
};
const PresetIsotopes* preset_isotopes(int item);
// The preset's bounds and steps into the axis grid ("déb pas" 0 on both rows).
void bornes_preset(Grille& axes, const PresetIsotopes& p);

// The number of frequency classes, at most 255, as typed back into its edit.
QString classes_bornees(const QString& texte);
// The axis grid for the frequency plot of k classes: Y from 0 to 100 %, X
// from 0 with a class width of X maxi / k.
void axes_frequences(Grille& axes, int k);

// An axis title without the unit written at its end ("Cl (mg/L)" gives
// "Cl"): the unit shown is that of the numbers plotted, written apart.
QString titre_sans_unite(const QString& titre);
