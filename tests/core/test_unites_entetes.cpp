// Values read in the unit their file or their header states: a measured 0
// stays 0 through every conversion, each column follows the unit written in
// its header, a unit the program cannot read leaves its column out, and every
// header left out is named; a public database's export is read whole.
#include "chemins_test.h"
#include "core/calcul.h"
#include "core/fixture_projet.h"
#include "core/langue.h"
#include "core/projet.h"
#include "io/import_feuille.h"
#include "io/import_texte.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "io/unites_entete.h"

#include <QFile>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QString classeur(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + u8(nom);
}

class UnitesDesEntetes : public ProjetAvecConstantes {
protected:
    void SetUp() override
    {
        ProjetAvecConstantes::SetUp();
        // A text file without a unit line would ask: every file here has one or needs none.
        liens_import_texte().choisir_unite = [](const QString&) { return std::optional<Unite>(Unite::mg_l); };
        choix_feuille() = ChoixFeuille{};
    }
    void TearDown() override
    {
        deconnecter_tableur();
        liens_import_texte() = LiensImportTexte{};
        choix_feuille() = ChoixFeuille{};
        ProjetAvecConstantes::TearDown();
    }

    // A text file by the text import, a workbook's sheet by the workbook import.
    bool importer(const QString& fichier, int feuille)
    {
        if (fichier.endsWith(QLatin1String(".csv")) || fichier.endsWith(QLatin1String(".txt")))
            return importer_fichier_texte(::projet(), fichier);
        choix_feuille().numero_feuille = feuille;
        return traite_xls_no_afchoix_nbfic(::projet(), fichier, 1, 1);
    }
    QString dit() const { return script.vus.join(QLatin1Char('\n')); }
};

// ---- a measured 0 stays 0

struct CasZero {
    const char* fichier;
    int feuille;
};

class ZeroMesure : public UnitesDesEntetes, public ::testing::WithParamInterface<CasZero> {};

