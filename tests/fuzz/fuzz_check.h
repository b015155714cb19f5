#pragma once

// What a fuzz target asserts: a broken promise aborts, so libFuzzer keeps the input as a
// finding, with the promise and its place printed beside it.

#include <cstdio>
#include <cstdlib>

#define VELTRIX_FUZZ_CHECK(condition)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
