// The game's own character string. Its characters live in one tracked block (mem.h), terminator
// included, so every byte a string holds shows in the shutdown report. A string made, assigned or
// cleared has a block of exactly its size; a growing string takes half as much again as it needs
// whenever its block is full, so a text built a character at a time costs linear time. Any change
// may move the block, so a pointer to the characters is valid only until the next change.
//
// A bad index logs a line and yields the spare character instead of failing. Text is 8-bit, in
// the code page of the current locale (rt::setlocale_ctype).
#pragma once
#include <cstdint>

class g_string {
public:
    g_string();                               // the empty text: size 1
    g_string(const char* text);               // null or "" gives the empty text
    explicit g_string(int number);            // the number in decimal
    g_string(const g_string& other);
    g_string& operator=(const g_string& other);
    g_string& operator=(const char* text);
    ~g_string();                              // frees the block; data null, size 0

    // The destructor's work, and the object's delete when bit 0 of flags is set.
    void destroy(unsigned flags);

    // Appends the text; null or "" appends nothing and keeps the block.
    void append(const char* text);
    // Appends one character; the zero character appends nothing.
    void append(char c);
    // Appends the number in decimal, "-" first for negative numbers.
    void append(int number);
    // Appends the number as "%0.9f" ("0.500000000"), "." whatever the locale.
    void append(float number);
    g_string& operator<<(const char* text);
    g_string& operator<<(int number);
    g_string& operator<<(float number);

    // Frees the block and makes the text empty (a new one-byte block).
    void clear();

    // Character i for 0 <= i < size (the terminator included); any other i logs
    // "Request [] ivalid index from string: " with the text and yields the spare character.
    char& operator[](int i);

    // Equal texts; a null pointer never equals.
    bool operator==(const char* text) const;

    // Removes character i (0 <= i < size - 1); i = size - 1 writes a 0 there; any other i logs
    // "Request remove_symbol() ivalid index from string: " with the text. The block is not shrunk.
    void remove_symbol(int i);
    // Inserts c before position pos for 0 <= pos < size (size - 1 appends); other positions are
    // ignored silently.
    void insert_symbol(int pos, char c);

    // Removes the break that ends line k (from 0): a line ends at a carriage return, and a line
    // feed right before it (or else right after it) is part of the break. False when the text has
    // fewer line ends.
    bool remove_line_break(int k);

    // Upper-cases in place by the code page of the current locale.
    void to_upper();
    // Each backslash + "n" becomes the bytes 10, 13 (line feed first), in place.
    void unescape_newlines();
    // Each backslash + "n" becomes two blanks, in place.
    void newline_escapes_to_blanks();
    // Each "#" becomes backslash + "n"; the text grows by one per "#".
    void hashes_to_newline_escapes();
    // Removes every byte 10 and 13 from the second character on.
    void remove_line_breaks();
    // Removes every blank from the second character on.
    void remove_blanks();

    const char* c_str() const { return m_data; }
    int size() const { return m_size; }       // characters plus the terminator
    int length() const { return m_size - 1; } // characters

private:
    // Makes the block hold at least n bytes, growing it by half again at least (n > m_size).
    void reserve_for(int32_t n);
    void replace_escapes(char first, char second);
    void remove_from_second(char a, char b);
    void log_bad_index(const char* what) const;

    char m_spare;
    char* m_data;
    int32_t m_size;
    int32_t m_capacity;   // bytes in the block, at least m_size
};
