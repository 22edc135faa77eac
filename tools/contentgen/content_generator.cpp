// The table of generated files and the run that writes them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/resources/data_file.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

// Stores a plain file again through the data-file layer, which codes it as the flag says.
bool recode(const std::string& file) {
    std::string bytes;
    {
        // The inner block closes the input before the same path is opened for saving, so the
        // rewrite never meets its own open reader.
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    data_file* out = data_file_open_save(file.c_str());
    if (!out)
        return false;
    // An empty file skips the write and counts as written; otherwise a short count marks the save
    // as failed.
    const bool written = bytes.empty() || data_file_write(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return data_file_finish_save(out, file.c_str(), written);
}

bool write_asset(const content_asset& asset, const std::string& install_folder, bool coded, std::string& error) {
    const std::filesystem::path target = std::filesystem::path(install_folder) / asset.path;
    std::error_code failure;
    std::filesystem::create_directories(target.parent_path(), failure);
    if (failure) {
        error = asset.path + ": cannot create the folder " + target.parent_path().string() + ": " + failure.message();
        return false;
    }
    // The order matters: the asset must be on disk before recode() reads it back, and recoding
    // runs only in a coded run for an asset not marked plain. Either failure gives the same
    // message.
    if (!asset.write(target.string()) || (coded && !asset.plain && !recode(target.string()))) {
        error = asset.path + ": cannot write " + target.string();
        return false;
    }
    return true;
}

} // namespace

const std::vector<content_file>& content_files() {
    static const std::vector<content_file> files = [] {
        std::vector<content_file> list = {
            {"content/game_app.xml", build_game_app_file},
            {"content/text.xml", build_text_file},
            {"content/resources.xml", build_resources_file},
            {"save/user.xml", build_user_template_file},
            {"content/title.xml", build_title_file},
            {"content/artifact.xml", build_artifact_file},
            {"content/game.xml", build_game_file},
            {"content/level/common.xml", build_common_file},
            {"content/level/bonus.xml", build_bonus_file},
            {"content/level/quest_str.xml", build_quest_str_file},
            {"content/level/ghost.xml", build_ghost_file},
            {"content/level/task.xml", build_task_file},
            {"content/quest_str.xml", build_quest_display_file},
            {"content/gui.xml", build_gui_file},
        };
        // Levels follow the fixed files in table order. Each builder captures its level_info by
        // value, so it holds its own copy for as long as the static list lives.
        for (const level_info& level : level_table())
            list.push_back({level.file, [level](content_tree& tree) { build_level_file(tree, level); }});
        return list;
    }();
    return files;
}

bool generate_content(const std::string& install_folder, bool coded, std::string& error, bool assets) {
    const uint8_t old_flag = get_coding_flag();
    // The flag is inverted: 0 selects coded files, 1 plain ones. The saves below depend on it, so
    // it is set before the first file.
    set_coding_flag(coded ? 0 : 1);
    bool ok = true;
    for (const content_file& file : content_files()) {
        content_tree tree(file.path);
        file.build(tree);
        if (!tree.save(install_folder)) {
            error = tree.error();
            ok = false;
            // Leaving by break, not return, lets the caller's coding flag be restored below. Files
            // already written stay on disk.
            break;
        }
    }
    // Testing ok first skips the assets after a failed XML file and stops at the first asset that
    // fails, keeping its message in error.
    for (size_t i = 0; ok && assets && i < content_assets().size(); ++i)
        ok = write_asset(content_assets()[i], install_folder, coded, error);
    set_coding_flag(old_flag);
    return ok;
}
