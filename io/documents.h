#pragma once

#include <QString>

// Documents shipped with the program (manuals, notes) and files handed to the
// spreadsheet program. Failures are reported through invite().

// Opens a document of the program folder (the user's copy, else the shipped
// one): a text file in the program's text window, any other with the
// desktop's viewer. "<path> introuvable" when it is in neither folder;
// false when nothing was opened.
bool ouvrir_document(const QString& nom);

// Opens a file with the spreadsheet program chosen for the program, else with
// the desktop's handler; false, with the reason shown, when neither starts.
bool ouvrir_avec_tableur(const QString& fichier);
