/*
 * Checks a text kept in one counted block, by its contents, its size and its share of
 * allocated_bytes. size() includes the terminator and length() does not, so an empty string has
 * size 1 and takes 5 bytes with the 4 added to each block. Appends may leave spare room in the
 * block, which a copy or an assigned text does not take over. The tables give each case a fresh
 * string, so that no edit affects the next one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/core/g_string.h"
#include "foundation/core/mem.h"
#include "tests/foundation/foundation_fixtures.h"
#include "platform/app/rt.h"

namespace {

// Copies by the string's own length and not up to the first zero, so a stray zero inside the text
// or a stale length makes a comparison fail.
std::string bytes(g_string& s) {
    return std::string(s.c_str(), size_t(s.length()));
}

} // namespace

TEST(GString, ConstructionAndAppendsGrowToTheExactSize) {
    const uint32_t start = allocated_bytes;
    {
        g_string empty;
        EXPECT_EQ(empty.size(), 1);
        EXPECT_EQ(allocated_bytes, start + 5);
        // Appending an empty text, a null or a zero character must not even move the block, which
        // is why its address is kept and compared.
        const char* block = empty.c_str();
        empty.append("");
        empty.append(static_cast<const char*>(nullptr));
        empty.append('\0');
        EXPECT_EQ(empty.size(), 1);
        EXPECT_EQ(empty.c_str(), block);

        g_string ab("ab");
        ab << -12;
        EXPECT_STREQ(ab.c_str(), "ab-12");
        EXPECT_EQ(ab.size(), 6);
        // "ab-12" takes 5 characters and a terminator, and 4 more for its block, which makes 10;
        // the other 5 bytes belong to the empty string.
        EXPECT_EQ(allocated_bytes, start + 5 + 10);

        g_string half;
        half << 0.5f;
        EXPECT_STREQ(half.c_str(), "0.500000000");
        g_string chain(7);
        chain << " " << "x" << 1.25f;
        chain.append('!');
        EXPECT_STREQ(chain.c_str(), "7 x1.250000000!");

        g_string copy(ab);
        // Assigning a string to itself must not release the text before it is copied; the next
        // line then replaces it with the tail of another string, "-12".
        copy = copy;
        copy = ab.c_str() + 2;
        EXPECT_STREQ(copy.c_str(), "-12");
        // The argument points into the string's own block, which may move as it grows, so the
        // source has to stay readable until it is copied.
        copy.append(copy.c_str());
        EXPECT_STREQ(copy.c_str(), "-12-12");
        copy = half;
        EXPECT_STREQ(copy.c_str(), "0.500000000");
        copy.clear();
        EXPECT_EQ(copy.size(), 1);
        EXPECT_TRUE(copy == "");
    }
    EXPECT_EQ(allocated_bytes, start);
}

// A long text built a character at a time (a profile's name read from a damaged file) must not
// reallocate at every step: the block keeps at most half as much again as the text, and a copy or
// a clear is exact again.
TEST(GString, GrowingTextsKeepAtMostHalfAgainAndCopiesAreExact) {
    const uint32_t start = allocated_bytes;
    {
        const int n = 200000;
        g_string built;
        int reallocations = 0;
        for (int i = 0; i < n; ++i) {
            const uint32_t before = allocated_bytes;
            built.append(char('a' + i % 26));
            reallocations += allocated_bytes != before;
        }
        ASSERT_EQ(built.length(), n);
        EXPECT_EQ(built[n - 1], char('a' + (n - 1) % 26));
        // The limit is 300008 bytes: 200000 characters, half as many again, and 8 for the
        // terminator, the block's own 4 and rounding.
        EXPECT_LE(allocated_bytes - start, uint32_t(n + n / 2 + 8));
        EXPECT_LT(reallocations, 40);

        const uint32_t alone = allocated_bytes;
        g_string copy(built);
        EXPECT_EQ(allocated_bytes, alone + uint32_t(n + 1 + 4));
        copy = "short";
        // Assigning a short text gives the large block back: 5 characters and a terminator, plus
        // 4, are all that is left beside the first string.
        EXPECT_EQ(allocated_bytes, alone + 6 + 4);
        // Each insertion at 0 shifts the whole text right by one. After 1000 of them the length is
        // 1005, and the last ten characters are five x's and "short".
        for (int i = 0; i < 1000; ++i)
            copy.insert_symbol(0, 'x');
        EXPECT_EQ(copy.length(), 1005);
        EXPECT_EQ(std::string(copy.c_str()).substr(995), "xxxxxshort");
    }
    EXPECT_EQ(allocated_bytes, start);
}

TEST(GString, BadIndexLogsTheTextAndYieldsTheSpare) {
    fixtures::log_capture capture;
    g_string s("abc");
    // Index 3 is the terminator of "abc" and may be read without a log line; 4 is the first index
    // past it.
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(capture.text(), "");

    // Both writes go to the spare character, so the text stays "abc" and each one logs a line.
    s[4] = 'Z';
    s[-1] = 'Y';
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(capture.text(), "ERROR: Request [] ivalid index from string: abc\n"
                              "ERROR: Request [] ivalid index from string: abc\n");
}

TEST(GString, Comparison) {
    struct compare_case {
        const char* own;
        const char* other;
        bool equal;
    };
    // A null equals nothing, not even the empty text. The pairs "ab" and "abc" are tried both ways
    // round, because a comparison that stops at the shorter text would call them equal.
    const compare_case cases[] = {
        {"", "", true},   {"", "x", false},   {"", nullptr, false}, {"ab", "ab", true},
        {"ab", "abc", false}, {"abc", "ab", false}, {"ab", "aB", false},
    };
    for (const compare_case& c : cases) {
        g_string s(c.own);
        EXPECT_EQ(s == c.other, c.equal) << '"' << c.own << "\" vs " << (c.other ? c.other : "null");
    }
}

TEST(GString, RemoveAndInsertSymbols) {
    struct edit_case {
        const char* what;
        void (*edit)(g_string&);
        const char* result;
        const char* logged;
    };
    // Position 3 is the terminator: removing there does nothing, while inserting there appends.
    // Beyond it, or below 0, both calls leave the text alone, but only the removal logs. The last
    // case shows that an append after a removal starts at the new end.
    const edit_case cases[] = {
        {"remove inside", [](g_string& s) { s.remove_symbol(1); }, "ac", ""},
        {"remove first", [](g_string& s) { s.remove_symbol(0); }, "bc", ""},
        {"remove at the terminator", [](g_string& s) { s.remove_symbol(3); }, "abc", ""},
        {"remove past it", [](g_string& s) { s.remove_symbol(4); }, "abc",
         "ERROR: Request remove_symbol() ivalid index from string: abc\n"},
        {"remove negative", [](g_string& s) { s.remove_symbol(-1); }, "abc",
         "ERROR: Request remove_symbol() ivalid index from string: abc\n"},
        {"insert first", [](g_string& s) { s.insert_symbol(0, 'x'); }, "xabc", ""},
        {"insert appends", [](g_string& s) { s.insert_symbol(3, 'x'); }, "abcx", ""},
        {"insert past the end", [](g_string& s) { s.insert_symbol(4, 'x'); }, "abc", ""},
        {"insert negative", [](g_string& s) { s.insert_symbol(-1, 'x'); }, "abc", ""},
        {"remove then append", [](g_string& s) { s.remove_symbol(0); s << "de"; }, "bcde", ""},
    };
    for (const edit_case& c : cases) {
        fixtures::log_capture capture;
        g_string s("abc");
        c.edit(s);
        EXPECT_STREQ(s.c_str(), c.result) << c.what;
        EXPECT_EQ(s.size(), int(std::string(c.result).size()) + 1) << c.what;
        EXPECT_EQ(capture.text(), c.logged) << c.what;
    }
}

// The break that ends a line is its carriage return with the line feed before it, or else the one
// after it, or the carriage return alone; a line feed alone ends no line.
TEST(GString, RemovingALineBreakTakesTheWholeBreakWhateverItsForm) {
    struct break_case {
        const char* text;
        int line;
        bool removed;
        const char* left;
    };
    const break_case cases[] = {
        {"AB\n\rCD\n\rEF", 0, true, "ABCD\n\rEF"},
        {"AB\n\rCD\n\rEF", 1, true, "AB\n\rCDEF"},
        {"AB\r\nCD", 0, true, "ABCD"},
        {"AB\rCD", 0, true, "ABCD"},
        {"AB\nCD", 0, false, "AB\nCD"},
        {"AB\rCD", 1, false, "AB\rCD"},
        {"\r", 0, true, ""},
    };
    for (const break_case& c : cases) {
        g_string s(c.text);
        EXPECT_EQ(s.remove_line_break(c.line), c.removed) << c.text;
        EXPECT_STREQ(s.c_str(), c.left) << c.text;
        EXPECT_EQ(s.length(), int(std::strlen(c.left))) << c.text;
    }
}

TEST(GString, EscapesLineBreaksAndBlanks) {
    struct text_case {
        const char* what;
        const char* before;
        void (*edit)(g_string&);
        std::string after;
    };
    // A hash grows into the two characters of an escape, so "a#b#" goes from 4 to 6, while an
    // escape turned into a break or into blanks keeps its length. In the lone backslash case the
    // first backslash has no n after it and stays, the second forms a break with its n, and the
    // last has nothing after it and stays. Blanks and line breaks are removed from the second
    // character on: a leading one is kept.
    const text_case cases[] = {
        {"hashes", "a#b#", [](g_string& s) { s.hashes_to_newline_escapes(); }, "a\\nb\\n"},
        {"hashes only", "##", [](g_string& s) { s.hashes_to_newline_escapes(); }, "\\n\\n"},
        {"unescape", "a\\nb\\n", [](g_string& s) { s.unescape_newlines(); }, "a\n\rb\n\r"},
        {"unescape a lone backslash", "\\\\n\\", [](g_string& s) { s.unescape_newlines(); }, "\\\n\r\\"},
        {"unescape one character", "\\", [](g_string& s) { s.unescape_newlines(); }, "\\"},
        {"hashes then unescape", "a#b", [](g_string& s) { s.hashes_to_newline_escapes(); s.unescape_newlines(); },
         "a\n\rb"},
        {"escapes to blanks", "a\\nb", [](g_string& s) { s.newline_escapes_to_blanks(); }, "a  b"},
        {"blanks", " a b  c", [](g_string& s) { s.remove_blanks(); }, " abc"},
        {"line breaks", "\nab\n\r\rc\n", [](g_string& s) { s.remove_line_breaks(); }, "\nabc"},
    };
    for (const text_case& c : cases) {
        g_string s(c.before);
        c.edit(s);
        EXPECT_EQ(bytes(s), c.after) << c.what;
    }
}

TEST(GString, ToUpperFollowsTheCodePageOfTheLocale) {
    struct upper_case {
        const char* locale;
        std::string after;
    };
    // The same two high bytes are raised by the rules of each code page: 0xFF becomes 0xDF in 1251
    // and 0x9F in 1252, and in the "C" locale neither byte changes.
    const upper_case cases[] = {
        {"C", "ABC\xe0\xff"},
        {"Russian_Russia.1251", "ABC\xc0\xdf"},
        {"English_United States.1252", "ABC\xc0\x9f"},
    };
    for (const upper_case& c : cases) {
        ASSERT_NE(rt::setlocale_ctype(c.locale), nullptr) << c.locale;
        g_string s("abc\xe0\xff");
        s.to_upper();
        EXPECT_EQ(bytes(s), c.after) << c.locale;
    }
    // The locale outlives the test, so it is put back for whatever runs next.
    rt::setlocale_ctype("C");
}
