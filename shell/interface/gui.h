// The data-driven interface: every screen of the game is a numbered group of platform widgets,
// read from the interface file when the interface is added to the widget manager. Code changes
// screens only through two independent pairs of calls: showing and hiding a group (its widgets
// become visible and fade in, or fade out and then disappear) and entering and leaving it (it
// becomes the current group: its widgets are enabled, its music plays, its clock starts). A
// screen change is hide (old), leave (old), show (new), enter (new); a screen laid over another
// leaves the lower group without hiding it. The interface also opens the two message boxes, runs
// the mouse trail, and every frame animates the groups' fades, widgets, sounds, particle systems
// and automatic actions.
//
// The interface draws nothing itself and takes no input (its own rectangle stays empty): its
// widgets are top-level widgets of the widget manager, added after it in file order, each list
// followed by its scroll bar. It owns the groups, their widgets and records; the game widget (the
// gui_listener) listens to every widget. Group numbers outside the groups are ignored by every
// call that takes one, and ids that no created widget bears give null, false or nothing.
//
// Times: game-clock units (hundredths of a second) from the moment a group was entered; fades
// and volume ramps move per 10-ms update step; the settling test and the shimmer use the tick
// count / 10. Main thread only.
//
// The interface file ("content/gui.xml"): one XML tree, every key a slash path. Numbers of
// groups, particle systems, sounds and widgets are decimal from 0 without leading zeros. A missing
// value reads as 0, 0.0 or no text. int and float are numbers, a flag is an int where any value
// but 0 is on, text is a text. Keys, in the order they are read:
//
//   root/group_fade_speed           float   fade per update step; below 0.000001: 1.0
//   root/mouse_ps                   text    particle-system resource of the mouse trail
//   root/mouse_ps_sx, _sy           int     offset of the trail from the pointer
//   root/overbright_sin_alpha_speed float   speed of the shimmer of enabled widgets (per tick / 10)
//   root/overbright_max_alpha       float   amplitude of the shimmer (0: none)
//   root/overbright_delay           float   time after entering before the shimmer; below 1: 1
//   root/groups_qty                 int     number of groups
//   root/group_<g>/...              the keys of group g, for g from 0 to groups_qty - 1 (below)
//   root/start_group                int     group shown and entered when loading ends
//   root/mb_group_one_button        int     group of the one-button message box (label 72012,
//                                           button 72011)
//   root/mb_group_two_button        int     group of the two-button message box (label 34012,
//                                           buttons 34011 yes and 34013 no)
//
// Group g, "root/group_<g>" followed by:
//   /name                           text    kept, unused
//   /scale_shift_delay, /scale_shift_time, /scale_shift_out_delay, /scale_shift_out_time,
//   /scale_scale_in_delay, /scale_scale_in_time, /scale_scale_out_delay, /scale_scale_out_time,
//   /scale_fade_delay, /scale_fade_time, /scale_fadeout_delay, /scale_fadeout_time
//                                   float   factor on that widget time of every widget of the
//                                           group; below 0.00001: 1.0
//   /scale_overall_anim             float   factor on every widget time, fade_speed_override,
//                                           auto_action_delay and ps act_delay; below 0.00001: 1.0
//   /fade_speed_override            float   (x overall) above 0.000001: the fade speed of every
//                                           group while this one is current
//   /fade_override_restrict         flag    leaving it suspends every override until a group
//                                           without the flag is left
//   /ps_qty                         int     particle systems, each "root/group_<g>/ps_<i>" (text:
//                                           the resource) with the suffixes _x, _y (float,
//                                           truncated), _act_delay (int, x overall, truncated),
//                                           _act_once (flag), _auto_stop (flag), _auto_stop_delay
//                                           (int), _auto_kill_pars (flag)
//   /track                          text    music track played on entering
//   /restore_track                  flag    leaving plays again the track that played on entering
//   /auto_action_type               int     1 switch to param_0 (group 22: to the game's pending
//                                           group), 2 load the next level and enter param_0
//                                           unshown, 3 stop the group's systems and switch
//   /auto_action_delay              float   (x overall) time after entering before the action
//   /auto_action_param_0            int     the action's target group
//   /snd_qty                        int     sounds, "root/group_<g>/snd_<i>" with the suffixes _id
//                                           (int, registry sound id), _play_delay (int), _looped
//                                           (flag), _volume_speed (float), _volume_decrease
//                                           (float: factor 1 - value within 0.0001 ... 0.9999)
//   /widgets_qty                    int     widgets, "root/group_<g>/widget_<w>/<key>" (below)
//
// Widget keys (B button, E edit, C check box, S slider, L list, T label; "all" for every type):
//   type          int    1 B, 2 E, 3 C, 4 S, 5 L with a scroll bar of id + 4096, 6 none, 7 T;
//                        any other value skips the widget silently
//   id            int    unique over the file; a repeated id is logged and skipped
//   text          text   text id (B, E, T); an unknown id gives an empty text
//   x, y, w, h    int    rest rectangle in screen pixels
//   text_align    int    T: -1 left, 0 centred, 1 right
//   text_wrap, text_wrap_hcentered  flag  T: word wrap, centred wrapped lines
//   text_wrap_justify               int   T: non-zero spreads wrapped lines to the full width
//   img_0 ... img_6 text  image resources. B: over, down, button, overlay, tint, top (third
//                        overlay), highlight. T: img_0. C: img_0, its left half unchecked and
//                        right half checked (required). S: img_0 track, img_1 thumb (required).
//                        E, L: looked up, unused. Buttons and labels find their images when
//                        shown and give them back when hidden; the rectangle follows the image
//                        unless force_clip is set.
//   fnt           text   image-font resource (B, E, L required, T)
//   c<k>_r, c<k>_g, c<k>_b, c<k>_a  int  colour k, 0 ... 10; a missing _a is 0 (transparent).
//                        B: c0 label, c1 label highlighted, c2 label shadow. E: c0 background,
//                        c1 text, c2 selected text, c3 outline, c4 selection. L: c0 ... c5
//                        background, outline, text, line under the pointer, selection, selected
//                        text; its scroll bar c6 ... c10 track, outline, thumb, pressed, arrows.
//                        T: c0 text, c1 shadow.
//   do_finger, btn_no_draw          flag  B: hand cursor; images not drawn
//   max_chars, blink_delay          int   E: longest text (0: no limit); caret period in steps
//   sb_width      int    L: width of the scroll bar
//   hide_slider   flag   L: the scroll bar hides while there is nothing to scroll
//   overdraw      flag   T
//   force_clip    flag   B, T: keep w and h instead of the image's size
//   additive      flag   T: the image is added
//   no_fade       flag   all: opacity stays 1
//   start_hidden  flag   all: showing its group leaves the widget hidden, and entering it leaves
//                        it disabled while hidden; only the code shows it (gui::set_widget_visible)
//   fill          flag   T: the image fills the window
//   shift_delay, shift_time, sx, sy float  B, T: slide in from (x + sx, y + sy)
//   shift_out     flag   B, T: slide out again after shift_out_delay (float) over shift_out_time
//   fade_override flag   all: own fade-in after fade_delay over fade_time (float)
//   fadeout       flag   all: fade out after fadeout_delay over fadeout_time (float)
//   sin_alpha     flag   all: opacity x |sin(ticks / 10 x sin_alpha_speed + sin_alpha_phase)|
//   no_clip_text, text_shadowed     flag  B, T: text on one line clipped to the screen; shadow
//   scale_in_delay, scale_in_time, scale_in_w, scale_in_h float  B, T: grow in from
//                        (w + scale_in_w, h + scale_in_h)
//   scale_out     float  B, T: non-zero grows out after scale_out_delay over scale_out_time
//   restani       flag   T: restart the image's animation after restani_delay (float)
//   overbright    flag   B: highlight pass, shimmering
//   sample_id_0, sample_id_1        int   all: click and mouse-enter sounds
//   m_colorize_label flag, m_colorize_r, _g, _b int  T: colourise the image
//   m_fade_anim   flag   T: cross-fade between the image's previous and current cel
//   m_fade_anim_perc_speed float   T: divisor of the cross-fade; below 0.00001: 1.0
//   m_rand_anim   flag   T: show the animation's random cel
// Every widget time is multiplied by its group's scale_overall_anim and by its own scale factor
// (restani_delay by the overall factor alone); then a duration (shift_time, shift_out_time,
// scale_in_time, scale_out_time, fade_time, fadeout_time) of magnitude below 0.00001 becomes 1.0.
// Widget 233233 is made only when the files its img_1 and img_2 name open as plain files.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "foundation/core/g_array.h"
#include "platform/widgets/Widget.h"
#include "shell/interface/gui_entry.h"
#include "shell/interface/gui_group.h"

