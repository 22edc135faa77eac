// The framework's own random generator, for effects such as particles. It is separate from the
// runtime generator (rt::rand), so drawing from it never changes a seeded board.
#pragma once
#include <cstdint>

namespace Sexy {

// The next 32-bit value. Seeded from the time at start.
uint32_t Rand();
// Restarts the sequence from `seed`, so that effects can be reproduced (0 is a valid seed).
void SetRandSeed(uint32_t seed);

} // namespace Sexy
