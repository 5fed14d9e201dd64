#pragma once

#include "render/dessin.h"

#include <QChar>
#include <QPoint>
#include <QString>

// The Piper diagram, drawn from the analysis table on any canvas: the cation
// and anion triangles and the diamond (or one triangle alone), their grids and
// texts, one symbol per sample in its group's style, labels, TDS circles,
// titles and the group legend. Widget-free; the window holds the choices below.

// The drawing choices, as the window's controls set them at drawing time.
// Numbers typed by the user stay text: the drawing notes those it cannot read.
// The titles (main, second, cations, anions) are the project's
// (reglages.piper); the group table is passed with them.

// How a note on a typed number that is no integer names its field: the
// window gives its own names, the meaning alone stands by default.
struct NomsChampsPiper {
    QString hauteur_titre = QStringLiteral("hauteur du titre");
    QString hauteur_axes = QStringLiteral("hauteur des textes des axes");
    QString hauteur_graduations = QStringLiteral("hauteur des graduations");
    QString hauteur_etiquettes = QStringLiteral("hauteur des étiquettes");
    QString hauteur_types_eaux = QStringLiteral("hauteur des types d'eaux");
    QString hauteur_legende = QStringLiteral("hauteur des lignes de la légende");
    QString legende_x = QStringLiteral("position de la légende");
    QString legende_y = QStringLiteral("position de la légende");
    QString facteur_bas = QStringLiteral("facteur");
    QString facteur_droite = QStringLiteral("facteur");
    QString facteur_gauche = QStringLiteral("facteur");
    QString hauteur_sigles = QStringLiteral("taille des sigles");
};

struct OptionsPiper {
    int disposition = 0;         // "Global", "Cations", "Anions", "Ternaire"
    int mode_couleur = 0;        // colour mode: "couleur", "n && b", "gris", "transparent"
    int texte_points = 0;        // label: "rien", "libellé", "nom", "n°", "date"
    int orientation_cations = 0; // "  Ca    + Mg", "Na+K + Mg", "Na+K + Ca"
    int orientation_anions = 0;  // "Cl+NO3 + SO4", "Cl+NO3 + HCO3+CO3", "SO4      + HCO3+CO3 "
    bool sans_no3 = false;       // "sans NO3-"
    bool titre_montre = true;
    QString hauteur_titre = QStringLiteral("40"); // title height
    bool titre_gras = true;                       // "Gras"
    QString titre_ternaire;                       // ternary title
    bool titre2_montre = false;
    bool masquer_ions = false;                          // "Masquer Ca, Cl..."
    QString hauteur_axes = QStringLiteral("35");        // axis text height
    QString hauteur_graduations = QStringLiteral("18"); // scale number height
    bool types_eaux_avant = false;                      // water types drawn before the symbols
    bool types_eaux_apres = false;                      // ... and after
    bool sans_echelle = false;                          // "sans échelle"
    bool triangles_pleins = false;                      // "triangles -----___"
    bool sens_lecture = false;                          // "direction de lecture"
    bool cercles = false;                               // "Cercles : D,A="
    QString facteur_cercles = QStringLiteral("10");     // circle factor
    bool cercles_aire = false;                          // area proportional
    bool cercles_couleur_groupe = false;                // circles in the group's colour
    Couleur couleur_cercles = clBlack;
    QString epaisseur_cercles = QStringLiteral("1");   // circle pen width, pixels
    QString hauteur_etiquettes = QStringLiteral("25"); // label height
    QString angle_etiquettes = QStringLiteral("0");    // label angle, degrees
    bool une_couleur = false;                          // labels and legend in one colour
    Couleur couleur_etiquettes = clBlack;
    bool etiquettes_transparentes = false; // transparent labels
    bool legende_montree = true;
    QString hauteur_legende = QStringLiteral("25"); // legend line height
    QString legende_x = QStringLiteral("50");       // legend position
    QString legende_y = QStringLiteral("85");
    Police police_options; // the "Fonte" button's font

