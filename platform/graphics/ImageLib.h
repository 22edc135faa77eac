// Image files: PNG and JPEG read through the data-source hook (so archive entries and the
// game's byte coding apply), and PNG written as a plain file. Pixels are 32-bit ARGB words,
// not premultiplied, with no gamma or colour management: what a file holds is what comes out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/MemoryImage.h"

namespace ImageLib {

// A picture to be written: mWidth x mHeight ARGB words (0xAARRGGBB), row by row from the top.
struct Image {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mBits;
};

// The bytes of `image` as an RGBA PNG (8 bits per channel, no gamma chunk), for a caller that
// stores them itself; false, and `out` empty, for an empty image or bits that do not match the size.
bool EncodePng(const Image& image, std::vector<uint8_t>& out);

// Writes `image` as an RGBA PNG (8 bits per channel, no gamma chunk) with plain file calls. The
// data goes to `file` + ".tmp" first and is renamed over `file`, so a failed write never leaves
// half a file. False on any failure (also for an empty image or bits that do not match the size).
bool SavePng(const Image& image, const std::string& file);

// Loads a PNG or JPEG (told apart by their signatures) through Sexy::GetDataSource(). A name
// without an extension that does not exist is tried with ".png", ".jpg" and ".jpeg". Null for a
// missing, truncated, corrupt or unknown file. The caller owns the image.
std::unique_ptr<Sexy::MemoryImage> LoadImage(const std::string& name);

// Decodes a PNG or JPEG held in memory; null when it is neither or is broken.
std::unique_ptr<Sexy::MemoryImage> DecodeImage(const uint8_t* data, size_t size);

} // namespace ImageLib
