// The map of levels (interface group 23): a painted landscape with the path of the fifty levels,
// on which the hero walks from the checkpoint of the level before to that of the level about to
// be played. The picture lives: flashes light up and fade, birds (now and then a flock) cross the
// screen, four cloud layers fade in and out in turn and the checkpoints of passed levels glint.
//
// The walk's state belongs to the current player (user_profile's map fields, set by show_map);
// everything else is the game widget's. The map's images are held only while its group is
// current. Times are game-clock units, W and H the window's size.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fields/game_field.h"
#include "foundation/animation/anim.h"
#include "foundation/core/float_to_int.h"
#include "foundation/core/g_array.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/animation/spline.h"
#include "foundation/xml/xml_config.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFont.h"
#include "platform/controls/LabelWidget.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/map/map_records.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

// The roles of the map images by index.
enum map_image_role {
    // The numbers are those of the map_image_ keys, and load_map_images keeps a null slot for a
    // missing picture so that they stay valid. Clouds take 5 to 8, one per layer.
    background = 0,
    foreground = 1,
    flash = 2,
    bird_left = 3,
    bird_right = 4,
    first_cloud = 5,
    frame = 9,
    checkpoint_passed = 11,
    checkpoint_glint = 12,
    checkpoint_ahead = 13,
};
constexpr int cloud_layers = 4;

// Widgets of group 23 that the map drives.
constexpr int map_button = 23020;
constexpr int hero_widget = 23040;
constexpr int hero_widget_2 = 23940;
// Section j uses cover 23060 + 20 * j and emblem 23070 + 20 * j: section 3 has 23120 and 23130.
constexpr int section_cover = 23060;
constexpr int section_emblem = 23070;
constexpr int section_step = 20;
constexpr int sections = 10;
constexpr int levels_per_section = 5;
constexpr int walk_text = 23101;
constexpr int arrival_text = 23102;

// The walk counts as arrived from here on: the texts cross-fade and the button wakes.
constexpr float arrival = 0.98f;
// The emblem of a section bursts while the walk is in this window.
constexpr float burst_from = 0.8f;
constexpr float burst_to = 0.85f;
// No flash is made this close to this point.
constexpr float flash_free_x = 360.0f;
constexpr float flash_free_y = 360.0f;
constexpr float flash_free_radius = 200.0f;
// Birds start and end this far beyond the screen's edges; a flock trails its leader.
constexpr int bird_margin = 250;
constexpr int flock_rows = 4;

// The debug panel of the path editing mode.
constexpr int panel_x = 580, panel_y = 400, panel_w = 474, panel_h = 200;
constexpr int panel_text_x = 585;

// The runtime generator scaled to 0..n: (rand() * n) / 32767 in integer arithmetic.
int R(int n) {
    // The product is widened to 64 bits so it cannot overflow an int, and n itself can come up:
    // R(100) gives 50 for a draw of 16384 and 100 for 32767, the highest.
    return int(int64_t(rt::rand()) * n / rt::rand_max);
}

int alpha_of(float fraction) {
    // Truncates, so 0.5 becomes 127 and anything below 1/255 becomes 0, which draw_map_image takes
    // as nothing to draw.
    return std::clamp(trunc_to_int(double(fraction) * 255.0), 0, 255);
}

// An int key that is a duration: below 1 it would divide by zero, so 1 is used and logged.
int read_duration(const xml_config& config, const char* key) {
    const int value = config.get_int(key);
    if (value >= 1)
        return value;
    g_string line("Map key ");
    line << key << " below 1, 1 used\n";
    log_message(2, line.c_str());
    return 1;
}

// The picture a button or label shows; null for other widgets.
Image* widget_image(const gui_entry& entry) {
    if (entry.type == gui_label)
        return static_cast<LabelWidget*>(entry.widget)->mImage;
    if (entry.type == gui_button)
        return static_cast<ButtonWidget*>(entry.widget)->mButtonImage;
    return nullptr;
}

