#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/g_string.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "tests/shell/game_fixtures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/overlay/after_render.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"

using game_fixtures::game_test;

namespace {

// What a draw put where: the letter picture's stretched cels and the blank's cels.
struct drawn {
    Sexy::Image* image;
    int x, y, w, h, cel, alpha;
};

class recording_graphics : public Sexy::Graphics {
public:
    explicit recording_graphics(Sexy::MemoryImage* target) : Sexy::Graphics(target) {}
    void DrawImageCelStretched(Sexy::Image* image, const Sexy::Rect& r, int cel) override {
        calls.push_back({image, r.mX, r.mY, r.mWidth, r.mHeight, cel, GetColor().mAlpha});
    }
    void DrawImageCel(Sexy::Image* image, int x, int y, int cel) override {
        calls.push_back({image, x, y, 0, 0, cel, GetColor().mAlpha});
    }
    std::vector<drawn> calls;
};

// Letters A to D (and "." as a symbol drawn in cel 3) of 20 x 20 cells, 10 wide, blanks 6 wide;
// the box wraps at 40 around (400, 300) at half size, the current text stands around (200, 100).
// The result screen's widget 221607 reveals the text as it fades in.
class quest_display_test : public game_test {
protected:
    void start_display(const std::vector<std::string>& texts, const std::string& radius = " sphere_r=\"100\"",
                       const char* letters = "q/letters.png") {
        std::string file = game_fixtures::interface_file();
        const std::string empty = "  <group_6 widgets_qty=\"0\">\n  </group_6>\n";
        file.replace(file.find(empty), empty.size(),
                     "  <group_6 widgets_qty=\"2\">\n"
                     "    <widget_0 type=\"7\" id=\"221606\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                     "    <widget_1 type=\"7\" id=\"221607\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n  </group_6>\n");
        const std::string empty_11 = "  <group_11 widgets_qty=\"0\">\n  </group_11>\n";
        file.replace(file.find(empty_11), empty_11.size(),
                     "  <group_11 widgets_qty=\"3\">\n"
                     "    <widget_0 type=\"7\" id=\"11060\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                     "    <widget_1 type=\"7\" id=\"11070\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                     "    <widget_2 type=\"7\" id=\"11080\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n  </group_11>\n");
        m_folder.write("content/gui.xml", file);
        std::string text_file = "<?xml version=\"1.0\"?>\n<root qty=\"" + std::to_string(texts.size()) + "\">\n";
        for (size_t i = 0; i < texts.size(); ++i)
            text_file += "  <" + std::to_string(i) + " id=\"ID_TXT_QUEST_" + std::to_string(i) + "\" text=\"" + texts[i] + "\"/>\n";
        m_folder.write("content/text.xml", text_file + "</root>\n");
        m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root>\n  <quest_text str_qty=\"" +
                                               std::to_string(texts.size()) + "\"/>\n</root>\n");
        m_folder.write("content/quest_str.xml",
                       "<?xml version=\"1.0\"?>\n<root default_kern_w=\"10\" custom_kern_w_32=\"6\"" + radius +
                           " space_image=\"q/space.png\" letter_image=\"" + letters +
                           "\" letter_image_closed=\"q/closed.png\" letter_image_black=\"q/black.png\">\n"
                           "  <les letter_scale=\"0.5\" letter_h_scale=\"1.0\" bounding_w=\"40\" bounding_cx=\"400\""
                           " bounding_cy=\"300\" level_x=\"200\" level_y=\"100\" blackish_overall_alpha=\"0.5\"/>\n"
                           "  <frame_from_symbol 65=\"1\" 66=\"2\" 67=\"3\" 68=\"4\" 46=\"4\"/>\n"
                           "  <depr_symbol 46=\"1\"/>\n</root>\n");
        m_images.push_back({"q/letters.png", 0xFFFFFFFFu, 80, 20, 1, 4});
        m_images.push_back({"q/closed.png", 0xFFFFFFFFu, 80, 20, 1, 4});
        m_images.push_back({"q/black.png", 0xFFFFFFFFu, 20, 20});
        m_images.push_back({"q/space.png", 0xFFFFFFFFu, 20, 20});
        start(true, true);
        m_screen.Create(800, 600);
        m_letters = image("q/letters.png");
        m_space = image("q/space.png");
        m_closed = image("q/closed.png");
    }
    Sexy::Image* image(const char* name) {
        resource_registry* registry = m_app->get_resource_registry();
        resource_entry* entry = registry->find(name);
        Sexy::Image* found = entry ? entry->get_image() : nullptr;
        registry->release(entry);
        return found;
    }
    Sexy::after_render* overlay() const { return game()->get_after_render(); }
    // The result screen with the text revealed this far; the letter cels and blanks drawn.
    std::vector<drawn> draw_at(double reveal) {
        enter(6);
        game()->get_gui()->get_widget_entry(221607)->widget->mOpacity = reveal;
        overlay()->UpdateF(1.0f);
        recording_graphics g(&m_screen);
        overlay()->draw_quest_display(&g);
        std::vector<drawn> shown;
        for (const drawn& d : g.calls)
            if (d.image == m_letters || d.image == m_space)
                shown.push_back(d);
        return shown;
    }
    std::vector<int> layout(const char* text, int* half_height) {
        g_array<int> lines;
        g_string t(text);
        *half_height = -1;
        overlay()->layout_quest_display(&lines, &t, half_height);
        std::vector<int> widths;
        for (int i = 0; i < lines.size(); ++i)
            widths.push_back(lines[i]);
        return widths;
    }

