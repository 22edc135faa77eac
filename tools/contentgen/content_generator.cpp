// The table of generated files and the run that writes them.
#include "foundation/data_file.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

const std::vector<content_file>& content_files() {
    static const std::vector<content_file> files = [] {
        std::vector<content_file> list = {
            {"content/game_app.xml", build_game_app_file},
            {"content/text.xml", build_text_file},
            {"save/user.xml", build_user_template_file},
            {"content/artifact.xml", build_artifact_file},
            {"content/game.xml", build_game_file},
            {"content/level/common.xml", build_common_file},
        };
        for (const level_info& level : level_table())
            list.push_back({level.file, [level](content_tree& tree) { build_level_file(tree, level); }});
        return list;
    }();
    return files;
}

bool generate_content(const std::string& install_folder, bool coded, std::string& error) {
    const uint8_t old_flag = get_coding_flag();
    set_coding_flag(coded ? 0 : 1);
    bool ok = true;
    for (const content_file& file : content_files()) {
        content_tree tree(file.path);
        file.build(tree);
        if (!tree.save(install_folder)) {
            error = tree.error();
            ok = false;
            break;
        }
    }
    set_coding_flag(old_flag);
    return ok;
}
