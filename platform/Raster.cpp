/*
 * Draws boxes, images and thin lines into a 32-bit pixel buffer with the normal or the additive
 * blend. The constructor cuts the clip to the destination, and the drawing calls cut their work to
 * that clip before they touch a pixel, so the span code has no bounds tests. Boxes and images
 * become horizontal spans that end in blend_span or fill_span, while Line goes pixel by pixel
 * through Plot. The SSE2 loops give the same values as the scalar ones, so a blend must change in
 * both.
 */
#include "platform/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/MemoryImage.h"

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

// Source alpha is straight, not premultiplied. 0x80FF0000 over 0xFF0000FF: a = 128, ia = 127, red
// = (255 * 128 + 127) / 255 = 128, blue = (255 * 127 + 127) / 255 = 127, alpha = 128 + 127 = 255.
inline uint32_t blend_normal(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    uint32_t ia = 255 - a;
    // The 127 rounds to the nearest value. The sum is at most 255 * 255 + 127 = 65152, inside the
    // range div255 is exact for.
    auto mix = [&](int shift) { return div255(channel(s, shift) * a + channel(d, shift) * ia + 127); };
    return pack(a + div255(channel(d, 24) * ia), mix(16), mix(8), mix(0));
}

// The sum stops at 255 and the destination keeps its own alpha. Channel 200 plus source 100 at
// alpha 128 gives 200 + 50 = 250.
inline uint32_t blend_add(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0)
        return d;
    auto add = [&](int shift) { return std::min(255u, channel(d, shift) + div255(channel(s, shift) * a)); };
    return pack(d >> 24, add(16), add(8), add(0));
}

#if defined(__SSE2__)
// Four pixels at a time. Lanes of 16 bits hold two pixels each as b g r a b g r a.
inline __m128i div255x8(__m128i x) {
    // The high half of the product is a shift by 16, and 7 more make the 23 of div255. The
    // multiply must be unsigned: 0x8081 is negative as a short.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

inline __m128i alphas(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }

inline __m128i alpha_lanes() { return _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0); }

// The normal blend; the source's alpha lane is set to 255 so that the same sum gives
// a * 255 / 255 + dst.a * (255 - a) / 255 there, without the rounding term.
inline __m128i blend_normal_x2(__m128i s, __m128i d) {
    // No rounding in the alpha lanes, as in the scalar blend, which rounds the alpha down.
    const __m128i bias = _mm_set_epi16(0, 127, 127, 127, 0, 127, 127, 127);
    __m128i a = alphas(s);
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alpha_lanes()), a), _mm_mullo_epi16(d, ia));
    return div255x8(_mm_add_epi16(x, bias));
}

// What the additive blend adds: src.rgb * a / 255, nothing to the alpha.
inline __m128i add_term_x2(__m128i s) {
    return div255x8(_mm_mullo_epi16(_mm_andnot_si128(alpha_lanes(), s), alphas(s)));
}
#endif

// Whole groups of four go through SSE2 and the rest through the scalar loop: of 10 pixels, 8 and
// then 2.
template <bool kAdditive, bool kColorize>
void blend_span(uint32_t* dst, const uint32_t* src, int count, const Raster::Paint& paint) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha_mask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i colour = _mm_set_epi16(paint.mAlpha, paint.mRed, paint.mGreen, paint.mBlue, paint.mAlpha,
                                         paint.mRed, paint.mGreen, paint.mBlue);
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i sa = _mm_and_si128(s, alpha_mask);
        // Four fully transparent pixels change nothing in either blend, and a tint cannot raise an
        // alpha of 0.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        // Opaque pixels may be copied only in the plain normal blend: a tint can change them, and
        // the additive blend needs the old destination.
        if (!kAdditive && !kColorize && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha_mask)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
        if (kColorize) {
            s_lo = div255x8(_mm_mullo_epi16(s_lo, colour));
            s_hi = div255x8(_mm_mullo_epi16(s_hi, colour));
        }
        if (kAdditive) {
            // The saturating byte add is the scalar min with 255. The added alpha bytes are 0, so
            // the destination alpha stays.
            _mm_storeu_si128(out, _mm_adds_epu8(d, _mm_packus_epi16(add_term_x2(s_lo), add_term_x2(s_hi))));
        } else {
            __m128i lo = blend_normal_x2(s_lo, _mm_unpacklo_epi8(d, zero));
            __m128i hi = blend_normal_x2(s_hi, _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < count; ++i) {
        uint32_t s = kColorize ? modulate(src[i], paint) : src[i];
        dst[i] = kAdditive ? blend_add(dst[i], s) : blend_normal(dst[i], s);
    }
}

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
        const __m128i bias = _mm_set_epi16(0, 127, 127, 127, 0, 127, 127, 127);
        const __m128i sa = alphas(s);
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
        const __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alpha_lanes()), sa), bias);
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
    // count must be positive and first not negative, because the division rounds toward zero. mDen
    // has to stay declared before the two steps, which are computed from it. len = 3 over count =
    // 5 gives mDen = 10, steps 0 and 6, a start of 0 remainder 3, and the sequence 0, 0, 1, 2, 2.
    CentreStep(int64_t len, int64_t count, int64_t first)
        : mDen(2 * count), mQStep(2 * len / mDen), mRStep(2 * len % mDen) {
        __int128 num = (__int128(2) * first + 1) * len;
        mQ = int64_t(num / mDen);
        mR = int64_t(num % mDen);
    }
    int64_t Next() {
        int64_t q = mQ;
        mQ += mQStep;
        mR += mRStep;
        // Both remainders are below mDen, so one subtraction is enough.
        if (mR >= mDen) {
            mR -= mDen;
            ++mQ;
        }
        return q;
    }

