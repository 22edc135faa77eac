// Fixtures of the shell tests: a small game installation in a fresh folder (stored plain or
// byte-coded), and the process state of one start of the program on it (its own Documents
// folder, a fixed clock, the command line), which hands back what the program logged.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/data_file.h"
#include "platform/app/SexyAppBase.h"
#include "platform/app/rt.h"
#include "platform/app/win.h"
#include "tests/foundation/foundation_fixtures.h"

extern char** environ;

namespace shell_fixtures {

// Starts the program with the arguments in `folder` as its working directory, its stderr written
// to `error_file` when one is given; the child's id, or -1 when it could not be started.
inline pid_t start_program(const char* program, const std::string& folder, const std::vector<std::string>& arguments,
                           const char* error_file = nullptr) {
    fixtures::scoped_cwd cwd(folder);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (error_file)
        posix_spawn_file_actions_addopen(&actions, 2, error_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// The exit status of a started program once it has ended, or -1 when it did not end normally.
inline int wait_program(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs the program as start_program does and waits for its end: its exit status, or -1.
inline int run_program(const char* program, const std::string& folder, const std::vector<std::string>& arguments,
                       const char* error_file = nullptr) {
    return wait_program(start_program(program, folder, arguments, error_file));
}

// A frame of a scripted run kept as a picture: its name and the frame after which it is taken.
struct shot {
    const char* name;
    int frame;
};

// Adds the switches that keep each shot as "<folder>/<name>.png".
template <class Shots>
void add_shots(std::vector<std::string>& arguments, const std::filesystem::path& folder, const Shots& shots) {
    for (const shot& s : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((folder / (std::string(s.name) + ".png")).string() + "@" + std::to_string(s.frame));
    }
}

// A first run of the installed program in which a new player names themselves Ann (the offered
// name cleared, Ann typed, OK) and which then ends, leaving her profile in `documents`; the text
// of that profile with her next level set to `next_level`, or "" when the run or the file failed.
inline std::string first_run_profile(const char* program, const std::string& install, const std::string& folder,
                                     const std::filesystem::path& documents, const std::string& next_level) {
    std::string names = "1401 type Ann\n1430 click 632 458\n";
    for (int i = 0; i < 30; ++i)
        names = "1400 key 8\n" + names;
    const std::string name_script = (documents / "name.txt").string();
    fixtures::write_file(name_script, names);
    if (run_program(program, folder, {"--headless", "--root", install, "--frames", "1480", "--input", name_script}) != 0)
        return "";
    std::string profile = fixtures::read_file(documents / "Velmora/save/user.xml");
    const std::string first = "content/level/level_000.xml";
    const size_t at = profile.find(first);
    return at == std::string::npos ? "" : profile.replace(at, first.size(), next_level);
}

// The start-up configuration an installation gets unless a test writes its own.
inline const char game_app_xml[] =
    "<?xml version=\"1.0\"?>\n"
    "<root mProdName=\"Velmora Test\" mProductVersion=\"1.2\" mRegKey=\"VelmoraTest\"\n"
    "      mWidth=\"800\" mHeight=\"600\" mFullscreenBits=\"16\" mDebugKeysEnabled=\"1\" mAutoEnable3D=\"0\"\n"
    "      custom_pointer=\"cur_pointer\" custom_hand=\"cur_hand\" custom_dragging=\"cur_drag\" custom_text=\"cur_text\"\n"
    "      custom_pointer_2=\"cur_pointer_2\" custom_hand_2=\"cur_hand_2\" custom_dragging_2=\"cur_drag_2\"\n"
    "      custom_text_2=\"cur_text_2\" ini_sound_volume=\"0.5\" ini_music_volume=\"0.25\"/>\n";

inline const char text_xml[] =
    "<?xml version=\"1.0\"?>\n"
    "<root locale=\"English_United States.1252\" qty=\"1\">\n"
    "  <0 id=\"ID_TXT_NEW_PLAYER\" text=\"Player\"/>\n"
    "</root>\n";

// An installation: "content/game_app.xml", "content/text.xml" and the profile template
// "save/user.xml", every file stored coded (each byte shifted as the data-file layer expects)
// when `coded` is set.
class installation {
public:
    explicit installation(bool coded) : m_coded(coded) {
        write("content/game_app.xml", game_app_xml);
        write("content/text.xml", text_xml);
        write("save/user.xml", "<?xml version=\"1.0\"?>\n<root qty=\"0\"/>\n");
    }
    // Writes (or replaces) a file of the installation, coded when the installation is.
    void write(const std::string& name, std::string bytes) const {
        if (m_coded)
            for (char& c : bytes)
                c = char(uint8_t(c) + coding_shift);
        const std::filesystem::path path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void remove(const std::string& name) const { std::filesystem::remove(m_folder / name); }
    const std::string& path() const { return m_folder.path(); }

private:
    fixtures::temp_dir m_folder;
    bool m_coded;
};

// The process state one start of the program works in: the start folder as the working
// directory, a Documents folder of its own, a fixed clock and no OS line in the log header,
// files coded as at a real start, the "C" locale, and the given command line. Everything is put
// back at the end.
class program_start {
public:
    program_start(const std::string& start_folder, const std::vector<std::string>& arguments)
        : m_cwd(start_folder) {
        win::set_local_time_source(fixtures::fixed_clock);
        win::set_os_version_source([](win::os_version&) { return false; });
        set_coding_flag(0);
        rt::setlocale_ctype("C");
        set_command_line(arguments);
    }
    ~program_start() {
        set_command_line({});
        rt::setlocale_ctype("C");
        set_coding_flag(0);
        win::set_local_time_source({});
        win::set_os_version_source({});
    }
    program_start(const program_start&) = delete;
    program_start& operator=(const program_start&) = delete;

    // The log a whole run wrote, header included.
    std::string log() const { return fixtures::read_file(m_documents / "Velmora/log/log.txt"); }

private:
    static void set_command_line(const std::vector<std::string>& arguments) {
        std::vector<const char*> argv{"velmora"};
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        Sexy::SexyAppBase::SetCommandLine(int(argv.size()), argv.data());
    }

    fixtures::temp_dir m_documents, m_home;
    fixtures::scoped_env m_documents_env{"VELMORA_DOCUMENTS", m_documents.path().c_str()};
    fixtures::scoped_env m_xdg_env{"XDG_DOCUMENTS_DIR", nullptr};
    fixtures::scoped_env m_home_env{"HOME", m_home.path().c_str()};
    fixtures::scoped_cwd m_cwd;
};

// A short 16-bit mono PCM WAV file of a quiet square wave, as a music track.
inline std::string wav_file(int frames) {
    auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    std::string out = "RIFF";
    le(out, 36 + 2 * frames, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, 1, 2);
    le(out, 22050, 4);
    le(out, 44100, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out += "data";
    le(out, 2 * frames, 4);
    for (int i = 0; i < frames; ++i)
        le(out, (i / 50) % 2 ? 1000 : uint32_t(-1000), 2);
    return out;
}

} // namespace shell_fixtures
