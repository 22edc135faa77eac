// The field's four lists of short-lived screen effects: any code of a field starts one with one
// call and forgets it; the derived fields advance the lists in their frame update and draw them.
// Later nodes are drawn over earlier ones.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "fields/game_field.h"
#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFont.h"
#include "shell/app/app.h"

using field_local::game_time;

namespace {

// How high an arced flight rises over its straight line, in pixels.
constexpr float fly_arc_height = 75.0f;

// A fraction as a colour alpha: truncated, clamped into 0 to 255.
int alpha_of(float fraction) {
    return std::clamp(int(fraction * 255.0f), 0, 255);
}

// A time of the common tree that divides: at least 1, with an error line naming the key when the
// file gives less.
int read_lifetime(const xml_config* common, const char* key) {
    const int value = common->get_int(key);
    if (value >= 1)
        return value;
    g_string line("game_field: ");
    line << key << " is " << value << ", 1 is used\n";
    log_message(2, line.c_str());
    return 1;
}

particle_manager* particles_of(Sexy::app* app) {
    return app ? app->get_particle_manager() : nullptr;
}

} // namespace

void game_field::add_float_score(float x, float y, int value) {
    m_float_scores.push_back({value, x, y, 1.0f});
}

void game_field::update_float_scores(float steps) {
    for (auto* n = m_float_scores.first(); n;) {
        float_score& s = n->payload;
        s.x += m_fscore_speed_x * steps;
        s.y += m_fscore_speed_y * steps;
        s.alpha -= m_fscore_speed_a * steps;
        n = s.alpha <= 0.0f ? m_float_scores.erase(n) : n->next;
    }
}

void game_field::draw_float_scores(Sexy::Graphics* g) {
    Sexy::ImageFont* font = m_font ? m_font->get_font() : nullptr;
    if (!g || !font || m_float_scores.empty() || !m_app)
        return;
    g->SetFont(font);
    for (const auto* n = m_float_scores.first(); n; n = n->next) {
        const float_score& s = n->payload;
        g->SetColor(Sexy::Color(255, 255, 0, alpha_of(s.alpha)));
        const int x = int((s.x + 1.0f) * 0.5f * float(m_app->mWidth));
        const int y = int((0.75f - s.y) / 1.5f * float(m_app->mHeight));
        g->DrawString("+" + std::to_string(s.value), x, y);
    }
}

void game_field::clear_float_scores() {
    m_float_scores.clear();
}

void game_field::add_fly_effect(resource_entry* particles, int from_x, int from_y, int to_x, int to_y,
                                int duration, bool straight) {
    if (!particles)
        return;
    fly_effect f;
    // Only a system that runs until stopped comes back; a one-shot burst plays on by itself.
    f.system = ps_ref(m_app ? m_app->start_particle_effect(particles, float(from_x), float(from_y), false) : nullptr);
    f.duration = std::max(duration < 0 ? float(m_fpar_time) : float(duration), 1.0f);
    f.start_time = game_time(m_app);
    f.from_x = f.x = from_x;
    f.from_y = f.y = from_y;
    f.to_x = to_x;
    f.to_y = to_y;
    f.straight = straight;
    m_fly_effects.push_back(f);
}

void game_field::update_fly_effects() {
    particle_manager* manager = particles_of(m_app);
    const float now = game_time(m_app);
    for (auto* n = m_fly_effects.first(); n;) {
        fly_effect& f = n->payload;
        const bool alive = manager && manager->contains(f.system);
        float p = (now - f.start_time) / f.duration;
        if (p >= 1.0f) {
            p = 1.0f;
            // A finished flight waits at its end until its particles have died out.
            if (!alive) {
                n = m_fly_effects.erase(n);
                continue;
            }
            f.system.get()->stop(false);
        }
        const float x = float(f.from_x) + float(f.to_x - f.from_x) * p;
        float y = float(f.from_y) + float(f.to_y - f.from_y) * p;
        if (!f.straight)
            y += fly_arc_height * std::sin(std::numbers::pi_v<float> * p);
        f.x = int(x);
        f.y = int(y);
        if (alive)
            f.system.get()->move_to(float(f.x), float(f.y), false);
        n = n->next;
    }
}

void game_field::clear_fly_effects() {
    particle_manager* manager = particles_of(m_app);
    for (auto* n = m_fly_effects.first(); n; n = n->next) {
        if (manager)
            manager->remove(n->payload.system);
    }
    m_fly_effects.clear();
}

