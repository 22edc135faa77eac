#include "tools/player/move_picker.h"

#include <algorithm>

int move_picker::pick(const g_array<match3_cell>& cells, int width, const g_array<match3_move>& moves) {
    int best = -1, best_value = 0;
    for (int i = 0; i < moves.size(); ++i) {
        const int v = value(cells, width, moves[i]);
        if (best < 0 || v > best_value) {
            best = i;
            best_value = v;
        }
    }
    return best;
}

int move_picker::value(const g_array<match3_cell>& cells, int width, const match3_move& move) {
    int v = -10 * std::min(move.y1, move.y2);
    if (letter_above(cells, width, move.x1, move.y1) || letter_above(cells, width, move.x2, move.y2))
        v += 1000;
    // A letter brick swapped one row down.
    const int upper = move.y1 > move.y2 ? move.y1 * width + move.x1 : move.y2 * width + move.x2;
    if (move.y1 != move.y2 && upper >= 0 && upper < cells.size() && cells[upper].letter > 0)
        v += 500;
    return v;
}

bool move_picker::letter_above(const g_array<match3_cell>& cells, int width, int x, int y) {
    if (width <= 0 || x < 0 || x >= width)
        return false;
    for (int i = (y + 1) * width + x; i >= 0 && i < cells.size(); i += width)
        if (cells[i].letter > 0)
            return true;
    return false;
}
