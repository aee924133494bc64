#include "engine/core/Random.h"

#include <cstdlib>

namespace engine {

namespace {
// State of the second stream (jrand48 keeps it in the caller's buffer).
unsigned short streamState[3] = {0x330E, 0x1234, 0xABCD};
}  // namespace

long rand48() { return lrand48(); }

uint32_t randomU32() { return uint32_t(jrand48(streamState)); }

void seedRandom(long seed) {
    srand48(seed);
    streamState[0] = 0x330E;
    streamState[1] = uint16_t(seed);
    streamState[2] = uint16_t(seed >> 16);
}

}  // namespace engine
