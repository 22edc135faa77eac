// Recognises words typed on the keyboard: each registered keyword tracks how much of it has just
// been typed, and is triggered for good once it has been typed whole.
#pragma once
#include <cstdint>

#include "foundation/core/g_array.h"
#include "foundation/core/g_string.h"

struct keyword_entry {
    int32_t id;
    g_string* keyword;   // owned
    uint8_t triggered;
    int32_t position;    // leading characters of the keyword typed so far
};

class keyword_watcher {
public:
    keyword_watcher() = default;
    ~keyword_watcher() { clear(); }
    keyword_watcher(const keyword_watcher&) = delete;
    keyword_watcher& operator=(const keyword_watcher&) = delete;

    // Registers a keyword under an id; false for a null keyword or an id already taken (the first
    // registration stays).
    bool add(int id, const char* keyword);
    // One typed character for every keyword. A wrong character starts the keyword over and is not
    // taken as its first character.
    void feed(char c);
    // Whether the keyword of that id has been typed; false for an unknown id.
    bool is_triggered(int id) const;
    // Forgets every keyword.
    void clear();

private:
    g_array<keyword_entry> m_entries;
};
