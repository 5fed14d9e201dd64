#include "core/texte_virgules.h"

#include <QThreadPool>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <latch>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool a_entourer(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() <= u' ' || c == QLatin1Char('"') || c == QLatin1Char(',')) return true;
    return false;
}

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
    if (champs.size() == 1 && champs.front().isEmpty()) return QStringLiteral("\"\"");
    QString r;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        if (i > 0) r += QLatin1Char(',');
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
        if (c > 0) sortie += QLatin1Char(',');
        ajouter_champ(sortie, g.cellule(c, r), true);
    }
}

namespace {

// Bit p of the mask is set when character p ends an unquoted field: a blank or
// control (at most ' ', NUL included) or a comma. The whole line is classified
// first, in blocks, so that walking from one field to the next is a matter of
// bit operations rather than of reading characters one by one.
void classer_ligne(const char16_t* src, qsizetype n, uint64_t* masque)
{
    const qsizetype mots = (n + 63) / 64;
    std::fill(masque, masque + mots, uint64_t{0});
    qsizetype p = 0;
#if defined(__SSE2__)
    const __m128i virgule = _mm_set1_epi16(u',');
    const __m128i blanc = _mm_set1_epi16(u' ');
    const __m128i zero = _mm_setzero_si128();
    auto bouts = [&](__m128i x) {
        return _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(x, blanc), zero), _mm_cmpeq_epi16(x, virgule));
    };
    for (; p + 16 <= n; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + p + 8));
        const auto bits = static_cast<uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(bouts(a), bouts(b))));
        masque[p >> 6] |= bits << (p & 63);
    }
#endif
    for (; p < n; ++p)
        if (src[p] <= u' ' || src[p] == u',') masque[p >> 6] |= uint64_t{1} << (p & 63);
}

// Copies `longueur` characters; blocks of eight are moved whole when the
// source has them (the destination has room for eight more).
inline void copier(const char16_t* src, qsizetype reste_source, char16_t* d, qsizetype longueur)
{
    qsizetype q = 0;
#if defined(__SSE2__)
    for (; q < longueur && q + 8 <= reste_source; q += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + q),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + q)));
#endif
    for (; q < longueur; ++q)
        d[q] = src[q];
}

} // namespace

LigneTexte lire_ligne_virgules(QStringView ligne)
{
    // The fields are gathered in buffers kept from line to line, then copied
    // once at their exact size: a big table holds no slack per row.
    thread_local std::vector<char16_t> tampon;
    thread_local std::vector<int> tampon_fins;
    thread_local std::vector<uint64_t> tampon_masque;
    const qsizetype n = ligne.size();
    // The fields never hold more characters than the line, plus room for the
    // last block of eight a copy stores whole.
    if (tampon.size() < static_cast<size_t>(n) + 8) tampon.resize(static_cast<size_t>(n) + 8);
    // A field takes at least one character or comma, and one more may end the line.
    if (tampon_fins.size() < static_cast<size_t>(n) + 2) tampon_fins.resize(static_cast<size_t>(n) + 2);
    const qsizetype mots = (n + 63) / 64;
    if (tampon_masque.size() < static_cast<size_t>(mots)) tampon_masque.resize(static_cast<size_t>(mots));
    // Plain pointers and counters, kept in registers through the loop.
    const char16_t* src = ligne.utf16();
    char16_t* d = tampon.data();
    int* fins = tampon_fins.data();
    const uint64_t* masque = tampon_masque.data();
    classer_ligne(src, n, tampon_masque.data());
    int nb_fins = 0;
    int longueur = 0;
    qsizetype i = 0;
    // The mask's bits from i on: word k, with the bits before i cleared.
    qsizetype k = 0;
    uint64_t w = mots > 0 ? masque[0] : 0;
    auto suivre = [&] {
        if ((i >> 6) != k) {
            k = i >> 6;
            w = k < mots ? masque[k] : 0;
        }
        w &= ~uint64_t{0} << (i & 63);
    };
    auto sauter_blancs = [&] {
        while (i < n && src[i] <= u' ')
            ++i;
    };
    sauter_blancs();
    suivre();
    while (i < n) {
        if (src[i] == u'"') {
            ++i;
            while (i < n) {
                // Up to the next quote in one search and one copy.
                qsizetype q = ligne.indexOf(QLatin1Char('"'), i);
                if (q < 0) q = n;
                std::copy(src + i, src + q, d + longueur);
                longueur += static_cast<int>(q - i);
                i = q;
                if (i >= n) break;
                if (i + 1 < n && src[i + 1] == u'"') {
                    d[longueur++] = u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
        } else {
            // An unquoted field runs to the next marked character.
            while (w == 0 && ++k < mots)
                w = masque[k];
            const qsizetype fin = w != 0 ? (k << 6) + std::countr_zero(w) : n;
            copier(src + i, n - i, d + longueur, fin - i);
            longueur += static_cast<int>(fin - i);
            i = fin;
            // The usual case, a comma followed by the next field: its bit is
            // the lowest one left, and clearing it is all the walk needs.
            if (i + 1 < n && src[i] == u',' && src[i + 1] > u' ') {
                fins[nb_fins++] = longueur;
                w &= w - 1;
                ++i;
                continue;
            }
        }
        fins[nb_fins++] = longueur;
        sauter_blancs();
        if (i < n && src[i] == u',') {
            if (i + 1 == n) fins[nb_fins++] = longueur;
            ++i;
            sauter_blancs();
        }
        suivre();
    }
    LigneTexte r;
    r.texte = QString(reinterpret_cast<const QChar*>(d), longueur);
    r.fins.assign(fins, fins + nb_fins);
    return r;
}

std::vector<LigneTexte> lire_lignes_virgules(std::span<const QStringView> lignes)
{
    std::vector<LigneTexte> r(lignes.size());
    auto lire = [&](size_t debut, size_t fin) {
        for (size_t i = debut; i < fin; ++i)
            r[i] = lire_ligne_virgules(lignes[i]);
    };
    // Below a few thousand lines, handing work to other threads costs more than it saves.
    constexpr size_t lignes_par_part = 1500;
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool's threads stay alive between reads, so their memory stays at hand.
    const size_t parts = std::min(static_cast<size_t>(std::max(1, pool->maxThreadCount())) + 1,
                                  lignes.size() / lignes_par_part);
    if (parts < 2) {
        lire(0, lignes.size());
        return r;
    }
    const size_t part = (lignes.size() + parts - 1) / parts;
    std::latch finies(static_cast<std::ptrdiff_t>(parts - 1));
    for (size_t p = 1; p < parts; ++p) {
        auto tache = [&, p] {
            lire(p * part, std::min(lignes.size(), (p + 1) * part));
            finies.count_down();
        };
        // A busy pool does not hold the read up: the part is read here instead.
        if (!pool->tryStart(tache)) tache();
    }
    lire(0, part);
    finies.wait();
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
    // The row is put whole: a wide grid costs one change per row, not one per cell.
    QString texte;
    std::vector<int> fins;
    fins.reserve(static_cast<size_t>(champs.size()));
    for (const QString& c : champs) {
        texte += c;
        fins.push_back(static_cast<int>(texte.size()));
    }
    g.setLigneTexte(r, std::move(texte), std::move(fins));
}
