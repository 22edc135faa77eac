/*
 * Runs the artifacts from configuration to drawing. The constructor copies the file's settings and
 * the profile's levels into a list of artifact records, whose flags and target values all later
 * calls share. Charging only sets flags and targets; the per-frame update moves each icon towards
 * its target and carries out a pending activation, so nothing moves or takes effect unless update
 * keeps being called. Drawing chooses the icon and layer from the same flags and targets. The
 * field, task and game are looked up again at each use, and a missing one makes the step do
 * nothing.
 */
#include "fields/artiman.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fields/game_field.h"
#include "fields/task.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace {

constexpr int log_error = 2;
constexpr int play_group = 1;
constexpr int sound_arti_charged = 15;
constexpr int task_artifact = 0;
constexpr int bonus_artifact = 1;

// Builds the path of a setting of one artifact: key(2, "type") gives "root/2/type".
std::string key(int i, const char* field) {
    return "root/" + std::to_string(i) + "/" + field;
}

// Appends the level to the field name, which is why per-level names end in an underscore: key(2,
// "up_text_", 1) gives "root/2/up_text_1".
std::string key(int i, const char* field, int level) {
    return key(i, field) + std::to_string(level);
}

Sexy::Image* image_of(const resource_entry* entry) {
    return entry ? entry->get_image() : nullptr;
}

// An entry without an animation always shows frame 0, so still and animated images go through the
// same drawing calls.
int frame_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

// Null becomes an empty string, so list entries made here are never null and the getters can call
// c_str() on them directly. The caller owns the result.
g_string* copy_of(const char* text) {
    return new g_string(text ? text : "");
}

// Deletes the strings as well as the list. The pointer is taken by reference so that the caller's
// own copy becomes null.
template <class T>
void free_list(g_array<T*>*& list) {
    for (int i = 0; list && i < list->size(); ++i)
        delete (*list)[i];
    delete list;
    list = nullptr;
}

} // namespace

// Without an application or a current profile the constructor stops before the list exists. The
// count is then 0 and every index is invalid, so the other methods find nothing to work on.
artiman::artiman(Sexy::app* app, const char* config_file, int limit) : m_app(app) {
    profile_manager* profiles = app ? app->get_profile_manager() : nullptr;
    const user_profile* profile = profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
    if (!profile) {
        log_message(log_error, "In artiman pl_ptr == NULL!!!\n");
        return;
    }
    // Created before the file is opened: a file that does not parse leaves an empty list, not a
    // null one.
    m_artifacts = new g_array<artifact>();
    const xml_config tree(config_file ? config_file : "");
    if (tree.is_valid()) {
        m_active_x = tree.get_int("root/active_x");
        m_active_y = tree.get_int("root/active_y");
        m_scale_speed = tree.get_float("root/scale_speed");
        const char* holder = tree.get_string("root/arti_holder_image");
        resource_registry* registry = app->get_resource_registry();
        m_holder_image = registry && holder ? registry->find(holder) : nullptr;
        if (!m_holder_image) {
            g_string line("Can't find artifact holder image: ");
            line << (holder ? holder : "") << "\n";
            log_message(log_error, line.c_str());
        }
        // Must be read before the artifacts, because it sets the length of each per-level list and
        // the range that profile levels are held to.
        m_max_level = tree.get_int("root/max_level");
        m_disable_when_task_active = tree.get_int("root/disable_when_task_active") != 0;
        const int qty = tree.get_count("root/arti_qty", xml_config::numbered::elements, "");
        // A limit of 2 with seven artifacts in the file reads artifacts 0 and 1; a limit of 0 or
        // less reads all seven.
        for (int i = 0; i < qty && (limit < 1 || i < limit); ++i)
            read_artifact(tree, i, *profile);
    }
    // Stops at the shorter of the two lists, since the limit may have left fewer artifacts than
    // the profile has entries.
    for (int i = 0; profile->arti_enable && i < profile->arti_enable->size() && i < get_qty(); ++i)
        (*m_artifacts)[i].disabled = (*profile->arti_enable)[i] == 0;
}

