#include "core/langue.h"

QStringList liste_messages;

QString ww(int n)
{
    if (n >= 0 && n < liste_messages.size())
        return liste_messages.at(n);
    return QStringLiteral("ww(") + QString::number(n) + QStringLiteral(")=?");
}
