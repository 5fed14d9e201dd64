#pragma once

#include "core/grille.h"
#include "core/reglages_fenetres.h"
#include "render/dessin.h"
#include "render/rayon_clic.h"

#include <QChar>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The irrigation-water diagrams drawn from the analysis table on any canvas:
// Riverside (sodium hazard against a logarithmic conductivity axis), Wilcox
// log (the same with the C1..C4 / S1..S4 classes) and Wilcox (percent sodium
// against a linear conductivity axis, with its digitised class boundaries).
// Widget-free; the window passes what its controls say in OptionsRiverside
// and its group table.

// The diagram kinds, in the order of the kind radio group.
enum TypeRiverside { type_riverside = 0, type_wilcox_log = 1, type_wilcox = 2 };
// The sodium quantities, in the order of the quantity radio group.
enum GrandeurSodium { grandeur_sar = 0, grandeur_na_pourcent = 1, grandeur_esp = 2 };

// How the drawing's notes name the typed numbers it could not read; the
// window gives its own names (its controls') in their place.
struct NomsChampsRiverside {
    QString hauteur_titre = QStringLiteral("hauteur du titre");
    QString epaisseur_lignes = QStringLiteral("épaisseur des lignes de classe");
    QString hauteur_etiquettes = QStringLiteral("hauteur des étiquettes");
    QString interligne_legende = QStringLiteral("interligne de la légende");
    QString legende_x = QStringLiteral("position de la légende");
    QString legende_y = QStringLiteral("position de la légende");
};

// What the window's controls say at drawing time.
struct OptionsRiverside {
    OptionsRiverside();

    int type = type_wilcox;              // "Riverside", "Wilcox log", "Wilcox"
    int grandeur = grandeur_na_pourcent; // SAR, Na %, ESP
    bool conductivite_calculee = false;  // cCALC rather than the measured c25°C
    int mode_couleurs = 0;               // "couleur", "n && b", "gris"
    int contenu_etiquettes = 3;          // "rien", "libellé", "nom", "n°"
    bool titre_affiche = true;
    QString titre;
    bool nom_du_type_affiche = true;              // the kind's name at the top right
    QString hauteur_titre = QStringLiteral("42"); // the drawing notes a text that is no integer
    bool titre_gras = false;
    QString titre_x = QStringLiteral("Conductivité en µS/cm");
    QString titre_sar = QStringLiteral("Pouvoir alcalinisant [SAR]");
    QString titre_na_pourcent = QStringLiteral("% Na");
    QString titre_esp = QStringLiteral("% d'échange en sodium (ESP)");
    QString taille_etiquettes = QStringLiteral("25"); // label height and legend line spacing
    int angle_etiquettes = 0;                         // degrees
    QString epaisseur_lignes = QStringLiteral("2");   // class-line pen width
    Couleur couleur_textes = clNavy;
    Couleur couleur_etiquettes = clNavy;       // labels, while etiquettes_colorees
    Couleur couleur_lignes = rgb(0, 128, 128); // class lines (teal)
    bool etiquettes_colorees = true;
    bool legende_affichee = true;
    QString legende_x = QStringLiteral("830"); // legend position, thousandths
    QString legende_y = QStringLiteral("90");
    bool quadrillage = true;
    bool qualificatifs_affiches = true; // Wilcox quality names shown
    // Their table is the project's (reglages.riverside.qualificatifs).
    Couleur couleur_qualificatifs = clBlack;
    Police police;
    NomsChampsRiverside noms_champs; // the typed numbers as the notes name them
};

// The sodium quantity of one water from its ions in meq/L: SAR =
// Na / sqrt((Ca + Mg) / 2), Na % = 100 (Na + K) / (Ca + Mg + Na + K),
// ESP = 100 t / (1 + t) with t = 0.01475 SAR - 0.0126. Nothing when its
// denominator is not positive (the water cannot be placed).
struct IonsRiverside {
    double Ca = 0, Mg = 0, Na = 0, K = 0;
};
std::optional<double> grandeur_sodium(int grandeur, const IonsRiverside& ions);

