/*
 * Names the dialog and prepares its grid through init_grille_legende.
 */
#include "diagrams/groupe.h"

#include "core/legende.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Form7"));
    init_grille_legende(StringGrid2);
}
