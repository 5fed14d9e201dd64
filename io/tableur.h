#pragma once

#include "io/classeur.h"

#include <QString>
#include <QStringList>

// The program's connection to one workbook at a time: open, list the sheets,
// read and write cells by 1-based row and column, close. The workbook is read
// natively (no spreadsheet program is driven), from the file itself at every
// open, and the chosen sheet is loaded whole. "Visible" opens the file in the
// user's spreadsheet program once the program has written it.

// Opens fichier for reading on the sheet the sheet chooser holds
// (choix_feuille().numero_feuille, io/import_feuille.h). Refuses an ".xla" add-in
// and, in text-files-only mode, every workbook (message 897); a failure is
// reported with the reason.
bool connecter_tableur(const QString& fichier);
// Opens fichier on that sheet without the checks and messages of
// connecter_tableur. visible: the file is shown in the spreadsheet program
// at closing, after the written cells are saved into it; copie: the file
// itself is never written (cells written stay in memory).
bool connecter_tableur_open_visible(const QString& fichier, bool visible, bool copie);
// Saves the written cells (.xlsx only), shows the file when it was opened
// visible, and forgets the workbook.
void deconnecter_tableur();

bool tableur_connecte();
// The open workbook's path, empty when none.
QString classeur_connecte();
// The reason the last open failed, as shown to the user.
QString erreur_tableur();

// The text of a cell of the open sheet; "???" when no workbook is open.
QString lire_cellule(int ligne, int colonne);
// Writes a cell of the open sheet; ignored when no workbook is open. A text
// that reads as a number is saved as a number unless texte_force.
void ecrire_cellule(int ligne, int colonne, const QString& texte, bool texte_force = false);
// The open sheet, for readers that walk it whole; nullptr when none is open.
const Feuille* feuille_connectee();

// What the sheet chooser shows: the sheets in workbook order, the workbook's
// name, the chosen sheet's number and name.
struct ListeFeuilles {
    QStringList noms;
    QString classeur;
    int numero = 1;
    QString choisie;
};
ListeFeuilles liste_feuilles();

// The program that shows workbooks: the one named by
// "rep_nom_openoffice_scalc.txt" (line 2 its folder, line 3 its name) with
// OpenOffice/LibreOffice chosen, else empty for the desktop's own choice.
// A file that names no program found offers to edit it.
QString executable_tableur();
// Files are opened in that program by ouvrir_avec_tableur (io/documents.h),
// which says why when nothing starts.
// A special folder by its Windows number: 0 the desktop, 5 the documents;
// the home folder for the others.
QString dossier_special(int csidl);
