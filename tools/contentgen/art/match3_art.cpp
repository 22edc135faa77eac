// The match-3 board's own pictures besides the bricks and stones: the chains of a locked brick
// (four layers that close one after the other) and the plate under it, the ice of a frozen brick
// (three layers) and the frost over the whole screen, the lightnings that run between cells, the
// column arrow, the move marks and hint arrows, the streak along a run, the ghost highlight and
// the task mark.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr int cel = brick_cel_size;
constexpr double centre = cel / 2.0;
constexpr double pi = std::numbers::pi;

// One chain layer: two links crossing the brick along one diagonal or one axis.
ImageLib::Image chain_layer(int layer) {
    art::canvas c(cel, cel);
    cairo_t* cr = c.cr();
    const double angle = layer * pi / 4.0 + pi / 8.0;
    cairo_translate(cr, centre, centre);
    cairo_rotate(cr, angle);
    for (int link = -2; link <= 2; ++link) {
        const double x = link * 13.0;
        const bool across = link % 2 != 0;
        const double w = across ? 14.0 : 18.0, h = across ? 6.0 : 11.0;
        const art::shape ring = [=](cairo_t* p) {
            cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD);
            art::rounded_rect(p, x - w / 2.0, -h / 2.0, w, h, h / 2.0);
            art::rounded_rect(p, x - w / 2.0 + 3.0, -h / 2.0 + 2.5, w - 6.0, std::max(h - 5.0, 1.0), (h - 5.0) / 2.0);
        };
        ring(cr);
        art::set_linear(cr, x, -h / 2.0, x, h / 2.0, {{0.0, hex(0xE8ECF2)}, {0.5, hex(0x8A929E)}, {1.0, hex(0x3A3F48)}});
        cairo_fill(cr);
    }
    return c.to_image();
}

// The plate a chained brick sits on: a dark iron square with rivets.
ImageLib::Image chain_plate() {
    art::canvas c(cel, cel);
    cairo_t* cr = c.cr();
    const art::shape plate = [](cairo_t* p) { art::rounded_rect(p, 4.0, 4.0, cel - 8.0, cel - 8.0, 9.0); };
    plate(cr);
    art::set_linear(cr, 0.0, 0.0, cel, cel, {{0.0, hex(0x5A6270, 0.85)}, {1.0, hex(0x252932, 0.85)}});
    cairo_fill(cr);
    art::inner_shadow(c, plate, 1.5, 2.0, 3.0, hex(0x000000, 0.7));
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 ? cel - 11.0 : 11.0, y = i / 2 ? cel - 11.0 : 11.0;
        cairo_arc(cr, x, y, 2.5, 0.0, 2.0 * pi);
        art::set_radial(cr, x - 0.8, y - 0.8, 0.0, x, y, 2.5, {{0.0, hex(0xDDE2EA)}, {1.0, hex(0x4A505A)}});
        cairo_fill(cr);
    }
    return c.to_image();
}

// One ice layer: a pale blue pane growing thicker and more cracked layer by layer.
ImageLib::Image ice_layer(int layer) {
    art::canvas c(cel, cel);
    cairo_t* cr = c.cr();
    const double inset = 9.0 - layer * 2.5;
    const art::shape pane = [=](cairo_t* p) { art::rounded_rect(p, inset, inset, cel - 2 * inset, cel - 2 * inset, 10.0); };
    pane(cr);
    art::set_linear(cr, 0.0, 0.0, cel, cel, {{0.0, hex(0xE8F8FF, 0.55)}, {0.5, hex(0x9ED6F2, 0.3)}, {1.0, hex(0x5AA8D8, 0.5)}});
    cairo_fill(cr);
    art::set_colour(cr, hex(0xFFFFFF, 0.7));
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k <= layer; ++k) {
        const double a = 0.7 + k * 2.1;
        cairo_move_to(cr, centre, centre);
        cairo_line_to(cr, centre + std::cos(a) * 26.0, centre + std::sin(a) * 26.0);
        cairo_move_to(cr, centre + std::cos(a) * 12.0, centre + std::sin(a) * 12.0);
        cairo_line_to(cr, centre + std::cos(a + 0.5) * 22.0, centre + std::sin(a + 0.5) * 22.0);
    }
    cairo_stroke(cr);
    pane(cr);
    art::set_colour(cr, hex(0xFFFFFF, 0.8));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.to_image();
}

