/*
 * Holds text as a zero-terminated heap block whose m_size counts the terminator, so an empty text
 * has size 1. Constructors from a value, assignments and the << operators funnel into append(const
 * char*), which gets room from reserve_for and writes a new terminator. The edits that shift
 * characters move the terminator along with the tail. Code that appends or inserts must reread
 * m_data afterwards, because the block may have moved.
 */
#include "foundation/core/g_string.h"

#include <cstring>
#include <string>

#include "foundation/core/log_file.h"
#include "foundation/core/mem.h"
#include "platform/app/rt.h"

namespace {

// Even an empty text owns one byte, so append can count on a terminator to overwrite at m_size -
// 1.
char* empty_block() {
    char* block = static_cast<char*>(mem_alloc(1));
    block[0] = 0;
    return block;
}

} // namespace

g_string::g_string() : m_spare(0), m_data(empty_block()), m_size(1), m_capacity(1) {}

g_string::g_string(const char* text) : g_string() {
    append(text);
}

g_string::g_string(int number) : g_string() {
    append(number);
}

g_string::g_string(const g_string& other) : g_string() {
    append(other.m_data);
}

g_string& g_string::operator=(const g_string& other) {
    if (this != &other) {
        clear();
        append(other.m_data);
    }
    return *this;
}

g_string& g_string::operator=(const char* text) {
    // Text inside our own block would be freed by clear before append could read it, so it is
    // copied first.
    if (text >= m_data && text < m_data + m_size) {
        g_string copy(text);
        return *this = copy;
    }
    clear();
    append(text);
    return *this;
}

g_string::~g_string() {
    mem_free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void g_string::destroy(unsigned flags) {
    if (flags & 1) {
        // The destructor frees the block, and the object is gone afterwards, so no member may be
        // touched after this.
        delete this;
        return;
    }
    mem_free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void g_string::reserve_for(int32_t n) {
    if (n <= m_capacity)
        return;
    // A block of one byte is a text just made or cleared: it takes exactly what the text needs.
    const int64_t grown = m_capacity > 1 ? int64_t(m_capacity) + m_capacity / 2 : 0;
    // A block of 10 asked for 11 becomes 15, while one asked for 40 becomes exactly 40.
    const int32_t capacity = grown > n ? int32_t(grown < INT32_MAX - 64 ? grown : INT32_MAX - 64) : n;
    m_data = static_cast<char*>(mem_realloc(m_data, capacity));
    m_capacity = capacity;
}

void g_string::append(const char* text) {
    if (!text || !*text)
        return;
    const size_t length = std::strlen(text);
    if (length > size_t(INT32_MAX - m_size))
        return;
    // The text may be our own: take its offset before the block moves.
    const bool own = text >= m_data && text < m_data + m_size;
    const size_t offset = own ? size_t(text - m_data) : 0;
    reserve_for(m_size + int32_t(length));
    // The copy starts on the old terminator: adding "cd" to "ab" (size 3) writes at index 2 and
    // gives size 5. Our own text ends before that terminator, so source and destination do not
    // overlap.
    std::memcpy(m_data + m_size - 1, own ? m_data + offset : text, length);
    m_size += int32_t(length);
    m_data[m_size - 1] = 0;
}

void g_string::append(char c) {
    const char text[2] = {c, 0};
    append(text);
}

void g_string::append(int number) {
    append(rt::format("%d", number).c_str());
}

void g_string::append(float number) {
    append(rt::format("%0.9f", double(number)).c_str());
}

g_string& g_string::operator<<(const char* text) {
    append(text);
    return *this;
}

g_string& g_string::operator<<(int number) {
    append(number);
    return *this;
}

g_string& g_string::operator<<(float number) {
    append(number);
    return *this;
}

void g_string::clear() {
    mem_free(m_data);
    m_data = empty_block();
    m_size = 1;
    m_capacity = 1;
}

void g_string::log_bad_index(const char* what) const {
    // Only this first piece carries the error level, so the prefix appears once and the three
    // calls form one line.
    log_message(2, what);
    log_message(0, m_data);
    log_message(0, "\n");
}

char& g_string::operator[](int i) {
    if (i >= 0 && i < m_size)
        return m_data[i];
    log_bad_index("Request [] ivalid index from string: ");
    return m_spare;
}

bool g_string::operator==(const char* text) const {
    if (!text)
        return false;
    if (m_size == 1)
        return *text == 0;
    for (int i = 0; i < m_size - 1; ++i) {
        if (m_data[i] != text[i])
            return false;
    }
    return text[m_size - 1] == 0;
}

void g_string::remove_symbol(int i) {
    if (i >= 0 && i < m_size - 1) {
        // The count takes in the terminator: removing index 1 of "abc" moves 2 bytes, the c and
        // the zero.
        std::memmove(m_data + i, m_data + i + 1, size_t(m_size - 1 - i));
        m_data[m_size - 1] = 0;
        --m_size;
    } else if (i == m_size - 1) {
        m_data[i] = 0;
    } else {
        log_bad_index("Request remove_symbol() ivalid index from string: ");
    }
}

bool g_string::remove_line_break(int k) {
    const int n = length();
    for (int i = 0, seen = 0; i < n; ++i) {
        // The short circuit makes seen count carriage returns only, not every character.
        if (m_data[i] != '\r' || seen++ != k)
            continue;
        int first = i, last = i;
        if (i > 0 && m_data[i - 1] == '\n')
            first = i - 1;
        else if (i + 1 < n && m_data[i + 1] == '\n')
            last = i + 1;
        // For "a", 10, 13, "b" and k = 0, first is 1 and last is 2: the b and the terminator move
        // to index 1, and the size drops from 5 to 3.
        std::memmove(m_data + first, m_data + last + 1, size_t(m_size - 1 - last));
        m_size -= last - first + 1;
        return true;
    }
    return false;
}

void g_string::insert_symbol(int pos, char c) {
    if (pos < 0 || pos >= m_size || m_size >= INT32_MAX - 64)
        return;
    reserve_for(m_size + 1);
    std::memmove(m_data + pos + 1, m_data + pos, size_t(m_size - pos));
    m_data[pos] = c;
    ++m_size;
}

void g_string::to_upper() {
    for (int i = 0; i < m_size - 1; ++i)
        m_data[i] = char(rt::toupper(static_cast<unsigned char>(m_data[i])));
}

void g_string::replace_escapes(char first, char second) {
    for (int i = 0; i + 1 < m_size - 1; ++i) {
        if (m_data[i] == '\\' && m_data[i + 1] == 'n') {
            m_data[i] = first;
            m_data[i + 1] = second;
        }
    }
}

void g_string::unescape_newlines() {
    replace_escapes(10, 13);
}

void g_string::newline_escapes_to_blanks() {
    replace_escapes(' ', ' ');
}

void g_string::hashes_to_newline_escapes() {
    for (int i = 0; i < m_size - 1; ++i) {
        if (m_data[i] == '#') {
            m_data[i] = 'n';
            // The # has already become n, so inserting the backslash before it completes the pair;
            // the extra step then passes over that n.
            insert_symbol(i, '\\');
            ++i;
        }
    }
}

void g_string::remove_from_second(char a, char b) {
    int i = 1;
    while (i < m_size - 1) {
        // After a removal i stays put, because the next character has slid into its place and must
        // be tested too.
        if (m_data[i] == a || m_data[i] == b)
            remove_symbol(i);
        else
            ++i;
    }
}

void g_string::remove_line_breaks() {
    remove_from_second(10, 13);
}

void g_string::remove_blanks() {
    remove_from_second(' ', ' ');
}
