#pragma once

#include <dlfcn.h>

// Libraries loaded the first time they are needed rather than at every start.

// The library under the name the program was built against, else under its
// development link; null when neither loads. It stays loaded for the life of
// the process.
inline void* ouvrir_bibliotheque(const char* soname, const char* lien)
{
    void* p = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    return p ? p : ::dlopen(lien, RTLD_NOW | RTLD_LOCAL);
}

// The library's function of that name, into f; false when it has none.
template <class F> bool trouver_fonction(void* bibliotheque, const char* nom, F& f)
{
    f = reinterpret_cast<F>(::dlsym(bibliotheque, nom)); // NOLINT: the address dlsym gives is the function's
    return f != nullptr;
}
