// Interface groups: showing and hiding, entering and leaving, the widgets by id, the message boxes
// and the mouse trail.
#include <cstdint>

#include "foundation/core/g_string.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/graphics/Image.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "platform/app/win.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_host.h"

namespace {

// The tick count in hundredths of a second, the unit of the settling test.
float ticks_now() {
    // The division is done on whole numbers, so 12345 milliseconds give 1234. At this unit, the
    // settle_ticks below amount to 30 seconds.
    return float(win::GetTickCount() / 10u);
}

// A widget counts as settled once its group has been entered this long, whatever its fade.
constexpr float settle_ticks = 3000.0f;
// The fade must be above this value, so exactly 0.98 is not yet settled.
constexpr float settled_fade = 0.98f;

// Which image of the file (img_0 ... img_6) each of a button's image slots shows.
Sexy::Image* Sexy::ButtonWidget::* const button_slots[gui_entry::image_qty] = {
    &Sexy::ButtonWidget::mOverImage,    &Sexy::ButtonWidget::mDownImage,
    &Sexy::ButtonWidget::mButtonImage,  &Sexy::ButtonWidget::mOverlayImage,
    &Sexy::ButtonWidget::mTintImage,    &Sexy::ButtonWidget::mTopImage,
    &Sexy::ButtonWidget::mHighlightImage,
};

} // namespace

// Sets the direction of the fade and re-arms the group's particle systems and sounds; the fade
// value is left as it is. Music and input belong to set_group_disabled.
void gui::set_group_visible(int g, bool visible) {
    gui_group* group = group_at(g);
    if (!group)
        return;
    group->showing = visible;
    group->hiding = !visible;
    // When hiding, the widgets stay visible here, so they can still be drawn while the fade falls.
    if (visible)
        set_group_widgets_visible(g, true);
    for (int i = 0; i < group->particle_systems->size(); ++i) {
        gui_ps* ps = (*group->particle_systems)[i];
        ps->active = visible;
        ps->activated = 0;
        ps->played_alone = 0;
    }
    for (int i = 0; i < group->sounds->size(); ++i)
        (*group->sounds)[i]->played = 0;
}

void gui::set_group_widgets_visible(int g, bool visible) {
    gui_group* group = group_at(g);
    if (!group)
        return;
    // Showing passes over widgets marked start_hidden, which other code shows by id. Hiding takes
    // them along, so none of them is left on the screen.
    for (gui_entry* entry = group->entries->first(); entry; entry = entry->next)
        if (!visible || !entry->start_hidden)
            set_entry_visible(entry, visible);
    m_app->apply_cursors();
}

// Enters or leaves a group. When switching, leave the old group before entering the new one:
// leaving sets m_current_group to -1 whichever group is given, so the opposite order would end
// with no current group.
void gui::set_group_disabled(int g, bool disabled) {
    gui_group* group = group_at(g);
    if (!group)
        return;
    if (disabled) {
        // Must be read before m_current_group is overwritten below.
        m_prev_group = m_current_group;
        m_fade_restrict = group->fade_override_restrict;
        if (group->restore_track) {
            m_app->play_music(group->remembered_track->c_str());
            group->remembered_track->clear();
        }
    } else {
        // The music playing now is noted before the group's own track replaces it. In the opposite
        // order, leaving would bring back the group's own track.
        if (group->restore_track)
            *group->remembered_track = m_app->get_music_track();
        m_app->play_music(group->track->c_str());
        group->entry_time = m_app->get_game_time();
        group->entry_ticks = ticks_now();
    }
    m_current_group = disabled ? -1 : g;
    for (gui_entry* entry = group->entries->first(); entry; entry = entry->next) {
        // A widget that only the code shows takes no clicks until it is shown.
        if (entry->widget)
            entry->widget->SetDisabled(disabled || (entry->start_hidden && !entry->widget->mVisible));
        if (entry->scrollbar)
            entry->scrollbar->SetDisabled(disabled);
    }
}

float gui::get_current_group_fade() const {
    return get_group_fade(m_current_group);
}

float gui::get_group_fade(int g) const {
    const gui_group* group = group_at(g);
    // Where there is no such group the answer is 1.0, so callers treat it as fully shown.
    return group ? group->fade : 1.0f;
}

