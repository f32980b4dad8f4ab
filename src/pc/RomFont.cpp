#include "pc/RomFont.h"

namespace blx {

const uint8_t RomFont8x8[256][8] = {};

} // namespace blx
