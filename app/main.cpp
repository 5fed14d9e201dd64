#include "app/form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Hydrochimie vellarin"));
    TForm1 fenetre;
    Form1 = &fenetre;
    fenetre.resize(1200, 760);
    fenetre.show();
    return app.exec();
}
