// The combo meter of the match-3 field: pairs of labels on either side of a centre point that
// light up one after another, from the outermost pair inwards, as combos come in quick
// succession. The counter falls by one whenever no combo has come for a while; when the innermost
// pair is full the meter fires its bonus through the field, then drains and starts from zero.
//
// Reads "content/level/common.xml" only while it is constructed. Reaches the field through the
// game widget (app::get_game, game::get_field) and the field's virtual operations. Times are
// game-clock units; "steps" the frame's number of 10-ms update steps; positions screen pixels.
#pragma once

#include "foundation/core/g_array.h"

class game_field;
class xml_config;
struct resource_entry;

namespace Sexy {
class app;
class Graphics;
}

class speeder {
public:
    static constexpr int sound_fired = 20;
    static constexpr int tutorial_meter_fills = 4;

    // Without a tree the meter has no pairs and never lights.
    speeder(Sexy::app* app, const xml_config* common);
    ~speeder();
    speeder(const speeder&) = delete;
    speeder& operator=(const speeder&) = delete;

    void add_combo();
    // Starts a drain: every level begins with a full meter that empties.
    void activate();
    void update(float steps);
    void draw(Sexy::Graphics* g);

    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_outer_shift() const { return m_outer_shift; }
    bool allow_only_user_comb() const { return m_allow_only_user_comb; }
    int get_combo() const { return m_combo; }
    bool is_active() const { return m_active; }
    const g_array<float>& get_fill() const { return m_fill; }
    // Combos per lit pair: at least 1, so a meter with fewer combos than pairs lights one pair a combo.
    int combos_per_pair() const;

private:
    void fire(game_field* f, float now);
    resource_entry* find(const char* name, const char* message);
    game_field* field() const;
    float now() const;

    Sexy::app* m_app = nullptr;
    resource_entry* m_small_label_left = nullptr;
    resource_entry* m_small_label_right = nullptr;
    resource_entry* m_central_label = nullptr;   // held, never drawn: the meter shows only while it exists
    int m_x = 0, m_y = 0;
    int m_small_y = 0;
    float m_shift_first = 0.0f;
    float m_shift = 0.0f;
    int m_secondary_qty = 0;
    int m_remove_combo_time = 0;
    int m_combo = 0;
    int m_max_combo = 1;
    int m_last_combo_time = 0;
    g_array<float> m_fill;                       // index 0 the outermost pair
    int m_activate_bonus = -1;
    float m_fade_speed = 0.0f;
    bool m_active = false;
    float m_deactivate_time = 1.0f;
    float m_activate_time = 0.0f;
    resource_entry* m_activate_ps_0 = nullptr;
    resource_entry* m_activate_ps_1 = nullptr;
    int m_outer_shift = 0;
    bool m_allow_only_user_comb = false;
};
