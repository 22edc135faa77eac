#include "shell/profiles/profile_manager.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/core/user_folders.h"
#include "foundation/xml/xml_config.h"
#include "platform/app/SexyAppBase.h"
#include "platform/app/rt.h"
#include "shell/profiles/level_files.h"
#include "shell/profiles/user_list.h"
#include "shell/profiles/user_profile.h"

namespace {

const char empty_score_name[] = "--empty--";

std::string indexed(const char* prefix, int k) {
    return prefix + std::to_string(k);
}

template <class T>
void fill(g_array<T>& array, int n, T value) {
    array.resize(n);
    for (int k = 0; k < array.size(); ++k)
        array[k] = value;
}

template <class T>
g_array<T>* filled(int n, T value) {
    auto* array = new g_array<T>;
    fill(*array, n, value);
    return array;
}


// The elements "user_" + digits directly under "root": their number, and the first element of
// each name "user_<u>" for u below qty, as the path "root/user_<u>/" would find it (null where
// there is none). One pass, so that a file of many profiles reads in linear time.
int profile_elements(const xml_config& tree, int qty, std::vector<const xml_node_link*>& by_index) {
    const xml_node_link* root = tree.find_node("root/");
    by_index.assign(size_t(qty > 0 ? qty : 0), nullptr);
    int n = 0;
    for (const xml_node_link* e = root ? root->node->children->head : nullptr; e; e = e->next) {
        const char* name = e->node->name->c_str();
        if (std::strncmp(name, "user_", 5) != 0 || !name[5])
            continue;
        const char* digit = name + 5;
        int64_t u = 0;
        while (*digit >= '0' && *digit <= '9') {
            u = u < INT32_MAX ? u * 10 + (*digit - '0') : u;
            ++digit;
        }
        if (*digit)
            continue;
        ++n;
        // "user_07" is no name the path "root/user_7/" finds.
        if (u < qty && (name[5] != '0' || !name[6]) && !by_index[size_t(u)])
            by_index[size_t(u)] = e;
    }
    return n;
}

// Builds one element's attributes in the order they are added.
class element_writer {
public:
    element_writer(xml_config& tree, xml_node_link* element) : m_tree(tree), m_element(element) {}

    void text(const std::string& key, const g_string* value) {
        g_string stored(value ? value->c_str() : "");
        profile_manager::make_storable(stored);
        m_tree.create_attribute(m_element, key.c_str(), stored.c_str());
    }
    void integer(const std::string& key, int value) {
        m_tree.create_attribute(m_element, key.c_str(), g_string(value).c_str());
    }
    void number(const std::string& key, float value) {
        g_string text;
        text.append(value);
        m_tree.create_attribute(m_element, key.c_str(), text.c_str());
    }
    void flag(const std::string& key, bool value) { integer(key, value ? 1 : 0); }
    // One attribute per entry the array holds now, prefix + k.
    template <class T>
    void entries(const char* prefix, const g_array<T>* array) {
        for (int k = 0; array && k < array->size(); ++k)
            integer(indexed(prefix, k), int((*array)[k]));
    }

private:
    xml_config& m_tree;
    xml_node_link* m_element;
};

// A text from the file for a log line, quoted, and cut short when it is long.
std::string quoted(const char* text) {
    constexpr size_t shown_length = 64;
    const std::string_view value = text ? text : "";
    if (value.size() <= shown_length)
        return "'" + std::string(value) + "'";
    return "'" + std::string(value.substr(0, shown_length)) + "...' (" + std::to_string(value.size()) +
           " characters)";
}

// A volume outside 0 to 1 (a file edited by hand or damaged) is held to that range, with an error
// line; anything that is not a number reads as silence.
float volume_in_range(float volume, int u, const char* key, const char* file) {
    if (volume >= 0.0f && volume <= 1.0f)
        return volume;
    const float held = volume > 1.0f ? 1.0f : 0.0f;
    g_string line("Profile volume root/user_");
    line << u << "/" << key << " ";
    line.append(volume);
    line << " in " << file << " is outside 0 to 1, using ";
    line.append(held);
    line << "\n";
    log_message(2, line.c_str());
    return held;
}

// Holds one profile's values to the ranges the game works in: each value outside its range is
// mended with one error line naming the key and the file. The profiles only a count gives (no
// element in the file) are mended without a word: the file's damage is told once for them.
class range_guard {
public:
    range_guard(const char* file, int u, bool tell) : m_file(file), m_u(u), m_tell(tell) {}

