// The game widget: one widget over the whole window, created by the application once loading is
// done, which holds the keyboard focus from then on. It owns what the player sees after the
// loading screen: the interface (made when the widget is added to the widget manager and freed
// when it is removed), the current play field, the level editor in the cheat mode, the screen
// shake and the cheat-keyword watcher. It builds fields from level files (the level factory),
// runs the game clock and the field once per frame, routes the mouse to the editor and the field,
// and offers the rest of the game its accessors.
//
// The field classes and the editor live in folders above the shell: the program registers their
// constructor functions at start (set_field_maker, set_level_editor_maker). A level whose class
// has no registered constructor is refused.
//
// Times are game-clock units (hundredths of a second, app::get_game_time); "steps" is a frame's
// number of 10-ms update steps. Main thread only.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/core/g_string.h"
#include "platform/graphics/RasterBatch.h"
#include "platform/widgets/Widget.h"
#include "shell/interface/gui_listener.h"
#include "shell/profiles/level_files.h"

class game_field;
class gmsg_list;
class gui;
class jitter;
class keyword_watcher;
class level_editor;
class map_bird_list;
class map_flash_list;
class profile_manager;
class spline;
class xml_config;
template <class T>
class g_array;
struct map_checkpoint;
struct resource_entry;
struct user_profile;

namespace Sexy {

class app;
class after_render;
class EditWidget;
class ListWidget;

// The interface's listener bundles the platform's button, edit, check-box, slider and list
// listeners: the game widget hears every widget the interface creates.
class game : public Widget, public gui_listener {
public:
    // Builds a field of a class from the level tree and the common tree (read only during the
    // call), with the debug flag of the load; null when it cannot be built.
    using field_maker = game_field* (*)(app* application, const xml_config* level,
                                        const xml_config* common, bool debug);
    // Builds the level editor.
    using level_editor_maker = level_editor* (*)(app* application);

    // The level classes of "root/m_class_type" that have a field class of their own.
    static constexpr int match3_class = 0;
    static constexpr int memory_class = 2;
    // Registers the constructor function of a level class (match3_class or memory_class; levels of
    // other classes are refused); null unregisters it.
    static void set_field_maker(int class_type, field_maker make);
    static void set_level_editor_maker(level_editor_maker make);

    // The cheat keyword: typing it switches the cheat mode on.
    static constexpr const char* cheat_keyword = "velmorawand";
    // The file of level n of the map: "content/level/level_0NN.xml".
    static g_string level_file_of(int n);
    // The level file new players start with.
    // The most characters of a quest text that the quest bar and the won screen's circle hold.
    static constexpr int max_quest_text_length = 256;
    static constexpr const char* first_level_file = level_files::first;
    static constexpr const char* common_level_file = "content/level/common.xml";
    // The game widget's settings, where the map-path editor also saves the path.
    static constexpr const char* settings_file = "content/game.xml";
    static constexpr const char* gui_file = "content/gui.xml";
    static constexpr const char* debug_font_name = "content/font/Georgia18.txt";
    // The publisher's site, shown with the version in the overlay's corner stamp.
    static constexpr const char* publisher_site = "www.velmora-game.example";
    // The time limit of a level started untimed: 24 hours.
    static constexpr float untimed_time_limit = 8640000.0f;

    // The interface groups the game widget itself acts on.
    static constexpr int play_group = 1;
    static constexpr int options_group = 5;
    static constexpr int result_group = 6;
    static constexpr int name_entry_group = 9;
    static constexpr int level_stats_group = 10;
    static constexpr int hiscore_group = 16;
    static constexpr int map_group = 23;
    static constexpr int level_selection_group = 24;
    static constexpr int bonus_choice_group = 25;

    // The artifact screen's buttons: artifact k at level l is artifact_button_first +
    // artifact_screen_levels * k + l, for every artifact a profile can hold.
    static constexpr int artifact_button_first = 10010;
    static constexpr int artifact_screen_qty = 7;
    static constexpr int artifact_screen_levels = 3;
    static constexpr int artifact_button_last = artifact_button_first + artifact_screen_qty * artifact_screen_levels - 1;

    // Reads the game widget's settings from `path` ("content/game.xml"). A file that does not
    // parse is logged; the widget then runs with no first level and no quest texts.
    game(app* application, const char* path);
    ~game() override;
    game(const game&) = delete;
    game& operator=(const game&) = delete;

