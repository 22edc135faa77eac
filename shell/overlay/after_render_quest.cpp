// The quest-word display of the result screens: every quest text as rows of letter pictures in
// the layout box, and the current one first standing in a round block of its own, then flying
// letter by letter, left to right, into its places in the box while it takes the box's size.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <string>

#include "foundation/animation/anim.h"
#include "foundation/core/float_to_int.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "shell/overlay/after_render.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"

namespace Sexy {

namespace {

constexpr const char* quest_display_file = "content/quest_str.xml";
constexpr int codes = 256;
// Only this many quest texts stand in the layout box.
constexpr int box_texts = 50;
constexpr int reveal_sound = 49;
// The last letter of the current text arrives when the reveal reaches this.
constexpr float arrival = 0.85f;
constexpr int display_groups[] = {6, 11, 15, 19, 20};

constexpr char line_feed = 10, carriage_return = 13, tab = 9, blank = ' ';

int alpha(float a) { return std::clamp(trunc_to_int(a), 0, 255); }

// Element i of a working array, or 0 past its end (an empty text list has no half widths).
int at(const g_array<int>& a, int i) { return i >= 0 && i < a.size() ? a[i] : 0; }

resource_entry* find_image(resource_registry* registry, const char* name) {
    resource_entry* entry = registry && name ? registry->find(name) : nullptr;
    if (!entry || !entry->get_image())
        log_message(2, (std::string("Can't find image in quest_str: ") + (name ? name : "") + "\n").c_str());
    return entry;
}

bool in_display_group(int group) {
    return std::find(std::begin(display_groups), std::end(display_groups), group) != std::end(display_groups);
}

} // namespace

void after_render::load_quest_display() {
    m_kern_w = new g_array<int>();
    for (int c = 0; c < codes; ++c)
        m_kern_w->push_back(0);
    xml_config config(quest_display_file);
    if (!config.is_valid())
        return;
    m_letter_scale = config.get_float("root/les/letter_scale");
    m_letter_h_scale = config.get_float("root/les/letter_h_scale");
    const int default_kern = config.get_int("root/default_kern_w");
    for (int c = 0; c < codes; ++c) {
        const int w = config.get_int(("root/custom_kern_w_" + std::to_string(c)).c_str());
        (*m_kern_w)[c] = w > 0 ? w : default_kern;
    }
    // Without a radius of its own the block keeps the wide default, so its lines still fit.
    if (config.get_string("root/sphere_r"))
        m_sphere_r = config.get_float("root/sphere_r");
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    m_space_image = find_image(registry, config.get_string("root/space_image"));
    m_letter_image = find_image(registry, config.get_string("root/letter_image"));
    m_letter_image_closed = find_image(registry, config.get_string("root/letter_image_closed"));
    m_letter_image_black = find_image(registry, config.get_string("root/letter_image_black"));
    m_bounding_w = config.get_int("root/les/bounding_w");
    m_bounding_cx = config.get_int("root/les/bounding_cx");
    m_bounding_cy = config.get_int("root/les/bounding_cy");
    m_level_x = config.get_int("root/les/level_x");
    m_level_y = config.get_int("root/les/level_y");
    m_blackish_overall_alpha = config.get_float("root/les/blackish_overall_alpha");
    m_frame_from_symbol = new g_array<int>();
    m_depr_symbol = new g_array<int>();
    for (int c = 0; c < codes; ++c) {
        const std::string code = std::to_string(c);
        m_frame_from_symbol->push_back(config.get_int(("root/frame_from_symbol/" + code).c_str()) - 1);
        m_depr_symbol->push_back(config.get_int(("root/depr_symbol/" + code).c_str()) != 0);
    }
}

void after_render::free_quest_display() {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    for (resource_entry** image : {&m_space_image, &m_letter_image, &m_letter_image_closed, &m_letter_image_black}) {
        if (registry && *image)
            registry->release(*image);
        *image = nullptr;
    }
    for (g_array<int>** table : {&m_kern_w, &m_frame_from_symbol, &m_depr_symbol}) {
        delete *table;
        *table = nullptr;
    }
}

void after_render::set_quest_index(int i) {
    const game* g = m_app ? m_app->get_game() : nullptr;
    if (g && i >= 0 && i < g->get_quest_text_qty())
        m_quest_index = i;
}

int after_render::kern(unsigned char c) const { return m_kern_w ? at(*m_kern_w, c) : 0; }

int after_render::letter_cel(unsigned char c) const { return m_frame_from_symbol ? at(*m_frame_from_symbol, c) : -1; }

bool after_render::deprecated(unsigned char c) const { return m_depr_symbol && at(*m_depr_symbol, c) != 0; }

bool after_render::is_letter(unsigned char c) const {
    return c != blank && c != line_feed && c != carriage_return && !deprecated(c);
}

void after_render::layout_quest_display(g_array<int>* lines, g_string* text, int* half_height) const {
    if (!lines || !text)
        return;
    lines->clear();
    const std::string t = text->c_str();
    const int n = int(t.size());
    // Blanks and symbols after a line's last letter take no room: a character counts when a
    // letter lies from it to the line's end.
    std::vector<bool> letter_ahead(size_t(n) + 1, false);
    for (int i = n - 1; i >= 0; --i)
        letter_ahead[size_t(i)] = t[i] != carriage_return && (is_letter(t[i]) || letter_ahead[size_t(i) + 1]);
    int sum = 0, line_qty = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = t[i];
        const bool counts = letter_ahead[size_t(i)];
        if (c != line_feed && counts)
            sum += kern(c);
        if (c == carriage_return || i == n - 1) {
            lines->push_back(sum / 2);
            sum = 0;
            ++line_qty;
        }
    }
    const Image* cell = m_letter_image_black ? m_letter_image_black->get_image() : nullptr;
    if (cell && half_height)
        *half_height = cell->GetCelHeight() * line_qty / 2;
}

