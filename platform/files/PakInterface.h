// The archive reader: serves data files by name from an optional archive of our own format
// ("main.pak" beside the program) or, failing that, from the disk. One reader per process.
//
// Names: "\" is read as "/", a leading "./" is ignored, and when the exact name does not exist on
// disk each path component is matched case-insensitively, as Windows-made data expects.
// A read mode ("r", "rb", "rt") gives the archive's entry when the archive holds the name, else a
// file on disk; any other mode ("wb") always gives a file on disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Sexy {

struct PakEntry {
    std::string mName;          // normalised: forward slashes, no leading "./"
    uint32_t mOffset = 0;       // of the entry's bytes, from the archive's start
    uint32_t mSize = 0;
};

// One open file: an archive entry with its read position, or a stream on disk.
struct PakFile {
    const PakEntry* mEntry = nullptr;   // null for a file on disk
    int32_t mPos = 0;                   // read position within the entry; 0 for a file on disk
    FILE* mFile = nullptr;              // null for an archive entry
};

class PakInterface {
public:
    PakInterface();
    ~PakInterface();
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Adds the entries of an archive file; false when it cannot be read or is not an archive.
    bool AddPakFile(const std::string& path);
    // Adds the entries of an archive image held in memory (tests build one with WritePak).
    bool AddPakData(std::vector<uint8_t> data);
    // Drops every archive; no archive entry may be open then.
    void ClearPaks();

    PakFile* Open(const char* name, const char* mode);   // null when neither archive nor disk has it
    int Close(PakFile* file);                            // closes and frees the record; 0 on success
    size_t Read(void* buffer, size_t size, size_t count, PakFile* file);   // whole elements read
    int Seek(PakFile* file, long offset, int origin);    // origin 0 start, 1 current, 2 end; 0 on success
    long Tell(PakFile* file);
    int GetChar(PakFile* file);                          // the next byte, or -1 at the end

    // The archive format, for tools and tests: the files (name, bytes) scrambled with `key`.
    static std::vector<uint8_t> WritePak(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                         uint8_t key);

private:
    struct Archive;
    std::vector<Archive*> mArchives;
    int mOpenEntries = 0;   // entry records not yet closed: they point into mArchives
    const PakEntry* Find(const std::string& name, const Archive** archive) const;
    const uint8_t* EntryData(const PakEntry* entry, uint8_t* key) const;
};

// The process's archive reader; null while it is switched off (tests of the "no reader" branches).
PakInterface* GetPakInterface();
void SetPakInterfaceEnabled(bool enabled);

// "\" as "/", no leading "./"; the form names are compared in.
std::string NormalizePath(const std::string& name);
// The path to open on disk: the name as given when it exists, else a case-insensitive match per
// component, else the normalised name.
std::string ResolvePath(const std::string& name);
// OpenRegular of ResolvePath(name).
FILE* OpenResolved(const std::string& name, const char* mode);
// fopen of the path as it stands, but null for anything other than a regular file (a folder, a
// named pipe, a device) or a file still to be created; never blocks the caller.
FILE* OpenRegular(const std::string& path, const char* mode);

} // namespace Sexy
