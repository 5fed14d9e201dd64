/*
 * Fills the redox and isotope cells of one analysis row: pe beside the measured potential, water
 * volumes for carbon 14 and carbon 13 sampling, tritium ages, carbon-13 values for an open and a
 * closed system, and two ionic strength figures. The steps share one EtatCalcul, from which they
 * read measured cells by column name and to which they write mixed text and numbers. They do not
 * use each other's results, but they need the temperature, carbonate species, alpha shares, ionic
 * strength and conductivity to be set in the state beforehand. A second entry point blanks the
 * same cells.
 */
#include "core/calcul_etapes.h"

#include "core/calcul_etat.h"
#include "core/colonnes.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <cmath>

namespace {

constexpr double faraday = 96485.30929;
constexpr double R_gaz = 8.3145107;
constexpr double masse_carbone = 12;
constexpr double echantillon_C14_mg = 3000;
constexpr double masse_BaCl2 = 208.3;
constexpr double delta13C_sol = -21;
constexpr double delta13C_roche = 0;
constexpr double FI_par_uS_cm = 0.016230838593327;

bool colonne(const EtatCalcul& e, const char16_t* nom)
{
    return e.colonne(nom) >= 0;
}

// The first field of a measured cell that also carries computed fields,
// read without making the computed fields' text.
QString mesure(const EtatCalcul& e, const char16_t* nom)
{
    return e.premier_champ_colonne(e.colonne(nom)).toString();
}

void redox(EtatCalcul& e)
{
    if (!colonne(e, u"eH")) return;
    const QString E = mesure(e, u"eH");
    // An empty measurement clears the cell rather than being converted, so a blank is not shown as
    // a potential of zero.
    if (E.isEmpty()) {
        e.vider(u"eH");
        return;
    }
    // pe = E.F / (R.T.ln 10), the division by 1000 turning millivolts into volts. At 298.15 K, 400
    // gives 0.4 * 96485.3 / 5708.0, about 6.76.
    const double pe = str_en_reel(E) / 1000 * faraday / (R_gaz * e.T_kelvin * std::log(10.0));
    // The measured text goes back in front of the bar because mesure takes the first field: the
    // next run then finds the potential again and not the pe.
    e.ecrire(u"eH").texte(E).texte(u" | ").reel(pe, 5, 5);
}

void prelevements(EtatCalcul& e)
{
    // The dissolved carbon needs the carbonate species, which need a pH.
    if (!e.pH_mesure) {
        e.vider(u"C14calc");
        e.vider(u"C13calc");
        return;
    }
    const double HCO3 = e.meq(u"HCO3");
    // Milligrams of dissolved carbon per litre: the three species in mmol/L, times 12. With 5 of
    // HCO3 and nothing else, Q is 60, so 3000 mg of carbon take 3000 / 60 = 50 L.
    const double Q = masse_carbone * e.H2CO3_mmol + masse_carbone * HCO3 + masse_carbone * e.CO3_mg_l / 60;
    const double carbone_HCO3 = masse_carbone * HCO3;
    // A zero carbon content gives a volume of 0 instead of a division by zero; the three quotients
    // like it below do the same.
    const double V = Q != 0 ? echantillon_C14_mg / Q : 0;
    const double V_HCO3 = carbone_HCO3 != 0 ? echantillon_C14_mg / carbone_HCO3 : 0;
    const double BaCl2 = e.meq(u"SO4") * V_HCO3 / 1000 * masse_BaCl2;
    e.ecrire(u"C14calc")
        .reel(V, 5, 1)
        .texte(u" L d eau pour 3g de C ( HCO3 seul => ")
        .reel(V_HCO3, 5, 1)
        .texte(u" L ) BaSO4 <= ")
        .reel(BaCl2, 5, 1)
        .texte(u"g BaCl2");

    // One mmol of carbon is 12 mg, and the factor 1000 turns litres into millilitres: with Q at
    // 60, 12 / 60 * 1000 = 200 mL.
    const double v = Q != 0 ? masse_carbone / Q * 1000 : 0;
    const double v_HCO3 = carbone_HCO3 != 0 ? masse_carbone / carbone_HCO3 * 1000 : 0;
    e.ecrire(u"C13calc")
        .reel(v, 4, 0)
        .texte(u" mL d eau pour 1 mmole de C ( HCO3 seul => ")
        .reel(v_HCO3, 4, 0)
        .texte(u" mL )");
}

void age_tritium(EtatCalcul& e)
{
    if (!colonne(e, u"age3H") || !colonne(e, u"3H")) return;
    const double t = str_en_reel(e.cellule(u"3H"));
    // Zero is treated as no measurement, since both age formulas divide by t.
    if (t == 0) {
        e.vider(u"age3H");
        return;
    }
    const double C0 = e.options ? e.options->tritium_initial : 8.1;
    const double demi_vie = e.options ? e.options->demi_vie_tritium : 12.32;
    // A content of the opposite sign to the initial one has no age.
    if (!(C0 / t > 0)) {
        // The negated test also catches an initial content of 0, whose logarithm would be
        // infinite.
        e.ecrire(u"age3H").texte(u"-");
        return;
    }
    // a1 is the age by plain radioactive decay, a2 the one for a fully mixed reservoir, both in
    // the unit of the half-life. With 8.1 at the start, 4.05 measured and a half-life of 12.32, a1
    // is 12.32 and a2 is 17.77.
    const double a1 = demi_vie / std::log(2.0) * std::log(C0 / t);
    const double a2 = demi_vie / std::log(2.0) * (C0 - t) / t;
    e.ecrire(u"age3H").reel(a1, 5, 1).texte(u" \t ").reel(a2, 5, 1);
}

void modele_carbone13(EtatCalcul& e)
{
    const char16_t* cellules[] = {u"C13Ouvert", u"C13Fermé", u"C13gazOuvert", u"C13gazFermé"};
    // This column alone decides whether the model runs, for its three companions too.
    if (!colonne(e, u"C13Ouvert")) return;
    if (!(e.CT > 0)) {
        for (const char16_t* nom : cellules)
            e.vider(nom);
        return;
    }
    const double Tk = e.T_kelvin;
    // Isotope enrichments in per mil as functions of the absolute temperature; at 298.15 K e1 is
    // about -1.06, e2 -7.94 and e4 -2.78. e5 enters no formula below and is only displayed.
    const double e1 = -373 / Tk + 0.19;
    const double e2 = -9552 / Tk + 24.1;
    const double e3 = 9037 / Tk - 22.73;
    const double e4 = e3 - 2988000 / (Tk * Tk) + 7666.3 / Tk - 2.4612;
    const double e5 = -4232 / Tk + 15.1;
    const double a0 = e.alpha0, a1 = e.alpha1, a2 = e.alpha2, CT = e.CT;
    const double h = a0 * CT, b = a1 * CT, c = a2 * CT;
    const double g = delta13C_sol, r = delta13C_roche;
    // The gas values follow from the measured delta13C; without it they are not known.
    const QString d_texte = mesure(e, u"13C");
    const double d = str_en_reel(d_texte);
    const bool mesure_13C = !d_texte.isEmpty();
    auto gaz = [mesure_13C](EcritureCellule& cellule, double x) {
        if (mesure_13C)
            cellule.reel(x, 4, 3);
        else
            cellule.texte(u"-");
    };
    const char16_t* barre = u" | ";

    // Open system: each species is in balance with the soil gas g and counts by its share of the
    // carbon. e2 is subtracted because it is expressed in the opposite direction to e1 and e4.
    const double d_ouvert = a0 * (g + e1) + a1 * (g - e2) + a2 * (g + e4);
    const double gaz_ouvert = d - (e1 * a0 - e2 * a1 + e3 * a2);
    {
        // The braces end this writer's life before the next cell is opened.
        EcritureCellule cellule = e.ecrire(u"C13Ouvert");
        cellule.reel(d_ouvert, 4, 3).texte(barre);
        gaz(cellule, gaz_ouvert);
        for (double x : {e1, e2, e3, e4, e5})
            cellule.texte(barre).reel(x, 4, 3);
    }

    // Closed system: half of the a1 and a2 carbon comes from the soil gas, the other half from the
    // rock. At 298.15 K with a0 = 0.2, a1 = 0.8 and a2 = 0, this is 0.6 * -22.06 + 0.4 * -2.78,
    // about -14.35.
    const double d_ferme = (a0 + a1 / 2 + a2 / 2) * (g + e1) + (a1 / 2 + a2 / 2) * (r + e4);
    // The closed formula solved for the gas: the measured value replaces d_ferme, both sides are
    // multiplied by CT, the rock part is removed and e1 taken off last.
    const double gaz_ferme = (d * CT - (b / 2 + c / 2) * (r + e4)) / (b / 2 + h + c / 2) - e1;
    {
        EcritureCellule cellule = e.ecrire(u"C13Fermé");
        cellule.reel(d_ferme, 4, 3).texte(barre);
        gaz(cellule, gaz_ferme);
        for (double x : {h, b, c, CT})
            cellule.texte(barre).reel(x, 4, 3);
    }
    if (mesure_13C) {
        e.ecrire(u"C13gazOuvert").reel(gaz_ouvert, 4, 3);
        e.ecrire(u"C13gazFermé").reel(gaz_ferme, 4, 3);
    } else {
        e.vider(u"C13gazOuvert");
        e.vider(u"C13gazFermé");
    }
}

} // namespace

void vider_redox_isotopes(EtatCalcul& e)
{
    // The measured potential stays, without its computed pe.
    if (colonne(e, u"eH")) e.ecrire_colonne(e.colonne(u"eH"), mesure(e, u"eH"));
    // Together with eH above, these are the cells the step below writes; a cell added there must
    // be added here, or its old result would survive a clearing.
    for (const char16_t* nom : {u"C14calc", u"C13calc", u"age3H", u"C13Ouvert", u"C13Fermé", u"C13gazOuvert",
                                u"C13gazFermé", u"FI"})
        e.vider(nom);
}

void etape_redox_isotopes(EtatCalcul& e)
{
    redox(e);
    prelevements(e);
    age_tritium(e);
    modele_carbone13(e);
    // Ionic strength in thousandths, first from the computed species, then estimated from the
    // computed conductivity: 500 gives about 8.115.
    e.ecrire(u"FI")
        .reel(e.force_ionique * 1000, 5, 5)
        .texte(u"  |  ")
        .reel(FI_par_uS_cm * e.cond_calculee, 5, 5);
}
