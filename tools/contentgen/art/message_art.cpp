/*
 * Renders the message font's glyph sheet and reports how far each character advances. The sheet
 * and the advance table select the same face and size, and drawing takes its widths from that
 * table, so the spacing a caller gets matches the centring in the cels. Shadows and letters build
 * up on separate canvases and are merged at the end.
 */
#include "tools/contentgen/art/message_art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/contentgen/interface/gui_art.h"

namespace {

constexpr int cel_w = 52, cel_h = 64, columns = 16;
// Rounds up so a part-filled last row counts: 95 codes give (95 + 15) / 16 = 6 rows.
constexpr int rows = (message_last_code - message_first_code + 1 + columns - 1) / columns;
constexpr double font_size = 42.0;
constexpr double baseline = 48.0;
constexpr double rim = 2.5;

void select_font(cairo_t* cr) {
    cairo_set_font_face(cr, art::font_face(gui_content::serif_bold));
    cairo_set_font_size(cr, font_size);
}

double advance_of(cairo_t* cr, int code) {
    const char text[2] = {char(code), 0};
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text, &ink);
    return ink.x_advance;
}

ImageLib::Image draw_sheet() {
    art::canvas shadow(cel_w * columns, cel_h * rows), letters(cel_w * columns, cel_h * rows);
    for (art::canvas* c : {&shadow, &letters})
        select_font(c->cr());
    for (int code = message_first_code; code <= message_last_code; ++code) {
        const int cel = code - message_first_code;
        // Code 65 is cel 33, so column 1, row 2, with its corner at (52, 128).
        const double x0 = (cel % columns) * cel_w, y0 = (cel / columns) * cel_h;
        const double advance = message_glyph_advance(code);
        const char text[2] = {char(code), 0};
        const double pen = x0 + (cel_w - advance) / 2.0 + rim;
        cairo_t* s = shadow.cr();
        cairo_move_to(s, pen + 2.0, y0 + baseline + 3.0);
        cairo_text_path(s, text);
        art::set_colour(s, art::hex(0x0A0418, 0.75));
        cairo_set_line_width(s, rim * 2.5);
        cairo_stroke_preserve(s);
        cairo_fill(s);
        cairo_t* l = letters.cr();
        cairo_new_path(l);
        cairo_move_to(l, pen, y0 + baseline);
        cairo_text_path(l, text);
        cairo_set_line_join(l, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(l, rim * 2.0);
        art::set_colour(l, art::hex(0x3A1A08));
        // The stroke straddles the outline; the gold fill then covers its inner half, leaving
        // `rim` pixels of dark edge outside.
        cairo_stroke_preserve(l);
        art::set_linear(l, 0.0, y0 + baseline - 32.0, 0.0, y0 + baseline + 4.0,
                        {{0.0, art::hex(0xFFF8D8)}, {0.45, art::hex(0xFFD55A)}, {0.55, art::hex(0xF2B233)},
                         {1.0, art::hex(0xB86A12)}});
        cairo_fill(l);
    }
    // Blurring before the letters are laid on top keeps them sharp.
    shadow.blur(2.5);
    shadow.draw(letters, 0.0, 0.0);
    ImageLib::Image image = shadow.to_image();
    return image;
}

} // namespace

std::string message_glyph_image() {
    return "content/font/message_glyphs.png";
}

int message_glyph_advance(int code) {
    static const std::vector<int> advances = [] {
        art::canvas c(8, 8);
        select_font(c.cr());
        std::vector<int> list;
        // Capped at 50, two pixels less than a cel.
        for (int k = message_first_code; k <= message_last_code; ++k)
            list.push_back(std::min(cel_w - 2, int(std::lround(advance_of(c.cr(), k) + rim))));
        return list;
    }();
    // Codes outside the range get the advance of the nearest end, so the index stays valid.
    return advances[size_t(std::clamp(code, message_first_code, message_last_code) - message_first_code)];
}

const std::vector<art_image>& message_art() {
    static const std::vector<art_image> list = {{message_glyph_image(), draw_sheet, rows, columns}};
    return list;
}
