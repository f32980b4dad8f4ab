#include "pc/Cpu.h"

namespace blx {

void Cpu::LoadFlags(uint32_t value)
{
    constexpr uint32_t HighBits = 0xF000; // IOPL, NT and bit 15
    constexpr uint32_t Bit15 = 0x8000;
    constexpr uint32_t AlignCheck = 1u << 18;
    value |= 0x0002; // bit 1 always reads 1
    switch (class_) {
    case 86:
        value = (value & 0xFFFF) | HighBits; // the 8086 class holds bits 12..15 set
        break;
    case 286:
        value = (value & 0xFFFF) & ~HighBits; // in real mode the 286 holds them clear
        break;
    case 386:
        value &= ~(AlignCheck | Bit15); // no alignment-check flag; bit 15 reads 0
        break;
    default:
        value &= ~Bit15; // the 486 and every later class: bit 15 reads 0
        break;
    }
    flags_ = value;
}

} // namespace blx
