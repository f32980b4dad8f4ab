// What the shared game asks of the layer under it. blxmain serves these from its hardware layer
// (src/hardware/), blxalt from its replacements (src/alt/); each program links one of the two.
#pragma once
#include "state/Game.h"

namespace blx {

// Reads the mouse driver's position and buttons into the three variables.
void ReadMouse(Game& g, Int& x, Int& y, Int& buttons);
// The wait after each palette-effect step and each title-scroll step: one retrace in blxmain,
// HalfDelay in blxalt.
void WaitFrame(Game& g);
// The frame wait of play, of the options stars and of the quit question's pause: one retrace in
// blxmain, FullDelay in blxalt.
void FrameDelay(Game& g);
// Everything from the start of the program up to the hand-over to NewGame.
[[nodiscard]] Screen StartUp(Game& g);

} // namespace blx
