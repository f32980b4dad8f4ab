// The program's icon, drawn from the data set's own art: a corner of a level background with bricks,
// the ball and the paddle of the first brick set on it, in a square with rounded corners.
#pragma once
#include "ToolFiles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace blxdata {

// The icon is drawn on a grid of IconGrid x IconGrid pixels; its whole multiples blow the grid's
// pixels up, and the smaller hicolor sizes are drawn for their size in the grid's colours.
constexpr int IconGrid = 64;
// The usual hicolor sizes.
inline const std::vector<int> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Red, green, blue, alpha: 8 bits each, rows top first.
struct IconImage
{
    int size = 0;
    std::vector<uint8_t> rgba;
};

// The icon at `size` pixels, from the data set's sprite sheet, play palette and a level background.
IconImage DrawIcon(const std::map<std::string, blxkit::Bytes>& dataSet, int size);
// The icon as an SVG picture of its grid, one rectangle per run of equal pixels.
std::string IconSvg(const std::map<std::string, blxkit::Bytes>& dataSet);
// The RGBA pixels as PNG bytes.
blxkit::Bytes EncodeRgbaPng(const IconImage& image);

// Writes the icons under `outDir`: hicolor/NxN/apps/NAME.png for every size, hicolor/scalable/apps/
// NAME.svg, and WindowIcon.cpp, the 64-pixel icon as C++ data for the window.
void WriteIcons(const std::string& assetsDir, const std::string& outDir, const std::string& name);
// The same as a command: a failure is one line on standard error and exit code 1.
int WriteIconsCommand(const std::string& assetsDir, const std::string& outDir, const std::string& name);

} // namespace blxdata
