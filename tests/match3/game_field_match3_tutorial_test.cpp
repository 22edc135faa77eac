/*
 * Exercises the tutorial of a match-3 field: when an enabled event shows itself, where its
 * pointers lead and what showing it changes. The fixture's field() sets a board in play at game
 * time 60000 and enables one event. A test then moves the clock and calls update_tutorial(), or
 * shows the event directly. Results are read from the list of requested showings, from the
 * interface group, where 26 means that the box is open, and from the lines queued in the overlay.
 * One app serves the successive fields of a test, so field() returns to group 1 and clears the
 * overlay's lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/speeder.h"
#include "match3/game_field_match3.h"
#include "shell/overlay/after_render.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/overlay/overlay_line.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// The field in play, noting every showing it asks of itself, with the members the tutorial
// reads open to the test.
class tutorial_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    // Notes the index before handing it on, so a request that the base class turns down is listed
    // too. It is virtual, so showings started by update_tutorial() or run_pending_tutorial() pass
    // through here as well.
    void show_tutorial_event(int index) override {
        shown.push_back(index);
        game_field_match3::show_tutorial_event(index);
    }
    // Puts the field past its opening without running it.
    void play() {
        m_intro_running = false;
        m_establishing_done = true;
    }
    void set_puzzle_mode(bool on) { m_puzzle_mode = on; }
    void set_line_alpha(int a) { m_tutor_line_a = a; }
    void set_pending(int i) { m_pending_tutorial_event = i; }
    int pending() const { return m_pending_tutorial_event; }
    void set_freeze_start(float t) { m_freeze_start = t; }
    float freeze_start() const { return m_freeze_start; }
    // Cell (x, y) drawn at (100 + 50 x, 400 - 50 y).
    void place_cells() {
        // The extra 0.75 makes a pointer that rounds miss its mark, since the expected ends are
        // the truncated pixels. Cell 6 is (2, 1): it is drawn at (200.75, 350.75) and its pointer
        // has to end at (200, 350).
        for (int i = 0; i < m_cells.size(); ++i) {
            m_cells[i].pixel_x = 100.0f + 50.0f * float(i % m_width) + 0.75f;
            m_cells[i].pixel_y = 400.0f - 50.0f * float(i / m_width) + 0.75f;
        }
    }
    // Indices in the order in which the showings were asked for, whether or not a box opened.
    std::vector<int> shown;
};

struct point {
    int x, y;
    bool operator==(const point&) const = default;
};
// The whole pixel of a cell placed by place_cells(), without its fraction. Rows count upwards, so
// a higher y gives a smaller pixel row.
point cell_at(int x, int y) {
    return {100 + 50 * x, 400 - 50 * y};
}
// The box of every event stands at (100, 50); its spots lie 10, 20 and 30, 40 from there.
constexpr point s1{110, 70};
constexpr point s2{130, 90};

// The lines of one pointer, as the overlay holds them.
struct pointer {
    point from, to;
};

// Twenty-two events, each showing by itself 10 units after it is enabled, with a picture.
std::string tutorial_element() {
    std::string events;
    // The loop's 22 events, 0 to 21, have to agree with event_qty below, and m_tutor_group with
    // the group that box_open() asks for.
    for (int i = 0; i < 22; ++i)
        events += "    <" + std::to_string(i) + " image_name=\"tip.png\" auto_activate=\"1\" auto_delay=\"10\" x=\"100\" y=\"50\" "
                  "lsx=\"10\" lsy=\"20\" lsx_2=\"30\" lsy_2=\"40\"/>\n";
    return "  <tutorial m_tutor_group=\"26\" m_tutor_line_r=\"250\" m_tutor_line_g=\"200\" m_tutor_line_b=\"100\" "
           "m_tutor_line_a=\"255\" event_qty=\"22\">\n" + events + "  </tutorial>\n";
}

// The play group with the hint button at (300, 200), and the tutorial box: its picture, text
// and frame.
std::string tutorial_interface() {
    auto widget = [](int w, int id, int x, int y, const std::string& more = "") {
        return "    <widget_" + std::to_string(w) + " type=\"7\" id=\"" + std::to_string(id) + "\" x=\"" +
               std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" w=\"80\" h=\"30\" " + more + "/>\n";
    };
    std::string ui = game_fixtures::interface_file();
    // Relies on the fixture's interface having the empty group: if the text isn't found,
    // std::string::replace throws.
    auto replace = [&ui](const std::string& empty, const std::string& full) { ui.replace(ui.find(empty), empty.size(), full); };
    replace("<group_1 widgets_qty=\"0\">\n", "<group_1 widgets_qty=\"1\">\n" + widget(0, 1009, 300, 200));
    replace("<group_26 widgets_qty=\"0\">\n", "<group_26 widgets_qty=\"3\">\n" + widget(0, 25001, 0, 0, "img_0=\" \"") +
                                                  widget(1, 25003, 20, 20) + widget(2, 25005, 10, 10));
    return ui;
}

class tutorial_test : public match3_test {
protected:
    void SetUp() override {
        match3_test::SetUp();
        // The clock's picture is 80 high and field() places it at (50, 300), so the point a
        // quarter of the way down is (50, 320), the target of event 1.
        m_images.push_back({"clock.png", 0xFFC0A040u, 60, 80});
        m_folder.write("content/gui.xml", tutorial_interface());
    }
    // A 4 × 4 field in play on the given board (top row first), its cells drawn, its moves
    // listed, at game time 60000, with event `event` enabled.
    std::unique_ptr<tutorial_field> field(const std::vector<std::string>& rows, int event) {
        // Loops call this for case after case; the app is started once and its log runs on through
        // them.
        if (!m_app)
            start(true);
        // Set before the event is enabled below, since its delay counts from that moment.
        m_app->set_game_time(60000.0f);
        enter(1);
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
        const auto c = match3_fixtures::tree(
            "content/level/common.xml",
            match3_fixtures::common_attributes("m_gui_clock_image=\"clock.png\" m_gui_clock_x=\"50\" m_gui_clock_y=\"300\""),
            match3_fixtures::bricks_element + tutorial_element() + "  <speeder x=\"200\" y=\"500\"/>\n");
        auto f = std::make_unique<tutorial_field>(m_app.get(), l.get(), c.get(), false);
        // The order matters: the list of moves is worked out from the bricks, so the board has to
        // be laid first.
        match3_fixtures::lay(*f, rows);
        f->place_cells();
        f->find_all_moves();
        f->play();
        // Lines left over from an earlier case would otherwise be counted with this one's.
        overlay()->clear_lines();
        // A negative index leaves the field without an enabled event.
        if (event >= 0)
            f->enable_tutorial_event(event);
        return f;
    }
    Sexy::after_render* overlay() const { return game()->get_after_render(); }
    bool box_open() const { return game()->get_gui()->get_group() == 26; }
    // The overlay's lines as pointers: each run of 98 lines with one end, checked to be a wedge
    // from the two 7 × 7 blocks about one spot, in the line colour at a quarter of its alpha, under
    // the interface.
    std::vector<pointer> pointers(int alpha = 63) const {
        std::vector<pointer> found;
        int n = 0;
        point from{}, to{};
        for (auto* c = overlay()->get_lines()->head(); c; c = c->next, ++n) {
            const overlay_line& l = c->record;
            const int k = n % 98, p = k / 49, a = k / 7 % 7, b = k % 7;
            if (k == 0) {
                // The first line starts in the first block's upper left corner, 3 pixels before
                // the spot both ways. The 97 lines after it are checked against the spot and end
                // found here.
                from = {l.x1 + 3, l.y1 + 3};
                to = {l.x2, l.y2};
                found.push_back({from, to});
            }
            const point start{from.x - 3 + 2 * p + a, from.y - 3 + 2 * p + b};
            EXPECT_TRUE(l.x1 == start.x && l.y1 == start.y) << "line " << n;
            EXPECT_TRUE(l.x2 == to.x && l.y2 == to.y) << "line " << n;
            // Compared as one vector so that a failure prints colour, alpha and layer together.
            EXPECT_EQ(std::vector<int>({l.r, l.g, l.b, l.a, l.layer}), std::vector<int>({250, 200, 100, alpha, 0})) << n;
        }
        EXPECT_EQ(n % 98, 0) << "whole pointers only";
        return found;
    }
};

// Drops the starting spots for tests that compare just the targets.
std::vector<point> ends(const std::vector<pointer>& found) {
    std::vector<point> to;
    for (const pointer& p : found)
        to.push_back(p.to);
    return to;
}

// A board of four colours with one possible move: the 2 at (3, 1) to (2, 1) lines up row 1.
const std::vector<std::string> one_move = {"3456", "4563", "2242", "5634"};
// A board without possible moves, and the same with one special cell at (1, 2).
const std::vector<std::string> no_move = {"2345", "6789", "2345", "6789"};
// Rows are given from the top, so the second one is y = 2 and the special cell has index 2 × 4 + 1
// = 9.
std::vector<std::string> with(char special) {
    return {"2345", std::string("6") + special + "89", "2345", "6789"};
}

} // namespace

TEST_F(tutorial_test, AutomaticEventsWaitUntilTheBoardShowsWhatTheyTalkAbout) {
    struct board_case {
        int event;
        std::vector<std::string> rows;
        float lock_layer;   // the first chain's first layer, below 0: none
        bool shown;
    };
    // Event 6 also looks at how far the chain has appeared: a first lock layer of 0.99 is enough,
    // 0.98 is not, and a chain without layers counts as ready. Events 1 and 20 ask nothing of the
    // board.
    const board_case cases[] = {
        {0, one_move, -1, true},
        {0, no_move, -1, false},
        {17, one_move, -1, true},
        {18, no_move, -1, false},
        {2, with('S'), -1, true},
        {2, no_move, -1, false},
        {6, with('K'), 0.99f, true},
        {6, with('K'), 0.98f, false},
        {6, with('K'), -1, true},
        {6, no_move, -1, false},
        {7, with('L'), -1, true},
        {7, no_move, -1, false},
        {8, with('B'), -1, true},
        {8, with('M'), -1, false},
        {21, with('M'), -1, true},
        {21, with('B'), -1, false},
        {1, no_move, -1, true},
        {20, no_move, -1, true},
    };
    for (const board_case& c : cases) {
        auto f = field(c.rows, c.event);
        if (c.event == 0 || c.event == 17 || c.event == 18) {
            // Guards the fixture itself: the cases for moves mean something just as long as
            // one_move has a move and no_move has none.
            ASSERT_EQ(f->get_moves_qty() > 0, c.rows == one_move) << c.event << ": the fixture's moves";
        }
        match3_cell& chained = f->cells()[2 * 4 + 1];
        // The cell may come without a layer list, so one is made before the case's single layer is
        // put in.
        if (!chained.lock_layers)
            chained.lock_layers = new g_array<float>();
        chained.lock_layers->clear();
        if (c.lock_layer >= 0.0f)
            chained.lock_layers->push_back(c.lock_layer);
        // The event was enabled at 60000 with a delay of 10: at 60010 exactly the delay has
        // passed, which is not yet enough, and at 60011 it is exceeded.
        m_app->set_game_time(60010.0f);
        f->update_tutorial(1.0f);
        EXPECT_TRUE(f->shown.empty()) << c.event << ": a delay equal to the time passed waits";
        m_app->set_game_time(60011.0f);
        f->update_tutorial(1.0f);
        EXPECT_EQ(f->shown, c.shown ? std::vector<int>{c.event} : std::vector<int>{}) << "event " << c.event;
        EXPECT_EQ(box_open(), c.shown) << c.event;
        // Leaves the tutorial box, so that an open box isn't what keeps the event from showing a
        // second time.
        enter(1);
        f->update_tutorial(1.0f);
        EXPECT_LE(f->shown.size(), 1u) << c.event << " is shown once";
    }
}

TEST_F(tutorial_test, OneAutomaticEventACallAndNoneWhileBricksMoveOnANormalLevel) {
    // The D gives the board a brick in motion, which holds back events 1 and 20 even though they
    // ask nothing else of it.
    auto f = field(with('D'), 1);
    f->enable_tutorial_event(2);   // no stone: passed over
    f->enable_tutorial_event(7);   // no letter either
    f->enable_tutorial_event(20);
    // By now the delays of the four enabled events are over, so what happens next depends on the
    // board and on the order of the events.
    m_app->set_game_time(60100.0f);
    f->update_tutorial(1.0f);
    EXPECT_TRUE(f->shown.empty()) << "a brick drops in";
    f->set_puzzle_mode(true);
    f->update_tutorial(1.0f);
    EXPECT_EQ(f->shown, std::vector<int>{1}) << "a puzzle's board may move";
    // One call shows one event. After the box is left, the next call passes over 2 and 7, still
    // without their stone and letter, and reaches 20.
    enter(1);
    f->update_tutorial(1.0f);
    EXPECT_EQ(f->shown, (std::vector<int>{1, 20}));
}

TEST_F(tutorial_test, TheSwapPointsS1AtTheRightOrLowerCellAndS2AtTheOther) {
    struct move_case {
        int x1, y1, x2, y2;
        point s1_target, s2_target;
    };
    // The same swap is given in both directions, since the order of its cells must not matter.
    // Side by side, the right cell gets s1; one above the other, the cell with the smaller y does,
    // as y counts upwards.
    const move_case cases[] = {
        {1, 1, 2, 1, cell_at(2, 1), cell_at(1, 1)},
        {2, 1, 1, 1, cell_at(2, 1), cell_at(1, 1)},
        {1, 1, 1, 2, cell_at(1, 1), cell_at(1, 2)},
        {1, 2, 1, 1, cell_at(1, 1), cell_at(1, 2)},
    };
    for (const move_case& c : cases) {
        // The board has no move of its own, so the one added here is the one the event points at.
        auto f = field(no_move, 0);
        f->add_possible_move(c.x1, c.y1, c.x2, c.y2);
        f->show_tutorial_event(0);
        const std::vector<pointer> found = pointers();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].from, s1);
        EXPECT_EQ(found[0].to, c.s1_target) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(found[1].from, s2);
        EXPECT_EQ(found[1].to, c.s2_target);
    }
}

TEST_F(tutorial_test, EachEventPointsAtItsTargetsOnTheBoardAndTheScreen) {
    struct target_case {
        int event;
        std::vector<std::string> rows;
        std::vector<point> targets;
    };
    // Cells are searched from the bottom row up, so of the stones at (1, 1) and (1, 2) the first
    // is the lower one. Events 7, 8 and 21 use both spots and point at the first two finds. Events
    // 5 and 20 open their box without a pointer.
    const target_case cases[] = {
        {1, no_move, {{50, 320}}},                                   // the clock, a quarter down
        {2, {"2345", "4S23", "2S45", "4523"}, {cell_at(1, 1)}},      // the first stone only
        {6, {"2K45", "4523", "2345", "4k23"}, {cell_at(1, 0)}},      // the first chain
        {7, {"2L45", "4523", "2345", "4L23"}, {cell_at(1, 0), cell_at(1, 3)}},
        {8, {"2B45", "4523", "2345", "4M23"}, {cell_at(1, 0), cell_at(1, 3)}},
        {21, {"2B45", "4523", "2345", "4M23"}, {cell_at(1, 0), cell_at(1, 3)}},
        {17, {"3456", "4563", "2242", "5634"}, {cell_at(3, 1), cell_at(2, 1)}},
        {5, no_move, {}},
        {20, no_move, {}},
    };
    for (const target_case& c : cases) {
        auto f = field(c.rows, c.event);
        f->show_tutorial_event(c.event);
        EXPECT_TRUE(box_open()) << c.event;
        EXPECT_EQ(ends(pointers()), c.targets) << "event " << c.event;
    }
}

TEST_F(tutorial_test, TheComboMeterGetsThreeLinesFromEveryStartPixel) {
    auto f = field(no_move, 4);
    f->show_tutorial_event(4);
    // Two blocks of 49 start pixels with three lines from each pixel make 2 × 49 × 3 = 294.
    ASSERT_EQ(overlay()->get_line_qty(), 294);
    const int o = f->get_speeder()->get_outer_shift();
    const point targets[3] = {{200, 500}, {200 - o, 500}, {200 + o, 500}};
    int n = 0;
    for (auto* c = overlay()->get_lines()->head(); c; c = c->next, ++n) {
        const point start{s1.x - 3 + 2 * (n / 147) + n / 21 % 7, s1.y - 3 + 2 * (n / 147) + n / 3 % 7};
        EXPECT_TRUE(c->record.x1 == start.x && c->record.y1 == start.y) << n;
        EXPECT_TRUE(c->record.x2 == targets[n % 3].x && c->record.y2 == targets[n % 3].y) << n;
    }
}

TEST_F(tutorial_test, LineAlphaIsAQuarterOfTheColoursRoundedDown) {
    // 255 / 4 gives 63 and 3 / 4 gives 0; a pointer that comes out fully transparent is still
    // queued.
    for (const auto& [alpha, drawn] : {std::pair{255, 63}, std::pair{3, 0}}) {
        auto f = field(no_move, 1);
        f->set_line_alpha(alpha);
        f->show_tutorial_event(1);
        EXPECT_EQ(pointers(drawn).size(), 1u) << alpha;
    }
}

TEST_F(tutorial_test, ATargetTheLevelLacksOrOffTheScreenDrawsNoPointerAndIsLogged) {
    struct missing_case {
        int event;
        std::vector<std::string> rows;
        const char* log;
    };
    // The board for event 17 does have a move, the 3 at (3, 1) completing row 1, but that isn't an
    // artifact's colour. The message therefore differs from the one for a board without moves.
    const missing_case cases[] = {
        {0, no_move, "Tutorial event 0: the board has no possible move; no pointer is drawn"},
        {2, no_move, "Tutorial event 2: the board has no stone; no pointer is drawn"},
        {7, no_move, "Tutorial event 7: the board has no letter; no pointer is drawn"},
        {3, no_move, "Tutorial event 3: the level has no artifact panel; no pointer is drawn"},
        {9, no_move, "Tutorial event 9: the level has no artifact panel; no pointer is drawn"},
        {11, no_move, "Tutorial event 11: the level has no artifact panel; no pointer is drawn"},
        {19, no_move, "Tutorial event 19: the level has no artifact panel; no pointer is drawn"},
        {10, no_move, "Tutorial event 10: the board has no ghost; no pointer is drawn"},
        {17, {"3456", "4563", "3343", "5634"}, "Tutorial event 17: the board has no possible move from an artifact's colour"},
    };
    for (const missing_case& c : cases) {
        auto f = field(c.rows, c.event);
        f->show_tutorial_event(c.event);
        EXPECT_TRUE(box_open()) << c.event << ": the box opens without its pointer";
        EXPECT_EQ(overlay()->get_line_qty(), 0) << c.event;
        EXPECT_NE(log().find(c.log), std::string::npos) << log();
    }

    // Here the stone exists but has no place on the screen yet. field() has placed the cells, so
    // the stone's pixel is put back to 0 by hand.
    auto undrawn = field(with('S'), 2);
    undrawn->cells()[2 * 4 + 1].pixel_x = 0.0f;
    undrawn->cells()[2 * 4 + 1].pixel_y = 0.0f;
    undrawn->show_tutorial_event(2);
    EXPECT_EQ(overlay()->get_line_qty(), 0) << "a cell no frame has drawn yet";
    EXPECT_NE(log().find("Tutorial event 2: its target (0, 0) lies off the screen"), std::string::npos);
}

TEST_F(tutorial_test, TheArtifactPanelsEventsPutTheArtifactSwapAway) {
    for (int event : {3, 19}) {
        auto f = field(no_move, event);
        // field() enables just the event under test, so 18 has to be switched on before its going
        // away can be seen.
        f->enable_tutorial_event(18);
        f->show_tutorial_event(event);
        EXPECT_TRUE(box_open());
        EXPECT_FALSE(f->is_tutorial_event_enabled(18)) << event << ", even without an artifact panel";
    }
}

TEST_F(tutorial_test, ARejectedShowingQueuesNoLinesAndKeepsTheEvent) {
    auto f = field(with('S'), 2);
    // field() enabled the event, so it is switched off again for the first refusal.
    f->disable_tutorial_event(2);
    f->show_tutorial_event(2);
    EXPECT_EQ(overlay()->get_line_qty(), 0) << "a disabled event";
    f->enable_tutorial_event(2);
    enter(26);
    f->show_tutorial_event(2);
    EXPECT_EQ(overlay()->get_line_qty(), 0) << "the box is open already";
    // A showing refused because the box is open doesn't use the event up; it can still be shown
    // later.
    EXPECT_TRUE(f->is_tutorial_event_enabled(2));
}

TEST_F(tutorial_test, TheStampAfterTheFreezersBoxRestartsTheFreezesOnce) {
    auto f = field({"2345", "6F89", "2345", "F789"}, 5);
    // The two F cells: (1, 2) in the second row from the top, and (0, 0) in the bottom row.
    for (int i : {2 * 4 + 1, 0})
        f->cells()[i].freeze_start = 59000.0f;
    f->set_freeze_start(59000.0f);
    f->show_tutorial_event(5);
    m_app->set_game_time(60500.0f);
    f->mark_tutorial_time();
    EXPECT_FLOAT_EQ(f->freeze_start(), 60500.0f);
    // The frozen cells take the new start time, while the others keep 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(f->get_cells()[i].freeze_start, f->get_cells()[i].frozen ? 60500.0f : 0.0f) << i;

    // Enabling an event sets the stamp once more. Without a new showing of the freezer's box this
    // must not push the freeze on to 60700.
    m_app->set_game_time(60700.0f);
    f->enable_tutorial_event(1);   // stamps again
    EXPECT_FLOAT_EQ(f->freeze_start(), 60500.0f) << "once only";
    EXPECT_FLOAT_EQ(f->get_cells()[9].freeze_start, 60500.0f);

    // A start of -1 means that no freeze is running; a stamp that wrote the time here would begin
    // one.
    auto thawed = field(no_move, 5);
    thawed->show_tutorial_event(5);
    thawed->mark_tutorial_time();
    EXPECT_FLOAT_EQ(thawed->freeze_start(), -1.0f) << "an ended freeze stays ended";
}

TEST_F(tutorial_test, ThePendingEventIsShownOnceAndDroppedWhenItCannotBe) {
    auto f = field(no_move, 20);
    // Set directly, so that run_pending_tutorial() is tested apart from whatever queues an event.
    f->set_pending(20);
    f->run_pending_tutorial();
    EXPECT_EQ(f->shown, std::vector<int>{20});
    EXPECT_TRUE(box_open());
    EXPECT_EQ(f->pending(), -1);
    enter(1);
    f->run_pending_tutorial();
    EXPECT_EQ(f->shown.size(), 1u);

    // The -1 leaves event 20 disabled. The request is cleared all the same, so it isn't tried
    // again on a later call.
    auto dropped = field(no_move, -1);
    dropped->set_pending(20);
    dropped->run_pending_tutorial();
    EXPECT_FALSE(box_open()) << "event 20 is not enabled";
    EXPECT_EQ(dropped->pending(), -1);
}
