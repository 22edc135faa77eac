#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/resources/data_file.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/WavReader.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/shell/shell_fixtures.h"

using shell_fixtures::installation;

namespace {

// Runs the program with the arguments in `folder` as its working directory; its exit status, or
// -1 when it could not be started or did not end normally.
int run_program(const std::string& folder, const std::vector<std::string>& arguments,
                const std::string& error_file = {}) {
    return shell_fixtures::run_program(VELMORA_PROGRAM, folder, arguments,
                                       error_file.empty() ? nullptr : error_file.c_str());
}

// An empty folder of the build's test output for a test's pictures, emptied of an earlier run's.
std::filesystem::path fresh_picture_folder(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The value of `key` in the element `element` of a saved profile file; "<none>" when it has none.
std::string saved_value(const std::string& saved, const std::string& element, const std::string& key) {
    const size_t at = saved.find("<" + element);
    const size_t end = saved.find("/>", at);
    const size_t key_at = saved.find(key + " ", at);
    if (at == std::string::npos || key_at == std::string::npos || key_at > end)
        return "<none>";
    const size_t open = saved.find('"', key_at);
    return saved.substr(open + 1, saved.find('"', open + 1) - open - 1);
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

// A start that finds no configuration, with or without --root, fails and says why on stderr as
// well as in the log; so does a start whose log cannot be made.
TEST(program_test, WithoutRootTheStartFolderMustHoldTheConfiguration) {
    const char why[] = "Can't open main config: content/game_app.xml Invalid working directory ?\n";
    fixtures::temp_dir elsewhere, empty, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--headless", "--frames", "2"},
          std::vector<std::string>{"--headless", "--frames", "2", "--root", empty.path()}}) {
        SCOPED_TRACE(arguments.back());
        ASSERT_EQ(run_program(elsewhere.path(), arguments, elsewhere / "stderr.txt"), 1) << "a failed run says so";
        const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
        EXPECT_NE(log.find(std::string("ERROR: ") + why), std::string::npos);
        EXPECT_EQ(fixtures::read_file(elsewhere / "stderr.txt"), why);
    }

    std::filesystem::remove_all(documents / "Velmora/log");
    fixtures::write_file(documents / "Velmora/log", "a file where the log folder goes");
    ASSERT_EQ(run_program(elsewhere.path(), {"--headless", "--frames", "2"}, elsewhere / "stderr.txt"), 1);
    const std::string told = fixtures::read_file(elsewhere / "stderr.txt");
    EXPECT_NE(told.find("The log file './log/log.txt' cannot be created (No such file or directory): this run "
                        "keeps no log\n"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("/Velmora/log' cannot be made or written): the log is written in './log' beside the program\n"),
              std::string::npos)
        << told;
    EXPECT_TRUE(told.ends_with(why)) << told;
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

// A new player's first session, played by the input script kept beside this test: the name
// entry, the main menu, the eight help pages, the story pages before the first level, the first
// level behind its help page, the in-game menu and its question, the high scores, the level
// selection and its relaxed level, and the exit question, whose yes ends the program by itself.
// A picture of every screen is left in build/tests/new_player_session/ for a person to look at.
TEST(program_test, ANewPlayerNamesThemselvesVisitsEveryScreenAndLeavesThroughExit) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("new_player_session");
    struct shot {
        const char* screen;
        int frame;
    };
    const shot shots[] = {
        {"name_entry", 1420},   {"main_menu", 1474},        {"help_1", 1523},
        {"help_2", 1572},       {"help_3", 1621},           {"help_4", 1670},
        {"help_5", 1719},       {"help_6", 1768},           {"help_7", 1817},
        {"help_8", 1866},       {"story_1", 1971},          {"story_2", 2031},
        {"story_3", 2091},      {"help_before_play", 2140}, {"play_first_level", 2645},
        {"in_game_menu", 2695}, {"leave_question", 2745},   {"high_scores", 2845},
        {"level_selection", 2945}, {"play_relaxed_level", 3445}, {"exit_question", 3645},
    };
    // The run's sound tells how many frames it lasted.
    const std::string sound = elsewhere / "session.wav";
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--input",
                                          VELMORA_SOURCE_DIR "/tests/shell/new_player_session.txt",
                                          "--audio-out", sound};
    for (const shot& s : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(s.screen) + ".png")).string() + "@" + std::to_string(s.frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);
    // Exit's yes, in frame 3650, ended the game: the script's closing of the window in frame 9000
    // was never reached.
    std::unique_ptr<Sexy::WavReader> wav = Sexy::WavReader::OpenFile(sound);
    ASSERT_NE(wav, nullptr);
    EXPECT_LT(wav->GetFrames(), int64_t(3700) * 441) << "441 samples a frame";

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    EXPECT_NE(log.find("creating game field of class: 0\n"), std::string::npos) << "the levels started";
    EXPECT_TRUE(log.ends_with("app::~app() end\nLog file closed")) << log;

