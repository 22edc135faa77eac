#include <gtest/gtest.h>

#include <string>

#include "tests/shell/game_fixtures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/messages/gmsg_records.h"

using game_fixtures::game_test;
using game_fixtures::level_file;

namespace {

// Messages fly 32 pixels and fade by 1/8 per step, hold for 100 and are shown three times, 100
// apart. The glyph sheet has four cels of 24 x 30: A is cel 0 (20 wide), B cel 1 (16 wide),
// D cel 2 with a width of 0 that falls back to the default of 10; C has a width but no glyph.
// The subtitle lives 300 and fades over 50, its shadow half transparent blue, its text red.
const char settings[] =
    "<?xml version=\"1.0\"?>\n<root>\n  <quest_text str_qty=\"0\"/>\n"
    "  <gmsg speed=\"32\" speed_a=\"0.125\" show_delay=\"100\" show_rep=\"3\" show_rep_pause=\"100\"\n"
    "        img_fnt=\"gmsg/glyphs.png\" default_kern_w=\"10\" custom_kern_w_65=\"20\" custom_kern_w_66=\"16\"\n"
    "        custom_kern_w_67=\"12\" custom_kern_w_68=\"0\" 65=\"1\" 66=\"2\" 68=\"3\" gmsg_sx=\"5\" gmsg_sy=\"0\"/>\n"
    "  <subtitres fnt=\"font/plain.txt\" text_col_0_r=\"0\" text_col_0_g=\"0\" text_col_0_b=\"255\"\n"
    "        text_col_0_a=\"128\" text_col_1_r=\"255\" text_col_1_g=\"0\" text_col_1_b=\"0\" text_col_1_a=\"255\"\n"
    "        x=\"400\" y=\"300\" subt_show_time=\"300\" subt_alpha_time=\"50\"/>\n"
    "</root>\n";

class messages_test : public game_test {
protected:
    void start_with(const std::string& game_xml) {
        m_folder.write("content/game.xml", game_xml);
        m_images.push_back({"gmsg/glyphs.png", 0xFFFFFFFFu, 96, 30, 1, 4});
        start(true, true);
        m_folder.write("content/level/a.xml", level_file("quest_str_text_num=\"3\""));
        ASSERT_TRUE(game()->load_level("content/level/a.xml", false, false));
    }
    void at(float time) { m_app->set_game_time(time); }
    // One frame of play: the clock and the messages advance by one step.
    void step() {
        at(m_app->get_game_time() + 1.0f);
        game()->update_gmsg(1.0f);
    }
    const gmsg_list& messages() const { return *game()->get_gmsg_list(); }
    const gmsg_item& first() const { return messages().head()->record; }
};

} // namespace

TEST_F(messages_test, AMessageArrivesHoldsLeavesAndComesBackAsOftenAsItIsRepeated) {
    start_with(settings);
    at(1000.0f);
    game()->add_gmsg("AB", false);
    ASSERT_EQ(messages().count(), 1);
    EXPECT_FLOAT_EQ(first().m_x, 0.0f);
    EXPECT_FLOAT_EQ(first().m_y, 300.0f);   // half the 600 pixels of the window
    EXPECT_FLOAT_EQ(first().m_alpha, 0.0f);

    struct moment {
        int step;      // frames after the message was added
        int count;     // messages on screen
        int state;     // of the first
        float x, alpha;
    };
    const moment moments[] = {
        {4, 1, 0, 128.0f, 0.5f},   {12, 1, 0, 384.0f, 1.0f}, {13, 1, 1, 400.0f, 1.0f},   // at the middle
        {99, 1, 1, 400.0f, 1.0f},  {100, 2, 1, 400.0f, 1.0f},                           // the second comes
        {112, 2, 1, 400.0f, 1.0f}, {113, 2, 2, 400.0f, 1.0f},                           // 100 held
        {117, 2, 2, 528.0f, 0.5f}, {121, 1, 1, 400.0f, 1.0f},                           // the first is gone
        {200, 2, 1, 400.0f, 1.0f}, {221, 1, 1, 400.0f, 1.0f},                           // the third
        {321, 0, 0, 0.0f, 0.0f},   {600, 0, 0, 0.0f, 0.0f},                             // and no more
    };
    int done = 0;
    for (const moment& m : moments) {
        while (done < m.step) {
            step();
            ++done;
        }
        ASSERT_EQ(messages().count(), m.count) << "step " << m.step;
        EXPECT_EQ(game()->has_gmsg(), m.count > 0) << "step " << m.step;
        if (m.count == 0)
            continue;
        EXPECT_EQ(first().m_state, m.state) << "step " << m.step;
        EXPECT_FLOAT_EQ(first().m_x, m.x) << "step " << m.step;
        EXPECT_FLOAT_EQ(first().m_alpha, m.alpha) << "step " << m.step;
    }
}

