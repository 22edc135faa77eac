/*
 * Tests a level name's text first and opens the file only if that passes, closing it at once
 * because only its presence matters.
 */
#include "shell/profiles/level_files.h"

#include <cstring>
#include <string_view>

#include "foundation/resources/data_file.h"

namespace level_files {

bool is_name(const char* name) {
    if (!name)
        return false;
    // Reads at most 261 characters, enough to tell that a name is too long.
    const std::string_view text(name, strnlen(name, max_name_length + 1));
    if (text.size() > size_t(max_name_length) || !text.starts_with(folder))
        return false;
    const std::string_view path = text.substr(sizeof folder - 1);
    // Either separator counts: the archive reader takes "\" as "/".
    for (size_t start = 0;;) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        // The bare folder name leaves one empty part and fails here, as does a doubled or trailing
        // separator.
        if (part.empty() || part == "." || part == "..")
            return false;
        // Without the cast, bytes from 128 up would be negative where char is signed and be
        // refused.
        for (char c : part)
            if (uint8_t(c) < ' ')
                return false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool exists(const char* name) {
    if (!is_name(name))
        return false;
    data_file* file = data_file_open(name, "rb");
    if (!file)
        return false;
    data_file_close(file);
    return true;
}

} // namespace level_files
