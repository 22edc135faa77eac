// Fuzz target for the XML reader: any bytes must parse or fail without reading outside the
// buffer, leaking a tracked byte or crashing, and every tree the writer accepts must read back
// as the same tree. Lookups and changes run on paths taken from the input itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/core/mem.h"
#include "foundation/xml/xml_config.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The input's first line (at most 64 bytes, up to a zero byte) as a path.
std::string path_from(const uint8_t* data, size_t size) {
    std::string path;
    for (size_t i = 0; i < size && i < 64 && data[i] != '\n' && data[i] != 0; ++i)
        path += char(data[i]);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const uint32_t start = allocated_bytes;
    {
        // No file name: the destructor's write-back of a changed tree has nowhere to go.
        xml_config tree("", data, int32_t(size));
        check(tree.is_valid() || !tree.get_top_level()->head);

        std::string text;
        if (tree.format_text(text)) {
            xml_config back("", text.data(), int32_t(text.size()));
            std::string again;
            check(back.is_valid() && back.format_text(again) && again == text);
        }

        const std::string path = path_from(data, size);
        tree.get_string(path.c_str());
        tree.get_int(path.c_str());
        tree.get_float(path.c_str());
        for (const char* prefix : {"", "group_", "widget_", "ps_"}) {
            check(tree.get_count(path.c_str(), xml_config::numbered::elements, prefix) >= 0);
            check(tree.get_count(path.c_str(), xml_config::numbered::attributes, prefix) >= 0);
        }
        tree.set_string(path.c_str(), "v");
        tree.add_attribute(path.c_str(), "k");
        tree.add_node(path.c_str(), "n");
        tree.remove_node(tree.find_node(path.c_str()));
        tree.format_text(text);
    }
    check(allocated_bytes == start);
    return 0;
}
