// The video BIOS's 8 x 8 character shapes in the code page 437 layout: 8 bytes a character, top row
// first, bit 7 the leftmost pixel.
#pragma once
#include <array>
#include <cstdint>

namespace blx {

extern const std::array<std::array<uint8_t, 8>, 256> RomFont8x8;

} // namespace blx
