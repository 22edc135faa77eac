// guisheet: the contact sheet of the interface. It starts the application headless on an
// installation folder, builds the real interface from its "content/gui.xml" over the resource
// list, and shows the groups one after the other, each with the group the game lays it over,
// filled with sample texts and pictures where the game would write its own. After each group has
// come in and settled, the screen is saved as a PNG.
//
//   guisheet <installation folder> <output folder> [group ...]
//
// Without group numbers every group of the file is shown. The pictures are named
// group_<nn>_<name>.png. A stand-in for the play field (the level's picture and a board of bricks)
// lies under the groups that the game shows over the board.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/controls/Checkbox.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageLib.h"
#include "platform/controls/ListWidget.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/controls/Slider.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/app/app.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/interface/gui_group.h"

namespace {

constexpr int board_x = 332, board_y = 76, board_cell = 77;

// What the game widget draws under the interface: the level's picture and the board while a level
// runs, a picture where the map of levels would lie, the editor's white page, or nothing. Its
// clock is the game clock, which the game widget advances in the game.
class stage : public Sexy::Widget {
public:
    // The pictures come from the registry, which knows the bricks' cel grids.
    stage(Sexy::app& app, resource_registry& registry) : m_app(app), m_registry(registry) {
        Resize(0, 0, app.mWidth, app.mHeight);
        mMouseVisible = false;
        m_background = registry.find("content/gui/backdrop_2.png");
        for (int k = 1; k <= 7; ++k)
            if (resource_entry* brick = registry.find(("content/image/brick/brick_" + std::to_string(k) + ".png").c_str()))
                m_bricks.push_back(brick);
    }
    ~stage() override {
        m_registry.release(m_background);
        for (resource_entry* brick : m_bricks)
            m_registry.release(brick);
    }

    enum class scene { none, board, map, editor };
    scene m_scene = scene::none;

    void UpdateF(float steps) override {
        m_app.update_game_time(steps);
        MarkDirty();
    }

