#include "foundation/user_folders.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "foundation/coded_data_source.h"
#include "foundation/g_string.h"
#include "foundation/log_file.h"
#include "foundation/mem.h"
#include "platform/FileSave.h"
#include "platform/PakInterface.h"
#include "platform/rt.h"
#include "platform/win.h"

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

    std::string documents;
    if (win::documents_folder(documents)) {
        const std::string home = documents + "/Velmora";
        const std::string save = home + "/save";
        const std::string log = home + "/log";
        create_missing(home);
        if (create_missing(save))
            win::copy_file(template_profile, save + "/user.xml", true);
        create_missing(log);
        if (directory_exists(save.c_str()))
            *save_folder = save.c_str();
        if (directory_exists(log.c_str()))
            *log_folder = log.c_str();
    }

    g_string log_path(*log_folder);
    log_path << "/log.txt";
    main_log = new log_file(log_path.c_str());
}

const char* get_save_folder() {
    return save_folder ? save_folder->c_str() : "./save";
}

const char* get_template_profile() {
    return template_profile;
}

bool keep_damaged_profile(const std::string& profile, std::string& kept) {
    kept.clear();
    struct stat st;
    if (::stat(profile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    std::vector<uint8_t> bytes;
    if (!read_whole(profile, bytes))
        return false;
    // A read-only or foreign "user.xml.bad" is somebody's older copy: it is left alone.
    std::string target = profile + ".bad";
    if (::lstat(target.c_str(), &st) == 0 && !(S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR))) {
        target.clear();
        for (int n = 1; n <= max_numbered_copies && target.empty(); ++n) {
            const std::string candidate = profile + ".bad." + std::to_string(n);
            if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT)
                target = candidate;
        }
    }
    // One attempt only: a folder that cannot take this copy (a full disk) takes no other either.
    if (target.empty() || !write_whole(target, bytes))
        return false;
    kept = target;
    return true;
}

bool restore_user_profile(std::string& kept) {
    const std::string folder = get_save_folder();
    if (!directory_exists(folder.c_str()) && !win::create_directory(folder)) {
        g_string line("Can't create directory '");
        line << folder.c_str() << "'\n";
        log_message(2, line.c_str());
    }
    const std::string profile = folder + "/user.xml";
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
