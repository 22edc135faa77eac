// Fixtures of the level editor's tests: a chain of small level files in a fresh folder that is
// the working directory for the fixture's life, stored plain.
#pragma once
#include <filesystem>
#include <string>

#include "foundation/resources/data_file.h"
#include "editor/level_table.h"
#include "foundation/xml/xml_config.h"
#include "tests/foundation/foundation_fixtures.h"

namespace editor_fixtures {

// A level file with a few of the table's keys; `level` varies the values.
inline std::string level_text(int level) {
    const std::string n = std::to_string(level);
    return "<?xml version = \"1.0\" ?>\n"
           "<root lose_time = \"3" + n + "250\" brick_qty = \"" + std::to_string(4 + level % 5) +
           "\" m_chained_speed = \"0.0005\" name = \"ID_TXT_LEVEL_NAME_" + n +
           "\" m_perc_start = \"0.1\" m_perc_end = \"0.2\" select_last_bonus = \"0\" m_stone_map = \"content/level/stones.png\">\n"
           " <victory arti_upgrade_0 = \"-1\" arti_upgrade_1 = \"-1\" arti_upgrade_2 = \"-1\" arti_upgrade_3 = \"-1\""
           " arti_upgrade_4 = \"-1\" arti_upgrade_5 = \"-1\" arti_upgrade_6 = \"-1\" />\n"
           " <bonus_flags 0 = \"0\" 1 = \"0\" 2 = \"0\" 3 = \"0\" 4 = \"0\" 5 = \"0\" 6 = \"0\" 7 = \"0\" />\n"
           " <artifact_disable 0 = \"1\" 1 = \"1\" 2 = \"1\" 3 = \"1\" 4 = \"1\" 5 = \"1\" 6 = \"1\" />\n"
           "</root>\n";
}

// The folder with "content/level/level_000.xml" to level_<count - 1>, each written in the
// game's own layout (as the generator writes them), entered for the fixture's life.
class level_chain {
public:
    explicit level_chain(int count) : m_cwd(m_dir.path()) {
        set_coding_flag(1);
        std::filesystem::create_directories(m_dir / "content/level");
        for (int i = 0; i < count; ++i)
            write_level(i, level_text(i));
    }
    ~level_chain() { set_coding_flag(0); }

    // Writes a level file in the game's layout from XML text.
    void write_level(int level, const std::string& text) {
        const std::string name = file(level);
        xml_config tree(name.c_str(), text.data(), int32_t(text.size()));
        tree.write(name.c_str());
    }
    static std::string file(int level) {
        return level_table::level_file_name(level);
    }
    std::string bytes(int level) const { return fixtures::read_file(m_dir / file(level)); }
    const fixtures::temp_dir& dir() const { return m_dir; }

private:
    fixtures::temp_dir m_dir;
    fixtures::scoped_cwd m_cwd;
};

} // namespace editor_fixtures
