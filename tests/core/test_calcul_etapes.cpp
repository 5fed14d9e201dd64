#include "core/calcul_etapes.h"
#include "core/calcul_etat.h"
#include "core/constantes.h"
#include "core/fixture_tableau.h"
#include "core/langue.h"
#include "core/separateurs.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

struct Ion {
    const char16_t* nom;
    double mg_l;
};

// A row set up as the earlier stages leave it: every species loaded with its
// activity equal to its concentration (gamma 1), the sums made.
class Etapes : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        definir_separateur_decimal(QLatin1Char('.'));
        initialiser_constantes(vide.path(), 25); // built-in constants, ion table filled
        legende.setRowCount(31);
    }
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        TableauNeuf::TearDown();
    }

    EtatCalcul cadre(int ligne, double pH, const std::vector<Ion>& ions, double T = 25)
    {
        EtatCalcul e;
        e.options = &options;
        e.grille = &grille();
        e.legende = &legende;
        e.alea.seed(options.graine);
        e.ligne = ligne;
        e.pH = pH;
        e.T_celsius = T;
        e.T_kelvin = T + 273.15;
        for (const Ion& i : ions) {
            const QString nom = QString::fromUtf16(i.nom);
            const fiche_ion& ion = constantes().table_ions[static_cast<size_t>(indice_ion(nom))];
            fiche_calcul& f = e.especes[static_cast<size_t>(indice_ion(nom))];
            f.mg_l = i.mg_l;
            f.mmol = i.mg_l / ion.masse_molaire;
            f.meq = std::abs(ion.charge) * f.mmol;
            f.activite = f.mmol;
            (ion.charge > 0 ? e.somme_cations : e.somme_anions) += ion.charge != 0 ? f.meq : 0;
            e.TDS_somme += i.mg_l;
            e.force_ionique += f.mmol / 1000 * ion.charge * ion.charge / 2;
            grille().setCells(indice(nom), ligne, FloatToStr(i.mg_l));
        }
        return e;
    }
    void ecrire(int ligne, const char16_t* nom, const char* texte)
    {
        grille().setCells(indice(QString::fromUtf16(nom)), ligne, QString::fromUtf8(texte));
    }
    QString cellule(int ligne, const char16_t* nom)
    {
        return grille().Cells(indice(QString::fromUtf16(nom)), ligne);
    }
    // Field n of a multi-field cell, as text and as number.
    QString champ(int ligne, const char16_t* nom, int n = 1)
    {
        return trim_gauche_droite(extrait_barre(cellule(ligne, nom), n));
    }
    double nombre(int ligne, const char16_t* nom, int n = 1) { return str_en_reel(champ(ligne, nom, n)); }
    QStringList rangee(int ligne)
    {
        QStringList r;
        for (int c = 0; c < grille().ColCount(); ++c)
            r.append(grille().Cells(c, ligne));
        return r;
    }

    QTemporaryDir vide;
    OptionsCalcul options;
    Grille legende{4, 31};
};

