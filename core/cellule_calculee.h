#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// A cell the chemistry run writes keeps its numbers as numbers, with the format
// the run gives them, and its text is made only when something asks for text:
// a run writes a million numbers that mostly nobody reads as text.
//
// Its compact form ("raw") is the cell's text in which each number stands as
// one marker character (the format) followed by the four 16-bit quarters of the
// double. Characters of the marker range that belong to the text are escaped.
// Only the grid and the run handle the raw form; everything else sees text.
namespace calculee {

// Each returns true when what it appended differs from the text (a number
// kept, or an escaped character): the cell is then a computed cell.
// Text as it is.
bool ajouter_texte(QString& brut, QStringView texte);
// ajouter_reel_en_chaine(x, precision, decimales) with the system separator of
// now. A NAN or INF, or a format out of range, is kept as its text.
bool ajouter_reel(QString& brut, double x, int precision, int decimales);
// FloatToStr(x) with the system separator of now.
bool ajouter_general(QString& brut, double x);

// The cell's text appended to texte, exactly what the writes above would have
// appended as text.
void etendre(QStringView brut, QString& texte);
QString texte(QStringView brut);

} // namespace calculee
