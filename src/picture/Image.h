// A picture in 0xRRGGBB pixels, and a view of one for the scaler: what the window, the intro player
// and the screenshots share, with no PC and no SDL behind it.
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

// A picture as the scaler reads it, in place: 0xRRGGBB pixels, or colour indices through 256 colours
// with the rows from `coloured` down black. The screen's picture is read as its indices, so the pixels
// a frame changes are looked up once, on their way to the window, not first stored in colour.
struct PictureView
{
    int width = 0, height = 0;
    const uint32_t* pixels = nullptr; // 0xRRGGBB, width a row; where null, the indices
    const uint8_t* indices = nullptr;
    const uint32_t* colours = nullptr;
    int coloured = 0;

    PictureView() = default;
    PictureView(const Picture& p) // not explicit: a picture is read wherever a view is
        : width(p.width), height(p.height), pixels(p.pixels.data())
    {}
    PictureView(int w, int h, const uint8_t* in, const uint32_t* palette, int colouredRows)
        : width(w), height(h), indices(in), colours(palette), coloured(colouredRows)
    {}
};

} // namespace blx