class g_string;
class gui_host;
class gui_listener;
class particle_system;
class xml_config;
struct resource_entry;

namespace Sexy {
class app;
class Graphics;
class WidgetManager;
}

// The values the interface file gives one widget, as the factory takes them. The texts point into
// the file's tree and live as long as it; null where the file gives none.
struct gui_widget_desc {
    gui_entry entry;                  // type, id, rectangle, animation values and sample ids
    const char* text = nullptr;       // text id
    const char* font = nullptr;
    const char* images[gui_entry::image_qty] = {};
    Sexy::Color colors[11];
    int text_align = 0;
    uint8_t text_wrap = 0;
    uint8_t text_wrap_hcentered = 0;
    int text_wrap_justify = 0;
    uint8_t do_finger = 0;
    uint8_t btn_no_draw = 0;
    int max_chars = 0;
    int blink_delay = 0;
    int sb_width = 0;
    uint8_t overdraw = 0;
    uint8_t additive = 0;
    uint8_t fill = 0;
    uint8_t no_clip_text = 0;
    uint8_t text_shadowed = 0;
    uint8_t m_colorize_label = 0;
    int m_colorize_r = 0, m_colorize_g = 0, m_colorize_b = 0;
};

class gui : public Sexy::Widget {
public:
    static constexpr int one_button_label = 72012;
    static constexpr int two_button_label = 34012;
    static constexpr int web_button = 233233;   // made only where its two files exist
    static constexpr int scrollbar_id_offset = 4096;

