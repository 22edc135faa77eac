// The interface's scenes: the twilight backdrops of the screens, the game's lettering, the mist
// over the map's sections and the traveller who walks it, the emblems of the ten chapters and
// the seven artifacts at their three levels; and the scenery they share with the story pictures.
#include <algorithm>
#include <cmath>

#include "tools/artgen/gem.h"
#include "tools/contentgen/interface/gui_art.h"
#include "tools/contentgen/files/map_layout.h"

namespace gui_content {

using art::canvas;
using art::rgba;

// --- scenery --------------------------------------------------------------------------------

namespace {

// The four colours run from the top of the picture to its bottom edge; paint_sky blends each into
// the next.
struct sky_colours {
    rgba top, middle, low, horizon;
    // Whether paint_sky goes on to scatter stars once the gradient is down; storm and dawn leave
    // them out.
    bool stars;
};

// The default case serves the night and any kind without a case of its own, so a new sky gets the
// palette's night colours and stars until it is given a line here.
sky_colours colours_of(sky kind) {
    switch (kind) {
    case sky::dusk: return {art::hex(0x1A1F4E), art::hex(0x46367A), art::hex(0xA0577A), art::hex(0xF2A660), true};
    case sky::storm: return {art::hex(0x15131F), art::hex(0x2E2940), art::hex(0x4D4660), art::hex(0x776C84), false};
    case sky::dawn: return {art::hex(0x23487A), art::hex(0x5A86BC), art::hex(0xE8B48E), art::hex(0xFFE2A8), false};
    default: return {palette::night_top, palette::night_middle, palette::night_low, art::hex(0xC07A8E), true};
    }
}

// An eased step from 0 at `a` to 1 at `b`, level at both ends. Values outside the range are
// clamped, so x beyond `b` gives exactly 1; a quarter of the way along, t = 0.25 gives 0.0625 *
// 2.5 = 0.156. The two bounds must differ, since their distance is the divisor.
double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

// Colours the whole canvas pixel by pixel and then draws the stars over it, so it has to come
// before anything else in a scene. The same seed drives the veils, the grain and the stars, and a
// given seed and size repeat the same sky.
void paint_sky(canvas& c, sky kind, uint32_t seed) {
    const sky_colours k = colours_of(kind);
    const double h = c.height(), w = c.width();
    art::paint_pixels(c, [&](double x, double y) {
        const double t = y / h;
        // Three blends that meet at 0.45 and 0.75 of the height. Each starts from the colour the
        // one before ended on, and the easing is level there, so no edge shows at the joins. At t
        // = 0.6 the weight is smoothstep(0.45, 0.75, 0.6) = 0.5, half middle and half low.
        rgba col = t < 0.45 ? art::mix(k.top, k.middle, smoothstep(0.0, 0.45, t))
                            : t < 0.75 ? art::mix(k.middle, k.low, smoothstep(0.45, 0.75, t))
                                       : art::mix(k.low, k.horizon, smoothstep(0.75, 1.0, t));
        // Veils of light drifting across the upper sky.
        const double band = art::fractal_noise(x / 260.0, y / 90.0, 4, seed);
        // Noise up to 0.45 gives no veil, and the rest is stretched over 0 to 1 and squared: 0.725
        // becomes 0.5, then 0.25. The max must come before the power, because squaring would turn
        // the negative values into veils too. The last factor is full down to 0.2 of the height
        // and zero from 0.7 on.
        const double veil = std::pow(std::max(0.0, band - 0.45) / 0.55, 2.0) * (1.0 - smoothstep(0.2, 0.7, t));
        col = art::mix(col, kind == sky::storm ? art::hex(0x8880A0) : art::hex(0x7FB8D8), 0.22 * veil);
        // A soft grain, so that the gradient never bands.
        const double grain = art::value_noise(x / 2.0, y / 2.0, seed + 3) - 0.5;
        return art::shade(col, 0.015 * grain);
    });
    if (!k.stars)
        return;
    cairo_t* cr = c.cr();
    scatter s(seed);
    // The count follows the area, so the stars are equally dense at any size: 1280 by 720 gives
    // 921600 / 2600, cut to 354.
    const int count = int(w * h / 2600.0);
    for (int i = 0; i < count; ++i) {
        // The power draws the stars towards the top: 0.5 becomes about 0.33, which puts the star
        // at 0.23 of the height. The factor 0.7 keeps them out of the bright band at the horizon.
        const double x = s.next() * w, y = std::pow(s.next(), 1.6) * h * 0.7;
        // Stars fade as they near the horizon. At the lowest place they can have, 0.7 of the
        // height, the factor is still 1 - 0.875 = 0.125, so the alpha stays above zero.
        const double size = s.between(0.4, 1.5), bright = s.between(0.35, 1.0) * (1.0 - y / (h * 0.8));
        cairo_arc(cr, x, y, size, 0.0, 2.0 * M_PI);
        art::set_colour(cr, rgba{1.0, 0.97, 0.9, bright});
        cairo_fill(cr);
        // About one star in 25 gets rays. Only those take a further number from the scatter, so
        // changing this threshold also moves the stars that come after.
        if (s.next() < 0.04)
            art::twinkle(cr, x, y, s.between(5.0, 10.0), rgba{1.0, 0.96, 0.85, 0.8 * bright}, 0.2);
    }
}

// Draws the halo first, so that the disc covers its centre. With `sun` set the halo is wider and
// warmer and the disc stays plain.
void paint_moon(canvas& c, double cx, double cy, double r, bool sun) {
    cairo_t* cr = c.cr();
    art::soft_glow(cr, cx, cy, r * (sun ? 6.0 : 4.5), sun ? rgba{1.0, 0.85, 0.55, 0.55} : rgba{0.85, 0.88, 1.0, 0.35});
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * M_PI);
    // The sun's gradient is centred on the disc. The moon's starts 0.3 r up and to the left, which
    // leaves the shade on its lower right edge.
    if (sun)
        art::set_radial(cr, cx, cy, r, {{0.0, art::hex(0xFFFBE8)}, {0.8, art::hex(0xFFE6A0)}, {1.0, art::hex(0xFFC870)}});
    else
        art::set_radial(cr, cx - r * 0.3, cy - r * 0.3, 0.0, cx, cy, r,
                        {{0.0, art::hex(0xFFFDF2)}, {0.7, art::hex(0xEDE6D2)}, {1.0, art::hex(0xC8C0B4)}});
    cairo_fill(cr);
    cairo_restore(cr);
    if (sun)
        return;
    // The seed is fixed, so each moon has the same patches, scaled by its radius. A patch reaches
    // at most 0.7 + 0.18 = 0.88 r from the centre, so it stays on the disc without a clip.
    scatter s(5);
    for (int i = 0; i < 6; ++i) {
        const double a = s.between(0.0, 2.0 * M_PI), d = s.between(0.1, 0.7) * r;
        cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), s.between(0.08, 0.18) * r, 0.0, 2.0 * M_PI);
        art::set_colour(cr, rgba{0.6, 0.58, 0.55, 0.18});
        cairo_fill(cr);
    }
}

