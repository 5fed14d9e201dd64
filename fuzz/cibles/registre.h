#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One fuzz target: it feeds the bytes through the entry the program itself
// uses for one kind of file, and returns 0 (libFuzzer's convention).
using FonctionFuzz = int (*)(const uint8_t* data, size_t size);

struct CibleFuzz {
    const char* nom; // the folder of its inputs and the fuzzer's name, without "fuzz_"
    FonctionFuzz fonction;
};

// Every target, in the order of the table.
std::span<const CibleFuzz> cibles_fuzz();
// The target of that name, nullptr when there is none.
const CibleFuzz* trouver_cible_fuzz(std::string_view nom);
