/*
 * Feeds clicks, pointer moves and score into a match-3 field and checks the selection, swaps,
 * locks, sounds and floating messages that result. The fixture builds a filled 4 by 4 board from
 * small in-memory level trees, and a subclass of the field records sounds and messages instead of
 * playing or showing them. Table-driven tests take a fresh board for each case, so no selection or
 * half-done swap carries over. Cells are indexed x + 4 * y, and pointer tests convert cell numbers
 * to normalised coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game_field_match3.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// The field with its sounds and floating messages written down.
class listening_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    // Mutable because play_sound is a const member and still has to append here.
    mutable std::vector<int> sounds;
    std::vector<std::string> messages;
    // Stands for the state of the message display. Queuing a message sets it and nothing here
    // resets it, so a test ends a message by setting it to false.
    bool message_on_screen = false;

protected:
    void play_sound(int id) const override { sounds.push_back(id); }
    bool floating_message_queued() const override { return message_on_screen; }
    // Both records the text and marks the display as busy, so the next update sees the message as
    // still showing.
    void queue_floating_message(const char* text, bool /*force*/) override {
        messages.push_back(text);
        message_on_screen = true;
    }
};

class input_test : public match3_test {
protected:
    // Can be called several times in one test: the application is started only if there is none
    // yet, while the field is new at each call. The two trees are gone when this returns, so the
    // field must have read what it needs by then.
    std::unique_ptr<listening_field> board() {
        if (!m_app)
            start();
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
        const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(),
                                             match3_fixtures::bricks_element);
        auto field = std::make_unique<listening_field>(m_app.get(), l.get(), c.get(), false);
        fill(*field);
        return field;
    }
    // The normalised centre of cell (x, y), and just inside its edges.
    static float centre_x(int x) { return (float(x) - 1.5f) * 0.1f; }
    // Cells are 0.1 wide and the board is centred on 0, so numbers 0 to 3 give -0.15, -0.05, 0.05
    // and 0.15. Values grow upwards, and -1 gives -0.25, which is off the board.
    static float centre_y(int y) { return (float(y) - 1.5f) * 0.1f; }
    // Counts the flags in the cells themselves, to be compared with what the field reports through
    // is_cell_selected.
    static int selected_count(const game_field_match3& field) {
        int n = 0;
        for (int i = 0; i < 16; ++i)
            n += field.get_cells()[i].selected;
        return n;
    }
};

} // namespace

TEST_F(input_test, ClicksSelectDeselectSwapBreakLocksAndSetOffBonuses) {
    struct click_case {
        const char* what;
        int lock, object;           // of the clicked cell (2, 1)
        bool select_first;          // (1, 1) selected before the click
        int clicked_x;
        bool swap_started, selected_after, bonus_fired;
        std::vector<int> sounds;
    };
    // Clicking the selected brick clears the selection, a diagonal neighbour takes it over, and an
    // orthogonal one uses it up in a swap. Locks leave the selection where it was, and only level
    // 1 is activated by the click. Object 0 fires at once and clears the selection, while object 1
    // is selected like a plain brick.
    const click_case cases[] = {
        {"a plain brick", 0, -1, false, 2, false, true, false, {40}},
        {"the selected brick again", 0, -1, true, 1, false, false, false, {}},
        {"a diagonal neighbour", 0, -1, true, 2, false, true, false, {40}},
        {"an orthogonal neighbour", 0, -1, true, 2, true, false, false, {}},
        {"a lock of level 1", 1, -1, true, 2, false, true, false, {31}},
        {"a lock of level 2", 2, -1, true, 2, false, true, false, {}},
        {"a clickable bonus beside the selection", 0, 0, true, 2, false, false, true, {}},
        {"a bonus that goes off at the floor", 0, 1, false, 2, false, true, false, {40}},
    };
    for (const click_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = board();
        g_array<match3_cell>& cells = field->cells();
        // The diagonal case clicks one row higher: 2 + 4 * 2 = 10 is cell (2, 2). The others stay
        // in row 1, for example 2 + 4 * 1 = 6.
        const int target = c.clicked_x + 4 * (std::string(c.what) == "a diagonal neighbour" ? 2 : 1);
        cells[target].lock = c.lock;
        cells[target].object = c.object;
        if (c.select_first)
            field->click_cell(1, 1);
        // Selecting (1, 1) makes a sound of its own, which must not count towards the click under
        // test.
        field->sounds.clear();
        const int ty = target / 4;
        field->click_cell(c.clicked_x, ty);
        // Both partners have to move for a swap. When the selected brick itself is clicked, both
        // sides name cell 5, which must then stay still.
        EXPECT_EQ(cells[target].moving && cells[5].moving, c.swap_started);
        EXPECT_EQ(field->sounds, c.sounds);
        EXPECT_EQ(field->get_clicked_bonus_count(), c.bonus_fired ? 1 : 0);
        if (c.bonus_fired || c.lock == 1) {
            EXPECT_TRUE(cells[target].activated);
        }
        // The cells' flags and the field's own answer are checked separately, since they must
        // agree after the click.
        EXPECT_EQ(selected_count(*field) > 0, c.selected_after);
        EXPECT_EQ(field->is_cell_selected(), c.selected_after);
    }
}

