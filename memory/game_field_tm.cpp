// Construction and destruction of the memory-training field, its level start (the stones of the
// stone map and the deal of the faces) and its level detection (which hints it offers). The
// reads happen in a fixed order: the deal draws from the generator the level's seed starts.
#include "memory/game_field_tm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fields/game_field_local.h"
#include "fields/quest_str.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_collection.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/Widget.h"
#include "platform/app/rt.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

using field_local::interface_of;

namespace {

const char* image_prefix = "Can't find image in game_field_tm: ";
const char* ps_prefix = "Can't find ps in game_field_tm: ";

constexpr int menu_button_id = 7;
constexpr int hint_button_id = 1009;
// The match-3 screen's hint, unfreeze, task-stop and puzzle buttons: off the screen here.
constexpr int parked_button_ids[4] = {1009, 1010, 1011, 1012};
constexpr int parked_at = -1024;
// The news pictures whose short names mean "no news", and the frames that go blank with them.
constexpr int news_picture_ids[2] = {221609, 11072};
constexpr int news_frame_ids[4] = {221632, 19310, 11372, 20300};   // the first two follow picture 0
constexpr int news_name_min = 5;

// A stone pixel is opaque white, all 32 bits set.
constexpr uint32_t stone_pixel = 0xFFFFFFFFu;
// A turn that never ends would leave every click ignored.
constexpr float min_scale_speed = 0.01f;

std::string key(const char* prefix, int i) {
    return std::string(prefix) + std::to_string(i);
}

float at_least(float value, float minimum) {
    return value < minimum ? minimum : value;
}

bool is_usable_pitch(float pitch) {
    return std::isfinite(pitch) && pitch > 1e-6f;
}

const char* image_name_of(const gui_entry* entry) {
    return entry && entry->image_names[0] ? entry->image_names[0]->c_str() : nullptr;
}

void move_entry(gui_entry* e, int x, int y) {
    e->x = x;
    e->y = y;
    if (e->widget)
        e->widget->Resize(x, y, e->widget->mWidth, e->widget->mHeight);
}

} // namespace

game_field* game_field_tm::make(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new game_field_tm(app, level, common, debug);
}

