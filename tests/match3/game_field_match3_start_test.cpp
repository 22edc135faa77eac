#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/resources/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/ImageLib.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

class start_test : public match3_test {
protected:
    // A field of 6 × 6 cells and the colours 2 to 6 with the level's seed.
    std::unique_ptr<game_field_match3> field(int seed, const std::string& more = "") {
        if (!m_app)
            start();
        return build(match3_fixtures::level_attributes(more + " random_seed=\"" + std::to_string(seed) + "\" brick_qty=\"6\""),
                     match3_fixtures::common_attributes("m_width=\"6\" m_height=\"6\" m_fall_speed=\"0.05\""));
    }
    // The colours of the board, top row first.
    static std::vector<std::string> colours(game_field_match3& f) {
        std::vector<std::string> rows;
        for (int y = f.get_height() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < f.get_width(); ++x)
                row += char('0' + f.get_cells()[y * f.get_width() + x].colour);
            rows.push_back(row);
        }
        return rows;
    }
    // Plays frames until the board has dropped in and come to rest.
    void settle(game_field_match3& f) {
        float t = m_app->get_game_time();
        for (int frame = 0; frame < 400; ++frame) {
            t += 1.0f;
            m_app->set_game_time(t);
            f.update(1.0f);
            if (frame > 5 && !f.is_any_cell_in_motion())
                return;
        }
        ADD_FAILURE() << "the board never came to rest";
    }
};

// How many numbers the generator gave since it was seeded with `seed`: the position of `next`,
// the number it gives now, in the seed's sequence.
int draws_since(uint32_t seed, int next) {
    rt::srand(seed);
    for (int n = 0; n < 100000; ++n)
        if (rt::rand() == next)
            return n;
    return -1;
}

} // namespace

TEST_F(start_test, AFixedSeedDealsTheSameBoardWithTheSameDraws) {
    auto f = field(12345);
    f->start_level();
    const int next = rt::rand();
    // One draw per cell's phase, two per cell at the start (its colour and its lock speed), and
    // those of the breaking up of runs.
    EXPECT_EQ(draws_since(12345, next), 36 + 72 + 2);
    const std::vector<std::string> golden = {
        "224224", "426265", "656636", "452546", "463465", "322364",
    };
    EXPECT_EQ(colours(*f), golden);
    for (int i = 0; i < 36; ++i) {
        EXPECT_TRUE(f->get_cells()[i].dropping);
        EXPECT_FLOAT_EQ(f->get_cells()[i].drop_offset, 1.5f);
        EXPECT_EQ(f->get_cells()[i].lock_layers->size(), 4);
        EXPECT_EQ(f->get_cells()[i].freeze_layers->size(), 3);
    }
    auto again = field(12345);
    again->start_level();
    EXPECT_EQ(colours(*again), golden);
}

TEST_F(start_test, EveryDealtBoardComesToRestWithoutARun) {
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        auto f = field(seed);
        f->start_level();
        settle(*f);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                EXPECT_FALSE(f->is_in_run(x, y, 0, 0, false)) << x << ", " << y;
                EXPECT_FALSE(f->get_cells()[y * 6 + x].activated);
            }
        for (int i = 0; i < 36; ++i) {
            const int c = f->get_cells()[i].colour;
            EXPECT_TRUE(c >= 2 && c <= 6) << c;
        }
    }
}

TEST_F(start_test, TheColourGeneratorDealsEnabledColoursOnly) {
    auto f = field(7, "");
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 7000; ++i)
        ++seen[size_t(f->random_brick_colour(false))];
    EXPECT_EQ(seen[0] + seen[1] + seen[7] + seen[8] + seen[9], 0);
    // The highest colour comes up about twice as often as each of the others.
    EXPECT_GT(seen[6], seen[2] * 3 / 2);

    auto off = build(match3_fixtures::level_attributes("brick_qty=\"6\""), match3_fixtures::common_attributes(),
                     "<color_disabled 1=\"1\" 2=\"1\"/>\n");
    for (int i = 0; i < 500; ++i) {
        const int c = off->random_brick_colour(false);
        EXPECT_TRUE(c != 3 && c != 4) << c;
    }
}

