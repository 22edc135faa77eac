// The real program on damaged copies of the installation the build lays out: each case damages
// one content file (a huge or negative count, a size or position far out of range, a file cut
// short, a text far too long, a stone map of the wrong size), and a player presses Play on the
// main menu. Every run ends normally, its memory stays bounded, and the damage is named by one
// error line in the log. The loops of the program are bounded by what the files hold, so each
// run simply completes; the runs are separate tests, so that they run side by side.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/resources/data_file.h"
#include "platform/graphics/ImageLib.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/shell/shell_fixtures.h"

namespace fs = std::filesystem;

namespace {

#ifdef __SANITIZE_ADDRESS__
// The address checker's shadow memory and quarantine come on top of the game's own.
constexpr long memory_limit_kb = 1200 * 1024;
#else
constexpr long memory_limit_kb = 300 * 1024;
#endif

const std::string huge = "2147483647";
const std::string lowest = "-2147483648";

// An installation of links to the built one, where a damaged file is a copy of its own.
class damaged_installation {
public:
    damaged_installation() {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(VELMORA_INSTALL_DIR)) {
            const fs::path target = root() / fs::relative(entry.path(), VELMORA_INSTALL_DIR);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
    }
    fs::path root() const { return m_dir.path(); }

    // The file of the installation, made a copy of its own that a case may change.
    fs::path own(const std::string& file) const {
        const fs::path path = root() / "content" / file;
        fs::remove(path);
        fs::copy_file(fs::path(VELMORA_INSTALL_DIR) / "content" / file, path);
        return path;
    }
    // Gives the first attribute `key` of the file the value.
    void set(const std::string& file, const std::string& key, const std::string& value) const {
        replace(file, "\\b" + key + "\\s*=\\s*\"[^\"]*\"", key + "=\"" + value + "\"");
    }
    // Adds the attribute to the file's first element.
    void add(const std::string& file, const std::string& key, const std::string& value) const {
        replace(file, "<root", "<root " + key + "=\"" + value + "\"");
    }
    void cut_at_half(const std::string& file) const {
        const fs::path path = own(file);
        const std::string bytes = fixtures::read_file(path);
        fixtures::write_file(path, bytes.substr(0, bytes.size() / 2));
    }
    // The file as a picture of width x height opaque pixels, all white or black but for white
    // corners.
    void picture(const std::string& file, int width, int height, bool all_white) const {
        ImageLib::Image image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0xFF000000u)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
                if (all_white || corner)
                    image.mBits[size_t(y) * size_t(width) + size_t(x)] = 0xFFFFFFFFu;
            }
        ASSERT_TRUE(ImageLib::SavePng(image, own(file).string()));
    }

    // Replaces the first match of the pattern in the file.
    void replace(const std::string& file, const std::string& pattern, const std::string& text) const {
        const fs::path path = own(file);
        const std::string before = fixtures::read_file(path);
        const std::string after =
            std::regex_replace(before, std::regex(pattern), text, std::regex_constants::format_first_only);
        ASSERT_NE(after, before) << file << ": " << pattern;
        fixtures::write_file(path, after);
    }

private:
    fixtures::temp_dir m_dir;
};

// One damage: what it does to the installation, what its one error line holds, and whether the
// level still starts (or is refused) after the press on Play.
struct damage_case {
    const char* name;
    std::function<void(const damaged_installation&)> make;
    const char* line;
    bool level_starts;
    size_t lines = 1;   // how often the line comes: once for every reading of the file
};

void PrintTo(const damage_case& c, std::ostream* out) {
    *out << c.name;
}

const char level[] = "level/level_001.xml";
const char common[] = "level/common.xml";
const char bonus[] = "level/bonus.xml";
const char stones[] = "level/stones_05.png";

