// The help table of the main window's controls and the texts it assembles.

#include "chemins_test.h"
#include "core/dossier_programme_test.h"
#include "core/langue.h"
#include "ui/commun/aide_flottante.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The shipped messages, in the language the test asks for.
class AideFlottante : public TestDansDossierProgramme {
protected:
    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        etat_programme().langue_avec_numeros = false;
    }
    // The message list is global: a language chosen by one test would otherwise still be loaded in
    // the next.
    void TearDown() override { etat_programme().liste_messages.clear(); }
    // The list is emptied before the load, so the texts checked afterwards can only come from the
    // file asked for.
    void langue(const QString& fichier)
    {
        etat_programme().liste_messages.clear();
        charger_langue_choisie(fichier);
    }
};

// One line of a control's help in both languages. `ligne` is the index of that line in the help
// returned.
struct CasTexte {
    const char* composant;
    int ligne;
    const char* francais;
    const char* anglais;
};

// Texts taken from the message tables, pieces joined as the control shows them.
const CasTexte cas_textes[] = {
    {"Panel38", 0, "Rechercher : suivant / précédent ; Calculer : refaire tous les calculs",
     "Search: next / previous; Compute: redo every calculation"},
    {"Panel38", 2, "Rechercher : suivant / précédent ; Calculer : refaire tous les calculs",
     "Search: next / previous; Compute: redo every calculation"},
    {"Panel70", 2, "copier la conductivité calculée cCALC vers c25Lab ou c25°C",
     "copy the computed conductivity cCALC to c25Lab or c25°C"},
    {"Panel15", 0, "Diagramme de Schoeller-Berkaloff : au plus 25 analyses",
     "Schoeller-Berkaloff diagram: at most 25 analyses"},
    {"Panel23", 0, "Copier les noms ou libellés des 30 premières analyses vers les 30 premiers groupes",
     "Copy the names or labels of the 30 first analyses to the 30 first groups"},
    {"Panel32", 0, "Tri alphabétique croissant selon la colonne courante",
     "Alphabetical sort, ascending by the current column"},
    {"Panel68", 0, "Formatage des données pour BDH+", "Formatting the data for BDH+"},
};

TEST_F(AideFlottante, TextesDansDeuxLangues)
{
    // English is loaded after French in the same test, so a text kept from the first language
    // would fail in the second pass.
    for (const auto& [fichier, francais] :
         {std::pair{langue_francaise(), true}, {langue_anglaise(), false}}) {
        langue(fichier);
        for (const CasTexte& c : cas_textes) {
            const auto l = aide_du_composant(QString::fromLatin1(c.composant));
            ASSERT_TRUE(l) << c.composant;
            EXPECT_EQ(l->at(c.ligne), QString::fromUtf8(francais ? c.francais : c.anglais))
                << c.composant << " " << fichier.toStdString();
        }
    }
}

// A control can have blank lines and still have help: Panel70 is blank at 0 and 1 and has its text
// at 2. An unknown name gives no result at all, and the match is exact, down to the case and a
// trailing space.
TEST_F(AideFlottante, LignesVidesEtComposantsInconnus)
{
    langue(langue_francaise());
    const auto panel70 = aide_du_composant(QStringLiteral("Panel70"));
    ASSERT_TRUE(panel70);
    EXPECT_TRUE(panel70->at(0).isEmpty());
    EXPECT_TRUE(panel70->at(1).isEmpty());
    EXPECT_FALSE(aide_vide(*panel70));
    for (const char* nom : {"Panel999", "", "panel20", "Panel2 "})
        EXPECT_FALSE(aide_du_composant(QString::fromLatin1(nom))) << nom;
    // A name that is a prefix of another is not taken for it.
    const auto p2 = aide_du_composant(QStringLiteral("Panel2"));
    const auto p20 = aide_du_composant(QStringLiteral("Panel20"));
    ASSERT_TRUE(p2 && p20);
    EXPECT_EQ(p2->at(0), ww(242));
    EXPECT_EQ(p20->at(2), ww(263));
}

