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

#include "platform/rt.h"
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

    // The result screens: "Total score: 12400", "Time: 2 min 15 sec", "Bonuses used: 3",
    // "<level name> completed (4/50)".
    {"ID_TXT_VICTORY_SCORES", "Total score:"},
    {"ID_TXT_VICTORY_LEVEL_TIME", "Time:"},
    {"ID_TXT_VICTORY_MIN", " min"},
    {"ID_TXT_VICTORY_SEC", " sec"},
    {"ID_TXT_VICTORY_USED_BONUSES", "Bonuses used:"},
    {"ID_TXT_VICTORY_COMPLETED", "completed"},
    {"ID_TXT_VICTORY_FAILED", "not completed"},
};

// The texts the data files name by their ids.
const text_row data_texts[] = {
    // The loading screen's label under the disk (title.xml).
    {"ID_TXT_LOADING", "Gathering the gems of Velmora..."},
};

// The quest texts of the fifty story levels, "ID_TXT_QUEST_0" onwards: the places of the hero's
// journey through Velmora, opened letter by letter on the board. Letters A to Z and blanks only,
// since the quest display has a letter image for each of A to Z and nothing else.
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
    for (int i = 0; i < quest_text_qty(); ++i)
        texts.push_back({rt::format("ID_TXT_QUEST_%d", i), quest_texts[i]});
    for (const level_info& level : level_table())
        texts.push_back({level.name_id, level.name});
    return texts;
}

int quest_text_qty() {
    return int(std::size(quest_texts));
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
