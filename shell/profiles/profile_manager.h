// The players' profiles and the high-score tables. One manager per run, owned by the application:
// it reads "user.xml" from the save folder when it is built and writes it whole on save and when
// it is destroyed. Everything else (creating, selecting, renaming, deleting profiles, options,
// scores) changes memory only until the next save.
//
// The current profile is an index: get_user(get_current_user_index()), null when there is none.
// A local high-score table of ten rows is stored with the profiles; a remote table of ten rows
// exists in memory only.
//
// What the file cannot hold never reaches it: the characters '"', '<' and '>' are dropped from
// every text the manager stores or writes. A profile file that does not parse is kept as
// "user.xml.bad" and the template takes its place; one that parses but is incomplete (or holds a
// name longer than the name entry takes) is read as far as it goes and a copy of it is kept as
// "user.xml.bad" before any save replaces it. When "user.xml.bad" is a copy the manager must not
// replace, the copy takes the first free "user.xml.bad.N"; when no copy can be made at all (a full
// disk), the damaged file is neither replaced nor saved over in this run: the game runs on what
// was read, or on the template in memory. Once the profiles are read, memory holds the truth: a
// file removed, emptied, damaged or replaced by a folder while the game runs does not stop a save.
#pragma once
#include <cstdint>
#include <functional>

#include "foundation/core/g_array.h"
#include "shell/screens/score_entry.h"

namespace Sexy {
class SexyAppBase;
}

class g_string;
class user_list;
class xml_config;
struct user_profile;
struct xml_node_link;

class profile_manager {
public:
    // What applying the settings needs of the application beyond its platform base. Any of them
    // may be empty; that step is then left out.
    struct app_link {
        std::function<void(int)> set_cursor_set;   // 0 the first cursor set, 1 the second
        std::function<int()> get_cursor_set;
        // The mouse-trail effect on or off; the application forwards it to the interface when the
        // game widget and its interface exist.
        std::function<void(bool)> set_mouse_ps;
    };

    // Reads the artifact count ("root/arti_qty") from artifact_file and the profiles from
    // file_name, the save folder's "user.xml" (the template restore works on that file). `app`
    // gives new profiles their screen settings and receives apply_settings; it may be null (no
    // platform). The volumes (0 to 1) are those of new profiles.
    profile_manager(Sexy::SexyAppBase* app, const char* file_name, const char* artifact_file,
                    float default_sfx_volume, float default_mus_volume);
    // Saves, then frees every profile and both tables.
    ~profile_manager();
    profile_manager(const profile_manager&) = delete;
    profile_manager& operator=(const profile_manager&) = delete;

    // The application's part of apply_settings.
    void set_app_link(app_link link);

    // Profiles.
    int get_user_qty() const;
    int get_current_user_index() const { return m_current_user; }
    // The record at position i (0 = first); null out of range.
    user_profile* get_user(int i) const;
    user_profile* get_first_user() const;
    user_profile* get_last_user() const;
    // Makes profile i current (and applies its settings when apply is set); out of range: nothing.
    void select_user(int i, bool apply);
    // Appends a new profile with the new-profile values; null texts give empty ones. Selects
    // nothing and writes nothing.
    void add_user(const char* name, const char* next_level);
    // Removes and frees the profile (null: nothing). The current player stays current; when it is
    // the one removed, the profile that followed it (else the new last one) becomes current and
    // its settings are applied.
    void delete_user(user_profile* u);
    // False when a profile at a position other than index has exactly this name (byte for byte);
    // a null name equals nothing.
    bool is_name_unique(int index, const char* name) const;
    // The current profile's extra level time back to 0.
    void reset_additional_time();
    // After a won level: the player goes on with `level` when it names a level file that exists.
    // Any other name (none at all, a file that is gone, one outside the level folder) leaves the
    // player's last good next level, with an error line; false then.
    static bool set_next_level(user_profile& user, const char* level);
    // Hands the current profile's screen mode, 3D, cursor set, custom cursors, mouse trail and
    // volumes to the platform; with no profiles at all, full screen, custom cursors and full volumes.
    void apply_settings();

    // Score tables: m_score_qty rows each, row 0 the highest.
    int get_local_score_qty() const { return m_score_qty; }
    // Row i, null out of range.
    score_entry* get_local_score(int i) const;
    score_entry* get_remote_score(int i) const;
    // Every local row becomes "--empty--" with 0.
    void clear_local_scores();
    // Enters the current profile's total into the local table: the row that now shows it, or -1
    // (no current profile, not ranked, or the profile's own lower row raised in place).
    int add_local_score();
    // There is no score server: connecting and submitting never work, so the remote table is
    // never shown as if a server had sent it.
    bool remote_connect() { return false; }
    bool remote_submit() { return false; }

    // Writes every profile and the local table to the profile file through the temporary file,
    // whatever became of the file since it was read: a file removed (with its folder) is written
    // anew, one that no longer parses is kept aside first as at start-up, and a folder in its place
    // is moved aside, each with one error line. Only a damaged file of which no copy could be kept
    // at start is left as it is.
    void save();
    // Reads the profile file (once, from the constructor); a file that does not parse is replaced
    // by the template first.
    void restore();

    // Drops from the text the characters the profile file cannot hold.
    static void make_storable(g_string& text);

    // Fixed sizes of the stored arrays and the bounds the reader holds outside data to.
    static constexpr int level_qty = 70;
    static constexpr int bonus_qty = 8;
    static constexpr int score_qty = 10;
    // A count above the profiles present reads empty profiles up to this many.
    static constexpr int max_user_qty = 1000;
    // The longest name the name entry takes ("max_chars" of edit widget 63 in "content/gui.xml").
    static constexpr int max_name_length = 24;
    static constexpr int max_arti_qty = 256;
    // What a profile may hold. A player's total stays far enough below the int limit that no
    // level's score can carry it over; an artifact's upgrade level far above what an artifact file
    // lists; the extra time of lost levels below a day of the game clock, which no level needs.
    static constexpr int max_scores = 1000000000;
    static constexpr int max_arti_level = 1000;
    static constexpr float max_lose_additional_time = 8640000.0f;
    // The name a profile without one is given, with its number.
    static constexpr const char* fallback_player_name = "Player";
    // The lowest effects volume handed to the platform; the application plays no effect at it.
    static constexpr float min_volume = 0.05f;

private:
    class element_values;

    // Each reads its part into memory; false when the file lacked a key it should hold or held
    // what reading drops (an overlong name). A null element reads as an empty profile.
    bool read_profile(const xml_node_link* element, int u);
    bool read_local_scores(const xml_config& tree);
    // Holds the last profile read to the ranges below, with an error line for each value mended
    // when `tell` is set; true when anything was mended. `p` holds the file's texts of the values.
    bool mend_values(user_profile& r, const element_values& p, bool tell);
    void write_tree(xml_config& tree) const;
    // Makes the file's place ready for a save: the folder back when it went, and what no longer
    // parses (or a folder) kept aside.
    void prepare_file_for_save();
    // Logs that the file (with its damage) could not be kept and blocks every save of this run.
    void log_unkept(const char* damage);
    static void free_table(g_array<score_entry>* table);

    Sexy::SexyAppBase* m_app;
    g_string* m_file_name;
    user_list* m_users;
    int32_t m_current_user;
    int32_t m_arti_qty;
    int32_t m_score_qty;
    g_array<score_entry>* m_local_scores;
    g_array<score_entry>* m_remote_scores;
    float m_default_sfx_volume;
    float m_default_mus_volume;
    app_link m_link;
    bool m_save_blocked;   // no copy of the damaged file exists: it is not saved over
};
