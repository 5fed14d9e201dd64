#pragma once

#include "io/feuille.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// Laboratories name their columns in many ways (a full French name, a symbol
// followed by its unit in brackets, a long conductivity caption, a plural).
// These helpers turn such a header into a column of the analysis table, find
// the headers in a sheet, mend mis-decoded accents and convert imported
// concentrations to mg/L.

// The alias file: lines "column,spelling,spelling..."; empty lines and lines
// beginning with an apostrophe are skipped. Looked up in the program folder
// first, then among the shipped data.
QString nom_fichier_correspondance();
QString chemin_fichier_correspondance();

// A header of a text file becomes a column name: cut at "(" and "[", then the
// built-in spellings (CALCIUM, SULFATES...), else the alias file.
void nom_standard(QString& s);
// s (compared trimmed, upper-cased) becomes the first field of the first alias
// line that lists it; unchanged when none does or the file is missing.
void lire_correspondance(QString& s);
// True when the first alias line of column nom lists alias among its spellings.
bool a_correspondance(const QString& nom, const QString& alias);

// How well a sheet header names a wanted column.
// sans_unite: the header names the column once its unit, form and qualifiers
// are left out ("Sodium, dissolved (mg/L)", "NO3-N"); a header that names it
// as written comes first.
enum class Accord { aucun, regle, sans_unite, exact };
struct EnteteReconnue {
    QString s; // the header, renamed when recognised
    Accord accord = Accord::aucun;
    bool en_ms = false; // a conductivity header in mS (values x 1000)
};
// The sheet header s read for column nom: the spelling table, the alias file,
// then the loose rules by wanted column.
// libelle_present: the header row also holds a "Libellé" column (chercher_libelle).
EnteteReconnue reconnaitre_entete(const QString& s, const QString& nom, bool libelle_present = false);
// The same as the header text: nom when recognised, else s as the spelling table left it.
QString nom_colonne_grille(const QString& s, const QString& nom);

// Position of the header of column nom in rows ligne..max (columns 1..255):
// in the first row holding a match, an exact name or an alias wins over a name
// without its unit, which wins over a loose rule. With suivant, a match whose cell below is empty gives way
// to a second match further along the row. Both 0 when absent. For "c25°C" the chosen header also sets
// facteur_conductivite (1000 for mS, else 1).
void chercher_entete(const Feuille& feuille, const QString& nom, int& ligne, int& col, bool suivant, int max);
// The cell holding nom ("NOM": also NAME, a cell beginning with SAMPLE, then a
// whole cell the alias file gives for "Nom"), column by column over rows 1..40
// ("LIEU": 5 columns by 5 rows). Not found, or a stop asked: ligne -1, col 255.
void chercher_nom(const Feuille& feuille, const QString& nom, int& ligne, int& col);
// Whether a header cell of row ligne holds "LIBELL".
bool chercher_libelle(const Feuille& feuille, int ligne);

// A name cell that holds no analysis: it repeats the header of the names
// (entete_noms, the header row's own text) or is one of the sub-headings put
// among the rows (CATIONS, ANIONS, BICARBONATES). Compared trimmed, without case.
bool repete_un_intitule(const QString& nom, const QString& entete_noms);
// Items of a list shown in a message, one a line; past max, their count.
QString liste_pour_message(const QStringList& elements, int max = 20);

// Mends text that was UTF-8 read as single-byte text ("Ã©" back to "é").
void reparer_utf8(QString& s);
// The first occurrence of ancien in s replaced by nouveau.
void remplace_sous_chaine(const QString& ancien, const QString& nouveau, QString& s);
// Sum of the codes of the letters (every character above "9") and of every
// "-" and "/" of trimmed s: the column of sample names weighs most.
int poids_lettres(QStringView s);
// Index of the first largest weight.
int colonne_plus_lourde(std::span<const int> poids);

// The unit of imported concentrations.
enum class Unite { mg_l, meq_l, mmol_l };
// "mg/L", "meq/L", "mmol/L" exactly; nullopt for any other text.
std::optional<Unite> unite_nommee(QStringView s);
QString texte_unite(Unite u);
// A value of column nom read in unite, to mg/L: only the columns from "Ca" to
// "SiO2"; meq/L divided by the charge, then times the molar mass; written with
// 3 decimals. An empty cell stays empty and a measured 0 stays 0; a negative
// value gives an empty cell.
void convertir_en_mg_l(QString& valeur, const QString& nom, Unite unite);
// A conductivity header that gives mS (the values are then x 1000).
bool entete_en_ms(const QString& entete);