    // `found` is the file's text of the value, shown in the line.
    int hold(const char* key, int value, int low, int high, const char* found) {
        if (value >= low && value <= high)
            return value;
        const int held = value > high ? high : low;
        mend(key, outside(found, std::to_string(low), std::to_string(high)), std::to_string(held));
        return held;
    }
    float hold(const char* key, float value, float low, float high, const char* found) {
        if (value >= low && value <= high)   // also false for a value that is not a number
            return value;
        const float held = value > high ? high : low;
        mend(key, outside(found, shown(low), shown(high)), shown(held));
        return held;
    }
    void mend(const char* key, const std::string& what, const std::string& used) {
        ++m_mended;
        if (!m_tell)
            return;
        g_string line("Profile value root/user_");
        line << m_u << "/" << key << " in " << m_file << " " << what.c_str() << ", using " << used.c_str() << "\n";
        log_message(2, line.c_str());
    }
    bool mended() const { return m_mended > 0; }

private:
    static std::string outside(const char* found, const std::string& low, const std::string& high) {
        return quoted(found) + " is outside " + low + " to " + high;
    }
    static std::string shown(float value) {
        g_string text;
        text.append(value);
        return text.c_str();
    }

    const char* m_file;
    int m_u;
    bool m_tell;
    int m_mended = 0;
};

g_array<score_entry>* default_table(int rows, const char* name, int step) {
    auto* table = new g_array<score_entry>;
    for (int i = 0; i < rows; ++i)
        table->push_back(score_entry{new g_string(name), (rows - i) * step});
    return table;
}

} // namespace

// The attributes of one element of the profile file, read as xml_config reads the attribute a
// path names (the first of a name counts); a missing element or attribute reads as null, 0 or 0.0
// and is counted. They are indexed once, so an element with many keys reads in linear time.
class profile_manager::element_values {
public:
    element_values(const xml_config& tree, const std::string& element_path)
        : element_values(tree.find_node((element_path + "/").c_str())) {}
    explicit element_values(const xml_node_link* element) {
        for (const xml_attribute* a = element ? element->node->attributes->head : nullptr; a; a = a->next)
            m_attributes.emplace(std::string_view(a->name->c_str(), size_t(a->name->length())), a);
    }

    const char* text(const std::string& key) const {
        const xml_attribute* a = find(key);
        if (!a)
            ++m_missing;
        return a ? a->value->c_str() : nullptr;
    }
    int integer(const std::string& key) const {
        const char* t = text(key);
        return t ? rt::atoi(t) : 0;
    }
    float number(const std::string& key) const {
        const char* t = text(key);
        return t ? float(rt::atof(t)) : 0.0f;
    }
    uint8_t flag(const std::string& key) const { return integer(key) != 0 ? 1 : 0; }

    // Refills the array with n entries read from prefix + k, k = 0 to n - 1.
    template <class T, class Read>
    void refill(g_array<T>& array, const char* prefix, int n, Read read) const {
        array.resize(n);
        for (int k = 0; k < array.size(); ++k)
            array[k] = T((this->*read)(indexed(prefix, k)));
    }

    // Lookups that found nothing so far.
    int missing() const { return m_missing; }
    void forget_missing(int since) const { m_missing = since; }

private:
    const xml_attribute* find(const std::string& key) const {
        const auto found = m_attributes.find(key);
        return found == m_attributes.end() ? nullptr : found->second;
    }

    std::unordered_map<std::string_view, const xml_attribute*> m_attributes;
    mutable int m_missing = 0;
};

profile_manager::profile_manager(Sexy::SexyAppBase* app, const char* file_name, const char* artifact_file,
                                 float default_sfx_volume, float default_mus_volume)
    : m_app(app), m_file_name(new g_string(file_name)), m_users(nullptr), m_current_user(0), m_arti_qty(0),
      m_score_qty(score_qty), m_local_scores(nullptr), m_remote_scores(nullptr),
      m_default_sfx_volume(default_sfx_volume), m_default_mus_volume(default_mus_volume), m_save_blocked(false) {
    if (artifact_file) {
        const xml_config artifacts(artifact_file);
        if (artifacts.is_valid())
            m_arti_qty = artifacts.get_int("root/arti_qty");
    }
    if (m_arti_qty > max_arti_qty) {
        g_string line("Artifact count root/arti_qty ");
        line << m_arti_qty << " in " << artifact_file << " is above " << max_arti_qty << ", using "
             << max_arti_qty << "\n";
        log_message(2, line.c_str());
        m_arti_qty = max_arti_qty;
    }
    m_users = new user_list;
    m_local_scores = default_table(m_score_qty, "Tibbo", 1000);
    m_remote_scores = default_table(m_score_qty, "Remote Tibbo", 10000);
    restore();
}

