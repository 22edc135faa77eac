// The match-3 field: the field of every regular level. It holds the board of bricks, their special
// states (letters, bonus objects, stones, locks, ice), the bonus table, hints, the level's
// decoration and its own short-lived effects, on top of the play-field base.
//
// Built from the level file and "content/level/common.xml" (read only in the constructor); the
// destructor gives the interface back what the constructor changed. The board is m_width ×
// m_height cells in index order (y × m_width + x, y = 0 the bottom row). Positions on the board
// are normalised screen units, one cell m_kernw × m_kernh, the whole board shifted by (m_total_sx,
// m_total_sy): right by the first, down by the second. Times are game-clock units, speeds amounts
// per 10-ms update step.
//
// The source is split by concern: construction (game_field_match3.cpp), the bonus table
// (_bonus_types), what the bonuses do (_bonuses), the player's bonuses and the new-feature box
// (_bonus_choice), what a level brings against its neighbours (_detect), cells and queries
// (_cells), mouse input (_input), effects (_effects), score messages (_score_messages), the freeze
// and the play screen's buttons (_buttons), drawing (_draw) and the tutorial (_tutorial).
#pragma once

#include <functional>
#include <vector>

#include "fields/effect_list.h"
#include "fields/game_field.h"
#include "fields/play_button_override.h"
#include "fields/level_frame.h"
#include "foundation/resources/data_file.h"
#include "foundation/core/g_array.h"
#include "match3/bonuses/bonus_type.h"
#include "match3/match3_cell.h"
#include "match3/match3_effects.h"
#include "match3/match3_move.h"
#include "match3/puzzle/puzzle_brick.h"
#include "match3/puzzle/puzzle_sequence.h"

class gui;
class particle_collection;
class speeder;
struct user_profile;
namespace match3_draw {
struct draw_frame;
}

class game_field_match3 : public game_field {
public:
    // Sounds the board plays by id.
    static constexpr int sound_lock_broken = 31;
    static constexpr int sound_selected = 40;
    // The multicoloured brick: swapped like a plain brick, never set off by a click.
    static constexpr int multicoloured_bonus = 7;
    // The bonus the hint button applies: it shows every possible move.
    static constexpr int hint_bonus = 10;
    // The ghosts that drift over the board of their own (a task's ghosts are of type 1).
    static constexpr int stable_ghost_type = 0;
    // The play screen's buttons, by interface record: the field reads their places and drives them.
    static constexpr int menu_button_id = 7;
    static constexpr int hint_button_id = 1009;
    static constexpr int unfreeze_button_id = 1010;
    static constexpr int task_button_id = 1011;
    static constexpr int skip_button_id = 1012;

    game_field_match3(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug);
    ~game_field_match3() override;

    // The level factory's constructor function for match-3 levels.
    static game_field* make(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug);

    void draw(Sexy::Graphics* g) override;
    // The end of the level, called by the game widget after each frame of play: a win or a loss
    // fills the result screens, updates the player's profile and leaves play for a result group.
    void check_victory() override;
    // Fills every result screen's labels; a win also raises the player's artifacts.
    void calc_level_stats(bool lost) override;
    // Every cell empty or a stone (also a board of no cells).
    bool is_board_cleared() const;
    // What the end of a normal level reads of the quest display: letters still closed, letters on
    // their way to it, and the progress of its closing animation (0 to 1).
    struct quest_progress {
        int closed = 0;
        int flying = 0;
        float end_progress = 0.0f;
    };
    // False when the level has no quest display.
    virtual bool read_quest_progress(quest_progress* progress) const;
    // Cheat mode: the running bonuses' seconds left.
    void draw_bonus_timers(Sexy::Graphics* g, float time);
    // Deals a new board that drops in from above and resets the level's clocks and effects.
    void start_level() override;
    // New colours for the movable bricks, which drop in afresh; letters, bonuses, locked and
    // frozen bricks stay.
    void shuffle_board() override;
    // Every movable brick falls off the screen and is hidden.
    void drop_gems() override;
    // One frame: the opening until it is complete, then the cell step, the cascades, the letters,
    // the effects, the automatic hint and the reaction to a board without moves.
    void update(float steps) override;

    // Letters and landings. check_floor opens the letter bricks and sets off the floor bonuses
    // that rest in the bottom row; start_cell_bounce starts the landing bounce of cell i
    // (normalised amplitude) unless it bounces already.
    virtual void check_floor();
    void start_cell_bounce(int i, float amplitude);

    // A colour for a new brick, 2 to m_brick_qty, skipping switched-off colours.
    int random_brick_colour(bool plain);
    // Breaks up the runs of three or more that a deal made.
    void remove_initial_runs();

    // Input, in normalised coordinates; buttons 0 left, 1 right, 2 middle.
    void mouse_move(float x, float y) override;
    void mouse_down(float x, float y, int button, int clicks) override;
    void mouse_up(float x, float y, int button, int clicks) override;

