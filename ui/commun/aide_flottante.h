#pragma once

#include "core/grille.h"

#include <QPoint>
#include <QString>

#include <array>
#include <optional>
#include <span>

// The three lines of help shown while the mouse moves over a control of the
// main window; any line may be empty.
using LignesAide = std::array<QString, 3>;

// What a help text reads from the window besides the messages.
struct ContexteAide {
    QString dossier_presse_papier; // the clipboard folder, as the window shows it
};

// Special lines made of several pieces; every other positive value is a
// message number and 0 an empty line.
enum LigneComposee : int {
    schoeller_25 = -1,     // 266 " 25" 268
    groupes_30 = -2,       // 272 " 30" 273 " 30" 171
    fichier_clusters = -3, // the cluster file in the clipboard folder
    titre_bdh = -4,        // a literal title
    suivi_282 = -1000,     // suivi_282 - n: message n, then 282
};

// One row of the help table: the component names (blank-separated) whose
// mouse movement shows the three lines.
struct EntreeAide {
    const char* composants;
    std::array<int, 3> lignes;
};

std::span<const EntreeAide> table_aide();

// The lines of the control named composant, or nothing when the table has no
// row for it.
std::optional<LignesAide> aide_du_composant(const QString& composant, const ContexteAide& ctx = {});

// The legend grid: the group number over column 0, the legend over column 1
// with the group of the grid's current row; nothing over the header row or
// outside the cells.
std::optional<LignesAide> aide_legende(const Grille& legende, int col, int row);

// The activity models, shown when the model is chosen.
LignesAide aide_modele_activite();

// True when the three lines are empty.
bool aide_vide(const LignesAide& l);

// Width of the floating panel: 10 pixels at least, else the widest non-empty
// line plus its margins on both sides. largeur measures a text.
template <class Mesure> int largeur_panneau_aide(const LignesAide& l, int marge, Mesure largeur)
{
    int w = 10;
    for (const QString& t : l)
        if (!t.isEmpty()) w = std::max(w, largeur(t) + 2 * marge);
    return w;
}

// Top-left corner of the floating panel in screen coordinates: 20 pixels above
// the mouse, left edge on the mouse, pulled back so that it never passes the
// screen's right edge.
QPoint position_panneau_aide(QPoint souris, int largeur_panneau, int droite_ecran);
