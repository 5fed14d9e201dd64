#pragma once

#include "core/couleurs.h"
#include "core/grille.h"

#include <QString>

#include <functional>
#include <vector>

// The correlation matrix: for every pair of analysis-table columns from "TDS"
// to the last one, r (or r²) over the analyses marked in "Stat". Matrix index k
// (1..N) stands for table column indice("TDS") - 1 + k; cell (i, j) holds the
// pair (i, j); row 1 doubles as the export marks ("  x").

// The correlation window's controls, as the computation reads them.
struct OptionsStat {
    double coef_minimum = 0;              // "Coef minimum"
    double balance_maxi = 100;            // "Balance maxi"
    QString groupe = QStringLiteral(" "); // "Groupe" (trimmed at each computation)
    bool r_carre = false;                 // r² rather than r
    bool matrice_triangulaire = false;
};

// What the window remembers between activation and computations: matrix
// indexes of the landmark columns (-1 when absent), the cation and anion means
// of the last computation and the recompute threshold.
struct EtatStat {
    int k_ca = -1;
    int k_k = -1;
    int k_h3o = -1;
    int k_hco3 = -1;
    int k_br = -1;
    int k_cations = -1;
    double moyenne_cations = 0;
    double moyenne_anions = 0;
    double seuil = 2;
};

// The text that marks a column for export in row 1.
QString marque_export_stat();
bool est_marque_export(QStringView texte);

// Activation: the headers of table columns "TDS".. last in row 0 and column 0,
// the counts, column 0 width 50, the landmark indexes; threshold back to 2.
void entetes_stat(const Grille& table, Grille& matrice, EtatStat& etat);

// A cell as a value for the statistics: the leading number of its text (a
// leading "<" dropped, either decimal separator). An empty cell or a text
// without a number is missing, never a zero.
bool valeur_stat(QStringView cellule, double& v);

struct CoefStat {
    double valeur = 0;   // r, r², or the mean on the diagonal of the ion block
    int n = 0;           // rows used for the pair
    bool defini = false; // false: fewer than 2 rows or a constant column (valeur 0)
};

// The table's rows read once under the filters (balance, group, "Stat"), so
// each pair costs one pass over numbers.
class CorrelationStat {
public:
    CorrelationStat(const Grille& table, const OptionsStat& options);

    int N() const { return static_cast<int>(colonnes_.size()); }
    // Rows whose "Stat" cell is not empty, filters aside.
    int m() const { return m_; }
    // Rows that pass every filter.
    int retenues() const { return retenues_; }

    // Value for the pair (i, j), 1-based matrix indexes. On the diagonal of the
    // block "Cations[meq]".."Br" it is the column's mean (meq/L for the ions)
    // and the cation and anion means are kept in etat.
    CoefStat coef_correlation(int i, int j, EtatStat& etat) const;

private:
    std::vector<std::vector<double>> colonnes_; // NaN = missing
    QStringList entetes_;
    int m_ = 0;
    int retenues_ = 0;
    bool r2_ = false;
};

struct ResumeStat {
    bool calcule = false; // false: nothing marked in "Stat", matrix emptied
    int n = 0;            // rows that pass every filter: the analyses used
    int m = 0;            // rows marked in "Stat"
    // "n sur m (...)", the message when nothing is marked, empty when left as it was.
    QString texte_analyses;
    // Rows used by each pair (i, j) computed, at i * dimension + j; -1 where
    // nothing was computed (the ion block's diagonal holds means).
    int dimension = 0;
    std::vector<int> paires;
    int paires_utilisees(int i, int j) const
    {
        if (i < 0 || j < 0 || i >= dimension || j >= dimension) return -1;
        return paires[static_cast<size_t>(i) * dimension + j];
    }
};

// "Calcul": fills the matrix from the table (below the threshold), or only
// filters what it holds. A pair without a coefficient (fewer than 2 rows, a
// constant or empty column) gets an empty cell, and so does the diagonal of
// such a column. `repeindre` is called at most once a second while
// the loops run. Nothing marked in "Stat" is told through the prompt.
ResumeStat calcul_stat(const Grille& table, int nb_analyses, Grille& matrice, const OptionsStat& options,
                       EtatStat& etat, const std::function<void()>& repeindre = {});

// "Diagonale à 1".
void diagonale_a_un(Grille& matrice);
// A press on row 1 toggles the export mark of the column.
void basculer_marque_export(Grille& matrice, int col);

// The matrix, or the part marked in row 1, as tab-separated lines (each field
// followed by a TAB, lines ending with CR LF).
QString texte_export_stat(const Grille& matrice);

struct ResultatExportStat {
    bool fait = false;
    QString chemin;
    QString presse_papier; // the text for the clipboard
};

// "Presse papier": asks, then writes folder + "presse_papier.txt" atomically
// (a failure is told and nothing goes to the clipboard).
ResultatExportStat exporter_stat(const Grille& matrice, const QString& dossier);

// Colours of a cell by position: headers of "Ca".."K" and "HCO3".."Br", the
// ion block, the current row and column; defaut = the grid's own drawing.
struct CouleursStat {
    bool defaut = true;
    Couleur fond = clWhite;
    Couleur texte = clBlack;
};
CouleursStat couleurs_cellule_stat(int col, int row, int Col, int Row, const EtatStat& etat);

// The window's +3 and -3 buttons: a cell size within 1 .. limite.
int taille_cellule_stat(int taille, int pas, int limite);
