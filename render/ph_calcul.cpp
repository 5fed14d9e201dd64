#include "render/ph_calcul.h"

#include "core/grille.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "render/dessin.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double nan_ph = std::numeric_limits<double>::quiet_NaN();

// Species terms 1, K1/h, K1K2/h², K1K2K3/h³ as powers of ten, scaled by the
// largest so that no pK (however strong or weak the acid) overflows.
void termes_especes(const ModelePh& m, double pH, double t[4])
{
    const double l[4] = {0, pH - m.pk_ph[0], 2 * pH - m.pk_ph[0] - m.pk_ph[1],
                         3 * pH - m.pk_ph[0] - m.pk_ph[1] - m.pk_ph[2]};
    const double max = *std::max_element(l, l + 4);
    for (int i = 0; i < 4; ++i)
        t[i] = std::pow(10.0, l[i] - max);
}

// S / D: protons released per molecule of acid.
double charge_moyenne(const ModelePh& m, double pH)
{
    double t[4];
    termes_especes(m, pH, t);
    return (t[1] + 2 * t[2] + 3 * t[3]) / (t[0] + t[1] + t[2] + t[3]);
}

} // namespace

double reel_ph(const QString& texte)
{
    const double v = str_en_reel(texte);
    return std::isfinite(v) ? v : 0;
}

