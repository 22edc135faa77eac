// Drawing of the memory-training field: the level's frame, then (once the opening is over) the
// stones column by column, each scaled by its turn and showing the stone picture or its face,
// with its glow over it, then the letters and the floating scores.
#include <algorithm>

#include "fields/quest_str.h"
#include "foundation/animation/anim.h"
#include "foundation/animation/jitter.h"
#include "foundation/resources/resource_entry.h"
#include "memory/game_field_tm.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// Values outside 0 to 1 are clamped and the fraction is cut off: 0.5 gives 127, and 1.2 gives 255
// rather than 306.
int alpha_of(float v) {
    return std::clamp(int(v * 255.0f), 0, 255);
}

Sexy::Color white(int a) {
    return Sexy::Color(255, 255, 255, a);
}

// A picture's current cel stretched to `scale` of its size, centred on a pixel point.
void draw_scaled(Sexy::Graphics* g, resource_entry* entry, float x, float y, float scale, float time, int jx, int jy) {
    // A null entry or one without an image draws nothing, so a face whose picture is missing
    // leaves its place empty.
    Sexy::Image* image = entry ? entry->get_image() : nullptr;
    if (!image)
        return;
    const int cw = image->GetCelWidth(), ch = image->GetCelHeight();
    // The clamp keeps the picture between nothing and its full cel size. A cel 80 wide at scale
    // 0.25 becomes 20 wide, and around x = 400 its left edge lies at 390.
    const int w = std::clamp(int(float(cw) * scale), 0, cw), h = std::clamp(int(float(ch) * scale), 0, ch);
    const int frame = entry->m_anim ? entry->m_anim->get_frame(time) : 0;
    g->DrawImageCelStretched(image, Sexy::Rect(int(x - float(w / 2) + float(jx)), int(y - float(h / 2) + float(jy)), w, h), frame);
}

} // namespace

void game_field_tm::draw(Sexy::Graphics* g) {
    if (!g || !m_app)
        return;
    int jx = 0, jy = 0;
    // One offset serves both the frame and the stones, so they shake together; without a jitter it
    // stays zero.
    if (const jitter* j = m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr) {
        jx = j->get_x();
        jy = j->get_y();
    }
    const float time = now();
    g->SetColorizeImages(true);
    const level_frame frame = frame_view();
    level_frame_art::draw_under(g, frame, time, jx, jy, m_app->mWidth, m_app->mHeight);
    level_frame_art::draw_over(g, frame, time, jx, jy);
    g->SetColorizeImages(false);
    if (m_intro_running)
        return;

    g->SetColorizeImages(true);
    const int a = alpha_of(m_field_alpha);
    g->SetColor(white(a));
    if (m_stone_image) {
        for (int c = 0; c < m_width; ++c) {
            for (int r = 0; r < m_height; ++r) {
                tm_stone& s = m_stones[index_of(c, r)];
                // Stored before the presence test and without the jitter: the update starts its
                // turn, match and fly effects from these pixels.
                s.pixel_x = pixel_x_of(c);
                s.pixel_y = pixel_y_of(r);
                if (!s.present)
                    continue;
                // A face index outside the picture list selects null instead of reading past its
                // end.
                resource_entry* picture = s.face_down ? m_stone_image
                                          : s.face >= 0 && s.face < m_face_images.size() ? m_face_images[s.face]
                                                                                          : nullptr;
                draw_scaled(g, picture, s.pixel_x, s.pixel_y, s.scale, time, jx, jy);
                // The glow uses the stone's own scale, so it shrinks and grows with the turn.
                // Colour and draw mode are put back afterwards because the next stone is drawn
                // with them.
                if (s.glow > 0.00001f && m_image_lightmap) {
                    g->SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
                    // Glow fades with the field: 0.5 of each gives 0.25, alpha 63.
                    g->SetColor(white(alpha_of(s.glow * m_field_alpha)));
                    draw_scaled(g, m_image_lightmap, s.pixel_x, s.pixel_y, s.scale, time, jx, jy);
                    g->SetColor(white(a));
                    g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
                }
            }
        }
    }
    g->SetColorizeImages(true);
    if (m_quest_str)
        m_quest_str->draw(g);
    draw_float_scores(g);
}
