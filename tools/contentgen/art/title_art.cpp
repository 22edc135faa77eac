// The loading screen's images. The player sees, in this order: the team's splash, a moonlit
// landscape with the game's promise, the Velmora logo over the night sky, and then the loading
// scene: a stone moon gate at dawn, veiled in night at first, with a golden medallion at its
// centre and twelve gem sockets in its stone. As the gems light up the night veil lifts; at the end
// the medallion's iris opens and the Heart of Velmora settles into it.
//
// Every image is 1024 x 768 or a sprite placed by the layout of title_layout.h. Lettering is set
// with DejaVu fonts through FreeType, so the output does not depend on the machine's font setup.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/gem.h"
#include "tools/artgen/paint.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/title_layout.h"

namespace {

using art::hex;
using art::point;
using art::rgba;
namespace layout = title_layout;

constexpr double pi = std::numbers::pi;
constexpr int W = layout::screen_width;
constexpr int H = layout::screen_height;

// The faces of Debian's fonts-dejavu-core; the captions lean the plain serif by a shear.
struct typeface {
    const char* file;
    double slant;   // horizontal shift per unit of height
};
const typeface serif_bold = {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", 0.0};
const typeface serif_italic = {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", 0.2};
const typeface sans = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0.0};

// The gold of the lettering and the medallion, from its lit edge to its deep shade.
const rgba gold_light = hex(0xFFF1B8);
const rgba gold = hex(0xF0BE52);
const rgba gold_deep = hex(0x8A5410);
const rgba gold_outline = hex(0x2A1604);

// A small deterministic generator for scattering stars and windows.
class scatter {
public:
    explicit scatter(uint32_t seed) : m_state(seed) {}
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return double(m_state >> 8) / double(1u << 24);
    }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    uint32_t m_state;
};

// Paints with `paint` on a patch of w x h pixels whose top-left corner lies at (x, y) of the
// target, then lays the patch over it. The art library's soft effects work on a whole canvas, so
// small things drawn this way cost their own few pixels, not the screen's.
void on_patch(art::canvas& target, int x, int y, int w, int h, const std::function<void(art::canvas&)>& paint) {
    art::canvas patch(w, h);
    paint(patch);
    target.draw(patch, x, y);
}

// --- Lettering --------------------------------------------------------------------------------

// Selects the face at `size` pixels, unhinted so that the shapes scale smoothly.
void use_font(cairo_t* cr, const typeface& font, double size) {
    cairo_set_font_face(cr, art::font_face(font.file));
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, size, 0.0, -font.slant * size, size, 0.0, 0.0);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// The width of `text` set with `tracking` pixels between its letters.
double tracked_width(cairo_t* cr, const std::string& text, double tracking) {
    double width = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.substr(i, 1).c_str(), &extents);
        width += extents.x_advance + (i + 1 < text.size() ? tracking : 0.0);
    }
    return width;
}

// Adds the letters of `text` to the path, the baseline starting at (x, y).
void tracked_path(cairo_t* cr, const std::string& text, double x, double y, double tracking) {
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string letter = text.substr(i, 1);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, letter.c_str());
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter.c_str(), &extents);
        x += extents.x_advance + tracking;
    }
}

// A line of text centred on cx with its baseline at y, over a soft shadow.
void caption(art::canvas& target, const typeface& font, double size, const std::string& text, double cx, double y,
             const rgba& colour, double tracking = 0.0) {
    use_font(target.cr(), font, size);
    const double width = tracked_width(target.cr(), text, tracking);
    const int margin = int(size);
    const int left = int(std::floor(cx - width / 2.0)) - margin, top = int(std::floor(y - size)) - margin;
    on_patch(target, left, top, int(width) + 2 * margin, int(size * 1.4) + 2 * margin, [&](art::canvas& patch) {
        const double x = cx - width / 2.0 - left, baseline = y - top;
        const art::shape letters = [&](cairo_t* c) {
            use_font(c, font, size);
            tracked_path(c, text, x, baseline, tracking);
        };
        art::drop_shadow(patch, letters, 0.0, size * 0.06, size * 0.12, hex(0x000000, 0.8));
        letters(patch.cr());
        art::set_colour(patch.cr(), colour);
        cairo_fill(patch.cr());
    });
}

// The Velmora logo's lettering and gems, drawn on a canvas that holds them with their glow.
// How the name is set for capitals of height `cap`: "VELM", the gem in place of the O, "RA".
struct logo_setting {
    double size;         // of the font
    double tracking;     // between letters
    double gem_radius;
    double gap;          // between the gem and its neighbours
    double left_width;   // of "VELM"
    double total;        // of the whole name
};

logo_setting set_logo(cairo_t* cr, double cap) {
    logo_setting s;
    s.size = cap / 0.73;   // DejaVu Serif's capitals stand at 0.73 of the em
    s.tracking = cap * 0.08;
    s.gem_radius = cap * 0.56;
    s.gap = cap * 0.12;
    use_font(cr, serif_bold, s.size);
    s.left_width = tracked_width(cr, "VELM", s.tracking);
    s.total = s.left_width + 2.0 * (s.gap + s.gem_radius) + tracked_width(cr, "RA", s.tracking);
    return s;
}

