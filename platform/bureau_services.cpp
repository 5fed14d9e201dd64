// In a file of its own: only the program that installs this handler links the
// graphical library for it.
#include "platform/bureau.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Whether the desktop has a program to open files with (the one Qt would look for).
bool lanceur_du_bureau_present()
{
    // Inside a sandbox the desktop portal opens files, without a program of ours.
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP")) return true;
    const auto present = [](const char* programme) {
        return !QStandardPaths::findExecutable(QLatin1String(programme)).isEmpty();
    };
    if (present("xdg-open")) return true;
    const QString bureau = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    if ((bureau.contains(QLatin1String("KDE")) || qEnvironmentVariableIsSet("KDE_FULL_SESSION")) &&
        present("kfmclient"))
        return true;
    if ((bureau.contains(QLatin1String("GNOME")) || qEnvironmentVariableIsSet("GNOME_DESKTOP_SESSION_ID")) &&
        present("gnome-open"))
        return true;
    for (const char* navigateur : {"google-chrome", "firefox", "mozilla", "opera"})
        if (present(navigateur)) return true;
    return false;
}

} // namespace

bool ouvrir_par_les_services_du_bureau(const QString& chemin)
{
    // Without a launcher Qt would only log that it found none: the caller says it instead.
    if (!lanceur_du_bureau_present()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}
