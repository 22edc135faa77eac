// The interface's frames: parchment panels in gilded borders with their soft shadows, the red
// title ribbons, sunken wells, dark plates, ornamental dividers, picture frames, the rows of the
// score tables, the bonus choice's velvet plate and rings, and the tutorial's note.
#include <cmath>

#include "tools/contentgen/interface/gui_art.h"

namespace gui_content {

namespace {

using art::canvas;
using art::rgba;

// A small gold lozenge with a bright centre, an ornament of rims and corners.
void lozenge(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    // The points lie `size` above and below the centre but only 0.7 of it to the sides, so a size
    // of 8 gives a lozenge 16 high and 11.2 wide.
    cairo_move_to(cr, cx, cy - size);
    cairo_line_to(cr, cx + size * 0.7, cy);
    cairo_line_to(cr, cx, cy + size);
    cairo_line_to(cr, cx - size * 0.7, cy);
    cairo_close_path(cr);
    set_gold(cr, cy - size, cy + size);
    // The path is kept for the outline, which has to come second or the fill would cover its inner
    // half.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    art::set_colour(cr, palette::gold_deep);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, size * 0.22, 0.0, 2.0 * M_PI);
    art::set_colour(cr, art::hex(0xFFFFF0, 0.9));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The outer 20 pixels stay empty for the shadow, which is shifted 8 down. The rim fills the next
// 9, from 20 to 29, and the paper is painted after it, inside. A panel must therefore be well over
// 58 pixels each way.
ImageLib::Image panel(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, h = p.height;
    const art::shape outer = rounded(20.0, 20.0, w - 40.0, h - 40.0, 18.0);
    const art::shape paper = rounded(29.0, 29.0, w - 58.0, h - 58.0, 11.0);
    art::drop_shadow(c, outer, 0.0, 8.0, 8.0, art::hex(0x0A0414, 0.75));
    gold_rim(c, outer, paper, 20.0, h - 20.0);
    // The seed comes from the size alone, so panels of equal size get the same one: 400 by 300
    // gives 3100.
    parchment(c, paper, uint32_t(p.width * 7 + p.height));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    art::rounded_rect(cr, 38.0, 38.0, w - 76.0, h - 76.0, 7.0);
    cairo_set_line_width(cr, 1.4);
    art::set_colour(cr, art::with_alpha(palette::gold_dark, 0.4));
    cairo_stroke(cr);
    cairo_restore(cr);
    // 24.5 is the middle of the rim, halfway between 20 and 29. At size 8 the lozenges stand out
    // past the rim above and below.
    for (const auto& [x, y] : {std::pair{24.5, 24.5}, std::pair{w - 24.5, 24.5}, std::pair{24.5, h - 24.5},
                               std::pair{w - 24.5, h - 24.5}})
        lozenge(cr, x, y, 8.0);
    return c.to_image();
}

// A red banner with folded ends; its face lies between x 60 and width - 60.
ImageLib::Image ribbon(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, h = p.height;
    // The tails hang `drop` lower than the band and end at h - 8, which leaves the last 8 pixels
    // for the shadow. With h = 84 the band runs from 12 to 62 and the tails from 26 to 76.
    const double top = 12.0, bottom = h - 22.0, drop = 14.0;
    const rgba red = art::hex(0xB8323E);
    const art::shape band = [=](cairo_t* cr) {
        cairo_move_to(cr, 44.0, top);
        // Both control points lie 5 higher than the ends, so the edge rises by three quarters of
        // that, 3.75 pixels, at the middle. The lower edge bends the same way, which keeps the
        // band's height even.
        cairo_curve_to(cr, w * 0.35, top - 5.0, w * 0.65, top - 5.0, w - 44.0, top);
        cairo_line_to(cr, w - 44.0, bottom);
        cairo_curve_to(cr, w * 0.65, bottom - 5.0, w * 0.35, bottom - 5.0, 44.0, bottom);
        cairo_close_path(cr);
    };
    // Each tail reaches 18 pixels in under the band, from 44 to 62 on the left, so no gap shows at
    // the joint. The notch cuts its outer end into a swallowtail.
    const auto tail = [=](cairo_t* cr, bool left) {
        const double x0 = left ? 4.0 : w - 4.0, x1 = left ? 62.0 : w - 62.0, notch = left ? 22.0 : w - 22.0;
        cairo_move_to(cr, x1, top + drop);
        cairo_line_to(cr, x0, top + drop);
        cairo_line_to(cr, notch, (top + bottom) / 2.0 + drop);
        cairo_line_to(cr, x0, bottom + drop);
        cairo_line_to(cr, x1, bottom + drop);
        cairo_close_path(cr);
    };
    const art::shape both_tails = [=](cairo_t* cr) {
        tail(cr, true);
        tail(cr, false);
    };
    // The shadow is laid once for band and tails together, before either is painted, so it falls
    // behind the whole ribbon and not from the band onto the tails.
    art::drop_shadow(c, [=](cairo_t* cr) { band(cr); both_tails(cr); }, 0.0, 5.0, 5.0, art::hex(0x0A0414, 0.55));
    cairo_t* cr = c.cr();
    // The tails behind, darker, with the fold where they turn under the band.
    cairo_save(cr);
    both_tails(cr);
    art::set_linear(cr, 0.0, top + drop, 0.0, bottom + drop, {{0.0, art::shade(red, -0.25)}, {1.0, art::shade(red, -0.55)}});
    cairo_fill(cr);
    // Each fold is a triangle between the band's lower corner and the tail's lower edge: on the
    // left (44, bottom), (62, bottom + 14) and (44, bottom + 14). It must follow the tails and
    // precede the band.
    for (bool left : {true, false}) {
        const double x = left ? 44.0 : w - 44.0, x1 = left ? 62.0 : w - 62.0;
        cairo_move_to(cr, x, bottom);
        cairo_line_to(cr, x1, bottom + drop);
        cairo_line_to(cr, x, bottom + drop);
        cairo_close_path(cr);
    }
    art::set_colour(cr, art::shade(red, -0.7));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    band(cr);
    art::set_linear(cr, 0.0, top, 0.0, bottom,
                    {{0.0, art::shade(red, 0.25)}, {0.5, red}, {1.0, art::shade(red, -0.3)}});
    cairo_fill(cr);
    cairo_restore(cr);
    art::inner_shadow(c, band, 0.0, -2.0, 4.0, art::with_alpha(art::shade(red, 0.5), 0.5));
    // Gold edges along the band, and its gloss.
    cairo_save(cr);
    // These curves use the same 5 pixel lift as the band's own edges, so the gold lines follow
    // them 4.5 pixels inside. Each move_to starts a separate line, and one stroke draws both.
    for (double y : {top + 4.5, bottom - 4.5}) {
        cairo_move_to(cr, 46.0, y);
        cairo_curve_to(cr, w * 0.35, y - 5.0, w * 0.65, y - 5.0, w - 46.0, y);
    }
    cairo_set_line_width(cr, 2.0);
    set_gold(cr, top, bottom);
    cairo_stroke(cr);
    // The clip keeps the gloss, a plain rectangle, from spilling past the band. It is undone by
    // the restore below.
    band(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0.0, top, w, (bottom - top) * 0.45);
    art::set_linear(cr, 0.0, top, 0.0, top + (bottom - top) * 0.45, {{0.0, rgba{1, 1, 1, 0.3}}, {1.0, rgba{1, 1, 1, 0.02}}});
    cairo_fill(cr);
    cairo_restore(cr);
    return c.to_image();
}

ImageLib::Image veil(const picture& p) {
    canvas c(p.width, p.height);
    cairo_t* cr = c.cr();
    // The variant is the darkness as an alpha from 0 to 255: 0 leaves the picture clear, 128
    // covers it about half, 255 is opaque.
    art::set_colour(cr, art::hex(0x0A0618, p.variant / 255.0));
    cairo_paint(cr);
    return c.to_image();
}

// The well looks sunken because its top is the darker end and the inner shadow is shifted 3 down,
// as if the upper edge kept the light off. The outline comes last so that the shadow does not dull
// it.
ImageLib::Image well(const picture& p) {
    canvas c(p.width, p.height);
    const art::shape hollow = rounded(2.0, 2.0, p.width - 4.0, p.height - 4.0, 10.0);
    cairo_t* cr = c.cr();
    fill(cr, hollow, [&](cairo_t* ctx) {
        art::set_linear(ctx, 0.0, 0.0, 0.0, p.height, {{0.0, art::hex(0xE6D2A4)}, {1.0, art::hex(0xF2E4C2)}});
    });
    art::inner_shadow(c, hollow, 0.0, 3.0, 5.0, art::hex(0x5A3810, 0.55));
    cairo_save(cr);
    hollow(cr);
    cairo_set_line_width(cr, 1.2);
    art::set_colour(cr, art::with_alpha(palette::gold_dark, 0.6));
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.to_image();
}

ImageLib::Image plate(const picture& p) {
    canvas c(p.width, p.height);
    // The inset of 1.5 leaves room for the 2 pixel outline, which is centred on the path and so
    // reaches to half a pixel from the picture's edge.
    const art::shape body = rounded(1.5, 1.5, p.width - 3.0, p.height - 3.0, 16.0);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    body(cr);
    art::set_linear(cr, 0.0, 0.0, 0.0, p.height, {{0.0, art::hex(0x2A2260, 0.78)}, {1.0, art::hex(0x120C30, 0.86)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.0);
    set_gold(cr, 0.0, p.height);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Here the inner shadow has a light colour and is shifted up, so it acts as a faint sheen
    // along the lower edge.
    art::inner_shadow(c, body, 0.0, -2.0, 6.0, art::hex(0x8C7CFF, 0.25));
    return c.to_image();
}

ImageLib::Image divider(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, y = p.height / 2.0;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 8.0, y - 1.5, w - 16.0, 3.0);
    // The bar fades out at both ends: the gold has no alpha at 8 and w - 8 and full strength in
    // the middle.
    cairo_pattern_t* fade = cairo_pattern_create_linear(8.0, 0.0, w - 8.0, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, palette::gold.r, palette::gold.g, palette::gold.b, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.5, palette::gold_dark.r, palette::gold_dark.g, palette::gold_dark.b, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, palette::gold.r, palette::gold.g, palette::gold.b, 0.0);
    cairo_set_source(cr, fade);
    // The context holds its own reference to the pattern, so ours can be released before the fill.
    cairo_pattern_destroy(fade);
    cairo_fill(cr);
    cairo_restore(cr);
    lozenge(cr, w / 2.0, y, 7.0);
    for (double dx : {-22.0, 22.0}) {
        cairo_arc(cr, w / 2.0 + dx, y, 2.4, 0.0, 2.0 * M_PI);
        art::set_colour(cr, palette::gold_dark);
        cairo_fill(cr);
    }
    return c.to_image();
}

// A gilded moulding around an opening `margin` pixels in from the picture's edge.
void moulding(canvas& c, double margin) {
    // The rim's width follows from `margin`, and so do the fine line and the corner lozenges, both
    // centred at half of it. With a margin of 14 each lozenge is centred 7 in and is 14 high, just
    // the rim's width. The picture must be larger than twice the margin each way.
    const double w = c.width(), h = c.height();
    const art::shape outer = rounded(1.0, 1.0, w - 2.0, h - 2.0, 5.0);
    const art::shape opening = [=](cairo_t* cr) { cairo_rectangle(cr, margin, margin, w - 2 * margin, h - 2 * margin); };
    gold_rim(c, outer, opening, 0.0, h);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, margin / 2.0, margin / 2.0, w - margin, h - margin);
    cairo_set_line_width(cr, 1.0);
    art::set_colour(cr, art::with_alpha(palette::gold_deep, 0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
    for (const auto& [x, y] : {std::pair{margin / 2.0, margin / 2.0}, std::pair{w - margin / 2.0, margin / 2.0},
                               std::pair{margin / 2.0, h - margin / 2.0}, std::pair{w - margin / 2.0, h - margin / 2.0}})
        lozenge(cr, x, y, margin * 0.5);
}

ImageLib::Image picture_frame(const picture& p) {
    canvas c(p.width, p.height);
    moulding(c, 14.0);
    return c.to_image();
}

ImageLib::Image news_frame(const picture& p) {
    canvas c(p.width, p.height);
    // The crest below is centred 10 down, half of this margin; change the two together.
    moulding(c, 20.0);
    // A crest at the top: what comes next.
    lozenge(c.cr(), p.width / 2.0, 10.0, 11.0);
    return c.to_image();
}

ImageLib::Image score_row(const picture& p) {
    canvas c(p.width, p.height);
    cairo_t* cr = c.cr();
    art::rounded_rect(cr, 1.0, 2.0, p.width - 2.0, p.height - 4.0, 9.0);
    // A variant other than 0 gives the fainter of the two tints, so alternating it stripes a
    // table. Both are see-through and let the ground below show.
    art::set_colour(cr, p.variant ? art::hex(0xB08030, 0.08) : art::hex(0xC89030, 0.2));
    cairo_fill(cr);
    return c.to_image();
}

// The bonus choice: a velvet plate with a hollow for each offer (centres as the layout places
// them: 124 and 336 across, 98 down).
ImageLib::Image choice_plate(const picture& p) {
    canvas c(p.width, p.height);
    const art::shape body = rounded(3.0, 3.0, p.width - 6.0, p.height - 6.0, 26.0);
    const art::shape inner = rounded(8.0, 8.0, p.width - 16.0, p.height - 16.0, 21.0);
    gilded(c, body, inner, 3.0, p.height - 3.0, 3.5, [&](cairo_t* cr) {
        art::set_radial(cr, p.width / 2.0, p.height * 0.3, 0.0, p.width / 2.0, p.height * 0.4, p.width * 0.6,
                        {{0.0, art::hex(0x34307A)}, {1.0, art::hex(0x120E36)}});
    });
    // The hollows do not scale with the picture. With a radius of 76 they span 48 to 200 and 260
    // to 412 across, and 22 to 174 down, so the plate has to be large enough for that. They lie
    // symmetrically on a plate 460 wide.
    for (double x : {124.0, 336.0}) {
        const art::shape hollow = circle(x, 98.0, 76.0);
        fill(c.cr(), hollow, [](cairo_t* cr) { art::set_colour(cr, art::hex(0x0A0824, 0.55)); });
        art::inner_shadow(c, hollow, 0.0, 4.0, 6.0, art::hex(0x000000, 0.7));
    }
    return c.to_image();
}

ImageLib::Image choice_ring(const picture& p) {
    canvas c(p.width, p.height);
    // The radius comes from the width alone, so the picture should be square. At 160 wide the ring
    // runs from 67 to 72, leaving 8 pixels outside it for the glow.
    const double cx = p.width / 2.0, cy = p.height / 2.0, r = p.width / 2.0 - 8.0;
    art::outer_glow(c, [=](cairo_t* cr) {
        // The rule belongs to the shape itself, so it holds wherever the shape is filled. Without
        // it two circles drawn the same way round would fill as a whole disc instead of a ring.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle(cx, cy, r + 2.0)(cr);
        circle(cx, cy, r - 5.0)(cr);
    }, 5.0, art::with_alpha(palette::gold_light, 0.9));
    gold_rim(c, circle(cx, cy, r), circle(cx, cy, r - 5.0), cy - r, cy + r);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        // The glints sit on the diagonals, at -45, 45, 135 and 225 degrees.
        const double a = -M_PI / 4 + i * M_PI / 2;
        art::twinkle(cr, cx + r * std::cos(a), cy + r * std::sin(a), 9.0, rgba{1, 1, 0.9, 0.95}, 0.3);
    }
    return c.to_image();
}

ImageLib::Image tutorial_box(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, h = p.height;
    // More room is left below (10) than above (4), for the shadow. The rim is 6 wide, and the
    // lozenge at y 7 sits in the middle of its top side.
    const art::shape outer = rounded(6.0, 4.0, w - 12.0, h - 14.0, 16.0);
    const art::shape paper = rounded(12.0, 10.0, w - 24.0, h - 26.0, 11.0);
    gilded(c, outer, paper, 4.0, h - 10.0, 4.0);
    parchment(c, paper, 77u);
    lozenge(c.cr(), w / 2.0, 7.0, 8.0);
    return c.to_image();
}

} // namespace

// Any kind without a case ends as the tutorial's note, with no error, so a new frame needs its own
// case here.
ImageLib::Image draw_frame(const picture& p) {
    switch (p.kind) {
    case picture_kind::panel: return panel(p);
    case picture_kind::ribbon: return ribbon(p);
    case picture_kind::veil: return veil(p);
    case picture_kind::well: return well(p);
    case picture_kind::plate: return plate(p);
    case picture_kind::divider: return divider(p);
    case picture_kind::picture_frame: return picture_frame(p);
    case picture_kind::news_frame: return news_frame(p);
    case picture_kind::score_row: return score_row(p);
    case picture_kind::choice_plate: return choice_plate(p);
    case picture_kind::choice_ring: return choice_ring(p);
    default: return tutorial_box(p);
    }
}

} // namespace gui_content