// 10 mmol/L of HCO3 alone at pH 7 and 25 °C. By hand, with the textbook
// constants log K0 = -1.47, log K1 = -6.35, log K2 = -10.33:
//   log H2CO3 = log(0.01) - 7 + 6.35 = -2.65    H2CO3 = 2.239 mmol/L
//   log pCO2 = -2.65 + 1.47 = -1.18              pCO2 = 0.0661 atm
//   log aCO3 = -2 - 10.33 + 7 = -5.33            CO3 = 4.677e-3 mmol/L = 0.2807 mg/L
//   alpha0 = 1 / (1 + 4.4668 + 0.0021) = 0.1829, alpha1 = 1 / (1 + 0.2239 + 0.0005) = 0.8168,
//   alpha2 = alpha1 x K2 / H = 3.82e-4; CT = 10 / (0.8168 + 0.00076) = 12.23 mmol/L
//   carbon for 14C: Q = 12 x 2.239 + 12 x 10 + 12 x 0.2807 / 60 = 146.9 mg/L, V = 3000 / Q = 20.4 L,
//   HCO3 alone 3000 / 120 = 25.0 L; for 13C 12 / 120 x 1000 = 100 mL.
TEST_F(Etapes, SystemeCarbonateEtPrelevements)
{
    const int r = ajouter_analyse({});
    EtatCalcul e = cadre(r, 7, {{u"HCO3", 610.171}});
    etape_carbonate(e);
    EXPECT_NEAR(nombre(r, u"H2CO3 éq.[mmol/L]"), 2.239, 0.03);
    EXPECT_NEAR(nombre(r, u"H2CO3 éq.[mmol/L]", 2), 2.239 * 62.025, 2);
    EXPECT_NEAR(nombre(r, u"pCO2 éq.[atm]"), 0.0661, 0.001);
    EXPECT_NEAR(nombre(r, u"pCO2 éq.[atm]", 2), -1.18, 0.01);
    EXPECT_NEAR(nombre(r, u"CO3calc", 2), 0.2807, 0.004);
    EXPECT_NEAR(nombre(r, u"_H2CO3", 2), 0.183, 0.002);
    EXPECT_NEAR(nombre(r, u"_HCO3", 2), 0.817, 0.002);
    EXPECT_NEAR(nombre(r, u"_CO3", 2), 0.000, 0.001);
    EXPECT_NEAR(e.alpha0 + e.alpha1 + e.alpha2, 1, 1e-12);
    EXPECT_NEAR(nombre(r, u"_TAC"), 10.0, 0.001); // TAC empty: the HCO3 mmol twice
    EXPECT_NEAR(nombre(r, u"_TAC", 2), 10.0, 0.001);
    EXPECT_NEAR(nombre(r, u"CMTD"), 12.23, 0.15);
    EXPECT_NEAR(e.CT, 12.23, 0.15);
    EXPECT_TRUE(champ(r, u"CMTD", 3).startsWith(QStringLiteral("k0=")));

    etape_redox_isotopes(e);
    const QString c14 = cellule(r, u"C14calc");
    EXPECT_TRUE(c14.simplified().contains(QStringLiteral("( HCO3 seul => 25.0 L )"))) << c14.toStdString();
    EXPECT_NEAR(str_en_reel(c14), 20.4, 0.2);
    EXPECT_TRUE(cellule(r, u"C13calc").simplified().contains(QStringLiteral("( HCO3 seul => 100 mL )")))
        << cellule(r, u"C13calc").toStdString();
}

