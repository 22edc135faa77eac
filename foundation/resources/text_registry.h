// The texts the player reads, by id, in one language. They are loaded once from the text file
// ("root/qty" numbered entries "root/<i>/id" and "root/<i>/text") together with the character
// locale it names ("root/locale"), which decides how the game upper-cases its 8-bit texts.
// Texts are kept exactly as stored, in the locale's code page: the two-character escape
// backslash + "n" stays in them for their users to turn into line breaks or blanks.
#pragma once
#include "foundation/core/g_array.h"

class g_string;

// One text of the registry; the registry owns both strings.
struct text_entry {
    g_string* id;
    g_string* text;
};

class text_registry {
public:
    // Loads the file and selects its locale. A file that does not parse leaves the registry empty
    // and the locale as it was (the XML reader has logged why).
    explicit text_registry(const char* file_name);
    ~text_registry();
    text_registry(const text_registry&) = delete;
    text_registry& operator=(const text_registry&) = delete;

    // The text of the first entry with exactly this id; "" for an id no entry has and for null.
    // Never null; owned by the registry and valid for its life.
    const char* get_text(const char* id) const;

    // One past the highest n for which an entry with the id prefix + decimal n exists; 0 when
    // none does. What a count of numbered texts can reach.
    int get_numbered_end(const char* prefix) const;

    // The locale name the file gave; "" when it gave none or did not parse.
    const char* get_locale() const;

private:
    void load(const char* file_name);

    g_string* m_file_name = nullptr;   // null when the file did not parse
    g_array<text_entry> m_entries;     // in file order
    g_string* m_empty_text = nullptr;
    g_string* m_locale = nullptr;
};
