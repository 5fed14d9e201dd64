/*
 * Checks how analyses are read from tab, semicolon or comma separated text, from the small parsing
 * functions up to the commands that open a file. Tests built on ImportTexte take one of two paths:
 * importer sends a data file through ouvrir_vrn into the project's table, while lire parses a
 * literal and returns the rows, leaving the table alone. SetUp replaces the unit panel and the
 * place display with lambdas that answer from the fixture's fields, so a test sets
 * unite_du_panneau before importing and afterwards looks at unites_demandees, lieu and the
 * messages in script.vus. The field, separator and unit-line tests need no project.
 */
#include "chemins_test.h"
#include "core/constantes.h"
#include "core/fixture_projet.h"
#include "core/langue.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "io/import_texte.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Text files imported through the program's dispatch, in a fresh table, with
// the shipped alias file and the built-in ion table.
class ImportTexte : public ProjetAvecConstantes {
protected:
    void SetUp() override
    {
        // The base class prepares the project first; the links set below are program-wide, so they
        // outlive this object unless TearDown clears them.
        ProjetAvecConstantes::SetUp();
        liens_lecture().import_texte = [](const QString& nom) {
            return importer_fichier_texte(projet(), nom);
        };
        liens_import_texte() = {};
        // Stands in for the unit panel: it notes which file asked, then gives the prepared answer.
        // The list grows over a whole test, so a test with several imports compares counts.
        liens_import_texte().choisir_unite = [this](const QString& nom) {
            unites_demandees.append(nom);
            return unite_du_panneau;
        };
        liens_import_texte().lieu_lu = [this](const QString& l) { lieu = l; };
    }
    void TearDown() override
    {
        // The lambdas hold a pointer to this fixture. Left in place, they would point to a
        // destroyed object when a later test imports a file.
        liens_lecture().import_texte = nullptr;
        liens_import_texte() = {};
        ProjetAvecConstantes::TearDown();
    }

    // Calls ouvrir_vrn directly, so the question about replacing the analyses already there,
    // tested further down with commande_ouvrir, does not come up even on a filled table.
    bool importer(const char* fichier) { return ouvrir_vrn(projet(), donnee(fichier), true); }
    // Reads a text given here, as a file named nom.txt would be.
    TexteLu lire(const char* texte, const QStringList& supplementaires = {})
    {
        // The column names come from row 0 of the current table, so the text is matched against
        // the same headings a real import would meet.
        const Tableau& t = tableau();
        QStringList entetes;
        for (int col = 0; col < t.analyses.ColCount(); ++col)
            entetes.append(t.analyses.Cells(col, 0));
        return lire_texte_analyses(u8(texte), QStringLiteral("nom.txt"), Unite::mg_l, entetes,
                                   supplementaires);
    }
    // The cell of column nom in row r of what lire gave.
    static QString lu(const TexteLu& t, const char* nom, int r)
    {
        // Row 0 of the result holds the headings, so r = 1 is the first analysis.
        const LigneTexte& entetes = t.rangs.at(0);
        // Searching from the right makes the last column win if a heading occurs twice. A missing
        // heading gives a marker, which cannot be mistaken for an empty cell.
        for (int col = entetes.nb_champs() - 1; col >= 0; --col)
            if (entetes.champ(col) == u8(nom))
                return t.rangs.at(static_cast<size_t>(r)).champ(col).toString().trimmed();
        return QStringLiteral("<absent>");
    }

    // An empty optional stands for a panel closed without a choice.
    std::optional<Unite> unite_du_panneau = Unite::mg_l;
    QStringList unites_demandees;
    QString lieu;
};

