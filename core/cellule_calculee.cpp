/*
 * Writes cells in the compact raw form and turns that form back into text. On the way in,
 * texte_brut codes blank runs and escapes characters of the marker range, while reel_brut and
 * general_brut store a format marker followed by the bits of the double, or fall back on text. On
 * the way out, etendre_jusqu_a walks the markers and formats the numbers. The same templates serve
 * QString and Tampon through the mettre overloads. Writer and reader must agree on the marker
 * ranges and on the format bits.
 */
#include "core/cellule_calculee.h"

#include "core/util_nombres.h"
#include "platform/separateur.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace calculee {

namespace {

// Markers: base + format, followed by the double; blancs + n, n blanks;
// blancs_barre + n, n blanks then "| " (the run's field separators). The
// escape code precedes a text character that falls in the range.
constexpr char16_t base = 0xE000;
// Cannot be taken for a format: the largest offset a format code reaches is 0x600, general with a
// comma, and this one is 0x7FF.
constexpr char16_t echappement = 0xE7FF;
constexpr char16_t blancs = 0xE800;
constexpr char16_t blancs_barre = 0xE880;
constexpr char16_t fin_plage = 0xE900;
// The two blank ranges are 0x80 apart, so a count up to 127 stays inside its own range.
constexpr int blancs_max = 127;

// Format code: bit 10 the general format, bit 9 a decimal comma, bits 5-8 the
// precision, bits 0-4 the decimals + 16.
constexpr int general = 1 << 10;
constexpr int virgule = 1 << 9;

bool dans_plage(char16_t c)
{
    return c >= base && c < fin_plage;
}

// 127 blanks followed by "| ", so that ajouter_blancs can copy either part from one constant array
// without building a string.
constexpr std::array<char16_t, blancs_max + 2> ligne_blanche = [] {
    std::array<char16_t, blancs_max + 2> a{};
    for (auto& c : a)
        c = u' ';
    a[blancs_max] = u'|';
    return a;
}();

void ajouter_blancs(QString& texte, int n, bool barre)
{
    texte.append(reinterpret_cast<const QChar*>(ligne_blanche.data()), n);
    if (barre) texte.append(reinterpret_cast<const QChar*>(ligne_blanche.data() + blancs_max), 2);
}

void mettre(QString& b, const QChar* p, qsizetype n)
{
    b.append(p, n);
}
void mettre(QString& b, char16_t c)
{
    b.append(QChar(c));
}
void mettre(Tampon& b, const QChar* p, qsizetype n)
{
    b.ajouter(p, n);
}
void mettre(Tampon& b, char16_t c)
{
    b.ajouter(c);
}

// The four units are raw bits and may themselves fall in the marker range; a reader has to skip
// them by count and not inspect them.
template <class B> void ajouter_double(B& brut, double x)
{
    char16_t q[4];
    static_assert(sizeof q == sizeof x);
    std::memcpy(q, &x, sizeof x);
    mettre(brut, reinterpret_cast<const QChar*>(q), 4);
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
    // The separator is recorded when the number is written, so the text made later does not follow
    // a change of the setting in between.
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
    // Undoes the packing of reel_brut: the precision is shifted back down and the offset of 16
    // taken off the decimals, which may be negative.
    if (code & general)
        texte += format_general(x, 15, sep);
    else
        ajouter_reel_en_chaine(texte, x, (code >> 5) & 15, (code & 31) - 16, sep);
}

// Blank runs are coded unless the text stands for what is no number.
template <class B> bool texte_brut(B& brut, QStringView texte, bool compacter = true)
{
    const QChar* const p = texte.data();
    const qsizetype n = texte.size();
    // Start of the text not copied yet: plain stretches are appended in one go when a code must be
    // placed or the text ends.
    qsizetype debut = 0;
    bool code = false;
    for (qsizetype i = 0; i < n;) {
        const char16_t u = p[i].unicode();
        if (u == u' ' && compacter) {
            qsizetype j = i + 1;
            // A run longer than 127 blanks is cut: 200 blanks become codes for 127 and 73.
            while (j < n && p[j] == QLatin1Char(' ') && j - i < blancs_max)
                ++j;
            const auto k = static_cast<char16_t>(j - i);
            const bool barre = j + 1 < n && p[j] == QLatin1Char('|') && p[j + 1] == QLatin1Char(' ');
            // One blank alone gains nothing from a code and stays in the plain stretch. In "a  |
            // b" the two blanks, the bar and the blank after it become the single unit
            // blancs_barre + 2.
            if (k < 2 && !barre) {
                i = j;
                continue;
            }
            mettre(brut, p + debut, i - debut);
            mettre(brut, static_cast<char16_t>((barre ? blancs_barre : blancs) + k));
            i = debut = barre ? j + 2 : j;
            code = true;
            continue;
        }
        if (dans_plage(u)) {
            mettre(brut, p + debut, i - debut);
            mettre(brut, echappement);
            // The stretch restarts at the escaped character itself, which is thus copied right
            // after its escape.
            debut = i;
            code = true;
        }
        ++i;
    }
    mettre(brut, p + debut, n - debut);
    return code;
}

template <class B> bool reel_brut(B& brut, double x, int precision, int decimales)
{
    // Precision 5 with 1 decimal gives 5 * 32 + 17 = 177, hence the marker 0xE0B1. The check below
    // keeps both values within their bits; outside these limits they would spill into their
    // neighbours.
    int code = (precision << 5) | (decimales + 16);
    // What cannot be kept as a number is kept as its text (which also counts
    // a NAN or INF for the run's check).
    if (!std::isfinite(x) || precision < 0 || precision > 15 || decimales < -16 || decimales > 15 ||
        !bit_separateur(code)) {
        QString t;
        ajouter_reel_en_chaine(t, x, precision, decimales);
        // Blanks are left uncoded here, so ordinary characters return false and this text alone
        // does not make the cell a computed one.
        return texte_brut(brut, t, false);
    }
    mettre(brut, char16_t(base + code));
    ajouter_double(brut, x);
    return true;
}

template <class B> bool general_brut(B& brut, double x)
{
    int code = general;
    if (!std::isfinite(x) || !bit_separateur(code)) return texte_brut(brut, FloatToStr(x), false);
    mettre(brut, char16_t(base + code));
    ajouter_double(brut, x);
    return true;
}

// The first "|"-field is whole once a bar follows its leading bars.
bool premier_champ_entier(const QString& texte)
{
    qsizetype a = 0;
    while (a < texte.size() && texte[a] == QLatin1Char('|'))
        ++a;
    return texte.indexOf(QLatin1Char('|'), a) >= 0;
}

void etendre_jusqu_a(QStringView brut, QString& texte, bool premier_champ)
{
    const QChar* p = brut.data();
    const QChar* const fin = p + brut.size();
    while (p < fin) {
        const QChar* q = p;
        while (q < fin && !dans_plage(q->unicode()))
            ++q;
        texte.append(p, q - p);
        if (q == fin) break;
        const char16_t u = q->unicode();
        if (u == echappement) {
            // The character after an escape is taken literally, even though it lies in the marker
            // range.
            if (q + 1 < fin) texte += q[1];
            p = q + 2;
            continue;
        }
        // With the escape handled above, what is left is a blank code from here up and a number
        // marker below.
        if (u >= blancs) {
            const bool barre = u >= blancs_barre;
            ajouter_blancs(texte, u - (barre ? blancs_barre : blancs), barre);
            p = q + 1;
            continue;
        }
        if (fin - q < 5) break; // a cut token: nothing to show
        // Tested only before a number, the costly part, so text and blanks past the first field
        // may still be appended. The test looks at the whole of texte, which should therefore be
        // empty at the call.
        if (premier_champ && premier_champ_entier(texte)) break;
        etendre_nombre(u - base, lire_double(q + 1), texte);
        // One marker and four units of the double.
        p = q + 5;
    }
}

} // namespace

