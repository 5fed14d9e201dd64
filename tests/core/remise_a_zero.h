#pragma once

#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "io/import_feuille.h"
#include "io/projet_vrn.h"

#include <gtest/gtest.h>

// The program's globals as a fresh start leaves them: a fixture whose test
// reads or changes them calls this first, so that it passes in any order.
inline void remettre_etat_global()
{
    // Tests replace the ion table with a few ions of their own: the next
    // chemistry run must build it anew from the constants.
    constantes().table_ions = {};
    constantes().texte_nb_constantes.clear();
    projet().nb_analyse = 0;
    projet().donnees_modifiees = false;
    // A legend left filled would make the next read ask whether to keep it.
    Grille& legende = tableau().legende;
    for (int r = 1; r < legende.RowCount(); ++r)
        legende.setCells(1, r, QString());
    liens_lecture().recalcul_seul = false;
    liens_lecture().fichiers_texte_seulement = false;
    projet().fichier_en_cours.clear();
    projet().nom_fichier_donnees.clear();
    // The sheet chooser's choices (sheet, workbook, unit, rows) and the
    // workbook import's state.
    choix_feuille() = ChoixFeuille{};
    journal_import() = JournalImport{};
    liens_import_feuille() = LiensImportFeuille{};
    // The diagrams' settings a project read or a window test changed (the
    // Wilcox quality names among them).
    reglages_fenetres().reinitialiser();
}