// The frost over the whole board while it is frozen: icy corners and a cold veil.
ImageLib::Image frost_screen() {
    art::canvas c(1024, 768);
    art::paint_pixels(c, [](double x, double y) {
        const double edge = std::min(std::min(x, 1024.0 - x), std::min(y, 768.0 - y));
        const double n = art::fractal_noise(x * 0.02, y * 0.02, 4, 31);
        const double a = std::clamp(0.55 - edge / 260.0 + (n - 0.5) * 0.4, 0.08, 0.8);
        return hex(0xCFEFFF, a);
    });
    return c.to_image();
}

// A lightning bolt running down the cel's height from its top centre; the field cuts it to the
// length of a path segment and turns it towards the next point.
ImageLib::Image lightning(uint32_t seed, uint32_t tone) {
    constexpr int w = 40, h = 320;
    art::canvas c(w, h);
    cairo_t* cr = c.cr();
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 214013u + 2531011u;
        return double((s >> 16) & 0x7FFF) / 32767.0;
    };
    std::vector<art::point> bolt;
    for (int y = 0; y <= h; y += 16)
        bolt.push_back({w / 2.0 + (y == 0 ? 0.0 : (next() - 0.5) * 16.0), double(y)});
    for (const auto& [width, colour] : {std::pair{9.0, hex(tone, 0.35)}, std::pair{4.0, hex(tone, 0.8)}, std::pair{1.6, hex(0xFFFFFF)}}) {
        cairo_move_to(cr, bolt[0].x, bolt[0].y);
        for (const art::point& p : bolt)
            cairo_line_to(cr, p.x, p.y);
        art::set_colour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    return c.to_image();
}

// The column arrow: a glowing chevron pointing down.
ImageLib::Image column_arrow() {
    art::canvas c(48, 40);
    const art::shape chevron = [](cairo_t* p) {
        art::polygon(p, {{4.0, 6.0}, {24.0, 22.0}, {44.0, 6.0}, {44.0, 16.0}, {24.0, 34.0}, {4.0, 16.0}});
    };
    art::outer_glow(c, chevron, 3.0, hex(0xFFD060, 0.8));
    chevron(c.cr());
    art::set_linear(c.cr(), 0.0, 0.0, 0.0, 40.0, {{0.0, hex(0xFFF6C8)}, {1.0, hex(0xFFA830)}});
    cairo_fill(c.cr());
    return c.to_image();
}

// A mark between the two cells of a move: a double arrow, upright (vertical moves) or lying
// (horizontal ones); the hint's arrows are brighter and larger.
ImageLib::Image move_mark(bool horizontal, bool hint) {
    const int size = hint ? 64 : 44;
    art::canvas c(size, size);
    cairo_t* cr = c.cr();
    const double m = size / 2.0, l = size * 0.42, t = size * 0.12;
    cairo_translate(cr, m, m);
    if (horizontal)
        cairo_rotate(cr, pi / 2.0);
    const art::shape arrow = [=](cairo_t* p) {
        art::polygon(p, {{0.0, -l}, {t * 2.2, -l + t * 2.4}, {t * 0.8, -l + t * 2.4}, {t * 0.8, l - t * 2.4}, {t * 2.2, l - t * 2.4},
                         {0.0, l}, {-t * 2.2, l - t * 2.4}, {-t * 0.8, l - t * 2.4}, {-t * 0.8, -l + t * 2.4}, {-t * 2.2, -l + t * 2.4}});
    };
    arrow(cr);
    art::set_colour(cr, hint ? hex(0xFFF2A0, 0.95) : hex(0xFFFFFF, 0.7));
    cairo_fill_preserve(cr);
    art::set_colour(cr, hint ? hex(0xB06010) : hex(0x304060, 0.8));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.to_image();
}

// The streak along a run: a soft beam down the cel's height, cut to the run's length.
ImageLib::Image run_streak() {
    art::canvas c(24, 640);
    art::paint_pixels(c, [](double x, double y) {
        const double d = std::fabs(x - 12.0) / 12.0;
        const double fade = std::min(1.0, std::min(y, 640.0 - y) / 20.0);
        return hex(0xFFF0C0, std::max(0.0, 1.0 - d * d) * 0.8 * fade);
    });
    return c.to_image();
}

