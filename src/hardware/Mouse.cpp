#include "hardware/Hardware.h"
#include "state/Seams.h"

namespace blx {

Int DetectMouse(Game& g)
{
    Regs r;
    r.ax = 0x0000; // reset
    g.pc.Interrupt(0x33, r);
    if (r.ax == 0xFFFF && (r.bx & 3) != 0) {
        g.MouseLayer.MousePresent = 1;
        g.MouseLayer.MouseReady = 0;
        return Int(r.bx & 3);
    }
    return 0;
}

void InitMouse(Game& g)
{
    auto& m = g.MouseLayer;
    if (m.MousePresent == 0 || m.MouseReady == 1)
        return;
    m.MouseReady = 1;
    // Reset the driver as if the display were in the 640 x 350 16-colour mode.
    const uint8_t mode = g.pc.Peek(0x0040, 0x0049);
    g.pc.Poke(0x0040, 0x0049, 0x10);
    Regs reset;
    g.pc.Interrupt(0x33, reset);
    g.pc.Poke(0x0040, 0x0049, mode);
    Regs ratio;
    ratio.ax = 0x000F; // one unit per mickey: 8 mickeys per 8 units both ways
    ratio.cx = 8;
    ratio.dx = 8;
    g.pc.Interrupt(0x33, ratio);
}

void ReadMouse(Game& g, Int& x, Int& y, Int& buttons)
{
    g.LastMouseRead = &x;
    Int rx = 0, ry = 0, rb = 0;
    if (g.MouseLayer.MousePresent == 1 && g.MouseLayer.MouseReady == 1) {
        Regs r;
        r.ax = 0x0003;
        g.pc.Interrupt(0x33, r);
        rx = Int(r.cx);
        ry = Int(r.dx);
        rb = Int(r.bx & 7);
    }
    x = rx;
    y = ry;
    buttons = rb;
}

} // namespace blx