const damage_case damage_cases[] = {
    {"BrickQtyHuge", [](auto& d) { d.set(level, "brick_qty", huge); }, "count root/brick_qty is 2147483647", true},
    {"BrickQtyZero", [](auto& d) { d.set(level, "brick_qty", "0"); }, "root/brick_qty of", true},
    {"BrickQtyNegative", [](auto& d) { d.set(level, "brick_qty", "-1"); }, "root/brick_qty of", true},
    {"ArtifactUpgradesHuge", [](auto& d) { d.set(level, "arti_upgrades_qty", huge); },
     "count root/victory/arti_upgrades_qty is", true},
    {"LoseTimeZero", [](auto& d) { d.set(level, "lose_time", "0"); }, "root/lose_time of", true},
    {"LoseTimeNegative", [](auto& d) { d.set(level, "lose_time", "-1"); }, "root/lose_time of", true},
    {"QuestNumberHuge", [](auto& d) { d.set(level, "quest_str_text_num", huge); },
     "value root/quest_str_text_num is", true},
    // Read for the map at the start and again when the level loads: a line for each reading.
    {"LevelCutAtHalf", [](auto& d) { d.cut_at_half(level); }, "(cut short?): content/level/level_001.xml", false, 2},
    {"BonusQtyHuge", [](auto& d) { d.set(bonus, "bonus_qty", huge); }, "count root/bonus_qty is", true},
    {"BonusCategoryHuge", [](auto& d) { d.set(bonus, "category", huge); }, "value root/0/category is", true},
    {"BonusSystemsHuge", [](auto& d) { d.set(bonus, "ps_qty", huge); }, "count root/0/ps_qty is", true},
    {"BoardWidthHuge", [](auto& d) { d.set(common, "m_width", huge); }, "value root/m_width is", true},
    {"BoardHeightHuge", [](auto& d) { d.set(common, "m_height", huge); }, "value root/m_height is", true},
    {"LightningImagesHuge", [](auto& d) { d.set(common, "m_image_lightning_qty", huge); },
     "count root/m_image_lightning_qty is", true},
    {"SphereEffectsHuge", [](auto& d) { d.set(common, "m_gui_sphere_fx_qty", huge); },
     "count root/m_gui_sphere_fx_qty is", true},
    {"LocksPerBrickHuge", [](auto& d) { d.set(common, "m_chained_per_brick", huge); },
     "count root/bricks/m_chained_per_brick is", true},
    {"IcePerBrickHuge", [](auto& d) { d.set(common, "m_freezed_per_brick", huge); },
     "count root/bricks/m_freezed_per_brick is", true},
    {"StoneMapAllWhite",
     [](auto& d) {
         d.picture(stones, 8, 8, true);
         d.add(level, "m_stone_map", "content/level/stones_05.png");
     },
     "makes every cell a stone", true},
    {"StoneMapOnePixel",
     [](auto& d) {
         d.picture(stones, 1, 1, false);
         d.add(level, "m_stone_map", "content/level/stones_05.png");
     },
     "root/m_stone_map content/level/stones_05.png is 1 x 1 pixels", true},
    {"StoneMapTooSmall",
     [](auto& d) {
         d.picture(stones, 3, 3, false);
         d.add(level, "m_stone_map", "content/level/stones_05.png");
     },
     "root/m_stone_map content/level/stones_05.png is 3 x 3 pixels", true},
    {"StoneMapTooLarge",
     [](auto& d) {
         d.picture(stones, 16, 16, false);
         d.add(level, "m_stone_map", "content/level/stones_05.png");
     },
     "root/m_stone_map content/level/stones_05.png is 16 x 16 pixels", true},
    {"StoneMapHuge",
     [](auto& d) {
         d.picture(stones, 4000, 4000, false);
         d.add(level, "m_stone_map", "content/level/stones_05.png");
     },
     "root/m_stone_map content/level/stones_05.png is 4000 x 4000 pixels", true},
    {"QuestTextOf100kB",
     [](auto& d) {
         std::string text;
         while (text.size() < 102400)
             text += "Moon Gate ";
         d.replace("text.xml", "\"Moon Gate \"", "\"" + text + "\"");   // the first quest's text
     },
     "has 102400 characters, more than the display holds", true},
    {"QuestEndEffectsHuge", [](auto& d) { d.add("level/quest_str.xml", "end_psc_qty", huge); }, "count root/end_psc_qty is",
     true},
    {"GroupSoundsHuge", [](auto& d) { d.set("gui.xml", "snd_qty", huge); }, "snd_qty is 2147483647", true},
    {"MapPathHuge", [](auto& d) { d.set("game.xml", "qty", huge); }, "count root/map_spline/qty is", true},
    {"MessageAdvanceLowest", [](auto& d) { d.set("game.xml", "default_kern_w", lowest); },
     "value root/gmsg/default_kern_w is", true},
    {"MessageCelLowest", [](auto& d) { d.set("game.xml", "33", lowest); }, "value root/gmsg/33 is", true},
    {"MessageRepeatsLowest", [](auto& d) { d.set("game.xml", "show_rep", lowest); }, "value root/gmsg/show_rep is",
     true},
    {"LoadingLabelFarOff", [](auto& d) { d.set("title.xml", "pbar_sy", huge); }, "value root/pbar_sy is", true},
    {"ResourcesHuge", [](auto& d) { d.set("resources.xml", "resource_qty", huge); }, "resource_qty is 2147483647",
     true},
    {"ArtifactsCutAtHalf", [](auto& d) { d.cut_at_half("artifact.xml"); }, "(cut short?): ./content/artifact.xml",
     true},
    {"GameConfigurationCutAtHalf", [](auto& d) { d.cut_at_half("game.xml"); }, "(cut short?): content/game.xml",
     true},
    {"ParticleFileCutAtHalf", [](auto& d) { d.cut_at_half("particle/explosion.ps"); },
     "in system: content/particle/explosion.ps", true},
    {"FontCutAtHalf", [](auto& d) { d.cut_at_half("font/Georgia18.txt"); }, "content/font/Georgia18.txt", true},
    {"MusicCutAtHalf", [](auto& d) { d.cut_at_half("music/menu.ogg"); }, "Can't load music: content/music/menu.ogg",
     true},
    {"SoundCutAtHalf", [](auto& d) { d.cut_at_half("snd/artifact_charge.ogg"); },
     "Can't load sound: content/snd/artifact_charge", true},
};