TEST_F(ImportTexte, MemeTableauPourTabPointVirguleEtVirgule)
{
    QString reference;
    for (const char* f :
         {"texte_tab_points.txt", "texte_pointvirgule_virgules.csv", "texte_virgules_guillemets.csv"}) {
        // Cleared on each pass, otherwise the place left by the previous file would satisfy the
        // check below.
        lieu.clear();
        ASSERT_TRUE(importer(f)) << f << script.vus.join(QLatin1Char('|')).toStdString();
        // Still 3 after the second and third files: an import replaces the rows of the one before
        // instead of adding to them.
        EXPECT_EQ(projet().nb_analyse, 3) << f;
        EXPECT_EQ(lieu, u8("Causse de Sauveterre")) << f;
        // Names, labels and dates keep their "." and ",".
        EXPECT_EQ(c("Nom", 2), u8("Puits Martin, ouest")) << f;
        EXPECT_EQ(c("Libellé", 1), u8("Amont, rive gauche")) << f;
        EXPECT_EQ(c("Libellé", 2), u8("Puits 2.5 m")) << f;
        EXPECT_EQ(c("Date", 1), u8("12.05.2021")) << f;
        EXPECT_EQ(c("Date", 2), u8("13/05/2021")) << f;
        EXPECT_EQ(c("Ca", 2), u8("102.0")) << f;
        EXPECT_EQ(c("pH", 3), u8("7.81")) << f;
        EXPECT_EQ(c("n", 3), u8("3")) << f;
        // No "Groupe" column: every analysis in group 1.
        EXPECT_EQ(c("Groupe", 3), u8("1")) << f;
        // The first file sets the reference; the other two must give exactly the same saved text,
        // which also covers the cells not checked one by one above.
        if (reference.isEmpty())
            reference = texte_vrn(projet());
        else
            EXPECT_EQ(texte_vrn(projet()), reference) << f;
    }
    // One question per file, none skipped and none repeated.
    EXPECT_EQ(unites_demandees.size(), 3);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImportTexte, ChiffresAuSeparateurDuSysteme)
{
    // With a comma as system separator, number cells are rewritten (85,2) and still read back as
    // numbers, while the "2.5" inside a label stays as typed.
    definir_separateur_decimal(QLatin1Char(','));
    ASSERT_TRUE(importer("texte_tab_points.txt"));
    EXPECT_EQ(c("Ca", 1), u8("85,2"));
    EXPECT_DOUBLE_EQ(nombre("HCO3", 2), 335.5);
    EXPECT_EQ(c("Libellé", 2), u8("Puits 2.5 m"));
}

TEST_F(ImportTexte, SampleLEmporteSurNomEtColonnesAbsentesRemplies)
{
    ASSERT_TRUE(importer("texte_sample_et_nom.txt"));
    EXPECT_EQ(projet().nb_analyse, 2);
    EXPECT_EQ(c("Nom", 1), u8("S-01"));
    EXPECT_EQ(c("Nom", 2), u8("S-02"));
    // The numbers, like the group below, are filled in by the import: rows count from 1 and the
    // group is 1.
    EXPECT_EQ(c("n", 1), u8("1"));
    EXPECT_EQ(c("n", 2), u8("2"));
    EXPECT_EQ(c("Groupe", 2), u8("1"));
    EXPECT_EQ(c("Ca", 2), u8("55"));
    // No place line: no place, no placeholder in its stead.
    EXPECT_TRUE(lieu.isEmpty()) << lieu.toStdString();
}

// The unit box speaks the language loaded.
TEST_F(ImportTexte, UniteDuFichierDansLaLangue)
{
    const QStringList avant = etat_programme().liste_messages;
    etat_programme().liste_messages = messages_du_fichier(QStringLiteral("Vellarin_lng.de.txt"));
    unite_du_panneau = Unite::mg_l;
    const bool lu = importer("texte_unite_meq.csv");
    // Put back before the first ASSERT, because a failed ASSERT leaves the test at once and would
    // leave the German messages to the tests that follow.
    etat_programme().liste_messages = avant;
    ASSERT_TRUE(lu);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(u8("angegebene Einheit"))) << script.vus.first().toStdString();
    EXPECT_TRUE(script.vus.first().contains(u8("ist [meq/L]"))) << script.vus.first().toStdString();
}

TEST_F(ImportTexte, UniteDuFichierSansPanneau)
{
    // The panel would answer mg/L, so converted values prove that the unit written in the file was
    // used. The user is told of it by a single message.
    unite_du_panneau = Unite::mg_l;
    ASSERT_TRUE(importer("texte_unite_meq.csv"));
    EXPECT_TRUE(unites_demandees.isEmpty());
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(u8("est [meq/L]"))) << script.vus.first().toStdString();
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_EQ(c("Ca", 1), u8("40.080"));    // 2 meq/L: 2 / 2 x 40.08
    EXPECT_EQ(c("Mg", 1), u8("24.305"));    // 2 meq/L: 2 / 2 x 24.305
    EXPECT_EQ(c("HCO3", 1), u8("183.051")); // 3 x 61.0171
    EXPECT_EQ(c("Na", 1), u8("11.495"));
    EXPECT_EQ(c("T°C", 1), u8("12"));
}

