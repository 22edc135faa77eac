/*
 * Lays out a quest text in rows centred on (m_x, m_y), tracks each letter from closed to open, and
 * draws the rows. set_text builds the letters and row widths through layout; pick_letter_for_board
 * or hit_letter marks a letter as placed, open_letter or hit_letter starts its flight, and update
 * lands and opens it. The flight's target is written by draw_letters, so update and hit_letter use
 * the position of the last draw. When no countable letter is closed, update starts the end effects
 * and raises m_end_progress.
 */
#include "fields/quest_str.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "fields/game_field_local.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_collection.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"

namespace {

// A row break needs both codes: layout closes a row's width at the carriage return, while
// draw_letters moves to the next row at the line feed.
constexpr uint8_t line_feed = 10;
constexpr uint8_t carriage_return = 13;
constexpr uint8_t space = 32;
// One table entry for each byte value, so a uint8_t symbol is always a valid index into a full
// table.
constexpr int codes = 256;

std::string code_key(const char* prefix, int c) {
    return std::string(prefix) + std::to_string(c);
}

int frame_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

int cel_count(const Sexy::Image* image) {
    return image ? image->mNumRows * image->mNumCols : 0;
}

} // namespace

quest_str::quest_str(Sexy::app* app, int x, int y, const char* config_file, int ao) : m_app(app), m_x(x), m_y(y) {
    if (app)
        m_end_psc = new particle_collection(app);
    xml_config tree(config_file ? config_file : "");
    if (tree.is_valid()) {
        // At least 1, because update divides by it.
        m_fly_time = std::max(tree.get_int("root/fly_time"), 1);
        m_closed_alpha = std::clamp(int(tree.get_float("root/closed_alpha") * 255.0f), 0, 255);
        const int default_kern = tree.get_int("root/default_kern_w");
        // A custom width below 1 counts as not given, so a symbol cannot be set to zero width this
        // way while the default is positive.
        for (int c = 0; c < codes; ++c) {
            const int own = tree.get_int(code_key("root/custom_kern_w_", c).c_str());
            m_kern_w.push_back(own < 1 ? default_kern : own);
        }
        m_sphere_r = tree.get_float("root/sphere_r");
        m_blackish_speed = tree.get_float("root/blackish_speed");
        m_space_image = find_image(tree.get_string("root/space_image"));
        m_letter_image = find_image(tree.get_string("root/letter_image"));
        m_letter_image_closed = find_image(tree.get_string("root/letter_image_closed"));
        m_letter_image_black = find_image(tree.get_string("root/letter_image_black"));
        m_carrier_image = find_image(tree.get_string("root/carrier_image"));
        m_fly_ps_0 = find_particles(tree.get_string("root/fly_ps_0"));
        m_fly_ps_1 = find_particles(tree.get_string("root/fly_ps_1"));
        m_place_ps = find_particles(tree.get_string("root/place_ps"));
        const int end_psc_qty = tree.get_count("root/end_psc_qty", xml_config::numbered::attributes, "end_psc_");
        for (int i = 0; m_end_psc && i < end_psc_qty; ++i)
            m_end_psc->add(tree.get_string(code_key("root/end_psc_", i).c_str()));
        m_common_closed_letter = find_image(tree.get_string("root/common_closed_letter"));
        m_mode = tree.get_int("root/mode");
        m_image_qty = tree.get_int("root/image_qty");
        m_base_closed_image = find_image(tree.get_string("root/base_closed_image"));
        // Both symbol tables are created only for a valid configuration, so their readers test
        // them for null first.
        m_frame_from_symbol = new g_array<int>();
        m_depr_symbol = new g_array<bool>();
        // The file numbers frames from 1. An entry of 0 becomes -1, which draw_letters takes as a
        // symbol without a picture.
        for (int c = 0; c < codes; ++c)
            m_frame_from_symbol->push_back(tree.get_int(code_key("root/frame_from_symbol/", c).c_str()) - 1);
        for (int c = 0; c < codes; ++c)
            m_depr_symbol->push_back(tree.get_int(code_key("root/depr_symbol/", c).c_str()) != 0);
    }
    m_ao = ao;
}