// The scale of one kind: conductivity axis, class lines (in SAR) and labels.
struct LimitesRiverside {
    bool logarithmique = false;
    double xmin = 0, xmax = 0;
    std::vector<double> graduations; // conductivity ticks
    std::vector<double> hauts;       // top of the class line at each tick
    std::array<double, 3> gauche{};  // sodium lines at xmin
    std::array<double, 3> droite{};  // and at xmax
    int nb_separateurs = 0;          // separators of the zone column
    QStringList intervalles;         // conductivity interval labels
};
const LimitesRiverside& limites_riverside(int type);

// The Y axis of a kind and quantity: 0..ymax by pas; f stretches the SAR class
// lines onto the percentage axes.
struct AxeYRiverside {
    double ymax = 100, pas = 10, f = 1;
};
AxeYRiverside axe_y_riverside(int type, int grandeur);

// The Wilcox diagram is percent sodium: SAR asked there reads as Na %.
int grandeur_effective(int type, int grandeur);

// Plot frame, thousandths: x from 200 to 900, y from 800 up to 100.
constexpr int x0_riverside = 200;
constexpr int y0_riverside = 800;
constexpr int cote_riverside = 700;
// Data to thousandths (logarithmic or linear X as the kind says).
int x_riverside(const LimitesRiverside& l, double conductivite);
int y_riverside(double v, double ymax);

// Why a water of a shown group was left out of the drawing.
enum class EcartRiverside {
    conductivite_illisible, // not a number (empty cell included)
    conductivite_nulle,     // zero or negative: no place on the axes
    ion_manquant,           // Ca, Mg, Na (or K for Na %) empty, not a number or negative
    denominateur_nul,       // the quantity's denominator is not positive
};
struct EchantillonEcarte {
    int ligne;
    EcartRiverside cause;
};

struct ResultatRiverside {
    int nb_points = 0;
    QList<EchantillonEcarte> ecartes;
};

// The whole diagram for a target of larg x haut pixels, in thousandths of the
// width; mode 'E' frames it.
// Every water of a shown group of `groupes` (the window's table_groupes) is
// drawn with the symbol of its group in `maitre` (the master group table),
// and its position (thousandths, row, code ' ') recorded at 1..nb_points of
// `points`, whose x and y are first cleared for rows 1..nb_analyse; the label
// fields stay.
// A water beyond an axis is drawn on the frame with an arrow pointing out. A
// water that cannot be placed is left out and noted once in problemes; the
// rest of the drawing goes on. The legend is moved left as far as its
// longest text needs to end inside the drawing.
struct Projet;
ResultatRiverside dessiner_riverside(const Projet& p, const OptionsRiverside& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, const Grille& groupes, const Grille& maitre,
                                     TablePoints& points, ProblemesDessin& problemes);
// The same with one table for both.
ResultatRiverside dessiner_riverside(const Projet& p, const OptionsRiverside& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, const Grille& groupes, TablePoints& points,
                                     ProblemesDessin& problemes);

// A water out of the frame, clipped onto it: which sides it went beyond.
struct PositionCadre {
    int x = 0, y = 0; // thousandths, on or inside the frame
    int sens_x = 0;   // -1 beyond the left edge, 1 beyond the right one
    int sens_y = 0;   // -1 above the top, 1 below the bottom
};
PositionCadre dans_le_cadre(double x, double y);

// Search radius of the mouse around a drawn point, thousandths: the one of
// every diagram window.
constexpr int rayon_point_riverside = rayon_clic_echantillon;
// The record (1..nb) of the drawn point nearest to (x, y) thousandths within
// the radius, the first one on equal distances; 0 when none.
int point_riverside_proche(const TablePoints& points, int nb, int x, int y);

// The Wilcox quality names: where a point of the drawing is in data units
// (µS/cm, %), and the rectangle (pixels) where each of the five names is
// written, empty when not written.
QPointF donnees_wilcox(int x, int y);
std::array<QRect, 5> zones_qualificatifs(const Projet& p, const OptionsRiverside& o, const Echelle& e);
