#include "platform/tas_agrandi_d_avance.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

#include <cstdint>

namespace {

constexpr std::uintptr_t grande_page = std::uintptr_t{2} << 20;
// The size of the heaps the allocator gives its threads (its HEAP_MAX_SIZE on
// 64-bit systems), each aligned on its size.
constexpr std::uintptr_t tas_de_fil = std::uintptr_t{64} << 20;

// Addresses are moved as pointers, by the distances their values give.
std::uintptr_t adresse(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// The bytes [debut, fin) given large pages where they hold whole ones.
void grandes_pages(char* debut, char* fin)
{
    debut += (grande_page - adresse(debut) % grande_page) % grande_page;
    fin -= adresse(fin) % grande_page;
    if (fin > debut) ::madvise(debut, static_cast<std::size_t>(fin - debut), MADV_HUGEPAGE);
}

void regler_allocateur()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        // Memory handed back would be faulted in again by the next burst.
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        // The heap grows by 64 MB of address space at a time (nothing is
        // taken until written), so that large pages fit in what it adds.
        mallopt(M_TOP_PAD, 64 << 20);
    });
}

} // namespace

void preparer_tas_du_processus()
{
    regler_allocateur();
    tas_du_fil_en_grandes_pages();
    // The start of the main heap, below its first large page, comes in small
    // pages: what every start takes of it (the project's tables, the
    // constants, the language) is made present in one call, since a page
    // fault costs some microseconds and a start would take hundreds of them.
    auto* bloc = static_cast<char*>(std::malloc(96 * 1024));
    if (!bloc) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* fin_tas = static_cast<char*>(::sbrk(0));
    if (adresse(bloc) < adresse(fin_tas)) {
        char* debut = bloc - adresse(bloc) % page;
        char* fin = bloc + (grande_page - adresse(bloc) % grande_page) % grande_page;
        fin = std::min(fin, fin_tas);
        fin -= adresse(fin) % page;
        if (fin > debut) ::madvise(debut, static_cast<std::size_t>(fin - debut), MADV_POPULATE_WRITE);
    }
    std::free(bloc);
}

void tas_du_fil_en_grandes_pages()
{
    thread_local bool fait = false;
    if (fait) return;
    fait = true;
    regler_allocateur();
    // A block from this thread's heap tells where that heap lies: the main
    // heap ends at the program break (grown with its 64 MB pad by a block
    // below the size the allocator maps apart); a thread's heap is the
    // aligned region around the block.
    auto* bloc = static_cast<char*>(std::malloc(96 * 1024));
    if (!bloc) return;
    auto* fin_tas = static_cast<char*>(::sbrk(0));
    const std::uintptr_t a = adresse(bloc);
    if (a < adresse(fin_tas) && adresse(fin_tas) - a < tas_de_fil * 4) {
        grandes_pages(bloc, fin_tas);
    } else {
        char* tas = bloc - (a % tas_de_fil);
        grandes_pages(tas, tas + tas_de_fil);
    }
    std::free(bloc);
}

void agrandir_tas_d_avance(std::size_t octets)
{
    tas_du_fil_en_grandes_pages();
    // A small burst fits in what the heap holds already: growing the heap for
    // it would make a large page present (2 MB cleared) for a few rows.
    if (octets < (std::size_t{1} << 20)) return;
    // Grown in large steps rather than a page per system call as rows come.
    constexpr std::size_t pas = 96 * 1024; // below the size the allocator maps apart
    std::vector<void*> blocs;
    blocs.reserve(octets / pas + 1);
    for (std::size_t n = 0; n < std::min<std::size_t>(octets, std::size_t{64} << 20); n += pas)
        if (void* b = std::malloc(pas)) blocs.push_back(b);
    // The pages of each stretch of consecutive blocks are made present in one
    // call rather than one fault per page as the rows are written. Where the
    // system cannot, they come as before.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::sort(blocs.begin(), blocs.end());
    for (std::size_t i = 0; i < blocs.size();) {
        std::size_t j = i + 1;
        while (j < blocs.size() && adresse(blocs[j]) - adresse(blocs[j - 1]) <= pas + 64)
            ++j;
        char* debut = static_cast<char*>(blocs[i]);
        char* fin = static_cast<char*>(blocs[j - 1]) + pas;
        debut += (page - adresse(debut) % page) % page;
        fin -= adresse(fin) % page;
        if (fin > debut) ::madvise(debut, static_cast<std::size_t>(fin - debut), MADV_POPULATE_WRITE);
        i = j;
    }
    for (auto it = blocs.rbegin(); it != blocs.rend(); ++it)
        std::free(*it);
}

namespace {
// Below this, the heap's own clearing costs less than a mapping.
constexpr std::size_t seuil_zeros = std::size_t{128} << 10;
} // namespace

void* allouer_zeros(std::size_t octets)
{
    if (octets < seuil_zeros) return std::calloc(1, octets);
    void* p = ::mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void liberer_zeros(void* p, std::size_t octets) noexcept
{
    if (p == nullptr) return;
    if (octets < seuil_zeros)
        std::free(p);
    else
        ::munmap(p, octets);
}