quest_str::~quest_str() {
    // Must come before the letters are cleared: they hold the handles by which running flight
    // effects are found.
    stop_effects();
    m_letters.clear();
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        for (resource_entry* entry : {m_space_image, m_letter_image, m_letter_image_closed, m_letter_image_black,
                                      m_carrier_image, m_fly_ps_0, m_fly_ps_1, m_place_ps, m_common_closed_letter,
                                      m_base_closed_image})
            if (entry)
                registry->release(entry);
    delete m_frame_from_symbol;
    delete m_depr_symbol;
    delete m_end_psc;
    if (m_app)
        m_app->stop_sound(sound_flying);
}

// A failed lookup is logged and gives null, and the code that uses the pictures checks for that.
// What is found here is released in the destructor.
resource_entry* quest_str::find_image(const char* name) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry && name ? registry->find(name) : nullptr;
    if (!entry) {
        g_string line("Can't find image in quest_str: ");
        line << (name ? name : "");
        log_message(2, line.c_str());
    }
    return entry;
}

resource_entry* quest_str::find_particles(const char* name) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry && name ? registry->find(name) : nullptr;
    if (!entry) {
        g_string line("Can't find particle system in quest_str: ");
        line << (name ? name : "");
        log_message(2, line.c_str());
    }
    return entry;
}

float quest_str::now() const {
    return field_local::game_time(m_app);
}

// Decides which symbols have to be won. Breaks, spaces and deprecated symbols stay closed for
// good, so any count or choice of letters has to pass through this test or the text could never be
// finished.
bool quest_str::is_countable(uint8_t symbol) const {
    if (symbol == line_feed || symbol == carriage_return || symbol == space)
        return false;
    return !(m_depr_symbol && (*m_depr_symbol)[symbol]);
}

// The table is empty when no configuration was read; the width is then 0.
int quest_str::advance_of(uint8_t symbol) const {
    return symbol < m_kern_w.size() ? m_kern_w[symbol] : 0;
}

// The manager is asked first because a system may have ended by itself. The handle is reset in any
// case, so start_flight can fill it again.
void quest_str::remove_flight_effects(quest_letter& letter) {
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    for (ps_ref* ps : {&letter.ps_0, &letter.ps_1}) {
        if (manager && *ps && manager->contains(*ps))
            manager->remove(*ps);
        *ps = ps_ref();
    }
}

void quest_str::stop_effects() {
    for (int i = 0; i < m_letters.size(); ++i)
        remove_flight_effects(m_letters[i]);
}

// Rebuilds everything from the text, so the state of all letters is lost and they must be opened
// or placed after the last call. Running flights are stopped first, while their handles still
// exist.
void quest_str::layout(const char* text) {
    for (int i = 0; i < m_letters.size(); ++i)
        remove_flight_effects(m_letters[i]);
    if (m_app)
        m_app->stop_sound(sound_flying);
    std::string characters;
    // Mode 1 ignores the text and names its pictures by letters: an m_image_qty of 3 gives "ABC".
    // Any other mode than 0 and 1 leaves the list empty.
    if (m_mode == 0) {
        g_string upper(text);
        upper.to_upper();
        characters = upper.c_str();
    } else if (m_mode == 1) {
        for (int i = 0; i < m_image_qty; ++i)
            characters += char('A' + i);
    }
    m_letters.clear();
    for (const char c : characters) {
        quest_letter letter;
        letter.symbol = uint8_t(c);
        m_letters.push_back(letter);
        rt::rand();   // drawn and not kept: the levels' fixed seeds count on it
    }

    m_end_progress = 0.0f;
    m_line_half_w.clear();
    const int n = int(characters.size());
    int width = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t c = uint8_t(characters[size_t(i)]);
        if (c == line_feed)
            continue;
        if (c == carriage_return || i == n - 1) {
            // The row's last character is added here, since it does not reach the sum below. "AB"
            // with advances 30 and 20 gives (30 + 20) / 2 = 25; a carriage return is not countable
            // and adds 0.
            m_line_half_w.push_back((width + (is_countable(c) ? advance_of(c) : 0)) / 2);
            width = 0;
            continue;
        }
        // Trailing spaces and deprecated characters of a line add nothing to its width.
        bool letter_follows = false;
        // The search begins at the character itself, so a letter finds itself at once and a space
        // counts only when a letter comes after it in the row.
        for (int j = i; j < n && uint8_t(characters[size_t(j)]) != carriage_return && !letter_follows; ++j)
            letter_follows = is_countable(uint8_t(characters[size_t(j)]));
        if (letter_follows)
            width += advance_of(c);
    }
    if (Sexy::Image* black = m_letter_image_black ? m_letter_image_black->get_image() : nullptr)
        m_half_height = black->GetCelHeight() * m_line_half_w.size() / 2;
}

