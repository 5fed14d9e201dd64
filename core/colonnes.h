#pragma once

#include "core/grille.h"

#include <QString>

#include <array>

// Columns are found by their header text, never by a fixed number; values are
// read in mg/L and converted through the ion table.

struct fiche_ion {
    int numero = 0;
    QString nom;
    double masse_molaire = 0;
    QString masse_molaire_texte;
    int charge = 0;
    double conductance = 0;
    QString conductance_texte;
    double rayon = 0;
    double coef_b = 0;
};

// Entries 1..31 hold the species of the ion table; entry 0 stays all zero and
// stands for an unknown species.
extern std::array<fiche_ion, 32> table_ions;
// While set, a missing column is created instead of reported (project files).
extern bool ajout_colonne_auto;
// Unit factor of a conductivity read from a spreadsheet (1000 for mS/cm).
extern double facteur_conductivite;

// The last column whose header equals nom (both sides trimmed, case-sensitive);
// -1 when absent. A missing column is created while ajout_colonne_auto is set;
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
// Rescales the numeric "c25°C" cells of rows ligne_debut..nb_analyse by facteur_conductivite.
void multiplier_c25(int ligne_debut);
double puissance(double x, double y);

// Lets a missing column be reported again (the table was rebuilt).
void oublier_colonnes_signalees();
