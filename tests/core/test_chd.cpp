/*
 * Exercises hierarchical clustering from the numeric core up to the drawings. The merge routine is
 * compared with fusions worked out by hand and with a slow reference that recomputes everything
 * from the samples. The other tests mostly share a table fixture: they fill rows, mark the columns
 * to read, call traiter_CHD, then inspect the texts it returns and the EtatCHD it fills. That
 * state must come from a successful run before affecter_groupes_CHD writes groups into the table
 * or the drawing functions paint them; refused and stopped runs must leave it as it was.
 */
#include "core/projet.h"
#include "fixture_tableau.h"

#include "platform/canvas_enregistreur.h"
#include "platform/separateur.h"
#include "render/chd_calcul.h"
#include "render/chd_dessin.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using std::sqrt;

// Fusions worked out by hand: the distance of two clusters is the square root
// of the sum of squared differences over every pair of their samples.
struct CasFusions {
    // Becomes the suffix of the generated test name, so it is kept to letters, digits and
    // underscores.
    const char* nom;
    int N, P;
    // Stored sample by sample: value j of sample x is at x * P + j, so cinq_points with N = 5 and
    // P = 2 needs 10 numbers.
    std::vector<double> donnees;
    // One entry per merge, N - 1 in all, as {i, j, distance, new cluster}. Samples take numbers 0
    // to N - 1 and merges continue from N, so the first merge of five points creates cluster 5.
    std::vector<FusionCHD> attendues;
};

class Fusions : public ::testing::TestWithParam<CasFusions> {};

TEST_P(Fusions, OrdreEtHauteursCalculesALaMain)
{
    const CasFusions& c = GetParam();
    const std::vector<FusionCHD> f = agglomerer_CHD(c.donnees, c.N, c.P);
    // Stops the test on a length mismatch, since the loop below indexes both lists with the same
    // s.
    ASSERT_EQ(f.size(), c.attendues.size());
    for (size_t s = 0; s < f.size(); ++s) {
        // Indexes are compared exactly, which also pins down the tie rule: another choice between
        // equal distances would change i and j while Dist stayed the same.
        EXPECT_EQ(f[s].i, c.attendues[s].i) << "step " << s + 1;
        EXPECT_EQ(f[s].j, c.attendues[s].j) << "step " << s + 1;
        EXPECT_NEAR(f[s].Dist, c.attendues[s].Dist, 1e-9) << "step " << s + 1;
        EXPECT_EQ(f[s].nouveau, c.attendues[s].nouveau) << "step " << s + 1;
    }
}

