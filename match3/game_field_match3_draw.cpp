// Drawing of the match-3 field, in its fixed order: the level's frame (background, sphere, grid,
// clock, decoration), then the board cell by cell in passes (stones under everything, then each
// brick with its marks, chains, ice, bonus object and hover glow, then the breaking stones and the
// run streaks), then the effects and the overlays. The draw writes back only where each cell was
// placed (pixel_x, pixel_y) and the size of its image, which the queries and effects read.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "fields/artiman.h"
#include "fields/game_field_local.h"
#include "fields/ghost_manager.h"
#include "fields/quest_str.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFont.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace match3_draw {

// Where the full-screen effects of the board are kept: the board's own square.
constexpr int effects_clip_x = 332, effects_clip_y = 76, effects_clip_size = 616;

// The product is cut to a whole number before it is clamped, so 0.5 gives 127, 1.2 gives 306 and
// then 255, and a negative value gives 0. Callers can therefore multiply or overshoot their fades
// without checking the range.
int alpha_of(float v) {
    return std::clamp(int(v * 255.0f), 0, 255);
}

// White leaves an image's own colours alone while colorizing is on, so only the alpha has an
// effect.
Sexy::Color white(int a) {
    return Sexy::Color(255, 255, 255, a);
}

// An entry without an animation, or no entry at all, yields cel 0, so still images and animated
// ones go through the same drawing calls.
int frame_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

// The bonus kind whose picture changes once it is carried out.
constexpr int click_bonus_kind = 14;

// The state one draw shares between its layers.
struct draw_frame {
    // Borrowed for the length of one draw call and never freed here.
    Sexy::Graphics* g;
    float time;
    // The screen shake in whole pixels, read once at the start of a draw so that the layers using
    // this frame shift together. Both stay 0 when there is no game or no jitter.
    int jx, jy;
    float w, h;     // the window
};

// An image resource's current cel centred at (x, y), the screen shake added.
void draw_centred(const draw_frame& f, resource_entry* entry, float x, float y) {
    // A missing entry or picture simply draws nothing, so callers may pass optional images
    // unchecked.
    Sexy::Image* image = entry ? entry->get_image() : nullptr;
    if (!image)
        return;
    // Halving is done on integers: a cel 75 pixels wide is shifted left by 37, not 37.5.
    const int cw = image->GetCelWidth(), ch = image->GetCelHeight();
    f.g->DrawImageCel(image, int(x - float(cw / 2) + float(f.jx)), int(y - float(ch / 2) + float(f.jy)), frame_of(entry, f.time));
}

// The same, centred by the full image size.
void draw_centred_whole(const draw_frame& f, resource_entry* entry, float x, float y) {
    Sexy::Image* image = entry ? entry->get_image() : nullptr;
    if (!image)
        return;
    // The offset is half the sheet, while the drawing is still of one cel. For an image with a
    // single cel the result is the same as that of draw_centred.
    const int w = image->GetWidth(), h = image->GetHeight();
    f.g->DrawImageCel(image, int(x - float(w / 2) + float(f.jx)), int(y - float(h / 2) + float(f.jy)), frame_of(entry, f.time));
}

// Switching off always goes back to normal blending rather than to the earlier mode, so each
// additive layer has to switch it off again before the next layer is drawn.
void set_additive(Sexy::Graphics* g, bool on) {
    g->SetDrawMode(on ? Sexy::Graphics::DRAWMODE_ADDITIVE : Sexy::Graphics::DRAWMODE_NORMAL);
}

// A cel index stored in a cell, brought back into the image's range: 7.5 of eight cels still
// shows the last one, 8.0 starts over.
int checked_cel(float& anim_frame, const Sexy::Image* image) {
    const int cels = image->mNumRows * image->mNumCols;
    // The reference makes the reset stick: an index that ran past the end is stored in the cell as
    // 0, not just corrected for this one drawing.
    if (anim_frame >= float(cels) || anim_frame < 0.0f)
        anim_frame = 0.0f;
    return int(anim_frame);
}

} // namespace match3_draw

using namespace match3_draw;

