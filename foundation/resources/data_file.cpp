/*
 * Opens, reads, writes and closes game files through the archive reader when there is one, else
 * through C streams, applying the byte shift on the way. Open, close, read, seek and tell ask
 * get_pak_interface anew on every call, so the reader must stay on or off for as long as such a
 * file is open. Saves take their own path: data_file_open_save, data_file_write, then
 * data_file_finish_save, which also frees the record.
 */
#include "foundation/resources/data_file.h"

#include <cstdio>
#include <string>

#include "foundation/core/mem.h"
#include "platform/files/FileSave.h"

uint8_t coding_flag = 0;

uint8_t get_coding_flag() {
    return coding_flag;
}

void set_coding_flag(uint8_t flag) {
    coding_flag = flag;
}

Sexy::PakInterface* get_pak_interface() {
    return Sexy::GetPakInterface();
}

data_file* data_file_open(const char* name, const char* mode) {
    if (!name || !mode)
        return nullptr;
    if (Sexy::PakInterface* pak = get_pak_interface())
        return pak->Open(name, mode);
    FILE* stream = Sexy::OpenRegular(name, mode);
    if (!stream)
        return nullptr;
    auto* file = new data_file;
    file->mFile = stream;
    return file;
}

int data_file_close(data_file* file) {
    if (!file)
        return -1;
    if (Sexy::PakInterface* pak = get_pak_interface())
        return pak->Close(file);
    // The record is freed whether or not fclose succeeds, so the file must not be used again even
    // after a failure.
    const int result = file->mFile ? std::fclose(file->mFile) : -1;
    delete file;
    return result;
}

size_t data_file_read(void* buffer, size_t size, size_t count, data_file* file) {
    if (!file || !buffer)
        return 0;
    Sexy::PakInterface* pak = get_pak_interface();
    // Plain streams hand back the stored bytes undecoded, whatever coding_flag says.
    if (!pak)
        return file->mFile ? std::fread(buffer, size, count, file->mFile) : 0;
    const size_t read = pak->Read(buffer, size, count, file);
    if (coding_flag == 0) {
        // Only what was read: a short read leaves the rest of the caller's buffer alone.
        auto* bytes = static_cast<uint8_t*>(buffer);
        // read counts elements, so read * size bytes are decoded. The subtraction wraps modulo
        // 256: a stored 0x10 becomes 0xC5.
        for (size_t i = 0, n = read * size; i < n; ++i)
            bytes[i] = uint8_t(bytes[i] - coding_shift);
    }
    return read;
}

size_t data_file_write(const void* buffer, size_t size, size_t count, data_file* file) {
    if (!file || !file->mFile || !buffer)
        return 0;
    if (coding_flag != 0)
        return std::fwrite(buffer, size, count, file->mFile);
    if (size == 0 || count == 0)
        return 0;
    // Dividing tests the product without overflowing it, and keeps it within the int32_t used
    // below: with size 4, at most 536870911 elements pass. The check above has ruled out a size of
    // 0.
    if (count > size_t(INT32_MAX) / size)
        return 0;
    const int32_t n = int32_t(size * count);
    // The shift is applied to a scratch copy because the caller's buffer is const: its 0xC5 is
    // stored as 0x10.
    auto* scratch = static_cast<uint8_t*>(mem_alloc(n));
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int32_t i = 0; i < n; ++i)
        scratch[i] = uint8_t(bytes[i] + coding_shift);
    const size_t written = std::fwrite(scratch, size, count, file->mFile);
    mem_free(scratch);
    return written;
}

int data_file_seek(data_file* file, long offset, int origin) {
    if (!file)
        return -1;
    if (Sexy::PakInterface* pak = get_pak_interface())
        return pak->Seek(file, offset, origin);
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The range check must precede the lookup, as origins has entries for 0 to 2 only.
    if (!file->mFile || origin < 0 || origin > 2)
        return -1;
    return std::fseek(file->mFile, offset, origins[origin]);
}

long data_file_tell(data_file* file) {
    if (!file)
        return -1;
    if (Sexy::PakInterface* pak = get_pak_interface())
        return pak->Tell(file);
    return file->mFile ? std::ftell(file->mFile) : -1;
}

data_file* data_file_open_save(const char* name) {
    if (!name || !*name)
        return nullptr;
    // Our own record around a stream, whether or not the archive reader is on: a save is always a
    // file on disk, and data_file_finish_save closes it.
    FILE* stream = Sexy::OpenFileSave(Sexy::ResolvePath(name));
    if (!stream)
        return nullptr;
    auto* file = new data_file;
    file->mFile = stream;
    return file;
}

bool data_file_finish_save(data_file* file, const char* name, bool complete) {
    if (!file)
        return false;
    // Taken out first, because the record is deleted before FinishFileSave gets the stream.
    FILE* stream = file->mFile;
    delete file;
    // Without a name the stream is only closed: there is no target to replace.
    return Sexy::FinishFileSave(stream, name && *name ? Sexy::ResolvePath(name) : std::string(), complete);
}
