/*
 * Sorts the current row into one of nine numbered cases, then writes estimates of calcium,
 * bicarbonate and TDS into the column BCa_ca and the two after it when the case and the ions allow
 * it. The stage needs the row's sums and species amounts already filled in the shared state. It
 * compares the summed TDS with the one expected from conductivity, closes a large ion balance with
 * bicarbonate or calcium, and only then fills the cells. Noise comes from the state's generator,
 * so the order of draws affects the numbers.
 */
#include "core/calcul_etapes.h"

#include "core/calcul_etat.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <cmath>
#include <random>

namespace {

constexpr double masse_Ca = 40.08;
constexpr double masse_HCO3_cas7 = 60.01;
// One Ca plus two HCO3: 40.08 + 2 × 61.0171 = 162.1142.
constexpr double masse_CaHCO3_2 = 162.1142;
constexpr double masse_HCO3 = 61.0171;
constexpr double limite_balance = 99.9;

void nommer_les_cas(Grille& legende, const QString& L)
{
    const QString textes[] = {
        QStringLiteral("1-ca bic cter : TDS = .8 x cter => g1=OK"),
        QStringLiteral("2-ca bic cter : TDS < de ") + L + QStringLiteral("  BCa_.."),
        QStringLiteral("3-ca bic cter : TDS > de ") + L + QStringLiteral(" BCa_.."),
        QStringLiteral("4-copier c25Lab sur c25°C (clab sur cter)..."),
        QStringLiteral("5-cter? clab? mais tous les ions => cter=cCalc"),
        QStringLiteral("6-cter? clab? ou TDS = 0"),
        QStringLiteral("7-Bic vide parmis les anions, Ca<>0 "),
        QStringLiteral("8-Ca vide parmis les cations, bic<>0 => BCa_ca"),
        QStringLiteral("9-Bic et Ca vides"),
    };
    // Row 0 is left alone, and a legend with fewer than ten rows receives only the first names.
    for (int g = 1; g <= 9; ++g)
        if (g < legende.RowCount()) legende.setCells(1, g, textes[g - 1]);
}

// A normally distributed number; no noise at all for a zero deviation.
double bruit(EtatCalcul& e, double ecart_type)
{
    // Written so that NaN also gives no noise; nothing is then drawn from the generator.
    if (!(ecart_type > 0)) return 0;
    return std::normal_distribution<double>(0, ecart_type)(e.alea);
}

} // namespace

// Ignores the options, so old corrections are emptied even when the correction is switched off;
// the case in Groupe stays.
void vider_corrections_BCa(EtatCalcul& e)
{
    if (!e.grille || !colonne_existe(*e.grille, QStringLiteral("BCa_ca"))) return;
    const int col = indice_grid(*e.grille, QStringLiteral("BCa_ca"));
    for (int k = 0; k < 3 && col + k < e.grille->ColCount(); ++k)
        e.ecrire_colonne(col + k, QStringView());
}

