// The player tool's choice of a move: among the swaps the board lists as possible, the one that
// most likely brings a quest letter down to the floor.
#pragma once

#include "foundation/g_array.h"
#include "match3/match3_cell.h"
#include "match3/match3_move.h"

class move_picker {
public:
    // The index into `moves` of the move to make, -1 when there is none. A move under a letter
    // (in its column, below it) comes first, then one that moves a letter down, then the lowest
    // on the board; of equals the first listed.
    static int pick(const g_array<match3_cell>& cells, int width, const g_array<match3_move>& moves);

private:
    static int value(const g_array<match3_cell>& cells, int width, const match3_move& move);
    // Some cell of column x above row y holds a letter.
    static bool letter_above(const g_array<match3_cell>& cells, int width, int x, int y);
};
