// The content check: the generator's files, read back the way the game reads them, hold every key
// the game reads without a default, with values the game can run on, and read back as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/coded_data_source.h"
#include "foundation/data_file.h"
#include "foundation/particle_host.h"
#include "foundation/particle_manager.h"
#include "foundation/particle_system.h"
#include "foundation/resource_registry.h"
#include "foundation/xml_config.h"
#include "platform/HeadlessBackend.h"
#include "platform/ImageFont.h"
#include "platform/ImageLib.h"
#include "platform/Mixer.h"
#include "platform/SoundManager.h"
#include "platform/rt.h"
#include "shell/app.h"
#include "tests/foundation/foundation_fixtures.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/title_layout.h"
#if __has_include("foundation/text_registry.h")
#include "foundation/text_registry.h"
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

    // One quest text per story level, each made only of letters that have a letter image.
    constexpr int story_levels = 50;
    EXPECT_GE(quest_text_qty(), story_levels);
    for (int i = 0; i < quest_text_qty(); ++i) {
        const auto found = texts.find("ID_TXT_QUEST_" + std::to_string(i));
        ASSERT_NE(found, texts.end()) << i;
        const std::string& quest = found->second;
        EXPECT_NE(quest.find_first_not_of(' '), std::string::npos) << "quest " << i << " has no letter";
        for (char c : quest)
            EXPECT_TRUE(c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << "quest " << i << ": " << quest;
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
    std::set<std::string> fonts;
    for (const char* group : {"init", "title", "on_demand", "game"}) {
        const std::string path = std::string("root/") + group + "/";
        for (int i = 0; i < resources->get_int((path + "resource_qty").c_str()); ++i)
            if (resources->get_int((path + std::to_string(i) + "/type").c_str()) == 2)
                fonts.insert(value(*resources, path + std::to_string(i) + "/name"));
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
        EXPECT_LT(level.number, quests) << "the level's quest text must exist";
        const auto name = texts.find(value(*tree, "root/name"));
        EXPECT_TRUE(name != texts.end() && !name->second.empty()) << value(*tree, "root/name");
        EXPECT_TRUE(files.count(value(*tree, "root/m_next_level"))) << value(*tree, "root/m_next_level");
        EXPECT_TRUE(files.count(value(*tree, "root/m_prev_level"))) << value(*tree, "root/m_prev_level");
    }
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
    const font_case fonts[] = {
        {"content/font/Georgia18.txt", {&ascii, &text_bytes}},
        {"content/font/Georgia12Bold.txt", {&ascii, &text_bytes}},
        // The level editor's captions are Windows-1251 texts.
        {"content/font/Arial10.txt", {&ascii, &cyrillic}},
    };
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
// coded beside them. Every asset is the plain one shifted, and everything loads as well.
TEST(content_check, a_coded_installation_holds_every_asset_coded) {
    installation coded(true, true);
    ASSERT_TRUE(coded.generated()) << coded.error();
    const std::string plain = VELMORA_INSTALL_DIR;
    for (const content_asset& asset : content_assets()) {
        const std::string bytes = read_file(plain + "/" + asset.path);
        ASSERT_FALSE(bytes.empty()) << asset.path;
        EXPECT_EQ(read_file(coded.folder() + "/" + asset.path), shifted(bytes, coding_shift)) << asset.path;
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
TEST(content_check, the_registry_loads_every_group_of_the_installation) {
    const std::string folder = VELMORA_INSTALL_DIR;
    ASSERT_EQ(find_install_coding(folder), 1);
    scoped_cwd cwd(folder);
    fixtures::log_capture log;
    coded_data_source::install();
    {
        Sexy::app application;
        application.mArguments = {"--headless", "--root", folder};
        ASSERT_TRUE(application.Init());
        set_particle_host({[&application](const std::string& name) { return application.GetImage(name); },
                           [] { return false; }});
        application.set_particle_manager(new particle_manager(30.0f));
        resource_registry* registry = new resource_registry(&application, "content/resources.xml");
        application.set_resource_registry(registry);

        registry->precache_group("root/init");
        registry->precache_group("root/title");
        registry->declare_group("root/on_demand");
        registry->start_precache("root/game");
        while (registry->precache_step()) {
        }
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
        EXPECT_TRUE(application.GetHeadlessBackend()->mMessageBoxes.empty());
    }
    set_particle_host({});
    release_particle_textures();
    coded_data_source::uninstall();
    coding_flag = 0;
    EXPECT_EQ(log.text().find("ERROR"), std::string::npos) << log.text();
}

} // namespace
