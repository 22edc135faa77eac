// The content generator: every file it writes into the installation folder, each built by one
// function from the plain tables in its own source file (game_app_file.cpp, text_file.cpp,
// user_template_file.cpp, ...). A new file is one more builder and one more line in the table of
// content_generator.cpp.
//
// The tables that other files refer to (the text ids, the cursor images) are offered here too, so
// that a later file names them from the same place instead of repeating them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class content_tree;
struct xml_node_link;

// One file of the installation: its path inside the folder and the function that fills it.
struct content_file {
    std::string path;
    std::function<void(content_tree& tree)> build;
};

// Every file the generator writes, in the order it writes them.
const std::vector<content_file>& content_files();

// One binary file of the installation (an image, a sound, a particle system): its path inside the
// folder and the function that writes it, plain, to the file it is given.
struct content_asset {
    std::string path;
    std::function<bool(const std::string& file)> write;
    // Stored plain in a coded installation too (music: the audio library opens it by name).
    bool plain = false;
};

// Every binary file the generator writes after the XML files: images, sounds, particle effects,
// music.
const std::vector<content_asset>& content_assets();

// Writes every XML file and, with `assets`, every asset under `install_folder`, plain or
// byte-coded. The data-file layer's coding flag is restored afterwards. False, with the first
// error in `error`, when a file failed; the files before it stay written.
bool generate_content(const std::string& install_folder, bool coded, std::string& error, bool assets = true);

// "content/game_app.xml": the start-up configuration.
void build_game_app_file(content_tree& tree);
// "content/text.xml": the English texts in code page 1252.
void build_text_file(content_tree& tree);
// "content/resources.xml": the images, fonts, sounds and particle effects the game finds by name,
// in their groups.
void build_resources_file(content_tree& tree);
// "save/user.xml": the profile template, with no profiles and our own local high scores.
void build_user_template_file(content_tree& tree);
// "content/gui.xml": every screen of the interface, as gui_layout.h lays them out.
void build_gui_file(content_tree& tree);
// "content/game.xml": the game widget's settings.
void build_game_file(content_tree& tree);
// A developer's installation: the game widget's settings switch the cheat mode on from the
// start, which gives the level editor. Off unless asked for.
void set_developer_install(bool on);
// "content/level/common.xml": the tuning every level shares.
void build_common_file(content_tree& tree);
// The match-3 field's part of the common file.
void add_match3_settings(content_tree& tree);
// The tutorial's events under the common file's "root/tutorial" (tutorial_events.cpp).
void add_tutorial_events(content_tree& tree, xml_node_link* tutorial);
// "content/level/bonus.xml": the match-3 field's bonus table.
void build_bonus_file(content_tree& tree);
// "content/level/quest_str.xml": the quest letters.
void build_quest_str_file(content_tree& tree);
// "content/level/ghost.xml" and "content/level/task.xml": the ghosts and the timed tasks.
void build_ghost_file(content_tree& tree);
void build_task_file(content_tree& tree);
// "content/quest_str.xml": the quest words of the result screens, in the same letters.
void build_quest_display_file(content_tree& tree);
// The image font that fields draw their texts with, as common.xml names it.
const char* field_font_name();

