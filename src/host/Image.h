// A picture in 0xRRGGBB pixels, and the DAC's 6-bit levels widened to 8 bits: what the window, the
// intro player and the screenshots share, with no PC and no SDL behind it.
#pragma once
#include "formats/Colours.h" // WidenLevel

#include <cstdint>
#include <vector>

namespace blx {

struct Picture
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

} // namespace blx
