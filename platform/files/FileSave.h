// Writing a file so that a crash or a full disk never leaves half of it: the bytes go to a
// temporary file beside the target ("<target>.tmp"), which replaces the target only once it is
// complete and on the disk. Every writer of the game and of the platform saves this way.
#pragma once
#include <cstdio>
#include <string>

namespace Sexy {

// Opens the temporary file beside `target` for writing; null when it cannot be created.
FILE* OpenFileSave(const std::string& target);
// Closes `stream` (null allowed) and, when `complete`, flushes it to the disk and renames it over
// `target`. On any failure the temporary file is removed and `target` keeps its old contents.
// Returns whether `target` now holds what was written.
bool FinishFileSave(FILE* stream, const std::string& target, bool complete);

} // namespace Sexy
