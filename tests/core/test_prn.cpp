/*
 * Checks the reading of .prn result files by running lire_prn on stored or freshly written files
 * and comparing the project's table, cell by cell, with expected text. The fixture supplies an
 * empty table, a fixed decimal separator and fresh window settings, so expected texts do not
 * depend on the machine or on an earlier test. Table rows count from 1, row 0 being the headers.
 * Messages shown to the user gather in script.vus, where their order is part of what is checked.
 * The last two tests cover the cutting of sample names and the XY settings prepared after a read.
 */
#include "chemins_test.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "fixture_tableau.h"
#include "io/prn.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

QString donnees(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/prn/")) + QString::fromUtf8(nom);
}

// The cells of one analysis as the tests read them: by column name, "+Na"
// for the companion cell twelve columns to the right of Na.
using Cellules = std::map<std::string, std::string>;

class LecturePrn : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // Expected values such as "12.340" are compared as text, so the point has to be set before
        // any cell is written, whatever the system's locale.
        definir_separateur_decimal(u'.');
        reglages_fenetres().reinitialiser();
    }
    // The separator is set through a free function and would outlive the fixture, so it goes back
    // to the system's before the next test.
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        TableauNeuf::TearDown();
    }

    // nom must not be empty, since front() is read first. "+Na" loses its sign, is looked up as
    // "Na", and 12 is added to the index found.
    QString cellule(const std::string& nom, int ligne)
    {
        const bool compagnon = nom.front() == '+';
        const int c = indice(QString::fromStdString(compagnon ? nom.substr(1) : nom)) + (compagnon ? 12 : 0);
        return grille().Cells(c, ligne);
    }
    // The row whose "Nom" is nom, -1 when none.
    int ligne_de(const QString& nom)
    {
        // The first match wins: where a name stands on several rows, as "S12" does when every line
        // has its own row, only the topmost is looked at.
        for (int r = 1; r <= projet().nb_analyse; ++r)
            if (grille().Cells(indice(QStringLiteral("Nom")), r) == nom) return r;
        return -1;
    }
    // Each call replaces the previous file, WriteOnly truncating it. The file is closed and
    // flushed when sortie goes out of scope, so the reader finds it complete. The name "essai.prn"
    // is also expected inside error messages.
    QString ecrire(const QString& texte)
    {
        const QString f = dossier.filePath(QStringLiteral("essai.prn"));
        QFile sortie(f);
        EXPECT_TRUE(sortie.open(QIODevice::WriteOnly));
        sortie.write(texte.toUtf8());
        return f;
    }

    QTemporaryDir dossier;
};

struct CasVirgules {
    // Becomes the suffix of the test's name, so it holds only letters, digits and underscores, and
    // must be unique within the suite.
    const char* nom;
    OptionsPrn options;
    std::vector<std::string> noms; // rows in order
    // By sample name, then by column as cellule() takes it. It may be partial: samples and columns
    // left out are not checked, whereas noms must match the whole table.
    std::map<std::string, Cellules> attendu;
};

class PrnVirgules : public LecturePrn, public ::testing::WithParamInterface<CasVirgules> {};

// As the cases below show, lecture 0 gathers the lines of a sample in one row and 1 keeps a row
// per line; calcul chooses the companion cell: 0 the dilution factor, 1 the precision, 2 the
// mechanical dilution.
OptionsPrn options(int lecture, int calcul, const char* multiplicateur = "1", bool absorbance = false)
{
    OptionsPrn o;
    o.lecture = lecture;
    o.calcul = calcul;
    o.multiplicateur = QString::fromUtf8(multiplicateur);
    o.absorbance = absorbance;
    return o;
}