    // Widget notifications.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float steps) override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    void MouseWheel(int delta) override;
    // The keyboard: the cheat keyword and, in the cheat mode, the debug keys, the map-path editor
    // and the level keys (Page Up and Down five levels on, keypad plus and minus to the
    // neighbours); Enter, Escape and space act on the current screen, and any character closes
    // the tutorial box. Characters are 8-bit, keys Windows virtual-key codes.
    void KeyChar(char c) override;
    void KeyDown(int key) override;
    void KeyUp(int key) override;

    // The interface's buttons. A press is dropped while the current group has faded in less than
    // three quarters; otherwise it plays the button's click sound, reaches the level editor when
    // that is shown, and then does what the button stands for on its screen.
    void ButtonDepress(int id) override;
    // The pointer entered a button (its hover sound), left it (an artifact button's description
    // is cleared), or moved over it (the position is kept for the map-path editor).
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;
    void ButtonMouseMove(int id, int x, int y) override;
    void ListHighlightChanged(int id, int old_line, int new_line) override;

    // Keeps the current group as the one the tutorial box returns to (the fields call it when
    // they show the box).
    void save_gui_group();
    // Puts the help pages' page-turn buttons below the screen while the help is shown before
    // play, and brings them back (hidden; they show again with their page). A second hide
    // changes nothing, so one restore always brings them back.
    void hide_help_navigation();
    void restore_help_navigation();

    // Pausing nests: each pause(true) needs one pause(false); the count never goes below 0.
    // Update, UpdateF and Draw do nothing while paused.
    void pause(bool on);
    int get_pause_count() const { return m_pause_count; }

    // The level factory: deletes the current field, builds the one that the file's class names
    // and starts it. False, with no field, when the file or "content/level/common.xml" does not
    // parse, the file holds no level element, no field is made for its class, or the field is not
    // valid: each says why in the log, and, unless the level is a debug one, the player is taken
    // to the main menu with a message box that says the level cannot be played. False with the
    // current field kept for a null file. A debug level never shows the map; an untimed one runs
    // with untimed_time_limit.
    bool load_level(const char* file, bool debug, bool untimed);
    // The current player's next level, timed; refused as a damaged level without a current
    // player or when the name is no file of the level folder.
    bool load_next_level() override;
    // load_level, neither debug nor untimed; nothing for null.
    void open_level(const char* file);
    // Leaves play for the map of levels (group 23), unless the field is a debug level.
    void show_map();
    // After a level: enters the player's score into the local table when set_check_hiscore asked
    // for it, and shows the table when the score ranks; true when the caller is done.
    bool check_hiscore() override;
    // The local and remote score tables into their labels.
    void fill_score_table();
    // The players' names into the profile list, the current one selected.
    void fill_profile_list();

    // Accessors for the rest of the game.
    game_field* get_field() const { return m_field; }
    gui* get_gui() const { return m_gui; }
    jitter* get_jitter() const { return m_jitter; }
    bool cheats_enabled() const { return m_cheats; }
    after_render* get_after_render() const { return m_after_render; }
    app* get_app() const { return m_app; }
    void set_check_hiscore(bool check) { m_check_hiscore = check; }
    // "content/level/level_000.xml"; null when "content/game.xml" did not parse.
    const char* get_first_level() const { return m_first_level ? m_first_level->c_str() : nullptr; }
    // Quest text i; null when i is out of range.
    const char* get_quest_text(int i) const;
    int get_quest_text_qty() const;
    int get_pending_group() override { return m_pending_group; }
    void set_pending_group(int group) override { m_pending_group = group; }
    // For the interface's automatic actions.
    bool has_field() const override { return m_field != nullptr; }
    bool get_field_activate_map() const override;
    const char* get_default_player_name() const { return m_default_player_name.c_str(); }
    level_editor* get_level_editor() const { return m_level_editor; }

    // Fades the music out (stopping it) and back in once get_music_fade_time has passed.
    void fade_out_music();
    // The same, but the music drops to silence at once and the tracks are kept.
    void silence_music();
    // Forgets a pending fade-back (a new track is starting).
    void cancel_music_fade() { m_music_fade_pending = false; }
    float get_music_fade_time() const { return m_music_fade_time; }

