#include "fuzz/cibles/environnement.h"

#include "core/projet.h"
#include "io/projet_vrn.h"

#include <QBuffer>

// The project file as the "Ouvrir" menu reads it, every section applied.
int fuzz_projet_vrn(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    table_neuve_fuzz();
    reglages_neufs_fuzz();
    QByteArray octets = octets_fuzz(data, size);
    QBuffer source(&octets);
    source.open(QIODevice::ReadOnly);
    ouvrir_vrn(projet(), source, true);
    return 0;
}
