// Drawing a particle system: every live particle as its texture, tinted by its colour, turned by
// age x spin and scaled, centred on its position plus the draw offset.
#include "foundation/core/float_to_int.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_system.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Transform.h"

void particle_system::draw(Sexy::Graphics* g) {
    Sexy::Image* texture = m_header.m_texture;
    if (!g || !texture)
        return;
    const int old_mode = g->GetDrawMode();
    if (m_additive && old_mode == Sexy::Graphics::DRAWMODE_NORMAL)
        g->SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
    else if (!m_additive && old_mode == Sexy::Graphics::DRAWMODE_ADDITIVE)
        g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
    const bool old_colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    const Sexy::Color old_color = g->GetColor();

    const bool clip = m_polygon.size() >= 3;
    const bool hardware = particle_draw_3d();
    const float w = float(texture->GetWidth()), h = float(texture->GetHeight());
    for (int i = 0; i < m_live; ++i) {
        const particle& p = m_particles[i];
        const float x = p.m_pos.x + m_offset.x, y = p.m_pos.y + m_offset.y;
        if (clip && winding(trunc_to_int(x), trunc_to_int(y), true) == 0)
            continue;
        g->SetColor(Sexy::Color::FromARGB(p.m_color.to_argb()));
        if (hardware || !m_additive) {
            Sexy::Transform transform;
            transform.RotateRad(p.m_age * p.m_spin);
            transform.Scale(p.m_scale, p.m_scale);
            if (hardware)
                g->DrawImageTransformF(texture, transform, x, y);
            else
                g->DrawImageTransform(texture, transform, x, y);
        } else {
            // Additive particles in software are stretched, not turned: the cheaper of the two.
            const float s = p.m_scale;
            g->DrawImageStretched(texture, trunc_to_int(x - w * s * 0.5f), trunc_to_int(y - h * s * 0.5f),
                                  trunc_to_int(w * s), trunc_to_int(h * s));
        }
    }

    g->SetColor(old_color);
    g->SetColorizeImages(old_colorize);
    g->SetDrawMode(old_mode);
}
