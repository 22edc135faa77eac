#include "platform/graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Eight-pixel kernels for processors with AVX2 and sixteen-pixel span kernels for those with
// AVX-512BW, chosen at run time; the rest of the program stays on the baseline instruction set.
#include <immintrin.h>
#define VELMORA_WIDE_VECTORS 1
#define WIDE __attribute__((target("avx2")))
#define WIDER __attribute__((target("avx2,avx512f,avx512bw")))
#endif

#include "platform/graphics/MemoryImage.h"

namespace Sexy {

namespace {

// x / 255 rounded down; exact for 0 <= x <= 65535, which covers every product of two channels.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

inline uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The image pixel tinted by the paint's colour: every channel times the colour's, over 255.
inline uint32_t modulate(uint32_t s, const Raster::Paint& p) {
    return pack(div255(channel(s, 24) * p.mAlpha), div255(channel(s, 16) * p.mRed),
                div255(channel(s, 8) * p.mGreen), div255(channel(s, 0) * p.mBlue));
}

inline uint32_t blend_normal(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    uint32_t ia = 255 - a;
    auto mix = [&](int shift) { return div255(channel(s, shift) * a + channel(d, shift) * ia + 127); };
    return pack(a + div255(channel(d, 24) * ia), mix(16), mix(8), mix(0));
}

inline uint32_t blend_add(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0)
        return d;
    auto add = [&](int shift) { return std::min(255u, channel(d, shift) + div255(channel(s, shift) * a)); };
    return pack(d >> 24, add(16), add(8), add(0));
}

// Vector kernels keep a pixel's channels in four 16-bit lanes, b g r a; these patterns fill a
// 64-bit group of them.
constexpr long long kAlphaLane = 0x00FF000000000000LL;   // 255 in the alpha lane
constexpr long long kRoundLanes = 0x0000007F007F007FLL;  // the normal blend's +127, colour lanes only

inline long long colour_lanes(const Raster::Paint& p) {
    return (long long)p.mAlpha << 48 | (long long)p.mRed << 32 | (long long)p.mGreen << 16 | p.mBlue;
}

#if defined(__SSE2__)
// Four pixels at a time.
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

inline __m128i alphas(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }

// The normal blend; the source's alpha lane is set to 255 so that the same sum gives
// a * 255 / 255 + dst.a * (255 - a) / 255 there, without the rounding term.
inline __m128i blend_normal_x2(__m128i s, __m128i d) {
    __m128i a = alphas(s), ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, _mm_set1_epi64x(kAlphaLane)), a), _mm_mullo_epi16(d, ia));
    return div255x8(_mm_add_epi16(x, _mm_set1_epi64x(kRoundLanes)));
}

// What the additive blend adds: src.rgb * a / 255, nothing to the alpha.
inline __m128i add_term_x2(__m128i s) {
    return div255x8(_mm_mullo_epi16(_mm_andnot_si128(_mm_set1_epi64x(kAlphaLane), s), alphas(s)));
}

// Each pixel's alpha times 256 in both 16-bit halves of its word.
inline __m128i alpha_high_bytes(__m128i s) {
    // Each pixel's upper half (red, alpha) copied into its lower one, then the alpha bytes alone:
    // the shuffles leave their source as it is, so this takes one operation fewer than shifts.
    const __m128i upper = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xF5), 0xF5);
    return _mm_and_si128(upper, _mm_set1_epi16(short(0xFF00)));
}

// floor((m * a + k) / 255) for each byte m of four pixels, a the pixel's alpha (alpha_high_bytes):
// the products are the high halves of (m * 256) * (a * 256), and floor(y / 255) for y up to 65534
// is the high half of (y + 1) * 257, so the pixels are worked as they stand, without unpacking
// (which would keep the shuffle unit busy). `odd` masks the bytes 1 and 3 that take part; `even_k`
// and `odd_k` hold k + 1 for the 16-bit halves of bytes 0 and 2 and of bytes 1 and 3.
inline __m128i times_alpha(__m128i m, __m128i a, __m128i odd, __m128i even_k, __m128i odd_k) {
    const __m128i k257 = _mm_set1_epi16(257);
    const __m128i pe = _mm_mulhi_epu16(_mm_slli_epi16(m, 8), a), po = _mm_mulhi_epu16(_mm_and_si128(m, odd), a);
    const __m128i qe = _mm_mulhi_epu16(_mm_add_epi16(pe, even_k), k257);
    const __m128i qo = _mm_mulhi_epu16(_mm_add_epi16(po, odd_k), k257);
    return _mm_or_si128(qe, _mm_slli_epi16(qo, 8));
}

// What the additive blend adds to four untinted pixels: src.rgb * a / 255 rounded down, nothing to
// the alpha.
inline __m128i add_term_packed_x4(__m128i s) {
    const __m128i one = _mm_set1_epi16(1);
    return times_alpha(s, alpha_high_bytes(s), _mm_set1_epi32(0x0000FF00), one, one);
}

// The normal blend of four untinted pixels. With m = |s - d|, the blend is d + round(m * a / 255)
// where s >= d and d - round(m * a / 255) where s < d (the 255 * d in s * a + d * (255 - a)
// divides out, and the rounding is the same both ways), which needs one product per channel where
// s * a + d * (255 - a) needs two. The alpha channel takes s as 255 and no rounding:
// a + dst.a * (255 - a) / 255 = dst.a + (255 - dst.a) * a / 255, rounded down.
inline __m128i blend_normal_packed_x4(__m128i s, __m128i d) {
    const __m128i lit = _mm_or_si128(s, _mm_set1_epi32(int(0xFF000000u)));
    const __m128i up = _mm_subs_epu8(lit, d), m = _mm_or_si128(up, _mm_subs_epu8(d, lit));
    const __m128i down = _mm_cmpeq_epi8(up, _mm_setzero_si128());   // channels where s <= d
    const __m128i q = times_alpha(m, alpha_high_bytes(s), _mm_set1_epi16(short(0xFF00)), _mm_set1_epi16(128),
                                  _mm_set1_epi32(0x00010080));
    // d - q as ~(~d + q), so that one add serves both directions.
    return _mm_xor_si128(_mm_add_epi8(_mm_xor_si128(d, down), q), down);
}
#endif

#if defined(VELMORA_WIDE_VECTORS)
// Eight pixels at a time: the same lanes, twice as wide.
WIDE inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// Each pixel's alpha spread by one byte shuffle over its four lanes, or over its colour lanes only
// with nothing in the alpha lane (what the additive blend multiplies by).
WIDE inline __m256i alphas(__m256i x) {
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1,
                                                   6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1));
}

WIDE inline __m256i colour_alphas(__m256i x) {
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(6, -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1,
                                                   6, -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1));
}

WIDE inline __m256i blend_normal_x4(__m256i s, __m256i d) {
    __m256i a = alphas(s), ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    __m256i lit = _mm256_or_si256(s, _mm256_set1_epi64x(kAlphaLane));
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(lit, a), _mm256_mullo_epi16(d, ia));
    return div255x16(_mm256_add_epi16(x, _mm256_set1_epi64x(kRoundLanes)));
}

WIDE inline __m256i add_term_x4(__m256i s) { return div255x16(_mm256_mullo_epi16(s, colour_alphas(s))); }

// What the additive blend adds to eight untinted pixels, worked on the pixels as they stand with
// two multiplies in place of four: for channels and alphas 0-255, floor(c * a / 255) is exactly
// (c * 257) * (a * 256 + 1) >> 24, the high byte of a 16-bit high-half product. Byte shuffles make
// the 16-bit c * 257 of blue and red, of green apart (alpha gets 0, so nothing is added to it), and
// a * 256 + 1 beside each.
WIDE inline __m256i add_term_packed_x8(__m256i s) {
    const __m128i even = _mm_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14);
    const __m128i odd = _mm_setr_epi8(1, 1, -1, -1, 5, 5, -1, -1, 9, 9, -1, -1, 13, 13, -1, -1);
    const __m128i alpha = _mm_setr_epi8(-1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15);
    const __m256i a = _mm256_or_si256(_mm256_shuffle_epi8(s, _mm256_broadcastsi128_si256(alpha)),
                                      _mm256_set1_epi16(1));
    const __m256i e = _mm256_mulhi_epu16(_mm256_shuffle_epi8(s, _mm256_broadcastsi128_si256(even)), a);
    const __m256i o = _mm256_mulhi_epu16(_mm256_shuffle_epi8(s, _mm256_broadcastsi128_si256(odd)), a);
    return _mm256_blendv_epi8(_mm256_srli_epi16(e, 8), o, _mm256_set1_epi32(0x0000FF00));   // green from o
}

// Lanes below `n` (0 < n < 8) set: the last, short group of a row.
WIDE inline __m256i first_lanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
#endif

#if defined(VELMORA_WIDE_VECTORS)
// Sixteen pixels at a time: the same lanes again, twice as wide.
WIDER inline __m512i div255x32(__m512i x) {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(short(0x8081))), 7);
}

