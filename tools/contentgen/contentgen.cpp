// contentgen: writes the game's generated content into an installation folder.
//
//   contentgen <install folder> [--coded] [--cheats]
//
// --coded   stores the files byte-coded, as a coded installation holds them (default: plain)
// --cheats  a developer's installation: the cheat mode is on from the start (the level editor)
//
// The output depends only on the generator's own tables: the same sources give the same bytes.
#include <cstdio>
#include <string>

#include "tools/contentgen/content_files.h"

int main(int argc, char** argv) {
    std::string folder;
    bool coded = false;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--coded")
            coded = true;
        else if (arg == "--cheats")
            set_developer_install(true);
        else if (arg.rfind("--", 0) == 0 || !folder.empty())
            usage = true;
        else
            folder = arg;
    }
    if (usage || folder.empty()) {
        std::fprintf(stderr, "usage: contentgen <install folder> [--coded] [--cheats]\n");
        return 2;
    }
    std::string error;
    if (!generate_content(folder, coded, error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
