// player: a test tool, not part of the game. It plays one level of an installation (a story level
// by the rule of move_picker, a puzzle stage from its hints, a memory-training stage by the rule
// of memory_player) on the real program, headless, and prints one line:
//
//   level N won|lost|unfinished time T s left L s score S moves M ghosts G hints H task stopped|none
//         bonuses B brings WHAT
//
// (on one line; B bonus objects set off with a click, WHAT what the new-feature box showed, the
// bonus names or the picture's file name, "-" none). The level is a number, or the file of a
// level outside the chain ("content/level/level_relax.xml").
//
//   player [--idle] [--events folder] [--shots folder] [--task index] <installation folder>
//          <level number> [frames per second, default 25] [screenshot.png]
//   player --write-puzzles|--check-puzzles <installation folder>
//
// --write-puzzles writes the solution cache of every puzzle stage afresh, found by the game's own
// search in the cheat mode (the build runs it); --check-puzzles plays every stored solution through
// the mouse and fails unless each wins (see puzzle_stages.h).
// With --idle the tool makes no move, which shows a level lost when its time runs out. It uses
// every hint it earns from the ghosts. With --task it starts that task of the level once the
// board has settled (as a task artifact would) and stops it with the task-stop button a few
// seconds after its display is up. With --shots it keeps pictures of the ghosts, the hint button
// grown and the hint used, the combo meter filling, the running task and the task closing. With
// --events it leaves pictures of a stone breaking and chains closing and opening in the folder.
// With a PNG file name the screen three seconds after the end (the result screen) is written there.
// The player's profile lives in a fresh folder of its own, so nothing of a real player is read or
// written. The status is 0 for a level that ended (won or lost), 1 for a bad command line or a
// level that would not load, 2 for one still running after three times its time limit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/coded_data_source.h"
#include "foundation/core/user_folders.h"
#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "memory/game_field_tm.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "tools/player/cell_event_camera.h"
#include "tools/player/level_player.h"
#include "tools/player/puzzle_stages.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool puzzles = mode == "--write-puzzles" || mode == "--check-puzzles";
    player_options options;
    std::string events;
    if (puzzles) {
        --argc;
        ++argv;
    }
    for (bool more = !puzzles; more && argc > 1;) {
        const std::string flag = argv[1];
        more = flag == "--idle" || ((flag == "--shots" || flag == "--task" || flag == "--events") && argc > 2);
        if (!more)
            break;
        if (flag == "--idle")
            options.idle = true;
        else if (flag == "--shots")
            options.shots = std::filesystem::absolute(argv[2]).string();
        else if (flag == "--events")
            events = std::filesystem::absolute(argv[2]).string();
        else
            options.task = std::atoi(argv[2]);
        const int used = flag == "--idle" ? 1 : 2;
        argc -= used;
        argv += used;
    }
    if (argc < (puzzles ? 2 : 3)) {
        std::fprintf(stderr, "usage: player [--idle] [--events folder] [--shots folder] [--task index] <installation folder> "
                             "<level number> [frames per second] [screenshot.png]\n"
                             "       player --write-puzzles|--check-puzzles <installation folder>\n");
        return 1;
    }
    const std::string root = std::filesystem::absolute(argv[1]).string();
    const int level = puzzles ? -1 : std::atoi(argv[2]);
    const int fps = argc > 3 ? std::max(std::atoi(argv[3]), 1) : 25;
    const std::string shot = argc > 4 ? std::filesystem::absolute(argv[4]).string() : "";

    char documents[] = "/tmp/velmora_player_XXXXXX";
    if (!mkdtemp(documents))
        return 1;
    setenv("XDG_DOCUMENTS_DIR", documents, 1);
    std::error_code failed;
    std::filesystem::current_path(root, failed);
    if (failed) {
        std::fprintf(stderr, "player: cannot enter %s\n", root.c_str());
        return 1;
    }

    const std::vector<const char*> command_line = {argv[0], "--headless", "--root", root.c_str()};
    Sexy::SexyAppBase::SetCommandLine(int(command_line.size()), command_line.data());
    Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    Sexy::game::set_field_maker(Sexy::game::memory_class, game_field_tm::make);
    init_user_folders();
    coded_data_source::install();
    const xml_config* test = new xml_config(Sexy::app::main_config_file);
    if (!test->is_valid())
        Sexy::app::try_other_coding();
    delete test;

    level_result result;
    bool puzzles_ok = false;
    {
        // The game steps by the display's refresh rate: at 25 frames a second, four 10-ms steps a frame.
        auto backend = std::make_unique<Sexy::HeadlessBackend>();
        backend->mRefreshRate = fps;
        Sexy::app app;
        app.SetBackend(std::move(backend));
        if (!app.Init() || !app.GetHeadlessBackend())
            return 1;
        if (puzzles) {
            puzzles_ok = mode == "--write-puzzles" ? write_puzzle_caches(app) : check_puzzle_stages(app);
        } else {
            level_player player(&app, options);
            cell_event_camera camera(events);
            if (!events.empty())
                player.set_camera(&camera);
            // Enough frames for three times the longest level clock of the course (under 500 seconds).
            const std::string named = argv[2];
            const bool by_file = named.find('/') != std::string::npos;
            result = by_file ? player.play_file(named, -1, 3 * 500 * fps) : player.play(level, 3 * 500 * fps);
            if (!shot.empty()) {
                app.RunFrames(3 * fps);   // the result screen fades in
                if (!cell_event_camera::save(app.GetHeadlessBackend()->GetScreen(), shot))
                    std::fprintf(stderr, "player: cannot write %s\n", shot.c_str());
            }
        }
    }
    coded_data_source::uninstall();
    std::filesystem::remove_all(documents, failed);
    if (puzzles)
        return puzzles_ok ? 0 : 2;

    std::printf("level %d %s time %.1f s left %.1f s score %d moves %d ghosts %d hints %d task %s bonuses %d brings %s\n",
                result.level, result.ended ? (result.won ? "won" : "lost") : "unfinished", result.time_used,
                result.time_left, result.score, result.moves, result.ghosts, result.hints,
                result.task_run ? "stopped" : "none", result.bonuses, result.brings.empty() ? "-" : result.brings.c_str());
    if (!result.ended)
        std::fprintf(stderr, "player: level %d still shows interface group %d\n", result.level, result.last_group);
    return result.ended ? 0 : 2;
}
