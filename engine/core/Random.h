#pragma once
// The one source of random numbers, over the C library's generators so that a
// run can be seeded and replayed.
#include <cstdint>

namespace engine {

long rand48();              // non-negative, as lrand48()
uint32_t randomU32();        // full 32-bit range, as arc4random()
void seedRandom(long seed);  // seeds both streams

}  // namespace engine
