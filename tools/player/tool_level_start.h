// The tools that play a level of the installation (the player tool, the frame benchmark) start it
// as Play would, for a player of their own, with only the play screen left standing over it.
#pragma once

namespace Sexy {
class app;
}

// Whether the main menu or the name entry has come up and finished fading in: a level started
// while it still fades in would leave it fading in over the play screen.
bool tool_menu_ready(Sexy::app& app);

// Adds the player `name`, whose next level is `file`, selects them and loads the level; hides
// every other screen (the main menu, the name entry). False when the level does not load. With
// `story_level` the player comes to the level through the story: they hold the bonuses that the
// story levels before it gave (a bonus is the player's from the first level that has it on);
// without it (-1) they are a new player, who holds none.
bool start_level_for_tool(Sexy::app& app, const char* name, const char* file, int story_level = -1);

// Takes what the new-feature box over play offers, or closes the tip over play, with a click in
// the middle of its button as a player gives it, once the box has faded in. False when neither
// shows.
bool take_box_over_play(Sexy::app& app);