// A quest letter on its brick: its cel of the board's letter image, flashing with the brick, and
// the letter's lightning turned over it.
void game_field_match3::draw_board_letter(const draw_frame& f, const match3_cell& c, int letter_a) {
    resource_entry* entry = m_quest_str->get_closed_image();
    Sexy::Image* image = entry ? entry->get_image() : nullptr;
    // The low byte of the letter selects the symbol, and the cast keeps the resulting cel within 0
    // to 255. That is why only the upper bound is tested next; a cel beyond the image leaves
    // before any drawing state is touched.
    const int s = uint8_t(m_quest_str->get_symbol_frame(uint8_t(c.letter & 0xFF)));
    if (!image || s >= image->mNumRows * image->mNumCols)
        return;
    Sexy::Graphics* g = f.g;
    const int cw = image->GetCelWidth(), ch = image->GetCelHeight();
    const int x = int(c.pixel_x - float(cw / 2) + float(f.jx)), y = int(c.pixel_y - float(ch / 2) + float(f.jy));
    g->SetColor(white(letter_a));
    // In mode 1 the cell's own symbol is not shown: cel 0 stands in for whichever letter the cell
    // holds, and the flash is left out.
    if (m_quest_str->get_mode() != 1) {
        g->DrawImageCel(image, x, y, s);
        if (m_letter_flash_on) {
            // Drawing the same cel a second time in additive mode brightens it by flash_alpha
            // without changing its shape.
            set_additive(g, true);
            g->SetColor(white(alpha_of(c.flash_alpha)));
            g->DrawImageCel(image, x, y, s);
            set_additive(g, false);
        }
    } else {
        g->DrawImageCel(image, x, y, 0);
    }
    if (Sexy::Image* bolt = m_letter_lightning ? m_letter_lightning->get_image() : nullptr) {
        set_additive(g, true);
        // The two alphas are multiplied on the 0 to 255 scale, so the lightning fades with its
        // letter: 200 with a letter alpha of 127 gives 99.
        g->SetColor(white(alpha_of(c.lightning_alpha) * letter_a / 255));
        const int bw = bolt->GetCelWidth(), bh = bolt->GetCelHeight();
        // The turn is about the middle of the cel, which lies on the cell's pixel position. That
        // position must already have been set, as draw does before it calls this method.
        g->DrawImageRotated(bolt, int(c.pixel_x - float(bw / 2) + float(f.jx)), int(c.pixel_y - float(bh / 2) + float(f.jy)),
                            c.lightning_angle, bw / 2, bh / 2, bolt->GetCelRect(frame_of(m_letter_lightning, f.time)));
        set_additive(g, false);
    }
    // The caller goes on drawing the cell's other layers and expects the field's own alpha as the
    // current colour.
    g->SetColor(white(alpha_of(m_field_alpha)));
}