void game_field::add_fs_image(resource_entry* image, int x, int y, float scale_from, float scale_to,
                              float alpha_from, float alpha_to, bool additive, const float* alpha_factor,
                              bool peak_mode, int duration, int delay, float peak) {
    if (!image)
        return;
    fs_image f;
    f.image = image;
    f.x = x;
    f.y = y;
    f.start_time = int(game_time(m_app) + float(delay));
    f.scale_from = scale_from;
    f.scale_to = scale_to;
    f.alpha_from = alpha_from;
    f.alpha_to = alpha_to;
    f.additive = additive;
    f.alpha_factor = alpha_factor;
    f.peak_mode = peak_mode;
    // An image of no length would divide its progress by zero; it shows for one unit.
    f.duration = std::max(duration < 0 ? m_fs_img_time : duration, 1);
    f.peak = peak;
    m_fs_images.push_back(f);
}

void game_field::update_fs_images(float /*steps*/) {
    const float now = game_time(m_app);
    for (auto* n = m_fs_images.first(); n;) {
        fs_image& f = n->payload;
        const float elapsed = now - float(f.start_time);
        if (elapsed >= 0.0f)
            f.started = true;
        f.progress = std::clamp(elapsed / float(f.duration), 0.0f, 1.0f);
        n = elapsed > float(f.duration) ? m_fs_images.erase(n) : n->next;
    }
}

void game_field::draw_fs_images(Sexy::Graphics* g) {
    if (!g)
        return;
    g->SetColorizeImages(true);
    for (const auto* n = m_fs_images.first(); n; n = n->next) {
        const fs_image& f = n->payload;
        Sexy::Image* image = f.image->get_image();
        if (!image || !f.started)
            continue;
        float v = f.progress;
        if (f.peak_mode) {
            // Up to the peak the curve runs from 1 to 0, after it back to 1; a peak at 0 starts
            // at the far end at once.
            if (f.progress <= f.peak)
                v = f.peak > 0.0f ? 1.0f - f.progress / f.peak : 0.0f;
            else
                v = (f.progress - f.peak) / (1.0f - f.peak);
        }
        v = std::clamp(v, 0.0f, 1.0f);
        int alpha = int(255.0f * (f.alpha_from + (f.alpha_to - f.alpha_from) * v));
        if (f.alpha_factor)
            alpha = int(float(alpha) * *f.alpha_factor);
        g->SetColor(Sexy::Color(255, 255, 255, std::clamp(alpha, 0, 255)));
        if (f.additive)
            g->SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
        const float s = f.scale_from + (f.scale_to - f.scale_from) * f.progress;
        const int w = std::max(int(float(image->GetWidth()) * s), 0);
        const int h = std::max(int(float(image->GetHeight()) * s), 0);
        g->DrawImageStretched(image, f.x - w / 2, f.y - h / 2, w, h);
        if (f.additive)
            g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
    }
    g->SetColorizeImages(false);
}

void game_field::add_screen_flash(int delay, int r, int g, int b, int a) {
    m_screen_flashes.push_back({r, g, b, a, int(game_time(m_app) + float(delay)), 0.0f});
}

void game_field::update_screen_flashes(float /*steps*/) {
    const float now = game_time(m_app);
    const float lifetime = float(std::max(m_scr_flash_time, 1));
    for (auto* n = m_screen_flashes.first(); n;) {
        screen_flash& f = n->payload;
        const float elapsed = now - float(f.start_time);
        f.progress = elapsed / lifetime;
        n = elapsed > lifetime ? m_screen_flashes.erase(n) : n->next;
    }
}

void game_field::draw_screen_flashes(Sexy::Graphics* g) {
    if (!g || !m_app)
        return;
    g->SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
    g->SetColorizeImages(true);
    for (const auto* n = m_screen_flashes.first(); n; n = n->next) {
        const screen_flash& f = n->payload;
        // Before its start the progress is negative and so is the sine: nothing shows.
        const int alpha = std::clamp(int(std::sin(f.progress * std::numbers::pi_v<float>) * float(f.a)), 0, 255);
        g->SetColor(Sexy::Color(f.r, f.g, f.b, alpha));
        g->FillRect(0, 0, m_app->mWidth, m_app->mHeight);
    }
    g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
    g->SetColorizeImages(false);
}

void game_field::init_fs_images(const xml_config* common) {
    if (common)
        m_fs_img_time = read_lifetime(common, "root/m_fs_img_time");
}

void game_field::init_screen_flashes(const xml_config* common) {
    if (common)
        m_scr_flash_time = read_lifetime(common, "root/m_scr_flash_time");
}
