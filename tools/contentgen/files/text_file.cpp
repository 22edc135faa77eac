// "content/text.xml": every text the player reads, in English, stored in code page 1252.
//
//   root   locale = the locale the texts are written for, qty = the number of entries
//     0    id = "ID_...", text = "..."        one element per text, named by its index
//     1    ...
//
// The tables below are UTF-8; each text is converted to code page 1252 when the file is built,
// and a character the code page cannot hold stops the build. A text never holds a double quote,
// "<" or "/>" (the file's values cannot), and a line break is the two characters backslash and n.
#include <iterator>

#include "platform/app/rt.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

constexpr int code_page = 1252;

struct text_row {
    const char* id;
    const char* text;
};

// The texts the code asks for by name.
const text_row fixed_texts[] = {
    // Players and the main menu. The welcome label reads "<text>, <player name>".
    {"ID_TXT_NEW_PLAYER", "Player"},
    {"ID_WELCOME", "Welcome to Velmora"},
    // The back buttons of the help pages: "Play" when the help opens before a level.
    {"ID_BTN_PLAY", "Play"},
    {"ID_BTN_MENU", "Menu"},

    // Message boxes.
    {"ID_TXT_CHEATS", "Cheat mode is on. The debug keys are now active."},
    {"ID_TXT_DEPR_NAME_SYMBOLS", "Sorry, a player name cannot contain angle brackets or quotation marks."},
    {"ID_TXT_NAME_UNIQUE", "That name is already taken. Please choose a different one."},
    {"ID_TXT_FULLSCREEN_UNAVAIL", "Windowed mode is not available on this computer, so Velmora stays in full screen."},
    {"ID_TXT_FULLSCREEN_NOSWITCH", "Full screen is not available on this computer, so Velmora stays in a window."},
    {"ID_TXT_HWACCEL_UNAVAIL", "Your video card does not support hardware acceleration."},
    {"ID_TXT_HWACCEL_NOTFULL", "Hardware acceleration is on, but your video card may not fully support it. If the game looks wrong, switch it off again."},
    {"ID_TXT_NEW_HSCORES", "Congratulations! Your score has earned a place among the best."},
    {"ID_TXT_BONUS_STAGE_LOSS", "Time’s up! The bonus stage is over, but your journey goes on."},
    {"ID_TXT_ARE_YOU_SURE_EXIT", "Do you really want to leave Velmora?"},
    {"ID_TXT_ARE_YOU_SURE_EXIT_MENU", "Leave this level and return to the main menu? Your progress on it will be lost."},
    {"ID_CONFIRM_PROFILE_DELETE", "Delete this player and all of their progress?"},

    // On the board: the bonus choice label, subtitles and floating messages. The bonus subtitle
    // reads "<text> -<bonus name>-"; the level-complete message is shown in capitals.
    {"ID_TXT_SELECT_BONUS", "Choose your bonus"},
    {"ID_TXT_GAME_BONUS_ACTIVATE", "Bonus activated"},
    {"ID_TXT_GAME_SPEEDCRYSTAL_ACTIVATED", "Speed crystal activated!"},
    {"ID_TXT_GAME_FREEZER_ACTIVATED", "Freezer activated – time stands still!"},
    {"ID_TXT_GAME_LETTER_COLLECTED", "Letter collected!"},
    {"ID_TXT_GAME_LEVEL_COMPLETED", "Level complete!"},
    {"ID_TXT_GAME_NO_MORE_MOVES", "No more moves!"},
    {"ID_TXT_GMSG_GOOD", "Good!"},
    {"ID_TXT_GMSG_GREAT", "Great!"},
    {"ID_TXT_GMSG_SUPERB", "Superb!"},
    {"ID_TXT_CHAINS_NEWS", "Chained gems"},
    {"ID_TXT_CHAINS_HELP", "Chains hold a gem in place. Match it to break one chain, or click a gem with a single chain."},
    {"ID_TXT_STONES_NEWS", "Stones"},
    {"ID_TXT_STONES_HELP", "Stones block the board and never move. Bonuses crack them, and after a few hits they break."},
    {"ID_TXT_COLOUR_NEWS", "A new gem"},
    {"ID_TXT_COLOUR_HELP", "A new kind of gem joins the board."},
    {"ID_TXT_BONUS_METEOR", "Meteor"},
    {"ID_TXT_BONUS_CHAIN_LIGHTNING", "Chain lightning"},
    {"ID_TXT_BONUS_CROSS_LIGHTNING", "Cross lightning"},
    {"ID_TXT_BONUS_ROW_LIGHTNING", "Row lightning"},
    {"ID_TXT_BONUS_COLUMN_LIGHTNING", "Column lightning"},
    {"ID_TXT_BONUS_GRID_BLOW", "Grid blow"},
    {"ID_TXT_BONUS_REPAINTER", "Repainter"},
    {"ID_TXT_BONUS_MULTICOLOURED", "Multicoloured gem"},
    {"ID_TXT_BONUS_SCORE_MULTIPLIER", "Double score"},
    {"ID_TXT_BONUS_AUTO_HINT", "Seer's eye"},
    {"ID_TXT_BONUS_HINT_DISPLAY", "All moves"},
    {"ID_TXT_BONUS_CLOCK", "Extra time"},
    {"ID_TXT_BONUS_LETTER_STRIKE", "Letter strike"},
    {"ID_TXT_BONUS_RAIN", "Bonus rain"},
    {"ID_TXT_BONUS_CLICK_STRIKE", "Three strikes"},
    {"ID_TXT_BONUS_STRIKE", "Lightning strike"},
    {"ID_TXT_BONUS_LOCK_BREAKER", "Lock breaker"},
    {"ID_TXT_BONUS_ICE", "Ice"},
    {"ID_TXT_BONUS_SPEED_CRYSTAL", "Speed crystal"},
    {"ID_TXT_BONUS_FREEZER", "Freezer"},
    {"ID_TXT_BONUS_SKY_STRIKE", "Sky strike"},
    {"ID_TXT_BONUS_LETTER_CATCH", "Letter catch"},
    {"ID_TXT_BONUS_GHOST_CALL", "Ghost call"},
    // What the new-feature box tells of each bonus object.
    {"ID_TXT_BONUS_METEOR_HELP", "Meteor! Match it and it blasts every gem around it."},
    {"ID_TXT_BONUS_CHAIN_LIGHTNING_HELP", "Chain lightning! It strikes every gem of its colour."},
    {"ID_TXT_BONUS_CROSS_LIGHTNING_HELP", "Cross lightning! It clears its row and its column."},
    {"ID_TXT_BONUS_ROW_LIGHTNING_HELP", "Row lightning! It clears its whole row."},
    {"ID_TXT_BONUS_COLUMN_LIGHTNING_HELP", "Column lightning! It clears its whole column."},
    {"ID_TXT_BONUS_GRID_BLOW_HELP", "Grid blow! It bursts every second gem across the board."},
    {"ID_TXT_BONUS_REPAINTER_HELP", "Repainter! It paints gems around the board in its colour."},
    {"ID_TXT_BONUS_MULTICOLOURED_HELP", "The multicoloured gem matches gems of any colour."},

    // The result screens: "Total score: 12400", "Time: 2 min 15 sec", "Bonuses used: 3",
    // "<level name> completed (4/50)".
    {"ID_TXT_VICTORY_SCORES", "Total score:"},
    {"ID_TXT_VICTORY_LEVEL_TIME", "Time:"},
    {"ID_TXT_VICTORY_MIN", " min"},
    {"ID_TXT_VICTORY_SEC", " sec"},
    {"ID_TXT_VICTORY_USED_BONUSES", "Bonuses used:"},
    {"ID_TXT_VICTORY_COMPLETED", "completed"},
    {"ID_TXT_VICTORY_FAILED", "not completed"},

    // The interface: button labels.
    {"ID_BTN_ABOUT", "About"},
    {"ID_BTN_ACCEPT", "Accept"},
    {"ID_BTN_APPLY", "Apply"},
    {"ID_BTN_ARTIFACTS", "Artifacts"},
    {"ID_BTN_BACK", "Back"},
    {"ID_BTN_BEGIN", "Begin"},
    {"ID_BTN_CANCEL", "Cancel"},
    {"ID_BTN_CLEAR", "Clear"},
    {"ID_BTN_CONTINUE", "Continue"},
    {"ID_BTN_DELETE", "Delete"},
    {"ID_BTN_EPILOGUE", "Epilogue"},
    {"ID_BTN_EXIT", "Exit"},
    {"ID_BTN_FUN", "Memory"},
    {"ID_BTN_HELP", "How to Play"},
    {"ID_BTN_HINT", "Hint"},
    {"ID_BTN_IQ", "Puzzles"},
    {"ID_BTN_LEVELS", "Choose Level"},
    {"ID_BTN_MAIN_MENU", "Main Menu"},
    {"ID_BTN_NEW", "New"},
    {"ID_BTN_NEXT", "Next"},
    {"ID_BTN_NO", "No"},
    {"ID_BTN_OK", "OK"},
    {"ID_BTN_ONLINE", "Online"},
    {"ID_BTN_OPTIONS", "Options"},
    {"ID_BTN_PLAYERS", "Players"},
    {"ID_BTN_PLAY_GAME", "Play"},
    {"ID_BTN_PLAY_ON", "Play On"},
    {"ID_BTN_PROLOGUE", "Prologue"},
    {"ID_BTN_QUIT", "Quit Game"},
    {"ID_BTN_REFRESH", "Refresh"},
    {"ID_BTN_RELAX", "Relaxed"},
    {"ID_BTN_RENAME", "Rename"},
    {"ID_BTN_RESTART", "Restart Level"},
    {"ID_BTN_RESUME", "Resume"},
    {"ID_BTN_SCORES", "High Scores"},
    {"ID_BTN_SELECT", "Select"},
    {"ID_BTN_SKIP_PUZZLE", "Skip Puzzle"},
    {"ID_BTN_START", "Start"},
    {"ID_BTN_STOP_TASK", "Stop Task"},
    {"ID_BTN_SUBMIT", "Submit"},
    {"ID_BTN_TRY_AGAIN", "Try Again"},
    {"ID_BTN_UNDO", "Undo"},
    {"ID_BTN_UNFREEZE", "Unfreeze"},
    {"ID_BTN_WEB", "Website"},
    {"ID_BTN_YES", "Yes"},
    // The level editor's buttons.
    {"ID_BTN_ED_CLEAR", "Clear Stones"},
    {"ID_BTN_ED_CLOSE", "Close Editor"},
    {"ID_BTN_ED_HIDE", "Hide"},
    {"ID_BTN_ED_PREVIEW", "Preview"},
    {"ID_BTN_ED_SAVE", "Save"},
    {"ID_BTN_ED_SAVE_MAP", "Save Map"},
    {"ID_BTN_ED_SAVE_PLAY", "Play Level"},
    {"ID_BTN_ED_WIDTH", "Columns"},

    // The interface: screen titles.
    {"ID_TITLE_ARTIFACTS", "Artifacts"},
    {"ID_TITLE_BONUS", "Something New"},
    {"ID_TITLE_EPILOGUE", "Epilogue"},
    {"ID_TITLE_FINAL", "Velmora Is Saved!"},
    {"ID_TITLE_GAME_MENU", "Game Menu"},
    {"ID_TITLE_HELP", "How to Play"},
    {"ID_TITLE_JOURNEY", "The Road Goes On"},
    {"ID_TITLE_JOURNEY_BOOK", "The Lost Words"},
    {"ID_TITLE_JOURNEY_END", "Your Journey"},
    {"ID_TITLE_LEVELS", "Choose a Level"},
    {"ID_TITLE_LOST", "Out of Time"},
    {"ID_TITLE_NAME", "Your Name"},
    {"ID_TITLE_ONLINE", "Online Scores"},
    {"ID_TITLE_OPTIONS", "Options"},
    {"ID_TITLE_PAUSED", "Paused"},
    {"ID_TITLE_PLAYERS", "Players"},
    {"ID_TITLE_PROLOGUE", "Prologue"},
    {"ID_TITLE_SCORES", "High Scores"},
    {"ID_TITLE_STAGE_LOST", "Stage Over"},
    {"ID_TITLE_STAGE_WON", "Stage Complete!"},
    {"ID_TITLE_WON", "Level Complete!"},

    // The interface: captions and running text.
    {"ID_TXT_OPT_FULLSCREEN", "Full screen"},
    {"ID_TXT_OPT_3D", "Hardware acceleration"},
    {"ID_TXT_OPT_CURSORS", "Game cursors"},
    {"ID_TXT_OPT_SIMPLE_CURSORS", "Simple cursors"},
    {"ID_TXT_OPT_NO_TUTORIAL", "Hide the tutorial tips"},
    {"ID_TXT_OPT_SOUND", "Sound"},
    {"ID_TXT_OPT_SFX", "Effects"},
    {"ID_TXT_OPT_MUSIC", "Music"},
    {"ID_TXT_CHOOSE_PLAYER", "Who is playing?"},
    {"ID_TXT_ENTER_NAME", "Please type your name:"},
    {"ID_TXT_SCORES_PLAYER", "Player"},
    {"ID_TXT_SCORES_SCORE", "Score"},
    {"ID_TXT_PAUSE_HINT", "Press Space to continue"},
    {"ID_TXT_ARTIFACT_HINT", "Point at an artifact to learn what it does."},
    {"ID_TXT_ARTIFACT_SCREEN", "The artifacts you have won on your journey, each at the levels it has reached. A match of its colour readies it beside the board; a second one sets it to work."},
    {"ID_TXT_ARTI_GREEN", "Emerald Wand"},
    {"ID_TXT_ARTI_GREEN_HELP", "Match green gems twice in a row to strike with the Emerald Wand."},
    {"ID_TXT_ARTI_ORANGE", "Amber Hammer"},
    {"ID_TXT_ARTI_ORANGE_HELP", "Match orange gems twice in a row to swing the Amber Hammer."},
    {"ID_TXT_ARTI_RED", "Ruby Scroll"},
    {"ID_TXT_ARTI_RED_HELP", "Match red gems twice in a row to read a quest from the Ruby Scroll."},
    {"ID_TXT_ARTI_BLUE", "Sapphire Spear"},
    {"ID_TXT_ARTI_BLUE_HELP", "Match blue gems twice in a row to throw the Sapphire Spear."},
    {"ID_TXT_ARTI_VIOLET", "Amethyst Brush"},
    {"ID_TXT_ARTI_VIOLET_HELP", "Match violet gems twice in a row to paint with the Amethyst Brush."},
    {"ID_TXT_ARTI_WHITE", "Pearl of Storms"},
    {"ID_TXT_ARTI_WHITE_HELP", "Match white gems twice in a row to wake the Pearl of Storms."},
    {"ID_TXT_ARTI_GOLD", "Golden Crown"},
    {"ID_TXT_ARTI_GOLD_HELP", "Match gold gems twice in a row to wear the Golden Crown."},
    {"ID_TXT_LOST_HINT", "Don’t give up – the letters are waiting for you."},
    {"ID_TXT_FINAL_HINT", "Every lost word of Velmora has been found again."},
    {"ID_TXT_LOADING_NEXT", "The next level is on its way…"},
    {"ID_TXT_JOURNEY_END", "Your journey is complete. The realm remembers every name."},
    {"ID_TXT_STAGE_LOST", "The stage slipped away this time. Let’s try it once more!"},
    {"ID_TXT_STAGE_WON", "Splendid! On to the next level…"},
    {"ID_TXT_MAP_WALK", "The road leads on…"},
    {"ID_TXT_MAP_ARRIVED", "A new land lies ahead!"},
    {"ID_TXT_LEVELS_HINT", "Levels you have won can be played again here, without a clock."},
    {"ID_TXT_ROMAN_1", "I"},
    {"ID_TXT_ROMAN_2", "II"},
    {"ID_TXT_ROMAN_3", "III"},
    {"ID_TXT_ABOUT", "A tale of gems and lost words.\\n\\nEverything in Velmora – its pictures, its music and its sounds – is made by the game’s own generator, from code. The lettering uses the free DejaVu fonts.\\n\\nVersion 1.0"},
};

