#include "Picture.h"

namespace blxkit {

Bytes EncodeArk(const Picture& picture)
{
    size_t length = size_t(picture.rows) * ScreenWidth;
    Bytes out;
    out.reserve(7 + length);
    auto word = [&](uint16_t w) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    };
    out.push_back(0xFD);
    word(VideoSegment);
    word(0);
    word(uint16_t(length));
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.begin() + long(length));
    return out;
}

Picture DecodeArk(const Bytes& file, const std::string& name)
{
    if (file.size() < 7)
        throw ToolError(name + ": not a screen image (shorter than its 7-byte header)");
    auto word = [&](size_t at) { return uint16_t(file[at] | (file[at + 1] << 8)); };
    uint16_t segment = word(1), offset = word(3), length = word(5);
    if (segment != VideoSegment || offset != 0)
        throw ToolError(name + ": not a screen image (it does not load at the start of video memory)");
    if (length == 0 || length > ScreenBytes || length % ScreenWidth != 0)
        throw ToolError(name + ": not a screen image (length " + std::to_string(length) +
                        " is not a whole number of 320-pixel rows up to 200)");
    if (file.size() < size_t(7) + length)
        throw ToolError(name + ": truncated (" + std::to_string(file.size() - 7) + " of " +
                        std::to_string(length) + " pixel bytes)");
    Picture p;
    p.rows = length / ScreenWidth;
    p.pixels.assign(file.begin() + 7, file.begin() + 7 + length);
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
    if (file.size() < 768)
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
