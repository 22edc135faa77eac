// The tutorial's events in "content/level/common.xml" ("root/tutorial/<i>/...") and their texts.
//
// The box (interface group 26) is laid out from the screen's top-left corner, so an event's x, y
// is where its picture stands, with the box right under it; its pointers start at the spots lsx,
// lsy and lsx_2, lsy_2 from there.
// The board fills the screen from x = 332 to 947: a box that points at cells stands on the panel
// left of it, and one that points at the panel (the clock, the hint button, the combo meter, the
// artifacts) stands on the board, so that a box never covers what it points at.
//
// Which event means what is fixed by the game: the match-3 board enables and shows 0 to 11 and 16
// to 21, the memory stage 12 to 15.
#include <iterator>

#include "platform/app/rt.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

// Where a box stands, and the spots its pointers start from, as offsets from the box's corner.
struct placement {
    int x, y;
    int lsx, lsy, lsx_2, lsy_2;
};
// On the panel left of the board, pointing right at cells from two spots of its right edge.
constexpr placement on_panel{6, 190, 292, 96, 292, 168};
// On the board, pointing left at the panel from its left edge.
constexpr placement on_board_high{372, 200, 8, 130, 8, 130};
constexpr placement on_board_low{372, 400, 8, 170, 8, 170};
// In the middle of the board, pointing nowhere.
constexpr placement centred{492, 252, 0, 0, 0, 0};
// The picture stands above the box: the event's point is the picture's corner.
constexpr int above = tutorial_picture_height;

struct tutorial_row {
    const char* name;
    bool automatic;      // shows by itself once enabled, its delay passed and the board ready
    int delay;           // game-clock units after it was enabled or the last box closed
    placement where;
    const char* text;
    const char* picture = nullptr;   // tutorial_art's picture above the box, if any
};

// The course brings each thing in on the level where it first appears.
const tutorial_row tutorial_rows[] = {
    {"swap", true, 50, on_panel, "Swap two neighbouring gems to line up three of a kind. The golden lines point at a swap that works.", "swap"},
    {"clock", true, 1500, on_board_high, "Mind the clock! Free every letter before its hand comes round."},
    {"stones", true, 100, on_panel, "Grey stones never move and never match. Bonuses crack them, and after a few hits they break."},
    {"artifact panel", false, 0, on_board_high, "Your artifacts wait here. Each one draws its power from the gems of one colour."},
    {"combo meter", false, 0, on_board_high, "The combo meter! Make matches quickly, one after another, to fill it for a bonus."},
    {"freezer", false, 0, centred, "Frozen! The board is held in ice and the clock stands still. Press Unfreeze to thaw it at once."},
    {"chains", true, 100, on_panel, "A chained gem cannot be swapped. Each match it joins breaks a chain; click a gem held by one chain to free it.", "chains"},
    {"letters", true, 600, on_panel, "Letters ride on golden bricks. Clear the gems below one to bring it down: it opens in the bottom row."},
    {"bonus", true, 100, on_panel, "A bonus gem! Match it, or click it, to set its bonus off.", "bonus"},
    {"hint", false, 0, on_board_low, "Stuck? The hint button shows you a move that works."},
    {"ghost", false, 0, on_panel, "A ghost! It knocks out the gem below a letter and so brings the letter down for you."},
    {"task", false, 0, on_board_high, "A task! Finish it before its lights go out to earn a reward."},
    {"memory", true, 100, on_panel, "A memory stage: turn the stones two at a time and find every matching pair."},
    {"memory turn", false, 0, on_panel, "Remember what you saw, then turn a second stone."},
    {"memory pair", false, 0, on_panel, "A pair! Matching stones leave the board."},
    {"memory miss", false, 0, on_panel, "No pair: both stones turn back. Remember where they lie."},
    {"puzzle", true, 100, on_panel, "A puzzle: clear the whole board. No new gems fall in, and a wrong swap sets the board out again."},
    {"artifact swap", true, 100, on_panel, "Match gems of your artifact\u2019s colour to get it ready. Try this swap."},
    {"artifact swap again", true, 300, on_panel, "Now match the same colour again, before any other, and the artifact sets to work."},
    {"artifact charged", false, 0, on_board_high, "Your artifact is ready! Match its colour once more, before any other, to set it to work."},
    {"bonus choice", false, 0, on_panel, "The bonus you chose now comes among the gems. Match it, or click it, to set it off."},
    {"multicoloured", true, 100, on_panel, "The rainbow gem stands in for any colour. Swap it into any line."},
};

std::string text_id(int i) {
    return rt::format("ID_TXT_TUTORIAL_%d", i);
}

} // namespace

void add_tutorial_events(content_tree& tree, xml_node_link* tutorial) {
    const int qty = int(std::size(tutorial_rows));
    tree.add_int(tutorial, "event_qty", qty);
    for (int i = 0; i < qty; ++i) {
        const tutorial_row& row = tutorial_rows[i];
        xml_node_link* event = tree.add_node(tutorial, std::to_string(i));
        tree.add_text(event, "name", row.name);
        tree.add_text(event, "image_name", row.picture ? tutorial_picture_name(row.picture) : "");
        tree.add_text(event, "text", text_id(i));
        tree.add_int(event, "auto_activate", row.automatic ? 1 : 0);
        tree.add_int(event, "auto_delay", row.delay);
        tree.add_int(event, "x", row.where.x);
        tree.add_int(event, "y", row.where.y - above);
        tree.add_int(event, "lsx", row.where.lsx);
        tree.add_int(event, "lsy", row.where.lsy + above);
        tree.add_int(event, "lsx_2", row.where.lsx_2);
        tree.add_int(event, "lsy_2", row.where.lsy_2 + above);
        tree.add_int(event, "enable_addi", 0);
    }
}

std::vector<game_text> tutorial_texts() {
    std::vector<game_text> texts;
    for (int i = 0; i < int(std::size(tutorial_rows)); ++i)
        texts.push_back({text_id(i), tutorial_rows[i].text});
    return texts;
}
