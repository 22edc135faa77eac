// Fixtures of the game widget's tests: a headless application on a small installation (an
// interface of 41 groups, the game widget's settings, the shared level tuning, on demand a font
// and the profiles), with the game widget started as at the end of loading; and doubles of the field classes and of the level
// editor that write what the game widget asks of them into one call list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/level_editor.h"
#include "fields/game_field.h"
#include "fields/quest_str.h"
#include "fields/task.h"
#include "foundation/resources/data_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/ImageLib.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "shell_fixtures.h"

namespace game_fixtures {

// What the doubles were asked, in order: "<kind> <call>" ("match3 update", "editor mouse_up").
inline std::vector<std::string> calls;

// How the next double field comes out of its constructor.
struct field_setup {
    bool valid = true;
    bool activate_map = false;
    bool bonus_choice_pending = false;
    bool debug_level = false;
    int bonus_choice_mode = 0;   // 0 none, 1 one new bonus, 2 one of two
    int selected_bonus = 0;
    int offered_bonus[2] = {0, 0};
    int bonus_choice_group = -1;
    bool has_task = false;       // get_task answers a task without tasks of its own
    const char* quest_config = nullptr;   // the field has quest letters of this configuration file
};
inline field_setup next_field;

// A field class of the level factory: the base field with its own time limit, recording the
// virtual calls the game widget makes. Its next level is a name it owns and scrambles when it is
// deleted, so a caller that keeps the pointer past the deletion reads garbage.
class recording_field : public game_field {
public:
    static constexpr float own_time_limit = 6000.0f;

    recording_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug,
                    std::string kind)
        : game_field(app, level, common, debug), m_kind(std::move(kind)), m_setup(next_field) {
        m_valid = m_valid && m_setup.valid;
        m_time_limit = own_time_limit;
        m_next = level ? value(*level, "root/m_next_level") : "";
        m_setup.debug_level = m_setup.debug_level || debug;
        if (m_setup.quest_config)
            m_quest = std::make_unique<quest_str>(app, 100, 100, m_setup.quest_config, 0);
        if (m_setup.has_task)
            m_task = std::make_unique<task>(app, "", 8, 8);
        record("built");
    }
    ~recording_field() override {
        record("deleted");
        m_next.assign(m_next.size(), '#');
    }
    const std::string& kind() const { return m_kind; }
    // The limit start_level saw.
    float started_limit = -1.0f;
    // The normalised position of the last mouse call.
    float mouse_x = 0.0f, mouse_y = 0.0f;

    void update(float steps) override {
        record("update " + std::to_string(int(steps)));
        game_field::update(steps);
    }
    void draw(Sexy::Graphics* /*g*/) override { record("draw"); }
    void start_level() override {
        started_limit = get_time_limit();
        record("start_level");
    }
    const char* get_next_level() const override { return m_next.c_str(); }
    void mouse_move(float x, float y) override { mouse("mouse_move", x, y); }
    void mouse_down(float x, float y, int, int) override { mouse("mouse_down", x, y); }
    void mouse_up(float x, float y, int, int) override { mouse("mouse_up", x, y); }
    bool get_activate_map() override {
        record("get_activate_map");
        return m_setup.activate_map;
    }
    void reset_activate_map() override {
        record("reset_activate_map");
        m_setup.activate_map = false;
    }
    bool is_bonus_choice_pending() override {
        record("is_bonus_choice_pending");
        return m_setup.bonus_choice_pending;
    }
    void show_bonus_choice() override {
        record("show_bonus_choice");
        m_setup.bonus_choice_pending = false;
    }
    void check_victory() override { record("check_victory"); }
    bool is_debug_level() override { return m_setup.debug_level; }
    void run_pending_tutorial() override { record("run_pending_tutorial"); }
    int get_bonus_choice_mode() override { return m_setup.bonus_choice_mode; }
    int get_selected_bonus() override { return m_setup.selected_bonus; }
    int get_hovered_bonus() override { return hovered_bonus; }
    void set_selected_bonus(int which) override { record("set_selected_bonus " + std::to_string(which)); }
    int get_offered_bonus(int which) override { return which == 0 || which == 1 ? m_setup.offered_bonus[which] : -1; }
    int get_bonus_choice_group() override { return m_setup.bonus_choice_group; }
    void load_bonus_state() override { record("load_bonus_state"); }
    void place_bonus(int bonus) override { record("place_bonus " + std::to_string(bonus)); }
    bool use_hint() override {
        record("use_hint");
        return false;
    }
    void fast_unfreeze() override { record("fast_unfreeze"); }
    void shuffle_board() override { record("shuffle_board"); }
    void debug_cycle_object() override { record("debug_cycle_object"); }
    void debug_cycle_colour() override { record("debug_cycle_colour"); }
    void reset_level_start_time() override { record("reset_level_start_time"); }
    int mark_tutorial_time() override {
        record("mark_tutorial_time");
        return game_field::mark_tutorial_time();
    }
    quest_str* get_quest_str() override { return m_quest.get(); }
    task* get_task() override { return m_task.get(); }
    // Whether the next victory test would win the level.
    bool win_forced() const { return m_force_win; }
    void set_hovered_bonus(int which) override { hovered_bonus = which; }
    const char* get_first_bonus_text() override { return "first bonus"; }
    const char* get_second_bonus_text() override { return "second bonus"; }
    int hovered_bonus = 0;

private:
    static std::string value(const xml_config& tree, const char* path) {
        const char* text = tree.get_string(path);
        return text ? text : "";
    }
    void record(const std::string& call) { calls.push_back(m_kind + " " + call); }
    void mouse(const char* call, float x, float y) {
        mouse_x = x;
        mouse_y = y;
        record(call);
    }

