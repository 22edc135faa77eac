// The profiles screen and the player-name entry: the list of players, selecting, creating,
// renaming and deleting them, and the rules a name meets before it becomes a player's name.
#include <algorithm>

#include "editor/level_editor.h"
#include "platform/controls/EditWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

constexpr int main_menu_group = 0;
constexpr int profiles_group = 8;

constexpr int profile_list = 52;
constexpr int name_edit = 63;

constexpr int open_profiles_button = 5;
constexpr int back_button = 51;
constexpr int rename_button = 53;
constexpr int delete_button = 54;
constexpr int new_button = 55;
constexpr int select_button = 56;
constexpr int name_ok_button = 61;
constexpr int name_cancel_button = 62;

// The tag of the delete confirmation, answered by the box's yes button.
constexpr int delete_tag = 54;
constexpr int escape_key = 27;

// The profile file keeps values verbatim: a quote ends one, and an angle bracket starts or ends
// an element, so a name holding one would break the whole file.
bool has_forbidden_character(const std::string& text) {
    return text.find_first_of("<>\"") != std::string::npos;
}

} // namespace

profile_manager* game::get_profiles() const {
    return m_app ? m_app->get_profile_manager() : nullptr;
}

ListWidget* game::get_profile_list() const {
    return m_gui ? dynamic_cast<ListWidget*>(m_gui->get_widget(profile_list)) : nullptr;
}

EditWidget* game::get_name_edit() const {
    return m_gui ? dynamic_cast<EditWidget*>(m_gui->get_widget(name_edit)) : nullptr;
}

void game::welcome_current_user() {
    user_profile* user = current_user();
    set_welcome_label(user && user->name ? user->name->c_str() : nullptr);
}

bool game::profiles_button_depress(int id) {
    if (!m_gui)
        return false;
    switch (id) {
    case open_profiles_button:
        fill_profile_list();
        switch_group(main_menu_group, profiles_group);
        return true;
    case back_button:
        switch_group(profiles_group, main_menu_group);
        return true;
    case select_button:
        if (ListWidget* list = get_profile_list(); list && get_profiles()) {
            get_profiles()->select_user(list->mSelectIdx, true);
            list->SetSelect(get_profiles()->get_current_user_index());
        }
        switch_group(profiles_group, main_menu_group);
        welcome_current_user();
        return true;
    case rename_button:
        open_name_entry(false);
        return true;
    case new_button:
        if (m_first_level && get_profiles()) {
            get_profiles()->add_user(m_default_player_name.c_str(), m_first_level->c_str());
            open_name_entry(true);
        }
        return true;
    case delete_button:
        m_gui->message_box(text_of("ID_CONFIRM_PROFILE_DELETE"), false, delete_tag);
        return true;
    case name_ok_button:
        confirm_player_name();
        return true;
    case name_cancel_button:
        cancel_name_entry(false);
        return true;
    default:
        return false;
    }
}

void game::open_name_entry(bool new_user) {
    m_name_return_group = profiles_group;
    m_name_entry_new_user = new_user;
    m_gui->set_group_disabled(profiles_group, true);
    show_and_enter(name_entry_group);
    EditWidget* edit = get_name_edit();
    if (edit && mWidgetManager)
        mWidgetManager->SetFocus(edit);
    ListWidget* list = get_profile_list();
    profile_manager* profiles = get_profiles();
    if (!list || !profiles)
        return;
    if (new_user) {
        // The new profile is the last one. The list takes its line now, so the selection the
        // confirmation renames is a line the list really has.
        fill_profile_list();
        list->SetSelect(profiles->get_user_qty() - 1);
    }
    const user_profile* p = profiles->get_user(list->mSelectIdx);
    if (!edit || !p || !p->name)
        return;
    // A new player's name is offered selected, so that typing a name replaces it.
    edit->SetText(p->name->c_str(), true);
    if (new_user)
        edit->SelectAll();
}

void game::confirm_player_name() {
    if (EditWidget* edit = get_name_edit())
        commit_player_name(edit->GetText(), false);
}

void game::commit_player_name(const std::string& typed, bool enter) {
    ListWidget* list = get_profile_list();
    EditWidget* edit = get_name_edit();
    profile_manager* profiles = get_profiles();
    const int line = list ? list->mSelectIdx : -1;
    user_profile* p = list && edit && profiles ? profiles->get_user(line) : nullptr;

    std::string text = typed;
    // The entry's own limit holds for every name, also one the game offered (a long login name).
    if (edit && edit->mMaxChars > 0 && int(text.size()) > edit->mMaxChars)
        text.resize(size_t(edit->mMaxChars));
    if ((p || enter) && has_forbidden_character(text)) {
        m_gui->message_box(text_of("ID_TXT_DEPR_NAME_SYMBOLS"), true, -1);
        return;
    }
    if (!p)
        return;
    if (!profiles->is_name_unique(line, text.c_str())) {
        // The name goes back selected, so that the next try is typed over it.
        edit->SetText(p->name ? p->name->c_str() : "", true);
        edit->SelectAll();
        m_gui->message_box(text_of("ID_TXT_NAME_UNIQUE"), true, -1);
        return;
    }
    if (!p->name)
        p->name = new g_string();
    *p->name = text.c_str();
    fill_profile_list();
    list->SetSelect(line);
    close_name_entry();
    welcome_current_user();
}

void game::cancel_name_entry(bool escape) {
    if (!m_gui)
        return;
    if (m_name_entry_new_user && get_profiles()) {
        get_profiles()->delete_user(get_profiles()->get_last_user());
        fill_profile_list();
    }
    close_name_entry();
    // The Escape key also arrives as a character, which must not act on the screen beneath.
    if (escape)
        ++m_esc_to_swallow;
}

void game::close_name_entry() {
    hide_and_leave(name_entry_group);
    m_gui->set_group_disabled(m_name_return_group, false);
    if (mWidgetManager)
        mWidgetManager->SetFocus(this);
}

void game::delete_selected_profile() {
    if (!m_gui)
        return;
    ListWidget* list = get_profile_list();
    profile_manager* profiles = get_profiles();
    if (list && get_name_edit() && profiles) {
        const int line = list->mSelectIdx;
        if (user_profile* p = profiles->get_user(line)) {
            profiles->delete_user(p);
            fill_profile_list();
            if (line > 0)
                list->SetSelect(line - 1);
        }
    }
    welcome_current_user();
}

void game::ListClicked(int id, int line, int clicks) {
    ListWidget* list = id == profile_list ? get_profile_list() : nullptr;
    if (!list)
        return;
    if (clicks <= 1) {
        list->SetSelect(line);
    } else if (profile_manager* profiles = get_profiles()) {
        profiles->select_user(line, true);
        list->SetSelect(profiles->get_current_user_index());
        switch_group(profiles_group, main_menu_group);
    }
    welcome_current_user();
}

void game::EditWidgetText(int id, const std::string& text) {
    if (!m_gui)
        return;
    if (mWidgetManager)
        mWidgetManager->SetFocus(this);
    if (id == name_edit)
        commit_player_name(text, true);
}

bool game::AllowKey(int id, int key) {
    if (!m_gui)
        return true;
    if (m_level_editor && m_level_editor->is_visible())
        return m_level_editor->allow_key(id, key);
    if (id == name_edit && key == escape_key)
        cancel_name_entry(true);
    return true;
}

} // namespace Sexy
