// The level's frame: its drawing in two halves around the board, the opening's ramps and the
// bake of the frame's pictures into the background.
#include "fields/level_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/animation/anim.h"
#include "foundation/core/g_array.h"
#include "foundation/resources/resource_entry.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/MemoryImage.h"

namespace {

// The corner of the decoration that stays after the bake: it lies over the clock.
constexpr int decor_corner_w = 290;
// Upper limits both: bake takes the smaller of each size and the decoration's own cel.
constexpr int decor_corner_h = 130;

// Truncates and then clamps: 0.5 gives 127, and a value outside 0 to 1 ends at 0 or 255 instead of
// making a colour channel out of range.
int alpha_of(float v) {
    return std::clamp(int(v * 255.0f), 0, 255);
}

Sexy::Color white(int a) {
    return Sexy::Color(255, 255, 255, a);
}

int frame_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

Sexy::Image* image_of(resource_entry* entry) {
    return entry ? entry->get_image() : nullptr;
}

// Null for a missing picture and also for an image that is not a memory image, so bake needs one
// test for both cases.
Sexy::MemoryImage* pixels_of(resource_entry* entry) {
    return dynamic_cast<Sexy::MemoryImage*>(image_of(entry));
}

void set_additive(Sexy::Graphics* g, bool on) {
    g->SetDrawMode(on ? Sexy::Graphics::DRAWMODE_ADDITIVE : Sexy::Graphics::DRAWMODE_NORMAL);
}

// A picture placed on the screen for the bake: its pixels, its row length and its cel rectangle.
struct placed_picture {
    const uint32_t* bits;
    // Counted in pixels, not bytes: the width of the whole image, which is wider than w when the
    // picture has several cels in a row.
    int stride;
    int left, top, w, h;
};

// Lays one picture's pixel over `under` by the picture's own alpha and keeps the alpha byte of
// `under`. The two products are truncated separately: alpha 128 with channel 200 over 100 gives
// 100 + 49 = 149. Outside the picture's rectangle the pixel comes back unchanged, which also keeps
// the index below inside the cel.
uint32_t compose(uint32_t under, const placed_picture& p, int x, int y) {
    if (x < p.left || y < p.top || x >= p.left + p.w || y >= p.top + p.h)
        return under;
    const uint32_t over = p.bits[(y - p.top) * p.stride + (x - p.left)];
    const int a = int(over >> 24);
    uint32_t out = under & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = a * int((over >> shift) & 0xFF) / 255 + int((under >> shift) & 0xFF) * (255 - a) / 255;
        out |= uint32_t(std::clamp(channel, 0, 255)) << shift;
    }
    return out;
}

} // namespace

