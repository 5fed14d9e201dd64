#pragma once

#include <QString>

// The per-user program folder (writable, created on demand) with a trailing "/".
QString rep_programme();
// The same without the trailing "/".
QString rep_programme_sans_barre();
// The folder of the running executable, also for a command-line tool that
// makes no application object.
QString dossier_executable();
// The folder of read-only data shipped with the program.
QString rep_donnees_livrees();

// A file of the program folder: the writable copy when it exists, else the
// shipped one; the writable path when neither exists.
QString chercher_fichier_programme(const QString& nom);

// Tests and special start-ups point the folders elsewhere; empty restores the default.
void definir_rep_programme(const QString& dossier);
void definir_rep_donnees_livrees(const QString& dossier);
