// The overlay: a widget the game widget adds to the manager after the interface, so everything it
// draws lies over the game widget and every interface widget. It has no size and does not clip,
// so it draws over the whole window and never takes the mouse. Each frame it draws, in order,
// the queued lines of layer 1, the map's upper layer and the map-path debug panel, the corner
// stamp, the interface's mouse trail and the particle systems of layer 1. It also follows the
// result screens' widgets that carry the quest text (its offset, reveal, fade and darkening).
//
// It updates and draws only while the game widget exists and is not paused. Main thread only.
#pragma once
#include <cstdint>

#include "foundation/core/g_array.h"
#include "platform/widgets/Widget.h"

class g_string;
class overlay_line_list;
struct resource_entry;

namespace Sexy {

class app;
class game;
struct quest_pen;

class after_render : public Widget {
public:
    static constexpr const char* stamp_font_name = "content/font/Georgia12Bold.txt";

    explicit after_render(app* application);
    ~after_render() override;
    after_render(const after_render&) = delete;
    after_render& operator=(const after_render&) = delete;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float steps) override;
    void Draw(Graphics* g) override;

    // The corner stamp: the site text, two blanks and the version text.
    void set_stamp(const char* version_text, const char* site_text);
    void set_stamp_enabled(bool on) { m_stamp_enabled = on; }
    const char* get_stamp() const;

    // Queues a line until clear_lines (at most 4096; more are dropped, logged once); layer 0 is
    // drawn under the interface, 1 over it.
    void add_line(int x1, int y1, int x2, int y2, int r, int g, int b, int a, uint8_t layer);
    void clear_lines();
    int get_line_qty() const;
    const overlay_line_list* get_lines() const { return m_lines; }
    // The queued lines of one layer, in queue order, anti-aliased in their colours.
    void draw_lines(Graphics* g, uint8_t layer) const;

    // The quest text's state on the result screens, as the last frame left it.
    int get_offset_x() const { return m_offset_x; }
    int get_offset_y() const { return m_offset_y; }
    float get_reveal() const { return m_reveal; }
    float get_fade() const { return m_fade; }
    float get_darken() const { return m_darken; }

    // The quest text that flies into the layout box: kept when 0 <= i < the game's quest texts.
    void set_quest_index(int i);
    int get_quest_index() const { return m_quest_index; }
    // Half widths of the lines of `text` (a line ends at a carriage return or the text's end; line
    // feeds are skipped; blanks and deprecated symbols at a line's end have no width) and, with
    // the letter-cell image, half the height of all lines.
    void layout_quest_display(g_array<int>* lines, g_string* text, int* half_height) const;
    // On the result screens: every quest text in the layout box, the current one flying letter by
    // letter from its circle into its places there.
    void draw_quest_display(Graphics* g);

private:
    // The game widget, while it runs unpaused; null otherwise.
    game* running_game() const;
    void follow_result_screens(int group);
    void set_offset_from(int id);
    void draw_stamp(Graphics* g);
    void load_quest_display();
    void free_quest_display();
    int kern(unsigned char c) const;
    int letter_cel(unsigned char c) const;
    bool deprecated(unsigned char c) const;
    bool is_letter(unsigned char c) const;
    void break_after_words(g_string* text) const;
    void fit_into_circle(g_string* text) const;
    void draw_quest_box(const quest_pen& pen, const game& running, g_array<int>* places) const;
    void draw_current_quest_text(const quest_pen& pen, const game& running, const g_array<int>& places);

    app* m_app = nullptr;
    int32_t m_offset_x = 0, m_offset_y = 0;   // displacement of the current quest text
    float m_reveal = 0.0f;                    // reveal progress, 0 to 1
    float m_fade = 0.0f;                      // overall opacity
    float m_darken = 0.0f;                    // darkening of the letters
    overlay_line_list* m_lines = nullptr;     // owned
    bool m_reported_full = false;
    bool m_reveal_sound_played = false;
    bool m_stamp_enabled = false;
    g_string* m_stamp = nullptr;              // owned
    resource_entry* m_stamp_font = nullptr;   // held for the overlay's life

    // The quest-word display, from "content/quest_str.xml".
    resource_entry* m_space_image = nullptr;
    resource_entry* m_letter_image = nullptr;
    resource_entry* m_letter_image_closed = nullptr;
    resource_entry* m_letter_image_black = nullptr;   // only its cel size is used
    g_array<int>* m_kern_w = nullptr;                  // letter widths by character code
    g_array<int>* m_frame_from_symbol = nullptr;       // letter cel by character code; below 0: none
    g_array<int>* m_depr_symbol = nullptr;             // non-zero: drawn, but no letter
    int m_bounding_w = 0, m_bounding_cx = 0, m_bounding_cy = 0;
    int m_level_x = 0, m_level_y = 0;
    int m_quest_index = 0;
    float m_letter_scale = 1.0f, m_letter_h_scale = 1.0f;
    float m_blackish_overall_alpha = 1.0f;
    float m_sphere_r = 1000.0f;
};

} // namespace Sexy
