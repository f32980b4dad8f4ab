// The PNG encoder and reader through libpng.
#include "formats/Png.h"

#include "formats/FormatError.h"

#include <algorithm>
#include <csetjmp>
#include <png.h>

namespace blx {
namespace {

// Given to libpng as its error pointer; it lives in the frame of Encode or DecodeIndexedPng, so
// the message is still there after the jump.
struct ErrorText
{
    std::string text;
};

// libpng requires that an error handler does not return, so this one stores the message and then
// jumps to the setjmp in EncodeRows or DecodeRows.
void OnPngError(png_structp png, png_const_charp message)
{
    static_cast<ErrorText*>(png_get_error_ptr(png))->text = message;
    longjmp(png_jmpbuf(png), 1);
}

// Drops warnings; without a handler of its own libpng would print them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng hands the file over in pieces, in file order, so appending each one builds the whole
// file.
void WriteToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in memory. A null flush function would make libpng fall back to its
// default, which treats the I/O pointer as a FILE.
void FlushNothing(png_structp) {}

// The libpng calls that may jump back on an error; false when they did.
bool EncodeRows(png_structp png, png_infop info, std::vector<uint8_t>* out, int width, int height,
                int colourType, png_color* colours, int colourCount, png_bytepp rows)
{
    // Returns 0 on the first pass and nonzero after a jump. The vectors belong to the caller, so a
    // jump skips no destructor of this function.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteToBuffer, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourCount > 0)
        png_set_PLTE(png, info, colours, colourCount);
    // Stores only the row pointers, so the table and the pixels must live until png_write_png
    // returns.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// Owns all that EncodeRows uses, so a jump leaves nothing behind. `pixels` must hold width *
// height * bytesPerPixel bytes; a width or height of zero or less is refused by libpng and ends as
// a FormatError.
std::vector<uint8_t> Encode(int width, int height, int colourType, int bytesPerPixel, const uint8_t* pixels,
                            const std::vector<std::array<uint8_t, 3>>& palette)
{
    ErrorText err;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("out of memory for the PNG encoder");
    }
    std::vector<png_color> colours;
    for (const auto& c : palette)
        colours.push_back(png_color{c[0], c[1], c[2]});
    std::vector<png_bytep> rows(size_t(std::max(height, 0)));
    // Row 2 of an RGB picture 320 wide starts at byte 2 * 320 * 3 = 1920. The cast only satisfies
    // libpng's type: writing leaves the rows unchanged.
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels + y * size_t(width) * size_t(bytesPerPixel));
    std::vector<uint8_t> out;
    const bool ok = EncodeRows(png, info, &out, width, height, colourType, colours.data(),
                               int(colours.size()), rows.data());
    // Freed before the check, so that success and failure both release the structs.
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw FormatError("PNG encoding failed: " + err.text);
    return out;
}

struct Source
{
    std::span<const uint8_t> data;
    size_t at = 0;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when all `length` bytes are there.
    if (s->at + length > s->data.size())
        png_error(png, "file ends early");
    std::copy_n(s->data.begin() + std::ptrdiff_t(s->at), length, out);
    s->at += length;
}

// The libpng calls of a read that may jump back on an error; false when they did.
bool DecodeRows(png_structp png, png_infop info, Source* source, IndexedImage* image, std::string* problem)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The signature check in DecodeIndexedPng consumed nothing, so libpng reads the file from its
    // first byte, signature included.
    png_set_read_fn(png, source, ReadFromSource);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    png_colorp colours = nullptr;
    int colourCount = 0;
    if (colourType != PNG_COLOR_TYPE_PALETTE || bitDepth != 8)
        *problem = "not an 8-bit indexed PNG";
    else if (png_get_PLTE(png, info, &colours, &colourCount) == 0)
        *problem = "the PNG has no palette";
    else if (width > 4096 || height > 4096)
        *problem = "the PNG is too large";
    // True with a problem set means libpng itself did not fail; the caller then reports `problem`
    // instead of err.text. Leaving here also keeps an oversized picture from being allocated: at
    // most 4096 * 4096 = 16777216 bytes are.
    if (!problem->empty())
        return true;
    image->width = int(width);
    image->height = int(height);
    for (int i = 0; i < colourCount; ++i)
        image->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    image->pixels.assign(size_t(width) * height, 0);
    // Row by row into the caller's image: a table of rows here would be left behind, never freed, when
    // libpng jumps out of a cut file.
    const int passes = png_set_interlace_handling(png);
    // Must follow the interlace call and come before the first row, as it fixes the row layout
    // libpng delivers.
    png_read_update_info(png, info);
    // One pass for a plain picture, seven for an interlaced one. Each pass adds its pixels to the
    // same rows, so they must keep what earlier passes wrote.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, image->pixels.data() + size_t(y) * width, nullptr);
    // Reads on to the end chunk, so a file cut after its pixels fails too.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::vector<uint8_t> EncodePng(const IndexedImage& image)
{
    return Encode(image.width, image.height, PNG_COLOR_TYPE_PALETTE, 1, image.pixels.data(), image.palette);
}

std::vector<uint8_t> EncodePng(const RgbImage& image)
{
    return Encode(image.width, image.height, PNG_COLOR_TYPE_RGB, 3, image.rgb.data(), {});
}

std::vector<uint8_t> EncodePng(const RgbaImage& image)
{
    return Encode(image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, 4, image.rgba.data(), {});
}

IndexedImage DecodeIndexedPng(std::span<const uint8_t> file, const std::string& name)
{
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
        throw FormatError(name + ": not a PNG file");
    ErrorText err;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw FormatError(name + ": out of memory for the PNG decoder");
    }
    Source source{file};
    IndexedImage image;
    std::string problem;
    const bool ok = DecodeRows(png, info, &source, &image, &problem);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw FormatError(name + ": broken PNG: " + err.text);
    if (!problem.empty())
        throw FormatError(name + ": " + problem);
    return image;
}

} // namespace blx
