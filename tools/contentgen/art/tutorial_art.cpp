// The tutorial's pictures: a card of the tutorial box's parchment that stands on top of the box and
// shows at a glance what its text says, drawn with the board's own gems, chains and bonus objects.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/interface/gui_art.h"

namespace {

using art::rgba;
using gui_content::palette::gold_dark;
using gui_content::palette::ink;

constexpr int card_width = 300;
constexpr double gem_radius = 22.0;
constexpr double gem_step = 56.0;
// The gems' colours as brick_art numbers them.
constexpr int green = 1, orange = 2, blue = 4;

// The card: the tutorial box's gilded parchment at the picture's size.
art::canvas card() {
    const gui_content::picture p{"", gui_content::picture_kind::tutorial_box, card_width, tutorial_picture_height};
    return art::canvas::from_image(gui_content::draw_frame(p));
}

// The generated image of that name, centred on (cx, cy) at `size` pixels wide.
void paint_art(art::canvas& c, const std::vector<art_image>& family, const std::string& name, double cx, double cy, double size) {
    for (const art_image& image : family) {
        if (image.name != name)
            continue;
        const art::canvas source = art::canvas::from_image(art_pixels(image));
        const double scale = size / source.width();
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, cx - size / 2.0, cy - source.height() * scale / 2.0);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, source.surface(), 0.0, 0.0);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
}

// An arrow head at (x, y) pointing along `angle`.
void arrow_head(cairo_t* cr, double x, double y, double angle) {
    const double size = 11.0;
    cairo_move_to(cr, x + size * std::cos(angle), y + size * std::sin(angle));
    cairo_line_to(cr, x + size * std::cos(angle + 2.4), y + size * std::sin(angle + 2.4));
    cairo_line_to(cr, x + size * std::cos(angle - 2.4), y + size * std::sin(angle - 2.4));
    cairo_close_path(cr);
}

// A line and its head, traced by the two functions: thick in dark gold, then thin in ink over it;
// the head filled as well.
void stroke_in_ink(cairo_t* cr, const std::function<void()>& line, const std::function<void()>& head) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& [width, colour] : {std::pair{6.0, art::with_alpha(gold_dark, 0.55)}, std::pair{3.0, ink}}) {
        art::set_colour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_new_path(cr);
        line();
        cairo_stroke(cr);
        head();
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
}

// A bow from (x1, y) to (x2, y) over (or, with a negative `rise`, under) the gems, with a head at
// its end pointing down onto the gem (or up).
void bow(cairo_t* cr, double x1, double x2, double y, double rise) {
    const double down = rise > 0 ? 1.0 : -1.0;
    stroke_in_ink(
        cr,
        [=] {
            cairo_move_to(cr, x1, y);
            cairo_curve_to(cr, x1, y - rise, x2, y - rise, x2, y - 6.0 * down);
        },
        [=] { arrow_head(cr, x2, y, down * std::numbers::pi / 2.0); });
}

// A straight arrow from (x1, y) to (x2, y).
void arrow(cairo_t* cr, double x1, double x2, double y) {
    stroke_in_ink(
        cr,
        [=] {
            cairo_move_to(cr, x1, y);
            cairo_line_to(cr, x2 - 6.0, y);
        },
        [=] { arrow_head(cr, x2, y, 0.0); });
}

constexpr double middle_y = 70.0;

// The swap: in a row of green, green, blue, green the last two change places, and three greens
// stand in line.
ImageLib::Image swap_picture() {
    art::canvas c = card();
    const double x0 = card_width / 2.0 - 1.5 * gem_step;
    const int row[4] = {green, green, blue, green};
    for (int i = 0; i < 4; ++i)
        draw_brick_gem(c, row[i], x0 + i * gem_step, middle_y, gem_radius, i == 3 ? 0.3 : -1.0);
    const double a = x0 + 2 * gem_step, b = x0 + 3 * gem_step;
    bow(c.cr(), a, b, middle_y - 28.0, 22.0);
    bow(c.cr(), b, a, middle_y + 28.0, -22.0);
    return c.to_image();
}

// The chains: a chained gem, clicked free.
ImageLib::Image chain_picture() {
    art::canvas c = card();
    const double left = card_width / 2.0 - 70.0, right = card_width / 2.0 + 70.0, size = 2.4 * gem_radius + 8.0;
    paint_art(c, match3_art(), "content/image/board/chain_plate.png", left, middle_y, size);
    draw_brick_gem(c, orange, left, middle_y, gem_radius);
    paint_art(c, match3_art(), "content/image/board/chain_0.png", left, middle_y, size);
    arrow(c.cr(), left + 42.0, right - 42.0, middle_y);
    draw_brick_gem(c, orange, right, middle_y, gem_radius, 0.4);
    art::twinkle(c.cr(), right + 20.0, middle_y - 22.0, 14.0, rgba{1.0, 1.0, 0.85, 0.95});
    return c.to_image();
}

// A bonus: the meteor in its cell between two gems, set off.
ImageLib::Image bonus_picture() {
    art::canvas c = card();
    const double x0 = card_width / 2.0 - gem_step;
    for (int i : {0, 2})
        draw_brick_gem(c, blue, x0 + i * gem_step, middle_y, gem_radius);
    paint_art(c, match3_art(), bonus_object_name(0), x0 + gem_step, middle_y, 4.0 * gem_radius);
    for (int k = 0; k < 8; ++k) {
        const double angle = k * std::numbers::pi / 4.0 + std::numbers::pi / 8.0, r = 44.0;
        art::twinkle(c.cr(), x0 + gem_step + r * std::cos(angle), middle_y + 0.8 * r * std::sin(angle), 14.0,
                     rgba{1.0, 0.85, 0.35, 1.0});
    }
    return c.to_image();
}

} // namespace

std::string tutorial_picture_name(const char* what) {
    return std::string("content/image/tutorial/") + what + ".png";
}

const std::vector<art_image>& tutorial_art() {
    static const std::vector<art_image> images = {
        {tutorial_picture_name("swap"), swap_picture},
        {tutorial_picture_name("chains"), chain_picture},
        {tutorial_picture_name("bonus"), bonus_picture},
    };
    return images;
}
