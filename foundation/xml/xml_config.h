// The game's XML configuration tree: every configuration and data file of the game is one tree of
// elements with attributes (no text content), read whole through the data-file layer when the
// tree is built, queried through slash paths, changed through setters and the add operations, and
// written back in the game's own layout when the tree is deleted after a change.
//
// Paths: the components before the last "/" name elements from the top level down, the first
// element of each name at every level; the text after the last "/" names an attribute of it.
// "root/m_width" is the attribute m_width of the first top-level element root. A path without "/"
// names an attribute of the first top-level element.
//
// Saving never leaves half a file: the writer writes a temporary file beside the target and
// renames it over the target only when everything was written. A tree whose file could not be
// read or parsed is never written back by the destructor.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/xml/xml_node.h"

class g_string;

class xml_config {
public:
    // Reads and parses the file; is_valid tells the outcome, and failures are logged.
    explicit xml_config(const char* file_name);
    // An empty tree built in code: valid, with no file name, so never written back by itself.
    xml_config();
    // Parses `size` bytes held in memory as if they were the file `file_name`'s contents (already
    // decoded); the name serves the messages and a later write.
    xml_config(const char* file_name, const void* text, int32_t size);
    // Writes the file back when the tree was read validly and has changed since; then frees all.
    ~xml_config();
    xml_config(const xml_config&) = delete;
    xml_config& operator=(const xml_config&) = delete;

    bool is_valid() const { return m_valid != 0; }
    bool is_changed() const { return m_changed != 0; }
    // The file name the tree was opened with and is written back to.
    const char* get_name() const;
    // The list of top-level elements, in file order.
    const xml_node_list* get_top_level() const { return m_top; }

    // The element named by the path's element components; null when any is missing.
    xml_node_link* find_node(const char* path) const;
    // The attribute's value, owned by the tree; null when the element or attribute is missing.
    const char* get_string(const char* path) const;
    // The value as a decimal integer (leading blanks, a sign, digits); 0 when missing.
    int get_int(const char* path) const;
    // The value (get_int) held into least..most; one outside is held, with an error line naming
    // the key and the file.
    int get_int_in(const char* path, int least, int most) const;
    // The value as a decimal number with "." as the point, whatever the locale; 0 when missing.
    float get_float(const char* path) const;

    // What a count of numbered entries counts: the child elements "<prefix><n>" of the element
    // the count's path names, or its attributes "<prefix><n>" and "<prefix><n>_<key>".
    enum class numbered { elements, attributes };
    // The count at `path` (get_int) for a walk over such entries, n = 0 to count - 1, held to the
    // entries present: a count beyond the last of them (or an overflowing number) is cut to one
    // past it, with an error line naming the key and the file. Below 0 gives 0.
    int get_count(const char* path, numbered kind, const char* prefix) const;
    // The count at `path` held the same way to `present` entries that the caller found (entries
    // kept in another element or file); below 0 gives 0.
    int get_count(const char* path, int present) const;
    // One past the highest n of those entries of the element `path` names; 0 when there is none.
    int get_numbered_end(const char* path, numbered kind, const char* prefix) const;

    // Replaces the value of an existing attribute (null gives ""); a missing one is not created.
    void set_string(const char* path, const char* text);
    void set_int(const char* path, int value);
    void set_float(const char* path, float value);   // written as "%0.9f"

    // Adds an element `name` under the element `path` names (at the top level when none); null,
    // and nothing added, for an empty name or when "path/name/" exists already.
    xml_node_link* add_node(const char* path, const char* name);
    // Adds the attribute `name` with the value " " to the element `path` names, unless it has one
    // of that name already.
    void add_attribute(const char* path, const char* name);

    // Removes every top-level element; the file name and the changed flag stay.
    void clear();
    // A new element with a copy of the name, appended to the parent's children (the top level for
    // a null parent). Does not mark the tree changed.
    xml_node_link* create_node(xml_node_link* parent, const char* name);
    // A new attribute with copies of name and value (null value: ""), appended to the element's
    // attributes; null and nothing created for a null element or name.
    xml_attribute* create_attribute(xml_node_link* element, const char* name, const char* value);
    // The element's first attribute of that name; null when none (also for a null element).
    xml_attribute* find_attribute(const xml_node_link* element, const char* name) const;
    // Frees the attribute and unlinks it from its element.
    void remove_attribute(xml_attribute* attribute);
    // Frees the element with its whole subtree and unlinks it from its list.
    void remove_node(xml_node_link* link);

    // Writes the whole tree to the file in the game's layout, coded by the data-file layer;
    // false, with an error line and the old file untouched, when it could not be written.
    bool write(const char* file_name);
    // Writes the tree back to the file it was opened with at once, for a caller that must know
    // whether the file now holds it; the tree then counts as unchanged, so deleting it writes
    // nothing more. False, as write, when it could not be written, and for a tree that was never
    // read validly.
    bool save();
    // The file's bytes as write stores them before coding; false when the tree holds a name or
    // value that would not read back as written (an empty or malformed name, a value with a
    // double quote, "<" or "/>", or elements nested too deep).
    bool format_text(std::string& out) const;

    // Elements nest at most this deep; the reader refuses deeper files and the writer deeper trees.
    static constexpr int max_depth = 2047;

private:
    void open(const char* file_name);
    bool parse(const uint8_t* text, int32_t size);
    bool parse_header(const uint8_t* text, int32_t size, int32_t& body);
    void log_file_error(const char* what, const char* end) const;

    uint8_t m_valid = 0;
    g_string* m_file_name = nullptr;
    uint8_t m_changed = 0;
    xml_node_list* m_top = nullptr;
};
