// Placeholders for blxalt's own routines still to be written.
#include "alt/Alt.h"
#include "display/Images.h"
#include "flow/Seams.h"

namespace blx {

void CallInterrupt(Game&, Int, const RegisterBlock&, RegisterBlock& out) { out = {}; }
void CalibrateSpeed(Game&) {}
void FullDelay(Game& g) { g.pc.Spend(Pc::FrameNs); }
void HalfDelay(Game& g) { g.pc.Spend(Pc::FrameNs); }
void ReadMouse(Game&, Int& x, Int& y, Int& buttons) { x = y = buttons = 0; }
void WaitFrame(Game& g) { HalfDelay(g); }
void FrameDelay(Game& g) { FullDelay(g); }
Screen StartUp(Game&) { return Screen::NewGame; }

} // namespace blx
