// The levels' backgrounds, one for each land of the story: a night sky in the land's hues over
// its own landscape (meadows under the moon, woods, crystal hills, a river, dunes, the coast, the
// frozen north, peaks above the clouds, the fen, the citadel). The board's frame lies over the
// right two thirds, so each land's sign stands where it shows: at the left, the horizon and the
// edges.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;
constexpr double pi = std::numbers::pi;
constexpr double width = 1024.0;
constexpr double height = 768.0;

// Each value has a case in draw_landmark, whose switch has no default, so a value added here draws
// nothing until it gets a case there.
enum class landmark { moon, pines, crystals, river, dunes, sea, peaks, clouds, reeds, towers };

// The three colours are 0xRRGGBB numbers that go through hex(); sign picks the case in
// draw_landmark and also decides whether the landmark is drawn before or after the hills.
struct land_scene {
    uint32_t sky_top, sky_low, ground;
    landmark sign;
};

// The row number is the land number: it goes into the file name, the star seed and the phase of
// the ridges. A row put in the middle renames and reshapes the lands after it, while a row added
// at the end leaves the others as they were.
const land_scene scenes[] = {
    {0x1A2A58, 0x6A4A8A, 0x2A2448, landmark::moon},      // Moonlit Meadows
    {0x0E2A30, 0x3A6A5A, 0x10281E, landmark::pines},     // Whispering Woods
    {0x1C1848, 0x5A4AA0, 0x241E4A, landmark::crystals},  // Crystal Hills
    {0x122C50, 0x3A6A90, 0x18302A, landmark::river},     // River Lands
    {0x2A1A40, 0xC07A4A, 0x6A4424, landmark::dunes},     // Golden Desert
    {0x0C2448, 0x2A7A9A, 0x0E3A50, landmark::sea},       // Coral Coast
    {0x0A1A38, 0x3A5A8A, 0x6A7A9A, landmark::peaks},     // Frozen North
    {0x24305A, 0x8A90C0, 0x3A4068, landmark::clouds},    // Cloud Peaks
    {0x101E18, 0x3A4A2A, 0x16200E, landmark::reeds},     // Shadow Fen
    {0x2A1030, 0x8A3A4A, 0x2A1420, landmark::towers},    // Royal Citadel
};

// The scene's own generator of the game's kind, so each land scatters its stars its own way.
struct scatter {
    // Unsigned on purpose: the multiplication in next() overflows at nearly each step and has to
    // wrap modulo 2^32.
    uint32_t state;
    // Steps the state, then takes 15 of its upper bits as a fraction of `range`, so the result is
    // at least 0 and below `range`. From state 977 the next state is 211621712, its bits give
    // 3229, and next(1024) returns about 100.9.
    double next(double range) {
        state = state * 214013u + 2531011u;
        return double((state >> 16) % 32768u) / 32768.0 * range;
    }
};

// A ridge across the picture at `base`, rising and falling with two waves.
void ridge(cairo_t* cr, double base, double rise, double phase, const art::rgba& colour) {
    // The path starts in the bottom left corner, follows the crest and comes back along the
    // bottom, so the fill covers everything below the crest. With a rise of 50 the crest stays
    // within 70 pixels of `base`, as the second wave adds at most 0.4 of the rise.
    cairo_move_to(cr, 0.0, height);
    // The step of 16 divides 1024 exactly, so the last point falls on the right edge and leaves no
    // gap there.
    for (double x = 0.0; x <= width; x += 16.0)
        cairo_line_to(cr, x, base - rise * std::sin(x * 0.006 + phase) - rise * 0.4 * std::sin(x * 0.017 + 2.0 * phase));
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    art::set_colour(cr, colour);
    cairo_fill(cr);
}

// Three triangles from the bottom up, each narrower than the last, and a trunk share one path and
// one fill. The tip ends 1.3 sizes above `foot`; the trunk reaches 0.3 sizes up while the lowest
// triangle ends at 0.25, so the two overlap.
void pine(cairo_t* cr, double x, double foot, double size, const art::rgba& colour) {
    for (int tier = 0; tier < 3; ++tier) {
        const double top = foot - size * (0.45 + 0.3 * tier), half = size * (0.32 - 0.07 * tier);
        art::polygon(cr, {{x, top - size * 0.25}, {x + half, top + size * 0.2}, {x - half, top + size * 0.2}});
    }
    cairo_rectangle(cr, x - size * 0.04, foot - size * 0.3, size * 0.08, size * 0.3);
    art::set_colour(cr, colour);
    cairo_fill(cr);
}

