/*
 * Checks the tools behind the legend of the 30 groups: assigning groups to analyses by name,
 * editing the legend texts, copying them to other tables, and undoing an assignment. The tests
 * share one layout built by preparer, with six analyses in rows 1 to 6 and the legend's text in
 * column 1 beside its group number. Cells are addressed column first, then row, and row 0 holds
 * headers. groupes and legendes flatten a grid into a list, so that a whole result is compared at
 * once.
 */
#include "core/outils_legende.h"

#include "tests/core/fixture_extraits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The order matters: some tests address Nom as column 1 and Groupe as column 4 directly.
const QStringList entetes = {QStringLiteral("n"),    QStringLiteral("Nom"),    QStringLiteral("Libellé"),
                             QStringLiteral("Date"), QStringLiteral("Groupe"), QStringLiteral("Piper"),
                             QStringLiteral("TDS"),  QStringLiteral("Ca"),     QStringLiteral("Mg")};

void preparer(Grille& table, Grille& legende)
{
    table.setColCount(static_cast<int>(entetes.size()));
    for (int c = 0; c < entetes.size(); ++c)
        table.setCells(c, 0, entetes[c]);
    remplir_analyses_extrait(table);
    for (int r = 1; r <= 30; ++r)
        legende.setCells(0, r, QString::number(r));
}

// Covers every row below the header, so a comparison also catches a wrong number of rows.
QStringList groupes(const Grille& table)
{
    QStringList l;
    for (int r = 1; r < table.RowCount(); ++r)
        l << table.Cells(table.colonneEntete(u"Groupe"), r);
    return l;
}

// Index i holds group i + 1; mid(26) therefore starts at group 27.
QStringList legendes(const Grille& legende)
{
    QStringList l;
    for (int r = 1; r <= 30; ++r)
        l << legende.Cells(1, r);
    return l;
}

QStringList liste(std::initializer_list<const char*> textes)
{
    QStringList l;
    for (const char* t : textes)
        l << QString::fromUtf8(t);
    return l;
}

// The legend of group 3 matched against the six analyses, whose groups start
// as 1, 3, 1, -, 2, -. Options: p folds the case and accents, n only assigns
// analyses without a group, v empties every group first.
struct CasGrouper {
    const char* nom;
    // Patterns for group 3, separated by commas.
    const char* legende;
    ModeCorrespondance mode;
    const char* options;
    const char* groupes; // "|"-separated, rows 1..6
    // Counts pattern hits, not rows: a name that fits two patterns counts twice.
    int correspondances;
    // Counts the rows whose group ends up different from the one they started with.
    int modifications;
};

class Grouper : public ::testing::TestWithParam<CasGrouper> {};

TEST_P(Grouper, GroupesEtComptes)
{
    const CasGrouper& c = GetParam();
    Grille table(9, 2), legende(4, 31);
    preparer(table, legende);
    legende.setCells(1, 3, QString::fromUtf8(c.legende));
    const QString options = QLatin1String(c.options);
    OptionsGrouper o;
    o.mode = c.mode;
    o.sans_casse = options.contains(QLatin1Char('p'));
    o.non_affectes = options.contains(QLatin1Char('n'));
    o.vider_d_abord = options.contains(QLatin1Char('v'));
    const ResultatGrouper r = grouper_par_noms(table, 6, legende, o);
    // split keeps empty parts, so "3|3|3|||" gives six groups, the last three empty.
    EXPECT_EQ(groupes(table), QString::fromUtf8(c.groupes).split(QLatin1Char('|')));
    EXPECT_EQ(r.correspondances, c.correspondances);
    EXPECT_EQ(r.modifications, c.modifications);
}

