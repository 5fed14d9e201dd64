#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Number texts of the chemistry run. They give exactly what str_en_reel,
// reel_en_chaine and FormatFloat("+0%") give, without their temporary strings:
// a run writes about a hundred numbers into each of thousands of rows.

// str_en_reel without the message box: false when the leading number does not
// convert (such as 1-2), v is then 0; the caller reports it.
bool lire_reel_calcul(QStringView texte, QChar sep, double& v);

// reel_en_chaine(x, precision, decimales) appended to s, with sep as separator.
void ajouter_reel_en_chaine(QString& s, double x, int precision, int decimales, QChar sep);
QString reel_en_chaine_calcul(double x, int precision, int decimales, QChar sep);
// FloatToStr(x) appended to s, with sep as separator.
void ajouter_general(QString& s, double x, QChar sep);
// x rounded to a whole number, the text of FormatFloat("0", x).
void ajouter_entier_arrondi(QString& s, double x);

// The first "|"-field of a cell, trimmed, as extrait_barre(s, 1) gives it.
QStringView premier_champ_barre(QStringView s);