// A 128-bit pattern in each quarter of a 512-bit vector.
WIDER inline __m512i in_each_quarter(__m128i q) { return _mm512_maskz_broadcast_i32x4(__mmask16(0xFFFF), q); }

WIDER inline __m512i alphas(__m512i x) {
    const __m128i picks = _mm_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    return _mm512_shuffle_epi8(x, in_each_quarter(picks));
}

WIDER inline __m512i colour_alphas(__m512i x) {
    const __m128i picks = _mm_setr_epi8(6, -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1);
    return _mm512_shuffle_epi8(x, in_each_quarter(picks));
}

WIDER inline __m512i blend_normal_x8(__m512i s, __m512i d) {
    __m512i a = alphas(s), ia = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
    __m512i lit = _mm512_or_si512(s, _mm512_set1_epi64(kAlphaLane));
    __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(lit, a), _mm512_mullo_epi16(d, ia));
    return div255x32(_mm512_add_epi16(x, _mm512_set1_epi64(kRoundLanes)));
}

WIDER inline __m512i add_term_x8(__m512i s) { return div255x32(_mm512_mullo_epi16(s, colour_alphas(s))); }

// add_term_packed_x8 for sixteen pixels; a byte blend puts green between blue and red.
WIDER inline __m512i add_term_packed_x16(__m512i s) {
    const __m512i even = in_each_quarter(_mm_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14));
    const __m512i odd = in_each_quarter(_mm_setr_epi8(1, 1, -1, -1, 5, 5, -1, -1, 9, 9, -1, -1, 13, 13, -1, -1));
    const __m512i alpha =
        in_each_quarter(_mm_setr_epi8(-1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15));
    const __m512i a = _mm512_or_si512(_mm512_shuffle_epi8(s, alpha), _mm512_set1_epi16(1));
    const __m512i e = _mm512_mulhi_epu16(_mm512_shuffle_epi8(s, even), a);
    const __m512i o = _mm512_mulhi_epu16(_mm512_shuffle_epi8(s, odd), a);
    return _mm512_mask_blend_epi8(__mmask64(0xAAAAAAAAAAAAAAAAull), _mm512_srli_epi16(e, 8), o);
}

// What the additive blend adds to sixteen tinted pixels, worked on the pixels as they stand: for c
// and t of 0-255, floor(c * t / 255) is exactly the high byte of the 16-bit high-half product of
// c * 257 and t * 256 + 1. Byte shuffles make c * 257 of blue and red, and of green and alpha, and
// two products with the tint's t * 256 + 1 (`tint_br`, `tint_ga`) leave the tinted channels in bytes
// 1 and 3; the tinted alpha * 257 then takes two more products with the tinted colours, each
// masked to its high byte and given the + 1, and the results are put back in their bytes.
WIDER inline __m512i tinted_add_term_x16(__m512i s, __m512i tint_br, __m512i tint_ga) {
    const __m512i br = in_each_quarter(_mm_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14));
    const __m512i ga = in_each_quarter(_mm_setr_epi8(1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15));
    const __m512i alpha = in_each_quarter(_mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    const __m512i high = _mm512_set1_epi32(int(0xFF00FF00u)), green = _mm512_set1_epi32(0x0000FF00);
    const __m512i one = _mm512_set1_epi16(1);
    const __m512i tinted_br = _mm512_mulhi_epu16(_mm512_shuffle_epi8(s, br), tint_br);
    const __m512i tinted_ga = _mm512_mulhi_epu16(_mm512_shuffle_epi8(s, ga), tint_ga);
    const __m512i a = _mm512_shuffle_epi8(tinted_ga, alpha);
    // (x & mask) | one, and below x | (y & mask), as ternary logic.
    const __m512i add_br = _mm512_mulhi_epu16(a, _mm512_ternarylogic_epi32(tinted_br, high, one, 0xEA));
    const __m512i add_g = _mm512_mulhi_epu16(a, _mm512_ternarylogic_epi32(tinted_ga, green, one, 0xEA));
    return _mm512_ternarylogic_epi32(_mm512_srli_epi16(add_br, 8), add_g, green, 0xF8);
}

// tinted_add_term_x16 for pixels that are white wherever they show: a tinted white channel is the
// tint's own, so only the alpha needs a first product (`tint_a`, the tint's alpha * 256 + 1 in both
// halves), and the tinted alpha then takes the products with the tint's colours * 257 (`colour_br`
// with blue and red, `colour_g` with green and 0). A pixel that does not show adds nothing whatever
// its colour, as in the full kernel.
WIDER inline __m512i white_add_term_x16(__m512i s, __m512i tint_a, __m512i colour_br, __m512i colour_g) {
    const __m512i alpha = in_each_quarter(_mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    const __m512i high = _mm512_set1_epi32(int(0xFF00FF00u)), green = _mm512_set1_epi32(0x0000FF00);
    const __m512i tinted_a = _mm512_mulhi_epu16(_mm512_shuffle_epi8(s, alpha), tint_a);
    const __m512i a = _mm512_ternarylogic_epi32(tinted_a, high, _mm512_set1_epi16(1), 0xEA);   // (x & high) | 1
    const __m512i add_br = _mm512_mulhi_epu16(a, colour_br), add_g = _mm512_mulhi_epu16(a, colour_g);
    return _mm512_ternarylogic_epi32(_mm512_srli_epi16(add_br, 8), add_g, green, 0xF8);
}
#endif

// Calls `four(i)` for each four pixels of `count` where the processor has SSE2, sixteen a step so
// that the loop's own work does not come between the loads, and `one(i)` for each pixel left.
template <typename Four, typename One>
void by_fours(int count, Four&& four, One&& one) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        four(i);
        four(i + 4);
        four(i + 8);
        four(i + 12);
    }
    for (; i + 4 <= count; i += 4)
        four(i);
#endif
    for (; i < count; ++i)
        one(i);
}

// The widest kernels the processor has, in pixels per step.
int cpu_vector_width() {
#if defined(VELMORA_WIDE_VECTORS)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return 16;
    if (__builtin_cpu_supports("avx2"))
        return 8;
#endif
    return 4;
}

int& vector_width() {
    static int width = cpu_vector_width();
    return width;
}

// Mixes image pixels in with one paint: sixteen, eight or four at a time where the processor can,
// one at a time for the rest.
// kWhite: the image's pixels are white wherever they show (MemoryImage::IsWhite), which the
// sixteen-pixel tinted additive kernel takes a shortcut for.
template <bool kAdditive, bool kColorize, bool kWhite = false>
class Blender {
public:
    explicit Blender(const Raster::Paint& paint)
        : mPaint(paint), mColour(colour_lanes(paint)),
          mTintBR(tint_lanes(paint.mRed, paint.mBlue)), mTintGA(tint_lanes(paint.mAlpha, paint.mGreen)),
          mColourBR(uint32_t(paint.mRed) * 257 << 16 | uint32_t(paint.mBlue) * 257) {}

    void Pixel(uint32_t* dst, uint32_t s) const {
        if (kColorize)
            s = modulate(s, mPaint);
        if (s >> 24)   // a transparent pixel leaves the destination untouched, unread
            *dst = kAdditive ? blend_add(*dst, s) : blend_normal(*dst, s);
    }

    void Span(uint32_t* dst, const uint32_t* src, int count) const {
        int i = 0;
#if defined(__SSE2__)
        // Sixteen pixels a step with one test for all: skipped when all are transparent, copied
        // when all are opaque and untinted, else mixed without a test per four (the kernels give
        // transparent and opaque pixels their exact results too).
        for (; i + 16 <= count; i += 16) {
            const __m128i* in = reinterpret_cast<const __m128i*>(src + i);
            const __m128i s0 = _mm_loadu_si128(in), s1 = _mm_loadu_si128(in + 1);
            const __m128i s2 = _mm_loadu_si128(in + 2), s3 = _mm_loadu_si128(in + 3);
            const __m128i alpha_mask = _mm_set1_epi32(int(0xFF000000u));
            const __m128i all = _mm_and_si128(_mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3)), alpha_mask);
            const __m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3)), alpha_mask);
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            if (kCopies && _mm_movemask_epi8(_mm_cmpeq_epi32(all, alpha_mask)) == 0xFFFF) {
                _mm_storeu_si128(out, s0);
                _mm_storeu_si128(out + 1, s1);
                _mm_storeu_si128(out + 2, s2);
                _mm_storeu_si128(out + 3, s3);
            } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) {
                // Tinted pixels still skip a transparent four, which saves their costlier mix.
                auto mix = [&](int k, __m128i s) { kColorize ? Group(dst + i + 4 * k, s) : Put(out + k, s); };
                mix(0, s0);
                mix(1, s1);
                mix(2, s2);
                mix(3, s3);
            }
        }
        for (; i + 4 <= count; i += 4)
            Group(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
        for (; i < count; ++i)
            Pixel(dst + i, src[i]);
    }

    // Span for pixels of which none is transparent or opaque: every group mixed, without a test.
    void TranslucentSpan(uint32_t* dst, const uint32_t* src, int count) const {
        by_fours(count, [&](int k) {
#if defined(__SSE2__)
            Put(reinterpret_cast<__m128i*>(dst + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k)));
#endif
        }, [&](int k) { Pixel(dst + k, src[k]); });
    }

