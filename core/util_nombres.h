#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// Numbers as the program reads and writes them. Cells are typed on machines whose
// decimal separator is "." or ",", so reading accepts both; the program writes
// its own numbers with a point.

// The program's way of reading every numeric cell: the first "." or "," becomes
// the system separator, a leading "<" (detection limit) is dropped, and the
// longest numeric prefix is converted; no number gives 0. A prefix that does not
// convert (such as 1-2) is reported through the prompt interface and gives 0.
double str_en_reel(QStringView s);
// The same conversion without the report: nullopt-like false when it fails.
bool str_en_reel_strict(QStringView s, double& v);
// s may be taken as a number or a simple formula (digits, sign, E, "*", "/").
bool est_nombre(QStringView s);
// The integer spelled by the digits of s alone; 0 when there are none.
long long str_en_entier(QStringView s);
QString garder_chiffres(QStringView s);

// The number texts of the program's files and cells, with the system separator
// unless said otherwise.
// General format: shortest text of at most `precision` significant digits, fixed
// while the decimal exponent lies in [-4, precision), else scientific as 1.9E-6.
QString format_general(double x, int precision = 15, QChar sep = QChar());
// FloatToStr: general format, 15 significant digits.
QString FloatToStr(double x);
// x rounded to n significant figures, its integer digits all kept, written
// without exponent (12345 and 553.4 for 4): a value read, shown for reading.
QString chiffres_significatifs(double x, int n);
// How many NAN and INF texts the formats have made in this thread: a caller
// compares two counts to learn whether what it wrote between them holds one.
std::uint64_t nombres_non_finis_formates();
// Fixed format with `decimales` digits after the separator; the general format
// when the integer part has more than `precision` digits.
QString format_fixe(double x, int precision, int decimales, QChar sep = QChar());
// FormatFloat with the patterns the program uses: literals, "0" and "#"
// placeholders, "." (the separator), "," (thousands), quoted text and ";" sections.
QString FormatFloat(const QString& motif, double x);

// Decimal text of x with a point: the program's way of writing a number into a cell.
QString reel_en_str_point(double x);
// Fixed-format text of x padded on the left (two blanks per missing character).
QString reel_en_chaine(double x, int precision, int decimales, QChar sep = QChar());
// The same text appended to s: no string of its own in the usual case.
void ajouter_reel_en_chaine(QString& s, double x, int precision, int decimales, QChar sep = QChar());

void normaliser_nombre(QString& s);
void corriger_separateur_decimal(QString& s);
QChar car_separateur_decimal(QChar c);
void separateur_en_point(QString& s);

void echange(double& a, double& b);
QString booleen_en_chaine(bool b);
bool chaine_en_booleen(QStringView s);
