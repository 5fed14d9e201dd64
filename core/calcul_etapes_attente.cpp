// Placeholder bodies until the later stages land; replaced by their own files.
#include "core/calcul_etapes.h"

void etape_carbonate(EtatCalcul&) {}
void etape_redox_isotopes(EtatCalcul&) {}
void etape_corrections_BCa(EtatCalcul&) {}