void set_alpha_factor(gui* ui, int id, float factor) {
    // gui::update_widget multiplies this into the widget's opacity; an unknown id is ignored.
    if (gui_entry* entry = ui->get_widget_entry(id))
        entry->alpha_factor = factor;
}

} // namespace

// --- loading -------------------------------------------------------------------------------

void game::load_map(const xml_config* config) {
    // Without a config nothing is created here, and the functions that use the map's lists test
    // for null. Earlier lists are not freed, so free_map has to run before a second load.
    if (!config)
        return;
    load_map_path(*config);
    // Share of the walk covered per step: at 0.002 the hero needs about 500 steps.
    m_hero_speed = config->get_float("root/map_spline/hero_speed");
    m_map_max_flash = config->get_int("root/map_spline/map_max_flash");
    m_map_flash_time = read_duration(*config, "root/map_spline/map_flash_time");
    m_map_gen_pause_max = config->get_int("root/map_spline/map_gen_pause_max");
    m_map_gen_flash_qty = config->get_int("root/map_spline/map_gen_flash_qty");
    m_map_flashes = new map_flash_list();
    m_map_max_birds = config->get_int("root/map_spline/map_max_birds");
    m_map_bird_time = read_duration(*config, "root/map_spline/map_bird_time");
    m_map_bird_gen_pause_max = config->get_int("root/map_spline/map_bird_gen_pause_max");
    m_map_birds = new map_bird_list();
    m_map_cloud_x = config->get_int("root/map_spline/map_cloud_x");
    m_map_cloud_y = config->get_int("root/map_spline/map_cloud_y");
    m_map_cloud_fade_time = std::max(1.0f, config->get_float("root/map_spline/map_cloud_fade_time"));
    m_map_cloud_fade_delay = std::max(0.0f, config->get_float("root/map_spline/map_cloud_fade_delay"));
    m_map_cloud_fade_shift = config->get_float("root/map_spline/map_cloud_fade_shift");
    load_map_images(*config);
    const float now = m_app ? m_app->get_game_time() : 0.0f;
    // Staggers the layers: with a shift of 300 they start at now, now + 300, now + 600 and now +
    // 900.
    for (int k = 0; k < cloud_layers; ++k)
        m_cloud_start[k] = now + float(k) * m_map_cloud_fade_shift;
    m_map_text_alpha_speed = config->get_float("root/map_spline/map_text_alpha_speed");
    load_checkpoints();
    m_map_checkpoint_fade_pause = std::max(1.0f, float(config->get_int("root/map_spline/map_checkpoint_fade_pause")));
    // Half the fade time, at least 1, because a glint rises for one half and falls for the other
    // and is divided by it.
    m_checkpoint_half_fade = std::max(1.0f, float(config->get_int("root/map_spline/map_checkpoint_fade_time")) * 0.5f);
}

void game::load_map_path(const xml_config& config) {
    m_map_spline = new spline();
    // The points are "<n>x" and "<n>y"; the path ends at the first point the file does not hold.
    const int qty = config.get_int("root/map_spline/qty");
    std::vector<float> points;
    for (int i = 0; i < qty; ++i) {
        g_string y("root/map_spline/"), x("root/map_spline/");
        y << i << "y";
        x << i << "x";
        // Both coordinates must be present; one missing ends the path here, so a count too high in
        // the file costs no more than a log line.
        if (!config.get_string(x.c_str()) || !config.get_string(y.c_str())) {
            g_string line("XML count root/map_spline/qty is ");
            line << qty << " in file: " << config.get_name() << "; reading up to the last point present, " << i << "\n";
            log_message(2, line.c_str());
            break;
        }
        points.push_back(float(config.get_int(x.c_str())));
        points.push_back(float(config.get_int(y.c_str())));
    }
    m_map_spline->add_points(points.data(), int(points.size() / 2));
}

