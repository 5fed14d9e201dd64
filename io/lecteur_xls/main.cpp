// Reads .xls files and writes their sheet names and the cells of one sheet
// (see sortie_lecteur_xls). The program runs it rather than reading .xls
// files itself: the library that reads them misreads crafted files, and this
// process is the only one that goes down with it.
//   vellarin-lecteur-xls --serveur [files per child]
//       one file per request, read by a child process (see servir_requetes)
#include "io/classeur_interne.h"
#include "platform/processus_serveur.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// AddressSanitizer reserves terabytes of address space: no limit under it.
#if defined(__SANITIZE_ADDRESS__)
#define SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOUS_ASAN 1
#endif
#endif

namespace {

// A file that makes the library ask for gigabytes ends the process that
// reads it, not the machine.
#ifdef SOUS_ASAN
constexpr unsigned long long memoire_max = 0;
#else
constexpr unsigned long long memoire_max = 2ULL << 30;
#endif

// Under AddressSanitizer a memory fault of the library ends the child at
// the fault, so that a child may read many files; without it a crafted file
// may damage the reader silently, and each file gets a fresh child.
#ifdef SOUS_ASAN
constexpr int fichiers_par_fils = 256;
#else
constexpr int fichiers_par_fils = 1;
#endif

} // namespace

int main(int argc, char** argv)
{
    if ((argc != 2 && argc != 3) || std::strcmp(argv[1], "--serveur") != 0) {
        std::fputs("usage: vellarin-lecteur-xls --serveur [files per child]\n", stderr);
        return 2;
    }
    return servir_requetes(
        classeur::repondre_lecteur_xls, memoire_max, classeur::taille_max_sortie_lecteur_xls,
        argc == 3 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : fichiers_par_fils);
}