    // Every screen differs from the one before it.
    std::vector<uint32_t> previous;
    for (const shot& s : shots) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage((pictures / (std::string(s.screen) + ".png")).string());
        ASSERT_NE(image, nullptr) << s.screen;
        std::vector<uint32_t> bits(image->GetBits(), image->GetBits() + image->GetWidth() * image->GetHeight());
        EXPECT_NE(bits, previous) << s.screen;
        previous = std::move(bits);
    }
    // The player is saved under the typed name, still at the first level (nothing was won).
    const std::string profiles = fixtures::read_file(documents / "Velmora/save/user.xml");
    const size_t player = profiles.find("<user_0");
    ASSERT_NE(player, std::string::npos) << profiles;
    EXPECT_EQ(profiles.find("<user_1"), std::string::npos) << profiles;
    const std::string record = profiles.substr(player, profiles.find("/>", player) - player);
    EXPECT_NE(record.find("\"Mira\""), std::string::npos) << record;
    EXPECT_NE(record.find("\"content/level/level_000.xml\""), std::string::npos) << record;
}

// A new player starts the first level, types the cheat keyword in play and walks the levels with
// Page Up and Down and the keypad's plus and minus, by the input script kept beside this test.
// Each key starts a new level; a picture of every level is left in build/tests/cheat_level_walk/.
TEST(program_test, ACheatingPlayerWalksTheLevelsByTheKeyboard) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("cheat_level_walk");
    struct shot {
        const char* screen;
        int frame;
    };
    const shot shots[] = {
        {"level_0", 1845},  {"cheats_box", 1875}, {"level_0_cheating", 1915}, {"level_5", 1975},
        {"level_10", 2035}, {"level_5_again", 2095}, {"level_6", 2155},         {"level_5_last", 2215},
    };
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2220", "--input",
                                          VELMORA_SOURCE_DIR "/tests/shell/cheat_level_walk.txt"};
    for (const shot& s : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(s.screen) + ".png")).string() + "@" + std::to_string(s.frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    EXPECT_NE(log.find("cheats activated!\n"), std::string::npos) << log;
    size_t levels = 0;
    for (size_t at = log.find("creating game field"); at != std::string::npos; at = log.find("creating game field", at + 1))
        ++levels;
    EXPECT_EQ(levels, 6u) << "the played level and one for each of the five keys";

    std::vector<uint32_t> previous;
    for (const shot& s : shots) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage((pictures / (std::string(s.screen) + ".png")).string());
        ASSERT_NE(image, nullptr) << s.screen;
        std::vector<uint32_t> bits(image->GetBits(), image->GetBits() + image->GetWidth() * image->GetHeight());
        EXPECT_NE(bits, previous) << s.screen;
        previous = std::move(bits);
    }
}

