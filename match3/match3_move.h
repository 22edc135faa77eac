// One possible move of the match-3 board: the two cells a swap would exchange and its direction.
#pragma once

struct match3_move {
    int x1 = 0, y1 = 0;
    int x2 = 0, y2 = 0;
    int direction = 0;
};
