#include "fuzz/cibles/classeurs.h"

// An .xlsx workbook, whole: the zip archive, then each of its parts.
int fuzz_xlsx(const uint8_t* data, size_t size)
{
    lire_classeur_fuzz(QStringLiteral("classeur.xlsx"), data, size);
    return 0;
}
