// Replays saved inputs through the fuzz targets, in any build.
//
//   fuzz_rejeu <folder>                every file of <folder>/<target>/, for every target folder
//   fuzz_rejeu <target> <file>...      the given files through one target
//
// A folder named after no target fails the run: its inputs would never be replayed.

#include "fuzz/cibles/registre.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool rejouer(const CibleFuzz& cible, const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(chemin));
        return false;
    }
    const QByteArray octets = f.readAll();
    // Named before the run: a crash leaves the culprit's name as the last line.
    std::fprintf(stderr, "%s: %s\n", cible.nom, qPrintable(chemin));
    std::fflush(stderr);
    cible.fonction(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<size_t>(octets.size()));
    return true;
}

int rejouer_dossier(const QString& racine)
{
    const QDir dossier(racine);
    if (!dossier.exists()) {
        std::fprintf(stderr, "%s: no such folder\n", qPrintable(racine));
        return 1;
    }
    int erreurs = 0, fichiers = 0;
    for (const QString& nom : dossier.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QByteArray n = nom.toUtf8();
        const CibleFuzz* cible =
            trouver_cible_fuzz(std::string_view(n.constData(), static_cast<size_t>(n.size())));
        if (!cible) {
            std::fprintf(stderr, "%s: no fuzz target of that name\n", qPrintable(dossier.filePath(nom)));
            ++erreurs;
            continue;
        }
        QStringList chemins;
        QDirIterator it(dossier.filePath(nom), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            chemins << it.next();
        chemins.sort();
        for (const QString& c : chemins) {
            if (QFileInfo(c).fileName() == QLatin1String(".gitkeep")) continue;
            erreurs += rejouer(*cible, c) ? 0 : 1;
            ++fichiers;
        }
    }
    std::fprintf(stderr, "%d inputs replayed, %d errors\n", fichiers, erreurs);
    return erreurs == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2) return rejouer_dossier(QString::fromLocal8Bit(argv[1]));
    if (argc > 2) {
        const CibleFuzz* cible = trouver_cible_fuzz(argv[1]);
        if (!cible) {
            std::fprintf(stderr, "%s: no fuzz target of that name\n", argv[1]);
            return 1;
        }
        int erreurs = 0;
        for (int i = 2; i < argc; ++i)
            erreurs += rejouer(*cible, QString::fromLocal8Bit(argv[i])) ? 0 : 1;
        return erreurs == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: fuzz_rejeu <folder> | fuzz_rejeu <target> <file>...\nTargets:");
    for (const CibleFuzz& c : cibles_fuzz())
        std::fprintf(stderr, " %s", c.nom);
    std::fprintf(stderr, "\n");
    return 2;
}
