// What the run makes of what was not measured: a row without pH gets nothing
// that only a pH gives, an analysis with nothing in it gets no result, and the
// run's warnings name the analysis as the table shows it, quoting a cell short.
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/limites_lecture.h"
#include "core/util_nombres.h"
#include "test_calcul_commun.h"

namespace {

// What a pH gives: each of these stays empty on a row without one.
const char16_t* const selon_pH[] = {
    u"H3O+",         u"OH-",         u"IsCalcite",     u"pHs calcite",   u"IsDolomite",
    u"pHs dolomite", u"IsAragonite", u"pHs aragonite", u"pCO2 éq.[atm]", u"H2CO3 éq.[mmol/L]",
    u"CO3calc",      u"CMTD",        u"_H2CO3",        u"_HCO3",         u"_CO3",
    u"_pCO2",        u"H4SiO4",      u"H3SiO4",        u"H2SiO4",        u"C14calc",
    u"C13calc"};
// What the measured ions give all the same.
const char16_t* const sans_pH[] = {u"Balance",      u"TDS",     u"Cations[meq]", u"Anions[meq]",    u"cCALC",
                                   u"dureté[°THf]", u"IsGypse", u"FI",           u"Bal=0% si HCO3="};

class CalculManquants : public CalculTest {
protected:
    int eau(const char* n, const char* nom, const char* pH)
    {
        return ajouter_analyse({{u"n", n},
                                {u"Nom", nom},
                                {u"Ca", "40.08"},
                                {u"Mg", "12.15"},
                                {u"Na", "23"},
                                {u"HCO3", "122.03"},
                                {u"SO4", "48.03"},
                                {u"Cl", "35.45"},
                                {u"SiO2", "12"},
                                {u"c25°C", "450"},
                                {u"pH", pH}});
    }
    QString ryznar(int r) { return grille().Cells(indice(entete_ryznar_langelier()), r); }
};

TEST_F(CalculManquants, SansPHRienDeCeQueLePHDonne)
{
    for (const char* option_H : {"avec H+", "sans H+"}) {
        SCOPED_TRACE(option_H);
        options.option_H = QString::fromLatin1(option_H);
        projet().nb_analyse = 0;
        grille().setRowCount(1);
        const int avec = eau("7", "Puits A", "7.4");
        const int sans = eau("12", "Source B", "");
        // A first run with a pH everywhere: the results of that pH must not stay.
        poser(u"pH", sans, "7.4");
        lancer();
        ASSERT_FALSE(ryznar(sans).isEmpty());
        poser(u"pH", sans, "");
        script.vus.clear();
        const ResumeCalcul r = lancer();

        for (const char16_t* nom : selon_pH) {
            const bool ecrit_sans_H = !options.option_H.startsWith(u"avec") &&
                                      (QStringView(nom) == u"H3O+" || QStringView(nom) == u"OH-");
            if (ecrit_sans_H) {
                // The option sets them to 0 whatever the pH.
                EXPECT_EQ(champ(nom, sans, 1), QStringLiteral("0"));
                continue;
            }
            EXPECT_FALSE(cell(nom, avec).isEmpty()) << QString::fromUtf16(nom).toStdString();
            EXPECT_TRUE(cell(nom, sans).isEmpty())
                << QString::fromUtf16(nom).toStdString() << " = " << cell(nom, sans).toStdString();
        }
        EXPECT_FALSE(ryznar(avec).isEmpty());
        EXPECT_TRUE(ryznar(sans).isEmpty());
        for (const char16_t* nom : sans_pH)
            EXPECT_FALSE(cell(nom, sans).isEmpty()) << QString::fromUtf16(nom).toStdString();
        // The sums are those of the ions measured: 2+1+1 meq of cations, 2+1+1 of anions.
        EXPECT_NEAR(str_en_reel(cell(u"Cations[meq]", sans)), 4.0, 0.001);
        EXPECT_NEAR(str_en_reel(cell(u"Anions[meq]", sans)), 4.0, 0.001);
        EXPECT_NEAR(str_en_reel(champ(u"TDS", sans, 1)), 292.74, 0.5);
        // The silica stays as measured.
        EXPECT_EQ(champ(u"SiO2", sans, 1), QStringLiteral("12"));
        EXPECT_EQ(r.lignes_calculees, 2);

        ASSERT_EQ(r.analyses_sans_pH.size(), 1U);
        EXPECT_EQ(r.analyses_sans_pH[0].ligne, sans);
        ASSERT_EQ(script.vus.size(), 1);
        EXPECT_TRUE(script.vus[0].contains(QStringLiteral("1") + ww(2060) + QStringLiteral(" 12 (Source B)")))
            << script.vus[0].toStdString();
        EXPECT_FALSE(script.vus[0].contains(QStringLiteral("Puits A")));
    }
}

// The substitutions from H+ need the pH; "HCO3 = 0" does not.
TEST_F(CalculManquants, SubstitutionsParHPlusSansPHLaissentLaValeur)
{
    options.option_H = QStringLiteral("avec H+");
    const struct {
        int option_HCO3;
        bool alu;
        int option_Alu;
        const char* HCO3;
        const char* Al;
    } cas[] = {{0, false, 2, "122.03", "0.5"}, {1, false, 2, "122.03", "0.5"}, {3, false, 2, "0", "0.5"},
               {2, true, 0, "122.03", "0.5"},  {2, true, 1, "122.03", "0.5"},  {2, true, 3, "122.03", "0"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << "HCO3 " << c.option_HCO3 << " Al " << c.option_Alu);
        options.option_HCO3 = c.option_HCO3;
        options.alu = c.alu;
        options.option_Alu = c.option_Alu;
        projet().nb_analyse = 0;
        grille().setRowCount(1);
        const int r = eau("1", "x", "");
        poser(u"CO2", r, "10");
        poser(u"Al", r, "0.5");
        lancer();
        EXPECT_EQ(champ(u"HCO3", r, 1), QString::fromLatin1(c.HCO3));
        EXPECT_EQ(champ(u"Al", r, 1), QString::fromLatin1(c.Al));
    }
}

TEST_F(CalculManquants, AnalyseVideNiCalculeeNiSignalee)
{
    options.option_H = QStringLiteral("avec H+");
    const int pleine = eau("1", "Puits A", "7.4");
    const int vide = ajouter_analyse({{u"n", "2"}, {u"Nom", "à remplir"}, {u"Groupe", "1"}, {u"T°C", "12"}});
    // A measured zero is a value: that analysis is computed.
    const int zero = ajouter_analyse({{u"n", "3"}, {u"Mg", "0"}, {u"pH", "7"}});
    // Values typed, computed, then emptied: nothing of them stays.
    for (const char16_t* nom : {u"Ca", u"HCO3", u"c25°C"})
        poser(nom, vide, "100");
    poser(u"pH", vide, "7.5");
    lancer();
    ASSERT_FALSE(cell(u"TDS", vide).isEmpty());
    for (const char16_t* nom : {u"Ca", u"HCO3", u"c25°C", u"pH"})
        poser(nom, vide, "");
    script.vus.clear();
    const ResumeCalcul r = lancer();

    for (int c = 0; c < grille().ColCount(); ++c) {
        const QString entete = grille().Cells(c, 0);
        if (entete == u"n" || entete == u"Nom" || entete == u"Groupe" || entete == u"T°C") continue;
        EXPECT_TRUE(grille().Cells(c, vide).isEmpty())
            << entete.toStdString() << " = " << grille().Cells(c, vide).toStdString();
    }
    EXPECT_EQ(cell(u"Nom", vide), QStringLiteral("à remplir"));
    EXPECT_EQ(cell(u"Groupe", vide), QStringLiteral("1"));
    EXPECT_EQ(r.analyses_vides, 1);
    EXPECT_EQ(r.lignes_calculees, 2);
    EXPECT_FALSE(cell(u"TDS", pleine).isEmpty());
    EXPECT_EQ(champ(u"Mg", zero, 1), QStringLiteral("0"));
    EXPECT_FALSE(champ(u"Mg", zero, 2).isEmpty());
    // Nothing to tell about it.
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'\n').toStdString();
}

