// The stone maps of the story levels: one of its own for every level from the first with stones
// on, one pixel per cell of the 8 x 8 board, opaque white where a stone stands and opaque black
// elsewhere (the field takes exactly 0xFFFFFFFF for a stone). The first row of a drawing is the
// top row of the board.
//
// A map is drawn by one rule from its level's number: a count of stones that grows along the
// course, laid in mirrored pairs at random (a generator seeded by the level) over the upper five
// rows, the sides and the middle more often than the cells between. The lower rows stay open,
// where most runs that bring a letter down are made (a stone there breaks them, and one in the
// way of a letter doubles the time a letter takes); the top row keeps at least four cells free,
// where letters come in, and stones there only near the sides (a stone in the middle of the top
// row holds a letter up for a long while); no row is more than half stones and no column holds more than three, so
// nothing walls the letters off. A drawing that repeats an earlier level's is drawn again.
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "platform/app/rt.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"

namespace {

constexpr int board_cells = 8;
constexpr int stone_rows = 5;           // the upper rows that may hold stones
constexpr int first_stone_level = 5;    // the first level of the second land
constexpr int first_pairs = 1, last_pairs = 8;
constexpr int most_in_top_row = 4;
constexpr int top_row_columns = 2;      // the top row takes stones only in its two outer pairs
constexpr int most_in_a_row = 4, most_in_a_column = 3;

using drawing = std::array<std::array<bool, board_cells>, board_cells>;

// The game's kind of generator, so a map depends on nothing but its level.
struct pair_picker {
    uint32_t state;
    int next(int range) {
        state = state * 214013u + 2531011u;
        return int((state >> 16) % 32768u) % range;
    }
};

// How often a pair of columns x and 7 - x is drawn: the sides and the middle more than between.
constexpr int column_weight[board_cells / 2] = {3, 1, 1, 2};

int pairs_of(int level) {
    const int span = story_level_qty() - 1 - first_stone_level;
    return first_pairs + (level - first_stone_level) * (last_pairs - first_pairs + 1) / (span + 1);
}

bool can_take(const drawing& d, int x, int row) {
    if (d[size_t(row)][size_t(x)] || (row == 0 && x >= top_row_columns))
        return false;
    const int in_row = int(std::count(d[size_t(row)].begin(), d[size_t(row)].end(), true));
    if (in_row + 2 > (row == 0 ? most_in_top_row : most_in_a_row))
        return false;
    int in_column = 0;
    for (int r = 0; r < board_cells; ++r)
        in_column += d[size_t(r)][size_t(x)];
    return in_column < most_in_a_column;
}

drawing draw_map(int level, uint32_t seed) {
    drawing d{};
    pair_picker pick{seed};
    std::vector<std::pair<int, int>> cells;   // (column 0 to 3, row) by weight and upper rows more often
    for (int row = 0; row < stone_rows; ++row)
        for (int x = 0; x < board_cells / 2; ++x)
            for (int w = 0; w < column_weight[x] * (stone_rows - row); ++w)
                cells.push_back({x, row});
    for (int placed = 0, tries = 0; placed < pairs_of(level) && tries < 1000; ++tries) {
        const auto [x, row] = cells[size_t(pick.next(int(cells.size())))];
        if (!can_take(d, x, row))
            continue;
        d[size_t(row)][size_t(x)] = d[size_t(row)][size_t(board_cells - 1 - x)] = true;
        ++placed;
    }
    return d;
}

// Every level's drawing, each unlike those before it.
const std::vector<drawing>& drawings() {
    static const std::vector<drawing> all = [] {
        std::vector<drawing> list;
        for (int level = first_stone_level; level < story_level_qty(); ++level) {
            uint32_t seed = 7919u * uint32_t(level);
            drawing d = draw_map(level, seed);
            while (std::find(list.begin(), list.end(), d) != list.end())
                d = draw_map(level, ++seed);
            list.push_back(d);
        }
        return list;
    }();
    return all;
}

ImageLib::Image stone_map(int level) {
    const drawing& d = drawings()[size_t(level - first_stone_level)];
    ImageLib::Image image;
    image.mWidth = image.mHeight = board_cells;
    image.mBits.assign(board_cells * board_cells, 0xFF000000u);
    for (int y = 0; y < board_cells; ++y)
        for (int x = 0; x < board_cells; ++x)
            if (d[size_t(y)][size_t(x)])
                image.mBits[size_t(y * board_cells + x)] = 0xFFFFFFFFu;
    return image;
}

} // namespace

bool has_stone_map(int level) {
    return level >= first_stone_level && level < story_level_qty();
}

std::string stone_map_name(int level) {
    return rt::format("content/level/stones_%02d.png", level);
}

const std::vector<art_image>& stone_map_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int level = first_stone_level; level < story_level_qty(); ++level)
            list.push_back({stone_map_name(level), [level] { return stone_map(level); }});
        return list;
    }();
    return images;
}
