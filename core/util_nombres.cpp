#include "core/util_nombres.h"

#include "core/util_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr QChar blanc = QLatin1Char(' ');

bool est_chiffre(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool est_exposant(QChar c)
{
    return c == QLatin1Char('E') || c == QLatin1Char('e');
}

bool car_numerique(QChar c, QChar sep)
{
    return est_chiffre(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || est_exposant(c) || c == sep;
}

// The first "." becomes the separator, or else the first ",".
QString premier_separateur_local(QStringView s, QChar sep)
{
    QString t = s.toString();
    const QChar point = QLatin1Char('.'), virgule = QLatin1Char(',');
    qsizetype p;
    if (sep != point && (p = t.indexOf(point)) >= 0)
        t[p] = sep;
    else if (sep != virgule && (p = t.indexOf(virgule)) >= 0)
        t[p] = sep;
    return t;
}

// Strict conversion of the whole text: [sign] digits [sep digits] [E [sign] digits],
// at least one mantissa digit. Leading and trailing blanks are allowed.
bool convertir(QStringView s, QChar sep, double& v)
{
    s = s.trimmed();
    std::string a; // short numbers stay in the string's own buffer
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-')) a += '-';
        ++i;
    }
    int chiffres = 0;
    while (i < n && est_chiffre(s[i])) {
        a += char(s[i].unicode());
        ++i;
        ++chiffres;
    }
    if (i < n && s[i] == sep) {
        a += '.';
        ++i;
        while (i < n && est_chiffre(s[i])) {
            a += char(s[i].unicode());
            ++i;
            ++chiffres;
        }
    }
    if (chiffres == 0) return false;
    if (i < n && est_exposant(s[i])) {
        a += 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            a += char(s[i].unicode());
            ++i;
        }
        int ce = 0;
        while (i < n && est_chiffre(s[i])) {
            a += char(s[i].unicode());
            ++i;
            ++ce;
        }
        if (ce == 0) return false;
    }
    if (i != n) return false;
    const char* debut = a.data();
    double x = 0;
    auto [fin, ec] = std::from_chars(debut, debut + a.size(), x);
    if (ec == std::errc::result_out_of_range) {
        // An underflow reads as the tiny value it is; an overflow does not convert.
        const double grand = std::strtod(a.c_str(), nullptr);
        if (std::isinf(grand)) return false;
        x = grand;
        fin = debut + a.size();
        ec = std::errc();
    }
    if (ec != std::errc() || fin != debut + a.size()) return false;
    v = x;
    return true;
}

// A decimal number: digits d1 d2 ... with value 0.d1d2... x 10^exposant.
struct Decimal {
    bool negatif = false;
    std::string chiffres; // no leading or trailing zeros; empty for zero
    int exposant = 0;
};

// x rounded to `precision` significant digits (15, the precision the program shows).
Decimal en_decimal(double x, int precision = 15)
{
    Decimal d;
    if (x == 0 || !std::isfinite(x)) return d;
    d.negatif = x < 0;
    // The same digits as printf's "%.*e", without its cost: a table run
    // formats millions of numbers.
    char buf[64];
    const auto fin =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, precision - 1).ptr;
    const char* e = std::find(buf, fin, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') d.chiffres += *p;
    int exposant = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), fin, exposant);
    d.exposant = exposant + 1;
    while (!d.chiffres.empty() && d.chiffres.back() == '0')
        d.chiffres.pop_back();
    return d;
}

