/*
 * Checks a watcher that is fed one character at a time and marks a keyword as triggered once its
 * letters arrive in an unbroken row. Each keyword keeps its own progress under its own id, and a
 * triggered one stays so until clear().
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/keyword_watcher.h"
#include "foundation/core/mem.h"

namespace {

void type(keyword_watcher& w, const std::string& text) {
    for (char c : text)
        w.feed(c);
}

TEST(keyword_watcher, KeywordsTypedWithNoiseBetweenThem) {
    struct typing_case {
        const char* typed;
        bool triggered;
    };
    // In "aabcabc" the second 'a' breaks the first try and the "bc" after it matches nothing, so
    // only the closing "abc" triggers.
    const typing_case cases[] = {
        {"abc", true},
        {"xxabcyy", true},
        {"aabc", false},     // the wrong 'a' starts over and is not taken as the first letter
        {"aabcabc", true},
        {"ab-c", false},
        {"ab", false},
        {"ABC", false},
    };
    for (const typing_case& c : cases) {
        keyword_watcher w;
        ASSERT_TRUE(w.add(0, "abc"));
        type(w, c.typed);
        EXPECT_EQ(w.is_triggered(0), c.triggered) << c.typed;
        type(w, "zzz");
        EXPECT_EQ(w.is_triggered(0), c.triggered) << "a triggered keyword stays so: " << c.typed;
    }
}

TEST(keyword_watcher, SeveralKeywordsTrackTheirOwnTyping) {
    const uint32_t before = allocated_bytes;
    {
        keyword_watcher w;
        EXPECT_TRUE(w.add(1, "open"));
        EXPECT_TRUE(w.add(2, "pen"));
        EXPECT_FALSE(w.add(1, "other"));   // the first registration stays
        EXPECT_FALSE(w.add(3, nullptr));
        type(w, "xpen");
        EXPECT_FALSE(w.is_triggered(1));
        EXPECT_TRUE(w.is_triggered(2));
        // Had the refused registration replaced "open", this text would trigger id 1.
        type(w, "other");
        EXPECT_FALSE(w.is_triggered(1));
        type(w, "open");
        EXPECT_TRUE(w.is_triggered(1));
        EXPECT_FALSE(w.is_triggered(7));
        w.clear();
        EXPECT_FALSE(w.is_triggered(1));
        // After clear() the id is free, so it can be registered again.
        EXPECT_TRUE(w.add(1, "again"));
    }
    EXPECT_EQ(allocated_bytes, before);
}

} // namespace
