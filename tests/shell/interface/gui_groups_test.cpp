#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "tests/shell/gui_fixtures.h"

using gui_fixtures::gui_file;
using gui_fixtures::gui_test;

namespace {

// Four screens: 0 the menu (a label and a list), 1 play (a button), 2 an empty overlay,
// 3 a screen with a track that restores the previous one, plus the two message boxes 4 and 5.
const char* const screens =
    "<group_0 widgets_qty=\"2\">\n"
    "  <widget_0 type=\"7\" id=\"100\" x=\"1\" y=\"1\" w=\"10\" h=\"10\"/>\n"
    "  <widget_1 type=\"5\" id=\"52\" fnt=\"font\" w=\"100\" h=\"50\" sb_width=\"10\"/>\n"
    "</group_0>\n"
    "<group_1 track=\"play.ogg\" widgets_qty=\"1\"><widget_0 type=\"1\" id=\"7\" w=\"30\" h=\"10\"/></group_1>\n"
    "<group_2/>\n"
    "<group_3 track=\"bonus.ogg\" restore_track=\"1\"/>\n"
    "<group_4 widgets_qty=\"2\">\n"
    "  <widget_0 type=\"7\" id=\"72012\"/><widget_1 type=\"1\" id=\"72011\"/>\n"
    "</group_4>\n"
    "<group_5 widgets_qty=\"3\">\n"
    "  <widget_0 type=\"7\" id=\"34012\"/><widget_1 type=\"1\" id=\"34011\"/><widget_2 type=\"1\" id=\"34013\"/>\n"
    "</group_5>\n";

const char* const screens_root =
    "groups_qty=\"6\" group_fade_speed=\"0.125\" mb_group_one_button=\"4\" mb_group_two_button=\"5\"";

class gui_groups_test : public gui_test {
protected:
    void SetUp() override {
        gui_test::SetUp();
        host.add_font("font", 12);
    }
    // The screens with the start group 0 shown and faded in.
    gui& load_screens() {
        gui& ui = load(gui_file(screens_root, screens));
        frames(4, 2.0f);
        return ui;
    }
    // Hide and leave the old screen, show and enter the new one.
    static void switch_screen(gui& ui, int from, int to) {
        ui.set_group_visible(from, false);
        ui.set_group_disabled(from, true);
        ui.set_group_visible(to, true);
        ui.set_group_disabled(to, false);
    }
};

} // namespace

TEST_F(gui_groups_test, AShownGroupFadesInAndAHiddenOneFadesOutBeforeItsWidgetsVanish) {
    gui& ui = load_screens();
    const gui_group* menu = ui.get_group_info(0);
    EXPECT_FLOAT_EQ(menu->fade, 1.0f);   // 0.125 per step, 2 steps a frame: 4 frames
    EXPECT_FALSE(menu->showing);

    switch_screen(ui, 0, 1);
    const gui_group* play = ui.get_group_info(1);
    EXPECT_TRUE(ui.get_widget(7)->mVisible);   // visible at once, at fade 0
    EXPECT_FLOAT_EQ(play->fade, 0.0f);
    EXPECT_TRUE(menu->hiding);
    frames(3, 2.0f);
    EXPECT_FLOAT_EQ(play->fade, 0.75f);
    EXPECT_FLOAT_EQ(menu->fade, 0.25f);
    EXPECT_TRUE(ui.get_widget(100)->mVisible);   // still fading out
    EXPECT_TRUE(ui.get_widget_entry(52)->scrollbar->mVisible);
    const int cursor_applications = host.cursor_applications;
    frames(1, 2.0f);
    EXPECT_FLOAT_EQ(play->fade, 1.0f);
    EXPECT_FLOAT_EQ(menu->fade, 0.0f);
    EXPECT_FALSE(menu->hiding);
    EXPECT_FALSE(ui.get_widget(100)->mVisible);
    EXPECT_FALSE(ui.get_widget(52)->mVisible);
    EXPECT_FALSE(ui.get_widget_entry(52)->scrollbar->mVisible);
    EXPECT_EQ(host.cursor_applications, cursor_applications + 1);

    // Shown again while it fades out, a group fades in from where it stands.
    ui.set_group_visible(1, false);
    frames(2, 2.0f);
    ui.set_group_visible(1, true);
    EXPECT_FLOAT_EQ(play->fade, 0.5f);
    frames(1, 2.0f);
    EXPECT_FLOAT_EQ(play->fade, 0.75f);

    // Shown and hidden in one frame: visible until the next update finds the fade at 0.
    ui.set_group_visible(2, true);
    ui.set_group_visible(0, true);
    ui.set_group_visible(0, false);
    EXPECT_TRUE(ui.get_widget(100)->mVisible);
    EXPECT_TRUE(ui.get_group_info(0)->hiding);
    frames(1);
    EXPECT_FALSE(ui.get_widget(100)->mVisible);
}

