// The game widget's life: its settings from "content/game.xml", attaching to and detaching from
// the widget manager, pausing, the music fade and the accessors.
#include "shell/game/game.h"

#include <algorithm>
#include <string>

#include "editor/level_editor.h"
#include "fields/game_field.h"
#include "foundation/core/g_array.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/keyword_watcher.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/audio/MusicInterface.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"
#include "shell/overlay/after_render.h"
#include "shell/app/app.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

// The screen shake: 5 periods of 50 ms with offsets up to 10 pixels.
constexpr int jitter_steps = 5;
// Five periods of 50 ms make one shake last 250 ms.
constexpr int jitter_period_ms = 50;
constexpr float jitter_magnitude = 10.0f;
// The login name is asked for into a buffer of this size, terminator included.
constexpr size_t login_name_buffer = 4096;
// Music fades: stop after the fade-out, or fall silent at once.
constexpr double music_fade_step = 0.002;
// With a volume range of 0 to 1, a step of 0.002 needs 500 steps to reach silence, and a step of
// 1.0 needs one.
constexpr double music_silence_step = 1.0;

// These ids must match the interface file. A missing widget is tolerated: the welcome text is then
// skipped, or the hero position keeps its old value.
constexpr int welcome_label = 65535;
constexpr int hero_widget = 23040;
constexpr int hero_widget_2 = 23940;

// The login name as a player name: none when it is unknown, too long or not plain ASCII, and
// without the characters that the profile file cannot hold.
std::string login_player_name() {
    const std::string login = win::user_name();
    // The limit counts the terminator, so the longest name accepted has 4095 characters.
    if (login.empty() || login.size() >= login_name_buffer)
        return {};
    // A single character above 127 rejects the whole name, while the characters filtered further
    // down are only dropped one by one.
    for (char c : login)
        if (uint8_t(c) > 127)
            return {};
    // For example, `a<b` becomes `ab`. A name made up only of dropped characters ends empty, which
    // the caller treats like an unknown login.
    std::string name;
    for (char c : login)
        if (uint8_t(c) >= 32 && c != '"' && c != '<' && c != '>')
            name += c;
    return name;
}

} // namespace

// Shared by every game widget and null until registered, so registration has to come before the
// first level is loaded; the editor's maker is needed earlier still, when the constructor reads
// the settings.
game::field_maker game::s_match3_maker = nullptr;
game::field_maker game::s_memory_maker = nullptr;
game::level_editor_maker game::s_editor_maker = nullptr;

void game::set_field_maker(int class_type, field_maker make) {
    if (class_type == match3_class)
        s_match3_maker = make;
    else if (class_type == memory_class)
        s_memory_maker = make;
}

game::field_maker game::field_maker_for(int class_type) {
    return class_type == match3_class ? s_match3_maker : class_type == memory_class ? s_memory_maker : nullptr;
}

void game::set_level_editor_maker(level_editor_maker make) {
    s_editor_maker = make;
}

game::game(app* application, const char* path) : m_app(application) {
    // The shake, the keyword watcher and the quest list exist even without a settings file, so
    // the frame logic, the keys and the accessors never meet a missing one.
    m_jitter = new jitter(jitter_steps, jitter_period_ms, jitter_magnitude);
    m_quest_texts = new g_array<g_string*>();
    m_keyword_watcher = new keyword_watcher();
    m_keyword_watcher->add(0, cheat_keyword);
    // Must come last: reading the settings appends to the quest list created above.
    read_settings(path);
}

void game::read_settings(const char* path) {
    xml_config* config = new xml_config(path);
    if (!config->is_valid()) {
        delete config;
        g_string line("Game XML '");
        line << (path ? path : "") << "' invalid!\n";
        log_message(2, line.c_str());
        return;
    }
    m_first_level = new g_string(first_level_file);
    read_default_player_name(*config);
    load_gmsg(config);
    read_quest_texts(*config);
    m_cheats = config->get_int("root/cheats") != 0;
    m_activate_help_at_start_level = config->get_int("root/activate_help_at_start_level") != 0;
    m_hiscore_pulse_speed = 0.1f;
    m_rf_enabled = config->get_int("root/rf_enabled") != 0;
    load_subtitles(config);
    load_map(config);
    // Depends on m_cheats having been read above. Cheats switched on later by the keyword do not
    // pass through here, so they create no editor.
    if (m_cheats && s_editor_maker)
        m_level_editor = s_editor_maker(m_app);
    // The tree ends here, so the loaders above must copy whatever they want to keep from it.
    delete config;
}

