// The variables of the layers under the game that no routine group of the game uses: blxmain's probe
// and mouse layer (src/hardware/), blxalt's software-interrupt mouse read and calibrated delays
// (src/alt/).
#pragma once
#include <cstdint>

namespace blx {

// State of the machine probe, private to it.
struct ProbeState
{
    int16_t SvgaProbeDone = 0;
    int16_t SvgaCode = 0;
    int16_t VideoMemoryKb = 0;
};

// State of blxmain's mouse layer, private to it.
struct MouseLayerState
{
    uint8_t MousePresent = 0;
    uint8_t MouseReady = 0;
};

// The processor registers handed to and returned by a software interrupt, in this order.
struct RegisterBlock
{
    uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, FLAGS = 0;
};

// blxalt's mouse read and delays.
struct AltState
{
    RegisterBlock MouseRegsIn, MouseRegsOut;
    int16_t DelayCount = 0;
};

} // namespace blx