// A ring of light round a cell: the ghost's highlight (cool) and the task's mark (warm white; the
// field tints it).
ImageLib::Image cell_ring(uint32_t tone) {
    art::canvas c(cel, cel);
    const art::shape ring = [](cairo_t* p) {
        cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD);
        art::rounded_rect(p, 5.0, 5.0, cel - 10.0, cel - 10.0, 14.0);
        art::rounded_rect(p, 9.0, 9.0, cel - 18.0, cel - 18.0, 10.0);
    };
    art::outer_glow(c, ring, 3.0, hex(tone, 0.8));
    ring(c.cr());
    art::set_colour(c.cr(), hex(tone));
    cairo_fill(c.cr());
    return c.to_image();
}

// A bonus over its brick, and its icon in the new-feature box: a glowing medallion with the sign
// of its kind. The objects: meteor, chain, cross, row and column lightnings, grid blow, repainter,
// the multicoloured star; then the bonuses carried out or applied: score, sight, every move,
// clock, letter strike, bonus rain, click strike, strikes from the sky, snow and ice, the crystal,
// the letter catch and the ghost call.
ImageLib::Image bonus_object(int kind) {
    static const uint32_t tones[bonus_kind_qty] = {
        0xFF7030, 0x60C0FF, 0xA080FF, 0x60E0FF, 0x60E0FF, 0xFFD040, 0x70FF90, 0xFFFFFF, 0xFFC040, 0x80FFE0,
        0xC0A0FF, 0xFFE080, 0xFF80C0, 0x90FF60, 0xFF9060, 0x70D0FF, 0x8090FF, 0x60FF90, 0xC0C0C0, 0xFFE060,
        0xB0E8FF, 0x50B0FF, 0x60FFD0, 0xA0E0FF, 0xFFA040, 0xFFD0F0, 0xD0B0FF, 0xFFFFFF};
    art::canvas c(cel, cel);
    cairo_t* cr = c.cr();
    const uint32_t tone = tones[std::clamp(kind, 0, bonus_kind_qty - 1)];
    art::soft_glow(cr, centre, centre, 30.0, hex(tone, 0.55), 0.3);
    cairo_arc(cr, centre, centre, 15.0, 0.0, 2.0 * pi);
    art::set_radial(cr, centre - 4.0, centre - 4.0, 1.0, centre, centre, 15.0, {{0.0, hex(0xFFFFFF)}, {0.6, hex(tone)}, {1.0, art::shade(hex(tone), -0.5)}});
    cairo_fill(cr);
    art::set_colour(cr, hex(0xFFFFFF, 0.95));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto line = [cr](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, centre + x0, centre + y0);
        cairo_line_to(cr, centre + x1, centre + y1);
    };
    auto dot = [cr](double x, double y, double r) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, centre + x, centre + y, r, 0.0, 2.0 * pi);
    };
    switch (kind) {
    case 0:
    case 25:
        art::polygon(cr, art::star_points(5, centre, centre, 9.0, 4.0, -pi / 2.0));
        cairo_fill(cr);
        break;
    case 2:
        line(-9, 0, 9, 0);
        line(0, -9, 0, 9);
        cairo_stroke(cr);
        break;
    case 3:
        line(-10, 0, 10, 0);
        cairo_stroke(cr);
        break;
    case 4:
        line(0, -10, 0, 10);
        cairo_stroke(cr);
        break;
    case 5:
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                dot(6.0 * i, 6.0 * j, 1.8);
        cairo_fill(cr);
        break;
    case 7:
        art::twinkle(cr, centre, centre, 12.0, hex(0xFFFFFF));
        break;
    case 8:   // two stars: the score counts more
        art::polygon(cr, art::star_points(5, centre - 4, centre - 3, 6.0, 2.6, -pi / 2.0));
        cairo_fill(cr);
        art::polygon(cr, art::star_points(5, centre + 5, centre + 4, 5.0, 2.2, -pi / 2.0));
        cairo_fill(cr);
        break;
    case 9:   // an eye
        cairo_save(cr);
        cairo_translate(cr, centre, centre);
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0.0, 0.0, 10.0, 0.0, 2.0 * pi);
        cairo_restore(cr);
        cairo_stroke(cr);
        dot(0, 0, 3.0);
        cairo_fill(cr);
        break;
    case 10:  // four arrows out
        line(-10, 0, -4, 0); line(10, 0, 4, 0); line(0, -10, 0, -4); line(0, 10, 0, 4);
        cairo_stroke(cr);
        break;
    case 11:
    case 20:  // a clock
        cairo_arc(cr, centre, centre, 9.0, 0.0, 2.0 * pi);
        cairo_stroke(cr);
        line(0, 0, 0, -6); line(0, 0, 4, 2);
        cairo_stroke(cr);
        break;
    case 12:
    case 26:  // a letter
        line(-6, 8, 0, -8); line(0, -8, 6, 8); line(-3, 2, 3, 2);
        cairo_stroke(cr);
        break;
    case 13:
    case 15:
    case 22:  // falling drops
        for (int i = -1; i <= 1; ++i)
            dot(6.0 * i, 3.0 * (i == 0 ? -1 : 1), 2.6);
        cairo_fill(cr);
        break;
    case 14:  // a pointer
        art::polygon(cr, {{centre - 5, centre - 9}, {centre + 6, centre + 1}, {centre, centre + 2}, {centre - 2, centre + 9}});
        cairo_fill(cr);
        break;
    case 19:  // a broken ring
        cairo_arc(cr, centre, centre, 8.0, 0.4, 2.0 * pi - 0.4);
        cairo_stroke(cr);
        break;
    case 21:
    case 24:  // a snowflake
        for (int i = 0; i < 3; ++i) {
            const double a = i * pi / 3.0;
            line(-10 * std::cos(a), -10 * std::sin(a), 10 * std::cos(a), 10 * std::sin(a));
        }
        cairo_stroke(cr);
        break;
    case 23:  // a crystal
        art::polygon(cr, {{centre, centre - 10}, {centre + 6, centre}, {centre, centre + 10}, {centre - 6, centre}});
        cairo_fill(cr);
        break;
    case 27:  // a ghost's eyes
        dot(-4, -1, 2.5);
        dot(4, -1, 2.5);
        cairo_fill(cr);
        break;
    default:  // lightning
        line(3, -10, -4, 1); line(-4, 1, 4, 1); line(4, 1, -3, 10);
        cairo_stroke(cr);
        break;
    }
    return c.to_image();
}