// A player who wins the first level by the cheat key (the script of the cheat-win test) sees its
// words stand in a round block in the result screen's book and fly letter by letter into their
// places among all the quest texts; the three moments are left in
// build/tests/cheat_win_quest_words/.
TEST(program_test, AWonLevelsQuestWordsFlyIntoTheBookOfAllQuestTexts) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("cheat_win_quest_words");
    struct shot {
        const char* moment;
        int frame;
    };
    const shot shots[] = {{"in_the_block", 2080}, {"flying", 2150}, {"in_the_book", 2480}};
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2490", "--input",
                                          VELMORA_SOURCE_DIR "/tests/shell/cheat_win.txt"};
    for (const shot& s : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(s.moment) + ".png")).string() + "@" + std::to_string(s.frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);
    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_EQ(log.find("Can't find image in quest_str"), std::string::npos) << log;
    EXPECT_NE(log.find("game_field_match3::check_victory() win\n"), std::string::npos) << log;

    // Gold letter pixels in the band of the block (under the book's title) and in the box below.
    auto gold = [](const Sexy::MemoryImage& image, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 560; x < 950; ++x) {
                const uint32_t p = image.GetBits()[y * image.GetWidth() + x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                n += r > 200 && g > 140 && g < 215 && b < 110;
            }
        return n;
    };
    int block[3], box[3];
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage((pictures / (std::string(shots[i].moment) + ".png")).string());
        ASSERT_NE(image, nullptr) << shots[i].moment;
        block[i] = gold(*image, 150, 215);
        box[i] = gold(*image, 240, 650);
    }
    EXPECT_GT(block[0], 300) << "the words stand in their block";
    EXPECT_LT(block[1], block[0]) << "some letters have left it";
    EXPECT_GT(block[1], 0) << "others still wait";
    EXPECT_EQ(block[2], 0) << "every letter has arrived";
    EXPECT_GT(box[2], box[0]) << "the book's texts are revealed";
}

// A new player starts the first level, types the cheat keyword in play and wins the level with t,
// by the input script kept beside this test: the level is won and the player goes on to the
// next one. The pictures are left in build/tests/cheat_win/.
TEST(program_test, ACheatingPlayerWinsTheFirstLevelByTheKeyboard) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("cheat_win");
    const std::vector<std::string> arguments = {
        "--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2100", "--input",
        VELMORA_SOURCE_DIR "/tests/shell/cheat_win.txt",
        "--screenshot", (pictures / "cheats_box.png").string() + "@1945",
        "--screenshot", (pictures / "play.png").string() + "@1995",
        "--screenshot", (pictures / "level_won.png").string() + "@2100"};
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const size_t cheats = log.find("cheats activated!\n");
    const size_t won = log.find("game_field_match3::check_victory() win\n");
    ASSERT_NE(cheats, std::string::npos) << log;
    ASSERT_NE(won, std::string::npos) << log;
    EXPECT_LT(cheats, won);
    const std::string profiles = fixtures::read_file(documents / "Velmora/save/user.xml");
    EXPECT_NE(profiles.find("\"content/level/level_001.xml\""), std::string::npos) << profiles;
    std::unique_ptr<Sexy::MemoryImage> play = ImageLib::LoadImage((pictures / "play.png").string());
    std::unique_ptr<Sexy::MemoryImage> result = ImageLib::LoadImage((pictures / "level_won.png").string());
    ASSERT_NE(play, nullptr);
    ASSERT_NE(result, nullptr);
    const size_t pixels = size_t(play->GetWidth() * play->GetHeight());
    EXPECT_FALSE(std::equal(play->GetBits(), play->GetBits() + pixels, result->GetBits()));
}

// The same win, then Continue: the journey page shows the quest words in its book, the map fades
// in and the hero walks from the first checkpoint to the second. The pictures are left in
// build/tests/cheat_win_map/.
TEST(program_test, AfterAWonLevelTheJourneyPageLeadsToTheMapWhereTheHeroWalksOn) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("cheat_win_map");
    fixtures::write_file(elsewhere / "input.txt",
                         fixtures::read_file(VELMORA_SOURCE_DIR "/tests/shell/cheat_win.txt") + "2500 click 830 725\n");
    const std::pair<const char*, int> shots[] = {{"journey", 3100}, {"walk_starts", 3390}, {"arrived", 3520}};
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "3530", "--input", "input.txt"};
    for (const auto& [name, frame] : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(name) + ".png")).string() + "@" + std::to_string(frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);

    std::vector<std::unique_ptr<Sexy::MemoryImage>> seen;
    for (const auto& [name, frame] : shots) {
        seen.push_back(ImageLib::LoadImage((pictures / (std::string(name) + ".png")).string()));
        ASSERT_NE(seen.back(), nullptr) << name;
    }
    // Pixels of a colour test in a rectangle, and the mean column of those found.
    auto find = [](const Sexy::MemoryImage& image, int left, int top, int right, int bottom, auto colour) {
        int n = 0;
        long columns = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = image.GetBits()[y * image.GetWidth() + x];
                if (colour(int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p & 0xFF))) {
                    ++n;
                    columns += x;
                }
            }
        return std::pair<int, double>(n, n ? double(columns) / n : 0.0);
    };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 140 && g < 215 && b < 110; };
    auto robe = [](int r, int g, int b) { return b > 90 && r < 70 && g < 90 && b > r + 50; };
    EXPECT_GT(find(*seen[0], 540, 120, 966, 670, gold).first, 2000) << "the quest words stand in the journey book";
    EXPECT_EQ(find(*seen[0], 58, 350, 468, 630, gold).first, 0) << "and not over the results";
    const auto [start_pixels, start_column] = find(*seen[1], 20, 90, 260, 200, robe);
    const auto [end_pixels, end_column] = find(*seen[2], 20, 90, 260, 200, robe);
    ASSERT_GT(start_pixels, 100) << "the hero is on the map";
    ASSERT_GT(end_pixels, 100);
    EXPECT_GT(end_column, start_column + 10) << "and has walked on along the road";
}

