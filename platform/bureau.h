#pragma once

#include <QString>

// The desktop's handler for a file: its viewer, its spreadsheet program. Only
// a program with a desktop session has one; the window installs it at start
// (ouvrir_par_les_services_du_bureau), and a console tool, which has none,
// keeps the default that opens nothing. Kept apart so that the libraries below
// the windows, and the console tools built from them, do not load the
// graphical libraries for it.
using OuvreurDuBureau = bool (*)(const QString& chemin);
void installer_ouvreur_du_bureau(OuvreurDuBureau ouvreur);

// Hands the file to the installed handler; false when there is none or it
// refuses the file.
bool ouvrir_avec_le_bureau(const QString& chemin);

// The handler of a desktop session (QDesktopServices).
bool ouvrir_par_les_services_du_bureau(const QString& chemin);
