// The screens at the end of a level: won, lost, the last level won, the journey pages that follow
// them, and the ends of a bonus stage. Each stands over the level's own picture, which the field
// puts into the screen's picture widget.
//
// The quest words of the whole game are shown on the won screens by the overlay, in the box its
// configuration gives; these screens keep a parchment "journey book" free for it at
// journey_book below.
#include "tools/contentgen/interface/gui_builder.h"

namespace gui_content {

namespace {

// Where the overlay writes the quest words on the won screens.
constexpr int book_x = 530, book_y = 84, book_w = 446, book_h = 600;

void level_picture(screen& s, int id) {
    s.picture_slot(id, 0, 0, screen_width, screen_height);
    s.veil(80);
}

// The statistics the field writes after a level, one line each, with the news of the next level
// (its picture in a frame and a line of text) below them.
struct result_ids {
    int completed, score, time, bonuses;
    int news_picture, news_frame, news_text;
};

void results(screen& s, int x, int y, int w, const result_ids& ids) {
    // "<level name> completed (n/50)" takes two lines in a wide column and three in a narrow one.
    const bool wide = w >= 380;
    const int heading = wide ? 66 : 96, extra = heading - 66;
    s.text(ids.completed, x, y, w, heading, nullptr, heading_font, ink_title, align::centre, true);
    const int line = 36;
    const int ids_in_order[] = {ids.score, ids.time, ids.bonuses};
    for (int i = 0; i < 3; ++i) {
        widget_spec& stat = s.text(ids_in_order[i], x, y + extra + 78 + line * i, w, line, nullptr, text_font, ink);
        screen::slide(stat, -30, 0, 20 + 8 * i, 25);
    }
    s.divider(x + 20, y + extra + 196, w - 40);
    // The news: a picture the field sets, framed; the frame's name is what the field puts back.
    const int frame_x = wide ? x + 10 : x + (w - 200) / 2, frame_y = y + extra + 228;
    s.picture_slot(ids.news_picture, frame_x + 20, frame_y + 20, 160, 120);
    s.image(ids.news_frame, frame_x, frame_y, s.picture(picture_kind::news_frame, 200, 160));
    if (wide)
        s.text(ids.news_text, frame_x + 214, frame_y, w - 234, 160, nullptr, small_font, ink, align::left, true);
    else
        s.text(ids.news_text, x, frame_y + 170, w, 100, nullptr, small_font, ink, align::centre, true);
}

void journey_book(screen& s, const char* title) {
    s.panel(book_x, book_y, book_w, book_h);
    s.title(title, book_x + book_w / 2, book_y, 520);
}

void won(model& m) {
    screen s(m, 6, "level won");
    s.track(victory_track);
    // The code puts its own sound into the first slot (an artifact's, or none); the fanfare is
    // the second.
    s.sound(0, 0);
    s.sound(sound_fanfare, 10);
    level_picture(s, 27);
    s.panel(48, 84, 430, 600);
    s.title("ID_TITLE_WON", 263, 84, 480);
    results(s, 68, 130, 390, {221616, 221610, 221612, 221614, 221609, 221632, 221617});
    // An artifact that grew: its old picture, then its new one. No caption stands over them, since
    // the pictures are there only on the levels that upgrade an artifact.
    for (int i = 0; i < 4; ++i)
        s.picture_slot(227609 + i, 118 + 80 * i, 600, 64, 64);
    journey_book(s, "ID_TITLE_JOURNEY_BOOK");
    // The quest words slide with 221606 and are revealed as 221607 fades in.
    s.anchor(221606, book_x, book_y, book_w, book_h);
    screen::fade_in(s.anchor(221607, book_x, book_y, 1, 1), 60, 240);

    s.button(29, 48, 704, size::small, hue::blue, "ID_BTN_MENU");
    s.button(56006, 248, 704, size::small, hue::blue, "ID_BTN_ARTIFACTS");
    s.button(74029, 716, 700, size::medium, hue::green, "ID_BTN_CONTINUE").set("overbright", 1);
}

void lost(model& m) {
    screen s(m, 7, "level lost");
    level_picture(s, 7000);
    s.veil(70);
    s.panel(262, 160, 500, 440);
    s.title("ID_TITLE_LOST", 512, 160, 440);
    s.text(7361, 292, 214, 440, 66, nullptr, heading_font, ink_title, align::centre, true);
    const int stats[] = {7300, 7320, 7340};
    for (int i = 0; i < 3; ++i)
        s.text(stats[i], 292, 296 + 36 * i, 440, 36, nullptr, text_font, ink);
    s.divider(312, 412, 400);
    s.text(292, 438, 440, 60, "ID_TXT_LOST_HINT", text_font, ink_soft, align::centre, true);
    s.button(32, 302, 524, size::small, hue::blue, "ID_BTN_MENU");
    s.button(75029, 542, 524, size::small, hue::green, "ID_BTN_TRY_AGAIN").set("overbright", 1);
}

void last_won(model& m) {
    screen s(m, 11, "last level won");
    s.track(victory_track);
    s.sound(sound_finale, 10);
    level_picture(s, 11000);
    s.panel(48, 84, 430, 600);
    s.title("ID_TITLE_FINAL", 263, 84, 490);
    results(s, 68, 130, 390, {11104, 11073, 11100, 11102, 11072, 11372, 11105});
    s.text(68, 566, 390, 90, "ID_TXT_FINAL_HINT", text_font, ink_soft, align::centre, true);
    journey_book(s, "ID_TITLE_JOURNEY_BOOK");
    // The words slide with 11060 and are revealed by 11070; 11080 would darken them, and stays
    // out of the way here.
    s.anchor(11060, book_x, book_y, book_w, book_h);
    screen::fade_in(s.anchor(11070, book_x, book_y, 1, 1), 60, 300);
    screen::fade_in(s.anchor(11080, book_x, book_y, 1, 1), 1000000, 1);
    s.button(11012, 48, 704, size::small, hue::blue, "ID_BTN_MENU");
    s.button(11090, 716, 700, size::medium, hue::green, "ID_BTN_CONTINUE").set("overbright", 1);
}

// A journey page: the level's results at the left, the quest words in the journey book at the
// right, where the won screens keep it (the overlay has one place for them on every screen).
void journey_page(screen& s, int picture_id, const char* title, const result_ids& ids) {
    s.sound(sound_page);
    level_picture(s, picture_id);
    s.panel(48, 84, 430, 600);
    results(s, 68, 130, 390, ids);
    journey_book(s, title);
}

// The page between two levels: the journey so far, then the next level loads by itself.
void journey(model& m) {
    screen s(m, 19, "journey");
    journey_page(s, 19000, "ID_TITLE_JOURNEY", {19155, 19120, 19150, 19152, 19110, 19310, 19156});
    widget_spec& next = s.text(68, 640, 390, 36, "ID_TXT_LOADING_NEXT", small_font, ink_soft);
    next.set("sin_alpha", 1);
    next.set("sin_alpha_speed", 0.02);
    // The words are revealed as 19080 fades in, and fade away as 19130 does at the end.
    screen::fade_in(s.anchor(19080, 60, 84, 1, 1), 40, 220);
    screen::fade_in(s.anchor(19130, 60, 84, 1, 1), 640, 60);
    s.auto_action(2, 700, 1);
}

// The page after the last level: the whole journey, then the epilogue.
void journey_end(model& m) {
    screen s(m, 20, "journey's end");
    s.track(victory_track);
    journey_page(s, 20000, "ID_TITLE_JOURNEY_END", {20164, 20110, 20160, 20162, 20100, 20300, 20165});
    // The page turns once its closing words have settled.
    screen::fade_in(s.text(20901, 40, 696, 660, 60, "ID_TXT_JOURNEY_END", text_font, cream, align::centre, true), 200,
                    200);
    screen::fade_in(s.anchor(20080, 60, 84, 1, 1), 40, 300);
    screen::fade_in(s.anchor(20120, 60, 84, 1, 1), 1000000, 1);
    s.button(20920, 716, 700, size::medium, hue::green, "ID_BTN_CONTINUE").set("overbright", 1);
}

// A bonus stage ends: a short word over its picture, then the game goes on by itself.
void stage_end(model& m, int group, const char* name, int picture_id, const char* title, const char* text,
               int sound, int action) {
    screen s(m, group, name);
    s.sound(sound, 10);
    level_picture(s, picture_id);
    s.panel(312, 270, 400, 200);
    s.title(title, 512, 270, 460);
    s.text(342, 330, 340, 110, text, text_font, ink, align::centre, true);
    s.auto_action(action, 320, 1);
}

void transition(model& m) {
    // Shown only when the file sends a screen here: it goes on to the waiting group, or to the
    // main menu.
    screen s(m, 22, "transition");
    s.backdrop(1);
    s.image(192, 269, s.picture(picture_kind::logo, 640, 230));
    s.auto_action(1, 60, 0);
}

} // namespace

void add_result_screens(model& m) {
    won(m);
    lost(m);
    last_won(m);
    journey(m);
    journey_end(m);
    // A lost stage is played again; a won one leads on to the next level.
    stage_end(m, 29, "stage lost", 29000, "ID_TITLE_STAGE_LOST", "ID_TXT_STAGE_LOST", sound_sad, 2);
    stage_end(m, 30, "stage won", 30000, "ID_TITLE_STAGE_WON", "ID_TXT_STAGE_WON", sound_fanfare, 2);
    transition(m);
}

} // namespace gui_content
