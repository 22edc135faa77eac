// The player tool's rule for memory-training stages: a player with a perfect memory. It knows a
// stone's face only once it has seen it face up, and never forgets it. With no stone up it turns
// one of a pair it knows, else a stone it has never seen; with one stone up it turns that face's
// known twin, else another unseen stone. Every turn is a click on the stone, through the mouse.
#pragma once

#include <vector>

class game_field_tm;

class memory_player {
public:
    // The stone to click now (its index, y × width + x), or -1 to wait: while a stone turns or
    // a tested pair is still up. Remembers every face that shows.
    int pick(const game_field_tm& field);

private:
    std::vector<int> m_seen;   // the face each stone showed, -1 unseen
};