void draw_logo(art::canvas& target, double cx, double baseline, double cap) {
    cairo_t* cr = target.cr();
    const logo_setting set = set_logo(cr, cap);
    const double size = set.size, tracking = set.tracking, gem_radius = set.gem_radius, gap = set.gap;
    const double left_width = set.left_width, total = set.total;
    const std::string left = "VELM", right = "RA";
    const double x0 = cx - total / 2.0;
    const double gem_x = x0 + left_width + gap + gem_radius;
    const double gem_y = baseline - cap / 2.0;
    const double right_x = gem_x + gem_radius + gap;

    const art::shape letters = [&](cairo_t* c) {
        use_font(c, serif_bold, size);
        tracked_path(c, left, x0, baseline, tracking);
        tracked_path(c, right, right_x, baseline, tracking);
    };
    const art::shape name = [&](cairo_t* c) {
        letters(c);
        cairo_new_sub_path(c);
        cairo_arc(c, gem_x, gem_y, gem_radius, 0.0, 2.0 * pi);
    };

    // A violet halo, the shadow the lettering casts, then its dark outline and the gold.
    art::outer_glow(target, name, cap * 0.35, hex(0x9B5CFF, 0.55));
    art::drop_shadow(target, name, 0.0, cap * 0.07, cap * 0.08, hex(0x05020E, 0.85));
    letters(cr);
    art::set_colour(cr, gold_outline);
    cairo_set_line_width(cr, cap * 0.075);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    letters(cr);
    art::set_linear(cr, 0.0, baseline - cap, 0.0, baseline,
                    {{0.0, gold_light}, {0.45, gold}, {0.55, hex(0xD89A2E)}, {1.0, gold_deep}});
    cairo_fill(cr);
    // The bevel: light held along the top edges, shade along the bottom ones.
    art::inner_shadow(target, letters, 0.0, cap * 0.035, cap * 0.02, hex(0xFFFFFF, 0.55));
    art::inner_shadow(target, letters, 0.0, -cap * 0.04, cap * 0.03, hex(0x4A2A04, 0.5));
    art::glint(target, letters, 0.38, cap * 0.12, 1.0, 0.35, hex(0xFFFFFF, 0.35));

    // The O: a gold setting and the gem.
    cairo_arc(cr, gem_x, gem_y, gem_radius, 0.0, 2.0 * pi);
    art::set_linear(cr, gem_x - gem_radius, gem_y - gem_radius, gem_x + gem_radius, gem_y + gem_radius,
                    {{0.0, gold_light}, {0.5, gold}, {1.0, gold_deep}});
    cairo_fill_preserve(cr);
    art::set_colour(cr, gold_outline);
    cairo_set_line_width(cr, cap * 0.05);
    cairo_stroke(cr);
    art::draw_gem(target, {art::gem_cut::round, hex(0xA546FF)}, gem_x, gem_y, gem_radius * 0.84, 0.3);
    art::twinkle(cr, gem_x - gem_radius * 0.42, gem_y - gem_radius * 0.45, gem_radius * 0.7, hex(0xFFFFFF, 0.95),
                 pi / 8.0);

    // The flourish beneath: two tapering gold lines from three small gems outward.
    const double line_y = baseline + cap * 0.32;
    const double reach = total * 0.46;
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * cap * 0.55, line_y);
        cairo_curve_to(cr, cx + side * reach * 0.4, line_y - cap * 0.05, cx + side * reach * 0.75, line_y + cap * 0.07,
                       cx + side * reach, line_y - cap * 0.02);
        art::set_colour(cr, gold_outline);
        cairo_set_line_width(cr, cap * 0.055);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        art::set_linear(cr, cx, 0.0, cx + side * reach, 0.0, {{0.0, gold_light}, {1.0, with_alpha(gold, 0.0)}});
        cairo_set_line_width(cr, cap * 0.03);
        cairo_stroke(cr);
    }
    const rgba flourish_gems[] = {hex(0x1FC46E), hex(0xE8264F), hex(0x2A6CFF)};
    for (int i = 0; i < 3; ++i) {
        const double r = i == 1 ? cap * 0.12 : cap * 0.085;
        art::draw_gem(target, {i == 1 ? art::gem_cut::kite : art::gem_cut::round, flourish_gems[i]},
                      cx + (i - 1) * cap * 0.3, line_y, r);
    }
}

// The Velmora logo: the name in gold capitals whose O is a violet brilliant, over a violet glow,
// with a line of three gems beneath. `cap` is the height of the capitals; (cx, baseline) centres
// the name on its baseline.
void logo(art::canvas& target, double cx, double baseline, double cap) {
    // The glow reaches most of a capital beyond the name.
    const int half = int(set_logo(target.cr(), cap).total / 2.0 + cap), up = int(cap * 1.9), down = int(cap * 1.1);
    const int left = int(std::floor(cx)) - half, top = int(std::floor(baseline)) - up;
    on_patch(target, left, top, 2 * half, up + down,
             [&](art::canvas& patch) { draw_logo(patch, cx - left, baseline - top, cap); });
}

// --- Sky and land -----------------------------------------------------------------------------

// Fills the whole canvas with a vertical gradient.
void sky(art::canvas& target, std::initializer_list<art::stop> stops) {
    cairo_t* cr = target.cr();
    art::set_linear(cr, 0.0, 0.0, 0.0, target.height(), stops);
    cairo_paint(cr);
}