// Draws in strict back-to-front order and leaves early while the intro runs. The cell passes store
// pixel positions that the later layers depend on, so they must come before the streaks and path
// effects. Between layers the colour is put back to white at the field's alpha, and blending back
// to normal; a new layer has to do the same or it will tint what follows.
void game_field_match3::draw(Sexy::Graphics* g) {
    if (!g || !m_app)
        return;
    draw_frame f{g, now(), 0, 0, float(m_app->mWidth), float(m_app->mHeight)};
    if (const jitter* j = m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr) {
        f.jx = j->get_x();
        f.jy = j->get_y();
    }
    // A point of the board in window pixels.
    auto px = [&](float nx) { return (m_total_sx + nx + 1.0f) * 0.5f * f.w; };
    // Board coordinates have their origin in the middle and y pointing up, hence the minus sign.
    // With no offset and a window of 1024 by 768, the point (0, 0) lands on (512, 384), x = -1 on
    // the left edge and y = 0.75 on the top edge.
    auto py = [&](float ny) { return (m_total_sy - ny + 0.75f) / 1.5f * f.h; };
    const int field_a = alpha_of(m_field_alpha);

    if (!m_establishing_done) {
        // Until the opening is finished the window is first painted black, so nothing drawn
        // earlier shows through the frame.
        g->SetColor(Sexy::Color(0, 0, 0, 255));
        g->FillRect(0, 0, int(f.w), int(f.h));
    }
    g->SetColorizeImages(true);
    const level_frame frame = frame_view();
    level_frame_art::draw_under(g, frame, f.time, f.jx, f.jy, int(f.w), int(f.h));
    if (m_selector_image && m_ldfx_arrow_image) {
        // These images lie between the two halves of the level frame, so what draw_over paints
        // covers them. Saving and restoring the state confines the clip to them; otherwise it
        // would also cut the upper half of the frame and the board.
        g->PushState();
        g->SetClipRect(effects_clip_x, effects_clip_y, effects_clip_size, effects_clip_size);
        draw_fs_images(g);
        g->PopState();
    }
    level_frame_art::draw_over(g, frame, f.time, f.jx, f.jy);
    g->SetColorizeImages(false);
    // The artifacts and their holder show during the opening too.
    if (m_artiman && !m_puzzle_mode)
        m_artiman->draw(g, 0);
    if (m_intro_running)
        return;
    if (m_task)
        m_task->draw(g);
    if (m_speeder)
        m_speeder->draw(g);
    // Ghosts under the board, unless the level puts them over it.
    if (m_ghost_manager && !m_render_ghosts_over_field)
        m_ghost_manager->draw_base(g);

    g->SetColorizeImages(true);
    g->SetColor(white(field_a));
    Sexy::Image* stone = m_stone_image ? m_stone_image->get_image() : nullptr;
    auto brick_image = [&](const match3_cell& c) -> resource_entry* {
        // Colours count from 1, so colour 1 uses image 0. Colour 0 or one beyond the list gives
        // null, and the first test keeps the index from becoming negative.
        return c.colour >= 1 && c.colour - 1 < m_brick_images.size() ? m_brick_images[c.colour - 1] : nullptr;
    };
    auto draw_brick_cel = [&](match3_cell& c, resource_entry* entry, float x, float y, float w, float h) {
        // The entry and its image must already have been checked by the caller. The size is passed
        // in because the stone pass centres its fading brick by the stone's cel size.
        Sexy::Image* image = entry->get_image();
        g->DrawImageCel(image, int(x - 0.5f * w + float(f.jx)), int(y - 0.5f * h + float(f.jy)), checked_cel(c.anim_frame, image));
    };

    // Stones lie under everything else.
    if (stone && m_chained_cell_image) {
        const int stone_cels = stone->mNumRows * stone->mNumCols;
        for (int x = 0; x < m_width; ++x) {
            for (int y = 0; y < m_height; ++y) {
                match3_cell& c = m_cells[index_of(x, y)];
                // An empty cell draws nothing but is still given a position, since effects such as
                // the lightning paths look up pixel_x and pixel_y by cell.
                if (c.empty) {
                    c.pixel_x = px(c.base_x);
                    c.pixel_y = py(c.base_y);
                    c.pixel_w = float(stone->GetCelWidth());
                    c.pixel_h = float(stone->GetCelHeight());
                    continue;
                }
                // The iron plate of a chain darkens under a quiet brick as its first lock nears
                // and stays under a chained one.
                if (const int plate_a = alpha_of(m_field_alpha * (c.lock > 0 ? 1.0f : c.lock_progress));
                    c.lock_speed > 1e-7f && plate_a > 0) {
                    // With the field fully visible, an unlocked cell at lock_progress 0.25 gets a
                    // plate of alpha 63, while a locked one gets 255. The plate sits at the cell's
                    // base position, so it stays put while the brick moves.
                    g->SetColor(white(plate_a));
                    draw_centred(f, m_chained_cell_image, px(c.base_x), py(c.base_y));
                    g->SetColor(white(field_a));
                }
                if (!c.stone)
                    continue;
                // The stored position follows pos_x and pos_y, as does the brick fading out below,
                // whereas the stone itself is drawn at the cell's base position.
                c.pixel_x = px(c.pos_x);
                c.pixel_y = py(c.pos_y);
                c.pixel_w = float(stone->GetCelWidth());
                c.pixel_h = float(stone->GetCelHeight());
                // t runs from 0 to 1 while the stone fades in over the brick. With a start of
                // 1000, a fade time of 200 and the clock at 1050, t is 0.25: the stone gets alpha
                // 63 and the brick 191. A fade time of 0 skips the division and shows the stone at
                // once.
                const float t = m_stone_restore_fade_time > 0
                                    ? std::clamp((f.time - float(c.stone_restore_start)) / float(m_stone_restore_fade_time), 0.0f, 1.0f)
                                    : 1.0f;
                g->SetColor(white(alpha_of(m_field_alpha * t)));
                // The hit count is itself the cel index. A count outside the image's cels draws no
                // stone.
                if (c.stone_hits >= 0 && c.stone_hits < stone_cels) {
                    const int cw = stone->GetCelWidth(), ch = stone->GetCelHeight();
                    g->DrawImageCel(stone, int(px(c.base_x) - float(cw / 2) + float(f.jx)),
                                    int(py(c.base_y) - float(ch / 2) + float(f.jy)), c.stone_hits);
                }
                g->SetColor(white(alpha_of((1.0f - t) * m_field_alpha)));
                if (resource_entry* brick = brick_image(c); brick && brick->get_image())
                    draw_brick_cel(c, brick, c.pixel_x, c.pixel_y, c.pixel_w, c.pixel_h);
                g->SetColor(white(field_a));
            }
        }
    }

    // Blends from 1 towards the frozen letter alpha as the freeze grows: with a letter alpha of
    // 0.4 and a half-grown freeze it is 0.2 + 1 - 0.5 = 0.7. With no freeze it is exactly 1.
    const float frozen_letter_a = m_freezed_bonus_letter_alpha * m_freeze_alpha + 1.0f - m_freeze_alpha;
    // A brick dropping in comes into sight at the board's top edge, never over the frame above it.
    const float half_w = 0.5f * float(m_width) * m_kernw, half_h = 0.5f * float(m_height) * m_kernh;
    // The top left corner uses +half_h because y points up. The size is the difference between the
    // rounded edges, so the right and bottom edges land on whole pixels: eight columns with a step
    // of 0.15 in a centred 1024 pixel window run from 204 to 819, a width of 615.
    const int board_x = int(px(-half_w)) + f.jx, board_y = int(py(half_h)) + f.jy;
    const Sexy::Rect board(board_x, board_y, int(px(half_w)) + f.jx - board_x, int(py(-half_h)) + f.jy - board_y);
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            const int i = index_of(x, y);
            match3_cell& c = m_cells[i];
            // Skipped cells keep the position stored for them earlier; for stones and empty cells
            // that is the one from the pass above.
            if (c.empty || c.hidden || c.stone)
                continue;
            if (c.task_mark && m_image_hilight_2) {
                set_additive(g, true);
                const float task_alpha = m_task ? m_task->get_alpha() : 0.0f;
                // The pulse swings between 0.5 and 1, so the mark dims but never goes out by
                // itself. Adding five time units per cell index shifts each cell's phase by 0.1
                // radians, which makes the glow travel across the board. Without a task,
                // task_alpha is 0 and the mark is invisible.
                const float pulse = 0.5f + 0.5f * std::fabs(std::sin(0.02f * (f.time + 5.0f * float(i))));
                g->SetColor(Sexy::Color(m_image_hilight_r, m_image_hilight_g, m_image_hilight_b,
                                        std::clamp(int(task_alpha * 255.0f * pulse), 0, 255)));
                draw_centred(f, m_image_hilight_2, px(c.base_x), py(c.base_y));
                set_additive(g, false);
                g->SetColor(white(field_a));
            }
            if (c.highlight_alpha > 0.00001f && m_image_hilight) {
                set_additive(g, true);
                g->SetColor(white(alpha_of(c.highlight_alpha)));
                draw_centred(f, m_image_hilight, px(c.base_x), py(c.base_y));
                set_additive(g, false);
                g->SetColor(white(field_a));
            }
            if (c.dropping) {
                // The matching PopState is at the end of this cell's work. Leaving the loop body
                // early between the two would keep the clip on for the cells that follow.
                g->PushState();
                g->SetClipRect(board);
            }
            // A colour without a picture loses only its brick; the layers over it stay where the
            // cell was drawn last.
            resource_entry* brick = brick_image(c);
            Sexy::Image* brick_picture = brick ? brick->get_image() : nullptr;
            if (brick_picture) {
                c.pixel_x = px(c.pos_x);
                c.pixel_y = py(c.pos_y);
                c.pixel_w = float(brick_picture->GetCelWidth());
                c.pixel_h = float(brick_picture->GetCelHeight());
            }
            // A multicoloured bonus that has been visited by the chain shows its brick instead of
            // its picture, so this test and the brick's own condition below must be changed
            // together.
            const bool has_object = c.object >= 0 && c.object < m_bonus_types.size() &&
                                    !(c.object == multicoloured_bonus && c.chain_visited);
            // A frozen letter fades with the freeze, and its brick uses the same alpha so that the
            // two stay matched.
            const int cell_a = c.frozen && c.letter > 0 ? alpha_of(frozen_letter_a) : field_a;
            if (brick_picture && (c.object < 0 || (c.object == multicoloured_bonus && c.chain_visited))) {
                g->SetColor(white(cell_a));
                draw_brick_cel(c, brick, c.pixel_x, c.pixel_y, c.pixel_w, c.pixel_h);
                if (c.letter > 0 && m_letter_flash_on) {
                    set_additive(g, true);
                    g->SetColor(white(alpha_of(c.flash_alpha)));
                    draw_brick_cel(c, brick, c.pixel_x, c.pixel_y, c.pixel_w, c.pixel_h);
                    set_additive(g, false);
                }
                g->SetColor(white(field_a));
            }
            if (c.lock != 0 && c.lock_layers && c.colour >= 1) {
                for (int k = 0; k < m_chained_per_brick && k < c.lock_layers->size(); ++k) {
                    // The images are stored in runs of m_chained_per_brick for each colour. With
                    // four per brick, colour 3 and layer 1 use image 2 * 4 + 1 = 9. The bounds
                    // test lets the list be shorter than colours times layers.
                    const int at = (c.colour - 1) * m_chained_per_brick + k;
                    if ((*c.lock_layers)[k] < 0.001f || at >= m_chained_images.size() || !m_chained_images[at])
                        continue;
                    // Each layer has its own strength, so several chain pictures can be partly
                    // visible at once and cross-fade.
                    g->SetColor(white(alpha_of(m_field_alpha * (*c.lock_layers)[k])));
                    draw_centred(f, m_chained_images[at], c.pixel_x, c.pixel_y);
                }
                g->SetColor(white(field_a));
            }
            if (c.frozen && !(c.object >= 0 && c.object < m_bonus_types.size()) && c.letter < 0 && c.freeze_layers &&
                c.colour >= 1) {
                // Ice layers are for plain bricks only, those with neither a bonus object nor a
                // letter. The frozen letters and objects dim through frozen_letter_a instead. The
                // image index is worked out as for the chains.
                for (int k = 0; k < m_freezed_per_brick && k < c.freeze_layers->size(); ++k) {
                    const int at = (c.colour - 1) * m_freezed_per_brick + k;
                    if ((*c.freeze_layers)[k] < 0.001f || at >= m_freezed_images.size() || !m_freezed_images[at])
                        continue;
                    g->SetColor(white(alpha_of(m_field_alpha * (*c.freeze_layers)[k])));
                    draw_centred(f, m_freezed_images[at], c.pixel_x, c.pixel_y);
                }
                g->SetColor(white(field_a));
            }
            if (c.letter > 0 && m_quest_str)
                draw_board_letter(f, c, cell_a);
            if (has_object && m_bonus_types[c.object].image) {
                const bonus_type& b = m_bonus_types[c.object];
                g->SetColor(white(c.frozen ? alpha_of(frozen_letter_a) : field_a));
                // Taken from the cell's position directly, because pixel_x and pixel_y are not
                // refreshed when the colour has no brick picture; the object still follows the
                // cell then.
                const float ox = px(c.pos_x), oy = py(c.pos_y);
                // The second picture goes either under or over the main one, and each has its own
                // blending, so the mode is set again before each drawing and returned to normal
                // after the last.
                if (b.a_image && !b.img_a_over) {
                    set_additive(g, b.img_a_additive);
                    draw_centred(f, b.a_image, ox, oy);
                }
                set_additive(g, b.img_0_additive);
                draw_centred(f, b.image, ox, oy);
                if (b.a_image && b.img_a_over) {
                    set_additive(g, b.img_a_additive);
                    draw_centred(f, b.a_image, ox, oy);
                }
                set_additive(g, false);
                g->SetColor(white(field_a));
            }
            if (c.hover_alpha > 0.00001f && m_image_lightmap) {
                set_additive(g, true);
                g->SetColor(white(alpha_of(m_field_alpha * c.hover_alpha)));
                draw_centred(f, m_image_lightmap, c.pixel_x, c.pixel_y);
                set_additive(g, false);
                g->SetColor(white(field_a));
            }
            if (c.dropping)
                g->PopState();
        }
    }

    if (Sexy::Image* breaking = m_stone_destruction_image ? m_stone_destruction_image->get_image() : nullptr) {
        const int cw = breaking->GetCelWidth(), ch = breaking->GetCelHeight();
        anim* a = m_stone_destruction_image->m_anim;
        // A separate pass after all the bricks keeps neighbouring bricks from covering the
        // breaking pieces.
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y) {
                const match3_cell& c = m_cells[index_of(x, y)];
                if (c.empty || !c.stone_breaking)
                    continue;
                // stone_break_x and stone_break_y are already window pixels, so they are not
                // converted; only the centring, the animation's offset and the shake are added.
                g->DrawImageCel(breaking, c.stone_break_x - cw / 2 + (a ? a->get_max_x() : 0) + f.jx,
                                c.stone_break_y - ch / 2 + (a ? a->get_max_y() : 0) + f.jy, int(c.stone_break_frame));
            }
    }
    g->SetColorizeImages(false);

    if (Sexy::Image* streak = m_image_integrate ? m_image_integrate->get_image() : nullptr) {
        const int cw = streak->GetCelWidth();
        set_additive(g, true);
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y) {
                const match3_cell& c = m_cells[index_of(x, y)];
                if (c.run_h) {
                    Sexy::Rect r = streak->GetCelRect(frame_of(m_image_integrate, f.time));
                    // A run of n bricks spans n - 1 steps from first centre to last: three bricks
                    // with a step of 0.15 in a 1024 pixel window need 153 pixels. The strip is
                    // only ever shortened to that length, never stretched, so a longer run gets
                    // the whole cel.
                    const int len = int(m_kernw * f.w * 0.5f * float(c.run_h_len - 1));
                    if (len >= 0 && len <= r.mHeight)
                        r.mHeight = len;
                    // A quarter turn about the corner lays the strip's height out to the right of
                    // the cell. Its width then points upwards, so starting half a width lower
                    // centres it on the row.
                    g->DrawImageRotated(streak, int(c.pixel_x + float(f.jx)), int(float(cw / 2) + c.pixel_y + float(f.jy)),
                                        1.5707963705062866, 0, 0, r);
                }
                if (c.run_v) {
                    Sexy::Rect r = streak->GetCelRect(frame_of(m_image_integrate, f.time));
                    const int len = int(m_kernh * f.h / 1.5f * float(c.run_v_len - 1));
                    if (len >= 0 && len <= r.mHeight)
                        r.mHeight = len;
                    // Half a turn makes the strip climb from the cell, in the direction in which
                    // row numbers grow. Its width now points left, hence the start half a width to
                    // the right.
                    g->DrawImageRotated(streak, int(float(cw / 2) + c.pixel_x + float(f.jx)), int(c.pixel_y + float(f.jy)),
                                        3.1415927410125732, 0, 0, r);
                }
            }
        set_additive(g, false);
    }

    // The marks between the two cells of a move: every move while the hint bonus shows them all,
    // else the one hinted move.
    auto draw_move = [&](const match3_move& m, int first_image) {
        if (m.direction < 0 || m.direction > 3 || !m_pcomb_images[m.direction])
            return;
        // Directions 0 and 1 share one picture and 2 and 3 another, so first_image 0 selects
        // picture 0 or 2 and first_image 1 selects 1 or 3.
        const int image = first_image + (m.direction >= 2 ? 2 : 0);
        // The middle of the two cells, measured from the board's centre: on a board eight wide,
        // columns 2 and 3 give 2.5 - 3.5, one step left of centre.
        const float nx = (float(m.x1 + m.x2) * 0.5f - 0.5f * float(m_width - 1)) * m_kernw;
        const float ny = (float(m.y1 + m.y2) * 0.5f - 0.5f * float(m_height - 1)) * m_kernh;
        draw_centred(f, m_pcomb_images[image], px(nx), py(ny));
    };
    if (m_hint_bonus_active) {
        for (int i = 0; i < m_moves.size(); ++i)
            draw_move(m_moves[i], 0);
    } else if (m_hint_on && m_hint_move >= 0 && m_hint_move < m_moves.size()) {
        draw_move(m_moves[m_hint_move], 1);
    }

    draw_bonus_timers(g, f.time);
    draw_float_scores(g);
    draw_sprite_effects(g);
    if (m_quest_str)
        m_quest_str->draw(g);
    draw_path_effects(g);
    if (m_ghost_manager) {
        if (m_render_ghosts_over_field)
            m_ghost_manager->draw_base(g);
        m_ghost_manager->draw_hunting(g);
    }
    // The selected bonus waits in the task holder's place until the player presses it.
    if (m_task && m_selected_bonus >= 0 && m_selected_bonus < m_bonus_types.size()) {
        // Kind 14 changes to image_sec while the bonus is in progress; the other kinds keep the
        // one picture.
        const bonus_type& b = m_bonus_types[m_selected_bonus];
        if (b.image)
            draw_centred(f, b.type == click_bonus_kind && m_bonus_in_progress ? b.image_sec : b.image,
                         float(m_task->get_icon_x()), float(m_task->get_icon_y()));
    }

    if (m_freezed_screen_image && m_freeze_alpha > 0.0001f) {
        if (Sexy::Image* freeze = m_freezed_screen_image->get_image()) {
            g->SetColorizeImages(true);
            // The same m_freeze_alpha drives this overlay and the dimming of frozen letters, so
            // they come and go together.
            g->SetColor(white(alpha_of(m_freeze_alpha)));
            g->DrawImageCel(freeze, int(f.w) / 2 - freeze->GetCelWidth() / 2 + f.jx,
                            int(f.h) / 2 - freeze->GetCelHeight() / 2 + f.jy, frame_of(m_freezed_screen_image, f.time));
            g->SetColorizeImages(false);
        }
    }
    if (m_selector_image && m_cell_selected) {
        g->SetColorizeImages(true);
        g->SetColor(white(255));
        set_additive(g, true);
        // m_selector_x and m_selector_y are board coordinates and need not match a cell's centre,
        // which lets the selector be drawn between cells.
        draw_centred_whole(f, m_selector_image, px(m_selector_x), py(m_selector_y));
        set_additive(g, false);
        g->SetColorizeImages(false);
    }
    draw_screen_flashes(g);
    // Dimming comes last so that it darkens everything this method has drawn, the flashes
    // included.
    if (m_dim_alpha > 0.001f) {
        g->SetColorizeImages(true);
        g->SetColor(Sexy::Color(0, 0, 0, alpha_of(m_dim_alpha)));
        g->FillRect(0, 0, int(f.w), int(f.h));
        g->SetColorizeImages(false);
    }
}

