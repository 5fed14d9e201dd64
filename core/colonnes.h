#pragma once

#include "core/constantes.h"
#include "core/etat_programme.h"
#include "core/grille.h"

#include <QString>

#include <array>

// Columns are found by their header text, never by a fixed number; values are
// read in mg/L and converted through the ion table (constantes().table_ions).

// The last column whose header equals nom (both sides trimmed, case-sensitive);
// -1 when absent. A missing column is created while etat_programme().ajout_colonne_auto is set;
// otherwise it is reported once (the caller abandons what it was doing).
int indice_grid(Grille& grille, const QString& nom);
int indice(const QString& nom);
int indice_piper(const QString& nom);
// Never creates a column and never reports.
bool colonne_existe(const Grille& grille, const QString& nom);

int indice_ion(const QString& nom);
int rang_ion(const QString& nom);
// 'M' molar mass, 'Q' charge, 'X' molar conductance, 'A' ion size, 'B' second
// activity parameter; 0 for another letter or an unknown species.
double constante_ion(QChar lettre, const QString& nom);

// A cell of the analysis table as a number: mg/L, mmol/L, meq/L (a neutral
// species gives mmol/L, an unknown one its mg/L value), and mmol/L back to mg/L.
// A missing column or an empty name reads as 0.
double valeur(const QString& nom, int ligne);
double valeur_mmol(const QString& nom, int ligne);
double valeur_meq(const QString& nom, int ligne);
double valeur_fois_masse(const QString& nom, int ligne);
// Rescales the numeric "c25°C" cells of rows ligne_debut..nb_analyse by
// etat_programme().facteur_conductivite.
void multiplier_c25(int ligne_debut);
double puissance(double x, double y);

// Lets a missing column be reported again (the table was rebuilt).
void oublier_colonnes_signalees();
