// The PHREEQC exchange: the input written for the table, the output read back,
// and the console run against stand-in programs (PHREEQC itself is not needed).
#include "chemins_test.h"
#include "core/projet.h"
#include "fixture_tableau.h"

#include "core/grille.h"
#include "core/langue.h"
#include "io/phreeqc.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

// Checks the PHREEQC exchange from end to end: analyses typed into the table are turned into input
// text, the console program is run on it, and its output is read back into indices and a summary.
// One fixture gives each test its own program folder and a fresh table; a second adds a default
// database, one analysis and shell scripts that play PHREEQC. The scripts leave files beside
// themselves, so a test can tell what was launched and with which arguments. Dialogs are answered
// from the fixture's script, which also records the messages shown. Program folders, table, PATH
// and decimal separator belong to the whole process, so what a test changes has to be put back.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Ends with a slash because the tests append a bare file name to it.
const QString partage = (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/phreeqc_outputs/"));

QString lire(const QString& chemin)
{
    return lire_fichier_texte(chemin).texte;
}
QStringList lignes(const QString& chemin)
{
    return decouper_lignes(lire(chemin));
}

// The literals here hold accents and signs such as "°", so they are decoded as UTF-8. An empty
// literal compares equal to a null QString(), which lets both stand for "no text" in the checks.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// A program folder whose path holds blanks and accents, as users' folders do.
class ExchangePhreeqc : public TableauNeuf {
protected:
    // GoogleTest builds a new fixture object for each test, so each gets its own folder. The X's
    // are replaced by a unique suffix, and the folder is removed when the object goes away.
    QTemporaryDir dossier{QDir::tempPath() + QStringLiteral("/vellarin dossier é-XXXXXX")};

    void SetUp() override
    {
        // The table comes first, then the folder. If the folder can't be made, the ASSERT leaves
        // SetUp and the test body is not run.
        TableauNeuf::SetUp();
        ASSERT_TRUE(dossier.isValid());
        definir_rep_programme(dossier.path());
        // The folder "livre" is named here but not created: for most tests the shipped data is
        // simply absent. ChoixBase creates it when it needs a database there.
        definir_rep_donnees_livrees(dossier.filePath(QStringLiteral("livre")));
    }
    void TearDown() override
    {
        // These settings outlive the test while the folder they name is about to be deleted, so
        // they are emptied. The base class is torn down last, in the reverse order of SetUp.
        definir_rep_programme({});
        definir_rep_donnees_livrees({});
        projet().nb_analyse = 0;
        TableauNeuf::TearDown();
    }
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    void ecrire(const QString& nom, const QString& texte)
    {
        // An empty string from the writer means success. ASSERT needs a function returning void,
        // and on failure it leaves this helper, not the test that called it.
        ASSERT_EQ(ecrire_fichier_texte(chemin(nom), texte), QString());
    }
    // An executable shell script in the program folder.
    void programme(const QString& nom, const QString& corps)
    {
        ecrire(nom, QStringLiteral("#!/bin/sh\n") + corps);
        // The owner's right to run is added to the rights the file already has. It must stay
        // readable too, since the shell named on its first line has to read it.
        QFile::setPermissions(chemin(nom), QFile::permissions(chemin(nom)) | QFile::ExeOwner);
    }
    // An analysis from a shared input file: its lines "label value" put back into cells.
    int analyse_du_pqi(const QString& fichier)
    {
        // Goes from the label in a PHREEQC input to the column header of the table, so
        // "Alkalinity" fills HCO3 and "N(5)" fills NO3. A label missing from the map is passed
        // over without error.
        static const std::map<QString, QString> colonnes = {
            {q("temp"), q("T°C")}, {q("pH"), q("pH")}, {q("Alkalinity"), q("HCO3")}, {q("Ca"), q("Ca")},
            {q("K"), q("K")},      {q("Mg"), q("Mg")}, {q("Na"), q("Na")},           {q("Cl"), q("Cl")},
            {q("Br"), q("Br")},    {q("F"), q("F")},   {q("Si"), q("SiO2")},         {q("Mn"), q("Mn")},
            {q("Al"), q("Al")},    {q("Sr"), q("Sr")}, {q("N(3)"), q("NO2")},        {q("N(5)"), q("NO3")},
            {q("S(6)"), q("SO4")}, {q("P"), q("PO4")}, {q("Fe"), q("Fer")}};
        // The mark in "Phreeq" is what gets the row sent when a range of several rows is asked
        // for.
        const int ligne = ajouter_analyse({{u"Phreeq", "oui"}});
        for (const QString& l : lignes(partage + fichier)) {
            // Runs of blanks are reduced to one before the split. An empty line still yields one
            // empty field, so reading the first field is valid.
            const QStringList champs = l.simplified().split(QLatin1Char(' '));
            if (champs.at(0) == u"SOLUTION") {
                // The SOLUTION line must hold a number and a one-word name: "SOLUTION 1
                // KarstspringA" gives n = 1 and Nom = KarstspringA. Further words would be
                // dropped.
                grille().setCells(indice(q("n")), ligne, champs.at(1));
                grille().setCells(indice(q("Nom")), ligne, champs.at(2));
            } else if (auto c = colonnes.find(champs.at(0)); c != colonnes.end()) {
                grille().setCells(indice(c->second), ligne, champs.at(1));
            }
        }
        return ligne;
    }
    QString ligne_de(const QStringList& bloc, const char* debut)
    {
        // Gives the first match, so the prefix must include the leading blanks. When nothing
        // matches, the null string returned lets a test check that a line is absent.
        for (const QString& l : bloc)
            if (l.startsWith(q(debut))) return l;
        return {};
    }
};

// The input written for the analyses of the shared runs is their input, line for line.
TEST_F(ExchangePhreeqc, EntreeAuFormatDesEntreesReelles)
{
    // The files are added in this order and their texts joined in the same order, so the check
    // also covers the order of the blocks.
    const QStringList fichiers = {q("01_KarstspringA.pqi"), q("08_Seawaterstandard.pqi"),
                                  q("13_ThermalNaHCO3.pqi")};
    QString attendu;
    for (const QString& f : fichiers) {
        analyse_du_pqi(f);
        attendu += lire(partage + f);
    }
    // Covers every row just added. The result must equal the joined files to the character, blanks
    // and line ends included.
    const TexteEntree e = entree_phreeqc(projet(), 1, projet().nb_analyse, QStringLiteral("25"), {});
    EXPECT_EQ(e.nb_blocs, 3);
    EXPECT_EQ(e.texte, attendu);
    EXPECT_TRUE(e.remarques.isEmpty());
    // No dialog may appear either: clean values are sent without a word to the user.
    EXPECT_TRUE(script.vus.isEmpty());
}

// One cell and what becomes of it: the column, the text typed, the text sent, and whether the user
// must be told that something was changed.
struct CasValeur {
    const char* colonne;
    const char* cellule;
    const char* envoye;
    bool remarque;
};

// The fixture already derives from the GoogleTest base class, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second copy of that base.
class ValeurPhreeqc : public ExchangePhreeqc, public ::testing::WithParamInterface<CasValeur> {};

TEST_P(ValeurPhreeqc, TexteEnvoye)
{
    const CasValeur& c = GetParam();
    // The row gets a temperature first, then the cell under test is written over it. That order
    // lets the temperature itself be one of the cases.
    const int ligne = ajouter_analyse({{u"T°C", "25"}});
    grille().setCells(indice(q(c.colonne)), ligne, q(c.cellule));
    EntreePhreeqc e(tableau().analyses, QStringLiteral("18"), {});
    // The temperature is asked for first and its result dropped. In the cases about T°C the same
    // cell is therefore read twice, and must still leave no remark.
    e.valeur_phreeqc(QStringLiteral("T°C"), ligne);
    EXPECT_EQ(e.valeur_phreeqc(q(c.colonne), ligne), q(c.envoye));
    EXPECT_EQ(e.remarques.size(), c.remarque ? 1 : 0);
}

// A "<" is dropped, a decimal comma becomes a point and text after "|" is ignored, all silently. A
// blank or "n.a." gives the column's default: 7 for pH, 1 for density, 4 for eH, the working
// temperature (18 here) for T°C, 0 for Ca. A remark is due when real text is lost: "12 mg" is sent
// as 12 and "traces" as 0, each with one.
INSTANTIATE_TEST_SUITE_P(
    Cellules, ValeurPhreeqc,
    ::testing::Values(CasValeur{"Ca", "<0.5", "0.5", false}, CasValeur{"Ca", "n.a.", "0", false},
                      CasValeur{"Ca", "n,a,", "0", false}, CasValeur{"Ca", "", "0", false},
                      CasValeur{"Ca", " 1,5 ", "1.5", false}, CasValeur{"Ca", "3|4", "3", false},
                      CasValeur{"Ca", "1.2e-3", "1.2e-3", false}, CasValeur{"Ca", ".", "0", false},
                      CasValeur{"Ca", "12 mg", "12", true}, CasValeur{"Ca", "traces", "0", true},
                      CasValeur{"pH", "", "7", false}, CasValeur{"pH", "n.a.", "7", false},
                      CasValeur{"densité", "", "1", false}, CasValeur{"densité", "n.a.", "1", false},
                      CasValeur{"densité", "1,02", "1.02", false}, CasValeur{"eH", "", "4", false},
                      CasValeur{"eH", "n.a.", "4", false}, CasValeur{"T°C", "", "18", false},
                      CasValeur{"T°C", "<12,5", "12.5", false}));

// pe = eH F / (ln 10 R T): 200 mV at 25 °C is 3.38 (0.05916 V per pe unit).
TEST_F(ExchangePhreeqc, EhEnPeALaTemperatureDeLaLigne)
{
    // The third case leaves the temperature blank: the 25 given to the constructor takes over, so
    // it must give the same pe as the first. The last shows that temperature counts: at 5 °C a pe
    // unit is about 55.2 mV, so 300 mV gives about 5.43.
    struct {
        const char* t;
        const char* eh;
        double pe;
    } cas[] = {{"25", "200", 3.3806}, {"25", "-59,16", -1.0000}, {"", "200", 3.3806}, {"5", "300", 5.4348}};
    for (const auto& c : cas) {
        const int ligne = ajouter_analyse({{u"T°C", c.t}, {u"eH", c.eh}});
        EntreePhreeqc e(tableau().analyses, QStringLiteral("25"), {});
        const QStringList b = e.bloc(ligne);
        // The prefix is 14 characters long: four blanks, "pe", eight blanks. What remains is the
        // number alone.
        const QString pe = ligne_de(b, "    pe        ").mid(14);
        EXPECT_FALSE(pe.contains(QLatin1Char(','))) << pe.toStdString();
        EXPECT_NEAR(pe.toDouble(), c.pe, 1e-3) << c.t << " " << c.eh;
    }
}

TEST_F(ExchangePhreeqc, PhZeroEnvoyeCommeSeptAvecMessage)
{
    // A typed 0 is not treated like a blank cell. Both are sent as 7, but the blank passes
    // silently while the 0 brings up a message.
    const int ligne = ajouter_analyse({{u"Nom", "Puits 3"}, {u"pH", "0"}});
    EntreePhreeqc e(tableau().analyses, QStringLiteral("25"), {});
    EXPECT_EQ(ligne_de(e.bloc(ligne), "    pH"), q("    pH        7"));
    ASSERT_EQ(script.vus.size(), 1);
    // The message uses the name as reduced for PHREEQC, "Puits3", not the "Puits 3" of the cell.
    EXPECT_EQ(script.vus.at(0), q("Puits3 pH = 0  impossible donc pH = 7 !"));
}

TEST_F(ExchangePhreeqc, NomsReduitsAUnMot)
{
    // Accented letters lose their accent, while blanks, punctuation and letters with no plain
    // Latin form disappear. "Source d'été n°2" thus becomes "Sourcedeten2". Text after "|" is cut,
    // and a name made of blanks gives an empty word.
    struct {
        const char* cellule;
        const char* mot;
    } cas[] = {{"Source d'été n°2", "Sourcedeten2"},
               {"Forage à Çà-et-là", "ForageaCaetla"},
               {"Brücke Über Ödland", "BruckeUberOdland"},
               {"Fontaine|ancienne", "Fontaine"},
               {"  ", ""},
               {"Σ 12", "12"}};
    for (const auto& c : cas) {
        const int ligne = ajouter_analyse({{u"Nom", c.cellule}, {u"n", "12"}});
        EXPECT_EQ(nom_phreeqc(tableau().analyses, QStringLiteral("Nom"), ligne), q(c.mot)) << c.cellule;
        EntreePhreeqc e(tableau().analyses, QStringLiteral("25"), {});
        // With an empty name the line still ends in the two blanks that follow the number.
        EXPECT_EQ(e.bloc(ligne).at(0), q("SOLUTION      12  ") + q(c.mot));
    }
}

// The three iron cells of a row and the iron lines expected in its block, in order.
struct CasFer {
    const char* fer;
    const char* fe2;
    const char* fe3;
    bool sans_fe3; // the table has no "Fe(III)" column
    QStringList lignes;
};

class FerPhreeqc : public ExchangePhreeqc, public ::testing::WithParamInterface<CasFer> {};

TEST_P(FerPhreeqc, LignesDuFer)
{
    const CasFer& c = GetParam();
    // Row 0 holds the headers. Renaming this one makes the column impossible to find, as in a
    // table that never had it, which is why the cell is not filled further down.
    if (c.sans_fe3) grille().setCells(indice(q("Fe(III)")), 0, QStringLiteral("autre"));
    const int ligne = ajouter_analyse({{u"Fer", c.fer}, {u"Fe(II)", c.fe2}});
    if (!c.sans_fe3) grille().setCells(indice(q("Fe(III)")), ligne, q(c.fe3));
    EntreePhreeqc e(tableau().analyses, QStringLiteral("25"), {});
    QStringList fer;
    // The prefix stops before any valence, so it catches total iron as well as Fe(+2) and Fe(+3).
    // An extra line would make the comparison fail.
    for (const QString& l : e.bloc(ligne))
        if (l.startsWith(q("    Fe"))) fer << l;
    EXPECT_EQ(fer, c.lignes);
}

// Total iron is sent when both valence cells are blank, even if they contain spaces. Once one is
// filled, the valence lines replace the total and the other is sent as 0. Without the Fe(III)
// column the +3 line is left out: 0.3 total with 0.1 of Fe(II) gives Fe(+2) 0.1 alone.
INSTANTIATE_TEST_SUITE_P(
    Cas, FerPhreeqc,
    ::testing::Values(CasFer{"0.3", "", "", false, {q("    Fe     0.3")}},
                      CasFer{"0.3", " ", "  ", false, {q("    Fe     0.3")}},
                      CasFer{"0.3", "0.1", "", true, {q("    Fe(+2) 0.1")}},
                      CasFer{"", "0.1", "", false, {q("    Fe(+2) 0.1"), q("    Fe(+3) 0")}},
                      CasFer{"", "", "0.2", false, {q("    Fe(+2) 0"), q("    Fe(+3) 0.2")}}));

TEST_F(ExchangePhreeqc, ArsenicEtElementsSupplementairesSeulementAvecLeurColonne)
{
    // The three headers must be in place before the row is added, because its values are given by
    // column name.
    Grille& g = grille();
    const int c = g.ColCount();
    g.setColCount(c + 3);
    g.setCells(c, 0, QStringLiteral("As(+5)"));
    g.setCells(c + 1, 0, QStringLiteral("Li"));
    g.setCells(c + 2, 0, QStringLiteral("Uranium(6)x"));
    const int ligne = ajouter_analyse({{u"As(+5)", "0,004"}, {u"Li", "<0.02"}, {u"Uranium(6)x", "1"}});
    // "Ba" is asked for but has no column, so it must produce no line, not even a zero.
    EntreePhreeqc e(tableau().analyses, QStringLiteral("25"),
                    {QStringLiteral("Li"), QStringLiteral("Ba"), QStringLiteral("Uranium(6)x")});
    const QStringList b = e.bloc(ligne);
    EXPECT_EQ(ligne_de(b, "    As"), q("    As(+5)    0.004"));
    EXPECT_FALSE(b.join(u'\n').contains(q("As(+3)")));
    // The short label is padded to nine characters: "Li" is followed by seven blanks.
    // "Uranium(6)x" is already eleven long and must still keep one blank before its value, or
    // PHREEQC would read label and number as one word.
    EXPECT_EQ(ligne_de(b, "    Li"), q("    Li       0.02"));
    EXPECT_EQ(ligne_de(b, "    Ba"), QString());
    EXPECT_EQ(ligne_de(b, "    Uranium"), q("    Uranium(6)x 1"));
    EXPECT_EQ(b.last(), q("    -water    1 # kg"));
    // The extra elements come after the iron and before the water.
    EXPECT_LT(b.indexOf(q("    Fe     0")), b.indexOf(q("    Li       0.02")));
}

TEST_F(ExchangePhreeqc, LignesEnvoyees)
{
    // Any text that is not blank counts as a mark: "oui" and "x" both do, while a cell holding two
    // spaces does not.
    ajouter_analyse({{u"Nom", "A"}, {u"Phreeq", "oui"}});
    ajouter_analyse({{u"Nom", "B"}, {u"Phreeq", "  "}});
    ajouter_analyse({{u"Nom", "C"}, {u"Phreeq", "x"}});
    // Takes the last word of each SOLUTION line, which is the name, to show which rows were sent
    // and in what order.
    const auto noms = [](const TexteEntree& e) {
        QStringList r;
        for (const QString& l : decouper_lignes(e.texte))
            if (l.startsWith(q("SOLUTION"))) r << l.section(QLatin1Char(' '), -1);
        return r;
    };
    EXPECT_EQ(noms(entree_phreeqc(projet(), 1, 3, {}, {})), (QStringList{q("A"), q("C")}));
    // One row clicked is sent even unmarked.
    EXPECT_EQ(noms(entree_phreeqc(projet(), 2, 2, {}, {})), QStringList{q("B")});
    // An end beyond the table is brought back to the last analysis, so asking for rows 1 to 99
    // gives the same as 1 to 3.
    EXPECT_EQ(noms(entree_phreeqc(projet(), 1, 99, {}, {})), (QStringList{q("A"), q("C")}));
    // The count decides, not the cells: the three rows are still filled in the grid, yet nothing
    // is sent.
    projet().nb_analyse = 0;
    EXPECT_EQ(entree_phreeqc(projet(), 1, 3, {}, {}).nb_blocs, 0);
}

TEST(ListesPhreeqc, LignesGardees)
{
    // An apostrophe at the start turns a line into a comment, so "'Gypsum" is dropped as well.
    // Blank lines go, the others lose their outer blanks, and both kinds of line end are accepted
    // in one file.
    EXPECT_EQ(lignes_gardees(q("' liste\r\n  Calcite \r\n\r\n'Gypsum\nCO2(g)\n")),
              (QStringList{q("Calcite"), q("CO2(g)")}));
}

TEST(ListesPhreeqc, RepNomWinPhreeqc)
{
    QTemporaryDir d;
    struct {
        const char* texte;
        bool lue;
        const char* dossier;
        const char* executable;
    } cas[] = {
        {"' ancien format\r\n' dossier puis exécutable\r\n/opt/wp\r\nwphreeqc\r\n", true, "/opt/wp",
         "wphreeqc"},
        {"/opt/wp\nwphreeqc\n", true, "/opt/wp", "wphreeqc"},
        {"' note\n/opt/wp\n/usr/bin/wp\n", true, "/opt/wp", "/usr/bin/wp"},
        {"/opt/wp\n", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cas) {
        const QString f = d.filePath(QStringLiteral("rep_nom_winphreeqc.txt"));
        ASSERT_EQ(ecrire_fichier_texte(f, q(c.texte)), QString());
        const LigneWinPhreeqc w = lire_rep_nom_winphreeqc(f);
        EXPECT_EQ(w.lue, c.lue) << c.texte;
        EXPECT_EQ(w.dossier, q(c.dossier));
        EXPECT_EQ(w.executable, q(c.executable));
    }
    // A bare program name is joined to the folder, whereas a full path is used as it is and the
    // folder is ignored.
    EXPECT_EQ((LigneWinPhreeqc{true, q("/opt/wp"), q("wp")}).programme(), q("/opt/wp/wp"));
    EXPECT_EQ((LigneWinPhreeqc{true, q("/opt/wp"), q("/usr/bin/wp")}).programme(), q("/usr/bin/wp"));
}

// The indices are kept as text, since the check is on the printed form: "-2.60" must not come back
// as "-2.6".
struct CasSortie {
    const char* fichier;
    const char* nom;
    std::map<std::string, const char*> indices; // as printed in the output
};

// No table or program folder is needed: the lines, the phases and the grid to fill are all passed
// in.
class SortiePhreeqc : public ::testing::TestWithParam<CasSortie> {};

TEST_P(SortiePhreeqc, IndicesLusCommeImprimes)
{
    const CasSortie& c = GetParam();
    Grille g;
    // The return value is the number of solutions found. The grid starts empty and is sized by the
    // call.
    EXPECT_EQ(indices_phreeqc(lignes(partage + q(c.fichier)), q("nom"), phases_par_defaut(), g), 1);
    ASSERT_EQ(g.RowCount(), 2);
    // One column for the name and sixteen for the phases: the fifteen listed in each case, plus
    // Fluorite.
    ASSERT_EQ(g.ColCount(), 17);
    EXPECT_EQ(g.Cells(0, 0), q("nom"));
    EXPECT_EQ(g.Cells(0, 1), q(c.nom));
    for (int col = 1; col < g.ColCount(); ++col) {
        const auto it = c.indices.find(g.Cells(col, 0).toStdString());
        // Fluorite is not printed without fluoride: its cell stays empty.
        EXPECT_EQ(g.Cells(col, 1), it == c.indices.end() ? QString() : q(it->second)) << it->first;
    }
}

// "Sepiolite(d)" and "Sepiolite" have different values in each output (-9.18 and -6.63 in the
// first), so a reader that matched on the beginning of a name would be caught.
INSTANTIATE_TEST_SUITE_P(Reelles, SortiePhreeqc,
                         ::testing::Values(CasSortie{"01_KarstspringA.pqo",
                                                     "1 KarstspringA",
                                                     {{"Anhydrite", "-2.60"},
                                                      {"Aragonite", "-0.08"},
                                                      {"Calcite", "0.08"},
                                                      {"CO2(g)", "-1.85"},
                                                      {"Dolomite", "-1.02"},
                                                      {"Gypsum", "-2.34"},
                                                      {"Halite", "-8.85"},
                                                      {"Chalcedony", "-0.20"},
                                                      {"Chrysotile", "-9.84"},
                                                      {"Quartz", "0.27"},
                                                      {"Sepiolite(d)", "-9.18"},
                                                      {"Sepiolite", "-6.63"},
                                                      {"SiO2(a)", "-1.08"},
                                                      {"Talc", "-6.72"},
                                                      {"Mirabilite", "-9.79"}}},
                                           CasSortie{"08_Seawaterstandard.pqo",
                                                     "8 Seawaterstandard",
                                                     {{"Anhydrite", "-0.84"},
                                                      {"Aragonite", "0.49"},
                                                      {"Calcite", "0.64"},
                                                      {"CO2(g)", "-3.32"},
                                                      {"Dolomite", "2.11"},
                                                      {"Gypsum", "-0.62"},
                                                      {"Halite", "-2.49"},
                                                      {"Chalcedony", "-0.48"},
                                                      {"Chrysotile", "2.28"},
                                                      {"Quartz", "-0.04"},
                                                      {"Sepiolite(d)", "-2.09"},
                                                      {"Sepiolite", "0.68"},
                                                      {"SiO2(a)", "-1.34"},
                                                      {"Talc", "4.96"},
                                                      {"Mirabilite", "-2.24"}}},
                                           CasSortie{"13_ThermalNaHCO3.pqo",
                                                     "13 ThermalNaHCO3",
                                                     {{"Anhydrite", "-2.46"},
                                                      {"Aragonite", "-0.35"},
                                                      {"Calcite", "-0.23"},
                                                      {"CO2(g)", "-0.83"},
                                                      {"Dolomite", "-1.18"},
                                                      {"Gypsum", "-2.59"},
                                                      {"Halite", "-6.31"},
                                                      {"Chalcedony", "0.28"},
                                                      {"Chrysotile", "-5.62"},
                                                      {"Quartz", "0.58"},
                                                      {"Sepiolite(d)", "-8.98"},
                                                      {"Sepiolite", "-5.01"},
                                                      {"SiO2(a)", "-0.42"},
                                                      {"Talc", "-0.85"},
                                                      {"Mirabilite", "-7.88"}}}),
                         [](const ::testing::TestParamInfo<CasSortie>& i) {
                             // GoogleTest accepts letters, digits and underscores in a test name,
                             // so the dot of the file name can't stay. Five characters after "01_"
                             // give "Karst", "Seawa" and "Therm", which remain distinct.
                             return std::string(i.param.fichier).substr(3, 5);
                         });

// Several solutions in one output, a phase printed twice, and phase names met
// outside the index block (echoed input, species) that must not be taken.
TEST(SortiePhreeqcFixture, PlusieursSolutionsDernierIndiceGagnant)
{
    const QStringList sortie =
        lignes((QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/phreeqc_deux_solutions.pqo")));
    Grille g;
    // H2O is asked for on purpose: it appears in the output as a species, so a reader looking
    // outside the index block would fill its column.
    const QStringList phases = {q("Calcite"), q("H2O"), q("Gypsum")};
    EXPECT_EQ(indices_phreeqc(sortie, q("nom[wateq4f.dat]"), phases, g), 2);
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(0, 0), q("nom[wateq4f.dat]"));
    EXPECT_EQ(g.Cells(0, 1), q("1 Puits1"));
    EXPECT_EQ(g.Cells(1, 1), q("0.15")); // printed twice: the later value
    EXPECT_EQ(g.Cells(2, 1), QString()); // a species, not a phase
    EXPECT_EQ(g.Cells(3, 1), q("-1.10"));
    EXPECT_EQ(g.Cells(0, 2), q("2 Source du val"));
    EXPECT_EQ(g.Cells(1, 2), q("-0.42"));
    // The second solution has no Gypsum line. Its cell must stay empty and not inherit the -1.10
    // of the first.
    EXPECT_EQ(g.Cells(3, 2), QString());
    // Each cell is followed by a tab, the last one included, and an empty cell keeps its tab so
    // that the columns stay aligned when pasted.
    EXPECT_EQ(texte_indices(g), q("nom[wateq4f.dat]\tCalcite\tH2O\tGypsum\t\n1 Puits1\t0.15\t\t-1.10\t\n"
                                  "2 Source du val\t-0.42\t\t\t\n"));
}

TEST(SortiePhreeqcFixture, IndicesAuSeparateurDuSysteme)
{
    // This setting is shared by the whole process, so it is put back as soon as the reading is
    // done. The cells hold text already written with the comma and are checked afterwards.
    definir_separateur_decimal(QLatin1Char(','));
    Grille g;
    indices_phreeqc(lignes(partage + q("01_KarstspringA.pqo")), q("nom"), {q("Calcite"), q("Halite")}, g);
    separateur_decimal_du_systeme();
    EXPECT_EQ(g.Cells(1, 1), q("0,08"));
    EXPECT_EQ(g.Cells(2, 1), q("-8,85"));
}

TEST(ResumePhreeqc, BlocsDeChaqueSolution)
{
    const QStringList sortie = lignes(partage + q("01_KarstspringA.pqo"));
    const QStringList r = resume_phreeqc(sortie);
    // The summary repeats the solution's number and name in front of the dashed heading lines, so
    // each block can be traced to its solution.
    const QString nom = q(" 1.\tKarstspringA");
    ASSERT_GE(r.size(), 4);
    EXPECT_EQ(r.at(0), QString(90, QLatin1Char('_')));
    EXPECT_EQ(r.at(1), QString());
    EXPECT_EQ(r.at(2), q("Initial solution 1.\tKarstspringA"));
    EXPECT_EQ(r.at(4),
              nom + q("-----------------------------Solution composition------------------------------"));
    EXPECT_TRUE(r.contains(q("                 Ionic strength (mol/kgw)  =   8.065e-03")));
    EXPECT_TRUE(r.contains(
        nom + q("------------------------------Saturation indices-------------------------------")));
    EXPECT_TRUE(r.contains(q("  Calcite           0.08     -8.34   -8.42  CaCO3")));
    // Species are left out, the index block runs to the end of the output.
    EXPECT_FALSE(r.join(u'\n').contains(q("Distribution of species")));
    EXPECT_FALSE(r.join(u'\n').contains(q("HCO3-           4.893e-03")));
    EXPECT_FALSE(r.join(u'\n').contains(q("Reading data base")));
    // The run's closing lines are kept as part of the index block. The dashed line under the run
    // time gets the name in front of it like any heading, and an empty line ends the summary.
    EXPECT_EQ(r.mid(r.size() - 3), (QStringList{q("End of Run after 0.018852 Seconds."),
                                                nom + q("----------------------------------"), QString()}));
}

TEST(ResumePhreeqc, SeparationEntreSolutionsEtArretAuxReactions)
{
    QStringList sortie = lignes(partage + q("01_KarstspringA.pqo"));
    // Two complete outputs laid end to end stand for one run with two solutions.
    sortie += lignes(partage + q("08_Seawaterstandard.pqo"));
    QStringList r = resume_phreeqc(sortie);
    const qsizetype i = r.indexOf(q("Initial solution 8.\tSeawaterstandard"));
    // Makes sure that five lines exist before the second title, as the next check looks back that
    // far.
    ASSERT_GT(i, 5);
    // Between two solutions come a row of "=" and two empty lines, then the same row of "_" and
    // empty line that open the first one.
    EXPECT_EQ(r.mid(i - 5, 5), (QStringList{QString(90, QLatin1Char('=')), QString(), QString(),
                                            QString(90, QLatin1Char('_')), QString()}));
    EXPECT_EQ(r.count(QString(90, QLatin1Char('_'))), 2);

    sortie = lignes(partage + q("01_KarstspringA.pqo"));
    // The marker goes in just before the Calcite line, in the middle of the index block.
    // Aragonite, printed above it, must be kept, and Calcite, now below it, must be left out.
    sortie.insert(sortie.indexOf(q("  Calcite           0.08     -8.34   -8.42  CaCO3")),
                  q("Beginning of batch-reaction calculations."));
    r = resume_phreeqc(sortie);
    EXPECT_FALSE(r.join(u'\n').contains(q("Calcite           0.08")));
    EXPECT_TRUE(r.join(u'\n').contains(q("Aragonite        -0.08")));
}

TEST(ResumePhreeqc, SortieVide)
{
    // With nothing to read the opening rule and its empty line are still there, so the result is
    // not an empty list.
    EXPECT_EQ(resume_phreeqc({}), (QStringList{QString(90, QLatin1Char('_')), QString()}));
}

TEST_F(ExchangePhreeqc, LectureAvecListeDePhasesDuDossier)
{
    // A list of this name in the program folder replaces the default phases. Here it cuts the
    // table down to two columns, in the order of the file.
    ecrire(q("phreeqc_indices.txt"), q("' phases lues\r\nCalcite\r\n\r\nGypsum\r\n"));
    // The database name given here ends up in brackets in the first header.
    const LectureSortie l =
        lire_sortie_phreeqc(partage + q("13_ThermalNaHCO3.pqo"), chemin(q("resume.pq")), q("wateq4f.dat"));
    EXPECT_EQ(l.erreur, QString());
    EXPECT_EQ(l.nb_solutions, 1);
    const QString attendu = q("nom[wateq4f.dat]\tCalcite\tGypsum\t\n13 ThermalNaHCO3\t-0.23\t-2.59\t\n");
    EXPECT_EQ(l.presse_papier, attendu);
    // The file has the same table as the clipboard, but with Windows line ends.
    EXPECT_EQ(lire(chemin(q("indices.txt"))),
              q("nom[wateq4f.dat]\tCalcite\tGypsum\t\r\n13 ThermalNaHCO3\t-0.23\t-2.59\t\r\n"));
    EXPECT_TRUE(lire(chemin(q("resume.pq"))).contains(q("Initial solution 13.\tThermalNaHCO3")));
    // The last reading also stays in a shared grid. Column 0 is the name, so column 2 is Gypsum.
    EXPECT_EQ(grille_indices_phreeqc().Cells(2, 1), q("-2.59"));
}

TEST_F(ExchangePhreeqc, SortieIntrouvableSignalee)
{
    const LectureSortie l = lire_sortie_phreeqc(chemin(q("absent.pqo")), chemin(q("resume.pq")), q("x.dat"));
    EXPECT_FALSE(l.erreur.isEmpty());
    EXPECT_EQ(l.nb_solutions, 0);
    // A failed reading must not leave an empty or partial table behind.
    EXPECT_FALSE(QFileInfo::exists(chemin(q("indices.txt"))));
}

// The console run, with a stand-in for PHREEQC in the program folder.
class RunPhreeqc : public ExchangePhreeqc {
protected:
    // Read when the fixture is built, before a test can change it, and put back in TearDown.
    QByteArray chemin_ancien_ = qgetenv("PATH");
    void SetUp() override
    {
        // The base class must come first, since it creates the folder and the table that the next
        // two lines write to. The analysis lands in row 1, the row the runs below ask for.
        ExchangePhreeqc::SetUp();
        ecrire(q("Wateq4f.dat"), q("# base\n"));
        analyse_du_pqi(q("01_KarstspringA.pqi"));
    }
    void TearDown() override
    {
        qputenv("PATH", chemin_ancien_);
        ExchangePhreeqc::TearDown();
    }
    // A stand-in that copies a real output to its second argument.
    void phreeqc_copiant(const QString& fichier, const QString& suite = {})
    {
        // The script first writes its arguments, one per line, to the file "arguments" beside
        // itself, then copies the real output to its second argument. The presence of that file is
        // how tests know whether the program was launched. The shared path stands between single
        // quotes, so blanks are kept but it must hold no apostrophe.
        programme(q("phreeqc"), q("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\ncat '") +
                                    partage + fichier + q("' > \"$2\"\n") + suite);
    }
    OptionsPhreeqc options(int radio = 0)
    {
        OptionsPhreeqc o;
        o.temperature_travail = q("25");
        // 1 asks for the result files to be opened, with a choice of database. Any other value
        // leaves the plain run.
        o.ouvrir_fichiers = radio == 1;
        return o;
    }
    bool vu(const char* texte) const
    {
        // Looks for a fragment in every message shown so far, so a test that runs twice must clear
        // the list in between.
        for (const QString& v : script.vus)
            if (v.contains(q(texte))) return true;
        return false;
    }
};

TEST_F(RunPhreeqc, ProgrammeAbsentSignaleSansRienLancer)
{
    // No PHREEQC of the machine may answer.
    qputenv("PATH", QByteArray("/nulle/part"));
    // The letter picks the program: 'N' for the console run, 'O' for WinPhreeqc. The two numbers
    // are the first and last rows.
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options());
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.at(0).contains(ww(122)));
    EXPECT_TRUE(script.vus.at(0).contains(chemin(q("phreeqc"))));
    // The input is written before the program is looked for, so it remains in the folder even when
    // nothing can be run.
    EXPECT_TRUE(QFileInfo::exists(chemin(q("in.pqi"))));
    EXPECT_FALSE(QFileInfo::exists(chemin(q("out.pqo"))));
    EXPECT_TRUE(r.presse_papier.isEmpty());
}

TEST_F(RunPhreeqc, ExecutionEtLectureDesIndices)
{
    phreeqc_copiant(q("01_KarstspringA.pqo"));
    // An "out.pq" left from an earlier run must be gone after this one.
    ecrire(q("out.pq"), q("ancien"));
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options(0));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.nb_solutions_envoyees, 1);
    EXPECT_EQ(r.nb_solutions_lues, 1);
    // With the default database the header is a plain "nom". A chosen one is named in brackets
    // after it.
    EXPECT_TRUE(r.presse_papier.startsWith(q("nom\tAnhydrite\tAragonite\tCalcite\t")));
    EXPECT_TRUE(r.presse_papier.contains(q("1 KarstspringA\t-2.60\t-0.08\t0.08\t-1.85\t")));
    EXPECT_EQ(script.vus, QStringList{q("Les indices ont été copiés dans le presse-papier")});
    EXPECT_TRUE(r.fichiers_a_afficher.isEmpty());
    // Paths with blanks and accents arrive whole, one argument each.
    EXPECT_EQ(lignes(chemin(q("arguments"))),
              (QStringList{chemin(q("in.pqi")), chemin(q("out.pqo")), chemin(q("Wateq4f.dat"))}));
    EXPECT_EQ(lire(chemin(q("in.pqi"))), lire(partage + q("01_KarstspringA.pqi")));
    EXPECT_FALSE(QFileInfo::exists(chemin(q("out.pq"))));
    EXPECT_TRUE(lire(chemin(q("indices.txt"))).startsWith(q("nom\tAnhydrite")));
}

