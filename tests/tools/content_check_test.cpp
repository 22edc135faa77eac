// The content check: the generator's files, read back the way the game reads them, hold every key
// the game reads without a default, with values the game can run on, and read back as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/resources/coded_data_source.h"
#include "foundation/resources/data_file.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageFont.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggReader.h"
#include "platform/audio/SoundManager.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/interface/gui_group.h"
#include "shell/profiles/profile_manager.h"
#include "tests/foundation/foundation_fixtures.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/interface/gui_layout.h"
#include "tools/contentgen/title_layout.h"
#if __has_include("foundation/text_registry.h")
#include "foundation/resources/text_registry.h"
#endif

using fixtures::read_file;
using fixtures::scoped_cwd;
using fixtures::temp_dir;

namespace {

// The start-up test of the program in an installation folder: the flag starts clear (coded) and
// is inverted when the main configuration does not parse that way. Returns the flag the run goes
// on with.
uint8_t find_install_coding(const std::string& folder) {
    scoped_cwd cwd(folder);
    coding_flag = 0;
    if (!xml_config("content/game_app.xml").is_valid())
        coding_flag = uint8_t(!coding_flag);
    return coding_flag;
}

// A generated installation in a fresh folder, read the way the program reads it: from the
// installation folder as the working directory, with the coding found on game_app.xml.
class installation {
public:
    // The XML files only, or with `assets` every image and sound as well.
    explicit installation(bool coded, bool assets = false) {
        m_generated = generate_content(m_dir.path(), coded, m_error, assets);
    }
    ~installation() { coding_flag = 0; }

    bool generated() const { return m_generated; }
    const std::string& error() const { return m_error; }
    const std::string& folder() const { return m_dir.path(); }

    uint8_t find_coding() { return find_install_coding(folder()); }

    // A file of the installation, opened by its name inside the folder.
    std::unique_ptr<xml_config> open(const std::string& path) {
        find_coding();
        scoped_cwd cwd(folder());
        return std::make_unique<xml_config>(path.c_str());
    }

private:
    temp_dir m_dir;
    std::string m_error;
    bool m_generated = false;
};

// The file exactly as the generator builds it, before coding.
std::string built_text(const content_file& file) {
    content_tree tree(file.path);
    file.build(tree);
    std::string text;
    EXPECT_TRUE(tree.tree().format_text(text)) << file.path;
    EXPECT_FALSE(tree.failed()) << tree.error();
    return text;
}

std::string shifted(std::string text, int by) {
    for (char& c : text)
        c = char(uint8_t(c) + by);
    return text;
}

std::string value(const xml_config& tree, const std::string& path) {
    const char* text = tree.get_string(path.c_str());
    return text ? text : "";
}

bool has(const xml_config& tree, const std::string& path) {
    return tree.get_string(path.c_str()) != nullptr;
}

TEST(content_check, every_file_reads_back_as_written_plain_and_coded) {
    for (const bool coded : {false, true}) {
        SCOPED_TRACE(coded ? "coded" : "plain");
        installation install(coded);
        ASSERT_TRUE(install.generated()) << install.error();
        // A plain installation makes the program invert the flag; a coded one keeps it clear.
        EXPECT_EQ(install.find_coding(), coded ? 0 : 1);

        for (const content_file& file : content_files()) {
            SCOPED_TRACE(file.path);
            const std::string expected = built_text(file);
            const std::string stored = read_file(install.folder() + "/" + file.path);
            EXPECT_EQ(stored, coded ? shifted(expected, coding_shift) : expected);

            // Read through the game's reader and written out again, the tree gives the same file.
            std::unique_ptr<xml_config> tree = install.open(file.path);
            ASSERT_TRUE(tree->is_valid());
            std::string again;
            ASSERT_TRUE(tree->format_text(again));
            EXPECT_EQ(again, expected);
        }
    }
}

TEST(content_check, output_depends_only_on_the_tables) {
    installation first(false), second(false);
    ASSERT_TRUE(first.generated() && second.generated());
    for (const content_file& file : content_files()) {
        EXPECT_EQ(read_file(first.folder() + "/" + file.path), read_file(second.folder() + "/" + file.path))
            << file.path;
    }
}

TEST(content_check, a_file_that_cannot_be_written_stops_the_run_with_its_name) {
    temp_dir dir;
    fixtures::write_file(dir / "content", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(generate_content(dir.path(), false, error));
    EXPECT_NE(error.find("content/game_app.xml"), std::string::npos) << error;
    EXPECT_EQ(coding_flag, 0) << "the coding flag is restored";
}

TEST(content_check, game_app_holds_every_startup_setting) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> app = install.open("content/game_app.xml");
    ASSERT_TRUE(app->is_valid());

    // The window and every screen are laid out for 1024 x 768.
    EXPECT_EQ(value(*app, "root/mProdName"), "Velmora");
    EXPECT_EQ(app->get_int("root/mWidth"), 1024);
    EXPECT_EQ(app->get_int("root/mHeight"), 768);
    EXPECT_FALSE(value(*app, "root/mProductVersion").empty());
    EXPECT_FALSE(value(*app, "root/mRegKey").empty());
    const int bits = app->get_int("root/mFullscreenBits");
    EXPECT_TRUE(bits == 16 || bits == 32) << bits;
    EXPECT_EQ(value(*app, "root/mDebugKeysEnabled"), "0") << "no debug keys in a player's install";
    EXPECT_TRUE(has(*app, "root/mAutoEnable3D"));

    // Both cursor sets name four distinct images each.
    const char* const cursor_keys[] = {"custom_pointer", "custom_hand", "custom_dragging", "custom_text"};
    for (const char* suffix : {"", "_2"}) {
        std::set<std::string> names;
        for (const char* key : cursor_keys) {
            const std::string name = value(*app, std::string("root/") + key + suffix);
            EXPECT_TRUE(name.ends_with(".png")) << key << suffix << " = " << name;
            names.insert(name);
        }
        EXPECT_EQ(names.size(), 4u) << "set" << suffix;
    }

    // Below 0.01 the game would silently take full volume instead.
    for (const char* key : {"root/ini_sound_volume", "root/ini_music_volume"}) {
        EXPECT_TRUE(has(*app, key)) << key;
        EXPECT_GE(app->get_float(key), 0.01f) << key;
        EXPECT_LE(app->get_float(key), 1.0f) << key;
    }
}

// The texts of text.xml as the text registry loads them: the first entry of an id wins.
std::map<std::string, std::string> load_texts(const xml_config& file, std::vector<std::string>& repeated) {
    std::map<std::string, std::string> texts;
    for (int i = 0; i < file.get_int("root/qty"); ++i) {
        const std::string id = value(file, "root/" + std::to_string(i) + "/id");
        if (id.empty())
            continue;
        if (!texts.emplace(id, value(file, "root/" + std::to_string(i) + "/text")).second)
            repeated.push_back(id);
    }
    return texts;
}

TEST(content_check, texts_cover_every_id_the_code_asks_for) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> file = install.open("content/text.xml");
    ASSERT_TRUE(file->is_valid());

    // The locale names English in code page 1252, and the runtime knows it.
    const std::string locale = value(*file, "root/locale");
    EXPECT_NE(rt::setlocale_ctype(locale.c_str()), nullptr) << locale;
    EXPECT_EQ(rt::current_code_page(), 1252);
    rt::setlocale_ctype("C");

    std::vector<std::string> repeated;
    const std::map<std::string, std::string> texts = load_texts(*file, repeated);
    EXPECT_TRUE(repeated.empty()) << "a repeated id is never found: " << repeated.front();
    EXPECT_EQ(int(texts.size()), file->get_int("root/qty")) << "every entry has an id";

    // Every id the code looks up by name.
    const char* const code_ids[] = {
        "ID_TXT_NEW_PLAYER", "ID_WELCOME", "ID_BTN_PLAY", "ID_BTN_MENU",
        "ID_TXT_CHEATS", "ID_TXT_DEPR_NAME_SYMBOLS", "ID_TXT_NAME_UNIQUE",
        "ID_TXT_FULLSCREEN_UNAVAIL", "ID_TXT_HWACCEL_UNAVAIL", "ID_TXT_HWACCEL_NOTFULL",
        "ID_TXT_NEW_HSCORES", "ID_TXT_BONUS_STAGE_LOSS", "ID_TXT_ARE_YOU_SURE_EXIT",
        "ID_TXT_ARE_YOU_SURE_EXIT_MENU", "ID_CONFIRM_PROFILE_DELETE", "ID_TXT_SELECT_BONUS",
        "ID_TXT_GAME_BONUS_ACTIVATE", "ID_TXT_GAME_SPEEDCRYSTAL_ACTIVATED",
        "ID_TXT_GAME_FREEZER_ACTIVATED", "ID_TXT_GAME_LETTER_COLLECTED",
        "ID_TXT_GAME_LEVEL_COMPLETED", "ID_TXT_GAME_NO_MORE_MOVES", "ID_TXT_VICTORY_SCORES",
        "ID_TXT_VICTORY_LEVEL_TIME", "ID_TXT_VICTORY_MIN", "ID_TXT_VICTORY_SEC",
        "ID_TXT_VICTORY_USED_BONUSES", "ID_TXT_VICTORY_COMPLETED", "ID_TXT_VICTORY_FAILED",
    };
    for (const char* id : code_ids) {
        const auto found = texts.find(id);
        EXPECT_TRUE(found != texts.end() && !found->second.empty()) << id;
    }

