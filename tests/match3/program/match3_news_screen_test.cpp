// The new-feature box over the story of the installation the build lays out. Each story level is
// compared with the one before it, from the level files themselves: what it switches on that the
// level before had off (the stones, the chains, a gem, one bonus or a choice of two, an artifact
// the level before granted) is its news, and the course brings one at a time. Each level with
// news is loaded for a player who came to it through the story (holding the bonuses the levels
// before gave), played until its box opens, and the box must show that news's picture and text.
// The frames are kept as PNGs in build/tests/match3_news/ ("level_<n>.png").
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "platform/controls/LabelWidget.h"
#include "shell/interface/gui_entry.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

constexpr int story_levels = 50;
constexpr int bonus_qty = 8;
constexpr int colour_qty = 7;
constexpr int artifact_qty = 7;
// The box's widgets: the one feature's pictures and text, the choice's pictures and text.
constexpr int feature_picture = 26030, feature_object = 26031, feature_text = 26050;
constexpr int first_offer = 26831, second_offer = 26861, choice_text = 26850;
// The chain picture the box shows: the fourth layer of the second gem's chains.
constexpr int chain_news_brick = 1, chain_news_layer = 3;

std::string level_file(int n) {
    char name[40];
    std::snprintf(name, sizeof name, "content/level/level_%03d.xml", n);
    return name;
}

std::string at(const xml_config& tree, const std::string& key) {
    const char* value = tree.get_string(key.c_str());
    return value ? value : "";
}

int flag(const xml_config& tree, const char* list, int i) {
    return tree.get_int((std::string("root/") + list + "/" + std::to_string(i)).c_str());
}

// What a story level brings against the one before it: the pictures (one, or the two offers of
// a choice) and the text id of its box; `what` names it for the messages, `count` says how many
// novelties the level has.
struct news {
    int count = 0;
    std::string what;
    std::string picture, second_picture;   // a second one only for a choice of two bonuses
    std::string text_id;
    int picture_widget = feature_picture;
};

news news_of(const xml_config& here, const xml_config& prev, const xml_config& common, const xml_config& bonuses,
             const xml_config& artifacts) {
    news n;
    auto bring = [&n](const std::string& what, const std::string& picture, const std::string& text) {
        ++n.count;
        n.what = what;
        n.picture = picture;
        n.text_id = text;
    };
    if (at(prev, "root/m_stone_map").empty() && !at(here, "root/m_stone_map").empty())
        bring("stones", at(common, "root/m_stone_image"), at(common, "root/m_stone_mh_text"));
    if (prev.get_int("root/m_chained_bricks_max") < 1 && here.get_int("root/m_chained_bricks_max") > 0)
        bring("chains",
              at(common, "root/bricks/" + std::to_string(chain_news_brick) + "/chained_image_" + std::to_string(chain_news_layer)),
              at(common, "root/m_chained_mh_text"));
    for (int k = 0; k < colour_qty; ++k)
        if (flag(prev, "color_disabled", k) && !flag(here, "color_disabled", k))
            bring("gem " + std::to_string(k), at(common, "root/bricks/" + std::to_string(k + 1) + "/image"),
                  at(common, "root/bricks/" + std::to_string(k + 1) + "/color_mh_text"));
    std::vector<int> offered;
    for (int t = 0; t < bonus_qty; ++t)
        if (flag(prev, "bonus_flags", t) && !flag(here, "bonus_flags", t))
            offered.push_back(t);
    auto bonus_image = [&bonuses](int t) { return at(bonuses, "root/" + std::to_string(t) + "/image"); };
    if (offered.size() == 1) {
        bring("bonus " + std::to_string(offered[0]), bonus_image(offered[0]),
              at(bonuses, "root/" + std::to_string(offered[0]) + "/mh_text"));
        n.picture_widget = feature_object;
    } else if (offered.size() == 2) {
        bring("bonuses " + std::to_string(offered[0]) + " and " + std::to_string(offered[1]), bonus_image(offered[0]),
              "ID_TXT_SELECT_BONUS");
        n.second_picture = bonus_image(offered[1]);
    }
    for (int i = 0; i < artifact_qty; ++i) {
        const int level = prev.get_int(("root/victory/arti_upgrade_" + std::to_string(i)).c_str());
        if (level >= 0)
            bring("artifact " + std::to_string(i) + " at level " + std::to_string(level),
                  at(artifacts, "root/" + std::to_string(i) + "/act_icon_" + std::to_string(level)),
                  at(artifacts, "root/" + std::to_string(i) + "/mh_text_" + std::to_string(level)));
    }
    return n;
}

