/*
 * Builds a separate top-level window; its global pointer starts null.
 */
#include "plots/stat.h"

TFormStat* FormStat = nullptr;

TFormStat::TFormStat(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormStat"));
}
