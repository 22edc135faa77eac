// What a level brings the player, worked out when the level is built by comparing it with its
// neighbours in the level chain: stones, chained bricks, a bonus or a choice of two, a brick
// colour fill the new-feature box; what the next level brings fills the news of the victory
// screen; and the level's tutorial events are switched on or off.
//
// The neighbours are the nearest plain levels (match-3, not a puzzle) through "root/m_prev_level"
// and "root/m_next_level"; their files are read here as trees and closed again.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "fields/artiman.h"
#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace {

constexpr int victory_group = 6;
constexpr int all_from_level_tutorial_event = 20;
constexpr int offered_bonus_range = 8;
constexpr int paired_bonus_range = 7;
constexpr int chained_news_image = 7;
// The victory group's sound when the level raises an artifact already held.
constexpr int sound_artifact_upgraded = 48;
constexpr int freezer_kind = 24;
constexpr int ghost_call_kind = 27;

using tree_ptr = std::unique_ptr<xml_config>;

std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

bool is_plain(const xml_config& level) {
    return level.get_int("root/m_class_type") == 0 && level.get_int("root/m_puzzle_mode") == 0;
}

// The nearest plain level along `link` from the level named `start`, never the level `self`.
// A chain that comes back to a level it has seen ends without a result.
tree_ptr walk_to_plain(const char* start, const char* link, const std::string& self) {
    std::set<std::string> seen{self};
    std::string name = start ? start : "";
    while (!name.empty()) {
        auto level = std::make_unique<xml_config>(name.c_str());
        if (!level->is_valid())
            return nullptr;
        if (is_plain(*level) && name != self)
            return level;
        if (!seen.insert(name).second)
            return nullptr;
        const char* next = level->get_string(link);
        name = next ? next : "";
        if (seen.count(name))
            return nullptr;
    }
    return nullptr;
}

void log_neighbour(const char* which, const xml_config* level) {
    g_string line(which);
    if (level)
        line << "_level->get_name() = " << level->get_name() << "\n";
    else
        line << "_level == NULL\n";
    log_message(0, line.c_str());
}

// The upgrade level k gives artifact i; a missing key gives none (not an upgrade to level 0).
int upgrade_of(const xml_config& level, int i) {
    const std::string key = numbered("root/victory/arti_upgrade_", i);
    return level.get_string(key.c_str()) ? level.get_int(key.c_str()) : -1;
}

const char* name_of(const resource_entry* entry) {
    return entry && entry->m_name ? entry->m_name->c_str() : "";
}

// Whether an image holds a stone pixel (opaque white); -1 when its pixels cannot be read.
int has_stone_pixel(resource_entry* map) {
    auto* image = map ? dynamic_cast<Sexy::MemoryImage*>(map->get_image()) : nullptr;
    const uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits)
        return -1;
    const int n = image->GetWidth() * image->GetHeight();
    for (int i = 0; i < n; ++i)
        if (bits[i] == 0xFFFFFFFFu)
            return 1;
    return 0;
}

} // namespace

const char* game_field_match3::get_next_news_image() const {
    return m_next_news_image ? m_next_news_image->c_str() : "";
}

const char* game_field_match3::get_next_news_text() const {
    return m_next_news_text ? m_next_news_text->c_str() : "";
}

const char* game_field_match3::get_next_news_prev_image() const {
    return m_next_news_prev_image ? m_next_news_prev_image->c_str() : "";
}