game_field_tm::game_field_tm(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug)
    : game_field(app, level, common, debug) {
    // Only a construction that runs to its end makes the field valid.
    m_valid = false;
    if (!level || !common) {
        log_message(2, "Trying create game_field with NULL xml config objects\n");
        return;
    }
    const int seed = level->get_int("root/random_seed");
    rt::srand(seed < 0 ? win::GetTickCount() : uint32_t(seed));
    read_board(common);
    // The pointer's hit test divides by the stone pitch: a board without one cannot be played.
    if (!is_usable_pitch(m_kernw) || !is_usable_pitch(m_kernh)) {
        g_string line("game_field_tm: the cell pitch root/m_kernw, root/m_kernh of ");
        line << common->get_name() << " is zero or missing, the level is refused\n";
        log_message(2, line.c_str());
        return;
    }
    for (int row = 0; row < m_height; ++row) {
        for (int column = 0; column < m_width; ++column) {
            tm_stone s;
            s.present = true;
            s.x = (float(column) - float(m_width - 1) / 2.0f) * m_kernw;
            s.y = (float(row) - float(m_height - 1) / 2.0f) * m_kernh;
            s.face = 0;
            m_stones.push_back(s);
        }
    }
    m_stone_image = find_resource(common->get_string("root/m_stone_image"), image_prefix, true);
    m_image_lightmap = find_resource(common->get_string("root/bricks/m_image_lightmap"), image_prefix, false);
    read_faces(level, common);
    m_rescale_ps = find_resource(common->get_string("root/train_memory/m_rescale_ps"), ps_prefix, false);
    m_match_ps = find_resource(common->get_string("root/train_memory/m_match_ps"), ps_prefix, false);
    m_match_fly_ps = find_resource(common->get_string("root/train_memory/m_match_fly_ps"), ps_prefix, false);
    if (const char* map = level->get_string("root/m_stone_map"); map && *map)
        m_stone_map = find_resource(map, image_prefix, true);
    m_gui_establishing_bg_time = at_least(common->get_float("root/m_gui_establishing_bg_time"), 1.0f);
    m_gui_establishing_delay = common->get_float("root/m_gui_establishing_delay");
    m_debug_level = debug;
    // A level file without a time limit is played untimed rather than lost at its first frame.
    if (!level->get_string("root/lose_time")) {
        log_message(2, "game_field_tm: root/lose_time is missing, the level is untimed\n");
        set_time_limit(Sexy::game::untimed_time_limit);
    } else {
        set_time_limit(float(level->get_int("root/lose_time")));
    }
    if (m_app)
        m_app->play_music(level->get_string("root/track"));
    m_quest_str = new quest_str(m_app, common->get_int("root/quest_str_x"), common->get_int("root/quest_str_y"),
                                common->get_string("root/quest_str_config"), 0);
    m_sphere_fx = new particle_collection(m_app);
    read_interface_override(level);
    if (const char* hole = level->get_string("root/m_hole_image"); hole && *hole)
        m_hole_image = find_resource(hole, image_prefix, true);
    m_hole_image_x = level->get_int("root/m_hole_image_x");
    m_hole_image_y = level->get_int("root/m_hole_image_y");
    read_look(level, common);
    if (!m_gui_override && !m_debug_level)
        m_establishing_start = now() + m_gui_establishing_delay;
    read_clock(common);
    park_interface();
    m_activate_map = level->get_int("root/m_activate_map") != 0;
    m_perc_start = level->get_float("root/m_perc_start");
    m_perc_end = level->get_float("root/m_perc_end");
    if (level->get_string("root/m_map_scale"))
        m_map_scale = level->get_float("root/m_map_scale");
    if (level->get_string("root/m_map_start_scale"))
        m_map_start_scale = level->get_float("root/m_map_start_scale");
    m_level_start_time = now();
    auto_detect_stuff(level);
    m_valid = true;
}

void game_field_tm::read_board(const xml_config* common) {
    m_width = common->get_int("root/m_width");
    m_height = common->get_int("root/m_height");
    m_kernw = common->get_float("root/m_kernw");
    m_kernh = common->get_float("root/m_kernh");
    m_total_sx = common->get_float("root/m_total_sx");
    m_total_sy = common->get_float("root/m_total_sy");
    m_br_alpha_speed = common->get_float("root/m_br_alpha_speed");
    m_brick_scale_speed = common->get_float("root/train_memory/m_brick_scale_speed");
    if (!(m_brick_scale_speed >= min_scale_speed)) {
        log_message(2, "game_field_tm: root/train_memory/m_brick_scale_speed is below 0.01, 0.01 is used\n");
        m_brick_scale_speed = min_scale_speed;
    }
    m_scale_delay = common->get_float("root/train_memory/m_scale_delay");
}

// One face picture per index; a missing one stays as null so that the others keep theirs.
void game_field_tm::read_faces(const xml_config* level, const xml_config* common) {
    const int n = std::max(std::min(level->get_int("root/artifact_limit"), common->get_int("root/train_memory/face_image_qty")), 0);
    for (int i = 0; i < n; ++i)
        m_face_images.push_back(find_resource(common->get_string(key("root/train_memory/face_image_", i).c_str()), image_prefix, false));
}

void game_field_tm::read_interface_override(const xml_config* level) {
    m_gui_override = m_button_override.apply(interface_of(m_app), level);
}