    std::string m_kind;
    field_setup m_setup;
    std::unique_ptr<quest_str> m_quest;
    std::unique_ptr<task> m_task;
    std::string m_next;
};

inline game_field* make_match3(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new recording_field(app, level, common, debug, "match3");
}
inline game_field* make_memory(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new recording_field(app, level, common, debug, "memory");
}

// The level editor, shown or not as `visible` says.
class recording_editor : public level_editor {
public:
    static inline bool visible = false;

    bool is_visible() override { return visible; }
    void update(float) override { calls.push_back("editor update"); }
    void draw(Sexy::Graphics*) override { calls.push_back("editor draw"); }
    void mouse_move(int, int) override { calls.push_back("editor mouse_move"); }
    void mouse_drag(int, int) override { calls.push_back("editor mouse_drag"); }
    void mouse_down(int, int, int, int) override { calls.push_back("editor mouse_down"); }
    void mouse_up(int, int, int, int) override { calls.push_back("editor mouse_up"); }
    void mouse_wheel(int) override { calls.push_back("editor mouse_wheel"); }
    void key_down(int key) override { calls.push_back("editor key_down " + std::to_string(key)); }
    void key_up(int key) override { calls.push_back("editor key_up " + std::to_string(key)); }
    void button_depress(int id) override { calls.push_back("editor button_depress " + std::to_string(id)); }
    bool allow_key(int, int) override { return true; }
    // The checkpoints as the editor's table holds them.
    static inline std::vector<float> positions;
    float get_map_position(int level) override {
        return level >= 0 && level < int(positions.size()) ? positions[size_t(level)] : 0.0f;
    }
    void set_map_position(int level, float fraction) override {
        calls.push_back("editor set_map_position " + std::to_string(level) + " " + std::to_string(fraction));
        if (level >= 0 && level < int(positions.size()))
            positions[size_t(level)] = fraction;
    }
    void save_levels() override { calls.push_back("editor save_levels"); }
};

inline level_editor* make_editor(Sexy::app*) {
    return new recording_editor();
}

