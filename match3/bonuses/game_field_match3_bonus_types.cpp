// The bonus table: the bonus configuration file that "content/level/common.xml" names, read into
// one bonus_type per entry, with the per-category counts that random bonuses are drawn by and the
// level's switches that take single bonus types out of play.
#include <cstdint>
#include <string>

#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"

namespace {

// Entries are elements named by their index under the root, so field "image" of entry 3 is read at
// "root/3/image".
std::string entry_key(int i, const char* field) {
    return "root/" + std::to_string(i) + "/" + field;
}

bool flag(const xml_config& tree, int i, const char* field) {
    return tree.get_int(entry_key(i, field).c_str()) != 0;
}

} // namespace

// Appends to the table and to the two flag arrays without clearing them, so free_bonus_types has
// to run before a second load. `common` is read at once and must not be null; `level` is read once
// per bonus.
void game_field_match3::load_bonus_types(const xml_config* level, const xml_config* common) {
    const char* file = common->get_string("root/bonus_config");
    xml_config tree(file ? file : "");
    m_max_category = 0;
    if (!tree.is_valid()) {
        // An invalid file costs one log line and adds no bonus; the steps below still run and
        // leave m_category_qty with the one slot of category 0.
        g_string line("Bonus xml ");
        line << (file ? file : "") << " invalid!\n";
        log_message(2, line.c_str());
    } else {
        const int bonus_qty = tree.get_count("root/bonus_qty", xml_config::numbered::elements, "");
        for (int i = 0; i < bonus_qty; ++i) {
            auto text = [&](const char* field) { return text_copy(tree.get_string(entry_key(i, field).c_str())); };
            auto image = [&](const char* field) { return find_quietly(tree.get_string(entry_key(i, field).c_str())); };
            // bonus_type has no destructor: the copy pushed at the end takes over the texts and
            // the system list, and free_bonus_types deletes them there.
            bonus_type b;
            b.name = text("name");
            b.type = tree.get_int(entry_key(i, "type").c_str());
            // There are no more categories than bonuses.
            b.category = tree.get_int_in(entry_key(i, "category").c_str(), INT32_MIN, bonus_qty - 1);
            b.image = image("image");
            b.image_sec = image("image_sec");
            b.image_sec_2 = image("image_sec_2");
            b.time = tree.get_int(entry_key(i, "time").c_str());
            b.param_0 = tree.get_int(entry_key(i, "param_0").c_str());
            b.param_1 = tree.get_int(entry_key(i, "param_1").c_str());
            b.param_2 = tree.get_int(entry_key(i, "param_2").c_str());
            b.act_delay = flag(tree, i, "act_delay");
            b.realize_at_floor = flag(tree, i, "realize_at_floor");
            b.explode_at_fall = flag(tree, i, "explode_at_fall");
            b.eaf_delta = tree.get_int(entry_key(i, "eaf_delta").c_str());
            b.dont_gen = flag(tree, i, "dont_gen");
            b.img_0_additive = flag(tree, i, "img_0_additive");
            b.img_a_over = flag(tree, i, "img_a_over");
            b.img_a_additive = flag(tree, i, "img_a_additive");
            b.a_image = image("a_image");
            b.res_ico_text = text("res_ico_text");
            b.mh_text = text("mh_text");
            // Missing systems keep their place, so that a bonus's system k stays system k.
            b.ps = new g_array<resource_entry*>();
            const int ps_qty = tree.get_count(entry_key(i, "ps_qty").c_str(), xml_config::numbered::attributes, "ps_");
            for (int k = 0; k < ps_qty; ++k) {
                // System k of entry i sits at "root/i/ps_k": the second system of entry 4 is
                // "root/4/ps_1".
                const char* name = tree.get_string(entry_key(i, ("ps_" + std::to_string(k)).c_str()).c_str());
                resource_entry* ps = find_quietly(name);
                if (!ps) {
                    g_string line("Can't find bonus particle system in game_field_match3: ");
                    line << (name ? name : "") << " in bonus number " << i;
                    log_message(2, line.c_str());
                }
                b.ps->push_back(ps);
            }
            if (b.category > m_max_category)
                m_max_category = b.category;
            m_bonus_types.push_back(b);
        }
    }

    // The level can only take a bonus out: its flag is or-ed with the file's dont_gen, so a 0 here
    // does not bring back a type the file excludes. m_bonus_flags keeps the level's own switch
    // apart from that result.
    for (int i = 0; i < m_bonus_types.size(); ++i) {
        const bool off = level->get_int(("root/bonus_flags/" + std::to_string(i)).c_str()) != 0;
        m_bonus_types[i].dont_gen = m_bonus_types[i].dont_gen || off;
        m_bonus_flags.push_back(off);
        m_prev_level_bonus_off.push_back(false);
    }
    // One slot per category up to and including the highest: a highest category of 4 gives slots 0
    // to 4.
    m_category_qty.clear();
    for (int c = 0; c <= m_max_category; ++c)
        m_category_qty.push_back(0);
    // spawn_bonus_in_cell scales its draw by these counts and then walks the same types, so both
    // must leave out the same ones. load_bonus_state counts again once the profile has switched
    // off more.
    for (int i = 0; i < m_bonus_types.size(); ++i)
        if (!m_bonus_types[i].dont_gen && m_bonus_types[i].category >= 0)
            ++m_category_qty[m_bonus_types[i].category];
}

// The images and systems are among the held entries, which the destructor releases once each.
void game_field_match3::free_bonus_types() {
    for (int i = 0; i < m_bonus_types.size(); ++i) {
        bonus_type& b = m_bonus_types[i];
        delete b.name;
        delete b.res_ico_text;
        delete b.mh_text;
        delete b.ps;
        b = bonus_type();
    }
    // The flag arrays run parallel to the table, so all are emptied together and the next load
    // starts again at index 0.
    m_bonus_types.clear();
    m_category_qty.clear();
    m_bonus_flags.clear();
    m_prev_level_bonus_off.clear();
}
