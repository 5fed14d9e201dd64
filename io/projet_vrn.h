#pragma once

#include "core/grille.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;
struct Projet;
struct Tableau;

// The project file (".vrn"): the analysis table, the group legend and the
// diagram windows' settings as sections of a marker line, a count line and
// values; also the automatic backup. Writers return an empty text on success,
// else the error; a failed write leaves the previous file as it was.

// How a read changed the table: a project with its diagrams' settings, another
// table without them (text, PRN, workbook, a project's analyses only), or rows
// appended to the loaded one.
enum class TableauLu { projet, nouveau, ajout };
// What the program plugs into the reads (nothing by default), and the options
// and clock the reads share.
struct LiensLecture {
    // Run after every read that changed the table (the chemistry run); the main
    // window sets it.
    std::function<void()> calcul_apres_lecture;
    // That run replaced a value read (the readers then leave the data modified):
    // cleared before the run, set by it.
    bool lecture_reecrite = false;
    // Told once a read is over (the chemistry run included): the windows forget
    // what they showed of the former table. The program's wiring sets it.
    std::function<void(TableauLu comment)> tableau_lu;
    // Told when a named file starts being read (en_cours true) and when its read
    // ends, the chemistry run included: the window shows the file over the table.
    std::function<void(const QString& nom, bool en_cours)> lecture_en_cours;
    // Text and CSV files given to ouvrir_vrn go to the text import; true when read.
    std::function<bool(const QString& nom)> import_texte;
    // Workbooks (and their spreadsheet import) are read elsewhere; true when read.
    std::function<bool(const QString& nom)> import_tableur;
    // Shows files in the side-file display (f1 always, up to three, disposition
    // "cascade" or "biface"). Installed by the window that displays text files;
    // without it the window names the files in a message.
    std::function<void(const QStringList& fichiers, const QString& disposition)> blocnote_multi;

    // Time of the last file read.
    QDateTime debut_lecture;
    // Set by the recalculation command, cleared by every open command.
    bool recalcul_seul = false;
    // Menu "ne traiter que les fichiers texte": no appending of comma files.
    bool fichiers_texte_seulement = false;
    // Characters of the current file name shown by the main window (the window
    // sets it from its width).
    int long_affichage_nom = 100;
};
LiensLecture& liens_lecture();

QString enregistrer_vrn(const Projet& p, QIODevice& sortie);
QString enregistrer_vrn(const Projet& p, const QString& nom);
// The file's text, as enregistrer_vrn writes it (before encoding).
QString texte_vrn(const Projet& p);

// Reads a project file (or an older comma file) into the table and, when
// complet, into the group tables and the windows' settings. The whole file is
// checked before anything changes: a bad file leaves everything as it was.
// Returns an empty text on success, else the reason.
QString ouvrir_vrn(Projet& p, QIODevice& source, bool complet);
// The same on a named file, with the messages of the program; text and CSV
// files go to the text import. True when the table was read.
bool ouvrir_vrn(Projet& p, const QString& nom, bool complet);

// Puts rows read by another reader (row 0 the headers) in place of the table,
// then runs what follows every read (the chemistry run included).
void installer_tableau_lu(Projet& p, const QString& nom, std::vector<LigneTexte> rangs);

// Appends the rows of an older comma file to the analyses already loaded.
QString lire_fichier_virgules(Projet& p, QIODevice& source);
bool lire_fichier_virgules(Projet& p, const QString& nom);

// Column-selection lists (".dls"): the caller's integer, ColCount, RowCount,
// then each row of the grid as comma text.
QString enregistrer_liste_colonnes(const Grille& grille, QIODevice& sortie, int n);
QString enregistrer_liste_colonnes(const Grille& grille, const QString& fichier, int n);
// Reads a list into grille and marks "x" in row 1 of cible at the column of the
// table t of every chosen name; nb counts the marks. Nothing changes when the
// file is bad.
QString lire_liste_colonnes(const Tableau& t, Grille& cible, Grille& grille, QIODevice& source, int& nb,
                            int& n);
QString lire_liste_colonnes(const Tableau& t, Grille& cible, Grille& grille, const QString& fichier, int& nb,
                            int& n);

// The message shown for a file that does not begin like the program's files.
QString message_pas_vellarin(const QString& nom, int variante);
