// The player tool's choice of a move: among the swaps the board lists as possible, the one that
// brings the quest letters furthest down towards the floor, as a player who watches the letters
// would choose, looking no further than the runs the swap itself makes; chains come next; and the
// bonus objects it sets off with a click.
#pragma once

#include "foundation/core/g_array.h"
#include "match3/bonuses/bonus_type.h"
#include "match3/match3_cell.h"
#include "match3/match3_move.h"

class move_picker {
public:
    // What a swap does by the runs it makes itself, before anything falls.
    struct outcome {
        int letter_rows = 0;   // rows the letters come down, less a row the swap lifts one by
        int bricks = 0;        // bricks its runs clear
        int chains = 0;        // chained bricks its runs hit (they lose a chain and stay)
        int chains_under_letters = 0;   // of those, the ones below a letter in its column
    };

    // The index into `moves` of the move to make, -1 when there is none: the one that brings the
    // letters down the most rows, a chain hit under a letter counting as a row (a chained brick
    // holds its column up); of equals the one that hits the most chains, then the lowest on the
    // board, then the one that clears the most bricks, then the first listed.
    static int pick(const g_array<match3_cell>& cells, int width, const g_array<match3_move>& moves);

    // A cell whose bonus object a click sets off (not the multicoloured gem, which only matches;
    // not one that goes off at the floor by itself; not a frozen or locked brick), column by
    // column and from the top down; with `under_letter_only` only one below a letter of its
    // column, which its blast brings down. -1 when there is none.
    static int bonus_to_set_off(const g_array<match3_cell>& cells, const g_array<bonus_type>& bonuses, int width,
                                bool under_letter_only);

    static outcome outcome_of(const g_array<match3_cell>& cells, int width, const match3_move& move);

private:
    static long value(const g_array<match3_cell>& cells, int width, const match3_move& move);
};
