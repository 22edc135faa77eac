/*
 * Notes the faces now showing, then chooses from that memory; a pair takes two turns, the second
 * call finding the first stone up and seeking its twin.
 */
#include "tools/player/memory_player.h"

#include "memory/game_field_tm.h"

int memory_player::pick(const game_field_tm& field) {
    const g_array<tm_stone>& stones = field.get_stones();
    // Fills only added entries with -1; faces noted by earlier calls stay.
    m_seen.resize(size_t(stones.size()), -1);
    int up = -1, ups = 0;
    for (int i = 0; i < stones.size(); ++i) {
        const tm_stone& s = stones[i];
        if (!s.present)
            continue;
        if (s.shrinking || s.growing)
            return -1;
        if (!s.face_down) {
            m_seen[size_t(i)] = s.face;
            up = i;
            ++ups;
        }
    }
    // Tested after the loop, so both faces of a pair are noted before waiting.
    if (ups > 1 || field.are_stones_busy())
        return -1;
    auto hidden = [&](int i) { return stones[i].present && stones[i].face_down; };
    auto known = [&](int i) { return m_seen[size_t(i)] >= 0; };
    auto twin_of = [&](int i) {
        for (int j = 0; j < stones.size(); ++j)
            if (j != i && hidden(j) && known(j) && m_seen[size_t(j)] == m_seen[size_t(i)])
                return j;
        return -1;
    };
    if (ups == 1) {
        if (const int twin = twin_of(up); twin >= 0)
            return twin;
    } else {
        // With faces 4, 7, 4 known and all down, this gives stone 0; once that is up, twin_of(0)
        // gives 2.
        for (int i = 0; i < stones.size(); ++i)
            if (hidden(i) && known(i) && twin_of(i) >= 0)
                return i;
    }
    for (int i = 0; i < stones.size(); ++i)
        if (hidden(i) && !known(i))
            return i;
    // Reached only when no hidden stone is still unseen.
    for (int i = 0; i < stones.size(); ++i)
        if (hidden(i))
            return i;
    return -1;
}
