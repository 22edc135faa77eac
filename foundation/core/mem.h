// Tracked memory: the buffers of the game's containers and the XML tree's nodes come from here, so
// that every byte they hold is counted and a leak shows in the shutdown report.
//
// Accounting: a request of n bytes counts n + 4 (the size a block with a 32-bit header has). The
// real header is 16 bytes so that every block is aligned for any type on a 64-bit build; only the
// count keeps the 4-byte figure, which is what the shutdown report prints. Main thread only.
#pragma once
#include <cstdint>

// Bytes outstanding in tracked blocks, headers counted as 4 bytes each; 0 at start.
extern uint32_t allocated_bytes;

// A new block of n bytes, not zero-filled; null (and nothing counted) for n < 1.
// A request the heap cannot supply ends the program with a line in the log.
void* mem_alloc(int32_t n);
// Gives a block from mem_alloc or mem_realloc back; null does nothing.
void mem_free(void* p);
// Resizes p to n bytes keeping the contents up to the smaller size (the block may move);
// null p allocates, n < 1 frees p and returns null.
void* mem_realloc(void* p, int32_t n);
// Copies n bytes only when both pointers are set and n > 0.
void mem_copy_checked(void* destination, const void* source, int32_t n);
