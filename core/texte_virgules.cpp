#include "core/texte_virgules.h"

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

namespace {

void ajouter_champ(QString& r, QStringView s, bool une_ligne)
{
    if (!a_entourer(s)) {
        r += s;
        return;
    }
    r += QLatin1Char('"');
    for (QChar c : s) {
        if (c == QLatin1Char('"'))
            r += QLatin1Char('"');
        else if (une_ligne && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            c = QLatin1Char(' ');
        r += c;
    }
    r += QLatin1Char('"');
}

} // namespace

QString en_texte_virgules(const QStringList& champs)
{
    if (champs.size() == 1 && champs.front().isEmpty())
        return QStringLiteral("\"\"");
    QString r;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        if (i > 0)
            r += QLatin1Char(',');
        ajouter_champ(r, champs[i], false);
    }
    return r;
}

void ajouter_ligne_grille(QString& sortie, const Grille& g, int r)
{
    if (g.ColCount() == 1 && g.estVide(0, r)) {
        sortie += QLatin1String("\"\"");
        return;
    }
    for (int c = 0; c < g.ColCount(); ++c) {
        if (c > 0)
            sortie += QLatin1Char(',');
        ajouter_champ(sortie, g.cellule(c, r), true);
    }
}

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
            if (i + 1 == n)
                champs.append(QString());
            ++i;
            sauter_blancs();
        }
    }
    return champs;
}

void ligne_grille_depuis_champs(Grille& g, int r, const QStringList& champs)
{
    if (champs.size() > g.ColCount())
        g.setColCount(static_cast<int>(champs.size()));
    if (r >= g.RowCount())
        g.setRowCount(r + 1);
    for (int c = 0; c < g.ColCount(); ++c)
        g.setCells(c, r, champs.value(c));
}