// The orb by the quest text that lights up as the level opens.
ImageLib::Image sphere() {
    art::canvas c(180, 180);
    cairo_t* cr = c.cr();
    art::soft_glow(cr, 90.0, 90.0, 88.0, hex(0x9AB8FF, 0.5), 0.4);
    cairo_arc(cr, 90.0, 90.0, 46.0, 0.0, 2.0 * pi);
    art::set_radial(cr, 76.0, 72.0, 4.0, 90.0, 90.0, 46.0, {{0.0, hex(0xFFFFFF)}, {0.4, hex(0xB8C8FF)}, {1.0, hex(0x3040A0)}});
    cairo_fill(cr);
    return c.to_image();
}

// The level clock: a gilded dial whose hand is the picture itself, turned by the field.
ImageLib::Image clock_face() {
    art::canvas c(120, 120);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 60.0, 60.0, 54.0, 0.0, 2.0 * pi);
    art::set_radial(cr, 48.0, 44.0, 4.0, 60.0, 60.0, 54.0, {{0.0, hex(0xFFF4C8)}, {0.8, hex(0xD8A040)}, {1.0, hex(0x7A4A10)}});
    cairo_fill(cr);
    cairo_arc(cr, 60.0, 60.0, 44.0, 0.0, 2.0 * pi);
    art::set_radial(cr, 60.0, 60.0, 44.0, {{0.0, hex(0x20284A)}, {1.0, hex(0x0C1024)}});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * pi / 6.0;
        art::twinkle(cr, 60.0 + std::cos(a) * 36.0, 60.0 + std::sin(a) * 36.0, i % 3 ? 2.5 : 5.0, hex(0xFFE8A0));
    }
    // The hand points right at angle 0.
    art::polygon(cr, {{58.0, 56.0}, {100.0, 60.0}, {58.0, 64.0}});
    art::set_colour(cr, hex(0xFFD060));
    cairo_fill(cr);
    return c.to_image();
}

