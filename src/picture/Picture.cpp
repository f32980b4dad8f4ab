/*
 * Gathers what the PC shows into a ScreenState, which a ScreenPicture turns into pixels.
 */
#include "picture/Picture.h"

namespace blx {
bool ShowsGraphics(const Pc& pc)
{
    return pc.VideoMode() == 0x13;
}

ScreenState StateOf(const Pc& pc)
{
    ScreenState state;
    // Points at the PC's live DAC, not a copy, so the state must not outlive the PC.
    state.dac = &pc.Video().Dac();
    state.palette = pc.Video().DacChanges();
    state.writes = pc.ScreenWrites();
    if (ShowsGraphics(pc)) {
        state.kind = ScreenState::Graphics;
        state.memory = pc.VideoMemory();
    } else {
        state.kind = ScreenState::Text;
        state.memory = pc.TextMemory();
        state.font = pc.RomFont();
    }
    return state;
}

void RenderPicture(const Pc& pc, Picture& out)
{
    // Made anew each call, so nothing is kept from an earlier frame.
    ScreenPicture screen;
    screen.Update(StateOf(pc));
    out = screen.Current();
}

} // namespace blx
