#include "fuzz/cibles/classeurs.h"

// An .xls workbook: the container read here, the workbook itself by the
// helper process, whose output is read back. A helper that fails is a
// refused file, not a fault of this process.
int fuzz_xls(const uint8_t* data, size_t size)
{
    lire_classeur_fuzz(QStringLiteral("classeur.xls"), data, size);
    return 0;
}