void game_field_match3::auto_detect_stuff(const xml_config* level) {
    gui* ui = field_local::interface_of(m_app);
    if (ui)
        ui->set_group_sound_id(victory_group, 0, -1);
    user_profile* user = current_user();
    const bool completed = user && user->completed_level && m_quest_str_text_num >= 0 &&
                           m_quest_str_text_num < user->completed_level->size() &&
                           (*user->completed_level)[m_quest_str_text_num] != 0;
    if (!user || completed || !level || !m_level_file || !m_next_level || !m_prev_level)
        return;

    const std::string self = m_level_file->c_str();
    tree_ptr prev = walk_to_plain(m_prev_level->c_str(), "root/m_prev_level", self);
    log_neighbour("prev", prev.get());
    tree_ptr next = walk_to_plain(m_next_level->c_str(), "root/m_next_level", self);
    log_neighbour("next", next.get());

    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    const bool first_level = game && game->get_first_level() && self == game->get_first_level();
    m_bonus_choice_mode = 0;
    auto set_news = [this](const char* image, const g_string* text) {
        set_text(m_next_news_image, nullptr);
        *m_next_news_image << image;
        m_next_news_additive = false;
        set_text(m_next_news_text, text);
    };
    auto set_feature = [this](const char* image, const g_string* text) {
        m_bonus_choice_pending = true;
        set_choice(0, image, false, "", false);
        set_text(m_first_bonus_text, text);
    };

    bool stones_new = false, chained_new = false, quest_early = false, ghosts_new = false;
    artifact_news arts;
    if (!m_puzzle_mode) {
        // A level that names no stone map has no stones: it counts as a map without a stone, so
        // the first level with stones after levels without them announces them.
        auto names_map = [](const xml_config& tree) {
            const char* name = tree.get_string("root/m_stone_map");
            return name && *name;
        };
        const int here = names_map(*level) ? has_stone_pixel(m_stone_map) : 0;
        auto map_of = [this, &names_map](const xml_config& other, int* stones) {
            *stones = 0;
            if (!names_map(other))
                return true;
            const char* name = other.get_string("root/m_stone_map");
            resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
            resource_entry* map = registry ? registry->find(name ? name : "") : nullptr;
            if (!map) {
                g_string line("Can't find image in game_field_match3::auto_detect_stuff: ");
                line << (name ? name : "") << "\n";
                log_message(2, line.c_str());
                return false;
            }
            *stones = has_stone_pixel(map);
            registry->release(map);
            return true;
        };
        int there = -1;
        if (next && map_of(*next, &there) && here == 0 && there == 1)
            set_news(name_of(m_stone_image), m_stone_res_ico_text);
        if (prev && map_of(*prev, &there) && there == 0 && here == 1) {
            stones_new = true;
            set_feature(name_of(m_stone_image), m_stone_mh_text);
        }
        resource_entry* chained = chained_news_image < m_chained_images.size() ? m_chained_images[chained_news_image] : nullptr;
        if (next && m_chained_bricks_max < 1 && next->get_int("root/m_chained_bricks_max") > 0)
            set_news(name_of(chained), m_chained_res_ico_text);
        if (prev) {
            if (m_chained_bricks_max > 0 && prev->get_int("root/m_chained_bricks_max") < 1) {
                chained_new = true;
                set_feature(name_of(chained), m_chained_mh_text);
            }
            for (int i = 0; i < offered_bonus_range && i < m_prev_level_bonus_off.size(); ++i)
                m_prev_level_bonus_off[i] = prev->get_int(numbered("root/bonus_flags/", i).c_str()) != 0;
            arts = new_artifacts(*prev);
            // The stable ghosts come with the course, not with an artifact: their tips come
            // with the first level that sends them in.
            ghosts_new = level->get_int("root/m_stable_ghost_qty") > 0 && prev->get_int("root/m_stable_ghost_qty") < 1;
        }
    } else {
        quest_early = prev && prev->get_int("root/quest_str_text_num") < 5;
    }

    for (int i = 0; i < m_tutorial_events.size(); ++i) {
        bool on = false, decided = true;
        switch (i) {
        case 0: case 1: case 4: case 7: on = first_level; decided = first_level; break;
        case 2: on = decided = stones_new; break;
        case 6: on = decided = chained_new; break;
        case 16: on = decided = quest_early; break;
        case 20: on = true; break;
        case 5: on = decided = arts.freezer; break;
        case 9: case 10: on = decided = arts.ghost || ghosts_new; break;
        case 11: on = decided = arts.task; break;
        case 17: case 19: on = decided = arts.any; break;
        case 3: decided = false; break;
        default: on = false; break;
        }
        if (!decided)
            continue;
        if (on)
            enable_tutorial_event(i);
        else
            disable_tutorial_event(i);
    }
    if (m_puzzle_mode)
        return;

    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    if (!stones_new && !chained_new && profiles && user->bonus_disabled && prev) {
        int found = 0;
        bool level_bonus = false, player_bonus = false, all_from_level = true;
        for (int t = 0; t < offered_bonus_range && t < m_bonus_types.size() && found < 2; ++t) {
            if (m_bonus_types[t].dont_gen)
                continue;
            const bool prev_off = prev->get_int(numbered("root/bonus_flags/", t).c_str()) != 0;
            if (prev_off) {
                level_bonus = true;
            } else if (!player_bonus && t < user->bonus_disabled->size() && (*user->bonus_disabled)[t] != 0) {
                player_bonus = true;
            } else {
                continue;
            }
            m_bonus_choice_pending = true;
            if (!prev_off)
                all_from_level = false;
            g_string line(found == 0 ? "detected first bonus " : "detected second bonus ");
            line << t << "\r\n";
            log_message(0, line.c_str());
            set_offer(found++, t);
        }
        if (m_bonus_choice_pending) {
            const bool select_last = level->get_int("root/select_last_bonus") != 0;
            if (found == 2) {
                m_bonus_choice_mode = 2;
            } else if (level_bonus && !select_last) {
                for (int i = 0; i < paired_bonus_range && i < m_bonus_flags.size(); ++i) {
                    if (i == m_offered_bonus[0] || m_bonus_flags[i])
                        continue;
                    g_string line("additionally detected second bonus ");
                    line << i << "\r\n";
                    log_message(0, line.c_str());
                    set_offer(1, i);
                    m_bonus_choice_mode = 2;
                    break;
                }
            }
            if (m_bonus_choice_mode == 2) {
                if (all_from_level)
                    m_pending_tutorial_event = all_from_level_tutorial_event;
            } else if (found > 0 && select_last) {
                m_bonus_choice_mode = 1;
            } else {
                m_bonus_choice_pending = false;
                for (int k = 0; k < 4; k += 2)
                    set_choice(k, "", false, "", false);
                set_text(m_first_bonus_text, nullptr);
                set_text(m_second_bonus_text, nullptr);
            }
        }
    }

    // Colours: the key "root/color_disabled/" k switches colour k + 2 off, whose brick is image
    // k + 1 (image 0 is the letter brick).
    for (int k = 0; k + 1 < m_brick_images.size(); ++k) {
        const std::string key = numbered("root/color_disabled/", k);
        const bool off_here = level->get_int(key.c_str()) != 0;
        const int c = k + 1;
        if (next && off_here && next->get_int(key.c_str()) == 0)
            set_news(name_of(m_brick_images[c]), c < m_colour_res_ico_texts.size() ? m_colour_res_ico_texts[c] : nullptr);
        if (prev && !off_here && prev->get_int(key.c_str()) != 0)
            set_feature(name_of(m_brick_images[c]), c < m_colour_mh_texts.size() ? m_colour_mh_texts[c] : nullptr);
    }
    detect_artifact_upgrades(*level, prev.get(), ui, set_news, set_feature);
}