#if defined(__SSE2__)
    // Four pixels: skipped when all are transparent, copied when all are opaque and untinted.
    void Group(uint32_t* dst, __m128i s) const {
        const __m128i alpha_mask = _mm_set1_epi32(int(0xFF000000u));
        __m128i sa = _mm_and_si128(s, alpha_mask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xFFFF)
            return;
        __m128i* out = reinterpret_cast<__m128i*>(dst);
        if (kCopies && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha_mask)) == 0xFFFF)
            _mm_storeu_si128(out, s);
        else
            Put(out, s);
    }

    // Four pixels mixed in, whatever their alphas.
    void Put(__m128i* out, __m128i s) const { _mm_storeu_si128(out, Mix(s, _mm_loadu_si128(out))); }

    __m128i Mix(__m128i s, __m128i d) const {
        if (!kColorize)
            return kAdditive ? _mm_adds_epu8(d, add_term_packed_x4(s)) : blend_normal_packed_x4(s, d);
        const __m128i zero = _mm_setzero_si128();
        const __m128i colour = _mm_set1_epi64x(mColour);
        const __m128i s_lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), colour));
        const __m128i s_hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), colour));
        if (kAdditive)
            return _mm_adds_epu8(d, _mm_packus_epi16(add_term_x2(s_lo), add_term_x2(s_hi)));
        return _mm_packus_epi16(blend_normal_x2(s_lo, _mm_unpacklo_epi8(d, zero)),
                                blend_normal_x2(s_hi, _mm_unpackhi_epi8(d, zero)));
    }
#endif

#if defined(VELMORA_WIDE_VECTORS)
    WIDE void WideSpan(uint32_t* dst, const uint32_t* src, int count) const {
        int i = 0;
        // Thirty-two pixels a step with one test for all, as in Span.
        for (; i + 32 <= count; i += 32) {
            const __m256i* in = reinterpret_cast<const __m256i*>(src + i);
            const __m256i s0 = _mm256_loadu_si256(in), s1 = _mm256_loadu_si256(in + 1);
            const __m256i s2 = _mm256_loadu_si256(in + 2), s3 = _mm256_loadu_si256(in + 3);
            const __m256i alpha_mask = _mm256_set1_epi32(int(0xFF000000u));
            __m256i* out = reinterpret_cast<__m256i*>(dst + i);
            if (kCopies && _mm256_testc_si256(_mm256_and_si256(_mm256_and_si256(s0, s1), _mm256_and_si256(s2, s3)),
                                              alpha_mask)) {
                _mm256_storeu_si256(out, s0);
                _mm256_storeu_si256(out + 1, s1);
                _mm256_storeu_si256(out + 2, s2);
                _mm256_storeu_si256(out + 3, s3);
            } else if (!_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(s0, s1), _mm256_or_si256(s2, s3)),
                                           alpha_mask)) {
                auto mix = [&](int k, __m256i s) WIDE {
                    if (kColorize)
                        WideGroup(dst + i + 8 * k, s);
                    else
                        _mm256_storeu_si256(out + k, WideMix(s, _mm256_loadu_si256(out + k)));
                };
                mix(0, s0);
                mix(1, s1);
                mix(2, s2);
                mix(3, s3);
            }
        }
        for (; i + 8 <= count; i += 8)
            WideGroup(dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
        if (i < count) {
            __m256i lanes = first_lanes(count - i);
            WideLast(dst + i, _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), lanes), lanes);
        }
    }

    WIDE void WideTranslucentSpan(uint32_t* dst, const uint32_t* src, int count) const {
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i* out = reinterpret_cast<__m256i*>(dst + i);
            _mm256_storeu_si256(out, WideMix(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)),
                                             _mm256_loadu_si256(out)));
        }
        if (i < count) {
            __m256i lanes = first_lanes(count - i);
            WideLast(dst + i, _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), lanes), lanes);
        }
    }

    // Eight pixels, with the same shortcuts as Group.
    WIDE void WideGroup(uint32_t* dst, __m256i s) const {
        const __m256i alpha_mask = _mm256_set1_epi32(int(0xFF000000u));
        if (_mm256_testz_si256(s, alpha_mask))
            return;
        __m256i* out = reinterpret_cast<__m256i*>(dst);
        if (kCopies && _mm256_testc_si256(s, alpha_mask))
            _mm256_storeu_si256(out, s);
        else
            _mm256_storeu_si256(out, WideMix(s, _mm256_loadu_si256(out)));
    }

    // The lanes of `lanes` only; the others are neither read nor written.
    WIDE void WideLast(uint32_t* dst, __m256i s, __m256i lanes) const {
        int* out = reinterpret_cast<int*>(dst);
        _mm256_maskstore_epi32(out, lanes, WideMix(s, _mm256_maskload_epi32(out, lanes)));
    }

    WIDE __m256i WideMix(__m256i s, __m256i d) const {
        if (kAdditive && !kColorize)
            return _mm256_adds_epu8(d, add_term_packed_x8(s));
        const __m256i zero = _mm256_setzero_si256();
        __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
        if (kColorize) {
            const __m256i colour = _mm256_set1_epi64x(mColour);
            s_lo = div255x16(_mm256_mullo_epi16(s_lo, colour));
            s_hi = div255x16(_mm256_mullo_epi16(s_hi, colour));
        }
        if (kAdditive)
            return _mm256_adds_epu8(d, _mm256_packus_epi16(add_term_x4(s_lo), add_term_x4(s_hi)));
        return _mm256_packus_epi16(blend_normal_x4(s_lo, _mm256_unpacklo_epi8(d, zero)),
                                   blend_normal_x4(s_hi, _mm256_unpackhi_epi8(d, zero)));
    }

    // Sixteen pixels a step, and opaque ones copied 64 at a time as in Span. In a long span the
    // pixels before the destination's next 64-byte boundary go first, under a lane mask, so that each
    // whole group stores into one cache line; the last short group goes under a mask too.
    WIDER void WiderSpan(uint32_t* dst, const uint32_t* src, int count) const {
        int i = count < 64 ? 0 : int(-reinterpret_cast<uintptr_t>(dst) & 63) / 4;
        if (i > 0)
            WiderLast(dst, src, i);
        for (; kCopies && i + 64 <= count; i += 64) {
            const __m512i s0 = _mm512_loadu_si512(src + i), s1 = _mm512_loadu_si512(src + i + 16);
            const __m512i s2 = _mm512_loadu_si512(src + i + 32), s3 = _mm512_loadu_si512(src + i + 48);
            const __m512i all = _mm512_and_si512(_mm512_ternarylogic_epi32(s0, s1, s2, 0x80), s3);   // s0 & s1 & s2
            const __mmask16 opaque = _mm512_cmpge_epu32_mask(all, _mm512_set1_epi32(int(0xFF000000u)));
            if (_kortestc_mask16_u8(opaque, opaque)) {
                _mm512_storeu_si512(dst + i, s0);
                _mm512_storeu_si512(dst + i + 16, s1);
                _mm512_storeu_si512(dst + i + 32, s2);
                _mm512_storeu_si512(dst + i + 48, s3);
            } else {
                WiderGroup(dst + i, s0);
                WiderGroup(dst + i + 16, s1);
                WiderGroup(dst + i + 32, s2);
                WiderGroup(dst + i + 48, s3);
            }
        }
        for (; i + 16 <= count; i += 16)
            WiderGroup(dst + i, _mm512_loadu_si512(src + i));
        if (i < count)
            WiderLast(dst + i, src + i, count - i);
    }

    // The first `n` pixels (0 < n < 16); the others are neither read nor written.
    WIDER void WiderLast(uint32_t* dst, const uint32_t* src, int n) const {
        const __mmask16 lanes = __mmask16((1u << n) - 1);
        __m512i s = _mm512_maskz_loadu_epi32(lanes, src);
        _mm512_mask_storeu_epi32(dst, lanes, WiderMix(s, _mm512_maskz_loadu_epi32(lanes, dst)));
    }

    // The pixels of `s` in `lanes`, with the shortcuts of WiderGroup when all sixteen are there.
    // Additive groups are mixed without a test: a transparent pixel adds nothing, and a test that
    // waits for the pixels costs more than the mix it saves.
    WIDER void WiderPut(uint32_t* dst, __m512i s, __mmask16 lanes) const {
        if (kAdditive)
            _mm512_mask_storeu_epi32(dst, lanes, WiderMix(s, _mm512_maskz_loadu_epi32(lanes, dst)));
        else if (lanes == __mmask16(0xFFFF))
            WiderGroup(dst, s);
        else if (_mm512_mask_cmpge_epu32_mask(lanes, s, _mm512_set1_epi32(0x01000000)))
            _mm512_mask_storeu_epi32(dst, lanes, WiderMix(s, _mm512_maskz_loadu_epi32(lanes, dst)));
    }

    // Sixteen pixels, with the same shortcuts as Group: an unsigned compare tells a transparent
    // pixel (below alpha 1) and an opaque one (alpha 255 and up).
    WIDER void WiderGroup(uint32_t* dst, __m512i s) const {
        if (kCopies && _mm512_cmpge_epu32_mask(s, _mm512_set1_epi32(int(0xFF000000u))) == __mmask16(0xFFFF))
            _mm512_storeu_si512(dst, s);
        else if (_mm512_cmpge_epu32_mask(s, _mm512_set1_epi32(0x01000000)))
            _mm512_storeu_si512(dst, WiderMix(s, _mm512_loadu_si512(dst)));
    }

    WIDER __m512i WiderMix(__m512i s, __m512i d) const {
        if (kAdditive && !kColorize)
            return _mm512_adds_epu8(d, add_term_packed_x16(s));
        if (kAdditive && kWhite)
            return _mm512_adds_epu8(d, white_add_term_x16(s, _mm512_set1_epi32(int((mTintGA >> 16) * 0x10001u)),
                                                          _mm512_set1_epi32(int(mColourBR)),
                                                          _mm512_set1_epi32(int(mPaint.mGreen) * 257)));
        if (kAdditive)
            return _mm512_adds_epu8(
                d, tinted_add_term_x16(s, _mm512_set1_epi32(int(mTintBR)), _mm512_set1_epi32(int(mTintGA))));
        const __m512i zero = _mm512_setzero_si512();
        __m512i s_lo = _mm512_unpacklo_epi8(s, zero), s_hi = _mm512_unpackhi_epi8(s, zero);
        if (kColorize) {
            const __m512i colour = _mm512_set1_epi64(mColour);
            s_lo = div255x32(_mm512_mullo_epi16(s_lo, colour));
            s_hi = div255x32(_mm512_mullo_epi16(s_hi, colour));
        }
        if (kAdditive)
            return _mm512_adds_epu8(d, _mm512_packus_epi16(add_term_x8(s_lo), add_term_x8(s_hi)));
        return _mm512_packus_epi16(blend_normal_x8(s_lo, _mm512_unpacklo_epi8(d, zero)),
                                   blend_normal_x8(s_hi, _mm512_unpackhi_epi8(d, zero)));
    }
