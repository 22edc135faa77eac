// The hook through which the platform reads the game's data: images, font descriptors, sound
// effects and tracker music. The default source reads through the archive reader unchanged; the
// game installs its own so that its byte coding applies to these files too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/PakInterface.h"

namespace Sexy {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual PakFile* Open(const char* name, const char* mode) = 0;      // null when missing
    virtual size_t Read(void* buffer, size_t size, size_t count, PakFile* file) = 0;
    virtual int Seek(PakFile* file, long offset, int origin) = 0;
    virtual long Tell(PakFile* file) = 0;
    virtual int GetChar(PakFile* file) = 0;   // the font descriptor reader's character read; -1 at the end
    virtual int Close(PakFile* file) = 0;
};

// The installed source; never null.
DataSource* GetDataSource();
// Installs `source` (not owned); null restores the default.
void SetDataSource(DataSource* source);

// Reads a whole file through the installed source; false when it cannot be opened or read.
bool ReadDataFile(const std::string& name, std::vector<uint8_t>& out);

} // namespace Sexy