void game::read_default_player_name(const xml_config& config) {
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    // The text file's name is set first as the fallback; the login name replaces it only when the
    // setting is on and the login is usable.
    m_default_player_name = texts ? texts->get_text("ID_TXT_NEW_PLAYER") : "";
    if (config.get_int("root/use_system_player_name") == 0)
        return;
    const std::string login = login_player_name();
    if (!login.empty())
        m_default_player_name = login.c_str();
}

void game::read_quest_texts(const xml_config& config) {
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    // Texts beyond the last one the text file holds would all be empty.
    int qty = config.get_int("root/quest_text/str_qty");
    // Without a text registry this is 0, so a positive str_qty is cut to 0 and the list stays
    // empty. With str_qty 30 and 25 texts present, 25 are read.
    const int present = texts ? texts->get_numbered_end("ID_TXT_QUEST_") : 0;
    if (qty > present) {
        g_string line("Game config: root/quest_text/str_qty is ");
        line << qty << ", more than the " << present << " quest texts (ID_TXT_QUEST_<n>) of the text file; "
             << present << " are read\n";
        log_message(2, line.c_str());
        qty = present;
    }
    for (int i = 0; i < qty; ++i) {
        g_string id("ID_TXT_QUEST_");
        id << i;
        std::string text = texts ? texts->get_text(id.c_str()) : "";
        // A text of exactly 256 characters passes unchanged; one of 257 is logged and loses its
        // last character.
        if (text.size() > size_t(max_quest_text_length)) {
            g_string line("Game config: quest text ");
            line << id.c_str() << " has " << int(text.size()) << " characters, more than the display holds; cut to "
                 << max_quest_text_length << "\n";
            log_message(2, line.c_str());
            text.resize(size_t(max_quest_text_length));
        }
        // One entry is pushed for each number, even for an empty text, so that list index i stays
        // equal to the n of ID_TXT_QUEST_n, as get_quest_text expects.
        m_quest_texts->push_back(new g_string(text.c_str()));
    }
}

// The interface, the overlay and the held fonts are not freed here but in RemovedFromManager, so
// the widget has to leave the manager before it is deleted.
game::~game() {
    log_message(0, "game::~game() start\n");
    level_editor::destroy(m_level_editor);
    m_level_editor = nullptr;
    delete m_field;
    m_field = nullptr;
    free_gmsg();
    delete m_jitter;
    m_jitter = nullptr;
    delete m_first_level;
    m_first_level = nullptr;
    delete m_arti_level_backup;
    m_arti_level_backup = nullptr;
    if (m_quest_texts) {
        // The array holds bare pointers, so the strings have to go before it does.
        for (int i = 0; i < m_quest_texts->size(); ++i)
            delete (*m_quest_texts)[i];
        delete m_quest_texts;
        m_quest_texts = nullptr;
    }
    free_subtitles();
    free_map();
    delete m_keyword_watcher;
    m_keyword_watcher = nullptr;
    log_message(0, "game::~game() end\n");
}

void game::AddedToManager(WidgetManager* manager) {
    // Stays set until the interface and overlay are in place and the focus is given. A return
    // added in between would leave the hover sound muted.
    m_mute_hover_sound = true;
    Widget::AddedToManager(manager);
    m_gui = new gui(m_app, this, gui_file);
    manager->AddWidget(m_gui);

    // Needs m_gui, since set_welcome_label does nothing without an interface.
    user_profile* user = current_user();
    set_welcome_label(user && user->name ? user->name->c_str() : nullptr);

    // The names are null when the settings file was not read, and their entries then stay null.
    // Whatever is found here is given back by release_fonts.
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr) {
        m_debug_font = registry->find(debug_font_name);
        if (m_gmsg_fnt_name)
            m_gmsg_fnt = registry->find(m_gmsg_fnt_name->c_str());
        if (m_gmsg_img_fnt)
            m_gmsg_img = registry->find(m_gmsg_img_fnt->c_str());
        if (m_subt_fnt_name)
            m_subt_fnt = registry->find(m_subt_fnt_name->c_str());
    }

    // The overlay is added after the interface, so that it draws over every widget; with no size
    // and no clipping it covers the whole window and never takes the mouse.
    m_after_render = new after_render(m_app);
    m_after_render->mClip = false;
    m_after_render->SetDisabled(false);
    m_after_render->SetVisible(true);
    m_after_render->set_stamp_enabled(m_rf_enabled);
    const std::string version = "v " + (m_app ? m_app->mProductVersion : std::string());
    m_after_render->set_stamp(version.c_str(), publisher_site);
    manager->AddWidget(m_after_render);
    manager->SetFocus(this);
    m_mute_hover_sound = false;

    if (const gui_entry* entry = m_gui->get_widget_entry(hero_widget)) {
        m_hero_widget_x = entry->x;
        m_hero_widget_y = entry->y;
    }
    if (const gui_entry* entry = m_gui->get_widget_entry(hero_widget_2)) {
        m_hero_widget2_x = entry->x;
        m_hero_widget2_y = entry->y;
    }
}