#endif

private:
    static constexpr bool kCopies = !kAdditive && !kColorize;   // opaque pixels replace the destination

    // Two tint channels as t * 256 + 1 in the two 16-bit halves of a word, `low` in the low half.
    static uint32_t tint_lanes(uint32_t high, uint32_t low) { return (high * 256 + 1) << 16 | (low * 256 + 1); }

    Raster::Paint mPaint;
    long long mColour;   // the paint's colour in channel lanes
    uint32_t mTintBR, mTintGA;   // blue and red, green and alpha, for tinted_add_term_x16
    uint32_t mColourBR;          // blue and red * 257, for white_add_term_x16
};

// Whether the paint changes image pixels: an opaque white tint leaves every pixel as it is.
inline bool tints(const Raster::Paint& p) { return p.mColorize && (p.mRed & p.mGreen & p.mBlue & p.mAlpha) != 255; }

// Calls f with the blender for the paint; the choice is made once per draw, not per pixel.
// `white`: the image drawn is white wherever it shows.
template <typename F>
void with_blender(const Raster::Paint& p, F&& f, bool white = false) {
    const bool colorize = tints(p);
    if (p.mAdditive && colorize && white)
        f(Blender<true, true, true>(p));
    else if (p.mAdditive)
        colorize ? f(Blender<true, true>(p)) : f(Blender<true, false>(p));
    else
        colorize ? f(Blender<false, true>(p)) : f(Blender<false, false>(p));
}

// What the additive blend adds for one pixel: each colour times its alpha / 255, nothing to the alpha.
inline uint32_t add_term(uint32_t s) {
    const uint32_t a = s >> 24;
    return pack(0, div255(channel(s, 16) * a), div255(channel(s, 8) * a), div255(channel(s, 0) * a));
}

// The destination plus an additive term, each channel held at 255 (the term's alpha is 0).
inline uint32_t add_saturated(uint32_t d, uint32_t t) {
    auto add = [&](int shift) { return std::min(255u, channel(d, shift) + channel(t, shift)); };
    return pack(d >> 24, add(16), add(8), add(0));
}

// An image's additive terms, `count` pixels from `src` into `out`, four at a time, from pixel `i` on.
void terms_from(const uint32_t* src, uint32_t* out, size_t count, size_t i) {
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         add_term_packed_x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
#endif
    for (; i < count; ++i)
        out[i] = add_term(src[i]);
}

// Terms added to the destination, four pixels at a time: the whole additive blit of an untinted
// image once its terms are made.
void add_span(uint32_t* dst, const uint32_t* terms, int count) {
    by_fours(count, [&](int k) {
#if defined(__SSE2__)
        __m128i* out = reinterpret_cast<__m128i*>(dst + k);
        _mm_storeu_si128(out, _mm_adds_epu8(_mm_loadu_si128(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms + k))));
#endif
    }, [&](int k) { dst[k] = add_saturated(dst[k], terms[k]); });
}

#if defined(VELMORA_WIDE_VECTORS)
WIDE size_t wide_terms(const uint32_t* src, uint32_t* out, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            add_term_packed_x8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))));
    return i;
}

WIDER size_t wider_terms(const uint32_t* src, uint32_t* out, size_t count) {
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(out + i, add_term_packed_x16(_mm512_loadu_si512(src + i)));
    return i;
}

// add_span eight pixels at a time. In a long span the pixels before the destination's next 32-byte
// boundary go first, so that no group's load or store crosses a cache line; they and the last
// short group go under a lane mask.
WIDE void wide_add_span(uint32_t* dst, const uint32_t* terms, int count) {
    auto part = [&](int from, int n) WIDE {
        const __m256i lanes = first_lanes(n);
        int* out = reinterpret_cast<int*>(dst + from);
        const __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(terms + from), lanes);
        _mm256_maskstore_epi32(out, lanes, _mm256_adds_epu8(_mm256_maskload_epi32(out, lanes), t));
    };
    int i = count < 32 ? 0 : int(-reinterpret_cast<uintptr_t>(dst) & 31) / 4;
    if (i > 0)
        part(0, i);
    for (; i + 8 <= count; i += 8) {
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(out, _mm256_adds_epu8(_mm256_loadu_si256(out),
                                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(terms + i))));
    }
    if (i < count)
        part(i, count - i);
}

// add_span sixteen pixels at a time; in a long span the pixels before the destination's next
// 64-byte boundary go first, so that each whole group stores into one cache line.
WIDER void wider_add_span(uint32_t* dst, const uint32_t* terms, int count) {
    auto part = [&](int from, int n) WIDER {
        const __mmask16 lanes = __mmask16((1u << n) - 1);
        const __m512i t = _mm512_maskz_loadu_epi32(lanes, terms + from);
        _mm512_mask_storeu_epi32(dst + from, lanes, _mm512_adds_epu8(_mm512_maskz_loadu_epi32(lanes, dst + from), t));
    };
    int i = count < 64 ? 0 : int(-reinterpret_cast<uintptr_t>(dst) & 63) / 4;
    if (i > 0)
        part(0, i);
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(dst + i, _mm512_adds_epu8(_mm512_loadu_si512(dst + i), _mm512_loadu_si512(terms + i)));
    if (i < count)
        part(i, count - i);
}
#endif

template <bool kAdditive>
void fill_span(uint32_t* dst, int count, uint32_t solid) {
    const uint32_t a = solid >> 24;
    if (a == 0)
        return;
    if (!kAdditive && a == 255) {
        std::fill(dst, dst + count, solid);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(solid)), zero);
    if (kAdditive) {
        const __m128i add = _mm_packus_epi16(add_term_x2(s), add_term_x2(s));
        for (; i + 4 <= count; i += 4) {
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(out, _mm_adds_epu8(_mm_loadu_si128(out), add));
        }
    } else {
        // The source half of the normal blend is the same for every pixel.
        const __m128i sa = alphas(s);
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
        const __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, _mm_set1_epi64x(kAlphaLane)), sa),
                                        _mm_set1_epi64x(kRoundLanes));
        for (; i + 4 <= count; i += 4) {
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            __m128i d = _mm_loadu_si128(out);
            __m128i lo = div255x8(_mm_add_epi16(k, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia)));
            __m128i hi = div255x8(_mm_add_epi16(k, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia)));
            _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < count; ++i)
        dst[i] = kAdditive ? blend_add(dst[i], solid) : blend_normal(dst[i], solid);
}

// Half-open pixel bounds of a box inside the clip.
struct Box {
    int x0, y0, x1, y1;
};

