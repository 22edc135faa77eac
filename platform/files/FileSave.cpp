#include "platform/files/FileSave.h"

#include <unistd.h>

namespace Sexy {

namespace {

std::string TemporaryFor(const std::string& target) { return target + ".tmp"; }

} // namespace

FILE* OpenFileSave(const std::string& target) {
    if (target.empty())
        return nullptr;
    return std::fopen(TemporaryFor(target).c_str(), "wb");
}

bool FinishFileSave(FILE* stream, const std::string& target, bool complete) {
    if (target.empty()) {
        if (stream)
            std::fclose(stream);
        return false;
    }
    const std::string temporary = TemporaryFor(target);
    bool ok = complete && stream;
    if (stream) {
        // A full disk often shows only when the buffered bytes go out, so every step is checked.
        ok = ok && std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
        ok = std::fclose(stream) == 0 && ok;
    }
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace Sexy