private:
    int64_t mDen, mQStep, mRStep, mQ = 0, mR = 0;
};

// Narrows [lo, hi] to the steps i where p0 + i * dp lies in [p_min, p_max] (inv_dp = 1 / dp).
void narrow(int64_t p0, int64_t dp, double inv_dp, int64_t p_min, int64_t p_max, double& lo, double& hi) {
    // The position does not move along the row, so either the whole range stays or nothing does;
    // an infinite lo marks the empty run.
    if (dp == 0) {
        if (p0 < p_min || p0 > p_max)
            lo = std::numeric_limits<double>::infinity();
        return;
    }
    // A negative dp swaps which limit is met first, hence the min and max below.
    double t1 = double(p_min - p0) * inv_dp, t2 = double(p_max - p0) * inv_dp;
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
}

// One buffer per element type and thread, kept between calls. It still holds old contents, and a
// second call with the same T returns the same vector.
template <typename T>
std::vector<T>& scratch() {
    thread_local std::vector<T> buffer;
    return buffer;
}

// Pixel 3.5 is stored as 3.5 * 2^20 = 3670016; a right shift by kFracBits gives back 3.
constexpr int kFracBits = 20;                            // fixed point of mapped source positions
constexpr double kFracOne = double(1 << kFracBits);
// In fixed point this is 2^60, which still fits int64_t.
constexpr double kFarAway = 1099511627776.0;             // 2^40 pixels: beyond any image
constexpr int kChunk = 256;                              // pixels gathered before a blend

} // namespace

