/*
 * Routes the platform's file calls to the data_file functions through one object, which install
 * registers and uninstall replaces with null. Most methods pass straight through; GetChar picks
 * its path by the coding flag.
 */
#include "foundation/resources/coded_data_source.h"

#include <cstdio>

namespace {

// Static, so the address that install hands over stays valid after the call.
coded_data_source the_source;

} // namespace

Sexy::PakFile* coded_data_source::Open(const char* name, const char* mode) {
    return data_file_open(name, mode);
}

size_t coded_data_source::Read(void* buffer, size_t size, size_t count, Sexy::PakFile* file) {
    return data_file_read(buffer, size, count, file);
}

int coded_data_source::Seek(Sexy::PakFile* file, long offset, int origin) {
    return data_file_seek(file, offset, origin);
}

long coded_data_source::Tell(Sexy::PakFile* file) {
    return data_file_tell(file);
}

int coded_data_source::GetChar(Sexy::PakFile* file) {
    if (!file)
        return -1;
    if (get_coding_flag() == 0) {
        unsigned char c;
        // The unsigned type keeps a byte of 255 distinct from the -1 that reports a failed read.
        return data_file_read(&c, 1, 1, file) == 1 ? c : -1;
    }
    if (Sexy::PakInterface* pak = get_pak_interface())
        return pak->GetChar(file);
    return file->mFile ? std::fgetc(file->mFile) : -1;
}

int coded_data_source::Close(Sexy::PakFile* file) {
    return data_file_close(file);
}

void coded_data_source::install() {
    Sexy::SetDataSource(&the_source);
}

void coded_data_source::uninstall() {
    Sexy::SetDataSource(nullptr);
}
