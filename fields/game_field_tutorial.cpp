// The field's in-play message boxes: the tutorial hints of "content/level/common.xml", enabled by
// game code and shown in the interface's tutorial box, and the level's own story boxes at its
// start (group 38) and end (group 39).
#include <string>

#include "fields/game_field.h"
#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/xml/xml_config.h"
#include "platform/controls/Checkbox.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

using field_local::game_time;
using field_local::interface_of;
using field_local::play_group;
using field_local::registry_text;

namespace {

// The tutorial box's widgets: its picture, a part placed like the text, the text label, the
// "no more hints" check box, its frame and an additional pointer that only some events keep.
constexpr int tutor_image = 25001;
constexpr int tutor_hot_spot = 25002;
constexpr int tutor_text = 25003;
constexpr int tutor_checkbox = 25004;
constexpr int tutor_frame = 25005;
constexpr int tutor_additional = 25999;
// The widgets whose positions the events offset, in the order of m_tutor_widget_home.
constexpr int tutor_homed[3] = {tutor_text, tutor_checkbox, tutor_frame};

// The level's start box and its end box with their widgets.
constexpr int start_box_group = 38;
constexpr int start_box_text = 38050;
constexpr int start_box_title = 38020;
constexpr int end_box_group = 39;
constexpr int end_box_image = 39000;
constexpr int end_box_text = 39050;
constexpr int end_box_title = 39020;

// Hides and leaves one group, then shows and enters another.
void switch_group(gui* ui, int from, int to) {
    // Visibility and input are separate switches of a group, so both are set on each side.
    ui->set_group_visible(from, false);
    ui->set_group_disabled(from, true);
    ui->set_group_visible(to, true);
    ui->set_group_disabled(to, false);
}

// The current player's profile; null without one.
user_profile* current_user(Sexy::app* app) {
    profile_manager* profiles = app ? app->get_profile_manager() : nullptr;
    return profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
}

// The key of one field of one event: event_key(2, "x") gives "root/tutorial/2/x". Callers use
// c_str() on the temporary within the same expression, which keeps it alive for the lookup.
std::string event_key(int i, const char* field) {
    return "root/tutorial/" + std::to_string(i) + "/" + field;
}

// Places a record at the event's offset from a home position.
void place(gui* ui, int id, const tutorial_event& event, int home_x, int home_y) {
    // The position is computed from the home each time, not added to the present one, so showing
    // events repeatedly does not make the widgets drift. With a home of 100 and an offset of 20 it
    // is 120 every time.
    if (gui_entry* entry = ui->get_widget_entry(id)) {
        entry->x = event.x + home_x;
        entry->y = event.y + home_y;
    }
}

} // namespace

// Events are appended and their strings allocated here, so free_tutorial has to run before a
// second load. The level's own tree is not read.
void game_field::load_tutorial(const xml_config* /*level*/, const xml_config* common) {
    if (!common)
        return;
    m_tutor_group = common->get_int("root/tutorial/m_tutor_group");
    m_tutor_line_r = common->get_int("root/tutorial/m_tutor_line_r");
    m_tutor_line_g = common->get_int("root/tutorial/m_tutor_line_g");
    m_tutor_line_b = common->get_int("root/tutorial/m_tutor_line_b");
    m_tutor_line_a = common->get_int("root/tutorial/m_tutor_line_a");
    // The count bounds the keys that are read: a count of 3 reads the elements 0, 1 and 2.
    const int event_qty = common->get_count("root/tutorial/event_qty", xml_config::numbered::elements, "");
    for (int i = 0; i < event_qty; ++i) {
        tutorial_event event;
        // The list's copy of the event carries these three pointers on, and free_tutorial deletes
        // them.
        event.name = new g_string(common->get_string(event_key(i, "name").c_str()));
        event.image_name = new g_string(common->get_string(event_key(i, "image_name").c_str()));
        // The file holds a text id here, not the text itself; the registry turns it into the words
        // shown.
        event.text = new g_string(registry_text(m_app, common->get_string(event_key(i, "text").c_str())));
        event.auto_activate = common->get_int(event_key(i, "auto_activate").c_str()) != 0;
        event.auto_delay = common->get_float(event_key(i, "auto_delay").c_str());
        event.x = common->get_int(event_key(i, "x").c_str());
        event.y = common->get_int(event_key(i, "y").c_str());
        event.lsx = common->get_int(event_key(i, "lsx").c_str());
        event.lsy = common->get_int(event_key(i, "lsy").c_str());
        event.lsx_2 = common->get_int(event_key(i, "lsx_2").c_str());
        event.lsy_2 = common->get_int(event_key(i, "lsy_2").c_str());
        event.enable_addi = common->get_int(event_key(i, "enable_addi").c_str()) != 0;
        m_tutorial_events.push_back(event);
    }
    // The homes must be read while the widgets still stand at their original places. After an
    // event has moved them, the shifted positions would be taken as homes, which is why
    // free_tutorial puts them back.
    if (gui* ui = interface_of(m_app)) {
        for (int k = 0; k < 3; ++k) {
            if (const gui_entry* entry = ui->get_widget_entry(tutor_homed[k]))
                m_tutor_widget_home[k] = {entry->x, entry->y, true};
        }
    }
}

