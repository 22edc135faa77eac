#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/resources/data_file.h"
#include "match3/game_field_match3.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

using sequences = std::vector<std::vector<uint32_t>>;

class puzzle_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    void find_sequences() { find_puzzle_sequences(); }
    bool has_sequences() const { return m_puzzle_sequences != nullptr; }
    sequences known() const {
        sequences all;
        for (int s = 0; m_puzzle_sequences && s < m_puzzle_sequences->size(); ++s) {
            all.emplace_back();
            const g_array<uint32_t>& moves = *(*m_puzzle_sequences)[s].moves;
            for (int k = 0; k < moves.size(); ++k)
                all.back().push_back(moves[k]);
        }
        return all;
    }
    const g_array<int>& moves_made() const { return m_moves_made; }
    bool move_made() const { return m_move_made; }
    // Colour and hole of every cell, bottom row first.
    std::string board() const {
        std::string text;
        for (int i = 0; i < m_cells.size(); ++i)
            text += m_cells[i].empty ? '.' : char('0' + m_cells[i].colour);
        return text;
    }
};

// Puzzle layouts on a 6 × 4 board, its bottom row first; a digit d is a brick of colour d + 2.
struct layout {
    const char* bottom;
    const char* second;
};

// One move clears both rows at once: the middle column's swap makes 2 2 2 below and 3 3 3 above.
const layout one_move = {"001", "110"};
// The same pair of rows twice, side by side: either half may go first.
const layout two_halves = {"001223", "110332"};
// The one move clears three bricks and leaves the fourth alone: a dead end.
const layout dead_end = {"001", "..0"};

class puzzle_test : public match3_test {
protected:
    void SetUp() override {
        match3_test::SetUp();
        cheats(true);
    }
    void cheats(bool on) {
        m_folder.write("content/game.xml",
                       std::string("<?xml version=\"1.0\"?>\n<root cheats=\"") + (on ? "1" : "0") +
                           "\">\n  <quest_text str_qty=\"0\"/>\n</root>\n");
    }
    // A started puzzle level of the layout; the application starts with the first one.
    std::unique_ptr<puzzle_field> puzzle(const layout& rows) {
        if (!m_app)
            start();
        m_app->set_game_time(60000.0f);
        const std::string bricks = std::string("  <puzzle_bricks common_bonus_id=\"-1\" 6=\"") + rows.second +
                                   "\" 7=\"" + rows.bottom + "\"/>\n";
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes("m_puzzle_mode=\"1\""),
                                             bricks);
        const auto c = match3_fixtures::tree(
            "content/level/common.xml",
            match3_fixtures::common_attributes("m_width=\"6\" m_height=\"4\" m_ex_speed=\"0.1\" m_fall_speed=\"0.05\""),
            match3_fixtures::bricks_element);
        auto field = std::make_unique<puzzle_field>(m_app.get(), l.get(), c.get(), false);
        field->start_level();
        return field;
    }
    std::string cache_path() const { return m_folder.path() + "/content/level/test.xml_pc"; }
    // The cache as the data-file layer would write it: coded unless the installation is plain.
    void write_cache(const std::vector<uint32_t>& words, size_t cut_bytes = 0) {
        if (!m_app)
            start();
        std::string bytes;
        for (uint32_t w : words)
            for (int b = 0; b < 4; ++b)
                bytes += char(uint8_t(w >> (8 * b)) + (get_coding_flag() == 0 ? coding_shift : 0));
        bytes.resize(bytes.size() - cut_bytes);
        std::ofstream(cache_path(), std::ios::binary) << bytes;
    }
    // Frames until the opening is over and the board has rested for a few frames; false when it
    // never does.
    bool settle(puzzle_field& field) {
        for (int i = 0, quiet = 0; i < 3000; ++i) {
            m_app->set_game_time(m_app->get_game_time() + 1.0f);
            field.update(1.0f);
            const bool rests = field.is_establishing_done() && !field.is_any_cell_in_motion() && !field.is_any_cell_activated();
            quiet = rests ? quiet + 1 : 0;
            if (quiet >= 3)
                return true;
        }
        return false;
    }
    void swap(puzzle_field& field, int move) {
        ASSERT_LT(move, field.get_moves().size());
        const match3_move m = field.get_moves()[move];
        field.test_swap(m.x1, m.y1, m.x2, m.y2);
    }
};

} // namespace

TEST_F(puzzle_test, TheSearchFindsEveryLineThatClearsTheBoardAndPutsTheBoardAndClockBack) {
    struct search_case {
        const char* name;
        layout rows;
        sequences expected;
    };
    const search_case cases[] = {
        {"one move", one_move, {{0}}},
        {"either half first", two_halves, {{0, 0}, {1, 0}}},
        {"a dead end", dead_end, {}},
    };
    for (const search_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(cache_path().c_str());
        auto field = puzzle(c.rows);
        const std::string before = field->board();
        const float time = m_app->get_game_time();
        field->find_sequences();
        EXPECT_EQ(field->known(), c.expected);
        EXPECT_EQ(field->board(), before);
        EXPECT_EQ(m_app->get_game_time(), time);
        EXPECT_NE(log().find("Finding of puzzle sequences done..."), std::string::npos);
        // Once per level: a second call neither searches nor reads again.
        std::remove(cache_path().c_str());
        field->find_sequences();
        EXPECT_EQ(field->known(), c.expected);
    }
}

