#pragma once

#include "render/dessin.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// The Stiff diagram: one closed polygon per water numbered in the "Stiff"
// column, cations left of a centre line and anions right of it, in meq/L, in
// one or two columns; or, instead, a sheet of graph paper. Widget-free; the
// window fills the choices below from its controls.

struct OptionsStiff {
    QString meq_bord = QStringLiteral("3");          // meq/L at the edge of a column
    QString pas_graduation = QStringLiteral("0.5");  // graduation step, meq/L
    QString pas_vertical = QStringLiteral("100");    // vertical pitch of one water
    QString hauteur_noms = QStringLiteral("25");     // name height
    QString hauteur_ions = QStringLiteral("20");     // ion names and graduation numbers height
    QString epaisseur_contour = QStringLiteral("6"); // outline width, compact mode
    QString interligne_noms = QStringLiteral("36");  // name legend line spacing, compact mode
    QString eaux_par_colonne = QStringLiteral("12"); // waters per column, compact mode
    QString titre;                                   // title
    QString hauteur_titre = QStringLiteral("32");    // title height
    bool titre_montre = false;
    bool titre_gras = true;      // bold title
    int position_titre = 0;      // title: "à droite", "centré", "à gauche"
    bool nom_diagramme = true;   // the word "Stiff"
    int mode_couleur = 0;        // "couleur", "noir et blanc", "gris", "couleur groupe"
    int texte_points = 2;        // name: "rien", "libellé", "nom", "n°", "Date"
    int format_a4 = 1;           // "carré", "A4 "
    bool une_seule_zone = false; // compact: polygons superposed
    bool polygone_seul = false;
    bool transparent = true;                          // transparent
    Couleur couleur_contour = rgb(10, 32, 135);       // polygon outline
    Couleur couleur_remplissage = rgb(128, 255, 255); // polygon fill
    Couleur couleur_cadres = rgb(1, 125, 135);        // frames, graduation, ion names
    Couleur couleur_noms = rgb(5, 9, 135);            // water names
    Police police_options{QStringLiteral("ARIAL")};

    // Graph paper, drawn instead of the diagram while its panel is shown.
    bool papier = false;
    int type_papier =
        4; // "AXONO horizontale", "AXONO verticale", "90°,135°,135°", "90°,120°,150°", "quadrillé"
    QString pas_papier = QStringLiteral("25");    // line spacing
    QString epaisseur_fine = QStringLiteral("1"); // thin line width
    QString f_mul = QStringLiteral("1");          // f_mul
    QString f_div = QStringLiteral("1");          // f_div
    Couleur couleur_fine = rgb(128, 128, 128);
    Couleur couleur_grasse = clNavy;
};

// One column of waters, thousandths.
struct ColonneStiff {
    int x0 = 0;
    int largeur = 0;
    int nb = 0;      // waters in the column
    int hauteur = 0; // from the top line to the bottom line
    int centre() const { return x0 + largeur / 2; }
};

// Where the waters go: shared with the Stabler diagram, which stacks the same
// waters the same way.
struct DispositionStiff {
    int pas = 100; // vertical pitch of one water (h)
    int dy = 30;   // spacing of the three vertex rows
    int decalage_titre = 80;
    int haut = 0;                 // top line of the columns
    int par_colonne = 0;          // first column's count (F)
    QList<ColonneStiff> colonnes; // one or two
};

// Layout of n waters with pitch h in a drawing whose extent is `etendue`
// thousandths (mid of the width for "carré", of the height for "A4 ").
// Compact mode takes par_colonne_compact waters per column and superposes
// them. x0_deux is the left edge of the first of two columns (160 for Stiff,
// 170 for Stabler); the second starts 500 further. A pitch below 1 is taken
// as 1.
DispositionStiff disposition_stiff(int n, int h, int etendue, bool compact = false,
                                   int par_colonne_compact = 12, int x0_deux = 160);

// The analysis rows numbered in the "Stiff" column, in the order of their
// numbers, without gaps: the project's slots (eaux_stiff), which the caller
// rebuilds from the column before drawing.
struct Projet;
QList<int> lignes_stiff(const Projet& p);

// The six quantities of one water, meq/L.
struct IonsStiff {
    double NaK = 0, Ca = 0, Mg = 0;
    double Cl = 0, HCO3CO3 = 0, SO4 = 0, NO3 = 0;
    double maximum() const;
};
IonsStiff ions_stiff(const Grille& analyses, int ligne);

// The polygon of one water whose vertex rows start at y (thousandths), around
// the centre line `centre`, for a column of width `largeur` whose half-width
// stands for max_meq. Pixels, in drawing order: Na+K, Ca, Mg, SO4+NO3,
// HCO3+CO3, Cl.
QList<QPoint> polygone_stiff(const IonsStiff& ions, int centre, int largeur, double max_meq, int y, int dy,
                             const Echelle& e);
// The part of a polygon between two verticals (pixels): what a water beyond
// the scale keeps in its frame.
QList<QPoint> decouper_polygone_stiff(const QList<QPoint>& sommets, int gauche, int droite);

// The whole drawing for a target of larg x haut pixels. Returns the largest
// value plotted (for "valeurs lues"), nothing when graph paper was drawn.
// Nothing stops the drawing: settings out of their limits take their
// defaults and are noted in problemes, as is an empty selection.
std::optional<double> dessiner_stiff(const Projet& p, const OptionsStiff& o, QChar mode, Canvas& canvas,
                                     int larg, int haut, ProblemesDessin& problemes);

// "Zoom tout": the round Max (first digit of the largest value read times its
// power of ten) and Pas (a tenth of it); false when nothing changes.
bool zoom_tout_stiff(double lu, double& max_meq, double& pas_meq);