// The keyhole medallion that stands by the board on puzzle stages: a riddle to unlock.
ImageLib::Image keyhole() {
    art::canvas c(112, 112);
    cairo_t* cr = c.cr();
    art::soft_glow(cr, 56.0, 56.0, 54.0, hex(0xFFD890, 0.35), 0.4);
    cairo_arc(cr, 56.0, 56.0, 40.0, 0.0, 2.0 * pi);
    art::set_radial(cr, 44.0, 40.0, 4.0, 56.0, 56.0, 40.0, {{0.0, hex(0xFFF4C8)}, {0.7, hex(0xD8A040)}, {1.0, hex(0x7A4A10)}});
    cairo_fill(cr);
    cairo_arc(cr, 56.0, 56.0, 32.0, 0.0, 2.0 * pi);
    art::set_radial(cr, 56.0, 56.0, 32.0, {{0.0, hex(0x2A3460)}, {1.0, hex(0x10142C)}});
    cairo_fill(cr);
    cairo_arc(cr, 56.0, 48.0, 9.0, 0.0, 2.0 * pi);
    art::polygon(cr, {{50.0, 52.0}, {62.0, 52.0}, {66.0, 76.0}, {46.0, 76.0}});
    art::set_linear(cr, 0.0, 38.0, 0.0, 76.0, {{0.0, hex(0xFFE8A0)}, {1.0, hex(0xC08020)}});
    cairo_fill(cr);
    return c.to_image();
}

} // namespace

const char* puzzle_emblem_name() {
    return "content/image/board/keyhole.png";
}

std::string bonus_object_name(int kind) {
    return "content/image/board/bonus_" + std::to_string(kind) + ".png";
}

const std::vector<art_image>& match3_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int layer = 0; layer < 4; ++layer)
            list.push_back({"content/image/board/chain_" + std::to_string(layer) + ".png", [layer] { return chain_layer(layer); }});
        list.push_back({"content/image/board/chain_plate.png", chain_plate});
        for (int layer = 0; layer < 3; ++layer)
            list.push_back({"content/image/board/ice_" + std::to_string(layer) + ".png", [layer] { return ice_layer(layer); }});
        list.push_back({"content/image/board/frost_screen.png", frost_screen});
        list.push_back({"content/image/board/lightning_0.png", [] { return lightning(7u, 0x80C8FF); }});
        list.push_back({"content/image/board/lightning_1.png", [] { return lightning(19u, 0xFFC060); }});
        list.push_back({"content/image/board/column_arrow.png", column_arrow});
        list.push_back({"content/image/board/move_mark_v.png", [] { return move_mark(false, false); }});
        list.push_back({"content/image/board/hint_arrow_v.png", [] { return move_mark(false, true); }});
        list.push_back({"content/image/board/move_mark_h.png", [] { return move_mark(true, false); }});
        list.push_back({"content/image/board/hint_arrow_h.png", [] { return move_mark(true, true); }});
        list.push_back({"content/image/board/run_streak.png", run_streak});
        list.push_back({"content/image/board/ghost_highlight.png", [] { return cell_ring(0xA8E0FF); }});
        list.push_back({"content/image/board/task_mark.png", [] { return cell_ring(0xFFFFFF); }});
        for (int kind = 0; kind < bonus_object_kind_qty; ++kind)
            list.push_back({bonus_object_name(kind), [kind] { return bonus_object(kind); }});
        list.push_back({"content/image/board/sphere.png", sphere});
        list.push_back({"content/image/board/clock.png", clock_face});
        list.push_back({puzzle_emblem_name(), keyhole});
        return list;
    }();
    return images;
}

const std::vector<art_image>& bonus_icon_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int kind = bonus_object_kind_qty; kind < bonus_kind_qty; ++kind)
            list.push_back({bonus_object_name(kind), [kind] { return bonus_object(kind); }});
        return list;
    }();
    return images;
}
