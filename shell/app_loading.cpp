// The staged loading behind the loading screen, driven by the platform's per-pass hook: the first
// pass makes the services and loads the groups the loading screen needs, every later pass loads
// one resource of "root/game" while the loading screen shows how far it got, and once the group is
// complete and the screen is ready, the screen is handed over to the platform's deferred deletion.
#include <string>

#include "foundation/log_file.h"
#include "foundation/particle_host.h"
#include "foundation/particle_manager.h"
#include "shell/app.h"

namespace Sexy {

namespace {

// The particle systems' fixed step is 1/30 of a second.
constexpr float particle_update_rate = 30.0f;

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
    m_particle_manager = new particle_manager(particle_update_rate);
}

void app::load_pass() {
    if (!m_load_screen) {
        log_message(2, "Trying call app::LoadResourcesInMainThread() when loading screen is NULL\n");
        m_loading = 0;
    }
}

} // namespace Sexy
