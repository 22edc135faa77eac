// Fixtures of the match-3 field's tests: a headless application with its game widget (from the
// game widget's fixtures), small common and level trees written as text, and a field built from
// them whose board a test sets up cell by cell.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "tests/shell/game_fixtures.h"

namespace match3_fixtures {

// A tree of the text given as the children and attributes of root. Of two attributes of one name
// the first counts, so the helpers below put a test's own values first.
inline std::unique_ptr<xml_config> tree(const char* name, const std::string& attributes, const std::string& children = "") {
    const std::string text = "<?xml version=\"1.0\"?>\n<root " + attributes + ">\n" + children + "</root>\n";
    return std::make_unique<xml_config>(name, text.data(), int32_t(text.size()));
}

// The common tree of a 4 × 4 board of 0.1 × 0.1 cells, centred on the screen, with a bonus file.
inline std::string common_attributes(const std::string& more = "") {
    return more + " m_fnt=\"content/font/none.txt\" m_width=\"4\" m_height=\"4\" m_kernw=\"0.1\" m_kernh=\"0.1\" "
           "m_total_sx=\"0\" m_total_sy=\"0\" m_fall_shift=\"1.5\" m_brick_match_delay=\"25\" "
           "bonus_config=\"content/level/bonus.xml\"";
}

// The end of a bricks element's tag and its colours: colours 0 to 7, the first naming four lock
// and four ice layers (the file's counts of colours and layers are held to what it holds).
inline const std::string brick_colours = ">\n    <0 chained_image_3=\"\" freezed_image_3=\"\"/>\n    <7/>\n  </bricks>\n";

inline const std::string bricks_element = "  <bricks m_chained_per_brick=\"4\" m_freezed_per_brick=\"3\"" + brick_colours;

// A level of five colours (2 to 5), timed at a minute.
inline std::string level_attributes(const std::string& more = "") {
    return more + " brick_qty=\"5\" lose_time=\"6000\" random_seed=\"12345\"";
}

// A bonus file of three kinds: kind 7 (the multicoloured brick) at index 0 would be unusual, so
// the table is object 0 (clickable), object 1 (goes off at the floor), object 2 (kind 2).
inline const char bonus_file[] =
    "<?xml version=\"1.0\"?>\n<root bonus_qty=\"3\">\n"
    "  <0 type=\"0\" category=\"0\" act_delay=\"1\"/>\n"
    "  <1 type=\"1\" category=\"2\" realize_at_floor=\"1\"/>\n"
    "  <2 type=\"2\" category=\"2\"/>\n"
    "</root>\n";

// Lays a board out from text rows, the top row first, one character a cell: 2 to 9 a brick of
// that colour, M the multicoloured brick (colour 2), L a letter brick, S a stone, K a brick with
// a lock of level 3, k one with a lock of level 1, E an empty cell, B a bonus object (kind 0), F
// a frozen brick of colour 2, D a brick of colour 3 dropping in, and . a brick of colour 9 (as
// far as the level has colours, a colour of its own).
inline void lay(game_field_match3& field, const std::vector<std::string>& rows) {
    g_array<match3_cell>& cells = field.cells();
    const int w = field.get_width(), h = field.get_height();
    for (int row = 0; row < h && row < int(rows.size()); ++row) {
        for (int x = 0; x < w && x < int(rows[size_t(row)].size()); ++x) {
            match3_cell& c = cells[(h - 1 - row) * w + x];
            g_array<float>* locks = c.lock_layers;
            g_array<float>* ice = c.freeze_layers;
            c = match3_cell();
            c.lock_layers = locks;
            c.freeze_layers = ice;
            c.base_x = (float(x) - float(w - 1) / 2.0f) * field.get_kernw();
            c.base_y = (float(h - 1 - row) - float(h - 1) / 2.0f) * field.get_kernh();
            c.pos_x = c.base_x;
            c.pos_y = c.base_y;
            const char ch = rows[size_t(row)][size_t(x)];
            c.colour = ch >= '2' && ch <= '9' ? ch - '0' : ch == '.' ? 9 : ch == 'D' ? 3 : 2;
            c.object = ch == 'M' ? game_field_match3::multicoloured_bonus : ch == 'B' ? 0 : -1;
            c.letter = ch == 'L' ? 65 : -1;
            c.colour = ch == 'L' ? 1 : c.colour;
            c.stone = ch == 'S';
            c.lock = ch == 'K' ? 3 : ch == 'k' ? 1 : 0;
            c.empty = ch == 'E';
            c.frozen = ch == 'F';
            c.dropping = ch == 'D';
        }
    }
}

class match3_test : public game_fixtures::game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        m_folder.write("content/level/bonus.xml", bonus_file);
    }
    // A field of the two trees; the application must have started.
    std::unique_ptr<game_field_match3> build(const std::string& level = level_attributes(),
                                             const std::string& common = common_attributes(),
                                             const std::string& level_children = "",
                                             const std::string& common_children = bricks_element) {
        const auto l = tree("content/level/test.xml", level, level_children);
        const auto c = tree("content/level/common.xml", common, common_children);
        return std::make_unique<game_field_match3>(m_app.get(), l.get(), c.get(), false);
    }
    // Every cell of the board a plain brick of colour 2 at rest at its centre.
    static void fill(game_field_match3& field, int colour = 2) {
        g_array<match3_cell>& cells = field.cells();
        for (int i = 0; i < cells.size(); ++i) {
            cells[i].colour = colour;
            cells[i].pos_x = cells[i].base_x;
            cells[i].pos_y = cells[i].base_y;
        }
    }
};

} // namespace match3_fixtures
