#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// DIONEX ion-chromatograph reports (".prn"): the cation results (Na, K, Mg,
// Ca, Fe, Mn, Sr) read into a new analysis table, with the sample dilutions.
// Two layouts, told apart by the first line: blocks of TAB-separated lines,
// or blocks of comma-separated quoted fields.

struct Projet;

// The options of the PRN panel, named for what they hold.
struct OptionsPrn {
    int lecture = 0;                              // 0 samples only, 1 samples and standards
    int calcul = 0;                               // 0 with dilution, 1 precision, 2 mechanical dilution
    QString separateur = QStringLiteral(" x");    // the text before a dilution factor
    QString multiplicateur = QStringLiteral("1"); // applied to every factor
    bool dilutions_en_fin = false;                // factors listed after "dilutions"
    bool absorbance = false;                      // the absorbance field, no dilution factor
};

struct ResultatPrn {
    bool lu = false;        // the table was replaced
    int nb_analyses = 0;    // rows read
    QString analyte;        // the last analyte read, as the report names it
    QStringList colonnes;   // the table columns the analytes went to, in order met
    QStringList hors_blocs; // TAB layout: names no earlier block held (rows added)
    QStringList hors_gamme; // "sample : column" of each "OVER" value, left empty
    int laissees = 0;       // analyses past the table's maximum, not read
    QString erreur;         // why the file was refused; the table is unchanged then
};

// The sample name without its dilution suffix: cut before the first occurrence
// of the separator, except in the precision mode; trimmed in every case.
QString couper_nom_prn(const QString& nom, const OptionsPrn& options);

// Length of the number a text begins with (sign, digits, one "." or ",",
// exponent); 0 when it begins with none.
qsizetype longueur_nombre_en_tete(QStringView texte);

// The number a text begins with ("12.5", "-0,3 mg", "1E-3"); false when it
// begins with none.
bool nombre_en_tete(QStringView texte, double& x);

// What one value of the report becomes: the cell of its analyte and the
// companion cell twelve columns to the right.
struct ValeurPrn {
    QString cellule;
    QString compagnon;
};
// valeur as read ("OVER" already emptied); facteur the dilution factor (times
// the multiplier) for the dilution mode; precision and dilution_mecanique the
// report's fields for the two other modes.
ValeurPrn traite_valeur_prn(const QString& valeur, double facteur, const QString& precision,
                            const QString& dilution_mecanique, const OptionsPrn& options);

// Reads the report into a new analysis table. Every factor and the multiplier
// are checked before the table changes: a refused file leaves it as it was
// (erreur says why). Messages of the reading go through the prompt interface.
ResultatPrn lire_prn(Projet& projet, const QString& chemin, const OptionsPrn& options);

// The table column of a report's analyte: "Fe" is stored in "Fe(II)".
QString colonne_analyte_prn(const QString& analyte);

// The XY settings after a PRN read: every row plotted, X on the first choice
// ("n"), Y on the analyte's column and the points labelled with their names,
// whatever pair the former table showed.
void preparer_xy_prn(Projet& projet, const QString& analyte);
