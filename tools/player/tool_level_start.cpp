#include "tools/player/tool_level_start.h"

#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"
#include "shell/profile_manager.h"

bool tool_menu_ready(Sexy::app& app) {
    Sexy::game* game = app.get_game();
    gui* ui = game ? game->get_gui() : nullptr;
    return ui && (ui->get_group() == 0 || ui->get_group() == Sexy::game::name_entry_group) &&
           ui->get_group_fade(ui->get_group()) > 0.999f;
}

bool start_level_for_tool(Sexy::app& app, const char* name, const char* file) {
    Sexy::game* game = app.get_game();
    profile_manager* profiles = app.get_profile_manager();
    if (!game || !profiles)
        return false;
    profiles->add_user(name, file);
    profiles->select_user(profiles->get_user_qty() - 1, true);
    if (!game->load_level(file, false, false))
        return false;
    gui* ui = game->get_gui();
    for (int g = 0; g < ui->get_group_qty(); ++g) {
        if (g != Sexy::game::play_group && ui->get_group_fade(g) > 0.0f) {
            ui->set_group_visible(g, false);
            ui->set_group_disabled(g, true);
        }
    }
    ui->set_group_disabled(Sexy::game::play_group, false);
    return true;
}
