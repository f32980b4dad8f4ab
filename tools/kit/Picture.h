// The game's picture files: screen images (.ark, also the font sheet) and palettes (.hok).
#pragma once
#include "Files.h"
#include "formats/Colours.h"
#include "formats/Picture.h"

#include <array>
#include <cstdint>
#include <string>

namespace blxkit {

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;
using blx::VideoSegment;

// 256 colours of three 6-bit levels (0..63), as the colour table takes them.
struct Palette
{
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    bool operator==(const Palette&) const = default;
};

// A picture of 320 pixels per row, one colour index per byte; rows is 200 for a full screen.
struct Picture
{
    int rows = ScreenHeight;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(ScreenBytes, 0);
    uint8_t At(int x, int y) const { return pixels[size_t(y) * ScreenWidth + size_t(x)]; }
    bool operator==(const Picture&) const = default;
};

// A screen image file: marker FDh, segment A000h, offset 0, length, the pixel bytes.
Bytes EncodeArk(const Picture& picture);
// Reads a screen image file; a bad header or a short file is a ToolError naming `name`.
Picture DecodeArk(const Bytes& file, const std::string& name);
Picture ReadArk(const std::string& path);

Bytes EncodePalette(const Palette& palette);
// Reads a palette file of 768 bytes or more (bytes after 768 are not used); shorter is a ToolError.
Palette DecodePalette(const Bytes& file, const std::string& name);
Palette ReadPalette(const std::string& path);

// 6-bit colour levels to 8-bit and back: the game's rule (formats/Colours.h).
using blx::NarrowLevel;
using blx::WidenLevel;

} // namespace blxkit
