// The match-3 drawing against a recording graphics context: which picture goes where, in which
// colour and mode, and in which order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/app/app.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// One call of the context with the state it ran in.
struct drawn {
    // Besides the values listed, a clip change is recorded as "clip" and a picture missing from
    // the name map as "?".
    std::string what;     // the picture's name, "fill" or "text:" and the text
    int x = 0, y = 0;
    int cel = -1;         // -1 for rotated images and fills
    int alpha = 0;
    bool additive = false;
    bool colourised = false;
    int src_h = 0;        // rotated images: the source rectangle's height
    double angle = 0.0;
};

// The destination of the recording context, which never draws into it: made before the context.
Sexy::MemoryImage* scratch_screen() {
    // Static, so the image outlives every context that points to it. One pixel is enough because
    // the overridden calls below don't pass anything on to the base class.
    static Sexy::MemoryImage screen(1, 1);
    return &screen;
}

// A context that draws nothing and writes down what it was asked to draw.
class recording_graphics : public Sexy::Graphics {
public:
    // Keeps a pointer to the map, not a copy. The map must outlive the context, and later
    // additions to it are seen.
    explicit recording_graphics(const std::map<const Sexy::Image*, std::string>* names)
        : Sexy::Graphics(scratch_screen()), m_names(names) {}

    void FillRect(int x, int y, int, int) override { record("fill", x, y, -1); }
    void DrawString(const std::string& text, int x, int y) override { record("text:" + text, x, y, -1); }
    void DrawImageCel(Sexy::Image* image, int x, int y, int cel) override { record(name(image), x, y, cel); }
    // record() has no room for the angle and the source height, so they are patched into the entry
    // it has just appended.
    void DrawImageRotated(Sexy::Image* image, int x, int y, double radians, int, int, const Sexy::Rect& src) override {
        record(name(image), x, y, -1);
        calls.back().src_h = src.mHeight;
        calls.back().angle = radians;
    }
    // A clip goes into two lists: by name into calls, so a test can see which picture follows it,
    // and as a full rectangle into clips.
    void SetClipRect(int x, int y, int w, int h) override {
        record("clip", x, y, -1);
        clips.push_back(Sexy::Rect(x, y, w, h));
    }
    std::vector<Sexy::Rect> clips;

    std::vector<drawn> calls;
    // The names of the calls, in order.
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const drawn& d : calls)
            names.push_back(d.what);
        return names;
    }
    // nth counts from 0, and the && lets it count down only on entries whose name matches, so
    // find("brick 2", 4) gives the fifth brick call. Null when there are fewer. The pointer leads
    // into calls and is valid only while the context lives and records nothing more.
    const drawn* find(const std::string& what, int nth = 0) const {
        for (const drawn& d : calls)
            if (d.what == what && nth-- == 0)
                return &d;
        return nullptr;
    }

private:
    std::string name(const Sexy::Image* image) const {
        auto it = m_names->find(image);
        return it == m_names->end() ? "?" : it->second;
    }
    // Colour, mode and colourising are read from the base class at the moment of the call, so each
    // entry keeps the state that was set for it even when the drawing code changes it straight
    // afterwards.
    void record(const std::string& what, int x, int y, int cel) {
        calls.push_back({what, x, y, cel, GetColor().mAlpha, GetDrawMode() == DRAWMODE_ADDITIVE, GetColorizeImages()});
    }
    const std::map<const Sexy::Image*, std::string>* m_names;
};

