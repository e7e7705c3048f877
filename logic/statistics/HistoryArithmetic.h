#pragma once
// The figures the report pages derive from the statistics history, in 32-bit
// signed integers as the history's numbers are read: the product first, then
// the division, truncated toward zero.  A result too wide for 32 bits wraps
// around as two's-complement arithmetic does (the history may hold anything),
// and a character count that is not positive gives 0.

#include <cstdint>

namespace HistoryArithmetic {

// The low 32 bits of `value`, as a signed number.
constexpr int32_t wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// A number of the history read as a 32-bit signed integer.
constexpr int32_t read(int64_t stored) { return wrap(stored); }

// Words per minute: characters per minute / 5.
constexpr int32_t wordsPerMinute(int32_t charactersPerMinute) { return charactersPerMinute / 5; }

// Accuracy in percent: ((typed − wrong) × 100) / typed.
constexpr int32_t accuracy(int32_t typed, int32_t wrong)
{
    if (typed <= 0)
        return 0;
    return wrap(int64_t(wrap(int64_t(typed) - wrong)) * 100) / typed;
}

// Effective speed: (speed × (typed − wrong)) / typed.
constexpr int32_t effectiveSpeed(int32_t speed, int32_t typed, int32_t wrong)
{
    if (typed <= 0)
        return 0;
    return wrap(int64_t(speed) * wrap(int64_t(typed) - wrong)) / typed;
}

}