// The texts the data files name by their ids.
const text_row data_texts[] = {
    // The loading screen's label under the disk (title.xml).
    {"ID_TXT_LOADING", "Gathering the gems of Velmora..."},
};


// The help pages, by number: the heading and the text of each.
struct help_page_text {
    const char* heading;
    const char* text;
};
// The help before the first level shows only its first page, so that page tells the goal too.
const help_page_text help_texts[] = {
    {"Match the Gems", "Swap two neighbouring gems to line up three or more of one colour, in a row or in a column. The matched gems vanish, the gems above fall, and new ones tumble in from the top.\\n\\nYour goal: the letters of a lost word ride on golden bricks among the gems. Clear the gems below a letter to bring it down: when its brick reaches the bottom row, the letter opens. Open every letter before the clock runs out."},
    {"Find the Lost Words", "Every level hides a word of the old tales, shown above the board. Its letters ride on golden bricks that fall like any gem but cannot be matched. A letter opens when its brick reaches the bottom row of the board, and flies to its place in the word. Open every letter before the clock runs out to win the level."},
    {"Artifacts", "Each artifact belongs to one colour of gem. Match that colour and the artifact gets ready; match the same colour again before any other and it sets to work. Artifacts grow stronger as your journey goes on."},
    {"Bonuses", "Some gems carry a bonus: match such a gem, or click it, to set the bonus off. Lightning, meteors and their kin clear whole groups of gems at once and so bring the letters down faster."},
    {"Stones and Chains", "Grey stones never move and never match: bonuses crack them, and after a few hits they break. A chained gem cannot be swapped; every match it takes part in breaks one chain, and a gem held by a single chain breaks free when you click it."},
    {"Ice and Ghosts", "A frost bonus freezes the board and holds the clock; press Unfreeze to thaw it at once. Ghosts drift over the board; a ghost sent after a letter knocks out the gem below it and so pushes the letter down towards the bottom row."},
    {"Tasks", "Some artifacts set you a task. Its timer runs beside the board: finish the task before its last light goes out to earn a reward. A task left unfinished simply fades away, and a new one comes later."},
    {"Bonus Stages", "Between the story levels wait the bonus stages. In a puzzle, clear the whole board in a few clever moves. In a memory stage, turn the stones two by two and find every pair."},
};