    // One quest text per story level and one for the relaxed level, each made only of letters that
    // have a letter image, and ending in a blank: the journey book joins them all and breaks its
    // lines at blanks.
    constexpr int story_levels = 50;
    EXPECT_GT(quest_text_qty(), relax_level_number);
    std::vector<int> quests(story_levels);
    std::iota(quests.begin(), quests.end(), 0);
    quests.push_back(relax_level_number);
    for (int i : quests) {
        const auto found = texts.find("ID_TXT_QUEST_" + std::to_string(i));
        ASSERT_NE(found, texts.end()) << i;
        const std::string& quest = found->second;
        EXPECT_NE(quest.find_first_not_of(' '), std::string::npos) << "quest " << i << " has no letter";
        for (char c : quest)
            EXPECT_TRUE(c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << "quest " << i << ": " << quest;
        EXPECT_TRUE(quest.ends_with(' ')) << "quest " << i << ": " << quest;
    }

#if __has_include("foundation/text_registry.h")
    // The game's own registry finds the same text for every id.
    {
        scoped_cwd cwd(install.folder());
        text_registry registry("content/text.xml");
        EXPECT_EQ(std::string(registry.get_locale()), locale);
        for (const auto& [id, text] : texts)
            EXPECT_EQ(registry.get_text(id.c_str()), text) << id;
    }
    rt::setlocale_ctype("C");
#endif

    // Every byte is a character of code page 1252, and line breaks are escapes, not bytes.
    for (const auto& [id, text] : texts) {
        const std::string utf8 = rt::to_utf8(text, 1252);
        EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '?'), std::count(text.begin(), text.end(), '?')) << id;
        for (char c : text)
            EXPECT_GE(uint8_t(c), 32) << id;
    }
}

// A letter opens when its brick reaches the bottom row; matches beside a letter or a stone do
// nothing to it. The help shown before the first level is its first page only, so that page tells
// the goal as well.
TEST(content_check, help_and_story_texts_tell_how_the_game_is_won) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> file = install.open("content/text.xml");
    std::vector<std::string> repeated;
    const std::map<std::string, std::string> texts = load_texts(*file, repeated);
    for (const char* id : {"ID_TXT_HELP_1", "ID_TXT_HELP_2"}) {
        ASSERT_TRUE(texts.count(id)) << id;
        EXPECT_NE(texts.at(id).find("reaches the bottom row"), std::string::npos) << id;
    }
    for (const auto& [id, text] : texts) {
        if (!id.starts_with("ID_TXT_HELP") && !id.starts_with("ID_TXT_STORY") && !id.ends_with("_HELP"))
            continue;
        for (const char* wrong : {"beside a letter", "beside them", "beside it"})
            EXPECT_EQ(text.find(wrong), std::string::npos) << id << ": " << text;
    }
}

TEST(content_check, user_template_starts_without_players) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> file = install.open("save/user.xml");
    ASSERT_TRUE(file->is_valid()) << "profiles are saved only while this file parses";

    // No player yet: the first start opens the name entry.
    EXPECT_EQ(value(*file, "root/user_qty"), "0");
    EXPECT_EQ(value(*file, "root/last_user"), "0");

    // Ten local rows, the highest first, with names a profile file can hold.
    int previous = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string row = "root/local_scores/";
        const std::string name = value(*file, row + "name_" + std::to_string(i));
        const int score = file->get_int((row + "score_" + std::to_string(i)).c_str());
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_EQ(name.find_first_of("<>\""), std::string::npos) << name;
        EXPECT_GT(score, 0) << i;
        if (i > 0) {
            EXPECT_LT(score, previous) << i;
        }
        previous = score;
    }
}

// A developer's installation differs from a player's only in the cheat mode, on from the start.
TEST(content_check, a_developer_installation_starts_in_the_cheat_mode) {
    content_tree player("content/game.xml"), developer("content/game.xml");
    build_game_file(player);
    set_developer_install(true);
    build_game_file(developer);
    set_developer_install(false);
    EXPECT_EQ(player.tree().get_int("root/cheats"), 0);
    EXPECT_EQ(developer.tree().get_int("root/cheats"), 1);
    std::string a, b;
    ASSERT_TRUE(player.tree().format_text(a) && developer.tree().format_text(b));
    const size_t at = a.find("cheats");
    EXPECT_EQ(a.substr(0, at), b.substr(0, at));
    EXPECT_EQ(a.substr(a.find('\n', at)), b.substr(b.find('\n', at)));
}

// The game widget's settings, the shared level tuning and every level file hold the keys that the
// game widget and the fields read without a default, with values they can run on.
TEST(content_check, game_and_level_files_hold_every_key_the_game_reads) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();

    std::unique_ptr<xml_config> game = install.open("content/game.xml");
    ASSERT_TRUE(game->is_valid()) << "without it there is no first level and no quest texts";
    for (const char* key : {"root/use_system_player_name", "root/cheats", "root/activate_help_at_start_level",
                            "root/rf_enabled"})
        EXPECT_TRUE(has(*game, key)) << key;
    EXPECT_EQ(game->get_int("root/cheats"), 0) << "no cheat mode in a player's install";
    const int quests = game->get_int("root/quest_text/str_qty");
    EXPECT_GT(quests, 0);
    EXPECT_LE(quests, quest_text_qty()) << "a quest text without a text would be empty";

    std::unique_ptr<xml_config> common = install.open("content/level/common.xml");
    ASSERT_TRUE(common->is_valid()) << "without it no level loads";
    for (const char* key : {"root/m_fscore_speed_x", "root/m_fscore_speed_y", "root/m_fscore_speed_a",
                            "root/m_fpar_time", "root/m_clock_warning", "root/m_clock_warning_min",
                            "root/m_clock_warning_speed", "root/m_clock_warning_alpha",
                            "root/m_clock_warning_alpha_max", "root/lose_additional_time",
                            "root/m_fs_img_time", "root/m_scr_flash_time", "root/tutorial/event_qty"})
        EXPECT_TRUE(has(*common, key)) << key;
    EXPECT_EQ(value(*common, "root/m_fnt"), field_font_name());
    // The fields' font and the game widget's debug font are fonts of the resource list.
    std::unique_ptr<xml_config> resources = install.open("content/resources.xml");
    std::set<std::string> fonts, images;
    for (const char* group : {"init", "title", "on_demand", "game"}) {
        const std::string path = std::string("root/") + group + "/";
        for (int i = 0; i < resources->get_int((path + "resource_qty").c_str()); ++i) {
            const int type = resources->get_int((path + std::to_string(i) + "/type").c_str());
            if (type == 1 || type == 2)
                (type == 2 ? fonts : images).insert(value(*resources, path + std::to_string(i) + "/name"));
        }
    }
    EXPECT_TRUE(fonts.count(field_font_name())) << field_font_name();
    EXPECT_TRUE(fonts.count("content/font/Georgia18.txt")) << "the debug text's font";
    EXPECT_EQ(common->get_int("root/tutorial/m_tutor_group"), 26) << "the tutorial box's group";
    EXPECT_GT(common->get_float("root/m_clock_warning_alpha_max"), 0.0f) << "0 never pulses";

    // Every level names an existing successor and predecessor, and a name the text file holds.
    std::unique_ptr<xml_config> text_file = install.open("content/text.xml");
    std::vector<std::string> repeated;
    const std::map<std::string, std::string> texts = load_texts(*text_file, repeated);
    const std::vector<level_info> levels = level_table();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front().file, "content/level/level_000.xml") << "new players start there";
    std::set<std::string> files;
    for (const level_info& level : levels)
        files.insert(level.file);
    for (const level_info& level : levels) {
        SCOPED_TRACE(level.file);
        std::unique_ptr<xml_config> tree = install.open(level.file);
        ASSERT_TRUE(tree->is_valid());
        EXPECT_TRUE(has(*tree, "root/m_class_type"));
        EXPECT_EQ(tree->get_int("root/quest_str_text_num"), level.number);
        // The relaxed level stands outside the journey: its win marks none of its levels won.
        if (level.number != relax_level_number) {
            EXPECT_LT(level.number, 70) << "the level's place in the player's list of won levels";
        }
        if (is_story_level(level)) {
            EXPECT_LT(level.number, quests) << "the level's quest text must exist";
        }
        const auto name = texts.find(value(*tree, "root/name"));
        EXPECT_TRUE(name != texts.end() && !name->second.empty()) << value(*tree, "root/name");
        EXPECT_TRUE(files.count(value(*tree, "root/m_next_level"))) << value(*tree, "root/m_next_level");
        if (level.file == story_level_file(level.number)) {   // the story and the extra stages
            EXPECT_TRUE(files.count(value(*tree, "root/m_prev_level"))) << value(*tree, "root/m_prev_level");
        } else {
            EXPECT_EQ(value(*tree, "root/m_prev_level"), "") << "a mode level leads to no new-feature box";
        }
    }
    // Every level the level selection offers is there, by the name its button loads.
    EXPECT_EQ(story_level_qty(), 50);
    for (int n = 0; n < story_level_qty(); ++n)
        EXPECT_TRUE(files.count(story_level_file(n))) << n;
    for (const char* mode : {"content/level/level_relax.xml", "content/level/level_fun.xml", "content/level/level_iq.xml"})
        EXPECT_TRUE(files.count(mode)) << mode;
    // The relaxed level is a match-3 level of its own with no clock: a limit of twelve hours or
    // more never runs out and keeps the clock's hand at the start.
    std::unique_ptr<xml_config> relax = install.open("content/level/level_relax.xml");
    EXPECT_EQ(relax->get_int("root/m_class_type"), 0);
    EXPECT_GE(relax->get_int("root/lose_time"), 4320000);
    EXPECT_EQ(relax->get_int("root/m_puzzle_mode"), 0);
    std::unique_ptr<xml_config> first = install.open(story_level_file(0));
    EXPECT_NE(relax->get_int("root/random_seed"), first->get_int("root/random_seed"));
    EXPECT_NE(quest_text(relax->get_int("root/quest_str_text_num")), quest_text(0));
    EXPECT_FALSE(quest_text(relax->get_int("root/quest_str_text_num")).empty());

    // Every tutorial event the game gives a meaning has a text, and its box, the picture above it
    // and the spots its pointers start from (on the box) lie on the screen; a picture it names is
    // one the game loads.
    ASSERT_EQ(common->get_int("root/tutorial/event_qty"), 22);
    for (int i = 0; i < 22; ++i) {
        const std::string event = "root/tutorial/" + std::to_string(i) + "/";
        auto number = [&](const char* key) { return common->get_int((event + key).c_str()); };
        const auto text = texts.find(value(*common, event + "text"));
        EXPECT_TRUE(text != texts.end() && !text->second.empty()) << i;
        const int box_top = tutorial_picture_height;
        EXPECT_TRUE(number("x") >= 0 && number("x") + 300 <= 1024 && number("y") >= 0 && number("y") + box_top + 264 <= 768) << i;
        for (const auto& [sx, sy] : {std::pair{"lsx", "lsy"}, std::pair{"lsx_2", "lsy_2"}})
            EXPECT_TRUE(number(sx) >= 0 && number(sx) <= 300 && number(sy) >= box_top && number(sy) <= box_top + 264) << i;
        const std::string picture = value(*common, event + "image_name");
        EXPECT_TRUE(picture.empty() || images.count(picture)) << i << ": " << picture;
    }
}