void game::load_map_images(const xml_config& config) {
    m_map_image_names = new g_array<g_string*>();
    const int image_qty = config.get_count("root/map_spline/map_image_qty", xml_config::numbered::attributes, "map_image_");
    for (int i = 0; i < image_qty; ++i) {
        g_string key("root/map_spline/map_image_");
        key << i;
        m_map_image_names->push_back(new g_string(config.get_string(key.c_str())));
    }
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    m_map_images = new g_array<resource_entry*>();
    for (int i = 0; i < m_map_image_names->size(); ++i) {
        const char* name = (*m_map_image_names)[i]->c_str();
        resource_entry* image = registry ? registry->find(name) : nullptr;
        if (!image) {
            g_string line("Can't find image in game for map: ");
            line << name << "\n";
            log_message(2, line.c_str());
        }
        // A picture not found still takes its slot, as null; leaving it out would shift later
        // pictures to the wrong role.
        m_map_images->push_back(image);
    }
}

void game::load_checkpoints() {
    m_checkpoints = new g_array<map_checkpoint>();
    for (int i = 0; i < map_checkpoint_qty; ++i) {
        // The prefix pads the number to three digits: 7 gives level_007.xml, 12 gives
        // level_012.xml.
        g_string file(i < 10 ? "content/level/level_00" : "content/level/level_0");
        file << i << ".xml";
        const xml_config level(file.c_str());
        map_checkpoint checkpoint;
        // A level file that is not valid puts its checkpoint halfway along the path.
        checkpoint.perc = level.is_valid() ? level.get_float("root/m_perc_end") : 0.5f;
        m_checkpoints->push_back(checkpoint);
    }
}

void game::free_map() {
    if (m_map_birds) {
        // The birds go through clear_map_birds so that the cap their followers raised comes back
        // down before the list is deleted.
        clear_map_birds();
        delete m_map_birds;
        m_map_birds = nullptr;
    }
    delete m_map_flashes;
    m_map_flashes = nullptr;
    delete m_map_spline;
    m_map_spline = nullptr;
    if (m_map_image_names) {
        for (int i = 0; i < m_map_image_names->size(); ++i)
            delete (*m_map_image_names)[i];
        delete m_map_image_names;
        m_map_image_names = nullptr;
    }
    release_map_images();
    delete m_map_images;
    m_map_images = nullptr;
    delete m_checkpoints;
    m_checkpoints = nullptr;
}

// Gives back the references but keeps the slots, so update_map can fill them again by index. Slots
// already null are passed over, which lets update_map call this on each frame outside the map.
void game::release_map_images() {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    if (!m_map_images)
        return;
    for (int i = 0; i < m_map_images->size(); ++i) {
        resource_entry*& image = (*m_map_images)[i];
        if (image && registry)
            registry->release(image);
        image = nullptr;
    }
}

// --- the frame's logic ------------------------------------------------------------------------

void game::update_map(float steps) {
    if (!m_gui)
        return;
    // While another group is current the walk, flashes and birds stand still; none of the steps
    // below run.
    if (m_gui->get_group() != map_group) {
        release_map_images();
        return;
    }
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    // Finds pictures again after a release. One that cannot be found stays null and is looked for
    // on each frame.
    if (registry && m_map_images && m_map_image_names)
        for (int i = 0; i < m_map_images->size() && i < m_map_image_names->size(); ++i)
            if (!(*m_map_images)[i])
                (*m_map_images)[i] = registry->find((*m_map_image_names)[i]->c_str());

    if (user_profile* user = current_user()) {
        // The order below counts: the walk gives t, the sections turn t into the hero's opacity k,
        // and the hero widgets need both.
        float t = 0.0f;
        update_map_walk(user, steps, &t);
        m_gui->set_widget_visible(walk_text, false);
        m_gui->set_widget_visible(arrival_text, false);
        if (t < arrival) {
            m_map_text_alpha = 1.0f;
            m_gui->set_widget_disabled(map_button, true);
        } else {
            // Alpha falls by speed times steps, so at 0.02 and steps of 1 the cross-fade takes
            // about 50 frames; it starts again from 1 whenever t is below arrival.
            if (m_map_text_alpha > 0.0f)
                m_map_text_alpha = std::max(0.0f, m_map_text_alpha - m_map_text_alpha_speed * steps);
            m_gui->set_widget_disabled(map_button, false);
        }
        float k = 1.0f;
        update_map_sections(t, &k);
        update_hero_widget(hero_widget, m_hero_widget_x, m_hero_widget_y, *user, t, k);
        update_hero_widget(hero_widget_2, m_hero_widget2_x, m_hero_widget2_y, *user, t, k);
    }
    update_map_flashes();
    update_checkpoint_glints();
    update_map_ambience(steps);
}

