// The level editor as the game widget drives it: a panel of level parameters over the interface
// groups 32 (the table) and 33 (a level preview), present only when the cheat mode is switched on
// in "content/game.xml" at start. The game widget builds it through the constructor function that
// the program registers (game::set_level_editor_maker), owns it, calls it only through this
// interface and tests its pointer before every call.
//
// Positions are window pixels; key codes are Windows virtual-key codes; map positions are
// fractions (0 to 1) of the map path.
#pragma once

namespace Sexy {
class Graphics;
}

class level_editor {
public:
    virtual ~level_editor() = default;
    // Deletes the editor; nothing for null.
    static void destroy(level_editor* editor) { delete editor; }

    // The panel is shown; the game widget then hands it its input and draws nothing else.
    virtual bool is_visible() = 0;
    // Once per frame; steps is the frame's number of 10-ms update steps.
    virtual void update(float steps) = 0;
    virtual void draw(Sexy::Graphics* g) = 0;
    virtual void mouse_move(int x, int y) = 0;
    virtual void mouse_drag(int x, int y) = 0;
    virtual void mouse_down(int x, int y, int button, int clicks) = 0;
    virtual void mouse_up(int x, int y, int button, int clicks) = 0;
    virtual void mouse_wheel(int delta) = 0;
    // The editor's keys, in the cheat mode only.
    virtual void key_down(int key) = 0;
    virtual void key_up(int key) = 0;
    // An interface button was pressed; the editor acts on its own, negative, ids.
    virtual void button_depress(int id) = 0;
    // The key filter of the editor's edit widget; always true.
    virtual bool allow_key(int id, int key) = 0;
    // The checkpoint of levels 0 to 49 on the map path; 0 for other levels.
    virtual float get_map_position(int level) = 0;
    // Moves a checkpoint (levels 0 to 49, fractions 0 to 1; anything else is ignored).
    virtual void set_map_position(int level, float fraction) = 0;
    // Writes every level file back.
    virtual void save_levels() = 0;
};
