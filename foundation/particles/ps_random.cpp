/*
 * Steps one process-wide state and scales its upper half to the requested range; the flag stops a
 * later ps_random_seed_once from restarting the sequence.
 */
#include "foundation/particles/ps_random.h"

#include "platform/app/Rand.h"

namespace {

uint32_t state = 0;
bool seeded = false;

} // namespace

void ps_random_seed(uint32_t seed) {
    state = seed ? seed : Sexy::Rand();
    seeded = true;
}

void ps_random_seed_once() {
    if (!seeded)
        ps_random_seed(0);
}

float ps_random(float a, float b) {
    constexpr float k = 1.0f / 65535.0f;
    state = state * 214013u + 2531011u;
    return a + (b - a) * (float((state >> 16) & 0xFFFFu) * k);
}

uint32_t ps_random_state() { return state; }