void etape_corrections_BCa(EtatCalcul& e)
{
    if (!e.options || !e.options->correction_BCa || !e.grille ||
        !colonne_existe(*e.grille, QStringLiteral("BCa_ca")))
        return;
    const OptionsCalcul& o = *e.options;
    Grille& g = *e.grille;
    const int col = indice_grid(g, QStringLiteral("BCa_ca"));
    // What an earlier run wrote for this row no longer holds once its data changed.
    for (int k = 0; k < 3; ++k)
        e.ecrire_colonne(col + k, QStringView());
    auto ecrire_BCa = [&](const QString& ca, const QString& bic, const QString& tds) {
        e.ecrire_colonne(col, ca);
        e.ecrire_colonne(col + 1, bic);
        e.ecrire_colonne(col + 2, tds);
    };

    // Only row 1 names the legend, and only while its first name is blank, so a legend already
    // filled in is kept.
    if (e.legende && e.ligne == 1 && o.reaffecter_groupe && e.legende->RowCount() > 1 &&
        trim_gauche_droite(e.legende->cellule(1, 1)).isEmpty()) {
        nommer_les_cas(*e.legende, o.texte_limite_correction_TDS);
        e.mesure_reecrite = true;
    }

    const double cations = e.somme_cations, anions = e.somme_anions;
    const double balance = cations + anions != 0 ? (cations - anions) / (cations + anions) * 100 : 0;
    const double meq_Ca = e.meq_espece(QStringLiteral("Ca")), meq_HCO3 = e.meq_espece(QStringLiteral("HCO3"));
    const double M_Ca = constante_ion(QLatin1Char('M'), QStringLiteral("Ca"));
    const double M_HCO3 = constante_ion(QLatin1Char('M'), QStringLiteral("HCO3"));
    double mmol_Ca = e.mmol_espece(QStringLiteral("Ca")), mmol_HCO3 = e.mmol_espece(QStringLiteral("HCO3"));
    double TDS = e.TDS_somme;

    const QString c25 = trim_gauche_droite(e.cellule(QStringLiteral("c25°C")));
    const QString lab = trim_gauche_droite(e.cellule(QStringLiteral("c25Lab")));
    QString cas;
    if ((c25.isEmpty() && lab.isEmpty()) || TDS < 1) {
        const bool ions_principaux = meq_Ca != 0 && e.meq_espece(QStringLiteral("Mg")) != 0 &&
                                     e.meq_espece(QStringLiteral("Na")) != 0 && meq_HCO3 != 0;
        cas = ions_principaux ? QStringLiteral("5") : QStringLiteral("6");
    } else if (c25.isEmpty()) {
        cas = QStringLiteral("4");
    } else {
        // With a coefficient of 0.85, a conductivity of 1000 and a limit of 20, the expected TDS
        // is 850: a sum of 820 gives case 2, 860 case 1 and 900 case 3.
        const double D = TDS - o.coef_085_TDS_EC * e.c25_mesuree;
        cas = D < -o.limite_correction_TDS  ? QStringLiteral("2")
              : D > o.limite_correction_TDS ? QStringLiteral("3")
                                            : QStringLiteral("1");
        // The whole TDS gap is taken as the absent calcium: D = -80.16 gives 2 mmol. A balance of
        // -100 means no cations at all, which is left to case 9.
        if (meq_Ca == 0 && meq_HCO3 != 0 && balance != -100) {
            cas = QStringLiteral("8");
            mmol_Ca = std::abs(D) / masse_Ca;
        }
        if (meq_HCO3 == 0 && meq_Ca != 0 && balance != 100) {
            cas = QStringLiteral("7");
            mmol_HCO3 = std::abs(D) / masse_HCO3_cas7;
        }
        // Tested last because it overrides the cases chosen above.
        if ((meq_HCO3 == 0 && meq_Ca == 0) || std::abs(balance) > limite_balance) cas = QStringLiteral("9");
    }
    if (o.reaffecter_groupe) {
        if (trim_gauche_droite(e.cellule(QStringLiteral("Groupe"))) != cas) e.mesure_reecrite = true;
        e.ecrire(QStringLiteral("Groupe"), cas);
    }
    // The case is already recorded in Groupe; without calcium the three cells stay empty.
    if (mmol_Ca == 0) return;

    if (std::abs(balance) > o.balance_limite_correction) {
        const double f = 1 + bruit(e, o.floutage_balance / 100);
        if (balance >= 0) { // anions missing: bicarbonate closes the balance
            TDS -= M_HCO3 * meq_HCO3;
            // Without noise, 10 meq of cations, 8 of anions and 5 of bicarbonate give x = 7, which
            // brings the anions up to 10.
            const double x = (meq_HCO3 + cations - anions) * f;
            mmol_HCO3 = x;
            TDS += M_HCO3 * x;
        } else { // cations missing: calcium closes it
            TDS -= M_Ca * mmol_Ca;
            const double x = (meq_Ca + anions - cations) * f;
            // Calcium carries two charges, so x meq make x / 2 mmol.
            mmol_Ca = x / 2;
            TDS += M_Ca * x / 2;
        }
    }
    // The deviation is a third of the setting, so about 99.7 % of draws stay within the full
    // setting.
    const double n = bruit(e, o.floutage_gaussien / 3);

    if (cas == QLatin1String("1")) {
        auto premier = [&e](const char16_t* nom) {
            return trim_gauche_droite(extrait_barre(e.cellule(QString::fromUtf16(nom)), 1));
        };
        ecrire_BCa(premier(u"Ca"), premier(u"HCO3"), premier(u"TDS"));
    } else if (cas == QLatin1String("2") || (cas == QLatin1String("3") && o.correction_precipitation == 1)) {
        // Calcite precipitated (or dissolved) between the field and the laboratory.
        const double t = o.coef_085_TDS_EC * e.c25_mesuree + n;
        const double D2 = TDS - t;
        // A surplus D2 of 16.21142 is 0.1 mmol of salt, which takes 4.008 off calcium and 12.20342
        // off bicarbonate; a negative D2 adds to both.
        const double ca = M_Ca * mmol_Ca - D2 / masse_CaHCO3_2 * masse_Ca;
        const double bic = M_HCO3 * mmol_HCO3 - D2 / masse_CaHCO3_2 * 2 * masse_HCO3;
        ecrire_BCa(reel_en_chaine(ca, 4, 2), reel_en_chaine(bic, 4, 2), reel_en_chaine(t, 4, 2));
    }
    // Comes after the cases because it replaces whatever they wrote in the three cells.
    if ((meq_Ca < cations / 2 || meq_HCO3 < anions / 2) && std::abs(balance) != 100) {
        // Not a calcium-bicarbonate water: no precipitation to correct.
        ecrire_BCa(reel_en_chaine(M_Ca * mmol_Ca, 4, 2), reel_en_chaine(M_HCO3 * mmol_HCO3, 4, 2),
                   QStringLiteral(" | ") + ww(970));
        if (e.note_type_eau_a_donner) {
            e.note_type_eau = ww(967);
            e.note_type_eau_a_donner = false;
        }
    }
}
