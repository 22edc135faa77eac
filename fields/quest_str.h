// The quest letters: a level's quest text laid out as a row of letters on the play screen. Every
// letter starts closed; the match-3 field takes closed letters one at a time onto its bricks
// (pick_letter_for_board), and a letter whose brick is cleared flies from the brick into its place
// in the text (open_letter) and opens when it lands. Once no letter is closed, an end effect starts
// and the end progress runs from 0 to 1, on which the match-3 victory test wins the level.
//
// Reads its configuration file only while it is constructed, and keeps the resources it names
// until it is destroyed. Positions are screen pixels; times game-clock units; "steps" the frame's
// number of 10-ms update steps. Random draws come from the game's generator (rt::rand): a layout
// draws once per character, and the levels' fixed seeds rely on that.
#pragma once

#include <cstdint>

#include "foundation/core/g_array.h"
#include "foundation/particles/ps_ref.h"

class g_string;
class particle_collection;
struct resource_entry;

namespace Sexy {
class app;
class Graphics;
}

struct quest_letter {
    uint8_t symbol = 0;
    bool closed = true;
    bool flying = false;
    float fly_start = 0.0f;
    float start_x = 0.0f, start_y = 0.0f;      // the flight's start, the letter's centre
    float target_x = 0.0f, target_y = 0.0f;    // top-left corner of its cel in the text
    float progress = 0.0f;                     // of the flight, 0 .. 1
    ps_ref ps_0, ps_1;                         // the flight's effects
    int path_index = 0;
    bool placed = false;                       // taken onto the board or opened at the start
};

class quest_str {
public:
    // The sound that plays while a letter flies, and the one of its landing.
    static constexpr int sound_flying = 32;
    static constexpr int sound_landed = 17;

    quest_str(Sexy::app* app, int x, int y, const char* config_file, int ao);
    ~quest_str();
    quest_str(const quest_str&) = delete;
    quest_str& operator=(const quest_str&) = delete;

    // Lays the text out anew; with `wrap`, every word ends its line and short lines are joined
    // while they fit the circle, then the letters opened at the start are opened.
    void set_text(const char* text, bool wrap);
    // A closed letter not yet taken, now taken; its character code, -1 when none is left.
    int pick_letter_for_board();
    // The flight of the first closed, taken letter of that code that is not flying, from (x, y).
    void open_letter(int symbol, int x, int y, bool instant);
    // The flight of the first closed letter that is neither flying nor taken; the centre of its
    // place through the outputs. False, with nothing changed, when there is none or an output is null.
    bool hit_letter(int x, int y, int* out_x, int* out_y, bool instant);
    void update(float steps);
    void draw(Sexy::Graphics* g);
    // Removes the flights' effects that still run.
    void stop_effects();

    int get_closed_qty() const;
    int get_flying_qty() const;
    float get_end_progress() const { return m_end_progress; }
    // The image of letters on the board.
    resource_entry* get_closed_image() const;
    int get_symbol_frame(int symbol) const;
    int get_mode() const { return m_mode; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    void set_alpha(float alpha) { m_alpha = alpha; }
    void set_show_open(bool on) { m_show_open = on; }
    const g_array<quest_letter>& get_letters() const { return m_letters; }
    int get_line_qty() const { return m_line_half_w.size(); }
    int get_line_half_width(int line) const { return line >= 0 && line < m_line_half_w.size() ? m_line_half_w[line] : 0; }

private:
    void layout(const char* text);
    void draw_letters(Sexy::Graphics* g);
    void start_flight(quest_letter& letter, int x, int y, bool instant);
    void remove_flight_effects(quest_letter& letter);
    // A letter to find: no line break, no space, not deprecated.
    bool is_countable(uint8_t symbol) const;
    int advance_of(uint8_t symbol) const;
    resource_entry* find_image(const char* name);
    resource_entry* find_particles(const char* name);
    float now() const;

    Sexy::app* m_app = nullptr;
    int m_x = 0, m_y = 0;
    int m_fly_time = 1;
    g_array<quest_letter> m_letters;
    resource_entry* m_space_image = nullptr;
    resource_entry* m_letter_image = nullptr;
    resource_entry* m_letter_image_closed = nullptr;
    resource_entry* m_letter_image_black = nullptr;
    resource_entry* m_carrier_image = nullptr;
    resource_entry* m_fly_ps_0 = nullptr;
    resource_entry* m_fly_ps_1 = nullptr;
    resource_entry* m_place_ps = nullptr;
    int m_closed_alpha = 0;
    float m_alpha = 1.0f;
    g_array<int> m_kern_w;
    float m_end_progress = 0.0f;
    float m_blackish_speed = 0.0f;
    g_array<int> m_line_half_w;
    int m_half_height = 0;
    particle_collection* m_end_psc = nullptr;      // owned
    resource_entry* m_common_closed_letter = nullptr;
    int m_mode = 0;
    int m_image_qty = 0;
    resource_entry* m_base_closed_image = nullptr;
    bool m_show_open = false;
    g_array<int>* m_frame_from_symbol = nullptr;   // owned; null without a valid file
    g_array<bool>* m_depr_symbol = nullptr;        // owned; null without a valid file
    float m_sphere_r = 1000.0f;
    int m_ao = 0;
};
