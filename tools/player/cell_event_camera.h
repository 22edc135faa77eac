// The player tool's camera for the board's own events: once play begins, and the first time a
// stone starts to break, a brick is chained twice or a chain opens, it writes the screen a moment
// later into a folder ("board.png", "stone_breaks.png", "chain_closes.png", "chain_opens.png") and
// notes it on standard output ("picture chain_opens").
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Sexy {
class MemoryImage;
}
class game_field_match3;

class cell_event_camera {
public:
    explicit cell_event_camera(std::string folder) : m_folder(std::move(folder)) {}

    // Compares the board with the last frame's; `screen` is the frame just drawn.
    void watch(const game_field_match3& field, const Sexy::MemoryImage& screen);

    // Writes a screen as a PNG file; false when it cannot.
    static bool save(const Sexy::MemoryImage& screen, const std::string& file);

private:
    struct pending {
        std::string name;
        int frames_left;
    };
    void take_once(const std::string& name, int frames_later);

    std::string m_folder;
    std::vector<int> m_locks;
    std::vector<char> m_breaking;
    std::vector<std::string> m_taken;
    std::vector<pending> m_pending;
};
