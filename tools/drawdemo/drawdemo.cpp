// drawdemo: draws one 1024 x 768 scene with everything the software rasteriser does (opaque
// fills, alpha sprites, additive glows, colourised, rotated, stretched and transformed images,
// anti-aliased lines, image fonts in code pages 1252 and 1251) and saves it as a PNG.
//
//   drawdemo <out.png> [font folder]
//
// The font folder holds the descriptors that the build makes with fontgen; its default is the
// build's own folder. The sprites are computed here, so the scene needs no other files.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFont.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/graphics/Transform.h"
#include "platform/app/rt.h"

#ifndef VELMORA_DRAWDEMO_FONTS
// Fallback for a build that doesn't pass its own folder: main uses it when the command line names
// no font folder, and as a relative path it is resolved from the working directory.
#define VELMORA_DRAWDEMO_FONTS "fonts"
#endif

namespace {

using Sexy::Color;
using Sexy::Graphics;
using Sexy::ImageFont;
using Sexy::MemoryImage;
using Sexy::Rect;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kPi = 3.14159265358979323846;

// A colour with straight alpha, channels 0-1.
struct Rgba {
    // The defaults matter to render and the shaders: a plain Rgba{} is fully transparent and adds
    // nothing to a pixel's sums. Channels may go above 1 while shading, as highlights do; pack
    // clamps them.
    double r = 0, g = 0, b = 0, a = 0;
};

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Rises from 0 at e0 to 1 at e1 with zero slope at both ends, so shading that starts here shows no
// hard line. e0 and e1 must differ because their difference is the divisor. smoothstep(0.75, 1.0,
// 0.875) has t = 0.5 and gives 0.5.
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Builds the 0xAARRGGBB word that the image buffers hold. Clamping comes before scaling, since a
// channel above 1 would otherwise spill into the neighbouring byte. Rounding is to nearest: {1,
// 0.5, 0, 1} has 127.5 for green, which becomes 128, giving 0xFFFF8000.
uint32_t pack(const Rgba& c) {
    const auto channel = [](double v) { return uint32_t(std::lround(clamp01(v) * 255.0)); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Three cosines a third of a turn apart give the channels, each from 40 to 255, so no hue falls to
// black. h is counted in turns and wraps, so callers may pass values beyond 1. hue(0) gives red
// 255 and green and blue 93.
Color hue(double h, int alpha = 255) {
    const double r = 0.5 + 0.5 * std::cos(2 * kPi * h);
    const double g = 0.5 + 0.5 * std::cos(2 * kPi * (h - 1.0 / 3));
    const double b = 0.5 + 0.5 * std::cos(2 * kPi * (h - 2.0 / 3));
    return Color(int(40 + 215 * r), int(40 + 215 * g), int(40 + 215 * b), alpha);
}

// An image computed by a shader of pixel-space points, 4 x 4 samples per pixel for smooth edges.
template <class Shader>
std::unique_ptr<MemoryImage> render(int width, int height, Shader shade) {
    // The shader receives points in pixels, not 0-1, and runs sixteen times per pixel at offsets
    // 0.125, 0.375, 0.625 and 0.875 on each axis. It must therefore work from the same width and
    // height that are passed here.
    auto image = std::make_unique<MemoryImage>(width, height);
    uint32_t* bits = image->GetBits();
    constexpr int n = 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba sum;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const Rgba c = shade(x + (i + 0.5) / n, y + (j + 0.5) / n);
                    // Colour is weighted by alpha so that transparent samples do not darken an
                    // edge. With eight opaque red samples and eight of Rgba{}, the sums are r = 8
                    // and a = 8: the pixel comes out pure red at alpha 0.5, where a plain average
                    // would give half-dark red.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            // A pixel with no coverage keeps white at alpha 0, which also avoids dividing by a
            // zero alpha sum below.
            Rgba out{1, 1, 1, sum.a / (n * n)};
            if (sum.a > 0)
                out = Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, out.a};
            bits[size_t(y) * size_t(width) + size_t(x)] = pack(out);
        }
    }
    // The pixels were written straight into the buffer, so the image has to be told; this belongs
    // after the last write.
    image->BitsChanged();
    return image;
}