// In chaine_et_isole the far point 100 is stored at index 5, before the value 5 at index 6, so
// index order and position order differ. A routine that assumed sorted samples would not produce
// the merge (4, 6).
INSTANTIATE_TEST_SUITE_P(
    CHD, Fusions,
    ::testing::Values(
        // e1..e5 at 0, 1, 5, 6, 20 on a line. Step 1: d(0,1) = d(2,3) = 1, the
        // first pair wins. Step 2: (2,3) at 1. Step 3: {0,1} to {2,3}: 25 + 36 +
        // 16 + 25 = 102 against 4 to {2,3}: 225 + 196 = 421 and 4 to {0,1}: 761.
        // Step 4: 4 to {0..3}: 400 + 361 + 225 + 196 = 1182.
        CasFusions{"cinq_points",
                   5,
                   2,
                   {0, 0, 1, 0, 5, 0, 6, 0, 20, 0},
                   {{0, 1, 1, 5}, {2, 3, 1, 6}, {5, 6, sqrt(102.0), 7}, {4, 7, sqrt(1182.0), 8}}},
        // 0, 1, 2, 3, 4, 100, 5: unit steps (0,1), (2,3), (4,6); then {0,1}-{2,3}
        // = 4+9+1+4 = 18 ties {2,3}-{4,6} = 4+9+1+4, the first wins; {4,6} to
        // {0..3} = (16+9+4+1) + (25+16+9+4) = 84; 100 comes last: 38814 + 18241.
        CasFusions{"chaine_et_isole",
                   7,
                   2,
                   {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 100, 0, 5, 0},
                   {{0, 1, 1, 7},
                    {2, 3, 1, 8},
                    {4, 6, 1, 9},
                    {7, 8, sqrt(18.0), 10},
                    {9, 10, sqrt(84.0), 11},
                    {5, 11, sqrt(57055.0), 12}}},
        // Identical samples merge first at 0, the smaller indexes first; the two
        // pairs then lie 4 x (16 + 16) = 128 apart.
        CasFusions{
            "doublons", 4, 2, {1, 1, 5, 5, 1, 1, 5, 5}, {{0, 2, 0, 4}, {1, 3, 0, 5}, {4, 5, sqrt(128.0), 6}}},
        // The corners of a 3 x 30 rectangle: the short sides first;
        // 900 + 909 + 909 + 900 between them.
        CasFusions{"rectangle",
                   4,
                   2,
                   {0, 0, 0, 30, 3, 0, 3, 30},
                   {{0, 2, 3, 4}, {1, 3, 3, 5}, {4, 5, sqrt(3618.0), 6}}},
        // A square of side 2: four equal sides, (0,1) first; then C-D (4)
        // before C or D to {A,B} (4 + 8); 4 + 8 + 8 + 4 at the end.
        CasFusions{
            "carre", 4, 2, {-1, -1, -1, 1, 1, -1, 1, 1}, {{0, 1, 2, 4}, {2, 3, 2, 5}, {4, 5, sqrt(24.0), 6}}},
        CasFusions{"deux", 2, 2, {0, 0, 3, 4}, {{0, 1, 5, 2}}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The clustering as first written: every pair of active clusters at every
// step, distances summed over every pair of samples.
std::vector<FusionCHD> fusions_par_definition(const std::vector<double>& d, int N, int P)
{
    // Room for N samples and the N - 1 clusters made from them: 12 samples need 23 slots. The
    // outer vectors never grow afterwards, so references to their elements stay valid while a
    // merged list is filled.
    std::vector<std::vector<int>> elements(static_cast<size_t>(2 * N - 1));
    std::vector<bool> actif(static_cast<size_t>(2 * N - 1), false);
    for (int x = 0; x < N; ++x) {
        // Each sample starts as an active cluster holding just itself.
        elements[static_cast<size_t>(x)] = {x};
        actif[static_cast<size_t>(x)] = true;
    }
    std::vector<FusionCHD> f;
    for (int s = 1; s < N; ++s) {
        // Larger than any distance the test data can give, so the first active pair is taken and
        // ba and bb do not remain at -1.
        double meilleure = 1e300;
        int ba = -1, bb = -1;
        // At step s the clusters numbered 0 to N + s - 2 exist. With N = 12, step 1 scans 0 to 11
        // and step 2 also reaches cluster 12.
        for (int a = 0; a < N + s - 1; ++a)
            for (int b = a + 1; b < N + s - 1; ++b) {
                // Clusters already merged keep their element lists but must not be compared again,
                // or their samples would count twice.
                if (!actif[static_cast<size_t>(a)] || !actif[static_cast<size_t>(b)]) continue;
                double somme = 0;
                for (int x : elements[static_cast<size_t>(a)])
                    for (int y : elements[static_cast<size_t>(b)])
                        for (int j = 0; j < P; ++j) {
                            const double e =
                                d[static_cast<size_t>(x * P + j)] - d[static_cast<size_t>(y * P + j)];
                            somme += e * e;
                        }
                // The strict comparison keeps the first pair met, with the lowest a and then the
                // lowest b, when distances tie. That matches the order expected in the hand-made
                // cases.
                if (sqrt(somme) < meilleure) {
                    meilleure = sqrt(somme);
                    ba = a;
                    bb = b;
                }
            }
        // The new cluster takes the next free number: N = 12 gives 12 at step 1 and 22 at step 11,
        // the last slot.
        const int n = N + s - 1;
        f.push_back({ba, bb, meilleure, n});
        // Samples of the lower-numbered cluster come first, followed by those of the other.
        elements[static_cast<size_t>(n)] = elements[static_cast<size_t>(ba)];
        for (int y : elements[static_cast<size_t>(bb)])
            elements[static_cast<size_t>(n)].push_back(y);
        actif[static_cast<size_t>(n)] = true;
        // Retiring both parts leaves every sample in exactly one active cluster, so the active
        // count falls by one at each step.
        actif[static_cast<size_t>(ba)] = actif[static_cast<size_t>(bb)] = false;
    }
    return f;
}

TEST(FusionsCHD, LesMemesQuEnSommantToutesLesPaires)
{
    // The first entry names std::tuple and the others take its type from it. The sizes vary N and
    // P separately, and the last set has a single column, which agglomerer_CHD accepts although
    // traiter_CHD asks for two parameters.
    for (const auto& [graine, N, P] : {std::tuple{1u, 12, 2}, {2u, 25, 3}, {3u, 30, 5}, {4u, 17, 1}}) {
        // A fixed seed draws the same values at each execution, so a failure can be reproduced
        // from the seed printed with it.
        QRandomGenerator hasard(graine);
        std::vector<double> d(static_cast<size_t>(N * P));
        for (double& v : d)
            v = hasard.generateDouble() * 100;
        const std::vector<FusionCHD> rapide = agglomerer_CHD(d, N, P);
        const std::vector<FusionCHD> reference = fusions_par_definition(d, N, P);
        ASSERT_EQ(rapide.size(), reference.size());
        for (size_t s = 0; s < rapide.size(); ++s) {
            // A wrong pair ends the test at once: later steps would work on different clusters,
            // and their differences would say nothing new.
            ASSERT_EQ(rapide[s].i, reference[s].i) << "seed " << graine << " step " << s + 1;
            ASSERT_EQ(rapide[s].j, reference[s].j) << "seed " << graine << " step " << s + 1;
            // The tolerance is relative because the distances are unnormalised sums that grow with
            // cluster size; a fixed 1e-9 would become tighter in proportion as the merges go on.
            EXPECT_NEAR(rapide[s].Dist, reference[s].Dist, 1e-9 * reference[s].Dist);
        }
    }
}

TEST(FusionsCHD, UnArretDemandeNeRendRien)
{
    // The callback answers true twice and false the third time. The exact count of 3 shows that it
    // is not called again after the refusal, and the empty result that no partial list of merges
    // is handed back.
    int appels = 0;
    const std::vector<FusionCHD> f =
        agglomerer_CHD({0, 0, 1, 0, 5, 0, 6, 0}, 4, 2, [&](int, int) { return ++appels < 3; });
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(appels, 3);
}

struct CasNormalisation {
    const char* nom;
    bool normaliser;
    std::vector<double> colonne;
    std::vector<double> attendue;
    // Largest signed value, not the largest magnitude: the raw column -3, -1, -2 expects -1.
    double maxi;
};

class Normalisation : public ::testing::TestWithParam<CasNormalisation> {};

TEST_P(Normalisation, CentreeReduiteSurLaPopulation)
{
    const CasNormalisation& c = GetParam();
    EtatCHD e;
    e.N = static_cast<int>(c.colonne.size());
    // Two interleaved columns are built, with the tested one first. Only that one is compared
    // value by value; the other counts through maxi_data.
    e.P = 2;
    // A second column 10, 20, ... keeps maxi_data honest: it is over the whole matrix.
    for (int x = 0; x < e.N; ++x) {
        e.donnees_chd.push_back(c.colonne[static_cast<size_t>(x)]);
        // These values fall as x grows and stay below the raw columns of the cases, so a raw
        // maximum comes from the first column. After reduction they can supply it: -10, -20, -30
        // has mean -20 and deviation 8.165, so -10 becomes 1.224745, the maximum expected for
        // "constante", whose own column is all zeros.
        e.donnees_chd.push_back(-10.0 * (x + 1));
    }
    // The matrix is changed in place and maxi_data is set in the same call, even with normaliser
    // false, where "brute" still expects a maximum of 4.
    CenterReduceColumns(e, c.normaliser);
    for (int x = 0; x < e.N; ++x)
        EXPECT_NEAR(e.valeur(x, 0), c.attendue[static_cast<size_t>(x)], 1e-6) << x;
    EXPECT_NEAR(e.maxi_data, c.maxi, 1e-6);
}

// 1, 2, 3, 4: mean 2.5, deviation sqrt(5/4) = 1.118034.
INSTANTIATE_TEST_SUITE_P(
    CHD, Normalisation,
    ::testing::Values(
        CasNormalisation{"quatre", true, {1, 2, 3, 4}, {-1.341641, -0.447214, 0.447214, 1.341641}, 1.341641},
        // Equal values give 0, never a crumb of the rounded mean divided by a
        // crumb of deviation (0.1 + 0.1 + 0.1 is not 0.3).
        CasNormalisation{"constante", true, {0.1, 0.1, 0.1}, {0, 0, 0}, 1.224745},
        CasNormalisation{"brute", false, {1, 2, 3, 4}, {1, 2, 3, 4}, 4},
        CasNormalisation{"brute_negative", false, {-3, -1, -2}, {-3, -1, -2}, -1}),
    [](const auto& info) { return std::string(info.param.nom); });

// A standard table whose analyses carry their values in "T°C" and "pH"
// (columns read as they stand), the column chooser's row 1 marking them.
class TableauCHD : public TableauNeuf {
protected:
    void SetUp() override
    {
        // The base fixture has to run first: the lines below use the table it prepares, and
        // marquer looks up its headers.
        TableauNeuf::SetUp();
        // The separator is set through a free function and outlives the test, so TearDown puts the
        // system's one back.
        definir_separateur_decimal(QLatin1Char('.'));
        etat_chd() = EtatCHD{};
        // Cleared after the setup so that a later true can only come from the code under test.
        projet().donnees_modifiees = false;
        Grille& legende = tableau().legende;
        // Row 0 plus the 30 legends filled just below, in rows 1 to 30.
        legende.setRowCount(31);
        for (int r = 1; r <= 30; ++r)
            legende.setCells(1, r, QStringLiteral("légende %1").arg(r));
        // Stores the address of the fixture's own grid, so later calls to marquer are seen by the
        // next run without touching options again.
        options.colonnes_marquees = &marques;
        // Raw values keep the distances of the hand calculations, such as sqrt(102) and
        // sqrt(1182).
        options.normaliser = false;
        options.seuil_pourcent = QStringLiteral("50");
        marquer({u"T°C", u"pH"});
    }
    void TearDown() override
    {
        // The stop request lives in the shared program state; left at true, it would stop the runs
        // of the tests that follow.
        etat_programme().arret_demande = false;
        separateur_decimal_du_systeme();
        TableauNeuf::TearDown();
    }

    void marquer(std::initializer_list<const char16_t*> noms)
    {
        // Marks are matched to the table by column index, so the marking grid must be as wide as
        // the table.
        marques.setColCount(grille().ColCount());
        marques.setRowCount(2);
        // Old marks go first, which makes each call replace the selection instead of adding to it.
        for (int c = 0; c < marques.ColCount(); ++c)
            marques.setCells(c, 1, QString());
        for (const char16_t* nom : noms)
            marques.setCells(indice(QString::fromUtf16(nom)), 1, QStringLiteral("x"));
    }
    void ajouter_points(std::initializer_list<std::pair<double, double>> points)
    {
        for (auto [x, y] : points) {
            // The returned row is 1-based, since row 0 holds the headers. The letter follows from
            // it: row 1 is named A and row 3 is C, the name one of the refusal messages must
            // quote.
            const int r = ajouter_analyse({{u"Nom", "A"}});
            grille().setCells(indice(u"Nom"_qs), r, QString(QLatin1Char(char('A' + r - 1))));
            // QString::number writes a dot whatever the locale, matching the separator set in
            // SetUp.
            grille().setCells(indice(u"T°C"_qs), r, QString::number(x));
            grille().setCells(indice(u"pH"_qs), r, QString::number(y));
        }
    }
    // e1..e5 at 0, 1, 5, 6, 20: fusions at 1, 1, sqrt(102) and sqrt(1182).
    void cinq_points() { ajouter_points({{0, 7}, {1, 7}, {5, 7}, {6, 7}, {20, 7}}); }
    QStringList colonne(const char16_t* nom) const
    {
        QStringList l;
        // The column is found by its header, then read from row 1 to nb_analyse, so the list index
        // is the row minus one.
        const int c = tableau().analyses.colonneEntete(QString::fromUtf16(nom));
        for (int r = 1; r <= projet().nb_analyse; ++r)
            l << tableau().analyses.Cells(c, r);
        return l;
    }

    Grille marques{2, 2};
    OptionsCHD options;

public:
    // The last run, as the window keeps it.
    EtatCHD etat;
    // Public so that the lambdas of the parameter lists, which are not members of the fixture, can
    // reach the state.
    EtatCHD& etat_chd() { return etat; }
};

struct CasSeuil {
    const char* nom;
    // Kept as text because traiter_CHD parses it itself; the cases include an empty string and a
    // decimal comma.
    const char* seuil_pourcent;
    std::vector<int> groupes;
};

// The fixture supplies the table and the second base supplies the parameter, because TEST_P needs
// both in one class.
class Seuils : public TableauCHD, public ::testing::WithParamInterface<CasSeuil> {};

TEST_P(Seuils, CoupeDeLArbre)
{
    cinq_points();
    options.seuil_pourcent = QString::fromUtf8(GetParam().seuil_pourcent);
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    EXPECT_EQ(etat_chd().GroupMap, GetParam().groupes);
    // Groups are numbered from 0 without gaps, so the count is the largest number plus one: {1, 1,
    // 2, 2, 0} means 3 groups.
    EXPECT_EQ(etat_chd().nb_groupes_chd,
              *std::max_element(GetParam().groupes.begin(), GetParam().groupes.end()) + 1);
}

// The last fusion lies at sqrt(1182) = 34.380. Roots by threshold: 25 % (8.595)
// keeps 5 = {e1,e2}, 6 = {e3,e4} and 4 = e5, numbered "4" < "5" < "6"; 50 %
// (17.190) gives 7 = {e1..e4} and 4; the last fusion joins only above 100 %.
INSTANTIATE_TEST_SUITE_P(CHD, Seuils,
                         ::testing::Values(CasSeuil{"zero", "0", {0, 1, 2, 3, 4}},
                                           CasSeuil{"vide", "", {0, 1, 2, 3, 4}},
                                           CasSeuil{"quart", "25", {1, 1, 2, 2, 0}},
                                           CasSeuil{"quart_virgule", "25,0", {1, 1, 2, 2, 0}},
                                           CasSeuil{"moitie", "50", {1, 1, 1, 1, 0}},
                                           CasSeuil{"cent", "100", {1, 1, 1, 1, 0}},
                                           CasSeuil{"au_dela", "101", {0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(TableauCHD, SortiesDUnCalcul)
{
    cinq_points();
    // Two separate lists show which of the two callbacks received each line.
    QStringList journal, direct;
    RappelsCHD r;
    r.journal = [&](const QString& l) { journal << l; };
    r.journal_direct = [&](const QString& l) { direct << l; };
    const SortiesCHD s = traiter_CHD(projet(), options, etat_chd(), r);
    ASSERT_TRUE(s.execute);
    EXPECT_EQ(s.texte_n, u"5"_qs);
    EXPECT_EQ(s.texte_p, u"2"_qs);
    // Half of 34.380: the threshold is a share of the last fusion's distance, not of the largest
    // value in the data.
    EXPECT_EQ(s.texte_seuil, u"17.190"_qs);
    EXPECT_EQ(s.texte_nb_groupes, u"2 groupes"_qs);
    EXPECT_EQ(s.texte_distance_min, u"  minDist = 1.000 "_qs);
    EXPECT_EQ(s.texte_distance_max, u"  maxDist = 34.380 "_qs);
    EXPECT_EQ(s.texte_donnees, u"2 Paramètres = T°C , pH"_qs);
    EXPECT_EQ(s.texte_donnees_graphe, s.texte_donnees);
    EXPECT_EQ(s.texte_echantillons, u"nombre d'échantillons = 5  "_qs);
    // Group numbers are shown from 1 here, while racines_unifiees, groupes and effectifs below
    // count from 0.
    EXPECT_EQ(s.lignes_journal, QStringList({s.texte_donnees, u"Groupe 1  1"_qs, u"Groupe 2  4"_qs}));
    // Each line pairs a sample with the cluster left at the top once the tree is cut. The first
    // four samples end in 7, and e5 was never merged below the threshold, so it is its own root 4.
    EXPECT_EQ(s.racines, QStringList({u"0-  7"_qs, u"1-  7"_qs, u"2-  7"_qs, u"3-  7"_qs, u"4-  4"_qs}));
    EXPECT_EQ(s.racines_unifiees,
              QStringList({u"0-  1"_qs, u"1-  1"_qs, u"2-  1"_qs, u"3-  1"_qs, u"4-  0"_qs}));
    EXPECT_EQ(s.groupes, QStringList({u"1"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"0"_qs}));
    EXPECT_EQ(s.effectifs, QStringList({u"0    1"_qs, u"1    4"_qs}));
    // The root holds e5, then {e1..e4}; only the root stays active.
    const EtatCHD& e = etat_chd();
    // The order follows the merges: the last one joined 4 and 7 in that order, so e5 precedes the
    // four samples of cluster 7. The drawings place the leaves in this order.
    EXPECT_EQ(elements_cluster(e, 8), (QList<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(elements_cluster(e, 7), (QList<int>{0, 1, 2, 3}));
    EXPECT_NEAR(distance_clusters(e, 5, 6), sqrt(102.0), 1e-12);
    // Five samples and four merges make nine clusters, numbered 0 to 8.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(e.Clusters[static_cast<size_t>(c)].Active, c == 8) << c;
    EXPECT_EQ(e.Clusters[8].premier, 4);
    EXPECT_EQ(e.Clusters[8].taille, 5);

    // The fusion steps go straight to the log; the rest lets the window breathe.
    EXPECT_EQ(direct.mid(0, 4), QStringList({u"    Étape 1 : fusion [0] et [1] à distance 1.000"_qs,
                                             u"    Étape 2 : fusion [2] et [3] à distance 1.000"_qs,
                                             u"    Étape 3 : fusion [5] et [6] à distance 10.100"_qs,
                                             u"    Étape 4 : fusion [4] et [7] à distance 34.380"_qs}));
    // Samples are named from 1 in the log, but the group number is the internal one, counted from
    // 0.
    EXPECT_TRUE(direct.contains(u"e1 appartient au groupe 1"_qs));
    EXPECT_TRUE(direct.contains(u"e5 appartient au groupe 0"_qs));
    // The comparisons need whole lines, spaces and tabs included. The index i = 3 is the fourth
    // and last fusion, whose 34.380 is tested against the threshold 17.190.
    for (const char16_t* ligne :
         {u"--initialisation Data N =5", u"nom\tp0\tp1", u"e4\t20.000\t7.000", u"maxi_data = 20.000",
          u"  maxDist = 34.380  BestDist = 34.380",
          u"--Couper l'arbre à un seuil en pourcent 50.00 de 34.380 = [17.190]",
          u"      i = 3 :  Fusions[i].Dist [34.380] < seuil [17.190] ", u"  groupe 1 4 éch.", u"->2  groupes",
          // Leaves in the tree's order e5, e1, e2, e3, e4, right of the 40-pixel
          // scale: e1 second at 40 + 2 x 505 / 6 = 208.3, e3 fourth at 40 + 4 x 505 / 6 = 376.7.
          u"    1-  208", u"    3-  377"})
        EXPECT_TRUE(journal.contains(QString::fromUtf16(ligne))) << QString::fromUtf16(ligne).toStdString();
    // Three of the four fusion distances, 1, 1 and 10.100, lie below the threshold of 17.190.
    EXPECT_EQ(journal.count(u"        <!"_qs), 3);
}

TEST_F(TableauCHD, LeSeuilSuitLeSeparateurDuSysteme)
{
    cinq_points();
    // Changed after the points are written, so only the run sees the comma; the value is the same
    // 17.190 as with a dot.
    definir_separateur_decimal(QLatin1Char(','));
    EXPECT_EQ(traiter_CHD(projet(), options, etat_chd()).texte_seuil, u"17,190"_qs);
}

// 0, 1, 2, 3, 4, 100, 5: at 50 % the roots are 11 (all but the sixth) and 5;
// "11" sorts before "5", so the big group is 0.
TEST_F(TableauCHD, GroupesNumerotesDansLOrdreDuTexteDesRacines)
{
    // The last fusion is at sqrt(57055) = 238.9, so the cut lies near 119.4. The fusion at
    // sqrt(84) = 9.2 is kept, and the sixth sample stays alone.
    ajouter_points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {100, 0}, {5, 0}});
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    EXPECT_EQ(etat_chd().GroupMap, (std::vector<int>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(etat_chd().effectifs_groupes_chd[0], 6);
    EXPECT_EQ(etat_chd().effectifs_groupes_chd[1], 1);
}

// Corners of a 3 x 30 rectangle A(0,0) B(0,30) C(3,0) D(3,30): as they stand
// the long column splits them into {A,C} and {B,D}; reduced, both columns weigh
// the same, all sides tie and (A,B) comes first.
TEST_F(TableauCHD, LaNormalisationEgaliseLesParametres)
{
    ajouter_points({{0, 0}, {0, 30}, {3, 0}, {3, 30}});
    options.normaliser = false;
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    // The short sides merge at 3 and the two halves at sqrt(3618) = 60.15. The cut near 30.1
    // separates them into roots 4 = {A,C} and 5 = {B,D}, numbered 0 and 1.
    EXPECT_EQ(etat_chd().GroupMap, (std::vector<int>{0, 1, 0, 1}));
    options.normaliser = true;
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    EXPECT_EQ(etat_chd().GroupMap, (std::vector<int>{0, 0, 1, 1}));
    // Reduction turns each corner into plus or minus 1, a square of side 2. The halves are then 4
    // + 8 + 8 + 4 = 24 apart in squares, and the cut at 2.449 still lies above the sides.
    EXPECT_NEAR(etat_chd().Fusions.back().Dist, sqrt(24.0), 1e-12);
    EXPECT_DOUBLE_EQ(etat_chd().maxi_data, 1.0);
}

// Ions "Ca".."SiO2" are read in meq/L (mmol/L for a neutral species): the
// chemistry run's second field when present, else the first through the ion
// table. Columns outside that range take their first field as it stands.
TEST_F(TableauCHD, ValeursLuesDansLeTableau)
{
    const std::tuple<const char*, double, int> ions[] = {
        {"Ca", 40.08, 2}, {"SiO2", 60.08, 0}, {"H4SiO4", 96.1, 0}};
    int k = 0;
    for (auto [nom, M, z] : ions) {
        // The increment comes first, so the ions fill entries 1 to 3 and entry 0 is left alone.
        fiche_ion& f = constantes().table_ions[static_cast<size_t>(++k)];
        f.numero = k;
        f.nom = QString::fromUtf8(nom);
        f.masse_molaire = M;
        f.charge = z;
    }
    // Ca gives 40.08 / 40.08 x 2 = 2 and the neutral SiO2 gives 60.08 / 60.08 = 1. H4SiO4 has two
    // fields yet yields 5, because its column lies outside the ion range.
    ajouter_analyse({{u"T°C", "12.5 | 99"}, {u"Ca", "40.08"}, {u"SiO2", "60.08"}, {u"H4SiO4", "5 | 9"}});
    // Spaces around values and decimal commas are accepted. Ca takes its second field 3.5, not the
    // 80.16 / 40.08 x 2 = 4 that the first would give, and "<120,16" counts as 120.16, which makes
    // 2.
    ajouter_analyse({{u"T°C", "  13,5 "},
                     {u"Ca", "  80,16     | 3.5  | 0.8 | 1.2"},
                     {u"SiO2", "<120,16"},
                     {u"H4SiO4", "6"}});
    // Replaces the selection made by SetUp, so pH is no longer read.
    marquer({u"T°C", u"Ca", u"SiO2", u"H4SiO4"});
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute) << script.vus.join(u'\n').toStdString();
    // Four values for the first analysis, then four for the second, each in the order of the
    // table's columns.
    const std::vector<double> attendu = {12.5, 2.0, 1.0, 5.0, 13.5, 3.5, 2.0, 6.0};
    ASSERT_EQ(etat_chd().donnees_chd.size(), attendu.size());
    for (size_t i = 0; i < attendu.size(); ++i)
        EXPECT_NEAR(etat_chd().donnees_chd[i], attendu[i], 1e-12) << i;
    EXPECT_EQ(etat_chd().entetes_chd, QStringList({u"T°C"_qs, u"Ca"_qs, u"SiO2"_qs, u"H4SiO4"_qs}));
}

TEST_F(TableauCHD, UneAnalyseIncompleteResteHorsDeLaClassification)
{
    cinq_points();
    // The row has no pH, which is a marked column. Its existing group "9" serves to show later
    // that the row is not written to.
    const int r = ajouter_analyse({{u"Nom", "Sans pH"}, {u"T°C", "3"}, {u"Groupe", "9"}});
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().contains(u"Sans pH (ligne 6)"_qs)) << script.vus.last().toStdString();
    EXPECT_EQ(etat_chd().N, 5);
    // Maps each sample to its table row. Writing the groups depends on it, since sample and row
    // numbers stop matching once a row has been skipped.
    EXPECT_EQ(etat_chd().lignes_chd, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(etat_chd().GroupMap, (std::vector<int>{1, 1, 1, 1, 0}));

    script.reponses_confirmer = {true};
    ASSERT_TRUE(affecter_groupes_CHD(projet(), etat_chd()));
    // The numbers written are the internal groups plus one: 1 becomes "2" and 0 becomes "1". The
    // sixth row keeps its "9".
    EXPECT_EQ(colonne(u"Groupe"), QStringList({u"2"_qs, u"2"_qs, u"2"_qs, u"2"_qs, u"1"_qs, u"9"_qs}));
    EXPECT_EQ(r, 6);
}

// Faults: a message, no run, the former results kept.
struct CasRefus {
    const char* nom;
    // Spoils the table or the options after a first good run, so that there are results to
    // preserve.
    std::function<void(Grille& table, OptionsCHD& o)> preparer;
    const char* message;
};

class Refus : public TableauCHD, public ::testing::WithParamInterface<CasRefus> {
protected:
    void SetUp() override
    {
        TableauCHD::SetUp();
        // Added here rather than in the test body, so each case starts from the same five
        // analyses.
        cinq_points();
    }
};

TEST_P(Refus, UnMessageEtRienNeChange)
{
    // A previous run, whose results must survive.
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    const std::vector<int> avant = etat_chd().GroupMap;
    GetParam().preparer(grille(), options);
    // The cases that ask for a random set get a fixed seed, so they do not vary between
    // executions.
    if (!options.donnees_tableau_chd) options.graine = 1;
    const QStringList table_avant = colonne(u"Groupe");
    // Drops what the first run and the preparation displayed; the message examined below must come
    // from the refused run.
    script.vus.clear();

    const SortiesCHD s = traiter_CHD(projet(), options, etat_chd());
    EXPECT_FALSE(s.execute);
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().contains(QString::fromUtf8(GetParam().message)))
        << script.vus.last().toStdString();
    EXPECT_EQ(etat_chd().GroupMap, avant);
    EXPECT_EQ(etat_chd().N, 5);
    EXPECT_EQ(colonne(u"Groupe"), table_avant);
    EXPECT_FALSE(projet().donnees_modifiees);
}

void cellule(Grille& g, const char16_t* nom, int ligne, const char* texte)
{
    // A free function taking the grid, because the lambdas that call it have no access to the
    // fixture's protected helpers.
    g.setCells(g.colonneEntete(QString::fromUtf16(nom)), ligne, QString::fromUtf8(texte));
}

void marques_sur(OptionsCHD& o, Grille& g, std::initializer_list<const char16_t*> noms)
{
    // The options are used to reach the marks, but the grid behind them is the fixture's own
    // non-const member, so writing to it is well defined. Headers are looked up in g, the data
    // table, and the index found there is used in the marks.
    Grille& m = const_cast<Grille&>(*o.colonnes_marquees);
    for (int c = 0; c < m.ColCount(); ++c)
        m.setCells(c, 1, QString());
    for (const char16_t* nom : noms)
        m.setCells(g.colonneEntete(QString::fromUtf16(nom)), 1, QStringLiteral("x"));
}

INSTANTIATE_TEST_SUITE_P(
    CHD, Refus,
    ::testing::Values(
        CasRefus{"aucun_parametre", [](Grille& g, OptionsCHD& o) { marques_sur(o, g, {}); }, " P = 0"},
        CasRefus{"sans_choix_de_colonnes", [](Grille&, OptionsCHD& o) { o.colonnes_marquees = nullptr; },
                 " P = 0"},
        CasRefus{"un_parametre", [](Grille& g, OptionsCHD& o) { marques_sur(o, g, {u"T°C"}); },
                 "pas assez de paramètres (au minimum 2)"},
        CasRefus{"aucune_analyse",
                 [](Grille& g, OptionsCHD&) {
                     // The analysis count and the grid are cut together, keeping the row count at
                     // nb_analyse + 1 for the header.
                     projet().nb_analyse = 0;
                     g.setRowCount(1);
                 },
                 "au moins 2 échantillons pour une classification (N = 0)"},
        CasRefus{"une_analyse",
                 [](Grille& g, OptionsCHD&) {
                     projet().nb_analyse = 1;
                     g.setRowCount(2);
                 },
                 "au moins 2 échantillons pour une classification (N = 1)"},
        CasRefus{"une_seule_complete",
                 [](Grille& g, OptionsCHD&) {
                     // Leaves row 1 as the only complete analysis: the four others are set aside
                     // and one sample cannot be clustered.
                     for (int r = 2; r <= 5; ++r)
                         cellule(g, u"pH", r, "");
                 },
                 "4 analyse(s) sans valeur"},
        CasRefus{"texte", [](Grille& g, OptionsCHD&) { cellule(g, u"pH", 3, "abc"); },
                 "« abc » de la colonne <pH>, analyse C (ligne 3)"},
        CasRefus{"intervalle", [](Grille& g, OptionsCHD&) { cellule(g, u"T°C", 2, "1-2"); }, "« 1-2 »"},
        CasRefus{"infini", [](Grille& g, OptionsCHD&) { cellule(g, u"T°C", 2, "1e999"); }, "« 1e999 »"},
        CasRefus{"seuil", [](Grille&, OptionsCHD& o) { o.seuil_pourcent = u"cinquante"_qs; },
                 "Le seuil « cinquante »"},
        CasRefus{"aleatoire_un_echantillon",
                 [](Grille&, OptionsCHD& o) {
                     o.donnees_tableau_chd = false;
                     o.n_aleatoire = u"1"_qs;
                 },
                 "au moins 2 échantillons pour une classification (N = 1)"},
        CasRefus{"aleatoire_illisible",
                 [](Grille&, OptionsCHD& o) {
                     // Text that is not a number is reported like a count of 1, hence the same
                     // message as the case above.
                     o.donnees_tableau_chd = false;
                     o.n_aleatoire = u"vingt"_qs;
                 },
                 "au moins 2 échantillons pour une classification (N = 1)"},
        CasRefus{"aleatoire_demesure",
                 [](Grille&, OptionsCHD& o) {
                     // This many samples would make about 5 x 10^15 pairs, so the request has to
                     // be refused rather than attempted.
                     o.donnees_tableau_chd = false;
                     o.n_aleatoire = u"100000000"_qs;
                 },
                 "trop grand"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(TableauCHD, UnArretGardeLesResultatsPrecedents)
{
    cinq_points();
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    // A threshold of 0 would give five groups if this run went through, so finding 2 groups
    // afterwards shows that the former results were kept.
    options.seuil_pourcent = u"0"_qs;
    RappelsCHD r;
    // Lets the work begin and refuses to continue once the progress count reaches 4.
    r.progres = [](int fait, int) { return fait < 4; };
    SortiesCHD s = traiter_CHD(projet(), options, etat_chd(), r);
    EXPECT_FALSE(s.execute);
    EXPECT_TRUE(s.arrete);
    EXPECT_EQ(etat_chd().nb_groupes_chd, 2);

    // The second way to stop: the program-wide flag, with no callback given. TearDown clears it.
    etat_programme().arret_demande = true;
    s = traiter_CHD(projet(), options, etat_chd());
    EXPECT_TRUE(s.arrete);
    EXPECT_EQ(etat_chd().nb_groupes_chd, 2);
}

TEST_F(TableauCHD, JeuAleatoire)
{
    options.donnees_tableau_chd = false;
    options.n_aleatoire = u"25"_qs;
    options.p_aleatoire = u"4"_qs;
    // Fixing the seed lets the second run below be compared with the first value for value.
    options.graine = 42;
    const SortiesCHD s = traiter_CHD(projet(), options, etat_chd());
    ASSERT_TRUE(s.execute);
    // What was drawn is told on the window, not in a box.
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    EXPECT_EQ(s.texte_echantillons, u"nombre d'échantillons = 25  "_qs);
    ASSERT_FALSE(s.lignes_journal.isEmpty());
    EXPECT_EQ(s.lignes_journal.first(), s.texte_donnees);
    // A copy, because the following runs overwrite the state.
    const EtatCHD premier = etat_chd();
    EXPECT_EQ(premier.N, 25);
    EXPECT_EQ(premier.P, 4);
    EXPECT_FALSE(premier.donnees_tableau_chd);
    EXPECT_EQ(premier.noms_echantillons_chd.first(), u"e1"_qs);
    EXPECT_EQ(premier.noms_echantillons_chd.last(), u"e25"_qs);
    bool grand = false;
    for (int x = 0; x < premier.N; ++x)
        for (int j = 0; j < premier.P; ++j) {
            const double v = premier.valeur(x, j);
            EXPECT_GE(v, 0);
            // Every third column, starting with the first, stays within 9.9 and the others within
            // 99.9: with four columns, 0 and 3 are the narrow ones.
            EXPECT_LE(v, j % 3 == 0 ? 9.9 : 99.9) << x << ' ' << j;
            // Values have one decimal, so ten times each is a whole number up to rounding.
            EXPECT_NEAR(v * 10, std::round(v * 10), 1e-9);
            grand = grand || v > 9.9;
        }
    // Without this, a draw confined to 0 to 9.9 in all columns would satisfy the bounds above.
    EXPECT_TRUE(grand);
    // The same seed, the same set; P is at least 2.
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    EXPECT_EQ(etat_chd().donnees_chd, premier.donnees_chd);
    options.p_aleatoire = u"1"_qs;
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    EXPECT_EQ(etat_chd().P, 2);

    // A random set is never written into the table.
    script.vus.clear();
    EXPECT_FALSE(affecter_groupes_CHD(projet(), etat_chd()));
    EXPECT_TRUE(script.vus.last().contains(u"Aucune classification"_qs));
}

struct CasAffectation {
    const char* nom;
    // Runs between the calculation and the writing, which is when the table can drift away from
    // the stored results.
    std::function<void(TableauCHD&)> apres_calcul;
    // The reply prepared for the confirmation question. The refusal cases set it to true, so
    // nothing but the check itself can prevent the writing.
    bool oui;
    bool ecrit;
    const char* message; // expected refusal, or nullptr
};

class Affectation : public TableauCHD, public ::testing::WithParamInterface<CasAffectation> {
public:
    // Re-exposes protected members of the fixture for the lambdas, which receive a TableauCHD and
    // cast it to this class.
    Grille& table() { return grille(); }
    OptionsCHD& opts() { return options; }
};

TEST_P(Affectation, GroupesEcritsDansLeTableau)
{
    cinq_points();
    // A cell in another column of a classified row, used to check that assigning groups does not
    // disturb its neighbours.
    grille().setCells(indice(u"Libellé"_qs), 2, u"garde"_qs);
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    GetParam().apres_calcul(*this);
    // Taken after apres_calcul and before the writing. Legend row r is at index r - 1 in the list.
    const QStringList legende_avant = [&] {
        QStringList l;
        for (int r = 1; r <= 30; ++r)
            l << tableau().legende.Cells(1, r);
        return l;
    }();
    script.reponses_confirmer = {GetParam().oui};
    script.vus.clear();

    EXPECT_EQ(affecter_groupes_CHD(projet(), etat_chd()), GetParam().ecrit);
    EXPECT_EQ(projet().donnees_modifiees, GetParam().ecrit);
    if (GetParam().message) {
        ASSERT_FALSE(script.vus.isEmpty());
        EXPECT_TRUE(script.vus.last().contains(QString::fromUtf8(GetParam().message)))
            << script.vus.last().toStdString();
        // The prepared reply is still there, so the refusal came before any question was put.
        EXPECT_EQ(script.reponses_confirmer.size(), 1u) << "asked although refused";
    } else {
        EXPECT_TRUE(script.vus.first().startsWith(u" Affecter ces 2 groupes aux 5 échantillons ?"_qs))
            << script.vus.first().toStdString();
    }
    if (GetParam().ecrit) {
        // Stored groups count from 0 and the table from 1, so {e1..e4}, group 1, is written as
        // "2".
        EXPECT_EQ(colonne(u"Groupe"), QStringList({u"2"_qs, u"2"_qs, u"2"_qs, u"2"_qs, u"1"_qs}));
        EXPECT_EQ(tableau().legende.Cells(1, 1), u"gr1"_qs);
        EXPECT_EQ(tableau().legende.Cells(1, 2), u"gr2"_qs);
        // The legends the two groups do not need stay.
        EXPECT_EQ(tableau().legende.Cells(1, 3), legende_avant[2]);
        EXPECT_EQ(tableau().legende.Cells(1, 30), legende_avant[29]);
        EXPECT_EQ(grille().Cells(indice(u"Libellé"_qs), 2), u"garde"_qs);
    } else {
        // Neither a "no" nor a refusal may write part of the groups: the whole column stays empty.
        for (const QString& g : colonne(u"Groupe"))
            EXPECT_TRUE(g.isEmpty());
        for (int r = 1; r <= 30; ++r)
            EXPECT_EQ(tableau().legende.Cells(1, r), legende_avant[r - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CHD, Affectation,
    ::testing::Values(
        CasAffectation{"oui", [](TableauCHD&) {}, true, true, nullptr},
        CasAffectation{"non", [](TableauCHD&) {}, false, false, nullptr},
        // Sorted since the run: row x + 1 is no longer sample x.
        CasAffectation{"tableau_trie",
                       [](TableauCHD& t) { static_cast<Affectation&>(t).table().echangerLignes(1, 5); }, true,
                       false, "Le tableau a changé"},
        CasAffectation{"valeur_modifiee",
                       [](TableauCHD& t) { cellule(static_cast<Affectation&>(t).table(), u"T°C", 3, "5.5"); },
                       true, false, "Le tableau a changé"},
        CasAffectation{"lignes_supprimees",
                       [](TableauCHD& t) {
                           // Rows 4 and 5 disappear while the stored results still describe five
                           // samples.
                           projet().nb_analyse = 3;
                           static_cast<Affectation&>(t).table().setRowCount(4);
                       },
                       true, false, "Le tableau a changé"},
        // Each of 31 analyses its own group: more than the legend holds.
        CasAffectation{"plus_de_30_groupes",
                       [](TableauCHD& t) {
                           auto& a = static_cast<Affectation&>(t);
                           // Adds 26 rows to the first five, with values 100, 110, up to 350. They
                           // all differ, so no two analyses coincide.
                           for (int i = 0; i < 26; ++i) {
                               const int r = ++projet().nb_analyse;
                               a.table().setRowCount(r + 1);
                               // The temporary QByteArray lives until the end of the full
                               // statement, so its pointer is still valid during the call.
                               cellule(a.table(), u"T°C", r, QByteArray::number(100 + 10 * i).constData());
                               cellule(a.table(), u"pH", r, "7");
                           }
                           a.opts().seuil_pourcent = u"0"_qs;
                           // The calculation is repeated because the earlier results know nothing
                           // of the new rows. A failing ASSERT here leaves the lambda only; the
                           // test body goes on.
                           ASSERT_TRUE(traiter_CHD(projet(), a.opts(), a.etat_chd()).execute);
                           ASSERT_EQ(a.etat_chd().nb_groupes_chd, 31);
                       },
                       true, false, "31 groupes"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The five points at 50 %, drawn 600 wide: the leaves in the tree's order
// e5, e1, e2, e3, e4 right of the 40-pixel scale, at 40 + k x 560 / 6: 133,
// 227, 320, 413, 507; {e1,e2} at 273, {e3,e4} at 460, {e1..e4} at 366. Heights
// on 400 pixels: 1 / sqrt(1182) -> 388, sqrt(102 / 1182) -> 282 (282.496), the
// root at 0; each part hangs down to its own fusion; the threshold, half the
// root's distance, at 200.
TEST_F(TableauCHD, Dendrogramme)
{
    cinq_points();
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    CanvasEnregistreur c;
    dessiner_dendrogramme_CHD(c, etat_chd(), 600, 400);
    // Colours hold blue in the high byte and red in the low one, the GDI order, so 0xFF0000 is
    // blue.
    const CouleurGdi bleu = 0xFF0000, rouge = 0x0000FF, gris = 0x808080, vert = 0x008000;
    struct Trait {
        QPoint de, a;
        CouleurGdi couleur;
    };
    // The order of drawing matters: each fusion gives its bar, then its left and right uprights,
    // in the order of the merges. All the bars come again afterwards, and the threshold line is
    // last, over the rest.
    const Trait attendus[] = {
        {{227, 388}, {320, 388}, bleu},
        {{227, 388}, {227, 400}, bleu},
        {{320, 388}, {320, 400}, bleu},
        {{413, 388}, {507, 388}, bleu},
        {{413, 388}, {413, 400}, bleu},
        {{507, 388}, {507, 400}, bleu},
        {{273, 282}, {460, 282}, bleu},
        {{273, 282}, {273, 388}, bleu},
        {{460, 282}, {460, 388}, bleu},
        // e5 (group 0) joins {e1..e4} (group 1): grey.
        {{133, 0}, {366, 0}, gris},
        {{133, 0}, {133, 400}, gris},
        {{366, 0}, {366, 282}, gris},
        // Bars again in the colour of the node they make: the root's first sample is e5.
        {{227, 388}, {320, 388}, bleu},
        {{413, 388}, {507, 388}, bleu},
        {{273, 282}, {460, 282}, bleu},
        {{133, 0}, {366, 0}, rouge},
        {{0, 200}, {600, 200}, vert}};
    // The distance scale is black: its axis and ticks are looked at elsewhere.
    QList<AppelCanvas> traits;
    for (const AppelCanvas& a : c.appels_nommes(u"tracer_vers"_qs))
        if (a.etat.couleur_crayon != 0) traits.append(a);
    ASSERT_EQ(traits.size(), std::size(attendus));
    for (qsizetype i = 0; i < traits.size(); ++i) {
        // value() returns a default point when the index is missing, so a call recorded with too
        // few points fails the comparison instead of reading out of range.
        EXPECT_EQ(traits[i].points.value(0), attendus[i].de) << i;
        EXPECT_EQ(traits[i].points.value(1), attendus[i].a) << i;
        EXPECT_EQ(traits[i].etat.couleur_crayon, attendus[i].couleur) << i;
    }
    EXPECT_EQ(traits.last().etat.style_crayon, StyleCrayon::points);
    EXPECT_EQ(traits.first().etat.style_crayon, StyleCrayon::plein);
    const QList<AppelCanvas> fond = c.appels_nommes(u"remplir_rectangle"_qs);
    ASSERT_EQ(fond.size(), 1);
    EXPECT_EQ(fond[0].etat.couleur_brosse, clWhite);
}

TEST_F(TableauCHD, FeuillesEtBarres)
{
    cinq_points();
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    const CouleurGdi bleu = 0xFF0000, rouge = 0x0000FF;

    CanvasEnregistreur f;
    dessiner_feuilles_CHD(f, etat_chd(), 600, 25);
    const QList<AppelCanvas> disques = f.appels_nommes(u"ellipse"_qs);
    ASSERT_EQ(disques.size(), 5);
    // In the tree's order e5, e1..e4, right of the scale.
    const int positions[] = {227, 320, 413, 507, 133};
    for (int x = 0; x < 5; ++x) {
        const int px = positions[x];
        // A disc 10 pixels wide centred under its leaf: e1 at 227 spans 222 to 232.
        EXPECT_EQ(disques[x].points, (QList<QPoint>{{px - 5, 0}, {px + 5, 10}})) << x;
        EXPECT_EQ(disques[x].etat.couleur_brosse, x < 4 ? bleu : rouge) << x;
    }
    EXPECT_EQ(f.textes(), QStringList({u"e1"_qs, u"e2"_qs, u"e3"_qs, u"e4"_qs, u"e5"_qs}));
    EXPECT_EQ(f.appel_du_texte(u"e3"_qs)->points.value(0), QPoint(403, 10));

    // Counts 1 and 4: the larger bar is 180 long, the other 45.
    CanvasEnregistreur b;
    // The first rectangle is the background. The bars start at x = 60, one every 20 pixels, with
    // lengths in proportion to the counts: 180 x 1 / 4 = 45 ends at 105, and the full 180 ends at
    // 240.
    dessiner_barres_CHD(b, etat_chd(), 281, 409);
    const QList<AppelCanvas> barres = b.appels_nommes(u"remplir_rectangle"_qs);
    ASSERT_EQ(barres.size(), 3);
    EXPECT_EQ(barres[0].points, (QList<QPoint>{{0, 0}, {281, 409}}));
    EXPECT_EQ(barres[1].points, (QList<QPoint>{{60, 10}, {105, 25}}));
    EXPECT_EQ(barres[1].etat.couleur_brosse, rouge);
    EXPECT_EQ(barres[2].points, (QList<QPoint>{{60, 30}, {240, 45}}));
    EXPECT_EQ(barres[2].etat.couleur_brosse, bleu);
    EXPECT_EQ(b.textes(), QStringList({u"Groupe 1"_qs, u"1"_qs, u"Groupe 2"_qs, u"4"_qs}));
    EXPECT_EQ(b.appel_du_texte(u"4"_qs)->points.value(0), QPoint(276, 30));
}

// Counts of any size end inside the picture, right of the longest bar.
TEST_F(TableauCHD, EffectifsDansLeDessin)
{
    cinq_points();
    ASSERT_TRUE(traiter_CHD(projet(), options, etat_chd()).execute);
    // A copy whose counts can be replaced without running a classification of 10900 samples.
    EtatCHD e = etat_chd();
    e.effectifs_groupes_chd = {10500, 400};
    e.nb_groupes_chd = 2;
    for (int largeur : {281, 200}) {
        SCOPED_TRACE(largeur);
        CanvasEnregistreur b;
        dessiner_barres_CHD(b, e, largeur, 409);
        const QList<AppelCanvas> barres = b.appels_nommes(u"remplir_rectangle"_qs);
        ASSERT_EQ(barres.size(), 3);
        for (const char16_t* t : {u"10500", u"400"}) {
            const AppelCanvas* a = b.appel_du_texte(QString::fromUtf16(t));
            ASSERT_NE(a, nullptr);
            const int l = CanvasEnregistreur::taille_texte(a->etat.police, a->texte).width();
            const bool a_droite = (a->etat.alignement_texte & alignement::droite) != 0;
            // The recorded point is the anchor of the text. For right-aligned text it is the right
            // end, so the width is subtracted to get the left edge.
            const int gauche = a_droite ? a->points.value(0).x() - l : a->points.value(0).x();
            EXPECT_LE(gauche + l, largeur);
            // Both counts are held against the bar of 10500, the longest, so the small count may
            // not slip into the space beside its own short bar.
            EXPECT_GT(gauche, barres[1].points.value(1).x());
        }
    }
}

TEST(DessinsCHD, SansResultatUneSurfaceBlanche)
{
    const EtatCHD vide;
    // The three functions share one signature, which lets them stand in a single list. On a
    // default state each must record one call, the background, and nothing else.
    for (auto dessiner : {dessiner_dendrogramme_CHD, dessiner_feuilles_CHD, dessiner_barres_CHD}) {
        CanvasEnregistreur c;
        dessiner(c, vide, 100, 50);
        ASSERT_EQ(c.appels().size(), 1);
        EXPECT_EQ(c.appels()[0].nom, u"remplir_rectangle"_qs);
    }
}

} // namespace
