/*
 * Turns an XML tree of numbered entries into an in-memory list of id and text pairs, searched from
 * the front on each lookup. The constructor runs load once, which copies every string it keeps,
 * because the tree that owns the originals is deleted before load returns. When the tree is not
 * valid the list stays empty, and lookups give empty results.
 */
#include "foundation/resources/text_registry.h"

#include <algorithm>
#include <cstring>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/xml/xml_config.h"
#include "platform/app/rt.h"

namespace {

// "root/<i>/<key>": the entries are elements named by their plain decimal number.
g_string entry_path(int i, const char* key) {
    g_string path("root/");
    path << i << "/" << key;
    return path;
}

} // namespace

// The empty string exists before load runs, so get_text has something to return even after load
// leaves early.
text_registry::text_registry(const char* file_name) : m_empty_text(new g_string()) {
    load(file_name);
}

void text_registry::load(const char* file_name) {
    xml_config* tree = new xml_config(file_name);
    if (!tree->is_valid()) {
        delete tree;
        return;
    }
    m_file_name = new g_string(file_name);
    m_locale = new g_string(tree->get_string("root/locale"));

    g_string line("selected locale: ");
    line << rt::setlocale_ctype(m_locale->c_str()) << "\n";
    log_message(0, line.c_str());

    // A file cut short inside its root element has lost its count and every text after it.
    if (!tree->get_string("root/qty")) {
        g_string missing("Text file ");
        missing << file_name << " has no root/qty: it holds no texts\n";
        log_message(2, missing.c_str());
    }
    // The empty prefix matches children of root named by a bare number. With elements 0 to 2 and a
    // qty of 500 the loop makes 3 passes.
    const int qty = tree->get_count("root/qty", xml_config::numbered::elements, "");
    for (int i = 0; i < qty; ++i) {
        const char* id = tree->get_string(entry_path(i, "id").c_str());
        // A gap in the numbering or an entry without an id is skipped and does not end the loop.
        if (!id || !*id)
            continue;
        m_entries.push_back({new g_string(id), new g_string(tree->get_string(entry_path(i, "text").c_str()))});
    }
    delete tree;
}

text_registry::~text_registry() {
    delete m_locale;
    delete m_empty_text;
    delete m_file_name;
    // text_entry has no destructor, so its two strings are deleted by hand before the list is
    // cleared.
    for (int i = 0; i < m_entries.size(); ++i) {
        delete m_entries[i].id;
        delete m_entries[i].text;
    }
    m_entries.clear();
}

const char* text_registry::get_text(const char* id) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (*m_entries[i].id == id)
            return m_entries[i].text->c_str();
    return m_empty_text->c_str();
}

int text_registry::get_numbered_end(const char* prefix) const {
    if (!prefix)
        return 0;
    const size_t length = std::strlen(prefix);
    int end = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        const char* id = m_entries[i].id->c_str();
        int n = 0;
        // The prefix match comes first, so id + length stays inside the id. Turning n back into
        // text rejects other spellings: with prefix "tip", "tip4" gives 5, but "tip04" does not
        // count because "4" differs from "04". The upper bound keeps n + 1 from overflowing.
        if (std::strncmp(id, prefix, length) == 0 && rt::parse_int(id + length, n) && n >= 0 && n < INT32_MAX &&
            g_string(n) == id + length)
            end = std::max(end, n + 1);
    }
    return end;
}

const char* text_registry::get_locale() const {
    return m_locale ? m_locale->c_str() : "";
}