// A white disc whose alpha falls off smoothly to nothing at the rim: the glow and spark sprite.
std::unique_ptr<MemoryImage> make_soft_disc(int size) {
    const double r = size / 2.0;
    return render(size, size, [r](double x, double y) {
        const double d = std::hypot(x - r, y - r) / r;
        // d is the distance from the centre as a share of the radius. The test for d >= 1 also
        // keeps the base of pow from going negative, where a fractional exponent would yield NaN.
        // At d = 0.5 the alpha is 0.75 to the power 2.2, about 0.53.
        const double a = d >= 1 ? 0 : std::pow(1 - d * d, 2.2);
        return Rgba{1, 1, 1, a};
    });
}

// A lit ball in `base`, highlight top-left; `opacity` below 1 makes a glassy bubble.
std::unique_ptr<MemoryImage> make_orb(int size, Rgba base, double opacity) {
    // One pixel less than half the size, so the smoothed rim fits inside the image instead of
    // being cut at its border.
    const double r = size / 2.0 - 1;
    return render(size, size, [=](double x, double y) {
        const double dx = (x - size / 2.0) / r, dy = (y - size / 2.0) / r;
        const double d2 = dx * dx + dy * dy;
        if (d2 >= 1)
            return Rgba{};
        // The point is taken as lying on a unit sphere facing the viewer, so dx, dy and nz
        // together are the surface normal. The early return above keeps the root's argument
        // positive.
        const double nz = std::sqrt(1 - d2);
        const double lx = -0.45, ly = -0.6, lz = 0.66;
        const double lambert = clamp01(dx * lx + dy * ly + nz * lz);
        // 2 * lambert * nz - lz is the z part of the light direction mirrored about the normal,
        // which is how directly the reflection meets a viewer looking straight on. The power of 24
        // narrows it to a small highlight. The light vector is close to unit length, as this
        // formula needs.
        const double specular = std::pow(clamp01(2 * lambert * nz - lz), 24);
        const double shade = 0.35 + 0.65 * lambert;
        const double rim = smoothstep(0.75, 1.0, std::sqrt(d2));
        Rgba c{base.r * shade + specular, base.g * shade + specular, base.b * shade + specular, 1};
        // A bubble is faint in the middle and denser at the rim: with opacity 0.22 the alpha
        // climbs to 0.82 at the edge. Specular is added to alpha too, or the highlight would be as
        // faint as the body.
        c.a = opacity >= 1 ? 1 : clamp01(opacity + 0.6 * rim + specular);
        return c;
    });
}

// A cut gem seen from above: an octagonal table surrounded by eight facets, lit from the top-left.
std::unique_ptr<MemoryImage> make_gem(int size, Rgba base) {
    const double radius = size / 2.0 - 1;
    const double sector = kPi / 4;
    return render(size, size, [=](double x, double y) {
        const double dx = x - size / 2.0, dy = y - size / 2.0;
        // The turn by an eighth of pi centres the sectors on multiples of 45 degrees. A point at
        // 50 degrees becomes 72.5, falls in sector 1, and has in_sector = 72.5 - 45 - 22.5 = 5
        // degrees from that sector's middle. floor, unlike truncation, also handles the negative
        // angles of atan2.
        const double angle = std::atan2(dy, dx) + kPi / 8;
        const double in_sector = angle - sector * std::floor(angle / sector) - sector / 2;
        // The distance from the centre to the straight side in this direction: the full radius at
        // a corner, where in_sector is 22.5 degrees either way, and about 0.92 of it at the middle
        // of a side.
        const double edge = radius * std::cos(sector / 2) / std::cos(in_sector);   // octagon boundary
        const double dist = std::hypot(dx, dy);
        if (dist >= edge)
            return Rgba{};
        // Because of the turn applied to angle, this is the true outward direction of the facet's
        // middle. It is constant within a sector, which gives each facet one flat tone outside the
        // table and makes the cuts visible.
        const double facet_angle = sector * std::floor(angle / sector);
        const double lx = -0.55, ly = -0.7;
        double light;
        // Comparing with a share of edge, not of radius, makes the table a smaller octagon with
        // its corners in line with the outer ones.
        if (dist < edge * 0.55) {
            light = 0.8 + 0.25 * (-(dx * lx + dy * ly) / radius);   // the table: a gentle gradient
        } else {
            const double nx = std::cos(facet_angle), ny = std::sin(facet_angle);
            light = 0.55 + 0.45 * (nx * lx + ny * ly);
        }
        const double outline = smoothstep(0.9, 1.0, dist / edge);
        light = light * (1 - 0.35 * outline);
        const double sparkle = std::pow(clamp01(1 - std::hypot(dx + radius * 0.3, dy + radius * 0.32) / (radius * 0.28)), 2);
        return Rgba{base.r * light + sparkle, base.g * light + sparkle, base.b * light + sparkle, 1};
    });
}

