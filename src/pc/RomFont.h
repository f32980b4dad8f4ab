// The video BIOS's 8 x 8 character shapes in the code page 437 layout: 8 bytes a character, top row
// first, bit 7 the leftmost pixel.
#pragma once
#include <cstdint>

namespace blx {

extern const uint8_t RomFont8x8[256][8];

} // namespace blx
