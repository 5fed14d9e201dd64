#include "core/projet.h"
#include "render/stat_calcul.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "platform/fichier_texte.h"
#include "separateurs.h"
#include "tests/core/fixture_tableau.h"

#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// A table whose rows are all marked in "Stat" unless said otherwise, with the
// matrix built on it.
class Correlation : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        const struct {
            const char* nom;
            double masse;
            int charge;
        } ions[] = {{"Ca", 40.08, 2}, {"HCO3", 61.02, -1}};
        int rang = 0;
        for (const auto& i : ions) {
            fiche_ion& f = constantes().table_ions[static_cast<size_t>(++rang)];
            f.numero = rang;
            f.nom = QString::fromUtf8(i.nom);
            f.masse_molaire = i.masse;
            f.charge = i.charge;
        }
    }
    // Column `nom` of rows 1.. takes the texts (rows added as needed).
    void colonne(const QString& nom, const std::vector<const char*>& textes)
    {
        for (size_t i = 0; i < textes.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            while (projet().nb_analyse < r)
                ajouter_analyse({{u"Stat", "x"}});
            grille().setCells(indice(nom), r, QString::fromUtf8(textes[i]));
        }
    }
    int k(const char* nom) const
    {
        for (int r = 1; r < matrice.RowCount(); ++r)
            if (matrice.Cells(0, r) == QString::fromUtf8(nom)) return r;
        return -1;
    }
    CoefStat coef(const char* x, const char* y)
    {
        entetes_stat(grille(), matrice, etat);
        const CorrelationStat d(grille(), options);
        return d.coef_correlation(k(x), k(y), etat);
    }
    ResumeStat calculer()
    {
        entetes_stat(grille(), matrice, etat);
        return calcul_stat(grille(), projet().nb_analyse, matrice, options, etat);
    }
    QString cellule(const char* col, const char* row) const { return matrice.Cells(k(col), k(row)); }

    Grille matrice;
    EtatStat etat;
    OptionsStat options;
};

// r and r² worked by hand (population moments), with missing cells skipped
// pair by pair.
struct CasCoef {
    const char* nom;
    std::vector<const char*> x, y;
    double r;
    int n;
    bool defini;
};

const CasCoef cas_coef[] = {
    {"parfait_positif", {"1", "2", "3", "4"}, {"2", "4", "6", "8"}, 1.0, 4, true},
    {"parfait_negatif", {"1", "2", "3"}, {"3", "2", "1"}, -1.0, 3, true},
    // mx = 3, my = 4; Σdxdy = 6, Σdx² = 10, Σdy² = 6: r = 6 / √60.
    {"cinq_points", {"1", "2", "3", "4", "5"}, {"2", "4", "5", "4", "5"}, 0.7745966692414834, 5, true},
    {"colonne_constante", {"5", "5", "5"}, {"1", "2", "3"}, 0, 3, false},
    // 0.1 three times has a mean that is not 0.1 in binary.
    {"constante_inexacte", {"0.1", "0.1", "0.1"}, {"1", "2", "4"}, 0, 3, false},
    {"une_seule_ligne", {"1"}, {"2"}, 0, 1, false},
    {"aucune_ligne", {"", ""}, {"1", "2"}, 0, 0, false},
    // Empty and non-numeric cells leave their row out; read as 0, "nd" would
    // add the point (4, 0) and break the line.
    {"cellules_manquantes", {"1", "", "3", "4", "7"}, {"2", "100", "6", "nd", "14|0.3"}, 1.0, 3, true},
    {"detection_et_virgule", {"<1", "2,0", "3"}, {"2", "4", "6.0"}, 1.0, 3, true},
    // The one-pass variance loses every digit on such values.
    {"grand_decalage", {"100000001", "100000002", "100000003"}, {"1", "2", "3"}, 1.0, 3, true},
};

class CoefCorrelation : public Correlation, public ::testing::WithParamInterface<CasCoef> {};