void game_field_tm::read_look(const xml_config* level, const xml_config* common) {
    if (m_gui_override) {
        m_background_decor = find_resource(common->get_string("root/gui_override/m_background_decor"), image_prefix, true);
        return;
    }
    const char* background = level->get_string("root/m_background");
    m_background = find_resource(background, image_prefix, true);
    m_background_name = new g_string(background);
    m_background_dim = std::clamp(1.0f - common->get_float("root/m_background_luminance"), 0.0f, 1.0f);
    // The bake changes this image's pixels: a later lookup of its name must load it afresh.
    if (m_background && m_background->m_name)
        m_background->m_name->append("_image_renamed");
    m_grid = find_resource(common->get_string("root/m_grid"), image_prefix, true);
    m_gui_grid_dt = common->get_float("root/m_gui_grid_dt");
    m_gui_grid_len = at_least(common->get_float("root/m_gui_grid_len"), 1.0f);
    m_gui_sphere = find_resource(common->get_string("root/m_gui_sphere"), image_prefix, true);
    m_gui_sphere_dt = common->get_float("root/m_gui_sphere_dt");
    m_gui_sphere_len = at_least(common->get_float("root/m_gui_sphere_len"), 1.0f);
    m_gui_sphere_x = common->get_int("root/m_gui_sphere_x");
    m_gui_sphere_y = common->get_int("root/m_gui_sphere_y");
    m_gui_add_sphere_dt = common->get_float("root/m_gui_add_sphere_dt");
    m_gui_add_sphere_len = at_least(common->get_float("root/m_gui_add_sphere_len"), 1.0f);
    m_background_decor = find_resource(common->get_string("root/m_background_decor"), image_prefix, true);
    m_gui_decor_dt = common->get_float("root/m_gui_decor_dt");
    m_gui_decor_len = at_least(common->get_float("root/m_gui_decor_len"), 1.0f);
    for (int k = 0; k < common->get_int("root/m_gui_sphere_fx_qty"); ++k)
        m_sphere_fx->add(common->get_string(key("root/m_gui_sphere_fx_", k).c_str()));
    m_gui_sphere_fx_dt = common->get_float("root/m_gui_sphere_fx_dt");
}

void game_field_tm::read_clock(const xml_config* common) {
    m_field_overall_alpha_speed = common->get_float("root/m_field_overall_alpha_speed");
    m_gui_clock_image = find_resource(common->get_string("root/m_gui_clock_image"), image_prefix, true);
    m_gui_clock_angle_start = common->get_float("root/m_gui_clock_angle_start");
    m_gui_clock_x = common->get_int("root/m_gui_clock_x");
    m_gui_clock_y = common->get_int("root/m_gui_clock_y");
    m_gui_clock_dt = common->get_float("root/m_gui_clock_dt");
    m_gui_clock_len = at_least(common->get_float("root/m_gui_clock_len"), 1.0f);
    m_gui_clock_start_y = common->get_float("root/m_gui_clock_start_y");
}

// The match-3 screen's buttons leave the screen, and without news the news frames go blank;
// each record's place and picture is kept for the destructor.
void game_field_tm::park_interface() {
    gui* ui = interface_of(m_app);
    if (!ui)
        return;
    for (int i = 0; i < 4; ++i) {
        if (gui_entry* e = ui->get_widget_entry(parked_button_ids[i])) {
            m_saved_button_pos[i] = {true, e->x, e->y};
            move_entry(e, parked_at, parked_at);
        }
    }
    bool no_news[2];
    for (int i = 0; i < 2; ++i) {
        const char* picture = image_name_of(ui->get_widget_entry(news_picture_ids[i]));
        no_news[i] = !picture || int(std::string(picture).size()) < news_name_min;
    }
    for (int i = 0; i < 4; ++i) {
        gui_entry* e = ui->get_widget_entry(news_frame_ids[i]);
        const char* name = image_name_of(e);
        if (!name)
            continue;
        m_saved_decor_image[i] = new g_string(name);
        if (no_news[i / 2])
            *e->image_names[0] = "";
    }
}

void game_field_tm::restore_interface() {
    gui* ui = interface_of(m_app);
    if (!ui)
        return;
    for (int i = 0; i < 4; ++i)
        if (gui_entry* e = ui->get_widget_entry(parked_button_ids[i]); e && m_saved_button_pos[i].saved)
            move_entry(e, m_saved_button_pos[i].x, m_saved_button_pos[i].y);
    for (int i = 0; i < 4; ++i)
        if (gui_entry* e = ui->get_widget_entry(news_frame_ids[i]); e && e->image_names[0] && m_saved_decor_image[i])
            *e->image_names[0] = m_saved_decor_image[i]->c_str();
    m_button_override.restore(ui);
    m_gui_override = false;
}

