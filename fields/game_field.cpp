#include "fields/game_field.h"

#include <algorithm>
#include <string>

#include "foundation/g_string.h"
#include "foundation/log_file.h"
#include "foundation/resource_registry.h"
#include "foundation/text_registry.h"
#include "foundation/xml_config.h"
#include "platform/Graphics.h"
#include "platform/ImageFont.h"
#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"
#include "shell/profile_manager.h"

namespace {

// The interface's play group, the level's start box and its end box with their widgets.
constexpr int play_group = 1;
constexpr int start_box_group = 38;
constexpr int start_box_text = 38050;
constexpr int start_box_title = 38020;
constexpr int end_box_group = 39;
constexpr int end_box_image = 39000;
constexpr int end_box_text = 39050;
constexpr int end_box_title = 39020;

// The text of an id of the application's registry; "" for a missing id or registry.
const char* registry_text(Sexy::app* app, const char* id) {
    const text_registry* texts = app ? app->get_text_registry() : nullptr;
    return texts && id ? texts->get_text(id) : "";
}

gui* interface_of(Sexy::app* app) {
    Sexy::game* game = app ? app->get_game() : nullptr;
    return game ? game->get_gui() : nullptr;
}

// A copy of a tree value; null when the key is missing.
g_string* copy_of(const char* text) {
    return text ? new g_string(text) : nullptr;
}

// Hides and leaves the current group, then shows and enters `group`.
void switch_group(gui* ui, int from, int to) {
    ui->set_group_visible(from, false);
    ui->set_group_disabled(from, true);
    ui->set_group_visible(to, true);
    ui->set_group_disabled(to, false);
}

} // namespace

game_field::game_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool /*debug*/)
    : m_app(app) {
    if (!level || !common) {
        log_message(2, "Trying create game_field with NULL xml config objects\n");
        return;
    }
    m_time_limit = 8640000.0f;

    m_level_file = new g_string(level->get_name());
    m_name = new g_string(registry_text(app, level->get_string("root/name")));
    m_next_level = copy_of(level->get_string("root/m_next_level"));
    m_prev_level = copy_of(level->get_string("root/m_prev_level"));

    m_fscore_speed_x = common->get_float("root/m_fscore_speed_x");
    m_fscore_speed_y = common->get_float("root/m_fscore_speed_y");
    m_fscore_speed_a = common->get_float("root/m_fscore_speed_a");
    m_quest_str_text_num = level->get_int("root/quest_str_text_num");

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

    m_miniscenario_text = new g_string(registry_text(app, level->get_string("root/m_miniscenario_text")));
    m_post_miniscenario_text =
        new g_string(registry_text(app, level->get_string("root/m_post_miniscenario_text")));

    m_lose_additional_time = float(common->get_int("root/lose_additional_time"));
    m_fs_img_time = common->get_int("root/m_fs_img_time");
    m_scr_flash_time = common->get_int("root/m_scr_flash_time");

    m_valid = true;
}

game_field::~game_field() {
    delete m_name;
    delete m_level_file;
    delete m_next_level;
    delete m_prev_level;
    if (m_font && m_app && m_app->get_resource_registry())
        m_app->get_resource_registry()->release(m_font);
    delete m_miniscenario_text;
    delete m_post_miniscenario_text;
    // Leaving or replacing a level always writes the save file.
    if (m_app && m_app->get_profile_manager())
        m_app->get_profile_manager()->save();
}

void game_field::reset_level_timer() {
    m_level_score = 0;
    m_timer_start = m_app ? m_app->get_game_time() : 0.0f;
}

void game_field::shift_start_time_clamped(float dt) {
    const float now = m_app ? m_app->get_game_time() : 0.0f;
    m_timer_start = std::min(m_timer_start + dt, now);
}

float game_field::get_time_fraction() const {
    if (m_time_limit <= 1e-7f || m_time_limit >= untimed_limit)
        return 0.0f;
    const float now = m_app ? m_app->get_game_time() : 0.0f;
    return (now - m_timer_start) / m_time_limit;
}

float game_field::get_time_left() const {
    const float now = m_app ? m_app->get_game_time() : 0.0f;
    return m_time_limit - (now - m_timer_start);
}

g_string game_field::title_text() const {
    g_string title(m_name ? m_name->c_str() : "");
    title.hashes_to_newline_escapes();
    title.newline_escapes_to_blanks();
    return title;
}

void game_field::show_miniscenario() {
    gui* ui = interface_of(m_app);
    if (!m_miniscenario_pending || !ui || ui->get_group() != play_group)
        return;
    m_miniscenario_pending = false;
    if (!m_miniscenario_text || m_miniscenario_text->length() < 1)
        return;
    ui->set_label_text(start_box_text, m_miniscenario_text->c_str());
    ui->set_label_text(start_box_title, title_text().c_str());
    switch_group(ui, play_group, start_box_group);
}

void game_field::show_post_miniscenario() {
    gui* ui = interface_of(m_app);
    if (!ui || !m_post_miniscenario_text || m_post_miniscenario_text->length() < 1)
        return;
    ui->set_widget_image(end_box_image, get_background_image(), false);
    ui->set_label_text(end_box_text, m_post_miniscenario_text->c_str());
    ui->set_label_text(end_box_title, title_text().c_str());
    m_saved_group = ui->get_group();
    switch_group(ui, m_saved_group, end_box_group);
}

void game_field::close_post_miniscenario() {
    reset_level_timer();
    reset_level_start_time();
    gui* ui = interface_of(m_app);
    if (ui)
        switch_group(ui, end_box_group, m_saved_group);
}

// Tutorial events come with their own set of hints; until a field loads some, there is none to
// enable or show.
void game_field::update_tutorial(float /*steps*/) {}

void game_field::show_tutorial_event(int /*index*/) {}

void game_field::enable_tutorial_event(int /*index*/) {}

void game_field::disable_tutorial_event(int /*index*/) {}

bool game_field::is_tutorial_event_enabled(int /*index*/) {
    return false;
}

int game_field::mark_tutorial_time() {
    m_tutorial_time = m_app ? int(m_app->get_game_time()) : 0;
    return m_tutorial_time;
}

void game_field::update(float /*steps*/) {
    if (!m_first_frame)
        return;
    m_first_frame = false;
    if (gui* ui = interface_of(m_app))
        ui->set_group_visible(play_group, true);
}

void game_field::draw(Sexy::Graphics* g) {
    if (!g)
        return;
    g->SetColor(Sexy::Color(0, 0, 255, 255));
    g->FillRect(0, 0, m_app ? m_app->mWidth : 0, m_app ? m_app->mHeight : 0);
    Sexy::ImageFont* font = m_font ? m_font->get_font() : nullptr;
    if (!font)
        return;
    std::string text = "GAME_FIELD_GENERIC '";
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
    return m_level_file ? m_level_file->c_str() : nullptr;
}

const char* game_field::get_next_level() const {
    return m_next_level ? m_next_level->c_str() : nullptr;
}

const char* game_field::get_prev_level() const {
    return m_prev_level ? m_prev_level->c_str() : nullptr;
}

void game_field::get_first_letter_cell(int* x, int* y) {
    if (x && y)
        *x = *y = 0;
}

void game_field::get_nearest_letter_cell(int /*x*/, int /*y*/, int* out_x, int* out_y) {
    if (out_x && out_y)
        *out_x = *out_y = 0;
}
