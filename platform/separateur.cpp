/*
 * Holds the separator in one function-local static, filled from the locale at first use, reading
 * or setting, then replaced through the reference that separateur_courant returns.
 */
#include "platform/separateur.h"

#include <QLocale>

namespace {

QChar separateur_locale()
{
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QChar& separateur_courant()
{
    static QChar c = separateur_locale();
    return c;
}

} // namespace

QChar separateur_decimal()
{
    return separateur_courant();
}

void definir_separateur_decimal(QChar c)
{
    separateur_courant() = c;
}

void separateur_decimal_du_systeme()
{
    separateur_courant() = separateur_locale();
}
