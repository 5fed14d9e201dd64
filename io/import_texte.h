#pragma once

#include "core/grille.h"
#include "io/entetes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

struct Projet;

// Tables of analyses sent as text: one analysis per line, a header line that
// names the columns (found by NOM, NAME or SAMPLE), fields separated by TAB,
// ";" or ",", values in mg/L, meq/L or mmol/L for the whole file.

// The columns a text file fills, in their reading order (the extra columns follow).
const QStringList& colonnes_texte();

// The fields of a line; empty fields count, a field may be quoted ("..." with
// "" for a quote).
QStringList decouper_champs(QStringView ligne, QChar sep);
// Field n (from 1) of a line, "" past the last one.
QString extrait_tab(QStringView s, int n, QChar sep);
// The separator of a header line: TAB, else ";", else ","; a null QChar when none.
QChar separateur_entete(QStringView ligne);

// The value of a "#unit=" line anywhere in the text (empty when none), and the unit it names.
QString valeur_unit(QStringView texte);
std::optional<Unite> unite_du_fichier(QStringView texte);

// The column of the table a header of a text file fills, among cibles; empty when none.
QString colonne_du_champ(const QString& entete, const QStringList& cibles);

// The header line of a text: its line (-1 when refused, with the message), its
// separator, its fields and the field of the sample names.
struct LigneEntetes {
    qsizetype ligne = -1;
    QChar sep;
    QStringList champs;
    int col_noms = -1;
    QString erreur;
};
LigneEntetes trouver_entetes(const QList<QStringView>& lignes, const QString& nom, const QStringList& cibles);

// What a text gives, before anything of the table changes.
struct TexteLu {
    bool ok = false;
    QString erreur;                // the message when the file is refused
    std::vector<LigneTexte> rangs; // the new table, row 0 its headers
    int nb_analyses = 0;
    QString lieu;          // for the title edit
    QString avertissement; // what was left out or not understood, for the message
    QStringList ignorees;  // lines that repeat a header or are a sub-heading
    QStringList sans_nom;  // lines with values but no name
    int laissees = 0;      // analyses past the table's maximum, not read
};

// Reads the text of the file nom. entetes: the header row of a new table;
// supplementaires: the extra columns read after the built-in ones. progres is
// told every few hundred lines; a stop request (arret_demande) abandons the read.
TexteLu lire_texte_analyses(QStringView texte, const QString& nom, Unite unite, const QStringList& entetes,
                            const QStringList& supplementaires,
                            const std::function<void(int ligne, int total)>& progres = {});

// What the text import asks the window, and tells it.
struct LiensImportTexte {
    // The unit of a file without a "#unit=" line; nullopt: the user gave up.
    std::function<std::optional<Unite>(const QString& nom)> choisir_unite;
    // The place read from the file's lines above its headers.
    std::function<void(const QString& lieu)> lieu_lu;
    std::function<void(int ligne, int total)> progres;
};
LiensImportTexte& liens_import_texte();

// Imports the text in unite into a new table of p, computed; the table changes
// only when the file was read and checked. Messages through the prompt interface.
bool lire_fichier_texte(Projet& p, const QString& nom, QStringView texte, Unite unite);
// The import of a ".txt" or ".csv" file: read once; its unit from its "#unit="
// line, else asked. True when the table was read.
bool importer_fichier_texte(Projet& p, const QString& nom);
