// The window's icon: the program's icon as the data builder draws it, built into the program.
#pragma once
#include <cstdint>

namespace blx {

struct IconPixels
{
    int width = 0, height = 0;
    const uint8_t* rgba = nullptr; // red, green, blue, alpha; rows top first
};

IconPixels WindowIcon();

} // namespace blx
