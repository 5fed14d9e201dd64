#include "platform/dossiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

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

} // namespace

QString rep_programme()
{
    QString d = rep_programme_force();
    if (d.isEmpty()) {
        d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/vellarin");
    }
    d = QDir::cleanPath(d);
    // Asked for every file name: a look first, the creation only when missing.
    if (!QFileInfo(d).isDir()) QDir().mkpath(d);
    return avec_barre(std::move(d));
}

QString rep_programme_sans_barre()
{
    QString d = rep_programme();
    d.chop(1);
    return d;
}

QString rep_donnees_livrees()
{
    if (!rep_livre_force().isEmpty()) return avec_barre(rep_livre_force());
    QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return avec_barre(QDir::cleanPath(base + QStringLiteral("/../share/vellarin")));
}

QString chercher_fichier_programme(const QString& nom)
{
    QString ecrivable = rep_programme() + nom;
    if (QFileInfo::exists(ecrivable)) return ecrivable;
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
