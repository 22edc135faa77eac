// Test helper: a data source that adds a constant to every byte it reads, as a coded
// installation's source does, on top of the source installed when it was made.
#pragma once
#include <cstdint>

#include "platform/files/DataSource.h"

namespace test {

class ShiftingSource : public Sexy::DataSource {
public:
    explicit ShiftingSource(int delta) : mDelta(delta) {}
    Sexy::PakFile* Open(const char* name, const char* mode) override { return mInner->Open(name, mode); }
    size_t Read(void* buffer, size_t size, size_t count, Sexy::PakFile* file) override {
        size_t n = mInner->Read(buffer, size, count, file);
        for (size_t i = 0; i < n * size; ++i)
            static_cast<uint8_t*>(buffer)[i] = uint8_t(static_cast<uint8_t*>(buffer)[i] + mDelta);
        return n;
    }
    int Seek(Sexy::PakFile* file, long offset, int origin) override { return mInner->Seek(file, offset, origin); }
    long Tell(Sexy::PakFile* file) override { return mInner->Tell(file); }
    int GetChar(Sexy::PakFile* file) override { return mInner->GetChar(file); }
    int Close(Sexy::PakFile* file) override { return mInner->Close(file); }

    Sexy::DataSource* inner() const { return mInner; }

private:
    int mDelta;
    Sexy::DataSource* mInner = Sexy::GetDataSource();
};

} // namespace test