// Stars over the band from the top down to `bottom`, fainter toward it; a few of them twinkle.
void stars(art::canvas& target, int count, uint32_t seed, double bottom, double strength) {
    cairo_t* cr = target.cr();
    scatter dice(seed);
    for (int i = 0; i < count; ++i) {
        const double x = dice.between(0.0, target.width());
        const double depth = dice.next();
        const double y = bottom * depth * depth;
        const double fade = (1.0 - y / bottom) * strength;
        const double size = dice.between(0.5, 1.6);
        const rgba tint = mix(hex(0xFFFFFF), dice.next() < 0.5 ? hex(0xBFD4FF) : hex(0xFFE6C0), dice.next());
        art::soft_glow(cr, x, y, size * 3.0, with_alpha(tint, 0.35 * fade), 0.0);
        cairo_arc(cr, x, y, size * 0.6, 0.0, 2.0 * pi);
        art::set_colour(cr, with_alpha(tint, 0.9 * fade));
        cairo_fill(cr);
        if (dice.next() < 0.035)
            art::twinkle(cr, x, y, size * 7.0, with_alpha(tint, 0.8 * fade), dice.between(0.0, 0.4));
    }
}

// A mountain range whose ridge wanders around `ridge` by up to `height`, filled down to the
// canvas's bottom with a gradient from `top` (at the highest ridge) to `bottom`.
void range(art::canvas& target, double ridge, double height, double scale, uint32_t seed, const rgba& top,
           const rgba& bottom, double rim_light = 0.0) {
    cairo_t* cr = target.cr();
    const double w = target.width();
    auto crest = [&](double x) {
        const double n = art::fractal_noise(x / scale, 0.5, 4, seed);
        const double peak = std::pow(n, 1.6);
        return ridge - height * (peak * 1.6 - 0.2);
    };
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, target.height());
    for (double x = 0.0; x <= w; x += 2.0)
        cairo_line_to(cr, x, crest(x));
    cairo_line_to(cr, w, target.height());
    cairo_close_path(cr);
    art::set_linear(cr, 0.0, ridge - height, 0.0, target.height(), {{0.0, top}, {1.0, bottom}});
    cairo_fill(cr);
    if (rim_light > 0.0) {
        // The sky's light caught along the crest.
        cairo_new_path(cr);
        for (double x = 0.0; x <= w; x += 2.0)
            cairo_line_to(cr, x, crest(x) + 0.8);
        art::set_colour(cr, hex(0xFFD2A0, rim_light));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// A band of mist across the canvas, soft at its edges.
void mist(art::canvas& target, double y, double thickness, const rgba& colour) {
    // Drawn on a band of the canvas's width around y, which holds the blurred mist.
    const int top = int(std::floor(y - thickness * 2.5));
    art::canvas layer(target.width(), int(thickness * 5.0));
    cairo_t* cr = layer.cr();
    for (double x = -60.0; x < target.width() + 60.0; x += 70.0) {
        const double lift = (art::value_noise(x / 90.0, y / 50.0, 77) - 0.5) * thickness;
        cairo_save(cr);
        cairo_translate(cr, x, y - top + lift);
        cairo_scale(cr, 2.6, 1.0);
        cairo_arc(cr, 0.0, 0.0, thickness * 0.55, 0.0, 2.0 * pi);
        cairo_restore(cr);
        art::set_colour(cr, colour);
        cairo_fill(cr);
    }
    layer.blur(thickness * 0.45);
    target.draw(layer, 0.0, top);
}

// The moon with its halo and a few soft maria.
void moon(art::canvas& target, double cx, double cy, double r) {
    cairo_t* cr = target.cr();
    art::soft_glow(cr, cx, cy, r * 5.0, hex(0x9FB4FF, 0.22), 0.0);
    art::soft_glow(cr, cx, cy, r * 1.9, hex(0xDCE6FF, 0.35), 0.3);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * pi);
    art::set_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r,
                    {{0.0, hex(0xFFFFF6)}, {0.7, hex(0xEDEBDD)}, {1.0, hex(0xC9CCD8)}});
    cairo_fill(cr);
    const double maria[][3] = {{-0.3, -0.15, 0.28}, {0.25, 0.2, 0.22}, {0.05, -0.42, 0.14}, {-0.1, 0.45, 0.16}};
    for (const auto& m : maria) {
        cairo_arc(cr, cx + m[0] * r, cy + m[1] * r, m[2] * r, 0.0, 2.0 * pi);
        art::set_radial(cr, cx + m[0] * r, cy + m[1] * r, m[2] * r,
                        {{0.0, hex(0xA4A8BC, 0.35)}, {1.0, hex(0xA4A8BC, 0.0)}});
        cairo_fill(cr);
    }
}

// A castle on a hill: towers with pointed roofs and a few lit windows, all in silhouette.
void castle(art::canvas& target, double cx, double ground, double scale, const rgba& shadow) {
    cairo_t* cr = target.cr();
    struct tower {
        double x, width, height, roof;
    };
    const tower towers[] = {{-95, 34, 120, 46}, {-52, 44, 170, 60}, {0, 56, 230, 78},
                            {55, 40, 150, 54},  {92, 30, 105, 40}};
    const art::shape silhouette = [&](cairo_t* c) {
        // The curtain wall and the towers on it.
        cairo_rectangle(c, cx - 110 * scale, ground - 70 * scale, 220 * scale, 70 * scale + 2);
        for (const tower& t : towers) {
            const double left = cx + (t.x - t.width / 2) * scale, right = cx + (t.x + t.width / 2) * scale;
            const double top = ground - t.height * scale;
            cairo_move_to(c, left, ground + 2);
            cairo_line_to(c, left, top);
            cairo_line_to(c, left - 4 * scale, top);
            cairo_line_to(c, (left + right) / 2.0, top - t.roof * scale);
            cairo_line_to(c, right + 4 * scale, top);
            cairo_line_to(c, right, top);
            cairo_line_to(c, right, ground + 2);
            cairo_close_path(c);
        }
        // Battlements along the wall.
        for (double x = -108; x < 108; x += 14)
            cairo_rectangle(c, cx + x * scale, ground - 78 * scale, 7 * scale, 9 * scale);
    };
    silhouette(cr);
    art::set_colour(cr, shadow);
    cairo_fill(cr);
    // Windows: warm light with a small glow.
    scatter dice(31);
    for (const tower& t : towers) {
        const int windows = 1 + int(t.height / 60);
        for (int i = 0; i < windows; ++i) {
            if (dice.next() < 0.25)
                continue;
            const double wx = cx + (t.x + dice.between(-0.2, 0.2) * t.width) * scale;
            const double wy = ground - (t.height * (0.3 + 0.55 * double(i) / windows)) * scale;
            art::soft_glow(cr, wx, wy, 10 * scale, hex(0xFFB24A, 0.45), 0.0);
            art::rounded_rect(cr, wx - 2.2 * scale, wy - 4 * scale, 4.4 * scale, 8 * scale, 2 * scale);
            art::set_colour(cr, hex(0xFFD27A));
            cairo_fill(cr);
        }
    }
}

