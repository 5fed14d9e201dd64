/*
 * Checks how a spreadsheet's analyses are read into the project table. Fixture workbooks are
 * connected, imported and disconnected by the fixture's importer(), while sheets built in memory
 * go straight to the import or to the function that finds names and rows. A further group of tests
 * calls the driver, which opens the workbook itself, asks whether to replace or append, and shows
 * the log. Options, the log and callbacks are shared state read during the import, so tests set
 * them before the call. Questions are answered from a script, and its leftover answers and
 * recorded messages are checked afterwards.
 */
#include "chemins_test.h"
#include "core/constantes.h"
#include "core/fixture_projet.h"
#include "core/langue.h"
#include "core/programme_neuf.h"
#include "core/projet.h"
#include "core/selection.h"
#include "core/util_nombres.h"
#include "io/classeur.h"
#include "io/import_feuille.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFile>

namespace {

// The parenthesis matters at the calls: u8("x") runs this function, whereas u8"x" would be the
// language's own UTF-8 literal.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QString classeur(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + u8(nom);
}

// A sheet written here: rows of cells, row 1 first.
FeuilleEnMemoire feuille(std::initializer_list<std::initializer_list<const char*>> lignes)
{
    std::vector<QStringList> r;
    for (const auto& l : lignes) {
        QStringList cellules;
        for (const char* c : l)
            cellules.append(u8(c));
        r.push_back(cellules);
    }
    return FeuilleEnMemoire(std::move(r));
}

// A sheet of n analyses named under a "Nom" header, with their major ions.
FeuilleEnMemoire feuille_de(int n, const QString& prefixe = QStringLiteral("E"))
{
    std::vector<QStringList> r;
    // The sheet has no "Libellé", "Date" or "Groupe" column, and its analyses have values for the
    // seven ions, so none loses its group unless a test blanks a cell. Analysis i stands in sheet
    // row i + 1.
    r.push_back({QStringLiteral("Nom"), QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("Na"),
                 QStringLiteral("K"), QStringLiteral("HCO3"), QStringLiteral("Cl"), QStringLiteral("SO4")});
    for (int i = 1; i <= n; ++i)
        r.push_back({prefixe + QString::number(i), QStringLiteral("40"), QStringLiteral("5"),
                     QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("150"), QStringLiteral("10"),
                     QStringLiteral("12")});
    return FeuilleEnMemoire(std::move(r));
}

// Sheets imported into a fresh table.
class ImportFeuille : public ProjetAvecConstantes {
protected:
    void SetUp() override
    {
        ProjetAvecConstantes::SetUp();
        // Records the place name the import reports, so that tests can also check that an
        // interrupted import reports none.
        liens_import_feuille().lieu_lu = [this](const QString& l) { lieu = l; };
    }
    void TearDown() override
    {
        // Run here as well as in importer(), because a test that stops on a failed ASSERT may
        // leave its workbook connected.
        deconnecter_tableur();
        // The driver test installs a callback that refers to one of its local variables, so it
        // must be gone before a later test could call it.
        liens_lecture().blocnote_multi = nullptr;
        ProjetAvecConstantes::TearDown();
    }

    // The sheet numero of a fixture workbook, imported as a new table.
    IssueFeuille importer(const char* fichier, int numero = 1)
    {
        // The sheet number is passed through the shared choices, not as an argument, and it stays
        // set after the call.
        choix_feuille().numero_feuille = numero;
        EXPECT_TRUE(connecter_tableur(classeur(fichier))) << script.vus.join(QLatin1Char('\n')).toStdString();
        const IssueFeuille r = importer_xls_complet(projet(), *feuille_connectee(), classeur(fichier));
        deconnecter_tableur();
        return r;
    }
    QStringList colonne(const char* nom)
    {
        QStringList l;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            l.append(c(nom, r));
        return l;
    }
    QStringList legendes(int n)
    {
        QStringList l;
        for (int r = 1; r <= n; ++r)
            l.append(tableau().legende.Cells(1, r));
        return l;
    }

    QString lieu;
};