    // Accessors of the interface.
    quest_str* get_quest_str() override { return m_quest_str; }
    task* get_task() override { return m_task; }
    int get_active_bonus() override { return m_selected_bonus; }
    void set_bonus_target(int x, int y) override;
    int get_width() override { return m_width; }
    int get_height() override { return m_height; }
    ghost_manager* get_ghost_manager() override { return m_ghost_manager; }
    speeder* get_speeder() const { return m_speeder; }
    artiman* get_artiman() override { return m_artiman; }
    void set_dim_alpha(float alpha) override { m_dim_alpha = alpha; }
    bool is_last_level() override { return m_last_level; }
    bool is_frozen() override { return m_frozen; }
    const char* get_background_image() override;
    float get_field_alpha() override { return m_field_alpha; }
    bool get_activate_map() override { return m_activate_map; }
    void reset_activate_map() override { m_activate_map = false; }
    float get_perc_start() override { return m_perc_start; }
    float get_perc_end() override { return m_perc_end; }
    float get_map_scale() override { return m_map_scale; }
    float get_map_start_scale() override { return m_map_start_scale; }
    bool is_debug_level() override { return m_debug_level; }
    void scare_ghosts() override;
    // The task bonus, fired at the task icon whatever point the task names.
    void fire_task_bonus() override;
    void reset_level_start_time() override;
    void fast_unfreeze() override;

    // Cell queries by cell; false off the board.
    void set_cell_mark(int x, int y, bool value) override;
    bool get_cell_mark(int x, int y) override;
    bool is_cell_activated(int x, int y) override;
    bool is_cell_removing(int x, int y) override;
    bool is_cell_falling(int x, int y) override;
    bool is_cell_explosion_pending(int x, int y) override;
    bool is_cell_matched(int x, int y) override;
    bool is_cell_stone(int x, int y) override;
    bool is_cell_locked(int x, int y) override;
    bool is_cell_exploded(int x, int y) override;
    // Screen pixels of a cell by index; 0 for a bad index.
    int get_cell_x(int cell) override;
    int get_cell_y(int cell) override;
    // Queries by screen pixel; a point off the board has no cell.
    void highlight_cell_at(int x, int y, intptr_t value) override;
    bool is_exploded_at(int x, int y) override;
    bool is_letter_at(int x, int y) override;
    bool hit_cell_below_at(int x, int y, int* cell_x, int* cell_y, bool activate) override;
    void activate_cell_at(int x, int y, int stamp) override;
    // The centres of the bottom-left and top-right cells, in screen pixels.
    void get_field_rect(int* left, int* top, int* right, int* bottom) override;
    // Board scans.
    void clear_cell_highlights() override;
    bool has_letters() override;
    void get_first_letter_cell(int* x, int* y) override;
    void get_nearest_letter_cell(int x, int y, int* out_x, int* out_y) override;
    bool is_any_cell_in_motion() override;
    bool is_any_cell_activated() override;
    virtual bool is_any_cell_removing();
    virtual bool is_any_cell_pending();       // some brick is frozen
    virtual bool has_stone_or_lock();
    virtual bool has_lock();
    // The cheat brush.
    void debug_cycle_object() override;
    void debug_cycle_colour() override;
    void debug_ldfx() override { start_ldfx(3, 7); }

    // The tutorial (_tutorial). An automatic event also waits until the board shows what it
    // talks about; a shown event points from its box at those things with wedges of overlay
    // lines. The stamp that follows the freezer's box restarts the running freezes, once.
    void update_tutorial(float steps) override;
    void show_tutorial_event(int index) override;
    int mark_tutorial_time() override;
    // Shows the event the level detection chose, once, whether or not it could be shown.
    void run_pending_tutorial() override;

    // Board edits.
    virtual void set_cell_colour(int x, int y, int colour, int letter);
    virtual void click_cell(int x, int y);
    virtual void test_swap(int x1, int y1, int x2, int y2);
    virtual void start_cell_removal(int x, int y, bool flag);
    virtual void activate_cell(int x, int y, bool stamp, bool skip_letter);
    virtual void activate_cell_busy(int x, int y, bool stamp);

    // Runs and moves. Cell (x, y) stands in a run of three or more in its row or column (with
    // `together`, one that also holds (x2, y2), and bricks in motion take part).
    virtual bool is_in_run(int x, int y, int x2, int y2, bool together);
    // Activates every run on the board and marks it; long runs of the player's swap leave bonuses.
    virtual void resolve_matches();
    // Lists every swap that would make a run; none at rest starts the no-more-moves state.
    virtual void find_all_moves();
    int get_moves_qty() override { return m_moves.size(); }
    bool start_hint() override;
    bool use_hint() override;
    // Exchanges two movable cells' colour, object and letter; again to undo. False when refused.
    bool try_swap(int x1, int y1, int x2, int y2);
    void add_possible_move(int x1, int y1, int x2, int y2);
    // Some cell holds a bonus object other than the multicoloured brick.
    bool has_bonus_object() const;

