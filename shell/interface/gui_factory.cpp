// Reading the interface file: the groups with their particle systems, sounds and widgets, and the
// widget factory that makes and configures each platform widget.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/core/float_to_int.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/xml/xml_config.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/controls/Checkbox.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "platform/controls/Slider.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_host.h"
#include "shell/interface/gui_listener.h"

namespace {

// Factors and durations this small are taken as missing.
constexpr float least_factor = 0.00001f;
constexpr float least_fade_speed = 0.000001f;

// The keys under one path prefix of the tree ("root/group_2/widget_10/").
class key_reader {
public:
    // The reader keeps a reference to the tree, so the tree has to outlive it. The prefix must end
    // with a slash, because path() joins it to the key without adding a separator.
    key_reader(const xml_config& tree, std::string prefix) : m_tree(tree), m_prefix(std::move(prefix)) {}

    int get_int(const std::string& key) const { return m_tree.get_int(path(key)); }
    float get_float(const std::string& key) const { return m_tree.get_float(path(key)); }
    // Any non-zero number counts as set, so 2 or -1 in the file gives 1 just as 1 does.
    uint8_t get_flag(const std::string& key) const { return get_int(key) != 0; }
    const char* get_text(const std::string& key) const { return m_tree.get_string(path(key)); }
    // A count of numbered entries, held to those present (xml_config::get_count).
    int get_count(const std::string& key, xml_config::numbered kind, const char* prefix) const {
        return m_tree.get_count(path(key), kind, prefix);
    }
    // A factor: values below 0.00001 give 1.0.
    float get_factor(const std::string& key) const {
        // The test has no lower bound, so zero and negative factors become 1.0 as well. 0.5 is
        // kept, while 0 and -2 both give 1.0, which leaves the times multiplied by it unchanged.
        const float value = get_float(key);
        return value < least_factor ? 1.0f : value;
    }

private:
    // The full path is built in one shared buffer, and the pointer holds only until the next call
    // on the same reader. The getters above hand it straight to the tree; code that keeps it
    // across a second key would read the wrong path.
    const char* path(const std::string& key) const {
        m_path = m_prefix + key;
        return m_path.c_str();
    }
    const xml_config& m_tree;
    std::string m_prefix;
    // Mutable because the const getters rebuild it on each lookup. This also means that one reader
    // can't be used from two threads at once.
    mutable std::string m_path;
};

// The widget times that a group scales, in the order of the group's "scale_" keys.
enum scaled_time {
    // The values run from 0 for shift_delay to 11 for fadeout_time, which makes scaled_time_qty
    // 12. They index the name table and the scales array that read_group passes to read_widget,
    // whose parameter is declared with 12 elements, so a new time has to be added in all these
    // places.
    shift_delay, shift_time, shift_out_delay, shift_out_time, scale_in_delay, scale_in_time,
    scale_out_delay, scale_out_time, fade_delay, fade_time, fadeout_delay, fadeout_time,
    scaled_time_qty
};

// Must stay in the order of the enum, since read_group picks a name by the enum's value. The group
// key is this name with "scale_" in front, so scale_in_delay is scaled by the key
// "scale_scale_in_delay".
const char* const scaled_time_names[scaled_time_qty] = {
    "shift_delay", "shift_time", "shift_out_delay", "shift_out_time", "scale_in_delay",
    "scale_in_time", "scale_out_delay", "scale_out_time", "fade_delay", "fade_time",
    "fadeout_delay", "fadeout_time",
};

// Maps an enum value to the entry's field, so that read_widget can scale the twelve times in one
// loop. The default case serves fadeout_time and would also take any index out of range, so
// callers must stay below scaled_time_qty.
float* scaled_time_field(gui_entry& entry, int time) {
    switch (time) {
    case shift_delay: return &entry.shift_delay;
    case shift_time: return &entry.shift_time;
    case shift_out_delay: return &entry.shift_out_delay;
    case shift_out_time: return &entry.shift_out_time;
    case scale_in_delay: return &entry.scale_in_delay;
    case scale_in_time: return &entry.scale_in_time;
    case scale_out_delay: return &entry.scale_out_delay;
    case scale_out_time: return &entry.scale_out_time;
    case fade_delay: return &entry.fade_delay;
    case fade_time: return &entry.fade_time;
    case fadeout_delay: return &entry.fadeout_delay;
    default: return &entry.fadeout_time;
    }
}

// Separates the lengths of an animation from the delays before it. A delay may be zero, but a
// length may be a divisor, as fade_time is in gui::is_widget_settled, so read_widget replaces
// lengths close to zero.
bool is_duration(int time) {
    return time == shift_time || time == shift_out_time || time == scale_in_time ||
           time == scale_out_time || time == fade_time || time == fadeout_time;
}

// Whether the file opens for reading as a plain file, relative to the working directory.
bool plain_file_exists(const char* name) {
    // A key without text can arrive here as null, which counts as a file that does not exist.
    if (!name)
        return false;
    std::FILE* file = std::fopen(name, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// What a widget needs to be made: the services and the listener.
struct factory_context {
    // Held by reference, so the context is meant to live no longer than the create_widget call
    // that builds it.
    gui_host& host;
    gui_listener* listener;
};

// The description gives the text, colours and flags, and the entry gives the id, the place and the
// resources that create_widget has already looked up. The entry is create_widget's working copy,
// which later goes into the group's list, so a size written to it here is the one kept.
Sexy::Widget* make_button(const factory_context& c, const gui_widget_desc& d, gui_entry& e) {
    auto* button = new Sexy::ButtonWidget(e.id, c.listener);
    if (Sexy::Font* font = c.host.get_font(e.font))
        button->SetFont(font);
    // The order of img_0 to img_6 is fixed here and again in button_slots of the groups' code,
    // which refills the slots on each showing. Both must agree, or a button would change its
    // pictures after it was first hidden.
    button->mOverImage = c.host.get_image(e.images[0]);
    button->mDownImage = c.host.get_image(e.images[1]);
    button->mButtonImage = c.host.get_image(e.images[2]);
    button->mOverlayImage = c.host.get_image(e.images[3]);
    button->mTintImage = c.host.get_image(e.images[4]);
    button->mTopImage = c.host.get_image(e.images[5]);
    button->mHighlightImage = c.host.get_image(e.images[6]);
    button->mLabel = c.host.get_text(d.text);
    button->mDoFinger = d.do_finger;
    button->mBtnNoDraw = d.btn_no_draw;
    button->SetColor(Sexy::ButtonWidget::COLOR_LABEL, d.colors[0]);
    button->SetColor(Sexy::ButtonWidget::COLOR_LABEL_HILITE, d.colors[1]);
    button->SetColor(Sexy::ButtonWidget::COLOR_LABEL_SHADOW, d.colors[2]);
    button->mUnclippedLabel = d.no_clip_text;
    button->mHighlight = d.entry.overbright;
    button->mLabelShadow = d.text_shadowed;
    // The normal image decides the size unless force_clip asks for the rectangle of the file. The
    // widget gets the size of the whole image while the entry records that of one cel.
    // show_button_images applies the same rule on showing, so change the two together.
    if (Sexy::Image* image = button->mButtonImage; image && !e.force_clip) {
        button->Resize(e.x, e.y, image->GetWidth(), image->GetHeight());
        e.w = image->GetCelWidth();
        e.h = image->GetCelHeight();
    } else {
        button->Resize(e.x, e.y, e.w, e.h);
    }
    return button;
}

// A field without a font is still made, with the rectangle from the file. With a font, the file's
// height is ignored and the font's height is used instead.
Sexy::Widget* make_edit(const factory_context& c, const gui_widget_desc& d, gui_entry& e) {
    auto* edit = new Sexy::EditWidget(e.id, c.listener);
    // Kept in a variable because it also sets the height below. With y 100 and a font 20 high, the
    // field starts at 95 and is 30 high, so it reaches 5 units past the text line at the top and
    // at the bottom. The entry keeps the file's y and h.
    Sexy::Font* font = c.host.get_font(e.font);
    if (font)
        edit->SetFont(font, nullptr);
    edit->mMaxChars = d.max_chars;
    edit->SetColor(Sexy::EditWidget::COLOR_BKG, d.colors[0]);
    edit->SetColor(Sexy::EditWidget::COLOR_TEXT, d.colors[1]);
    edit->SetColor(Sexy::EditWidget::COLOR_HILITE_TEXT, d.colors[2]);
    edit->SetColor(Sexy::EditWidget::COLOR_OUTLINE, d.colors[3]);
    edit->SetColor(Sexy::EditWidget::COLOR_HILITE, d.colors[4]);
    edit->mBlinkDelay = d.blink_delay;
    edit->SetText(c.host.get_text(d.text), true);
    // The field is a little taller than its text, centred on the file's line.
    if (font)
        edit->Resize(e.x, e.y - 5, e.w, font->GetHeight() + 10);
    else
        edit->Resize(e.x, e.y, e.w, e.h);
    return edit;
}

// Returns null when the image resource was not found, and create_widget then drops the widget. The
// description is not needed, since the look comes from the image alone.
Sexy::Widget* make_checkbox(const factory_context& c, const gui_widget_desc&, gui_entry& e) {
    if (!e.images[0])
        return nullptr;
    Sexy::Image* image = c.host.get_image(e.images[0]);
    auto* checkbox = new Sexy::Checkbox(image, image, e.id, c.listener);
    // One image holds both states side by side, unchecked on the left and checked on the right. An
    // image 40 wide and 20 high gives two 20 by 20 rectangles, the second starting at x 20. A
    // resource that yields no image gives a checkbox of size zero.
    const int half_width = image ? image->GetWidth() / 2 : 0;
    const int height = image ? image->GetHeight() : 0;
    checkbox->mUncheckedRect = Sexy::Rect(0, 0, half_width, height);
    checkbox->mCheckedRect = Sexy::Rect(half_width, 0, half_width, height);
    // The size from the file is overwritten by that of one half, so the entry matches what is
    // drawn.
    e.w = half_width;
    e.h = height;
    checkbox->Resize(e.x, e.y, e.w, e.h);
    return checkbox;
}

// Image 0 is the track and image 1 the thumb. Both resources must have been found, otherwise null
// is returned and create_widget cleans up.
Sexy::Widget* make_slider(const factory_context& c, const gui_widget_desc&, gui_entry& e) {
    if (!e.images[0] || !e.images[1])
        return nullptr;
    Sexy::Image* thumb = c.host.get_image(e.images[1]);
    auto* slider = new Sexy::Slider(c.host.get_image(e.images[0]), thumb, e.id, c.listener);
    // The slider starts in the middle of its range of 0 to 1 until other code sets the real value.
    slider->SetValue(0.5);
    // The height comes from the thumb and not from the file, whose h stays in the entry unused by
    // this call.
    slider->Resize(e.x, e.y, e.w, thumb ? thumb->GetHeight() : 0);
    return slider;
}

// A list can't be made without a font resource, so null is returned for one. Otherwise two widgets
// are built, the list and its scrollbar; both are added to the manager by create_widget and are
// shown and disabled together later.
Sexy::Widget* make_list(const factory_context& c, const gui_widget_desc& d, gui_entry& e) {
    if (!e.font)
        return nullptr;
    auto* list = new Sexy::ListWidget(e.id, c.host.get_font(e.font), c.listener);
    list->mDrawOutline = true;
    // The file's colours are shared out in order, first to the list and then to the scrollbar.
    // read_widget fills eleven of them, c0 to c10, so the two NUM_COLORS together must not go
    // beyond that.
    for (int k = 0; k < Sexy::ListWidget::NUM_COLORS; ++k)
        list->SetColor(k, d.colors[k]);
    // The scrollbar's id is the list's id plus a fixed offset. It is not entered in m_ids, so
    // has_widget_id does not notice a clash with it, and the ids in the file have to keep clear of
    // that range. The list is passed as the receiver of scroll events.
    auto* scrollbar = new Sexy::ScrollbarWidget(e.id + gui::scrollbar_id_offset, list);
    scrollbar->HideWhenNothingToScroll(e.hide_slider);
    for (int k = 0; k < Sexy::ScrollbarWidget::NUM_COLORS; ++k)
        scrollbar->SetColor(k, d.colors[Sexy::ListWidget::NUM_COLORS + k]);
    list->mScrollbar = scrollbar;
    e.scrollbar = scrollbar;
    list->Resize(e.x, e.y, e.w, e.h);
    // Has to follow the list's Resize, because the bar is placed from the list's final rectangle.
    // A list at x 10 with width 200 gets its bar at x 210, outside its own width and equally high.
    scrollbar->ResizeScrollbar(list->mX + list->mWidth, list->mY, d.sb_width, list->mHeight);
    return list;
}

// Sets up the text only. create_widget looks up no image for a label, just its name, and
// set_entry_visible finds the image when the label is shown and may then replace the size set
// here.
Sexy::Widget* make_label(const factory_context& c, const gui_widget_desc& d, gui_entry& e) {
    auto* label = new Sexy::LabelWidget(e.id);
    if (Sexy::Font* font = c.host.get_font(e.font))
        label->SetFont(font);
    label->SetText(c.host.get_text(d.text));
    label->SetColor(Sexy::LabelWidget::COLOR_TEXT, d.colors[0]);
    label->SetColor(Sexy::LabelWidget::COLOR_SHADOW, d.colors[1]);
    label->mJustify = d.text_align;
    label->mWordWrap = d.text_wrap;
    label->mWrapCentered = d.text_wrap_hcentered;
    label->mWrapJustify = d.text_wrap_justify;
    label->mOverdraw = d.overdraw;
    label->mAdditive = d.additive;
    label->mFill = d.fill;
    label->mWindowWidth = c.host.get_window_width();
    label->mWindowHeight = c.host.get_window_height();
    label->mUnclipped = d.no_clip_text;
    label->mShadow = d.text_shadowed;
    // Without the flag the three colour components are ignored and the label keeps its own
    // default.
    if (d.m_colorize_label) {
        label->mColorize = true;
        label->mColorizeColor = Sexy::Color(d.m_colorize_r, d.m_colorize_g, d.m_colorize_b);
    }
    label->Resize(e.x, e.y, e.w, e.h);
    return label;
}

} // namespace

// Reads the general settings first, then the groups, and finally shows and enters the start group.
// A missing manager, a null name or an invalid file returns before any member is changed. The tree
// lives only for this call, so whatever is needed later must be copied out of it.
void gui::load(Sexy::WidgetManager* manager, const char* file_name) {
    if (!manager || !file_name)
        return;
    const xml_config tree(file_name);
    if (!tree.is_valid()) {
        log_message(2, "gui::load  xml invalid!");
        return;
    }
    const key_reader root(tree, "root/");

    m_group_fade_speed = root.get_float("group_fade_speed");
    // Zero and negative speeds are replaced too. 1.0 is the whole span of a group's fade, which
    // runs from 0 to 1.
    if (m_group_fade_speed < least_fade_speed)
        m_group_fade_speed = 1.0f;
    // The template found by an earlier load is given back before its pointer is overwritten, or
    // its use would stay counted.
    m_app->release_resource(m_mouse_ps_template);
    m_mouse_ps_template = m_app->find_resource(root.get_text("mouse_ps"));
    if (!m_mouse_ps_template)
        log_message(0, "Can't load gui mouse_ps!\n");
    // Needs the new template, so it comes after the lookup. The trail belongs to cursor set 0;
    // with any other set this call ends a trail that is still running.
    set_mouse_ps(m_app->get_cursor_set() == 0);
    m_mouse_ps_sx = root.get_int("mouse_ps_sx");
    m_mouse_ps_sy = root.get_int("mouse_ps_sy");
    m_overbright_sin_alpha_speed = root.get_float("overbright_sin_alpha_speed");
    m_overbright_max_alpha = root.get_float("overbright_max_alpha");
    // The delay is raised to at least 1.0, so a missing, zero or negative value in the file gives
    // 1.0.
    m_overbright_delay = std::max(root.get_float("overbright_delay"), 1.0f);

    // Without groups nothing is ever shown: a count that is missing or not positive reads the
    // groups the file holds.
    int group_qty = root.get_count("groups_qty", xml_config::numbered::elements, "group_");
    if (group_qty <= 0) {
        group_qty = tree.get_numbered_end("root/", xml_config::numbered::elements, "group_");
        g_string line("gui::load  ");
        line << file_name << ": root/groups_qty is " << root.get_int("groups_qty") << ", not a group count; the "
             << group_qty << " groups of the file are read\n";
        log_message(2, line.c_str());
    }
    for (int g = 0; g < group_qty; ++g)
        read_group(tree, g, manager);

    // The screen the game opens on must exist, or nothing would ever be shown.
    m_start_group = root.get_int("start_group");
    // Valid numbers run from 0 to group_qty - 1. With five groups, 4 is kept, while 5 and -1 are
    // logged and become 0. With no groups the number stays as read.
    if (group_qty > 0 && (m_start_group < 0 || m_start_group >= group_qty)) {
        g_string line("gui::load  ");
        line << file_name << ": root/start_group " << m_start_group << " is no group, group 0 is used\n";
        log_message(2, line.c_str());
        m_start_group = 0;
    }
    // Showing and entering are separate steps. This one makes the widgets visible and starts the
    // fade, and the next one makes the group current, starts its music and lets its widgets take
    // input.
    set_group_visible(m_start_group, true);
    set_group_disabled(m_start_group, false);
    m_mb_group_one_button = root.get_int("mb_group_one_button");
    m_mb_group_two_button = root.get_int("mb_group_two_button");

    // Comes last, when the widgets exist and the start group has been entered.
    m_app->apply_user_settings();
}

// Appends a group with empty containers, so that code working through its entries, particle
// systems and sounds need not test those pointers for null.
void gui::add_group(const char* name) {
    gui_group group;
    group.name = new g_string(name);
    group.entries = new gui_entry_list;
    group.particle_systems = new g_array<gui_ps*>;
    group.track = new g_string;
    group.remembered_track = new g_string;
    group.auto_action_type = -1;
    group.sounds = new g_array<gui_sound*>;
    // The array takes a copy of the record, and with it the pointers. gui_group has no destructor,
    // so the local one frees nothing when it goes out of scope, and the copy in the array becomes
    // the owner.
    m_groups.push_back(group);
}

// Appends the group first, then fills it in place: scales, particle systems, music, sounds and, at
// the end, the widgets, which need the scales and an existing group to be added to.
void gui::read_group(const xml_config& tree, int g, Sexy::WidgetManager* manager) {
    const key_reader keys(tree, "root/group_" + std::to_string(g) + "/");
    add_group(keys.get_text("name"));
    const int index = m_groups.size() - 1;

    // One factor for each scaled time, multiplied in read_widget by the overall factor. With
    // scale_overall_anim 0.5 and scale_fade_time 0.5, a fade_time of 40 becomes 10.
    float scales[scaled_time_qty];
    for (int t = 0; t < scaled_time_qty; ++t)
        scales[t] = keys.get_factor(std::string("scale_") + scaled_time_names[t]);
    const float overall = keys.get_factor("scale_overall_anim");
    m_groups[index].fade_speed_override = keys.get_float("fade_speed_override") * overall;
    m_groups[index].fade_override_restrict = keys.get_flag("fade_override_restrict");

    const int ps_qty = keys.get_count("ps_qty", xml_config::numbered::attributes, "ps_");
    for (int i = 0; i < ps_qty; ++i) {
        const std::string ps_key = "ps_" + std::to_string(i);
        auto* ps = new gui_ps;
        ps->templ = m_app->find_resource(keys.get_text(ps_key));
        // A missing template is logged but its record is still added, so the position in the array
        // stays equal to the number in the file.
        if (!ps->templ) {
            g_string line("Can't load ps ");
            line << i << "  in gui group " << g << "\n";
            log_message(0, line.c_str());
        }
        ps->x = trunc_to_int(keys.get_float(ps_key + "_x"));
        ps->y = trunc_to_int(keys.get_float(ps_key + "_y"));
        // The start delay follows the overall factor and is cut to a whole number: 25 at 0.5 gives
        // 12. auto_stop_delay, by contrast, is taken as it stands in the file.
        ps->act_delay = trunc_to_int(double(keys.get_int(ps_key + "_act_delay")) * overall);
        ps->act_once = keys.get_flag(ps_key + "_act_once");
        ps->auto_stop = keys.get_flag(ps_key + "_auto_stop");
        ps->auto_stop_delay = keys.get_int(ps_key + "_auto_stop_delay");
        ps->auto_kill_pars = keys.get_flag(ps_key + "_auto_kill_pars");
        m_groups[index].particle_systems->push_back(ps);
    }

    // Without the key, the track stays the empty string made by add_group, which plays nothing.
    if (const char* track = keys.get_text("track"))
        *m_groups[index].track = track;
    m_groups[index].restore_track = keys.get_flag("restore_track");
    m_groups[index].auto_action_type = keys.get_int("auto_action_type");
    m_groups[index].auto_action_delay = keys.get_float("auto_action_delay") * overall;
    m_groups[index].auto_action_param_0 = keys.get_int("auto_action_param_0");

    const int sound_qty = keys.get_count("snd_qty", xml_config::numbered::attributes, "snd_");
    for (int i = 0; i < sound_qty; ++i) {
        const std::string sound_key = "snd_" + std::to_string(i);
        auto* sound = new gui_sound;
        sound->id = keys.get_int(sound_key + "_id");
        sound->play_delay = keys.get_int(sound_key + "_play_delay");
        sound->looped = keys.get_flag(sound_key + "_looped");
        sound->volume_speed = keys.get_float(sound_key + "_volume_speed");
        // The file gives the decrease and the record keeps what is left. A decrease of 0.25 gives
        // 0.75, 0 gives 0.9999 and 1 gives 0.0001, so the factor never quite reaches either end.
        sound->factor = std::clamp(1.0f - keys.get_float(sound_key + "_volume_decrease"), 0.0001f, 0.9999f);
        m_groups[index].sounds->push_back(sound);
    }

    const int widget_qty = keys.get_count("widgets_qty", xml_config::numbered::elements, "widget_");
    for (int w = 0; w < widget_qty; ++w)
        read_widget(tree, index, w, scales, overall, manager);
}

// Turns one widget element into a description and passes it to create_widget. Here g is both the
// group's number in the path and its index in the array, so the two must be the same. Widgets of
// unknown type, with an id already in use, or a web button without its files are skipped, and the
// rest of the group is still read.
void gui::read_widget(const xml_config& tree, int g, int w, const float scales[12], float overall,
                      Sexy::WidgetManager* manager) {
    const key_reader keys(tree, "root/group_" + std::to_string(g) + "/widget_" + std::to_string(w) + "/");
    gui_widget_desc d;
    gui_entry& e = d.entry;
    e.type = keys.get_int("type");
    if (e.type < gui_button || e.type > gui_label)
        return;
    e.id = keys.get_int("id");
    // Ids are unique across the groups and not just within one, because m_ids is shared. The first
    // widget read keeps the id, and a later one is logged and dropped.
    if (has_widget_id(e.id)) {
        g_string line("Duplicate id ");
        line << e.id << " for widget " << w << " in group " << g << "\n";
        log_message(2, line.c_str());
        return;
    }
    // The web button leads to a page beside the program; without both of its files there is none.
    if (e.id == web_button && !(plain_file_exists(keys.get_text("img_1")) && plain_file_exists(keys.get_text("img_2"))))
        return;

    d.text = keys.get_text("text");
    e.x = keys.get_int("x");
    e.y = keys.get_int("y");
    e.w = keys.get_int("w");
    e.h = keys.get_int("h");
    d.text_align = keys.get_int("text_align");
    d.text_wrap = keys.get_flag("text_wrap");
    d.text_wrap_hcentered = keys.get_flag("text_wrap_hcentered");
    d.text_wrap_justify = keys.get_int("text_wrap_justify");
    for (int i = 0; i < gui_entry::image_qty; ++i)
        d.images[i] = keys.get_text("img_" + std::to_string(i));
    d.font = keys.get_text("fnt");
    // c0 to c10; what each index colours depends on the widget's kind and is decided in the make
    // functions.
    for (int k = 0; k < 11; ++k) {
        const std::string c = "c" + std::to_string(k);
        d.colors[k] = Sexy::Color(keys.get_int(c + "_r"), keys.get_int(c + "_g"), keys.get_int(c + "_b"),
                                  keys.get_int(c + "_a"));
    }
    d.do_finger = keys.get_flag("do_finger");
    d.btn_no_draw = keys.get_flag("btn_no_draw");
    d.max_chars = keys.get_int("max_chars");
    d.blink_delay = keys.get_int("blink_delay");
    d.sb_width = keys.get_int("sb_width");
    e.hide_slider = keys.get_flag("hide_slider");
    d.overdraw = keys.get_flag("overdraw");
    e.force_clip = keys.get_flag("force_clip");
    d.additive = keys.get_flag("additive");
    e.no_fade = keys.get_flag("no_fade");
    e.start_hidden = keys.get_flag("start_hidden");
    d.fill = keys.get_flag("fill");
    e.shift_delay = keys.get_float("shift_delay");
    e.shift_time = keys.get_float("shift_time");
    e.sx = keys.get_float("sx");
    e.sy = keys.get_float("sy");
    e.shift_out = keys.get_flag("shift_out");
    e.shift_out_delay = keys.get_float("shift_out_delay");
    e.shift_out_time = keys.get_float("shift_out_time");
    e.fade_override = keys.get_flag("fade_override");
    e.fade_delay = keys.get_float("fade_delay");
    e.fade_time = keys.get_float("fade_time");
    e.fadeout = keys.get_flag("fadeout");
    e.fadeout_delay = keys.get_float("fadeout_delay");
    e.fadeout_time = keys.get_float("fadeout_time");
    e.sin_alpha = keys.get_flag("sin_alpha");
    e.sin_alpha_speed = keys.get_float("sin_alpha_speed");
    e.sin_alpha_phase = keys.get_float("sin_alpha_phase");
    d.no_clip_text = keys.get_flag("no_clip_text");
    d.text_shadowed = keys.get_flag("text_shadowed");
    e.scale_in_delay = keys.get_float("scale_in_delay");
    e.scale_in_time = keys.get_float("scale_in_time");
    e.scale_in_w = keys.get_float("scale_in_w");
    e.scale_in_h = keys.get_float("scale_in_h");
    e.scale_out = keys.get_float("scale_out") != 0.0f;
    e.scale_out_delay = keys.get_float("scale_out_delay");
    e.scale_out_time = keys.get_float("scale_out_time");
    e.restani = keys.get_flag("restani");
    e.restani_delay = keys.get_float("restani_delay");
    e.overbright = keys.get_flag("overbright");
    e.sample_id_0 = keys.get_int("sample_id_0");
    e.sample_id_1 = keys.get_int("sample_id_1");
    d.m_colorize_label = keys.get_flag("m_colorize_label");
    d.m_colorize_r = keys.get_int("m_colorize_r");
    d.m_colorize_g = keys.get_int("m_colorize_g");
    d.m_colorize_b = keys.get_int("m_colorize_b");
    e.m_fade_anim = keys.get_flag("m_fade_anim");
    e.m_fade_anim_perc_speed = keys.get_float("m_fade_anim_perc_speed");
    // This speed gets the same least value as the factors, so zero and negative speeds also become
    // 1.0.
    if (e.m_fade_anim_perc_speed < least_factor)
        e.m_fade_anim_perc_speed = 1.0f;
    e.m_rand_anim = keys.get_flag("m_rand_anim");

    for (int t = 0; t < scaled_time_qty; ++t) {
        // The pointer leads into the entry itself, so the scaling changes the description before
        // the widget is made from it. The least length is tested after scaling, so a length that
        // the factors shrink almost to zero also becomes 1.0, while a delay may stay 0.
        float* time = scaled_time_field(e, t);
        *time *= overall * scales[t];
        if (is_duration(t) && std::fabs(*time) < least_factor)
            *time = 1.0f;
    }
    // This delay has no scale key of its own in the group, so it follows the overall factor alone.
    e.restani_delay *= overall;

    create_widget(d, manager, g);
}

// Looks up the resources, lets the make function for the type build the widget, and then either
// stores the entry or gives everything back. A stored widget starts hidden and disabled; showing
// and entering its group change that.
void gui::create_widget(const gui_widget_desc& desc, Sexy::WidgetManager* manager, int group) {
    gui_group* target = group_at(group);
    if (!target || !manager || desc.entry.type == gui_no_widget)
        return;
    // A working copy, because the description is const and the make functions write sizes and the
    // scrollbar into the entry. The fields reset below are run-time state that the file does not
    // supply.
    gui_entry e = desc.entry;
    e.group = group;
    e.widget = nullptr;
    e.scrollbar = nullptr;
    e.fading_out = 0;
    e.alpha_factor = 1.0f;
    e.next = e.previous = nullptr;
    e.owner = nullptr;
    for (int i = 0; i < gui_entry::image_qty; ++i) {
        e.images[i] = nullptr;
        e.image_names[i] = nullptr;
    }

    // Buttons use all seven images; the other kinds look up the first three.
    const int image_qty = e.type == gui_button ? gui_entry::image_qty : e.type == gui_label ? 0 : 3;
    // Each resource found here counts as held by the entry, so a path that drops the entry has to
    // release it again.
    e.font = m_app->find_resource(desc.font);
    for (int i = 0; i < image_qty; ++i)
        e.images[i] = m_app->find_resource(desc.images[i]);
    // Buttons and labels find their images again each time they are shown, by these names.
    const int name_qty = e.type == gui_button ? gui_entry::image_qty : e.type == gui_label ? 1 : 0;
    for (int i = 0; i < name_qty; ++i)
        if (desc.images[i])
            e.image_names[i] = new g_string(desc.images[i]);

    const factory_context context{*m_app, m_game};
    switch (e.type) {
    case gui_button: e.widget = make_button(context, desc, e); break;
    case gui_edit: e.widget = make_edit(context, desc, e); break;
    case gui_checkbox: e.widget = make_checkbox(context, desc, e); break;
    case gui_slider: e.widget = make_slider(context, desc, e); break;
    case gui_list: e.widget = make_list(context, desc, e); break;
    case gui_label: e.widget = make_label(context, desc, e); break;
    default: break;
    }
    // Reached when a checkbox, slider or list lacks a resource it needs. The entry has not been
    // stored yet, so its font, images and names are given back here, or they would be lost with
    // the local copy.
    if (!e.widget) {
        m_app->release_resource(e.font);
        release_images(&e);
        for (g_string* name : e.image_names)
            delete name;
        return;
    }

    manager->AddWidget(e.widget);
    if (e.scrollbar)
        manager->AddWidget(e.scrollbar);
    // The list keeps its own copy, and from here on that cell is the entry; m_ids points to it.
    // Changes to the local e would no longer have any effect.
    gui_entry* cell = target->entries->push_back(e);
    m_ids[cell->id] = cell;
    // Needs the id to be registered, since it finds the entry through m_ids. For a button, hiding
    // also releases the images just used to size it, and they are found again by name when it is
    // shown.
    set_widget_visible(cell->id, false);
    set_widget_disabled(cell->id, true);
}
