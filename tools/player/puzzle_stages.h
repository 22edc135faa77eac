// The player tool's work on the puzzle stages of an installation: every level file with
// "root/m_puzzle_mode" set gets the cache of its solutions, found by the game's own search in the
// cheat mode, and every stored solution is played through the mouse on the real program, which
// must end in the won screen.
#pragma once

namespace Sexy {
class app;
}

// Writes the caches afresh; prints one line a stage, "puzzle <file> solutions N". False when a
// stage would not load or has no solution.
bool write_puzzle_caches(Sexy::app& app);
// Plays every stored solution of every stage; prints one line a solution, "puzzle <file> solution
// K won|lost moves M". False when a stage has none or one of them does not win.
bool check_puzzle_stages(Sexy::app& app);