// A darkening toward the canvas's edges.
void vignette(art::canvas& target, double strength) {
    cairo_t* cr = target.cr();
    const double w = target.width(), h = target.height();
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / h, 1.0);
    art::set_radial(cr, 0.0, 0.0, h * 0.78,
                    {{0.0, hex(0x000000, 0.0)}, {0.6, hex(0x000000, 0.0)}, {1.0, hex(0x000000, strength)}});
    cairo_paint(cr);
    cairo_restore(cr);
}

// --- The medallion ----------------------------------------------------------------------------

// The medallion of the disk on a canvas of the cel's size, its iris `open` (0 shut, 1 open) and
// its rune band turned by `turn` radians. The finished disk adds the lit setting the artifact
// settles into.
void medallion(art::canvas& target, double open, double turn, bool setting) {
    cairo_t* cr = target.cr();
    const double c = layout::disk_cel_size / 2.0;
    const double rim = layout::disk_radius;
    const double band = rim * 0.86;
    const double iris = layout::disk_iris_radius;
    const auto disc = [&](double r) { return [=](cairo_t* k) { cairo_arc(k, c, c, r, 0.0, 2.0 * pi); }; };

    art::drop_shadow(target, disc(rim), 0.0, 5.0, 7.0, hex(0x000000, 0.7));
    // The rim: gold lit from the top left, with a bevel at both edges.
    disc(rim)(cr);
    art::set_linear(cr, c - rim, c - rim, c + rim, c + rim, {{0.0, gold_light}, {0.4, gold}, {1.0, gold_deep}});
    cairo_fill(cr);
    art::inner_shadow(target, disc(rim), 2.0, 2.5, 2.5, hex(0xFFFFFF, 0.6));
    art::inner_shadow(target, disc(rim), -2.0, -2.5, 3.0, hex(0x3A1E02, 0.6));

    // The band: darker bronze engraved with runes that turn with the iris.
    disc(band)(cr);
    art::set_linear(cr, c + band, c + band, c - band, c - band, {{0.0, hex(0xE2A848)}, {1.0, hex(0x6A3A0A)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, turn);
    for (int i = 0; i < 16; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * 2.0 * pi / 16.0);
        const double r = (band + iris) / 2.0 + 1.5;
        cairo_new_path(cr);
        if (i % 2 == 0) {
            cairo_move_to(cr, -3.0, -r - 5.0);
            cairo_line_to(cr, 0.0, -r + 5.0);
            cairo_line_to(cr, 3.0, -r - 5.0);
        } else {
            cairo_arc(cr, 0.0, -r, 2.4, 0.0, 2.0 * pi);
        }
        art::set_colour(cr, hex(0x3A1E04, 0.8));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    art::inner_shadow(target, disc(band), 1.5, 2.0, 2.0, hex(0x2A1404, 0.7));

    // Four sapphires on the rim.
    for (int i = 0; i < 4; ++i) {
        const double a = pi / 4.0 + i * pi / 2.0;
        const double gx = c + std::cos(a) * (rim + band) / 2.0, gy = c + std::sin(a) * (rim + band) / 2.0;
        const int left = int(std::floor(gx)) - 12, top = int(std::floor(gy)) - 12;
        on_patch(target, left, top, 24, 24, [&](art::canvas& patch) {
            art::draw_gem(patch, {art::gem_cut::round, hex(0x2A6CFF)}, gx - left, gy - top, 6.5);
        });
    }

    // The socket behind the iris: deep violet, lit from within as it opens.
    disc(iris)(cr);
    art::set_radial(cr, c, c, iris, {{0.0, hex(0x2C1450)}, {1.0, hex(0x07030F)}});
    cairo_fill(cr);
    art::soft_glow(cr, c, c, iris * (0.4 + 0.6 * open), hex(0xFFD890, 0.85 * open), 0.25);
    if (setting) {
        art::soft_glow(cr, c, c, iris, hex(0xFFE8B0, 0.9), 0.4);
        // The claws close around the artifact's stone once it has shrunk into place.
        const double r = layout::socket_size * layout::artifact_stone_share + 4.0;
        cairo_arc(cr, c, c, r, 0.0, 2.0 * pi);
        art::set_colour(cr, gold_outline);
        cairo_set_line_width(cr, 6.0);
        cairo_stroke_preserve(cr);
        art::set_linear(cr, c - r, c - r, c + r, c + r, {{0.0, gold_light}, {1.0, gold_deep}});
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = i * pi / 3.0;
            cairo_arc(cr, c + std::cos(a) * r, c + std::sin(a) * r, 4.0, 0.0, 2.0 * pi);
            art::set_colour(cr, gold_light);
            cairo_fill(cr);
        }
    }

    // The iris: six blades between the rim of the socket and a hexagonal opening. Each blade is
    // bounded by one side of the opening carried on to the rim, which gives the pinwheel look.
    const double aperture = iris * 0.98 * open;
    const double spin = (1.0 - open) * 0.9;
    if (aperture < iris * 0.97) {
        std::vector<point> v(6), p(6);
        for (int i = 0; i < 6; ++i) {
            const double a = spin + i * pi / 3.0;
            v[size_t(i)] = {c + std::cos(a) * aperture, c + std::sin(a) * aperture};
        }
        for (int i = 0; i < 6; ++i) {
            // Where the side from v[i] through v[i + 1] meets the socket's rim.
            const point a = v[size_t(i)], b = v[size_t((i + 1) % 6)];
            double dx = b.x - a.x, dy = b.y - a.y;
            const double length = std::hypot(dx, dy);
            if (length < 1e-9) {
                // Shut: the sides run along the directions of the hexagon's sides.
                const double s = spin + i * pi / 3.0 + 2.0 * pi / 3.0;
                dx = std::cos(s);
                dy = std::sin(s);
            } else {
                dx /= length;
                dy /= length;
            }
            const double fx = b.x - c, fy = b.y - c;
            const double along = -(fx * dx + fy * dy) + std::sqrt(std::max(0.0, std::pow(fx * dx + fy * dy, 2) -
                                                                                   (fx * fx + fy * fy - iris * iris)));
            p[size_t(i)] = {b.x + dx * along, b.y + dy * along};
        }
        cairo_save(cr);
        disc(iris)(cr);
        cairo_clip(cr);
        for (int i = 0; i < 6; ++i) {
            const point& from = v[size_t(i)];
            const point& to = v[size_t((i + 1) % 6)];
            const point& end = p[size_t(i)];
            const point& back = p[size_t((i + 5) % 6)];
            cairo_new_path(cr);
            cairo_move_to(cr, from.x, from.y);
            cairo_line_to(cr, to.x, to.y);
            cairo_line_to(cr, end.x, end.y);
            cairo_arc_negative(cr, c, c, iris + 0.5, std::atan2(end.y - c, end.x - c), std::atan2(back.y - c, back.x - c));
            cairo_close_path(cr);
            // Each blade is lit by the way it faces the light from the top left.
            const double facing = std::cos(spin + i * pi / 3.0 + pi / 6.0 + 3.0 * pi / 4.0);
            const rgba metal = mix(hex(0x6A4418), hex(0xF2CB72), 0.5 + 0.45 * facing);
            art::set_linear(cr, from.x, from.y, end.x, end.y, {{0.0, shade(metal, 0.3)}, {0.6, metal}, {1.0, shade(metal, -0.5)}});
            cairo_fill_preserve(cr);
            art::set_colour(cr, hex(0x2A1404, 0.85));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            // The light edge where the blade overlaps the next one.
            cairo_move_to(cr, to.x, to.y);
            cairo_line_to(cr, end.x, end.y);
            art::set_colour(cr, hex(0xFFF2C8, 0.55));
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    art::inner_shadow(target, disc(iris), 2.0, 3.0, 4.0, hex(0x000000, 0.75));
    disc(iris)(cr);
    art::set_colour(cr, gold_outline);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// --- The images -------------------------------------------------------------------------------

ImageLib::Image team_splash() {
    art::canvas c(W, H);
    cairo_t* cr = c.cr();
    art::set_radial(cr, W / 2.0, H * 0.42, 0.0, W / 2.0, H * 0.42, W * 0.7,
                    {{0.0, hex(0x221A3C)}, {0.55, hex(0x0E0A1C)}, {1.0, hex(0x040308)}});
    cairo_paint(cr);
    stars(c, 90, 5, H * 1.0, 0.35);

    // The emblem: a hexagonal gold frame holding an emerald, with a glow behind.
    art::soft_glow(cr, W / 2.0, H * 0.40, 230.0, hex(0x3FE0A0, 0.16), 0.0);
    constexpr int size = 300;
    const int left = W / 2 - size / 2, top = int(H * 0.40) - size / 2;
    on_patch(c, left, top, size, size, [&](art::canvas& patch) {
        cairo_t* k = patch.cr();
        const double ex = W / 2.0 - left, ey = H * 0.40 - top;
        const std::vector<point> frame = art::regular_polygon(6, ex, ey, 112.0);
        const std::vector<point> inner = art::regular_polygon(6, ex, ey, 92.0);
        const art::shape ring = [&](cairo_t* r) {
            cairo_set_fill_rule(r, CAIRO_FILL_RULE_EVEN_ODD);
            art::polygon(r, frame);
            art::polygon(r, std::vector<point>(inner.rbegin(), inner.rend()));
        };
        art::drop_shadow(patch, ring, 0.0, 6.0, 8.0, hex(0x000000, 0.8));
        ring(k);
        art::set_linear(k, ex - 112, ey - 112, ex + 112, ey + 112, {{0.0, gold_light}, {0.45, gold}, {1.0, gold_deep}});
        cairo_fill(k);
        art::inner_shadow(patch, ring, 1.5, 2.0, 2.0, hex(0xFFFFFF, 0.5));
        cairo_set_fill_rule(k, CAIRO_FILL_RULE_WINDING);
        art::polygon(k, inner);
        art::set_radial(k, ex, ey, 92.0, {{0.0, hex(0x10301F)}, {1.0, hex(0x050B08)}});
        cairo_fill(k);
        art::draw_gem(patch, {art::gem_cut::hexagon, hex(0x19C27A)}, ex, ey, 70.0, 0.25);
        for (const point& corner : frame) {
            cairo_arc(k, corner.x, corner.y, 6.0, 0.0, 2.0 * pi);
            art::set_colour(k, gold_light);
            cairo_fill_preserve(k);
            art::set_colour(k, gold_outline);
            cairo_set_line_width(k, 1.5);
            cairo_stroke(k);
        }
        art::twinkle(k, ex - 30, ey - 34, 34.0, hex(0xFFFFFF, 0.9), 0.2);
    });

    caption(c, sans, 38.0, "THE VELMORA TEAM", W / 2.0, H * 0.72, hex(0xF4DFAE), 9.0);
    caption(c, serif_italic, 24.0, "presents", W / 2.0, H * 0.72 + 46.0, hex(0xB9A8D8));
    return c.to_image();
}

// The night landscape of the second splash and of the logo's: ranges under the stars, and the
// castle on its hill where the journey starts.
void night_land(art::canvas& c, bool with_moon, bool with_castle) {
    sky(c, {{0.0, hex(0x04061A)}, {0.45, hex(0x141A48)}, {0.72, hex(0x3A2E6E)}, {0.78, hex(0x4E3A78)}});
    stars(c, 420, 11, H * 0.72, 1.0);
    if (with_moon)
        moon(c, W * 0.76, H * 0.2, 46.0);
    range(c, H * 0.66, 150.0, 300.0, 3, hex(0x3A3474), hex(0x221E4E), 0.1);
    mist(c, H * 0.72, 46.0, hex(0x8F86C8, 0.22));
    const rgba near_top = hex(0x1A1638), near_bottom = hex(0x0E0C22);
    range(c, H * 0.79, 70.0, 170.0, 9, near_top, near_bottom);
    cairo_t* cr = c.cr();
    if (with_castle) {
        const double hill_x = W * 0.24, hill_y = H * 0.75;
        cairo_save(cr);
        cairo_translate(cr, hill_x, hill_y + 60.0);
        cairo_scale(cr, 2.6, 1.0);
        cairo_arc(cr, 0.0, 0.0, 70.0, 0.0, 2.0 * pi);
        cairo_restore(cr);
        // The hill is part of the near range, in the same light.
        art::set_linear(cr, 0.0, H * 0.79 - 70.0, 0.0, H, {{0.0, near_top}, {1.0, near_bottom}});
        cairo_fill(cr);
        castle(c, hill_x, hill_y + 4.0, 0.72, hex(0x0C0A20));
    }
    range(c, H * 0.90, 36.0, 120.0, 21, hex(0x090716), hex(0x040309));
}

ImageLib::Image journey_splash() {
    art::canvas c(W, H);
    night_land(c, true, true);
    cairo_t* cr = c.cr();
    // The road from the castle toward the player, lit by the moon.
    cairo_new_path(cr);
    cairo_move_to(cr, W * 0.245, H * 0.755);
    cairo_curve_to(cr, W * 0.30, H * 0.82, W * 0.36, H * 0.86, W * 0.46, H * 0.92);
    cairo_curve_to(cr, W * 0.52, H * 0.955, W * 0.55, H * 0.98, W * 0.56, H + 4.0);
    cairo_line_to(cr, W * 0.70, H + 4.0);
    cairo_curve_to(cr, W * 0.66, H * 0.96, W * 0.58, H * 0.92, W * 0.50, H * 0.89);
    cairo_curve_to(cr, W * 0.38, H * 0.845, W * 0.30, H * 0.81, W * 0.255, H * 0.755);
    cairo_close_path(cr);
    art::set_linear(cr, 0.0, H * 0.75, 0.0, H, {{0.0, hex(0x7A70B0, 0.2)}, {1.0, hex(0xB0A4E0, 0.4)}});
    cairo_fill(cr);
    vignette(c, 0.55);
    caption(c, serif_italic, 34.0, "A journey of gems and words", W / 2.0, H * 0.44, hex(0xF1E2BC));
    return c.to_image();
}

ImageLib::Image logo_splash() {
    art::canvas c(W, H);
    night_land(c, false, false);
    cairo_t* cr = c.cr();
    art::soft_glow(cr, W / 2.0, H * 0.40, 420.0, hex(0x7A4CE0, 0.35), 0.0);
    logo(c, W / 2.0, H * 0.46, 96.0);
    scatter dice(41);
    for (int i = 0; i < 7; ++i)
        art::twinkle(cr, dice.between(W * 0.2, W * 0.8), dice.between(H * 0.22, H * 0.58), dice.between(8.0, 18.0),
                     hex(0xFFF4D8, 0.8), dice.between(0.0, 0.5));
    caption(c, serif_italic, 28.0, "A match-three quest", W / 2.0, H * 0.46 + 92.0, hex(0xD8C8F0));
    vignette(c, 0.5);
    return c.to_image();
}

// One socket of the gate's ring centred on (sx, sy), holding its unlit gem.
void socket(art::canvas& gate, double sx, double sy) {
    constexpr int size = 40;
    const int left = int(std::floor(sx)) - size / 2, top = int(std::floor(sy)) - size / 2;
    on_patch(gate, left, top, size, size, [&](art::canvas& patch) {
        cairo_t* cr = patch.cr();
        const double x = sx - left, y = sy - top;
        const art::shape hole = [=](cairo_t* k) { cairo_arc(k, x, y, 15.0, 0.0, 2.0 * pi); };
        hole(cr);
        art::set_colour(cr, hex(0x120A18));
        cairo_fill(cr);
        art::inner_shadow(patch, hole, 1.5, 2.0, 2.0, hex(0x000000, 0.9));
        art::draw_gem(patch, {art::gem_cut::round, hex(0x7A5028)}, x, y, 10.5);
        cairo_arc(cr, x, y, 15.5, 0.0, 2.0 * pi);
        art::set_colour(cr, hex(0xE8C8A8, 0.35));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
}

// The stone ring of the moon gate on its plinth, with its twelve sockets.
void moon_gate(art::canvas& c) {
    // The dawn behind it, rising through the opening.
    art::soft_glow(c.cr(), layout::disk_x, layout::disk_y + 40, 380.0, hex(0xFFC27A, 0.5), 0.1);
    constexpr int size = 480;
    const int left = layout::disk_x - size / 2, top = layout::disk_y - size / 2;
    on_patch(c, left, top, size, size, [&](art::canvas& gate) {
        cairo_t* cr = gate.cr();
        const double x = layout::disk_x - left, y = layout::disk_y - top;
        const double outer = layout::stone_circle_outer, inner = layout::stone_circle_inner;
        const art::shape ring = [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_arc(k, x, y, outer, 0.0, 2.0 * pi);
            cairo_new_sub_path(k);
            cairo_arc_negative(k, x, y, inner, 2.0 * pi, 0.0);
        };
        const art::shape plinth = [&](cairo_t* k) {
            cairo_move_to(k, x - 150, y + outer - 24);
            cairo_line_to(k, x + 150, y + outer - 24);
            cairo_line_to(k, x + 196, y + outer + 34);
            cairo_line_to(k, x - 196, y + outer + 34);
            cairo_close_path(k);
        };
        art::drop_shadow(gate, plinth, 0.0, 10.0, 10.0, hex(0x000000, 0.6));
        plinth(cr);
        art::set_linear(cr, 0.0, y + outer - 24, 0.0, y + outer + 34, {{0.0, hex(0x6E5A78)}, {1.0, hex(0x2A1E34)}});
        cairo_fill(cr);
        art::inner_shadow(gate, plinth, 0.0, 2.0, 2.0, hex(0xFFD8B0, 0.45));

        art::outer_glow(gate, ring, 18.0, hex(0xFFB070, 0.45));
        art::drop_shadow(gate, ring, 0.0, 8.0, 9.0, hex(0x000000, 0.65));
        ring(cr);
        art::set_linear(cr, x - outer, y - outer, x + outer, y + outer,
                        {{0.0, hex(0x9C8AA6)}, {0.5, hex(0x6A5A7A)}, {1.0, hex(0x33283F)}});
        cairo_fill(cr);
        // The stone's grain.
        art::canvas grain(size, size);
        art::paint_pixels(grain, [&](double px, double py) {
            const double d = std::hypot(px - x, py - y);
            if (d < inner - 2 || d > outer + 2)
                return hex(0x000000, 0.0);
            const double n = art::fractal_noise(px / 18.0, py / 18.0, 4, 51);
            return n > 0.5 ? hex(0xFFFFFF, (n - 0.5) * 0.18) : hex(0x000000, (0.5 - n) * 0.35);
        });
        ring(cr);
        cairo_set_source_surface(cr, grain.surface(), 0.0, 0.0);
        cairo_fill(cr);
        art::inner_shadow(gate, ring, 2.0, 3.0, 3.0, hex(0xFFE0C0, 0.5));
        art::inner_shadow(gate, ring, -2.0, -3.0, 4.0, hex(0x140C1C, 0.6));

        // Carved lines between the sockets, and the sockets.
        for (int i = 0; i < layout::gem_count; ++i) {
            const double a = (i + 0.5) * 2.0 * pi / layout::gem_count - pi / 2.0;
            cairo_move_to(cr, x + std::cos(a) * (inner + 8), y + std::sin(a) * (inner + 8));
            cairo_line_to(cr, x + std::cos(a) * (outer - 8), y + std::sin(a) * (outer - 8));
            art::set_colour(cr, hex(0x1C1424, 0.6));
            cairo_set_line_width(cr, 2.0);
            cairo_stroke(cr);
        }
        for (int i = 0; i < layout::gem_count; ++i) {
            const double a = i * 2.0 * pi / layout::gem_count - pi / 2.0;
            socket(gate, x + std::cos(a) * layout::gem_radius, y + std::sin(a) * layout::gem_radius);
        }
    });
}

ImageLib::Image loading_background() {
    art::canvas c(W, H);
    sky(c, {{0.0, hex(0x141034)}, {0.28, hex(0x3A2464)}, {0.5, hex(0x8C4478)}, {0.64, hex(0xE07C5E)},
            {0.72, hex(0xF7C27A)}});
    cairo_t* cr = c.cr();
    stars(c, 120, 17, H * 0.35, 0.6);
    art::soft_glow(cr, W / 2.0, H * 0.72, 520.0, hex(0xFFD090, 0.5), 0.0);
    range(c, H * 0.70, 110.0, 240.0, 5, hex(0xA05A80), hex(0x5A3466), 0.35);
    mist(c, H * 0.73, 40.0, hex(0xFFC8A8, 0.25));
    range(c, H * 0.78, 60.0, 160.0, 13, hex(0x3C2248), hex(0x24142E), 0.2);
    // The ground the gate stands on: a low rise lit by the dawn, and a path leading up to it.
    cairo_save(cr);
    cairo_translate(cr, W / 2.0, H * 0.80 + 150.0);
    cairo_scale(cr, 4.2, 1.0);
    cairo_arc(cr, 0.0, 0.0, 170.0, 0.0, 2.0 * pi);
    cairo_restore(cr);
    art::set_linear(cr, 0.0, H * 0.80 - 20.0, 0.0, H, {{0.0, hex(0x3A2240)}, {0.3, hex(0x22142C)}, {1.0, hex(0x08050C)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, W * 0.40, H + 2.0);
    cairo_curve_to(cr, W * 0.45, H * 0.92, W * 0.465, H * 0.86, W * 0.47, H * 0.81);
    cairo_line_to(cr, W * 0.53, H * 0.81);
    cairo_curve_to(cr, W * 0.535, H * 0.86, W * 0.55, H * 0.92, W * 0.60, H + 2.0);
    cairo_close_path(cr);
    art::set_linear(cr, 0.0, H * 0.81, 0.0, H, {{0.0, hex(0xD09478, 0.45)}, {1.0, hex(0x6A4450, 0.2)}});
    cairo_fill(cr);
    moon_gate(c);
    logo(c, W / 2.0, 122.0, 58.0);
    vignette(c, 0.45);
    return c.to_image();
}

// The night that covers the dawn scene while nothing has loaded yet; the screen draws it more
// transparent as loading proceeds.
ImageLib::Image night_veil() {
    art::canvas c(W, H);
    cairo_t* cr = c.cr();
    art::set_linear(cr, 0.0, 0.0, 0.0, H, {{0.0, hex(0x05061C, 0.9)}, {0.6, hex(0x0A0C2A, 0.82)}, {1.0, hex(0x05040E, 0.9)}});
    cairo_paint(cr);
    stars(c, 260, 23, H * 0.62, 0.9);
    moon(c, W * 0.82, H * 0.16, 30.0);
    return c.to_image();
}

ImageLib::Image disk_cels() {
    const int size = layout::disk_cel_size;
    art::canvas strip(size * layout::disk_cols, size * layout::disk_rows);
    for (int cel = 0; cel < layout::disk_cels; ++cel) {
        // Cel 0 is open, the last one shut: the screen plays the cels from the last to the first.
        const double shut = double(cel) / (layout::disk_cels - 1);
        art::canvas one(size, size);
        medallion(one, 1.0 - shut, shut * pi / 4.0, false);
        strip.draw(one, (cel % layout::disk_cols) * size, (cel / layout::disk_cols) * size);
    }
    return strip.to_image();
}

ImageLib::Image open_disk() {
    art::canvas c(layout::disk_cel_size, layout::disk_cel_size);
    medallion(c, 1.0, 0.0, true);
    return c.to_image();
}

// The Heart of Velmora: a great violet brilliant in its own light.
ImageLib::Image heart_of_velmora() {
    const double s = layout::artifact_size;
    art::canvas c{int(s), int(s)};
    cairo_t* cr = c.cr();
    const double stone = s * layout::artifact_stone_share;
    art::soft_glow(cr, s / 2, s / 2, s / 2, hex(0xC07CFF, 0.8), 0.15);
    art::soft_glow(cr, s / 2, s / 2, stone * 1.3, hex(0xFFE6FF, 0.55), 0.2);
    art::draw_gem(c, {art::gem_cut::round, hex(0xA83CFF)}, s / 2, s / 2, stone, 0.35);
    art::twinkle(cr, s * 0.39, s * 0.37, s * 0.22, hex(0xFFFFFF), pi / 10.0);
    art::twinkle(cr, s * 0.63, s * 0.62, s * 0.1, hex(0xFFFFFF, 0.8), 0.3);
    return c.to_image();
}

// One gem of the ring, white so that the screen's tint colours it; drawn additively, its dark
// parts add nothing and its glow spills over the socket.
ImageLib::Image ring_gem() {
    const double s = layout::gem_size;
    art::canvas c{int(s), int(s)};
    cairo_t* cr = c.cr();
    art::soft_glow(cr, s / 2, s / 2, s / 2, hex(0xFFFFFF, 0.95), 0.2);
    art::draw_gem(c, {art::gem_cut::round, hex(0xD8D8D8)}, s / 2, s / 2, 11.0, 0.3);
    art::twinkle(cr, s / 2 - 4, s / 2 - 4, 9.0, hex(0xFFFFFF), 0.2);
    return c.to_image();
}

} // namespace

void draw_velmora_logo(art::canvas& target, double cx, double baseline, double cap) {
    logo(target, cx, baseline, cap);
}

const std::vector<art_image>& title_art() {
    static const std::vector<art_image> images = {
        {layout::first_splash_image, team_splash},
        {layout::second_splash_image, journey_splash},
        {layout::third_splash_image, logo_splash},
        {layout::background_image, loading_background},
        {layout::veil_image, night_veil},
        {layout::disk_image, disk_cels, layout::disk_rows, layout::disk_cols, 3, layout::disk_anim_speed},
        {layout::finished_disk_image, open_disk},
        {layout::artifact_image, heart_of_velmora},
        {layout::gem_image, ring_gem},
    };
    return images;
}
