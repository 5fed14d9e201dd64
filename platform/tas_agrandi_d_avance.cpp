#include "platform/tas_agrandi_d_avance.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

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
    // The pages are made present in one call per stretch of consecutive
    // blocks rather than one fault per page as the rows are written (where
    // the system cannot, they come as before).
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::sort(blocs.begin(), blocs.end());
    for (std::size_t i = 0; i < blocs.size();) {
        std::size_t j = i + 1;
        while (j < blocs.size() &&
               reinterpret_cast<std::uintptr_t>(blocs[j]) - reinterpret_cast<std::uintptr_t>(blocs[j - 1]) <=
                   pas + 64)
            ++j;
        const std::uintptr_t debut = (reinterpret_cast<std::uintptr_t>(blocs[i]) + page - 1) & ~(page - 1);
        const std::uintptr_t fin = (reinterpret_cast<std::uintptr_t>(blocs[j - 1]) + pas) & ~(page - 1);
        if (fin > debut) ::madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_POPULATE_WRITE);
        i = j;
    }
    for (auto it = blocs.rbegin(); it != blocs.rend(); ++it)
        std::free(*it);
}