// Changes the text in stages and lays it out again after each one, because joining rows needs the
// current half widths. layout draws a random number for each character, so the number of passes
// made here is part of the sequence a seeded level relies on.
void quest_str::set_text(const char* text, bool wrap) {
    if (!wrap) {
        layout(text);
        return;
    }
    Sexy::Image* black = m_letter_image_black ? m_letter_image_black->get_image() : nullptr;
    // Without the silhouettes' cell size the letters are laid out in one line, unwrapped: a level
    // is never won for want of letters.
    if (!black) {
        layout(text);
        return;
    }
    // Every word with a letter ends its own line.
    std::string copy = text ? text : "";
    bool word = false;
    for (size_t i = 0; i < copy.size(); ++i) {
        const uint8_t c = uint8_t(copy[i]);
        if (is_countable(c)) {
            word = true;
        } else if (c == space && word) {
            // The break goes in as a two-character escape, which is turned into a real one below,
            // and i steps over it. Clearing `word` keeps a run of spaces from adding more breaks.
            copy.insert(i + 1, "\\n");
            i += 2;
            word = false;
        }
    }
    g_string lines(copy.c_str());
    lines.unescape_newlines();
    copy = lines.c_str();
    layout(copy.c_str());

    // Neighbouring lines are joined while both fit the chord of the circle at the upper one's top.
    const int line_h = black->GetCelHeight();
    for (int k = 0; k < m_line_half_w.size() - 1;) {
        // Height of row k's top above the centre. With m_sphere_r 100, m_half_height 60 and k = 0
        // the half chord is sqrt(10000 - 3600) = 80, so the limit is 160 - 10 = 150; half widths
        // of 40 and 30 make 140 and the rows are joined.
        const float d = float(m_half_height - line_h * k);
        const float square = m_sphere_r * m_sphere_r - d * d;
        // A line above the circle has no chord and is never joined.
        const bool fits = square >= 0.0f &&
                          2 * m_line_half_w[k] + 2 * m_line_half_w[k + 1] < int(2.0f * std::sqrt(square)) - 10;
        if (!fits) {
            ++k;
            continue;
        }
        g_string joined(copy.c_str());
        if (!joined.remove_line_break(k))
            break;
        copy = joined.c_str();
        layout(copy.c_str());
        // A join changes m_half_height and with it the chord at each row, so rows that did not fit
        // before may fit now and the test starts again from the top.
        k = 0;
    }

    // A "#" of the text breaks the line there.
    for (size_t i = 0; i < copy.size(); ++i)
        if (copy[i] == '#') {
            // One character becomes two, line feed then carriage return, and i moves on to the
            // second. "A#B" ends as A, line feed, carriage return, B.
            copy[i] = char(carriage_return);
            copy.insert(i, 1, char(line_feed));
            ++i;
        }
    layout(copy.c_str());

    const int count = m_letters.size();
    // For an empty text this is -1 or less, so the loop, which divides by count, does not run.
    const int n = std::min(m_ao, count - 1);
    for (int t = 0; t < n; ++t) {
        // Scales the draw to an index: with count 5, a draw of 16384 gives 2. A draw of 32767
        // would give 5, one past the end, and is clamped to 4. The 64-bit product cannot overflow.
        const int r = std::clamp(int(int64_t(rt::rand()) * count / 32767), 0, count - 1);
        // Walks on from r, around the end of the list, to the next letter that is still closed.
        // Marking it as placed as well as open keeps it from being handed to the board.
        for (int k = 0; k < count; ++k) {
            quest_letter& letter = m_letters[(r + k) % count];
            if (is_countable(letter.symbol) && letter.closed) {
                letter.closed = false;
                letter.placed = true;
                break;
            }
        }
    }
}

