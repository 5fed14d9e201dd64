#pragma once

#include "io/classeur.h"

#include <QString>

// The clean-up of a DIONEX workbook: "n.a" cells emptied and numbers typed
// with the other decimal sign turned into numbers, on the first 20 rows and
// the columns up to the first empty cell of row 1 (100 at most). The source is
// never written: the result is a copy "<name>_nettoye.xlsx" beside it.

struct ResultatNettoyage {
    ResultatClasseur classeur; // reading the source or writing the copy
    int remplacements = 0;     // "n.a" cells emptied
    int numerisations = 0;     // cells turned into numbers
    QString copie;             // the copy written
};

// The copy's name for a source: same folder, "_nettoye.xlsx" after the base name.
QString nom_copie_nettoyee(const QString& source);

// What the clean-up makes of one cell's text: false when the cell stays as it
// is; otherwise nouveau is its new text (empty for "n.a", a number with a
// point) and remplacement tells which count it goes to.
bool nettoyer_cellule(const QString& texte, QString& nouveau, bool& remplacement);

// Cleans sheet numero (from 1) of source into its copy.
ResultatNettoyage nettoyer_dionex(const QString& source, int numero);

// A new .xlsx of one sheet holding the given cells (numbers as numbers).
ResultatClasseur ecrire_xlsx_nouveau(const QString& destination, const QString& nom_feuille,
                                     const Feuille& feuille, const std::vector<CelluleEcrite>& remplacees);
