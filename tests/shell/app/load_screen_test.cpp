// The loading screen on a small installation of plain colour images: its splash timeline, the
// progress ring and overlay over a three-entry game group, the closing sequence to ready, the
// title files that would once have kept it from ever becoming ready, and the application's
// hand-over to the game at the end of loading. Times are driven by the headless clock; the
// screens of a test draw into a canvas of their own, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/data_file.h"
#include "foundation/resources/resource_registry.h"
#include "platform/graphics/Graphics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/app/load_screen.h"
#include "tests/foundation/resource_fixtures.h"

using resource_fixtures::group_text;
using resource_fixtures::image_entry;

namespace {

constexpr int screen_w = 200;
constexpr int screen_h = 150;

struct rgb {
    int r, g, b;
};

constexpr rgb red = {200, 0, 0};          // first splash image
constexpr rgb green = {0, 200, 0};        // second splash image
constexpr rgb blue = {0, 0, 200};         // third splash image, with a clear window at its corner
constexpr rgb black = {0, 0, 0};          // the splash's own background
constexpr rgb back = {40, 40, 40};        // the loading display's background
constexpr rgb magenta = {255, 0, 255};    // the artifact
constexpr rgb orange = {200, 100, 0};     // the finished disk
constexpr rgb disk_open = {0, 255, 255};  // disk cel 0
constexpr rgb disk_shut = {255, 255, 0};  // disk cel 1
constexpr rgb label_colour = {250, 200, 100};

uint32_t argb(rgb c, int alpha = 255) {
    return uint32_t(alpha) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// The places the tests read: a spot only the full-screen images and the background cover, the
// clear window of the third splash image, the centre (under the fading overlay), the two gems of
// the default ring, the disk's centre and the label's first letter.
struct spot {
    int x, y;
};
constexpr spot open_ground = {30, 120};
constexpr spot window = {10, 10};
constexpr spot centre = {100, 75};
constexpr spot gem_top = {150, 70};
constexpr spot gem_bottom = {150, 130};
constexpr spot disk = {150, 100};

// Every image of the fixture, by slot: names under content/t/.
const char* const slot_names[] = {
    "content/t/ref.png",  "content/t/back.png", "content/t/disk.png", "content/t/gem.png",  "content/t/s2.png",
    "content/t/done.png", "content/t/arti.png", "content/t/over.png", "content/t/s1.png",   "content/t/s3.png",
};

// The game group: three images, so that the progress reads 0, 0.5 and 1.
const char* const game_images[] = {"content/t/g0.png", "content/t/g1.png", "content/t/g2.png"};

// The title file's attributes: ten slots, a splash of 600 with fades of 50, the disk at (150, 100)
// with two gems 30 px away, the label "AA" 50 px left of the centre. The reader takes the first
// attribute of a name, so a test changes one by naming it in front of these.
std::string title_attributes() {
    std::string text = "img_qty=\"10\"";
    for (int i = 0; i < 10; ++i)
        text += " img_" + std::to_string(i) + "=\"" + slot_names[i] + "\"";
    text += " text=\"ID_LOADING\" text_r=\"250\" text_g=\"200\" text_b=\"100\" text_font=\"content/t/font.txt\""
            " pbar_sx=\"-50\" pbar_sy=\"30\" disk_x=\"150\" disk_y=\"100\" gems_fade_out_time=\"60\""
            " gems_radius=\"30\" gems_qty=\"2\" arti_down_scale_time=\"100\" arti_down_scale_size=\"20\""
            " label_r=\"200\" label_g=\"100\" label_b=\"0\" splash_show_time=\"600\" splash_fade_in=\"50\""
            " splash_fade_out=\"50\" splash_time_click_allow=\"100\"";
    return text;
}

class load_screen_test : public resource_fixtures::installation_test {
protected:
    // The installation replaces the fixture's own: a 200 x 150 window, the label's text, the
    // title images, a cursor set and a game group of three images.
    void SetUp() override {
        coding_flag = 1;
        write_text("content/game_app.xml",
                   "<?xml version=\"1.0\"?>\n<root mWidth=\"200\" mHeight=\"150\" custom_pointer=\"content/t/cur.png\""
                   " custom_hand=\"content/t/cur.png\"/>\n");
        write_text("content/text.xml",
                   "<?xml version=\"1.0\"?>\n<root locale=\"C\" qty=\"1\"><0 id=\"ID_LOADING\" text=\"AA\"/></root>\n");
        write_image("content/t/ref.png", 10, 40, argb(back));
        write_image("content/t/back.png", screen_w, screen_h, argb(back));
        write_pixels("content/t/disk.png", 40, 20, two_cels(disk_open, disk_shut));
        write_image("content/t/gem.png", 10, 10, 0xFFFFFFFFu);
        write_image("content/t/s2.png", screen_w, screen_h, argb(green));
        write_image("content/t/done.png", 30, 30, argb(orange));
        write_image("content/t/arti.png", 100, 80, argb(magenta));
        write_image("content/t/over.png", 40, 40, 0xFFFFFFFFu);
        write_image("content/t/s1.png", screen_w, screen_h, argb(red));
        std::vector<uint32_t> third(size_t(screen_w * screen_h), argb(blue));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                third[size_t(y * screen_w + x)] = 0;
        write_pixels("content/t/s3.png", screen_w, screen_h, third);
        write_image("content/t/cur.png", 8, 8, 0xFFFFFFFFu);
        for (const char* name : game_images)
            write_image(name, 2, 2, 0xFF808080u);
        write_image("content/t/font.png", 8, 10, 0xFFFFFFFFu);
        write_text("content/t/font.txt", "font-v1\nimage content/t/font.png\nascent 8\nheight 10\ng 65 0 0 8 10 0 0 9\n");
        write_text("content/title.xml", title_file(""));

        std::vector<std::string> title;
        for (const char* name : slot_names)
            title.push_back(image_entry(name, std::string(name) == slot_names[2] ? disk_anim(3) : ""));
        title.push_back(image_entry("content/t/disk_loop.png", disk_anim(1)));
        title.push_back(resource_fixtures::font_entry("content/t/font.txt"));
        std::vector<std::string> game;
        for (const char* name : game_images)
            game.push_back(image_entry(name));
        write_text(resource_fixtures::resources_file,
                   resource_fixtures::resources_xml(
                       {{"init", {image_entry("content/t/cur.png")}}, {"title", title}, {"on_demand", {}}, {"game", game}}));
        write_pixels("content/t/disk_loop.png", 40, 20, two_cels(disk_open, disk_shut));
    }

    // Starts the application headless; its first loading pass makes the registry, the profiles
    // and its own loading screen from content/title.xml.
    template <class application = Sexy::app>
    application* start() {
        auto* made = new application();
        m_app.reset(made);
        m_app->mArguments = {"--headless", "--root", m_root.path()};
        EXPECT_TRUE(m_app->Init());
        backend()->SetClock(100000);
        m_app->RunFrames(0);
        m_log_start = m_log.text().size();
        return made;
    }

    // A title file of the default attributes with `changes` in front of them.
    static std::string title_file(const std::string& changes) {
        return "<?xml version=\"1.0\"?>\n<root " + changes + " " + title_attributes() + "/>\n";
    }
    static std::string disk_anim(int mode) {
        return "cols=\"2\" anim_type=\"" + std::to_string(mode) + "\" anim_speed=\"0.1\"";
    }
    static std::vector<uint32_t> two_cels(rgb first, rgb second) {
        std::vector<uint32_t> bits(40 * 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                bits[size_t(y * 40 + x)] = argb(x < 20 ? first : second);
        return bits;
    }

    Sexy::HeadlessBackend* backend() const { return m_app->GetHeadlessBackend(); }
    resource_registry* registry() const { return m_app->get_resource_registry(); }

    // A loading screen of the title file; the clock stands at `clock_ms` as it is made.
    std::unique_ptr<Sexy::load_screen> screen(const std::string& file, uint32_t clock_ms = 200000) {
        backend()->SetClock(clock_ms);
        m_made_at = clock_ms;
        auto made = std::make_unique<Sexy::load_screen>(m_app.get(), file.c_str());
        made->Resize(0, 0, screen_w, screen_h);
        return made;
    }
    // Writes a title file and makes a screen of it.
    std::unique_ptr<Sexy::load_screen> screen_of(const std::string& name, const std::string& xml,
                                                 uint32_t clock_ms = 200000) {
        write_text(name, xml);
        return screen(name, clock_ms);
    }

    // Draws the screen with the clock `units` hundredths of a second after it was made, on a
    // canvas that starts grey so that the splash's own black shows.
    void draw(Sexy::load_screen& s, uint32_t units) {
        backend()->SetClock(m_made_at + units * 10);
        m_canvas.Create(screen_w, screen_h);
        uint32_t* bits = m_canvas.GetBits();
        for (int i = 0; i < screen_w * screen_h; ++i)
            bits[i] = 0xFF4D4D4Du;
        m_canvas.BitsChanged();
        Sexy::Graphics g(&m_canvas);
        s.Draw(&g);
    }
    // Precaches the next entry of the game group.
    void load_one() { ASSERT_TRUE(registry()->precache_step()); }
    void load_all() {
        while (registry()->precache_step()) {
        }
    }

    rgb at(spot p) const {
        const uint32_t v = m_canvas.GetBits()[p.y * screen_w + p.x];
        return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
    }
    static bool near(rgb a, rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    // The box of pixels of that colour.
    Sexy::Rect box_of(rgb c) const {
        int x0 = screen_w, y0 = screen_h, x1 = -1, y1 = -1;
        for (int y = 0; y < screen_h; ++y)
            for (int x = 0; x < screen_w; ++x)
                if (near(at({x, y}), c, 2)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < 0 ? Sexy::Rect() : Sexy::Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    // Draws every hundredth from `from` until the screen is ready, at most `limit` of them; the
    // time it took, or -1.
    int units_until_ready(Sexy::load_screen& s, uint32_t from, uint32_t limit) {
        for (uint32_t t = from; t < from + limit; ++t) {
            draw(s, t);
            if (s.is_ready())
                return int(t);
        }
        return -1;
    }

    Sexy::MemoryImage m_canvas;
    uint32_t m_made_at = 0;
};

std::ostream& operator<<(std::ostream& out, rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

} // namespace

// S = 600, fades of 50. The splash starts with its fade-in behind it, so the first draw sees
// t = 50; t below counts from that start.
TEST_F(load_screen_test, TheSplashShowsItsThreeImagesThenUncoversTheProgressDisplay) {
    start();
    struct moment {
        int t;
        rgb ground;       // at the open ground
        rgb beneath;      // through the third image's clear window
        bool splash;      // after the draw
    };
    const moment timeline[] = {
        {50, red, red, true},
        {250, green, green, true},          // the second image is opaque
        {450, blue, black, true},           // the third is, over the splash's black
        {550, blue, black, true},
        {551, blue, back, true},            // the progress display is drawn beneath it
        {600, back, back, true},            // the third image has faded out
        {601, back, back, false},           // the first draw past the splash ends it
    };
    auto s = screen("content/title.xml");
    for (const moment& m : timeline) {
        draw(*s, uint32_t(m.t - 50));
        EXPECT_TRUE(near(at(open_ground), m.ground, 8)) << "t = " << m.t << ": " << at(open_ground);
        EXPECT_TRUE(near(at(window), m.beneath)) << "t = " << m.t << ": " << at(window);
        EXPECT_EQ(s->is_splash(), m.splash) << "t = " << m.t;
    }

    // Halfway through each fade-in both images show.
    auto blended = screen("content/title.xml");
    draw(*blended, 225 - 50);
    EXPECT_TRUE(at(open_ground).r > 80 && at(open_ground).g > 80) << at(open_ground);
    draw(*blended, 425 - 50);
    EXPECT_TRUE(at(open_ground).g > 80 && at(open_ground).b > 80) << at(open_ground);
}

TEST_F(load_screen_test, AbsentSplashImagesMoveTheSplashOnByAThirdEach) {
    start();
    struct absent_case {
        const char* name;
        std::string changes;
        rgb first_draw;
    };
    // A later img_ attribute is ignored, so the slot is named again in front of the defaults.
    const absent_case cases[] = {
        {"first absent: the second is opaque at once", "img_8=\"content/t/none.png\"", green},
        {"second absent: the first shows in its place", "img_4=\"content/t/none.png\"", red},
        {"both absent: only the third shows", "img_4=\"content/t/none.png\" img_8=\"content/t/none.png\"", blue},
    };
    for (const absent_case& c : cases) {
        auto s = screen_of("content/absent.xml", title_file(c.changes));
        draw(*s, 0);
        EXPECT_TRUE(near(at(open_ground), c.first_draw)) << c.name << ": " << at(open_ground);
    }
    EXPECT_NE(logged().find("ERROR: Can't find loading screen image: content/t/none.png\n"), std::string::npos);
}

// A splash of 0 ends at the first draw; the game group has three entries (progress 0, 0.5, 1).
TEST_F(load_screen_test, GemsLightUpWithTheProgressAndTheOverlayLiftsThenTheGemsFadeOut) {
    start();
    auto s = screen_of("content/quick.xml", title_file("splash_show_time=\"0\""));
    struct step {
        int loaded;
        bool top_lit, bottom_lit;
        int overlay_min, overlay_max;   // the centre's grey level under the white overlay
    };
    const step steps[] = {
        {0, false, false, 250, 255},
        {1, true, false, 140, 155},
        {2, true, true, 38, 42},
    };
    uint32_t t = 0;
    for (const step& st : steps) {
        while (int(registry()->get_progress() * 2.0f + 0.5f) < st.loaded)
            load_one();
        draw(*s, t += 5);
        EXPECT_FALSE(s->is_splash());
        EXPECT_EQ(at(gem_top).r > 200, st.top_lit) << st.loaded << ": " << at(gem_top);
        EXPECT_EQ(at(gem_bottom).r > 200, st.bottom_lit) << st.loaded << ": " << at(gem_bottom);
        EXPECT_TRUE(near(at(gem_top), back, 6) || at(gem_top).r > 200) << "lit gems add the tint to the background";
        EXPECT_GE(at(centre).r, st.overlay_min) << st.loaded;
        EXPECT_LE(at(centre).r, st.overlay_max) << st.loaded;
    }
    // The label: "AA" centred 50 px left of the middle, its baseline at 75 - 40 / 2 + 30 - 10.
    EXPECT_EQ(box_of(label_colour), Sexy::Rect(41, 67, 17, 10));

    // All loaded: the gems fade out together over the closing ramp of 60 from the last draw below
    // 0.99 (gem 0, lit twice over by the progress, shows it only late).
    const uint32_t last_below = t - 5;
    draw(*s, last_below + 30);
    EXPECT_TRUE(at(gem_bottom).r > 120 && at(gem_bottom).r < 160) << "half: " << at(gem_bottom);
    draw(*s, last_below + 59);
    EXPECT_TRUE(near(at(gem_bottom), back)) << at(gem_bottom);
    EXPECT_LT(at(gem_top).r, 60) << at(gem_top);
}

TEST_F(load_screen_test, AfterTheClosingRampTheDiskPlaysOnceAndTheArtifactShrinksOntoItUntilReady) {
    start();
    auto s = screen_of("content/quick.xml", title_file("splash_show_time=\"0\""));
    draw(*s, 0);
    load_all();
    draw(*s, 0);   // the last draw below 0.99 was this moment's
    struct moment {
        uint32_t t;
        rgb at_disk;
    };
    // The ramp of 60 holds the disk at its first cel (the shut one: it plays backward); then its
    // two cels play at 0.1 cel per unit from the last draw that held it (59), and it is done once
    // more than 20 units have passed.
    const moment disk_run[] = {{30, disk_shut}, {59, disk_shut}, {60, disk_shut}, {70, disk_open}, {79, disk_open}};
    for (const moment& m : disk_run) {
        draw(*s, m.t);
        EXPECT_TRUE(near(at(disk), m.at_disk)) << m.t << ": " << at(disk);
        EXPECT_TRUE(box_of(magenta).IsEmpty()) << m.t;
    }
    draw(*s, 80);
    EXPECT_EQ(box_of(magenta), Sexy::Rect(100, 60, 100, 80)) << "the artifact at its own size";

    // It shrinks from 100 x 80 to 20 x 20 over 100 units onto the finished disk.
    draw(*s, 130);
    EXPECT_EQ(box_of(magenta), Sexy::Rect(120, 75, 60, 50));
    draw(*s, 179);
    EXPECT_FALSE(s->is_ready()) << "a shrink of 0.99";
    draw(*s, 180);
    EXPECT_TRUE(s->is_ready());
    EXPECT_EQ(box_of(magenta), Sexy::Rect(140, 90, 20, 20));
    EXPECT_TRUE(near(at({137, 100}), orange)) << "the finished disk around it";
}

TEST_F(load_screen_test, WhenLoadingIsDoneBeforeTheFirstProgressDrawTheGemsStayDarkAndTheDiskPlaysAtOnce) {
    start();
    load_all();
    auto s = screen_of("content/quick.xml", title_file("splash_show_time=\"0\""));
    draw(*s, 0);
    EXPECT_TRUE(near(at(gem_top), back)) << at(gem_top);
    EXPECT_TRUE(near(at(disk), disk_shut));
    draw(*s, 21);
    EXPECT_FALSE(box_of(magenta).IsEmpty()) << "the disk has played; the artifact shows";
}

TEST_F(load_screen_test, ReadyNeedsAShrinkAbove0999) {
    start();
    load_all();
    struct shrink_case {
        int time;
        uint32_t after;
        bool ready;
    };
    const shrink_case cases[] = {{100, 99, false}, {100, 100, true}, {1000, 999, false}, {1000, 1000, true}};
    for (const shrink_case& c : cases) {
        // Without a disk the artifact starts at the first progress draw.
        auto s = screen_of("content/shrink.xml", title_file("splash_show_time=\"0\" img_2=\"\" arti_down_scale_time=\"" +
                                                                std::to_string(c.time) + "\""));
        draw(*s, 0);
        draw(*s, c.after);
        EXPECT_EQ(s->is_ready(), c.ready) << c.time << " after " << c.after;
    }
}

// Title files that once kept the screen from ever becoming ready: it reaches ready once loading
// and the closing ramp are done, and says why in the log.
TEST_F(load_screen_test, ATitleFileThatCannotPlayTheDiskStillReachesReadyWithAnErrorLine) {
    start();
    load_all();
    struct title_case {
        const char* name;
        const char* file;
        std::string xml;
        const char* error;
    };
    const title_case cases[] = {
        {"invalid file", "content/bad.xml", "<root", "ERROR: Loading screen xml config: content/bad.xml invalid!\n"},
        {"missing file", "content/none.xml", "", "ERROR: Loading screen xml config: content/none.xml invalid!\n"},
        {"no disk", "content/nodisk.xml",
         title_file("img_2=\"content/t/nothing.png\""),
         "ERROR: Can't find loading screen image: content/t/nothing.png\n"},
        // A looping disk finishes only once it is set to play once; a splash of 0 never shows
        // the black background that would do that.
        {"looping disk, no splash", "content/loop.xml",
         title_file("img_2=\"content/t/disk_loop.png\" splash_show_time=\"0\""),
         nullptr},
    };
    for (const title_case& c : cases) {
        const size_t before = m_log.text().size();
        if (!c.xml.empty())
            write_text(c.file, c.xml);
        auto s = screen(c.file);
        EXPECT_GE(units_until_ready(*s, 0, 2000), 0) << c.name;
        const std::string log = m_log.text().substr(before);
        if (c.error) {
            EXPECT_NE(log.find(c.error), std::string::npos) << c.name << ":\n" << log;
            EXPECT_NE(log.find("ERROR: Loading screen has no disk animation (image slot 2): it reports ready once "
                               "loading is done\n"),
                      std::string::npos)
                << c.name;
        }
    }
}

TEST_F(load_screen_test, MinimumsAreAppliedWithALineAndFewerSlotsLogNothingWhileTheSplashShows) {
    start();
    // gems_qty 0 and a missing fade-in are 1. With one gem, it sits straight above the centre at
    // the ring's radius and shines by p x 255.
    auto s = screen_of("content/min.xml", title_file("gems_qty=\"0\" splash_show_time=\"0\""));
    EXPECT_NE(logged().find("ERROR: Loading screen xml config: root/gems_qty is 0, 1 is used\n"), std::string::npos);
    load_one();
    draw(*s, 0);
    EXPECT_TRUE(at(gem_top).r > 130 && at(gem_top).r < 180) << "half lit at half the progress: " << at(gem_top);
    EXPECT_TRUE(near(at(gem_bottom), back)) << "no second gem";

    write_text("content/nofade.xml", "<?xml version=\"1.0\"?>\n<root img_qty=\"10\" img_8=\"content/t/s1.png\""
                                     " splash_show_time=\"600\" splash_fade_out=\"50\"/>\n");
    auto no_fade = screen("content/nofade.xml");
    EXPECT_NE(logged().find("ERROR: Loading screen xml config: root/splash_fade_in is 0, 1 is used\n"),
              std::string::npos);
    draw(*no_fade, 0);
    EXPECT_TRUE(near(at(open_ground), red));

    // A count beyond the ten slots is cut to them.
    write_text("content/many.xml", "<?xml version=\"1.0\"?>\n<root img_qty=\"1000000000\"/>\n");
    const size_t at_many = m_log.text().size();
    screen("content/many.xml");
    const std::string many = m_log.text().substr(at_many);
    EXPECT_NE(many.find("ERROR: Loading screen xml config: root/img_qty is 1000000000, only 10 image slots are read\n"),
              std::string::npos);
    EXPECT_LT(many.size(), 2000u);

    // So is a gem count the ring could not hold, which every frame would walk.
    auto crowded = screen_of("content/gems.xml", title_file("gems_qty=\"2147483647\" splash_show_time=\"0\""));
    EXPECT_NE(logged().find("ERROR: Loading screen xml config: root/gems_qty is 2147483647, 360 is used\n"),
              std::string::npos);
    load_one();
    draw(*crowded, 0);

    // Three slots only: the splash reads slots 4, 8 and 9 on every draw without a word.
    write_text("content/three.xml",
               "<?xml version=\"1.0\"?>\n<root img_qty=\"3\" img_0=\"content/t/ref.png\" img_1=\"content/t/back.png\""
               " img_2=\"content/t/disk.png\" splash_show_time=\"600\" splash_fade_in=\"50\" splash_fade_out=\"50\"/>\n");
    auto three = screen("content/three.xml");
    const size_t before = m_log.text().size();
    for (uint32_t t = 0; t < 600; t += 25)
        draw(*three, t);
    EXPECT_EQ(m_log.text().substr(before), "");
}

// The application's own screen over the whole run: no loading during the splash, then one
// resource per pass, and the hand-over once the group is complete and the screen is ready.
TEST_F(load_screen_test, TheApplicationLoadsOnePerPassAfterTheSplashAndHandsOverWhenReady) {
    // Records, for every pass after the first, whether the splash showed and how many entries
    // were loaded before and after it.
    struct counting_app : Sexy::app {
        struct pass {
            bool splash;
            int before, after;
        };
        std::vector<pass> passes;
        void LoadResourcesInMainThread() override {
            resource_registry* r = get_resource_registry();
            const std::vector<Sexy::Widget*>& widgets = mWidgetManager->GetWidgets();
            // After the hand-over the game widget stands first.
            auto* screen = widgets.empty() ? nullptr : dynamic_cast<Sexy::load_screen*>(widgets[0]);
            const bool splash = screen && screen->is_splash();
            const int before = r ? r->get_loaded().count() : -1;
            Sexy::app::LoadResourcesInMainThread();
            if (before >= 0)
                passes.push_back({splash, before, get_resource_registry()->get_loaded().count()});
        }
    };
    counting_app* application = start<counting_app>();
    const std::vector<Sexy::Widget*>& widgets = application->mWidgetManager->GetWidgets();
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(application->mWidgetManager->GetFocus(), widgets[0]);
    EXPECT_EQ(widgets[0]->GetRect(), Sexy::Rect(0, 0, screen_w, screen_h));
    EXPECT_NE(application->get_particle_manager(), nullptr);
    EXPECT_NE(application->get_profile_manager(), nullptr);

    ASSERT_TRUE(application->RunUntil([&] { return application->get_game() != nullptr; }, 2000)) << logged();
    // The game widget takes the screen's place, over the whole window and with the focus.
    ASSERT_FALSE(widgets.empty());
    EXPECT_EQ(widgets[0], static_cast<Sexy::Widget*>(application->get_game()));
    EXPECT_EQ(application->mWidgetManager->GetFocus(), static_cast<Sexy::Widget*>(application->get_game()));
    EXPECT_EQ(application->get_game()->GetRect(), Sexy::Rect(0, 0, screen_w, screen_h));
    int loads = 0;
    bool splash_seen = false;
    for (const auto& p : application->passes) {
        if (p.splash) {
            splash_seen = true;
            EXPECT_EQ(p.after, p.before) << "nothing is loaded while the splash shows";
        }
        EXPECT_LE(p.after - p.before, 1) << "one resource per pass";
        loads += std::max(0, p.after - p.before);   // the last pass frees title entries too
    }
    EXPECT_TRUE(splash_seen);
    EXPECT_EQ(loads, 3);

    const std::string log = logged();
    const size_t done_at = log.find("app::LoadResourcesInMainThread() resources loading done...\n");
    ASSERT_NE(done_at, std::string::npos) << log;
    const size_t uncache_at = log.find("app::LoadResourcesInMainThread() uncache loading screen resources...\n", done_at);
    EXPECT_NE(uncache_at, std::string::npos);
    EXPECT_NE(log.find("app::LoadResourcesInMainThread() creating game class...\n", uncache_at), std::string::npos);
    // The screen is gone with its images: the title group was unloaded, and no one holds them.
    for (const char* name : slot_names) {
        resource_entry* entry = registry()->find(name);
        EXPECT_EQ(entry, nullptr) << name;
        registry()->release(entry);
    }
    // The first cursor set was handed to the platform.
    EXPECT_FALSE(backend()->mCursorImages.empty());

    // Later passes do nothing.
    const size_t passes = application->passes.size();
    application->RunFrames(20);
    EXPECT_EQ(logged(), log);
    EXPECT_GT(application->passes.size(), passes);
}