TEST_F(ImportTexte, PanneauFermeNeChangeRien)
{
    ajouter_analyse({{u"n", "1"}, {u"Nom", "en place"}});
    // With no unit chosen the import gives up and returns false before touching the analysis
    // already in the table.
    unite_du_panneau = std::nullopt;
    EXPECT_FALSE(importer("texte_tab_points.txt"));
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_EQ(c("Nom", 1), u8("en place"));
}

TEST_F(ImportTexte, LigneSansNomNeDecaleRien)
{
    ASSERT_TRUE(importer("texte_ligne_sans_nom.txt"));
    EXPECT_EQ(projet().nb_analyse, 2);
    // Row 2 must hold B together with B's own Ca and Mg: the nameless line takes no row and leaves
    // no values behind.
    EXPECT_EQ(c("Nom", 2), u8("B"));
    EXPECT_EQ(c("Ca", 2), u8("20"));
    EXPECT_EQ(c("Mg", 2), u8("2"));
}

TEST_F(ImportTexte, CellulesNonNumeriquesVidesAvecUnSeulAvertissement)
{
    ASSERT_TRUE(importer("texte_non_numeriques.txt"));
    EXPECT_EQ(projet().nb_analyse, 3);
    // Cells that are not numbers are emptied and counted by column: Ca loses rows 1 and 3, NO3
    // rows 1 and 2, hence "Ca : 2" and "NO3 : 2" in the one message. Libellé is a text column, so
    // its "n.d." is kept and not counted.
    EXPECT_EQ(c("Ca", 1), QString());
    EXPECT_EQ(c("Ca", 2), u8("12"));
    EXPECT_EQ(c("Ca", 3), QString());
    EXPECT_EQ(c("NO3", 1), QString());
    EXPECT_EQ(c("NO3", 2), QString());
    EXPECT_EQ(c("NO3", 3), u8("3"));
    EXPECT_EQ(c("Libellé", 1), u8("n.d. sur site"));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(u8("Ca : 2"))) << script.vus.first().toStdString();
    EXPECT_TRUE(script.vus.first().contains(u8("NO3 : 2")));
    EXPECT_FALSE(script.vus.first().contains(u8("Libellé :")));
}

// Refused files leave the table as it was, with their message.
class TexteRefuse : public ImportTexte, public ::testing::WithParamInterface<const char*> {};

TEST_P(TexteRefuse, TableauIntact)
{
    ajouter_analyse({{u"n", "1"}, {u"Nom", "en place"}, {u"Ca", "7"}});
    // The whole table is compared as saved text, so a change in a cell this test does not name
    // would show too.
    const QString avant = texte_vrn(projet());
    EXPECT_FALSE(importer(GetParam()));
    EXPECT_EQ(texte_vrn(projet()), avant);
    EXPECT_EQ(projet().nb_analyse, 1);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(QFileInfo(donnee(GetParam())).fileName())) << GetParam();
}

// One file without a separator, one without a name column, and one that must stay missing from the
// test data.
INSTANTIATE_TEST_SUITE_P(Fichiers, TexteRefuse,
                         ::testing::Values("texte_sans_separateur.txt", "texte_sans_nom.txt", "absent.csv"));

TEST_F(ImportTexte, MessagesDeRefus)
{
    const QStringList messages = etat_programme().liste_messages;
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    // The expected texts are fetched by number with ww, so the French messages must be loaded
    // before the first call to lire.
    ASSERT_TRUE(charger_langue(langue_francaise()));
    // Spaces do not separate fields, so the heading line stays in one piece and is quoted whole in
    // the message.
    const TexteLu sans_tab = lire("Nom Ca Mg\nA 10 1\n");
    EXPECT_FALSE(sans_tab.ok);
    EXPECT_TRUE(sans_tab.erreur.contains(u8("<Nom Ca Mg>  sur 0"))) << sans_tab.erreur.toStdString();
    EXPECT_TRUE(sans_tab.erreur.contains(ww(1540)));
    EXPECT_TRUE(sans_tab.erreur.endsWith(ww(1543)));
    // "Analyse" is not taken as a name heading, which gives message 895. In the next text the
    // heading is right but the one row has no name, so no analysis is left and message 1542 comes
    // instead.
    EXPECT_TRUE(lire("Analyse;Ca\nA;1\n").erreur.contains(ww(895)));
    EXPECT_TRUE(lire("Nom;Ca\n;1\n\n").erreur.contains(ww(1542)));
    etat_programme().liste_messages = messages;
}