// The profile's upgrade level of artifact i, -1 for none (not won, or beyond the profile's list).
// A level outside the file's levels, from an older file or an edited profile, is taken as the
// nearest one the file has.
int artiman::profile_level(const user_profile& profile, int i) const {
    if (!profile.arti_level || i >= profile.arti_level->size())
        return -1;
    const int level = (*profile.arti_level)[i];
    // -1 passes through unchanged as "not won"; it is not an error and is not logged.
    if (level == -1 || (level >= 0 && level < m_max_level))
        return level;
    // With three levels, 5 becomes 2 and -4 becomes 0. The inner max keeps the upper bound at 0
    // when the file has no levels, since std::clamp needs its low bound not to exceed the high
    // one.
    const int clamped = std::clamp(level, 0, std::max(m_max_level - 1, 0));
    g_string line("Artifact ");
    line << i << ": level " << level << " of the profile is outside 0 to " << m_max_level - 1 << ", using " << clamped
         << "\n";
    log_message(log_error, line.c_str());
    return clamped;
}

// The icons of the profile's own level are found now, the others when first asked for.
void artiman::read_artifact(const xml_config& tree, int i, const user_profile& profile) {
    const text_registry* texts = m_app->get_text_registry();
    // Goes from a text id to the artifact's own copy of the text; a missing id gives an empty
    // string.
    auto text_of = [texts](const char* id) { return copy_of(texts && id ? texts->get_text(id) : ""); };
    resource_registry* registry = m_app->get_resource_registry();
    // An artifact beyond the profile's list counts as not enabled here, so none of its icons are
    // looked up while reading.
    const bool enabled = profile.arti_enable && i < profile.arti_enable->size() && (*profile.arti_enable)[i] != 0;

    // An artifact not won (-1) is stored at level 0, so that its level can serve as a list index.
    const int level = std::max(profile_level(profile, i), 0);

    artifact a;
    a.level = level;
    a.name = text_of(tree.get_string(key(i, "name").c_str()));
    a.type = tree.get_int(key(i, "type").c_str());
    a.act_type = tree.get_int(key(i, "act_type").c_str());
    // Fills two parallel lists, entries and names, with one place per level. The names are kept
    // because the configuration tree is gone after construction, and get_act_icon needs them for a
    // later lookup.
    auto icons = [&](const char* field, g_array<resource_entry*>*& found, g_array<g_string*>*& names) {
        found = new g_array<resource_entry*>();
        names = new g_array<g_string*>();
        for (int l = 0; l < m_max_level; ++l) {
            const char* name = tree.get_string(key(i, field, l).c_str());
            names->push_back(copy_of(name));
            resource_entry* entry = nullptr;
            if (enabled && level == l) {
                entry = registry && name ? registry->find(name) : nullptr;
                if (!entry) {
                    g_string line("Can't find icon for artifact ");
                    line << i << "  " << (name ? name : "");
                    log_message(log_error, line.c_str());
                }
            }
            // Pushed even when null, so that the position in the list stays the level number.
            found->push_back(entry);
        }
    };
    icons("inact_icon_", a.inact_icons, a.inact_icon_names);
    icons("act_icon_", a.act_icons, a.act_icon_names);
    const char* ps = tree.get_string(key(i, "realize_ps").c_str());
    a.realize_ps = registry && ps ? registry->find(ps) : nullptr;
    if (!a.realize_ps) {
        g_string line("Can't find ps for artifact ");
        line << i << (ps ? ps : "");
        log_message(log_error, line.c_str());
    }
    a.realize_sample = tree.get_int(key(i, "realize_sample").c_str());
    a.x = tree.get_int(key(i, "x").c_str());
    a.y = tree.get_int(key(i, "y").c_str());
    a.realize_params = new g_array<int>();
    a.up_texts = new g_array<g_string*>();
    a.res_ico_texts = new g_array<g_string*>();
    a.mh_texts = new g_array<g_string*>();
    a.act_gui_groups = new g_array<int>();
    for (int l = 0; l < m_max_level; ++l)
        a.realize_params->push_back(tree.get_int(key(i, "realize_param_", l).c_str()));
    for (int l = 0; l < m_max_level; ++l)
        a.up_texts->push_back(copy_of(tree.get_string(key(i, "up_text_", l).c_str())));
    // At least 1, so a missing or zero setting still gives a short rest after an activation.
    a.pause_time = std::max(tree.get_int(key(i, "pause_time").c_str()), 1);
    for (int l = 0; l < m_max_level; ++l)
        a.res_ico_texts->push_back(text_of(tree.get_string(key(i, "res_ico_text_", l).c_str())));
    for (int l = 0; l < m_max_level; ++l)
        a.mh_texts->push_back(text_of(tree.get_string(key(i, "mh_text_", l).c_str())));
    for (int l = 0; l < m_max_level; ++l)
        a.act_gui_groups->push_back(tree.get_int(key(i, "act_gui_group_", l).c_str()));
    a.cur_x = a.target_x = float(a.x);
    a.cur_y = a.target_y = float(a.y);
    if (const Sexy::Image* idle = image_of(icon(a.inact_icons, 0))) {
        a.w = a.target_w = float(idle->GetCelWidth());
        a.h = a.target_h = float(idle->GetCelHeight());
    }
    // The record has no destructor, so the local one frees nothing when it goes out of scope; its
    // strings and lists belong to the stored record from here on and are deleted in free().
    m_artifacts->push_back(a);
}

