/*
 * Checks the text a log file holds: a header with the start time and the operating system, then
 * messages with a prefix chosen by level. The clock and the system query are replaced by fixed
 * sources, so whole files can be compared. The file is read only after the log's scope has ended,
 * except where log_capture supplies the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/core/log_file.h"
#include "tests/foundation/foundation_fixtures.h"

using fixtures::read_file;
using fixtures::temp_dir;

namespace {

struct header_case {
    const char* what;
    std::optional<win::os_version> version;   // none: the query fails
    const char* os_line;
};

} // namespace

TEST(LogFile, HeaderShowsFixedTimeAndEachOsBranch) {
    using win::platform_id;
    // The platform picks the name, and for win9x the minor version does too: 0 gives 95 and 10
    // gives 98. The extra text goes in untrimmed, so " A " keeps its blanks; a failed query leaves
    // the whole line out.
    const header_case cases[] = {
        {"query fails", std::nullopt, ""},
        {"win32s", win::os_version{platform_id::win32s, 3, 10, 511, "Win32s"},
         "Operating system:  Microsoft Windows 3.1 ( 3.10 Win32s )   Build: 511\n\n\n"},
        {"9x minor 0", win::os_version{platform_id::win9x, 4, 0, 950, ""},
         "Operating system:  Microsoft Windows 95 ( 4.0  )   Build: 950\n\n\n"},
        {"9x minor 10", win::os_version{platform_id::win9x, 4, 10, 1998, " A "},
         "Operating system:  Microsoft Windows 98 ( 4.10  A  )   Build: 1998\n\n\n"},
        {"nt", win::os_version{platform_id::nt, 5, 1, 2600, "Service Pack 2"},
         "Operating system:  Microsoft Windows NT ( 5.1 Service Pack 2 )   Build: 2600\n\n\n"},
        {"other", win::os_version{platform_id::other, 6, 2, 15, "Linux 6.2.15"},
         "Operating system:  Unknown ( 6.2 Linux 6.2.15 )   Build: 15\n\n\n"},
    };
    temp_dir dir;
    win::set_local_time_source(fixtures::fixed_clock);
    for (const header_case& c : cases) {
        win::set_os_version_source([&c](win::os_version& v) {
            if (c.version)
                v = *c.version;
            return c.version.has_value();
        });
        const std::string path = dir / "log.txt";
        {
            log_file log(path.c_str());
        }
        EXPECT_EQ(read_file(path), std::string("Log file started   09:05:07  03.11.2024\n\n") + c.os_line) << c.what;
    }
    // The source refers to a case in this function's table, so it must not outlive the test.
    win::set_os_version_source({});
    win::set_local_time_source({});
}

TEST(LogFile, LevelPrefixesAndTextsAsTheyAre) {
    fixtures::log_capture capture;
    log_message(2, "e\n");
    log_message(1, "w\n");
    log_message(3, "three ");
    log_message(0, "plain");
    // A null text writes nothing, not even the prefix. No line break is added either, so the
    // neighbouring texts run together.
    log_message(2, nullptr);
    log_message(0, " glued\n");
    EXPECT_EQ(capture.text(), "ERROR: e\nWARNING: w\nthree plain glued\n");

    // close() adds its own last line, and later messages are dropped.
    main_log->close();
    log_message(2, "after close\n");
    EXPECT_EQ(capture.text(), "ERROR: e\nWARNING: w\nthree plain glued\nLog file closed");
}

TEST(LogFile, ReplacesAnEarlierFileAndStaysSilentWhenItCannotBeCreated) {
    temp_dir dir;
    const std::string path = dir / "log.txt";
    // The old file is far longer than the new log, so an overwrite without truncation would leave
    // x's behind.
    fixtures::write_file(path, std::string(5000, 'x'));
    {
        log_file log(path.c_str());
        log.write(2, "new\n");
    }
    const std::string text = read_file(path);
    EXPECT_EQ(text.rfind("Log file started   ", 0), 0u);
    EXPECT_EQ(text.find("xxx"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 11), "ERROR: new\n");

    log_file lost((dir / "missing/log.txt").c_str());
    EXPECT_FALSE(lost.is_open());
    lost.write(2, "nowhere");
    lost.close();
}
