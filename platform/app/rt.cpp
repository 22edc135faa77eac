/*
 * Keeps a random state and a current locale for the whole process, and converts text and numbers.
 * A locale name is reduced to one canonical spelling, whose code page number picks one of three
 * prebuilt 256-entry tables; case changes and letter tests are then single lookups. The UTF-8
 * conversions use the same tables, but with a code page given by the caller, so the locale in
 * force does not affect them. Number parsing and formatting use none of this state.
 */
#include "platform/app/rt.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace rt {

namespace {

uint32_t rand_state = 1;

// Unicode of the bytes 0x80-0xFF. The few bytes a code page leaves undefined map to the C1
// control of the same value, as Windows' own conversion does, so every byte survives a round trip.
constexpr std::array<char16_t, 128> cp1251_high = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr std::array<char16_t, 128> cp1252_high = [] {
    std::array<char16_t, 128> t{};
    constexpr char16_t c1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i)
        t[size_t(i)] = c1[i];
    for (int i = 32; i < 128; ++i)
        t[size_t(i)] = char16_t(0x80 + i);   // 0xA0-0xFF are Latin-1 itself
    return t;
}();

// Case pairs of the letters the two code pages hold.
constexpr char32_t unicode_upper(char32_t u) {
    // Capital and small letters lie 0x20 apart in these ranges, so 0x0430 gives 0x0410. 0xF7 is
    // the division sign, which sits among the letters and must stay as it is.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7) || (u >= 0x0430 && u <= 0x044F))
        return u - 0x20;
    if (u >= 0x0450 && u <= 0x045F)
        return u - 0x50;
    // Pairs that fit neither distance: 0x00FF minus 0x20 would be 0x00DF, a different letter, so
    // its capital 0x0178 is listed.
    switch (u) {
    case 0x00FF: return 0x0178;
    case 0x0153: return 0x0152;
    case 0x0161: return 0x0160;
    case 0x017E: return 0x017D;
    case 0x0491: return 0x0490;
    default: return u;
    }
}

// Mirrors unicode_upper: a pair added to one must be added to the other, or a letter would change
// case in one direction only.
constexpr char32_t unicode_lower(char32_t u) {
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) || (u >= 0x0410 && u <= 0x042F))
        return u + 0x20;
    if (u >= 0x0400 && u <= 0x040F)
        return u + 0x50;
    switch (u) {
    case 0x0178: return 0x00FF;
    case 0x0152: return 0x0153;
    case 0x0160: return 0x0161;
    case 0x017D: return 0x017E;
    case 0x0490: return 0x0491;
    default: return u;
    }
}

// Letters without a case partner in these code pages: ª µ º ß ƒ.
constexpr bool unicode_alpha(char32_t u) {
    return unicode_upper(u) != u || unicode_lower(u) != u || u == 0xAA || u == 0xB5 || u == 0xBA || u == 0xDF ||
           u == 0x0192;
}

struct code_page {
    std::array<char32_t, 256> to_unicode{};
    std::array<unsigned char, 256> upper{}, lower{};
    std::array<bool, 256> alpha{};

    int byte_of(char32_t u) const {
        // 0xFFFD fills the upper half of the ASCII page; without this test an undecodable
        // character would match that filler and return 0x80.
        if (u == 0xFFFD)
            return -1;
        if (u < 0x80)
            return to_unicode[u] == u ? int(u) : -1;
        for (int b = 0x80; b < 256; ++b)
            if (to_unicode[size_t(b)] == u)
                return b;
        return -1;
    }

    // A null high table makes the ASCII page. to_unicode has to be filled completely before the
    // second loop, since byte_of searches it for case partners: in 1251 byte 0xB8 is 0x0451, its
    // capital 0x0401 is found at 0xA8, so upper[0xB8] becomes 0xA8.
    explicit code_page(const std::array<char16_t, 128>* high) {
        for (int b = 0; b < 256; ++b)
            to_unicode[size_t(b)] = b < 0x80 ? char32_t(b) : high ? char32_t((*high)[size_t(b - 0x80)]) : 0xFFFD;
        for (int b = 0; b < 256; ++b) {
            char32_t u = to_unicode[size_t(b)];
            int up = byte_of(unicode_upper(u)), low = byte_of(unicode_lower(u));
            upper[size_t(b)] = (unsigned char)(up >= 0 ? up : b);
            lower[size_t(b)] = (unsigned char)(low >= 0 ? low : b);
            alpha[size_t(b)] = u != 0xFFFD && unicode_alpha(u);
        }
    }
};