// The memory-training stages stand in the chain between story levels 5k + 3 and 5k + 4, each
// linked both ways, with an even number of stones from a few pairs to many, faces enough for
// their pairs and every picture they name among the generated images.
TEST(content_check, memory_stages_can_be_played_and_won) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::set<std::string> images;
    for (const art_image* image : all_art())
        images.insert(image->name);
    std::unique_ptr<xml_config> common = install.open("content/level/common.xml");
    const int faces = common->get_int("root/train_memory/face_image_qty");
    EXPECT_GE(faces, 8);
    for (int k = 0; k < faces; ++k)
        EXPECT_TRUE(images.count(value(*common, "root/train_memory/face_image_" + std::to_string(k)))) << k;
    EXPECT_GE(common->get_float("root/train_memory/m_brick_scale_speed"), 0.01f);
    EXPECT_TRUE(images.count(value(*common, "root/m_stone_image")));

    int previous_stones = 0;
    for (int k = 0; k < 10; ++k) {
        const std::string file = story_level_file(60 + k);
        SCOPED_TRACE(file);
        std::unique_ptr<xml_config> stage = install.open(file);
        ASSERT_TRUE(stage->is_valid());
        EXPECT_EQ(stage->get_int("root/m_class_type"), 2);
        EXPECT_EQ(stage->get_int("root/m_activate_map"), 0) << "an extra stage never shows the map";
        EXPECT_EQ(value(*stage, "root/m_prev_level"), story_level_file(5 * k + 3));
        EXPECT_EQ(value(*stage, "root/m_next_level"), story_level_file(5 * k + 4));
        EXPECT_EQ(value(*install.open(story_level_file(5 * k + 3)), "root/m_next_level"), file);
        EXPECT_EQ(value(*install.open(story_level_file(5 * k + 4)), "root/m_prev_level"), file);
        EXPECT_GT(stage->get_int("root/lose_time"), 0);
        // The level editor shows every level's rows.
        for (const char* key : {"root/brick_qty", "root/m_repair_fallings", "root/victory/arti_upgrade_6",
                                "root/bonus_flags/7", "root/color_disabled/6", "root/artifact_disable/6",
                                "root/quest_str_ao", "root/brick_freq_multiplier/6", "root/m_last_level"})
            EXPECT_TRUE(has(*stage, key)) << key;
        const std::string map = value(*stage, "root/m_stone_map");
        const auto art = std::find_if(memory_map_art().begin(), memory_map_art().end(),
                                      [&](const art_image& image) { return image.name == map; });
        ASSERT_NE(art, memory_map_art().end()) << map;
        const ImageLib::Image& pixels = art_pixels(*art);
        EXPECT_EQ(pixels.mWidth, common->get_int("root/m_width"));
        EXPECT_EQ(pixels.mHeight, common->get_int("root/m_height"));
        const int stones = int(std::count(pixels.mBits.begin(), pixels.mBits.end(), 0xFFFFFFFFu));
        EXPECT_EQ(stones % 2, 0);
        EXPECT_GT(stones, previous_stones) << "each stage lays more stones than the one before";
        EXPECT_GE(stage->get_int("root/artifact_limit"), std::min(stones / 2, faces) > 1 ? 2 : 1);
        EXPECT_LE(stage->get_int("root/artifact_limit"), faces);
        previous_stones = stones;
    }
    EXPECT_GE(previous_stones, 40) << "the last stage is a big board";
    std::unique_ptr<xml_config> fun = install.open("content/level/level_fun.xml");
    EXPECT_EQ(fun->get_int("root/m_class_type"), 2);
    EXPECT_FALSE(value(*fun, "root/m_stone_map").empty());
}

// The loading screen can run its whole sequence on the generated file: every key it reads is
// there, the splash is long enough for the disk to be set running, and the label and the ring
// stand on the screen.
TEST(content_check, title_file_lets_the_loading_screen_reach_ready) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> title = install.open("content/title.xml");
    ASSERT_TRUE(title->is_valid());

    const char* const keys[] = {
        "img_qty", "text", "text_r", "text_g", "text_b", "text_font", "pbar_sx", "pbar_sy", "disk_x",
        "disk_y", "gems_fade_out_time", "gems_radius", "gems_qty", "arti_down_scale_time",
        "arti_down_scale_size", "label_r", "label_g", "label_b", "splash_show_time", "splash_fade_in",
        "splash_fade_out", "splash_time_click_allow",
    };
    for (const char* key : keys)
        EXPECT_TRUE(has(*title, std::string("root/") + key)) << key;
    // Slots read beyond the count would be absent; all ten roles are drawn.
    ASSERT_EQ(title->get_int("root/img_qty"), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(value(*title, "root/img_" + std::to_string(i)).ends_with(".png")) << i;
    for (const char* key : {"root/gems_fade_out_time", "root/gems_qty", "root/arti_down_scale_time"})
        EXPECT_GE(title->get_int(key), 1) << key;

    // The splash sets the disk running only while its black background still shows, that is
    // when it begins (a fade-in after its start) before its last fade-out.
    const int show = title->get_int("root/splash_show_time");
    const int fade_in = title->get_int("root/splash_fade_in");
    const int fade_out = title->get_int("root/splash_fade_out");
    EXPECT_GE(fade_in, 1);
    EXPECT_GE(fade_out, 1);
    EXPECT_LT(fade_in, show - fade_out);
    EXPECT_LT(fade_in, show / 3) << "the first image is seen before the second covers it";

    std::vector<std::string> repeated;
    std::unique_ptr<xml_config> text_file = install.open("content/text.xml");
    const std::map<std::string, std::string> texts = load_texts(*text_file, repeated);
    const auto label = texts.find(value(*title, "root/text"));
    EXPECT_TRUE(label != texts.end() && !label->second.empty()) << value(*title, "root/text");

    // The ring and the label stand on the screen, the label below the ring.
    const int disk_x = title->get_int("root/disk_x");
    const int disk_y = title->get_int("root/disk_y");
    const float reach = title->get_float("root/gems_radius") + title_layout::gem_size / 2.0f;
    EXPECT_GT(disk_x - reach, 0.0f);
    EXPECT_LT(disk_x + reach, float(title_layout::screen_width));
    EXPECT_GT(disk_y - reach, 0.0f);

    // The label's baseline is pbar_sy less the height of the installed font.
    const std::string font = value(*title, "root/text_font");
    int font_height = 0;
    {
        std::istringstream lines(read_file(std::string(VELMORA_INSTALL_DIR) + "/" + font));
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("height ", 0) == 0)
                font_height = std::stoi(line.substr(7));
    }
    ASSERT_GT(font_height, 0) << font;
    const int baseline = title->get_int("root/pbar_sy") - font_height;
    EXPECT_GT(baseline - font_height, disk_y + int(title_layout::stone_circle_outer)) << "below the stone circle";
    EXPECT_LT(baseline + font_height, title_layout::screen_height);
}

