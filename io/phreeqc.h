#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class Grille;
struct Projet;

// The exchange with PHREEQC: the analyses marked in "Phreeq" go out as SOLUTION
// blocks of "in.pqi"; the console program's output comes back as a table of
// saturation indices (one row per solution, one column per chosen phase).
// Every file lies in the program folder.

// What the exchange reads of the main window.
struct OptionsPhreeqc {
    // Working temperature as typed, for a row without "T°C": its leading number goes
    // out as written.
    QString temperature_travail;
    // A database is chosen and the three files are opened; else the indices go
    // straight to the clipboard.
    bool ouvrir_fichiers = true;
    // Polled while PHREEQC runs: true stops it (the stop button, Escape).
    std::function<bool()> arreter;
    // Called once PHREEQC has ended or been stopped, before its output is read.
    std::function<void()> apres_execution;
    // A run that has not ended by then is stopped; < 0 waits for ever.
    int delai_ms = 30 * 60 * 1000;
};

// What the window does once the exchange is over.
struct ResultatPhreeqc {
    int nb_solutions_envoyees = 0;
    int nb_solutions_lues = 0;
    bool ok = false;                 // PHREEQC ran and its output was read
    QString presse_papier;           // the index table, for the clipboard (empty: nothing to copy)
    QStringList fichiers_a_afficher; // files to show side by side
    QString disposition;             // "cascade" or "biface"
};

// The full path of one of the exchange's files in the program folder.
QString fichier_phreeqc(const QString& nom);

// The text reduced to a word PHREEQC takes whole: accents dropped from the
// letters (é -> e, ç -> c, Ü -> U), then anything but ASCII letters and digits.
QString mot_phreeqc(QStringView texte);
// The first "|" field of the analyses' cell of column nom in row ligne, as mot_phreeqc.
QString nom_phreeqc(const Grille& table, const QString& nom, int ligne);

// Kept lines of a list file: trimmed, neither empty nor beginning with "'".
QStringList lignes_gardees(const QString& texte);
// "phreeqc_elements.txt": further elements sent, each the header of a column.
QStringList lire_elements_phreeqc();

// Writes the SOLUTION blocks of the rows, keeping the row's temperature for the
// conversion of eH to pe. table: the analyses.
class EntreePhreeqc {
public:
    EntreePhreeqc(const Grille& table, const QString& temperature_travail, const QStringList& elements);

    // The cell's value as PHREEQC reads it: missing values as 0 (pH 7, density 1,
    // pe 4), a leading "<" dropped, a point as decimal separator, eH in mV as pe.
    QString valeur_phreeqc(const QString& nom, int ligne);
    // The block of one row, without line ends.
    QStringList bloc(int ligne);

    // Cells that were not numbers and went out as missing values, for the user.
    QStringList remarques;
    // Solutions without a pH, sent at pH 7 as PHREEQC needs one.
    QStringList sans_pH;

private:
    const Grille& table_;
    QString temperature_travail_;
    QStringList elements_;
    double temperature_ = 25;
};

// eH in mV to pe at T °C.
double pe_de_eh(double eh_mv, double t_celsius);

struct TexteEntree {
    QString texte; // the whole in.pqi, "\n" line ends
    int nb_blocs = 0;
    QStringList remarques;
    QStringList sans_pH;
};
// The blocks of rows premiere..derniere; a row is sent when its "Phreeq" cell
// is not empty, and a single row (premiere = derniere) always.
TexteEntree entree_phreeqc(const Projet& p, int premiere, int derniere, const QString& temperature_travail,
                           const QStringList& elements);

// The extract of the output per solution written to "resume.pq".
QStringList resume_phreeqc(const QStringList& sortie);
// The phases read back: "phreeqc_indices.txt" when it exists, else the built-in list.
QStringList phases_phreeqc(bool* depuis_fichier = nullptr);
QStringList phases_par_defaut();
// Fills the index table: row 0 the headers (entete, then the phases), one row per
// "Initial solution" of the output; returns the number of solutions.
int indices_phreeqc(const QStringList& sortie, const QString& entete, const QStringList& phases,
                    Grille& grille);
// The table as text: each cell followed by a TAB, one line per row.
QString texte_indices(const Grille& grille);

// The table the exchange fills (the main window's PHREEQC results grid).
Grille& grille_indices_phreeqc();

struct LectureSortie {
    int nb_solutions = 0;
    QString presse_papier;
    QString erreur; // a file that could not be read or written
};
// Parses the output into resume, the index table, "indices.txt" and the clipboard text.
LectureSortie lire_sortie_phreeqc(const QString& sortie, const QString& resume, const QString& nom_base);

// The console program: "phreeqc" of the program folder, else the one on the
// search path; empty when there is none.
QString executable_phreeqc();
// The default database: "Wateq4f.dat" of the program folder (any case of its name).
QString base_phreeqc_par_defaut();

// The WinPhreeqc folder and executable of "rep_nom_winphreeqc.txt": the last
// two kept lines of the file (older files put them on lines 3 and 4, the
// edit menu's note on lines 1 and 2: both read the same).
struct LigneWinPhreeqc {
    bool lue = false;
    QString dossier;
    QString executable;
    QString programme() const; // the executable in its folder (an absolute name stays)
};
LigneWinPhreeqc lire_rep_nom_winphreeqc(const QString& chemin);

// Writes in.pqi for rows premiere..derniere, then runs PHREEQC and reads its
// output ('N'), or launches WinPhreeqc on the file and leaves it running ('O').
// Messages go through invite().
ResultatPhreeqc traite_phreeqc(const Projet& p, QChar mode, int premiere, int derniere,
                               const OptionsPhreeqc& options);
