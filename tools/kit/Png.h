// PNG files for the author tools: 8-bit indexed pictures in and out, RGB contact sheets out.
#pragma once
#include "Formats.h"

#include <string>

namespace blxkit {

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

// Writes atomically; errors are ToolErrors naming the file.
void WritePng(const std::string& path, const IndexedImage& image);
void WritePng(const std::string& path, const RgbImage& image);
// Reads an 8-bit indexed PNG; any other kind of PNG, or a broken file, is a ToolError.
IndexedImage ReadIndexedPng(const std::string& path);

// A picture under a palette, as an indexed image with 8-bit levels, each pixel scaled up `scale` times.
IndexedImage ToIndexed(const Picture& picture, const Palette& palette, int scale = 1);

} // namespace blxkit
