#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// The field in play, past its opening, with the freeze and the hints open to the test.
class button_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    void play() {
        m_intro_running = false;
        m_establishing_done = true;
    }
    void freeze(float start, float time) {
        m_freeze_start = start;
        m_freeze_time = time;
    }
    float freeze_alpha() const { return m_freeze_alpha; }
    void set_hints(int n) { m_hint_count = n; }
    void set_hint_scale(float r) { m_hint_scale = r; }
    float hint_scale() const { return m_hint_scale; }
};

// A button of the play group; the hint button holds its label colours.
std::string button(int w, int id, int x, int y, const std::string& more = "") {
    return "    <widget_" + std::to_string(w) + " type=\"1\" id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" fnt=\"font/plain.txt\" img_2=\"btn.png\" " + more + "/>\n";
}

// The play group of the game's screen: menu, hint (at 300, 200), unfreeze, task-stop and skip
// buttons, the last three shown only by the field; every button image 80 × 30.
std::string play_interface() {
    std::string ui = game_fixtures::interface_file();
    const std::string empty = "<group_1 widgets_qty=\"0\">\n";
    const std::string play =
        "<group_1 widgets_qty=\"5\">\n" + button(0, 7, 36, 674) +
        button(1, 1009, 300, 200, "c0_r=\"10\" c0_g=\"20\" c0_b=\"30\" c0_a=\"255\" c1_a=\"128\"") +
        button(2, 1010, 36, 470, "shift_time=\"25\" start_hidden=\"1\"") +
        button(3, 1011, 36, 470, "shift_time=\"50\" start_hidden=\"1\"") + button(4, 1012, 36, 536, "start_hidden=\"1\"");
    ui.replace(ui.find(empty), empty.size(), play);
    return ui;
}

// The hint button's rectangle at a scale of 0, 0.5 and 1: it shrinks into its centre.
struct rect {
    int x, y, w, h;
};
rect hint_rect(float r) {
    return r < 0.25f ? rect{340, 215, 0, 0} : r < 0.75f ? rect{320, 207, 40, 15} : rect{300, 200, 80, 30};
}

class buttons_test : public match3_test {
protected:
    void SetUp() override {
        match3_test::SetUp();
        m_images.push_back({"btn.png", 0xFF3080C0u, 80, 30});
        m_folder.write("content/gui.xml", play_interface());
        m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root cheats=\"0\">\n  <quest_text str_qty=\"0\"/>\n"
                                           "  <subtitres subt_show_time=\"100000\" subt_alpha_time=\"1\"/>\n</root>\n");
        // One task that only times out, after a long while.
        m_folder.write("content/level/task.xml", "<?xml version=\"1.0\"?>\n<root task_qty=\"1\">\n"
                                                 "  <0 type=\"9\" timeout=\"100000\"/>\n</root>\n");
    }
    void TearDown() override {
        win::set_tick_source({});
        match3_test::TearDown();
    }
    // A field of a board without runs on the play screen, at game time 60000, its freeze fading
    // over a second and thawing fast in half a second, its hint button growing by 0.125 a step.
    std::unique_ptr<button_field> field(const std::string& level_more = "", const std::string& level_children = "") {
        if (!m_app)
            start(true);
        m_app->set_game_time(60000.0f);
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes(level_more),
                                             level_children);
        const auto c = match3_fixtures::tree(
            "content/level/common.xml",
            match3_fixtures::common_attributes("m_hint_r=\"200\" m_hint_g=\"200\" m_hint_b=\"200\" "
                                               "m_hint_scale_speed=\"0.125\" task_config=\"content/level/task.xml\""),
            "  <bricks m_chained_per_brick=\"4\" m_freezed_per_brick=\"4\" m_freezed_fx_time=\"100\" "
            "m_freezed_fast_unfreeze_time=\"50\"" + match3_fixtures::brick_colours);
        enter(1);
        auto f = std::make_unique<button_field>(m_app.get(), l.get(), c.get(), false);
        match3_fixtures::lay(*f, {"2345", "4523", "2345", "4523"});
        f->play();
        return f;
    }
    void frames(button_field& f, int n, float steps = 1.0f) {
        for (int i = 0; i < n; ++i) {
            m_app->set_game_time(m_app->get_game_time() + steps);
            f.update(steps);
        }
    }
    gui* ui() const { return game()->get_gui(); }
    gui_entry* entry(int id) const { return ui()->get_widget_entry(id); }
    Sexy::ButtonWidget* button_widget(int id) const { return static_cast<Sexy::ButtonWidget*>(entry(id)->widget); }
    bool shown(int id) const { return entry(id)->widget->mVisible && !entry(id)->widget->mDisabled; }
    bool hidden(int id) const { return !entry(id)->widget->mVisible && entry(id)->widget->mDisabled; }
    // A subtitle at its full strength.
    void show_subtitle() {
        game()->set_subtitle("Moon Gate");
        m_app->set_game_time(m_app->get_game_time() + 2.0f);
        game()->update_subtitle(1.0f);
        ASSERT_FLOAT_EQ(game()->get_subtitle_fade(), 1.0f);
    }
};

} // namespace

