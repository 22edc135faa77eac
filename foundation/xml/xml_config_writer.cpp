// Writing the tree in the game's own layout, which the reader takes back as the same tree:
//
//   <?xml version = "1.0" ?>            then for each element at depth d, parents first:
//   "\n\n" + d blanks + "<" + name
//   per attribute: "\n" + (d + 5) blanks + name, blanks up to 20 characters, " = \"value\""
//   a leaf: "\n" + d blanks + "/>"; a parent: its children, then "\n" + d blanks + "/>\n"
#include <cstring>
#include <vector>

#include "foundation/resources/data_file.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/xml/xml_config.h"

namespace {

constexpr int attribute_name_width = 20;
constexpr int attribute_indent = 5;

bool has_pair(const char* text, char a, char b) {
    for (; *text; ++text) {
        if (text[0] == a && text[1] == b)
            return true;
    }
    return false;
}

// An element name reads back as written when nothing in it ends a name or opens a closing tag.
bool writable_element_name(const g_string& name) {
    const char* text = name.c_str();
    if (!*text || text[0] == '/' || std::strpbrk(text, " >") || has_pair(text, '/', '>'))
        return false;
    return !std::strpbrk(text + 1, "\n\r");
}

// An attribute name must not end early, open a tag, or lose a line break to the reader.
bool writable_attribute_name(const g_string& name) {
    const char* text = name.c_str();
    return *text && !std::strpbrk(text, " =<\n\r") && !has_pair(text, '/', '>');
}

// A value is taken verbatim up to the next double quote; "<" and "/>" would open or close tags.
bool writable_value(const g_string& value) {
    const char* text = value.c_str();
    return !std::strpbrk(text, "\"<") && !has_pair(text, '/', '>');
}

void append_element(std::string& out, const xml_node& node, int depth) {
    out.append("\n\n");
    out.append(size_t(depth), ' ');
    out += '<';
    out.append(node.name->c_str());
    for (const xml_attribute* a = node.attributes->head; a; a = a->next) {
        out += '\n';
        out.append(size_t(depth + attribute_indent), ' ');
        out.append(a->name->c_str());
        if (a->name->length() < attribute_name_width)
            out.append(size_t(attribute_name_width - a->name->length()), ' ');
        out.append(" = \"");
        out.append(a->value->c_str());
        out += '"';
    }
    if (!node.children->head) {
        out += '\n';
        out.append(size_t(depth), ' ');
        out.append("/>");
    }
}

void append_parent_end(std::string& out, int depth) {
    out += '\n';
    out.append(size_t(depth), ' ');
    out.append("/>\n");
}

} // namespace

bool xml_config::format_text(std::string& out) const {
    out = "<?xml version = \"1.0\" ?>\n\n";
    // Depth first without recursion; each entry is the next element to write at its depth.
    std::vector<const xml_node_link*> open{m_top->head};
    while (!open.empty()) {
        const xml_node_link* link = open.back();
        const int depth = int(open.size()) - 1;
        if (!link) {
            open.pop_back();
            if (!open.empty()) {
                append_parent_end(out, depth - 1);
                open.back() = open.back()->next;
            }
            continue;
        }
        const xml_node& node = *link->node;
        if (depth >= max_depth || !writable_element_name(*node.name))
            return false;
        for (const xml_attribute* a = node.attributes->head; a; a = a->next) {
            if (!writable_attribute_name(*a->name) || !writable_value(*a->value))
                return false;
        }
        append_element(out, node, depth);
        if (node.children->head)
            open.push_back(node.children->head);
        else
            open.back() = link->next;
    }
    return true;
}

bool xml_config::write(const char* file_name) {
    if (!file_name)
        return false;
    // The lines name the tree's own file; a tree built in code has none but the one written to.
    auto fail = [this, file_name](const char* what) {
        g_string line(what);
        line << (get_name() ? get_name() : file_name) << "\r\n";
        log_message(2, line.c_str());
        return false;
    };
    std::string text;
    if (!format_text(text))
        return fail("Can't write xml file: ");
    data_file* file = data_file_open_save(file_name);
    if (!file)
        return fail("Can't open xml file for save: ");
    const bool complete = data_file_write(text.data(), 1, text.size(), file) == text.size();
    if (!data_file_finish_save(file, file_name, complete))
        return fail("Can't write xml file: ");
    return true;
}

bool xml_config::save() {
    if (!m_valid)
        return false;
    m_changed = 0;
    return write(get_name());
}
