// One row of a high-score table: the player's name and the score.
#pragma once

class g_string;

struct score_entry {
    g_string* name;   // owned by the table that holds the row
    int score;
};
