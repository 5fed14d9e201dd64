#pragma once

#include "core/grille.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Extracts of the analysis table for a spreadsheet: per-column statistics
// ("Calcul ->", extrait.txt) and one column spread into one column per group
// ("Extraire ->", extrait.txt then extrait2.txt). Lines are TAB-separated.

// A number read from a cell for an extract: blanks around it ignored, "." or
// "," as decimal separator. debut: the number that begins the text is enough
// (a leading "<" dropped, as the table reads its cells); otherwise the whole
// text must be the number. False when there is none: a text is no zero.
bool nombre_extrait(QStringView texte, double& v, bool debut);

// Statistics of one column over a set of rows, from the first "|" field of
// each cell; cells without a number are skipped.
struct StatColonne {
    int n = 0;
    double minimum = 0;
    double maximum = 0;
    double moyenne = 0;
    double ecart_type = 0; // population standard deviation
};

struct OptionsStatistiques {
    bool mini_maxi = false; // minimum and maximum, else mean and standard deviation
    bool par_groupe = true; // one block per group, else all analyses
    bool precision = true;  // reel_en_chaine, else FloatToStr (all analyses only)
    int chiffres = 5;       // precision (significant digits)
    int decimales = 2;
    QString fichier; // the current file's caption, in the titles
};

// Precision and decimals as typed: whole numbers, the
// precision from 1 and both at most 30; nullopt otherwise.
std::optional<int> entier_extrait(QStringView texte, int minimum);

// The lines of extrait.txt for "Calcul ->": the columns `colonnes` of `table`
// (rows 1..nb), the group names from `legende` (number column 0, legend
// column 1, rows 1..30).
QStringList lignes_statistiques(const Grille& table, int nb, const QList<int>& colonnes,
                                const Grille& legende, const OptionsStatistiques& o);

struct OptionsColonne {
    int colonne = -1;      // table column extracted
    int champ = 1;         // "|" field taken, from 1
    bool precision = true; // reel_en_chaine, else FloatToStr
    int chiffres = 5;
    int decimales = 2;
    QString intitule; // the parameter and its unit, first line of the files
};

// The parameter of "Extraire ->" with its unit: the column's header and the
// meaning of the field taken (an ion cell's mg/L, meq/L, ..., another
// column's first value or its k-th one).
QString intitule_extrait(const QString& entete, int champ, bool ion);

struct ExtraitColonne {
    QStringList brut;  // extrait.txt: one column per legended group, nb + 3 lines
    QStringList final; // extrait2.txt: the same without the empty tail
};

// "Extraire ->": the column's values of each legended group's analyses, in
// table order, under the group's number and legend. No legended group gives
// two empty lists.
ExtraitColonne extrait_par_groupe(const Grille& table, int nb, const Grille& legende,
                                  const OptionsColonne& o);

// The text of a file of lines, as it is written and put on the clipboard.
QString texte_extrait(const QStringList& lignes);

// enlever_espaces: s without its blanks (TABs kept).
QString enlever_espaces(QStringView s);
