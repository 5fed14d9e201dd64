#include "platform/tas_agrandi_d_avance.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <malloc.h>

void agrandir_tas_d_avance(std::size_t octets)
{
    // Memory handed back after a run would be faulted in again by the next,
    // a page at a time.
    static std::once_flag garder;
    std::call_once(garder, [] { mallopt(M_TRIM_THRESHOLD, 512 << 20); });

    // Grown in large steps rather than a page per system call as rows come.
    constexpr std::size_t pas = 96 * 1024; // below the size the allocator maps apart
    std::vector<void*> blocs;
    blocs.reserve(octets / pas + 1);
    for (std::size_t n = 0; n < std::min<std::size_t>(octets, std::size_t{64} << 20); n += pas)
        if (void* b = std::malloc(pas)) blocs.push_back(b);
    for (auto it = blocs.rbegin(); it != blocs.rend(); ++it)
        std::free(*it);
}
