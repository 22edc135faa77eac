// The staged loading behind the loading screen, driven by the platform's per-pass hook: the first
// pass makes the services and loads the groups the loading screen needs, every later pass loads
// one resource of "root/game" while the loading screen shows how far it got, and once the group is
// complete and the screen is ready, the screen is handed over to the platform's deferred deletion.
#include <string>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/core/user_folders.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/app/load_screen.h"
#include "shell/profiles/profile_manager.h"

namespace Sexy {

namespace {

// The particle systems' fixed step is 1/30 of a second.
constexpr float particle_update_rate = 30.0f;
// Above this much video memory images are loaded at 32 bits, unless full screen is 16-bit.
constexpr int video_memory_for_32_bits = 35 * 1024 * 1024;

} // namespace

void app::LoadResourcesInMainThread() {
    if (!m_config_ok || !m_loading)
        return;
    if (m_first_pass)
        set_up_loading();
    load_pass();
}

void app::set_up_loading() {
    m_first_pass = 0;
    // Particle textures load through the platform's images, drawn on its current path.
    set_particle_host({[this](const std::string& file_name) { return GetImage(file_name, true); },
                       [this] { return Is3DAccelerated(); }});
    if (!m_particle_manager)
        m_particle_manager = new particle_manager(particle_update_rate);
    if (!m_resource_registry)
        m_resource_registry = new resource_registry(this, "content/resources.xml");

    log_message(0, "app::LoadResourcesInMainThread() creating profile manager...\n");
    if (!m_profile_manager) {
        const std::string profiles = std::string(get_save_folder()) + "/user.xml";
        m_profile_manager = new profile_manager(this, profiles.c_str(), "./content/artifact.xml",
                                                m_default_sfx_volume, m_default_music_volume);
    }
    m_profile_manager->set_app_link({[this](int set) { set_cursor_set(set); }, [this] { return get_cursor_set(); },
                                     [this](bool on) {
                                         if (m_game && m_game->get_gui())
                                             m_game->get_gui()->set_mouse_ps(on);
                                     }});

    m_resource_registry->set_image_bits(16);
    if (GetTotalVideoMemory() > video_memory_for_32_bits && mFullscreenBits != 16)
        m_resource_registry->set_image_bits(32);

    log_message(0, "app::LoadResourcesInMainThread() precache init resources...\n");
    m_resource_registry->precache_group("root/init");

    log_message(0, "app::LoadResourcesInMainThread() init mouse custom cursors...\n");
    for (int set = 0; set < 2; ++set)
        for (int cursor = 0; cursor < 4; ++cursor) {
            const g_string* name = m_cursor_names[set][cursor];
            m_cursor_images[set][cursor] = m_resource_registry->find(name ? name->c_str() : nullptr);
        }

    log_message(0, "app::LoadResourcesInMainThread() applying user settings...\n");
    m_profile_manager->apply_settings();

    log_message(0, "app::LoadResourcesInMainThread() precache title & on_demand & start precaching game resources...\n");
    m_resource_registry->precache_group("root/title");
    m_resource_registry->declare_group("root/on_demand");
    m_resource_registry->start_precache("root/game");

    log_message(0, "app::LoadResourcesInMainThread() creating loading screen object...\n");
    m_load_screen = new load_screen(this, "content/title.xml");
    m_load_screen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(m_load_screen);
    mWidgetManager->SetFocus(m_load_screen);
}

void app::load_pass() {
    if (!m_load_screen) {
        log_message(2, "Trying call app::LoadResourcesInMainThread() when loading screen is NULL\n");
        m_loading = 0;
        return;
    }
    m_load_screen->MarkDirty();
    if (m_load_screen->is_splash())
        return;
    if (m_resource_registry->precache_step())
        return;   // one resource per pass, so that the screen is redrawn between two
    if (!m_load_screen->is_ready())
        return;

    log_message(0, "app::LoadResourcesInMainThread() resources loading done...\n");
    mWidgetManager->RemoveWidget(m_load_screen);
    SafeDeleteWidget(m_load_screen);
    m_load_screen = nullptr;
    log_message(0, "app::LoadResourcesInMainThread() uncache loading screen resources...\n");
    m_resource_registry->unload_group("root/title");
    start_game();
}

} // namespace Sexy