using M = ModeCorrespondance;
// In deux_motifs, "S" and "SO" both fit rows 1 and 3, giving 4 matches. Rows 1 and 3 go from 1 to
// 3 and rows 2 and 5 are emptied, giving 4 changes. In vider_d_abord, row 2 is emptied and gets
// its 3 back, so only rows 1, 3 and 5 count as changed. Empty patterns must be ignored: in
// virgules_vides one would be contained in every name, and row 6 would get a group as well.
INSTANTIATE_TEST_SUITE_P(
    Cas, Grouper,
    ::testing::Values(CasGrouper{"debut_plie", "Source, Forage", M::debut, "pv", "3|3|3|||", 3, 3},
                      CasGrouper{"inclus", "puits", M::inclus, "p", "1|3|1|3|3|", 2, 2},
                      CasGrouper{"non_affectes", "puits", M::inclus, "pn", "1|3|1|3|2|", 1, 1},
                      CasGrouper{"virgule_finale", "Source, Forage,", M::debut, "pv", "3|3|3|||", 3, 3},
                      CasGrouper{"virgules_vides", ", ,puits", M::inclus, "pn", "1|3|1|3|2|", 1, 1},
                      CasGrouper{"deux_motifs", "S, SO", M::debut, "pv", "3||3|||", 4, 4},
                      CasGrouper{"egalite_complete", "source", M::complete, "p", "1|3|1||2|", 0, 0},
                      CasGrouper{"casse_respectee", "source", M::debut, "", "1|3|3||2|", 1, 1},
                      CasGrouper{"accents_plies", "fontaine a eau", M::complete, "p", "1|3|1||2|3", 1, 1},
                      CasGrouper{"vider_d_abord", "forage f1", M::complete, "pv", "|3||||", 1, 3}),
    [](const auto& i) { return std::string(i.param.nom); });

// Groups are applied in rising order, and the last match wins. "source" fits rows 1 and 3, then
// "SOURCE 12" moves row 1 from 2 to 7: three matches on two rows. The count of 3 also shows that
// case is folded by default.
TEST(OutilsLegende, LegendesSuivantesGagnent)
{
    Grille table(9, 2), legende(4, 31);
    preparer(table, legende);
    legende.setCells(1, 2, QStringLiteral("source"));
    legende.setCells(1, 7, QStringLiteral("SOURCE 12"));
    OptionsGrouper o;
    o.mode = M::debut;
    const ResultatGrouper r = grouper_par_noms(table, 6, legende, o);
    EXPECT_EQ(groupes(table), liste({"7", "3", "2", "", "2", ""}));
    EXPECT_EQ(r.correspondances, 3);
}

// The text is changed in place. Letters outside the folded set, such as those of "îôçû", are not
// even put in upper case.
TEST(OutilsLegende, PliageDesAccents)
{
    const struct {
        const char* avant;
        const char* apres;
    } cas[] = {{"éèêë àâä ùü", "EEEE AAA UU"}, {"Forage-b 2", "FORAGE-B 2"}, {"îôçû", "îôçû"}, {"", ""}};
    for (const auto& c : cas) {
        QString s = QString::fromUtf8(c.avant);
        sans_accents_majuscules(s);
        EXPECT_EQ(s, QString::fromUtf8(c.apres)) << c.avant;
    }
}

TEST(OutilsLegende, TrierEffacerColler)
{
    Grille legende(4, 31);
    const QStringList depart = liste({"d", "c", "b", "a", "zèbre", "", "Alpha", "  beta "});
    coller_legendes(legende, 1, depart);
    EXPECT_EQ(legendes(legende).mid(0, 8), depart);

    // Sorts from group 5 on and leaves groups 1 to 4 as they are. Case and accents do not upset
    // the order, outer spaces are trimmed and empty texts go last.
    trier_legendes(legende, 5);
    EXPECT_EQ(legendes(legende).mid(0, 8), liste({"d", "c", "b", "a", "Alpha", "beta", "zèbre", ""}));

    // Clears group 3 and all those after it.
    effacer_legendes(legende, 3);
    EXPECT_EQ(legendes(legende).mid(0, 8), liste({"d", "c", "", "", "", "", "", ""}));

    // Past group 30 the lines are dropped.
    coller_legendes(legende, 28, liste({"x", "y", "z", "au-dela", "encore"}));
    // Groups 28 to 30 take x, y and z; the grid must not grow to hold the other two lines.
    EXPECT_EQ(legendes(legende).mid(26), liste({"", "x", "y", "z"}));
    EXPECT_EQ(legende.RowCount(), 31);
}

