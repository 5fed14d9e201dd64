#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The parameter file "~vellarin.~prm" (lines "key = value"), the one-line side
// files of the program folder and the reopen list "~vellarin.~rvr".

// Full path of the parameter file of this run.
extern QString fichier_parametre;
// The reopen list: slots 1..5, slot 1 the newest data file (slot 0 unused).
extern std::array<QString, 6> fichiers_recents;

// Value of key cle; a missing key is added to the file with defaut, and a
// missing file is created with its comment line.
QString lire_variable(const QString& fichier, const QString& cle, const QString& defaut);
// Writes key cle (every line of that key rewritten, else appended).
// Returns an empty string on success, else the error.
QString ecrire_variable(const QString& fichier, const QString& cle, const QString& valeur);
// Value of key cle, an empty text when absent; never writes.
QString lire_variable_existante(const QString& fichier, const QString& cle);

// One-line files of the program folder (rep_programme() + nom).
bool ecrire_ligne_fichier(const QString& nom, const QString& ligne);
QString lire_ligne_fichier(const QString& nom);
QString lire_ligne_n(const QString& nom, int n);

void ajouter_fichier_recent(const QString& fichier_liste, const QString& nom);
void lire_fichiers_recents(const QString& fichier_liste);

// Short form of a path for a menu entry; empty when the file does not exist.
QString raccourcir_chemin(const QString& chemin, int n);
// The user's temporary folder, with a trailing "/".
QString repertoire_temp();
// Line range of a keyed block in a list of lines (see the database export).
void bloc_memo6(const QStringList& lignes, const QString& cle, int& debut, int& fin);
