/*
 * Runs the combo meter frame by frame on a test board and checks how combos light its pairs, how
 * the counter falls, and how a full meter fires its bonus and drains. A helper builds the meter
 * from keys given as text, and another moves the clock and updates the meter together. The meter's
 * effects on the game are read from the list of calls the board records. Combos only change the
 * counter; the pairs follow it in later updates, so a test has to run frames before it looks at
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fields/speeder.h"
#include "foundation/xml/xml_config.h"
#include "tests/fields/helper_fixtures.h"

using helper_fixtures::board_field;
using helper_fixtures::helper_test;

namespace {

class speeder_test : public helper_test {
protected:
    // A meter of these keys (besides the two effects), started and drained.
    std::unique_ptr<speeder> meter(const std::string& keys) {
        // The position and the bonus number return in the board's records as "set_bonus_target 500
        // 30" and "apply_bonus 5".
        const std::string text = "<?xml version=\"1.0\"?>\n<root>\n  <speeder x=\"500\" y=\"30\" activate_bonus=\"5\" "
                                 "activate_ps_0=\"ps/burst.ps\" activate_ps_1=\"ps/burst.ps\" " + keys + "/>\n</root>\n";
        // The configuration is parsed from the text in memory and is gone when this helper
        // returns, so the meter has to take its keys in its constructor.
        xml_config common("content/level/common.xml", text.data(), int32_t(text.size()));
        return std::make_unique<speeder>(m_app.get(), &common);
    }
    // The clock moves before the update, so the meter sees the new time in the same frame.
    void frames(speeder& s, int n, float steps = 1.0f) {
        for (int i = 0; i < n; ++i) {
            advance(steps);
            s.update(steps);
        }
    }
    // A pair counts as lit as soon as its fill is above 0, so one that is still brightening or
    // fading is a '1' too.
    std::string lit(const speeder& s) {
        std::string out;
        for (int i = 0; i < s.get_fill().size(); ++i)
            out += s.get_fill()[i] > 0.0f ? '1' : '0';
        return out;
    }
};

} // namespace

TEST_F(speeder_test, CombosLightThePairsFromTheOutsideIn) {
    struct lighting_case {
        int combos;
        const char* lit;
    };
    // Eight combos over four pairs make two a pair. The first pair lights at the first combo and
    // the others at 2, 4 and 6, so a full row needs 6 combos and not 8.
    const lighting_case cases[] = {{0, "0000"}, {1, "1000"}, {2, "1100"}, {4, "1110"}, {6, "1111"}};
    board(4, 4);
    for (const lighting_case& c : cases) {
        auto s = meter("secondary_qty=\"4\" max_combo=\"8\" fade_speed=\"0.01\" remove_combo_time=\"1000\"");
        for (int k = 0; k < c.combos; ++k)
            s->add_combo();
        // One step of 0.01 is enough here, as lit() asks only for a fill above 0.
        frames(*s, 1);
        EXPECT_EQ(lit(*s), c.lit) << c.combos;
    }
}

TEST_F(speeder_test, TheCounterFallsOncePerQuietSpellButNotWhileTheBoardIsFrozen) {
    board_field* b = board();
    auto s = meter("secondary_qty=\"4\" max_combo=\"8\" fade_speed=\"0.1\" remove_combo_time=\"100\"");
    for (int k = 0; k < 3; ++k)
        s->add_combo();
    frames(*s, 100);
    EXPECT_EQ(s->get_combo(), 3) << "100 units are not more than 100";
    frames(*s, 1);
    EXPECT_EQ(s->get_combo(), 2);
    // These 100 units count from the fall in the frame before, and again 100 is not more than 100.
    frames(*s, 100);
    EXPECT_EQ(s->get_combo(), 2);
    b->frozen = true;
    frames(*s, 300);
    EXPECT_EQ(s->get_combo(), 2);
    EXPECT_EQ(lit(*s), "1100") << "the pairs still follow the counter";
    b->frozen = false;
    // The quiet spell had already reached 100 before the freeze, so one free frame makes the
    // counter fall. It falls by one only, however long the freeze was.
    frames(*s, 1);
    EXPECT_EQ(s->get_combo(), 1);
    // At a fade speed of 0.1 a full pair needs ten steps to go dark.
    frames(*s, 10);
    EXPECT_EQ(lit(*s), "1000") << "the second pair has faded";
}

TEST_F(speeder_test, AFullMeterFiresItsBonusAndDrainsBeforeCountingAgain) {
    board_field* b = board();
    auto s = meter("secondary_qty=\"2\" max_combo=\"4\" fade_speed=\"0.1\" remove_combo_time=\"1000\" "
                   "deactivate_time=\"100\"");
    // With 4 combos over 2 pairs, two combos light both. At 0.1 a step the pairs stand at 0.9
    // after nine frames and are full after ten.
    for (int k = 0; k < 2; ++k)
        s->add_combo();
    frames(*s, 9);
    EXPECT_EQ(b->count("apply_bonus 5"), 0);
    EXPECT_GT(b->count("show_tutorial_event 4"), 0) << "the inner pair is above 0.85";
    frames(*s, 1);
    ASSERT_EQ(b->count("apply_bonus 5"), 1) << "fired on the tenth step";
    // The target must be set just before the bonus is applied, so that the bonus starts from the
    // meter's position.
    EXPECT_EQ(b->calls[b->calls.size() - 2], "set_bonus_target 500 30");
    EXPECT_TRUE(s->is_active());
    s->add_combo();   // lost in the drain
    // The drain takes 100 units and lowers the pairs together: 25 units leave 0.75.
    frames(*s, 25);
    EXPECT_NEAR(s->get_fill()[0], 0.75f, 1e-4f);
    EXPECT_NEAR(s->get_fill()[1], 0.75f, 1e-4f);
    frames(*s, 75);
    EXPECT_FALSE(s->is_active());
    EXPECT_EQ(s->get_combo(), 0);
    // Still one: neither the drain nor its end fires the bonus again.
    EXPECT_EQ(b->count("apply_bonus 5"), 1);
}

TEST_F(speeder_test, EveryLevelBeginsWithAFullMeterThatEmpties) {
    board();
    auto s = meter("secondary_qty=\"3\" max_combo=\"9\" fade_speed=\"0.1\" deactivate_time=\"200\"");
    s->activate();
    frames(*s, 1);
    // The drain lasts 200 units, so one unit takes off 1/200, and 100 units leave half.
    EXPECT_NEAR(s->get_fill()[2], 1.0f - 1.0f / 200.0f, 1e-5f);
    frames(*s, 99);
    EXPECT_NEAR(s->get_fill()[0], 0.5f, 1e-5f);
}

TEST_F(speeder_test, OddCountsNeitherDivideByZeroNorStopTheMeter) {
    struct clamp_case {
        const char* keys;
        const char* after_one_combo;
    };
    // With one combo a pair, a single combo lights two pairs: the first needs one combo and so
    // does the second. Without pairs the fill is empty, and the meter must still go through its
    // drain.
    const clamp_case cases[] = {
        {"secondary_qty=\"0\" max_combo=\"8\"", ""},
        {"secondary_qty=\"3\" max_combo=\"0\"", "110"},   // as 1, and at least one combo a pair
        {"secondary_qty=\"4\" max_combo=\"2\"", "1100"},  // fewer combos than pairs: a pair a combo
        {"secondary_qty=\"2\"", "11"},
    };
    board_field* b = board();
    for (const clamp_case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto s = meter(std::string(c.keys) + " fade_speed=\"0.01\" remove_combo_time=\"1000\" deactivate_time=\"0.5\"");
        s->activate();
        frames(*s, 1);
        EXPECT_FALSE(s->is_active()) << "a drain of 0.5 lasts 1";
        s->add_combo();
        frames(*s, 1);
        EXPECT_EQ(lit(*s), c.after_one_combo);
    }
    // Starting the drain with activate() gives no bonus, and neither does a meter without pairs.
    EXPECT_EQ(b->count("apply_bonus 5"), 0);
}
