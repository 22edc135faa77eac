// The memory-training field: the bonus stage of face-down stones. The stone map lays the stones,
// each pair of stones gets one face picture; the player turns stones over one at a time, and as
// soon as two lie face up they are compared: two equal faces leave the board, two different ones
// turn back. The level is won when no stone is left and lost when the level clock runs out first.
//
// Built from the level file and "content/level/common.xml", read only in the constructor. It
// shares the level's frame (fields/level_frame.h) and its opening with the match-3 field, shows
// the level's name in the quest letters, and offers tutorial events 12 to 15. The board is
// m_width × m_height stones in index order (y × m_width + x, y = 0 the bottom row), one stone
// m_kernw × m_kernh field units, the board's centre shifted by (m_total_sx, m_total_sy). Times are
// game-clock units, speeds amounts per 10-ms update step.
//
// Source files: construction, level start and detection (game_field_tm.cpp), the frame update
// and the input (_play), the end of the level (_victory), drawing (_draw).
#pragma once

#include "fields/game_field.h"
#include "fields/play_button_override.h"
#include "fields/level_frame.h"
#include "foundation/core/g_array.h"
#include "memory/tm_stone.h"

class g_string;
class gui;
class particle_collection;
struct user_profile;

class game_field_tm : public game_field {
public:
    // Sounds of the stones, by id.
    static constexpr int sound_turn = 40;
    static constexpr int sound_pair = 42;
    static constexpr int sound_no_pair = 18;
    // The memory-training hints: the automatic one, the first turn, the first pair, the first
    // failed pair.
    static constexpr int first_tutorial_event = 12;
    static constexpr int turn_tutorial_event = 13;
    static constexpr int pair_tutorial_event = 14;
    static constexpr int no_pair_tutorial_event = 15;
    static constexpr int last_tutorial_event = 15;

    game_field_tm(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug);
    ~game_field_tm() override;

    // The level factory's constructor function for memory-training levels.
    static game_field* make(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug);

    // Starts turning the stone of column x, row y face up; nothing off the board or for a stone
    // that already shows its face.
    void open_stone(int x, int y);

    // One frame: the stones' glow, turns and pair test once the opening is over, the effects,
    // the tutorial and the letters; the opening until it completes, the fade-in and the clock after.
    void update(float steps) override;
    void draw(Sexy::Graphics* g) override;
    // Lays the stones of the stone map and deals the faces anew; the level clock starts.
    void start_level() override;
    // Input, in normalised coordinates: the pointer hovers a stone, the first button turns it.
    void mouse_move(float x, float y) override;
    void mouse_down(float x, float y, int button, int clicks) override;
    void mouse_up(float, float, int, int) override {}
    // Lost when the level clock runs out, won when no stone is left; the player's profile
    // follows and play gives way to a result group.
    void check_victory() override;
    // Enables hints 12 to 15, and only those, on a level not yet completed whose previous level
    // is one of the first five.
    void auto_detect_stuff(const xml_config* level) override;

    quest_str* get_quest_str() override { return m_quest_str; }
    int get_width() override { return m_width; }
    int get_height() override { return m_height; }
    const char* get_background_image() override;
    float get_field_alpha() override { return m_field_alpha; }
    bool get_activate_map() override { return m_activate_map; }
    void reset_activate_map() override { m_activate_map = false; }
    float get_perc_start() override { return m_perc_start; }
    float get_perc_end() override { return m_perc_end; }
    float get_map_scale() override { return m_map_scale; }
    float get_map_start_scale() override { return m_map_start_scale; }
    void reset_level_start_time() override;
    bool is_debug_level() override { return m_debug_level; }

    // What tests and tools read.
    const g_array<tm_stone>& get_stones() const { return m_stones; }
    int get_face_qty() const { return m_face_images.size(); }
    bool is_establishing_done() const { return m_establishing_done; }
    bool are_stones_busy() const { return m_stones_busy; }
    // The screen pixel of the centre of stone (x, y), as the draw places it.
    float pixel_x_of(int x) const;
    float pixel_y_of(int y) const;

protected:
    // Construction, in the order the constructor runs them.
    void read_board(const xml_config* common);
    void read_faces(const xml_config* level, const xml_config* common);
    void read_interface_override(const xml_config* level);
    void read_look(const xml_config* level, const xml_config* common);
    void read_clock(const xml_config* common);
    void park_interface();
    // The destructor's halves.
    void restore_interface();
    void release_resources();

    // Level start.
    int lay_stones();
    void deal_faces(int stones);
    void show_name();

    // The frame update's parts.
    void update_stones(float steps);
    void turn_stone(tm_stone& s, float steps);
    void test_pair(int index, int* first);
    void update_opening();
    void complete_opening();
    void update_play_display(float steps);
    level_frame frame_view() const;