// The artifact count that every profile follows: within the profile file's limit, and the same
// number the generator's other files use.
TEST(content_check, artifact_file_names_the_artifact_count) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> file = install.open("content/artifact.xml");
    ASSERT_TRUE(file->is_valid());
    EXPECT_EQ(file->get_int("root/arti_qty"), artifact_qty());
    EXPECT_GT(artifact_qty(), 0);
    EXPECT_LE(artifact_qty(), 256);
}

// The byte codes a font descriptor of ours has glyphs for.
std::set<int> glyph_codes(const std::string& descriptor) {
    std::set<int> codes;
    std::istringstream lines(read_file(descriptor));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        int code = 0;
        if (words >> key >> code && key == "g")
            codes.insert(code);
    }
    return codes;
}

// The fonts the build made for the installation folder: they load as the game loads them, and
// hold a glyph of their own for every character they are to draw.
TEST(content_check, installed_fonts_hold_every_character_of_their_texts) {
    const std::string folder = VELMORA_INSTALL_DIR;
    std::set<int> text_bytes;
    {
        ASSERT_EQ(find_install_coding(folder), 1) << "the build lays out a plain installation";
        scoped_cwd cwd(folder);
        xml_config file("content/text.xml");
        ASSERT_TRUE(file.is_valid());
        for (int i = 0; i < file.get_int("root/qty"); ++i) {
            for (char c : value(file, "root/" + std::to_string(i) + "/text"))
                text_bytes.insert(uint8_t(c));
        }
    }
    std::set<int> ascii, cyrillic;
    for (int c = 32; c < 127; ++c)
        ascii.insert(c);
    for (int c = 0xC0; c <= 0xFF; ++c)
        cyrillic.insert(c);

    struct font_case {
        const char* file;
        std::vector<const std::set<int>*> needs;
    };
    std::vector<font_case> fonts = {
        {"content/font/Georgia18.txt", {&ascii, &text_bytes}},
        {"content/font/Georgia12Bold.txt", {&ascii, &text_bytes}},
        // The level editor's captions are Windows-1251 texts.
        {"content/font/Arial10.txt", {&ascii, &cyrillic}},
    };
    for (const std::string& font : gui_content::fonts())
        fonts.push_back({font.c_str(), {&ascii, &text_bytes}});
    coded_data_source::install();
    for (const font_case& font : fonts) {
        SCOPED_TRACE(font.file);
        {
            scoped_cwd cwd(folder);
            EXPECT_TRUE(Sexy::ImageFont(nullptr, font.file).IsValid());
        }
        const std::set<int> codes = glyph_codes(folder + "/" + font.file);
        for (const std::set<int>* needed : font.needs) {
            for (int c : *needed)
                EXPECT_TRUE(codes.count(c)) << "no glyph for byte " << c;
        }
    }
    coded_data_source::uninstall();
    coding_flag = 0;
}

// --- the interface file ---------------------------------------------------------------------

// One widget of gui.xml as the interface reads it.
struct gui_widget {
    int group = -1;
    int index = -1;
    std::map<std::string, std::string> keys;

    int number(const std::string& key) const {
        const auto found = keys.find(key);
        return found == keys.end() ? 0 : std::atoi(found->second.c_str());
    }
    std::string text(const std::string& key) const {
        const auto found = keys.find(key);
        return found == keys.end() ? "" : found->second;
    }
    bool has(const std::string& key) const { return keys.count(key) != 0; }
    int type() const { return number("type"); }
    int id() const { return number("id"); }
    std::string where() const {
        return "widget " + std::to_string(id()) + " (group " + std::to_string(group) + ", widget_" +
               std::to_string(index) + ")";
    }
};

// Every key a widget of ours may carry.
std::vector<std::string> gui_widget_keys() {
    std::vector<std::string> keys = {"type", "id", "text", "x", "y", "w", "h", "text_align", "text_wrap", "fnt",
                                     "force_clip", "btn_no_draw", "fade_override", "fade_delay", "fade_time",
                                     "sample_id_0", "sample_id_1", "no_clip_text", "max_chars"};
    for (int i = 0; i < 7; ++i)
        keys.push_back("img_" + std::to_string(i));
    for (int k = 0; k <= 10; ++k)
        for (const char* channel : {"_r", "_g", "_b", "_a"})
            keys.push_back(rt::format("c%d%s", k, channel));
    return keys;
}

// The interface file read back: its groups' keys and every widget.
struct gui_file {
    std::unique_ptr<xml_config> tree;
    std::vector<gui_widget> widgets;

    std::string group_key(int g, const std::string& key) const {
        return value(*tree, "root/group_" + std::to_string(g) + "/" + key);
    }
    int group_number(int g, const std::string& key) const {
        return tree->get_int(("root/group_" + std::to_string(g) + "/" + key).c_str());
    }
    const gui_widget* find(int id) const {
        for (const gui_widget& w : widgets) {
            if (w.id() == id)
                return &w;
        }
        return nullptr;
    }
};

gui_file read_gui(installation& install) {
    gui_file file;
    file.tree = install.open("content/gui.xml");
    if (!file.tree->is_valid())
        return file;
    const std::vector<std::string> keys = gui_widget_keys();
    for (int g = 0; g < file.tree->get_int("root/groups_qty"); ++g) {
        for (int i = 0; i < file.group_number(g, "widgets_qty"); ++i) {
            gui_widget w{g, i, {}};
            const std::string base = "root/group_" + std::to_string(g) + "/widget_" + std::to_string(i) + "/";
            for (const std::string& key : keys) {
                if (has(*file.tree, base + key))
                    w.keys[key] = value(*file.tree, base + key);
            }
            file.widgets.push_back(std::move(w));
        }
    }
    return file;
}

// The generated installation the interface checks share: writing one takes a while.
installation& gui_installation() {
    static installation install(false);
    return install;
}

enum : int { B = 1, E = 2, C = 3, S = 4, LIST = 5, T = 7, ANY = 0 };

struct required_widget {
    int group;
    int id;
    int type;   // ANY: a button or a label will do
};

// Every widget the game's code names, in the group it acts in and of the kind it needs.
std::vector<required_widget> widgets_the_code_names() {
    std::vector<required_widget> list = {
        // Main menu and play.
        {0, 6, B}, {0, 1, B}, {0, 2, B}, {0, 3, B}, {0, 4, B}, {0, 5, B}, {0, 239000, B}, {0, 239001, B},
        {0, 233233, B}, {0, 65535, T},
        {1, 7, B}, {1, 8, B}, {1, 1009, B}, {1, 1010, B}, {1, 1011, B}, {1, 1012, B},
        {2, 10, B}, {2, 11, B}, {2, 12, B}, {2, 13, B}, {2, 2006, B}, {2, 14, B},
        // Help pages.
        {3, 17, B}, {3, 18, B}, {4, 4003, B}, {4, 4004, B}, {4, 4002, B},
        {10, 9910003, B}, {10, 9910004, B}, {10, 9910002, B}, {10, 10001, B}, {10, 10002, B}, {10, 10003, B},
        {10, 10006, T}, {27, 9927003, B}, {27, 9927004, B}, {27, 9927002, B}, {35, 35003, B}, {35, 35004, B},
        {35, 35002, B}, {36, 36003, B}, {36, 36004, B}, {36, 36002, B}, {37, 37003, B}, {37, 37004, B},
        {37, 37002, B}, {40, 40004, B}, {40, 40002, B},
        // Options, players, name entry.
        {5, 24, C}, {5, 73000, C}, {5, 73002, C}, {5, 80003, C}, {5, 80001, C}, {5, 5026, C}, {5, 25, S},
        {5, 26, S}, {5, 511, B}, {5, 524, B}, {5, 525, B},
        {8, 52, LIST}, {8, 51, B}, {8, 53, B}, {8, 54, B}, {8, 55, B}, {8, 56, B},
        {9, 63, E}, {9, 61, B}, {9, 62, B},
        // Won, lost, last level won.
        {6, 29, B}, {6, 56006, B}, {6, 74029, B}, {6, 221606, ANY}, {6, 221607, ANY}, {6, 27, T},
        {6, 221610, T}, {6, 221612, T}, {6, 221614, T}, {6, 221616, T}, {6, 221617, T}, {6, 221609, T},
        {6, 221632, T}, {6, 227609, T}, {6, 227610, T}, {6, 227611, T}, {6, 227612, T},
        {7, 32, B}, {7, 75029, B}, {7, 7000, T}, {7, 7300, T}, {7, 7320, T}, {7, 7340, T}, {7, 7361, T},
        {11, 11012, B}, {11, 11090, B}, {11, 11060, ANY}, {11, 11070, ANY}, {11, 11080, ANY}, {11, 11000, T},
        {11, 11072, T}, {11, 11073, T}, {11, 11100, T}, {11, 11102, T}, {11, 11104, T}, {11, 11105, T},
        {11, 11372, T},
        // Story pages and the journey pages.
        {14, 14020, B}, {14, 14101, ANY}, {12, 12020, B}, {12, 12101, ANY}, {13, 13020, B}, {13, 13101, ANY},
        {15, 15020, B}, {15, 15101, ANY}, {20, 20920, B}, {20, 20901, ANY}, {20, 20080, ANY}, {20, 20120, ANY},
        {20, 20000, T}, {20, 20100, T}, {20, 20110, T}, {20, 20160, T}, {20, 20162, T}, {20, 20164, T},
        {20, 20165, T}, {20, 20300, T},
        {19, 19080, ANY}, {19, 19130, ANY}, {19, 19000, T}, {19, 19110, T}, {19, 19120, T}, {19, 19150, T},
        {19, 19152, T}, {19, 19155, T}, {19, 19156, T}, {19, 19310, T},
        // Scores.
        {16, 16020, B}, {16, 239901, B}, {16, 16030, B}, {16, 16040, B},
        {17, 17020, B}, {17, 17030, B}, {17, 17040, B},
        // Map, level selection, bonus choice, tutorial, pages.
        {23, 23020, B}, {23, 23040, T}, {23, 23940, T}, {23, 23101, T}, {23, 23102, T},
        {24, 24010, B}, {24, 24020, B}, {24, 24021, B}, {24, 24022, B}, {24, 24023, B}, {24, 24030, B},
        {24, 24031, B},
        {25, 26010, B}, {25, 26701, B}, {25, 26702, B}, {25, 26020, T}, {25, 26050, T}, {25, 26850, T},
        {25, 26030, T}, {25, 26031, T}, {25, 26060, T}, {25, 26061, T}, {25, 26830, T}, {25, 26831, T},
        {25, 26860, T}, {25, 26861, T}, {25, 26670, T}, {25, 26671, T}, {25, 26672, T},
        {26, 25001, T}, {26, 25002, B}, {26, 25003, T}, {26, 25004, C}, {26, 25005, ANY}, {26, 25999, ANY},
        {28, 28001, B}, {29, 29000, T}, {30, 30000, T},
        // Boxes.
        {31, 72012, T}, {31, 72011, B}, {34, 34012, T}, {34, 34011, B}, {34, 34013, B},
        {38, 38010, B}, {38, 38050, T}, {38, 38020, T}, {39, 39010, B}, {39, 39000, T}, {39, 39050, T},
        {39, 39020, T},
        // The level editor.
        {32, -32010, B}, {32, -32009, B}, {32, -12345, B}, {32, -12347, B}, {32, -100, B}, {32, -12344, B},
        {32, -12343, B}, {32, -12342, B}, {32, -12341, B}, {32, -32011, E},
        {33, -33000, B}, {33, -33001, B}, {33, -33002, B}, {33, -33003, B}, {33, -33004, B},
    };
    for (int k = 0; k < 7; ++k)
        for (int l = 0; l < 3; ++l)
            list.push_back({10, 10010 + 3 * k + l, B});
    for (int id : {10007, 10008, 10009})
        list.push_back({10, id, T});
    for (int n = 0; n < 50; ++n)
        list.push_back({24, 24040 + n, B});
    for (int j = 0; j < 10; ++j) {
        list.push_back({24, 24110 + j, ANY});
        list.push_back({23, 23060 + 20 * j, ANY});
        list.push_back({23, 23070 + 20 * j, ANY});
    }
    for (int i = 0; i < 10; ++i) {
        for (const int first : {16050, 16150})
            list.push_back({16, first + 10 * i, T});
        for (const int first : {17050, 17150})
            list.push_back({17, first + 10 * i, T});
    }
    return list;
}

