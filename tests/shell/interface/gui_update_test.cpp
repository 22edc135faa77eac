#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/animation/anim.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "tests/shell/gui_fixtures.h"

using gui_fixtures::fake_ps;
using gui_fixtures::gui_file;
using gui_fixtures::gui_test;

namespace {

class gui_update_test : public gui_test {
protected:
    // Loads the file with an empty start group 0, then enters `group` (shown) at game time 0 of
    // its clock.
    gui& load_and_enter(const std::string& root, const std::string& groups, int group) {
        gui& ui = load(gui_file(root, "<group_0/>" + groups));
        ui.set_group_visible(0, false);
        ui.set_group_disabled(0, true);
        ui.set_group_visible(group, true);
        ui.set_group_disabled(group, false);
        m_entered = host.game_time;
        return ui;
    }
    // One frame of one update step at `t` game-clock units after the group was entered.
    void frame_at(float t) {
        host.game_time = m_entered + t;
        interface->UpdateF(1.0f);
    }

private:
    float m_entered = 0.0f;
};

} // namespace

TEST_F(gui_update_test, GroupSystemsStartAfterTheirDelayAndStopWithTheirGroup) {
    host.add_ps("burst");
    host.add_ps("glow", true);
    host.add_ps("smoke", true);
    gui& ui = load_and_enter("groups_qty=\"3\"",
        "<group_1 ps_qty=\"4\" ps_0=\"burst\" ps_0_x=\"10\" ps_0_y=\"20\" ps_0_act_delay=\"30\" ps_0_act_once=\"1\"\n"
        "  ps_1=\"glow\" ps_1_act_once=\"1\" ps_1_auto_stop=\"1\" ps_1_auto_stop_delay=\"50\"\n"
        "  ps_2=\"smoke\" ps_2_auto_kill_pars=\"1\" ps_3=\"burst\" ps_3_act_delay=\"100\"/>\n"
        "<group_2/>\n", 1);

    frame_at(30);
    EXPECT_TRUE(host.started("burst").empty());   // not before its delay has passed
    frame_at(31);
    ASSERT_EQ(host.started("burst").size(), 1u);
    EXPECT_FLOAT_EQ(host.started("burst")[0]->x, 10.0f);
    EXPECT_FLOAT_EQ(host.started("burst")[0]->y, 20.0f);
    ASSERT_EQ(host.started("smoke").size(), 1u);
    EXPECT_TRUE(host.started("smoke")[0]->kept);
    frame_at(32);
    EXPECT_EQ(host.started("burst").size(), 1u);   // once per showing
    EXPECT_EQ(host.started("glow").size(), 1u);    // runs: not started again

    // auto_stop lets the particles live out their lives.
    fake_ps* glow = host.started("glow")[0];
    frame_at(50);
    EXPECT_FALSE(glow->stopped);
    frame_at(51);
    EXPECT_TRUE(glow->stopped);
    EXPECT_FALSE(glow->killed);
    frame_at(52);
    EXPECT_EQ(host.started("glow").size(), 1u);

    // An effect that hands no system back plays on its own: without act_once too it starts
    // once per showing, not once per frame.
    frame_at(101);
    frame_at(102);
    frame_at(103);
    EXPECT_EQ(host.started("burst").size(), 2u);

    // Hiding the group stops its systems; a kept one loses its keep and its particles.
    fake_ps* smoke = host.started("smoke")[0];
    ui.set_group_visible(1, false);
    frame_at(200);
    EXPECT_TRUE(smoke->stopped);
    EXPECT_TRUE(smoke->killed);
    EXPECT_FALSE(smoke->kept);
    smoke->running = false;   // the particle manager frees it now

    // Shown again, a group starts its act_once systems anew.
    ui.set_group_visible(1, true);
    frame_at(201);
    EXPECT_EQ(host.started("glow").size(), 2u);
    EXPECT_EQ(host.started("smoke").size(), 2u);
    EXPECT_EQ(host.started("burst").size(), 4u) << "both effects that play alone, once each";
}

