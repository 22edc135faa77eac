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

#include "platform/Widget.h"

class g_string;
class overlay_line_list;
struct resource_entry;

namespace Sexy {

class app;
class game;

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
    // The queued lines of one layer, in queue order, anti-aliased in their colours.
    void draw_lines(Graphics* g, uint8_t layer) const;

    // The quest text's state on the result screens, as the last frame left it.
    int get_offset_x() const { return m_offset_x; }
    int get_offset_y() const { return m_offset_y; }
    float get_reveal() const { return m_reveal; }
    float get_fade() const { return m_fade; }
    float get_darken() const { return m_darken; }

private:
    // The game widget, while it runs unpaused; null otherwise.
    game* running_game() const;
    void follow_result_screens(int group);
    void set_offset_from(int id);
    void draw_stamp(Graphics* g);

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
};

} // namespace Sexy
