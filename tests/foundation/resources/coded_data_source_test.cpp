/*
 * Checks that platform reads of a coded file come back decoded. Setup writes a short text with
 * every byte shifted up by coding_shift and installs the data source; the tests then read it
 * character by character through Sexy::GetDataSource, or whole through Sexy::ReadDataFile. With
 * coding_flag at 0 the text comes back, with 1 the stored bytes. The installed source and the flag
 * are global, so teardown puts both back for the next test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/resources/coded_data_source.h"
#include "tests/foundation/foundation_fixtures.h"

namespace {

class coded_data_source_test : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir / "font.txt";
        std::string stored;
        for (char c : m_text)
            stored += char(uint8_t(c + coding_shift));
        fixtures::write_file(m_path, stored);
        coded_data_source::install();
    }
    void TearDown() override {
        coded_data_source::uninstall();
        coding_flag = 0;
    }

    std::string read_chars(uint8_t flag) {
        coding_flag = flag;
        Sexy::DataSource* source = Sexy::GetDataSource();
        Sexy::PakFile* file = source->Open(m_path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        std::string out;
        // The int matters: the text holds 0xFF, which must arrive as 255 and not be mistaken for
        // the -1 that ends the file.
        for (int c; (c = source->GetChar(file)) != -1;)
            out += char(c);
        source->Close(file);
        return out;
    }

    fixtures::temp_dir m_dir;
    std::string m_path;
    const std::string m_text = "Size 12\r\nChar \"\xff\"\n";
};

} // namespace

TEST_F(coded_data_source_test, PlatformReadsAreDecodedWhileFilesAreCoded) {
    EXPECT_EQ(read_chars(0), m_text);
    std::vector<uint8_t> whole;
    ASSERT_TRUE(Sexy::ReadDataFile(m_path, whole));
    EXPECT_EQ(std::string(whole.begin(), whole.end()), m_text);

    const std::string stored = fixtures::read_file(m_path);
    EXPECT_EQ(read_chars(1), stored);
    coded_data_source::uninstall();
    coding_flag = 0;
    ASSERT_TRUE(Sexy::ReadDataFile(m_path, whole));
    EXPECT_EQ(std::string(whole.begin(), whole.end()), stored);
}

TEST_F(coded_data_source_test, SeekAndTellPassThrough) {
    Sexy::DataSource* source = Sexy::GetDataSource();
    Sexy::PakFile* file = source->Open(m_path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(source->Seek(file, 0, 2), 0);
    EXPECT_EQ(source->Tell(file), long(m_text.size()));
    EXPECT_EQ(source->Seek(file, 5, 0), 0);
    // Offset 5 of "Size 12" is '1', so a seek lands on the right byte and that byte is still
    // decoded.
    EXPECT_EQ(source->GetChar(file), '1');
    EXPECT_EQ(source->Close(file), 0);
    EXPECT_EQ(source->GetChar(nullptr), -1);
    EXPECT_EQ(source->Open((m_dir / "missing").c_str(), "rb"), nullptr);
}
