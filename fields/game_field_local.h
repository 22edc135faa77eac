// What the source files of game_field share: the way to the shell's services and the interface
// groups the base itself switches.
#pragma once

#include "foundation/resources/text_registry.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

class gui;

namespace field_local {

constexpr int play_group = 1;

// The text of an id of the application's registry; "" for a missing id or registry.
inline const char* registry_text(Sexy::app* app, const char* id) {
    const text_registry* texts = app ? app->get_text_registry() : nullptr;
    return texts && id ? texts->get_text(id) : "";
}

// The game widget's interface; null before it exists.
inline gui* interface_of(Sexy::app* app) {
    Sexy::game* game = app ? app->get_game() : nullptr;
    return game ? game->get_gui() : nullptr;
}

// The present game time; 0 without an application.
inline float game_time(const Sexy::app* app) {
    return app ? app->get_game_time() : 0.0f;
}

} // namespace field_local