// The tables are built once, on the first call, and live until the program ends. A number other
// than 1251 or 1252 gets the ASCII page.
const code_page& page_for(int cp) {
    static const code_page ascii(nullptr), win1251(&cp1251_high), win1252(&cp1252_high);
    return cp == 1251 ? win1251 : cp == 1252 ? win1252 : ascii;
}

struct language {
    const char* name;      // the canonical Windows name
    const char* country;   // its default country
    const char* aliases;   // other spellings, separated by '|'
    int code_page;         // its ANSI code page
};

// canonical_locale picks entries 0 and 4 by index for a bare code page, so Russian and English
// must keep their places. find_language returns the first match, so a spelling should occur only
// once.
constexpr language languages[] = {
    {"Russian", "Russia", "rus|ru", 1251},
    {"Ukrainian", "Ukraine", "ukr|uk", 1251},
    {"Belarusian", "Belarus", "bel|be", 1251},
    {"Bulgarian", "Bulgaria", "bgr|bg", 1251},
    {"English", "United States", "enu|eng|enc|ena|american|en", 1252},
    {"German", "Germany", "deu|de", 1252},
    {"French", "France", "fra|fr", 1252},
    {"Spanish", "Spain", "esp|es", 1252},
    {"Italian", "Italy", "ita|it", 1252},
    {"Dutch", "Netherlands", "nld|nl", 1252},
    {"Portuguese", "Brazil", "ptb|ptg|pt", 1252},
    {"Swedish", "Sweden", "sve|sv", 1252},
    {"Danish", "Denmark", "dan|da", 1252},
    {"Norwegian", "Norway", "nor|no", 1252},
    {"Finnish", "Finland", "fin|fi", 1252},
};

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool equal_ascii_nocase(const char* a, size_t a_len, const char* b, size_t b_len) {
    if (a_len != b_len)
        return false;
    for (size_t i = 0; i < a_len; ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

const language* find_language(const std::string& word) {
    for (const language& l : languages) {
        if (equal_ascii_nocase(word.data(), word.size(), l.name, std::strlen(l.name)))
            return &l;
        // For "rus|ru" the first pass compares 3 characters and steps over them and the bar; the
        // second compares 2 and lands on the terminator.
        for (const char* p = l.aliases; *p;) {
            const char* end = std::strchr(p, '|');
            size_t len = end ? size_t(end - p) : std::strlen(p);
            if (equal_ascii_nocase(word.data(), word.size(), p, len))
                return &l;
            p += len + (end ? 1 : 0);
        }
    }
    return nullptr;
}

// "1251", "1252", "CP1251", "cp1252"; 0 for anything else.
int parse_code_page(std::string text) {
    if (text.size() > 2 && (text[0] == 'c' || text[0] == 'C') && (text[1] == 'p' || text[1] == 'P'))
        text.erase(0, 2);
    return text == "1251" ? 1251 : text == "1252" ? 1252 : 0;
}

// Canonical "Language_Country.CP" for a Windows-style name, or "C"; empty when unknown.
std::string canonical_locale(const std::string& name) {
    if (name == "C" || name == "POSIX")
        return "C";
    size_t dot = name.find('.');
    std::string head = name.substr(0, dot);
    int cp = 0;
    // A code page that was given but is not recognised rejects the whole name, so "ru_RU.UTF-8"
    // does not quietly become 1251.
    if (dot != std::string::npos && !(cp = parse_code_page(name.substr(dot + 1))))
        return {};
    if (head.empty()) {   // ".1251": the code page alone
        if (!cp)
            return {};
        const language& l = cp == 1251 ? languages[0] : languages[4];
        return std::string(l.name) + "_" + l.country + "." + std::to_string(cp);
    }
    size_t underscore = head.find_first_of("_-");
    const language* l = find_language(head.substr(0, underscore));
    if (!l)
        return {};
    std::string country = l->country;
    if (underscore != std::string::npos) {
        std::string given = head.substr(underscore + 1);
        if (given.empty())
            return {};
        if (given.size() > 3)   // a country written out is kept; codes such as "RU" take the default
            country = given;
    }
    // An explicit code page outranks the language's own: "ru-RU" gives "Russian_Russia.1251", but
    // "English.1251" gives "English_United States.1251".
    return std::string(l->name) + "_" + country + "." + std::to_string(cp ? cp : l->code_page);
}

// These two describe the same locale and have to change together, as they do in setlocale_ctype.
std::string current_locale = "C";
int current_cp = 0;

locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// Ends at three bytes, which is enough because to_utf8 passes on values from 16-bit tables. 0x0410
// becomes 0xD0 0x90.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; a malformed one counts as one byte and gives 0xFFFD.
char32_t next_utf8(const std::string& text, size_t& i) {
    // i has now moved by one byte; the returns of 0xFFFD leave it there, so decoding resumes at
    // the very next byte.
    unsigned char c = (unsigned char)text[i++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (extra < 0 || i + size_t(extra) > text.size())
        return 0xFFFD;
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three more
    // bytes. For 0xE2 0x82 0xAC, u goes from 0x2 to 0x82 to 0x20AC.
    char32_t u = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char t = (unsigned char)text[i + size_t(k)];
        if ((t & 0xC0) != 0x80)
            return 0xFFFD;
        u = (u << 6) | (t & 0x3F);
    }
    // Least value that needs each length, indexed by extra: 0xE0 0x80 0xAF decodes to 0x2F, below
    // 0x800, and is refused as overlong. Surrogate halves are refused too.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (u < smallest[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return 0xFFFD;
    i += size_t(extra);
    return u;
}

} // namespace

int rand() {
    // Unsigned, so the product wraps modulo 2^32. From state 1 the new state is 2745024, and
    // 2745024 >> 16 is 41.
    rand_state = rand_state * 214013u + 2531011u;
    return int((rand_state >> 16) & 0x7FFF);
}

void srand(uint32_t seed) { rand_state = seed; }

// The returned pointer leads into current_locale and holds only until the next successful change.
// A name is checked in full before anything is stored, so a failure leaves both globals alone.
const char* setlocale_ctype(const char* name) {
    if (!name)
        return current_locale.c_str();
    // Copied first, so the pointer from an earlier call may be passed back in although
    // current_locale is reassigned below.
    std::string wanted = name;
    if (wanted.empty()) {
        const char* env = std::getenv("VELMORA_LOCALE");
        wanted = env && *env ? env : "C";
    }
    std::string canonical = canonical_locale(wanted);
    if (canonical.empty())
        return nullptr;
    current_locale = canonical;
    size_t dot = canonical.rfind('.');
    current_cp = dot == std::string::npos ? 0 : std::atoi(canonical.c_str() + dot + 1);
    return current_locale.c_str();
}

int current_code_page() { return current_cp; }

unsigned char toupper(unsigned char c) { return page_for(current_cp).upper[c]; }
unsigned char tolower(unsigned char c) { return page_for(current_cp).lower[c]; }
bool isalpha(unsigned char c) { return page_for(current_cp).alpha[c]; }

std::string to_utf8(const std::string& text, int code_page) {
    const auto& page = page_for(code_page);
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        char32_t u = page.to_unicode[(unsigned char)ch];
        append_utf8(out, u == 0xFFFD ? char32_t('?') : u);
    }
    return out;
}