// The part of (x, y, width, height) inside `clip`; false when nothing is left.
bool clip_box(const Rect& clip, int64_t x, int64_t y, int64_t width, int64_t height, Box& box) {
    Rect r = Raster::ClipTo(clip, x, y, width, height);
    if (r.IsEmpty())
        return false;
    box = {r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight};
    return true;
}

// floor((2i + 1) * len / (2 * count)) for i = first, first + 1, ...: the source pixel under each
// destination pixel centre when `len` source pixels stretch over `count`; exact, and without a
// division per step.
class CentreStep {
public:
    CentreStep(int64_t len, int64_t count, int64_t first)
        : mDen(2 * count), mQStep(2 * len / mDen), mRStep(2 * len % mDen) {
        // In 64 bits where the product fits, as it does for every image drawn on a screen: the
        // 128-bit division is a library call, many times slower, and a particle draw makes two.
        const int64_t odd = 2 * first + 1;
        if (odd < (int64_t(1) << 31) && len < (int64_t(1) << 31)) {
            mQ = odd * len / mDen;
            mR = odd * len % mDen;
            return;
        }
        __int128 num = __int128(odd) * len;
        mQ = int64_t(num / mDen);
        mR = int64_t(num % mDen);
    }
    int64_t Next() {
        int64_t q = mQ;
        mQ += mQStep;
        mR += mRStep;
        if (mR >= mDen) {
            mR -= mDen;
            ++mQ;
        }
        return q;
    }

private:
    int64_t mDen, mQStep, mRStep, mQ = 0, mR = 0;
};

// The steps i of a row at which p0 + i * step lies in [p_min, p_max] (fixed point), as bounds on i
// for an estimate of the row's run.
class StepBounds {
public:
    StepBounds(int64_t step, int64_t p_min, int64_t p_max)
        : mStill(step == 0), mMin(p_min), mMax(p_max), mInv(step ? 1.0 / double(step) : 0.0),
          mFirst(double(step > 0 ? p_min : p_max)), mLast(double(step > 0 ? p_max : p_min)) {}

    // Narrows [first, last] for a row that starts at p0; false when no step of the row is inside.
    bool Narrow(int64_t p0, double& first, double& last) const {
        if (mStill)
            return p0 >= mMin && p0 <= mMax;
        const double p = double(p0);
        first = std::max(first, (mFirst - p) * mInv);
        last = std::min(last, (mLast - p) * mInv);
        return true;
    }

private:
    bool mStill;
    int64_t mMin, mMax;
    double mInv, mFirst, mLast;
};

// A buffer of the thread's that keeps its memory from draw to draw; `kUse` tells apart buffers of one type.
template <typename T, int kUse = 0>
std::vector<T>& scratch() {
    thread_local std::vector<T> buffer;
    return buffer;
}

constexpr int kFracBits = 16;                 // fixed point of mapped source positions
constexpr double kFracOne = double(1 << kFracBits);
constexpr double kRowOne = 4294967296.0;      // fixed point of a row's first position
constexpr double kFarAway = 536870912.0;      // 2^29 pixels: beyond any image
constexpr double kStepLimit = 1024.0;         // source pixels per destination pixel; beyond, nothing is drawn
constexpr int kSmallImage = 32767;            // sides up to this index through 16-bit lanes
constexpr int64_t kLaneLimit = int64_t(1) << 30;  // fixed-point positions that 32-bit lanes hold with room

// floor(x) for |x| < 2^62, without a library call.
inline int64_t floor_int(double x) {
    int64_t t = int64_t(x);
    return t - (double(t) > x);
}

// The steps [i0, i1] of a row of `count` pixels that an estimate [first, last] of its run covers,
// widened by a step each way against rounding.
inline std::pair<int64_t, int64_t> widened_run(double first, double last, int count) {
    return {std::max<int64_t>(-floor_int(-first) - 1, 0), std::min<int64_t>(floor_int(last) + 1, count - 1)};
}

// A run of destination pixels along a row and where it starts in the image: position (pu, pv) in
// fixed point, stepping by (du, dv) per pixel. Samples outside the window are left out, so the run
// may be a little longer than the part that shows.
struct Walk {
    uint32_t* out;
    int count;
    int64_t pu, pv, du, dv;
};

// The image of a Map: its pixels, row length and the window in fixed point (inclusive bounds).
struct Source {
    const uint32_t* bits;
    int stride;
    int64_t u_min, u_max, v_min, v_max;

    bool Inside(int64_t pu, int64_t pv) const { return pu >= u_min && pu <= u_max && pv >= v_min && pv <= v_max; }
    uint32_t At(int64_t pu, int64_t pv) const { return bits[(pv >> kFracBits) * stride + (pu >> kFracBits)]; }
};

// The tables of a map that only scales the image (perhaps flipping it upside down): every row starts
// at the same source column and steps through the same columns, so `cols` holds the source column
// of each step of `row` whose sample lies in the window, and the run of them is returned as
// [from, to). The run is narrowed as the general walk narrows each row, so every pixel takes the
// sample it would take there.
std::pair<int, int> unturned_tables(const Source& src, const StepBounds& along_u, const Walk& row,
                                    std::vector<int>& cols) {
    double first = 0, last = row.count - 1;
    along_u.Narrow(row.pu, first, last);
    if (!(first <= last + 2))
        return {0, 0};
    const auto [i0, i1] = widened_run(first, last, row.count);
    cols.resize(size_t(row.count));
    int from = row.count, to = 0;
    for (int64_t k = i0; k <= i1; ++k) {
        const int64_t pu = row.pu + k * row.du;
        if (pu >= src.u_min && pu <= src.u_max) {
            cols[size_t(k)] = int(pu >> kFracBits);
            from = std::min(from, int(k));
            to = int(k) + 1;
        }
    }
    return {from, to};
}

// The source row of each destination row of such a map from the first row's position on, -1 where
// it falls outside the window.
void unturned_rows(const Source& src, int64_t start_v, int64_t row_v, std::vector<int64_t>& rows) {
    for (int64_t& r : rows) {
        const int64_t pv = start_v >> (32 - kFracBits);
        r = pv >= src.v_min && pv <= src.v_max ? pv >> kFracBits : -1;
        start_v += row_v;
    }
}

// One pixel at a time, each sample checked.
template <typename B>
void sample_pixels(const B& blender, const Source& src, const Walk& w, int from) {
    int64_t pu = w.pu + from * w.du, pv = w.pv + from * w.dv;
    for (int k = from; k < w.count; ++k, pu += w.du, pv += w.dv)
        if (src.Inside(pu, pv))
            blender.Pixel(w.out + k, src.At(pu, pv));
}

#if defined(__SSE2__)
// Four samples at a time for runs whose positions fit 32-bit lanes and whose image sides fit 15
// bits: the addresses are formed at once, x + y * stride by one multiply-add of 16-bit halves, and
// lanes outside the window read pixel 0 and count as transparent.
template <typename B>
void sample_row(const B& blender, const Source& src, const Walk& w) {
    __m128i vu = _mm_add_epi32(_mm_set1_epi32(int(w.pu)), _mm_set_epi32(int(3 * w.du), int(2 * w.du), int(w.du), 0));
    __m128i vv = _mm_add_epi32(_mm_set1_epi32(int(w.pv)), _mm_set_epi32(int(3 * w.dv), int(2 * w.dv), int(w.dv), 0));
    const __m128i step_u = _mm_set1_epi32(int(4 * w.du)), step_v = _mm_set1_epi32(int(4 * w.dv));
    const __m128i below_u = _mm_set1_epi32(int(src.u_min - 1)), above_u = _mm_set1_epi32(int(src.u_max + 1));
    const __m128i below_v = _mm_set1_epi32(int(src.v_min - 1)), above_v = _mm_set1_epi32(int(src.v_max + 1));
    const __m128i high = _mm_set1_epi32(int(0xFFFF0000u)), weights = _mm_set1_epi32(src.stride << 16 | 1);
    int k = 0;
    for (; k + 4 <= w.count; k += 4) {
        __m128i in = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(vu, below_u), _mm_cmpgt_epi32(above_u, vu)),
                                   _mm_and_si128(_mm_cmpgt_epi32(vv, below_v), _mm_cmpgt_epi32(above_v, vv)));
        __m128i at = _mm_madd_epi16(_mm_or_si128(_mm_and_si128(vv, high), _mm_srli_epi32(vu, 16)), weights);
        at = _mm_and_si128(at, in);
        auto fetch = [&](__m128i lane) { return _mm_cvtsi32_si128(int(src.bits[uint32_t(_mm_cvtsi128_si32(lane))])); };
        __m128i p01 = _mm_unpacklo_epi32(fetch(at), fetch(_mm_shuffle_epi32(at, 0x55)));
        __m128i p23 = _mm_unpacklo_epi32(fetch(_mm_shuffle_epi32(at, 0xAA)), fetch(_mm_shuffle_epi32(at, 0xFF)));
        blender.Group(w.out + k, _mm_and_si128(_mm_unpacklo_epi64(p01, p23), in));
        vu = _mm_add_epi32(vu, step_u);
        vv = _mm_add_epi32(vv, step_v);
    }
    sample_pixels(blender, src, w, k);
}
#endif

