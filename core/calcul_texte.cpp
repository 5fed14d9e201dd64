#include "core/calcul_texte.h"

#include "core/util_nombres.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr QChar blanc = QLatin1Char(' ');

bool chiffre(char16_t c) { return c >= u'0' && c <= u'9'; }

// A decimal number 0.d1d2... x 10^exposant, rounded to the 15 significant
// digits the program shows.
struct Decimal {
    bool negatif = false;
    char chiffres[24] = {};
    int n = 0;
    int exposant = 0;
};

Decimal en_decimal(double x)
{
    Decimal d;
    if (x == 0)
        return d;
    d.negatif = x < 0;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    // d.dddddddddddddde+XX
    d.chiffres[d.n++] = buf[0];
    const char* p = buf + 2;
    while (p < r.ptr && *p != 'e')
        d.chiffres[d.n++] = *p++;
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, e);
    d.exposant = e + 1;
    while (d.n > 0 && d.chiffres[d.n - 1] == '0')
        --d.n;
    return d;
}

// Half away from zero, so that `decimales` digits follow the point.
void arrondir(Decimal& d, int decimales)
{
    const int garder = d.exposant + decimales;
    if (garder >= d.n)
        return;
    if (garder < 0) {
        d.n = 0;
        return;
    }
    const bool monter = d.chiffres[garder] >= '5';
    d.n = garder;
    if (monter) {
        int i = garder - 1;
        while (i >= 0 && d.chiffres[i] == '9') {
            d.chiffres[i] = '0';
            --i;
        }
        if (i < 0) {
            for (int k = d.n; k > 0; --k)
                d.chiffres[k] = d.chiffres[k - 1];
            d.chiffres[0] = '1';
            ++d.n;
            ++d.exposant;
        } else {
            ++d.chiffres[i];
        }
    }
    while (d.n > 0 && d.chiffres[d.n - 1] == '0')
        --d.n;
}

// The fixed text of d with `decimales` digits after sep, into out; its length.
int fixe(const Decimal& d, int decimales, QChar sep, char16_t* out)
{
    int k = 0;
    if (d.negatif && d.n > 0)
        out[k++] = u'-';
    if (d.exposant > 0) {
        for (int i = 0; i < d.exposant; ++i)
            out[k++] = static_cast<char16_t>(i < d.n ? d.chiffres[i] : '0');
    } else {
        out[k++] = u'0';
    }
    if (decimales > 0) {
        out[k++] = sep.unicode();
        for (int i = 0; i < decimales; ++i) {
            const int pos = d.exposant + i; // index of this digit in chiffres
            out[k++] = static_cast<char16_t>(pos >= 0 && pos < d.n ? d.chiffres[pos] : '0');
        }
    }
    return k;
}

void ajouter_non_fini(QString& s, double x)
{
    if (std::isnan(x))
        s += QLatin1String("NAN");
    else
        s += x < 0 ? QLatin1String("-INF") : QLatin1String("INF");
}

} // namespace

bool lire_reel_calcul(QStringView texte, QChar sep, double& v)
{
    v = 0;
    const char16_t s_sep = sep.unicode();
    // The first "." (else the first ",") stands for the system separator.
    qsizetype remplace = -1;
    if (s_sep != u'.')
        remplace = texte.indexOf(QLatin1Char('.'));
    if (remplace < 0 && s_sep != u',')
        remplace = texte.indexOf(QLatin1Char(','));
    auto car = [&](qsizetype i) { return i == remplace ? s_sep : texte[i].unicode(); };

    qsizetype a = 0, b = texte.size();
    while (a < b && texte[a] == blanc)
        ++a;
    while (b > a && texte[b - 1] == blanc)
        --b;
    if (a < b && texte[a] == QLatin1Char('<'))
        ++a;
    if (b - a == 1 && car(a) == s_sep)
        return true;
    qsizetype fin = a;
    while (fin < b) {
        const char16_t c = car(fin);
        if (!(chiffre(c) || c == u'+' || c == u'-' || c == u'E' || c == u'e' || c == s_sep))
            break;
        ++fin;
    }
    const qsizetype n = fin - a;
    if (n == 0)
        return true;
    if (n == 1) {
        const char16_t c = car(a);
        if (c == u'+' || c == u'-' || c == u'E' || c == u'e')
            return true;
    }

    // [sign] digits [sep digits] [E [sign] digits], at least one mantissa digit.
    std::string t;
    t.reserve(static_cast<size_t>(n));
    qsizetype i = a;
    if (car(i) == u'+' || car(i) == u'-') {
        if (car(i) == u'-')
            t += '-';
        ++i;
    }
    int chiffres = 0;
    while (i < fin && chiffre(car(i))) {
        t += static_cast<char>(car(i++));
        ++chiffres;
    }
    if (i < fin && car(i) == s_sep) {
        t += '.';
        ++i;
        while (i < fin && chiffre(car(i))) {
            t += static_cast<char>(car(i++));
            ++chiffres;
        }
    }
    if (chiffres == 0)
        return false;
    if (i < fin && (car(i) == u'E' || car(i) == u'e')) {
        t += 'e';
        ++i;
        if (i < fin && (car(i) == u'+' || car(i) == u'-'))
            t += static_cast<char>(car(i++));
        int ce = 0;
        while (i < fin && chiffre(car(i))) {
            t += static_cast<char>(car(i++));
            ++ce;
        }
        if (ce == 0)
            return false;
    }
    if (i != fin)
        return false;
    double x = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    if (ec == std::errc::result_out_of_range) {
        // An underflow reads as the tiny value it is; an overflow does not convert.
        x = std::strtod(t.c_str(), nullptr);
        if (std::isinf(x))
            return false;
    } else if (ec != std::errc() || p != t.data() + t.size()) {
        return false;
    }
    v = x;
    return true;
}