TEST_F(RunPhreeqc, BaseChoisieEtTroisFichiersAffiches)
{
    phreeqc_copiant(q("01_KarstspringA.pqo"));
    ecrire(q("autre.dat"), q("# autre\n"));
    ecrire(q("phreeqc_indices.txt"), q("Calcite\n"));
    script.reponses_fichiers = {chemin(q("autre.dat"))};
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options(1));
    EXPECT_TRUE(r.ok);
    // value(2) gives an empty string if fewer than three arguments arrived, so the check fails
    // cleanly and the test goes on.
    EXPECT_EQ(lignes(chemin(q("arguments"))).value(2), chemin(q("autre.dat")));
    EXPECT_EQ(r.presse_papier, q("nom[autre.dat]\tCalcite\t\n1 KarstspringA\t0.08\t\n"));
    EXPECT_EQ(r.fichiers_a_afficher,
              (QStringList{chemin(q("out.pqo")), chemin(q("resume.pq")), chemin(q("indices.txt"))}));
    EXPECT_EQ(r.disposition, q("cascade"));
    // The title of the database chooser is the only text shown: in this mode the files are
    // displayed and there is no message about the clipboard.
    EXPECT_EQ(script.vus, QStringList{q("Choix de la base de données thermodynamiques")});
}

TEST_F(RunPhreeqc, BaseAbsenteSignalee)
{
    phreeqc_copiant(q("01_KarstspringA.pqo"));
    // SetUp had put the database there, and the folder of shipped data does not exist, so neither
    // place can supply it.
    QFile::remove(chemin(q("Wateq4f.dat")));
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options(0));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(vu("Wateq4f.dat"));
    EXPECT_FALSE(QFileInfo::exists(chemin(q("arguments"))));
}

