#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fields/artiman.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "shell/profiles/profile_manager.h"
#include "tests/fields/helper_fixtures.h"
#include "tests/match3/match3_fixtures.h"

namespace {

// A match-3 field in play that writes down the bonuses its artifacts apply.
class artifact_match3 : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    std::vector<std::string> calls;

    void play() {
        m_intro_running = false;
        m_establishing_done = true;
        m_initial_fill = false;
    }
    void set_puzzle_mode(bool on) { m_puzzle_mode = on; }
    void apply_bonus(int b) override { calls.push_back("apply_bonus " + std::to_string(b)); }
    void set_bonus_target(int x, int y) override {
        calls.push_back("set_bonus_target " + std::to_string(x) + " " + std::to_string(y));
    }
};

game_field* make_artifact_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new artifact_match3(app, level, common, debug);
}

// Three bonus artifacts of colours 2, 3 and 4, applying bonuses 1, 2 and 0 at the holder (150, 300).
const char artifact_file[] =
    "<?xml version=\"1.0\"?>\n<root active_x=\"150\" active_y=\"300\" scale_speed=\"2\" max_level=\"1\" arti_qty=\"3\">\n"
    "  <0 name=\"ID_A\" type=\"1\" act_type=\"2\" x=\"50\" y=\"500\" realize_param_0=\"1\" pause_time=\"1\"/>\n"
    "  <1 name=\"ID_B\" type=\"1\" act_type=\"3\" x=\"50\" y=\"560\" realize_param_0=\"2\" pause_time=\"1\"/>\n"
    "  <2 name=\"ID_C\" type=\"1\" act_type=\"4\" x=\"50\" y=\"620\" realize_param_0=\"0\" pause_time=\"1\"/>\n"
    "</root>\n";

class match3_artifacts_test : public helper_fixtures::helper_test {
protected:
    void SetUp() override {
        helper_test::SetUp();
        Sexy::game::set_field_maker(Sexy::game::match3_class, make_artifact_field);
        m_folder.write("content/level/bonus.xml", match3_fixtures::bonus_file);
        m_folder.write("content/artifact.xml", artifact_file);
        m_folder.write("content/level/task.xml",
                       "<?xml version=\"1.0\"?>\n<root task_icon_x=\"40\" task_icon_y=\"60\" task_qty=\"1\">\n"
                       "  <0 type=\"1\" timeout=\"100000\" param=\"3\"/>\n</root>\n");
        m_folder.write("content/level/common.xml",
                       "<?xml version=\"1.0\"?>\n<root " +
                           match3_fixtures::common_attributes("artifact_config=\"content/artifact.xml\" "
                                                              "task_config=\"content/level/task.xml\"") +
                           ">\n" + match3_fixtures::bricks_element + "</root>\n");
    }
    // The level's field for a player whose artifacts have these switches; the level turns off
    // the artifacts it lists.
    artifact_match3* field(const std::string& profile, const std::string& level_disable = "") {
        m_folder.write("content/level/a.xml", "<?xml version=\"1.0\"?>\n<root m_class_type=\"0\" " +
                                                  match3_fixtures::level_attributes() + ">\n  <artifact_disable " +
                                                  level_disable + "/>\n</root>\n");
        load_field();
        m_folder.write("save/user.xml", "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n  <user_0 name=\"Ada\" " +
                                            profile + "/>\n</root>\n");
        const std::string file = m_folder.path() + "/save/user.xml";
        m_app->set_profile_manager(new profile_manager(m_app.get(), file.c_str(), "content/artifact.xml", 1.0f, 1.0f));
        auto* f = static_cast<artifact_match3*>(load_field());
        f->play();
        enter(1);
        return f;
    }
    // A player's run of three bricks of the colour along the bottom row, resolved.
    static void run_of(artifact_match3& f, char colour) {
        match3_fixtures::lay(f, {"5454", "4545", "5454", std::string(3, colour) + "5"});
        f.cells()[0].swapping = true;
        f.resolve_matches();
    }
};

const char all_enabled[] = "arti_enable_0=\"1\" arti_enable_1=\"1\" arti_enable_2=\"1\"";

} // namespace

TEST_F(match3_artifacts_test, TheLevelAndTheProfileEachDisableArtifacts) {
    artifact_match3* f = field("arti_enable_0=\"1\" arti_enable_1=\"0\" arti_enable_2=\"1\"", "2=\"1\"");
    artiman* a = f->get_artiman();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->get_qty(), 3);
    EXPECT_FALSE(a->is_disabled(0));
    EXPECT_TRUE(a->is_disabled(1)) << "the player has not won it";
    EXPECT_TRUE(a->is_disabled(2)) << "the level turns it off";
}

// Two player runs of an artifact's colour make it ready and then activate it; the next frame
// applies its bonus at the holder. A run of another colour in between sends it home.
TEST_F(match3_artifacts_test, RunsChargeAndTheFrameActivates) {
    artifact_match3* f = field(all_enabled);
    artiman* a = f->get_artiman();
    run_of(*f, '2');
    EXPECT_TRUE(a->is_ready(0));
    run_of(*f, '3');
    EXPECT_FALSE(a->is_ready(0));
    EXPECT_TRUE(a->is_ready(1));
    run_of(*f, '3');
    EXPECT_TRUE(a->is_activated(1));
    f->update(1.0f);
    EXPECT_FALSE(a->is_activated(1));
    EXPECT_EQ(f->calls, (std::vector<std::string>{"set_bonus_target 150 300", "apply_bonus 2"}));
}

// A ready artifact's colour is the one reported when a step resolves runs of several colours.
TEST_F(match3_artifacts_test, AReadyArtifactsColourWinsAmongTheStepsRuns) {
    artifact_match3* f = field(all_enabled);
    artiman* a = f->get_artiman();
    run_of(*f, '3');
    ASSERT_TRUE(a->is_ready(1));
    // A row of 4s at the bottom, found first, and a column of 3s on the right, both by the player.
    match3_fixtures::lay(*f, {"5453", "4543", "5453", "4445"});
    f->cells()[0].swapping = true;
    f->cells()[3 + 4].swapping = true;
    f->resolve_matches();
    EXPECT_TRUE(a->is_activated(1));
}

TEST_F(match3_artifacts_test, PuzzleModeNeitherChargesNorUpdates) {
    artifact_match3* f = field(all_enabled);
    artiman* a = f->get_artiman();
    run_of(*f, '2');
    ASSERT_TRUE(a->is_ready(0));
    f->set_puzzle_mode(true);
    run_of(*f, '2');
    EXPECT_FALSE(a->is_activated(0));
    f->set_puzzle_mode(false);
    run_of(*f, '2');
    f->set_puzzle_mode(true);
    f->update(1.0f);
    EXPECT_TRUE(a->is_activated(0)) << "the activation waits for a frame outside puzzle mode";
    EXPECT_TRUE(f->calls.empty());
}

// The level start sends every artifact home; a task's stop sends the bonus artifacts home.
TEST_F(match3_artifacts_test, TheLevelStartAndATasksStopSendArtifactsHome) {
    artifact_match3* f = field(all_enabled);
    artiman* a = f->get_artiman();
    run_of(*f, '2');
    ASSERT_TRUE(a->is_ready(0));
    f->get_task()->start(0);
    ASSERT_EQ(f->get_task()->get_current(), 0);
    f->get_task()->stop(true);
    EXPECT_FALSE(a->is_ready(0));
    run_of(*f, '3');
    ASSERT_TRUE(a->is_ready(1));
    f->start_level();
    EXPECT_FALSE(a->is_ready(1));
}