// A vertical capsule with cylinder shading, in white so that colourising gives it any colour.
std::unique_ptr<MemoryImage> make_bar(int width, int height) {
    const double r = width / 2.0;
    return render(width, height, [=](double x, double y) {
        // The nearest point on the capsule's axis, which stops one radius short of either end.
        // Measuring from it gives straight sides and round caps: for the 16 x 84 bar the axis runs
        // from y = 8 to y = 76, and a point at y = 3 is measured from 8.
        const double cy = std::fmax(r, std::fmin(height - r, y));
        const double d = std::hypot(x - r, y - cy) / r;
        if (d >= 1)
            return Rgba{};
        const double across = (x - r) / r;
        const double shade = 0.45 + 0.55 * std::sqrt(clamp01(1 - across * across)) + 0.25 * clamp01(-across - 0.2);
        return Rgba{shade, shade, shade, 1};
    });
}

// Owns the fonts for the whole run. The two members ending in 1251 are given text converted to
// that code page, the others text in 1252; a string drawn with the wrong one would show other
// letters.
struct Fonts {
    std::unique_ptr<ImageFont> title, heading, heading1251, sans, serif, serif1251;
};

// Owns the images the panels draw. glow, spark, bar and gem_grey are uncoloured so that the
// current colour can tint them. The panels index orbs up to 2 and gems up to 3 without a check, so
// main must fill at least that many.
struct Sprites {
    std::unique_ptr<MemoryImage> glow, spark, bar, gem_grey;
    std::vector<std::unique_ptr<MemoryImage>> orbs, bubbles, gems;
};

// Overwrites each pixel of the screen, so it has to run before anything is drawn. The glow is
// centred 120 pixels above the top edge and fades with the square of the distance, on top of a
// vertical gradient.
void fill_background(MemoryImage& screen) {
    uint32_t* bits = screen.GetBits();
    for (int y = 0; y < kHeight; ++y) {
        const double t = double(y) / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const double glow = std::exp(-std::pow(std::hypot(x - 512.0, y + 120.0) / 620.0, 2));
            Rgba c{(16 + 34 * t + 40 * glow) / 255, (20 + 8 * t + 30 * glow) / 255, (46 + 30 * t + 50 * glow) / 255, 1};
            bits[size_t(y) * kWidth + size_t(x)] = pack(c);
        }
    }
    screen.BitsChanged();
}

// Text with a soft drop shadow, in the colour given.
void draw_text(Graphics& g, ImageFont& font, const std::string& text, int x, int y, const Color& color) {
    g.SetFont(&font);
    // The shadow takes half the text's alpha, so faded text casts a fainter one, and it is drawn
    // first to lie underneath. The font and the text colour remain set on g afterwards.
    g.SetColor(Color(0, 0, 0, color.mAlpha / 2));
    g.DrawString(text, x + 2, y + 2);
    g.SetColor(color);
    g.DrawString(text, x, y);
}

