#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/OggReader.h"
#include "tests/platform/temp_folder.h"
#include "tools/soundgen/sound_synth.h"

namespace {

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes, size_t length) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(length));
}

} // namespace

// A whole stream opens; one cut short anywhere (its last page does not end the stream) is
// refused, so the loader's line names the file in place of half a sound played without a word.
TEST(OggReader, AFileCutShortIsRefused) {
    test::TempFolder folder;
    const std::vector<uint8_t> whole = soundgen::encode_ogg(soundgen::tone(440.0, 1.0, 22050, 0.5), 1, 22050);
    ASSERT_GT(whole.size(), 1000u);
    struct cut_case {
        const char* what;
        size_t length;
        bool opens;
    };
    const cut_case cases[] = {
        {"whole", whole.size(), true},
        {"the last byte missing", whole.size() - 1, false},
        {"cut at half", whole.size() / 2, false},
        {"only the first page", 58, false},
        {"empty", 0, false},
    };
    for (const cut_case& c : cases) {
        const std::string path = (folder / "sound.ogg").string();
        write_bytes(path, whole, c.length);
        EXPECT_EQ(Sexy::OggReader::OpenFile(path) != nullptr, c.opens) << c.what;
    }
}