// What a new player hears: nothing through the splash and the loading screen, the menu music from
// the main menu on (it fades in under the name entry, which the player confirms), and the click
// of the Options button in the frame it is clicked. The pointer reaches the button more than a
// second earlier, so its hover sound has died away by then. The click is a short bright sound over soft
// music, so it is told apart on the signal's change from sample to sample (a plain high-pass),
// which the music hardly has.
TEST(program_test, AHeadlessRunWritesWhatItSoundedLikeMenuMusicAndTheClickOfAButton) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    constexpr int frames = 1154, click_frame = 1134, frame_samples = 441;   // 100 frames a second
    fixtures::write_file(elsewhere / "input.txt",
                         "# the name entry over the menu: a name and Enter\n984 type Ada\n985 key 13\n"
                         "999 move 512 538\n" + std::to_string(click_frame) + " click 512 538\n");
    ASSERT_EQ(run_program(elsewhere.path(), {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames",
                                             std::to_string(frames), "--input", "input.txt", "--audio-out",
                                             "run.wav"}),
              0);
    EXPECT_NE(fixtures::read_file(documents / "Velmora/log/log.txt").find("creating game class"), std::string::npos);

    std::unique_ptr<Sexy::WavReader> wav = Sexy::WavReader::OpenFile(elsewhere / "run.wav");
    ASSERT_NE(wav, nullptr);
    ASSERT_EQ(wav->GetChannels(), 2);
    ASSERT_EQ(wav->GetRate(), 44100);
    ASSERT_EQ(wav->GetFrames(), int64_t(frames) * frame_samples);
    std::vector<int16_t> samples(size_t(wav->GetFrames()) * 2);
    ASSERT_EQ(wav->Read(samples.data(), int(wav->GetFrames())), int(wav->GetFrames()));
    // The mean energy of the left channel over frames [from, to), plain or of its change.
    auto energy = [&](int from, int to, bool change) {
        double sum = 0;
        for (int i = from * frame_samples + 1; i < to * frame_samples; ++i) {
            const double now = samples[size_t(i) * 2], before = samples[size_t(i - 1) * 2];
            sum += change ? (now - before) * (now - before) : now * now;
        }
        return sum / double((to - from) * frame_samples);
    };

    // Silence through the splash and the loading screen, then the menu music, which fades in and
    // plays on to the end without a gap.
    int first_sound = 0;
    while (first_sound < frames && energy(first_sound, first_sound + 1, false) == 0)
        ++first_sound;
    EXPECT_GT(first_sound, 600) << "sound during the splash or the loading screen";
    EXPECT_LT(first_sound, 1000) << "no music on the main menu";
    for (int at = first_sound + 50; at + 5 <= frames; at += 5)
        EXPECT_GT(energy(at, at + 5, false), 100.0 * 100.0) << "the music breaks off at frame " << at;

    // The click, against the loudest stretch of the second before it.
    double before = 0;
    for (int at = click_frame - 100; at < click_frame; at += 5)
        before = std::max(before, energy(at, at + 5, true));
    EXPECT_GT(energy(click_frame, click_frame + 5, true), 4.0 * before);
}

