// The match-3 field's own effects: bricks thrown off the board as spinning sprites, lightning
// paths that grow segment by segment between cells, time crystals that fly to the level clock and
// feed it, and the column arrows that run down the screen below a letter.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fields/game_field_local.h"
#include "foundation/animation/anim.h"
#include "foundation/animation/jitter.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// The screen shake that everything drawn on the board carries.
void shake_of(const Sexy::app* app, int* jx, int* jy) {
    // Falls back to no shake when the app, the game or its jitter is missing, so callers can
    // always add the two results.
    const jitter* j = app && app->get_game() ? app->get_game()->get_jitter() : nullptr;
    *jx = j ? j->get_x() : 0;
    *jy = j ? j->get_y() : 0;
}

// The cel of an image resource's animation at a game time.
int cel_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

// A reference may outlive the particle system it names, so the manager is asked whether it still
// has the system. The code here tests this before it calls anything through get().
bool is_held(const Sexy::app* app, const ps_ref& system) {
    const particle_manager* manager = app ? app->get_particle_manager() : nullptr;
    return system && manager && manager->contains(system);
}

} // namespace

// Turns a vector with components a and b into an angle from 0 up to 360 degrees, measured from the
// a axis towards the b axis. The zero vector gives 0.
float game_field_match3::vector_angle_degrees(float a, float b) {
    if (a == 0.0f && b == 0.0f)
        return 0.0f;
    // The axes are handled apart, which keeps the division below from meeting a zero.
    if (a == 0.0f)
        return b > 0.0f ? 90.0f : 270.0f;
    if (b == 0.0f)
        return a > 0.0f ? 0.0f : 180.0f;
    // The arctangent alone covers only half the circle, so the signs choose the correction: (1, 1)
    // stays 45, (-1, 1) goes from -45 to 135, (-1, -1) from 45 to 225 and (1, -1) from -45 to 315.
    float angle = float(std::atan(b / a) * 180.0 / std::numbers::pi);
    if (a < 0.0f)
        angle += 180.0f;
    else if (b < 0.0f)
        angle += 360.0f;
    return angle;
}

void game_field_match3::add_sprite_effect(resource_entry* image, int x, int y, float speed, float spin) {
    if (!image)
        return;
    // The position is stored twice, once as the moving point and once as the start from which the
    // distance travelled is measured. Null images are refused above because drawing uses the entry
    // unchecked.
    m_sprite_effects.push_back({image, float(x), float(y), float(x), float(y), speed, spin, 0.0f});
}

// A sprite lives until it has moved one screen height.
void game_field_match3::update_sprite_effects(float steps) {
    const float h = m_app ? float(m_app->mHeight) : 0.0f;
    for (auto* n = m_sprite_effects.first(); n;) {
        sprite_effect& s = n->payload;
        s.y += s.speed * steps;
        s.angle += s.spin * steps;
        // The absolute distance lets sprites leave upwards as well as downwards. At a speed of 8
        // per step and a height of 768, the sprite goes on step 97, the first to pass 768. erase
        // returns the next node, so the loop must not advance again.
        n = std::fabs(s.y - s.start_y) > h ? m_sprite_effects.erase(n) : n->next;
    }
}

void game_field_match3::draw_sprite_effects(Sexy::Graphics* g) {
    if (!g)
        return;
    int jx, jy;
    shake_of(m_app, &jx, &jy);
    for (const auto* n = m_sprite_effects.first(); n; n = n->next) {
        const sprite_effect& s = n->payload;
        Sexy::Image* image = s.image->get_image();
        if (!image)
            continue;
        const int cw = image->GetCelWidth(), ch = image->GetCelHeight();
        const int x = int(s.x - float(cw / 2) + float(jx));
        const int y = int(s.y - float(ch / 2) + float(jy));
        // A spinning sprite is drawn as its whole image turned about the middle; the others show
        // the current cel of their animation, upright.
        if (s.spin >= 0.00001f) {
            const int w = image->GetWidth(), h = image->GetHeight();
            g->DrawImageRotated(image, x, y, s.angle, w / 2, h / 2, Sexy::Rect(0, 0, w, h));
        } else {
            g->DrawImageCel(image, x, y, cel_of(s.image, now()));
        }
    }
}

void game_field_match3::add_path_effect(int x, int y, int duration, int kind) {
    path_effect p;
    p.start_time = now();
    // A negative duration means the default match delay. The lower limit of 1 keeps the progress
    // division in draw_path_effects away from zero.
    p.duration = float(std::max(duration < 0 ? m_match_delay_int : duration, 1));
    p.kind = kind;
    // The list entry owns both arrays through plain pointers, so whoever removes an entry must
    // delete them first, as update_path_effects and free_path_effects do.
    p.xs = new g_array<int>();
    p.ys = new g_array<int>();
    p.xs->push_back(x);
    p.ys->push_back(y);
    m_path_effects.push_back(p);
}