// A panel: a darkened box with a thin frame and its heading (a second heading in another font may
// follow, for text of another code page); the drawing inside is clipped to the box below it.
void begin_panel(Graphics& g, const Rect& r, ImageFont& heading, const std::string& title,
                 ImageFont* heading2 = nullptr, const std::string& title2 = {}) {
    // Paired with the PopState in end_panel. The sections change the colour, draw mode,
    // colourising and clip without putting them back, so a missing pop would carry, say, additive
    // drawing into the next panel.
    g.PushState();
    g.SetColor(Color(0, 0, 0, 96));
    g.FillRect(r);
    g.SetColor(Color(255, 255, 255, 18));
    g.FillRect(r.mX, r.mY, r.mWidth, 30);
    g.SetColor(Color(255, 255, 255, 48));
    g.DrawRect(r.mX, r.mY, r.mWidth, r.mHeight);
    const Color gold(255, 214, 120);
    draw_text(g, heading, title, r.mX + 12, r.mY + 21, gold);
    if (heading2)
        draw_text(g, *heading2, title2, r.mX + 12 + heading.StringWidth(title + " "), r.mY + 21, gold);
    // Set only after the heading, which lies above this area and would be clipped away. The sizes
    // keep the one-pixel frame uncovered: a 320 x 236 panel leaves a drawing area of 318 x 204.
    g.SetClipRect(r.mX + 1, r.mY + 31, r.mWidth - 2, r.mHeight - 32);
}

void end_panel(Graphics& g) { g.PopState(); }

void draw_alpha_sprites(Graphics& g, const Rect& r, const Sprites& s) {
    const int cx = r.mX + 100, cy = r.mY + 130;
    const int offsets[3][2] = {{-28, 18}, {28, 18}, {0, -30}};
    for (int i = 0; i < 3; ++i)
        g.DrawImage(s.orbs[size_t(i)].get(), cx + offsets[i][0] - 40, cy + offsets[i][1] - 40);
    for (size_t i = 0; i < s.bubbles.size(); ++i) {
        MemoryImage* b = s.bubbles[i].get();
        // Two columns, with the right one 26 pixels lower so the bubbles are staggered. Bubble 3
        // lands at x + 246, y + 130 from the panel's corner.
        g.DrawImage(b, r.mX + 190 + int(i % 2) * 56, r.mY + 44 + int(i / 2) * 60 + int(i % 2) * 26);
    }
    for (size_t i = 0; i < s.gems.size(); ++i)
        g.DrawImage(s.gems[i].get(), r.mX + 13 + int(i) * 50, r.mY + 184);
}

void draw_glows(Graphics& g, const Rect& r, const Sprites& s) {
    // The area is darkened while normal blending is still on. Additive drawing can only brighten,
    // so the glows need a dark ground to show their colours.
    g.SetColor(Color(0, 0, 0, 120));
    g.FillRect(r.mX + 1, r.mY + 31, r.mWidth - 2, r.mHeight - 32);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColorizeImages(true);
    const Color primaries[3] = {Color(255, 60, 40), Color(60, 255, 80), Color(60, 110, 255)};
    const int cx = r.mX + r.mWidth / 2, cy = r.mY + 134;
    for (int i = 0; i < 3; ++i) {
        const double a = kPi / 2 + i * 2 * kPi / 3;
        g.SetColor(primaries[i]);
        // The three discs sit at 90, 210 and 330 degrees, 28 pixels from the centre, and overlap
        // there. The sine is subtracted because y grows downwards, which puts the first disc on
        // top.
        g.DrawImageStretched(s.glow.get(), cx + int(28 * std::cos(a)) - 60, cy - int(28 * std::sin(a)) - 60, 120, 120);
    }
    // A halo of sparks: every size and hue, added onto each other where they meet.
    for (int i = 0; i < 24; ++i) {
        const double t = i / 24.0, a = 2 * kPi * t;
        // cos(3a) makes the sparks swell three times around the halo, between 14 and 30 pixels: 30
        // at i = 0 and 14 at i = 4. Half the size is taken off the position below, so they stay
        // centred on the ellipse.
        const int size = 14 + int(16 * (0.5 + 0.5 * std::cos(3 * a)));
        g.SetColor(hue(t));
        g.DrawImageStretched(s.spark.get(), cx + int(118 * std::cos(a)) - size / 2,
                             cy + int(78 * std::sin(a)) - size / 2, size, size);
    }
}

