/*
 * Builds a separate top-level window; its global pointer starts null.
 */
#include "plots/module_chd.h"

TForm_CHD* Form_CHD = nullptr;

TForm_CHD::TForm_CHD(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_CHD"));
}
