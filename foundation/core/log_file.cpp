/*
 * Writes log text straight to a file handle, which the constructor opens and close or the
 * destructor gives up. log_message is the entry point for callers and forwards to the object
 * main_log points at. Every write passes an is_open test, so a log whose file could not be created
 * accepts the same calls and drops them.
 */
#include "foundation/core/log_file.h"

#include <cstring>
#include <string>

#include "platform/app/rt.h"
#include "platform/app/win.h"

log_file* main_log = nullptr;

namespace {

const char* platform_text(const win::os_version& version) {
    switch (version.platform) {
    case win::platform_id::win32s:
        return " Microsoft Windows 3.1 ( ";
    case win::platform_id::win9x:
        return version.minor == 0 ? " Microsoft Windows 95 ( " : " Microsoft Windows 98 ( ";
    case win::platform_id::nt:
        return " Microsoft Windows NT ( ";
    default:
        return " Unknown ( ";
    }
}

} // namespace

log_file::log_file(const char* path) : m_handle(win::create_file(path ? path : "")) {
    if (is_open())
        write_header();
}

log_file::~log_file() {
    if (is_open())
        win::close_file(m_handle);
}

void log_file::write_header() {
    const win::local_time t = win::get_local_time();
    // The whole header is gathered first so that it goes out in a single write.
    std::string header = "Log file started   ";
    header += rt::format("%02d:%02d:%02d  %02d.%02d.%02d", t.hour, t.minute, t.second, t.day, t.month, t.year);
    header += "\n\n";
    win::os_version version;
    if (win::get_os_version(version)) {
        header += "Operating system: ";
        header += platform_text(version);
        header += rt::format("%u.%u ", version.major, version.minor);
        header += version.service_pack;
        header += " ) ";
        header += rt::format("  Build: %u", version.build);
        header += "\n\n\n";
    }
    write_bytes(header.c_str());
}

void log_file::write_bytes(const char* text) {
    if (is_open())
        win::write_file(m_handle, text, std::strlen(text));
}

void log_file::write(int level, const char* text) {
    if (!text)
        return;
    // Any other level, 0 included, gets no prefix.
    if (level == 1)
        write_bytes("WARNING: ");
    else if (level == 2)
        write_bytes("ERROR: ");
    write_bytes(text);
}

void log_file::close() {
    if (!is_open())
        return;
    write_bytes("Log file closed");
    win::close_file(m_handle);
    // The value -1 makes is_open false, so later writes are dropped and the destructor does not
    // close the handle again.
    m_handle = -1;
}

void log_message(int level, const char* text) {
    if (main_log)
        main_log->write(level, text);
}
