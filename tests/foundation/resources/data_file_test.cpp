/*
 * Checks the file layer that shifts bytes on writing and shifts them back on reading. The tests
 * store bytes under one value of coding_flag, then compare the raw file with what the layer
 * returns under either value, from the disk and from an archive. Decoding on read depends on both
 * the flag and the enabled archive reader, which are global state, so each test sets the flag
 * before it opens a file. The rest covers saves through a temporary file, the start-up guess of
 * the flag, and names that are not regular files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "foundation/resources/data_file.h"
#include "foundation/xml/xml_config.h"
#include "tests/foundation/foundation_fixtures.h"

using fixtures::read_file;
using fixtures::temp_dir;
using fixtures::write_file;

namespace {

using byte_list = std::vector<uint8_t>;

// Leaves the coding flag, the archive reader and its archives as a fresh program has them.
class data_file_test : public ::testing::Test {
protected:
    void TearDown() override {
        coding_flag = 0;
        Sexy::SetPakInterfaceEnabled(true);
        Sexy::GetPakInterface()->ClearPaks();
    }

    // Writes the bytes through the layer with the given flag.
    void store(const std::string& path, const byte_list& bytes, uint8_t flag) {
        coding_flag = flag;
        data_file* file = data_file_open(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(data_file_write(bytes.data(), 1, bytes.size(), file), bytes.size());
        EXPECT_EQ(data_file_close(file), 0);
    }

    // Reads the whole file through the layer with the given flag.
    byte_list load(const std::string& name, uint8_t flag) {
        coding_flag = flag;
        data_file* file = data_file_open(name.c_str(), "rb");
        if (!file)
            return {};
        // The size comes from seeking to the end (2) and asking for the position; the second seek
        // (0) must rewind, or the read below would start at the end and return nothing.
        EXPECT_EQ(data_file_seek(file, 0, 2), 0);
        const long size = data_file_tell(file);
        EXPECT_EQ(data_file_seek(file, 0, 0), 0);
        // A failed tell gives a negative size, which would become a huge vector length if
        // converted as it is, so it counts as empty.
        byte_list bytes(size_t(size > 0 ? size : 0));
        EXPECT_EQ(data_file_read(bytes.data(), 1, bytes.size(), file), bytes.size());
        data_file_close(file);
        return bytes;
    }

    // The cast back to uint8_t wraps modulo 256, so shifting by coding_shift and then by
    // -coding_shift restores each byte, even where the sum passes 255.
    static byte_list shifted(const byte_list& bytes, int by) {
        byte_list out;
        for (uint8_t b : bytes)
            out.push_back(uint8_t(b + by));
        return out;
    }

    temp_dir m_dir;
    // Picks the edges of the byte range. The entry 256 - coding_shift is stored as exactly 0, and
    // 0xFF wraps unless the shift is 0, so a coder that clamps or stops at a zero byte fails here.
    const byte_list m_bytes{0x00, 0x01, 0x7F, 0x80, 0xFF, uint8_t(256 - coding_shift), coding_shift, '<', '?'};
};

} // namespace

TEST_F(data_file_test, CodedFilesComeBackAsWrittenAndAreStoredShifted) {
    const std::string path = m_dir / "coded.bin";
    const byte_list original = m_bytes;
    store(path, m_bytes, 0);
    EXPECT_EQ(m_bytes, original) << "the caller's buffer stays as it was";

    const std::string stored = read_file(path);
    EXPECT_EQ(byte_list(stored.begin(), stored.end()), shifted(m_bytes, coding_shift));
    EXPECT_EQ(load(path, 0), m_bytes);
    // Flag 1 turns decoding off, so the same file shows its stored bytes.
    EXPECT_EQ(load(path, 1), shifted(m_bytes, coding_shift));

    // Written with flag 1 the bytes land unshifted. Reading them with flag 0 still takes the shift
    // off, which gives values that are coding_shift too low.
    store(path, m_bytes, 1);
    EXPECT_EQ(load(path, 1), m_bytes);
    EXPECT_EQ(load(path, 0), shifted(m_bytes, -coding_shift));
}

TEST_F(data_file_test, WithoutTheArchiveReaderNothingIsDecoded) {
    const std::string path = m_dir / "coded.bin";
    // The file is written while the reader is still enabled, so it is coded on disk. After the
    // switch both flags return the stored bytes.
    store(path, m_bytes, 0);
    Sexy::SetPakInterfaceEnabled(false);
    EXPECT_EQ(load(path, 0), shifted(m_bytes, coding_shift));
    EXPECT_EQ(load(path, 1), shifted(m_bytes, coding_shift));
    EXPECT_EQ(data_file_open((m_dir / "missing").c_str(), "rb"), nullptr);
}

TEST_F(data_file_test, ArchiveEntriesAreDecodedAndRefuseWrites) {
    const byte_list coded = shifted(m_bytes, coding_shift);
    ASSERT_TRUE(Sexy::GetPakInterface()->AddPakData(Sexy::PakInterface::WritePak({{"pak/coded.bin", coded}}, 0x5C)));
    // The backslash in the name finds the entry that was added with a forward slash.
    EXPECT_EQ(load("pak\\coded.bin", 0), m_bytes);
    EXPECT_EQ(load("pak/coded.bin", 1), coded);

    data_file* entry = data_file_open("pak/coded.bin", "rb");
    ASSERT_NE(entry, nullptr);
    // The refusal must not depend on the flag, so the write is tried with coding off and then on;
    // both report 0 items written.
    coding_flag = 1;
    EXPECT_EQ(data_file_write(m_bytes.data(), 1, m_bytes.size(), entry), 0u);
    coding_flag = 0;
    EXPECT_EQ(data_file_write(m_bytes.data(), 1, m_bytes.size(), entry), 0u);
    data_file_close(entry);
}

TEST_F(data_file_test, OnlyTheBytesReadAreDecoded) {
    const std::string path = m_dir / "short.bin";
    store(path, {'a', 'b', 'c'}, 0);
    coding_flag = 0;
    data_file* file = data_file_open(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The filler 0x11 makes stray decoding visible: a byte beyond the data that was shifted by
    // mistake would no longer be 0x11.
    byte_list buffer(8, 0x11);
    EXPECT_EQ(data_file_read(buffer.data(), 1, 0, file), 0u);
    EXPECT_EQ(data_file_read(buffer.data(), 0, 8, file), 0u);
    EXPECT_EQ(buffer, byte_list(8, 0x11));
    // Asks for 8 bytes of a 3-byte file. Decoding has to follow the count that was read, 3, and
    // not the count requested.
    EXPECT_EQ(data_file_read(buffer.data(), 1, 8, file), 3u);
    EXPECT_EQ(buffer, (byte_list{'a', 'b', 'c', 0x11, 0x11, 0x11, 0x11, 0x11}));
    data_file_close(file);
}

TEST_F(data_file_test, ASaveReplacesTheFileOnlyWhenComplete) {
    const std::string path = m_dir / "save.xml";
    write_file(path, "old");
    // With coding off the file holds the literal text, so it can be compared with "old" and "new"
    // directly.
    coding_flag = 1;
    // The abandoned save runs first, while the file still holds "old"; after the completed one
    // that check would mean nothing. Both must leave no .tmp file behind.
    for (bool complete : {false, true}) {
        data_file* file = data_file_open_save(path.c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(data_file_write("new", 1, 3, file), 3u);
        EXPECT_EQ(data_file_finish_save(file, path.c_str(), complete), complete);
        EXPECT_EQ(read_file(path), complete ? "new" : "old");
        EXPECT_FALSE(fixtures::file_exists(path + ".tmp"));
    }
    EXPECT_EQ(data_file_open_save((m_dir / "no/such/folder.xml").c_str()), nullptr);
}

// The start-up handshake: the main configuration is read with the flag clear, and when it does
// not parse the flag is inverted and it is read again.
TEST_F(data_file_test, CodingHandshakeFindsHowTheInstallationIsStored) {
    struct installation {
        const char* what;
        uint8_t stored_with;
        int reads;
    };
    // A file stored with flag 0 parses on the first read. One stored with flag 1 is plain, so
    // decoding it spoils the XML header, and it takes the inverted flag and a second read.
    const installation cases[] = {{"coded", 0, 1}, {"plain", 1, 2}};
    const std::string text = "<?xml version=\"1.0\"?>\n<root m_width=\"800\"/>\n";
    const std::string path = m_dir / "game_app.xml";
    for (const installation& c : cases) {
        fixtures::log_capture capture;
        store(path, byte_list(text.begin(), text.end()), c.stored_with);
        coding_flag = 0;
        int reads = 1;
        auto* config = new xml_config(path.c_str());
        if (!config->is_valid()) {
            delete config;
            coding_flag = !coding_flag;
            ++reads;
            config = new xml_config(path.c_str());
        }
        EXPECT_TRUE(config->is_valid()) << c.what;
        EXPECT_EQ(config->get_int("root/m_width"), 800) << c.what;
        EXPECT_EQ(reads, c.reads) << c.what;
        EXPECT_EQ(coding_flag != 0, c.stored_with != 0) << c.what;
        delete config;
        // The failed first read leaves exactly one line in the log, so the plain case is expected
        // to log it and the coded case to log nothing.
        EXPECT_EQ(capture.text(), c.reads == 1 ? "" : "ERROR: XML header invalid in file: " + path + "\n") << c.what;
    }
}

// Only regular files are data: a named pipe (which would block the start until something writes
// to it), a device that never ends and a folder all count as missing, for reading and writing,
// with the archive reader and without it.
TEST_F(data_file_test, OnlyRegularFilesOpen) {
    const std::string pipe = m_dir / "user.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string folder = m_dir / "folder.xml";
    std::filesystem::create_directories(folder);
    const std::string plain = m_dir / "plain.xml";
    write_file(plain, "<?xml version=\"1.0\"?>\n<root a=\"1\"/>");

    for (bool reader : {true, false}) {
        Sexy::SetPakInterfaceEnabled(reader);
        for (const std::string& name : {pipe, folder, std::string("/dev/zero")}) {
            for (const char* mode : {"rb", "r+b", "wb"}) {
                data_file* file = data_file_open(name.c_str(), mode);
                EXPECT_EQ(file, nullptr) << name << " " << mode << " reader " << reader;
                // The handle is expected to be null here, so closing null has to be harmless.
                data_file_close(file);
            }
        }
        data_file* file = data_file_open(plain.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        data_file_close(file);
    }
    Sexy::SetPakInterfaceEnabled(true);
    fixtures::log_capture log;
    // The same rule seen from the XML side: the pipe has no writer, so an attempt to open it for
    // reading would hang this test instead of failing it.
    EXPECT_FALSE(xml_config(pipe.c_str()).is_valid());
    EXPECT_EQ(log.text(), "ERROR: Can't open XML '" + pipe + "'\n");
}