// Fills everything from a wavy crest down to the bottom edge, which hides whatever was painted
// there; ranges must therefore be painted from the farthest to the nearest. `ridge` is the crest's
// mean height as a y in pixels, and `swell` is roughly the most it rises or falls from there.
void paint_hills(canvas& c, double ridge, double swell, const rgba& colour, uint32_t seed) {
    const double w = c.width(), h = c.height();
    scatter s(seed);
    // Dividing by the width makes these numbers count waves across the picture: 1.2 to 2.2 long
    // ones and 3 to 5 short ones, however wide the canvas is.
    const double f1 = s.between(1.2, 2.2) / w * 2.0 * M_PI, f2 = s.between(3.0, 5.0) / w * 2.0 * M_PI;
    const double p1 = s.between(0.0, 6.0), p2 = s.between(0.0, 6.0);
    const auto top = [&](double x) {
        return ridge + swell * (0.6 * std::sin(x * f1 + p1) + 0.3 * std::sin(x * f2 + p2)) +
               swell * 0.25 * (art::fractal_noise(x / 60.0, 0.5, 3, seed) - 0.5);
    };
    // The outline is kept as a shape because it is needed twice, for the fill and for the light on
    // its edge. It runs 2 pixels past the sides and the bottom, so that its other edges lie
    // outside the picture.
    const art::shape land = [&](cairo_t* cr) {
        cairo_move_to(cr, -2.0, h + 2.0);
        for (double x = -2.0; x <= w + 2.0; x += 4.0)
            cairo_line_to(cr, x, top(x));
        cairo_line_to(cr, w + 2.0, h + 2.0);
        cairo_close_path(cr);
    };
    cairo_t* cr = c.cr();
    cairo_save(cr);
    land(cr);
    art::set_linear(cr, 0.0, ridge - swell, 0.0, h, {{0.0, art::shade(colour, 0.12)}, {1.0, art::shade(colour, -0.35)}});
    cairo_fill(cr);
    cairo_restore(cr);
    // The shadow's colour is a lightened form of the hill's own, so it reads as a thin light along
    // the crest instead of a dark edge.
    art::inner_shadow(c, land, 0.0, 3.0, 3.0, art::with_alpha(art::shade(colour, 0.45), 0.5));
}

