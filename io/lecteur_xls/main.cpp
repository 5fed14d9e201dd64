// Reads one .xls file and writes its sheet names and the cells of one sheet on
// standard output (see sortie_lecteur_xls). The program runs it rather than
// reading .xls files itself: the library that reads them misreads crafted
// files, and this process is the only one that goes down with it.
//   vellarin-lecteur-xls <file> <sheet number, 0 for the names alone>
#include "io/classeur_interne.h"

#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <cstdio>

// AddressSanitizer reserves terabytes of address space: no limit under it.
#if defined(__SANITIZE_ADDRESS__)
#define SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOUS_ASAN 1
#endif
#endif

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: vellarin-lecteur-xls <file> <sheet number>\n", stderr);
        return 2;
    }
#ifndef SOUS_ASAN
    // A file that makes the library ask for gigabytes ends this process, not the machine.
    const rlimit limite{2ULL << 30, 2ULL << 30};
    setrlimit(RLIMIT_AS, &limite);
#endif
    const QString chemin = QFile::decodeName(argv[1]);
    const int numero = QByteArray(argv[2]).toInt();
    QStringList noms;
    FeuilleClasseur feuille;
    FeuilleClasseur* lue = numero > 0 ? &feuille : nullptr;
    const ResultatClasseur r = classeur::lire_xls_direct(chemin, noms, numero, lue);
    const QByteArray sortie = classeur::sortie_lecteur_xls(r, noms, lue);
    return std::fwrite(sortie.constData(), 1, static_cast<size_t>(sortie.size()), stdout) ==
                       static_cast<size_t>(sortie.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