TEST_F(buttons_test, AFrozenBoardHoldsTheClockAndTheButtonsAndOffersTheUnfreezeButton) {
    auto f = field();
    f->set_hints(1);
    show_subtitle();
    frames(*f, 10);   // the hint button has grown in
    EXPECT_TRUE(hidden(1010)) << "the screen alone never shows the unfreeze button";
    EXPECT_TRUE(hidden(1011));
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), 1.0f);
    const float left = f->get_time_left();

    // A freeze of ten seconds, started now: its frost fades in over a second.
    f->freeze(m_app->get_game_time(), 1000.0f);
    frames(*f, 1);
    EXPECT_TRUE(f->is_frozen());
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 0.01f);
    EXPECT_TRUE(entry(7)->widget->mDisabled);
    EXPECT_TRUE(entry(1009)->widget->mDisabled) << "disabled although a hint is held";
    EXPECT_FLOAT_EQ(float(button_widget(7)->mOverlayFade), 0.01f);
    EXPECT_FLOAT_EQ(float(button_widget(1009)->mOverlayFade), 0.01f);
    // The unfreeze button fades in by one 25th a frame, and the subtitle gives way to it.
    EXPECT_TRUE(shown(1010));
    EXPECT_NEAR(entry(1010)->alpha_factor, 0.04f, 1e-6f);
    EXPECT_NEAR(game()->get_subtitle_alpha(), 0.96f, 1e-6f);
    frames(*f, 49);
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 0.5f);
    EXPECT_FLOAT_EQ(entry(1010)->alpha_factor, 1.0f);
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), 0.0f);
    EXPECT_TRUE(hidden(1011)) << "no task: the task-stop button stays away";
    EXPECT_FLOAT_EQ(f->get_time_left(), left) << "the level clock stands still";

    // The last second fades the frost out; then the board, its buttons and its clock go on.
    frames(*f, 900, 1.0f);
    EXPECT_TRUE(f->is_frozen());
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 0.5f);
    frames(*f, 50);
    EXPECT_FALSE(f->is_frozen());
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 0.0f);
    EXPECT_FALSE(entry(7)->widget->mDisabled);
    EXPECT_FALSE(entry(1009)->widget->mDisabled);
    EXPECT_FLOAT_EQ(float(button_widget(7)->mOverlayFade), 0.0f);
    EXPECT_FLOAT_EQ(f->get_time_left(), left - 1.0f) << "the frame that ends the freeze counts";
    frames(*f, 25);
    EXPECT_TRUE(hidden(1010));
    EXPECT_FLOAT_EQ(entry(1010)->alpha_factor, 0.0f);
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), 1.0f);
    EXPECT_FLOAT_EQ(f->get_time_left(), left - 26.0f);
}