    void Draw(Sexy::Graphics* g) override {
        g->SetColor(m_scene == scene::editor ? Sexy::Color(255, 255, 255) : Sexy::Color(0, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
        if (m_scene == scene::none || m_scene == scene::editor)
            return;
        if (Sexy::Image* background = m_background ? m_background->get_image() : nullptr)
            g->DrawImage(background, 0, 0);
        if (m_scene == scene::map)
            return;
        g->SetColor(Sexy::Color(10, 8, 30, 150));
        g->FillRect(board_x, board_y, 8 * board_cell, 8 * board_cell);
        if (m_bricks.empty())
            return;
        uint32_t state = 12345u;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                state = state * 1103515245u + 12345u;
                Sexy::Image* brick = m_bricks[(state >> 16) % m_bricks.size()]->get_image();
                if (brick)
                    g->DrawImageCel(brick, board_x + c * board_cell, board_y + r * board_cell, 0);
            }
        }
    }

private:
    Sexy::app& m_app;
    resource_registry& m_registry;
    resource_entry* m_background = nullptr;
    std::vector<resource_entry*> m_bricks;
};

// The application without its own start: no loading screen and no game widget, so that only the
// interface and the stand-in below it are on the screen. The sheet loads the resources itself.
class sheet_app : public Sexy::app {
public:
    void LoadResourcesInMainThread() override {}
};

// The group each group is laid over in the game, -1 for none; and what the game draws beneath.
struct setting {
    int beneath = -1;
    stage::scene scene = stage::scene::none;
};

setting setting_of(int group) {
    switch (group) {
    case 1: case 18: case 25: case 26: case 38: return {-1, stage::scene::board};
    case 2: return {1, stage::scene::board};
    case 9: return {8};
    case 23: return {-1, stage::scene::map};
    case 31: return {5};
    case 32: case 33: return {-1, stage::scene::editor};
    case 34: return {0};
    default: return {};
    }
}

// Sample values where the game writes its own.
void fill_samples(gui& ui, Sexy::app& app) {
    struct text_sample {
        int id;
        const char* text;
    };
    const text_sample texts[] = {
        {65535, "Welcome to Velmora, Ada"},
        {221616, "Misty Lake completed (9/50)"}, {11104, "Velmora Reborn completed (50/50)"},
        {19155, "Misty Lake completed (9/50)"}, {20164, "Velmora Reborn completed (50/50)"},
        {7361, "Misty Lake not completed (9/50)"},
        {221617, "Next: stones block the way. Crack them with matches beside them!"},
        {19156, "Next: stones block the way. Crack them with matches beside them!"},
        {11105, "Every word of the realm is found."}, {20165, "Every word of the realm is found."},
        {26020, "Misty Lake"}, {26050, "Lightning clears a whole row of gems at once."},
        {25003, "Swap two neighbouring gems to line up three of a kind."},
        {72012, "Congratulations! Your score has earned a place among the best."},
        {34012, "Do you really want to leave Velmora?"},
        {38020, "Misty Lake"},
        {38050, "The fog lies thick on the water. Somewhere beneath it the lake's old name is waiting."},
        {39020, "Misty Lake"}, {39050, "The fog lifts, and the lake shines silver again."},
        {10006, "Emerald Ring, level II: every green match charges it twice as fast."},
    };
    for (const text_sample& t : texts)
        ui.set_label_text(t.id, t.text);
    for (int id : {221610, 19120, 11073, 20110, 7300})
        ui.set_label_text(id, "Total score: 12400");
    for (int id : {221612, 19150, 11100, 20160, 7320})
        ui.set_label_text(id, "Time: 2 min 15 sec");
    for (int id : {221614, 19152, 11102, 20162, 7340})
        ui.set_label_text(id, "Bonuses used: 3");
    const char* const names[] = {"Ada", "Beatrix", "Cedric", "Dora", "Emil", "Fiona", "Gregor", "Hanna", "Ivo", "Juno"};
    for (int i = 0; i < 10; ++i) {
        const std::string score = std::to_string(48000 - 4100 * i);
        for (int first : {16050, 17050})
            ui.set_label_text(first + 10 * i, names[i]);
        for (int first : {16150, 17150})
            ui.set_label_text(first + 10 * i, score.c_str());
    }
    // The level's picture behind the result screens and the boxes after a level.
    for (int id : {27, 7000, 11000, 19000, 20000, 29000, 30000, 39000})
        ui.set_widget_image(id, "content/gui/backdrop_2.png", false);
    for (int id : {221609, 19110, 11072, 20100})
        ui.set_widget_image(id, "content/gui/help_5.png", false);
    for (int i = 0; i < 4; ++i)
        ui.set_widget_image_name(227609 + i, ("content/gui/artifact_" + std::to_string(i / 2) + "_" +
                                              std::to_string(i % 2) + ".png").c_str());
    // The traveller on the road in the third section of the map; its entry's place is an offset
    // from its point on the path.
    for (int id : {23040, 23940}) {
        if (gui_entry* entry = ui.get_widget_entry(id)) {
            entry->x += 470 - entry->w / 2;
            entry->y += 290 - entry->h / 2;
        }
    }
    for (int id : {26830, 26860})
        ui.set_widget_image(id, id == 26830 ? "content/gui/artifact_1_2.png" : "content/gui/artifact_4_2.png", false);

    // The frost on the play screen's buttons shows only while the board is frozen.
    for (int id : {7, 1009})
        if (auto* button = dynamic_cast<Sexy::ButtonWidget*>(ui.get_widget(id)))
            button->mOverlayFade = 0.0;
    if (auto* list = dynamic_cast<Sexy::ListWidget*>(ui.get_widget(52))) {
        for (int i = 0; i < 4; ++i)
            list->AddLine(names[i], false);
        list->SetSelect(0);
    }
    if (auto* edit = dynamic_cast<Sexy::EditWidget*>(ui.get_widget(63)))
        edit->SetText("Ada");
    for (int id : {24, 73002, 5026})
        if (auto* box = dynamic_cast<Sexy::Checkbox*>(ui.get_widget(id)))
            box->SetChecked(true, false);
    if (auto* slider = dynamic_cast<Sexy::Slider*>(ui.get_widget(25)))
        slider->SetValue(0.8);
    if (auto* slider = dynamic_cast<Sexy::Slider*>(ui.get_widget(26)))
        slider->SetValue(0.6);
    (void)app;
}

// The settled screen of one group.
bool shoot(Sexy::app& app, gui& ui, stage& board, int group, const std::string& file) {
    for (int g = 0; g < ui.get_group_qty(); ++g) {
        ui.set_group_visible(g, false);
        ui.set_group_disabled(g, true);
    }
    app.RunFrames(40);   // every fade down to nothing
    const setting s = setting_of(group);
    board.m_scene = s.scene;
    if (s.beneath >= 0)
        ui.set_group_visible(s.beneath, true);
    ui.set_group_visible(group, true);
    ui.set_group_disabled(group, false);
    // Widgets the code shows only while something happens stay hidden, as a fresh screen has them;
    // a player who has won the first thirteen levels sees the rest of the selection sealed.
    for (int id : {25999, -32011, 239901})
        ui.set_widget_visible(id, false);
    for (int n = 13; n < 50; ++n)
        ui.set_widget_visible(24040 + n, false);
    for (int j = 3; j < 10; ++j)
        ui.set_widget_visible(24110 + j, false);
    // The map draws one of its two texts itself; the traveller has passed the first three
    // sections, whose mist is gone.
    ui.set_widget_visible(23102, false);
    for (int j = 0; j < 3; ++j)
        if (gui_entry* cover = ui.get_widget_entry(23060 + 20 * j))
            cover->alpha_factor = 0.0f;
    // Three seconds: long enough for every entrance and for the story pages' words to settle.
    app.RunFrames(180);
    if (std::getenv("GUISHEET_DEBUG"))
        for (int g = 0; g < ui.get_group_qty(); ++g)
            if (ui.get_group_fade(g) > 0.0f)
                std::fprintf(stderr, "group %d: fade %.2f (current %d)\n", g, ui.get_group_fade(g), ui.get_group());
    Sexy::MemoryImage& screen = app.GetScreenImage();
    ImageLib::Image out;
    out.mWidth = screen.mWidth;
    out.mHeight = screen.mHeight;
    out.mBits.assign(screen.GetBits(), screen.GetBits() + size_t(screen.mWidth) * screen.mHeight);
    for (uint32_t& p : out.mBits)
        p |= 0xFF000000u;
    return ImageLib::SavePng(out, file);
}

std::string picture_name(const gui& ui, int g) {
    const gui_group* group = ui.get_group_info(g);
    std::string name = group && group->name ? group->name->c_str() : "";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    char number[8];
    std::snprintf(number, sizeof number, "%02d", g);
    return std::string("group_") + number + (name.empty() ? "" : "_" + name) + ".png";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: guisheet <installation folder> <output folder> [group ...]\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    // The application reads its start-up files from the folder it starts in.
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "guisheet: no installation folder %s\n", argv[1]);
        return 1;
    }

    sheet_app app;
    app.mArguments = {"--headless", "--root", "."};
    if (!app.Init())
        return 1;
    app.set_particle_manager(new particle_manager(30.0f));
    auto* registry = new resource_registry(&app, "content/resources.xml");
    app.set_resource_registry(registry);
    registry->precache_group("root/init");
    registry->precache_group("root/title");
    registry->declare_group("root/on_demand");
    registry->precache_group("root/game");

    auto* board = new stage(app, *registry);
    app.mWidgetManager->AddWidget(board);
    auto* ui = new gui(&app, nullptr, "content/gui.xml");
    app.mWidgetManager->AddWidget(ui);
    fill_samples(*ui, app);

    std::vector<int> groups;
    for (int i = 3; i < argc; ++i)
        groups.push_back(std::atoi(argv[i]));
    if (groups.empty())
        for (int g = 0; g < ui->get_group_qty(); ++g)
            groups.push_back(g);

    int failed = 0;
    for (int g : groups) {
        const std::string file = (out / picture_name(*ui, g)).string();
        if (!shoot(app, *ui, *board, g, file)) {
            std::fprintf(stderr, "guisheet: cannot write %s\n", file.c_str());
            ++failed;
        }
    }
    app.mWidgetManager->RemoveWidget(ui);
    delete ui;
    app.mWidgetManager->RemoveWidget(board);
    delete board;
    return failed ? 1 : 0;
}
