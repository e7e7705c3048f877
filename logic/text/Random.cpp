#include "text/Random.h"

#include <random>

namespace {
std::mt19937 &engine()
{
    static std::mt19937 e(1);
    return e;
}
}

namespace Random {
void seed(uint32_t value) { engine().seed(value); }
int32_t next() { return int32_t(engine()() >> 1); }
}