TEST(OutilsLegende, LignesCopiees)
{
    const struct {
        const char* nom;
        std::vector<int> remplies;
        std::vector<const char*> attendu;
    } cas[] = {
        {"trou_d_une_ligne", {1, 2, 4}, {"1", "2", "", "4"}},
        {"deux_vides_arretent", {1, 4}, {"1"}},
        {"aucune", {}, {}},
        {"debut_vide", {29, 30}, {}},
    };
    for (const auto& c : cas) {
        Grille legende(4, 31);
        for (int r : c.remplies)
            legende.setCells(1, r, QString::number(r));
        QStringList attendu;
        for (const char* t : c.attendu)
            attendu << QString::fromUtf8(t);
        EXPECT_EQ(legendes_a_copier(legende), attendu) << c.nom;
    }
    Grille pleine(4, 31);
    for (int r = 1; r <= 30; ++r)
        pleine.setCells(1, r, QString::number(r));
    EXPECT_EQ(legendes_a_copier(pleine).size(), 30);
    // An empty last line is not copied, hence 29 rather than 30.
    pleine.setCells(1, 30, QString());
    EXPECT_EQ(legendes_a_copier(pleine).size(), 29);
}

TEST(OutilsLegende, RecopieF9)
{
    Grille legende(4, 31);
    legende.setCells(1, 30, QStringLiteral("dernier"));
    legende.setCells(1, 5, QStringLiteral("cinq"));
    // Group 30 has no group after it to copy into, so nothing changes and the call returns false.
    EXPECT_FALSE(recopier_legende(legende, 30));
    EXPECT_EQ(legendes(legende).count(QStringLiteral("dernier")), 1);
    EXPECT_TRUE(recopier_legende(legende, 5));
    const QStringList l = legendes(legende);
    EXPECT_EQ(l.mid(0, 4), liste({"", "", "", ""}));
    // Groups 5 to 30 make 26 copies; the text that group 30 held is overwritten.
    EXPECT_EQ(l.mid(4).count(QStringLiteral("cinq")), 26);
}

// Numbers go to column 0 and texts to column 2 of the target. A target with fewer rows takes what
// fits without growing, and a null pointer is skipped. The second call finds everything up to date
// and returns false.
TEST(OutilsLegende, CopieVersLesTablesDeGroupes)
{
    Grille legende(4, 31), xy(10, 31), petite(10, 3);
    for (int r = 1; r <= 30; ++r)
        legende.setCells(0, r, QString::number(r));
    legende.setCells(1, 2, QStringLiteral("Forages"));
    EXPECT_TRUE(copier_legende_vers_tables(legende, {&xy, &petite, nullptr}));
    EXPECT_EQ(xy.Cells(0, 30), QStringLiteral("30"));
    EXPECT_EQ(xy.Cells(2, 2), QStringLiteral("Forages"));
    EXPECT_EQ(petite.Cells(2, 2), QStringLiteral("Forages"));
    EXPECT_EQ(petite.RowCount(), 3);
    EXPECT_FALSE(copier_legende_vers_tables(legende, {&xy, &petite}));
}

