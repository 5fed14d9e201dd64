#include "fuzz/cibles/environnement.h"

#include "core/projet.h"
#include "io/projet_vrn.h"

#include <QBuffer>

// The older comma file, appended to the analyses as the "Ajouter" menu does.
int fuzz_fichier_virgules(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    table_neuve_fuzz();
    QByteArray octets = octets_fuzz(data, size);
    QBuffer source(&octets);
    source.open(QIODevice::ReadOnly);
    lire_fichier_virgules(projet(), source);
    return 0;
}
