#pragma once

#include "io/feuille.h"

#include <QList>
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
// The most cells a sheet read may span (last row x last column): the readers
// of a sheet walk it cell by cell, so one cell written at XFD1048576 or a
// filled cell repeated a million times would make them build gigabytes.
// Eight full columns, or 10,500 analyses of 798 columns.
constexpr long long cellules_max_feuille = 1LL << 23;

class FeuilleClasseur final : public Feuille {
public:
    // Empty outside the cells that hold something.
    QString lire_cellule(int ligne, int colonne) const override;
    // The last row and column holding something.
    int nb_lignes() const override;
    int nb_colonnes() const override;

    // An empty text empties the cell; positions outside the sheet are ignored.
    // False when the cell would stretch the sheet past cellules_max_feuille:
    // it is not set and the sheet is marked (demesuree()).
    bool poser(int ligne, int colonne, const QString& texte);
    // Whether the sheet may hold a cell at (ligne, colonne); marks it when not.
    bool accepte(int ligne, int colonne);
    // The cells of a row copied into the fois rows below it, which share them:
    // a filled row repeated a million times costs what one row costs. False
    // as poser.
    bool repeter_ligne(int ligne, int fois);
    // The first cell refused, as "XFD1048576"; empty when none was.
    QString demesuree() const;
    void vider();
    // Every filled cell, row by row: f(ligne, colonne, texte).
    template <typename F> void parcourir(F&& f) const
    {
        for (const Rangee& r : rangees_)
            for (int l = r.premiere; l <= r.derniere; ++l)
                for (const Cellule& c : r.cellules)
                    f(l, c.colonne, c.texte);
    }

private:
    struct Cellule {
        int colonne;
        QString texte;
    };
    // Rows premiere..derniere holding the same cells: one row as a rule, more
    // for a row repeated.
    struct Rangee {
        int premiere, derniere;
        QList<Cellule> cellules;
    };
    const Rangee* rangee(int ligne) const;
    // The cells of row ligne alone, its run split or a run made for it.
    QList<Cellule>& cellules_de(int ligne);

    std::vector<Rangee> rangees_; // in order, disjoint
    int nb_colonnes_ = 0;
    qsizetype taille_derniere_ligne_ = 0;
    int ligne_refusee_ = 0, colonne_refusee_ = 0;
};

enum class FormatClasseur { inconnu, xlsx, ods, xls };
// Told by the content, not by the extension: a renamed file still reads.
FormatClasseur format_classeur(const QString& chemin);

enum class ErreurClasseur {
    aucune,
    introuvable,       // no such file
    illisible,         // the file cannot be opened or read
    format_inconnu,    // neither .xlsx, .ods nor .xls
    contenu_invalide,  // a part is missing or its XML is broken
    protege,           // encrypted or password protected
    feuille_absente,   // no sheet of that number
    ecriture,          // the written workbook could not be saved
    partie_demesuree,  // a part inflates to an absurd size (a zip bomb)
    feuille_demesuree, // the sheet spans more than cellules_max_feuille
    lecteur_arrete,    // the .xls reader failed on the file or could not run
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

// .xls files are read by a helper program beside the executable
// (vellarin-lecteur-xls): the library that reads them misreads crafted files,
// and a helper that dies takes only itself down. Set for tests.
QString lecteur_xls();
void definir_lecteur_xls(const QString& chemin);
