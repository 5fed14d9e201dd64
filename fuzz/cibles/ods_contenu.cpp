#include "fuzz/cibles/environnement.h"

#include "io/classeur_interne.h"

// The content.xml of an .ods, fed without its archive: the sheet names and
// the first sheet.
int fuzz_ods_contenu(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    QStringList noms;
    FeuilleClasseur feuille;
    classeur::lire_contenu_ods(octets_fuzz(data, size), noms, 1, &feuille);
    return 0;
}
