// The artifact screen on the installation the build lays out, opened from the won screen of a
// story level that the real match-3 field plays: a player who holds some of the seven artifacts
// sees those, each at the levels it has reached, and the description of the one under the
// pointer. The frames are kept as PNGs in build/tests/artifact_screen/ ("artifact_screen_<moment>.png").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fields/artiman.h"
#include "foundation/resources/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/controls/LabelWidget.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/interface/gui_entry.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

constexpr const char* level_file = "content/level/level_015.xml";
constexpr int won_group = 6, artifact_screen = 10, artifact_label = 10006;

int artifact_button(int k, int level) { return 10010 + 3 * k + level; }

class artifact_screen_test : public installed_game_fixtures::installed_game_test {
protected:
    void SetUp() override {
        installed_game_test::SetUp();
        std::filesystem::create_directories(m_shots);
        Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    }
    void keep(const std::string& moment) {
        save_screen(m_shots / ("artifact_screen_" + moment + ".png"));
    }
    bool usable(int id) const {
        const Sexy::Widget* w = ui()->get_widget(id);
        return w && w->mVisible && !w->mDisabled;
    }
    const std::filesystem::path m_shots = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "artifact_screen";
};

// Ada holds the green artifact at its first level, the red one at its second, the blue one at
// its third and the gold one at a level the artifact file does not have; the others not at all.
std::string profile_with_artifacts() {
    const int enabled[7] = {1, 0, 1, 1, 0, 0, 1};
    const int levels[7] = {0, -1, 1, 2, -1, -1, 7};
    std::string user = "  <user_0 name=\"Ada\" sfx_volume=\"1\" mus_volume=\"1\" next_level=\"" + std::string(level_file) + "\"";
    for (int k = 0; k < 7; ++k)
        user += " arti_enable_" + std::to_string(k) + "=\"" + std::to_string(enabled[k]) + "\" arti_level_" +
                std::to_string(k) + "=\"" + std::to_string(levels[k]) + "\"";
    return "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n" + user + "/>\n</root>\n";
}

} // namespace

TEST_F(artifact_screen_test, AfterAWinThePlayerSeesTheArtifactsSheHoldsAndWhatTheOneUnderThePointerDoes) {
    start(profile_with_artifacts());
    m_app->get_resource_registry()->precache_group("root/on_demand");
    ASSERT_TRUE(game()->load_level(level_file, false, false));
    artiman* artifacts = game()->get_field()->get_artiman();
    ASSERT_NE(artifacts, nullptr);
    // The gold artifact's level beyond the file's three is taken as its last, and said so.
    EXPECT_NE(log().find("Artifact 6: level 7 of the profile is outside 0 to 2, using 2"), std::string::npos) << log();
    ASSERT_NE(artifacts->get(6), nullptr);
    EXPECT_EQ(artifacts->get(6)->level, 2);

    open(won_group);
    game()->ButtonDepress(56006);
    ASSERT_EQ(ui()->get_group(), artifact_screen);
    m_app->RunFrames(80);   // the screen fades in
    keep("opened");

    // The levels each held artifact has reached, and no place of one not held.
    const int reached[7] = {0, -1, 1, 2, -1, -1, 2};
    for (int k = 0; k < 7; ++k)
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(usable(artifact_button(k, l)), l <= reached[k]) << "artifact " << k << " level " << l;
    // The screen's own words and buttons, none of the help page's.
    for (int id : {10001, 10002, 10003, 10009})
        EXPECT_TRUE(usable(id)) << id;
    for (int id : {9910002, 9910003, 9910004, 10007, 10008})
        EXPECT_FALSE(ui()->get_widget(id)->mVisible) << id;

    // The pointer on the gold artifact's third level describes it.
    const gui_entry* gold = ui()->get_widget_entry(artifact_button(6, 2));
    ASSERT_NE(gold, nullptr);
    m_app->mWidgetManager->MouseMove(gold->x + gold->w / 2, gold->y + gold->h / 2);
    m_app->RunFrames(20);
    keep("hover");
    const char* up_text = artifacts->get_up_text(6, 2);
    ASSERT_NE(up_text, nullptr);
    EXPECT_STRNE(up_text, "");
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(ui()->get_widget(artifact_label))->GetText(), up_text);
}
