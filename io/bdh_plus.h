#pragma once

#include "core/grille.h"
#include "io/feuille.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Export of the analyses to the BDH+ hydrogeological database: three
// semicolon-separated files (one line per measured value, per sample, per
// discharge), shaped by a formatting workbook and the settings of "oreHplus.ini".

struct ReglagesBdh {
    QString fichier_description; // the formatting workbook
    QString prefixe;             // of the three file names
    QString repertoire;          // output folder
    QString contributeurs;       // mail(s), in the head of the three files
    QString validateurs;         // mail(s), in the chemical-analysis and sampling heads
    QString site;                // first field of the chemical and sampling lines
};

QString chemin_ini_bdh();
// Reads the settings; false when the file is missing.
bool lire_reglages_bdh(const QString& ini, ReglagesBdh& r);
// Writes the six keys in their order; empty on success, else the error.
QString ecrire_reglages_bdh(const QString& ini, const ReglagesBdh& r);
// The shipped "oreHplus.ini" copied to the program folder when it has none.
void installer_ini_bdh();

// The three output paths: chemical analysis, sampling, discharge.
QStringList chemins_bdh(const ReglagesBdh& r);

// What the formatting workbook gives. Each block runs from the line after its
// marker (first field) to the line before the next one with an empty first
// field:
// - "#TABLEAU": one row per line, fields as cells; row 0 holds the titles, each
//   further row a table header (cell 0) and the six texts written around its
//   value (cells 1 to 6);
// - "#MESURES", "#ECHANTILLONS", "#DEBITS": the block's first line gives the
//   column names of the file; the second line of "#DEBITS" gives in its first
//   field the fixed text of the discharge lines;
// - "#ALTITUDES": the sample name in field 1, its altitude in field 2.
struct FormatageBdh {
    std::vector<QStringList> tableau;
    QStringList colonnes_mesures, colonnes_echantillons, colonnes_debits;
    QString texte_debit;
    QStringList noms, altitudes;

    // Rows of "#TABLEAU" after its titles.
    int nb_parametres() const { return tableau.empty() ? 0 : int(tableau.size()) - 1; }
};

// The used range of a sheet as TAB-separated lines (what a copy of it gives).
QStringList lignes_feuille(const Feuille& f);
// Empty on success, else the missing required marker ("#TABLEAU").
QString lire_formatage_bdh(const QStringList& lignes, FormatageBdh& f);

// Date "yyyy-mm-dd"-like text and time "hh:mm:ss" of a sample.
struct DateHeure {
    QString date, heure;
};
DateHeure date_heure_echantillon(const QString& date, const QString& heure, const QString& minute);

// The digits of a name shown as a period: 8 digits "yyyy-yyyy", 6 "yyyy-yy".
QString periode_chiffres(const QString& nom);

// A "Libellé" repeated: its row, text and the row it first appeared on.
struct DoublonLibelle {
    int ligne = 0;
    QString libelle;
    int premiere = 0;
};
std::vector<DoublonLibelle> doublons_libelle(const Grille& table, int nb);
// The error file's text for those repeats.
QString texte_doublons(const std::vector<DoublonLibelle>& d);

// A value that would split or shift the database's lines (";", line break),
// by analysis row and column name.
struct ValeurRefusee {
    int ligne = 0; // analysis row; 0 for the settings and the formatting workbook
    QString colonne;
    QString valeur;
};

struct ContenuBdh {
    QString chimie, echantillons, debits;
    int nb_lignes_chimie = 0;
    int nb_debits = 0;
    std::vector<ValeurRefusee> refusees; // when not empty, nothing is to be written
};

// The three files' texts. nom_donnees: the data file's name without folder.
ContenuBdh construire_bdh(const Grille& table, int nb, const FormatageBdh& f, const ReglagesBdh& r,
                          const QString& nom_donnees);
// The refused values as lines for a message, at most max_lignes of them.
QString texte_refusees(const std::vector<ValeurRefusee>& v, int max_lignes = 30);

// Writes the texts to the paths, all or none: when one fails, the files that
// were there before are put back. Empty on success, else the error.
QString ecrire_fichiers_ensemble(const QStringList& chemins, const QStringList& textes);

// The whole export with its checks and questions (through the prompt
// interface): output folder, analyses present, the prefix's period against the
// data file's, "Libellé" filled and unique, then the three files written
// together. montrer_erreurs receives the duplicates' error file before the
// question, so that the user sees it.
struct ExportBdh {
    bool ok = false;
    QStringList fichiers; // the three files written
    ContenuBdh contenu;
};
ExportBdh exporter_bdh(const Grille& table, int nb, const FormatageBdh& f, const ReglagesBdh& r,
                       const QString& nom_donnees,
                       const std::function<void(const QString&)>& montrer_erreurs = {});