TEST_F(gui_groups_test, AWidgetThatStartsHiddenWaitsForTheCodeToShowIt) {
    gui& ui = load(gui_file("groups_qty=\"2\" group_fade_speed=\"0.5\" start_group=\"0\"",
        "<group_0 widgets_qty=\"0\"/>\n"
        "<group_1 widgets_qty=\"2\">\n"
        "  <widget_0 type=\"7\" id=\"1\"/>\n"
        "  <widget_1 type=\"7\" id=\"2\" start_hidden=\"1\"/>\n"
        "</group_1>\n"));
    auto usable = [&ui](int id) { return ui.get_widget(id)->mVisible && !ui.get_widget(id)->mDisabled; };
    ui.set_group_visible(1, true);
    ui.set_group_disabled(1, false);
    EXPECT_TRUE(usable(1));
    EXPECT_FALSE(ui.get_widget(2)->mVisible);
    EXPECT_TRUE(ui.get_widget(2)->mDisabled) << "entering leaves it disabled while it is hidden";

    ui.set_widget_visible(2, true);
    ui.set_widget_disabled(2, false);
    ui.set_group_disabled(1, true);
    ui.set_group_disabled(1, false);
    EXPECT_TRUE(usable(2)) << "shown by the code, it is entered like any other";

    // Hidden with its group, it stays away when the group is shown again.
    ui.set_group_visible(1, false);
    frames(2);
    ui.set_group_visible(1, true);
    EXPECT_TRUE(ui.get_widget(1)->mVisible);
    EXPECT_FALSE(ui.get_widget(2)->mVisible);
}

TEST_F(gui_groups_test, TheCurrentGroupsFadeOverrideMovesEveryFadeUnlessTheLastLeftGroupRestrictsIt) {
    gui& ui = load(gui_file("groups_qty=\"4\" group_fade_speed=\"0.1\"",
                            "<group_0 fade_speed_override=\"0.5\"/><group_1/>"
                            "<group_2 fade_override_restrict=\"1\"/><group_3 fade_speed_override=\"0.5\"/>"));
    frames(1, 2.0f);
    EXPECT_FLOAT_EQ(ui.get_group_fade(0), 1.0f);   // 0.5 x 2 in one frame

    // Entering 1 from 0: group 1 has no override of its own, so 0.1 again.
    switch_screen(ui, 0, 1);
    frames(1, 2.0f);
    EXPECT_NEAR(ui.get_group_fade(1), 0.2f, 1e-5);
    EXPECT_NEAR(ui.get_group_fade(0), 0.8f, 1e-5);
    frames(3, 2.0f);
    EXPECT_LT(ui.get_group_fade(1), 1.0f);
    frames(1, 2.0f);
    EXPECT_FLOAT_EQ(ui.get_group_fade(1), 1.0f);   // 0.1 per step, 2 steps a frame: 5 frames

    // Group 3's override is ignored after leaving the restricting group 2 ...
    switch_screen(ui, 1, 2);
    switch_screen(ui, 2, 3);
    frames(1, 2.0f);
    EXPECT_NEAR(ui.get_group_fade(3), 0.2f, 1e-5);
    // ... and holds again once a group without the restriction was left.
    ui.set_group_disabled(1, true);
    ui.set_group_disabled(3, false);
    frames(1, 2.0f);
    EXPECT_FLOAT_EQ(ui.get_group_fade(3), 1.0f);
}