std::string from_utf8(const std::string& utf8, int code_page) {
    const auto& page = page_for(code_page);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // next_utf8 advances i by at least one, so the loop ends. A cut-off 0xE2 0x82 yields two
        // question marks, one per byte.
        int b = page.byte_of(next_utf8(utf8, i));
        out += b >= 0 ? char(b) : '?';
    }
    return out;
}

int atoi(const char* text) {
    if (!text)
        return 0;
    long v = strtol_l(text, nullptr, 10, c_locale());
    // long may be wider than int, so the result is clamped: with a 64-bit long, "3000000000" gives
    // 2147483647.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

double atof(const char* text) { return text ? strtod_l(text, nullptr, c_locale()) : 0.0; }

bool parse_int(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    int parsed = 0;
    // The number goes into a local, so value keeps its old content on failure. Comparing ptr with
    // end rejects leftovers: "12a" stops at 'a'. Empty text already fails through ec.
    const auto result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

std::string format(const char* fmt, ...) {
    char small[256];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0)
        return {};
    if (size_t(n) < sizeof small)
        return std::string(small, size_t(n));
    std::string out(size_t(n), '\0');
    // The first pass used up args, so the list has to be started again. The size is one more than
    // the string's, for the terminator.
    va_start(args, fmt);
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

heap_status heap_check() { return heap_status::ok; }

} // namespace rt