void draw_colourised(Graphics& g, const Rect& r, const Sprites& s) {
    g.SetColorizeImages(true);
    for (int i = 0; i < 5; ++i) {
        g.SetColor(hue(i / 5.0));
        g.DrawImage(s.gem_grey.get(), r.mX + 18 + i * 60, r.mY + 44);
    }
    for (int i = 0; i < 5; ++i) {
        // White leaves the sprite's own colours alone, so this row shows alpha by itself: 255,
        // 200, 145, 90 and 35.
        g.SetColor(Color(255, 255, 255, 255 - i * 55));
        g.DrawImage(s.gem_grey.get(), r.mX + 18 + i * 60, r.mY + 108);
    }
    // An equaliser: one white bar stretched to each height, tinted with a rising alpha.
    for (int i = 0; i < 14; ++i) {
        // Heights run from 16 to 56 pixels; the first bar is 36. The height is subtracted from the
        // y position below, so the bars share one bottom line and grow upwards.
        const int h = 16 + int(20 * (1 + std::sin(i * 0.9)));
        g.SetColor(hue(0.55 + i / 28.0, 110 + i * 10));
        g.DrawImageStretched(s.bar.get(), r.mX + 20 + i * 21, r.mY + 226 - h, 14, h);
    }
}

void draw_rotated(Graphics& g, const Rect& r, const Sprites& s) {
    g.SetColorizeImages(true);
    const int cx = r.mX + 92, cy = r.mY + 130;
    const int bw = s.bar->GetWidth(), bh = s.bar->GetHeight();
    for (int i = 0; i < 12; ++i) {
        g.SetColor(hue(i / 12.0));
        // The pivot is given from the image's own corner: the middle of the bar's bottom edge. The
        // position puts that point at (cx, cy), so the twelve bars fan out from a common hub in
        // steps of 30 degrees.
        g.DrawImageRotated(s.bar.get(), cx - bw / 2, cy - bh, i * 2 * kPi / 12, bw / 2, bh);
    }
    g.SetColor(Color::White);
    g.DrawImage(s.gems[3].get(), cx - 24, cy - 24);
    g.SetColorizeImages(false);

    // Stretched: one gem at growing widths and heights.
    MemoryImage* gem = s.gems[1].get();
    g.DrawImageStretched(gem, r.mX + 192, r.mY + 44, 112, 36);
    g.DrawImageStretched(gem, r.mX + 192, r.mY + 88, 30, 90);
    g.DrawImageStretched(gem, r.mX + 230, r.mY + 100, 70, 70);
    // Transformed about its centre: turned and scaled.
    for (int i = 0; i < 4; ++i) {
        // A new transform for each gem, since scaling and turning accumulate. The gems go from
        // 0.45 to 0.81 of their size and from 0 to 54 degrees; the scale is equal on both axes, so
        // its order with the turn makes no difference.
        Sexy::Transform t;
        t.Scale(0.45f + 0.12f * float(i), 0.45f + 0.12f * float(i));
        t.RotateRad(float(i) * float(kPi) / 10);
        g.DrawImageTransform(s.gems[size_t(i)].get(), t, float(r.mX + 206 + i * 28), float(r.mY + 206));
    }
}

