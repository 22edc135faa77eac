// The play field: the base of every kind of level and, used as it stands, a plain field (a blue
// diagnostic screen that is never won or lost); the level factory makes none for a level file.
//
// The game widget owns exactly one field at a time and drives it only through the virtual
// operations below, in their fixed order, and the few plain members beside them; it never knows
// which kind of field it holds. A field is built from two configuration trees, the level file and
// "content/level/common.xml", which it reads only inside its constructor: the caller deletes both
// as soon as the constructor returns. The caller then asks is_valid, starts a valid field and
// deletes an invalid one, always through the virtual destructor.
//
// Units: times are game-clock units (hundredths of a second of app::get_game_time); "steps" is a
// frame's number of 10-ms update steps. Positions are cell coordinates (x from the left, y = 0 the
// bottom row) unless marked "screen" (window pixels) or "normalised" (x from -1 at the left edge
// to 1 at the right, y from 0.75 at the top to -0.75 at the bottom).
#pragma once
#include <cstdint>

#include "fields/effect_list.h"
#include "fields/field_effects.h"
#include "fields/tutorial_event.h"
#include "foundation/core/g_array.h"

class artiman;
class g_string;
class ghost_manager;
class quest_str;
class task;
class xml_config;
struct resource_entry;

namespace Sexy {
class app;
class Graphics;
}

class game_field {
public:
    // A level counts as untimed from this limit on (12 hours).
    static constexpr float untimed_limit = 4320000.0f;