// The name becomes the end of the test's name, so it must be made of letters, digits or
// underscores.
struct CasEchec {
    const char* nom;
    const char* corps;   // the stand-in's script
    const char* message; // part of what the user is told
    bool lu;             // the output is read all the same
};

class EchecPhreeqc : public RunPhreeqc, public ::testing::WithParamInterface<CasEchec> {};

TEST_P(EchecPhreeqc, EchecSignale)
{
    const CasEchec& c = GetParam();
    // The script bodies are constants, while the data folder is known at run time, hence the
    // placeholder.
    programme(q("phreeqc"), q(c.corps).replace(q("@PARTAGE@"), partage));
    ecrire(q("indices.txt"), q("précédent"));
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options(0));
    // A failed run and an unusable result are separate matters: when the indices could be read the
    // run counts as done, though the user is still warned.
    EXPECT_EQ(r.ok, c.lu);
    EXPECT_TRUE(vu(c.message)) << script.vus.join(u'\n').toStdString();
    EXPECT_EQ(vu("Les indices ont été copiés"), c.lu);
    // Without a result, the former table stays as it was.
    if (!c.lu) {
        EXPECT_EQ(lire(chemin(q("indices.txt"))), q("précédent"));
    }
}

// An exit code of 0 is no proof of success: with nothing written the run has failed. Cut at 40
// lines the output gives no indices, while at 170 they are read with a warning. After a complete
// output, exit code 3 is reported but the indices are kept. An ERROR line in the output is quoted
// to the user word for word.
INSTANTIATE_TEST_SUITE_P(
    Cas, EchecPhreeqc,
    ::testing::Values(
        CasEchec{"RienEcrit", "exit 0\n", "n'a écrit aucun résultat", false},
        CasEchec{
            "CodeErreur",
            "printf 'Reading input\\nERROR: Unknown element in line: Xx 4\\nStopping.\\n' > \"$2\"\nexit 1\n",
            "ERROR: Unknown element in line: Xx 4", false},
        CasEchec{"Tronquee", "head -n 40 '@PARTAGE@01_KarstspringA.pqo' > \"$2\"\n", "incomplète", false},
        CasEchec{"TronqueeApresLesIndices", "head -n 170 '@PARTAGE@01_KarstspringA.pqo' > \"$2\"\n",
                 "incomplète", true},
        CasEchec{"ErreurApresSortieComplete",
                 "cat '@PARTAGE@01_KarstspringA.pqo' > \"$2\"\necho mauvais >&2\nexit 3\n", "code 3", true},
        CasEchec{"TueParSignal", "kill -9 $$\n", "n'a écrit aucun résultat", false}),
    [](const ::testing::TestParamInfo<CasEchec>& i) { return std::string(i.param.nom); });

