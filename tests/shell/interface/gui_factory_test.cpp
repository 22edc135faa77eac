/*
 * These tests feed small XML interface files to the GUI loader and check the widgets, entries,
 * groups and log text that come out. A test registers images, fonts, texts and particle systems
 * with the fake host, passes the text built by gui_file to load, and reads the result through the
 * returned gui. The host's reference counts, the widget manager's list and the log then show what
 * was kept, given back or reported. Resources must be registered before load, because names are
 * looked up while the file is being built. Tests that load several files call unload between them,
 * while the log keeps growing across loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/Checkbox.h"
#include "platform/controls/EditWidget.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "platform/controls/Slider.h"
#include "tests/shell/gui_fixtures.h"

using gui_fixtures::gui_file;
using gui_fixtures::gui_test;

namespace {

// A null widget gives the rectangle -1,-1 -1x-1, so a missing id shows up as a failed comparison
// with readable text instead of a crash on a null pointer.
Sexy::Rect rect_of(const Sexy::Widget* widget) {
    return widget ? widget->GetRect() : Sexy::Rect(-1, -1, -1, -1);
}

// An entry holds its own x, y, w and h apart from the widget's rectangle, and the two can differ.
// This overload lets a test compare both in the same form.
Sexy::Rect rect_of(const gui_entry* entry) {
    return entry ? Sexy::Rect(entry->x, entry->y, entry->w, entry->h) : Sexy::Rect(-1, -1, -1, -1);
}

// Position, a space, then size: Rect(10, 20, 120, 40) becomes "10,20 120x40". Comparing strings
// puts the whole rectangle into one failure message.
std::string show(const Sexy::Rect& r) {
    return std::to_string(r.mX) + "," + std::to_string(r.mY) + " " + std::to_string(r.mWidth) + "x" +
           std::to_string(r.mHeight);
}

// The order is red, green, blue, alpha, so an expected "9,9,9,0" ends with an alpha of 0.
std::string show(const Sexy::Color& c) {
    return std::to_string(c.mRed) + "," + std::to_string(c.mGreen) + "," + std::to_string(c.mBlue) + "," +
           std::to_string(c.mAlpha);
}

// Each test gets a fresh fixture object, so these resources are registered anew and reference
// counts start over for each one.
class gui_factory_test : public gui_test {
protected:
    void SetUp() override {
        // The base set-up comes first, before this class adds anything to the host.
        gui_test::SetUp();
        // The two trailing numbers are the rows and columns of the image's cel grid: 120x40 with 1
        // row and 2 columns gives cels of 60x40. Images added without them count as a single cel.
        host.add_image("btn", 120, 40, 1, 2);
        host.add_image("check61", 61, 20);
        host.add_image("track", 150, 4);
        host.add_image("thumb", 10, 14);
        host.add_font("f20", 20);
        host.texts["ID_PLAY"] = "Play";
    }
};

} // namespace

// One file holds the widget types 1 to 7 in group 0 and a single label in group 1, the start
// group. Group 0 therefore shows the state of widgets that were built but not yet shown, and group
// 1 the state after showing and entering.
TEST_F(gui_factory_test, MakesEveryWidgetKindWithTheRectangleItsImageOrFontGives) {
    gui& ui = load(gui_file("groups_qty=\"2\" start_group=\"1\"",
        "<group_0 name=\"menu\" widgets_qty=\"9\">\n"
        "  <widget_0 type=\"1\" id=\"6\" x=\"10\" y=\"20\" w=\"50\" h=\"10\" img_2=\"btn\"/>\n"
        "  <widget_1 type=\"1\" id=\"7\" x=\"10\" y=\"20\" w=\"50\" h=\"10\" img_2=\"btn\" force_clip=\"1\"/>\n"
        "  <widget_2 type=\"2\" id=\"63\" x=\"5\" y=\"100\" w=\"200\" h=\"12\" fnt=\"f20\"/>\n"
        "  <widget_3 type=\"2\" id=\"64\" x=\"5\" y=\"100\" w=\"200\" h=\"12\"/>\n"
        "  <widget_4 type=\"3\" id=\"24\" x=\"300\" y=\"40\" w=\"9\" h=\"9\" img_0=\"check61\"/>\n"
        "  <widget_5 type=\"4\" id=\"25\" x=\"300\" y=\"80\" w=\"150\" h=\"3\" img_0=\"track\" img_1=\"thumb\"/>\n"
        "  <widget_6 type=\"5\" id=\"500\" x=\"20\" y=\"200\" w=\"180\" h=\"90\" fnt=\"f20\" sb_width=\"16\"/>\n"
        "  <widget_7 type=\"7\" id=\"65535\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>\n"
        "  <widget_8 type=\"6\" id=\"99\"/>\n"
        "</group_0>\n"
        "<group_1 widgets_qty=\"1\"><widget_0 type=\"7\" id=\"1000\" w=\"5\" h=\"5\"/></group_1>\n"));

    // The widget and entry columns are separate because a size taken from an image or font may
    // reach the widget without changing the entry, as with id 63: the edit box grows to 200x30
    // while its entry stays 200x12.
    struct expected_case { int id; const char* widget; const char* entry; };
    const expected_case cases[] = {
        {6, "10,20 120x40", "10,20 60x40"},        // the image's size; the entry keeps its cel size
        {7, "10,20 50x10", "10,20 50x10"},         // force_clip keeps the file's size
        {63, "5,95 200x30", "5,100 200x12"},       // around a 20-pixel font
        {64, "5,100 200x12", "5,100 200x12"},
        {24, "300,40 30x20", "300,40 30x20"},      // half of a 61-pixel image
        {25, "300,80 150x14", "300,80 150x3"},     // the thumb's height
        {500, "20,200 180x90", "20,200 180x90"},
        {65535, "1,2 3x4", "1,2 3x4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(rect_of(ui.get_widget(c.id))), c.widget) << c.id;
        // The entry is checked with the same id as the widget, so a mismatch between the two
        // lookups would show here as well.
        EXPECT_EQ(show(rect_of(ui.get_widget_entry(c.id))), c.entry) << c.id;
    }
    // dynamic_cast gives null both for a missing widget and for one of another class, so these
    // lines prove the type number picked the right control.
    EXPECT_NE(dynamic_cast<Sexy::ButtonWidget*>(ui.get_widget(6)), nullptr);
    EXPECT_NE(dynamic_cast<Sexy::EditWidget*>(ui.get_widget(63)), nullptr);
    EXPECT_NE(dynamic_cast<Sexy::Checkbox*>(ui.get_widget(24)), nullptr);
    EXPECT_NE(dynamic_cast<Sexy::Slider*>(ui.get_widget(25)), nullptr);
    EXPECT_NE(dynamic_cast<Sexy::LabelWidget*>(ui.get_widget(65535)), nullptr);
    // Type 6 yields no widget and does not register its id either, so has_widget_id is false as
    // well.
    EXPECT_EQ(ui.get_widget(99), nullptr);
    EXPECT_FALSE(ui.has_widget_id(99));

    auto* list = dynamic_cast<Sexy::ListWidget*>(ui.get_widget(500));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->mScrollbar, nullptr);
    // The entry and the list point at the same scroll bar object, so group code that goes through
    // the entry reaches the bar the list uses.
    EXPECT_EQ(list->mScrollbar, ui.get_widget_entry(500)->scrollbar);
    // The bar gets an id of its own, 4096 above the list's: 500 + 4096 = 4596.
    EXPECT_EQ(list->mScrollbar->mId, 4596);
    // The bar starts where the list ends, 20 + 180 = 200, takes its width from sb_width and its
    // height from the list.
    EXPECT_EQ(show(rect_of(list->mScrollbar)), "200,200 16x90");
    EXPECT_TRUE(list->mDrawOutline);

    auto* checkbox = static_cast<Sexy::Checkbox*>(ui.get_widget(24));
    // The two states lie side by side in the image. 61 / 2 is 30 in whole numbers, so the
    // unchecked half starts at 0, the checked half at 30, and the last pixel column belongs to
    // neither.
    EXPECT_EQ(show(checkbox->mUncheckedRect), "0,0 30x20");
    EXPECT_EQ(show(checkbox->mCheckedRect), "30,0 30x20");
    // The file gives no value for the slider, so this is its starting position, the middle.
    EXPECT_DOUBLE_EQ(static_cast<Sexy::Slider*>(ui.get_widget(25))->GetValue(), 0.5);

    // Every widget sits in the manager in file order, a list's scroll bar right after it, and
    // starts hidden and disabled; the start group alone is shown and entered.
    const std::vector<Sexy::Widget*> order = {interface.get(), ui.get_widget(6), ui.get_widget(7),
        ui.get_widget(63), ui.get_widget(64), ui.get_widget(24), ui.get_widget(25), list,
        list->mScrollbar, ui.get_widget(65535), ui.get_widget(1000)};
    // This compares the pointers and their order, so an extra, missing or moved widget fails. The
    // interface itself is a widget too and comes first.
    EXPECT_EQ(manager.GetWidgets(), order);
    for (Sexy::Widget* widget : order)
        if (widget != interface.get() && widget != ui.get_widget(1000)) {
            // The interface and the label of the start group are left out of this check, since
            // those two are already active after load.
            EXPECT_FALSE(widget->mVisible);
            EXPECT_TRUE(widget->mDisabled);
        }
    EXPECT_TRUE(ui.get_widget(1000)->mVisible);
    EXPECT_FALSE(ui.get_widget(1000)->mDisabled);
    EXPECT_EQ(ui.get_group(), 1);
    EXPECT_TRUE(ui.get_group_info(1)->showing);
    EXPECT_EQ(host.settings_applied, 1);

    // Hidden buttons hold no images; check box, slider and list keep theirs.
    EXPECT_EQ(host.refs("btn"), 0);
    // The entry above still reports the cel size 60x40, so the size was read from the image
    // although the button no longer holds it.
    EXPECT_EQ(static_cast<Sexy::ButtonWidget*>(ui.get_widget(6))->mButtonImage, nullptr);
    EXPECT_EQ(host.refs("check61"), 1);
    EXPECT_EQ(host.refs("thumb"), 1);
    // The two references come from the edit box 63 and the list 500; widget 64 names no font.
    EXPECT_EQ(host.refs("f20"), 2);
}

// One widget each of four types is given nearly all its optional keys. start_group 5 does not
// exist in a file with one group, so group 0 is used and its widgets are shown.
TEST_F(gui_factory_test, ConfiguresWidgetsFromTheirKeys) {
    gui& ui = load(gui_file("groups_qty=\"1\" start_group=\"5\"",
        "<group_0 widgets_qty=\"4\">\n"
        "  <widget_0 type=\"1\" id=\"1\" text=\"ID_PLAY\" fnt=\"f20\" do_finger=\"1\" btn_no_draw=\"1\"\n"
        "    no_clip_text=\"1\" text_shadowed=\"1\" overbright=\"1\" sample_id_0=\"3\" sample_id_1=\"4\"\n"
        "    c0_r=\"1\" c0_g=\"2\" c0_b=\"3\" c0_a=\"4\" c1_r=\"5\" c1_g=\"6\" c1_b=\"7\" c1_a=\"255\"\n"
        "    c2_r=\"9\" c2_g=\"9\" c2_b=\"9\"/>\n"
        "  <widget_1 type=\"7\" id=\"2\" text=\"ID_NOT_THERE\" text_align=\"-1\" text_wrap=\"1\"\n"
        "    text_wrap_hcentered=\"1\" text_wrap_justify=\"2\" overdraw=\"1\" additive=\"1\" fill=\"1\"\n"
        "    no_clip_text=\"1\" text_shadowed=\"1\" m_colorize_label=\"1\" m_colorize_r=\"10\"\n"
        "    m_colorize_g=\"20\" m_colorize_b=\"30\" c0_r=\"200\" c0_a=\"255\" c1_g=\"100\" c1_a=\"50\"/>\n"
        "  <widget_2 type=\"2\" id=\"3\" text=\"ID_PLAY\" max_chars=\"12\" blink_delay=\"25\"\n"
        "    c0_r=\"10\" c1_r=\"11\" c2_r=\"12\" c3_r=\"13\" c4_r=\"14\"/>\n"
        "  <widget_3 type=\"5\" id=\"4\" fnt=\"f20\" hide_slider=\"1\" c0_r=\"20\" c5_r=\"25\" c6_r=\"26\"\n"
        "    c10_r=\"30\" c10_a=\"255\"/>\n"
        "</group_0>\n"));

    auto* button = static_cast<Sexy::ButtonWidget*>(ui.get_widget(1));
    EXPECT_EQ(button->mLabel, "Play");
    // The entry stores a handle that the host turns into a font. The next line rules out that both
    // sides are equal merely because both are null.
    EXPECT_EQ(button->mFont, host.get_font(ui.get_widget_entry(1)->font));
    EXPECT_NE(button->mFont, nullptr);
    // The cast converts the game to its listener base, so the addresses compared are of the same
    // type even when the base sits at an offset inside the object.
    EXPECT_EQ(button->mButtonListener, static_cast<Sexy::ButtonListener*>(&game));
    EXPECT_TRUE(button->mDoFinger && button->mBtnNoDraw && button->mUnclippedLabel);
    EXPECT_TRUE(button->mLabelShadow && button->mHighlight);
    EXPECT_EQ(show(button->GetColor(Sexy::ButtonWidget::COLOR_LABEL)), "1,2,3,4");
    EXPECT_EQ(show(button->GetColor(Sexy::ButtonWidget::COLOR_LABEL_HILITE)), "5,6,7,255");
    // Colour 2 has no c2_a key, and a missing alpha reads as 0, not as opaque.
    EXPECT_EQ(show(button->GetColor(Sexy::ButtonWidget::COLOR_LABEL_SHADOW)), "9,9,9,0");   // no alpha: 0
    EXPECT_EQ(ui.get_widget_entry(1)->sample_id_0, 3);
    EXPECT_EQ(ui.get_widget_entry(1)->sample_id_1, 4);

    auto* label = static_cast<Sexy::LabelWidget*>(ui.get_widget(2));
    EXPECT_EQ(label->GetText(), "");   // an unknown text id
    EXPECT_EQ(label->mJustify, -1);
    EXPECT_TRUE(label->mWordWrap && label->mWrapCentered && label->mOverdraw && label->mAdditive);
    EXPECT_TRUE(label->mFill && label->mUnclipped && label->mShadow && label->mColorize);
    EXPECT_EQ(label->mWrapJustify, 2);
    // The window size comes from the game's set-up, as the file has no key for it.
    EXPECT_EQ(label->mWindowWidth, 800);
    EXPECT_EQ(label->mWindowHeight, 600);
    // The colorize colour has no alpha key in this file and comes out opaque, unlike the c0 to c10
    // colours, whose missing alpha is 0.
    EXPECT_EQ(show(label->mColorizeColor), "10,20,30,255");
    EXPECT_EQ(show(label->GetColor(Sexy::LabelWidget::COLOR_TEXT)), "200,0,0,255");
    EXPECT_EQ(show(label->GetColor(Sexy::LabelWidget::COLOR_SHADOW)), "0,100,0,50");

    auto* edit = static_cast<Sexy::EditWidget*>(ui.get_widget(3));
    EXPECT_EQ(edit->GetText(), "Play");
    // The cursor is placed behind the text, and "Play" has four characters.
    EXPECT_EQ(edit->mCursorPos, 4);
    EXPECT_EQ(edit->mMaxChars, 12);
    EXPECT_EQ(edit->mBlinkDelay, 25);
    EXPECT_EQ(edit->mEditListener, static_cast<Sexy::EditListener*>(&game));
    // This array lists the slots in the order of the file's keys c0 to c4. The highlighted text
    // colour is c2 while the highlight itself is c4, so the order matters: slot k must have red 10
    // + k.
    const int edit_slots[] = {Sexy::EditWidget::COLOR_BKG, Sexy::EditWidget::COLOR_TEXT,
        Sexy::EditWidget::COLOR_HILITE_TEXT, Sexy::EditWidget::COLOR_OUTLINE, Sexy::EditWidget::COLOR_HILITE};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(edit->GetColor(edit_slots[k]).mRed, 10 + k) << k;

    auto* list = static_cast<Sexy::ListWidget*>(ui.get_widget(4));
    EXPECT_EQ(list->GetColor(Sexy::ListWidget::COLOR_BKG).mRed, 20);
    EXPECT_EQ(list->GetColor(Sexy::ListWidget::COLOR_SELECT_TEXT).mRed, 25);
    // The list's colour keys are shared with its scroll bar: c5 still belongs to the list, c6 is
    // the bar's track and c10 its arrow.
    EXPECT_EQ(list->mScrollbar->GetColor(Sexy::ScrollbarWidget::COLOR_TRACK).mRed, 26);
    EXPECT_EQ(show(list->mScrollbar->GetColor(Sexy::ScrollbarWidget::COLOR_ARROW)), "30,0,0,255");
    EXPECT_TRUE(list->mScrollbar->mInvisIfNoScroll);
    EXPECT_EQ(list->mListListener, static_cast<Sexy::ListListener*>(&game));
}

// The second case shows that a present but unusable number is treated like a missing one: a fade
// speed of 0 and a delay of 0.5 both become 1. The third case passes its values through unchanged.
TEST_F(gui_factory_test, TopLevelValuesAndTheirFallbacks) {
    struct top_case { const char* root; float fade_speed, delay, max_alpha, sin_speed; };
    const top_case cases[] = {
        {"", 1.0f, 1.0f, 0.0f, 0.0f},
        {"group_fade_speed=\"0\" overbright_delay=\"0.5\"", 1.0f, 1.0f, 0.0f, 0.0f},
        {"group_fade_speed=\"0.05\" overbright_delay=\"40\" overbright_max_alpha=\"0.3\" "
         "overbright_sin_alpha_speed=\"0.02\"", 0.05f, 40.0f, 0.3f, 0.02f},
    };
    for (const auto& c : cases) {
        gui& ui = load(gui_file(c.root, ""));
        EXPECT_FLOAT_EQ(ui.get_group_fade_speed(), c.fade_speed) << c.root;
        EXPECT_FLOAT_EQ(ui.get_overbright_delay(), c.delay) << c.root;
        EXPECT_FLOAT_EQ(ui.get_overbright_max_alpha(), c.max_alpha) << c.root;
        EXPECT_FLOAT_EQ(ui.get_overbright_sin_alpha_speed(), c.sin_speed) << c.root;
        EXPECT_EQ(ui.get_group_qty(), 0);
        EXPECT_EQ(ui.get_mb_group_one_button(), 0);   // read as 0 when missing
        unload();
    }
}

// The group's factors are 2 overall, 0.5 for shift times and 3 for fade delays. A value is
// multiplied by its own factor, if it has one, and by the overall factor.
TEST_F(gui_factory_test, ScalesTimesByTheGroupAndReadsItsSystemsAndSounds) {
    host.add_ps("sparks");
    gui& ui = load(gui_file("groups_qty=\"1\" start_group=\"3\"",
        "<group_0 name=\"won\" scale_overall_anim=\"2\" scale_shift_time=\"0.5\" scale_fade_delay=\"3\"\n"
        "  fade_speed_override=\"0.25\" fade_override_restrict=\"1\" track=\"win.ogg\" restore_track=\"1\"\n"
        "  auto_action_type=\"1\" auto_action_delay=\"150\" auto_action_param_0=\"4\"\n"
        "  ps_qty=\"2\" ps_0=\"sparks\" ps_0_x=\"10.9\" ps_0_y=\"-3.7\" ps_0_act_delay=\"30\" ps_0_act_once=\"1\"\n"
        "  ps_0_auto_stop=\"1\" ps_0_auto_stop_delay=\"70\" ps_0_auto_kill_pars=\"1\" ps_1=\"nothing\"\n"
        "  snd_qty=\"4\" snd_0_id=\"12\" snd_0_play_delay=\"40\" snd_0_looped=\"1\" snd_0_volume_speed=\"0.02\"\n"
        "  snd_0_volume_decrease=\"0.3\" snd_1_volume_decrease=\"-1\" snd_2_volume_decrease=\"1.5\" snd_3_id=\"13\"\n"
        "  widgets_qty=\"1\">\n"
        "  <widget_0 type=\"7\" id=\"1\" shift_time=\"2\" shift_delay=\"5\" scale_in_time=\"0\" fade_delay=\"1\"\n"
        "    fadeout_time=\"0.000001\" restani_delay=\"7\" m_fade_anim_perc_speed=\"0\"/>\n"
        "</group_0>\n"));

    const gui_entry* e = ui.get_widget_entry(1);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->shift_time, 2.0f);      // 2 x 0.5 x 2
    EXPECT_FLOAT_EQ(e->shift_delay, 10.0f);    // x the overall factor
    EXPECT_FLOAT_EQ(e->fade_delay, 6.0f);      // x 3 x 2
    // The fallback is not scaled: with an overall factor of 2 the result is still 1, so the
    // replacement happens after the multiplication or bypasses it.
    EXPECT_FLOAT_EQ(e->scale_in_time, 1.0f);   // a zero duration
    EXPECT_FLOAT_EQ(e->fadeout_time, 1.0f);    // too short a duration
    EXPECT_FLOAT_EQ(e->shift_out_time, 1.0f);  // a missing duration
    EXPECT_FLOAT_EQ(e->fade_delay, 6.0f);
    EXPECT_FLOAT_EQ(e->scale_in_delay, 0.0f);  // delays may be 0
    EXPECT_FLOAT_EQ(e->restani_delay, 14.0f);  // the overall factor alone
    EXPECT_FLOAT_EQ(e->m_fade_anim_perc_speed, 1.0f);
    EXPECT_FLOAT_EQ(e->alpha_factor, 1.0f);

    const gui_group* g = ui.get_group_info(0);
    EXPECT_STREQ(g->name->c_str(), "won");
    // The overall factor applies to the group's own speed as well: 0.25 x 2 = 0.5. The automatic
    // action's delay below goes from 150 to 300 in the same way.
    EXPECT_FLOAT_EQ(g->fade_speed_override, 0.5f);
    EXPECT_TRUE(g->fade_override_restrict);
    EXPECT_STREQ(g->track->c_str(), "win.ogg");
    EXPECT_TRUE(g->restore_track);
    EXPECT_EQ(g->auto_action_type, 1);
    EXPECT_FLOAT_EQ(g->auto_action_delay, 300.0f);
    EXPECT_EQ(g->auto_action_param_0, 4);

    ASSERT_EQ(ui.get_group_ps_qty(0), 2);
    const gui_ps* ps = (*g->particle_systems)[0];
    EXPECT_EQ(host.record(ps->templ)->name, "sparks");
    // Positions lose their fraction toward zero: 10.9 becomes 10 and -3.7 becomes -3, where
    // rounding down would give -4.
    EXPECT_EQ(ps->x, 10);
    EXPECT_EQ(ps->y, -3);
    // The start delay is scaled, 30 x 2 = 60, in contrast to the stop delay two lines down.
    EXPECT_EQ(ps->act_delay, 60);
    EXPECT_TRUE(ps->act_once && ps->auto_stop && ps->auto_kill_pars);
    EXPECT_EQ(ps->auto_stop_delay, 70);   // not scaled
    EXPECT_EQ((*g->particle_systems)[1]->templ, nullptr);   // kept without a template
    // The search string has two spaces after the number, and it must match the log text exactly.
    EXPECT_NE(log.text().find("Can't load ps 1  in gui group 0\n"), std::string::npos);

    ASSERT_EQ(g->sounds->size(), 4);
    const gui_sound* looped = (*g->sounds)[0];
    EXPECT_EQ(looped->id, 12);
    // Sound delays stay as written: 40, not 80, in spite of the overall factor.
    EXPECT_EQ(looped->play_delay, 40);
    EXPECT_TRUE(looped->looped);
    EXPECT_FLOAT_EQ(looped->volume_speed, 0.02f);
    EXPECT_FLOAT_EQ(looped->volume, 0.0f);
    // A factor is 1 minus the volume decrease, held between 0.0001 and 0.9999. So 0.3 gives 0.7,
    // -1 would give 2 and is cut to 0.9999, 1.5 would give -0.5 and is raised to 0.0001, and a
    // missing key counts as 0 and gives 0.9999.
    const float factors[] = {0.7f, 0.9999f, 0.0001f, 0.9999f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ((*g->sounds)[i]->factor, factors[i]) << i;
}

// The file mixes unknown types, widgets lacking a resource they need, and an id used three times.
// Loading must carry on past each of them.
TEST_F(gui_factory_test, BadWidgetsAreSkippedAndTheRestIsBuilt) {
    gui& ui = load(gui_file("groups_qty=\"3\" mouse_ps=\"no_trail\"",
        "<group_0 widgets_qty=\"9\">\n"
        "  <widget_0 type=\"0\" id=\"10\"/>\n"
        "  <widget_1 type=\"8\" id=\"11\"/>\n"
        "  <widget_2 type=\"-1\" id=\"12\"/>\n"
        "  <widget_3 type=\"6\" id=\"5\"/>\n"
        "  <widget_4 type=\"3\" id=\"13\" fnt=\"f20\" img_1=\"btn\"/>\n"
        "  <widget_5 type=\"4\" id=\"14\" img_0=\"track\" img_1=\"missing\"/>\n"
        "  <widget_6 type=\"5\" id=\"15\" fnt=\"missing\" img_0=\"track\"/>\n"
        "  <widget_7 type=\"1\" id=\"16\" x=\"4\" y=\"5\" w=\"6\" h=\"7\" fnt=\"missing\" img_2=\"missing\"/>\n"
        "</group_0>\n"
        "<group_1 widgets_qty=\"1\"><widget_0 type=\"7\" id=\"5\" text=\"ID_PLAY\"/></group_1>\n"
        "<group_2 widgets_qty=\"2\">\n"
        "  <widget_0 type=\"7\" id=\"20\"/>\n"
        "  <widget_1 type=\"1\" id=\"5\"/>\n"
        "</group_2>\n"));

    // Ids 10 to 12 have types with no widget. The check box 13 has no img_0, the slider 14 lacks
    // its thumb image and the list 15 lacks its font; those three leave no entry behind.
    for (int id : {10, 11, 12, 13, 14, 15})
        EXPECT_EQ(ui.get_widget_entry(id), nullptr) << id;
    // Type 6 left its id to the label of group 1; the button of group 2 with that id was dropped.
    ASSERT_NE(ui.get_widget_entry(5), nullptr);
    EXPECT_EQ(ui.get_widget_entry(5)->group, 1);
    EXPECT_EQ(ui.get_widget_entry(5)->type, gui_label);
    // Dropping the duplicate button leaves the label 20 as the group's one entry.
    EXPECT_EQ(ui.get_group_info(2)->entries->size(), 1);
    // A button without its image and font is made at its file rectangle.
    EXPECT_EQ(show(rect_of(ui.get_widget(16))), "4,5 6x7");
    // What the dropped widgets found was given back.
    EXPECT_EQ(host.refs("f20"), 0);
    // Widgets 13, 14 and 15 each name a resource that does exist beside one that is absent, so a
    // leaked reference would keep one of these counts above 0.
    EXPECT_EQ(host.refs("btn"), 0);
    EXPECT_EQ(host.refs("track"), 0);
    // The four are the interface, the button 16, the label 5 and the label 20.
    EXPECT_EQ(manager.GetWidgets().size(), 4u);

    // The whole log is compared, so an extra line fails too: widgets skipped for their type or
    // resources leave no line, while the wrong count and the duplicate id do. The order follows
    // loading, with the mouse trail first.
    EXPECT_EQ(log.text(),
              "Can't load gui mouse_ps!\n"
              "ERROR: XML count root/group_0/widgets_qty is 9 in file: " + folder_path("gui.xml") + "; reading up to "
              "the last entry present, 8\n"
              "ERROR: Duplicate id 5 for widget 1 in group 2\n");
    // No particle system called no_trail was registered, so there is nothing to run.
    EXPECT_FALSE(ui.is_mouse_ps_running());
}

// For id 233233 the names in img_1 and img_2 are looked up as files in the working directory, not
// as host resources. The button is made when both exist.
TEST_F(gui_factory_test, TheWebButtonNeedsBothOfItsFiles) {
    fixtures::temp_dir start;
    fixtures::write_file(start / "web.png", "x");
    fixtures::write_file(start / "web.url", "x");
    // Declared after the temporary directory, this object is destroyed before it, as locals go in
    // reverse order.
    const fixtures::scoped_cwd cwd(start.path());
    struct web_case { const char* images; bool made; };
    const web_case cases[] = {
        {"img_1=\"web.png\" img_2=\"web.url\"", true},
        {"img_1=\"web.png\" img_2=\"gone.url\"", false},
        {"img_1=\"web.png\"", false},
        {"", false},
    };
    for (const auto& c : cases) {
        gui& ui = load(gui_file("groups_qty=\"1\"",
            std::string("<group_0 widgets_qty=\"1\"><widget_0 type=\"1\" id=\"233233\" ") + c.images +
                "/></group_0>\n"));
        EXPECT_EQ(ui.get_widget(233233) != nullptr, c.made) << c.images;
        unload();
    }
    // The check comes after the loop and covers the log of the four loads together.
    EXPECT_EQ(log.text().find("ERROR"), std::string::npos);   // a missing web button is not an error
}

// A group count that is missing or not positive reads the groups the file holds, and a start
// group outside them falls back to the first: either way the game opens on a screen.
TEST_F(gui_factory_test, ABadGroupCountOrStartGroupStillOpensAScreen) {
    struct start_case {
        const char* root;
        int groups;
        const char* line;
    };
    const start_case cases[] = {
        {"groups_qty=\"0\" start_group=\"1\"", 2, "root/groups_qty is 0, not a group count; the 2 groups of the file are read"},
        {"start_group=\"1\"", 2, "root/groups_qty is 0, not a group count; the 2 groups of the file are read"},
        {"groups_qty=\"-7\" start_group=\"1\"", 2, "root/groups_qty is -7, not a group count; the 2 groups of the file are read"},
        {"groups_qty=\"2\" start_group=\"-1\"", 2, "root/start_group -1 is no group, group 0 is used"},
        {"groups_qty=\"2\" start_group=\"2\"", 2, "root/start_group 2 is no group, group 0 is used"},
    };
    for (const start_case& c : cases) {
        // The log is not cleared between loads, and the first two cases expect the same line.
        // Searching from this position keeps the second case from being satisfied by the first
        // one's output.
        const size_t log_start = log.text().size();
        gui& ui = load(gui_file(c.root, "<group_0 name=\"menu\"/>\n<group_1 name=\"options\"/>\n"));
        EXPECT_EQ(ui.get_group_qty(), c.groups) << c.root;
        // With two groups the valid numbers are 0 and 1, so a start group of -1 or 2 must not
        // leave the current group at -1.
        EXPECT_GE(ui.get_group(), 0) << c.root;
        EXPECT_NE(log.text().find(c.line, log_start), std::string::npos) << c.root << "\n" << log.text();
        unload();
    }
}

// The first text is well-formed XML, but its root has no children and it is refused just like the
// second. The calls that follow must cope with an interface that has no groups at all.
TEST_F(gui_factory_test, AnUnreadableFileLeavesAnInterfaceWithoutGroups) {
    for (const char* text : {"<root groups_qty=\"2\"/>", "not xml at all"}) {
        gui& ui = load(text);
        EXPECT_EQ(ui.get_group_qty(), 0);
        EXPECT_EQ(ui.get_group(), -1);
        EXPECT_EQ(host.settings_applied, 0);
        // Every call on groups and ids does nothing.
        ui.message_box("text", true, 7);
        ui.close_message_box(false);
        ui.set_group_visible(0, true);
        ui.set_group_disabled(0, false);
        ui.set_widget_visible(6, true);
        ui.UpdateF(1.0f);
        EXPECT_EQ(ui.get_group(), -1);
        // A group that does not exist reports a full fade of 1, not 0, and so does the current
        // group when there is none.
        EXPECT_FLOAT_EQ(ui.get_group_fade(0), 1.0f);
        EXPECT_FLOAT_EQ(ui.get_current_group_fade(), 1.0f);
        EXPECT_FALSE(ui.is_widget_settled(6));
        EXPECT_NE(log.text().find("ERROR: gui::load  xml invalid!"), std::string::npos) << text;
        unload();
    }
}

// Groups below the last one of the file are empty when missing; counts beyond the last one and a
// start group that does not exist are mended with an error line each, so the game has a screen.
TEST_F(gui_factory_test, GroupsMissingFromTheFileAreEmptyAndNumbersBeyondThemAreIgnored) {
    gui& ui = load(gui_file("groups_qty=\"4\" start_group=\"9\" mb_group_one_button=\"7\" mb_group_two_button=\"-3\"",
        "<group_2 widgets_qty=\"3\"><widget_0 type=\"7\" id=\"1\" img_0=\"missing\"/></group_2>\n"));
    // The highest group present is group_2, so the count of 4 is cut to 3, and groups 0 and 1
    // exist without entries.
    ASSERT_EQ(ui.get_group_qty(), 3);
    EXPECT_EQ(ui.get_group_info(0)->entries->size(), 0);
    EXPECT_EQ(ui.get_group_info(0)->auto_action_type, 0);
    // The same rule works for widgets: three are announced, one is present, one is built.
    EXPECT_EQ(ui.get_group_info(2)->entries->size(), 1);
    const std::string file = folder_path("gui.xml");
    EXPECT_NE(log.text().find("ERROR: XML count root/groups_qty is 4 in file: " + file +
                              "; reading up to the last entry present, 3\n"),
              std::string::npos);
    EXPECT_NE(log.text().find("ERROR: gui::load  " + file + ": root/start_group 9 is no group, group 0 is used\n"),
              std::string::npos);
    EXPECT_EQ(ui.get_group(), 0);

    // Boxes in groups that do not exist open and close nothing; the interface goes on.
    ui.set_group_visible(2, true);
    // Entering group 2 makes it current, so the box below has a screen to leave.
    ui.set_group_disabled(2, false);
    ui.message_box("Sure?", true, 1);
    EXPECT_EQ(ui.get_mb_tag(), 1);
    // Opening the box stores its tag and leaves group 2, but group 7 cannot be entered, so no
    // group is current until group 2 is entered again below.
    EXPECT_EQ(ui.get_group(), -1);
    ui.close_message_box(true);
    ui.set_group_disabled(2, false);
    frames(3);
    // Leaving a group disables its widgets without hiding them, so the label has stayed visible
    // through the box.
    EXPECT_TRUE(ui.get_widget(1)->mVisible);
    // The label names an image the host does not have, so it is shown without one and keeps the
    // empty rectangle that its missing position and size keys give.
    EXPECT_FALSE(ui.is_label_image_shown(1));
    EXPECT_EQ(ui.get_widget(1)->GetRect(), Sexy::Rect(0, 0, 0, 0));
}