void draw_lines(Graphics& g, const Rect& r) {
    const double cx = r.mX + 86, cy = r.mY + 132, radius = 72;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    g.SetColor(Color(255, 220, 120, 90));
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * kPi / 40;
        g.DrawLineAA(cx, cy, cx + (radius + 14) * std::cos(a), cy + (radius + 14) * std::sin(a));
    }
    g.SetColor(Color(255, 226, 130));
    for (int i = 0; i < 5; ++i) {
        const auto& [x1, y1] = points[size_t(i)];
        // Joining each point to the next but one, modulo 5, draws a five-pointed star (0-2, 1-3,
        // 2-4, 3-0, 4-1) instead of a pentagon. The points start at -90 degrees, which is straight
        // up on the screen.
        const auto& [x2, y2] = points[size_t((i + 2) % 5)];
        g.DrawLineAA(x1, y1, x2, y2);
    }

    const double sx = r.mX + 236, sy = r.mY + 132;
    double px = sx, py = sy;
    for (int i = 1; i <= 360; ++i) {
        // Each step turns 6 degrees and moves 0.2 pixels outwards, so 360 steps make six turns, 12
        // pixels apart, ending at radius 72. Each segment starts where the last one ended, so the
        // curve has no gaps.
        const double a = i * kPi / 30, rr = i * 0.2;
        const double x = sx + rr * std::cos(a), y = sy + rr * std::sin(a);
        g.SetColor(hue(i / 360.0));
        g.DrawLineAA(px, py, x, y);
        px = x;
        py = y;
    }
}

void draw_font_panel(Graphics& g, const Rect& r, const Fonts& f) {
    const std::string word = "Colour";
    int x = r.mX + 14;
    for (int i = 0; i < 4; ++i) {
        draw_text(g, *f.serif, word, x, r.mY + 62, hue(i / 4.0 + 0.05));
        x += f.serif->StringWidth(word) + 10;
        // Leaves out further words once the next would start within 60 pixels of the panel's right
        // edge, so a wider font gives fewer words.
        if (x > r.mX + r.mWidth - 60)
            break;
    }
    g.SetFont(f.serif.get());
    g.SetColor(Color::White);
    x = r.mX + 14;
    const std::string fade = "and alpha";
    for (size_t i = 0; i < fade.size(); ++i) {
        // The pen before letter i, kerning included.
        const int pen = f.serif->StringWidth(fade.substr(0, i + 1)) - f.serif->CharWidth(static_cast<unsigned char>(fade[i]));
        g.SetColor(Color(255, 255, 255, 255 - int(i) * 24));
        g.DrawString(fade.substr(i, 1), x + pen, r.mY + 94);
    }
    draw_text(g, *f.heading, "Kerning: AVATAR, Toy, WAVE", r.mX + 14, r.mY + 130, Color(180, 230, 255));
    const std::string sample = "The baseline";
    const int by = r.mY + 186, bw = f.serif->StringWidth(sample);
    g.SetColor(Color(255, 120, 90, 160));
    // A one-pixel line at the same y that the text is drawn at, with a second one the font's
    // ascent above it, so the picture shows whether the letters stand on the baseline and fit
    // under the ascent.
    g.FillRect(r.mX + 14, by, bw, 1);
    g.SetColor(Color(120, 200, 255, 90));
    g.FillRect(r.mX + 14, by - f.serif->GetAscent(), bw, 1);
    draw_text(g, *f.serif, sample, r.mX + 14, by, Color(240, 240, 250));
    g.SetFont(f.sans.get());
    g.SetColor(Color(200, 200, 215));
    g.DrawString(rt::format("ascent %d, height %d", f.serif->GetAscent(), f.serif->GetHeight()),
                 r.mX + 22 + bw, by);
}

