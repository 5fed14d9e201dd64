/*
 * Derives the carbonate results of one analysis from the ion amounts, activities, constants and
 * sums already held in the shared EtatCalcul, and writes them as text cells. The carbonate system
 * is worked out first, then hardness, ion ratios and Durov coordinates, then the HCO3 or Ca
 * content that would close the ionic balance. A result whose inputs are lacking generally has its
 * cell emptied, so that no value of an earlier run survives. Carbonate values are also kept as
 * fields of the state, not just as text.
 */
#include "core/calcul_etapes.h"

#include "core/calcul_etat.h"
#include "core/colonnes.h"
#include "core/util_nombres.h"
#include "platform/separateur.h"

#include <cmath>

namespace {

void vider(EtatCalcul& e, std::initializer_list<const char16_t*> noms)
{
    for (const char16_t* nom : noms)
        e.vider(nom);
}

void systeme_carbonate(EtatCalcul& e)
{
    // Zeroed before the guard, so that the early return leaves no carbonate value of a previous
    // analysis in the state.
    e.H2CO3_mmol = e.CO3_mg_l = e.pCO2 = 0;
    e.alpha0 = e.alpha1 = e.alpha2 = e.CT = e.TAC_utilise = 0;
    // Emptied here in every case, which is why this cell is absent from the list cleared below.
    e.vider(u"H2CO3 éq.[mmol/L]");
    // The negated test also catches a NaN activity, which a plain <= 0 would let through.
    if (!(e.activite(u"HCO3") > 0) || !e.pH_mesure) {
        // Without bicarbonate, or without a pH, nothing of the carbonate system
        // stands: the results of an earlier run must not stay beside the new data.
        vider(e, {u"pCO2 éq.[atm]", u"CO3calc", u"CMTD", u"_TAC", u"_H2CO3", u"_HCO3", u"_CO3", u"_pCO2"});
        return;
    }
    const double log_a_HCO3 = e.log_activite(u"HCO3");
    const double log_K0 = e.log_K(CleK::K0);
    const double log_K1 = e.log_K(CleK::K1);
    const double log_K2 = e.log_K(CleK::K2);

    // First dissociation solved for H2CO3, in logs: with log a(HCO3) = -2.5, pH 7 and log K1 =
    // -6.35 it gives -3.15, about 0.71 mmol/L.
    const double log_H2CO3 = log_a_HCO3 - e.pH - log_K1;
    e.H2CO3_mmol = std::pow(10.0, log_H2CO3) * 1000;
    e.ecrire(u"H2CO3 éq.[mmol/L]")
        .reel(e.H2CO3_mmol, 5, 3)
        .texte(u"    | ")
        .reel(e.H2CO3_mmol * e.masse(u"H2CO3"), 5, 2);

    e.pCO2 = std::pow(10.0, log_H2CO3 - log_K0);
    e.ecrire(u"pCO2 éq.[atm]").reel(e.pCO2, 6, 5).texte(u" | ").reel(std::log10(e.pCO2), 5, 2);

    const double log_aCO3 = log_a_HCO3 + log_K2 + e.pH;
    const double CO3_mmol = std::pow(10.0, log_aCO3) * 1000;
    e.CO3_mg_l = CO3_mmol * e.masse(u"CO3");
    e.ecrire(u"CO3calc").reel(CO3_mmol, 6, 5).texte(u"    | ").reel(e.CO3_mg_l, 5, 3);

    const double K0 = std::pow(10.0, log_K0);
    const double K1 = std::pow(10.0, log_K1);
    const double K2 = std::pow(10.0, log_K2);
    const double H = std::pow(10.0, -e.pH);
    // Shares of H2CO3, HCO3 and CO3 in total carbonate at this pH; they add up to 1. At H = K1 the
    // first two are equal, near 0.5 each.
    e.alpha0 = 1 / (1 + K1 / H + K1 * K2 / (H * H));
    e.alpha1 = 1 / (1 + H / K1 + K2 / H);
    e.alpha2 = 1 / (H * H / (K1 * K2) + H / K2 + 1);

    const double HCO3 = e.mmol(u"HCO3");
    e.TAC_utilise = str_en_reel(e.cellule(u"TAC"));
    // A TAC that reads as 0 counts as not given, and the bicarbonate in mmol stands in for it.
    if (e.TAC_utilise == 0) e.TAC_utilise = HCO3;
    e.ecrire(u"_TAC").reel(e.TAC_utilise, 9, 8).texte(u" | ").reel(HCO3, 9, 8);
    // CO3 counts twice because it carries two charges: TAC 4 with alpha1 0.8 and alpha2 near 0
    // gives CT 5.
    e.CT = e.TAC_utilise / (e.alpha1 + 2 * e.alpha2);
    e.ecrire(u"CMTD")
        .reel(e.CT, 9, 8)
        .texte(u" | ")
        .reel(HCO3 + e.mmol(u"CO3") + e.mmol(u"CO2"), 9, 8)
        .texte(u" | k0=")
        .reel(log_K0, 5, 3)
        .texte(u"  k1=")
        .reel(log_K1, 5, 3)
        .texte(u"  k2=")
        .reel(log_K2, 5, 3)
        .texte(u" T=")
        .reel(e.T_celsius, 5, 2);
    auto espece = [&e](const char16_t* nom, double alpha) {
        e.ecrire(nom).reel(alpha * e.CT, 6, 5).texte(u" | ").reel(alpha, 5, 3);
    };
    espece(u"_H2CO3", e.alpha0);
    espece(u"_HCO3", e.alpha1);
    espece(u"_CO3", e.alpha2);
    // A second pCO2, from TAC and the shares instead of the HCO3 activity; 1000 turns mmol into
    // mol. With alpha0 0.2, CT 5 and K0 0.04 it gives 0.025 atm.
    const double p = e.alpha0 * e.CT / K0 / 1000;
    e.ecrire(u"_pCO2").reel(p, 6, 5).texte(u" | ").reel(std::log10(p), 5, 2);
}

// A ratio cell: written when its guard holds, emptied otherwise.
void rapport(EtatCalcul& e, const char16_t* nom, bool garde, double valeur, int p, int d)
{
    // The caller has already computed valeur, even when the guard fails: a zero divisor then gives
    // an infinity or a NaN, dropped here.
    if (garde)
        e.ecrire(nom).reel(valeur, p, d);
    else
        e.vider(nom);
}

void durete_et_rapports(EtatCalcul& e)
{
    const double Ca_mmol = e.mmol(u"Ca"), Mg_mmol = e.mmol(u"Mg"), Na_mmol = e.mmol(u"Na");
    const double K_mmol = e.mmol(u"K"), Cl_mmol = e.mmol(u"Cl"), Sr_mmol = e.mmol(u"Sr");
    const double Br_mmol = e.mmol(u"Br");
    const double Ca = e.meq(u"Ca"), Mg = e.meq(u"Mg"), Na = e.meq(u"Na"), K = e.meq(u"K");
    const double Cl = e.meq(u"Cl"), HCO3 = e.meq(u"HCO3"), CO3 = e.meq(u"CO3"), SO4 = e.meq(u"SO4");

    // One French degree is 0.1 mmol/L of Ca + Mg: 2 + 0.5 mmol gives 25.
    const double h = 10 * (Ca_mmol + Mg_mmol);
    rapport(e, u"dureté[°THf]", h > 0, h, 3, 0);
    rapport(e, u"IEB", Cl_mmol > 0, 1 - (Na + K) / Cl, 4, 3);
    rapport(e, u"Cl/Cl+HCO3", Cl_mmol > 0, Cl / (Cl + HCO3), 5, 4);
    rapport(e, u"Na+K/Na+K+Ca", Ca_mmol > 0, (Na + K) / (Na + K + Ca), 5, 4);
    // From here to Cl/Na the ratios are molar, while those just above use meq; Sr/Ca is in
    // thousandths.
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
        e.ecrire(u"Ca+Mg-Na-K").reel(100 * D_cat / S_cat, 4, 3).texte(u" | ").reel(D_cat, 4, 3);
        // Equals 100 * (Ca + Mg/2) / S_cat: pure Ca plots at 100, pure Mg at 50, pure Na+K at 0.
        // Ca 4, Mg 2, Na+K 2 gives 62.5.
        e.ecrire(u"Durov_Y_NaK_Ca").reel(100 * (1 - (Mg / 2 + Na + K) / S_cat), 4, 3);
    } else {
        vider(e, {u"Ca+Mg-Na-K", u"Durov_Y_NaK_Ca"});
    }
    const double S_an = CO3 + HCO3 + Cl + SO4, D_an = CO3 + HCO3 - Cl - SO4;
    if (S_an > 0) {
        e.ecrire(u"HCO3+CO3-Cl-SO4").reel(100 * D_an / S_an, 4, 3).texte(u" | ").reel(D_an, 4, 3);
        e.ecrire(u"Durov_X_SO4_HCO3").reel(100 * (1 - (Cl / 2 + SO4) / S_an), 4, 3);
    } else {
        vider(e, {u"HCO3+CO3-Cl-SO4", u"Durov_X_SO4_HCO3"});
    }
    rapport(e, u"Br/Cl", Cl_mmol > 0 && Br_mmol > 0, (e.masse(u"Br") * Br_mmol) / (e.masse(u"Cl") * Cl_mmol),
            4, 5);

