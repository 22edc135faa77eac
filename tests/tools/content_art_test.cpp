// The generated art and sound as the player meets them: images that fit their cels and cursors
// that point with their hot spot, pieces in the editor that are the board's bricks, a frame that
// leaves the board clear, particle textures that take their particle's tint, and sounds that are
// short, unclipped and free of clicks. Everything drawn and synthesised comes out the same twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"

namespace {

uint32_t alpha(uint32_t argb) {
    return argb >> 24;
}

uint32_t pixel(const ImageLib::Image& image, int x, int y) {
    return image.mBits[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

const art_image& find_art(const std::string& name) {
    for (const art_image* image : all_art())
        if (image->name == name)
            return *image;
    ADD_FAILURE() << name << " is not drawn";
    return *all_art().front();
}

// The largest alpha on the outermost ring of pixels of cel (column, row).
uint32_t edge_alpha(const ImageLib::Image& image, int cel_width, int cel_height, int column, int row) {
    uint32_t most = 0;
    for (int y = 0; y < cel_height; ++y)
        for (int x = 0; x < cel_width; ++x)
            if (x == 0 || y == 0 || x == cel_width - 1 || y == cel_height - 1)
                most = std::max(most, alpha(pixel(image, column * cel_width + x, row * cel_height + y)));
    return most;
}

TEST(content_art, images_have_distinct_names_and_fit_their_cel_grids) {
    std::set<std::string> names;
    for (const art_image* image : all_art()) {
        SCOPED_TRACE(image->name);
        EXPECT_TRUE(names.insert(image->name).second) << "drawn twice";
        EXPECT_TRUE(image->name.ends_with(".png"));
        const ImageLib::Image& pixels = art_pixels(*image);
        ASSERT_GT(pixels.mWidth, 0);
        ASSERT_EQ(pixels.mBits.size(), size_t(pixels.mWidth) * size_t(pixels.mHeight));
        EXPECT_EQ(pixels.mWidth % image->cols, 0);
        EXPECT_EQ(pixels.mHeight % image->rows, 0);
    }
}

// A shadow or a glow cut off by the cel's edge shows as a hard line on the board.
TEST(content_art, sprites_fade_out_before_the_edge_of_every_cel) {
    std::vector<const art_image*> sprites;
    for (const auto* family : {&brick_art(), &field_art(), &particle_texture_art()})
        for (const art_image& image : *family)
            sprites.push_back(&image);
    for (const art_image& image : board_art())
        if (image.name.find("object_") != std::string::npos || image.name.ends_with("stone.png"))
            sprites.push_back(&image);
    for (const art_image* image : sprites) {
        const ImageLib::Image& pixels = art_pixels(*image);
        const int cw = pixels.mWidth / image->cols, ch = pixels.mHeight / image->rows;
        for (int row = 0; row < image->rows; ++row)
            for (int column = 0; column < image->cols; ++column)
                EXPECT_LE(edge_alpha(pixels, cw, ch, column, row), 8u) << image->name << " cel " << row * image->cols + column;
    }
}

TEST(content_art, bricks_are_strips_that_start_and_end_at_rest) {
    ASSERT_EQ(brick_art().size(), 8u) << "the letter brick and seven colours";
    for (const art_image& brick : brick_art()) {
        SCOPED_TRACE(brick.name);
        const ImageLib::Image& pixels = art_pixels(brick);
        EXPECT_EQ(pixels.mHeight, brick_cel_size);
        EXPECT_EQ(pixels.mWidth, brick_cel_size * brick.cols);
        ASSERT_GE(brick.cols, 8);
        EXPECT_EQ(brick.anim_type, 1) << "loops while hovered";
        EXPECT_GT(brick.anim_speed, 0.0);
        // The brick is solid in its middle, and the glint moves: cels differ from the resting one.
        const int middle = brick_cel_size / 2;
        EXPECT_EQ(alpha(pixel(pixels, middle, middle)), 255u);
        auto cel_differs = [&](int cel) {
            for (int y = 0; y < brick_cel_size; ++y)
                for (int x = 0; x < brick_cel_size; ++x)
                    if (pixel(pixels, x, y) != pixel(pixels, cel * brick_cel_size + x, y))
                        return true;
            return false;
        };
        EXPECT_TRUE(cel_differs(brick.cols / 2));
    }
}

TEST(content_art, the_editor_pieces_are_the_bricks_at_rest) {
    for (int k = 1; k <= 7; ++k) {
        const ImageLib::Image& piece = art_pixels(find_art("content/texture/object_" + std::to_string(k) + ".png"));
        const ImageLib::Image& brick = art_pixels(find_art("content/image/brick/brick_" + std::to_string(k) + ".png"));
        ASSERT_EQ(piece.mWidth, brick_cel_size);
        ASSERT_EQ(piece.mHeight, brick_cel_size);
        bool same = true;
        for (int y = 0; y < brick_cel_size && same; ++y)
            for (int x = 0; x < brick_cel_size && same; ++x)
                same = pixel(piece, x, y) == pixel(brick, x, y);
        EXPECT_TRUE(same) << "object_" << k << " is not cel 0 of brick_" << k;
    }
}

TEST(content_art, the_board_frame_and_grid_cover_the_board_as_the_editor_places_them) {
    // The frame is a whole screen, clear over the board (332..948, 76..692) so the grid and the
    // pieces show, with the moulding just outside it.
    const ImageLib::Image& border = art_pixels(find_art("content/texture/Main_Border.png"));
    ASSERT_EQ(border.mWidth, 1024);
    ASSERT_EQ(border.mHeight, 768);
    uint32_t inside = 0;
    for (int y = 80; y < 688; ++y)
        for (int x = 336; x < 944; ++x)
            inside = std::max(inside, alpha(pixel(border, x, y)));
    EXPECT_EQ(inside, 0u);
    for (const auto& [x, y] : {std::pair{640, 66}, std::pair{640, 702}, std::pair{322, 384}, std::pair{958, 384}})
        EXPECT_EQ(alpha(pixel(border, x, y)), 255u) << x << ", " << y;
    EXPECT_EQ(alpha(pixel(border, 100, 384)), 0u) << "the rest of the screen stays clear";

    // The grid is the board, 8 x 8 cells of 77 pixels, each letting the background through.
    const ImageLib::Image& grid = art_pixels(find_art("content/texture/Grid.png"));
    ASSERT_EQ(grid.mWidth, 616);
    ASSERT_EQ(grid.mHeight, 616);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const uint32_t a = alpha(pixel(grid, c * 77 + 38, r * 77 + 38));
            EXPECT_TRUE(a > 64 && a < 255) << "cell " << c << ", " << r << " alpha " << a;
        }
}

TEST(content_art, cursors_point_with_their_hot_spot) {
    ASSERT_EQ(cursor_art().size(), cursor_images().size());
    for (size_t i = 0; i < cursor_art().size(); ++i) {
        const art_image& cursor = cursor_art()[i];
        SCOPED_TRACE(cursor.name);
        EXPECT_EQ(cursor.name, cursor_images()[i]) << "in game_app.xml's order";
        const ImageLib::Image& pixels = art_pixels(cursor);
        ASSERT_EQ(pixels.mWidth, 32);
        ASSERT_EQ(pixels.mHeight, 32);
        uint32_t at_spot = 0;
        if (i % 4 < 2) {
            // Pointer and hand: the platform puts the hot spot at the top-left corner.
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    at_spot = std::max(at_spot, alpha(pixel(pixels, x, y)));
        } else {
            // Dragging and text: the hot spot is the centre.
            at_spot = alpha(pixel(pixels, 16, 16));
        }
        EXPECT_GE(at_spot, 200u);
    }
}

TEST(content_art, particle_textures_are_white_so_that_each_particle_tints_them) {
    for (const art_image& texture : particle_texture_art()) {
        const ImageLib::Image& pixels = art_pixels(texture);
        uint32_t darkest = 255, most = 0;
        for (uint32_t v : pixels.mBits) {
            most = std::max(most, alpha(v));
            if (alpha(v) > 32)
                darkest = std::min({darkest, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
        }
        EXPECT_GE(darkest, 220u) << texture.name;
        EXPECT_GE(most, 200u) << texture.name << " is too faint to see";
    }
}

TEST(content_art, drawing_again_gives_the_same_pixels) {
    for (const art_image* image : all_art())
        EXPECT_TRUE(image->draw().mBits == art_pixels(*image).mBits) << image->name;
}

// Peak of the absolute samples in [from, to).
float peak(const std::vector<float>& s, size_t from, size_t to) {
    float most = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        most = std::max(most, std::abs(s[i]));
    return most;
}

TEST(content_art, sounds_are_short_unclipped_and_start_and_end_without_a_click) {
    std::set<std::string> names;
    std::set<int> ids;
    for (const sound_effect& effect : sound_effects()) {
        SCOPED_TRACE(effect.name);
        EXPECT_TRUE(names.insert(effect.name).second);
        EXPECT_TRUE(ids.insert(effect.id).second);
        EXPECT_EQ(effect.name.rfind("content/snd/", 0), 0u);
        const std::vector<float> s = effect.synth();
        ASSERT_FALSE(s.empty());
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        const double seconds = double(s.size()) / sound_rate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 3.5) << "an effect, not a tune";
        const float loudest = peak(s, 0, s.size());
        EXPECT_GT(loudest, 0.15f) << "too quiet to hear";
        EXPECT_LE(loudest, 0.85f) << "no headroom left for several at once";
        EXPECT_LT(std::abs(s.front()), 0.02f) << "a click at the start";
        const size_t tail = size_t(sound_rate / 200);
        if (effect.id == 32) {
            // Looped while a letter flies: the end runs into the start as smoothly as the
            // samples run into each other anywhere else.
            float steepest = 0.0f;
            for (size_t i = 1; i < s.size(); ++i)
                steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), steepest);
        } else {
            EXPECT_LT(peak(s, s.size() - tail, s.size()), 0.02f) << "a click at the end";
        }
    }
}

TEST(content_art, sounds_and_particle_files_come_out_the_same_twice) {
    for (const sound_effect& effect : sound_effects())
        EXPECT_EQ(effect.synth(), effect.synth()) << effect.name;
    for (const particle_effect& effect : particle_effects())
        EXPECT_EQ(effect.file(), effect.file()) << effect.name;
}

} // namespace