TEST_F(ImportTexte, MemesNomsQuelQueSoitLEncodage)
{
    // The last file holds UTF-8 text encoded to UTF-8 a second time; its accents must come out the
    // same as in the other two.
    for (const char* f : {"texte_utf8.txt", "texte_cp1252.txt", "texte_double_utf8.txt"}) {
        ASSERT_TRUE(importer(f)) << f;
        EXPECT_EQ(c("Nom", 1), u8("Fontaine Sainte-Thérèse")) << f;
        EXPECT_EQ(c("Nom", 2), u8("Puits de l'Écluse")) << f;
        EXPECT_EQ(c("Libellé", 1), u8("Forêt")) << f;
        EXPECT_EQ(c("Libellé", 2), u8("Grès à Bâle")) << f;
        EXPECT_EQ(c("Ca", 2), u8("12")) << f;
    }
}

TEST_F(ImportTexte, ColonneEntiereSeulement)
{
    // "TK" ends like "K" but is another column; "NO3-N" is no nitrate.
    const TexteLu t = lire("Nom\tTK\tK\tNO3-N\tNO3\nA\t5\t2\t9\t4\n");
    ASSERT_TRUE(t.ok) << t.erreur.toStdString();
    EXPECT_EQ(lu(t, "K", 1), u8("2"));
    EXPECT_EQ(lu(t, "NO3", 1), u8("4"));
}

TEST_F(ImportTexte, ConductiviteEnMilliSiemens)
{
    // The first column is in mS/cm and is brought to µS/cm: 0,45 x 1000 = 450. The second is
    // already in µS/cm and keeps its 452.
    const TexteLu t = lire("Nom;Conductivité (mS/cm);Conductivité labo (µS/cm)\nA;0,45;452\n");
    ASSERT_TRUE(t.ok) << t.erreur.toStdString();
    EXPECT_EQ(lu(t, "c25°C", 1), u8("450"));
    EXPECT_EQ(lu(t, "c25Lab", 1), u8("452"));
}

// Each sample-name header laboratories use imports without editing the alias file.
class EnteteDesNoms : public ImportTexte, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnteteDesNoms, ReconnueParLeFichierLivre)
{
    const QString texte = u8(GetParam()) + u8(";Ca (mg/L);Magnésium\nE1;5;3\n");
    // The bytes made by toUtf8 last until the end of this statement, long enough for lire to copy
    // them through the pointer.
    const TexteLu t = lire(texte.toUtf8().constData());
    ASSERT_TRUE(t.ok) << GetParam() << " " << t.erreur.toStdString();
    EXPECT_EQ(lu(t, "Nom", 1), u8("E1"));
    EXPECT_EQ(lu(t, "Ca", 1), u8("5"));
    EXPECT_EQ(lu(t, "Mg", 1), u8("3"));
}

INSTANTIATE_TEST_SUITE_P(Entetes, EnteteDesNoms,
                         ::testing::Values("Sample", "Sample ID", "Name", "Nom", "Point", "Site", "Station",
                                           "Well", "Puits", "Forage", "Code", "ID"));

// Lines placed before the headings, and the place expected from them; an empty string means no
// place.
struct CasLieu {
    const char* lignes;
    const char* lieu;
};

class LigneDuLieu : public ImportTexte, public ::testing::WithParamInterface<CasLieu> {};

TEST_P(LigneDuLieu, TexteApresLieuSinonChampSuivant)
{
    const TexteLu t = lire((std::string(GetParam().lignes) + "Nom;Ca\nA;1\n").c_str());
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.lieu, u8(GetParam().lieu));
}

// The place is the text after the colon, or else the next field that is not empty: "Lieu;;Aubrac"
// skips one field. The word may be in capitals and need not open the line.
INSTANTIATE_TEST_SUITE_P(Cas, LigneDuLieu,
                         ::testing::Values(CasLieu{"Lieu : Larzac;;\n", "Larzac"},
                                           CasLieu{"Lieu;;Aubrac\n", "Aubrac"},
                                           CasLieu{"Campagne;LIEU:;;Causses\n", "Causses"},
                                           CasLieu{"titre\n", ""}, CasLieu{"Lieu :\n", ""}));