TEST_F(gui_groups_test, EnteringAndLeavingSetTheCurrentGroupTheClockTheWidgetsAndTheMusic) {
    host.game_time = 61000.0f;
    ticks = 123456789;
    gui& ui = load(gui_file(screens_root, screens));
    EXPECT_EQ(ui.get_group(), 0);
    EXPECT_FLOAT_EQ(ui.get_group_info(0)->entry_time, 61000.0f);
    EXPECT_FLOAT_EQ(ui.get_group_info(0)->entry_ticks, 12345678.0f);
    EXPECT_FALSE(ui.get_widget(52)->mDisabled);
    EXPECT_FALSE(ui.get_widget_entry(52)->scrollbar->mDisabled);

    switch_screen(ui, 0, 1);
    EXPECT_EQ(ui.get_group(), 1);
    EXPECT_EQ(ui.get_prev_group(), 0);
    EXPECT_TRUE(ui.get_widget(52)->mDisabled);
    EXPECT_TRUE(ui.get_widget_entry(52)->scrollbar->mDisabled);
    EXPECT_FALSE(ui.get_widget(7)->mDisabled);
    EXPECT_EQ(host.music, "play.ogg");

    // Leaving a group that is not current clears the current group all the same.
    ui.set_group_disabled(2, true);
    EXPECT_EQ(ui.get_group(), -1);
    EXPECT_EQ(ui.get_prev_group(), 1);

    // A group with restore_track gives back the track that played when it was entered.
    ui.set_group_disabled(3, false);
    EXPECT_EQ(host.music, "bonus.ogg");
    ui.set_group_disabled(3, true);
    EXPECT_EQ(host.music, "play.ogg");
    EXPECT_STREQ(ui.get_group_info(3)->remembered_track->c_str(), "");
    EXPECT_EQ(host.music_started, (std::vector<std::string>{"play.ogg", "bonus.ogg", "play.ogg"}));

    // Numbers outside the groups change nothing.
    ui.set_group_disabled(6, false);
    ui.set_group_visible(-1, true);
    EXPECT_EQ(ui.get_group(), -1);
}

TEST_F(gui_groups_test, ButtonsHoldTheirImagesOnlyWhileShown) {
    host.add_image("over", 80, 30);
    host.add_image("face", 160, 30, 1, 2);
    host.add_image("top", 8, 8);
    gui& ui = load(gui_file("groups_qty=\"2\"",
        "<group_0/><group_1 widgets_qty=\"3\">\n"
        "  <widget_0 type=\"1\" id=\"1\" x=\"5\" y=\"6\" w=\"7\" h=\"8\" img_0=\"over\" img_2=\"face\" img_5=\"top\"/>\n"
        "  <widget_1 type=\"1\" id=\"2\" x=\"5\" y=\"6\" w=\"7\" h=\"8\" img_2=\"face\" force_clip=\"1\"/>\n"
        "  <widget_2 type=\"1\" id=\"3\" img_2=\"face\" img_6=\"missing\"/>\n"
        "</group_1>\n"));
    auto* button = static_cast<Sexy::ButtonWidget*>(ui.get_widget(1));
    auto* clipped = static_cast<Sexy::ButtonWidget*>(ui.get_widget(2));

    ui.set_group_visible(1, true);
    EXPECT_EQ(button->mOverImage, host.resource("over").image.get());
    EXPECT_EQ(button->mButtonImage, host.resource("face").image.get());
    EXPECT_EQ(button->mTopImage, host.resource("top").image.get());
    EXPECT_EQ(button->mDownImage, nullptr);
    EXPECT_EQ(button->GetRect(), Sexy::Rect(5, 6, 160, 30));
    EXPECT_EQ(ui.get_widget_entry(1)->w, 80);   // the cel
    EXPECT_EQ(clipped->GetRect(), Sexy::Rect(5, 6, 7, 8));
    EXPECT_EQ(host.refs("face"), 3);

    // Shown again while shown: a button without an over image does not find its others twice.
    ui.set_group_visible(1, true);
    EXPECT_EQ(host.refs("face"), 3);
    EXPECT_EQ(host.refs("over"), 1);

    ui.set_group_visible(1, false);
    frames(1);
    EXPECT_EQ(button->mOverImage, nullptr);
    EXPECT_EQ(button->mButtonImage, nullptr);
    EXPECT_EQ(button->mTopImage, nullptr);
    EXPECT_EQ(host.refs("face"), 0);
    EXPECT_EQ(host.refs("top"), 0);

    // A resource gone meanwhile leaves no stale image behind.
    host.resource("top").available = false;
    ui.set_widget_visible(1, true);
    EXPECT_EQ(button->mTopImage, nullptr);
    EXPECT_EQ(button->mButtonImage, host.resource("face").image.get());
    ui.set_widget_visible(1, false);
}