// Whether a player on their way through the story to `level` holds bonus t: the story gives a
// bonus on the first level that has it on.
bool given_before(int level, int t) {
    for (int n = 0; n < level; ++n)
        if (xml_config((std::string(VELMORA_INSTALL_DIR) + "/" + level_file(n)).c_str())
                .get_int(("root/bonus_flags/" + std::to_string(t)).c_str()) == 0)
            return true;
    return false;
}

class news_screen_test : public installed_game_fixtures::installed_game_test {
protected:
    void SetUp() override {
        installed_game_test::SetUp();
        std::filesystem::create_directories(m_shots);
        Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    }
    // The level loaded for a player on their way through the story (it is their next level, and
    // they hold the bonuses the levels before gave), played (without a move) until the new-feature box has
    // faded in or 3000 frames have passed; false when it never opened.
    bool play_until_box(int level) {
        start(installed_game_fixtures::one_player(level_file(level)));
        for (int t = 0; t < bonus_qty; ++t)
            (*user()->bonus_disabled)[t] = (*user()->bonus_disabled_last)[t] = given_before(level, t) ? 0 : 1;
        m_app->get_resource_registry()->precache_group("root/on_demand");
        if (!game()->load_level(level_file(level).c_str(), false, false))
            return false;
        // Into play as Play leads there; the level walks the map first, back to play at once.
        open(Sexy::game::play_group);
        for (int i = 0; i < 3000; ++i) {
            if (ui()->get_group_fade(Sexy::game::bonus_choice_group) > 0.999f)
                return true;
            if (ui()->get_group() == Sexy::game::map_group)
                open(Sexy::game::play_group);
            m_app->RunFrames(1);
        }
        return false;
    }
    std::string picture(int widget) const {
        const gui_entry* entry = ui()->get_widget_entry(widget);
        return entry && entry->image_names[0] ? entry->image_names[0]->c_str() : "";
    }
    std::string label(int widget) const {
        const gui_entry* entry = ui()->get_widget_entry(widget);
        auto* text = entry ? dynamic_cast<Sexy::LabelWidget*>(entry->widget) : nullptr;
        return text ? std::string(text->GetText()) : "";
    }
    void keep(int level) {
        save_screen(m_shots / ("level_" + std::to_string(level) + ".png"));
    }
    const std::filesystem::path m_shots = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_news";
};

} // namespace

TEST_F(news_screen_test, EveryStoryLevelThatBringsSomethingShowsItInTheNewFeatureBox) {
    const std::string install = VELMORA_INSTALL_DIR;
    set_coding_flag(1);   // the build lays out a plain installation
    auto open_file = [&install](const std::string& name) {
        return std::make_unique<xml_config>((install + "/" + name).c_str());
    };
    const auto common = open_file("content/level/common.xml");
    const auto bonuses = open_file("content/level/bonus.xml");
    const auto artifacts = open_file("content/artifact.xml");
    ASSERT_TRUE(common->is_valid() && bonuses->is_valid() && artifacts->is_valid());
    // Read before any level runs: the game's start sets the coding of its own installation.
    std::vector<news> story(story_levels);
    for (int level = 1; level < story_levels; ++level)
        story[size_t(level)] = news_of(*open_file(level_file(level)), *open_file(level_file(level - 1)), *common, *bonuses, *artifacts);
    int with_news = 0;
    for (int level = 1; level < story_levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const news& expected = story[size_t(level)];
        EXPECT_LE(expected.count, 1) << "a level brings one new thing at a time, here also " << expected.what;
        if (expected.count == 0)
            continue;
        ++with_news;
        SCOPED_TRACE(expected.what);
        ASSERT_TRUE(play_until_box(level)) << log();
        keep(level);
        const std::string text = m_app->get_text_registry()->get_text(expected.text_id.c_str());
        EXPECT_FALSE(text.empty()) << expected.text_id;
        if (expected.second_picture.empty()) {
            EXPECT_EQ(picture(expected.picture_widget), expected.picture);
            EXPECT_EQ(label(feature_text), text);
        } else {
            EXPECT_EQ(picture(first_offer), expected.picture);
            EXPECT_EQ(picture(second_offer), expected.second_picture);
            EXPECT_EQ(label(choice_text), text);
        }
        TearDown();
        SetUp();
    }
    EXPECT_GE(with_news, 25) << "the course brings something new every other level or so";
}