TEST(content_check, gui_holds_every_group_and_widget_the_code_names) {
    installation& install = gui_installation();
    ASSERT_TRUE(install.generated()) << install.error();
    const gui_file gui = read_gui(install);
    ASSERT_TRUE(gui.tree->is_valid());

    // Groups are indices: every number the code uses must exist.
    EXPECT_GE(gui.tree->get_int("root/groups_qty"), 41);
    EXPECT_EQ(gui.tree->get_int("root/start_group"), 0);
    EXPECT_EQ(gui.tree->get_int("root/mb_group_one_button"), 31);
    EXPECT_EQ(gui.tree->get_int("root/mb_group_two_button"), 34);
    // A press counts only once the current group has faded in past 0.75.
    EXPECT_GT(gui.tree->get_float("root/group_fade_speed"), 0.000001f);

    for (const required_widget& r : widgets_the_code_names()) {
        const gui_widget* w = gui.find(r.id);
        ASSERT_NE(w, nullptr) << "widget " << r.id << " of group " << r.group << " is missing";
        EXPECT_EQ(w->group, r.group) << w->where();
        if (r.type == ANY) {
            EXPECT_TRUE(w->type() == B || w->type() == T) << w->where();
        } else {
            EXPECT_EQ(w->type(), r.type) << w->where();
        }
    }
}

TEST(content_check, gui_widgets_are_made_the_way_the_code_uses_them) {
    installation& install = gui_installation();
    ASSERT_TRUE(install.generated()) << install.error();
    const gui_file gui = read_gui(install);
    ASSERT_TRUE(gui.tree->is_valid());

    // Ids are unique over the file (a repeated one is skipped by the game), and every type is one
    // that makes a widget.
    std::set<int> ids;
    for (const gui_widget& w : gui.widgets) {
        EXPECT_TRUE(ids.insert(w.id()).second) << w.where() << ": repeated id";
        EXPECT_TRUE(w.type() >= 1 && w.type() <= 7 && w.type() != 6) << w.where() << ": type " << w.type();
        // A colour without its alpha reads as invisible.
        for (int k = 0; k <= 10; ++k) {
            const std::string c = rt::format("c%d", k);
            if (w.has(c + "_r") || w.has(c + "_g") || w.has(c + "_b")) {
                EXPECT_TRUE(w.has(c + "_a")) << w.where() << ": " << c << " has no alpha";
            }
        }
        // Text that is drawn has a visible colour: c0 of labels and buttons, c1 of edit fields,
        // c2 of lists.
        if (w.has("fnt") && w.type() != C && w.type() != S) {
            const char* text_colour = w.type() == E ? "c1_a" : w.type() == LIST ? "c2_a" : "c0_a";
            EXPECT_GT(w.number(text_colour), 0) << w.where();
        }
        // What the factory needs to make a widget at all.
        if (w.type() == C) {
            EXPECT_FALSE(w.text("img_0").empty()) << w.where();
        }
        if (w.type() == S) {
            EXPECT_TRUE(!w.text("img_0").empty() && !w.text("img_1").empty()) << w.where();
        }
        if (w.type() == LIST) {
            EXPECT_FALSE(w.text("fnt").empty()) << w.where();
        }
    }

    // The profile reader cuts a stored name to what the name entry takes.
    const gui_widget* name_entry = gui.find(63);
    ASSERT_NE(name_entry, nullptr);
    EXPECT_EQ(name_entry->number("max_chars"), profile_manager::max_name_length) << name_entry->where();

    // The code changes the pictures of these widgets only when they carry one already.
    const int code_set_pictures[] = {
        27, 7000, 11000, 19000, 20000, 29000, 30000, 39000, 25001, 26030, 26031, 26060, 26061, 26830, 26831,
        26860, 26861, 26670, 26671, 26672, 221609, 19110, 11072, 20100, 221632, 11372, 19310, 20300, 227609,
        227610, 227611, 227612, 7, 1009,
    };
    for (int id : code_set_pictures) {
        const gui_widget* w = gui.find(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_FALSE(w->text("img_0").empty()) << w->where() << " has no picture to replace";
    }
    // The news frames hold the frame the fields put back after a level without news; the bonus
    // choice keeps the rings of 26670 to 26672 for the next offer of two.
    for (int id : {221632, 11372, 19310, 20300, 26670, 26671, 26672}) {
        const gui_widget* w = gui.find(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_GE(w->text("img_0").size(), 5u) << w->where();
    }
    // The hint button shrinks about its picture; the menu and hint buttons carry the frost that
    // the freeze fades in.
    for (int id : {7, 1009}) {
        EXPECT_FALSE(gui.find(id)->text("img_2").empty()) << id;
        EXPECT_FALSE(gui.find(id)->text("img_5").empty()) << id;
    }
    // The choose buttons are pressed with the pointer over their offer: each lies inside it.
    for (const auto& [button_id, offer_id] : {std::pair{26701, 26830}, std::pair{26702, 26860}}) {
        const gui_widget* b = gui.find(button_id);
        const gui_widget* o = gui.find(offer_id);
        ASSERT_TRUE(b && o);
        EXPECT_TRUE(o->has("force_clip")) << "the offer keeps its rectangle whatever picture it gets";
        EXPECT_GE(b->number("x"), o->number("x"));
        EXPECT_GE(b->number("y"), o->number("y"));
        EXPECT_LE(b->number("x") + b->number("w"), o->number("x") + o->number("w"));
        EXPECT_LE(b->number("y") + b->number("h"), o->number("y") + o->number("h"));
    }
    // A story page turns only once its words have settled; a page whose words never fade in on
    // their own would wait 30 seconds.
    for (int id : {14101, 12101, 13101, 15101, 20901})
        EXPECT_TRUE(gui.find(id)->has("fade_override")) << id;

    // Groups without a button the code handles leave by their automatic action; the won screen
    // keeps a first sound for the code to replace.
    for (const auto& [group, type] : {std::pair{19, 2}, std::pair{29, 2}, std::pair{30, 2}}) {
        EXPECT_EQ(gui.group_number(group, "auto_action_type"), type) << group;
        EXPECT_GT(gui.group_number(group, "auto_action_delay"), 0) << group;
        EXPECT_EQ(gui.group_number(group, "auto_action_param_0"), 1) << group;
    }
    EXPECT_GE(gui.group_number(6, "snd_qty"), 2);
}

// A word-wrapped label's lines, as the label lays them out.
int wrapped_lines(const Sexy::Font& font, const std::string& text, int width) {
    int lines = 0;
    std::string paragraph;
    auto flush = [&] {
        std::istringstream words(paragraph);
        std::string word, current;
        int count = 1;
        while (words >> word) {
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && font.StringWidth(candidate) > width) {
                ++count;
                current = word;
            } else {
                current = candidate;
            }
        }
        lines += count;
        paragraph.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            ++i;
            flush();
        } else {
            paragraph += text[i];
        }
    }
    flush();
    return lines;
}

