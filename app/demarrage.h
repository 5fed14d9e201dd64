#pragma once

#include "app/options_programme.h"
#include "io/lecture_fichiers.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QLockFile;

// Start-up and quit of the program, and what they set for the whole run.

// What later parts of the program plug in; each has a default that lets the
// program start and quit on its own.
struct CrochetsProgramme {
    // Saves the table to a project file (save dialog); false when not saved.
    std::function<bool()> enregistrer_projet;
    // Rewrites the automatic backup from the table; false when the write failed.
    // Without it, quitting straight away deletes the backup rather than leave an old one.
    std::function<bool()> ecrire_sauvegarde_auto;
    // Loads the language messages and applies them to every window.
    std::function<void()> appliquer_langue;
    // Once the main window shows: printer check, backup offer, command-line file.
    std::function<void()> traite_parametre;
    // Ends the run; the default ends the application's event loop.
    std::function<void()> fin_programme;
};
CrochetsProgramme& crochets();

// Deletes the automatic backup when the run ends normally (a failure is reported).
void supprimer_sauvegarde_auto();

// The file name given on the command line (arguments without the program):
// the arguments joined by one blank, so that an unquoted name holding blanks
// arrives whole; surrounding quotes dropped; any length.
QString fichier_depart_des_arguments(const QStringList& arguments);

// Bounds of the main window on a screen of that size and work area.
QRect geometrie_fenetre_principale(const QSize& ecran, const QRect& zone_travail);

// The lock that keeps one copy of the program running per user.
QString chemin_verrou_instance();
// True when this process now holds the lock (kept until `verrou` is destroyed).
bool prendre_instance_unique(QLockFile& verrou);

// The window variables in their creation order.
QStringList ordre_creation_fenetres();
// Creates the sixteen windows in that order; detruire_fenetres frees them.
void creer_fenetres();
void detruire_fenetres();

// Start-up work the first window does not need: once attendre_premier_affichage
// has been called, it waits until the main window's table has painted once, no
// long operation running, and runs from the event loop; at once otherwise.
void apres_premier_affichage(std::function<void()> travail);
// The program's start, the main window created: the table is shown first.
void attendre_premier_affichage();

// The program's main block; returns the exit status.
int programme_principal(int argc, char** argv);
