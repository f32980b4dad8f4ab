/*
 * Converts screen images and palettes between their file bytes and the in-memory Picture and
 * Palette. The decoders check everything they rely on before filling the result and throw a
 * ToolError that starts with the caller's name for the data; the Read functions load a file and
 * pass its path as that name. The encoders do no checking of their own.
 */
#include "Picture.h"

namespace blxkit {

Bytes EncodeArk(const Picture& picture)
{
    const size_t length = size_t(picture.rows) * ScreenWidth;
    return blx::ImageFile(std::span(picture.pixels).first(length));
}

Picture DecodeArk(const Bytes& file, const std::string& name)
{
    const auto header = blx::ReadImageHeader(file);
    if (!header)
        throw ToolError(name + ": not a screen image (shorter than its 7-byte header)");
    if (header->segment != VideoSegment || header->offset != 0)
        throw ToolError(name + ": not a screen image (it does not load at the start of video memory)");
    // The length must be a whole number of rows: 6400 gives 20 rows, while 6500 leaves 100 pixels
    // over and is refused.
    const uint16_t length = header->length;
    if (length == 0 || length > ScreenBytes || length % ScreenWidth != 0)
        throw ToolError(name + ": not a screen image (length " + std::to_string(length) +
                        " is not a whole number of 320-pixel rows up to 200)");
    const auto bytes = blx::ImageBytes(file);
    if (!bytes)
        throw ToolError(name + ": truncated (" + std::to_string(file.size() - blx::ImageHeaderBytes) +
                        " of " + std::to_string(length) + " pixel bytes)");
    Picture p;
    p.rows = length / ScreenWidth;
    p.pixels.assign(bytes->begin(), bytes->end());
    return p;
}

Picture ReadArk(const std::string& path)
{
    return DecodeArk(ReadFile(path), path);
}

Bytes EncodePalette(const Palette& palette)
{
    Bytes out;
    for (const auto& c : palette.rgb)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

Palette DecodePalette(const Bytes& file, const std::string& name)
{
    // This check keeps the index below in range: the last one read is 3 * 255 + 2 = 767.
    if (file.size() < blx::PaletteBytes)
        throw ToolError(name + ": not a palette (" + std::to_string(file.size()) + " bytes, 768 needed)");
    Palette p;
    for (int n = 0; n < 256; ++n)
        for (int c = 0; c < 3; ++c) {
            uint8_t v = file[size_t(3 * n + c)];
            if (v > 63)
                throw ToolError(name + ": not a palette (level " + std::to_string(v) + " of colour " +
                                std::to_string(n) + " is above 63)");
            p.rgb[size_t(n)][size_t(c)] = v;
        }
    return p;
}

Palette ReadPalette(const std::string& path)
{
    return DecodePalette(ReadFile(path), path);
}

} // namespace blxkit