TEST_F(messages_test, ANewMessageWaitsForTheScreenUnlessForcedAndClearingCancelsTheRepeats) {
    start_with(settings);
    at(1000.0f);
    game()->add_gmsg("A", false);
    game()->add_gmsg("B", false);   // refused: one is on screen
    ASSERT_EQ(messages().count(), 1);
    game()->add_gmsg(nullptr, true);
    EXPECT_EQ(messages().count(), 1);
    game()->add_gmsg("B", true);    // forced: the first leaves at once
    ASSERT_EQ(messages().count(), 2);
    EXPECT_EQ(first().m_state, 2);
    EXPECT_STREQ(messages().tail()->record.m_text->c_str(), "B");
    game()->add_gmsg("C", false);   // a leaving message still holds the screen
    EXPECT_EQ(messages().count(), 2);

    game()->clear_gmsg();
    EXPECT_FALSE(game()->has_gmsg());
    for (int i = 0; i < 450; ++i)
        step();
    EXPECT_EQ(messages().count(), 0);   // no showing was left due
}

// A message measures itself as it is drawn and is centred on its place from the next draw on;
// each character advances by its own width with its cel centred in it.
TEST_F(messages_test, MessagesMeasureTheirCharactersAndCentreOnTheNextDraw) {
    start_with(settings);
    struct measure_case {
        const char* text;
        int width;
    };
    const measure_case cases[] = {{"A B", 46}, {"A C", 30}, {"AD", 30}, {"  ", 20}, {"", 0}};
    Sexy::MemoryImage screen;
    screen.Create(800, 600);
    Sexy::Graphics g(&screen);
    for (const measure_case& c : cases) {
        game()->clear_gmsg();
        game()->add_gmsg(c.text, false);
        game()->draw_gmsg(&g);
        EXPECT_EQ(first().m_width, c.width) << c.text;
        game()->draw_gmsg(&g);
        EXPECT_EQ(first().m_width, c.width) << c.text;
    }
    // "A B" at x 100: centred by half its width (plus the offset of 5), A's 24-pixel cel centred
    // on its 20 pixels: drawn from 100 + 5 - 23 - 2.
    game()->clear_gmsg();
    game()->add_gmsg("A B", false);
    game()->draw_gmsg(&g);
    const_cast<gmsg_item&>(first()).m_x = 100.0f;
    const_cast<gmsg_item&>(first()).m_alpha = 1.0f;
    screen.Create(800, 600);
    game()->draw_gmsg(&g);
    const uint32_t* row = screen.GetBits() + 300 * 800;
    EXPECT_EQ(row[79] >> 24, 0u);
    EXPECT_EQ(row[80] >> 24, 0xFFu);
    EXPECT_EQ(row[103] >> 24, 0xFFu);
}

TEST_F(messages_test, TheSubtitleFadesInStaysAndFadesOutOverItsShowTime) {
    start_with(settings);
    at(1000.0f);
    game()->set_subtitle("A");
    struct fade_moment {
        float time;
        float fade;
    };
    for (const fade_moment m : {fade_moment{1025, 0.5f}, fade_moment{1050, 1.0f}, fade_moment{1150, 1.0f},
                                fade_moment{1250, 1.0f}, fade_moment{1275, 0.5f}, fade_moment{1300, 0.0f}}) {
        at(m.time);
        game()->update_subtitle(1.0f);
        EXPECT_FLOAT_EQ(game()->get_subtitle_fade(), m.fade) << m.time;
        ASSERT_STREQ(game()->get_subtitle_text(), "A") << m.time;
    }
    at(1301.0f);
    game()->update_subtitle(1.0f);
    EXPECT_EQ(game()->get_subtitle_text(), nullptr);

    // The outer factor scales what the fields read; a subtitle set to its own text keeps it.
    at(2000.0f);
    game()->set_subtitle("A");
    at(2100.0f);
    game()->update_subtitle(1.0f);
    game()->set_subtitle_alpha(0.5f);
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), 0.5f);
    game()->set_subtitle(game()->get_subtitle_text());
    EXPECT_STREQ(game()->get_subtitle_text(), "A");
}

// The shadow's alpha of 128 is half of 255: worked out in whole numbers it would vanish.
TEST_F(messages_test, TheSubtitleDrawsItsHalfTransparentShadowUnderItsText) {
    start_with(settings);
    at(1000.0f);
    game()->set_subtitle("A");
    at(1100.0f);
    game()->update_subtitle(1.0f);
    Sexy::MemoryImage screen;
    screen.Create(800, 600);
    Sexy::Graphics g(&screen);
    game()->draw_subtitle(&g);
    int shadow = 0, text = 0;
    for (int i = 0; i < 800 * 600; ++i) {
        const uint32_t p = screen.GetBits()[i];
        shadow += (p & 0xFF) > 100 && ((p >> 16) & 0xFF) == 0;
        text += ((p >> 16) & 0xFF) > 200;
    }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(text, 0);
}

TEST_F(messages_test, WithoutSpeedsAMessageStillPassesAndTheSettingsSayWhatWasUsed) {
    start_with("<?xml version=\"1.0\"?>\n<root>\n  <quest_text str_qty=\"0\"/>\n  <gmsg show_delay=\"10\"/>\n</root>\n");
    EXPECT_NE(log().find("Message key root/gmsg/speed not above 0, 1 used\n"), std::string::npos) << log();
    EXPECT_NE(log().find("Message key root/gmsg/speed_a not above 0, 0.01 used\n"), std::string::npos) << log();
    at(1000.0f);
    game()->add_gmsg("A", false);
    for (int i = 0; i < 2000 && game()->has_gmsg(); ++i)
        step();
    EXPECT_FALSE(game()->has_gmsg());
}
