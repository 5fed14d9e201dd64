#include "fuzz/cibles/classeurs.h"

// An .ods workbook, whole.
int fuzz_ods(const uint8_t* data, size_t size)
{
    lire_classeur_fuzz(QStringLiteral("classeur.ods"), data, size);
    return 0;
}
