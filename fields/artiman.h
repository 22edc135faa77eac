// The artifacts of a match-3 level: the player's abilities, each tied to one brick colour, whose
// availability and upgrade level come from the current profile. An idle artifact shows its
// inactive icon at its home point beside the board; a run of its colour makes it ready (its icon
// grows into the active one and slides onto the holder), a second run of its colour activates it,
// and a run of any other colour in between sends it home. An activated artifact starts its effect
// and sound, shows its name as a subtitle, goes home and acts: a task artifact starts a timed
// task, a bonus artifact applies a bonus at the holder. It then rests for its pause time.
//
// Reads its configuration file only while it is constructed. Reaches the field through the game
// widget (app::get_game, game::get_field) and the field's virtual operations, and the task through
// the field; holds no pointer to either. Times are game-clock units, "steps" the frame's number of
// 10-ms update steps, positions and sizes screen pixels.
#pragma once

#include "foundation/core/g_array.h"

class g_string;
class game_field;
class task;
class xml_config;
struct resource_entry;
struct user_profile;

namespace Sexy {
class app;
class Graphics;
}

// One artifact; its per-level lists hold one entry for each upgrade level.
struct artifact {
    g_string* name = nullptr;                      // owned: the text of its name id
    int type = 0;                                  // 0 starts a task, 1 applies a bonus
    int act_type = 0;                              // the colour whose runs charge it
    g_array<resource_entry*>* inact_icons = nullptr;   // owned list; only found icons are set
    g_array<resource_entry*>* act_icons = nullptr;
    g_array<g_string*>* inact_icon_names = nullptr;    // owned list of owned names
    g_array<g_string*>* act_icon_names = nullptr;
    resource_entry* realize_ps = nullptr;
    int realize_sample = 0;
    int x = 0, y = 0;                              // home point: the idle icon's centre
    g_array<int>* realize_params = nullptr;        // the task or bonus index, per level
    bool ready = false;
    bool activated = false;
    bool disabled = false;
    float w = 0.0f, h = 0.0f;
    float target_w = 0.0f, target_h = 0.0f;
    float cur_x = 0.0f, cur_y = 0.0f;
    float target_x = 0.0f, target_y = 0.0f;
    int level = 0;
    g_array<g_string*>* up_texts = nullptr;        // owned: the raw configured texts
    int pause_time = 1;
    int pause_start = -1;                          // game time of the last activation, -1 none
    g_array<g_string*>* res_ico_texts = nullptr;
    g_array<g_string*>* mh_texts = nullptr;
    g_array<int>* act_gui_groups = nullptr;
};

class artiman {
public:
    // The tutorial events the artifacts raise: the first ready artifact, and its activation.
    static constexpr int tutorial_arti_ready = 18;
    static constexpr int tutorial_arti_charged = 19;

    // Reads the configuration file for the current profile; a limit of 1 or more reads only that
    // many artifacts.
    artiman(Sexy::app* app, const char* config_file, int limit);
    ~artiman() { free(); }
    artiman(const artiman&) = delete;
    artiman& operator=(const artiman&) = delete;

    void free();
    void set_disabled(int i, bool disabled);
    // Every artifact (reset) or every bonus artifact (reset_charged) idle at home at once.
    void reset();
    void reset_charged();
    // One resolution step's colour.
    void charge(int colour);
    // The colour of the first ready artifact that is not disabled; -1 none.
    int get_ready_act_type() const;
    void update(float steps);
    void draw(Sexy::Graphics* g, int dy);
    bool is_animating(int i) const;
    bool is_any_animating() const;

    int get_qty() const { return m_artifacts ? m_artifacts->size() : 0; }
    int get_max_level() const { return m_max_level; }
    int get_active_x() const { return m_active_x; }
    int get_active_y() const { return m_active_y; }
    int get_type(int i) const;
    bool is_disabled(int i) const;
    bool is_ready(int i) const;
    bool is_activated(int i) const;
    int get_realize_param(int i, int level) const;
    int get_act_gui_group(int i, int level) const;
    // The texts of artifact i at a level: null for a bad index.
    const char* get_up_text(int i, int level) const;
    const char* get_res_ico_text(int i, int level) const;
    const char* get_mh_text(int i, int level) const;
    // The active icon, found on first use; null for a bad index or a missing image.
    resource_entry* get_act_icon(int i, int level);
    const artifact* get(int i) const { return valid(i) ? &(*m_artifacts)[i] : nullptr; }

private:
    bool valid(int i) const { return m_artifacts && i >= 0 && i < m_artifacts->size(); }
    bool valid(int i, int level) const { return valid(i) && level >= 0 && level < m_max_level; }
    void read_artifact(const xml_config& tree, int i, const user_profile& profile);
    int profile_level(const user_profile& profile, int i) const;
    void reset_one(artifact& a);
    // The target size and point of an icon moving home or to the holder.
    void head_home(artifact& a);
    void head_to_holder(artifact& a);
    void animate(artifact& a, float steps);
    void activate(int i);
    void draw_active(Sexy::Graphics* g, int i, int jx, int jy, int dy);
    resource_entry* icon(const g_array<resource_entry*>* icons, int level) const;
    bool task_busy() const;
    bool bonus_active() const;
    game_field* field() const;
    task* field_task() const;
    float now() const;

    Sexy::app* m_app = nullptr;
    g_array<artifact>* m_artifacts = nullptr;      // owned; null without a current profile
    int m_active_x = 0, m_active_y = 0;
    float m_scale_speed = 0.0f;
    resource_entry* m_holder_image = nullptr;
    int m_max_level = 0;
    bool m_disable_when_task_active = false;
};