// Reserves a letter for the board and returns its symbol, or -1 when none is left. If the random
// pick is not free, the search starts from the beginning of the text, not from the pick. The
// caller gets no index: open_letter later finds the letter by its symbol.
int quest_str::pick_letter_for_board() {
    const int count = m_letters.size();
    if (count == 0)
        return -1;
    auto free = [this](const quest_letter& l) { return l.closed && !l.placed && is_countable(l.symbol); };
    const int r = std::clamp(int(int64_t(rt::rand()) * count / 32767), 0, count - 1);
    int taken = free(m_letters[r]) ? r : -1;
    for (int i = 0; taken < 0 && i < count; ++i)
        if (free(m_letters[i]))
            taken = i;
    if (taken < 0)
        return -1;
    m_letters[taken].placed = true;
    return m_letters[taken].symbol;
}

// (x, y) is the centre of the flying letter; draw_letters takes off half the picture's size.
void quest_str::start_flight(quest_letter& letter, int x, int y, bool instant) {
    letter.flying = true;
    letter.start_x = float(x);
    letter.start_y = float(y);
    if (instant) {
        letter.progress = 1.0f;
        // Dated back by a whole flight, because update works out the progress from fly_start and
        // would otherwise begin the flight at 0. The letter then lands by the same path as the
        // others, without flight effects.
        letter.fly_start = now() - float(m_fly_time);
        return;
    }
    letter.progress = 0.0f;
    letter.fly_start = now();
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    if (!manager)
        return;
    if (!manager->contains(letter.ps_0))
        letter.ps_0 = ps_ref(m_app->start_particle_effect(m_fly_ps_0, float(x), float(y), false));
    if (!manager->contains(letter.ps_1))
        letter.ps_1 = ps_ref(m_app->start_particle_effect(m_fly_ps_1, float(x), float(y), false));
}

// Equal symbols are interchangeable: the first placed one in text order is opened. Letters already
// in flight are passed over, so two equal letters collected together fly to two different places.
void quest_str::open_letter(int symbol, int x, int y, bool instant) {
    for (int i = 0; i < m_letters.size(); ++i) {
        quest_letter& letter = m_letters[i];
        if (letter.symbol == symbol && letter.closed && letter.placed && !letter.flying) {
            start_flight(letter, x, y, instant);
            return;
        }
    }
}

// Opens the first letter that has not been given to the board, and marks it as placed so that
// pick_letter_for_board cannot choose it too. False means that no such letter is left or an out
// pointer is null; without the letter picture the out values are not written.
bool quest_str::hit_letter(int x, int y, int* out_x, int* out_y, bool instant) {
    if (!out_x || !out_y)
        return false;
    for (int i = 0; i < m_letters.size(); ++i) {
        quest_letter& letter = m_letters[i];
        if (!letter.closed || !is_countable(letter.symbol) || letter.flying || letter.placed)
            continue;
        start_flight(letter, x, y, instant);
        letter.placed = true;
        if (Sexy::Image* image = m_letter_image ? m_letter_image->get_image() : nullptr) {
            *out_x = int(letter.target_x + float(image->GetCelWidth()) / 2.0f);
            *out_y = int(letter.target_y + float(image->GetCelHeight()) / 2.0f);
        }
        return true;
    }
    return false;
}

