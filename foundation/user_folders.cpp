#include "foundation/user_folders.h"

#include <string>

#include "foundation/coded_data_source.h"
#include "foundation/g_string.h"
#include "foundation/log_file.h"
#include "foundation/mem.h"
#include "platform/rt.h"
#include "platform/win.h"

g_string* save_folder = nullptr;
g_string* log_folder = nullptr;

namespace {

const char template_profile[] = "./save/user.xml";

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

void restore_user_profile() {
    const std::string folder = get_save_folder();
    if (!directory_exists(folder.c_str()) && !win::create_directory(folder)) {
        g_string line("Can't create directory '");
        line << folder.c_str() << "'\n";
        log_message(2, line.c_str());
    }
    // When the save folder is "./save" the profile is the template itself; the copy then refuses
    // to copy a file over itself and the file stays as it is.
    const std::string profile = folder + "/user.xml";
    win::copy_file(profile, profile + ".bad", false);
    win::copy_file(template_profile, profile, false);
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
