#pragma once

#include "core/grille.h"

#include <QString>
#include <QStringList>

#include <vector>

// The analysis table as TAB-separated text for a spreadsheet or for R:
// "presse_papier.txt" and the same text on the clipboard.

enum class ModeExport { tableur, r };

struct OptionsExportTableau {
    int contenu = 3;                         // 0..1 selection, 2..4 table, 5..6 model table
    int valeur = 0;                          // which value of a multi-valued cell
    ModeExport mode = ModeExport::tableur;   // the button that ran the export
    int format_r = 0;                        // RadioGroup_sans_nom_unique: 0 FactoMineR, 1 Shiny, 2 Ridges
    int index_r = 0;                         // RadioGroup_idx_nomR: the unique index of FactoMineR
    QString liaison = QStringLiteral("_");   // Edit_car_liaison
    QString manquant = QStringLiteral("NA"); // a missing value for R
    bool legendes = false;                   // CheckBox_legende: group legends for group numbers
    bool sans_intitule = false;              // CheckBox_sans_intitule
    // The column picker's marks, by table column (items 2 and 4).
    std::vector<char> colonnes;
    // The table's selected cells (items 0 and 1).
    int gauche = 0, haut = 0, droite = 0, bas = 0;
};

struct ExportTableau {
    QStringList lignes;
    int doublons = 0; // FactoMineR index values met before
};

// legendes: the main window's legend grid (column 1, row = group number).
ExportTableau construire_export(const Grille& table, const Grille& legendes, const OptionsExportTableau& o);

// The unit label of a column for a choice of value.
QString unite_colonne(const QString& entete, int valeur);
// A line for R, field by field: "<" and ">" as blanks, trimmed, a text holding
// a quote or "#" quoted as R reads it ("Source salée d'Arc" keeps its
// apostrophe); an empty line or the missing-value text in any case becomes
// that text.
QString nettoyer_ligne_R(const QString& ligne, const QString& manquant);
// The number fields of a TAB line with the system's decimal separator; names,
// labels and dates are left as they are.
void separateur_des_nombres(QString& ligne);

// FactoMineR wants the unique index first: "n", "Libellé" and "Date" unmarked
// and "Nom" marked. Sets them so; false when they were not.
bool marques_acp(std::vector<char>& marques);

// Writes the lines (each ended by CR LF) to dossier/presse_papier.txt, or to
// the program folder's when that fails.
struct EcriturePressePapier {
    bool ok = false;
    QString chemin;       // the file written
    QString texte;        // what went into it, for the clipboard
    QStringList messages; // the failures met, as shown to the user
};
EcriturePressePapier ecrire_presse_papier(const QString& dossier, const QStringList& lignes);

// Cluster numbers computed by R back into the "Groupe" column.
struct RetourClusters {
    bool refuse = false; // nothing was written (message says why)
    int reaffectations = 0;
    int plus_grand = 0; // the largest cluster
    int ignorees = 0;   // lines whose cluster is no whole number from 1
    QString message;
};
// texte: acp_res_clusters.txt (a header line, then one line per analysis in
// table order; lines beginning with an apostrophe skipped; the cluster in the
// second TAB field). garder: the old groups go to "Libellé" first. Legends of
// the legend grid from ligne_legende to 30 are cleared and groups 1..largest
// named "cluster n".
RetourClusters clusters_en_groupes(const QString& texte, bool garder, Grille& table, Grille& legendes,
                                   int ligne_legende);
