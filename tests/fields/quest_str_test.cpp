/*
 * Drives the quest text display through a started game and checks how it measures and wraps text,
 * which letters it opens or hands out, and how letters fly into place. The fixture writes pictures
 * and a resource list into a temporary content folder, and a helper then writes the display's own
 * file and builds the display from it. Each test sets a text, picks or opens letters, moves the
 * game clock by hand and calls update, because landing depends on the clock and the end progress
 * on the number of updates. The last test leaves the display's file out and checks what remains.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fields/quest_str.h"
#include "foundation/resources/resource_registry.h"
#include "platform/graphics/ImageLib.h"
#include "shell/app/app.h"
#include "tests/shell/game_fixtures.h"

namespace {

// Letters of 10 × 12 pixels for A to Z, every character 10 pixels wide but the space (6).
class quest_str_test : public game_fixtures::game_test {
protected:
    // The files must exist before the first call of letters(), which starts the game and reads
    // this resource list. The two letter strips are 260 pixels wide, 26 columns of 10, which gives
    // the 10 pixel letters the width checks count on.
    void SetUp() override {
        game_test::SetUp();
        for (const auto& [name, w] : {std::pair{"letters.png", 260}, {"black.png", 260}, {"tile.png", 10}, {"space.png", 10}})
            picture(name, w, 12);
        m_folder.write("content/resources.xml",
                       "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"4\">\n"
                       "    <0 name=\"letters.png\" type=\"1\" rows=\"1\" cols=\"26\"/>\n"
                       "    <1 name=\"black.png\" type=\"1\" rows=\"1\" cols=\"26\"/>\n"
                       "    <2 name=\"tile.png\" type=\"1\"/>\n    <3 name=\"space.png\" type=\"1\"/>\n"
                       "  </init>\n</root>\n");
    }
    // Writes an opaque white picture; the tests depend on its size and not on what it shows.
    void picture(const std::string& name, int w, int h) {
        ImageLib::Image image;
        image.mWidth = w;
        image.mHeight = h;
        image.mBits.assign(size_t(w * h), 0xFFFFFFFFu);
        ASSERT_TRUE(ImageLib::SavePng(image, m_folder.path() + "/" + name));
    }
    // The quest letters of a file with these attributes of root besides the pictures.
    std::unique_ptr<quest_str> letters(const std::string& attributes, int ao = 0) {
        // The game and its resources are set up once per test. A second call, as in the test that
        // builds two displays, reuses them and only writes the display's file again with other
        // attributes.
        if (!m_app) {
            start();
            m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
            m_app->get_resource_registry()->precache_group("root/init");
        }
        std::string text = "<?xml version=\"1.0\"?>\n<root " + attributes +
                           " default_kern_w=\"10\" custom_kern_w_32=\"6\" space_image=\"space.png\" letter_image=\"letters.png\""
                           " letter_image_closed=\"tile.png\" letter_image_black=\"black.png\" carrier_image=\"tile.png\""
                           " common_closed_letter=\"tile.png\" base_closed_image=\"tile.png\">\n  <frame_from_symbol";
        // The file numbers the frames from 1, keyed by character code: 'C' is 67="3". The display
        // counts from 0, so get_symbol_frame('C') answers 2, and a character without an entry
        // answers -1.
        for (int c = 'A'; c <= 'Z'; ++c)
            text += " " + std::to_string(c) + "=\"" + std::to_string(c - 'A' + 1) + "\"";
        // Code 46 is the full stop, which makes it the deprecated character of these tests.
        text += "/>\n  <depr_symbol 46=\"1\"/>\n</root>\n";
        m_folder.write("content/level/quest_str.xml", text);
        return std::make_unique<quest_str>(m_app.get(), 100, 200, "content/level/quest_str.xml", ao);
    }
};

} // namespace

TEST_F(quest_str_test, LinesAreMeasuredOnTheirLettersAndCentred) {
    auto q = letters("sphere_r=\"1000\"");
    // Trailing spaces and deprecated characters add nothing; two spaces between letters count.
    q->set_text("ab  c. ", false);
    ASSERT_EQ(q->get_line_qty(), 1);
    // Three letters and the two inner spaces make 42 pixels, half of which is 21. The full stop
    // and the space after it would have made the line wider.
    EXPECT_EQ(q->get_line_half_width(0), (10 + 10 + 6 + 6 + 10) / 2);
    EXPECT_EQ(q->get_letters()[0].symbol, 'A');   // upper-cased
    // Only the three letters are closed; spaces are nothing the player has to open.
    EXPECT_EQ(q->get_closed_qty(), 3);
    EXPECT_EQ(q->get_symbol_frame('C'), 2);
    EXPECT_EQ(q->get_symbol_frame('3'), -1);
}

TEST_F(quest_str_test, WrappingPutsEveryWordOnItsLineAndJoinsLinesThatFitTheCircle) {
    struct wrap_case {
        const char* text;
        float sphere_r;
        int lines;
    };
    const wrap_case cases[] = {
        {"MOON GATE", 20, 2},     // 2 × 20 + 2 × 20 is not below 2 × 20 - 10
        {"MOON GATE", 100, 1},
        {"A B C D", 30, 2},       // joined while they fit: "A B C" and "D"
        {"AB#CD", 1000, 2},       // a "#" always breaks the line
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.text);
        // The file is written anew for each case, since the circle's radius is an attribute of
        // root and not an argument of set_text.
        auto q = letters("sphere_r=\"" + std::to_string(c.sphere_r) + "\"");
        q->set_text(c.text, true);
        EXPECT_EQ(q->get_line_qty(), c.lines);
    }
}

TEST_F(quest_str_test, LettersOpenedAtTheStartArePlacedAndTheRestArePickedOnce) {
    // The second argument is the number of letters opened at the start, here 2 of 4.
    auto q = letters("sphere_r=\"1000\"", 2);
    q->set_text("ABCD", true);
    EXPECT_EQ(q->get_closed_qty(), 2);
    std::string picked;
    // A negative code ends the picking. Each pick marks its letter as placed, so the loop stops
    // after the two letters that were still closed.
    for (int code; (code = q->pick_letter_for_board()) >= 0;)
        picked += char(code);
    // Only the number is checked, because which letters open at the start is left to the display.
    EXPECT_EQ(picked.size(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(q->get_letters()[i].placed);
    // At most the number of characters less one opens at the start.
    auto all = letters("sphere_r=\"1000\"", 100);
    // Of the 100 letters asked for, 2 - 1 = 1 opens, so one is left for the player to win.
    all->set_text("AB", true);
    EXPECT_EQ(all->get_closed_qty(), 1);
}

TEST_F(quest_str_test, ALetterFliesIntoItsPlaceOpensAndTheEndProgressRuns) {
    auto q = letters("sphere_r=\"1000\" fly_time=\"100\" blackish_speed=\"0.25\"");
    q->set_text("AB", false);
    // The picks may come in either order, which is why the progress check below looks up the index
    // from the code in a.
    const int a = q->pick_letter_for_board();
    const int b = q->pick_letter_for_board();
    ASSERT_GE(a, 0);
    // The clock is set before the letter is sent, as the flight is timed from here: with a
    // fly_time of 100 it is halfway at 1050 and lands at 1100.
    m_app->set_game_time(1000.0f);
    q->open_letter('Z', 5, 5, false);   // no such letter on the board
    EXPECT_EQ(q->get_flying_qty(), 0);
    q->open_letter(a, 500, 400, false);
    EXPECT_EQ(q->get_flying_qty(), 1);
    m_app->set_game_time(1050.0f);
    q->update(1.0f);
    EXPECT_FLOAT_EQ(q->get_letters()[a == 'A' ? 0 : 1].progress, 0.5f);
    m_app->set_game_time(1100.0f);
    q->update(1.0f);
    EXPECT_EQ(q->get_flying_qty(), 0);
    EXPECT_EQ(q->get_closed_qty(), 1);
    // One letter is still closed, so the end progress has not begun.
    EXPECT_FLOAT_EQ(q->get_end_progress(), 0.0f);
    // The last letter sent in at once lands at the next update; then the end progress runs.
    q->open_letter(b, 0, 0, true);
    q->update(1.0f);
    EXPECT_EQ(q->get_closed_qty(), 0);
    // Landing and the first step of the end progress happen in the same update: one step at a
    // speed of 0.25.
    EXPECT_FLOAT_EQ(q->get_end_progress(), 0.25f);
    // Ten more steps of 0.25 would add 2.5, so the check that follows shows the progress stopping
    // at 1.
    for (int i = 0; i < 10; ++i)
        q->update(1.0f);
    EXPECT_FLOAT_EQ(q->get_end_progress(), 1.0f);
}

TEST_F(quest_str_test, ABonusSendsAFreeLetterAndAShortFlightTimeIsOneUnit) {
    auto q = letters("sphere_r=\"1000\" fly_time=\"0\"");
    q->set_text("AB", false);
    int x = -1, y = -1;
    // With a null coordinate pointer the call fails and takes no letter: both letters are still
    // there for the two hits that succeed below.
    EXPECT_FALSE(q->hit_letter(0, 0, nullptr, &y, true));
    m_app->set_game_time(10.0f);
    ASSERT_TRUE(q->hit_letter(300, 300, &x, &y, false));
    EXPECT_TRUE(q->get_letters()[0].placed && q->get_letters()[0].flying);
    // One unit after the start the letter has landed, so a fly_time of 0 works as 1.
    m_app->set_game_time(11.0f);
    q->update(1.0f);
    EXPECT_FALSE(q->get_letters()[0].closed);
    ASSERT_TRUE(q->hit_letter(0, 0, &x, &y, true));
    // Both letters have been sent, so there is no free one left to hit.
    EXPECT_FALSE(q->hit_letter(0, 0, &x, &y, true));
}

TEST_F(quest_str_test, WithoutItsFileTheDisplayHasNoFramesAndDrawsNothing) {
    start();
    quest_str q(m_app.get(), 0, 0, "content/level/none.xml", 0);
    EXPECT_EQ(q.get_symbol_frame('A'), -1);
    // No picture to wrap by: the letters stand in one line, still closed, so a level is never
    // won for want of them.
    q.set_text("AB", true);
    EXPECT_EQ(q.get_letters().size(), 2);
    EXPECT_EQ(q.get_closed_qty(), 2);
    // Setting a text again replaces the letters; if it added to them there would be 4.
    q.set_text("AB", false);
    EXPECT_EQ(q.get_letters().size(), 2);
}
