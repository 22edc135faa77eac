// The memory-training field on a headless application: the stone map to stones, the deal, the
// turning and pairing of stones over the clock, the pointer, the end of the level with the
// player's profile after it, and the hints it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/g_string.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "memory/game_field_tm.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/shell/game_fixtures.h"

namespace {

// The field with its sounds and the hints it asked for written down, and its clock in reach.
class tm_field : public game_field_tm {
public:
    using game_field_tm::game_field_tm;
    using game_field_tm::m_establishing_done;
    using game_field_tm::m_intro_running;
    using game_field_tm::m_level_start_time;
    using game_field_tm::m_stones;
    mutable std::vector<int> sounds;
    std::vector<int> hints;
    void play_sound(int id) const override { sounds.push_back(id); }
    void show_tutorial_event(int index) override { hints.push_back(index); }
    void set_clock(float start, float limit) {
        m_timer_start = start;
        m_time_limit = limit;
    }
    void set_lose_additional_time(float t) { m_lose_additional_time = t; }
    // The stone of column x, row y.
    tm_stone& at(int x, int y) { return m_stones[y * m_width + x]; }
    int stone_qty() const {
        int n = 0;
        for (int i = 0; i < m_stones.size(); ++i)
            n += m_stones[i].present ? 1 : 0;
        return n;
    }
};

std::unique_ptr<xml_config> tree(const char* name, const std::string& attributes, const std::string& children = "") {
    const std::string text = "<?xml version=\"1.0\"?>\n<root " + attributes + ">\n" + children + "</root>\n";
    return std::make_unique<xml_config>(name, text.data(), int32_t(text.size()));
}

// A board of 4 × 3 stones 0.2 apart, centred; a turn's half takes two steps, a pair stays up for
// 10 game-clock units; three faces.
std::string common_attributes(const std::string& more = "") {
    return more + " m_fnt=\"content/font/none.txt\" m_width=\"4\" m_height=\"3\" m_kernw=\"0.2\" m_kernh=\"0.2\" "
                  "m_total_sx=\"0\" m_total_sy=\"0\" m_br_alpha_speed=\"0.1\" m_stone_image=\"stone.png\"";
}
std::string memory_element(const std::string& more = "") {
    return "  <train_memory " + more +
           " m_brick_scale_speed=\"0.5\" m_scale_delay=\"10\" face_image_qty=\"3\" face_image_0=\"face_0.png\" "
           "face_image_1=\"face_1.png\" face_image_2=\"face_2.png\"/>\n";
}
// A level numbered 4, timed at a minute, after level_003.xml and before level_005.xml.
std::string level_attributes(const std::string& more = "") {
    return more + " name=\"ID_NAME\" quest_str_text_num=\"4\" lose_time=\"6000\" random_seed=\"7\" artifact_limit=\"3\" "
                  "m_stone_map=\"map.png\" m_next_level=\"content/level/level_005.xml\" "
                  "m_prev_level=\"content/level/level_003.xml\"";
}

// The stone-map image's pixels by (column, row from the top); every other pixel opaque black.
using pixels = std::map<std::pair<int, int>, uint32_t>;

class memory_test : public game_fixtures::game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        m_images = {{"stone.png", 0xFF808080u, 8, 8},  {"face_0.png", 0xFFFF0000u, 8, 8},
                    {"face_1.png", 0xFF00FF00u, 8, 8}, {"face_2.png", 0xFF0000FFu, 8, 8},
                    {"map.png", 0xFF000000u, 4, 3},    {"wide_map.png", 0xFF000000u, 5, 3},
                    {"small_map.png", 0xFF000000u, 3, 2}};
        m_folder.write("content/level/level_003.xml", game_fixtures::level_file("quest_str_text_num=\"3\""));
        m_folder.write("content/level/level_009.xml", game_fixtures::level_file("quest_str_text_num=\"9\""));
        // The level a won stage leads to: a next level is taken only when its file is there.
        m_folder.write("content/level/level_005.xml", game_fixtures::level_file("quest_str_text_num=\"5\""));
        m_folder.write("content/text.xml",
                       "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"2\">\n"
                       "  <0 id=\"ID_NAME\" text=\"Echo#Hall\"/>\n"
                       "  <1 id=\"ID_TXT_BONUS_STAGE_LOSS\" text=\"Time is up\"/>\n</root>\n");
        m_folder.write("content/artifact.xml", "<?xml version=\"1.0\"?>\n<root arti_qty=\"3\"/>\n");
    }
    // Paints the map's pixels, as the stone map of the next level start.
    void paint(const char* map, const pixels& stones) {
        resource_entry* entry = m_app->get_resource_registry()->find(map);
        ASSERT_TRUE(entry);
        auto* image = dynamic_cast<Sexy::MemoryImage*>(entry->get_image());
        ASSERT_TRUE(image);
        uint32_t* bits = image->GetBits();
        std::fill(bits, bits + image->GetWidth() * image->GetHeight(), 0xFF000000u);
        for (const auto& [at, colour] : stones)
            bits[at.second * image->GetWidth() + at.first] = colour;
        image->BitsChanged();
        m_app->get_resource_registry()->release(entry);
    }
    // A started field of the two trees with the map's stones, its opening over, in play at time 0.
    std::unique_ptr<tm_field> field(const pixels& stones, const std::string& level = level_attributes(),
                                    const std::string& common = common_attributes(),
                                    const std::string& memory = memory_element(), const char* map = "map.png") {
        if (!m_app)
            start(true, true);
        paint(map, stones);
        m_app->set_game_time(0.0f);
        const auto l = tree("content/level/test.xml", level);
        const auto c = tree("content/level/common.xml", common, memory);
        auto f = std::make_unique<tm_field>(m_app.get(), l.get(), c.get(), false);
        if (!f->is_valid())
            return f;
        f->start_level();
        // The opening of a field without a frame is over within a moment, and play begins after
        // the first pause a turn keeps.
        m_app->set_game_time(100.0f);
        f->update(1.0f);
        EXPECT_TRUE(f->is_establishing_done());
        f->set_clock(100.0f, 6000.0f);
        enter(1);
        return f;
    }
    // Frames of one step each, the game clock one unit further each.
    void run(tm_field& f, int frames) {
        for (int i = 0; i < frames; ++i) {
            m_app->set_game_time(m_app->get_game_time() + 1.0f);
            f.update(1.0f);
        }
    }
    // The normalised point over stone (x, y).
    static std::pair<float, float> over(int x, int y) { return {(float(x) - 1.5f) * 0.2f, (float(y) - 1.0f) * 0.2f}; }
    void click(tm_field& f, int x, int y, int button = 0) {
        const auto [nx, ny] = over(x, y);
        f.mouse_down(nx, ny, button, 1);
    }
    int group() const { return game()->get_gui()->get_group(); }
    std::string saved() const {
        std::ifstream in(m_folder.path() + "/save/user.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Two stones at (0, 2) and (1, 2) (the top row) and two at (2, 0) and (3, 0) (the bottom row).
const pixels four_stones = {{{0, 0}, 0xFFFFFFFFu}, {{1, 0}, 0xFFFFFFFFu}, {{2, 2}, 0xFFFFFFFFu}, {{3, 2}, 0xFFFFFFFFu}};

} // namespace

TEST_F(memory_test, TheStoneMapLaysAStoneForEachOpaqueWhitePixelTheTopRowAtTheTop) {
    struct map_case {
        const char* what;
        const char* map;
        pixels stones;
        std::vector<std::pair<int, int>> expected;   // the stones laid, (column, board row)
        const char* error;                           // the error line's telling part, "" none
    };
    const map_case cases[] = {
        {"opaque white only", "map.png",
         {{{0, 0}, 0xFFFFFFFFu}, {{1, 0}, 0xFEFFFFFFu}, {{2, 0}, 0xFFFFFFFEu}, {{3, 1}, 0xFFFFFFFFu}},
         {{0, 2}, {3, 1}}, ""},
        {"a wider map is cut at the board's right edge", "wide_map.png",
         {{{3, 2}, 0xFFFFFFFFu}, {{4, 2}, 0xFFFFFFFFu}, {{0, 2}, 0xFFFFFFFFu}}, {{3, 0}, {0, 0}}, "is 5 x 3 pixels"},
        {"a smaller map leaves the cells it does not cover empty", "small_map.png",
         {{{0, 0}, 0xFFFFFFFFu}, {{2, 1}, 0xFFFFFFFFu}}, {{0, 2}, {2, 1}}, "is 3 x 2 pixels"},
        {"an odd stone is left out", "map.png",
         {{{0, 0}, 0xFFFFFFFFu}, {{1, 0}, 0xFFFFFFFFu}, {{2, 2}, 0xFFFFFFFFu}}, {{0, 2}, {1, 2}},
         "has an odd number of stones (3); the last one is left out"},
        {"no stone at all", "map.png", {}, {}, "has no stones"},
    };
    for (const map_case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.reset();
        m_log = std::make_unique<fixtures::log_capture>();
        auto f = field(c.stones, level_attributes(std::string("m_stone_map=\"") + c.map + "\""), common_attributes(),
                       memory_element(), c.map);
        ASSERT_TRUE(f->is_valid());
        EXPECT_EQ(f->stone_qty(), int(c.expected.size()));
        for (const auto& [x, y] : c.expected)
            EXPECT_TRUE(f->at(x, y).present) << x << ", " << y;
        if (*c.error)
            EXPECT_NE(log().find(c.error), std::string::npos) << log();
        else
            EXPECT_EQ(log().find("game_field_tm: "), std::string::npos) << log();
    }
}

TEST_F(memory_test, EachFaceDealtLiesOnExactlyTwoStonesAndTheSeedReplaysTheDeal) {
    const pixels six = {{{0, 0}, 0xFFFFFFFFu}, {{1, 0}, 0xFFFFFFFFu}, {{2, 0}, 0xFFFFFFFFu},
                        {{0, 2}, 0xFFFFFFFFu}, {{1, 2}, 0xFFFFFFFFu}, {{2, 2}, 0xFFFFFFFFu}};
    auto first = field(six);
    std::vector<int> faces;
    std::map<int, int> count;
    for (int i = 0; i < first->get_stones().size(); ++i) {
        const tm_stone& s = first->get_stones()[i];
        faces.push_back(s.present ? s.face : -9);
        if (s.present) {
            EXPECT_GE(s.face, 0) << i;
            EXPECT_LT(s.face, 3) << i;
            ++count[s.face];
        }
    }
    for (const auto& [face, n] : count)
        EXPECT_EQ(n, 2) << "face " << face;
    auto again = field(six);
    for (int i = 0; i < again->get_stones().size(); ++i)
        EXPECT_EQ(again->get_stones()[i].present ? again->get_stones()[i].face : -9, faces[size_t(i)]) << i;
}

TEST_F(memory_test, AStoneTurnsOverAndAPairIsTestedAfterBothFacesShow) {
    auto f = field(four_stones);
    // Make the top pair match and the bottom pair not.
    f->at(0, 2).face = f->at(1, 2).face = 0;
    f->at(2, 0).face = 1;
    f->at(3, 0).face = 2;

    // A turn: the stone shrinks to nothing, shows its face and grows back; the first completed
    // turn offers hint 13, once.
    click(*f, 2, 0);
    EXPECT_EQ(f->sounds, std::vector<int>{game_field_tm::sound_turn});
    EXPECT_TRUE(f->at(2, 0).shrinking);
    run(*f, 1);
    EXPECT_FLOAT_EQ(f->at(2, 0).scale, 0.5f);
    EXPECT_TRUE(f->at(2, 0).face_down);
    run(*f, 1);
    EXPECT_FALSE(f->at(2, 0).face_down);
    EXPECT_TRUE(f->at(2, 0).growing);
    // A click while a stone turns does nothing.
    click(*f, 3, 0);
    EXPECT_FALSE(f->at(3, 0).shrinking);
    run(*f, 1);
    EXPECT_FLOAT_EQ(f->at(2, 0).scale, 1.0f);
    EXPECT_EQ(f->hints, std::vector<int>{game_field_tm::turn_tutorial_event});
    run(*f, 1);
    // A click on the stone that shows its face, and one with the second button, do nothing.
    click(*f, 2, 0);
    click(*f, 3, 0, 1);
    EXPECT_FALSE(f->at(3, 0).shrinking);
    EXPECT_TRUE(f->at(3, 0).hovered);
    EXPECT_EQ(f->sounds.size(), 1u);

    // Two different faces: sound 18 and hint 15 at the test; both stay up for the pause, then
    // turn back face down.
    click(*f, 3, 0);
    run(*f, 3);
    EXPECT_EQ(f->sounds.back(), game_field_tm::sound_no_pair);
    EXPECT_EQ(f->hints.back(), game_field_tm::no_pair_tutorial_event);
    EXPECT_TRUE(f->at(2, 0).shrinking && f->at(3, 0).shrinking);
    run(*f, 10);
    EXPECT_FLOAT_EQ(f->at(2, 0).scale, 1.0f) << "the pause holds the turn";
    run(*f, 1);
    EXPECT_FLOAT_EQ(f->at(2, 0).scale, 0.5f);
    run(*f, 2);
    EXPECT_TRUE(f->at(2, 0).face_down && f->at(3, 0).face_down);
    EXPECT_FALSE(f->at(2, 0).shrinking || f->at(2, 0).growing);

    // Two equal faces: sound 42 and hint 14; they fly to each other and leave the board.
    run(*f, 1);
    click(*f, 0, 2);
    run(*f, 6);
    click(*f, 1, 2);
    run(*f, 6);
    EXPECT_EQ(f->sounds.back(), game_field_tm::sound_pair);
    EXPECT_EQ(f->hints.back(), game_field_tm::pair_tutorial_event);
    EXPECT_TRUE(f->at(0, 2).matched && f->at(1, 2).matched);
    run(*f, 15);
    EXPECT_FALSE(f->at(0, 2).present || f->at(1, 2).present);
    EXPECT_EQ(f->stone_qty(), 2);
    // Every hint came once.
    EXPECT_EQ(f->hints, (std::vector<int>{13, 15, 14}));
}

TEST_F(memory_test, ThePointerHoversTheStoneUnderItAndNothingOffTheBoard) {
    auto f = field(four_stones);
    struct hover_case {
        float x, y;
        int column, row;   // -1: no stone hovered
    };
    const hover_case cases[] = {
        {0.05f, -0.15f, 2, 0}, {-0.35f, 0.15f, 0, 2}, {-0.45f, 0.15f, -1, -1}, {0.05f, 0.05f, -1, -1},
        {0.39f, -0.29f, 3, 0}, {0.41f, -0.15f, -1, -1},
    };
    for (const hover_case& c : cases) {
        f->mouse_move(c.x, c.y);
        int hovered = 0;
        for (int i = 0; i < f->get_stones().size(); ++i)
            hovered += f->get_stones()[i].hovered ? 1 : 0;
        EXPECT_EQ(hovered, c.column < 0 ? 0 : 1) << c.x << ", " << c.y;
        if (c.column >= 0) {
            EXPECT_TRUE(f->at(c.column, c.row).hovered) << c.x << ", " << c.y;
        }
    }
    // The glow rises under the pointer and falls away from it.
    f->mouse_move(0.05f, -0.15f);
    run(*f, 5);
    EXPECT_NEAR(f->at(2, 0).glow, 0.5f, 1e-5f);
    f->mouse_move(0.05f, 0.05f);
    run(*f, 10);
    EXPECT_FLOAT_EQ(f->at(2, 0).glow, 0.0f);
}

TEST_F(memory_test, ALevelIsLostOnTimeAndWonWhenNoStoneIsLeftAndTheProfileFollows) {
    struct end_case {
        const char* what;
        float now, limit;
        bool cleared, forced;
        int group;   // 1 still in play, 31 lost (its box over group 29), 30 won
    };
    const end_case cases[] = {
        {"stones left, time left", 100.0f, 6000.0f, false, false, 1},
        {"cleared", 100.0f, 6000.0f, true, false, 30},
        {"the time runs out", 6000.0f, 6000.0f, false, false, 31},
        {"cleared in the frame the time runs out", 6000.0f, 6000.0f, true, false, 31},
        {"an untimed level cleared", 100.0f, 8640000.0f, true, false, 30},
        {"an untimed level never runs out", 9000000.0f, 8640000.0f, false, false, 1},
        {"force win", 100.0f, 6000.0f, false, true, 30},
    };
    for (const end_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = field(four_stones);
        user_profile* player = user(0);
        player->scores = 100;
        player->lose_additional_time = 500.0f;
        (*player->completed_level)[4] = 0;
        f->set_lose_additional_time(1500.0f);
        f->add_score(70);
        if (c.cleared)
            for (int i = 0; i < f->m_stones.size(); ++i)
                f->m_stones[i].present = false;
        if (c.forced)
            f->force_win();
        m_app->set_game_time(c.now);
        f->update(1.0f);
        f->set_clock(0.0f, c.limit);
        f->check_victory();
        EXPECT_EQ(group(), c.group);
        if (c.group == 31) {
            EXPECT_EQ(game()->get_gui()->get_prev_group(), 29) << "the box stands over the lose screen";
            EXPECT_EQ(f->sounds.back(), 21);
            EXPECT_FLOAT_EQ(player->lose_additional_time, 2000.0f);
            EXPECT_EQ(player->scores, 100);
            EXPECT_NE(log().find("game_field_tm::check_victory() lose\n"), std::string::npos);
        } else if (c.group == 30) {
            EXPECT_EQ(f->sounds.back(), 22);
            EXPECT_EQ(std::string(player->next_level->c_str()), "content/level/level_005.xml");
            EXPECT_EQ(player->scores, 170);
            EXPECT_EQ((*player->completed_level)[4], 1);
            EXPECT_FLOAT_EQ(player->lose_additional_time, 0.0f);
            // The win is on disk at once, not only when the field goes.
            EXPECT_NE(saved().find("content/level/level_005.xml"), std::string::npos);
            EXPECT_NE(saved().find("completed_level_4 "), std::string::npos);
        } else {
            EXPECT_EQ(player->scores, 100);
            EXPECT_FLOAT_EQ(player->lose_additional_time, 500.0f);
        }
        game()->get_gui()->close_message_box(true);
        enter(1);
    }
}

TEST_F(memory_test, DataThatWouldHangOrBreakTheLevelIsRefusedOrMended) {
    // No face pictures: the stones cannot pair, so they leave and the level is won after the
    // opening, never left running.
    auto no_faces = field(four_stones, level_attributes("artifact_limit=\"0\""));
    ASSERT_TRUE(no_faces->is_valid());
    EXPECT_EQ(no_faces->get_face_qty(), 0);
    EXPECT_EQ(no_faces->stone_qty(), 0);
    EXPECT_NE(log().find("has stones but no face pictures"), std::string::npos) << log();
    no_faces->update(1.0f);
    no_faces->check_victory();
    EXPECT_EQ(group(), 30);
    enter(1);
    // A board without a pitch cannot be hit by the pointer: the level is refused.
    std::string no_pitch = common_attributes();
    no_pitch.replace(no_pitch.find("m_kernw=\"0.2\""), 14, "m_kernw=\"0\"");
    auto flat = field(four_stones, level_attributes(), no_pitch);
    EXPECT_FALSE(flat->is_valid());
    EXPECT_NE(log().find("is zero or missing, the level is refused"), std::string::npos) << log();
    // A turn without a speed would never end and every click would be ignored.
    auto still = field(four_stones, level_attributes(), common_attributes(), memory_element("m_brick_scale_speed=\"0\""));
    EXPECT_NE(log().find("m_brick_scale_speed is below 0.01"), std::string::npos) << log();
    still->open_stone(0, 2);
    run(*still, 250);
    EXPECT_FALSE(still->at(0, 2).face_down);
    EXPECT_FALSE(still->are_stones_busy());
    // Without a time limit the level is untimed rather than lost at once.
    const auto untimed = tree("content/level/test.xml", "name=\"ID_NAME\" artifact_limit=\"3\" m_stone_map=\"map.png\"");
    const auto common = tree("content/level/common.xml", common_attributes(), memory_element());
    EXPECT_FLOAT_EQ(tm_field(m_app.get(), untimed.get(), common.get(), false).get_time_limit(), 8640000.0f);
}

TEST_F(memory_test, TheMemoryHintsAreOfferedOnlyOnAnEarlyLevelNotYetWon) {
    // Sixteen events: the count holds to the last one the file has.
    const std::string events = "  <tutorial event_qty=\"16\">\n    <15/>\n  </tutorial>\n";
    struct hint_case {
        const char* what;
        const char* previous;
        bool completed;
        bool memory_hints;   // 12 to 15 enabled afterwards
        bool others;         // 0 to 11 still enabled afterwards
    };
    const hint_case cases[] = {
        {"after level 3", "content/level/level_003.xml", false, true, false},
        {"after level 9: as loaded", "content/level/level_009.xml", false, false, false},
        {"after a missing file: as loaded", "content/level/none.xml", false, false, false},
        {"won before: nothing changes", "content/level/level_003.xml", true, false, true},
    };
    for (const hint_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!m_app)
            start(true, true);
        (*user(0)->completed_level)[4] = c.completed ? 1 : 0;
        const auto l = tree("content/level/test.xml", level_attributes(std::string("m_prev_level=\"") + c.previous + "\""));
        const auto common = tree("content/level/common.xml", common_attributes(), memory_element() + events);
        tm_field f(m_app.get(), l.get(), common.get(), false);
        for (int i : {0, 11})
            f.enable_tutorial_event(i);
        f.auto_detect_stuff(l.get());
        for (int i = 12; i <= 15; ++i)
            EXPECT_EQ(f.is_tutorial_event_enabled(i), c.memory_hints) << i;
        for (int i : {0, 11})
            EXPECT_EQ(f.is_tutorial_event_enabled(i), c.others) << i;
    }
}