TEST_F(RunPhreeqc, ExecutionBloqueeArreteeALaDemandeOuAuDelai)
{
    // The script would sleep for 30 s. A run that returns in under 10 s was therefore stopped and
    // not waited for.
    programme(q("phreeqc"), q("sleep 30\n"));
    for (int essai = 0; essai < 2; ++essai) {
        script.vus.clear();
        OptionsPhreeqc o = options(0);
        int appels = 0;
        // The first try stops on request: the callback is polled during the run and answers yes
        // from its third call. The second try leaves it unset and relies on a delay of 200 ms.
        if (essai == 0)
            o.arreter = [&] { return ++appels > 2; };
        else
            o.delai_ms = 200;
        QElapsedTimer t;
        t.start();
        const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, o);
        EXPECT_LT(t.elapsed(), 10000);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(vu("PHREEQC a été arrêté")) << script.vus.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(chemin(q("indices.txt"))));
    }
}

TEST_F(RunPhreeqc, ProgrammeQuiNeDemarrePas)
{
    // Present and marked runnable, but no program the system can start.
    ecrire(q("phreeqc"), q("pas un programme"));
    QFile::setPermissions(chemin(q("phreeqc")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options(0));
    EXPECT_FALSE(r.ok);
    // The converted text is a temporary that lives to the end of the full expression, so the
    // pointer stays valid while the messages are searched.
    EXPECT_TRUE(vu(ww(124).toUtf8().constData())) << script.vus.join(u'\n').toStdString();
}

TEST_F(RunPhreeqc, AucuneLigneCocheeOuAucuneAnalyse)
{
    phreeqc_copiant(q("01_KarstspringA.pqo"));
    // The mark is removed and two rows are asked for, because a range of a single row would be
    // sent even unmarked.
    grille().setCells(indice(q("Phreeq")), 1, QString());
    traite_phreeqc(projet(), u'N', 1, 1 + 1, options(0));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus.at(0), ww(116) + u'\n' + ww(117) + q("\r\r") + ww(118) + q("\r\r"));
    // An empty table has its own message, different from the one for a table where no row is
    // marked.
    projet().nb_analyse = 0;
    script.vus.clear();
    traite_phreeqc(projet(), u'N', 1, 2, options(0));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus.at(0), ww(119) + u'\n' + ww(120) + q("\r\r \r\r"));
    EXPECT_FALSE(QFileInfo::exists(chemin(q("arguments"))));
    // The input file holds nothing after such a run: no solution from an earlier call may remain
    // in it.
    EXPECT_EQ(lire(chemin(q("in.pqi"))), QString());
}

