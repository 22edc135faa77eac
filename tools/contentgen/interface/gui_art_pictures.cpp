// The pictures of the help pages (small boards with the game's own gems, stones and effects, each
// showing what its page explains) and of the story pages (scenes of the tale).
#include <cmath>

#include "tools/artgen/gem.h"
#include "tools/contentgen/interface/gui_art.h"

namespace gui_content {

namespace {

using art::canvas;
using art::rgba;

// A small board: its top-left corner, its cells and their size.
struct board {
    double x, y;
    int cols, rows;
    double cell;

    // Centres of cells, counted from 0: on a board at (30, 22) with cells of 64, column 2 is at x
    // 190 and row 1 at y 118. Neither checks its argument against the board's size.
    double cx(int c) const { return x + (c + 0.5) * cell; }
    double cy(int r) const { return y + (r + 0.5) * cell; }
};

// The backing reaches 6 pixels past the cells on each side; the rim takes the outer 3 of them and
// dark ground shows in the rest. Callers must allow for this border, and must draw the board
// before its gems, since it paints over whatever is there.
void draw_board(canvas& c, const board& b) {
    const art::shape back = rounded(b.x - 6, b.y - 6, b.cols * b.cell + 12, b.rows * b.cell + 12, 12);
    art::drop_shadow(c, back, 0.0, 3.0, 4.0, palette::shadow);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    back(cr);
    art::set_linear(cr, 0.0, b.y, 0.0, b.y + b.rows * b.cell, {{0.0, art::hex(0x262060)}, {1.0, art::hex(0x120C34)}});
    cairo_fill(cr);
    for (int r = 0; r < b.rows; ++r)
        for (int col = 0; col < b.cols; ++col)
            if ((r + col) % 2 == 0) {
                cairo_rectangle(cr, b.x + col * b.cell, b.y + r * b.cell, b.cell, b.cell);
                art::set_colour(cr, rgba{1, 1, 1, 0.05});
                cairo_fill(cr);
            }
    cairo_restore(cr);
    gold_rim(c, back, rounded(b.x - 3, b.y - 3, b.cols * b.cell + 6, b.rows * b.cell + 6, 9), b.y - 6,
             b.y + b.rows * b.cell + 6);
}

// Gems by row, 1 to 7 as the bricks number them, 0 for an empty cell.
void fill_board(canvas& c, const board& b, const std::vector<std::vector<int>>& gems) {
    // Both loops stop at the shorter of the board and the lists, so missing rows or cells stay
    // empty and extra ones are ignored.
    for (int r = 0; r < b.rows && r < int(gems.size()); ++r)
        for (int col = 0; col < b.cols && col < int(gems[size_t(r)].size()); ++col)
            if (const int g = gems[size_t(r)][size_t(col)])
                draw_brick_gem(c, g, b.cx(col), b.cy(r), b.cell * 0.42);
}

// A curved gold arrow from (x0, y0) to (x1, y1), bowing by `bow`, with a head at one or both ends.
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double bow, bool both) {
    // The control point is the middle of the line, moved at right angles by `bow` times its
    // length. The curve uses it twice and so comes three quarters of the way to it. An arrow going
    // 56 down with a bow of 0.45 has its control point 25.2 to the left and swings out 18.9. A
    // negative bow bends it to the other side.
    const double mx = (x0 + x1) / 2 - (y1 - y0) * bow, my = (y0 + y1) / 2 + (x1 - x0) * bow;
    const auto head = [&](double tx, double ty, double fx, double fy) {
        // A curve ends in the direction from its control point to its end, so taking the angle
        // from there lines the head up with the shaft.
        const double a = std::atan2(ty - fy, tx - fx);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx - 13 * std::cos(a - 0.5), ty - 13 * std::sin(a - 0.5));
        cairo_line_to(cr, tx - 13 * std::cos(a + 0.5), ty - 13 * std::sin(a + 0.5));
        cairo_close_path(cr);
    };
    cairo_save(cr);
    // The first pass lays a dark, wider arrow and the second the gold one over it, which leaves an
    // outline 1.75 pixels wide along the shaft. Shaft and heads are both finished in one pass
    // before the next begins, so no dark edge cuts across the gold.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, mx, my, mx, my, x1, y1);
        cairo_set_line_width(cr, pass == 0 ? 7.0 : 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        art::set_colour(cr, pass == 0 ? art::hex(0x2A1404, 0.8) : palette::gold_light);
        cairo_stroke(cr);
        head(x1, y1, mx, my);
        if (both)
            head(x0, y0, mx, my);
        art::set_colour(cr, pass == 0 ? art::hex(0x2A1404, 0.8) : palette::gold_light);
        // Only the dark heads are stroked as well as filled; the stroke makes them 1.5 pixels
        // larger all round, which becomes the outline of the gold ones.
        if (pass == 0) {
            cairo_set_line_width(cr, 3.0);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A parchment tile with a letter on it, as the board shows a sealed letter.
void letter_tile(canvas& c, double cx, double cy, double size, const char* letter) {
    // The rim is 3 pixels wide whatever the size, while the corners and the letter scale: a tile
    // of 50 has a corner radius of 9, a face of 44 and a letter of size 27.5.
    const art::shape tile = rounded(cx - size / 2, cy - size / 2, size, size, size * 0.18);
    gilded(c, tile, rounded(cx - size / 2 + 3, cy - size / 2 + 3, size - 6, size - 6, size * 0.14), cy - size / 2,
           cy + size / 2, 2.0, [=](cairo_t* cr) {
               art::set_linear(cr, 0.0, cy - size / 2, 0.0, cy + size / 2,
                               {{0.0, palette::parchment_light}, {1.0, palette::parchment}});
           });
    cairo_t* cr = c.cr();
    draw_text(cr, letter, {serif_bold, size * 0.55}, cx, cy, art::hex(0x7A2418));
}

void lightning(canvas& c, double x0, double x1, double y) {
    const art::shape bolt = [=](cairo_t* cr) {
        cairo_move_to(cr, x0, y);
        // The scatter is created anew inside the shape, so each call gives the same zigzag. The
        // three strokes below depend on this; with a shared one each would follow another path.
        scatter s(9);
        // The kinks lie 11 past each step of 22. From 38 to 342 that makes 14 of them, the last at
        // 335, short of the end. Keep the length such that the last kink does not pass x1, or the
        // bolt doubles back.
        for (double x = x0; x < x1; x += 22)
            cairo_line_to(cr, x + 11, y + s.between(-14.0, 14.0));
        cairo_line_to(cr, x1, y);
    };
    cairo_t* cr = c.cr();
    // From wide and faint to narrow and white: the wider strokes show around the core as its glow,
    // so the order matters.
    for (const auto& [width, colour] : {std::pair{16.0, rgba{0.5, 0.8, 1.0, 0.25}}, std::pair{8.0, rgba{0.7, 0.9, 1.0, 0.6}},
                                        std::pair{3.0, rgba{1, 1, 1, 1}}}) {
        cairo_save(cr);
        bolt(cr);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        art::set_colour(cr, colour);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void chain(cairo_t* cr, double cx, double cy, double size) {
    // Two strands cross at right angles on the cell's centre, the second lying over the first.
    for (double turn : {M_PI / 4, -M_PI / 4}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, turn);
        // Links are 0.24 of the size long but only 0.2 apart, so neighbours overlap. At size 64
        // they are 15.36 long, 12.8 apart, and overlap by 2.56.
        for (int k = -2; k <= 2; ++k) {
            cairo_save(cr);
            cairo_translate(cr, k * size * 0.2, 0.0);
            cairo_scale(cr, 1.0, 0.55);
            cairo_arc(cr, 0.0, 0.0, size * 0.12, 0.0, 2.0 * M_PI);
            // The squash is undone before the stroke: the path stays an ellipse, but the line
            // keeps an even width.
            cairo_restore(cr);
            cairo_set_line_width(cr, size * 0.06);
            art::set_linear(cr, 0.0, -size * 0.1, 0.0, size * 0.1, {{0.0, art::hex(0xE8E8F0)}, {1.0, art::hex(0x6A6A78)}});
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

void ghost(canvas& c, double cx, double cy, double size) {
    const art::shape body = [=](cairo_t* cr) {
        cairo_move_to(cr, cx - size * 0.5, cy + size * 0.6);
        cairo_curve_to(cr, cx - size * 0.6, cy - size * 0.2, cx - size * 0.4, cy - size * 0.8, cx, cy - size * 0.8);
        cairo_curve_to(cr, cx + size * 0.4, cy - size * 0.8, cx + size * 0.6, cy - size * 0.2, cx + size * 0.5, cy + size * 0.6);
        // The hem runs back from right to left in four scallops, each a quarter of the size wide.
        // The first ends at cx + 0.25 size and the last at cx - 0.5 size, where the outline began.
        // Another count needs another width to close it.
        for (int k = 0; k < 4; ++k) {
            const double x = cx + size * 0.5 - (k + 0.5) * size * 0.25;
            cairo_curve_to(cr, x + size * 0.05, cy + size * 0.35, x - size * 0.05, cy + size * 0.35,
                           x - size * 0.125, cy + size * 0.6);
        }
        cairo_close_path(cr);
    };
    art::outer_glow(c, body, 10.0, rgba{0.7, 0.9, 1.0, 0.6});
    cairo_t* cr = c.cr();
    cairo_save(cr);
    body(cr);
    // The body thins from 0.9 alpha near the top to 0.45 at the hem, so what was drawn earlier
    // shows through.
    art::set_linear(cr, 0.0, cy - size, 0.0, cy + size * 0.6, {{0.0, rgba{1, 1, 1, 0.9}}, {1.0, rgba{0.8, 0.9, 1.0, 0.45}}});
    cairo_fill(cr);
    for (double dx : {-0.17, 0.17}) {
        cairo_save(cr);
        cairo_translate(cr, cx + dx * size, cy - size * 0.3);
        cairo_scale(cr, 0.7, 1.0);
        cairo_arc(cr, 0.0, 0.0, size * 0.09, 0.0, 2.0 * M_PI);
        cairo_restore(cr);
        art::set_colour(cr, art::hex(0x1A1040, 0.85));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Ice over the cells of a board from (c0, r0) to (c1, r1).
void ice(canvas& c, const board& b, int c0, int r0, int c1, int r1) {
    // Both ends are included: (0, 1) to (2, 2) covers three columns and two rows, six cells.
    // Nothing checks them against the board. The ice is see-through, so it belongs after the gems
    // it covers.
    cairo_t* cr = c.cr();
    for (int r = r0; r <= r1; ++r)
        for (int col = c0; col <= c1; ++col) {
            const art::shape cell = rounded(b.x + col * b.cell + 3, b.y + r * b.cell + 3, b.cell - 6, b.cell - 6, 8);
            cairo_save(cr);
            cell(cr);
            art::set_linear(cr, 0.0, b.y + r * b.cell, 0.0, b.y + (r + 1) * b.cell,
                            {{0.0, rgba{0.85, 0.95, 1.0, 0.62}}, {1.0, rgba{0.6, 0.8, 1.0, 0.4}}});
            cairo_fill(cr);
            cairo_restore(cr);
            art::inner_shadow(c, cell, 0.0, 0.0, 3.0, rgba{1, 1, 1, 0.9});
            art::twinkle(cr, b.x + col * b.cell + b.cell * 0.3, b.y + r * b.cell + b.cell * 0.3, 6.0, rgba{1, 1, 1, 0.9});
        }
}

void picture_background(canvas& c) {
    cairo_t* cr = c.cr();
    art::set_linear(cr, 0.0, 0.0, 0.0, c.height(), {{0.0, art::hex(0x3A3478)}, {1.0, art::hex(0x1A1440)}});
    cairo_paint(cr);
    // The seed is fixed, so help pictures of the same size share one set of stars.
    scatter s(404);
    for (int i = 0; i < 40; ++i) {
        cairo_arc(cr, s.next() * c.width(), s.next() * c.height(), s.between(0.5, 1.3), 0.0, 2.0 * M_PI);
        art::set_colour(cr, rgba{1, 1, 1, s.between(0.2, 0.6)});
        cairo_fill(cr);
    }
}

// Each case is laid out in fixed pixels that do not follow the picture's size; the board at (30,
// 22) with 5 by 4 cells of 64 reaches 356 by 284 with its border. A variant without a case, such
// as 3, gets the bonus stages.
ImageLib::Image help_picture(const picture& p) {
    canvas c(p.width, p.height);
    picture_background(c);
    cairo_t* cr = c.cr();
    switch (p.variant) {
    case 1: {   // a swap that lines up three
        const board b{30, 22, 5, 4, 64};
        draw_board(c, b);
        // The light marks the first three cells of row 2, where the three will stand. It is drawn
        // before the gems so that it lies behind them.
        cairo_save(cr);
        art::rounded_rect(cr, b.x + 4, b.y + 2 * b.cell + 4, 3 * b.cell - 8, b.cell - 8, 14);
        art::set_colour(cr, art::with_alpha(palette::gold_light, 0.35));
        cairo_fill(cr);
        cairo_restore(cr);
        // Exchanging the 4 in column 2 of row 1 with the 2 below it turns row 2 from 4 4 2 into 4
        // 4 4. Before that no three alike stand in a line, so keep both properties when changing
        // gems.
        fill_board(c, b, {{1, 4, 2, 5, 3}, {3, 2, 4, 2, 1}, {4, 4, 2, 5, 5}, {2, 5, 1, 3, 6}});
        // The arrow is set 26 to the right of the column's centre to leave the two gems in view,
        // and its two heads show an exchange.
        arrow(cr, b.cx(2) + 26, b.cy(1) + 4, b.cx(2) + 26, b.cy(2) - 4, 0.45, true);
        break;
    }
    case 2: {   // letters freed from the board fly up into the word
        const board b{40, 104, 5, 3, 60};
        draw_board(c, b);
        // The two zeros, column 1 of row 0 and column 3 of row 1, are where the letter tiles go.
        fill_board(c, b, {{2, 0, 5, 3, 1}, {6, 1, 1, 0, 4}, {3, 5, 2, 6, 2}});
        letter_tile(c, b.cx(1), b.cy(0), 50, "O");
        letter_tile(c, b.cx(3), b.cy(1), 50, "G");
        const art::shape strip = rounded(40, 14, 300, 62, 10);
        art::drop_shadow(c, strip, 0.0, 3.0, 3.0, palette::shadow);
        parchment(c, strip, 5);
        const char* const word[] = {"M", "O", "O", "N", " ", "G", "A", "T", "E"};
        for (int i = 0; i < 9; ++i)
            draw_text(cr, word[i], {serif_bold, 30.0}, 68 + 31 * i, 45,
                      i == 1 || i == 5 ? art::hex(0x8A2A18) : art::hex(0x7A5C3A, 0.35));
        // The arrows end under the letters they free: letter i stands at 68 + 31 i, so 1 is at 99
        // and 5 at 223. These are also the two drawn in full colour. Moving the word means moving
        // these ends.
        arrow(cr, b.cx(1), b.cy(0) - 30, 99, 70, -0.2, false);
        arrow(cr, b.cx(3), b.cy(1) - 30, 223, 70, 0.2, false);
        break;
    }
    case 4: {   // lightning along a row, a meteor and the clock
        const board b{30, 22, 5, 4, 64};
        draw_board(c, b);
        fill_board(c, b, {{1, 3, 2, 5, 3}, {4, 4, 6, 2, 1}, {5, 1, 2, 4, 5}, {2, 5, 1, 3, 6}});
        lightning(c, b.x + 8, b.x + 5 * b.cell - 8, b.cy(1));
        // The glow goes first and the ball over it; the ball's bright spot is set 5 up and left of
        // its centre to make it look round.
        art::soft_glow(cr, b.cx(3), b.cy(3), 60.0, rgba{1.0, 0.6, 0.2, 0.7}, 0.2);
        cairo_arc(cr, b.cx(3), b.cy(3), 16.0, 0.0, 2.0 * M_PI);
        art::set_radial(cr, b.cx(3) - 5, b.cy(3) - 5, 16.0, {{0.0, art::hex(0xFFF0C0)}, {1.0, art::hex(0xE05A10)}});
        cairo_fill(cr);
        break;
    }
    case 5: {   // stones and a chained gem
        const board b{30, 22, 5, 4, 64};
        draw_board(c, b);
        // The zeros leave room for the three stones below, at the same columns and rows. The
        // chains, in contrast, go over cells that hold a gem.
        fill_board(c, b, {{1, 3, 2, 5, 3}, {4, 0, 6, 0, 1}, {5, 1, 0, 4, 5}, {2, 5, 1, 3, 6}});
        draw_stone(c, b.cx(1), b.cy(1), 58, 0);
        draw_stone(c, b.cx(3), b.cy(1), 58, 1);
        draw_stone(c, b.cx(2), b.cy(2), 58, 2);
        chain(cr, b.cx(1), b.cy(3), 64);
        chain(cr, b.cx(4), b.cy(0), 64);
        break;
    }
    case 6: {   // ice over the board and a ghost drifting by
        const board b{30, 22, 5, 4, 64};
        draw_board(c, b);
        fill_board(c, b, {{1, 3, 2, 5, 3}, {4, 4, 6, 2, 1}, {5, 1, 2, 4, 5}, {2, 5, 1, 3, 6}});
        ice(c, b, 0, 1, 2, 2);
        // The ghost floats at the right, clear of the frozen columns 0 to 2, and is shifted 10 off
        // the cell's centre so that it does not seem to sit on the grid.
        ghost(c, b.cx(4) - 10, b.cy(1) - 10, 70);
        break;
    }
    case 7: {   // a task: its timer lights around the gem it asks for
        const board b{24, 40, 4, 4, 56};
        draw_board(c, b);
        fill_board(c, b, {{3, 1, 2, 3}, {4, 3, 6, 2}, {5, 1, 3, 4}, {2, 5, 1, 3}});
        const double cx = 300, cy = 150, r = 52;
        for (int i = 0; i < 8; ++i) {
            // The lights start at the top and go clockwise, since y grows downwards, in steps of
            // 45 degrees. The five lit ones run from the top through the right to the bottom.
            const double a = -M_PI / 2 + i * M_PI / 4;
            const bool lit = i < 5;
            if (lit)
                art::soft_glow(cr, cx + r * std::cos(a), cy + r * std::sin(a), 14.0, rgba{1.0, 0.85, 0.4, 0.8});
            cairo_arc(cr, cx + r * std::cos(a), cy + r * std::sin(a), 7.0, 0.0, 2.0 * M_PI);
            art::set_colour(cr, lit ? art::hex(0xFFE8A0) : art::hex(0x3A3060));
            cairo_fill(cr);
        }
        draw_brick_gem(c, 3, cx, cy, 30);
        break;
    }
    default: {  // the bonus stages: a puzzle and the memory stones
        const board puzzle{24, 70, 3, 3, 50};
        draw_board(c, puzzle);
        fill_board(c, puzzle, {{0, 2, 0}, {2, 5, 2}, {5, 2, 5}});
        const board memory{214, 70, 3, 3, 50};
        draw_board(c, memory);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                // Two cells show the same gem, a found pair; the other seven are still covered by
                // stones.
                if ((r == 0 && col == 1) || (r == 2 && col == 2)) {
                    art::soft_glow(cr, memory.cx(col), memory.cy(r), 34.0, art::with_alpha(palette::gold_light, 0.6));
                    draw_brick_gem(c, 7, memory.cx(col), memory.cy(r), 20);
                } else {
                    draw_stone(c, memory.cx(col), memory.cy(r), 46, 0);
                }
            }
        draw_text(cr, "+", {sans_bold, 40.0}, 190, 145, palette::gold_light);
        break;
    }
    }
    return c.to_image();
}

// Scenes are painted from far to near, each layer covering the ones before, so the order of calls
// sets the depth. Positions follow the picture's size, but glows, gems and hill heights are in
// fixed pixels. Each layer has its own seed, so one can be changed without altering the rest.
// Variants other than 1 to 3 get the last scene.
ImageLib::Image story_picture(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, h = p.height;
    cairo_t* cr = c.cr();
    switch (p.variant) {
    case 1: {   // the Moonstone shines over Velmora
        paint_sky(c, sky::night, 61);
        // The glow must come before the stone, or it would wash out its surface.
        art::soft_glow(cr, w / 2, h * 0.16, 150.0, rgba{0.75, 0.85, 1.0, 0.55}, 0.1);
        art::draw_gem(c, {art::gem_cut::pearl, art::hex(0xE8F0FF)}, w / 2, h * 0.16, 40, 0.3);
        paint_hills(c, h * 0.68, 26.0, art::hex(0x3A2C66), 62);
        paint_castle(c, w / 2, h * 0.82, 0.78, art::hex(0x1C1538), true);
        paint_mist(c, h * 0.8, 50.0, 0.18, 63);
        paint_hills(c, h * 0.8, 14.0, art::hex(0x140E2C), 64);
        break;
    }
    case 2: {   // it shatters, and its light falls over the land
        paint_sky(c, sky::storm, 71);
        scatter s(72);
        for (int i = 0; i < 9; ++i) {
            // A shard lies at least 50 down and its streak starts 60 above it, so the highest ones
            // seem to come from beyond the top edge. The lower limit of 0.55 h keeps them above
            // the hills at 0.72 h.
            const double x = s.between(40.0, w - 40.0), y = s.between(50.0, h * 0.55);
            cairo_move_to(cr, x - 18.0, y - 60.0);
            cairo_line_to(cr, x, y);
            cairo_set_line_width(cr, 3.0);
            // The gradient runs along the streak itself, from clear at its upper end to bright at
            // the shard, so it reads as a trail.
            art::set_linear(cr, x - 18.0, y - 60.0, x, y, {{0.0, rgba{0.8, 0.9, 1.0, 0.0}}, {1.0, rgba{0.9, 0.95, 1.0, 0.7}}});
            cairo_stroke(cr);
            art::soft_glow(cr, x, y, 20.0, rgba{0.7, 0.85, 1.0, 0.6});
            art::draw_gem(c, {i % 2 ? art::gem_cut::trillion : art::gem_cut::kite, art::hex(0xDCE8FF)}, x, y,
                          s.between(8.0, 14.0));
        }
        paint_hills(c, h * 0.72, 24.0, art::hex(0x3C3848), 73);
        paint_castle(c, w * 0.35, h * 0.84, 0.7, art::hex(0x22202C), false);
        paint_hills(c, h * 0.82, 14.0, art::hex(0x1E1C26), 74);
        break;
    }
    case 3: {   // a traveller sets out on the winding road
        paint_sky(c, sky::dusk, 81);
        paint_moon(c, w * 0.75, h * 0.5, 34.0, true);
        paint_hills(c, h * 0.58, 20.0, art::hex(0x5A4680), 82);
        paint_castle(c, w * 0.72, h * 0.6, 0.42, art::hex(0x2E2252), true);
        paint_hills(c, h * 0.7, 24.0, art::hex(0x3A2C66), 83);
        cairo_save(cr);
        // The road narrows from 0.32 of the width at the bottom to 0.04 at the far end, 128 to 16
        // pixels in a picture 400 wide, which gives the distance. It starts 2 below the picture so
        // that its lower edge never shows.
        cairo_move_to(cr, w * 0.3, h + 2);
        cairo_curve_to(cr, w * 0.55, h * 0.88, w * 0.2, h * 0.8, w * 0.62, h * 0.66);
        cairo_line_to(cr, w * 0.66, h * 0.66);
        cairo_curve_to(cr, w * 0.35, h * 0.8, w * 0.85, h * 0.88, w * 0.62, h + 2);
        cairo_close_path(cr);
        art::set_linear(cr, 0.0, h * 0.66, 0.0, h, {{0.0, art::hex(0xC8A070, 0.6)}, {1.0, art::hex(0xE8C890)}});
        cairo_fill(cr);
        cairo_restore(cr);
        // The traveller comes after the road and so stands on it, in front.
        paint_traveller(c, w * 0.38, h - 18.0, 1.45);
        break;
    }
    default: {  // the light returns
        paint_sky(c, sky::dawn, 91);
        paint_moon(c, w / 2, h * 0.62, 50.0, true);
        art::soft_glow(cr, w / 2, h * 0.14, 110.0, rgba{1.0, 1.0, 0.95, 0.6}, 0.1);
        art::draw_gem(c, {art::gem_cut::pearl, art::hex(0xFFF8E8)}, w / 2, h * 0.14, 34, 0.5);
        paint_hills(c, h * 0.7, 24.0, art::hex(0x5C7AA8), 92);
        paint_castle(c, w / 2, h * 0.84, 0.8, art::hex(0x33406A), true);
        paint_hills(c, h * 0.82, 14.0, art::hex(0x3A5A50), 93);
        // The glints come last, over the finished scene, and stay in its upper 0.55.
        scatter s(94);
        for (int i = 0; i < 12; ++i)
            art::twinkle(cr, s.between(20.0, w - 20.0), s.between(20.0, h * 0.55), s.between(4.0, 10.0),
                         rgba{1, 1, 0.9, 0.9}, s.between(0.0, 0.8));
        break;
    }
    }
    return c.to_image();
}

} // namespace

// Every kind other than help_picture is taken for a story page, so callers should send only these
// two here.
ImageLib::Image draw_page_picture(const picture& p) {
    return p.kind == picture_kind::help_picture ? help_picture(p) : story_picture(p);
}

} // namespace gui_content
