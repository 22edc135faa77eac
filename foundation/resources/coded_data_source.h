// The platform's data hook for the game: images, font descriptors, sound effects and tracker
// music that the platform loads are read through the data-file layer, so the game's byte coding
// applies to them as to every other data file.
#pragma once
#include <cstddef>

#include "foundation/resources/data_file.h"
#include "platform/files/DataSource.h"

class coded_data_source : public Sexy::DataSource {
public:
    Sexy::PakFile* Open(const char* name, const char* mode) override;
    size_t Read(void* buffer, size_t size, size_t count, Sexy::PakFile* file) override;
    int Seek(Sexy::PakFile* file, long offset, int origin) override;
    long Tell(Sexy::PakFile* file) override;
    // While files are coded, a one-byte read (decoded); while plain, the archive reader's own
    // character read. -1 at the end.
    int GetChar(Sexy::PakFile* file) override;
    int Close(Sexy::PakFile* file) override;

    // Installs the one process-wide instance as the platform's data source.
    static void install();
    // Gives the platform its default source back.
    static void uninstall();
};