// The glow goes down first so that the body covers its middle. The body is a five-cornered blade
// standing on `foot`, widest at 0.7 of its height.
void crystal(cairo_t* cr, double x, double foot, double size, uint32_t tone) {
    art::soft_glow(cr, x, foot - size * 0.5, size * 0.9, hex(tone, 0.25), 0.3);
    art::polygon(cr, {{x, foot - size}, {x + size * 0.22, foot - size * 0.7}, {x + size * 0.16, foot}, {x - size * 0.16, foot},
                      {x - size * 0.22, foot - size * 0.7}});
    art::set_linear(cr, x - size * 0.2, 0.0, x + size * 0.2, 0.0, {{0.0, hex(tone, 0.9)}, {0.5, hex(0xFFFFFF, 0.85)}, {1.0, hex(tone, 0.7)}});
    cairo_fill(cr);
}

// The snow is laid over the finished rock. Its outer corners sit exactly on the slopes: 0.32 of
// the height below the tip, the half width is 0.32 * 0.5w = 0.16w. The inner points at 0.74 and
// 0.66 make the ragged lower edge.
void peak(cairo_t* cr, double x, double foot, double w, double h, const art::rgba& rock) {
    art::polygon(cr, {{x, foot - h}, {x + w * 0.5, foot}, {x - w * 0.5, foot}});
    art::set_colour(cr, rock);
    cairo_fill(cr);
    art::polygon(cr, {{x, foot - h}, {x + w * 0.16, foot - h * 0.68}, {x + w * 0.05, foot - h * 0.74}, {x - w * 0.04, foot - h * 0.66},
                      {x - w * 0.16, foot - h * 0.68}});
    art::set_colour(cr, hex(0xF4F8FF, 0.95));
    cairo_fill(cr);
}

// Five puffs half a size apart, each with a radius of 0.6 sizes, so neighbours overlap and their
// alpha builds up towards the middle. The odd ones sit a little higher to break the outline.
void cloud(cairo_t* cr, double x, double y, double size, double alpha) {
    for (int puff = 0; puff < 5; ++puff)
        art::soft_glow(cr, x + (puff - 2) * size * 0.5, y - (puff % 2) * size * 0.18, size * 0.6, hex(0xF0F2FF, alpha), 0.6);
}

// Body and roof are one path with one fill; the roof adds 1.1w on top of `h`. The windows come
// after the fill and hang from the top: for h = 140 they start 18, 53 and 88 pixels below the
// roof.
void tower(cairo_t* cr, double x, double foot, double w, double h, const art::rgba& stone) {
    cairo_rectangle(cr, x - w * 0.5, foot - h, w, h);
    art::polygon(cr, {{x, foot - h - w * 1.1}, {x + w * 0.62, foot - h}, {x - w * 0.62, foot - h}});
    art::set_colour(cr, stone);
    cairo_fill(cr);
    for (int row = 0; row < 3; ++row) {
        art::rounded_rect(cr, x - w * 0.12, foot - h + 18.0 + row * h * 0.25, w * 0.24, w * 0.36, w * 0.1);
        art::set_colour(cr, hex(0xFFD070, 0.85));
        cairo_fill(cr);
    }
}

