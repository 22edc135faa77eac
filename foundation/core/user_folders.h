// The per-user folders and the program's first and last steps around them: the save folder (the
// profile file "user.xml") and the log folder ("log.txt") under the user's Documents folder, with
// "./save" and "./log" beside the program as the fallback, and the shutdown report.
#pragma once
#include <string>

class g_string;

// Folder of "user.xml" and folder of "log.txt"; null outside init_user_folders..shutdown_report.
extern g_string* save_folder;
extern g_string* log_folder;

// True when the path names a folder the process can make its working directory; false for null.
bool directory_exists(const char* path);

// The program's first step: zeroes the memory count, picks (and on a first start creates) the
// folders "<Documents>/Velmora/save" and ".../log", copies the template "./save/user.xml" into a
// save folder it has just created (never over an existing profile), and opens the log. From here
// on the platform reads its data files through the game's coding (coded_data_source).
// A Velmora folder that is missing and cannot be made, or cannot be written, leaves its part to
// "./save" or "./log" beside the program, which one error line in the log and on stderr tells;
// a log file that cannot be created is told on stderr.
void init_user_folders();

// The save folder's text; "./save" before init_user_folders.
const char* get_save_folder();

// The template profile, "./save/user.xml" in the installation folder.
const char* get_template_profile();

// Keeps a copy of a damaged profile file beside it, before anything replaces or rewrites it:
// as "<profile>.bad" when that is missing or a writable file (replaced only once the new copy is
// whole), else under the first free "<profile>.bad.N". The copy is read back and compared. A
// folder in the profile's place is moved aside whole, under the first of those names that is
// free; so is a file when `keep_older` is set, which leaves every older copy alone. `kept`
// receives the copy's name, or stays empty when there was nothing to keep (no file, or neither a
// regular file nor a folder). False when something is there but could not be kept.
bool keep_damaged_profile(const std::string& profile, std::string& kept, bool keep_older = false);

// Puts the template profile in place of the profile file `profile` (one that does not parse),
// creating its folder when needed and keeping the replaced file as keep_damaged_profile does.
// False, with the file left as it is, when no copy of it could be kept.
bool restore_user_profile(const std::string& profile, std::string& kept);

// The program's last step: frees the folder names, reports tracked memory still outstanding and
// what the heap check finds, closes the log and gives the platform its own data source back.
void shutdown_report();