    // The end of the level.
    void lose_level(gui* ui, user_profile* user);
    void win_level(gui* ui, user_profile* user);
    void log_result(const user_profile* user, const char* verdict) const;
    void leave_play_for(gui* ui, int group, int picture_widget);

    resource_entry* find_resource(const char* name, const char* prefix, bool line_end);
    void release(resource_entry*& entry);
    user_profile* current_user() const;
    // Plays a registry sound once (app::play_sound).
    virtual void play_sound(int id) const;
    float now() const;
    bool on_board(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    int index_of(int x, int y) const { return y * m_width + x; }

    // Board.
    int m_width = 0;
    int m_height = 0;
    float m_kernw = 0.0f;
    float m_kernh = 0.0f;
    float m_total_sx = 0.0f;
    float m_total_sy = 0.0f;

    // Stones.
    g_array<tm_stone> m_stones;
    resource_entry* m_stone_image = nullptr;
    resource_entry* m_image_lightmap = nullptr;
    g_array<resource_entry*> m_face_images;        // a missing picture keeps its index as null
    resource_entry* m_stone_map = nullptr;
    float m_br_alpha_speed = 0.0f;
    float m_brick_scale_speed = 0.0f;
    float m_scale_delay = 0.0f;
    resource_entry* m_rescale_ps = nullptr;
    resource_entry* m_match_ps = nullptr;
    resource_entry* m_match_fly_ps = nullptr;

    // Play state.
    float m_last_pair_time = 0.0f;
    bool m_stones_busy = false;
    bool m_stones_left = true;
    bool m_turn_tutorial_pending = true;
    bool m_match_tutorial_pending = true;
    bool m_mismatch_tutorial_pending = true;
    float m_mouse_x = 0.0f;
    float m_mouse_y = 0.0f;

    // Opening and look.
    bool m_intro_running = true;
    bool m_establishing_done = false;
    float m_establishing_start = 0.0f;
    float m_gui_establishing_delay = 0.0f;
    float m_gui_establishing_bg_time = 1.0f;
    g_string* m_background_name = nullptr;         // owned
    resource_entry* m_background = nullptr;
    float m_background_alpha = 0.0f;
    float m_background_dim = 1.0f;
    resource_entry* m_grid = nullptr;
    float m_grid_alpha = 0.0f;
    float m_gui_grid_dt = 0.0f, m_gui_grid_len = 1.0f;
    resource_entry* m_gui_sphere = nullptr;
    float m_sphere_alpha = 0.0f;
    float m_gui_sphere_dt = 0.0f, m_gui_sphere_len = 1.0f;
    int m_gui_sphere_x = 0, m_gui_sphere_y = 0;
    float m_add_sphere_alpha = 0.0f;
    float m_gui_add_sphere_dt = 0.0f, m_gui_add_sphere_len = 1.0f;
    resource_entry* m_background_decor = nullptr;
    float m_decor_alpha = 0.0f;
    float m_gui_decor_dt = 0.0f, m_gui_decor_len = 1.0f;
    particle_collection* m_sphere_fx = nullptr;    // owned
    float m_gui_sphere_fx_dt = 0.0f;
    bool m_sphere_fx_started = false;
    float m_field_alpha = 0.0f;
    float m_field_overall_alpha_speed = 0.0f;
    resource_entry* m_hole_image = nullptr;
    int m_hole_image_x = 0, m_hole_image_y = 0;
    bool m_gui_override = false;

    // Clock.
    resource_entry* m_gui_clock_image = nullptr;
    float m_gui_clock_angle_start = 0.0f;
    int m_gui_clock_x = 0, m_gui_clock_y = 0;
    float m_gui_clock_dt = 0.0f;
    float m_gui_clock_len = 1.0f;
    float m_gui_clock_start_y = 0.0f;
    float m_clock_alpha = 0.0f;
    float m_clock_angle = 0.0f;

    // Letters.
    quest_str* m_quest_str = nullptr;              // owned

    // Map and run.
    bool m_activate_map = false;
    float m_perc_start = 0.0f;
    float m_perc_end = 0.0f;
    float m_map_scale = 1.0f;
    float m_map_start_scale = 1.0f;
    bool m_debug_level = false;
    float m_level_start_time = 0.0f;

    // Saved interface state: the buttons' images under the override, the play buttons' places,
    // and each news frame's own picture, every one given back by the destructor.
    play_button_override m_button_override;
    struct saved_place {
        bool saved = false;
        int x = 0, y = 0;
    };
    saved_place m_saved_button_pos[4];
    g_string* m_saved_decor_image[4] = {};
};
