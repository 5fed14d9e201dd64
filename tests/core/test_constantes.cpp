/*
 * Checks the table of equilibrium constants: where its rows come from, how log K is computed at a
 * temperature, and how the ion table is filled. Most tests load a folder with
 * initialiser_constantes, which fills one global grid from a saved comma file, a WATEQ4F database
 * or the built-in rows, then look rows up by key or mineral name. Results are compared with
 * tabulated values and with PHREEQC printouts. Each load replaces the grid's content, so row
 * numbers must be looked up again afterwards.
 */
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/dossier_programme_test.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString partage = QString::fromUtf8(chemins_test::donnees);
const QString donnees = QString::fromUtf8(chemins_test::donnees);

Grille& cst()
{
    // This is the live grid, not a copy: what a test writes here is what the next calculation
    // reads.
    return constantes().equilibres;
}
int col(const char16_t* nom)
{
    // Columns are found by header text, so the tests do not depend on column order.
    return cst().colonneEntete(QString::fromUtf16(nom));
}

// What the constants window's label says of a file read.
QString source(const QString& dossier, const char* nom)
{
    // Native separators are needed because the expected label is compared as plain text, and a
    // path is written differently on Windows.
    return QStringLiteral("de ") + QDir::toNativeSeparators(QDir(dossier).filePath(QString::fromLatin1(nom)));
}

// Returns the first row whose mineral name matches exactly, or -1. Case matters: "Calcite" comes
// from the database and "calcite" is the built-in row, and one test relies on telling them apart.
// Row 0 holds the headers and is skipped.
int ligne_mineral(const QString& nom)
{
    for (int r = 1; r < cst().RowCount(); ++r)
        if (cst().Cells(col(u"minéral_ions"), r) == nom) return r;
    return -1;
}

// A row of the constants grid set by hand: Log(K(25)), dH and A..E.
int ligne_manuelle(const char* log_K25, const char* dH, std::array<const char*, 5> coef)
{
    // Rows count from 0, so the old row count is the index of the added row. Rows made here share
    // the key "Kessai", so callers must use the returned index, not a search by key.
    const int r = cst().RowCount();
    cst().setRowCount(r + 1);
    cst().setCells(col(u"cste"), r, QStringLiteral("Kessai"));
    cst().setCells(col(u"Log(K(25))"), r, QString::fromLatin1(log_K25));
    cst().setCells(col(u"dH[kcal/Mol]"), r, QString::fromLatin1(dH));
    const char16_t* lettres[] = {u"A", u"B", u"C", u"D", u"E"};
    // An empty text and "0" are not the same input: the coefficients given decide which formula
    // calcul_log_K applies.
    for (size_t k = 0; k < 5; ++k)
        cst().setCells(col(lettres[k]), r, QString::fromLatin1(coef[k]));
    return r;
}

// What PHREEQC printed with the WATEQ4F database: log K of each phase at the
// temperature of the solution.
struct SortiePhreeqc {
    QString nom;
    // Stays at 25 °C when the input file has no "temp" line.
    double T = 25;
    QMap<QString, double> log_K;
};

// Builds one record per .pqo printout, in name order. The temperature comes from the .pqi input
// file of the same name, and the log K values come from the printout itself.
std::vector<SortiePhreeqc> sorties_phreeqc()
{
    std::vector<SortiePhreeqc> r;
    const QDir d(partage + QStringLiteral("/phreeqc_outputs"));
    for (const QString& f : d.entryList({QStringLiteral("*.pqo")}, QDir::Files, QDir::Name)) {
        SortiePhreeqc s;
        s.nom = f;
        const QString pqi = d.filePath(QString(f).replace(QStringLiteral(".pqo"), QStringLiteral(".pqi")));
        for (const QString& l : decouper_lignes(lire_fichier_texte(pqi).texte))
            if (l.trimmed().startsWith(QLatin1String("temp")))
                s.T = l.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1).toDouble();
        // Lines before the saturation heading can have the same shape as a phase line, so nothing
        // is stored until the heading is met. The flag is then kept to the end of the file, and a
        // phase met twice keeps its last value.
        bool dans_indices = false;
        // Matches an indented name followed by three numbers and a blank; the third number is log
        // K. From "  Calcite  0.10  -8.38  -8.48  CaCO3" the name is Calcite and the stored value
        // is -8.48.
        static const QRegularExpression phase(
            QStringLiteral(R"(^\s+(\S+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s)"));
        for (const QString& l : decouper_lignes(lire_fichier_texte(d.filePath(f)).texte)) {
            if (l.contains(QLatin1String("Saturation indices"))) dans_indices = true;
            const auto m = phase.match(l);
            if (dans_indices && m.hasMatch()) s.log_K.insert(m.captured(1), m.captured(4).toDouble());
        }
        r.push_back(s);
    }
    return r;
}

