// What the interface asks of the game widget: it listens to every widget the interface creates,
// and the interface's automatic actions call it to go to a waiting group or to load the next level.
// The game widget implements it; the interface works without one (its widgets then tell nobody
// and the actions that need the game do only their interface part).
#pragma once
#include "platform/controls/ButtonListener.h"
#include "platform/controls/CheckboxListener.h"
#include "platform/controls/EditListener.h"
#include "platform/controls/ListListener.h"
#include "platform/controls/SliderListener.h"

class gui_listener : public Sexy::ButtonListener,
                     public Sexy::EditListener,
                     public Sexy::CheckboxListener,
                     public Sexy::SliderListener,
                     public Sexy::ListListener {
public:
    // The group that the automatic action of group 22 goes to instead of its own; 0 or less: none.
    virtual int get_pending_group() { return -1; }
    virtual void set_pending_group(int /*group*/) {}
    // Loads the current player's next level; false when there is none or it does not load, and
    // the game has then shown the player another screen.
    virtual bool load_next_level() { return false; }
    // Whether a field exists, and whether it opens the map of levels in its first frame.
    virtual bool has_field() const { return false; }
    virtual bool get_field_activate_map() const { return false; }
    // Tests the current player's score for the high-score table; true when the table took over.
    virtual bool check_hiscore() { return false; }
};
