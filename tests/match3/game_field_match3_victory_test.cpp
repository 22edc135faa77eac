// The end of a match-3 level: wins and losses in normal and puzzle mode, the result screens'
// statistics and the player's profile after each, on disk as well as in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "foundation/core/g_string.h"
#include "match3/game_field_match3.h"
#include "platform/controls/LabelWidget.h"
#include "shell/app/app.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// A field whose quest display a test sets, and whose clocks and board it reaches.
class ending_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    using game_field_match3::m_arti_upgrades;
    using game_field_match3::m_establishing_done;
    using game_field_match3::m_level_start_time;
    using game_field_match3::m_puzzle_mode;
    using game_field_match3::m_puzzle_victory_delay;
    using game_field_match3::m_puzzle_victory_time;
    using game_field_match3::m_clicked_bonus_count;
    using game_field_match3::m_last_level;

    // Stands in for the quest display that check_victory() asks. A false return means that the
    // level has no display, and *progress is then left untouched.
    bool read_quest_progress(quest_progress* progress) const override {
        if (!has_quest)
            return false;
        *progress = quest;
        return true;
    }
    // Moves both ends of the level clock; time is up once game time reaches start + limit.
    void set_clock(float start, float limit) {
        m_timer_start = start;
        m_time_limit = limit;
    }
    // The field's own extra time, which a loss hands on to the player's profile.
    void set_lose_additional_time(float t) { m_lose_additional_time = t; }
    bool has_quest = true;
    // Filled in the order: letters still closed, letters in flight, progress of the closing
    // animation from 0 to 1.
    quest_progress quest;
};

// The result screens' labels this test reads, as labels of groups 6 and 7.
std::string interface_with_labels() {
    std::string text = game_fixtures::interface_file();
    // Swaps a group's empty opening tag for one with labels, numbering the widgets from 0 and
    // stating their count. The tag has to be in the fixture's interface, since replace throws on
    // npos.
    auto add = [&](int group, std::initializer_list<int> ids) {
        const std::string tag = "  <group_" + std::to_string(group) + " widgets_qty=\"0\">\n";
        std::string widgets;
        int w = 0;
        for (int id : ids)
            widgets += "    <widget_" + std::to_string(w++) + " type=\"7\" id=\"" + std::to_string(id) +
                       "\" x=\"10\" y=\"10\" w=\"100\" h=\"20\"/>\n";
        const size_t at = text.find(tag);
        text.replace(at, tag.size(),
                     "  <group_" + std::to_string(group) + " widgets_qty=\"" + std::to_string(ids.size()) + "\">\n" + widgets);
    };
    add(6, {221610, 221612, 221614, 221616});
    add(7, {7300, 7320, 7361});
    return text;
}

const char texts[] =
    "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"8\">\n"
    "  <0 id=\"ID_TXT_VICTORY_SCORES\" text=\"Total score:\"/>\n"
    "  <1 id=\"ID_TXT_VICTORY_LEVEL_TIME\" text=\"Time:\"/>\n"
    "  <2 id=\"ID_TXT_VICTORY_MIN\" text=\" min\"/>\n"
    "  <3 id=\"ID_TXT_VICTORY_SEC\" text=\" sec\"/>\n"
    "  <4 id=\"ID_TXT_VICTORY_USED_BONUSES\" text=\"Bonuses used:\"/>\n"
    "  <5 id=\"ID_TXT_VICTORY_COMPLETED\" text=\"completed\"/>\n"
    "  <6 id=\"ID_TXT_VICTORY_FAILED\" text=\"not completed\"/>\n"
    "  <7 id=\"ID_LEVEL_NAME\" text=\"Moon Gate\"/>\n</root>\n";