void quest_str::update(float steps) {
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    for (int i = 0; i < m_letters.size(); ++i) {
        quest_letter& letter = m_letters[i];
        if (!letter.flying)
            continue;
        // Taken from the game clock, not from steps: with m_fly_time 800, a letter that started
        // 200 units ago is at 0.25.
        letter.progress = (now() - letter.fly_start) / float(m_fly_time);
        if (letter.progress < 1.0f)
            continue;
        letter.progress = 1.0f;
        letter.flying = false;
        // From here on get_closed_qty leaves the letter out, so the check after the loop can see
        // the last landing in the same update.
        letter.closed = false;
        remove_flight_effects(letter);
        if (Sexy::Image* image = m_letter_image ? m_letter_image->get_image() : nullptr) {
            if (m_app && manager)
                m_app->start_particle_effect(m_place_ps, letter.target_x + float(image->GetCelWidth() / 2),
                                             letter.target_y + float(image->GetCelHeight() / 2), false);
            if (m_app)
                m_app->play_sound(sound_landed, 0, false);
        }
        // Stops the sound even when other letters are still flying; draw_letters starts it again
        // for those.
        if (m_app)
            m_app->stop_sound(sound_flying);
    }
    // Also true for a text without countable letters, which counts as finished at once.
    if (get_closed_qty() < 1) {
        // The effects start while the progress is still at zero. The line below raises it, which
        // keeps later updates from starting them again, so this depends on a positive
        // m_blackish_speed.
        if (m_end_progress <= 0.00001f && m_end_psc)
            m_end_psc->start(float(m_x), float(m_y));
        m_end_progress = std::clamp(m_end_progress + m_blackish_speed * steps, 0.0f, 1.0f);
    }
}

// A letter in flight is still closed and is counted, so the ending waits until it has landed.
int quest_str::get_closed_qty() const {
    int n = 0;
    for (int i = 0; i < m_letters.size(); ++i)
        n += m_letters[i].closed && is_countable(m_letters[i].symbol);
    return n;
}

int quest_str::get_flying_qty() const {
    int n = 0;
    for (int i = 0; i < m_letters.size(); ++i)
        n += m_letters[i].flying;
    return n;
}

resource_entry* quest_str::get_closed_image() const {
    return m_mode == 1 ? m_base_closed_image : m_letter_image;
}

// The mask keeps any int inside the table. -1 stands for no picture, as it does without a table.
int quest_str::get_symbol_frame(int symbol) const {
    if (!m_frame_from_symbol)
        return -1;
    return (*m_frame_from_symbol)[symbol & 0xFF];
}

void quest_str::draw(Sexy::Graphics* g) {
    if (m_mode == 0)
        draw_letters(g);
}

