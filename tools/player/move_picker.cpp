#include "tools/player/move_picker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "match3/game_field_match3.h"

namespace {

constexpr int blocked = -1;
constexpr int wildcard = 0;

// What a cell brings to a run, as the board matches: letters, stones, heavy locks, empty cells
// and bonus bricks never match; the multicoloured brick matches every colour.
int run_value(const match3_cell& c) {
    if (c.letter > 0 || c.stone || c.lock >= 3 || c.empty)
        return blocked;
    if (c.object == game_field_match3::multicoloured_bonus)
        return wildcard;
    return c.object >= 0 ? blocked : c.colour;
}

// The board after a swap, as far as runs and letters go.
struct swapped_board {
    int width = 0, height = 0;
    std::vector<int> value;
    std::vector<char> letter;

    swapped_board(const g_array<match3_cell>& cells, int w, const match3_move& move)
        : width(w), height(w > 0 ? cells.size() / w : 0) {
        for (int i = 0; i < cells.size(); ++i) {
            value.push_back(run_value(cells[i]));
            letter.push_back(cells[i].letter > 0);
        }
        const size_t a = size_t(move.y1 * width + move.x1), b = size_t(move.y2 * width + move.x2);
        if (a < value.size() && b < value.size()) {
            std::swap(value[a], value[b]);
            std::swap(letter[a], letter[b]);
        }
    }

    int at(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < height ? value[size_t(y * width + x)] : blocked;
    }

    // Marks the cells of the runs of three or more through (x, y), along a row and a column.
    void mark_runs(int x, int y, std::vector<bool>& cleared) const {
        const int own = at(x, y);
        if (own == blocked || own == wildcard)
            return;
        auto matches = [&](int cx, int cy) { return at(cx, cy) == own || at(cx, cy) == wildcard; };
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            int first = 0, last = 0;
            while (matches(x + (first - 1) * dx, y + (first - 1) * dy))
                --first;
            while (matches(x + (last + 1) * dx, y + (last + 1) * dy))
                ++last;
            if (last - first + 1 >= 3)
                for (int k = first; k <= last; ++k)
                    cleared[size_t((y + k * dy) * width + x + k * dx)] = true;
        }
    }
};

} // namespace

int move_picker::pick(const g_array<match3_cell>& cells, int width, const g_array<match3_move>& moves) {
    int best = -1;
    long best_value = 0;
    for (int i = 0; i < moves.size(); ++i) {
        const long v = value(cells, width, moves[i]);
        if (best < 0 || v > best_value) {
            best = i;
            best_value = v;
        }
    }
    return best;
}

move_picker::outcome move_picker::outcome_of(const g_array<match3_cell>& cells, int width, const match3_move& move) {
    const swapped_board board(cells, width, move);
    std::vector<bool> cleared(board.value.size(), false);
    board.mark_runs(move.x1, move.y1, cleared);
    board.mark_runs(move.x2, move.y2, cleared);
    // Each letter comes down by the cleared cells below it after the swap, less the row the swap
    // may have lifted it by.
    outcome result;
    for (int x = 0; x < board.width; ++x) {
        int below = 0, chains_below = 0;
        for (int y = 0; y < board.height; ++y) {
            const size_t i = size_t(y * board.width + x);
            if (board.letter[i]) {
                const bool moved = (x == move.x1 && y == move.y1) || (x == move.x2 && y == move.y2);
                const int before = !moved ? y : y == move.y1 ? move.y2 : move.y1;
                result.letter_rows += before - y + below;
                result.chains_under_letters += chains_below;
                chains_below = 0;
            }
            // A chained brick in a run only loses a chain and stays where it is.
            if (cleared[i] && cells[int(i)].lock > 0) {
                ++result.chains;
                ++chains_below;
            } else {
                below += cleared[i];
            }
        }
    }
    result.bricks = int(std::count(cleared.begin(), cleared.end(), true)) - result.chains;
    return result;
}

long move_picker::value(const g_array<match3_cell>& cells, int width, const match3_move& move) {
    const outcome o = outcome_of(cells, width, move);
    const int height = width > 0 ? cells.size() / width : 0;
    // A chain under a letter holds it up as a brick would: hitting it weighs as a row.
    return long(o.letter_rows + o.chains_under_letters) * 1000000L + long(o.chains) * 10000L + long(height - std::min(move.y1, move.y2)) * 1000L +
           o.bricks;
}

int move_picker::bonus_to_set_off(const g_array<match3_cell>& cells, const g_array<bonus_type>& bonuses, int width,
                                  bool under_letter_only) {
    const int height = width > 0 ? cells.size() / width : 0;
    for (int x = 0; x < width; ++x) {
        bool letter_above = false;
        for (int y = height - 1; y >= 0; --y) {
            const match3_cell& c = cells[y * width + x];
            letter_above = letter_above || c.letter > 0;
            const bool usable = c.object >= 0 && c.object < bonuses.size() &&
                                c.object != game_field_match3::multicoloured_bonus &&
                                !bonuses[c.object].realize_at_floor && !c.frozen && c.lock <= 0 && !c.activated;
            if (usable && (letter_above || !under_letter_only))
                return y * width + x;
        }
    }
    return -1;
}
