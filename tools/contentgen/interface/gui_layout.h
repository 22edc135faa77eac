// The interface of the game as data: every group of "content/gui.xml" with its widgets, sounds,
// music and automatic action, laid out for the 1024 x 768 window, and every picture those widgets
// name. The layout (gui_screens_*.cpp) builds this model once; gui_file.cpp writes it as the
// interface file and gui_art.cpp draws its pictures, so a picture is drawn at exactly the size and
// in the state the layout asks for.
//
// Pictures, fonts, sounds and music tracks are named here the way the interface file names them:
// an image or font name is its file in the installation and its name in the resource list, a
// sound is its registry id, a track is its file.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gui_content {

constexpr int screen_width = 1024;
constexpr int screen_height = 768;
// Groups 0 to 40: every group number the game uses.
constexpr int group_count = 41;
constexpr int start_group = 0;
constexpr int one_button_box_group = 31;
constexpr int two_button_box_group = 34;

// Widget kinds as the interface file numbers them.
enum widget_type { button = 1, edit = 2, checkbox = 3, slider = 4, list = 5, label = 7 };

// A colour of a widget, channels 0..255.
struct colour {
    int r = 0, g = 0, b = 0, a = 255;
};

// One widget: the keys every kind reads, then the other keys in the order they are written.
struct widget_spec {
    int type = label;
    int id = 0;
    std::string text;                       // text id, "" for none
    int x = 0, y = 0, w = 0, h = 0;
    std::string images[7];                  // img_0 ... img_6, "" for none
    std::string font;
    std::vector<std::pair<int, colour>> colours;   // slot k and its colour
    std::vector<std::pair<std::string, std::string>> keys;

    widget_spec& set(const std::string& key, int value);
    widget_spec& set(const std::string& key, double value);
    widget_spec& set_text(const std::string& key, const std::string& value);
    // The value written for `key`, "" when the widget has none.
    std::string get(const std::string& key) const;
};

// A widget of that type and id with its rest rectangle and nothing else.
widget_spec make_widget(int type, int id, int x, int y, int w, int h);

// A sound of a group: played once each showing after `delay`, or looped while it is current.
struct group_sound {
    int id = 0;
    int delay = 0;
    bool looped = false;
    double volume_speed = 0.0;
    double volume_decrease = 0.0;
};

// A particle system of a group: started `delay` after the group is entered (an effect the code
// starts itself waits for ever), once per showing or again whenever it has ended.
struct group_ps {
    std::string name;                       // the particle-system resource
    int x = 0, y = 0;
    int delay = 0;
    bool once = false;
    bool kept = false;                      // auto_kill_pars: kept, and killed when the group hides
};

struct group_spec {
    int number = 0;
    std::string name;
    std::string track;                      // music file, "" keeps what plays
    bool restore_track = false;
    int auto_action = 0;                    // 0 none, 1 switch, 2 next level, 3 stop systems and switch
    double auto_delay = 0.0;                // game-clock units after entering
    int auto_target = 0;
    double fade_speed = 0.0;                // 0: the file's group_fade_speed
    std::vector<group_ps> particles;
    std::vector<group_sound> sounds;
    std::vector<widget_spec> widgets;
};

// What a picture shows; gui_art.cpp draws each kind.
enum class picture_kind {
    backdrop,      // a full-screen background; variant: which scene
    logo,          // the game's title lettering
    panel,         // a framed parchment panel with its soft shadow
    ribbon,        // the title banner of a screen
    veil,          // a small dark translucent tile, stretched over the screen behind a box
    well,          // a sunken field for a list or an edit field
    plate,         // a flat translucent plate that groups widgets on a backdrop
    button,        // a glossy button: variant colour, state 0 up, 1 over, 2 down
    button_glow,   // the additive shimmer of a button of that size
    frost,         // the ice laid over a button of that size while the board is frozen
    round_button,  // a round icon button: variant icon, state as for buttons
    checkbox,      // two boxes side by side, empty and ticked; variant 1 adds the caption
    slider_track,
    slider_thumb,
    level_medal,   // a level button: state as for buttons
    level_lock,    // the seal shown where a level is not open yet
    artifact,      // an artifact icon: variant artifact * 3 + level, state 0 up, 1 over, 2 the empty mount
    emblem,        // the emblem of a chapter of five levels: variant chapter
    map_cover,     // the mist over a map section not reached yet; variant section
    hero,          // the traveller on the map
    hero_glow,     // the light around the traveller
    news_frame,    // the frame around the news picture of the result screens
    picture_frame, // a gilded frame around a page's picture
    help_picture,  // the picture of a help page: variant page
    story_picture, // the picture of a story page: variant page
    choice_plate,  // the bonus choice: the plate behind both offers
    choice_ring,   // the bonus choice: the ring around one offer
    divider,       // an ornamental line
    tutorial_box,  // the panel of the tutorial box with its printed hint
    pointer,       // the arrow of the tutorial box
    score_row,     // the band under a row of a score table; variant 0 odd, 1 even
    spark,         // a small sparkle that decorates titles
};

struct picture {
    std::string name;
    picture_kind kind = picture_kind::panel;
    int width = 0, height = 0;
    int variant = 0;
    int state = 0;
};

// Fonts of the interface, by role: image fonts that fontgen makes (the install lines of
// CMakeLists.txt) and the resource list declares.
const std::vector<std::string>& fonts();
extern const char* const title_font;     // screen titles
extern const char* const heading_font;   // box titles, big numbers
extern const char* const button_font;    // button labels
extern const char* const text_font;      // running text
extern const char* const small_font;     // captions, lists, table rows

// Sound ids the interface plays: ids of the game's sound effects (below 100, the match sounds
// lie above). The last four are the interface's own (gui_music.h).
enum sound_id {
    sound_click = 60,      // a button is pressed
    sound_hover = 61,      // the pointer enters a button
    sound_popup = 63,      // a box or a panel opens
    sound_fanfare = 64,    // a level is won
    sound_page = 65,       // a page of the help or the story turns
    sound_finale = 66,     // the last level is won
    sound_chime = 67,      // the map is shown, a bonus is offered
    sound_sad = 68,        // a bonus stage is lost
};

// The music tracks the groups name; files the audio library opens by name.
extern const char* const menu_track;
extern const char* const play_track;
extern const char* const map_track;
extern const char* const victory_track;
extern const char* const memory_track;
const std::vector<std::string>& tracks();


// The particle systems the interface names.
extern const char* const mouse_trail;   // the pointer's trail
extern const char* const road_trail;    // the traveller's wake on the map
extern const char* const burst;         // golden twinkles: an emblem won

struct model {
    std::string mouse_ps;                       // the pointer's trail
    float group_fade_speed = 0.0f;
    float overbright_speed = 0.0f;
    float overbright_alpha = 0.0f;
    float overbright_delay = 0.0f;
    std::vector<group_spec> groups;             // groups 0 .. group_count - 1, in order
    std::map<std::string, picture> pictures;    // every image a widget names, by name
};

// The whole interface; built on the first call.
const model& layout();

} // namespace gui_content