TEST_F(AideFlottante, DossierDesClusters)
{
    langue(langue_anglaise());
    // The folder passed as second argument appears in the third line, after five spaces and joined
    // to the file name.
    const auto l =
        aide_du_composant(QStringLiteral("BitBtn_cluster_groupe"), {QStringLiteral("/home/u/presse")});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->at(0), QStringLiteral("Take the clusters computed by R as groups"));
    EXPECT_EQ(l->at(1), QStringLiteral("file read:"));
    EXPECT_EQ(l->at(2), QStringLiteral("     /home/u/presse/acp_res_clusters.txt"));
}

// An entry names its controls in one string separated by spaces. insert reports false for a name
// already in the set, so a control claimed by two entries fails under its own name.
TEST_F(AideFlottante, ChaqueComposantDansUneSeuleLigneDeLaTable)
{
    std::set<QString> vus;
    for (const EntreeAide& e : table_aide())
        for (const QString& nom : QString::fromLatin1(e.composants).split(QLatin1Char(' ')))
            EXPECT_TRUE(vus.insert(nom).second) << nom.toStdString();
}

TEST_F(AideFlottante, LegendeSelonLaColonneEtLaLigneCourante)
{
    langue(langue_francaise());
    Grille g;
    g.setColCount(4);
    g.setRowCount(6);
    for (int r = 1; r < 6; ++r) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QStringLiteral("source %1").arg(r));
    }
    // Row 4 is current while the mouse is put on row 2 below, so the expected "4" and "source 4"
    // show which of the two rows is read.
    g.Row = 4;
    // The arguments after the grid are the mouse's column and row. The header row, column -1 and
    // row 6, one past the last of six rows, get no help.
    EXPECT_FALSE(aide_legende(g, 1, 0));
    EXPECT_FALSE(aide_legende(g, -1, 2));
    EXPECT_FALSE(aide_legende(g, 1, 6));
    EXPECT_EQ(aide_legende(g, 0, 2)->at(0), QStringLiteral("Numéro du groupe (1 à 30)"));
    // The current row's group, whatever row the mouse is over.
    const auto l = aide_legende(g, 1, 2);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->at(0), QStringLiteral("Légende du groupe (texte libre)"));
    EXPECT_EQ(l->at(2), QStringLiteral("Groupe courant = 4     (source 4)"));
    // Column 3 lies inside the grid: a help is returned, but with nothing in it, unlike the
    // refused positions above.
    EXPECT_TRUE(aide_vide(*aide_legende(g, 3, 2)));
}

TEST(PanneauAide, LargeurEtPosition)
{
    const auto dix_par_lettre = [](const QString& t) { return 10 * static_cast<int>(t.size()); };
    // Three blank lines give the floor of 10, not the 16 of the two margins. Below, the longest
    // text, "abc", measures 30, and 8 on either side makes 46.
    EXPECT_EQ(largeur_panneau_aide({QString(), QString(), QString()}, 8, dix_par_lettre), 10);
    EXPECT_EQ(
        largeur_panneau_aide({QString(), QStringLiteral("abc"), QStringLiteral("a")}, 8, dix_par_lettre), 46);
    // Short texts: 10 pixels at least.
    EXPECT_EQ(largeur_panneau_aide({QStringLiteral("a"), {}, {}}, 0, [](const QString&) { return 3; }), 10);

    // The panel goes 20 pixels above the mouse and is pushed left only if it would pass the right
    // edge: 1900 + 50 exceeds 1920, so x becomes 1870. Nothing holds it at the top, as y = 5 gives
    // -15.
    struct {
        QPoint souris;
        int largeur;
        int droite;
        QPoint attendu;
    } const cas[] = {
        {{100, 200}, 50, 1920, {100, 180}},
        {{1900, 200}, 50, 1920, {1870, 180}},
        {{1870, 5}, 50, 1920, {1870, -15}}, // right edge exactly on the screen's
    };
    for (const auto& c : cas)
        EXPECT_EQ(position_panneau_aide(c.souris, c.largeur, c.droite), c.attendu);
}

} // namespace
