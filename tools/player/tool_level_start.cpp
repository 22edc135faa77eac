/*
 * Brings the program from its menu into a level for a tool, and clicks away what may cover play.
 * Everything is judged by the fades of the interface's groups. A tool waits until the menu is
 * ready, starts the level, then tries the click while frames run, since a box counts only once it
 * has faded in.
 */
#include "tools/player/tool_level_start.h"

#include <cstdio>

#include "foundation/xml/xml_config.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/widgets/Widget.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace {

// The new-feature box's button that takes the bonus and goes on to play; the tip over play and
// the spot over its text that closes it.
constexpr int bonus_choice_button = 26010;
constexpr int tutorial_group = 26;
constexpr int tutorial_close_spot = 25002;

} // namespace

bool tool_menu_ready(Sexy::app& app) {
    Sexy::game* game = app.get_game();
    gui* ui = game ? game->get_gui() : nullptr;
    // A fade need not land on exactly 1, so anything above 0.999 counts as complete.
    return ui && (ui->get_group() == 0 || ui->get_group() == Sexy::game::name_entry_group) &&
           ui->get_group_fade(ui->get_group()) > 0.999f;
}

namespace {

// Whether one of the story levels before `story_level` has bonus t on.
bool given_before(int story_level, int t) {
    // Level 3 looks at level_000 to level_002; level 0 looks at none, so nothing counts as given.
    // A flag of 0 means the bonus is on.
    for (int n = 0; n < story_level; ++n) {
        char file[40];
        std::snprintf(file, sizeof file, "content/level/level_%03d.xml", n);
        char key[40];
        std::snprintf(key, sizeof key, "root/bonus_flags/%d", t);
        if (xml_config(file).get_int(key) == 0)
            return true;
    }
    return false;
}

} // namespace

bool start_level_for_tool(Sexy::app& app, const char* name, const char* file, int story_level) {
    Sexy::game* game = app.get_game();
    profile_manager* profiles = app.get_profile_manager();
    if (!game || !profiles)
        return false;
    profiles->add_user(name, file);
    // The new player is taken to be the last in the list.
    profiles->select_user(profiles->get_user_qty() - 1, true);
    user_profile* user = profiles->get_user(profiles->get_current_user_index());
    // Both arrays get the same value, 0 for a bonus held and 1 for one withheld. If level_001 has
    // a bonus on, a start at story level 2 stores 0 for it. The default of -1 skips this and
    // leaves the profile as it was created.
    if (story_level >= 0 && user && user->bonus_disabled && user->bonus_disabled_last)
        for (int t = 0; t < user->bonus_disabled->size(); ++t)
            (*user->bonus_disabled)[t] = (*user->bonus_disabled_last)[t] = given_before(story_level, t) ? 0 : 1;
    if (!game->load_level(file, false, false))
        return false;
    gui* ui = game->get_gui();
    // Only groups that are at least partly shown are touched. Hiding alone isn't relied on: they
    // are disabled too, and play is enabled last.
    for (int g = 0; g < ui->get_group_qty(); ++g) {
        if (g != Sexy::game::play_group && ui->get_group_fade(g) > 0.0f) {
            ui->set_group_visible(g, false);
            ui->set_group_disabled(g, true);
        }
    }
    ui->set_group_disabled(Sexy::game::play_group, false);
    return true;
}

bool take_box_over_play(Sexy::app& app) {
    Sexy::game* game = app.get_game();
    gui* ui = game ? game->get_gui() : nullptr;
    Sexy::HeadlessBackend* backend = app.GetHeadlessBackend();
    if (!ui || !backend)
        return false;
    int button = -1;
    // The bonus box wins if both show. The tip must also be the current group, not merely faded
    // in.
    if (ui->get_group_fade(Sexy::game::bonus_choice_group) > 0.999f)
        button = bonus_choice_button;
    else if (ui->get_group() == tutorial_group && ui->get_group_fade(tutorial_group) > 0.999f)
        button = tutorial_close_spot;
    const Sexy::Widget* widget = button >= 0 ? ui->get_widget(button) : nullptr;
    if (!widget)
        return false;
    // The pointer moves first so that the press lands on the widget: one at x 100 and 51 wide is
    // clicked at 125.
    backend->MouseMove(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2);
    backend->MouseDown(0);
    backend->MouseUp(0);
    return true;
}