TEST_P(ZeroMesure, ResteZeroApresConversion)
{
    ASSERT_TRUE(importer(classeur(GetParam().fichier), GetParam().feuille)) << dit().toStdString();
    ASSERT_EQ(::projet().nb_analyse, 2);
    // meq/L: Ca 2.5 is 50.1 mg/L; the zeros are measured, not missing.
    EXPECT_NEAR(nombre("Ca", 1), 50.1, 0.01);
    for (const char* ion : {"Mg", "Cl", "SO4"}) {
        EXPECT_FALSE(c(ion, 1).isEmpty()) << ion;
        EXPECT_EQ(nombre(ion, 1), 0.0) << ion;
    }
    EXPECT_FALSE(c("Na", 2).isEmpty());
    EXPECT_EQ(nombre("Na", 2), 0.0);
    // An empty cell is still not measured.
    EXPECT_TRUE(c("K", 1).isEmpty());
    EXPECT_NEAR(nombre("K", 2), 1.955, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Formats, ZeroMesure,
                         ::testing::Values(CasZero{"unites_zeros.csv", 1}, CasZero{"unites_zeros.txt", 1},
                                           CasZero{"unites_entetes.xlsx", 1},
                                           CasZero{"unites_entetes.ods", 1},
                                           CasZero{"unites_entetes.xls", 1}));

// A comma file appended: its zeros are kept by the run that follows.
TEST_F(UnitesDesEntetes, ZeroDUnFichierVirgulesAjoute)
{
    liens_lecture().calcul_apres_lecture = [] { calcul(::projet(), OptionsCalcul{}); };
    ajouter_analyse({{u"n", "1"}, {u"Nom", "en place"}, {u"Ca", "40"}, {u"HCO3", "122"}});
    QFile f(chemin(QStringLiteral("ancien.vrn")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(u8("n,Nom,Libellé,Date,Ca,Mg,Na,HCO3,Cl,SO4\r\n1,Source,,,50,0,9,152,0,0\r\n").toLatin1());
    f.close();
    ASSERT_TRUE(lire_fichier_virgules(::projet(), f.fileName()));
    ASSERT_EQ(::projet().nb_analyse, 2);
    for (const char* ion : {"Mg", "Cl", "SO4"}) {
        EXPECT_FALSE(c(ion, 2).isEmpty()) << ion;
        EXPECT_EQ(nombre(ion, 2), 0.0) << ion;
    }
}

// ---- each column in the unit of its header

class UniteDeChaqueColonne : public UnitesDesEntetes, public ::testing::WithParamInterface<CasZero> {};

TEST_P(UniteDeChaqueColonne, ConvertieParSaPropreUnite)
{
    ASSERT_TRUE(importer(classeur(GetParam().fichier), GetParam().feuille)) << dit().toStdString();
    ASSERT_EQ(::projet().nb_analyse, 1);
    struct Attendu {
        const char* colonne;
        double valeur; // mg/L, or the column's natural unit
    };
    // The file says meq/L; each header's own unit wins, Mg (no unit) is in meq/L.
    for (const Attendu& a : {
             Attendu{"Ca", 60.12},     // 3.0 meq/L
             Attendu{"Mg", 24.305},    // 2.0 meq/L, the file's unit
             Attendu{"Na", 11.495},    // 0.5 mmol/L
             Attendu{"K", 3.9},        // mg/L in a meq/L file
             Attendu{"Cl", 25.0},      // 25000 µg/L
             Attendu{"SO4", 48.0},     // [mg/L]
             Attendu{"HCO3", 304.82},  // alkalinity 250 mg/L as CaCO3
             Attendu{"NO3", 9.296},    // 2.1 mg/L as N
             Attendu{"NH4", 0.6439},   // 0.5 mg/L as N
             Attendu{"PO4", 0.3066},   // 0.1 mg/L as P
             Attendu{"Fer", 0.12},     // 120 ug/L
             Attendu{"c25°C", 1250.0}, // 1.25 mS/cm
             Attendu{"T°C", 12.5},
             Attendu{"pH", 7.4},
             Attendu{"18O", -7.2},
             Attendu{"3H", 4.5},
             Attendu{"eH", 350.0},
         }) {
        ASSERT_FALSE(c(a.colonne, 1).isEmpty()) << a.colonne;
        EXPECT_NEAR(nombre(a.colonne, 1), a.valeur, std::abs(a.valeur) * 1e-3) << a.colonne;
    }
    // µmol/L is no unit the table reads: Sr is left out rather than misread,
    // and so is a temperature in °F.
    EXPECT_TRUE(c("Sr", 1).isEmpty());
    const QString message = dit();
    EXPECT_TRUE(message.contains(ww(2140))) << message.toStdString();
    EXPECT_TRUE(message.contains(ww(2143).arg(u8("Sr (µmol/L)"), u8("µmol/L"), u8("Sr"))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(ww(2143).arg(u8("Temperature (°F)"), u8("°F"), u8("T°C"))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(ww(2141).arg(u8("Turbidity")))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, UniteDeChaqueColonne,
                         ::testing::Values(CasZero{"unites_entetes.csv", 1},
                                           CasZero{"unites_entetes.xlsx", 2},
                                           CasZero{"unites_entetes.ods", 2},
                                           CasZero{"unites_entetes.xls", 2}));

// ---- a public database's export

class ExportPublic : public UnitesDesEntetes, public ::testing::WithParamInterface<CasZero> {};

TEST_P(ExportPublic, ToutesLesColonnesLuesEtLesAutresNommees)
{
    liens_lecture().calcul_apres_lecture = [] { calcul(::projet(), OptionsCalcul{}); };
    // A workbook's "Site name" column is confirmed as the names.
    script.reponses_confirmer = {true};
    ASSERT_TRUE(importer(classeur(GetParam().fichier), GetParam().feuille)) << dit().toStdString();
    ASSERT_EQ(::projet().nb_analyse, 2);
    EXPECT_EQ(c("Nom", 2), u8("SPRING AT CEDAR HOLLOW"));
    EXPECT_EQ(c("Date", 1), u8("2019-06-04"));
    struct Attendu {
        const char* colonne;
        double valeur;
    };
    for (const Attendu& a :
         {Attendu{"T°C", 13.1}, Attendu{"pH", 7.42}, Attendu{"c25°C", 540}, Attendu{"Ca", 52.1},
          Attendu{"Mg", 14.3}, Attendu{"Na", 36.0}, Attendu{"K", 2.4}, Attendu{"HCO3", 219.47},
          Attendu{"Cl", 28.4}, Attendu{"SO4", 41.2}, Attendu{"F", 0.3}, Attendu{"SiO2", 18.5},
          Attendu{"NO3", 10.18}, Attendu{"Fer", 0.035}, Attendu{"O2", 6.1}}) {
        ASSERT_FALSE(c(a.colonne, 1).isEmpty()) << a.colonne;
        EXPECT_NEAR(nombre(a.colonne, 1), a.valeur, a.valeur * 1e-3) << a.colonne;
    }
    // Both waters balance once every ion is read.
    for (int r = 1; r <= 2; ++r)
        EXPECT_LT(std::abs(nombre("Balance", r)), 3) << r << " " << c("Balance", r).toStdString();
    const QString dits = dit();
    ASSERT_TRUE(dits.contains(ww(2140))) << dits.toStdString();
    const QString message = dits.mid(dits.indexOf(ww(2140)));
    EXPECT_TRUE(message.contains(ww(2141).arg(u8("Turbidity (NTU)")))) << message.toStdString();
    EXPECT_TRUE(message.contains(ww(2141).arg(u8("Agency code")))) << message.toStdString();
    // Nothing else is left out.
    EXPECT_EQ(message.count(QLatin1Char('\n')), 2) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportPublic,
                         ::testing::Values(CasZero{"export_public.csv", 1}, CasZero{"unites_entetes.xlsx", 3},
                                           CasZero{"unites_entetes.ods", 3},
                                           CasZero{"unites_entetes.xls", 3}));

// ---- headers read alone

struct CasLecture {
    const char* entete;
    const char* colonne;
    const char* valeur;  // as written, the file in mg/L
    const char* attendu; // nullptr: the column is left out
};

class LectureDUnEntete : public UnitesDesEntetes, public ::testing::WithParamInterface<CasLecture> {};

TEST_P(LectureDUnEntete, ValeurDansLUniteDuTableau)
{
    const CasLecture& cas = GetParam();
    const QString entete = u8(cas.entete);
    const QString colonne = u8(cas.colonne);
    const LectureColonne l = lecture_colonne(colonne, entete, analyser_entete(entete), Unite::mg_l);
    if (!cas.attendu) {
        EXPECT_TRUE(l.refusee()) << cas.entete;
        EXPECT_TRUE(l.refus.startsWith(entete)) << l.refus.toStdString();
        return;
    }
    ASSERT_FALSE(l.refusee()) << cas.entete << ": " << l.refus.toStdString();
    QString v = u8(cas.valeur);
    convertir_valeur(v, colonne, l, Unite::mg_l);
    if (QString::fromUtf8(cas.attendu).isEmpty()) {
        EXPECT_TRUE(v.trimmed().isEmpty()) << cas.entete;
        return;
    }
    const double attendu = str_en_reel(u8(cas.attendu));
    EXPECT_NEAR(str_en_reel(v), attendu, std::abs(attendu) * 1e-3 + 1e-9)
        << cas.entete << " -> " << v.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LectureDUnEntete,
    ::testing::Values(
        // Concentrations, whatever the file's unit.
        CasLecture{"Ca (meq/L)", "Ca", "0", "0"}, CasLecture{"Mg (mmol/L)", "Mg", "1", "24.305"},
        CasLecture{"Cl [µg/L]", "Cl", "0", "0"}, CasLecture{"Cl (ug/l)", "Cl", "1500", "1.5"},
        CasLecture{"SO4 (ppm)", "SO4", "12", "12"}, CasLecture{"Na mg/L", "Na", "", ""},
        CasLecture{"NO2 (mg/L as N)", "NO2", "0.1", "0.3285"}, CasLecture{"N-NO3", "NO3", "1", "4.4268"},
        CasLecture{"NH4 (mg N/L)", "NH4", "1", "1.2878"}, CasLecture{"NO3 (mg/L NO3)", "NO3", "20", "20"},
        CasLecture{"Orthophosphate (mg/L as P)", "PO4", "1", "3.0662"},
        CasLecture{"Alkalinity (meq/L)", "HCO3", "4", "244.07"},
        CasLecture{"Alkalinity, total (mg/L as HCO3)", "HCO3", "200", "200"},
        CasLecture{"Fe(II) (mg/L)", "Fe(II)", "0.2", "0.2"},
        CasLecture{"TOC (mg/L as C)", "TOC", "2.5", "2.5"},
        // Natural units kept, mS converted.
        CasLecture{"Conductivité (µS/cm à 25°C)", "c25°C", "650", "650"},
        CasLecture{"EC (mS/cm at 25 deg C)", "c25°C", "0.65", "650"},
        CasLecture{"Conductivité (25°C)", "c25°C", "650", "650"},
        CasLecture{"COND mS/cm", "c25°C", "1.2", "1200"}, CasLecture{"Temp (deg C)", "T°C", "11", "11"},
        CasLecture{"pH (unités pH)", "pH", "7.1", "7.1"}, CasLecture{"d2H (‰ VSMOW)", "2H", "-50", "-50"},
        CasLecture{"Tritium (UT)", "3H", "3", "3"}, CasLecture{"Eh (mV)", "eH", "-20", "-20"},
        CasLecture{"TAC (°f)", "TAC", "25", "25"}, CasLecture{"Débit (L/s)", "Débit", "3", "3"},
        // Units and forms the program does not read: the column is left out.
        CasLecture{"Ca (µmol/L)", "Ca", "1", nullptr}, CasLecture{"SO4 (mg/L as S)", "SO4", "1", nullptr},
        CasLecture{"Alkalinity (mg/L)", "HCO3", "1", nullptr}, CasLecture{"O2 (% sat)", "O2", "1", nullptr},
        CasLecture{"TOC (meq/L)", "TOC", "1", nullptr},
        CasLecture{"Temperature (degF)", "T°C", "52", nullptr},
        CasLecture{"Temperature (°F)", "T°C", "52", nullptr}, CasLecture{"Cl (mS/cm)", "Cl", "1", nullptr},
        CasLecture{"Conductivity (mS/m)", "c25°C", "65", nullptr},
        CasLecture{"18O (%)", "18O", "1", nullptr}));

// What a header names once its unit, form and qualifiers are left aside.
TEST(AnalyseDEntete, NomSansUniteNiQualificatif)
{
    struct Cas {
        const char* entete;
        const char* nom;
        GenreUnite genre;
        const char* forme;
    };
    for (const Cas& c : {
             Cas{"Calcium, dissolved (mg/L)", "Calcium", GenreUnite::mg_l, ""},
             Cas{"pH, field", "pH", GenreUnite::aucune, ""},
             Cas{"Alkalinity, filtered, field (mg/L as CaCO3)", "Alkalinity", GenreUnite::mg_l, "CACO3"},
             Cas{"Specific conductance (uS/cm at 25 deg C)", "Specific conductance", GenreUnite::us_cm, ""},
             Cas{"NO3-N", "NO3", GenreUnite::aucune, "N"},
             Cas{"Nitrate as N (mg/L)", "Nitrate", GenreUnite::mg_l, "N"},
             Cas{"PO4_P", "PO4", GenreUnite::aucune, "P"},
             // Brackets that hold no unit stay in the name.
             Cas{"Fe(II)", "Fe(II)", GenreUnite::aucune, ""},
             Cas{"Potentiel en Hydrogène (pH)", "Potentiel en Hydrogène", GenreUnite::unites_ph, ""},
             Cas{"Nitrates (NO3)", "Nitrates (NO3)", GenreUnite::aucune, ""},
             Cas{"Conductivité à 25°C", "Conductivité à 25°C", GenreUnite::aucune, ""},
             // A qualifier the program does not know keeps the header whole.
             Cas{"Iron, suspended (ug/L)", "Iron, suspended", GenreUnite::ug_l, ""},
             // Element symbols ending with N or P are no forms.
             Cas{"Mn", "Mn", GenreUnite::aucune, ""},
             Cas{"TKN", "TKN", GenreUnite::aucune, ""},
         }) {
        const EnteteAnalysee a = analyser_entete(u8(c.entete));
        EXPECT_EQ(a.nom, u8(c.nom)) << c.entete;
        EXPECT_EQ(a.unite.genre, c.genre) << c.entete;
        EXPECT_EQ(a.unite.forme, u8(c.forme)) << c.entete;
    }
}

} // namespace
