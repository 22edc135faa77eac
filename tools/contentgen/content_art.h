// The images the content generator draws, by family: each family's source file (cursor_art.cpp,
// brick_art.cpp, field_art.cpp, board_art.cpp, particle_art.cpp, title_art.cpp, gui_art.cpp, map_art.cpp,
// message_art.cpp) lists
// its images with their file names, cel grids and animations, and draws them with the art library.
// The resource list declares them from these tables, and the installation holds each as a PNG file
// of that name.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"

namespace art {
class canvas;
}

// One generated image: its file name in the installation (which is also its resource name), its
// cel grid and frame animation as the resource list declares them, and what draws it.
struct art_image {
    std::string name;
    std::function<ImageLib::Image()> draw;
    int rows = 1;
    int cols = 1;
    int anim_type = 0;        // 0 none, 1 loop, 2 once forward, ...
    double anim_speed = 0.0;  // cels per game-clock unit
};

// The eight cursor images in the order game_app.xml names them: pointer, hand, dragging and
// text of the ornate set, then of the simple set.
const std::vector<art_image>& cursor_art();
// The board's bricks: brick 0 is the letter brick, bricks 1 to 7 the gems of colours 2 to 8
// (green, orange, red, blue, violet, white, gold); each a strip of cels that plays while the brick
// is hovered or selected.
const std::vector<art_image>& brick_art();
// The field's other pieces: the stone with one cel per hit it can take, the stone breaking (plays
// once), the selection ring and the hover glow (both drawn additively).
const std::vector<art_image>& field_art();
// The match-3 board's own pictures: chain layers and their plate, ice layers and the frost screen,
// the lightnings, the column arrow, move marks and hint arrows, the run streak, the ghost
// highlight and the task mark.
const std::vector<art_image>& match3_art();
// The levels' backgrounds, declared on demand (a level bakes its frame into its own copy).
const std::vector<art_image>& level_background_art();
int level_background_qty();
// The medallion by a puzzle stage's board.
const char* puzzle_emblem_name();
std::string level_background_name(int scene);
// The picture of a bonus of kind 0 to bonus_kind_qty - 1: the object in its cell and its icon.
// Kinds below bonus_object_kind_qty lie in cells and load with the game; the icons of the others
// show only in the new-feature box and while a bonus is carried out, and load when a level asks.
constexpr int bonus_kind_qty = 28;
constexpr int bonus_object_kind_qty = 8;
std::string bonus_object_name(int kind);
const std::vector<art_image>& bonus_icon_art();
// The quest letters' pictures: the letters A to Z, their edges, the closed tile, the carrier and
// the space mark, each cel quest_letter_width × quest_letter_height.
const std::vector<art_image>& quest_letter_art();
constexpr int quest_letter_width = 34;
constexpr int quest_letter_height = 40;
// The story levels' stone maps, one of its own for each level that has stones: 8 x 8 pixels, one
// per cell, opaque white for a stone (stone_map_art.cpp). Declared on demand, like the backgrounds.
const std::vector<art_image>& stone_map_art();
bool has_stone_map(int level);
std::string stone_map_name(int level);
// The memory-training stages' face pictures (memory_art.cpp): memory_face_qty emblems on tiles
// of the brick's cel size, no two of one shape or colour.
const std::vector<art_image>& memory_face_art();
int memory_face_qty();
std::string memory_face_name(int face);
// The memory-training stages' stone maps, stage 0 to memory_map_qty - 1, 8 x 8 pixels like the
// story levels' maps, each with memory_map_stones (an even number) stones. Declared on demand.
const std::vector<art_image>& memory_map_art();
int memory_map_qty();
std::string memory_map_name(int stage);
int memory_map_stones(int stage);
// The level editor's preview textures: board frame, grid, the seven pieces and the stone.
const std::vector<art_image>& board_art();
// The textures the particle systems draw their particles with (white, tinted by each particle).
const std::vector<art_image>& particle_texture_art();
// The loading screen's images: the three splash images, the title scene and its night veil, the
// medallion's cels and its open form, the artifact and the ring's gem (names: title_layout.h).
const std::vector<art_image>& title_art();
// The interface's pictures, every one the interface file names (gui_art.cpp).
const std::vector<art_image>& gui_art();
// The map of levels: its land, the road and what stands on it, the flash, the birds, the clouds,
// the frame and the checkpoint markers (map_art.cpp; names and roles: map_layout.h).
const std::vector<art_image>& map_art();
// The timed tasks' and the combo meter's pictures (helper_art.cpp): the task holder, its
// establish animation, a timer label, the icon of each task type, and the meter's labels.
const std::vector<art_image>& helper_art();
std::string task_icon_name(int type);
// The task icon point: the task display stands between the quest orb and the clock.
constexpr int task_icon_x = 168;
constexpr int task_icon_y = 218;
// The artifacts' pictures (artifact_art.cpp): the holder and, for artifact k and level l, the idle
// and the active icon, square, of the sizes below.
const std::vector<art_image>& artifact_art();
std::string artifact_icon_name(int k, int level, bool active);
const char* artifact_holder_name();
constexpr int artifact_idle_size = 36;
constexpr int artifact_active_size = 64;
constexpr int artifact_holder_size = 88;
// The tutorial's pictures (tutorial_art.cpp): parchment cards tutorial_picture_height pixels high
// that stand on top of the tutorial box, named by tutorial_picture_name("swap"), ("chains") and
// ("bonus").
const std::vector<art_image>& tutorial_art();
std::string tutorial_picture_name(const char* what);
constexpr int tutorial_picture_height = 140;
// Every family above, in that order, then the floating messages' glyph sheet (message_art.h).
std::vector<const art_image*> all_art();
// The image's pixels, drawn on the first call and kept for the rest of the run.
const ImageLib::Image& art_pixels(const art_image& image);

// The size in pixels of one brick cel; the board's cells are 77 pixels apart.
constexpr int brick_cel_size = 76;
// Draws gem `colour` (1 to 7, as brick_art numbers them) centred on (cx, cy) within `radius`, with
// a glint at `glint` 0..1 (negative: none).
void draw_brick_gem(art::canvas& target, int colour, double cx, double cy, double radius, double glint = -1.0);
// Draws the Velmora logo (the name in gold capitals whose O is a violet brilliant, its glow, the
// gems beneath): capitals `cap` pixels high on the baseline at `baseline`, centred on cx. It
// reaches 1.9 cap above the baseline and 1.1 cap below it, and the name's width and a cap each side.
void draw_velmora_logo(art::canvas& target, double cx, double baseline, double cap);
// Draws a stone slab centred on (cx, cy), `size` pixels wide, with `cracks` (0 intact, more for
// each hit it took).
void draw_stone(art::canvas& target, double cx, double cy, double size, int cracks);
