#pragma once

#include "render/dessin.h"

// How far from a drawn sample a right click still points at it, in
// thousandths of the drawing width, in every diagram window: a click farther
// from every sample picks none, so that no sample the user did not point at
// is given a group.
constexpr int rayon_clic_echantillon = 30;

// A squared distance (thousandths) within that radius.
constexpr bool clic_sur_echantillon(long long distance_carree)
{
    return distance_carree <= static_cast<long long>(rayon_clic_echantillon) * rayon_clic_echantillon;
}

// The same for a squared distance in pixels of a drawing at that scale.
bool clic_sur_echantillon(long long distance_carree_pixels, const Echelle& e);
