// The quest letters' pictures: the letters A to Z in gold (one cel each, also drawn on the letter
// bricks), the dark edge drawn over an open letter, the dim tile of a closed letter, the glow that
// carries a flying letter and the mark of a space.
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr int letters = 26;
const char* const serif_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

// The outline of letter `c` centred in a cel of the slot size at (x0, 0).
void letter_path(cairo_t* cr, char c, double x0) {
    cairo_set_font_face(cr, art::font_face(serif_bold));
    cairo_set_font_size(cr, 30.0);
    const char text[2] = {c, 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, x0 + (quest_letter_width - e.width) / 2.0 - e.x_bearing,
                  (quest_letter_height - e.height) / 2.0 - e.y_bearing);
    cairo_text_path(cr, text);
}

ImageLib::Image letter_strip(bool edge_only) {
    art::canvas strip(quest_letter_width * letters, quest_letter_height);
    cairo_t* cr = strip.cr();
    for (int i = 0; i < letters; ++i) {
        const double x0 = double(i * quest_letter_width);
        letter_path(cr, char('A' + i), x0);
        if (edge_only) {
            art::set_colour(cr, hex(0x2A1404, 0.85));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            continue;
        }
        art::set_linear(cr, x0, 4.0, x0, quest_letter_height - 4.0,
                        {{0.0, hex(0xFFF6C0)}, {0.45, hex(0xF4C54A)}, {1.0, hex(0xA8661A)}});
        cairo_fill(cr);
    }
    return strip.to_image();
}

ImageLib::Image closed_tile() {
    art::canvas c(quest_letter_width, quest_letter_height);
    cairo_t* cr = c.cr();
    art::rounded_rect(cr, 4.0, 5.0, quest_letter_width - 8.0, quest_letter_height - 10.0, 6.0);
    art::set_linear(cr, 0.0, 0.0, 0.0, quest_letter_height, {{0.0, hex(0x8A90B0, 0.7)}, {1.0, hex(0x3A4060, 0.7)}});
    cairo_fill(cr);
    art::twinkle(cr, quest_letter_width / 2.0, quest_letter_height / 2.0, 5.0, hex(0xFFFFFF, 0.6));
    return c.to_image();
}

ImageLib::Image carrier() {
    art::canvas c(56, 56);
    art::soft_glow(c.cr(), 28.0, 28.0, 27.0, hex(0xFFE8A0, 0.8), 0.3);
    return c.to_image();
}

ImageLib::Image space_mark() {
    art::canvas c(quest_letter_width, quest_letter_height);
    cairo_arc(c.cr(), quest_letter_width / 2.0, quest_letter_height / 2.0, 2.0, 0.0, 6.2832);
    art::set_colour(c.cr(), hex(0xFFE8A0, 0.5));
    cairo_fill(c.cr());
    return c.to_image();
}

} // namespace

const std::vector<art_image>& quest_letter_art() {
    static const std::vector<art_image> images = {
        {"content/image/quest/letters.png", [] { return letter_strip(false); }, 1, letters},
        {"content/image/quest/letter_edges.png", [] { return letter_strip(true); }, 1, letters},
        {"content/image/quest/closed_letter.png", closed_tile},
        {"content/image/quest/carrier.png", carrier},
        {"content/image/quest/space.png", space_mark},
    };
    return images;
}
