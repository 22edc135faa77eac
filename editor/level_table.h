// The level editor's table: one row per level parameter (62 rows, built in), one column per
// numbered level file from "content/level/level_000.xml" on, one cell per parameter of a level
// holding the text the editor shows and edits. Edits change the cells only; save_levels writes
// them into the level files, each through the atomic writer, and only the cells that changed.
//
// Every key is text to the table, with two number conversions between stored and shown units
// (level_param_row::scale). Relies on xml_config for reading and writing the files.
#pragma once
#include <string>
#include <vector>

#include "editor/level_column.h"
#include "editor/level_param_row.h"

class level_table {
public:
    // The shown text of a key the level file lacks; saving never adds it.
    static constexpr const char* missing_text = "can't load";
    // Rows that other operations address by their place in the table.
    static constexpr int brick_qty_row = 1;
    static constexpr int first_arti_upgrade_row = 9;      // seven rows, one per artifact
    static constexpr int first_bonus_flag_row = 16;       // eight rows, one per bonus kind
    static constexpr int background_row = 34;
    static constexpr int stone_map_row = 39;
    static constexpr int perc_start_row = 42;
    static constexpr int perc_end_row = 43;
    static constexpr int first_artifact_disable_row = 46; // seven rows
    static constexpr int select_last_bonus_row = 53;
    static constexpr int artifact_count = 7;
    static constexpr int bonus_count = 8;
    // The story levels: the ones on the map path, with snapshots and derived artifact flags.
    static constexpr int map_levels = 50;
    // Level numbers are looked for up to this one.
    static constexpr int max_levels = 100;

    // The 62 rows; no columns.
    level_table();

    // Appends a row: in hundredths the limits are divided by 100, and a scale mode only applies
    // to integer and choice rows.
    void add_row(level_param_row row);
    // Reads every numbered level file up to the highest one present. A file that is missing
    // between them or does not parse still gets a column (every cell "can't load"), so that a
    // column's index stays its level number.
    void read_levels();
    // Reads one level file into a new column.
    void load_level_file(const std::string& file);
    // Writes every column's changed cells into its file. Returns the files that could not be
    // written (each logged; the old file stays whole) or no longer parse.
    std::vector<std::string> save_levels();

    // The artifact_disable rows of the story levels follow the arti_upgrade rows: an artifact is
    // on ("1") up to the level that grants it and off ("0") after it.
    void derive_artifact_flags();

    // The checkpoint of a story level on the map path ("root/m_perc_end"); 0 for other levels.
    float get_map_position(int level) const;
    // Moves a story level's checkpoint, which is also where the next level's stretch of the path
    // begins (and level 0's own start). A level or fraction out of range changes nothing.
    void set_map_position(int level, float fraction);

    const std::vector<level_param_row>& rows() const { return m_rows; }
    const std::vector<level_column>& columns() const { return m_columns; }
    int row_count() const { return int(m_rows.size()); }
    int column_count() const { return int(m_columns.size()); }
    // A cell's text; empty beyond the table.
    const std::string& text(int column, int row) const;
    // The integer value of a cell's text, read as the C conversion reads it.
    int int_value(int column, int row) const;
    // Replaces a cell's text; nothing beyond the table.
    void set_text(int column, int row, const std::string& text);

    // The shown text of a stored value (null: the key is missing), and back.
    static std::string shown_text(const level_param_row& row, const char* stored);
    static std::string stored_text(const level_param_row& row, const std::string& shown);
    // "content/level/level_0NN.xml".
    static std::string level_file_name(int level);

private:
    bool save_column(level_column& column);

    std::vector<level_param_row> m_rows;
    std::vector<level_column> m_columns;
};
