// Stand-ins for the few Windows services the game calls: the Documents folder, folders and file
// copies, the working directory, the log file, local time, the OS version, the tick count, the
// login name and opening a file or address with the desktop's opener.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace win {

// The user's Documents folder: $VELMORA_DOCUMENTS (tests), $XDG_DOCUMENTS_DIR or the entry of
// ~/.config/user-dirs.dirs ($HOME expanded), else $HOME/Documents when it exists. False when
// none can be had.
bool documents_folder(std::string& path);

// Creates one folder; false when it could not be created (also when it exists already).
bool create_directory(const std::string& path);
// Copies a file; with fail_if_exists an existing target is left alone and the call fails.
bool copy_file(const std::string& from, const std::string& to, bool fail_if_exists);
bool get_current_directory(std::string& path);
bool set_current_directory(const std::string& path);

// A file written straight through: every write goes to the operating system at once.
// Created anew (an earlier file is replaced); -1 when it cannot be created.
int create_file(const std::string& path);
bool write_file(int handle, const void* data, size_t size);
void close_file(int handle);

struct local_time {
    int year, month, day, hour, minute, second;
};
local_time get_local_time();
// Tests fix the clock; an empty function restores the real one.
void set_local_time_source(std::function<local_time()> source);

enum class platform_id { win32s, win9x, nt, other };
struct os_version {
    platform_id platform = platform_id::other;
    unsigned major = 0, minor = 0, build = 0;
    std::string service_pack;
};
// False when the query fails. Tests replace the answer with set_os_version_source.
bool get_os_version(os_version& version);
void set_os_version_source(std::function<bool(os_version&)> source);

// Milliseconds since an arbitrary start, unsigned 32-bit, wrapping. The headless backend drives
// it from its virtual clock through set_tick_source; an empty function restores the real clock.
uint32_t GetTickCount();
void set_tick_source(std::function<uint32_t()> source);

// The login name; empty when unknown. Tests replace it with set_user_name; reset_user_name
// brings the real one back.
std::string user_name();
void set_user_name(const std::string& name);
void reset_user_name();

// Opens a file or an http(s) address with the desktop's opener (xdg-open, started without a
// shell); false when it could not be started. A ".url" shortcut opens the address of its "URL="
// line, and only when that is an http or https address. Windows programs (".exe") are never
// started. A missing file gives false.
bool shell_open(const std::string& target);
// The recorder (the headless backend's) receives what would be opened, the address of a
// shortcut or the resolved file name, in place of the launch; an empty function restores it.
void set_shell_open_recorder(std::function<void(const std::string&)> recorder);

} // namespace win
