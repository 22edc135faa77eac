#include <gtest/gtest.h>

#include <string>

#include "shell/app/win_main.h"
#include "tests/shell/shell_fixtures.h"

using shell_fixtures::installation;
using shell_fixtures::program_start;

namespace {

const char log_header[] = "Log file started   09:05:07  03.11.2024\n\n";

const char plain_config_line[] = "ERROR: XML header invalid in file: content/game_app.xml\n";
const char missing_config_line[] = "ERROR: Can't open XML 'content/game_app.xml'\n";
const char invert_line[] = "Main config invalid! Trying invert coding flag...\n";
const char locale_line[] = "selected locale: English_United States.1252\n";
// What a start on the fixture installation (no resource list, no title file, no game or interface
// file) logs after the application's constructor, in this order: the loading steps, the loading
// screen reaching the game without its title, the game widget without its settings, and at the
// end the game widget going and the profiles saved.
const char* const loading_steps[] = {
    "app::LoadResourcesInMainThread() creating profile manager...\n",
    "app::LoadResourcesInMainThread() precache init resources...\n",
    "app::LoadResourcesInMainThread() init mouse custom cursors...\n",
    "app::LoadResourcesInMainThread() applying user settings...\n",
    "app::LoadResourcesInMainThread() precache title & on_demand & start precaching game resources...\n",
    "app::LoadResourcesInMainThread() creating loading screen object...\n",
    "ERROR: Loading screen xml config: content/title.xml invalid!\n",
    "app::LoadResourcesInMainThread() resources loading done...\n",
    "app::LoadResourcesInMainThread() uncache loading screen resources...\n",
    "app::LoadResourcesInMainThread() creating game class...\n",
    "ERROR: Game XML 'content/game.xml' invalid!\n",
};
const char end_of_run[] =
    "app::~app() start\n"
    "game::~game() start\n"
    "game::~game() end\n"
    "Saving user profiles...\n"
    "app::~app() end\n"
    "Log file closed";

// One whole run of the program on an installation, headless for three frames.
std::string run_program(const installation& folder, uint8_t& coding_after) {
    program_start start(folder.path(), {"--headless", "--frames", "3", "--root", folder.path()});
    WinMain(nullptr, nullptr, nullptr, 1);
    coding_after = get_coding_flag();
    return start.log();
}

} // namespace

TEST(win_main_test, AStartOnAnInstallationLogsItsStepsInOrderAndEndsWithTheShutdownReport) {
    struct start_case {
        const char* name;
        bool coded;
        bool config_missing;
        std::string log;
        uint8_t coding_after;   // 0 coded, else plain
    };
    const start_case cases[] = {
        {"byte-coded", true, false,
         std::string(log_header) + "app::app() start\n" + "app::app() loading text registry...\n" + locale_line +
             "app::app() end\n",
         0},
        {"plain", false, false,
         std::string(log_header) + plain_config_line + invert_line + "app::app() start\n" +
             "app::app() loading text registry...\n" + locale_line + "app::app() end\n",
         1},
        // Started where no configuration is found, both codings are tried and the flag ends where
        // it began; the hook then does nothing, so nothing about loading is logged.
        {"no configuration", false, true,
         std::string(log_header) + missing_config_line + invert_line + "app::app() start\n" + missing_config_line +
             invert_line + missing_config_line +
             "ERROR: Can't open main config: content/game_app.xml Invalid working directory ?\n" +
             "app::app() loading text registry...\n" + "ERROR: XML header invalid in file: content/text.xml\n" +
             "app::app() end\n" + "app::~app() start\n" + "app::~app() end\n" + "Log file closed",
         0},
    };
    for (const auto& c : cases) {
        installation folder(c.coded);
        if (c.config_missing)
            folder.remove("content/game_app.xml");
        uint8_t coding_after = 0xFF;
        const std::string log = run_program(folder, coding_after);
        EXPECT_EQ(coding_after, c.coding_after) << c.name;
        if (c.config_missing) {
            EXPECT_EQ(log, c.log) << c.name;
            continue;
        }
        EXPECT_TRUE(log.starts_with(c.log)) << c.name << ":\n" << log;
        size_t at = c.log.size();
        for (const char* step : loading_steps) {
            at = log.find(step, at);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << step << "\n" << log;
        }
        EXPECT_TRUE(log.ends_with(end_of_run)) << c.name << ":\n" << log;
    }
}
