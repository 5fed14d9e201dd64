/*
 * Checks how column headers of a sheet or text file are matched to the program's column names, and
 * how the text and units that go with them are cleaned and converted. Most tests put a small sheet
 * in memory or an alias file in the program folder, run one search, then compare the row, column
 * or rewritten string. The searches also read and write process-wide state (conductivity factor,
 * stop request, decimal separator, ion table), so the fixtures set it before a test and restore
 * part of it afterwards. Rows and columns of a sheet count from 1.
 */
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/tableau.h"
#include "dossier_programme_test.h"
#include "io/entetes.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lets the case tables hold plain character pointers, accents included, and turns them into
// QString only where they are used.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// A program folder of its own, with or without an alias file of the test's.
class Entetes : public TestDansDossierProgramme {
protected:
    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        // chercher_entete writes this factor as a side effect, so a test that read a mS/cm header
        // would otherwise leave 1000 to the next one.
        etat_programme().facteur_conductivite = 1;
        etat_programme().arret_demande = false;
    }
    void TearDown() override { etat_programme().facteur_conductivite = 1; }
    void alias(const char* texte)
    {
        // An empty string returned by the write means success. ASSERT_EQ leaves only this helper
        // on failure, not the calling test.
        ASSERT_EQ(ecrire_fichier_texte(programme.chemin(nom_fichier_correspondance()), u8(texte)), QString());
    }
    // The alias file the program ships.
    void alias_livres()
    {
        // The shipped folder is found from the test data folder: two levels up, then data/files.
        // From root/a/b this gives root/data/files once cleanPath has folded the two "..".
        definir_rep_donnees_livrees(QDir::cleanPath(
            (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../data/files"))));
    }
};

// Sheet headers read for a wanted column.
struct CasEntete {
    const char* entete;
    const char* nom;
    // The kind of match matters as well as its presence: chercher_entete ranks an exact name or
    // alias above a loose rule.
    Accord accord;
    // True when the header gives its unit as mS/cm, whose values need a factor of 1000 to become
    // µS/cm.
    bool en_ms;
};

class EntetesDeFeuille : public Entetes, public ::testing::WithParamInterface<CasEntete> {};

TEST_P(EntetesDeFeuille, SelonLesReglesDeLaColonne)
{
    const CasEntete& c = GetParam();
    const EnteteReconnue e = reconnaitre_entete(u8(c.entete), u8(c.nom));
    EXPECT_EQ(e.accord, c.accord) << c.entete << " / " << c.nom;
    EXPECT_EQ(e.en_ms, c.en_ms) << c.entete;
    // Both sides are booleans: the grid name must come back exactly when there is some match, even
    // the weak sans_unite one. "NO3-N" therefore still gives "NO3", while "Cations" must not give
    // "Ca".
    EXPECT_EQ(nom_colonne_grille(u8(c.entete), u8(c.nom)) == u8(c.nom), c.accord != Accord::aucun)
        << c.entete;
}

// The rows pair near misses. "CARBONATES" is accepted for Ca by a loose rule but "Cations" is
// refused; "CO3H" belongs to HCO3 and not to CO3; "S04" is spelt with the digit zero; an empty
// header matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cas, EntetesDeFeuille,
    ::testing::Values(
        CasEntete{"Ca (mg/L)", "Ca", Accord::exact, false}, CasEntete{"Cations", "Ca", Accord::aucun, false},
        CasEntete{"CARBONATES", "Ca", Accord::regle, false}, CasEntete{"CALCIUM", "Ca", Accord::exact, false},
        CasEntete{"COND mS/cm", "c25°C", Accord::regle, true},
        // The unit is read on the whole header, before the bracket is cut.
        CasEntete{"Conductivité (mS/cm)", "c25°C", Accord::regle, true},
        CasEntete{"Conductivité (µS/cm)", "c25°C", Accord::regle, false},
        CasEntete{"Conductivité à 25°C", "c25°C", Accord::exact, false},
        CasEntete{"S04", "SO4", Accord::regle, false}, CasEntete{"CO3H", "CO3", Accord::aucun, false},
        CasEntete{"CO3H", "HCO3", Accord::regle, false}, CasEntete{"CO3 (mg/L)", "CO3", Accord::exact, false},
        CasEntete{"NO3-N", "NO3", Accord::sans_unite, false}, CasEntete{"TK", "K", Accord::aucun, false},
        CasEntete{"K+", "K", Accord::exact, false}, CasEntete{"ALUMINIUM", "Al", Accord::exact, false},
        CasEntete{"Magnésium", "Mg", Accord::exact, false},
        CasEntete{"Potentiel en Hydrogène (pH)", "pH", Accord::exact, false},
        CasEntete{"T° eau", "T°C", Accord::regle, false},
        CasEntete{"Groupes", "Groupe", Accord::exact, false},
        CasEntete{"Date de prélèvement", "Date", Accord::regle, false},
        CasEntete{"", "Ca", Accord::aucun, false}));

TEST_F(Entetes, SampleSiteNameEstLeLibelleSeulementSansColonneLibelle)
{
    EXPECT_EQ(reconnaitre_entete(u8("SampleSiteName"), u8("Libellé")).accord, Accord::regle);
    // The third argument says that the sheet has a label column of its own, which takes the loose
    // match away from "SampleSiteName".
    EXPECT_EQ(reconnaitre_entete(u8("SampleSiteName"), u8("Libellé"), true).accord, Accord::aucun);
}

TEST_F(Entetes, AliasDeColonneReconnuCommeNomExact)
{
    // A line names the column first, then its aliases. A line that starts with an apostrophe is a
    // comment.
    alias("'commentaire\nCa,Calcium total\n");
    EXPECT_EQ(reconnaitre_entete(u8("Calcium total"), u8("Ca")).accord, Accord::exact);
}

// In a header row, the exact name or an alias beats a loose rule found earlier.
TEST_F(Entetes, LaLigneDEntetesPrefereLeNomExact)
{
    // Each loose match stands left of the right one: "CARBONATES" in column 2 before "Ca" in 3,
    // "NO3-N" in 4 before "NO3" in 5. A search that stopped at the first match would fail here.
    const FeuilleEnMemoire f(
        {{u8("titre")},
         {u8("Nom"), u8("CARBONATES"), u8("Ca"), u8("NO3-N"), u8("NO3"), u8("CO3H"), u8("TK"), u8("K")},
         {u8("A"), u8("1"), u8("2"), u8("3"), u8("4"), u8("5"), u8("6"), u8("7")}});
    struct Attendu {
        const char* nom;
        int ligne, col;
    };
    for (Attendu a : {Attendu{"Ca", 2, 3}, Attendu{"NO3", 2, 5}, Attendu{"HCO3", 2, 6}, Attendu{"K", 2, 8},
                      Attendu{"CO3", 0, 0}, Attendu{"SO4", 0, 0}}) {
        // Both are overwritten by the search, so they are set again for each name. A failed search
        // leaves 0 and 0, as expected for CO3 and SO4.
        int ligne = 1, col = 0;
        chercher_entete(f, u8(a.nom), ligne, col, false, 10);
        EXPECT_EQ(ligne, a.ligne) << a.nom;
        EXPECT_EQ(col, a.col) << a.nom;
    }
    // Alone, the loose rule is still taken.
    const FeuilleEnMemoire seule({{u8("Nom"), u8("CARBONATES")}});
    int ligne = 1, col = 0;
    chercher_entete(seule, u8("Ca"), ligne, col, false, 10);
    EXPECT_EQ(col, 2);
}

TEST_F(Entetes, SuivantPrendLaSecondeColonneQuandLaPremiereEstVide)
{
    // "Ca" heads columns 2 and 4, but under it column 2 is empty and column 4 holds "2".
    const FeuilleEnMemoire f(
        {{u8("Nom"), u8("Ca"), u8("Mg"), u8("Ca")}, {u8("A"), u8(""), u8("1"), u8("2")}});
    int ligne = 1, col = 0;
    chercher_entete(f, u8("Ca"), ligne, col, true, 5);
    EXPECT_EQ(col, 4);
    ligne = 1;
    // Without the flag the content below the header does not count, so the first "Ca" wins. The 4
    // left in col by the previous call has no effect on the result.
    chercher_entete(f, u8("Ca"), ligne, col, false, 5);
    EXPECT_EQ(col, 2);
}

TEST_F(Entetes, FacteurDeConductiviteSuitLaDerniereFeuille)
{
    int ligne = 1, col = 0;
    chercher_entete(FeuilleEnMemoire({{u8("Nom"), u8("Conductivité (mS/cm)")}}), u8("c25°C"), ligne, col,
                    false, 3);
    EXPECT_EQ(col, 2);
    // 1 mS/cm is 1000 µS/cm, so a cell of 1.2 would stand for 1200 µS/cm.
    EXPECT_EQ(etat_programme().facteur_conductivite, 1000);
    // The next sheet in µS/cm must not keep the factor of the last one.
    ligne = 1;
    chercher_entete(FeuilleEnMemoire({{u8("Nom"), u8("COND µS/cm")}}), u8("c25°C"), ligne, col, false, 3);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(etat_programme().facteur_conductivite, 1);
}

struct CasNom {
    const char* cellule;
    bool trouve;
};

class CelluleDesNoms : public Entetes, public ::testing::WithParamInterface<CasNom> {};

TEST_P(CelluleDesNoms, TrouveeParSonMot)
{
    FeuilleEnMemoire f;
    // A cell without the word comes first, and the cell under test sits at row 3, column 2, so a
    // hit cannot be confused with the first cell or the starting values.
    f.ecrire_cellule(1, 1, u8("Campagne 2021"));
    f.ecrire_cellule(3, 2, u8(GetParam().cellule));
    int ligne = 0, col = 0;
    chercher_nom(f, u8("Nom"), ligne, col);
    // chercher_nom reports a failure as row -1 and column 255, unlike chercher_entete, which gives
    // 0 and 0.
    EXPECT_EQ(ligne, GetParam().trouve ? 3 : -1) << GetParam().cellule;
    EXPECT_EQ(col, GetParam().trouve ? 2 : 255) << GetParam().cellule;
}

// "Code" is refused here because it holds no name word; the next test finds it once the shipped
// aliases are in use.
INSTANTIATE_TEST_SUITE_P(Cas, CelluleDesNoms,
                         ::testing::Values(CasNom{"Nom du site", true}, CasNom{"Sample ID", true},
                                           CasNom{"Site name", true}, CasNom{"SampleSiteName", true},
                                           CasNom{"Code", false}, CasNom{"Prélèvement", false}));

TEST_F(Entetes, NomsParLesAliasSeulementSansMotNom)
{
    alias_livres();
    FeuilleEnMemoire f;
    f.ecrire_cellule(2, 1, u8("Code"));
    f.ecrire_cellule(2, 3, u8("Point"));
    int ligne = 0, col = 0;
    chercher_nom(f, u8("Nom"), ligne, col);
    EXPECT_EQ(col, 1);
    // A cell holding the word wins over an alias met before it.
    f.ecrire_cellule(2, 4, u8("Nom de l'ouvrage"));
    // The earlier result is still in ligne and col, and "Code" is still in column 1, yet column 4
    // must be returned.
    chercher_nom(f, u8("Nom"), ligne, col);
    EXPECT_EQ(col, 4);
    // A stop request finds nothing.
    etat_programme().arret_demande = true;
    chercher_nom(f, u8("Nom"), ligne, col);
    EXPECT_EQ(ligne, -1);
    // The flag outlives the test and TearDown does not reset it, so it is cleared here.
    etat_programme().arret_demande = false;
}

TEST_F(Entetes, LieuCherchéDansCinqColonnesSurCinqLignes)
{
    FeuilleEnMemoire f;
    f.ecrire_cellule(2, 6, u8("Lieu : Larzac"));
    int ligne = 0, col = 0;
    chercher_nom(f, u8("Lieu"), ligne, col);
    EXPECT_EQ(ligne, -1);
    // Row 5, column 5 is the last corner of the searched area. The cell in column 6 is still there
    // and must stay ignored.
    f.ecrire_cellule(5, 5, u8("Lieu : Causses"));
    chercher_nom(f, u8("Lieu"), ligne, col);
    EXPECT_EQ(ligne, 5);
    EXPECT_EQ(col, 5);
}

TEST_F(Entetes, LibellePresentSelonLaLigneDEntetes)
{
    // Only the given row is looked at: row 1 has no label although row 2 has one. Blanks, case and
    // the plural do not prevent the match.
    const FeuilleEnMemoire f({{u8("Nom"), u8("Ca")}, {u8("Nom"), u8("  libellés "), u8("Ca")}});
    EXPECT_FALSE(chercher_libelle(f, 1));
    EXPECT_TRUE(chercher_libelle(f, 2));
}

TEST_F(Entetes, FichierDAlias)
{
    // No file: no lookup changes anything.
    QString s = u8("CALCIUM TOTAL");
    // The string is rewritten in place with the column name when an alias matches, and left as it
    // is otherwise.
    lire_correspondance(s);
    EXPECT_EQ(s, u8("CALCIUM TOTAL"));
    EXPECT_FALSE(a_correspondance(u8("Ca"), u8("Calcium total")));

    alias("'Ca,Chaux\n\nCa, Calcium total ,Ca dissous\nMg,Calcium total\nCa,Chaux\n");
    s = u8("calcium total");
    lire_correspondance(s);
    EXPECT_EQ(s, u8("Ca")); // first matching line, fields trimmed
    // A column's own name is not an alias, so it passes through unchanged.
    s = u8("Mg");
    lire_correspondance(s);
    EXPECT_EQ(s, u8("Mg"));
    s = u8("CHAUX");
    lire_correspondance(s);
    EXPECT_EQ(s, u8("Ca")); // the comment line is no alias, the last line is
    EXPECT_TRUE(a_correspondance(u8("Ca"), u8(" ca dissous")));
    // Only the first line of the column counts for the alias test.
    EXPECT_FALSE(a_correspondance(u8("Ca"), u8("Chaux")));
    // Neither the column's own name nor an alias listed under another column counts.
    EXPECT_FALSE(a_correspondance(u8("Ca"), u8("Ca")));
    EXPECT_FALSE(a_correspondance(u8("Na"), u8("Calcium total")));

    // An edited file is read again.
    alias("Ca,Calcium total\nNa,Chaux\n");
    s = u8("chaux");
    lire_correspondance(s);
    EXPECT_EQ(s, u8("Na"));
}

// A file of the same size put in place with the old date (a copy that keeps
// dates, or two writes within the same millisecond) is still a new file.
TEST_F(Entetes, FichierDAliasRemplaceALaMemeDate)
{
    const QString chemin = programme.chemin(nom_fichier_correspondance());
    struct Cas {
        const char* nom;
        bool sur_place; // the same file rewritten, else a new file renamed over it
    };
    for (const Cas& c : {Cas{"sur place", true}, Cas{"par renommage", false}}) {
        alias("Ca,Chaux\n");
        QString s = u8("chaux");
        // This read takes in the old content first; without it the later read would prove nothing
        // about noticing a replaced file.
        lire_correspondance(s);
        ASSERT_EQ(s, u8("Ca")) << c.nom;
        const QDateTime date = QFileInfo(chemin).lastModified();
        if (c.sur_place) {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // "Ca,Chaux" and "Na,Chaux" both take 9 bytes with the line end, so the size cannot
            // reveal the change.
            ASSERT_EQ(f.write("Na,Chaux\n"), 9);
        } else {
            alias("Na,Chaux\n");
        }
        {
            // The inner block closes the file before its date is checked and the aliases are read
            // again.
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
        }
        // Had the old date not been restored, the test could pass through the date alone.
        ASSERT_EQ(QFileInfo(chemin).lastModified(), date);
        s = u8("chaux");
        lire_correspondance(s);
        EXPECT_EQ(s, u8("Na")) << c.nom;
    }
}

struct CasStandard {
    const char* entete;
    const char* attendu;
};

class NomStandard : public Entetes, public ::testing::WithParamInterface<CasStandard> {};

TEST_P(NomStandard, EnteteDeFichierTexte)
{
    alias_livres();
    QString s = u8(GetParam().entete);
    nom_standard(s);
    // Blanks around the result are not tested, such as one left when a bracketed unit is cut.
    EXPECT_EQ(s.trimmed(), u8(GetParam().attendu)) << GetParam().entete;
}

// Calcium is expected as "CA", in capitals, so the result need not be spelt like the grid column.
// An unknown header loses its bracket and is otherwise kept.
INSTANTIATE_TEST_SUITE_P(
    Cas, NomStandard,
    ::testing::Values(CasStandard{"Calcium (mg/L)", "CA"}, CasStandard{"SULFATES [mg/l]", "SO4"},
                      CasStandard{"Hydrogénocarbonates", "HCO3"},
                      CasStandard{"Conductivité (µS/cm)", "c25°C"}, CasStandard{"Température (°C)", "T°C"},
                      CasStandard{"Sample ID", "Nom"}, CasStandard{"Forage", "Nom"},
                      CasStandard{"Bicarbonate", "HCO3"}, CasStandard{"Inconnu (u)", "Inconnu"}));

struct CasUtf8 {
    // UTF-8 bytes read as Windows-1252: "é" is C3 A9, which shows as "Ã" and "©".
    const char* abime;
    const char* repare;
};

class ReparerUtf8 : public ::testing::TestWithParam<CasUtf8> {};

TEST_P(ReparerUtf8, RendLesAccents)
{
    QString s = u8(GetParam().abime);
    reparer_utf8(s);
    EXPECT_EQ(s, u8(GetParam().repare));
}

// The "à" row writes its no-break space as escaped bytes, and the space after them ends the
// escape, since the B would otherwise be read as a hexadecimal digit. Read wrongly twice, "é"
// becomes four characters and needs two passes. In the unchanged row no "Ã" or "Â" is followed by
// a character that completes a UTF-8 pair.
INSTANTIATE_TEST_SUITE_P(Cas, ReparerUtf8,
                         ::testing::Values(CasUtf8{"LibellÃ©", "Libellé"}, CasUtf8{"T Â°C", "T °C"},
                                           CasUtf8{"ThÃ©rÃ¨se", "Thérèse"},
                                           CasUtf8{"Ã\xC2\xA0 BÃ¢le", "à Bâle"},
                                           CasUtf8{"ForÃªt Ã®le Ã´ Ã»", "Forêt île ô û"},
                                           CasUtf8{"FaÃ§ade", "Façade"}, CasUtf8{"Ã‰cluse", "Écluse"},
                                           // Decoded wrongly twice.
                                           CasUtf8{"ThÃƒÂ©rÃƒÂ¨se", "Thérèse"},
                                           // Nothing to mend.
                                           CasUtf8{"São Ãa Â", "São Ãa Â"}, CasUtf8{"", ""}));

TEST(RemplaceSousChaine, PremiereOccurrenceSeulement)
{
    QString s = u8("a-b-c");
    remplace_sous_chaine(u8("-"), u8("+"), s);
    EXPECT_EQ(s, u8("a+b-c"));
    remplace_sous_chaine(u8("x"), u8("y"), s);
    EXPECT_EQ(s, u8("a+b-c"));
}

TEST(PoidsLettres, LettresTiretsEtBarres)
{
    // The weight is the sum of the character codes of letters, hyphens and slashes; digits,
    // blanks, points, commas and plus signs add nothing. "é" counts as one code, 233, not as its
    // two UTF-8 bytes.
    EXPECT_EQ(poids_lettres(u"AB"), 65 + 66);
    EXPECT_EQ(poids_lettres(u" 12.5, +3 "), 0);
    EXPECT_EQ(poids_lettres(u"a-b/c"), 97 + 45 + 98 + 47 + 99);
    EXPECT_EQ(poids_lettres(u" Z "), 90);
    EXPECT_EQ(poids_lettres(u"é"), 233);
    // The first of equal weights; a later column must be strictly heavier.
    const std::vector<int> poids = {10, 500, 500, 20};
    EXPECT_EQ(colonne_plus_lourde(poids), 1);
    const std::vector<int> croissant = {1, 2, 3};
    EXPECT_EQ(colonne_plus_lourde(croissant), 2);
    // An empty list gives 0, the same answer as a heaviest first column, so the result alone does
    // not tell them apart.
    EXPECT_EQ(colonne_plus_lourde({}), 0);
}

struct CasConversion {
    const char* nom;
    const char* valeur;
    Unite unite;
    const char* attendu;
};

class ConversionMgL : public Entetes, public ::testing::WithParamInterface<CasConversion> {
protected:
    void SetUp() override
    {
        Entetes::SetUp();
        // The expected texts use a point, so the separator must not depend on the system's
        // settings.
        definir_separateur_decimal(QLatin1Char('.'));
        initialiser_constantes(programme.dossier.path(), 25);
    }
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        // The table is shared by the whole process and is emptied so that later tests do not find
        // the ions loaded here.
        constantes().table_ions = {};
        Entetes::TearDown();
    }
};