    // The interface of the game: the services come from the application; `game` listens to every
    // widget (may be null). Nothing is read before the interface is added to a widget manager.
    gui(Sexy::app* application, gui_listener* game, const char* file_name);
    // The same on another host (not owned; it must outlive the interface).
    gui(gui_host* host, gui_listener* game, const char* file_name);
    // Frees what the groups still hold (normally RemovedFromManager has emptied them) and stops
    // the mouse trail.
    ~gui() override;

    // Reads the interface file once it is in a manager.
    void AddedToManager(Sexy::WidgetManager* manager) override;
    // Leaves, hides and destroys every group with its widgets (in the order 0, last, last but one).
    void RemovedFromManager(Sexy::WidgetManager* manager) override;
    // The frame's animation of every group; `steps` is the frame's number of 10-ms update steps.
    void UpdateF(float steps) override;

    // Reads the file and builds every group and widget, then shows and enters the start group and
    // applies the player's settings. Nothing without a manager or a name; an unreadable file is
    // logged and leaves no groups.
    void load(Sexy::WidgetManager* manager, const char* file_name);
    // Appends an empty group (no widgets, systems or sounds; fade 0; no automatic action).
    void add_group(const char* name);
    // Creates, configures and registers one widget in `group`, hidden and disabled, unless its
    // type makes none or a resource it needs was not found.
    void create_widget(const gui_widget_desc& desc, Sexy::WidgetManager* manager, int group);
    // Whether any group holds a widget with that id.
    bool has_widget_id(int id) const;

    // Groups.
    int get_group() const { return m_current_group; }          // the current group; -1 none
    int get_prev_group() const { return m_prev_group; }        // current when a group was last left
    int get_group_qty() const { return m_groups.size(); }
    const gui_group* get_group_info(int g) const;              // null out of range
    int get_start_group() const { return m_start_group; }
    // Shows (fade in, widgets visible) or hides (fade out; the widgets vanish at fade 0).
    void set_group_visible(int g, bool visible);
    // set_widget_visible on every widget of g (showing skips those that start hidden), then the
    // cursors are applied again.
    void set_group_widgets_visible(int g, bool visible);
    // Enters (disabled false) or leaves (true) a group; leaving any group clears the current one.
    void set_group_disabled(int g, bool disabled);
    // The fade of the current group (1.0 when there is none) and of any group (1.0 out of range).
    float get_current_group_fade() const;
    float get_group_fade(int g) const;