void game_field_match3::add_path_effect_point(int x, int y) {
    // Points go to the path added last, so a path must receive all its points before the next one
    // is begun. xs and ys grow together and stay the same length.
    auto* newest = m_path_effects.last();
    if (!newest)
        return;
    newest->payload.xs->push_back(x);
    newest->payload.ys->push_back(y);
}

void game_field_match3::free_path_effects() {
    for (auto* n = m_path_effects.first(); n; n = n->next) {
        delete n->payload.xs;
        delete n->payload.ys;
    }
    m_path_effects.clear();
}

void game_field_match3::update_path_effects() {
    const float t = now();
    for (auto* n = m_path_effects.first(); n;) {
        path_effect& p = n->payload;
        // An expired path gives up its arrays before its node is erased, since the node holds the
        // only pointers to them.
        if (t - p.start_time >= p.duration) {
            delete p.xs;
            delete p.ys;
            n = m_path_effects.erase(n);
        } else {
            n = n->next;
        }
    }
}

// The segments of a path grow one after the other from each point towards the next; a point is
// a board cell when its index lies on the board, else a screen point given negated.
void game_field_match3::draw_path_effects(Sexy::Graphics* g) {
    if (!g)
        return;
    auto pixel_of = [this](int x, int y, float* px, float* py) {
        // On a board eight wide, (3, 2) becomes index 19 and uses that cell's stored position,
        // while (-400, -300) gives a negative index and is read as the screen point (400, 300).
        // Cells are looked up at each draw, so a path follows its bricks.
        const int i = x + m_width * y;
        if (i >= 0 && i < m_cells.size()) {
            *px = float(int(m_cells[i].pixel_x));
            *py = float(int(m_cells[i].pixel_y));
        } else {
            *px = float(std::abs(x));
            *py = float(std::abs(y));
        }
    };
    for (const auto* node = m_path_effects.first(); node; node = node->next) {
        const path_effect& p = node->payload;
        const int n = p.xs->size();
        if (n < 1)
            continue;
        const float progress = std::clamp((now() - p.start_time) / p.duration, 0.0f, 1.0f);
        // The time is split by points, not by segments, which leaves the last share for showing
        // the finished path. With three points the segments start at 0 and 1/3, the path is
        // complete at 2/3 and then stays whole.
        const float step = 1.0f / float(n);
        for (int i = 0; i + 1 < n; ++i) {
            const float s = float(i) * step;
            if (s > progress)
                continue;
            // The part of this segment already grown: with three points and progress 0.5, the
            // second segment is half its length.
            const float f = std::clamp((progress - s) / step, 0.0f, 1.0f);
            float ax, ay, bx, by;
            pixel_of((*p.xs)[i], (*p.ys)[i], &ax, &ay);
            pixel_of((*p.xs)[i + 1], (*p.ys)[i + 1], &bx, &by);
            const float dx = bx - ax, dy = by - ay;
            const float length = std::sqrt(dx * dx + dy * dy) * f;
            // The components are passed with dy first because the unturned image points down the
            // screen: straight down gives 0 degrees and straight right gives 90.
            const float angle = vector_angle_degrees(dy, dx) * float(std::numbers::pi) / 180.0f;
            draw_path_effect_image(g, p.kind, ax, ay, angle, length);
        }
    }
}

// The lightning image's length runs along its height, cut to the segment's length.
void game_field_match3::draw_path_effect_image(Sexy::Graphics* g, int kind, float x, float y, float angle, float length) {
    if (!g || length <= 0.0f || kind < 0 || kind >= m_lightning_images.size() || !m_lightning_images[kind])
        return;
    resource_entry* entry = m_lightning_images[kind];
    Sexy::Image* image = entry->get_image();
    if (!image)
        return;
    const float hw = float(image->GetCelWidth() / 2);
    Sexy::Rect r = image->GetCelRect(cel_of(entry, now()));
    // The strip is cut but never stretched, so a segment longer than the cel shows the whole cel
    // and stops short of its end.
    if (float(r.mHeight) >= length)
        r.mHeight = int(length);
    g->SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
    // The pivot lies half a width in from the strip's top and side, and the drawing position is
    // moved back by the same amount, so the pivot falls exactly on the segment's start whatever
    // the angle.
    g->DrawImageRotated(image, int(x - hw), int(y - hw), angle, int(hw), int(hw), r);
    g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
}

void game_field_match3::add_flying_particle(resource_entry* flight, resource_entry* arrival, float x, float y,
                                            float time_to_add, bool arrived) {
    flying_particle f;
    f.flight = ps_ref(m_app ? m_app->start_particle_effect(flight, x, y, false) : nullptr);
    f.arrival_template = arrival;
    f.start_x = x;
    f.start_y = y;
    // A crystal that counts as already arrived is given a start one flight time in the past, so
    // its first update finds the flight complete.
    f.start_time = arrived ? now() - m_tadder_fly_time : now();
    f.x = int(x);
    f.y = int(y);
    f.time_to_add = time_to_add;
    m_time_adders.push_back(f);
}