profile_manager::~profile_manager() {
    save();
    delete m_users;
    free_table(m_local_scores);
    free_table(m_remote_scores);
    delete m_file_name;
}

void profile_manager::set_app_link(app_link link) {
    m_link = std::move(link);
}

int profile_manager::get_user_qty() const {
    return m_users->count;
}

user_profile* profile_manager::get_user(int i) const {
    return m_users->at(i);
}

user_profile* profile_manager::get_first_user() const {
    return m_users->head;
}

user_profile* profile_manager::get_last_user() const {
    return m_users->tail;
}

void profile_manager::select_user(int i, bool apply) {
    if (i < 0 || i >= m_users->count)
        return;
    m_current_user = i;
    if (apply)
        apply_settings();
}

void profile_manager::add_user(const char* name, const char* next_level) {
    auto* u = new user_profile;
    u->name = new g_string(name);
    make_storable(*u->name);
    u->fullscreen = m_app && !m_app->mIsWindowed;
    u->use_3d = m_app && m_app->Is3DAccelerationSupported() && m_app->Is3DAccelerationRecommended();
    u->custom_cur = true;
    u->simple_cur = false;
    u->sfx_volume = m_default_sfx_volume;
    u->mus_volume = m_default_mus_volume;
    u->sound_muted = false;
    u->next_level = new g_string(next_level);
    make_storable(*u->next_level);
    u->arti_enable = filled<uint8_t>(m_arti_qty, 0);
    u->arti_level = filled<int>(m_arti_qty, -1);
    u->scores = 0;
    u->completed_level = filled<uint8_t>(level_qty, 0);
    u->disable_tutorial = false;
    u->lose_additional_time = 0.0f;
    u->bonus_disabled = filled<uint8_t>(bonus_qty, 1);
    u->bonus_disabled_last = filled<uint8_t>(bonus_qty, 1);
    m_users->add(u);
}

void profile_manager::delete_user(user_profile* u) {
    const int index = u ? m_users->index_of(u) : -1;
    if (index < 0)
        return;
    m_users->remove(u);
    // The index follows the current player; when that player is the one removed, the next one
    // (or the new last one) takes over with its own settings.
    if (index < m_current_user) {
        --m_current_user;
    } else if (index == m_current_user) {
        if (m_current_user >= m_users->count)
            m_current_user = m_users->count > 0 ? m_users->count - 1 : 0;
        if (m_users->count > 0)
            apply_settings();
    }
}

bool profile_manager::is_name_unique(int index, const char* name) const {
    int i = 0;
    for (const user_profile* u = m_users->head; u; u = u->next, ++i) {
        if (i != index && *u->name == name)
            return false;
    }
    return true;
}

void profile_manager::reset_additional_time() {
    if (user_profile* u = get_user(m_current_user))
        u->lose_additional_time = 0.0f;
}

bool profile_manager::set_next_level(user_profile& user, const char* level) {
    if (!user.next_level)
        user.next_level = new g_string();
    if (level_files::exists(level)) {
        *user.next_level = level;
        make_storable(*user.next_level);
        return true;
    }
    g_string line("Next level ");
    line << (level ? quoted(level).c_str() : "(none)") << " is no level file under " << level_files::folder
         << "; player '" << (user.name ? user.name->c_str() : "") << "' goes on with '" << user.next_level->c_str()
         << "'\n";
    log_message(2, line.c_str());
    return false;
}

