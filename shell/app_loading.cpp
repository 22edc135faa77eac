// The staged loading behind the loading screen, driven by the platform's per-pass hook.
#include "foundation/log_file.h"
#include "shell/app.h"

namespace Sexy {

void app::LoadResourcesInMainThread() {
    if (!m_config_ok || !m_loading)
        return;
    if (m_first_pass)
        set_up_loading();
    load_pass();
}

void app::set_up_loading() {
    m_first_pass = 0;
}

void app::load_pass() {
    if (!m_load_screen) {
        log_message(2, "Trying call app::LoadResourcesInMainThread() when loading screen is NULL\n");
        m_loading = 0;
    }
}

} // namespace Sexy
