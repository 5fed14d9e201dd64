#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

struct Projet;
class Grille;

// Rows of a project's analysis table: insertion, deletion,
// sorting and search. Each change keeps nb_analyse, the Schoeller and Stiff
// slot lists and the highlighted Piper row in step with the moved rows, and
// sets donnees_modifiees. RowCount never goes below 2: an empty table keeps one
// empty row.

// Inserts an empty analysis before (avant) or after row `ligne`; returns the
// row of the new analysis. In an empty table the empty row becomes the first
// analysis and nothing is inserted.
int inserer_analyse(Projet& p, int ligne, bool avant);

// Drops analysis `ligne`; every analysis from `ligne` down; or analyses 1..ligne.
void supprimer_analyse(Projet& p, int ligne);
void supprimer_vers_le_bas(Projet& p, int ligne);
void supprimer_vers_le_haut(Projet& p, int ligne);

// Empties the cells of a rectangle (headers excepted).
void vider_cellules(Projet& p, int gauche, int haut, int droite, int bas);
// The cell's text copied into the rows below it, down to the last row.
void copier_vers_le_bas(Projet& p, int colonne, int ligne);
// The column's cells, header included, trimmed, one per line.
QString texte_colonne(const Projet& p, int colonne);

// The date of a "Date" cell as days since 1 January 1900; nullopt when it is
// not a date. Dates are read day first (12/05/2003, 12.05.03, 12-05-2003),
// or as 2003-05-12, with an optional time (12/05/2003 14:30).
std::optional<double> date_en_jours(QStringView s);

// Sorts rows 1..RowCount-1 on one column: 'A' / 'a' text ascending /
// descending (as people read: capitals and accents folded, numbers inside the
// texts compared as numbers, the locale's collation), 'N' / 'n' number ascending / descending (the
// number a cell reads as), and on the "Date" column 'N' / 'n' by date. Cells
// that are not dates go last, in both directions. Rows with equal keys keep
// their order. False when nothing was sorted (bad mode or column, < 2 rows).
bool trier(Projet& p, QChar mode, int colonne);

// The next (suivant) or previous row after `depuis` whose "Nom" or "Libellé"
// holds texte (trimmed, ignoring case), going round the table; -1 when no
// row does or texte is empty.
int chercher_analyse(const Projet& p, QStringView texte, int depuis, bool suivant);

// The ion balance of row r in %, as the run found it: from the row's cation and
// anion sums, which the run keeps to five digits; the "Balance" cell shows it
// rounded to a whole number. A row without those sums gives the number of its
// "Balance" cell; nullopt when there is none.
std::optional<double> valeur_balance(const Grille& g, int r);
