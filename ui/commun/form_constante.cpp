#include "ui/commun/form_constante.h"

TForm_Constante* Form_Constante = nullptr;

TForm_Constante::TForm_Constante(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_Constante"));
}