// The story pages: before the first level (three pages), then after the last one.
const char* const story_texts[] = {
    "Long ago the kingdom of Velmora shone by the light of the Moonstone, and its people wrote their tales in letters of silver.\\n\\nOne stormy night the Moonstone shattered. Its light scattered into the gems of the land, and the old words faded from every page.",
    "Without their words, the places of Velmora began to forget their own names. Bridges and towers, lakes and forests fell silent and grey.\\n\\nOnly a traveller with a steady hand and a bright mind could gather the scattered light again.",
    "That traveller is you. Follow the winding road from the Moon Gate to the heart of the realm. Match the gems to bring every lost letter down to the ground, give each place its name again – and bring the light back to Velmora.",
    "The last word is spoken, and the Moonstone glows whole once more. Across Velmora the towers ring their bells, the rivers sparkle, and every place remembers its name.\\n\\nThank you, traveller. Your tale will be told for ages to come.",
};

// Numbers as the level buttons and the score tables show them.
constexpr int numbered_texts = 50;

// The quest texts of the fifty story levels, "ID_TXT_QUEST_0" onwards: the places of the hero's
// journey through Velmora, opened letter by letter on the board. Letters A to Z and blanks only,
// since the quest display has a letter image for each of A to Z and nothing else. The text file
// gives each a closing blank: the result screens' journey book joins all of them into one text,
// which would otherwise run one place's name into the next.
const char* const quest_texts[] = {
    "Moon Gate",          "Silver Brook",       "Old Mill",           "Hidden Path",
    "Amber Fields",       "Whisper Wood",       "Stone Bridge",       "Lantern Hill",
    "Misty Lake",         "Royal Road",         "Falcon Tower",       "Copper Mines",
    "Sleeping Giant",     "Crystal Cave",       "Willow Marsh",       "Sunken Temple",
    "River of Stars",     "Emerald Valley",     "The Lost Caravan",   "Harbour of Sails",
    "Wind in the Dunes",  "Desert Oracle",      "Golden Scarab",      "Palace of Sand",
    "Sea of Glass",       "Coral Kingdom",      "Pearl Diver",        "Storm Coast",
    "Lighthouse Keeper",  "Frozen Fjord",       "Northern Lights",    "Ice Dragon",
    "Wolf Pack Pass",     "Ancient Runes",      "Mountain Monastery", "Cloud Garden",
    "Bells of Dawn",      "Sky Bridge",         "Eagle Nest",         "Shadow Forest",
    "Witch of the Fen",   "Broken Crown",       "Knights of Ash",     "Citadel Walls",
    "The Iron Gate",      "Hall of Mirrors",    "Queen of Velmora",   "Heart of the Realm",
    "Light Returns",      "Velmora Reborn",
};
// The relaxed level's quest, numbered after the seventy levels of the chain (the texts between
// are none: the bonus stages have no quest).
const char* const relax_quest = "Rose Walk";