TEST_F(ImportFeuille, CompletDonneLeTableauAttendu)
{
    ASSERT_EQ(importer("import_analyses.xlsx"), IssueFeuille::importee);
    // The sub-heading "Cations" is no analysis.
    EXPECT_EQ(colonne("Nom"), liste_utf8({"F1 Forage des Prés", "F2 Source haute", "P3 Puits communal",
                                          "B4 Puits de la ferme", "S5 Résurgence"}));
    EXPECT_EQ(colonne("n"), liste_utf8({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(c("Libellé", 5), u8("campagne hiver, crue"));
    EXPECT_EQ(colonne("Date"),
              liste_utf8({"15/03/2021", "16/03/2021", "16/03/2021", "02/11/2021", "03/11/2021"}));
    // P3 has no potassium: its group is emptied and the log says why.
    EXPECT_EQ(colonne("Groupe"), liste_utf8({"1", "1", "", "2", "3"}));
    // One missing ion gives one log entry, built from the analysis number and the ion: analysis 3,
    // K.
    EXPECT_EQ(journal_import().nb_erreurs, 1);
    EXPECT_EQ(journal_import().lignes.last(), ww(841) + u8(" 3 : K = ") + ww(842));
    EXPECT_TRUE(c("K", 3).isEmpty());
    // "COND mS/cm": values times 1000.
    EXPECT_DOUBLE_EQ(nombre("c25°C", 1), 512);
    EXPECT_DOUBLE_EQ(nombre("c25°C", 5), 298);
    EXPECT_DOUBLE_EQ(nombre("T°C", 2), 11.8);
    EXPECT_DOUBLE_EQ(nombre("pH", 4), 6.95);
    EXPECT_DOUBLE_EQ(nombre("Ca", 1), 98.2);
    EXPECT_DOUBLE_EQ(nombre("HCO3", 3), 380.2);
    // A detection limit is no value.
    EXPECT_TRUE(c("NO3", 3).isEmpty());
    EXPECT_DOUBLE_EQ(nombre("NO3", 4), 25.3);
    EXPECT_EQ(colonne("XY"), QStringList(5, QStringLiteral("oui")));
    // Legend row r names group r. The blank fourth row shows that three groups were made, and B4
    // keeps group 2 although P3, the other "Puits", had its group emptied.
    EXPECT_EQ(legendes(4), liste_utf8({"Forages", "Puits", "Sources", ""}));
    EXPECT_EQ(lieu, u8("Source de la Vallée"));
    // The header row is counted from 1 in the sheet; lines above it do not become analyses.
    EXPECT_EQ(projet().ligne_entetes_feuille, 3);
}

// The sheet's unit: meq/L divided by the charge, then times the molar mass.
struct CasUnite {
    Unite unite;
    double ca; // F1's 98.2 of Ca (40.08 g/mol, 2+)
    double cl; // F1's 25.6 of Cl (35.453 g/mol, 1-)
};

class UniteDeLaFeuille : public ImportFeuille, public ::testing::WithParamInterface<CasUnite> {};

TEST_P(UniteDeLaFeuille, ValeursEnMgL)
{
    // Set before the import, since the conversion happens while the columns are read.
    choix_feuille().unite = GetParam().unite;
    ASSERT_EQ(importer("import_analyses.xlsx"), IssueFeuille::importee);
    // Converted values are compared within 0.01; the pH and the conductivity below are outside the
    // conversion and must match exactly.
    EXPECT_NEAR(nombre("Ca", 1), GetParam().ca, 0.01);
    EXPECT_NEAR(nombre("Cl", 1), GetParam().cl, 0.01);
    // Neither pH nor conductivity is a concentration.
    EXPECT_DOUBLE_EQ(nombre("pH", 1), 7.35);
    EXPECT_DOUBLE_EQ(nombre("c25°C", 1), 512);
}

// For Ca, 98.2 meq/L is 98.2 / 2 × 40.08 = 1967.93 mg/L, while 98.2 mmol/L skips the division and
// gives 3935.86. Cl has a charge of 1, so both units give 25.6 × 35.453 = 907.60.
INSTANTIATE_TEST_SUITE_P(Unites, UniteDeLaFeuille,
                         ::testing::Values(CasUnite{Unite::mg_l, 98.2, 25.6},
                                           CasUnite{Unite::meq_l, 98.2 / 2 * 40.08, 25.6 * 35.453},
                                           CasUnite{Unite::mmol_l, 98.2 * 40.08, 25.6 * 35.453}));

// A workbook saved by a spreadsheet program, with its styles, theme, shared
// strings and number formats, reads like the one of our script.
class ClasseurDuTableur : public ImportFeuille, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClasseurDuTableur, MemeTableau)
{
    ASSERT_EQ(importer(GetParam()), IssueFeuille::importee);
    EXPECT_EQ(colonne("Nom"), liste_utf8({"F1 Forage des Prés", "F2 Source haute", "P3 Puits communal",
                                          "P4 Puits de la ferme", "S5 Résurgence"}));
    EXPECT_EQ(colonne("Libellé"), liste_utf8({"campagne été", "campagne été", "campagne été",
                                              "campagne hiver", "campagne hiver, crue"}));
    // The dates must come out as the same day/month/year text whichever of the three file formats
    // is read.
    EXPECT_EQ(colonne("Date"),
              liste_utf8({"15/03/2021", "16/03/2021", "16/03/2021", "02/11/2021", "03/11/2021"}));
    // P4 has no calcium.
    EXPECT_EQ(colonne("Groupe"), liste_utf8({"1", "1", "2", "", "3"}));
    EXPECT_DOUBLE_EQ(nombre("c25°C", 3), 745);
    EXPECT_DOUBLE_EQ(nombre("Ca", 3), 121.5);
    EXPECT_DOUBLE_EQ(nombre("SO4", 5), 14.8);
    EXPECT_TRUE(c("NO3", 3).isEmpty());
    EXPECT_EQ(lieu, u8("Source de la Vallée"));
}

INSTANTIATE_TEST_SUITE_P(Formats, ClasseurDuTableur,
                         ::testing::Values("analyses_tableur.xlsx", "analyses_tableur.ods",
                                           "analyses_tableur.xls"));

// The header of the names: NOM, or a SAMPLE or NAME header; a NAME without
// NOM is confirmed first.
struct CasEnteteNoms {
    // One header text with what it should cause: whether a confirmation is asked, the answer
    // waiting for it, and the number of analyses read.
    const char* entete;
    bool question;
    bool reponse;
    int nb; // analyses read, -1 when the import stops
};

class EnteteDesNomsDeFeuille : public ImportFeuille, public ::testing::WithParamInterface<CasEnteteNoms> {};

TEST_P(EnteteDesNomsDeFeuille, LuCommeNom)
{
    const CasEnteteNoms& cas = GetParam();
    // The answer is queued even when no question is expected. A question uses it up, so an empty
    // queue afterwards means that the question was asked.
    script.reponses_confirmer.push_back(cas.reponse);
    // A line of other text comes first, so the header has to be searched for and is found in row
    // 2.
    const FeuilleEnMemoire f =
        feuille({{"Laboratoire"}, {cas.entete, "Ca", "Mg"}, {"A", "10", "2"}, {"B", "12", "3"}});
    const IssueFeuille r = importer_xls_complet(projet(), f, QStringLiteral("f.xlsx"));
    EXPECT_EQ(script.reponses_confirmer.empty(), cas.question) << cas.entete;
    if (cas.nb < 0) {
        EXPECT_EQ(r, IssueFeuille::arretee);
        EXPECT_EQ(projet().nb_analyse, 0);
        return;
    }
    ASSERT_EQ(r, IssueFeuille::importee) << cas.entete;
    EXPECT_EQ(colonne("Nom"), liste_utf8({"A", "B"}));
    EXPECT_DOUBLE_EQ(nombre("Ca", 2), 12);
}

// "Nom du site" contains NOM and the two sample headers are accepted as they are. "Site name" has
// NAME alone, so it is asked about, and a refusal stops the import with no analysis read.
INSTANTIATE_TEST_SUITE_P(Entetes, EnteteDesNomsDeFeuille,
                         ::testing::Values(CasEnteteNoms{"Nom", false, true, 2},
                                           CasEnteteNoms{"SAMPLE", false, true, 2},
                                           CasEnteteNoms{"Sample ID", false, true, 2},
                                           CasEnteteNoms{"Nom du site", false, true, 2},
                                           CasEnteteNoms{"Site name", true, true, 2},
                                           CasEnteteNoms{"Site name", true, false, -1}));

// Which rows become analyses: the name filter and the rows to read.
struct CasLignes {
    const char* filtre;
    const char* premiere;
    const char* derniere;
    const char* noms; // the names read, joined; nullptr: refused
};

class LignesLues : public ImportFeuille, public ::testing::WithParamInterface<CasLignes> {};

TEST_P(LignesLues, NomsRetenus)
{
    const CasLignes& cas = GetParam();
    // The number in each name is its rank below the header, so the expected lists show directly
    // which ranks were read.
    std::vector<QStringList> r = {{QStringLiteral("Nom"), QStringLiteral("Ca")}};
    for (const char* nom : {"A1", "B2", "a3", "B4", "C5", "b6", "D7", "E8", "F9", "G10", "H11", "B12"})
        r.push_back({u8(nom), QStringLiteral("10")});
    const FeuilleEnMemoire f(std::move(r));
    choix_feuille().filtre = u8(cas.filtre);
    choix_feuille().premiere = u8(cas.premiere);
    choix_feuille().derniere = u8(cas.derniere);
    const NomsFeuille n = reperer_intitules_xls(f, choix_feuille());
    if (!cas.noms) {
        EXPECT_EQ(n.issue, IssueFeuille::refusee);
        // A refusal must be explained by exactly one message; the accepted cases below must show
        // none.
        EXPECT_EQ(script.vus.size(), 1);
        return;
    }
    EXPECT_EQ(n.issue, IssueFeuille::importee);
    EXPECT_EQ(n.noms.join(QLatin1Char(' ')), u8(cas.noms))
        << cas.filtre << " " << cas.premiere << ".." << cas.derniere;
    EXPECT_TRUE(script.vus.isEmpty());
}

// A leading minus leaves out the names that match, and otherwise only those are kept; case and
// outer spaces do not count. The bounds are ranks among the names, not sheet rows: "4" to "4"
// gives B4, which stands in sheet row 5. A first rank above the last, a 0 or a text is refused.
INSTANTIATE_TEST_SUITE_P(Cas, LignesLues,
                         ::testing::Values(CasLignes{"", "", "", "A1 B2 a3 B4 C5 b6 D7 E8 F9 G10 H11 B12"},
                                           CasLignes{"-B", "", "", "A1 a3 C5 D7 E8 F9 G10 H11"},
                                           CasLignes{" b", "", "", "B2 B4 b6 B12"},
                                           CasLignes{"", "", "10", "A1 B2 a3 B4 C5 b6 D7 E8 F9 G10"},
                                           CasLignes{"", "3", "10", "a3 B4 C5 b6 D7 E8 F9 G10"},
                                           CasLignes{"", "5", "", "C5 b6 D7 E8 F9 G10 H11 B12"},
                                           CasLignes{"", "4", "4", "B4"}, CasLignes{"", "12", "10", nullptr},
                                           CasLignes{"", "x", "", nullptr}, CasLignes{"", "0", "", nullptr}));

TEST_F(ImportFeuille, LignesSansAnalyseEtFinDesDonnees)
{
    std::vector<QStringList> r = {{QStringLiteral("Nom"), QStringLiteral("Ca")}};
    for (const char* nom :
         {"A", "Cations", "ANIONS", "Bicarbonates", "B", "Nom", "Sample 2", "site NAME", "C"})
        r.push_back({u8(nom)});
    // 90 rows without a name do not end the analyses; 91 do.
    r.resize(r.size() + 90);
    // The header and the nine names fill rows 1 to 10 and the 90 blank rows end at 100, so D lands
    // on row 101 and is still read.
    r.push_back({QStringLiteral("D")});
    r.resize(r.size() + 91);
    r.push_back({QStringLiteral("E")});
    const NomsFeuille n = reperer_intitules_xls(FeuilleEnMemoire(std::move(r)), choix_feuille());
    // Only the sub-headings and the repeated header of the names hold no analysis.
    EXPECT_EQ(n.noms, liste_utf8({"A", "B", "Sample 2", "site NAME", "C", "D"}));
    // Rows 3, 4 and 5 are the sub-headings and row 7 repeats "Nom", which makes the four ignored.
    // "Sample 2" and "site NAME" contain header words but are kept as analyses. E, after 91 blank
    // rows, is not reached.
    EXPECT_EQ(n.lignes, (std::vector<int>{2, 6, 8, 9, 10, 101}));
    EXPECT_EQ(n.ignorees.size(), 4);
}

TEST_F(ImportFeuille, SansEnteteDesNomsLaColonneLaPlusLourde)
{
    // No name header: the row of "Mg" holds the headers, the heaviest column the names.
    const FeuilleEnMemoire f = feuille({{"Réf", "Prélevé", "Mg", "Ca"},
                                        {"12", "Forage des Prés", "12.5", "98.2"},
                                        {"13", "Source haute", "9.8", "85.7"}});
    // The guess has to be confirmed, and 'O' accepts it. Column 2 wins because its texts are far
    // longer than "12" and "13" in column 1.
    script.reponses_dlg = {QLatin1Char('O')};
    ASSERT_EQ(importer_xls_complet(projet(), f, QStringLiteral("f.xlsx")), IssueFeuille::importee);
    ASSERT_EQ(script.questions.size(), 1);
    EXPECT_TRUE(script.questions[0].message.contains(u8("les <Noms> en colonne 2")));
    EXPECT_EQ(colonne("Nom"), liste_utf8({"Forage des Prés", "Source haute"}));
    EXPECT_DOUBLE_EQ(nombre("Mg", 2), 9.8);

    // Any other answer stops.
    script.reponses_dlg = {QLatin1Char('N')};
    EXPECT_EQ(importer_xls_complet(projet(), f, QStringLiteral("f.xlsx")), IssueFeuille::arretee);
    // The two analyses come from the first import: a refused guess leaves the table in place.
    EXPECT_EQ(projet().nb_analyse, 2);
}

// Whatever ends an import early, the table read before stays as it was.
struct CasInterruption {
    // A way to end an import early: preparer sets it up after a first successful import, and issue
    // is the result expected from the second.
    const char* nom;
    std::function<void(InviteScriptee&)> preparer;
    IssueFeuille issue;
};

class ImportInterrompu : public ImportFeuille, public ::testing::WithParamInterface<CasInterruption> {};

TEST_P(ImportInterrompu, GardeLeTableau)
{
    ASSERT_EQ(importer("import_analyses.xlsx"), IssueFeuille::importee);
    // A legend typed by hand would be lost if the second import rebuilt the legends before giving
    // up.
    tableau().legende.setCells(1, 1, QStringLiteral("ma légende"));
    // The project written out as text lets a single comparison cover everything that is saved.
    const QString avant = texte_vrn(projet());
    // The first import filled this in. Once cleared, it must stay empty, since an interrupted
    // import reports no place.
    lieu.clear();
    GetParam().preparer(script);
    // 60 analyses without "Libellé": a stop comes while the columns are read.
    EXPECT_EQ(importer_xls_complet(projet(), feuille_de(60), QStringLiteral("g.xlsx")), GetParam().issue)
        << GetParam().nom;
    EXPECT_EQ(texte_vrn(projet()), avant) << GetParam().nom;
    EXPECT_EQ(projet().nb_analyse, 5);
    EXPECT_TRUE(lieu.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ImportInterrompu,
    ::testing::Values(CasInterruption{"arret",
                                      [](InviteScriptee&) {
                                          // The stop is raised when the progress line ends with
                                          // HCO3, after the names and the earlier ions have been
                                          // read. Data from a half-read sheet must therefore not
                                          // have reached the project by then.
                                          liens_import_feuille().progression = [](const Progression& p) {
                                              if (p.ligne_lue.endsWith(QLatin1String("HCO3")))
                                                  etat_programme().arret_demande = true;
                                          };
                                      },
                                      IssueFeuille::arretee},
                      CasInterruption{"lignes",
                                      [](InviteScriptee&) {
                                          // A first rank of 9 and a last of 2 can hold no
                                          // analysis, so the sheet is refused although it has 60.
                                          choix_feuille().premiere = u8("9"),
                                          choix_feuille().derniere = u8("2");
                                      },
                                      IssueFeuille::refusee}));

TEST_F(ImportFeuille, SansIntitulesRienNeChange)
{
    ASSERT_EQ(importer("import_analyses.xlsx"), IssueFeuille::importee);
    const QString avant = texte_vrn(projet());
    // A sheet without headers has a result of its own, distinct from the refusal given below when
    // headers are found but no names.
    EXPECT_EQ(importer("import_analyses.xlsx", 3), IssueFeuille::sans_entetes);
    EXPECT_EQ(texte_vrn(projet()), avant);
    // A header row without one name under it is refused too.
    EXPECT_EQ(importer_xls_complet(projet(), feuille({{"Nom", "Ca"}, {"", "12"}}), QStringLiteral("f.xlsx")),
              IssueFeuille::refusee);
    EXPECT_EQ(texte_vrn(projet()), avant);
}

TEST_F(ImportFeuille, ColonnesTexteAbsentes)
{
    // Without "Libellé" and "Date" those stay empty; without "Groupe" every analysis is in group 1.
    ASSERT_EQ(importer_xls_complet(projet(), feuille({{"Nom", "Ca"}, {"A", "10"}, {"B", "12"}}),
                                   QStringLiteral("f.xlsx")),
              IssueFeuille::importee);
    // QStringList(2) is a list of two empty strings, one for each analysis.
    EXPECT_EQ(colonne("Libellé"), QStringList(2));
    EXPECT_EQ(colonne("Date"), QStringList(2));
    EXPECT_EQ(colonne("Groupe"), liste_utf8({"1", "1"}));
}

// Small sheets are numbered for the Stiff (up to 40) and Schoeller (up to 14) diagrams.
struct CasNumerotation {
    int nb;
    bool stiff;
    bool schoeller;
};

class Numerotation : public ImportFeuille, public ::testing::WithParamInterface<CasNumerotation> {};

TEST_P(Numerotation, SelonLeNombre)
{
    const CasNumerotation& cas = GetParam();
    ASSERT_EQ(importer_xls_complet(projet(), feuille_de(cas.nb), QStringLiteral("f.xlsx")),
              IssueFeuille::importee);
    ASSERT_EQ(projet().nb_analyse, cas.nb);
    // The counter holds the number of numbered analyses, or 0 when the sheet is too large. Looking
    // at the last analysis for Stiff shows that the numbering reaches the end.
    EXPECT_EQ(projet().nb_eaux_stiff, cas.stiff ? cas.nb : 0);
    EXPECT_EQ(c("Stiff", cas.nb).isEmpty(), !cas.stiff);
    EXPECT_EQ(projet().nb_eaux_schoeller, cas.schoeller ? cas.nb : 0);
    EXPECT_EQ(c("Schoeller", 1).isEmpty(), !cas.schoeller);
}

// Both sides of each limit: 14 and 15 for Schoeller, 40 and 41 for Stiff. From 15 to 40 analyses,
// Stiff alone is numbered.
INSTANTIATE_TEST_SUITE_P(Cas, Numerotation,
                         ::testing::Values(CasNumerotation{14, true, true}, CasNumerotation{15, true, false},
                                           CasNumerotation{40, true, false},
                                           CasNumerotation{41, false, false}));

TEST_F(ImportFeuille, PlusDeCinquanteAnalysesDemandeSiLeGroupeEstVide)
{
    // The answer 'N' keeps the groups of analyses missing an ion.
    FeuilleEnMemoire f = feuille_de(51);
    // Row 3, column 2 is the Ca of analysis 2, as row 1 holds the headers. This analysis therefore
    // shows whether the answer was applied.
    f.ecrire_cellule(3, 2, QString());
    script.reponses_dlg = {QLatin1Char('N')};
    ASSERT_EQ(importer_xls_complet(projet(), f, QStringLiteral("f.xlsx")), IssueFeuille::importee);
    ASSERT_EQ(script.questions.size(), 1);
    EXPECT_EQ(script.questions[0].titre, ww(949) + u8(" 51"));
    // The answer is kept in the shared choices. With groups kept, the missing ion is not logged
    // either, hence no error counted.
    EXPECT_TRUE(choix_feuille().ne_pas_vider_groupe);
    EXPECT_EQ(c("Groupe", 2), u8("1"));
    EXPECT_EQ(journal_import().nb_erreurs, 0);

    // Reset because the first import left it true; the second must reach its result from the new
    // answer 'O'.
    choix_feuille().ne_pas_vider_groupe = false;
    script.reponses_dlg = {QLatin1Char('O')};
    ASSERT_EQ(importer_xls_complet(projet(), f, QStringLiteral("f.xlsx")), IssueFeuille::importee);
    EXPECT_FALSE(choix_feuille().ne_pas_vider_groupe);
    EXPECT_TRUE(c("Groupe", 2).isEmpty());
    EXPECT_EQ(journal_import().nb_erreurs, 1);

    // Fifty are not asked about.
    script.questions.clear();
    ASSERT_EQ(importer_xls_complet(projet(), feuille_de(50), QStringLiteral("f.xlsx")),
              IssueFeuille::importee);
    EXPECT_TRUE(script.questions.isEmpty());
}

TEST_F(ImportFeuille, EnteteLointainSignale)
{
    std::vector<QStringList> r(2);
    r[0] = {QStringLiteral("Nom"), QStringLiteral("Ca")};
    r[1] = {QStringLiteral("A"), QStringLiteral("10")};
    // Columns 3 to 51 are left blank, 49 of them after the first two, so NO3 stands in column 52.
    // The value is still read, and a single message names the header and its column.
    for (int c = 3; c < 52; ++c) {
        r[0].append(QString());
        r[1].append(QString());
    }
    r[0].append(QStringLiteral("NO3"));
    r[1].append(QStringLiteral("4.5"));
    ASSERT_EQ(importer_xls_complet(projet(), FeuilleEnMemoire(std::move(r)), QStringLiteral("f.xlsx")),
              IssueFeuille::importee);
    EXPECT_DOUBLE_EQ(nombre("NO3", 1), 4.5);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus[0], ww(891) + u8("NO3") + ww(892) + u8(" 52 ") + ww(893));
}

TEST_F(ImportFeuille, TropDAnalysesPourLeTableau)
{
    // One analysis over the limit is dropped and reported as a cut; a sheet of exactly the limit
    // must not be.
    const FeuilleEnMemoire f = feuille_de(nb_max_analyses_feuille + 1);
    const NomsFeuille n = reperer_intitules_xls(f, choix_feuille());
    EXPECT_EQ(n.noms.size(), nb_max_analyses_feuille);
    EXPECT_TRUE(n.tronquee);
    EXPECT_FALSE(reperer_intitules_xls(feuille_de(nb_max_analyses_feuille), choix_feuille()).tronquee);
}

TEST_F(ImportFeuille, MesuresAjouteesALaSuite)
{
    ASSERT_EQ(importer("import_analyses.xlsx"), IssueFeuille::importee);
    tableau().legende.setCells(1, 1, QStringLiteral("ma légende"));
    choix_feuille().numero_feuille = 2;
    ASSERT_TRUE(connecter_tableur(classeur("import_analyses.xlsx")));
    // The 7 passed is the group given to the appended analyses. The total of 7 checked next is a
    // separate matter: 5 already loaded plus 2 from this sheet.
    ASSERT_EQ(importer_xls_mesures(projet(), *feuille_connectee(), classeur("import_analyses.xlsx"), 7),
              IssueFeuille::importee);
    ASSERT_EQ(projet().nb_analyse, 7);
    EXPECT_EQ(c("Nom", 5), u8("S5 Résurgence"));
    EXPECT_EQ(c("Nom", 6), u8("A1 Captage"));
    EXPECT_EQ(c("n", 7), u8("7"));
    EXPECT_EQ(c("Groupe", 6), u8("7"));
    EXPECT_EQ(c("Groupe", 5), u8("3"));
    EXPECT_DOUBLE_EQ(nombre("SO4", 7), 20.8);
    EXPECT_DOUBLE_EQ(nombre("c25°C", 1), 512);
    EXPECT_TRUE(c("c25°C", 6).isEmpty());
    // The legend of the table loaded stays.
    EXPECT_EQ(tableau().legende.Cells(1, 1), u8("ma légende"));
}

// The driver of one command's workbooks: the question when analyses are
// loaded, the group of appended analyses, the log of missing ions.
struct CasPilote {
    // k is the rank of the workbook within the command and nbfic the number of workbooks in it.
    // The answer is queued for ranks above 1 too, where no question should use it.
    int k;
    int nbfic;
    char reponse;       // to the replace / append question
    int nb;             // analyses after it
    const char* groupe; // of the analyses appended
};

class PiloteClasseurs : public ImportFeuille, public ::testing::WithParamInterface<CasPilote> {};

TEST_P(PiloteClasseurs, RemplaceOuAjoute)
{
    const CasPilote& cas = GetParam();
    // Collects the files passed to the viewer, so that the number of times a log is shown can be
    // counted over both calls.
    QStringList montres;
    liens_lecture().blocnote_multi = [&](const QStringList& f, const QString&) { montres += f; };
    // The table is empty on this first call, so nothing is asked. It loads five analyses and
    // records P3's missing potassium, which the second call may still have to show.
    ASSERT_TRUE(traite_xls_no_afchoix_nbfic(projet(), classeur("import_analyses.xlsx"), 1, cas.nbfic));
    EXPECT_TRUE(script.questions.isEmpty());
    choix_feuille().numero_feuille = 2;
    script.reponses_dlg = {QLatin1Char(cas.reponse)};
    // The path is passed between quotation marks, and the current file checked below must be
    // stored without them.
    const bool change = traite_xls_no_afchoix_nbfic(
        projet(), u8("\"") + classeur("import_analyses.xlsx") + u8("\""), cas.k, cas.nbfic);
    // A replacing sheet that names no group asks too whether the former names stay.
    const bool remplace = cas.k == 1 && cas.reponse == 'O';
    ASSERT_EQ(script.questions.size(), cas.k == 1 ? (remplace ? 2 : 1) : 0);
    if (remplace) {
        EXPECT_EQ(script.questions[1].message, u8("\r\r") + ww(2270));
    }
    // 'E' cancels and reports no change, but only for the first workbook. Later ones are appended
    // without asking.
    EXPECT_EQ(change, cas.k > 1 || cas.reponse != 'E');
    ASSERT_EQ(projet().nb_analyse, cas.nb);
    if (cas.groupe) {
        EXPECT_EQ(c("Groupe", projet().nb_analyse), u8(cas.groupe));
    }
    EXPECT_EQ(projet().fichier_en_cours, classeur("import_analyses.xlsx"));
    EXPECT_FALSE(tableur_connecte());
    // The log of P3's missing potassium is shown once, after the last workbook.
    EXPECT_EQ(montres.size(), cas.k == cas.nbfic ? 1 : 0);
    if (!montres.isEmpty()) {
        const LectureTexte lu = lire_fichier_texte(montres.first());
        ASSERT_TRUE(lu.ok);
        EXPECT_TRUE(lu.texte.startsWith(ww(840)));
        EXPECT_TRUE(lu.texte.contains(ww(841) + u8(" 3 : K = ") + ww(842)));
    }
}

// Replacing leaves the sheet's 2 analyses in group 1. Appending after 'N' gives 5 + 2 = 7 and uses
// group 4, the next after the 3 loaded. A later workbook's analyses take its rank as their group:
// 2, then 3.
INSTANTIATE_TEST_SUITE_P(Cas, PiloteClasseurs,
                         ::testing::Values(CasPilote{1, 1, 'O', 2, "1"}, CasPilote{1, 1, 'N', 7, "4"},
                                           CasPilote{1, 1, 'E', 5, nullptr}, CasPilote{2, 3, 'E', 7, "2"},
                                           CasPilote{3, 3, 'E', 7, "3"}));

TEST_F(ImportFeuille, ClasseurModifieRelu)
{
    const QString copie = chemin(QStringLiteral("labo.xlsx"));
    ASSERT_TRUE(QFile::copy(classeur("import_analyses.xlsx"), copie));
    // QFile::copy also copies the permissions, so a read-only fixture would give a copy that
    // cannot be rewritten below.
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(traite_xls_no_afchoix_nbfic(projet(), copie, 1, 1));
    EXPECT_DOUBLE_EQ(nombre("Ca", 1), 98.2);
    // Source and destination are the same file, and the cell changed is the one read as the Ca of
    // analysis 1. The next import must take the new value from disk, not from an earlier reading.
    ASSERT_TRUE(ecrire_xlsx_modifie(copie, copie, 1, {{5, 8, QStringLiteral("77.5")}}).ok());
    script.reponses_dlg = {QLatin1Char('O')};
    ASSERT_TRUE(traite_xls_no_afchoix_nbfic(projet(), copie, 1, 1));
    EXPECT_DOUBLE_EQ(nombre("Ca", 1), 77.5);
}

TEST_F(ImportFeuille, ClasseurRefuse)
{
    // An add-in, a missing file, an empty name: nothing is read.
    for (const QString& f :
         {chemin(QStringLiteral("macros.xla")), chemin(QStringLiteral("absent.xlsx")), QString()}) {
        EXPECT_FALSE(traite_xls_no_afchoix_nbfic(projet(), f, 1, 1));
        EXPECT_EQ(projet().nb_analyse, 0);
    }
    // Three names are refused but two messages shown, so one of the refusals is silent.
    EXPECT_EQ(script.vus.size(), 2);
}

// A position in the reading, given as column, row and number of analyses, with the progress text
// expected there.
struct CasProgression {
    int colonne;
    int ligne;
    int nb;
    const char* label65; // nullptr: nothing shown
};

// The progress texts are in French.
class Progressions : public ProgrammeNeuf, public ::testing::WithParamInterface<CasProgression> {};

TEST_P(Progressions, Textes)
{
    const CasProgression& cas = GetParam();
    const std::optional<Progression> p =
        af_progression(cas.colonne, cas.ligne, QStringLiteral("Ca"), cas.nb, 1.2);
    // An empty expected text differs from nullptr: column 1 does give a progress, with its row
    // line filled in and no percentage.
    ASSERT_EQ(p.has_value(), cas.label65 != nullptr);
    if (!p) return;
    QString label65 = p->avancement;
    // The elapsed time is written with the decimal separator in use, so it is turned into a point
    // before comparing.
    EXPECT_EQ(label65.replace(separateur_decimal(), QLatin1Char('.')), u8(cas.label65));
    EXPECT_EQ(p->ligne_lue, ww(499) + QStringLiteral(" 1  ") + QString::number(cas.nb) + QLatin1Char(' ') +
                                QString::number(cas.ligne) + QStringLiteral("  Ca"));
}

// The percentage is twice the column number, held at 100: column 5 gives 10 %, 49 gives 98 % and
// 60 gives 100 %. Within column 5, rows 1, 20 and 30, the last, are shown and row 2 is not; column
// 2 shows nothing even at its last row.
INSTANTIATE_TEST_SUITE_P(
    Cas, Progressions,
    ::testing::Values(CasProgression{1, 1, 30, ""}, CasProgression{5, 1, 30, "10 %     1.2 s"},
                      CasProgression{5, 2, 30, nullptr}, CasProgression{5, 20, 30, "10 %     1.2 s"},
                      CasProgression{5, 30, 30, "10 %     1.2 s"}, CasProgression{2, 30, 30, nullptr},
                      CasProgression{49, 1, 30, "98 %     1.2 s"},
                      CasProgression{60, 1, 30, "Lecture  100 %     1.2 s"}));

} // namespace
