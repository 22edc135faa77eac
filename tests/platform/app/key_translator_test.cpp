#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/KeyTranslator.h"
#include "tests/platform/input_event_text.h"

using Sexy::InputEvent;
using Sexy::KeyTranslator;

TEST(KeyTranslator, PressesTypeTheCharactersWindowsTypesForThem) {
    struct Case {
        int key;
        const char* events;
    };
    const Case cases[] = {
        {8, "D8 C8 U8"}, {13, "D13 C13 U13"}, {27, "D27 C27 U27"},
        // Letters, digits and space type through the text of the window system, not the key.
        {65, "D65 U65"}, {32, "D32 U32"}, {16, "D16 U16"},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> out;
        KeyTranslator::KeyPressed(c.key, out);
        KeyTranslator::KeyReleased(c.key, out);
        EXPECT_EQ(DescribeEvents(out), c.events) << c.key;
    }
}

TEST(KeyTranslator, TypedTextBecomesBytesOfTheCodePage) {
    struct Case {
        const char* utf8;
        int code_page;
        const char* events;
    };
    const Case cases[] = {
        {"a b", 1252, "C97 C32 C98"},
        {"\xC3\xA9\xE2\x82\xAC", 1252, "C233 C128"},        // e acute, euro sign
        {"\xD0\x96\xD1\x91", 1251, "C198 C184"},            // Zhe, yo
        {"x\xE6\x97\xA5?y", 1252, "C120 C63 C121"},         // a character 1252 lacks is dropped, '?' is not
        {"\xC3\xA9", 0, ""},                                // ASCII only
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> out;
        KeyTranslator::TypedUtf8(c.utf8, c.code_page, out);
        EXPECT_EQ(DescribeEvents(out), c.events) << c.utf8;
    }
}
