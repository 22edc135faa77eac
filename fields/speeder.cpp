/*
 * Turns a decaying combo count into the brightness of a row of label pairs and gives a bonus when
 * the innermost is nearly full. add_combo only raises the count and notes the time; update does
 * the rest, in one of two modes. While m_active is set, update writes one common falling level to
 * the pairs and ignores the count; otherwise it decays the count, moves each fill towards lit or
 * dark and calls fire, which sets m_active again. draw reads the fills and also stores the outer
 * pair's distance, so get_outer_shift gives 0 until the first draw.
 */
#include "fields/speeder.h"

#include <algorithm>

#include "fields/game_field.h"
#include "fields/game_field_local.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// A pair lit above this fill asks for the meter's tutorial; the last pair above the other fires.
constexpr float tutorial_fill = 0.85f;
constexpr float fire_fill = 0.95f;

int frame_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

} // namespace

speeder::speeder(Sexy::app* app, const xml_config* common) : m_app(app) {
    m_max_combo = 0;
    m_deactivate_time = 0.0f;
    if (common) {
        m_small_label_left = find(common->get_string("root/speeder/small_label_left"), "Can't find small_label_left for speeder: ");
        m_small_label_right = find(common->get_string("root/speeder/small_label_right"), "Can't find small_label_right for speeder: ");
        m_central_label = find(common->get_string("root/speeder/central_label"), "Can't find central_label for speeder: ");
        m_x = common->get_int("root/speeder/x");
        m_y = common->get_int("root/speeder/y");
        m_small_y = common->get_int("root/speeder/small_y");
        m_shift_first = common->get_float("root/speeder/shift_first");
        m_shift = common->get_float("root/speeder/shift");
        m_secondary_qty = common->get_int("root/speeder/secondary_qty");
        m_remove_combo_time = common->get_int("root/speeder/remove_combo_time");
        m_max_combo = common->get_int("root/speeder/max_combo");
        m_activate_bonus = common->get_int("root/speeder/activate_bonus");
        m_fade_speed = common->get_float("root/speeder/fade_speed");
        m_deactivate_time = common->get_float("root/speeder/deactivate_time");
        m_allow_only_user_comb = common->get_int("root/speeder/allow_only_user_comb") != 0;
        m_activate_ps_0 = find(common->get_string("root/speeder/activate_ps_0"), "Can't find ps for speeder: ");
        m_activate_ps_1 = find(common->get_string("root/speeder/activate_ps_1"), "Can't find ps for speeder: ");
    }
    // The floors hold without a tree and with zeros in it: m_deactivate_time divides the elapsed
    // time in update, so it must not be 0.
    m_max_combo = std::max(m_max_combo, 1);
    m_deactivate_time = std::max(m_deactivate_time, 1.0f);
    // One fill per pair; draw indexes m_fill by m_secondary_qty, so the two must keep the same
    // size.
    m_fill.resize(m_secondary_qty);
    for (int i = 0; i < m_fill.size(); ++i)
        m_fill[i] = 0.0f;
}

speeder::~speeder() {
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        for (resource_entry* entry : {m_small_label_left, m_small_label_right, m_central_label, m_activate_ps_0, m_activate_ps_1})
            if (entry)
                registry->release(entry);
}

// A missing resource is logged and comes back as null, which the constructor stores; the
// destructor releases just the entries that were found.
resource_entry* speeder::find(const char* name, const char* message) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry && name ? registry->find(name) : nullptr;
    if (!entry) {
        g_string line(message);
        line << (name ? name : "");
        log_message(2, line.c_str());
    }
    return entry;
}

game_field* speeder::field() const {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    return game ? game->get_field() : nullptr;
}

float speeder::now() const {
    return field_local::game_time(m_app);
}

// Integer division, so 9 combos over 4 pairs give 2 a pair. The floor of 1 also keeps update from
// dividing by zero.
int speeder::combos_per_pair() const {
    return m_secondary_qty > 0 ? std::max(m_max_combo / m_secondary_qty, 1) : 1;
}

