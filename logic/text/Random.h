#pragma once
// The process's pseudo-random source (random()/srandom() of the C library in
// spirit): seeded once at start, drawn from by the line generator.  Tests seed
// it to get fixed sequences.

#include <cstdint>

namespace Random {
void seed(uint32_t value);
// A number in 0 .. 2^31 - 1.
int32_t next();
}