TEST_F(start_test, AStoneLiesExactlyWhereTheMapIsOpaqueWhite) {
    // A map of 3 × 2 pixels on the 4 × 4 board: its top row is the board's top row.
    ImageLib::Image map;
    map.mWidth = 3;
    map.mHeight = 2;
    map.mBits = {0xFFFFFFFFu, 0xFEFFFFFFu, 0xFF000000u,
                 0xFF7F7F7Fu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    ASSERT_TRUE(ImageLib::SavePng(map, m_folder.path() + "/stones.png"));
    m_folder.write("content/resources.xml", "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"1\">\n"
                                            "    <0 name=\"stones.png\" type=\"1\"/>\n  </init>\n</root>\n");
    start();
    m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
    m_app->get_resource_registry()->precache_group("root/init");
    auto f = build(match3_fixtures::level_attributes("m_stone_map=\"stones.png\""));
    f->start_level();
    std::string stones;
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 4; ++x)
            stones += f->get_cells()[y * 4 + x].stone ? 'S' : '.';
    EXPECT_EQ(stones, "S....SS.........");
}

TEST_F(start_test, ShufflingDealsNewColoursToMovableBricksOnly) {
    auto f = field(99);
    f->start_level();
    settle(*f);
    g_array<match3_cell>& cells = f->cells();
    cells[0].letter = 3;
    cells[1].object = 0;
    cells[2].lock = 1;
    cells[3].frozen = true;
    const int kept[4] = {cells[0].colour, cells[1].colour, cells[2].colour, cells[3].colour};
    f->shuffle_board();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i].colour, kept[i]) << i;
        EXPECT_FALSE(cells[i].dropping) << i;
    }
    for (int i = 4; i < 36; ++i)
        EXPECT_TRUE(cells[i].dropping) << i;
    // The movable bricks leave the screen as falling sprites.
    EXPECT_EQ(f->get_sprite_effects().size(), 0);   // the board has no brick pictures here
    f->drop_gems();
    EXPECT_TRUE(cells[10].hidden);
    EXPECT_FALSE(cells[0].hidden);
}

// New letters come in side by side in the top row; a shuffle that met them as a run of the
// letter colour took the inner ones off the board, and the level could never be won.
TEST_F(start_test, AShuffleKeepsEveryLetterOfARowOfLetterBricks) {
    auto f = field(99);
    f->start_level();
    settle(*f);
    g_array<match3_cell>& cells = f->cells();
    const int top = 5 * 6;
    for (int x = 1; x <= 4; ++x) {
        cells[top + x].colour = 1;
        cells[top + x].letter = 64 + x;
    }
    f->shuffle_board();
    for (int x = 1; x <= 4; ++x) {
        EXPECT_EQ(cells[top + x].letter, 64 + x) << x;
        EXPECT_EQ(cells[top + x].colour, 1) << x;
    }
}