TEST_P(CoefCorrelation, ValeurEtLignesUtilisees)
{
    const CasCoef& c = GetParam();
    colonne(QStringLiteral("TOC"), c.x);
    colonne(QStringLiteral("18O"), c.y);
    const CoefStat res = coef("TOC", "18O");
    EXPECT_NEAR(res.valeur, c.r, 1e-12);
    EXPECT_EQ(res.n, c.n);
    EXPECT_EQ(res.defini, c.defini);
    EXPECT_TRUE(std::isfinite(res.valeur));
    // Symmetric.
    EXPECT_NEAR(coef("18O", "TOC").valeur, c.r, 1e-12);
    // r² of the same pair.
    options.r_carre = true;
    EXPECT_NEAR(coef("TOC", "18O").valeur, c.r * c.r, 1e-12);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cas, CoefCorrelation, ::testing::ValuesIn(cas_coef),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Correlation, R2DuPetitJeu)
{
    colonne(QStringLiteral("TOC"), {"1", "2", "3", "4", "5"});
    colonne(QStringLiteral("18O"), {"2", "4", "5", "4", "5"});
    options.r_carre = true;
    EXPECT_NEAR(coef("TOC", "18O").valeur, 0.6, 1e-12);
}

// Balance, group and "Stat": rows left out, and "Stat" counted apart.
TEST_F(Correlation, Filtres)
{
    // Rows 1-3 lie on y = x; row 4 (off the line) is the one each filter must drop.
    colonne(QStringLiteral("TOC"), {"1", "2", "3", "4"});
    colonne(QStringLiteral("18O"), {"1", "2", "3", "0"});
    colonne(QStringLiteral("Groupe"), {"2", " 2 ", "2", "2"});
    colonne(QStringLiteral("Balance"), {"-3", "abc", "", "2"});

    struct Cas {
        const char* nom;
        const char* balance4;
        const char* groupe4;
        const char* stat4;
        const char* bmax;
        const char* groupe;
        int n, m;
        double r;
    } cas[] = {
        {"tout_passe", "2", "2", "x", "100", " ", 4, 4, -1},
        {"balance_depassee", "-12", "2", "x", "10", " ", 3, 4, 1},
        {"autre_groupe", "2", "3", "x", "100", " 2 ", 3, 4, 1},
        {"non_retenue", "2", "2", " ", "100", "", 3, 3, 1},
        // "abc" reads 0 and passes; "-3" is above 2 in absolute value.
        {"balance_non_numerique", "0", "2", "x", "2", "", 3, 4, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        grille().setCells(indice(QStringLiteral("Balance")), 4, QString::fromUtf8(c.balance4));
        grille().setCells(indice(QStringLiteral("Groupe")), 4, QString::fromUtf8(c.groupe4));
        grille().setCells(indice(QStringLiteral("Stat")), 4, QString::fromUtf8(c.stat4));
        options.balance_maxi = str_en_reel(QString::fromUtf8(c.bmax));
        options.groupe = QString::fromUtf8(c.groupe);
        entetes_stat(grille(), matrice, etat);
        const CorrelationStat d(grille(), options);
        const CoefStat r = d.coef_correlation(k("TOC"), k("18O"), etat);
        EXPECT_EQ(r.n, c.n);
        EXPECT_EQ(d.m(), c.m);
        if (c.r > 0)
            EXPECT_NEAR(r.valeur, 1.0, 1e-12);
        else
            EXPECT_LT(r.valeur, 1.0 - 1e-6);
    }
}

TEST_F(Correlation, EntetesDeTDSALaDerniereColonne)
{
    entetes_stat(grille(), matrice, etat);
    const int tds = indice(QStringLiteral("TDS"));
    const int n = grille().ColCount() - tds;
    ASSERT_EQ(matrice.ColCount(), n + 1);
    ASSERT_EQ(matrice.RowCount(), n + 1);
    EXPECT_EQ(matrice.Cells(1, 0), QStringLiteral("TDS"));
    EXPECT_EQ(matrice.Cells(0, 1), QStringLiteral("TDS"));
    EXPECT_EQ(matrice.Cells(n, 0), grille().Cells(grille().ColCount() - 1, 0));
    EXPECT_EQ(matrice.ColWidths(0), 50);
    EXPECT_EQ(matrice.Cells(etat.k_ca, 0), QStringLiteral("Ca"));
    EXPECT_EQ(matrice.Cells(etat.k_hco3, 0), QStringLiteral("HCO3"));
    EXPECT_EQ(matrice.Cells(etat.k_br, 0), QStringLiteral("Br"));
    EXPECT_EQ(matrice.Cells(etat.k_cations, 0), QStringLiteral("Cations[meq]"));
    EXPECT_EQ(matrice.Cells(etat.k_h3o, 0), QStringLiteral("H3O+"));
    EXPECT_EQ(matrice.Cells(etat.k_k, 0), QStringLiteral("K"));
}

// The computed texts: coefficients, the minimum, the diagonal's means.
TEST_F(Correlation, CalculEcritLaMatrice)
{
    // Ca 40.08 and 80.16 mg/L: 3 meq/L on average, half of 6 meq/L of cations.
    colonne(QStringLiteral("Ca"), {"40.08", "80.16"});
    colonne(QStringLiteral("Cations[meq]"), {"5", "7"});
    // HCO3 1 and 2 meq/L: a quarter of 6 meq/L of anions.
    colonne(QStringLiteral("HCO3"), {"61.02", "122.04"});
    colonne(QStringLiteral("Anions[meq]"), {"4", "8"});
    colonne(QStringLiteral("TOC"), {"1", "2"});
    colonne(QStringLiteral("18O"), {"2", "1"});
    colonne(QStringLiteral("TDS"), {"10", "10"});

    const ResumeStat r = calculer();
    EXPECT_TRUE(r.calcule);
    EXPECT_EQ(cellule("Ca", "Ca"), QStringLiteral("50.0%"));
    EXPECT_EQ(cellule("HCO3", "HCO3"), QStringLiteral("25.0%"));
    EXPECT_EQ(cellule("Cations[meq]", "Cations[meq]"), QStringLiteral("6.00"));
    EXPECT_EQ(cellule("Anions[meq]", "Anions[meq]"), QStringLiteral("6.00"));
    // A constant column correlates with nothing, not even itself.
    EXPECT_EQ(cellule("TDS", "TDS"), QString());
    EXPECT_EQ(cellule("TOC", "TOC"), QStringLiteral("   1"));
    EXPECT_EQ(cellule("TOC", "18O"), QStringLiteral("-1.00"));
    EXPECT_EQ(cellule("18O", "TOC"), QStringLiteral("-1.00"));
    EXPECT_EQ(cellule("Ca", "Cations[meq]"), QStringLiteral("1.00"));
    // TDS is constant; an empty column has no usable row: r is undefined, the cell empty.
    EXPECT_EQ(cellule("TDS", "TOC"), QString());
    EXPECT_EQ(cellule("Mg", "TOC"), QString());
    EXPECT_EQ(cellule("Mg", "Mg"), QString());
    // The rows each pair used.
    EXPECT_EQ(r.paires_utilisees(k("TOC"), k("18O")), 2);
    EXPECT_EQ(r.paires_utilisees(k("Mg"), k("TOC")), 0);
    EXPECT_DOUBLE_EQ(etat.moyenne_cations, 6);
    EXPECT_DOUBLE_EQ(etat.moyenne_anions, 6);
    // The analyses used, 2 of 2 marked, though the first pair (TDS with the
    // next column, empty) uses none.
    EXPECT_TRUE(r.texte_analyses.startsWith(QStringLiteral("2 sur 2 (2 "))) << r.texte_analyses.toStdString();
    // The progress marks are all overwritten.
    for (int c = 1; c < matrice.ColCount(); ++c)
        for (int l = 1; l < matrice.RowCount(); ++l)
            ASSERT_NE(matrice.Cells(c, l), QStringLiteral("<=")) << c << " " << l;
}

TEST_F(Correlation, MoyenneDesAnionsNulle)
{
    colonne(QStringLiteral("HCO3"), {"61.02", "122.04"});
    colonne(QStringLiteral("Anions[meq]"), {"0", "0"});
    calculer();
    EXPECT_EQ(cellule("HCO3", "HCO3"), QStringLiteral("%"));
}

TEST_F(Correlation, MinimumEtTriangle)
{
    // mx = 2.5, my = 2; Σdxdy = 1, Σdx² = 5, Σdy² = 2: r = 1 / √10 = 0.316.
    colonne(QStringLiteral("TOC"), {"1", "2", "3", "4"});
    colonne(QStringLiteral("18O"), {"2", "1", "3", "2"});
    colonne(QStringLiteral("2H"), {"2", "4", "6", "8"});

    options.coef_minimum = str_en_reel(QStringLiteral("0.5"));
    calculer();
    EXPECT_EQ(cellule("TOC", "18O"), QStringLiteral("_"));
    EXPECT_EQ(cellule("18O", "TOC"), QStringLiteral("_"));
    EXPECT_EQ(cellule("TOC", "2H"), QStringLiteral("1.00"));

    options.coef_minimum = str_en_reel(QStringLiteral("0.3"));
    options.matrice_triangulaire = true;
    efface_grille_stat(matrice);
    calculer();
    // Column TOC precedes 18O: the value lies in the lower half (row 18O).
    EXPECT_EQ(cellule("TOC", "18O"), QStringLiteral("0.32"));
    EXPECT_EQ(cellule("18O", "TOC"), QString());
}

TEST_F(Correlation, MinimumDeDeuxNeFaitQueFiltrer)
{
    colonne(QStringLiteral("TOC"), {"1", "2"});
    colonne(QStringLiteral("18O"), {"1", "2"});
    calculer();
    ASSERT_EQ(cellule("TOC", "18O"), QStringLiteral("1.00"));
    matrice.setCells(k("Ca"), k("Ca"), QStringLiteral("50.0%"));
    // The table changes but is not read again.
    grille().setCells(indice(QStringLiteral("18O")), 2, QStringLiteral("0"));
    options.coef_minimum = str_en_reel(QStringLiteral("2"));
    calcul_stat(grille(), projet().nb_analyse, matrice, options, etat);
    EXPECT_EQ(cellule("TOC", "18O"), QStringLiteral("_"));
    EXPECT_EQ(cellule("18O", "TOC"), QStringLiteral("_"));
    // An empty column has no coefficient to filter.
    EXPECT_EQ(cellule("TDS", "TDS"), QString());
    EXPECT_EQ(cellule("Ca", "Ca"), QStringLiteral("50.0%"));
}

TEST_F(Correlation, RienDeCocheEstSignale)
{
    colonne(QStringLiteral("TOC"), {"1", "2"});
    colonne(QStringLiteral("18O"), {"1", "2"});
    colonne(QStringLiteral("Stat"), {"", " "});
    entetes_stat(grille(), matrice, etat);
    matrice.setCells(k("TOC"), k("18O"), QStringLiteral("0.99"));
    const ResumeStat r = calcul_stat(grille(), projet().nb_analyse, matrice, options, etat);
    EXPECT_FALSE(r.calcule);
    EXPECT_EQ(script.vus.size(), 1);
    EXPECT_EQ(cellule("TOC", "18O"), QString()); // no stale coefficient left
    EXPECT_EQ(r.texte_analyses, ww(2001));
    EXPECT_EQ(script.vus, QStringList{ww(2001)});
}

// Export of a small matrix, whole or by marks.
class ExportStat : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* cellules[4][4] = {{"", "TDS", "Ca", "Mg"},
                                      {"TDS", "   1", "0.50", "-0.20"},
                                      {"Ca", "0.50", "50.0%", "0.90"},
                                      {"Mg", "-0.20", "0.90", "30.0%"}};
        matrice.setColCount(4);
        matrice.setRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrice.setCells(c, r, QString::fromUtf8(cellules[r][c]));
    }
    Grille matrice;
    InviteScriptee script;
    InviteTemporaire garde{script};
};

