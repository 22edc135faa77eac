// The tree's lookups and changes; reading and writing live in xml_config_reader.cpp and
// xml_config_writer.cpp.
#include "foundation/xml/xml_config.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/core/mem.h"
#include "platform/app/rt.h"

namespace {

// Appending at the tail keeps file order, which first-match lookups depend on. The back pointer to
// the list marks the cell as linked, and unlink_cell needs it to find the head and tail.
template <class Cell>
void append_cell(xml_list<Cell>* list, Cell* cell) {
    cell->list = list;
    cell->previous = list->tail;
    cell->next = nullptr;
    if (list->tail)
        list->tail->next = cell;
    else
        list->head = cell;
    list->tail = cell;
    ++list->count;
}

// Takes the cell out but does not free it. At either end of the list the head or tail moves to the
// neighbour, so removing the only cell leaves both null.
template <class Cell>
void unlink_cell(Cell* cell) {
    xml_list<Cell>* list = cell->list;
    if (cell->previous)
        cell->previous->next = cell->next;
    else
        list->head = cell->next;
    if (cell->next)
        cell->next->previous = cell->previous;
    else
        list->tail = cell->previous;
    --list->count;
    cell->next = cell->previous = nullptr;
    cell->list = nullptr;
}

void free_attribute(xml_attribute* attribute) {
    // Unlinking comes first, because it reads the cell's pointers and mends its neighbours.
    unlink_cell(attribute);
    delete attribute->name;
    delete attribute->value;
    delete attribute;
}

// Frees an element whose children are gone already, and unlinks it.
void free_leaf(xml_node_link* link) {
    xml_node* node = link->node;
    // Each call unlinks the head it frees, so the next attribute moves up and the loop ends with
    // an empty list.
    while (node->attributes->head)
        free_attribute(node->attributes->head);
    delete node->attributes;
    delete node->children;
    delete node->name;
    // The node came from mem_alloc in create_node, so it goes back through mem_free. No destructor
    // runs, which is why its strings and lists are deleted by hand above.
    mem_free(node);
    unlink_cell(link);
    delete link;
}

// The text after the last "/" of a path, the whole path when it has none.
const char* attribute_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Takes a length because a path component is not null-terminated: in "root/qty" the first one is
// the 4 characters before the slash. Comparing lengths first keeps memcmp inside the name.
bool name_is(const g_string* name, const char* text, size_t length) {
    return size_t(name->length()) == length && std::memcmp(name->c_str(), text, length) == 0;
}

// n when the name is the prefix and then the decimal n as a writer spells it (no sign, no leading
// zero), followed by nothing or, when `keyed`, by "_" and a key; -1 for any other name.
int64_t numbered_index(const g_string* name, const char* prefix, bool keyed) {
    const size_t length = std::strlen(prefix);
    const char* text = name->c_str();
    if (std::strncmp(text, prefix, length) != 0)
        return -1;
    const char* digit = text + length;
    // A lone "0" passes, while "07" is refused.
    if (*digit < '0' || *digit > '9' || (digit[0] == '0' && digit[1] >= '0' && digit[1] <= '9'))
        return -1;
    int64_t n = 0;
    // Once n reaches INT32_MAX it stops growing, so a long run of digits cannot overflow 64 bits.
    // The remaining digits are still stepped over, so that the character after the number can be
    // checked.
    for (; *digit >= '0' && *digit <= '9'; ++digit)
        n = n < INT32_MAX ? n * 10 + (*digit - '0') : n;
    // With prefix "m_", the name "m_3_x" gives 3 when keyed and -1 otherwise.
    return *digit == 0 || (keyed && *digit == '_') ? n : -1;
}

} // namespace

xml_config::xml_config() : m_valid(1), m_top(new xml_node_list) {}

xml_config::xml_config(const char* file_name) {
    open(file_name);
}

