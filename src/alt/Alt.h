// blxalt's replacements for the hardware layer: the general software-interrupt call, and the busy
// delays calibrated against the clock at start-up.
#pragma once
#include "state/Game.h"

namespace blx {

// Loads AX..DI and the flags from `in`, issues software interrupt `number`, stores them into `out`.
void CallInterrupt(Game& g, Int number, const RegisterBlock& in, RegisterBlock& out);

// Counts the clock readings that fit into 0.2 s and sets DelayCount to a third of them.
void CalibrateSpeed(Game& g);
// DelayCount from the number of clock readings CalibrateSpeed made: a third, rounded.
Int DelayCountFor(float readings);
// Busy waits of DelayCount passes, and of DelayCount / 2 passes rounded down.
void FullDelay(Game& g);
void HalfDelay(Game& g);

} // namespace blx
