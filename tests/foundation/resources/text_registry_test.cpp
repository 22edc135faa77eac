/*
 * Builds text_registry objects from small XML files in a temporary folder and checks the texts
 * they give, the locale they select and the lines they log. The constructor reads the file,
 * changes the character locale and logs, so the tests construct a registry first and query it
 * afterwards. The locale and the coding flag belong to the whole process, so the fixture sets them
 * before a test and puts them back after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/resources/data_file.h"
#include "foundation/core/g_string.h"
#include "foundation/core/mem.h"
#include "foundation/resources/text_registry.h"
#include "tests/foundation/foundation_fixtures.h"
#include "platform/app/rt.h"

using fixtures::temp_dir;
using fixtures::write_file;

namespace {

// Entries 1 and 2 have an empty and a missing id, entry 3 repeats entry 0's id, entry 5 keeps a
// line-break escape, and the count names more elements than there are.
const char texts[] =
    "<?xml version=\"1.0\"?>\n"
    "<root locale=\"English_United States.1252\" qty=\"8\">\n"
    "  <0 id=\"ID_A\" text=\"first\"/>\n"
    "  <1 id=\"\" text=\"no id\"/>\n"
    "  <2 text=\"missing id\"/>\n"
    "  <3 id=\"ID_A\" text=\"second\"/>\n"
    "  <4 id=\"ID_NO_TEXT\"/>\n"
    "  <5 id=\"ID_LINES\" text=\"one\\ntwo\"/>\n"
    "  <6 id=\"ID_LAST\" text=\"last\"/>\n"
    "</root>\n";

class text_registry_test : public ::testing::Test {
protected:
    // The fixtures are stored plain.
    void SetUp() override {
        rt::setlocale_ctype("C");
        set_coding_flag(1);
    }
    void TearDown() override {
        rt::setlocale_ctype("C");
        set_coding_flag(0);
    }

    std::string write(const std::string& contents) {
        const std::string path = m_dir / "text.xml";
        write_file(path, contents);
        return path;
    }

    fixtures::log_capture m_log;
    temp_dir m_dir;
};

} // namespace

TEST_F(text_registry_test, LooksUpTheFirstEntryOfAnIdAndGivesEmptyTextOtherwise) {
    text_registry registry(write(texts).c_str());

    struct lookup_case {
        const char* id;
        const char* text;
    };
    // ID_LINES comes back with the backslash and the n as two characters, since the registry does
    // not turn the escape into a line break. Ids are compared with their case, so "id_a" finds
    // nothing.
    const lookup_case cases[] = {
        {"ID_A", "first"},        {"ID_NO_TEXT", ""}, {"ID_LINES", "one\\ntwo"}, {"ID_LAST", "last"},
        {"ID_UNKNOWN", ""},       {"", ""},           {nullptr, ""},             {"id_a", ""},
    };
    for (const auto& c : cases) {
        const char* text = registry.get_text(c.id);
        ASSERT_NE(text, nullptr) << (c.id ? c.id : "null");
        EXPECT_STREQ(text, c.text) << (c.id ? c.id : "null");
    }
    EXPECT_STREQ(registry.get_text("ID_UNKNOWN"), registry.get_text(nullptr));
}

TEST_F(text_registry_test, SelectsTheFilesLocaleForUpperCasingAndLogsIt) {
    text_registry registry(write(texts).c_str());

    EXPECT_STREQ(registry.get_locale(), "English_United States.1252");
    // The fixture's count of 8 for 7 entries adds an error line after the locale line, so the
    // comparison stops where that error begins.
    EXPECT_EQ(m_log.text().substr(0, m_log.text().find("ERROR: XML count")),
              "selected locale: English_United States.1252\n");
    // Byte e9 is a small e with an acute accent in code page 1252 and c9 is its capital. The "C"
    // locale would leave the byte alone, so the result shows that the registry's locale is in
    // force.
    g_string word("caf\xe9");
    word.to_upper();
    EXPECT_STREQ(word.c_str(), "CAF\xc9");
}

// A count beyond the entries (as in the fixture), however large, stops the walk at the last entry
// present, with one error line.
TEST_F(text_registry_test, ACountBeyondTheEntriesStopsAtTheLastOne) {
    const std::string plain = texts;
    for (const char* qty : {"8", "2147483647", "99999999999999999999"}) {
        // Swaps the count: the text before qty=, the new attribute with its closing bracket, then
        // the rest from the line break before entry 0. The + 1 steps over the old bracket, which
        // the new text already holds.
        const std::string file = write(plain.substr(0, plain.find("qty=")) + "qty=\"" + qty + "\">" +
                                       plain.substr(plain.find(">\n  <0")  + 1));
        fixtures::log_capture log;
        text_registry registry(file.c_str());
        EXPECT_STREQ(registry.get_text("ID_LAST"), "last") << qty;
        // The 20-digit count does not fit an int and is reported as 2147483647. The last entry is
        // number 6, so the walk covers 7 entries.
        EXPECT_EQ(log.text(), "selected locale: English_United States.1252\nERROR: XML count root/qty is " +
                                  std::string(qty[0] == '9' ? "2147483647" : qty) + " in file: " + file +
                                  "; reading up to the last entry present, 7\n")
            << qty;
    }
}

// A file cut short inside its root element parses, but holds no count and no texts: it says both.
TEST_F(text_registry_test, AFileCutBeforeItsCountSaysItHoldsNoTexts) {
    // The cut falls after the complete locale attribute, so the locale is still selected although
    // the element never ends.
    const std::string file = write(std::string(texts).substr(0, std::string(texts).find(" qty=")));
    fixtures::log_capture log;
    text_registry registry(file.c_str());
    EXPECT_STREQ(registry.get_text("ID_A"), "");
    EXPECT_EQ(log.text(), "ERROR: XML file ends inside an element (cut short?): " + file +
                              "\nselected locale: English_United States.1252\nERROR: Text file " + file +
                              " has no root/qty: it holds no texts\n");
}

TEST_F(text_registry_test, AnUnknownLocaleLeavesTheLocaleInForceAndLogsNoName) {
    rt::setlocale_ctype("Russian_Russia.1251");
    text_registry registry(write("<?xml version=\"1.0\"?>\n<root locale=\"Klingon_Qonos.9\" qty=\"0\"/>\n").c_str());

    EXPECT_EQ(m_log.text(), "selected locale: \n");
    EXPECT_STREQ(rt::setlocale_ctype(nullptr), "Russian_Russia.1251");
}

TEST_F(text_registry_test, AnUnparsableFileGivesAnEmptyRegistryAndKeepsTheLocale) {
    rt::setlocale_ctype("Russian_Russia.1251");
    // Without an XML header the whole file is refused, so its locale "C" must not replace the
    // Russian one.
    text_registry registry(write("<root locale=\"C\" qty=\"1\"><0 id=\"ID_A\" text=\"a\"/></root>").c_str());

    EXPECT_STREQ(registry.get_text("ID_A"), "");
    EXPECT_STREQ(registry.get_locale(), "");
    EXPECT_STREQ(rt::setlocale_ctype(nullptr), "Russian_Russia.1251");
    EXPECT_EQ(m_log.text().find("selected locale"), std::string::npos);
}

TEST_F(text_registry_test, FreesEveryTextItHeld) {
    const uint32_t before = allocated_bytes;
    {
        text_registry registry(write(texts).c_str());
    }
    EXPECT_EQ(allocated_bytes, before);
}