// A value of megabytes is quoted by its beginning and its length, in the run's
// message as in what it keeps; the analysis is named by its number and name.
TEST_F(CalculManquants, CelluleEnormeCiteeCourt)
{
    const QString enorme = QStringLiteral("1") + QString(2'000'000, QLatin1Char('0'));
    const QString longue = QString(100'000, QLatin1Char('x'));
    const struct {
        const char16_t* colonne;
        QString texte;
        int motif;
    } cas[] = {{u"Cl", enorme, 1135},
               {u"T°C", enorme, 1135},
               {u"c25°C", enorme, 1135},
               {u"pH", enorme, 1129},
               {u"Na", longue, 1133}};
    for (const auto& c : cas) {
        const int r = eau("41", "Forage F2", "7.2");
        grille().setCells(indice(QString::fromUtf16(c.colonne)), r, c.texte);
    }
    const ResumeCalcul res = lancer();
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_LT(script.vus[0].size(), 2000) << script.vus[0].left(300).toStdString();
    ASSERT_EQ(res.lignes_signalees.size(), std::size(cas));
    for (size_t i = 0; i < std::size(cas); ++i) {
        const QString& m = res.lignes_signalees[i].motif;
        EXPECT_LT(m.size(), 300) << m.left(300).toStdString();
        EXPECT_TRUE(m.contains(valeur_citee(cas[i].texte))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("41 (Forage F2)"))) << m.toStdString();
        EXPECT_TRUE(m.contains(ww(cas[i].motif))) << m.toStdString();
    }
}

} // namespace
