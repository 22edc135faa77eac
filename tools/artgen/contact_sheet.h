// A contact sheet: many images tiled into one picture to look at, each on a dark tile with a
// faint chequer (so that its alpha shows), with its label below. An image made of cels shows its
// cels in rows. Only for looking; nothing of the game reads it.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"

namespace art {

struct sheet_entry {
    std::string label;
    ImageLib::Image image;
    int cols = 1;            // the image's cel grid
    int rows = 1;
    double scale = 1.0;      // drawn at this size (small images larger, pixels kept sharp)
    int cels_per_row = 8;    // cels shown side by side before the next row starts
};

// The sheet, `width` pixels wide, as tall as the entries need.
ImageLib::Image contact_sheet(const std::vector<sheet_entry>& entries, int width, const std::string& title);

// Frees the font caches the labels filled (cairo's and the system font library's). Once, at the
// end of a program, when nothing draws text any more.
void release_sheet_fonts();

} // namespace art
