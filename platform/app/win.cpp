/*
 * Answers desktop-style system calls with POSIX ones: folders, file copies, clock, system version,
 * user name and opening a document or web address. Clock, tick count, version, user name and
 * launching can each be replaced through a setter, and the replacement is asked before the system.
 * Opening runs in two stages: the target is first reduced to a web address or an existing file,
 * and only then handed to a separate process.
 */
#include "platform/app/win.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/files/PakInterface.h"

namespace win {

namespace {

// Empty until a setter fills them; setting an empty function brings the system's own answer back.
std::function<local_time()> local_time_source;
std::function<bool(os_version&)> os_version_source;
std::function<uint32_t()> tick_source;
std::optional<std::string> user_name_override;
std::function<void(const std::string&)> shell_open_recorder;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool is_directory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string documents_from_user_dirs(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!f)
        return {};
    std::string found;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        const char key[] = "XDG_DOCUMENTS_DIR=";
        const char* p = line;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (std::strncmp(p, key, sizeof key - 1) != 0)
            continue;
        std::string value = p + sizeof key - 1;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The file holds $HOME as literal text and no shell expands it here: with home "/home/u",
        // "$HOME/Documents" becomes "/home/u/Documents".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A documents entry equal to the home folder means the user switched it off.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        found = value == home ? "" : value;
    }
    std::fclose(f);
    return found;
}

// write may take only part of the data, so the loop carries on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Only text is folded, so suffix has to be given in lower case.
bool ends_with_nocase(const std::string& text, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char a = text[text.size() - n + i];
        if ((a >= 'A' && a <= 'Z' ? char(a + 32) : a) != suffix[i])
            return false;
    }
    return true;
}

bool starts_with_nocase(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    return text.size() >= n && ends_with_nocase(text.substr(0, n), prefix);
}

bool is_web_address(const std::string& text) {
    if (!starts_with_nocase(text, "http://") && !starts_with_nocase(text, "https://"))
        return false;
    // Bytes of 0x80 and above pass; without the unsigned cast they would be negative where char is
    // signed, and be rejected.
    for (char c : text)
        if ((unsigned char)c <= ' ' || c == 0x7F)
            return false;
    return true;
}

// The address of an Internet shortcut file ("URL=" line), when it is an http or https address.
std::string web_address_of_shortcut(const std::string& path) {
    FILE* f = Sexy::OpenResolved(path, "rb");
    if (!f)
        return {};
    std::string address;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (starts_with_nocase(text, "url=")) {
            address = text.substr(4);
            break;
        }
    }
    std::fclose(f);
    return is_web_address(address) ? address : "";
}

// What the desktop's opener is given for `target`; empty when nothing may be opened.
std::string launch_target(const std::string& target) {
    if (target.empty())
        return {};
    if (is_web_address(target))
        return target;
    std::string path = Sexy::ResolvePath(target);
    if (ends_with_nocase(path, ".exe"))
        return {};
    if (ends_with_nocase(path, ".url"))
        return web_address_of_shortcut(path);
    // An empty path fails here too, so path[0] below is a real character.
    if (::access(path.c_str(), F_OK) != 0)
        return {};
    // A name starting with '-' would be read as an option by the opener.
    return path[0] == '-' ? "./" + path : path;
}

// Starts "xdg-open target" detached (no shell, no zombie); true when the program was started.
bool spawn_opener(const std::string& target) {
    // The pipe reports whether execvp worked. Its write end is close-on-exec: success closes it
    // and the parent reads 0 bytes, failure sends errno and the parent reads an int.
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return false;
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process exits at once, so the opener is re-parented and never left a zombie.
        ::close(pipe_fds[0]);
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
            int error = errno;
            ssize_t ignored = ::write(pipe_fds[1], &error, sizeof error);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipe_fds[1]);
    // The parent's own write end is closed by now; left open, the read below would never see the
    // end of the pipe.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(pipe_fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(pipe_fds[0]);
    // Both tests are needed: if the second fork fails, the pipe also closes with 0 bytes, and only
    // the exit status of 1 tells.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

} // namespace

// Tries an explicit override, the environment, the user-dirs file and last the usual folder under
// home, the only one checked for existence. path is left alone when false is returned.
bool documents_folder(std::string& path) {
    std::string dir = env("VELMORA_DOCUMENTS");
    if (dir.empty())
        dir = env("XDG_DOCUMENTS_DIR");
    std::string home = env("HOME");
    if (dir.empty() && !home.empty())
        dir = documents_from_user_dirs(home);
    if (dir.empty() && is_directory(home + "/Documents"))
        dir = home + "/Documents";
    if (dir.empty())
        return false;
    path = dir;
    return true;
}

