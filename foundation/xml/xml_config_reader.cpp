// Reading a file into the tree: the header test and the body reader of the game's XML dialect.
//
// The dialect: after the header <?xml version="1.0"?> (blanks anywhere in it), elements "<" name,
// attributes name = "value" separated by blanks and line breaks, then "/>", or ">" with children
// and any closing tag "</...>" (only the "</" counts). Values are verbatim: no entities, no double
// quote inside. Text between elements is dropped. The reader never looks past its buffer, skips
// (with one error line) closing tags when no element is open, refuses a file that nests deeper
// than max_depth, and keeps what it read of a file that ends inside an element with one line.
#include <cstring>
#include <string>

#include "foundation/resources/data_file.h"
#include "foundation/core/g_array.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/xml/xml_config.h"

namespace {

// Blanks inside the header are skipped, so this is what is left of <?xml version="1.0"?>.
const char header_template[] = "<?xmlversion=\"1.0\"?>";
constexpr int32_t header_length = sizeof header_template - 1;

// Keeps the first character and drops every line feed, carriage return and blank after it.
void remove_breaks_and_blanks(std::string& name) {
    size_t kept = name.empty() ? 0 : 1;
    for (size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c != 10 && c != 13 && c != ' ')
            name[kept++] = c;
    }
    name.resize(kept);
}

void append_byte(std::string& buffer, char c) {
    if (c != 0)
        buffer += c;
}

} // namespace

xml_config::xml_config(const char* file_name, const void* text, int32_t size) {
    m_file_name = new g_string(file_name);
    m_top = new xml_node_list;
    m_valid = parse(static_cast<const uint8_t*>(text), text ? size : 0);
}

void xml_config::log_file_error(const char* what, const char* end) const {
    g_string line(what);
    line << get_name() << end;
    log_message(2, line.c_str());
}

void xml_config::open(const char* file_name) {
    m_valid = 0;
    m_changed = 0;
    m_file_name = new g_string(file_name);
    m_top = new xml_node_list;

    data_file* file = data_file_open(file_name, "rb");
    if (!file) {
        log_file_error("Can't open XML '", "'\n");
        return;
    }
    long size = -1;
    if (data_file_seek(file, 0, 2) == 0)
        size = data_file_tell(file);
    if (size < 0 || size > INT32_MAX - 64 || data_file_seek(file, 0, 0) != 0) {
        log_file_error("Can't read XML '", "'");
        data_file_close(file);
        return;
    }
    g_array<uint8_t> raw;
    raw.resize(int(size));
    if (data_file_read(raw.data(), 1, size_t(size), file) != size_t(size)) {
        log_file_error("Can't read XML '", "'");
        raw.clear();
        data_file_close(file);
        return;
    }
    m_valid = parse(raw.data(), int32_t(size));
    raw.clear();
    data_file_close(file);
}

bool xml_config::parse_header(const uint8_t* text, int32_t size, int32_t& body) {
    int32_t t = 0;
    for (int32_t i = 0; i < size; ++i) {
        const char c = char(text[i]);
        if (c == ' ')
            continue;
        if (c == header_template[t]) {
            if (t == header_length - 1) {
                body = i;
                return true;
            }
            ++t;
        } else if (t != 0) {
            return false;
        }
    }
    return false;
}

bool xml_config::parse(const uint8_t* text, int32_t size) {
    int32_t i = 0;
    if (!text || !parse_header(text, size, i)) {
        log_file_error("XML header invalid in file: ", "\n");
        return false;
    }

    g_array<xml_node_link*> stack;
    stack.resize(max_depth + 1);
    std::memset(stack.data(), 0, sizeof(xml_node_link*) * size_t(stack.size()));
    int depth = 0;
    std::string name, attribute, value;
    int quotes = 0;
    int stray_closing = 0;
    bool in_name = false, after_name = false, in_attribute_name = false, before_equals = false, in_value = false;
    const char* failure = nullptr;

    for (; i < size && !failure; ++i) {
        char c = char(text[i]);
        char next = i + 1 < size ? char(text[i + 1]) : 0;

        if (in_name) {
            if (!(c == ' ' || c == '>' || (c == '/' && next == '>'))) {
                append_byte(name, c);
                continue;
            }
            if (depth == max_depth) {
                failure = "XML elements nested too deep in file: ";
                break;
            }
            ++depth;
            remove_breaks_and_blanks(name);
            stack[depth] = create_node(stack[depth - 1], name.c_str());
            in_name = false;
            after_name = true;
        }

        bool closing = false;
        if (c == '<' && i + 1 < size) {
            if (next == '/') {
                closing = true;
            } else {
                name.clear();
                in_name = true;
            }
        } else if (c == '/' && next == '>') {
            closing = true;
        }
        if (closing) {
            // A closing tag with nothing open (a stray "</root>" appended to a file) closes
            // nothing: it is skipped with one line for the file, and everything else still reads.
            if (depth > 0)
                --depth;
            else if (!stray_closing++)
                log_file_error("XML closing tag without an open element ignored in file: ", "\n");
            ++i;
            c = char(text[i]);
            after_name = false;
        } else if (after_name && c != ' ' && c != 10 && c != 13) {
            in_attribute_name = true;
            after_name = false;
            attribute.clear();
        }

        if (in_attribute_name) {
            if (c == ' ' || c == '=') {
                in_attribute_name = false;
                before_equals = true;
            } else {
                append_byte(attribute, c);
            }
        }
        if (before_equals && c == '=') {
            before_equals = false;
            in_value = true;
            quotes = 0;
        }
        if (in_value) {
            if (c == '"')
                ++quotes;
            else if (quotes > 0)
                append_byte(value, c);
            if (quotes == 2) {
                remove_breaks_and_blanks(attribute);
                create_attribute(stack[depth], attribute.c_str(), value.c_str());
                in_value = false;
                after_name = true;
                attribute.clear();
                value.clear();
            }
        }
    }

    // A file cut short ends inside an element: what was read of it is kept, with a line saying so.
    if (!failure && (depth > 0 || in_name || in_value))
        log_file_error("XML file ends inside an element (cut short?): ", "\n");
    if (failure) {
        log_file_error(failure, "\n");
        clear();
        return false;
    }
    return true;
}
