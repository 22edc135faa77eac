// Fixtures of the level helpers' tests (ghosts, tasks, the combo meter): a headless application
// with a particle manager and a registry of two particle effects (one that runs until stopped, one
// burst) and an establish animation of four cels over 40 game-clock units; and a board field that
// the game widget holds as its field, so that the helpers reach it as they reach a real one. The
// board answers the helpers' questions from plain per-cell flags and writes the calls that change
// something into one list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fields/game_field.h"
#include "fields/ghost_manager.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "platform/graphics/ImageLib.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "tests/foundation/particle_fixtures.h"
#include "tests/shell/game_fixtures.h"

namespace helper_fixtures {

// Cell i of a W × H board stands at screen pixel (100 + 50 x, 400 - 50 y), y = 0 the bottom row.
constexpr int pitch = 50;
constexpr int left = 100;
constexpr int bottom = 400;

struct board_cell {
    bool exploded = false, letter = false, stone = false, locked = false, mark = false;
    bool activated = false, removing = false, falling = false, pending = false, matched = false;
    intptr_t highlight = 0;
};

// The size of the next board.
inline int next_width = 4, next_height = 4;

class board_field : public game_field {
public:
    board_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug)
        : game_field(app, level, common, debug), width(next_width), height(next_height),
          cells(size_t(next_width * next_height)) {}
    ~board_field() override { delete ghosts; }

    int width, height;
    std::vector<board_cell> cells;
    std::vector<std::string> calls;
    ghost_manager* ghosts = nullptr;   // owned once set
    int active_bonus = -1;
    bool frozen = false, in_motion = false;
    // A knock-out under a letter lets the letter fall into the cell: the way the real board closes
    // the gap.
    bool letters_fall = true;

    board_cell* at(int x, int y) { return x >= 0 && y >= 0 && x < width && y < height ? &cells[size_t(y * width + x)] : nullptr; }
    board_cell* at_pixel(int px, int py) {
        const int x = (px - left + pitch / 2) / pitch, y = (bottom - py + pitch / 2) / pitch;
        return px - left + pitch / 2 < 0 || bottom - py + pitch / 2 < 0 ? nullptr : at(x, y);
    }
    static int pixel_x(int x) { return left + pitch * x; }
    static int pixel_y(int y) { return bottom - pitch * y; }
    int row_of_letter() const {
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].letter)
                return int(i) / width;
        return -1;
    }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    int get_width() override { return width; }
    int get_height() override { return height; }
    int get_cell_x(int i) override { return i >= 0 && i < width * height ? pixel_x(i % width) : 0; }
    int get_cell_y(int i) override { return i >= 0 && i < width * height ? pixel_y(i / width) : 0; }
    ghost_manager* get_ghost_manager() override { return ghosts; }
    void clear_cell_highlights() override {
        for (board_cell& c : cells)
            c.highlight = 0;
    }
    void highlight_cell_at(int x, int y, intptr_t value) override {
        if (board_cell* c = at_pixel(x, y))
            c->highlight = value;
    }
    bool is_exploded_at(int x, int y) override { return at_pixel(x, y) && at_pixel(x, y)->exploded; }
    bool is_letter_at(int x, int y) override { return at_pixel(x, y) && at_pixel(x, y)->letter; }
    bool hit_cell_below_at(int x, int y, int* out_x, int* out_y, bool) override {
        board_cell* c = at_pixel(x, y);
        const int cy = (bottom - y + pitch / 2) / pitch;
        if (!c || cy == 0)
            return false;
        *out_x = pixel_x((x - left + pitch / 2) / pitch);
        *out_y = pixel_y(cy - 1);
        return true;
    }
    void activate_cell_at(int x, int y, int stamp) override {
        calls.push_back("activate_cell_at " + std::to_string((x - left + pitch / 2) / pitch) + " " +
                        std::to_string((bottom - y + pitch / 2) / pitch) + " " + std::to_string(stamp));
        board_cell* c = at_pixel(x, y);
        board_cell* above = at_pixel(x, y - pitch);
        if (letters_fall && c && above && above->letter) {
            above->letter = false;
            c->letter = true;
        }
    }
    void get_field_rect(int* l, int* t, int* r, int* b) override {
        *l = pixel_x(0);
        *t = pixel_y(height - 1);
        *r = pixel_x(width - 1);
        *b = pixel_y(0);
    }
    bool has_letters() override { return row_of_letter() >= 0; }
    void get_first_letter_cell(int* x, int* y) override {
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].letter) {
                *x = pixel_x(int(i) % width);
                *y = pixel_y(int(i) / width);
                return;
            }
    }
    void get_nearest_letter_cell(int, int, int* x, int* y) override { get_first_letter_cell(x, y); }
    bool is_any_cell_in_motion() override { return in_motion; }
    void show_tutorial_event(int index) override { calls.push_back("show_tutorial_event " + std::to_string(index)); }
    void scare_ghosts() override {
        calls.push_back("scare_ghosts");
        if (ghosts)
            ghosts->scare_all();
    }
    int get_active_bonus() override { return active_bonus; }
    bool is_frozen() override { return frozen; }
    void set_bonus_target(int x, int y) override {
        calls.push_back("set_bonus_target " + std::to_string(x) + " " + std::to_string(y));
    }
    void apply_bonus(int b) override { calls.push_back("apply_bonus " + std::to_string(b)); }
    void fire_task_bonus() override { calls.push_back("fire_task_bonus"); }
    int spawn_bonus_in_cell(int category, int cell, bool hold) override {
        calls.push_back("spawn_bonus_in_cell " + std::to_string(category) + " " + std::to_string(cell) + " " +
                        std::to_string(int(hold)));
        return 0;
    }
    bool is_cell_stone(int x, int y) override { return at(x, y) && at(x, y)->stone; }
    bool is_cell_locked(int x, int y) override { return at(x, y) && at(x, y)->locked; }
    bool get_cell_mark(int x, int y) override { return at(x, y) && at(x, y)->mark; }
    void set_cell_mark(int x, int y, bool value) override {
        if (board_cell* c = at(x, y))
            c->mark = value;
    }
    bool is_cell_activated(int x, int y) override { return at(x, y) && at(x, y)->activated; }
    bool is_cell_removing(int x, int y) override { return at(x, y) && at(x, y)->removing; }
    bool is_cell_falling(int x, int y) override { return at(x, y) && at(x, y)->falling; }
    bool is_cell_explosion_pending(int x, int y) override { return at(x, y) && at(x, y)->pending; }
    bool is_cell_matched(int x, int y) override { return at(x, y) && at(x, y)->matched; }
};

