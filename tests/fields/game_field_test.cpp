#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fields/game_field.h"
#include "foundation/xml_config.h"
#include "platform/Graphics.h"
#include "platform/MemoryImage.h"
#include "shell/gui.h"
#include "tests/shell/game_fixtures.h"

using game_fixtures::game_test;

namespace {

// A tree of the text, as a level file or the common file would give it.
std::unique_ptr<xml_config> tree(const char* name, const std::string& attributes) {
    const std::string text = "<?xml version=\"1.0\"?>\n<root " + attributes + "/>\n";
    return std::make_unique<xml_config>(name, text.data(), int32_t(text.size()));
}

class game_field_test : public game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        m_folder.write("content/text.xml",
                       "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"3\">\n"
                       "  <0 id=\"ID_LEVEL\" text=\"Old#Mill\"/>\n"
                       "  <1 id=\"ID_START\" text=\"Once upon a time\"/>\n"
                       "  <2 id=\"ID_END\" text=\"And so it ended\"/>\n</root>\n");
    }
    // A plain field built from a level file with these attributes.
    std::unique_ptr<game_field> build(const std::string& level_attributes) {
        const auto level = tree("content/level/test.xml", level_attributes);
        const auto common = tree("content/level/common.xml", "m_fnt=\"content/font/none.txt\"");
        return std::make_unique<game_field>(m_app.get(), level.get(), common.get(), false);
    }
};

} // namespace

TEST_F(game_field_test, TheLevelClockCountsDownFromTheLimitAndAnUntimedLevelHasNoFraction) {
    start();
    std::unique_ptr<game_field> field = build("");
    struct clock_case {
        float limit, elapsed, fraction, left;
    };
    const clock_case cases[] = {
        {60000, 30000, 0.5f, 30000},
        {60000, 90000, 1.5f, -30000},       // neither is clamped
        {0, 10, 0.0f, -10},
        {1e-8f, 5, 0.0f, -5},
        {4319999, 1000, 1000.0f / 4319999, 4318999},
        {4320000, 1000, 0.0f, 4319000},     // untimed from 12 hours on
        {8640000, 500, 0.0f, 8639500},
    };
    for (const clock_case& c : cases) {
        SCOPED_TRACE(c.limit);
        m_app->set_game_time(60000.0f);
        field->reset_level_timer();
        field->set_time_limit(c.limit);
        m_app->set_game_time(60000.0f + c.elapsed);
        EXPECT_FLOAT_EQ(field->get_time_fraction(), c.fraction);
        EXPECT_FLOAT_EQ(field->get_time_left(), c.left);
        EXPECT_FLOAT_EQ(field->get_time_to_fail(), c.left);
    }
}

TEST_F(game_field_test, ResettingClearsTheScoreAndOnlyTheClampedShiftStopsAtThePresent) {
    start();
    std::unique_ptr<game_field> field = build("");
    field->set_time_limit(6000);
    field->add_score(250);
    m_app->set_game_time(70000.0f);
    field->reset_level_timer();
    EXPECT_EQ(field->get_level_score(), 0);
    EXPECT_FLOAT_EQ(field->get_time_left(), 6000);

    field->shift_start_time_clamped(1000);
    EXPECT_FLOAT_EQ(field->get_time_left(), 6000) << "the start never passes the present";
    field->shift_start_time(1000);
    EXPECT_FLOAT_EQ(field->get_time_left(), 7000);
    field->shift_start_time_clamped(-500);
    EXPECT_FLOAT_EQ(field->get_time_left(), 6000) << "a start in the future comes back to the present";
    field->shift_start_time_clamped(-500);
    EXPECT_FLOAT_EQ(field->get_time_left(), 5500);
}

