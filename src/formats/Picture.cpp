/*
 * Reads and builds image files: a marker byte, three 16-bit words stored low byte first, then the
 * picture's bytes.
 */
#include "formats/Picture.h"

#include <algorithm>

namespace blx {

std::optional<ImageHeader> ReadImageHeader(std::span<const uint8_t> file)
{
    if (file.size() < ImageHeaderBytes)
        return std::nullopt;
    const auto word = [&](size_t at) { return uint16_t(file[at] | file[at + 1] << 8); };
    return ImageHeader{word(1), word(3), word(5)};
}

std::optional<std::span<const uint8_t>> ImageBytes(std::span<const uint8_t> file)
{
    const auto header = ReadImageHeader(file);
    // The header check comes first, so the subtraction cannot wrap below zero.
    if (!header || file.size() - ImageHeaderBytes < header->length)
        return std::nullopt;
    // A view into the caller's buffer, which must outlive it; bytes beyond the stated length are
    // left out.
    return file.subspan(ImageHeaderBytes, header->length);
}

std::vector<uint8_t> ImageFile(std::span<const uint8_t> bytes, uint16_t segment, uint16_t offset)
{
    const auto length = uint16_t(bytes.size());
    std::vector<uint8_t> file(ImageHeaderBytes + length);
    file[0] = ImageMarker;
    const auto word = [&](size_t at, uint16_t w) {
        // A length of 300 is stored as 0x2C, 0x01.
        file[at] = uint8_t(w);
        file[at + 1] = uint8_t(w >> 8);
    };
    word(1, segment);
    word(3, offset);
    word(5, length);
    std::copy_n(bytes.begin(), length, file.begin() + ImageHeaderBytes);
    return file;
}

} // namespace blx
