#pragma once

#include "core/grille.h"

#include <QString>

// Workbook templates shipped with the program (".xl0", never modified) and
// their working copies in the per-user program folder (".xlsx", so that the
// desktop opens them as workbooks).

// The shipped template and the working copy of a model, by its name ("Balance").
QString chemin_modele_xl0(const QString& nom);
QString chemin_copie_modele(const QString& nom);

// Both files exist and carry the same modification date (to the second).
bool meme_date_fichier(const QString& a, const QString& b);

// A spreadsheet program holds the file open: its lock file lies beside it.
bool classeur_verrouille(const QString& chemin);

// Makes or refreshes the working copy of a model; fichier receives the copy's
// path. A copy with the template's date is refreshed silently, one edited since
// is replaced only when the user answers 'O'. False, after a message, when the
// template is missing, the copy cannot be written or is open elsewhere: the
// template itself is never handed out for editing.
bool copie_modele_xl0(const QString& nom, QString& fichier);

// The carbon-14 model: analysis i on sheet row i + 11.
constexpr int premiere_ligne_c14 = 12;

// Writes the analyses of the table into the working copy of the carbon-14
// model through the workbook layer (numbers as numbers, names as text) and
// shows it in the spreadsheet program (montrer); with no analyses the copy is
// only shown. False, after a message, when the copy cannot be made, read or
// written.
bool remplir_modele_c14(const Grille& table, int nb, bool montrer = true);

// What the model launchers do: in text-files-only mode message 897; else the
// working copy made or refreshed and shown in the spreadsheet program. False
// when nothing was shown.
bool ouvrir_copie_modele(const QString& nom);
