#include "core/texte_virgules.h"

#include <algorithm>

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

LigneTexte lire_ligne_virgules(QStringView ligne)
{
    LigneTexte r;
    const qsizetype n = ligne.size();
    // The fields never hold more characters than the line: written in place.
    r.texte.resize(n);
    r.fins.reserve(128); // the table's width
    QChar* d = r.texte.data();
    int longueur = 0;
    qsizetype i = 0;
    auto sauter_blancs = [&] {
        while (i < n && est_blanc(ligne[i]))
            ++i;
    };
    auto fin_champ = [&] { r.fins.push_back(longueur); };
    sauter_blancs();
    while (i < n) {
        const char16_t* src = ligne.utf16();
        if (src[i] == u'"') {
            ++i;
            while (i < n) {
                // Up to the next quote in one search and one copy.
                qsizetype q = ligne.indexOf(QLatin1Char('"'), i);
                if (q < 0)
                    q = n;
                std::copy(src + i, src + q, reinterpret_cast<char16_t*>(d) + longueur);
                longueur += static_cast<int>(q - i);
                i = q;
                if (i >= n)
                    break;
                if (i + 1 < n && src[i + 1] == u'"') {
                    d[longueur++] = QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
        } else {
            const qsizetype debut = i;
            while (i < n && src[i] > u' ' && src[i] != u',')
                ++i;
            std::copy(src + debut, src + i, reinterpret_cast<char16_t*>(d) + longueur);
            longueur += static_cast<int>(i - debut);
        }
        fin_champ();
        sauter_blancs();
        if (i < n && ligne[i] == QLatin1Char(',')) {
            if (i + 1 == n)
                fin_champ();
            ++i;
            sauter_blancs();
        }
    }
    r.texte.truncate(longueur);
    return r;
}

QStringList lire_texte_virgules(QStringView ligne)
{
    const LigneTexte l = lire_ligne_virgules(ligne);
    QStringList champs;
    champs.reserve(l.nb_champs());
    for (int c = 0; c < l.nb_champs(); ++c)
        champs.append(l.champ(c).toString());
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
