#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the program stores them (in project files and parameters): a
// Windows colour value $00BBGGRR.
using Couleur = quint32;

constexpr Couleur rgb(int r, int g, int b)
{
    return Couleur(r & 0xFF) | (Couleur(g & 0xFF) << 8) | (Couleur(b & 0xFF) << 16);
}
constexpr int rouge(Couleur c)
{
    return int(c & 0xFF);
}
constexpr int vert(Couleur c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int bleu(Couleur c)
{
    return int((c >> 16) & 0xFF);
}

inline QColor en_qcolor(Couleur c)
{
    return QColor(rouge(c), vert(c), bleu(c));
}
inline Couleur de_qcolor(const QColor& q)
{
    return rgb(q.red(), q.green(), q.blue());
}

constexpr Couleur clWhite = 0xFFFFFF;
constexpr Couleur clBlack = 0x000000;
constexpr Couleur clMaroon = 0x000080;
constexpr Couleur clRed = 0x0000FF;
constexpr Couleur clNavy = 0x800000;
constexpr Couleur clBlue = 0xFF0000;
constexpr Couleur clYellow = 0x00FFFF;
constexpr Couleur clLime = 0x00FF00;

// Perceived brightness 0..255; the table writes white text on cells darker than 130.
int luminosite(Couleur c);
Couleur couleur_grise(Couleur c);
// Print colour by the first letter of the colour-mode item: 'n' (black and
// white) gives white for white and black for everything else, 'g' grey, else c.
Couleur couleur_impression(Couleur c, QChar premiere_lettre);
