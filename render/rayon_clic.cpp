#include "render/rayon_clic.h"

#include <algorithm>

bool clic_sur_echantillon(long long distance_carree_pixels, const Echelle& e)
{
    // At least a pixel's reach on the smallest drawings.
    const long long r = std::max(1, e.dim(rayon_clic_echantillon));
    return distance_carree_pixels <= r * r;
}
