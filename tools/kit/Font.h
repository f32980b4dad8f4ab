// Our own pixel fonts: a 5 x 7 font for labels and the title font, a 3 x 5 font for tiny capsule labels.
#pragma once
#include <array>
#include <cstdint>

namespace blxkit {

struct FontFace
{
    int width, height;
    // Rows of a character, bit (width - 1 - x) set where the pixel is drawn; nullptr when it has no shape.
    const uint8_t* (*rows)(char c);
};

extern const FontFace Font5x7;
extern const FontFace Font3x5;

} // namespace blxkit
