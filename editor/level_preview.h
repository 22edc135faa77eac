// The level editor's preview of one level (interface group 33): the level's background, the
// board frame and grid, random pieces on an 8 x 8 board and the level's stone map, whose cells a
// click switches between stone and no stone. The stone map can be cleared and written back as
// the PNG the fields read (one pixel per cell, opaque white a stone, pixel row 0 the top row).
//
// Images come from the resource registry and are held from load to release. Screen points are
// window pixels; cells are (column, row) with row 0 at the bottom.
#pragma once
#include <string>
#include <vector>

class level_table;
class resource_registry;
struct resource_entry;

namespace Sexy {
class Font;
class Graphics;
class MemoryImage;
} // namespace Sexy

class level_preview {
public:
    static constexpr int board_size = 8;
    static constexpr int piece_images = 7;

    explicit level_preview(resource_registry* registry) : m_registry(registry) {}
    ~level_preview() { release(); }
    level_preview(const level_preview&) = delete;
    level_preview& operator=(const level_preview&) = delete;

    // Loads the preview of a level column (releasing the one before); nothing for a column that
    // does not exist or holds too few texts.
    void load(const level_table& table, int level);
    // Gives back every image; the stone bits stay until the next load.
    void release();
    // The whole screen, on a screen of sw x sh pixels.
    void draw(Sexy::Graphics* g, Sexy::Font* font, int sw, int sh) const;
    // Switches the stone bit of the cell under the screen point; nothing off the board.
    void toggle_stone_cell(int x, int y, int sw, int sh);
    void clear_stone_map();
    // Writes the stone bits into the stone-map image (every level using it shows the new map)
    // and its file through the atomic writer. True when the file now holds the map or there is
    // no stone map to write; false, logged, when the file could not be written.
    bool save_stone_map();

    bool stone(int column, int row) const;
    int kind(int column, int row) const;
    const std::string& title() const { return m_title; }
    const std::string& stone_map_name() const { return m_stone_map_name; }

private:
    resource_entry* find(const std::string& name) const;
    void give_back(resource_entry*& entry);
    Sexy::MemoryImage* stone_map_image() const;
    int cell_index(int column, int row) const;

    resource_registry* m_registry;
    resource_entry* m_background = nullptr;
    resource_entry* m_border_image = nullptr;
    resource_entry* m_grid_image = nullptr;
    resource_entry* m_stone_image = nullptr;
    resource_entry* m_stone_map_image = nullptr;
    std::vector<resource_entry*> m_object_images;   // piece images, null where missing
    std::vector<int> m_object_kinds;                // piece kind per cell
    std::vector<bool> m_stones;                     // stone bit per cell
    int m_preview_w = 0;
    int m_preview_h = 0;
    std::string m_stone_map_name;
    std::string m_title;
};