TEST_F(ImportTexte, ColonnesSupplementairesTexteOuNombre)
{
    // The extra columns are asked for by name. A text one keeps its comma, while a numeric one is
    // normalised from 12,5 to 12.5.
    const TexteLu t =
        lire("Nom;Commune;Profondeur;Ca\nA;Saint-Jean, haut;12,5;n.d.\n", {u8("Commune"), u8("Profondeur")});
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(lu(t, "Commune", 1), u8("Saint-Jean, haut"));
    EXPECT_EQ(lu(t, "Profondeur", 1), u8("12.5"));
    EXPECT_TRUE(t.avertissement.contains(u8("Ca : 1")));
    EXPECT_FALSE(t.avertissement.contains(u8("Commune")));
}

TEST_F(ImportTexte, ArretDemandeAbandonneLaLecture)
{
    std::string texte = "Nom;Ca\n";
    // Enough rows for progress to be reported at least twice; with a short text the stop below
    // would not be reached.
    for (int i = 0; i < 2000; ++i)
        texte += "E" + std::to_string(i) + ";1\n";
    const Tableau& t = tableau();
    QStringList entetes;
    for (int col = 0; col < t.analyses.ColCount(); ++col)
        entetes.append(t.analyses.Cells(col, 0));
    int appels = 0;
    const TexteLu lu =
        lire_texte_analyses(u8(texte.c_str()), u8("gros.csv"), Unite::mg_l, entetes, {}, [&](int, int) {
            // Asks for the stop during the second progress call, as a user would in the middle of
            // a long read.
            if (++appels == 2) etat_programme().arret_demande = true;
        });
    // The flag belongs to the whole program, so it is lowered before the checks; left up, it could
    // stop the reads of later tests.
    etat_programme().arret_demande = false;
    EXPECT_FALSE(lu.ok);
    // The rows read before the stop are dropped, so a caller cannot take half a file for a whole
    // one. Exactly two calls show that reading ended at the stop.
    EXPECT_TRUE(lu.rangs.empty());
    EXPECT_EQ(appels, 2);
}

struct CasChamps {
    const char* ligne;
    char sep;
    std::vector<const char*> champs;
};

class ChampsDeLigne : public ::testing::TestWithParam<CasChamps> {};

TEST_P(ChampsDeLigne, VidesEtGuillemetsCompris)
{
    const CasChamps& c = GetParam();
    QStringList attendus;
    for (const char* s : c.champs)
        attendus.append(u8(s));
    EXPECT_EQ(decouper_champs(u8(c.ligne), QLatin1Char(c.sep)), attendus) << c.ligne;
    // extrait_tab counts fields from 1 and must agree with decouper_champs on each of them.
    for (int n = 1; n <= attendus.size(); ++n)
        EXPECT_EQ(extrait_tab(u8(c.ligne), n, QLatin1Char(c.sep)), attendus[n - 1]);
    // One past the last field gives an empty string, not an error. Qt compares null and empty
    // strings as equal, so this does not tell a missing field from an empty one.
    EXPECT_EQ(extrait_tab(u8(c.ligne), static_cast<int>(attendus.size()) + 1, QLatin1Char(c.sep)), QString());
}

// A separator at the end opens one more empty field, so "a;;b;" has four. Inside quotes a comma is
// text and a doubled quote stands for one; quotes around part of a field are dropped. An empty
// line is one empty field.
INSTANTIATE_TEST_SUITE_P(
    Cas, ChampsDeLigne,
    ::testing::Values(CasChamps{"a\tb\tc", '\t', {"a", "b", "c"}},
                      // An empty first field is a field: the values keep their columns.
                      CasChamps{"\tA\t12", '\t', {"", "A", "12"}},
                      CasChamps{"a;;b;", ';', {"a", "", "b", ""}},
                      CasChamps{"\"x, y\",2,\"dit \"\"non\"\"\"", ',', {"x, y", "2", "dit \"non\""}},
                      CasChamps{"a,\"b\" c,d", ',', {"a", "b c", "d"}}, CasChamps{"", ',', {""}}));

