/*
 * Builds message texts from numbered ww strings, with the counts filled in.
 */
#include "core/limites_lecture.h"

#include "core/langue.h"

QString message_trop_d_analyses(int laissees)
{
    return ww(974) + QString::number(nb_max_analyses) + QLatin1Char('\n') + ww(975) + QStringLiteral(" (") +
           ww(1985).arg(laissees) + QLatin1Char(')');
}

QString valeur_citee(QStringView s)
{
    // The 57 characters kept and the three dots make 60; the length in brackets comes on top.
    constexpr qsizetype longueur_citee = 60;
    if (s.size() <= longueur_citee) return s.toString();
    // The cut never splits a character written as two.
    qsizetype fin = longueur_citee - 3;
    if (s[fin - 1].isHighSurrogate()) --fin;
    return s.left(fin).toString() + QStringLiteral("... (") + ww(1986).arg(s.size()) + QLatin1Char(')');
}
