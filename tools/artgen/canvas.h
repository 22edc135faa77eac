// A drawing surface of the content generator: a cairo ARGB32 surface with its context, and the
// two conversions the generator needs around it: to the platform's straight-alpha ARGB words
// (what ImageLib::SavePng writes) and back. Coordinates are pixels from the top-left corner.
#pragma once
#include <cairo.h>

#include "platform/graphics/ImageLib.h"

namespace art {

class canvas {
public:
    // A transparent surface of width x height pixels (both at least 1).
    canvas(int width, int height);
    ~canvas();
    canvas(canvas&& other) noexcept;
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;
    canvas& operator=(canvas&&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The drawing context; its state (transform, source, clip) is the caller's to save and restore.
    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }

    // Blurs the whole surface with a Gaussian of about `radius` pixels (three box passes).
    void blur(double radius);
    // Draws `source` with its top-left corner at (x, y), at `alpha`, over what is there.
    void draw(const canvas& source, double x, double y, double alpha = 1.0);

    // The pixels as straight-alpha 0xAARRGGBB words, row by row (cairo keeps them premultiplied).
    ImageLib::Image to_image() const;
    // A canvas holding `image`'s pixels.
    static canvas from_image(const ImageLib::Image& image);

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

} // namespace art