// The groups saved before a bulk assignment come back on the same samples.
class Sauvegarde : public ::testing::Test {
protected:
    void SetUp() override
    {
        preparer(table, legende);
        legende.setCells(1, 3, QStringLiteral("Source, Forage"));
        // Must be taken after the legend is set and before the grouping, since it is the state the
        // tests expect back. The grouping and the new legend text then spoil both grids.
        sauvegarde = SauvegardeGroupes::prendre(table, 6, legende);
        avant = groupes(table);
        OptionsGrouper o;
        o.mode = M::debut;
        o.vider_d_abord = true;
        grouper_par_noms(table, 6, legende, o);
        legende.setCells(1, 3, QStringLiteral("changée"));
    }
    // Group of the analysis named nom.
    QString groupe_de(const char* nom) const
    {
        for (int r = 1; r < table.RowCount(); ++r)
            if (table.Cells(1, r) == QString::fromUtf8(nom)) return table.Cells(4, r);
        // Tells a sample that is not in the table from one whose group is empty.
        return QStringLiteral("?");
    }

    Grille table{9, 2};
    Grille legende{4, 31};
    SauvegardeGroupes sauvegarde;
    QStringList avant;
};

// On an untouched table every group returns to its row, and the legend text comes back too.
TEST_F(Sauvegarde, RestaureGroupesEtLegendes)
{
    EXPECT_EQ(sauvegarde.restaurer(table, 6, legende), 0);
    EXPECT_EQ(groupes(table), avant);
    EXPECT_EQ(legende.Cells(1, 3), QStringLiteral("Source, Forage"));
}

// The groups must follow the sample, not the row number: "SOURCE 12" moves from row 1 to row 6 and
// still gets its 1 back.
TEST_F(Sauvegarde, ApresUnTriLesGroupesSuiventLesEchantillons)
{
    // The rows reversed, as a descending sort on "n" leaves them.
    for (int r = 1; r <= 3; ++r)
        table.echangerLignes(r, 7 - r);
    EXPECT_EQ(sauvegarde.restaurer(table, 6, legende), 0);
    const std::pair<const char*, const char*> attendus[] = {{"SOURCE 12", "1"},     {"Forage F1", "3"},
                                                            {"source-b", "1"},      {"Puits 4", ""},
                                                            {"Le puits Nord", "2"}, {"Fontaine à Eau", ""}};
    for (auto [nom, groupe] : attendus)
        EXPECT_EQ(groupe_de(nom), QLatin1String(groupe)) << nom;
}

// One analysis goes and one comes in, so the table still has six rows. "source-b" stays in row 3,
// where its Ca value is then edited.
TEST_F(Sauvegarde, LignesSupprimeesInsereesOuModifiees)
{
    table.supprimerLigne(2); // Forage F1
    table.insererLigne(1);   // a new, empty analysis
    table.setCells(4, 1, QStringLiteral("9"));
    // A value edited since: the sample is still known by its name.
    table.setCells(table.colonneEntete(u"Ca"), 3, QStringLiteral("31"));
    // One sample gone and one row added give 1 here, where the other restores give 0.
    EXPECT_EQ(sauvegarde.restaurer(table, 6, legende), 1);
    // The added row was not in the save, so the group it was given since must survive.
    EXPECT_EQ(table.Cells(4, 1), QStringLiteral("9"));
    EXPECT_EQ(groupe_de("SOURCE 12"), QStringLiteral("1"));
    EXPECT_EQ(groupe_de("source-b"), QStringLiteral("1"));
    EXPECT_EQ(groupe_de("Le puits Nord"), QStringLiteral("2"));
    EXPECT_EQ(groupe_de("Puits 4"), QString());
}

// A save that was never taken must leave both groups and legend alone rather than clear them.
TEST(OutilsLegende, SauvegardeVideNeTouchePasLeTableau)
{
    Grille table(9, 2), legende(4, 31);
    preparer(table, legende);
    legende.setCells(1, 1, QStringLiteral("Sources"));
    const SauvegardeGroupes vide;
    EXPECT_TRUE(vide.vide());
    EXPECT_EQ(vide.restaurer(table, 6, legende), 0);
    EXPECT_EQ(legende.Cells(1, 1), QStringLiteral("Sources"));
    EXPECT_EQ(groupes(table), liste({"1", "3", "1", "", "2", ""}));
}

} // namespace