// Also run by the destructor. The pointers are set to null at the end, so a second call finds no
// artifacts and no holder image to release.
void artiman::free() {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    auto release = [registry](resource_entry* entry) {
        if (registry && entry)
            registry->release(entry);
    };
    for (int i = 0; i < get_qty(); ++i) {
        artifact& a = (*m_artifacts)[i];
        delete a.name;
        // The lists are owned but the entries in them belong to the registry, so entries are
        // released and only the lists deleted. This has to come before the lists go.
        for (g_array<resource_entry*>* icons : {a.inact_icons, a.act_icons})
            for (int l = 0; icons && l < icons->size(); ++l)
                release((*icons)[l]);
        delete a.inact_icons;
        delete a.act_icons;
        free_list(a.inact_icon_names);
        free_list(a.act_icon_names);
        release(a.realize_ps);
        delete a.realize_params;
        free_list(a.up_texts);
        free_list(a.res_ico_texts);
        free_list(a.mh_texts);
        delete a.act_gui_groups;
    }
    delete m_artifacts;
    m_artifacts = nullptr;
    release(m_holder_image);
    m_holder_image = nullptr;
}

void artiman::set_disabled(int i, bool disabled) {
    if (valid(i))
        (*m_artifacts)[i].disabled = disabled;
}

// Plain lookup in a list: a level whose icon has not been found yet gives null. Only get_act_icon
// goes to the registry for it.
resource_entry* artiman::icon(const g_array<resource_entry*>* icons, int level) const {
    return icons && level >= 0 && level < icons->size() ? (*icons)[level] : nullptr;
}

// Sets targets only; animate does the moving over the following updates. If the idle image is
// missing, the old targets stay.
void artiman::head_home(artifact& a) {
    if (const Sexy::Image* idle = image_of(icon(a.inact_icons, a.level))) {
        a.target_w = float(idle->GetCelWidth());
        a.target_h = float(idle->GetCelHeight());
        a.target_x = float(a.x);
        a.target_y = float(a.y);
    }
}

// The counterpart of head_home, with the active icon's size and the holder's point as targets.
void artiman::head_to_holder(artifact& a) {
    if (const Sexy::Image* active = image_of(icon(a.act_icons, a.level))) {
        a.target_w = float(active->GetCelWidth());
        a.target_h = float(active->GetCelHeight());
        a.target_x = float(m_active_x);
        a.target_y = float(m_active_y);
    }
}

// Makes current and target values equal, so the artifact does not count as animating and stands at
// home without a slide. A running rest (pause_start) is left as it is.
void artiman::reset_one(artifact& a) {
    a.ready = a.activated = false;
    if (const Sexy::Image* idle = image_of(icon(a.inact_icons, a.level))) {
        a.w = float(idle->GetCelWidth());
        a.h = float(idle->GetCelHeight());
    }
    a.target_w = a.w;
    a.target_h = a.h;
    a.cur_x = a.target_x = float(a.x);
    a.cur_y = a.target_y = float(a.y);
}

void artiman::reset() {
    for (int i = 0; i < get_qty(); ++i)
        reset_one((*m_artifacts)[i]);
}

// Task artifacts keep their charge, position and pending activation.
void artiman::reset_charged() {
    for (int i = 0; i < get_qty(); ++i)
        if ((*m_artifacts)[i].type != task_artifact)
            reset_one((*m_artifacts)[i]);
}

game_field* artiman::field() const {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    return game ? game->get_field() : nullptr;
}

task* artiman::field_task() const {
    game_field* f = field();
    return f ? f->get_task() : nullptr;
}

// A task is busy from its opening to the end of its closing animation.
bool artiman::task_busy() const {
    const task* t = field_task();
    return t && (t->get_current() >= 0 || t->is_active());
}

bool artiman::bonus_active() const {
    game_field* f = field();
    return f && f->get_active_bonus() >= 0;
}

