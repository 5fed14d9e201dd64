/*
 * Trims, splits, pads and rewrites the text of cells and lines. Field reading converges on
 * champ_n: extrait_champ passes its text on as it is, extrait first collapses runs of separators,
 * and extrait_barre goes through extrait with "|". Functions taking a QString& edit the caller's
 * text in place; the others leave their input alone.
 */
#include "core/util_texte.h"

#include "platform/invite.h"
#include "platform/separateur.h"

namespace {

constexpr QChar blanc = QLatin1Char(' ');

// The program's field rule: a separator is put before the text unless it begins
// with one and after it unless it ends with one, so a leading separator opens no
// empty field; the fields lie between consecutive separators.
QString champ_n(QStringView s, int n, QChar sep)
{
    if (n <= 0) return {};
    qsizetype debut = s.startsWith(sep) ? 1 : 0;
    // A closing separator ends the last field instead of opening another: ";a;b;" gives the limits
    // 1 and 4, so field 2 is "b" and field 3 lies past the end.
    const qsizetype dernier_sep = s.endsWith(sep) ? s.size() - 1 : s.size();
    for (int k = 1; debut <= dernier_sep; ++k) {
        qsizetype p = s.indexOf(sep, debut);
        if (p < 0 || p > dernier_sep) p = dernier_sep;
        if (k == n) return trim_gauche_droite(s.sliced(debut, p - debut));
        debut = p + 1;
    }
    return {};
}

} // namespace

// The result points into the caller's text and is valid only as long as that text is.
QStringView vue_trim(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == blanc)
        ++a;
    while (b > a && s[b - 1] == blanc)
        --b;
    return s.sliced(a, b - a);
}

QString trim_gauche_droite(QStringView s)
{
    return vue_trim(s).toString();
}

QString trim_gauche(QStringView s)
{
    qsizetype a = 0;
    while (a + 1 < s.size() && s[a] == blanc)
        ++a;
    return s.sliced(a).toString();
}

QString trim_droite(QStringView s)
{
    qsizetype b = s.size();
    while (b > 0 && s[b - 1] == blanc)
        --b;
    return s.first(b).toString();
}

QString supprimer_blancs(QStringView s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c != blanc && c != QLatin1Char('\t')) r += c;
    return r;
}

QString extrait_champ(QStringView s, int n, QChar sep)
{
    if (s.isEmpty()) return texte_extrait_vide();
    return champ_n(s, n, sep);
}

QString extrait(QStringView s, int n, QChar sep)
{
    if (s.isEmpty()) return texte_extrait_vide();
    QString t;
    t.reserve(s.size());
    // Each separator is compared with the last character kept, so ";;a;;b" becomes ";a;b" and
    // field 2 is "b".
    for (QChar c : s)
        if (!(c == sep && !t.isEmpty() && t.back() == sep)) t += c;
    return champ_n(t, n, sep);
}

QString extrait_barre(QStringView s, int n)
{
    // The trailing blank keeps an empty cell from giving extrait's error text.
    QString t = s.toString();
    t += blanc;
    return extrait(t, n, QLatin1Char('|'));
}

void remplace_champ_barre(QString& s, int n, const QString& valeur)
{
    const int k = nb_car(QLatin1Char('|'), s);
    if (k == 0 || n > k + 1) {
        s = valeur;
        return;
    }
    QString r;
    // With "a|b|c", n = 2 and "x", k is 2 and the three rounds give "a|x|c". Kept fields come back
    // from extrait_barre trimmed.
    for (int i = 1; i <= k + 1; ++i) {
        if (i > 1) r += QLatin1Char('|');
        r += (i == n) ? valeur : extrait_barre(s, i);
    }
    s = r;
}

int nb_car(QChar c, QStringView s)
{
    return static_cast<int>(s.count(c));
}

void remplacer_car(QChar ancien, QChar nouveau, QString& s)
{
    s.replace(ancien, nouveau);
}

void remplacer_car_par_chaine(QChar c, const QString& chaine, QString& s)
{
    // Quotes go first, so those inside chaine survive.
    s.remove(QLatin1Char('"'));
    s.replace(c, chaine);
}

QString repete_caractere(QChar c, int n)
{
    return n > 0 ? QString(n, c) : QString();
}

QString majuscules(QStringView s)
{
    QString r = s.toString();
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

QString complete_droite(QStringView s, int n)
{
    QString r = s.toString();
    if (s.size() < n) r += QString(2 * (n - s.size()), blanc);
    return r;
}

QString complete_gauche(QStringView s, int n)
{
    if (s.size() >= n) return s.toString();
    return QString(2 * (n - s.size()), blanc) + s.toString();
}

QString aligne_decimale(QStringView s, int n)
{
    // The position counts the integer digits plus one, so "12.5" and "12" with n = 4 both get four
    // blanks and their units line up.
    const qsizetype p = s.indexOf(separateur_decimal()) + 1; // 1-based, 0 when absent
    if (p == 0) return complete_gauche(s, n);
    if (n >= p) return QString(2 * (n - p + 1), blanc) + s.toString();
    return s.toString();
}

QString completer_espaces(int n, QStringView s)
{
    QString r = s.toString();
    // At least one blank is added here: "ab" with n = 4 gets three, making n + 1 characters.
    if (s.size() <= n) r += QString(n - s.size() + 1, blanc);
    return r;
}

void affiche_message(const QString& s)
{
    invite().afficher(s);
}