// A field whose pictures, state and board a test sets directly.
class drawn_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    using game_field_match3::m_background;
    using game_field_match3::m_brick_images;
    using game_field_match3::m_cell_selected;
    using game_field_match3::m_chained_cell_image;
    using game_field_match3::m_chained_images;
    using game_field_match3::m_chained_speed;
    using game_field_match3::m_dim_alpha;
    using game_field_match3::m_establishing_done;
    using game_field_match3::m_field_alpha;
    using game_field_match3::m_freezed_images;
    using game_field_match3::m_grid;
    using game_field_match3::m_grid_alpha;
    using game_field_match3::m_gui_clock_image;
    using game_field_match3::m_gui_sphere;
    using game_field_match3::m_hint_bonus_active;
    using game_field_match3::m_hint_move;
    using game_field_match3::m_hint_on;
    using game_field_match3::m_image_integrate;
    using game_field_match3::m_image_lightmap;
    using game_field_match3::m_intro_running;
    using game_field_match3::m_moves;
    using game_field_match3::m_pcomb_images;
    using game_field_match3::m_selector_image;
    using game_field_match3::m_sphere_alpha;
    using game_field_match3::m_stone_destruction_image;
    using game_field_match3::m_stone_image;
    using game_field_match3::m_stone_restore_fade_time;
    using game_field_match3::m_background_alpha;
    using game_field_match3::m_background_decor;
    using game_field_match3::m_decor_alpha;
};

// Owns the pictures, the resource entries around them and their names. The fields and the
// recording contexts hold bare pointers to these, so they stay in the fixture until the test is
// over.
class draw_test : public match3_test {
protected:
    // A picture of `cels` cels of 20 × 10 pixels in a row.
    resource_entry* picture(const std::string& name, int cels = 1) {
        // Each cel is 20 pixels wide whatever their number: 8 cels make an image 160 wide with
        // mNumCols at 8. Half a cel is therefore 10 by 5, the offset that the position checks
        // subtract.
        auto image = std::make_unique<Sexy::MemoryImage>(20 * cels, 10);
        image->mNumCols = cels;
        auto entry = std::make_unique<resource_entry>();
        entry->m_type = resource_image;
        entry->m_object = static_cast<Sexy::Image*>(image.get());
        // Has to come before the move below, which leaves `image` empty. The address is the key
        // under which the recording context looks the name up.
        m_names[image.get()] = name;
        m_images.push_back(std::move(image));
        m_entries.push_back(std::move(entry));
        return m_entries.back().get();
    }
    // A field after its opening with a picture for every layer and plain bricks of colour 2.
    std::unique_ptr<drawn_field> field() {
        // A test may ask for several fields, as the loop over the layer cases does, but they share
        // one app.
        if (!m_app)
            start();
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
        const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(),
                                             match3_fixtures::bricks_element);
        auto f = std::make_unique<drawn_field>(m_app.get(), l.get(), c.get(), false);
        fill(*f);
        f->m_background = picture("background");
        f->m_gui_sphere = picture("sphere");
        f->m_grid = picture("grid");
        f->m_gui_clock_image = picture("clock");
        f->m_background_decor = picture("decor");
        f->m_stone_image = picture("stone", 3);
        f->m_chained_cell_image = picture("chained cell");
        f->m_stone_destruction_image = picture("stone breaking", 4);
        f->m_image_lightmap = picture("hover");
        f->m_image_integrate = picture("streak");
        f->m_selector_image = picture("selector");
        // These are picture numbers, not the direction numbers stored in a move; the two differ
        // for some directions, as the expected marks in the tests show.
        for (int d = 0; d < 4; ++d)
            f->m_pcomb_images[d] = picture("move " + std::to_string(d));
        // Emptied first so that the pictures pushed next start at index 0: the brick of a colour
        // stands at colour - 1, colour 2 at index 1.
        f->m_brick_images.clear();
        for (int colour = 1; colour <= 5; ++colour)
            f->m_brick_images.push_back(picture("brick " + std::to_string(colour), 8));
        f->m_chained_images.clear();
        f->m_freezed_images.clear();
        // Both lists are flat, colour after colour, with four chain and three ice pictures each.
        // Layer k of a colour is at (colour - 1) * 4 + k or (colour - 1) * 3 + k: "chain 3.1" is
        // at 9 and "ice 4.1" at 10.
        for (int colour = 1; colour <= 5; ++colour) {
            for (int k = 0; k < 4; ++k)
                f->m_chained_images.push_back(picture("chain " + std::to_string(colour) + "." + std::to_string(k)));
            for (int k = 0; k < 3; ++k)
                f->m_freezed_images.push_back(picture("ice " + std::to_string(colour) + "." + std::to_string(k)));
        }
        // These values put the field past its opening at full strength. Without them the board
        // would not show, and with all alphas at 1 a picture is drawn at 255 unless a test lowers
        // something.
        f->m_establishing_done = true;
        f->m_intro_running = false;
        f->m_field_alpha = 1.0f;
        f->m_grid_alpha = f->m_sphere_alpha = f->m_decor_alpha = 1.0f;
        return f;
    }
    // A fresh context for every call, so its lists hold one frame. The field is not const: drawing
    // writes pixel positions and corrected animation frames back into the cells.
    recording_graphics draw(drawn_field& f) {
        recording_graphics g(&m_names);
        f.draw(&g);
        return g;
    }
    // The calls of one picture name, in order.
    static int count(const recording_graphics& g, const std::string& what) {
        int n = 0;
        for (const drawn& d : g.calls)
            n += d.what == what;
        return n;
    }
    // Gives -1 when the name was not recorded, so a caller must check the result before using it
    // as an index.
    static int index_of(const recording_graphics& g, const std::string& what) {
        for (size_t i = 0; i < g.calls.size(); ++i)
            if (g.calls[i].what == what)
                return int(i);
        return -1;
    }

    // Keyed by the addresses of the pictures in m_images. Pictures of earlier fields are kept as
    // well, so a new one can't get an address that still carries an old name.
    std::map<const Sexy::Image*, std::string> m_names;
    std::vector<std::unique_ptr<Sexy::MemoryImage>> m_images;
    std::vector<std::unique_ptr<resource_entry>> m_entries;
};

} // namespace