void profile_manager::apply_settings() {
    if (!m_app)
        return;
    if (m_users->count < 1) {
        m_app->SwitchScreenMode(false, m_app->Is3DAccelerationSupported() && m_app->Is3DAccelerationRecommended(),
                                false);
        m_app->SetCustomCursorsEnabled(true);
        m_app->SetMusicVolume(1.0);
        m_app->SetSfxVolume(1.0);
        return;
    }
    const user_profile* u = get_user(m_current_user);
    if (!u)
        return;
    m_app->SwitchScreenMode(!u->fullscreen, u->use_3d, false);
    const int cursor_set = u->simple_cur ? 1 : 0;
    if (m_link.set_cursor_set)
        m_link.set_cursor_set(cursor_set);
    m_app->SetCustomCursorsEnabled(u->custom_cur);
    if (m_link.set_mouse_ps) {
        // The mouse trail belongs to the custom cursors of the first set only.
        const int selected = m_link.get_cursor_set ? m_link.get_cursor_set() : cursor_set;
        m_link.set_mouse_ps(u->custom_cur && selected == 0);
    }
    if (u->sound_muted) {
        m_app->SetMusicVolume(0.0);
        m_app->SetSfxVolume(min_volume);
    } else {
        m_app->SetMusicVolume(u->mus_volume);
        m_app->SetSfxVolume(u->sfx_volume > min_volume ? u->sfx_volume : min_volume);
    }
}

score_entry* profile_manager::get_local_score(int i) const {
    return i >= 0 && i < m_local_scores->size() ? &(*m_local_scores)[i] : nullptr;
}

score_entry* profile_manager::get_remote_score(int i) const {
    return i >= 0 && i < m_remote_scores->size() ? &(*m_remote_scores)[i] : nullptr;
}

void profile_manager::clear_local_scores() {
    for (int i = 0; i < m_local_scores->size(); ++i) {
        *(*m_local_scores)[i].name = empty_score_name;
        (*m_local_scores)[i].score = 0;
    }
}

int profile_manager::add_local_score() {
    const user_profile* u = get_user(m_current_user);
    if (!u)
        return -1;
    g_array<score_entry>& rows = *m_local_scores;
    const int total = u->scores;
    const char* name = u->name->c_str();
    for (int i = 0; i < rows.size(); ++i) {
        if (*rows[i].name == name && rows[i].score >= total)
            return -1;
    }
    int r = 0;
    while (r < rows.size() && rows[r].score >= total)
        ++r;
    if (r == rows.size())
        return -1;
    if (*rows[r].name == name) {
        rows[r].score = total;
        return -1;
    }
    const int last = rows.size() - 1;
    delete rows[last].name;
    for (int j = last; j > r; --j)
        rows[j] = rows[j - 1];
    rows[r] = score_entry{new g_string(name), total};
    return r;
}

void profile_manager::save() {
    log_message(0, "Saving user profiles...\n");
    // A damaged file of which no copy exists is the only record of what it held.
    if (m_save_blocked)
        return;
    prepare_file_for_save();
    // The profiles in memory are the truth, whatever became of the file since it was read. The
    // writer reports its own failures and leaves the old file whole.
    xml_config tree;
    write_tree(tree);
    tree.write(m_file_name->c_str());
}

void profile_manager::prepare_file_for_save() {
    const char* file = m_file_name->c_str();
    g_string line("Profiles file ");
    line << file;
    struct stat st;
    if (::stat(file, &st) != 0) {
        // Removed while the game ran, perhaps with its folder.
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, ignored);
        line << " is missing; the profiles held in memory are written anew\n";
        log_message(2, line.c_str());
        return;
    }
    if (!S_ISDIR(st.st_mode) && xml_config(file).is_valid())
        return;
    std::string kept;
    line << (S_ISDIR(st.st_mode) ? " is a folder" : " does not parse any more");
    // An older copy may be the one kept of the player's file at start: it stays.
    if (keep_damaged_profile(file, kept, true) && !kept.empty())
        line << "; it is kept as " << kept.c_str() << " and the profiles held in memory are written\n";
    else
        line << " and cannot be kept aside; the profiles held in memory are written in its place\n";
    log_message(2, line.c_str());
}