void game::update_map_walk(user_profile* user, float steps, float* t) {
    // The hero waits until the map has faded in; t is 0 meanwhile, but map_walk and the hero's
    // position keep their values.
    if (m_gui->get_group_fade(map_group) <= 0.999f) {
        *t = 0.0f;
        return;
    }
    user->map_walk = std::clamp(user->map_walk + m_hero_speed * steps, 0.0f, 1.0f);
    *t = user->map_walk;
    if (!m_map_spline)
        return;
    // The walk covers the stretch between the two checkpoints: from 0.2 to 0.3, half a walk is
    // 0.25. In path editing the debug position replaces it.
    const float at = m_spline_debug ? m_spline_debug_pos
                                    : user->map_perc_start + (user->map_perc_end - user->map_perc_start) * *t;
    m_map_spline->get_point(&user->map_hero_x, &user->map_hero_y, at);
}

// k, the hero's opacity, falls as 1 - t when n starts a section (10, say) and rises as t when n is
// one more (11); otherwise the caller's 1 stands, except that n of 0 or less gives 0.
void game::update_map_sections(float t, float* k) {
    if (!m_field) {
        m_gui->start_group_ps(map_group, 0);
        return;
    }
    const int n = m_field->get_quest_str_text_num();
    for (int j = 0; j < sections; ++j) {
        const int first = levels_per_section * j;
        // With n at 10, sections 0 and 1 are uncovered, the cover of section 2 fades with the walk
        // and later sections stay covered.
        set_alpha_factor(m_gui, section_cover + section_step * j, first < n ? 0.0f : first > n ? 1.0f : 1.0f - t);
        set_alpha_factor(m_gui, section_emblem + section_step * j, 1.0f);
        if (first != n)
            continue;
        *k = 1.0f - t;
        const gui_entry* emblem = m_gui->get_widget_entry(section_emblem + section_step * j);
        // Starts the group's systems at the emblem's centre; those already running are passed over
        // by start_group_ps_at.
        if (emblem && t > burst_from && t < burst_to)
            for (int i = 0; i < m_gui->get_group_ps_qty(map_group); ++i)
                m_gui->start_group_ps_at(map_group, i, emblem->x + emblem->w / 2, emblem->y + emblem->h / 2);
    }
    if (n - 1 >= 0 && (n - 1) % levels_per_section == 0)
        *k = t;
    if (n <= 0) {
        *k = 0.0f;
        m_gui->stop_group_ps(map_group, 0, false);
    } else if (*k > 0.5f) {
        // System 0 is the hero's trail; it runs while the hero is more than half visible, and a
        // stop without kill lets its particles die out.
        m_gui->start_group_ps(map_group, 0);
    } else {
        m_gui->stop_group_ps(map_group, 0, false);
    }
}

