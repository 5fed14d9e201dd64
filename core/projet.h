#pragma once

#include "core/avis_projet.h"
#include "core/couleurs.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"

#include <QString>

#include <array>

// What a project is: the analyses table with its legend and correction
// factors, the samples chosen for the diagrams, the diagrams' settings, the
// file it came from and whether it changed since. Readers, the chemistry run,
// the drawings and the windows all work on one of these.
struct Projet {
    // The analysis table's headers are its column names, shown as written.
    Projet() { tableau.analyses.setEntetesTraduits(false); }

    Tableau tableau;
    ReglagesFenetres reglages;

    int nb_analyse = 0;            // analyses: table rows 1..nb_analyse
    int col_groupe = 4;            // the "Groupe" column of the table
    int ligne_entetes_feuille = 0; // header row of the worksheet the table came from
    int ligne_piper_surlignee = -1;
    int nb_eaux_schoeller = 0;
    std::array<EauSelection, 26> eaux_schoeller; // slots 1..25
    int nb_eaux_stiff = 0;
    std::array<EauSelection, 41> eaux_stiff; // slots 1..40
    Couleur couleur_selection = 0xFF0102;
    bool donnees_modifiees = false;

    // Full name of the data file last read, and its name without folder.
    QString fichier_en_cours;
    QString nom_fichier_donnees;

    // Tells who listens that the project changed: the main window recomputes
    // a typed row; the XY, Piper and Riverside/Wilcox windows take the legend
    // into their group tables.
    AvisProjet avis;
};

// The project the program shows.
Projet& projet();
