/*
 * Checks a growing array by its contents and by what it holds of the global allocated_bytes, which
 * counts each block as its size plus 4. The tests note the count first, work in an inner scope and
 * compare again after it, so a block left unfreed shows as a difference. Misuse must log a line or
 * do nothing, and leave the elements as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/g_array.h"
#include "foundation/core/mem.h"
#include "tests/foundation/foundation_fixtures.h"

TEST(GArray, BadIndexLogsOneLineAndYieldsTheSpare) {
    fixtures::log_capture capture;
    g_array<int> a;
    for (int v : {10, 20, 30})
        a.push_back(v);
    EXPECT_EQ(a[2], 30);
    EXPECT_EQ(a[-1], 0);
    // The write lands in the spare element, so the three real ones and the size keep their values.
    a[3] = 99;
    EXPECT_EQ(a[1], 20);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(capture.text(), "ERROR: Request [] ivalid index -1 when size 3 in g_array\n"
                              "ERROR: Request [] ivalid index 3 when size 3 in g_array\n");
}

TEST(GArray, GrowsAndShrinksToTheExactCount) {
    const uint32_t start = allocated_bytes;
    {
        g_array<int> a;
        a.resize(5);
        EXPECT_EQ(a.size(), 5);
        EXPECT_EQ(allocated_bytes, start + 5 * sizeof(int) + 4);
        a.resize(0);
        EXPECT_EQ(a.size(), 0);
        EXPECT_EQ(a.data(), nullptr);
        EXPECT_EQ(allocated_bytes, start);

        g_array<int> empty;
        a.append(&empty);
        a.append(nullptr);
        EXPECT_EQ(a.data(), nullptr);

        a.push_back(1);
        a.push_back(2);
        g_array<int> b;
        b.push_back(3);
        a.append(&b);
        // The array is its own source here: the count of 3 has to be taken before the size grows,
        // and the elements read from wherever the block then lies.
        a.append(&a);
        ASSERT_EQ(a.size(), 6);
        const int expected[] = {1, 2, 3, 1, 2, 3};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(a[i], expected[i]) << i;
    }
    EXPECT_EQ(allocated_bytes, start);
}

// Pushing one element at a time reallocates only when the block is full, by half again; resize
// stays exact.
TEST(GArray, PushesGrowByHalfAgainAndResizeIsExact) {
    const uint32_t start = allocated_bytes;
    {
        const int n = 100000;
        g_array<int> a;
        int reallocations = 0;
        for (int i = 0; i < n; ++i) {
            const uint32_t before = allocated_bytes;
            a.push_back(i);
            reallocations += allocated_bytes != before;
        }
        ASSERT_EQ(a.size(), n);
        EXPECT_EQ(a[n - 1], n - 1);
        EXPECT_LE(allocated_bytes - start, uint32_t((n + n / 2) * sizeof(int) + 4));
        // Growing by half from one element passes 100000 after about 29 steps, since 1.5^29 is
        // near 128000; the limit of 40 leaves room for rounding at small sizes.
        EXPECT_LT(reallocations, 40);
        a.append(&a);
        ASSERT_EQ(a.size(), 2 * n);
        EXPECT_EQ(a[n + 7], 7);

        a.resize(10);
        EXPECT_EQ(allocated_bytes, start + 10 * sizeof(int) + 4);
        EXPECT_EQ(a[9], 9);
    }
    EXPECT_EQ(allocated_bytes, start);
}

TEST(GArray, MisusesDoNotCorruptMemory) {
    fixtures::log_capture capture;
    g_array<long> a;
    a.push_back(7);
    // An own element is copied before the block moves.
    for (int i = 0; i < 20; ++i)
        a.push_back(a[0]);
    EXPECT_EQ(a[20], 7);

    a.resize(-3);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.data(), nullptr);
    a.push_back(5);
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(a[0], 5);

    // A refused count leaves the array as it was, with its one element.
    a.resize(0x7fffffff);
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(capture.text(), "ERROR: Request resize() too large a count 2147483647 in g_array\n");
}
