// The game's one log, "log.txt" in the log folder, and log_message, the call through which every
// error and trace line of the game goes. Each call reaches the operating system at once (no
// buffer of our own), so a crash loses nothing that was logged before it.
//
// Levels: 0 plain, 1 warning ("WARNING: "), 2 error ("ERROR: "). No line end is added: callers end
// their own texts with "\n" and may build one line from several calls.
#pragma once

class log_file {
public:
    // Creates the file anew (an earlier one is replaced) and writes the header: the local time
    // and date, then the operating system's version when it can be had. A file that cannot be
    // created leaves the object silent.
    explicit log_file(const char* path);
    ~log_file();                          // closes the file if close was not called
    log_file(const log_file&) = delete;
    log_file& operator=(const log_file&) = delete;

    // The level's prefix, then the text's bytes as they are; a null text writes nothing at all.
    void write(int level, const char* text);
    // Writes "Log file closed" (no line end) and closes the file.
    void close();
    bool is_open() const { return m_handle >= 0; }

private:
    void write_bytes(const char* text);
    void write_header();
    int m_handle;
};

// The open log; null before the per-user folders are set up and after the shutdown report.
extern log_file* main_log;

// Writes the text to the main log at that level; nothing while no log is open.
void log_message(int level, const char* text);