// The installed interface: every text it names exists, every font and picture it names is a file
// of the installation, and every text fits the widget it is drawn in.
TEST(content_check, gui_names_what_the_installation_holds_and_its_texts_fit) {
    installation& install = gui_installation();
    ASSERT_TRUE(install.generated()) << install.error();
    const gui_file gui = read_gui(install);
    ASSERT_TRUE(gui.tree->is_valid());
    std::vector<std::string> repeated;
    std::unique_ptr<xml_config> text_file = install.open("content/text.xml");
    const std::map<std::string, std::string> texts = load_texts(*text_file, repeated);

    const std::string folder = VELMORA_INSTALL_DIR;
    coded_data_source::install();
    std::map<std::string, std::unique_ptr<Sexy::ImageFont>> fonts;
    for (const gui_widget& w : gui.widgets) {
        const std::string font = w.text("fnt");
        if (font.empty() || fonts.count(font))
            continue;
        scoped_cwd cwd(folder);
        fonts[font] = std::make_unique<Sexy::ImageFont>(nullptr, font);
        EXPECT_TRUE(fonts[font]->IsValid()) << font << " of " << w.where();
    }

    for (const gui_widget& w : gui.widgets) {
        SCOPED_TRACE(w.where());
        for (int i = 0; i < 7; ++i) {
            const std::string image = w.text("img_" + std::to_string(i));
            // " " is the blank the code replaces; the web button's picture is the publisher's.
            if (image.empty() || image == " " || w.id() == 233233)
                continue;
            EXPECT_TRUE(gui_content::layout().pictures.count(image)) << image << " is not one the generator draws";
        }
        const std::string id = w.text("text");
        if (id.empty())
            continue;
        const auto text = texts.find(id);
        ASSERT_TRUE(text != texts.end() && !text->second.empty()) << "no text " << id;
        const auto font = fonts.find(w.text("fnt"));
        if (font == fonts.end() || !font->second->IsValid())
            continue;
        const Sexy::Font& f = *font->second;
        const int width = w.number("w"), height = w.number("h");
        if (w.type() == B) {
            // Room for the label between the button's rounded ends.
            EXPECT_LE(f.StringWidth(text->second), width - 16) << id << ": " << text->second;
            EXPECT_LE(f.GetHeight(), height) << id;
        } else if (w.type() == T && w.number("text_wrap")) {
            const int lines = wrapped_lines(f, text->second, width);
            const int spacing = f.GetLineSpacing() > 0 ? f.GetLineSpacing() : f.GetHeight();
            EXPECT_LE((lines - 1) * spacing + f.GetHeight(), height) << id << " needs " << lines << " lines";
        } else if (w.type() == T) {
            EXPECT_LE(f.StringWidth(text->second), width) << id << ": " << text->second;
            EXPECT_LE(f.GetHeight(), height) << id;
        }
    }
    coded_data_source::uninstall();
    coding_flag = 0;
}

// Everything the player sees lies on the 1024 x 768 screen, except what the code places itself:
// the map's travellers (their places are offsets), the tutorial picture (placed by each tip) and
// the editor's cell field.
TEST(content_check, gui_widgets_lie_on_the_screen) {
    installation& install = gui_installation();
    ASSERT_TRUE(install.generated()) << install.error();
    const gui_file gui = read_gui(install);
    const std::set<int> placed_by_code = {23040, 23940, 25001, -32011};
    for (const gui_widget& w : gui.widgets) {
        if (placed_by_code.count(w.id()))
            continue;
        EXPECT_GE(w.number("x"), 0) << w.where();
        EXPECT_GE(w.number("y"), 0) << w.where();
        EXPECT_LE(w.number("x") + w.number("w"), 1024) << w.where();
        EXPECT_LE(w.number("y") + w.number("h"), 768) << w.where();
    }
}

// One entry of the resource list, read the way the registry reads it.
struct declared {
    std::string group;
    std::string name;
    int type = 0;
    std::string key;  // "root/game/12"
};

const char* const resource_groups[] = {"root/init", "root/title", "root/on_demand", "root/game"};

std::vector<declared> declared_resources(const xml_config& file) {
    std::vector<declared> entries;
    for (const char* group : resource_groups) {
        const int qty = file.get_int((std::string(group) + "/resource_qty").c_str());
        for (int i = 0; i < qty; ++i) {
            const std::string key = std::string(group) + "/" + std::to_string(i);
            entries.push_back({group, value(file, key + "/name"), file.get_int((key + "/type").c_str()), key});
        }
    }
    return entries;
}

