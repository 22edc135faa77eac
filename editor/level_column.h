// One level file as a column of the level editor's table. A plain record.
#pragma once
#include <string>
#include <vector>

struct level_column {
    std::string file_name;            // the name the file was opened with
    std::vector<std::string> values;  // the shown text of every row (index = row index)
    // The texts as the file last held them (read or saved): saving writes only the cells that
    // differ, so a value the shown units cannot hold exactly is never rounded by a save.
    std::vector<std::string> saved_values;
};