// The interface applies an entry's rectangle on every frame, so the hero is moved and sized in
// place: hiding and showing it each frame would give its picture back and find it again.
// The hero's trail follows the hero whether or not the interface has the widget.
void game::update_hero_widget(int id, int offset_x, int offset_y, const user_profile& user, float t, float k) {
    // The size goes from map_scale at the start of the walk to map_start_scale at its end: 0.6 and
    // 1.0 give 0.8 halfway.
    const float scale = (1.0f - t) * user.map_scale + t * user.map_start_scale;
    gui_entry* entry = m_gui->get_widget_entry(id);
    if (entry && entry->widget) {
        if (const Image* image = widget_image(*entry)) {
            entry->w = trunc_to_int(double(image->GetCelWidth()) * scale);
            entry->h = trunc_to_int(double(image->GetCelHeight()) * scale);
        }
        // Width and height are set before x and y, which centre the picture on the hero: at 400
        // with width 60 and offset 5, x is 375.
        entry->x = trunc_to_int(double(user.map_hero_x) - entry->w / 2 + offset_x);
        entry->y = trunc_to_int(double(user.map_hero_y) - entry->h / 2 + offset_y);
        entry->alpha_factor = k;
    }
    m_gui->move_group_ps(map_group, 0, trunc_to_int(user.map_hero_x), trunc_to_int(user.map_hero_y), true, scale);
}

void game::update_map_flashes() {
    if (!m_map_flashes || !m_app)
        return;
    const float now = m_app->get_game_time();
    int n = m_map_flashes->count();
    // The first m_map_gen_flash_qty + 1 turns of a frame skip the pause, later ones must wait for
    // it. A turn whose point add_map_flash refuses still counts in n, so the loop ends.
    for (int m = 0; n < m_map_max_flash; ++m, ++n) {
        if (m > m_map_gen_flash_qty) {
            if (now - float(m_flash_gen_time) < float(m_flash_pause))
                break;
            m_flash_pause = R(m_map_gen_pause_max);
            m_flash_gen_time = trunc_to_int(now);
        }
        const int y = R(m_app->mHeight);
        const int x = R(m_app->mWidth);
        add_map_flash(x, y);
    }
    for (auto* c = m_map_flashes->head(); c;) {
        map_flash& f = c->record;
        const float age = now - float(f.start_time);
        const float p = std::clamp(age / float(m_map_flash_time), 0.0f, 1.0f);
        // Half a sine wave over the flash's life: 0 at both ends and scale in the middle, at age
        // 100 of 200, say.
        f.intensity = std::sin(float(M_PI) * p) * f.scale;
        c = age > float(m_map_flash_time) ? m_map_flashes->erase(c) : c->next;
    }
}

void game::update_checkpoint_glints() {
    if (!m_checkpoints || !m_app)
        return;
    const float now = m_app->get_game_time();
    const float pause = m_map_checkpoint_fade_pause, half = m_checkpoint_half_fade;
    for (int i = 0; i < m_checkpoints->size(); ++i) {
        // Levels 0, 5, 10 and so on open a section and have an emblem instead, so
        // draw_map_checkpoints skips them too.
        if (i % levels_per_section == 0)
            continue;
        map_checkpoint& c = (*m_checkpoints)[i];
        if (c.next_blink < now) {
            // The next blink is due between one and two pauses from now, drawn anew for each
            // checkpoint so that they do not glint together.
            c.next_blink = float(double(now) + pause + double(rt::rand()) * pause / 32767.0);
            c.blink_start = now;
        }
        const float d = now - c.blink_start;
        // Up, then down: with half 40 alpha is 0.5 at 20, 1 at 40 and 0 at 80, and the clamp holds
        // it at 0 until the next blink.
        c.alpha = std::clamp(d < half ? d / half : 1.0f - (d - half) / half, 0.0f, 1.0f);
    }
}

