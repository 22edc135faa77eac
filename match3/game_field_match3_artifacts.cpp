// The match-3 field's artifacts: built with the level, disabled where the level or the player's
// profile rules them out, and charged with one colour per resolution step.
#include "match3/game_field_match3.h"

#include <algorithm>
#include <string>

#include "fields/artiman.h"
#include "foundation/core/log_file.h"
#include "foundation/xml/xml_config.h"
#include "shell/app/app.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

void game_field_match3::read_artifacts(const xml_config* level, const xml_config* common) {
    log_message(0, "game_field_match3::game_field_match3() loading artifacts...\n");
    m_artiman = new artiman(m_app, common->get_string("root/artifact_config"), level->get_int("root/artifact_limit"));
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    const user_profile* user = profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
    if (!user || !user->arti_enable)
        return;
    for (int i = 0; i < m_artiman->get_qty(); ++i) {
        const bool level_off = level->get_int(("root/artifact_disable/" + std::to_string(i)).c_str()) != 0;
        const bool player_off = i >= user->arti_enable->size() || (*user->arti_enable)[i] == 0;
        m_artiman->set_disabled(i, level_off || player_off);
    }
}

// A ready artifact's colour is reported when it was run in this step, so that a second run of
// it activates the artifact; otherwise the selected brick's colour, else the first run's.
void game_field_match3::charge_artifacts(const std::vector<int>& colours, const std::vector<int>& selected_colours) {
    if (colours.empty() || m_puzzle_mode || !m_artiman)
        return;
    const int ready = m_artiman->get_ready_act_type();
    int colour = selected_colours.empty() ? colours.front() : selected_colours.front();
    if (ready >= 0 && std::find(colours.begin(), colours.end(), ready) != colours.end())
        colour = ready;
    m_artiman->charge(colour);
}