TEST_F(ExportStat, ToutOuLesColonnesMarquees)
{
    EXPECT_EQ(texte_export_stat(matrice), QStringLiteral("\tTDS\tCa\tMg\t\r\n"
                                                         "TDS\t1\t0.50\t-0.20\t\r\n"
                                                         "Ca\t0.50\t50.0%\t0.90\t\r\n"
                                                         "Mg\t-0.20\t0.90\t30.0%\t\r\n"));
    basculer_marque_export(matrice, 2);
    basculer_marque_export(matrice, 3);
    EXPECT_EQ(matrice.Cells(2, 1), QStringLiteral("  x"));
    EXPECT_EQ(texte_export_stat(matrice), QStringLiteral("\tCa\tMg\t\r\n"
                                                         "Ca\t50.0%\t0.90\t\r\n"
                                                         "Mg\t0.90\t30.0%\t\r\n"));
    // A second press takes the mark off.
    basculer_marque_export(matrice, 3);
    EXPECT_EQ(matrice.Cells(3, 1), QString());
    EXPECT_EQ(texte_export_stat(matrice), QStringLiteral("\tCa\t\r\nCa\t50.0%\t\r\n"));
    // The first column marked: its row is the mark row, exported as 1 and blanks.
    basculer_marque_export(matrice, 1);
    EXPECT_EQ(texte_export_stat(matrice),
              QStringLiteral("\tTDS\tCa\t\r\nTDS\t1\t\t\r\nCa\t0.50\t50.0%\t\r\n"));
}

