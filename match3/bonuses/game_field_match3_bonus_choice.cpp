// The player's bonus state and the new-feature box. The profile keeps, per bonus 0 to 7, whether
// the player has yet to receive it ("bonus_disabled_"); such a bonus is never generated. The box
// shows on the first frame of play what the level brings (one feature, or one new bonus) or
// offers a choice of two bonuses; what it shows was worked out when the level was built.
#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "shell/interface/gui.h"
#include "shell/profiles/user_profile.h"

namespace {

constexpr int box_group = 25;
constexpr int multicoloured_tutorial_event = 21;
constexpr int first_bonus_tutorial_event = 8;
// The quest texts of the levels that introduce the meteor and the multicoloured brick.
constexpr int meteor_quest = 1;
constexpr int multicoloured_quest = 7;

// The widgets of the box: one feature, the choice of two, and the choice's three fixed pictures.
constexpr int feature_images[4] = {26030, 26031, 26060, 26061};
constexpr int feature_label = 26050;
constexpr int choice_images[4] = {26830, 26831, 26860, 26861};
constexpr int choice_pictures[3] = {26670, 26671, 26672};
constexpr int choice_label = 26850;
constexpr int level_name_label = 26020;

bool flag_at(const g_array<uint8_t>* flags, int i) {
    return flags && i >= 0 && i < flags->size() && (*flags)[i] != 0;
}

} // namespace

void game_field_match3::load_bonus_state() {
    user_profile* user = current_user();
    if (user && user->bonus_disabled && user->bonus_disabled_last) {
        const bool completed = flag_at(user->completed_level, m_quest_str_text_num);
        for (int t = 0; t < m_bonus_types.size() && t < user->bonus_disabled->size(); ++t) {
            const bool off = (*user->bonus_disabled)[t] != 0;
            if (t == multicoloured_bonus) {
                const bool before = (t < m_prev_level_bonus_off.size() && m_prev_level_bonus_off[t]) ||
                                    flag_at(user->bonus_disabled_last, t);
                if (before && !m_bonus_types[t].dont_gen && !off && !completed && m_tutorial_events.size() > 0)
                    enable_tutorial_event(multicoloured_tutorial_event);
            }
            m_bonus_types[t].dont_gen = m_bonus_types[t].dont_gen || off;
        }
        auto enabled = [this](int t) { return t < m_bonus_types.size() && !m_bonus_types[t].dont_gen; };
        if (!completed && ((m_quest_str_text_num == meteor_quest && enabled(0)) ||
                           (m_quest_str_text_num == multicoloured_quest && enabled(multicoloured_bonus))))
            enable_tutorial_event(first_bonus_tutorial_event);
        user->bonus_disabled_last->clear();
        user->bonus_disabled_last->append(user->bonus_disabled);
    }
    m_category_qty.clear();
    for (int c = 0; c <= m_max_category; ++c)
        m_category_qty.push_back(0);
    for (int t = 0; t < m_bonus_types.size(); ++t)
        if (!m_bonus_types[t].dont_gen && m_bonus_types[t].category >= 0)
            ++m_category_qty[m_bonus_types[t].category];
}

void game_field_match3::show_bonus_choice() {
    if (!m_bonus_choice_pending)
        return;
    m_bonus_choice_pending = false;
    gui* ui = field_local::interface_of(m_app);
    if (!ui || !m_choice_images[0] || !m_choice_images[1] || !m_first_bonus_text || !m_second_bonus_text)
        return;
    auto blank = [ui](const int* ids, int count) {
        for (int k = 0; k < count; ++k)
            ui->set_widget_image(ids[k], " ", false);
    };
    auto fill = [&](const int* ids) {
        for (int k = 0; k < 4; ++k)
            ui->set_widget_image(ids[k], get_choice_image(k), m_choice_additive[k]);
    };
    if (m_bonus_choice_mode == 0 || m_bonus_choice_mode == 1) {
        fill(feature_images);
        ui->set_label_text(feature_label, m_first_bonus_text->c_str());
        blank(choice_images, 4);
        blank(choice_pictures, 3);
        ui->set_label_text(choice_label, " ");
    } else if (m_bonus_choice_mode == 2) {
        fill(choice_images);
        for (int k = 0; k < 3; ++k)
            ui->set_widget_image(choice_pictures[k], get_choice_image(4 + k), false);
        ui->set_label_text(choice_label, field_local::registry_text(m_app, "ID_TXT_SELECT_BONUS"));
        blank(feature_images, 4);
    }
    if (m_name)
        ui->set_label_text(level_name_label, m_name->c_str());
    ui->set_group_visible(field_local::play_group, false);
    ui->set_group_disabled(field_local::play_group, true);
    ui->set_group_visible(box_group, true);
    ui->set_group_disabled(box_group, false);
}

const char* game_field_match3::get_first_bonus_text() {
    return m_first_bonus_text ? m_first_bonus_text->c_str() : nullptr;
}

const char* game_field_match3::get_second_bonus_text() {
    return m_second_bonus_text ? m_second_bonus_text->c_str() : nullptr;
}

int game_field_match3::get_offered_bonus(int which) {
    return which == 0 || which == 1 ? m_offered_bonus[which] : -1;
}

const char* game_field_match3::get_choice_image(int i) const {
    return i >= 0 && i < 7 && m_choice_images[i] ? m_choice_images[i]->c_str() : "";
}

void game_field_match3::set_text(g_string*& text, const g_string* value) {
    delete text;
    text = new g_string(value ? value->c_str() : "");
}

// Images `first` and `first` + 1 of the box, with their additive flags.
void game_field_match3::set_choice(int first, const char* image, bool additive, const char* second_image,
                                   bool second_additive) {
    const char* names[2] = {image, second_image};
    const bool flags[2] = {additive, second_additive};
    for (int k = 0; k < 2; ++k) {
        delete m_choice_images[first + k];
        m_choice_images[first + k] = new g_string(names[k] ? names[k] : "");
        m_choice_additive[first + k] = flags[k];
    }
}

// Offer `slot` (0 or 1) of the box: the bonus's two images, its help text and its index.
void game_field_match3::set_offer(int slot, int bonus) {
    const bonus_type& b = m_bonus_types[bonus];
    set_choice(2 * slot, b.a_image && b.a_image->m_name ? b.a_image->m_name->c_str() : "", b.img_a_additive, b.image && b.image->m_name ? b.image->m_name->c_str() : "",
               b.img_0_additive);
    set_text(slot == 0 ? m_first_bonus_text : m_second_bonus_text, b.mh_text);
    m_offered_bonus[slot] = bonus;
}