// An arrived crystal feeds the level clock at its own speed, never more than it still holds; a
// crystal that cannot feed (no speed) hands over all it holds at once, so none lives for ever.
void game_field_match3::update_flying_particles(float steps) {
    float tx = float(m_gui_clock_x), ty = float(m_gui_clock_y);
    if (m_gui_clock_image) {
        // The target is a point at m_tadder_radius from the clock's centre. The angle is negated
        // because screen y grows downwards: a quarter turn with radius 40 aims 40 pixels above the
        // centre. Without a clock image the centre itself is the target.
        const float a = -m_clock_angle;
        tx = std::cos(a) * m_tadder_radius + float(m_gui_clock_x);
        ty = std::sin(a) * m_tadder_radius + float(m_gui_clock_y);
    }
    int jx, jy;
    shake_of(m_app, &jx, &jy);
    for (auto* n = m_time_adders.first(); n;) {
        flying_particle& f = n->payload;
        float p = (now() - f.start_time) / m_tadder_fly_time;
        bool done = false;
        if (p >= 1.0f) {
            p = 1.0f;
            // With a speed of 2, one step per update and 5 held, the clock receives 2, 2 and then
            // 1. The minimum keeps the remainder from going negative, and reaching 0 ends the
            // crystal.
            const float feed = m_tadder_add_speed > 0.0f ? std::min(m_tadder_add_speed * steps, f.time_to_add) : f.time_to_add;
            shift_start_time_clamped(feed);
            f.time_to_add -= feed;
            done = f.time_to_add <= 0.0f;
            if (is_held(m_app, f.flight))
                f.flight.get()->stop(false);
            // Clearing the reference makes the change from flight to arrival effect happen once,
            // even though this branch runs on every update until the crystal is empty.
            f.flight = ps_ref();
            // The arrival effect begins at the crystal's start point, and the move further down
            // takes it to the clock within the same update. It is started again if it ends before
            // the crystal is used up.
            if (!is_held(m_app, f.arrival) && m_app)
                f.arrival = ps_ref(m_app->start_particle_effect(f.arrival_template, f.start_x, f.start_y, false));
        }
        f.x = int((tx - f.start_x) * p + f.start_x);
        f.y = int((ty - f.start_y) * p + f.start_y);
        for (const ps_ref& system : {f.flight, f.arrival})
            if (is_held(m_app, system))
                system.get()->move_to(float(f.x + jx), float(f.y + jy), false);
        if (done) {
            // Stopping comes after the final move, and the node that holds the references is
            // erased only afterwards.
            for (const ps_ref& system : {f.flight, f.arrival})
                if (is_held(m_app, system))
                    system.get()->stop(false);
            n = m_time_adders.erase(n);
        } else {
            n = n->next;
        }
    }
}

void game_field_match3::stop_flying_particles() {
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    // Systems are removed from the manager outright rather than stopped, and the time still held
    // by the crystals is not passed to the clock.
    for (auto* n = m_time_adders.first(); n; n = m_time_adders.erase(n))
        for (const ps_ref& system : {n->payload.flight, n->payload.arrival})
            if (manager)
                manager->remove(system);
}

void game_field_match3::start_ldfx(int x, int y) {
    match3_cell* c = cell(x, y);
    if (!c)
        return;
    // The images below receive the address of this value rather than a copy, so the selector and
    // all the arrows are tied to one alpha in the cell.
    c->ldfx_alpha = 1.0f;
    c->ldfx_fading = false;
    // Uses the position stored by the last draw, so the cell must have been drawn before the
    // effect starts.
    const int px = int(c->pixel_x), py = int(c->pixel_y);
    add_fs_image(m_selector_image, px, py, 1.0f, 1.0f, m_ldfx_alpha, 0.0f, true, &c->ldfx_alpha, true,
                 m_ldfx_start_time, 0, m_ldfx_start_sep_perc);
    // Runs once more than there are rows: a board eight high gets nine pairs of arrows. They may
    // pass the board's lower edge, where the clip set in draw cuts them off.
    for (int k = 0; k <= m_height; ++k) {
        const int ay = int(c->pixel_y + float(m_ldfx_arrow_asy) + float(m_ldfx_arrow_sy * k));
        // Each pair starts a little later than the one above it, which makes the arrows seem to
        // run down: with a start delay of 10 and a step of 5, pair 3 waits 25.
        const int delay = m_ldfx_arrow_start_delay + m_ldfx_arrow_delay * k;
        for (const int ax : {int(c->pixel_x - float(m_ldfx_arrow_asx_left)), int(c->pixel_x + float(m_ldfx_arrow_asx_right))})
            add_fs_image(m_ldfx_arrow_image, ax, ay, 1.0f, 1.0f, m_ldfx_alpha, 0.0f, true, &c->ldfx_alpha, true,
                         m_ldfx_arrow_time, delay, m_ldfx_arrow_sep_perc);
    }
}