TEST_F(gui_update_test, TheMapDrivesGroupSystemsByNumber) {
    host.add_ps("hero", true, 4, 6);
    gui& ui = load(gui_file("groups_qty=\"2\"", "<group_0/><group_1 ps_qty=\"1\" ps_0=\"hero\" ps_0_x=\"7\" ps_0_y=\"8\"/>"));
    EXPECT_EQ(ui.get_group_ps_qty(1), 1);
    EXPECT_EQ(ui.get_group_ps_qty(9), 0);

    ui.start_group_ps(1, 0);
    ui.start_group_ps(1, 0);
    ASSERT_EQ(host.started("hero").size(), 1u);
    fake_ps* hero = host.started("hero")[0];
    EXPECT_FLOAT_EQ(hero->x, 11.0f);   // its position plus the resource's offset
    ui.move_group_ps(1, 0, 100, 50, true, 2.0f);
    EXPECT_FLOAT_EQ(hero->x, 108.0f);
    EXPECT_FLOAT_EQ(hero->y, 62.0f);
    EXPECT_TRUE(hero->dragged);
    ui.stop_group_ps(1, 0, true);
    EXPECT_TRUE(hero->killed);
    ui.start_group_ps_at(1, 0, 300, 400);
    ASSERT_EQ(host.started("hero").size(), 2u);
    EXPECT_FLOAT_EQ(host.started("hero")[1]->y, 406.0f);
    ui.stop_group_ps(1, 0, false);

    // Numbers outside the groups and their systems do nothing.
    ui.start_group_ps(1, 1);
    ui.start_group_ps(2, 0);
    ui.stop_group_ps(-1, 0, true);
    ui.move_group_ps(1, -1, 0, 0, false, 1.0f);
    ui.set_group_sound_id(1, 0, 5);
    EXPECT_EQ(host.started("hero").size(), 2u);
}

TEST_F(gui_update_test, SoundsPlayOncePerShowingAndLoopsFollowWhetherTheirGroupIsCurrent) {
    gui& ui = load_and_enter("groups_qty=\"3\"",
        "<group_1 snd_qty=\"2\" snd_0_id=\"5\" snd_0_play_delay=\"20\"\n"
        "  snd_1_id=\"6\" snd_1_play_delay=\"20\" snd_1_looped=\"1\" snd_1_volume_speed=\"0.02\" snd_1_volume_decrease=\"0.5\"/>\n"
        "<group_2/>\n", 1);

    frame_at(20);
    EXPECT_TRUE(host.sounds.empty());
    frame_at(21);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"play 5 +0", "play 6 +0 looped"}));
    EXPECT_FLOAT_EQ(host.volumes[6], 0.0f);
    for (int i = 0; i < 25; ++i)
        frame_at(22.0f + float(i));
    EXPECT_NEAR(host.volumes[6], 0.25f, 1e-4);   // half way up: 0.5 of the 0.5 factor
    for (int i = 0; i < 40; ++i)
        frame_at(50.0f + float(i));
    EXPECT_FLOAT_EQ(host.volumes[6], 0.5f);
    EXPECT_EQ(host.sounds.size(), 2u);   // nothing plays twice while the group stays current

    // A group laid over it: the loop fades at the same rate and stops at 0.
    ui.set_group_disabled(1, true);
    ui.set_group_visible(2, true);
    ui.set_group_disabled(2, false);
    for (int i = 0; i < 49; ++i)
        frame_at(100.0f + float(i));
    EXPECT_GT(host.volumes[6], 0.0f);
    frame_at(150);
    frame_at(151);
    EXPECT_FLOAT_EQ(host.volumes[6], 0.0f);
    EXPECT_EQ(host.sounds.back(), "stop 6");

    // Entered again without a new showing, the one-shot stays played and the stopped loop
    // starts again.
    ui.set_group_disabled(1, false);
    frame_at(200);
    EXPECT_EQ(host.sounds.back(), "play 6 +0 looped");
    EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), "play 5 +0"), 1);
    ui.set_group_sound_id(1, 0, 9);
    ui.set_group_visible(1, true);
    frame_at(300);
    EXPECT_EQ(host.sounds[host.sounds.size() - 2], "play 9 +0");
}

