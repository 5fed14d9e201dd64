#include "render/axes_xy_calcul.h"

#include "core/langue.h"
#include "core/util_nombres.h"
#include "platform/invite.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString deux_lignes = QStringLiteral("\n\n");

// Positions stay this far from the frame at most: far enough to fall off any
// drawing, near enough for the pixel arithmetic.
constexpr double ecart_max = 1e6;

int arrondi_position(double v)
{
    if (std::isnan(v)) return 0;
    // Half to even, as the drawing always rounded.
    return static_cast<int>(std::nearbyint(std::clamp(v, -ecart_max, ecart_max)));
}

// Share of the logarithmic span from mini to maxi; a span of nothing counts as
// one decade, so that equal bounds do not divide by zero.
double part_log(double v, double mini, double maxi)
{
    double etendue = std::log10(maxi) - std::log10(mini);
    if (etendue == 0) etendue = 1;
    return (std::log10(v) - std::log10(mini)) / etendue;
}

struct LigneAxe {
    int ligne;
    const char* nom; // as the messages name the axis
    double& mini;
    double& maxi;
    double& pas;
    double& debut;
    int& modulo;
    bool log;
};

QString nom_axe(const LigneAxe& a)
{
    return QLatin1String(a.nom);
}

bool bornes_finies(const LigneAxe& a)
{
    return std::isfinite(a.mini) && std::isfinite(a.maxi) && std::isfinite(a.maxi - a.mini) &&
           std::isfinite(a.pas) && std::isfinite(a.debut);
}

// Equal bounds give a logarithmic axis no span to divide by.
bool log_impossible(const LigneAxe& a)
{
    return a.log && !(a.mini > 0 && a.maxi > 0 && a.mini != a.maxi);
}

// A logarithmic axis takes two decades below |maximum|.
void corriger_log(const LigneAxe& a, Grille& g)
{
    const double fautive = a.mini <= 0 ? a.mini : a.maxi;
    invite().afficher(ww(1067) + nom_axe(a) + QStringLiteral(" ! ") + FloatToStr(fautive) + deux_lignes +
                      ww(1068));
    a.maxi = std::fabs(a.maxi);
    if (a.maxi == 0) a.maxi = 100;
    a.mini = a.maxi / 100;
    if (!(a.mini > 0)) { // a maximum so small that its hundredth is 0
        a.mini = 1;
        a.maxi = 100;
    }
    g.setCells(grille_axes_xy::mini, a.ligne, reel_en_str_point(a.mini));
    g.setCells(grille_axes_xy::maxi, a.ligne, reel_en_str_point(a.maxi));
}

void message_pas(const LigneAxe& a, const QString& raison)
{
    invite().afficher(ww(1069) + QLatin1Char(' ') + nom_axe(a) + QLatin1Char(' ') + raison +
                      QStringLiteral("  ") + FloatToStr(a.pas) + deux_lignes + ww(1068));
}

// The first tick value brought down by whole steps to the minimum or below.
double ramener_debut(double debut, double mini, double pas)
{
    if (debut <= mini) return debut;
    const double k = std::ceil((debut - mini) / pas);
    double d = debut - k * pas;
    if (d > mini) d -= pas;
    return d;
}

int modulo_de(QStringView texte)
{
    const long long m = str_en_entier(texte);
    if (m <= 0) return 1;
    return static_cast<int>(std::min<long long>(m, INT_MAX));
}

} // namespace