namespace {

// The usual case without the 15-digit decimal expansion: |x| shifted by the
// decimals and rounded as a whole number, when it lies far enough from a tie
// that rounding first to 15 significant digits cannot change the result.
bool fixe_rapide(QString& s, double x, int largeur, int decimales, int dec, QChar sep)
{
    static constexpr double puissances[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    const double ax = std::fabs(x);
    if (dec > 14 || largeur > 14 || ax >= puissances[largeur] * (1 - 1e-13))
        return false;
    const double y = ax * puissances[dec];
    if (!(y < 1e13))
        return false;
    const double r = std::floor(y);
    const double reste = y - r;
    if (std::fabs(reste - 0.5) <= y * 1e-13 + 1e-9)
        return false;
    const auto n = static_cast<unsigned long long>(reste > 0.5 ? r + 1 : r);
    char16_t buf[40];
    int k = 40;
    unsigned long long v = n;
    for (int i = 0; i < dec; ++i) {
        buf[--k] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    }
    if (dec > 0)
        buf[--k] = sep.unicode();
    do {
        buf[--k] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (x < 0 && n > 0)
        buf[--k] = u'-';
    const int longueur = 40 - k;
    if (decimales >= 0 && longueur < largeur)
        s.resize(s.size() + 2 * (largeur - longueur), blanc);
    s.append(reinterpret_cast<const QChar*>(buf + k), longueur);
    return true;
}

} // namespace

void ajouter_reel_en_chaine(QString& s, double x, int precision, int decimales, QChar sep)
{
    const int largeur = precision + (x < 0 ? 1 : 0);
    if (std::isfinite(x) && fixe_rapide(s, x, largeur, decimales, decimales >= 0 ? decimales : std::abs(decimales + 1), sep))
        return;
    if (!std::isfinite(x)) {
        const qsizetype debut = s.size();
        ajouter_non_fini(s, x);
        const qsizetype n = s.size() - debut;
        if (decimales >= 0 && n < largeur)
            s.insert(debut, QString(2 * (largeur - n), blanc));
        return;
    }
    Decimal d = en_decimal(x);
    if (d.exposant > largeur) {
        // Too wide for the fixed format: the general one, as reel_en_chaine does.
        s += reel_en_chaine(x, precision, decimales);
        return;
    }
    const int dec = decimales >= 0 ? decimales : std::abs(decimales + 1);
    arrondir(d, dec);
    char16_t buf[400];
    if (d.exposant + dec + 4 > static_cast<int>(sizeof buf / sizeof buf[0])) {
        s += reel_en_chaine(x, precision, decimales);
        return;
    }
    const int n = fixe(d, dec, sep, buf);
    if (decimales >= 0 && n < largeur)
        s += QString(2 * (largeur - n), blanc);
    s.append(reinterpret_cast<const QChar*>(buf), n);
}

void ajouter_general(QString& s, double x, QChar sep)
{
    if (!std::isfinite(x)) {
        ajouter_non_fini(s, x);
        return;
    }
    const Decimal d = en_decimal(x);
    if (d.n == 0) {
        s += QLatin1Char('0');
        return;
    }
    char16_t buf[400];
    int k = 0;
    if (d.exposant > 15 || d.exposant < -3) {
        if (d.negatif)
            buf[k++] = u'-';
        buf[k++] = static_cast<char16_t>(d.chiffres[0]);
        if (d.n > 1) {
            buf[k++] = sep.unicode();
            for (int i = 1; i < d.n; ++i)
                buf[k++] = static_cast<char16_t>(d.chiffres[i]);
        }
        s.append(reinterpret_cast<const QChar*>(buf), k);
        s += QLatin1Char('E');
        s += QString::number(d.exposant - 1);
        return;
    }
    k = fixe(d, std::max(0, d.n - d.exposant), sep, buf);
    s.append(reinterpret_cast<const QChar*>(buf), k);
}

QString reel_en_chaine_calcul(double x, int precision, int decimales, QChar sep)
{
    QString s;
    s.reserve(precision * 2 + 4);
    ajouter_reel_en_chaine(s, x, precision, decimales, sep);
    return s;
}

void ajouter_entier_arrondi(QString& s, double x)
{
    if (!std::isfinite(x)) {
        ajouter_non_fini(s, x);
        return;
    }
    Decimal d = en_decimal(x);
    if (d.exposant > 300) {
        s += FormatFloat(QStringLiteral("0"), x);
        return;
    }
    arrondir(d, 0);
    char16_t buf[320];
    const int n = fixe(d, 0, QChar(), buf);
    s.append(reinterpret_cast<const QChar*>(buf), n);
}

QStringView premier_champ_barre(QStringView s)
{
    qsizetype a = 0;
    while (a < s.size() && s[a] == QLatin1Char('|'))
        ++a;
    qsizetype b = s.indexOf(QLatin1Char('|'), a);
    if (b < 0)
        b = s.size();
    while (a < b && s[a] == blanc)
        ++a;
    while (b > a && s[b - 1] == blanc)
        --b;
    return s.sliced(a, b - a);
}