TEST(SeparateurEntete, TabPuisPointVirgulePuisVirgule)
{
    // The order of preference decides, not the number of occurrences or which comes first: a tab
    // wins even with ';' and ',' on the same line. Without any of the three the result is a null
    // character.
    EXPECT_EQ(separateur_entete(u"Nom\tCa;Mg,K"), QLatin1Char('\t'));
    EXPECT_EQ(separateur_entete(u"Nom;Ca,Mg"), QLatin1Char(';'));
    EXPECT_EQ(separateur_entete(u"Nom,Ca"), QLatin1Char(','));
    EXPECT_TRUE(separateur_entete(u"Nom Ca").isNull());
}

struct CasUnite {
    const char* texte;
    std::optional<Unite> unite;
};

class LigneUnit : public ::testing::TestWithParam<CasUnite> {};

TEST_P(LigneUnit, OuQuElleSoit)
{
    EXPECT_EQ(unite_du_fichier(u8(GetParam().texte)), GetParam().unite) << GetParam().texte;
}

// The line is found after the data as well as before it, with spaces around "=", trailing
// separators or quotes. The unit must match in case: MEQ/L gives no unit, just like a text without
// the line.
INSTANTIATE_TEST_SUITE_P(Cas, LigneUnit,
                         ::testing::Values(CasUnite{"#unit=meq/L\nNom\tCa\n", Unite::meq_l},
                                           CasUnite{"Nom;Ca\nA;1\n#unit = mmol/L ;;;\n", Unite::mmol_l},
                                           CasUnite{"#unit=mg/L,,,\n", Unite::mg_l},
                                           CasUnite{"\"#unit=meq/L\"\n", Unite::meq_l},
                                           CasUnite{"#unit=MEQ/L\n", std::nullopt},
                                           CasUnite{"Nom\tCa\n", std::nullopt}));

// The reading commands around the import: the question, the command line.
TEST_F(ImportTexte, AvecDesAnalysesLaQuestionRemplacerOuAnnuler)
{
    // 'E' cancels and 'O' replaces. The cancelled pass comes first, and each pass starts again
    // from a fresh table with one analysis.
    for (char reponse : {'E', 'O'}) {
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        ajouter_analyse({{u"n", "1"}, {u"Nom", "en place"}});
        projet().fichier_en_cours = u8("/donnees/avant.vrn");
        script.reponses_fichiers.push_back(donnee("texte_tab_points.txt"));
        script.reponses_dlg.push_back(QLatin1Char(reponse));
        // Taken before the command because the list of requests carries over from one pass to the
        // next.
        const int demandes = static_cast<int>(unites_demandees.size());
        const Affichage a = commande_ouvrir(projet(), true, false);
        // The prepared answer has been used up, which proves that the question was asked.
        EXPECT_TRUE(script.reponses_dlg.empty()) << reponse;
        EXPECT_EQ(a.lu, reponse == 'O');
        EXPECT_EQ(projet().nb_analyse, reponse == 'O' ? 3 : 1);
        // Cancelled: not even the unit is asked.
        EXPECT_EQ(unites_demandees.size(), demandes + (reponse == 'O' ? 1 : 0));
        // The current file changes along with the table: after a cancel it still names the earlier
        // project.
        EXPECT_EQ(projet().fichier_en_cours,
                  reponse == 'O' ? donnee("texte_tab_points.txt") : u8("/donnees/avant.vrn"));
    }
    EXPECT_TRUE(entrees_rouvrir().contains(donnee("texte_tab_points.txt")));
}

TEST_F(ImportTexte, LigneDeCommandeEtRouvrir)
{
    QString depart = donnee("texte_unite_meq.csv");
    const Affichage a = traite_parametre(projet(), depart);
    ASSERT_TRUE(a.lu);
    EXPECT_EQ(projet().nb_analyse, 1);
    // The parameter is emptied once it has been handled, which is why it is passed as a variable
    // and not as a temporary.
    EXPECT_TRUE(depart.isEmpty());
    EXPECT_EQ(entrees_rouvrir().value(0), donnee("texte_unite_meq.csv"));

    // The first import left an analysis in the table, so reopening asks before replacing it; this
    // is the answer.
    script.reponses_dlg.push_back(QLatin1Char('O'));
    ASSERT_TRUE(rouvrir(projet(), donnee("texte_sample_et_nom.txt")).lu);
    EXPECT_EQ(c("Nom", 2), u8("S-02"));
}

} // namespace