float artiman::now() const {
    return m_app ? m_app->get_game_time() : 0.0f;
}

// A pending activation blocks every charge until the next update carries it out.
void artiman::charge(int colour) {
    // With this setting on, runs made during a task or bonus are ignored entirely: they neither
    // charge an artifact nor send one home.
    if (m_disable_when_task_active && (task_busy() || bonus_active()))
        return;
    // The whole list is checked before anything changes, so a pending activation late in the list
    // also stops the artifacts ahead of it from being charged.
    for (int i = 0; i < get_qty(); ++i)
        if ((*m_artifacts)[i].activated)
            return;
    for (int i = 0; i < get_qty(); ++i) {
        artifact& a = (*m_artifacts)[i];
        if (a.disabled || a.activated)
            continue;
        const bool known = a.type == task_artifact || a.type == bonus_artifact;
        // For an artifact of colour 3, the runs 3, 3 make it ready and then activate it, while 3,
        // 1 make it ready and then send it home.
        if (a.act_type == colour && a.ready) {
            // Only marked here; update carries it out, and for a task artifact only once no task
            // or bonus is running.
            a.activated = true;
            if (game_field* f = field())
                f->show_tutorial_event(tutorial_arti_charged);
        } else if (a.act_type == colour) {
            // The sound answers every first run of the colour, even when the conditions below keep
            // the artifact from becoming ready.
            if (m_app)
                m_app->play_sound(sound_arti_charged, 0, false);
            const task* t = field_task();
            const bool own_task_running = t && t->get_current() == get_realize_param(i, a.level);
            // A bonus artifact can always become ready. A task artifact cannot while a bonus is
            // active or while its own task is the current one; a different current task does not
            // stop it.
            if (a.type == bonus_artifact || (a.type == task_artifact && !own_task_running && !bonus_active())) {
                a.ready = true;
                head_to_holder(a);
            }
        } else if (known && (a.type == bonus_artifact || (!task_busy() && !bonus_active()))) {
            // Reached by a run of another colour. Task artifacts stay as they are while a task or
            // bonus runs.
            a.ready = false;
            head_home(a);
        }
    }
}

int artiman::get_ready_act_type() const {
    for (int i = 0; i < get_qty(); ++i) {
        const artifact& a = (*m_artifacts)[i];
        if (a.ready && !a.disabled)
            return a.act_type;
    }
    return -1;
}

bool artiman::is_animating(int i) const {
    if (!valid(i))
        return false;
    const artifact& a = (*m_artifacts)[i];
    // Floats are compared with a small tolerance. On arrival animate copies the targets exactly,
    // so a finished move gives a difference of 0.
    auto apart = [](float v, float target) { return std::fabs(v - target) >= 1e-6f; };
    return apart(a.w, a.target_w) || apart(a.h, a.target_h) || apart(a.cur_x, a.target_x) || apart(a.cur_y, a.target_y);
}

// Ready artifacts are left out, so this tells whether some icon still has to get home. Update and
// draw use it to hold a ready icon back until then.
bool artiman::is_any_animating() const {
    for (int i = 0; i < get_qty(); ++i)
        if (!(*m_artifacts)[i].ready && is_animating(i))
            return true;
    return false;
}

void artiman::update(float steps) {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    const gui* ui = game ? game->get_gui() : nullptr;
    // Outside the play group everything stands still: movement, the end of a rest and pending
    // activations.
    if (!ui || ui->get_group() != play_group)
        return;
    if (m_disable_when_task_active && (task_busy() || bonus_active()))
        return;
    for (int i = 0; i < get_qty(); ++i) {
        artifact& a = (*m_artifacts)[i];
        // A task artifact is frozen during a task or bonus, and a pending activation of it waits;
        // a bonus artifact carries on.
        if ((a.type == task_artifact && (task_busy() || bonus_active())) || a.disabled)
            continue;
        // With a pause time of 100 and an activation at 500, the rest ends at the first update
        // after 600.
        if (a.pause_start > 0 && float(a.pause_time) < now() - float(a.pause_start))
            a.pause_start = -1;
        // No movement during the rest: an activated icon stays where it was and slides home only
        // afterwards. A ready icon also waits until no other is on its way home, so the holder is
        // free when it arrives.
        if (a.pause_start < 0 && (!a.ready || !is_any_animating()))
            animate(a, steps);
        // Comes after the animation, and does not wait for the icon to reach the holder.
        if (a.activated)
            activate(i);
    }
}