TEST_F(gui_update_test, AutomaticActionsSwitchGroupsOnceTheirDelayHasPassed) {
    host.add_ps("confetti", true);
    std::string groups;
    for (int g = 1; g < 25; ++g)
        groups += "<group_" + std::to_string(g) + "/>";
    const std::string root = "groups_qty=\"25\" group_fade_speed=\"0.1\"";
    auto with = [&](int g, const std::string& keys) {
        std::string file = groups;
        const std::string plain = "<group_" + std::to_string(g) + "/>";
        file.replace(file.find(plain), plain.size(), "<group_" + std::to_string(g) + " " + keys + "/>");
        return file;
    };

    // 1: after the delay, to the parameter's group, at normal game speed.
    gui* ui = &load_and_enter(root, with(3, "auto_action_type=\"1\" auto_action_delay=\"300\" auto_action_param_0=\"0\""), 3);
    host.game_speed = 2.0f;
    frame_at(300);
    EXPECT_EQ(ui->get_group(), 3);
    frame_at(301);
    EXPECT_EQ(ui->get_group(), 0);
    EXPECT_FALSE(ui->get_group_info(3)->showing);
    EXPECT_FLOAT_EQ(ui->get_group_fade(3), 0.0f);   // hidden: it had risen to 0.1
    EXPECT_TRUE(ui->get_group_info(0)->showing);
    EXPECT_FLOAT_EQ(host.game_speed, 1.0f);
    unload();

    // 1 in group 22 goes to the game widget's pending group and leaves the speed alone.
    game.pending_group = 24;
    ui = &load_and_enter(root, with(22, "auto_action_type=\"1\" auto_action_param_0=\"0\""), 22);
    host.game_speed = 2.0f;
    frame_at(1);
    EXPECT_EQ(ui->get_group(), 24);
    EXPECT_TRUE(ui->get_group_info(24)->showing);
    EXPECT_EQ(game.pending_group, -1);
    EXPECT_FLOAT_EQ(host.game_speed, 2.0f);
    frame_at(2);
    EXPECT_EQ(ui->get_group(), 24);   // the left group's action does not fire again
    unload();

    // 2 loads the next level, enters the target unshown and then tests the score.
    ui = &load_and_enter(root, with(19, "auto_action_type=\"2\" auto_action_param_0=\"1\""), 19);
    frame_at(1);
    EXPECT_EQ(ui->get_group(), 1);
    EXPECT_FALSE(ui->get_group_info(1)->showing);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"load_next_level", "check_hiscore"}));
    unload();
    game.calls.clear();
    game.activate_map = true;   // a level that opens the map first: no score test
    load_and_enter(root, with(19, "auto_action_type=\"2\" auto_action_param_0=\"1\""), 19);
    frame_at(1);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"load_next_level"}));
    unload();
    // A level that does not load: the game widget has shown another screen, which stays.
    game.calls.clear();
    game.loads = false;
    ui = &load_and_enter(root, with(19, "auto_action_type=\"2\" auto_action_param_0=\"1\""), 19);
    frame_at(1);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"load_next_level"}));
    EXPECT_EQ(ui->get_group(), 19) << "the target is not entered";
    game.loads = true;
    unload();

    // 3 kills the particles of the group's systems before it switches.
    ui = &load_and_enter(root, with(6, "ps_qty=\"1\" ps_0=\"confetti\" auto_action_type=\"3\" "
                                                 "auto_action_delay=\"10\" auto_action_param_0=\"2\""), 6);
    frame_at(1);
    ASSERT_EQ(host.started("confetti").size(), 1u);
    frame_at(11);
    EXPECT_TRUE(host.started("confetti")[0]->killed);
    EXPECT_EQ(ui->get_group(), 2);
}