    // The map-path editor of the cheat mode with the level editor: whether it is on, the edited
    // position (a fraction of the path, 0 to 1) and, in its checkpoint mode, the level (0 to 49)
    // whose checkpoint is edited.
    bool is_spline_debug() const { return m_spline_debug; }
    float get_spline_debug_pos() const { return m_spline_debug_pos; }
    bool is_checkpoint_edit() const { return m_checkpoint_edit; }
    int get_checkpoint_edit_level() const { return m_checkpoint_edit_level; }

    // The debug text over the field.
    bool is_debug_text_shown() const { return m_debug_text; }
    void set_debug_text_shown(bool shown) { m_debug_text = shown; }

    // The options group's pending copy of the player's settings, applied when it is confirmed.
    struct options_copy {
        bool fullscreen = false;
        bool use_3d = false;
        bool custom_cur = false;
        bool simple_cur = false;
        bool disable_tutorial = false;
        float sfx_volume = 1.0f;
        float mus_volume = 1.0f;
        bool sound_muted = false;
    };
    const options_copy& get_options() const { return m_options; }

    // The options screen (group 5). The check boxes and sliders change the copy (the sliders
    // preview their volume at once); OK and apply write it into the current player's profile.
    // Check box 25004 of the tutorial overlay writes the player's own tutorial switch at once.
    void CheckboxChecked(int id, bool on) override;
    void SliderValueChanged(int id, double value) override;
    // The screen's widgets from the copy; the check boxes tell the listener, which ignores them.
    void sync_options_widgets();
    // Whether moving the effects slider from `stored` to `value` at tick count `ticks` plays the
    // test sound: on every tenth millisecond, and always for a jump of more than 0.15.
    static bool is_test_sound_due(float stored, double value, uint32_t ticks);
    // The options buttons: 2 and 12 open the screen from the main or the in-game menu, 511
    // cancels, 524 confirms, 525 applies; false for any other id.
    bool options_button_depress(int id);
    // OK (the copy into the profile, then the return) and cancel (the stored settings again,
    // then the return), also for the keyboard.
    void confirm_options();
    void cancel_options();

    // The profiles screen (group 8) and the player-name entry (group 9).
    void ListClicked(int id, int line, int clicks) override;
    void EditWidgetText(int id, const std::string& text) override;
    bool AllowKey(int id, int key) override;
    // The profile buttons 5, 51, 53 to 56, 61 and 62; false for any other id.
    bool profiles_button_depress(int id);
    // The yes of the delete confirmation (tag 54): the selected profile goes.
    void delete_selected_profile();
    // The name entry's confirmation (button 61 and Enter in the entry) and its cancel (button 62;
    // `escape` for the Escape key, whose character the keyboard then ignores once).
    void confirm_player_name();
    void cancel_name_entry(bool escape);
    // Escape characters the keyboard is still to ignore.
    int get_esc_to_swallow() const { return m_esc_to_swallow; }
    void set_esc_to_swallow(int count) { m_esc_to_swallow = count; }

    // The normalised coordinates the field works in for a window pixel: x from -1 at the left
    // edge to 1 at the right, y from 0.75 at the top to -0.75 at the bottom.
    float to_field_x(int x) const;
    float to_field_y(int y) const;

    // The map of levels (group 23; game_map.cpp). load_map reads "root/map_spline/..." and the
    // checkpoints of the first fifty level files; update_map runs once per frame in every group
    // with the frame's steps; draw_map is the lower layer under the interface, draw_map_overlay
    // and draw_spline_debug the upper one that the overlay draws.
    static constexpr int map_checkpoint_qty = 50;
    static constexpr int map_image_qty = 14;
    void load_map(const xml_config* config);
    void free_map();
    void update_map(float steps);
    void update_map_ambience(float step);
    void spawn_birds(bool flock);
    void add_map_flash(int x, int y);
    void clear_map_birds();
    void draw_map(Graphics* g);
    void draw_map_overlay(Graphics* g);
    void draw_spline_debug(Graphics* g);
    const spline* get_map_spline() const { return m_map_spline; }
    const map_flash_list* get_map_flashes() const { return m_map_flashes; }
    const map_bird_list* get_map_birds() const { return m_map_birds; }
    const g_array<map_checkpoint>* get_checkpoints() const { return m_checkpoints; }
    // The bird cap: the configured number plus the flock followers alive.
    int get_map_bird_cap() const { return m_map_max_birds; }
    float get_cloud_alpha(int layer) const { return layer >= 0 && layer < 4 ? m_cloud_alpha[layer] : 0.0f; }
    float get_map_text_alpha() const { return m_map_text_alpha; }