// Paints a soft band centred on `y` on a layer of its own and lays that over the scene, so the
// picture below shows through wherever the mist is thin.
void paint_mist(canvas& c, double y, double height, double alpha, uint32_t seed) {
    canvas layer(c.width(), c.height());
    art::paint_pixels(layer, [&](double px, double py) {
        const double d = std::abs(py - y) / (height / 2.0);
        const double n = art::fractal_noise(px / 180.0, py / 40.0, 3, seed);
        // The band is densest at its middle and gone at half its height to either side: a quarter
        // of the height away, d = 0.5 leaves 0.75. Without the max, the parabola would go negative
        // beyond the band. Noise of 0.5 gives a factor of 0.9, and higher noise can lift the
        // result above `alpha`.
        const double a = alpha * std::max(0.0, 1.0 - d * d) * (0.5 + 0.8 * n);
        return rgba{0.86, 0.84, 0.98, std::clamp(a, 0.0, 1.0)};
    });
    c.draw(layer, 0.0, 0.0);
}

// Builds a silhouette centred on `x` and standing on `ground`, then adds pennants and, when lit,
// windows. Every measure is multiplied by `scale` except the 2 pixels by which the walls reach
// below the ground line.
void paint_castle(canvas& c, double x, double ground, double scale, const rgba& colour, bool lit) {
    cairo_t* cr = c.cr();
    const double s = scale;
    // Measures before scaling: the offset of the tower's middle from the castle's, its width, the
    // height of its walls and the height of the roof above them.
    struct tower {
        double dx, w, h, roof;
    };
    const tower towers[] = {{-70, 22, 92, 34}, {-38, 30, 128, 46}, {0, 40, 170, 60}, {40, 28, 118, 42}, {70, 20, 84, 30}};
    cairo_save(cr);
    // The wall between the towers, with its battlements.
    cairo_rectangle(cr, x - 78 * s, ground - 62 * s, 156 * s, 62 * s + 2.0);
    // Thirteen teeth, 7 wide with gaps of 5. They start 70 above the ground and are 9 high, so
    // they sink 1 into the wall, whose top is at 62, and leave no seam.
    for (double bx = -78; bx < 78; bx += 12)
        cairo_rectangle(cr, x + bx * s, ground - 70 * s, 7 * s, 9 * s);
    // Walls, teeth, towers and roofs all go into one path that is filled once below. Their
    // outlines run the same way round, so under cairo's default winding rule the overlaps stay
    // solid; a piece drawn the other way would cut holes.
    for (const tower& t : towers) {
        const double left = x + (t.dx - t.w / 2) * s, top = ground - t.h * s;
        cairo_rectangle(cr, left, top, t.w * s, t.h * s + 2.0);
        cairo_move_to(cr, left - 3 * s, top);
        cairo_line_to(cr, left + t.w * s / 2, top - t.roof * s);
        cairo_line_to(cr, left + t.w * s + 3 * s, top);
        cairo_close_path(cr);
    }
    art::set_colour(cr, colour);
    cairo_fill(cr);
    // Pennants on the three tallest towers.
    for (int i : {1, 2, 3}) {
        // The indices depend on the order of the table above, so a tower added or moved there
        // means changing them too. The pole stands on the tip of the roof, at 170 + 60 = 230 above
        // the ground for the middle tower.
        const tower& t = towers[i];
        const double px = x + t.dx * s, py = ground - (t.h + t.roof) * s;
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px, py - 14 * s);
        cairo_set_line_width(cr, 1.2 * s);
        art::set_colour(cr, colour);
        cairo_stroke(cr);
        cairo_move_to(cr, px, py - 14 * s);
        cairo_line_to(cr, px + 11 * s, py - 10.5 * s);
        cairo_line_to(cr, px, py - 7 * s);
        cairo_close_path(cr);
        art::set_colour(cr, lit ? art::hex(0xC8404A) : art::shade(colour, 0.1));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (!lit)
        return;
    // The seed comes from the castle's position, so a castle keeps its pattern of lit windows as
    // long as it stays in place. `x` must not be negative, as such a value has no defined
    // conversion to an unsigned one.
    scatter sc(uint32_t(x * 3));
    for (const tower& t : towers) {
        for (int k = 0; k < 3; ++k) {
            // About a third of the windows stay dark. The three places lie at 0.3, 0.52 and 0.74
            // of the tower's height, below the roof.
            if (sc.next() < 0.35)
                continue;
            const double wx = x + t.dx * s, wy = ground - (t.h * (0.3 + 0.22 * k)) * s;
            art::soft_glow(cr, wx, wy, 9.0 * s, rgba{1.0, 0.78, 0.38, 0.5});
            cairo_rectangle(cr, wx - 2.2 * s, wy - 3.5 * s, 4.4 * s, 7 * s);
            art::set_colour(cr, art::hex(0xFFD98A));
            cairo_fill(cr);
        }
    }
}

