#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/g_string.h"
#include "match3/game_field_match3.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::lay;
using match3_fixtures::match3_test;

namespace {

// A bonus table with one entry for each behaviour the tests look at, by index:
//   0 meteor (P 1)   1 chain   2 cross   3 row   4 column   5 grid (P 2)   6 repainter (P 3)
//   7 multicoloured  8, 9 score multipliers (P 2, P 3, time 100)   10 hint display (time 300)
//   11 extra time (P 500)   12 strike (kind 16, P 3, time 50)   13 bonus rain (kind 13, P 2 here,
//   P 5 in the entry of kind 22 at 19 to show whose count counts)   14 click strike (P 2)
//   15 freezer (P 400, time 50)   16 grid with step 0   17 lock breaker (R 1)   18 ice (kind 21,
//   P 0, Q 300)   19 kind 13 with its own P of 5
const char bonus_table[] =
    "<?xml version=\"1.0\"?>\n<root bonus_qty=\"20\">\n"
    "  <0 type=\"0\" category=\"0\" param_0=\"1\"/>\n"
    "  <1 type=\"1\" category=\"0\"/>\n"
    "  <2 type=\"2\" category=\"4\"/>\n"
    "  <3 type=\"3\" category=\"0\"/>\n"
    "  <4 type=\"4\" category=\"0\"/>\n"
    "  <5 type=\"5\" category=\"4\" param_0=\"2\"/>\n"
    "  <6 type=\"6\" category=\"4\" param_0=\"3\"/>\n"
    "  <7 type=\"7\" category=\"4\"/>\n"
    "  <8 type=\"8\" category=\"5\" time=\"100\" param_0=\"2\"/>\n"
    "  <9 type=\"8\" category=\"5\" time=\"100\" param_0=\"3\"/>\n"
    "  <10 type=\"10\" category=\"5\" time=\"300\"/>\n"
    "  <11 type=\"11\" category=\"5\" param_0=\"500\"/>\n"
    "  <12 type=\"16\" category=\"5\" time=\"50\" param_0=\"3\"/>\n"
    "  <13 type=\"13\" category=\"2\" time=\"50\" param_0=\"2\"/>\n"
    "  <14 type=\"14\" category=\"3\" param_0=\"2\"/>\n"
    "  <15 type=\"24\" category=\"5\" time=\"50\" param_0=\"400\"/>\n"
    "  <16 type=\"5\" category=\"5\" param_0=\"0\"/>\n"
    "  <17 type=\"19\" category=\"5\" param_2=\"1\"/>\n"
    "  <18 type=\"21\" category=\"5\" param_0=\"0\" param_1=\"300\"/>\n"
    "  <19 type=\"13\" category=\"5\" time=\"50\" param_0=\"5\"/>\n"
    "</root>\n";

class bonus_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    mutable std::vector<int> sounds;
    float level_clock_start() const { return m_timer_start; }
    void select_bonus(int bonus) { m_selected_bonus = bonus; }
    bool intro_running() const { return m_intro_running; }

protected:
    void play_sound(int id) const override { sounds.push_back(id); }
};

// No two neighbours share a colour, no run anywhere: colour 5 lies on the diagonal.
const std::vector<std::string> diagonal = {"2345", "3452", "4523", "5234"};

class bonuses_test : public match3_test {
protected:
    void SetUp() override {
        match3_test::SetUp();
        m_folder.write("content/level/bonus.xml", bonus_table);
    }
    std::unique_ptr<bonus_field> board(const std::vector<std::string>& rows = diagonal, int w = 4, int h = 4) {
        if (!m_app)
            start();
        const std::string size = "m_width=\"" + std::to_string(w) + "\" m_height=\"" + std::to_string(h) + "\"";
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
        const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(size),
                                             match3_fixtures::bricks_element);
        auto field = std::make_unique<bonus_field>(m_app.get(), l.get(), c.get(), false);
        lay(*field, rows);
        return field;
    }
    // The activated cells, the top row first: 'a' activated, '.' not.
    static std::string activated(const game_field_match3& field) {
        std::string marks;
        for (int y = field.get_cells().size() / 4 - 1; y >= 0; --y) {
            for (int x = 0; x < 4; ++x)
                marks += field.get_cells()[y * 4 + x].activated ? 'a' : '.';
            marks += y > 0 ? "|" : "";
        }
        return marks;
    }
    void frame(bonus_field& field) {
        m_app->set_game_time(m_app->get_game_time() + 1.0f);
        field.update(1.0f);
    }
    static std::vector<int> path_lengths(const game_field_match3& field) {
        std::vector<int> lengths;
        for (auto* n = field.get_path_effects().first(); n; n = n->next)
            lengths.push_back(n->payload.xs->size());
        return lengths;
    }
};

} // namespace

