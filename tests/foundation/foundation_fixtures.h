// Shared fixtures of the foundation tests: a fresh temporary folder, a log opened into it with a
// fixed clock and OS version, and file helpers.
#pragma once
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>

#include "foundation/core/log_file.h"
#include "platform/app/win.h"

namespace fixtures {

// A new empty folder, removed with everything in it at the end.
class temp_dir {
public:
    temp_dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~temp_dir() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline bool file_exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The header a log written under fixed_clock() starts with.
inline win::local_time fixed_clock() {
    return {2024, 11, 3, 9, 5, 7};
}

// The main log, opened into a temporary folder with the clock fixed and no OS line, so that
// text() is exactly what was logged since. A capture inside another takes the log over and gives
// it back at its end.
class log_capture {
public:
    log_capture() : m_outer(main_log) {
        win::set_local_time_source(fixed_clock);
        win::set_os_version_source([](win::os_version&) { return false; });
        m_path = m_dir / "log.txt";
        main_log = new log_file(m_path.c_str());
        m_header = read_file(m_path).size();
    }
    ~log_capture() {
        delete main_log;
        main_log = m_outer;
        win::set_local_time_source({});
        win::set_os_version_source({});
    }
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    // Everything logged after the header.
    std::string text() const { return read_file(m_path).substr(m_header); }

private:
    log_file* m_outer;
    temp_dir m_dir;
    std::string m_path;
    size_t m_header = 0;
};

// Sets an environment variable for the fixture's life (unset when the value is null).
class scoped_env {
public:
    scoped_env(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~scoped_env() {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Makes a folder the working directory for the fixture's life.
class scoped_cwd {
public:
    explicit scoped_cwd(const std::string& path) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~scoped_cwd() {
        std::error_code error;
        std::filesystem::current_path(m_old, error);
    }
    scoped_cwd(const scoped_cwd&) = delete;
    scoped_cwd& operator=(const scoped_cwd&) = delete;

private:
    std::filesystem::path m_old;
};

// A full disk for the fixture's life: the process may not make a file larger than `bytes`, so a
// write beyond that fails part-way (with the signal that would end the process ignored).
class scoped_file_size_limit {
public:
    explicit scoped_file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~scoped_file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }
    scoped_file_size_limit(const scoped_file_size_limit&) = delete;
    scoped_file_size_limit& operator=(const scoped_file_size_limit&) = delete;

private:
    rlimit m_old{};
    void (*m_old_handler)(int) = nullptr;
};

} // namespace fixtures
