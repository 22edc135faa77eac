/*
 * Builds and checks the solutions of the puzzle stages. Both entry points wait for the menu, walk
 * the same sorted list of stages, load each one and copy out the solutions its field holds. The
 * writer first types the cheat keyword and deletes each old cache, so that the load has to make a
 * new one; the checker replays each solution in turn. A failed stage makes the result false but
 * doesn't end the walk.
 */
#include "tools/player/puzzle_stages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "tools/player/level_player.h"
#include "tools/player/tool_level_start.h"

namespace {

// Enough frames for the opening and the search of the largest stage.
constexpr int frames_to_load = 3000;
// Enough frames for a puzzle's whole clock at the tool's pace.
constexpr int frames_to_play = 20000;

// The error code turns a directory that can't be opened into an empty list instead of an
// exception.
std::vector<std::string> puzzle_files() {
    std::vector<std::string> files;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("content/level", failed)) {
        const std::string name = "content/level/" + entry.path().filename().string();
        // Also keeps the caches out: "a.xml_pc" has the extension ".xml_pc", not ".xml".
        if (entry.path().extension() != ".xml")
            continue;
        const xml_config level(name.c_str());
        if (level.is_valid() && level.get_int("root/m_puzzle_mode") != 0)
            files.push_back(name);
    }
    // Directory order is unspecified; sorting gives each run the same order of stages and of
    // printed lines.
    std::sort(files.begin(), files.end());
    return files;
}

game_field_match3* puzzle_field(Sexy::app& app) {
    Sexy::game* game = app.get_game();
    return game ? dynamic_cast<game_field_match3*>(game->get_field()) : nullptr;
}

// Loads the stage (the main menu has come up) and lets its first frames read (or search) its solutions; a copy of them.
bool load_solutions(Sexy::app& app, const std::string& file, std::vector<std::vector<uint32_t>>* solutions) {
    if (!start_level_for_tool(app, "Puzzle Tool", file.c_str()))
        return false;
    // The outcome of the wait isn't tested. The function returns true whenever a field exists,
    // even with no solutions, so callers must check for an empty list as well.
    app.RunUntil([&] { return puzzle_field(app) && puzzle_field(app)->are_sequences_loaded(); }, frames_to_load);
    game_field_match3* field = puzzle_field(app);
    const g_array<puzzle_sequence>* known = field ? field->get_puzzle_sequences() : nullptr;
    solutions->clear();
    for (int s = 0; known && s < known->size(); ++s) {
        solutions->emplace_back();
        const g_array<uint32_t>& moves = *(*known)[s].moves;
        for (int k = 0; k < moves.size(); ++k)
            solutions->back().push_back(moves[k]);
    }
    return field != nullptr;
}

} // namespace

bool write_puzzle_caches(Sexy::app& app) {
    if (!app.RunUntil([&] { return tool_menu_ready(app); }, 6000))
        return false;
    Sexy::game* game = app.get_game();
    // Typed as a developer types it: the search runs only in the cheat mode.
    for (const char* c = Sexy::game::cheat_keyword; *c; ++c)
        game->KeyChar(*c);
    bool ok = game->cheats_enabled();
    for (const std::string& file : puzzle_files()) {
        std::error_code failed;
        // An old cache left in place would satisfy the exists() test below even if this run wrote
        // nothing. A cache that was never there is no error.
        std::filesystem::remove(file + "_pc", failed);
        std::vector<std::vector<uint32_t>> solutions;
        const bool loaded = load_solutions(app, file, &solutions);
        std::printf("puzzle %s solutions %d\n", file.c_str(), int(solutions.size()));
        ok = ok && loaded && !solutions.empty() && std::filesystem::exists(file + "_pc");
    }
    return ok;
}

bool check_puzzle_stages(Sexy::app& app) {
    if (!app.RunUntil([&] { return tool_menu_ready(app); }, 6000))
        return false;
    bool ok = true;
    for (const std::string& file : puzzle_files()) {
        std::vector<std::vector<uint32_t>> solutions;
        // The load stands first in the condition so that it still runs after an earlier stage has
        // failed.
        ok = load_solutions(app, file, &solutions) && !solutions.empty() && ok;
        for (size_t k = 0; k < solutions.size(); ++k) {
            level_player player(&app, player_options{});
            player.set_puzzle_moves(solutions[k]);
            const level_result result = player.play_file(file, -1, frames_to_play);
            std::printf("puzzle %s solution %d %s moves %d\n", file.c_str(), int(k), result.won ? "won" : "lost",
                        result.moves);
            ok = ok && result.won;
        }
    }
    return ok;
}