game_field_tm::~game_field_tm() {
    log_message(0, "game_field_tm::~game_field_tm() start\n");
    restore_interface();
    for (g_string*& name : m_saved_decor_image) {
        delete name;
        name = nullptr;
    }
    m_stones.clear();
    release_resources();
    delete m_background_name;
    delete m_sphere_fx;
    delete m_quest_str;
    log_message(0, "game_field_tm::~game_field_tm() end\n");
}

void game_field_tm::release_resources() {
    for (resource_entry** entry : {&m_stone_image, &m_image_lightmap, &m_stone_map, &m_background, &m_background_decor,
                                   &m_grid, &m_gui_sphere, &m_gui_clock_image, &m_rescale_ps, &m_match_ps,
                                   &m_match_fly_ps, &m_hole_image})
        release(*entry);
    for (int i = 0; i < m_face_images.size(); ++i)
        release(m_face_images[i]);
    m_face_images.clear();
}

// Every stone record back at rest, face down and faceless; then the stones of the map, the
// faces, the level clock and the level's name.
void game_field_tm::start_level() {
    for (int i = 0; i < m_stones.size(); ++i) {
        tm_stone& s = m_stones[i];
        const float x = s.x, y = s.y, px = s.pixel_x, py = s.pixel_y;
        s = tm_stone();
        s.x = x;
        s.y = y;
        s.pixel_x = px;
        s.pixel_y = py;
    }
    deal_faces(lay_stones());
    reset_level_timer();
    clear_float_scores();
    m_field_alpha = 0.0f;
    show_name();
}

// The stones of the map's opaque white pixels, the image's top row the board's top row. A map
// whose size is not the board's is used as far as it covers the board; an odd stone, which
// could never be paired, is left out. Both are told in the log, as is a map without stones.
// Answers the number of stones laid.
int game_field_tm::lay_stones() {
    Sexy::MemoryImage* map = m_stone_map ? dynamic_cast<Sexy::MemoryImage*>(m_stone_map->get_image()) : nullptr;
    const uint32_t* bits = map ? map->GetBits() : nullptr;
    const char* map_name = m_stone_map && m_stone_map->m_name ? m_stone_map->m_name->c_str() : "";
    int laid = 0, last = -1;
    if (bits) {
        const int w = map->GetWidth(), h = map->GetHeight();
        if (w != m_width || h != m_height) {
            g_string line("game_field_tm: the stone map ");
            line << map_name << " is " << w << " x " << h << " pixels, the board " << m_width << " x " << m_height
                 << "; it is used as far as it covers the board\n";
            log_message(2, line.c_str());
        }
        for (int py = 0; py < std::min(h, m_height); ++py) {
            for (int px = 0; px < std::min(w, m_width); ++px) {
                if (bits[py * w + px] != stone_pixel)
                    continue;
                last = index_of(px, m_height - 1 - py);
                m_stones[last].present = true;
                ++laid;
            }
        }
    }
    if (laid % 2 != 0) {
        g_string line("game_field_tm: the stone map ");
        line << map_name << " has an odd number of stones (" << laid << "); the last one is left out\n";
        log_message(2, line.c_str());
        m_stones[last].present = false;
        --laid;
    }
    if (laid == 0) {
        g_string line("game_field_tm: the level ");
        line << (m_level_file ? m_level_file->c_str() : "") << " has no stones; it is won as soon as it starts\n";
        log_message(2, line.c_str());
    }
    return laid;
}