    // Bonuses (_bonuses): objects in cells that go off, bonuses applied at once or carried out from
    // a point, and the timed kinds; a bonus is an index of the bonus table.
    int spawn_bonus_in_cell(int category, int cell, bool hold) override;
    void apply_bonus(int bonus) override;
    void set_start_bonus(int bonus) override { m_start_bonus = bonus; }
    void place_bonus(int bonus) override;
    // Sets off the object of cell (x, y) when its explosion comes due, and takes it out.
    void activate_cell_object(int x, int y);
    // Draws the lightning of the object of cell (x, y) at its activation and reaches the objects
    // in its way; each object acts once.
    void chain_bonus(int x, int y);
    // Carries out the selected bonus from the bonus target (first phase).
    void realize_selected_bonus();
    // The pointer lies inside the selected bonus's icon at the task icon.
    bool pressed_on_selected_bonus() const;
    // Once per frame: the timed kinds and the hit phase of the carried-out bonus.
    void update_bonuses();
    void clear_bonus_picks();
    // A random cell index, 0 to the cell count less one.
    int random_cell();
    int get_score_multiplier() const { return m_score_multiplier; }
    bool is_hint_bonus_active() const { return m_hint_bonus_active; }
    bool is_bonus_in_progress() const { return m_bonus_in_progress; }
    float get_freeze_start() const { return m_freeze_start; }
    float get_freeze_time() const { return m_freeze_time; }
    g_array<bonus_type>& bonus_types() { return m_bonus_types; }

    // The player's bonus state and the new-feature box (_bonus_choice).
    void load_bonus_state() override;
    void show_bonus_choice() override;
    bool is_bonus_choice_pending() override { return m_bonus_choice_pending; }
    int get_bonus_choice_group() override { return m_bonus_choice_group; }
    int get_selected_bonus() override { return m_chosen_bonus; }
    void set_selected_bonus(int which) override { m_chosen_bonus = which; }
    int get_hovered_bonus() override { return m_hovered_bonus; }
    void set_hovered_bonus(int which) override { m_hovered_bonus = which; }
    const char* get_first_bonus_text() override;
    const char* get_second_bonus_text() override;
    int get_bonus_choice_mode() override { return m_bonus_choice_mode; }
    int get_offered_bonus(int which) override;
    const char* get_choice_image(int i) const;
    bool get_choice_additive(int i) const { return i >= 0 && i < 4 && m_choice_additive[i]; }
    int get_pending_tutorial_event() const { return m_pending_tutorial_event; }
    const g_array<bool>& get_prev_level_bonus_off() const { return m_prev_level_bonus_off; }

    // What this level brings against its neighbours in the level chain (_detect).
    void auto_detect_stuff(const xml_config* level) override;
    // What the level's artifacts bring against the previous plain level (_detect).
    struct artifact_news {
        bool any = false, freezer = false, ghost = false, task = false;
    };
    artifact_news new_artifacts(const xml_config& prev);
    void detect_artifact_upgrades(const xml_config& level, const xml_config* prev, gui* ui,
                                  const std::function<void(const char*, const g_string*)>& set_news,
                                  const std::function<void(const char*, const g_string*)>& set_feature);
    const char* get_next_news_image() const;
    const char* get_next_news_text() const;
    const char* get_next_news_prev_image() const;

    // One of the match sounds, ids 100 up to the highest loaded.
    void play_random_match_sound();
    // Trial swaps near (x, y) that would put that cell into a run.
    int count_moves_near(int x, int y);
    // New bricks get colours that make no run by themselves ...
    void repick_new_brick_colours();
    // ... and, when none of them could be moved into a run, colours that can.
    void repair_special_cells();
    // The colour quota: the proposed colour, or the next one that has not used its share.
    int quota_colour(int c);
    const g_array<match3_move>& get_moves() const { return m_moves; }
    bool is_hint_on() const { return m_hint_on; }
    int get_hint_count() const { return m_hint_count; }
    int get_hint_move() const { return m_hint_move; }
    bool is_nmm_pending() const { return m_nmm_pending; }

    // A swap, drop or fall runs in the cell; false off the board.
    bool is_cell_in_motion(int x, int y) const;
    // Some row of column i (mod the width) holds a letter.
    bool column_has_letter(int i) const;