// Writes the profile of a player whose next level is the second one into the per-user folder.
void write_player(const fs::path& documents) {
    fs::create_directories(documents / "Velmora/save");
    const std::string file = documents / "Velmora/save/user.xml";
    fs::copy_file(VELMORA_INSTALL_DIR "/save/user.xml", file);
    const uint8_t coding = get_coding_flag();
    set_coding_flag(1);   // the installation is plain
    {
        // The manager saves again as it goes: it must be gone before the coding flag is put back.
        profile_manager profiles(nullptr, file.c_str(), VELMORA_INSTALL_DIR "/content/artifact.xml", 1.0f, 1.0f);
        profiles.add_user("Ada", "content/level/level_001.xml");
        (*profiles.get_user(0)->completed_level)[0] = 1;
        profiles.save();
    }
    set_coding_flag(coding);
}

// Runs the program; its exit status (-1 when it did not end normally) and its peak memory.
int run_measured(const std::string& folder, const std::vector<std::string>& arguments, long* peak_kb) {
    fixtures::scoped_cwd cwd(folder);
    std::vector<char*> argv{const_cast<char*>(VELMORA_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, VELMORA_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    *peak_kb = usage.ru_maxrss;
    return WEXITSTATUS(status);
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class damaged_content_test : public ::testing::TestWithParam<damage_case> {};

} // namespace

TEST_P(damaged_content_test, OneErrorLineBoundedMemoryAndTheRunEnds) {
    const damage_case& c = GetParam();
    damaged_installation installation;
    c.make(installation);
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    write_player(documents.path());
    fixtures::write_file(elsewhere / "input.txt", "1400 click 512 340\n1480 quit\n");

    long peak_kb = 0;
    ASSERT_EQ(run_measured(elsewhere.path(), {"--headless", "--root", installation.root().string(), "--input", "input.txt"},
                           &peak_kb),
              0);
    EXPECT_LT(peak_kb, memory_limit_kb);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_EQ(occurrences(log, c.line), c.lines) << log;
    const size_t at = log.find(c.line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.rfind("ERROR: ", at), log.rfind('\n', at) + 1) << "an error line names the damage";
    EXPECT_NE(log.find("creating game class"), std::string::npos) << "the main menu opened";
    if (c.level_starts) {
        EXPECT_NE(log.find("game_field_match3::game_field_match3() end\n"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(each, damaged_content_test, ::testing::ValuesIn(damage_cases),
                         [](const ::testing::TestParamInfo<damage_case>& info) { return std::string(info.param.name); });