bool has_pair(const std::string& text, const char* pair) {
    return text.find(pair) != std::string::npos;
}

} // namespace

std::vector<game_text> game_texts() {
    std::vector<game_text> texts;
    for (const text_row& row : fixed_texts)
        texts.push_back({row.id, row.text});
    for (const text_row& row : data_texts)
        texts.push_back({row.id, row.text});
    for (int i = 0; i < int(std::size(help_texts)); ++i) {
        texts.push_back({rt::format("ID_TXT_HELP_HEAD_%d", i + 1), help_texts[i].heading});
        texts.push_back({rt::format("ID_TXT_HELP_%d", i + 1), help_texts[i].text});
        texts.push_back({rt::format("ID_TXT_PAGE_%d", i + 1), rt::format("Page %d of %d", i + 1, int(std::size(help_texts)))});
    }
    for (int i = 0; i < int(std::size(story_texts)); ++i)
        texts.push_back({rt::format("ID_TXT_STORY_%d", i + 1), story_texts[i]});
    for (int i = 1; i <= numbered_texts; ++i)
        texts.push_back({rt::format("ID_NUM_%d", i), std::to_string(i)});
    for (int i = 0; i < quest_text_qty(); ++i)
        if (!quest_text(i).empty())
            texts.push_back({rt::format("ID_TXT_QUEST_%d", i), quest_text(i) + " "});
    for (const level_info& level : level_table())
        texts.push_back({level.name_id, level.name});
    for (const game_text& t : tutorial_texts())
        texts.push_back(t);
    return texts;
}

int quest_text_qty() {
    return relax_level_number + 1;
}

std::string quest_text(int n) {
    if (n == relax_level_number)
        return relax_quest;
    return n >= 0 && n < int(std::size(quest_texts)) ? quest_texts[n] : "";
}

const char* text_locale() {
    return "English_United States.1252";
}

void build_text_file(content_tree& tree) {
    const std::vector<game_text> texts = game_texts();
    xml_node_link* root = tree.root();
    tree.add_text(root, "locale", text_locale());
    tree.add_int(root, "qty", int(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        const game_text& t = texts[i];
        const std::string stored = rt::from_utf8(t.text, code_page);
        if (rt::to_utf8(stored, code_page) != t.text)
            tree.fail(t.id + ": the text holds a character outside code page 1252");
        if (stored.find_first_of("\"<") != std::string::npos || has_pair(stored, "/>"))
            tree.fail(t.id + ": the text holds a double quote, \"<\" or \"/>\"");
        xml_node_link* entry = tree.add_node(root, std::to_string(i));
        tree.add_text(entry, "id", t.id);
        tree.add_text(entry, "text", stored);
    }
}
