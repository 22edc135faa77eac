/*
 * Checks the reads that go through the current data source: by default the process's archive
 * reader, plain disk files when that reader is off, or a source installed by the caller. The
 * reader's switch and the installed source are process-wide, so each test has to put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/DataSource.h"
#include "tests/platform/shifting_source.h"
#include "tests/platform/temp_folder.h"

using Sexy::DataSource;
using Sexy::PakFile;
using test::bytes_of;

namespace {

// The process reader holds one archive entry; the folder holds files on disk.
class DefaultSource : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Sexy::GetPakInterface()->AddPakData(
            Sexy::PakInterface::WritePak({{"source-test/entry.txt", bytes_of("in the archive")}}, 0x33)));
        test::write_text(folder / "Disk.TXT", "on disk");
    }
    void TearDown() override {
        // The reader is switched on again first because it is handed out as null while off, and a
        // test may have left it off.
        Sexy::SetPakInterfaceEnabled(true);
        Sexy::GetPakInterface()->ClearPaks();
    }

    static std::string read_file(const std::string& name) {
        std::vector<uint8_t> bytes;
        // The marker keeps a failed read apart from a file that is empty.
        return Sexy::ReadDataFile(name, bytes) ? std::string(bytes.begin(), bytes.end()) : "<missing>";
    }

    test::TempFolder folder;
};

} // namespace

TEST_F(DefaultSource, ReadsThroughTheReaderOrStraightFromDisk) {
    const std::string disk = (folder / "disk.txt").string();   // found ignoring case
    EXPECT_EQ(read_file("source-test/entry.txt"), "in the archive");
    EXPECT_EQ(read_file(disk), "on disk");
    EXPECT_EQ(read_file((folder / "missing.txt").string()), "<missing>");

    Sexy::SetPakInterfaceEnabled(false);
    EXPECT_EQ(read_file("source-test/entry.txt"), "<missing>") << "no reader, no archive";
    DataSource* source = Sexy::GetDataSource();
    PakFile* file = source->Open(disk.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mEntry, nullptr);
    EXPECT_EQ(file->mPos, 0);
    ASSERT_NE(file->mFile, nullptr);
    // Offset 3 of "on disk" is the 'd'. Reading it moves to 4, which leaves "isk"; the zeroed
    // buffer supplies the terminator.
    EXPECT_EQ(source->Seek(file, 3, SEEK_SET), 0);
    EXPECT_EQ(source->GetChar(file), 'd');
    EXPECT_EQ(source->Tell(file), 4);
    char rest[8] = {};
    EXPECT_EQ(source->Read(rest, 1, sizeof rest, file), 3u);
    EXPECT_STREQ(rest, "isk");
    EXPECT_EQ(source->GetChar(file), -1);
    EXPECT_EQ(source->Close(file), 0);
}

TEST_F(DefaultSource, AnInstalledSourceServesEveryRead) {
    test::ShiftingSource shifting(1);
    Sexy::SetDataSource(&shifting);
    EXPECT_EQ(Sexy::GetDataSource(), &shifting);
    // Each byte arrives one higher, so 'i' becomes 'j' and a space becomes '!'.
    EXPECT_EQ(read_file("source-test/entry.txt"), "jo!uif!bsdijwf");
    // Null brings back the default source, the same one the shifting source wraps.
    Sexy::SetDataSource(nullptr);
    EXPECT_EQ(Sexy::GetDataSource(), shifting.inner());
    EXPECT_EQ(read_file("source-test/entry.txt"), "in the archive");
}
