#pragma once

#include <cstddef>

// The heap of a process that builds large tables (a project of ten thousand
// analyses is some hundred megabytes of rows): grown in large steps, kept
// once grown, and given large pages (2 MB) where the system allows them on
// request, so that its memory comes a fault per 2 MB instead of a fault per
// 4 kB. Called at the start of main(), before any thread.
void preparer_tas_du_processus();

// The calling thread's part of the heap given large pages, once per thread;
// for the threads that build rows (reading, computing, saving).
void tas_du_fil_en_grandes_pages();

// Heap space for a burst of allocations, such as the rows of a table being
// rebuilt: the calling thread's heap is grown at once, its pages made present
// in one call, and memory freed afterwards stays with the process for the
// next burst.
void agrandir_tas_d_avance(std::size_t octets);

// Zeroed memory for a large table that is mostly never written: a block of
// some size comes straight from the system, whose pages are zero and taken
// only where they are first touched, instead of being cleared at once in the
// heap. Smaller blocks come from the heap. Null when there is no memory;
// freed by liberer_zeros with the same size.
void* allouer_zeros(std::size_t octets);
void liberer_zeros(void* p, std::size_t octets) noexcept;
