#include "editor/level_snapshots.h"

#include <algorithm>
#include <cstring>

#include "editor/level_table.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace {

// The bonus flags of the profile on reaching level i, from those on reaching level i - 1: the
// first bonus whose flag changes between the two levels takes level i's value, and a level i - 1
// that lets the player keep the last bonus takes the first one still disabled.
std::vector<uint8_t> next_bonus_flags(const level_table& table, int i, const std::vector<uint8_t>& before) {
    std::vector<uint8_t> flags = before;
    for (int k = 0; k < level_table::bonus_count; ++k) {
        const int a = table.int_value(i - 1, level_table::first_bonus_flag_row + k);
        const int b = table.int_value(i, level_table::first_bonus_flag_row + k);
        if (a != b) {
            flags[k] = b != 0 ? 1 : 0;
            break;
        }
    }
    if (table.int_value(i - 1, level_table::select_last_bonus_row) != 0) {
        const auto first = std::find_if(flags.begin(), flags.end(), [](uint8_t f) { return f != 0; });
        if (first != flags.end())
            *first = 0;
    }
    return flags;
}

template <class T>
void replace(g_array<T>*& target, const std::vector<T>& source) {
    if (!target)
        target = new g_array<T>();
    target->clear();
    for (const T& value : source)
        target->push_back(value);
}

bool is_editor_player(const user_profile* u) {
    return u && u->name && std::strcmp(u->name->c_str(), level_snapshots::editor_player_name) == 0;
}

// The editor's player, added when missing; -1 when it cannot be had.
int editor_player(profile_manager& profiles) {
    for (int i = 0; i < profiles.get_user_qty(); ++i)
        if (is_editor_player(profiles.get_user(i)))
            return i;
    profiles.add_user(level_snapshots::editor_player_name, nullptr);
    const int last = profiles.get_user_qty() - 1;
    return is_editor_player(profiles.get_user(last)) ? last : -1;
}

// The editor's player keeps the screen and sound settings of the player it stands in for.
void take_settings(user_profile& to, const user_profile& from) {
    to.fullscreen = from.fullscreen;
    to.use_3d = from.use_3d;
    to.custom_cur = from.custom_cur;
    to.simple_cur = from.simple_cur;
    to.sfx_volume = from.sfx_volume;
    to.mus_volume = from.mus_volume;
    to.sound_muted = from.sound_muted;
}

} // namespace

void level_snapshots::compute(const level_table& table) {
    m_progress.clear();
    // An artifact no level has granted yet stays unavailable: -1 is the profile's "none".
    std::vector<int> best(level_table::artifact_count, -1);
    const int levels = std::min(table.column_count(), level_table::map_levels);
    for (int i = 0; i < levels; ++i) {
        level_progress p;
        p.arti_level = best;
        for (int level : best)
            p.arti_enable.push_back(level >= 0 ? 1 : 0);
        p.completed_level.assign(completed_entries, 0);
        std::fill_n(p.completed_level.begin(), std::min(i, completed_entries), uint8_t(1));
        if (i == 0) {
            p.bonus_disabled.assign(level_table::bonus_count, 1);
            p.bonus_disabled_last.assign(level_table::bonus_count, 1);
        } else {
            p.bonus_disabled_last = m_progress.back().bonus_disabled;
            p.bonus_disabled = next_bonus_flags(table, i, p.bonus_disabled_last);
        }
        m_progress.push_back(std::move(p));
        for (int k = 0; k < level_table::artifact_count; ++k)
            best[k] = std::max(best[k], table.int_value(i, level_table::first_arti_upgrade_row + k));
    }
}

bool level_snapshots::apply(int level, profile_manager& profiles) const {
    if (level < 0 || level >= size())
        return false;
    const user_profile* previous = profiles.get_user(profiles.get_current_user_index());
    const int index = editor_player(profiles);
    user_profile* u = profiles.get_user(index);
    if (!u)
        return false;
    if (previous && previous != u)
        take_settings(*u, *previous);
    profiles.select_user(index, false);
    const level_progress& p = m_progress[level];
    replace(u->arti_enable, p.arti_enable);
    replace(u->arti_level, p.arti_level);
    replace(u->completed_level, p.completed_level);
    replace(u->bonus_disabled, p.bonus_disabled);
    replace(u->bonus_disabled_last, p.bonus_disabled_last);
    return true;
}