// `r` is taken by reference and carries on where the stars stopped, so changing the number of
// stars also moves the scattered landmarks. The moon, river, dunes and towers use fixed places and
// take nothing from it.
void draw_landmark(cairo_t* cr, const land_scene& s, scatter& r) {
    const art::rgba ground = hex(s.ground);
    switch (s.sign) {
    case landmark::moon:
        art::soft_glow(cr, 150.0, 230.0, 150.0, hex(0xFFF4D0, 0.35), 0.4);
        cairo_arc(cr, 150.0, 230.0, 58.0, 0.0, 2.0 * pi);
        // The inner circle lies up and to the left of the disc's centre, which puts the brightest
        // spot there and makes the disc look round.
        art::set_radial(cr, 132.0, 212.0, 6.0, 150.0, 230.0, 58.0, {{0.0, hex(0xFFFFF4)}, {1.0, hex(0xE8D8A8)}});
        cairo_fill(cr);
        break;
    // The feet lie between 640 and 740, and the hills drawn afterwards cover the picture from 650
    // down at the latest, so the trees seem to grow from behind them.
    case landmark::pines:
        for (int i = 0; i < 26; ++i)
            pine(cr, r.next(width), 640.0 + r.next(100.0), 90.0 + r.next(110.0), art::shade(ground, -0.2 - r.next(0.3)));
        break;
    case landmark::crystals:
        for (int i = 0; i < 14; ++i)
            crystal(cr, r.next(width), 660.0 + r.next(80.0), 60.0 + r.next(120.0), i % 2 ? 0x9AD8FF : 0xD0A0FF);
        break;
    case landmark::river:
        // The upper bank runs left to right and the lower one back again, which closes a band 60
        // pixels deep at the left edge and 50 at the right.
        cairo_move_to(cr, 0.0, 700.0);
        cairo_curve_to(cr, 300.0, 600.0, 600.0, 780.0, width, 640.0);
        cairo_line_to(cr, width, 690.0);
        cairo_curve_to(cr, 600.0, 820.0, 300.0, 660.0, 0.0, 760.0);
        cairo_close_path(cr);
        art::set_linear(cr, 0.0, 620.0, 0.0, 780.0, {{0.0, hex(0x9AC8F0, 0.9)}, {1.0, hex(0x2A5A8A, 0.9)}});
        cairo_fill(cr);
        break;
    case landmark::dunes:
        art::soft_glow(cr, 170.0, 420.0, 160.0, hex(0xFFC070, 0.35), 0.4);
        art::polygon(cr, {{180.0, 420.0}, {300.0, 580.0}, {60.0, 580.0}});
        art::set_linear(cr, 60.0, 0.0, 300.0, 0.0, {{0.0, hex(0xC08A4A)}, {1.0, hex(0x6A4424)}});
        cairo_fill(cr);
        break;
    case landmark::sea:
        // Adding `wave` to the phase shifts each line by one radian, so the crests don't stack in
        // columns; the lines grow more opaque towards the viewer, from 0.25 to 0.6.
        for (int wave = 0; wave < 8; ++wave) {
            const double y = 560.0 + wave * 26.0;
            cairo_move_to(cr, 0.0, y);
            for (double x = 0.0; x <= width; x += 16.0)
                cairo_line_to(cr, x, y + 5.0 * std::sin(x * 0.03 + wave));
            art::set_colour(cr, hex(0xA8E0F0, 0.25 + 0.05 * wave));
            cairo_set_line_width(cr, 2.0);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 9; ++i) {
            const double x = r.next(width), foot = height, h = 60.0 + r.next(70.0);
            cairo_move_to(cr, x, foot);
            cairo_curve_to(cr, x - 30.0, foot - h * 0.5, x + 30.0, foot - h * 0.7, x, foot - h);
            art::set_colour(cr, hex(i % 2 ? 0xF07A6A : 0xF0A060, 0.9));
            cairo_set_line_width(cr, 9.0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        break;
    case landmark::peaks:
        // One colour with an alpha of zero at both ends, so the rectangle's upper and lower edges
        // can't be seen.
        art::set_linear(cr, 0.0, 80.0, 0.0, 200.0, {{0.0, hex(0x60F0B0, 0.0)}, {0.5, hex(0x60F0B0, 0.3)}, {1.0, hex(0x60F0B0, 0.0)}});
        cairo_rectangle(cr, 0.0, 80.0, width, 120.0);
        cairo_fill(cr);
        // The tips are at most 190 pixels apart and each peak is at least 260 wide, so the range
        // has no gaps at its foot.
        for (int i = 0; i < 7; ++i)
            peak(cr, 80.0 + i * 150.0 + r.next(40.0), 640.0, 260.0 + r.next(80.0), 260.0 + r.next(160.0), hex(0x3A4A70));
        break;
    case landmark::clouds:
        for (int i = 0; i < 5; ++i)
            peak(cr, 100.0 + i * 210.0, 560.0, 300.0, 300.0 + r.next(120.0), hex(0x4A5280));
        // Drawn after the peaks, around the height of their feet at 560, so that the mountains
        // seem to rise out of the clouds.
        for (int i = 0; i < 14; ++i)
            cloud(cr, r.next(width), 520.0 + r.next(120.0), 80.0 + r.next(60.0), 0.55);
        break;
    case landmark::reeds:
        for (int i = 0; i < 60; ++i) {
            const double x = r.next(width), h = 60.0 + r.next(90.0);
            cairo_move_to(cr, x, height);
            cairo_curve_to(cr, x, height - h * 0.5, x + 10.0, height - h * 0.8, x + 14.0 - r.next(28.0), height - h);
            art::set_colour(cr, art::shade(ground, -0.3));
            cairo_set_line_width(cr, 3.0);
            cairo_stroke(cr);
        }
        // The mist lies over the reeds. Each band sets its own gradient because the stops are in
        // picture coordinates; it fades out at both edges, so neighbouring bands meet without a
        // line.
        for (int band = 0; band < 3; ++band) {
            art::set_linear(cr, 0.0, 560.0 + band * 60.0, 0.0, 620.0 + band * 60.0,
                            {{0.0, hex(0xB0C8A0, 0.0)}, {0.5, hex(0xB0C8A0, 0.18)}, {1.0, hex(0xB0C8A0, 0.0)}});
            cairo_rectangle(cr, 0.0, 560.0 + band * 60.0, width, 60.0);
            cairo_fill(cr);
        }
        break;
    case landmark::towers:
        // From left to right the heights are 140, 180, 260, 180 and 140, a group that climbs to
        // its middle tower.
        for (int i = 0; i < 5; ++i)
            tower(cr, 60.0 + i * 55.0, 600.0, 36.0 + (i % 2) * 14.0, 140.0 + (i == 2 ? 120.0 : 40.0 * (i % 2)), hex(0x1A0C18));
        // The wall has the towers' colour, so they merge into one silhouette.
        cairo_rectangle(cr, 30.0, 560.0, 290.0, 60.0);
        art::set_colour(cr, hex(0x1A0C18));
        cairo_fill(cr);
        break;
    }
}

// One land: the sky, its stars, three ridges of the ground in the land's hue, and its landmark,
// drawn over the hills or among them as each land has it.
ImageLib::Image level_background(int land) {
    const land_scene& s = scenes[land % level_background_qty()];
    art::canvas c{int(width), int(height)};
    cairo_t* cr = c.cr();
    // The sky reaches its low colour at 0.7 of the height, about y = 538, close to where the first
    // hill begins.
    art::set_linear(cr, 0.0, 0.0, 0.0, height, {{0.0, hex(s.sky_top)}, {0.7, hex(s.sky_low)}, {1.0, hex(s.sky_low)}});
    cairo_paint(cr);
    scatter r{977u + uint32_t(land) * 131u};
    for (int i = 0; i < 140; ++i) {
        const double x = r.next(width), y = r.next(420.0);
        art::twinkle(cr, x, y, 1.5 + double(i % 4), hex(0xFFFFFF, 0.5 + 0.1 * (i % 5)), 0.3 * i);
    }
    // Water and reeds belong to the foreground and would vanish under the hills, which are filled
    // down to the bottom edge.
    const bool in_front = s.sign == landmark::river || s.sign == landmark::sea || s.sign == landmark::reeds;
    if (!in_front)
        draw_landmark(cr, s, r);
    // Nearer hills start 60 pixels lower and are shaded further down. The phase takes in both hill
    // and land, so neither the three crests nor the lands repeat one another.
    for (int hill = 0; hill < 3; ++hill)
        ridge(cr, 580.0 + hill * 60.0, s.sign == landmark::dunes ? 30.0 : 50.0, hill * 1.7 + land, art::shade(hex(s.ground), -0.15 * hill));
    if (in_front)
        draw_landmark(cr, s, r);
    return c.to_image();
}

} // namespace

// Taken from the table itself, so the list of images and the wrapping of names follow when a row
// is added.
int level_background_qty() {
    return int(std::size(scenes));
}

// Wraps round, so a number past the last land still names an existing picture: with ten lands, 12
// gives background_2.png.
std::string level_background_name(int land) {
    return "content/image/level/background_" + std::to_string(land % level_background_qty()) + ".png";
}

// Built once, on the first call, and kept, so the reference stays valid. The lambda copies `land`
// because it outlives the loop variable.
const std::vector<art_image>& level_background_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        for (int land = 0; land < level_background_qty(); ++land)
            list.push_back({level_background_name(land), [land] { return level_background(land); }});
        return list;
    }();
    return images;
}