TEST_F(gui_update_test, OpacityFollowsTheFadesThePulseAndTheWidgetsOwnFactor) {
    ticks = 5000;   // tick count / 10 = 500
    gui& ui = load_and_enter("groups_qty=\"2\" group_fade_speed=\"0.01\" overbright_max_alpha=\"0.4\" "
                             "overbright_sin_alpha_speed=\"0.003\" overbright_delay=\"20\"",
        "<group_1 widgets_qty=\"5\">\n"
        "  <widget_0 type=\"7\" id=\"1\"/>\n"
        "  <widget_1 type=\"7\" id=\"2\" fade_override=\"1\" fade_delay=\"10\" fade_time=\"40\"/>\n"
        "  <widget_2 type=\"7\" id=\"3\" no_fade=\"1\" fadeout=\"1\" fadeout_time=\"1\"/>\n"
        "  <widget_3 type=\"1\" id=\"4\" fadeout=\"1\" fadeout_delay=\"200\" fadeout_time=\"50\" fade_override=\"1\"/>\n"
        "  <widget_4 type=\"7\" id=\"5\" fade_override=\"1\" sin_alpha=\"1\" sin_alpha_speed=\"0.002\" sin_alpha_phase=\"0.5\"/>\n"
        "</group_1>\n", 1);

    frame_at(30);
    EXPECT_NEAR(ui.get_widget(1)->mOpacity, 0.01, 1e-6);   // the group's fade after one step
    EXPECT_NEAR(ui.get_widget(2)->mOpacity, 0.5, 1e-6);    // (30 - 10) / 40
    EXPECT_DOUBLE_EQ(ui.get_widget(3)->mOpacity, 1.0);
    EXPECT_NEAR(ui.get_widget(5)->mOpacity, std::fabs(std::sin(500.0 * 0.002 + 0.5)), 1e-5);

    // The own fade-out: from 200 to 250 after entering.
    gui_entry* fading = ui.get_widget_entry(4);
    frame_at(199);
    EXPECT_DOUBLE_EQ(ui.get_widget(4)->mOpacity, 1.0);
    EXPECT_FALSE(fading->fading_out);
    frame_at(225);
    EXPECT_NEAR(ui.get_widget(4)->mOpacity, 0.5, 1e-6);
    EXPECT_TRUE(fading->fading_out);
    fading->alpha_factor = 0.5f;
    frame_at(240);
    EXPECT_NEAR(ui.get_widget(4)->mOpacity, 0.1, 1e-5);
    frame_at(260);
    EXPECT_DOUBLE_EQ(ui.get_widget(4)->mOpacity, 0.0);

    // The shimmer of enabled widgets, after the delay; disabled ones have none.
    EXPECT_NEAR(ui.get_widget(1)->mHighlightLevel, 0.4 * std::sin(500.0 * 0.003), 1e-6);
    ui.set_widget_disabled(1, true);
    frame_at(261);
    EXPECT_DOUBLE_EQ(ui.get_widget(1)->mHighlightLevel, 0.0);
    frame_at(10);   // before the delay
    EXPECT_DOUBLE_EQ(ui.get_widget(2)->mHighlightLevel, 0.0);

    // While its group hides, a widget with its own fade-in follows the group's fade.
    ui.set_group_visible(1, false);
    frame_at(300);
    EXPECT_NEAR(ui.get_widget(2)->mOpacity, ui.get_group_fade(1), 1e-6);
}

TEST_F(gui_update_test, AListsScrollBarFadesWithItsGroup) {
    host.add_font("font", 10);
    gui& ui = load_and_enter("groups_qty=\"2\" group_fade_speed=\"0.25\"",
        "<group_1 widgets_qty=\"1\"><widget_0 type=\"5\" id=\"6\" fnt=\"font\" w=\"50\" h=\"50\" sb_width=\"8\"/></group_1>", 1);
    frame_at(1);
    const Sexy::ScrollbarWidget* bar = ui.get_widget_entry(6)->scrollbar;
    EXPECT_DOUBLE_EQ(bar->mOpacity, 0.25);
    EXPECT_DOUBLE_EQ(bar->mUpButton->mOpacity, 0.25);
    EXPECT_DOUBLE_EQ(bar->mDownButton->mOpacity, 0.25);
}

TEST_F(gui_update_test, ButtonsAndLabelsSlideAndGrowFromTheirOffsetsToTheirRestRectangle) {
    gui& ui = load_and_enter("groups_qty=\"2\"",
        "<group_1 widgets_qty=\"2\">\n"
        "  <widget_0 type=\"1\" id=\"1\" x=\"300\" y=\"100\" w=\"80\" h=\"20\" shift_delay=\"50\" shift_time=\"100\"\n"
        "    sx=\"-200\" sy=\"10\" shift_out=\"1\" shift_out_delay=\"300\" shift_out_time=\"100\"/>\n"
        "  <widget_1 type=\"7\" id=\"2\" x=\"10\" y=\"10\" w=\"100\" h=\"50\" scale_in_time=\"40\" scale_in_w=\"-100\"\n"
        "    scale_in_h=\"-50\" scale_out=\"0.5\" scale_out_delay=\"100\" scale_out_time=\"20\"/>\n"
        "</group_1>\n", 1);
    struct slide_case { float t; int x, y; };
    const slide_case slide[] = {
        {0, 100, 110}, {50, 100, 110}, {100, 200, 105}, {150, 300, 100}, {250, 300, 100},
        {350, 200, 105}, {400, 100, 110}, {500, 100, 110},
    };
    for (const auto& c : slide) {
        frame_at(c.t);
        EXPECT_EQ(ui.get_widget(1)->mX, c.x) << c.t;
        EXPECT_EQ(ui.get_widget(1)->mY, c.y) << c.t;
        EXPECT_EQ(ui.get_widget(1)->mWidth, 80) << c.t;
    }
    struct grow_case { float t; int w, h; };
    const grow_case grow[] = {{0, 0, 0}, {10, 25, 12}, {40, 100, 50}, {100, 100, 50}, {110, 50, 25}, {130, 0, 0}};
    for (const auto& c : grow) {
        frame_at(c.t);
        EXPECT_EQ(ui.get_widget(2)->mWidth, c.w) << c.t;
        EXPECT_EQ(ui.get_widget(2)->mHeight, c.h) << c.t;
    }

    // A rest rectangle changed from outside takes effect in the next frame, shown or not.
    ui.set_group_visible(1, false);
    frame_at(140);
    ui.get_widget_entry(2)->x += 4096;
    frame_at(141);
    EXPECT_EQ(ui.get_widget(2)->mX, 4106);
}