const declared* find_declared(const std::vector<declared>& entries, const std::string& name) {
    for (const declared& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

// The sound ids the game plays by number.
const int code_sound_ids[] = {1, 2, 4, 10, 13, 14, 15, 17, 18, 20, 21, 22, 30, 31, 32,
                              40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};

TEST(content_check, resources_declare_every_name_the_game_looks_up_in_its_group) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> file = install.open("content/resources.xml");
    ASSERT_TRUE(file->is_valid());
    for (const char* group : resource_groups)
        EXPECT_TRUE(has(*file, std::string(group) + "/resource_qty")) << group;

    const std::vector<declared> entries = declared_resources(*file);
    std::set<std::string> names;
    for (const declared& e : entries) {
        EXPECT_FALSE(e.name.empty()) << e.key;
        EXPECT_TRUE(e.type >= 1 && e.type <= 4) << e.key << " is skipped by the game";
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " is declared twice";
        if (e.type == 1) {
            EXPECT_GE(file->get_int((e.key + "/rows").c_str()), 1) << e.name;
            EXPECT_GE(file->get_int((e.key + "/cols").c_str()), 1) << e.name;
        }
    }

    // Where each thing must be: the cursors are looked up right after "root/init" loaded, the
    // fonts when the game widget is made, the editor's textures by their literal names.
    struct placement {
        std::string name;
        int type;
        std::set<std::string> groups;
    };
    std::vector<placement> required;
    for (const std::string& cursor : cursor_images())
        required.push_back({cursor, 1, {"root/init"}});
    for (const char* font : {"content/font/Georgia18.txt", "content/font/Georgia12Bold.txt"})
        required.push_back({font, 2, {"root/init", "root/title", "root/game"}});
    std::vector<std::string> editor = {"content/texture/Main_Border.png", "content/texture/Grid.png",
                                       "content/texture/stone.png"};
    for (int k = 1; k <= 7; ++k)
        editor.push_back("content/texture/object_" + std::to_string(k) + ".png");
    for (const std::string& texture : editor)
        required.push_back({texture, 1, {"root/on_demand", "root/game"}});
    for (const placement& p : required) {
        const declared* e = find_declared(entries, p.name);
        ASSERT_NE(e, nullptr) << p.name << " is not declared";
        EXPECT_EQ(e->type, p.type) << p.name;
        EXPECT_TRUE(p.groups.count(e->group)) << p.name << " is in " << e->group;
    }

    // Sounds: all in "root/game", each id once and within 0..255; every id the code plays; the
    // match sounds from 100 up without a gap, since the game picks any id from 100 to the highest.
    std::map<int, std::string> sounds;
    for (const declared& e : entries) {
        if (e.type != 3)
            continue;
        EXPECT_EQ(e.group, "root/game") << e.name;
        const int id = file->get_int((e.key + "/id").c_str());
        EXPECT_TRUE(id >= 0 && id <= 255) << e.name << " has id " << id;
        EXPECT_TRUE(sounds.emplace(id, e.name).second) << "id " << id << " is used twice";
    }
    for (int id : code_sound_ids)
        EXPECT_TRUE(sounds.count(id)) << "no sound for id " << id;
    ASSERT_TRUE(sounds.count(100)) << "no match sound";
    for (int id = 100; id <= sounds.rbegin()->first; ++id)
        EXPECT_TRUE(sounds.count(id)) << "the match sounds have a gap at " << id;
}

// What the title file names is declared where the loading screen finds it as it is made, and
// the disk plays once, so that the screen becomes ready through it.
TEST(content_check, title_images_are_declared_where_the_loading_screen_finds_them) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> title = install.open("content/title.xml");
    std::unique_ptr<xml_config> resources = install.open("content/resources.xml");
    ASSERT_TRUE(title->is_valid() && resources->is_valid());
    const std::vector<declared> entries = declared_resources(*resources);
    // Loaded before the loading screen is made; "root/on_demand" is declared just before too.
    const std::set<std::string> early = {"root/init", "root/title", "root/on_demand"};
    for (int i = 0; i < title->get_int("root/img_qty"); ++i) {
        const std::string name = value(*title, "root/img_" + std::to_string(i));
        const declared* e = find_declared(entries, name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->type, 1) << name;
        EXPECT_TRUE(early.count(e->group)) << name << " is in " << e->group;
    }
    const declared* font = find_declared(entries, value(*title, "root/text_font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->type, 2);
    EXPECT_TRUE(font->group == "root/init" || font->group == "root/title") << font->group;

    const declared* disk = find_declared(entries, value(*title, "root/img_2"));
    ASSERT_NE(disk, nullptr);
    const int cels = resources->get_int((disk->key + "/rows").c_str()) * resources->get_int((disk->key + "/cols").c_str());
    const int mode = resources->get_int((disk->key + "/anim_type").c_str());
    const float speed = resources->get_float((disk->key + "/anim_speed").c_str());
    EXPECT_GE(cels, 2);
    EXPECT_TRUE(mode == 2 || mode == 3) << mode;
    ASSERT_GT(speed, 0.0f);
    EXPECT_LT(float(cels) / speed, 200.0f) << "the disk plays in under two seconds";
}

// Loads every declared resource from an installation as the game does, through the data-file
// layer with the coding the installation was found to have.
void expect_every_resource_loads(const std::string& folder) {
    find_install_coding(folder);
    std::vector<declared> entries;
    {
        scoped_cwd cwd(folder);
        xml_config file("content/resources.xml");
        ASSERT_TRUE(file.is_valid());
        entries = declared_resources(file);
        coded_data_source::install();
        set_particle_host({[](const std::string& name) -> Sexy::Image* { return ImageLib::LoadImage(name).release(); },
                           [] { return false; }});
        fixtures::log_capture log;
        Sexy::Mixer mixer;
        Sexy::SoundManager sounds(mixer);
        for (const declared& e : entries) {
            SCOPED_TRACE(e.name);
            switch (e.type) {
            case 1: {
                const std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage(e.name);
                ASSERT_NE(image, nullptr);
                // The cel grid divides the image exactly, or the cels would drift.
                const int rows = file.get_int((e.key + "/rows").c_str()), cols = file.get_int((e.key + "/cols").c_str());
                EXPECT_EQ(image->mWidth % cols, 0);
                EXPECT_EQ(image->mHeight % rows, 0);
                break;
            }
            case 2:
                EXPECT_TRUE(Sexy::ImageFont(nullptr, e.name).IsValid());
                break;
            case 3:
                EXPECT_TRUE(sounds.LoadSound(unsigned(file.get_int((e.key + "/id").c_str())), e.name));
                break;
            case 4: {
                // Read as the registry reads a template, with its texture; started, it emits.
                particle_system effect(e.name.c_str(), 30.0f);
                EXPECT_NE(effect.get_texture(), nullptr) << effect.get_texture_name();
                effect.start(100.0f, 100.0f);
                for (int step = 0; step < 5; ++step)
                    effect.update_fixed(1.0f / 30.0f);
                EXPECT_GT(effect.get_live_count(), 0);
                break;
            }
            default:
                ADD_FAILURE() << "type " << e.type;
            }
        }
        EXPECT_EQ(log.text(), "") << "nothing is wrong enough to log";
        set_particle_host({});
        release_particle_textures();
        coded_data_source::uninstall();
    }
    coding_flag = 0;
    EXPECT_GT(entries.size(), 40u);
}

TEST(content_check, every_installed_resource_loads_as_the_game_loads_it) {
    expect_every_resource_loads(VELMORA_INSTALL_DIR);
}

// A coded installation: the generator's assets coded as it writes them, the fonts of the build
// coded beside them. Every asset is the plain one shifted (the music, which the audio library
// opens by name, stays plain), and everything loads as well.
TEST(content_check, a_coded_installation_holds_every_asset_coded) {
    installation coded(true, true);
    ASSERT_TRUE(coded.generated()) << coded.error();
    const std::string plain = VELMORA_INSTALL_DIR;
    for (const content_asset& asset : content_assets()) {
        const std::string bytes = read_file(plain + "/" + asset.path);
        ASSERT_FALSE(bytes.empty()) << asset.path;
        EXPECT_EQ(read_file(coded.folder() + "/" + asset.path), asset.plain ? bytes : shifted(bytes, coding_shift))
            << asset.path;
    }
    std::filesystem::create_directories(coded.folder() + "/content/font");
    for (const auto& font : std::filesystem::directory_iterator(plain + "/content/font"))
        fixtures::write_file(coded.folder() + "/content/font/" + font.path().filename().string(),
                             shifted(read_file(font.path().string()), coding_shift));
    expect_every_resource_loads(coded.folder());
}

// The game's own registry on the installation the build lays out, through the loading stages
// of a start: nothing is logged, no popup shows, and every name the code looks up is found with
// its object.
// The game's application started headless on the installation the build lays out, with its
// resource registry through the loading stages of a start. While it lives the installation folder
// is the working directory and the game's data source is installed; finish() ends the
// application and gives what it logged.
class installed_game {
public:
    installed_game() : m_cwd(VELMORA_INSTALL_DIR) {
        coded_data_source::install();
        m_app = std::make_unique<Sexy::app>();
        m_app->mArguments = {"--headless", "--root", VELMORA_INSTALL_DIR};
        m_started = m_app->Init();
        set_particle_host({[app = m_app.get()](const std::string& name) { return app->GetImage(name); },
                           [] { return false; }});
        m_app->set_particle_manager(new particle_manager(30.0f));
        m_registry = new resource_registry(m_app.get(), "content/resources.xml");
        m_app->set_resource_registry(m_registry);
        m_registry->precache_group("root/init");
        m_registry->precache_group("root/title");
        m_registry->declare_group("root/on_demand");
        m_registry->start_precache("root/game");
        while (m_registry->precache_step()) {
        }
    }
    ~installed_game() { finish(); }

    bool started() const { return m_started; }
    // The coding flag the start found on the installation (1: plain).
    uint8_t coding() const { return m_coding; }
    Sexy::app& app() { return *m_app; }
    resource_registry& registry() { return *m_registry; }

    // Ends the application (once) and gives the log written since the start.
    std::string finish() {
        if (m_app) {
            m_message_boxes = m_app->GetHeadlessBackend() ? m_app->GetHeadlessBackend()->mMessageBoxes.size() : 0;
            m_app.reset();
            set_particle_host({});
            release_particle_textures();
            coded_data_source::uninstall();
            coding_flag = 0;
        }
        return m_log.text();
    }
    // The popups the application showed, counted when it ended.
    size_t message_boxes() const { return m_message_boxes; }

private:
    uint8_t m_coding = find_install_coding(VELMORA_INSTALL_DIR);
    scoped_cwd m_cwd;
    fixtures::log_capture m_log;
    std::unique_ptr<Sexy::app> m_app;
    resource_registry* m_registry = nullptr;
    bool m_started = false;
    size_t m_message_boxes = 0;
};

TEST(content_check, the_registry_loads_every_group_of_the_installation) {
    installed_game game;
    ASSERT_EQ(game.coding(), 1) << "the build lays out a plain installation";
    ASSERT_TRUE(game.started());
    {
        resource_registry* registry = &game.registry();
        EXPECT_FLOAT_EQ(registry->get_progress(), 1.0f);

        std::vector<std::string> names = cursor_images();
        names.insert(names.end(), {"content/font/Georgia18.txt", "content/font/Georgia12Bold.txt",
                                   "content/texture/Main_Border.png", "content/texture/Grid.png",
                                   "content/texture/stone.png"});
        for (int k = 1; k <= 7; ++k)
            names.push_back("content/texture/object_" + std::to_string(k) + ".png");
        for (const particle_effect& effect : particle_effects())
            names.push_back(effect.name);
        for (const std::string& name : names) {
            resource_entry* entry = registry->find(name.c_str());
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_NE(entry->m_object, nullptr) << name;
            const bool on_demand = entry->m_group && std::string(entry->m_group->c_str()) == "root/on_demand";
            EXPECT_EQ(registry->release(entry), on_demand) << name << ": only an on-demand entry is freed when its finder lets go";
        }
        for (const sound_effect& effect : sound_effects())
            EXPECT_NE(registry->get_sound_instance(unsigned(effect.id)), nullptr) << effect.name;
        EXPECT_EQ(registry->get_max_sound_id(), sound_effects().back().id);
    }
    const std::string log = game.finish();
    EXPECT_EQ(game.message_boxes(), 0u);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// The game's interface read from the installation the build lays out, over the game's registry:
// it builds every widget the code names (the web button only where a publisher ships its
// picture), every picture and font it names is found as its widget shows, every sound it plays is
// one the registry holds, and nothing is logged.
TEST(content_check, the_interface_builds_over_the_installation_and_finds_everything_it_names) {
    installed_game game;
    ASSERT_TRUE(game.started());
    {
        Sexy::app& application = game.app();
        resource_registry* registry = &game.registry();
        auto* ui = new gui(&application, nullptr, "content/gui.xml");
        application.mWidgetManager->AddWidget(ui);
        EXPECT_EQ(ui->get_group_qty(), 41);
        EXPECT_EQ(ui->get_group(), 0) << "the main menu is entered when the interface is loaded";
        for (const required_widget& r : widgets_the_code_names()) {
            if (r.id == gui::web_button) {
                EXPECT_EQ(ui->get_widget(r.id), nullptr);
            } else {
                EXPECT_NE(ui->get_widget(r.id), nullptr) << r.id;
            }
        }
        for (int g = 0; g < ui->get_group_qty(); ++g) {
            ui->set_group_visible(g, true);
            // The widgets the code alone shows are shown as it shows them.
            for (const gui_entry* e = ui->get_group_info(g)->entries->first(); e; e = e->next)
                if (e->start_hidden)
                    ui->set_widget_visible(e->id, true);
            for (const gui_entry* e = ui->get_group_info(g)->entries->first(); e; e = e->next) {
                for (int i = 0; i < gui_entry::image_qty; ++i) {
                    const g_string* name = e->image_names[i];
                    if (name && name->length() > 1) {
                        EXPECT_NE(e->images[i], nullptr) << name->c_str() << " of " << e->id;
                    }
                }
                for (int sound : {e->sample_id_0, e->sample_id_1}) {
                    if (sound != 0) {
                        EXPECT_NE(registry->get_sound_instance(unsigned(sound)), nullptr) << sound << " of " << e->id;
                    }
                }
            }
            const gui_group* group = ui->get_group_info(g);
            for (int i = 0; i < group->sounds->size(); ++i) {
                const int sound = (*group->sounds)[i]->id;
                if (g != 6 || i != 0) {   // the code puts its own sound into this slot
                    EXPECT_NE(registry->get_sound_instance(unsigned(sound)), nullptr) << sound << " of group " << g;
                }
            }
            ui->set_group_visible(g, false);
        }
        application.mWidgetManager->RemoveWidget(ui);
        delete ui;
    }
    const std::string log = game.finish();
    EXPECT_EQ(game.message_boxes(), 0u);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Can't load"), std::string::npos) << "the mouse trail and the groups' systems: " << log;
}

// The music the groups name: files of the installation that the audio library opens by name,
// each a stereo loop of 15 to 30 seconds.
TEST(content_check, every_track_the_interface_names_is_installed) {
    installation& install = gui_installation();
    ASSERT_TRUE(install.generated()) << install.error();
    const gui_file file = read_gui(install);
    std::set<std::string> named;
    for (int g = 0; g < file.tree->get_int("root/groups_qty"); ++g) {
        const std::string track = file.group_key(g, "track");
        if (!track.empty())
            named.insert(track);
    }
    EXPECT_TRUE(named.count(gui_content::menu_track) && named.count(gui_content::play_track)) << "menu and play music";
    for (const std::string& track : named) {
        auto reader = Sexy::OggReader::OpenFile(std::string(VELMORA_INSTALL_DIR) + "/" + track);
        ASSERT_NE(reader, nullptr) << track;
        EXPECT_EQ(reader->GetChannels(), 2) << track;
        std::vector<int16_t> chunk(2 * 4096);
        int64_t frames = 0;
        while (const int got = reader->Read(chunk.data(), 4096))
            frames += got;
        const double seconds = double(frames) / reader->GetRate();
        EXPECT_GE(seconds, 15.0) << track;
        EXPECT_LE(seconds, 30.0) << track;
    }
}

} // namespace

// The fifty story levels as one course: never fewer colours or stones than the level before, a
// clock that falls through each land, every stone map declared on demand with the board's bottom
// row free and at least half its top row, where letters come in, every level a board of its own,
// and the last level ending the journey.
TEST(content_check, the_story_levels_rise_in_difficulty_along_the_course) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> resources = install.open("content/resources.xml");
    const std::vector<declared> entries = declared_resources(*resources);
    std::map<std::string, int> stones_of;
    for (const art_image& map : stone_map_art()) {
        const ImageLib::Image& pixels = art_pixels(map);
        ASSERT_EQ(pixels.mWidth, 8);
        ASSERT_EQ(pixels.mHeight, 8);
        int stones = 0;
        for (int i = 0; i < 64; ++i) {
            const uint32_t pixel = pixels.mBits[size_t(i)];
            EXPECT_TRUE(pixel == 0xFFFFFFFFu || pixel == 0xFF000000u) << map.name << " pixel " << i;
            stones += pixel == 0xFFFFFFFFu;
        }
        int top_free = 0;
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(pixels.mBits[size_t(7 * 8 + x)], 0xFF000000u) << map.name << ": a letter must reach the floor";
            top_free += pixels.mBits[size_t(x)] == 0xFF000000u;
        }
        EXPECT_GE(top_free, 4) << map.name << ": letters come in at the top";
        stones_of[map.name] = stones;
        const declared* e = find_declared(entries, map.name);
        ASSERT_NE(e, nullptr) << map.name;
        EXPECT_EQ(e->group, "root/on_demand");
    }

    std::set<std::string> own_maps;
    std::set<int> seeds;
    int colours = 0, stones = 0, chains = 0, first_chains = -1, last_time = 0;
    for (int n = 0; n < story_level_qty(); ++n) {
        SCOPED_TRACE(n);
        std::unique_ptr<xml_config> level = install.open(story_level_file(n));
        ASSERT_TRUE(level->is_valid());
        const int lose_time = level->get_int("root/lose_time");
        EXPECT_TRUE(lose_time >= 6000 && lose_time <= 60000 && lose_time % 100 == 0) << lose_time;
        if (n % 5 > 0) {
            EXPECT_LT(lose_time, last_time) << "the clock falls through a land";
        }
        last_time = lose_time;
        EXPECT_TRUE(seeds.insert(level->get_int("root/random_seed")).second) << "a board of its own";
        const int brick_qty = level->get_int("root/brick_qty");
        EXPECT_TRUE(brick_qty >= 5 && brick_qty <= 8 && brick_qty >= colours) << brick_qty;
        const int chained = level->get_int("root/m_chained_bricks_max");
        EXPECT_GE(chained, chains) << "chains never go back";
        EXPECT_EQ(chained > 0, level->get_float("root/m_chained_speed") > 0.0f);
        if (chained > 0 && first_chains < 0)
            first_chains = n;
        chains = chained;
        colours = brick_qty;
        const std::string map = value(*level, "root/m_stone_map");
        const int here = map.empty() ? 0 : stones_of.at(map);
        EXPECT_TRUE(map.empty() || own_maps.insert(map).second) << "every level lays a stone map of its own";
        EXPECT_EQ(map.empty(), n < 5) << "the first land is open, every level after it has stones";
        EXPECT_GE(here, stones);
        stones = here;
        EXPECT_GE(level->get_int("root/m_on_field_letters_qty"), 1) << "without letters no level is won";
        EXPECT_EQ(level->get_int("root/m_last_level"), n == story_level_qty() - 1 ? 1 : 0);
    }
    EXPECT_EQ(colours, 6) << "the course ends with five gems";
    EXPECT_GT(stones, 8);
    EXPECT_GT(first_chains, 4) << "chains come after the stones";
    EXPECT_GT(chains, 1);
}