TEST_F(ExportStat, FichierEtPressePapier)
{
    QTemporaryDir dossier;
    const QString rep = dossier.path() + QLatin1Char('/');

    script.reponses_confirmer = {false};
    EXPECT_FALSE(exporter_stat(matrice, rep).fait);
    EXPECT_FALSE(QFile::exists(rep + QStringLiteral("presse_papier.txt")));

    script.reponses_confirmer = {true};
    const ResultatExportStat r = exporter_stat(matrice, rep);
    ASSERT_TRUE(r.fait);
    EXPECT_EQ(r.chemin, rep + QStringLiteral("presse_papier.txt"));
    EXPECT_EQ(lire_fichier_texte(r.chemin).texte, texte_export_stat(matrice));
    EXPECT_EQ(r.presse_papier, texte_export_stat(matrice));
    EXPECT_TRUE(script.vus.first().endsWith(r.chemin));

    // A folder that cannot be written: told, nothing for the clipboard.
    script.vus.clear();
    script.reponses_confirmer = {true};
    const ResultatExportStat echec = exporter_stat(matrice, rep + QStringLiteral("absent/"));
    EXPECT_FALSE(echec.fait);
    EXPECT_TRUE(echec.presse_papier.isEmpty());
    ASSERT_EQ(script.vus.size(), 2);
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("absent"))) << script.vus.last().toStdString();
}

