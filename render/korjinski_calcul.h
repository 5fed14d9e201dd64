#pragma once

#include "core/couleurs.h"
#include "core/grille.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The mineral data of the Korjinski diagram, without widgets: the mineral
// table the user edits, one record per mineral with the coefficients of its
// dissolution into Al(OH)4-, H4SiO4, Na+, K+, Ca++ and Mg++ (balanced by H+
// and water) and its log K at six temperatures, the most stable mineral at a
// point of the activity plane, the table sort and the "kor*.txt" files.

constexpr int n_max_min = 100;
constexpr int nb_temperatures_korj = 6; // 25, 50, 100, 150, 200, 250 °C

struct fiche_mineral {
    bool flag = false; // "(x)" cell is exactly "x"
    double n_h4sio4 = 0;
    double n_aloh4 = 0;
    double n_na = 0;
    double n_k = 0;
    double n_h_p = 0; // H+ is folded into the axis variables: stays 0
    double n_ca = 0;
    double n_mg = 0;
    std::array<double, nb_temperatures_korj> log_KT{};
    // A "?", blank or non-numeric cell is no value: such a mineral takes no
    // part in the stability at that temperature instead of passing for log K = 0.
    std::array<bool, nb_temperatures_korj> log_KT_connu{};
};

// What the window's controls say to the stability rule. The three axis choices
// are item indexes of "Log H4SiO4", "Log Na+/H+", "Log K+/H+", "Log Ca++/H+²",
// "Log Mg++/H+²"; temperature is the index of 25..250 °C.
struct OptionsKorjinski {
    int axe_x = 0;     // horizontal axis
    int axe_y = 1;     // vertical axis
    int axe_tiers = 2; // third variable, held at the value of valeur_tiers
    int temperature = 0;
};

// Field colours by table row: entry -1 (no mineral) and 0 (header row) are
// white, 1..n_max_min belong to the mineral rows.
class CouleursMineraux {
public:
    Couleur& operator[](int i) { return c_[static_cast<size_t>(i) + 1]; }
    Couleur operator[](int i) const { return c_[static_cast<size_t>(i) + 1]; }
    static bool valide(int i) { return i >= -1 && i <= n_max_min; }

private:
    std::array<Couleur, n_max_min + 2> c_{};
};

// The default colour of a table row (1..n_max_min); rows past the named
// ones take a fixed pseudo-random colour, the same on every run.
Couleur couleur_defaut_mineral(int ligne);

// Coefficient of an element in a formula: its first occurrence
// (case-sensitive), with the multiplier of the bracket group it sits in, else
// its own subscript; 1 without a subscript, 0 when the element is absent.
double stoeckiometrie(QStringView formule, QStringView element);

class TableKorjinski {
public:
    // The built-in table of 42 minerals and its colours.
    TableKorjinski();

    Grille grille{12, 43};                              // the minerals table the window shows
    std::array<fiche_mineral, n_max_min + 1> mineral{}; // entry i = table row i; 0 unused
    CouleursMineraux couleurs_mineraux;
    bool ordre_tri_korj = false; // direction of the next sort: true ascending
    int temp = 0;                // index into log_KT used by mineral_stable

    // Table and colours back to the built-in ones.
    void table_initiale();

    // Rebuilds the records from the table; entries past the last row are cleared.
    void init_mineral();
    // Row of the most stable selected mineral at (x, y) with the third
    // variable at z, or -1 where no selected mineral is saturated.
    int mineral_stable(double x, double y, double z, const OptionsKorjinski& options) const;
    // What a stability raster needs: the records rebuilt, the temperature taken
    // from the options, and one message for the selected minerals that cannot
    // take part (no log K at that temperature, formula without any of the
    // six species). Returns that message (empty when all is well).
    QString preparer_stabilite(const OptionsKorjinski& options);
    // The same check without a message: one line per unusable selected mineral.
    QStringList mineraux_inutilisables() const;

    // Sorts the mineral rows on one column, ascending and descending in turn.
    void trier(int colonne);
    void echanger_lignes(int i, int j);

    // "kor*.txt" files. Writing is atomic and returns the error (empty on
    // success); reading a damaged or foreign file shows why through invite()
    // and leaves the table, colours and records as they were.
    QString ecrire_table_korjinski(const QString& nom) const;
    bool lire_table_korjinski(const QString& nom);

    // "Enregistrer" and "Charger": the file is asked for through invite() in
    // the program folder; ".txt" is added to a file name without extension.
    // Saving remembers the folder under "rep_vrn". Each returns the file name
    // used (the window shows the one read), empty when cancelled or failed.
    QString enregistrer_table();
    QString charger_table();

    // Handlers of the table, without the widget.
    // Double click: only in the "(x)" column, selects or deselects the row
    // (deselecting also forgets where its name goes).
    void double_clic_table(int colonne, int ligne);
    // Click on a header: sorts on that column. True when it sorted.
    bool clic_table(int colonne, int ligne);
    // Background of a cell, when the table paints its own.
    std::optional<Couleur> fond_cellule(int colonne, int ligne) const;
    // The four lines of floating help over a cell.
    QStringList aide_table(int colonne, int ligne) const;

private:
    int colonne(const QString& entete);
};
