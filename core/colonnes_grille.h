#pragma once

#include "core/grille.h"

#include <QString>

// The column lookups of core/colonnes.h in the analyses grid of a given
// project, for code that works on the project it was handed (drawings): never
// creates a column. A missing one is reported once, as indice() does, or,
// while the program adds missing columns, noted for its grid:
// ajouter_colonnes_notees() then adds what the drawing looked for, as a
// lookup in the shown table does.
int indice(const Grille& analyses, const QString& nom);
void ajouter_colonnes_notees(Grille& analyses);
double valeur(const Grille& analyses, const QString& nom, int ligne);
double valeur_mmol(const Grille& analyses, const QString& nom, int ligne);
double valeur_meq(const Grille& analyses, const QString& nom, int ligne);
double valeur_fois_masse(const Grille& analyses, const QString& nom, int ligne);