// Puts every state into one frame, mostly in cells of their own, and compares the complete list of
// calls, so a missing, extra or misplaced call fails the test.
TEST_F(draw_test, TheLayersComeInTheirOrderFrameStonesBricksMarksOverlays) {
    auto f = field();
    // Cells lie row by row from the bottom, so (x, y) is cells[y * w + x]; on this board of four
    // columns (1, 1) is cell 5.
    g_array<match3_cell>& cells = f->cells();
    const int w = f->get_width();
    cells[0].stone = true;                                // (0, 0)
    cells[1].lock = 1;                                    // (1, 0) locked, its backdrop showing
    cells[1].lock_speed = 0.5f;
    f->m_chained_speed = 0.5f;
    ASSERT_NE(cells[1].lock_layers, nullptr) << "every cell has its chain layers";
    // With only layer 2 above zero, the cell shows a single chain, "chain 2.2": colour 2, layer 2.
    // The plate, "chained cell", is drawn before the column pass, so it lies under the bricks
    // while the chain lies over its own.
    cells[1].lock_layers->resize(4);
    for (int k = 0; k < 4; ++k)
        (*cells[1].lock_layers)[k] = 0.0f;
    (*cells[1].lock_layers)[2] = 1.0f;
    cells[w].frozen = true;                               // (0, 1) under ice
    ASSERT_NE(cells[w].freeze_layers, nullptr);
    cells[w].freeze_layers->resize(3);
    for (int k = 0; k < 3; ++k)
        (*cells[w].freeze_layers)[k] = 0.0f;
    (*cells[w].freeze_layers)[0] = 1.0f;
    cells[w + 1].hover_alpha = 1.0f;                      // (1, 1) under the pointer
    // The breaking stone and the streak share this cell, yet both are drawn after the last column,
    // so no neighbouring brick covers them.
    cells[2].stone_breaking = true;                       // (2, 0)
    cells[2].run_h = true;
    cells[2].run_h_len = 3;
    f->m_hint_on = true;
    f->m_hint_move = 0;
    // The move goes from (2, 3) to (2, 2), and its last value is the direction. Direction 2 shows
    // the picture "move 3". m_hint_move above is the index of this entry, the first in the list.
    f->m_moves.push_back({2, 3, 2, 2, 2});
    f->m_cell_selected = true;
    f->m_dim_alpha = 0.5f;

    const recording_graphics g = draw(*f);
    // Stones first (the brick a stone grows over beneath it), then column by column: (0,1) under
    // ice, (1,0) chained, (1,1) glowing; then the breaking stone, the streak and the overlays.
    const std::vector<std::string> expected = {
        "background", "sphere", "grid", "clock", "decor",
        "stone", "brick 2", "chained cell",
        "brick 2", "ice 2.0", "brick 2", "brick 2",
        "brick 2", "chain 2.2", "brick 2", "hover", "brick 2", "brick 2",
        "brick 2", "brick 2", "brick 2", "brick 2",
        "brick 2", "brick 2", "brick 2", "brick 2",
        "stone breaking", "streak", "move 3", "selector", "fill"};
    EXPECT_EQ(g.order(), expected);
    EXPECT_FALSE(g.find("stone")->additive);
    EXPECT_TRUE(g.find("hover")->additive);
    EXPECT_TRUE(g.find("streak")->additive);
    EXPECT_TRUE(g.find("selector")->additive);
    EXPECT_FALSE(g.find("move 3")->colourised) << "the marks keep their own colours";
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(g.find("fill")->alpha, 127) << "the dimming darkens by half";
}