BornesXY bornes_xy(const OptionsXY& o, Grille& g, CadreXY& c)
{
    using namespace grille_axes_xy;
    c = CadreXY{};
    c.log_x = o.log_en_x;
    c.log_y = o.log_en_y;
    LigneAxe x{ligne_x, "X", c.x_mini, c.x_maxi, c.pas_x, c.debut_pas_x, c.modulo_x, c.log_x};
    LigneAxe y{ligne_y, "Y", c.y_mini, c.y_maxi, c.pas_y, c.debut_pas_y, c.modulo_y, c.log_y};
    for (LigneAxe* a : {&x, &y}) {
        a->mini = str_en_reel(g.cellule(mini, a->ligne));
        a->maxi = str_en_reel(g.cellule(maxi, a->ligne));
        a->debut = str_en_reel(g.cellule(debut_pas, a->ligne));
        a->pas = str_en_reel(g.cellule(pas, a->ligne));
        a->modulo = modulo_de(g.cellule(modulo, a->ligne));
    }

    // Bounds too far apart to subtract would make every position meaningless.
    for (const LigneAxe* a : {&x, &y}) {
        if (!bornes_finies(*a)) {
            invite().afficher(ww(2032).arg(nom_axe(*a), g.Cells(mini, a->ligne), g.Cells(maxi, a->ligne),
                                           g.Cells(pas, a->ligne)) +
                              deux_lignes + ww(1068));
            return BornesXY::invalides;
        }
    }

    if (log_impossible(x)) {
        corriger_log(x, g);
        if (log_impossible(y)) corriger_log(y, g);
        return BornesXY::corrigees_redessiner;
    }
    if (log_impossible(y)) {
        corriger_log(y, g);
        return BornesXY::corrigees_attendre;
    }

    for (const LigneAxe* a : {&x, &y}) {
        if (!(a->pas > 0)) {
            message_pas(*a, ww(1070));
            return BornesXY::invalides;
        }
    }
    // A linear axis draws one tick per step: a step lost in its range would
    // keep the drawing busy for ever.
    for (const LigneAxe* a : {&x, &y}) {
        if (!a->log && nombre_graduations(a->mini, a->maxi, a->pas) > nb_graduations_max) {
            message_pas(*a, ww(2033).arg(nb_graduations_max));
            return BornesXY::invalides;
        }
    }

    for (LigneAxe* a : {&x, &y})
        a->debut = ramener_debut(a->debut, a->mini, a->pas);
    c.etendue_x = c.x_maxi - c.x_mini;
    if (c.etendue_x == 0) c.etendue_x = 1000;
    c.etendue_y = c.y_maxi - c.y_mini;
    if (c.etendue_y == 0) c.etendue_y = 1000;
    return BornesXY::valides;
}

QPoint donnees_vers_milliemes(const CadreXY& c, double x, double y)
{
    double dx = 0, dy = 0;
    if (!c.log_x)
        dx = (x - c.x_mini) / c.etendue_x * c.longueur_x;
    else if (x > 0 && c.x_mini > 0 && c.x_maxi > 0)
        dx = part_log(x, c.x_mini, c.x_maxi) * c.longueur_x;
    if (!c.log_y)
        dy = (y - c.y_mini) / c.etendue_y * c.longueur_y;
    else if (y > 0 && c.y_mini > 0 && c.y_maxi > 0)
        dy = part_log(y, c.y_mini, c.y_maxi) * c.longueur_y;
    return {c.x_origine + arrondi_position(dx), c.y_origine - arrondi_position(dy)};
}

namespace {

// The value at a share of a logarithmic axis: the inverse of part_log.
double valeur_log(double part, double mini, double maxi)
{
    double etendue = std::log10(maxi) - std::log10(mini);
    if (etendue == 0) etendue = 1;
    return std::pow(10.0, std::log10(mini) + part * etendue);
}

} // namespace

void milliemes_vers_donnees(const CadreXY& c, int px, int py, double& x, double& y)
{
    // A logarithmic axis is read back logarithmically: a point clicked on the
    // drawing must come back where it was clicked once drawn from its values.
    const double part_x = static_cast<double>(px - c.x_origine) / c.longueur_x;
    const double part_y = static_cast<double>(c.y_origine - py) / c.longueur_y;
    if (c.log_x && c.x_mini > 0 && c.x_maxi > 0)
        x = valeur_log(part_x, c.x_mini, c.x_maxi);
    else
        x = c.x_mini + part_x * c.etendue_x;
    if (c.log_y && c.y_mini > 0 && c.y_maxi > 0)
        y = valeur_log(part_y, c.y_mini, c.y_maxi);
    else
        y = c.y_mini + part_y * c.etendue_y;
}