TEST_F(buttons_test, AFastUnfreezeThawsInHalfASecondOfRealTimeWhateverTheGameSpeed) {
    auto f = field();
    // Real time stands still unless the test moves it (the headless clock is set aside).
    uint32_t ticks = 1000000;
    win::set_tick_source([&ticks] { return ticks; });
    f->freeze(m_app->get_game_time(), 100000.0f);
    frames(*f, 30, 10.0f);   // fully frozen, the unfreeze button standing
    ASSERT_FLOAT_EQ(f->freeze_alpha(), 1.0f);
    ASSERT_TRUE(shown(1010));
    g_array<match3_cell>& cells = f->cells();
    for (int i = 0; i < cells.size(); ++i) {
        // Long frozen, for as long again: the ice stands whole until the thaw.
        cells[i].frozen = true;
        cells[i].freeze_start = m_app->get_game_time() - 100000.0f;
        cells[i].freeze_time = 200000.0f;
        for (int k = 0; k < 4; ++k)
            (*cells[i].freeze_layers)[k] = 1.0f;
    }

    f->fast_unfreeze();
    frames(*f, 20, 10.0f);   // two seconds of game time in no real time
    EXPECT_TRUE(f->is_frozen());
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 1.0f);
    EXPECT_FLOAT_EQ((*cells[5].freeze_layers)[0], 1.0f);
    EXPECT_LT(entry(1010)->alpha_factor, 1.0f) << "the pressed button goes";

    // A quarter of a second: half the strength. A second press does not start the thaw again.
    ticks += 250;
    f->fast_unfreeze();
    frames(*f, 1, 10.0f);
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 0.5f);
    EXPECT_FLOAT_EQ((*cells[5].freeze_layers)[2], 0.5f);
    EXPECT_FLOAT_EQ((*cells[5].freeze_layers)[3], 1.0f) << "only the first three layers thaw";

    // Half a second: the freeze is over, every brick free of ice.
    ticks += 250;
    frames(*f, 1, 10.0f);
    EXPECT_FALSE(f->is_frozen());
    EXPECT_FLOAT_EQ(f->freeze_alpha(), 0.0f);
    for (int i = 0; i < cells.size(); ++i) {
        EXPECT_FALSE(cells[i].frozen) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ((*cells[i].freeze_layers)[k], 0.0f) << i;
    }
    frames(*f, 30);
    EXPECT_FALSE(f->is_frozen()) << "the freeze does not come back";
    EXPECT_TRUE(hidden(1010));
}

TEST_F(buttons_test, TheHintButtonShrinksIntoItsCentreOnlyWithoutHintsOnANormalLevel) {
    struct hint_case {
        const char* name;
        const char* level;
        const char* children;
        int hints;
        float start_scale;
        float half_way;   // scale after four steps
        bool disabled;
        bool blends;      // the label colour runs from the empty colour to the button's own
    };
    const char* override_children =
        "  <gui_override m_gui_override=\"1\" m_go_btn_hint_image_name_2=\"btn.png\" "
        "m_go_btn_menu_image_name_2=\"btn.png\"/>\n";
    const hint_case cases[] = {
        {"normal level, no hint", "", "", 0, 1.0f, 0.5f, true, true},
        {"normal level, a hint held", "", "", 1, 0.0f, 0.5f, false, true},
        {"puzzle level, no hint", "m_puzzle_mode=\"1\"", "", 0, 0.0f, 0.5f, false, true},
        {"interface override, no hint", "", override_children, 0, 0.0f, 0.5f, false, false},
    };
    for (const hint_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = field(c.level, c.children);
        f->set_hints(c.hints);
        f->set_hint_scale(c.start_scale);
        for (float r : {c.half_way, 1.0f - c.start_scale}) {
            frames(*f, 4);
            EXPECT_FLOAT_EQ(f->hint_scale(), r);
            const rect want = hint_rect(r);
            const gui_entry* e = entry(1009);
            EXPECT_EQ(e->x, want.x);
            EXPECT_EQ(e->y, want.y);
            EXPECT_EQ(e->w, want.w);
            EXPECT_EQ(e->h, want.h);
            EXPECT_EQ(e->widget->mDisabled, c.disabled);
            EXPECT_FLOAT_EQ(e->alpha_factor, r < 0.5f ? 0.5f : r);
            const Sexy::Color label = button_widget(1009)->GetColor(0);
            const Sexy::Color highlit = button_widget(1009)->GetColor(1);
            const int red = c.blends ? int((1.0f - r) * 200.0f + r * 10.0f) : 10;
            EXPECT_EQ(label.mRed, red);
            EXPECT_EQ(highlit.mRed, red);
            EXPECT_EQ(label.mBlue, c.blends ? int((1.0f - r) * 200.0f + r * 30.0f) : 30);
            EXPECT_EQ(label.mAlpha, 255);
            EXPECT_EQ(highlit.mAlpha, 128) << "each colour keeps its own alpha";
        }
        f.reset();
        EXPECT_EQ(entry(1009)->x, 300) << "the button goes back where it was";
    }
}

