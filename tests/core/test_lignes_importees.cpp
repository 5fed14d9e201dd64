// What every reader of analyses keeps: the rows whose names hold the words of
// a header, the laboratory's TDS, the unit a workbook states, whole row
// numbers, one row limit, short quotes of refused values, the project's name
// when a workbook is appended.
#include "chemins_test.h"
#include "core/calcul.h"
#include "core/colonnes.h"
#include "core/fixture_projet.h"
#include "core/langue.h"
#include "core/limites_lecture.h"
#include "core/projet.h"
#include "io/import_feuille.h"
#include "io/import_texte.h"
#include "io/prn.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "io/ternaire_fichier.h"
#include "platform/fichier_texte.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QString classeur(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + u8(nom);
}

bool est_texte(const QString& f)
{
    return f.endsWith(QLatin1String(".csv"));
}

class LignesImportees : public ProjetAvecConstantes {
protected:
    void SetUp() override
    {
        ProjetAvecConstantes::SetUp();
        liens_import_texte().choisir_unite = [this](const QString&) {
            ++unites_demandees;
            return std::optional<Unite>(Unite::mg_l);
        };
        liens_import_feuille().lieu_lu = [this](const QString& l) { lieu = l; };
    }
    void TearDown() override
    {
        deconnecter_tableur();
        liens_import_texte() = LiensImportTexte{};
        ProjetAvecConstantes::TearDown();
    }

    // A CSV by the text import, a workbook by the import of the "Traiter" button.
    bool importer(const QString& fichier, int feuille = 1)
    {
        if (est_texte(fichier)) return importer_fichier_texte(::projet(), fichier);
        choix_feuille().numero_feuille = feuille;
        return traite_xls_no_afchoix_nbfic(::projet(), fichier, 1, 1);
    }
    QStringList colonne(const char* nom)
    {
        QStringList l;
        for (int r = 1; r <= ::projet().nb_analyse; ++r)
            l.append(c(nom, r));
        return l;
    }
    QString tout_ce_qui_est_dit() const { return script.vus.join(QLatin1Char('\n')); }
    QString ecrire(const QString& nom, const QByteArray& octets)
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin(nom);
    }

    int unites_demandees = 0;
    QString lieu = QStringLiteral("Lieu du fichier d'avant");
};

// ---- the same rows from each format

class MemesLignes : public LignesImportees, public ::testing::WithParamInterface<const char*> {};