TEST_F(bonuses_test, EachObjectSetsOffItsCellsAndSparesLetters) {
    struct object_case {
        const char* what;
        int object, x, y;
        const char* letter_at;   // "y x" of a letter brick, or null
        const char* expected;    // the top row first
    };
    const object_case cases[] = {
        {"meteor: the square of radius 1", 0, 1, 1, nullptr, "....|aaa.|aaa.|aaa."},
        {"meteor spares a letter", 0, 1, 1, "2 0", "....|.aa.|aaa.|aaa."},
        {"chain: every brick of its colour", 1, 1, 1, nullptr, "...a|..a.|.a..|a..."},
        {"cross: its row and its column", 2, 1, 1, nullptr, ".a..|.a..|aaaa|.a.."},
        {"row", 3, 1, 1, nullptr, "....|....|aaaa|...."},
        {"column", 4, 1, 1, nullptr, ".a..|.a..|.a..|.a.."},
        {"grid: every second cell each way from the bottom left", 5, 3, 3, nullptr, "....|a.a.|....|a.a."},
        {"grid of step 0 advances by one", 16, 3, 3, nullptr, "aaaa|aaaa|aaaa|aaaa"},
        {"multicoloured: nothing of its own", 7, 1, 1, nullptr, "....|....|....|...."},
    };
    for (const auto& c : cases) {
        auto field = board();
        if (c.letter_at) {
            match3_cell& l = field->cells()[(c.letter_at[0] - '0') * 4 + (c.letter_at[2] - '0')];
            l.letter = 65;
        }
        field->cells()[c.y * 4 + c.x].object = c.object;
        field->activate_cell_object(c.x, c.y);
        EXPECT_EQ(activated(*field), c.expected) << c.what;
        EXPECT_EQ(field->get_cells()[c.y * 4 + c.x].object, -1) << c.what;
    }
    // The meteor shakes and booms; the grid step of 0 is logged.
    auto meteor = board();
    meteor->cells()[5].object = 0;
    meteor->activate_cell_object(1, 1);
    EXPECT_EQ(meteor->sounds, std::vector<int>{10});
    EXPECT_NE(m_log->text().find("param_0 of grid blow bonus 16 is below 1"), std::string::npos);
}

TEST_F(bonuses_test, TheRepainterPaintsBricksInItsColourAndTheIceFreezesASquareAndTheCellAbove) {
    auto field = board();
    field->cells()[5].object = 6;   // colour 5
    field->activate_cell_object(1, 1);
    int painted = 0;
    for (int i = 0; i < 16; ++i)
        painted += field->get_cells()[i].colour == 5;
    EXPECT_GT(painted, 4);
    EXPECT_LE(painted, 4 + 3);
    EXPECT_EQ(field->sounds, std::vector<int>{43});

    // P 0: the cell itself and the one just above it, not the stone beside it.
    auto ice = board({"2345", "3452", "4523", "5234"});
    ice->cells()[6].stone = true;
    ice->cells()[5].object = 18;
    m_app->set_game_time(100.0f);
    ice->activate_cell_object(1, 1);
    std::string frozen;
    for (int i = 0; i < 16; ++i)
        frozen += ice->get_cells()[i].frozen ? 'f' : '.';
    EXPECT_EQ(frozen, ".....f...f......");
    EXPECT_FLOAT_EQ(ice->get_cells()[5].freeze_time, 300.0f);
    EXPECT_FLOAT_EQ(ice->get_cells()[5].freeze_start, 100.0f);
}

