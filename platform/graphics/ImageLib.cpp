/*
 * Moves pictures between file bytes and ARGB pixel vectors. Loading runs from LoadImage to
 * DecodeImage, which picks a decoder by signature, lets it fill a vector through a context struct,
 * and builds the MemoryImage only once the decoder reports success. Saving runs from SavePng
 * through EncodePng, so the whole PNG exists in memory before a file is opened. Errors inside
 * either library jump back to the setjmp of the running decoder or encoder, which frees the
 * library's state and returns false.
 */
#include "platform/graphics/ImageLib.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/files/DataSource.h"
#include "platform/files/FileSave.h"

namespace ImageLib {

// libpng and libjpeg report errors by longjmp. Every function that calls setjmp below holds no
// C++ object of its own: the buffers live in a context that the caller owns, so a jump skips no
// destructor, and the decoder state sits in that context rather than in automatic variables.
namespace {

constexpr int max_side = 16384;
// The tighter of the two limits: 16384 x 16384 would be 2^28 pixels, while 2^26 allows 16384 x
// 4096, or 256 MiB of 32-bit words.
constexpr size_t max_pixels = size_t(1) << 26;

bool size_allowed(size_t width, size_t height) {
    // The sides are tested before the product, so the multiplication sees at most 2^28 and cannot
    // overflow.
    return width > 0 && height > 0 && width <= max_side && height <= max_side && width * height <= max_pixels;
}

// Turns the bytes R, G, B, A of each pixel, held in `pixels` in place, into 0xAARRGGBB words.
void rgba_bytes_to_argb(std::vector<uint32_t>& pixels) {
    for (uint32_t& word : pixels) {
        uint8_t b[4];
        // Copying the bytes out keeps the result independent of the machine's byte order: bytes 10
        // 20 30 FF (hex) become 0xFF102030.
        std::memcpy(b, &word, 4);
        word = uint32_t(b[3]) << 24 | uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
    }
}

std::unique_ptr<Sexy::MemoryImage> make_image(const std::vector<uint32_t>& pixels, int width, int height) {
    auto image = std::make_unique<Sexy::MemoryImage>();
    // SetBits copies the pixels, so the caller's vector may go away afterwards.
    image->SetBits(pixels.data(), width, height);
    return image;
}

// ---- PNG ----

struct PngRead {
    const uint8_t* data;
    size_t size;
    // Bytes consumed so far; it stays at or below `size`, so `size - pos` cannot wrap.
    size_t pos;
    png_structp png;
    png_infop info;
    int width, height;
    std::vector<uint32_t>* pixels;
    std::vector<png_bytep>* rows;
};

[[noreturn]] void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void png_quiet(png_structp, png_const_charp) {}

void png_read_memory(png_structp png, png_bytep out, size_t length) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    // Compared with what remains rather than by adding to `pos`, so a huge length cannot overflow
    // the test.
    if (length > r->size - r->pos)
        png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

// Every colour type and depth becomes 8-bit RGBA: palettes and tRNS expanded to alpha, grey
// copied to the three channels, 16 bits scaled with rounding, a missing alpha set to 255.
bool decode_png(PngRead* r) {
    r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
    if (!r->png)
        return false;
    r->info = png_create_info_struct(r->png);
    if (!r->info) {
        png_destroy_read_struct(&r->png, nullptr, nullptr);
        return false;
    }
    // Every png_error from here on returns to this point with a nonzero value. Only `r` is used in
    // the branch, and it is not modified after setjmp, so its value is still defined.
    if (setjmp(png_jmpbuf(r->png))) {
        png_destroy_read_struct(&r->png, &r->info, nullptr);
        return false;
    }
    png_set_read_fn(r->png, r, png_read_memory);
    // Makes libpng refuse an oversized side while it reads the header; size_allowed then adds the
    // limit on the pixel total.
    png_set_user_limits(r->png, max_side, max_side);
    png_read_info(r->png, r->info);
    png_uint_32 width = png_get_image_width(r->png, r->info), height = png_get_image_height(r->png, r->info);
    int color_type = png_get_color_type(r->png, r->info);
    if (!size_allowed(width, height))
        png_error(r->png, "too large");
    bool has_trns = png_get_valid(r->png, r->info, PNG_INFO_tRNS) != 0;
    png_set_expand(r->png);
    png_set_scale_16(r->png);
    if (!(color_type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(r->png);
    // With tRNS the expansion already produces the alpha byte, so the filler is only for images
    // that have no source of alpha.
    if (!(color_type & PNG_COLOR_MASK_ALPHA) && !has_trns)
        png_set_filler(r->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(r->png);
    // Applies the transforms requested above, so it has to follow them; the row size checked next
    // is the size after conversion.
    png_read_update_info(r->png, r->info);
    // The rows below are laid exactly width * 4 bytes apart, 400 for 100 pixels, so a longer row
    // would run into the next one and past the end after the last.
    if (png_get_rowbytes(r->png, r->info) != size_t(width) * 4)
        png_error(r->png, "unexpected layout");
    r->pixels->assign(size_t(width) * height, 0);
    r->rows->resize(height);
    // All row pointers are needed at once, because an interlaced image is filled in several passes
    // over the same rows. `pixels` must not be resized while they are in use.
    for (png_uint_32 y = 0; y < height; ++y)
        (*r->rows)[y] = reinterpret_cast<png_bytep>(r->pixels->data() + size_t(y) * width);
    png_read_image(r->png, r->rows->data());
    png_read_end(r->png, nullptr);   // a file cut before its end chunk is truncated too
    png_destroy_read_struct(&r->png, &r->info, nullptr);
    r->width = int(width);
    r->height = int(height);
    return true;
}

struct PngWrite {
    std::vector<uint8_t>* out;
    png_structp png;
    png_infop info;
    int width, height;
    std::vector<png_bytep>* rows;
};

void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
    w->out->insert(w->out->end(), data, data + length);
}

// Given to libpng because a null flush function would select its stdio one, which would treat the
// PngWrite pointer as a FILE.
void png_no_flush(png_structp) {}

bool encode_png(PngWrite* w) {
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
    if (!w->png)
        return false;
    w->info = png_create_info_struct(w->png);
    if (!w->info) {
        png_destroy_write_struct(&w->png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(w->png))) {
        // `out` may already hold part of a PNG here; EncodePng clears it.
        png_destroy_write_struct(&w->png, &w->info);
        return false;
    }
    png_set_write_fn(w->png, w, png_append, png_no_flush);
    png_set_IHDR(w->png, w->info, png_uint_32(w->width), png_uint_32(w->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w->png, w->info);
    png_write_image(w->png, w->rows->data());
    png_write_end(w->png, nullptr);
    png_destroy_write_struct(&w->png, &w->info);
    return true;
}

// ---- JPEG ----

struct JpegRead {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    const uint8_t* data;
    size_t size;
    int width, height;
    std::vector<uint32_t>* pixels;
    std::vector<uint8_t>* line;
};

// libjpeg passes its callbacks only the decoder struct, whose `err` points at the `err` member of
// a JpegRead. Stepping back by that member's offset gives the whole context, so `err` must stay
// embedded in it.
JpegRead* jpeg_context(j_common_ptr c) { return reinterpret_cast<JpegRead*>(reinterpret_cast<char*>(c->err) - offsetof(JpegRead, err)); }

[[noreturn]] void jpeg_fail(j_common_ptr c) { std::longjmp(jpeg_context(c)->jump, 1); }

// A file that ends early is truncated, not merely odd: the decoder would fill the rest with grey.
void jpeg_message(j_common_ptr c, int level) {
    // Negative levels are warnings about the data, the others trace messages. Warnings other than
    // early end are dropped and decoding goes on.
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF)
        std::longjmp(jpeg_context(c)->jump, 1);
}

// Replaces the standard handler, which prints to stderr.
void jpeg_quiet(j_common_ptr) {}

bool decode_jpeg(JpegRead* r) {
    r->cinfo.err = jpeg_std_error(&r->err);
    r->err.error_exit = jpeg_fail;
    r->err.emit_message = jpeg_message;
    r->err.output_message = jpeg_quiet;
    // Set before jpeg_create_decompress, since that call can already fail. The context comes
    // zeroed from make_unique, so destroying a decoder that was never created finds no memory
    // manager and frees nothing.
    if (setjmp(r->jump)) {
        jpeg_destroy_decompress(&r->cinfo);
        return false;
    }
    jpeg_create_decompress(&r->cinfo);
    jpeg_mem_src(&r->cinfo, r->data, static_cast<unsigned long>(r->size));
    jpeg_read_header(&r->cinfo, TRUE);
    if (!size_allowed(r->cinfo.image_width, r->cinfo.image_height))
        std::longjmp(r->jump, 1);
    // libjpeg turns YCCK into CMYK but has no conversion from CMYK to RGB, so that last step is
    // done by hand below.
    bool cmyk = r->cinfo.jpeg_color_space == JCS_CMYK || r->cinfo.jpeg_color_space == JCS_YCCK;
    r->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&r->cinfo);
    const size_t width = r->cinfo.output_width, components = size_t(r->cinfo.output_components);
    if (components != (cmyk ? 4u : 3u))
        std::longjmp(r->jump, 1);
    r->pixels->assign(width * r->cinfo.output_height, 0);
    r->line->resize(width * components);
    // Adobe writes CMYK inverted; others store ink amounts.
    const bool inverted = r->cinfo.saw_Adobe_marker;
    while (r->cinfo.output_scanline < r->cinfo.output_height) {
        // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
        uint32_t* out = r->pixels->data() + size_t(r->cinfo.output_scanline) * width;
        JSAMPROW row = r->line->data();
        jpeg_read_scanlines(&r->cinfo, &row, 1);
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * components;
            uint32_t red = p[0], green = p[1], blue = p[2];
            if (cmyk) {
                // Example: inverted samples 200, 100, 0 with k 128 give 200 * 128 / 255 = 100,
                // then 50 and 0. Plain ink amounts 55, 155, 255, 127 are first turned into the
                // same four values.
                uint32_t k = inverted ? p[3] : 255u - p[3];
                red = (inverted ? red : 255u - red) * k / 255u;
                green = (inverted ? green : 255u - green) * k / 255u;
                blue = (inverted ? blue : 255u - blue) * k / 255u;
            }
            out[x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    jpeg_finish_decompress(&r->cinfo);
    r->width = int(width);
    r->height = int(r->cinfo.output_height);
    jpeg_destroy_decompress(&r->cinfo);
    return true;
}

bool has_extension(const std::string& name) {
    // Only the last path component counts: "a.b/title" has no extension, "a/title.png" has one.
    size_t slash = name.find_last_of("/\\");
    return name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

} // namespace

std::unique_ptr<Sexy::MemoryImage> DecodeImage(const uint8_t* data, size_t size) {
    if (!data)
        return nullptr;
    std::vector<uint32_t> pixels;
    // The size test comes first so that the comparison does not read past a short buffer.
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) {
        std::vector<png_bytep> rows;
        PngRead r{data, size, 0, nullptr, nullptr, 0, 0, &pixels, &rows};
        if (!decode_png(&r))
            return nullptr;
        rgba_bytes_to_argb(pixels);
        return make_image(pixels, r.width, r.height);
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        std::vector<uint8_t> line;
        auto r = std::make_unique<JpegRead>();
        r->data = data;
        r->size = size;
        r->pixels = &pixels;
        r->line = &line;
        if (!decode_jpeg(r.get()))
            return nullptr;
        return make_image(pixels, r->width, r->height);
    }
    return nullptr;
}

std::unique_ptr<Sexy::MemoryImage> LoadImage(const std::string& name) {
    std::vector<uint8_t> bytes;
    bool found = Sexy::ReadDataFile(name, bytes);
    if (!found && !has_extension(name)) {
        // The first name that exists ends the search, so a broken .png gives null even when a .jpg
        // lies beside it.
        for (const char* extension : {".png", ".jpg", ".jpeg"})
            if ((found = Sexy::ReadDataFile(name + extension, bytes)))
                break;
    }
    return found ? DecodeImage(bytes.data(), bytes.size()) : nullptr;
}

bool EncodePng(const Image& image, std::vector<uint8_t>& out) {
    out.clear();
    // The signs are tested before the casts, which would turn a negative side into a huge one.
    if (image.mWidth <= 0 || image.mHeight <= 0 || !size_allowed(size_t(image.mWidth), size_t(image.mHeight)) ||
        image.mBits.size() != size_t(image.mWidth) * size_t(image.mHeight))
        return false;
    std::vector<uint8_t> rgba(image.mBits.size() * 4);
    for (size_t i = 0; i < image.mBits.size(); ++i) {
        uint32_t v = image.mBits[i];
        // 0x80FF0000, half-transparent red, is stored as FF 00 00 80.
        rgba[i * 4 + 0] = uint8_t(v >> 16);
        rgba[i * 4 + 1] = uint8_t(v >> 8);
        rgba[i * 4 + 2] = uint8_t(v);
        rgba[i * 4 + 3] = uint8_t(v >> 24);
    }
    std::vector<png_bytep> rows(size_t(image.mHeight));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgba.data() + y * size_t(image.mWidth) * 4;
    PngWrite w{&out, nullptr, nullptr, image.mWidth, image.mHeight, &rows};
    if (encode_png(&w))
        return true;
    out.clear();
    return false;
}

bool SavePng(const Image& image, const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!EncodePng(image, bytes))
        return false;
    FILE* f = Sexy::OpenFileSave(file);
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A short write is passed on instead of returning early, so FinishFileSave receives the open
    // file in both cases.
    return Sexy::FinishFileSave(f, file, written);
}

} // namespace ImageLib