bool create_directory(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
    // Non-blocking until both ends are known to be regular files: a named pipe would wait for ever.
    int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat src, dst;
    // Copying a file over itself would truncate it before it is read.
    const bool target_exists = ::stat(to.c_str(), &dst) == 0;
    // stat follows links, so comparing device and inode also catches a symbolic or hard link to
    // the source.
    if (::fstat(in, &src) != 0 || !S_ISREG(src.st_mode) || (target_exists && !S_ISREG(dst.st_mode)) ||
        (target_exists && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) ||
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(in);
        return false;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fail_if_exists ? O_EXCL : O_TRUNC);
    int out = ::open(to.c_str(), flags | O_NONBLOCK, 0644);
    if (out < 0 || ::fstat(out, &dst) != 0 || !S_ISREG(dst.st_mode) ||
        ::fcntl(out, F_SETFL, ::fcntl(out, F_GETFL) & ~O_NONBLOCK) != 0) {
        if (out >= 0)
            ::close(out);
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!write_all(out, buffer, size_t(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // close comes first in the expression so that it runs even after a failure, and its own result
    // counts because some file systems report write errors only then.
    ok = ::close(out) == 0 && ok;
    if (!ok && fail_if_exists)
        ::unlink(to.c_str());   // the file is ours: it did not exist before
    return ok;
}

bool get_current_directory(std::string& path) {
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too small, so the size doubles, 4096 to 8192
    // and on; other errors give up.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    path = buffer.data();
    return true;
}

bool set_current_directory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

// Empties an existing file. The caller owns the descriptor and gives it back through close_file.
// Failure is -1, which write_file answers with false and close_file ignores.
int create_file(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool write_file(int handle, const void* data, size_t size) { return handle >= 0 && write_all(handle, data, size); }

void close_file(int handle) {
    if (handle >= 0)
        ::close(handle);
}

local_time get_local_time() {
    if (local_time_source)
        return local_time_source();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so a tm_year of 100 becomes 2000 and a tm_mon
    // of 0 becomes 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void set_local_time_source(std::function<local_time()> source) { local_time_source = std::move(source); }

bool get_os_version(os_version& version) {
    if (os_version_source)
        return os_version_source(version);
    struct utsname names;
    if (::uname(&names) != 0)
        return false;
    version = os_version{};
    // Zeros stand for numbers the release text lacks: sscanf stops at the first mismatch, so
    // "1.2-x" gives 1, 2, 0.
    unsigned numbers[3] = {0, 0, 0};
    std::sscanf(names.release, "%u.%u.%u", &numbers[0], &numbers[1], &numbers[2]);
    version.major = numbers[0];
    version.minor = numbers[1];
    version.build = numbers[2];
    version.service_pack = std::string(names.sysname) + " " + names.release;
    return true;
}

void set_os_version_source(std::function<bool(os_version&)> source) { os_version_source = std::move(source); }

uint32_t GetTickCount() {
    if (tick_source)
        return tick_source();
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // 2 s and 345678901 ns give 2345. The sum is made in 64 bits and then cut to 32, so the count
    // wraps to 0 after about 49.7 days; an unsigned difference of two readings stays right across
    // one wrap.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void set_tick_source(std::function<uint32_t()> source) { tick_source = std::move(source); }

std::string user_name() {
    if (user_name_override)
        return *user_name_override;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry;
    passwd* result = nullptr;
    // getpwuid_r returns 0 also when there is no entry, so result is tested too. pw_name points
    // into buffer and is copied into the returned string before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_name && *result->pw_name)
        return result->pw_name;
    return env("USER");
}

void set_user_name(const std::string& name) { user_name_override = name; }

void reset_user_name() { user_name_override.reset(); }

bool shell_open(const std::string& target) {
    std::string launch = launch_target(target);
    if (launch.empty())
        return false;
    // The recorder sees the reduced target, after the same checks as a real launch, and nothing is
    // started.
    if (shell_open_recorder) {
        shell_open_recorder(launch);
        return true;
    }
    // true means that the opener was started, not that it could show the target.
    return spawn_opener(launch);
}

void set_shell_open_recorder(std::function<void(const std::string&)> recorder) {
    shell_open_recorder = std::move(recorder);
}

} // namespace win