// Draws the figure from back to front, with `feet` as the y of the ground and all measures
// multiplied by `scale`. At scale 1 the hood ends 64.5 above the feet and the lantern's glow at 60
// + 16 = 76.
void paint_traveller(canvas& c, double x, double feet, double scale) {
    cairo_t* cr = c.cr();
    const double s = scale;
    cairo_save(cr);
    // The shadow on the ground.
    cairo_save(cr);
    cairo_translate(cr, x, feet - 2 * s);
    cairo_scale(cr, 1.0, 0.3);
    cairo_arc(cr, 0.0, 0.0, 17 * s, 0.0, 2.0 * M_PI);
    // Restoring undoes the squashing but keeps the path, which cairo does not count as part of the
    // saved state. The circle is thus filled as a flat ellipse, 17 by 5.1 at scale 1.
    cairo_restore(cr);
    art::set_colour(cr, rgba{0.05, 0.02, 0.1, 0.35});
    cairo_fill(cr);
    // The staff and its lantern.
    cairo_move_to(cr, x + 15 * s, feet - 3 * s);
    cairo_line_to(cr, x + 13 * s, feet - 58 * s);
    cairo_set_line_width(cr, 2.6 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    art::set_colour(cr, art::hex(0x5A3818));
    cairo_stroke(cr);
    // The cloak.
    const art::shape cloak = [=](cairo_t* ctx) {
        cairo_move_to(ctx, x - 8 * s, feet - 50 * s);
        cairo_curve_to(ctx, x - 14 * s, feet - 30 * s, x - 19 * s, feet - 12 * s, x - 17 * s, feet - 3 * s);
        cairo_line_to(ctx, x + 14 * s, feet - 3 * s);
        cairo_curve_to(ctx, x + 15 * s, feet - 14 * s, x + 11 * s, feet - 32 * s, x + 8 * s, feet - 50 * s);
        cairo_close_path(ctx);
    };
    cloak(cr);
    art::set_linear(cr, x - 18 * s, 0.0, x + 16 * s, 0.0, {{0.0, art::hex(0x2B4FA8)}, {0.6, art::hex(0x1D3680)}, {1.0, art::hex(0x14245A)}});
    cairo_fill(cr);
    cairo_move_to(cr, x - 17 * s, feet - 5 * s);
    cairo_line_to(cr, x + 14 * s, feet - 5 * s);
    cairo_set_line_width(cr, 2.5 * s);
    // The gold's range is set around the hem's line, which lies at 5 above the feet, so the whole
    // sheen falls within this narrow stroke.
    set_gold(cr, feet - 7 * s, feet - 3 * s);
    cairo_stroke(cr);
    // The head in its hood.
    cairo_arc(cr, x, feet - 56 * s, 8.5 * s, 0.0, 2.0 * M_PI);
    art::set_colour(cr, art::hex(0x1D3680));
    cairo_fill(cr);
    // The face sits a little to the right of the hood's centre, so more of the hood shows on the
    // left and the traveller looks towards the lantern.
    cairo_arc(cr, x + 1.5 * s, feet - 55 * s, 5.5 * s, 0.0, 2.0 * M_PI);
    art::set_radial(cr, x, feet - 57 * s, 6 * s, {{0.0, art::hex(0xF8D4B0)}, {1.0, art::hex(0xD8A884)}});
    cairo_fill(cr);
    cairo_restore(cr);
    art::soft_glow(cr, x + 13 * s, feet - 60 * s, 16 * s, rgba{1.0, 0.8, 0.4, 0.75}, 0.15);
    cairo_arc(cr, x + 13 * s, feet - 60 * s, 3.2 * s, 0.0, 2.0 * M_PI);
    art::set_colour(cr, art::hex(0xFFF0C0));
    cairo_fill(cr);
}

// --- pictures -------------------------------------------------------------------------------

namespace {

// Darkens everything already on the canvas, so it goes last. The centre stays clear up to 0.35 of
// the shorter side, and full strength is only reached at 0.6 of the diagonal. The corners lie at
// 0.5 of it: at 1280 by 720 and strength 0.55 they get an alpha of about 0.42.
void vignette(canvas& c, double strength) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    art::set_radial(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.35, w / 2.0, h / 2.0, std::hypot(w, h) * 0.6,
                    {{0.0, rgba{0, 0, 0, 0}}, {1.0, rgba{0.02, 0.0, 0.06, strength}}});
    cairo_paint(cr);
}

// Each variant is layered from the sky to the nearest hills. Positions are fractions of the
// picture, but radii, swells and mist heights are in pixels, so another picture size changes the
// proportions. Each layer has its own seed, which keeps the ridges from repeating one another.
ImageLib::Image backdrop(const picture& p) {
    canvas c(p.width, p.height);
    const double w = p.width, h = p.height;
    switch (p.variant) {
    case 0:   // the main menu: the castle under the moon
        paint_sky(c, sky::night, 11);
        paint_moon(c, w * 0.89, h * 0.36, 38.0);
        paint_hills(c, h * 0.66, 40.0, art::hex(0x3A2C66), 21);
        paint_mist(c, h * 0.7, 70.0, 0.16, 3);
        paint_castle(c, w * 0.2, h * 0.78, 1.15, art::hex(0x1C1538), true);
        // This nearer range has its crest at about 0.77 of the height, just above the castle's
        // ground line at 0.78, so it must follow the castle to bury its foot.
        paint_hills(c, h * 0.77, 30.0, art::hex(0x231A48), 22);
        paint_mist(c, h * 0.86, 60.0, 0.12, 4);
        paint_hills(c, h * 0.9, 26.0, art::hex(0x140E2C), 23);
        break;
    case 1:   // the screens: a quieter sky over low hills
        paint_sky(c, sky::night, 12);
        paint_moon(c, w * 0.12, h * 0.14, 30.0);
        paint_hills(c, h * 0.74, 32.0, art::hex(0x34285E), 31);
        paint_mist(c, h * 0.8, 80.0, 0.14, 5);
        paint_hills(c, h * 0.86, 24.0, art::hex(0x1C1440), 32);
        break;
    default:  // the story and the levels: dusk over the realm
        paint_sky(c, sky::dusk, 13);
        // The sun stands close to the ridge painted next, which covers its lower part and makes it
        // look as if it were setting.
        paint_moon(c, w * 0.5, h * 0.68, 60.0, true);
        paint_hills(c, h * 0.7, 30.0, art::hex(0x4A3B78), 41);
        paint_castle(c, w * 0.78, h * 0.78, 0.9, art::hex(0x2A2050), true);
        paint_mist(c, h * 0.76, 60.0, 0.14, 6);
        paint_hills(c, h * 0.77, 24.0, art::hex(0x2C2254), 42);
        paint_hills(c, h * 0.92, 20.0, art::hex(0x180F34), 43);
        break;
    }
    vignette(c, 0.55);
    return c.to_image();
}

// The game's logo, as the loading screen shows it, over the menu's subtitle.
ImageLib::Image logo(const picture& p) {
    canvas c(p.width, p.height);
    draw_velmora_logo(c, p.width / 2.0, 136.0, 66.0);
    const lettering subtitle{serif_italic, 25.0};
    // The dark copy, 2 pixels to the right and below, must come first to lie as a shadow under the
    // light one. The subtitle keeps its distance from the bottom edge, while the logo is placed
    // from the top.
    draw_text(c.cr(), "A Tale of Lost Words", subtitle, p.width / 2.0 + 2.0, p.height - 16.0, art::hex(0x08021A, 0.7));
    draw_text(c.cr(), "A Tale of Lost Words", subtitle, p.width / 2.0, p.height - 18.0, art::hex(0xFFF0D0));
    return c.to_image();
}

// The mist over a land of the map: thick over its own ground, thinning to nothing where the
// neighbouring lands take over, so that the mists of the lands ahead lie as one bank.
ImageLib::Image map_cover(const picture& p) {
    canvas c(p.width, p.height);
    // The clamp keeps the index within the table of lands, from 0 to map_lands - 1.
    const map_land& land = map_lands_layout()[size_t(std::clamp(p.variant, 0, map_lands - 1))];
    const uint32_t seed = 100u + uint32_t(p.variant);
    art::paint_pixels(c, [&](double x, double y) {
        // The share and the noise are taken at places on the map, not in the picture, so the
        // land's offset is added to each pixel.
        const double share = map_land_share(p.variant, land.x + x, land.y + y);
        const double n = art::fractal_noise((land.x + x) / 70.0, (land.y + y) / 70.0, 4, seed);
        // The mist is at full strength from a share of 0.85 up, the noise thins it to no less than
        // 0.45 of that, and 0.93 is the most it can reach. With a share of 0.425 and noise of 0.5
        // the alpha is 0.5 * 0.75 * 0.93, about 0.35.
        const double a = smoothstep(0.0, 0.85, share) * std::clamp(0.75 + 0.6 * (n - 0.5), 0.0, 1.0) * 0.93;
        return art::mix(rgba{0.7, 0.7, 0.86, a}, rgba{0.97, 0.96, 1.0, a}, n);
    });
    return c.to_image();
}

ImageLib::Image hero(const picture& p) {
    canvas c(p.width, p.height);
    // 76 is the height of the traveller with the lantern's glow at scale 1, so the division fits
    // the whole figure to the picture.
    paint_traveller(c, p.width / 2.0 - 2.0, p.height - 1.0, p.height / 76.0);
    return c.to_image();
}

ImageLib::Image hero_glow(const picture& p) {
    canvas c(p.width, p.height);
    art::soft_glow(c.cr(), p.width / 2.0, p.height / 2.0, p.width / 2.0, rgba{1.0, 0.86, 0.5, 0.7}, 0.1);
    return c.to_image();
}

// The symbol of a chapter, white, centred on (cx, cy) within `r`.
void emblem_symbol(cairo_t* cr, int chapter, double cx, double cy, double r) {
    // Only lays down a path; the caller chooses the colour and fills it, which lets emblem use one
    // symbol for both shadow and face. The moon also changes the fill rule, so the call belongs
    // between a save and a restore.
    switch (chapter) {
    case 0:   // moon
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_arc(cr, cx, cy, r, 0.0, 2.0 * M_PI);
        cairo_arc(cr, cx + r * 0.45, cy - r * 0.3, r * 0.85, 0.0, 2.0 * M_PI);
        break;
    case 1:   // leaf
        cairo_move_to(cr, cx - r, cy + r);
        cairo_curve_to(cr, cx - r, cy - r * 0.4, cx - r * 0.2, cy - r, cx + r, cy - r);
        cairo_curve_to(cr, cx + r, cy + r * 0.2, cx + r * 0.4, cy + r, cx - r, cy + r);
        cairo_close_path(cr);
        break;
    case 2:   // tower: a keep with its battlements and a gate
        cairo_move_to(cr, cx - r * 0.6, cy + r);
        cairo_line_to(cr, cx - r * 0.6, cy - r * 0.85);
        for (int k = 0; k < 3; ++k) {
            const double x = cx - r * 0.6 + k * r * 0.48;
            cairo_line_to(cr, x + r * 0.24, cy - r * 0.85);
            cairo_line_to(cr, x + r * 0.24, cy - r * 0.55);
            cairo_line_to(cr, x + r * 0.48, cy - r * 0.55);
            cairo_line_to(cr, x + r * 0.48, cy - r * 0.85);
        }
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.6, cy + r);
        cairo_line_to(cr, cx + r * 0.22, cy + r);
        // With y pointing down, cairo's angles grow clockwise, so the negative arc from 0 to pi
        // passes over the top and gives the gate its arch. A plain cairo_arc would sag below it.
        cairo_arc_negative(cr, cx, cy + r * 0.4, r * 0.22, 0.0, M_PI);
        cairo_line_to(cr, cx - r * 0.22, cy + r);
        cairo_close_path(cr);
        break;
    case 3:   // waves
        for (int i = 0; i < 2; ++i) {
            const double y = cy - r * 0.3 + i * r * 0.7;
            cairo_move_to(cr, cx - r, y);
            // The upper edge runs left to right in four arches, each r / 2 wide, which together
            // span the 2 r of the symbol.
            for (int k = 0; k < 4; ++k)
                cairo_curve_to(cr, cx - r + (k + 0.25) * r / 2, y - r * 0.35, cx - r + (k + 0.75) * r / 2, y - r * 0.35,
                               cx - r + (k + 1) * r / 2, y);
            cairo_line_to(cr, cx + r, y + r * 0.25);
            // The lower edge comes back from right to left, 0.25 r further down and with flatter
            // arches, so that each wave closes into a ribbon.
            for (int k = 3; k >= 0; --k)
                cairo_curve_to(cr, cx - r + (k + 0.75) * r / 2, y - r * 0.1, cx - r + (k + 0.25) * r / 2, y - r * 0.1,
                               cx - r + k * r / 2, y + r * 0.25);
            cairo_close_path(cr);
        }
        break;
    case 4: { // sun
        cairo_arc(cr, cx, cy, r * 0.48, 0.0, 2.0 * M_PI);
        art::polygon(cr, art::star_points(12, cx, cy, r, r * 0.6));
        break;
    }
    case 5:   // star
        art::polygon(cr, art::star_points(5, cx, cy, r, r * 0.42));
        break;
    case 6:   // snowflake
        // Three bars through the centre, turned by 60 degrees each, make the six arms. The
        // transformation is undone after each bar, but the path collected so far remains.
        for (int k = 0; k < 3; ++k) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, k * M_PI / 3);
            cairo_rectangle(cr, -r, -r * 0.1, 2 * r, r * 0.2);
            cairo_restore(cr);
        }
        break;
    case 7:   // mountain
        cairo_move_to(cr, cx - r, cy + r * 0.7);
        cairo_line_to(cr, cx - r * 0.25, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.15, cy - r * 0.05);
        cairo_line_to(cr, cx + r * 0.45, cy - r * 0.45);
        cairo_line_to(cr, cx + r, cy + r * 0.7);
        cairo_close_path(cr);
        break;
    case 8:   // flame
        cairo_move_to(cr, cx, cy - r);
        cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.1, cx + r * 0.8, cy + r, cx, cy + r);
        cairo_curve_to(cr, cx - r * 0.8, cy + r, cx - r * 0.9, cy, cx - r * 0.2, cy - r * 0.3);
        cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.1, cx + r * 0.1, cy - r * 0.5, cx, cy - r);
        cairo_close_path(cr);
        break;
    default:  // crown
        cairo_move_to(cr, cx - r, cy + r * 0.6);
        cairo_line_to(cr, cx - r, cy - r * 0.5);
        cairo_line_to(cr, cx - r * 0.5, cy);
        cairo_line_to(cr, cx, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.5, cy);
        cairo_line_to(cr, cx + r, cy - r * 0.5);
        cairo_line_to(cr, cx + r, cy + r * 0.6);
        cairo_close_path(cr);
        break;
    }
}