TEST_F(RunPhreeqc, ValeursNonNumeriquesSignaleesUneFois)
{
    phreeqc_copiant(q("01_KarstspringA.pqo"));
    // The text does not begin with a number, so 0 is sent and the 98 further on is not picked up.
    // In "4,5 ?" the number comes first: 4.5 is kept and the rest dropped.
    grille().setCells(indice(q("Ca")), 1, q("env. 98"));
    grille().setCells(indice(q("Mg")), 1, q("4,5 ?"));
    traite_phreeqc(projet(), u'N', 1, 1, options(0));
    ASSERT_GE(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.at(0).contains(q("KarstspringA : Ca = env. 98")));
    // The remark quotes the cell with its comma already turned into a point, then the value sent.
    EXPECT_TRUE(script.vus.at(0).contains(q("KarstspringA : Mg = 4.5 ? -> 4.5")));
    EXPECT_TRUE(lire(chemin(q("in.pqi"))).contains(q("    Ca        0\n")));
}

TEST_F(RunPhreeqc, WinPhreeqcLanceSurLEntree)
{
    programme(q("wphreeqc"), q("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/lance\"\n"));
    ecrire(q("rep_nom_winphreeqc.txt"), q("' dossier puis programme\n") + dossier.path() + q("\nwphreeqc\n"));
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'O', 1, 1, options(0));
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.at(0).contains(q("est extrait la ligne de commande")));
    // The program runs on its own: its line is waited for whole, as the
    // shell makes the file before printf writes into it.
    QElapsedTimer t;
    t.start();
    // Looks every 20 ms for at most 30 s. If the program never writes its line, the loop ends and
    // the comparison below fails.
    while (!lire(chemin(q("lance"))).endsWith(QLatin1Char('\n')) && t.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_EQ(lignes(chemin(q("lance"))), QStringList{chemin(q("in.pqi"))});
}