void draw_code_pages(Graphics& g, const Rect& r, const Fonts& f) {
    // The source strings are UTF-8 bytes, while the fonts take one byte per character, hence the
    // conversion. The literal is split after \xA7 because a hex escape takes in all hex digits
    // that follow, and the a and d of "ade" would be read as part of it.
    const std::string english = rt::from_utf8(
        "The quick brown fox jumps over the lazy dog \xE2\x80\x94 caf\xC3\xA9, na\xC3\xAFve, fa\xC3\xA7" "ade, 25 \xE2\x82\xAC.",
        1252);
    const std::string russian = rt::from_utf8(
        "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91 \xD1\x8D\xD1\x82\xD0\xB8\xD1\x85 "
        "\xD0\xBC\xD1\x8F\xD0\xB3\xD0\xBA\xD0\xB8\xD1\x85 \xD1\x84\xD1\x80\xD0\xB0\xD0\xBD\xD1\x86\xD1\x83\xD0\xB7\xD1\x81\xD0\xBA\xD0\xB8\xD1\x85 "
        "\xD0\xB1\xD1\x83\xD0\xBB\xD0\xBE\xD0\xBA, \xD0\xB4\xD0\xB0 \xD0\xB2\xD1\x8B\xD0\xBF\xD0\xB5\xD0\xB9 \xD0\xB6\xD0\xB5 \xD1\x87\xD0\xB0\xD1\x8E.",
        1251);
    g.SetFont(f.sans.get());
    g.SetColor(Color(170, 180, 200));
    g.DrawString("1252", r.mX + 16, r.mY + 72);
    g.DrawString("1251", r.mX + 16, r.mY + 112);
    draw_text(g, *f.serif, english, r.mX + 70, r.mY + 72, Color(250, 246, 235));
    draw_text(g, *f.serif1251, russian, r.mX + 70, r.mY + 112, Color(250, 246, 235));

    const std::string note = rt::from_utf8(
        "Glyphs are white masks in an atlas per code page; text takes the current colour \xE2\x80\x94 alpha included.", 1252);
    g.SetFont(f.sans.get());
    g.SetColor(Color(200, 210, 230, 170));
    g.DrawString(note, r.mX + 16, r.mY + 150);
}

// Hands back the font object even when loading failed, so the members of Fonts are never null. ok
// is only ever set to false, which lets one flag gather the result of several calls.
std::unique_ptr<ImageFont> load_font(const std::string& folder, const char* name, bool& ok) {
    const std::string file = folder + "/" + name + ".txt";
    auto font = std::make_unique<ImageFont>(nullptr, file);
    if (!font->IsValid()) {
        std::fprintf(stderr, "drawdemo: the font %s did not load\n", file.c_str());
        ok = false;
    }
    return font;
}

} // namespace