namespace level_frame_art {

// With dt 200 and len 400, an elapsed time of 300 gives 0.25.
float ramp(float e, float dt, float len) {
    return e - dt >= len ? 1.0f : std::clamp((e - dt) / len, 0.0f, 1.0f);
}

// The fourth power holds the sine back: halfway through, q is 0.5 and the result about 0.2, and
// the peak comes where q to the fourth is 0.5, at about 0.84 of the length.
float flash(float e, float dt, float len) {
    if (e - dt >= len)
        return 0.0f;
    const float q = std::clamp((e - dt) / len, 0.0f, 1.0f);
    return std::clamp(float(std::sin(std::numbers::pi * q * q * q * q)), 0.0f, 1.0f);
}

void draw_under(Sexy::Graphics* g, const level_frame& f, float time, int jx, int jy, int screen_w, int screen_h) {
    if (Sexy::Image* background = image_of(f.background)) {
        // Equals 1 - background_alpha * background_dim. With both at 0.5 the grey level is 0.75,
        // that is 191; with background_alpha at 1 it is the same factor that bake multiplies into
        // the pixels.
        const int level = alpha_of((1.0f - f.background_alpha) * f.background_dim + 1.0f - f.background_dim);
        g->SetColor(Sexy::Color(level, level, level, 255));
        g->DrawImageCel(background, screen_w / 2 - background->GetCelWidth() / 2 + jx,
                        screen_h / 2 - background->GetCelHeight() / 2 + jy, frame_of(f.background, time));
    }
    if (Sexy::Image* sphere = image_of(f.sphere)) {
        g->SetColor(white(alpha_of(f.sphere_alpha)));
        g->DrawImageCel(sphere, f.sphere_x + jx, f.sphere_y + jy, frame_of(f.sphere, time));
        // The same cel is drawn a second time at the same place, so the flash brightens the sphere
        // itself. Normal mode must be set again before the grid is drawn.
        if (std::fabs(f.add_sphere_alpha) > 0.0001f) {
            set_additive(g, true);
            g->SetColor(white(alpha_of(f.add_sphere_alpha)));
            g->DrawImageCel(sphere, f.sphere_x + jx, f.sphere_y + jy, frame_of(f.sphere, time));
            set_additive(g, false);
        }
    }
    if (Sexy::Image* grid = image_of(f.grid)) {
        g->SetColor(white(alpha_of(f.grid_alpha)));
        const int cw = grid->GetCelWidth(), ch = grid->GetCelHeight();
        g->DrawImageCel(grid, int(f.grid_x - float(cw / 2) + float(jx)), int(f.grid_y - float(ch / 2) + float(jy)),
                        frame_of(f.grid, time));
    }
    g->SetColor(white(255));
}

void draw_over(Sexy::Graphics* g, const level_frame& f, float time, int jx, int jy) {
    if (Sexy::Image* clock = image_of(f.clock)) {
        const int w = clock->GetWidth(), h = clock->GetHeight();
        const int x = jx - w / 2 + f.clock_x;
        // With clock_y 60, clock_start_y 200, a height of 100 and clock_alpha 0.25 the top edge is
        // 60 - 150 - 50 = -140, still above the screen; at clock_alpha 1 it is 10.
        const int y = int(float(f.clock_y) - (1.0f - f.clock_alpha) * f.clock_start_y - float(h / 2) + float(jy));
        g->SetColor(white(255));
        g->DrawImageRotated(clock, x, y, f.clock_angle, w / 2, h / 2, Sexy::Rect(0, 0, w, h));
        if (f.clock_warning_alpha > 0.0001f) {
            set_additive(g, true);
            g->SetColor(white(alpha_of(f.clock_warning_alpha)));
            g->DrawImageRotated(clock, x, y, f.clock_angle, w / 2, h / 2, Sexy::Rect(0, 0, w, h));
            set_additive(g, false);
        }
    }
    if (Sexy::Image* decor = image_of(f.decor)) {
        // This colour stays set for the hole below, which sets none of its own, so the two fade in
        // together.
        g->SetColor(white(alpha_of(f.decor_alpha)));
        // Drawn from the screen's origin, so the same call still fits after bake has cut the
        // picture down to its top-left corner.
        g->DrawImageCel(decor, jx, jy, frame_of(f.decor, time));
    }
    // The hole is centred by its whole size.
    if (Sexy::Image* hole = image_of(f.hole)) {
        const int w = hole->GetWidth(), h = hole->GetHeight();
        g->DrawImageCel(hole, int(float(f.hole_x) - float(w / 2) + float(jx)), int(float(f.hole_y) - float(h / 2) + float(jy)),
                        frame_of(f.hole, time));
    }
    g->SetColor(white(255));
}

// Every check comes before the first write, which is what keeps a refused bake free of side
// effects. The change cannot be undone here: a second run would dim the pixels again and lay the
// pictures over them twice. Background pixel (x, y) is taken as screen pixel (x, y), and the
// layers' fade alphas are not applied, so the result matches a finished opening.
bool bake(const level_frame& f, int sw, int sh) {
    Sexy::MemoryImage* background = pixels_of(f.background);
    Sexy::MemoryImage* decor = pixels_of(f.decor);
    Sexy::MemoryImage* grid = pixels_of(f.grid);
    Sexy::MemoryImage* sphere = pixels_of(f.sphere);
    if (!background || !decor || !grid || !sphere)
        return false;
    uint32_t* bits = background->GetBits();
    const uint32_t* decor_bits = decor->GetBits();
    const uint32_t* grid_bits = grid->GetBits();
    const uint32_t* sphere_bits = sphere->GetBits();
    if (!bits || !decor_bits || !grid_bits || !sphere_bits)
        return false;
    // Rows are read with the image's full width, so a picture of several cels gives its first.
    const placed_picture pictures[] = {
        {sphere_bits, sphere->GetWidth(), f.sphere_x, f.sphere_y, sphere->GetCelWidth(), sphere->GetCelHeight()},
        {decor_bits, decor->GetWidth(), sw / 2 - decor->GetCelWidth() / 2, sh / 2 - decor->GetCelHeight() / 2,
         decor->GetCelWidth(), decor->GetCelHeight()},
        {grid_bits, grid->GetWidth(), int(f.grid_x) - grid->GetCelWidth() / 2, int(f.grid_y) - grid->GetCelHeight() / 2,
         grid->GetCelWidth(), grid->GetCelHeight()},
    };
    // With background_dim 0.25 a channel of 200 becomes 150. The pictures laid on afterwards are
    // not dimmed.
    const float keep = 1.0f - f.background_dim;
    for (int y = 0; y < background->GetHeight(); ++y) {
        for (int x = 0; x < background->GetWidth(); ++x) {
            uint32_t& pixel = bits[y * background->GetWidth() + x];
            uint32_t out = pixel & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(std::clamp(int(float((pixel >> shift) & 0xFF) * keep), 0, 255)) << shift;
            // The array's order is the stacking order: sphere, decoration, grid on top.
            for (const placed_picture& p : pictures)
                out = compose(out, p, x, y);
            pixel = out;
        }
    }
    // Tells the image that its pixels were edited in place, so a copy made for the graphics device
    // is refreshed.
    background->BitsChanged();
    // A decoration smaller than the corner keeps what it has.
    const int cw = std::min(decor_corner_w, decor->GetCelWidth()), ch = std::min(decor_corner_h, decor->GetCelHeight());
    // Keeps &corner[0] from being taken on an empty array.
    if (cw > 0 && ch > 0) {
        // The corner is gathered in a buffer of its own because SetBits replaces the very pixels
        // decor_bits points at. For the same reason the crop has to follow the loop above, which
        // still reads the whole decoration.
        g_array<uint32_t> corner;
        corner.resize(cw * ch);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                corner[y * cw + x] = decor_bits[y * decor->GetWidth() + x];
        decor->SetBits(&corner[0], cw, ch, true);
    }
    return true;
}

} // namespace level_frame_art
