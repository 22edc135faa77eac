#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/game_field_match3.h"
#include "platform/controls/LabelWidget.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// Bonuses 0 to 7 of the kinds of their index; the help text of 3 is "Welcome", of 4 "Player".
std::string bonus_file() {
    std::string text = "<?xml version=\"1.0\"?>\n<root bonus_qty=\"8\">\n";
    for (int i = 0; i < 8; ++i) {
        const char* help = i == 3 ? "ID_WELCOME" : i == 4 ? "ID_TXT_NEW_PLAYER" : "ID_TXT_NEW_HSCORES";
        text += "  <" + std::to_string(i) + " type=\"" + std::to_string(i) + "\" category=\"0\" mh_text=\"" + help +
                "\" img_a_additive=\"1\"/>\n";
    }
    return text + "</root>\n";
}

// A list of flags ("bonus_flags", "color_disabled") with the ones named set.
std::string flags(const char* list, const std::vector<int>& on) {
    std::string text = std::string("  <") + list;
    for (int i : on)
        text += " " + std::to_string(i) + "=\"1\"";
    return text + "/>\n";
}
std::string flags_off(const std::vector<int>& off) {
    return flags("bonus_flags", off);
}

class detect_test : public match3_test {
protected:
    void SetUp() override {
        match3_test::SetUp();
        m_folder.write("content/level/bonus.xml", bonus_file());
        m_images.push_back({"stones.png", 0xFFFFFFFFu, 2, 2});
        start(true, true);
        // Ada has every bonus already, so only what the level files switch on is new.
        user_profile* ada = user(0);
        for (int i = 0; i < ada->bonus_disabled->size(); ++i)
            (*ada->bonus_disabled)[i] = 0;
    }
    std::string m_common_more;
    void level(const std::string& name, const std::string& attributes, const std::string& children = "") {
        m_folder.write("content/level/" + name + ".xml",
                       "<?xml version=\"1.0\"?>\n<root " + attributes + ">\n" + children + "</root>\n");
    }
    // The level under test between "prev" and "next", switching the bonuses `off` off.
    std::unique_ptr<game_field_match3> build_level(const std::string& more, const std::vector<int>& off = {},
                                                   const std::string& bricks = match3_fixtures::bricks_element,
                                                   const std::string& children = "",
                                                   const char* name = "content/level/this.xml") {
        const auto l = match3_fixtures::tree(
            name,
            match3_fixtures::level_attributes(more + " m_prev_level=\"content/level/prev.xml\" "
                                                     "m_next_level=\"content/level/next.xml\" quest_str_text_num=\"3\""),
            flags_off(off) + children);
        const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(m_common_more),
                                             bricks);
        return std::make_unique<game_field_match3>(m_app.get(), l.get(), c.get(), false);
    }
};

} // namespace

TEST_F(detect_test, NewBonusesFromTheLevelChainAreOfferedAloneOrAsAChoiceOfTwo) {
    struct offer_case {
        const char* what;
        std::vector<int> prev_off, this_off;
        const char* select_last;
        bool pending;
        int mode, first, second, event;
    };
    const offer_case cases[] = {
        {"two new bonuses: a choice", {3, 4}, {}, "0", true, 2, 3, 4, 20},
        {"one new bonus with the first other one", {3}, {0}, "0", true, 2, 3, 1, 20},
        {"one new bonus given directly", {3}, {}, "1", true, 1, 3, -1, -1},
        {"nothing new", {}, {}, "0", false, 0, -1, -1, -1},
    };
    for (const auto& c : cases) {
        level("prev", "", flags_off(c.prev_off));
        level("next", "");
        auto field = build_level(std::string("select_last_bonus=\"") + c.select_last + "\"", c.this_off);
        EXPECT_EQ(field->is_bonus_choice_pending(), c.pending) << c.what;
        EXPECT_EQ(field->get_bonus_choice_mode(), c.mode) << c.what;
        EXPECT_EQ(field->get_offered_bonus(0), c.first) << c.what;
        EXPECT_EQ(field->get_offered_bonus(1), c.second) << c.what;
        EXPECT_EQ(field->get_pending_tutorial_event(), c.event) << c.what;
        EXPECT_STREQ(field->get_first_bonus_text(), c.pending ? "Welcome" : "") << c.what;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(field->get_prev_level_bonus_off()[k], std::count(c.prev_off.begin(), c.prev_off.end(), k) > 0)
                << c.what << " " << k;
    }
}

