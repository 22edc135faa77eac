// "content/game_app.xml": what the application hands to the platform before anything else is
// loaded (window size, names, switches), the two cursor sets and the volumes of new profiles.
// Every key is an attribute of "root"; the game reads each of them without a default.
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct setting {
    const char* key;
    const char* value;
};

// The window is 1024 x 768: the board, the editor grid and the screen effects are laid out for it.
const setting platform_settings[] = {
    {"mProdName", "Velmora"},
    {"mProductVersion", "1.0"},
    {"mRegKey", "Velmora"},
    {"mWidth", "1024"},
    {"mHeight", "768"},
    {"mFullscreenBits", "32"},
    {"mDebugKeysEnabled", "0"},
    {"mAutoEnable3D", "1"},
};

// Set 1 is the game's own cursors, set 2 the plain ones a profile can choose ("simple_cur").
const setting cursor_settings[] = {
    {"custom_pointer", "content/cursor/pointer.png"},
    {"custom_hand", "content/cursor/hand.png"},
    {"custom_dragging", "content/cursor/dragging.png"},
    {"custom_text", "content/cursor/text.png"},
    {"custom_pointer_2", "content/cursor/simple_pointer.png"},
    {"custom_hand_2", "content/cursor/simple_hand.png"},
    {"custom_dragging_2", "content/cursor/simple_dragging.png"},
    {"custom_text_2", "content/cursor/simple_text.png"},
};

// New profiles start a little below full volume, the music under the effects.
const setting volume_settings[] = {
    {"ini_sound_volume", "0.8"},
    {"ini_music_volume", "0.6"},
};

template <size_t N>
void add_settings(content_tree& tree, const setting (&settings)[N]) {
    for (const setting& s : settings)
        tree.add_text(tree.root(), s.key, s.value);
}

} // namespace

void build_game_app_file(content_tree& tree) {
    add_settings(tree, platform_settings);
    add_settings(tree, cursor_settings);
    add_settings(tree, volume_settings);
}

const std::vector<std::string>& cursor_images() {
    static const std::vector<std::string> images = [] {
        std::vector<std::string> names;
        for (const setting& s : cursor_settings)
            names.emplace_back(s.value);
        return names;
    }();
    return images;
}
