/*
 * Builds a window with two factor fields, filled from the parameter file once, at construction.
 */
#include "diagrams/diag_stiff.h"

#include "core/parametres.h"

#include <QLineEdit>

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form5"));
    Edit14 = new QLineEdit(lire_variable(fichier_parametre, QStringLiteral("f_mul"), QStringLiteral("1")), this);
    Edit14->setObjectName(QStringLiteral("Edit14"));
    Edit15 = new QLineEdit(lire_variable(fichier_parametre, QStringLiteral("f_div"), QStringLiteral("1")), this);
    Edit15->setObjectName(QStringLiteral("Edit15"));
    // No layout places the fields, so this one is moved below Edit14.
    Edit15->move(0, 30);
}
