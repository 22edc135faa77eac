/*
 * Builds, paints and edits an 8 x 8 picture of one level from the table's texts and the registry's
 * images. Loading releases what the last level held, looks up the new images, draws a random piece
 * kind for each cell and turns the stone map's pixels into stone bits. From then on the bits are
 * the working copy: drawing reads them, clicks and clearing change them, and saving copies them
 * into the map image and then its PNG. An image that was not found stays a null entry, and the
 * code that uses it skips it.
 */
#include "editor/level_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/level_table.h"
#include "foundation/resources/data_file.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/rt.h"

namespace {

// Pixels are compared as whole 32-bit values, so one that is nearly white, or white but not fully
// opaque, counts as no stone.
constexpr uint32_t stone_pixel = 0xFFFFFFFFu;
constexpr uint32_t no_stone_pixel = 0xFF000000u;
// Cell size and the board's offset to the right, in the field's coordinates (x from -1 to 1
// across the screen, y from 0.75 at the top to -0.75 at the bottom).
constexpr float cell_size = 0.1505f;
constexpr float board_x = 0.2515f;
// Where clicks find the board: half a pixel right of where it is drawn, as the levels were tuned.
constexpr float click_board_x = 0.2525f;
constexpr float background_darkening = 0.37f;

Sexy::Image* image_of(const resource_entry* entry) {
    return entry ? entry->get_image() : nullptr;
}

// An image drawn centred on a point.
void draw_centred(Sexy::Graphics* g, Sexy::Image* image, float x, float y) {
    g->DrawImageCel(image, int(x - float(image->GetCelWidth() / 2)), int(y - float(image->GetCelHeight() / 2)), 0);
}

} // namespace

resource_entry* level_preview::find(const std::string& name) const {
    return m_registry ? m_registry->find(name.c_str()) : nullptr;
}

// Nulling the caller's pointer lets release run twice, say from load and later the destructor,
// without handing an entry back again.
void level_preview::give_back(resource_entry*& entry) {
    if (entry && m_registry)
        m_registry->release(entry);
    entry = nullptr;
}

void level_preview::load(const level_table& table, int level) {
    // A column holds every row's text, so this only guards a table built with fewer rows.
    if (level < 0 || level >= table.column_count() || int(table.columns()[level].values.size()) <= level_table::stone_map_row)
        return;
    // Must precede the lookups, which overwrite the entry pointers; the old entries could not be
    // given back afterwards.
    release();
    m_title = "Level: " + std::to_string(level) + " from file: " + table.columns()[level].file_name;
    m_preview_w = m_preview_h = board_size;
    m_background = find(table.text(level, level_table::background_row));
    m_border_image = find("content/texture/Main_Border.png");
    m_grid_image = find("content/texture/Grid.png");
    // A missing image keeps its slot as null, so kind k still stands for object_(k+1).png.
    for (int k = 1; k <= piece_images; ++k)
        m_object_images.push_back(find("content/texture/object_" + std::to_string(k) + ".png"));
    const int kinds = table.int_value(level, level_table::brick_qty_row);
    for (int i = 0; i < m_preview_w * m_preview_h; ++i) {
        // Scales the random draw to the level's number of kinds: 5 kinds and a draw at half of
        // rand_max give 2. The product is taken in long long because it can exceed an int.
        const int kind = int(static_cast<long long>(kinds) * std::abs(rt::rand()) / rt::rand_max);
        // A level may ask for 8 kinds, but there are 7 piece images, so a scaled 7 is held at
        // index 6.
        m_object_kinds.push_back(std::clamp(kind, 0, int(m_object_images.size()) - 1));
    }
    m_stone_image = find("content/texture/stone.png");
    m_stone_map_name = table.text(level, level_table::stone_map_row);
    m_stone_map_image = find(m_stone_map_name);
    // release leaves the old bits in place, so they are reset here, before the early return, and a
    // level without a map starts with no stones.
    m_stones.assign(size_t(m_preview_w * m_preview_h), false);
    const Sexy::MemoryImage* map = stone_map_image();
    if (!map)
        return;
    const uint32_t* bits = map->GetBits();
    // Image rows run down and board rows run up, so pixel row 0 fills row 7. A map larger than the
    // board has just its top left 8 x 8 pixels read.
    for (int y = 0; y < std::min(map->mHeight, m_preview_h); ++y)
        for (int x = 0; x < std::min(map->mWidth, m_preview_w); ++x)
            if (bits[size_t(y) * map->mWidth + x] == stone_pixel)
                m_stones[cell_index(x, m_preview_h - 1 - y)] = true;
}

void level_preview::release() {
    m_title.clear();
    give_back(m_background);
    give_back(m_border_image);
    give_back(m_grid_image);
    for (resource_entry*& entry : m_object_images)
        give_back(entry);
    give_back(m_stone_image);
    give_back(m_stone_map_image);
    m_object_images.clear();
    m_object_kinds.clear();
    m_stone_map_name.clear();
}

Sexy::MemoryImage* level_preview::stone_map_image() const {
    auto* image = dynamic_cast<Sexy::MemoryImage*>(image_of(m_stone_map_image));
    return image && image->mWidth > 0 && image->mHeight > 0 ? image : nullptr;
}

// Row by row from the bottom: column 3, row 2 is 2 * 8 + 3 = 19. Column 8 of row 0 would land on
// column 0 of row 1, so columns must be checked separately.
int level_preview::cell_index(int column, int row) const {
    return row * m_preview_w + column;
}

bool level_preview::stone(int column, int row) const {
    if (column < 0 || column >= m_preview_w || row < 0 || row >= m_preview_h)
        return false;
    return m_stones[cell_index(column, row)];
}

