// Fixtures of the options and profiles screens' tests: the game widget's test application with
// an interface that holds those screens' real widgets (check boxes, sliders, the profile list,
// the name field, both message boxes), their texts and images, and a profile file of chosen
// players.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_fixtures.h"
#include "platform/controls/Checkbox.h"
#include "platform/controls/EditWidget.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/audio/Mixer.h"
#include "platform/controls/Slider.h"
#include "tools/soundgen/sound_synth.h"

namespace screens_fixtures {

// The interface: groups 0 to 40; 0 the menu with the welcome label, 2 the in-game menu, 5 the
// options with their six check boxes and two sliders, 8 the profiles with list 52, 9 the name
// entry with edit 63 (at most 24 characters), 21 the two-button and 31 the one-button box, 26
// the tutorial overlay's check box.
inline std::string screens_interface() {
    auto widget = [](int w, int type, int id, const std::string& more = "") {
        return "    <widget_" + std::to_string(w) + " type=\"" + std::to_string(type) + "\" id=\"" +
               std::to_string(id) + "\" x=\"10\" y=\"" + std::to_string(10 + 30 * w) + "\" w=\"100\" h=\"20\" " +
               more + "/>\n";
    };
    const std::string box = "img_0=\"img/box.png\"";
    const std::string slider = "img_0=\"img/track.png\" img_1=\"img/thumb.png\"";
    std::vector<std::string> widgets(41);
    widgets[0] = widget(0, 7, 65535);
    int w = 0;
    for (int id : {24, 73000, 73002, 80003, 80001, 5026})
        widgets[5] += widget(w++, 3, id, box);
    for (int id : {25, 26})
        widgets[5] += widget(w++, 4, id, slider);
    widgets[8] = widget(0, 5, 52, "fnt=\"font/plain.txt\"");
    widgets[9] = widget(0, 2, 63, "fnt=\"font/plain.txt\" max_chars=\"24\"");
    widgets[21] = widget(0, 7, 34012) + widget(1, 1, 34011) + widget(2, 1, 34013);
    widgets[26] = widget(0, 3, 25004, box);
    widgets[31] = widget(0, 7, 72012) + widget(1, 1, 72011);
    std::string groups;
    for (int g = 0; g <= 40; ++g) {
        const std::string& list = widgets[size_t(g)];
        const size_t count = std::count(list.begin(), list.end(), '\n');
        groups += "  <group_" + std::to_string(g) + " widgets_qty=\"" + std::to_string(count) + "\">\n" + list +
                  "  </group_" + std::to_string(g) + ">\n";
    }
    return "<?xml version=\"1.0\"?>\n<root group_fade_speed=\"0.1\" groups_qty=\"41\" start_group=\"0\"\n"
           "      mb_group_one_button=\"31\" mb_group_two_button=\"21\">\n" +
           groups + "</root>\n";
}

inline const char screens_texts[] =
    "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"9\">\n"
    "  <0 id=\"ID_TXT_NEW_PLAYER\" text=\"Player\"/>\n"
    "  <1 id=\"ID_WELCOME\" text=\"Welcome\"/>\n"
    "  <2 id=\"ID_CONFIRM_PROFILE_DELETE\" text=\"Delete?\"/>\n"
    "  <3 id=\"ID_TXT_DEPR_NAME_SYMBOLS\" text=\"No symbols\"/>\n"
    "  <4 id=\"ID_TXT_NAME_UNIQUE\" text=\"Taken\"/>\n"
    "  <5 id=\"ID_TXT_FULLSCREEN_UNAVAIL\" text=\"No window\"/>\n"
    "  <6 id=\"ID_TXT_HWACCEL_UNAVAIL\" text=\"No 3D\"/>\n"
    "  <7 id=\"ID_TXT_HWACCEL_NOTFULL\" text=\"Weak 3D\"/>\n"
    "  <8 id=\"ID_TXT_FULLSCREEN_NOSWITCH\" text=\"No full screen\"/>\n</root>\n";

// One stored player: name and settings as "user.xml" holds them.
struct player {
    std::string name;
    std::string settings = "fullscreen=\"0\" sfx_volume=\"0.5\" mus_volume=\"0.25\" sound_muted=\"0\"";
};

inline std::string profiles_file(const std::vector<player>& players, int current) {
    std::string text = "<?xml version=\"1.0\"?>\n<root user_qty=\"" + std::to_string(players.size()) +
                       "\" last_user=\"" + std::to_string(current) + "\">\n";
    for (size_t i = 0; i < players.size(); ++i)
        text += "  <user_" + std::to_string(i) + " name=\"" + players[i].name +
                "\" next_level=\"content/level/level_000.xml\" " + players[i].settings + "/>\n";
    return text + "  <local_scores/>\n</root>\n";
}

class screens_test : public game_fixtures::game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        m_folder.write("content/gui.xml", screens_interface());
        m_folder.write("content/text.xml", screens_texts);
    }

    // Starts the application with the interface's font and images and these players, the one at
    // `current` current; the game widget exists and the main menu is current.
    Sexy::game* start_with(const std::vector<player>& players, int current) {
        m_app.reset();
        m_log.reset();
        m_start.reset();
        m_start = std::make_unique<shell_fixtures::program_start>(
            m_folder.path(), std::vector<std::string>{"--headless", "--root", m_folder.path()});
        set_coding_flag(1);
        m_log = std::make_unique<fixtures::log_capture>();
        m_app = std::make_unique<Sexy::app>();
        EXPECT_TRUE(m_app->Init());
        write_font();
        for (const char* name : {"img/box.png", "img/track.png", "img/thumb.png"})
            write_image(name);
        const int rate = Sexy::Mixer::kRate;
        std::filesystem::create_directories(std::filesystem::path(m_folder.path()) / "snd");
        EXPECT_TRUE(soundgen::write_ogg(m_folder.path() + "/snd/click.ogg", soundgen::tone(440.0, 0.05, rate, 0.2), 1, rate));
        m_folder.write("content/resources.xml",
                       "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"5\">\n"
                       "    <0 name=\"font/plain.txt\" type=\"2\"/>\n    <1 name=\"img/box.png\" type=\"1\"/>\n"
                       "    <2 name=\"img/track.png\" type=\"1\"/>\n    <3 name=\"img/thumb.png\" type=\"1\"/>\n"
                       "    <4 name=\"snd/click\" type=\"3\" id=\"13\"/>\n  </init>\n</root>\n");
        m_folder.write("save/user.xml", profiles_file(players, current));
        m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
        m_app->get_resource_registry()->precache_group("root/init");
        const std::string file = m_folder.path() + "/save/user.xml";
        m_app->set_profile_manager(new profile_manager(m_app.get(), file.c_str(), "content/artifact.xml", 1.0f, 1.0f));
        m_app->start_game();
        return m_app->get_game();
    }
    void write_image(const std::string& name) {
        ImageLib::Image image;
        image.mWidth = 20;
        image.mHeight = 10;
        image.mBits.assign(200, 0xFF808080u);
        std::filesystem::create_directories((std::filesystem::path(m_folder.path()) / name).parent_path());
        ASSERT_TRUE(ImageLib::SavePng(image, m_folder.path() + "/" + name));
    }

    gui* ui() const { return game()->get_gui(); }
    template <class W>
    W* widget(int id) const {
        return dynamic_cast<W*>(ui()->get_widget(id));
    }
    Sexy::ListWidget* list() const { return widget<Sexy::ListWidget>(52); }
    Sexy::EditWidget* edit() const { return widget<Sexy::EditWidget>(63); }
    Sexy::Checkbox* box(int id) const { return widget<Sexy::Checkbox>(id); }
    Sexy::Slider* slider(int id) const { return widget<Sexy::Slider>(id); }
    std::string label(int id) const {
        auto* l = widget<Sexy::LabelWidget>(id);
        return l ? l->GetText() : "<none>";
    }
    // The text of the one-button box when it is the current group, else "".
    std::string one_button_box() const { return ui()->get_group() == 31 ? label(72012) : ""; }
    void close_box() { ui()->close_message_box(ui()->get_group() == 31); }
    // How often the check boxes' click, sound 13, has played since the application started.
    int clicks_played() const {
        int played = 0;
        for (const auto& call : m_app->GetHeadlessBackend()->mAudioCalls)
            played += call.mCall == Sexy::Backend::AudioCall::PlaySample && call.mId == 13;
        return played;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (int i = 0; i < profiles()->get_user_qty(); ++i)
            found.push_back(user(i)->name->c_str());
        return found;
    }
};

} // namespace screens_fixtures