    // Floating messages and the subtitle (game_messages.cpp), for the fields. A message is refused
    // while another is on screen unless forced; it repeats as "root/gmsg/show_rep" says.
    void add_gmsg(const char* text, bool force);
    // Whether a message is on screen (showings still due do not count).
    bool has_gmsg() const;
    // Removes every message and cancels the due showings.
    void clear_gmsg();
    // Replaces the subtitle at once (the text is copied); null changes nothing.
    void set_subtitle(const char* text);
    void set_subtitle_alpha(float alpha) { m_subt_alpha = alpha; }
    // The outer factor times the subtitle's own fade.
    float get_subtitle_alpha() const { return m_subt_alpha * m_subt_fade; }
    const gmsg_list* get_gmsg_list() const { return m_gmsg_list; }
    const char* get_subtitle_text() const;
    float get_subtitle_fade() const { return m_subt_fade; }
    // The per-frame steps (the messages in play only) and drawing.
    void update_gmsg(float steps);
    void draw_gmsg(Graphics* g);
    void update_subtitle(float steps);
    void draw_subtitle(Graphics* g);

private:
    // The registered constructor function of a level class; null when there is none.
    static field_maker field_maker_for(int class_type);
    static field_maker s_match3_maker;
    static field_maker s_memory_maker;
    static level_editor_maker s_editor_maker;

    void read_settings(const char* path);
    void read_default_player_name(const xml_config& config);
    void read_quest_texts(const xml_config& config);
    // The interface's current group; -1 without an interface.
    int current_group() const;
    // The current player's profile; null without one or without the profile manager.
    user_profile* current_user() const;
    // The field takes mouse input: the interface and a field exist and play is current.
    bool field_takes_mouse() const;
    // Steps of the frame logic.
    void update_clock_and_field(float steps);
    void update_new_hiscore_box();
    void update_help_labels();
    void update_level_selection();
    void update_bonus_choice();
    // The description of the first (0) or second (1) offered bonus.
    const char* bonus_text(int which) const;
    void update_music_fade();
    void update_particles(float steps);
    void update_first_run_prompt();
    void update_hiscore_pulse();
    void update_window_mode();
    bool field_drawn_in(int group) const;
    void draw_debug_text(Graphics* g);
    // The welcome label: "ID_WELCOME", a comma, a blank and the name; empty for a null name.
    void set_welcome_label(const char* name);
    // The welcome label for the current player (empty without one).
    void welcome_current_user();
    profile_manager* get_profiles() const;
    // Options screen steps.
    void open_options(int return_group);
    void copy_options_in();
    void copy_options_out();
    void return_from_options();
    void refuse_option(int id, const char* text_id, bool checked);
    void refuse_unswitched_fullscreen();
    // Name entry steps.
    ListWidget* get_profile_list() const;
    EditWidget* get_name_edit() const;
    void open_name_entry(bool new_user);
    // The name rules on `text` for the profile on the list's selected line; `enter` tests the
    // characters before it looks for the list, the edit field and the profile.
    void commit_player_name(const std::string& text, bool enter);
    void close_name_entry();
    void release_fonts();

