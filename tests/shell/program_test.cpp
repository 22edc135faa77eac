#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ImageLib.h"
#include "platform/MemoryImage.h"
#include "shell_fixtures.h"

extern char** environ;

using shell_fixtures::installation;

namespace {

// Runs the program with the arguments in `folder` as its working directory; its exit status, or
// -1 when it could not be started or did not end normally.
int run_program(const std::string& folder, const std::vector<std::string>& arguments) {
    fixtures::scoped_cwd cwd(folder);
    std::vector<char*> argv{const_cast<char*>(VELMORA_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, VELMORA_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The input script lies in the start folder and is named relative to it.
TEST(program_test, WithRootTheProgramStartsInTheInstallationFromAnyFolder) {
    struct root_case {
        const char* name;
        bool relative;
    };
    for (const root_case c : {root_case{"absolute root", false}, root_case{"relative root", true}}) {
        installation folder(false);
        fixtures::temp_dir elsewhere, documents;
        fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
        const std::string root =
            c.relative ? std::filesystem::relative(folder.path(), elsewhere.path()).string() : folder.path();
        fixtures::write_file(elsewhere / "input.txt", "2 quit\n");
        ASSERT_EQ(run_program(elsewhere.path(),
                              {"--headless", "--frames", "100", "--input", "input.txt", "--root", root}),
                  0)
            << c.name;

        const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
        EXPECT_NE(log.find("app::app() end\n"), std::string::npos) << c.name;
        EXPECT_NE(log.find("selected locale: English_United States.1252\n"), std::string::npos) << c.name;
        EXPECT_EQ(log.find("Can't open main config"), std::string::npos) << c.name;
        EXPECT_NE(log.find("LoadResourcesInMainThread"), std::string::npos) << c.name;   // Init went through
        EXPECT_TRUE(log.ends_with("app::~app() end\nLog file closed")) << c.name;
        // The profile template came from the installation's "save" folder.
        EXPECT_TRUE(std::filesystem::exists(documents / "Velmora/save/user.xml")) << c.name;
    }
}

TEST(program_test, WithoutRootTheStartFolderMustHoldTheConfiguration) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    ASSERT_EQ(run_program(elsewhere.path(), {"--headless", "--frames", "2"}), 1) << "a failed run says so";
    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_NE(log.find("ERROR: Can't open main config: content/game_app.xml Invalid working directory ?\n"),
              std::string::npos);
}

// What the run was asked for and could not do ends it with a non-zero status.
TEST(program_test, AFailedRunEndsWithANonZeroStatus) {
    installation folder(false);
    fixtures::temp_dir documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    struct status_case {
        std::vector<std::string> arguments;
        int status;
    };
    const status_case cases[] = {
        {{"--headless", "--frames", "2"}, 0},
        {{"--headless", "--frames", "0"}, 1},
        {{"--headless", "--frames", "2", "--input", documents.path()}, 1},
        {{"--headless", "--frames", "2", "--screenshot", documents.path() + "/no/folder/shot.png"}, 1},
    };
    for (const status_case& c : cases)
        EXPECT_EQ(run_program(folder.path(), c.arguments), c.status) << c.arguments.back();
}

// The installed game as a new player starts it: the splash, the loading of the whole game group
// behind the loading screen, the hand-over to the game widget and the main menu fading in with
// the name entry over it (the new player is made at once), with nothing going wrong on the way.
// Screenshots of the splash, the loading, the menu fading in and the menu are taken where a
// person would look.
TEST(program_test, TheInstalledGameLoadsBehindItsLoadingScreenAndOpensTheMainMenu) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    struct shot {
        std::string file;
        int frame;
    };
    const shot shots[] = {{elsewhere / "splash.png", 100}, {elsewhere / "loading.png", 560},
                          {elsewhere / "menu_fading_in.png", 930}, {elsewhere / "menu.png", 1300}};
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "1300"};
    for (const shot& s : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back(s.file + "@" + std::to_string(s.frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);
    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const char* const steps[] = {
        "app::LoadResourcesInMainThread() creating loading screen object...\n",
        "app::LoadResourcesInMainThread() resources loading done...\n",
        "app::LoadResourcesInMainThread() uncache loading screen resources...\n",
        "app::LoadResourcesInMainThread() creating game class...\n",
        "game::~game() start\n",
        "app::~app() end\n",
    };
    size_t at = 0;
    for (const char* step : steps) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << log;
    }
    // The installation is stored plain, which the start-up test reports; nothing else is an error
    // (a music track that does not load would be one).
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;

    // Four different pictures: the menu is still fading in at the first look.
    std::vector<std::vector<uint32_t>> pictures;
    for (const shot& s : shots) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage(s.file);
        ASSERT_NE(image, nullptr) << s.file;
        pictures.emplace_back(image->GetBits(), image->GetBits() + image->GetWidth() * image->GetHeight());
    }
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i - 1]) << shots[i].file;
    // The first start made the new player, whom the game saved at the end.
    EXPECT_NE(fixtures::read_file(documents / "Velmora/save/user.xml").find("<user_0"), std::string::npos);
}