TEST_P(MemesLignes, NomsQuiTiennentDesMotsDEnTete)
{
    liens_lecture().calcul_apres_lecture = [] { calcul(::projet(), OptionsCalcul{}); };
    ASSERT_TRUE(importer(classeur(GetParam()))) << tout_ce_qui_est_dit().toStdString();
    // Names that begin with SAMPLE or NOM or hold NAME are analyses; the
    // repeated header row and the sub-headings are not.
    EXPECT_EQ(colonne("Nom"),
              liste_utf8({"sample1", "sample2", "Nomeny source", "Forage Bellename", "Source du Moulin"}));
    EXPECT_EQ(colonne("n"), liste_utf8({"1", "2", "3", "4", "5"}));
    EXPECT_DOUBLE_EQ(nombre("Ca", 4), 110.4);
    EXPECT_DOUBLE_EQ(nombre("SO4", 5), 12.3);
    // Each skipped row is told, with its row.
    const QString dit = tout_ce_qui_est_dit();
    EXPECT_TRUE(dit.contains(ww(1987).arg(3))) << dit.toStdString();
    for (const char* ligne : {"2 : CATIONS", "6 : Nom", "8 : ANIONS"})
        EXPECT_TRUE(dit.contains(u8(ligne))) << ligne << "\n" << dit.toStdString();

    // The laboratory's TDS beside the computed one, which is the table's own.
    const int tds = grille().colonneEntete(u"TDS");
    ASSERT_GE(tds, 0);
    EXPECT_EQ(grille().Cells(tds + 1, 0), u8("TDSLab"));
    EXPECT_EQ(colonne("TDSLab"), liste_utf8({"377", "318", "250", "560", "190"}));
    EXPECT_FALSE(c("TDS", 1).isEmpty());
    EXPECT_FALSE(c("TDS", 1).startsWith(u8("377")));
    // Kept by a save and a new read.
    const QString projet = chemin(QStringLiteral("p.vrn"));
    ASSERT_TRUE(enregistrer_vrn(::projet(), projet).isEmpty());
    init_stringGrid1_n_analyse(::projet());
    ASSERT_TRUE(ouvrir_vrn(::projet(), projet, true));
    EXPECT_EQ(colonne("TDSLab"), liste_utf8({"377", "318", "250", "560", "190"}));

    // Dissolved manganese is Mn2+: 10 mg/L is 0.364 meq/L; total iron stays Fe3+.
    EXPECT_EQ(constante_ion(u'Q', QStringLiteral("Mn")), 2);
    EXPECT_EQ(constante_ion(u'Q', QStringLiteral("Fer")), 3);
    EXPECT_NEAR(valeur_meq(QStringLiteral("Mn"), 1), 0.364, 0.0005);
    // A new table keeps no place of the file read before.
    if (!est_texte(classeur(GetParam()))) {
        EXPECT_TRUE(lieu.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MemesLignes,
                         ::testing::Values("noms_lignes.xlsx", "noms_lignes.ods", "noms_lignes.xls",
                                           "noms_lignes.csv"));

// ---- the unit line of a workbook, as in a text file

struct CasUnite {
    const char* fichier;
    int feuille;
};

class UniteDuFichier : public LignesImportees, public ::testing::WithParamInterface<CasUnite> {};

TEST_P(UniteDuFichier, UniteLueSansQuestion)
{
    const CasUnite& cas = GetParam();
    const QString fichier =
        cas.fichier[0] == '.'
            ? QDir::cleanPath(QString::fromUtf8(chemins_test::donnees) +
                              QStringLiteral("/../../examples/analyses_labo") + u8(cas.fichier))
            : classeur(cas.fichier);
    ASSERT_TRUE(importer(fichier, cas.feuille)) << tout_ce_qui_est_dit().toStdString();
    // Ca 4.10 meq/L is 82.164 mg/L, whatever unit the chooser holds.
    EXPECT_DOUBLE_EQ(nombre("Ca", 1), 82.164);
    EXPECT_EQ(unites_demandees, 0);
    EXPECT_TRUE(script.questions.isEmpty());
    EXPECT_TRUE(tout_ce_qui_est_dit().contains(u8("est [meq/L]"))) << tout_ce_qui_est_dit().toStdString();
    // The chooser's unit serves the next workbook without a unit line.
    EXPECT_EQ(choix_feuille().unite, Unite::mg_l);
}

INSTANTIATE_TEST_SUITE_P(Formats, UniteDuFichier,
                         ::testing::Values(CasUnite{"noms_lignes.xlsx", 2}, CasUnite{"noms_lignes.ods", 2},
                                           CasUnite{"noms_lignes.xls", 2}, CasUnite{"noms_lignes_meq.csv", 1},
                                           CasUnite{".xlsx", 1}, CasUnite{".ods", 1}, CasUnite{".csv", 1}));

// ---- whole row numbers, one row limit for every reader

// A file of n analyses for a reader, written in the test's folder.
struct Lecteur {
    const char* nom;
    std::function<QString(LignesImportees&, int n)> ecrire;
    std::function<bool(const QString& fichier)> lire;
    int deja = 0; // analyses in the table before the read (appending readers)
};

QByteArray csv(int n)
{
    QByteArray t = "Nom;Ca;Mg;Na;K;HCO3;Cl;SO4\r\n";
    for (int i = 1; i <= n; ++i)
        t += "E" + QByteArray::number(i) + ";40;5;8;1;150;10;12\r\n";
    return t;
}

QByteArray prn(int n)
{
    QByteArray t = "\"Rapport\",\"\",\"Cations\"\r\n\"\",\"\",\"Na\"\r\n";
    for (int i = 1; i <= n; ++i)
        t += "\"" + QByteArray::number(i) + "\",\"\",\"S" + QByteArray::number(i) +
             "\",\"1.5\",\"mg/L\",\"0.01\",\"0.05\",\"\",\"1\"\r\n";
    return t;
}

class TestLecteurs : public LignesImportees {
public:
    using LignesImportees::ecrire;
    // The project file of a table of n analyses.
    QString projet(int n)
    {
        Grille& g = grille();
        g.setRowCount(n + 1);
        for (int r = 1; r <= n; ++r) {
            g.setCells(indice(QStringLiteral("n")), r, QString::number(r));
            g.setCells(indice(QStringLiteral("Nom")), r, QStringLiteral("V") + QString::number(r));
        }
        ::projet().nb_analyse = n;
        const QString f = chemin(QStringLiteral("grand.vrn"));
        EXPECT_TRUE(enregistrer_vrn(::projet(), f).isEmpty());
        init_stringGrid1_n_analyse(::projet());
        return f;
    }
};

const Lecteur lecteurs[] = {
    {"texte",
     [](LignesImportees& t, int n) {
         return static_cast<TestLecteurs&>(t).ecrire(QStringLiteral("a.csv"), csv(n));
     },
     [](const QString& f) { return importer_fichier_texte(::projet(), f); }},
    {"classeur",
     [](LignesImportees& t, int n) {
         // The workbook as the program writes one: a sheet of n analyses.
         const QString f = static_cast<TestLecteurs&>(t).ecrire(QStringLiteral("a.csv"), csv(n));
         return f;
     },
     [](const QString& f) {
         std::vector<QStringList> lignes;
         for (const QString& l : decouper_lignes(lire_fichier_texte(f).texte))
             if (!l.isEmpty()) lignes.push_back(l.split(QLatin1Char(';')));
         return importer_xls_complet(::projet(), FeuilleEnMemoire(std::move(lignes)), f) ==
                IssueFeuille::importee;
     }},
    {"prn",
     [](LignesImportees& t, int n) {
         return static_cast<TestLecteurs&>(t).ecrire(QStringLiteral("a.prn"), prn(n));
     },
     [](const QString& f) { return lire_prn(::projet(), f, OptionsPrn{}).lu; }},
    {"projet", [](LignesImportees& t, int n) { return static_cast<TestLecteurs&>(t).projet(n); },
     [](const QString& f) { return ouvrir_vrn(::projet(), f, true); }},
};

class ParLecteur : public TestLecteurs, public ::testing::WithParamInterface<Lecteur> {};

TEST_P(ParLecteur, NumerosEntiersApresNeufMilleNeufCentQuatreVingtDixNeuf)
{
    const Lecteur& l = GetParam();
    ASSERT_TRUE(l.lire(l.ecrire(*this, 10001))) << tout_ce_qui_est_dit().toStdString();
    ASSERT_EQ(::projet().nb_analyse, 10001);
    EXPECT_EQ(c("n", 9999), u8("9999"));
    EXPECT_EQ(c("n", 10000), u8("10000"));
    EXPECT_EQ(c("n", 10001), u8("10001"));
    // So in the project file too: each row begins with its number.
    const QString texte = texte_vrn(::projet());
    for (const char* debut : {"\r\n9999,", "\r\n10000,", "\r\n10001,"})
        EXPECT_TRUE(texte.contains(u8(debut))) << debut;
}

TEST_P(ParLecteur, MemeLimiteMemeAvertissement)
{
    const Lecteur& l = GetParam();
    ASSERT_TRUE(l.lire(l.ecrire(*this, nb_max_analyses + 3))) << tout_ce_qui_est_dit().toStdString();
    EXPECT_EQ(::projet().nb_analyse, nb_max_analyses);
    EXPECT_EQ(grille().RowCount(), nb_max_analyses + 1);
    EXPECT_EQ(c("n", nb_max_analyses), QString::number(nb_max_analyses));
    EXPECT_TRUE(tout_ce_qui_est_dit().contains(message_trop_d_analyses(3)))
        << tout_ce_qui_est_dit().toStdString();

    // Exactly the maximum: no warning.
    script.vus.clear();
    init_stringGrid1_n_analyse(::projet());
    ASSERT_TRUE(l.lire(l.ecrire(*this, nb_max_analyses)));
    EXPECT_EQ(::projet().nb_analyse, nb_max_analyses);
    EXPECT_FALSE(tout_ce_qui_est_dit().contains(ww(974)));
}

INSTANTIATE_TEST_SUITE_P(Lecteurs, ParLecteur, ::testing::ValuesIn(lecteurs),
                         [](const ::testing::TestParamInfo<Lecteur>& i) { return std::string(i.param.nom); });

// Appending readers fill the table up to the maximum, no further.
TEST_F(LignesImportees, AjoutsJusquAuMaximum)
{
    ASSERT_TRUE(importer_fichier_texte(::projet(), ecrire(QStringLiteral("a.csv"), csv(10000))));
    std::vector<QStringList> lignes = {{u8("Nom"), u8("Ca")}};
    for (int i = 1; i <= 600; ++i)
        lignes.push_back({QStringLiteral("F") + QString::number(i), u8("12")});
    ASSERT_EQ(importer_xls_mesures(::projet(), FeuilleEnMemoire(std::move(lignes)), u8("b.xlsx"), 2),
              IssueFeuille::importee);
    EXPECT_EQ(::projet().nb_analyse, nb_max_analyses);
    EXPECT_EQ(c("Nom", nb_max_analyses), u8("F500"));
    EXPECT_EQ(c("n", nb_max_analyses), u8("10500"));
    EXPECT_TRUE(tout_ce_qui_est_dit().contains(message_trop_d_analyses(100)));

    // A full table takes no more from a comma file either.
    script.vus.clear();
    ASSERT_TRUE(lire_fichier_virgules(::projet(),
                                      ecrire(QStringLiteral("c.vrn"), "n,Nom,Libellé,Date\r\n1,G1,,\r\n")));
    EXPECT_EQ(::projet().nb_analyse, nb_max_analyses);
    EXPECT_TRUE(tout_ce_qui_est_dit().contains(message_trop_d_analyses(1)));
}

// ---- a refused value is quoted short

TEST(ValeurCitee, CourteEntiereLongueCoupeeAvecSaLongueur)
{
    EXPECT_EQ(valeur_citee(u"12,5"), u8("12,5"));
    const QString soixante(60, QLatin1Char('x'));
    EXPECT_EQ(valeur_citee(soixante), soixante);
    const QString longue = soixante + QLatin1Char('y');
    EXPECT_EQ(valeur_citee(longue),
              QString(57, QLatin1Char('x')) + QStringLiteral("... (") + ww(1986).arg(61) + QLatin1Char(')'));
    // A character written as two is never split.
    const QString paires = QString(56, QLatin1Char('a')) + QString::fromUtf8("😀") + soixante;
    EXPECT_TRUE(valeur_citee(paires).startsWith(QString(56, QLatin1Char('a')) + QStringLiteral("...")));
}

struct CasRefus {
    const char* nom;
    int autour; // characters of the quoted text beside the field
    // The file holding the long field, and what is shown or returned of it.
    std::function<QString(LignesImportees&, const QByteArray& champ)> refuser;
};

class ChampDeVingtMo : public LignesImportees, public ::testing::WithParamInterface<CasRefus> {
public:
    using LignesImportees::ecrire;
    using LignesImportees::tout_ce_qui_est_dit;
};

TEST_P(ChampDeVingtMo, CiteCourtAvecSaLongueur)
{
    const QByteArray champ(20 * 1024 * 1024, '7');
    const QString message = GetParam().refuser(*this, champ);
    EXPECT_LT(message.size(), 2000);
    EXPECT_TRUE(message.contains(ww(1986).arg(champ.size() + GetParam().autour)))
        << message.left(300).toStdString();
    EXPECT_EQ(::projet().nb_analyse, 0);
}

const CasRefus refus[] = {
    {"projet", 1,
     [](LignesImportees& t, const QByteArray& champ) {
         auto& c = static_cast<ChampDeVingtMo&>(t);
         ouvrir_vrn(
             ::projet(),
             c.ecrire(QStringLiteral("p.vrn"), "\r\n\r\nn,Nom,Libellé\r\n~DONNEES\r\nx" + champ + "\r\n"),
             true);
         return c.tout_ce_qui_est_dit();
     }},
    {"prn", 0,
     [](LignesImportees& t, const QByteArray& champ) {
         auto& c = static_cast<ChampDeVingtMo&>(t);
         const QByteArray f = "\"\",\"\",\"Na\"\r\n\"1\",\"\",\"S12 x" + champ +
                              "\",\"1.2\",\"mg/L\",\"\",\"\",\"\",\"1\"\r\n";
         return lire_prn(::projet(), c.ecrire(QStringLiteral("a.prn"), f), OptionsPrn{}).erreur;
     }},
    {"texte", 4,
     [](LignesImportees& t, const QByteArray& champ) {
         auto& c = static_cast<ChampDeVingtMo&>(t);
         importer_fichier_texte(::projet(),
                                c.ecrire(QStringLiteral("a.txt"), "Nom " + champ + "\r\nA 1\r\n"));
         return c.tout_ce_qui_est_dit();
     }},
};

INSTANTIATE_TEST_SUITE_P(Lecteurs, ChampDeVingtMo, ::testing::ValuesIn(refus),
                         [](const ::testing::TestParamInfo<CasRefus>& i) {
                             return std::string(i.param.nom);
                         });

// ---- appending a workbook keeps the project

TEST_F(LignesImportees, AjoutGardeLeNomDuProjet)
{
    const QString projet = chemin(QStringLiteral("projet.vrn"));
    ASSERT_TRUE(importer(classeur("noms_lignes.csv")));
    ASSERT_TRUE(enregistrer_projet(::projet(), projet).lu);
    ASSERT_EQ(::projet().fichier_en_cours, projet);
    const QString nom_projet = ::projet().nom_fichier_donnees;

    // Appended: the project's names stay, the data are to be saved.
    script.reponses_dlg = {QLatin1Char('N')};
    ASSERT_TRUE(importer(classeur("noms_lignes.xlsx")));
    EXPECT_EQ(::projet().nb_analyse, 10);
    EXPECT_EQ(::projet().fichier_en_cours, projet);
    EXPECT_EQ(::projet().nom_fichier_donnees, nom_projet);
    EXPECT_TRUE(::projet().donnees_modifiees);
    EXPECT_EQ(choix_feuille().classeur, classeur("noms_lignes.xlsx"));
    EXPECT_EQ(c("n", 10), u8("10"));

    // A new table from the workbook is the workbook's.
    script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('N')};
    ASSERT_TRUE(importer(classeur("noms_lignes.ods")));
    EXPECT_EQ(::projet().nb_analyse, 5);
    EXPECT_EQ(::projet().fichier_en_cours, classeur("noms_lignes.ods"));
    EXPECT_EQ(::projet().nom_fichier_donnees, u8("noms_lignes.ods"));
}

// A refused sheet leaves no "in progress" text behind.
TEST_F(LignesImportees, FeuilleRefuseeEffaceLaProgression)
{
    std::vector<Progression> vues;
    liens_import_feuille().progression = [&](const Progression& p) { vues.push_back(p); };
    const FeuilleEnMemoire vide(std::vector<QStringList>{{u8("Nom"), u8("Ca")}});
    EXPECT_EQ(importer_xls_complet(::projet(), vide, u8("v.xlsx")), IssueFeuille::refusee);
    ASSERT_FALSE(vues.empty());
    EXPECT_EQ(vues.front().avancement, ww(966));
    EXPECT_TRUE(vues.back().avancement.isEmpty());
    EXPECT_TRUE(vues.back().ligne_lue.isEmpty());
}

// ---- values over range in a PRN report are named

TEST_F(LignesImportees, PrnHorsGammeNommes)
{
    const QString dossier = QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/prn/");
    const ResultatPrn v = lire_prn(::projet(), dossier + QStringLiteral("virgules.prn"), OptionsPrn{});
    ASSERT_TRUE(v.lu);
    EXPECT_EQ(v.hors_gamme, QStringList{u8("S14 : Na")});
    EXPECT_TRUE(tout_ce_qui_est_dit().contains(ww(1990) + u8("\n   S14 : Na")))
        << tout_ce_qui_est_dit().toStdString();
    const ResultatPrn t = lire_prn(::projet(), dossier + QStringLiteral("tabulations.prn"), OptionsPrn{});
    ASSERT_TRUE(t.lu);
    EXPECT_EQ(t.hors_gamme, QStringList{u8("S3 : Na")});
}

} // namespace
