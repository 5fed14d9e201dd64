/*
 * Turns a list of fields into one comma-separated line and back, and does the same for a grid row.
 * Fields holding blanks, commas or quotes are written between quotes with inner quotes doubled,
 * which the reader undoes.
 */
#include "app/files/texte_virgules.h"

namespace {

bool a_entourer(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() <= u' ' || c == QLatin1Char('"') || c == QLatin1Char(','))
            return true;
    return false;
}

bool est_blanc(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

} // namespace

QString en_texte_virgules(const QStringList& champs)
{
    // A single empty field is written as two quotes, since an empty line would read back as no
    // field at all.
    if (champs.size() == 1 && champs.front().isEmpty())
        return QStringLiteral("\"\"");
    QString r;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        if (i > 0)
            r += QLatin1Char(',');
        const QString& s = champs[i];
        if (a_entourer(s)) {
            QString q = s;
            // Inner quotes are doubled before the outer ones go on: a"b becomes "a""b".
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            r += QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            r += s;
        }
    }
    return r;
}

// Outside quotes, blanks separate fields just as commas do: a b,c gives three fields. Two commas
// in a row give an empty field between them.
QStringList lire_texte_virgules(QStringView ligne)
{
    QStringList champs;
    const qsizetype n = ligne.size();
    qsizetype i = 0;
    auto sauter_blancs = [&] {
        while (i < n && est_blanc(ligne[i]))
            ++i;
    };
    sauter_blancs();
    while (i < n) {
        QString s;
        if (ligne[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (ligne[i] == QLatin1Char('"')) {
                    if (i + 1 < n && ligne[i + 1] == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += ligne[i++];
            }
        } else {
            const qsizetype debut = i;
            while (i < n && ligne[i].unicode() > u' ' && ligne[i] != QLatin1Char(','))
                ++i;
            s = ligne.sliced(debut, i - debut).toString();
        }
        champs.append(s);
        sauter_blancs();
        if (i < n && ligne[i] == QLatin1Char(',')) {
            // A comma ending the line announces one more, empty field: "a," gives "a" and "".
            if (i + 1 == n)
                champs.append(QString());
            ++i;
            sauter_blancs();
        }
    }
    return champs;
}

QString ligne_grille_en_texte_virgules(const Grille& g, int r)
{
    QStringList champs;
    champs.reserve(g.ColCount());
    for (int c = 0; c < g.ColCount(); ++c) {
        QString s = g.Cells(c, r);
        // A line break inside a cell would split the row over several lines, so each break
        // character becomes a blank.
        for (QChar& ch : s)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                ch = QLatin1Char(' ');
        champs.append(s);
    }
    return en_texte_virgules(champs);
}

// The grid grows to hold the row and its fields but never shrinks. Columns beyond the last field
// are emptied, because value() gives an empty string there.
void ligne_grille_depuis_champs(Grille& g, int r, const QStringList& champs)
{
    if (champs.size() > g.ColCount())
        g.setColCount(static_cast<int>(champs.size()));
    if (r >= g.RowCount())
        g.setRowCount(r + 1);
    for (int c = 0; c < g.ColCount(); ++c)
        g.setCells(c, r, champs.value(c));
}