TEST_F(RunPhreeqc, WinPhreeqcIntrouvable)
{
    ecrire(q("rep_nom_winphreeqc.txt"), q("/nulle/part\nwphreeqc\n"));
    // Answering 'O' to the dialog about the wrong settings puts the settings file in the list of
    // files to show.
    script.reponses_dlg = {u'O'};
    ResultatPhreeqc r = traite_phreeqc(projet(), u'O', 1, 1, options(0));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(vu("contient des renseignements erronés"));
    EXPECT_EQ(r.fichiers_a_afficher, QStringList{chemin(q("rep_nom_winphreeqc.txt"))});

    // Without the settings file the case is different: there is nothing to correct, so no file is
    // offered.
    QFile::remove(chemin(q("rep_nom_winphreeqc.txt")));
    script.vus.clear();
    r = traite_phreeqc(projet(), u'O', 1, 1, options(0));
    EXPECT_FALSE(r.ok);
    // The graphical program of Windows is not looked for: the message says so.
    EXPECT_TRUE(vu("n'existe pas ici"));
    EXPECT_FALSE(vu("phreeqci"));
    EXPECT_TRUE(r.fichiers_a_afficher.isEmpty());
}

struct CasChoixBase {
    const char* nom;
    bool base_livree;    // the default database shipped beside the program, not in its folder
    const char* choisie; // the chooser's answer; empty: "Annuler"
};

