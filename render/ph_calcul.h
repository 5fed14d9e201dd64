#pragma once

#include "core/couleurs.h"

#include <QPoint>
#include <QString>

#include <array>
#include <vector>

class Grille;
class ProblemesDessin;

// Titration of a sample holding one weak acid with up to three acidities
// (A <=> B + H, B <=> C + H, C <=> D + H) by a strong acid or base from a
// burette: the proton balance, its root, the species, the curve with its
// derivatives and equivalence points. Widget-free; the window's controls come
// in through OptionsPh.

// The axis grid of the window: rows "v" and "pH", columns "mini", "maxi", "pas".
struct AxePh {
    QString mini, maxi, pas;
};
struct GrilleAxesPh {
    AxePh v{QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("5")};
    AxePh ph{QStringLiteral("0"), QStringLiteral("14"), QStringLiteral("1")};
};
// Lays out the 3 x 4 grid with its defaults; reads it back.
void init_grille_axes_ph(Grille& g);
GrilleAxesPh lire_grille_axes_ph(const Grille& g);

// What the window's controls say at drawing time. The texts the drawing
// checks itself (sizes, resolution, axis grid) stay texts: it notes a bad one
// and falls back to its default.
// How the drawing's notes name the typed numbers it could not read; the
// window gives its own names (its controls') in their place.
struct NomsChampsPh {
    QString epaisseur_courbe = QStringLiteral("épaisseur de la courbe");
    QString epaisseur_especes = QStringLiteral("épaisseur des espèces");
    QString hauteur_titre = QStringLiteral("hauteur du titre");
};

struct OptionsPh {
    int style_courbe = 1; // 0 "points", 1 "lignes", 2 "cercles"
    QString epaisseur_courbe = QStringLiteral("2");
    int style_especes = 0; // 0 "points", 1 "cercles", 2 "aucune"
    QString epaisseur_especes = QStringLiteral("2");
    QString resolution = QStringLiteral("1000"); // number of volume steps
    GrilleAxesPh axes;
    bool derivee_seconde = false;
    bool courbe_gran = false;
    bool titre_visible = true;
    QString titre = QStringLiteral("Dosage acido-basique");
    bool titre_gras = false;
    QString hauteur_titre = QStringLiteral("32");
    bool correction_activite = false; // "coef. d'activité"
    std::array<double, 4> activites{0.5, 0.6, 0.7, 0.8};
    std::array<bool, 3> pka_coches{true, true, false};
    std::array<double, 3> pka{6.35, 10.35, 13};
    // A, B, C, D: fuchsia, aqua, green, purple.
    std::array<Couleur, 4> couleurs_especes{0xFF00FF, 0xFFFF00, 0x008000, 0x800080};
    bool ph_initial_impose = true;
    double ph_initial = 7.85;
    double volume_echantillon = 50; // mL
    double conc_echantillon = 1;    // mol/L
    double conc_reactif = 3;        // mol/L
    bool reactif_acide = true;      // "acide" rather than "basique"
    std::array<double, 2> ph_virage{4.5, 8.4};
    NomsChampsPh noms_champs; // the typed numbers as the notes name them
};

// A number typed in the window (sample, reagent, pKa, activity): the
// decimal separator either way, 0 for what is not a finite number.
double reel_ph(const QString& texte);

// The chemistry of one drawing.
struct ModelePh {
    // pK of the three acidities after the activity correction; 20 for a slot
    // left unused (K = 1e-20, so the acid is inert there).
    double pk_ph[3] = {20, 20, 20};
    int nb_acidites = 0;
    double conc_echantillon = 1; // C0, mol/L
    double vol_echantillon = 50; // V0, mL
    double conc_reactif = 3;     // Cr, mol/L
    bool reactif_acide = true;
    double volume_initial_ph = 0; // base volume that brought the sample to its initial pH
    double pas_volume = 0.05;

    static constexpr double pkw_ph = 14;
    static constexpr double tolerance_ph = 1e-9;

    double k1_ph() const;
    double k2_ph() const;
    double k3_ph() const;
    double kw_ph() const;
};

// The proton balance after v mL of base reagent (a negative v removes base),
// the mixture's volume being V0 + v_dilution; zero at equilibrium, falling as
// the pH rises. The two-argument form dilutes by v itself.
double ph_equilibre(const ModelePh& m, double pH, double v, double v_dilution);
double ph_equilibre(const ModelePh& m, double pH, double v);

