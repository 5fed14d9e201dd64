#pragma once

#include "core/grille.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the group chooser writes into the analysis table: the "Groupe" cell,
// the label switches ("Piper" letters C, A, L; "XY" = "oui" or empty), for one
// analysis row or for a painted batch. Every change marks the data modified,
// so that quitting asks to save it.

// The window that opened the chooser, from its key.
struct Projet;

enum class Appelant { Piper, XY, Riverside, Autre };
Appelant appelant_de(QStringView cle);

// A "Piper" code with one letter shown or hidden: showing adds the letter at
// the end when absent; hiding deletes its first occurrence. Both sides are
// trimmed; an empty letter leaves the code as it is.
QString code_sigle(QStringView code, QStringView lettre, bool afficher);

// The row of the group table to select when the chooser opens on an analysis
// of group `groupe` (its "Groupe" cell); nullopt leaves the selection alone
// (a group beyond the table, for the Piper window only).
std::optional<int> ligne_groupe_initiale(QStringView groupe, const Grille& table_groupes, Appelant appelant);

// Cells 0..ColCount-1 of the rows of `cible` copied from `source`, then the
// row count of the source.
void copier_table_groupes(Grille& cible, const Grille& source);

// Leaving a window's group table: its ten columns go into each of `cibles`
// (the source itself among them is skipped) and its legends (column 2) into
// column 1 of the main legend. True when a cell changed.
bool recopier_table_groupes(const Grille& source, const QList<Grille*>& cibles, Grille& legende);
// A double click on "Affiche", "Penché", "Plein" or "Croix": "x" or nothing
// (blanks count as nothing). True when a cell was toggled.
bool basculer_case_groupe(Grille& table, int col, int row);

// "Groupe" of analysis `ligne` := groupe. False when nothing changed.
bool affecter_groupe(Projet& p, int ligne, const QString& groupe);

// "Groupe" := groupe for the given analyses whose present group is shown in
// `table_groupes` (its "Affiche" column not blank); analyses without a group,
// with a group missing from the table or hidden keep theirs. Rows outside
// 1..nb_analyse are skipped. Returns how many cells changed.
int affecter_lot_groupe(Projet& p, const QList<int>& lignes, const QString& groupe,
                        const Grille& table_groupes);

// Shows or hides the label of one analysis on the caller's diagram. Piper:
// the letter through code_sigle; XY and Riverside (whose drawings read the
// "XY" column): "oui" or empty, only where that column exists. False when
// nothing changed.
bool affecter_sigle(Projet& p, Appelant appelant, int ligne, QStringView lettre, bool afficher);

// The same for a batch; Piper codes are then put in the order C, A, L.
// Returns how many cells changed.
int affecter_lot_sigle(Projet& p, Appelant appelant, const QList<int>& lignes, QStringView lettre,
                       bool afficher);

// "TOUS les afficher" / "TOUS les effacer": every "Piper" cell "CAL" or empty
// for a Piper caller, every "XY" cell "oui" or empty for any other. Returns
// how many cells changed.
int affecter_tous_sigles(Projet& p, Appelant appelant, bool afficher);
