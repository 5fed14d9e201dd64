#pragma once

#include "core/etat_programme.h"

#include <QString>
#include <QStringList>

#include <array>

// The parameter file "~vellarin.~prm" (lines "key = value"), the one-line side
// files of the program folder and the reopen list "~vellarin.~rvr".

// This run's parameter file and reopen list are in etat_programme().

// rep_programme() + "~vellarin.~prm".
QString chemin_fichier_parametre();
// The first line of a new parameter file.
QString commentaire_fichier_parametre();

// Value of key cle; a missing key is added to the file with defaut, and a
// missing file is created with its comment line. When erreur is given, it
// receives the reason a needed write failed (empty otherwise).
QString lire_variable(const QString& fichier, const QString& cle, const QString& defaut,
                      QString* erreur = nullptr);
// Writes key cle (every line of that key rewritten, else appended).
// Returns an empty string on success, else the error.
QString ecrire_variable(const QString& fichier, const QString& cle, const QString& valeur);
// Tells the user that fichier was not written, with the cause; nothing when
// erreur is empty. True when the file was written.
bool signaler_ecriture(const QString& fichier, const QString& erreur);
// ecrire_variable on this run's parameter file (none set: nothing is kept);
// a failed write is told to the user. True when the value was kept.
bool retenir_variable(const QString& cle, const QString& valeur);
// Value of key cle, an empty text when absent; never writes.
QString lire_variable_existante(const QString& fichier, const QString& cle);

// How the parameter file reads one line: TAB and ";" as blanks, trimmed; the key
// is the text before the first "=" (the whole line without one); the value lies
// between the first run of "=" and the next "=".
struct LigneParametre {
    bool est_cle = false; // false for comments and empty lines
    QString cle;
    QString valeur;
};
LigneParametre analyser_ligne_parametre(const QString& ligne);

// One-line files of the program folder (rep_programme() + nom); reading falls
// back on the shipped copy. ecrire_ligne_fichier tells the user of a failed
// write and returns false then.
bool ecrire_ligne_fichier(const QString& nom, const QString& ligne);
QString lire_ligne_fichier(const QString& nom);
// Line n (from 0); the last line when the file is shorter; empty when it is missing.
QString lire_ligne_n(const QString& nom, int n);

// Both rewrite the list file rep_programme() + fichier_liste and return an empty
// string on success, else the error.
QString ajouter_fichier_recent(const QString& fichier_liste, const QString& nom);
QString lire_fichiers_recents(const QString& fichier_liste);

// Short form of a path for a menu entry; empty when the file does not exist.
QString raccourcir_chemin(const QString& chemin, int n);
// The user's temporary folder, with a trailing "/".
QString repertoire_temp();
// Line range of a keyed block in a list of lines (see the database export):
// debut is the line after the key line, fin the line before the next line whose
// first TAB field is blank (or the last line); both -1 when cle is not found.
void bloc_memo6(const QStringList& lignes, const QString& cle, int& debut, int& fin);
