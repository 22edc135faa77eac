/*
 * Checks the win:: calls for files, folders, the clock and opening targets against real files and
 * the real process environment. The file tests share a fixture that gives each one a temporary
 * folder and clears the variables the documents folder depends on, then restores them. The tick
 * source and the shell-open recorder are process-wide hooks fed with lambdas that capture test
 * locals by reference. They are therefore reset with an empty function after use, or a later call
 * would reach a dead variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "platform/app/win.h"
#include "tests/platform/temp_folder.h"

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

namespace {

// A fresh temporary folder; the environment variables a test changes are put back afterwards.
class WinFiles : public ::testing::Test {
protected:
    // The path is checked first because an empty one would make every dir / "name" relative to the
    // working directory.
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        for (const char* name : {"VELMORA_DOCUMENTS", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // nullopt marks a variable that was not set at all, as distinct from one set to an
            // empty string.
            saved_env.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        win::set_shell_open_recorder({});
    }

    test::TempFolder temp;
    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_env;
};

// The folder test the game builds from the working-directory calls.
bool directory_exists(const std::string& path) {
    // The answer is whether the process could change into the path, so a regular file counts as no
    // directory.
    std::string saved;
    if (!win::get_current_directory(saved))
        return false;
    bool ok = win::set_current_directory(path);
    EXPECT_TRUE(win::set_current_directory(saved));
    return ok;
}

} // namespace

// Each step adds a source that outranks the earlier ones while those stay in place. From strongest
// to weakest: VELMORA_DOCUMENTS, XDG_DOCUMENTS_DIR, the user-dirs.dirs entry, then
// $HOME/Documents.
TEST_F(WinFiles, DocumentsFolderIsResolvedInOrder) {
    fs::path home = dir / "home";
    fs::create_directories(home / ".config");
    setenv("HOME", home.c_str(), 1);
    std::string found;

    EXPECT_FALSE(win::documents_folder(found)) << "no Documents under $HOME and nothing configured";

    fs::create_directory(home / "Documents");
    ASSERT_TRUE(win::documents_folder(found));
    EXPECT_EQ(found, (home / "Documents").string());

    // Dokumente is never created: a configured folder is returned with $HOME expanded even if it
    // does not exist, while the plain Documents fallback failed above until its folder was there.
    write_text(home / ".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    ASSERT_TRUE(win::documents_folder(found));
    EXPECT_EQ(found, (home / "Dokumente").string());

    write_text(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
    ASSERT_TRUE(win::documents_folder(found));
    EXPECT_EQ(found, (home / "Documents").string()) << "an entry of $HOME itself means no Documents entry";

    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    ASSERT_TRUE(win::documents_folder(found));
    EXPECT_EQ(found, "/srv/docs");

    setenv("VELMORA_DOCUMENTS", (dir / "override").c_str(), 1);
    ASSERT_TRUE(win::documents_folder(found));
    EXPECT_EQ(found, (dir / "override").string());
}

// The third argument forbids replacing: with true an existing target makes the copy fail and keeps
// its content, with false it is overwritten.
TEST_F(WinFiles, CopyHonoursTheOverwriteFlag) {
    fs::path from = dir / "template.xml", to = dir / "user.xml";
    write_text(from, "new");
    write_text(to, "old");

    EXPECT_FALSE(win::copy_file(from.string(), to.string(), true));
    EXPECT_EQ(read_text(to), "old");
    EXPECT_TRUE(win::copy_file(from.string(), to.string(), false));
    EXPECT_EQ(read_text(to), "new");

    fs::path fresh = dir / "fresh.xml";
    EXPECT_TRUE(win::copy_file(from.string(), fresh.string(), true));
    EXPECT_EQ(read_text(fresh), "new");

    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(win::copy_file((dir / "missing").string(), (dir / "nothing").string(), true));
    EXPECT_FALSE(fs::exists(dir / "nothing"));
    EXPECT_FALSE(win::copy_file(from.string(), from.string(), false));
    EXPECT_EQ(read_text(from), "new") << "a copy onto itself must not truncate the file";

    // A named pipe at either end is refused at once instead of waiting for its other side.
    const fs::path pipe = dir / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_FALSE(win::copy_file(pipe.string(), (dir / "copy").string(), false));
    EXPECT_FALSE(fs::exists(dir / "copy"));
    // Refused even with overwriting allowed, and the pipe must still be a pipe afterwards, not
    // replaced by a regular file.
    EXPECT_FALSE(win::copy_file(from.string(), pipe.string(), false));
    EXPECT_FALSE(win::copy_file(from.string(), pipe.string(), true));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(WinFiles, FoldersAndTheWorkingDirectory) {
    std::string before;
    ASSERT_TRUE(win::get_current_directory(before));
    fs::path folder = dir / "Velmora";
    EXPECT_TRUE(win::create_directory(folder.string()));
    EXPECT_FALSE(win::create_directory(folder.string())) << "it exists already";
    // Only the last path component is created, so a missing parent is a failure.
    EXPECT_FALSE(win::create_directory((dir / "no/such/parent").string()));
    write_text(dir / "file.txt", "x");

    EXPECT_TRUE(directory_exists(folder.string()));
    EXPECT_FALSE(directory_exists((dir / "file.txt").string()));
    EXPECT_FALSE(directory_exists((dir / "missing").string()));
    std::string after;
    // One successful and two failed probes must all leave the working directory where it was.
    ASSERT_TRUE(win::get_current_directory(after));
    EXPECT_EQ(after, before);
}

TEST_F(WinFiles, LogWritesAreVisibleBeforeClose) {
    fs::path log = dir / "log.txt";
    // The old text is longer than what follows, so a file that was not truncated would show its
    // leftover tail.
    write_text(log, "an earlier run's log, longer than the new one");
    int handle = win::create_file(log.string());
    ASSERT_GE(handle, 0);
    EXPECT_EQ(read_text(log), "") << "an earlier file is replaced";
    ASSERT_TRUE(win::write_file(handle, "ERROR: ", 7));
    // Read back while the handle is still open, so a write held in a buffer until close_file would
    // fail here.
    EXPECT_EQ(read_text(log), "ERROR: ");
    ASSERT_TRUE(win::write_file(handle, "x\n", 2));
    EXPECT_EQ(read_text(log), "ERROR: x\n");
    win::close_file(handle);
    // -1 is the handle of a failed open, and write_file must turn it down.
    EXPECT_EQ(win::create_file((dir / "no/such/log.txt").string()), -1);
    EXPECT_FALSE(win::write_file(-1, "x", 1));
}

TEST(WinClock, TickCountWrapsAsUnsigned32Bits) {
    uint32_t now = 0xFFFFFF00u;
    win::set_tick_source([&] { return now; });
    uint32_t start = win::GetTickCount();
    // 0xFFFFFF00 + 0x180 wraps to 0x80, and the unsigned difference 0x80 - 0xFFFFFF00 is again
    // 0x180, so elapsed times stay right across the wrap.
    now += 0x180;   // past 2^32
    EXPECT_EQ(win::GetTickCount(), 0x80u);
    EXPECT_EQ(win::GetTickCount() - start, 0x180u);
    win::set_tick_source({});

    uint32_t a = win::GetTickCount(), b = win::GetTickCount();
    // Being unsigned, the difference would be huge if b were behind a, so this one bound also
    // catches a clock running backwards.
    EXPECT_LT(b - a, 1000u) << "the real clock runs forward";
}

TEST(WinClock, LocalTimeHasCalendarFields) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    win::local_time t = win::get_local_time();
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 11 must come out
    // as 2024 and 12.
    EXPECT_EQ(t.year, tm.tm_year + 1900);
    EXPECT_EQ(t.month, tm.tm_mon + 1);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
}

// A .url file is read and the address inside it is handed on, without its line ending, while a
// text file is handed on by its own path. Backslashes in a target work as separators.
TEST_F(WinFiles, ShellOpenGivesTheOpenerOnlySafeTargets) {
    fs::create_directory(dir / "Sub");
    write_text(dir / "Sub/website.url", "[InternetShortcut]\r\nURL=https://velmora.example/play?x=1\r\n");
    write_text(dir / "Sub/local.url", "[InternetShortcut]\nURL=file:///etc/passwd\n");
    write_text(dir / "Sub/script.url", "[InternetShortcut]\nURL=javascript:alert(1)\n");
    write_text(dir / "Sub/spaces.url", "[InternetShortcut]\nURL=http://a.example/ -x\n");
    write_text(dir / "Sub/readme.txt", "hello");
    // This file exists, so its refusal below comes from its kind and not from a failed lookup,
    // unlike the two missing targets.
    write_text(dir / "Sub/wgame.exe", "MZ");

    std::vector<std::string> opened;
    win::set_shell_open_recorder([&](const std::string& t) { opened.push_back(t); });
    struct open_case {
        std::string target;
        std::string expected;   // empty: refused
    };
    const std::string base = dir.string();
    const open_case cases[] = {
        {base + "/Sub/website.url", "https://velmora.example/play?x=1"},
        {base + "\\Sub\\website.url", "https://velmora.example/play?x=1"},
        {"http://velmora.example/", "http://velmora.example/"},
        {base + "/Sub/readme.txt", base + "/Sub/readme.txt"},
        {base + "/Sub/local.url", ""},
        {base + "/Sub/script.url", ""},
        {base + "/Sub/spaces.url", ""},
        {base + "/Sub/missing.url", ""},
        {base + "/Sub/missing.txt", ""},
        {base + "/Sub/wgame.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a refused target is not blamed for what an earlier one
        // opened.
        opened.clear();
        EXPECT_EQ(win::shell_open(c.target), !c.expected.empty()) << c.target;
        if (c.expected.empty())
            EXPECT_TRUE(opened.empty()) << c.target;
        else
            EXPECT_EQ(opened, std::vector<std::string>{c.expected}) << c.target;
    }
}
