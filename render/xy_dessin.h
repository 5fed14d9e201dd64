#pragma once

#include "core/colonnes.h"
#include "core/frequences.h"
#include "core/grille.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "render/axes_xy_calcul.h"
#include "render/dessin.h"

#include <QChar>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The XY diagram: one column of the analysis table against another for every
// analysis whose group is shown in the master group table, drawn on any
// canvas. Widget-free: the window gathers its controls into OptionsDessinXY
// and applies what the drawing hands back (ResultatXY).

// Units of the ion columns, in the order of the window's "unités" radio group.
enum UniteXY { unite_meq = 0, unite_mg = 1, unite_facteur = 2 };
// The unit written after an axis title, in the order of the window's unit lists.
enum UniteAxeXY {
    axe_meq = 0,
    axe_mg = 1,
    axe_mmol = 2,
    axe_sans = 3,
    axe_uS = 4,
    axe_mS = 5,
    axe_pour_mille = 6,
    axe_mV = 7
};

// The free segment and its text, thousandths of the drawing (set by the mouse).
struct SegmentXY {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int xt = 0, yt = 0;
};

// How a note on a typed number that is no integer names its field: the
// window gives its own names, the meaning alone stands by default.
struct NomsChampsXY {
    QString epaisseur_axes = QStringLiteral("épaisseur des axes");
    QString taille_titres = QStringLiteral("taille des titres");
    QString epaisseur_textes_droites = QStringLiteral("épaisseur des textes");
    QString epaisseur_polyligne = QStringLiteral("épaisseur des lignes");
    QString taille_etiquettes = QStringLiteral("taille des étiquettes");
    QString angle_etiquettes = QStringLiteral("angle des étiquettes");
    QString nombre_classes = QStringLiteral("nombre de classes");
    QString taille_classes = QStringLiteral("taille des classes");
    QString forme_classes = QStringLiteral("forme des classes");
    QString epaisseur_segment = QStringLiteral("épaisseur du segment");
    QString angle_segment = QStringLiteral("angle du segment");
    QString largeur_bande = QStringLiteral("bande");
    QString taille_legende = QStringLiteral("interligne de la légende");
    QString legende_x = QStringLiteral("position de la légende");
    QString legende_y = QStringLiteral("position de la légende");
};

// What the XY window's controls say to the drawing (the window maps its
// controls to these fields).
// Edits read as integers keep their text: a text that is no integer takes
// the control's default and is noted.
struct OptionsDessinXY : OptionsXY {
    OptionsDessinXY();

    QString colonne_x = QStringLiteral("Ca");   // X column
    QString colonne_y = QStringLiteral("HCO3"); // Y column
    int unite_ions = unite_meq;
    bool x_absolu = false; // |X| (columns other than the ions)
    bool y_absolu = false; // |Y|
    Police police_textes;  // font of every text
    bool titre_visible = true;
    QString titre_diagramme = QStringLiteral("Diagramme binaire"); // title
    QString taille_titres = QStringLiteral("42");                  // title and axis-title size
    bool titres_gras = false;                                      // bold titles
    QString taille_etiquettes = QStringLiteral("25");              // label size
    QString angle_etiquettes = QStringLiteral("0");                // label angle, degrees
    int contenu_etiquettes = 3;                                    // labels: "rien", "libellé", "nom", "n°"
    bool etiquettes_couleur_fixe = true; // labels in couleur_etiquettes, else the group's border
    Couleur couleur_etiquettes = clNavy;
    QString epaisseur_axes = QStringLiteral("1"); // axis pen width
    Couleur couleur_titres = clNavy;              // titles
    bool legende_visible = false;                 // legend
    // The legend goes where it hides no sample until the user moves it
    // (then at legende_x, legende_y).
    bool legende_auto = true;
    QString legende_x = QStringLiteral("730");
    QString legende_y = QStringLiteral("730");
    QString taille_legende = QStringLiteral("25"); // legend line spacing and text size
    bool legende_en_couleur = true;
    bool barres = false;        // bars down to the X axis
    bool relier_points = false; // polyline through the points
    QString epaisseur_polyligne = QStringLiteral("2");
    bool cercles = false; // circles around every point
    bool unites_visibles = true;
    QString unite_titre_x = QStringLiteral("(meq/L)");
    QString unite_titre_y = QStringLiteral("(meq/L)");
    QString titre_axe_x = QStringLiteral("Ca");
    QString titre_axe_y = QStringLiteral("HCO3");
    int isotopes = 0;
    bool bissectrice_visible = false;
    // Regression title.
    bool regression_visible = false;
    bool titre_regression = false;
    QString texte_regression = QStringLiteral("droite de régression");
    // The y = A.x + B relation text.
    bool relation_visible = false;
    bool titre_relation = false;
    QString texte_droite;
    bool angle_relation_visible = false;
    QString largeur_bande = QStringLiteral("0");
    Couleur couleur_bande = rgb(200, 240, 200);         // band
    Couleur couleur_textes_droites = rgb(15, 100, 153); // line texts
    QString epaisseur_textes_droites = QStringLiteral("2");
    // Free segment.
    bool segment_visible = false;
    bool segment_trace = false;
    Couleur couleur_segment = clNavy;
    QString epaisseur_segment = QStringLiteral("2");
    QString texte_segment = QStringLiteral("y=a.x+b");
    QString angle_segment = QStringLiteral("45");
    SegmentXY segment;
    // Frequency classes: drawn instead of the analyses while the panel is
    // shown and classes were computed.
    bool frequences_visibles = false;
    int frequences_comptees = 0; // analyses counted in the classes
    QString nombre_classes = QStringLiteral("8");
    QString forme_classes = QStringLiteral("4");
    QString taille_classes = QStringLiteral("6");
    Couleur fond_classes = rgb(0, 255, 255);
    Couleur bord_classes = clNavy;
    // The main window's "simple / avancé" choice: item 1 tells when nothing was drawn.
    bool message_si_vide = false;
    // The positions of the last drawing are kept (marks placed by the mouse).
    bool garder_marques = false;
    NomsChampsXY noms_champs; // the typed numbers as the notes name them
};

