// The wait of the picture screens and the high-score table: any key or any mouse button ends it.
#include "screens/Screens.h"
#include "state/Seams.h"

namespace blx {

// Polls the keyboard and the mouse until one of them answers; true when it was a key.
bool WaitForPlayer(Game& g)
{
    for (;;) {
        if (!g.pc.ReadKey().empty())
            return true;
        ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
        if (g.MouseButtons >= 1)
            return false;
    }
}

} // namespace blx
