#include "foundation/core/user_folders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/resources/coded_data_source.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/core/mem.h"
#include "platform/files/FileSave.h"
#include "platform/files/PakInterface.h"
#include "platform/app/rt.h"
#include "platform/app/win.h"

g_string* save_folder = nullptr;
g_string* log_folder = nullptr;

namespace {

const char template_profile[] = "./save/user.xml";

// Numbered copies of damaged profiles tried before giving up.
constexpr int max_numbered_copies = 1000;

// The file's bytes as they are on the disk (not decoded); false when it cannot be read whole.
bool read_whole(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = Sexy::OpenRegular(path, "rb");
    if (!f)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Writes the bytes to the target through the temporary-file-and-rename writer and reads them
// back; true when the target holds exactly them.
bool write_whole(const std::string& target, const std::vector<uint8_t>& bytes) {
    FILE* f = Sexy::OpenFileSave(target);
    // An empty copy writes nothing: fwrite is never handed an empty vector's null data.
    const bool written = f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::vector<uint8_t> back;
    return Sexy::FinishFileSave(f, target, written) && read_whole(target, back) && back == bytes;
}

// Creates the folder when it is missing; true when it had to be created and could be.
bool create_missing(const std::string& path) {
    return !directory_exists(path.c_str()) && win::create_directory(path);
}

// A folder the game can keep its files in.
bool writable_folder(const std::string& path) {
    return directory_exists(path.c_str()) && ::access(path.c_str(), W_OK) == 0;
}

// A line for the log, when there is one, and for stderr, where a player starting the game from a
// terminal reads it.
void tell(const std::string& line) {
    log_message(2, line.c_str());
    std::fputs(line.c_str(), stderr);
}

// Says, once, which of the per-user folders gave way to the one beside the program and why.
void tell_fallback(const std::string& why, bool save_moved, bool log_moved) {
    if (!save_moved && !log_moved)
        return;
    std::string line = "The per-user folders cannot be used (" + why + "): ";
    if (save_moved)
        line += std::string("the profiles are saved in '") + save_folder->c_str() + "'";
    if (save_moved && log_moved)
        line += " and ";
    if (log_moved)
        line += std::string("the log is written in '") + log_folder->c_str() + "'";
    tell(line + " beside the program\n");
}

// The first name under which the profile's damaged file or folder can be kept: "<profile>.bad"
// when it is missing (or, for a file, a writable file that the new copy may replace), else the
// first free "<profile>.bad.N"; empty when none is free.
std::string keeping_name(const std::string& profile, bool replace_writable_file) {
    struct stat st;
    const std::string first = profile + ".bad";
    if (::lstat(first.c_str(), &st) != 0 && errno == ENOENT)
        return first;
    if (replace_writable_file && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR))
        return first;
    for (int n = 1; n <= max_numbered_copies; ++n) {
        const std::string candidate = first + "." + std::to_string(n);
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT)
            return candidate;
    }
    return {};
}

} // namespace

bool directory_exists(const char* path) {
    if (!path)
        return false;
    std::string previous;
    if (!win::get_current_directory(previous))
        return false;
    const bool entered = win::set_current_directory(path);
    if (entered)
        win::set_current_directory(previous);
    return entered;
}

void init_user_folders() {
    allocated_bytes = 0;
    main_log = nullptr;
    coded_data_source::install();
    save_folder = new g_string("./save");
    log_folder = new g_string("./log");

    std::string documents, why;
    bool save_moved = true, log_moved = true;
    if (win::documents_folder(documents)) {
        const std::string home = documents + "/Velmora";
        const std::string save = home + "/save";
        const std::string log = home + "/log";
        create_missing(home);
        if (create_missing(save))
            win::copy_file(template_profile, save + "/user.xml", true);
        create_missing(log);
        save_moved = !writable_folder(save);
        log_moved = !writable_folder(log);
        if (!save_moved)
            *save_folder = save.c_str();
        if (!log_moved)
            *log_folder = log.c_str();
        why = "'" + (save_moved ? save : log) + "' cannot be made or written";
    } else {
        why = "no Documents folder was found";
    }

    g_string log_path(*log_folder);
    log_path << "/log.txt";
    main_log = new log_file(log_path.c_str());
    if (!main_log->is_open())
        std::fprintf(stderr, "The log file '%s' cannot be created (%s): this run keeps no log\n", log_path.c_str(),
                     std::strerror(errno));
    tell_fallback(why, save_moved, log_moved);
}

const char* get_save_folder() {
    return save_folder ? save_folder->c_str() : "./save";
}

const char* get_template_profile() {
    return template_profile;
}

bool keep_damaged_profile(const std::string& profile, std::string& kept, bool keep_older) {
    kept.clear();
    struct stat st;
    if (::stat(profile.c_str(), &st) != 0)
        return true;
    // A folder where the profile belongs is somebody's: it moves aside whole, over nothing.
    if (S_ISDIR(st.st_mode)) {
        const std::string target = keeping_name(profile, false);
        if (target.empty() || std::rename(profile.c_str(), target.c_str()) != 0)
            return false;
        kept = target;
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return true;
    std::vector<uint8_t> bytes;
    if (!read_whole(profile, bytes))
        return false;
    // A read-only or foreign "user.xml.bad" is somebody's older copy: it is left alone.
    const std::string target = keeping_name(profile, !keep_older);
    // One attempt only: a folder that cannot take this copy (a full disk) takes no other either.
    if (target.empty() || !write_whole(target, bytes))
        return false;
    kept = target;
    return true;
}

bool restore_user_profile(const std::string& profile, std::string& kept) {
    const size_t slash = profile.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : profile.substr(0, slash);
    if (!directory_exists(folder.c_str()) && !win::create_directory(folder)) {
        g_string line("Can't create directory '");
        line << folder.c_str() << "'\n";
        log_message(2, line.c_str());
    }
    if (!keep_damaged_profile(profile, kept))
        return false;
    // Through the temporary file, so that a full disk leaves the damaged file rather than half a
    // template. When the save folder is "./save" the profile is the template itself.
    std::vector<uint8_t> bytes;
    if (read_whole(template_profile, bytes))
        write_whole(profile, bytes);
    return true;
}

void shutdown_report() {
    delete save_folder;
    delete log_folder;
    save_folder = nullptr;
    log_folder = nullptr;

    if (allocated_bytes != 0) {
        log_message(2, rt::format("Detected unreleased memory %u bytes", allocated_bytes).c_str());
        log_message(0, "\n");
    }
    switch (rt::heap_check()) {
    case rt::heap_status::bad_ptr:
        log_message(2, "_HEAPBADPTR\n");
        break;
    case rt::heap_status::bad_node:
        log_message(2, "_HEAPBADNODE\n");
        break;
    case rt::heap_status::bad_begin:
        log_message(2, "_HEAPBADBEGIN\n");
        break;
    default:
        break;
    }
    if (main_log) {
        main_log->close();
        delete main_log;
        main_log = nullptr;
    }
    coded_data_source::uninstall();
}
