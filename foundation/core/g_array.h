// The game's own growable array. Its elements live in one tracked block (mem.h), or none when
// empty. resize makes the block exactly the count asked for; push_back and append take half as
// much again as they need whenever the block is full, so an array built an element at a time costs
// linear time. Elements are raw bytes to the array: copied bytewise, never constructed or destroyed, so
// whatever an element points to is freed by the array's owner before it clears the array.
//
// A bad index logs one error line and yields the spare element, which the caller may read or
// overwrite; the spare starts zeroed.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/core/mem.h"

template <class T>
class g_array {
    // Bytewise copies are only sound for types without owning members: hold a g_string or a
    // record through a pointer.
    static_assert(std::is_trivially_copyable_v<T>, "g_array holds trivially copyable elements");

public:
    g_array() { std::memset(static_cast<void*>(&m_spare), 0, sizeof m_spare); }
    ~g_array() { clear(); }
    g_array(const g_array&) = delete;
    g_array& operator=(const g_array&) = delete;
    g_array(g_array&& other) noexcept
        : m_spare(other.m_spare), m_data(other.m_data), m_count(other.m_count), m_capacity(other.m_capacity) {
        other.m_data = nullptr;
        other.m_count = 0;
        other.m_capacity = 0;
    }
    g_array& operator=(g_array&& other) noexcept {
        if (this != &other) {
            clear();
            m_data = other.m_data;
            m_count = other.m_count;
            m_capacity = other.m_capacity;
            other.m_data = nullptr;
            other.m_count = 0;
            other.m_capacity = 0;
        }
        return *this;
    }

    // Element i for 0 <= i < count; any other i logs
    // "Request [] ivalid index <i> when size <count> in g_array\n" and yields the spare.
    T& operator[](int i) {
        if (i >= 0 && i < m_count)
            return m_data[i];
        log_bad_index(i);
        return m_spare;
    }
    const T& operator[](int i) const { return const_cast<g_array&>(*this)[i]; }

    // Appends a copy of the element (which may be one of our own: it is copied before the block
    // moves).
    void push_back(const T& element) {
        const T copy = element;
        if (!grow_to(int64_t(m_count) + 1, true))
            return;
        m_data[m_count - 1] = copy;
    }

    // Appends the other array's elements (the other may be this array); null appends nothing.
    void append(const g_array* other) {
        if (!other)
            return;
        const int32_t old_count = m_count;
        const int32_t added = other->m_count;
        if (!grow_to(int64_t(old_count) + added, true))
            return;
        mem_copy_checked(m_data + old_count, other->m_data, int32_t(added * int64_t(sizeof(T))));
    }

    // Reallocates to exactly n elements; new elements are not initialised; n <= 0 frees the block and
    // leaves count 0. A size the tracked allocator cannot express is refused with an error line.
    void resize(int n) {
        if (n <= 0) {
            clear();
            return;
        }
        grow_to(n, false);
    }

    // Frees the block; data null, count 0.
    void clear() {
        mem_free(m_data);
        m_data = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    // clear, then the object's delete when bit 0 of flags is set.
    void destroy(unsigned flags) {
        clear();
        if (flags & 1)
            delete this;
    }

    int size() const { return m_count; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }

private:
    // Makes the count n (n > 0): when `amortised`, a full block grows by half again at least,
    // else the block is made exactly n elements. False, with an error line, when the byte size
    // would not fit the allocator's 32-bit request.
    bool grow_to(int64_t n, bool amortised) {
        constexpr int64_t most = (INT32_MAX - 64) / int64_t(sizeof(T));
        if (n > most) {
            g_string line("Request resize() too large a count ");
            line << int(n > INT32_MAX ? INT32_MAX : n) << " in g_array\n";
            log_message(2, line.c_str());
            return false;
        }
        if (!amortised || n > m_capacity) {
            const int64_t grown = int64_t(m_capacity) + m_capacity / 2;
            int64_t capacity = n;
            if (amortised && grown > n)
                capacity = grown < most ? grown : most;
            m_data = static_cast<T*>(mem_realloc(m_data, int32_t(capacity * int64_t(sizeof(T)))));
            m_capacity = int32_t(capacity);
        }
        m_count = int32_t(n);
        return true;
    }

    void log_bad_index(int i) const {
        g_string line("Request [] ivalid index ");
        line << i << " when size " << m_count << " in g_array\n";
        log_message(2, line.c_str());
    }

    T m_spare;
    T* m_data = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;   // elements the block holds, at least m_count
};