// Ca, Mg, Na, K, Cl, SO4 1 mmol/L each, HCO3 3 mmol/L, Sr and Br 0.01 mmol/L.
// meq: cations Ca 2 + Mg 2 + Na 1 + K 1 + Sr 0.02 = 6.02, anions Cl 1 + SO4 2 + HCO3 3 + Br 0.01 = 6.01.
TEST_F(Etapes, DureteRapportsDurovEtBilanNul)
{
    const int r = ajouter_analyse({});
    EtatCalcul e = cadre(r, 7.5,
                         {{u"Ca", 40.08},
                          {u"Mg", 24.305},
                          {u"Na", 22.98977},
                          {u"K", 39.0983},
                          {u"Cl", 35.453},
                          {u"SO4", 96.0576},
                          {u"HCO3", 3 * 61.0171},
                          {u"Sr", 0.8762},
                          {u"Br", 0.79904}});
    e.c25_mesuree = e.cond_calculee = 500;
    etape_carbonate(e);
    const std::pair<const char16_t*, const char*> attendus[] = {
        {u"dureté[°THf]", "20"},     // 10 x (1 + 1)
        {u"IEB", "-1.000"},          // 1 - (1 + 1) / 1
        {u"Cl/Cl+HCO3", "0.2500"},   // 1 / (1 + 3)
        {u"Na+K/Na+K+Ca", "0.5000"}, // 2 / (2 + 2)
        {u"Mg/Ca", "1.000"},
        {u"Ca/Mg", "1.000"},
        {u"Na/K", "1.000"},
        {u"Cl/Na", "1.000"},
        {u"Sr/Ca", "10.00"}, // 1000 x 0.01 / 1
        {u"Na+K", "2.000"},
        {u"Ca+Mg", "4.000"},
        {u"Ca+Mg-Na-K", "33.333 | 2.000"}, // 100 x 2 / 6
        {u"Durov_Y_NaK_Ca", "50.000"},     // 100 x (1 - (1 + 1 + 1) / 6)
        {u"HCO3+CO3-Cl-SO4", "0.000 | 0.000"},
        {u"Durov_X_SO4_HCO3", "58.333"},         // 100 x (1 - (0.5 + 2) / 6)
        {u"Br/Cl", "0.02254"},                   // 79.904 x 0.01 / 35.453
        {u"Act.Rés.Ca", "1.00000"},              // 3 - 2
        {u"Act.Rés.Ca+Mg", "-1.00000"},          // 1 - 2
        {u"Bal=0% si HCO3=", "184 |183.1"},      // 61.0171 x (3 + 6.02 - 6.01) = 183.66
        {u"Bal=0% si Ca=", "1.0 | 1.0 | 39.88"}, // f1 = 1.99 / 2, f2 = 1 (c25 = cCALC), 40.08 x 1.99 / 2
    };
    for (auto [nom, texte] : attendus)
        EXPECT_EQ(cellule(r, nom).simplified(), QString::fromUtf8(texte))
            << QString::fromUtf16(nom).toStdString();
    EXPECT_EQ(cellule(r, u"HCO3"), QStringLiteral("183.0513")); // option 4 not chosen

    // Ca missing: its ratios empty, no balance factor; HCO3 option 4 closes the balance.
    options.option_HCO3 = 4;
    const int r2 = ajouter_analyse({});
    EtatCalcul f = cadre(r2, 7, {{u"Na", 2 * 22.98977}, {u"HCO3", 61.0171}});
    etape_carbonate(f);
    for (const char16_t* nom : {u"Mg/Ca", u"Sr/Ca", u"Na+K/Na+K+Ca", u"dureté[°THf]", u"IEB", u"Br/Cl"})
        EXPECT_TRUE(cellule(r2, nom).isEmpty()) << QString::fromUtf16(nom).toStdString();
    EXPECT_EQ(trim_gauche_droite(cellule(r2, u"Bal=0% si Ca=")).left(1), QStringLiteral("-"));
    EXPECT_EQ(trim_gauche_droite(cellule(r2, u"HCO3")), QStringLiteral("122")); // 61.0171 x (1 + 2 - 1)
}

class EtapesSeparateur : public Etapes, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override
    {
        Etapes::SetUp();
        definir_separateur_decimal(QLatin1Char(GetParam()));
    }
};

TEST_P(EtapesSeparateur, FacteurUnEcritUnAvecLaVirgule)
{
    const int r = ajouter_analyse({});
    // f1 = (2 - 0) / 2 = 1; f2 = 1 + (0 - 0) / (56 x 2 x 1) = 1.
    EtatCalcul e = cadre(r, 7, {{u"Ca", 40.08}, {u"Cl", 70.906}});
    etape_carbonate(e);
    const bool virgule = GetParam() == ',';
    EXPECT_EQ(champ(r, u"Bal=0% si Ca=", 1), virgule ? QStringLiteral("1") : QStringLiteral("1.0"));
    EXPECT_EQ(champ(r, u"Bal=0% si Ca=", 2), virgule ? QStringLiteral("1,0") : QStringLiteral("1.0"));
}
SOUS_LES_DEUX_SEPARATEURS(EtapesSeparateur);

