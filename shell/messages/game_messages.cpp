// The fields' transient texts: floating messages drawn with an image font of one glyph cel per
// character, which fly in from the left edge, hold in the middle and fly on to the right while
// they fade, and the subtitle, one line with a shadow that fades in and out over its show time.
//
// Messages move by the frame's update steps (real time); their hold, their repeats and the
// subtitle's life count in game-clock units. Every path that drops a message frees its text.
#include <algorithm>

#include "fields/game_field.h"
#include "foundation/core/float_to_int.h"
#include "foundation/core/g_array.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFont.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/messages/gmsg_records.h"

namespace Sexy {

namespace {

constexpr int char_codes = 256;
constexpr unsigned char blank = 32;
// No glyph advances further than a screen is wide; a message's sums of advances stay in range.
constexpr int max_advance = 4096;
enum gmsg_state { arriving = 0, holding = 1, leaving = 2 };

// A message that never moved or never faded would stay on screen for ever and refuse every
// later one: a speed at or below 0 is logged and these are used.
constexpr float least_speed = 1.0f;
constexpr float least_speed_a = 0.01f;

float read_speed(const xml_config& config, const char* key, float least) {
    const float value = config.get_float(key);
    if (value > 0.0f)
        return value;
    g_string line("Message key ");
    line << key << " not above 0, " << rt::format("%g", double(least)).c_str() << " used\n";
    log_message(2, line.c_str());
    return least;
}

g_string* copy_text(const char* text) {
    return new g_string(text ? text : "");
}

} // namespace

// --- settings ---------------------------------------------------------------------------------

void game::load_gmsg(const xml_config* config) {
    if (!config)
        return;
    m_gmsg_speed = read_speed(*config, "root/gmsg/speed", least_speed);
    m_gmsg_speed_a = read_speed(*config, "root/gmsg/speed_a", least_speed_a);
    m_gmsg_show_delay = trunc_to_int(config->get_float("root/gmsg/show_delay"));
    m_gmsg_show_rep = config->get_int_in("root/gmsg/show_rep", 0, INT32_MAX);
    m_gmsg_show_rep_pause = trunc_to_int(config->get_float("root/gmsg/show_rep_pause"));
    m_gmsg_list = new gmsg_list();
    m_gmsg_last_text = new g_string("");
    m_gmsg_img_fnt = copy_text(config->get_string("root/gmsg/img_fnt"));
    const int default_width = config->get_int_in("root/gmsg/default_kern_w", 0, max_advance);
    m_gmsg_kern_w = new g_array<int32_t>();
    m_gmsg_cels = new g_array<int32_t>();
    for (int c = 0; c < char_codes; ++c) {
        g_string width_key("root/gmsg/custom_kern_w_"), cel_key("root/gmsg/");
        width_key << c;
        cel_key << c;
        const int width = config->get_int_in(width_key.c_str(), INT32_MIN, max_advance);
        m_gmsg_kern_w->push_back(width < 1 ? default_width : width);
        // Cels count from 1; 0 (or no key) is a code without a glyph.
        m_gmsg_cels->push_back(config->get_int_in(cel_key.c_str(), 0, INT32_MAX) - 1);
    }
    m_gmsg_sx = config->get_int("root/gmsg/gmsg_sx");
    m_gmsg_sy = config->get_int("root/gmsg/gmsg_sy");
    m_gmsg_fnt_name = copy_text(config->get_string("root/gmsg/fnt"));
}

void game::load_subtitles(const xml_config* config) {
    if (!config)
        return;
    m_subt_fnt_name = copy_text(config->get_string("root/subtitres/fnt"));
    const char* const channels[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        g_string shadow("root/subtitres/text_col_0_"), text("root/subtitres/text_col_1_");
        shadow << channels[i];
        text << channels[i];
        m_subt_col_0[i] = config->get_int(shadow.c_str());
        m_subt_col_1[i] = config->get_int(text.c_str());
    }
    m_subt_x = config->get_int("root/subtitres/x");
    m_subt_y = config->get_int("root/subtitres/y");
    m_subt_show_time = std::max(1, config->get_int("root/subtitres/subt_show_time"));
    m_subt_alpha_time = std::max(1, config->get_int("root/subtitres/subt_alpha_time"));
}

void game::free_gmsg() {
    erase_gmsg_texts();
    delete m_gmsg_list;
    m_gmsg_list = nullptr;
    delete m_gmsg_last_text;
    m_gmsg_last_text = nullptr;
    delete m_gmsg_img_fnt;
    m_gmsg_img_fnt = nullptr;
    delete m_gmsg_kern_w;
    m_gmsg_kern_w = nullptr;
    delete m_gmsg_cels;
    m_gmsg_cels = nullptr;
    delete m_gmsg_fnt_name;
    m_gmsg_fnt_name = nullptr;
}

void game::free_subtitles() {
    delete m_subt_fnt_name;
    m_subt_fnt_name = nullptr;
    delete m_subt_text;
    m_subt_text = nullptr;
}

// --- floating messages ------------------------------------------------------------------------

void game::add_gmsg(const char* text, bool force) {
    if (!text || !m_gmsg_list)
        return;
    if (m_gmsg_list->count() > 0) {
        if (!force)
            return;
        for (auto* c = m_gmsg_list->head(); c; c = c->next)
            c->record.m_state = leaving;
    }
    push_gmsg(text);
    // The text may be the last text itself: the copy is made before the old one goes.
    g_string* last = copy_text(text);
    delete m_gmsg_last_text;
    m_gmsg_last_text = last;
    m_gmsg_rep_left = m_gmsg_show_rep - 1;
    m_gmsg_rep_time = trunc_to_int(m_app ? m_app->get_game_time() : 0.0f);
}

void game::push_gmsg(const char* text) {
    if (!text || !m_gmsg_list)
        return;
    gmsg_item item;
    item.m_text = copy_text(text);
    item.m_y = float(mHeight / 2);
    m_gmsg_list->push_back(item);
}

bool game::has_gmsg() const {
    return m_gmsg_list && m_gmsg_list->count() > 0;
}

void game::erase_gmsg_texts() {
    if (!m_gmsg_list)
        return;
    for (auto* c = m_gmsg_list->head(); c; c = c->next) {
        delete c->record.m_text;
        c->record.m_text = nullptr;
    }
    m_gmsg_list->clear();
}

void game::clear_gmsg() {
    erase_gmsg_texts();
    m_gmsg_rep_left = 0;
}

void game::update_gmsg(float steps) {
    if (!m_gmsg_list || !m_app)
        return;
    const float now = m_app->get_game_time();
    if (m_gmsg_rep_left > 0 && now - float(m_gmsg_rep_time) >= float(m_gmsg_show_rep_pause)) {
        --m_gmsg_rep_left;
        m_gmsg_rep_time = trunc_to_int(now);
        push_gmsg(m_gmsg_last_text ? m_gmsg_last_text->c_str() : nullptr);
    }
    const float middle = float(mWidth / 2);
    for (auto* c = m_gmsg_list->head(); c;) {
        gmsg_item& m = c->record;
        switch (m.m_state) {
        case arriving:
            m.m_alpha = std::min(1.0f, m.m_alpha + m_gmsg_speed_a * steps);
            m.m_x += m_gmsg_speed * steps;
            if (m.m_x >= middle) {
                m.m_state = holding;
                m.m_state_time = trunc_to_int(now);
                m.m_x = middle;
            }
            break;
        case holding:
            m.m_alpha = std::min(1.0f, m.m_alpha + m_gmsg_speed_a * steps);
            if (now - float(m.m_state_time) >= float(m_gmsg_show_delay))
                m.m_state = leaving;
            break;
        case leaving:
            m.m_alpha = std::max(0.0f, m.m_alpha - m_gmsg_speed_a * steps);
            m.m_x = std::min(float(mWidth), m.m_x + m_gmsg_speed * steps);
            break;
        default:
            break;
        }
        if (m.m_state == leaving && m.m_alpha <= 0.0f) {
            delete m.m_text;
            c = m_gmsg_list->erase(c);
        } else {
            c = c->next;
        }
    }
}

void game::draw_gmsg(Graphics* g) {
    Image* glyphs = m_gmsg_img ? m_gmsg_img->get_image() : nullptr;
    if (!g || !glyphs || !m_gmsg_list || !m_gmsg_kern_w || !m_gmsg_cels)
        return;
    const int cw = glyphs->GetCelWidth(), ch = glyphs->GetCelHeight();
    const int cels = std::max(1, glyphs->mNumRows) * std::max(1, glyphs->mNumCols);
    const int jx = m_jitter ? m_jitter->get_x() : 0, jy = m_jitter ? m_jitter->get_y() : 0;
    for (auto* c = m_gmsg_list->head(); c; c = c->next) {
        gmsg_item& m = c->record;
        const int x0 = trunc_to_int(double(m.m_x) + m_gmsg_sx - m.m_width / 2);
        const int y0 = trunc_to_int(double(m.m_y) + m_gmsg_sy - ch / 2);
        const int alpha = std::clamp(trunc_to_int(double(m.m_alpha) * 255.0), 0, 255);
        m.m_width = 0;
        int pen = x0;
        const char* text = m.m_text ? m.m_text->c_str() : "";
        for (const char* p = text; *p; ++p) {
            const unsigned char code = static_cast<unsigned char>(*p);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, 255));
            if (code == blank) {
                pen += (*m_gmsg_kern_w)[blank];
                m.m_width += (*m_gmsg_kern_w)[blank];
                continue;
            }
            const int cel = (*m_gmsg_cels)[code];
            if (cel < 0 || cel > cels - 1)
                continue;
            const int w = (*m_gmsg_kern_w)[code];
            const int d = (cw - w) / 2;
            pen -= d;
            m.m_width -= d;
            g->SetColor(Color(255, 255, 255, alpha));
            g->DrawImageCel(glyphs, pen + jx, y0 + jy, cel);
            pen += w + d;
            m.m_width += w + d;
        }
        g->SetColorizeImages(false);
    }
}

