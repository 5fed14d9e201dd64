/*
 * Creates a bare top-level window; Form4 starts null.
 */
#include "diagrams/diag_schoeller.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form4"));
}