void speeder::add_combo() {
    ++m_combo;
    m_last_combo_time = int(now());
}

void speeder::activate() {
    m_active = true;
    m_activate_time = now();
}

void speeder::update(float steps) {
    const float time = now();
    if (m_active) {
        // Combos that came during the drain are lost here, since the count goes back to 0 only at
        // its end. The fills keep their last values and fade out from there in the following
        // updates.
        if (time - m_activate_time >= m_deactivate_time) {
            m_active = false;
            m_combo = 0;
            return;
        }
        for (int i = 0; i < m_fill.size(); ++i)
            m_fill[i] = std::clamp(1.0f - (time - m_activate_time) / m_deactivate_time, 0.0f, 1.0f);
        return;
    }
    game_field* f = field();
    // A frozen field stops the decay. Resetting the time after each loss makes the count fall one
    // at a time: with a remove time of 300 and the last combo at 1000, it drops just after 1300
    // and again about 300 later.
    if (!(f && f->is_frozen()) && time - float(m_last_combo_time) > float(m_remove_combo_time)) {
        m_combo = std::max(m_combo - 1, 0);
        m_last_combo_time = int(time);
    }
    const int q = combos_per_pair();
    for (int i = 0; i < m_fill.size(); ++i) {
        // With q = 2, one combo lights pair 0, two light pairs 0 and 1, and pair 3 needs six. The
        // fill moves by m_fade_speed a step instead of jumping, so the count has to hold long
        // enough for the innermost pair to pass fire_fill.
        const bool lit = m_combo >= 1 && i <= m_combo / q;
        m_fill[i] = std::clamp(m_fill[i] + (lit ? 1.0f : -1.0f) * m_fade_speed * steps, 0.0f, 1.0f);
        if (i >= 1 && m_fill[i] > tutorial_fill && f)
            f->show_tutorial_event(tutorial_meter_fills);
    }
    if (m_fill.size() > 0 && m_fill[m_fill.size() - 1] > fire_fill)
        fire(f, time);
}

// Setting m_active switches update to the drain, which keeps the still full innermost pair from
// firing again in the next frame. That happens even without a field or an app.
void speeder::fire(game_field* f, float time) {
    if (f) {
        f->set_bonus_target(m_x, m_y);
        f->apply_bonus(m_activate_bonus);
    }
    if (m_app) {
        for (resource_entry* effect : {m_activate_ps_0, m_activate_ps_1})
            if (effect)
                m_app->start_particle_effect(effect, float(m_x), float(m_y), false);
        m_app->play_sound(sound_fired, 0, false);
    }
    m_active = true;
    m_activate_time = time;
}

void speeder::draw(Sexy::Graphics* g) {
    Sexy::Image* left = m_small_label_left ? m_small_label_left->get_image() : nullptr;
    Sexy::Image* right = m_small_label_right ? m_small_label_right->get_image() : nullptr;
    if (!g || !left || !right || !m_central_label)
        return;
    jitter* shake = m_app && m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr;
    const int jx = shake ? shake->get_x() : 0, jy = shake ? shake->get_y() : 0;
    const float time = now();
    g->SetColorizeImages(true);
    for (int i = 0; i < m_secondary_qty; ++i) {
        g->SetColor(Sexy::Color(255, 255, 255, std::clamp(int(m_fill[i] * 255.0f), 0, 255)));
        // The distance from the centre shrinks with the index: with 4 pairs, a shift of 30 and a
        // first shift of 50, pair 0 lies 140 pixels out and pair 3 lies 50.
        const int d = int(float(m_secondary_qty - i - 1) * m_shift + m_shift_first);
        if (i == 0)
            m_outer_shift = d;
        g->DrawImageCel(left, m_x - left->GetCelWidth() / 2 - d + jx, m_small_y + jy, frame_of(m_small_label_left, time));
        g->DrawImageCel(right, m_x - right->GetCelWidth() / 2 + d + jx, m_small_y + jy, frame_of(m_small_label_right, time));
    }
    g->SetColorizeImages(false);
}