int level_preview::kind(int column, int row) const {
    const int i = cell_index(column, row);
    return column >= 0 && column < m_preview_w && i >= 0 && i < int(m_object_kinds.size()) ? m_object_kinds[i] : -1;
}

void level_preview::draw(Sexy::Graphics* g, Sexy::Font* font, int sw, int sh) const {
    g->SetColor(Sexy::Color(255, 255, 255, 255));
    g->FillRect(0, 0, sw, sh);
    if (Sexy::Image* background = image_of(m_background)) {
        const int v = std::clamp(int((1.0f - background_darkening) * 255.0f), 0, 255);
        // Tints the background to the grey 160, as 0.63 * 255 = 160.65 is cut to a whole number.
        // Colouring is switched off again so that the frame, grid and pieces keep their own
        // colours.
        g->SetColorizeImages(true);
        g->SetColor(Sexy::Color(v, v, v, 255));
        g->DrawImageCel(background, sw / 2 - background->GetCelWidth() / 2, sh / 2 - background->GetCelHeight() / 2, 0);
        g->SetColorizeImages(false);
    }
    if (Sexy::Image* border = image_of(m_border_image))
        g->DrawImageCel(border, sw / 2 - border->GetCelWidth() / 2, sh / 2 - border->GetCelHeight() / 2, 0);
    // 0.62575 is the board's centre as a share of the width, (board_x + 1) / 2, so it must change
    // together with board_x.
    if (Sexy::Image* grid = image_of(m_grid_image))
        g->DrawImageCel(grid, int(float(sw) * 0.62575f - float(grid->GetCelWidth() / 2)),
                        int(float(sh) * 0.5f - float(grid->GetCelHeight() / 2)), 0);
    // After release the kinds are empty while the stone bits remain; the smaller count then stops
    // any cell from being drawn.
    const int cells = int(std::min(m_object_kinds.size(), m_stones.size()));
    for (int c = 0; c < m_preview_w; ++c)
        for (int r = 0; r < m_preview_h; ++r) {
            const int i = cell_index(c, r);
            if (i >= cells)
                continue;
            const float x = (float(c) - 3.5f) * cell_size + board_x, y = (float(r) - 3.5f) * cell_size;
            const float px = (x + 1.0f) * 0.5f * float(sw), py = (0.75f - y) / 1.5f * float(sh);
            Sexy::Image* image = nullptr;
            if (m_stones[i])
                image = image_of(m_stone_image);
            else if (m_object_kinds[i] >= 0 && m_object_kinds[i] < int(m_object_images.size()))
                image = image_of(m_object_images[m_object_kinds[i]]);
            if (image)
                draw_centred(g, image, px, py);
        }
    g->SetColor(Sexy::Color(255, 255, 255, 255));
    g->SetFont(font);
    g->DrawString(m_title, 5, 60);
    g->DrawString(m_stone_map_name, 5, 80);
}

void level_preview::toggle_stone_cell(int x, int y, int sw, int sh) {
    if (sw <= 0 || sh <= 0)
        return;
    const float fx = 2.0f * float(x) / float(sw) - 1.0f - click_board_x;
    const float fy = 0.75f - 1.5f * float(y) / float(sh);
    // Reverses the mapping in draw, but measures from the board's left edge, 4 cells from its
    // centre, where draw uses cell centres, 3.5 cells away for column 0.
    float fc = (fx + float(m_preview_w) * 0.5f * cell_size) / cell_size;
    float fr = (fy + float(m_preview_h) * 0.5f * cell_size) / cell_size;
    // The cast to int cuts toward zero, so a click just left of the board at -0.4 would otherwise
    // hit column 0.
    fc = fc < 0.0f ? -1.0f : fc;
    fr = fr < 0.0f ? -1.0f : fr;
    const int c = int(fc), r = int(fr);
    if (c < 0 || c >= m_preview_w || r < 0 || r >= m_preview_h || cell_index(c, r) >= int(m_stones.size()))
        return;
    m_stones[cell_index(c, r)] = !m_stones[cell_index(c, r)];
}

void level_preview::clear_stone_map() {
    std::fill(m_stones.begin(), m_stones.end(), false);
}

// The image in memory changes before the file is written, so after a failed write the preview and
// the image still hold the new map.
bool level_preview::save_stone_map() {
    Sexy::MemoryImage* map = stone_map_image();
    if (!map)
        return true;
    uint32_t* bits = map->GetBits();
    for (int y = 0; y < std::min(map->mHeight, m_preview_h); ++y)
        for (int x = 0; x < std::min(map->mWidth, m_preview_w); ++x)
            bits[size_t(y) * map->mWidth + x] = stone(x, m_preview_h - 1 - y) ? stone_pixel : no_stone_pixel;
    map->BitsChanged();

    ImageLib::Image picture;
    picture.mWidth = map->mWidth;
    picture.mHeight = map->mHeight;
    picture.mBits.assign(bits, bits + size_t(map->mWidth) * map->mHeight);
    std::vector<uint8_t> png;
    // Written through the data-file layer, so a byte-coded installation gets a coded file.
    data_file* file = ImageLib::EncodePng(picture, png) ? data_file_open_save(m_stone_map_name.c_str()) : nullptr;
    // A picture that cannot be encoded opens no file. An opened one goes to data_file_finish_save
    // even after a short write, with the outcome passed along.
    const bool written = file && data_file_write(png.data(), 1, png.size(), file) == png.size();
    if (file && data_file_finish_save(file, m_stone_map_name.c_str(), written))
        return true;
    log_message(2, ("The level editor could not save the stone map '" + m_stone_map_name +
                    "'; the file keeps its old contents.\n").c_str());
    return false;
}