// pe = E / 1000 x F / (R T ln 10): 59.16 mV at 298.15 K is 0.05916 / 0.059159 = 1.000.
// Tritium with CO = 8.1 and T1/2 = 12.32 years: half of CO gives T1/2 = 12.3 years and
// 12.32 / ln 2 x (8.1 - 4.05) / 4.05 = 17.8 years.
// Ionic strength 0.015 mol/L is 15 mmol/L; 1000 µS/cm gives 16.23084 mmol/L.
TEST_F(Etapes, RedoxTritiumEtForceIonique)
{
    struct Cas {
        const char* eH;
        double pe; // NAN: the cell is emptied
        const char* tritium;
        const char* ages; // the two TAB-separated ages, trimmed and joined by "|"
    };
    const Cas cas[] = {
        {"59.16", 1.0, "4.05", "12.3|17.8"},
        {"0", 0.0, "8.1", "0.0|0.0"},
        {"59.16 | 3.00000", 1.0, "-2", "-"}, // a negative content has no logarithm
        {"", NAN, "", ""},
        {" | 1.00000", NAN, "0", ""},
    };
    for (const Cas& c : cas) {
        const int r = ajouter_analyse({{u"eH", c.eH}, {u"3H", c.tritium}, {u"age3H", "45.0 \t 12.0"}});
        EtatCalcul e = cadre(r, 7, {});
        e.force_ionique = 0.015;
        e.cond_calculee = 1000;
        etape_redox_isotopes(e);
        if (std::isnan(c.pe)) {
            EXPECT_TRUE(cellule(r, u"eH").isEmpty()) << c.eH;
        } else {
            EXPECT_EQ(champ(r, u"eH", 1), QString::fromUtf8(c.eH).section(QLatin1Char('|'), 0, 0).trimmed());
            EXPECT_NEAR(nombre(r, u"eH", 2), c.pe, 1e-4) << c.eH;
        }
        QStringList ages = cellule(r, u"age3H").split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        for (QString& a : ages)
            a = a.trimmed();
        EXPECT_EQ(ages.join(QLatin1Char('|')), QString::fromUtf8(c.ages)) << c.tritium;
        EXPECT_EQ(champ(r, u"FI", 1), QStringLiteral("15.00000"));
        EXPECT_EQ(champ(r, u"FI", 2), QStringLiteral("16.23084"));
    }
}

// e1..e5 at 298.15 K: -373/T + 0.19 = -1.0610; -9552/T + 24.1 = -7.9375;
// 9037/T - 22.73 = 7.5803; e3 - 2988000/T² + 7666.3/T - 2.4612 = -2.7814; -4232/T + 15.1 = 0.9058.
// With alpha 0.1829, 0.8168, 0.0004 (10 mmol/L HCO3 at pH 7):
//   open system: 0.1829 (-21 - 1.061) + 0.8168 (-21 + 7.9375) + 0.0004 (-21 - 2.78) = -14.72
//   gas for a measured -12: -12 - (-1.061 x 0.1829 + 7.9375 x 0.8168 + 7.5803 x 0.0004) = -18.29
TEST_F(Etapes, ModeleDuCarbone13)
{
    const int r = ajouter_analyse({{u"13C", "-12"}});
    EtatCalcul e = cadre(r, 7, {{u"HCO3", 610.171}});
    etape_carbonate(e);
    etape_redox_isotopes(e);
    EXPECT_NEAR(nombre(r, u"C13Ouvert", 1), -14.72, 0.03);
    EXPECT_NEAR(nombre(r, u"C13Ouvert", 2), -18.29, 0.03);
    const double facteurs[] = {-1.0610, -7.9375, 7.5803, -2.7814, 0.9058};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(nombre(r, u"C13Ouvert", k + 3), facteurs[k], 0.001) << k;
    EXPECT_NEAR(nombre(r, u"C13gazOuvert"), -18.29, 0.03);
    EXPECT_NEAR(nombre(r, u"C13Fermé", 6), e.CT, 0.001);
    EXPECT_FALSE(cellule(r, u"C13gazFermé").isEmpty());

    // Without a measured 13C the gas values are unknown, not computed from 0.
    ecrire(r, u"13C", "");
    etape_redox_isotopes(e);
    EXPECT_EQ(champ(r, u"C13Ouvert", 2), QStringLiteral("-"));
    EXPECT_EQ(champ(r, u"C13Fermé", 2), QStringLiteral("-"));
    EXPECT_TRUE(cellule(r, u"C13gazOuvert").isEmpty());
    EXPECT_NEAR(nombre(r, u"C13Ouvert", 1), -14.72, 0.03);
}

