// The general software-interrupt call, and the mouse read that blxalt makes through it.
#include "alt/Alt.h"
#include "state/Seams.h"

namespace blx {

void CallInterrupt(Game& g, Int number, const RegisterBlock& in, RegisterBlock& out)
{
    if (number < 0 || number > 255)
        throw Fatal("Illegal function call");
    Regs r;
    r.ax = in.AX;
    r.bx = in.BX;
    r.cx = in.CX;
    r.dx = in.DX;
    r.bp = in.BP;
    r.si = in.SI;
    r.di = in.DI;
    r.flags = in.FLAGS;
    g.pc.Interrupt(uint8_t(number), r);
    out.AX = r.ax;
    out.BX = r.bx;
    out.CX = r.cx;
    out.DX = r.dx;
    out.BP = r.bp;
    out.SI = r.si;
    out.DI = r.di;
    out.FLAGS = r.flags;
}

// Polls the mouse driver for its position and buttons, with no detection or set-up before. Without a
// driver the interrupt changes no register, so the output block comes back as the input block went
// in: position 0, 0 and no button, as blxmain reads with no mouse.
void ReadMouse(Game& g, Int& x, Int& y, Int& buttons)
{
    g.LastMouseRead = &x;
    g.Alt.MouseRegsIn.AX = 3;      // position and buttons
    const Int mouseInterrupt = 51; // 33h
    CallInterrupt(g, mouseInterrupt, g.Alt.MouseRegsIn, g.Alt.MouseRegsOut);
    x = Int(g.Alt.MouseRegsOut.CX);
    y = Int(g.Alt.MouseRegsOut.DX);
    buttons = Int(g.Alt.MouseRegsOut.BX); // the whole word, as the driver returns it
}

} // namespace blx
