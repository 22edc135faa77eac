// The program's top, the one file that knows every folder: it hands the command line to the
// platform, makes the SDL backend the program's backend (the platform runs headless with
// --headless), and runs the game from WinMain.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/SexyAppBase.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "shell/win_main.h"

namespace {

// With --root the program starts in the installation folder, so that what it reads before the
// platform's initialisation (the fallback folders "./save" and "./log", the profile template, the
// start-up configuration, the texts) is the installation's too. The switches that name a folder
// or a file read at Init keep meaning what they meant where the program was started: they are
// handed on again as absolute paths, which override the earlier ones.
std::vector<std::string> enter_root(std::vector<std::string> arguments) {
    Sexy::CommandLine options;
    std::string error;
    if (!options.Parse(arguments, error) || options.mRoot.empty())
        return arguments;   // Init reports a bad command line
    std::error_code failed;
    const std::filesystem::path root = std::filesystem::absolute(options.mRoot, failed);
    std::filesystem::path input;
    if (!failed && !options.mInputFile.empty())
        input = std::filesystem::absolute(options.mInputFile, failed);
    if (!failed)
        std::filesystem::current_path(root, failed);
    if (failed)
        return arguments;   // Init reports a folder it cannot enter
    arguments.push_back("--root=" + root.string());
    if (!input.empty())
        arguments.push_back("--input=" + input.string());
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = enter_root(std::vector<std::string>(argv + 1, argv + argc));
    std::vector<const char*> command_line{argv[0]};
    for (const std::string& argument : arguments)
        command_line.push_back(argument.c_str());
    Sexy::SexyAppBase::SetCommandLine(int(command_line.size()), command_line.data());
    Sexy::UseSdlBackend();
    return WinMain(nullptr, nullptr, nullptr, 1);
}
