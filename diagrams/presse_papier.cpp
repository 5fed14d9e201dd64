/*
 * Builds a dialog whose one button dismisses it.
 */
#include "diagrams/presse_papier.h"

#include <QPushButton>

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Form6"));
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
}

void TForm6::Button2Click()
{
    // Setting the result and hiding, unlike reject(), emits no rejected() signal.
    setResult(QDialog::Rejected);
    hide();
}
