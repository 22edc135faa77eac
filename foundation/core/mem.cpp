/*
 * Wraps the C heap so that allocated_bytes tracks what is outstanding. mem_alloc and mem_realloc
 * finish in finish_block, which stores the counted size at the start of the header and returns the
 * address just past the header. mem_free and mem_realloc step back by header_bytes to find that
 * size again, so a pointer from plain malloc must not be passed to them.
 */
#include "foundation/core/mem.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/core/log_file.h"

uint32_t allocated_bytes = 0;

namespace {

// The header in front of every block; its first four bytes hold the counted size (n + 4).
constexpr int32_t header_bytes = alignof(std::max_align_t) < 16 ? 16 : alignof(std::max_align_t);
constexpr int32_t counted_header_bytes = 4;

// Nothing here may allocate: the heap has just said no.
[[noreturn]] void out_of_memory(int32_t n) {
    char text[64];
    std::snprintf(text, sizeof text, "Out of memory: a block of %d bytes was refused\n", n);
    log_message(2, text);
    std::abort();
}

uint32_t counted_size(const unsigned char* block) {
    uint32_t size;
    std::memcpy(&size, block, sizeof size);
    return size;
}

void* finish_block(unsigned char* block, int32_t n) {
    // With a 16-byte header, a request for 100 bytes takes 116 from the heap but counts as 104.
    const uint32_t size = uint32_t(n) + counted_header_bytes;
    std::memcpy(block, &size, sizeof size);
    allocated_bytes += size;
    return block + header_bytes;
}

} // namespace

void* mem_alloc(int32_t n) {
    if (n < 1)
        return nullptr;
    if (n > INT32_MAX - header_bytes)
        out_of_memory(n);
    auto* block = static_cast<unsigned char*>(std::malloc(size_t(n) + header_bytes));
    if (!block)
        out_of_memory(n);
    return finish_block(block, n);
}

void mem_free(void* p) {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - header_bytes;
    allocated_bytes -= counted_size(block);
    std::free(block);
}

void* mem_realloc(void* p, int32_t n) {
    if (n < 1) {
        mem_free(p);
        return nullptr;
    }
    if (!p)
        return mem_alloc(n);
    if (n > INT32_MAX - header_bytes)
        out_of_memory(n);
    auto* old_block = static_cast<unsigned char*>(p) - header_bytes;
    // The size is read before realloc, which may free the old block and its header with it.
    const uint32_t old_size = counted_size(old_block);
    auto* block = static_cast<unsigned char*>(std::realloc(old_block, size_t(n) + header_bytes));
    if (!block)
        out_of_memory(n);
    // Growing a block from 100 to 150 bytes takes off 104 here, and finish_block then adds 154.
    allocated_bytes -= old_size;
    return finish_block(block, n);
}

void mem_copy_checked(void* destination, const void* source, int32_t n) {
    if (destination && source && n > 0)
        std::memcpy(destination, source, size_t(n));
}
