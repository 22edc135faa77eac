/*
 * Checks an archive reader that serves files by name from packed data and falls back to the disk.
 * The fixture puts the same name in the archive and on disk with different text, so the text read
 * back shows which one was opened. Reads, seeks and positions have to behave alike for both kinds
 * of file. Further tests cover how names are matched to the disk without regard to case, how
 * damaged archives are refused, and how the process-wide reader is switched off and on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/PakInterface.h"
#include "platform/app/win.h"
#include "tests/platform/temp_folder.h"

using Sexy::PakFile;
using Sexy::PakInterface;
using test::bytes_of;
using test::read_text;
using test::write_text;

namespace {

constexpr uint8_t key = 0xA7;

// A reader over an in-memory archive, run inside a fresh working directory that also holds files
// on disk, so that archive and disk can be told apart.
class PakReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The old directory is saved before the switch, since relative names are looked up in the
        // working directory, which belongs to the whole process and has to be restored in
        // TearDown.
        ASSERT_TRUE(win::get_current_directory(saved_cwd));
        ASSERT_TRUE(win::set_current_directory(folder.path().string()));
        // The first and third names are equal once case is ignored, and the second is stored with
        // backslashes and a leading dot. Lookups thus show both the name matching and which of two
        // duplicates is served.
        archive = PakInterface::WritePak({{"content/gui.xml", bytes_of("<archive/>")},
                                          {".\\Content\\Ten.bin", bytes_of("0123456789")},
                                          {"CONTENT/GUI.XML", bytes_of("<second/>")}},
                                         key);
        ASSERT_TRUE(pak.AddPakData(archive));
        write_text("content/gui.xml", "<disk/>");
        write_text("content/disk-only.txt", "from disk");
        write_text("content/ten-on-disk.bin", "0123456789");
        write_text("Data/Levels/Map.XML", "<map/>");
    }
    void TearDown() override { ASSERT_TRUE(win::set_current_directory(saved_cwd)); }

    std::string read_all(PakFile* file) {
        std::string out;
        // The character is held in an int so that a byte of 0xFF is not taken for the -1 that
        // marks the end.
        for (int c; (c = pak.GetChar(file)) != -1;)
            out += char(c);
        return out;
    }

    test::TempFolder folder;
    std::string saved_cwd;
    std::vector<uint8_t> archive;
    PakInterface pak;
};

} // namespace

TEST_F(PakReader, ArchiveEntriesComeBeforeTheDiskAndAreUnscrambled) {
    const std::string stored(archive.begin(), archive.end());
    EXPECT_EQ(stored.find("<archive/>"), std::string::npos) << "the data must be stored scrambled";

    struct open_case {
        const char* name;
        bool entry;
        const char* text;   // null: nothing opens
    };
    // The entry flag says where the file must come from. A name that is only the start of an
    // entry's name, such as "content/gui", opens nothing, and neither does an empty name.
    const open_case cases[] = {
        {"content/gui.xml", true, "<archive/>"},
        {".\\CONTENT\\Gui.xml", true, "<archive/>"},   // the first of two equal names wins
        {"./content/ten.bin", true, "0123456789"},
        {"content/disk-only.txt", false, "from disk"},
        {".\\Content\\Disk-Only.TXT", false, "from disk"},
        {"content/gui", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        PakFile* file = pak.Open(c.name, "rb");
        if (!c.text) {
            EXPECT_EQ(file, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(file, nullptr) << c.name;
        // An open file has exactly one of the two set: mEntry for archive data, mFile for a disk
        // file.
        EXPECT_EQ(file->mEntry != nullptr, c.entry) << c.name;
        EXPECT_EQ(file->mFile == nullptr, c.entry) << c.name;
        EXPECT_EQ(file->mPos, 0) << c.name;
        EXPECT_EQ(read_all(file), c.text) << c.name;
        EXPECT_EQ(pak.Close(file), 0);
    }
}

TEST_F(PakReader, WriteModesAlwaysGoToTheDisk) {
    PakFile* file = pak.Open("content/gui.xml", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mEntry, nullptr);
    ASSERT_NE(file->mFile, nullptr);
    // Writing goes straight to the C stream, so the text is sure to be on disk only after Close,
    // which is why the file is read back after it.
    std::fputs("<written/>", file->mFile);
    EXPECT_EQ(pak.Close(file), 0);
    EXPECT_EQ(read_text("content/gui.xml"), "<written/>");

    file = pak.Open("content/gui.xml", "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mEntry, nullptr) << "a read-write mode is no read mode";
    pak.Close(file);

    // The disk file now holds "<written/>", yet a read mode still gets the archive's text: writing
    // does not hide the entry.
    file = pak.Open("content/gui.xml", "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_all(file), "<archive/>");
    pak.Close(file);
}

TEST_F(PakReader, DiskNamesFallBackToACaseInsensitiveMatch) {
    EXPECT_EQ(Sexy::NormalizePath(".\\.\\Data\\x.png"), "Data/x.png");
    // Each part of the path is matched to an existing name without regard to case. A last part
    // that does not exist keeps the spelling given, as with "new.xml", and so does a path of which
    // no part exists.
    EXPECT_EQ(Sexy::ResolvePath("data\\levels\\map.xml"), "Data/Levels/Map.XML");
    EXPECT_EQ(Sexy::ResolvePath("DATA/LEVELS/new.xml"), "Data/Levels/new.xml")
        << "a file about to be created lands in the folders that exist";
    EXPECT_EQ(Sexy::ResolvePath("nothing/Here.txt"), "nothing/Here.txt");
    EXPECT_EQ(Sexy::ResolvePath(folder.path().string() + "/DATA/levels/MAP.xml"),
              folder.path().string() + "/Data/Levels/Map.XML");

    PakFile* file = pak.Open("data/levels/map.xml", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_all(file), "<map/>");
    pak.Close(file);

    // Creating through a path in the wrong case must land in the existing folder; the check after
    // it looks under the exact spelling "Data/Levels".
    file = pak.Open("DATA/LEVELS/new.xml", "wb");
    ASSERT_NE(file, nullptr);
    pak.Close(file);
    EXPECT_TRUE(std::filesystem::exists(folder / "Data/Levels/new.xml"));
    EXPECT_EQ(Sexy::OpenResolved("data", "rb"), nullptr) << "a folder is no file";
}

TEST_F(PakReader, EntriesAndDiskFilesReadSeekAndTellAlike) {
    // Both files hold the same ten digits, so one script of calls and expected results serves for
    // the entry and the disk file.
    for (const char* name : {"content/ten.bin", "content/ten-on-disk.bin"}) {
        SCOPED_TRACE(name);
        PakFile* file = pak.Open(name, "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(pak.Seek(file, 0, SEEK_END), 0);
        EXPECT_EQ(pak.Tell(file), 10);
        // 10 - 3 = 7 lands on '7'. Reading it moves to 8, and two back from there is 6.
        ASSERT_EQ(pak.Seek(file, -3, SEEK_END), 0);
        EXPECT_EQ(pak.GetChar(file), '7');
        ASSERT_EQ(pak.Seek(file, -2, SEEK_CUR), 0);
        EXPECT_EQ(pak.Tell(file), 6);
        ASSERT_EQ(pak.Seek(file, 0, SEEK_SET), 0);

        char buffer[12] = {};
        // Three elements of 4 bytes ask for 12 of the 10 bytes. Two whole elements are counted,
        // but the last two bytes are used up as well, so the next character read is the end.
        EXPECT_EQ(pak.Read(buffer, 4, 3, file), 2u) << "only whole elements count";
        EXPECT_EQ(std::string(buffer, 8), "01234567");
        EXPECT_EQ(pak.GetChar(file), -1);
        EXPECT_EQ(pak.Read(buffer, 1, 4, file), 0u);

        ASSERT_EQ(pak.Seek(file, 9, SEEK_SET), 0);
        EXPECT_EQ(pak.GetChar(file), '9');
        EXPECT_EQ(pak.GetChar(file), -1);
        EXPECT_EQ(pak.Close(file), 0);
    }

    PakFile* entry = pak.Open("content/ten.bin", "rb");
    ASSERT_NE(entry, nullptr);
    // For an entry the position is clamped to 0..10, so going back 100 from 10 gives 0. An unknown
    // origin, here 7, is answered with a non-zero result.
    EXPECT_EQ(pak.Seek(entry, 100, SEEK_SET), 0);
    EXPECT_EQ(pak.Tell(entry), 10) << "a seek stays within the entry";
    EXPECT_EQ(pak.Seek(entry, -100, SEEK_CUR), 0);
    EXPECT_EQ(pak.Tell(entry), 0);
    EXPECT_NE(pak.Seek(entry, 0, 7), 0);
    char byte;
    // An element size of zero reads nothing and leaves the position alone.
    EXPECT_EQ(pak.Read(&byte, 0, 5, entry), 0u);
    EXPECT_EQ(pak.Tell(entry), 0);
    pak.Close(entry);
}

TEST(PakArchive, BrokenArchivesAreRefused) {
    const std::vector<uint8_t> good = PakInterface::WritePak({{"a.txt", bytes_of("abc")}, {"b.txt", bytes_of("de")}}, 3);
    PakInterface pak;
    // Each shorter length is tried, from no bytes at all to one byte missing, so a cut at any
    // place in the data has to be noticed.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(pak.AddPakData({good.begin(), good.begin() + long(length)})) << "cut at " << length;

    std::vector<uint8_t> bad_magic = good;
    bad_magic[3] = '2';
    EXPECT_FALSE(pak.AddPakData(bad_magic));
    std::vector<uint8_t> huge_count = good;
    huge_count[7] = 0x7F;
    EXPECT_FALSE(pak.AddPakData(huge_count));
    // A refused archive must leave no entries behind. This also needs a working directory without
    // an a.txt, since the disk is searched next.
    EXPECT_EQ(pak.Open("a.txt", "rb"), nullptr);

    ASSERT_TRUE(pak.AddPakData(good));
    PakFile* file = pak.Open("B.TXT", "rb");
    ASSERT_NE(file, nullptr);
    // The third byte stays zero and ends the string: three bytes are asked for, but the entry has
    // two.
    char text[3] = {};
    EXPECT_EQ(pak.Read(text, 1, 3, file), 2u);
    EXPECT_STREQ(text, "de");
    pak.Close(file);
}

TEST(PakArchive, TheProcessReaderCanBeSwitchedOff) {
    PakInterface* reader = Sexy::GetPakInterface();
    ASSERT_NE(reader, nullptr) << "the reader exists from the start";
    Sexy::SetPakInterfaceEnabled(false);
    EXPECT_EQ(Sexy::GetPakInterface(), nullptr);
    Sexy::SetPakInterfaceEnabled(true);
    // Switching off only hides the reader; the same object comes back when it is switched on.
    EXPECT_EQ(Sexy::GetPakInterface(), reader);
}