// The two partners hold mirrored data: each names the other's index and position, and only the
// brick selected first has swap_first set.
TEST_F(input_test, ASwapStartsTowardsEachNeighbourAndARefusedOneKeepsTheSelection) {
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        auto field = board();
        g_array<match3_cell>& cells = field->cells();
        // A known colour on the first brick, so that finding 4 in the partner's swap_colour shows
        // it was taken across.
        cells[1 + 4 * 1].colour = 4;
        field->click_cell(1, 1);
        field->click_cell(1 + dx, 1 + dy);
        const match3_cell& a = cells[5];
        const match3_cell& b = cells[1 + dx + 4 * (1 + dy)];
        EXPECT_TRUE(a.moving && a.swapping && a.swap_first && a.ldfx_fading);
        EXPECT_TRUE(b.moving && b.swapping && !b.swap_first && b.ldfx_fading);
        EXPECT_EQ(a.swap_partner, 1 + dx + 4 * (1 + dy));
        EXPECT_EQ(b.swap_partner, 5);
        EXPECT_EQ(b.swap_colour, 4);
        EXPECT_FLOAT_EQ(a.swap_to_x, b.base_x);
        EXPECT_FLOAT_EQ(b.swap_to_y, a.base_y);
        EXPECT_TRUE(b.swap_partner_selected);
        EXPECT_FALSE(field->is_cell_selected());
    }
    auto field = board();
    // Index 6 is cell (2, 1), the right neighbour. A stone there refuses the swap, and the
    // selection stays for another try.
    field->cells()[6].stone = true;
    field->click_cell(1, 1);
    field->test_swap(1, 1, 2, 1);
    EXPECT_FALSE(field->get_cells()[5].moving);
    EXPECT_TRUE(field->is_cell_selected());
    // Off the board the swap does not start and the selection goes.
    field->test_swap(1, 1, -1, 1);
    EXPECT_FALSE(field->is_cell_selected());
}