// One word per line: a break after every blank that follows a letter.
void after_render::break_after_words(g_string* text) const {
    bool seen_letter = false;
    for (int i = 0; i < text->length(); ++i) {
        const unsigned char c = (*text)[i];
        if (is_letter(c)) {
            seen_letter = true;
        } else if (c == blank && seen_letter) {
            text->insert_symbol(i + 1, carriage_return);
            text->insert_symbol(i + 1, line_feed);
            i += 2;
            seen_letter = false;
        }
    }
}

// Joins neighbouring lines of the current text's block while both fit across the circle at
// that height, starting over from the top after every join.
void after_render::fit_into_circle(g_string* text) const {
    const Image* cell = m_letter_image_black->get_image();
    const int ch = cell->GetCelHeight();
    g_array<int> h;
    int hh = 0;
    layout_quest_display(&h, text, &hh);
    const double r2 = double(m_sphere_r) * m_sphere_r;
    for (int j = 0; j + 1 < h.size();) {
        const double dy = double(hh) - double(ch) * j;
        const double limit = dy * dy > r2 ? std::numeric_limits<double>::infinity()
                                          : std::floor(2.0 * std::sqrt(r2 - dy * dy)) - 10.0;
        if (2.0 * h[j] + 2.0 * h[j + 1] >= limit) {
            ++j;
            continue;
        }
        if (!text->remove_line_break(j))
            break;
        layout_quest_display(&h, text, &hh);
        j = 0;
    }
}

// The pen of one draw: the letter pictures, the cell size and the jitter every position moves by.
struct quest_pen {
    Graphics* g;
    Image* letters;
    Image* closed;
    Image* space;
    int space_cel;
    int cw, ch, cels;
    int jx, jy;
    int ab;   // the silhouettes' alpha

