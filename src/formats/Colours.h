// Colour levels: the VGA colour table holds 6-bit levels (0..63); a picture on a modern screen
// holds 8-bit ones.
#pragma once
#include <cstdint>

namespace blx {

// A 6-bit level widened to 8 bits (0 gives 0, 63 gives 255); bits above the low 6 are dropped, as
// the colour table drops them.
constexpr uint8_t WidenLevel(uint8_t level)
{
    level &= 0x3F;
    return uint8_t(level << 2 | level >> 4);
}

// The nearest 6-bit level to an 8-bit one (0..255); WidenLevel gives back every 6-bit level.
constexpr uint8_t NarrowLevel(uint8_t level)
{
    return uint8_t((level * 63 + 127) / 255);
}

} // namespace blx
