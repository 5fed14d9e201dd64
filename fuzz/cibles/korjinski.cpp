#include "fuzz/cibles/environnement.h"

#include "render/korjinski_calcul.h"

// A "kor*.txt" mineral table, loaded over the built-in one as the Korjinski
// window's "Charger" does.
int fuzz_korjinski(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    TableKorjinski t;
    t.lire_table_korjinski(fichier_fuzz(QStringLiteral("kor_essai.txt"), data, size));
    return 0;
}