// A new player's players and options, over two starts, played by the two input scripts kept
// beside this test. The first names the player, adds two more, renames the first, makes the third
// current by a double click, deletes the second (above the current one), sets both volumes and
// switches full screen off; the second start confirms the options and the current player through
// the screens as they stand, so its saved file must come out the same. Pictures of the screens
// are left in build/tests/players_and_options/ for a person to look at.
TEST(program_test, PlayersAndOptionsChangedInOneRunHoldInTheNext) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("players_and_options");
    struct shot {
        const char* screen;
        int frame;
    };
    auto run = [&](const char* script, const std::vector<shot>& shots) {
        std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--input",
                                              std::string(VELMORA_SOURCE_DIR "/tests/shell/") + script};
        for (const shot& s : shots) {
            arguments.push_back("--screenshot");
            arguments.push_back((pictures / (std::string(s.screen) + ".png")).string() + "@" + std::to_string(s.frame));
        }
        return run_program(elsewhere.path(), arguments);
    };
    ASSERT_EQ(run("players_and_options_session.txt", {{"first_name", 1420},
                                                       {"new_player", 1640},
                                                       {"three_players", 1770},
                                                       {"renamed", 1930},
                                                       {"third_current", 1990},
                                                       {"delete_question", 2130},
                                                       {"deleted", 2190},
                                                       {"options_changed", 2400},
                                                       {"exit_question", 2530}}),
              0);
    const std::filesystem::path file = documents / "Velmora/save/user.xml";
    const std::string saved = fixtures::read_file(file);
    auto value = [&saved](const std::string& element, const std::string& key) {
        const size_t at = saved.find("<" + element);
        const size_t end = saved.find("/>", at);
        const size_t key_at = saved.find(key + " ", at);
        if (at == std::string::npos || key_at == std::string::npos || key_at > end)
            return std::string("<none>");
        const size_t open = saved.find('"', key_at);
        return saved.substr(open + 1, saved.find('"', open + 1) - open - 1);
    };
    EXPECT_EQ(value("root", "user_qty"), "2") << saved;
    EXPECT_EQ(value("root", "last_user"), "1") << "Cy stays current after Bob above it went";
    EXPECT_EQ(value("user_0", "name"), "Ada Lovelace");
    EXPECT_EQ(value("user_1", "name"), "Cy");
    EXPECT_EQ(value("user_1", "fullscreen"), "0");
    EXPECT_GT(std::stod(value("user_1", "mus_volume")), 0.9);
    EXPECT_LT(std::stod(value("user_1", "sfx_volume")), 0.4);
    EXPECT_GT(std::stod(value("user_1", "sfx_volume")), 0.1);

    ASSERT_EQ(run("players_and_options_second_run.txt", {{"second_start", 1390}, {"options_held", 1450}}), 0);
    EXPECT_EQ(fixtures::read_file(file), saved);
    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("app::~app() end\nLog file closed")) << "the second run ended through Exit";
}

// A player who has won the first seven levels presses Play on the main menu: the eighth level
// asks for the map, which fades in, and the hero walks from the seventh checkpoint to the eighth.
// Screenshots at the start of the walk, half way and on arrival (frames 1435, 1555 and 1730 of
// the run; the press is at 1400) are left in new_player_session's sibling folder map_walk.
TEST(program_test, AfterSevenWonLevelsPlayShowsTheMapAndTheHeroWalksOn) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    // The player's profile, written whole by the game's own profile manager.
    std::filesystem::create_directories(documents / "Velmora/save");
    {
        const std::string file = documents / "Velmora/save/user.xml";
        std::filesystem::copy_file(VELMORA_INSTALL_DIR "/save/user.xml", file);
        const uint8_t coding = get_coding_flag();
        set_coding_flag(1);   // the installation is plain
        {
            // Its last save, in the destructor, is plain too.
            profile_manager profiles(nullptr, file.c_str(), VELMORA_INSTALL_DIR "/content/artifact.xml", 1.0f, 1.0f);
            profiles.add_user("Ada", "content/level/level_007.xml");
            for (int i = 0; i < 7; ++i)
                (*profiles.get_user(0)->completed_level)[i] = 1;
        }
        set_coding_flag(coding);
    }
    fixtures::write_file(elsewhere / "input.txt", "1400 click 512 340\n1760 quit\n");
    const std::filesystem::path pictures = fresh_picture_folder("map_walk");
    const std::pair<const char*, int> shots[] = {{"start", 1435}, {"half_way", 1555}, {"arrived", 1730}};
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--input", "input.txt"};
    for (const auto& [name, frame] : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(name) + ".png")).string() + "@" + std::to_string(frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    EXPECT_NE(log.find("creating game field of class: 0\n"), std::string::npos) << "the level started";
    // The hero moves between the pictures; the map's frame, road and mist stay where they are.
    std::vector<std::vector<uint32_t>> pictures_seen;
    for (const auto& [name, frame] : shots) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage((pictures / (std::string(name) + ".png")).string());
        ASSERT_NE(image, nullptr) << name;
        pictures_seen.emplace_back(image->GetBits(), image->GetBits() + image->GetWidth() * image->GetHeight());
    }
    for (size_t i = 1; i < pictures_seen.size(); ++i)
        EXPECT_NE(pictures_seen[i], pictures_seen[i - 1]) << shots[i].first;
}