TEST_P(PrnVirgules, LignesEtValeurs)
{
    const CasVirgules& cas = GetParam();
    const ResultatPrn r = lire_prn(projet(), donnees("virgules.prn"), cas.options);
    ASSERT_TRUE(r.lu) << r.erreur.toStdString();
    EXPECT_TRUE(r.erreur.isEmpty());
    EXPECT_EQ(r.analyte, u"Fe");
    EXPECT_EQ(r.colonnes, (QStringList{u"Na"_qs, u"K"_qs, u"Fe(II)"_qs}));
    // Has to stop the test on a mismatch: the loop below indexes noms by row and would run past
    // its end if the table had more rows.
    ASSERT_EQ(projet().nb_analyse, static_cast<int>(cas.noms.size()));
    // One header row and no blank row left after the last analysis.
    ASSERT_EQ(grille().RowCount(), projet().nb_analyse + 1);
    for (int r = 1; r <= projet().nb_analyse; ++r) {
        EXPECT_EQ(cellule("Nom", r).toStdString(), cas.noms[static_cast<size_t>(r - 1)]) << r;
        EXPECT_EQ(cellule("n", r), QString::number(r));
    }
    for (const auto& [nom, cellules] : cas.attendu) {
        const int l = ligne_de(QString::fromStdString(nom));
        // Stops here when the sample is missing, as -1 is no row to read cells from.
        ASSERT_GE(l, 1) << nom;
        for (const auto& [colonne, texte] : cellules)
            EXPECT_EQ(cellule(colonne, l).toStdString(), texte) << nom << " " << colonne;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prn, PrnVirgules,
    ::testing::Values(
        // One row per sample from the blocks; standards skipped; factor after " x";
        // a negative value becomes 0; OVER stays empty; the group goes to "Groupe".
        CasVirgules{"echantillons",
                    options(0, 0),
                    {"S12", "S13", "S14"},
                    {{"S12",
                      {{"Na", "12.340"},
                       {"+Na", "10"},
                       {"K", "5.000"},
                       {"+K", "10"},
                       {"Fe(II)", "0.100"},
                       {"Groupe", "1"},
                       {"Date", ""}}},
                     {"S13", {{"Na", "0"}, {"+Na", "1"}, {"K", "0.300"}}},
                     {"S14", {{"Na", ""}, {"+Na", "2"}, {"K", "1.400"}}}}},
        // The multiplier times every factor.
        CasVirgules{"multiplicateur",
                    options(0, 0, "2"),
                    {"S12", "S13", "S14"},
                    {{"S12", {{"Na", "24.680"}, {"+Na", "20"}}}, {"S14", {{"K", "2.800"}, {"+K", "4"}}}}},
        CasVirgules{"multiplicateur_decimal",
                    options(0, 0, "1.5"),
                    {"S12", "S13", "S14"},
                    {{"S12", {{"Na", "18.510"}, {"+Na", "15"}}}}},
        // Every line its own row; a standard's group is its number plus one,
        // samples get none; negative values are kept.
        CasVirgules{"etalons",
                    options(1, 0),
                    {"S12", "S13", "ETALON 2", "CAL ZERO", "S14", "S12", "S13", "ETALON 2", "S14", "S12"},
                    {{"ETALON 2", {{"Groupe", "3"}, {"Na", "5.000"}}},
                     {"CAL ZERO", {{"Groupe", "1"}}},
                     {"S13", {{"Na", "-0.200"}, {"Groupe", ""}}}}},
        // Precision in the companion cell; names are not cut; negatives become 0.
        CasVirgules{"precision",
                    options(0, 1),
                    {"S12 x10", "S13", "S14 x2"},
                    {{"S12 x10", {{"Na", "1.234"}, {"+Na", "0.011"}, {"K", "0.500"}}},
                     {"S13", {{"Na", "0"}, {"+Na", "0.012"}}},
                     {"S14 x2", {{"Na", ""}}}}},
        CasVirgules{"dilution_mecanique",
                    options(0, 2),
                    {"S12", "S13", "S14"},
                    {{"S12", {{"Na", "1.234"}, {"+Na", "5"}}}, {"S13", {{"Na", "0"}, {"+Na", "1"}}}}},
        // Absorbance: field 6, not multiplied, negatives kept in the other modes.
        CasVirgules{"absorbance",
                    options(1, 0, "1", true),
                    {"S12", "S13", "ETALON 2", "CAL ZERO", "S14", "S12", "S13", "ETALON 2", "S14", "S12"},
                    {{"S12", {{"Na", "0.050"}, {"+Na", "10"}}}, {"S13", {{"Na", "-0.040"}}}}},
        CasVirgules{"absorbance_precision",
                    options(0, 1, "1", true),
                    {"S12 x10", "S13", "S14 x2"},
                    {{"S13", {{"Na", "-0.0400"}}}}}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(LecturePrn, BlocsATabulationsAppariesParNom)
{
    const ResultatPrn r = lire_prn(projet(), donnees("tabulations.prn"), OptionsPrn{});
    ASSERT_TRUE(r.lu);
    // S1 to S4; the standard in the file gets no row.
    ASSERT_EQ(projet().nb_analyse, 4);
    struct Attendu {
        const char16_t* nom;
        const char16_t* na;
        const char16_t* k;
    };
    // The K block lists S2 before S1: each value still finds its sample.
    for (const Attendu& a : {Attendu{u"S1", u"1.50", u"0.15"}, Attendu{u"S2", u"2.50", u"0.25"},
                             Attendu{u"S3", u"", u""}, Attendu{u"S4", u"", u"0.45"}}) {
        const int l = ligne_de(QString::fromUtf16(a.nom));
        ASSERT_GE(l, 1);
        EXPECT_EQ(cellule("Na", l), QString::fromUtf16(a.na));
        EXPECT_EQ(cellule("K", l), QString::fromUtf16(a.k));
        EXPECT_EQ(cellule("Groupe", l), u"1");
    }
    EXPECT_EQ(ligne_de(u"STANDARD 1"_qs), -1);
    // S4 has a K value but no Na: it still gets a row, and is listed here so that the user can be
    // told.
    EXPECT_EQ(r.hors_blocs, QStringList{u"S4"_qs});
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_EQ(script.vus.first(), u"le séparateur est tabulation et non #9");
    // At least three, so that the separator's message, the one about S4 and the one about S3 are
    // distinct entries when counted from both ends.
    ASSERT_GE(script.vus.size(), 3);
    EXPECT_TRUE(script.vus.at(script.vus.size() - 2).contains(u"S4")) << script.vus.join(u'|').toStdString();
    // S3's Na was over range: left empty, and said.
    EXPECT_TRUE(script.vus.last().contains(u"S3 : Na")) << script.vus.last().toStdString();
}

// With dilutions_en_fin the factors come from the list at the end of the file, in the order of the
// analyses, and the one in the name is ignored: "S1 x7" with 1.000 and a listed 3 gives 3.000, not
// 21.000.
TEST_F(LecturePrn, ListeDesDilutions)
{
    struct Cas {
        const char* fin;
        const char* na1;
        const char* na2;
        const char* message;
    };
    // In the first case the blank line between 5 and 2.5 is skipped, not counted as a factor:
    // 1.000 x 5 and 2.000 x 2.5 both give 5.000. Without any list the read still succeeds, with
    // factors of 1.
    const Cas cas[] = {
        {"dilutions\r\n5\r\n\r\n2.5\r\n", "5.000", "5.000", "2 dilutions de récupérées "},
        // Fewer factors than analyses: the others count 1.
        {"dilutions\r\n3\r\n", "3.000", "2.000", "1 dilutions de récupérées "},
        {"", "1.000", "2.000",
         "pas trouvé la ligne intitulée \"dilutions\" \nsuivi des facteurs de dilution"},
    };
    for (const Cas& c : cas) {
        // Emptied on each turn, so that first() below is a message of this file and not of the
        // previous one.
        script.vus.clear();
        OptionsPrn o;
        o.dilutions_en_fin = true;
        // The name stands in the third field and the value in the fourth, one place to the right
        // of its header "Na".
        const QString f = ecrire(QStringLiteral("\"\",\"\",\"Na\"\r\n"
                                                "\"1\",\"\",\"S1 x7\",\"1.000\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                                "\"2\",\"\",\"S2\",\"2.000\",\"\",\"\",\"\",\"\",\"\"\r\n") +
                                 QString::fromUtf8(c.fin));
        const ResultatPrn r = lire_prn(projet(), f, o);
        ASSERT_TRUE(r.lu) << c.fin;
        EXPECT_EQ(cellule("Na", 1).toStdString(), c.na1) << c.fin;
        EXPECT_EQ(cellule("Na", 2).toStdString(), c.na2) << c.fin;
        ASSERT_FALSE(script.vus.isEmpty());
        EXPECT_EQ(script.vus.first(), QString::fromUtf8(c.message));
    }
}

// A factor is checked before anything changes: a refused file leaves the
// table as it was.
TEST_F(LecturePrn, FacteursRefusesAvantToutChangement)
{
    struct Cas {
        const char* nom;
        const char* multiplicateur;
        bool en_fin;
        const char* texte;
        const char* na;   // "" when refused
        const char* lieu; // where the message puts a refused value of the file
    };
    const Cas cas[] = {
        {"S12 xab", "1", false, "", "", "ligne 2, champ 3 : Le facteur de dilution « ab »"},
        {"S12 x0", "1", false, "", "", "ligne 2, champ 3 : Le facteur de dilution « 0 »"},
        {"S12 x10 bis", "1", false, "", "", "ligne 2, champ 3 : Le facteur de dilution « 10 bis »"},
        {"S12", "abc", false, "", "", ""},
        {"S12", "0", false, "", "", ""},
        {"S12", "-2", false, "", "", ""},
        {"S12", "1", true, "dilutions\r\n4\r\nx\r\n", "", "ligne 6, champ 1 : La dilution n° 2 « x »"},
        {"S12 x2.5", "1", false, "", "5.000", ""},
        {"S12 x2,5", "2", false, "", "10.000", ""},
        {"S12 x", "1", false, "", "2.000", ""},
    };
    for (const Cas& c : cas) {
        // The table is rebuilt on each turn with a single analysis. The file holds two, so even a
        // partly applied read would show in the count or in the cells.
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        ajouter_analyse({{u"Nom", "avant"}, {u"Na", "9"}});
        OptionsPrn o;
        o.multiplicateur = QString::fromUtf8(c.multiplicateur);
        o.dilutions_en_fin = c.en_fin;
        const QString f = ecrire(
            QStringLiteral("\"\",\"\",\"Na\"\r\n\"1\",\"\",\"%1\",\"2.000\",\"\",\"\",\"\",\"\",\"\"\r\n"
                           "\"2\",\"\",\"S13\",\"1.000\",\"\",\"\",\"\",\"\",\"\"\r\n")
                .arg(QString::fromUtf8(c.nom)) +
            QString::fromUtf8(c.texte));
        const ResultatPrn r = lire_prn(projet(), f, o);
        // An empty na marks a case that must be refused.
        if (*c.na == 0) {
            EXPECT_FALSE(r.lu) << c.nom << " " << c.multiplicateur;
            EXPECT_FALSE(r.erreur.isEmpty()) << c.nom;
            // A value of the file is named with the file, its line and field.
            if (*c.lieu) {
                EXPECT_TRUE(r.erreur.contains(u"essai.prn")) << r.erreur.toStdString();
                EXPECT_TRUE(r.erreur.contains(QString::fromUtf8(c.lieu))) << r.erreur.toStdString();
            }
            EXPECT_EQ(projet().nb_analyse, 1) << c.nom;
            EXPECT_EQ(cellule("Nom", 1), u"avant") << c.nom;
            EXPECT_EQ(cellule("Na", 1), u"9") << c.nom;
        } else {
            ASSERT_TRUE(r.lu) << c.nom << r.erreur.toStdString();
            // An accepted file replaces the former rows instead of adding to them: "avant" has
            // given up row 1.
            EXPECT_EQ(cellule("Nom", 1), u"S12");
            EXPECT_EQ(cellule("Na", 1).toStdString(), c.na) << c.nom;
        }
    }
}

// A title and a header without any sample line count as a failed read, told by a message, and the
// former table stays. A file that cannot be found is reported through erreur.
TEST_F(LecturePrn, RienARecuperer)
{
    ajouter_analyse({{u"Nom", "avant"}});
    const ResultatPrn r =
        lire_prn(projet(), ecrire(QStringLiteral("\"titre\"\r\n\"\",\"\",\"Na\"\r\n")), OptionsPrn{});
    EXPECT_FALSE(r.lu);
    EXPECT_EQ(script.vus.last(), u" aucune analyse récupérable");
    EXPECT_EQ(cellule("Nom", 1), u"avant");
    EXPECT_FALSE(lire_prn(projet(), dossier.filePath(u"absent.prn"_qs), OptionsPrn{}).erreur.isEmpty());
}

// Outer blanks go in every mode shown here; the factor is cut off only when calcul is 0 and there
// is a separator to look for.
TEST(ValeurPrn, CouperNom)
{
    OptionsPrn o;
    EXPECT_EQ(couper_nom_prn(u" S12 x10 "_qs, o), u"S12");
    EXPECT_EQ(couper_nom_prn(u"S12"_qs, o), u"S12");
    o.calcul = 1;
    EXPECT_EQ(couper_nom_prn(u" S12 x10 "_qs, o), u"S12 x10");
    // Back to cutting mode, so that the empty separator alone explains why the name stays whole.
    o.calcul = 0;
    o.separateur.clear();
    EXPECT_EQ(couper_nom_prn(u"S12 x10"_qs, o), u"S12 x10");
}

// After a read: every row plotted, X on "n", Y on the analyte, labels by
// name; a pair chosen on the former table (Durov, ...) does not stay.
TEST_F(LecturePrn, PreparationXY)
{
    ASSERT_TRUE(lire_prn(projet(), donnees("virgules.prn"), OptionsPrn{}).lu);
    ReglagesXY& xy = reglages_fenetres().xy;
    // The analyte is "Fe" but the column is headed "Fe(II)": the Y choice has to find the column
    // from the shorter name.
    preparer_xy_prn(projet(), u"Fe"_qs);
    for (int r = 1; r <= projet().nb_analyse; ++r)
        EXPECT_EQ(cellule("XY", r), u"oui");
    EXPECT_EQ(xy.index_x, 0);
    EXPECT_EQ(xy.titre_x, u"n");
    EXPECT_EQ(xy.texte_y(), u"Fe(II)");
    EXPECT_EQ(xy.titre_y, u"Fe(II)");
    // The Y list starts at the table's column 9, so its index is the column's minus 9: column 12
    // would be entry 3.
    EXPECT_EQ(xy.index_y, indice(u"Fe(II)"_qs) - 9);
    EXPECT_EQ(xy.etiquettes_points, 2);

    // Values unlike those a preparation leaves, so that the second call passes only if it
    // overwrites them, a title typed by the user included.
    xy.index_x = xy.choix_x = 1;
    xy.index_y = 2;
    xy.titre_x = u"mon titre"_qs;
    xy.etiquettes_points = 1;
    preparer_xy_prn(projet(), u"K"_qs);
    EXPECT_EQ(xy.index_x, 0);
    EXPECT_EQ(xy.titre_x, u"n");
    EXPECT_EQ(xy.texte_y(), u"K");
    EXPECT_EQ(xy.titre_y, u"K");
    EXPECT_EQ(xy.etiquettes_points, 2);
}

} // namespace