#if defined(VELMORA_WIDE_VECTORS)
// sample_row eight samples at a time by masked gathers; the row's last short group is also
// written under a lane mask.
template <typename B>
WIDE void wide_sample_row(const B& blender, const Source& src, const Walk& w) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    auto start = [&](int64_t p, int64_t d) WIDE {
        return _mm256_add_epi32(_mm256_set1_epi32(int(p)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(d))));
    };
    __m256i vu = start(w.pu, w.du), vv = start(w.pv, w.dv);
    const __m256i step_u = _mm256_set1_epi32(int(8 * w.du)), step_v = _mm256_set1_epi32(int(8 * w.dv));
    const __m256i below_u = _mm256_set1_epi32(int(src.u_min - 1)), above_u = _mm256_set1_epi32(int(src.u_max + 1));
    const __m256i below_v = _mm256_set1_epi32(int(src.v_min - 1)), above_v = _mm256_set1_epi32(int(src.v_max + 1));
    const __m256i high = _mm256_set1_epi32(int(0xFFFF0000u)), weights = _mm256_set1_epi32(src.stride << 16 | 1);
    auto in_window = [&]() WIDE {
        return _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(vu, below_u), _mm256_cmpgt_epi32(above_u, vu)),
                                _mm256_and_si256(_mm256_cmpgt_epi32(vv, below_v), _mm256_cmpgt_epi32(above_v, vv)));
    };
    auto address = [&]() WIDE {
        return _mm256_madd_epi16(_mm256_or_si256(_mm256_and_si256(vv, high), _mm256_srli_epi32(vu, 16)), weights);
    };
    const int* bits = reinterpret_cast<const int*>(src.bits);
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 8 <= w.count; k += 8) {
        blender.WideGroup(w.out + k, _mm256_mask_i32gather_epi32(zero, bits, address(), in_window(), 4));
        vu = _mm256_add_epi32(vu, step_u);
        vv = _mm256_add_epi32(vv, step_v);
    }
    if (k < w.count) {
        __m256i last = first_lanes(w.count - k);
        __m256i s = _mm256_mask_i32gather_epi32(zero, bits, address(), _mm256_and_si256(in_window(), last), 4);
        blender.WideLast(w.out + k, s, last);
    }
}
#endif

#if defined(VELMORA_WIDE_VECTORS)
// sample_row sixteen samples at a time by masked gathers, mixed in the register; the row's last
// short group goes under a lane mask.
template <typename B>
WIDER void wider_sample_row(const B& blender, const Source& src, const Walk& w) {
    const B mix = blender;   // a copy of its own, which the stores cannot touch
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    auto start = [&](int64_t p, int64_t d) WIDER {
        return _mm512_add_epi32(_mm512_set1_epi32(int(p)), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(int(d))));
    };
    __m512i vu = start(w.pu, w.du), vv = start(w.pv, w.dv);
    const __m512i step_u = _mm512_set1_epi32(int(16 * w.du)), step_v = _mm512_set1_epi32(int(16 * w.dv));
    const __m512i below_u = _mm512_set1_epi32(int(src.u_min - 1)), above_u = _mm512_set1_epi32(int(src.u_max + 1));
    const __m512i below_v = _mm512_set1_epi32(int(src.v_min - 1)), above_v = _mm512_set1_epi32(int(src.v_max + 1));
    const __m512i high = _mm512_set1_epi32(int(0xFFFF0000u)), weights = _mm512_set1_epi32(src.stride << 16 | 1);
    const int* bits = reinterpret_cast<const int*>(src.bits);
    for (int k = 0; k < w.count; k += 16) {
        const __mmask16 run = w.count - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (w.count - k)) - 1);
        const __mmask16 in = _mm512_mask_cmpgt_epi32_mask(_mm512_cmpgt_epi32_mask(vu, below_u), above_u, vu) &
                             _mm512_mask_cmpgt_epi32_mask(_mm512_cmpgt_epi32_mask(vv, below_v), above_v, vv) & run;
        // (The masked shift, where the plain one makes GCC warn of an undefined source.)
        const __m512i row_col = _mm512_or_si512(_mm512_and_si512(vv, high), _mm512_maskz_srli_epi32(0xFFFF, vu, 16));
        const __m512i at = _mm512_madd_epi16(row_col, weights);
        mix.WiderPut(w.out + k, _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), in, at, bits, 4), run);
        vu = _mm512_add_epi32(vu, step_u);
        vv = _mm512_add_epi32(vv, step_v);
    }
}
#endif

// Mixes a span in with the widest kernels in force.
template <typename B>
void blend_span(const B& blender, uint32_t* dst, const uint32_t* src, int count) {
#if defined(VELMORA_WIDE_VECTORS)
    if (vector_width() == 16)
        return blender.WiderSpan(dst, src, count);
    if (vector_width() == 8)
        return blender.WideSpan(dst, src, count);
#endif
    blender.Span(dst, src, count);
}

#if defined(VELMORA_WIDE_VECTORS)
// The columns of a stretch in groups of sixteen destination pixels, worked out once for all its
// rows. Where a group's source columns lie within 32 pixels of its first, which they do for every
// stretch that at most halves the image, two loads from that column and one permute pick them (the
// loads stop at the row's end, so nothing past the image is read); farther apart, a gather does.
class WiderColumns {
public:
    // `cols` (never decreasing, inside rows of `width` pixels) for `count` destination pixels.
    WIDER WiderColumns(const int* cols, int count, int width)
        : mCount(count), mGroups(scratch<Group>()), mPicks(scratch<int, 1>()) {
        mGroups.resize(size_t((count + 15) / 16));
        mPicks.assign(mGroups.size() * 16, 0);
        for (size_t j = 0; j < mGroups.size(); ++j) {
            const int k = int(j) * 16, m = std::min(16, count - k), from = cols[k];
            Group& g = mGroups[j];
            g.lanes = lanes_below(m);
            g.gather = cols[k + m - 1] - from >= 32;
            g.from = g.gather ? 0 : from;
            const int left = width - g.from;   // pixels from the group's column to the row's end
            g.low = g.gather ? 0 : lanes_below(left);
            g.high = g.gather || cols[k + m - 1] - from < 16 ? 0 : lanes_below(left - 16);
            for (int l = 0; l < m; ++l)
                mPicks[size_t(k + l)] = cols[k + l] - g.from;
        }
    }

    // Mixes the picked pixels of one source row into the destination row.
    template <typename B>
    WIDER void Row(const B& blender, const uint32_t* line, uint32_t* dst) const {
        // Copies of their own, which the stores into the destination cannot touch, so that the
        // paint's constants and the table stay in registers along the row.
        const B mix = blender;
        const Group* groups = mGroups.data();
        const int* picks = mPicks.data();
        const int count = mCount;
        for (int k = 0; k < count; k += 16) {
            const Group& g = groups[k / 16];
            const __m512i at = _mm512_loadu_si512(picks + k);
            __m512i s;
            if (g.gather) {
                s = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), g.lanes, at, line, 4);
            } else {
                const __m512i a = _mm512_maskz_loadu_epi32(g.low, line + g.from);
                const __m512i b = _mm512_maskz_loadu_epi32(g.high, line + g.from + 16);
                s = _mm512_permutex2var_epi32(a, at, b);
            }
            mix.WiderPut(dst + k, s, g.lanes);
        }
    }

private:
    struct Group {
        int from;                     // the source column the picks count from
        __mmask16 lanes, low, high;   // the lanes of the group, and those each load fills
        bool gather;
    };

    // Lanes below n, all sixteen from 16 up.
    static __mmask16 lanes_below(int n) { return n >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << std::max(n, 0)) - 1); }

    int mCount;
    std::vector<Group>& mGroups;
    std::vector<int>& mPicks;   // sixteen per group
};
#endif

} // namespace

