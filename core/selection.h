#pragma once

#include "core/tableau.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

struct Projet;

// The per-diagram selection columns and the "Groupe" column of the analysis
// table, edited with the mouse and a few keys, and the group legend of the main
// window (the table's legend) filled from the samples. Every change to the
// table sets donnees_modifiees. Each function works on the project it is given.

// "oui", and the five blanks of an "XY" cell switched off.
QString texte_oui();
QString xy_eteint();

// Number (column 0) and legend (column 1) of the legend's current row.
QString groupe_selectionne(const Projet& p);
QString legende_groupe_selectionne(const Projet& p);

// One double click on a cell, as text in, text out.
// Piper: "" -> CAL -> C -> A -> L -> CA -> CL -> AL -> ""; any other code stays.
QString piper_suivant(QStringView cellule);
// XY: the first "|" field flips between "oui" and five blanks, the others stay.
QString xy_bascule(QStringView cellule);
// Korjinski, Stat, Phreeq: "oui" -> "", anything else -> "oui".
QString oui_bascule(QStringView cellule);
// Groupe: the selected group, or empty when the cell already holds it.
QString groupe_bascule(QStringView cellule, const QString& selectionne);
// A key released in a Piper cell: C, A and L come and go, the rest is dropped;
// bip tells whether the key was none of the three.
QString piper_touche(QStringView cellule, int touche, bool& bip);

// The Schoeller (1..25) and Stiff (1..40) lists are rebuilt from their columns:
// a sort, an insertion or a deletion moves rows under the lists' feet, so they
// are never trusted from one change to the next. Numbers outside the range, or
// a number already taken by an earlier row, get no slot.
void reconstruire_eaux_schoeller(Projet& p);
void reconstruire_eaux_stiff(Projet& p);
// The lists as the columns of this table give them, in slots 1..25 and 1..40;
// returns how many slots are taken.
int lister_eaux_schoeller(const Grille& analyses, std::array<EauSelection, 26>& eaux);
int lister_eaux_stiff(const Grille& analyses, std::array<EauSelection, 41>& eaux);
// Both lists rebuilt after rows moved or a Stiff sample left; the Stiff column
// is first renumbered 1..n in the order of its numbers (rows sharing a number
// in row order).
void reconstruire_listes_selection(Projet& p);
// The first free Schoeller slot, now taken, as text; "" when all 25 are used.
QString numero_schoeller_libre(Projet& p);

// A double click on a data cell of the table (colonne, ligne).
void inverse_groupe_ou_aff(Projet& p, int colonne, int ligne);
// A double click on header cell `colonne`: the new number of frozen columns,
// or -1 when that header sets nothing.
int colonnes_figees_apres_double_clic(int colonne, int fixes);

// Whole-column fills. Rows 1 .. RowCount-1 unless said otherwise.
void remplir_colonne(Projet& p, const QString& nom, const QString& valeur);
// "Groupe" := valeur in rows 1, 2, ... up to the first empty name (at most 10500).
void groupe_tous(Projet& p, const QString& valeur);
// 'N' empties the column, 'O' numbers rows from `depuis` (up to 40 or 25 of
// them, not past nb_analyse); any other answer does nothing.
void stiff_tous(Projet& p, QChar reponse, int depuis);
void schoeller_tous(Projet& p, QChar reponse, int depuis);
// "Libellé" := the cell of `colonne` in the same row, or the row number for column 0.
void remplir_libelle(Projet& p, int colonne);
// "n" := the row number, then "   | " and the former "n".
void numeroter_n(Projet& p);

// The right-click question of a selection column, asked through invite() and
// applied. False when colonne is none of those columns (nothing asked).
bool question_colonne(Projet& p, int colonne, int ligne_courante);
// The PHREEQC question for one row; the answer ('O' WinPhreeqc, 'N' the console
// program, 'E' nothing).
QChar question_phreeqc_ligne(const Projet& p, int ligne);

// A key released on the table's current cell, after the rest of the key-up
// handling: Piper letters and the digits of "Groupe". True when the key calls
// for a beep. chiffre_du_pave: a keypad digit.
bool touche_relachee_selection(Projet& p, int touche, bool chiffre_du_pave);

// The Piper window's side of the sample highlight, installed by that window:
// trianguler(ligne) draws the row's mark (drawn again, it erases it); redessiner
// draws the whole diagram (for a mark that can no longer be erased).
struct CrochetPiper {
    std::function<void(int)> trianguler;
    std::function<void()> redessiner;
};
CrochetPiper& crochet_piper();
// Moves the highlight to row ligne (> 0). The row highlighted before is found
// again by its content, so a sort, an insertion or a deletion since does not
// make the erase hit another sample.
void maj_piper_ligne(Projet& p, int ligne);

// Called when the legend's groups or texts changed (the diagram windows' group
// tables follow the main window's legend).
std::function<void()>& crochet_legende_modifiee();

// For each legend row r = 1..30 with an analysis r: legend := its "Nom" (or
// "Libellé") and its "Groupe" := r.
void copier_noms_vers_legende(Projet& p, bool par_libelle);
// Legends from the samples' names (or labels), cut to the number in `longueur`
// when it holds one: every name shared by at least `seuil` samples becomes a
// legend, the first 30 distinct names only. Legends from the legend's current
// row on are emptied first. Reports and returns how many groups were made.
int groupe_echantillons_vers_legende(Projet& p, bool par_libelle, const QString& longueur, int seuil);
// Legend rows 1..30 whose legend is not blank.
int nb_legendes_remplies(const Projet& p);
// "Groupe" := 1, 2, .., k, 1, 2, ... from row `depuis` to the last row (k within 1..30).
void groupes_cycliques(Projet& p, int k, int depuis);
