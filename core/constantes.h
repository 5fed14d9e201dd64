#pragma once

#include <array>

#include "core/grille.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// One species of the ion table, as the chemistry reads it.
struct fiche_ion {
    int numero = 0;
    QString nom;
    double masse_molaire = 0;
    QString masse_molaire_texte;
    int charge = 0;
    double conductance = 0;
    QString conductance_texte;
    double rayon = 0;
    double coef_b = 0;
};

// The two tables the chemistry rests on: the ion grid (copied into table_ions)
// and the equilibrium-constant grid, from which log K is had at any
// temperature. They belong to the constants window, which only shows them.
struct Constantes {
    Grille ions{6, 32};             // "espèce", "g/Mol", "charge", "Cond Mol.", "R[nm]", "coef-b"
    Grille equilibres{13, 4};       // "n°", "minéral_ions", "équilibre", "cste", "Log(K(T))", ...
    QString rapport;                // reports of the readers and of calcul_tous_les_KT
    QString origine;                // where the constants come from ("de " and the file)
    QString texte_nb_constantes;    // number of constants as shown; empty until they are read
    int derniere_ligne_especes = 0; // last row read from SOLUTION_SPECIES (painted apart)
    // The ion grid as the chemistry reads it: entries 1..31 hold the species of
    // the ion table; entry 0 stays all zero and stands for an unknown species.
    std::array<fiche_ion, 32> table_ions;
};

Constantes& constantes();

// The window's creation sequence without the window: built-in ions, carbonate
// rows, then wateq4f_comma.dat, else wateq4f.dat (each from the first folder
// that holds it), else the built-in rows, and log K at temperature T (°C).
// The ion grid is read from ions_comma.dat when a folder holds one.
// origine names the file used.
void initialiser_constantes(const QStringList& dossiers, double T);
void initialiser_constantes(const QString& dossier, double T);
// The program's own sources: the per-user folder, where a user may put an
// edited copy, then the database shipped beside the program.
void initialiser_constantes_programme(double T);
// log K of row ligne of the constants grid at Tk kelvin; 0 outside the grid.
double calcul_log_K(int ligne, double Tk);
// A row's coefficients read once, for its log K at many temperatures: the
// same value as calcul_log_K, without reading the row's cells each time.
struct CoefficientsK {
    bool dans_la_grille = false;
    bool analytique = false;
    std::array<double, 5> c{};
    double log_K25 = 0;
    bool avec_dH = false;
    double dH = 0;
};
CoefficientsK coefficients_K(int ligne);
double calcul_log_K(const CoefficientsK& k, double Tk);
// The row log_Kw reads (0 or less: the built-in expression), and log_Kw
// from that row's coefficients.
int ligne_eau();
double log_Kw(int ligne, const CoefficientsK& eau, double Tk);
// First row whose "cste" cell equals cle, ignoring case; -1 when none.
int ligne_constante(QStringView cle);
// log K of the constant keyed cle at Tk; 0 when there is no such constant.
double log_K_cle(QStringView cle, double Tk);
// log10 of the water's ionic product at Tk kelvin: from the grid's
// "H2O = OH- + H+" row when the source has one, else the same WATEQ4F
// expression built in.
double log_Kw(double Tk);
void calcul_tous_les_KT(double T);
void lire_cond_specifique();
bool contient_tabulation(const QString& fichier);
// The WATEQ4F readers append the database's constants after the rows already in
// the grid; false when the file cannot be read (the grid is then unchanged).
bool traite_wateq4f_tab(const QString& fichier);
bool traite_wateq4f_espace(const QString& fichier);
// Replaces the grid by a saved constants file; false, grid unchanged, when the
// file cannot be read or does not hold a constants table.
bool lire_wateq4f_comma(const QString& fichier);
// Writes the constants grid as wateq4f_comma.dat does; the error, or empty.
QString ecrire_wateq4f_comma(const QString& fichier);

// The ion grid saved beside the constants (the same comma text, header row
// first) and read back: a saved row takes the place of the built-in one of the
// same species, so that a file of an older species list changes nothing else.
// False, grid unchanged, when the file cannot be read or is not an ion grid.
bool lire_ions_comma(const QString& fichier);
QString ecrire_ions_comma(const QString& fichier);

// --- The constants window's work, without the window.

// The saved constants, in the per-user program folder: the next start reads
// them before the shipped database.
QString fichier_constantes_enregistrees();
QString fichier_ions_enregistres();
// Search of the constants grid: the first row whose "minéral_ions" or
// "équilibre" cell, upper-cased, contains texte (upper-cased and trimmed),
// from the row after depuis to the last (en_avant), or from the row before it
// down to row 1; -1 when none does.
int chercher_constante(const Grille& g, const QString& texte, int depuis, bool en_avant);
// How a cell of the constants grid is painted: log K and dH of the rows
// computed by van 't Hoff, log K of the rows that hold a constant, the
// species rows read from the database; the rest as any cell.
enum class TeinteConstante { aucune, van_t_hoff, constante, espece };
TeinteConstante teinte_constante(const Grille& g, int col, int row, int derniere_ligne_especes);
// Columns gauche..droite of the header row, then of rows haut..bas, each cell
// followed by a TAB, one line a row.
QString texte_selection_grille(const Grille& g, int gauche, int haut, int droite, int bas);
// The periodic table file (one element a line, TAB-separated, the first line
// the headers) into g, one row a line; false, g unchanged, when it cannot be read.
bool lire_atomes(const QString& fichier, Grille& g);