// Rounds half away from zero so that `decimales` digits follow the point.
void arrondir(Decimal& d, int decimales)
{
    const int garder = d.exposant + decimales;
    if (garder >= static_cast<int>(d.chiffres.size())) return;
    if (garder < 0) {
        d.chiffres.clear();
        return;
    }
    const bool monter = d.chiffres[static_cast<size_t>(garder)] >= '5';
    d.chiffres.resize(static_cast<size_t>(garder));
    if (monter) {
        int i = garder - 1;
        while (i >= 0 && d.chiffres[static_cast<size_t>(i)] == '9') {
            d.chiffres[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.chiffres = '1' + d.chiffres;
            ++d.exposant;
        } else {
            ++d.chiffres[static_cast<size_t>(i)];
        }
    }
    while (!d.chiffres.empty() && d.chiffres.back() == '0')
        d.chiffres.pop_back();
}

thread_local std::uint64_t non_finis_formates = 0;

QString non_fini(double x)
{
    ++non_finis_formates;
    if (std::isnan(x)) return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Integer part and decimal part of a decimal number, as digit strings.
void parties(const Decimal& d, std::string& entier, std::string& fraction)
{
    entier.clear();
    fraction.clear();
    const int n = static_cast<int>(d.chiffres.size());
    if (d.exposant > 0) {
        for (int i = 0; i < d.exposant; ++i)
            entier += i < n ? d.chiffres[static_cast<size_t>(i)] : '0';
        if (d.exposant < n) fraction = d.chiffres.substr(static_cast<size_t>(d.exposant));
    } else if (n > 0) {
        fraction.assign(static_cast<size_t>(-d.exposant), '0');
        fraction += d.chiffres;
    }
}

QChar sep_ou_systeme(QChar sep)
{
    return sep.isNull() ? separateur_decimal() : sep;
}

QString scientifique(const Decimal& d, QChar sep)
{
    QString r;
    if (d.negatif) r += QLatin1Char('-');
    r += QLatin1Char(d.chiffres[0]);
    if (d.chiffres.size() > 1) {
        r += sep;
        r += QString::fromLatin1(d.chiffres.data() + 1, static_cast<qsizetype>(d.chiffres.size() - 1));
    }
    r += QLatin1Char('E');
    r += QString::number(d.exposant - 1);
    return r;
}

QString fixe(const Decimal& d, int decimales, QChar sep)
{
    std::string entier, fraction;
    parties(d, entier, fraction);
    if (entier.empty()) entier.assign(1, '0');
    if (decimales >= 0) fraction.resize(static_cast<size_t>(decimales), '0');
    // One allocation: workbooks bring hundreds of thousands of numbers.
    QString r;
    r.reserve(static_cast<qsizetype>(entier.size() + fraction.size()) + 2);
    if (d.negatif && !d.chiffres.empty()) r += QLatin1Char('-');
    r += QLatin1StringView(entier.data(), static_cast<qsizetype>(entier.size()));
    if (!fraction.empty()) {
        r += sep;
        r += QLatin1StringView(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return r;
}

} // namespace

bool str_en_reel_strict(QStringView s, double& v)
{
    return convertir(s, separateur_decimal(), v);
}

double str_en_reel(QStringView texte)
{
    // Works on a view of the cell: the first "." (or else ",") is read as the
    // system separator without copying the text.
    const QChar sep = separateur_decimal();
    const QChar point = QLatin1Char('.'), virgule = QLatin1Char(',');
    qsizetype remplace = -1;
    if (sep != point) remplace = texte.indexOf(point);
    if (remplace < 0 && sep != virgule) remplace = texte.indexOf(virgule);
    const auto car = [&](qsizetype i) { return i == remplace ? sep : texte[i]; };

    qsizetype a = 0, b = texte.size();
    while (a < b && texte[a] == blanc)
        ++a;
    while (b > a && texte[b - 1] == blanc)
        --b;
    if (a < b && texte[a] == QLatin1Char('<')) ++a;
    if (b - a == 1 && car(a) == sep) return 0;
    qsizetype n = a;
    while (n < b && car_numerique(car(n), sep))
        ++n;
    const qsizetype longueur = n - a;
    if (longueur == 0) return 0;
    if (longueur == 1) {
        const QChar c = car(a);
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || est_exposant(c)) return 0;
    }
    // The prefix holds only ASCII characters and the separator.
    QChar tampon[64];
    QString long_prefixe;
    QStringView prefixe;
    if (longueur <= 64) {
        for (qsizetype i = 0; i < longueur; ++i)
            tampon[i] = car(a + i);
        prefixe = QStringView(tampon, longueur);
    } else {
        long_prefixe.resize(longueur);
        for (qsizetype i = 0; i < longueur; ++i)
            long_prefixe[i] = car(a + i);
        prefixe = long_prefixe;
    }
    double v = 0;
    if (convertir(prefixe, sep, v)) return v;
    invite().afficher(QStringLiteral("EConvertError\n\r'") + prefixe.toString() +
                      QStringLiteral("' is not a valid floating point value"));
    return 0;
}

bool est_nombre(QStringView texte)
{
    const QChar sep = separateur_decimal();
    const QString s = trim_gauche_droite(premier_separateur_local(texte, sep));
    if (s.isEmpty() || s == QLatin1String("-") || s.count(QLatin1Char('/')) >= 2) return false;
    for (QChar c : s)
        if (!car_numerique(c, sep) && c != QLatin1Char('*') && c != QLatin1Char('/')) return false;
    return true;
}

QString garder_chiffres(QStringView s)
{
    QString r;
    for (QChar c : s)
        if (est_chiffre(c)) r += c;
    return r;
}

long long str_en_entier(QStringView s)
{
    // The digits of the text, whatever stands between them, as one whole
    // number; none, or a number past the largest one, gives 0. Read in place:
    // every language line's number goes through here at start-up.
    long long v = 0;
    for (const QChar c : s) {
        if (!est_chiffre(c)) continue;
        const int d = c.unicode() - u'0';
        if (v > (std::numeric_limits<long long>::max() - d) / 10) return 0;
        v = v * 10 + d;
    }
    return v;
}

QString format_general(double x, int precision, QChar sep)
{
    if (!std::isfinite(x)) return non_fini(x);
    const Decimal d = en_decimal(x, precision);
    if (d.chiffres.empty()) return QStringLiteral("0");
    sep = sep_ou_systeme(sep);
    if (d.exposant > precision || d.exposant < -3) return scientifique(d, sep);
    return fixe(d, -1, sep);
}

QString FloatToStr(double x)
{
    return format_general(x, 15);
}

QString chiffres_significatifs(double x, int n)
{
    if (!(x != 0) || !std::isfinite(x)) return FloatToStr(x);
    const int decimales = std::max(0, n - 1 - static_cast<int>(std::floor(std::log10(std::abs(x)))));
    const double p = std::pow(10.0, decimales);
    return FloatToStr(std::round(x * p) / p);
}

std::uint64_t nombres_non_finis_formates()
{
    return non_finis_formates;
}

namespace {

// The usual case without the decimal expansion: |x| shifted by the decimals
// and rounded as a whole number, when it lies far enough from a tie that
// rounding first to 15 significant digits cannot change the result.
// Appended to r, padded to largeur_remplie as complete_gauche does.
bool fixe_rapide(double x, int precision, int decimales, QChar sep, QString& r, int largeur_remplie = 0)
{
    static constexpr double puissances[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    const double ax = std::fabs(x);
    if (decimales < 0 || decimales > 14 || precision < 0 || precision > 14 ||
        ax >= puissances[precision] * (1 - 1e-13))
        return false;
    const double y = ax * puissances[decimales];
    if (!(y < 1e13)) return false;
    const double entier = std::floor(y);
    const double reste = y - entier;
    if (std::fabs(reste - 0.5) <= y * 1e-13 + 1e-9) return false;
    const auto n = static_cast<unsigned long long>(reste > 0.5 ? entier + 1 : entier);
    char16_t buf[96];
    int k = 96;
    unsigned long long v = n;
    for (int i = 0; i < decimales; ++i) {
        buf[--k] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    }
    if (decimales > 0) buf[--k] = sep.unicode();
    do {
        buf[--k] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (x < 0 && n > 0) buf[--k] = u'-';
    // Padded as complete_gauche does: two blanks per missing character.
    for (int manque = 2 * std::max(0, largeur_remplie - (96 - k)); manque > 0; --manque)
        buf[--k] = u' ';
    r.append(reinterpret_cast<const QChar*>(buf + k), 96 - k);
    return true;
}

} // namespace

QString format_fixe(double x, int precision, int decimales, QChar sep)
{
    if (!std::isfinite(x)) return non_fini(x);
    sep = sep_ou_systeme(sep);
    // A table run formats millions of numbers: most take the short way.
    if (QString r; fixe_rapide(x, precision, decimales, sep, r)) return r;
    Decimal d = en_decimal(x);
    if (d.exposant > precision) return format_general(x, precision, sep);
    arrondir(d, decimales);
    return fixe(d, decimales, sep);
}

namespace {

// One section of a FormatFloat pattern, read once: its placeholders and the
// literal text around them.
struct SectionMotif {
    QString texte;
    int min_entier = 0, min_dec = 0, max_dec = 0; // digits before and after the point
    bool milliers = false;
    qsizetype premier = -1, dernier = -1; // first and last placeholder
    QString avant, apres;                 // literals, quotes removed
};

// A pattern's sections: positive;negative;zero.
struct Motif {
    QString texte;
    std::vector<SectionMotif> sections;
};

QString sans_guillemets(QStringView t)
{
    QString r;
    for (QChar c : t)
        if (c != QLatin1Char('"') && c != QLatin1Char('\'')) r += c;
    return r;
}

SectionMotif lire_section(const QString& section)
{
    SectionMotif s;
    s.texte = section;
    bool point = false;
    QChar guillemet;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!guillemet.isNull()) {
            if (c == guillemet) guillemet = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            guillemet = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (s.premier < 0) s.premier = i;
            s.dernier = i;
            if (point) {
                ++s.max_dec;
                if (c == QLatin1Char('0')) s.min_dec = s.max_dec;
            } else if (c == QLatin1Char('0')) {
                ++s.min_entier;
            }
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            if (s.premier < 0) s.premier = i;
            s.dernier = i;
        } else if (c == QLatin1Char(',') && s.premier >= 0 && !point) {
            s.milliers = true;
            s.dernier = i;
        }
    }
    if (s.premier < 0) {
        s.avant = sans_guillemets(section);
    } else {
        s.avant = sans_guillemets(QStringView(section).first(s.premier));
        s.apres = sans_guillemets(QStringView(section).sliced(s.dernier + 1));
    }
    return s;
}

Motif lire_motif(const QString& motif)
{
    Motif m;
    m.texte = motif;
    QString courant;
    QChar guillemet;
    for (QChar c : motif) {
        if (!guillemet.isNull()) {
            if (c == guillemet) guillemet = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            guillemet = c;
        } else if (c == QLatin1Char(';')) {
            m.sections.push_back(lire_section(courant));
            courant.clear();
            continue;
        }
        courant += c;
    }
    m.sections.push_back(lire_section(courant));
    return m;
}

// The few patterns a thread uses are read once each: a column of constants
// formats hundreds of numbers with the same one.
const Motif& motif_lu(const QString& motif)
{
    thread_local std::array<Motif, 8> lus;
    thread_local size_t suivant = 0;
    for (const Motif& m : lus)
        if (!m.sections.empty() && m.texte == motif) return m;
    Motif& m = lus[suivant];
    suivant = (suivant + 1) % lus.size();
    m = lire_motif(motif);
    return m;
}

} // namespace

QString FormatFloat(const QString& motif, double x)
{
    if (!std::isfinite(x)) return non_fini(x);
    // Sections: positive;negative;zero. The negative section shows no sign of its own.
    const Motif& m = motif_lu(motif);
    const SectionMotif* section = &m.sections[0];
    bool signe_dans_section = false;
    if (x < 0 && m.sections.size() >= 2 && !m.sections[1].texte.isEmpty()) {
        section = &m.sections[1];
        signe_dans_section = true;
    }
    if (section->premier < 0) return section->avant;
    const int min_entier = section->min_entier, min_dec = section->min_dec, max_dec = section->max_dec;
    const bool milliers = section->milliers;

    Decimal d = en_decimal(x);
    arrondir(d, max_dec);
    // The digits are taken straight from d into the result, made in one
    // allocation: a constants table formats hundreds of numbers at each start.
    const auto n = static_cast<qsizetype>(d.chiffres.size());
    const qsizetype chiffres_entier = std::max<qsizetype>(d.exposant, min_entier);
    const qsizetype zeros_tete = d.exposant > 0 ? 0 : (n > 0 ? -d.exposant : 0);
    const qsizetype chiffres_fraction =
        d.exposant > 0 ? std::max<qsizetype>(n - d.exposant, 0) : (n > 0 ? zeros_tete + n : 0);
    const qsizetype fraction = std::max<qsizetype>(chiffres_fraction, min_dec);
    const bool signe = d.negatif && n > 0 && !signe_dans_section;
    const qsizetype separateurs = milliers && chiffres_entier > 0 ? (chiffres_entier - 1) / 3 : 0;
    const qsizetype longueur =
        (signe ? 1 : 0) + chiffres_entier + separateurs + (fraction > 0 ? 1 + fraction : 0);
    QString r(section->avant.size() + longueur + section->apres.size(), Qt::Uninitialized);
    QChar* p = r.data();
    auto poser = [&p](QStringView t) {
        std::copy(t.begin(), t.end(), p);
        p += t.size();
    };
    // Digit k of d, counted from the first, '0' past its last.
    auto chiffre = [&d, n](qsizetype k) {
        return QLatin1Char(k < n ? d.chiffres[static_cast<size_t>(k)] : '0');
    };
    poser(section->avant);
    if (signe) *p++ = QLatin1Char('-');
    const QChar separateur_milliers = QLatin1Char(separateur_decimal() == QLatin1Char(',') ? ' ' : ',');
    for (qsizetype i = 0; i < chiffres_entier; ++i) {
        if (milliers && i > 0 && (chiffres_entier - i) % 3 == 0) *p++ = separateur_milliers;
        // Leading zeros up to min_entier, then the integer part's digits.
        const qsizetype k = i - (chiffres_entier - std::max(d.exposant, 0));
        *p++ = k < 0 ? QLatin1Char('0') : chiffre(k);
    }
    if (fraction > 0) {
        *p++ = separateur_decimal();
        for (qsizetype i = 0; i < fraction; ++i) {
            if (i >= chiffres_fraction)
                *p++ = QLatin1Char('0');
            else if (d.exposant > 0)
                *p++ = chiffre(d.exposant + i);
            else
                *p++ = i < zeros_tete ? QLatin1Char('0') : chiffre(i - zeros_tete);
        }
    }
    poser(section->apres);
    return r;
}

QString reel_en_str_point(double x)
{
    return format_general(x, 15, QLatin1Char('.'));
}

QString reel_en_chaine(double x, int precision, int decimales, QChar sep)
{
    sep = sep_ou_systeme(sep);
    const int largeur = precision + (x < 0 ? 1 : 0);
    if (QString r; decimales >= 0 && std::isfinite(x) && fixe_rapide(x, largeur, decimales, sep, r, largeur))
        return r;
    if (decimales >= 0) return complete_gauche(format_fixe(x, largeur, decimales, sep), largeur);
    return format_fixe(x, largeur, std::abs(decimales + 1), sep);
}

void ajouter_reel_en_chaine(QString& s, double x, int precision, int decimales, QChar sep)
{
    sep = sep_ou_systeme(sep);
    const int largeur = precision + (x < 0 ? 1 : 0);
    const int d = decimales >= 0 ? decimales : std::abs(decimales + 1);
    if (!std::isfinite(x) || !fixe_rapide(x, largeur, d, sep, s, decimales >= 0 ? largeur : 0))
        s += reel_en_chaine(x, precision, decimales, sep);
}

void normaliser_nombre(QString& s)
{
    // Judged with every "." and "," taken as separators: 1.234.567 is a number
    // whatever the system's separator, and must not turn into a blank.
    QString essai = s;
    corriger_separateur_decimal(essai);
    if (!est_nombre(essai)) {
        s = QString(blanc);
        return;
    }
    const QChar point = QLatin1Char('.'), virgule = QLatin1Char(',');
    int n = 0;
    QChar premier, dernier;
    if (!s.contains(QLatin1Char('|'))) {
        for (QChar c : s)
            if (c == point || c == virgule) {
                if (n == 0) premier = c;
                dernier = c;
                ++n;
            }
    }
    if (n >= 2) {
        if (premier == dernier) {
            s.remove(point);
            s.remove(virgule);
        } else {
            s.remove(premier);
        }
    }
    corriger_separateur_decimal(s);
}

void corriger_separateur_decimal(QString& s)
{
    const QChar sep = separateur_decimal();
    for (QChar& c : s)
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) c = sep;
}

QChar car_separateur_decimal(QChar c)
{
    return (c == QLatin1Char('.') || c == QLatin1Char(',')) ? separateur_decimal() : c;
}

void separateur_en_point(QString& s)
{
    const QChar sep = separateur_decimal();
    if (sep != QLatin1Char('.')) s.replace(sep, QLatin1Char('.'));
}

void echange(double& a, double& b)
{
    std::swap(a, b);
}

QString booleen_en_chaine(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

bool chaine_en_booleen(QStringView s)
{
    return s == QLatin1String("true");
}
