// In a file of its own: only the program that installs this handler links the
// graphical library for it.
#include "platform/bureau.h"

#include <QDesktopServices>
#include <QUrl>

bool ouvrir_par_les_services_du_bureau(const QString& chemin)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}
