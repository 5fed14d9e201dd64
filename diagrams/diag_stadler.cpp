/*
 * Creates a bare top-level window; Form11 starts null.
 */
#include "diagrams/diag_stadler.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form11"));
}
