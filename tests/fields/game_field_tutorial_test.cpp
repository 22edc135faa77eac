/*
 * Checks the hints and story boxes a level's field lays over the interface, using an application
 * whose interface, texts and level trees are strings built here. SetUp writes the interface and
 * texts to the test folder, then start_field starts the application, enters play, sets the clock
 * and builds the field from trees held in memory. The tests move the clock by hand, call the
 * field, and read the outcome back from widgets, the current group and the calls noted on the
 * field. Expected positions and times follow from the coordinates and delays in those strings, so
 * the two have to change together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fields/game_field.h"
#include "foundation/core/g_string.h"
#include "foundation/xml/xml_config.h"
#include "shell/interface/gui.h"
#include "tests/shell/screens_fixtures.h"

namespace {

// The size is passed along with the pointer, so the text is measured by the string and not by a
// search for its end.
std::unique_ptr<xml_config> tree(const char* name, const std::string& text) {
    return std::make_unique<xml_config>(name, text.data(), int32_t(text.size()));
}

// The interface: play (1), the tutorial box (26) with its picture, hot spot, text, check box,
// frame and pointer, the level's start box (38) and end box (39).
std::string tutorial_interface() {
    // w numbers the widget inside its group and has to run from 0 without gaps, while id is what
    // the tests look it up by. Extra attributes go in as raw XML text.
    auto widget = [](int w, int type, int id, int x, int y, const std::string& more = "") {
        return "    <widget_" + std::to_string(w) + " type=\"" + std::to_string(type) + "\" id=\"" + std::to_string(id) +
               "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" w=\"200\" h=\"40\" " + more + "/>\n";
    };
    const std::string picture = "img_0=\"img/box.png\" force_clip=\"1\"";
    // One slot per group number; a slot left empty still becomes a group, with a widget count of
    // 0, so tests can enter it.
    std::vector<std::string> widgets(41);
    // These coordinates are the home positions that the placement tests add an event's offset to:
    // the text at (100, 200), the check box at (100, 260), the frame at (80, 180).
    widgets[26] = widget(0, 7, 25001, 10, 10, picture) + widget(1, 7, 25002, 100, 200) + widget(2, 7, 25003, 100, 200) +
                  widget(3, 3, 25004, 100, 260, "img_0=\"img/box.png\"") + widget(4, 7, 25005, 80, 180) +
                  widget(5, 7, 25999, 300, 150);
    widgets[38] = widget(0, 7, 38050, 10, 10) + widget(1, 7, 38020, 10, 60);
    widgets[39] = widget(0, 7, 39000, 0, 0, picture) + widget(1, 7, 39050, 10, 10) + widget(2, 7, 39020, 10, 60) +
                  widget(3, 1, 39010, 10, 110);
    std::string groups;
    for (int g = 0; g <= 40; ++g) {
        const std::string& list = widgets[size_t(g)];
        // Each widget string ends in exactly one line break, so counting line breaks counts
        // widgets. A widget spread over two lines would make the quantity wrong.
        const size_t count = std::count(list.begin(), list.end(), '\n');
        groups += "  <group_" + std::to_string(g) + " widgets_qty=\"" + std::to_string(count) + "\">\n" + list +
                  "  </group_" + std::to_string(g) + ">\n";
    }
    // groups_qty has to match the loop above, which writes groups 0 to 40.
    return "<?xml version=\"1.0\"?>\n<root group_fade_speed=\"0.1\" groups_qty=\"41\" start_group=\"0\"\n"
           "      mb_group_one_button=\"31\" mb_group_two_button=\"21\">\n" +
           groups + "</root>\n";
}

// ID_NOT_THERE, which the second event asks for, is left out on purpose. ID_LEVEL holds a number
// sign and a backslash followed by n, the two separators the story box test expects to turn into
// blanks.
const char tutorial_texts[] =
    "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"5\">\n"
    "  <0 id=\"ID_TXT_NEW_PLAYER\" text=\"Player\"/>\n"
    "  <1 id=\"ID_TIP_0\" text=\"Match three stones\"/>\n"
    "  <2 id=\"ID_LEVEL\" text=\"Old#Mill\\nRoad\"/>\n"
    "  <3 id=\"ID_START\" text=\"Once upon a time\"/>\n"
    "  <4 id=\"ID_END\" text=\"And so it ended\"/>\n</root>\n";

// Three events: two that show by themselves 100 units after they are enabled (the first keeps
// the pointer), and one that waits to be shown.
const char tutorial_common[] =
    "<?xml version=\"1.0\"?>\n<root m_fnt=\"font/plain.txt\">\n"
    "  <tutorial m_tutor_group=\"26\" m_tutor_line_r=\"250\" m_tutor_line_g=\"200\" m_tutor_line_b=\"100\"\n"
    "            m_tutor_line_a=\"255\" event_qty=\"3\">\n"
    "    <0 name=\"swap\" image_name=\"img/tip0.png\" text=\"ID_TIP_0\" auto_activate=\"1\" auto_delay=\"100\"\n"
    "       x=\"20\" y=\"-30\" lsx=\"1\" lsy=\"2\" lsx_2=\"3\" lsy_2=\"4\" enable_addi=\"1\"/>\n"
    "    <1 name=\"ghost\" text=\"ID_NOT_THERE\" auto_activate=\"1\" auto_delay=\"100\" x=\"5\" y=\"5\"/>\n"
    "    <2 name=\"task\" image_name=\"img/tip2.png\" text=\"ID_TIP_0\"/>\n"
    "  </tutorial>\n</root>\n";

// The base field, noting the calls of the tutorial slots it makes on itself.
class noting_field : public game_field {
public:
    using game_field::game_field;
    // The index is noted before the base decides whether to open the box, so a refused call is
    // listed too.
    void show_tutorial_event(int index) override {
        shown.push_back(index);
        game_field::show_tutorial_event(index);
    }
    // Only counts; the base version does not run.
    void reset_level_start_time() override { ++level_start_resets; }
    std::vector<int> shown;
    int level_start_resets = 0;
};

class tutorial_test : public screens_fixtures::screens_test {
protected:
    void SetUp() override {
        screens_test::SetUp();
        m_folder.write("content/gui.xml", tutorial_interface());
        m_folder.write("content/text.xml", tutorial_texts);
    }
    // The application with the player Ada, her hints on or off, and a field built in play.
    std::unique_ptr<noting_field> start_field(bool hints_off = false, const std::string& level_attributes = "") {
        // The player's settings are completed before the application starts with that player.
        screens_fixtures::player ada{"Ada"};
        if (hints_off)
            ada.settings += " disable_tutorial=\"1\"";
        start_with({ada}, 0);
        enter(1);
        // The clock is set before the field is built, so 70000 is the starting point for the
        // delays and stamps in the tests.
        m_app->set_game_time(70000.0f);
        // Both trees die when this function returns, so the field has to take whatever it needs
        // from them in its constructor.
        const auto level = tree("content/level/test.xml",
                                "<?xml version=\"1.0\"?>\n<root name=\"ID_LEVEL\" " + level_attributes + "/>\n");
        const auto common = tree("content/level/common.xml", tutorial_common);
        return std::make_unique<noting_field>(m_app.get(), level.get(), common.get(), false);
    }
    // A missing widget gives (-1, -1), which no test expects, so it shows up as a failed
    // comparison and not as a crash.
    std::pair<int, int> position(int id) const {
        const gui_entry* entry = ui()->get_widget_entry(id);
        return entry ? std::pair{entry->x, entry->y} : std::pair{-1, -1};
    }
};

} // namespace

TEST_F(tutorial_test, EventsLoadDisabledFromTheCommonFileWithTheirTexts) {
    auto f = start_field();
    const g_array<tutorial_event>& events = f->get_tutorial_events();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(f->get_tutor_group(), 26);
    const tutorial_event& swap = events[0];
    EXPECT_STREQ(swap.name->c_str(), "swap");
    EXPECT_STREQ(swap.image_name->c_str(), "img/tip0.png");
    EXPECT_STREQ(swap.text->c_str(), "Match three stones");
    EXPECT_TRUE(swap.auto_activate);
    EXPECT_FLOAT_EQ(swap.auto_delay, 100.0f);
    // Comparing the six numbers as one list prints them all when one differs.
    EXPECT_EQ(std::vector<int>({swap.x, swap.y, swap.lsx, swap.lsy, swap.lsx_2, swap.lsy_2}),
              std::vector<int>({20, -30, 1, 2, 3, 4}));
    EXPECT_TRUE(swap.enable_addi);
    EXPECT_STREQ(events[1].text->c_str(), "") << "an unknown text id";
    EXPECT_STREQ(events[1].image_name->c_str(), "");
    EXPECT_FALSE(events[2].auto_activate);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(f->is_tutorial_event_enabled(i)) << i;
    EXPECT_EQ(f->get_current_tutorial_event(), -1);

    auto none = tree("content/level/common.xml", "<?xml version=\"1.0\"?>\n<root/>\n");
    auto level = tree("content/level/test.xml", "<?xml version=\"1.0\"?>\n<root/>\n");
    game_field bare(m_app.get(), level.get(), none.get(), false);
    EXPECT_EQ(bare.get_tutorial_events().size(), 0);
    // With an empty list even index 0 is out of range, and enabling it has to be harmless.
    bare.enable_tutorial_event(0);
    EXPECT_FALSE(bare.is_tutorial_event_enabled(0));
}

TEST_F(tutorial_test, EnablingStampsTheTutorialTimeAndBadIndicesAreIgnored) {
    auto f = start_field(true);
    // The half unit shows that the stamp drops the fraction: 71234.5 becomes 71234.
    m_app->set_game_time(71234.5f);
    f->enable_tutorial_event(2);
    EXPECT_TRUE(f->is_tutorial_event_enabled(2));
    EXPECT_EQ(f->get_tutorial_time(), 71234) << "stamped also for a player with hints off";
    // The clock moves on first, so a stamp wrongly made by a bad index would read 72000 instead of
    // 71234.
    m_app->set_game_time(72000.0f);
    // One below the range, the first past the three events, and one far outside.
    for (int bad : {-1, 3, 1000}) {
        f->enable_tutorial_event(bad);
        f->disable_tutorial_event(bad);
        EXPECT_FALSE(f->is_tutorial_event_enabled(bad));
    }
    EXPECT_EQ(f->get_tutorial_time(), 71234) << "a bad index stamps nothing";
    f->disable_tutorial_event(2);
    EXPECT_FALSE(f->is_tutorial_event_enabled(2));
    EXPECT_EQ(f->mark_tutorial_time(), 72000);
}

TEST_F(tutorial_test, AutomaticEventsComeOnePerUpdateLowestFirstOnceTheirDelayHasPassed) {
    auto f = start_field();
    // Enabled out of order, 1 before 0, so the result {0, 1} can only come from the index order
    // and not from the order of enabling.
    f->enable_tutorial_event(1);
    f->enable_tutorial_event(0);
    f->enable_tutorial_event(2);
    m_app->set_game_time(70100.0f);
    f->update_tutorial(1.0f);
    EXPECT_TRUE(f->shown.empty()) << "a delay equal to the time passed has not passed";
    // 101 units after enabling, just over the delay of 100. The third update finds nothing left to
    // show by itself.
    m_app->set_game_time(70101.0f);
    f->update_tutorial(1.0f);
    f->update_tutorial(1.0f);
    f->update_tutorial(1.0f);
    EXPECT_EQ(f->shown, std::vector<int>({0, 1})) << "the third waits to be shown";
    // Showing uses up the automatic start, so a later update does not pick the same event again.
    EXPECT_FALSE(f->get_tutorial_events()[0].auto_activate);
    EXPECT_FALSE(f->get_tutorial_events()[1].auto_activate);
}

// Each row keeps the box closed and the event enabled.
TEST_F(tutorial_test, TheBoxStaysClosedUnlessEveryConditionHolds) {
    // index is the event asked for, while enable refers to event 2 in every row; in the bad index
    // row the two differ.
    struct closed_case {
        const char* why;
        bool hints_off;
        int index;
        bool enable;
        int current_group;
    };
    const closed_case cases[] = {
        {"hints off", true, 2, true, 1},
        {"bad index", false, 3, true, 1},
        {"box already current", false, 2, true, 26},
        {"not enabled", false, 2, false, 1},
    };
    for (const closed_case& c : cases) {
        SCOPED_TRACE(c.why);
        auto f = start_field(c.hints_off);
        if (c.enable)
            f->enable_tutorial_event(2);
        // Entered after enabling, so that the row with group 26 finds the box already current when
        // the event is shown.
        enter(c.current_group);
        f->show_tutorial_event(c.index);
        EXPECT_EQ(ui()->get_group(), c.current_group);
        // A refusal must not use up the event: it stays enabled and can be shown later.
        EXPECT_EQ(f->is_tutorial_event_enabled(2), c.enable);
        EXPECT_EQ(f->get_current_tutorial_event(), -1);
    }
    // The box draws the match-3 tutorial's pointer lines through the overlay; without it, no box.
    auto f = start_field();
    f->enable_tutorial_event(2);
    // Runs only where the overlay is absent; the next test covers the other case and skips itself
    // here.
    if (!game()->get_after_render()) {
        f->show_tutorial_event(2);
        EXPECT_EQ(ui()->get_group(), 1);
        EXPECT_TRUE(f->is_tutorial_event_enabled(2));
    }
}

TEST_F(tutorial_test, ShowingPlacesTheBoxByTheEventAndLaysItOverPlay) {
    auto f = start_field();
    if (!game()->get_after_render())
        GTEST_SKIP() << "the tutorial box needs the game widget's overlay";
    f->enable_tutorial_event(0);
    f->show_tutorial_event(0);
    // The event's offset (20, -30) is added to the home position: (100, 200) becomes (120, 170).
    // The check box and frame below shift by the same amount, but the picture takes (20, -30) as
    // its position.
    EXPECT_EQ(position(25003), std::pair(120, 170));
    EXPECT_EQ(position(25002), std::pair(120, 170)) << "placed like the text";
    EXPECT_EQ(position(25004), std::pair(120, 230));
    EXPECT_EQ(position(25005), std::pair(100, 150));
    EXPECT_EQ(position(25001), std::pair(20, -30)) << "the picture stands where the event says";
    EXPECT_STREQ(ui()->get_widget_entry(25001)->image_names[0]->c_str(), "img/tip0.png");
    EXPECT_EQ(label(25003), "Match three stones");
    EXPECT_FALSE(box(25004)->IsChecked());
    EXPECT_FALSE(f->is_tutorial_event_enabled(0));
    EXPECT_EQ(f->get_current_tutorial_event(), 0);
    EXPECT_EQ(ui()->get_group(), 26);
    EXPECT_TRUE(ui()->get_group_info(1)->showing) << "play stays on screen under the box";
    EXPECT_TRUE(ui()->get_widget(25999)->mVisible) << "this event keeps the pointer";

    // Play has to be current again, because an event is refused while the box is the current
    // group.
    enter(1);
    f->enable_tutorial_event(2);
    f->show_tutorial_event(2);
    EXPECT_FALSE(ui()->get_widget(25999)->mVisible);
    // Event 2 gives no offset, so the text is back at its home. Offsets are counted from there and
    // do not add up from one event to the next.
    EXPECT_EQ(position(25003), std::pair(100, 200));
}

TEST_F(tutorial_test, GoingAwayPutsTheBoxWidgetsBackHome) {
    auto f = start_field();
    // Moved directly, not through an event, so undoing the last offset would not be enough: the
    // field has to remember the home positions.
    for (int id : {25003, 25004, 25005}) {
        ui()->get_widget_entry(id)->x = 500;
        ui()->get_widget_entry(id)->y = 500;
    }
    // Destroyed explicitly, while the interface still exists to be inspected.
    f.reset();
    EXPECT_EQ(position(25003), std::pair(100, 200));
    EXPECT_EQ(position(25004), std::pair(100, 260));
    EXPECT_EQ(position(25005), std::pair(80, 180));
}

// A field that never read its common tree stored no home, so it moves none of the widgets.
TEST_F(tutorial_test, AnInvalidFieldLeavesTheBoxWidgetsWhereTheyAre) {
    // Only the started application is wanted here; the valid field goes at once, so its own
    // restoring is over before the invalid one is built.
    start_field().reset();
    const auto level = tree("content/level/test.xml", "<?xml version=\"1.0\"?>\n<root name=\"ID_LEVEL\"/>\n");
    auto invalid = std::make_unique<noting_field>(m_app.get(), level.get(), nullptr, false);
    ASSERT_FALSE(invalid->is_valid());
    invalid.reset();
    EXPECT_EQ(position(25003), std::pair(100, 200));
    EXPECT_EQ(position(25004), std::pair(100, 260));
    EXPECT_EQ(position(25005), std::pair(80, 180));
}

TEST_F(tutorial_test, TheStoryBoxesCarryTheTextsUnderTheLevelsNameAndTheEndBoxRestartsTheClock) {
    auto f = start_field(false, "m_miniscenario_text=\"ID_START\" m_post_miniscenario_text=\"ID_END\"");
    f->show_miniscenario();
    EXPECT_EQ(ui()->get_group(), 38);
    EXPECT_EQ(label(38050), "Once upon a time");
    EXPECT_EQ(label(38020), "Old  Mill  Road") << "each number sign and line break becomes two blanks";
    // Unlike the tutorial box, the start box hides play.
    EXPECT_FALSE(ui()->get_group_info(1)->showing);

    // A group other than play, so that returning to 30 proves the field remembered the group under
    // the box and did not pick a fixed one.
    enter(30);
    f->add_score(500);
    f->set_time_limit(6000);
    m_app->set_game_time(90000.0f);
    f->show_post_miniscenario();
    EXPECT_EQ(ui()->get_group(), 39);
    EXPECT_EQ(label(39050), "And so it ended");
    EXPECT_EQ(label(39020), "Old  Mill  Road");
    EXPECT_STREQ(ui()->get_widget_entry(39000)->image_names[0]->c_str(), "img/box.png") << "the base has no background";
    // The box stays open for 1000 units. The full 6000 left afterwards shows that the clock
    // restarts on closing; a restart on opening would leave 5000.
    m_app->set_game_time(91000.0f);
    f->close_post_miniscenario();
    EXPECT_EQ(ui()->get_group(), 30) << "the group under the box";
    EXPECT_EQ(f->get_level_score(), 0);
    EXPECT_FLOAT_EQ(f->get_time_left(), 6000.0f);
    // Exactly one call across both boxes, so showing the start box makes none.
    EXPECT_EQ(f->level_start_resets, 1);
}