void game::add_map_flash(int x, int y) {
    if (!m_map_flashes)
        return;
    const float dx = float(x) - flash_free_x, dy = float(y) - flash_free_y;
    // A point within 200 pixels of (360, 360) is dropped without a word to the caller.
    if (std::sqrt(dx * dx + dy * dy) < flash_free_radius)
        return;
    map_flash f;
    f.x = x;
    f.y = y;
    f.start_time = trunc_to_int(m_app ? m_app->get_game_time() : 0.0f);
    f.scale = 0.5f + float(R(100)) / 200.0f;
    m_map_flashes->push_back(f);
}

void game::update_map_ambience(float /*step*/) {
    if (!m_gui || m_gui->get_group() != map_group || !m_map_birds || !m_app)
        return;
    const float now = m_app->get_game_time();
    // Every bird of a flock counts: a flock raises the cap by its eight followers, so counting
    // only its leader would let the loop run on within one frame.
    for (int n = m_map_birds->count(); n < m_map_max_birds;) {
        if (now - float(m_bird_gen_time) < float(m_bird_pause))
            break;
        m_bird_pause = R(m_map_bird_gen_pause_max);
        m_bird_gen_time = trunc_to_int(now);
        const int before = m_map_birds->count();
        spawn_birds(R(100) > 85);
        n += std::max(1, m_map_birds->count() - before);
    }
    for (auto* c = m_map_birds->head(); c;) {
        map_bird& b = c->record;
        const float age = now - float(b.start_time);
        const float t = std::clamp(age / float(m_map_bird_time), 0.0f, 1.0f);
        b.x = trunc_to_int(b.end_x * t + b.start_x * (1.0f - t));
        b.y = trunc_to_int(b.end_y * t + b.start_y * (1.0f - t));
        if (age > float(m_map_bird_time)) {
            // Takes back the one that spawn_birds added for this follower; without it the cap
            // would grow with each flock.
            if (b.follower)
                --m_map_max_birds;
            c = m_map_birds->erase(c);
        } else {
            c = c->next;
        }
    }
    for (int k = 0; k < cloud_layers; ++k) {
        const float d = now - m_cloud_start[k];
        if (d >= m_map_cloud_fade_delay + m_map_cloud_fade_time) {
            // Layer 0 sets the beat and the others take their place from its new start, keeping
            // the stagger: with a cycle of 1000 and a shift of 300, layer 1 ends at 1300 and
            // starts again at 1000 + 300. The loop reaches layer 0 first.
            m_cloud_start[k] = k == 0 ? now : m_cloud_start[0] + float(k) * m_map_cloud_fade_shift;
            m_cloud_alpha[k] = 0.0f;
            continue;
        }
        // Up and down within the fade time: for 400, d of 100 gives 0.5, 200 gives 1 and 300 gives
        // 0.5. Before the start and in the delay after the fade the clamp gives 0.
        float a = d / m_map_cloud_fade_time;
        if (a > 0.5f)
            a = 1.0f - a;
        m_cloud_alpha[k] = std::clamp(2.0f * a, 0.0f, 1.0f);
    }
}