TEST_F(draw_test, DuringTheOpeningOnlyBlackAndTheFadingFrameShow) {
    auto f = field();
    f->m_establishing_done = false;
    f->m_intro_running = true;
    f->m_background_alpha = 1.0f;
    f->m_decor_alpha = 0.25f;
    // Too weak to draw: the expected list has one fill, the black one at the start, and no dimming
    // fill at its end.
    f->m_dim_alpha = 0.001f;
    const recording_graphics g = draw(*f);
    const std::vector<std::string> expected = {"fill", "background", "sphere", "grid", "clock", "decor"};
    EXPECT_EQ(g.order(), expected);
    EXPECT_EQ(g.calls[0].alpha, 255);
    // 0.25 * 255 is 63.75, cut to 63.
    EXPECT_EQ(g.find("decor")->alpha, 63);
    // Read after the whole frame. If it stayed on, whatever is drawn next through the same context
    // would be tinted.
    EXPECT_FALSE(g.GetColorizeImages()) << "colourising is switched off again";
}

TEST_F(draw_test, FieldAlphaCelRangeAndStoneRestoreFade) {
    auto f = field();
    f->m_field_alpha = 0.5f;
    g_array<match3_cell>& cells = f->cells();
    // The brick pictures have cels 0 to 7. A frame of 7.5 is cut to 7 for drawing but stays 7.5 in
    // the cell, while 8.0 has no cel and is set to 0 in the cell itself.
    cells[0].anim_frame = 7.5f;
    cells[1].anim_frame = 8.0f;
    const int w = f->get_width();
    cells[w].stone = true;
    cells[w].stone_hits = 1;
    f->m_stone_restore_fade_time = 400;
    // 100 of the 400 units of the fade have passed, a share of 0.25. The stone gets 0.5 * 0.25 *
    // 255 = 31.875, cut to 31, and the brick beneath it 0.5 * 0.75 * 255 = 95.625, cut to 95.
    m_app->set_game_time(1100.0f);
    cells[w].stone_restore_start = 1000;                  // a quarter of its fade ago

    const recording_graphics g = draw(*f);
    const drawn* stone = g.find("stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->cel, 1);
    EXPECT_EQ(stone->alpha, 31) << "a quarter of the field alpha";
    // The brick calls: the one beneath the stone, then (0, 0), (0, 2), (0, 3), (1, 0).
    ASSERT_NE(g.find("brick 2", 4), nullptr);
    EXPECT_EQ(g.find("brick 2", 0)->alpha, 95) << "the brick beneath the growing stone: three quarters";
    EXPECT_EQ(g.find("brick 2", 1)->cel, 7) << "7.5 shows cel 7";
    EXPECT_EQ(g.find("brick 2", 1)->alpha, 127);
    EXPECT_EQ(g.find("brick 2", 4)->cel, 0);
    EXPECT_FLOAT_EQ(cells[1].anim_frame, 0.0f) << "8.0 is past the last cel and stored back as 0";
    EXPECT_FLOAT_EQ(cells[0].anim_frame, 7.5f);
}

// Which chain plate, chain and ice layers one cell shows, and how strongly, for the states its
// timers leave.
TEST_F(draw_test, ChainAndIceLayersShowByTheirStateColourAndFieldAlpha) {
    // One row of the table: the state put into a cell and the layers it must show, in drawing
    // order. progress comes last with a default, so rows that don't need it can leave it out.
    struct layer_case {
        const char* what;
        int colour, lock;
        std::vector<float> locks;
        bool frozen;
        int letter, object;
        std::vector<float> ice;
        float field_alpha;
        std::vector<std::pair<std::string, int>> drawn;   // plate, chain and ice layers with their alphas
        float progress = 0.0f;                             // towards the next lock
    };
    // An alpha is layer * field alpha * 255 with the fraction cut off, so 0.5 gives 127. A layer
    // at 0.0005 must not be drawn at all, not even as a call with alpha 0. The plate follows the
    // progress while there is no lock and is at full strength once there is one.
    const layer_case cases[] = {
        {"no lock shows no chains, whatever the layers hold", 2, 0, {1, 1, 1, 1}, false, -1, -1, {}, 1.0f, {}},
        {"a quiet brick nearing its first lock: the plate darkens under it", 2, 0, {0, 0, 0, 0}, false, -1, -1, {}, 1.0f,
         {{"chained cell", 127}}, 0.5f},
        {"a first lock closing: its layers come in one after another", 2, 1, {1, 0.5f, 0.0005f, 0}, false, -1, -1, {}, 1.0f,
         {{"chained cell", 255}, {"chain 2.0", 255}, {"chain 2.1", 127}}},
        {"a second lock: all four, in the brick's own colour", 3, 2, {1, 1, 1, 1}, false, -1, -1, {}, 1.0f,
         {{"chained cell", 255}, {"chain 3.0", 255}, {"chain 3.1", 255}, {"chain 3.2", 255}, {"chain 3.3", 255}}},
        {"the field's alpha fades the chains", 2, 2, {1, 1, 1, 1}, false, -1, -1, {}, 0.5f,
         {{"chained cell", 127}, {"chain 2.0", 127}, {"chain 2.1", 127}, {"chain 2.2", 127}, {"chain 2.3", 127}}},
        {"ice growing", 4, 0, {}, true, -1, -1, {1, 0.5f, 0}, 1.0f, {{"ice 4.0", 255}, {"ice 4.1", 127}}},
        {"ice faded away on a brick still frozen", 4, 0, {}, true, -1, -1, {0, 0, 0}, 1.0f, {}},
        {"ice layers of a thawed brick are not drawn", 4, 0, {}, false, -1, -1, {1, 1, 1}, 1.0f, {}},
        {"a frozen letter shows no ice", 1, 0, {}, true, 65, -1, {1, 1, 1}, 1.0f, {}},
        {"a frozen bonus object shows no ice", 2, 0, {}, true, -1, 1, {1, 1, 1}, 1.0f, {}},
        {"a chained brick under ice shows both", 5, 1, {1, 1, 1, 0}, true, -1, -1, {1, 0, 0}, 1.0f,
         {{"chained cell", 255}, {"chain 5.0", 255}, {"chain 5.1", 255}, {"chain 5.2", 255}, {"ice 5.0", 255}}},
    };
    for (const layer_case& k : cases) {
        SCOPED_TRACE(k.what);
        // Built anew for every row, so no layer value or timer is carried over from the row
        // before.
        auto f = field();
        f->m_field_alpha = k.field_alpha;
        // The single cell that is changed, (1, 1), so all chain and ice calls in the frame come
        // from it.
        match3_cell& c = f->cells()[5];
        c.colour = k.colour;
        c.lock = k.lock;
        c.lock_speed = 0.01f;
        c.lock_progress = k.progress;
        // Written in place without a resize, so a row may list at most as many values as the cell
        // has layers. An empty list leaves the field's own values alone.
        for (size_t i = 0; i < k.locks.size(); ++i)
            (*c.lock_layers)[int(i)] = k.locks[i];
        c.frozen = k.frozen;
        c.letter = k.letter;
        c.object = k.object;
        for (size_t i = 0; i < k.ice.size(); ++i)
            (*c.freeze_layers)[int(i)] = k.ice[i];
        const recording_graphics g = draw(*f);
        std::vector<std::pair<std::string, int>> layers;
        // rfind with position 0 tests for a prefix. "chain" takes in both the plate, "chained
        // cell", and the chains such as "chain 2.0".
        for (const drawn& d : g.calls)
            if (d.what.rfind("chain", 0) == 0 || d.what.rfind("ice ", 0) == 0)
                layers.push_back({d.what, d.alpha});
        EXPECT_EQ(layers, k.drawn);
    }
}

TEST_F(draw_test, CellsRememberWhereTheyWereDrawnAndBrickLessCellsKeepTheirPlace) {
    auto f = field();
    g_array<match3_cell>& cells = f->cells();
    const recording_graphics g = draw(*f);
    // Without stones the first brick drawn is that of (0, 0), the bottom of column 0, which is
    // cells[0].
    const drawn* first = g.find("brick 2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(int(cells[0].pixel_x) - 10, first->x) << "centred on its pixel";
    EXPECT_EQ(int(cells[0].pixel_y) - 5, first->y);
    EXPECT_FLOAT_EQ(cells[0].pixel_w, 20.0f);
    EXPECT_FLOAT_EQ(cells[0].pixel_h, 10.0f);

    // A colour without a picture: nothing drawn, the place of the last frame kept.
    cells[0].colour = 9;
    // Moves the cell so that a recomputed position would differ. Otherwise the check that pixel_x
    // was kept would pass even if the drawing had updated it.
    cells[0].pos_x += 1.0f;
    const float kept_x = cells[0].pixel_x;
    const recording_graphics again = draw(*f);
    EXPECT_EQ(count(again, "brick 2"), cells.size() - 1);
    EXPECT_FLOAT_EQ(cells[0].pixel_x, kept_x);
}

TEST_F(draw_test, AColourWithoutABrickPictureLosesOnlyItsBrick) {
    auto f = field();
    // The entry exists but holds no picture, unlike colour 9 in the test above, which lies past
    // the end of the list.
    f->m_brick_images[1] = nullptr;                       // colour 2, every cell's colour
    g_array<match3_cell>& cells = f->cells();
    const int w = f->get_width();
    cells[1].lock = 1;
    cells[1].lock_layers->resize(4);
    for (int k = 0; k < 4; ++k)
        (*cells[1].lock_layers)[k] = k == 2 ? 1.0f : 0.0f;
    cells[w].frozen = true;
    cells[w].freeze_layers->resize(3);
    for (int k = 0; k < 3; ++k)
        (*cells[w].freeze_layers)[k] = k == 0 ? 1.0f : 0.0f;
    cells[w + 1].hover_alpha = 1.0f;

    const recording_graphics g = draw(*f);
    EXPECT_EQ(count(g, "brick 2"), 0);
    // Ice and chains are chosen by the cell's colour and the glow by its hover alpha, so none of
    // them may depend on the brick's picture being there.
    const std::vector<std::string> layers = {"ice 2.0", "chain 2.2", "hover"};
    for (const std::string& layer : layers)
        EXPECT_EQ(count(g, layer), 1) << layer;
}

// A brick dropping in is drawn clipped to the board, so nothing of it shows over the frame; the
// bricks at rest are not clipped.
TEST_F(draw_test, ABrickDroppingInIsClippedToTheBoard) {
    auto f = field();
    g_array<match3_cell>& cells = f->cells();
    // On the 4 x 4 board this is 3 * 4 = 12, the cell (0, 3).
    const int top_left = (f->get_height() - 1) * f->get_width();
    cells[top_left].dropping = true;
    cells[top_left].pos_y += 0.15f;                       // over the frame above the board
    const recording_graphics g = draw(*f);
    // One dropping cell, so one clip for the whole frame.
    ASSERT_EQ(g.clips.size(), 1u);
    // The 4 x 4 board of 0.1 x 0.1 cells stands in the middle: 0.4 to 0.6 of the width and
    // 0.55 / 1.5 to 0.95 / 1.5 of the height.
    const float w = float(m_app->mWidth), h = float(m_app->mHeight);
    const Sexy::Rect& clip = g.clips[0];
    EXPECT_EQ(clip.mX, int(0.4f * w));
    EXPECT_EQ(clip.mY, int(0.55f / 1.5f * h));
    // Left and right edge are each cut to whole pixels and the width is their difference. On a
    // screen 1024 wide the edges are 409 and 614 and the width 205, whereas cutting 0.2 * 1024
    // directly would give 204.
    EXPECT_EQ(clip.mX + clip.mWidth, int(0.6f * w));
    EXPECT_EQ(clip.mY + clip.mHeight, int(0.95f / 1.5f * h));
    // Column 0 is drawn bottom up: the clip comes right before the top cell's brick.
    const int at = index_of(g, "clip");
    // Stops the test when there is no clip, since -1 + 1 would quietly look at the first call
    // instead.
    ASSERT_GE(at, 0);
    EXPECT_EQ(g.calls[size_t(at) + 1].what, "brick 2");
    EXPECT_EQ(count(g, "brick 2"), 16);
}

TEST_F(draw_test, RunStreaksAndMoveMarksSitBetweenTheirCells) {
    auto f = field();
    g_array<match3_cell>& cells = f->cells();
    cells[0].run_h = true;
    cells[0].run_h_len = 3;
    cells[1].run_v = true;
    cells[1].run_v_len = 200;                             // longer than the cel: the whole cel
    f->m_hint_bonus_active = true;
    // The mark is placed by the coordinates of the move alone: row 4 is above the top row, 3, and
    // the mark still appears.
    f->m_moves.push_back({2, 3, 2, 4, 0});
    // Direction 3 shows the picture "move 2", the counterpart of direction 2 and "move 3".
    f->m_moves.push_back({0, 0, 1, 0, 3});
    f->m_moves.push_back({0, 0, 1, 0, 4});                // no such direction: no mark

    const recording_graphics g = draw(*f);
    const drawn* row = g.find("streak", 0);
    const drawn* column = g.find("streak", 1);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    // A run of three spans two cells from its first centre to its last, hence 2.0. A cell covers
    // kernw * 0.5 of the screen width: four cells of 0.1 take up 0.2 of it. The picture is 10
    // high, so the source height stops there.
    EXPECT_EQ(row->src_h, std::min(10, int(f->get_kernw() * float(m_app->mWidth) * 0.5f * 2.0f)));
    // A quarter turn for a row and a half turn for a column, as float values widened to double.
    // The tolerance is tight enough to tell them from the double values, which differ by more than
    // 1e-8.
    EXPECT_NEAR(row->angle, 1.5707963705062866, 1e-9);
    EXPECT_EQ(column->src_h, 10);
    EXPECT_NEAR(column->angle, 3.1415927410125732, 1e-9);

    // (2, 3)-(2, 4) is marked at the field point of (2, 3.5) with the first picture.
    ASSERT_EQ(count(g, "move 0"), 1);
    ASSERT_EQ(count(g, "move 2"), 1);
    EXPECT_EQ(count(g, "move 1") + count(g, "move 3"), 0) << "the single hint arrow waits while all show";
    const float kw = f->get_kernw(), kh = f->get_kernh();
    // 1.5 is the middle of the indices 0 to 3, so field coordinates count from the centre of the
    // board: column 2 is half a cell to the right, and 3.5 is two cells up.
    const float nx = (2.0f - 1.5f) * kw, ny = (3.5f - 1.5f) * kh;
    const int px = int(f->pixel_x_of(nx)) ;
    const int py = int(f->pixel_y_of(ny));
    // The mark is centred, so half the picture comes off. One pixel of tolerance allows for
    // positions being cut to whole pixels at different points.
    EXPECT_NEAR(g.find("move 0")->x, px - 10, 1);
    EXPECT_NEAR(g.find("move 0")->y, py - 5, 1);
}
