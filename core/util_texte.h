#pragma once

#include <QString>
#include <QStringView>

// Text helpers used on every cell and every line the program reads. A "blank" is
// the space character; fields are numbered from 1.

QString trim_gauche_droite(QStringView s);
// The same as a view of s, without a copy.
QStringView vue_trim(QStringView s);
// Leading blanks removed, but the last character is always kept.
QString trim_gauche(QStringView s);
QString trim_droite(QStringView s);
// Every blank and TAB removed.
QString supprimer_blancs(QStringView s);

// The text extrait_champ and extrait give for an empty input.
inline QString texte_extrait_vide()
{
    return QStringLiteral("_extraitUTIL<>");
}

// n-th field between separators, empty fields kept; a leading separator does not
// open an empty field. n = 0 or past the last field gives "".
QString extrait_champ(QStringView s, int n, QChar sep);
// As extrait_champ after runs of separators are collapsed (empty fields vanish).
QString extrait(QStringView s, int n, QChar sep);
// n-th "|" field of a multi-field cell; an empty cell gives "".
QString extrait_barre(QStringView s, int n);
// The n-th "|" field replaced by valeur; the whole text when s has no "|" or n
// lies past the last field.
void remplace_champ_barre(QString& s, int n, const QString& valeur);

int nb_car(QChar c, QStringView s);
void remplacer_car(QChar ancien, QChar nouveau, QString& s);
// Double quotes removed, then every c replaced by chaine.
void remplacer_car_par_chaine(QChar c, const QString& chaine, QString& s);
QString repete_caractere(QChar c, int n);
// Letters a-z upper-cased, every other character unchanged.
QString majuscules(QStringView s);

// Figure alignment: two blanks per missing character, as the program's tables expect.
QString complete_droite(QStringView s, int n);
QString complete_gauche(QStringView s, int n);
QString aligne_decimale(QStringView s, int n);
// s followed by n - length(s) + 1 blanks when length(s) <= n.
QString completer_espaces(int n, QStringView s);

// A plain message box (through the prompt interface).
void affiche_message(const QString& s);
