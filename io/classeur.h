#pragma once

#include "io/feuille.h"

#include <QString>
#include <QStringList>

#include <vector>

// Workbooks read natively: .xlsx, .ods and .xls (read only). A sheet is read
// whole into a sparse grid of texts, so that reading it cell by cell costs
// nothing. Cell texts: numbers in their shortest form with a point (at most 15
// significant digits, as the spreadsheet shows them), dates "dd/mm/yyyy" with
// " hh:mm:ss" when the time is not zero, a time alone "hh:mm:ss", booleans
// "TRUE"/"FALSE", errors as the spreadsheet spells them ("#DIV/0!"), the cached
// value of a formula, "???" for a cell that cannot be read.

// The largest sheet the formats allow.
constexpr int lignes_max_classeur = 1048576;
constexpr int colonnes_max_classeur = 16384;

class FeuilleClasseur final : public Feuille {
public:
    // Empty outside the cells that hold something.
    QString lire_cellule(int ligne, int colonne) const override;
    // The last row and column holding something.
    int nb_lignes() const override;
    int nb_colonnes() const override;

    // An empty text empties the cell; positions outside the sheet are ignored.
    void poser(int ligne, int colonne, const QString& texte);
    void vider();

private:
    struct Cellule {
        int colonne;
        QString texte;
    };
    std::vector<std::vector<Cellule>> lignes_;
    int nb_colonnes_ = 0;
    size_t taille_derniere_ligne_ = 0;
};

enum class FormatClasseur { inconnu, xlsx, ods, xls };
// Told by the content, not by the extension: a renamed file still reads.
FormatClasseur format_classeur(const QString& chemin);

enum class ErreurClasseur {
    aucune,
    introuvable,      // no such file
    illisible,        // the file cannot be opened or read
    format_inconnu,   // neither .xlsx, .ods nor .xls
    contenu_invalide, // a part is missing or its XML is broken
    protege,          // encrypted or password protected
    feuille_absente,  // no sheet of that number
    ecriture,         // the written workbook could not be saved
};

struct ResultatClasseur {
    ErreurClasseur erreur = ErreurClasseur::aucune;
    QString detail; // what failed, for the message
    bool ok() const { return erreur == ErreurClasseur::aucune; }
};

// The sheet names in workbook order (worksheets only) and, when feuille is
// given, sheet number numero (from 1) read whole.
ResultatClasseur lire_classeur(const QString& chemin, QStringList& noms, int numero = 0,
                               FeuilleClasseur* feuille = nullptr);

struct CelluleEcrite {
    int ligne = 0;
    int colonne = 0;
    QString texte;            // a number is written as a number, other texts as text
    bool texte_force = false; // written as text even when it reads as a number (a sample name)
};

// Writes to destination (which may be the source) a copy of the .xlsx source
// whose sheet numero holds the given cells, the rest of the workbook kept as
// it is. Formula results are recomputed when the workbook is next opened.
ResultatClasseur ecrire_xlsx_modifie(const QString& source, const QString& destination, int numero,
                                     const std::vector<CelluleEcrite>& cellules);

// Column letters of a 1-based column number: 1 "A", 27 "AA".
QString lettres_colonne(int colonne);
