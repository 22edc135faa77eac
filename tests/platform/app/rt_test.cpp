/*
 * Pins the rt helpers to exact results: random numbers, locale names, letter case, UTF-8
 * conversion, formatting and number parsing. The locale is state shared by the whole process,
 * which toupper, tolower and isalpha read, so tests that set it use the RtLocale fixture to put it
 * back. The UTF-8 conversions take their code page as an argument and need no locale. The random
 * generators keep state between calls as well, so each random test seeds before it draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Rand.h"
#include "platform/app/rt.h"

namespace {

// Every test leaves the locale as it found it: "C".
class RtLocale : public ::testing::Test {
protected:
    // This runs even when a failed ASSERT ends the test early, so a locale never leaks into the
    // next test.
    void TearDown() override { rt::setlocale_ctype("C"); }
};

} // namespace

TEST(RtRand, FollowsTheMsvcRecurrence) {
    struct vector_case {
        uint32_t seed;
        std::vector<int> values;
    };
    // The state is multiplied by 214013, 2531011 is added, and bits 16 to 30 are the draw. Seed 1
    // gives 2745024, and 2745024 / 65536 rounds down to 41, the first value listed.
    const vector_case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {12345, {7584, 19164, 25795, 22125, 5828}},
    };
    for (const auto& c : cases) {
        rt::srand(c.seed);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(rt::rand(), c.values[i]) << "seed " << c.seed << " draw " << i;
    }
    // The largest seed makes the 32-bit state wrap around; draws must still stay between 0 and
    // rand_max.
    rt::srand(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        int v = rt::rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, rt::rand_max);
    }
}

TEST(RtRand, FrameworkGeneratorIsSeparateAndReproducible) {
    Sexy::SetRandSeed(7);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Sexy::Rand());
    // Seed 1 gives 41 and then 18467. The five framework draws below fall between these two, so a
    // state shared by both generators would change the second number.
    rt::srand(1);
    EXPECT_EQ(rt::rand(), 41);
    Sexy::SetRandSeed(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Sexy::Rand(), first[size_t(i)]) << "draw " << i;
    EXPECT_EQ(rt::rand(), 18467) << "drawing from Sexy::Rand must not move the runtime generator";
    Sexy::SetRandSeed(0);
    // The OR is zero only if both draws are zero, so a single zero draw is still allowed.
    EXPECT_NE(Sexy::Rand() | Sexy::Rand(), 0u) << "seed 0 must not stall the generator";
}

TEST_F(RtLocale, NamesSelectTheCodePage) {
    struct name_case {
        const char* name;
        const char* in_force;   // null: refused
        int code_page;
    };
    // Short forms expand to the full name: "rus" and ".1251" both end as "Russian_Russia.1251". A
    // full name may pair a language with another supported page, as "Russian_Russia.1252" does,
    // but page 866 is refused.
    const name_case cases[] = {
        {"Russian_Russia.1251", "Russian_Russia.1251", 1251},
        {"English_United States.1252", "English_United States.1252", 1252},
        {"Russian", "Russian_Russia.1251", 1251},
        {"rus", "Russian_Russia.1251", 1251},
        {".1251", "Russian_Russia.1251", 1251},
        {"german", "German_Germany.1252", 1252},
        {"Russian_Russia.1252", "Russian_Russia.1252", 1252},
        {"C", "C", 0},
        {"Klingon", nullptr, 0},
        {"Russian_Russia.866", nullptr, 0},
        {"en_US.UTF-8", nullptr, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from 1252, so a refused name can be seen to leave that page in force,
        // whatever the case before it chose.
        rt::setlocale_ctype("English_United States.1252");
        const char* result = rt::setlocale_ctype(c.name);
        if (!c.in_force) {
            EXPECT_EQ(result, nullptr) << c.name;
            EXPECT_EQ(rt::current_code_page(), 1252) << c.name << " must leave the locale alone";
            continue;
        }
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_STREQ(result, c.in_force);
        EXPECT_EQ(rt::current_code_page(), c.code_page) << c.name;
        // A null name asks for the locale in force.
        EXPECT_STREQ(rt::setlocale_ctype(nullptr), c.in_force);
    }
}

TEST_F(RtLocale, EmptyNameTakesTheSystemDefault) {
    const char* saved = std::getenv("VELMORA_LOCALE");
    // The value is copied because changing the environment may invalidate the pointer from getenv.
    // Afterwards the pointer is only compared with null, to tell an unset variable from an empty
    // one.
    std::string saved_value = saved ? saved : "";
    unsetenv("VELMORA_LOCALE");
    EXPECT_STREQ(rt::setlocale_ctype(""), "C");
    setenv("VELMORA_LOCALE", "Russian", 1);
    EXPECT_STREQ(rt::setlocale_ctype(""), "Russian_Russia.1251");
    if (saved)
        setenv("VELMORA_LOCALE", saved_value.c_str(), 1);
    else
        unsetenv("VELMORA_LOCALE");
}

TEST_F(RtLocale, CaseFollowsTheCodePage) {
    struct case_pair {
        // Equal values mark a byte that toupper must leave alone.
        unsigned char in, upper;
    };
    struct page_case {
        const char* locale;
        std::vector<case_pair> pairs;
        int changed;   // bytes that toupper changes
    };
    // Each count is a sum that starts with the 26 ASCII letters. For 1252 it adds 0x9A, 0x9C and
    // 0x9E, then 0xFF, then the 30 letters from 0xE0 to 0xFE without the division sign 0xF7, which
    // makes 60.
    const page_case cases[] = {
        {"Russian_Russia.1251",
         {{'a', 'A'}, {0xE0, 0xC0}, {0xFF, 0xDF}, {0xB8, 0xA8}, {0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A},
          {0x9F, 0x8F}, {0xA2, 0xA1}, {0xB3, 0xB2}, {0xB4, 0xA5}, {0xBA, 0xAA}, {0xBC, 0xA3}, {0xBE, 0xBD},
          {0xBF, 0xAF}, {0xB5, 0xB5}, {0xC0, 0xC0}, {'1', '1'}},
         26 + 47},
        {"English_United States.1252",
         {{'z', 'Z'}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE0, 0xC0}, {0xFE, 0xDE},
          {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0x83, 0x83}},
         26 + 3 + 1 + 30},
        {"C", {{'q', 'Q'}, {0xE0, 0xE0}, {0xFF, 0xFF}, {0xB8, 0xB8}}, 26},
    };
    for (const auto& c : cases) {
        ASSERT_NE(rt::setlocale_ctype(c.locale), nullptr);
        for (const auto& p : c.pairs) {
            EXPECT_EQ(rt::toupper(p.in), p.upper) << c.locale << " byte " << int(p.in);
            // The way back holds only for real pairs: in 1251 toupper keeps 0xC0, yet tolower
            // turns it into 0xE0.
            if (p.in != p.upper) {
                EXPECT_EQ(rt::tolower(p.upper), p.in) << c.locale << " byte " << int(p.upper);
            }
        }
        int changed = 0;
        // The sweep covers the bytes the pairs leave out. A wrongly mapped one shows up in the
        // count or fails the way back through tolower, which also rules out two bytes sharing one
        // capital.
        for (int b = 0; b < 256; ++b) {
            unsigned char u = rt::toupper((unsigned char)b);
            if (u == b)
                continue;
            ++changed;
            EXPECT_EQ(rt::tolower(u), b) << c.locale << " byte " << b;
            EXPECT_TRUE(rt::isalpha((unsigned char)b) && rt::isalpha(u)) << c.locale << " byte " << b;
        }
        EXPECT_EQ(changed, c.changed) << c.locale;
    }
    rt::setlocale_ctype("English_United States.1252");
    EXPECT_FALSE(rt::isalpha(0xD7));   // the multiplication sign
    EXPECT_FALSE(rt::isalpha('7'));
    rt::setlocale_ctype("C");
    // 0xC0 is a letter in 1251 and 1252, but in "C" only ASCII letters count.
    EXPECT_FALSE(rt::isalpha(0xC0));
}

TEST(RtCodePage, ConvertsToAndFromUtf8) {
    struct text_case {
        int code_page;
        std::string bytes, utf8;
    };
    const text_case cases[] = {
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6!", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD1\x91\xD0\xB6!"},
        {1251, "\x88\xB9", "\xE2\x82\xAC\xE2\x84\x96"},   // euro sign, numero sign
        {1252, "caf\xE9 \x80\x9F", "caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8"},
        {0, "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::to_utf8(c.bytes, c.code_page), c.utf8) << c.code_page;
        EXPECT_EQ(rt::from_utf8(c.utf8, c.code_page), c.bytes) << c.code_page;
    }
    // The string includes bytes the page gives no character, such as 0x81 in 1252 and 0x98 in
    // 1251, so to_utf8 must give even those a form that from_utf8 can turn back.
    for (int cp : {1251, 1252}) {
        std::string all;
        for (int b = 1; b < 256; ++b)
            all += char(b);
        EXPECT_EQ(rt::from_utf8(rt::to_utf8(all, cp), cp), all) << "every byte survives in " << cp;
    }
    // Characters the code page lacks and broken UTF-8 become '?', one per character.
    EXPECT_EQ(rt::from_utf8("a\xE6\x97\xA5" "b\xFF" "c\xD0", 1251), "a?b?c?");
    // Two bytes but one valid character, so a single '?'.
    EXPECT_EQ(rt::from_utf8("\xD0\x96", 1252), "?");
    // Neither byte can be part of a valid character here, so each gets its own '?'.
    EXPECT_EQ(rt::from_utf8("\xC0\xAF", 1252), "??");   // an overlong '/'
    EXPECT_EQ(rt::to_utf8("\xE0", 0), "?");
}

TEST_F(RtLocale, FormattingKeepsTheDecimalPoint) {
    // Russian conventions use a decimal comma, so this locale would show up any formatting that
    // followed them.
    rt::setlocale_ctype("Russian_Russia.1251");
    EXPECT_EQ(rt::format("%0.9f", 0.5f), "0.500000000");
    EXPECT_EQ(rt::format("%g", 1 / 300.0f), "0.00333333");
    EXPECT_EQ(rt::format("%g|%d|%s", 1e20, -7, "x"), "1e+20|-7|x");
    // The result is 1002 characters long and must come back whole, not cut to a buffer size.
    std::string long_text(1000, 'z');
    EXPECT_EQ(rt::format("<%s>", long_text.c_str()), "<" + long_text + ">");
}

TEST_F(RtLocale, NumberConversionsUseCRules) {
    rt::setlocale_ctype("Russian_Russia.1251");
    struct number_case {
        const char* text;
        int as_int;
        double as_double;
    };
    // For "\t 2.5e1x" atoi stops at the point and gives 2, while atof reads the exponent and gives
    // 25. "99999999999" is clamped to the largest int by atoi but kept by atof.
    const number_case cases[] = {
        {"12abc", 12, 12.0}, {"abc", 0, 0.0},     {" -3", -3, -3.0},   {"0.5", 0, 0.5},
        {"+7", 7, 7.0},      {"\t 2.5e1x", 2, 25.0}, {"", 0, 0.0},     {"99999999999", 2147483647, 99999999999.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::atoi(c.text), c.as_int) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(rt::atof(c.text), c.as_double) << '"' << c.text << '"';
    }
    EXPECT_EQ(rt::atoi(nullptr), 0);
    EXPECT_EQ(rt::atof(nullptr), 0.0);
}

TEST(RtParseInt, TakesOnlyAWholeDecimalIntegerInRange) {
    struct parse_case {
        const char* text;
        bool ok;
        int value;
    };
    // Stricter than atoi: blanks, a leading '+' and trailing text are refused, and 2147483648, one
    // past the largest int, fails instead of being clamped.
    const parse_case cases[] = {
        {"0", true, 0},          {"-17", true, -17},      {"2147483647", true, 2147483647},
        {"", false, 0},          {"+7", false, 0},        {" 7", false, 0},
        {"7 ", false, 0},        {"12abc", false, 0},     {"-", false, 0},
        {"2147483648", false, 0}, {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        // -99 is not among the expected values, so a write during a failed parse is noticed.
        int value = -99;
        EXPECT_EQ(rt::parse_int(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -99) << "a failed parse leaves the value alone: \"" << c.text << '"';
    }
}
