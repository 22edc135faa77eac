// One tutorial hint of "content/level/common.xml" ("root/tutorial/<i>/..."): the box's text and
// picture and where it stands, and whether game code has enabled it. game_field loads the events,
// owns their texts and shows them in the interface's tutorial box.
#pragma once

class g_string;

struct tutorial_event {
    g_string* name = nullptr;         // owned; the raw value of "name"
    g_string* image_name = nullptr;   // owned; image resource of the box's picture (widget 25001)
    g_string* text = nullptr;         // owned; the text of the id that "text" holds
    bool auto_activate = false;       // shows by itself once enabled and its delay has passed
    float auto_delay = 0.0f;          // game-clock units after the tutorial time
    int x = 0, y = 0;                 // box offset from the widgets' home positions, pixels
    bool enabled = false;             // false at load
    int lsx = 0, lsy = 0;             // two further points for the match-3 tutorial's pointer lines
    int lsx_2 = 0, lsy_2 = 0;
    bool enable_addi = false;         // keep the box's additional widget (25999) visible
};
