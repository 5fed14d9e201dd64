#pragma once

#include "core/grille.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The main window's group legend (number column 0, legend column 1, rows
// 1..30) edited in bulk, and groups given to the analyses by matching their
// names against the legends. Widget-free: the window asks the questions.

// sans_accents_majuscules: è é ê ë -> e, à â ä -> a, ù ü -> u,
// then a-z upper-cased; other letters stay.
void sans_accents_majuscules(QString& s);

// Legends of rows depuis..30 emptied.
void effacer_legendes(Grille& legende, int depuis);
// Non-empty legends of rows depuis..30, trimmed and sorted (case-insensitive),
// written back from row depuis down, the empty ones after them; rows above
// stay. The "Groupe" cells of the table's analyses 1..nb follow their legend
// to its new number; returns how many changed.
int trier_legendes(Grille& legende, int depuis, Grille* table = nullptr, int nb = 0);
// Line i becomes the legend of row depuis + i; lines past row 30 are dropped.
void coller_legendes(Grille& legende, int depuis, const QStringList& lignes);
// The legends from row 1, up to the first empty one followed by another empty
// one (an empty row 30 ends them too).
QStringList legendes_a_copier(const Grille& legende);
// F9: every row below `ligne` takes its legend. False when there is none below.
bool recopier_legende(Grille& legende, int ligne);
// Numbers (column 0) and legends (column 1) into columns 0 ("Gr.") and 2
// ("Légende") of each group table, rows that both have. True when a cell changed.
bool copier_legende_vers_tables(const Grille& legende, const QList<Grille*>& tables);

enum class ModeCorrespondance { complete, debut, inclus };

struct OptionsGrouper {
    bool par_libelle = false; // by "Libellés", else by "Noms"
    bool sans_casse = true;   // both sides folded by sans_accents_majuscules
    ModeCorrespondance mode = ModeCorrespondance::complete;
    bool non_affectes = false;  // only analyses without a group
    bool vider_d_abord = false; // every "Groupe" emptied before matching
};

struct ResultatGrouper {
    int correspondances = 0; // one per pattern that matched an analysis
    int modifications = 0;   // "Groupe" cells that differ from before
};

// Each legend of rows 1..30 is split at its commas into patterns (trimmed;
// empty ones skipped, they would match every name); an analysis (rows 1..nb)
// whose name or label matches a pattern takes the row's group. Later legends
// win over earlier ones.
ResultatGrouper grouper_par_noms(Grille& table, int nb, const Grille& legende, const OptionsGrouper& o);

// The groups of the analyses and the legends as they were before a bulk
// assignment. Each analysis is known by its content, not its row, so that the
// groups go back to the same samples after a sort, an insertion or a deletion.
class SauvegardeGroupes {
public:
    // sauver_groupes: the "Groupe" cells of rows 1..nb and the legends.
    static SauvegardeGroupes prendre(const Grille& table, int nb, const Grille& legende);

    bool vide() const { return !prise_; }
    // Groups and legends put back; returns how many saved analyses were not
    // found in the table any more (those rows, and rows added since, stay).
    int restaurer(Grille& table, int nb, Grille& legende) const;

private:
    struct Echantillon {
        QString identite; // "n", "Nom", "Libellé", "Date"
        size_t contenu;   // every other cell but the selection columns
        QString groupe;
    };
    static Echantillon lire(const Grille& table, int r, const std::vector<int>& identite,
                            const std::vector<int>& autres, int colonne_groupe);

    bool prise_ = false;
    std::vector<Echantillon> echantillons_;
    QStringList legendes_; // rows 1..30
};
