/*
 * Tests the manager of the artifacts that a player charges by colour during a level. The fixture
 * writes images, a resource list and an artifact file into a temporary folder, sets the player's
 * artifacts and builds the manager over a board that records the calls it gets. The tests then
 * charge colours, run frames and compare the artifacts' states, their positions and the recorded
 * calls. The game clock and the manager's updates have to advance together, because a rest after
 * an activation is timed by the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fields/artiman.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/fields/helper_fixtures.h"

using helper_fixtures::board_field;
using helper_fixtures::helper_test;

namespace {

// Three artifacts of three levels: 0 a bonus artifact of colour 2 (bonuses 5, 6, 7 by level), 1 a
// task artifact of colour 3, 2 a bonus artifact of colour 4. Idle icons are 20 pixels wide, active
// ones 40; the holder stands at (150, 300).
const char artifact_file[] =
    "<?xml version=\"1.0\"?>\n<root active_x=\"150\" active_y=\"300\" scale_speed=\"2\" arti_holder_image=\"arti/holder.png\" "
    "max_level=\"3\" disable_when_task_active=\"0\" arti_qty=\"3\">\n"
    "  <0 name=\"ID_ARTI_0\" type=\"1\" act_type=\"2\" inact_icon_0=\"arti/idle.png\" inact_icon_1=\"arti/idle.png\" "
    "inact_icon_2=\"arti/idle.png\" act_icon_0=\"arti/active.png\" act_icon_1=\"arti/active.png\" act_icon_2=\"arti/active.png\" "
    "realize_ps=\"ps/burst.ps\" realize_sample=\"33\" x=\"50\" y=\"500\" realize_param_0=\"5\" realize_param_1=\"6\" "
    "realize_param_2=\"7\" up_text_0=\"Small\" up_text_1=\"Bigger\" up_text_2=\"Biggest\" pause_time=\"100\"/>\n"
    "  <1 name=\"ID_ARTI_1\" type=\"0\" act_type=\"3\" inact_icon_0=\"arti/idle.png\" act_icon_0=\"arti/active.png\" "
    "realize_ps=\"ps/burst.ps\" x=\"50\" y=\"560\" realize_param_0=\"1\" pause_time=\"0\"/>\n"
    "  <2 name=\"ID_ARTI_2\" type=\"1\" act_type=\"4\" inact_icon_0=\"arti/idle.png\" act_icon_0=\"arti/active.png\" "
    "realize_ps=\"ps/burst.ps\" x=\"50\" y=\"620\" realize_param_0=\"9\"/>\n"
    "</root>\n";

// The artifact file names its images and its particle effect by resource name, so SetUp writes the
// pictures and lists them in resources.xml before a test builds a manager.
class artiman_test : public helper_test {
protected:
    void SetUp() override {
        helper_test::SetUp();
        write_image("arti/idle.png", 20);
        write_image("arti/active.png", 40);
        write_image("arti/holder.png", 60);
        m_folder.write("content/resources.xml",
                       "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"5\">\n"
                       "    <0 name=\"ps/endless.ps\" type=\"4\" custom_render=\"1\"/>\n"
                       "    <1 name=\"ps/burst.ps\" type=\"4\"/>\n"
                       "    <2 name=\"arti/idle.png\" type=\"1\"/>\n"
                       "    <3 name=\"arti/active.png\" type=\"1\"/>\n"
                       "    <4 name=\"arti/holder.png\" type=\"1\"/>\n"
                       "  </init>\n</root>\n");
        m_folder.write("content/level/artifact.xml", artifact_file);
        m_folder.write("content/artifact.xml", "<?xml version=\"1.0\"?>\n<root arti_qty=\"3\"/>\n");
    }
    // Writes a square of one opaque colour that is not black, which lets the drawing test tell it
    // from its black background. Only the folder "arti" is created, so the name has to lie in it.
    void write_image(const std::string& name, int size) {
        ImageLib::Image image;
        image.mWidth = image.mHeight = size;
        image.mBits.assign(size_t(size * size), 0xFF80C0FFu);
        std::filesystem::create_directories(std::filesystem::path(m_folder.path()) / "arti");
        ASSERT_TRUE(ImageLib::SavePng(image, m_folder.path() + "/" + name));
    }
    // The board, a player whose artifacts have these switches and levels, and their manager.
    std::unique_ptr<artiman> arti(const std::string& profile = "arti_enable_0=\"1\" arti_enable_1=\"1\" arti_enable_2=\"1\" "
                                                               "arti_level_0=\"1\" arti_level_1=\"0\" arti_level_2=\"0\"",
                                  int limit = 0) {
        // The board comes first, since m_app is used right after it. A limit of 0 for the manager
        // means no limit.
        m_board = board();
        if (profile_manager* profiles = m_app->get_profile_manager()) {
            // The application keeps its first profile manager: the player's artifacts are set anew.
            user_profile* user = profiles->get_user(profiles->get_current_user_index());
            // The switches and levels are overwritten in place, and a key missing from the text
            // gives a disabled artifact of level -1. One index serves both lists, so they must be
            // equally long.
            for (int k = 0; k < user->arti_enable->size(); ++k) {
                (*user->arti_enable)[k] = uint8_t(value_of(profile, "arti_enable_" + std::to_string(k), 0));
                (*user->arti_level)[k] = value_of(profile, "arti_level_" + std::to_string(k), -1);
            }
        } else {
            m_folder.write("save/user.xml", "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n  <user_0 name=\"Ada\" " +
                                                profile + "/>\n</root>\n");
            const std::string file = m_folder.path() + "/save/user.xml";
            m_app->set_profile_manager(new profile_manager(m_app.get(), file.c_str(), "content/artifact.xml", 1.0f, 1.0f));
        }
        enter(1);
        auto manager = std::make_unique<artiman>(m_app.get(), "content/level/artifact.xml", limit);
        manager->reset();
        return manager;
    }
    // The value of key="n" in the profile's attributes, or the fallback.
    static int value_of(const std::string& attributes, const std::string& key, int fallback) {
        // The search includes the equals sign and the quote, so arti_level_1 cannot match a longer
        // key such as arti_level_10. For arti_level_0="9" the value starts 12 + 2 = 14 characters
        // on, and stoi stops at the closing quote and gives 9.
        const size_t at = attributes.find(key + "=\"");
        return at == std::string::npos ? fallback : std::stoi(attributes.substr(at + key.size() + 2));
    }
    void frames(artiman& a, int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so the manager sees the time of the frame it is
            // working on.
            advance(1.0f);
            a.update(1.0f);
        }
    }
    // 'r' ready, 'a' activated, 'i' idle, for every artifact.
    static std::string states(const artiman& a) {
        // Activated is asked first: an artifact that is both activated and ready is written as
        // 'a'.
        std::string out;
        for (int i = 0; i < a.get_qty(); ++i)
            out += a.is_activated(i) ? 'a' : a.is_ready(i) ? 'r' : 'i';
        return out;
    }
    // Set by arti() and null until then; a test that calls board() itself does not use it.
    board_field* m_board = nullptr;
};

} // namespace

// Charging a colour readies its artifact, and charging it again activates it. Another colour in
// between sends the ready one home and readies its own: 2, 3, 2 leaves artifact 0 merely ready,
// and it takes one more 2 to activate it.
TEST_F(artiman_test, TheSameColourTwiceActivatesAndAnotherColourInBetweenSendsItHome) {
    struct charge_case {
        std::vector<int> colours;
        const char* states;
    };
    const charge_case cases[] = {
        {{2}, "rii"},
        {{2, 2}, "aii"},
        {{2, 3}, "iri"},
        {{2, 3, 2}, "rii"},
        {{2, 3, 2, 2}, "aii"},
        // A pending activation blocks every charge until the update carries it out.
        {{2, 2, 3, 4}, "aii"},
    };
    for (const charge_case& c : cases) {
        // Each case gets a new manager, as a ready artifact left over from the case before would
        // change the outcome.
        auto a = arti();
        for (int colour : c.colours)
            a->charge(colour);
        EXPECT_EQ(states(*a), c.states) << c.colours.size();
    }
}

TEST_F(artiman_test, AReadyIconGrowsAlongTheLineToTheHolderAndAnActivationActsAtIt) {
    auto a = arti();
    a->charge(2);
    // The icon grows by the file's scale_speed of 2 pixels a step: 20 + 5 * 2 = 30.
    frames(*a, 5);
    // Halfway from 20 to 40 pixels: halfway from home (50, 500) to the holder (150, 300).
    const artifact* first = a->get(0);
    EXPECT_FLOAT_EQ(first->w, 30.0f);
    EXPECT_FLOAT_EQ(first->h, 30.0f);
    EXPECT_FLOAT_EQ(first->cur_x, 100.0f);
    EXPECT_FLOAT_EQ(first->cur_y, 400.0f);
    // Reaching 40 pixels takes 10 steps in all; the eleventh leaves room for the animation to be
    // marked as finished.
    frames(*a, 6);
    EXPECT_FALSE(a->is_animating(0));
    EXPECT_FLOAT_EQ(first->cur_x, 150.0f);

    a->charge(2);
    ASSERT_EQ(states(*a), "aii");
    // Clears what the board has recorded so far, so that the comparison below sees only the calls
    // of the activation.
    m_board->calls.clear();
    // The activation is carried out by the update and not by charge(). Artifact 0 has level 1, so
    // it applies realize_param_1, which is 6, and the target must be set before the bonus is
    // applied.
    frames(*a, 1);
    // The bonus of its level, at the holder; then it heads home and rests.
    EXPECT_EQ(m_board->calls, (std::vector<std::string>{"set_bonus_target 150 300", "apply_bonus 6"}));
    EXPECT_EQ(states(*a), "iii");
    EXPECT_FLOAT_EQ(first->target_x, 50.0f);
    EXPECT_EQ(first->pause_start, int(m_app->get_game_time()));
    // Resting, the icon waits where it is.
    frames(*a, 50);
    EXPECT_FLOAT_EQ(first->cur_x, 150.0f);
    // The rest lasts 100 units and 130 have now passed. The remaining 30 or so are ample for the
    // way home, as the way out took 10.
    frames(*a, 80);
    EXPECT_FLOAT_EQ(first->cur_x, 50.0f);
}

TEST_F(artiman_test, TheProfileDecidesWhatIsThereAndTheLimitHowMany) {
    // The limit of 2 drops artifact 2. Artifact 0 has a level beyond the three of the file, and
    // artifact 1 is switched off but has a valid level, which it keeps.
    auto limited = arti("arti_enable_0=\"1\" arti_enable_1=\"0\" arti_enable_2=\"1\" arti_level_0=\"9\" arti_level_1=\"2\" "
                        "arti_level_2=\"-1\"",
                        2);
    ASSERT_EQ(limited->get_qty(), 2);
    EXPECT_FALSE(limited->is_disabled(0));
    EXPECT_TRUE(limited->is_disabled(1));
    EXPECT_EQ(limited->get(0)->level, 2) << "a level beyond the file's is its last";
    EXPECT_NE(log().find("Artifact 0: level 9 of the profile is outside 0 to 2, using 2"), std::string::npos);
    EXPECT_NE(limited->get_act_icon(0, 2), nullptr);
    EXPECT_GT(limited->get(0)->w, 0.0f) << "the clamped level's icon is found";
    EXPECT_EQ(limited->get(1)->level, 2);
    // Colour 3 belongs to artifact 1, the disabled one.
    limited->charge(3);
    EXPECT_EQ(states(*limited), "ii") << "a disabled artifact never charges";

    auto all = arti();
    EXPECT_EQ(all->get_qty(), 3);
    EXPECT_STREQ(all->get_up_text(0, 2), "Biggest");
    // An artifact index past the end gives null, and a level past the last gives -1 as the
    // parameter.
    EXPECT_EQ(all->get_up_text(5, 0), nullptr);
    EXPECT_EQ(all->get_realize_param(0, 3), -1);
    EXPECT_EQ(all->get(1)->pause_time, 1) << "a pause below 1 is 1";
    // The second colour leaves artifact 1 ready, so the reset has a charged artifact to put back
    // to idle.
    all->charge(2);
    all->charge(3);
    all->reset();
    EXPECT_EQ(states(*all), "iii");
    EXPECT_FLOAT_EQ(all->get(1)->cur_y, 560.0f);
}

// A profile whose artifact lists end before the file's artifacts, or that has none at all, finds
// no icon for the artifacts beyond its lists, which stay at their first level.
TEST_F(artiman_test, ArtifactsBeyondTheProfilesListsHaveNoIconsAndStayAtTheirFirstLevel) {
    // Called only to set up the board and the player; the manager it returns is destroyed at once.
    arti();
    user_profile* user = m_app->get_profile_manager()->get_user(0);
    // The two lists are remembered because the loop replaces them with null in its second pass,
    // and the profile gets them back at the end.
    g_array<uint8_t>* enabled = user->arti_enable;
    g_array<int>* levels = user->arti_level;
    enabled->resize(1);
    levels->resize(1);
    for (const bool lists : {true, false}) {
        SCOPED_TRACE(lists);
        user->arti_enable = lists ? enabled : nullptr;
        user->arti_level = lists ? levels : nullptr;
        // Built directly and not through arti(), which would write to the very lists this test has
        // shortened or taken away.
        artiman a(m_app.get(), "content/level/artifact.xml", 0);
        ASSERT_EQ(a.get_qty(), 3);
        EXPECT_EQ((*a.get(0)->inact_icons)[1] != nullptr, lists) << "the first is the player's, at its second level";
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(a.get(i)->level, 0) << i;
            EXPECT_EQ((*a.get(i)->inact_icons)[0], nullptr) << i;
        }
    }
    user->arti_enable = enabled;
    user->arti_level = levels;
}

TEST_F(artiman_test, WithoutACurrentPlayerThereAreNoArtifacts) {
    // Only the board is set up here, so the application has no profile manager and thus no current
    // player.
    board();
    artiman none(m_app.get(), "content/level/artifact.xml", 0);
    EXPECT_EQ(none.get_qty(), 0);
    // With no artifacts, charging and updating must still be harmless.
    none.charge(2);
    none.update(1.0f);
    EXPECT_NE(log().find("In artiman pl_ptr == NULL!!!"), std::string::npos);
}

// The holder shows whenever no task is busy; of the artifacts only those the player has.
TEST_F(artiman_test, TheHolderAndThePlayersIdleArtifactsAreDrawn) {
    auto a = arti("arti_enable_0=\"0\" arti_enable_1=\"1\" arti_enable_2=\"0\" arti_level_1=\"0\"");
    Sexy::MemoryImage screen(400, 700);
    for (int i = 0; i < screen.GetWidth() * screen.GetHeight(); ++i)
        screen.GetBits()[i] = 0xFF000000u;
    // The pixels were written directly into the buffer, so the image has to be told that they
    // changed.
    screen.BitsChanged();
    Sexy::Graphics g(&screen);
    a->draw(&g, 0);
    // Pixels are stored row by row. The three homes are 60 pixels apart and an idle icon is 20
    // high, so no icon can colour the sample point of its neighbour.
    const auto at = [&](int x, int y) { return screen.GetBits()[y * screen.GetWidth() + x]; };
    EXPECT_NE(at(150, 300), 0xFF000000u) << "the holder";
    EXPECT_NE(at(50, 560), 0xFF000000u) << "the task artifact's idle icon";
    EXPECT_EQ(at(50, 500), 0xFF000000u) << "a disabled artifact is not drawn";
    EXPECT_EQ(at(50, 620), 0xFF000000u);
}