// Variants 0 to 9 are the chapters' badges, built up as mount, symbol and shine; from 10 on only a
// dashed ring is drawn.
ImageLib::Image emblem(const picture& p) {
    canvas c(p.width, p.height);
    const double cx = p.width / 2.0, cy = p.height / 2.0 - 1.0, r = p.width / 2.0 - 4.0;
    cairo_t* cr = c.cr();
    if (p.variant >= 10) {   // an empty place for an emblem still to be won
        cairo_arc(cr, cx, cy, r - 2.0, 0.0, 2.0 * M_PI);
        art::set_colour(cr, art::hex(0x0A0620, 0.35));
        // Filling with preserve keeps the circle, so the dashed stroke below follows the same
        // outline.
        cairo_fill_preserve(cr);
        const double dash[] = {4.0, 4.0};
        cairo_set_dash(cr, dash, 2, 0.0);
        cairo_set_line_width(cr, 2.0);
        art::set_colour(cr, art::with_alpha(palette::gold, 0.55));
        cairo_stroke(cr);
        return c.to_image();
    }
    // Indexed by chapter, in the order of the cases in emblem_symbol. Another chapter needs a
    // colour here, a symbol there and a higher limit in the test above.
    static const uint32_t jewels[] = {0x6E7FD8, 0x3DA84E, 0x7A86A0, 0x2AA6B8, 0xF08A2A,
                                      0x9A4FD0, 0x76B8F0, 0x9A6A40, 0xD63A3A, 0xC89A20};
    const rgba jewel = art::hex(jewels[p.variant]);
    const art::shape badge = circle(cx, cy, r), face = circle(cx, cy, r - 4.0);
    // The callback only sets the colours of the face; the two circles passed along give the outer
    // edge and the inner face, 4 pixels apart.
    gilded(c, badge, face, cy - r, cy + r, 2.0, [=](cairo_t* ctx) {
        art::set_radial(ctx, cx - r * 0.3, cy - r * 0.35, 0.0, cx, cy, r,
                        {{0.0, art::shade(jewel, 0.45)}, {0.6, jewel}, {1.0, art::shade(jewel, -0.45)}});
    });
    cairo_save(cr);
    // The first copy of the symbol is dark and 1.2 pixels lower, so a thin shadow remains visible
    // under the light copy that follows.
    cairo_translate(cr, 0.0, 1.2);
    emblem_symbol(cr, p.variant, cx, cy, r * 0.52);
    art::set_colour(cr, rgba{0.05, 0.02, 0.1, 0.45});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    emblem_symbol(cr, p.variant, cx, cy, r * 0.52);
    art::set_linear(cr, 0.0, cy - r * 0.5, 0.0, cy + r * 0.5, {{0.0, rgba{1, 1, 1, 1}}, {1.0, art::hex(0xF4E8C8)}});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // The shine's circle reaches up to 1.35 r above the centre, past the rim, so it is clipped to
    // the face. Its gradient fades out at the centre line, and it comes last so as to lie over the
    // symbol too.
    face(cr);
    cairo_clip(cr);
    cairo_arc(cr, cx, cy - r * 0.55, r * 0.8, 0.0, 2.0 * M_PI);
    art::set_linear(cr, 0.0, cy - r, 0.0, cy, {{0.0, rgba{1, 1, 1, 0.35}}, {1.0, rgba{1, 1, 1, 0.0}}});
    cairo_fill(cr);
    cairo_restore(cr);
    return c.to_image();
}

