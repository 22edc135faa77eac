/*
 * Runs WinMain in-process on small installations and compares the whole log, character for
 * character, with an expected text assembled from the line constants below. Each case builds its
 * own installation, and run_program wraps one start in a program_start, which supplies the clock,
 * the folders and the command line. The coding flag left behind is checked too, as it shows which
 * file coding the start settled on.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/win_main.h"
#include "shell_fixtures.h"

using shell_fixtures::installation;
using shell_fixtures::program_start;

namespace {

// The time is the one fixtures::fixed_clock gives, and no OS line follows because program_start's
// version source returns false.
const char log_header[] = "Log file started   09:05:07  03.11.2024\n\n";

const char plain_config_line[] = "ERROR: XML header invalid in file: content/game_app.xml\n";
const char missing_config_line[] = "ERROR: Can't open XML 'content/game_app.xml'\n";
const char invert_line[] = "Main config invalid! Trying invert coding flag...\n";
const char locale_line[] = "selected locale: English_United States.1252\n";
const char end_of_run[] =
    "ERROR: Trying call app::LoadResourcesInMainThread() when loading screen is NULL\n"
    "app::~app() start\n"
    "app::~app() end\n"
    "Log file closed";

// One whole run of the program on an installation, headless for three frames.
std::string run_program(const installation& folder, uint8_t& coding_after) {
    program_start start(folder.path(), {"--headless", "--frames", "3", "--root", folder.path()});
    WinMain(nullptr, nullptr, nullptr, 1);
    // Must be read while start is alive, since its destructor sets the flag back to 0.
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
    // Every start begins with flag 0, coded. The plain case fails its first read, inverts to 1 and
    // stays there; without a configuration the flag goes 0, 1, 0, so the plainly stored text.xml
    // is then read as coded and its header is rejected.
    const start_case cases[] = {
        {"byte-coded", true, false,
         std::string(log_header) + "app::app() start\n" + "app::app() loading text registry...\n" + locale_line +
             "app::app() end\n" + end_of_run,
         0},
        {"plain", false, false,
         std::string(log_header) + plain_config_line + invert_line + "app::app() start\n" +
             "app::app() loading text registry...\n" + locale_line + "app::app() end\n" + end_of_run,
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
        // 0xFF equals neither expected flag, so a value that was never stored cannot pass.
        uint8_t coding_after = 0xFF;
        EXPECT_EQ(run_program(folder, coding_after), c.log) << c.name;
        EXPECT_EQ(coding_after, c.coding_after) << c.name;
    }
}
