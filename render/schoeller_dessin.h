#pragma once

#include "render/dessin.h"

#include <QChar>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QString>

#include <array>
#include <vector>

// The Schoeller-Berkaloff diagram, drawn from the analysis table on any
// canvas: nine logarithmic columns (a meq/L scale at each edge, seven ions in
// mg/L between them, shifted so that equal meq/L lie on one level) and up to
// 25 chosen analyses as broken lines in their slot's colour and style.
// Widget-free; the window holds the choices below. The place name and
// the slot grid (colour, row drawn, style, thickness) are the
// project's: reglages.schoeller.

// How a note on a typed number that is no integer names its field: the
// window gives its own names, the meaning alone stands by default.
struct NomsChampsSchoeller {
    QString hauteur_legende = QStringLiteral("Taille");
    QString ecart_tirets = QStringLiteral("écart");
};

// What the window's controls say at drawing time.
struct OptionsSchoeller {
    bool lieu_montre = true;                        // place name drawn
    QString hauteur_legende = QStringLiteral("22"); // legend font height
    bool titre_gras = true;                         // "Gras"
    bool titre_montre = true;                       // two-word diagram title
    QString echelle_haut = QStringLiteral("300");   // scale top, meq/L
    QString echelle_bas = QStringLiteral("0,001");  // scale foot, meq/L
    bool remplacer_vides = false;                   // "cellule vide (meq) ="
    QString valeur_vide = QStringLiteral("0.001");  // ... that value, meq/L
    int texte_points = 2;                           // legend: "rien", "libellé", "nom", "n°", "Date"
    int mode_couleur = 0;                           // colour mode: "couleur", "noir et blanc", "gris"
    bool tirets = false;                            // "tirets": styled lines
    QString ecart_tirets = QStringLiteral("15");    // mark spacing, thousandths
    Police police_options{QStringLiteral("ARIAL")}; // the "Fonte" button's font
    NomsChampsSchoeller noms_champs;                // the typed numbers as the notes name them
};

// Slot colours 1..25 (0 unused), held by the window.
using CouleursSchoeller = std::array<Couleur, 26>;
// The colours a fresh window starts with: fourteen fixed ones, then black.
CouleursSchoeller couleurs_schoeller_initiales();
// Column 0 of the slot grid is the saved form of the colours: a project read
// restores the grid, so the drawing takes the colours from there when they are
// numbers.
void couleurs_schoeller_depuis_grille(CouleursSchoeller& couleurs, const Grille& styles);

// A zero value: the line drops off the foot of the drawing there.
constexpr int y_schoeller_absent = 1048575;
// A value beyond the column's scale: no point, the line bridges it dotted.
constexpr int y_schoeller_hors_echelle = -1;
// No value (an empty cell, or a text that is no number): no point, and the
// line is cut on either side; drawing it anywhere would read as a measurement.
constexpr int y_schoeller_sans_valeur = -2;

// Where each drawn sample crosses ion columns 1..7, in thousandths, indexed
// by analysis row. Rows not drawn keep older values.
struct PositionsSchoeller {
    std::vector<std::array<int, 8>> x, y;
    void agrandir(int lignes);
};
// The window keeps the screen's, read by the mouse; prints and exports draw
// into a copy.

// What a drawing leaves for the window: the read-out of the extreme meq/L
// values drawn (empty when nothing was drawn), and whether the scale limits
// had to be replaced by the defaults.
struct ResultatSchoeller {
    QString echelle_haut_lue;
    QString echelle_bas_lue;
    bool echelle_refusee = false;
};

// Height of v above the foot of a column n thousandths tall spanning `decades`
// decades from mini.
int position_log(int n, double decades, double mini, double v);

// The scale limits in meq/L: 0 < mini < maxi, both finite. False when the
// texts give no such scale.
bool echelle_schoeller(const QString& max, const QString& min, double& maxi, double& mini);

// Slots 1..25 from the "Schoeller" column (the digits of the trimmed cell);
// a later row takes a number already taken. The slot grid's column 1 gets
// the rows drawn. Made just before each drawing.
struct Projet;
void selection_schoeller(Projet& p);

// The whole diagram for a target of larg x haut pixels. Mode 'P' moves it 150
// thousandths down, 'E' frames it.
// Nothing stops the drawing: bad numbers are noted in problemes. The slots
// are the project's (selection_schoeller); `couleurs` first takes the colours
// saved in the slot grid.
ResultatSchoeller dessiner_schoeller(const Projet& p, const OptionsSchoeller& o, CouleursSchoeller& couleurs,
                                     QChar mode, Canvas& canvas, int larg, int haut,
                                     PositionsSchoeller& positions, ProblemesDessin& problemes);

// The pixel points of a row's line on the seven ion columns at a drawing's
// scale (a missing value just below the drawing's foot).
QList<QPoint> points_ligne_schoeller(const PositionsSchoeller& positions, int ligne, const Echelle& e);
// The pieces a row's line is drawn in, in pixels: its points, cut where a
// value is missing, bridging the values off the scale.
QList<QPolygon> morceaux_ligne_schoeller(const PositionsSchoeller& positions, int ligne, const Echelle& e);

// The slot under the pixel (x, y): in the diagram area the used slot with a
// point nearest to it within the right-click radius of every diagram window
// (clic_sur_echantillon), in the legend area the
// slot of that legend line; 0 for none, -1 with an empty table.
int eau_la_plus_proche(const Projet& p, const PositionsSchoeller& positions, int x, int y, const Echelle& e);

// The fourteen line styles one under the other, pas pixels apart, for the
// window's style chooser; the marks have their size on a drawing of scale e.
void dessiner_styles_schoeller(Canvas& canvas, const Echelle& e, int largeur, int pas);
