#include "fuzz/cibles/environnement.h"

#include "io/classeur_interne.h"

// What the .xls helper writes, read back as the program reads it.
int fuzz_xls_sortie(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    QStringList noms;
    FeuilleClasseur feuille;
    classeur::lire_sortie_lecteur_xls(octets_fuzz(data, size), noms, &feuille);
    return 0;
}