// Returns 2 for wrong usage, 1 when a font did not load or the PNG could not be written, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: drawdemo <out.png> [font folder]\n");
        return 2;
    }
    const std::string font_folder = argc == 3 ? argv[2] : VELMORA_DRAWDEMO_FONTS;
    bool fonts_ok = true;
    Fonts f;
    f.title = load_font(font_folder, "title", fonts_ok);
    f.heading = load_font(font_folder, "heading", fonts_ok);
    f.heading1251 = load_font(font_folder, "heading1251", fonts_ok);
    f.sans = load_font(font_folder, "sans", fonts_ok);
    f.serif = load_font(font_folder, "serif", fonts_ok);
    f.serif1251 = load_font(font_folder, "serif1251", fonts_ok);

    Sprites s;
    s.glow = make_soft_disc(128);
    s.spark = make_soft_disc(32);
    s.bar = make_bar(16, 84);
    s.gem_grey = make_gem(52, Rgba{1, 1, 1, 1});
    const Rgba orb_colours[3] = {{0.95, 0.25, 0.2, 1}, {0.25, 0.85, 0.35, 1}, {0.25, 0.45, 0.98, 1}};
    for (const Rgba& c : orb_colours)
        s.orbs.push_back(make_orb(80, c, 1));
    const Rgba bubble_colours[4] = {{0.6, 0.9, 1, 1}, {1, 0.7, 0.9, 1}, {0.8, 1, 0.7, 1}, {1, 0.9, 0.6, 1}};
    // The bubbles shrink from 56 to 38 pixels in steps of 6; the low opacity is what turns
    // make_orb's ball into glass.
    for (size_t i = 0; i < 4; ++i)
        s.bubbles.push_back(make_orb(56 - int(i) * 6, bubble_colours[i], 0.22));
    const Rgba gem_colours[6] = {{1, 0.3, 0.3, 1},  {0.3, 0.65, 1, 1}, {0.35, 1, 0.45, 1},
                                 {1, 0.85, 0.3, 1}, {0.8, 0.4, 1, 1},  {1, 0.55, 0.2, 1}};
    for (const Rgba& c : gem_colours)
        s.gems.push_back(make_gem(44, c));

    MemoryImage screen(kWidth, kHeight);
    fill_background(screen);
    // g draws straight into screen, so screen must outlive it, and the finished pixels can be read
    // from screen at the end.
    Graphics g(&screen);

    const std::string title = rt::from_utf8("Velmora \xE2\x80\x94 drawing demo", 1252);
    draw_text(g, *f.title, title, (kWidth - f.title->StringWidth(title)) / 2, 44, Color(255, 236, 190));
    const std::string subtitle =
        rt::from_utf8("one software rasteriser \xC2\xB7 1024 \xC3\x97 768 \xC2\xB7 32-bit ARGB", 1252);
    g.SetFont(f.sans.get());
    g.SetColor(Color(190, 200, 230, 200));
    g.DrawString(subtitle, (kWidth - f.sans->StringWidth(subtitle)) / 2, 64);

    // Three columns of 320 pixels with gaps of 16 end at x = 1008, leaving the same margin as on
    // the left. The second row ends at y = 560, 12 pixels above the text strip, so a change here
    // has to keep clear of that strip.
    const auto panel = [](int col, int row) { return Rect(16 + col * 336, 76 + row * 248, 320, 236); };
    struct Section {
        const char* title;
        int col, row;
    };
    const Section sections[] = {{"Alpha sprites", 0, 0},       {"Additive glows", 1, 0},
                                {"Colourised", 2, 0},          {"Rotated, stretched", 0, 1},
                                {"Anti-aliased lines", 1, 1}, {"Image fonts", 2, 1}};
    for (const Section& sec : sections) {
        const Rect r = panel(sec.col, sec.row);
        begin_panel(g, r, *f.heading, sec.title);
        // Turns the grid place into a number, row by row: column 1 of row 1 is 4, the lines panel.
        // The drawing is chosen by place and not by title, so moving an entry of sections means
        // changing the cases as well.
        switch (sec.col + 3 * sec.row) {
        case 0: draw_alpha_sprites(g, r, s); break;
        case 1: draw_glows(g, r, s); break;
        case 2: draw_colourised(g, r, s); break;
        case 3: draw_rotated(g, r, s); break;
        case 4: draw_lines(g, r); break;
        default: draw_font_panel(g, r, f); break;
        }
        end_panel(g);
    }
    const Rect text_strip(16, 572, kWidth - 32, 180);
    const std::string heading_ru = rt::from_utf8(
        "\xD0\x94\xD0\xB2\xD0\xB5 \xD0\xBA\xD0\xBE\xD0\xB4\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB5 \xD1\x81\xD1\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x86\xD1\x8B",
        1251);
    // The heading is in two parts because one font covers one code page; the Russian part goes to
    // the 1251 font.
    begin_panel(g, text_strip, *f.heading, "Two code pages /", f.heading1251.get(), heading_ru);
    draw_code_pages(g, text_strip, f);
    end_panel(g);

    ImageLib::Image out;
    out.mWidth = kWidth;
    out.mHeight = kHeight;
    out.mBits.assign(screen.GetBits(), screen.GetBits() + size_t(kWidth) * kHeight);
    if (!ImageLib::SavePng(out, argv[1])) {
        std::fprintf(stderr, "drawdemo: cannot write %s\n", argv[1]);
        return 1;
    }
    // A font failure does not stop the drawing: the PNG is still written, and the exit code tells
    // the caller that the picture is incomplete.
    return fonts_ok ? 0 : 1;
}
