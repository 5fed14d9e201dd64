#pragma once

#include "core/etat_programme.h"

#include <QString>
#include <QStringView>

#include <functional>

struct Projet;
struct Tableau;

// Values typed into the analysis table: formulas, values in mmol/L, and the
// one-step undo of the grid. Works on the analyses grid of the table given; no widget.

// Announces on the project's signal that row `ligne` (0: the whole table)
// was typed into, for whoever computes its chemistry.
void recalculer(Projet& p, int ligne);

// Value of a small arithmetic text: numbers (either "." or "," as decimal
// separator, an exponent as in 1E-5), + - * /, unary signs. * and / bind
// tighter than + and -, and operators of one level are worked out left to right.
struct ResultatFormule {
    bool ok = false;
    double valeur = 0;
    QString erreur; // the message to show when not ok
};
ResultatFormule evaluer_formule(QStringView s);

// The text to store for `texte` typed into column `colonne` (9 and above
// through the entry box, 8 and above in the grid):
// - a number followed by one "m" or "M" in a column whose species has a molar
//   mass is a value in mmol/L, stored in mg/L;
// - a number or a formula is stored as its value, with the system separator;
// - anything else is stored as typed (trimmed).
// Not ok (division by zero, an operand that is not a number...): the cell must
// be left as it is and the message shown.
struct ResultatSaisie {
    bool ok = true;
    QString texte;
    QString erreur;
};
ResultatSaisie traite_formule(const Tableau& t, const QString& texte, int colonne);

// What "Valeur courante" shows for a cell: in the analyte columns from "Ca"
// (up to "SiO2" when borne_haute) the cell's number written with a point, else
// the text. An empty cell shows empty.
QString texte_valeur_courante(const Tableau& t, int colonne, int ligne, bool borne_haute);
// The cell as the table shows it in its column: an analyte's number as above;
// a cell of several "|"-fields (what the run writes) by its first field,
// trimmed (empty when nothing was measured); any other text trimmed.
QString texte_affiche_cellule(const Tableau& t, int colonne, int ligne);

// A value typed in the entry box and Enter, on cell (colonne, ligne).
struct EntreeValeur {
    bool stockee = false;    // the cell was written
    QString valeur_courante; // the cell as it was ("Valeur courante")
    QString valeur_stockee;  // what was stored ("="), for columns 9 and above
    QString erreur;          // to show when not stored
};
EntreeValeur entrer_valeur(Projet& p, const QString& texte, int colonne, int ligne);

// The text typed in the grid's own editor, now in the cell, made into the
// value to store (columns 8 and above). False with a message when the
// formula cannot be worked out: the cell gets back the text it had when selected.
bool valider_cellule(Projet& p, int colonne, int ligne, QString& erreur);

// The one-step undo of the grid: the text a cell had when it was selected or
// before the last value was stored in it.
void memoriser_annulation(const Tableau& t, int colonne, int ligne);
// Puts that text back when (colonne, ligne) is the remembered cell; false otherwise.
bool annuler_saisie(Projet& p, int colonne, int ligne);