double nombre_graduations(double mini, double maxi, double pas)
{
    if (!(pas > 0)) return HUGE_VAL;
    // A step below the precision of the values would not move the tick.
    const double grandeur = std::max(std::fabs(mini), std::fabs(maxi));
    if (pas <= grandeur * 1e-12) return HUGE_VAL;
    return std::floor(std::fabs(maxi - mini) / pas) + 1;
}

std::vector<GraduationLineaire> graduations_lineaires(double mini, double maxi, double debut, double pas)
{
    std::vector<GraduationLineaire> r;
    if (nombre_graduations(mini, maxi, pas) > nb_graduations_max) return r;
    const bool inverse = maxi < mini;
    const double bas = inverse ? maxi : mini, haut = inverse ? mini : maxi;
    const double tol = pas * 1e-9;
    // A first tick so many steps away would blur every tick value: they start
    // again from the lower bound.
    double k0 = std::floor((bas - debut) / pas) - 1;
    if (std::fabs(k0) > 1e9) {
        debut = bas;
        k0 = -1;
    }
    const auto valeur = [&](long long k) { return debut + static_cast<double>(k) * pas; };
    const auto apres_bas = [&](double v) { return inverse ? v >= bas - tol : v > bas + tol; };
    const auto avant_haut = [&](double v) { return inverse ? v < haut - tol : v <= haut + tol; };
    long long k = static_cast<long long>(k0);
    for (int essais = 0; !apres_bas(valeur(k)); ++k)
        if (++essais > 4) return r;
    for (; avant_haut(valeur(k)); ++k) {
        double v = valeur(k);
        if (std::fabs(v) < tol) v = 0;
        r.push_back({v, k});
    }
    return r;
}

namespace {

// k * 10^n at or below x > 0, k = 1..9.
void decade_de(double x, int& k, int& n)
{
    n = static_cast<int>(std::floor(std::log10(x)));
    double q = x / std::pow(10.0, n);
    // log10 may land just beside a power of ten.
    if (q + 1e-9 >= 10) {
        ++n;
        q = x / std::pow(10.0, n);
    } else if (q + 1e-9 < 1) {
        --n;
        q = x / std::pow(10.0, n);
    }
    k = std::clamp(static_cast<int>(std::floor(q + 1e-9)), 1, 9);
}

} // namespace

double decade_dessous(double x, int& k)
{
    int n = 0;
    decade_de(x, k, n);
    return k * std::pow(10.0, n);
}

std::vector<GraduationLog> graduations_log(double mini, double maxi, double pas)
{
    std::vector<GraduationLog> r;
    if (!(mini > 0 && maxi > 0) || !std::isfinite(mini) || !std::isfinite(maxi)) return r;
    const bool inverse = maxi < mini;
    const double bas = inverse ? maxi : mini, haut = inverse ? mini : maxi;
    const auto au_dela = [&](double v) { return inverse ? v >= haut * (1 - 1e-12) : v > haut * (1 + 1e-12); };
    int k = 1, n = 0;
    decade_de(bas, k, n);
    // From 10^-324 to 10^308 there are fewer than 700 decades.
    for (int d = 0; d < 700; ++d, ++n) {
        const double unite = std::pow(10.0, n);
        const double pas_decade = pas * std::pow(10.0, d);
        for (int j = d == 0 ? k + 1 : 2; j <= 10; ++j) {
            const double v = j == 10 ? std::pow(10.0, n + 1) : j * unite;
            if (au_dela(v)) return r;
            r.push_back({v, j == 10, pas_decade});
        }
    }
    return r;
}

bool graduation_log_chiffree(double v, double debut, double pas)
{
    const double q = (v - debut) / pas;
    return std::fabs(q - std::nearbyint(q)) < 1e-6;
}
