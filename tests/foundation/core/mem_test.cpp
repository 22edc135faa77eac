/*
 * Checks the counted heap calls, where every live block adds its requested size plus 4 to
 * allocated_bytes and takes the same amount off when it is freed. Each count is compared with one
 * taken at the start of the test, since the counter is global and need not be 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "foundation/core/mem.h"

TEST(TrackedMemory, CountsEachBlockAsRequestPlusFourBytes) {
    const uint32_t start = allocated_bytes;

    // A size of zero or less gives null and counts nothing.
    EXPECT_EQ(mem_alloc(0), nullptr);
    EXPECT_EQ(mem_alloc(-5), nullptr);
    EXPECT_EQ(mem_realloc(nullptr, 0), nullptr);
    EXPECT_EQ(allocated_bytes, start);

    void* ten = mem_alloc(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(allocated_bytes, start + 14);

    void* eight = mem_realloc(nullptr, 8);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(allocated_bytes, start + 14 + 12);

    // Resizing to 0 frees the block, so its 12 bytes leave the count.
    EXPECT_EQ(mem_realloc(eight, 0), nullptr);
    EXPECT_EQ(allocated_bytes, start + 14);

    mem_free(ten);
    mem_free(nullptr);
    EXPECT_EQ(allocated_bytes, start);
}

TEST(TrackedMemory, ReallocKeepsContentsAndRecountsTheBlock) {
    const uint32_t start = allocated_bytes;
    auto* p = static_cast<unsigned char*>(mem_alloc(4));
    std::memcpy(p, "abcd", 4);

    p = static_cast<unsigned char*>(mem_realloc(p, 4000));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    // The old 8 bytes are replaced and not added to: 4000 + 4.
    EXPECT_EQ(allocated_bytes, start + 4004);

    p = static_cast<unsigned char*>(mem_realloc(p, 2));
    EXPECT_EQ(std::memcmp(p, "ab", 2), 0);
    EXPECT_EQ(allocated_bytes, start + 6);
    mem_free(p);
    EXPECT_EQ(allocated_bytes, start);
}

// Whatever is kept for the count must not shift the returned address off the strictest alignment,
// for fresh and for resized blocks.
TEST(TrackedMemory, BlocksAreAlignedForAnyType) {
    for (int n : {1, 3, 4, 5, 8, 17}) {
        void* a = mem_alloc(n);
        void* b = mem_realloc(mem_alloc(n), n * 3);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u) << n;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u) << n;
        mem_free(a);
        mem_free(b);
    }
}

TEST(TrackedMemory, CopyCheckedCopiesOnlyWithBothPointersAndAPositiveCount) {
    char destination[4] = {'x', 'x', 'x', 'x'};
    mem_copy_checked(destination, "ab", 0);
    mem_copy_checked(destination, "ab", -1);
    mem_copy_checked(destination, nullptr, 2);
    mem_copy_checked(nullptr, "ab", 2);
    // The refused copies come first, so any write by them would still show here.
    EXPECT_EQ(std::string(destination, 4), "xxxx");
    mem_copy_checked(destination, "ab", 2);
    EXPECT_EQ(std::string(destination, 4), "abxx");
}