// The icon's height and its position follow its width: the width's progress between the idle and
// the active icon is how far the icon has come from its home point towards the holder.
void artiman::animate(artifact& a, float steps) {
    const Sexy::Image* idle = image_of(icon(a.inact_icons, a.level));
    const Sexy::Image* active = image_of(icon(a.act_icons, a.level));
    const float wa = idle ? float(idle->GetCelWidth()) : 0.0f;
    const float wb = active ? float(active->GetCelWidth()) : 0.0f;
    // Sets all four values to their targets at once when a step passes the target width; otherwise
    // the icon would swing around it and never count as arrived.
    auto arrive = [&a] {
        a.w = a.target_w;
        a.h = a.target_h;
        a.cur_x = a.target_x;
        a.cur_y = a.target_y;
    };
    // Width alone decides the direction: a wider target means growing towards the holder, a
    // narrower one shrinking back home.
    if (a.target_w > a.w) {
        a.w += m_scale_speed * steps;
        if (a.w > a.target_w) {
            arrive();
            game_field* f = field();
            // Arrival at the holder enables the ready event, but only while the charged event is
            // itself enabled.
            if (f && f->is_tutorial_event_enabled(tutorial_arti_charged))
                f->enable_tutorial_event(tutorial_arti_ready);
        } else if (idle) {
            // The height keeps the target's proportions. The tolerance tests here and below avoid
            // dividing by a width or difference near zero and count the move as complete instead.
            const float k = std::fabs(a.target_w) > 0.0001f ? a.w / a.target_w : 1.0f;
            // With an idle width of 40, a target of 60 and a current width of 50, f is 10 / 20 =
            // 0.5: from home x 100 to holder x 300 the icon stands at 200.
            const float f = std::fabs(a.target_w - wa) > 0.0001f ? (a.w - wa) / (a.target_w - wa) : 1.0f;
            a.h = a.target_h * k;
            a.cur_x = float(a.x) + (a.target_x - float(a.x)) * f;
            a.cur_y = float(a.y) + (a.target_y - float(a.y)) * f;
        }
    } else if (a.target_w < a.w) {
        a.w -= m_scale_speed * steps;
        if (a.w < a.target_w) {
            arrive();
        } else if (idle && active) {
            const float k = std::fabs(a.target_w) > 0.0001f ? a.w / a.target_w : 1.0f;
            // The target is now the idle size, so the distance is measured against the active
            // width instead. With widths 40 and 60 and a current 45, f is 0.25, a quarter of the
            // way from home to the holder; it falls to 0 as the icon gets home.
            const float f = std::fabs(wb - wa) > 0.0001f ? (a.w - wa) / (wb - wa) : 1.0f;
            a.h = a.target_h * k;
            a.cur_x = float(a.x) + (float(m_active_x) - float(a.x)) * f;
            a.cur_y = float(a.y) + (float(m_active_y) - float(a.y)) * f;
        }
    }
}

void artiman::activate(int i) {
    artifact& a = (*m_artifacts)[i];
    if (m_app) {
        // Played at the icon's present position, which head_home below does not change.
        m_app->start_particle_effect(a.realize_ps, a.cur_x, a.cur_y, false);
        m_app->play_sound(a.realize_sample, 0, false);
    }
    // Clearing the mark lets charge() work again, since one activated artifact blocks it for all.
    a.activated = a.ready = false;
    head_home(a);
    // Starts the rest that keeps update from moving the icon home straight away.
    a.pause_start = int(now());
    if (Sexy::game* game = m_app ? m_app->get_game() : nullptr)
        game->set_subtitle(a.name ? a.name->c_str() : "");
    // The index of the task or bonus to start, taken for the artifact's current level.
    const int param = get_realize_param(i, a.level);
    if (a.type == task_artifact) {
        if (task* t = field_task())
            t->start(param);
    } else if (a.type == bonus_artifact) {
        if (game_field* f = field()) {
            // The target point is handed over before the bonus is applied, so that the bonus has
            // it when it starts.
            f->set_bonus_target(m_active_x, m_active_y);
            f->apply_bonus(param);
        }
    }
}

