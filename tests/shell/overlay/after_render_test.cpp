#include <gtest/gtest.h>

#include <string>

#include "tests/shell/game_fixtures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/overlay/after_render.h"
#include "shell/interface/gui_entry.h"

using game_fixtures::game_test;

namespace {

constexpr uint32_t blue = 0xFF0000FFu;

// The game with its overlay and a map whose frame (image 9) is an opaque blue screen: what the
// overlay draws after the map's upper layer shows over the blue, what it draws before is hidden.
class overlay_test : public game_test {
protected:
    void start_overlay(bool stamp) {
        std::string images = "map_image_qty=\"10\"";
        for (int i = 0; i < 10; ++i)
            images += " map_image_" + std::to_string(i) + "=\"map/" + std::to_string(i) + ".png\"";
        m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root rf_enabled=\"" + std::to_string(stamp) +
                                               "\">\n  <quest_text str_qty=\"0\"/>\n  <map_spline map_flash_time=\"9\" "
                                               "map_bird_time=\"2\" " + images + "/>\n</root>\n");
        for (int i = 0; i < 10; ++i)
            m_images.push_back({"map/" + std::to_string(i) + ".png", i == 9 ? blue : 0u, i == 9 ? 800 : 2, i == 9 ? 600 : 2});
        m_font_names.push_back(Sexy::after_render::stamp_font_name);
        start(true, true);
        m_screen.Create(800, 600);
    }
    Sexy::after_render* overlay() const { return game()->get_after_render(); }
    void show_map() { enter(Sexy::game::map_group); }
    uint32_t pixel(int x, int y) const { return m_screen.GetBits()[y * 800 + x] | 0xFF000000u; }
    void clear_screen() { m_screen.Create(800, 600); }
    void draw_overlay() {
        Sexy::Graphics g(&m_screen);
        overlay()->Draw(&g);
    }

    Sexy::MemoryImage m_screen;
};

} // namespace

TEST_F(overlay_test, TheOverlayIsAddedOverTheInterfaceCoversTheWindowAndTakesNoMouse) {
    start_overlay(true);
    Sexy::after_render* o = overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->mClip);
    EXPECT_TRUE(o->mVisible);
    EXPECT_FALSE(o->mDisabled);
    EXPECT_EQ(o->mWidth, 0);
    EXPECT_FALSE(o->Contains(10, 10));
    EXPECT_STREQ(o->get_stamp(), "www.velmora-game.example  v 1.2");
    EXPECT_EQ(m_app->mWidgetManager->GetFocus(), game()) << "the game keeps the keyboard";
}

// Lines of layer 1, then the map's upper layer, then the stamp: the blue frame hides the line and
// the stamp's dark box lies over the frame.
TEST_F(overlay_test, TheOverlayDrawsItsLinesTheMapsUpperLayerAndTheStampInThatOrder) {
    start_overlay(true);
    show_map();
    m_app->RunFrames(20);   // the map fades in
    overlay()->add_line(100, 300, 700, 300, 255, 0, 0, 255, 1);
    draw_overlay();
    EXPECT_EQ(pixel(400, 300), blue) << "the frame lies over the line";
    const uint32_t corner = pixel(2, 598);
    EXPECT_LT(corner & 0xFF, 0xC0u) << "the stamp's box darkens the frame";
    EXPECT_EQ(corner & 0xFFFF00, 0u);

    // Off the map the line shows; nothing at all while the game is paused.
    enter(0);
    m_app->RunFrames(40);
    clear_screen();
    draw_overlay();
    EXPECT_GT((pixel(400, 300) >> 16) & 0xFF, 0x80u) << "the line shows";
    game()->pause(true);
    clear_screen();
    draw_overlay();
    EXPECT_EQ(pixel(400, 300), 0xFF000000u);
    game()->pause(false);

    // The level editor's screens have no stamp.
    enter(32);
    m_app->RunFrames(1);
    clear_screen();
    draw_overlay();
    EXPECT_EQ(pixel(2, 598), 0xFF000000u);
}

