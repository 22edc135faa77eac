// "content/title.xml": the loading screen. Every key is an attribute of "root":
//
//   img_qty, img_0 ... img_9        the ten image slots, by resource name (roles below)
//   text, text_r/_g/_b, text_font   the label under the disk: a text id, its colour, its font
//   pbar_sx, pbar_sy                where the label stands (see below)
//   disk_x, disk_y                  centre of the disk, the gem ring and the artifact
//   gems_*, label_r/_g/_b           the ring: fade-out time, radius, gem count, tint
//   arti_down_scale_time/_size      the artifact shrinking onto the finished disk
//   splash_*                        the splash: its whole length and the fades of its images
//
// Times are hundredths of a second. The screen is laid out for the 1024 x 768 window: the title
// scene fills it, the disk stands in the middle of its stone circle, the label below it.
#include <iterator>
#include <string>

#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/title_layout.h"

namespace {

using namespace title_layout;

// The slots in their order. Slot 0 only measures: its height places the label, so it names the
// whole-screen background again and the label's offset counts from the screen's top edge.
const char* const slot_images[] = {
    background_image,     // 0 reference
    background_image,     // 1 background
    disk_image,           // 2 the disk's animation cels
    gem_image,            // 3 one gem of the ring, drawn additive and tinted
    second_splash_image,  // 4
    finished_disk_image,  // 5
    artifact_image,       // 6
    veil_image,           // 7 the night veil that lifts as loading proceeds
    first_splash_image,   // 8
    third_splash_image,   // 9
};

struct number {
    const char* key;
    int value;
};

// Warm gold, as the logo's lettering.
const number label_colour[] = {{"text_r", 250}, {"text_g", 226}, {"text_b", 168}};

const number placement[] = {
    // The label's baseline stands the font's height above pbar_sy.
    {"pbar_sx", 0},
    {"pbar_sy", label_baseline + label_font_height},
    {"disk_x", disk_x},
    {"disk_y", disk_y},
    {"gems_fade_out_time", 60},
};

const number ring_and_artifact[] = {
    {"gems_qty", gem_count},
    {"arti_down_scale_time", 110},
    // The artifact settles into the setting of the open disk.
    {"arti_down_scale_size", socket_size},
    // The gems glow amber over their sockets.
    {"label_r", 255},
    {"label_g", 186},
    {"label_b", 92},
};

// Three images of two seconds each; the last fades out over the loading display.
const number splash[] = {
    {"splash_show_time", 600},
    {"splash_fade_in", 50},
    {"splash_fade_out", 50},
    {"splash_time_click_allow", 100},
};

template <size_t N>
void add_numbers(content_tree& tree, const number (&numbers)[N]) {
    for (const number& n : numbers)
        tree.add_int(tree.root(), n.key, n.value);
}

} // namespace

void build_title_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    tree.add_int(root, "img_qty", int(std::size(slot_images)));
    for (size_t i = 0; i < std::size(slot_images); ++i)
        tree.add_text(root, ("img_" + std::to_string(i)).c_str(), slot_images[i]);
    tree.add_text(root, "text", label_text_id);
    add_numbers(tree, label_colour);
    tree.add_text(root, "text_font", label_font);
    add_numbers(tree, placement);
    tree.add_float(root, "gems_radius", gem_radius);
    add_numbers(tree, ring_and_artifact);
    add_numbers(tree, splash);
}