xml_config::~xml_config() {
    // Writing has to come before clear, while the elements and the file name still exist.
    if (m_changed && m_valid)
        write(get_name());
    clear();
    delete m_top;
    delete m_file_name;
    m_top = nullptr;
    m_file_name = nullptr;
    m_valid = 0;
}

const char* xml_config::get_name() const {
    return m_file_name ? m_file_name->c_str() : nullptr;
}

xml_node_link* xml_config::find_node(const char* path) const {
    if (!path)
        return nullptr;
    const char* last_slash = std::strrchr(path, '/');
    xml_node_link* current = m_top->head;
    if (!last_slash)
        return current;
    const char* component = path;
    const char* end = std::strchr(component, '/');
    // On a match the walk goes down to the children, otherwise on to the next sibling. For
    // "root/menu/x" it matches root, then menu, whose end is the last slash, and returns menu. It
    // does not back up: if the first menu lacks a wanted child, a later sibling menu is not tried.
    while (current) {
        if (name_is(current->node->name, component, size_t(end - component))) {
            if (end == last_slash)
                return current;
            component = end + 1;
            end = std::strchr(component, '/');
            current = current->node->children->head;
        } else {
            current = current->next;
        }
    }
    return nullptr;
}

xml_attribute* xml_config::find_attribute(const xml_node_link* element, const char* name) const {
    if (!element || !name)
        return nullptr;
    for (xml_attribute* a = element->node->attributes->head; a; a = a->next) {
        if (*a->name == name)
            return a;
    }
    return nullptr;
}

const char* xml_config::get_string(const char* path) const {
    if (!path)
        return nullptr;
    // Both helpers get the whole path: find_node ignores what follows the last slash, and
    // attribute_name takes only that. A missing element passes through find_attribute as null.
    const xml_attribute* attribute = find_attribute(find_node(path), attribute_name(path));
    return attribute ? attribute->value->c_str() : nullptr;
}

int xml_config::get_int(const char* path) const {
    const char* text = get_string(path);
    return text ? rt::atoi(text) : 0;
}

int xml_config::get_int_in(const char* path, int least, int most) const {
    const int value = get_int(path);
    // std::clamp needs least to be no greater than most. With 0 to 10, a stored 12 is logged and
    // returned as 10.
    const int held = std::clamp(value, least, most);
    if (held != value) {
        g_string line("XML value ");
        line << path << " is " << value << " in file: " << get_name() << "; " << held << " used\n";
        log_message(2, line.c_str());
    }
    return held;
}

float xml_config::get_float(const char* path) const {
    const char* text = get_string(path);
    return text ? float(rt::atof(text)) : 0.0f;
}

int xml_config::get_numbered_end(const char* path, numbered kind, const char* prefix) const {
    const xml_node_link* element = path && prefix ? find_node(path) : nullptr;
    // Kept in 64 bits because an index can be INT32_MAX or more, and adding 1 would overflow an
    // int. The result is cut to INT32_MAX on return.
    int64_t end = 0;
    if (element && kind == numbered::elements) {
        // A name that does not fit gives -1, so it adds up to 0 and cannot raise the end. Elements
        // 0, 1 and 4 give 5.
        for (const xml_node_link* e = element->node->children->head; e; e = e->next)
            end = std::max(end, numbered_index(e->node->name, prefix, false) + 1);
    } else if (element) {
        for (const xml_attribute* a = element->node->attributes->head; a; a = a->next)
            end = std::max(end, numbered_index(a->name, prefix, true) + 1);
    }
    return int(std::min<int64_t>(end, INT32_MAX));
}

int xml_config::get_count(const char* path, numbered kind, const char* prefix) const {
    return get_count(path, get_numbered_end(path, kind, prefix));
}

int xml_config::get_count(const char* path, int present) const {
    // A missing count reads as 0 and returns without a message. With 3 entries present, a qty of 2
    // stays 2, while 500 is logged and becomes 3.
    const int qty = get_int(path);
    if (qty <= 0)
        return 0;
    if (qty <= present)
        return qty;
    g_string line("XML count ");
    line << path << " is " << qty << " in file: " << get_name() << "; reading up to the last entry present, "
         << present << "\n";
    log_message(2, line.c_str());
    return int(present);
}