// A player's profile file removed while a level is played: the level is won by the cheat key,
// the game closed, and the next start knows the player, with the won level and the next one to
// play, which Play starts at once. The second start's menu and level are left in
// build/tests/profile_removed_in_play/.
TEST(program_test, AProfileRemovedWhileALevelIsPlayedComesBackWithTheWonLevel) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = fresh_picture_folder("profile_removed_in_play");
    const std::string profile = documents / "Velmora/save/user.xml";
    const std::string log_file = documents / "Velmora/log/log.txt";
    // The cheat-win script, with the keyword and the win put off by 1500 frames of play, then the
    // window closed on the result screen.
    std::istringstream cheat_win(fixtures::read_file(VELMORA_SOURCE_DIR "/tests/shell/cheat_win.txt"));
    std::string script, line;
    while (std::getline(cheat_win, line)) {
        const int frame = line.empty() || !std::isdigit(uint8_t(line[0])) ? 0 : std::stoi(line);
        script += frame >= 1900 ? std::to_string(frame + 1500) + line.substr(line.find(' ')) + "\n" : line + "\n";
    }
    fixtures::write_file(elsewhere / "input.txt", script + "3700 quit\n");

    const pid_t game = shell_fixtures::start_program(
        VELMORA_PROGRAM, elsewhere.path(), {"--headless", "--root", VELMORA_INSTALL_DIR, "--input", "input.txt"});
    ASSERT_GT(game, 0);
    // The file goes as soon as the level has started, long before the win.
    bool removed = false;
    for (int tries = 0; tries < 120000 && !removed; ++tries) {
        if (fixtures::read_file(log_file).find("creating game field of class: 0\n") != std::string::npos)
            removed = std::filesystem::remove(profile);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(shell_fixtures::wait_program(game), 0);
    ASSERT_TRUE(removed);
    const std::string first_run = fixtures::read_file(log_file);
    const size_t won = first_run.find("game_field_match3::check_victory() win\n");
    const size_t rewritten =
        first_run.find("ERROR: Profiles file " + profile + " is missing; the profiles held in memory are written anew\n");
    ASSERT_NE(won, std::string::npos) << first_run;
    ASSERT_NE(rewritten, std::string::npos) << first_run;
    EXPECT_GT(rewritten, won);
    EXPECT_LT(rewritten, first_run.find("app::~app() start\n")) << "the save of the win wrote it";

    fixtures::write_file(elsewhere / "input.txt", "1400 click 512 340\n");
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--input", "input.txt",
                                          "--frames", "1700"};
    for (const auto& [name, frame] : {std::pair{"main_menu", 1390}, std::pair{"next_level", 1690}}) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(name) + ".png")).string() + "@" + std::to_string(frame));
    }
    ASSERT_EQ(run_program(elsewhere.path(), arguments), 0);
    const std::string second_run = fixtures::read_file(log_file);
    EXPECT_EQ(second_run.find("Restoring profiles config"), std::string::npos) << second_run;
    EXPECT_EQ(second_run.find("ERROR: Profiles file"), std::string::npos) << second_run;
    EXPECT_NE(second_run.find("creating game field of class: 0\n"), std::string::npos)
        << "Play went straight into the next level, past no name entry and no story";
    const std::string saved = fixtures::read_file(profile);
    EXPECT_EQ(saved_value(saved, "root", "user_qty"), "1") << saved;
    EXPECT_EQ(saved_value(saved, "user_0", "name"), "Kit");
    EXPECT_EQ(saved_value(saved, "user_0", "next_level"), "content/level/level_001.xml");
    EXPECT_EQ(saved_value(saved, "user_0", "completed_level_0"), "1");
}
