#pragma once

#include <QChar>

// The system's decimal separator. It is read from the locale once and can be
// overridden, so that every number helper can be run under "." and ",".
QChar separateur_decimal();
void definir_separateur_decimal(QChar c);
// Back to the locale's own separator.
void separateur_decimal_du_systeme();