class Constantes_ : public ::testing::Test {
protected:
    // The tests compare cell texts such as "-1.47", which would differ on a system with a decimal
    // comma. The setting is global, so TearDown gives it back to the system.
    void SetUp() override { definir_separateur_decimal(QLatin1Char('.')); }
    void TearDown() override { separateur_decimal_du_systeme(); }
    // A new folder for each test, empty at first, so loading from it falls back on the built-in
    // rows until a test puts a file there.
    QTemporaryDir vide;
};

TEST_F(Constantes_, SansFichierLesLignesLivreesDonnentLesValeursDeLaBase)
{
    // An empty origin is the sign that no file was used.
    initialiser_constantes(vide.path(), 25);
    EXPECT_TRUE(constantes().origine.isEmpty());
    EXPECT_EQ(constantes().texte_nb_constantes, QStringLiteral("10"));
    // log K at 25 °C as tabulated in the WATEQ4F database (log_k lines).
    const std::pair<const char16_t*, double> cas[] = {
        {u"K0", -1.468}, {u"K1", -6.351}, {u"K2", -10.329}, {u"Kc", -8.48},   {u"kr", -8.336},
        {u"Kd", -16.54}, {u"Kg", -4.58},  {u"Ka", -4.36},   {u"Ki13", -9.83}, {u"Ki14", -23.0},
    };
    // Keys are looked up without regard to case: "kr" here and "Kr" elsewhere reach the same
    // constant. The temperature is in kelvin, 25 + 273.15 = 298.15.
    for (auto [cle, attendu] : cas)
        EXPECT_NEAR(log_K_cle(QString::fromUtf16(cle), 298.15), attendu, 0.01)
            << QString::fromUtf16(cle).toStdString();
    EXPECT_EQ(cst().Cells(col(u"Log(K(25))"), 1), QStringLiteral("-1.47"));
    EXPECT_EQ(log_K_cle(u"Kx", 298.15), 0); // no such constant
}

TEST_F(Constantes_, LignesLivreesEtLuesContrePhreeqc)
{
    const auto sorties = sorties_phreeqc();
    // Without this stop, an empty folder would leave the loops below with nothing to compare and
    // the test would pass.
    ASSERT_EQ(sorties.size(), 3u);
    // Built-in rows: the dolomite row is the disordered one, K0 is CO2(g).
    const std::pair<const char*, const char16_t*> livrees[] = {
        {"Calcite", u"Kc"},   {"Aragonite", u"Kr"},   {"Gypsum", u"Kg"},
        {"Anhydrite", u"Ka"}, {"Dolomite(d)", u"Kd"}, {"CO2(g)", u"K0"},
    };
    initialiser_constantes(vide.path(), 25);
    // A phase absent from a printout reads as 0 from the map, so it is compared with 0 and not
    // skipped.
    for (const SortiePhreeqc& s : sorties)
        for (auto [phase, cle] : livrees)
            EXPECT_NEAR(log_K_cle(QString::fromUtf16(cle), s.T + 273.15),
                        s.log_K.value(QString::fromLatin1(phase)), 0.02)
                << s.nom.toStdString() << ' ' << phase;

    // From here the rows come from the database, where Kd is the ordered "Dolomite" and no longer
    // the disordered one of the built-in rows.
    initialiser_constantes(partage, 25);
    EXPECT_EQ(constantes().origine, source(partage, "wateq4f.dat"));
    const std::pair<const char*, const char16_t*> lues[] = {
        {"Calcite", u"Kc"},   {"Aragonite", u"Kr"}, {"Gypsum", u"Kg"},
        {"Anhydrite", u"Ka"}, {"Dolomite", u"Kd"},
    };
    for (const SortiePhreeqc& s : sorties) {
        const double Tk = s.T + 273.15;
        for (auto [phase, cle] : lues)
            EXPECT_NEAR(log_K_cle(QString::fromUtf16(cle), Tk), s.log_K.value(QString::fromLatin1(phase)),
                        0.02)
                << s.nom.toStdString() << ' ' << phase;
        // These phases are reached by mineral name and row number, which tests calcul_log_K
        // without the key lookup.
        for (const char* phase :
             {"CO2(g)", "Dolomite(d)", "Magnesite", "Quartz", "Chalcedony", "Brucite", "Halite"}) {
            const int r = ligne_mineral(QString::fromLatin1(phase));
            ASSERT_GT(r, 0) << phase;
            EXPECT_NEAR(calcul_log_K(r, Tk), s.log_K.value(QString::fromLatin1(phase)), 0.02)
                << s.nom.toStdString() << ' ' << phase;
        }
    }
}

