#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct Projet;

// The main window's file commands without their widgets: open, save, reopen,
// reload, the file named on the command line and the automatic backup. Each
// returns what the window has to show; the questions go through invite().

// The options they follow (recalcul_seul, fichiers_texte_seulement,
// long_affichage_nom) are members of liens_lecture() (io/projet_vrn.h).

// A workbook, by its extension: .xls, .xlsx, .xlsm or .ods.
bool est_classeur(const QString& nom);

// The reopen list file of the program folder and the backup's name.
QString nom_liste_recents();
QString fichier_sauvegarde_auto();

// What the main window shows after a command.
struct Affichage {
    bool lu = false;              // the table was read (or saved): texts below apply
    QString nom_court;            // the current file, shortened
    QString titre;                // the window caption
    QString etat;                 // the status line
    QString nom;                  // for titres_fenetres
    bool panneau_prn = false;     // a PRN file waits for its panel's "Traiter"
    bool panneau_tableur = false; // the spreadsheet panel shows "Tableur ( nom )"
};

// Common end of a read: caption, reopen list, folder keys and status line.
Affichage finalise_lecture(const Projet& p, const QString& nom);

// The question asked when analyses are loaded: 'O' replace, 'N' append, 'E' cancel.
QChar question_remplacer_ajouter(const QString& titre, const QString& message_debut, bool ajout_possible);

// Before unsaved analyses are replaced: saved, or knowingly discarded. False
// when the user gives up or the save did not happen; nothing is read then.
bool table_liberee(Projet& p, const QString& titre);

// The question asked before unsaved analyses would be lost (quitting, or a file
// read in their place): save them, discard them, or give up.
enum class ChoixEnregistrement { enregistrer, abandonner, annuler };
ChoixEnregistrement question_enregistrer(const QString& titre, const QString& texte);

// The folder the file dialogs open at: the current project's folder; without a
// project, the last folder a dialog used (key cle, then "rep_vrn"), else the
// user's home folder. The program folder, where the settings live, is never one.
QString dossier_dialogues(const QString& cle = QStringLiteral("rep_vrn"));
// The folder of the clipboard file and of the files exchanged with R (the main
// window's bottom bar): the one the user chose, else dossier_dialogues().
QString dossier_echanges();

// Steps of the open command once a file is chosen (complet: colours and shapes too).
Affichage ouvrir_fichier_choisi(Projet& p, const QString& nom, bool complet, const QString& titre);
// The open command with its dialog. panel13: "Lire uniquement les données".
Affichage commande_ouvrir(Projet& p, bool complet, bool panel13);
// Saves the project under nom (".vrn" added when it has another extension).
// A failed write is reported and the data stay marked as modified.
Affichage enregistrer_projet(Projet& p, const QString& nom);
// The save command with its dialog.
Affichage commande_enregistrer(Projet& p);
// Reads a named project file, asking first when analyses are loaded.
Affichage lire_fichier_vrn(Projet& p, const QString& nom);
// The reopen list's entries, newest first: each opens the file it names.
QStringList entrees_rouvrir();
Affichage rouvrir(Projet& p, const QString& nom);
// Reads again the file the main window names.
Affichage recharger(Projet& p, const QString& nom);

enum class ModeSauvegarde { entree, sauvegarde, sortie };
// The automatic backup "~vellarin.vrn": offered at start, written before a
// diagram window opens, deleted at quit. Empty text when all went well.
QString sauvegarde_auto(Projet& p, ModeSauvegarde mode, Affichage* affichage = nullptr);
// Start-up: the file named on the command line (consumed), else the offer to
// restore the backup.
Affichage traite_parametre(Projet& p, QString& fichier_depart);

// The six lines shown over the table while a file is read.
QStringList texte_fichier_en_cours(const QString& dossier, const QString& nom);
