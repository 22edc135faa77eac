// One known solution of a puzzle level: the swaps that clear its board, each the index of the
// move in the list of possible moves of the board before that swap.
#pragma once
#include <cstdint>

#include "foundation/core/g_array.h"

struct puzzle_sequence {
    g_array<uint32_t>* moves = nullptr;   // owned
    bool deadlock = false;                // kept in the puzzle cache; nothing reads it
};
