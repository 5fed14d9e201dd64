#pragma once

#include "core/grille.h"
#include "core/reglages_fenetres.h"
#include "render/dessin.h"
#include "render/korjinski_calcul.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// The Korjinski mineral-stability diagram drawn on any canvas: the plane of two
// logarithmic activity variables painted cell by cell with the field of the
// most stable selected mineral, the mineral names, the quartz and amorphous
// silica lines, the axes and titles, and the waters marked in the "Korjinski"
// column. Widget-free; the window passes its controls in OptionsDessinKorjinski.

// "Log H4SiO4", "Log Na+/H+", "Log K+/H+", "Log Ca++/H+²", "Log Mg++/H+²":
// the items of the three axis choices.
const QStringList& items_axes_korjinski();
// "25 °C" .. "250 °C", the items of the temperature choice.
const QStringList& items_temperatures_korjinski();

// The axis grid: rows "X", "Y", "Z"; columns mini, maxi, pas, minLU, maxLU.
void init_StringGrid2_korjinski(Grille& grille);
namespace col_axes_korj {
constexpr int mini = 1, maxi = 2, pas = 3, minLU = 4, maxLU = 5;
}
namespace ligne_axes_korj {
constexpr int X = 1, Y = 2, Z = 3;
}

// How the drawing's notes name the typed numbers it could not read; the
// window gives its own names (its controls') in their place.
struct NomsChampsKorjinski {
    QString maille = QStringLiteral("résolution");
    QString hauteur_mineraux = QStringLiteral("taille des noms de minéraux");
    QString hauteur_textes = QStringLiteral("taille des textes");
};

// What the window's controls say at drawing time; the names are the controls'.
// The axes and the temperature are those of the stability rule.
struct OptionsDessinKorjinski : OptionsKorjinski {
    OptionsDessinKorjinski();

    int texte_points = 3;                            // label: "rien", "libellé", "nom", "n°", "Date"
    int mode_couleur = 0;                            // colour mode: "couleur", "n && b", "gris"
    QString maille = QStringLiteral("25");           // raster cells per axis
    QString valeur_tiers = QStringLiteral("-4");     // value of the third variable
    QString pas_fleches = QStringLiteral("0.1");     // step of "+" and "-"
    QString hauteur_mineraux = QStringLiteral("30"); // mineral names height
    QString hauteur_textes = QStringLiteral("20");   // silica names and sample labels height
    QString titre = QStringLiteral("Diagramme de Korjinski à ");
    QString titre_x = QStringLiteral("Log H4SiO4");
    QString titre_y = QStringLiteral("Log Na+/H+");
    QString texte_calcule; // written by the drawing
    Couleur couleur_textes = clBlue;
    Police police_options;           // the "Fonte" button's font
    Grille grille_axes{6, 4};        // the axis grid
    NomsChampsKorjinski noms_champs; // the typed numbers as the notes name them
};

// The axes read from the axis grid. A range of 0 is taken as 1000; a step of 0
// (or one that is not a number) as the range; a negative step by its size.
// The graduation counts are kept under graduations_max_korj so that a tiny
// step cannot stall the drawing.
constexpr int graduations_max_korj = 2000;
struct AxesKorjinski {
    double x_mini = 0, x_maxi = 0, x_pas = 1, x_plage = 1000;
    double y_mini = 0, y_maxi = 0, y_pas = 1, y_plage = 1000;
    int nx = 0, ny = 0;
};
AxesKorjinski axes_korjinski(const Grille& grille_axes);

// Data to thousandths of the drawing (plot frame 100..900 both ways, y
// downward), rounded half to even; far-away values are held at +-1e6 so
// that they stay outside the frame once in pixels.
void donnees_vers_mille(const AxesKorjinski& a, double x, double y, int& mx, int& my);
// Image pixels to data, through the current drawing width.
void pixel_vers_donnees(const AxesKorjinski& a, const Echelle& e, int px, int py, double& x, double& y);

// The value of an axis variable (index of items_axes_korjinski) for an
// analysis row: log10 of the mmol/L concentration in mol/L, plus pH for Na
// and K, plus 2 pH for Ca and Mg. A missing or non-numeric pH reads as 7.01.
// Nothing when the concentration is not positive or the pH is 0.
struct Projet;
std::optional<double> valeur_korjinski(const Projet& p, int variable, int ligne);

// The two-click line read-out: "X=..", "Y=.." or "Y= a.X + b" / "Y= a.X - |b|".
QString texte_droite_korjinski(double x1, double y1, double x2, double y2);
// The first click's read-out.
QString texte_premier_point_korjinski(double x, double y);
// The mouse position read-out; "M1" while the line read-out holds a "Y".
QString texte_position_korjinski(const QString& equation, double x, double y);

struct ResultatKorjinski {
    int nb_points = 0;
    int echantillons_sans_valeur = 0;
    // Waters drawn on the frame's edge, with an arrow, their place being beyond it.
    int hors_cadre = 0;
    std::optional<double> x_min, x_max, y_min, y_max, z_min, z_max;
};

// The whole diagram for a target of larg x haut pixels; mode 'E' frames it.
// The drawing writes texte_calcule and
// the sample ranges (minLU, maxLU; empty when no sample gave a value) into
// the options. Every marked water that can be placed is drawn and its
// position (thousandths, row, code ' ') recorded at 1..nb_points of `points`,
// whose x and y are first cleared for rows 1..nb_analyse. What cannot be drawn is noted once in
// problemes. `groupes` is the master group table (Taille, Polyg., ...).
ResultatKorjinski dessiner_korjinski(const Projet& p, OptionsDessinKorjinski& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, TableKorjinski& table, const Grille& groupes,
                                     TablePoints& points, ProblemesDessin& problemes);