TEST_P(ConversionMgL, VersLesMilligrammesParLitre)
{
    const CasConversion& c = GetParam();
    QString v = u8(c.valeur);
    convertir_en_mg_l(v, u8(c.nom), c.unite);
    EXPECT_EQ(v.trimmed(), u8(c.attendu)) << c.nom << " " << c.valeur;
}

// Converted values carry three decimals, while a value already in mg/L keeps its text: "2.5" stays
// "2.5". A negative value becomes empty. TAC, temperature, conductivity and H4SiO4 are returned
// unchanged whatever the unit.
INSTANTIATE_TEST_SUITE_P(
    Cas, ConversionMgL,
    ::testing::Values(CasConversion{"Ca", "2", Unite::meq_l, "40.080"},   // 2 / 2 x 40.08
                      CasConversion{"Ca", "2", Unite::mmol_l, "80.160"},  // 2 x 40.08
                      CasConversion{"SO4", "1", Unite::meq_l, "48.029"},  // 96.0576 / 2
                      CasConversion{"Na", "0.5", Unite::meq_l, "11.495"}, // 22.98977 / 2
                      CasConversion{"HCO3", "3", Unite::meq_l, "183.051"},
                      CasConversion{"SiO2", "1", Unite::meq_l, "60.084"}, // no charge: as mmol/L
                      CasConversion{"Ca", "0", Unite::meq_l, "0.000"},    // a measured 0 stays 0
                      CasConversion{"Ca", "-1", Unite::mmol_l, ""},
                      CasConversion{"Ca", "2.5", Unite::mg_l, "2.5"},
                      CasConversion{"TAC", "2", Unite::meq_l, "2"},
                      CasConversion{"T°C", "12", Unite::meq_l, "12"},
                      CasConversion{"c25°C", "350", Unite::mmol_l, "350"},
                      CasConversion{"H4SiO4", "1", Unite::mmol_l, "1"}));

TEST(Unites, NomsExacts)
{
    EXPECT_EQ(unite_nommee(u"meq/L"), Unite::meq_l);
    EXPECT_EQ(unite_nommee(u"mmol/L"), Unite::mmol_l);
    EXPECT_EQ(unite_nommee(u"mg/L"), Unite::mg_l);
    // The case counts: a small l is not accepted, and an unknown name gives no value rather than a
    // default unit.
    EXPECT_EQ(unite_nommee(u"mg/l"), std::nullopt);
    EXPECT_EQ(unite_nommee(u""), std::nullopt);
    // Each unit's text must read back as the same unit, so the two functions have to change
    // together.
    for (Unite u : {Unite::mg_l, Unite::meq_l, Unite::mmol_l})
        EXPECT_EQ(unite_nommee(texte_unite(u)), u);
}

} // namespace
