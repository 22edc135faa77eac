#include <gtest/gtest.h>

#include <string>

#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/graphics/ImageFont.h"
#include "platform/controls/LabelWidget.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/interface/gui.h"
#include "platform/audio/Mixer.h"
#include "tests/foundation/resource_fixtures.h"
#include "tests/platform/audio_fixtures.h"

using resource_fixtures::font_entry;
using resource_fixtures::image_entry;
using resource_fixtures::particle_entry;

namespace {

// The interface of the game on a real application: its images, fonts and mouse trail come from
// the resource registry and the particle manager.
class gui_app_test : public resource_fixtures::installation_test {
protected:
    resource_entry* loaded(const char* name) {
        resource_entry* entry = m_app->get_resource_registry()->find(name);
        m_app->get_resource_registry()->release(entry);
        return entry;
    }
};

} // namespace

TEST_F(gui_app_test, BuildsTheInterfaceFromTheRegistriesOfTheApplication) {
    write_particles("ps/trail.ps", resource_fixtures::particle_head());
    write_text("content/gui.xml",
               "<?xml version=\"1.0\"?>\n<root groups_qty=\"2\" mouse_ps=\"ps/trail.ps\" mouse_ps_sx=\"2\">\n"
               "  <group_0 widgets_qty=\"2\">\n"
               "    <widget_0 type=\"1\" id=\"6\" x=\"10\" y=\"10\" text=\"ID_PLAY\" fnt=\"font/good.txt\" img_2=\"img/a.png\"/>\n"
               "    <widget_1 type=\"7\" id=\"7\" text=\"ID_PLAY\" fnt=\"font/good.txt\" img_0=\"img/b.png\"/>\n"
               "  </group_0>\n"
               "  <group_1 widgets_qty=\"1\"><widget_0 type=\"7\" id=\"8\" img_0=\"img/c.png\"/></group_1>\n"
               "</root>\n");
    m_app->set_resource_registry(open({{"init", {image_entry("img/a.png"), image_entry("img/b.png"),
        image_entry("img/c.png"), font_entry("font/good.txt"), particle_entry("ps/trail.ps")}}}).release());
    m_app->get_resource_registry()->precache_group("root/init");
    particle_manager& particles = *m_app->get_particle_manager();
    const int templates = particles.get_qty();

    auto* ui = new gui(m_app.get(), nullptr, "content/gui.xml");
    m_app->mWidgetManager->AddWidget(ui);
    auto* button = static_cast<Sexy::ButtonWidget*>(ui->get_widget(6));
    auto* label = static_cast<Sexy::LabelWidget*>(ui->get_widget(7));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(button->mFont, static_cast<Sexy::Font*>(loaded("font/good.txt")->get_font()));
    EXPECT_NE(button->mFont, nullptr);
    EXPECT_EQ(button->mButtonImage, loaded("img/a.png")->get_image());
    EXPECT_EQ(button->GetRect(), Sexy::Rect(10, 10, 4, 2));
    EXPECT_EQ(label->mImage, loaded("img/b.png")->get_image());
    EXPECT_EQ(label->mWindowWidth, 64);
    EXPECT_EQ(loaded("img/a.png")->m_ref_count, 2);   // the registry's and the shown button's
    EXPECT_EQ(loaded("img/c.png")->m_ref_count, 1);   // a hidden label holds none
    ASSERT_TRUE(ui->is_mouse_ps_running());
    EXPECT_EQ(particles.get_qty(), templates + 1);
    ui->move_mouse_ps(30, 40);

    m_app->mWidgetManager->RemoveWidget(ui);
    delete ui;
    for (const char* name : {"img/a.png", "img/b.png", "img/c.png", "font/good.txt", "ps/trail.ps"})
        EXPECT_EQ(loaded(name)->m_ref_count, 1) << name;
    EXPECT_EQ(particles.get_qty(), templates);
}

// A looped group sound on the real mixer: it starts silent when its group becomes current, rises
// by its volume speed every update step to its factor, falls at the same rate once another group
// is current, and stops at silence.
TEST_F(gui_app_test, ALoopedGroupSoundRampsUpAndDownOnTheMixerAndStops) {
    write_text("content/gui.xml",
               "<?xml version=\"1.0\"?>\n<root groups_qty=\"2\">\n  <group_0/>\n"
               "  <group_1 snd_qty=\"1\" snd_0_id=\"4\" snd_0_looped=\"1\" snd_0_volume_speed=\"0.25\"\n"
               "           snd_0_volume_decrease=\"0.5\"/>\n</root>\n");
    // A steady tone, so that every stretch of the loop is as loud as the next.
    ASSERT_TRUE(soundgen::write_ogg(m_root / "snd/loop.ogg",
                                    soundgen::tone(440.0, 0.1, Sexy::Mixer::kRate, 0.5, {0.001, 0.001}), 1,
                                    Sexy::Mixer::kRate));
    m_app->set_resource_registry(open({{"init", {resource_fixtures::sound_entry("snd/loop", 4)}}}).release());
    m_app->get_resource_registry()->precache_group("root/init");
    Sexy::Mixer& mixer = *m_app->GetMixer();

    auto* ui = new gui(m_app.get(), nullptr, "content/gui.xml");
    m_app->mWidgetManager->AddWidget(ui);
    auto enter = [&](int from, int to) {
        ui->set_group_disabled(from, true);
        ui->set_group_visible(to, true);
        ui->set_group_disabled(to, false);
    };
    // One frame of one update step, a little later on the game clock; the loudest sample of the
    // next 20 ms that the mixer plays once the volume has glided to its new value, as a share of
    // the tone's peak.
    auto frame = [&] {
        m_app->set_game_time(m_app->get_game_time() + 1.0f);
        ui->UpdateF(1.0f);
        audio_fixtures::render(mixer, audio_fixtures::ramp_frames);
        return audio_fixtures::peak(audio_fixtures::render(mixer, Sexy::Mixer::kRate / 50 - audio_fixtures::ramp_frames)) /
               (0.5 * 32767);
    };
    enter(0, 1);
    const double rising[] = {0.0, 0.125, 0.25, 0.375, 0.5, 0.5};
    for (double level : rising)
        EXPECT_NEAR(frame(), level, 0.04) << "rising to " << level;
    EXPECT_TRUE(m_app->is_sound_playing(4));

    enter(1, 0);
    const double falling[] = {0.375, 0.25, 0.125, 0.0};
    for (double level : falling)
        EXPECT_NEAR(frame(), level, 0.04) << "falling to " << level;
    EXPECT_TRUE(m_app->is_sound_playing(4)) << "at silence, not yet below it";
    EXPECT_NEAR(frame(), 0.0, 1e-9);
    EXPECT_FALSE(m_app->is_sound_playing(4));
    EXPECT_EQ(mixer.GetPlayingVoiceCount(), 0);

    m_app->mWidgetManager->RemoveWidget(ui);
    delete ui;
}
