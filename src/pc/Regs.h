// The processor registers handed to a software interrupt and returned by it.
#pragma once
#include <cstdint>

namespace blx {

// Holds each register as one 16-bit word and works out its byte halves on demand, so a word and
// its halves cannot disagree.
struct Regs
{
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0;
    uint16_t ds = 0, es = 0;

    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t al() const { return uint8_t(ax); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    // The mask keeps the other half: with ax = 0x1234, setAh(0x56) gives 0x5634 and setAl(0x56)
    // gives 0x1256.
    void setAh(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void setAl(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void setBh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void setBl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void setCh(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void setCl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
};

} // namespace blx