TEST_F(ExportStat, DiagonaleAUn)
{
    diagonale_a_un(matrice);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(matrice.Cells(k, k), QStringLiteral("1"));
    EXPECT_EQ(matrice.Cells(2, 3), QStringLiteral("0.90"));
    EXPECT_EQ(matrice.Cells(0, 0), QString());
}

TEST(CouleursStat, ParPosition)
{
    EtatStat e;
    e.k_cations = 10;
    e.k_ca = 12;
    e.k_k = 15;
    e.k_hco3 = 25;
    e.k_br = 38;
    constexpr Couleur argent = 0xC0C0C0;
    struct Cas {
        int col, row, Col, Row;
        bool defaut;
        Couleur fond, texte;
    } cas[] = {
        {13, 0, 2, 2, false, argent, clRed},   // header of Mg
        {0, 15, 2, 2, false, argent, clRed},   // row header of K
        {16, 0, 2, 2, true, 0, 0},             // Fer: neither block
        {25, 0, 2, 2, false, clWhite, clNavy}, // HCO3
        {0, 38, 2, 2, false, clWhite, clNavy}, // Br
        {20, 30, 2, 2, false, clWhite, clBlack},
        {20, 39, 2, 2, true, 0, 0},
        {5, 7, 2, 2, true, 0, 0},
        {2, 7, 2, 2, false, clLime, clBlack},  // current column
        {20, 2, 2, 2, false, clLime, clBlack}, // current row
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        const CouleursStat s = couleurs_cellule_stat(c.col, c.row, c.Col, c.Row, e);
        EXPECT_EQ(s.defaut, c.defaut);
        if (!c.defaut) {
            EXPECT_EQ(s.fond, c.fond);
            EXPECT_EQ(s.texte, c.texte);
        }
    }
}

TEST(TailleCelluleStat, BornesDesBoutons)
{
    EXPECT_EQ(taille_cellule_stat(64, 3, 100), 67);
    EXPECT_EQ(taille_cellule_stat(99, 3, 100), 100);
    EXPECT_EQ(taille_cellule_stat(10, -3, 100), 7);
    EXPECT_EQ(taille_cellule_stat(2, -3, 100), 1);
}

// Cells as values: the leading number, under either decimal separator.
class ValeurStat : public SousSeparateur {};

TEST_P(ValeurStat, NombreEnTeteOuManquant)
{
    struct Cas {
        const char* texte;
        bool valeur;
        double v;
    } cas[] = {
        {"12.5|0.62|x", true, 12.5},
        {" <0,5 ", true, 0.5},
        {"3.2 mg/L", true, 3.2},
        {"-1.5E2", true, -150},
        {"", false, 0},
        {"  ", false, 0},
        {"nd", false, 0},
        {"-", false, 0},
        {"1-2", false, 0},
        {"E5", false, 0},
        {"<", false, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        double v = -999;
        EXPECT_EQ(valeur_stat(QString::fromUtf8(c.texte), v), c.valeur);
        if (c.valeur) {
            EXPECT_DOUBLE_EQ(v, c.v);
        }
    }
}

SOUS_LES_DEUX_SEPARATEURS(ValeurStat);

} // namespace
