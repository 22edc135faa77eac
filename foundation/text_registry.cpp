/*
 * Reads numbered id and text pairs and a locale name from an XML file and keeps its own copies for
 * lookup by id. The constructor does all the loading, and the tree is freed at its end. A tree
 * that is not valid leaves the list empty and the locale pointer null, which the getters allow
 * for.
 */
#include "foundation/text_registry.h"

#include "foundation/g_string.h"
#include "foundation/log_file.h"
#include "foundation/xml_config.h"
#include "platform/rt.h"

namespace {

// "root/<i>/<key>": the entries are elements named by their plain decimal number.
g_string entry_path(int i, const char* key) {
    g_string path("root/");
    path << i << "/" << key;
    return path;
}

} // namespace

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

    // The count is read anew on every pass, as the file's own contract has it.
    for (int i = 0; i < tree->get_int("root/qty"); ++i) {
        // The returned pointer belongs to the tree, so the id is copied below before the tree
        // goes.
        const char* id = tree->get_string(entry_path(i, "id").c_str());
        // A number with no element gives null here and is passed over, so later entries still
        // load.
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
    for (int i = 0; i < m_entries.size(); ++i) {
        delete m_entries[i].id;
        delete m_entries[i].text;
    }
    m_entries.clear();
}

const char* text_registry::get_text(const char* id) const {
    // The scan stops at the first match, so of two entries with the same id the earlier one wins.
    for (int i = 0; i < m_entries.size(); ++i)
        if (*m_entries[i].id == id)
            return m_entries[i].text->c_str();
    return m_empty_text->c_str();
}

const char* text_registry::get_locale() const {
    return m_locale ? m_locale->c_str() : "";
}