void Tampon::grandir(qsizetype n)
{
    // Doubling keeps the number of copies low while a row grows; n_ + n covers a single long
    // append. As vider only resets the size, later rows reuse this storage.
    const qsizetype cap = std::max({2 * cap_, n_ + n, qsizetype{64}});
    auto p = std::make_unique<char16_t[]>(static_cast<size_t>(cap));
    // A new buffer has no storage to copy from.
    if (n_) std::memcpy(p.get(), p_.get(), static_cast<size_t>(n_) * sizeof(char16_t));
    p_ = std::move(p);
    cap_ = cap;
}

bool ajouter_texte(QString& brut, QStringView texte)
{
    return texte_brut(brut, texte);
}
bool ajouter_texte(Tampon& brut, QStringView texte)
{
    return texte_brut(brut, texte);
}
bool ajouter_reel(QString& brut, double x, int precision, int decimales)
{
    return reel_brut(brut, x, precision, decimales);
}
bool ajouter_reel(Tampon& brut, double x, int precision, int decimales)
{
    return reel_brut(brut, x, precision, decimales);
}
bool ajouter_general(QString& brut, double x)
{
    return general_brut(brut, x);
}
bool ajouter_general(Tampon& brut, double x)
{
    return general_brut(brut, x);
}

void etendre(QStringView brut, QString& texte)
{
    etendre_jusqu_a(brut, texte, false);
}

void etendre_premier_champ(QStringView brut, QString& texte)
{
    etendre_jusqu_a(brut, texte, true);
}

bool premier_champ_simple(QStringView brut, QStringView& champ)
{
    const QChar* const p = brut.data();
    const qsizetype n = brut.size();
    qsizetype i = 0;
    while (i < n && p[i] == QLatin1Char('|'))
        ++i;
    // Leading blanks, then plain characters, then trailing blanks up to a bar.
    while (i < n && (p[i] == QLatin1Char(' ') || (p[i].unicode() >= blancs && p[i].unicode() < blancs_barre)))
        ++i;
    const qsizetype a = i;
    qsizetype b = a;
    for (; i < n; ++i) {
        const char16_t u = p[i].unicode();
        // A blank code with a bar contains the bar, so it ends the field just as a plain one does.
        if (u == u'|' || (u >= blancs_barre && u < fin_plage)) break;
        if (u == u' ' || (u >= blancs && u < blancs_barre)) continue;
        // Only a number marker or an escape gets here; the caller must then expand the cell.
        // Stopping at once also keeps the loop out of the bits of a double.
        if (dans_plage(u)) return false;
        // Moves only past characters that are not blank, which leaves trailing blanks out of the
        // field. An empty field gives an empty view and true.
        b = i + 1;
    }
    // A blank run between two words is no trailing blank.
    for (qsizetype k = a; k < b; ++k)
        if (p[k].unicode() >= blancs && p[k].unicode() < blancs_barre) return false;
    champ = QStringView(p + a, b - a);
    return true;
}

QString texte(QStringView brut)
{
    QString t;
    etendre(brut, t);
    return t;
}

} // namespace calculee
