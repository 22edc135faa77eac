#include "tools/player/cell_event_camera.h"

#include <algorithm>
#include <cstdio>

#include "match3/game_field_match3.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"

namespace {

// Frames after the event: the break well under way, a second lock's chains all in, and the
// crack of a chain that opens.
constexpr int stone_frames = 4;
constexpr int closing_frames = 20;
constexpr int chain_frames = 1;
// Frames after the board has dropped in and play begins.
constexpr int board_frames = 50;

} // namespace

bool cell_event_camera::save(const Sexy::MemoryImage& screen, const std::string& file) {
    ImageLib::Image image;
    image.mWidth = screen.GetWidth();
    image.mHeight = screen.GetHeight();
    image.mBits.assign(screen.GetBits(), screen.GetBits() + size_t(image.mWidth) * size_t(image.mHeight));
    return ImageLib::SavePng(image, file);
}

void cell_event_camera::take_once(const std::string& name, int frames_later) {
    if (std::find(m_taken.begin(), m_taken.end(), name) != m_taken.end())
        return;
    m_taken.push_back(name);
    m_pending.push_back({name, frames_later});
}

void cell_event_camera::watch(const game_field_match3& field, const Sexy::MemoryImage& screen) {
    for (pending& p : m_pending) {
        if (p.frames_left-- > 0)
            continue;
        const std::string file = m_folder + "/" + p.name + ".png";
        if (save(screen, file))
            std::printf("picture %s\n", p.name.c_str());
        else
            std::fprintf(stderr, "player: cannot write %s\n", file.c_str());
    }
    std::erase_if(m_pending, [](const pending& p) { return p.frames_left < 0; });

    if (field.is_establishing_done())
        take_once("board", board_frames);
    const g_array<match3_cell>& cells = field.get_cells();
    const size_t n = size_t(cells.size());
    m_locks.resize(n, 0);
    m_breaking.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const match3_cell& c = cells[int(i)];
        // A chain that opens where it stood: the brick itself did not move away with it.
        if (m_locks[i] == 1 && c.lock == 2)
            take_once("chain_closes", closing_frames);
        if (m_locks[i] > 0 && c.lock == 0 && !c.falling)
            take_once("chain_opens", chain_frames);
        if (!m_breaking[i] && c.stone_breaking)
            take_once("stone_breaks", stone_frames);
        m_locks[i] = c.lock;
        m_breaking[i] = c.stone_breaking;
    }
}