// Cheat mode: the seconds left of every bonus that is running, one line each under the debug text.
void game_field_match3::draw_bonus_timers(Sexy::Graphics* g, float time) {
    Sexy::game* widget = m_app->get_game();
    Sexy::ImageFont* font = m_font ? m_font->get_font() : nullptr;
    // Nothing is printed unless the game's debug text is on and a font is loaded.
    if (!widget || !widget->is_debug_text_shown() || !font)
        return;
    int y = 260;
    for (int i = 0; i < m_bonus_types.size(); ++i) {
        const bonus_type& b = m_bonus_types[i];
        // A bonus counts as running while less than its full time has passed since start_time; one
        // without a positive time is never listed.
        const float running = time - float(b.start_time);
        if (b.time <= 0 || running >= float(b.time))
            continue;
        g->SetColor(Sexy::Color(255, 0, 0, 255));
        g->SetFont(font);
        std::string text = b.name ? b.name->c_str() : "";
        // Game time is in hundredths of a second: a bonus of 1500 started at 1000 has 1250 left at
        // time 1250, shown as 12 because the fraction is cut off.
        text += " t = " + std::to_string(int((float(b.time) - running) / 100.0f));
        g->DrawString(text, 4, y);
        // The line moves down only for bonuses that were printed, so the list has no gaps.
        y += 25;
    }
}