    bool has_cel(int f) const { return f >= 0 && f < cels; }
    // Letter cel f stretched into the rectangle, then its silhouette over it.
    void letter(int f, int x, int y, int w, int h, int a) const {
        const Rect box(x + jx, y + jy, w, h);
        g->SetColor(Color(255, 255, 255, a));
        g->DrawImageCelStretched(letters, box, f);
        g->SetColor(Color(0, 0, 0, ab));
        g->DrawImageCelStretched(closed, box, f);
    }
    void blank_mark(int x, int y) const {
        g->SetColor(Color::White);
        g->DrawImageCel(space, x + jx, y + jy, space_cel);
    }
};

void after_render::draw_quest_display(Graphics* g) {
    game* running = m_app ? m_app->get_game() : nullptr;
    gui* ui = running ? running->get_gui() : nullptr;
    if (!g || !ui || !m_space_image || !m_letter_image || !m_letter_image_closed || !m_letter_image_black)
        return;
    const Image* cell = m_letter_image_black->get_image();
    quest_pen pen{g, m_letter_image->get_image(), m_letter_image_closed->get_image(), m_space_image->get_image(), 0,
                  0, 0, 0, 0, 0, 0};
    if (!pen.letters || !pen.closed || !pen.space || !cell || !in_display_group(ui->get_group()))
        return;
    pen.space_cel = m_space_image->m_anim ? m_space_image->m_anim->get_frame(m_app->get_game_time()) : 0;
    pen.cw = cell->GetCelWidth();
    pen.ch = cell->GetCelHeight();
    pen.cels = pen.letters->mNumCols * pen.letters->mNumRows;
    pen.jx = running->get_jitter() ? running->get_jitter()->get_x() : 0;
    pen.jy = running->get_jitter() ? running->get_jitter()->get_y() : 0;
    pen.ab = alpha(m_darken * 255.0f * m_fade * m_blackish_overall_alpha);
    g->SetColorizeImages(true);
    g_array<int> places;
    draw_quest_box(pen, *running, &places);
    draw_current_quest_text(pen, *running, places);
    g->SetColorizeImages(false);
}

// Every quest text in the layout box; the current one's letters only leave their places there.
void after_render::draw_quest_box(const quest_pen& pen, const game& running, g_array<int>* places) const {
    const float ls = m_letter_scale;
    const int cw = pen.cw, ch = pen.ch;
    const int a1 = alpha((1.0f - m_darken) * 255.0f * m_reveal * m_fade);
    g_string s;
    int start = -1, end = -2;
    const int texts = std::min(box_texts, running.get_quest_text_qty());
    for (int i = 0; i < texts; ++i) {
        const char* text = running.get_quest_text(i);
        if (i == m_quest_index)
            start = s.length();
        s.append(text ? text : "");
        if (i == m_quest_index)
            end = s.length() - 1;
    }
    s.unescape_newlines();
    s.to_upper();
    g_string s2;
    g_array<int> widths;
    int w = 0, line_qty = 0;
    for (int i = 0; i < s.length(); ++i) {
        const unsigned char c = s[i];
        s2.append(char(c));
        const bool last = i == s.length() - 1;
        if ((w >= m_bounding_w && c == blank) || last) {
            if (!last) {
                // A character moves one on when it lies at or after the tab.
                const int tab_at = s2.length();
                s2.append(tab);
                if (start >= tab_at)
                    ++start;
                if (end >= tab_at)
                    ++end;
            }
            widths.push_back(w / 2);
            w = 0;
            ++line_qty;
        } else if (c != line_feed && c != carriage_return) {
            w = trunc_to_int(ls * kern(c) + w);
        }
    }
    int x = m_bounding_cx - at(widths, 0);
    int y = trunc_to_int(m_bounding_cy - (ch * line_qty / 2) * m_letter_h_scale);
    for (int i = 0, line = 0; i < s2.length(); ++i) {
        const unsigned char c = s2[i];
        if (c == line_feed || c == carriage_return)
            continue;
        if (c == tab) {
            if (++line >= widths.size())
                break;
            x = m_bounding_cx - widths[line];
            y += trunc_to_int(ch * m_letter_h_scale);
            continue;
        }
        if (c == blank) {
            pen.blank_mark(x, y);
            x = trunc_to_int(ls * kern(c) + x);
            continue;
        }
        const int f = letter_cel(c);
        if (!pen.has_cel(f))
            continue;
        x = trunc_to_int(x - (cw - kern(c)) * 0.5f * ls);
        if (i >= start && i <= end) {
            places->push_back(x);
            places->push_back(y);
        } else {
            pen.letter(f, x, y, trunc_to_int(cw * ls), trunc_to_int(ch * ls), a1);
        }
        x = trunc_to_int(((cw - kern(c)) / 2 + kern(c)) * ls + x);
    }
}

