// The level's opening and its clock: the background dims to its luminance, then the decoration,
// the clock, the grid and the sphere come in one after another, with a flash of the sphere; once
// every picture is in, the play screen shows, the level clock starts, and (outside the cheat
// mode) the pictures are baked into the background once, so only the background and a corner of
// the decoration are drawn from then on. After the opening the board fades in and the clock hand
// turns with the level's time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fields/game_field_local.h"
#include "foundation/g_string.h"
#include "foundation/resource_entry.h"
#include "foundation/resource_registry.h"
#include "fields/quest_str.h"
#include "foundation/particle_collection.h"
#include "match3/game_field_match3.h"
#include "platform/Image.h"
#include "platform/MemoryImage.h"
#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"

namespace {

constexpr int sound_opening_done = 41;

// The corner of the decoration that stays after the bake: it lies over the clock.
constexpr int decor_corner_w = 290;
constexpr int decor_corner_h = 130;

// A ramp over (dt, len) at elapsed time e: 0 before dt, 1 from dt + len on.
float ramp(float e, float dt, float len) {
    return e - dt >= len ? 1.0f : std::clamp((e - dt) / len, 0.0f, 1.0f);
}

Sexy::MemoryImage* pixels_of(resource_entry* entry) {
    return entry ? dynamic_cast<Sexy::MemoryImage*>(entry->get_image()) : nullptr;
}

// A picture placed on the screen for the bake: its pixels, its row length and its cel rectangle.
struct placed_picture {
    const uint32_t* bits;
    int stride;
    int left, top, w, h;
};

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

void game_field_match3::update_opening(float /*steps*/) {
    const float e = now() - m_establishing_start;
    m_background_alpha = ramp(e, 0.0f, m_gui_establishing_bg_time);
    if (e >= m_gui_sphere_fx_dt && !m_sphere_fx_started) {
        if (m_sphere_fx && m_quest_str)
            m_sphere_fx->start(float(m_quest_str->get_x()), float(m_quest_str->get_y()));
        m_sphere_fx_started = true;
    }
    m_decor_alpha = ramp(e, m_gui_decor_dt, m_gui_decor_len);
    m_clock_alpha = ramp(e, m_gui_clock_dt, m_gui_clock_len);
    m_grid_alpha = ramp(e, m_gui_grid_dt, m_gui_grid_len);
    m_sphere_alpha = ramp(e, m_gui_sphere_dt, m_gui_sphere_len);
    if (e - m_gui_add_sphere_dt >= m_gui_add_sphere_len) {
        m_add_sphere_alpha = 0.0f;
    } else {
        const float q = std::clamp((e - m_gui_add_sphere_dt) / m_gui_add_sphere_len, 0.0f, 1.0f);
        m_add_sphere_alpha = std::clamp(float(std::sin(std::numbers::pi * q * q * q * q)), 0.0f, 1.0f);
    }
    const bool done = e > m_gui_establishing_bg_time && e - m_gui_decor_dt > m_gui_decor_len &&
                      e - m_gui_clock_dt > m_gui_clock_len && e - m_gui_grid_dt > m_gui_grid_len &&
                      e - m_gui_sphere_dt > m_gui_sphere_len && e - m_gui_add_sphere_dt > m_gui_add_sphere_len;
    if (done)
        complete_opening();
}

void game_field_match3::complete_opening() {
    m_background_alpha = m_decor_alpha = m_clock_alpha = m_grid_alpha = m_sphere_alpha = 1.0f;
    m_add_sphere_alpha = 0.0f;
    m_establishing_done = true;
    m_intro_running = false;
    if (gui* ui = field_local::interface_of(m_app))
        ui->set_group_visible(field_local::play_group, true);
    reset_level_timer();
    mark_tutorial_time();
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    const bool cheats = game && game->cheats_enabled();
    if (!m_gui_override && !cheats)
        bake_interface();
    play_sound(sound_opening_done);
    show_level_name();
}

// The level's name as the subtitle, each "#" and each line break two blanks.
void game_field_match3::show_level_name() {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (!game)
        return;
    g_string title(m_name ? m_name->c_str() : "");
    title.hashes_to_newline_escapes();
    title.newline_escapes_to_blanks();
    game->set_subtitle(title.c_str());
}

// The dimming and the sphere, the decoration and the grid go into the background's own pixels.
void game_field_match3::bake_interface() {
    Sexy::MemoryImage* background = pixels_of(m_background);
    Sexy::MemoryImage* decor = pixels_of(m_background_decor);
    Sexy::MemoryImage* grid = pixels_of(m_grid);
    Sexy::MemoryImage* sphere = pixels_of(m_gui_sphere);
    if (!background || !decor || !grid || !sphere)
        return;
    m_background_alpha = 0.0f;
    const int sw = m_app ? m_app->mWidth : 0, sh = m_app ? m_app->mHeight : 0;
    uint32_t* bits = background->GetBits();
    const uint32_t* decor_bits = decor->GetBits();
    const uint32_t* grid_bits = grid->GetBits();
    const uint32_t* sphere_bits = sphere->GetBits();
    if (!bits || !decor_bits || !grid_bits || !sphere_bits)
        return;
    // Rows are read with the image's full width, so a picture of several cels gives its first.
    const placed_picture pictures[] = {
        {sphere_bits, sphere->GetWidth(), m_gui_sphere_x, m_gui_sphere_y, sphere->GetCelWidth(), sphere->GetCelHeight()},
        {decor_bits, decor->GetWidth(), sw / 2 - decor->GetCelWidth() / 2, sh / 2 - decor->GetCelHeight() / 2,
         decor->GetCelWidth(), decor->GetCelHeight()},
        {grid_bits, grid->GetWidth(), int((m_total_sx + 1.0f) * 0.5f * float(sw)) - grid->GetCelWidth() / 2,
         int((m_total_sy + 0.75f) / 1.5f * float(sh)) - grid->GetCelHeight() / 2, grid->GetCelWidth(), grid->GetCelHeight()},
    };
    const float keep = 1.0f - m_background_dim;
    for (int y = 0; y < background->GetHeight(); ++y) {
        for (int x = 0; x < background->GetWidth(); ++x) {
            uint32_t& pixel = bits[y * background->GetWidth() + x];
            uint32_t out = pixel & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(std::clamp(int(float((pixel >> shift) & 0xFF) * keep), 0, 255)) << shift;
            for (const placed_picture& p : pictures)
                out = compose(out, p, x, y);
            pixel = out;
        }
    }
    background->BitsChanged();
    // A decoration smaller than the corner keeps what it has.
    const int cw = std::min(decor_corner_w, decor->GetCelWidth()), ch = std::min(decor_corner_h, decor->GetCelHeight());
    if (cw <= 0 || ch <= 0)
        return;
    g_array<uint32_t> corner;
    corner.resize(cw * ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            corner[y * cw + x] = decor_bits[y * decor->GetWidth() + x];
    decor->SetBits(&corner[0], cw, ch, true);
    release_held(m_grid);
    release_held(m_gui_sphere);
}

void game_field_match3::release_held(resource_entry*& entry) {
    // The destructor releases what is left in the list, so the entry leaves it.
    for (int i = 0; i < m_held_resources.size(); ++i)
        if (m_held_resources[i] == entry) {
            m_held_resources[i] = nullptr;
            break;
        }
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        registry->release(entry);
    entry = nullptr;
}

// Every frame after the opening: the board fades in, the clock hand turns half a circle over the
// level's time, and the clock warns when little time is left.
void game_field_match3::update_play_display(float steps) {
    if (m_field_alpha < 1.0f)
        m_field_alpha = std::clamp(m_field_alpha + m_field_overall_alpha_speed * steps, 0.0f, 1.0f);
    if (m_quest_str)
        m_quest_str->set_alpha(m_field_alpha);
    m_clock_angle = m_gui_clock_angle_start - get_time_fraction() * float(std::numbers::pi);
    update_clock_warning(false);
}