inline game_field* make_board(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new board_field(app, level, common, debug);
}

constexpr float t0 = 60000.0f;

// The ghost file of the tests: type 0 the board's spirit, type 1 the task's wisp (both with the
// endless effect as body and the burst as death effects), type 2 one without a body.
inline std::string ghost_file(const std::string& root_attributes = "fear_check_size=\"1\" fear_check_step=\"20\"") {
    return "<?xml version=\"1.0\"?>\n<root " + root_attributes +
           " lfall_max_count=\"2\" qty=\"3\">\n"
           "  <0 name=\"spirit\" base_ps=\"ps/endless.ps\" sec_ps=\"ps/endless.ps\" speed=\"0.01\" fear_speed_mul=\"2\""
           " spline_points=\"4\" kill_ps_0=\"ps/burst.ps\" kill_ps_1=\"ps/burst.ps\" kill_ps_2=\"ps/burst.ps\"/>\n"
           "  <1 name=\"wisp\" base_ps=\"ps/endless.ps\" sec_ps=\"ps/endless.ps\" speed=\"0.02\" fear_speed_mul=\"2\""
           " spline_points=\"3\" kill_ps_0=\"ps/burst.ps\" kill_ps_1=\"ps/burst.ps\" kill_ps_2=\"ps/burst.ps\"/>\n"
           "  <2 name=\"bodiless\" sec_ps=\"ps/endless.ps\" speed=\"0.01\"/>\n"
           "</root>\n";
}

class helper_test : public game_fixtures::game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        next_width = next_height = 4;
        ImageLib::Image cels;
        cels.mWidth = 40;
        cels.mHeight = 10;
        cels.mBits.assign(400, 0xFFFFFFFFu);
        ASSERT_TRUE(ImageLib::SavePng(cels, m_folder.path() + "/est.png"));
        m_folder.write("content/resources.xml",
                       "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"3\">\n"
                       "    <0 name=\"ps/endless.ps\" type=\"4\" custom_render=\"1\"/>\n"
                       "    <1 name=\"ps/burst.ps\" type=\"4\"/>\n"
                       "    <2 name=\"est.png\" type=\"1\" rows=\"1\" cols=\"4\" anim_type=\"2\" anim_speed=\"0.1\"/>\n"
                       "  </init>\n</root>\n");
        m_folder.write("content/level/ghost.xml", ghost_file());
        m_folder.write("content/level/a.xml", game_fixtures::level_file("m_class_type=\"0\""));
        Sexy::game::set_field_maker(Sexy::game::match3_class, make_board);
    }
    // The game with a board of width × height as its field, at game time t0.
    board_field* board(int width = 4, int height = 4) {
        next_width = width;
        next_height = height;
        return static_cast<board_field*>(load_field());
    }
    // The game with a new field of the level "content/level/a.xml", at game time t0.
    game_field* load_field() {
        if (!m_app) {
            start();
            // Written as the started game reads data files.
            std::filesystem::create_directories(m_folder.path() + "/ps");
            EXPECT_TRUE(particle_file_writer(fixtures::still_header()).save((m_folder.path() + "/ps/endless.ps").c_str()));
            ps_header burst = fixtures::still_header();
            burst.m_duration = 0.05f;
            EXPECT_TRUE(particle_file_writer(burst).save((m_folder.path() + "/ps/burst.ps").c_str()));
            m_app->set_particle_manager(new particle_manager(30.0f));
            m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
            m_app->get_resource_registry()->precache_group("root/init");
        }
        m_app->set_game_time(t0);
        EXPECT_TRUE(game()->load_level("content/level/a.xml", false, false));
        return game()->get_field();
    }
    // The board with the ghosts of the ghost file.
    board_field* haunted(int width = 4, int height = 4) {
        board_field* b = board(width, height);
        b->ghosts = new ghost_manager(m_app.get(), "content/level/ghost.xml");
        return b;
    }
    Sexy::game* game() const { return m_app->get_game(); }
    void advance(float units) { m_app->set_game_time(m_app->get_game_time() + units); }
    particle_manager* particles() const { return m_app->get_particle_manager(); }
};

} // namespace helper_fixtures
