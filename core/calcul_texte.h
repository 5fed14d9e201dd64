#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Cell reading for the chemistry run: exactly what str_en_reel and
// extrait_barre give, without their temporary strings or message boxes: a run
// reads dozens of cells in each of thousands of rows.

// str_en_reel without the message box: false when the leading number does not
// convert (such as 1-2), v is then 0; the caller reports it.
bool lire_reel_calcul(QStringView texte, QChar sep, double& v);
// The same, telling a number too large for a double (depassement set) from a
// text that is no number.
bool lire_reel_calcul(QStringView texte, QChar sep, double& v, bool& depassement);

// The first "|"-field of a cell, trimmed, as extrait_barre(s, 1) gives it.
QStringView premier_champ_barre(QStringView s);