TEST_F(gui_groups_test, LabelsFindTheirNamedImageWhenShownAndCodeMayRenameIt) {
    host.add_image("news", 120, 60, 2, 3);
    host.add_image("frame", 10, 10);
    gui& ui = load(gui_file("groups_qty=\"2\"",
        "<group_0/><group_1 widgets_qty=\"4\">\n"
        "  <widget_0 type=\"7\" id=\"1\" x=\"3\" y=\"4\" w=\"5\" h=\"6\" img_0=\"news\"/>\n"
        "  <widget_1 type=\"7\" id=\"2\" x=\"3\" y=\"4\" w=\"5\" h=\"6\" img_0=\"news\" force_clip=\"1\"/>\n"
        "  <widget_2 type=\"7\" id=\"3\" x=\"3\" y=\"4\" w=\"5\" h=\"6\" img_0=\" \"/>\n"
        "  <widget_3 type=\"7\" id=\"4\" x=\"3\" y=\"4\" w=\"5\" h=\"6\"/>\n"
        "</group_1>\n"));
    auto* label = static_cast<Sexy::LabelWidget*>(ui.get_widget(1));
    EXPECT_FALSE(ui.is_label_image_shown(1));

    ui.set_group_visible(1, true);
    EXPECT_TRUE(ui.is_label_image_shown(1));
    EXPECT_EQ(label->mImage, host.resource("news").image.get());
    EXPECT_EQ(label->GetRect(), Sexy::Rect(3, 4, 40, 30));
    EXPECT_EQ(ui.get_widget(2)->GetRect(), Sexy::Rect(3, 4, 5, 6));   // force_clip
    EXPECT_FALSE(ui.is_label_image_shown(3));                         // the blank placeholder
    EXPECT_EQ(ui.get_widget(3)->GetRect(), Sexy::Rect(3, 4, 5, 6));

    // A new name is taken at the next show; a label the file gave no image name stays without.
    ui.set_widget_image(3, "frame", true);
    ui.set_widget_image(4, "frame", true);
    ui.set_widget_image_name(1, "frame");
    EXPECT_EQ(label->mImage, host.resource("news").image.get());
    ui.set_group_visible(1, false);
    frames(1);
    EXPECT_EQ(label->mImage, nullptr);
    EXPECT_EQ(host.refs("news"), 0);
    ui.set_group_visible(1, true);
    EXPECT_EQ(label->mImage, host.resource("frame").image.get());
    EXPECT_TRUE(ui.is_label_image_shown(3));
    EXPECT_TRUE(static_cast<Sexy::LabelWidget*>(ui.get_widget(3))->mAdditive);
    EXPECT_FALSE(ui.is_label_image_shown(4));
    EXPECT_FALSE(static_cast<Sexy::LabelWidget*>(ui.get_widget(4))->mAdditive);

    ui.set_label_text(1, "Level 3");
    ui.set_label_text(1, nullptr);
    ui.set_label_text(999, "nowhere");
    EXPECT_EQ(label->GetText(), "Level 3");
    EXPECT_FALSE(ui.is_label_image_shown(999));
}

TEST_F(gui_groups_test, AMessageBoxLeavesTheScreenBelowAndClosingItEntersItAgain) {
    gui& ui = load_screens();
    switch_screen(ui, 0, 1);
    frames(4, 2.0f);

    ui.message_box("Sure?", false, 13);
    EXPECT_EQ(ui.get_group(), 5);
    EXPECT_EQ(ui.get_mb_tag(), 13);
    EXPECT_TRUE(ui.get_widget(7)->mDisabled);        // play is left ...
    EXPECT_TRUE(ui.get_widget(7)->mVisible);         // ... but not hidden
    EXPECT_FALSE(ui.get_group_info(1)->hiding);
    EXPECT_TRUE(ui.get_group_info(5)->showing);
    EXPECT_FALSE(ui.get_widget(34011)->mDisabled);
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(ui.get_widget(34012))->GetText(), "Sure?");

    // A second box while one is open changes nothing.
    ui.message_box("Other", true, 54);
    EXPECT_EQ(ui.get_group(), 5);
    EXPECT_EQ(ui.get_mb_tag(), 13);
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(ui.get_widget(34012))->GetText(), "Sure?");
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(ui.get_widget(72012))->GetText(), "");

    ui.close_message_box(false);
    EXPECT_EQ(ui.get_group(), 1);
    EXPECT_FALSE(ui.get_widget(7)->mDisabled);
    EXPECT_TRUE(ui.get_group_info(5)->hiding);
    EXPECT_EQ(ui.get_mb_tag(), 13);   // kept until the next box

    ui.message_box("Saved", true, -1);
    EXPECT_EQ(ui.get_group(), 4);
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(ui.get_widget(72012))->GetText(), "Saved");
    ui.close_message_box(true);
    EXPECT_EQ(ui.get_group(), 1);
    EXPECT_EQ(ui.get_mb_group_one_button(), 4);
    EXPECT_EQ(ui.get_mb_group_two_button(), 5);
}

