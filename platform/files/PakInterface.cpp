/*
 * Serves files from archives held in memory, with the disk as the fallback, and resolves names to
 * disk paths whatever their case. AddPakData checks an archive's whole index before adding it;
 * Open then yields a handle that carries either an archive entry or a stdio stream, and the other
 * calls branch on which one it is. Handles point into the archives, so they must be closed before
 * ClearPaks. The path functions at the end also serve callers that go to the disk directly.
 */
#include "platform/files/PakInterface.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Sexy {

// Archive layout, little-endian:
//   "VPK1", u32 entry count, u8 scramble key, 3 zero bytes,
//   per entry: u16 name length, the name, u32 data offset (from the archive's start), u32 size,
//   then the data, every byte XOR the key.
struct PakInterface::Archive {
    // The whole archive, header included, so entry offsets index it directly. The bytes stay
    // scrambled and are decoded as they are read.
    std::vector<uint8_t> mData;
    std::vector<PakEntry> mEntries;                       // fixed once read: records point into it
    std::unordered_map<std::string, size_t> mByName;     // lower-case name -> first entry
    uint8_t mKey = 0;
};

namespace {

constexpr char pak_magic[4] = {'V', 'P', 'K', '1'};
constexpr size_t pak_header_size = 12;

// Letters A to Z alone are folded, whatever the locale, so bytes outside ASCII in a name must
// match exactly.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

std::string lower_name(std::string name) {
    for (char& c : name)
        c = ascii_lower(c);
    return name;
}

bool equal_nocase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    // Both names must end together, or a name would match a longer one that begins with it.
    return !a[i] && i == b.size();
}

uint32_t read_u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool path_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case; the smallest such name when
// several do, so the choice does not depend on the directory's order. Empty when none.
std::string find_nocase(const std::string& dir, const std::string& name) {
    // An empty `dir` stands for the working directory, which opendir knows as ".".
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string best;
    while (dirent* e = ::readdir(d)) {
        // In byte order capitals come first, so of "Save.dat" and "save.dat" the former is chosen.
        if (equal_nocase(e->d_name, name) && (best.empty() || best > e->d_name))
            best = e->d_name;
    }
    ::closedir(d);
    return best;
}

// "r+" can write, so it counts as a write mode: it skips the archives and goes to the disk.
bool is_read_mode(const char* mode) { return mode[0] == 'r' && !std::strchr(mode, '+'); }

bool enabled = true;

// Built during static initialisation, as the game expects the reader to exist before main.
PakInterface& the_reader() {
    // Built on the first call, so a static initialiser elsewhere that gets here early still finds
    // a complete reader.
    static PakInterface reader;
    return reader;
}
[[maybe_unused]] PakInterface& reader_at_start = the_reader();

} // namespace

PakInterface::PakInterface() = default;

PakInterface::~PakInterface() { ClearPaks(); }

bool PakInterface::AddPakFile(const std::string& path) {
    FILE* f = OpenResolved(path, "rb");
    if (!f)
        return false;
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    // fread returns 0 at the end and on an error alike, so the stream is asked which it was,
    // before it is closed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed && AddPakData(std::move(data));
}

// Takes the archive whole or not at all: it joins mArchives after the last check, and an early
// return frees what was built so far.
bool PakInterface::AddPakData(std::vector<uint8_t> data) {
    const size_t size = data.size();
    if (size < pak_header_size || std::memcmp(data.data(), pak_magic, 4) != 0)
        return false;
    auto archive = std::make_unique<Archive>();
    const uint32_t count = read_u32(&data[4]);
    archive->mKey = data[8];
    // Two length bytes and two 4-byte numbers make the 10, so a 52-byte archive can hold at most 4
    // entries. Checking first keeps a false count from making reserve ask for a huge block.
    if (count > (size - pak_header_size) / 10)   // an entry takes at least 10 bytes
        return false;
    archive->mEntries.reserve(count);
    size_t pos = pak_header_size;
    for (uint32_t i = 0; i < count; ++i) {
        // Each check comes before pos moves past what it covers, so pos stays within size and this
        // unsigned subtraction cannot wrap.
        if (size - pos < 2)
            return false;
        size_t length = size_t(data[pos]) | size_t(data[pos + 1]) << 8;
        pos += 2;
        if (size - pos < length + 8)
            return false;
        PakEntry entry;
        // Normalised as Find normalises its argument, or names stored with backslashes would not
        // be found.
        entry.mName = NormalizePath(std::string(reinterpret_cast<const char*>(&data[pos]), length));
        pos += length;
        entry.mOffset = read_u32(&data[pos]);
        entry.mSize = read_u32(&data[pos + 4]);
        pos += 8;
        // Compared with the room left after the offset, so no sum can overflow: in a 100-byte
        // archive, offset 90 with size 20 fails as 20 > 10. The INT32_MAX limit is there because
        // read positions are kept as int32_t.
        if (entry.mOffset > size || entry.mSize > size - entry.mOffset || entry.mSize > INT32_MAX)
            return false;
        // emplace leaves an existing key alone, so of two entries with the same name the first is
        // the one found.
        archive->mByName.emplace(lower_name(entry.mName), archive->mEntries.size());
        archive->mEntries.push_back(std::move(entry));
    }
    archive->mData = std::move(data);
    // The list holds pointers, so when it grows the archives stay in place and entries of open
    // handles remain valid.
    mArchives.push_back(archive.release());
    return true;
}