TEST_F(Constantes_, LectureDeLaBaseWateq4f)
{
    initialiser_constantes(partage, 25);
    // Silica from SOLUTION_SPECIES 13 and 14, with their analytic expressions.
    const int r13 = ligne_constante(u"Ki13");
    ASSERT_GT(r13, 3);
    EXPECT_EQ(cst().Cells(col(u"minéral_ions"), r13), QStringLiteral("H3SiO4-"));
    EXPECT_EQ(cst().Cells(col(u"équilibre"), r13), QStringLiteral("H4SiO4 = H3SiO4- + H+"));
    EXPECT_EQ(cst().Cells(col(u"A"), r13), QStringLiteral("-302.3724"));
    EXPECT_EQ(cst().Cells(col(u"E"), r13), QStringLiteral("-1119669"));
    // The displayed number counts the header row too, so it is the row index plus one.
    EXPECT_EQ(cst().Cells(col(u"n°"), r13), QString::number(r13 + 1));
    EXPECT_NEAR(log_K_cle(u"Ki14", 298.15), -23.0, 0.01);
    // The disordered dolomite gets a key of its own, which leaves Kd to the ordered one.
    EXPECT_EQ(cst().Cells(col(u"cste"), ligne_mineral(QStringLiteral("Dolomite(d)"))),
              QStringLiteral("Kp11"));
    EXPECT_EQ(cst().Cells(col(u"cste"), ligne_mineral(QStringLiteral("CO2(g)"))), QStringLiteral("KCO2"));
    // The species end where PHASES begins.
    const int derniere = constantes().derniere_ligne_especes;
    EXPECT_EQ(cst().Cells(col(u"minéral_ions"), derniere + 1), QStringLiteral("H2O(g)"));
    EXPECT_GT(derniere, r13);
    // "delta_h -44.03 kJ" is stored in kcal.
    const int h2o = ligne_mineral(QStringLiteral("H2O(g)"));
    ASSERT_GT(h2o, 0);
    // -44.03 / 4.184 is about -10.523 kcal. The tolerance allows for the rounding of the stored
    // text.
    EXPECT_NEAR(str_en_reel(cst().Cells(col(u"dH[kcal/Mol]"), h2o)), -44.03 / 4.184, 1e-4);
    // The header row is not a constant, hence the minus one.
    EXPECT_EQ(constantes().texte_nb_constantes, QString::number(cst().RowCount() - 1));
}

