#include "fuzz/cibles/environnement.h"

#include "core/projet.h"
#include "io/prn.h"

// An ion-chromatograph report read as the PRN panel reads it; a leading
// choice byte sets the panel's options.
int fuzz_prn(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    table_neuve_fuzz();
    OptionsPrn o;
    if (const int choix = choix_en_tete(data, size); choix >= 0) {
        o.lecture = choix & 1;
        o.calcul = (choix >> 1) % 3;
        o.dilutions_en_fin = (choix & 0x08) != 0;
        o.absorbance = (choix & 0x10) != 0;
    }
    lire_prn(projet(), fichier_fuzz(QStringLiteral("rapport.prn"), data, size), o);
    return 0;
}