void profile_manager::write_tree(xml_config& tree) const {
    xml_node_link* root = tree.create_node(nullptr, "root");
    element_writer top(tree, root);
    top.integer("user_qty", m_users->count);
    top.integer("last_user", m_current_user);

    int u = 0;
    for (const user_profile* p = m_users->head; p; p = p->next, ++u) {
        element_writer e(tree, tree.create_node(root, indexed("user_", u).c_str()));
        e.text("name", p->name);
        e.flag("fullscreen", p->fullscreen);
        e.flag("use_3d", p->use_3d);
        e.flag("custom_cur", p->custom_cur);
        e.flag("simple_cur", p->simple_cur);
        e.number("sfx_volume", p->sfx_volume);
        e.number("mus_volume", p->mus_volume);
        e.flag("sound_muted", p->sound_muted);
        e.text("next_level", p->next_level);
        e.entries("arti_enable_", p->arti_enable);
        e.entries("arti_level_", p->arti_level);
        e.integer("scores", p->scores);
        e.entries("completed_level_", p->completed_level);
        e.flag("disable_tutorial", p->disable_tutorial);
        e.number("lose_additional_time", p->lose_additional_time);
        e.entries("bonus_disabled_", p->bonus_disabled);
    }

    element_writer scores(tree, tree.create_node(root, "local_scores"));
    for (int i = 0; i < m_local_scores->size(); ++i) {
        scores.text(indexed("name_", i), (*m_local_scores)[i].name);
        scores.integer(indexed("score_", i), (*m_local_scores)[i].score);
    }
}

void profile_manager::restore() {
    auto tree = std::make_unique<xml_config>(m_file_name->c_str());
    const bool first_try = tree->is_valid();
    if (!first_try) {
        tree.reset();
        std::string kept;
        if (restore_user_profile(m_file_name->c_str(), kept)) {
            if (!kept.empty()) {
                g_string line("Profiles file ");
                line << m_file_name->c_str() << " does not parse; a copy is kept as " << kept.c_str() << "\n";
                log_message(2, line.c_str());
            }
            log_message(0, "Restoring profiles config...\n");
            tree = std::make_unique<xml_config>(m_file_name->c_str());
        } else {
            log_unkept("does not parse");
        }
        // The run goes on with the template's profiles when it could not take the file's place.
        if (!tree || !tree->is_valid())
            tree = std::make_unique<xml_config>(get_template_profile());
    }
    if (!tree->is_valid())
        return;

    const element_values top(*tree, "root");
    int qty = top.integer("user_qty");
    std::vector<const xml_node_link*> elements;
    const int present = profile_elements(*tree, 0, elements);
    bool complete = top.missing() == 0 && qty >= 0 && qty == present;
    // Every profile present is read; a count beyond them reads empty profiles, and since each
    // costs memory whether or not its element exists, such a count is held to what a real player
    // base could reach.
    const int most = present > max_user_qty ? present : max_user_qty;
    if (qty > most) {
        g_string line("Profile count root/user_qty ");
        line << qty << " in " << m_file_name->c_str() << " is above " << most << ", reading " << most << "\n";
        log_message(2, line.c_str());
        qty = most;
    }
    profile_elements(*tree, qty, elements);
    for (int u = 0; u < qty; ++u)
        complete = read_profile(elements[size_t(u)], u) && complete;

    const int last = top.integer("last_user");
    if (last >= 0 && last < m_users->count) {
        m_current_user = last;
    } else if (m_users->count > 0) {
        g_string line("Current profile root/last_user ");
        line << last << " in " << m_file_name->c_str() << " names no profile, using 0\n";
        log_message(2, line.c_str());
    }
    complete = read_local_scores(*tree) && complete && top.missing() == 0;

    // A file that parses but lacks what a save writes (cut short, counts that do not match its
    // elements, profiles without their keys) or holds what the game drops (a name too long) is
    // read as far as it goes; the next save replaces it, so the original is kept beside it first.
    // A template just restored is not copied over the broken file that was kept before it.
    if (first_try && !complete) {
        std::string kept;
        if (keep_damaged_profile(m_file_name->c_str(), kept) && !kept.empty()) {
            g_string line("Profiles file ");
            line << m_file_name->c_str() << " is incomplete; a copy is kept as " << kept.c_str() << "\n";
            log_message(2, line.c_str());
        } else {
            log_unkept("is incomplete");
        }
    }
}

void profile_manager::log_unkept(const char* damage) {
    m_save_blocked = true;
    g_string line("Profiles file ");
    line << m_file_name->c_str() << " " << damage
         << " and no copy of it could be kept; it is left as it is and not saved in this run\n";
    log_message(2, line.c_str());
}