void PakInterface::ClearPaks() {
    assert(mOpenEntries == 0 && "archive entries are still open");
    for (Archive* a : mArchives)
        delete a;
    mArchives.clear();
}

// Archives are searched in the order they were added and the first hit wins. "Images\A.PNG" is
// looked up as "images/a.png"; `archive` is written on a hit only.
const PakEntry* PakInterface::Find(const std::string& name, const Archive** archive) const {
    std::string key = lower_name(NormalizePath(name));
    for (const Archive* a : mArchives) {
        auto it = a->mByName.find(key);
        if (it != a->mByName.end()) {
            if (archive)
                *archive = a;
            return &a->mEntries[it->second];
        }
    }
    return nullptr;
}

// Finds the owning archive by testing whether the pointer lies within its entry list; the empty
// check comes first because front and back need an element. The returned bytes are still
// scrambled, and `key` is what decodes them.
const uint8_t* PakInterface::EntryData(const PakEntry* entry, uint8_t* key) const {
    for (const Archive* a : mArchives) {
        if (!a->mEntries.empty() && entry >= &a->mEntries.front() && entry <= &a->mEntries.back()) {
            *key = a->mKey;
            return a->mData.data() + entry->mOffset;
        }
    }
    return nullptr;
}

PakFile* PakInterface::Open(const char* name, const char* mode) {
    if (!name || !mode || !*name)
        return nullptr;
    if (is_read_mode(mode)) {
        // An archive entry hides a disk file of the same name when reading; a write mode goes
        // straight to the disk.
        if (const PakEntry* entry = Find(name, nullptr)) {
            ++mOpenEntries;
            return new PakFile{entry, 0, nullptr};
        }
    }
    FILE* f = OpenResolved(name, mode);
    return f ? new PakFile{nullptr, 0, f} : nullptr;
}

int PakInterface::Close(PakFile* file) {
    if (!file)
        return -1;
    int result = 0;
    if (file->mFile)
        result = std::fclose(file->mFile);
    else if (file->mEntry)
        --mOpenEntries;
    delete file;
    return result;
}

size_t PakInterface::Read(void* buffer, size_t size, size_t count, PakFile* file) {
    if (!file || !buffer || size == 0 || count == 0)
        return 0;
    if (file->mFile)
        return std::fread(buffer, size, count, file->mFile);
    uint8_t key = 0;
    const uint8_t* data = file->mEntry ? EntryData(file->mEntry, &key) : nullptr;
    if (!data)
        return 0;
    // Like the runtime's block read: a trailing part element is copied and consumed, but only
    // whole elements are counted.
    size_t available = file->mEntry->mSize - size_t(file->mPos);
    size_t whole = std::min(count, available / size);
    // With 10 bytes left, 5 elements of 4 bytes copy all 10 and return 2, while 2 such elements
    // copy 8. Dividing above, rather than multiplying size by count, keeps huge requests from
    // overflowing.
    size_t bytes = whole == count ? whole * size : available;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = data[size_t(file->mPos) + i] ^ key;
    file->mPos += int32_t(bytes);
    return whole;
}

int PakInterface::Seek(PakFile* file, long offset, int origin) {
    if (!file)
        return -1;
    if (file->mFile)
        return std::fseek(file->mFile, offset, origin);
    if (!file->mEntry)
        return -1;
    long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? file->mPos : origin == SEEK_END ? long(file->mEntry->mSize) : -1;
    if (base < 0)
        return -1;
    // Clamps to the entry instead of failing: in 100 bytes, 5 past the end gives 100, and 50 back
    // from position 30 gives 0. The offset is compared before it is added, so an extreme one
    // cannot overflow.
    long target = offset < -base ? 0 : offset > long(file->mEntry->mSize) - base ? long(file->mEntry->mSize) : base + offset;
    file->mPos = int32_t(target);
    return 0;
}

