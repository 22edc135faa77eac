#include "shell/app/app.h"

#include <cstdio>

#include "foundation/resources/data_file.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"
#include "shell/game/game.h"
#include "shell/app/load_screen.h"
#include "shell/profiles/profile_manager.h"

namespace Sexy {

namespace {

// The cursor keys of one set in the order pointer, hand, dragging, text; set 2 adds "_2".
const char* const cursor_keys[4] = {"root/custom_pointer", "root/custom_hand", "root/custom_dragging",
                                    "root/custom_text"};

// A default volume of the configuration; a value below 0.01, or none, gives full volume.
float default_volume(const xml_config& config, const char* key) {
    const float volume = config.get_float(key);
    return volume < 0.01f ? 1.0f : volume;
}

// A window side of the configuration. The widgets and the mouse's normalised coordinates divide
// by it, and the screen is allocated from it, so a side that is missing, not positive or beyond
// any display is replaced, with an error line.
int window_side(const xml_config& config, const char* key, int fallback) {
    const int side = config.get_int(key);
    if (side > 0 && side <= app::max_window_side)
        return side;
    g_string line("Main config: ");
    line << key << " is " << side << ", not a window size; " << fallback << " is used\n";
    log_message(2, line.c_str());
    return fallback;
}

std::string config_text(const xml_config& config, const char* key) {
    const char* text = config.get_string(key);
    return text ? text : "";
}

} // namespace

void app::try_other_coding() {
    set_coding_flag(get_coding_flag() ? 0 : 1);
    log_message(0, "Main config invalid! Trying invert coding flag...\n");
}

app::app() {
    log_message(0, "app::app() start\n");
    mSmoothUpdates = true;
    mAllowExtendedChars = true;

    xml_config* config = new xml_config(main_config_file);
    if (!config->is_valid()) {
        try_other_coding();
        delete config;
        config = new xml_config(main_config_file);
    }
    if (config->is_valid()) {
        read_config(*config);
    } else {
        const char error[] = "Can't open main config: content/game_app.xml Invalid working directory ?\n";
        log_message(2, error);
        Popup(std::string(error, sizeof error - 2));
        ReportRunFailure();
    }
    delete config;

    m_music_track = new g_string();
    m_first_pass = 1;
    m_loading = 1;

    log_message(0, "app::app() loading text registry...\n");
    m_text_registry = new text_registry("content/text.xml");
    log_message(0, "app::app() end\n");
}

void app::read_config(const xml_config& config) {
    mProdName = config_text(config, "root/mProdName");
    mProductVersion = config_text(config, "root/mProductVersion");
    mRegKey = config_text(config, "root/mRegKey");
    mWidth = window_side(config, "root/mWidth", fallback_width);
    mHeight = window_side(config, "root/mHeight", fallback_height);
    mFullscreenBits = config.get_int("root/mFullscreenBits");
    mDebugKeysEnabled = config.get_int("root/mDebugKeysEnabled") != 0;
    mAutoEnable3D = config.get_int("root/mAutoEnable3D") != 0;
    for (int set = 0; set < 2; ++set)
        for (int cursor = 0; cursor < 4; ++cursor) {
            g_string key(cursor_keys[cursor]);
            if (set == 1)
                key << "_2";
            m_cursor_names[set][cursor] = new g_string(config.get_string(key.c_str()));
        }
    mTitle = mProdName;
    m_default_sfx_volume = default_volume(config, "root/ini_sound_volume");
    m_default_music_volume = default_volume(config, "root/ini_music_volume");
    m_config_ok = 1;
}

app::~app() {
    log_message(0, "app::~app() start\n");
    for (auto& set : m_cursor_names)
        for (g_string*& name : set) {
            delete name;
            name = nullptr;
        }
    for (auto& set : m_cursor_images)
        for (resource_entry*& image : set) {
            if (m_resource_registry)
                m_resource_registry->release(image);
            image = nullptr;
        }
    // The game widget leaves the manager first: that frees its interface.
    if (m_game) {
        if (mWidgetManager)
            mWidgetManager->RemoveWidget(m_game);
        delete m_game;
        m_game = nullptr;
    }
    if (m_load_screen) {
        // It gives its images back to the registry, which still exists.
        if (mWidgetManager)
            mWidgetManager->RemoveWidget(m_load_screen);
        delete m_load_screen;
        m_load_screen = nullptr;
    }
    // The registry gives its particle templates back to the manager, so the manager outlives it;
    // emptied first, it holds no copy started from a template the registry frees.
    if (m_particle_manager)
        m_particle_manager->remove_all();
    delete m_resource_registry;
    m_resource_registry = nullptr;
    if (m_particle_manager)
        m_particle_manager->remove_all();
    delete m_particle_manager;
    m_particle_manager = nullptr;
    release_particle_textures();
    // Saves the profiles.
    delete m_profile_manager;
    m_profile_manager = nullptr;
    delete m_text_registry;
    m_text_registry = nullptr;
    delete m_music_track;
    m_music_track = nullptr;
    log_message(0, "app::~app() end\n");

    // The installation may name a page to show when the game ends. Only a web address is opened
    // (the opener refuses anything else); programs found beside the game are never started. A
    // page that cannot be shown is no reason to hold the exit up, so its failure is not reported.
    if (FILE* shortcut = std::fopen("play.url", "rb")) {
        std::fclose(shortcut);
        static_cast<void>(win::shell_open("play.url"));
    }
}

// The game stands still while the window is inactive.
void app::GotFocus() {
    SexyAppBase::GotFocus();
    if (m_game)
        m_game->pause(false);
}

void app::LostFocus() {
    SexyAppBase::LostFocus();
    if (m_game)
        m_game->pause(true);
}

} // namespace Sexy