bool profile_manager::read_profile(const xml_node_link* element, int u) {
    const element_values p(element);
    add_user(p.text("name"), p.text("next_level"));
    user_profile& r = *m_users->tail;
    // The name entry takes no longer name, and the profile screens draw the name every frame.
    bool cut = false;
    if (r.name->length() > max_name_length) {
        *r.name = std::string(r.name->c_str(), max_name_length).c_str();
        g_string line("Profile name root/user_");
        line << u << "/name in " << m_file_name->c_str() << " is longer than " << max_name_length
             << " characters, cut to " << max_name_length << "\n";
        log_message(2, line.c_str());
        cut = true;
    }
    // What the file leaves out reads as 0: only the texts keep their new-profile values.
    r.fullscreen = p.flag("fullscreen");
    r.use_3d = p.flag("use_3d");
    r.custom_cur = p.flag("custom_cur");
    r.simple_cur = p.flag("simple_cur");
    r.sound_muted = p.flag("sound_muted");
    r.disable_tutorial = p.flag("disable_tutorial");
    r.sfx_volume = volume_in_range(p.number("sfx_volume"), u, "sfx_volume", m_file_name->c_str());
    r.mus_volume = volume_in_range(p.number("mus_volume"), u, "mus_volume", m_file_name->c_str());
    r.lose_additional_time = p.number("lose_additional_time");
    r.scores = p.integer("scores");
    p.refill(*r.completed_level, "completed_level_", level_qty, &element_values::flag);
    p.refill(*r.bonus_disabled, "bonus_disabled_", bonus_qty, &element_values::flag);
    r.bonus_disabled_last->clear();
    r.bonus_disabled_last->append(r.bonus_disabled);
    // The artifact keys follow the installation's artifact count, which may have grown since the
    // file was written: their absence is no damage.
    const int missing = p.missing();
    p.refill(*r.arti_enable, "arti_enable_", m_arti_qty, &element_values::flag);
    p.refill(*r.arti_level, "arti_level_", m_arti_qty, &element_values::integer);
    p.forget_missing(missing);
    const bool complete = p.missing() == 0 && !cut;
    return !mend_values(r, p, element != nullptr) && complete;
}

bool profile_manager::mend_values(user_profile& r, const element_values& p, bool tell) {
    const int u = m_users->count - 1;
    range_guard guard(m_file_name->c_str(), u, tell);
    if (r.name->length() == 0) {
        std::string name;
        for (int n = u + 1; name.empty() || !is_name_unique(u, name.c_str()); ++n)
            name = std::string(fallback_player_name) + " " + std::to_string(n);
        *r.name = name.c_str();
        guard.mend("name", "is empty", "'" + name + "'");
    }
    // The level the player goes on with is opened later: only a level file's name is kept.
    if (!level_files::is_name(r.next_level->c_str())) {
        const char* found = p.text("next_level");
        guard.mend("next_level", found ? quoted(found) + " names no level file under " + level_files::folder : "is missing",
                   level_files::first);
        *r.next_level = level_files::first;
    }
    r.scores = guard.hold("scores", r.scores, 0, max_scores, p.text("scores"));
    r.lose_additional_time = guard.hold("lose_additional_time", r.lose_additional_time, 0.0f,
                                        max_lose_additional_time, p.text("lose_additional_time"));
    for (int k = 0; k < r.arti_level->size(); ++k) {
        const std::string key = indexed("arti_level_", k);
        (*r.arti_level)[k] = guard.hold(key.c_str(), (*r.arti_level)[k], -1, max_arti_level, p.text(key));
    }
    return guard.mended();
}

bool profile_manager::read_local_scores(const xml_config& tree) {
    const element_values rows(tree, "root/local_scores");
    for (int i = 0; i < m_local_scores->size(); ++i) {
        score_entry& row = (*m_local_scores)[i];
        row.name->clear();
        const char* name = rows.text(indexed("name_", i));
        if (name && *name) {
            *row.name = name;
            make_storable(*row.name);
        }
        row.score = rows.integer(indexed("score_", i));
    }
    return rows.missing() == 0;
}

void profile_manager::make_storable(g_string& text) {
    const char* c = text.c_str();
    if (!std::strpbrk(c, "\"<>"))
        return;
    std::string kept;
    kept.reserve(size_t(text.length()));
    for (; *c; ++c) {
        if (*c != '"' && *c != '<' && *c != '>')
            kept += *c;
    }
    text = kept.c_str();
}

void profile_manager::free_table(g_array<score_entry>* table) {
    for (int i = 0; table && i < table->size(); ++i)
        delete (*table)[i].name;
    delete table;
}