TEST_F(bonuses_test, LightningReachesTheObjectsInItsWayOnceAndKeepsItsOwnPath) {
    // A row lightning at (0, 1) and a column lightning at (2, 1) in its row: activating the first
    // draws both lightnings at once; a second activation of either draws nothing more.
    auto field = board();
    field->cells()[4].object = 3;
    field->cells()[6].object = 4;
    field->activate_cell(0, 1, false, true);
    EXPECT_EQ(path_lengths(*field), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(field->get_cells()[6].chain_visited);
    field->activate_cell(2, 1, false, true);
    EXPECT_EQ(path_lengths(*field).size(), 4u);
    // Going off, the row lightning sets its row off; the column lightning waits for its own turn.
    field->activate_cell_object(0, 1);
    EXPECT_EQ(activated(*field), "....|....|aaaa|....");
    EXPECT_EQ(field->get_cells()[6].object, 4);

    // A chain lightning of colour 5 at (1, 1): points at the bricks of its colour off its row and
    // column, the even cells first and then all of them; a row lightning on one of them opens
    // paths of its own, and the chain's later points stay on the chain's path.
    auto chain = board();
    chain->cells()[5].object = 1;
    chain->cells()[15].object = 3;
    chain->activate_cell(1, 1, false, true);
    EXPECT_EQ(path_lengths(*chain), (std::vector<int>{6, 2, 2}));
}

TEST_F(bonuses_test, SpawningPicksABonusOfTheCategoryAndHeldCategoriesOnlySelect) {
    auto field = board();
    m_app->set_game_time(10.0f);
    const int bonus = field->spawn_bonus_in_cell(0, 5, true);
    EXPECT_TRUE(bonus == 0 || bonus == 1 || bonus == 3 || bonus == 4) << bonus;
    EXPECT_EQ(field->get_cells()[5].object, bonus);
    EXPECT_TRUE(field->get_cells()[5].hold);
    EXPECT_EQ(field->sounds, std::vector<int>{14});

    // Category 2 holds only the bonus rain: it becomes the selected bonus, the cell stays as it is.
    EXPECT_EQ(field->spawn_bonus_in_cell(2, 6, false), 13);
    EXPECT_EQ(field->get_active_bonus(), 13);
    EXPECT_EQ(field->get_cells()[6].object, -1);
    // A letter, a stone or a lock refuses an object; a category past the table gives nothing.
    field->cells()[7].letter = 65;
    EXPECT_EQ(field->spawn_bonus_in_cell(0, 7, false), -1);
    EXPECT_EQ(field->spawn_bonus_in_cell(99, 8, false), -1);
    EXPECT_EQ(field->spawn_bonus_in_cell(0, 16, false), -1);

    // Category 1 is empty here: it falls back to the first bonus of category 0.
    EXPECT_EQ(field->spawn_bonus_in_cell(1, 9, false), 0);
    field->bonus_types()[0].dont_gen = true;
    field->bonus_types()[1].dont_gen = true;
    field->bonus_types()[3].dont_gen = true;
    field->bonus_types()[4].dont_gen = true;
    field->load_bonus_state();
    EXPECT_EQ(field->get_category_qty()[0], 0);
    EXPECT_EQ(field->spawn_bonus_in_cell(1, 10, false), -1);
}

TEST_F(bonuses_test, APlayersLongRunLeavesABonusObjectThatALaterRunSetsOff) {
    auto field = board({"2345", "3452", "4523", "2222"});
    m_app->set_game_time(60000.0f);
    for (int i = 0; i < 10 && field->intro_running(); ++i)
        frame(*field);
    lay(*field, {"2345", "3452", "4523", "2222"});
    field->cells()[1].swapping = true;
    field->resolve_matches();
    const int object = field->get_cells()[1].object;
    ASSERT_GE(object, 0);
    EXPECT_TRUE(field->get_cells()[1].hold);
    // The held brick stays through its explosion and keeps its object.
    for (int i = 0; i < 30; ++i)
        frame(*field);
    EXPECT_EQ(field->get_cells()[1].object, object);
    // Matched again, it goes off and takes more bricks with it than its own.
    field->activate_cell(1, 0, false, true);
    frame(*field);
    EXPECT_EQ(field->get_cells()[1].object, -1);
    int hit = 0;
    for (int i = 0; i < 16; ++i)
        hit += field->get_cells()[i].activated || field->get_cells()[i].falling || field->get_cells()[i].dropping;
    EXPECT_GT(hit, 1);
}

TEST_F(bonuses_test, PlacingABonusProbesFromARandomCellAndSkipsStonesLettersAndLocks) {
    auto field = board({"SSSS", "SSSS", "SkLS", "SS2S"});
    field->place_bonus(3);
    std::string objects;
    for (int i = 0; i < 16; ++i)
        objects += field->get_cells()[i].object == 3 ? 'o' : '.';
    EXPECT_EQ(objects, "..o.............");
    auto stones = board({"SSSS", "SSSS", "SSSS", "SSSS"});
    stones->place_bonus(3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stones->get_cells()[i].object, -1);
    stones->place_bonus(99);
}

TEST_F(bonuses_test, AppliedBonusesAndTheTimedKindsOverTheClock) {
    auto field = board();
    // Kinds 0 to 4 act only as objects.
    for (int b : {0, 1, 2, 3, 4})
        field->apply_bonus(b);
    EXPECT_EQ(activated(*field), "....|....|....|....");
    // The grid applied acts at once, with one boom.
    field->apply_bonus(5);
    EXPECT_EQ(activated(*field), "....|a.a.|....|a.a.");
    EXPECT_EQ(field->sounds, std::vector<int>{1});

    struct clock_case {
        float time;
        int multiplier;
        bool hints;
    };
    m_app->set_game_time(1000.0f);
    field->apply_bonus(8);
    field->apply_bonus(10);
    m_app->set_game_time(1050.0f);
    field->apply_bonus(8);   // renewed, not added
    field->apply_bonus(9);
    const clock_case clock[] = {{1060.0f, 6, true}, {1149.0f, 6, true}, {1151.0f, 1, true}, {1301.0f, 1, false}};
    for (const auto& c : clock) {
        m_app->set_game_time(c.time);
        field->update_bonuses();
        EXPECT_EQ(field->get_score_multiplier(), c.multiplier) << c.time;
        EXPECT_EQ(field->is_hint_bonus_active(), c.hints) << c.time;
    }

    // Extra time moves the level's start later, never past now.
    field->reset_level_timer();
    m_app->set_game_time(1700.0f);
    field->apply_bonus(11);
    EXPECT_FLOAT_EQ(field->level_clock_start(), 1700.0f);
}

TEST_F(bonuses_test, CarriedOutBonusesPickCellsAndHitThemAfterTheirTime) {
    auto field = board();
    m_app->set_game_time(500.0f);
    field->set_bonus_target(10, 20);
    field->apply_bonus(12);
    int picked = 0;
    for (int i = 0; i < 16; ++i)
        picked += field->get_cells()[i].bonus_pick;
    EXPECT_EQ(picked, 3);
    EXPECT_EQ(path_lengths(*field), std::vector<int>{4});
    EXPECT_TRUE(field->is_bonus_in_progress());
    m_app->set_game_time(549.0f);
    field->update_bonuses();
    EXPECT_EQ(activated(*field), "....|....|....|....");
    m_app->set_game_time(551.0f);
    field->update_bonuses();
    int hit = 0;
    for (int i = 0; i < 16; ++i) {
        hit += field->get_cells()[i].activated;
        EXPECT_FALSE(field->get_cells()[i].bonus_pick);
    }
    EXPECT_EQ(hit, 3);
    EXPECT_EQ(field->get_active_bonus(), -1);
    EXPECT_FALSE(field->is_bonus_in_progress());

    // A bonus rain of kind 13 counts the cells by the entry at index 13 (2), not by its own 5;
    // its hit phase puts a bonus of category 1 (the fallback to category 0) into each.
    auto rain = board();
    m_app->set_game_time(600.0f);
    rain->bonus_types()[19].category = 2;
    rain->bonus_types()[13].dont_gen = true;
    rain->load_bonus_state();
    ASSERT_EQ(rain->spawn_bonus_in_cell(2, 0, false), 19);
    rain->realize_selected_bonus();
    picked = 0;
    for (int i = 0; i < 16; ++i)
        picked += rain->get_cells()[i].bonus_pick;
    EXPECT_EQ(picked, 2);
    m_app->set_game_time(651.0f);
    rain->update_bonuses();
    int objects = 0;
    for (int i = 0; i < 16; ++i)
        objects += rain->get_cells()[i].object >= 0;
    EXPECT_EQ(objects, 2);
}

TEST_F(bonuses_test, TheClickStrikeTakesOnePressedCellAFrameUntilItsClicksAreSpent) {
    auto field = board();
    ASSERT_EQ(field->spawn_bonus_in_cell(3, 0, false), 14);
    field->realize_selected_bonus();
    field->cells()[2].clicked = true;
    field->cells()[9].clicked = true;
    field->update_bonuses();
    EXPECT_TRUE(field->get_cells()[2].activated);
    EXPECT_FALSE(field->get_cells()[9].activated);
    EXPECT_EQ(field->get_active_bonus(), 14);
    field->cells()[2].clicked = false;
    field->update_bonuses();
    EXPECT_TRUE(field->get_cells()[9].activated);
    EXPECT_EQ(field->get_active_bonus(), -1);
    EXPECT_EQ(path_lengths(*field), (std::vector<int>{2, 2}));
}

TEST_F(bonuses_test, TheFreezerFreezesTheBoardButStonesAndLocksAndHoldsTheClock) {
    auto field = board({"2345", "3S52", "4k23", "5234"});
    m_app->set_game_time(200.0f);
    field->apply_bonus(15);
    EXPECT_EQ(field->get_freeze_start(), -1.0f);
    m_app->set_game_time(251.0f);
    field->update_bonuses();
    std::string frozen;
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 4; ++x)
            frozen += field->get_cells()[y * 4 + x].frozen ? 'f' : '.';
    EXPECT_EQ(frozen, "ffff" "f.ff" "f.ff" "ffff");
    EXPECT_FLOAT_EQ(field->get_freeze_start(), 251.0f);
    EXPECT_FLOAT_EQ(field->get_freeze_time(), 400.0f);
    EXPECT_EQ(field->get_active_bonus(), -1);
}

