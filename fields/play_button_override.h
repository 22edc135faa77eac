// A level's own pictures for the play screen's menu and hint buttons ("root/gui_override/" of
// the level file): applied when the field is built, the buttons' own pictures given back when it
// goes. Both buttons are hidden and shown again after each change, so they load the pictures they
// now name.
#pragma once

class g_string;
class gui;
class xml_config;

class play_button_override {
public:
    static constexpr int menu_button_id = 7;
    static constexpr int hint_button_id = 1009;

    play_button_override() = default;
    ~play_button_override();
    play_button_override(const play_button_override&) = delete;
    play_button_override& operator=(const play_button_override&) = delete;

    // Whether the level overrides the buttons; when it does, their pictures are replaced.
    bool apply(gui* ui, const xml_config* level);
    // The buttons' own pictures back; nothing when nothing was applied.
    void restore(gui* ui);

private:
    g_string* m_saved[2][3] = {};   // owned: the pictures of the menu and the hint button
    bool m_applied = false;
};
