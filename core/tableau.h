#pragma once

#include "core/couleurs.h"
#include "core/etat_programme.h"
#include "core/grille.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The analysis table and its companion grids: the one store of analyses of the
// whole program. Row 0 holds the headers, rows 1..nb_analyse one analysis each.

struct Projet;

struct EauSelection {
    QString texte; // the order number as typed
    int ligne = 0; // analysis row
};

struct Tableau {
    Grille analyses{13, 2}; // the analyses, a row per sample
    Grille legende{4, 31};  // group legend of the main window
    Grille facteurs{29, 2}; // per-ion correction factors
    int nb_colonnes_fixes = 13;
    QStringList liste_colonnes_supplementaires;
    // Choices of the statistics extraction's column chooser, rebuilt with the table.
    QStringList colonnes_extraction;
    int colonne_extraction_choisie = 6;
};

// The table of this run.
Tableau& tableau();

// The Piper window's group table of the project the program shows (31 rows, 10
// columns once built).
Grille& groupes_piper();

// Calls etat_programme().fonction_ecouter_arret, then tells whether a stop was asked.
bool arret_entendu();

// The header blocks of the table, in their order.
const QStringList& colonnes_fixes();
const QStringList& colonnes_bilan();
const QStringList& colonnes_ions();
const QStringList& colonnes_divers();
const QStringList& colonnes_calculees();
// The one header that holds three TABs (four columns once pasted in a spreadsheet).
QString entete_ryznar_langelier();

// Empties the table and gives it the 13 descriptive columns.
void init_stringGrid1_n_analyse(Projet& p);
// Appends the chemistry columns and the extra columns, then rebuilds the
// companion data. Always called right after init_stringGrid1_n_analyse.
void complement_initialisation(Projet& p);
void init_stringgrid3(Tableau& t);
// Sum of (column width + 1) over the columns: the width a grid needs.
int largeur_grille(const Grille& g);
// The data part of the main window's first construction: legend grid, table,
// default colours and extra columns (read from `fichier_colonnes`).
void initialisation_tableau(Projet& p, const QString& fichier_colonnes);
// Fills liste_colonnes_supplementaires from the file: one header per line,
// trimmed; blank lines and lines beginning with an apostrophe are skipped.
void lire_colonnes_supplementaires(Tableau& t, const QString& chemin);

// The status line: number of analyses, file and sheet header row.
QString texte_nb_analyse(const Projet& p);
// True when the table is empty or some "XY" cell is not empty.
bool xy_present(const Projet& p);
// Upper-cased, then the letters C, A, L it contains in that order.
QString ordonne_CAL(QStringView s);
// Empties the result cells of the correlation table (unless a stop was asked).
void efface_grille_stat(Grille& grille);
