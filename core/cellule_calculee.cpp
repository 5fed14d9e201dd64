#include "core/cellule_calculee.h"

#include "core/util_nombres.h"
#include "platform/separateur.h"

#include <cmath>
#include <cstring>

namespace calculee {

namespace {

// Markers: base + format, followed by the double. The last code of the range
// escapes a text character that falls in it.
constexpr char16_t base = 0xE000;
constexpr char16_t echappement = 0xE7FF;
constexpr char16_t fin_plage = 0xE800;

// Format code: bit 10 the general format, bit 9 a decimal comma, bits 5-8 the
// precision, bits 0-4 the decimals + 16.
constexpr int general = 1 << 10;
constexpr int virgule = 1 << 9;

bool dans_plage(char16_t c)
{
    return c >= base && c < fin_plage;
}

void ajouter_double(QString& brut, double x)
{
    char16_t q[4];
    static_assert(sizeof q == sizeof x);
    std::memcpy(q, &x, sizeof x);
    brut.append(reinterpret_cast<const QChar*>(q), 4);
}

double lire_double(const QChar* p)
{
    double x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The separator as a format bit; false for a separator other than "." and ",".
bool bit_separateur(int& code)
{
    const QChar sep = separateur_decimal();
    if (sep == QLatin1Char(',')) {
        code |= virgule;
        return true;
    }
    return sep == QLatin1Char('.');
}

void etendre_nombre(int code, double x, QString& texte)
{
    const QChar sep = (code & virgule) ? QLatin1Char(',') : QLatin1Char('.');
    if (code & general)
        texte += format_general(x, 15, sep);
    else
        ajouter_reel_en_chaine(texte, x, (code >> 5) & 15, (code & 31) - 16, sep);
}

} // namespace

bool ajouter_texte(QString& brut, QStringView texte)
{
    qsizetype debut = 0;
    bool echappe = false;
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (dans_plage(texte[i].unicode())) {
            brut += texte.sliced(debut, i - debut);
            brut += QChar(echappement);
            debut = i;
            echappe = true;
        }
    brut += texte.sliced(debut);
    return echappe;
}

bool ajouter_reel(QString& brut, double x, int precision, int decimales)
{
    int code = (precision << 5) | (decimales + 16);
    // What cannot be kept as a number is kept as its text (which also counts
    // a NAN or INF for the run's check).
    if (!std::isfinite(x) || precision < 0 || precision > 15 || decimales < -16 || decimales > 15 ||
        !bit_separateur(code)) {
        QString t;
        ajouter_reel_en_chaine(t, x, precision, decimales);
        return ajouter_texte(brut, t);
    }
    brut += QChar(char16_t(base + code));
    ajouter_double(brut, x);
    return true;
}

bool ajouter_general(QString& brut, double x)
{
    int code = general;
    if (!std::isfinite(x) || !bit_separateur(code)) return ajouter_texte(brut, FloatToStr(x));
    brut += QChar(char16_t(base + code));
    ajouter_double(brut, x);
    return true;
}

void etendre(QStringView brut, QString& texte)
{
    const QChar* p = brut.data();
    const QChar* const fin = p + brut.size();
    while (p < fin) {
        const QChar* q = p;
        while (q < fin && !dans_plage(q->unicode()))
            ++q;
        texte.append(p, q - p);
        if (q == fin) break;
        if (q->unicode() == echappement) {
            if (q + 1 < fin) texte += q[1];
            p = q + 2;
            continue;
        }
        if (fin - q < 5) break; // a cut token: nothing to show
        etendre_nombre(q->unicode() - base, lire_double(q + 1), texte);
        p = q + 5;
    }
}

QString texte(QStringView brut)
{
    QString t;
    etendre(brut, t);
    return t;
}

} // namespace calculee
