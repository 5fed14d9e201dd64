/*
 * Reads the number at the head of a cell, and cuts out the first field of a cell divided by bars.
 * The reader trims blanks, isolates the run of characters that may belong to a number, checks its
 * grammar while copying it to a plain char buffer with "." as separator, and converts that buffer.
 * Text without a leading number succeeds with 0; false is kept for a run that looks like a number
 * but does not convert. The overload without depassement forwards to the other one.
 */
#include "core/calcul_texte.h"

#include "core/util_texte.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr QChar blanc = QLatin1Char(' ');

bool chiffre(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool lire_reel_calcul(QStringView texte, QChar sep, double& v)
{
    bool depassement = false;
    return lire_reel_calcul(texte, sep, v, depassement);
}

bool lire_reel_calcul(QStringView texte, QChar sep, double& v, bool& depassement)
{
    v = 0;
    depassement = false;
    const char16_t s_sep = sep.unicode();
    // The first "." (else the first ",") stands for the system separator.
    qsizetype remplace = -1;
    if (s_sep != u'.') remplace = texte.indexOf(QLatin1Char('.'));
    // With "." as separator the first comma is replaced even if the text has a point: "1,234.5"
    // then holds two separators and fails at the final check.
    if (remplace < 0 && s_sep != u',') remplace = texte.indexOf(QLatin1Char(','));
    auto car = [&](qsizetype i) { return i == remplace ? s_sep : texte[i].unicode(); };

    qsizetype a = 0, b = texte.size();
    while (a < b && texte[a] == blanc)
        ++a;
    while (b > a && texte[b - 1] == blanc)
        --b;
    // A detection limit reads as its bound: "<0.05" gives 0.05.
    if (a < b && texte[a] == QLatin1Char('<')) ++a;
    if (b - a == 1 && car(a) == s_sep) return true;
    qsizetype fin = a;
    while (fin < b) {
        const char16_t c = car(fin);
        if (!(chiffre(c) || c == u'+' || c == u'-' || c == u'E' || c == u'e' || c == s_sep)) break;
        ++fin;
    }
    const qsizetype n = fin - a;
    // An empty cell or one starting with a letter other than E or e is a valid 0, not a failure.
    if (n == 0) return true;
    if (n == 1) {
        const char16_t c = car(a);
        if (c == u'+' || c == u'-' || c == u'E' || c == u'e') return true;
    }

    // [sign] digits [sep digits] [E [sign] digits], at least one mantissa digit.
    // Measured values are short: their characters go to the stack.
    char court[64];
    std::string long_;
    char* t = court;
    // Each character read yields at most one written, so n + 1 places hold the number and its
    // terminator.
    if (n >= static_cast<qsizetype>(sizeof court)) {
        long_.resize(static_cast<size_t>(n) + 1);
        t = long_.data();
    }
    qsizetype k = 0;
    qsizetype i = a;
    if (car(i) == u'+' || car(i) == u'-') {
        // A plus sign is dropped because from_chars does not accept one in front of the mantissa.
        if (car(i) == u'-') t[k++] = '-';
        ++i;
    }
    int chiffres = 0;
    while (i < fin && chiffre(car(i))) {
        t[k++] = static_cast<char>(car(i++));
        ++chiffres;
    }
    if (i < fin && car(i) == s_sep) {
        t[k++] = '.';
        ++i;
        while (i < fin && chiffre(car(i))) {
            t[k++] = static_cast<char>(car(i++));
            ++chiffres;
        }
    }
    if (chiffres == 0) return false;
    if (i < fin && (car(i) == u'E' || car(i) == u'e')) {
        t[k++] = 'e';
        ++i;
        if (i < fin && (car(i) == u'+' || car(i) == u'-')) t[k++] = static_cast<char>(car(i++));
        int ce = 0;
        while (i < fin && chiffre(car(i))) {
            t[k++] = static_cast<char>(car(i++));
            ++ce;
        }
        // An exponent mark needs digits after it: "2e" or "2e+" fails.
        if (ce == 0) return false;
    }
    // Whatever is left of the run makes the reading fail: in "1-2" the mantissa stops after the 1
    // and the "-" remains.
    if (i != fin) return false;
    // The terminator is for strtod; from_chars works on the bounds it is given.
    t[k] = '\0';
    double x = 0;
    const auto [p, ec] = std::from_chars(t, t + k, x);
    if (ec == std::errc::result_out_of_range) {
        // An underflow reads as the tiny value it is; an overflow does not convert.
        x = std::strtod(t, nullptr);
        if (std::isinf(x)) {
            depassement = true;
            return false;
        }
    } else if (ec != std::errc() || p != t + k) {
        return false;
    }
    v = x;
    return true;
}

QStringView premier_champ_barre(QStringView s)
{
    // Leading bars do not count as empty fields: "||a|b" gives "a". The result is a view, so the
    // text behind s must outlive it.
    qsizetype a = 0;
    while (a < s.size() && s[a] == QLatin1Char('|'))
        ++a;
    qsizetype b = s.indexOf(QLatin1Char('|'), a);
    if (b < 0) b = s.size();
    return vue_trim(s.sliced(a, b - a));
}
