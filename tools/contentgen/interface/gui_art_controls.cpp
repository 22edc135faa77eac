// The interface's controls: glossy buttons in three states with their shimmer and their frost,
// round icon buttons, check boxes, sliders, the level medals with their seal, and the tutorial's
// pointer. Light falls from above; a pressed control sinks a pixel and loses its gloss.
#include <cmath>

#include "tools/contentgen/interface/gui_art.h"

namespace gui_content {

namespace {

using art::canvas;
using art::rgba;

enum { up = 0, over = 1, down = 2 };

// The body of a button of the picture's size: the picture's margin holds its shadow.
struct body_box {
    double x, y, w, h, r;
};

body_box button_body(int w, int h, int state) {
    const double bh = h - 7.0;
    return {3.0, state == down ? 3.5 : 2.0, w - 6.0, bh, std::min(bh * 0.42, 20.0)};
}

// The raised, gilded body of a control in its state: its shadow (shorter while pressed), a warm
// glow `glow` pixels wide while pointed at, and the gold rim between `body` and `face`.
void raised(canvas& c, const art::shape& body, const art::shape& face, double top, double bottom, int state,
            double glow) {
    art::drop_shadow(c, body, 0.0, state == down ? 1.0 : 2.5, state == down ? 1.5 : 2.5, palette::shadow);
    if (state == over)
        art::outer_glow(c, body, glow, art::with_alpha(palette::gold_light, 0.8));
    gold_rim(c, body, face, top, bottom);
}

// A glossy face inside `face`: its hue from top to bottom, a lighter bottom rim, and the gloss.
void glossy_face(canvas& c, const art::shape& face, double top, double bottom, const rgba& hue, int state,
                 const art::shape& gloss) {
    cairo_t* cr = c.cr();
    const double lift = state == over ? 0.12 : state == down ? -0.12 : 0.0;
    const rgba base = art::shade(hue, lift);
    cairo_save(cr);
    face(cr);
    art::set_linear(cr, 0.0, top, 0.0, bottom,
                    {{0.0, art::shade(base, 0.3)}, {0.45, base}, {1.0, art::shade(base, -0.38)}});
    cairo_fill(cr);
    cairo_restore(cr);
    if (state == down) {
        art::inner_shadow(c, face, 0.0, 3.0, 4.0, art::hex(0x000010, 0.55));
    } else {
        art::inner_shadow(c, face, 0.0, -3.0, 5.0, art::with_alpha(art::shade(hue, 0.6), 0.45));
    }
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    gloss(cr);
    const double strength = state == down ? 0.22 : 0.55;
    art::set_linear(cr, 0.0, top, 0.0, top + (bottom - top) * 0.55,
                    {{0.0, rgba{1, 1, 1, strength}}, {1.0, rgba{1, 1, 1, 0.04}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

ImageLib::Image draw_button(const picture& p) {
    canvas c(p.width, p.height);
    const body_box b = button_body(p.width, p.height, p.state);
    const art::shape body = rounded(b.x, b.y, b.w, b.h, b.r);
    const art::shape face = rounded(b.x + 2.5, b.y + 2.5, b.w - 5.0, b.h - 5.0, b.r - 2.0);
    const art::shape gloss = rounded(b.x + 5.0, b.y + 3.5, b.w - 10.0, b.h * 0.46, b.r * 0.8);
    raised(c, body, face, b.y, b.y + b.h, p.state, 3.0);
    glossy_face(c, face, b.y + 2.5, b.y + b.h - 2.5, palette::button_hue(p.variant), p.state, gloss);
    return c.to_image();
}

// The shimmer of a button, added over it: a soft light along its upper part.
ImageLib::Image button_glow(const picture& p) {
    canvas c(p.width, p.height);
    const body_box b = button_body(p.width, p.height, up);
    cairo_t* cr = c.cr();
    rounded(b.x + 2.0, b.y + 2.0, b.w - 4.0, b.h - 4.0, b.r - 2.0)(cr);
    cairo_clip(cr);
    art::set_radial(cr, p.width * 0.5, b.y + b.h * 0.35, 0.0, p.width * 0.5, b.y + b.h * 0.35, b.w * 0.55,
                    {{0.0, rgba{1.0, 0.97, 0.85, 0.55}}, {0.6, rgba{1.0, 0.95, 0.8, 0.2}}, {1.0, rgba{1, 1, 1, 0.0}}});
    cairo_paint(cr);
    return c.to_image();
}

// Ice over a button: a pale crust with frost ferns and a few glints.
ImageLib::Image frost(const picture& p) {
    canvas c(p.width, p.height);
    const body_box b = button_body(p.width, p.height, up);
    const art::shape body = rounded(b.x - 1.0, b.y - 1.0, b.w + 2.0, b.h + 2.0, b.r + 1.0);
    canvas ice(p.width, p.height);
    art::paint_pixels(ice, [](double x, double y) {
        const double n = art::fractal_noise(x / 14.0, y / 14.0, 4, 91);
        const double ferns = std::pow(std::abs(std::sin(n * 19.0)), 8.0);
        return rgba{0.82 + 0.15 * ferns, 0.92 + 0.08 * ferns, 1.0, 0.38 + 0.35 * ferns};
    });
    art::paint_within(c, body, ice);
    art::inner_shadow(c, body, 0.0, 0.0, 5.0, rgba{1.0, 1.0, 1.0, 0.8});
    cairo_t* cr = c.cr();
    scatter s(uint32_t(p.width * 31 + p.height));
    for (int i = 0; i < 5; ++i)
        art::twinkle(cr, s.between(b.x + 10, b.x + b.w - 10), s.between(b.y + 6, b.y + b.h - 6), s.between(4.0, 8.0),
                     rgba{1, 1, 1, 0.9}, s.between(0.0, 0.8));
    return c.to_image();
}

// The icon of a round button, centred on (cx, cy) within `size`.
void icon_path(cairo_t* cr, int icon, double cx, double cy, double size) {
    const double s = size;
    switch (icon) {
    case 0:   // left
    case 1:   // right
    case 2:   // up
    case 3: { // down: an arrow pointing that way
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, icon == 0 ? M_PI : icon == 2 ? -M_PI / 2 : icon == 3 ? M_PI / 2 : 0.0);
        cairo_move_to(cr, -0.42 * s, -0.14 * s);
        cairo_line_to(cr, 0.02 * s, -0.14 * s);
        cairo_line_to(cr, 0.02 * s, -0.38 * s);
        cairo_line_to(cr, 0.46 * s, 0.0);
        cairo_line_to(cr, 0.02 * s, 0.38 * s);
        cairo_line_to(cr, 0.02 * s, 0.14 * s);
        cairo_line_to(cr, -0.42 * s, 0.14 * s);
        cairo_close_path(cr);
        cairo_restore(cr);
        break;
    }
    case 4: { // restart: three quarters of a ring, its end an arrow turning clockwise
        const double r = 0.3 * s, t = 0.085 * s;
        const double from = -M_PI * 0.25, to = M_PI * 1.25;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r + t, from, to);
        cairo_arc_negative(cr, cx, cy, r - t, to, from);
        cairo_close_path(cr);
        // The head at the ring's start, pointing along the way round.
        const double ex = cx + r * std::cos(from), ey = cy + r * std::sin(from);
        const double along = from + M_PI / 2;   // the tangent of a clockwise turn
        const double ox = std::cos(from), oy = std::sin(from);
        cairo_move_to(cr, ex + 0.22 * s * ox, ey + 0.22 * s * oy);
        cairo_line_to(cr, ex - 0.22 * s * ox, ey - 0.22 * s * oy);
        cairo_line_to(cr, ex - 0.26 * s * std::cos(along), ey - 0.26 * s * std::sin(along));
        cairo_close_path(cr);
        break;
    }
    default: { // close: a cross
        const double a = 0.36 * s, t = 0.1 * s;
        for (double turn : {M_PI / 4, -M_PI / 4}) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, turn);
            cairo_rectangle(cr, -a, -t, 2 * a, 2 * t);
            cairo_restore(cr);
        }
        break;
    }
    }
}

ImageLib::Image round_button(const picture& p) {
    canvas c(p.width, p.height);
    const double cx = p.width / 2.0, cy = p.height / 2.0 - 1.0 + (p.state == down ? 1.0 : 0.0);
    const double r = p.width / 2.0 - 3.5;
    const art::shape body = circle(cx, cy, r), face = circle(cx, cy, r - 3.0);
    raised(c, body, face, cy - r, cy + r, p.state, 3.0);
    const art::shape gloss = [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy - r * 0.42);
        cairo_scale(cr, 1.0, 0.6);
        cairo_arc(cr, 0.0, 0.0, r * 0.78, 0.0, 2.0 * M_PI);
        cairo_restore(cr);
    };
    glossy_face(c, face, cy - r, cy + r, palette::button_hue(0), p.state, gloss);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_translate(cr, 0.0, 1.5);
    icon_path(cr, p.variant, cx, cy, r * 1.1);
    art::set_colour(cr, art::hex(0x0A1640, 0.6));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    icon_path(cr, p.variant, cx, cy, r * 1.1);
    art::set_linear(cr, 0.0, cy - r * 0.5, 0.0, cy + r * 0.5, {{0.0, rgba{1, 1, 1, 1}}, {1.0, art::hex(0xDDE8FF)}});
    cairo_fill(cr);
    cairo_restore(cr);
    return c.to_image();
}

// One box of a check box at (x, y), `size` wide, ticked or not.
void check_box(canvas& c, double x, double y, double size, bool ticked) {
    const double r = size * 0.22;
    const art::shape outer = rounded(x, y, size, size, r), inner = rounded(x + 3, y + 3, size - 6, size - 6, r - 2);
    gilded(c, outer, inner, y, y + size, 1.5, [=](cairo_t* cr) {
        art::set_linear(cr, 0.0, y, 0.0, y + size, {{0.0, palette::parchment}, {1.0, palette::parchment_light}});
    });
    cairo_t* cr = c.cr();
    art::inner_shadow(c, inner, 0.0, 2.5, 3.0, art::hex(0x6A4010, 0.5));
    if (!ticked)
        return;
    const auto tick = [&](cairo_t* ctx) {
        cairo_move_to(ctx, x + size * 0.22, y + size * 0.52);
        cairo_line_to(ctx, x + size * 0.42, y + size * 0.74);
        cairo_line_to(ctx, x + size * 0.82, y + size * 0.2);
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    tick(cr);
    cairo_set_line_width(cr, size * 0.2);
    art::set_colour(cr, art::hex(0x14501E, 0.9));
    cairo_stroke(cr);
    tick(cr);
    cairo_set_line_width(cr, size * 0.13);
    art::set_linear(cr, 0.0, y, 0.0, y + size, {{0.0, art::hex(0x7BE07A)}, {1.0, art::hex(0x2E9A3C)}});
    cairo_stroke(cr);
    cairo_restore(cr);
}

ImageLib::Image draw_checkbox(const picture& p) {
    canvas c(p.width, p.height);
    const int half = p.width / 2;
    const double size = p.height - 6.0;
    for (int ticked = 0; ticked < 2; ++ticked) {
        check_box(c, half * ticked + 5.0, 2.0, size, ticked != 0);
        // The tutorial's box carries its own caption, so that the whole of it can be clicked.
        if (p.variant == 1)
            draw_text(c.cr(), "Don\u2019t show tips again", {sans, 15.0}, half * ticked + size + 10.0 +
                          (half - size - 14.0) / 2.0, p.height / 2.0, palette::ink);
    }
    return c.to_image();
}

ImageLib::Image slider_track(const picture& p) {
    canvas c(p.width, p.height);
    const art::shape outer = rounded(1.0, 3.0, p.width - 2.0, p.height - 6.0, (p.height - 6.0) / 2.0);
    const art::shape inner = rounded(3.0, 5.0, p.width - 6.0, p.height - 10.0, (p.height - 10.0) / 2.0);
    gilded(c, outer, inner, 3.0, p.height - 3.0, 0.0, [&](cairo_t* cr) {
        art::set_linear(cr, 0.0, 5.0, 0.0, p.height - 5.0, {{0.0, art::hex(0x3A2410)}, {1.0, art::hex(0x7A5428)}});
    });
    art::inner_shadow(c, inner, 0.0, 2.0, 2.5, art::hex(0x000000, 0.6));
    return c.to_image();
}

ImageLib::Image slider_thumb(const picture& p) {
    canvas c(p.width, p.height);
    const art::shape outer = rounded(3.0, 2.0, p.width - 6.0, p.height - 6.0, 7.0);
    const art::shape face = rounded(5.0, 4.0, p.width - 10.0, p.height - 10.0, 5.0);
    gilded(c, outer, face, 2.0, p.height - 4.0, 2.0, [&](cairo_t* cr) { set_gold(cr, 0.0, p.height); });
    cairo_t* cr = c.cr();
    cairo_save(cr);
    for (int i = -1; i <= 1; ++i) {
        const double x = p.width / 2.0 + 5.0 * i;
        cairo_move_to(cr, x, p.height * 0.3);
        cairo_line_to(cr, x, p.height * 0.62);
    }
    cairo_set_line_width(cr, 1.6);
    art::set_colour(cr, art::with_alpha(palette::gold_deep, 0.7));
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.to_image();
}

// A gold coin that stands for a level that can be played again.
ImageLib::Image level_medal(const picture& p) {
    canvas c(p.width, p.height);
    const double cx = p.width / 2.0, cy = p.height / 2.0 - 1.5 + (p.state == down ? 1.0 : 0.0);
    const double r = p.width / 2.0 - 3.5;
    const art::shape coin = circle(cx, cy, r), face = circle(cx, cy, r - 4.0);
    raised(c, coin, face, cy - r, cy + r, p.state, 4.0);
    const double lift = p.state == over ? 0.25 : p.state == down ? -0.15 : 0.0;
    cairo_t* cr = c.cr();
    fill(cr, face, [=](cairo_t* ctx) {
        art::set_radial(ctx, cx - r * 0.3, cy - r * 0.4, 0.0, cx, cy, r,
                        {{0.0, art::shade(palette::gold_light, lift)}, {0.6, art::shade(palette::gold, lift)},
                         {1.0, art::shade(palette::gold_dark, lift)}});
    });
    // A fine ring pressed into the face, and the gloss.
    cairo_save(cr);
    circle(cx, cy, r - 8.0)(cr);
    cairo_set_line_width(cr, 1.2);
    art::set_colour(cr, art::with_alpha(palette::gold_deep, 0.45));
    cairo_stroke(cr);
    cairo_restore(cr);
    art::inner_shadow(c, face, 0.0, -2.0, 3.0, art::with_alpha(palette::gold_light, 0.6));
    return c.to_image();
}

// The seal where a level not yet won lies: a dim stone disc with a keyhole.
ImageLib::Image level_lock(const picture& p) {
    canvas c(p.width, p.height);
    const double cx = p.width / 2.0, cy = p.height / 2.0 - 1.5, r = p.width / 2.0 - 5.0;
    const art::shape disc = circle(cx, cy, r);
    cairo_t* cr = c.cr();
    fill(cr, disc, [=](cairo_t* ctx) {
        art::set_radial(ctx, cx - r * 0.3, cy - r * 0.3, 0.0, cx, cy, r,
                        {{0.0, art::hex(0x9C8FB0, 0.55)}, {1.0, art::hex(0x4A3F62, 0.55)}});
    });
    art::inner_shadow(c, disc, 0.0, 2.0, 3.0, art::hex(0x100820, 0.6));
    cairo_save(cr);
    cairo_arc(cr, cx, cy - r * 0.15, r * 0.2, 0.0, 2.0 * M_PI);
    cairo_move_to(cr, cx - r * 0.12, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 0.12, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 0.18, cy + r * 0.42);
    cairo_line_to(cr, cx - r * 0.18, cy + r * 0.42);
    cairo_close_path(cr);
    art::set_colour(cr, art::hex(0x1A1030, 0.65));
    cairo_fill(cr);
    cairo_restore(cr);
    return c.to_image();
}

// The tutorial's pointer: a golden arrow pointing down.
ImageLib::Image pointer(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, h = p.height;
    const art::shape arrow = [=](cairo_t* cr) {
        cairo_move_to(cr, w * 0.34, h * 0.06);
        cairo_line_to(cr, w * 0.66, h * 0.06);
        cairo_line_to(cr, w * 0.66, h * 0.5);
        cairo_line_to(cr, w * 0.9, h * 0.5);
        cairo_line_to(cr, w * 0.5, h * 0.92);
        cairo_line_to(cr, w * 0.1, h * 0.5);
        cairo_line_to(cr, w * 0.34, h * 0.5);
        cairo_close_path(cr);
    };
    art::outer_glow(c, arrow, 5.0, art::with_alpha(palette::gold_light, 0.8));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    arrow(cr);
    set_gold(cr, 0.0, h);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    art::set_colour(cr, palette::gold_deep);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.to_image();
}

} // namespace

ImageLib::Image draw_control(const picture& p) {
    switch (p.kind) {
    case picture_kind::button: return draw_button(p);
    case picture_kind::button_glow: return button_glow(p);
    case picture_kind::frost: return frost(p);
    case picture_kind::round_button: return round_button(p);
    case picture_kind::checkbox: return draw_checkbox(p);
    case picture_kind::slider_track: return slider_track(p);
    case picture_kind::slider_thumb: return slider_thumb(p);
    case picture_kind::level_medal: return level_medal(p);
    case picture_kind::level_lock: return level_lock(p);
    default: return pointer(p);
    }
}

} // namespace gui_content