// The sums are 64-bit so that x + width cannot overflow int, and a negative size counts as 0. In
// bounds 0..640, x = -10 with width 30 gives x0 = 0 and x1 = 20.
Rect Raster::ClipTo(const Rect& bounds, int64_t x, int64_t y, int64_t width, int64_t height) {
    int64_t x0 = std::max<int64_t>(x, bounds.mX), y0 = std::max<int64_t>(y, bounds.mY);
    int64_t x1 = std::min<int64_t>(x + std::max<int64_t>(width, 0), int64_t(bounds.mX) + bounds.mWidth);
    int64_t y1 = std::min<int64_t>(y + std::max<int64_t>(height, 0), int64_t(bounds.mY) + bounds.mHeight);
    if (x1 <= x0 || y1 <= y0)
        return Rect(bounds.mX, bounds.mY, 0, 0);
    return Rect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

// The pixel pointer and stride are read once, so dest must outlive the Raster and keep its buffer
// and size while drawing goes on.
Raster::Raster(MemoryImage& dest, const Rect& clip, const Paint& paint)
    : mBits(dest.GetBits()), mStride(dest.GetWidth()), mPaint(paint),
      mSolid(pack(paint.mAlpha, paint.mRed, paint.mGreen, paint.mBlue)) {
    Rect bounds(0, 0, dest.GetWidth(), dest.GetHeight());
    mClip = mBits ? ClipTo(bounds, clip.mX, clip.mY, clip.mWidth, clip.mHeight) : Rect();
}

void Raster::BlendSpan(uint32_t* dst, const uint32_t* src, int count) const {
    // An opaque white tint leaves every pixel as it is.
    const bool colorize = mPaint.mColorize && mSolid != 0xFFFFFFFFu;
    if (mPaint.mAdditive)
        colorize ? blend_span<true, true>(dst, src, count, mPaint) : blend_span<true, false>(dst, src, count, mPaint);
    else
        colorize ? blend_span<false, true>(dst, src, count, mPaint) : blend_span<false, false>(dst, src, count, mPaint);
}

// Fills use the paint's colour and alpha whatever mColorize says; that flag matters for image
// pixels.
void Raster::FillSpan(uint32_t* dst, int count) const {
    mPaint.mAdditive ? fill_span<true>(dst, count, mSolid) : fill_span<false>(dst, count, mSolid);
}

void Raster::Fill(int64_t x, int64_t y, int64_t width, int64_t height) {
    Box b;
    if (!clip_box(mClip, x, y, width, height, b))
        return;
    for (int py = b.y0; py < b.y1; ++py)
        FillSpan(Row(py) + b.x0, b.x1 - b.x0);
}

void Raster::Blit(const MemoryImage& image, const Rect& src, int64_t x, int64_t y) {
    Rect s = ClipTo(Rect(0, 0, image.GetWidth(), image.GetHeight()), src.mX, src.mY, src.mWidth, src.mHeight);
    const uint32_t* bits = image.GetBits();
    if (s.IsEmpty() || !bits)
        return;
    // What is cut from the source's left and top moves the destination by as much: src.mX = -5
    // becomes 0 and x grows by 5.
    x += int64_t(s.mX) - src.mX;
    y += int64_t(s.mY) - src.mY;
    Box b;
    if (!clip_box(mClip, x, y, s.mWidth, s.mHeight, b))
        return;
    for (int py = b.y0; py < b.y1; ++py) {
        const uint32_t* row = bits + int64_t(s.mY + (py - y)) * image.GetWidth() + s.mX + (b.x0 - x);
        BlendSpan(Row(py) + b.x0, row, b.x1 - b.x0);
    }
}

void Raster::Stretch(const MemoryImage& image, const Rect& src, int64_t x, int64_t y, int64_t width,
                     int64_t height) {
    const uint32_t* bits = image.GetBits();
    Box b;
    // Unlike in Blit, the source window is not trimmed to the image, since that would change the
    // scale; columns and rows outside are skipped instead. A box from clip_box also proves width
    // and height positive, as CentreStep needs.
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

    std::vector<uint32_t>& row = scratch<uint32_t>();
    row.resize(size_t(last - first));
    int64_t gathered = -1;   // the source row now in `row`
    CentreStep sy(src.mHeight, height, b.y0 - y);
    for (int py = b.y0; py < b.y1; ++py) {
        // Next must run for skipped rows too, or the later ones would sample too early a source
        // row.
        int64_t r = src.mY + sy.Next();
        if (r < 0 || r >= ih)
            continue;
        // When enlarging, neighbouring rows can share a source row, and the gathered pixels are
        // blended again. The initial -1 matches no row that gets here.
        if (r != gathered) {
            const uint32_t* line = bits + r * iw;
            for (int k = first; k < last; ++k)
                row[size_t(k - first)] = line[cols[size_t(k)]];
            gathered = r;
        }
        BlendSpan(Row(py) + b.x0 + first, row.data(), last - first);
    }
}

// Works backwards: for each destination row it finds where the pixel centres fall in the source
// and blends the nearest pixels, without filtering. f takes whole-image coordinates, not ones
// relative to src.
void Raster::Map(const MemoryImage& image, const Rect& src, const Affine& f) {
    const uint32_t* bits = image.GetBits();
    const int iw = image.GetWidth(), ih = image.GetHeight();
    // With the window cut to the image, a sample inside the window is also a valid index into
    // bits.
    Rect win = ClipTo(Rect(0, 0, iw, ih), src.mX, src.mY, src.mWidth, src.mHeight);
    if (!bits || win.IsEmpty() || mClip.IsEmpty())
        return;
    const double det = f.mXu * f.mYv - f.mXv * f.mYu;
    // A determinant near 0 flattens the image to a line or a point and has no usable inverse.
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
    if (!(bx0 < bx1 && by0 < by1) || !(std::fabs(u_x) < kFracOne && std::fabs(v_x) < kFracOne))
        return;
    const int x0 = int(bx0), count = int(bx1) - x0;

    // The source step per destination pixel. Rounding errs by at most half a unit, so over 2000
    // pixels the drift is under 0.001 source pixel, and each row starts anew from doubles.
    const int64_t du = std::llround(u_x * kFracOne), dv = std::llround(v_x * kFracOne);
    const double inv_du = du ? 1.0 / double(du) : 0.0, inv_dv = dv ? 1.0 / double(dv) : 0.0;
    // The limits are inclusive: a window of 4 pixels from 0 ends at 4 * 2^20 - 1, which still
    // shifts down to 3.
    const int64_t u_min = int64_t(win.mX) << kFracBits, u_max = (int64_t(win.mX + win.mWidth) << kFracBits) - 1;
    const int64_t v_min = int64_t(win.mY) << kFracBits, v_max = (int64_t(win.mY + win.mHeight) << kFracBits) - 1;

    uint32_t chunk[kChunk];
    for (int py = int(by0); py < int(by1); ++py) {
        const double dx = x0 + 0.5 - f.mX0, dy = py + 0.5 - f.mY0;
        const double u = u_x * dx + u_y * dy, v = v_x * dx + v_y * dy;
        // Written so that NaN fails too, and placed before the conversion to int64_t, which needs
        // a value in range.
        if (!(std::fabs(u) < kFarAway && std::fabs(v) < kFarAway))
            continue;
        // floor, not a cast alone: a position just below 0 would otherwise become 0 and count as
        // inside.
        const int64_t u0 = int64_t(std::floor(u * kFracOne)), v0 = int64_t(std::floor(v * kFracOne));

        // The steps whose sample lies in the window form one run: estimate it, widen the estimate by
        // a step against rounding, then trim it exactly.
        double lo = 0, hi = count - 1;
        narrow(u0, du, inv_du, u_min, u_max, lo, hi);
        narrow(v0, dv, inv_dv, v_min, v_max, lo, hi);
        // narrow may have set lo to infinity, which cannot be converted to an integer; capped at
        // count it still means an empty run.
        lo = std::min(lo, double(count)), hi = std::max(hi, -1.0);
        // lo = 2.3 and hi = 9.7 with 12 pixels give i0 = 2 and i1 = 10; the loops below drop the
        // ends that miss the window.
        int64_t i0 = int64_t(std::max(std::ceil(lo) - 1, 0.0));
        int64_t i1 = int64_t(std::min(std::floor(hi) + 1, count - 1.0));
        auto inside = [&](int64_t i) {
            int64_t pu = u0 + i * du, pv = v0 + i * dv;
            return pu >= u_min && pu <= u_max && pv >= v_min && pv <= v_max;
        };
        while (i0 <= i1 && !inside(i0))
            ++i0;
        while (i1 >= i0 && !inside(i1))
            --i1;
        if (i0 > i1)
            continue;

        int64_t pu = u0 + i0 * du, pv = v0 + i0 * dv;
        uint32_t* out = Row(py) + x0 + i0;
        for (int64_t left = i1 - i0 + 1; left > 0;) {
            const int n = int(std::min<int64_t>(left, kChunk));
            for (int k = 0; k < n; ++k) {
                // No window test here: both ends of the run are inside and the positions between
                // them lie on a straight line. pu and pv carry on into the next chunk.
                chunk[k] = bits[(pv >> kFracBits) * iw + (pu >> kFracBits)];
                pu += du;
                pv += dv;
            }
            BlendSpan(out, chunk, n);
            out += n;
            left -= n;
        }
    }
}

// coverage must lie in 0..1 and scales the alpha: 0.25 at alpha 255 gives 63.75 + 0.5, cut to 64.
void Raster::Plot(int64_t x, int64_t y, double coverage) {
    if (x < mClip.mX || y < mClip.mY || x >= int64_t(mClip.mX) + mClip.mWidth ||
        y >= int64_t(mClip.mY) + mClip.mHeight)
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
        // A coarse test that also keeps the cast below in range. The margin lets through lines
        // whose second pixel, m + 1, just enters the clip; Plot cuts exactly.
        if (!(minor > minor_min - 2 && minor < minor_end + 1))
            continue;
        // Whole coordinates are pixel centres here, unlike in Map: minor = 10.25 gives pixel 10 a
        // coverage of 0.75 and pixel 11 one of 0.25.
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
