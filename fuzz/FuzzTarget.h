#pragma once
// The entry points of a fuzz target.  libFuzzer calls them when the target is
// built for fuzzing (scripts/fuzz); ReplayMain.cpp calls them for every file
// of the corpus and the regression files when the target replays in CTest.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A violated expectation: says which and ends the process (a finding).
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                            \
        }                                                                                            \
    } while (false)