    // The interface's buttons, by screen (game_buttons.cpp and game_screens.cpp).
    void act_on_button(int id);
    // Each acts on the buttons of its screens and answers whether the id was one of them.
    bool turn_page(int id);
    bool act_on_play_button(int id);
    bool act_on_result_button(int id);
    bool act_on_score_button(int id);
    bool act_on_level_selection_button(int id);
    bool act_on_box_button(int id);
    bool act_on_help_back(int id);
    // Screen changes: one group hidden and left, or shown and entered; a switch hides and leaves
    // `from`, then shows and enters `to`.
    void hide_and_leave(int group);
    void show_and_enter(int group);
    void switch_group(int from, int to);
    // Hides and disables single widgets of a shown group (they come back with their group), or
    // shows and enables ones that only the code shows.
    void hide_widgets(std::initializer_list<int> ids);
    void show_widgets(std::initializer_list<int> ids);
    // The text of a text id; "" without the texts.
    const char* text_of(const char* id) const;
    // Deletes the current field; nothing without one.
    void delete_field();
    // Shows the player that a level cannot be played, over the main menu; false.
    bool refuse_level();
    // The current player's next level is still the first: play and continue show the story.
    bool player_is_at_first_level() const;
    // The procedures the buttons start: the first level after the story, the help's way back,
    // the replay of a lost level, the artifact levels kept while the artifact screen is open, the
    // bonus choice, the tutorial box and the publisher's web page.
    void start_first_level();
    void help_back();
    // The quest letters' flights stop while the board is hidden behind a menu page.
    void stop_quest_effects();
    void replay();
    // After a win the artifact screen shows only the artifacts the player holds, each at the
    // levels it has reached.
    void show_held_artifacts();
    void show_artifact_hint();
    void back_up_artifact_levels();
    void restore_artifact_levels();
    void drop_artifact_backup();
    void confirm_bonus_choice();
    void choose_offered_bonus(user_profile* user);
    void close_tutorial_overlay();
    void open_website();
    // The eight back buttons of the help pages carry this text's label.
    void label_help_back_buttons(const char* text_id);
    // The keyboard's steps (game_keys.cpp); map_path_key is false when its save failed, which
    // ends the character's handling.
    void watch_keyword(unsigned char key);
    void debug_key(unsigned char key);
    bool map_path_key(unsigned char key);
    void step_checkpoint_edit_level(int by);
    bool save_map_path();
    void interface_key(unsigned char key);
    void enter_pressed(int group);
    void escape_pressed(int group);
    void space_pressed(int group);
    void dismiss_tutorial_overlay();
    void switch_level(int key);
    // Leaves the score screen for the group it was opened from; the back buttons also restart
    // the level clock when that group is play, Escape does not.
    void leave_hiscore_screen(bool restart_level_clock);
    // The remote table's answer: the table when true, the box when the server did not answer.
    void show_remote_answer(bool answered);

    level_editor* m_level_editor = nullptr;   // owned; only with the cheat mode at start
    app* m_app = nullptr;
    game_field* m_field = nullptr;            // owned; null between levels
    int32_t m_pause_count = 0;
    gui* m_gui = nullptr;                     // owned while in the widget manager
    int32_t m_help_return_group = 0;
    int32_t m_options_return_group = 0;
    int32_t m_hiscore_return_group = 0;
    int32_t m_name_return_group = 0;
    bool m_name_entry_new_user = false;
    bool m_syncing_options = false;
    g_array<int>* m_arti_level_backup = nullptr;   // owned
    options_copy m_options;
    int32_t m_esc_to_swallow = 0;
    bool m_new_hiscore_pending = false;
    bool m_check_hiscore = false;
    bool m_skip_map_once = false;
    int32_t m_pending_group = -1;
    bool m_mute_hover_sound = false;
    int32_t m_tutorial_return_group = -1;
    bool m_restore_help_labels = false;
    bool m_help_navigation_hidden = false;
    g_string* m_first_level = nullptr;         // owned
    g_string m_default_player_name;
    g_array<g_string*>* m_quest_texts = nullptr;   // owned, with its texts
    after_render* m_after_render = nullptr;        // owned while in the widget manager
    int32_t m_local_hiscore_row = -1;
    int32_t m_remote_hiscore_row = -1;
    float m_hiscore_pulse_speed = 0.0f;
    jitter* m_jitter = nullptr;                    // owned
    bool m_cheats = false;
    bool m_activate_help_at_start_level = false;
    // Where the interface file puts the map's two hero widgets.
    int32_t m_hero_widget_x = 0, m_hero_widget_y = 0;
    int32_t m_hero_widget2_x = 0, m_hero_widget2_y = 0;
    resource_entry* m_debug_font = nullptr;        // held while in the widget manager
    keyword_watcher* m_keyword_watcher = nullptr;  // owned
    bool m_music_fade_pending = false;
    float m_music_fade_start = 0.0f;
    float m_music_fade_time = 300.0f;
    bool m_spline_debug = false;
    float m_spline_debug_pos = 0.0f;
    int32_t m_button_pointer_x = 0, m_button_pointer_y = 0;
    bool m_shift_down = false;
    bool m_checkpoint_edit = false;
    int32_t m_checkpoint_edit_level = 0;
    bool m_rf_enabled = false;
    bool m_was_windowed = false;
    bool m_debug_text = false;

