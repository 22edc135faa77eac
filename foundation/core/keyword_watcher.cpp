/*
 * Matches typed characters against every registered keyword at once, with one position counter per
 * entry and no stored input. add creates the entries, feed advances or resets them, and
 * is_triggered reads a flag that feed sets and does not reset.
 */
#include "foundation/core/keyword_watcher.h"

bool keyword_watcher::add(int id, const char* keyword) {
    if (!keyword)
        return false;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return false;
    m_entries.push_back({id, new g_string(keyword), 0, 0});
    return true;
}

void keyword_watcher::feed(char c) {
    for (int i = 0; i < m_entries.size(); ++i) {
        keyword_entry& e = m_entries[i];
        if (!e.keyword || e.position >= e.keyword->length())
            continue;
        // Typing "aaab" does not match "aab": the third a resets the position to 0, where b then
        // fails.
        if (e.keyword->c_str()[e.position] != c) {
            e.position = 0;
            continue;
        }
        if (++e.position == e.keyword->length()) {
            e.triggered = 1;
            e.position = 0;
        }
    }
}

bool keyword_watcher::is_triggered(int id) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return m_entries[i].triggered != 0;
    return false;
}

void keyword_watcher::clear() {
    for (int i = 0; i < m_entries.size(); ++i)
        delete m_entries[i].keyword;
    m_entries.clear();
}