void xml_config::set_string(const char* path, const char* text) {
    if (!path)
        return;
    xml_attribute* attribute = find_attribute(find_node(path), attribute_name(path));
    if (!attribute)
        return;
    *attribute->value = text ? text : "";
    // The flag is set even when the new text equals the old one, and it makes the destructor write
    // the file.
    m_changed = 1;
}

void xml_config::set_int(const char* path, int value) {
    set_string(path, g_string(value).c_str());
}

void xml_config::set_float(const char* path, float value) {
    g_string text;
    text << value;
    set_string(path, text.c_str());
}

xml_node_link* xml_config::add_node(const char* path, const char* name) {
    if (!name || !*name)
        return nullptr;
    g_string parent_path(path);
    // find_node takes the text after the last slash as an attribute name, so without a closing
    // slash "root/menu" would find root instead of menu.
    if (parent_path.length() > 0 && parent_path.c_str()[parent_path.length() - 1] != '/')
        parent_path << "/";
    g_string own_path(parent_path);
    own_path << name << "/";
    if (find_node(own_path.c_str()))
        return nullptr;
    // When find_node gives null, create_node appends at the top level.
    xml_node_link* link = create_node(find_node(parent_path.c_str()), name);
    m_changed = 1;
    return link;
}

void xml_config::add_attribute(const char* path, const char* name) {
    if (!path || !name)
        return;
    g_string element_path(path);
    if (element_path.length() == 0 || element_path.c_str()[element_path.length() - 1] != '/')
        element_path << "/";
    xml_node_link* element = find_node(element_path.c_str());
    if (!find_attribute(element, name)) {
        create_attribute(element, name, " ");
        m_changed = 1;
    }
}

void xml_config::clear() {
    // remove_node unlinks the head it is given, so the loop moves on to the next element. The list
    // object itself stays, and the tree can be filled again.
    while (m_top && m_top->head)
        remove_node(m_top->head);
}

xml_node_link* xml_config::create_node(xml_node_link* parent, const char* name) {
    // mem_alloc runs no constructor, so the name and both lists must be set here before anything
    // reads them.
    auto* node = static_cast<xml_node*>(mem_alloc(sizeof(xml_node)));
    node->name = new g_string(name);
    node->children = new xml_node_list;
    node->attributes = new xml_attribute_list;
    auto* link = new xml_node_link;
    link->node = node;
    append_cell(parent ? parent->node->children : m_top, link);
    return link;
}

xml_attribute* xml_config::create_attribute(xml_node_link* element, const char* name, const char* value) {
    if (!element || !name)
        return nullptr;
    auto* attribute = new xml_attribute;
    attribute->name = new g_string(name);
    attribute->value = new g_string(value);
    append_cell(element->node->attributes, attribute);
    return attribute;
}

void xml_config::remove_attribute(xml_attribute* attribute) {
    // An attribute that is in no list is left alone, since unlinking works through its list
    // pointer.
    if (attribute && attribute->list)
        free_attribute(attribute);
}

void xml_config::remove_node(xml_node_link* link) {
    if (!link || !link->list)
        return;
    // Depth first without recursion, so that no file can exhaust the call stack: go down the
    // first children to a leaf, free it, and go on from its parent.
    std::vector<xml_node_link*> path{link};
    // The vector holds the way from the starting element down to the current one. Freeing a leaf
    // unlinks it, so its parent, now last again, shows the next child as head. A root with
    // children a and c, where a holds b, is freed in the order b, a, c, root. The starting element
    // goes last, and its siblings are not touched.
    while (!path.empty()) {
        xml_node_link* current = path.back();
        if (xml_node_link* child = current->node->children->head) {
            path.push_back(child);
        } else {
            path.pop_back();
            free_leaf(current);
        }
    }
}