Rect Raster::ClipTo(const Rect& bounds, int64_t x, int64_t y, int64_t width, int64_t height) {
    int64_t x0 = std::max<int64_t>(x, bounds.mX), y0 = std::max<int64_t>(y, bounds.mY);
    int64_t x1 = std::min<int64_t>(x + std::max<int64_t>(width, 0), int64_t(bounds.mX) + bounds.mWidth);
    int64_t y1 = std::min<int64_t>(y + std::max<int64_t>(height, 0), int64_t(bounds.mY) + bounds.mHeight);
    if (x1 <= x0 || y1 <= y0)
        return Rect(bounds.mX, bounds.mY, 0, 0);
    return Rect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

Raster::Raster(MemoryImage& dest, const Rect& clip, const Paint& paint)
    : mDest(&dest), mBits(dest.GetBits()), mStride(dest.GetWidth()), mPaint(paint),
      mSolid(pack(paint.mAlpha, paint.mRed, paint.mGreen, paint.mBlue)) {
    Rect bounds(0, 0, dest.GetWidth(), dest.GetHeight());
    mClip = mBits ? ClipTo(bounds, clip.mX, clip.mY, clip.mWidth, clip.mHeight) : Rect();
    mRowTop = mClip.mY;
    mRowBottom = mClip.mY + mClip.mHeight;
}

void Raster::LimitRows(int top, int bottom) {
    mRowTop = std::max(top, mClip.mY);
    mRowBottom = std::max(mRowTop, std::min(bottom, mClip.mY + mClip.mHeight));
}

void Raster::PrepareSource(const MemoryImage& image, bool blit) const {
    if (blit && !tints(mPaint) && &image != mDest)
        mPaint.mAdditive ? void(image.GetAdditiveBits()) : void(image.GetAlphaRange());
    else if (!blit && mPaint.mAdditive)
        image.IsWhite();
}

void Raster::AdditiveTerms(const uint32_t* src, uint32_t* out, size_t count) {
    size_t i = 0;
#if defined(VELMORA_WIDE_VECTORS)
    if (vector_width() == 16)
        i = wider_terms(src, out, count);
    else if (vector_width() == 8)
        i = wide_terms(src, out, count);
#endif
    terms_from(src, out, count, i);
}

void Raster::AlphaRange(const uint32_t* bits, size_t count, uint8_t& low, uint8_t& high) {
    uint32_t lo = 255, hi = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Byte minima and maxima of sixteen pixels a step; the alpha bytes are read out at the end.
    __m128i min = _mm_set1_epi8(-1), max = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(bits + i);
        const __m128i s0 = _mm_loadu_si128(in), s1 = _mm_loadu_si128(in + 1);
        const __m128i s2 = _mm_loadu_si128(in + 2), s3 = _mm_loadu_si128(in + 3);
        min = _mm_min_epu8(min, _mm_min_epu8(_mm_min_epu8(s0, s1), _mm_min_epu8(s2, s3)));
        max = _mm_max_epu8(max, _mm_max_epu8(_mm_max_epu8(s0, s1), _mm_max_epu8(s2, s3)));
    }
    alignas(16) uint32_t mins[4], maxs[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(mins), min);
    _mm_store_si128(reinterpret_cast<__m128i*>(maxs), max);
    for (int k = 0; k < 4; ++k)
        lo = std::min(lo, mins[k] >> 24), hi = std::max(hi, maxs[k] >> 24);
#endif
    for (; i < count; ++i)
        lo = std::min(lo, bits[i] >> 24), hi = std::max(hi, bits[i] >> 24);
    low = uint8_t(lo);
    high = uint8_t(hi);
}

void Raster::AddSpan(uint32_t* dst, const uint32_t* terms, int count) const {
#if defined(VELMORA_WIDE_VECTORS)
    if (vector_width() == 16)
        return wider_add_span(dst, terms, count);
    if (vector_width() == 8)
        return wide_add_span(dst, terms, count);
#endif
    add_span(dst, terms, count);
}

void Raster::BlendSpan(uint32_t* dst, const uint32_t* src, int count, bool translucent) const {
    with_blender(mPaint, [&](const auto& blender) {
        // Sixteen-pixel kernels look for shortcuts only where they save the most (copies).
#if defined(VELMORA_WIDE_VECTORS)
        if (translucent && vector_width() == 8)
            return blender.WideTranslucentSpan(dst, src, count);
#endif
        if (translucent && vector_width() == 4)
            return blender.TranslucentSpan(dst, src, count);
        blend_span(blender, dst, src, count);
    });
}

int Raster::SetVectorWidth(int pixels) {
    vector_width() = cpu_vector_width() >= 16 && pixels >= 16 ? 16 : cpu_vector_width() >= 8 && pixels >= 8 ? 8 : 4;
    return vector_width();
}

void Raster::FillSpan(uint32_t* dst, int count) const {
    mPaint.mAdditive ? fill_span<true>(dst, count, mSolid) : fill_span<false>(dst, count, mSolid);
}

void Raster::Fill(int64_t x, int64_t y, int64_t width, int64_t height) {
    Box b;
    if (!clip_box(mClip, x, y, width, height, b))
        return;
    for (int py = std::max(b.y0, mRowTop); py < std::min(b.y1, mRowBottom); ++py)
        FillSpan(Row(py) + b.x0, b.x1 - b.x0);
}

void Raster::Blit(const MemoryImage& image, const Rect& src, int64_t x, int64_t y) {
    Rect s = ClipTo(Rect(0, 0, image.GetWidth(), image.GetHeight()), src.mX, src.mY, src.mWidth, src.mHeight);
    const uint32_t* bits = image.GetBits();
    if (s.IsEmpty() || !bits)
        return;
    x += int64_t(s.mX) - src.mX;
    y += int64_t(s.mY) - src.mY;
    Box b;
    if (!clip_box(mClip, x, y, s.mWidth, s.mHeight, b))
        return;
    // An untinted image goes in by what the image keeps about its pixels: additively as its terms
    // added, opaque as a copy of its rows. An image drawn into itself is mixed pixel by pixel, as
    // what it keeps would not follow the pixels it changes on the way.
    // One with neither transparent nor opaque pixels is mixed without looking for either.
    enum class Way { Mix, MixTranslucent, Add, Copy } way = Way::Mix;
    if (!tints(mPaint) && &image != mDest) {
        if (mPaint.mAdditive)
            way = Way::Add, bits = image.GetAdditiveBits();
        else if (const MemoryImage::AlphaRange alphas = image.GetAlphaRange(); alphas.low == 255)
            way = Way::Copy;
        else if (alphas.low > 0 && alphas.high < 255)
            way = Way::MixTranslucent;
    }
    auto span = [&](uint32_t* dst, const uint32_t* from, int count) {
        if (way == Way::Add)
            AddSpan(dst, from, count);
        else if (way == Way::Copy)
            std::memcpy(dst, from, size_t(count) * sizeof(uint32_t));
        else
            BlendSpan(dst, from, count, way == Way::MixTranslucent);
    };
    const int width = b.x1 - b.x0;
    const int y0 = std::max(b.y0, mRowTop), y1 = std::min(b.y1, mRowBottom);
    if (y0 >= y1)
        return;
    const uint32_t* row = bits + int64_t(s.mY + (y0 - y)) * image.GetWidth() + s.mX + (b.x0 - x);
    // Whole rows of an image as wide as the destination follow each other in both: one span.
    if (width == image.GetWidth() && width == mStride && int64_t(width) * (y1 - y0) <= std::numeric_limits<int>::max())
        return span(Row(y0) + b.x0, row, width * (y1 - y0));
    for (int py = y0; py < y1; ++py, row += image.GetWidth())
        span(Row(py) + b.x0, row, width);
}

void Raster::Stretch(const MemoryImage& image, const Rect& src, int64_t x, int64_t y, int64_t width,
                     int64_t height) {
    // Drawn at its own size (as the interface's labels are), the part is copied pixel for pixel.
    if (width == src.mWidth && height == src.mHeight)
        return Blit(image, src, x, y);
    const uint32_t* bits = image.GetBits();
    Box b;
    if (!bits || src.mWidth <= 0 || src.mHeight <= 0 || !clip_box(mClip, x, y, width, height, b))
        return;
    const int iw = image.GetWidth(), ih = image.GetHeight();

    // The source column of each destination column never decreases, so the ones that fall inside
    // the image form one run [first, last).
    std::vector<int>& cols = scratch<int>();
    cols.resize(size_t(b.x1 - b.x0));
    int first = int(cols.size()), last = 0;
    CentreStep sx(src.mWidth, width, b.x0 - x);
    for (int k = 0; k < int(cols.size()); ++k) {
        int64_t c = src.mX + sx.Next();
        if (c >= 0 && c < iw) {
            cols[size_t(k)] = int(c);
            first = std::min(first, k);
            last = k + 1;
        }
    }
    if (first >= last)
        return;
    std::vector<int64_t>& rows = scratch<int64_t>();
    rows.resize(size_t(b.y1 - b.y0));
    CentreStep sy(src.mHeight, height, b.y0 - y);
    for (int64_t& r : rows) {
        r = src.mY + sy.Next();
        if (r >= ih)
            r = -1;
    }
    MixTables(image, cols.data(), first, last, b.x0, b.y0, rows.data(), int(rows.size()));
}