// The interface: groups 0 to 40; 31 holds the one-button message box, 21 the two-button one;
// group 0 is entered at the start. The widgets, by group, that the game widget itself fills:
// the welcome label (0), the name entry's list and edit field (9), the score tables with the
// three buttons hidden on a new high score (16), the level selection (24), the bonus choice (25)
// and the box's label.
inline std::string interface_file() {
    auto widget = [](int w, int type, int id, const std::string& more = "") {
        return "    <widget_" + std::to_string(w) + " type=\"" + std::to_string(type) + "\" id=\"" +
               std::to_string(id) + "\" x=\"10\" y=\"10\" w=\"100\" h=\"20\" " + more + "/>\n";
    };
    std::vector<std::string> widgets(41);
    widgets[0] = widget(0, 7, 65535);
    widgets[9] = widget(0, 5, 52, "fnt=\"font/plain.txt\"") + widget(1, 2, 63);
    int w = 0;
    for (int row = 0; row < 10; ++row)
        for (int id : {16050, 16150, 17050, 17150})
            widgets[16] += widget(w++, 7, id + 10 * row);
    for (int id : {16030, 239000, 16020})
        widgets[16] += widget(w++, 1, id);
    w = 0;
    for (int i = 0; i < 50; ++i)
        widgets[24] += widget(w++, 1, 24040 + i);
    for (int j = 0; j < 10; ++j)
        widgets[24] += widget(w++, 7, 24110 + j);
    // The bonus choice: its text, the two widgets of each offered bonus side by side from
    // (100, 200), 50 pixels square, and their two frames.
    widgets[25] = widget(0, 7, 26050);
    w = 1;
    for (int id : {26830, 26831, 26860, 26861, 26671, 26672}) {
        widgets[25] += "    <widget_" + std::to_string(w) + " type=\"7\" id=\"" + std::to_string(id) + "\" x=\"" +
                       std::to_string(100 * w) + "\" y=\"200\" w=\"50\" h=\"50\" force_clip=\"1\"/>\n";
        ++w;
    }
    widgets[31] = widget(0, 7, 72012) + widget(1, 1, 72011);
    std::string groups;
    for (int g = 0; g <= 40; ++g) {
        const std::string& list = widgets[size_t(g)];
        const size_t count = std::count(list.begin(), list.end(), '\n');
        groups += "  <group_" + std::to_string(g) + " widgets_qty=\"" + std::to_string(count) + "\">\n" + list +
                  "  </group_" + std::to_string(g) + ">\n";
    }
    return "<?xml version=\"1.0\"?>\n<root group_fade_speed=\"0.1\" groups_qty=\"41\" start_group=\"0\"\n"
           "      mb_group_one_button=\"31\" mb_group_two_button=\"21\">\n" +
           groups + "</root>\n";
}

// The profile file: no players, or the one player Ada; a local table of 10000 down to 1000.
inline std::string profile_file(bool with_player) {
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += " name_" + std::to_string(i) + "=\"Row " + std::to_string(i) + "\" score_" + std::to_string(i) +
                "=\"" + std::to_string((10 - i) * 1000) + "\"";
    return std::string("<?xml version=\"1.0\"?>\n<root user_qty=\"") + (with_player ? "1" : "0") +
           "\" last_user=\"0\">\n" +
           (with_player ? "  <user_0 name=\"Ada\" next_level=\"content/level/a.xml\"/>\n" : "") +
           "  <local_scores" + rows + "/>\n</root>\n";
}

inline const char texts_xml[] =
    "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"3\">\n"
    "  <0 id=\"ID_TXT_NEW_PLAYER\" text=\"Player\"/>\n"
    "  <1 id=\"ID_WELCOME\" text=\"Welcome\"/>\n"
    "  <2 id=\"ID_TXT_NEW_HSCORES\" text=\"A new high score!\"/>\n</root>\n";

inline const char common_xml[] =
    "<?xml version=\"1.0\"?>\n<root m_fnt=\"content/font/none.txt\" lose_additional_time=\"100\"/>\n";

// A level file with these attributes of root.
inline std::string level_file(const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<root " + attributes + "/>\n";
}

// The game widget's settings with these attributes of root.
inline std::string game_file(const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<root " + attributes + ">\n  <quest_text str_qty=\"0\"/>\n</root>\n";
}

