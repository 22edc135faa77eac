// "content/level/quest_str.xml": the quest letters of the match-3 levels, shown in the orb at the
// top left: the letter pictures and effects, the advance of every character, the cel of each
// letter A to Z, and the characters that are no letters to find. Every key is an attribute of
// "root" except the per-character tables ("root/frame_from_symbol/" c, "root/depr_symbol/" c,
// elements whose attributes are the character codes).
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

void build_quest_str_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    // A letter flies into the text in just under a second; the end glow takes two.
    tree.add_int(root, "fly_time", 90);
    tree.add_float(root, "closed_alpha", 0.8);
    tree.add_int(root, "default_kern_w", quest_letter_width - 4);
    tree.add_int(root, "custom_kern_w_32", quest_letter_width / 2);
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
    xml_node_link* frames = tree.add_node(root, "frame_from_symbol");
    for (int c = 'A'; c <= 'Z'; ++c)
        tree.add_int(frames, std::to_string(c).c_str(), c - 'A' + 1);
    // Punctuation a quest text may hold is shown but never has to be found.
    xml_node_link* deprecated = tree.add_node(root, "depr_symbol");
    for (const char c : std::string(".,'!?-:;"))
        tree.add_int(deprecated, std::to_string(int(c)).c_str(), 1);
}
