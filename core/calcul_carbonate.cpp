#include "core/calcul_etapes.h"

#include "core/calcul_etat.h"
#include "core/colonnes.h"
#include "core/util_nombres.h"

#include <QStringList>

#include <cmath>

namespace {

QString S(const char16_t* s)
{
    return QString::fromUtf16(s);
}
double M(const char16_t* nom)
{
    return constante_ion(QLatin1Char('M'), S(nom));
}
double mmol(const EtatCalcul& e, const char16_t* nom)
{
    return e.mmol_espece(S(nom));
}
double meq(const EtatCalcul& e, const char16_t* nom)
{
    return e.meq_espece(S(nom));
}
QString rc(double x, int p, int d)
{
    return reel_en_chaine(x, p, d);
}

void vider(EtatCalcul& e, std::initializer_list<const char16_t*> noms)
{
    for (const char16_t* nom : noms)
        e.ecrire(S(nom), QString());
}

void systeme_carbonate(EtatCalcul& e)
{
    e.H2CO3_mmol = e.CO3_mg_l = e.pCO2 = 0;
    e.alpha0 = e.alpha1 = e.alpha2 = e.CT = e.TAC_utilise = 0;
    e.ecrire(S(u"H2CO3 éq.[mmol/L]"), QString());
    if (!(e.valeur_espece(S(u"HCO3")) > 0)) {
        // Without bicarbonate nothing of the carbonate system stands: the
        // results of an earlier run must not stay beside the new data.
        vider(e, {u"pCO2 éq.[atm]", u"CO3calc", u"CMTD", u"_TAC", u"_H2CO3", u"_HCO3", u"_CO3", u"_pCO2"});
        return;
    }
    const double log_a_HCO3 = e.log_valeur_espece(S(u"HCO3"));
    const double log_K0 = e.log_K_espece(u"K0");
    const double log_K1 = e.log_K_espece(u"K1");
    const double log_K2 = e.log_K_espece(u"K2");

    const double log_H2CO3 = log_a_HCO3 - e.pH - log_K1;
    e.H2CO3_mmol = std::pow(10.0, log_H2CO3) * 1000;
    e.ecrire(S(u"H2CO3 éq.[mmol/L]"),
             rc(e.H2CO3_mmol, 5, 3) + QStringLiteral("    | ") + rc(e.H2CO3_mmol * M(u"H2CO3"), 5, 2));

    e.pCO2 = std::pow(10.0, log_H2CO3 - log_K0);
    e.ecrire(S(u"pCO2 éq.[atm]"), rc(e.pCO2, 6, 5) + QStringLiteral(" | ") + rc(std::log10(e.pCO2), 5, 2));

    const double log_aCO3 = log_a_HCO3 + log_K2 + e.pH;
    const double CO3_mmol = std::pow(10.0, log_aCO3) * 1000;
    e.CO3_mg_l = CO3_mmol * M(u"CO3");
    e.ecrire(S(u"CO3calc"), rc(CO3_mmol, 6, 5) + QStringLiteral("    | ") + rc(e.CO3_mg_l, 5, 3));

    const double K0 = std::pow(10.0, log_K0);
    const double K1 = std::pow(10.0, log_K1);
    const double K2 = std::pow(10.0, log_K2);
    const double H = std::pow(10.0, -e.pH);
    e.alpha0 = 1 / (1 + K1 / H + K1 * K2 / (H * H));
    e.alpha1 = 1 / (1 + H / K1 + K2 / H);
    e.alpha2 = 1 / (H * H / (K1 * K2) + H / K2 + 1);

    const double HCO3 = mmol(e, u"HCO3");
    e.TAC_utilise = str_en_reel(e.cellule(S(u"TAC")));
    if (e.TAC_utilise == 0) e.TAC_utilise = HCO3;
    e.ecrire(S(u"_TAC"), rc(e.TAC_utilise, 9, 8) + QStringLiteral(" | ") + rc(HCO3, 9, 8));
    e.CT = e.TAC_utilise / (e.alpha1 + 2 * e.alpha2);
    e.ecrire(S(u"CMTD"),
             rc(e.CT, 9, 8) + QStringLiteral(" | ") + rc(HCO3 + mmol(e, u"CO3") + mmol(e, u"CO2"), 9, 8) +
                 QStringLiteral(" | k0=") + rc(log_K0, 5, 3) + QStringLiteral("  k1=") + rc(log_K1, 5, 3) +
                 QStringLiteral("  k2=") + rc(log_K2, 5, 3) + QStringLiteral(" T=") + rc(e.T_celsius, 5, 2));
    auto espece = [&e](const char16_t* nom, double alpha) {
        e.ecrire(S(nom), rc(alpha * e.CT, 6, 5) + QStringLiteral(" | ") + rc(alpha, 5, 3));
    };
    espece(u"_H2CO3", e.alpha0);
    espece(u"_HCO3", e.alpha1);
    espece(u"_CO3", e.alpha2);
    const double p = e.alpha0 * e.CT / K0 / 1000;
    e.ecrire(S(u"_pCO2"), rc(p, 6, 5) + QStringLiteral(" | ") + rc(std::log10(p), 5, 2));
}

// A ratio cell: written when its guard holds, emptied otherwise.
void rapport(EtatCalcul& e, const char16_t* nom, bool garde, double valeur, int p, int d)
{
    e.ecrire(S(nom), garde ? rc(valeur, p, d) : QString());
}

void durete_et_rapports(EtatCalcul& e)
{
    const double Ca_mmol = mmol(e, u"Ca"), Mg_mmol = mmol(e, u"Mg"), Na_mmol = mmol(e, u"Na");
    const double K_mmol = mmol(e, u"K"), Cl_mmol = mmol(e, u"Cl"), Sr_mmol = mmol(e, u"Sr");
    const double Br_mmol = mmol(e, u"Br");
    const double Ca = meq(e, u"Ca"), Mg = meq(e, u"Mg"), Na = meq(e, u"Na"), K = meq(e, u"K");
    const double Cl = meq(e, u"Cl"), HCO3 = meq(e, u"HCO3"), CO3 = meq(e, u"CO3"), SO4 = meq(e, u"SO4");

    const double h = 10 * (Ca_mmol + Mg_mmol);
    rapport(e, u"dureté[°THf]", h > 0, h, 3, 0);
    rapport(e, u"IEB", Cl_mmol > 0, 1 - (Na + K) / Cl, 4, 3);
    rapport(e, u"Cl/Cl+HCO3", Cl_mmol > 0, Cl / (Cl + HCO3), 5, 4);
    rapport(e, u"Na+K/Na+K+Ca", Ca_mmol > 0, (Na + K) / (Na + K + Ca), 5, 4);
    rapport(e, u"Mg/Ca", Ca_mmol > 0 && Mg_mmol > 0, Mg_mmol / Ca_mmol, 4, 3);
    rapport(e, u"Sr/Ca", Ca_mmol > 0 && Sr_mmol > 0, 1000 * Sr_mmol / Ca_mmol, 4, 2);
    rapport(e, u"Ca/Mg", Mg_mmol > 0 && Ca_mmol > 0, Ca_mmol / Mg_mmol, 4, 3);
    rapport(e, u"Na/K", K_mmol > 0 && Na_mmol > 0, Na_mmol / K_mmol, 4, 3);
    rapport(e, u"Cl/Na", Na_mmol > 0 && Cl_mmol > 0, Cl_mmol / Na_mmol, 4, 3);
    rapport(e, u"Na+K", Na + K > 0, Na + K, 4, 3);
    rapport(e, u"Ca+Mg", Ca + Mg > 0, Ca + Mg, 4, 3);

    // Durov coordinates: the share of each side's dominant ions.
    const double S_cat = Ca + Mg + Na + K, D_cat = Ca + Mg - Na - K;
    if (S_cat > 0) {
        e.ecrire(S(u"Ca+Mg-Na-K"), rc(100 * D_cat / S_cat, 4, 3) + QStringLiteral(" | ") + rc(D_cat, 4, 3));
        e.ecrire(S(u"Durov_Y_NaK_Ca"), rc(100 * (1 - (Mg / 2 + Na + K) / S_cat), 4, 3));
    } else {
        vider(e, {u"Ca+Mg-Na-K", u"Durov_Y_NaK_Ca"});
    }
    const double S_an = CO3 + HCO3 + Cl + SO4, D_an = CO3 + HCO3 - Cl - SO4;
    if (S_an > 0) {
        e.ecrire(S(u"HCO3+CO3-Cl-SO4"), rc(100 * D_an / S_an, 4, 3) + QStringLiteral(" | ") + rc(D_an, 4, 3));
        e.ecrire(S(u"Durov_X_SO4_HCO3"), rc(100 * (1 - (Cl / 2 + SO4) / S_an), 4, 3));
    } else {
        vider(e, {u"HCO3+CO3-Cl-SO4", u"Durov_X_SO4_HCO3"});
    }
    rapport(e, u"Br/Cl", Cl_mmol > 0 && Br_mmol > 0, (M(u"Br") * Br_mmol) / (M(u"Cl") * Cl_mmol), 4, 5);

    const double r1 = CO3 + HCO3 - Ca;
    e.ecrire(S(u"Act.Rés.Ca"), rc(r1, 4, 5));
    e.ecrire(S(u"Act.Rés.Ca+Mg"), rc(r1 - Mg, 4, 5));
}

void bilan_nul(EtatCalcul& e)
{
    const double HCO3 = meq(e, u"HCO3"), Ca = meq(e, u"Ca");
    const double ecart = e.somme_cations - e.somme_anions;
    const double b = M(u"HCO3") * (HCO3 + ecart);
    e.ecrire(S(u"Bal=0% si HCO3="), rc(b, 5, 0) + QStringLiteral(" |") + rc(M(u"HCO3") * HCO3, 4, 1));

    const double c = M(u"Ca") * (Ca - ecart) / 2;
    const double f1 = Ca != 0 ? (Ca - ecart) / Ca : 0;
    QString t = f1 < 0.1 || f1 > 10 ? QStringLiteral("-") : rc(f1, 2, 1);
    if (t == QLatin1String("1,0")) t = QStringLiteral("1");
    double f2 = 0;
    if (Ca != 0) {
        const double gamma_Ca =
            std::pow(10.0, e.especes[static_cast<size_t>(indice_ion(S(u"Ca")))].log_gamma);
        f2 = 1 + (e.c25_mesuree - e.cond_calculee) / (56 * Ca * gamma_Ca);
    }
    if (f2 >= 0.1 && f2 <= 10)
        t += QStringLiteral("  |  ") + rc(f2, 2, 1) + QStringLiteral("  |  ") + rc(c, 5, 2);
    else
        t += QStringLiteral("  |  -  | ") + rc(c, 5, 2);
    e.ecrire(S(u"Bal=0% si Ca="), QStringLiteral("   ") + t);

    if (e.options && e.options->option_HCO3 == 4) e.ecrire(S(u"HCO3"), rc(b, 5, 0));
}

} // namespace

void vider_carbonate(EtatCalcul& e)
{
    vider(e, {u"H2CO3 éq.[mmol/L]",
              u"pCO2 éq.[atm]",
              u"CO3calc",
              u"CMTD",
              u"_TAC",
              u"_H2CO3",
              u"_HCO3",
              u"_CO3",
              u"_pCO2",
              u"dureté[°THf]",
              u"IEB",
              u"Cl/Cl+HCO3",
              u"Na+K/Na+K+Ca",
              u"Mg/Ca",
              u"Sr/Ca",
              u"Ca/Mg",
              u"Na/K",
              u"Cl/Na",
              u"Na+K",
              u"Ca+Mg",
              u"Ca+Mg-Na-K",
              u"Durov_Y_NaK_Ca",
              u"HCO3+CO3-Cl-SO4",
              u"Durov_X_SO4_HCO3",
              u"Br/Cl",
              u"Act.Rés.Ca",
              u"Act.Rés.Ca+Mg",
              u"Bal=0% si HCO3=",
              u"Bal=0% si Ca="});
}

void etape_carbonate(EtatCalcul& e)
{
    systeme_carbonate(e);
    durete_et_rapports(e);
    bilan_nul(e);
}