    // In meq; written without a guard, since zero and negative values are meaningful results.
    const double r1 = CO3 + HCO3 - Ca;
    e.ecrire(u"Act.Rés.Ca").reel(r1, 4, 5);
    e.ecrire(u"Act.Rés.Ca+Mg").reel(r1 - Mg, 4, 5);
}

void bilan_nul(EtatCalcul& e)
{
    const double HCO3 = e.meq(u"HCO3"), Ca = e.meq(u"Ca");
    const double M_HCO3 = e.masse(u"HCO3"), M_Ca = e.masse(u"Ca");
    const double ecart = e.somme_cations - e.somme_anions;
    // HCO3 takes up the whole surplus of cations; with one charge, its meq equal its mmol, so the
    // molar mass gives mg/L. The result goes negative when the anion surplus exceeds HCO3.
    const double b = M_HCO3 * (HCO3 + ecart);
    e.ecrire(u"Bal=0% si HCO3=").reel(b, 5, 0).texte(u" |").reel(M_HCO3 * HCO3, 4, 1);

    // Ca gives up the same surplus, halved because one mmol carries 2 meq: Ca 4 and ecart 0.5
    // leave 3.5 meq, about 70 mg/L, and a factor f1 of 0.875.
    const double c = M_Ca * (Ca - ecart) / 2;
    // Without Ca both factors stay at 0, outside the 0.1 to 10 range shown, so the cell gets
    // dashes instead of a division by zero.
    const double f1 = Ca != 0 ? (Ca - ecart) / Ca : 0;
    double f2 = 0;
    if (Ca != 0) {
        const double gamma_Ca = std::pow(10.0, e.especes[static_cast<size_t>(e.ion(u"Ca"))].log_gamma);
        // Factor on Ca judged from conductivity instead of balance: equal measured and calculated
        // values give 1.
        f2 = 1 + (e.c25_mesuree - e.cond_calculee) / (56 * Ca * gamma_Ca);
    }
    EcritureCellule cellule = e.ecrire(u"Bal=0% si Ca=");
    cellule.texte(u"   ");
    if (f1 < 0.1 || f1 > 10) {
        cellule.texte(u"-");
    } else {
        // "1,0" (a decimal comma) shows as "1".
        if (separateur_decimal() == QLatin1Char(',') && reel_en_chaine(f1, 2, 1) == QLatin1String("1,0"))
            cellule.texte(u"1");
        else
            cellule.reel(f1, 2, 1);
    }
    if (f2 >= 0.1 && f2 <= 10)
        cellule.texte(u"  |  ").reel(f2, 2, 1).texte(u"  |  ").reel(c, 5, 2);
    else
        cellule.texte(u"  |  -  | ").reel(c, 5, 2);

    // With this option the balancing value replaces the HCO3 cell itself. The flag is raised only
    // if the cell's first field really changes, so the old text must be read before writing.
    if (e.options && e.options->option_HCO3 == 4) {
        const QString avant = e.premier_champ_colonne(e.colonne(u"HCO3")).toString();
        e.ecrire(u"HCO3").reel(b, 5, 0);
        if (e.premier_champ_colonne(e.colonne(u"HCO3")) != avant) e.mesure_reecrite = true;
    }
}

} // namespace

// Empties the result cells that etape_carbonate writes, but not HCO3, which is an input, nor the
// numeric fields of the state. A result cell added to the step must be added here too.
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

// Needs activities, ion sums and both conductivities set beforehand. bilan_nul stays last because
// it may overwrite HCO3, after the other two have worked from the value as it stood.
void etape_carbonate(EtatCalcul& e)
{
    systeme_carbonate(e);
    durete_et_rapports(e);
    bilan_nul(e);
}