void game_field::free_tutorial() {
    if (gui* ui = interface_of(m_app)) {
        for (int k = 0; k < 3; ++k) {
            gui_entry* entry = ui->get_widget_entry(tutor_homed[k]);
            // A widget whose home was not recorded stays where it is instead of jumping to an
            // unset position.
            if (entry && m_tutor_widget_home[k].stored) {
                entry->x = m_tutor_widget_home[k].x;
                entry->y = m_tutor_widget_home[k].y;
            }
        }
    }
    // The events hold bare pointers, so the strings are deleted before the list that leads to them
    // is emptied.
    for (int i = 0; i < m_tutorial_events.size(); ++i) {
        tutorial_event& event = m_tutorial_events[i];
        delete event.name;
        delete event.image_name;
        delete event.text;
    }
    m_tutorial_events.clear();
}

// At most one event is started per call, the lowest index first. The delay counts from the last
// mark_tutorial_time, not from the moment an event was enabled: with a delay of 500 and a mark at
// 1000 the event is due after 1500, but a new mark at 1300 moves that to 1800.
void game_field::update_tutorial(float /*steps*/) {
    const float elapsed = game_time(m_app) - float(m_tutorial_time);
    for (int i = 0; i < m_tutorial_events.size(); ++i) {
        tutorial_event& event = m_tutorial_events[i];
        if (event.enabled && event.auto_activate && event.auto_delay < elapsed) {
            // The automatic start is tried once. The flag falls even when show_tutorial_event
            // turns the request down; the event then stays enabled for a direct call.
            event.auto_activate = false;
            show_tutorial_event(i);
            return;
        }
    }
}