TEST_F(start_test, TheTutorialBoardIsWrittenOnlyWhereTheBoardHasCells) {
    start();
    std::string events = "<tutorial m_tutor_group=\"26\" event_qty=\"18\">\n";
    for (int i = 0; i < 18; ++i)
        events += "  <" + std::to_string(i) + " auto_activate=\"0\"/>\n";
    events += "</tutorial>\n";
    auto f = build(match3_fixtures::level_attributes(), match3_fixtures::common_attributes("m_width=\"3\" m_height=\"3\""),
                   "", match3_fixtures::bricks_element + events);
    f->enable_tutorial_event(17);
    f->start_level();
    // Columns 0 to 2, rows 0 to 2 of the demonstration board on a board of 3 × 3.
    const int want[3][3] = {{2, 2, 4}, {2, 2, 4}, {3, 5, 5}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(f->get_cells()[y * 3 + x].colour, want[x][y]) << x << ", " << y;
}

TEST_F(start_test, LettersGoOntoFreeBricksAwayFromTheLeftColumnsAndNeverOntoAStoneWhileABrickIsFree) {
    // The quest "AB", letters of 10 × 12 pixels, and a stone map that covers every cell a letter
    // may go to on a board of 4 × 4 (columns 2 and 3 from row 1 up).
    m_folder.write("content/text.xml", "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"1\">\n"
                                       "  <0 id=\"ID_TXT_QUEST_0\" text=\"AB\"/>\n</root>\n");
    m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root cheats=\"0\">\n  <quest_text str_qty=\"1\"/>\n</root>\n");
    auto picture = [this](const std::string& name, int w, int h, uint32_t pixel) {
        ImageLib::Image image;
        image.mWidth = w;
        image.mHeight = h;
        image.mBits.assign(size_t(w * h), pixel);
        ASSERT_TRUE(ImageLib::SavePng(image, m_folder.path() + "/" + name));
    };
    picture("letters.png", 260, 12, 0xFFFFFFFFu);
    picture("tile.png", 10, 12, 0xFFFFFFFFu);
    ImageLib::Image map;
    map.mWidth = map.mHeight = 4;
    map.mBits.assign(16, 0xFF000000u);
    for (int py = 0; py < 3; ++py)
        for (int px = 2; px < 4; ++px)
            map.mBits[size_t(py * 4 + px)] = 0xFFFFFFFFu;
    ASSERT_TRUE(ImageLib::SavePng(map, m_folder.path() + "/stones.png"));
    m_folder.write("content/resources.xml",
                   "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"3\">\n"
                   "    <0 name=\"letters.png\" type=\"1\" rows=\"1\" cols=\"26\"/>\n"
                   "    <1 name=\"tile.png\" type=\"1\"/>\n    <2 name=\"stones.png\" type=\"1\"/>\n  </init>\n</root>\n");
    m_folder.write("content/level/quest_str.xml",
                   "<?xml version=\"1.0\"?>\n<root default_kern_w=\"10\" sphere_r=\"1000\" letter_image=\"letters.png\""
                   " letter_image_black=\"letters.png\" letter_image_closed=\"tile.png\" carrier_image=\"tile.png\""
                   " space_image=\"tile.png\" common_closed_letter=\"tile.png\" base_closed_image=\"tile.png\">\n"
                   "  <frame_from_symbol 65=\"1\" 66=\"2\"/>\n</root>\n");
    start();
    m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
    m_app->get_resource_registry()->precache_group("root/init");
    const std::string common = "quest_str_config=\"content/level/quest_str.xml\"";
    auto f = build(match3_fixtures::level_attributes("m_on_field_letters_qty=\"2\" m_stone_map=\"stones.png\""),
                   match3_fixtures::common_attributes(common));
    f->start_level();
    int letters = 0;
    for (int i = 0; i < 16; ++i) {
        const match3_cell& c = f->get_cells()[i];
        if (c.letter <= 0)
            continue;
        ++letters;
        EXPECT_FALSE(c.stone) << i;
        EXPECT_GE(i, 4) << "never in the bottom row";
        EXPECT_EQ(c.colour, 1);
    }
    EXPECT_EQ(letters, 2);

    // On an open board the letters stand in columns 2 and 3, one in each, from row 1 up.
    m_folder.write("content/resources.xml",
                   "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"2\">\n"
                   "    <0 name=\"letters.png\" type=\"1\" rows=\"1\" cols=\"26\"/>\n"
                   "    <1 name=\"tile.png\" type=\"1\"/>\n  </init>\n</root>\n");
    auto open = build(match3_fixtures::level_attributes("m_on_field_letters_qty=\"2\""), match3_fixtures::common_attributes(common));
    open->start_level();
    std::vector<int> columns;
    for (int i = 0; i < 16; ++i)
        if (open->get_cells()[i].letter > 0)
            columns.push_back(i % 4);
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{2, 3}));
}

// A new try begins clean and names the level again; the end of the level leaves the subtitle at
// full strength and no message of the level on the next screen.
TEST_F(start_test, ATryBeginsWithTheLevelsNameAndTheEndOfTheLevelTakesItsMessagesAlong) {
    m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root>\n  <quest_text str_qty=\"0\"/>\n"
                                       "  <gmsg speed=\"32\" speed_a=\"0.125\" show_delay=\"100\" show_rep=\"3\"/>\n</root>\n");
    m_folder.write("content/text.xml", "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"1\">\n"
                                       "  <0 id=\"ID_MOON_GATE\" text=\"Moon#Gate\"/>\n</root>\n");
    start();
    auto f = field(7, "name=\"ID_MOON_GATE\"");
    game()->add_gmsg("No more moves", true);
    game()->set_subtitle("Level completed");
    game()->set_subtitle_alpha(0.25f);
    f->start_level();
    EXPECT_FALSE(game()->has_gmsg());
    EXPECT_STREQ(game()->get_subtitle_text(), "Moon  Gate");
    game()->update_subtitle(1.0f);
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), game()->get_subtitle_fade());

    game()->add_gmsg("No more moves", true);
    game()->set_subtitle_alpha(0.0f);
    f.reset();
    EXPECT_FALSE(game()->has_gmsg());
    game()->update_subtitle(1.0f);
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), game()->get_subtitle_fade());
}