void game::spawn_birds(bool flock) {
    if (!m_map_birds || !m_app)
        return;
    const int w = m_app->mWidth, h = m_app->mHeight;
    map_bird leader;
    const int r = R(100);
    leader.from_right = r < 50;
    // Starts and ends beyond the edges so that the bird does not pop in or out: on a window 800
    // wide, one from the right flies from 1050 to -250.
    leader.start_x = leader.from_right ? w + bird_margin : -bird_margin;
    leader.end_x = leader.from_right ? -bird_margin : w + bird_margin;
    const int y = R(h);
    leader.start_y = leader.end_y = y;
    leader.x = leader.start_x;
    leader.y = y;
    leader.start_time = trunc_to_int(m_app->get_game_time());
    leader.image = leader.start_x > leader.end_x ? bird_left : bird_right;
    m_map_birds->push_back(leader);
    if (!flock)
        return;
    // A V of nine: the first follower of each row trails below the leader, the second above.
    const int behind = leader.from_right ? 1 : -1;
    for (int m = 1; m <= flock_rows; ++m) {
        for (int side = 0; side < 2; ++side) {
            // The copy brings the leader's picture, direction and start time, so the flock crosses
            // together.
            map_bird f = leader;
            f.follower = 1;
            // For rows 1 to 4 the lift is 0, 10, 20, 30 below and -25, -40, -55, -70 above, as y
            // grows downwards.
            const int lift = side == 0 ? 10 * m - 10 : -15 * m - 10;
            f.start_x = leader.start_x + behind * (R(15) + 25 * m);
            f.start_y = y + R(20) + lift;
            // Drawn anew for the end, so a follower drifts by up to 15 pixels against its leader
            // on the way.
            f.end_x = leader.end_x + behind * (R(15) + 25 * m);
            f.end_y = y + R(20) + lift;
            f.x = f.start_x;
            f.y = f.start_y;
            m_map_birds->push_back(f);
            // The followers raise the cap by their own number, so a flock does not keep single
            // birds from being made; it is lowered again as each one leaves.
            ++m_map_max_birds;
        }
    }
}

void game::clear_map_birds() {
    if (!m_map_birds)
        return;
    for (auto* c = m_map_birds->head(); c;) {
        if (c->record.follower)
            --m_map_max_birds;
        c = m_map_birds->erase(c);
    }
}

// --- drawing ----------------------------------------------------------------------------------

bool game::map_drawn() const {
    return m_gui && (m_gui->get_group() == map_group || m_gui->get_group_fade(map_group) > 0.01f);
}

// The slot is tested before it is read: a short image list skips the roles it lacks quietly.
Image* game::map_image(int i, int* cel) const {
    if (!m_map_images || i < 0 || i >= m_map_images->size())
        return nullptr;
    const resource_entry* entry = (*m_map_images)[i];
    Image* image = entry ? entry->get_image() : nullptr;
    // cel is written only when there is a picture; callers that need the size alone pass null. A
    // resource without an animation shows cel 0.
    if (image && cel)
        *cel = entry->m_anim && m_app ? entry->m_anim->get_frame(m_app->get_game_time()) : 0;
    return image;
}

void game::draw_map_image(Graphics* g, int i, int x, int y, float alpha) const {
    int cel = 0;
    Image* image = map_image(i, &cel);
    // A layer at alpha 0 (a cloud between its fades, a flash at its ends) would change nothing.
    const int a = alpha_of(alpha);
    if (!image || a == 0)
        return;
    // The alpha works through the colour, so the caller must have turned on SetColorizeImages.
    g->SetColor(Color(255, 255, 255, a));
    g->DrawImageCel(image, x, y, cel);
}

void game::draw_map(Graphics* g) {
    if (!g || !map_drawn())
        return;
    const float fade = m_gui->get_group_fade(map_group);
    g->SetColorizeImages(true);
    draw_map_image(g, background, 0, 0, fade);
    if (m_map_flashes)
        for (auto* c = m_map_flashes->head(); c; c = c->next)
            draw_map_image(g, flash, c->record.x, c->record.y, c->record.intensity);
    // Drawn after the flashes so that it covers them.
    draw_map_image(g, foreground, 0, 0, fade);
    draw_map_checkpoints(g, fade);
    g->SetColorizeImages(false);
}

