// A picture in 0xRRGGBB pixels: what the window, the intro player and the screenshots share, with no
// PC and no SDL behind it.
#pragma once
#include "formats/Colours.h" // WidenLevel: a 6-bit DAC level widened to 8 bits

#include <cstdint>
#include <vector>

namespace blx {

struct Picture
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

} // namespace blx
