/*
 * Builds a separate top-level window whose global pointer starts null.
 */
#include "plots/ph.h"

TForm9_pH* Form9_pH = nullptr;

TForm9_pH::TForm9_pH(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form9_pH"));
}