// A headless application on a plain installation whose loading has just ended: the game widget
// exists, is in the widget manager and has made the interface. The field classes and the editor
// are the recording doubles.
class game_test : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        next_field = {};
        recording_editor::visible = false;
        recording_editor::positions.assign(50, 0.0f);
        Sexy::game::set_field_maker(Sexy::game::match3_class, make_match3);
        Sexy::game::set_field_maker(Sexy::game::memory_class, make_memory);
        Sexy::game::set_level_editor_maker(make_editor);
        m_folder.write("content/gui.xml", interface_file());
        m_folder.write("content/game.xml", game_file("cheats=\"0\""));
        m_folder.write("content/level/common.xml", common_xml);
        m_folder.write("content/text.xml", texts_xml);
    }
    void TearDown() override {
        m_app.reset();
        m_log.reset();
        m_start.reset();
        Sexy::game::set_field_maker(Sexy::game::match3_class, nullptr);
        Sexy::game::set_field_maker(Sexy::game::memory_class, nullptr);
        Sexy::game::set_level_editor_maker(nullptr);
    }

    // Starts the application and its game widget; with `services` as the loading hook leaves
    // them: a resource registry holding the interface's font, and the profiles of save/user.xml
    // (no player, or Ada).
    Sexy::game* start(bool services = false, bool with_player = false) {
        m_start = std::make_unique<shell_fixtures::program_start>(
            m_folder.path(), std::vector<std::string>{"--headless", "--root", m_folder.path()});
        set_coding_flag(1);   // as WinMain leaves it for a plain installation
        m_log = std::make_unique<fixtures::log_capture>();
        m_app = std::make_unique<Sexy::app>();
        EXPECT_TRUE(m_app->Init());
        if (services) {
            if (!m_particle_names.empty())
                m_app->set_particle_manager(new particle_manager(30.0f));
            write_font();
            m_folder.write("save/user.xml", profile_file(with_player));
            m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
            m_app->get_resource_registry()->precache_group("root/init");
            const std::string profiles = m_folder.path() + "/save/user.xml";
            m_app->set_profile_manager(new profile_manager(m_app.get(), profiles.c_str(), "content/artifact.xml", 1.0f, 1.0f));
        }
        m_app->start_game();
        return m_app->get_game();
    }
    // A one-glyph image font and the resources file whose group "root/init" holds it, with the
    // particle files of m_particle_names, the images of m_images and the same font under the
    // names of m_font_names.
    void write_font() {
        ImageLib::Image image;
        image.mWidth = image.mHeight = 4;
        image.mBits.assign(16, 0xFFFFFFFFu);
        std::filesystem::create_directories(std::filesystem::path(m_folder.path()) / "font");
        ASSERT_TRUE(ImageLib::SavePng(image, m_folder.path() + "/font/plain.png"));
        m_folder.write("font/plain.txt", "font-v1\nimage font/plain.png\nascent 3\nheight 4\ng 65 0 0 2 2 0 0 3\n");
        std::string entries = "    <0 name=\"font/plain.txt\" type=\"2\"/>\n";
        int n = 1;
        for (const std::string& name : m_font_names) {
            m_folder.write(name, "font-v1\nimage font/plain.png\nascent 3\nheight 4\ng 65 0 0 2 2 0 0 3\n");
            entries += "    <" + std::to_string(n++) + " name=\"" + name + "\" type=\"2\"/>\n";
        }
        for (const std::string& name : m_particle_names)
            entries += "    <" + std::to_string(n++) + " name=\"" + name + "\" type=\"4\"/>\n";
        for (const fixture_image& i : m_images) {
            ImageLib::Image solid;
            solid.mWidth = i.width;
            solid.mHeight = i.height;
            solid.mBits.assign(size_t(i.width * i.height), i.colour);
            const std::filesystem::path file = std::filesystem::path(m_folder.path()) / i.name;
            std::filesystem::create_directories(file.parent_path());
            ASSERT_TRUE(ImageLib::SavePng(solid, file.string()));
            entries += "    <" + std::to_string(n++) + " name=\"" + i.name + "\" type=\"1\" rows=\"" +
                       std::to_string(i.rows) + "\" cols=\"" + std::to_string(i.cols) + "\"/>\n";
        }
        m_folder.write("content/resources.xml", "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"" +
                                                std::to_string(n) + "\">\n" + entries + "  </init>\n</root>\n");
    }
    // An image of one colour for the resources file.
    struct fixture_image {
        std::string name;
        uint32_t colour;
        int width, height;
        int rows = 1, cols = 1;
    };
    std::vector<fixture_image> m_images;
    // Further names of the one-glyph font.
    std::vector<std::string> m_font_names;
    // Particle files for the resources file, which the test writes; with any, the application
    // has a particle manager.
    std::vector<std::string> m_particle_names;
    profile_manager* profiles() const { return m_app->get_profile_manager(); }
    user_profile* user(int i) const { return profiles()->get_user(i); }
    // Makes `group` the current group, as a screen change does.
    void enter(int group) {
        gui* ui = game()->get_gui();
        const int old = ui->get_group();
        ui->set_group_disabled(old, true);
        ui->set_group_visible(group, true);
        ui->set_group_disabled(group, false);
    }
    Sexy::game* game() const { return m_app->get_game(); }
    recording_field* field() const { return dynamic_cast<recording_field*>(game()->get_field()); }
    std::string log() const { return m_log ? m_log->text() : ""; }

    shell_fixtures::installation m_folder{false};
    std::unique_ptr<shell_fixtures::program_start> m_start;
    std::unique_ptr<fixtures::log_capture> m_log;
    std::unique_ptr<Sexy::app> m_app;
};

} // namespace game_fixtures
