/*
 * Drives the game widget through level loading, mouse input, frame updates, drawing, pausing and
 * its screens, and checks what it does to the objects around it. The doubles `recording_field` and
 * `recording_editor` stand in for the real field and editor and note their calls in the shared
 * list `calls`, so a test clears that list just before the step it observes and then compares
 * contents and order. `game_fixtures::next_field` sets up the next field to be built and therefore
 * has to be filled in before `load_level`. Settings and level files are likewise written before
 * the start or load that reads them. Tests that need several fresh games call `TearDown` and
 * `SetUp` themselves between passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/animation/jitter.h"
#include "tests/shell/game_fixtures.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/audio/MusicInterface.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"

using game_fixtures::calls;
using game_fixtures::game_test;
using game_fixtures::level_file;
using game_fixtures::recording_editor;
using game_fixtures::recording_field;
using shell_fixtures::wav_file;

namespace {

// The calls of the list that start with `prefix`, in order.
std::vector<std::string> calls_of(const std::string& prefix) {
    // `rfind` with position 0 can match only at the very start of a call, so a prefix in the
    // middle of a call does not count. A longer name with the same beginning does: "match3 draw"
    // would also find a call such as "match3 draw_all".
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

} // namespace

// Each case first loads a memory level, so there is a field to lose whether the load under test
// succeeds or fails. A successful load must delete the old field, build the new one and start it;
// a refused one must leave no field at all.
TEST_F(game_test, LoadLevelBuildsTheFieldClassThatTheLevelFileNames) {
    struct level_case {
        const char* name;
        std::string content;   // empty: no such file
        bool loads;
        const char* kind;      // the double built, "" for none
        const char* log_line;  // a line the load logs
    };
    // The last case gives its length because the text contains a zero byte: 22 bytes of header and
    // 15 of noise make 37. Built from the plain literal, the string would end after 34 bytes, in
    // front of the zero.
    const level_case cases[] = {
        {"no_class", level_file("name=\"x\""), true, "match3", "creating game field of class: 0\n"},
        {"match3", level_file("m_class_type=\"0\""), true, "match3", "creating game field of class: 0\n"},
        {"memory", level_file("m_class_type=\"2\""), true, "memory", "creating game field of class: 2\n"},
        // No field is made for any other class: such a level is refused.
        {"class_1", level_file("m_class_type=\"1\""), false, "",
         "ERROR: Level XML 'content/level/class_1.xml' is of class 1, for which no field is made\n"},
        {"class_-1", level_file("m_class_type=\"-1\""), false, "",
         "ERROR: Level XML 'content/level/class_-1.xml' is of class -1, for which no field is made\n"},
        {"class_99", level_file("m_class_type=\"99\""), false, "",
         "ERROR: Level XML 'content/level/class_99.xml' is of class 99, for which no field is made\n"},
        {"missing", "", false, "", "ERROR: Level XML 'content/level/missing.xml' invalid!\n"},
        {"broken", "<root m_class_type=\"0\"/>\n", false, "",
         "ERROR: Level XML 'content/level/broken.xml' invalid!\n"},
        // Cut to its header, or with noise after it: it parses, but holds no level.
        {"header_only", "<?xml version=\"1.0\"?>\n", false, "",
         "ERROR: Level XML 'content/level/header_only.xml' holds no level element!\n"},
        {"header_and_noise", std::string("<?xml version=\"1.0\"?>\n\x13 }noise\xff ro\0ot", 37), false, "",
         "ERROR: Level XML 'content/level/header_and_noise.xml' holds no level element!\n"},
    };
    // The files of all cases are written before the loop below, since it loads `memory.xml` ahead
    // of each case, including those that come before "memory" in the table. "missing" is skipped
    // here and so has no file.
    for (const level_case& c : cases)
        if (!c.content.empty())
            m_folder.write(std::string("content/level/") + c.name + ".xml", c.content);
    Sexy::game* g = start();
    for (const level_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g->load_level("content/level/memory.xml", false, false));   // a field to replace
        // Clearing after the preparatory load keeps its own calls out of the list, so the first
        // entry to come is the deletion of the memory field.
        calls.clear();
        // The log only grows, and "no_class" and "match3" expect the same line. Looking only at
        // the text behind this point stops a line from an earlier load satisfying a later case.
        const std::string before = log();
        const std::string file = std::string("content/level/") + c.name + ".xml";
        EXPECT_EQ(g->load_level(file.c_str(), false, false), c.loads);
        EXPECT_NE(log().substr(before.size()).find(c.log_line), std::string::npos) << log().substr(before.size());
        game_field* built = g->get_field();
        if (!*c.kind) {
            EXPECT_EQ(built, nullptr) << "a failed load leaves no field";
            continue;
        }
        ASSERT_NE(built, nullptr);
        EXPECT_STREQ(built->get_level_file(), file.c_str());
        auto* recorded = dynamic_cast<recording_field*>(built);
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recorded->kind(), c.kind);
        // The whole list is compared, so the order counts too: the old field is gone before the
        // new one is built, and nothing else is recorded up to `start_level`. For the "memory"
        // case this reads "memory deleted", "memory built", "memory start_level".
        EXPECT_EQ(calls, (std::vector<std::string>{"memory deleted", std::string(c.kind) + " built",
                                                   std::string(c.kind) + " start_level"}));
    }
}

// Of the three failures tested, only the null name is turned down before the current field is
// touched. The other two find the field already deleted, so a caller can't count on the old level
// after a failed load.
TEST_F(game_test, LoadLevelFailsWithoutTheCommonFileOrForAnInvalidFieldAndKeepsTheFieldOnlyForNoName) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();

    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    // The address is kept to prove that the very same field object survives, and not an equal one
    // built in its place.
    game_field* kept = g->get_field();
    EXPECT_FALSE(g->load_level(nullptr, false, false));
    EXPECT_EQ(g->get_field(), kept) << "no name changes nothing";

    // The level file stays the one that has just loaded, so the failure can only come from the
    // field reporting itself invalid. The setting holds for later fields as well and is put back
    // before the next load.
    game_fixtures::next_field.valid = false;
    calls.clear();
    EXPECT_FALSE(g->load_level("content/level/a.xml", false, false));
    EXPECT_EQ(g->get_field(), nullptr);
    // The first deletion is that of the field from the successful load, the second that of the
    // invalid one. No "match3 start_level" stands between them.
    EXPECT_EQ(calls, (std::vector<std::string>{"match3 deleted", "match3 built", "match3 deleted"}))
        << "an invalid field is deleted, never started";

    game_fixtures::next_field.valid = true;
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    // `a.xml` is left in place, so it is the lack of the common file alone that makes the next
    // load fail.
    m_folder.remove("content/level/common.xml");
    EXPECT_FALSE(g->load_level("content/level/a.xml", false, false));
    EXPECT_EQ(g->get_field(), nullptr) << "the old field goes before the files are read";
    EXPECT_NE(log().find("ERROR: Common level XML 'content/level/common.xml' invalid!\n"), std::string::npos);
}

// The third argument of `load_level` decides the limit: with false the field starts with its own
// `own_time_limit`, with true the game's `untimed_time_limit` takes its place. The same level file
// serves both passes.
TEST_F(game_test, AnUntimedLevelStartsWithTheDayLongLimitWhateverItsFieldSets) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();
    for (bool untimed : {false, true}) {
        ASSERT_TRUE(g->load_level("content/level/a.xml", false, untimed));
        EXPECT_FLOAT_EQ(field()->started_limit,
                        untimed ? Sexy::game::untimed_time_limit : recording_field::own_time_limit)
            << untimed;
    }
}

// The name passed to the second load comes straight from the field which that load deletes.
// `load_level` therefore has to be done with the string, or hold its own copy, before the
// deletion; otherwise it could read memory that went with the field.
TEST_F(game_test, ALevelNamedByTheFieldItReplacesIsReadBeforeTheFieldGoes) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\" m_next_level=\"content/level/b.xml\""));
    m_folder.write("content/level/b.xml", level_file("m_class_type=\"2\""));
    Sexy::game* g = start();
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    ASSERT_TRUE(g->load_level(g->get_field()->get_next_level(), false, false));
    EXPECT_STREQ(g->get_field()->get_level_file(), "content/level/b.xml");
}

TEST_F(game_test, TheFieldGetsTheMouseInPlayInNormalisedCoordinates) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();   // the window of the installation: 800 x 600
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    enter(1);

    struct point_case {
        int x, y;
        float fx, fy;
    };
    // Both axes are divided by half the width, 400, which keeps the proportions, and y is turned
    // to point upwards: fx = (x - 400) / 400 and fy = (300 - y) / 400. For 200, 450 this gives
    // -200 / 400 = -0.5 and -150 / 400 = -0.375. The vertical range is thus 0.75 to -0.75, not 1
    // to -1.
    for (const point_case& c : {point_case{0, 0, -1.0f, 0.75f}, point_case{800, 600, 1.0f, -0.75f},
                                point_case{400, 300, 0.0f, 0.0f}, point_case{200, 450, -0.5f, -0.375f}}) {
        g->MouseDown(c.x, c.y, 0, 1);
        EXPECT_FLOAT_EQ(field()->mouse_x, c.fx) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(field()->mouse_y, c.fy) << c.x << ", " << c.y;
    }
}

// Each pass sends the same five events and compares who heard them, with the editor shown or
// hidden and the game in play (group 1) or out of it (group 5). The last part repeats this with no
// editor built.
TEST_F(game_test, MouseEventsReachTheEditorAndTheFieldAsTheEditorAndTheGroupAllow) {
    m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();
    ASSERT_NE(g->get_level_editor(), nullptr) << "the cheat mode at start builds the editor";
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));

    // The lambda returns a copy of the list, so a result stays intact when the next run clears
    // `calls`. It captures `g` by reference, which lets the final part use it for the game started
    // later.
    auto events = [&] {
        calls.clear();
        g->MouseMove(10, 10);
        g->MouseDrag(10, 10);
        g->MouseDown(10, 10, 0, 1);
        g->MouseUp(10, 10, 0, 1);
        g->MouseWheel(1);
        return calls;
    };
    using list = std::vector<std::string>;
    struct routing_case {
        bool visible;
        int group;
        list expected;
    };
    // A drag reaches the field as another `mouse_move`. A hidden editor still hears the drag and
    // the button press, but not the move, release or wheel. Once it is shown it hears all five and
    // keeps the release from the field, while moves, drags and presses still reach the field in
    // group 1. In group 5 the field hears nothing.
    const routing_case cases[] = {
        {false, 1, {"editor mouse_drag", "match3 mouse_move", "editor mouse_down", "match3 mouse_down", "match3 mouse_up"}},
        {false, 5, {"editor mouse_drag", "editor mouse_down"}},
        {true, 1, {"editor mouse_move", "match3 mouse_move", "editor mouse_drag", "match3 mouse_move",
                   "editor mouse_down", "match3 mouse_down", "editor mouse_up", "editor mouse_wheel"}},
        {true, 5, {"editor mouse_move", "editor mouse_drag", "editor mouse_down", "editor mouse_up",
                   "editor mouse_wheel"}},
    };
    for (const routing_case& c : cases) {
        recording_editor::visible = c.visible;
        enter(c.group);
        const list got = events();
        // A move with no editor shown reaches the field alone; it stands first in the list.
        list expected = c.expected;
        // For the hidden editor in group 1 the full list thus has six entries: the field's move,
        // the editor's drag, the field's move for that drag, the press for editor and field, and
        // the release for the field.
        if (!c.visible && c.group == 1)
            expected.insert(expected.begin(), "match3 mouse_move");
        EXPECT_EQ(got, expected) << "editor shown " << c.visible << ", group " << c.group;
    }

    // Without the editor the field alone hears play.
    m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"0\""));
    // Whether there is an editor is settled when the game starts, so a running game can't be
    // switched over and a new one is needed here.
    TearDown();
    SetUp();
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    g = start();
    EXPECT_EQ(g->get_level_editor(), nullptr);
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    enter(1);
    EXPECT_EQ(events(), (list{"match3 mouse_move", "match3 mouse_move", "match3 mouse_down", "match3 mouse_up"}));
}

// Two clocks are followed over one step of 2.0 in each group: the game time, which grows, and the
// level's time left, which shrinks. In group 6 both move, in group 5 only the game time does, and
// in group 0 with a field neither. Without a field the game time runs in all groups tried.
TEST_F(game_test, TheGameClockRunsOnlyInThePlayGroupsAndTheLevelClockStandsInTheHeldOnes) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();
    const std::vector<int> clock_groups = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 19, 23, 25, 27, 29, 30, 31,
                                           34, 35, 36, 37, 38, 39};
    // Each of these groups is also in `clock_groups`: here the game time goes on while the level's
    // time left stays as it is.
    const std::vector<int> held_groups = {2, 3, 4, 5, 10, 27, 31, 34, 35, 36, 37};
    auto in = [](const std::vector<int>& set, int g) { return std::find(set.begin(), set.end(), g) != set.end(); };

    // For the passes without a field, `none.xml` is a level that was not written, so loading it
    // fails and removes the field left by the pass before. That failure is intended, which is why
    // its result is not tested.
    for (bool with_field : {true, false}) {
        // The range goes one past 39, the highest group listed, so that a group in neither list is
        // tried on both sides of the listed ones.
        for (int group = 0; group <= 40; ++group) {
            SCOPED_TRACE("group " + std::to_string(group) + (with_field ? " with a field" : " without one"));
            if (with_field)
                ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
            else
                g->load_level("content/level/none.xml", false, false);
            // The group is entered after the load and before the clocks are read, so what either
            // step might do to the clocks stays out of the differences below.
            enter(group);
            const float time = m_app->get_game_time();
            const float left = with_field ? g->get_field()->get_time_left() : 0.0f;
            g->UpdateF(2.0f);
            const bool runs = !with_field || in(clock_groups, group);
            EXPECT_FLOAT_EQ(m_app->get_game_time() - time, runs ? 2.0f : 0.0f);
            if (with_field && group != 1) {
                // The time left counts down, so the earlier value minus the later one gives the
                // time used up as a positive number. Group 1 is left out here and checked for the
                // game clock only.
                EXPECT_FLOAT_EQ(left - g->get_field()->get_time_left(), runs && !in(held_groups, group) ? 2.0f : 0.0f)
                    << "the level clock";
            }
        }
    }

    // The game speed multiplies the step; a paused game keeps its clock.
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    // Group 2 is one in which the game clock runs, so it shows the speed factor: a step of 2.0 at
    // speed 10 adds 20. It also makes sure that the standstill afterwards comes from the pause and
    // not from the group.
    enter(2);
    m_app->set_game_speed(10.0f);
    float time = m_app->get_game_time();
    g->UpdateF(2.0f);
    EXPECT_FLOAT_EQ(m_app->get_game_time() - time, 20.0f);
    g->pause(true);
    time = m_app->get_game_time();
    g->UpdateF(2.0f);
    EXPECT_FLOAT_EQ(m_app->get_game_time(), time);
}

// The list fixes the order inside one frame: the editor's update, the field's update, the request
// for the map, the bonus choice, the victory test. The victory test runs even in a frame in which
// the map has just taken the game out of play.
TEST_F(game_test, AFrameInPlayUpdatesTheFieldThenItsRequestsThenTheVictoryTest) {
    m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    m_folder.write("content/level/debug.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();
    using list = std::vector<std::string>;

    // A level that asks for the map and has a bonus choice waiting: the map wins and takes the
    // game out of play, so the bonus choice waits for the next frame of play.
    game_fixtures::next_field.activate_map = true;
    // Both requests are set before the load because the field takes them over when it is built.
    // With only one of them waiting, the test could not show which goes first.
    game_fixtures::next_field.bonus_choice_pending = true;
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    enter(1);
    calls.clear();
    g->UpdateF(1.0f);
    // The field is asked about the bonus choice, but no `show_bonus_choice` follows, since the
    // group is no longer that of play. The request for the map is reset in the same frame,
    // otherwise the map would open again on the return to play.
    EXPECT_EQ(calls, (list{"editor update", "match3 update 1", "match3 get_activate_map", "match3 reset_activate_map",
                           "match3 is_bonus_choice_pending", "match3 check_victory"}));
    EXPECT_EQ(g->get_gui()->get_group(), 23) << "the map of levels";

    // Back in play the field asks nothing more of the map; the bonus choice opens.
    enter(1);
    calls.clear();
    g->UpdateF(1.0f);
    EXPECT_EQ(calls, (list{"editor update", "match3 update 1", "match3 get_activate_map", "match3 is_bonus_choice_pending",
                           "match3 show_bonus_choice", "match3 check_victory"}));

    // A debug level's request for the map is dropped, and play goes on.
    game_fixtures::next_field.activate_map = true;
    // The second argument makes this a debug level; the other loads in these tests pass false. The
    // field asks for the map just as before, yet the group must still be 1 after the frame.
    ASSERT_TRUE(g->load_level("content/level/debug.xml", true, false));
    enter(1);
    g->UpdateF(1.0f);
    EXPECT_EQ(g->get_gui()->get_group(), 1);

    // Outside play the field is neither updated nor asked anything.
    enter(5);
    calls.clear();
    g->UpdateF(1.0f);
    EXPECT_EQ(calls, (list{"editor update"}));
}

// All groups from 0 to 40 are tried, so a group that draws the field without being in the list
// fails the test just as one that should draw it and does not.
TEST_F(game_test, TheFieldIsDrawnInPlayAndBehindTheGroupsShownOverIt) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    Sexy::game* g = start();
    ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
    Sexy::Graphics graphics(&m_app->GetScreenImage());
    // Groups 6, 7 and 11 have not faded in yet: the field still shows through.
    const std::vector<int> drawn = {1, 2, 6, 7, 11, 18, 21, 25, 26, 31, 38, 39};
    for (int group = 0; group <= 40; ++group) {
        enter(group);
        calls.clear();
        g->Draw(&graphics);
        const bool expected = std::find(drawn.begin(), drawn.end(), group) != drawn.end();
        // The exact count matters: a field drawn twice in one frame fails as well. Filtering by
        // prefix leaves other calls recorded during the drawing out of the test.
        EXPECT_EQ(calls_of("match3 draw").size(), expected ? 1u : 0u) << "group " << group;
    }
    g->pause(true);
    // Group 1 draws the field when the game is not paused, so an empty list here can only be the
    // work of the pause.
    enter(1);
    calls.clear();
    g->Draw(&graphics);
    EXPECT_TRUE(calls.empty()) << "a paused game draws nothing";
}

// The pause is a count and not a flag, so that independent causes can overlap: the game goes on
// when the last of them has ended. An unpause at zero is ignored; if it went to -1, the next pause
// would only bring the count back to 0 and have no effect.
TEST_F(game_test, PausesNestAndAnUnmatchedUnpauseNeverTakesTheCountBelowZero) {
    Sexy::game* g = start();
    g->pause(false);
    EXPECT_EQ(g->get_pause_count(), 0);
    g->pause(true);
    g->pause(true);
    g->pause(false);
    EXPECT_EQ(g->get_pause_count(), 1) << "two pauses need two unpauses";
    g->pause(false);
    EXPECT_EQ(g->get_pause_count(), 0);

    // The window losing the focus pauses, getting it back unpauses.
    m_app->LostFocus();
    EXPECT_EQ(g->get_pause_count(), 1);
    m_app->GotFocus();
    // The second call has no loss of focus to match it, so it checks the lower bound by way of the
    // window: 1, 0 and again 0.
    m_app->GotFocus();
    EXPECT_EQ(g->get_pause_count(), 0);
}

// Starting without the file is an error in the log but not a fatal one. Callers get null for the
// first level and for a quest text, and 0 as the number of texts, and have to cope with these
// values. The 20 frames show that the main loop does so.
TEST_F(game_test, WithoutItsSettingsFileTheGameWidgetRunsWithNothingToShow) {
    m_folder.remove("content/game.xml");
    Sexy::game* g = start();
    EXPECT_NE(log().find("ERROR: Game XML 'content/game.xml' invalid!\n"), std::string::npos);
    EXPECT_EQ(g->get_first_level(), nullptr);
    EXPECT_EQ(g->get_quest_text_qty(), 0);
    EXPECT_EQ(g->get_quest_text(0), nullptr);
    ASSERT_NE(g->get_jitter(), nullptr) << "the shake is there for every object that shakes with the screen";
    EXPECT_FALSE(g->cheats_enabled());
    EXPECT_EQ(m_app->RunFrames(20), 20);
}

TEST_F(game_test, SettingsGiveTheQuestTextsTheCheatModeAndTheLoginAsThePlayerName) {
    struct name_case {
        const char* login;
        int use_login;
        const char* expected;
    };
    // The login is used only when the setting asks for it, and "Player" from the text file is the
    // fallback. One byte outside ASCII rejects the whole login, whereas the markup characters are
    // merely dropped: a<b>"c becomes abc.
    const name_case names[] = {
        {"ada", 1, "ada"}, {"ada", 0, "Player"}, {"", 1, "Player"}, {"j\xF6rg", 1, "Player"}, {"a<b>\"c", 1, "abc"},
    };
    // `ID_TXT_QUEST_2` is left out on purpose. With a count of 3, index 2 is in range but has no
    // text and gives an empty string, while index 3 is out of range and gives null, although the
    // file does have a text for it.
    const char texts[] = "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"4\">\n"
                         "  <0 id=\"ID_TXT_NEW_PLAYER\" text=\"Player\"/>\n"
                         "  <1 id=\"ID_TXT_QUEST_0\" text=\"Moon Gate\"/>\n"
                         "  <2 id=\"ID_TXT_QUEST_1\" text=\"Old Mill\"/>\n"
                         "  <3 id=\"ID_TXT_QUEST_3\" text=\"Far Shore\"/>\n</root>\n";
    for (const name_case& c : names) {
        SCOPED_TRACE(c.login);
        win::set_user_name(c.login);
        m_folder.write("content/text.xml", texts);
        m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root use_system_player_name=\"" +
                                               std::to_string(c.use_login) + "\" cheats=\"1\">\n"
                                               "  <quest_text str_qty=\"3\"/>\n</root>\n");
        // Login, texts and settings must all be in place by now, as they take effect at the start.
        // This is also why each name needs a game of its own.
        Sexy::game* g = start();
        EXPECT_STREQ(g->get_default_player_name(), c.expected);
        EXPECT_TRUE(g->cheats_enabled());
        EXPECT_STREQ(g->get_first_level(), "content/level/level_000.xml");
        ASSERT_EQ(g->get_quest_text_qty(), 3);
        EXPECT_STREQ(g->get_quest_text(1), "Old Mill");
        EXPECT_STREQ(g->get_quest_text(2), "") << "an id missing from the texts gives an empty text";
        EXPECT_EQ(g->get_quest_text(3), nullptr);
        EXPECT_EQ(g->get_quest_text(-1), nullptr);
        TearDown();
        SetUp();
    }
    // The replaced login belongs to the platform layer and not to the game, so it is handed back
    // here before the last start.
    win::reset_user_name();

    // A count beyond the last quest text of the text file stops there, with an error line.
    m_folder.write("content/text.xml", texts);
    m_folder.write("content/game.xml",
                   "<?xml version=\"1.0\"?>\n<root>\n  <quest_text str_qty=\"2147483647\"/>\n</root>\n");
    Sexy::game* g = start();
    // The limit follows from the highest quest id and not from the number of texts present: the
    // ids end at 3, so four entries are read, with the missing id 2 counted among them.
    ASSERT_EQ(g->get_quest_text_qty(), 4);
    EXPECT_STREQ(g->get_quest_text(3), "Far Shore");
    EXPECT_NE(log().find("ERROR: Game config: root/quest_text/str_qty is 2147483647, more than the 4 quest "
                                 "texts (ID_TXT_QUEST_<n>) of the text file; 4 are read\n"),
              std::string::npos);
}

// The track is looked at ten frames before the end of the fade time and ten frames after it. In
// between, the faded track has to start again by itself, unless another one was started after the
// fade began.
TEST_F(game_test, FadedOutMusicComesBackAfterTheFadeTimeUnlessANewTrackStarted) {
    m_folder.write("music/a.wav", wav_file(44100));
    m_folder.write("music/b.wav", wav_file(44100));
    for (bool new_track : {false, true}) {
        SCOPED_TRACE(new_track ? "a new track started" : "no new track");
        Sexy::game* g = start();
        Sexy::MusicInterface* music = m_app->mMusicInterface;
        m_app->play_music("music/a.wav");
        m_app->RunFrames(10);
        g->fade_out_music();
        if (new_track)
            m_app->play_music("music/b.wav");
        // The frames wanted are the fade time less 10, so the 20 frames run further down carry the
        // game from just before the end of the fade time to just past it.
        m_app->RunFrames(int(g->get_music_fade_time()) - 10);   // one 10-ms step a frame
        EXPECT_FALSE(music->IsPlaying(1)) << "faded out and stopped";
        m_app->RunFrames(20);
        EXPECT_EQ(music->IsPlaying(1), !new_track) << "faded in again from its start";
        TearDown();
        SetUp();
    }
}

namespace {

// `dynamic_cast` gives null both for a null pointer and for a widget of another kind. Either way
// the comparison fails with a readable text instead of a crash, and "<no label>" can't be mistaken
// for a label that is merely empty.
std::string label_text(gui* ui, int id) {
    auto* label = dynamic_cast<Sexy::LabelWidget*>(ui->get_widget(id));
    return label ? label->GetText() : "<no label>";
}

} // namespace

// The player is made by the first frame and not by the start itself, so the greeting is tested
// before and after that frame. The new player is already complete, with a default name and a first
// level, while the name entry is still open.
TEST_F(game_test, TheFirstStartMakesAPlayerAndAsksForTheName) {
    Sexy::game* g = start(true);
    gui* ui = g->get_gui();
    EXPECT_EQ(label_text(ui, 65535), "") << "no player to greet yet";

    m_app->RunFrames(1);
    ASSERT_EQ(profiles()->get_user_qty(), 1);
    EXPECT_STREQ(user(0)->name->c_str(), "Player");
    EXPECT_STREQ(user(0)->next_level->c_str(), "content/level/level_000.xml");
    EXPECT_EQ(profiles()->get_current_user_index(), 0);
    EXPECT_EQ(ui->get_group(), 9);
    EXPECT_EQ(ui->get_prev_group(), 0);
    EXPECT_FALSE(ui->get_group_info(0)->hiding) << "the menu stays shown under the name entry";
    auto* edit = dynamic_cast<Sexy::EditWidget*>(ui->get_widget(63));
    auto* list = dynamic_cast<Sexy::ListWidget*>(ui->get_widget(52));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(edit->GetText(), "Player");
    EXPECT_EQ(m_app->mWidgetManager->GetFocus(), edit);
    // The offered name stands selected: what the player types replaces it.
    for (char c : std::string("Mira"))
        m_app->mWidgetManager->KeyChar(c);
    EXPECT_EQ(edit->GetText(), "Mira");
    EXPECT_EQ(list->GetLineCount(), 1);
    EXPECT_EQ(list->mSelectIdx, 0);
    // "Mira" is only typed and not yet confirmed, so the greeting still carries the name under
    // which the player was made.
    EXPECT_EQ(label_text(ui, 65535), "Welcome, Player");

    m_app->RunFrames(3);
    EXPECT_EQ(profiles()->get_user_qty(), 1) << "one prompt while the name entry is open";

    // Cancelled, the prompt comes back at once.
    profiles()->delete_user(user(0));
    enter(0);
    m_app->RunFrames(1);
    EXPECT_EQ(profiles()->get_user_qty(), 1);
    EXPECT_EQ(ui->get_group(), 9);
}

TEST_F(game_test, AddedToTheManagerTheGameGreetsTheCurrentPlayer) {
    Sexy::game* g = start(true, true);
    EXPECT_EQ(label_text(g->get_gui(), 65535), "Welcome, Ada");
    m_app->RunFrames(2);
    EXPECT_EQ(g->get_gui()->get_group(), 0) << "a player exists: no name entry";
}

// What happens depends on the group shown before the current one and on the score. The score may
// be entered, the table may open, and `check_hiscore` returns a result that is not the same as
// either.
TEST_F(game_test, AWonLevelsScoreEntersTheLocalTableAndShowsItOnlyAfterTheStoryScreens) {
    struct hiscore_case {
        int previous_group;
        int score;
        bool result;
        int row;          // the row the score takes, -1 none
        bool shown;       // the table opens
    };
    // The result tells whether the previous group allows the table, not whether the score was
    // ranked: 500 after group 6 gives true with no row, while 5500 after group 11 takes row 5 and
    // still gives false. The table opens only if both hold.
    const hiscore_case cases[] = {
        {6, 5500, true, 5, true},
        {19, 5500, true, 5, true},
        {23, 12000, true, 0, true},
        {6, 500, true, -1, false},    // not ranked
        {11, 5500, false, 5, false},  // after the last level: entered, not shown
        {20, 5500, false, 5, false},
        {7, 5500, false, -1, false},  // any other screen: not entered
    };
    for (const hiscore_case& c : cases) {
        SCOPED_TRACE("after group " + std::to_string(c.previous_group) + ", score " + std::to_string(c.score));
        Sexy::game* g = start(true, true);
        gui* ui = g->get_gui();
        user(0)->scores = c.score;
        EXPECT_FALSE(g->check_hiscore()) << "nothing asked for it";

        // Entering the two groups one after the other makes the first the previous group of the
        // second, which is what the check goes by.
        enter(c.previous_group);
        enter(0);
        g->set_check_hiscore(true);
        EXPECT_EQ(g->check_hiscore(), c.result);
        // The test of the row comes first, so that -1 is not used as an index into the local
        // table.
        const bool entered = c.row >= 0 && profiles()->get_local_score(c.row)->score == c.score;
        EXPECT_EQ(entered, c.row >= 0);
        EXPECT_EQ(ui->get_group(), c.shown ? 16 : 0);
        if (c.shown) {
            // The labels of a row lie 10 ids apart, with names from 16050 and scores from 16150.
            // Row 5 therefore has its name at 16100 and its score at 16200.
            EXPECT_EQ(label_text(ui, 16050 + 10 * c.row), "Ada");
            EXPECT_EQ(label_text(ui, 16150 + 10 * c.row), std::to_string(c.score));
            EXPECT_EQ(label_text(ui, 17050), "Remote Tibbo");
            // These widgets, among them the back button 16020, are hidden and disabled when the
            // table opens with a new score.
            for (int id : {16030, 239000, 16020}) {
                EXPECT_FALSE(ui->get_widget(id)->mVisible) << id;
                EXPECT_TRUE(ui->get_widget(id)->mDisabled) << id;
            }
            // The new row pulses while the table fades in; then the box opens, once.
            int lowest = 255;
            // The loop ends when the message box changes the group, or after 30 frames if it fails
            // to come. It keeps the lowest alpha seen: below 255 proves that the row did pulse,
            // and at least 145 that it stayed readable.
            for (int frame = 0; frame < 30 && ui->get_group() == 16; ++frame) {
                m_app->RunFrames(1);
                lowest = std::min(lowest, ui->get_widget(16050 + 10 * c.row)->GetColor(0).mAlpha);
            }
            EXPECT_LT(lowest, 255);
            EXPECT_GE(lowest, 145);
            EXPECT_EQ(ui->get_group(), 31);
            EXPECT_EQ(label_text(ui, 72012), "A new high score!");
            ui->close_message_box(true);
            // The extra frames would give a box that opens a second time the chance to do so; the
            // group must still be that of the table afterwards.
            m_app->RunFrames(5);
            EXPECT_EQ(ui->get_group(), 16);
            g->fill_score_table();
            EXPECT_EQ(ui->get_widget(16050 + 10 * c.row)->GetColor(0).mAlpha, 255) << "filled anew, opaque";
        }
        // The first check uses up the request set by `set_check_hiscore`, so a second one finds
        // nothing to do.
        EXPECT_FALSE(g->check_hiscore()) << "once per won level";
        TearDown();
        SetUp();
    }
}

// The table opened over play: Escape goes back without touching the level clock, the back button
// restarts it.
TEST_F(game_test, LeavingTheTableOverPlayRestartsTheLevelClockOnlyByTheBackButton) {
    for (const bool by_button : {false, true}) {
        SCOPED_TRACE(by_button ? "back button" : "Escape");
        Sexy::game* g = start(true, true);
        gui* ui = g->get_gui();
        m_folder.write("content/level/a.xml", level_file(""));
        ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
        user(0)->scores = 12000;
        // Group 6 allows the table to open, and group 1, entered after it, is the screen to which
        // leaving the table has to return.
        enter(6);
        enter(1);
        g->set_check_hiscore(true);
        ASSERT_TRUE(g->check_hiscore());
        // The new score's box comes and goes before the table takes keys and buttons.
        ASSERT_TRUE(m_app->RunUntil([&] { return ui->get_group() == 31; }, 60));
        ui->close_message_box(true);
        m_app->RunFrames(5);
        ASSERT_EQ(ui->get_group(), 16);
        // Both ways out end in group 1, so only the recorded calls tell them apart. Clearing here
        // drops the calls made on the way to the table.
        calls.clear();
        if (by_button)
            g->ButtonDepress(16020);
        else
            g->KeyChar(char(27));
        EXPECT_EQ(ui->get_group(), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "match3 reset_level_start_time"), by_button ? 1 : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(game_test, TheLevelSelectionOffersTheCompletedLevelsAndTheirSections) {
    Sexy::game* g = start(true, true);
    gui* ui = g->get_gui();
    // Levels 5 and 7 fall into the same section of five, and no level from 10 to 14 is completed,
    // so the sections can be told from the single levels. The player's progress is set before the
    // selection is entered.
    for (int level : {0, 5, 7, 55})
        (*user(0)->completed_level)[level] = 1;
    enter(24);
    m_app->RunFrames(1);
    struct button_case {
        int id;
        bool offered;
    };
    // A level's button has the id 24040 plus the level: 24047 is level 7, which is completed, and
    // 24089 is level 49, which is not. A level that is not offered must be both hidden and
    // disabled.
    for (const button_case& c : {button_case{24040, true}, button_case{24041, false}, button_case{24045, true},
                                 button_case{24047, true}, button_case{24089, false}}) {
        EXPECT_EQ(ui->get_widget(c.id)->mVisible, c.offered) << c.id;
        EXPECT_EQ(ui->get_widget(c.id)->mDisabled, !c.offered) << c.id;
    }
    // A section button has the id 24110 plus the level divided by five. 24111 stands for levels 5
    // to 9 and is offered for 5 and 7; 24112 stands for 10 to 14 and is not.
    for (const button_case& c : {button_case{24110, true}, button_case{24111, true}, button_case{24112, false}})
        EXPECT_EQ(ui->get_widget(c.id)->mVisible, c.offered) << "the section of level " << 5 * (c.id - 24110);
}

// The pointer rests on the second bonus in both passes while the first one is selected. In mode 2
// the hover must win the description and enlarge the bonus; in mode 1 the pointer must change
// nothing.
TEST_F(game_test, TheBonusUnderThePointerStandsOutWhenOneOfTwoIsToBeChosen) {
    m_folder.write("content/level/a.xml", level_file("m_class_type=\"0\""));
    for (int mode : {1, 2}) {
        SCOPED_TRACE("choice mode " + std::to_string(mode));
        game_fixtures::next_field.bonus_choice_mode = mode;
        game_fixtures::next_field.selected_bonus = 0;
        Sexy::game* g = start();
        gui* ui = g->get_gui();
        ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
        enter(25);
        m_app->mWidgetManager->MouseMove(320, 220);   // inside the second bonus's widget 26860
        calls.clear();
        g->UpdateF(1.0f);
        EXPECT_EQ(calls_of("match3 run_pending_tutorial").size(), 1u);
        gui_entry* hovered = ui->get_widget_entry(26860);
        gui_entry* other = ui->get_widget_entry(26830);
        if (mode == 2) {
            EXPECT_EQ(field()->hovered_bonus, 1);
            EXPECT_EQ(label_text(ui, 26050), "second bonus");
            // The second bonus consists of two widgets, and both must get the same shift and
            // growth, or its parts would come apart on the screen.
            for (gui_entry* e : {hovered, ui->get_widget_entry(26861)}) {
                EXPECT_FLOAT_EQ(e->sx, -3.0f);
                EXPECT_FLOAT_EQ(e->scale_in_w, 6.0f);
                EXPECT_FLOAT_EQ(e->shift_time, 0.0f);
            }
            EXPECT_FLOAT_EQ(other->sx, 0.0f);
            // The frames follow the hover of the frame before.
            g->UpdateF(1.0f);
            EXPECT_FLOAT_EQ(ui->get_widget_entry(26672)->alpha_factor, 0.5f) << "the hovered offer's frame";
        } else {
            EXPECT_EQ(field()->hovered_bonus, 0) << "no hover test with one offer";
            EXPECT_EQ(label_text(ui, 26050), "first bonus");
            EXPECT_FLOAT_EQ(hovered->sx, 0.0f);
            EXPECT_FLOAT_EQ(ui->get_widget_entry(26672)->alpha_factor, 0.0f);
        }
        // This holds in both modes: hovering over the second offer does not take the selection
        // from the first.
        EXPECT_FLOAT_EQ(ui->get_widget_entry(26671)->alpha_factor, 1.0f) << "the selected offer's frame";
        TearDown();
        SetUp();
    }
}
