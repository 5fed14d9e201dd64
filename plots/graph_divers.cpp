/*
 * Makes the form a separate window, even under a parent, with its legend grid initialised.
 */
#include "plots/graph_divers.h"

#include "core/legende.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form10"));
    init_grille_legende(StringGrid2);
}