TEST_F(Constantes_, DispositionTabulationEtEntreesTronquees)
{
    const QString tab = donnees + QStringLiteral("/cst_tab/wateq4f.dat");
    EXPECT_TRUE(contient_tabulation(tab));
    EXPECT_FALSE(contient_tabulation(partage + QStringLiteral("/wateq4f.dat")));
    // A file that cannot be opened counts as having no tabulation.
    EXPECT_FALSE(contient_tabulation(vide.filePath(QStringLiteral("absent.dat"))));

    initialiser_constantes(donnees + QStringLiteral("/cst_tab"), 25);
    EXPECT_EQ(constantes().origine, source(donnees + QStringLiteral("/cst_tab"), "wateq4f.dat"));
    // "-analytic" in a TAB file is read; the entry of EXCHANGE_SPECIES is not.
    EXPECT_EQ(cst().Cells(col(u"B"), ligne_constante(u"Ki13")), QStringLiteral("-0.050698"));
    EXPECT_NEAR(log_K_cle(u"Ki13", 298.15), -9.83, 0.01);
    // 345.15 K is 72 °C. Agreement away from 25 °C shows that the temperature terms were read, not
    // just the constant.
    EXPECT_NEAR(log_K_cle(u"Kc", 345.15), -8.89, 0.02); // PHREEQC at 72 °C
    EXPECT_EQ(cst().Cells(col(u"cste"), ligne_mineral(QStringLiteral("Dolomite(d)"))),
              QStringLiteral("Kp11"));
    // A blank-separated value on a TAB line; 52.2 kJ is the database's 12.48 kcal.
    const int nh3 = ligne_constante(u"Ki26");
    ASSERT_GT(nh3, 0);
    EXPECT_EQ(cst().Cells(col(u"Log(K(25))"), nh3), QStringLiteral("-9.252"));
    // 52.2 / 4.184 is about 12.476, within 0.01 of 12.48.
    EXPECT_NEAR(str_en_reel(cst().Cells(col(u"dH[kcal/Mol]"), nh3)), 12.48, 0.01);
    // Missing from the file: the built-in dolomite, aragonite, gypsum, anhydrite, Ki14.
    for (const char16_t* cle : {u"Kd", u"Kr", u"Kg", u"Ka", u"Ki14", u"K1"})
        EXPECT_GT(ligne_constante(cle), 0) << QString::fromUtf16(cle).toStdString();

    // The calcite entry stops after its reaction: no constant, so the built-in one.
    initialiser_constantes(donnees + QStringLiteral("/cst_tronque"), 25);
    const int kc = ligne_constante(u"Kc");
    ASSERT_GT(kc, 0);
    // The lower-case name proves that the row is the built-in one. The search for "Calcite" at the
    // end confirms that the cut entry left no row behind.
    EXPECT_EQ(cst().Cells(col(u"minéral_ions"), kc), QStringLiteral("calcite"));
    EXPECT_NEAR(log_K_cle(u"Kc", 298.15), -8.48, 0.01);
    EXPECT_NEAR(log_K_cle(u"Kg", 298.15), -4.58, 1e-9); // log_k alone: a constant
    // With neither dH nor coefficients there is nothing to vary with temperature, so 72 °C gives
    // the same value as 25 °C.
    EXPECT_NEAR(log_K_cle(u"Kg", 345.15), -4.58, 1e-9);
    EXPECT_EQ(ligne_mineral(QStringLiteral("Calcite")), -1);
}

TEST_F(Constantes_, FichierAbsentOuIllisibleLaisseLaGrille)
{
    initialiser_constantes(vide.path(), 25);
    // The row count is kept to show that a failed reader returns false without adding or removing
    // rows.
    const int lignes = cst().RowCount();
    EXPECT_FALSE(traite_wateq4f_espace(vide.filePath(QStringLiteral("wateq4f.dat"))));
    EXPECT_FALSE(traite_wateq4f_tab(vide.filePath(QStringLiteral("wateq4f.dat"))));
    EXPECT_FALSE(lire_wateq4f_comma(vide.filePath(QStringLiteral("wateq4f_comma.dat"))));
    EXPECT_FALSE(lire_wateq4f_comma(donnees + QStringLiteral("/cst_comma_invalide/wateq4f_comma.dat")));
    EXPECT_EQ(cst().RowCount(), lignes);
    // A comma file that is no constants table: the next source is used.
    initialiser_constantes(donnees + QStringLiteral("/cst_comma_invalide"), 25);
    EXPECT_TRUE(constantes().origine.isEmpty());
    EXPECT_NEAR(log_K_cle(u"Ka", 298.15), -4.36, 0.01);
}

