// The screens of play: the buttons beside the board, the game menu and the pause over it, the
// bonus choice, the tutorial box, the story boxes of a level, the two message boxes and the map
// of levels.
//
// The board fills x 332 to 948, y 76 to 692; the play screen's buttons keep to the column left of
// it, below y 460, so that the field's own displays above them stay free.
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/interface/gui_builder.h"
#include "tools/contentgen/files/map_layout.h"

namespace gui_content {

namespace {

void play(model& m) {
    screen s(m, 1, "play");
    s.track(play_track);
    const int column = 36;
    // The unfreeze and task buttons share a place: the task button shows only while the other is
    // hidden. Their fade steps by 1 / shift_time per frame. These three stand only while a freeze,
    // a task or a puzzle asks for them: the field shows them, the screen alone never does.
    s.button(1010, column, 470, size::medium, hue::blue, "ID_BTN_UNFREEZE")
        .set("shift_time", 25)
        .set("start_hidden", 1);
    s.button(1011, column, 470, size::medium, hue::red, "ID_BTN_STOP_TASK")
        .set("shift_time", 25)
        .set("start_hidden", 1);
    s.button(1012, column, 536, size::medium, hue::blue, "ID_BTN_SKIP_PUZZLE").set("start_hidden", 1);
    // The frost lies over the hint and menu buttons while the board is frozen.
    widget_spec& hint = s.button(1009, column, 602, size::medium, hue::green, "ID_BTN_HINT");
    hint.images[5] = s.picture(picture_kind::frost, hint.w, hint.h);
    widget_spec& menu = s.button(7, column, 674, size::small, hue::blue, "ID_BTN_MENU");
    menu.images[5] = s.picture(picture_kind::frost, menu.w, menu.h);
    s.round_button(8, column + 204, 670, icon::restart);
}

void game_menu(model& m) {
    screen s(m, 2, "game menu");
    s.veil(130);
    s.panel(352, 168, 320, 468);
    s.title("ID_TITLE_GAME_MENU", 512, 168, 400);
    const button_entry column[] = {
        {10, hue::green, "ID_BTN_RESUME"}, {2006, hue::blue, "ID_BTN_RESTART"}, {11, hue::blue, "ID_BTN_HELP"},
        {12, hue::blue, "ID_BTN_OPTIONS"}, {13, hue::blue, "ID_BTN_MAIN_MENU"},
    };
    for (int i = 0; i < 5; ++i)
        screen::slide(s.button(column[i].id, 382, 220 + 62 * i, size::medium, column[i].h, column[i].text), 0, 18,
                      5 * i, 20);
    screen::slide(s.button(14, 382, 556, size::medium, hue::red, "ID_BTN_QUIT"), 0, 18, 25, 20);
}

void pause(model& m) {
    screen s(m, 18, "pause");
    s.veil(110);
    s.plate(352, 310, 320, 150);
    s.text(352, 326, 320, 64, "ID_TITLE_PAUSED", title_font, cream);
    widget_spec& hint = s.text(352, 398, 320, 40, "ID_TXT_PAUSE_HINT", text_font, gold);
    hint.set("sin_alpha", 1);
    hint.set("sin_alpha_speed", 0.02);
    hint.set("sin_alpha_phase", 1.2);
}

void bonus_choice(model& m) {
    screen s(m, 25, "bonus choice");
    s.sound(sound_chime, 10);
    s.veil(120);
    s.panel(232, 108, 560, 548);
    s.title("ID_TITLE_BONUS", 512, 108, 460);
    s.text(26020, 262, 150, 500, 36, nullptr, heading_font, ink_title);
    s.text(26850, 262, 190, 500, 32, "ID_TXT_SELECT_BONUS", text_font, ink_soft);

    // Two offers side by side on a plate, each with its ring; the single new feature stands in
    // the middle. The code sets every picture but the plate and the rings.
    const int icon = 140, left = 336, right = 548, top = 266;
    s.image(26670, 282, 238, s.picture(picture_kind::choice_plate, 460, 196));
    const std::string ring = s.picture(picture_kind::choice_ring, 176, 176);
    s.image(26671, left - 18, top - 18, ring);
    s.image(26672, right - 18, top - 18, ring);
    for (int id : {26830, 26831})
        s.picture_slot(id, left, top, icon, icon);
    for (int id : {26860, 26861})
        s.picture_slot(id, right, top, icon, icon);
    for (int id : {26030, 26031, 26060, 26061})
        s.picture_slot(id, (left + right) / 2, top, icon, icon);
    s.hot_spot(26701, left, top, icon, icon);
    s.hot_spot(26702, right, top, icon, icon);

    s.text(26050, 262, 452, 500, 116, nullptr, text_font, ink, align::centre, true);
    s.button(26010, 382, 584, size::medium, hue::green, "ID_BTN_PLAY_ON").set("overbright", 1);
}

void tutorial(model& m) {
    // The box's home: the screen's top-left corner, so that each tutorial event's offset is where
    // its picture (25001) stands; the box (25002 to 25005) stands right under the picture, which
    // an event without one leaves empty. The box is narrow enough to stand on the panel beside
    // the board.
    screen s(m, 26, "tutorial");
    const int top = tutorial_picture_height;
    s.sound(sound_popup);
    s.image(25005, 0, top, s.picture(picture_kind::tutorial_box, 300, 264));
    s.image(25001, 0, 0, " ");
    s.text(25003, 24, top + 26, 252, 160, nullptr, text_font, ink, align::centre, true);
    s.hot_spot(25002, 24, top + 26, 252, 160);
    widget_spec tips = make_widget(checkbox, 25004, 35, top + 196, 230, 36);
    tips.images[0] = s.picture(picture_kind::checkbox, 460, 36, 1);
    s.add(std::move(tips));
    s.image(25999, 598, 424, s.picture(picture_kind::pointer, 64, 72));
}

// A box over whatever is on the screen: its text, and a row of buttons below it.
void message_box(screen& s, int text_id) {
    s.sound(sound_popup);
    s.veil(120);
    s.panel(287, 270, 450, 230);
    s.text(text_id, 317, 294, 390, 132, nullptr, text_font, ink, align::centre, true);
}

void boxes(model& m) {
    {
        screen s(m, one_button_box_group, "message box");
        message_box(s, 72012);
        s.button(72011, 422, 436, size::small, hue::green, "ID_BTN_OK");
    }
    {
        screen s(m, two_button_box_group, "question box");
        message_box(s, 34012);
        s.button(34011, 322, 436, size::small, hue::green, "ID_BTN_YES");
        s.button(34013, 522, 436, size::small, hue::red, "ID_BTN_NO");
    }
}

// The story boxes of a level: one before play, one after it (over the level's picture).
void story_boxes(model& m) {
    {
        screen s(m, 38, "level story");
        s.sound(sound_page);
        s.veil(120);
        s.panel(262, 176, 500, 404);
        s.title(nullptr, 512, 176, 460, 38020, heading_font);
        s.text(38050, 292, 238, 440, 250, nullptr, text_font, ink, align::centre, true);
        s.button(38010, 382, 504, size::medium, hue::green, "ID_BTN_START");
    }
    {
        screen s(m, 39, "level epilogue");
        s.sound(sound_page);
        s.picture_slot(39000, 0, 0, screen_width, screen_height);
        s.veil(90);
        s.panel(262, 176, 500, 404);
        s.title(nullptr, 512, 176, 460, 39020, heading_font);
        s.text(39050, 292, 238, 440, 250, nullptr, text_font, ink, align::centre, true);
        s.button(39010, 382, 504, size::medium, hue::green, "ID_BTN_CONTINUE");
    }
}

void map(model& m) {
    // The map's picture, its path and its birds and clouds are drawn by the game below and above
    // these widgets. The travellers' places are offsets from their point on the path.
    screen s(m, 23, "map");
    s.track(map_track);
    s.sound(sound_chime, 20);
    // The map starts and moves these itself: system 0 follows the traveller, and every system
    // bursts at an emblem as its section is reached. The interface never starts them on its own.
    constexpr int never = 100000000;
    s.particles({road_trail, 0, 0, never, false, true});
    s.particles({burst, 0, 0, never, false, false});
    // The mist lies over each land until the hero enters it; each land's emblem stands on the
    // checkpoint of its first level.
    const std::vector<map_land>& lands = map_lands_layout();
    for (int j = 0; j < map_lands; ++j) {
        const map_land& l = lands[size_t(j)];
        s.image(23060 + 20 * j, l.x, l.y, s.picture(picture_kind::map_cover, l.w, l.h, j));
    }
    for (int j = 0; j < map_lands; ++j) {
        const art::point at = map_checkpoint_point(map_levels_per_land * j);
        s.image(23070 + 20 * j, int(at.x) - 32, int(at.y) - 32, s.picture(picture_kind::emblem, 64, 64, j));
    }
    s.image(23940, 0, 0, s.picture(picture_kind::hero_glow, 96, 96));
    s.image(23040, 0, -30, s.picture(picture_kind::hero, 56, 76));
    s.text(23101, 262, 22, 500, 44, "ID_TXT_MAP_WALK", heading_font, cream);
    s.text(23102, 262, 22, 500, 44, "ID_TXT_MAP_ARRIVED", heading_font, gold);
    s.button(23020, 740, 694, size::medium, hue::green, "ID_BTN_CONTINUE").set("overbright", 1);
}

} // namespace

void add_play_screens(model& m) {
    play(m);
    game_menu(m);
    pause(m);
    bonus_choice(m);
    tutorial(m);
    boxes(m);
    story_boxes(m);
    map(m);
}

} // namespace gui_content