// The stored indices are those of the live move list: each solution, played swap by swap on the
// animated board, clears it.
TEST_F(puzzle_test, EveryFoundSolutionPlayedOnTheBoardClearsIt) {
    std::remove(cache_path().c_str());
    auto searched = puzzle(two_halves);
    searched->find_sequences();
    const sequences solutions = searched->known();
    ASSERT_EQ(solutions.size(), 2u);
    cheats(false);
    for (const auto& solution : solutions) {
        auto field = puzzle(two_halves);
        ASSERT_TRUE(settle(*field));
        for (uint32_t move : solution) {
            swap(*field, int(move));
            ASSERT_TRUE(settle(*field));
        }
        EXPECT_TRUE(field->is_board_cleared()) << field->board();
    }
}

TEST_F(puzzle_test, TheCacheIsWrittenWholeAndReadBackPlainOrCoded) {
    for (const uint8_t flag : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(flag));
        std::remove(cache_path().c_str());
        auto searched = puzzle(two_halves);
        set_coding_flag(flag);
        searched->find_sequences();
        std::ifstream in(cache_path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // count, then n, deadlock and n moves for each of the two solutions of two moves.
        EXPECT_EQ(bytes.size(), 4u * (1 + 2 * 4));
        EXPECT_EQ(uint8_t(bytes[0]), uint8_t(2 + (flag == 0 ? coding_shift : 0)));
        auto loaded = puzzle(two_halves);
        loaded->find_sequences();
        EXPECT_EQ(loaded->known(), searched->known());
        set_coding_flag(1);
    }
}

TEST_F(puzzle_test, WithoutCheatsAMissingCacheLeavesThePuzzleWithoutSolutions) {
    cheats(false);
    std::remove(cache_path().c_str());
    auto field = puzzle(one_move);
    field->find_sequences();
    EXPECT_FALSE(field->has_sequences());
    EXPECT_EQ(log().find("Starting finding of puzzle sequences"), std::string::npos);
    EXPECT_FALSE(field->use_hint());
    EXPECT_FALSE(field->is_hint_on());
}

TEST_F(puzzle_test, ADamagedCacheIsRefusedWholeWithTheLineOfItsField) {
    struct damage_case {
        std::vector<uint32_t> words;
        size_t cut_bytes;
        const char* message;
    };
    const damage_case cases[] = {
        {{1}, 2, "Failed loading puzzle seqs qty"},
        {{1}, 0, "Failed loading puzzle seq cs_qty"},
        {{2, 1, 0, 7}, 0, "Failed loading puzzle seq cs_qty"},
        {{1, 2}, 0, "Failed loading puzzle seq deadlock flag"},
        {{1, 2, 0, 5}, 0, "Failed loading puzzle seq combo number"},
        // A count far beyond the file costs no more than the file holds.
        {{0xFFFFFFFFu, 1, 0, 0}, 0, "Failed loading puzzle seq cs_qty"},
    };
    cheats(false);
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.message);
        write_cache(c.words, c.cut_bytes);
        auto field = puzzle(one_move);
        field->find_sequences();
        EXPECT_FALSE(field->has_sequences());
        EXPECT_NE(log().find(c.message), std::string::npos);
        // The level still plays, without hints.
        EXPECT_FALSE(field->use_hint());
    }
    write_cache({0});
    auto none = puzzle(one_move);
    none->find_sequences();
    EXPECT_TRUE(none->has_sequences());
    EXPECT_TRUE(none->known().empty());
}

TEST_F(puzzle_test, HintsFollowTheSolutionTheMovesMadeBegin) {
    cheats(false);
    write_cache({2, 2, 0, 0, 0, 2, 0, 1, 0});
    auto field = puzzle(two_halves);
    ASSERT_TRUE(settle(*field));
    EXPECT_EQ(field->known(), (sequences{{0, 0}, {1, 0}}));
    field->use_hint();
    EXPECT_EQ(field->get_hint_move(), 0);
    // The second half first: the second solution is chosen and hints its next move.
    swap(*field, 1);
    ASSERT_TRUE(settle(*field));
    field->use_hint();
    EXPECT_TRUE(field->is_hint_on());
    EXPECT_EQ(field->get_hint_move(), 0);
    EXPECT_FALSE(field->is_nmm_pending());
}

TEST_F(puzzle_test, ASwapMadeWhileTheBoardMovesIsKeptAsOneThatNoSolutionMakes) {
    cheats(false);
    write_cache({1, 2, 0, 0, 0});
    auto field = puzzle(two_halves);
    ASSERT_TRUE(settle(*field));
    // The first half goes off; while it does, the list of possible moves is empty.
    const match3_move other = field->get_moves()[1];
    swap(*field, 0);
    m_app->set_game_time(m_app->get_game_time() + 1.0f);
    field->update(1.0f);
    ASSERT_EQ(field->get_moves_qty(), 0);
    field->test_swap(other.x1, other.y1, other.x2, other.y2);
    ASSERT_EQ(field->moves_made().size(), 2);
    EXPECT_EQ(field->moves_made()[1], -1);
    ASSERT_TRUE(settle(*field));
    EXPECT_TRUE(field->is_nmm_pending());
}

TEST_F(puzzle_test, APuzzleWithoutAValidBrickStartsEmpty) {
    auto field = puzzle({"999", "..."});
    EXPECT_EQ(field->board(), std::string(24, '.'));
    EXPECT_NE(log().find("the puzzle lays out no brick"), std::string::npos);
}