void game::draw_map_checkpoints(Graphics* g, float fade) const {
    const Image* passed = map_image(checkpoint_passed, nullptr);
    const Image* ahead = map_image(checkpoint_ahead, nullptr);
    // The passed and glint pictures are needed for any checkpoint to be drawn; a missing one for
    // those ahead leaves out just those.
    if (!passed || !map_image(checkpoint_glint, nullptr) || !m_checkpoints || !m_map_spline)
        return;
    // Without a field no level is ahead, so the checkpoints all count as passed.
    const int cur = m_field ? m_field->get_quest_str_text_num() : map_checkpoint_qty;
    for (int i = 0; i < m_checkpoints->size(); ++i) {
        if (i % levels_per_section == 0)
            continue;
        const map_checkpoint& c = (*m_checkpoints)[i];
        float x = 0.0f, y = 0.0f;
        m_map_spline->get_point(&x, &y, c.perc);
        auto centred = [&](int role, const Image* image, float alpha) {
            draw_map_image(g, role, trunc_to_int(x) - image->GetCelWidth() / 2,
                           trunc_to_int(y) - image->GetCelHeight() / 2, alpha);
        };
        if (i < cur) {
            // The two alphas add up to the fade: at c.alpha 0.3 the passed picture has 0.7 of it
            // and the glint 0.3.
            centred(checkpoint_passed, passed, (1.0f - c.alpha) * fade);
            centred(checkpoint_glint, map_image(checkpoint_glint, nullptr), c.alpha * fade);
        } else if (ahead) {
            centred(checkpoint_ahead, ahead, 1.0f);
        }
    }
}

void game::draw_map_overlay(Graphics* g) {
    if (!g || !map_drawn())
        return;
    const float fade = m_gui->get_group_fade(map_group);
    g->SetColorizeImages(true);
    // From back to front: birds, clouds, frame, then the two texts, whose factors add up to 1.
    if (m_map_birds)
        for (auto* c = m_map_birds->head(); c; c = c->next)
            draw_map_image(g, c->record.image, c->record.x, c->record.y, fade);
    for (int k = 0; k < cloud_layers; ++k)
        draw_map_image(g, first_cloud + k, m_map_cloud_x, m_map_cloud_y, fade * m_cloud_alpha[k]);
    draw_map_image(g, frame, 0, 0, fade);
    g->SetColorizeImages(false);
    draw_map_text(g, walk_text, m_map_text_alpha);
    draw_map_text(g, arrival_text, 1.0f - m_map_text_alpha);
}

// The map hides its two texts from the interface and draws them here, over its frame, with the
// opacity the interface gave them this frame times the text's own factor.
void game::draw_map_text(Graphics* g, int id, float factor) const {
    Widget* widget = m_gui->get_widget(id);
    if (!widget)
        return;
    const double given = widget->mOpacity;
    // Lent for this one draw and put back below; otherwise a second draw in the same frame would
    // apply the factor again.
    widget->mOpacity = std::clamp(given * factor, 0.0, 1.0);
    // A copy takes the translation, so the caller's g keeps its origin; the widget draws from its
    // own corner.
    Graphics at(*g);
    at.Translate(widget->mX, widget->mY);
    widget->Draw(&at);
    widget->mOpacity = given;
}

void game::draw_spline_debug(Graphics* g) {
    ImageFont* font = m_debug_font ? m_debug_font->get_font() : nullptr;
    if (!g || !font || !m_spline_debug)
        return;
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(panel_x, panel_y, panel_w, panel_h);
    g->SetColor(Color(255, 255, 255, 255));
    g->SetFont(font);
    g_string position("debug_spline_pos = ");
    position << m_spline_debug_pos;
    g->DrawString(position.c_str(), panel_text_x, 420);
    g->DrawString("q - on/off; +/-(+shift) - change pos;", panel_text_x, 445);
    g->DrawString("w - clear spline; e - save spline;", panel_text_x, 470);
    if (m_checkpoint_edit) {
        g->DrawString("debug_spline_check_points_on", panel_text_x, 495);
        g_string level("debug_spline_check_points_lvl = ");
        level << m_checkpoint_edit_level;
        g->DrawString(level.c_str(), panel_text_x, 520);
        g->DrawString("[/] - selecl level; m - set'n'next", panel_text_x, 545);
    }
    // The path is drawn last, so it lies over the panel.
    if (m_map_spline)
        m_map_spline->debug_draw(g);
}

} // namespace Sexy