TEST_F(Constantes_, FichierDeConstantesSauveEtRelu)
{
    initialiser_constantes(donnees + QStringLiteral("/cst_comma"), 10);
    EXPECT_EQ(constantes().origine, source(donnees + QStringLiteral("/cst_comma"), "wateq4f_comma.dat"));
    const int kc = ligne_constante(u"Kc");
    EXPECT_EQ(cst().Cells(col(u"minéral_ions"), kc), QStringLiteral("calcite de test"));
    EXPECT_EQ(cst().Cells(col(u"équilibre"), 1), QStringLiteral("H2O + CO2  <=> H2CO3"));
    // The worked example: A empty, dH -2.297, Log(K(25)) -8.48.
    EXPECT_NEAR(log_K_cle(u"Kc", 298.15), -8.48, 1e-9);
    // Van't Hoff at 10 °C: the dH of -2.297 kcal adds about 0.089 to -8.48, which gives -8.391.
    EXPECT_NEAR(log_K_cle(u"Kc", 283.15), -8.391, 0.001);
    EXPECT_GT(ligne_constante(u"Ki14"), 0); // completed from the built-in rows

    initialiser_constantes(partage, 72);
    // The text is copied before the grid is loaded again. Both loads use 72 °C because this column
    // depends on the temperature.
    const QString attendu = cst().Cells(col(u"Log(K(T))"), ligne_constante(u"Kd"));
    const int lignes = cst().RowCount();
    // The writer returns an error text, so an empty result means success. The file goes into the
    // folder loaded next, where it is picked up under its own name.
    ASSERT_TRUE(ecrire_wateq4f_comma(vide.filePath(QStringLiteral("wateq4f_comma.dat"))).isEmpty());
    initialiser_constantes(vide.path(), 72);
    EXPECT_EQ(constantes().origine, source(vide.path(), "wateq4f_comma.dat"));
    EXPECT_EQ(cst().RowCount(), lignes);
    EXPECT_EQ(cst().Cells(col(u"Log(K(T))"), ligne_constante(u"Kd")), attendu);
}

TEST_F(Constantes_, FormesDeCalculDeLogK)
{
    initialiser_constantes(vide.path(), 25);
    // van't Hoff, constant, analytic with A = 0 (log10(300) = 2.4771213).
    const int vh = ligne_manuelle("-8.48", "-2.297", {"", "", "", "", ""});
    const int fixe = ligne_manuelle("-3.5", "", {"0", "", "", "", ""});
    const int a_nul = ligne_manuelle("-1", "2", {"0", "0.01", "", "1", ""});
    const int loin = ligne_manuelle("-5000", "", {"", "", "", "", ""});
    EXPECT_NEAR(calcul_log_K(vh, 298.15), -8.48, 1e-9);
    EXPECT_NEAR(calcul_log_K(vh, 283.15), -8.391, 0.001);
    EXPECT_NEAR(calcul_log_K(fixe, 350), -3.5, 1e-12);
    // A is 0 but B and D are not, so the analytic form applies: 0.01 * 300 + 1 * log10(300) =
    // 5.4771. The -1 and the dH of that row play no part.
    EXPECT_NEAR(calcul_log_K(a_nul, 300), 0.01 * 300 + 2.4771213, 1e-6);
    // Coefficients without dH: the analytic form, not the 25 °C constant.
    const int sans_dH = ligne_manuelle("-9", "", {"1", "0.01", "", "", ""});
    EXPECT_NEAR(calcul_log_K(sans_dH, 300), 1 + 0.01 * 300, 1e-9);
    // A key edited in the grid is found under its new name at once.
    const int kc = ligne_constante(u"Kc");
    cst().setCells(col(u"cste"), kc, QStringLiteral("Kz"));
    // The lookup has to follow the current cell text: the new key is found, in either case, and
    // the old one is gone at once.
    EXPECT_EQ(ligne_constante(u"kz"), kc);
    EXPECT_EQ(ligne_constante(u"Kc"), -1);
    cst().setCells(col(u"cste"), kc, QStringLiteral("Kc"));
    // log K is limited in size to 4000, so -5000 becomes -4000.
    EXPECT_EQ(calcul_log_K(loin, 300), -4000); // the sign is kept
    // The header row and a row past the end give 0 instead of reading cells that hold no constant.
    EXPECT_EQ(calcul_log_K(0, 300), 0);
    EXPECT_EQ(calcul_log_K(cst().RowCount(), 300), 0);

    calcul_tous_les_KT(-300); // below 0 K: 25 °C
    const QString a_25 = cst().Cells(col(u"Log(K(T))"), ligne_constante(u"Kc"));
    EXPECT_EQ(cst().Cells(col(u"Log(K(T))"), loin), QStringLiteral("-4000"));
    // 10 to the power -4000 is far below the smallest double, so K itself is written as 0.
    EXPECT_EQ(cst().Cells(col(u"K(T)"), loin), QStringLiteral("0"));
    // The report names the row that went over the limit, its number set between two program
    // messages.
    EXPECT_EQ(constantes().rapport, ww(514) + QString::number(loin) + ww(515));
    EXPECT_EQ(cst().Cells(col(u"Log(K(T))"), fixe), QStringLiteral("-3.5"));
    // 10 to the power -3.5 is 0.0003162278.
    EXPECT_EQ(cst().Cells(col(u"K(T)"), fixe), QStringLiteral("0.0003162278"));
    calcul_tous_les_KT(25);
    // The text kept from the -300 call must equal the one for 25 °C, which proves the fallback
    // temperature.
    EXPECT_EQ(cst().Cells(col(u"Log(K(T))"), ligne_constante(u"Kc")), a_25);
    EXPECT_NEAR(str_en_reel(a_25), -8.48, 0.001);
}

