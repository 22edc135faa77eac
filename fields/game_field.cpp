/*
 * Builds, times and tears down the base field. The constructor copies what it needs out of the two
 * configuration trees into members and marks the field valid as its last step, and the destructor
 * gives back what was taken. The clock functions all work from two members, the start time and the
 * limit: elapsed time is the present game time less the start, so moving the start forward gives
 * the player time back. The clock warning builds on the time left. Update and draw supply only the
 * plain field's behaviour.
 */
#include "fields/game_field.h"
#include "fields/game_field_local.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFont.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"

using field_local::interface_of;
using field_local::registry_text;

namespace {

// The clock warning's tick.
constexpr int clock_warning_sound = 30;

// A copy of a tree value; null when the key is missing.
g_string* copy_of(const char* text) {
    // The caller owns the copy. A missing key stays null, and the getters pass that null on.
    return text ? new g_string(text) : nullptr;
}

} // namespace

game_field::game_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool /*debug*/)
    : m_app(app) {
    // Leaving here keeps m_valid false and the owned pointers at their null initial values, so the
    // destructor can still run on the half-built field.
    if (!level || !common) {
        log_message(2, "Trying create game_field with NULL xml config objects\n");
        return;
    }
    // Twice untimed_limit, so the level counts as untimed until set_time_limit gives it a smaller
    // limit.
    m_time_limit = 8640000.0f;

    // Texts are copied because the caller deletes both trees once the constructor returns.
    m_level_file = new g_string(level->get_name());
    m_name = new g_string(registry_text(app, level->get_string("root/name")));
    m_next_level = copy_of(level->get_string("root/m_next_level"));
    m_prev_level = copy_of(level->get_string("root/m_prev_level"));

    m_fscore_speed_x = common->get_float("root/m_fscore_speed_x");
    m_fscore_speed_y = common->get_float("root/m_fscore_speed_y");
    m_fscore_speed_a = common->get_float("root/m_fscore_speed_a");
    // The won screen shows the number plus one.
    m_quest_str_text_num = level->get_int_in("root/quest_str_text_num", 0, INT32_MAX - 1);

    const char* font_name = common->get_string("root/m_fnt");
    resource_registry* registry = app ? app->get_resource_registry() : nullptr;
    m_font = registry ? registry->find(font_name) : nullptr;
    if (!m_font) {
        g_string line("Can't find font in game_field: ");
        line << (font_name ? font_name : "") << "\n";
        log_message(2, line.c_str());
    }

    m_fpar_time = int(common->get_float("root/m_fpar_time"));

    m_clock_warning = common->get_int("root/m_clock_warning") != 0;
    m_clock_warning_min = common->get_float("root/m_clock_warning_min");
    m_clock_warning_speed = common->get_float("root/m_clock_warning_speed");
    m_clock_warning_alpha = common->get_float("root/m_clock_warning_alpha");
    m_clock_warning_alpha_max = common->get_float("root/m_clock_warning_alpha_max");

    load_tutorial(level, common);

    m_miniscenario_text = new g_string(registry_text(app, level->get_string("root/m_miniscenario_text")));
    m_post_miniscenario_text =
        new g_string(registry_text(app, level->get_string("root/m_post_miniscenario_text")));

    m_lose_additional_time = float(common->get_int("root/lose_additional_time"));
    init_fs_images(common);
    init_screen_flashes(common);
    // Nothing the previous level said stays on screen.
    if (Sexy::game* game = app ? app->get_game() : nullptr)
        game->clear_gmsg();

    m_valid = true;
}

// The derived destructor has run by now; what the base made goes in the order it was made, and
// the save file is written last, also for a field that never became valid.
game_field::~game_field() {
    delete m_name;
    delete m_level_file;
    delete m_next_level;
    delete m_prev_level;
    if (m_font && m_app && m_app->get_resource_registry())
        m_app->get_resource_registry()->release(m_font);
    // The list's own destructor would free only the nodes; the flights need this call so that
    // their particles are removed too.
    clear_float_scores();
    clear_fly_effects();
    free_tutorial();
    delete m_miniscenario_text;
    delete m_post_miniscenario_text;
    free_fs_images();
    free_screen_flashes();
    if (m_app && m_app->get_profile_manager())
        m_app->get_profile_manager()->save();
}

void game_field::reset_level_timer() {
    m_level_score = 0;
    m_timer_start = field_local::game_time(m_app);
}