TEST_F(detect_test, TheWalkSkipsLevelsThatAreNotPlainAndEndsOnACycle) {
    // prev is a memory level, its previous a puzzle, and before that the plain level that switched
    // bonus 5 off.
    level("prev", "m_class_type=\"2\" m_prev_level=\"content/level/puzzle.xml\"");
    level("puzzle", "m_puzzle_mode=\"1\" m_prev_level=\"content/level/plain.xml\"");
    level("plain", "select_last_bonus=\"1\"", flags_off({5}));
    level("next", "");
    auto through = build_level("select_last_bonus=\"1\"");
    EXPECT_EQ(through->get_offered_bonus(0), 5);
    EXPECT_NE(m_log->text().find("prev_level->get_name() = content/level/plain.xml\n"), std::string::npos);

    // Three levels that are not plain lead round in a circle: no previous level, nothing offered.
    level("prev", "m_class_type=\"2\" m_prev_level=\"content/level/b.xml\"");
    level("b", "m_class_type=\"2\" m_prev_level=\"content/level/c.xml\"");
    level("c", "m_puzzle_mode=\"1\" m_prev_level=\"content/level/prev.xml\"");
    auto circle = build_level("select_last_bonus=\"1\"");
    EXPECT_FALSE(circle->is_bonus_choice_pending());
    EXPECT_NE(m_log->text().find("prev_level == NULL\n"), std::string::npos);

    // A level the player has won is compared with nothing.
    level("prev", "", flags_off({5}));
    (*user(0)->completed_level)[3] = 1;
    auto won = build_level("select_last_bonus=\"1\"");
    EXPECT_FALSE(won->is_bonus_choice_pending());
}

TEST_F(detect_test, AColourTheLevelSwitchesOnIsShownWithItsOwnBricksText) {
    // Key 1 of "root/color_disabled/" is colour 3, whose brick and texts are entry 2 of the
    // bricks (entry 0 is the letter brick).
    const std::string bricks = "  <bricks m_chained_per_brick=\"4\" m_freezed_per_brick=\"3\">\n"
                               "    <1 color_mh_text=\"ID_TXT_NEW_PLAYER\"/>\n    <2 color_mh_text=\"ID_WELCOME\"/>\n"
                               "  </bricks>\n";
    level("prev", "", flags("color_disabled", {1}));
    level("next", "");
    auto field = build_level("select_last_bonus=\"1\"", {}, bricks);
    EXPECT_TRUE(field->is_bonus_choice_pending());
    EXPECT_EQ(field->get_bonus_choice_mode(), 0);
    EXPECT_STREQ(field->get_first_bonus_text(), "Welcome");
}

TEST_F(detect_test, TheBoxShowsWhatTheLevelBringsAndTheFieldTakesThePlayersNewBonuses) {
    level("prev", "", flags_off({3}));
    level("next", "");
    auto field = build_level("select_last_bonus=\"1\"");
    gui* ui = m_app->get_game()->get_gui();
    ASSERT_EQ(field->get_bonus_choice_mode(), 1);
    field->show_bonus_choice();
    EXPECT_FALSE(field->is_bonus_choice_pending());
    const gui_entry* label = ui->get_widget_entry(26050);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(label->widget)->GetText(), "Welcome");
    EXPECT_TRUE(label->widget->mVisible);
    // Shown once only.
    static_cast<Sexy::LabelWidget*>(label->widget)->SetText("");
    field->show_bonus_choice();
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(label->widget)->GetText(), "");

    // In mode 1 the field loaded no bonus state: the shell gives the bonus and loads it then.
    (*user(0)->bonus_disabled)[5] = 1;
    EXPECT_FALSE(field->get_bonus_types()[5].dont_gen);
    field->load_bonus_state();
    EXPECT_TRUE(field->get_bonus_types()[5].dont_gen);
    EXPECT_EQ(field->get_category_qty()[0], 7);
    for (int i = 0; i < user(0)->bonus_disabled->size(); ++i)
        EXPECT_EQ((*user(0)->bonus_disabled_last)[i], (*user(0)->bonus_disabled)[i]) << i;
    field->place_bonus(3);
    int placed = 0;
    for (int i = 0; i < field->get_cells().size(); ++i)
        placed += field->get_cells()[i].object == 3;
    EXPECT_EQ(placed, 1);

    // The choice of two fills the choice's side and blanks the one-feature side.
    level("prev", "", flags_off({3, 4}));
    auto choice = build_level("select_last_bonus=\"0\"");
    ASSERT_EQ(choice->get_bonus_choice_mode(), 2);
    choice->show_bonus_choice();
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(label->widget)->GetText(), "");
}