void Raster::MixTables(const MemoryImage& image, const int* cols, int first, int last, int x0, int y0,
                       const int64_t* rows, int row_count) {
    const uint32_t* bits = image.GetBits();
    const int iw = image.GetWidth();
    const int y1 = std::min(y0 + row_count, mRowBottom);
    const int top = std::max(y0, mRowTop);
    with_blender(mPaint, [&](const auto& blender) {
#if defined(VELMORA_WIDE_VECTORS)
        // Sixteen-pixel kernels pick each group of a row's pixels into a register and mix it there.
        if (vector_width() == 16) {
            const WiderColumns columns(cols + first, last - first, iw);
            for (int py = top; py < y1; ++py)
                if (const int64_t r = rows[py - y0]; r >= 0)
                    columns.Row(blender, bits + r * iw, Row(py) + x0 + first);
            return;
        }
#endif
        std::vector<uint32_t>& row = scratch<uint32_t>();
        row.resize(size_t(last - first));
        int64_t gathered = -1;   // the source row now in `row`
        for (int py = top; py < y1; ++py) {
            const int64_t r = rows[py - y0];
            if (r < 0)
                continue;
            if (r != gathered) {
                const uint32_t* line = bits + r * iw;
                for (int k = first; k < last; ++k)
                    row[size_t(k - first)] = line[cols[k]];
                gathered = r;
            }
            blend_span(blender, Row(py) + x0 + first, row.data(), last - first);
        }
    }, mPaint.mAdditive && image.IsWhite());
}

void Raster::Map(const MemoryImage& image, const Rect& src, const Affine& f) {
    const uint32_t* bits = image.GetBits();
    const int iw = image.GetWidth(), ih = image.GetHeight();
    Rect win = ClipTo(Rect(0, 0, iw, ih), src.mX, src.mY, src.mWidth, src.mHeight);
    if (!bits || win.IsEmpty() || mClip.IsEmpty())
        return;
    const double det = f.mXu * f.mYv - f.mXv * f.mYu;
    if (!std::isfinite(det) || !(std::fabs(det) > 1e-12))
        return;
    // The inverse: destination point (relative to the map's offset) to image coordinates.
    const double u_x = f.mYv / det, u_y = -f.mXv / det, v_x = -f.mYu / det, v_y = f.mXu / det;

    // Destination box of the window's corners, cut to the clip.
    double min_x = std::numeric_limits<double>::infinity(), max_x = -min_x, min_y = min_x, max_y = -min_x;
    for (int corner = 0; corner < 4; ++corner) {
        double u = win.mX + ((corner & 1) ? win.mWidth : 0), v = win.mY + ((corner & 2) ? win.mHeight : 0);
        double px = f.mXu * u + f.mXv * v + f.mX0, py = f.mYu * u + f.mYv * v + f.mY0;
        min_x = std::min(min_x, px), max_x = std::max(max_x, px);
        min_y = std::min(min_y, py), max_y = std::max(max_y, py);
    }
    if (!(std::isfinite(min_x) && std::isfinite(max_x) && std::isfinite(min_y) && std::isfinite(max_y)))
        return;
    const double bx0 = std::max(std::floor(min_x), double(mClip.mX));
    const double bx1 = std::min(std::ceil(max_x), double(mClip.mX) + mClip.mWidth);
    const double by0 = std::max(std::floor(min_y), double(mClip.mY));
    const double by1 = std::min(std::ceil(max_y), double(mClip.mY) + mClip.mHeight);
    if (!(bx0 < bx1 && by0 < by1) || !(std::fabs(u_x) < kStepLimit && std::fabs(v_x) < kStepLimit))
        return;
    const int x0 = int(bx0), count = int(bx1) - x0;

    // Where the box's corner pixels sample the image: every pixel of the box lies between them.
    double extent = 0;
    for (double x : {bx0 + 0.5, bx1 - 0.5})
        for (double y : {by0 + 0.5, by1 - 0.5})
            extent = std::max({extent, std::fabs(u_x * (x - f.mX0) + u_y * (y - f.mY0)),
                               std::fabs(v_x * (x - f.mX0) + v_y * (y - f.mY0))});
    if (!(extent < kFarAway) || !(std::fabs(u_y) < kStepLimit && std::fabs(v_y) < kStepLimit))
        return;

    const int64_t du = std::llround(u_x * kFracOne), dv = std::llround(v_x * kFracOne);
    const int64_t u_min = int64_t(win.mX) << kFracBits, u_max = (int64_t(win.mX + win.mWidth) << kFracBits) - 1;
    const int64_t v_min = int64_t(win.mY) << kFracBits, v_max = (int64_t(win.mY + win.mHeight) << kFracBits) - 1;
    const StepBounds along_u(du, u_min, u_max), along_v(dv, v_min, v_max);
    const Source source{bits, iw, u_min, u_max, v_min, v_max};
    // The vector samplers need small images and every position of the box in 32-bit lanes.
    const bool lanes = iw <= kSmallImage && ih <= kSmallImage && extent * kFracOne < double(kLaneLimit);
    [[maybe_unused]] const int wide = vector_width();

    // Each row's first position, kept to 2^-32 of a pixel so that rows do not drift.
    const double dx = x0 + 0.5 - f.mX0, dy = by0 + 0.5 - f.mY0;
    const int64_t row_u = std::llround(u_y * kRowOne), row_v = std::llround(v_y * kRowOne);
    int64_t start_u = std::llround((u_x * dx + u_y * dy) * kRowOne);
    int64_t start_v = std::llround((v_x * dx + v_y * dy) * kRowOne);
    // An image only scaled (the particles that do not spin) is mixed by tables as a stretch is,
    // without a gather for every sixteen pixels.
    if (du > 0 && dv == 0 && row_u == 0) {
        std::vector<int>& cols = scratch<int>();
        std::vector<int64_t>& rows = scratch<int64_t>();
        rows.resize(size_t(by1 - by0));
        const Walk first_row{nullptr, count, start_u >> (32 - kFracBits), 0, du, 0};
        const auto [from, to] = unturned_tables(source, along_u, first_row, cols);
        if (from < to) {
            unturned_rows(source, start_v, row_v, rows);
            MixTables(image, cols.data(), from, to, x0, int(by0), rows.data(), int(rows.size()));
        }
        return;
    }

    with_blender(mPaint, [&](const auto& blender) {
        for (int py = int(by0); py < std::min(int(by1), mRowBottom); ++py, start_u += row_u, start_v += row_v) {
            if (py < mRowTop)
                continue;
            const int64_t u0 = start_u >> (32 - kFracBits), v0 = start_v >> (32 - kFracBits);
            // The steps whose sample lies in the window form one run. Estimate it and widen the
            // estimate by a step each way against rounding; the samplers leave out what falls outside.
            double first = 0, last = count - 1;
            if (!along_u.Narrow(u0, first, last) || !along_v.Narrow(v0, first, last) || !(first <= last + 2))
                continue;
            const auto [i0, i1] = widened_run(first, last, count);
            const Walk walk{Row(py) + x0 + i0, int(i1 - i0 + 1), u0 + i0 * du, v0 + i0 * dv, du, dv};
            if (!lanes)
                sample_pixels(blender, source, walk, 0);
#if defined(VELMORA_WIDE_VECTORS)
            else if (wide == 16)
                wider_sample_row(blender, source, walk);
            else if (wide == 8)
                wide_sample_row(blender, source, walk);
#endif
            else
#if defined(__SSE2__)
                sample_row(blender, source, walk);
#else
                sample_pixels(blender, source, walk, 0);
#endif
        }
    }, mPaint.mAdditive && image.IsWhite());
}

void Raster::Plot(int64_t x, int64_t y, double coverage) {
    if (x < mClip.mX || y < mRowTop || x >= int64_t(mClip.mX) + mClip.mWidth || y >= mRowBottom)
        return;
    const uint32_t a = uint32_t(coverage * mPaint.mAlpha + 0.5);
    if (a == 0)
        return;
    const uint32_t s = (a << 24) | (mSolid & 0x00FFFFFFu);
    uint32_t* p = Row(int(y)) + x;
    *p = mPaint.mAdditive ? blend_add(*p, s) : blend_normal(*p, s);
}

void Raster::Line(double x1, double y1, double x2, double y2) {
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)) || mClip.IsEmpty())
        return;
    // Step along the major axis, one pixel per whole coordinate, and split each step's coverage
    // between the two pixels that straddle the line on the minor axis.
    const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double major_min = steep ? mClip.mY : mClip.mX;
    const double major_end = major_min + (steep ? mClip.mHeight : mClip.mWidth);
    const double minor_min = steep ? mClip.mX : mClip.mY;
    const double minor_end = minor_min + (steep ? mClip.mWidth : mClip.mHeight);
    const double gradient = x2 > x1 ? (y2 - y1) / (x2 - x1) : 0.0;
    const double from = std::max(std::floor(x1 + 0.5), major_min);
    const double to = std::min(std::floor(x2 + 0.5), major_end - 1);
    if (from > to)
        return;
    for (int64_t major = int64_t(from); major <= int64_t(to); ++major) {
        const double minor = y1 + (double(major) - x1) * gradient;
        if (!(minor > minor_min - 2 && minor < minor_end + 1))
            continue;
        const double base = std::floor(minor), frac = minor - base;
        const int64_t m = int64_t(base);
        if (steep) {
            Plot(m, major, 1 - frac);
            Plot(m + 1, major, frac);
        } else {
            Plot(major, m, 1 - frac);
            Plot(major, m + 1, frac);
        }
    }
}

} // namespace Sexy