    // Builds the field from the level tree and the common tree, read only here. Valid when both
    // trees were given; the base ignores the debug flag.
    game_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug);
    game_field(const game_field&) = delete;
    game_field& operator=(const game_field&) = delete;

    // Plain members.
    bool is_valid() const { return m_valid; }
    void add_score(int n) { m_level_score += n; }
    int get_level_score() const { return m_level_score; }
    // Level score 0 and the level clock started now.
    void reset_level_timer();
    // Moves the level clock's start by dt, into the future too.
    void shift_start_time(float dt) { m_timer_start += dt; }
    // Moves the start by dt, never past the present game time.
    void shift_start_time_clamped(float dt);
    // The elapsed part of the limit, not clamped; 0 for an untimed level or a limit of about 0.
    float get_time_fraction() const;
    // The limit less the elapsed time; negative once the limit has passed.
    float get_time_left() const;
    float get_time_to_fail() const { return get_time_left(); }
    float get_time_limit() const { return m_time_limit; }
    void set_time_limit(float limit) { m_time_limit = limit; }
    // The next victory test wins the level.
    void force_win() { m_force_win = true; }
    // Every frame in play: the level's start box, once per level, when the level has one.
    void show_miniscenario();
    // When a level ends: the level's end box, when the level has one.
    void show_post_miniscenario();
    // The end box's button: the level clock restarts and the group under the box returns.
    void close_post_miniscenario();
    // The cheat brush: the bonus kind and the brick colour that the debug keys cycle.
    int get_debug_object() const { return m_debug_object; }
    int get_debug_colour() const { return m_debug_colour; }

    // Floating scores: "+value" drifting from a normalised point and fading out.
    void add_float_score(float x, float y, int value);
    // Moves and fades them by `steps` update steps; the spent ones go.
    void update_float_scores(float steps);
    void draw_float_scores(Sexy::Graphics* g);
    void clear_float_scores();
    // A particle effect flying from one screen point to another over `duration` (negative: the
    // field's default flight time; at least 1), in an arc 75 pixels high unless `straight`.
    // Nothing for a null entry.
    void add_fly_effect(resource_entry* particles, int from_x, int from_y, int to_x, int to_y, int duration,
                        bool straight);
    // Moves every flight; a finished one stops emitting and goes once its particles are gone.
    void update_fly_effects();
    // Removes every flight's particles at once and forgets the flights.
    void clear_fly_effects();
    // A full-screen image centred on a screen point, from `delay` on for `duration` (negative: the
    // field's default), scaling and fading between the two values; `alpha_factor` (the caller's,
    // may be null) multiplies its alpha; in peak mode the alpha runs to its end value at the
    // fraction `peak` of its life and back. Nothing for a null entry.
    void add_fs_image(resource_entry* image, int x, int y, float scale_from, float scale_to, float alpha_from,
                      float alpha_to, bool additive, const float* alpha_factor, bool peak_mode, int duration,
                      int delay, float peak);
    void update_fs_images(float steps);
    void draw_fs_images(Sexy::Graphics* g);
    // A flash of the whole screen in a colour, from `delay` on, rising to alpha `a` at half its
    // life and falling back.
    void add_screen_flash(int delay, int r, int g, int b, int a);
    void update_screen_flashes(float steps);
    void draw_screen_flashes(Sexy::Graphics* g);
    // Read the two effect times from the common tree; nothing for null.
    void init_fs_images(const xml_config* common);
    void init_screen_flashes(const xml_config* common);
    void free_fs_images() { m_fs_images.clear(); }
    void free_screen_flashes() { m_screen_flashes.clear(); }
    // What the lists hold now.
    const effect_list<float_score>& get_float_scores() const { return m_float_scores; }
    const effect_list<fly_effect>& get_fly_effects() const { return m_fly_effects; }
    const effect_list<fs_image>& get_fs_images() const { return m_fs_images; }
    const effect_list<screen_flash>& get_screen_flashes() const { return m_screen_flashes; }

    // Tutorial events: read from the common tree (nothing when a tree is null), and freed with
    // the box's widgets put back where they were.
    void load_tutorial(const xml_config* level, const xml_config* common);
    void free_tutorial();
    const g_array<tutorial_event>& get_tutorial_events() const { return m_tutorial_events; }
    int get_tutor_group() const { return m_tutor_group; }
    int get_current_tutorial_event() const { return m_current_tutorial_event; }
    int get_tutorial_time() const { return m_tutorial_time; }

    // The virtual operations, in the order every field class keeps.
    virtual void update_tutorial(float steps);                         // automatic tutorial events
    virtual ~game_field();                                             // frees all, saves the profiles
    virtual void update(float steps);                                  // one frame of play
    virtual void draw(Sexy::Graphics* g);
    virtual void start_level();                                        // also a restart
    virtual void drop_gems() {}
    virtual void shuffle_board() {}
    virtual const char* get_level_file() const;                        // null when it has none
    virtual const char* get_next_level() const;                        // null when missing
    virtual const char* get_prev_level() const;                        // null when missing
    virtual void mouse_move(float /*x*/, float /*y*/) {}               // normalised
    virtual void mouse_down(float /*x*/, float /*y*/, int /*button*/, int /*clicks*/) {}
    virtual void mouse_up(float /*x*/, float /*y*/, int /*button*/, int /*clicks*/) {}
    virtual int get_moves_qty() { return 0; }                          // moves on the board
    virtual bool start_hint() { return false; }
    virtual bool use_hint() { return false; }
    virtual quest_str* get_quest_str() { return nullptr; }
    virtual task* get_task() { return nullptr; }
    virtual void set_cell_mark(int /*x*/, int /*y*/, bool /*value*/) {}
    virtual bool get_cell_mark(int /*x*/, int /*y*/) { return false; }
    virtual bool is_cell_activated(int /*x*/, int /*y*/) { return false; }
    virtual bool is_cell_removing(int /*x*/, int /*y*/) { return false; }
    virtual bool is_cell_falling(int /*x*/, int /*y*/) { return false; }
    virtual bool is_cell_explosion_pending(int /*x*/, int /*y*/) { return false; }
    virtual bool is_cell_matched(int /*x*/, int /*y*/) { return false; }
    // -1 when the cell refuses the bonus.
    virtual int spawn_bonus_in_cell(int /*category*/, int /*cell*/, bool /*hold*/) { return 0; }
    virtual int get_active_bonus() { return 0; }                       // -1 none
    virtual void set_bonus_target(int /*x*/, int /*y*/) {}             // screen
    virtual void apply_bonus(int /*bonus_type*/) {}
    virtual bool is_cell_stone(int /*x*/, int /*y*/) { return false; }
    virtual bool is_cell_locked(int /*x*/, int /*y*/) { return false; }
    virtual int get_width() { return 0; }                              // cells
    virtual int get_height() { return 0; }
    virtual int get_cell_x(int /*cell*/) { return 0; }                 // screen
    virtual int get_cell_y(int /*cell*/) { return 0; }
    virtual ghost_manager* get_ghost_manager() { return nullptr; }
    virtual void clear_cell_highlights() {}
    // value is wide enough for the ghost pointer that a ghost leaves on the cell it covers.
    virtual void highlight_cell_at(int /*x*/, int /*y*/, intptr_t /*value*/) {}   // screen
    virtual artiman* get_artiman() { return nullptr; }
    virtual bool is_cell_exploded(int /*x*/, int /*y*/) { return false; }
    virtual bool is_exploded_at(int /*x*/, int /*y*/) { return false; }          // screen
    virtual bool is_letter_at(int /*x*/, int /*y*/) { return false; }            // screen
    // The cell below a screen point; the outputs are written only when both are given.
    virtual bool hit_cell_below_at(int /*x*/, int /*y*/, int* /*cell_x*/, int* /*cell_y*/,
                                   bool /*activate*/) {
        return false;
    }
    virtual void activate_cell_at(int /*x*/, int /*y*/, int /*stamp*/) {}        // screen
    // The board's rectangle in screen pixels; the base leaves the outputs alone.
    virtual void get_field_rect(int* /*left*/, int* /*top*/, int* /*right*/, int* /*bottom*/) {}
    virtual void scare_ghosts() {}
    virtual void set_dim_alpha(float /*alpha*/) {}                     // 0 to 1
    virtual bool is_last_level() { return false; }
    virtual void fire_task_bonus() {}
    virtual bool is_frozen() { return false; }
    virtual void calc_level_stats(bool /*lost*/) {}
    virtual const char* get_background_image() { return nullptr; }
    virtual int get_quest_str_text_num() const { return m_quest_str_text_num; }
    virtual float get_field_alpha() { return 1.0f; }                   // 0 to 1
    virtual bool get_activate_map() { return false; }                  // show the map first
    virtual void reset_activate_map() {}
    virtual float get_perc_start() { return 0.0f; }                    // fractions of the map path
    virtual float get_perc_end() { return 0.0f; }
    virtual float get_map_scale() { return 0.0f; }
    virtual float get_map_start_scale() { return 0.0f; }
    virtual void reset_level_start_time() {}
    // Opens the tutorial box with event `index` when it is enabled and the player wants hints.
    virtual void show_tutorial_event(int index);
    // Enables the event and stamps the tutorial time; bad indices are ignored.
    virtual void enable_tutorial_event(int index);
    virtual void disable_tutorial_event(int index);
    virtual bool is_tutorial_event_enabled(int index);                 // false for a bad index
    virtual int mark_tutorial_time();                                  // stamps and returns it
    virtual bool is_debug_level() { return false; }
    virtual void fast_unfreeze() {}
    virtual bool has_letters() { return false; }
    virtual void check_victory() {}                                    // ends the level when due
    virtual void show_bonus_choice() {}
    virtual bool is_bonus_choice_pending() { return false; }
    virtual int get_bonus_choice_group() { return -1; }                // -1 none
    virtual int get_selected_bonus() { return 0; }                     // 0 first, 1 second offer
    virtual void set_selected_bonus(int /*which*/) {}
    virtual int get_hovered_bonus() { return 0; }                      // -1 none
    virtual void set_hovered_bonus(int /*which*/) {}
    virtual const char* get_first_bonus_text() { return nullptr; }
    virtual const char* get_second_bonus_text() { return nullptr; }
    virtual int get_bonus_choice_mode() { return 0; }                  // 0 none, 1 one new, 2 one of two
    virtual int get_offered_bonus(int /*which*/) { return 0; }
    virtual void run_pending_tutorial() {}
    virtual void load_bonus_state() {}
    virtual void auto_detect_stuff(const xml_config* /*level*/) {}
    // Screen positions of letter cells; the outputs are written only when both are given.
    virtual void get_first_letter_cell(int* x, int* y);
    virtual void get_nearest_letter_cell(int x, int y, int* out_x, int* out_y);
    virtual bool is_any_cell_in_motion() { return false; }
    virtual bool is_any_cell_activated() { return false; }
    virtual void set_start_bonus(int /*bonus_type*/) {}
    virtual void place_bonus(int /*bonus_type*/) {}
    virtual void debug_cycle_object() {}
    virtual void debug_cycle_colour() {}
    virtual void debug_ldfx() {}