// Puts a box over the current group, which stays visible but takes no input. While either box is
// current a further call is dropped, its text and tag included, so m_mb_group can't come to name a
// box.
void gui::message_box(const char* text, bool one_button, int tag) {
    if (m_current_group == m_mb_group_one_button || m_current_group == m_mb_group_two_button)
        return;
    m_mb_tag = tag;
    // Saved before the next line leaves the group, after which m_current_group is -1.
    m_mb_group = m_current_group;
    set_group_disabled(m_current_group, true);
    const int box = one_button ? m_mb_group_one_button : m_mb_group_two_button;
    set_group_visible(box, true);
    set_group_disabled(box, false);
    set_label_text(one_button ? one_button_label : two_button_label, text);
}

// The argument must name the kind of box that was opened, as it selects the group to hide. The
// group below is entered again last, which sets a new entry time and plays its track.
void gui::close_message_box(bool one_button) {
    const int box = one_button ? m_mb_group_one_button : m_mb_group_two_button;
    set_group_visible(box, false);
    set_group_disabled(box, true);
    set_group_disabled(m_mb_group, false);
}

Sexy::Widget* gui::get_widget(int id) const {
    const gui_entry* entry = get_widget_entry(id);
    return entry ? entry->widget : nullptr;
}

gui_entry* gui::get_widget_entry(int id) const {
    const auto found = m_ids.find(id);
    return found != m_ids.end() ? found->second : nullptr;
}

bool gui::has_widget_id(int id) const {
    return m_ids.count(id) != 0;
}

void gui::set_widget_visible(int id, bool visible) {
    set_entry_visible(get_widget_entry(id), visible);
}

void gui::set_entry_visible(gui_entry* entry, bool visible) {
    if (!entry || !entry->widget)
        return;
    entry->widget->SetVisible(visible);
    switch (entry->type) {
    case gui_button:
        if (visible) {
            show_button_images(entry);
        } else {
            // The slots are cleared before the images are released, so the button holds no pointer
            // to an image that may be gone.
            auto* button = static_cast<Sexy::ButtonWidget*>(entry->widget);
            for (auto slot : button_slots)
                button->*slot = nullptr;
            release_images(entry);
        }
        break;
    case gui_label: {
        auto* label = static_cast<Sexy::LabelWidget*>(entry->widget);
        if (!visible) {
            label->mImage = nullptr;
            m_app->release_resource(entry->images[0]);
            entry->images[0] = nullptr;
            break;
        }
        // The name is looked up only when no image is held. A name changed while the label is
        // shown therefore takes effect after it has been hidden and shown again.
        if (!entry->images[0] && entry->image_names[0])
            entry->images[0] = m_app->find_resource(entry->image_names[0]->c_str());
        if (!entry->images[0]) {
            label->Resize(entry->x, entry->y, entry->w, entry->h);
            break;
        }
        Sexy::Image* image = m_app->get_image(entry->images[0]);
        label->mImage = image;
        // With force_clip the label keeps its rectangle. Otherwise it takes the size of one cel,
        // which also replaces w and h in the entry.
        if (image && !entry->force_clip) {
            entry->w = image->GetCelWidth();
            entry->h = image->GetCelHeight();
            label->Resize(entry->x, entry->y, entry->w, entry->h);
        }
        break;
    }
    case gui_list:
        if (entry->scrollbar) {
            entry->scrollbar->SetVisible(visible);
            entry->scrollbar->HideWhenNothingToScroll(entry->hide_slider);
        }
        break;
    default:
        break;
    }
}

void gui::show_button_images(gui_entry* entry) {
    auto* button = static_cast<Sexy::ButtonWidget*>(entry->widget);
    // A slot that still holds its image keeps it: finding it again would count it twice.
    if (!entry->images[0])
        for (int i = 0; i < gui_entry::image_qty; ++i)
            if (!entry->images[i] && entry->image_names[i])
                entry->images[i] = m_app->find_resource(entry->image_names[i]->c_str());
    // A slot without a resource is left alone. It is already null after a hide, so an image that
    // was not found simply does not appear.
    for (int i = 0; i < gui_entry::image_qty; ++i)
        if (entry->images[i])
            button->*button_slots[i] = m_app->get_image(entry->images[i]);
    Sexy::Image* image = button->mButtonImage;
    if (image && !entry->force_clip) {
        button->Resize(entry->x, entry->y, image->GetWidth(), image->GetHeight());
        entry->w = image->GetCelWidth();
        entry->h = image->GetCelHeight();
    } else {
        button->Resize(entry->x, entry->y, entry->w, entry->h);
    }
}

