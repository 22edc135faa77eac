// The memory-training stages' pictures: the faces under the stones and the stages' stone maps.
//
// A face is a dark enamel tile in a gold rim with one emblem on it; no two emblems share a shape
// or a colour, so a player tells them apart at a glance (a red heart, an orange sun, a yellow star,
// a green triangle, a sky-blue drop, a blue diamond, a violet moon, a pink flower, a white cross,
// a bronze hexagon, a teal ring, a lime bolt). Each is the brick's cel size, as the stones are.
//
// A stone map has one pixel per cell of the 8 x 8 board, opaque white for a stone and opaque
// black elsewhere; the first row of a drawing is the board's top row. Every map has an even
// number of stones, more from stage to stage.
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/app/rt.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr int cel = brick_cel_size;
constexpr double centre = cel / 2.0;
constexpr double tile_size = 62.0;
constexpr double emblem_radius = 20.0;

// The emblem's outline around the tile's centre.
using emblem_path = void (*)(cairo_t* cr, double cx, double cy, double r);

void heart(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + r);
    cairo_curve_to(cr, cx - 1.6 * r, cy - 0.1 * r, cx - 0.9 * r, cy - 1.3 * r, cx, cy - 0.5 * r);
    cairo_curve_to(cr, cx + 0.9 * r, cy - 1.3 * r, cx + 1.6 * r, cy - 0.1 * r, cx, cy + r);
    cairo_close_path(cr);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    art::polygon(cr, art::star_points(12, cx, cy, r * 1.05, r * 0.72));
}

void star(cairo_t* cr, double cx, double cy, double r) {
    art::polygon(cr, art::star_points(5, cx, cy + 0.08 * r, r * 1.1, r * 0.45));
}

void triangle(cairo_t* cr, double cx, double cy, double r) {
    art::polygon(cr, art::regular_polygon(3, cx, cy + 0.2 * r, r * 1.1));
}

void drop(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 1.1 * r);
    cairo_curve_to(cr, cx + 0.3 * r, cy - 0.5 * r, cx + 0.85 * r, cy - 0.05 * r, cx + 0.85 * r, cy + 0.35 * r);
    cairo_arc(cr, cx, cy + 0.35 * r, 0.85 * r, 0.0, std::numbers::pi);
    cairo_curve_to(cr, cx - 0.85 * r, cy - 0.05 * r, cx - 0.3 * r, cy - 0.5 * r, cx, cy - 1.1 * r);
    cairo_close_path(cr);
}

void diamond(cairo_t* cr, double cx, double cy, double r) {
    art::polygon(cr, {{cx, cy - 1.1 * r}, {cx + 0.8 * r, cy}, {cx, cy + 1.1 * r}, {cx - 0.8 * r, cy}});
}

void moon(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 0.45 * r, cy - 0.25 * r, 0.8 * r, 0.0, 2.0 * std::numbers::pi);
}

void flower(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 5; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 5.0 - std::numbers::pi / 2.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 0.55 * r * std::cos(a), cy + 0.55 * r * std::sin(a), 0.47 * r, 0.0, 2.0 * std::numbers::pi);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 0.5 * r, 0.0, 2.0 * std::numbers::pi);
}

void cross(cairo_t* cr, double cx, double cy, double r) {
    const double a = 0.36 * r;
    art::polygon(cr, {{cx - a, cy - r}, {cx + a, cy - r}, {cx + a, cy - a}, {cx + r, cy - a}, {cx + r, cy + a},
                      {cx + a, cy + a}, {cx + a, cy + r}, {cx - a, cy + r}, {cx - a, cy + a}, {cx - r, cy + a},
                      {cx - r, cy - a}, {cx - a, cy - a}});
}

void hexagon(cairo_t* cr, double cx, double cy, double r) {
    art::polygon(cr, art::regular_polygon(6, cx, cy, r, std::numbers::pi / 6.0));
}

void ring(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 0.5 * r, 0.0, 2.0 * std::numbers::pi);
}

void bolt(cairo_t* cr, double cx, double cy, double r) {
    art::polygon(cr, {{cx + 0.2 * r, cy - 1.15 * r}, {cx + 0.55 * r, cy - 1.15 * r}, {cx + 0.15 * r, cy - 0.15 * r},
                      {cx + 0.7 * r, cy - 0.15 * r}, {cx - 0.35 * r, cy + 1.2 * r}, {cx - 0.05 * r, cy + 0.2 * r},
                      {cx - 0.65 * r, cy + 0.2 * r}});
}

struct face_style {
    emblem_path path;
    uint32_t colour;
};

const face_style faces[] = {
    {heart, 0xE8283C},   {sun, 0xFF8A1C},    {star, 0xFFD21E},    {triangle, 0x2EC04A},
    {drop, 0x46BEF5},    {diamond, 0x3050E0}, {moon, 0xA050F0},   {flower, 0xFF80C8},
    {cross, 0xF6F6F6},   {hexagon, 0xB4743C}, {ring, 0x18CCB0},   {bolt, 0xB0F030},
};

