// The pages: the eight pages of the help (the third also shows the artifacts after a won level),
// the story pages before the first level and after the last, and the level selection.
#include <string>

#include "tools/contentgen/interface/gui_builder.h"

namespace gui_content {

namespace {

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// The frame every page shares: backdrop, panel, title and the row at its foot.
constexpr int page_x = 92, page_y = 96, page_w = 840, page_h = 572;
constexpr int foot_y = page_y + page_h - 70;

void page_frame(screen& s, int backdrop, const char* title) {
    s.sound(sound_page);
    s.backdrop(backdrop);
    s.panel(page_x, page_y, page_w, page_h);
    s.title(title, 512, page_y, 480);
}

struct help_ids {
    int group, back, previous, next;
};

// The help pages in the order they are turned.
const help_ids help_pages[] = {
    {3, 18, 0, 17},
    {4, 4002, 4004, 4003},
    {10, 9910002, 9910004, 9910003},
    {27, 9927002, 9927004, 9927003},
    {35, 35002, 35004, 35003},
    {36, 36002, 36004, 36003},
    {37, 37002, 37004, 37003},
    {40, 40002, 40004, 0},
};

// `number_id` names the page number when the code shows and hides it.
void help_foot(screen& s, const help_ids& page, int number, int number_id = 0) {
    // The code relabels the back buttons "Play" when the help opens before the first level.
    s.button(page.back, page_x + 40, foot_y + 6, size::small, hue::blue, "ID_BTN_MENU");
    s.text(number_id, 412, foot_y + 12, 200, 36, numbered("ID_TXT_PAGE_", number).c_str(), small_font, ink_soft);
    if (page.previous)
        s.round_button(page.previous, page_x + page_w - 172, foot_y + 2, icon::left);
    if (page.next)
        s.round_button(page.next, page_x + page_w - 96, foot_y + 2, icon::right);
}

void help_page(model& m, const help_ids& page, int number) {
    screen s(m, page.group, "help");
    page_frame(s, 1, "ID_TITLE_HELP");
    s.text(page_x + 40, page_y + 50, page_w - 80, 44, numbered("ID_TXT_HELP_HEAD_", number).c_str(), heading_font,
           ink_title);
    const int pic_x = page_x + 40, pic_y = page_y + 116;
    s.image(pic_x, pic_y, s.picture(picture_kind::help_picture, 380, 300, number));
    s.frame(pic_x, pic_y, 380, 300);
    s.text(pic_x + 412, pic_y, page_w - 492, 330, numbered("ID_TXT_HELP_", number).c_str(), text_font, ink,
           align::left, true);
    help_foot(s, page, number);
}

// The third page is also the artifact screen after a won level: the seven artifacts at their
// three levels, each over the empty mount that shows where it goes, their description under the
// pointer, and the buttons that keep or undo what the level gave. As it opens with its group it
// is the help page, with the help's text, page number and page turns; after a win the code shows
// the screen's own text and buttons in their place, and only the artifacts the player holds.
constexpr int artifact_qty = 7, artifact_levels = 3, artifact_pitch = 78, artifact_size = 72;
constexpr int artifact_page_number = 10007, artifact_help_text = 10008, artifact_screen_text = 10009;

void artifact_page(model& m, const help_ids& page) {
    screen s(m, page.group, "artifacts");
    page_frame(s, 1, "ID_TITLE_ARTIFACTS");
    const int grid_x = page_x + 52, grid_y = page_y + 74;
    const int grid_w = artifact_pitch * (artifact_qty - 1) + artifact_size;
    for (int level = 0; level < artifact_levels; ++level)
        s.text(grid_x - 52, grid_y + 84 * level, 44, 72, numbered("ID_TXT_ROMAN_", level + 1).c_str(), heading_font,
               ink_soft, align::right);
    const std::string mount = s.picture(picture_kind::artifact, artifact_size, artifact_size, 0, 2);
    for (int k = 0; k < artifact_qty; ++k) {
        for (int level = 0; level < artifact_levels; ++level) {
            const int x = grid_x + artifact_pitch * k, y = grid_y + 84 * level;
            const int n = artifact_levels * k + level;
            s.image(x, y, mount);
            widget_spec w = make_widget(button, 10010 + n, x, y, artifact_size, artifact_size);
            w.images[2] = s.picture(picture_kind::artifact, artifact_size, artifact_size, n, 0);
            w.images[0] = s.picture(picture_kind::artifact, artifact_size, artifact_size, n, 1);
            w.images[1] = w.images[0];
            w.set("sample_id_1", int(sound_hover));
            s.add(std::move(w));
        }
    }
    s.text(10006, grid_x, grid_y + 262, grid_w, 96, "ID_TXT_ARTIFACT_HINT", text_font, ink, align::centre, true);
    const int side_x = page_x + 612, side_w = 196;
    s.text(artifact_help_text, side_x, page_y + 70, side_w, 240, "ID_TXT_HELP_3", small_font, ink, align::left, true);
    s.text(artifact_screen_text, side_x, page_y + 70, side_w, 240, "ID_TXT_ARTIFACT_SCREEN", small_font, ink,
           align::left, true)
        .set("start_hidden", 1);
    const int button_x = side_x + (side_w - button_width(size::small)) / 2;
    s.button(10002, button_x, page_y + 320, size::small, hue::green, "ID_BTN_ACCEPT").set("start_hidden", 1);
    s.button(10001, button_x, page_y + 376, size::small, hue::blue, "ID_BTN_UNDO").set("start_hidden", 1);
    s.button(10003, button_x, page_y + 432, size::small, hue::red, "ID_BTN_EXIT").set("start_hidden", 1);
    help_foot(s, page, 3, artifact_page_number);
}

// A story page: its picture and its words, which settle before the page can be turned.
void story_page(model& m, int group, const char* title, int story, int button_id, int settle_id,
                const char* button_text) {
    screen s(m, group, "story");
    page_frame(s, 2, title);
    const int pic_x = page_x + 40, pic_y = page_y + 56;
    s.image(pic_x, pic_y, s.picture(picture_kind::story_picture, 380, 420, story));
    s.frame(pic_x, pic_y, 380, 420);
    screen::fade_in(s.text(settle_id, pic_x + 412, pic_y + 10, page_w - 492, 400,
                           numbered("ID_TXT_STORY_", story).c_str(), text_font, ink, align::left, true),
                    30, 220);
    s.button(button_id, page_x + page_w - 300, foot_y, size::medium, hue::green, button_text).set("overbright", 1);
}

void level_selection(model& m) {
    screen s(m, 24, "level selection");
    s.backdrop(1);
    s.title("ID_TITLE_LEVELS", 512, 52, 520);
    s.panel(40, 114, 944, 466);
    // Ten chapters side by side, its emblem over each; a level's medal shows once it is won,
    // over the seal that marks its place.
    const std::string slot = s.picture(picture_kind::emblem, 64, 64, 10);
    const std::string seal = s.picture(picture_kind::level_lock, 64, 64);
    for (int j = 0; j < 10; ++j) {
        const int x = 40 + 47 + 94 * j - 32;
        s.image(x, 128, slot);
        s.image(24110 + j, x, 128, s.picture(picture_kind::emblem, 64, 64, j));
        for (int r = 0; r < 5; ++r) {
            const int n = 5 * j + r, y = 206 + 74 * r;
            s.image(x, y, seal);
            widget_spec w = make_widget(button, 24040 + n, x, y, 64, 64);
            w.text = numbered("ID_NUM_", n + 1);
            w.images[2] = s.picture(picture_kind::level_medal, 64, 64, 0, 0);
            w.images[0] = s.picture(picture_kind::level_medal, 64, 64, 0, 1);
            w.images[1] = s.picture(picture_kind::level_medal, 64, 64, 0, 2);
            w.font = heading_font;
            w.colours = {{0, ink_title}, {1, {150, 40, 16, 255}}, {2, {255, 240, 190, 140}}};
            w.set("do_finger", 1);
            w.set("sample_id_0", int(sound_click));
            w.set("sample_id_1", int(sound_hover));
            s.add(std::move(w));
        }
    }
    s.button(24021, 60, 600, size::small, hue::blue, "ID_BTN_RELAX");
    s.button(24022, 256, 600, size::small, hue::blue, "ID_BTN_FUN");
    s.button(24023, 452, 600, size::small, hue::blue, "ID_BTN_IQ");
    s.button(24020, 724, 597, size::medium, hue::green, "ID_BTN_CONTINUE").set("overbright", 1);
    s.button(24010, 60, 660, size::small, hue::blue, "ID_BTN_SCORES");
    s.button(24030, 256, 660, size::small, hue::blue, "ID_BTN_PROLOGUE");
    s.button(24031, 452, 660, size::small, hue::blue, "ID_BTN_EPILOGUE");
    s.text(40, 722, 944, 32, "ID_TXT_LEVELS_HINT", small_font, cream);
}

} // namespace

void add_page_screens(model& m) {
    for (int i = 0; i < 8; ++i) {
        if (help_pages[i].group == 10)
            artifact_page(m, help_pages[i]);
        else
            help_page(m, help_pages[i], i + 1);
    }
    // Before the first level: 14, 12, 13, then play. After the last: 20, then 15.
    story_page(m, 14, "ID_TITLE_PROLOGUE", 1, 14020, 14101, "ID_BTN_NEXT");
    story_page(m, 12, "ID_TITLE_PROLOGUE", 2, 12020, 12101, "ID_BTN_NEXT");
    story_page(m, 13, "ID_TITLE_PROLOGUE", 3, 13020, 13101, "ID_BTN_BEGIN");
    story_page(m, 15, "ID_TITLE_EPILOGUE", 4, 15020, 15101, "ID_BTN_MAIN_MENU");
    level_selection(m);
}

} // namespace gui_content
