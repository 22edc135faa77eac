// Level files named by data the game reads (the profile's next level, a level's next level). Such
// a name is opened only when it is a relative path into the level folder: a damaged or edited
// profile can make the game open no file outside it, and no name it could never hold.
#pragma once

namespace level_files {

constexpr char folder[] = "content/level/";
// The level file new players start with.
constexpr char first[] = "content/level/level_000.xml";
// A longer name is no level file of the game's (the level folder's names are short).
constexpr int max_name_length = 260;

// Whether the name has that form: the folder and a file name, possibly in a sub-folder, with no
// "." or ".." part, no empty part and nothing below a blank.
bool is_name(const char* name);
// Whether it has that form and names a file that can be opened (on disk or in the archive).
bool exists(const char* name);

} // namespace level_files
