// blxalt's replacements for the hardware layer: the general software-interrupt call, and the busy
// delays calibrated against the clock at start-up.
#pragma once
#include "flow/Game.h"

namespace blx {

// Loads AX..DI and the flags from `in`, issues software interrupt `number`, stores them into `out`.
void CallInterrupt(Game& g, Int number, const RegisterBlock& in, RegisterBlock& out);
void CalibrateSpeed(Game& g);
void FullDelay(Game& g);
void HalfDelay(Game& g);

} // namespace blx
