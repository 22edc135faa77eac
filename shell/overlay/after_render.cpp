/*
 * Paints an overlay on top of the running game: quest text, queued lines, map extras, a text stamp
 * and particles. UpdateF reads the widgets of the current result screen and turns their position
 * and opacity into an offset, fade, reveal and darkening for the quest text. Draw then paints the
 * parts in a fixed order. Both do nothing unless a game exists and is not paused. Lines wait in a
 * queue that drawing leaves intact, so they reappear each frame until clear_lines is called.
 */
#include "shell/overlay/after_render.h"

#include <string>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFont.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/overlay/overlay_line.h"

namespace Sexy {

namespace {

// The result screens and the widgets whose entrance the quest text follows: the widget it moves
// with, the one whose fade reveals it, the one whose fade-out fades it (and darkens it).
constexpr int result_group = 6, final_result_group = 11, story_end_group = 15, stats_group = 19,
              final_stats_group = 20;
constexpr int editor_groups[] = {32, 33};

// The queue's producer clears it when its lines end; a producer that forgot would make it grow
// for ever, so it holds at most this many.
constexpr int most_lines = 4096;

// Alpha 153 of 255 is 60 percent, so the picture shows dimly through the box.
constexpr Color stamp_box(0, 0, 0, 153);
constexpr Color stamp_ink(245, 245, 188, 255);

} // namespace

after_render::after_render(app* application) : m_app(application) {
    m_lines = new overlay_line_list();
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        m_stamp_font = registry->find(stamp_font_name);
    load_quest_display();
}

after_render::~after_render() {
    free_quest_display();
    delete m_lines;
    m_lines = nullptr;
    delete m_stamp;
    m_stamp = nullptr;
    // The registry is reached through the app, so the app must still be alive when this widget is
    // destroyed.
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        registry->release(m_stamp_font);
    m_stamp_font = nullptr;
}

void after_render::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
}

void after_render::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
}

// Returns null while the pause count is above 0, which stops the updates and also hides the whole
// overlay during a pause.
game* after_render::running_game() const {
    game* g = m_app ? m_app->get_game() : nullptr;
    return g && g->get_pause_count() <= 0 ? g : nullptr;
}

void after_render::set_stamp(const char* version_text, const char* site_text) {
    // The old stamp is freed before the new one is built, so neither argument may point into the
    // text get_stamp returned.
    delete m_stamp;
    m_stamp = new g_string(site_text);
    *m_stamp << "  " << (version_text ? version_text : "");
}

const char* after_render::get_stamp() const {
    return m_stamp ? m_stamp->c_str() : nullptr;
}

// --- the line queue ---------------------------------------------------------------------------

void after_render::add_line(int x1, int y1, int x2, int y2, int r, int g, int b, int a, uint8_t layer) {
    if (!m_lines)
        return;
    // The flag limits the log to one message per overflow; clear_lines resets it, so a later
    // overflow is reported again.
    if (m_lines->count() >= most_lines) {
        if (!m_reported_full)
            log_message(2, "Overlay line queue full (4096 lines): further lines are dropped until it is cleared\n");
        m_reported_full = true;
        return;
    }
    m_lines->push_back(overlay_line{x1, y1, x2, y2, r, g, b, a, layer});
}

void after_render::clear_lines() {
    if (m_lines)
        m_lines->clear();
    m_reported_full = false;
}

int after_render::get_line_qty() const {
    return m_lines ? m_lines->count() : 0;
}

void after_render::draw_lines(Graphics* g, uint8_t layer) const {
    if (!g || !m_lines)
        return;
    for (auto* c = m_lines->head(); c; c = c->next) {
        const overlay_line& l = c->record;
        // Lines of another layer stay queued and are skipped here; a caller has to ask for their
        // layer to see them.
        if (l.layer != layer)
            continue;
        g->SetColor(Color(l.r, l.g, l.b, l.a));
        g->DrawLineAA(l.x1, l.y1, l.x2, l.y2);
    }
}

// --- the frame --------------------------------------------------------------------------------

void after_render::Update() {
    if (!running_game())
        return;
    Widget::Update();
    MarkDirty();
}

void after_render::UpdateF(float /*steps*/) {
    game* g = running_game();
    if (!g || !g->get_gui())
        return;
    // Darkening starts from 0 each frame, so a group that doesn't set it leaves none behind. Fade,
    // reveal and offset are not reset and keep their last values when a widget is missing.
    m_darken = 0.0f;
    follow_result_screens(g->get_gui()->get_group());
}

