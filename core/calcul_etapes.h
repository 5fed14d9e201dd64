#pragma once

struct EtatCalcul;

// The later stages of each row of the chemistry run, in the order the run calls them.
// Carbonate system, hardness, ratios, Durov coordinates, residual alkalinity,
// the "Bal=0%" columns and the HCO3 option 4 rewrite.
void etape_carbonate(EtatCalcul& e);
// Redox, isotopes and the ionic-strength column "FI".
void etape_redox_isotopes(EtatCalcul& e);
// TDS and balance correction cases, with their random noise.
void etape_corrections_BCa(EtatCalcul& e);

// Each stage's cells emptied (measured values kept as typed), for a row the run refuses.
void vider_carbonate(EtatCalcul& e);
void vider_redox_isotopes(EtatCalcul& e);
void vider_corrections_BCa(EtatCalcul& e);
