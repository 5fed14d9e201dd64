#include "fuzz/cibles/environnement.h"

#include "io/phreeqc.h"

// A PHREEQC output read back after a run: the summary, the saturation
// indices table and its files.
int fuzz_phreeqc(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    lire_sortie_phreeqc(fichier_fuzz(QStringLiteral("out.pqo"), data, size),
                        dossier_fuzz() + QStringLiteral("resume.pq"), QStringLiteral("in"));
    return 0;
}
