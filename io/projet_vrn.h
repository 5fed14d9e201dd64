#pragma once

#include "core/grille.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

// The project file (".vrn"): the analysis table, the group legend and the
// diagram windows' settings as sections of a marker line, a count line and
// values; also the automatic backup. Writers return an empty text on success,
// else the error; a failed write leaves the previous file as it was.

// Time of the last file read.
extern QDateTime debut_lecture;
// How a read changed the table: a project with its diagrams' settings, another
// table without them (text, PRN, workbook, a project's analyses only), or rows
// appended to the loaded one.
enum class TableauLu { projet, nouveau, ajout };
// What the program plugs into the reads; nothing by default.
struct LiensLecture {
    // Run after every read that changed the table (the chemistry run); the main
    // window sets it.
    std::function<void()> calcul_apres_lecture;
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
};
LiensLecture& liens_lecture();

QString enregistrer_vrn(QIODevice& sortie);
QString enregistrer_vrn(const QString& nom);
// The file's text, as enregistrer_vrn writes it (before encoding).
QString texte_vrn();

// Reads a project file (or an older comma file) into the table and, when
// complet, into the group tables and the windows' settings. The whole file is
// checked before anything changes: a bad file leaves everything as it was.
// Returns an empty text on success, else the reason.
QString ouvrir_vrn(QIODevice& source, bool complet);
// The same on a named file, with the messages of the program; text and CSV
// files go to the text import. True when the table was read.
bool ouvrir_vrn(const QString& nom, bool complet);

// Puts rows read by another reader (row 0 the headers) in place of the table,
// then runs what follows every read (the chemistry run included).
void installer_tableau_lu(const QString& nom, std::vector<LigneTexte> rangs);

// Appends the rows of an older comma file to the analyses already loaded.
QString lire_fichier_virgules(QIODevice& source);
bool lire_fichier_virgules(const QString& nom);

// Column-selection lists (".dls"): the caller's integer, ColCount, RowCount,
// then each row of the grid as comma text.
QString enregistrer_liste_colonnes(const Grille& grille, QIODevice& sortie, int n);
QString enregistrer_liste_colonnes(const Grille& grille, const QString& fichier, int n);
// Reads a list into grille and marks "x" in row 1 of cible at the table column of
// every chosen name; nb counts the marks. Nothing changes when the file is bad.
QString lire_liste_colonnes(Grille& cible, Grille& grille, QIODevice& source, int& nb, int& n);
QString lire_liste_colonnes(Grille& cible, Grille& grille, const QString& fichier, int& nb, int& n);

// The message shown for a file that does not begin like the program's files.
QString message_pas_vellarin(const QString& nom, int variante);