// What the artifacts bring, against the previous plain level: any artifact at all, and the
// freezer, the ghost call and the task artifact each.
game_field_match3::artifact_news game_field_match3::new_artifacts(const xml_config& prev) {
    artifact_news news;
    if (!m_artiman)
        return news;
    auto was_off = [&prev](int i) { return prev.get_int(numbered("root/artifact_disable/", i).c_str()) != 0; };
    bool any_before = false, any_now = false;
    for (int i = 0; i < m_artiman->get_qty(); ++i) {
        any_before = any_before || !was_off(i);
        any_now = any_now || !m_artiman->is_disabled(i);
    }
    news.any = !any_before && any_now;
    auto realises_kind = [this](int i, int kind) {
        for (int l = 0; l < m_artiman->get_max_level(); ++l) {
            const int b = m_artiman->get_realize_param(i, l);
            if (b >= 0 && b < m_bonus_types.size() && m_bonus_types[b].type == kind)
                return true;
        }
        return false;
    };
    auto first = [this](const std::function<bool(int)>& is) {
        for (int i = 0; i < m_artiman->get_qty(); ++i)
            if (is(i))
                return i;
        return -1;
    };
    auto fresh = [&](int i) { return i >= 0 && was_off(i) && !m_artiman->is_disabled(i); };
    news.freezer = fresh(first([&](int i) { return m_artiman->get_type(i) == 1 && realises_kind(i, freezer_kind); }));
    news.ghost = fresh(first([&](int i) { return m_artiman->get_type(i) == 1 && realises_kind(i, ghost_call_kind); }));
    news.task = fresh(first([this](int i) { return m_artiman->get_type(i) == 0; }));
    return news;
}

// An artifact this level raises is the victory screen's news (its icon before and after, and the
// upgrade's sound for one already held); one the previous level raised is the new-feature box.
void game_field_match3::detect_artifact_upgrades(const xml_config& level, const xml_config* prev, gui* ui,
                                                 const std::function<void(const char*, const g_string*)>& set_news,
                                                 const std::function<void(const char*, const g_string*)>& set_feature) {
    if (!m_artiman)
        return;
    const int levels = m_artiman->get_max_level();
    auto text = [](const char* t) { return g_string(t ? t : ""); };
    for (int i = 0; i < m_artiman->get_qty(); ++i) {
        const int u = upgrade_of(level, i);
        if (u >= 0 && u < levels) {
            const g_string news = text(m_artiman->get_res_ico_text(i, u));
            set_news(name_of(m_artiman->get_act_icon(i, u)), &news);
            if (u > 0) {
                set_text(m_next_news_prev_image, nullptr);
                *m_next_news_prev_image << name_of(m_artiman->get_act_icon(i, u - 1));
                if (ui)
                    ui->set_group_sound_id(victory_group, 0, sound_artifact_upgraded);
            }
        }
        const int before = prev ? upgrade_of(*prev, i) : -1;
        if (before >= 0 && before < levels) {
            const g_string help = text(m_artiman->get_mh_text(i, before));
            set_feature(name_of(m_artiman->get_act_icon(i, before)), &help);
            m_bonus_choice_group = m_artiman->get_act_gui_group(i, before);
        }
    }
}
