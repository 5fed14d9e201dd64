// The run against real PHREEQC results for the same analyses (WATEQ4F data).
// The run has no ion pairs or complexes: every ion is taken free, so its ionic
// strength and its activities of Ca, Mg and SO4 lie above PHREEQC's, a little
// for fresh waters and by a few tenths of a log unit for sea water.
#include "chemins_test.h"
#include "test_calcul_commun.h"

#include "core/constantes.h"
#include "core/util_nombres.h"
#include "platform/fichier_texte.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>

namespace {

const QString dossier = (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/phreeqc_outputs/"));

// The analysis of a PHREEQC input in the program's in.pqi layout, as table cells.
std::vector<std::pair<QString, QString>> analyse_pqi(const QString& fichier)
{
    const QHash<QString, QString> colonnes = {{QStringLiteral("temp"), QStringLiteral("T°C")},
                                              {QStringLiteral("pH"), QStringLiteral("pH")},
                                              {QStringLiteral("Alkalinity"), QStringLiteral("HCO3")},
                                              {QStringLiteral("Ca"), QStringLiteral("Ca")},
                                              {QStringLiteral("K"), QStringLiteral("K")},
                                              {QStringLiteral("Mg"), QStringLiteral("Mg")},
                                              {QStringLiteral("Na"), QStringLiteral("Na")},
                                              {QStringLiteral("Cl"), QStringLiteral("Cl")},
                                              {QStringLiteral("Br"), QStringLiteral("Br")},
                                              {QStringLiteral("F"), QStringLiteral("F")},
                                              {QStringLiteral("Si"), QStringLiteral("SiO2")},
                                              {QStringLiteral("Mn"), QStringLiteral("Mn")},
                                              {QStringLiteral("Al"), QStringLiteral("Al")},
                                              {QStringLiteral("Sr"), QStringLiteral("Sr")},
                                              {QStringLiteral("N(3)"), QStringLiteral("NO2")},
                                              {QStringLiteral("N(5)"), QStringLiteral("NO3")},
                                              {QStringLiteral("S(6)"), QStringLiteral("SO4")},
                                              {QStringLiteral("P"), QStringLiteral("PO4")},
                                              {QStringLiteral("Fe"), QStringLiteral("Fer")}};
    std::vector<std::pair<QString, QString>> cellules;
    for (const QString& l : decouper_lignes(lire_fichier_texte(fichier).texte)) {
        const QStringList champs = l.simplified().split(QLatin1Char(' '));
        if (champs.size() >= 2 && colonnes.contains(champs[0]))
            cellules.emplace_back(colonnes.value(champs[0]), champs[1]);
    }
    return cellules;
}

// A number of PHREEQC's output: the first capture of the pattern.
double lu_pqo(const QString& texte, const QString& motif)
{
    const QRegularExpressionMatch m =
        QRegularExpression(motif, QRegularExpression::MultilineOption).match(texte);
    EXPECT_TRUE(m.hasMatch()) << motif.toStdString();
    return m.captured(1).toDouble();
}

// Largest differences the free-ion model allows.
struct CasPhreeqc {
    const char* eau;
    double ecart_I; // relative
    double calcite, dolomite, gypse, log_pCO2;
};

class ComparaisonPhreeqc : public CalculTest, public ::testing::WithParamInterface<CasPhreeqc> {
protected:
    void SetUp() override
    {
        CalculTest::SetUp();
        initialiser_constantes(QString::fromUtf8(chemins_test::donnees), 25);
        options = OptionsCalcul{}; // default options: "avec H+", WATEQ Debye-Hückel
    }
};

TEST_P(ComparaisonPhreeqc, ForceIoniqueEtIndicesDeSaturation)
{
    const CasPhreeqc& cas = GetParam();
    const QString nom = QString::fromLatin1(cas.eau);
    const int r = ajouter_analyse({});
    for (const auto& [colonne, texte] : analyse_pqi(dossier + nom + QStringLiteral(".pqi")))
        grille().setCells(indice(colonne), r, texte);
    lancer();

    const QString pqo = lire_fichier_texte(dossier + nom + QStringLiteral(".pqo")).texte;
    const QString nombre = QStringLiteral("(-?[0-9.]+(?:e[-+][0-9]+)?)");
    const double I_pq = lu_pqo(pqo, QStringLiteral("Ionic strength \\(mol/kgw\\)\\s*=\\s*") + nombre);
    auto si_pq = [&](const char* phase) {
        return lu_pqo(pqo, QStringLiteral("^\\s+") + QRegularExpression::escape(QString::fromLatin1(phase)) +
                               QStringLiteral("\\s+") + nombre);
    };

    // The run's ionic strength is the first field of "FI" in mmol/L when that
    // stage has written it, else the sum it was made of (meq and charges).
    const double I = str_en_reel(champ(u"FI", r, 1)) > 0 ? str_en_reel(champ(u"FI", r, 1)) / 1000 : [&] {
        double s = 0;
        for (const QString& ion :
             {QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("Na"), QStringLiteral("K"),
              QStringLiteral("HCO3"), QStringLiteral("Cl"), QStringLiteral("SO4"), QStringLiteral("NO3")})
            s += valeur_meq(ion, r) * std::abs(constante_ion(QLatin1Char('Q'), ion)) / 2000;
        return s;
    }();
    const double calcite = str_en_reel(champ(u"IsCalcite", r, 1));
    const double dolomite = str_en_reel(champ(u"IsDolomite", r, 1));
    const double gypse = str_en_reel(champ(u"IsGypse", r, 1));
    // log pCO2 from the HCO3 activity of the run (field 4, mmol/L), K1 and K0 at the row's temperature.
    const double Tk = str_en_reel(cell(u"T°C", r)) + 273.15;
    const double pH = str_en_reel(cell(u"pH", r));
    const double log_pCO2 = std::log10(str_en_reel(champ(u"HCO3", r, 4)) / 1000) - pH - log_K_cle(u"K1", Tk) -
                            log_K_cle(u"K0", Tk);
    if (!champ(u"pCO2 éq.[atm]", r, 2).isEmpty()) {
        EXPECT_NEAR(str_en_reel(champ(u"pCO2 éq.[atm]", r, 2)), log_pCO2, 0.006);
    }

    std::printf("| %s | I %.4f / %.4f | calcite %.2f / %.2f | dolomite %.2f / %.2f | gypse %.2f / %.2f | "
                "log pCO2 %.2f / %.2f |\n",
                cas.eau, I, I_pq, calcite, si_pq("Calcite"), dolomite, si_pq("Dolomite"), gypse,
                si_pq("Gypsum"), log_pCO2, si_pq("CO2(g)"));
    EXPECT_NEAR(I / I_pq, 1, cas.ecart_I);
    EXPECT_NEAR(log_pCO2, si_pq("CO2(g)"), cas.log_pCO2);
    // Ions taken free never lower an index: the differences go one way.
    const std::tuple<double, const char*, double> indices[] = {{calcite, "Calcite", cas.calcite},
                                                               {dolomite, "Dolomite", cas.dolomite},
                                                               {gypse, "Gypsum", cas.gypse}};
    for (const auto& [si, phase, ecart] : indices) {
        EXPECT_GE(si, si_pq(phase) - 0.02) << phase;
        EXPECT_LE(si, si_pq(phase) + ecart) << phase;
    }
}

INSTANTIATE_TEST_SUITE_P(Calcul, ComparaisonPhreeqc,
                         ::testing::Values(CasPhreeqc{"01_KarstspringA", 0.05, 0.1, 0.1, 0.15, 0.05},
                                           CasPhreeqc{"13_ThermalNaHCO3", 0.05, 0.15, 0.3, 0.15, 0.05},
                                           CasPhreeqc{"08_Seawaterstandard", 0.05, 0.25, 0.5, 0.4, 0.2}),
                         [](const ::testing::TestParamInfo<CasPhreeqc>& i) {
                             return std::string(i.param.eau).substr(3);
                         });

} // namespace
