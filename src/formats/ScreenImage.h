// Screen image files: the pictures (.ark), the sprite sheet "set1.ark" and the font sheet. A screen
// image is what BLOAD reads: the marker FDh, a segment, an offset and a length (little-endian words),
// then that many bytes for memory from segment:offset on. The game reads any such file as BLOAD does;
// a tool or the intro player takes only a picture of whole 320-pixel rows at the start of video memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace blx {

inline constexpr size_t ImageHeaderBytes = 7;
inline constexpr uint8_t ImageMarker = 0xFD;
inline constexpr uint16_t VideoSegment = 0xA000;
inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr int ScreenBytes = ScreenWidth * ScreenHeight;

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

// A picture of 320 pixels per row, one colour index per byte; rows is 200 for a full screen.
struct ScreenImage
{
    int rows = ScreenHeight;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(ScreenBytes, 0);
    uint8_t At(int x, int y) const { return pixels[size_t(y) * ScreenWidth + size_t(x)]; }
    bool operator==(const ScreenImage&) const = default;
};

// The screen image file of a picture: segment A000h, offset 0, its rows.
std::vector<uint8_t> EncodeArk(const ScreenImage& picture);
// Reads a picture's file; a bad header or a short file is a FormatError naming `name`.
ScreenImage DecodeArk(std::span<const uint8_t> file, const std::string& name);
// Reads the picture file at `path`; one that cannot be read is a FormatError too.
ScreenImage ReadArk(const std::filesystem::path& path);

} // namespace blx