class ChoixBase : public RunPhreeqc, public ::testing::WithParamInterface<CasChoixBase> {};

// "Ouverture des trois fichiers": the chooser opens on the default database's
// folder; "Annuler" gives up the run, nothing is launched.
TEST_P(ChoixBase, DossierEtAnnulation)
{
    const CasChoixBase& c = GetParam();
    phreeqc_copiant(q("01_KarstspringA.pqo"));
    // The folder where the chooser is expected to open: the program folder, unless the default
    // database is found among the shipped data.
    QString dossier_base = dossier.path();
    if (c.base_livree) {
        // The copy made by SetUp has to go, or it would be found first and the shipped one would
        // not be used.
        QFile::remove(chemin(q("Wateq4f.dat")));
        ASSERT_TRUE(QDir().mkpath(chemin(q("livre"))));
        ecrire(q("livre/Wateq4f.dat"), q("# base livrée\n"));
        dossier_base = chemin(q("livre"));
    }
    // An empty answer becomes a null path, which is what the chooser returns when the user
    // cancels.
    script.reponses_fichiers = {*c.choisie ? chemin(q(c.choisie)) : QString()};
    const ResultatPhreeqc r = traite_phreeqc(projet(), u'N', 1, 1, options(1));
    // Comparing the whole list also checks that the chooser was opened exactly once.
    EXPECT_EQ(script.dossiers_dialogues, QStringList{dossier_base});
    const bool lance = *c.choisie != 0;
    EXPECT_EQ(r.ok, lance);
    EXPECT_EQ(QFileInfo::exists(chemin(q("arguments"))), lance);
    if (lance) {
        EXPECT_EQ(lignes(chemin(q("arguments"))).value(2), chemin(q(c.choisie)));
    }
    // Files are offered for display if, and only if, the run took place.
    EXPECT_EQ(r.fichiers_a_afficher.isEmpty(), !lance);
}

