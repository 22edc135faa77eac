// The puzzle stages: fixed boards that must be cleared to the last brick, one swap at a time,
// without refills. Each was chosen by a search over every line of play for boards with few
// solutions and several dead ends, and grows on the last one: more bricks, more colours, longer
// solutions. The game's own search writes each stage's solutions beside its file at build time
// (tools/puzzlecache).
//
// A layout row holds eight cells, the top row first; a digit d is a brick of colour d + 2, a dot
// an empty cell. The bricks stand in stacks on the bottom row, so what falls looks as it should.
#include <iterator>

#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct puzzle_stage {
    const char* name;
    int moves;                 // the length of the shortest solution
    const char* rows[8];
};

const puzzle_stage stages[] = {
    {"Riddle of#the Gate", 3,
     {"........", "........", "........", "........", "..021...", "..210...", "..112...", "..101..."}},
    {"Riddle of#Two Paths", 3,
     {"........", "........", "........", "........", "........", "..1101..", "..1012..", "..2120.."}},
    {"Riddle of#the Tower", 3,
     {"........", "........", "........", "..0.....", "..0.....", "..211...", "..102...", "..1211.."}},
    {"Riddle of#the Steps", 4,
     {"........", "........", "........", "..0.....", "..1..1..", "..0200..", "..2110..", "..0211.."}},
    {"Riddle of#the Twin Hills", 4,
     {"........", "........", "........", "....10..", "....02..", "..1.12..", "..1120..", "..0010.."}},
    {"Riddle of#the Wall", 4,
     {"........", "........", "........", "........", "..101...", "..0021..", "..2211..", "..0100.."}},
    {"Riddle of#Four Colours", 4,
     {"........", "........", "........", "........", "..02....", "..3121..", "..2313..", ".02202.."}},
    {"Riddle of#the Leaning Stack", 5,
     {"........", "........", "........", ".1......", ".2..0...", ".10202..", ".02023..", ".13032.."}},
    {"Riddle of#the Keep", 5,
     {"........", "........", "........", "...21...", "..202...", ".0030...", ".0122...", ".30132.."}},
    {"Riddle of#the Crown", 6,
     {"........", "........", "...1....", "...1....", "...0....", ".013022.", ".102300.", ".232211."}},
};

} // namespace

int puzzle_stage_qty() {
    return int(std::size(stages));
}

std::string puzzle_stage_name(int stage) {
    return stage >= 0 && stage < puzzle_stage_qty() ? stages[stage].name : "";
}

int puzzle_stage_time(int stage) {
    // A minute to look, and half a minute a move besides; in game-clock units.
    const int moves = stage >= 0 && stage < puzzle_stage_qty() ? stages[stage].moves : 3;
    return 100 * (60 + 30 * moves);
}

void add_puzzle_layout(content_tree& tree, xml_node_link* root, int stage) {
    xml_node_link* bricks = tree.add_node(root, "puzzle_bricks");
    // Runs of four or five leave no bonus on a puzzle board: the solution is the swaps alone.
    tree.add_int(bricks, "common_bonus_id", -1);
    for (int row = 0; row < 8; ++row)
        tree.add_text(bricks, std::to_string(row).c_str(), stages[stage].rows[row]);
}
