/*
 * Lays images out as labelled tiles and paints them onto one picture in two passes. The first
 * places the tiles without drawing, because the sheet's height is known only once the last shelf
 * is filled; the second creates the surface at that height and draws the title and tiles.
 * Measuring and drawing repeat the same cel grid arithmetic, so a change to one must be made to
 * the other.
 */
#include "tools/artgen/contact_sheet.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "tools/artgen/canvas.h"
#include "tools/artgen/paint.h"

namespace art {

namespace {

constexpr double margin = 12.0, gap = 4.0, label_height = 16.0, title_height = 34.0;

// Points into the caller's entries, so it must not outlive them.
struct placed {
    const sheet_entry* entry;
    double x, y, width, height;  // the tile, its label below it
};

// Shared by measuring and drawing, so that the reserved width matches the drawn text.
void label_font(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11.0);
}

// The width the label takes, so that a tile's neighbour starts after it.
double label_width(const std::string& label) {
    // Layout runs before the sheet exists, so a one-pixel canvas lends its context for measuring.
    // The 4 extra pixels leave 2 on either side of the text.
    canvas scratch(1, 1);
    label_font(scratch.cr());
    cairo_text_extents_t extents;
    cairo_text_extents(scratch.cr(), label.c_str(), &extents);
    return extents.x_advance + 4.0;
}

// Integer division drops leftover pixels: 130 pixels over 4 columns gives cels 32 wide.
int cel_width(const sheet_entry& e) {
    return e.image.mWidth / std::max(1, e.cols);
}

int cel_height(const sheet_entry& e) {
    return e.image.mHeight / std::max(1, e.rows);
}

// The tile's size: the cels in rows of at most cels_per_row, scaled.
void tile_size(const sheet_entry& e, double& width, double& height) {
    const int count = std::max(1, e.cols) * std::max(1, e.rows);
    const int across = std::min(count, std::max(1, e.cels_per_row));
    const int down = (count + across - 1) / across;
    // Ten cels 32 pixels wide at scale 2, 8 to a row, give across 8 and down 2, so the width is 8
    // * 68 - 4 + 8 = 548.
    width = across * (cel_width(e) * e.scale + gap) - gap + 2 * gap;
    height = down * (cel_height(e) * e.scale + gap) - gap + 2 * gap;
}

void draw_tile(cairo_t* cr, const placed& p) {
    const sheet_entry& e = *p.entry;
    rounded_rect(cr, p.x, p.y, p.width, p.height, 4.0);
    set_colour(cr, hex(0x1C2030));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The fill kept the rounded path, which becomes the clip here and trims chequer squares
    // overhanging the edges.
    cairo_clip(cr);
    // A faint chequer shows where the image is clear.
    set_colour(cr, hex(0x262B3E));
    for (double y = p.y; y < p.y + p.height; y += 8.0)
        for (double x = p.x + (int((y - p.y) / 8.0) % 2) * 8.0; x < p.x + p.width; x += 16.0)
            cairo_rectangle(cr, x, y, 8.0, 8.0);
    cairo_fill(cr);
    cairo_restore(cr);

    canvas source = canvas::from_image(e.image);
    const int count = std::max(1, e.cols) * std::max(1, e.rows);
    const int across = std::min(count, std::max(1, e.cels_per_row));
    const int cw = cel_width(e), ch = cel_height(e);
    for (int cel = 0; cel < count; ++cel) {
        // The image's grid wraps at cols but the tile's at across, so the two positions are worked
        // out separately.
        const int sx = (cel % std::max(1, e.cols)) * cw, sy = (cel / std::max(1, e.cols)) * ch;
        const double dx = p.x + gap + (cel % across) * (cw * e.scale + gap);
        const double dy = p.y + gap + (cel / across) * (ch * e.scale + gap);
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, cw * e.scale, ch * e.scale);
        cairo_clip(cr);
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, e.scale, e.scale);
        // Puts the cel's corner on the translated origin; the clip hides its neighbours.
        cairo_set_source_surface(cr, source.surface(), -sx, -sy);
        if (e.scale >= 2.0)
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    set_colour(cr, hex(0xC8CCD8));
    label_font(cr);
    cairo_move_to(cr, p.x + 2.0, p.y + p.height + 12.0);
    cairo_show_text(cr, e.label.c_str());
}

} // namespace

ImageLib::Image contact_sheet(const std::vector<sheet_entry>& entries, int width, const std::string& title) {
    // Shelf packing: tiles left to right, a new shelf when the next one does not fit.
    std::vector<placed> tiles;
    double x = margin, y = margin + title_height, shelf = 0.0;
    for (const sheet_entry& e : entries) {
        double w = 0, h = 0;
        tile_size(e, w, h);
        // A tile at the left margin stays there even if too wide, since a new shelf would give it
        // no more room.
        if (x > margin && x + std::max(w, label_width(e.label)) > width - margin) {
            x = margin;
            y += shelf + label_height + margin;
            shelf = 0.0;
        }
        tiles.push_back({&e, x, y, w, h});
        x += std::max(w, label_width(e.label)) + margin;
        shelf = std::max(shelf, h);
    }
    const int height = int(std::ceil(y + shelf + label_height + margin));

    canvas sheet(width, height);
    cairo_t* cr = sheet.cr();
    set_linear(cr, 0.0, 0.0, 0.0, height, {{0.0, hex(0x3A4058)}, {1.0, hex(0x2A2E40)}});
    cairo_paint(cr);
    set_colour(cr, hex(0xF0F0F4));
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18.0);
    cairo_move_to(cr, margin, margin + 18.0);
    cairo_show_text(cr, title.c_str());
    for (const placed& p : tiles)
        draw_tile(cr, p);
    return sheet.to_image();
}

void release_sheet_fonts() {
    // Cairo goes first because its font caches hold Fontconfig objects; no cairo object may still
    // be alive.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace art
