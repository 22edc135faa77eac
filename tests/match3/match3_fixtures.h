// Fixtures of the match-3 field's tests: a headless application with its game widget (from the
// game widget's fixtures), small common and level trees written as text, and a field built from
// them whose board a test sets up cell by cell.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/xml_config.h"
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

inline const char bricks_element[] = "  <bricks m_chained_per_brick=\"4\" m_freezed_per_brick=\"3\"/>\n";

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