// With the start at 900 and the time at 1000, a dt of 50 gives 950, while a dt of 300 stops at
// 1000, so the elapsed time cannot turn negative here.
void game_field::shift_start_time_clamped(float dt) {
    const float now = field_local::game_time(m_app);
    m_timer_start = std::min(m_timer_start + dt, now);
}

// The first test also guards the division. With a limit of 6000, a start of 1000 and the time at
// 2500, the result is 0.25.
float game_field::get_time_fraction() const {
    if (m_time_limit <= 1e-7f || m_time_limit >= untimed_limit)
        return 0.0f;
    const float now = field_local::game_time(m_app);
    return (now - m_timer_start) / m_time_limit;
}

float game_field::get_time_left() const {
    const float now = field_local::game_time(m_app);
    return m_time_limit - (now - m_timer_start);
}

void game_field::update_clock_warning(bool urgent_repeats) {
    if (m_clock_warning) {
        const float left = get_time_left();
        if (left >= m_clock_warning_min) {
            m_clock_warning_alpha = 0.0f;
        } else {
            const int t = m_app ? int(m_app->get_game_time()) : 0;
            // The sine takes the truncated game time, not the time left, so the pulse may begin at
            // any phase. It is negative for half of each cycle, which the final clamp turns into a
            // dark gap.
            m_clock_warning_alpha = m_clock_warning_alpha_max * std::sin(m_clock_warning_speed * float(t));
            if (m_clock_warning_alpha > 0.55f * m_clock_warning_alpha_max && m_clock_warning_armed) {
                // Disarming before the sound keeps later frames of the same pulse silent. With a
                // threshold of 1000 and 700 left, 0.3 * 5 truncates to 1 repeat; at 200 past the
                // end, 1.2 * 5 is held to 5.
                m_clock_warning_armed = false;
                // A warning threshold of 0 or less leaves no urgency to scale by.
                // Past the end of the level the tick is as urgent as it gets.
                const int repeats = urgent_repeats && m_clock_warning_min > 0.0f
                                        ? std::clamp(int((1.0f - left / m_clock_warning_min) * 5.0f), 0, 5)
                                        : 0;
                if (m_app)
                    m_app->play_sound(clock_warning_sound, repeats, false);
            }
            // Re-armed only once the pulse has fallen again, so the tick sounds once per pulse.
            if (m_clock_warning_alpha < 0.5f * m_clock_warning_alpha_max)
                m_clock_warning_armed = true;
        }
    }
    // Runs even with the warning switched off, and after the threshold tests, which need the
    // unclamped value.
    m_clock_warning_alpha = std::clamp(m_clock_warning_alpha, 0.0f, 1.0f);
}

void game_field::update(float /*steps*/) {
    if (!m_first_frame)
        return;
    // Cleared before the interface is looked up, so the group is shown on the first update or not
    // at all; a missing interface is not tried again.
    m_first_frame = false;
    if (gui* ui = interface_of(m_app))
        ui->set_group_visible(field_local::play_group, true);
}

void game_field::draw(Sexy::Graphics* g) {
    if (!g)
        return;
    g->SetColor(Sexy::Color(0, 0, 255, 255));
    g->FillRect(0, 0, m_app ? m_app->mWidth : 0, m_app ? m_app->mHeight : 0);
    // Without a font the blue background is still drawn, just without the text.
    Sexy::ImageFont* font = m_font ? m_font->get_font() : nullptr;
    if (!font)
        return;
    std::string text = "GAME_FIELD_GENERIC '";
    // Appending a null pointer to a std::string is undefined, so a missing name becomes an empty
    // text.
    text += get_level_file() ? get_level_file() : "";
    text += "' named '";
    text += m_name ? m_name->c_str() : "";
    text += "'";
    g->SetColor(Sexy::Color(255, 255, 255, 255));
    g->SetFont(font);
    g->DrawString(text, 5, 25);
}

void game_field::start_level() {}

const char* game_field::get_level_file() const {
    // The pointer belongs to the field and is good only while the field lives.
    return m_level_file ? m_level_file->c_str() : nullptr;
}

const char* game_field::get_next_level() const {
    return m_next_level ? m_next_level->c_str() : nullptr;
}

const char* game_field::get_prev_level() const {
    return m_prev_level ? m_prev_level->c_str() : nullptr;
}

// Writes both outputs or neither: with one pointer null, the other target keeps its old value.
void game_field::get_first_letter_cell(int* x, int* y) {
    if (x && y)
        *x = *y = 0;
}

void game_field::get_nearest_letter_cell(int /*x*/, int /*y*/, int* out_x, int* out_y) {
    if (out_x && out_y)
        *out_x = *out_y = 0;
}