namespace {

// The rows and the widest top row of a letter of the journey book as the game draws it: cel
// `letter` of the letter strip stretched by `scale`, counting pixels at least half opaque.
struct drawn_letter {
    int height = 0;      // rows that hold the glyph
    int top_width = 0;   // opaque pixels in the glyph's top two rows, the wider
};

drawn_letter draw_book_letter(char letter, float scale) {
    const art_image* strip = nullptr;
    for (const art_image& image : quest_letter_art())
        if (std::string(image.name) == "content/image/quest/letters.png")
            strip = &image;
    drawn_letter d;
    if (!strip)
        return d;
    const ImageLib::Image& pixels = art_pixels(*strip);
    Sexy::MemoryImage letters(pixels.mWidth, pixels.mHeight);
    std::copy(pixels.mBits.begin(), pixels.mBits.end(), letters.GetBits());
    letters.mNumCols = 26;
    letters.BitsChanged();
    const int w = int(quest_letter_width * scale), h = int(quest_letter_height * scale);
    Sexy::MemoryImage page(w, h);
    std::fill(page.GetBits(), page.GetBits() + w * h, 0u);
    page.BitsChanged();
    {
        Sexy::Graphics g(&page);
        g.DrawImageCelStretched(&letters, Sexy::Rect(0, 0, w, h), letter - 'A');
    }
    std::vector<int> widths;
    for (int y = 0; y < h; ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x)
            n += (page.GetBits()[y * w + x] >> 24) >= 128;
        if (n > 0)
            widths.push_back(n);
    }
    d.height = int(widths.size());
    for (size_t i = 0; i < widths.size() && i < 2; ++i)
        d.top_width = std::max(d.top_width, widths[i]);
    return d;
}

} // namespace

// The journey book draws its letters large enough to read: letters at least ten pixels high, and a
// T whose bar stands out against the stem of an I.
TEST(content_check, the_journey_books_letters_are_readable) {
    installation install(false);
    ASSERT_TRUE(install.generated()) << install.error();
    std::unique_ptr<xml_config> book = install.open("content/quest_str.xml");
    ASSERT_TRUE(book->is_valid());
    const float scale = book->get_float("root/les/letter_scale");
    const drawn_letter t = draw_book_letter('T', scale), i = draw_book_letter('I', scale);
    EXPECT_GE(t.height, 10) << "scale " << scale;
    EXPECT_GE(i.height, 10) << "scale " << scale;
    EXPECT_GE(t.top_width, i.top_width + 4) << "scale " << scale;
}