TEST_F(Constantes_, TableDesIons)
{
    // The table is global and is emptied first, so the values checked below must come from this
    // load.
    constantes().table_ions = {};
    initialiser_constantes(vide.path(), 25);
    struct Cas {
        int k;
        const char16_t* nom;
        double masse;
        int charge;
        double conductance;
        double rayon;
        double b;
    };
    const Cas cas[] = {
        {1, u"Cl", 35.453, -1, 68, 5, 0.05},
        {4, u"SO4", 96.0576, -2, 76, 5, -0.04}, // the WATEQ Debye-Hückel size
        {9, u"Ca", 40.08, 2, 56, 5, 0.165},
        {16, u"Mn", 54.9, 2, 0, 9, 0},
        {19, u"SiO2", 60.0843, 0, 0, 0, 0},
        {23, u"H3O+", 19.02322, 1, 349.85, 0, 0},
        {31, u"S2-", 32.065, -2, 70, 0, 0},
    };
    for (const Cas& c : cas) {
        const fiche_ion& f = constantes().table_ions[static_cast<size_t>(c.k)];
        EXPECT_EQ(f.numero, c.k);
        EXPECT_EQ(f.nom, QString::fromUtf16(c.nom));
        EXPECT_DOUBLE_EQ(f.masse_molaire, c.masse);
        EXPECT_EQ(f.charge, c.charge);
        EXPECT_DOUBLE_EQ(f.conductance, c.conductance);
        EXPECT_DOUBLE_EQ(f.rayon, c.rayon);
        EXPECT_DOUBLE_EQ(f.coef_b, c.b);
    }
    // A conductance of 0 goes with a blank text in the table, so the number alone does not show
    // that the cell was empty.
    EXPECT_EQ(constantes().table_ions[16].conductance_texte, QStringLiteral(" "));
    // Slot 0 stays unnamed, since the ions start at 1.
    EXPECT_EQ(constantes().table_ions[0].nom, QString());
    EXPECT_EQ(indice_ion(QStringLiteral("HCO3")), 20);
    // An edit of the ion grid reaches the table when it is read again.
    constantes().ions.setCells(1, 9, QStringLiteral("40.078"));
    lire_cond_specifique();
    EXPECT_DOUBLE_EQ(constantes().table_ions[9].masse_molaire, 40.078);
}

TEST_F(Constantes_, ProduitIoniqueDeLEauSuivantLaTemperature)
{
    // log Kw of the standard tables at 0, 25, 60 and 90 °C.
    const std::pair<double, double> cas[] = {{0, -14.94}, {25, -14.00}, {60, -13.03}, {90, -12.43}};
    // Run once with the built-in rows and once with the database, since log_Kw must agree with the
    // tables in both cases.
    for (const QString& dossier : {vide.path(), partage}) {
        initialiser_constantes(dossier, 25);
        for (auto [T, attendu] : cas)
            EXPECT_NEAR(log_Kw(T + 273.15), attendu, 0.01) << dossier.toStdString() << ' ' << T;
    }
    // Read from the database, the expression is the database's own row.
    const int eau = ligne_mineral(QStringLiteral("OH-"));
    ASSERT_GT(eau, 0);
    EXPECT_EQ(cst().Cells(col(u"équilibre"), eau), QStringLiteral("H2O = OH- + H+"));
    // Changing A moves the result at 25 °C from -14.00 to -13.00, so log_Kw reads the grid row at
    // each call and not a fixed expression.
    cst().setCells(col(u"A"), eau, QStringLiteral("-282.971"));
    EXPECT_NEAR(log_Kw(298.15), -13.00, 0.01);
}

