/*
 * Wraps a cairo ARGB32 surface and its drawing context, and converts to and from images with
 * straight alpha. Cairo keeps colours premultiplied, so to_image divides by alpha and from_image
 * multiplies by it. Code that touches the pixels directly flushes the surface first and marks it
 * dirty after writing, since cairo may otherwise hold pending drawing or stale copies. The blur
 * works on premultiplied values, so transparent pixels don't tint the edges.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace art {

namespace {

// One box pass along a line of `count` premultiplied pixels `step` words apart; pixels beyond the
// ends count as transparent, so shapes near an edge fade out instead of smearing.
void box_pass(uint32_t* line, int count, int step, int radius, std::vector<uint32_t>& scratch) {
    // The line is overwritten while the running sum still has to subtract original values, hence
    // the copy. The sum makes the cost per pixel independent of the radius.
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = line[size_t(i) * size_t(step)];
    const uint32_t width = uint32_t(2 * radius + 1);
    uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= count)
            return;
        const uint32_t v = scratch[size_t(i)];
        // A sign of -1 becomes the largest uint32_t, and unsigned wraparound turns the addition
        // into a subtraction.
        for (int c = 0; c < 4; ++c)
            sum[c] += uint32_t(sign) * ((v >> (8 * c)) & 0xFF);
    };
    // Starts the window one pixel short of its right edge, because the loop below adds i + radius
    // before it writes pixel i.
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        add(i + radius, 1);
        uint32_t out = 0;
        // Adding half the width rounds to nearest: a lone 255 with radius 1 gives (255 + 1) / 3 =
        // 85. The same rounding for all four channels keeps colour from exceeding alpha.
        for (int c = 0; c < 4; ++c)
            out |= ((sum[c] + width / 2) / width) << (8 * c);
        line[size_t(i) * size_t(step)] = out;
        add(i - radius, -1);
    }
}

} // namespace

canvas::canvas(int width, int height)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height)),
      m_cr(cairo_create(m_surface)) {}

// The source gives up both handles and holds null, so its destructor releases nothing.
canvas::canvas(canvas&& other) noexcept
    : m_width(other.m_width),
      m_height(other.m_height),
      m_surface(std::exchange(other.m_surface, nullptr)),
      m_cr(std::exchange(other.m_cr, nullptr)) {}

canvas::~canvas() {
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void canvas::blur(double radius) {
    // The radius is rounded to whole pixels, so anything below 0.5 leaves the canvas unchanged.
    // Three box passes come close to a Gaussian and spread a pixel by up to three times the box
    // radius.
    const int box = int(std::lround(radius));
    if (box < 1)
        return;
    cairo_surface_flush(m_surface);
    uint8_t* data = cairo_image_surface_get_data(m_surface);
    // Cairo gives the stride in bytes; in pixels it is also the step down a column.
    const int stride = cairo_image_surface_get_stride(m_surface) / 4;
    std::vector<uint32_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m_height; ++y)
            box_pass(reinterpret_cast<uint32_t*>(data) + size_t(y) * size_t(stride), m_width, 1, box, scratch);
        for (int x = 0; x < m_width; ++x)
            box_pass(reinterpret_cast<uint32_t*>(data) + x, m_height, stride, box, scratch);
    }
    cairo_surface_mark_dirty(m_surface);
}

void canvas::draw(const canvas& source, double x, double y, double alpha) {
    cairo_save(m_cr);
    // Saving and restoring around this keeps the caller's own source in place.
    cairo_set_source_surface(m_cr, source.m_surface, x, y);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
}

ImageLib::Image canvas::to_image() const {
    cairo_surface_flush(m_surface);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    ImageLib::Image image;
    image.mWidth = m_width;
    image.mHeight = m_height;
    image.mBits.resize(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < m_width; ++x) {
            const uint32_t v = row[x];
            const uint32_t a = v >> 24;
            uint32_t out = 0;
            // Alpha 0 stays fully zero, which avoids dividing by it. Otherwise alpha 128 with
            // stored colour 64 gives (16320 + 64) / 128 = 128; the cap stops a colour above its
            // alpha from spilling into the next channel.
            if (a != 0) {
                out = a << 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t c = (v >> shift) & 0xFF;
                    out |= std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
                }
            }
            image.mBits[size_t(y) * size_t(m_width) + size_t(x)] = out;
        }
    }
    return image;
}

canvas canvas::from_image(const ImageLib::Image& image) {
    canvas out(image.mWidth, image.mHeight);
    // A pixel count that doesn't fit the dimensions gives a blank, transparent canvas.
    if (image.mBits.size() != size_t(image.mWidth) * size_t(image.mHeight))
        return out;
    cairo_surface_flush(out.m_surface);
    uint8_t* data = cairo_image_surface_get_data(out.m_surface);
    const int stride = cairo_image_surface_get_stride(out.m_surface);
    for (int y = 0; y < out.m_height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < out.m_width; ++x) {
            const uint32_t v = image.mBits[size_t(y) * size_t(image.mWidth) + size_t(x)];
            const uint32_t a = v >> 24;
            // Rounds to nearest, so opaque colours stay exact, while alpha 128 with colour 128
            // stores 64. Colour under alpha 0 is lost.
            uint32_t premultiplied = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                premultiplied |= ((((v >> shift) & 0xFF) * a + 127) / 255) << shift;
            row[x] = premultiplied;
        }
    }
    cairo_surface_mark_dirty(out.m_surface);
    return out;
}

} // namespace art
