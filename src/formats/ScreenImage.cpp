/*
 * Converts between screen image files and pictures in memory. ImageFile writes the 7-byte header
 * and the bytes, and EncodeArk uses it for a picture's rows. Reading goes through ReadImageHeader
 * and ImageBytes, which accept any segment, offset and length; DecodeArk adds the stricter rules
 * for a picture and turns each failure into a FormatError.
 */
#include "formats/ScreenImage.h"

#include "formats/FormatError.h"

#include <algorithm>

namespace blx {

std::optional<ImageHeader> ReadImageHeader(std::span<const uint8_t> file)
{
    if (file.size() < ImageHeaderBytes)
        return std::nullopt;
    // Low byte first: 00 A0 at offset 1 gives segment A000h.
    const auto word = [&](size_t at) { return uint16_t(file[at] | file[at + 1] << 8); };
    return ImageHeader{word(1), word(3), word(5)};
}

std::optional<std::span<const uint8_t>> ImageBytes(std::span<const uint8_t> file)
{
    const auto header = ReadImageHeader(file);
    // The header test comes first, so the file has at least 7 bytes and the subtraction cannot
    // wrap.
    if (!header || file.size() - ImageHeaderBytes < header->length)
        return std::nullopt;
    return file.subspan(ImageHeaderBytes, header->length);
}

std::vector<uint8_t> ImageFile(std::span<const uint8_t> bytes, uint16_t segment, uint16_t offset)
{
    const auto length = uint16_t(bytes.size());
    std::vector<uint8_t> file(ImageHeaderBytes + length);
    file[0] = ImageMarker;
    const auto word = [&](size_t at, uint16_t w) {
        file[at] = uint8_t(w);
        file[at + 1] = uint8_t(w >> 8);
    };
    word(1, segment);
    word(3, offset);
    word(5, length);
    std::copy_n(bytes.begin(), length, file.begin() + ImageHeaderBytes);
    return file;
}

std::vector<uint8_t> EncodeArk(const ScreenImage& picture)
{
    const size_t length = size_t(picture.rows) * ScreenWidth;
    return ImageFile(std::span(picture.pixels).first(length));
}

ScreenImage DecodeArk(std::span<const uint8_t> file, const std::string& name)
{
    const auto header = ReadImageHeader(file);
    if (!header)
        throw FormatError(name + ": not a screen image (shorter than its 7-byte header)");
    if (header->segment != VideoSegment || header->offset != 0)
        throw FormatError(name + ": not a screen image (it does not load at the start of video memory)");
    const uint16_t length = header->length;
    // 64000 gives 200 rows and 6400 gives 20; 6500 is refused, as 100 pixels would be left over.
    if (length == 0 || length > ScreenBytes || length % ScreenWidth != 0)
        throw FormatError(name + ": not a screen image (length " + std::to_string(length) +
                          " is not a whole number of 320-pixel rows up to 200)");
    const auto bytes = ImageBytes(file);
    if (!bytes)
        throw FormatError(name + ": truncated (" + std::to_string(file.size() - ImageHeaderBytes) + " of " +
                          std::to_string(length) + " pixel bytes)");
    ScreenImage p;
    p.rows = length / ScreenWidth;
    // Replaces the default full screen, so a picture of 20 rows holds 6400 bytes and At is valid
    // only for y below `rows`.
    p.pixels.assign(bytes->begin(), bytes->end());
    return p;
}

ScreenImage ReadArk(const std::filesystem::path& path)
{
    return DecodeArk(ReadFormatFile(path, ImageHeaderBytes + ScreenBytes), path.string());
}

} // namespace blx
