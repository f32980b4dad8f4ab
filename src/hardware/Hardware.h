// blxmain's hardware layer: the machine probe, the mouse operations and the retrace wait.
#pragma once
#include "state/Game.h"

namespace blx {

Int DetectCpuClass(Game& g);
Int DetectSvgaChipset(Game& g);
Int GetVideoMemoryKb(Game& g);

Int DetectMouse(Game& g);
void InitMouse(Game& g);
// Returns after n vertical retraces: each wait lets a retrace under way finish, waits for the next
// to begin and then for it to end.
void WaitRetrace(Game& g, Int n);

} // namespace blx