void gui::set_widget_disabled(int id, bool disabled) {
    gui_entry* entry = get_widget_entry(id);
    if (!entry || !entry->widget)
        return;
    entry->widget->SetDisabled(disabled);
    if (entry->scrollbar)
        entry->scrollbar->SetDisabled(disabled);
}

// Changes only the stored name, which the next lookup uses. Names exist for buttons and labels
// whose file entry has an img_0, so for other widgets the call does nothing. On a button it
// replaces img_0 and ignores additive.
void gui::set_widget_image(int id, const char* image_name, bool additive) {
    gui_entry* entry = get_widget_entry(id);
    if (!image_name || !entry || !entry->widget || !entry->image_names[0])
        return;
    *entry->image_names[0] = image_name;
    if (entry->type == gui_label)
        static_cast<Sexy::LabelWidget*>(entry->widget)->mAdditive = additive;
}

void gui::set_widget_image_name(int id, const char* image_name) {
    gui_entry* entry = get_widget_entry(id);
    if (!image_name || !entry || !entry->widget || !entry->image_names[0])
        return;
    *entry->image_names[0] = image_name;
}

void gui::set_label_text(int id, const char* text) {
    gui_entry* entry = get_widget_entry(id);
    if (!text || !entry || !entry->widget || entry->type != gui_label)
        return;
    static_cast<Sexy::LabelWidget*>(entry->widget)->SetText(text);
}

bool gui::is_label_image_shown(int id) const {
    const gui_entry* entry = get_widget_entry(id);
    // The held image can stand for being shown because set_entry_visible releases and clears it
    // whenever the label is hidden.
    return entry && entry->widget && entry->type == gui_label && entry->images[0];
}

bool gui::is_widget_settled(int id) const {
    const gui_entry* entry = get_widget_entry(id);
    const gui_group* group = entry ? group_at(entry->group) : nullptr;
    if (!group)
        return false;
    if (ticks_now() - group->entry_ticks > settle_ticks || entry->no_fade)
        return true;
    // A widget with its own fade is measured from the group's entry. Entered at 1000 with delay 50
    // and fade_time 100, it stands at 0.9 at time 1140 and is settled at 1149 with 0.99.
    // read_widget keeps fade_time away from zero, so the division holds.
    const float fade = entry->fade_override
        ? (m_app->get_game_time() - (group->entry_time + entry->fade_delay)) / entry->fade_time
        : group->fade;
    return fade > settled_fade;
}

// Turning the trail on twice starts just one system. It starts at 0, 0 and stays there until
// move_mouse_ps places it.
void gui::set_mouse_ps(bool on) {
    if (on) {
        if (!is_mouse_ps_running())
            m_mouse_ps = m_app->start_particle_effect(m_mouse_ps_template, 0.0f, 0.0f, false);
        return;
    }
    if (is_mouse_ps_running())
        m_app->remove_ps(m_mouse_ps);
    // Cleared even when the system had already ended by itself, so no old reference remains.
    m_mouse_ps = ps_ref();
}

bool gui::is_mouse_ps_running() const {
    // The reference can outlast the system it names, so the application is asked as well.
    return m_mouse_ps && m_app->is_ps_running(m_mouse_ps);
}

void gui::move_mouse_ps(int x, int y) {
    // The offsets from the file shift the trail against the pointer: x 100 with an offset of -4
    // puts it at 96.
    if (is_mouse_ps_running())
        m_app->move_ps(m_mouse_ps.get(), float(x + m_mouse_ps_sx), float(y + m_mouse_ps_sy), false);
}

void gui::draw_mouse_ps(Sexy::Graphics* g) {
    if (g && is_mouse_ps_running())
        m_app->draw_ps(m_mouse_ps.get(), g);
}