TEST_F(memory_test, TheLevelsNameIsTheSubtitleEachHashTwoBlanks) {
    auto f = field(four_stones);
    EXPECT_EQ(std::string(game()->get_subtitle_text()), "Echo  Hall");
}

// The match-3 screen's buttons leave the screen while the stage lasts, and without news its news
// frames go blank; when the field goes, each record gets back its own place and picture.
TEST_F(memory_test, TheInterfaceIsGivenBackRecordByRecord) {
    auto widget = [](int w, int type, int id, const std::string& more) {
        return "    <widget_" + std::to_string(w) + " type=\"" + std::to_string(type) + "\" id=\"" + std::to_string(id) +
               "\" x=\"" + std::to_string(40 + 10 * w) + "\" y=\"50\" w=\"80\" h=\"30\" " + more + "/>\n";
    };
    std::string ui = game_fixtures::interface_file();
    auto fill = [&](int group, const std::string& widgets, int qty) {
        const std::string empty = "<group_" + std::to_string(group) + " widgets_qty=\"0\">\n";
        ui.replace(ui.find(empty), empty.size(),
                   "<group_" + std::to_string(group) + " widgets_qty=\"" + std::to_string(qty) + "\">\n" + widgets);
    };
    fill(1, widget(0, 1, 1009, "") + widget(1, 1, 1010, "") + widget(2, 1, 1011, "") + widget(3, 1, 1012, ""), 4);
    // No news behind 221609 (a short name), news behind 11072.
    fill(6, widget(0, 7, 221609, "img_0=\"ab\"") + widget(1, 7, 221632, "img_0=\"frame_a.png\"") +
                widget(2, 7, 19310, "img_0=\"frame_b.png\""), 3);
    fill(7, widget(0, 7, 11072, "img_0=\"news_picture.png\"") + widget(1, 7, 11372, "img_0=\"frame_c.png\"") +
                widget(2, 7, 20300, "img_0=\"frame_d.png\""), 3);
    m_folder.write("content/gui.xml", ui);
    auto f = field(four_stones);
    gui* interface = game()->get_gui();
    auto picture = [&](int id) { return std::string(interface->get_widget_entry(id)->image_names[0]->c_str()); };
    for (int id : {1009, 1010, 1011, 1012}) {
        EXPECT_EQ(interface->get_widget_entry(id)->x, -1024) << id;
        EXPECT_EQ(interface->get_widget_entry(id)->y, -1024) << id;
    }
    EXPECT_EQ(picture(221632), "");
    EXPECT_EQ(picture(19310), "");
    EXPECT_EQ(picture(11372), "frame_c.png");
    EXPECT_EQ(picture(20300), "frame_d.png");
    f.reset();
    for (int id : {1009, 1010, 1011, 1012}) {
        EXPECT_EQ(interface->get_widget_entry(id)->x, 40 + 10 * (id - 1009)) << id;
        EXPECT_EQ(interface->get_widget_entry(id)->y, 50) << id;
    }
    EXPECT_EQ(picture(221632), "frame_a.png");
    EXPECT_EQ(picture(19310), "frame_b.png");
    EXPECT_EQ(picture(11372), "frame_c.png");
    EXPECT_EQ(picture(20300), "frame_d.png");
}