TEST_F(buttons_test, TheSkipButtonStandsOnPuzzleLevelsAndTheTaskButtonWaitsForTheUnfreezeButton) {
    auto normal = field();
    frames(*normal, 3);
    EXPECT_TRUE(hidden(1012));
    EXPECT_TRUE(hidden(1011));
    normal.reset();

    auto puzzle = field("m_puzzle_mode=\"1\"");
    frames(*puzzle, 1);
    EXPECT_TRUE(shown(1012));
    EXPECT_FLOAT_EQ(entry(1012)->alpha_factor, 1.0f);
    // A subtitle fades the skip button, which still takes clicks.
    show_subtitle();
    frames(*puzzle, 1);
    EXPECT_TRUE(shown(1012));
    EXPECT_FLOAT_EQ(entry(1012)->alpha_factor, 0.0f);

    // A task that starts during a freeze: its button waits until the unfreeze button has gone,
    // then fades in by one 50th a frame; subtitles stay away while it runs.
    puzzle->freeze(m_app->get_game_time(), 200.0f);
    frames(*puzzle, 25);
    puzzle->get_task()->start(0);
    for (int i = 0; i < 60; ++i) {
        frames(*puzzle, 1);
        EXPECT_TRUE(hidden(1011)) << i;
    }
    frames(*puzzle, 120);   // the freeze is over and its button on its way out
    EXPECT_FALSE(puzzle->is_frozen());
    frames(*puzzle, 25);
    EXPECT_TRUE(shown(1011));
    EXPECT_FLOAT_EQ(entry(1011)->alpha_factor, 1.0f);
    EXPECT_FLOAT_EQ(game()->get_subtitle_alpha(), 0.0f);
    puzzle->get_task()->stop(false);
    frames(*puzzle, 1);
    EXPECT_NEAR(entry(1011)->alpha_factor, 0.98f, 1e-6f);
}

TEST_F(buttons_test, AThawOfNoLengthTakesAHundredthOfASecondAndSaysSo) {
    start(true);
    m_app->set_game_time(60000.0f);
    const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
    const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(),
                                         match3_fixtures::bricks_element);
    enter(1);
    button_field f(m_app.get(), l.get(), c.get(), false);
    f.play();
    EXPECT_NE(log().find("root/bricks/m_freezed_fast_unfreeze_time is below 1, 1 is used"), std::string::npos);
    uint32_t ticks = 5000;
    win::set_tick_source([&ticks] { return ticks; });
    f.freeze(m_app->get_game_time(), 100000.0f);
    frames(f, 1);
    f.fast_unfreeze();
    frames(f, 1);
    EXPECT_TRUE(f.is_frozen());
    EXPECT_FLOAT_EQ(f.freeze_alpha(), 1.0f) << "no division by nothing";
    ticks += 10;
    frames(f, 1);
    EXPECT_FALSE(f.is_frozen());
}