    // The map of levels.
    void load_map_path(const xml_config& config);
    void load_map_images(const xml_config& config);
    void load_checkpoints();
    void update_map_walk(user_profile* user, float steps, float* t);
    void update_map_sections(float t, float* k);
    void update_hero_widget(int id, int offset_x, int offset_y, const user_profile& user, float t, float k);
    void update_map_flashes();
    void update_checkpoint_glints();
    void release_map_images();
    bool map_drawn() const;
    // Map image i with its cel at the current time; null when the slot is missing or empty.
    Image* map_image(int i, int* cel) const;
    void draw_map_image(Graphics* g, int i, int x, int y, float alpha) const;
    void draw_map_checkpoints(Graphics* g, float fade) const;
    void draw_map_text(Graphics* g, int id, float factor) const;

    spline* m_map_spline = nullptr;                     // owned
    float m_hero_speed = 0.0f;                          // walk per update step
    int32_t m_map_max_flash = 0;
    int32_t m_map_flash_time = 0;                       // game-clock units, at least 1
    int32_t m_map_gen_pause_max = 0;
    int32_t m_map_gen_flash_qty = 0;
    map_flash_list* m_map_flashes = nullptr;            // owned
    int32_t m_map_max_birds = 0;
    int32_t m_map_bird_time = 0;                        // game-clock units, at least 1
    int32_t m_map_bird_gen_pause_max = 0;
    map_bird_list* m_map_birds = nullptr;               // owned
    int32_t m_map_cloud_x = 0, m_map_cloud_y = 0;
    float m_map_cloud_fade_time = 0.0f;
    float m_map_cloud_fade_delay = 0.0f;
    float m_map_cloud_fade_shift = 0.0f;
    g_array<g_string*>* m_map_image_names = nullptr;    // owned, with the names
    g_array<resource_entry*>* m_map_images = nullptr;   // owned; held while the map is current
    float m_map_text_alpha = 1.0f;
    float m_map_text_alpha_speed = 0.01f;
    float m_map_checkpoint_fade_pause = 1.0f;
    float m_checkpoint_half_fade = 1.0f;
    g_array<map_checkpoint>* m_checkpoints = nullptr;   // owned, one per level 0 to 49
    int32_t m_flash_pause = 0, m_flash_gen_time = 0;
    int32_t m_bird_pause = 0, m_bird_gen_time = 0;
    float m_cloud_alpha[4] = {};
    float m_cloud_start[4] = {};

    // Floating messages and the subtitle.
    void load_gmsg(const xml_config* config);
    void load_subtitles(const xml_config* config);
    void push_gmsg(const char* text);
    void erase_gmsg_texts();
    void free_gmsg();
    void free_subtitles();

    gmsg_list* m_gmsg_list = nullptr;                   // owned, with the texts
    resource_entry* m_gmsg_fnt = nullptr;               // held while in the widget manager
    float m_gmsg_speed = 0.0f;                          // pixels per update step
    float m_gmsg_speed_a = 0.0f;                        // alpha per update step
    int32_t m_gmsg_show_delay = 0;
    int32_t m_gmsg_show_rep = 0;
    int32_t m_gmsg_show_rep_pause = 0;
    int32_t m_gmsg_rep_left = 0;
    int32_t m_gmsg_rep_time = 0;
    g_string* m_gmsg_last_text = nullptr;               // owned
    resource_entry* m_gmsg_img = nullptr;               // held while in the widget manager
    g_string* m_gmsg_img_fnt = nullptr;                 // owned
    g_array<int32_t>* m_gmsg_kern_w = nullptr;          // owned, 256
    g_array<int32_t>* m_gmsg_cels = nullptr;            // owned, 256; -1 no glyph
    int32_t m_gmsg_sx = 0, m_gmsg_sy = 0;
    g_string* m_gmsg_fnt_name = nullptr;                // owned
    g_string* m_subt_fnt_name = nullptr;                // owned
    resource_entry* m_subt_fnt = nullptr;               // held while in the widget manager
    g_string* m_subt_text = nullptr;                    // owned; null when there is none
    int32_t m_subt_col_0[4] = {255, 255, 255, 255};     // shadow: red, green, blue, alpha
    int32_t m_subt_col_1[4] = {255, 255, 255, 255};     // text
    int32_t m_subt_x = 0, m_subt_y = 0;
    int32_t m_subt_start = 0;
    int32_t m_subt_show_time = 1;                       // at least 1, also without a settings file
    int32_t m_subt_alpha_time = 1;
    float m_subt_fade = 0.0f;
    float m_subt_alpha = 1.0f;

    RasterBatch m_batch;   // the draws of a frame of play or of the map, kept for its storage
};

} // namespace Sexy