// The pH of that mixture by bisection between p1 and p2. A balance without a
// root in the bracket gives the bound beyond which the root lies; a volume
// that leaves no liquid (V0 + v_dilution <= 0) gives NaN.
double ph_dichotomie(const ModelePh& m, double v, double p1, double p2, double v_dilution);
double ph_dichotomie(const ModelePh& m, double v, double p1 = 0, double p2 = 14);

// The pH after x mL on the simulation's volume scale: with a base reagent x is
// the whole base added (the initial volume included), with an acid reagent x
// is the acid added to the sample brought to its initial pH. NaN where the
// mixture has no volume.
double ph_au_volume(const ModelePh& m, double x);
// The volume the labels show for x on that scale.
double volume_affiche(const ModelePh& m, double x);

// Shares of A, B, C, D at a pH, 0..1 (they sum to 1).
struct EspecesPh {
    double a = 0, b = 0, c = 0, d = 0;
};
EspecesPh especes_ph(const ModelePh& m, double pH);

// The base volume that brings the sample to pH cible (0 when the sample's own
// pH is already there); when it is not reached below 500 mL, the first
// multiple of pas_volume at or past 500.
constexpr double volume_initial_max_ph = 500;
double volume_initial(const ModelePh& m, double cible);

// Constants from the controls: sample, reagent, acidities in the order of the
// ticked boxes, activity correction. False, with the reason noted, when the
// sample or the reagent cannot be titrated (volume or reagent concentration
// not positive, negative sample concentration).
bool lire_modele_ph(const OptionsPh& o, ModelePh& m, ProblemesDessin& pb);
// The pK of the ticked boxes, in order; the others 20.
void pk_cases_cochees(const OptionsPh& o, double pk[3], int& n);

// The axis window, made usable: a zero range becomes 100, reversed bounds are
// put in order, a zero or far too small step becomes a tenth of the range.
struct FenetrePh {
    double v_mini = 0, v_maxi = 50, v_pas = 5;
    double ph_mini = 0, ph_maxi = 14, ph_pas = 1;
    double plage_v() const { return v_maxi - v_mini; }
    double plage_ph() const { return ph_maxi - ph_mini; }
    int nx() const;
    int ny() const;
};
FenetrePh fenetre_ph(const GrilleAxesPh& g, ProblemesDessin& pb);

// Data to thousandths of the drawing in the plot frame (left 100, bottom 900,
// 800 square).
QPoint point_ph(const FenetrePh& f, double v, double pH);

// Number of volume steps over the window, from "résolution": at least 1 and at
// most resolution_max_ph; anything else is noted and replaced.
constexpr double resolution_max_ph = 100000;
double resolution_ph(const QString& texte, ProblemesDessin& pb);

// One computed step of the simulation.
struct PointTitrage {
    double x = 0;      // on the simulation's volume scale
    double volume = 0; // as the labels show it
    double pH = 0;
    double d1 = 0, d2 = 0; // first and second differences of the pH by volume
    bool dans_fenetre = false;
    int equivalence = 0; // 1..3 when the steepest step ends here
    EspecesPh especes;
};

struct Titrage {
    std::vector<PointTitrage> points;
    // The window on the simulation's scale (shifted by the initial volume for a
    // base reagent), for the curve and the mouse.
    FenetrePh fenetre;
    double ph_equivalence[3] = {-1, -1, -1};
    double volume_equivalence[3] = {-1, -1, -1};
    QString texte_depart;                      // "pH(v)=" of the first step
    std::array<QString, 3> texte_equivalences; // the same at each equivalence point
};

// Steps 0..resolution over the window while the previous pH lies within
// 0.1..13.9, with the first and second differences and the equivalence points.
Titrage simuler_titrage(const ModelePh& m, const FenetrePh& axes, double resolution);

// An equivalence point is where the curve is steepest: the slope's magnitude,
// after growing (d2·d1' above +seuil), starts to fall (below -seuil); the peak
// of the slope is placed between the steps and its pH computed there. Each
// next one lies more than one pH unit from the former.
constexpr double seuil_equivalence_ph = 1e-6;

// Gran-type function at a step: 20·V0·[H+] / ((V0 + x)·C0); NaN when it has no
// value (no sample concentration or no volume).
double gran_ph(const ModelePh& m, double x, double pH);
