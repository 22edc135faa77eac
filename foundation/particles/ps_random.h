// The particle code's private random generator. It is separate from the runtime generator
// (rt::rand), which levels seed for their boards, so effects never change a board's sequence.
// One 32-bit state per process, seeded once by the first particle system made. Main thread only.
#pragma once
#include <cstdint>

// The state becomes `seed`, or a value of the platform generator (Sexy::Rand) for 0. A seed set
// here also counts as the process's one seeding, so a test or tool that seeds first keeps its seed.
void ps_random_seed(uint32_t seed);
// Seeds with 0 unless the generator was seeded already: what each new particle system calls.
void ps_random_seed_once();
// A value in [a, b]: state = state * 214013 + 2531011, then a + (b - a) * (bits 16-31 / 65535).
float ps_random(float a, float b);
// The current state, for tests of the sequence.
uint32_t ps_random_state();
