#pragma once

#include <QString>
#include <QStringList>

// The numbered language messages; entry 0 is a blank.
extern QStringList liste_messages;

// Message n, or "ww(n)=?" when n lies past the loaded messages.
QString ww(int n);