    // Message boxes.
    int get_mb_group_one_button() const { return m_mb_group_one_button; }
    int get_mb_group_two_button() const { return m_mb_group_two_button; }
    int get_mb_tag() const { return m_mb_tag; }
    // Leaves the current group and shows and enters a box with the text (not a text id); ignored
    // while a box is current.
    void message_box(const char* text, bool one_button, int tag);
    // Hides and leaves the box and enters again the group it was opened from.
    void close_message_box(bool one_button);

    // Widgets by id.
    Sexy::Widget* get_widget(int id) const;
    gui_entry* get_widget_entry(int id) const;
    // Shows or hides one widget; buttons and labels find their images on showing and give them
    // back on hiding.
    void set_widget_visible(int id, bool visible);
    void set_widget_disabled(int id, bool disabled);
    // Names the picture a button or label shows from its next show (only where the file gave it
    // an img_0); a label also takes the additive flag.
    void set_widget_image(int id, const char* image_name, bool additive);
    void set_widget_image_name(int id, const char* image_name);
    void set_label_text(int id, const char* text);
    // Whether the widget is a label that holds its image now.
    bool is_label_image_shown(int id) const;
    // Whether the widget's fade has come above 0.98, it does not fade, or its group was entered
    // more than 30 seconds ago; false for an unknown id.
    bool is_widget_settled(int id) const;

    // The mouse trail.
    void set_mouse_ps(bool on);
    void move_mouse_ps(int x, int y);
    void draw_mouse_ps(Sexy::Graphics* g);
    bool is_mouse_ps_running() const;

    // Particle systems and sounds of a group, as the map of levels drives them.
    int get_group_ps_qty(int g) const;
    void start_group_ps(int g, int i);
    void start_group_ps_at(int g, int i, int x, int y);
    void stop_group_ps(int g, int i, bool kill);
    void move_group_ps(int g, int i, int x, int y, bool drag, float scale);
    void set_group_sound_id(int g, int i, int id);

    // What the file set.
    float get_group_fade_speed() const { return m_group_fade_speed; }
    float get_overbright_delay() const { return m_overbright_delay; }
    float get_overbright_max_alpha() const { return m_overbright_max_alpha; }
    float get_overbright_sin_alpha_speed() const { return m_overbright_sin_alpha_speed; }

private:
    void remove_group(int g, Sexy::WidgetManager* manager);
    void destroy_entry(gui_entry* entry, Sexy::WidgetManager* manager);
    void set_entry_visible(gui_entry* entry, bool visible);
    void show_button_images(gui_entry* entry);
    void release_images(gui_entry* entry);
    gui_group* group_at(int g);
    const gui_group* group_at(int g) const;
    gui_ps* ps_at(int g, int i);
    bool ps_runs(const gui_ps* ps) const;

    // Loading.
    void read_group(const xml_config& tree, int g, Sexy::WidgetManager* manager);
    void read_widget(const xml_config& tree, int g, int w, const float scales[12], float overall,
                     Sexy::WidgetManager* manager);

    // The frame's steps.
    float frame_fade_speed() const;
    void update_group_ps(int g, float elapsed);
    void update_group_sounds(int g, float elapsed, float steps);
    void run_auto_action(int g);
    void update_group_fade(int g, float speed, float steps);
    void update_widget(int g, gui_entry& entry, float now, double ticks);
    void animate_label_image(gui_entry& entry, float now, float entry_time);

    std::unique_ptr<gui_host> m_own_host;
    gui_host* m_app = nullptr;
    g_array<gui_group> m_groups;
    std::map<int, gui_entry*> m_ids;
    g_string* m_file_name = nullptr;
    gui_listener* m_game = nullptr;
    int m_current_group = -1;
    int m_prev_group = -1;
    float m_group_fade_speed = 1.0f;
    int m_start_group = 0;
    int m_mb_group = 0;
    int m_mb_group_one_button = -1;
    int m_mb_group_two_button = -1;
    int m_mb_tag = -1;
    uint8_t m_fade_restrict = 0;
    resource_entry* m_mouse_ps_template = nullptr;
    ps_ref m_mouse_ps;
    int m_mouse_ps_sx = 0;
    int m_mouse_ps_sy = 0;
    float m_overbright_sin_alpha_speed = 0.0f;
    float m_overbright_max_alpha = 1.0f;
    float m_overbright_delay = 1.0f;
};
