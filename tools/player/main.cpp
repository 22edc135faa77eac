// player: a test tool, not part of the game. It plays one story level of an installation on the
// real program, headless, by the rule of move_picker, and prints one line:
//
//   level N won|lost|unfinished time T s left L s score S moves M
//
//   player <installation folder> <level number> [frames per second, default 25]
//
// The player's profile lives in a fresh folder of its own, so nothing of a real player is read or
// written. The status is 0 for a level that ended (won or lost), 1 for a bad command line or a
// level that would not load, 2 for one still running after three times its time limit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/coded_data_source.h"
#include "foundation/user_folders.h"
#include "foundation/xml_config.h"
#include "match3/game_field_match3.h"
#include "platform/HeadlessBackend.h"
#include "shell/app.h"
#include "shell/game.h"
#include "tools/player/level_player.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: player <installation folder> <level number> [frames per second]\n");
        return 1;
    }
    const std::string root = std::filesystem::absolute(argv[1]).string();
    const int level = std::atoi(argv[2]);
    const int fps = argc > 3 ? std::max(std::atoi(argv[3]), 1) : 25;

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
    init_user_folders();
    coded_data_source::install();
    const xml_config* test = new xml_config(Sexy::app::main_config_file);
    if (!test->is_valid())
        Sexy::app::try_other_coding();
    delete test;

    level_result result;
    {
        Sexy::app app;
        if (!app.Init() || !app.GetHeadlessBackend())
            return 1;
        app.GetHeadlessBackend()->SetFrameMs(1000.0 / fps);
        level_player player(&app);
        // Enough frames for three times the longest level clock of the course (250 seconds).
        result = player.play(level, 3 * 250 * fps);
    }
    coded_data_source::uninstall();
    std::filesystem::remove_all(documents, failed);

    std::printf("level %d %s time %.1f s left %.1f s score %d moves %d\n", result.level,
                result.ended ? (result.won ? "won" : "lost") : "unfinished", result.time_used, result.time_left,
                result.score, result.moves);
    return result.ended ? 0 : 2;
}