// An artifact: its jewel set in a gold mount, with a pip for each level and a halo that grows
// with it; pointed at, it lights up. State 2 is the empty mount of a place not won yet.
ImageLib::Image artifact(const picture& p) {
    canvas c(p.width, p.height);
    // Three variants in a row belong to one artifact: 14 gives k = 4 and level = 2, the star cut
    // at its highest level. With seven entries in each table, the variant must lie between 0 and
    // 20.
    const int k = p.variant / 3, level = p.variant % 3;
    static const art::gem_cut cuts[] = {art::gem_cut::round, art::gem_cut::hexagon, art::gem_cut::trillion,
                                        art::gem_cut::kite,  art::gem_cut::star,    art::gem_cut::pearl,
                                        art::gem_cut::emerald};
    static const uint32_t colours[] = {0x3DBA5A, 0xF08A2A, 0xD63A3A, 0x3A7BDB, 0x9A4FD0, 0xF2F0FF, 0xFFBE1A};
    const double cx = p.width / 2.0, cy = p.height / 2.0 - 5.0, r = p.width * 0.36;
    const art::shape mount = circle(cx, cy, r), seat = circle(cx, cy, r - 3.5);
    if (p.state == 2) {
        gilded(c, mount, seat, cy - r, cy + r, 2.0, [=](cairo_t* ctx) {
            art::set_radial(ctx, cx, cy, r, {{0.0, art::hex(0xD8CCAE)}, {1.0, art::hex(0xB8A888)}});
        });
        return c.to_image();
    }
    cairo_t* cr = c.cr();
    // The halo goes under the mount, so only what passes the rim is seen. It grows from 1.1 r with
    // alpha 0.25 at level 0 to 1.54 r with 0.55 at level 2; any non-zero state widens it by a
    // quarter and adds 0.3.
    art::soft_glow(cr, cx, cy, r * (1.1 + 0.22 * level) * (p.state ? 1.25 : 1.0),
                   art::with_alpha(art::shade(art::hex(colours[k]), 0.4), 0.25 + 0.15 * level + (p.state ? 0.3 : 0.0)));
    gilded(c, mount, seat, cy - r, cy + r, 2.0, [=](cairo_t* ctx) {
        art::set_radial(ctx, cx, cy, r, {{0.0, art::hex(0x2A2050)}, {1.0, art::hex(0x100A28)}});
    });
    art::draw_gem(c, {cuts[k], art::hex(colours[k])}, cx, cy, r * 0.78, p.state ? 0.4 : -1.0);
    // Level 0 already has one pip. Subtracting half the level centres the row: the offsets are 0
    // for level 0, -5.5 and 5.5 for level 1, and -11, 0 and 11 for level 2.
    for (int i = 0; i <= level; ++i) {
        const double px = cx + (i - level / 2.0) * 11.0, py = p.height - 7.0;
        art::polygon(cr, art::star_points(5, px, py, 5.0, 2.2));
        set_gold(cr, py - 5.0, py + 5.0);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        art::set_colour(cr, palette::gold_deep);
        cairo_stroke(cr);
    }
    return c.to_image();
}

ImageLib::Image spark(const picture& p) {
    canvas c(p.width, p.height);
    art::twinkle(c.cr(), p.width / 2.0, p.height / 2.0, p.width / 2.0, rgba{1, 1, 0.9, 1}, 0.0);
    return c.to_image();
}

} // namespace

// Hands the picture to the painter of its kind, each of which makes its own canvas and returns the
// finished image. Any kind without a case here is drawn as a spark, so a new one must be added to
// the switch.
ImageLib::Image draw_scene(const picture& p) {
    switch (p.kind) {
    case picture_kind::backdrop: return backdrop(p);
    case picture_kind::logo: return logo(p);
    case picture_kind::map_cover: return map_cover(p);
    case picture_kind::hero: return hero(p);
    case picture_kind::hero_glow: return hero_glow(p);
    case picture_kind::emblem: return emblem(p);
    case picture_kind::artifact: return artifact(p);
    default: return spark(p);
    }
}

} // namespace gui_content