// --- the subtitle -----------------------------------------------------------------------------

void game::set_subtitle(const char* text) {
    if (!text)
        return;
    // The text may be the subtitle's own: it is copied before the old one is freed.
    g_string* copy = copy_text(text);
    delete m_subt_text;
    m_subt_text = copy;
    m_subt_start = trunc_to_int(m_app ? m_app->get_game_time() : 0.0f);
}

const char* game::get_subtitle_text() const {
    return m_subt_text ? m_subt_text->c_str() : nullptr;
}

void game::update_subtitle(float /*steps*/) {
    if (!m_app)
        return;
    const float now = m_app->get_game_time();
    const float e = now - float(m_subt_start);
    if (e > float(m_subt_show_time)) {
        delete m_subt_text;
        m_subt_text = nullptr;
        m_subt_fade = 0.0f;
        return;
    }
    const float v = float(m_subt_show_time / 2) > e ? e : float(m_subt_start + m_subt_show_time) - now;
    m_subt_fade = std::clamp(v / float(m_subt_alpha_time), 0.0f, 1.0f);
}

void game::draw_subtitle(Graphics* g) {
    ImageFont* font = m_subt_fnt ? m_subt_fnt->get_font() : nullptr;
    if (!g || !m_field || !font || !m_subt_text)
        return;
    const int jx = m_jitter ? m_jitter->get_x() : 0, jy = m_jitter ? m_jitter->get_y() : 0;
    const std::string text = m_subt_text->c_str();
    const int x = jx + m_subt_x - font->StringWidth(text) / 2;
    const int y = jy + m_subt_y;
    g->SetFont(font);
    // The channels are whole numbers: the alpha is worked out in floating point, so a colour of
    // alpha below 255 keeps its share.
    auto pass = [&](const int32_t colour[4], int dx, int dy) {
        const double f = double(m_field->get_field_alpha()) * m_subt_alpha * m_subt_fade;
        const int alpha = std::clamp(trunc_to_int(255.0 * (double(colour[3]) / 255.0 * f)), 0, 255);
        g->SetColor(Color(colour[0], colour[1], colour[2], alpha));
        g->DrawString(text, x + dx, y + dy);
    };
    pass(m_subt_col_0, 1, 1);
    pass(m_subt_col_1, 0, 0);
}

} // namespace Sexy