// The tile: dark enamel in a gold rim, lit from the top left, with its shadow under it.
void draw_tile(art::canvas& target) {
    cairo_t* cr = target.cr();
    const double half = tile_size / 2.0;
    const art::shape outer = [=](cairo_t* c) { art::rounded_rect(c, centre - half, centre - half, tile_size, tile_size, 12.0); };
    const art::shape inner = [=](cairo_t* c) {
        art::rounded_rect(c, centre - half + 4.0, centre - half + 4.0, tile_size - 8.0, tile_size - 8.0, 9.0);
    };
    art::drop_shadow(target, outer, 0.8, 2.5, 2.2, hex(0x000000, 0.6));
    outer(cr);
    art::set_linear(cr, centre - half, centre - half, centre + half, centre + half,
                    {{0.0, hex(0xFFF0B0)}, {0.4, hex(0xE8B848)}, {1.0, hex(0x8A5612)}});
    cairo_fill(cr);
    inner(cr);
    art::set_radial(cr, centre - 10.0, centre - 12.0, 4.0, centre, centre, half * 1.2,
                    {{0.0, hex(0x3A4A7C)}, {1.0, hex(0x141A36)}});
    cairo_fill(cr);
    art::inner_shadow(target, inner, 1.5, 2.0, 3.0, hex(0x000000, 0.6));
}

// The emblem in its colour, rounded by a light from the top left, with a dark edge and a halo.
void draw_emblem(art::canvas& target, const face_style& style) {
    cairo_t* cr = target.cr();
    const art::rgba colour = hex(style.colour);
    const art::shape outline = [&](cairo_t* c) { style.path(c, centre, centre, emblem_radius); };
    art::outer_glow(target, outline, 3.0, art::with_alpha(colour, 0.55));
    cairo_save(cr);
    outline(cr);
    art::set_radial(cr, centre - 8.0, centre - 9.0, 2.0, centre, centre, emblem_radius * 1.3,
                    {{0.0, art::shade(colour, 0.55)}, {0.55, colour}, {1.0, art::shade(colour, -0.35)}});
    cairo_fill_preserve(cr);
    art::set_colour(cr, art::shade(colour, -0.55));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
    art::inner_shadow(target, outline, -1.0, -1.5, 2.0, hex(0xFFFFFF, 0.35));
}

ImageLib::Image face(int k) {
    art::canvas c(cel, cel);
    draw_tile(c);
    draw_emblem(c, faces[k]);
    art::twinkle(c.cr(), centre - 19.0, centre - 19.0, 5.0, hex(0xFFFFFF, 0.8));
    return c.to_image();
}

// Stage 0 first; '#' is a stone.
constexpr int board_cells = 8;
const char* const maps[][board_cells] = {
    {"........", "........", "...##...", "..#..#..", "...##...", "........", "........", "........"},
    {"........", "........", "...##...", "..#..#..", "..#..#..", "...##...", "........", "........"},
    {"........", "..####..", "..#..#..", "..#..#..", "..####..", "........", "........", "........"},
    {"........", "...##...", "..####..", "..####..", "..####..", "...##...", "........", "........"},
    {"........", "..####..", ".######.", ".##..##.", ".######.", "........", "........", "........"},
    {"........", "...##...", "..####..", ".######.", ".######.", "..####..", "...##...", "........"},
    {"........", "..####..", ".######.", ".##..##.", ".##..##.", ".######.", "..####..", "........"},
    {"........", "..####..", ".######.", ".######.", ".######.", ".######.", "..####..", "........"},
    {"..####..", ".######.", "########", "##....##", "##....##", "########", ".######.", "........"},
    {"..####..", ".######.", "########", "########", "########", "########", ".######.", "........"},
};

ImageLib::Image stone_map(int stage) {
    ImageLib::Image image;
    image.mWidth = image.mHeight = board_cells;
    image.mBits.assign(board_cells * board_cells, 0xFF000000u);
    for (int y = 0; y < board_cells; ++y)
        for (int x = 0; x < board_cells; ++x)
            if (maps[stage][y][x] == '#')
                image.mBits[size_t(y * board_cells + x)] = 0xFFFFFFFFu;
    return image;
}

} // namespace

int memory_face_qty() {
    return int(std::size(faces));
}

std::string memory_face_name(int face) {
    return rt::format("content/image/memory/face_%02d.png", face);
}

const std::vector<art_image>& memory_face_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int k = 0; k < memory_face_qty(); ++k)
            list.push_back({memory_face_name(k), [k] { return face(k); }});
        return list;
    }();
    return images;
}

int memory_map_qty() {
    return int(std::size(maps));
}

std::string memory_map_name(int stage) {
    return rt::format("content/level/memory_stones_%02d.png", stage);
}

int memory_map_stones(int stage) {
    int stones = 0;
    for (const char* row : maps[stage])
        for (int x = 0; x < board_cells; ++x)
            stones += row[x] == '#' ? 1 : 0;
    return stones;
}

const std::vector<art_image>& memory_map_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int stage = 0; stage < memory_map_qty(); ++stage)
            list.push_back({memory_map_name(stage), [stage] { return stone_map(stage); }});
        return list;
    }();
    return images;
}