TEST_F(detect_test, TheTutorialEventsFollowWhatTheLevelBrings) {
    std::string events = "  <tutorial event_qty=\"22\">\n";
    for (int i = 0; i < 22; ++i)
        events += "    <" + std::to_string(i) + " name=\"event " + std::to_string(i) + "\"/>\n";
    const std::string common_children = std::string(match3_fixtures::bricks_element) + events + "  </tutorial>\n";
    auto enabled = [](game_field_match3& field) {
        std::vector<int> on;
        for (int i = 0; i < field.get_tutorial_events().size(); ++i)
            if (field.is_tutorial_event_enabled(i))
                on.push_back(i);
        return on;
    };
    level("prev", "quest_str_text_num=\"2\"");
    level("next", "");
    // The first level introduces the board; every level has event 20.
    auto first = build_level("", {}, common_children, "", "content/level/level_000.xml");
    EXPECT_EQ(enabled(*first), (std::vector<int>{0, 1, 4, 7, 20}));
    auto other = build_level("", {}, common_children);
    EXPECT_EQ(enabled(*other), (std::vector<int>{20}));
    // A puzzle after an early level explains itself; nothing else changes on a puzzle.
    auto puzzle = build_level("m_puzzle_mode=\"1\"", {}, common_children);
    EXPECT_EQ(enabled(*puzzle), (std::vector<int>{16, 20}));
    // The level of quest text 1 that deals the meteor shows the bonus objects' event.
    auto meteor = build_level("quest_str_text_num=\"1\"", {}, common_children);
    EXPECT_EQ(enabled(*meteor), (std::vector<int>{8, 20}));
    // The first level that sends stable ghosts in explains them and the hint they give.
    auto ghosts = build_level("m_stable_ghost_qty=\"1\"", {}, common_children);
    EXPECT_EQ(enabled(*ghosts), (std::vector<int>{9, 10, 20}));
    level("prev", "quest_str_text_num=\"2\" m_stable_ghost_qty=\"1\"");
    auto more_ghosts = build_level("m_stable_ghost_qty=\"2\"", {}, common_children);
    EXPECT_EQ(enabled(*more_ghosts), (std::vector<int>{20})) << "the level before had them";
}

TEST_F(detect_test, StonesAfterLevelsWithoutThemAreAnnouncedAloneAndInTheNewsOfTheLevelBefore) {
    m_common_more = "m_stone_mh_text=\"ID_WELCOME\" m_stone_res_ico_text=\"ID_TXT_NEW_PLAYER\"";
    level("prev", "", flags_off({3}));
    level("next", "m_stone_map=\"stones.png\"");
    // This level has none, the next one has stones: the victory screen's news tells of them.
    auto before = build_level("select_last_bonus=\"1\"");
    EXPECT_STREQ(before->get_next_news_text(), "Player");
    // This level brings them: the box tells of the stones alone, not of the new bonus.
    auto stones = build_level("select_last_bonus=\"1\" m_stone_map=\"stones.png\"");
    EXPECT_TRUE(stones->is_bonus_choice_pending());
    EXPECT_EQ(stones->get_bonus_choice_mode(), 0);
    EXPECT_STREQ(stones->get_first_bonus_text(), "Welcome");
    EXPECT_EQ(stones->get_offered_bonus(0), -1);
    // A stone map that names no image is logged and tells nothing.
    level("next", "m_stone_map=\"missing.png\"");
    auto missing = build_level("select_last_bonus=\"1\"");
    EXPECT_STREQ(missing->get_next_news_text(), "");
    EXPECT_NE(m_log->text().find("Can't find image in game_field_match3::auto_detect_stuff: missing.png\n"),
              std::string::npos);
}
