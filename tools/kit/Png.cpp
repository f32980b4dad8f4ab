/*
 * Encodes pictures to PNG and decodes indexed PNGs through libpng, working in memory so that disk
 * access stays with ReadFile and WriteFileAtomic. Libpng reports errors by a jump, so the calls
 * that can fail sit in EncodeRows and DecodeRows, which turn the jump into a false return. Their
 * callers own the libpng structs, destroy them on either outcome and only then throw a ToolError
 * with the text that OnPngError stored.
 */
#include "Png.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace blxkit {

namespace {

struct PngWriteBuffer
{
    Bytes data;
};

// Libpng hands over the encoded file in pieces of varying size, so each one is appended to the
// buffer registered with png_set_write_fn.
void WriteToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* buf = static_cast<PngWriteBuffer*>(png_get_io_ptr(png));
    buf->data.insert(buf->data.end(), data, data + length);
}

void FlushNothing(png_structp) {}

struct ErrorText
{
    std::string text;
};

// Libpng does not allow an error handler to return. The message is copied into the caller's
// ErrorText first, as that outlives the jump to the setjmp point in EncodeRows or DecodeRows.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* err = static_cast<ErrorText*>(png_get_error_ptr(png));
    err->text = message;
    longjmp(png_jmpbuf(png), 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The libpng calls that may jump back on an error; false when they did.
bool EncodeRows(png_structp png, png_infop info, PngWriteBuffer* buf, int width, int height, int colourType,
                png_color* colours, int colourCount, png_bytepp rows)
{
    // The jump target must be set before the other libpng calls here; an error in one of them
    // resumes at this line with a nonzero value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, buf, WriteToBuffer, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // An RGB image comes with no palette, so its count is 0 and no palette chunk is set.
    if (colourCount > 0)
        png_set_PLTE(png, info, colours, colourCount);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// Encodes rows with libpng; colourType is PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_RGB.
Bytes Encode(const std::string& path, int width, int height, int colourType, const uint8_t* pixels,
             const std::vector<std::array<uint8_t, 3>>* palette)
{
    ErrorText err;
    PngWriteBuffer buf;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw ToolError(path + ": out of memory for the PNG encoder");
    }
    std::vector<png_color> colours;
    if (palette)
        for (const auto& c : *palette)
            colours.push_back(png_color{c[0], c[1], c[2]});
    // Libpng takes one pointer per row into the packed pixels. For an RGB image 320 wide, row 2
    // starts at byte 2 * 320 * 3 = 1920.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    int bytesPerPixel = colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * size_t(width) * size_t(bytesPerPixel));
    bool ok = EncodeRows(png, info, &buf, width, height, colourType, colours.data(), int(colours.size()),
                         rows.data());
    // The error text lives in err, not in the libpng struct, so it can still be used after this.
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw ToolError(path + ": PNG encoding failed: " + err.text);
    return std::move(buf.data);
}

} // namespace

void WritePng(const std::string& path, const IndexedImage& image)
{
    // Encoding finishes before WriteFileAtomic is called, so a picture that fails to encode leaves
    // an existing file at this path untouched.
    WriteFileAtomic(path, Encode(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.pixels.data(),
                                 &image.palette));
}

void WritePng(const std::string& path, const RgbImage& image)
{
    WriteFileAtomic(path,
                    Encode(path, image.width, image.height, PNG_COLOR_TYPE_RGB, image.rgb.data(), nullptr));
}

namespace {

struct PngSource
{
    const Bytes* data;
    size_t at;
};

// Feeds libpng from the loaded file and moves the position on. A request beyond the end goes to
// png_error, which does not return, so a truncated file ends up as the false result of DecodeRows.
void ReadFromSource(png_structp p, png_bytep out, png_size_t length)
{
    auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
    if (s->at + length > s->data->size())
        png_error(p, "file ends early");
    std::copy(s->data->begin() + long(s->at), s->data->begin() + long(s->at + length), out);
    s->at += length;
}

// The libpng calls of a read that may jump back on an error; false when they did.
bool DecodeRows(png_structp png, png_infop info, PngSource* source, IndexedImage* image, std::string* problem)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadFromSource);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    png_colorp colours = nullptr;
    int colourCount = 0;
    // A PNG that libpng can read but the tools do not accept is reported through problem, with a
    // true return; false is kept for libpng's own errors. The size limit is tested before the
    // pixel buffer is allocated from the header's width and height.
    if (colourType != PNG_COLOR_TYPE_PALETTE || bitDepth != 8)
        *problem = "not an 8-bit indexed PNG";
    else if (png_get_PLTE(png, info, &colours, &colourCount) == 0)
        *problem = "the PNG has no palette";
    else if (width > 4096 || height > 4096)
        *problem = "the PNG is too large";
    if (!problem->empty())
        return true;
    image->width = int(width);
    image->height = int(height);
    for (int i = 0; i < colourCount; ++i)
        image->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    image->pixels.assign(size_t(width) * height, 0);
    std::vector<png_bytep> rows(height);
    // One byte per pixel holds here because only 8-bit indexed images get this far.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image->pixels.data() + size_t(y) * width;
    // This has to precede png_read_update_info, which settles the row layout. With it,
    // png_read_image goes over the same rows once per pass of an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

IndexedImage ReadIndexedPng(const std::string& path)
{
    Bytes file = ReadFile(path);
    // The size is tested first so that the signature comparison has its 8 bytes. Decoding still
    // starts at position 0, so libpng reads the signature again itself.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
        throw ToolError(path + ": not a PNG file");
    ErrorText err;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ToolError(path + ": out of memory for the PNG decoder");
    }
    PngSource source{&file, 0};
    IndexedImage image;
    std::string problem;
    bool ok = DecodeRows(png, info, &source, &image, &problem);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw ToolError(path + ": broken PNG: " + err.text);
    // A refused image leaves width, height and pixels unset, so this must be tested before the
    // image is returned.
    if (!problem.empty())
        throw ToolError(path + ": " + problem);
    return image;
}

IndexedImage ToIndexed(const Picture& picture, const Palette& palette, int scale)
{
    IndexedImage image;
    image.width = ScreenWidth * scale;
    image.height = picture.rows * scale;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    // Integer division repeats each source pixel as a square block: at scale 2, output columns 4
    // and 5 both take source column 2. The pixels stay colour indices; only the palette is widened
    // from 6 to 8 bits.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = picture.At(x / scale, y / scale);
    for (const auto& c : palette.rgb)
        image.palette.push_back({WidenLevel(c[0]), WidenLevel(c[1]), WidenLevel(c[2])});
    return image;
}

} // namespace blxkit