TEST_F(Etapes, CellulesDontLesDonneesOntDispareEstVidees)
{
    const int r = ajouter_analyse({{u"13C", "-12"}, {u"3H", "4"}, {u"eH", "100"}});
    EtatCalcul e = cadre(r, 7, {{u"HCO3", 610.171}, {u"Ca", 40.08}});
    etape_carbonate(e);
    etape_redox_isotopes(e);
    const char16_t* carbonates[] = {u"pCO2 éq.[atm]",
                                    u"H2CO3 éq.[mmol/L]",
                                    u"CO3calc",
                                    u"CMTD",
                                    u"_TAC",
                                    u"_H2CO3",
                                    u"_HCO3",
                                    u"_CO3",
                                    u"_pCO2",
                                    u"C13Ouvert",
                                    u"C13Fermé",
                                    u"C13gazOuvert",
                                    u"C13gazFermé",
                                    u"age3H",
                                    u"eH"};
    for (const char16_t* nom : carbonates)
        ASSERT_FALSE(cellule(r, nom).isEmpty()) << QString::fromUtf16(nom).toStdString();

    // The same row without HCO3, tritium nor potential.
    ecrire(r, u"HCO3", "");
    ecrire(r, u"3H", "");
    ecrire(r, u"eH", "");
    EtatCalcul f = cadre(r, 7, {{u"Ca", 40.08}});
    etape_carbonate(f);
    etape_redox_isotopes(f);
    for (const char16_t* nom : carbonates)
        EXPECT_TRUE(cellule(r, nom).isEmpty()) << QString::fromUtf16(nom).toStdString();
    EXPECT_EQ(f.CT, 0);
    EXPECT_EQ(trim_gauche_droite(cellule(r, u"C14calc")).left(3), QStringLiteral("0.0"));
}

// Conductivity 1000 µS/cm, 0.85 mg/L per µS/cm, tolerance 20 mg/L: 850 ± 20.
TEST_F(Etapes, CasDeCorrection)
{
    options.correction_BCa = true;
    options.reaffecter_groupe = true;
    options.floutage_gaussien = 0;
    options.floutage_balance = 0;
    const Ion calcique[] = {{u"Ca", 40.08}, {u"HCO3", 2 * 61.0171}}; // 2 meq each
    struct Cas {
        const char* c25;
        const char* lab;
        double TDS;
        std::vector<Ion> ions;
        const char* attendu;
    };
    const Cas cas[] = {
        {"1000", "", 860, {calcique[0], calcique[1]}, "1"},
        {"1000", "", 800, {calcique[0], calcique[1]}, "2"},
        {"1000", "", 900, {calcique[0], calcique[1]}, "3"},
        {"", "1000", 900, {calcique[0], calcique[1]}, "4"},
        {"", "", 900, {{u"Ca", 40.08}, {u"Mg", 24.3}, {u"Na", 23}, {u"HCO3", 200}}, "5"},
        {"", "", 900, {{u"Ca", 40.08}, {u"Na", 23}, {u"HCO3", 200}}, "6"}, // Mg missing
        {"1000", "", 0.5, {calcique[0], calcique[1]}, "6"},                // TDS below 1
        {"1000", "", 900, {{u"Ca", 40.08}, {u"Cl", 71}}, "7"},
        {"1000", "", 900, {{u"Na", 46}, {u"HCO3", 122}}, "8"},
        {"1000", "", 900, {{u"Na", 46}, {u"Cl", 71}}, "9"},
    };
    for (const Cas& c : cas) {
        const int r = ajouter_analyse({{u"c25°C", c.c25}, {u"c25Lab", c.lab}});
        EtatCalcul e = cadre(r, 7, c.ions);
        e.TDS_somme = c.TDS;
        e.c25_mesuree = str_en_reel(QString::fromUtf8(c.c25));
        etape_corrections_BCa(e);
        EXPECT_EQ(cellule(r, u"Groupe"), QString::fromUtf8(c.attendu)) << c.TDS << ' ' << c.attendu;
    }
    EXPECT_EQ(legende.Cells(1, 2), QStringLiteral("2-ca bic cter : TDS < de 20  BCa_.."));
    EXPECT_EQ(legende.Cells(1, 9), QStringLiteral("9-Bic et Ca vides"));
    // Case 1 copies the measured values; case 2:
    //   t = 0.85 x 1000 = 850, D2 = 800 - 850 = -50, 50 / 162.1142 = 0.308424
    //   ca = 40.08 + 0.308424 x 40.08 = 52.44, bic = 122.0342 + 0.308424 x 122.0342 = 159.67
    EXPECT_EQ(champ(1, u"BCa_ca"), QStringLiteral("40.08"));
    EXPECT_EQ(champ(1, u"BCa_bic"), QStringLiteral("122.0342"));
    EXPECT_EQ(champ(2, u"BCa_ca"), QStringLiteral("52.44"));
    EXPECT_EQ(champ(2, u"BCa_bic"), QStringLiteral("159.67"));
    EXPECT_EQ(champ(2, u"BCa_tds"), QStringLiteral("850.00"));
    EXPECT_TRUE(cellule(3, u"BCa_ca").isEmpty()); // case 3 without the precipitation option
    // Case 8: Ca taken as |900 - 850| / 40.08 mmol; a sodium water gets its own values.
    EXPECT_EQ(champ(9, u"BCa_ca"), QStringLiteral("50.00")); // 40.08 x 50 / 40.08
    EXPECT_EQ(champ(9, u"BCa_tds", 2), ww(970));
    EXPECT_TRUE(cellule(10, u"BCa_ca").isEmpty()); // no Ca at all
}