void artiman::draw_active(Sexy::Graphics* g, int i, int jx, int jy, int dy) {
    const artifact& a = (*m_artifacts)[i];
    // Goes through get_act_icon, so an icon not yet found is looked up on its first drawing.
    resource_entry* entry = get_act_icon(i, a.level);
    Sexy::Image* image = image_of(entry);
    if (!image)
        return;
    // The current position is the icon's centre: x 200 with width 50 and a shake of 2 puts the
    // left edge at 177.
    const Sexy::Rect dest(int(a.cur_x - a.w * 0.5f + float(jx)), int(a.cur_y + float(dy) - a.h * 0.5f + float(jy)), int(a.w),
                          int(a.h));
    g->DrawImageCelStretched(image, dest, frame_of(entry, now()));
}

void artiman::draw(Sexy::Graphics* g, int dy) {
    // The holder and all icons are hidden while a task is open or closing.
    if (!g || task_busy())
        return;
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    const jitter* shake = game ? game->get_jitter() : nullptr;
    const int jx = shake ? shake->get_x() : 0, jy = shake ? shake->get_y() : 0;
    const float time = now();
    // Drawn first, so that it lies beneath the icons.
    if (Sexy::Image* holder = image_of(m_holder_image))
        g->DrawImageCel(holder, m_active_x - holder->GetCelWidth() / 2 + jx, m_active_y - holder->GetCelHeight() / 2 + jy + dy,
                        frame_of(m_holder_image, time));
    const bool others_moving = is_any_animating();
    for (int i = 0; i < get_qty(); ++i) {
        artifact& a = (*m_artifacts)[i];
        if (a.disabled || a.activated)
            continue;
        // An icon at rest gets its inactive image at natural size. Anything moving, or ready with
        // no other on its way home, is drawn from the active image stretched to its current size.
        if ((!a.ready || others_moving) && !is_animating(i)) {
            resource_entry* entry = icon(a.inact_icons, a.level);
            if (Sexy::Image* idle = image_of(entry))
                g->DrawImageCel(idle, int(a.cur_x) - idle->GetCelWidth() / 2 + jx, int(a.cur_y + float(dy)) - idle->GetCelHeight() / 2 + jy,
                                frame_of(entry, time));
        } else {
            draw_active(g, i, jx, jy, dy);
        }
    }
    // Moving and waiting artifacts lie over the idle ones.
    for (int i = 0; i < get_qty(); ++i) {
        artifact& a = (*m_artifacts)[i];
        // These were already drawn in the first pass unless activated; the second drawing puts
        // them on top whatever their place in the list.
        if (!a.disabled && ((a.ready && !others_moving) || (!a.ready && is_animating(i))))
            draw_active(g, i, jx, jy, dy);
    }
}

int artiman::get_type(int i) const {
    return valid(i) ? (*m_artifacts)[i].type : -1;
}

bool artiman::is_disabled(int i) const {
    // A bad index counts as disabled, so callers can treat it like an artifact that cannot be
    // used.
    return !valid(i) || (*m_artifacts)[i].disabled;
}

bool artiman::is_ready(int i) const {
    return valid(i) && (*m_artifacts)[i].ready;
}

bool artiman::is_activated(int i) const {
    return valid(i) && (*m_artifacts)[i].activated;
}

int artiman::get_realize_param(int i, int level) const {
    // The level is checked against m_max_level, which is also the length read_artifact gave each
    // per-level list.
    return valid(i, level) ? (*(*m_artifacts)[i].realize_params)[level] : -1;
}

int artiman::get_act_gui_group(int i, int level) const {
    return valid(i, level) ? (*(*m_artifacts)[i].act_gui_groups)[level] : -1;
}

const char* artiman::get_up_text(int i, int level) const {
    // The pointer refers to the artifact's own string and must not be used after free().
    return valid(i, level) ? (*(*m_artifacts)[i].up_texts)[level]->c_str() : nullptr;
}

const char* artiman::get_res_ico_text(int i, int level) const {
    return valid(i, level) ? (*(*m_artifacts)[i].res_ico_texts)[level]->c_str() : nullptr;
}

const char* artiman::get_mh_text(int i, int level) const {
    return valid(i, level) ? (*(*m_artifacts)[i].mh_texts)[level]->c_str() : nullptr;
}

resource_entry* artiman::get_act_icon(int i, int level) {
    if (!valid(i, level))
        return nullptr;
    artifact& a = (*m_artifacts)[i];
    // A reference into the list, so that a found entry is stored there and released later by
    // free(). An icon that is not found stays null and is looked up again on the next call.
    resource_entry*& entry = (*a.act_icons)[level];
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    if (!entry && registry)
        entry = registry->find((*a.act_icon_names)[level]->c_str());
    return entry;
}