// The quest text enters with the result screens' widgets: it moves with one, is revealed as
// another fades in, and fades (and darkens) as a third fades out.
void after_render::follow_result_screens(int group) {
    // The game and its gui are used unchecked here and in set_offset_from; UpdateF has tested both
    // before the call.
    gui* ui = m_app->get_game()->get_gui();
    // Tells whether the widget exists and which way it is fading, not its opacity. It must return
    // true before alpha is called with the same id, because alpha dereferences the entry without a
    // check.
    auto opacity = [ui](int id, bool* fading_out) {
        const gui_entry* entry = ui->get_widget_entry(id);
        if (!entry || !entry->widget)
            return false;
        *fading_out = entry->fading_out != 0;
        return true;
    };
    auto alpha = [ui](int id) { return float(ui->get_widget_entry(id)->widget->mOpacity); };
    bool out = false;
    switch (group) {
    case result_group:
        set_offset_from(221606);
        // At opacity 0.4, a widget fading in gives reveal 0.4 and fade 1; one fading out gives
        // fade 0.4 and reveal 1.
        if (opacity(221607, &out)) {
            m_fade = out ? alpha(221607) : 1.0f;
            m_reveal = out ? 1.0f : alpha(221607);
        }
        break;
    case final_result_group:
        set_offset_from(11060);
        if (opacity(11070, &out) && !out) {
            m_fade = 1.0f;
            m_reveal = alpha(11070);
        }
        // Runs after 11070 so that its fade-out overrides the values set above. Darkening climbs
        // with this widget's opacity as it appears, then holds at 1 while the text fades.
        if (opacity(11080, &out)) {
            if (out) {
                m_fade = alpha(11080);
                m_reveal = 1.0f;
                m_darken = 1.0f;
            } else {
                m_darken = alpha(11080);
            }
        }
        break;
    case story_end_group:
        // The fade comes from the final stats group, not from the group now showing.
        m_fade = ui->get_group_fade(final_stats_group);
        m_reveal = 1.0f;
        m_darken = 1.0f;
        break;
    case stats_group:
        m_offset_x = m_offset_y = 0;
        if (opacity(19080, &out)) {
            if (out)
                m_fade = alpha(19080);
            m_reveal = out ? 1.0f : alpha(19080);
        }
        if (opacity(19130, &out))
            m_fade *= 1.0f - alpha(19130);
        break;
    case final_stats_group:
        m_offset_x = m_offset_y = 0;
        if (opacity(20080, &out) && !out) {
            m_fade = 1.0f;
            m_reveal = alpha(20080);
        }
        if (opacity(20120, &out)) {
            if (out) {
                m_fade = alpha(20120);
                m_reveal = 1.0f;
                m_darken = 1.0f;
            } else {
                m_darken = alpha(20120);
            }
        }
        break;
    default:
        m_reveal_sound_played = false;
        break;
    }
}

void after_render::set_offset_from(int id) {
    const gui_entry* entry = m_app->get_game()->get_gui()->get_widget_entry(id);
    if (!entry || !entry->widget)
        return;
    // The offset is the widget's distance from its entry's position: a widget at x 300 whose entry
    // says 400 gives -100, and 0 once it arrives.
    m_offset_x = entry->widget->mX - entry->x;
    m_offset_y = entry->widget->mY - entry->y;
}

void after_render::Draw(Graphics* g) {
    game* running = running_game();
    if (!running || !g)
        return;
    // Later calls cover earlier ones: the quest text lies lowest and the particle manager's layer
    // 1 ends on top.
    draw_quest_display(g);
    draw_lines(g, 1);
    running->draw_map_overlay(g);
    running->draw_spline_debug(g);
    draw_stamp(g);
    if (gui* ui = running->get_gui())
        ui->draw_mouse_ps(g);
    if (particle_manager* particles = m_app->get_particle_manager())
        particles->draw_layer_1(g);
}

void after_render::draw_stamp(Graphics* g) {
    gui* ui = m_app->get_game()->get_gui();
    ImageFont* font = m_stamp_font ? m_stamp_font->get_font() : nullptr;
    if (!m_stamp_enabled || !font || !ui)
        return;
    for (int group : editor_groups)
        if (ui->get_group() == group)
            return;
    const std::string text = m_stamp ? m_stamp->c_str() : "";
    const int a = font->GetAscent(), w = font->StringWidth(text), h = m_app->mHeight;
    g->SetColor(stamp_box);
    // With ascent 20, text width 100 and app height 600, the box starts at y 575 and measures 110
    // by 25. The baseline at 595 leaves 5 pixels to the left, right and below.
    g->FillRect(0, h - a - 5, w + 10, a + 5);
    g->SetColor(stamp_ink);
    g->SetFont(font);
    g->DrawString(text, 5, h - 5);
}

} // namespace Sexy
