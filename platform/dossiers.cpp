/*
 * Locates the user's writable folder and the shipped data, and picks between them for a given
 * file. Two static strings hold the overrides, empty meaning the default. Paths are worked out
 * again at each call, so an override takes effect at once but does not change paths already handed
 * out.
 */
#include "platform/dossiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& rep_programme_force()
{
    static QString s;
    return s;
}

QString& rep_livre_force()
{
    static QString s;
    return s;
}

QString avec_barre(QString s)
{
    if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
    return s;
}

// The program folder's path, with its trailing "/", not made.
QString chemin_rep_programme()
{
    QString d = rep_programme_force();
    if (d.isEmpty()) {
        d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/vellarin");
    }
    return avec_barre(QDir::cleanPath(d));
}

} // namespace

QString rep_programme()
{
    QString d = chemin_rep_programme();
    // Asked for every file name: a look first, the creation only when missing.
    if (!QFileInfo(d).isDir()) QDir().mkpath(d);
    return d;
}

QString rep_programme_sans_barre()
{
    QString d = rep_programme();
    // Takes off exactly the one "/" that avec_barre guarantees.
    d.chop(1);
    return d;
}

QString dossier_executable()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot give the folder, so the kernel's link to the running
    // executable is resolved; an empty result falls back to the current folder.
    const QString dossier = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return dossier.isEmpty() ? QDir::currentPath() : dossier;
}

QString rep_donnees_livrees()
{
    if (!rep_livre_force().isEmpty()) return avec_barre(rep_livre_force());
    // An executable in /usr/bin leads to a folder under /usr/share.
    return avec_barre(QDir::cleanPath(dossier_executable() + QStringLiteral("/../share/vellarin")));
}

QString chercher_fichier_programme(const QString& nom)
{
    // A file found there needs no folder made: the usual case costs one look.
    QString ecrivable = chemin_rep_programme() + nom;
    if (QFileInfo::exists(ecrivable)) return ecrivable;
    // Same path as before, but this call makes the folder, so a caller given the writable path can
    // create the file there.
    ecrivable = rep_programme() + nom;
    QString livre = rep_donnees_livrees() + nom;
    if (QFileInfo::exists(livre)) return livre;
    return ecrivable;
}

void definir_rep_programme(const QString& dossier)
{
    rep_programme_force() = dossier;
}

void definir_rep_donnees_livrees(const QString& dossier)
{
    rep_livre_force() = dossier;
}