// The current text, a word a line fitted into the circle, each letter flying from its place
// there to its place in the box in its own share of the reveal.
void after_render::draw_current_quest_text(const quest_pen& pen, const game& running, const g_array<int>& places) {
    const float ls = m_letter_scale;
    const int cw = pen.cw, ch = pen.ch;
    const int a2 = alpha((1.0f - m_darken) * 255.0f * m_fade);
    const char* current = running.get_quest_text(m_quest_index);
    g_string t(current ? current : "");
    t.unescape_newlines();
    t.to_upper();
    break_after_words(&t);
    fit_into_circle(&t);
    for (int i = 0; i < t.length(); ++i) {
        if (t[i] == '#') {
            t[i] = line_feed;
            t.insert_symbol(i + 1, carriage_return);
        }
    }
    g_array<int> h;
    int hh = 0;
    layout_quest_display(&h, &t, &hh);
    int x = m_level_x - at(h, 0) + m_offset_x;
    int y = m_offset_y + m_level_y - hh;
    const int n = t.length();
    const float q = n > 0 ? arrival / float(n) : 0.0f;
    bool after_blank = false;
    for (int i = 0, k = 0, line = 0; i < n; ++i) {
        const unsigned char c = t[i];
        if (c == line_feed) {
            if (++line >= h.size())
                break;
            x = m_level_x - h[line] + m_offset_x;
            y += ch;
            after_blank = false;
            continue;
        }
        if (c == blank) {
            if (!after_blank) {
                pen.blank_mark(x, y);
                x += kern(c);
                after_blank = true;
            }
            continue;
        }
        const bool symbol = deprecated(c);
        if (is_letter(c))
            after_blank = false;
        const int f = letter_cel(c);
        if (!pen.has_cel(f))
            continue;
        // A letter without a place in the box (a text past the box's) stays in its block.
        const bool placed = k + 1 < places.size();
        float p = placed ? std::clamp((m_reveal - i * q) / q, 0.0f, 1.0f) : 0.0f;
        float sigma = p * ls + (1.0f - p);
        if (!m_reveal_sound_played && m_reveal > 0.01f) {
            m_app->play_sound(reveal_sound, 0, false);
            m_reveal_sound_played = true;
        }
        int a = a2;
        if (symbol) {
            if (placed) {
                a = alpha(a2 * p);
                p = 1.0f;
                sigma = ls;
            }
        } else {
            x = trunc_to_int(x - (cw - kern(c)) * 0.5f * sigma);
        }
        const int px = placed ? places[k] : x, py = placed ? places[k + 1] : y;
        pen.letter(f, trunc_to_int(px * p + x * (1.0f - p)), trunc_to_int(py * p + y * (1.0f - p)),
                    trunc_to_int(cw * sigma), trunc_to_int(ch * sigma), a);
        if (!symbol)
            x = trunc_to_int(((cw - kern(c)) / 2 + kern(c)) * sigma + x);
        // Every character that has a place in the box moves the index on, symbols too.
        k += 2;
    }
}

} // namespace Sexy
