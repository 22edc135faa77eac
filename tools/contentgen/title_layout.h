// The loading screen's layout, shared by its file ("content/title.xml", title_file.cpp) and its art
// (title_art.cpp): the image names, where the disk stands in the title scene, the gem ring that
// the scene carves sockets for, and the sizes the disk and the artifact are drawn at. Pixels of
// the 1024 x 768 window; the images of the title are named here and declared in "root/title".
#pragma once

namespace title_layout {

constexpr int screen_width = 1024;
constexpr int screen_height = 768;

// The slots of the title file, by resource name.
constexpr const char* background_image = "content/title/background.png";
constexpr const char* disk_image = "content/title/disk.png";
constexpr const char* gem_image = "content/title/gem.png";
constexpr const char* second_splash_image = "content/title/splash_journey.png";
constexpr const char* finished_disk_image = "content/title/disk_open.png";
constexpr const char* artifact_image = "content/title/heart_of_velmora.png";
constexpr const char* veil_image = "content/title/night_veil.png";
constexpr const char* first_splash_image = "content/title/splash_team.png";
constexpr const char* third_splash_image = "content/title/splash_logo.png";

// The centre of the disk, the gem ring and the artifact.
constexpr int disk_x = 512;
constexpr int disk_y = 420;
// The disk: a medallion whose iris opens, eight cels of disk_cel_size pixels in a 4 x 2 grid,
// played once from the last cel (closed) to the first (open).
constexpr int disk_cel_size = 256;
constexpr int disk_cols = 4;
constexpr int disk_rows = 2;
constexpr int disk_cels = disk_cols * disk_rows;
constexpr double disk_radius = 112.0;       // the medallion's rim
constexpr double disk_iris_radius = 72.0;   // the opening the iris closes
// The medallion opens in 0.8 s: cels per hundredth of a second.
constexpr double disk_anim_speed = disk_cels / 80.0;

// The ring of gems around the disk, one socket each in the scene's stone circle.
constexpr int gem_count = 12;
constexpr double gem_radius = 146.0;
constexpr int gem_size = 48;                 // the glow image drawn over each socket
constexpr double stone_circle_inner = 120.0;
constexpr double stone_circle_outer = 176.0;

// The artifact shrinks from its own size to the setting of the open disk.
constexpr int artifact_size = 288;
constexpr int socket_size = 92;
// The artifact's stone fills this share of the image's width as its radius; its glow the rest.
constexpr double artifact_stone_share = 0.34;

// The label under the stone circle.
constexpr const char* label_text_id = "ID_TXT_LOADING";
constexpr const char* label_font = "content/font/Georgia18.txt";
constexpr int label_baseline = 664;
// The height of that font as fontgen makes it (DejaVu Serif at 24 px): the screen puts the
// label's baseline the font's height above the offset the file gives.
constexpr int label_font_height = 29;

} // namespace title_layout
