#pragma once

#include "core/couleurs.h"
#include "core/grille.h"
#include "core/reglages_fenetres.h"

#include <QString>
#include <QStringList>

#include <optional>

// How the analysis table and the main window's group legend paint their own
// cells, and the three lines that explain the table's column under the mouse.

constexpr Couleur bleu_clair_legende = rgb(122, 223, 248);
// The main window's button panels, also the background of most header cells.
constexpr Couleur couleur_boutons_defaut = rgb(243, 227, 195);

struct DessinCellule {
    Couleur fond = clWhite;
    Couleur texte = clBlack;
    bool gras = false;
    std::optional<QString> texte_affiche; // in place of the cell's text
};

// Text colour readable on a fill: white on fills darker than 130, else black.
Couleur texte_lisible(Couleur fond);
// The group a cell names (its digits), 0 when empty or above 30.
int groupe_de(QStringView cellule);

// Cell (col, row) of a table whose current cell is (g.Col, g.Row); nullopt
// leaves the cell to the standard drawing. Row 0 holds the headers. The group
// cells take their fill from the project's group colours (reglages).
std::optional<DessinCellule> dessin_cellule_tableau(const Grille& g, const ReglagesFenetres& reglages,
                                                    int col, int row,
                                                    Couleur couleur_boutons = couleur_boutons_defaut);
// Cell (col, row) of the group legend (row r = group r).
std::optional<DessinCellule> dessin_cellule_legende(const Grille& legende, const ReglagesFenetres& reglages,
                                                    int col, int row,
                                                    Couleur couleur_boutons = couleur_boutons_defaut);

// "Log(K(25))" of the constant named cste in the constants table (first row,
// ignoring case); "non trouvée " when there is none.
QString cherche_logk(const QString& cste);

// What the explanation of a cell takes from the main window.
struct ContexteExplication {
    QString temperature_reference; // the reference-temperature box
    double CO = 0;                 // initial tritium content
    bool tds_sans_sio2 = false;    // menu item "TDS sans SiO2" checked
};

// The three explanation lines for the table's cell (col, row); nullopt when the
// mouse is outside the cells (the lines shown stay). The "Groupe" column names
// the current row of the group legend.
std::optional<QStringList> explication_cellule(const Grille& g, const Grille& legende, int col, int row,
                                               const ContexteExplication& ctx);
