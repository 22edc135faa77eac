// "content/level/quest_str.xml": the quest letters of the match-3 levels, shown in the orb at the
// top left: the letter pictures and effects, the advance of every character, the cel of each
// letter A to Z, and the characters that are no letters to find. Every key is an attribute of
// "root" except the per-character tables ("root/frame_from_symbol/" c, "root/depr_symbol/" c,
// elements whose attributes are the character codes). "content/quest_str.xml" shows the quest
// words of the result screens in the same letters, widths and tables.
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

// The advance of every character (`advance` pixels at full size), the cel of each letter A to Z,
// and the symbols shown but never counted as letters.
void add_letter_tables(content_tree& tree, xml_node_link* root, int advance) {
    tree.add_int(root, "default_kern_w", advance);
    tree.add_int(root, "custom_kern_w_32", quest_letter_width / 2);
    xml_node_link* frames = tree.add_node(root, "frame_from_symbol");
    for (int c = 'A'; c <= 'Z'; ++c)
        tree.add_int(frames, std::to_string(c).c_str(), c - 'A' + 1);
    // Punctuation a quest text may hold is shown but never has to be found.
    xml_node_link* deprecated = tree.add_node(root, "depr_symbol");
    for (const char c : std::string(".,'!?-:;"))
        tree.add_int(deprecated, std::to_string(int(c)).c_str(), 1);
}

} // namespace

void build_quest_str_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    // A letter flies into the text in just under a second; the end glow takes two.
    tree.add_int(root, "fly_time", 90);
    tree.add_float(root, "closed_alpha", 0.8);
    tree.add_float(root, "sphere_r", 86.0);
    tree.add_float(root, "blackish_speed", 0.005);
    tree.add_text(root, "space_image", "content/image/quest/space.png");
    tree.add_text(root, "letter_image", "content/image/quest/letters.png");
    tree.add_text(root, "letter_image_closed", "content/image/quest/closed_letter.png");
    tree.add_text(root, "letter_image_black", "content/image/quest/letter_edges.png");
    tree.add_text(root, "carrier_image", "content/image/quest/carrier.png");
    tree.add_text(root, "fly_ps_0", "content/particle/trail.ps");
    tree.add_text(root, "fly_ps_1", "content/particle/sparkle.ps");
    tree.add_text(root, "place_ps", "content/particle/sparkle.ps");
    tree.add_int(root, "end_psc_qty", 2);
    tree.add_text(root, "end_psc_0", "content/particle/shockwave.ps");
    tree.add_text(root, "end_psc_1", "content/particle/sparkle.ps");
    tree.add_text(root, "common_closed_letter", "content/image/quest/closed_letter.png");
    tree.add_int(root, "mode", 0);
    tree.add_int(root, "image_qty", 0);
    tree.add_text(root, "base_closed_image", "content/image/quest/closed_letter.png");
    add_letter_tables(tree, root, quest_letter_width - 4);
}

// The journey book of the result screens (the right-hand panel, 530..976 by 84..684): the level's
// words in full-size letters in a round block under the title, every quest text of the journey
// below it in letters about half that size, large enough to read and to tell each letter from
// the next. The silhouettes are the letters themselves drawn in black.
void build_quest_display_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    // The book sets its letters closer than the orb does, so that the fifty texts fit in letters
    // large enough to read.
    add_letter_tables(tree, root, quest_letter_width - 8);
    tree.add_float(root, "sphere_r", 150.0);
    tree.add_text(root, "space_image", "content/image/quest/space.png");
    tree.add_text(root, "letter_image", "content/image/quest/letters.png");
    tree.add_text(root, "letter_image_closed", "content/image/quest/letters.png");
    tree.add_text(root, "letter_image_black", "content/image/quest/letter_edges.png");
    xml_node_link* box = tree.add_node(root, "les");
    tree.add_float(box, "letter_scale", 0.5);
    tree.add_float(box, "letter_h_scale", 0.45);
    tree.add_int(box, "bounding_w", 300);
    tree.add_int(box, "bounding_cx", 753);
    tree.add_int(box, "bounding_cy", 446);
    tree.add_int(box, "level_x", 753);
    tree.add_int(box, "level_y", 190);
    tree.add_float(box, "blackish_overall_alpha", 0.7);
}
