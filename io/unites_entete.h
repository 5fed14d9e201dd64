#pragma once

#include "io/entetes.h"

#include <QString>
#include <QStringList>

#include <optional>

// A header may state the unit of its column and the species its values are
// counted as: "Ca (meq/L)", "Nitrate (mg/L as N)", "NO3-N", "Cl [µg/L]",
// "Specific conductance (uS/cm at 25 deg C)", "COND mS/cm". Database exports
// add qualifiers after a comma: "Calcium, dissolved (mg/L)", "pH, field".
// Each column is read in the unit its header states, whatever the file's unit;
// a unit the program cannot read for that column leaves the column out.

enum class GenreUnite {
    aucune, // the header states none: the file's unit, or the column's own
    mg_l,
    ug_l,
    meq_l,
    mmol_l,
    us_cm,
    ms_cm,
    degre_c,
    degre_f, // the French degree of TAC (°f), or Fahrenheit for a temperature
    pour_mille,
    tu,
    pmc,
    mv,
    unites_ph,
    inconnue, // written as a unit, but none the program reads
};

struct UniteEntete {
    GenreUnite genre = GenreUnite::aucune;
    QString forme; // the species the values are counted as ("N", "P", "CACO3"), upper-cased; empty when none
    QString texte; // the unit as written, for the messages
};

struct EnteteAnalysee {
    QString nom; // the header without its unit, form and qualifiers
    UniteEntete unite;
    bool alcalinite = false; // "Alkalinity": read into HCO3 when the file has no HCO3
};
EnteteAnalysee analyser_entete(const QString& entete);

// How the values of a header are read into column colonne.
struct LectureColonne {
    QString refus;              // why the column is left out (for the message); empty when it is read
    std::optional<Unite> unite; // the header's concentration unit, over the file's
    double facteur = 1;         // on the value as written, before its unit is converted
    bool refusee() const { return !refus.isEmpty(); }
};
// entete: the header as written; unite_fichier: the unit of the file or of the sheet.
LectureColonne lecture_colonne(const QString& colonne, const QString& entete, const EnteteAnalysee& a,
                               Unite unite_fichier);

// A number as the readers keep it, read under l, to the table's unit (mg/L
// for concentrations). An empty cell stays empty and a measured 0 stays 0.
void convertir_valeur(QString& valeur, const QString& colonne, const LectureColonne& l, Unite unite_fichier);

// A header naming a column the program fills itself (computed, or set by
// the reader): a file exported by the program holds them; they are not told.
bool colonne_du_programme(const QString& entete);

// The message that names the headers a reader did not take; empty when none.
struct EnteteLaissee {
    QString entete;
    QString raison; // empty: the header is not recognised
};
QString message_entetes_laissees(const QList<EnteteLaissee>& laissees);
// Why a header that no column took was left out: the column it names (empty
// when none) was read from another header, or its unit does not suit it.
QString raison_laissee(const QString& entete, const QString& colonne, Unite unite_fichier);
