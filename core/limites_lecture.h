#pragma once

#include <QString>
#include <QStringView>

// What every reader of analyses holds to, and how it tells what it left out.

// The most analyses the table holds: every reader stops there, with the same warning.
constexpr int nb_max_analyses = 10500;
// That warning, laissees the analyses the file held beyond the maximum.
QString message_trop_d_analyses(int laissees);

// A value quoted in a message: whole up to about 60 characters, else its
// beginning followed by its length (a huge field would freeze the box).
QString valeur_citee(QStringView s);
