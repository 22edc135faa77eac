/*
 * Holds the level files as a table of texts, one column per level and one row per XML key, and
 * writes edits back. The constructor fills the rows, which must happen before read_levels, because
 * each file is read by walking them. Stored values are turned into shown ones on loading and back
 * on saving, so everything between works on shown texts. Each column also keeps the texts it last
 * shared with its file, and saving writes the cells that differ from them. The artifact and
 * map-position helpers change cells in memory; the files follow at the next save.
 */
#include "editor/level_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/core/log_file.h"
#include "foundation/xml/xml_config.h"
#include "platform/files/PakInterface.h"
#include "platform/app/rt.h"

namespace {

// The rows in table order, with the Windows-1251 captions the level tuners know them by.
const level_param_row parameter_rows[] = {
    {"\xC2\xF0\xE5\xEC\xFF (\xF1\xE5\xEA)", "root/lose_time", level_param_row::integer, 0, 0, 1000, 4310000, false, 1, 0.0f, 0.0f, -1, 0, 0},  // Время (сек)
    {"\xCA\xEE\xEB-\xE2\xEE \xF4\xE8\xF8\xE5\xEA", "root/brick_qty", level_param_row::integer, 0, 0, 4, 8, true, 0, 0.0f, 0.0f, -1, 0, 0},  // Кол-во фишек
    {"\xCA\xEE\xEB-\xE2\xEE \xE1\xF3\xEA\xE2", "root/m_on_field_letters_qty", level_param_row::integer, 0, 0, 1, 5, true, 0, 0.0f, 0.0f, -1, 0, 0},  // Кол-во букв
    {"\xC7\xE0\xE4\xE5\xF0\xE6.\xE1\xF3\xEA\xE2(\xF1\xE5\xEA)", "root/m_letter_gen_delay_time", level_param_row::integer, 0, 0, 1, 180000, false, 1, 0.0f, 0.0f, -1, 0, 0},  // Задерж.букв(сек)
    {"\xC2\xF0.\xEA\xE0\xEC\xE5\xED\xE5\xED(\xF1\xE5\xEA)", "root/m_chained_speed", level_param_row::integer, 0, 0, 1, 20000, false, 2, 1e-7f, 100.0f, -1, 0, 0},  // Вр.каменен(сек)
    {"\xCC\xE0\xEA\xF1.\xEA\xE0\xEC\xE5\xED\xE5\xED", "root/m_chained_bricks_max", level_param_row::integer, 0, 0, 0, 8, true, 0, 0.0f, 0.0f, -1, 0, 0},  // Макс.каменен
    {"\xCA\xE2.\xE1\xEE\xED.\xE2\xF0\xE5\xEC\xFF(\xF1\xE5\xEA)", "root/m_task_bns_time", level_param_row::integer, 0, 0, 1, 180000, false, 1, 0.0f, 0.0f, -1, 0, 0},  // Кв.бон.время(сек)
    {"\xCC\xE0\xEA\xF1. \xE4\xF3\xF5\xEE\xE2", "root/m_arti_ghost_max", level_param_row::integer, 0, 0, 0, 100, false, 0, 0.0f, 0.0f, -1, 0, 0},  // Макс. духов
    {"\xCA\xEE\xF0\xF0. \xF4\xE8\xF8\xE5\xEA", "root/m_repair_fallings", level_param_row::flag, 1, 0, 0, 0, false, 0, 0.0f, 0.0f, -1, 0, 0},  // Корр. фишек
    {"\xC0\xF0\xF2. \xE7\xE5\xEB\xB8\xED\xFB\xE9", "root/victory/arti_upgrade_0", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. зелёный
    {"\xC0\xF0\xF2. \xEE\xF0\xE0\xED\xE6\xE5\xE2\xFB\xE9", "root/victory/arti_upgrade_1", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. оранжевый
    {"\xC0\xF0\xF2. \xEA\xF0\xE0\xF1\xED\xFB\xE9", "root/victory/arti_upgrade_2", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. красный
    {"\xC0\xF0\xF2. \xF1\xE8\xED\xE8\xE9", "root/victory/arti_upgrade_3", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. синий
    {"\xC0\xF0\xF2. \xF4\xE8\xEE\xEB\xE5\xF2\xEE\xE2\xFB\xE9", "root/victory/arti_upgrade_4", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. фиолетовый
    {"\xC0\xF0\xF2. \xE1\xE5\xEB\xFB\xE9", "root/victory/arti_upgrade_5", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. белый
    {"\xC0\xF0\xF2. \xE7\xEE\xEB\xEE\xF2\xEE\xE9", "root/victory/arti_upgrade_6", level_param_row::choice, 0, 0, -1, 2, true, 0, 0.0f, 0.0f, 255, 255, 0},  // Арт. золотой
    {"Meteor", "root/bonus_flags/0", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // Meteor
    {"Chain lightning", "root/bonus_flags/1", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // Chain lightning
    {"Cross lightning", "root/bonus_flags/2", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // Cross lightning
    {"H lightning", "root/bonus_flags/3", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // H lightning
    {"V lightning", "root/bonus_flags/4", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // V lightning
    {"Grid blow", "root/bonus_flags/5", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // Grid blow
    {"Repainter", "root/bonus_flags/6", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // Repainter
    {"Multielemental", "root/bonus_flags/7", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 234, 0, 255},  // Multielemental
    {"\xC2\xEA\xEB.\xE7\xE5\xEB\xB8\xED\xFB\xE9", "root/color_disabled/0", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.зелёный
    {"\xC2\xEA\xEB.\xEE\xF0\xE0\xED\xE6\xE5\xE2", "root/color_disabled/1", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.оранжев
    {"\xC2\xEA\xEB.\xEA\xF0\xE0\xF1\xED\xFB\xE9", "root/color_disabled/2", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.красный
    {"\xC2\xEA\xEB.\xF1\xE8\xED\xE8\xE9", "root/color_disabled/3", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.синий
    {"\xC2\xEA\xEB.\xF4\xE8\xEE\xEB\xE5\xF2", "root/color_disabled/4", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.фиолет
    {"\xC2\xEA\xEB.\xE1\xE5\xEB\xFB\xE9", "root/color_disabled/5", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.белый
    {"\xC2\xEA\xEB.\xE7\xEE\xEB\xEE\xF2", "root/color_disabled/6", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 0, 255, 255},  // Вкл.золот
    {"\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5", "root/name", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, -1, 0, 0},  // Название
    {"\xCC\xF3\xE7. \xF2\xF0\xE5\xEA", "root/track", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Муз. трек
    {"\xC7\xE5\xF0\xED\xEE", "root/random_seed", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Зерно
    {"\xD4\xEE\xED", "root/m_background", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Фон
    {"\xC0\xF0\xF2\xE5\xF4. \xEC\xE0\xEA\xF1", "root/artifact_limit", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Артеф. макс
    {"\xCD\xEE\xEC\xE5\xF0 \xF2\xE5\xEA\xF1\xF2\xE0", "root/quest_str_text_num", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Номер текста
    {"\xD1\xEB\xE5\xE4.\xF3\xF0\xEE\xE2\xE5\xED\xFC", "root/m_next_level", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // След.уровень
    {"\xCF\xF0\xE5\xE4.\xF3\xF0\xEE\xE2\xE5\xED\xFC", "root/m_prev_level", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Пред.уровень
    {"\xCA\xE0\xF0\xF2\xE0 \xEA\xE0\xEC\xED\xE5\xE9", "root/m_stone_map", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Карта камней
    {"\xCF\xEE\xF1\xEB. \xF3\xF0.", "root/m_last_level", level_param_row::flag, 1, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Посл. ур.
    {"\xC0\xEA\xF2\xE8\xE2. \xEA\xE0\xF0\xF2\xF3", "root/m_activate_map", level_param_row::flag, 1, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Актив. карту
    {"\xCA\xF0\xF2.\xEF\xEE\xEB.\xF1\xF2\xF0\xF2", "root/m_perc_start", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Крт.пол.стрт
    {"\xCA\xF0\xF2.\xEF\xEE\xEB.\xEA\xEE\xED", "root/m_perc_end", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Крт.пол.кон
    {"\xCA\xF0\xF2.\xEC\xF1\xF8.\xF1\xF2\xF0\xF2", "root/m_map_start_scale", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Крт.мсш.стрт
    {"\xCA\xF0\xF2.\xEC\xF1\xF8.\xEA\xEE\xED", "root/m_map_scale", level_param_row::text, 0, 0, 0, 0, false, 0, 0.0f, 0.0f, 255, 0, 0},  // Крт.мсш.кон
    {"\xC2\xEA\xEB.A.\xE7\xE5\xEB\xB8\xED\xFB\xE9", "root/artifact_disable/0", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.зелёный
    {"\xC2\xEA\xEB.A.\xEE\xF0\xE0\xED\xE6\xE5\xE2", "root/artifact_disable/1", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.оранжев
    {"\xC2\xEA\xEB.A.\xEA\xF0\xE0\xF1\xED\xFB\xE9", "root/artifact_disable/2", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.красный
    {"\xC2\xEA\xEB.A.\xF1\xE8\xED\xE8\xE9", "root/artifact_disable/3", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.синий
    {"\xC2\xEA\xEB.A.\xF4\xE8\xEE\xEB\xE5\xF2", "root/artifact_disable/4", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.фиолет
    {"\xC2\xEA\xEB.A.\xE1\xE5\xEB\xFB\xE9", "root/artifact_disable/5", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.белый
    {"\xC2\xEA\xEB.A.\xE7\xEE\xEB\xEE\xF2", "root/artifact_disable/6", level_param_row::flag, 0, 1, 0, 0, false, 0, 0.0f, 0.0f, 255, 168, 0},  // Вкл.A.золот
    {"\xCF\xEE\xF1\xEB.\xE1\xEE\xED\xF3\xF1", "root/select_last_bonus", level_param_row::flag, 1, 0, 0, 0, false, 0, 0.0f, 0.0f, 200, 200, 200},  // Посл.бонус
    {"\xCE\xF2\xEA\xF0.\xE1\xF3\xEA\xE2", "root/quest_str_ao", level_param_row::integer, 0, 0, 0, 100, false, 0, 0.0f, 0.0f, -1, 0, 0},  // Откр.букв
    {"\xC2\xF0-\xF2\xFC.\xE7\xE5\xEB\xB8\xED\xFB\xE9", "root/brick_freq_multiplier/0", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.зелёный
    {"\xC2\xF0-\xF2\xFC.\xEE\xF0\xE0\xED\xE6\xE5\xE2", "root/brick_freq_multiplier/1", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.оранжев
    {"\xC2\xF0-\xF2\xFC.\xEA\xF0\xE0\xF1\xED\xFB\xE9", "root/brick_freq_multiplier/2", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.красный
    {"\xC2\xF0-\xF2\xFC.\xF1\xE8\xED\xE8\xE9", "root/brick_freq_multiplier/3", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.синий
    {"\xC2\xF0-\xF2\xFC.\xF4\xE8\xEE\xEB\xE5\xF2", "root/brick_freq_multiplier/4", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.фиолет
    {"\xC2\xF0-\xF2\xFC.\xE1\xE5\xEB\xFB\xE9", "root/brick_freq_multiplier/5", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.белый
    {"\xC2\xF0-\xF2\xFC.\xE7\xEE\xEB\xEE\xF2", "root/brick_freq_multiplier/6", level_param_row::integer, 0, 0, 0, 1000, false, 0, 0.0f, 0.0f, 0, 200, 0},  // Вр-ть.золот
};

// text() returns a reference, so its answer for a cell outside the table must outlive the call.
const std::string no_text;

// Stored values this close to 0 have no inverse.
constexpr float inverse_epsilon = 1e-10f;

// The shown seconds of a per-step speed, rounded half up.
int inverse_shown(float stored) {
    // Turns a speed per step into seconds at 100 steps a second: stored 0.0035 gives 1 / 0.35 =
    // 2.86. A stored value of practically 0 shows as 0 instead of being divided by.
    const float d = std::fabs(stored) <= inverse_epsilon ? 0.0f : 1.0f / (stored * 100.0f);
    // Converting NaN or a number beyond int's range to int is undefined, so both become 0 before
    // the cast.
    if (!std::isfinite(d) || std::fabs(d) > 2e9f)
        return 0;
    // The cast drops the fraction, and a remainder of half or more moves up to the next whole
    // number: 2.86 becomes 3, 3.33 stays 3.
    int n = int(d);
    if (d - float(n) >= 0.5f)
        n = int(std::ceil(d));
    return n;
}

bool level_file_exists(const std::string& name) {
    // With an error code passed in, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code failed;
    return std::filesystem::is_regular_file(Sexy::ResolvePath(name), failed);
}

} // namespace

// A cell's row number is its position in parameter_rows. The row constants, such as
// first_arti_upgrade_row, rely on that order, so a row inserted in the middle shifts every
// constant after it.
level_table::level_table() {
    for (const level_param_row& row : parameter_rows)
        add_row(row);
}

void level_table::add_row(level_param_row row) {
    // The limits of these rows are written in stored units and brought to shown ones here: 1000 to
    // 4310000 becomes 10 to 43100, and a minimum of 1 becomes 0. Limits of inverse rows are left
    // as they are.
    if (row.scale_mode == level_param_row::hundredths) {
        row.min_value /= 100;
        row.max_value /= 100;
    }
    // Scaling works on numbers, so cells of other types drop their mode and pass their text
    // through unchanged in both directions.
    if (!row.is_numeric())
        row.scale_mode = level_param_row::none;
    m_rows.push_back(std::move(row));
}

std::string level_table::level_file_name(int level) {
    return rt::format("content/level/level_%03d.xml", level);
}

// Finds the highest level number that has a file, then loads every number up to it, gaps included,
// so that a column's index stays equal to its level number. With files 0, 1 and 3 there are four
// columns. When no file exists, last stays -1 and nothing is loaded. Columns are appended, so a
// second call would add the levels again behind the first set.
void level_table::read_levels() {
    int last = -1;
    for (int level = 0; level < max_levels; ++level)
        if (level_file_exists(level_file_name(level)))
            last = level;
    for (int level = 0; level <= last; ++level)
        load_level_file(level_file_name(level));
}

// Adds a column even when the file cannot be read, with missing_text in each cell, so the columns
// after it keep their numbers and each column has one text per row.
void level_table::load_level_file(const std::string& file) {
    level_column column;
    column.file_name = file;
    xml_config tree(file.c_str());
    for (const level_param_row& row : m_rows)
        column.values.push_back(tree.is_valid() ? shown_text(row, tree.get_string(row.xml_path.c_str()))
                                                : std::string(missing_text));
    // The starting point for save_column, which tells an edited cell by comparing it with this
    // copy.
    column.saved_values = column.values;
    m_columns.push_back(std::move(column));
}

// A key the file does not have arrives as null and shows as missing_text, whatever the row's
// scale.
std::string level_table::shown_text(const level_param_row& row, const char* stored) {
    if (!stored)
        return missing_text;
    switch (row.scale_mode) {
    case level_param_row::hundredths:
        // The division drops the last two digits: 12345 shows as 123. The full value survives in
        // the file as long as the cell is not edited.
        return std::to_string(rt::atoi(stored) / 100);
    case level_param_row::inverse:
        return std::to_string(inverse_shown(float(rt::atof(stored))));
    default:
        return stored;
    }
}

// The way back from shown_text, used for edited cells. It cannot restore digits that were dropped
// for display: 123 is stored as 12300 even if the file had 12345.
std::string level_table::stored_text(const level_param_row& row, const std::string& shown) {
    switch (row.scale_mode) {
    case level_param_row::hundredths:
        // Multiplied as long long, because a typed number above about 21 million would overflow an
        // int once it is times 100.
        return std::to_string(static_cast<long long>(rt::atoi(shown.c_str())) * 100);
    case level_param_row::inverse: {
        const float v = float(rt::atof(shown.c_str()));
        // Shown 20 gives 0.05 / 100 = 0.0005, and a shown 0 is stored as 0 rather than divided by.
        const float stored = std::fabs(v) <= inverse_epsilon ? 0.0f : (1.0f / v) / 100.0f;
        // Six significant digits are enough to come back as the same seconds: 30 is written as
        // 0.000333333, which shows as 30 again.
        return rt::format("%g", double(stored));
    }
    default:
        // An emptied cell is written as a single space, so the key never receives an empty value
        // from here.
        return shown.empty() ? " " : shown;
    }
}

// One failing file does not stop the others; the caller gets the names of those that were not
// saved.
std::vector<std::string> level_table::save_levels() {
    std::vector<std::string> failed;
    for (level_column& column : m_columns)
        if (!save_column(column))
            failed.push_back(column.file_name);
    return failed;
}

bool level_table::save_column(level_column& column) {
    // The file is read afresh and the edits are set into that tree, so keys that have no row in
    // the table are carried over.
    xml_config tree(column.file_name.c_str());
    if (!tree.is_valid()) {
        log_message(0, ("Can't open XML level file '" + column.file_name + "' for saving in level editor.\n").c_str());
        return false;
    }
    // Cells that were not edited are skipped. This keeps rounded values from replacing exact ones,
    // and an untouched missing_text from being written as if it were a value.
    const size_t count = std::min({m_rows.size(), column.values.size(), column.saved_values.size()});
    for (size_t r = 0; r < count; ++r)
        if (column.values[r] != column.saved_values[r])
            tree.set_string(m_rows[r].xml_path.c_str(), stored_text(m_rows[r], column.values[r]).c_str());
    // A column without changes leaves its file alone and still counts as saved.
    if (tree.is_changed() && !tree.save()) {
        log_message(2, ("The level editor could not save '" + column.file_name + "'; the file keeps its old contents.\n").c_str());
        return false;
    }
    // Reached after success alone. After a failed write the edited cells still differ from the
    // saved copy, so the next save tries them again.
    column.saved_values = column.values;
    return true;
}

// Walks the levels in order for each artifact and marks it disabled until some earlier level has
// granted it, a grant being any upgrade text other than -1. Upgrades of -1, 0, -1 give the flags
// 1, 1, 0. The flag is set before the level's own grant is looked at, since a level's reward comes
// into use from the next level on.
void level_table::derive_artifact_flags() {
    const int levels = std::min(column_count(), map_levels);
    for (int k = 0; k < artifact_count; ++k) {
        bool granted = false;
        for (int j = 0; j < levels; ++j) {
            set_text(j, first_artifact_disable_row + k, granted ? "0" : "1");
            if (text(j, first_arti_upgrade_row + k) != "-1")
                granted = true;
        }
    }
}

float level_table::get_map_position(int level) const {
    if (level < 0 || level >= map_levels || level >= column_count())
        return 0.0f;
    return float(rt::atof(text(level, perc_end_row).c_str()));
}

void level_table::set_map_position(int level, float fraction) {
    // The fraction test is written as a negated range so that NaN, for which every comparison is
    // false, is refused as well.
    if (level < 0 || level >= map_levels || level >= column_count() || !(fraction >= 0.0f && fraction <= 1.0f))
        return;
    const std::string t = rt::format("%g", double(fraction));
    set_text(level, perc_end_row, t);
    // Level 0 has no level before it to supply a start, so its start is set to its own end.
    if (level == 0)
        set_text(0, perc_start_row, t);
    // Each level starts where the one before it ended: setting level 3 to 0.25 also writes 0.25 as
    // the start of level 4. If that column does not exist, set_text ignores the call.
    if (level + 1 < map_levels)
        set_text(level + 1, perc_start_row, t);
}

const std::string& level_table::text(int column, int row) const {
    // The row is checked against this column's own texts, so a column with fewer texts than the
    // table has rows is handled too.
    if (column < 0 || column >= column_count() || row < 0 || row >= int(m_columns[column].values.size()))
        return no_text;
    return m_columns[column].values[row];
}

// Reads the shown text, so a scaled row answers in shown units: a lose_time stored as 12300 gives
// 123.
int level_table::int_value(int column, int row) const {
    return rt::atoi(text(column, row).c_str());
}

// Changes the shown text and leaves saved_values alone, which is what marks the cell for the next
// save. The row's type and limits are not applied here, so a caller has to check a typed text
// first.
void level_table::set_text(int column, int row, const std::string& text) {
    if (column < 0 || column >= column_count() || row < 0 || row >= int(m_columns[column].values.size()))
        return;
    m_columns[column].values[row] = text;
}
