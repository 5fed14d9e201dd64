#pragma once

#include "core/couleurs.h"
#include "core/grille.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Agglomerative hierarchical clustering of the analyses on chosen columns of
// the table (or of a random teaching set), the cut of its tree at a threshold
// and the write-back of the groups into the "Groupe" column. Widget-free: the
// clustering window gathers the options, shows the outputs and draws the
// pictures of render/chd_dessin.h.

// What the clustering window's controls hold for one run.
struct OptionsCHD {
    QString n_aleatoire = QStringLiteral("5");     // N, random set only (table data: the analyses)
    QString p_aleatoire = QStringLiteral("3");     // P, random set only (table data: the marked columns)
    QString seuil_pourcent = QStringLiteral("25"); // threshold, percent of the last fusion's distance
    bool normaliser = true;
    bool donnees_tableau_chd = true; // false: the random teaching set
    // Row 1 of the main window's column chooser: a non-blank cell marks the
    // table column of the same index as a parameter.
    const Grille* colonnes_marquees = nullptr;
    // Width of the dendrogram picture: the leaves' positions are logged.
    int largeur_dendrogramme = 545;
    // Seed of the random set; none draws a new set each run.
    std::optional<quint32> graine;
};

// The log of a run. journal: lines after which the window lets pending events
// through; journal_direct: lines written straight into the log (the fusion
// steps, many and quick), journal when unset. progres: told after each step of
// the long parts; false (or arret_demande) stops the run.
struct RappelsCHD {
    std::function<void(const QString&)> journal;
    std::function<void(const QString&)> journal_direct;
    std::function<bool(int fait, int total)> progres;
};

// What a run gives the window to show.
struct SortiesCHD {
    bool execute = false; // false: refused (message given) or stopped; the former results stay
    bool arrete = false;
    QString texte_n, texte_p;                       // N, P
    QString texte_seuil;                            // threshold as a distance
    QString texte_nb_groupes;                       // number of groups
    QString texte_distance_min, texte_distance_max; // smallest and largest fusion distance
    QString texte_donnees, texte_echantillons;      // what was clustered: columns, then samples
    QString texte_donnees_graphe;                   // the same as texte_donnees, over the pictures
    QStringList lignes_journal;                     // lines added to the run log
    // Per sample "i-  root" before and after numbering, its group; per group
    // "g    size".
    QStringList racines, racines_unifiees, groupes, effectifs;
};

// A node of the tree: a sample (0..N-1) or a fusion (N + s - 1 for step s).
// The elements are not kept (a chain of N fusions would hold N^2/2 of them):
// elements_cluster lists them; the first one gives the node's group colour.
struct ClusterCHD {
    int premier = 0;
    int taille = 1;
    bool Active = true;
};

struct FusionCHD {
    int i = 0, j = 0; // the merged clusters, i < j
    double Dist = 0;
    int nouveau = 0; // the cluster created
};

// The unit's state: the last successful run, kept for the drawing and the
// write-back.
struct EtatCHD {
    int N = 20;
    int P = 3;
    std::vector<double> donnees_chd; // N x P, row by row
    QStringList noms_echantillons_chd;
    bool donnees_tableau_chd = false;
    std::vector<ClusterCHD> Clusters;
    std::vector<FusionCHD> Fusions;
    std::vector<int> GroupMap; // group 0..k-1 of each sample after the cut
    int nb_groupes_chd = 0;
    std::vector<int> effectifs_groupes_chd;
    double seuil_pourcent_chd = 0;
    double seuil_reel_chd = 0;
    double maxi_data = 0;
    double minDist = 0;
    double maxDist = 1;
    std::vector<int> ClusterPos; // positions on the dendrogram of the run's width
    // Table data: the table row of each sample, the parameter columns, and the
    // texts the samples were read from, so that the write-back can tell the
    // table was edited or sorted meanwhile.
    std::vector<int> lignes_chd;
    std::vector<int> colonnes_chd;
    QStringList entetes_chd;
    QStringList empreintes_chd;
    QStringList colonnes_ignorees_chd; // marked but descriptive: "Nom", "Groupe"...

    double valeur(int x, int j) const { return donnees_chd[static_cast<size_t>(x) * P + j]; }
    double& valeur(int x, int j) { return donnees_chd[static_cast<size_t>(x) * P + j]; }
};

struct Projet;

// Group colours, by group mod 10; branches joining two groups are grey.
extern const std::array<Couleur, 10> palette_chd;
constexpr Couleur gris_chd = 0x808080;

// The matrix of a run. Table data: the marked columns of analyses 1..nb_analyse
// ("Ca".."SiO2" in meq/L: their second "|" field, else the first converted
// through the ion table; other columns their first field); an analysis lacking
// a value is left out and named in `exclues`. Random set: N x P values, every
// third column from the first in 0..9.9, the others in 0..99.9. False with
// `erreur` when nothing can be clustered.
bool remplir_donnees_CHD(const Projet& p, EtatCHD& e, const OptionsCHD& o, QStringList& exclues,
                         QString& erreur);

// Centring and reduction of every column (population deviation; a column whose
// values do not spread keeps deviation 1), then maxi_data, normalised or not.
void CenterReduceColumns(EtatCHD& e, bool normaliser);

// The distance of two clusters of a finished run by its definition: the square
// root of the sum of squared differences over every pair of their elements and
// every parameter.
double distance_clusters(const EtatCHD& e, int a, int b);

// The samples of a cluster: those of its first part, then those of its second.
QList<int> elements_cluster(const EtatCHD& e, int c);

// The N - 1 fusions: at each step the closest pair of active clusters, the
// first in (a, b) order among equals. Empty when stopped.
std::vector<FusionCHD> agglomerer_CHD(const std::vector<double>& donnees, int N, int P,
                                      const std::function<bool(int, int)>& continuer = {});

// The root of each sample once the fusions closer than `seuil` (strictly) are
// made; the others join nothing.
void couper_arbre(const std::vector<FusionCHD>& Fusions, int N, double seuil, std::vector<int>& GroupMap,
                  const std::function<void(const QString&)>& journal = {});

// Roots to groups 0..k-1, in the text order of the root numbers ("12" before
// "5"); returns k and fills the counts.
int numeroter_groupes(std::vector<int>& GroupMap, std::vector<int>& effectifs);

// The samples in the order the tree lays them: each fusion's first part, then
// its second, so that the samples of every node stand side by side and no
// branch crosses another.
std::vector<int> ordre_feuilles_chd(const EtatCHD& e);
// The dendrogram's left margin, pixels: its distance scale.
constexpr int marge_echelle_chd = 40;
// Horizontal position of every node of the dendrogram on a picture this wide:
// leaves in the tree's order right of the scale, a fusion half-way between
// its two parts.
std::vector<int> positions_noeuds_chd(const EtatCHD& e, int largeur);

// One run, from the options to the state (`etat`, the window's last run) and
// the window's outputs. Faults are reported through invite() and leave the
// former state as it was.
SortiesCHD traiter_CHD(const Projet& p, const OptionsCHD& o, EtatCHD& etat, const RappelsCHD& r = {});

// Writes the last run's groups into the "Groupe" cells of its analyses (1..k)
// and "gr1".."grk" into the legends of groups 1..k (the others stay), after a
// Yes to the confirmation, which lists the legends replaced. sauver_groupes,
// called just before the writing, keeps what the undo puts back. False when
// nothing was written.
bool affecter_groupes_CHD(Projet& p, const EtatCHD& e, const std::function<void()>& sauver_groupes = {});
