// blxalt's start-up: the game's own set-up, the speed calibration, then the intro player between two
// screen clears. No probe, no mouse set-up, nothing printed.
#include "alt/Alt.h"
#include "display/Images.h"
#include "flow/Flow.h"
#include "state/Seams.h"

namespace blx {

Screen StartUp(Game& g)
{
    FillPasswordTable(g);
    g.StarLayerSize = ToInt(50.0f / 3.0f);
    g.StarCount = Int(3 * g.StarLayerSize);
    g.FloorTimer = 870;
    // The arrays were created with the game object, every element 0 or empty; the star arrays hold
    // stars 0..51.
    static_assert(OptionsState::StarSlots == 52);
    CalibrateSpeed(g);
    ClearScreen(g);
    g.SoundMode = 0;
    g.pc.Shell("aaplay intro.scr");
    ClearScreen(g);
    return Screen::NewGame;
}

} // namespace blx