// Where the program takes its constants: the user's folder first, then the
// data shipped beside the program; the label names the file used.
struct CasSources {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* nom;
    std::vector<const char*> utilisateur, livre; // files present in each folder
    // Null when the built-in rows are expected; fichier is then null as well and must not be used.
    const char* dossier;                         // "utilisateur", "livre" or none
    const char* fichier;
};

class SourcesDesConstantes : public Constantes_, public ::testing::WithParamInterface<CasSources> {};

TEST_P(SourcesDesConstantes, DossierUtilisateurPuisDonneesLivrees)
{
    const CasSources& c = GetParam();
    DossierProgrammeTemporaire programme;
    const QString livre = programme.chemin(QStringLiteral("livre"));
    ASSERT_TRUE(QDir().mkpath(livre));
    const QString utilisateur = rep_programme();
    // The file name decides which folder it is copied from. A failed ASSERT leaves just this
    // lambda: the test is marked as failed but goes on. QFile::copy does not overwrite, so a
    // target that already exists is a failure too.
    auto copier = [](const char* nom, const QString& dossier) {
        const QString depuis = QString::fromLatin1(nom) == QLatin1String("wateq4f.dat")
                                   ? partage + QStringLiteral("/wateq4f.dat")
                                   : donnees + QStringLiteral("/cst_comma/wateq4f_comma.dat");
        ASSERT_TRUE(QFile::copy(depuis, QDir(dossier).filePath(QString::fromLatin1(nom)))) << nom;
    };
    for (const char* f : c.utilisateur)
        copier(f, utilisateur);
    for (const char* f : c.livre)
        copier(f, livre);

    initialiser_constantes_programme(25);
    // Returns before the code below can use the null names.
    if (!c.dossier) {
        EXPECT_TRUE(constantes().origine.isEmpty());
        EXPECT_NEAR(log_K_cle(u"Kd", 298.15), -16.54, 0.01); // the built-in rows
        return;
    }
    const QString dossier = QLatin1String(c.dossier) == QLatin1String("livre") ? livre : utilisateur;
    // When both folders hold the same database the values are identical, so the label is what
    // tells which copy was read.
    EXPECT_EQ(constantes().origine, source(dossier, c.fichier));
}

// The cases run from no file at all to a saved comma file in the user's folder, which must win
// over the shipped database.
INSTANTIATE_TEST_SUITE_P(
    Constantes, SourcesDesConstantes,
    ::testing::Values(
        CasSources{"Aucune", {}, {}, nullptr, nullptr},
        CasSources{"BaseLivree", {}, {"wateq4f.dat"}, "livre", "wateq4f.dat"},
        CasSources{"CopieDeLUtilisateur", {"wateq4f.dat"}, {"wateq4f.dat"}, "utilisateur", "wateq4f.dat"},
        CasSources{"ConstantesSauveesAvantLaBase",
                   {"wateq4f_comma.dat"},
                   {"wateq4f.dat"},
                   "utilisateur",
                   "wateq4f_comma.dat"}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Constantes_, LaConstructionLivreLaBase)
{
    // A fresh build computes with the database without any file copied by hand.
    DossierProgrammeTemporaire programme;
    // Set after the temporary program folder is in place, so that this choice of shipped data is
    // the one in force when the constants are loaded.
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    initialiser_constantes_programme(25);
    EXPECT_EQ(constantes().origine, source(QString::fromUtf8(chemins_test::donnees_livrees), "wateq4f.dat"));
    // -17.09 against -16.54 for the built-in row: the gap is far wider than the tolerance, so a
    // silent fallback would fail here.
    EXPECT_NEAR(log_K_cle(u"Kd", 298.15), -17.09, 0.01); // ordered dolomite, not the built-in row
}

} // namespace