void game::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (m_gui) {
        // The widget leaves the manager before it is deleted, otherwise the manager would keep a
        // dangling pointer. The overlay below follows the same order.
        manager->RemoveWidget(m_gui);
        delete m_gui;
        m_gui = nullptr;
    }
    release_fonts();
    if (m_after_render) {
        manager->RemoveWidget(m_after_render);
        delete m_after_render;
        m_after_render = nullptr;
    }
}

void game::release_fonts() {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    // The loop runs over the addresses of the members, so clearing *held clears the member itself
    // and a second call releases nothing twice.
    for (resource_entry** held : {&m_debug_font, &m_gmsg_fnt, &m_gmsg_img, &m_subt_fnt}) {
        if (*held && registry)
            registry->release(*held);
        *held = nullptr;
    }
}

void game::set_welcome_label(const char* name) {
    if (!m_gui || !m_gui->get_widget(welcome_label))
        return;
    // Cleared before the name is tested, so a null name leaves an empty label instead of the
    // previous player's greeting.
    m_gui->set_label_text(welcome_label, "");
    if (!name)
        return;
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    // If ID_WELCOME reads "Welcome", the name Ann gives "Welcome, Ann".
    std::string text = texts ? texts->get_text("ID_WELCOME") : "";
    text += ", ";
    text += name;
    m_gui->set_label_text(welcome_label, text.c_str());
}

void game::Update() {
    if (m_pause_count > 0)
        return;
    Widget::Update();
    // Requests a redraw on each update, so the screen keeps animating without other code marking
    // the widget.
    MarkDirty();
}

void game::pause(bool on) {
    if (on) {
        // Update stops marking the widget once the count is above 0, so it is marked here.
        MarkDirty();
        ++m_pause_count;
    } else {
        // Held at 0 because a surplus pause(false) would otherwise leave -1, and the next
        // pause(true) would only reach 0 and pause nothing.
        m_pause_count = std::max(0, m_pause_count - 1);
    }
}

const char* game::get_quest_text(int i) const {
    if (!m_quest_texts || i < 0 || i >= m_quest_texts->size())
        return nullptr;
    const g_string* text = (*m_quest_texts)[i];
    return text ? text->c_str() : nullptr;
}

int game::get_quest_text_qty() const {
    return m_quest_texts ? m_quest_texts->size() : 0;
}

void game::fade_out_music() {
    m_music_fade_pending = true;
    // The wait before the music returns is measured from this moment; calling again during a
    // pending fade restarts it.
    m_music_fade_start = m_app ? m_app->get_game_time() : 0.0f;
    if (m_app && m_app->mMusicInterface)
        m_app->mMusicInterface->FadeOutAll(true, music_fade_step);
}

void game::silence_music() {
    m_music_fade_pending = true;
    m_music_fade_start = m_app ? m_app->get_game_time() : 0.0f;
    // Differs from fade_out_music in both arguments: false keeps the tracks instead of stopping
    // them, and the step of 1.0 drops the volume at once.
    if (m_app && m_app->mMusicInterface)
        m_app->mMusicInterface->FadeOutAll(false, music_silence_step);
}

int game::current_group() const {
    // The -1 equals none of the group constants, so comparisons with them simply fail while there
    // is no interface.
    return m_gui ? m_gui->get_group() : -1;
}

user_profile* game::current_user() const {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    // The result can be null, so callers have to test it, as AddedToManager does before reading
    // the name.
    return profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
}

} // namespace Sexy