// Pair by pair: a face (never the previous pair's when there are two or more), given to the first
// faceless stone in index order and to the first faceless stone from a random start on.
void game_field_tm::deal_faces(int stones) {
    const int pairs = stones / 2, faces = m_face_images.size();
    if (pairs > 0 && faces < 1) {
        // Stones that can never pair would hold the level until its clock ran out.
        log_message(2, "game_field_tm: the level has stones but no face pictures (root/artifact_limit, "
                       "root/train_memory/face_image_qty); the stones are taken off the board\n");
        for (int i = 0; i < m_stones.size(); ++i)
            m_stones[i].present = false;
        return;
    }
    auto faceless = [this](int i) { return m_stones[i].present && m_stones[i].face < 0; };
    int prev = -1;
    for (int pair = 0; pair < pairs; ++pair) {
        int f = rt::rand() * faces / 32767;
        if (f == prev)
            ++f;
        while (f > faces - 1)
            f -= faces;
        f = std::clamp(f, 0, faces - 1);
        for (int i = 0; i < m_stones.size(); ++i)
            if (faceless(i)) {
                m_stones[i].face = f;
                break;
            }
        prev = f;
        // The r-th present stone in index order, counted from 1, starts the search for the second.
        const int r = std::clamp(rt::rand() * pairs / 32767 + pairs, 0, stones - 1);
        int start = 0, count = 0;
        for (int i = 0; i < m_stones.size(); ++i) {
            if (!m_stones[i].present)
                continue;
            start = i;
            if (++count >= r)
                break;
        }
        for (int k = 0; k < m_stones.size(); ++k) {
            const int i = (start + k) % m_stones.size();
            if (faceless(i)) {
                m_stones[i].face = f;
                break;
            }
        }
    }
}

// The level's name as the subtitle (each "#" two blanks) and in the letters (each "#" a line
// break), every letter open.
void game_field_tm::show_name() {
    g_string subtitle(m_name ? m_name->c_str() : "");
    subtitle.hashes_to_newline_escapes();
    subtitle.newline_escapes_to_blanks();
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (game) {
        game->set_subtitle(subtitle.c_str());
        game->clear_gmsg();
    }
    g_string letters(m_name ? m_name->c_str() : "");
    letters.hashes_to_newline_escapes();
    letters.unescape_newlines();
    letters.to_upper();
    if (m_quest_str) {
        m_quest_str->set_text(letters.c_str(), false);
        m_quest_str->set_show_open(true);
    }
}

void game_field_tm::auto_detect_stuff(const xml_config* level) {
    const user_profile* user = current_user();
    const int n = m_quest_str_text_num;
    if (!user || !level || !m_level_file || !m_next_level || !m_prev_level)
        return;
    const g_array<uint8_t>* completed = user->completed_level;
    if (!completed || n < 0 || n >= completed->size()) {
        g_string line("game_field_tm: the level number ");
        line << n << " has no place in the player's list of won levels\n";
        log_message(2, line.c_str());
        return;
    }
    if ((*completed)[n] != 0)
        return;
    // A level outside the chain names no previous level.
    bool early = false;
    if (m_prev_level->length() > 0) {
        const xml_config previous(m_prev_level->c_str());
        early = previous.is_valid() && previous.get_int("root/quest_str_text_num") < 5;
    }
    for (int i = 0; i < m_tutorial_events.size(); ++i) {
        if (i < first_tutorial_event || i > last_tutorial_event)
            m_tutorial_events[i].enabled = false;
        else if (early)
            m_tutorial_events[i].enabled = true;
    }
}

const char* game_field_tm::get_background_image() {
    return m_background_name && m_background_name->length() > 0 ? m_background_name->c_str() : nullptr;
}

void game_field_tm::reset_level_start_time() {
    if (!m_gui_override)
        m_establishing_start = now() + m_gui_establishing_delay;
    m_level_start_time = now();
}

resource_entry* game_field_tm::find_resource(const char* name, const char* prefix, bool line_end) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry ? registry->find(name ? name : "") : nullptr;
    if (!entry) {
        g_string line(prefix);
        line << (name ? name : "");
        if (line_end)
            line << "\n";
        log_message(2, line.c_str());
    }
    return entry;
}

void game_field_tm::release(resource_entry*& entry) {
    if (entry)
        if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
            registry->release(entry);
    entry = nullptr;
}

user_profile* game_field_tm::current_user() const {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    return profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
}

void game_field_tm::play_sound(int id) const {
    if (m_app)
        m_app->play_sound(id, 0, false);
}

float game_field_tm::now() const {
    return field_local::game_time(m_app);
}
