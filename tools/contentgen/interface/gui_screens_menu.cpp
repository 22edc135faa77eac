// The screens around the game: the main menu, options, the players and the name entry, the
// two score tables and the page about the game.
#include <utility>
#include <vector>

#include "tools/contentgen/interface/gui_builder.h"

namespace gui_content {

namespace {

// Buttons of a column come in one after the other, each rising a little into its place.
void rise(widget_spec& w, int order) {
    screen::slide(w, 0, 18, 6 * order, 22);
}

void main_menu(model& m) {
    screen s(m, 0, "main menu");
    s.track(menu_track);
    s.backdrop(0);
    screen::slide(s.image(192, 10, s.picture(picture_kind::logo, 640, 230)), 0, -40, 0, 45);
    // The code writes "Welcome to Velmora, <player>" here.
    s.text(65535, 112, 238, 800, 40, nullptr, heading_font, cream);

    s.panel(352, 292, 320, 412);
    widget_spec& play = s.button(6, 362, 308, size::large, hue::green, "ID_BTN_PLAY_GAME");
    play.set("overbright", 1);
    rise(play, 0);
    const button_entry column[] = {
        {239000, hue::blue, "ID_BTN_LEVELS"}, {5, hue::blue, "ID_BTN_PLAYERS"}, {2, hue::blue, "ID_BTN_OPTIONS"},
        {3, hue::blue, "ID_BTN_HELP"},        {4, hue::blue, "ID_BTN_SCORES"},
    };
    for (int i = 0; i < 5; ++i)
        rise(s.button(column[i].id, 382, 388 + 62 * i, size::medium, column[i].h, column[i].text), i + 1);

    rise(s.button(239001, 24, 704, size::small, hue::blue, "ID_BTN_ABOUT"), 6);
    rise(s.button(1, 820, 704, size::small, hue::red, "ID_BTN_EXIT"), 6);

    // The web button is made only where a publisher ships its picture (and "website.url" beside
    // it); this installation ships neither, so the menu has no button that leads nowhere.
    widget_spec& web = s.button(233233, 24, 644, size::small, hue::blue, "ID_BTN_WEB");
    for (int i : {0, 1, 2})
        web.images[i] = "website.png";
    web.images[6].clear();
}

void options(model& m) {
    screen s(m, 5, "options");
    s.backdrop(1);
    s.panel(212, 118, 600, 552);
    s.title("ID_TITLE_OPTIONS", 512, 118, 460);
    struct entry {
        int id;
        const char* caption;
    };
    const entry boxes[] = {
        {24, "ID_TXT_OPT_FULLSCREEN"},   {73000, "ID_TXT_OPT_3D"},          {73002, "ID_TXT_OPT_CURSORS"},
        {80003, "ID_TXT_OPT_SIMPLE_CURSORS"}, {80001, "ID_TXT_OPT_NO_TUTORIAL"}, {5026, "ID_TXT_OPT_SOUND"},
    };
    for (int i = 0; i < 6; ++i)
        s.checkbox(boxes[i].id, 292, 172 + 48 * i, boxes[i].caption);
    s.divider(272, 466, 480);
    s.text(292, 494, 140, 36, "ID_TXT_OPT_SFX", text_font, ink, align::left);
    s.slider(25, 440, 494, 300);
    s.text(292, 546, 140, 36, "ID_TXT_OPT_MUSIC", text_font, ink, align::left);
    s.slider(26, 440, 546, 300);

    rise(s.button(511, 222, 608, size::small, hue::red, "ID_BTN_CANCEL"), 0);
    rise(s.button(525, 422, 608, size::small, hue::blue, "ID_BTN_APPLY"), 1);
    rise(s.button(524, 622, 608, size::small, hue::green, "ID_BTN_OK"), 2);
}

void players(model& m) {
    screen s(m, 8, "players");
    s.backdrop(1);
    s.panel(212, 118, 600, 552);
    s.title("ID_TITLE_PLAYERS", 512, 118, 460);
    s.text(252, 160, 520, 30, "ID_TXT_CHOOSE_PLAYER", text_font, ink_soft);
    s.list(52, 252, 204, 330, 400);
    rise(s.button(55, 612, 204, size::small, hue::blue, "ID_BTN_NEW"), 0);
    rise(s.button(53, 612, 262, size::small, hue::blue, "ID_BTN_RENAME"), 1);
    rise(s.button(54, 612, 320, size::small, hue::red, "ID_BTN_DELETE"), 2);
    rise(s.button(56, 612, 498, size::small, hue::green, "ID_BTN_SELECT"), 3);
    rise(s.button(51, 612, 556, size::small, hue::blue, "ID_BTN_BACK"), 4);
}

void name_entry(model& m) {
    screen s(m, 9, "player name");
    s.sound(sound_popup);
    s.veil(150);
    s.panel(262, 262, 500, 250);
    s.title("ID_TITLE_NAME", 512, 262, 420);
    s.text(292, 302, 440, 32, "ID_TXT_ENTER_NAME", text_font, ink_soft);
    s.edit(63, 302, 344, 420, 24);
    s.button(62, 302, 434, size::small, hue::red, "ID_BTN_CANCEL");
    s.button(61, 542, 434, size::small, hue::green, "ID_BTN_OK");
}

// Ten rows of names and scores; the code fills them.
void score_table(screen& s, int first_name, int first_score) {
    s.text(292, 152, 300, 30, "ID_TXT_SCORES_PLAYER", small_font, ink_soft, align::left);
    s.text(612, 152, 160, 30, "ID_TXT_SCORES_SCORE", small_font, ink_soft, align::right);
    for (int i = 0; i < 10; ++i) {
        const int y = 186 + 40 * i;
        s.image(242, y, s.picture(picture_kind::score_row, 540, 38, i % 2));
        s.text(242, y, 38, 38, ("ID_NUM_" + std::to_string(i + 1)).c_str(), heading_font, ink_soft, align::right);
        s.text(first_name + 10 * i, 298, y, 300, 38, nullptr, text_font, ink, align::left);
        s.text(first_score + 10 * i, 612, y, 160, 38, nullptr, heading_font, ink_title, align::right);
    }
}

// A score table's screen: its ten rows (name ids from first_name, score ids from first_score,
// ten apart) and its row of buttons; buttons at the same place cover one another.
void score_screen(model& m, int group, const char* name, const char* title, int first_name, int first_score,
                  const std::vector<std::pair<int, button_entry>>& buttons) {
    screen s(m, group, name);
    s.backdrop(1);
    s.panel(212, 110, 600, 560);
    s.title(title, 512, 110, 460);
    score_table(s, first_name, first_score);
    for (const auto& [place, b] : buttons)
        rise(s.button(b.id, 232 + 190 * place, 612, size::small, b.h, b.text), place);
}

void scores(model& m) {
    // Back, and over it the same button as "continue" when the table opens after a won level.
    score_screen(m, 16, "high scores", "ID_TITLE_SCORES", 16050, 16150,
                 {{0, {16020, hue::blue, "ID_BTN_BACK"}}, {0, {239901, hue::green, "ID_BTN_CONTINUE"}},
                  {1, {16030, hue::red, "ID_BTN_CLEAR"}}, {2, {16040, hue::blue, "ID_BTN_ONLINE"}}});
    score_screen(m, 17, "online scores", "ID_TITLE_ONLINE", 17050, 17150,
                 {{0, {17020, hue::blue, "ID_BTN_BACK"}}, {1, {17040, hue::blue, "ID_BTN_REFRESH"}},
                  {2, {17030, hue::green, "ID_BTN_SUBMIT"}}});
}

void about(model& m) {
    screen s(m, 28, "about");
    s.backdrop(0);
    s.image(192, 10, s.picture(picture_kind::logo, 640, 230));
    s.panel(172, 262, 680, 380);
    s.text(212, 286, 600, 330, "ID_TXT_ABOUT", text_font, ink, align::centre, true);
    rise(s.button(28001, 422, 680, size::small, hue::blue, "ID_BTN_BACK"), 0);
}

} // namespace

void add_menu_screens(model& m) {
    main_menu(m);
    options(m);
    players(m);
    name_entry(m);
    scores(m);
    about(m);
}

} // namespace gui_content
