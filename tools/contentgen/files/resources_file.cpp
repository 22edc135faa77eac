// "content/resources.xml": every image, font, sound and particle effect the game finds by name,
// in the four groups the game loads in stages.
//
//   root
//     init        the cursors, loaded first
//     title       what the loading screen shows, freed once the game is loaded
//     on_demand   loaded at its first use and freed after its last (the editor's preview)
//     game        loaded behind the loading screen, one entry per frame: fonts, bricks and the
//                 field's pieces, the interface's pictures, sounds, particle effects
//       resource_qty = the number of entries
//       0         name = the file (a sound's base name), type = 1 image, 2 font, 3 sound, 4 particles,
//       1         ... and the keys of its type: an image's cel grid and animation, a sound's id,
//                 how a particle effect is drawn and stepped
//
// The names come from the tables of the art families, the sound effects and the particle effects,
// so that what is declared is exactly what the generator writes. The particle textures are not
// declared: a particle system loads its texture by file name itself.
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/interface/gui_layout.h"
#include "tools/contentgen/art/message_art.h"
#include "tools/contentgen/title_layout.h"

namespace {

enum resource_type { image = 1, font = 2, sound = 3, particles = 4 };

// The image fonts the game finds through the registry (the one the loading screen needs early
// stands in "root/init"); the editor's font it opens itself.
const char* const registry_fonts[] = {
    "content/font/Georgia18.txt",
    "content/font/Georgia12Bold.txt",
};

// One group while it is filled: its element and the number of entries so far.
class group_writer {
public:
    group_writer(content_tree& tree, const char* name) : m_tree(tree), m_group(tree.add_node(tree.root(), name)) {}

    // Writes the number of entries (an attribute of the group, which stands before its entries in
    // the file whenever it is added).
    void close() { m_tree.add_int(m_group, "resource_qty", m_count); }

    // A new entry named `name` of `type`; its further keys follow it.
    xml_node_link* add(const std::string& name, resource_type type) {
        xml_node_link* entry = m_tree.add_node(m_group, std::to_string(m_count++));
        m_tree.add_text(entry, "name", name);
        m_tree.add_int(entry, "type", type);
        return entry;
    }

    void add_images(const std::vector<art_image>& images) {
        for (const art_image& i : images) {
            xml_node_link* entry = add(i.name, image);
            m_tree.add_int(entry, "rows", i.rows);
            m_tree.add_int(entry, "cols", i.cols);
            if (i.anim_type != 0) {
                m_tree.add_int(entry, "anim_type", i.anim_type);
                m_tree.add_float(entry, "anim_speed", i.anim_speed);
            }
        }
    }

private:
    content_tree& m_tree;
    xml_node_link* m_group;
    int m_count = 0;
};

} // namespace

void build_resources_file(content_tree& tree) {
    group_writer init(tree, "init");
    init.add_images(cursor_art());
    // The loading screen's label font is found before the game group loads, and the game uses it
    // after the title group is freed.
    init.add(title_layout::label_font, font);
    init.close();

    // The loading screen finds its images as it is made, before the game group loads.
    group_writer title(tree, "title");
    title.add_images(title_art());
    title.close();

    group_writer on_demand(tree, "on_demand");
    on_demand.add_images(board_art());
    on_demand.add_images(level_background_art());
    on_demand.add_images(stone_map_art());
    on_demand.add_images(memory_map_art());
    // Only the memory stages show the faces.
    on_demand.add_images(memory_face_art());
    on_demand.add_images(bonus_icon_art());
    // The tutorial box looks its picture up as it opens.
    on_demand.add_images(tutorial_art());
    on_demand.close();

    group_writer game(tree, "game");
    for (const char* name : registry_fonts)
        if (std::string(name) != title_layout::label_font)
            game.add(name, font);
    for (const std::string& name : gui_content::fonts())
        game.add(name, font);
    game.add_images(brick_art());
    game.add_images(field_art());
    game.add_images(match3_art());
    game.add_images(quest_letter_art());
    game.add_images(gui_art());
    game.add_images(map_art());
    game.add_images(message_art());
    game.add_images(helper_art());
    game.add_images(artifact_art());
    for (const sound_effect& effect : sound_effects()) {
        xml_node_link* entry = game.add(effect.name, sound);
        tree.add_int(entry, "id", effect.id);
        // Every sound starts at most once per frame: ten bricks bursting at once sound as one.
        tree.add_int(entry, "play_inf_per_frame", 0);
    }
    for (const particle_effect& effect : particle_effects()) {
        xml_node_link* entry = game.add(effect.name, particles);
        tree.add_int(entry, "custom_render", effect.custom_render ? 1 : 0);
        tree.add_int(entry, "render_layer", effect.render_layer);
        tree.add_int(entry, "upd_timing", 0);
        // Started where they are asked for, without a path of their own.
        tree.add_int(entry, "par_play", 0);
        tree.add_int(entry, "par_play_mode", 0);
        tree.add_int(entry, "par_sx", 0);
        tree.add_int(entry, "par_sy", 0);
    }
    game.close();
}
