// The artifacts' pictures beside the board: for each of the seven artifacts and each of its three
// levels an idle icon (its jewel in the colour that charges it, dimmed, in a small gold mount) and
// an active icon (the same gem lit, in a larger mount with a halo), both with a star pip per
// level as on the artifact screen; and the holder, a dark plate in a gold ring that a ready
// artifact sits on.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/gem.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr double pi = std::numbers::pi;

// The artifacts' jewels as the artifact screen shows them, green to white and gold.
const art::gem_style gems[] = {
    {art::gem_cut::round, hex(0x3DBA5A)}, {art::gem_cut::hexagon, hex(0xF08A2A)}, {art::gem_cut::trillion, hex(0xD63A3A)},
    {art::gem_cut::kite, hex(0x3A7BDB)},  {art::gem_cut::star, hex(0x9A4FD0)},    {art::gem_cut::pearl, hex(0xF2F0FF)},
    {art::gem_cut::emerald, hex(0xFFBE1A)},
};

void gold_ring(art::canvas& c, double cx, double cy, double r, double width, bool lit) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * pi);
    cairo_set_line_width(cr, width);
    const double a = lit ? 1.0 : 0.75;
    art::set_linear(cr, cx - r, cy - r, cx + r, cy + r,
                    {{0.0, hex(0xFFF3B8, a)}, {0.4, hex(0xF0C04C, a)}, {0.75, hex(0xC78A22, a)}, {1.0, hex(0x8A5410, a)}});
    cairo_stroke(cr);
}

void level_pips(cairo_t* cr, double cx, double y, int level, double size) {
    for (int i = 0; i <= level; ++i) {
        const double px = cx + (i - level / 2.0) * size * 2.1;
        art::polygon(cr, art::star_points(5, px, y, size, size * 0.45));
        art::set_linear(cr, 0.0, y - size, 0.0, y + size, {{0.0, hex(0xFFF3B8)}, {1.0, hex(0xC78A22)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.7);
        art::set_colour(cr, hex(0x6A400C));
        cairo_stroke(cr);
    }
}

ImageLib::Image icon(int k, int level, bool active) {
    const int size = active ? artifact_active_size : artifact_idle_size;
    art::canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0, cy = size / 2.0 - size * 0.04, r = size * 0.38;
    if (active)
        art::soft_glow(cr, cx, cy, r * (1.25 + 0.1 * level), art::with_alpha(gems[k].colour, 0.45 + 0.12 * level));
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * pi);
    art::set_radial(cr, cx, cy, r, {{0.0, hex(0x2A2050)}, {1.0, hex(0x100A28)}});
    cairo_fill(cr);
    art::gem_style gem = gems[k];
    if (!active)
        gem.colour = art::mix(art::shade(gem.colour, 0.25), hex(0x606070), 0.35);
    art::draw_gem(c, gem, cx, cy, r * 0.8, active ? 0.4 : -1.0);
    gold_ring(c, cx, cy, r, active ? 3.5 : 2.5, active);
    level_pips(cr, cx, size - size * 0.09, level, active ? 4.5 : 3.0);
    return c.to_image();
}

ImageLib::Image holder() {
    constexpr int size = artifact_holder_size;
    art::canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0, cy = size / 2.0, r = size / 2.0 - 7.0;
    const art::shape disc = [=](cairo_t* p) { cairo_arc(p, cx, cy, r, 0.0, 2.0 * pi); };
    art::outer_glow(c, disc, 5.0, hex(0x000000, 0.5));
    disc(cr);
    art::set_radial(cr, cx - 8.0, cy - 10.0, 2.0, cx, cy, r, {{0.0, hex(0x3A4A7A, 0.95)}, {1.0, hex(0x0C1230, 0.95)}});
    cairo_fill(cr);
    art::inner_shadow(c, disc, 1.5, 2.5, 4.0, hex(0x000000, 0.6));
    gold_ring(c, cx, cy, r, 5.0, true);
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4.0;
        art::soft_glow(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 3.5, hex(0xFFF3B8, 0.9));
    }
    return c.to_image();
}

} // namespace

std::string artifact_icon_name(int k, int level, bool active) {
    return "content/image/artifact/" + std::string(active ? "active_" : "idle_") + std::to_string(k) + "_" +
           std::to_string(level) + ".png";
}

const char* artifact_holder_name() { return "content/image/artifact/holder.png"; }

const std::vector<art_image>& artifact_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        list.push_back({artifact_holder_name(), holder});
        for (int k = 0; k < 7; ++k)
            for (int level = 0; level < 3; ++level)
                for (const bool active : {false, true})
                    list.push_back({artifact_icon_name(k, level, active), [=] { return icon(k, level, active); }});
        return list;
    }();
    return images;
}
