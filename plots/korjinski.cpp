/*
 * Builds a separate top-level window whose global pointer starts null.
 */
#include "plots/korjinski.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form8"));
}
