// The table of the interface's pictures, their palette and the helpers the families share.
#include "tools/contentgen/interface/gui_art.h"

#include <algorithm>
#include <cmath>

namespace gui_content {

namespace palette {
// A const at namespace scope is private to its source file unless declared extern first. The
// declarations in gui_art.h give these colours external linkage, so the other families can link to
// them.
const art::rgba gold_light = art::hex(0xFFF4C2);
const art::rgba gold = art::hex(0xE2B24A);
const art::rgba gold_dark = art::hex(0x9A6620);
const art::rgba gold_deep = art::hex(0x5C3A10);
const art::rgba parchment_light = art::hex(0xFFF8E6);
const art::rgba parchment = art::hex(0xF4E4BE);
const art::rgba parchment_dark = art::hex(0xD9BF88);
const art::rgba ink = art::hex(0x4A2C14);
const art::rgba night_top = art::hex(0x0E1234);
const art::rgba night_middle = art::hex(0x2A2566);
const art::rgba night_low = art::hex(0x5B3F7E);
const art::rgba dusk = art::hex(0xF0A868);
const art::rgba shadow = art::hex(0x120818, 0.55);

// Hue 0 takes the default branch, and so does a number outside 0 to 2: it comes out blue.
art::rgba button_hue(int hue) {
    switch (hue) {
    case 1: return art::hex(0x3DAA4E);
    case 2: return art::hex(0xD0473C);
    default: return art::hex(0x3A7BD8);
    }
}
} // namespace palette

art::shape rounded(double x, double y, double w, double h, double radius) {
    // Captured by value, because the shape is called after this function's arguments are gone.
    return [=](cairo_t* cr) { art::rounded_rect(cr, x, y, w, h, radius); };
}

art::shape circle(double cx, double cy, double r) {
    return [=](cairo_t* cr) {
        // Without a new sub-path, cairo_arc would draw a line from the current point to the arc's
        // start, for instance when gold_rim traces this circle after another outline.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0.0, 2.0 * M_PI);
        cairo_close_path(cr);
    };
}

void set_gold(cairo_t* cr, double top, double bottom) {
    // The stops are fractions of the height: from 10 to 110, the darkest one, at 0.8, falls at y =
    // 90.
    art::set_linear(cr, 0.0, top, 0.0, bottom,
                    {{0.0, palette::gold_light}, {0.35, palette::gold}, {0.55, art::shade(palette::gold, 0.25)},
                     {0.8, palette::gold_dark}, {1.0, art::shade(palette::gold, -0.1)}});
}

// The context's path must be empty on entry: cairo_save does not set it aside, and leftovers would
// join the rim.
void gold_rim(art::canvas& target, const art::shape& outer, const art::shape& inner, double top, double bottom) {
    cairo_t* cr = target.cr();
    cairo_save(cr);
    // Both outlines form one path. A point inside both is crossed twice and stays unpainted,
    // whichever way the shapes run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    outer(cr);
    inner(cr);
    set_gold(cr, top, bottom);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.2);
    // The fill consumed the path, so each outline is traced again for its stroke.
    outer(cr);
    art::set_colour(cr, art::with_alpha(palette::gold_deep, 0.9));
    cairo_stroke(cr);
    inner(cr);
    art::set_colour(cr, art::with_alpha(palette::gold_deep, 0.7));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void fill(cairo_t* cr, const art::shape& outline, const source& paint) {
    cairo_save(cr);
    cairo_new_path(cr);
    outline(cr);
    paint(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The order matters: the shadow lies under the rim, and the face goes on last, covering the half
// of the inner dark line that falls inside `inner`.
void gilded(art::canvas& target, const art::shape& outer, const art::shape& inner, double top, double bottom,
            double lift, const source& face) {
    if (lift > 0.0)
        art::drop_shadow(target, outer, 0.0, lift, lift + 0.5, palette::shadow);
    gold_rim(target, outer, inner, top, bottom);
    if (face)
        fill(target.cr(), inner, face);
}

void parchment(art::canvas& target, const art::shape& outline, uint32_t seed) {
    // The mottled paper on a layer of its own, kept inside the outline.
    art::canvas paper(target.width(), target.height());
    art::paint_pixels(paper, [seed](double x, double y) {
        // Broad clouds of tone, finer mottling over them, and a grain too fine to see as such.
        const double n = art::fractal_noise(x / 140.0, y / 140.0, 5, seed);
        const double mottle = art::fractal_noise(x / 18.0, y / 18.0, 3, seed + 7);
        const double grain = art::value_noise(x / 1.5, y / 1.5, seed + 9);
        // The clamp gives pure light paper for n up to 1/7 and pure parchment from 6/7; n = 0.5
        // mixes them evenly.
        art::rgba c = art::mix(palette::parchment_light, palette::parchment, std::clamp(1.4 * n - 0.2, 0.0, 1.0));
        // Clouds darken only above 0.5: n = 0.9 with mottle 0.5 gives 0.088 + 0.05 = 0.138 of the
        // dark tone.
        c = art::mix(c, palette::parchment_dark, 0.22 * std::max(0.0, n - 0.5) + 0.1 * mottle);
        return art::shade(c, 0.03 * (grain - 0.5));
    });
    art::paint_within(target, outline, paper);
    art::inner_shadow(target, outline, 0.0, 0.0, 26.0, art::hex(0x8A5A20, 0.5));
}

const char* const serif_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* const serif_italic = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf";
const char* const sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const sans_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void text_path(cairo_t* cr, const std::string& text, const lettering& font, double x, double y) {
    cairo_set_font_face(cr, art::font_face(font.ttf));
    cairo_set_font_size(cr, font.size);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    // Centres the ink, not the advance width or baseline. For x = 100, a bearing of 2 and a width
    // of 40, the origin is 78 and the ink spans 80 to 120. Texts with different ascenders or
    // descenders therefore get different baselines at the same y.
    cairo_move_to(cr, x - ink.x_bearing - ink.width / 2.0, y - ink.y_bearing - ink.height / 2.0);
    cairo_text_path(cr, text.c_str());
}

// The save and restore also bring back the caller's font, which text_path changes.
void draw_text(cairo_t* cr, const std::string& text, const lettering& font, double x, double y, const art::rgba& colour) {
    cairo_save(cr);
    cairo_new_path(cr);
    text_path(cr, text, font, x, y);
    art::set_colour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

double scatter::next() {
    // Unsigned overflow is intended: the state runs modulo 2^32.
    m_state = m_state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat soonest, so the upper 24 are used. The largest
    // result is 1 - 2^-24, never 1.
    return double(m_state >> 8) / double(1u << 24);
}

double scatter::between(double low, double high) {
    // Takes one number from the sequence even when low equals high, so adding or reordering calls
    // changes every later value.
    return low + (high - low) * next();
}

ImageLib::Image draw_picture(const picture& p) {
    switch (p.kind) {
    case picture_kind::button:
    case picture_kind::button_glow:
    case picture_kind::frost:
    case picture_kind::round_button:
    case picture_kind::checkbox:
    case picture_kind::slider_track:
    case picture_kind::slider_thumb:
    case picture_kind::level_medal:
    case picture_kind::level_lock:
    case picture_kind::pointer:
        return draw_control(p);
    case picture_kind::panel:
    case picture_kind::ribbon:
    case picture_kind::veil:
    case picture_kind::well:
    case picture_kind::plate:
    case picture_kind::divider:
    case picture_kind::picture_frame:
    case picture_kind::news_frame:
    case picture_kind::score_row:
    case picture_kind::choice_plate:
    case picture_kind::choice_ring:
    case picture_kind::tutorial_box:
        return draw_frame(p);
    case picture_kind::backdrop:
    case picture_kind::logo:
    case picture_kind::map_cover:
    case picture_kind::hero:
    case picture_kind::hero_glow:
    case picture_kind::emblem:
    case picture_kind::artifact:
    case picture_kind::spark:
        return draw_scene(p);
    case picture_kind::help_picture:
    case picture_kind::story_picture:
        return draw_page_picture(p);
    }
    // Reached only by a kind no case lists. The size is raised to at least 1 x 1.
    return art::canvas(std::max(p.width, 1), std::max(p.height, 1)).to_image();
}

} // namespace gui_content

const std::vector<art_image>& gui_art() {
    // Built once, on the first call, so the layout is not read during static initialisation.
    static const std::vector<art_image> list = [] {
        std::vector<art_image> images;
        // Each entry keeps its own copy of the picture's description and draws only when its
        // function is called.
        for (const auto& [name, p] : gui_content::layout().pictures)
            images.push_back({name, [p] { return gui_content::draw_picture(p); }});
        return images;
    }();
    return list;
}
