#include "fuzz/cibles/environnement.h"

#include "io/classeur_interne.h"

// A worksheet part of an .xlsx, fed without its archive: two shared strings
// and a date format, so that cells of every type find what they refer to.
int fuzz_xlsx_feuille(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    static const classeur::Contexte ctx = [] {
        classeur::Contexte c;
        c.chaines = {QStringLiteral("a"), QStringLiteral("b")};
        c.dates = {false, true};
        return c;
    }();
    FeuilleClasseur feuille;
    classeur::lire_feuille_xlsx(octets_fuzz(data, size), QStringLiteral("xl/worksheets/sheet1.xml"), ctx,
                                feuille);
    return 0;
}