TEST_F(overlay_test, LinesAreDrawnByTheirLayersAsOftenAsQueuedUntilClearedAndTheQueueIsBounded) {
    start_overlay(false);
    Sexy::after_render* o = overlay();
    o->add_line(10, 10, 300, 10, 0, 255, 0, 100, 0);
    o->add_line(10, 20, 300, 20, 0, 255, 0, 100, 1);
    o->add_line(10, 30, 300, 30, 0, 255, 0, 100, 2);
    o->add_line(10, 20, 300, 20, 0, 255, 0, 100, 1);
    struct layer_case {
        uint8_t layer;
        int y;          // the row that must show
        int hidden_y;   // a row of another layer
    };
    for (const layer_case c : {layer_case{0, 10, 20}, layer_case{1, 20, 10}, layer_case{2, 30, 10}}) {
        clear_screen();
        Sexy::Graphics g(&m_screen);
        o->draw_lines(&g, c.layer);
        EXPECT_NE(pixel(150, c.y), 0xFF000000u) << int(c.layer);
        EXPECT_EQ(pixel(150, c.hidden_y), 0xFF000000u) << int(c.layer);
    }
    // The overlay itself draws layer 1 only, where two lines lie one over the other.
    clear_screen();
    draw_overlay();
    const uint32_t twice = m_screen.GetBits()[20 * 800 + 150] >> 24;
    EXPECT_EQ(pixel(150, 10), 0xFF000000u);
    EXPECT_EQ(pixel(150, 30), 0xFF000000u);
    clear_screen();
    o->clear_lines();
    o->add_line(10, 20, 300, 20, 0, 255, 0, 100, 1);
    draw_overlay();
    EXPECT_GT(twice, m_screen.GetBits()[20 * 800 + 150] >> 24) << "two lines are more opaque than one";

    o->clear_lines();
    EXPECT_EQ(o->get_line_qty(), 0);
    for (int i = 0; i < 5000; ++i)
        o->add_line(0, 0, 1, 1, 0, 0, 0, 255, 0);
    EXPECT_EQ(o->get_line_qty(), 4096);
    const std::string text = log();
    const std::string full = "Overlay line queue full";
    ASSERT_NE(text.find(full), std::string::npos);
    EXPECT_EQ(text.find(full, text.find(full) + 1), std::string::npos) << "logged once";
}

// The quest text of the result screens follows their widgets: it moves with one, is revealed as
// another fades in and fades as a third fades out.
TEST_F(overlay_test, OnTheResultScreensTheQuestTextFollowsTheirWidgets) {
    std::string file = game_fixtures::interface_file();
    auto put = [&file](int group, const std::string& widgets, int qty) {
        const std::string empty = "  <group_" + std::to_string(group) + " widgets_qty=\"0\">\n  </group_" +
                                  std::to_string(group) + ">\n";
        file.replace(file.find(empty), empty.size(),
                     "  <group_" + std::to_string(group) + " widgets_qty=\"" + std::to_string(qty) + "\">\n" +
                         widgets + "  </group_" + std::to_string(group) + ">\n");
    };
    put(6, "    <widget_0 type=\"7\" id=\"221606\" x=\"100\" y=\"50\" w=\"10\" h=\"10\"/>\n"
           "    <widget_1 type=\"7\" id=\"221607\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n", 2);
    put(19, "    <widget_0 type=\"7\" id=\"19080\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
            "    <widget_1 type=\"7\" id=\"19130\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n", 2);
    m_folder.write("content/gui.xml", file);
    start_overlay(false);
    gui* ui = game()->get_gui();
    auto set = [ui](int id, double opacity, bool fading_out) {
        gui_entry* entry = ui->get_widget_entry(id);
        entry->widget->mOpacity = opacity;
        entry->fading_out = fading_out;
    };
    Sexy::after_render* o = overlay();

    enter(6);
    ui->get_widget(221606)->Resize(130, 40, 10, 10);
    set(221607, 0.4, false);
    o->UpdateF(1.0f);
    EXPECT_EQ(o->get_offset_x(), 30);
    EXPECT_EQ(o->get_offset_y(), -10);
    EXPECT_FLOAT_EQ(o->get_reveal(), 0.4f);
    EXPECT_FLOAT_EQ(o->get_fade(), 1.0f);
    set(221607, 0.25, true);
    o->UpdateF(1.0f);
    EXPECT_FLOAT_EQ(o->get_reveal(), 1.0f);
    EXPECT_FLOAT_EQ(o->get_fade(), 0.25f);

    // In the statistics the text stands still and 19130's fade-in takes it away, frame by frame.
    enter(19);
    set(19080, 0.5, true);
    set(19130, 0.5, false);
    o->UpdateF(1.0f);
    EXPECT_EQ(o->get_offset_x(), 0);
    EXPECT_FLOAT_EQ(o->get_fade(), 0.25f);
    set(19080, 0.8, false);
    o->UpdateF(1.0f);
    EXPECT_FLOAT_EQ(o->get_reveal(), 0.8f);
    EXPECT_FLOAT_EQ(o->get_fade(), 0.125f);
    EXPECT_FLOAT_EQ(o->get_darken(), 0.0f);
}
