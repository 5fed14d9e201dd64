#include "diagrams/diag_piper.h"

#include "core/legende.h"
#include "core/tableau.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window), StringGrid2(groupes_piper())
{
    setObjectName(QStringLiteral("Form3"));
    init_grille_legende(StringGrid2);
}
