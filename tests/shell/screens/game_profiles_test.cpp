/*
 * Exercises the profiles screen: listing, choosing, renaming, creating and deleting players.
 * Button 5 opens the list, and from there 53 renames, 55 creates, 54 asks about deleting and 56
 * makes the selected player current; 61 and 62 confirm or cancel the name entry. Two positions are
 * kept apart throughout: the list's selected line, which the actions work on, and the profile
 * manager's current player, whom the welcome label names. The tests follow both, together with the
 * stored names, the visible group and the keyboard focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/WidgetManager.h"
#include "tests/shell/screens_fixtures.h"

using screens_fixtures::player;
using screens_fixtures::screens_test;

namespace {

using names_t = std::vector<std::string>;

// A level editor that refuses every key while it is shown.
class refusing_editor : public game_fixtures::recording_editor {
public:
    bool allow_key(int, int) override { return false; }
};

} // namespace

TEST_F(screens_test, TheNameRulesHoldForTheOkButtonAndForEnter) {
    // Every character from 32 to 255 but the three the profile file cannot hold.
    std::string every_other;
    // The counter is an int because a signed char could not reach 255. The loop leaves 224 - 3 =
    // 221 characters, so the row using substr(200) types 21 of them, within the field's limit of
    // 24.
    for (int c = 32; c < 256; ++c)
        if (c != '<' && c != '>' && c != '"')
            every_other += char(c);
    struct name_case {
        const char* what;
        std::string typed;
        std::string others;     // the other player's name
        std::string stored;     // the renamed player's name afterwards
        const char* box;        // the message shown, "" none
        std::string edit_after; // the name field afterwards, when the entry stays open
    };
    // A forbidden symbol leaves the typed text for correction, whereas a taken name puts the old
    // name back in the field. Names are compared exactly: "bob" may stand beside "Bob", and
    // "Player " beside "Player". Keeping one's own name is no clash, an empty name is accepted,
    // and 30 characters are cut to 24 by the field.
    const name_case cases[] = {
        {"less-than", "a<b", "Bob", "Ann", "No symbols", "a<b"},
        {"greater-than", "a>b", "Bob", "Ann", "No symbols", "a>b"},
        {"quote", "a\"b", "Bob", "Ann", "No symbols", "a\"b"},
        {"empty", "", "Bob", "", "", ""},
        {"own name", "Ann", "Bob", "Ann", "", ""},
        {"taken", "Bob", "Bob", "Ann", "Taken", "Ann"},
        {"taken, other case", "bob", "Bob", "bob", "", ""},
        {"taken, other case of the code page", "\xE9mile", "\xC9mile", "\xE9mile", "", ""},
        {"default with its blank", "Player ", "Player", "Player ", "", ""},
        {"over-long", std::string(30, 'x'), "Bob", std::string(24, 'x'), "", ""},
        {"every other character", every_other.substr(0, 24), "Bob", every_other.substr(0, 24), "", ""},
        {"every other character, high", every_other.substr(200), "Bob", every_other.substr(200), "", ""},
    };
    // Both ways of confirming must give the same result, so the whole table runs once for each.
    for (bool enter : {false, true}) {
        for (const name_case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (enter ? " (Enter)" : " (OK)"));
            start_with({{"Ann"}, {c.others}}, 0);
            game()->profiles_button_depress(5);
            game()->profiles_button_depress(53);
            ASSERT_EQ(ui()->get_group(), 9);
            EXPECT_EQ(edit()->GetText(), "Ann");
            edit()->SetText(c.typed, true);
            if (enter)
                game()->EditWidgetText(63, edit()->GetText());
            else
                game()->profiles_button_depress(61);
            EXPECT_EQ(names(), (names_t{c.stored, c.others}));
            EXPECT_EQ(one_button_box(), c.box);
            if (*c.box) {
                EXPECT_EQ(edit()->GetText(), c.edit_after);
                close_box();
                EXPECT_EQ(ui()->get_group(), 9) << "the entry stays open";
            } else {
                EXPECT_EQ(ui()->get_group(), 8);
                EXPECT_EQ(list()->GetLine(0), c.stored);
                EXPECT_EQ(list()->mSelectIdx, 0);
                EXPECT_EQ(m_app->mWidgetManager->GetFocus(), game());
                // Ann is the current player as well as the selected one, so renaming her must also
                // refresh the welcome label.
                EXPECT_EQ(label(65535), "Welcome, " + c.stored);
            }
        }
    }
}

TEST_F(screens_test, ANewPlayerIsOfferedTheDefaultNameAndCancellingTakesItBack) {
    start_with({{"Ann"}, {"Player"}}, 0);
    game()->profiles_button_depress(5);
    EXPECT_EQ(ui()->get_group(), 8);

    // The offered name stands selected: taken as it is, it is another player's; typed over,
    // the typing replaces it.
    game()->profiles_button_depress(55);
    EXPECT_EQ(ui()->get_group(), 9);
    EXPECT_FALSE(ui()->get_group_info(8)->hiding) << "the list stays shown beneath";
    EXPECT_EQ(edit()->GetText(), "Player");
    EXPECT_EQ(m_app->mWidgetManager->GetFocus(), edit());
    game()->profiles_button_depress(61);
    EXPECT_EQ(one_button_box(), "Taken");
    close_box();
    // Sent as key strokes because SetText would replace the text in any case; typing shows that
    // the offered name is still selected after the refusal.
    for (char c : std::string("Zoe"))
        edit()->KeyChar(c);
    EXPECT_EQ(edit()->GetText(), "Zoe");
    game()->profiles_button_depress(61);
    EXPECT_EQ(names(), (names_t{"Ann", "Player", "Zoe"}));
    EXPECT_EQ(list()->mSelectIdx, 2);
    EXPECT_EQ(profiles()->get_current_user_index(), 0) << "a new player is not yet the current one";

    // Cancelled by the button and by Escape, the new profile goes again.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "cancel button");
        game()->profiles_button_depress(55);
        // The profile is created as soon as button 55 is pressed, before a name is confirmed. The
        // count goes from 3 to 4, and cancelling has to remove the extra one.
        EXPECT_EQ(profiles()->get_user_qty(), 4);
        const int swallowed = game()->get_esc_to_swallow();
        if (escape)
            EXPECT_TRUE(game()->AllowKey(63, 27));
        else
            game()->profiles_button_depress(62);
        EXPECT_EQ(names(), (names_t{"Ann", "Player", "Zoe"}));
        EXPECT_EQ(list()->GetLineCount(), 3);
        EXPECT_EQ(ui()->get_group(), 8);
        EXPECT_EQ(m_app->mWidgetManager->GetFocus(), game());
        // Cancelling by Escape (key code 27) adds one to this count; the cancel button leaves it
        // alone.
        EXPECT_EQ(game()->get_esc_to_swallow(), swallowed + (escape ? 1 : 0));
    }

    // A cancelled rename keeps the name; other keys in the field cancel nothing.
    list()->SetSelect(1);
    game()->profiles_button_depress(53);
    edit()->SetText("Zed", true);
    EXPECT_TRUE(game()->AllowKey(63, 'Z'));
    EXPECT_EQ(ui()->get_group(), 9);
    // The same cancel button must not delete here: the profile being renamed existed before the
    // entry opened.
    game()->profiles_button_depress(62);
    EXPECT_EQ(names(), (names_t{"Ann", "Player", "Zoe"}));
    EXPECT_EQ(game()->get_esc_to_swallow(), 1);
}

TEST_F(screens_test, DeletingAPlayerSelectsTheLineAboveAndKeepsTheCurrentPlayer) {
    start_with({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}, 4);
    game()->profiles_button_depress(5);
    list()->SetSelect(3);
    // The button merely asks. The box carries the button's id, 54, as its tag, and the names stay
    // until the deletion is called below.
    game()->profiles_button_depress(54);
    EXPECT_EQ(ui()->get_group(), 21);
    EXPECT_EQ(label(34012), "Delete?");
    EXPECT_EQ(ui()->get_mb_tag(), 54);
    ui()->close_message_box(false);
    game()->delete_selected_profile();
    EXPECT_EQ(names(), (names_t{"A", "B", "C", "E"}));
    EXPECT_EQ(list()->mSelectIdx, 2);
    EXPECT_STREQ(user(profiles()->get_current_user_index())->name->c_str(), "E");

    // Line 0: the refill's selection, the current player's line, stays.
    list()->SetSelect(0);
    game()->delete_selected_profile();
    EXPECT_EQ(names(), (names_t{"B", "C", "E"}));
    EXPECT_EQ(list()->mSelectIdx, 2);
    EXPECT_STREQ(user(profiles()->get_current_user_index())->name->c_str(), "E");
    EXPECT_EQ(label(65535), "Welcome, E");

    // The current player deleted: the next one (here the new last one) takes over.
    list()->SetSelect(2);
    game()->delete_selected_profile();
    EXPECT_EQ(names(), (names_t{"B", "C"}));
    EXPECT_EQ(label(65535), "Welcome, C");

    // No line selected: nothing goes.
    list()->SetSelect(-1);
    game()->delete_selected_profile();
    EXPECT_EQ(names(), (names_t{"B", "C"}));
}

TEST_F(screens_test, ClicksOnTheListSelectAndADoubleClickOrSelectMakesThePlayerCurrent) {
    // The players' volumes differ so that a change of player can be seen in the application's
    // music volume.
    start_with({{"Ann", "sfx_volume=\"0.5\" mus_volume=\"0.5\""}, {"Bob", "sfx_volume=\"0.2\" mus_volume=\"0.3\""}}, 0);
    game()->profiles_button_depress(5);
    EXPECT_EQ(list()->GetLineCount(), 2);
    EXPECT_EQ(list()->mSelectIdx, 0);

    // The arguments are the list's id, the line and the number of clicks.
    game()->ListClicked(52, 1, 1);
    EXPECT_EQ(list()->mSelectIdx, 1);
    EXPECT_EQ(profiles()->get_current_user_index(), 0) << "one click only moves the selection";
    EXPECT_EQ(ui()->get_group(), 8);

    game()->ListClicked(52, 1, 2);
    EXPECT_EQ(profiles()->get_current_user_index(), 1);
    EXPECT_NEAR(m_app->GetMusicVolume(), 0.3, 1e-6) << "Bob's settings are applied";
    EXPECT_EQ(ui()->get_group(), 0);
    EXPECT_EQ(label(65535), "Welcome, Bob");

    // A line beyond the list selects nobody else.
    game()->profiles_button_depress(5);
    game()->ListClicked(52, 7, 2);
    EXPECT_EQ(profiles()->get_current_user_index(), 1);
    EXPECT_EQ(list()->mSelectIdx, 1);

    game()->profiles_button_depress(5);
    game()->ListClicked(52, 0, 1);
    game()->profiles_button_depress(56);
    EXPECT_EQ(profiles()->get_current_user_index(), 0);
    EXPECT_EQ(ui()->get_group(), 0);
    EXPECT_EQ(label(65535), "Welcome, Ann");

    game()->profiles_button_depress(5);
    // Button 51 returns to the main menu; 57 is not one of this screen's buttons and yields false.
    game()->profiles_button_depress(51);
    EXPECT_EQ(ui()->get_group(), 0);
    EXPECT_FALSE(game()->profiles_button_depress(57));
}

TEST_F(screens_test, EnterInAnotherFieldOnlyMovesTheFocusAndEnterTestsTheCharactersFirst) {
    start_with({{"Ann"}}, 0);
    game()->profiles_button_depress(5);
    game()->profiles_button_depress(53);
    edit()->SetText("a<b", true);
    // Id 64 is not the name field, so the forbidden character goes unnoticed and the entry stays
    // open; just the focus returns to the game.
    game()->EditWidgetText(64, "a<b");
    EXPECT_EQ(ui()->get_group(), 9);
    EXPECT_EQ(one_button_box(), "");
    EXPECT_EQ(m_app->mWidgetManager->GetFocus(), game());

    // Enter tests the characters even where there is no profile to rename.
    list()->SetSelect(-1);
    game()->EditWidgetText(63, "a<b");
    EXPECT_EQ(one_button_box(), "No symbols");
    close_box();
    game()->profiles_button_depress(61);
    EXPECT_EQ(one_button_box(), "") << "the OK button needs the profile first";
}

TEST_F(screens_test, WhileTheLevelEditorIsShownItDecidesTheKeysOfTheNameField) {
    // The maker and the game file must be in place before start_with, which starts the game; the
    // assertion after it confirms that an editor was made.
    Sexy::game::set_level_editor_maker([](Sexy::app*) -> level_editor* { return new refusing_editor(); });
    m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
    start_with({{"Ann"}}, 0);
    ASSERT_NE(game()->get_level_editor(), nullptr);
    game()->profiles_button_depress(5);
    game()->profiles_button_depress(55);
    // The flag is static, so it is set without reaching for the editor object, and it has to be
    // cleared again below because it outlives that object.
    game_fixtures::recording_editor::visible = true;
    EXPECT_FALSE(game()->AllowKey(63, 27));
    EXPECT_EQ(ui()->get_group(), 9) << "Escape cancels nothing while the editor has the keys";
    EXPECT_EQ(profiles()->get_user_qty(), 2);
    game_fixtures::recording_editor::visible = false;
    // With the editor hidden the same key cancels the entry, and the new profile goes: 2 players
    // become 1.
    EXPECT_TRUE(game()->AllowKey(63, 27));
    EXPECT_EQ(profiles()->get_user_qty(), 1);
}