TEST_F(game_field_test, ThePlainFieldKeepsItsLevelsNamesAndDrawsTheBlueScreen) {
    start();
    std::unique_ptr<game_field> field = build(
        "name=\"ID_LEVEL\" m_next_level=\"content/level/next.xml\" quest_str_text_num=\"7\"");
    ASSERT_TRUE(field->is_valid());
    EXPECT_STREQ(field->get_level_file(), "content/level/test.xml");
    EXPECT_STREQ(field->get_next_level(), "content/level/next.xml");
    EXPECT_EQ(field->get_prev_level(), nullptr) << "a missing neighbour";
    EXPECT_EQ(field->get_quest_str_text_num(), 7);
    EXPECT_FLOAT_EQ(field->get_time_limit(), 8640000.0f);
    EXPECT_EQ(field->get_debug_object(), 0);
    EXPECT_EQ(field->get_debug_colour(), 2);
    EXPECT_NE(log().find("ERROR: Can't find font in game_field: content/font/none.txt\n"), std::string::npos);

    // The plain field's answers to the game widget: nothing to play, never won or lost.
    EXPECT_EQ(field->get_moves_qty(), 0);
    EXPECT_EQ(field->get_quest_str(), nullptr);
    EXPECT_FLOAT_EQ(field->get_field_alpha(), 1.0f);
    EXPECT_FALSE(field->get_activate_map());
    EXPECT_EQ(field->get_bonus_choice_group(), -1);
    EXPECT_EQ(field->get_offered_bonus(1), 0);
    EXPECT_FALSE(field->is_debug_level());

    Sexy::MemoryImage screen(m_app->mWidth, m_app->mHeight);
    Sexy::Graphics g(&screen);
    field->draw(&g);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{m_app->mWidth - 1, m_app->mHeight - 1}})
        EXPECT_EQ(screen.GetBits()[y * screen.GetWidth() + x] & 0xFFFFFFu, 0x0000FFu) << x << ", " << y;
    field->draw(nullptr);
}

TEST_F(game_field_test, WithoutBothTreesTheFieldStaysInvalidAndGoesAwayCleanly) {
    start();
    const auto level = tree("content/level/test.xml", "");
    for (bool level_given : {false, true}) {
        auto field = std::make_unique<game_field>(m_app.get(), level_given ? level.get() : nullptr, nullptr, false);
        EXPECT_FALSE(field->is_valid());
        EXPECT_EQ(field->get_level_file(), nullptr);
    }
    EXPECT_NE(log().find("ERROR: Trying create game_field with NULL xml config objects\n"), std::string::npos);
}

TEST_F(game_field_test, TheFirstUpdateShowsPlayWithoutEnteringItAndLaterOnesLeaveTheInterfaceAlone) {
    Sexy::game* g = start();
    std::unique_ptr<game_field> field = build("");
    gui* ui = g->get_gui();
    field->update(1.0f);
    EXPECT_TRUE(ui->get_group_info(1)->showing);
    EXPECT_EQ(ui->get_group(), 0) << "shown, not entered";
    ui->set_group_visible(1, false);
    field->update(1.0f);
    EXPECT_FALSE(ui->get_group_info(1)->showing);
}

TEST_F(game_field_test, TheStartBoxOpensOnceOnTheFirstFrameOfPlayAndTheEndBoxReturnsToTheGroupUnderIt) {
    Sexy::game* g = start();
    gui* ui = g->get_gui();
    std::unique_ptr<game_field> plain = build("");
    std::unique_ptr<game_field> story = build("m_miniscenario_text=\"ID_START\" m_post_miniscenario_text=\"ID_END\"");

    enter(5);
    story->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 5) << "only in play";
    enter(1);
    plain->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 1) << "a level without a start text";
    story->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 38);
    enter(1);
    story->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 1) << "once per level";

    enter(7);
    story->set_time_limit(6000);
    m_app->set_game_time(90000.0f);
    story->show_post_miniscenario();
    EXPECT_EQ(ui->get_group(), 39);
    m_app->set_game_time(95000.0f);
    story->close_post_miniscenario();
    EXPECT_EQ(ui->get_group(), 7);
    EXPECT_FLOAT_EQ(story->get_time_left(), 6000) << "the level clock starts again";
}

TEST_F(game_field_test, LeavingALevelWritesTheSaveFileEvenForAFieldThatNeverBecameValid) {
    start(true, true);
    const std::string save_file = m_folder.path() + "/save/user.xml";
    for (bool valid : {true, false}) {
        const int score = valid ? 777 : 888;
        user(0)->scores = score;
        const auto level = tree("content/level/test.xml", "");
        auto field = std::make_unique<game_field>(m_app.get(), level.get(), valid ? level.get() : nullptr, false);
        EXPECT_EQ(field->is_valid(), valid);
        EXPECT_EQ(fixtures::read_file(save_file).find("\"" + std::to_string(score) + "\""), std::string::npos);
        field.reset();
        EXPECT_NE(fixtures::read_file(save_file).find("\"" + std::to_string(score) + "\""), std::string::npos) << valid;
    }
}
