/*
 * Routes data reads through one replaceable source. GetDataSource hands out the installed source
 * or the built-in default, and ReadDataFile builds whole-file loading on that source's Open, Read
 * and Close. The default asks for the archive reader anew at each call and falls back to plain
 * stdio when there is none.
 */
#include "platform/files/DataSource.h"

#include <cstdio>

namespace Sexy {

namespace {

// Reads through the archive reader unchanged, or straight from the disk while there is none.
class DefaultDataSource : public DataSource {
public:
    PakFile* Open(const char* name, const char* mode) override {
        if (PakInterface* pak = GetPakInterface())
            return pak->Open(name, mode);
        if (!name || !mode)
            return nullptr;
        FILE* f = OpenResolved(name, mode);
        // The same shape as the archive reader's handle for a disk file, so the reader can still
        // read and close it if it is switched on in the meantime.
        return f ? new PakFile{nullptr, 0, f} : nullptr;
    }

    size_t Read(void* buffer, size_t size, size_t count, PakFile* file) override {
        if (PakInterface* pak = GetPakInterface())
            return pak->Read(buffer, size, count, file);
        return file && file->mFile && buffer ? std::fread(buffer, size, count, file->mFile) : 0;
    }

    int Seek(PakFile* file, long offset, int origin) override {
        if (PakInterface* pak = GetPakInterface())
            return pak->Seek(file, offset, origin);
        return file && file->mFile ? std::fseek(file->mFile, offset, origin) : -1;
    }

    long Tell(PakFile* file) override {
        if (PakInterface* pak = GetPakInterface())
            return pak->Tell(file);
        return file && file->mFile ? std::ftell(file->mFile) : -1;
    }

    int GetChar(PakFile* file) override {
        if (PakInterface* pak = GetPakInterface())
            return pak->GetChar(file);
        return file && file->mFile ? std::fgetc(file->mFile) : -1;
    }

    int Close(PakFile* file) override {
        if (PakInterface* pak = GetPakInterface())
            return pak->Close(file);
        if (!file)
            return -1;
        int result = file->mFile ? std::fclose(file->mFile) : 0;
        delete file;
        return result;
    }
};

DefaultDataSource default_source;
DataSource* installed = nullptr;

} // namespace

DataSource* GetDataSource() { return installed ? installed : &default_source; }

void SetDataSource(DataSource* source) { installed = source; }

bool ReadDataFile(const std::string& name, std::vector<uint8_t>& out) {
    // Held for the whole read, so the file is closed by the source that opened it.
    DataSource* source = GetDataSource();
    PakFile* file = source->Open(name.c_str(), "rb");
    if (!file)
        return false;
    // Cleared after the open, so a file that cannot be opened leaves the caller's bytes alone.
    out.clear();
    // Sized reads until the end, so that a source without a working Tell still serves whole files.
    uint8_t chunk[65536];
    size_t n;
    // Elements of one byte make the result a byte count, so a short last block is not lost: 100000
    // bytes arrive as 65536, 34464 and then 0.
    while ((n = source->Read(chunk, 1, sizeof chunk, file)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    source->Close(file);
    return true;
}

} // namespace Sexy