TEST_F(gui_update_test, LabelsPlayTheAnimationOfTheirImage) {
    host.add_image("strip", 40, 10, 1, 4).animation->set_speed(0.05f);
    anim& wave = *host.add_image("wave", 40, 10, 1, 4).animation;
    wave.set_type(anim::loop_forward);
    wave.set_speed(0.3f);
    wave.set_shift_speed(1.0f, 0.5f);
    wave.set_shift_max(10.0f, 4.0f);
    wave.set_rotation(0.01f, 5.0f, 6.0f);
    host.add_image("dice", 40, 10, 1, 4).animation->set_type(anim::loop_forward);
    gui& ui = load_and_enter("groups_qty=\"2\"",
        "<group_1 widgets_qty=\"3\">\n"
        "  <widget_0 type=\"7\" id=\"1\" img_0=\"strip\" restani=\"1\" restani_delay=\"100\"/>\n"
        "  <widget_1 type=\"7\" id=\"2\" img_0=\"wave\" m_fade_anim=\"1\" m_fade_anim_perc_speed=\"0.5\"/>\n"
        "  <widget_2 type=\"7\" id=\"3\" img_0=\"dice\" m_rand_anim=\"1\"/>\n"
        "</group_1>\n", 1);
    auto* strip = static_cast<Sexy::LabelWidget*>(ui.get_widget(1));
    auto* label = static_cast<Sexy::LabelWidget*>(ui.get_widget(2));
    auto* dice = static_cast<Sexy::LabelWidget*>(ui.get_widget(3));

    // The restarted animation holds its first cel until just after its delay, then plays once.
    int last_held = 0;
    for (int t = 0; t <= 250; ++t) {
        frame_at(float(t));
        if (t <= 103)
            last_held = std::max(last_held, strip->mCel);
        if (t == 80) {
            // The looping label shows its image's cel with the previous one fading out, moved
            // and turned as the animation says.
            const float now = host.game_time;
            EXPECT_EQ(label->mCel, wave.get_frame(now));
            EXPECT_TRUE(label->mCrossFade);
            EXPECT_EQ(label->mPrevCel, wave.get_prev_frame());
            EXPECT_NEAR(label->mCrossFadeBlend, std::clamp((1.0 - wave.get_frame_frac()) / 0.5, 0.0, 1.0), 1e-6);
            EXPECT_EQ(label->mOffsetX, wave.get_x(now));
            EXPECT_EQ(label->mOffsetY, wave.get_y(now));
            EXPECT_DOUBLE_EQ(label->mAngle, wave.get_angle(now));
            EXPECT_EQ(label->mRotCenterX, 5);
            EXPECT_EQ(label->mRotCenterY, 6);
            EXPECT_EQ(dice->mCel, host.resource("dice").animation->get_rand_frame());
            EXPECT_FALSE(dice->mCrossFade);
        }
        if (t == 140) {
            EXPECT_GT(strip->mCel, 0);
        }
    }
    EXPECT_EQ(last_held, 0);
    EXPECT_EQ(strip->mCel, 3);   // once through, it stays on its last cel
    EXPECT_EQ(host.resource("strip").animation->get_type(), anim::once_forward);
}