// Ca 2 meq, Na 1 meq, HCO3 2 meq: balance (3 - 2) / 5 = +20 %, above 5 %: HCO3 becomes
// 2 + 3 - 2 = 3 mmol and TDS 700 - 122.0342 + 183.0513 = 761.0171. Case 2 (700 < 830):
//   t = 850, D2 = -88.9829, 88.9829 / 162.1142 = 0.548891
//   ca = 40.08 + 0.548891 x 40.08 = 62.08, bic = 183.0513 + 0.548891 x 122.0342 = 250.03
TEST_F(Etapes, BilanFermeEtBruitRepetable)
{
    options.correction_BCa = true;
    options.floutage_gaussien = 0;
    options.floutage_balance = 0;
    const int r = ajouter_analyse({{u"c25°C", "1000"}});
    auto executer = [&] {
        EtatCalcul e = cadre(r, 7, {{u"Ca", 40.08}, {u"Na", 22.98977}, {u"HCO3", 2 * 61.0171}});
        e.TDS_somme = 700;
        e.c25_mesuree = 1000;
        etape_corrections_BCa(e);
        return e.note_type_eau;
    };
    EXPECT_TRUE(executer().isEmpty());
    EXPECT_EQ(champ(r, u"BCa_ca"), QStringLiteral("62.08"));
    EXPECT_EQ(champ(r, u"BCa_bic"), QStringLiteral("250.03"));

    // With noise, the same seed gives the same cells, another seed others.
    options.floutage_gaussien = 20;
    options.floutage_balance = 5;
    executer();
    const QStringList premier = rangee(r);
    executer();
    EXPECT_EQ(rangee(r), premier);
    options.graine = 7;
    executer();
    EXPECT_NE(rangee(r), premier);

    // A sodium chloride water: the note is given once per run.
    const int s = ajouter_analyse({{u"c25°C", "1000"}});
    EtatCalcul e = cadre(s, 7, {{u"Ca", 40.08}, {u"Na", 230}, {u"Cl", 354.53}, {u"HCO3", 122.0342}});
    e.TDS_somme = 850;
    e.c25_mesuree = 1000;
    etape_corrections_BCa(e);
    EXPECT_EQ(e.note_type_eau, ww(967));
    EXPECT_EQ(champ(s, u"BCa_ca"), QStringLiteral("40.08"));
    EXPECT_FALSE(e.note_type_eau_a_donner);
}

TEST_F(Etapes, UnDeuxiemePassageNeChangeRien)
{
    options.correction_BCa = true;
    options.reaffecter_groupe = true;
    const int r = ajouter_analyse(
        {{u"eH", "120"}, {u"3H", "3.2"}, {u"13C", "-11.5"}, {u"c25°C", "700"}, {u"TAC", "4.1"}});
    auto executer = [&] {
        EtatCalcul e = cadre(r, 7.2,
                             {{u"Ca", 80},
                              {u"Mg", 12},
                              {u"Na", 15},
                              {u"K", 2},
                              {u"Cl", 25},
                              {u"SO4", 40},
                              {u"HCO3", 250},
                              {u"Sr", 0.3},
                              {u"Br", 0.1}},
                             12.5);
        e.c25_mesuree = 700;
        e.cond_calculee = 650;
        etape_carbonate(e);
        etape_redox_isotopes(e);
        etape_corrections_BCa(e);
    };
    executer();
    const QStringList premier = rangee(r);
    executer();
    EXPECT_EQ(rangee(r), premier);
    EXPECT_EQ(champ(r, u"eH"), QStringLiteral("120"));
}

} // namespace