TEST_F(bonuses_test, TheLockBreakersSquareSitsInTheMiddleOfABoardWiderThanItIsHigh) {
    // A 6 × 4 board with R 1: columns 2 and 3, rows 1 and 2.
    auto field = board({"234523", "345234", "452345", "523452"}, 6, 4);
    field->apply_bonus(17);
    std::string picks;
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 6; ++x)
            picks += field->get_cells()[y * 6 + x].bonus_pick ? 'p' : '.';
    EXPECT_EQ(picks, "......" "..pp.." "..pp.." "......");
}

// A selected bonus is drawn at the task icon's place: a press inside its picture carries it out,
// one just outside does nothing.
TEST_F(bonuses_test, APressOnTheSelectedBonusAtTheTaskIconCarriesItOut) {
    m_images.push_back({"bonus.png", 0xFFFFC040u, 40, 20});
    m_folder.write("content/level/task.xml", "<?xml version=\"1.0\"?>\n<root task_icon_x=\"300\" task_icon_y=\"100\" task_qty=\"0\"/>\n");
    m_folder.write("content/level/bonus.xml", "<?xml version=\"1.0\"?>\n<root bonus_qty=\"1\">\n"
                                              "  <0 type=\"12\" category=\"2\" image=\"bonus.png\"/>\n</root>\n");
    start(true);
    const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
    const auto c = match3_fixtures::tree("content/level/common.xml",
                                         match3_fixtures::common_attributes("task_config=\"content/level/task.xml\""),
                                         match3_fixtures::bricks_element);
    struct press_case {
        int x, y;
        bool carried_out;
    };
    // The picture spans 280..320 by 90..110.
    for (const press_case& p : {press_case{300, 100, true}, press_case{318, 108, true}, press_case{322, 100, false},
                                press_case{300, 88, false}}) {
        bonus_field field(m_app.get(), l.get(), c.get(), false);
        lay(field, diagonal);
        field.select_bonus(0);
        const float nx = float(p.x) / float(m_app->mWidth) * 2.0f - 1.0f;
        const float ny = 0.75f - float(p.y) / float(m_app->mHeight) * 1.5f;
        field.mouse_down(nx, ny, 0, 1);
        EXPECT_EQ(field.is_bonus_in_progress(), p.carried_out) << p.x << ", " << p.y;
    }
}
