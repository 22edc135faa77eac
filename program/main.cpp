// The program's top, the one file that knows every folder: it hands the command line to the
// platform, makes the SDL backend the program's backend (the platform runs headless with
// --headless), runs the game from WinMain and ends non-zero when the run reported a failure.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "editor/level_editor_screen.h"
#include "match3/game_field_match3.h"
#include "memory/game_field_tm.h"
#include "platform/app/CommandLine.h"
#include "platform/app/SexyAppBase.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "shell/game/game.h"
#include "shell/app/win_main.h"

namespace {

// A --screenshot value "FILE" or "FILE@N" with FILE made absolute; the frame suffix stays.
std::string absolute_screenshot(const std::string& value) {
    const size_t at = value.rfind('@');
    const bool has_frame = at != std::string::npos && at + 1 < value.size() &&
                           value.find_first_not_of("0123456789", at + 1) == std::string::npos;
    const std::string file = has_frame ? value.substr(0, at) : value;
    return std::filesystem::absolute(file).string() + (has_frame ? value.substr(at) : "");
}

// The switches whose value names a file or a folder.
bool names_file(const std::string& name) {
    return name == "--screenshot" || name == "--input" || name == "--audio-out" || name == "--root";
}

// The value of such a switch made absolute, a screenshot's frame suffix kept.
std::string absolute_value(const std::string& name, const std::string& value) {
    return name == "--screenshot" ? absolute_screenshot(value) : std::filesystem::absolute(value).string();
}

// With --root the program starts in the installation folder, so that what it reads before the
// platform's initialisation (the fallback folders "./save" and "./log", the profile template, the
// start-up configuration, the texts) is the installation's too. The switches that name a file or
// a folder keep meaning what they meant where the program was started: their values are made
// absolute before the working directory changes.
std::vector<std::string> enter_root(std::vector<std::string> arguments) {
    Sexy::CommandLine options;
    std::string error;
    if (!options.Parse(arguments, error) || options.mRoot.empty())
        return arguments;   // Init reports a bad command line
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string& argument = arguments[i];
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (!names_file(name))
            continue;
        if (equals != std::string::npos)
            argument = name + "=" + absolute_value(name, argument.substr(equals + 1));
        else if (i + 1 < arguments.size()) {
            arguments[i + 1] = absolute_value(name, arguments[i + 1]);
            ++i;
        }
    }
    std::error_code failed;
    std::filesystem::current_path(options.mRoot, failed);
    return arguments;   // Init reports a folder it cannot enter
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = enter_root(std::vector<std::string>(argv + 1, argv + argc));
    std::vector<const char*> command_line{argv[0]};
    for (const std::string& argument : arguments)
        command_line.push_back(argument.c_str());
    Sexy::SexyAppBase::SetCommandLine(int(command_line.size()), command_line.data());
    Sexy::UseSdlBackend();
    Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    Sexy::game::set_field_maker(Sexy::game::memory_class, game_field_tm::make);
    Sexy::game::set_level_editor_maker(level_editor_screen::make);
    // WinMain answers 0 whatever happened; what failed on the way is the platform's to tell.
    const int result = WinMain(nullptr, nullptr, nullptr, 1);
    return result != 0 ? result : Sexy::SexyAppBase::GetExitStatus();
}
