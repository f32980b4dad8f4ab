// PNG files: the one encoder of every picture a program or tool writes (8-bit indexed with its palette,
// RGB or RGBA: screenshots, snaps, the author tools' pictures and contact sheets, the icons), and the
// reader of the 8-bit indexed pictures the author tools take in. Natively the encoder and the reader
// are libpng's; the browser build has no libpng, so there the encoder stores the rows uncompressed
// (StoredPng), which every PNG reader takes, and there is no reader.
#pragma once
#include "formats/PaletteFile.h"
#include "formats/ScreenImage.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blx {

// An indexed picture as a PNG holds it: any size, a palette of up to 256 8-bit colours.
struct IndexedImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<std::array<uint8_t, 3>> palette; // 8-bit levels
};

struct RgbImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel
};

struct RgbaImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // 4 bytes a pixel, alpha last
};

// The PNG file of a picture; a FormatError when it cannot be encoded.
std::vector<uint8_t> EncodePng(const IndexedImage& image);
std::vector<uint8_t> EncodePng(const RgbImage& image);
std::vector<uint8_t> EncodePng(const RgbaImage& image);

// The PNG file of a picture with its rows stored uncompressed: EncodePng of the browser build.
std::vector<uint8_t> StoredPng(const IndexedImage& image);
std::vector<uint8_t> StoredPng(const RgbImage& image);
std::vector<uint8_t> StoredPng(const RgbaImage& image);

// Reads an 8-bit indexed PNG of at most 4096 x 4096; any other kind of PNG, or a broken file, is a
// FormatError naming `name`. Not in the browser build.
IndexedImage DecodeIndexedPng(std::span<const uint8_t> file, const std::string& name);

// A picture under a palette, as an indexed image with 8-bit levels, each pixel scaled up `scale` times.
IndexedImage ToIndexed(const ScreenImage& picture, const Palette& palette, int scale = 1);

} // namespace blx