    Sexy::MemoryImage m_screen;
    Sexy::Image* m_letters = nullptr;
    Sexy::Image* m_space = nullptr;
    Sexy::Image* m_closed = nullptr;
};

void expect_at(const drawn& d, int x, int y, int w, const char* what) {
    EXPECT_EQ(d.x, x) << what;
    EXPECT_EQ(d.y, y) << what;
    EXPECT_EQ(d.w, w) << what;
}

} // namespace

TEST_F(quest_display_test, LinesAreHalfTheirWidthsUpToTheirLastLetterAndTheBlockHalfTheirHeight) {
    start_display({"AB"});
    struct layout_case {
        const char* text;
        std::vector<int> half_widths;
        int half_height;
    };
    const layout_case cases[] = {
        {"AB", {10}, 10},                              // one word
        {"AB \n\rCD", {10, 10}, 20},                   // several lines: the blank ends none
        {"A  B", {16}, 10},                            // blanks inside a line count
        {"A.B..", {15}, 10},                           // symbols at the end take no room
        {"ABCD ABCD ABCD\n\rA", {66, 5}, 20},          // the longest
        {"", {}, 0},                                   // empty
    };
    for (const layout_case& c : cases) {
        int hh = 0;
        EXPECT_EQ(layout(c.text, &hh), c.half_widths) << c.text;
        EXPECT_EQ(hh, c.half_height) << c.text;
    }
}

// The current text "CD" between "AB" and "A": at its own place at full size before the reveal,
// half-way there at the letter's half time, in the box's places at the box's size from 0.85 on.
TEST_F(quest_display_test, TheCurrentTextFliesLetterByLetterFromItsBlockIntoItsPlacesInTheBox) {
    start_display({"AB", "CD", "A"});
    overlay()->set_quest_index(1);
    overlay()->set_quest_index(3);
    EXPECT_EQ(overlay()->get_quest_index(), 1) << "an index past the texts is refused";

    std::vector<drawn> d = draw_at(0.0);
    ASSERT_EQ(d.size(), 5u);
    // The box: A and B of the first text, A of the third, at half size; C and D only leave room.
    expect_at(d[0], 387, 290, 10, "A");
    expect_at(d[1], 391, 290, 10, "B");
    expect_at(d[2], 403, 290, 10, "third A");
    EXPECT_EQ(d[0].alpha, 0) << "the other texts are revealed with the text";
    expect_at(d[3], 185, 90, 20, "C in its block");
    expect_at(d[4], 195, 90, 20, "D in its block");
    EXPECT_EQ(d[3].alpha, 255);

    d = draw_at(0.2125);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_NEAR(d[3].x, 290, 1) << "C half-way";
    EXPECT_NEAR(d[3].y, 190, 1);
    EXPECT_EQ(d[3].w, 15) << "and half-way to the box's size";
    EXPECT_NEAR(d[4].x, 192, 1) << "D still waits, moved on by C's size";
    EXPECT_EQ(d[4].y, 90);

    for (double reveal : {0.85, 1.0}) {
        d = draw_at(reveal);
        ASSERT_EQ(d.size(), 5u);
        expect_at(d[3], 395, 290, 10, "C in the box");
        expect_at(d[4], 399, 290, 10, "D in the box");
        EXPECT_EQ(d[0].alpha, int(255 * reveal));
    }
}