// Does more than draw: it stores the closed letters' targets, moves the flight effects and starts
// or stops the flying sound. If one of the pictures or the frame table is missing, none of this
// happens.
void quest_str::draw_letters(Sexy::Graphics* g) {
    Sexy::Image* space_image = m_space_image ? m_space_image->get_image() : nullptr;
    Sexy::Image* letters = m_letter_image ? m_letter_image->get_image() : nullptr;
    Sexy::Image* carrier = m_carrier_image ? m_carrier_image->get_image() : nullptr;
    Sexy::Image* black = m_letter_image_black ? m_letter_image_black->get_image() : nullptr;
    Sexy::Image* closed = m_common_closed_letter ? m_common_closed_letter->get_image() : nullptr;
    if (!g || m_letters.size() == 0 || !space_image || !letters || !carrier || !black || !closed ||
        !(m_letter_image_closed && m_letter_image_closed->get_image()) || !m_frame_from_symbol)
        return;
    int jx = 0, jy = 0;
    if (const jitter* j = m_app && m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr) {
        jx = j->get_x();
        jy = j->get_y();
    }
    const int W = black->GetCelWidth(), H = black->GetCelHeight();
    const int w = letters->GetCelWidth(), h = letters->GetCelHeight();
    const int a = std::clamp(int(m_alpha * 255.0f), 0, 255);
    const float t = now();
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    const gui* ui = field_local::interface_of(m_app);
    int line = 0;
    int x = m_x - get_line_half_width(0), y = m_y - m_half_height;
    bool after_space = false;
    g->SetColorizeImages(true);
    for (int i = 0; i < m_letters.size(); ++i) {
        quest_letter& letter = m_letters[i];
        g->SetColor(Sexy::Color(255, 255, 255, 255));
        const uint8_t c = letter.symbol;
        if (c == line_feed) {
            // Ends the drawing when the text has more line feeds than layout measured rows.
            if (++line >= m_line_half_w.size())
                break;
            x = m_x - get_line_half_width(line);
            y += H;
            after_space = false;
            continue;
        }
        if (c == space) {
            // A row of spaces shows and takes the room of one.
            if (!after_space) {
                g->DrawImageCel(space_image, x + jx, y + jy, frame_of(m_space_image, t));
                x += advance_of(c);
                after_space = true;
            }
            continue;
        }
        if (m_depr_symbol && (*m_depr_symbol)[c])
            continue;
        after_space = false;
        // A symbol without a cel in the letter picture is skipped and takes no room in the row.
        const int f = (*m_frame_from_symbol)[c];
        if (f < 0 || f >= cel_count(letters))
            continue;
        const int k = advance_of(c);
        // The cell is W wide but the row advances by k, so the cell is centred on its advance.
        // With W 60 and k 40, s is 10: from x = 100 the cell is drawn at 90, and the step at the
        // end of the loop brings x to 140.
        const int s = (W - k) / 2;
        x -= s;
        if (letter.closed && !m_show_open) {
            g->SetColor(Sexy::Color(255, 255, 255, std::clamp(int(float(m_closed_alpha) * m_alpha), 0, 255)));
            g->DrawImageCel(closed, x + jx, y + jy, frame_of(m_common_closed_letter, t));
            g->SetColor(Sexy::Color(255, 255, 255, 255));
            // Centres the letter picture in its cell. The screen shake is left out of the stored
            // target and added when drawing, so a shake does not shift the landing point.
            letter.target_x = float(x + W / 2 - w / 2);
            letter.target_y = float(y + H / 2 - h / 2);
            if (letter.flying) {
                const float p = letter.progress;
                const float sx = letter.start_x - float(w / 2), sy = letter.start_y - float(h / 2);
                // Bends the straight line into an arc that is zero at both ends. Halfway, q is 1
                // and the letter is 150 pixels left of the line and 75 below it: from sx 100 to a
                // target at 500, px is 300 - 150 = 150.
                const float q = float(std::sin(p * std::numbers::pi));
                const float px = sx + p * (letter.target_x - sx) - 150.0f * q;
                const float py = sy + p * (letter.target_y - sy) + 75.0f * q;
                const float cx = px + float(w / 2 + jx), cy = py + float(h / 2 + jy);
                const struct {
                    ps_ref ps;
                    bool drag;
                    const resource_entry* entry;
                } flights[2] = {{letter.ps_0, true, m_fly_ps_0}, {letter.ps_1, false, m_fly_ps_1}};
                for (const auto& flight : flights) {
                    if (!manager || !manager->contains(flight.ps))
                        continue;
                    flight.ps.get()->move_to(cx, cy, flight.drag);
                    // Custom-rendered effects are drawn here, ahead of the carrier and the letter,
                    // so they lie beneath both.
                    if (flight.entry && flight.entry->m_custom_render)
                        flight.ps.get()->draw(g);
                }
                g->DrawImageCel(carrier, int(cx) - carrier->GetCelWidth() / 2, int(cy) - carrier->GetCelHeight() / 2,
                                frame_of(m_carrier_image, t));
                g->DrawImageCel(letters, int(px) + jx, int(py) + jy, f);
                if (m_app) {
                    // The sound is kept going only while the play screen's group is shown. On
                    // another screen it is stopped, and the first draw after the return starts it
                    // again.
                    if (ui && ui->get_group() == field_local::play_group) {
                        if (!m_app->is_sound_playing(sound_flying))
                            m_app->play_sound(sound_flying, 0, true);
                    } else {
                        m_app->stop_sound(sound_flying);
                    }
                }
            }
        } else {
            // Also taken by closed letters while m_show_open is set; their targets are then not
            // updated and their flight is not drawn. The silhouette uses the same cel index as the
            // letter, so the two sheets must be arranged alike.
            g->SetColor(Sexy::Color(255, 255, 255, a));
            g->DrawImageCelStretched(letters, Sexy::Rect(x + jx, y + jy, W, H), f);
            g->DrawImageCel(black, x + jx, y + jy, f);
        }
        x += k + s;
    }
    // Switched off again so that the colour set last does not tint what the caller draws next.
    g->SetColorizeImages(false);
}
