#include "ui/fenetres/choix_feuille_xls.h"

TForm_choix_xls* Form_choix_xls = nullptr;

TForm_choix_xls::TForm_choix_xls(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Form_choix_xls"));
}