// Columns of the master group table (table_groupes layout).
namespace col_groupes_xy {
constexpr int groupe = 0, legende = 2, affiche = 3, taille = 4, polyg = 5, penche = 6, plein = 7, epais = 8,
              croix = 9;
}
// Columns of the extra-lines grid.
namespace col_droites_xy {
constexpr int couleur = 1, ep = 2, trace = 3, texte = 4, at = 5, x1 = 6, y1 = 7, x2 = 8, y2 = 9, xt = 10,
              yt = 11;
}

// How one axis reads the analysis table: the column, and what the unit and
// the absolute-value switch make of its cells.
class LecteurAxeXY {
public:
    // nom: the column; y: the Y axis (its "Fact. Conc." reads mmol/L). A
    // missing column reads 0 (and the lookup reports it once).
    LecteurAxeXY(const Grille& analyses, const QString& nom, int unite, bool absolu, bool y);
    int colonne() const { return colonne_; }
    // The value plotted for row i, and whether its text was a number (the
    // regression takes only those); column "n" gives the row number.
    double valeur(int i, bool* nombre = nullptr) const;
    // The value plotted is missing: the cell's first field is empty (the
    // fifth, the run's factor, for an ion in "Fact. Conc." on X).
    bool vide(int i) const;
    // An isotope column whose cell is empty: the analysis is not drawn.
    bool isotope_vide(int i) const;
    // The unit of the numbers this axis plots, as an item of the window's
    // unit lists (UniteAxeXY): none for ratios, percentages, indices and
    // columns whose name carries its unit.
    int unite() const;

private:
    const Grille& g_;
    QString nom_;
    int colonne_ = -1;
    int unite_;
    bool absolu_;
    bool y_;
    bool ion_ = false;
    bool isotope_ = false;
    const fiche_ion* fiche_ = nullptr;
};

// What the drawing hands back to the window.
struct ResultatXY {
    BornesXY bornes = BornesXY::valides;
    // Symbols of analyses drawn (not the classes of the frequency mode),
    // those beyond the bounds (at the frame's edge with an arrow) included.
    int nb_points_affiches = 0;
    int hors_bornes = 0;
    // Shown analyses with a value at or below 0 on a logarithmic axis: left out.
    int non_positifs = 0;
    // Both counts as the window shows them (one line each), empty when none.
    QString ecartes;
    // A logarithmic axis took its bounds from the data: the grid changed.
    bool bornes_log_refaites = false;
    // Where the legend went when placed by the drawing (thousandths).
    std::optional<QPoint> legende;
    // The free segment's angle and equation, when it has a slope.
    std::optional<QString> angle_segment;
    QString equation_segment;
    // The angle of the y = A.x + B line's text, when that panel is shown.
    std::optional<QString> angle_relation;
    // The count of analyses drawn, and of those missing an X or a Y value.
    QString texte_compte, manquantes_x, manquantes_y;
    // The notice when nothing was drawn (with message_si_vide).
    QString message_vide;
    // Per row 1..nb_analyse: its symbol was drawn. The mouse finds only these.
    std::vector<char> dessines;
    // The project's axis grid with the extents found (minLU, maxLU) and the
    // logarithmic bounds corrected, its extra lines with their text angles
    // ("at"), and every analysis's position (row k = analysis k).
    std::shared_ptr<const Grille> axes;
    std::shared_ptr<const Grille> droites;
    TablePoints points;
    // The frame and scales the positions were computed with.
    CadreXY cadre;
    // Positions recorded in points, when the drawing got as far as the samples.
    std::optional<int> nb_points;
};

// The whole diagram of the project's analyses on canvas for a target of
// larg x haut pixels; mode 'E' outlines the screen image. Reads the bounds
// from the project's axis grid, the styles and visibility from its group
// table, the extra lines and the positions of the last drawing (labels moved
// by the mouse) from its XY settings; hands back the grids as the drawing
// leaves them, for the window to keep. frequences: the table of the last
// frequency run, if any. Messages go to problemes (one note per text), never
// to a box.
ResultatXY dessiner_xy(const Projet& p, const OptionsDessinXY& o, QChar mode, Canvas& canvas, int larg,
                       int haut, const TableFrequences* frequences, ProblemesDessin& problemes);

// The extents of the plotted values ("minLU", "maxLU" of the axis grid) as
// the drawing finds them, without drawing: "Zoom tout" needs them also when
// the bounds in the grid cannot be drawn. False when no analysis has both values.
bool etendues_xy(const Projet& p, const OptionsDessinXY& o, Grille& axes);

// Every cell of source into cible (a cell already holding its text stays
// untouched): the grids a drawing handed back into the project's.
void reporter_grille(Grille& cible, const Grille& source);
