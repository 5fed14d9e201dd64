/*
 * Derives brightness, grey and print variants of a packed colour.
 */
#include "core/couleurs.h"

#include <cmath>

int luminosite(Couleur c)
{
    const double r = rouge(c), g = vert(c), b = bleu(c);
    // The weights add up to 1, so white gives 255 and black 0.
    return static_cast<int>(std::lround(std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b)));
}

Couleur couleur_grise(Couleur c)
{
    const int m = (rouge(c) + vert(c) + bleu(c)) / 3;
    return rgb(m, m, m);
}

Couleur couleur_impression(Couleur c, QChar premiere_lettre)
{
    // The mask ignores the top byte.
    if (premiere_lettre == QLatin1Char('n')) return (c & 0xFFFFFF) == clWhite ? clWhite : clBlack;
    if (premiere_lettre == QLatin1Char('g')) return couleur_grise(c);
    return c;
}