    // Geometry. The cell under a normalised point: false when it lies off the board; the column
    // and row are set either way, -1 for a point left of or below the board.
    bool cell_at(float x, float y, int* column, int* row) const;
    // The same for a screen pixel.
    bool cell_at_pixel(int px, int py, int* column, int* row) const;
    // A normalised point in screen pixels and back, for the application's window size.
    float pixel_x_of(float x) const;
    float pixel_y_of(float y) const;
    float normalised_x_of(float px) const;
    float normalised_y_of(float py) const;
    bool on_board(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    int index_of(int x, int y) const { return y * m_width + x; }
    match3_cell* cell(int x, int y) { return on_board(x, y) ? &m_cells[index_of(x, y)] : nullptr; }
    const match3_cell* cell(int x, int y) const { return on_board(x, y) ? &m_cells[index_of(x, y)] : nullptr; }

    // Effects.
    void add_sprite_effect(resource_entry* image, int x, int y, float speed, float spin);
    void update_sprite_effects(float steps);
    void draw_sprite_effects(Sexy::Graphics* g);
    void add_path_effect(int x, int y, int duration, int kind);
    void add_path_effect_point(int x, int y);
    void update_path_effects();
    // Forgets every path with its points (the destructor's).
    void free_path_effects();
    void draw_path_effects(Sexy::Graphics* g);
    void draw_path_effect_image(Sexy::Graphics* g, int kind, float x, float y, float angle, float length);
    void add_flying_particle(resource_entry* flight, resource_entry* arrival, float x, float y, float time_to_add,
                             bool arrived);
    void update_flying_particles(float steps);
    void stop_flying_particles();
    // One wave of column arrows running down the screen below cell (x, y).
    void start_ldfx(int x, int y);
    // The angle of (a, b) in degrees, 0 to 360.
    static float vector_angle_degrees(float a, float b);

    // Score messages, read from the common tree (nothing for null), advanced once per frame.
    void load_score_messages(const xml_config* common);
    void update_score_messages(float steps);
    void free_score_messages();

    // What tests and the other parts of the field read.
    bool is_establishing_done() const { return m_establishing_done; }
    const g_array<match3_cell>& get_cells() const { return m_cells; }
    g_array<match3_cell>& cells() { return m_cells; }
    const g_array<bonus_type>& get_bonus_types() const { return m_bonus_types; }
    int get_max_category() const { return m_max_category; }
    const g_array<int>& get_category_qty() const { return m_category_qty; }
    const g_array<bool>& get_bonus_flags() const { return m_bonus_flags; }
    const g_array<puzzle_brick>& get_puzzle_bricks() const { return m_puzzle_bricks; }
    const g_array<bool>& get_colour_disabled() const { return m_colour_disabled; }
    const g_array<int>& get_brick_freq() const { return m_brick_freq; }
    int get_brick_qty() const { return m_brick_qty; }
    bool is_puzzle_mode() const { return m_puzzle_mode; }
    // The puzzle's known solutions, null until the first frame has read or found them (or when
    // there are none to be had); whether the search is running.
    const g_array<puzzle_sequence>* get_puzzle_sequences() const { return m_puzzle_sequences; }
    bool are_sequences_loaded() const { return m_sequences_loaded && !m_solver_running; }
    bool is_cell_selected() const { return m_cell_selected; }
    int get_clicked_bonus_count() const { return m_clicked_bonus_count; }
    float get_kernw() const { return m_kernw; }
    float get_kernh() const { return m_kernh; }
    const effect_list<sprite_effect>& get_sprite_effects() const { return m_sprite_effects; }
    const effect_list<path_effect>& get_path_effects() const { return m_path_effects; }
    const effect_list<flying_particle>& get_time_adders() const { return m_time_adders; }
    const g_array<score_message>& get_score_messages() const { return m_score_messages; }
    int get_collected_score() const { return m_collected_score; }
    void collect_score(int score);

protected:
    // Construction, in the order the constructor runs them.
    void read_tuning(const xml_config* level, const xml_config* common);
    void read_locks_and_ice(const xml_config* level, const xml_config* common);
    void read_colours(const xml_config* level, const xml_config* common);
    void read_letters(const xml_config* common);
    void build_cells();
    void load_bonus_types(const xml_config* level, const xml_config* common);
    void read_board_images(const xml_config* common);
    void read_interface_override(const xml_config* level);
    void read_look(const xml_config* level, const xml_config* common);
    void read_interface_records(const xml_config* common);
    void read_texts();
    void read_puzzle(const xml_config* level, const xml_config* common);
    void read_colour_quotas(const xml_config* level, const xml_config* common);
    // The artifacts of the level, and their one charge per resolution step from its run colours.
    void read_artifacts(const xml_config* level, const xml_config* common);
    void charge_artifacts(const std::vector<int>& colours, const std::vector<int>& selected_colours);
    // The level start's stones: a cell is a stone where the map's pixel is opaque white.
    void lay_stone_map();
    void place_letters();
    // A new brick in the top row becomes a letter brick while letters are missing on the board.
    void spawn_letters();
    void place_start_bonus();
    void lay_puzzle_bricks(bool restart);
    void lay_tutorial_board();
    // The board shows what automatic event `index` talks about.
    bool tutorial_board_ready(int index);
    // The pointers of event `index`, queued on the overlay as its box opens.
    void queue_tutorial_pointers(int index);
    // The brick of cell (x, y) falls off the screen as a sprite.
    void throw_off(int x, int y);
    void draw_board_letter(const match3_draw::draw_frame& f, const match3_cell& c, int letter_a);
    // The frame's stages, in their order: the board's cells (the step of one cell reports whether
    // it is in motion after it), the puzzle's move check, the automatic hint, the reaction to a
    // board without moves, and the opening or, after it, the board's fade and the clock.
    void check_motion_speeds();
    void play_frame(float steps, int frame_now);
    bool update_cell(int x, int y, int frame_now, float steps);
    void step_column_arrows(int x, int y, float steps);
    void resolve_cell(int x, int y, int frame_now, float steps);
    void explode_cell(int x, int y, int frame_now, float steps);
    void refill_cell(int x, int y, int frame_now);
    void hit_lock(match3_cell& c);
    void step_swap(int x, int y, float steps, float* dx, float* dy);
    void step_drop(int x, int y, float steps, float* dy);
    void step_fall(int x, int y, float steps, float* dy);
    float bounce_offset(match3_cell& c);
    void test_swap_result(int x, int y);
    void clear_swap_flags();
    // The cell's own timers (_cell_timers), in the order the step runs them; the ghost highlight
    // runs after the cell has moved.
    void check_cell_timer_speeds();
    void step_cell_timers(int x, int y, int frame_now, float steps);
    void step_letter_effects(match3_cell& c, int frame_now);
    void step_letter_flash(match3_cell& c, int frame_now);
    void step_hover(match3_cell& c, float steps);
    void step_brick_animation(match3_cell& c, float steps);
    void step_stone_break(int x, int y, float steps);
    bool is_cell_quiet(int x, int y) const;
    void step_stone_regrowth(int x, int y, int frame_now);
    void step_lock_growth(int x, int y, int frame_now, float steps);
    void step_lock_layers(match3_cell& c);
    void step_ice_layers(match3_cell& c, int frame_now);
    void step_ghost_highlight(match3_cell& c, float steps);
    // Normalised units per update step at which a brick falls into cell (x, y).
    float fall_speed_at(int x, int y) const;
    void check_puzzle_move(bool in_motion);
    // The puzzle's solutions (_puzzle): read from the level's cache on the first frame, or, in
    // the cheat mode and without a cache, found by a search that settles the board at once after
    // each trial swap and puts the board and the game clock back when it is done.
    void find_puzzle_sequences();
    void load_puzzle_cache(data_file* file);
    void save_puzzle_cache() const;
    void search_puzzle_sequences();
    void add_puzzle_sequence(const uint32_t* moves, int count);
    void log_puzzle_sequences() const;
    std::vector<match3_cell> board_snapshot() const;
    void restore_board(const std::vector<match3_cell>& board);
    // Falls and runs without animation until the board rests (at most 65 steps of 300 game-clock
    // units), then the list of possible moves.
    void settle_board();
    void simulate_fall_step();
    // The possible moves in the order of the live list, without the no-more-moves reaction.
    void collect_moves();
    bool has_bricks_left() const;
    void free_puzzle_sequences();
    void start_no_more_moves();
    void update_autohint(int frame_now);
    void react_to_no_more_moves();
    void blow_grid();
    void shake_screen();
    // The whole-board freeze and the play screen's buttons (_buttons): the freeze holds the
    // level clock, a fast unfreeze fades it out in real time, and the buttons follow the freeze,
    // the task, the puzzle and the hints held.
    void update_board_freeze(int frame_now, float steps);
    void update_fast_unfreeze();
    void update_play_buttons();
    void update_task_button(gui* ui, bool task_running);
    void update_buttons_by_freeze();
    void update_hint_button(float steps);
    void update_opening(float steps);
    void complete_opening();
    void show_level_name();
    void bake_interface();
    level_frame frame_view() const;
    void update_play_display(float steps);
    // The level's ghosts, tasks and combo meter (_helpers): the stable ghosts sent in while no
    // task runs, one of them from beyond the right edge of the screen, and the ghost that stood on
    // a cell that exploded.
    void update_ghost_arrival();
    void send_in_ghost();
    void hit_ghost(match3_cell& c, int index);
    // A particle effect at the cell's screen centre, left to the particle manager.
    void start_effect_at(resource_entry* effect, const match3_cell& c);
    // Gives a held entry back before the destructor would, and forgets it.
    void release_held(resource_entry*& entry);
    // The end of the level's steps.
    void check_puzzle_victory(gui* ui, float time);
    void level_time(int* minutes, int* seconds) const;
    user_profile* current_user() const;
    void log_result(const char* verdict) const;
    // The level's background as the picture of a result screen's widget.
    void show_level_picture(int widget);
    // A won level: the sound, the high-score check and the player's progress, saved at once.
    void record_win(const char* log_line);
    void clear_news(gui* ui);
    void show_news(gui* ui);
    // The destructor's halves.
    void restore_interface();
    void free_cells();
    void free_bonus_types();
    // The bonus machinery's own steps.
    void activate_square(int x, int y, int radius, bool freeze, int freeze_time);
    void apply_grid_blow(int bonus);
    int grid_step(int bonus) const;
    // The point carried-out bonuses fly from: the task icon's place.
    void task_icon_point(int* x, int* y) const;
    // A random cell not yet among `picks`, by the re-pick rule, and one from a random start on
    // that passes `ok`.
    int repick(const g_array<int>& picks, int r);
    int first_from_random(const std::function<bool(int)>& ok);
    bool is_free_cell(int i) const;
    void pick(int i, g_array<int>& picks);
    void end_bonus(bool clear);
    void hit_phase(int index);
    resource_entry* bonus_ps(const bonus_type& b, int k) const;
    void start_bonus_effect(resource_entry* ps, float x, float y);
    void set_choice(int first, const char* image, bool additive, const char* second_image, bool second_additive);
    void set_offer(int slot, int bonus);
    void set_text(g_string*& text, const g_string* value);

    // A resource of the registry, held until the destructor; null (and logged as "Can't find "
    // with the prefix, the name and the line end) when missing. A null name is looked up as "".
    resource_entry* find_resource(const char* name, const char* prefix, bool line_end);
    resource_entry* find_quietly(const char* name);
    // A text id's text, copied; "" when missing.
    g_string* text_copy(const char* id) const;

    // The game widget's floating message: whether one is on screen or queued, and queueing one
    // (not forced, so it waits for the one on screen).
    virtual bool floating_message_queued() const;
    virtual void queue_floating_message(const char* text, bool force);

    // The line scan of the run rules: a cell's value in a line (blocked, the wildcard of a
    // multicoloured brick, or its colour), and the walk that reports each run as it ends.
    int line_value(const match3_cell& c, int x, int y, bool motion_test, bool resolving) const;
    int free_value(const match3_cell& c, bool resolving) const;
    void scan_line(bool row, int line, bool motion_test, bool resolving,
                   const std::function<void(int first, int last, int value)>& found);

    void clear_selection();
    // The first selected cell, column by column; false when none is.
    bool first_selected(int* x, int* y) const;
    // Plays a registry sound once (app::play_sound).
    virtual void play_sound(int id) const;
    float now() const;

    // Board.
    int m_width = 0;
    int m_height = 0;
    float m_kernw = 0.0f;
    float m_kernh = 0.0f;
    float m_total_sx = 0.0f;
    float m_total_sy = 0.0f;
    g_array<match3_cell> m_cells;
    g_array<match3_move> m_moves;
    float m_selector_x = 0.0f;
    float m_selector_y = 0.0f;

    // Colours.
    int m_brick_qty = 0;
    g_array<resource_entry*> m_brick_images;       // colour c is entry c - 1; entry 0 the letter brick
    g_array<bool> m_colour_disabled;               // by colour
    g_array<g_string*> m_colour_res_ico_texts;     // owned texts
    g_array<g_string*> m_colour_mh_texts;
    int m_brick_gen_mode = 0;
    g_array<int> m_brick_freq;                     // by colour
    g_array<int> m_colour_counts;
    int m_gen_count = 0;
    int m_freq_total = 0;

    // Brick motion.
    float m_rm_radius_max = 0.0f;
    float m_rm_radius_speed = 0.0f;
    float m_rm_angle_speed = 0.0f;
    float m_br_alpha_speed = 0.0f;
    float m_ex_speed = 0.0f;
    float m_fall_speed = 0.0f;
    float m_fall_shift = 0.0f;
    float m_fall_shift_factor = 0.0f;
    float m_brick_match_delay = 0.0f;
    int m_match_delay_int = 0;
    float m_bouncing_time = 1.0f;
    int m_bouncing_periods = 0;
    float m_bouncing_max_amplitude = 0.0f;
    int m_score_per_brick = 0;
    int m_score_multiplier = 1;

    // Board images.
    resource_entry* m_selector_image = nullptr;
    resource_entry* m_pcomb_images[4] = {};
    resource_entry* m_image_integrate = nullptr;
    g_array<resource_entry*> m_lightning_images;
    resource_entry* m_image_lightmap = nullptr;
    resource_entry* m_image_hilight = nullptr;
    resource_entry* m_image_hilight_2 = nullptr;
    int m_image_hilight_r = 255;
    int m_image_hilight_g = 255;
    int m_image_hilight_b = 255;
    resource_entry* m_add_be_ps[2] = {};

    // Locks (chained bricks).
    int m_chained_per_brick = 0;
    g_array<resource_entry*> m_chained_images;     // colour-major, m_chained_per_brick per colour
    float m_chained_speed = 0.0f;
    int m_chained_bricks_max = 0;
    resource_entry* m_chained_cell_image = nullptr;
    resource_entry* m_chained_stone_ps = nullptr;
    resource_entry* m_chained_stone_destroy_ps = nullptr;
    resource_entry* m_chained_crack_ps = nullptr;
    float m_chained_fx_time = 1.0f;
    float m_chained_fx_time_shift = 0.0f;
    int m_chained_pre_end_time = 0;
    float m_chained_pre_end_freq = 0.0f;
    g_string* m_chained_res_ico_text = nullptr;
    g_string* m_chained_mh_text = nullptr;
    int m_chained_count = 0;

    // Freezing.
    int m_freezed_per_brick = 0;
    g_array<resource_entry*> m_freezed_images;     // colour-major
    float m_freezed_fx_time = 1.0f;
    float m_freezed_fx_time_shift_0 = 0.0f;
    float m_freezed_fx_time_shift_1 = 0.0f;
    float m_freezed_bonus_letter_alpha = 0.0f;
    resource_entry* m_freezed_screen_image = nullptr;
    g_string* m_freezed_msg_text = nullptr;
    float m_freezed_fast_unfreeze_time = 0.0f;
    resource_entry* m_freezed_fast_unfreeze_ps = nullptr;
    bool m_frozen = false;
    float m_freeze_start = -1.0f;
    float m_freeze_time = 0.0f;
    bool m_fast_unfreeze = false;
    unsigned m_fast_unfreeze_start = 0;            // hundredths of a second of real time
    float m_fast_unfreeze_factor = 1.0f;
    // A button of the freeze display: its rectangle, its two animation offsets and the inverse
    // of its animation time.
    struct area {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        float sx = 0.0f, sy = 0.0f;
        float inv_time = 1.0f;
    };
    area m_freeze_area;
    area m_unfreeze_area;
    float m_freeze_alpha = 0.0f;
    float m_unfreeze_button_hidden = 1.0f;
    float m_task_button_hidden = 1.0f;

    // Letters.
    quest_str* m_quest_str = nullptr;              // owned
    g_string* m_quest_text = nullptr;
    int m_on_field_letters_qty = 0;
    float m_letter_gen_delay_time = 0.0f;
    resource_entry* m_letter_ps = nullptr;
    float m_letter_ps_radius = 0.0f;
    float m_letter_ps_speed = 0.0f;
    resource_entry* m_letter_lightning = nullptr;
    float m_letter_lightning_delay = 0.0f;
    float m_letter_lightning_show_time = 1.0f;
    bool m_letter_flash_on = false;
    float m_letter_flash_delay = 0.0f;
    float m_letter_flash_length = 0.0f;
    float m_letter_flash_multiplier = 0.0f;
    bool m_repair_fallings = false;
    bool m_forced_repair_fallings = false;
    bool m_letter_pending = false;
    float m_letter_gen_time = -1.0f;

    // Bonuses.
    g_array<bonus_type> m_bonus_types;
    int m_max_category = 0;
    g_array<int> m_category_qty;
    g_array<bool> m_bonus_flags;
    g_array<bool> m_prev_level_bonus_off;
    int m_selected_bonus = -1;
    bool m_bonus_in_progress = false;
    int m_bonus_target_x = 0;
    int m_bonus_target_y = 0;
    int m_start_bonus = -1;
    bool m_dont_gen_bonus_for_45_combos = false;
    bool m_gen_bonus_only_for_selected_ex = false;
    int m_task_bns_time = 0;
    int m_task_bns_rx = 0;
    int m_task_bns_ry = 0;
    bool m_bonus_choice_pending = false;
    int m_bonus_choice_group = -1;
    int m_bonus_choice_mode = 0;
    int m_chosen_bonus = 0;
    int m_hovered_bonus = -1;
    int m_offered_bonus[2] = {-1, -1};
    g_string* m_first_bonus_text = nullptr;
    g_string* m_second_bonus_text = nullptr;
    g_string* m_choice_images[7] = {};
    bool m_choice_additive[4] = {};
    int m_pending_tutorial_event = -1;
    int m_clicked_bonus_count = 0;

    // Victory news.
    g_string* m_next_news_image = nullptr;
    g_string* m_next_news_text = nullptr;
    g_string* m_next_news_prev_image = nullptr;
    bool m_next_news_additive = false;
    g_string* m_news_frame_image = nullptr;

    // Hints.
    bool m_hint_on = false;
    bool m_hint_auto = false;                      // the hint shown is the automatic one
    int m_hint_move = 0;                           // index into m_moves
    bool m_hint_rest_seen = false;
    float m_autohint_show_after_time = 1.0f;
    float m_autohint_show_time = 1.0f;
    int m_hint_r = 0, m_hint_g = 0, m_hint_b = 0;
    float m_hint_scale_speed = 0.0f;
    int m_hint_button_x = 0, m_hint_button_y = 0;
    int m_hint_button_colour_r = 0, m_hint_button_colour_g = 0, m_hint_button_colour_b = 0;
    int m_hint_count = 0;
    float m_hint_scale = 0.0f;
    float m_autohint_start = 0.0f;
    bool m_hint_bonus_active = false;

    // No more moves.
    int m_nmm_action = 0;
    int m_nmm_action_activate_delay = 0;
    bool m_nmm_pending = false;
    int m_nmm_start = -1024;

    // Ghosts, tasks, artifacts, combo meter.
    ghost_manager* m_ghost_manager = nullptr;      // owned
    task* m_task = nullptr;                        // owned
    artiman* m_artiman = nullptr;                  // owned
    speeder* m_speeder = nullptr;                  // owned
    float m_ghost_alpha_hilite_speed = 0.0f;
    int m_stable_ghost_qty = 0;
    int m_stable_ghost_overall_qty = 0;
    bool m_render_ghosts_over_field = false;
    int m_arti_ghost_max = 0;
    g_array<int> m_arti_upgrades;
    int m_stable_ghost_count = 0;

    // Time adders.
    float m_tadder_fly_time = 1.0f;
    float m_tadder_add_speed = 0.0f;
    float m_tadder_radius = 0.0f;

    // Level look.
    g_string* m_background_name = nullptr;
    resource_entry* m_background = nullptr;
    float m_background_dim = 1.0f;
    resource_entry* m_grid = nullptr;
    resource_entry* m_gui_sphere = nullptr;
    resource_entry* m_background_decor = nullptr;
    float m_gui_grid_dt = 0.0f, m_gui_grid_len = 1.0f;
    float m_gui_sphere_dt = 0.0f, m_gui_sphere_len = 1.0f;
    float m_gui_add_sphere_dt = 0.0f, m_gui_add_sphere_len = 1.0f;
    float m_gui_decor_dt = 0.0f, m_gui_decor_len = 1.0f;
    int m_gui_sphere_x = 0, m_gui_sphere_y = 0;
    particle_collection* m_sphere_fx = nullptr;    // owned
    float m_gui_sphere_fx_dt = 0.0f;
    float m_gui_establishing_delay = 0.0f;
    float m_gui_establishing_bg_time = 1.0f;
    float m_establishing_start = 0.0f;
    float m_field_overall_alpha_speed = 0.0f;
    float m_field_alpha = 0.0f;
    bool m_gui_override = false;
    bool m_establishing_done = false;
    bool m_sphere_fx_started = false;
    float m_background_alpha = 0.0f;
    float m_grid_alpha = 0.0f;
    float m_sphere_alpha = 0.0f;
    float m_add_sphere_alpha = 0.0f;
    float m_decor_alpha = 0.0f;

    // Clock.
    resource_entry* m_gui_clock_image = nullptr;
    float m_gui_clock_angle_start = 0.0f;
    int m_gui_clock_x = 0, m_gui_clock_y = 0;
    float m_gui_clock_dt = 0.0f;
    float m_gui_clock_len = 1.0f;
    float m_gui_clock_start_y = 0.0f;
    float m_clock_alpha = 0.0f;
    float m_clock_angle = 0.0f;

    // Stones.
    resource_entry* m_stone_image = nullptr;
    resource_entry* m_stone_destruction_image = nullptr;
    int m_stone_last_cel = 0;
    int m_stone_restore_delay = 0;
    int m_stone_restore_fade_time = 0;
    resource_entry* m_stone_map = nullptr;
    g_string* m_stone_res_ico_text = nullptr;
    g_string* m_stone_mh_text = nullptr;

    // Map and level links.
    bool m_activate_map = false;
    float m_perc_start = 0.0f;
    float m_perc_end = 0.0f;
    float m_map_scale = 1.0f;
    float m_map_start_scale = 1.0f;
    bool m_last_level = false;

    // Puzzle.
    bool m_puzzle_mode = false;
    g_array<puzzle_brick> m_puzzle_bricks;
    resource_entry* m_hole_image = nullptr;
    int m_hole_image_x = 0, m_hole_image_y = 0;
    bool m_log_puzzle_calcs = false;
    int m_puzzle_victory_delay = 0;
    int m_puzzle_victory_time = -1;
    g_array<int> m_moves_made;                     // indices into m_moves of the moves made
    bool m_move_made = false;
    int m_chosen_sequence = -1;
    g_array<puzzle_sequence>* m_puzzle_sequences = nullptr;   // the known solutions; may be null
    bool m_sequences_loaded = false;               // the cache was read (or the search ran) for this level
    bool m_solver_running = false;

    // Column arrows.
    resource_entry* m_ldfx_arrow_image = nullptr;
    int m_ldfx_arrow_asx_left = 0, m_ldfx_arrow_asx_right = 0;
    int m_ldfx_arrow_sy = 0, m_ldfx_arrow_asy = 0;
    int m_ldfx_arrow_delay = 0, m_ldfx_arrow_start_delay = 0;
    int m_ldfx_arrow_time = 0, m_ldfx_start_time = 0, m_ldfx_timer_delay = 0;
    float m_ldfx_alpha = 0.0f, m_ldfx_dec_alpha_speed = 0.0f;
    float m_ldfx_start_sep_perc = 0.0f, m_ldfx_arrow_sep_perc = 0.0f;
    float m_ldfx_last = 0.0f;
    bool m_ldfx_burst = false;                     // this frame's cell step starts the arrows

    // Effects.
    effect_list<path_effect> m_path_effects;
    effect_list<sprite_effect> m_sprite_effects;
    effect_list<flying_particle> m_time_adders;
    g_array<score_message> m_score_messages;
    int m_collected_score = 0;
    int m_last_score_time = 0;
    int m_gmsg_reset_time = 0;
    bool m_gmsg_was_showing = false;

    // Texts.
    g_string* m_txt_bonus_activate = nullptr;
    g_string* m_txt_speedcrystal_activated = nullptr;
    g_string* m_txt_freezer_activated = nullptr;
    g_string* m_txt_letter_collected = nullptr;
    g_string* m_txt_level_completed = nullptr;

    // Saved interface state, each with the flag that it was saved, so that only what the
    // constructor changed is given back.
    play_button_override m_button_override;
    bool m_hint_button_saved = false;
    bool m_freeze_area_saved = false;
    bool m_unfreeze_area_saved = false;

    // Run state.
    bool m_debug_level = false;
    float m_level_start_time = 0.0f;
    bool m_intro_running = true;
    bool m_initial_fill = true;
    bool m_board_settled = true;
    bool m_cell_selected = false;
    bool m_ghosts_pending = false;
    float m_dim_alpha = 0.0f;
    float m_mouse_x = 0.0f;
    float m_mouse_y = 0.0f;
    bool m_dragging = false;

    // Every entry the constructor found, each released once by the destructor.
    g_array<resource_entry*> m_held_resources;
};