void init_grille_axes_ph(Grille& g)
{
    Grille::Lot lot(g);
    g.setColCount(4);
    g.setRowCount(3);
    g.setFixedCols(1);
    g.setFixedRows(1);
    g.setColWidths(0, 15);
    const GrilleAxesPh d;
    const QString lignes[3][4] = {
        {QString(), QStringLiteral("mini"), QStringLiteral("maxi"), QStringLiteral("pas")},
        {QStringLiteral("v"), d.v.mini, d.v.maxi, d.v.pas},
        {QStringLiteral("pH"), d.ph.mini, d.ph.maxi, d.ph.pas}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCells(c, r, lignes[r][c]);
}

GrilleAxesPh lire_grille_axes_ph(const Grille& g)
{
    const auto axe = [&](int r) -> AxePh { return {g.Cells(1, r), g.Cells(2, r), g.Cells(3, r)}; };
    return {axe(1), axe(2)};
}

double ModelePh::k1_ph() const
{
    return std::pow(10.0, -pk_ph[0]);
}
double ModelePh::k2_ph() const
{
    return std::pow(10.0, -pk_ph[1]);
}
double ModelePh::k3_ph() const
{
    return std::pow(10.0, -pk_ph[2]);
}
double ModelePh::kw_ph() const
{
    return std::pow(10.0, -pkw_ph);
}

double ph_equilibre(const ModelePh& m, double pH, double v, double v_dilution)
{
    const double h = std::pow(10.0, -pH);
    const double oh = std::pow(10.0, pH - ModelePh::pkw_ph);
    const double c0v0 = m.conc_echantillon * m.vol_echantillon;
    return h - oh + (m.conc_reactif * v - c0v0 * charge_moyenne(m, pH)) / (m.vol_echantillon + v_dilution);
}

double ph_equilibre(const ModelePh& m, double pH, double v)
{
    return ph_equilibre(m, pH, v, v);
}

double ph_dichotomie(const ModelePh& m, double v, double p1, double p2, double v_dilution)
{
    if (!(m.vol_echantillon + v_dilution > 0)) return nan_ph;
    double f1 = ph_equilibre(m, p1, v, v_dilution);
    const double f2 = ph_equilibre(m, p2, v, v_dilution);
    if (std::isnan(f1) || std::isnan(f2)) return nan_ph;
    // The balance falls as the pH rises: no sign change means the root lies
    // beyond one bound, and that bound is the nearest answer.
    if (f1 <= 0) return p1;
    if (f2 >= 0) return p2;
    double milieu = p1;
    // 34 halvings of [0, 14]; the cap only guards a tolerance of zero.
    for (int i = 0; i < 200; ++i) {
        milieu = (p1 + p2) / 2;
        const double fm = ph_equilibre(m, milieu, v, v_dilution);
        if (f1 * fm > 0) {
            p1 = milieu;
            f1 = fm;
        } else {
            p2 = milieu;
        }
        if (std::abs(p2 - p1) < ModelePh::tolerance_ph) break;
    }
    return milieu;
}

double ph_dichotomie(const ModelePh& m, double v, double p1, double p2)
{
    return ph_dichotomie(m, v, p1, p2, v);
}

double ph_au_volume(const ModelePh& m, double x)
{
    // Acid added to the sample and its initial base: the base left is x0 - x,
    // but both volumes dilute.
    if (m.reactif_acide) return ph_dichotomie(m, m.volume_initial_ph - x, 0, 14, m.volume_initial_ph + x);
    return ph_dichotomie(m, x, 0, 14, x);
}

double volume_affiche(const ModelePh& m, double x)
{
    return m.reactif_acide ? x : x - m.volume_initial_ph;
}

EspecesPh especes_ph(const ModelePh& m, double pH)
{
    double t[4];
    termes_especes(m, pH, t);
    const double s = t[0] + t[1] + t[2] + t[3];
    return {t[0] / s, t[1] / s, t[2] / s, t[3] / s};
}

double volume_initial(const ModelePh& m, double cible)
{
    if (!(cible > 0)) return 0;
    // At a given pH the balance is linear in the base volume, so the volume
    // that gives the target is exact: v·(Cr + q) = V0·(C0·S/D - q), q = h - Kw/h.
    const double q = std::pow(10.0, -cible) - std::pow(10.0, cible - ModelePh::pkw_ph);
    const double v0 = m.vol_echantillon;
    const double v = v0 * (m.conc_echantillon * charge_moyenne(m, cible) - q) / (m.conc_reactif + q);
    if (m.conc_reactif + q > 0 && v < volume_initial_max_ph) return std::max(v, 0.0);
    // Not reached (the reagent is too weak for that pH, or it takes more than
    // 500 mL): the first step at or past 500 mL, as far as the search goes.
    const double dv = m.pas_volume > 0 ? m.pas_volume : 1;
    return std::ceil(volume_initial_max_ph / dv) * dv;
}

void pk_cases_cochees(const OptionsPh& o, double pk[3], int& n)
{
    pk[0] = pk[1] = pk[2] = 20;
    n = 0;
    for (int i = 0; i < 3; ++i)
        if (o.pka_coches[i]) pk[n++] = o.pka[i];
}

bool lire_modele_ph(const OptionsPh& o, ModelePh& m, ProblemesDessin& pb)
{
    m = ModelePh{};
    m.conc_echantillon = o.conc_echantillon;
    m.vol_echantillon = o.volume_echantillon;
    m.conc_reactif = o.conc_reactif;
    m.reactif_acide = o.reactif_acide;
    pk_cases_cochees(o, m.pk_ph, m.nb_acidites);
    if (o.correction_activite) {
        const std::array<double, 4>& g = o.activites;
        if (std::all_of(g.begin(), g.end(), [](double x) { return x > 0; })) {
            // K1·γ0/γ1 and so on, as pK.
            for (int i = 0; i < 3; ++i)
                m.pk_ph[i] -= std::log10(g[i] / g[i + 1]);
        } else {
            pb.noter(ww(1435));
        }
    }
    bool ok = true;
    if (!(m.vol_echantillon > 0)) {
        pb.noter(ww(1436));
        ok = false;
    }
    if (m.conc_echantillon < 0) {
        pb.noter(ww(1437));
        ok = false;
    }
    if (!(m.conc_reactif > 0)) {
        pb.noter(ww(1438));
        ok = false;
    }
    return ok;
}

int FenetrePh::nx() const
{
    return static_cast<int>(std::trunc(plage_v() / v_pas));
}
int FenetrePh::ny() const
{
    return static_cast<int>(std::trunc(plage_ph() / ph_pas));
}

namespace {

// At most this many graduations on an axis; a finer step is taken as unusable.
constexpr double graduations_max_ph = 1000;

void axe_utilisable(double& mini, double& maxi, double& pas, const char16_t* nom, ProblemesDessin& pb)
{
    if (maxi < mini) {
        std::swap(mini, maxi);
        pb.noter(ww(1439).arg(QString::fromUtf16(nom)));
    }
    if (maxi - mini == 0) maxi = mini + 100;
    if (!std::isfinite(maxi - mini)) {
        mini = 0;
        maxi = 100;
    }
    pas = std::abs(pas);
    if (pas == 0 || (maxi - mini) / pas > graduations_max_ph) pas = (maxi - mini) / 10;
}

} // namespace

FenetrePh fenetre_ph(const GrilleAxesPh& g, ProblemesDessin& pb)
{
    FenetrePh f;
    f.v_mini = reel_ph(g.v.mini);
    f.v_maxi = reel_ph(g.v.maxi);
    f.v_pas = reel_ph(g.v.pas);
    f.ph_mini = reel_ph(g.ph.mini);
    f.ph_maxi = reel_ph(g.ph.maxi);
    f.ph_pas = reel_ph(g.ph.pas);
    axe_utilisable(f.v_mini, f.v_maxi, f.v_pas, u"v", pb);
    axe_utilisable(f.ph_mini, f.ph_maxi, f.ph_pas, u"pH", pb);
    return f;
}

QPoint point_ph(const FenetrePh& f, double v, double pH)
{
    const double x = std::nearbyint((v - f.v_mini) / f.plage_v() * 800) + 100;
    const double y = 900 - std::nearbyint((pH - f.ph_mini) / f.plage_ph() * 800);
    const auto borne = [](double z) { return static_cast<int>(std::clamp(z, -1e6, 1e6)); };
    return {borne(x), borne(y)};
}

double resolution_ph(const QString& texte, ProblemesDessin& pb)
{
    const double r = reel_ph(texte);
    if (r >= 1 && r <= resolution_max_ph) return r;
    const double pris = r > resolution_max_ph ? resolution_max_ph : 1000;
    pb.noter(ww(1440).arg(texte, FloatToStr(resolution_max_ph), FloatToStr(pris)));
    return pris;
}

double gran_ph(const ModelePh& m, double x, double pH)
{
    const double v = m.vol_echantillon + x;
    if (!(m.conc_echantillon > 0) || !(v > 0)) return nan_ph;
    return 20 * m.vol_echantillon * std::pow(10.0, -pH) / (v * m.conc_echantillon);
}

namespace {

QString texte_ph(double volume, double pH, bool volume_en_point)
{
    return QStringLiteral("pH(") +
           (volume_en_point ? reel_en_str_point(volume) : reel_en_chaine(volume, 5, 3)) +
           QStringLiteral(")=") + reel_en_chaine(pH, 5, 3);
}

} // namespace

Titrage simuler_titrage(const ModelePh& m, const FenetrePh& axes, double resolution)
{
    Titrage t;
    t.fenetre = axes;
    if (!m.reactif_acide) {
        t.fenetre.v_mini += m.volume_initial_ph;
        t.fenetre.v_maxi += m.volume_initial_ph;
    }
    const FenetrePh& f = t.fenetre;
    const double dv = m.pas_volume;
    if (!(dv > 0) || !(resolution >= 0)) return t;
    const auto nb = static_cast<long long>(std::floor(std::min(resolution, resolution_max_ph) + 1e-9));
    double pH = 7.0, ph_precedent = nan_ph, d1_precedent = 0;
    bool premier = true, arme = false;

    for (long long k = 0; k <= nb; ++k) {
        const double x = f.v_mini + k * dv;
        const double p = ph_au_volume(m, x);
        if (std::isnan(p)) continue; // no liquid at this volume
        // The search answers its bound when the root lies beyond the pH
        // scale: no point there, and a curve that leaves the scale ends.
        if (p <= 0 || p >= 14) {
            if (t.points.empty()) continue;
            break;
        }
        pH = p;
        PointTitrage pt;
        pt.x = x;
        pt.volume = volume_affiche(m, x);
        pt.pH = pH;
        if (premier) t.texte_depart = texte_ph(pt.volume, pH, true);
        // Every step lies within the volume range; only the pH may leave the window.
        pt.dans_fenetre = pH >= f.ph_mini && pH <= f.ph_maxi;
        if ((pt.dans_fenetre && premier) || std::isnan(ph_precedent)) {
            ph_precedent = pH;
            d1_precedent = 0;
            if (pt.dans_fenetre) premier = false;
        }
        pt.d1 = (pH - ph_precedent) / dv;
        ph_precedent = pH;
        pt.d2 = (pt.d1 - d1_precedent) / dv;

        const double produit = pt.d2 * d1_precedent;
        if (produit > seuil_equivalence_ph) {
            arme = true;
        } else if (produit < -seuil_equivalence_ph && arme && t.points.size() >= 2) {
            arme = false;
            // The steepest step ended at the former point: the slope's peak is
            // placed by a parabola through the last three slopes (taken at the
            // middles of their steps), and the pH computed there.
            const double d0 = t.points[t.points.size() - 2].d1, dm = t.points.back().d1, dp = pt.d1;
            const double courbure = d0 - 2 * dm + dp;
            const double decalage = courbure != 0 ? std::clamp((d0 - dp) / (2 * courbure), -0.5, 0.5) : 0;
            const double x_eq = t.points.back().x + (decalage - 0.5) * dv;
            const double v_eq = volume_affiche(m, x_eq), ph_eq = ph_au_volume(m, x_eq);
            int e = -1;
            if (std::isnan(ph_eq))
                e = -1;
            else if (t.ph_equivalence[0] < 0)
                e = 0;
            else if (t.ph_equivalence[1] < 0 && std::abs(ph_eq - t.ph_equivalence[0]) > 1)
                e = 1;
            else if (t.ph_equivalence[2] < 0 && t.ph_equivalence[1] > 0 &&
                     std::abs(ph_eq - t.ph_equivalence[1]) > 1)
                e = 2;
            if (e >= 0) {
                t.ph_equivalence[e] = ph_eq;
                t.volume_equivalence[e] = v_eq;
                t.texte_equivalences[e] = texte_ph(v_eq, ph_eq, false);
                t.points.back().equivalence = e + 1;
            }
        }
        d1_precedent = pt.d1;
        pt.especes = especes_ph(m, pH);
        t.points.push_back(pt);
    }
    return t;
}