INSTANTIATE_TEST_SUITE_P(Phreeqc, ChoixBase,
                         ::testing::Values(CasChoixBase{"dossier_du_programme", false, "Wateq4f.dat"},
                                           CasChoixBase{"base_livree", true, "livre/Wateq4f.dat"},
                                           CasChoixBase{"annuler", false, ""},
                                           CasChoixBase{"annuler_base_livree", true, ""}),
                         [](const auto& i) { return std::string(i.param.nom); });

// Each row of indices keeps its analysis's number ("n") before its name, on
// the clipboard and in indices.txt, however long the name.
TEST(SortiePhreeqcFixture, NumeroGardeDevantLeNom)
{
    // The dot and tab after the number become one blank: "12.\tName" gives "12 Name". With no name
    // the number stands alone, without a trailing blank, and a title with no number is kept as it
    // is.
    const struct {
        const char* ligne;
        const char* nom;
    } cas[] = {
        {"Initial solution 12.\tAverylongsamplenamebeyondsixteen", "12 Averylongsamplenamebeyondsixteen"},
        {"Initial solution 3.\t", "3"},
        {"Initial solution 7.", "7"},
        {"Initial solution Sans numero", "Sans numero"}};
    for (const auto& c : cas) {
        Grille g;
        // The title line is enough to count a solution and give it a row, even with no index block
        // after it.
        ASSERT_EQ(indices_phreeqc({q(c.ligne)}, q("nom"), {q("Calcite")}, g), 1) << c.ligne;
        EXPECT_EQ(g.Cells(0, 1), q(c.nom)) << c.ligne;
    }
}

} // namespace
