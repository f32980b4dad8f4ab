// Screen image files (pictures, the sprite sheet and the font sheet) and palettes. A screen image is
// what BLOAD reads: the marker FDh, a segment, an offset and a length (little-endian words), then
// that many bytes for memory from segment:offset on. A palette is 256 colours of three 6-bit levels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace blx {

inline constexpr size_t ImageHeaderBytes = 7;
inline constexpr uint8_t ImageMarker = 0xFD;
inline constexpr uint16_t VideoSegment = 0xA000;
inline constexpr size_t PaletteBytes = 768;

struct ImageHeader
{
    uint16_t segment = 0, offset = 0, length = 0;
    // Where the bytes go in the PC's memory.
    uint32_t Start() const { return uint32_t(segment) * 16 + offset; }
    bool operator==(const ImageHeader&) const = default;
};

// The header of a screen image file (the marker is not checked, as BLOAD does not); nothing when
// the file is shorter than its header.
std::optional<ImageHeader> ReadImageHeader(std::span<const uint8_t> file);
// The bytes a header announces: nothing when the file holds fewer.
std::optional<std::span<const uint8_t>> ImageBytes(std::span<const uint8_t> file);
// A screen image file of `bytes` for memory from segment:offset on.
std::vector<uint8_t> ImageFile(std::span<const uint8_t> bytes, uint16_t segment = VideoSegment,
                               uint16_t offset = 0);

} // namespace blx
