#include "fuzz/cibles/environnement.h"

#include "core/constantes.h"

#include <QDir>
#include <QFile>

// The constants database read at start, from a folder that holds it: as the
// WATEQ4F database (its tab or blank layout told by its content) or as the
// saved constants file. A leading choice byte picks one, 1 for the saved
// file; without it the bytes are read both ways. The constants are computed
// at 25 °C as the program does after reading them.
int fuzz_wateq4f(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    const int choix = choix_en_tete(data, size);
    const QString dossier = dossier_fuzz() + QStringLiteral("wateq4f/");
    QDir().mkpath(dossier);
    const auto lire = [&](const char* nom, const char* autre) {
        QFile::remove(dossier + QLatin1String(autre));
        QFile f(dossier + QLatin1String(nom));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        f.close();
        initialiser_constantes(dossier, 25);
    };
    if (choix < 0 || (choix & 1) == 0) lire("wateq4f.dat", "wateq4f_comma.dat");
    if (choix < 0 || (choix & 1) == 1) lire("wateq4f_comma.dat", "wateq4f.dat");
    // The next input starts from the built-in constants, as the first did.
    QFile::remove(dossier + QStringLiteral("wateq4f_comma.dat"));
    QFile::remove(dossier + QStringLiteral("wateq4f.dat"));
    return 0;
}
