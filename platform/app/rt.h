// Stand-ins for the runtime library the game was written against: its random generator, its
// locale for character classes, code pages 1251 and 1252, number conversions and printf-style
// formatting that no locale changes, and the heap check.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The runtime generator: state = state * 214013 + 2531011, result = bits 16 to 30 (0 to 32767).
// srand(1) gives 41, 18467, 6334, 26500, 19169. The state is 1 until srand is called.
constexpr int rand_max = 32767;
int rand();
void srand(uint32_t seed);

// Selects the locale for character classes by a Windows-style name ("Russian_Russia.1251",
// "English_United States.1252", "Russian", ".1251", "" for the system default, "C").
// Returns the name now in force, or null (and no change) for a name it does not know.
// The C library's own locale is never changed, so "." stays the decimal point.
const char* setlocale_ctype(const char* name);
// The code page of the locale in force: 1251, 1252, or 0 for "C" (ASCII rules only).
int current_code_page();

// Character classes of the current code page.
unsigned char toupper(unsigned char c);
unsigned char tolower(unsigned char c);
bool isalpha(unsigned char c);

// 8-bit text of a code page (1251 or 1252; 0 = ASCII) to UTF-8 and back; characters the code page
// cannot hold become '?'.
std::string to_utf8(const std::string& text, int code_page);
std::string from_utf8(const std::string& utf8, int code_page);

// The C conversions in the "C" locale: optional blanks and sign, then digits; 0 when there are none.
int atoi(const char* text);
double atof(const char* text);
// The strict form for our own text formats: true when the whole of `text` is a decimal integer
// ("-" allowed; no blanks, no "+") within int's range; `value` is then set.
bool parse_int(std::string_view text, int& value);

// printf-style formatting in the "C" locale ("%0.9f", "%g", "%d").
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

enum class heap_status { ok, bad_ptr, bad_node, bad_begin, other };
// The heap consistency check; glibc offers none worth calling, the sanitizers do that job.
heap_status heap_check();

} // namespace rt