// A symbol of the current text has its place in the box too: the letters after it still find
// their own places.
TEST_F(quest_display_test, LettersAfterASymbolFlyToTheirOwnPlaces) {
    start_display({"A.B"});
    const std::vector<drawn> d = draw_at(1.0);
    ASSERT_EQ(d.size(), 3u);
    expect_at(d[0], 392, 290, 10, "A");
    expect_at(d[1], 396, 290, 10, ".");
    expect_at(d[2], 400, 290, 10, "B");
}

// The box holds the first fifty texts only: a later current text has no places there and stays
// in its block without reading past the places; an empty current text draws nothing of its own.
TEST_F(quest_display_test, ACurrentTextWithoutPlacesStaysInItsBlockAndAnEmptyOneDrawsNothing) {
    std::vector<std::string> texts(51, "A");
    texts[49] = "";
    texts[50] = "CD";
    start_display(texts);
    overlay()->set_quest_index(50);
    std::vector<drawn> d = draw_at(1.0);
    ASSERT_EQ(d.size(), 51u);
    expect_at(d[49], 185, 90, 20, "C");
    expect_at(d[50], 195, 90, 20, "D");
    EXPECT_EQ(log().find("ivalid index"), std::string::npos) << log();

    overlay()->set_quest_index(49);
    d = draw_at(1.0);
    EXPECT_EQ(d.size(), 49u) << "only the box's letters";
}

// Words stand a line each until two fit across the circle together; without a radius of its own
// the block keeps a wide one, so lines that are too wide together stay apart. A line break of
// the text itself joins the same way, whatever its form.
TEST_F(quest_display_test, WordsShareALineWhileTheyFitTheCircle) {
    const std::string wide(100, 'A');
    struct radius_case {
        const char* radius;
        const char* text;
        bool one_line;
    };
    const radius_case cases[] = {
        {" sphere_r=\"100\"", "AB CD", true},
        {" sphere_r=\"20\"", "AB CD", false},
        {"", "AB CD", true},
        {"", nullptr, false},
        {" sphere_r=\"100\"", "AB\rCD", true},
        {" sphere_r=\"100\"", "AB\r\nCD", true},
        {" sphere_r=\"100\"", "AB\n\rCD", true},
    };
    for (const radius_case& c : cases) {
        SCOPED_TRACE(std::string(c.radius) + (c.text ? c.text : "two wide words"));
        const std::string text = c.text ? c.text : wide + " " + wide;
        start_display({text}, c.radius);
        std::vector<drawn> d;
        for (const drawn& shown : draw_at(0.0))
            if (shown.w == 20)   // the block's letters, at full size before the reveal
                d.push_back(shown);
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.back().y == d.front().y, c.one_line);
        m_app.reset();
        m_log.reset();
        m_start.reset();
        m_images.clear();
    }
}

TEST_F(quest_display_test, AMissingImageIsLoggedOnALineOfItsOwnAndNothingIsDrawn) {
    start_display({"AB"}, " sphere_r=\"100\"", "q/none.png");
    EXPECT_NE(log().find("ERROR: Can't find image in quest_str: q/none.png\n"), std::string::npos) << log();
    EXPECT_TRUE(draw_at(1.0).empty());
}

// The last result screen darkens the words as its widget 11080 fades in: fully dark, the letters
// are gone and only their black silhouettes remain, at the silhouettes' strength.
TEST_F(quest_display_test, DarkenedLettersLeaveOnlyTheirSilhouettes) {
    start_display({"AB", "CD"});
    overlay()->set_quest_index(1);
    enter(11);
    gui* ui = game()->get_gui();
    ui->get_widget_entry(11070)->widget->mOpacity = 1.0;
    ui->get_widget_entry(11080)->widget->mOpacity = 1.0;
    overlay()->UpdateF(1.0f);
    recording_graphics g(&m_screen);
    overlay()->draw_quest_display(&g);
    int letters = 0, silhouettes = 0;
    for (const drawn& d : g.calls) {
        if (d.image == m_letters) {
            ++letters;
            EXPECT_EQ(d.alpha, 0);
        } else if (d.image == m_closed) {
            ++silhouettes;
            EXPECT_EQ(d.alpha, 127);
        }
    }
    EXPECT_EQ(letters, 4);
    EXPECT_EQ(silhouettes, 4);
}