long PakInterface::Tell(PakFile* file) {
    if (!file)
        return -1;
    if (file->mFile)
        return std::ftell(file->mFile);
    return file->mEntry ? long(file->mPos) : -1;
}

int PakInterface::GetChar(PakFile* file) {
    if (!file)
        return -1;
    if (file->mFile)
        return std::fgetc(file->mFile);
    uint8_t key = 0;
    const uint8_t* data = file->mEntry ? EntryData(file->mEntry, &key) : nullptr;
    if (!data || uint32_t(file->mPos) >= file->mEntry->mSize)
        return -1;
    // The byte is unsigned, so the result is 0 to 255 and a 0xFF byte is not mistaken for the -1
    // at the end.
    return data[file->mPos++] ^ key;
}

std::vector<uint8_t> PakInterface::WritePak(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                            uint8_t key) {
    std::vector<uint8_t> out(pak_magic, pak_magic + 4);
    put_u32(out, uint32_t(files.size()));
    out.insert(out.end(), {key, 0, 0, 0});
    // Data offsets are written ahead of the data, so a first pass adds up the index. One file "a"
    // of 3 bytes needs 2 + 1 + 8 bytes of index, which puts its data at 12 + 11 = 23. The sum is
    // 64 bits wide so that the size check below sees the true value.
    uint64_t offset = pak_header_size;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(NormalizePath(name));
        assert(names.back().size() <= 0xFFFF && "archive names are at most 65535 bytes");
        offset += 2 + names.back().size() + 8;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& name = names[i];
        out.push_back(uint8_t(name.size()));
        out.push_back(uint8_t(name.size() >> 8));
        out.insert(out.end(), name.begin(), name.end());
        assert(offset + files[i].second.size() <= 0xFFFFFFFFu && "archives are smaller than 4 GiB");
        put_u32(out, uint32_t(offset));
        put_u32(out, uint32_t(files[i].second.size()));
        offset += files[i].second.size();
    }
    // The data must follow in the order of the entries, since the offsets were counted that way.
    for (const auto& [name, bytes] : files)
        for (uint8_t b : bytes)
            out.push_back(b ^ key);
    return out;
}

// Null while switched off, which tells callers to read the disk themselves; the archives stay
// loaded.
PakInterface* GetPakInterface() { return enabled ? &the_reader() : nullptr; }

void SetPakInterfaceEnabled(bool on) { enabled = on; }

std::string NormalizePath(const std::string& name) {
    std::string out = name;
    std::replace(out.begin(), out.end(), '\\', '/');
    size_t start = 0;
    while (out.compare(start, 2, "./") == 0) {
        start += 2;
        // Extra slashes go too, or ".//a.png" would become the absolute path "/a.png".
        while (start < out.size() && out[start] == '/')
            ++start;
    }
    return out.substr(start);
}

// Returns the path as it is on the disk: "Images/Logo.PNG" gives "images/logo.png" when that is
// what exists. If only the folder "images" does, the result is "images/Logo.PNG", ready to be
// created.
std::string ResolvePath(const std::string& name) {
    std::string path = NormalizePath(name);
    if (path.empty() || path_exists(path))
        return path;
    // Walk the components; each one missing as written is matched ignoring case. From the first
    // component that has no match on, the rest is kept as written (a file about to be created).
    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(pos, end - pos);
        std::string dir = resolved;
        // An empty part comes from a doubled or trailing slash and is copied through unmatched.
        if (!part.empty() && matching) {
            std::string candidate = resolved + part;
            if (!path_exists(candidate)) {
                std::string found = part == "." || part == ".." ? "" : find_nocase(dir, part);
                if (found.empty())
                    matching = false;
                else
                    part = found;
            }
        }
        resolved += part;
        if (end < path.size())
            resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

FILE* OpenResolved(const std::string& name, const char* mode) {
    return OpenRegular(ResolvePath(name), mode);
}

FILE* OpenRegular(const std::string& path, const char* mode) {
    if (path.empty() || !mode)
        return nullptr;
    // Only regular files are data: a folder is no file, and a named pipe or a device would block
    // the reader for ever or never end. The open itself must not wait either (a pipe without a
    // writer), so it is made non-blocking until the file is known to be regular.
    struct stat st;
    // A path that does not exist passes this test, so that a write mode can create it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    if (!is_read_mode(mode))
        return std::fopen(path.c_str(), mode);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* f = nullptr;
    // Checked again on the open descriptor, since the path may have come to name something else
    // after the first check. Blocking mode is restored before stdio takes over.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        f = ::fdopen(fd, mode);
    // fdopen takes over the descriptor when it succeeds; on any failure it is still ours to close.
    if (!f)
        ::close(fd);
    return f;
}

} // namespace Sexy
