#include "ui/graphes/diag_xy.h"

#include "core/legende.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    init_grille_legende(StringGrid2);
}
