// One parameter row of the level editor's table: which key of a level file it shows, how a cell
// of it is shown, clicked and checked, and the band colour behind it. A plain record.
#pragma once
#include <string>

struct level_param_row {
    // Cell types: how a cell is shown, what a click does and what a typed text must be.
    enum cell_type { text = 0, flag = 1, integer = 2, real = 3, read_only = 4, choice = 5 };
    // Scale modes between the stored and the shown number: hundredths (stored 250 shows 2), and
    // inverse (a per-step speed shown as the seconds it lasts: stored 0.0005 shows 20).
    enum scale { none = 0, hundredths = 1, inverse = 2 };

    std::string caption;        // 8-bit Windows-1251 text
    std::string xml_path;       // slash path of the key in a level file
    int type = text;
    int toggle_first = 0;       // a flag cell toggles between these two values
    int toggle_second = 0;
    int min_value = 0;          // limits of integer and choice cells, in shown units
    int max_value = 0;
    bool click_cycles = false;  // a click on an integer or choice cell steps its value
    int scale_mode = none;
    float float_min = 0.0f;     // limits of float cells
    float float_max = 0.0f;
    int color_r = -1;           // background band; below 0: none
    int color_g = 0;
    int color_b = 0;

    bool is_numeric() const { return type == integer || type == choice; }
};
