#pragma once

#include <cstddef>

// Heap space for a burst of allocations, such as the rows of a table being
// rebuilt: the calling thread's heap is grown at once, and memory freed
// afterwards stays with the process for the next burst.
void agrandir_tas_d_avance(std::size_t octets);
