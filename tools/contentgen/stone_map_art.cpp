// The stone maps of the story levels: one pixel per cell of the 8 x 8 board, opaque white where a
// stone stands and opaque black elsewhere (the field takes exactly 0xFFFFFFFF for a stone). The
// first row of a drawing is the top row of the board. Later lands lay more stones, in the upper
// half and along the sides: the lower rows stay open, where most runs that bring a letter down
// are made (a stone there breaks them, and one in the way of a letter doubles the time a letter
// takes), and the top row keeps at least four cells free, where letters come in.
#include <iterator>

#include "platform/rt.h"
#include "tools/contentgen/content_art.h"

namespace {

constexpr int board_cells = 8;

// Shape 1 first, each with at least as many stones as the one before; '#' is a stone.
const char* const shapes[][board_cells] = {
    {"#......#", "........", "........", "........", "........", "........", "........", "........"},
    {"........", "........", "........", "...##...", "...##...", "........", "........", "........"},
    {"##....##", "#......#", "........", "........", "........", "........", "........", "........"},
    {"##....##", "#......#", "........", "#......#", "........", "........", "........", "........"},
    {"##....##", "#......#", "...##...", "#......#", "........", "........", "........", "........"},
    {"##....##", "#..##..#", "........", "#......#", "#......#", "........", "........", "........"},
    {"##....##", "#..##..#", "#......#", "...##...", "#......#", "........", "........", "........"},
    {"##....##", "#..##..#", "#......#", "..#..#..", "#..##..#", "........", "........", "........"},
};

ImageLib::Image stone_map(int shape) {
    ImageLib::Image image;
    image.mWidth = image.mHeight = board_cells;
    image.mBits.assign(board_cells * board_cells, 0xFF000000u);
    for (int y = 0; y < board_cells; ++y)
        for (int x = 0; x < board_cells; ++x)
            if (shapes[shape - 1][y][x] == '#')
                image.mBits[size_t(y * board_cells + x)] = 0xFFFFFFFFu;
    return image;
}

} // namespace

int stone_map_qty() {
    return int(std::size(shapes));
}

std::string stone_map_name(int shape) {
    return rt::format("content/level/stones_%02d.png", shape);
}

const std::vector<art_image>& stone_map_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int shape = 1; shape <= stone_map_qty(); ++shape)
            list.push_back({stone_map_name(shape), [shape] { return stone_map(shape); }});
        return list;
    }();
    return images;
}
