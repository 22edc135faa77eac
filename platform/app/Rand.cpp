#include "platform/app/Rand.h"

#include <chrono>

namespace Sexy {

namespace {

// xorshift32 needs a state other than 0; every seed is scrambled (splitmix-style) into one.
uint32_t state_from_seed(uint32_t seed) {
    uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return z ? z : 0x6D2B79F5u;
}

uint32_t& state() {
    static uint32_t s =
        state_from_seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    return s;
}

} // namespace

uint32_t Rand() {
    uint32_t& s = state();
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

void SetRandSeed(uint32_t seed) { state() = state_from_seed(seed); }

} // namespace Sexy