// This may be called every frame. Each early return leaves the event enabled, so a later call can
// still show it, while a successful one disables it and makes further calls do nothing.
void game_field::show_tutorial_event(int index) {
    user_profile* user = current_user(m_app);
    if (user && user->disable_tutorial)
        return;
    if (index < 0 || index >= m_tutorial_events.size())
        return;
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    gui* ui = game ? game->get_gui() : nullptr;
    // A second event must not open over a box that is already up: save_gui_group below would then
    // keep the box's own group as the one to return to.
    if (!ui || ui->get_group() == m_tutor_group || !game->get_after_render())
        return;
    tutorial_event& event = m_tutorial_events[index];
    if (!event.enabled)
        return;

    const widget_home& text_home = m_tutor_widget_home[0];
    const widget_home& check_home = m_tutor_widget_home[1];
    const widget_home& frame_home = m_tutor_widget_home[2];
    place(ui, tutor_text, event, text_home.x, text_home.y);
    if (event.text)
        ui->set_label_text(tutor_text, event.text->c_str());
    // The hot spot has no home of its own and borrows that of the text.
    place(ui, tutor_hot_spot, event, text_home.x, text_home.y);
    place(ui, tutor_checkbox, event, check_home.x, check_home.y);
    if (gui_entry* entry = ui->get_widget_entry(tutor_checkbox)) {
        // The record's new position has to be handed on to the check box widget itself. A player
        // with hints disabled was turned away above, so the box opens unticked.
        if (auto* box = dynamic_cast<Sexy::Checkbox*>(entry->widget)) {
            box->Resize(entry->x, entry->y, entry->w, entry->h);
            if (user)
                box->SetChecked(user->disable_tutorial, true);
        }
    }
    place(ui, tutor_frame, event, frame_home.x, frame_home.y);
    // Hidden first, so the picture is looked up anew when the box's group shows it.
    ui->set_widget_visible(tutor_image, false);
    // The picture's home is 0, 0, so the event's x and y are its position outright, while for the
    // other widgets they are offsets.
    if (gui_entry* entry = ui->get_widget_entry(tutor_image); entry && entry->image_names[0]) {
        *entry->image_names[0] = event.image_name ? event.image_name->c_str() : "";
        place(ui, tutor_image, event, 0, 0);
    }

    event.enabled = false;
    m_current_tutorial_event = index;
    // The box is laid over play: play is left but stays on screen. The game widget keeps the
    // group under the box, which its close button returns to.
    game->save_gui_group();
    ui->set_group_disabled(play_group, true);
    ui->set_group_visible(m_tutor_group, true);
    ui->set_group_disabled(m_tutor_group, false);
    // This follows the showing of the group, so that step cannot bring the pointer back.
    if (!event.enable_addi)
        ui->set_widget_visible(tutor_additional, false);
}

// Enabling also restarts the common clock, which puts off every other event that waits for its
// delay. It does not set auto_activate again, so an event that was already started automatically
// needs a direct call.
void game_field::enable_tutorial_event(int index) {
    if (index < 0 || index >= m_tutorial_events.size())
        return;
    m_tutorial_events[index].enabled = true;
    mark_tutorial_time();
}

void game_field::disable_tutorial_event(int index) {
    if (index >= 0 && index < m_tutorial_events.size())
        m_tutorial_events[index].enabled = false;
}

bool game_field::is_tutorial_event_enabled(int index) {
    return index >= 0 && index < m_tutorial_events.size() && m_tutorial_events[index].enabled;
}

// The time is cut to whole units: 1234.7 is kept as 1234.
int game_field::mark_tutorial_time() {
    m_tutorial_time = int(game_time(m_app));
    return m_tutorial_time;
}

g_string game_field::title_text() const {
    g_string title(m_name ? m_name->c_str() : "");
    // The order matters: the second step also blanks the escapes that the first one makes from
    // hashes, so a name like A#B ends up on one line as A B.
    title.hashes_to_newline_escapes();
    title.newline_escapes_to_blanks();
    return title;
}

// This can be asked repeatedly: the request stays pending until play is the current group.
void game_field::show_miniscenario() {
    gui* ui = interface_of(m_app);
    if (!m_miniscenario_pending || !ui || ui->get_group() != play_group)
        return;
    // Cleared before the text is tested, so a level without a story drops its request too.
    m_miniscenario_pending = false;
    if (!m_miniscenario_text || m_miniscenario_text->length() < 1)
        return;
    ui->set_label_text(start_box_text, m_miniscenario_text->c_str());
    ui->set_label_text(start_box_title, title_text().c_str());
    switch_group(ui, play_group, start_box_group);
}

void game_field::show_post_miniscenario() {
    gui* ui = interface_of(m_app);
    if (!ui || !m_post_miniscenario_text || m_post_miniscenario_text->length() < 1)
        return;
    ui->set_widget_image(end_box_image, get_background_image(), false);
    ui->set_label_text(end_box_text, m_post_miniscenario_text->c_str());
    ui->set_label_text(end_box_title, title_text().c_str());
    // Read before the switch, because close_post_miniscenario returns to this group.
    m_saved_group = ui->get_group();
    switch_group(ui, m_saved_group, end_box_group);
}

// Both resets run even without an interface. The switch relies on m_saved_group, so
// show_post_miniscenario must have opened the box before.
void game_field::close_post_miniscenario() {
    reset_level_timer();
    reset_level_start_time();
    gui* ui = interface_of(m_app);
    if (ui)
        switch_group(ui, end_box_group, m_saved_group);
}

