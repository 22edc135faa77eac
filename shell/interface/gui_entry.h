// One platform widget of the interface with everything the interface file says about it, and the
// list of them that each interface group keeps. The entry is itself the cell of its group's list.
//
// Other parts of the game reach an entry through gui::get_widget_entry: they read widget, x, y,
// w, h, images[0] (a label's image and its animation), fading_out and the sample ids, and they
// may write x, y (moving or parking a widget), sx, sy, scale_in_w, scale_in_h, alpha_factor and
// the name in image_names[0] (the picture a label shows when it is next shown). The interface
// applies such changes on its next frame or at the next show.
//
// Times are game-clock units counted from the moment the widget's group was entered; sizes and
// offsets are screen pixels.
#pragma once
#include <cstdint>

class g_string;
struct resource_entry;
class gui_entry_list;

namespace Sexy {
class ScrollbarWidget;
class Widget;
}

// Widget kinds of the interface file.
enum gui_widget_type {
    gui_button = 1,
    gui_edit = 2,
    gui_checkbox = 3,
    gui_slider = 4,
    gui_list = 5,
    gui_no_widget = 6,
    gui_label = 7,
};

struct gui_entry {
    static constexpr int image_qty = 7;

    gui_entry* next = nullptr;
    gui_entry* previous = nullptr;
    Sexy::Widget* widget = nullptr;             // owned
    int type = 0;                               // a gui_widget_type
    int id = 0;
    int group = 0;
    resource_entry* font = nullptr;             // held while the entry lives
    resource_entry* images[image_qty] = {};     // img_0 ... img_6 while found (buttons and labels: while shown)
    Sexy::ScrollbarWidget* scrollbar = nullptr; // a list's scroll bar, owned
    uint8_t hide_slider = 0;
    g_string* image_names[image_qty] = {};      // owned; buttons keep all seven, labels img_0, null when not given
    int x = 0, y = 0, w = 0, h = 0;             // rest rectangle
    uint8_t force_clip = 0;
    uint8_t no_fade = 0;
    uint8_t start_hidden = 0;                   // showing its group leaves it hidden: the code shows it
    float shift_delay = 0, shift_time = 0, sx = 0, sy = 0;
    uint8_t shift_out = 0;
    float shift_out_delay = 0, shift_out_time = 0;
    float scale_in_delay = 0, scale_in_time = 0, scale_in_w = 0, scale_in_h = 0;
    uint8_t scale_out = 0;
    float scale_out_delay = 0, scale_out_time = 0;
    uint8_t fade_override = 0;
    float fade_delay = 0, fade_time = 0;
    uint8_t fadeout = 0;
    float fadeout_delay = 0, fadeout_time = 0;
    uint8_t fading_out = 0;                     // set each frame while its own fade-out has begun
    float alpha_factor = 1.0f;                  // extra opacity factor
    uint8_t sin_alpha = 0;
    float sin_alpha_speed = 0, sin_alpha_phase = 0;
    uint8_t restani = 0;
    float restani_delay = 0;
    uint8_t overbright = 0;
    int sample_id_0 = 0;                        // click sound
    int sample_id_1 = 0;                        // mouse-enter sound
    uint8_t m_fade_anim = 0;
    float m_fade_anim_perc_speed = 0;
    uint8_t m_rand_anim = 0;
    gui_entry_list* owner = nullptr;
};

// A doubly linked list of entries. Cells are made with new and freed by the list; it does not look
// into what an entry owns (the interface releases that before it erases the cell).
class gui_entry_list {
public:
    gui_entry_list() = default;
    ~gui_entry_list() { clear(); }
    gui_entry_list(const gui_entry_list&) = delete;
    gui_entry_list& operator=(const gui_entry_list&) = delete;

    // Appends a new cell holding a copy of the entry and returns it.
    gui_entry* push_back(const gui_entry& entry);
    // Unlinks and frees a cell of this list; returns the cell that followed it. Null or a cell of
    // another list is left alone (null is returned).
    gui_entry* erase(gui_entry* cell);
    // Frees every cell.
    void clear();

    gui_entry* first() const { return m_first; }
    gui_entry* last() const { return m_last; }
    int size() const { return m_count; }

private:
    gui_entry* m_first = nullptr;
    gui_entry* m_last = nullptr;
    int m_count = 0;
};
