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

#ifndef BLX_APP_ID
#define BLX_APP_ID "io.github.blx.Blx"
#endif
// The desktop id, also the window's class, so a desktop matches the window to its desktop file.
inline constexpr const char* AppId = BLX_APP_ID;

} // namespace blx
