// The game widget's drawing: the field (in play and behind the groups shown over it), the debug
// text, and the particle systems of the lower layer. The interface's widgets and the overlay are
// drawn above it.
#include <cstdio>
#include <string>

#include "editor/level_editor.h"
#include "fields/game_field.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFont.h"
#include "shell/overlay/after_render.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

// A result screen is fully in front of the field from this fade on.
constexpr float opaque_fade = 0.98f;
// The post-level box's picture: while it shows, the box hides the field.
constexpr int end_box_image = 39000;

} // namespace

bool game::field_drawn_in(int group) const {
    switch (group) {
    case 1:
    case 2:
    case 18:
    case 25:
    case 26:
    case 38:
        return true;
    case 6:
    case 11:
        return m_gui->get_group_fade(group) < opaque_fade && !m_gui->is_label_image_shown(end_box_image);
    case 7:
        return m_gui->get_group_fade(group) < opaque_fade;
    case 39:
        return !m_gui->is_label_image_shown(end_box_image);
    default:
        return group == m_gui->get_mb_group_one_button() || group == m_gui->get_mb_group_two_button();
    }
}

void game::Draw(Graphics* g) {
    if (m_pause_count > 0)
        return;
    if (m_level_editor && m_level_editor->is_visible()) {
        m_level_editor->draw(g);
        return;
    }
    g->SetColor(Color(0, 0, 0, 255));
    // The board, its effects and the map are many draws over the whole screen, none reading what
    // another drew: kept and drawn together, band by band on several threads.
    RasterBatch::Scope batched(*g, m_batch);
    if (m_gui && m_field) {
        if (field_drawn_in(m_gui->get_group()))
            m_field->draw(g);
        draw_debug_text(g);
        draw_gmsg(g);
        draw_subtitle(g);
    }
    draw_map(g);
    if (m_after_render)
        m_after_render->draw_lines(g, 0);
    if (particle_manager* particles = m_app ? m_app->get_particle_manager() : nullptr)
        particles->draw_layer_0(g);
}

void game::draw_debug_text(Graphics* g) {
    ImageFont* font = m_debug_font ? m_debug_font->get_font() : nullptr;
    if (!font || !m_debug_text)
        return;
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, 300, 250);
    g->SetColor(Color(255, 255, 255, 255));
    g->SetFont(font);
    auto line = [g](int y, const std::string& text) { g->DrawString(text, 4, y); };

    const particle_manager* particles = m_app ? m_app->get_particle_manager() : nullptr;
    const int total = particles ? particles->get_qty() : 0;
    const int kept = particles ? particles->get_kept_qty() : 0;
    line(20, "get_time_to_fail() = " + std::to_string(int(m_field->get_time_to_fail())));
    line(64, "debug_apply_bonus = " + std::to_string(m_field->get_debug_object()));
    line(94, "on field combs = " + std::to_string(m_field->get_moves_qty()));
    line(124, "debug_apply_color = " + std::to_string(m_field->get_debug_colour()));
    line(154, "psys qty total = " + std::to_string(total));
    line(184, "psys qty refer = " + std::to_string(kept));
    line(214, "psys qty spawn = " + std::to_string(total - kept));

    if (user_profile* user = current_user()) {
        char time[64];
        std::snprintf(time, sizeof time, "%0.9f", double(user->lose_additional_time));
        line(244, std::string("additional time = ") + time);
    }
}

} // namespace Sexy
