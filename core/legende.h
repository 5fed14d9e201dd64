#pragma once

#include "core/couleurs.h"
#include "core/etat_programme.h"
#include "core/grille.h"
#include "core/reglages_fenetres.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The group table `table_groupes` (31 rows, 10 columns) kept by every window
// that draws groups, the default group colours and the shared zoom step.

// The colours a fresh start gives the groups.
const std::array<CouleursGroupe, 31>& couleurs_groupes_defaut();
// Puts them back in reglages_fenetres().couleurs_groupes.
void init_couleurs_groupes();

// Headers of table_groupes, in column order.
const QStringList& entetes_table_groupes();
// Gives grille the table_groupes layout and defaults; legends (column 2) and
// border cells (column 1) typed earlier stay.
void init_grille_legende(Grille& grille);
// Floating help for cell (col, row) of a group table: three lines, all empty
// over the headers or an unknown column.
QStringList aide_grille_legende(const Grille& grille, int col, int row);

// The main window's caption before the file name.
QString banniere_titre();

// Captions of the diagram windows for the file nom.
struct TitresFenetres {
    QString piper;     // Form3
    QString schoeller; // Form4
    QString stiff;     // Form5
    QString xy;        // Form2
};
TitresFenetres titres_fenetres(const QString& nom);

// The zoom step of the diagram windows is etat_programme().zoom_num / zoom_den.
constexpr int zoom_taille_max = 2500;
constexpr int zoom_largeur_min = 151;
// Enlarges (or shrinks) a drawing size by one step. A refused step leaves both
// values as they are, beeps and returns false.
bool zoom_plus(int& largeur, int& hauteur);
bool zoom_moins(int& largeur, int& hauteur);
// The refusal sound; the windows install the real one, tests count calls.
void definir_bip_refus(std::function<void()> f);