    // Water types and ternary layout
    QString grandeur_bas = QStringLiteral("Ca"); // columns of the bottom, right and left quantities
    QString grandeur_droite = QStringLiteral("Mg");
    QString grandeur_gauche = QStringLiteral("SiO2");
    QString unite_bas = QStringLiteral("1"); // units: 2 meq/L, 3 mmol/L, else mg/L
    QString unite_droite = QStringLiteral("1");
    QString unite_gauche = QStringLiteral("1");
    QString facteur_bas = QStringLiteral("1"); // factors
    QString facteur_droite = QStringLiteral("5");
    QString facteur_gauche = QStringLiteral("10");
    QString diviseur_bas = QStringLiteral("1"); // divisors, 0 or empty = none
    QString diviseur_droite = QStringLiteral("1");
    QString diviseur_gauche = QStringLiteral("1");
    QString texte_bas = QStringLiteral("Ca"); // side texts: base, right, left
    QString texte_droite = QStringLiteral("Mg");
    QString texte_gauche = QStringLiteral("SiO2");
    bool symetrie = false;                         // "symétrie gauche/droite"
    QString epaisseur_zones = QStringLiteral("3"); // zone line width
    QString hauteur_sigles = QStringLiteral("25"); // zone label height
    bool entourer_numero = false;                  // "entourer le n°"
    bool encadrer_numero = false;                  // "encadrer le n°"
    int zones_pointillees = 0;                     // "_______", "_ _ _ _ _"
    bool panneau_ternaire = false;                 // ternary editing panel shown
    NomsChampsPiper noms_champs;                   // the typed numbers as the notes name them
};

// Ion quantities of one sample, meq/L.
struct IonsPiper {
    double Ca = 0, Mg = 0, Na = 0, K = 0;
    double Cl = 0, NO3 = 0, SO4 = 0, HCO3 = 0, CO3 = 0;
};
// The sample of row ligne, read through valeur_meq.
IonsPiper ions_piper(const Grille& analyses, int ligne);

// Percentages along the two measured sides of each plot.
struct PourcentagesPiper {
    double a_cations = 0, b_cations = 0;
    double a_anions = 0, b_anions = 0;
    double a_losange = 0, b_losange = 0;
    // Whether each side has an ion to share out: a sample without is not
    // placed on that side (it is no pure water of the corner).
    bool cations = false, anions = false;
};
PourcentagesPiper pourcentages_piper(IonsPiper ions, int orientation_cations, int orientation_anions,
                                     bool sans_no3);

// One plot in pixels: left corner of a triangle, or the lowest vertex of the
// diamond, and its side.
struct CadrePiper {
    int x0 = 0, y0 = 0, cote = 0;
};
// The plot of code 'C', 'A' or 'B' in a layout, at a drawing's scale.
CadrePiper cadre_piper(QChar code, int choix, int marge, const Echelle& e);
// A point of a triangle (a along the base, b along the left side) or of the
// diamond (a toward the left vertex, b toward the right one), pixels.
QPoint point_triangle(const CadrePiper& c, int a, int b);
QPoint point_losange(const CadrePiper& c, int a, int b);
// Where a sample with these percentages is plotted.
QPoint position_piper(QChar code, const CadrePiper& c, double a, double b);

// The point records a drawing fills: index = analysis row. The screen's are
// the project's (the mouse and the saved labels read them); a print or an
// export draws into a copy of them, so that the screen's stay right.
struct PointsPiper {
    TablePoints& cations;
    TablePoints& anions;
    TablePoints& losange;
    int nb_points = 0;
    // Analyses left out of a plot: no cation, or no anion, measured.
    int laissees = 0;
    TablePoints& table(QChar code);
};
struct Projet;
PointsPiper points_piper_ecran(Projet& p);

class CopiePointsPiper {
public:
    // Starts from the screen's records, so that moved labels stay where they are.
    explicit CopiePointsPiper(const Projet& p);
    PointsPiper& points() { return vue_; }

private:
    TablePoints cations_, anions_, losange_;
    PointsPiper vue_{cations_, anions_, losange_};
};

// The whole diagram for a target of larg x haut pixels. Mode 'P' moves it 150
// thousandths down, 'E' frames it.
// Nothing stops the drawing: bad numbers and missing columns are noted in
// problemes, and the caller shows them once afterwards. `groupes` is the
// Piper group table (name, legend text, shown, size, sides, tilt, fill, pen
// width, cross); points.nb_points tells how many points were recorded.
void dessiner_piper(const Projet& p, const OptionsPiper& o, const Grille& groupes, QChar mode, Canvas& canvas,
                    int larg, int haut, PointsPiper& points, ProblemesDessin& problemes);
// The same with the user ternary diagram that layout "Ternaire" shows.
struct DefinitionTernaire;
void dessiner_piper(const Projet& p, const OptionsPiper& o, const Grille& groupes, QChar mode, Canvas& canvas,
                    int larg, int haut, PointsPiper& points, ProblemesDessin& problemes,
                    const DefinitionTernaire& ternaire);