TEST_F(gui_groups_test, AWidgetSettlesWhenItsFadeIsAlmostFullOrItsGroupWasEnteredLongAgo) {
    gui& ui = load(gui_file("groups_qty=\"2\" group_fade_speed=\"0.49\" start_group=\"1\"",
        "<group_0 widgets_qty=\"1\"><widget_0 type=\"7\" id=\"1\"/></group_0>\n"
        "<group_1 widgets_qty=\"3\">\n"
        "  <widget_0 type=\"7\" id=\"2\"/>\n"
        "  <widget_1 type=\"7\" id=\"3\" no_fade=\"1\"/>\n"
        "  <widget_2 type=\"7\" id=\"4\" fade_override=\"1\" fade_delay=\"100\" fade_time=\"100\"/>\n"
        "</group_1>\n"));
    const float entered = host.game_time;
    EXPECT_FALSE(ui.is_widget_settled(999));
    EXPECT_FALSE(ui.is_widget_settled(2));
    EXPECT_TRUE(ui.is_widget_settled(3));

    ui.UpdateF(2.0f);   // the fade stands at 0.98 exactly: not yet
    EXPECT_FLOAT_EQ(ui.get_group_fade(1), 0.98f);
    EXPECT_FALSE(ui.is_widget_settled(2));
    ui.UpdateF(1.0f);
    EXPECT_TRUE(ui.is_widget_settled(2));

    // Its own fade-in: settled once 98 of its 100 units have passed after the delay.
    host.game_time = entered + 198.0f;
    EXPECT_FALSE(ui.is_widget_settled(4));
    host.game_time = entered + 198.5f;
    EXPECT_TRUE(ui.is_widget_settled(4));

    // A group whose fade never rose: its widgets settle 30 seconds after it was entered.
    ui.set_group_disabled(0, false);
    ticks += 30000;
    EXPECT_FALSE(ui.is_widget_settled(1));
    ticks += 20;
    EXPECT_TRUE(ui.is_widget_settled(1));
}

TEST_F(gui_groups_test, RemovalDestroysGroupsFromTheFrontAndTheLastAndGivesEverythingBack) {
    host.add_font("f0", 10);
    host.add_font("f1", 10);
    host.add_font("f2", 10);
    host.add_ps("glow", true);
    host.add_image("face", 20, 20);
    load(gui_file("groups_qty=\"3\"",
        "<group_0 ps_qty=\"1\" ps_0=\"glow\" widgets_qty=\"2\">\n"
        "  <widget_0 type=\"7\" id=\"1\" fnt=\"f0\"/><widget_1 type=\"1\" id=\"2\" img_2=\"face\"/>\n"
        "</group_0>\n"
        "<group_1 widgets_qty=\"1\"><widget_0 type=\"5\" id=\"3\" fnt=\"f1\"/></group_1>\n"
        "<group_2 widgets_qty=\"1\"><widget_0 type=\"7\" id=\"4\" fnt=\"f2\"/></group_2>\n"));
    frames(1);
    ASSERT_EQ(host.started("glow").size(), 1u);
    host.releases.clear();

    unload();
    EXPECT_EQ(host.releases, (std::vector<std::string>{"f0", "face", "glow", "f2", "f1"}));
    EXPECT_TRUE(host.started("glow")[0]->stopped);
    EXPECT_FALSE(host.started("glow")[0]->killed);
    // The fixture's teardown checks that the manager is empty and every count is back to 0.
}

TEST_F(gui_groups_test, TheMouseTrailRunsWithTheFirstCursorSetAndFollowsThePointer) {
    host.add_ps("trail", true);
    const std::string file = gui_file("mouse_ps=\"trail\" mouse_ps_sx=\"5\" mouse_ps_sy=\"-3\"", "");

    host.cursor_set = 1;
    load(file);
    EXPECT_FALSE(interface->is_mouse_ps_running());
    unload();

    host.cursor_set = 0;
    gui& ui = load(file);
    ASSERT_TRUE(ui.is_mouse_ps_running());
    gui_fixtures::fake_ps* trail = host.started("trail").back();
    EXPECT_FALSE(trail->kept);
    ui.set_mouse_ps(true);   // runs already: no second trail
    EXPECT_EQ(host.started("trail").size(), 1u);
    ui.move_mouse_ps(100, 200);
    EXPECT_FLOAT_EQ(trail->x, 105.0f);
    EXPECT_FLOAT_EQ(trail->y, 197.0f);
    EXPECT_FALSE(trail->dragged);
    ui.draw_mouse_ps(nullptr);
    EXPECT_EQ(host.ps_draws[trail], 0);

    ui.set_mouse_ps(false);
    EXPECT_FALSE(trail->running);
    ui.move_mouse_ps(1, 1);   // nothing runs: nothing moves
    ui.set_mouse_ps(true);
    EXPECT_TRUE(ui.is_mouse_ps_running());
    unload();
    EXPECT_FALSE(host.started("trail").back()->running);   // the interface's end removes it
}