// One level of the level table: its number (also its quest text and map checkpoint), its field
// class ("root/m_class_type"), its file, the id and UTF-8 text of its name, the puzzle stage whose
// board it lays out, for a bonus stage of the chain the story level it follows, and the memory
// stage whose board it lays out.
struct level_info {
    int number;
    int class_type;
    std::string file;
    std::string name_id;
    std::string name;
    int puzzle = -1;
    int after_story = -1;
    int memory_stage = -1;   // the memory-training stage whose board it lays out (memory_map_name)
};
// Every level: the story levels in the order the story plays them, the bonus stages, then the
// mode levels.
std::vector<level_info> level_table();
// The relaxed mode's level: numbered after the seventy of the chain, for its own seed and quest.
constexpr int relax_level_number = 70;
// A story level (numbers 0 to 49 and their files), not a bonus stage or a mode level.
bool is_story_level(const level_info& level);
// The puzzle stages (puzzle_levels.cpp): their number, name, time limit (game-clock units), and
// the layout keys "root/puzzle_bricks/..." of stage k under root.
int puzzle_stage_qty();
std::string puzzle_stage_name(int stage);
int puzzle_stage_time(int stage);
void add_puzzle_layout(content_tree& tree, xml_node_link* root, int stage);
// The file of level n, "content/level/level_0NN.xml" (the story levels, then the bonus stages),
// and the number of story levels (the level selection offers each of them).
std::string story_level_file(int number);
int story_level_qty();
// A level file of the table.
void build_level_file(content_tree& tree, const level_info& level);
// The match-3 keys of a level of class 0 (match3_levels.cpp).
void add_match3_level_keys(content_tree& tree, const level_info& level);
// The lists every level file carries for the level editor's rows (match3_levels.cpp): a win's
// artifact upgrades, the bonus, colour and artifact switches and the colours' frequencies (all
// 100). Story level `story_level` (0 to 49) switches off the bonuses the story has not brought
// yet, grants and upgrades artifacts and has those on that an earlier story level granted; any
// other level (-1) switches no bonus off, grants no artifact and has every one off.
void add_level_tables(content_tree& tree, xml_node_link* root, int story_level);
// The memory-training keys of a level of class 2 (memory_levels.cpp).
void add_memory_level_keys(content_tree& tree, const level_info& level);
// The memory-training field's part of the common file.
void add_memory_settings(content_tree& tree);
// The map walk before a level (its keys "m_activate_map", "m_perc_start", "m_perc_end",
// "m_map_scale" and "m_map_start_scale"): the story levels walk from the checkpoint before theirs.
void add_map_walk_keys(content_tree& tree, xml_node_link* root, const level_info& level);
// What one story level of the course asks of the player; the numbers rise along the course.
struct course_step {
    int brick_qty = 5;          // highest colour (colours 2 to brick_qty)
    int lose_time = 0;          // game-clock units
    int random_seed = 0;        // the seed of its boards
    int letters_on_field = 3;   // quest letters waiting on the board at a time
    int letter_gen_delay = 100; // the pause before the next letter comes
    int stone_shape = 0;        // its stone map (stone_map_name), 0 none
    int chained_max = 0;        // bricks that quiet may chain at a time, 0 none
    double chained_speed = 0.0; // lock growth per update step of quiet
    int ghosts_at_once = 0;     // stable ghosts sent in together
    int ghosts_overall = 0;     // and at most in the level
};
// Story level n's step (n clamped to the story).
course_step course_step_of(int number);
// "content/title.xml": the loading screen (its layout: title_layout.h).
void build_title_file(content_tree& tree);

// "content/artifact.xml": the artifacts, whose number every profile follows.
void build_artifact_file(content_tree& tree);
// The number of artifacts the game has; profiles hold one switch and one level for each.
int artifact_qty();

// A text of the game, as its id and its text in UTF-8 (text.xml stores it in code page 1252).
struct game_text {
    std::string id;
    std::string text;
};

// Every text in the order text.xml holds them: the fixed ids the code and the interface look up,
// those the data files name, the numbered texts of the interface (help and story pages,
// numbers), the quest texts "ID_TXT_QUEST_0" onwards, the level names, then the tutorial's texts.
std::vector<game_text> game_texts();
// The tutorial events' texts, "ID_TXT_TUTORIAL_0" onwards.
std::vector<game_text> tutorial_texts();
// The number of quest texts; the game's "root/quest_text/str_qty" must not exceed it. The story
// levels' come first, the relaxed level's last; the numbers between have none.
int quest_text_qty();
// Quest text n in UTF-8, n below quest_text_qty; "" for a number without one.
std::string quest_text(int n);
// The locale text.xml names: English, code page 1252.
const char* text_locale();

// The rate of every generated sound, in frames per second.
constexpr int sound_rate = 44100;

// A sound effect: the id the game plays it by (0 to 99; from 100 up the match sounds, one of which
// the game picks at random per match), its resource name (the base name, to which the platform
// appends ".ogg") and the synthesis of its mono samples.
struct sound_effect {
    int id;
    std::string name;
    std::vector<float> (*synth)();
};

// Every sound effect, by rising id.
const std::vector<sound_effect>& sound_effects();

// A particle effect: its information file (also its resource name), how the resource list
// declares it (drawn by its owner, or by the manager in layer 0 under the interface or layer 1
// over it; always stepped on real time) and the file's bytes.
struct particle_effect {
    std::string name;
    bool custom_render;
    int render_layer;
    std::vector<uint8_t> (*file)();
};

// Every particle effect of the game.
const std::vector<particle_effect>& particle_effects();

// The image names of the two cursor sets (pointer, hand, dragging, text), as game_app.xml names
// them; the resource list must declare them in its group "root/init".
const std::vector<std::string>& cursor_images();
