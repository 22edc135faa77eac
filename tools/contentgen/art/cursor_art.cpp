// The cursors, 32 x 32 with alpha, in two sets: the game's own ornate set in gold with a small
// sapphire, and a simple white-and-black set for players who want plain cursors. The pointer and
// the hand point with their top-left corner; the dragging and text cursors are centred.
#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/gem.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"

namespace {

using art::hex;
using art::point;

constexpr int cursor_size = 32;

// How a set looks: fill, outline and whether it carries the ornaments.
struct cursor_look {
    bool ornate;
    art::rgba light, middle, deep;  // the fill from the lit corner to the far one
    art::rgba outline;
    double outline_width;
};

const cursor_look ornate_look = {true, hex(0xFFF4BC), hex(0xF2C04A), hex(0xA8701A), hex(0x3A2206), 1.5};
const cursor_look simple_look = {false, hex(0xFFFFFF), hex(0xFFFFFF), hex(0xD8DCE4), hex(0x101014), 1.3};

// A shape made of several overlapping pieces, drawn as one: its soft shadow, then an outline
// around the whole (the strokes of inner edges are hidden by the fill), then the gradient fill.
void draw_piece_union(art::canvas& target, const art::shape& pieces, const cursor_look& look, double x0, double y0,
                      double x1, double y1) {
    cairo_t* cr = target.cr();
    art::drop_shadow(target, pieces, 1.2, 1.8, 1.3, hex(0x000000, 0.55));
    pieces(cr);
    art::set_colour(cr, look.outline);
    cairo_set_line_width(cr, look.outline_width * 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    pieces(cr);
    art::set_linear(cr, x0, y0, x1, y1, {{0.0, look.light}, {0.45, look.middle}, {1.0, look.deep}});
    cairo_fill(cr);
}

// A thin light line just inside the lit edges, where the bevel catches the light.
void edge_light(cairo_t* cr, const std::vector<point>& line, double alpha) {
    cairo_new_path(cr);
    for (const point& p : line)
        cairo_line_to(cr, p.x, p.y);
    art::set_colour(cr, hex(0xFFFFFF, alpha));
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void sapphire(art::canvas& target, double cx, double cy, double radius) {
    art::draw_gem(target, {art::gem_cut::round, hex(0x2A6CFF)}, cx, cy, radius);
}

ImageLib::Image pointer(const cursor_look& look) {
    art::canvas c(cursor_size, cursor_size);
    // The classic arrow, its tip on the hot spot.
    const std::vector<point> arrow = {{1.5, 1.5},   {1.5, 23.0}, {6.6, 18.2}, {10.4, 27.0},
                                      {14.2, 25.4}, {10.5, 16.8}, {17.6, 16.6}};
    draw_piece_union(c, [&](cairo_t* cr) { art::polygon(cr, arrow); }, look, 1.0, 1.0, 16.0, 26.0);
    edge_light(c.cr(), {{2.6, 4.0}, {2.6, 20.2}}, look.ornate ? 0.85 : 0.0);
    if (look.ornate)
        sapphire(c, 5.6, 14.0, 2.4);
    return c.to_image();
}

// The pointing hand, drawn upright with its fingertip at the origin, then leaned so that the
// finger points at the top-left corner.
ImageLib::Image hand(const cursor_look& look) {
    art::canvas c(cursor_size, cursor_size);
    cairo_t* cr = c.cr();
    cairo_translate(cr, 4.2, 1.4);
    cairo_rotate(cr, -0.3);
    const art::shape pieces = [](cairo_t* p) {
        art::rounded_rect(p, -2.6, 0.0, 5.2, 15.0, 2.6);   // index finger
        art::rounded_rect(p, -3.4, 9.5, 15.6, 13.5, 4.2);  // palm
        art::rounded_rect(p, 2.2, 8.4, 4.4, 7.0, 2.2);     // folded fingers
        art::rounded_rect(p, 6.0, 9.2, 4.2, 6.6, 2.1);
        art::rounded_rect(p, 9.4, 10.4, 3.8, 6.0, 1.9);
        cairo_save(p);                                      // thumb
        cairo_translate(p, -2.0, 16.5);
        cairo_rotate(p, -0.62);
        art::rounded_rect(p, -2.2, -7.2, 4.4, 9.2, 2.2);
        cairo_restore(p);
        art::rounded_rect(p, -1.8, 20.0, 12.6, 6.0, 1.5);  // cuff
    };
    draw_piece_union(c, pieces, look, -4.0, 0.0, 12.0, 26.0);
    // Where the folded fingers meet.
    cairo_new_path(cr);
    for (const double x : {6.3, 9.8}) {
        cairo_move_to(cr, x, 10.6);
        cairo_line_to(cr, x, 14.0);
    }
    art::set_colour(cr, art::with_alpha(look.outline, 0.75));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    edge_light(cr, {{-1.4, 13.0}, {-1.4, 2.6}}, look.ornate ? 0.85 : 0.0);
    if (look.ornate) {
        cairo_identity_matrix(cr);
        sapphire(c, 14.6, 22.6, 2.6);
    }
    return c.to_image();
}

// Four arrows around a centre: the cursor of something being moved.
ImageLib::Image dragging(const cursor_look& look) {
    art::canvas c(cursor_size, cursor_size);
    const double mid = cursor_size / 2.0;
    const art::shape pieces = [mid](cairo_t* p) {
        for (int i = 0; i < 4; ++i) {
            cairo_save(p);
            cairo_translate(p, mid, mid);
            cairo_rotate(p, i * std::numbers::pi / 2.0);
            art::polygon(p, {{-1.8, 0.0}, {-1.8, -8.5}, {-5.2, -8.5}, {0.0, -14.0}, {5.2, -8.5}, {1.8, -8.5}, {1.8, 0.0}});
            cairo_restore(p);
        }
        cairo_new_sub_path(p);
        cairo_arc(p, mid, mid, 4.2, 0.0, 2.0 * std::numbers::pi);
    };
    draw_piece_union(c, pieces, look, mid - 12.0, mid - 12.0, mid + 12.0, mid + 12.0);
    if (look.ornate)
        sapphire(c, mid, mid, 3.6);
    return c.to_image();
}

// The text beam with curled serifs, centred.
ImageLib::Image text(const cursor_look& look) {
    art::canvas c(cursor_size, cursor_size);
    const double mid = cursor_size / 2.0;
    const art::shape pieces = [mid](cairo_t* p) {
        art::rounded_rect(p, mid - 1.2, mid - 10.5, 2.4, 21.0, 1.0);
        for (const double sign : {-1.0, 1.0}) {
            const double y = mid + sign * 11.0;
            art::rounded_rect(p, mid - 5.2, y - 1.2, 10.4, 2.4, 1.2);
        }
    };
    draw_piece_union(c, pieces, look, mid - 5.0, mid - 12.0, mid + 5.0, mid + 12.0);
    return c.to_image();
}

} // namespace

const std::vector<art_image>& cursor_art() {
    static const std::vector<art_image> images = [] {
        // The names are game_app.xml's, in its order: the ornate set, then the simple one.
        using drawing = ImageLib::Image (*)(const cursor_look&);
        const drawing kinds[] = {pointer, hand, dragging, text};
        const cursor_look* looks[] = {&ornate_look, &simple_look};
        std::vector<art_image> list;
        for (size_t i = 0; i < cursor_images().size() && i < 8; ++i) {
            const drawing draw = kinds[i % 4];
            const cursor_look* look = looks[i / 4];
            list.push_back({cursor_images()[i], [draw, look] { return draw(*look); }});
        }
        return list;
    }();
    return images;
}