protected:
    // Once per frame in the derived updates: the clock warning's pulse over the last
    // m_clock_warning_min of a level, with sound 30 once per pulse. With `urgent_repeats` the
    // sound repeats more the less time is left (the memory-training field's tick).
    void update_clock_warning(bool urgent_repeats);

    bool m_first_frame = true;
    effect_list<fs_image> m_fs_images;
    int m_fs_img_time = 0;                  // default duration of a full-screen image
    effect_list<screen_flash> m_screen_flashes;
    int m_scr_flash_time = 0;               // lifetime of a screen flash
    Sexy::app* m_app = nullptr;
    bool m_valid = false;
    g_string* m_name = nullptr;             // owned; the text of the level's name id
    g_string* m_level_file = nullptr;       // owned
    g_string* m_next_level = nullptr;       // owned
    g_string* m_prev_level = nullptr;       // owned
    resource_entry* m_font = nullptr;       // held with one reference
    effect_list<float_score> m_float_scores;
    float m_fscore_speed_x = 0.0f;          // floating scores: drift and alpha loss per step
    float m_fscore_speed_y = 0.0f;
    float m_fscore_speed_a = 0.0f;
    effect_list<fly_effect> m_fly_effects;
    int m_fpar_time = 0;                    // default flight time of a fly effect
    int m_level_score = 0;
    float m_time_limit = 60000.0f;
    float m_timer_start = 0.0f;             // game time at which the level clock started
    float m_lose_additional_time = 0.0f;
    bool m_force_win = false;
    bool m_clock_warning = false;
    float m_clock_warning_min = 0.0f;       // time left below which the warning pulses
    float m_clock_warning_speed = 1.0f;
    float m_clock_warning_alpha = 0.0f;
    float m_clock_warning_alpha_max = 1.0f;
    bool m_clock_warning_armed = true;
    g_array<tutorial_event> m_tutorial_events;   // with their owned texts
    int m_tutor_group = -1;                 // the interface group of the tutorial box
    int m_tutor_line_r = 0, m_tutor_line_g = 0, m_tutor_line_b = 0, m_tutor_line_a = 0;
    int m_tutorial_time = 0;                // game time, truncated
    // Where the interface file put the tutorial box's text (25003), check box (25004) and frame
    // (25005); each event's box stands offset from there. Only a stored home is put back.
    struct widget_home {
        int x = 0, y = 0;
        bool stored = false;
    };
    widget_home m_tutor_widget_home[3];
    int m_current_tutorial_event = -1;
    bool m_miniscenario_pending = true;
    g_string* m_miniscenario_text = nullptr;       // owned; "" when the level has none
    int m_saved_group = -1;                 // the group under the end box
    g_string* m_post_miniscenario_text = nullptr;  // owned; "" when the level has none
    int m_quest_str_text_num = 0;
    int m_debug_object = 0;
    int m_debug_colour = 2;

private:
    // The level name with each "#" and each backslash-n escape made two blanks, for box titles.
    g_string title_text() const;
};