TEST_F(input_test, HoverFollowsThePointerAndLocksAreHoveredOnlyUnderIt) {
    auto field = board();
    // Index 9 is cell (1, 2). With a lock on it the cell notes the pointer but is not hovered,
    // unlike the unlocked cell 10 beside it.
    field->cells()[9].lock = 1;
    field->mouse_move(centre_x(1), centre_y(2));
    EXPECT_TRUE(field->get_cells()[9].under_pointer);
    EXPECT_FALSE(field->get_cells()[9].hovered);
    field->mouse_move(centre_x(2), centre_y(2));
    EXPECT_FALSE(field->get_cells()[9].under_pointer);
    EXPECT_TRUE(field->get_cells()[10].hovered && field->get_cells()[10].under_pointer);
    // The board reaches only 0.2 from the centre, so this point is well outside and both flags
    // must be cleared everywhere.
    field->mouse_move(1.0f, 0.7f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(field->get_cells()[i].hovered || field->get_cells()[i].under_pointer);
}

TEST_F(input_test, DraggingTheSelectedBrickSwapsItWithAnOrthogonalNeighbourOnly) {
    struct drag_case {
        const char* what;
        int to_x, to_y;
        bool swapped, still_selected;
    };
    // Dragging onto itself or diagonally leaves the brick selected, so the drag can go on. Leaving
    // the board at the left starts no swap but drops the selection, as an off-board test_swap
    // does.
    const drag_case cases[] = {
        {"onto itself", 0, 1, false, true},
        {"diagonally", 1, 2, false, true},
        {"right", 1, 1, true, false},
        {"up", 0, 2, true, false},
        {"down", 0, 0, true, false},
        {"one cell past the left edge", -1, 1, false, false},
    };
    for (const drag_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = board();
        // Pressing on cell (0, 1), index 4, selects it at once; the move that follows, with the
        // button still down, is what tries the swap.
        field->mouse_down(centre_x(0), centre_y(1), 0, 1);
        ASSERT_TRUE(field->get_cells()[4].selected);
        EXPECT_TRUE(field->get_cells()[4].clicked);
        field->mouse_move(centre_x(c.to_x), centre_y(c.to_y));
        EXPECT_EQ(field->get_cells()[4].moving, c.swapped);
        EXPECT_EQ(field->is_cell_selected(), c.still_selected);
        // Releases the button at the place the drag ended, which closes the gesture before the
        // field is destroyed.
        field->mouse_up(centre_x(c.to_x), centre_y(c.to_y), 0, 1);
    }
    // Without the button held a move never swaps.
    auto field = board();
    field->mouse_down(centre_x(0), centre_y(1), 0, 1);
    // The release keeps the selection but ends the drag, so the later move onto a neighbour is
    // plain hovering.
    field->mouse_up(centre_x(0), centre_y(1), 0, 1);
    field->mouse_move(centre_x(1), centre_y(1));
    EXPECT_FALSE(field->get_cells()[4].moving);
    EXPECT_TRUE(field->is_cell_selected());
}

TEST_F(input_test, ScoreMessagesShowAtTheirLimitsAsOftenAsAllowed) {
    // The texts are written in lower case, yet the field is expected to hold "GOOD": they are
    // upper-cased on the way in.
    m_folder.write("content/text.xml", "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"2\">\n"
                                       "  <0 id=\"ID_GOOD\" text=\"good\"/>\n  <1 id=\"ID_FINE\" text=\"fine\"/>\n</root>\n");
    start();
    // The first message needs 500 points and may show twice. The second has the lower limit of 200
    // but a show limit of 0, so 499 points must bring up neither.
    const std::string gmsg = "<gmsg qty=\"2\" reset_time=\"300\">\n  <0 text=\"ID_GOOD\" score_lim=\"500\" show_lim=\"2\"/>\n"
                             "  <1 text=\"ID_FINE\" score_lim=\"200\" show_lim=\"0\"/>\n</gmsg>\n";
    const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
    const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(),
                                         match3_fixtures::bricks_element + gmsg);
    listening_field field(m_app.get(), l.get(), c.get(), false);
    ASSERT_EQ(field.get_score_messages().size(), 2);
    EXPECT_STREQ(field.get_score_messages()[0].text->c_str(), "GOOD");

    m_app->set_game_time(1000.0f);
    field.collect_score(499);
    field.update_score_messages(1.0f);
    EXPECT_TRUE(field.messages.empty());   // below the limit; the other may never show
    // Brings the total to exactly 500, since the limit itself already counts as reached.
    field.collect_score(1);
    // While another message is on screen, none is added; when it ends the collected score drops.
    field.message_on_screen = true;
    field.update_score_messages(1.0f);
    EXPECT_TRUE(field.messages.empty());
    EXPECT_EQ(field.get_collected_score(), 500);
    field.message_on_screen = false;
    // This update sees the message gone and resets the score to 0 without queuing anything, so the
    // 500 points waiting behind that message are lost.
    field.update_score_messages(1.0f);
    EXPECT_EQ(field.get_collected_score(), 0);
    EXPECT_TRUE(field.messages.empty());

    // In a round, the first update can queue the message and the second, with the display free
    // again, drops the collected score. The first two rounds use up the show limit of 2, so the
    // third adds nothing.
    for (int round = 0; round < 3; ++round) {
        field.message_on_screen = false;
        field.collect_score(500);
        field.update_score_messages(1.0f);
        field.message_on_screen = false;
        field.update_score_messages(1.0f);
    }
    EXPECT_EQ(field.messages, (std::vector<std::string>{"GOOD", "GOOD"}));

    // A pause in scoring longer than the reset time drops the collected score.
    field.collect_score(100);
    // The clock has stood at 1000 since the last points were scored, so the pause is 301, just
    // over the reset time of 300.
    m_app->set_game_time(1301.0f);
    field.update_score_messages(1.0f);
    EXPECT_EQ(field.get_collected_score(), 0);
}