class victory_test : public match3_test {
protected:
    // The three artifacts give the profile arrays of three entries, and level_005.xml has to exist
    // for the next level to count as usable.
    void SetUp() override {
        match3_test::SetUp();
        m_folder.write("content/gui.xml", interface_with_labels());
        m_folder.write("content/text.xml", texts);
        m_folder.write("content/artifact.xml", "<?xml version=\"1.0\"?>\n<root arti_qty=\"3\"/>\n");
        m_folder.write("content/level/level_005.xml", "<?xml version=\"1.0\"?>\n<root m_class_type=\"0\"/>\n");
    }
    // A level numbered 4 of 50 with a next level; the level clock started at 0 with a minute.
    std::unique_ptr<ending_field> field(const std::string& more = "") {
        // The first call starts the app with a player, unless the test has started it already.
        // Later fields share that app and player, so profile changes carry over from one field to
        // the next.
        if (!m_app)
            start(true, true);
        // An m_next_level passed in `more` stands ahead of the default one here, and its value is
        // the one expected to count.
        const auto l = match3_fixtures::tree(
            "content/level/test.xml",
            match3_fixtures::level_attributes(more + " name=\"ID_LEVEL_NAME\" quest_str_text_num=\"4\" "
                                                     "m_next_level=\"content/level/level_005.xml\""));
        const auto c = match3_fixtures::tree("content/level/common.xml",
                                             match3_fixtures::common_attributes(),
                                             match3_fixtures::bricks_element);
        auto f = std::make_unique<ending_field>(m_app.get(), l.get(), c.get(), false);
        fill(*f);
        // check_victory() would otherwise treat the level as still in its opening.
        f->m_establishing_done = true;
        f->m_level_start_time = 0.0f;
        f->set_clock(0.0f, 6000.0f);
        // Leaves a result screen that an earlier field may have opened, so that group 1 again
        // means the level goes on.
        enter(1);
        return f;
    }
    gui* ui() const { return game()->get_gui(); }
    int group() const { return ui()->get_group(); }
    std::string label(int id) const {
        gui_entry* entry = ui()->get_widget_entry(id);
        // A missing widget gives a text that no label holds, so the comparison fails with a
        // readable value instead of a null dereference.
        return entry && entry->widget ? static_cast<Sexy::LabelWidget*>(entry->widget)->GetText() : "(none)";
    }
    // The player's profile file as the disk holds it.
    std::string saved() const {
        // Opened afresh on each call, so a test sees what has been written up to that moment.
        std::ifstream in(m_folder.path() + "/save/user.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The value of the first attribute `key` in the saved file; "" when it has none.
    std::string saved_value(const std::string& key) const {
        std::smatch m;
        // Kept in a named string because the match results point into it.
        const std::string file = saved();
        // The word boundary stops next_level from matching inside m_next_level, and the equals
        // sign after the key stops completed_level_4 from matching completed_level_40.
        return std::regex_search(file, m, std::regex("\\b" + key + "\\s*=\\s*\"([^\"]*)\"")) ? m[1].str() : "";
    }
    void at(float time) { m_app->set_game_time(time); }
};

} // namespace

TEST_F(victory_test, NormalLevelWonWhenEveryLetterIsOpenAndTheEndAnimationHasRun) {
    auto f = field();
    user_profile* ada = user(0);
    // The win adds the level's score to what the player already has: 500 + 1250 = 1750.
    ada->scores = 500;
    ada->lose_additional_time = 300.0f;
    f->add_score(1250);
    f->m_clicked_bonus_count = 2;

    // Time runs at 100 units a second, so 12345 is 123 full seconds, shown as 2 min 3 sec.
    at(12345.0f);
    // The limit is raised from field()'s 6000, or the level would count as out of time at 12345.
    f->set_clock(0.0f, 60000.0f);
    f->quest = {1, 1, 0.0f};
    f->check_victory();
    EXPECT_EQ(group(), 1) << "the last letter is still on its way";
    f->quest = {0, 0, 0.5f};
    f->check_victory();
    EXPECT_EQ(group(), 1) << "the closing animation has not run to its end";

    // The animation needn't reach exactly 1; 0.998 already counts as its end.
    f->quest = {0, 0, 0.998f};
    f->check_victory();
    EXPECT_EQ(group(), 6);
    EXPECT_EQ(ada->scores, 1750);
    // The points have moved to the profile, so they can't be added a second time.
    EXPECT_EQ(f->get_level_score(), 0);
    ASSERT_NE(ada->next_level, nullptr);
    EXPECT_STREQ(ada->next_level->c_str(), "content/level/level_005.xml");
    // The flag is indexed by the level's number from 0, which is 4; the labels show it from 1, as
    // 5/50.
    EXPECT_EQ((*ada->completed_level)[4], 1);
    EXPECT_EQ((*ada->completed_level)[3], 0);
    EXPECT_FLOAT_EQ(ada->lose_additional_time, 0.0f) << "the extra time of earlier losses is used up";
    // Already on disk, before any screen could end the program.
    EXPECT_EQ(saved_value("next_level"), "content/level/level_005.xml");
    EXPECT_EQ(saved_value("scores"), "1750");
    EXPECT_EQ(saved_value("completed_level_4"), "1");

    EXPECT_EQ(label(221610), "Total score: 1750");
    EXPECT_EQ(label(221612), "Time: 2 min 3 sec");
    EXPECT_EQ(label(221614), "Bonuses used: 2");
    EXPECT_EQ(label(221616), "Moon Gate completed (5/50)");
    // The label of the losing screen is filled in as well, although the winning one is open.
    EXPECT_EQ(label(7361), "Moon Gate not completed (5/50)");
    EXPECT_NE(log().find("USER 'Ada' WINS LEVEL 'Moon Gate' TIME 2 min 3 sec"), std::string::npos);
}

TEST_F(victory_test, NormalLevelLostWhenTheClockRunsOutWithLettersClosedAndNoneFlying) {
    auto f = field();
    user_profile* ada = user(0);
    f->set_lose_additional_time(1500.0f);
    f->add_score(900);
    struct lose_case {
        float time, limit;
        int closed, flying;
        bool lost;
    };
    // The losing case stands last because it leaves group 1. A clock that exactly reaches its
    // limit has run out, as 6000 against 6000 shows, unless the closed letters are all in flight.
    // A limit of 8640000 marks an untimed level, so even 9000000 loses nothing.
    const lose_case cases[] = {
        {5999.0f, 6000.0f, 2, 0, false},                  // time left
        {6000.0f, 6000.0f, 1, 1, false},                  // the last letter flies to the display
        {9000000.0f, 8640000.0f, 2, 0, false},            // untimed: never lost
        {6000.0f, 6000.0f, 2, 0, true},
    };
    for (const lose_case& c : cases) {
        at(c.time);
        f->set_clock(0.0f, c.limit);
        f->quest = {c.closed, c.flying, 0.0f};
        f->check_victory();
        EXPECT_EQ(group() == 7, c.lost) << c.time << " " << c.closed << " " << c.flying;
    }
    // The 1500 held by the field reach the profile, ready to lengthen the player's next attempt.
    EXPECT_FLOAT_EQ(ada->lose_additional_time, 1500.0f);
    EXPECT_STREQ(ada->next_level->c_str(), "content/level/a.xml") << "a loss leaves the way on as it was";
    // The 900 points of the lost level are dropped.
    EXPECT_EQ(ada->scores, 0);
    EXPECT_EQ((*ada->completed_level)[4], 0);
    // 6000 units are 60 seconds, which turn into a full minute and 0 seconds.
    EXPECT_EQ(label(7320), "Time: 1 min 0 sec");
    EXPECT_EQ(label(7361), "Moon Gate not completed (5/50)");
    EXPECT_EQ(saved().find("level_005"), std::string::npos) << "nothing of the level reached the disk";
}

// A won level whose next level names no file the game can open leaves the player on the last
// good next level, on disk as in memory, and says so; the win itself counts.
TEST_F(victory_test, AWonLevelWithoutAUsableNextLevelKeepsThePlayersLastGoodOne) {
    // An empty name, a file that doesn't exist, a path outside the level folder, and one that
    // begins with the right folder but climbs out of it again.
    for (const char* next : {"", "content/level/missing.xml", "../../etc/passwd", "content/level/../game.xml"}) {
        SCOPED_TRACE(next);
        auto f = field(std::string("m_next_level=\"") + next + "\"");
        user_profile* ada = user(0);
        // The log runs on through the cases and the message is the same for each, so the search
        // starts where this case begins.
        const size_t before = log().size();
        at(100.0f);
        f->quest = {0, 0, 0.998f};
        f->check_victory();
        EXPECT_EQ(group(), 6);
        EXPECT_EQ((*ada->completed_level)[4], 1);
        EXPECT_STREQ(ada->next_level->c_str(), "content/level/a.xml");
        EXPECT_EQ(saved_value("next_level"), "content/level/a.xml");
        EXPECT_EQ(saved_value("completed_level_4"), "1");
        EXPECT_NE(log().find("is no level file under content/level/; player 'Ada' goes on with 'content/level/a.xml'\n",
                             before),
                  std::string::npos)
            << log().substr(before);
    }
}

TEST_F(victory_test, WithoutAQuestDisplayANormalLevelNeverEndsButTheLastLevelLeadsToItsOwnScreen) {
    auto f = field();
    // Without a display to read, even the forced win has nothing to act on, and the level stays in
    // group 1.
    f->has_quest = false;
    at(100.0f);
    f->force_win();
    f->check_victory();
    EXPECT_EQ(group(), 1);

    f->has_quest = true;
    f->m_last_level = true;
    // Three letters are still closed, so it is the win forced earlier, still standing, that ends
    // the level here. The last level goes to group 11 instead of 6.
    f->quest = {3, 0, 0.0f};
    f->check_victory();
    EXPECT_EQ(group(), 11) << "a forced win of the last level";
    EXPECT_EQ((*user(0)->completed_level)[4], 1);
}

TEST_F(victory_test, PuzzleWonAfterTheDelayOfAClearedBoardLostWhenTheClockRunsOut) {
    auto f = field();
    f->m_puzzle_mode = true;
    f->m_puzzle_victory_delay = 50;
    f->add_score(300);
    g_array<match3_cell>& cells = f->cells();
    for (int i = 0; i < cells.size(); ++i)
        cells[i].empty = true;
    // One cell keeps a stone while the other fifteen are empty, which still makes a cleared board.
    cells[3].empty = false;
    cells[3].stone = true;                                // stones stay on a cleared board
    EXPECT_TRUE(f->is_board_cleared());

    // The opening is put back for one check, to show that a cleared board doesn't start the delay
    // before the level is in play.
    f->m_establishing_done = false;
    at(100.0f);
    f->check_victory();
    EXPECT_EQ(f->m_puzzle_victory_time, -1) << "a board cleared during the opening waits";
    f->m_establishing_done = true;
    f->check_victory();
    // The first check in play just notes the time; -1 stood for no delay running.
    EXPECT_EQ(f->m_puzzle_victory_time, 100);
    // 150 - 100 equals the delay of 50 and isn't enough; half a unit later it is exceeded and the
    // win screen, group 30, opens.
    at(150.0f);
    f->check_victory();
    EXPECT_EQ(group(), 1) << "the delay of 50 has not passed";
    at(150.5f);
    f->check_victory();
    EXPECT_EQ(group(), 30);
    EXPECT_EQ(user(0)->scores, 300);
    EXPECT_EQ((*user(0)->completed_level)[4], 1);
    EXPECT_EQ(saved_value("completed_level_4"), "1");
    EXPECT_NE(log().find("USER 'Ada' WINS PUZZLE LEVEL 'Moon Gate'"), std::string::npos);

    // Lost: also during the delay, and the profile is left alone.
    auto lost = field();
    lost->m_puzzle_mode = true;
    // Puts the field into its winning delay without clearing a board. The clock then reaches its
    // limit of 6000, and the loss takes precedence.
    lost->m_puzzle_victory_time = 5000;
    at(6000.0f);
    lost->check_victory();
    EXPECT_EQ(group(), 29);
    // Still the 300 of the puzzle won above, as both fields share one player.
    EXPECT_EQ(user(0)->scores, 300);

    // Untimed: neither outcome.
    auto untimed = field();
    untimed->m_puzzle_mode = true;
    untimed->set_clock(0.0f, 8640000.0f);
    // A forced win doesn't end a puzzle: its board isn't cleared, and without a time limit it
    // can't be lost either.
    untimed->force_win();
    at(9000000.0f);
    untimed->check_victory();
    EXPECT_EQ(group(), 1);
}

TEST_F(victory_test, ArtifactsOnlyRiseAndALossRaisesNone) {
    auto f = field();
    user_profile* ada = user(0);
    ASSERT_EQ(ada->arti_level->size(), 3);
    (*ada->arti_level)[0] = 3;
    (*ada->arti_level)[1] = -1;
    (*ada->arti_level)[2] = -1;
    f->m_arti_upgrades.clear();
    // One entry for each artifact, the level it is to reach; -1 stands for no upgrade.
    for (int upgrade : {2, -1, 1})
        f->m_arti_upgrades.push_back(upgrade);
    // The argument says whether the level was lost, so false lets the upgrades through. Artifact 0
    // stays at 3 despite its upgrade to 2, and artifact 2 rises from -1 to 1.
    f->calc_level_stats(false);
    EXPECT_EQ((*ada->arti_level)[0], 3) << "levels only rise";
    EXPECT_EQ((*ada->arti_enable)[0], 1);
    EXPECT_EQ((*ada->arti_enable)[1], 0) << "-1 enables nothing";
    EXPECT_EQ((*ada->arti_level)[1], -1);
    EXPECT_EQ((*ada->arti_enable)[2], 1);
    EXPECT_EQ((*ada->arti_level)[2], 1);

    // Under a minute the minutes are left out; a loss raises no artifact.
    (*ada->arti_level)[2] = -1;
    // 4567 units are 45 full seconds. The minutes drop out of the text but the spaces around them
    // stay, hence the two in the label.
    at(4567.0f);
    f->calc_level_stats(true);
    EXPECT_EQ(label(221612), "Time:  45 sec");
    EXPECT_EQ((*ada->arti_level)[2], -1);

}

TEST_F(victory_test, WithoutAPlayerTheResultScreensStillNameThisLevel) {
    // Started here without a player, because field() would otherwise start the app with one.
    start(true, false);
    auto f = field();
    // Texts of an earlier level are put in first, so that labels left unwritten would show.
    ui()->set_label_text(221616, "Earlier Level completed (1/50)");
    ui()->set_label_text(7361, "Earlier Level not completed (1/50)");
    f->calc_level_stats(true);
    EXPECT_EQ(label(221616), "Moon Gate completed (5/50)");
    EXPECT_EQ(label(7361), "Moon Gate not completed (5/50)");
    // The same path as a normal win, with no profile to take the score, the next level or the
    // completed flag.
    f->quest = {0, 0, 1.0f};
    f->check_victory();
    EXPECT_EQ(group(), 6) << "a win without a player changes no profile";
}
