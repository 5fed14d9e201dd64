#pragma once

#include "core/limites_lecture.h"
#include "io/entetes.h"
#include "io/feuille.h"
#include "io/tableur.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct Projet;

// One sheet of a workbook read into the analysis table: either a new table
// with every column (importer_xls_complet) or appended to the analyses loaded,
// measured columns only (importer_xls_mesures). Columns are found by their
// header, the analyses by the sheet's column of sample names. The new rows are
// built aside: the table changes only once the whole sheet was read.

// What the sheet chooser holds, and the import's choices.
struct ChoixFeuille {
    // The sheet to open, from 1; set by the sheet chooser.
    int numero_feuille = 1;
    // The workbook the sheet chooser reads (the project's file stays fichier_en_cours).
    QString classeur;
    Unite unite = Unite::mg_l;
    // Names beginning with it; "-X": names not beginning with X.
    QString filtre;
    // First and last rows to read, counted from 1 for the row below the
    // headers; empty: from the first, without limit.
    QString premiere;
    QString derniere;
    // Menu "ne pas vider Groupe si pb": an analysis missing a major ion keeps its group.
    bool ne_pas_vider_groupe = false;
    // A measured header found right of this column is reported (parameter n_col_lointaine).
    int colonne_lointaine = 50;
};
ChoixFeuille& choix_feuille();

// The most analyses a sheet gives: what the table holds.
constexpr int nb_max_analyses_feuille = nb_max_analyses;

// Missing major ions of the files read by one command ("erreur_log.txt").
struct JournalImport {
    int nb_erreurs = 0;
    QStringList lignes;
};
JournalImport& journal_import();
QString fichier_journal_import();

// The progress texts of the main window's two run labels.
struct Progression {
    QString avancement; // share of the columns read and the time
    QString ligne_lue;  // the column being read and the row reached
};
// Column colonne (counted from 1) read down to analysis ligne, of nb_lus:
// the texts to show, or nothing when the labels stay as they are.
std::optional<Progression> af_progression(int colonne, int ligne, const QString& nom, int nb_lus,
                                          double secondes);

// What the import tells the windows.
struct LiensImportFeuille {
    // Shows the texts and lets the window breathe (a stop request sets arret_demande).
    std::function<void(const Progression&)> progression;
    // The place read from the sheet, for the title edit.
    std::function<void(const QString& lieu)> lieu_lu;
    // A new table was read: the window forgets what it computed on the former one.
    std::function<void()> nouveau_tableau;
    // A sheet without headers: the sheet chooser on the workbook's sheets, showing message.
    std::function<void(const ListeFeuilles& feuilles, const QString& message)> montrer_choix_feuille;
    // Before a workbook makes a new table (empty or replaced): the balance
    // correction is unchecked.
    std::function<void()> decocher_correction_bca;
};
LiensImportFeuille& liens_import_feuille();

enum class IssueFeuille {
    importee,
    arretee,      // a stop request or a "no" to a question
    refusee,      // the rows to read make no sense; said to the user
    sans_entetes, // no header row: another sheet must be chosen
};

// The name pass: the header row, the column of names and, for each analysis
// kept, its sheet row and name.
struct NomsFeuille {
    IssueFeuille issue = IssueFeuille::importee;
    int ligne_entetes = 0;
    int col_noms = 0;
    std::vector<int> lignes;
    QStringList noms;
    bool tronquee = false; // more named rows than the table takes
    int laissees = 0;      // how many: they are not read
    QStringList ignorees;  // rows that repeat a header or are a sub-heading ("ligne n : texte")
};
// place: the analyses the table still takes.
NomsFeuille reperer_intitules_xls(const Feuille& feuille, const ChoixFeuille& choix,
                                  int place = nb_max_analyses);
// The unit a "#unit=" cell of the sheet's first rows names, as a text file's line does.
std::optional<Unite> unite_de_la_feuille(const Feuille& feuille);

// A new table of p from the sheet, then the chemistry run. nom: the workbook,
// as the window names it. Anything but importee leaves the table as it was.
IssueFeuille importer_xls_complet(Projet& p, const Feuille& feuille, const QString& nom);
// The sheet's analyses after those p holds, measured columns only, then the
// chemistry run; groupe stands for a sheet without a "Groupe" column.
IssueFeuille importer_xls_mesures(Projet& p, const Feuille& feuille, const QString& nom, int groupe);

// Workbook k of nbfic given by one command: opened on the chosen sheet,
// asked whether it replaces or extends the analyses loaded, imported, closed;
// the log of missing ions is written after the last one. True when the table
// changed.
bool traite_xls_no_afchoix_nbfic(Projet& p, const QString& fichier, int k, int nbfic);
