// The libFuzzer entry of one target, named at compile time.
#include "fuzz/cibles/registre.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CibleFuzz* cible = [] {
        const CibleFuzz* c = trouver_cible_fuzz(VELLARIN_CIBLE_FUZZ);
        if (!c) {
            std::fprintf(stderr, "no fuzz target named %s\n", VELLARIN_CIBLE_FUZZ);
            std::abort();
        }
        return c;
    }();
    return cible->fonction(data, size);
}
